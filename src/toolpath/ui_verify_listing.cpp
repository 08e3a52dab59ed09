// Tool Path Visualization: the paged listing of the current operation's path
// and its selection, the motion displays (all, the current level, the next
// or the surrounding motions, the warnings), the levels, the tool display
// and placing the tool, and one motion of the animation.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "framework/ui_cstd.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/visualize.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/strings.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/units.hpp"
#include "platform/error.hpp"
#include "platform/translate.hpp"
#include "toolpath/ui_verify_checks.hpp"
#include "toolpath/ui_verify_internal.hpp"
#include "toolpath/ui_verify_models.hpp"
#include "toolpath/ui_verify_utils.hpp"
#include "tools/CamUI_ToolDisplay.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_placement.hpp"

namespace {

using ZQS::CamUI::ToolDisplay;

// Null as long as no tool has been prepared, so callers test the result before using it.
ToolDisplay* verify_listing_tool(const UI_VERIFY_s* v) { return static_cast<ToolDisplay*>(v->tool_display); }

// Null counts as no motion, which lets callers pass the result of a search directly.
bool verify_listing_is_motion(const PATH_event_s* event) { return event && event->kind == PATH_EVENT_MOTION; }

double verify_listing_length2(const double a[3]) { return a[0] * a[0] + a[1] * a[1] + a[2] * a[2]; }

// Compares squares and so needs no root. An axis of 0, 0, 0 is too short, which is how an event
// without a usable axis is recognised.
bool verify_listing_too_short(const double axis[3]) {
  const double tolerance = EQ_ask_number_tolerance();
  return verify_listing_length2(axis) < tolerance * tolerance;
}

constexpr double kVerifyZAxis[3] = {0, 0, 1};

// Without a listing the count is 0, so any line number is then out of range.
int verify_listing_lines(const UI_VERIFY_s* v) { return v->listing ? static_cast<int>(v->listing->lines.size()) : 0; }

// Tool Display choice (-1 none, On, Point, Axis, Solid, Assembly) to the
// tool display's mode.
constexpr int kVerifyToolModes[] = {0, 3, 4, 1, 5, 6};

// The feed labels by unit: none given, per minute, per revolution (metric, inch).
struct VerifyFeedLabel {
  // The texts are keys for translation and are translated when the label is built.
  const char* metric;
  const char* inch;
};
constexpr VerifyFeedLabel kVerifyFeedLabels[] = {
    {"Feed Rate", "Feed Rate"},
    {"Feed Rate (MMPM)", "Feed Rate (IPM)"},
    {"Feed Rate (MMPR)", "Feed Rate (IPR)"},
};

// Master kinds whose expanded motions move as one group.
bool verify_listing_grouped_kind(int kind) {
  // One programmed helix or NURBS becomes many short motions when the path is expanded, and these
  // share one master event.
  return kind == PATH_MOTION_HELICAL_CW || kind == PATH_MOTION_HELICAL_CCW || kind == PATH_MOTION_NURBS;
}

// The tool axis at an event, repaired when it is too short: the neighbouring
// motion's, the operation's, then the Z axis of its machine coordinate system.
void verify_listing_repair_axis(UI_VERIFY_s* v, ZQS::PATH_entity* path, PATH_event_s* event, double axis[3]) {
  // Each source writes straight into axis and is tested before the next is tried, so the first one
  // long enough wins. The last, the Z axis, is taken without a test.
  if (!verify_listing_too_short(axis)) return;
  UI_VERIFY__neighbour_axis(path, event, 1, axis);
  if (!verify_listing_too_short(axis)) return;
  if (v->current_oper) OPR_ask_tool_axis(v->current_oper, axis);
  if (!verify_listing_too_short(axis)) return;
  // The matrix starts as identity, so with no current operation the elements 6 to 8 give 0, 0, 1.
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (v->current_oper) OPR_ask_msys(v->current_oper, matrix);
  std::copy(matrix + 6, matrix + 9, axis);
}

// The path display's new list over the ranges, in place of the one before;
// the pick display is forgotten.
void verify_listing_show_ranges(UI_VERIFY_s* v, const std::vector<std::pair<PATH_event_s*, PATH_event_s*>>& ranges) {
  // Goes first because it deletes the list that path_display still points to; the assignment below
  // would otherwise lose it.
  UI_VERIFY__clear_motions(v);
  ZQS::PTHDSP* list = nullptr;
  // The list is passed back into each call, so all the ranges end up in one list. Pairs with a
  // null end are skipped, and with no usable pair the result is an empty display.
  for (const auto& [first, last] : ranges)
    if (first && last)
      list = PTHDSP_create_index_list(list, first, last, v->path, UI_VERIFY_kEventsPerIndex, false, v->current_oper);
  v->path_display = list;
  if (list) PTHDSP_display_perm_list(list);
  DSS_REFRSH_refresh_display();
}

}  // namespace

