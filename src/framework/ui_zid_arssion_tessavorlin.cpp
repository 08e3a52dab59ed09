/*
 * Keeps the pointer to the installed session record, one per host session, and answers the wizard,
 * navigator and view queries from it. A process-wide table maps an object's class to a row, which
 * supplies both the creator of its dialog object and its default icon. Navigator work goes out
 * through a registered table of functions, so nothing here calls the navigator directly. The host
 * must install the session and fill the table first: until then the pointer queries answer null,
 * while the rebuild flag reports an internal error. A user's undo comes back through a registered
 * callback and ends in a refresh of the navigator trees or of a sibling library.
 */
#include "framework/ui_zid_arssion_tessavorlin.hpp"

#include <cctype>
#include <cstring>
#include <string>

#include "host/callback.hpp"
#include "host/cam/insp_operations.hpp"
#include "host/cam/wizard_app.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/loader.hpp"
#include "host/toolkit/bitmaps.hpp"
#include "platform/guards.hpp"

namespace {

constexpr const char* kCreatePoolName = "UI_SETUP_create_operation";
constexpr std::size_t kCreatePoolBlock = 1024;
constexpr const char* kSiblingLibrary = "libpellandrit";
constexpr const char* kSiblingInterface = "ZQS::System::ILibPellandrit";

// What the library keeps beside the host's records, per host session.
struct SessionState {
  UI_ZID_arssion_s* session = nullptr;
  // Non-null exactly while the undo callback is registered; UI_ZID_arssion_enable_file_cb relies
  // on this to ignore repeated calls.
  CALLBACK_handle_t undo_registration = nullptr;
};

SessionState& zid_arssion_tessavorlin_state() { return host::context().slot<SessionState>(); }

// Registered by the navigator area at load; the same for every session.
constinit const UI_CAM_navigator_services_s* navigator_services = nullptr;

// Filled by the host through UI_ZID_arssion_ask_index_att; zero at load.
UI_CAM_ui_objects_s creator_table[UI_CAM_kCreatorRows] = {};

// First row of the class; the scan stops after the end row, and at the end
// of the table when the host left the end row out.
const UI_CAM_ui_objects_s* find_row(const PARAM* object) {
  const int class_id = PARAM_ask_class_id(object);
  for (const auto& row : creator_table) {
    if (row.class_id == class_id) return &row;
    // Tested after the match, so rows behind the end row are never reached. A table still zeroed
    // has no end row, and the scan then runs through all its rows.
    if (row.class_id == UI_CAM_kEndRow) break;
  }
  return nullptr;
}

// Null both without a session and with a session that has no setup record, so callers need a
// single test.
UI_SETUP_s* ui_setup() {
  UI_ZID_arssion_s* s = zid_arssion_tessavorlin_state().session;
  return s ? s->ui_setup : nullptr;
}

// For callers that cannot go on without a session. They pass their own name because __FILE__ and
// __LINE__ here point at this helper.
UI_ZID_arssion_s& installed_session(const char* caller) {
  UI_ZID_arssion_s* s = zid_arssion_tessavorlin_state().session;
  if (!s) ERROR_internal(__FILE__, __LINE__, std::string(caller) + " called with no ui_session");
  return *s;
}

// Icon rules by the row's class.
struct IconByNumber {
  int number;
  const char* icon;
};

constexpr IconByNumber kToolIcons[] = {{1, "mill_tool"}, {7, "mill_tool"}, {8, "mill_tool"}, {15, "mill_tool"},
                                       {2, "drill"},     {3, "od_55_l"},   {4, "od_55_l"},   {5, "od_55_l"},
                                       {9, "od_55_l"},   {6, "cutter_wedm"}};
constexpr IconByNumber kClassicOperationIcons[] = {
    {220, "mill_sequential"}, {240, "mill_zig_zag"}, {310, "lathe_rough"},  {320, "lathe_finish"},
    {330, "lathe_groove"},    {340, "lathe_thread"}, {350, "lathe_drill"}, {450, "drill_point_to_point"},
    {461, "drive_curve_lathe"}};
constexpr IconByNumber kDriveMethodIcons[] = {
    {140, "hub_finish"}, {150, "blade_finish"}, {160, "blend_finish"}, {170, "edge_finish"}};
constexpr int kSolidToolType = 11;
// Compared with CUTTER_ask_subtype, whereas the two constants below are compared with
// RM_ask_entity_subtype.
constexpr int kProbeSubtype = 1;
constexpr int kFixedContourEntitySubtype = 211;
constexpr int kProbeEntitySubtype = 1000;

// Linear scan in table order, so entries may be grouped by icon instead of sorted by number. The
// first match wins, and the result is a literal that nobody frees.
template <std::size_t N>
const char* lookup(const IconByNumber (&table)[N], int number, const char* fallback) {
  for (const auto& e : table)
    if (e.number == number) return e.icon;
  return fallback;
}

const char* tool_icon(PARAM* tool) {
  const int type = CUTTER_ask_type(tool);
  // This type is absent from kToolIcons and is split by subtype instead. The others go through the
  // table: type 7 gives "mill_tool", type 12 is not listed and gives an empty name.
  if (type == kSolidToolType) return CUTTER_ask_subtype(tool) == kProbeSubtype ? "probe" : "solid_tool";
  return lookup(kToolIcons, type, "");
}

const char* surface_contour_icon(PARAM* object) {
  if (PARAM_ask_class_id(object) != CAM_CLASS_SCOPR) return "";
  if (RM_ask_entity_subtype(object) != kFixedContourEntitySubtype) return "mill_fixed_contour";
  bool qualifies = false;
  // The call has to succeed and also set the flag; either one failing gives the general icon.
  if (!SCOPR_ask_dpm(object, &qualifies) || !qualifies) return "mill_var_contour";
  // Type 150 gives "blade_finish"; a type outside the table, such as 145, falls back to
  // "multi_blade_rough".
  return lookup(kDriveMethodIcons, SCOPR_ask_dpm_type(object), "multi_blade_rough");
}

// An inspection class names its icon through its own operation; an object
// that is not of the row's class has none.
template <class Inspection>
const char* inspection_icon(PARAM* object, const char* (Inspection::*icon)() const) {
  const auto* inspection = dynamic_cast<const Inspection*>(object);
  // The operation's own pointer is handed on uncopied; a null name becomes an empty one, as for an
  // object of another class.
  const char* name = inspection ? (inspection->*icon)() : nullptr;
  return name ? name : "";
}

void undo_file_cb(int, const void*, void*) { UI_ZID_arssion_refresh_undo(); }

void UI_CAM_lib_refresh_undo(int value) {
  // The cast is not checked at run time, so kSiblingInterface must name the very type cast to. The
  // interface is asked for on each call, not kept.
  auto* sibling = static_cast<ZQS::System::ILibPellandrit*>(
      ZQS::System::LibraryCallbackRegistrant::GetInterfaceInternal(kSiblingLibrary, kSiblingInterface));
  HOST_ASSERT_TEXT(sibling != nullptr, "interf != NULL");
  if (sibling) sibling->RefreshAfterUndo(value);
}

}  // namespace

