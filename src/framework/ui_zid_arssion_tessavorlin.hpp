// The CAM UI session: the record the host installs (the setup's interface
// record, the wizard, the rebuild flag, the current view), and the
// class-to-creator table through which the dialog object of any parameter
// object is created. The library never creates or frees the session.
#pragma once

#include <cstdint>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/session.hpp"
#include "host/pool.hpp"

struct UI_PARAM_s;
namespace ZQS { class UI_WIZD; class WIZCAM_app; }

struct UI_ZID_arssion_s {
  void* host_word0;
  UI_SETUP_s* ui_setup;
  void* host_word1;
  unsigned char rebuild_dlg;
  ZQS::UI_WIZD* wizard;
  std::int32_t current_view;
  ZQS::WIZCAM_app* wizard_app;
  void* host_word2;
  std::int32_t last_navigator_action;
};

constexpr int UI_CAM_kCreatorRows = 76;
constexpr int UI_CAM_kIconSize = 36;
constexpr int UI_CAM_kEndRow = -1;

using UI_CAM_creator_fn = UI_PARAM_s* (*)(CMEM_pool_s* pool, PARAM* object);

struct UI_CAM_ui_objects_s {
  std::int32_t class_id;
  char icon[UI_CAM_kIconSize];
  UI_CAM_creator_fn creator;
};

// What the framework and the areas below the navigator (the operation
// dialogs) ask of the operation navigator. The navigator area registers its
// functions when the library loads: they reach the navigator only through
// them (they never include the navigator).
struct UI_CAM_navigator_services_s {
  int (*show)(UI_ONT_s* ont);
  int (*hide)(UI_ONT_s* ont);
  int (*refresh_tree)(UI_ONT_s* ont, PARAM* object);      // null object: from the view's root
  void (*enable_cut_menu)(UI_ONT_s* ont, bool enable);
  void (*set_correct_view)(UI_ONT_s* ont, SETUP* setup);
  int (*refresh_all_trees)(UI_ONT_s* ont);
  std::vector<PARAM*> (*selected_objects)(UI_ONT_s* ont);  // the handle's view, in the list's order
  // The menubar's availability from the selection of the handle's view
  // (nothing for a navigator without application).
  void (*update_menu_availability)(UI_ONT_s* ont);
  // Ends the navigator's open create dialog (done: as its OK would; else
  // as Back); nothing when none is open.
  void (*terminate_creation_dialog)(UI_ONT_s* ont, bool done);
  // Refreshes the tree of one view (CAM_VIEW_*) from the object (null: from
  // the view's root); the handle keeps its own view.
  int (*refresh_specific_tree)(UI_ONT_s* ont, int view, PARAM* object);
  // Makes the view (CAM_VIEW_*) the handle's view, which refresh_tree and
  // selected_objects use.
  void (*set_view)(UI_ONT_s* ont, int view);
  // Lets the user choose the items of the dialog's object (the setup's
  // Customize command): -2 when a custom list was stored, else -3 or the
  // builder dialog's answer.
  int (*customize_dialog)(UI_PARAM_s* dialog);
  // Drops the handle's selection callback, so that selecting in the
  // navigator while another window creates objects runs nothing.
  void (*clear_selection_callback)(UI_ONT_s* ont);
  // The navigator's create-group dialog for a group of the class on the
  // object (null: the dialog's own choice); answers its answer.
  int (*create_group_dialog)(UI_ONT_s* ont, int class_id, PARAM* object);
  // Puts a function (with its client data) on the handle's callback for a
  // changed selection (null takes it off); answers the navigator's status.
  int (*register_selection_callback)(UI_ONT_s* ont, int (*function)(UI_ONT_s* ont), void* client_data);
  // The object selected last in the handle's view; null when none.
  PARAM* (*last_selected)(UI_ONT_s* ont);
  // The reason and the client data of the navigator callback running now.
  void (*running_callback)(UI_ONT_s* ont, int* reason, void** client_data);
  // Shows the tree of a view mode (UI_ONT_tree_mode_t) as the user's view
  // switch does (UI_ONT_switch_view).
  void (*switch_view)(UI_ONT_s* ont, int mode);
};
// Null unregisters. The services must outlive their registration.
void UI_CAM_register_navigator_services(const UI_CAM_navigator_services_s* services);
const UI_CAM_navigator_services_s* UI_CAM_ask_navigator_services();

extern "C" {
void UI_ZID_art_session(UI_ZID_arssion_s* session);
UI_ZID_arssion_s* UI_CAM_ask_session();
UI_ONT_s* UI_CAM_ask_navigation();
ZQS::CamUI::MfNavApp* UI_CAM_ask_MFN();
ZQS::UI_WIZD* UI_CAM_ask_wizard();
ZQS::WIZCAM_app* UI_CAM_ask_wizard_app();
void UI_ZID_art_wizard_app(ZQS::WIZCAM_app* app);
PARAM* UI_CAM_ask_wizard_current_object();
void UI_ZID_art_wizard_current_object(PARAM* object);
void UI_CAM_hide_navigation();
void UI_CAM_show_navigation();
void UI_ZID_arssion_refresh_crt_ont();
void UI_ZID_arssion_refresh_all_ont();
void UI_ZID_arssion_set_rebuild_dlg(bool on);
bool UI_ZID_arssion_ask_rebuild_dlg();
int UI_ZID_arssion_ask_current_view(UI_ZID_arssion_s* session);
int UI_ZID_arssion_set_mark(const char* name);
void UI_ZID_arssion_undo_mark(int mark);
UI_CAM_ui_objects_s* UI_ZID_arssion_ask_index_att();
UI_PARAM_s* UI_CAM_create_ui_obj(PARAM* object, CMEM_pool_s* pool);
const char* UI_ZID_arssion_ask_default_icon(PARAM* object);
void UI_ZID_arssion_refresh_undo();
void UI_ZID_arssion_enable_file_cb(bool on);
}

// The session's file callback (the navigators' refresh after the user's
// undo) off for a scope, while a dialog runs its own undo, and on again on
// every path out, an error passed on included.
class UI_ZID_arssion_FileCallbacksOff {
 public:
  UI_ZID_arssion_FileCallbacksOff() { UI_ZID_arssion_enable_file_cb(false); }
  ~UI_ZID_arssion_FileCallbacksOff() { UI_ZID_arssion_enable_file_cb(true); }
  UI_ZID_arssion_FileCallbacksOff(const UI_ZID_arssion_FileCallbacksOff&) = delete;
  UI_ZID_arssion_FileCallbacksOff& operator=(const UI_ZID_arssion_FileCallbacksOff&) = delete;
};

// Serves the navigator (not exported).
void UI_ZID_arssion_set_current_view(UI_ZID_arssion_s* session, int view);

constexpr std::size_t UI_CAM_kIconNameSize = 133;  // output buffer of UI_CAM_check_icon_name
// True, with the lower-cased name in `icon` (UI_CAM_kIconNameSize characters),
// when the toolkit has a bitmap of that name (not exported).
bool UI_CAM_check_icon_name(PARAM* object, const char* name, char* icon);