// ---- the listing ------------------------------------------------------------------

int UI_VERIFY__master_line(UI_VERIFY_s* v, const PATH_event_s* event) {
  // Several events of the expanded path can share a master, and they all give that master's line.
  // The answer is -1 without an event or a path.
  if (!v || !event || !v->path) return -1;
  return PATH_TEXTARRAY__ask_begin_idx(v->listing, PATH_EVENT__ask_master(v->path, event));
}

bool UI_VERIFY__fill_listing(UI_VERIFY_s* v, int page_item, int list_item) {
  // A negative item leaves that part of the dialog alone; the stored page and the row buffer are
  // updated all the same.
  if (!v || !v->listing) return false;
  // Prepared on first use, so that showing the listing does not depend on another step having done
  // it.
  if (!v->tool_data_ready) UI_VERIFY__fill_convert_data(v);
  const bool shown = v->dialog && list_item >= 0;
  if (shown) mtDeleteAllListItems(v->dialog, list_item);
  const int s = UI_VERIFY__slice_size(v);
  const int n = verify_listing_lines(v);
  int d = std::max(v->listing_begin, 0);
  // A begin past the listing shows its last slice; a listing shorter than a
  // page begins at its first line, never before it.
  if (d > n - 1) d = std::max(0, n - s);
  const int e = std::min({v->listing_end < d ? d + s - 1 : v->listing_end, d + s - 1, n - 1});
  // The corrected values are written back, so that later calls and the page item start from what
  // is really shown.
  v->listing_begin = d;
  v->listing_end = e;
  // The last slice need not begin on a page boundary: with 25 lines and pages of 10, begin 15
  // gives 15 / 10 + 1 = page 2.
  v->listing_page = d / s + 1;
  if (v->dialog && page_item >= 0) mtSetItemInt(v->dialog, page_item, v->listing_page);
  // Lines are compared by master, since the listing is made from the operation's own path while
  // current_event lies in the expanded one.
  const PATH_event_s* master = v->current_event && v->path ? PATH_EVENT__ask_master(v->path, v->current_event) : nullptr;
  std::vector<std::string> rows;
  std::vector<int> selected;
  for (int line = d; line <= e; ++line) {
    const std::string& text = v->listing->lines[static_cast<std::size_t>(line)];
    // The buffer was sized when the operation was loaded; the check holds even if the page size
    // has grown since. Longer texts are cut to leave room for the closing zero.
    if (v->listing_lines && line - d < v->listing_capacity) {
      char* row = v->listing_lines + static_cast<std::size_t>(line - d) * UI_VERIFY_kLineSize;
      const std::size_t size = std::min<std::size_t>(text.size(), UI_VERIFY_kLineSize - 1);
      std::memcpy(row, text.data(), size);
      row[size] = '\0';
    }
    if (master && v->listing->events[static_cast<std::size_t>(line)] == master) selected.push_back(line - d);
    rows.push_back(text.substr(0, UI_VERIFY_kLineSize - 1));
  }
  if (shown) {
    // The rows go in before the selection, which refers to them by position.
    MT_set_list_rows(v->dialog, list_item, std::move(rows));
    MT_set_list_selection(v->dialog, list_item, selected);
  }
  return true;
}

void UI_VERIFY__listing_page_changed(UI_VERIFY_s* v, int page) {
  if (!v) return;
  // Wide integers, because a large page number times the page size would overflow an int.
  const long long s = UI_VERIFY__slice_size(v);
  const long long n = verify_listing_lines(v);
  // Any page number past the end (however large) asks for the last slice.
  const long long begin = page < 1 ? 0 : std::min<long long>((static_cast<long long>(page) - 1) * s, n);
  v->listing_begin = static_cast<int>(begin);
  v->listing_end = static_cast<int>(std::min(begin + s - 1, n - 1));
  UI_VERIFY__fill_listing(v, UI_VERIFY__index(v, UI_VERIFY_ITEM_PAGE_SCALE), UI_VERIFY__index(v, UI_VERIFY_ITEM_LISTING));
}

