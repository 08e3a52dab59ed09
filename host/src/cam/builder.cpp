#include "host/cam/builder.hpp"

#include <new>

namespace {

using ZQS::CamBuilder::CamBuilder;
using ZQS::CamBuilder::DrillSurfaceBuilder;
using ZQS::CamBuilder::ParamBuilder;
using ZQS::OM::Object;

using ZQS::OM::create_in_place;
using ZQS::OM::size_of_class;

// The builder library's classes are known before any library loads.
const bool kRegistered = [] {
  OM_register_host_class(CAM_CLASS_CAM_BUILDER, "ZQS::CamBuilder::CamBuilder", "ZQS::OM::TaggedObject",
                         create_in_place<CamBuilder>, size_of_class<CamBuilder>);
  OM_register_host_class(CAM_CLASS_PARAM_BUILDER, "ZQS::CamBuilder::ParamBuilder", "ZQS::CamBuilder::CamBuilder",
                         create_in_place<ParamBuilder>, size_of_class<ParamBuilder>);
  OM_register_host_class(CAM_CLASS_DRILL_SURFACE_BUILDER, "ZQS::CamBuilder::DrillSurfaceBuilder",
                         "ZQS::CamBuilder::CamBuilder", create_in_place<DrillSurfaceBuilder>, size_of_class<DrillSurfaceBuilder>);
  return true;
}();

template <class T>
T* make(int class_id) {
  return static_cast<T*>(ZQS::OM::ObjectFactory::CreateObject(class_id, ZQS::OM::kObjectMemory));
}

}  // namespace

CamBuilder* CAM_create_builder() { return make<CamBuilder>(CAM_CLASS_CAM_BUILDER); }

ParamBuilder* CAM_create_param_builder(PARAM* param) {
  ParamBuilder* builder = make<ParamBuilder>(CAM_CLASS_PARAM_BUILDER);
  builder->SetParamObject(param);
  return builder;
}

int ZQS::CamBuilder::BlankIpwBuilder::MapStatus(int ipw_status) {
  static constexpr int kBuilderStatus[] = {0, 1, 2, 4};  // by in-process workpiece status 0-3
  return ipw_status >= 0 && ipw_status < 4 ? kBuilderStatus[ipw_status] : -1;
}

DrillSurfaceBuilder* CAM_create_drill_surface_builder() {
  return make<DrillSurfaceBuilder>(CAM_CLASS_DRILL_SURFACE_BUILDER);
}
