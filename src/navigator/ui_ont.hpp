// The operation navigator as other areas, the host and the demo reach it: the
// navigator handle, its views, the callback table's indices and records, and
// the exported functions that take the handle. The handle is made by the
// navigator's application (ui_ont_app.hpp) and found through the CAM UI
// session (UI_CAM_ask_navigation).
#pragma once

#include <cstdint>
#include <vector>

#include "host/cam/param_fwd.hpp"

struct SETUP;
struct RING_header_s;
struct CMEM_pool_s;
struct TL_menu_entry_s;
struct TL_tree_list;
struct UI_ONT_callback_struct_s;
namespace ZQS {
class UI_ONT_app;
class UI_ONT_item;
namespace CamUI {
class ToolDisplay;
}
}  // namespace ZQS
using PARAM = ZQS::PARAM;

// The views; each has its own tree list, root, selection and columns.
enum UI_ONT_tree_mode_t : int {
  UI_ONT_PROGRAM_ORDER_VIEW = 0,
  UI_ONT_MACHINING_METHOD_VIEW = 1,
  UI_ONT_GEOMETRY_VIEW = 2,
  UI_ONT_MACHINE_TOOL_VIEW = 3,
  UI_ONT_CLIPBOARD_VIEW = 4,
};
constexpr int UI_ONT_kViews = 5;

// Answers of the handle functions (0: done).
constexpr int UI_ONT_ERR_NO_ITEM = 1986001;        // no application, or the object has no item in the view
constexpr int UI_ONT_ERR_NO_CALLBACK = 1986005;    // callback index outside 0-74, or nothing registered there
constexpr int UI_ONT_ERR_NO_OBJECT = 1986007;      // no object given where one is required
constexpr int UI_ONT_ERR_INVALID_SETUP = 1986009;  // raised: no setup to refresh from

// The navigator handle.
struct UI_ONT_s {
  std::int32_t view;                          // the view the next handle operation works on
  std::int16_t reason;                        // reason of the running navigator callback
  void* client_data;                          // the running callback's client data, else the setup record or null
  UI_ONT_callback_struct_s* callback_struct;  // record of the running callback
  ZQS::UI_ONT_app* app;                       // the owning application
};

// Indices of the callback table (75 entries, 0 to 74).
enum UI_ONT_app_types_cb_t : int {
  UI_ONT_CB_EDIT = 2,
  UI_ONT_CB_UPDATE_LIST = 4,
  UI_ONT_CB_CUSTOMIZE = 5,
  UI_ONT_CB_DISPLAY = 6,
  UI_ONT_CB_INFORMATION = 7,
  UI_ONT_CB_TRANSFORM = 8,
  UI_ONT_CB_OPTIMIZE = 9,
  UI_ONT_CB_SWITCH_LAYER = 10,
  UI_ONT_CB_TEMPLATE_SETTINGS = 11,
  UI_ONT_CB_APPROVE = 13,
  UI_ONT_CB_UNAPPROVE = 14,
  UI_ONT_CB_CUT = 15,
  UI_ONT_CB_PASTE = 16,
  UI_ONT_CB_COPY = 17,
  UI_ONT_CB_PASTE_INSIDE = 18,
  UI_ONT_CB_DELETE = 19,
  UI_ONT_CB_ADOPT = 20,
  UI_ONT_CB_ALTERNATE_GROUPS = 21,
  UI_ONT_CB_GENERATE = 23,
  UI_ONT_CB_STOP_PARALLEL_GENERATE = 26,
  UI_ONT_CB_LOCK = 32,
  UI_ONT_CB_SWITCH_TO_PROGRAM_ORDER = 36,  // 36 + view switches to that view (36 to 39)
  UI_ONT_CB_SWITCH_TO_MACHINING_METHOD = 37,
  UI_ONT_CB_SWITCH_TO_GEOMETRY = 38,
  UI_ONT_CB_SWITCH_TO_MACHINE_TOOL = 39,
  UI_ONT_CB_SELECTION = 49,
  UI_ONT_CB_PROPERTIES = 50,
  UI_ONT_CB_FIND_RELATED_FEATURES = 51,
  UI_ONT_CB_TEACH_OPERATIONS = 52,
  UI_ONT_CB_FEATURE_STATUS = 53,
  UI_ONT_CB_SWEPT_VOLUME = 73,
};
constexpr int UI_ONT_kCallbacks = 75;

// Reasons and values of navigator callbacks.
constexpr int UI_ONT_REASON_SELECT = 83;
constexpr int UI_ONT_REASON_DESELECT = 84;
constexpr int UI_ONT_REASON_PASTE = 76;
constexpr int UI_ONT_VALUE_COMMAND = 22;    // context-menu command, double click, display
constexpr int UI_ONT_VALUE_SELECTION = 23;  // selection change

// Handed to a running callback through the handle.
struct UI_ONT_callback_struct_s {
  std::int16_t reason;
  std::int16_t value;
  UI_ONT_s* ont;
};

// What the "ONT item selection" and "ONT item deselection" lists receive.
struct UI_ONT_selection_event_s {
  UI_ONT_callback_struct_s callback;  // reason 83, value 23 in both lists
  ZQS::PARAM* object;
  bool more_than_one;  // more than one row selected after the change
};

using UI_ONT_callback_fn = int (*)(UI_ONT_s*);

