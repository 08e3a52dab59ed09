/*
 * Writes reports to the listing window: the filters of a motion filter list with their parameters,
 * the sizes of data types, and the help text. Each report is enclosed by list_begin and list_end,
 * and its lines pass through list_line. MF_debug_list_mf_list recognises a node by the application
 * data it carries, looked up in a table that gives a name and perhaps a function to list the
 * parameters. MF_debug_list_tool_parameters is such a function for the debug tool itself; it
 * writes into the listing already opened for the list.
 */
#include <cstdarg>
#include <cstdio>
#include <typeinfo>

#include "debug/mf_debug.hpp"
#include "host/cam/mf_debug_core.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/mf_records.hpp"
#include "host/toolkit/listing.hpp"

namespace {

// Twelve blanks before each parameter line.
constexpr const char* kParamPrefix = "            ";

// The attribute on this declaration lets the compiler compare the arguments with the format string
// at each call.
void list_line(const char* format, ...) __attribute__((format(printf, 1, 2)));
void list_line(const char* format, ...) {
  // Text beyond MF_kDebugLineSize - 1 characters is cut off without notice, so longer texts have
  // to be split over several calls.
  char line[MF_kDebugLineSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  base_ListWin_OutputLine(line);
}

// A listing of its own: an open buffered listing is shown first, then the
// window is opened unbuffered; the end closes it without flush.
void list_begin() {
  // Must come before the opening: lines still held by an earlier buffered listing would otherwise
  // be mixed up with the new report.
  MF_debug_end_listing();
  MF_debug_open_listing(false);
  MF_debug_set_listing_open(true);
}

// Closes with the same false that list_begin opened with, and clears the open flag. A report must
// reach this call once it has begun, so returns for bad input belong before list_begin.
void list_end() {
  MF_debug_close_listing(false);
  MF_debug_set_listing_open(false);
}

using ListFilterLister = void (*)(RING_node_s* node);

// Ties the key of a node's application data to a filter. A null lister means that the table offers
// only the name.
struct ListKnownFilter {
  int key;
  const char* name;  // written as "   %s%d  <name>\n"
  ListFilterLister lister;
};

// The first key found on a node decides, so the order counts: a node with data under both 102 and
// 29 is listed as MF__mill_feedrates. A new filter needs a row here to have its parameters listed.
const ListKnownFilter kListKnownFilters[] = {
    {102, "MF__mill_feedrates", nullptr},
    {29, "MF__fillet", MF__debug_mf_fillet_data},
    {44, "MF__combine_arcs or PATH__combine_arcs", nullptr},
    {35, "MF__fit_motions_to_arc", MF__debug_mf_arc_fit_data},
    {34, "MF__fit_motions_to_line", MF__debug_mf_line_fit_data},
    {111, "MF__fit_motions_to_nurbs", MF__debug_mf_nurbs_fit_data},
    {30, "MF__slowdown", MF__debug_mf_slowdown_data},
    {28, "MF__circle_feedrate_compensation", MF__debug_mf_cfc_data},
    {32, "MF__convert_arc_to_lines", MF__debug_mf_convert_arc_data},
    {31, "MF__lower_limit_plane", MF__debug_mf_llp_data},
    {49, "MF__wall_cutcom", MF__debug_mf_wall_cutcom_data},
    {46, "MF__transform_path or MF__transform_nurbs_segment", nullptr},
    {48, "MF__debug_tool", MF_debug_list_tool_parameters},
    {47, "MF__display or MF_DISP_mill (turn, lathe, ptp)", nullptr},
    {63, "MF__buffer_events", MF__debug_mf_buffer_events_data},
    {55, "MF__write_to_ld_or_clsf or MF__write_to_clsf", nullptr},
    {64, "MF__pre_and_post_path", MF__debug_mf_pre_post_data},
    {36, "MF__output_wedm_font_change", nullptr},
    {94, "MF__write_event_to_path", MF__debug_mf_path_events_data},
    {33, "DPBD__output_to_drseg_list", nullptr},
    {101, "MF__convert_mce_gotos", nullptr},
    {56, "MF__filter_pts_by_cut_level", nullptr},
    {72, "MF__mce_cutcom", nullptr},
    {22, "MF__pause", nullptr},
    {43, "MF__change_motion_type", nullptr},
    {113, "MF__map_to_mcs", nullptr},
    {129, "MF__turn_map_tracking_point", nullptr},
    {128, "MF__turn_update_workpiece", nullptr},
    {127, "MF__gouge_check", nullptr},
    {123, "MF__map_to_acs", nullptr},
    {124, "MF__path_tag", nullptr},
    {142, "WEDM: replaceFirstCutWithCut", nullptr},
    {139, "MF__buffer_motions", nullptr},
    {168, "MF__ipw_test - output to 3D IPW", nullptr},
    {224, "MF__auto_cutom", nullptr},
    {134, "PATH__start_path", nullptr},
    {135, "PATH__end_path", nullptr},
    {121, "PATH__spindle", nullptr},
    {122, "PATH__rdahed_nxt_mot", nullptr},
    {112, "PATH__trigger_events_for_clsf", nullptr},
    {233, "MF__calculate_toolpath_time", nullptr},
    {253, "MF__g1_smoother", nullptr},
    {254, "MF__feature_corner", nullptr},
    {MF_kMotionOffsetKey, "MF__motion_offset", nullptr},
};

// Knows the three markers offered as point symbols; another number is shown as "?" while the
// drawing still uses it unchanged.
const char* list_symbol_text(int marker) {
  switch (marker) {
    case 1: return "+";
    case 3: return "*";
    case 6: return "X";
    default: return "?";
  }
}

void list_view_and_symbol(const MF_debug_tool_t* t) {
  list_line("%s    View: %d", kParamPrefix, t->view);
  list_line("%s    Point Symbol: %s", kParamPrefix, list_symbol_text(t->point_symbol));
}

// The labels depend on the visual option, so the caller supplies them, while the colours come from
// the tool. They must go in the order colour1, colour2, colour3.
void list_three_colours(const MF_debug_tool_t* t, const char* first, const char* second, const char* third) {
  list_line("%s    %s: %s", kParamPrefix, first, MF_debug_colour_name(t->colour1));
  list_line("%s    %s: %s", kParamPrefix, second, MF_debug_colour_name(t->colour2));
  // Null for the true-or-false options, which use two colours only.
  if (third) list_line("%s    %s: %s", kParamPrefix, third, MF_debug_colour_name(t->colour3));
}

void list_point_colour(const MF_debug_tool_t* t) {
  list_line("%s    Point Color : %s", kParamPrefix, MF_debug_colour_name(t->point_colour));
}

}  // namespace

// Lists the nodes in the order of the ring, numbered from 1. Names are written for all of them;
// parameters follow only if the settings ask for them.
void MF_debug_list_mf_list(MF_debug_settings_t* settings) {
  // Without a list nothing is opened, so no empty window appears.
  if (!settings || !settings->mf_list) return;
  RING_header_s* list = settings->mf_list;
  list_begin();
  list_line("MF list: %p", static_cast<void*>(list));
  list_line("MF memory pool: %p\n", static_cast<void*>(list->pool));
  list_line("   MF#  MF\n");
  int i = 1;
  for (RING_node_s* node = list->first; node; node = node->next, ++i) {
    // Keeps the names in one column for up to 99 filters: two blanks and "9" take as much room as
    // one blank and "10".
    const char* pad = i < 10 ? "  " : " ";
    // Searched afresh for each node. It stays null if none of the keys is present, and the name
    // must then come from the filter object.
    const ListKnownFilter* known = nullptr;
    for (const ListKnownFilter& k : kListKnownFilters)
      if (APP_DATA__ask_app_data(&node->app_list, k.key)) {
        known = &k;
        break;
      }
    if (!known) {
      // A filter outside the table can still name itself through its object. Both the object and
      // its name may be null, which leaves "Unknown Filter". No parameters are listed for such a
      // node.
      ZQS::Cam::IMachFilterFtor* object = MF_ask_filter_object(node);
      const char* name = object ? object->name() : nullptr;
      list_line("   %s%d  %s\n", pad, i, name ? name : "Unknown Filter");
      continue;
    }
    list_line("   %s%d  %s\n", pad, i, known->name);
    if (!settings->list_parameters) continue;
    if (known->lister) {
      // The lister writes into the listing that is open now. It must not begin or end one of its
      // own, or the rest of the list would be lost from this report.
      known->lister(node);
    } else if (known->key == MF_kMotionOffsetKey) {
      // The motion offset filter keeps its parameters in its object and writes them itself. If the
      // object is missing or of another class the cast gives null and only the name is listed.
      if (auto* offset = dynamic_cast<ZQS::Cam::MFMotionOffsetFtor*>(MF_ask_filter_object(node)))
        offset->dump(kParamPrefix);
    }
  }
  list_end();
}

// Called through the table for key 48. It opens no listing, so a direct caller has to have one
// open.
void MF_debug_list_tool_parameters(RING_node_s* node) {
  // A node without debug tool data adds no lines at all.
  const MF_debug_tool_t* t = MF_debug_ask_tool(node);
  if (!t) return;
  const char* p = kParamPrefix;
  // The labels in the cases are the same words that MF_debug_colour_label gives for the same
  // option. The two sets are separate texts, so a change has to be made in both.
  switch (t->visual_option) {
    case 1:
      list_line("%sVisual Option: Endpoint, Midpoint, Center\n", p);
      list_view_and_symbol(t);
      // No point colour is listed for this option, because MF_debug_display_motion draws the end
      // point in colour 1.
      list_three_colours(t, "End Point", "Midpoint", "Center");
      break;
    case 2:
    case 10:
      // Both formats take the prefix as their one argument; a changed text must keep exactly one
      // %s.
      list_line(t->visual_option == 2 ? "%sVisual Option: Shape\n" : "%sVisual Option: Inconsistent Motions\n", p);
      list_view_and_symbol(t);
      list_point_colour(t);
      list_three_colours(t, "Line Segment", "CCW Arc", "CW Arc");
      // Only options 2 and 10 draw event numbers, so the colour is mentioned here alone, and left
      // out when it is 0 and no number is drawn.
      if (t->event_number_colour != 0) list_line("%s    Event Number: %s", p, MF_debug_colour_name(t->event_number_colour));
      break;
    case 3:
      list_line("%sVisual Option: Material Side\n", p);
      list_view_and_symbol(t);
      list_point_colour(t);
      list_three_colours(t, "Undefined", "Right", "Left");
      break;
    case 4:
      list_line("%sVisual Option: Motion Type\n", p);
      list_view_and_symbol(t);
      list_point_colour(t);
      list_three_colours(t, "Non-cut, non-engage", "Engage", "Cut motion");
      break;
    case 5:
    case 6:
      list_line(t->visual_option == 5 ? "%sVisual Option: Feed Rate change\n" : "%sVisual Option: Tolerance Change\n", p);
      list_view_and_symbol(t);
      list_point_colour(t);
      // Options 5 and 6 share these labels because both colour a change against the previous
      // motion.
      list_three_colours(t, "Initial or unchanged", "Increasing", "Decreasing");
      break;
    case 7:
    case 8:
    case 9:
      list_line(t->visual_option == 7   ? "%sVisual Option: Message\n"
          : t->visual_option == 8 ? "%sVisual Option: On-wall Flag\n"
                                  : "%sVisual Option: Custom Feed Rate\n",
          p);
      list_view_and_symbol(t);
      list_point_colour(t);
      // The null third label drops the colour 3 line, as a flag has just two states.
      list_three_colours(t, "False", "True", nullptr);
      break;
    default: break;
  }
  // With option 0 there is no visual debugging, so how the display is shared with the processor
  // has no meaning.
  if (t->visual_option != 0)
    list_line(t->debug_display_only ? "%s    Debug display only\n" : "%s    Both processor and debug display\n", p);
  // The settings in this block apply to the listing of events and are left out when events are not
  // listed.
  if (t->list_events) {
    // Formats 2 and 1 are named; any other number is shown as minimal.
    list_line(t->listing_format == 2   ? "%sListing format: full"
        : t->listing_format == 1 ? "%sListing format: partial"
                                 : "%sListing format: minimal",
        p);
    static const char* const kOutputLines[] = {"List all events.",
                                               "List only motion events.",
                                               "List only contact_motion events.",
                                               "List only non-motion events.",
                                               "List only motion events having errors.",
                                               "List only last event."};
    // The number is the index into the table, and one outside 0 to 5 gives no line instead of
    // reading past the end.
    if (t->output >= 0 && t->output <= 5) list_line("%s%s", p, kOutputLines[t->output]);
    // Entry 0 is null and only keeps the numbers in step with the index. The test below starts at
    // 1, so it is never printed.
    static const char* const kBreakLines[] = {nullptr, "Break after each listed event.",
                                              "Break after each motion event.", "Break after detecting an error.",
                                              "Break after last_event."};
    if (t->break_after >= 1 && t->break_after <= 4) list_line("%s%s", p, kBreakLines[t->break_after]);
    // The event numbers are shown only if a range is in use, since they limit nothing otherwise.
    if (t->output_range) {
      list_line("%sNumber Of Initial Event To Be Output: %d", p, t->first_event);
      list_line("%sNumber Of Final Event To Be Output: %d", p, t->last_event);
    }
    // A line with a single blank sets the event settings apart from the closing line.
    list_line("%s", " ");
  }
  // Written for each debug tool, whatever its options are.
  list_line("%sConsistency check for MOTION events\n", p);
}

// The sizes are those of the running build, so they can differ between platforms and compilers.
void MF_debug_list_type_sizes() {
  list_begin();
  list_line("Sizes in bytes of various data types used by MF's\n");
// #type turns the name into text, so with a four-byte int the row for int reads "    int: 4". The
// cast is needed because sizeof gives an unsigned type that does not match %d.
#define MF_DEBUG_SIZE_LINE(type) list_line("    " #type ": %d", static_cast<int>(sizeof(type)))
  MF_DEBUG_SIZE_LINE(char);
  MF_DEBUG_SIZE_LINE(int);
  MF_DEBUG_SIZE_LINE(unsigned);
  MF_DEBUG_SIZE_LINE(logical);
  MF_DEBUG_SIZE_LINE(double);
  MF_DEBUG_SIZE_LINE(tag_t);
  MF_DEBUG_SIZE_LINE(int);
  MF_DEBUG_SIZE_LINE(double);
  MF_DEBUG_SIZE_LINE(RING_t);
  MF_DEBUG_SIZE_LINE(RING_node_t);
  // Written out by hand because its format ends in a newline, which the macro's format does not
  // have.
  list_line("    MDCMT: %d\n", static_cast<int>(sizeof(MDCMT)));
  MF_DEBUG_SIZE_LINE(CEVENT_t);
  MF_DEBUG_SIZE_LINE(CEVENT_type_t);
  MF_DEBUG_SIZE_LINE(CEVENT_data_t);
  MF_DEBUG_SIZE_LINE(MOTION_t);
  MF_DEBUG_SIZE_LINE(CUTPOS_t);
  MF_DEBUG_SIZE_LINE(MCE_auxfun_t);
  MF_DEBUG_SIZE_LINE(MCE_clamp_t);
  MF_DEBUG_SIZE_LINE(MCE_coolant_off_t);
  MF_DEBUG_SIZE_LINE(MCE_coolant_on_t);
  MF_DEBUG_SIZE_LINE(MCE_cutcom_t);
  MF_DEBUG_SIZE_LINE(MCE_cut_wire_t);
  MF_DEBUG_SIZE_LINE(MCE_cycle_t);
  MF_DEBUG_SIZE_LINE(MCE_dwell_t);
  MF_DEBUG_SIZE_LINE(MCE_fedrat_t);
  MF_DEBUG_SIZE_LINE(MCE_flush_t);
  MF_DEBUG_SIZE_LINE(MCE_flush_tank_t);
  MF_DEBUG_SIZE_LINE(MCE_goto_t);
  MF_DEBUG_SIZE_LINE(MCE_lathe_thread_t);
  MF_DEBUG_SIZE_LINE(MCE_opmessage_t);
  MF_DEBUG_SIZE_LINE(MCE_opt_skip_off_t);
  MF_DEBUG_SIZE_LINE(MCE_opt_skip_on_t);
  MF_DEBUG_SIZE_LINE(MCE_opt_stop_t);
  MF_DEBUG_SIZE_LINE(MCE_origin_t);
  MF_DEBUG_SIZE_LINE(MCE_power_t);
  MF_DEBUG_SIZE_LINE(MCE_pprint_t);
  MF_DEBUG_SIZE_LINE(MCE_prefun_t);
  MF_DEBUG_SIZE_LINE(MCE_rotate_t);
  MF_DEBUG_SIZE_LINE(MCE_select_head_t);
  MF_DEBUG_SIZE_LINE(MCE_seqno_t);
  MF_DEBUG_SIZE_LINE(MCE_set_modes_t);
  MF_DEBUG_SIZE_LINE(MCE_spindle_off_t);
  MF_DEBUG_SIZE_LINE(MCE_spindle_reverse_t);
  MF_DEBUG_SIZE_LINE(MCE_spindle_on_t);
  MF_DEBUG_SIZE_LINE(MCE_stop_t);
  MF_DEBUG_SIZE_LINE(MCE_thread_wire_t);
  MF_DEBUG_SIZE_LINE(MCE_tool_change_t);
  MF_DEBUG_SIZE_LINE(MCE_tracking_point_change_t);
  MF_DEBUG_SIZE_LINE(MCE_tool_length_comp_t);
  MF_DEBUG_SIZE_LINE(MCE_tool_preselect_t);
  MF_DEBUG_SIZE_LINE(MCE_user_defined_t);
  MF_DEBUG_SIZE_LINE(MCE_wire_angle_t);
  MF_DEBUG_SIZE_LINE(MCE_wire_cutcom_t);
  MF_DEBUG_SIZE_LINE(MCE_wire_guides_t);
  MF_DEBUG_SIZE_LINE(MF_counter_value_t);
  MF_DEBUG_SIZE_LINE(MF_display_font_t);
  MF_DEBUG_SIZE_LINE(MF_fillet_angle_t);
  MF_DEBUG_SIZE_LINE(MF_fillet_parameters_t);
  MF_DEBUG_SIZE_LINE(MF_gohome_t);
  MF_DEBUG_SIZE_LINE(MF_MSYS_t);
  MF_DEBUG_SIZE_LINE(MF_operation_name_t);
  MF_DEBUG_SIZE_LINE(MF_slowdown_params_t);
  MF_DEBUG_SIZE_LINE(MF_status_change_t);
  MF_DEBUG_SIZE_LINE(MF_unpropagable_event_data_t);
  MF_DEBUG_SIZE_LINE(MF_tldata_t);
  MF_DEBUG_SIZE_LINE(MODS_highlight);
  MF_DEBUG_SIZE_LINE(MODS_message);
#undef MF_DEBUG_SIZE_LINE
  // Needed to close the window and clear the open flag; a flag left set would make the checks take
  // this listing for one they can write to.
  list_end();
}

void MF_debug_list_help() {
  // Each entry is one listing line, so it must stay shorter than MF_kDebugLineSize. A newline at
  // the end of an entry closes a topic, and entries without one continue in the next.
  static const char* const kHelp[] = {
      "MF DEBUG MENU HELP FILE\n",
      "The MF Debugging Tool allows the selecting of various MF debugging options.",
      "The following is a list of the items on the menu and what function",
      "or action each item accomplishes:\n",
      "LIST MF LIST: lists the MF's in the present MF list.\n",
      "INPUTS TO MF_DEBUG_TOOL: allows the selecting of a visual debugging option.",
      "    If No-Visual-Debugging is selected, visual debugging is turned off.\n",
      "VIEW: view in with the selected visual option is to be displayed.\n",
      "POINT SYMBOL: symbol used to represent a point on the screen.\n",
      "POINT COLOR: color used to display a point on the screen.\n",
      "COLOR 1: label and meaning depend on visual option selected.\n",
      "COLOR 2: label and meaning depend on visual option selected.\n",
      "COLOR 3: label and meaning depend on visual option selected.\n",
      "DEBUG DISPLAY ONLY: if selected, no normal processor display will",
      "    be output to the view selected.\n",
      "LIST EVENTS: causes events to be output to the listing device.\n",
      "LISTING FORMAT: determines if the action caused by List-MF-List",
      "    or List-Events is output in a partial or full format.\n",
      "OUTPUT SPECIFIED RANGE: allows only a specified range of events",
      "    to be output when List-Events has been selected.",
      "    Note: this option is disregarded if the inequality, ",
      "    0 < Initial-Event-# <= Final-Event-#, is not satisfied.\n",
      "INITIAL EVENT #: the lowest numbered event that will be output.\n",
      "FINAL EVENT #: the highest numbered event that will be output.\n",
      "OUTPUT: determines which type of events will be output.\n",
      "BREAK AFTER: determines after which events the break dialog is called;",
      "    dialog allows one to output a trace back and/or turn off breaking.\n",
      "MF POSITION #: position in MF list where the MF, MF__debug_tool,",
      "    is to be inserted or from where an MF is to be removed.\n",
      "ADD MF_DEBUG_TOOL TO LIST: inserts MF__debug_tool into the MF list.",
      "    Note: MF__debug_tool may be inserted more than once and in more",
      "    one location in an MF list. It should be noted that no debugging",
      "    option is loaded into an MF list unless it is loaded by this option.\n",
      "REMOVE MF: causes an MF to be removed from the present MF list.\n",
      "SIZE OF DATATYPES: lists the sizes in bytes of datatypes used by various MF's.\n",
      "MF DEBUG: set debugging status.\n",
      "HELP: lists this file.\n",
  };
  list_begin();
  // The text is passed as an argument and not as the format, so a percent sign added to the help
  // is printed as it stands.
  for (const char* line : kHelp) list_line("%s", line);
  list_end();
}
