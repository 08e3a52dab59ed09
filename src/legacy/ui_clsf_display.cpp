/*
 * Lists a range of CLSF records in the information window, and draws such a range or the whole
 * CLSF in the views of the layout. The entry points open the work area with ed02 and go on only
 * when its kind is the CLSF. The range of one path reaches gt551 through marks in a per-context
 * state, so the marks must be set before gt551 runs in path mode. gt551 draws the first view from
 * the CLSF through md0100, which records the motion when there are several views; clsf_replay_view
 * then draws the others from that record.
 */
#include "legacy/ui_clsf_display.hpp"

#include <cmath>
#include <cstring>

#include "host/cam/clsf.hpp"
#include "host/context.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/messages.hpp"
#include "host/pool.hpp"
#include "legacy/ui_clsf_header.hpp"
#include "legacy/ui_clsf_list.hpp"
#include "legacy/ui_legacy_text.hpp"

namespace {

constexpr int kDisplayUnit = 1;
constexpr double kDisplayPi = 3.14159265358979323846;
// The result code handed to clsf_report_pass_status together with the warning count of the last
// replayed view.
constexpr int kDisplayWarningsResult = 3;

// The range a display of one path marked for gt551.
struct ClsfDisplayState {
  // START and END of the path, written by clsf_display_path_records and read by gt551 in path mode
  // only. They are not cleared afterwards; drawing the whole CLSF passes null instead of them.
  ED_handle marked[2];
};
ClsfDisplayState& ui_clsf_display_state() { return host::context().slot<ClsfDisplayState>(); }

// Whether a range names two live records of the work area in file order.
bool display_range_valid(const ED_handle range[2]) {
  // Both records are read with a buffer of size 0, because only the status and the line numbers
  // matter here. Equal numbers pass, so a path of one record is valid: 20 to 20 holds, 30 to 20
  // does not.
  double first = 0.0, last = 0.0;
  ED_handle next, previous;
  int status = 0;
  char text[1];
  const int size = 0;
  int length = 0;
  ed17(&kDisplayUnit, &range[0], text, &size, &length, &first, &status);
  if (status != ED_OK) return false;
  ed17(&kDisplayUnit, &range[1], text, &size, &length, &last, &status);
  if (status != ED_OK) return false;
  (void)next;
  (void)previous;
  return first <= last;
}

// CL_UNSET marks a cycle value that was not given, so a value of 0.0 counts as set.
bool cycle_value_set(double v) { return v != CL_UNSET; }

// A cycle is shown at the point instead of the move.
bool display_shows_cycle(const CL_motion_s* m, int tool_type) {
  const int t = m->cycle_type;
  // Types outside 2 to 13 and rapid moves are drawn as plain moves. Types 4 to 13 show a cycle for
  // any tool, and type 2 does so for tool types 4 to 13.
  if (t < 2 || t > 13 || m->rapid) return false;
  if (t > 3) return true;
  if (t == 2 && tool_type >= 4 && tool_type <= 13) return true;
  // Type 3, and type 2 with tool type 3, need cycle[0] and one of cycle[1] or cycle[4]. With
  // cycle[0] = 5, cycle[1] unset and cycle[4] = 1 the cycle is shown; with both of the latter
  // unset the move is drawn.
  if (t == 3 || (t == 2 && tool_type == 3)) return cycle_value_set(m->cycle[0]) && (cycle_value_set(m->cycle[1]) || cycle_value_set(m->cycle[4]));
  return false;
}

// The move total grows for each move drawn; dd0530 runs only while a type 18 or 19 style switch
// has left counting on in the state.
void display_count_move(CL_display_state_s* state, CL_motion_s* motion) {
  if (state->counting) dd0530(state);
  ++motion->moves;
}

void display_straight_move(int view, const CL_record_s& r, CL_tool_s* tool, CL_display_state_s* state, CL_motion_s* motion) {
  state->last_move_type4 = r.type == 4;
  double to[3] = {r.values[0], r.values[1], r.values[2]};
  // A first integer of 1 makes the values an offset from the last point: point (10, 0, 5) with
  // values (1, 2, 0) gives (11, 2, 5). The motion's point must therefore be current before each
  // record.
  if (r.ints[0] == 1)
    for (int i = 0; i < 3; ++i) to[i] += motion->point[i];
  const int tool_type = state->header[0];
  // A shown cycle replaces the move: nothing is counted and no tool is drawn by this function. The
  // new point is stored here by hand, since the drawing call of the plain move, dd0410, is skipped
  // and the next incremental record starts from it.
  if (display_shows_cycle(motion, tool_type)) {
    md0250(view, motion, to);
    if (motion->cycle_type > 2) state->cycle_type_taken = motion->cycle_type;
    state->cycle_shown = true;
    std::memcpy(motion->point, to, sizeof to);
    motion->has_point = true;
    return;
  }
  if (motion->cycle_type > 2 && !motion->rapid) state->cycle_type_taken = motion->cycle_type;
  // Copied before dd0410 is handed the motion, so that the direction and the dd0516 call below use
  // the point where the move began, whatever happens to motion->point.
  const double from[3] = {motion->point[0], motion->point[1], motion->point[2]};
  dd0410(view, motion, to);
  display_count_move(state, motion);
  bool across = false;
  if (state->tool_display_kind == 2) {
    const double d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // A move of no length has no direction; across stays false and the tool is drawn at the end
    // point by dd0510, without a division by zero.
    if (len > 0.0) {
      // The product of the unit direction and the tool axis is near 0 when the move runs square to
      // the axis. With axis (0, 0, 1), the move (3, 4, 0) has length 5 and product 0, so it is
      // across; (3, 4, 1) gives about 0.196 and is not.
      const double dot = (d[0] * tool->axis[0] + d[1] * tool->axis[1] + d[2] * tool->axis[2]) / len;
      across = std::fabs(dot) < 1e-9;
    }
  }
  if (!across || motion->rapid || tool_type == 4) {
    dd0510(view, tool, to);
  } else {
    if (tool->second == 1) std::memcpy(tool->stored_axis, tool->axis, sizeof tool->axis);
    dd0516(view, tool, from, to, tool->diameter / 2.0);
  }
  state->cycle_shown = false;
}

void display_circular_move(int view, const CL_record_s& r, CL_tool_s* tool, CL_display_state_s* state, CL_motion_s* motion) {
  double to[3] = {r.values[7], r.values[8], r.values[9]};
  // Only the end point is taken as an offset; the other values go to dd0240 as recorded, also in
  // an incremental record.
  if (r.ints[0] == 1)
    for (int i = 0; i < 3; ++i) to[i] += motion->point[i];
  dd0240(view, motion, r.values, r.values + 3, r.values[6], to);
  display_count_move(state, motion);
  if (state->tool_display_kind < 2) {
    dd0513(view, tool, to);
  } else {
    // The tool is turned in a copy, with its axis set against values 3 to 5 of the record, so that
    // the following moves keep the axis the tool had before the arc.
    CL_tool_s turned = *tool;
    for (int i = 0; i < 3; ++i) turned.axis[i] = -r.values[3 + i];
    dd0513(view, &turned, to);
  }
}

void display_ptp_cycle(const CL_record_s& r, CL_motion_s* motion) {
  // The first cycle record of a view clears the array and takes its four values as they are. A
  // later one overrides only with values that are set: {5, 2, unset, 1} followed by {unset, 3,
  // unset, unset} leaves {5, 3, unset, 1}.
  if (!motion->cycle_seen) {
    for (double& c : motion->cycle) c = CL_UNSET;
    for (int i = 0; i < 4; ++i) motion->cycle[i] = r.values[i];
    motion->cycle_seen = true;
  } else {
    for (int i = 0; i < 4; ++i)
      if (cycle_value_set(r.values[i]) && (r.values[i] != motion->cycle[i] || (i == 2 && motion->cycle_type > 2)))
        motion->cycle[i] = r.values[i];
  }
  // Values 4 to 6 are not inherited: each cycle record replaces them, even by unset ones.
  for (int i = 4; i < 7; ++i) motion->cycle[i] = r.values[i];
  motion->cycle_type = r.ints[0];
  if (r.ints[0] == 5) motion->type5 = true;
  motion->rapid = false;
}

void display_further_values(const CL_record_s& r, CL_display_state_s* state) {
  // Keeps the value with its sign and its size without it: -3 is stored as -3 and 3.
  state->further[0] = r.ints[1];
  state->further[1] = r.ints[1] < 0 ? -r.ints[1] : r.ints[1];
}

// One record of the replay table.
void display_replay_record(int view, const CL_record_s& r, CL_tool_s* tool, CL_display_state_s* state, CL_motion_s* motion,
                   int* local18) {
  // Type 1 does not arrive here, since clsf_replay_view ends the block on it. The order of the
  // records matters, because most of them only change state that later moves read.
  switch (r.type) {
    case 3: display_circular_move(view, r, tool, state, motion); return;
    case 5:
      motion->feed = r.values[0];
      // A feed of zero turns rapid on; a later feed that is not zero does not turn it off in this
      // function, a cycle record does.
      if (r.values[0] == 0.0) motion->rapid = true;
      if (*local18 == 1) state->record18 = 1;
      return;
    case 6: ++motion->warnings; return;
    case 10: {
      const double* a = r.values;
      const double* b = r.values + 3;
      // The cross product of the two vectors, scaled to length 1: (2, 0, 0) and (0, 3, 0) give (0,
      // 0, 6), stored as (0, 0, 1). Parallel vectors give length 0 and leave the stored vector
      // unchanged.
      double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
      const double len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
      if (len > 0.0)
        for (int i = 0; i < 3; ++i) motion->vectors[0][i] = c[i] / len;
      return;
    }
    case 15: {
      int v = r.ints[0];
      const int tool_type = state->header[0];
      // A value of 3 is lowered to 2 for these tools, but the test below reads the record's own
      // value, so the further values are taken in either case.
      if (v == 3 && ((tool_type >= 3 && tool_type <= 5) || (tool_type == 2 && state->header[4] == 2))) v = 2;
      state->value15 = v;
      if (r.ints[0] == 3) display_further_values(r, state);
      return;
    }
    case 16: state->tool_values16 = r.ints[0]; return;
    case 33: state->tool_values33 = r.ints[0]; return;
    case 17: state->counter = r.ints[0]; return;
    case 18:
      state->record18 = r.ints[0] - 1;
      *local18 = r.ints[0] - 1;
      return;
    case 19: state->counting = r.ints[0] - 1; return;
    case 20: state->entity_name = r.text; return;
    case 21: state->flag21 = r.ints[0] - 1; return;
    case 22: motion->rapid = true; return;
    case 29:
      state->tool_display_kind = r.ints[0] == 2 ? 2 : 1;
      tool->kind = state->tool_display_kind;
      tool->second = r.ints[1];
      tool->option = state->tool_display_kind == 1 ? 2 : 1;
      tool->diameter = r.values[1];
      tool->lower_radius = r.values[2];
      tool->length = r.values[3];
      tool->taper = r.values[4];
      return;
    case 30: display_ptp_cycle(r, motion); return;
    case 31: {
      state->drill_int = r.ints[0];
      motion->drill_angle = r.values[0];
      const double a = r.values[0] * kDisplayPi / 180.0;
      if (std::sin(a / 2.0) != 0.0) {
        // Height of the cone at the tip: radius times the cotangent of half the angle. Diameter 10
        // and 118 degrees give about 3.0, so a tool of length 2 is lengthened to that. It uses the
        // diameter of the last type 29 record, and the sine test above keeps an angle of 0 from
        // dividing by zero.
        const double tip = tool->diameter / 2.0 * std::cos(a / 2.0) / std::sin(a / 2.0);
        if (tool->length < tip) tool->length = tip;
      }
      display_further_values(r, state);
      return;
    }
    case 34:
      if (r.ints[0] == 1) {
        state->entity = 1;
        state->entity_name = r.text;
      } else if (r.ints[0] == 2) {
        state->entity = 0;
      }
      return;
    case 11: case 14: case 25:
    case 7: case 8: case 9: case 12: case 13: case 23: case 24: case 26: case 27: case 28: case 32:
      return;
    default:
      // 2, 4 and any type outside 1 ... 34 are straight moves.
      display_straight_move(view, r, tool, state, motion);
      return;
  }
}

bool display_abort_requested() {
  int requested = 0;
  abtrq(&requested);
  return requested != 0;
}

}  // namespace