void UI_VERIFY__show_listing_page(UI_VERIFY_s* v, int page) {
  if (!v) return;
  // The item gets the requested page first; filling the listing then corrects it if that page does
  // not exist.
  if (v->dialog) mtSetItemInt(v->dialog, UI_VERIFY__index(v, UI_VERIFY_ITEM_PAGE_SCALE), page);
  UI_VERIFY__listing_page_changed(v, page);
}

// An empty text means there is no feed to show, and the caller keeps the label it has. A feed of
// 250 per minute in a metric part gives "Feed Rate (MMPM) 250.000000" before translation.
std::string UI_VERIFY__feed_label(UI_VERIFY_s* v) {
  double feed = 0.0;
  int unit = 0;
  if (!v || !v->path || !v->current_event || !PATH_ENTITY_ask_feed_data(v->path, v->current_event, &feed, &unit))
    return {};
  const bool metric = PART_ask_units() == PART_UNITS_MM;
  // A unit outside the table takes the plain label, and the feed is shown as 0 because its meaning
  // is not known.
  const bool known = unit >= 0 && unit < static_cast<int>(std::size(kVerifyFeedLabels));
  const VerifyFeedLabel& label = kVerifyFeedLabels[known ? unit : 0];
  if (!known) feed = 0.0;
  // With %f the largest double takes 309 digits before the point and six after, so any finite feed
  // fits.
  char value[400];
  std::snprintf(value, sizeof value, "%f", feed);
  return platform::translate(metric ? label.metric : label.inch) + " " + value;
}

// Works from v->listing_line, which must be set first. With from_listing the event is looked up
// from that line; otherwise the current event stays and the line just decides the page shown.
int UI_VERIFY__select_line(UI_VERIFY_s* v, bool from_listing) {
  if (!v || !v->path) return 0;
  const int s = UI_VERIFY__slice_size(v);
  // False when the 2D page keeps its dialog as it is; an error is reported
  // and the dialog's values shown.
  const bool update = platform::callback_boundary(UI_VERIFY_kSourceFile, __LINE__, [&] {
    const int b = v->listing_line;
    if (b < 0 || b >= verify_listing_lines(v)) {
      // No line: the tool stands once more where it was, then goes away.
      v->listing_line = -1;
      UI_VERIFY__place_tool(v);
      if (v->page != UI_VERIFY_2D) UI_VERIFY__set_tool_display(v, -1);
      // Cleared after the tool was placed, since placing it does nothing without a current event.
      v->current_event = nullptr;
      UI_VERIFY__show_listing_page(v, 1);
    } else {
      PATH_event_s* event = v->current_event;
      if (from_listing) {
        // The listing keeps one master event for each line. Its first event in the expanded path
        // is the one selected.
        const PATH_event_s* master = v->listing->events[static_cast<std::size_t>(b)];
        PATH_ENTITY_ask_events_of_master(v->path, master, &event, nullptr);
      }
      // The tool can stand at a motion, so a line of another kind takes the motion before it, or
      // the one after it at the start of the path.
      if (event && !verify_listing_is_motion(event)) {
        PATH_event_s* motion = PATH_ENTITY_ask_previous_motion(v->path, event);
        event = motion ? motion : PATH_ENTITY_ask_next_motion(v->path, event);
      }
      // Kept for the 2D page, where selecting a line moves the listing and the feed label but must
      // leave the current event as it was.
      PATH_event_s* previous = v->current_event;
      if (v->page != UI_VERIFY_2D) UI_VERIFY__set_tool_display(v, v->tool_display_mode);
      // Set before the calls below, because placing the tool, marking the listing row and the feed
      // label all read it.
      v->current_event = event;
      UI_VERIFY__place_tool(v);
      UI_VERIFY__show_listing_page(v, (b + s) / s);
      const std::string label = UI_VERIFY__feed_label(v);
      if (!label.empty() && v->dialog) mtChangeItemLabel(v->dialog, UI_VERIFY__index(v, UI_VERIFY_ITEM_FEED), label.c_str());
      if (v->page == UI_VERIFY_2D) {
        v->current_event = previous;
        return false;
      }
      // The Replay page's IPW overlay takes the tool where it now stands.
      double point[3], axis[3];
      // The position is asked last in the condition, since point and axis hold values only when
      // that call succeeds.
      if (v->page == UI_VERIFY_REPLAY && v->ipw_overlay && event &&
          !CAM_is_of_class(v->current_oper, CAM_CLASS_TTDOPR) && UI_VERIFY__event_position(v->path, event, point, axis))
        UI_VERIFY__place_ipw_overlay(v, point, axis);
      if (v->level_count > 0) {
        // The level has to be found first: the motion display redraws a level when it differs from
        // the one displayed.
        UI_VERIFY__find_level(v);
        if (v->display_follows) UI_VERIFY__show_motions(v);
      }
    }
    return true;
  }, platform::report_and_answer(true));
  if (update && v->dialog) mtUpdateItemValues(v->dialog);
  return 0;
}

