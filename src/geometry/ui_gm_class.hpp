// The boundary-list dialog class UI_GM (class 147, over UI_CSTD): its
// context, its item kinds and their dispatch, the sensitivity rules, and
// what its runs and item kinds share.
#pragma once

#include "framework/ui_cstd.hpp"
#include "geometry/ui_gm.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/toolkit/selection_menus.hpp"
#include "host/toolkit/selection_record.hpp"

struct BND_boundary_s;
struct FBND_face_bnd_s;

constexpr int UI_GM_kClassNumber = 147;
constexpr int UI_GM_kItemKinds = 62;
constexpr int UI_GM_kNameSize = 136;  // the geometry name with its terminating NUL
constexpr int UI_GM_kVariableRows = 100;

// Item kinds: ids 0 to 61 of a boundary-list dialog's item list.
enum UI_GM_item_t : int {
  UI_GM_FILTER = 0,
  UI_GM_CURRENT_GEOMETRY = 1,
  UI_GM_EDIT_ACTION = 2,
  UI_GM_MATERIAL_SIDE = 3,
  UI_GM_PLANE = 4,
  UI_GM_CREATE_NEXT = 5,
  UI_GM_IGNORE_HOLES = 6,
  UI_GM_IGNORE_ISLANDS = 7,
  UI_GM_IGNORE_CHAMFERS = 8,
  UI_GM_INFORMATION = 9,
  UI_GM_REMOVE_LAST = 10,
  UI_GM_BOUNDARY_TYPE = 11,
  UI_GM_CUSTOM_BOUNDARY = 12,
  UI_GM_BOUNDARY_OFFSET = 13,
  UI_GM_MEMBER_OFFSET = 14,
  UI_GM_CURRENT_MEMBER = 15,
  UI_GM_EDIT_INFO = 16,
  UI_GM_BOUNDARY_FEED = 17,
  UI_GM_MEMBER_FEED = 18,
  UI_GM_BOUNDARY_STOCK = 19,
  UI_GM_MEMBER_STOCK = 20,
  UI_GM_TOOL_POSITION = 21,
  UI_GM_START_COMMANDS = 22,
  UI_GM_END_COMMANDS = 23,
  UI_GM_BOUNDARY_TOLERANCES = 24,
  UI_GM_MEMBER_TOLERANCES = 25,
  UI_GM_WIRE_POSITION = 26,
  UI_GM_WEDM_EDIT_INFO = 27,
  UI_GM_FOUR_AXIS_FILTER = 28,
  UI_GM_AXIS_TYPE = 29,
  UI_GM_TURN_MEMBER_OFFSET = 30,
  UI_GM_TURN_MEMBER_STOCK = 31,
  UI_GM_IGNORE_MEMBER_STOCK = 32,
  UI_GM_CORNER_1 = 33,
  UI_GM_CORNER_2 = 34,
  UI_GM_FINE_FINISH_OFFSET = 35,
  UI_GM_FINE_FINISH_STOCK = 36,
  UI_GM_FINE_FINISH_CORNER_1 = 37,
  UI_GM_FINE_FINISH_CORNER_2 = 38,
  UI_GM_RESET_MEMBER_OFFSET = 39,
  UI_GM_RESET_MEMBER_STOCK = 40,
  UI_GM_BOUNDARY_IGNORE_FINE_FINISH = 41,
  UI_GM_MEMBER_IGNORE_FINE_FINISH = 42,
  UI_GM_NO_ITEM_43 = 43,
  UI_GM_NO_ITEM_44 = 44,
  UI_GM_WEDM_FROM = 45,
  UI_GM_WEDM_THREAD_HOLE = 46,
  UI_GM_WEDM_LEAD_IN = 47,
  UI_GM_WEDM_LEAD_OUT = 48,
  UI_GM_WEDM_RETRACT = 49,
  UI_GM_WEDM_GO_HOME = 50,
  UI_GM_WEDM_TAB_POINTS = 51,
  UI_GM_OFFSET_CORNER_1 = 52,
  UI_GM_OFFSET_CORNER_2 = 53,
  UI_GM_OFFSET_FINE_FINISH_CORNER_1 = 54,
  UI_GM_OFFSET_FINE_FINISH_CORNER_2 = 55,
  UI_GM_IGNORE_MEMBER_OFFSET = 56,
  UI_GM_MEMBER_PREVIEW = 57,
  UI_GM_BOUNDARY_PREVIEW = 58,
  UI_GM_IGNORE_MEMBERS = 59,
  UI_GM_RESELECT_ALL = 60,
  UI_GM_WEDM_CONTROL_POINTS = 61,
};