// The caller must hand in fresh tool, state and motion structures and call fm05 on the scratch
// before each view, as gt551 does; only part of the motion and state is reset here.
void clsf_replay_view(CL_scratch_s* scratch, CL_tool_s* tool, CL_display_state_s* state, CL_motion_s* motion,
                      int view, bool last_view) {
  motion->warnings = 0;
  motion->rapid = false;
  motion->cycle_type = 1;
  motion->cycle_word2 = 2;
  motion->cycle_seen = false;
  state->cycle_shown = false;
  for (auto& v : motion->vectors)
    for (double& c : v) c = CL_UNSET;
  int local18 = 0;
  CL_block_s block;
  bool stop = false;
  while (!stop && ba802(scratch, &block) == 1) {
    // A block whose kind is not 1 ends the whole view, not only that block.
    if (display_abort_requested() || block.kind != 1) break;
    std::memcpy(state->header, block.header, sizeof state->header);
    // The last point is dropped for each block, while cycle, feed and rapid carry over from one
    // block to the next.
    motion->has_point = false;
    CL_record_s r;
    for (;;) {
      if (display_abort_requested()) {
        // The break leaves only the record loop; the flag ends the block loop too.
        stop = true;
        break;
      }
      if (ba812(scratch, &r) != 1 || r.type == 1) break;
      display_replay_record(view, r, tool, state, motion, &local18);
    }
  }
  // The count restarts with each view and each view reads the same records, so reporting after the
  // last one tells the user once.
  if (last_view && motion->warnings != 0) {
    const int result = kDisplayWarningsResult;
    clsf_report_pass_status(&result, &motion->warnings);
  }
}