// ---- levels -----------------------------------------------------------------------

void UI_VERIFY__find_level(UI_VERIFY_s* v) {
  if (!v || v->level_count <= 0 || !v->levels) return;
  // Listing lines serve as the common measure, since events themselves cannot be compared for
  // order. With no current event the line is -1.
  const int a = UI_VERIFY__master_line(v, v->current_event);
  // Levels follow each other along the listing: the first whose last line
  // is not before the line is the only one that can enclose it.
  int low = 0, high = v->level_count;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (UI_VERIFY__master_line(v, v->levels[middle].last) < a)
      low = middle + 1;
    else
      high = middle;
  }
  // Ending at or after the line is not enough; the level must also begin at or before it.
  if (low < v->level_count && UI_VERIFY__master_line(v, v->levels[low].first) <= a) {
    v->current_level = low;
    return;
  }
  // Outside the level found, a line before the first level takes the first level and any other
  // takes the last.
  v->current_level = a < UI_VERIFY__master_line(v, v->levels[0].first) ? 0 : v->level_count - 1;
}

// ---- motion displays --------------------------------------------------------------

void UI_VERIFY__clear_motions(UI_VERIFY_s* v) {
  // Deletes both lists but does not refresh the screen, so a caller that wants the change seen at
  // once refreshes afterwards.
  if (!v) return;
  PTHDSP_delete_index_list(v->path_display, 0);
  v->path_display = nullptr;
  PTHDSP_delete_index_list(static_cast<ZQS::PTHDSP*>(v->picked_display), 0);
  v->picked_display = nullptr;
}

void UI_VERIFY__display_all(UI_VERIFY_s* v, bool on) {
  if (!v) return;
  if (on && v->path)
    verify_listing_show_ranges(v, {{v->first_event, v->last_event}});
  else
    UI_VERIFY__clear_motions(v);
  // The full display does not depend on the current motion, so it need not follow the selection.
  // Resetting displayed_level makes the next level display draw anew.
  v->display_follows = 0;
  v->displayed_level = -1;
}

// With the current motion at 20 and n = 5, forward alone shows 20 to 25, and forward with backward
// shows 15 to 25.
void UI_VERIFY__display_range(UI_VERIFY_s* v, int flags) {
  if (!v || !v->path) return;
  // The Replay page has its own count. At least one motion is taken, and n is signed because the
  // backward search passes -n.
  const long long n = std::max(1, v->page == UI_VERIFY_REPLAY ? v->motion_count : v->motion_count_3d);
  PATH_event_s* current = v->current_event;
  PATH_event_s* first = nullptr;
  if (flags & UI_VERIFY_RANGE_BACKWARD) {
    // If fewer than n motions lie before the current one, the range begins at the current event,
    // or at the start of the path when there is none.
    first = current ? PATH_ENTITY_ask_motion_k_away(v->path, current, -n) : nullptr;
    if (!first) first = current ? current : v->first_event;
  } else {
    first = current ? current : PATH_ENTITY_ask_next_motion(v->path, v->first_event);
  }
  PATH_event_s* last = nullptr;
  const PATH_event_s* from = current ? current : v->first_event;
  if (flags & UI_VERIFY_RANGE_FORWARD) {
    last = PATH_ENTITY_ask_motion_k_away(v->path, from, n);
    // Fewer than n motions ahead means the range runs to the end of the path.
    if (!last) last = v->last_event;
  } else {
    last = PATH_ENTITY_ask_previous_motion(v->path, from);
  }
  // Without both ends the display already on the screen is left as it is.
  if (!first || !last) return;
  verify_listing_show_ranges(v, {{first, last}});
}

void UI_VERIFY__display_level(UI_VERIFY_s* v) {
  if (!v || v->current_level < 0 || v->current_level >= v->level_count || !v->levels) return;
  const UI_VERIFY_level_s& level = v->levels[v->current_level];
  verify_listing_show_ranges(v, {{level.first, level.last}});
  // Remembered so that moving about within the same level does not draw it again.
  v->displayed_level = v->current_level;
}

