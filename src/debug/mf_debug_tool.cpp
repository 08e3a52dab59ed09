/*
 * Runs a pass-through filter in a machining-filter list that numbers the passing events, draws and
 * checks the motions among them, lists chosen events and can stop in a dialog after a listed one.
 * One saved set of settings is copied into a separate record for each tool when its node is added,
 * so later changes to the saved set leave existing tools alone. Once the tools are in place,
 * MF_debug_finish_tools sets the flags that depend on their neighbours. The tools share one
 * listing window and its open flag: the first listed event opens it, and a break, an error report
 * or the tool-end event closes it.
 */
#include <algorithm>
#include <cstdio>

#include "debug/mf_debug.hpp"
#include "host/cam/mf_debug_core.hpp"
#include "host/cam/mf_list.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"

namespace {

// The saved settings (visual option to list parameters) and the listing
// flag: one of each for the library.
struct MfDebugToolState {
  bool saved_written = false;
  MF_debug_settings_t saved{};
  bool listing_open = false;
};
MfDebugToolState& mf_debug_tool_state() { return host::context().slot<MfDebugToolState>(); }

// The range 1 to 20 has no effect by default: list_events and output_range are 0, and
// MF_debug_add_tool then clears both limits.
void tool_settings_defaults(MF_debug_settings_t* s) {
  s->visual_option = 0;
  s->view_index = 0;
  s->point_symbol = 0;
  s->point_colour = 6;
  s->colour1 = 7;
  s->colour2 = 4;
  s->colour3 = 1;
  s->event_number_colour = 0;
  s->debug_display_only = 1;
  s->list_events = 0;
  s->listing_format = 1;
  s->output_range = 0;
  s->first_event = 1;
  s->last_event = 20;
  s->output = 0;
  s->break_after = 0;
  s->mf_position = 1;
  s->list_parameters = 0;
}

// The fields from visual option to list parameters.
void copy_saved_fields(const MF_debug_settings_t& from, MF_debug_settings_t* to) {
  // The list pointer, the debug status and the nurbs fields are left out because
  // MF_debug_load_settings fills them afresh on each load. A new setting that should survive
  // between dialogs has to be added here.
  to->visual_option = from.visual_option;
  to->view_index = from.view_index;
  to->point_symbol = from.point_symbol;
  to->point_colour = from.point_colour;
  to->colour1 = from.colour1;
  to->colour2 = from.colour2;
  to->colour3 = from.colour3;
  to->event_number_colour = from.event_number_colour;
  to->debug_display_only = from.debug_display_only;
  to->list_events = from.list_events;
  to->listing_format = from.listing_format;
  to->output_range = from.output_range;
  to->first_event = from.first_event;
  to->last_event = from.last_event;
  to->output = from.output;
  to->break_after = from.break_after;
  to->mf_position = from.mf_position;
  to->list_parameters = from.list_parameters;
}

// Symbols other than 1 and 2, the default 0 among them, give marker 1.
int tool_marker_of_symbol(int symbol) {
  switch (symbol) {
    case 1: return 3;
    case 2: return 6;
    default: return 1;
  }
}

// Accepts null, so MF_debug_finish_tools can ask about the node before the first one.
bool tool_is_debug_tool(const RING_node_s* node) { return MF_debug_ask_tool(node) != nullptr; }

// The library's entry in the CAM core's MF_add_debug, for as long as the
// library is loaded.
struct MfDebugEntryRegistration {
  MfDebugEntryRegistration() { MF_register_debug_entry(MF_debug); }
  // Takes the entry back on unload, so that the core keeps no pointer into a library that is gone.
  ~MfDebugEntryRegistration() { MF_register_debug_entry(nullptr); }
};
const MfDebugEntryRegistration g_mf_debug_entry_registration;

}  // namespace

// Null means that the node is not a debug tool; the list walks below use this to pass over other
// filters.
MF_debug_tool_t* MF_debug_ask_tool(const RING_node_s* node) {
  if (!node) return nullptr;
  return static_cast<MF_debug_tool_t*>(APP_DATA__ask_app_data(&node->app_list, MF_kDebugToolKey));
}

// Leaves the open flag alone; a caller that wants MF_debug_end_listing to close the window must
// set the flag as well.
void MF_debug_open_listing(bool buffered) {
  BASE_LISTWIN_open_device();
  if (buffered) LISTUI_buffer_text();
}

// Buffered text is flushed while the device is still open, the reverse of the opening order.
void MF_debug_close_listing(bool flush) {
  if (flush) LISTUI_flush_text();
  BASE_LISTWIN_close_device();
}

