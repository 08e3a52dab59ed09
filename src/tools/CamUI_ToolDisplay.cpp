/*
 * Draws a cutting tool at a stored position and axis, animates its moves and frees what it made.
 * InitCreate sets the defaults and the memory pool, then the derived class makes the companion
 * objects: UI cutter, TLDSP display and parameter block. Display validates the tool, passes on the
 * mode and calls DoDisplay, which copies the stored pose into the parameter block and runs the UI
 * cutter, with Display2DTool as fallback. Cleanup parks the companions in two lists, which
 * CleanUpRegisteredObject later frees. Display objects made with new are owned by a table kept in
 * the host context.
 */
#include "tools/CamUI_ToolDisplay.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "framework/CamUI_AbstractMethod.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/session.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/param.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/occurrence.hpp"
#include "host/geom/update.hpp"
#include "host/pool.hpp"
#include "host/uifw.hpp"
#include "tools/ui_cutter.hpp"

namespace ZQS::CamUI {

namespace {

// The display objects made with new, owned until deleted. The session's end
// frees those still alive without telling anybody: the host is going away.
struct DisplayObjects {
  // The key is the raw pointer of the object its own entry owns, so a caller holding just the
  // pointer can find and release it.
  std::unordered_map<ZQS::OM::Object*, std::unique_ptr<ZQS::OM::Object>> alive;
};

DisplayObjects& display_objects() { return host::context().slot<DisplayObjects>(); }

// Indexed by display mode, giving the mode number the drawing layer uses: 1 becomes 4, 2 becomes
// 1, 3 becomes 2 and 4 becomes 3, while 0, 5 and 6 stay as they are.
constexpr int kModeTable[] = {0, 4, 1, 2, 3, 5, 6};
constexpr int kInvalidHolderResult = 15;
constexpr int kSolidToolPart = 2103;
constexpr int kTrackingPoints = 1060;
// The initial offset needs both type and subtype to match; destruction looks at the type alone.
constexpr int kProbeType = 11;
constexpr int kProbeSubtype = 1;
constexpr int kGroovingToolType = 4;
constexpr int kGroovingTrackingSide = 1132;

// Null gives null, so callers can test the head once instead of testing the tool first.
UI_CSTD_s* head_of(UI_CUTTER_s* tool) { return tool ? &tool->base.head : nullptr; }

// With detach set, the pointers to the tool and its component are cleared before the destroy entry
// runs, so that entry cannot follow them to objects that no longer exist. Callers pass true when
// the display has no cutter.
void destroy_ui_cutter(UI_CUTTER_s* tool, bool detach) {
  UI_CSTD_s* head = head_of(tool);
  if (!head) return;
  if (detach) {
    // The tool may be gone: the object lets go of it and of its solid component.
    tool->base.param = nullptr;
    if (tool->solid) tool->solid->instance = NULL_TAG;
  }
  UI_CSTD_entry<2>(head)(head);
}

}  // namespace

int ToolDisplay::ThisClassId = 0;
ZQS::OM::AttributeId ToolDisplay::m_cutterAttId, ToolDisplay::m_deleteCutterAttId, ToolDisplay::m_toolAttId,
    ToolDisplay::m_operationAttId, ToolDisplay::m_transformAttId, ToolDisplay::m_positionAttId,
    ToolDisplay::m_toolAxisAttId, ToolDisplay::m_displayModeAttId, ToolDisplay::m_uiToolAttId,
    ToolDisplay::m_toolDspObjAttId, ToolDisplay::m_toolDisplayDataAttId, ToolDisplay::m_cutterDisplayParamAttId,
    ToolDisplay::m_colorAttId, ToolDisplay::m_memoryPoolAttId, ToolDisplay::m_speedAttId,
    ToolDisplay::m_moveCounterAttId, ToolDisplay::m_toolOffsetAttId, ToolDisplay::m_isVisibleAttId,
    ToolDisplay::m_registeredTldspObjListAttId, ToolDisplay::m_registeredUiCutterListAttId;

// A mode outside the table gives 0 rather than reading past its end.
int ToolDisplay::TranslateMode(int mode) {
  return mode >= 0 && mode < static_cast<int>(std::size(kModeTable)) ? kModeTable[mode] : 0;
}

// ---- attributes ----------------------------------------------------------------

void ToolDisplay::LogForUndo() {
  if (!IsLogged()) OM__log(this);
}

// The cast is checked, so a referenced object that is not a PARAM reads as null, the same as no
// cutter at all.
ZQS::PARAM* ToolDisplay::GetCutter() const { return dynamic_cast<ZQS::PARAM*>(GetReferencedObject(m_cutterAttId)); }
void ToolDisplay::SetCutter(ZQS::PARAM* cutter) {
  LogForUndo();
  SetReferencedObject(m_cutterAttId, cutter);
}
bool ToolDisplay::GetDeleteCutter() const { return GetLogical(m_deleteCutterAttId); }
void ToolDisplay::SetDeleteCutter(bool on) {
  LogForUndo();
  SetLogical(m_deleteCutterAttId, on);
}
TOOL_s* ToolDisplay::GetTool() const { return static_cast<TOOL_s*>(GetPointer(m_toolAttId)); }
void ToolDisplay::SetTool(TOOL_s* record) {
  LogForUndo();
  SetPointer(m_toolAttId, record);
}
// Held as a plain pointer, unlike the cutter, which is an object-model reference; nothing here
// clears it when the operation goes away.
ZQS::PARAM* ToolDisplay::GetOperation() const { return static_cast<ZQS::PARAM*>(GetPointer(m_operationAttId)); }
void ToolDisplay::SetOperation(ZQS::PARAM* operation) {
  LogForUndo();
  SetPointer(m_operationAttId, operation);
}
UI_CUTTER_s* ToolDisplay::GetUiTool() const { return static_cast<UI_CUTTER_s*>(GetPointer(m_uiToolAttId)); }
void ToolDisplay::SetUiTool(UI_CUTTER_s* tool) {
  LogForUndo();
  SetPointer(m_uiToolAttId, tool);
}
TLDSP_s* ToolDisplay::GetToolDspObj() const { return static_cast<TLDSP_s*>(GetPointer(m_toolDspObjAttId)); }
void ToolDisplay::SetToolDspObj(TLDSP_s* display) {
  LogForUndo();
  SetPointer(m_toolDspObjAttId, display);
}
TLDSP_display_data_s* ToolDisplay::GetToolDspData() const {
  return static_cast<TLDSP_display_data_s*>(GetPointer(m_toolDisplayDataAttId));
}
void ToolDisplay::SetToolDspData(TLDSP_display_data_s* data) {
  LogForUndo();
  SetPointer(m_toolDisplayDataAttId, data);
}
CUTTER_display_param_t* ToolDisplay::GetToolDspParam() const {
  return static_cast<CUTTER_display_param_t*>(GetPointer(m_cutterDisplayParamAttId));
}
void ToolDisplay::SetToolDspParam(CUTTER_display_param_t* param) {
  LogForUndo();
  SetPointer(m_cutterDisplayParamAttId, param);
}
CMEM_pool_s* ToolDisplay::GetPool() const { return static_cast<CMEM_pool_s*>(GetPointer(m_memoryPoolAttId)); }

// Makes the three companions from the current colour, position and axis, so those attributes and
// the pool must be set first. InitCommon does that before the derived class gets here.
CUTTER_display_param_t* ToolDisplay::CreateCompanionObjects(ZQS::PARAM* tool, const int* ints, const double* reals,
                                                            bool mill, bool has_holder) {
  TLDSP_settings_s settings;
  settings.color = GetColor();
  settings.has_holder = has_holder;
  CMEM_pool_s* pool = GetPool();
  UI_CUTTER_s* ui_tool = UI_CUTTER_create(pool, tool);
  const ZQS::Math::Point3 at = GetPosition();
  const ZQS::Math::Vector3 axis = GetToolAxis();
  const double position[3] = {at.x, at.y, at.z};
  const double direction[3] = {axis.x, axis.y, axis.z};
  TLDSP_s* display = TLDSP_create(ints, reals, mill ? 1 : 0, settings.csys, position, direction, settings, pool);
  // The block comes from the display's pool and is not deleted by itself: it goes when
  // implement_destroy deletes the pool.
  auto* param = host::pool_new<CUTTER_display_param_t>(pool, __FILE__, __LINE__);
  CUTTER_init_display_param(param);
  param->color = settings.color;
  param->display_ints[0] = settings.first;
  param->display_ints[1] = settings.second;
  SetUiTool(ui_tool);
  SetToolDspObj(display);
  // This points inside the TLDSP object just stored, so it is valid only as long as that object
  // lives.
  SetToolDspData(&display->data);
  SetToolDspParam(param);
  return param;
}

int ToolDisplay::GetColor() const { return GetInt(m_colorAttId); }
// A colour set before the companions exist is just stored, and CreateCompanionObjects picks it up;
// later changes are also pushed to the live display and parameter block so that all three agree.
void ToolDisplay::SetColor(int color) {
  LogForUndo();
  SetInt(m_colorAttId, color);
  if (TLDSP_s* display = GetToolDspObj()) TLDSP_set_color(display, color);
  if (CUTTER_display_param_t* param = GetToolDspParam()) param->color = color;
}

unsigned char ToolDisplay::GetSpeed() const { return GetByte(m_speedAttId); }
void ToolDisplay::SetSpeed(unsigned char speed) {
  LogForUndo();
  // Speeds run from 1 to 10: 0 is stored as 1 and 200 as 10.
  SetByte(m_speedAttId, std::clamp<unsigned char>(speed, 1, 10));
}

int ToolDisplay::GetDisplayMode() const { return GetInt(m_displayModeAttId); }
void ToolDisplay::SetDisplayMode(int mode) {
  if (mode < kNotShown || mode > kSolidAssembly) return;  // not a display mode: nothing changes
  // The solid modes need a tool parameter object to take the solid from; a display made from a
  // bare tool record has none and gets the wire frame instead.
  if ((mode == kSolid || mode == kSolidAssembly) && !GetCutter()) mode = kWireFrame4;
  LogForUndo();
  SetInt(m_displayModeAttId, mode);
}

namespace {
ZQS::Math::Point3 point_of(const ZQS::OM::Object& o, const ZQS::OM::AttributeId& id) {
  return {o.GetRealAt(id, 0), o.GetRealAt(id, 1), o.GetRealAt(id, 2)};
}
ZQS::Math::Vector3 vector_of(const ZQS::OM::Object& o, const ZQS::OM::AttributeId& id) {
  return {o.GetRealAt(id, 0), o.GetRealAt(id, 1), o.GetRealAt(id, 2)};
}
void set_three(ZQS::OM::Object& o, const ZQS::OM::AttributeId& id, double x, double y, double z) {
  o.SetRealAt(id, 0, x);
  o.SetRealAt(id, 1, y);
  o.SetRealAt(id, 2, z);
}
}  // namespace

ZQS::Math::Point3 ToolDisplay::GetPosition() const { return point_of(*this, m_positionAttId); }
void ToolDisplay::SetPosition(const ZQS::Math::Point3& p) {
  LogForUndo();
  set_three(*this, m_positionAttId, p.x, p.y, p.z);
}
ZQS::Math::Vector3 ToolDisplay::GetToolAxis() const { return vector_of(*this, m_toolAxisAttId); }
void ToolDisplay::SetToolAxis(const ZQS::Math::Vector3& a) {
  LogForUndo();
  set_three(*this, m_toolAxisAttId, a.x, a.y, a.z);
}
ZQS::Math::Vector3 ToolDisplay::GetToolOffset() const { return vector_of(*this, m_toolOffsetAttId); }
void ToolDisplay::SetToolOffset(const ZQS::Math::Vector3& v) {
  LogForUndo();
  set_three(*this, m_toolOffsetAttId, v.x, v.y, v.z);
}
void ToolDisplay::GetTransformation(double matrix[16]) const {
  for (int i = 0; i < 16; ++i) matrix[i] = GetRealAt(m_transformAttId, i);
}
void ToolDisplay::SetTransformation(const double matrix[16]) {
  LogForUndo();
  for (int i = 0; i < 16; ++i) SetRealAt(m_transformAttId, i, matrix[i]);
}
int ToolDisplay::GetMoveCounter() const { return GetInt(m_moveCounterAttId); }
bool ToolDisplay::IsToolVisible() const { return GetLogical(m_isVisibleAttId); }

// ---- parked lists --------------------------------------------------------------

namespace {
// Writing at the length appends; beyond it the object model refuses the index.
void set_at(ZQS::OM::Object& o, const ZQS::OM::AttributeId& id, int index, void* value) {
  if (index == o.GetArrayLength(id)) o.SetArrayLength(id, index + 1);
  o.SetPointerAt(id, index, value);
}
}  // namespace

void* ToolDisplay::GetRegisteredTldspObj(int index) const { return GetPointerAt(m_registeredTldspObjListAttId, index); }
void ToolDisplay::SetRegisteredTldspObj(int index, void* object) {
  LogForUndo();
  set_at(*this, m_registeredTldspObjListAttId, index, object);
}
int ToolDisplay::GetNumberOfRegisteredTldspObj() const { return GetArrayLength(m_registeredTldspObjListAttId); }
void ToolDisplay::SetNumberOfRegisteredTldspObj(int count) {
  LogForUndo();
  SetArrayLength(m_registeredTldspObjListAttId, count);
}
void* ToolDisplay::GetRegisteredUiCutterObj(int index) const {
  return GetPointerAt(m_registeredUiCutterListAttId, index);
}
void ToolDisplay::SetRegisteredUiCutterObj(int index, void* object) {
  LogForUndo();
  set_at(*this, m_registeredUiCutterListAttId, index, object);
}
int ToolDisplay::GetNumberOfRegisteredUiCutterObj() const { return GetArrayLength(m_registeredUiCutterListAttId); }
void ToolDisplay::SetNumberOfRegisteredUiCutterObj(int count) {
  LogForUndo();
  SetArrayLength(m_registeredUiCutterListAttId, count);
}

// The current length is the index written, so each call appends. Null is ignored, which lets
// Cleanup run with nothing to park.
void ToolDisplay::RegisterTldspObject(void* object) {
  if (object) SetRegisteredTldspObj(GetNumberOfRegisteredTldspObj(), object);
}
void ToolDisplay::RegisterUiCutterObject(void* object) {
  if (object) SetRegisteredUiCutterObj(GetNumberOfRegisteredUiCutterObj(), object);
}

// Frees the parked objects and then sets the lists to length 0, so a second call finds nothing to
// delete twice. The cutter reference must still be in place when this runs, because its absence is
// what makes the UI cutters detach.
void ToolDisplay::CleanUpRegisteredObject() {
  const int displays = GetNumberOfRegisteredTldspObj();
  for (int i = 0; i < displays; ++i) TLDSP_delete(static_cast<TLDSP_s*>(GetRegisteredTldspObj(i)));
  if (displays > 0) SetNumberOfRegisteredTldspObj(0);
  const int tools = GetNumberOfRegisteredUiCutterObj();
  const bool detach = GetCutter() == nullptr;
  for (int i = 0; i < tools; ++i) destroy_ui_cutter(static_cast<UI_CUTTER_s*>(GetRegisteredUiCutterObj(i)), detach);
  if (tools > 0) SetNumberOfRegisteredUiCutterObj(0);
}

void ToolDisplay::Setup() { CreateToolDisplayObjects(); }

// The current objects are parked rather than deleted, and the attributes cleared, so Setup can
// make a new pair while the old one waits for CleanUpRegisteredObject. Until then DoDisplay and
// Move find no UI cutter and do nothing.
void ToolDisplay::Cleanup() {
  RegisterTldspObject(GetToolDspObj());
  RegisterUiCutterObject(GetUiTool());
  SetToolDspObj(nullptr);
  SetUiTool(nullptr);
}

// ---- abstract operations ---------------------------------------------------------

void ToolDisplay::RaiseAbstract(const char* operation) const {
  RaiseAbstractMethod("CamUI_ToolDisplay_SchemaRegistrant", __LINE__, "ToolDisplay", operation, this,
                      OM_ask_class_name(GetClassId()));
}

void ToolDisplay::CreateToolDisplayObjects() { RaiseAbstract("CreateToolDisplayObjects"); }
void ToolDisplay::CreateToolShape() { RaiseAbstract("CreateToolShape"); }
ZQS::Math::Point3 ToolDisplay::GetCorrectedPosition() const { RaiseAbstract("GetCorrectedPosition"); }

// ---- creation --------------------------------------------------------------------

void ToolDisplay::InitCommon(int mode) {
  LogForUndo();
  SetPointer(m_memoryPoolAttId, CMEM_private_create_pool("ToolDisplay: tool display mem pool", 8));
  SetPointer(m_operationAttId, nullptr);
  SetInt(m_displayModeAttId, mode);
  set_three(*this, m_positionAttId, 0, 0, 0);
  set_three(*this, m_toolAxisAttId, 0, 0, 1);
  set_three(*this, m_toolOffsetAttId, 0, 0, 0);
  // Writes the 4 by 4 identity: indices 0, 5, 10 and 15 are the multiples of 5 and form the
  // diagonal.
  for (int i = 0; i < 16; ++i) SetRealAt(m_transformAttId, i, i % 5 == 0 ? 1.0 : 0.0);
  SetColor(DISPLAY_ask_system_color());
  SetByte(m_speedAttId, 10);
  SetLogical(m_deleteCutterAttId, false);
  SetLogical(m_isVisibleAttId, false);
  SetInt(m_moveCounterAttId, 0);
}

void ToolDisplay::InitCreate(ZQS::PARAM* cutter, int mode) {
  if (!cutter) return;
  SetCutter(cutter);
  SetPointer(m_toolAttId, nullptr);
  // When the work part is itself the tool part, the assembly mode is replaced by the plain solid
  // mode. This has to happen before InitCommon, which stores the mode without checking it.
  if (mode == kSolidAssembly && CUTTER_is_work_part_the_tool_part(cutter)) mode = kSolid;
  InitCommon(mode);
  CreateToolDisplayObjects();
  // Must follow InitCommon, which resets the offset to zero and would wipe out the probe's value.
  SetInitialOffset();
}

void ToolDisplay::InitCreate(TOOL_s* record, int mode) {
  if (!record) return;
  SetCutter(nullptr);
  SetPointer(m_toolAttId, record);
  // InitCommon bypasses SetDisplayMode and its fallback for a missing cutter, so the same rule is
  // applied here.
  if (mode == kSolid || mode == kSolidAssembly) mode = kWireFrame4;
  InitCommon(mode);
  CreateToolDisplayObjects();
}

// Probes are drawn about the centre of their ball: half its diameter below
// the reference point.
void ToolDisplay::SetInitialOffset() {
  ZQS::PARAM* tool = GetCutter();
  if (!tool || CUTTER_ask_type(tool) != kProbeType || CUTTER_ask_subtype(tool) != kProbeSubtype) return;
  if (!tool->defines(kTrackingPoints)) return;
  const auto points = tool->ask_tag_list(kTrackingPoints);
  if (points.empty()) return;
  CMEM_pool_s* pool = CMEM_private_create_pool("Pool for Tool Tracking Points ", 8);
  double diameter = 0.0;
  // Only the first tracking point counts. A diameter of 6 gives an offset of -3 along Z; if the
  // diameter cannot be read the offset stays zero.
  if (CUTTER_ask_probe_trackpoint_diameter(points.front(), &diameter)) SetToolOffset({0.0, 0.0, -diameter / 2});
  CMEM_private_delete_pool(pool);
}

// ---- showing -----------------------------------------------------------------------

void ToolDisplay::SetToolMode(int mode) {
  // The test is on the stored mode, not the argument: the TLDSP display is driven only while the
  // tool is set to a non-solid mode. The UI cutter below gets the new mode either way.
  if (GetDisplayMode() < kSolid) {
    if (TLDSP_s* display = GetToolDspObj()) {
      int translated = TranslateMode(mode);
      const TLDSP_display_data_s* data = GetToolDspData();
      // A tool without a section to show drops from translated mode 3 to 2. Display mode 4, for
      // example, translates to 3 and then ends as 2. The UI cutter is still given 3.
      if (translated == 3 && data && !data->shows_section) translated = 2;
      TLDSP_set_mode(display, translated);
    }
  }
  if (UI_CSTD_s* head = head_of(GetUiTool())) UI_CUTTER_entry<129>(head)(head, TranslateMode(mode));
}

void ToolDisplay::Display() {
  if (ZQS::PARAM* tool = GetCutter()) {
    // Only results above 0 stop the display. A display made from a tool record has no cutter and
    // skips the check.
    const int result = CUTTER_validate(tool);
    if (result > 0) {
      UIFW_show_message(result == kInvalidHolderResult
                            ? "Tool holder can not be used with this insert shape. Dynamic tool preview removed."
                            : "Tool parameters are invalid. Dynamic tool preview removed.");
      return;
    }
  }
  SetToolMode(GetDisplayMode());
  DoDisplay();
}

void ToolDisplay::Display(const ZQS::Math::Point3* position) {
  // The pose is stored before the tool is validated, so it stays changed even when nothing is
  // drawn. A null argument keeps the stored value.
  if (position) SetPosition(*position);
  Display();
}

void ToolDisplay::Display(const ZQS::Math::Point3* position, const ZQS::Math::Vector3* axis) {
  if (position) SetPosition(*position);
  if (axis) SetToolAxis(*axis);
  Display();
}

void ToolDisplay::UnDisplay() {
  SetToolMode(kNotShown);
  // DoDisplay redraws in the not-shown mode and marks the tool visible, so the flag has to be
  // cleared after it, not before. The stored display mode is untouched, and the next Display
  // brings the tool back in it.
  DoDisplay();
  LogForUndo();
  SetLogical(m_isVisibleAttId, false);
}

void ToolDisplay::DoDisplay() {
  CUTTER_display_param_t* param = GetToolDspParam();
  UI_CSTD_s* head = head_of(GetUiTool());
  if (!param || !head) return;  // no companion objects (none made, or parked by Cleanup): nothing shown
  {
    double transform[16];
    GetTransformation(transform);
    // Picks the 3 by 3 rotation out of the 4 by 4 matrix by skipping every fourth value (3, 7, 11)
    // and the last four; those entries are not passed on.
    constexpr int kRotation[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
    for (int i = 0; i < 9; ++i) param->rotation[i] = transform[kRotation[i]];
    const ZQS::Math::Point3 at = GetCorrectedPosition();
    const ZQS::Math::Vector3 axis = GetToolAxis();
    param->position[0] = at.x;
    param->position[1] = at.y;
    param->position[2] = at.z;
    param->axis[0] = axis.x;
    param->axis[1] = axis.y;
    param->axis[2] = axis.z;
  }
  // A result of 0 means the UI cutter could not draw. The fallback may then draw the tool, and the
  // visible flag is set in either case.
  if (UI_CUTTER_entry<120>(head)(head, GetToolDspObj(), param, GetOperation()) == 0) {
    UIFW_show_message("Solid tool display failed.");
    Display2DTool();
  }
  LogForUndo();
  SetLogical(m_isVisibleAttId, true);
  SetInt(m_moveCounterAttId, 0);
}

void ToolDisplay::Display2DTool() {
  ZQS::PARAM* tool = GetCutter();
  if (!tool) return;
  // A temporary UI cutter, made without the display's pool. It leaves this method either parked in
  // the registered list or destroyed at the end, so any new return path after the null check must
  // do one of the two.
  UI_CUTTER_s* temporary = UI_CUTTER_create(nullptr, tool);
  UI_CSTD_s* head = head_of(temporary);
  if (!head) return;
  UI_CUTTER_entry<131>(head)(head);
  DSS_REFRSH_refresh_display();
  bool shown = false;
  if (tool->has_attribute(kSolidToolPart)) {
    CUTTER_display_param_t param;
    CUTTER_init_display_param(&param);
    double matrix[9];
    WCS_ask_origin(param.position);
    WCS_ask_matrix(matrix);
    // The axis is the last three of the nine matrix values. This attempt uses the origin and axis
    // of the work coordinate system, not the display's stored pose.
    std::copy(matrix + 6, matrix + 9, param.axis);
    UI_CUTTER_entry<131>(head)(head);
    UI_CUTTER_entry<129>(head)(head, kSolidAssembly);
    shown = UI_CUTTER_entry<120>(head)(head, nullptr, &param, GetOperation()) == 1;
    if (!shown) UI_CUTTER_entry<131>(head)(head);
  }
  // This writes to the tool's own parameter, not to a copy: 0 for a left tracking point, 2
  // otherwise. It comes before CUTTER_display so that the drawing sees the value.
  if (CUTTER_ask_type(tool) == kGroovingToolType && tool->defines(kGroovingTrackingSide))
    tool->set_int(kGroovingTrackingSide, CUTTER_turn_is_left_tracking_point(tool) ? 0 : 2);
  if (shown) {
    // The solid model stays up: its object is parked and freed with the others.
    RegisterUiCutterObject(temporary);
    return;
  }
  CUTTER_display(tool, 0);
  UI_CSTD_entry<2>(head)(head);
}

// ---- moving ------------------------------------------------------------------------

void ToolDisplay::Move(const ZQS::Math::Point3* position) {
  const ZQS::Math::Vector3 axis = GetToolAxis();
  // The stored axis serves as both start and end axis, so the tool moves without tilting. A null
  // position is passed on and ends the move there.
  Move(position, &axis);
}

// Animates from the stored pose to the given one. The parameter block gets the end pose, while the
// start is read from the attributes.
void ToolDisplay::Move(const ZQS::Math::Point3* position, const ZQS::Math::Vector3* axis) {
  CUTTER_display_param_t* param = GetToolDspParam();
  UI_CSTD_s* head = head_of(GetUiTool());
  if (!position || !axis || !param || !head) return;
  const double end[3] = {position->x, position->y, position->z};
  const double end_axis[3] = {axis->x, axis->y, axis->z};
  std::copy(end, end + 3, param->position);
  std::copy(end_axis, end_axis + 3, param->axis);
  const ZQS::Math::Point3 from = GetPosition();
  const ZQS::Math::Vector3 from_axis = GetToolAxis();
  const double start[3] = {from.x, from.y, from.z};
  const double start_axis[3] = {from_axis.x, from_axis.y, from_axis.z};
  UI_CUTTER_motion_s motion{};
  motion.speed = GetSpeed();
  // The motion record holds pointers to these local arrays, so they must stay in scope until the
  // call below is done.
  motion.start = start;
  motion.start_axis = start_axis;
  motion.end = end;
  motion.end_axis = end_axis;
  motion.display = GetToolDspObj();
  motion.callback_enabled = 1;
  motion.display_flag = 1;
  int counter = GetMoveCounter();
  // The counter goes in with its last value and the updated one is stored afterwards, so it
  // carries on over successive moves until DoDisplay sets it back to 0.
  UI_CUTTER_entry<128>(head)(head, &motion, param, &counter);
  LogForUndo();
  SetInt(m_moveCounterAttId, counter);
}

void ToolDisplay::PrepareAnimation() const {
  if (UI_CSTD_s* head = head_of(GetUiTool())) UI_CUTTER_entry<126>(head)(head);
}

void ToolDisplay::CleanupAnimation() const {
  if (UI_CSTD_s* head = head_of(GetUiTool())) UI_CUTTER_entry<127>(head)(head);
}

// ---- the solid tool's entities -----------------------------------------------------

unsigned int ToolDisplay::GetToolOccurance() const {
  UI_CUTTER_s* tool = GetUiTool();
  // Gives 0 when there is no UI cutter or it has no solid; IsEntityOfTool relies on that to answer
  // false.
  return tool && tool->solid ? tool->solid->occurrence : 0;
}

// True for the occurrence itself or an entity in it. The walk starts from NULL_TAG and ends when
// the cycle call returns it, so a tag that does not belong costs a full pass.
bool ToolDisplay::IsEntityOfTool(unsigned int tag) const {
  const tag_t occurrence = GetToolOccurance();
  if (tag == 0 || occurrence == 0) return false;
  if (tag == occurrence) return true;
  for (tag_t entity = OCC_cycle_ents_in_part_occ(occurrence, NULL_TAG); entity != NULL_TAG;
       entity = OCC_cycle_ents_in_part_occ(occurrence, entity))
    if (entity == tag) return true;
  return false;
}

// ---- destruction -------------------------------------------------------------------

namespace {
// Whether the tool sits on a component of the set-up's initial machine model.
bool mounted_on_machine(const ZQS::PARAM* tool) {
  const tag_t instance = CUTTER_solid_ask_model_instance(tool);
  return instance != NULL_TAG && UI_CUTTER_is_machine_component(instance);
}
}  // namespace

// The order matters: the drawn objects and parked lists go first, while the cutter reference is
// still there to decide on detaching. Then the tool is deleted if the display was told to, and the
// pool goes after the objects made from it. The UI cutter and TLDSP pointers are nulled as their
// objects go.
void ToolDisplay::implement_destroy() {
  ZQS::PARAM* tool = GetCutter();
  if (UI_CUTTER_s* ui_tool = GetUiTool()) {
    destroy_ui_cutter(ui_tool, tool == nullptr);
    SetPointer(m_uiToolAttId, nullptr);
    // The tool's own display is left alone for probes and for tools mounted on a machine
    // component.
    if (tool && CUTTER_ask_type(tool) != kProbeType && !mounted_on_machine(tool)) CUTTER_cleanup_display(tool);
  }
  TLDSP_delete(GetToolDspObj());
  SetPointer(m_toolDspObjAttId, nullptr);
  CleanUpRegisteredObject();
  if (tool && GetDeleteCutter()) {
    // The tag is read before the deletion, since the tool cannot be asked for it afterwards.
    const tag_t tag = tool->GetTag();
    CUTTER_delete_tool(tool);
    UPDATE_log_object_to_delete(tag);
  }
  SetReferencedObject(m_cutterAttId, nullptr);
  if (CMEM_pool_s* pool = GetPool()) CMEM_private_delete_pool(pool);
  SetPointer(m_memoryPoolAttId, nullptr);
  // An update already running is not started again from inside itself.
  if (!UPDATE_is_update_in_progress()) UPDATE_do_update();
}

void ToolDisplay::destroy() { cascade_destroy(); }

void ToolDisplay::cascade_destroy() {
  // Our own clean-up reads attributes of this object, so it has to run before the base class takes
  // the object apart.
  implement_destroy();
  ZQS::OM::MethodicObject::cascade_destroy();
}

// ---- display objects made with new -------------------------------------------------

ZQS::OM::Object* AdoptDisplayObject(std::unique_ptr<ZQS::OM::Object> display) {
  ZQS::OM::Object* object = display.get();
  if (!object) return nullptr;
  OM_adopt_object(object, -1);
  display_objects().alive.emplace(object, std::move(display));
  return object;
}

// Objects in the table are forgotten by the object model and then freed. One that is not in the
// table is deleted through the object model, and only if it is a ToolDisplay; anything else is
// left alone.
void DeleteDisplayObject(ZQS::OM::Object* display) {
  if (!display) return;
  auto& alive = display_objects().alive;
  auto it = alive.find(display);
  if (it == alive.end()) {
    if (OM_is_object_of_class(display, ToolDisplay::ThisClassId)) OM_delete_object(display);
    return;
  }
  OM_forget_object(display);
  // Ownership moves out of the table before the entry is erased, so the object is destroyed at the
  // end of the function, when the table is already consistent again.
  std::unique_ptr<ZQS::OM::Object> owned = std::move(it->second);
  alive.erase(it);
}

int DisplayObjectCount() {
  int count = static_cast<int>(display_objects().alive.size());
  // Tag 0 both starts the walk and marks its end. The total is the adopted objects, of whatever
  // class, plus the tagged ones that are ToolDisplay objects.
  for (std::uint32_t tag = OM_ask_next_object_tag(0); tag != 0; tag = OM_ask_next_object_tag(tag))
    if (OM_is_object_of_class(OM_ask_object_of_tag(tag), ToolDisplay::ThisClassId)) ++count;
  return count;
}

}  // namespace ZQS::CamUI
