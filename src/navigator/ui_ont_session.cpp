// The operation navigator offers the framework what the CAM UI session needs
// of it (showing and hiding the window, the refreshes after undo, the
// selection of dialogs and commands, ending its create dialog when the
// configuration changes). Registered when the library loads.
#include <vector>

#include "framework/ui_cam_load_registration.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/ring.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_create_group.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_setup_clipboard.hpp"
#include "navigator/ui_setup_objects.hpp"

namespace {

// Collects the objects in ring order and frees the ring before returning, so the caller owns only
// the vector and not the objects it points to. A null ring gives an empty vector. The cast of
// app_data is unchecked, so each node must carry a PARAM.
std::vector<PARAM*> selected_objects(UI_ONT_s* ont) {
  std::vector<PARAM*> objects;
  RING_header_s* ring = UI_ONT_ask_selected_nodes(ont);
  for (RING_node_s* node = ring ? ring->first : nullptr; node; node = node->next)
    objects.push_back(static_cast<PARAM*>(node->app_data));
  UI_ONT_free_selected_nodes_ring(ring);
  return objects;
}

void update_menu_availability(UI_ONT_s* ont) {
  if (ont && ont->app) UI_ONT__update_menubar(ont->app, ont->view);
}

// Writes the field alone; nothing is redrawn and no menu is updated here.
void set_view(UI_ONT_s* ont, int view) {
  if (ont) ont->view = view;
}

int refresh_specific_tree(UI_ONT_s* ont, int view, PARAM* object) {
  return UI_ONT_refresh_specific_tree(ont, static_cast<UI_ONT_tree_mode_t>(view), object);
}

// The registration call takes parallel arrays and their length, so each local stands for an array
// of one entry.
int register_selection_callback(UI_ONT_s* ont, int (*function)(UI_ONT_s*), void* client_data) {
  UI_ONT_callback_fn fn = function;
  UI_ONT_app_types_cb_t selection = UI_ONT_CB_SELECTION;
  void* data = client_data;
  return UI_ONT_register_callback(ont, &fn, &selection, &data, 1);
}

// Either output may be null when the caller does not want it. A null handle still gives defined
// results: reason 0 and null client data.
void running_callback(UI_ONT_s* ont, int* reason, void** client_data) {
  if (reason) *reason = ont ? ont->reason : 0;
  if (client_data) *client_data = ont ? ont->client_data : nullptr;
}

// Registers a null function and null data for the same selection kind that
// register_selection_callback fills.
void clear_selection_callback(UI_ONT_s* ont) {
  UI_ONT_callback_fn none = nullptr;
  UI_ONT_app_types_cb_t selection = UI_ONT_CB_SELECTION;
  void* no_data = nullptr;
  UI_ONT_register_callback(ont, &none, &selection, &no_data, 1);
}

void switch_view(UI_ONT_s* ont, int mode) { UI_ONT_switch_view(ont, static_cast<UI_ONT_tree_mode_t>(mode)); }

// The entries are matched to the struct's members by position, so their order must follow its
// declaration. The compiler rejects a misplaced entry only where the types differ.
constexpr UI_CAM_navigator_services_s kServices{
    UI_ONT_show,
    UI_ONT_hide,
    UI_ONT_refresh_tree,
    UI_SETUP__enable_cut_menu,
    UI_ONT_set_correct_view,
    UI_ONT_refresh_all_trees,
    selected_objects,
    update_menu_availability,
    UI_ONT_terminate_creation_dialog,
    refresh_specific_tree,
    set_view,
    UI_SETUP__customize,
    clear_selection_callback,
    UI_ONT__create_group_dialog,
    register_selection_callback,
    UI_ONT_ask_last_selected_node,
    running_callback,
    switch_view,
};

// The table is handed over by address, which works because it has static storage. The second
// function withdraws it by registering null.
const UI_CAM_load_registration ont_session_registration{
    [] { UI_CAM_register_navigator_services(&kServices); },
    [] { UI_CAM_register_navigator_services(nullptr); }};

}  // namespace