// Initial page of the properties dialog.
enum UI_ONT__property_page_e : int { UI_ONT_PROPERTY_PAGE_GENERAL = 0, UI_ONT_PROPERTY_PAGE_COLUMNS = 1 };

extern "C" {

// Classes of objects.
bool UI_ONT_is_cutter(PARAM* object);
bool UI_ONT_is_cutter_assm(PARAM* object);

// The window.
int UI_ONT_show(UI_ONT_s* ont);
int UI_ONT_hide(UI_ONT_s* ont);
void UI_ONT_toggle_visibility(UI_ONT_s* ont);

// Callback table.
int UI_ONT_register_callback(UI_ONT_s* ont, UI_ONT_callback_fn* functions, UI_ONT_app_types_cb_t* indices,
                             void** client_data, int count);
void UI_ONT_enable_menu_entry(UI_ONT_s* ont, UI_ONT_app_types_cb_t* indices, int count, bool sensitive);
void UI_ONT_exec_cb_statements(ZQS::UI_ONT_app* app, int index, int reason, int value, bool modal);

// Selection of the handle's view. Rings hold the objects (not copies) in the
// tree list's order; the caller frees them with UI_ONT_free_selected_nodes_ring.
RING_header_s* UI_ONT_ask_selected_nodes(UI_ONT_s* ont);
RING_header_s* UI_ONT_ask_selected_operations(UI_ONT_s* ont);
void UI_ONT_free_selected_nodes_ring(RING_header_s* ring);
PARAM* UI_ONT_ask_last_selected_node(UI_ONT_s* ont);
int UI_ONT_select_single_node(UI_ONT_s* ont, PARAM* object);
int UI_ONT_select_nodes(UI_ONT_s* ont, RING_header_s* objects, bool make_visible);
int UI_ONT_make_node_visible(UI_ONT_s* ont, PARAM* object);
void UI_ONT_highlight_node(UI_ONT_s* ont, PARAM* object);
void UI_ONT_dehighlight_node(UI_ONT_s* ont, PARAM* object);

// Views.
void UI_ONT_switch_view(UI_ONT_s* ont, UI_ONT_tree_mode_t view);
void UI_ONT_set_correct_view(UI_ONT_s* ont, SETUP* setup);

// Refresh.
int UI_ONT_refresh_node(UI_ONT_s* ont, PARAM* object);
int UI_ONT_refresh_tree(UI_ONT_s* ont, PARAM* object);
int UI_ONT_refresh_specific_tree(UI_ONT_s* ont, UI_ONT_tree_mode_t view, PARAM* object);
int UI_ONT_force_refresh_specific_tree(UI_ONT_s* ont, UI_ONT_tree_mode_t view, PARAM* object);
int UI_ONT_refresh_all_trees(UI_ONT_s* ont);
int UI_ONT_refresh_setup(UI_ONT_s* ont, SETUP* setup);
int UI_ONT_reset_setup(UI_ONT_s* ont, SETUP* setup);

// Expanded groups of the handle's view.
RING_header_s* UI_ONT_collect_expanded_state(UI_ONT_s* ont, CMEM_pool_s* pool);
void UI_ONT_restore_expanded_state(UI_ONT_s* ont, RING_header_s* expanded);
void UI_ONT_do_expand_all_nodes(UI_ONT_s* ont, bool expand);

// Dialog state.
bool UI_ONT_is_da2_open(UI_ONT_s* ont);
bool UI_ONT_is_cam_da2_open(UI_ONT_s* ont);
void UI_ONT_set_cam_da2_open(UI_ONT_s* ont, bool open);
void UI_ONT_terminate_creation_dialog(UI_ONT_s* ont, bool done);

// Panels, display, export, synchronized programs.
void UI_ONT_populate_secondary_windows(ZQS::UI_ONT_app* app, PARAM* object);
void UI_ONT_display_selected_item(UI_ONT_s* ont, PARAM* object);
void UI_ONT_export_to_browser(UI_ONT_s* ont);
bool UI_ONT_is_synchronized_object_selected(UI_ONT_s* ont, int kind);

// Tool displays destroyed with the navigator.
void UI_ONT_register_tool_display_object(ZQS::CamUI::ToolDisplay* display);
void UI_ONT_cleanup_registered_tool_display_object(void);

// Column layouts in the registry, and the properties dialog.
void UI_ONT_store_status(void);
int UI_ONT_properties(UI_ONT__property_page_e page);

// Menubar availability by the selection (item menu may be null).
void UI_ONT_hide_by_type(TL_menu_entry_s* menu, RING_header_s* selected, ZQS::UI_ONT_item* item);

// The operation filter and the find. The dialogs refuse to open while
// another dialog holds the menubar (a message in the status area says so).
void UI_ONT__filter_dialog(UI_ONT_s* ont);
// Rebuilds views 0, 1, 2, 3 with the filter as it stands.
void UI_ONT__apply_filter_to_tree(UI_ONT_s* ont);
// Rebuilds views 1, 2, 3, 0.
void UI_ONT__show_all_nodes(UI_ONT_s* ont);
// Runs "Find Object" on the visible view; answers 0.
int UI_ONT__process_find(UI_ONT_s* ont);

}  // extern "C"

// Every operation below a program group, depth first in child order (members
// of nested program groups and of the unused-items group included), appended.
void UI_ONT_build_operation_array(PARAM* program, std::vector<PARAM*>* operations);
