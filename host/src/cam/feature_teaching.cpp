/*
 * Registers the feature-teaching builder with the object model during static initialisation; its
 * Commit appends the taught name, faces and setup to a list in the host context, which
 * taught_features exposes read-only.
 */
#include "host/cam/feature_teaching.hpp"

#include <algorithm>

#include "host/context.hpp"
#include "host/om/object_model.hpp"

namespace {

struct TeachingState {
  std::vector<host::cam::TaughtFeature> taught;
};
TeachingState& teaching_state() { return host::context().slot<TeachingState>(); }

const bool kFeatureTeachingRegistered = [] {
  OM_register_host_class(CAM_CLASS_FEATURE_TEACHING_BUILDER, "ZQS::CamBuilder::FeatureTeaching",
                         "ZQS::CamBuilder::CamBuilder", ZQS::OM::create_in_place<ZQS::CamBuilder::FeatureTeaching>,
                         ZQS::OM::size_of_class<ZQS::CamBuilder::FeatureTeaching>);
  return true;
}();

}  // namespace

int ZQS::CamBuilder::FeatureTeaching::Commit() {
  auto& taught = teaching_state().taught;
  const bool known = std::any_of(taught.begin(), taught.end(), [&](const auto& t) { return t.name == name; });
  // An empty name, no faces or a name already taught gives 1 and leaves the list unchanged.
  if (name.empty() || faces.empty() || known) return 1;
  taught.push_back({name, faces, setup});
  return 0;
}

const std::vector<host::cam::TaughtFeature>& host::cam::taught_features() { return teaching_state().taught; }
