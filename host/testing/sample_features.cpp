/*
 * Adds machining features, their attributes and a component tree to an existing sample setup.
 * add_sample_features() must run first, because the attribute step dereferences the holes and the
 * pocket it returns. The holes are not new: they are taken from the drilling operation's feature
 * data, whereas the pocket, both feature groups and the side MCS are created here.
 */
#include "sample_features.hpp"

#include "host/cam/mcs.hpp"
#include "host/cam/object_ids.hpp"
#include "host/error.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/occurrence.hpp"
#include "host/geom/xform.hpp"

namespace host::testing {

SampleFeatures add_sample_features(SETUP& setup, const SampleObjects& objects) {
  SampleFeatures s;
  // The features belong to the work part: the block's file when none is loaded.
  if (PART_ask_work_part() == NULL_TAG) host::geom::set_work_part("sample_block.prt");
  const ZQS::FBM_geom_data* data = FBM_ask_geom_data(objects.drilling);
  const std::vector<unsigned int> holes = data ? data->ask_features(objects.drilling) : std::vector<unsigned int>{};
  // Missing drilling data yields an empty list and fails here as well. The loop below indexes the
  // fixed array by the number of holes found, so a different count must not get past this check.
  if (holes.size() != s.holes.size())
    ERROR_raise(MFM_kNotAFeature, __FILE__, __LINE__, "the sample part has no four hole features");
  const std::array<double, 3> up{0, 0, 1};
  for (std::size_t i = 0; i < holes.size(); ++i) {
    s.holes[i] = MFM_ask_feature(holes[i]);
    s.holes[i]->SetDirections({up});
  }
  s.hole_group = FBM_create_feature_group("HOLE_GROUP", {"HOLE"}, holes, objects.workpiece);
  s.pocket = MFM_ask_feature(MFM_create_feature("POCKET", "POCKET_1"));
  s.pocket->SetDirections({up});
  s.pocket_group = FBM_create_feature_group("POCKET_GROUP", {"POCKET"}, {s.pocket->GetTag()}, objects.workpiece);

  s.mcs_side = setup.create_group(CAM_CLASS_MILL_ORIENT, "MCS_SIDE");
  const double origin[3] = {0, 0, 0};
  // Read in threes, the axes are X = (0,1,0), Y = (0,0,1) and Z = (1,0,0), a right-handed set. Its
  // Z is the direction given to this MCS below, so the two must change together.
  const double side[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
  MCS_set_position(s.mcs_side, origin, side);
  host::cam::set_mcs_direction(objects.mcs_mill->GetTag(), up);
  host::cam::set_mcs_direction(s.mcs_side->GetTag(), {1, 0, 0});
  return s;
}

void add_sample_feature_attributes(const SampleFeatures& features) {
  using ZQS::Cam::AttributeValue;
  // The attribute is created with the value's own type before the value is set, so the two cannot
  // disagree.
  const auto own = [](ZQS::NCFEAT* f, const std::string& name, AttributeValue v) {
    f->AddAttribute(name, v.type)->SetValue(v);
  };
  for (std::size_t i = 0; i < features.holes.size(); ++i) {
    ZQS::NCFEAT* hole = features.holes[i];
    own(hole, "DIAMETER", AttributeValue::Real(10.0));
    own(hole, "DEPTH", AttributeValue::Real(20.0));
    own(hole, "COUNT", AttributeValue::Integer(1));
    own(hole, "THREADED", AttributeValue::Logical(false));
    own(hole, "TOOL_NAME", AttributeValue::Text("drill"));
    // Added without a value, unlike the other attributes, so each hole also has a text attribute
    // that was never set.
    hole->AddAttribute("NOTE", ZQS::Cam::kAttributeText);
    // Spaces the holes 10 apart along X, at 0, 10, 20 and 30; the position attributes and the
    // coordinate system's origin share this value and stay in step.
    const double x = 10.0 * static_cast<double>(i);
    own(hole, "X_POSITION", AttributeValue::Real(x));
    own(hole, "Y_POSITION", AttributeValue::Real(0.0));
    own(hole, "Z_POSITION", AttributeValue::Real(0.0));
    own(hole, "X_ORIENTATION_D", AttributeValue::Real(0.0));
    own(hole, "Y_ORIENTATION_D", AttributeValue::Real(0.0));
    own(hole, "Z_ORIENTATION_D", AttributeValue::Real(-1.0));
    const double origin[3] = {x, 0.0, 0.0}, x_axis[3] = {1.0, 0.0, 0.0}, y_axis[3] = {0.0, 1.0, 0.0};
    tag_t csys = NULL_TAG;
    XFORM_create_doubles(hole->GetTag(), origin, x_axis, y_axis, 1.0, &csys);
    hole->SetCsys(csys);
  }
  own(features.pocket, "DEPTH", AttributeValue::Real(5.0));
  own(features.pocket, "COUNT", AttributeValue::Integer(1));
}

// Parents are added before their children, since each occurrence needs its parent's tag: bracket,
// fixture and cover hang under the root, clamp and pin under the fixture. The clamp is then
// suppressed and the pin blanked, which gives the tree one occurrence in each state.
SampleAssembly add_sample_assembly(const SampleFeatures& features) {
  using namespace host::geom;
  SampleAssembly a;
  a.root = add_part_occurrence(NULL_TAG, PART_ask_work_part());
  a.bracket = add_part_occurrence(a.root, add_component_part("parts/bracket.prt"));
  a.fixture = add_part_occurrence(a.root, add_component_part("parts/fixture_asm.prt"));
  a.clamp = add_part_occurrence(a.fixture, add_component_part("parts/clamp.prt"));
  a.pin = add_part_occurrence(a.fixture, add_component_part("parts/pin.prt"));
  a.cover = add_part_occurrence(a.root, add_component_part("parts/cover.prt", false));
  suppress_part_occurrence(a.clamp, true);
  ASSY_blank_occurrence(a.pin, true);
  // Ties the pocket to the bracket's occurrence; a missing pocket is tolerated and the tree is
  // still returned.
  if (features.pocket) features.pocket->SetParentPartComponent(OM_ask_object_of_tag(a.bracket));
  return a;
}

}  // namespace host::testing
