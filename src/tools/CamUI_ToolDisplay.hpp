// Tool displays: a tool shown in the graphics window at a position and tool
// axis, as a wire-frame outline or as a solid model, hidden again and moved
// step by step. The display drives three companion objects: a tool dialog
// object (whose entries show, move and hide the tool), the wire-frame
// display object of the CAM core and the display parameter block. The
// milling and turning displays (CamUI_MillToolDisplay.hpp,
// CamUI_TurnToolDisplay.hpp) decide how the outline is built and where the
// tool is drawn; displays are made only by the factories
// (CamUI_ToolDisplayFactory.hpp).
//
// Display objects are objects of the object model with a tag (so that
// attributes can refer to them). Tool displays are deleted through the
// object model; other display objects made with new belong to the session
// until DeleteDisplayObject.
#pragma once

#include <cstdint>
#include <memory>

#include "host/cam/param_fwd.hpp"
#include "host/geom/math.hpp"
#include "host/om/object_model.hpp"

struct TOOL_s;
struct TLDSP_s;
struct TLDSP_display_data_s;
struct CUTTER_display_param_t;
struct CMEM_pool_s;
struct UI_CUTTER_s;

namespace ZQS::CamUI {

class ToolDisplay : public ZQS::OM::MethodicObject {
 public:
  // 0 not shown; 1-4 wire frame; 5 and 6 the solid model (needs a tool object).
  enum ToolDisplayMode : int {
    kNotShown = 0,
    kWireFrame1 = 1,
    kWireFrame2 = 2,
    kWireFrame3 = 3,
    kWireFrame4 = 4,
    kSolid = 5,
    kSolidAssembly = 6,
  };
  // How the factory chooses the class: 0 by the tool's type, 1 turning, others milling.
  enum ToolMachiningMode : int { kByToolType = 0, kTurning = 1, kMilling = 2 };

  static int ThisClassId;
  static ZQS::OM::AttributeId m_cutterAttId, m_deleteCutterAttId, m_toolAttId, m_operationAttId, m_transformAttId,
      m_positionAttId, m_toolAxisAttId, m_displayModeAttId, m_uiToolAttId, m_toolDspObjAttId, m_toolDisplayDataAttId,
      m_cutterDisplayParamAttId, m_colorAttId, m_memoryPoolAttId, m_speedAttId, m_moveCounterAttId, m_toolOffsetAttId,
      m_isVisibleAttId, m_registeredTldspObjListAttId, m_registeredUiCutterListAttId;

  // The translation of a display mode for the companion objects.
  static int TranslateMode(int mode);

  ToolDisplay() = default;
  ToolDisplay(const ToolDisplay&) = delete;
  ToolDisplay& operator=(const ToolDisplay&) = delete;
  ~ToolDisplay() override = default;
  void destroy() override;
  void cascade_destroy() override;

  // Showing and hiding.
  void Display();
  void Display(const ZQS::Math::Point3* position);
  void Display(const ZQS::Math::Point3* position, const ZQS::Math::Vector3* axis);
  virtual void UnDisplay();
  void Move(const ZQS::Math::Point3* position);
  void Move(const ZQS::Math::Point3* position, const ZQS::Math::Vector3* axis);
  void PrepareAnimation() const;
  void CleanupAnimation() const;
  bool IsToolVisible() const;
  virtual bool IsEntityOfTool(unsigned int tag) const;
  unsigned int GetToolOccurance() const;

  // Renewing the companion objects around a change of the tool.
  virtual void Setup();
  virtual void Cleanup();
  void CleanUpRegisteredObject();

  // Attributes.
  ZQS::PARAM* GetCutter() const;
  void SetCutter(ZQS::PARAM* cutter);
  void SetDeleteCutter(bool on);
  TOOL_s* GetTool() const;
  void SetOperation(ZQS::PARAM* operation);
  UI_CUTTER_s* GetUiTool() const;
  // The display's own memory pool: what is made for the display (its
  // outline) lives and goes with it.
  CMEM_pool_s* GetPool() const;
  TLDSP_s* GetToolDspObj() const;
  TLDSP_display_data_s* GetToolDspData() const;
  CUTTER_display_param_t* GetToolDspParam() const;
  int GetColor() const;
  void SetColor(int color);
  unsigned char GetSpeed() const;
  // 0 becomes 1, above 10 becomes 10.
  void SetSpeed(unsigned char speed);
  int GetDisplayMode() const;
  // 5 and 6 become 4 when the display has no tool object.
  void SetDisplayMode(int mode);
  ZQS::Math::Point3 GetPosition() const;
  void SetPosition(const ZQS::Math::Point3& position);
  ZQS::Math::Vector3 GetToolAxis() const;
  void SetToolAxis(const ZQS::Math::Vector3& axis);
  ZQS::Math::Vector3 GetToolOffset() const;
  void SetToolOffset(const ZQS::Math::Vector3& offset);
  void GetTransformation(double matrix[16]) const;
  void SetTransformation(const double matrix[16]);
  int GetMoveCounter() const;

  // The parked lists; an index beyond the length raises the object model's
  // index error, writing at the length appends.
  void* GetRegisteredTldspObj(int index) const;
  void SetRegisteredTldspObj(int index, void* object);
  int GetNumberOfRegisteredTldspObj() const;
  void SetNumberOfRegisteredTldspObj(int count);
  void* GetRegisteredUiCutterObj(int index) const;
  void SetRegisteredUiCutterObj(int index, void* object);
  int GetNumberOfRegisteredUiCutterObj() const;
  void SetNumberOfRegisteredUiCutterObj(int count);

 protected:
  // Creation, right after the object factory made the object; nothing for null.
  void InitCreate(ZQS::PARAM* cutter, int mode);
  void InitCreate(TOOL_s* record, int mode);

  // Supplied by the milling and turning displays; raise 580203 here.
  virtual void CreateToolDisplayObjects();
  virtual void CreateToolShape();
  virtual ZQS::Math::Point3 GetCorrectedPosition() const;

  bool GetDeleteCutter() const;
  void SetTool(TOOL_s* record);
  ZQS::PARAM* GetOperation() const;
  void SetUiTool(UI_CUTTER_s* tool);
  void SetToolDspObj(TLDSP_s* display);
  void SetToolDspData(TLDSP_display_data_s* data);
  void SetToolDspParam(CUTTER_display_param_t* param);
  // Makes the companion objects of the display from the tool data (milling
  // when `mill`, else turning): the tool dialog object, the wire-frame
  // display at the display's position and axis and its display parameters,
  // and keeps them. Answers the display parameters for the caller to finish.
  CUTTER_display_param_t* CreateCompanionObjects(ZQS::PARAM* tool, const int* ints, const double* reals, bool mill,
                                                 bool has_holder);
  // Sets an attribute's value, logging the object for undo first.
  void LogForUndo();

 private:
  void implement_destroy();
  void SetToolMode(int mode);
  void DoDisplay();
  void Display2DTool();
  void SetInitialOffset();
  void InitCommon(int mode);
  void RegisterTldspObject(void* object);
  void RegisterUiCutterObject(void* object);
  [[noreturn]] void RaiseAbstract(const char* operation) const;
};

// Deletes a display object made by one of the display factories (tool
// displays through the object model); null is ignored.
void DeleteDisplayObject(ZQS::OM::Object* display);
// The display objects alive in the session (for the record).
int DisplayObjectCount();

// Takes a display object made with new into the session: it gets a tag and
// lives until DeleteDisplayObject (or the end of the session).
ZQS::OM::Object* AdoptDisplayObject(std::unique_ptr<ZQS::OM::Object> display);

}  // namespace ZQS::CamUI
