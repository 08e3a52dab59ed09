// Tool Path Visualization: the descriptor class UI_VERIFY (class 213) and
// its record. Callers make the object in a pool (UI_VERIFY_create), give it
// the operations to show (set, add, or the navigator's selection), run it
// and destroy it; the run shows the Replay, 3D Dynamic, 2D Dynamic and
// (when offered) Static pages with the player below them, under the undo
// mark "Tool Path Visualization" (OK keeps what was done, Cancel undoes it).
#pragma once

#include "host/cam/param_fwd.hpp"
#include "host/object.hpp"
#include "host/pool.hpp"

struct RING_header_s;
struct RING_node_s;
struct UI_ONT_s;
class CAM_tool_path;
struct PATH_event_s;
struct PATH_text_arr_s;
struct MT_item_s;
namespace ZQS {
class PATH_entity;
class PTHDSP;
}  // namespace ZQS
namespace host {
class DialogSession;
}

constexpr int UI_VERIFY_kClassNumber = 213;
// The base object class's entries, then eleven of the class's own.
constexpr int UI_VERIFY_kOwnEntries = 11;
constexpr int UI_VERIFY_kEntries = 48 + UI_VERIFY_kOwnEntries;
enum UI_VERIFY_entry_e : int {
  UI_VERIFY_ENTRY_LIST = 1,
  UI_VERIFY_ENTRY_DESTROY = 2,
  UI_VERIFY_ENTRY_RUN = 48,
  UI_VERIFY_ENTRY_SET_NAVIGATOR = 49,
  UI_VERIFY_ENTRY_SET_OBJECT = 50,
  UI_VERIFY_ENTRY_ADD_OBJECT = 51,
  UI_VERIFY_ENTRY_ORDER_OBJECTS = 52,
  UI_VERIFY_ENTRY_EMPTY = 53,
  UI_VERIFY_ENTRY_LOAD_OPERATION = 54,
  UI_VERIFY_ENTRY_PREPARE_TOOL = 55,
  UI_VERIFY_ENTRY_UNLOAD_OPERATION = 56,
  UI_VERIFY_ENTRY_RELEASE_DISPLAYS = 57,
  UI_VERIFY_ENTRY_END = 58,
};

// Pages and the item ids of the dialog (ids from the Static page on move
// down by UI_VERIFY_kStaticItems when the Static page is not offered).
enum UI_VERIFY_page_e : int { UI_VERIFY_REPLAY = 0, UI_VERIFY_3D = 1, UI_VERIFY_2D = 2, UI_VERIFY_STATIC = 3 };
constexpr int UI_VERIFY_kItemsWithStatic = 77;
constexpr int UI_VERIFY_kItemsWithoutStatic = 68;
constexpr int UI_VERIFY_kStaticItems = 9;
constexpr int UI_VERIFY_kVcrBaseWithStatic = 65;
constexpr int UI_VERIFY_kVcrBaseWithoutStatic = 56;
// Listing lines are 132 characters and their end.
constexpr int UI_VERIFY_kLineSize = 133;

// Preferences of one run (read at its start).
struct UI_VERIFY_prefs_s {
  int anim_speed;
  int slice_list_size;
  int lines_above_current;
  int constant_4;
  int current_colour;
  int constant_1;
  double speed_min;
  double speed_max;
  int refresh_rate;
  int tool_display;
  int tool_colour;
  int ipw_res_fast, ipw_res_normal, ipw_res_fine;
  int ipw_type;
  int min_box_fast, min_box_normal, min_box_fine;
  int gouge_colour;
  double gouge_tol;
  int excess_colour;
  double excess_tol;
  int collision_colour;
  double collision_tol;
  int blank_colour, part_colour, rapid_colour;
  int tool_colours[5];
  int background_colour;
  unsigned char refresh;
  unsigned char triad_visible;
  unsigned char removal_2d_active;
  int static_resolution;
};

// State shared by the 2D and Static pages.
struct UI_VERIFY_static_s {
  UI_ONT_s* navigator;
  CMEM_pool_s* pool;
  void* spare;
  int facet_kind;
  unsigned char ipw_created, gouges_created, excess_created;
  unsigned int ipw_tag, gouge_tag, excess_tag;
  unsigned char new_blank_2d;
  unsigned char refresh_suppressed;
  int saved_refresh;
  int window_mode;
};

// One level of the path: its first and last event.
struct UI_VERIFY_level_s {
  PATH_event_s* first;
  PATH_event_s* last;
};

// What the tool display's move operation is handed.
struct UI_VERIFY_move_state_s {
  double position[3];
  double axis[3];
  int display_params[4];
  unsigned char use_holder;  // the operation's attribute 375 is 1
};