void UI_VERIFY__display_warnings(UI_VERIFY_s* v) {
  if (!v || !v->path) return;
  // Each warning is a range of its own with the same first and last event. A path without warnings
  // just clears the display.
  std::vector<std::pair<PATH_event_s*, PATH_event_s*>> warnings;
  for (PATH_event_s* e = v->first_event; e; e = PATH_ENTITY_ask_next_event(v->path, e))
    if (e->kind == PATH_EVENT_WARNING) warnings.emplace_back(e, e);
  verify_listing_show_ranges(v, warnings);
}

// The answer says whether the display depends on the current motion and should follow it; callers
// store it in display_follows.
bool UI_VERIFY__show_motions(UI_VERIFY_s* v) {
  if (!v || !v->current_oper || !v->path) return false;
  // Brings the dialog's entries into v first, because the choice and the counts below are read
  // from there.
  if (v->dialog) MT_update_property_page_data(v->dialog);
  // Replay: 1 level, 2 next n, 3 +/- n, 4 warnings, 5 gouges; the other
  // pages: 2 level, 3 next n, 4 +/- n, 5 collisions.
  const bool replay = v->page == UI_VERIFY_REPLAY;
  // The other pages have None as their first choice, so taking 1 off lines both numberings up: 3
  // there and 2 on Replay both mean the next n motions.
  const int display = replay ? v->motion_display : v->motion_display_3d - 1;
  switch (display) {
    case 1:
      if (v->displayed_level != v->current_level) UI_VERIFY__display_level(v);
      return true;
    case 2: UI_VERIFY__display_range(v, UI_VERIFY_RANGE_FORWARD); return true;
    case 3: UI_VERIFY__display_range(v, UI_VERIFY_RANGE_FORWARD | UI_VERIFY_RANGE_BACKWARD); return true;
    case 4:
      // The warnings on Replay; the collisions on the other pages.
      if (!replay) return UI_VERIFY__display_collisions(v);
      // Warnings stay the same wherever the tool stands, hence the answer false.
      UI_VERIFY__display_warnings(v);
      return false;
    case 5: return replay && UI_VERIFY__display_gouges(v);
    default: return false;
  }
}

void UI_VERIFY__display_changed(UI_VERIFY_s* v, int item, int value) {
  if (!v) return;
  const bool replay = item == UI_VERIFY_ITEM_DISPLAY;
  if (replay) {
    // The motion count matters for the two displays of n motions and the pause for the level
    // display, so each entry is enabled with those alone.
    UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_MOTIONS, value == 2 || value == 3);
    UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_PAUSE, value == 1);
  } else {
    --value;  // None comes first there
  }
  // Forces a redraw, since the level display is skipped while the level appears unchanged.
  v->displayed_level = -1;
  if (value < 0)
    UI_VERIFY__display_all(v, false);
  else if (value == 0)
    UI_VERIFY__display_all(v, true);
  else
    v->display_follows = UI_VERIFY__show_motions(v) ? 1 : 0;
}

void UI_VERIFY__motion_count_changed(UI_VERIFY_s* v, int value) {
  if (!v) return;
  // A count below 1 becomes 1, and the dialog item is corrected to match.
  v->motion_count = std::max(value, 1);
  if (value < 1 && v->dialog) mtSetItemInt(v->dialog, UI_VERIFY__index(v, UI_VERIFY_ITEM_MOTIONS), 1);
  // The other pages take their range from motion_count_3d, so this count would not change what
  // they show.
  if (v->page == UI_VERIFY_REPLAY) v->display_follows = UI_VERIFY__show_motions(v) ? 1 : 0;
}

// ---- the player's sensitivity -----------------------------------------------------

void UI_VERIFY__set_player_sensitivity(UI_VERIFY_s* v, bool on, bool stop) {
  if (!v || !v->dialog) return;
  UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_LISTING, on);
  UI_VERIFY__sensitive(v, UI_VERIFY_ITEM_PAGE_SCALE, on);
  for (int k = UI_VERIFY_VCR_SPEED; k <= UI_VERIFY_VCR_FORWARD; ++k)
    mtChangeItemSensitivity(v->dialog, v->vcr_base + k, on);
  // Stop has its own condition: it needs the player to be enabled and something to stop.
  mtChangeItemSensitivity(v->dialog, v->vcr_base + UI_VERIFY_VCR_STOP, on && stop);
}