void gt551(const int* mode, const int* view_selector, const int* colour, const int* font, const int* width) {
  if (VESK_in_batch()) return;
  ED_descriptor d{};
  int kind = 0;
  ed02(&kDisplayUnit, &d, &kind);
  if (kind != ED_KIND_CLSF) {
    // Nothing is drawn from a work area that did not open.
    legacy_menu::show(" Error Gt551");
    return;
  }
  int* views = nullptr;
  const int n = DSS_VIEW_ask_list_of_any_vsn(view_selector ? *view_selector : -1, &views);
  // The view list, the scratch file and the abort request go on every way out.
  CL_scratch_s scratch;
  // Runs when gt551 returns after this point, before the scratch itself is destroyed. fm02 is also
  // called when a single view meant that fm01 never opened the scratch.
  struct Cleanup {
    int* views;
    CL_scratch_s* scratch;
    ~Cleanup() {
      SM_free(views);
      fm02(scratch);
      abtcl();
    }
  } cleanup{views, &scratch};
  CL_tool_s tool;
  CL_display_state_s state;
  CL_motion_s motion;
  const bool recording = n > 1;
  if (recording) {
    const int type = CL_SCRATCH_FILE_TYPE;
    int status = 0;
    fm01(&scratch, &type, &status);
    m6131(&tool);
  }
  // Null makes md0100 work without a range, which is the case for the whole CLSF and for a null
  // mode.
  const ED_handle* range = mode && *mode == GT551_MODE_PATH ? ui_clsf_display_state().marked : nullptr;
  for (int i = 0; i < n; ++i) {
    // An abort leaves the loop, not the function, so the descriptor is still handed back by ed03
    // below.
    if (display_abort_requested()) break;
    const tag_t view_tag = DISPLAY_ask_tag_of_active_vseq(1);
    if (view_tag == NULL_TAG && MACH__checking_level() > 0) host::assertion_failed("view_tag != NULL_TAG", "gt551", __LINE__);
    // Set inside the loop, so that each view starts with the caller's attributes. Null pointers
    // stand for colour 0, font 1 and width 1.
    DSS_PRIM_set_color(colour ? *colour : 0);
    DSS_PRIM_set_line_font(font ? *font : 1);
    DSS_PRIM_set_line_width(width ? *width : 1);
    if (i == 0) {
      md0100(views[i], range ? &range[0] : nullptr, range ? &range[1] : nullptr, recording, &scratch, &tool, &state,
             &motion);
    } else {
      // Each further view starts from the same recorded motion with structures of its own, so
      // nothing left over from one view reaches the next.
      fm05(&scratch);
      CL_tool_s replay_tool;
      m6131(&replay_tool);
      CL_display_state_s replay_state;
      CL_motion_s replay_motion;
      clsf_replay_view(&scratch, &replay_tool, &replay_state, &replay_motion, views[i], i == n - 1);
    }
  }
  int status = 0;
  ed03(&kDisplayUnit, &d, &status);
}