// The parametric blank.
struct UI_VERIFY_blank_def_s {
  double part_offset;
  double offsets[6];  // X+, X-, Y+, Y-, Z+, Z-
  double direction[3];
  double frame[12];   // origin, then the X, Y and Z axes
  unsigned char defined;
};

// Faceted bodies of one kind.
struct UI_VERIFY_facets_s {
  int count;
  unsigned int* tags;
};

struct UI_VERIFY_s {
  DescriptorWord* descriptor;
  host::DialogSession* dialog;
  CMEM_pool_s* pool;
  unsigned char from_navigator;
  UI_ONT_s* navigator;
  RING_header_s* objects;
  UI_VERIFY_prefs_s* prefs;
  RING_node_s* current_node;
  ZQS::PARAM* current_oper;
  CAM_tool_path* oper_path;
  ZQS::PATH_entity* path;
  ZQS::PATH_entity* previous_path;
  unsigned char oper_loaded;
  PATH_event_s* first_event;
  PATH_event_s* last_event;
  PATH_event_s* current_event;
  PATH_text_arr_s* listing;
  ZQS::PTHDSP* path_display;
  char* listing_lines;
  void* convert_data;
  void* tool_display;
  void* cutter_ui;
  UI_VERIFY_move_state_s move_state;
  void* ipw_overlay;
  void* selection;
  void* mf_2d;
  void* mf_static;
  int save_ipw_component;
  int suppress_2d;
  UI_VERIFY_static_s* static_state;
  void* picked_display;
  int step_count;
  int listing_dirty;
  int listing_pages;
  int page;
  int previous_page;
  int page_items[4];
  int tool_display_mode;
  int show_2d_ipw;
  int level_count;
  int current_level;
  int displayed_level;
  UI_VERIFY_level_s* levels;
  int motion_display;
  int motion_count;
  unsigned char display_follows;
  int pause_each_level;
  int speed;
  unsigned char removal_started;
  unsigned char window_2d_shown;
  int generate_ipw_2d;
  int facet_kind_2d;
  unsigned int facets_2d[3];
  double excess_tol, gouge_tol;
  unsigned char gouge_check, list_gouges, display_gouges, refresh_between_gouges, gouge_check_holder,
      gouge_displayed;
  void* gouge_mf;
  void* gouges;
  unsigned char gouges_found, gouge_report_pending;
  int gouge_colour, collision_colour;
  double collision_tol;
  int load_state;
  unsigned char removal_available;
  int listing_page;
  unsigned char tool_data_ready;
  unsigned char oper_opened;
  unsigned char restart_at_first;
  unsigned char restart_at_last;
  unsigned char feed_shown;
  unsigned char dialog_ready;
  int menubar_normal;
  void* wedm_saved[2];
  int blank_choice;
  UI_VERIFY_blank_def_s blank_def;
  void* saved_2d_ipws;
  RING_header_s* collisions;
  int check_collision;
  int check_holder;
  unsigned char pause_on_collision, check_between_opers, check_tool_change, check_axis_change, check_cut_depth;
  double max_cut_depth, cut_depth;
  unsigned char pause_on_cut_depth, collision_in_transition;
  int motion_display_3d;
  int ipw_resolution;
  int ipw_save;
  int facet_kind_3d;
  int suppress_3d;
  unsigned char last_step_backward;
  void* model_3d;
  int model_count;
  void* models;
  void* model_blanks;
  void* model_spindles;
  UI_VERIFY_facets_s ipw_facets, gouge_facets, excess_facets;
  unsigned char model_current;
  int motion_count_3d, pause_each_level_3d, animation_accuracy, ipw_colour, ipw_translucency, options_resolution;
  unsigned char collision_pause_2d;
  unsigned char off_path;
  double intol_min, outtol_min;
  int vcr_base;
  unsigned char has_special_oper;
  unsigned char mixed_turning;
  double tool_offset;
  double box_2d[6];
  unsigned char dynamic_2d_available;
  unsigned char navigator_changed;
  int static_resolution;
  void* blank_object;
  unsigned char refresh_registered;
  // What the replay of the 3D model keeps beside the fields above: the IPW
  // display's 4 x 4 transform (row-major) and the last tool position and
  // axis removed.
  double ipw_transform[16];
  double last_position[3];
  double last_axis[3];
  // The listing's current line (-1 none) and the lines of the page shown
  // (first and last, -1 before the first fill).
  int listing_line;
  int listing_begin;
  int listing_end;
  int listing_capacity;  // the lines listing_lines has room for
};