// ---- the tool -----------------------------------------------------------------------

int UI_VERIFY__tool_mode_of_choice(int choice) {
  // The table begins with the entry for -1, hence the shift by one: choice 3 reads entry 4, mode
  // 5. A choice outside -1 to 4 gives 0, no display.
  return choice >= -1 && choice <= 4 ? kVerifyToolModes[choice + 1] : 0;
}

bool UI_VERIFY__solid_tool_shown(const UI_VERIFY_s* v) {
  return v && (v->tool_display_mode == 3 || v->tool_display_mode == 4);
}

// Changes the mode without placing the tool; callers that want it drawn follow with
// UI_VERIFY__place_tool. The 2D page is left out here and there.
void UI_VERIFY__set_tool_display(UI_VERIFY_s* v, int choice) {
  if (!v || v->page == UI_VERIFY_2D) return;
  ToolDisplay* tool = verify_listing_tool(v);
  if (!tool) return;
  const int mode = UI_VERIFY__tool_mode_of_choice(choice);
  // The mode goes both to the tool display and to the cutter behind it, which animates the
  // motions, so that the two agree.
  tool->SetDisplayMode(mode);
  // The tool's own display always takes the mode, a solid one included.
  if (UI_CUTTER_s* cutter = static_cast<UI_CUTTER_s*>(v->cutter_ui))
    UI_CUTTER_entry<129>(&cutter->base.head)(&cutter->base.head, mode);
  if (mode == 0) tool->UnDisplay();
}

void UI_VERIFY__tool_display_changed(UI_VERIFY_s* v, int choice) {
  if (!v || choice == v->tool_display_mode) return;
  const bool was_solid = UI_VERIFY__solid_tool_shown(v);
  const bool solid = choice == 3 || choice == 4;
  if (was_solid != solid) {
    // Between the wire frames and the solids the tool goes away first.
    UI_VERIFY__set_tool_display(v, -1);
    // Placed while the mode is none, so the old form is gone before the new one is drawn.
    UI_VERIFY__place_tool(v);
  }
  UI_VERIFY__set_tool_display(v, choice);
  // Recorded before the last placing but after the first test, which compares the new choice with
  // the old mode.
  v->tool_display_mode = choice;
  UI_VERIFY__place_tool(v);
}

// Fills point and axis for motions and positions; for other events it answers false and leaves
// both untouched. The axis comes as stored and may be too short, so callers repair it.
bool UI_VERIFY__event_position(ZQS::PATH_entity* path, PATH_event_s* event, double point[3], double axis[3]) {
  if (!path || !event || (!verify_listing_is_motion(event) && event->kind != PATH_EVENT_POSITION)) return false;
  PATH_ENTITY_ask_tool_position(path, event, point);
  event->axis.to(axis);
  return true;
}

void UI_VERIFY__neighbour_axis(ZQS::PATH_entity* path, PATH_event_s* event, int direction, double axis[3]) {
  PATH_event_s* previous = PATH_ENTITY_ask_previous_motion(path, event);
  PATH_event_s* next = PATH_ENTITY_ask_next_motion(path, event);
  // Direction 1 looks at the motion before the event first, any other value at the one after it.
  PATH_event_s* first = direction == 1 ? previous : next;
  PATH_event_s* second = direction == 1 ? next : previous;
  // If neither neighbour has a usable axis, axis may still be too short on return, so the caller
  // tests it again where that matters.
  for (PATH_event_s* neighbour : {first, second}) {
    if (!neighbour) continue;
    neighbour->axis.to(axis);
    if (!verify_listing_too_short(axis)) return;
  }
}

void UI_VERIFY__event_group(UI_VERIFY_s* v, PATH_event_s* event, PATH_event_s** first, PATH_event_s** last) {
  *first = *last = event;
  // The group is the event alone unless its master is a helix or a NURBS, in which case it spans
  // all the events expanded from that master.
  const PATH_event_s* master = v && v->path && event ? PATH_EVENT__ask_master(v->path, event) : nullptr;
  if (!verify_listing_is_motion(master) || !verify_listing_grouped_kind(master->motion_kind)) return;
  PATH_ENTITY_ask_events_of_master(v->path, master, first, last);
}