void clsf_list_path_records(const ED_handle range[2], int* result) {
  *result = CLSF_RANGE_DONE;
  ED_descriptor d{};
  int kind = 0, status = 0;
  ed02(&kDisplayUnit, &d, &kind);
  if (kind != ED_KIND_CLSF) {
    *result = CLSF_RANGE_NO_WORK_AREA;
    return;
  }
  // Line value and increment; they go to ed07 as they stand when the range or the listing is
  // refused.
  double position[2] = {0.0, 10.0};
  if (!display_range_valid(range)) {
    *result = CLSF_RANGE_REFUSED;
  } else {
    int listing = 0;
    g510(&listing);
    if (listing == 2) {
      *result = CLSF_RANGE_REFUSED;
    } else {
      ED_handle next, previous;
      double first = 0.0, last = 0.0;
      // ed40 lists from the record after the position, so the position is set to the predecessor
      // of START. The second ed15 call puts both neighbours of END into next, which keeps previous
      // intact for ed09.
      ed15(&kDisplayUnit, &range[0], &next, &previous, &first, &status);
      ed15(&kDisplayUnit, &range[1], &next, &next, &last, &status);
      ed09(&kDisplayUnit, &d, &previous, position, &status);
      int indentation = 0, page = 0;
      ed40(&kDisplayUnit, &kind, &d, position, &last, &page, &indentation);
      g511();
    }
  }
  // Moves the position away from the listed range, also when nothing was listed, before the
  // descriptor is handed back.
  ed07(&kDisplayUnit, &d, position);
  ed03(&kDisplayUnit, &d, &status);
}