void UI_CAM_register_navigator_services(const UI_CAM_navigator_services_s* services) {
  navigator_services = services;
}
const UI_CAM_navigator_services_s* UI_CAM_ask_navigator_services() { return navigator_services; }

void UI_ZID_art_session(UI_ZID_arssion_s* session) { zid_arssion_tessavorlin_state().session = session; }
UI_ZID_arssion_s* UI_CAM_ask_session() { return zid_arssion_tessavorlin_state().session; }
UI_ONT_s* UI_CAM_ask_navigation() { return ui_setup() ? ui_setup()->ont : nullptr; }
ZQS::CamUI::MfNavApp* UI_CAM_ask_MFN() { return ui_setup() ? ui_setup()->mfn : nullptr; }

// Answers the wizard only while CP_ask_run_wizard reports a run; UI_CAM_ask_wizard_app has no such
// condition.
ZQS::UI_WIZD* UI_CAM_ask_wizard() {
  UI_ZID_arssion_s* s = zid_arssion_tessavorlin_state().session;
  return (s && CP_ask_run_wizard() != 0) ? s->wizard : nullptr;
}

ZQS::WIZCAM_app* UI_CAM_ask_wizard_app() {
  UI_ZID_arssion_s* s = zid_arssion_tessavorlin_state().session;
  return s ? s->wizard_app : nullptr;
}