bool MF_debug_listing_is_open() { return mf_debug_tool_state().listing_open; }
void MF_debug_set_listing_open(bool open) { mf_debug_tool_state().listing_open = open; }

// Returns at once when nothing is open, so the break, error and tool-end paths can each call it
// without knowing whether another came first.
void MF_debug_end_listing() {
  if (!MF_debug_listing_is_open()) return;
  MF_debug_close_listing(true);
  MF_debug_set_listing_open(false);
}

void MF_debug(RING_header_s* list) {
  if (MACH__checking_level() < 1 || !list) return;
  // Option 1 adds a tool from the saved settings without asking; option 0 brings up the menu. With
  // both active the tool is already in the list when the menu appears.
  if (MF__debug_option_is_active(1)) {
    MF_debug_settings_t settings{};
    MF_debug_load_settings(list, &settings, true);
    MF_debug_add_tool(list, 1, &settings);
  }
  if (MF__debug_option_is_active(0)) MF_debug_menu(list);
}

// With load false the call goes the other way and stores the caller's settings as the saved set.
void MF_debug_load_settings(RING_header_s* list, MF_debug_settings_t* settings, bool load) {
  if (!settings) return;
  MfDebugToolState& s = mf_debug_tool_state();
  if (!load) {
    // Cleared first so that the fields outside the saved group, such as the list pointer, do not
    // linger from an earlier state.
    s.saved = MF_debug_settings_t{};
    copy_saved_fields(*settings, &s.saved);
    s.saved_written = true;
    return;
  }
  // The defaults are used just once, when a load comes before the first save.
  if (!s.saved_written) {
    tool_settings_defaults(&s.saved);
    s.saved_written = true;
  }
  *settings = s.saved;
  // From here on the values describe the present list and session, so they replace whatever the
  // saved set held.
  settings->mf_list = list;
  settings->debug_status = MF_ask_debug_status();
  settings->nurbs_creation = MF__ask_debug_nurbs_creation();
  settings->nurbs_deviation = MF__ask_debug_nurbs_deviation();
  // Deviation wins over creation: both on gives 2, creation alone 1, neither 0.
  settings->nurbs_debugging = settings->nurbs_deviation ? 2 : settings->nurbs_creation ? 1 : 0;
  // Zero feeds are checked only when the list has no node under the drive segment output key.
  settings->check_zero_feeds = MF_node_corresponding_to_key(list, MF_kDriveSegmentOutputKey, 1) == nullptr ? 1 : 0;
}

RING_node_s* MF_debug_add_tool(RING_header_s* list, int on, MF_debug_settings_t* settings) {
  if (!list || on == 0 || !settings) return nullptr;
  RING_node_s* node = MF__add_filter(list, MF_debug_tool_filter);
  if (!node) return nullptr;
  auto* tool = static_cast<MF_debug_tool_t*>(
      CMEM_private_alloc_in_pool(list->pool, sizeof(MF_debug_tool_t), "mf_debug", __LINE__));
  if (!tool) return nullptr;
  *tool = MF_debug_tool_t{};
  // MF_debug_ask_tool finds the record through this key; without it the filter would merely pass
  // events on.
  MF__add_data_structure(list, node, tool, MF_kDebugToolKey);
  tool->mf_list = list;
  tool->errors_found = 0;
  tool->event_number = 0;
  tool->has_previous_motion = 0;
  tool->visual_option = settings->visual_option;
  tool->point_symbol = tool_marker_of_symbol(settings->point_symbol);
  // The settings count views from 0 and the tool from 1, so index 0 becomes view 1.
  tool->view = settings->view_index + 1;
  tool->point_colour = settings->point_colour;
  tool->colour1 = settings->colour1;
  tool->colour2 = settings->colour2;
  tool->colour3 = settings->colour3;
  tool->event_number_colour =
      (settings->visual_option == 2 || settings->visual_option == 10) ? settings->event_number_colour : 0;
  tool->list_events = settings->list_events != 0;
  tool->output_range = settings->output_range != 0;
  tool->first_event = settings->first_event > 0 ? settings->first_event : 0;
  tool->last_event = settings->last_event > 0 ? settings->last_event : 0;
  // A range counts only when listing and range are both on, both limits are positive and they are
  // in order. Limits 5 and 3, for example, end up as no range at all, and events are then listed
  // whatever their number.
  if (tool->first_event == 0 || tool->last_event == 0 || tool->first_event > tool->last_event ||
      !tool->output_range || !tool->list_events) {
    tool->output_range = 0;
    tool->first_event = 0;
    tool->last_event = 0;
  }
  // Output choice and breaking mean something only for listed events, so both fall to 0 when
  // listing is off.
  tool->output = tool->list_events ? settings->output : 0;
  tool->break_after = tool->list_events ? settings->break_after : 0;
  tool->debug_display_only = (settings->visual_option != 0 && settings->debug_display_only != 0) ? 1 : 0;
  // Both flags are provisional; MF_debug_finish_tools settles them once the neighbours are known.
  tool->check_consistency = 1;
  tool->last_tool = 0;
  tool->listing_format = settings->listing_format;
  tool->check_zero_feeds = settings->check_zero_feeds != 0;
  const double origin[3] = {0, 0, 0};
  // Storage for the filter's copy of the latest motion. Until has_previous_motion is set it holds
  // only this origin and no real motion.
  tool->previous_motion = MOTION_create(list->pool, origin);
  tool->number_tolerance = EQ_ask_number_tolerance();
  tool->length_tolerance = EQ_ask_length_tolerance();
  return node;
}

