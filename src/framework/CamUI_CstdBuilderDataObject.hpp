// The data object of the tool-path editing dialogs: a CstdDataObject that
// also carries the parameter builder and a tool display.
#pragma once

#include <cstddef>

#include "framework/CamUI_CstdDataObject.hpp"
#include "host/cam/builder.hpp"

namespace ZQS::CamUI {

class ToolDisplay;

class CstdBuilderDataObject : public CstdDataObject {
 public:
  static int ThisClassId;
  static ZQS::OM::AttributeId m_builderAttId, m_toolDisplayAttId;

  ~CstdBuilderDataObject() override = default;

  ZQS::CamBuilder::ParamBuilder* GetBuilder() const;
  void SetBuilder(ZQS::CamBuilder::ParamBuilder* builder);
  // The tool display is an object of the tool-display class; a caller that
  // knows that class reads it as such.
  template <class Display = ToolDisplay>
  Display* GetToolDisplay() const {
    return static_cast<Display*>(GetToolDisplayObject());
  }
  template <class Display>
  void SetToolDisplay(Display* display) {
    SetToolDisplayObject(display);
  }
  void SetToolDisplay(std::nullptr_t) { SetToolDisplayObject(nullptr); }

  void InitCreate(ZQS::CamBuilder::ParamBuilder* builder);
  void InitCreate(ZQS::CamBuilder::ParamBuilder* builder, CAM_items_list_s* items);

 private:
  ZQS::OM::Object* GetToolDisplayObject() const;
  // Refuses an object that is not a tool display.
  void SetToolDisplayObject(ZQS::OM::Object* display);
};

class CstdBuilderDataObjectFactory {
 public:
  static CstdBuilderDataObject* Create(ZQS::CamBuilder::ParamBuilder* builder);
  static CstdBuilderDataObject* Create(ZQS::CamBuilder::ParamBuilder* builder, CAM_items_list_s* items);
};

}  // namespace ZQS::CamUI