// Filter modes.
enum UI_GM_mode_t : int {
  UI_GM_MODE_NONE = -1,
  UI_GM_MODE_BODY = 0,
  UI_GM_MODE_FACE = 1,
  UI_GM_MODE_CURVE = 2,
  UI_GM_MODE_POINT = 3,
  UI_GM_MODE_NOTE = 4,
  UI_GM_MODE_4AXIS_TOP = 5,
  UI_GM_MODE_4AXIS_SIDES = 6,
  UI_GM_MODE_4AXIS_WIRES = 7,
};

// What the member run hands its boundary: the stock/offset record, the
// ignore-fine-finish-offset byte and the preview node.
struct UI_GM_member_bnd_data_s {
  GM_APP_ofs_s* offset;
  unsigned char ignore_fine_finish;
  RING_node_s* preview;
};

// One row of the variable stock and offset table of the turning items.
struct UI_GM_variable_row_s {
  double position;  // as shown: a percentage in percentage mode, else the length from the previous row
  double sum_length;
  double sum_percentage;
  double distance;
  int feed_on;
  double feed_rate;
  int feed_unit;  // 0 none, 1 per minute, 2 per revolution
};

// Called when Remove or Reselect All empties the list; true ends the dialog with Back.
using UI_GM_list_emptied_fn = bool (*)(ZQS::PARAM* owner, int geometry_index);

struct UI_GM_s {
  UI_CSTD_s base;
  int filter_flags;
  RING_header_s* list;
  ZQUI_selection_s* selection;
  int list_colour;
  int filter_mode;
  RING_node_s* current;
  int ignore_holes;
  int ignore_islands;
  int ignore_chamfers;
  int refresh_registered;
  int material_side;
  int plane_automatic;
  int previous_plane_mode;
  double plane_orientation[9];
  double plane_origin[3];
  char name[UI_GM_kNameSize];
  CAM_item_id_s* member_items;
  int member_item_count;
  UI_GM_default_data_s* default_data;
  RING_node_s* first_new;
  int boundary_type;
  GM_APP_machine_data_s* working_data;
  GM_APP_prev_machine_corner_data_s* working_corner;
  RING_node_s* current_member;
  int custom_boundary_requested;
  BND_boundary_s* construction;
  UI_POINT_frame_s* point_frame;
  unsigned char edit_mode;
  GM_APP_machine_data_s* default_data_custom;
  GM_APP_prev_machine_corner_data_s* default_corner;
  UI_GM_member_bnd_data_s* member_bnd_data;
  UI_GM_turning_mode_t* turning;
  tag_t direction;
  int selected_row;
  int position_mode;
  int row_count;
  UI_GM_variable_row_s rows[UI_GM_kVariableRows];
  void* variable_list;
  int four_axis;
  ZQS::PARAM* owner;
  UI_GM_list_emptied_fn list_emptied;
  UI_SC_data_s sc_data;
  SC_section_s* section;
  // The current member's data as loaded: a member left unchanged is not written.
  GM_APP_machine_data_s* loaded_data;
  GM_APP_prev_machine_corner_data_s* loaded_corner;
  RING_node_s* loaded_member;
  // The face boundary under construction of the four-axis Top Face and Side Faces modes.
  FBND_face_bnd_s* face_construction;
};