void clsf_display_path_records(const ED_handle range[2], int* result) {
  *result = CLSF_RANGE_DONE;
  ED_descriptor d{};
  int kind = 0, status = 0;
  ed02(&kDisplayUnit, &d, &kind);
  if (kind != ED_KIND_CLSF) {
    *result = CLSF_RANGE_NO_WORK_AREA;
    return;
  }
  // A range that does not hold is refused and nothing is drawn (never
  // reported as displayed).
  if (!display_range_valid(range)) {
    *result = CLSF_RANGE_REFUSED;
    return;
  }
  // The marks must be stored and the descriptor handed back before gt551 is called, since gt551
  // opens the work area itself and finds the range only through the marks.
  ui_clsf_display_state().marked[0] = range[0];
  ui_clsf_display_state().marked[1] = range[1];
  ed03(&kDisplayUnit, &d, &status);
  const int mode = GT551_MODE_PATH, views = -1, font = 1, width = 1;
  const int colour = CL_ask_clsf_display_color();
  gt551(&mode, &views, &colour, &font, &width);
}

// The CLSF argument is not used: the range is read in the current work area. A null path answers
// false and lists nothing.
bool UI_CLSF_list_path(CLSF_t* /*clsf*/, CLSF_TP_t* path) {
  if (!path) return false;
  const ED_handle range[2] = {path->start, path->end};
  int result = 0;
  clsf_list_path_records(range, &result);
  return result == CLSF_RANGE_DONE;
}

bool UI_CLSF_display_path(CLSF_t* /*clsf*/, CLSF_TP_t* path) {
  if (!path) return false;
  const ED_handle range[2] = {path->start, path->end};
  int result = 0;
  clsf_display_path_records(range, &result);
  return result == CLSF_RANGE_DONE;
}

void replay_clsf(int* result) {
  *result = CLSF_RANGE_DONE;
  ED_descriptor d{};
  int kind = 0, status = 0;
  ed02(&kDisplayUnit, &d, &kind);
  if (kind != ED_KIND_CLSF) {
    *result = CLSF_RANGE_NO_WORK_AREA;
    return;
  }
  // The work area was opened only to learn whether it holds a CLSF; gt551 opens it again.
  ed03(&kDisplayUnit, &d, &status);
  const int mode = GT551_MODE_CLSF, views = -1, font = 1, width = 1;
  const int colour = CL_ask_clsf_display_color();
  gt551(&mode, &views, &colour, &font, &width);
}
