// Builders of the CAM builder library: the objects behind builder dialogs.
// A parameter builder edits one parameter object; a drill-surface builder
// serves the drill-surface selection of hole-making operations.
#pragma once

#include "host/cam/object_ids.hpp"

// Host class ids of the builder classes.
constexpr int CAM_CLASS_CAM_BUILDER = 120;
constexpr int CAM_CLASS_PARAM_BUILDER = 121;
constexpr int CAM_CLASS_DRILL_SURFACE_BUILDER = 122;

namespace ZQS::CamBuilder {

class ParamBuilder : public CamBuilder {
 public:
  PARAM* GetParamObject() const { return param_; }
  void SetParamObject(PARAM* param) { param_ = param; }

 private:
  PARAM* param_ = nullptr;
};

class DrillSurfaceBuilder : public CamBuilder {};

// The builder of a milling geometry's blank from its in-process workpiece.
class BlankIpwBuilder : public CamBuilder {
 public:
  // The builder's status of an in-process workpiece object's status
  // (CAM_ipw_status_t, host/cam/path.hpp): 0 up to date, 1 out of date,
  // 2 unable to update, 4 unknown; -1 for a status it does not know.
  static int MapStatus(int ipw_status);
};

}  // namespace ZQS::CamBuilder

// Host side: builders made by the object factory; delete them with OM_delete_object.
ZQS::CamBuilder::CamBuilder* CAM_create_builder();
ZQS::CamBuilder::ParamBuilder* CAM_create_param_builder(PARAM* param);
ZQS::CamBuilder::DrillSurfaceBuilder* CAM_create_drill_surface_builder();