// The record under the names the IPW replay gives its parts, each the one
// field of the record that holds it.
inline void*& UI_VERIFY_ipw_display(UI_VERIFY_s* v) { return v->model_3d; }
inline double* UI_VERIFY_ipw_display_transform(UI_VERIFY_s* v) { return v->ipw_transform; }
inline int& UI_VERIFY_holder_setting(UI_VERIFY_s* v) { return v->check_holder; }
inline unsigned char& UI_VERIFY_blank_defined(UI_VERIFY_s* v) { return v->blank_def.defined; }
inline double* UI_VERIFY_blank_data(UI_VERIFY_s* v) { return v->blank_def.frame; }
inline double* UI_VERIFY_blank_axis(UI_VERIFY_s* v) { return v->blank_def.direction; }
inline double* UI_VERIFY_last_position(UI_VERIFY_s* v) { return v->last_position; }
inline double* UI_VERIFY_last_tool_axis(UI_VERIFY_s* v) { return v->last_axis; }
inline unsigned char& UI_VERIFY_first_move_done(UI_VERIFY_s* v) { return v->model_current; }
inline double& UI_VERIFY_largest_cut_depth(UI_VERIFY_s* v) { return v->cut_depth; }

using UI_VERIFY_descriptor_s = DescriptorTable<UI_VERIFY_kEntries>;

// The entries' signatures (each takes the object first).
using UI_VERIFY_destroy_fn = void (*)(UI_VERIFY_s*);                     // entry 2
using UI_VERIFY_run_fn = int (*)(UI_VERIFY_s*);                          // entry 48: 1
using UI_VERIFY_set_navigator_fn = void (*)(UI_VERIFY_s*, UI_ONT_s*);    // entry 49
using UI_VERIFY_set_object_fn = void (*)(UI_VERIFY_s*, ZQS::PARAM*);     // entry 50
using UI_VERIFY_add_object_fn = void (*)(UI_VERIFY_s*, ZQS::PARAM*);     // entry 51

extern "C" {
// The plunge-centre option of the in-process workpiece (off at start). The
// first ask reads ZQII_CAM_VERIFY_PLUNGE_CENTER_IPW once: a whole number
// other than 0 turns it on; any other value leaves it as it is.
int UI_VERIFY_ask_tool_center_ipw();
void UI_VERIFY_set_tool_center_ipw(int on);

UI_VERIFY_descriptor_s* UI_VERIFY_ask_descriptor();
// A new visualisation object in the pool; null without a pool or when the
// pool has no memory for it.
UI_VERIFY_s* UI_VERIFY_create(CMEM_pool_s* pool);

// The class's own operations (entries 48 to 58).
int UI_VERIFY__run(UI_VERIFY_s* v);
void UI_VERIFY__set_navigator(UI_VERIFY_s* v, UI_ONT_s* navigator);
void UI_VERIFY__set_object(UI_VERIFY_s* v, ZQS::PARAM* object);
void UI_VERIFY__add_object(UI_VERIFY_s* v, ZQS::PARAM* object);
void UI_VERIFY__order_objects(UI_VERIFY_s* v, ZQS::PARAM* group, RING_header_s* old_list, RING_header_s* new_list);
int UI_VERIFY__load_operation(UI_VERIFY_s* v);
void UI_VERIFY__unload_operation(UI_VERIFY_s* v);
void UI_VERIFY__release_displays(UI_VERIFY_s* v);
void UI_VERIFY__end(UI_VERIFY_s* v);
}

// Calls through the object's own table.
inline void UI_VERIFY_destroy(UI_VERIFY_s* v) {
  reinterpret_cast<UI_VERIFY_destroy_fn>(v->descriptor[UI_VERIFY_ENTRY_DESTROY].operation)(v);
}
inline int UI_VERIFY_run(UI_VERIFY_s* v) {
  return reinterpret_cast<UI_VERIFY_run_fn>(v->descriptor[UI_VERIFY_ENTRY_RUN].operation)(v);
}
inline void UI_VERIFY_set_navigator(UI_VERIFY_s* v, UI_ONT_s* navigator) {
  reinterpret_cast<UI_VERIFY_set_navigator_fn>(v->descriptor[UI_VERIFY_ENTRY_SET_NAVIGATOR].operation)(v, navigator);
}
inline void UI_VERIFY_set_object(UI_VERIFY_s* v, ZQS::PARAM* object) {
  reinterpret_cast<UI_VERIFY_set_object_fn>(v->descriptor[UI_VERIFY_ENTRY_SET_OBJECT].operation)(v, object);
}
inline void UI_VERIFY_add_object(UI_VERIFY_s* v, ZQS::PARAM* object) {
  reinterpret_cast<UI_VERIFY_add_object_fn>(v->descriptor[UI_VERIFY_ENTRY_ADD_OBJECT].operation)(v, object);
}

