// The features library's objects: machining features, feature groups and
// MCS filters as object-model objects, the processes made for feature
// groups, and the feature recognizer.
#include <algorithm>
#include <map>

#include "host/cam/fbm_geom.hpp"
#include "host/cam/features.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "host/error.hpp"

namespace {

using ZQS::OM::create_in_place;
using ZQS::OM::size_of_class;

const bool kFeatureObjectsRegistered = [] {
  OM_register_host_class(OM_CLASS_NCFEAT, "ZQS::NCFEAT", "ZQS::OM::TaggedObject", create_in_place<ZQS::NCFEAT>,
                         size_of_class<ZQS::NCFEAT>);
  OM_register_host_class(OM_CLASS_MFM_FILTER_MCS, "ZQS::MFM_filter_mcs", "ZQS::OM::TaggedObject",
                         create_in_place<ZQS::MFM_filter_mcs>, size_of_class<ZQS::MFM_filter_mcs>);
  OM_register_host_class(OM_CLASS_FEATURE_RECORD, "ZQS::FEATURE_RECORD", "ZQS::OM::TaggedObject",
                         create_in_place<ZQS::FEATURE_RECORD>, size_of_class<ZQS::FEATURE_RECORD>);
  return true;
}();

struct LibraryState {
  bool display_vectors = false;
  std::pair<int, int> vector_colors{0, 0};
  bool create_process_allowed = true;
  bool mcs_filter_available = true;
  bool refuse_mcs_change = false;
  std::uint32_t filter_mcs = 0;
  std::map<std::uint32_t, std::array<double, 3>> mcs_directions;
  std::vector<std::uint32_t> processes;
  int recognizer_resets = 0;
};
LibraryState& feature_library() { return host::context().slot<LibraryState>(); }

}  // namespace

namespace ZQS {

void NCFEAT::SetStatus(int status) {
  if (status < 0 || status > kStatusObsolete)
    ERROR_raise(MFM_kBadStatus, __FILE__, __LINE__, "a feature status is 0 to 4, not " + std::to_string(status));
  status_ = status;
}

void NCFEAT::SetDisplayVectors(bool on) { feature_library().display_vectors = on; }
bool NCFEAT::AskDisplayVectors() { return feature_library().display_vectors; }
void NCFEAT::SetDirVectorColors(int primary, int secondary) { feature_library().vector_colors = {primary, secondary}; }
std::pair<int, int> NCFEAT::AskDirVectorColors() { return feature_library().vector_colors; }

bool MFM_filter_mcs::AskDirection(double direction[3]) const {
  const auto& directions = feature_library().mcs_directions;
  auto it = directions.find(mcs_);
  if (it == directions.end()) return false;
  std::copy(it->second.begin(), it->second.end(), direction);
  return true;
}

MFM_filter_mcs* MFM_filter_mcsFactory::object(OM::Object* module_root, std::uint32_t mcs) {
  (void)module_root;
  auto* filter =
      static_cast<MFM_filter_mcs*>(OM::ObjectFactory::CreateObject(OM_CLASS_MFM_FILTER_MCS, OM::kObjectMemory));
  filter->SetMcs(mcs);
  return filter;
}

void FeatureRecognizer::Reset() { ++feature_library().recognizer_resets; }
int FeatureRecognizer::ResetCount() { return feature_library().recognizer_resets; }

}  // namespace ZQS

ZQS::NCFEAT* MFM_ask_feature(unsigned int feature) {
  return dynamic_cast<ZQS::NCFEAT*>(OM_ask_object_of_tag(feature));
}

bool MFM_is_allowed_to_create_process() { return feature_library().create_process_allowed; }

int MFM_ask_filter_mcs(std::uint32_t* mcs) {
  if (!feature_library().mcs_filter_available) return MFM_kMcsFilterRefused;
  if (mcs) *mcs = feature_library().filter_mcs;
  return 0;
}

int MFM_set_filter_mcs(std::uint32_t mcs) {
  if (!feature_library().mcs_filter_available || feature_library().refuse_mcs_change) return MFM_kMcsFilterRefused;
  feature_library().filter_mcs = mcs;
  return 0;
}

bool FBM_geom_accepts_feature(const ZQS::PARAM* group, const ZQS::OM::Object* feature) {
  const auto* f = dynamic_cast<const ZQS::NCFEAT*>(feature);
  if (!f || !CAM_is_of_class(group, CAM_CLASS_FBM_GEOM)) return false;
  if (FBM_geom_ask_type(group) == f->GetTypeName()) return true;
  const std::vector<std::string> more = FBM_geom_ask_multiple_types(group);
  return std::find(more.begin(), more.end(), f->GetTypeName()) != more.end();
}

std::vector<unsigned int> FBM_geom_ask_process_objects(const ZQS::PARAM* group) {
  std::vector<unsigned int> objects;
  if (!CAM_is_of_class(group, CAM_CLASS_FBM_GEOM)) return objects;
  for (const ZQS::PARAM* member : CAM_ask_members(group))
    if (CAM_is_of_class(member, CAM_CLASS_OPR)) objects.push_back(member->GetTag());
  return objects;
}

ZQS::PARAM* FBM_create_feature_group(const std::string& name, const std::vector<std::string>& types,
                                     const std::vector<unsigned int>& features, ZQS::PARAM* parent) {
  SETUP* setup = SETUP_ask_current_setup();
  if (!setup || types.empty()) return nullptr;
  ZQS::PARAM* group = setup->create_group(CAM_CLASS_FBM_GEOM, name, parent);
  host::cam::FeatureGeometryFacts facts;
  facts.type = types.front();
  facts.more_types.assign(types.begin() + 1, types.end());
  facts.needs_features = true;
  facts.features = features;
  host::cam::set_feature_geometry_facts(group->GetTag(), facts);
  return group;
}

unsigned int MFM_create_process(ZQS::PARAM* group) {
  SETUP* setup = group && CAM_is_of_class(group, CAM_CLASS_FBM_GEOM) ? group->setup() : nullptr;
  if (!setup) return 0;
  feature_library().processes.push_back(group->GetTag());
  const std::string name = group->name() + "_PROCESS_" + std::to_string(feature_library().processes.size());
  return setup->create_operation(CAM_CLASS_HMOP, name, nullptr, nullptr, group, nullptr)->GetTag();
}

namespace host::cam {
void set_create_process_allowed(bool allowed) { feature_library().create_process_allowed = allowed; }
void set_mcs_filter_available(bool available) { feature_library().mcs_filter_available = available; }
void refuse_mcs_filter_change(bool refuse) { feature_library().refuse_mcs_change = refuse; }
void set_mcs_direction(std::uint32_t mcs, std::array<double, 3> direction) {
  feature_library().mcs_directions[mcs] = direction;
}
const std::vector<std::uint32_t>& created_processes() { return feature_library().processes; }
}  // namespace host::cam