// Whether the dialog holds a custom item of `kind` (entry 49 finds it).
inline bool UI_GM_holds(UI_GM_s* gm, int kind) {
  return gm && UI_CSTD_entry<49>(&gm->base)(&gm->base, kind) != nullptr;
}

inline UI_GM_s* UI_GM_of(UI_CSTD_s* dialog) { return reinterpret_cast<UI_GM_s*>(dialog); }

extern "C" void UI_GM_init_class();
extern "C" UI_CSTD_descriptor_s* UI_GM_ask_descriptor();

// ---- dispatch by item kind ----------------------------------------------------------------------

// How an entry of the class serves one kind: its own function, a fixed
// answer without action, or the base class.
enum class UI_GM_route_t { Own, Answer, Base };
struct UI_GM_route_s {
  UI_GM_route_t route;
  int answer;  // the answer of Answer routes
};
// The routing of a kind for entries 82 to 86 (entry 82: create ... 86: activate);
// ids outside 0 to 61 route to the base class.
UI_GM_route_s UI_GM_ask_route(int entry, int id);
// Whether the kind's own function of that entry is built (until it is the
// base class serves the kind).
bool UI_GM_kind_is_built(int entry, int id);

void* UI_GM__cre_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mto_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__mfr_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_item(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_GM__act_item(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);

// ---- sensitivity ---------------------------------------------------------------------------------

// What a kind's rule decides for its toolkit items, by position (first =
// 0); `known` false for a kind without a rule here.
inline constexpr int UI_GM_kMaxRuleItems = 8;
struct UI_GM_rule_s {
  bool known = false;
  bool sensitive[UI_GM_kMaxRuleItems] = {};
  int focus = -1;  // position of the item that takes the focus; -1 none
};
// What the rules read besides the context.
struct UI_GM_rule_input_s {
  const UI_GM_s* gm = nullptr;
  int item_count = 0;          // toolkit items of the kind
  bool value_on = false;       // the on/off choice the kind's toolkit item shows
  bool holds_filter = false;   // the dialog holds kind 0
  bool holds_member = false;   // the dialog holds kind 15
  bool holds_four_axis = false;  // the dialog holds kind 28
  int choice = 0;              // the kind's choice (kind 39)
};
UI_GM_rule_s UI_GM_sensitivity_rule(const UI_GM_rule_input_s& input, int kind);
// The kinds in the order UI_GM_update_all_sensitivities applies them.
extern const int UI_GM_kSensitivityOrder[55];

void UI_GM_update_item_sensitivity(MT_dialog_s* dialog, UI_GM_s* gm, int kind);
void UI_GM_update_all_sensitivities(MT_dialog_s* dialog, UI_GM_s* gm);
// As a reason-23 callback (client data: the context).
int UI_GM_sensitivity_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);

// ---- members, wire-EDM points, redisplay -------------------------------------------------------

RING_node_s* UI_GM_previous_member(const BND_boundary_s* boundary, RING_node_s* member);
RING_node_s* UI_GM_next_member(const BND_boundary_s* boundary, RING_node_s* member);
bool UI_GM_is_wire_edm(const UI_GM_s* gm);
void UI_GM_show_wedm_points(UI_GM_s* gm);
void UI_GM_delete_points_display();
// The points display's label now (0 when none is shown).
int UI_GM_points_display_label();
// Registering and unregistering the redisplay callbacks, through the context's flag.
void UI_GM_register_list_redisplay(UI_GM_s* gm);
void UI_GM_register_member_redisplay(UI_GM_s* gm);
void UI_GM_unregister_redisplay(UI_GM_s* gm);
// The list in its colour, then the current item in colour 0.
void UI_GM_redisplay_list(UI_GM_s* gm);

// ---- item lists, defaults and runs --------------------------------------------------------------

bool UI_GM_is_boundary_data_kind(int id);
bool UI_GM_is_member_data_kind(int id);
// The lists a run shows, in the dialog pool; each answers its count.
int UI_GM_build_select_items(CMEM_pool_s* pool, const CAM_item_id_s* items, int count, int flags,
                             CAM_item_id_s** result);
