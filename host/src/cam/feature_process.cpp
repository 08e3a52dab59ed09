/*
 * Answers whether an object lies under feature geometry, by walking up its parents in the geometry
 * view, and whether it was noted as made by a feature process, by its tag in a set held by the
 * context's mediator.
 */
#include "host/cam/feature_process.hpp"

#include "host/cam/object_ids.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"

namespace ZQS::Cam {

bool FeatureProcessMediator::UsesFeatureGeometry(const ZQS::PARAM* object) const {
  // Starts at the parent, so an object that is itself feature geometry does not count unless
  // another lies above it.
  for (const ZQS::PARAM* p = CAM_ask_parent_in_view(object, CAM_VIEW_GEOMETRY); p;
       p = CAM_ask_parent_in_view(p, CAM_VIEW_GEOMETRY))
    if (CAM_is_of_class(p, CAM_CLASS_FBM_GEOM)) return true;
  return false;
}

bool FeatureProcessMediator::IsMadeByFeatureProcess(const ZQS::PARAM* object) const {
  return object && made_.contains(object->GetTag());
}

void FeatureProcessMediator::NoteMadeByFeatureProcess(const ZQS::PARAM* object) {
  if (object) made_.insert(object->GetTag());
}

FeatureProcessMediator* FeatureProcessMediatorFactory::GetMediator() {
  return &host::context().slot<FeatureProcessMediator>();
}

}  // namespace ZQS::Cam
