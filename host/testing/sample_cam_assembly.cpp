/*
 * Turns the user's root part into an assembly holding several instances of one block, for
 * multiple-parts setups. Both entry points end in make_instances(), which adds the occurrences,
 * names them and then switches the global status to 2; the sized variant first fills the setup
 * with drilling operations and their features.
 */
#include "sample_cam_assembly.hpp"

#include <string>

#include "host/cam/fbm_geom.hpp"
#include "host/cam/feature_operation_manager.hpp"
#include "host/cam/features.hpp"
#include "host/cam/multiple_parts.hpp"
#include "host/cam/object_ids.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/occurrence.hpp"

namespace host::testing {

namespace {
SampleCamAssembly make_instances(int count) {
  using namespace host::geom;
  SampleCamAssembly a;
  const tag_t root_part = CONTEXT_ask_user_root_part();
  a.root = OCC_ask_root_of_occ_part(root_part);
  // An existing root occurrence is reused, so calling again adds further instances under the same
  // root, with names counted from 1 again.
  if (a.root == NULL_TAG) a.root = add_part_occurrence(NULL_TAG, root_part);
  const tag_t block = add_component_part("parts/sample_block.prt");
  for (int i = 0; i < count; ++i) {
    const tag_t instance = add_part_occurrence(a.root, block);
    host::cam::set_mp_instance_name(instance, "SAMPLE_BLOCK_" + std::to_string(i + 1));
    // The result has room for two tags: with a count of 3, SAMPLE_BLOCK_3 is still created but its
    // tag is not returned.
    if (i < static_cast<int>(a.instances.size())) a.instances[static_cast<std::size_t>(i)] = instance;
  }
  MultiplePartsUtils::SetStatus(2);
  return a;
}
}  // namespace

SampleCamAssembly add_sample_cam_assembly(const SampleFeatures& features) {
  (void)features;  // the features must exist: the instances' objects are the operations' features
  return make_instances(2);
}

SizedCamAssembly build_sized_cam_assembly(SETUP& setup, const SampleObjects& objects, int operations,
                                          int features_each, int instances) {
  if (PART_ask_work_part() == NULL_TAG) host::geom::set_work_part("sample_block.prt");
  for (int o = 0; o < operations; ++o) {
    PARAM* operation = setup.create_operation(CAM_CLASS_OLDOPR, "DRILL_" + std::to_string(o + 1), objects.program,
                                              objects.drill_method, objects.workpiece, objects.drill_d6);
    ZQS::FBM_geom_data* data = FBM_create_geom_data(operation);
    for (int f = 0; f < features_each; ++f)
      data->add_feature(MFM_create_feature("HOLE", "HOLE_" + std::to_string(o + 1) + "_" + std::to_string(f + 1)),
                        {});
  }
  SizedCamAssembly sized;
  sized.assembly = make_instances(instances);
  // Computed from the arguments, not counted in the setup: 10 operations with 4 features each on 2
  // instances give 80.
  sized.entries = operations * features_each * instances;
  return sized;
}

}  // namespace host::testing
