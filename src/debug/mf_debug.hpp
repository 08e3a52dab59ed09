// The MF debugging tool: a machining filter (MF__debug_tool) a developer
// puts into an MF list at chosen positions. At its position it numbers the
// events that pass, checks every motion for consistency, draws motions in
// a chosen visual option, lists chosen events into the listing window and
// breaks into a dialog after chosen events; it passes every event on
// unchanged. The "MF Debugging Tool" menu edits the settings tools are made
// from, inserts and removes filters and lists the MF list; the "MF Options"
// dialog edits the CAM core's MF debug options.
#pragma once

struct CEVENT_s;
struct MOTION_s;
struct RING_header_s;
struct RING_node_s;
struct MT_item_s;
struct DLG_cb_data_s;
struct MT_call_data_s;
namespace host {
class DialogSession;
}

// The values debug tools are made from; the menu edits them.
struct MF_debug_settings_t {
  RING_header_s* mf_list;
  int debug_status;        // the core's MF debugging status
  int check_zero_feeds;    // 1 when the list has no drive-segment output filter (key 33)
  int nurbs_creation;
  int nurbs_deviation;
  int nurbs_debugging;     // 2 deviation check, 1 curve creation, 0 off
  int visual_option;       // 0 none, 1 to 10
  int view_index;          // 0 to 8: views 1 to 9
  int point_symbol;        // 0 "+", 1 "*", 2 "X"
  int point_colour;
  int colour1;
  int colour2;
  int colour3;
  int event_number_colour;
  int debug_display_only;
  int list_events;
  int listing_format;      // 0 minimal, 1 partial, 2 full
  int output_range;        // output specified range
  int first_event;
  int last_event;
  int output;              // 0 all, 1 motion, 2 contact motion, 3 non-motion, 4 with errors, 5 final
  int break_after;         // 0 off, 1 listed, 2 listed motion, 3 listed with errors, 4 final if listed
  int mf_position;         // 1-based
  int list_parameters;
};

// A debug tool's record, in the MF list's pool under key 48.
struct MF_debug_tool_t {
  MOTION_s* previous_motion;
  RING_header_s* mf_list;
  int event_number;
  int has_previous_motion;
  int check_consistency;
  int check_zero_feeds;
  int last_tool;
  int errors_found;
  double number_tolerance;
  double length_tolerance;
  int visual_option;
  int view;                // 1 to 9
  int point_symbol;        // display marker code 1, 3 or 6
  int point_colour;
  int colour1;
  int colour2;
  int colour3;
  int event_number_colour;
  int debug_display_only;
  int list_events;
  int listing_format;
  int output_range;
  int first_event;
  int last_event;
  int output;
  int break_after;
};
inline constexpr int MF_kDebugToolKey = 48;
// Key of the drive-segment output filter, whose lists keep zero feeds.
inline constexpr int MF_kDriveSegmentOutputKey = 33;
// Size of the buffers lines are formatted into.
inline constexpr int MF_kDebugLineSize = 256;

// Entry: below checking level 1 nothing; with the core's debug option 1
// ("Auto Check") a debug tool from the saved settings is appended; with
// option 0 ("Debug Dialog") the menu runs. A null list adds nothing.
void MF_debug(RING_header_s* list);
// load true: the saved settings (defaults on first use) with the fields
// loaded from the list and the core; false: saves the fields from visual
// option to list parameters.
void MF_debug_load_settings(RING_header_s* list, MF_debug_settings_t* settings, bool load);
RING_node_s* MF_debug_add_tool(RING_header_s* list, int on, MF_debug_settings_t* settings);
void MF_debug_insert_tool(MF_debug_settings_t* settings);
void MF_debug_remove_filter(MF_debug_settings_t* settings);
void MF_debug_finish_tools(RING_header_s* list);
void MF_debug_reserve_views(RING_header_s* list);
int MF_debug_tool_filter(CEVENT_s* event, RING_node_s* node);
bool MF_debug_event_is_listed(CEVENT_s* event, MF_debug_tool_t* tool);
int MF_debug_break_dialog(MF_debug_tool_t* tool);
int MF_debug_traceback_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
// The tool record of a node; null for other nodes.
MF_debug_tool_t* MF_debug_ask_tool(const RING_node_s* node);

// The listing window as the tool uses it: one flag for the library.
void MF_debug_open_listing(bool buffered);
void MF_debug_close_listing(bool flush);
bool MF_debug_listing_is_open();
void MF_debug_set_listing_open(bool open);
// Closes the window (with flush) when the flag says it is open; clears the flag.
void MF_debug_end_listing();

// Consistency checks of one motion: with a buffer every rule runs and each
// error is listed (answers the count); with a null buffer answers 1 at the
// first error, else 0, changing nothing.
int MF_debug_check_motion(MOTION_s* motion, MF_debug_tool_t* tool, char* buffer, int size);
int MF_debug_check_contact(MOTION_s* motion, MF_debug_tool_t* tool, char* buffer, int size, int* listing_opened,
                           int* count);
bool MF_debug_contact_data_is_zero(const MOTION_s* motion);
void MF_debug_mark_contact_point(const MOTION_s* motion, int marker, int colour);
// The name of a motion type ("cut", ...; "motion-type-error" outside 0 to 15).
const char* MF_debug_motion_type_name(int type);

// Draws one motion in the tool's visual option.
void MF_debug_display_motion(MOTION_s* motion, MF_debug_tool_t* tool);
// The texts of the visual options (0 to 10) and the labels of colours 1 to
// 3 of an option (null for none); a number outside the table gives "?".
const char* MF_debug_visual_option_text(int option);
const char* MF_debug_colour_label(int option, int colour);
// A colour index's name ("?" outside 0 to 15).
const char* MF_debug_colour_name(int colour);

// Listings.
void MF_debug_list_mf_list(MF_debug_settings_t* settings);
void MF_debug_list_tool_parameters(RING_node_s* node);
void MF_debug_list_type_sizes();
void MF_debug_list_help();

// The "MF Debugging Tool" menu.
int MF_debug_menu(RING_header_s* list);
int MF_debug_menu_dialog(MF_debug_settings_t* settings);
int MF_debug_menu_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
int MF_build_mf_debug_item(MT_item_s* items, int index, int option_count, int* value);

// The "MF Options" dialog.
int MF_debug_options_dialog();
int MF_debug_options_start_cb(DLG_cb_data_s* cb, void* last_page, MT_call_data_s* call);
int MF_debug_options_page_cb(DLG_cb_data_s* cb, void* last_page, MT_call_data_s* call);