void UI_VERIFY__place_tool(UI_VERIFY_s* v) {
  if (!v || v->page == UI_VERIFY_2D || !v->current_event || !v->path) return;
  double point[3], axis[3];
  if (!UI_VERIFY__event_position(v->path, v->current_event, point, axis)) return;
  verify_listing_repair_axis(v, v->path, v->current_event, axis);
  // Stored before the tool display is asked for, so the next move has a starting place even when
  // no tool is shown.
  std::copy(point, point + 3, v->move_state.position);
  std::copy(axis, axis + 3, v->move_state.axis);
  ToolDisplay* tool = verify_listing_tool(v);
  if (!tool) return;
  // A failure to draw the tool is reported and goes no further, so selecting a line carries on.
  platform::callback_boundary(UI_VERIFY_kSourceFile, __LINE__, [&] {
    const ZQS::Math::Point3 at{point[0], point[1], point[2]};
    const ZQS::Math::Vector3 along{axis[0], axis[1], axis[2]};
    tool->Display(&at, &along);
  }, platform::report);
}

// ---- one motion of the animation -------------------------------------------------

namespace {

// The Replay page's move callback: the workpiece overlay follows the tool
// (see the player); a move there never reports a collision.
unsigned char verify_listing_overlay_move(const PATH_event_s*, int, unsigned char, int, const double*, const double*,
                                          const double*, const double*, bool, void*) {
  return 0;
}

// The move counter of the tool mover (the drawing phase carries from one
// motion to the next).
int& verify_listing_move_counter() {
  static int counter = 0;
  return counter;
}

}  // namespace

// True means a collision. False covers a clean step and also a step that could not be made, so it
// does not prove that the tool moved.
bool UI_VERIFY__step_motion(UI_VERIFY_s* v, PATH_event_s* from, PATH_event_s* to, ZQS::PATH_entity* from_path,
                            ZQS::PATH_entity* to_path, int speed, int direction, bool show_status, bool count_step) {
  if (!v || !to || !to_path) return false;
  const int k = direction < 0 ? -1 : 1;
  // Events that are not motions are passed over in the direction of travel, so a backward step
  // looks back.
  if (!verify_listing_is_motion(to)) to = PATH_ENTITY_ask_motion_k_away(to_path, to, k);
  if (!to) return false;
  // Set before the remaining tests, so the current event advances even when the step then ends
  // early for want of a start.
  v->current_event = to;
  if (from && from_path && !verify_listing_is_motion(from)) from = PATH_ENTITY_ask_motion_k_away(from_path, from, k);
  double start[3], start_axis[3], end[3], end_axis[3];
  if (!from || !from_path || !UI_VERIFY__event_position(from_path, from, start, start_axis) ||
      !UI_VERIFY__event_position(to_path, to, end, end_axis))
    return false;
  // The start axis is repaired from neighbouring motions alone, while the end axis also falls back
  // to the operation and its coordinate system.
  if (verify_listing_too_short(start_axis)) UI_VERIFY__neighbour_axis(from_path, from, k, start_axis);
  verify_listing_repair_axis(v, to_path, to, end_axis);
  if (show_status) UI_VERIFY__status_line(v, to_path);
  // Counts down on a backward step, so going forward and back again leaves the count where it was.
  if (count_step) v->step_count += k;
  // A motion event describes the way to its own end point. Going back from motion 7 to motion 6
  // therefore retraces motion 7, the one in from, and its path and type are used.
  PATH_event_s* entered = k < 0 ? from : to;
  const bool non_cutting = PATH_is_non_cutting_motion_type(entered->motion_type);
  std::copy(end, end + 3, v->move_state.position);
  std::copy(end_axis, end_axis + 3, v->move_state.axis);
  ToolDisplay* tool = verify_listing_tool(v);
  auto* cutter = static_cast<UI_CUTTER_s*>(v->cutter_ui);
  if (!tool || !cutter || !tool->GetToolDspParam()) return false;
  UI_CUTTER_motion_s motion{};
  motion.path = &(k < 0 ? from_path : to_path)->events();
  motion.event = entered;
  motion.pass_value = v->listing_line;
  motion.pass_flag = non_cutting ? 1 : 0;
  motion.speed = std::clamp(speed, 1, 10);
  // These point at arrays local to this function, so the record is good for the duration of the
  // cutter call and no longer.
  motion.start = start;
  motion.start_axis = start_axis;
  motion.end = end;
  motion.end_axis = end_axis;
  motion.display = tool->GetToolDspObj();
  motion.operation = v->current_oper;
  if (v->page == UI_VERIFY_REPLAY && !CAM_is_of_class(v->current_oper, CAM_CLASS_TTDOPR))
    motion.callback = verify_listing_overlay_move;
  // On the 3D page every step of the motion removes material from the model.
  if (v->page == UI_VERIFY_3D && v->removal_started) motion.callback = UI_VERIFY__remove_material;
  motion.callback_data = v;
  motion.callback_enabled = 1;
  motion.display_flag = v->tool_display_mode >= 0 ? 1 : 0;
  const bool collision =
      UI_CUTTER_entry<128>(&cutter->base.head)(&cutter->base.head, &motion, tool->GetToolDspParam(),
                                             &verify_listing_move_counter()) != 0;
  // Brings the tool display to the end of the motion, so that its own record agrees with where the
  // cutter left the tool.
  tool->SetPosition({end[0], end[1], end[2]});
  tool->SetToolAxis({end_axis[0], end_axis[1], end_axis[2]});
  // The workpiece overlay of the Replay page takes the material of a
  // forward motion (a backward one removes none).
  if (motion.callback == verify_listing_overlay_move && k > 0) UI_VERIFY__move_ipw_overlay(v, to_path, entered);
  return collision;
}