int UI_GM_build_edit_items(CMEM_pool_s* pool, const CAM_item_id_s* items, int count, CAM_item_id_s** result);
int UI_GM_build_member_items(CMEM_pool_s* pool, const CAM_item_id_s* items, int count, bool turning,
                             CAM_item_id_s** result);
int UI_GM_build_append_items(CMEM_pool_s* pool, const CAM_item_id_s* items, int count, CAM_item_id_s** result);
void UI_GM_apply_default_data(UI_GM_s* gm, const UI_GM_default_data_s* defaults);
// Copies the name into the context, cut at its field.
void UI_GM_set_name(UI_GM_s* gm, const char* name);
// The cue of an edit run: "Edit <name>" ("Edit Geometry" without a name),
// the format translated and filled with the name, bounded by `size`.
void UI_GM_edit_cue(const char* name, char* cue, int size);

void UI_GM_setup_select(UI_GM_s* gm, int colour, int flags, RING_header_s* list, ZQS::PARAM* owner, const char* name,
                        RING_node_s* insertion, const UI_GM_default_data_s* defaults,
                        const GM_APP_machine_data_s* machine, const GM_APP_prev_machine_corner_data_s* corner);
void UI_GM_setup_edit(UI_GM_s* gm, int flags, ZQS::PARAM* owner, RING_header_s* list, int colour, const char* name,
                      const UI_GM_default_data_s* defaults, const GM_APP_machine_data_s* machine,
                      const GM_APP_prev_machine_corner_data_s* corner);
void UI_GM_end_dialog(UI_GM_s* gm);
int UI_GM_add_select_trailer(UI_CSTD_s* dialog, MT_item_s* entries, int index);
int UI_GM_add_edit_trailer(UI_CSTD_s* dialog, MT_item_s* entries, int index);
// The select run with an insertion item (Append of the edit run).
int UI_GM_run_select(CAM_item_id_s* items, int count, int flags, RING_header_s* list, int colour,
                     GM_APP_machine_data_s* machine, GM_APP_prev_machine_corner_data_s* corner,
                     UI_GM_turning_mode_t* turning, const char* name, UI_GM_default_data_s* defaults,
                     ZQS::PARAM* owner, RING_node_s* insertion);
int UI_GM_run_member_dialog(UI_GM_s* edit);

// ---- selection (kind 0) --------------------------------------------------------------------------

struct UI_GM_filter_data_s {
  int first_index;
  int option;
  UI_GM_s* gm;
  MT_dialog_s* dialog;
  int point_menu_index;
  int chaining_index;
  int chaining_value;
  int class_index;
};
void* UI_GM__cre_filter(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_filter(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_GM__act_filter(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);
// Option of "Filter Type" and filter mode, both ways, for the flags.
int UI_GM_option_of_mode(int flags, int mode);
int UI_GM_mode_of_option(int flags, int option);
void UI_GM_set_selection_filter(ZQUI_selection_s* selection, int mode, UI_SC_data_s* sc_data);
void UI_GM_setup_selection(UI_GM_filter_data_s* data, int mode);
void UI_GM_reset_selection(MT_dialog_s* dialog, UI_CSTD_custom_item_s* item);
void UI_GM_select_list_entities(UI_GM_s* gm, int mode);
// Takes off the selected-object list (unhighlighting) every selected object the predicate holds for.
void UI_GM_unselect_matching(UI_GM_s* gm, bool (*predicate)(tag_t object));
bool UI_GM_list_has_entity(const RING_header_s* list, tag_t tag);
void UI_GM_set_member_display(BND_boundary_s* boundary, int list_type);
void UI_GM_finish_boundary(MT_dialog_s* dialog, UI_GM_s* gm);
// The selection callback of the record (client data: the filter's item data).
int UI_GM_selection_cb(ZQUI_selection_s* selection, void* client_data);