// Without a session the application is dropped silently, so the session has to be installed first.
void UI_ZID_art_wizard_app(ZQS::WIZCAM_app* app) {
  if (UI_ZID_arssion_s* s = zid_arssion_tessavorlin_state().session) s->wizard_app = app;
}

PARAM* UI_CAM_ask_wizard_current_object() {
  ZQS::WIZCAM_app* app = UI_CAM_ask_wizard_app();
  return app ? app->ask_current_object() : nullptr;
}

// A null object is ignored, so this call cannot clear the current object.
void UI_ZID_art_wizard_current_object(PARAM* object) {
  ZQS::WIZCAM_app* app = UI_CAM_ask_wizard_app();
  if (app && object) app->set_current_object(object);
}

void UI_CAM_hide_navigation() {
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  if (ont && navigator_services) navigator_services->hide(ont);
}

void UI_CAM_show_navigation() {
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  if (ont && navigator_services) navigator_services->show(ont);
}

void UI_ZID_arssion_set_rebuild_dlg(bool on) {
  installed_session("UI_ZID_arssion_set_rebuild_dlg").rebuild_dlg = on ? 1 : 0;
}
bool UI_ZID_arssion_ask_rebuild_dlg() { return installed_session("UI_ZID_arssion_ask_rebuild_dlg").rebuild_dlg != 0; }

// Works on the record passed in, not on the installed one. The matching query answers 0 for a null
// session, which cannot be told from a stored 0.
void UI_ZID_arssion_set_current_view(UI_ZID_arssion_s* session, int view) {
  if (session) session->current_view = view;
}
int UI_ZID_arssion_ask_current_view(UI_ZID_arssion_s* session) { return session ? session->current_view : 0; }

int UI_ZID_arssion_set_mark(const char* name) { return ZID_arssion_set_mark(name); }
void UI_ZID_arssion_undo_mark(int mark) { ZID_arssion_undo_mark(mark); }

// Hands out the table itself for writing. It is shared by all host sessions of the process, and
// later lookups see each change at once.
UI_CAM_ui_objects_s* UI_ZID_arssion_ask_index_att() { return creator_table; }

// Answers null when the class has no row or its row has no creator. A pool passed in stays with
// the caller, whatever the creator answers.
UI_PARAM_s* UI_CAM_create_ui_obj(PARAM* object, CMEM_pool_s* pool) {
  const UI_CAM_ui_objects_s* row = find_row(object);
  if (!row || !row->creator) return nullptr;
  if (pool) return row->creator(pool, object);
  // Without a pool the dialog object gets its own, which it owns from then on.
  platform::PoolGuard own_pool(kCreatePoolName, kCreatePoolBlock);
  UI_PARAM_s* dialog = row->creator(own_pool.get(), object);
  // Released only once a dialog exists to own the pool; when the creator answers null, the pool
  // stays with the guard.
  if (dialog) own_pool.release();
  return dialog;
}

// Never answers null from a missing row: an unknown class gives an empty name. Classes without a
// rule of their own get the text inside their table row, so that pointer follows later changes to
// the table.
const char* UI_ZID_arssion_ask_default_icon(PARAM* object) {
  const UI_CAM_ui_objects_s* row = find_row(object);
  if (!row) return "";
  switch (row->class_id) {
    case CAM_CLASS_CUTTER: return tool_icon(object);
    case CAM_CLASS_OLDOPR: return lookup(kClassicOperationIcons, OPR_ask_subtype(object), "");
    case CAM_CLASS_SCOPR: return surface_contour_icon(object);
    case CAM_CLASS_GMCOP:
      return RM_ask_entity_subtype(object) == kProbeEntitySubtype ? "probe_surface_point" : "gmcOper";
    case ZQS::Cam::InspFeatOpClassId:
      return inspection_icon<ZQS::Cam::InspFeatOp>(object, &ZQS::Cam::InspFeatOp::GetFeatureIconName);
    case ZQS::Cam::InspTolOpClassId:
      return inspection_icon<ZQS::Cam::InspTolOp>(object, &ZQS::Cam::InspTolOp::AskToleranceIcon);
    case ZQS::Cam::InspAlignOpClassId:
      return inspection_icon<ZQS::Cam::InspAlignOp>(object, &ZQS::Cam::InspAlignOp::GetAlignmentBitmap);
    case ZQS::Cam::InspConstructOpClassId:
      return inspection_icon<ZQS::Cam::InspConstructOp>(object, &ZQS::Cam::InspConstructOp::ConstructIconName);
    case CAM_CLASS_NCMCT_HEAD: return "head";
    case CAM_CLASS_NCMCT_TURRET: return NCMCT_ask_turret_kind(object) == "HEAD" ? "tool_head" : "turret";
    default: return row->icon;
  }
}