// ---- events through a machining-filter list --------------------------------------

bool UI_VERIFY__feed_event(UI_VERIFY_s* v, RING_header_s* list, ZQS::PATH_entity* path, PATH_event_s* event,
                           bool reverse, bool start_at_end) {
  (void)v;
  // False when something is missing, when the event cannot be converted or when the list's answer
  // is 1.
  if (!list || !path || !event) return false;
  // Both records are local, so what reaches the list is valid until MF_output_event returns.
  CEVENT_s record;
  MOTION_s motion;
  const bool position_only = event->kind == PATH_EVENT_POSITION;
  if (!PATH_EVENT_convert(path, event, !position_only, &record, &motion)) return false;
  PATH_event_s* previous = PATH_ENTITY_ask_previous_motion(path, event);
  if (record.motion) {
    if (position_only) {
      // A position of its own becomes a move from the motion before it.
      double start[3], start_axis[3];
      if (previous && UI_VERIFY__event_position(path, previous, start, start_axis)) {
        std::copy(start, start + 3, motion.start);
        std::copy(start_axis, start_axis + 3, motion.start_axis);
        record.type = CEVENT_TYPE_MOTION;
      }
    } else if (previous) {
      // An event stores the axis at its end; the axis at its start is that of the motion before
      // it.
      previous->axis.to(motion.start_axis);
    } else if (start_at_end) {
      // The first motion has none before it. Taking its own axis makes it a move without a tilt.
      std::copy(motion.tool_axis, motion.tool_axis + 3, motion.start_axis);
    }
    if (reverse) {
      // Going the other way exchanges the ends and their axes, and also the sense of an arc:
      // clockwise from A to B is counter-clockwise from B to A.
      std::swap_ranges(motion.start, motion.start + 3, motion.end);
      std::swap_ranges(motion.start_axis, motion.start_axis + 3, motion.tool_axis);
      if (motion.shape == MOTION_shape_circular_cw)
        motion.shape = MOTION_shape_circular_ccw;
      else if (motion.shape == MOTION_shape_circular_ccw)
        motion.shape = MOTION_shape_circular_cw;
    }
    // Tested after the reversal, because the exchange can bring a missing start axis into
    // tool_axis. The start axis is tried first, then Z.
    if (verify_listing_too_short(motion.tool_axis)) {
      if (!verify_listing_too_short(motion.start_axis))
        std::copy(motion.start_axis, motion.start_axis + 3, motion.tool_axis);
      else
        std::copy(kVerifyZAxis, kVerifyZAxis + 3, motion.tool_axis);
    }
  }
  return MF_output_event(&record, list->first) != 1;
}

// The outcome for each event is not examined, so one that cannot be converted is passed over and
// the walk goes on.
void UI_VERIFY__feed_path(UI_VERIFY_s* v, ZQS::PARAM* operation, ZQS::PATH_entity* path, RING_header_s* list) {
  (void)operation;
  if (!path || !list) return;
  for (PATH_event_s* e = PATH_ENTITY_ask_first_event(path); e; e = PATH_ENTITY_ask_next_event(path, e)) {
    // Checked at each event because a long path takes time. The error leaves the loop at once, and
    // what was already sent to the list is not taken back.
    if (UI_ask_user_abort()) ERROR_raise(UI_kUserAbort, UI_VERIFY_kSourceFile, __LINE__, "Interrupted by the user");
    UI_VERIFY__feed_event(v, list, path, e, false, false);
  }
}