// Positions count from 1, and n + 1 means the end of the list; anything outside that range adds
// nothing.
void MF_debug_insert_tool(MF_debug_settings_t* settings) {
  if (!settings || !settings->mf_list) return;
  RING_header_s* list = settings->mf_list;
  const int n = RING_count(list);
  const int p = settings->mf_position;
  if (p > n + 1 || p <= 0) return;
  RING_node_s* added = MF_debug_add_tool(list, 1, settings);
  // The count now includes the new node, so equality means it already stands at the wanted place.
  // With 3 nodes and position 2, the new node is the fourth, the walk below stops at node 2, and
  // the move is given node 1 as the neighbour.
  if (!added || p == RING_count(list)) return;
  RING_node_s* at = list->first;
  for (int step = 1; step < p && at; ++step) at = at->next;
  if (!at) return;
  MF_move_node(list, at->previous, added);
}

void MF_debug_remove_filter(MF_debug_settings_t* settings) {
  if (!settings || !settings->mf_list) return;
  int position = 1;
  for (RING_node_s* node = settings->mf_list->first; node; node = node->next, ++position)
    if (position == settings->mf_position) {
      RING_disconnect_node(settings->mf_list, node);
      // Leaves at once, because the loop step would read the next pointer of a node that has been
      // taken out.
      return;
    }
}

// Call it after the last insertion or removal, since the flags depend on the order of the nodes.
// With tools at positions 2, 3 and 5, the one at 3 stops checking because it sees the same events
// as the one at 2, and the one at 5 becomes the last tool.
void MF_debug_finish_tools(RING_header_s* list) {
  if (!list) return;
  MF_debug_tool_t* last = nullptr;
  for (RING_node_s* node = list->first; node; node = node->next) {
    MF_debug_tool_t* tool = MF_debug_ask_tool(node);
    if (!tool) continue;
    if (tool_is_debug_tool(node->previous)) tool->check_consistency = 0;
    last = tool;
  }
  if (last) last->last_tool = 1;
}

void MF_debug_reserve_views(RING_header_s* list) {
  if (!list || MACH__checking_level() < 1) return;
  // The array is indexed by view number, which is why views outside 1 to 9 are skipped below.
  int* views = MF_debug__init_view_reservation();
  for (RING_node_s* node = list->first; node; node = node->next) {
    const MF_debug_tool_t* tool = MF_debug_ask_tool(node);
    if (tool && tool->visual_option != 0 && tool->view >= 1 && tool->view <= 9 && tool->debug_display_only)
      views[tool->view] = 1;
  }
}

bool MF_debug_event_is_listed(CEVENT_s* event, MF_debug_tool_t* tool) {
  if (!event || !tool || tool->list_events == 0) return false;
  // Both limits are inclusive and are compared with the number the filter has just given the
  // event.
  if (tool->output_range && (tool->event_number < tool->first_event || tool->event_number > tool->last_event))
    return false;
  auto* motion = static_cast<MOTION_s*>(CEVENT_ask_data(event, CEVENT_TYPE_MOTION));
  switch (tool->output) {
    case 0: return true;
    case 1: return motion != nullptr;
    case 3: return motion == nullptr;
    // Runs the check without a text buffer, as only its result matters here. A tool whose checking
    // was switched off lists nothing in this mode.
    case 4: return motion && tool->check_consistency && MF_debug_check_motion(motion, tool, nullptr, 0) != 0;
    case 5: return event->type == CEVENT_TYPE_FINAL;
    default: return false;  // 2 (contact motion events) lists none
  }
}

