// The data object of the drill-surface selection of hole-making operations:
// the drill-surface builder, the edited parameter object and the index of
// the parameter that the selection serves.
#pragma once

#include "host/cam/builder.hpp"
#include "host/om/object_model.hpp"

namespace ZQS::CamUI {

class DrillSurfaceDataObject : public ZQS::OM::MethodicObject {
 public:
  static int ThisClassId;
  static ZQS::OM::AttributeId m_paramObjectAttId, m_drillSurfaceBuilderAttId, m_paramIndexAttId;

  ~DrillSurfaceDataObject() override = default;

  PARAM* GetParamObject() const;
  void SetParamObject(PARAM* param);
  ZQS::CamBuilder::DrillSurfaceBuilder* GetDrillSurfaceBuilder() const;
  void SetDrillSurfaceBuilder(ZQS::CamBuilder::DrillSurfaceBuilder* builder);
  int GetParamIndex() const;
  void SetParamIndex(int index);

  void InitCreate(ZQS::CamBuilder::DrillSurfaceBuilder* builder, int param_index);

 private:
  void LogForUndo();
};

class DrillSurfaceDataObjectFactory {
 public:
  static DrillSurfaceDataObject* Create(ZQS::CamBuilder::DrillSurfaceBuilder* builder, int param_index);
};

}  // namespace ZQS::CamUI