// The buffer is written only on success, so a caller's earlier text survives a refusal. A name of
// 132 characters still fits with its terminator; one of 133 is refused.
bool UI_CAM_check_icon_name(PARAM* /*object*/, const char* name, char* icon) {
  if (!name || !icon || std::strlen(name) >= UI_CAM_kIconNameSize) return false;
  std::string lower = name;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which plain char can yield for non-ASCII characters.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!MT_ask_if_bitmap_exist(lower.c_str())) return false;
  std::memcpy(icon, lower.c_str(), lower.size() + 1);
  return true;
}

// Each missing link is noted with its own text, from the session down to the navigator;
// unregistered services end the call without a note.
void UI_ZID_arssion_refresh_crt_ont() {
  if (!zid_arssion_tessavorlin_state().session) return ERROR_note(__FILE__, __LINE__, "UI_ZID_arssion_refresh_crt_ont called with no ui_session");
  if (!ui_setup()) return ERROR_note(__FILE__, __LINE__, "UI_ZID_arssion_refresh_crt_ont called with no ui_setup");
  if (!ui_setup()->ont) return ERROR_note(__FILE__, __LINE__, "UI_ZID_arssion_refresh_crt_ont called with no ui_ont");
  if (navigator_services) navigator_services->refresh_tree(ui_setup()->ont, nullptr);
}

void UI_ZID_arssion_refresh_all_ont() {
  if (!zid_arssion_tessavorlin_state().session) return ERROR_note(__FILE__, __LINE__, "UI_ZID_arssion_refresh_all_ont called with no ui_session");
  if (!ui_setup()) return ERROR_note(__FILE__, __LINE__, "UI_ZID_arssion_refresh_all_ont called with no ui_setup");
  UI_ONT_s* ont = ui_setup()->ont;
  if (!ont) return ERROR_note(__FILE__, __LINE__, "UI_ZID_arssion_refresh_all_ont called with no current tree");
  if (!navigator_services) return;
  // The view is set from the setup before the refresh of all trees.
  navigator_services->enable_cut_menu(ont, true);
  navigator_services->set_correct_view(ont, ui_setup()->setup);
  navigator_services->refresh_all_trees(ont);
}

// With a current setup the navigator trees are refreshed here; without one the work is passed to
// the sibling library through zqUIbranchToGlobal.
void UI_ZID_arssion_refresh_undo() {
  if (SETUP_ask_current_setup()) return UI_ZID_arssion_refresh_all_ont();
  zqUIbranchToGlobal(0, UI_CAM_lib_refresh_undo, nullptr);
}

// Switches, and does not count: after two calls with false, a single true registers the callback
// again. Nested UI_ZID_arssion_FileCallbacksOff scopes therefore end at the innermost destructor.
void UI_ZID_arssion_enable_file_cb(bool on) {
  SessionState& s = zid_arssion_tessavorlin_state();
  if (on) {
    // A second registration would overwrite the handle, and the first could no longer be removed.
    if (s.undo_registration) return;
    s.undo_registration = CALLBACK_add_function(ZQUI_UNDO_ask_post_user_undo_reason(), undo_file_cb, nullptr);
    return;
  }
  if (!s.undo_registration) return;
  CALLBACK_remove_function(s.undo_registration);
  // Cleared so that the next call with true registers again instead of returning early.
  s.undo_registration = nullptr;
}