int MF_debug_tool_filter(CEVENT_s* event, RING_node_s* node) {
  auto* motion = static_cast<MOTION_s*>(CEVENT_ask_data(event, CEVENT_TYPE_MOTION));
  MF_debug_tool_t* tool = MF_debug_ask_tool(node);
  if (!tool) return MF_output_event(event, node->next);
  // Counted before anything else, so the first event is number 1, in step with first_event and
  // last_event.
  ++tool->event_number;
  int errors = 0;
  if (motion) {
    if (tool->visual_option != 0) MF_debug_display_motion(motion, tool);
    if (tool->check_consistency) {
      char buffer[MF_kDebugLineSize];
      errors = MF_debug_check_motion(motion, tool, buffer, sizeof buffer);
    }
  }
  if (MF_debug_event_is_listed(event, tool)) {
    // Opened only when an event is really listed, so a run that lists nothing shows no window.
    if (!MF_debug_listing_is_open()) {
      MF_debug_open_listing(true);
      MF_debug_set_listing_open(true);
    }
    MF_debug__dump_event_data(event, tool->event_number, tool->listing_format);
    // Reached for listed events only: 1 stops at each of them, 2 at motions, 3 at motions with
    // errors and 4 at the final event.
    const bool stop = tool->break_after == 1 || (tool->break_after == 2 && motion) ||
                      (tool->break_after == 3 && errors > 0) ||
                      (tool->break_after == 4 && event->type == CEVENT_TYPE_FINAL);
    if (stop) {
      // The buffered text is flushed before the dialog appears, so the user can read the event
      // that caused the stop.
      MF_debug_end_listing();
      MF_debug_break_dialog(tool);
    }
  }
  // Updated after drawing and checking, so that during both the record still holds the motion
  // before this one.
  if (motion) {
    *tool->previous_motion = *motion;
    tool->has_previous_motion = 1;
  }
  // Each tool handles an event before passing it on, so by the time the last tool gets the tool
  // end, the others have finished and one message can speak for them all.
  if (tool->last_tool && event->type == CEVENT_TYPE_TOOL_END) {
    int position = 1;
    const int count = RING_count(tool->mf_list);
    for (RING_node_s* n = tool->mf_list->first; n && position <= count; n = n->next, ++position) {
      const MF_debug_tool_t* other = MF_debug_ask_tool(n);
      if (other && other->errors_found) {
        MF_debug_end_listing();
        mtErrorDialog("Message", {"Error detected by MF_debug"});
        break;
      }
    }
  }
  if (event->type == CEVENT_TYPE_TOOL_END) {
    MF_debug_end_listing();
    cg009();
    // This tool lists nothing after the tool end, even if more events arrive.
    tool->list_events = 0;
  }
  MF_output_event(event, node->next);
  return 1;
}

int MF_debug_traceback_cb(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  // The 4 is the button's position in the break dialog, which tests for the same number.
  mtEndEventLoop(cb->dialog, 4);
  return 0;
}

int MF_debug_break_dialog(MF_debug_tool_t* tool) {
  if (!tool) return MT_ANSWER_CANCEL;
  // The toggles work on locals and are applied to the tool after each round.
  int cancel_listing = 0, cancel_breaking = 0;
  int answer = 0;
  do {
    // Built anew each round so that a toggle goes insensitive once its setting has been cancelled.
    MT_item_s items[5];
    MT_initialize_item(&items[0], MT_KIND_BUTTON_ROW, "");
    MT_initialize_item(&items[1], MT_KIND_TOGGLE, "Cancel Listing Of Events");
    items[1].int_value = &cancel_listing;
    items[1].sensitive = tool->list_events != 0;
    MT_initialize_item(&items[2], MT_KIND_TOGGLE, "Cancel Breaking");
    items[2].int_value = &cancel_breaking;
    items[2].sensitive = tool->break_after != 0;
    MT_initialize_item(&items[3], MT_KIND_SEPARATOR, "");
    MT_initialize_item(&items[4], MT_KIND_BUTTON, "Write Traceback To Syslog");
    MT_add_callback(&items[4], MT_REASON_ACTIVATED, MF_debug_traceback_cb, tool);
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    answer = mtDialogExtended("Debugging Tool For Machinging Filters", "Break Dialog", 5, items, &attrs);
    if (answer == 4) {
      char note[MF_kDebugLineSize];
      std::snprintf(note, sizeof note, "DUE_TO_CALL_TO_MF_debug__output_trace_back: event number = %d",
                    tool->event_number);
      ERROR_note("mf_debug", __LINE__, note);
    }
    // Cancelling the listing also ends the breaks, because the filter tests for a break only on
    // listed events.
    if (cancel_listing) tool->list_events = 0;
    if (cancel_breaking) tool->break_after = 0;
  } while (answer > 0);
  return answer;
}
