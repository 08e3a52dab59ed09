/*
 * Inserts GOTO records into a CL source file from points that the user defines one after another.
 * The outer routine asks for the tool axis, opens an insertion, reads the tool and the coordinate
 * system once, and then loops: scm500 gets a point through the method menu and its prompts, and
 * goto_write_point writes the records and draws the move. scm500 does not touch the file; it works
 * on the method state, diameter and feed passed to it by address. One GotoRun carries all of this
 * between points, along with what is needed to take back the last point.
 */
#include "legacy/ui_clsf_goto.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "host/cam/ptp.hpp"
#include "host/cam/tool_positions.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "host/legacy/pickers.hpp"
#include "host/toolkit/message.hpp"
#include "legacy/ui_clsf_insert.hpp"
#include "legacy/ui_legacy_text.hpp"
#include "platform/counted_text.hpp"

namespace {

constexpr std::string_view kGotoWord = "Goto";
constexpr int kGotoMethodSlotWidth = 41;
constexpr int kGotoDiameterSlotWidth = 37;
constexpr int kGotoFeedSlotWidth = 37;
constexpr int kGotoUnitSlotWidth = 8;

// Methods of the method menu.
enum GotoMethod : int { kGotoPointMethod = 1, kGotoClosestTangent = 2, kGotoEndTangent = 3, kGotoTwoCurves = 4 };

// The internal error of an answer no prompt gives.
[[noreturn]] void goto_unexpected(int line) { ERROR_internal("scm500", line, "Unexpected result"); }

// What one method's prompts came to.
enum class GotoStep { kMenu, kCancel, kPoint };

// The point constructor's answers as the methods read them: 1 and 3 back to
// the menu, 2 cancel, 4 ask again, 5 the point.
enum class GotoPointAnswer { kMenu, kCancel, kAgain, kGiven };
GotoPointAnswer goto_ask_point(const char* cue, const int* mode, int flags, double point[3]) {
  int answer = 0;
  b401(cue, mode, &flags, &answer, point);
  switch (answer) {
    case 1:
    case 3:
      return GotoPointAnswer::kMenu;
    case 2:
      return GotoPointAnswer::kCancel;
    case 4:
      return GotoPointAnswer::kAgain;
    case 5:
      return GotoPointAnswer::kGiven;
    default:
      goto_unexpected(__LINE__);
  }
}

// A real value prompt of one field (gt118): the alternate action, and a
// value outside low to high, ask again. Answers 1 Back and 2 Cancel with
// `value` as it was, or the accepting answer (3 or above) with the value.
int goto_ask_real(const C_MSG_PTR& title, const char* labels, int flags, double low, double high, double* value) {
  const C_LIST list = platform::list_of(labels);
  for (;;) {
    // Editing a copy keeps the caller's value intact on Back and Cancel; after a refused entry the
    // prompt starts again from the old value.
    double typed = *value;
    int entered = 0;
    gt118(&title, &list, &flags, &entered, &typed);
    if (entered == 1 || entered == 2) return entered;
    // The range test is written as a negation so that NaN, which fails both comparisons, is asked
    // again as well.
    if (entered == 4 || !(typed >= low && typed <= high)) continue;
    *value = typed;
    return entered;
  }
}

// The feed-rate line of the method menu.
std::string goto_feed_line(double feed_rate, int feed_unit) {
  if (feed_rate == TOOL_FEED_NONE) return "Feedrate - None";
  static constexpr const char* kLines[] = {"Feedrate - %.4F", "Feedrate (IPM)  - %.4F", "Feedrate (IPR)  - %.4F",
                                           "Feedrate (MMPM) - %.4F", "Feedrate (MMPR) - %.4F"};
  // A unit outside 0 to 4 falls back to the line without a unit.
  const char* line = feed_unit >= 0 && feed_unit <= 4 ? kLines[feed_unit] : kLines[0];
  return legacy_menu::fill(line, {legacy_menu::real4(feed_rate)});
}

// The tangent-to-one-curve methods: the reference point, the curve, the
// position.
GotoStep goto_one_curve(int method, double* diameter, const int* mode, const double matrix[9], double point[3]) {
  // Declared outside the loop, so the last reference point is what the prompt starts from when it
  // is asked again.
  double reference[3] = {};
  const C_MSG_PTR title = legacy_menu::counted("Select Curve");
  for (;;) {
    const GotoPointAnswer given = goto_ask_point("Define Reference Point", mode, 1, reference);
    if (given == GotoPointAnswer::kMenu) return GotoStep::kMenu;
    if (given == GotoPointAnswer::kCancel) return GotoStep::kCancel;
    if (given == GotoPointAnswer::kAgain) continue;
    tag_t curve = NULL_TAG;
    int answer = 0;
    goto_select_curve(&title, diameter, &curve, &answer);
    // Back from the curve selection returns to the reference point and not to the method menu.
    if (answer == 1) continue;
    if (answer == 2) return GotoStep::kCancel;
    if (answer == 3) return GotoStep::kMenu;
    // Taken after the selection, because the user can change the diameter there.
    const double radius = *diameter * 0.5;
    int status = 0;
    scm501(&curve, &method, reference, &radius, matrix, point, &status);
    gt310(&curve);
    if (status == TOOL_POSITION_FOUND) return GotoStep::kPoint;
    // After the message the loop starts again from the reference point; the method is kept.
    mtMessage(status == TOOL_POSITION_PERPENDICULAR ? "Plane Perpendicular to Construction Plane"
                                                     : "No Tool Position");
  }
}

// The tangent-to-two-curves method: the approximate centre, the two curves,
// the position; a failure asks the centre again.
GotoStep goto_two_curves(double* diameter, const int* mode, const double matrix[9], double point[3]) {
  double centre[3] = {};
  const C_MSG_PTR first_title = legacy_menu::counted("Select First Curve");
  for (;;) {
    const GotoPointAnswer given = goto_ask_point("Approximate Tool Center", mode, 1, centre);
    if (given == GotoPointAnswer::kMenu) return GotoStep::kMenu;
    if (given == GotoPointAnswer::kCancel) return GotoStep::kCancel;
    if (given == GotoPointAnswer::kAgain) continue;
    // The inner loop lets Back from the second curve return to the first one without asking for
    // the centre again.
    for (bool centre_again = false; !centre_again;) {
      tag_t first = NULL_TAG;
      int answer = 0;
      goto_select_curve(&first_title, diameter, &first, &answer);
      // Back from the first curve ends the inner loop, which leads to the centre prompt.
      if (answer == 1) break;
      if (answer == 2) return GotoStep::kCancel;
      if (answer == 3) return GotoStep::kMenu;
      tag_t second = NULL_TAG;
      const int second_answer = goto_select_second_curve(&second);
      // gt310 is called for the first curve on each way out: here if no second curve was given,
      // otherwise after the position has been worked out.
      if (second_answer != 4) gt310(&first);
      if (second_answer == 1) continue;  // the first curve is selected again
      if (second_answer == 2) return GotoStep::kCancel;
      if (second_answer == 3) return GotoStep::kMenu;
      if (second_answer != 4) goto_unexpected(__LINE__);
      const double radius = *diameter * 0.5;
      int status = 0;
      k0570(&first, &second, centre, &radius, matrix, point, &status);
      gt310(&first);
      gt310(&second);
      // Indexed directly by status, so the range test has to come before the message, and the
      // order of the texts must follow the status values.
      static constexpr const char* kFailures[] = {"", "", "No Tool Position", "Tool Diameter Too Small",
                                                  "Plane Perpendicular to Construction Plane"};
      if (status == TOOL_POSITION_FOUND) return GotoStep::kPoint;
      if (status < TOOL_POSITION_NONE || status > TOOL_POSITION_PERPENDICULAR) goto_unexpected(__LINE__);
      mtMessage(kFailures[status]);
      centre_again = true;
    }
  }
}

// The method menu; `method` receives the method chosen (0 when the menu
// answered for the caller in `answer`).
void goto_method_menu(int method_state, int point_made, double* feed_rate, int* feed_unit, int* method,
                      int* answer) {
  *method = 0;
  const C_MSG_PTR title = legacy_menu::counted(legacy_menu::fill("Choose %C Generation Method", {kGotoWord}));
  for (;;) {
    // Built anew in each round, since the feed-rate line can have changed.
    legacy_menu::ItemList slots(kGotoMethodSlotWidth);
    slots.add("Choose Generic Point");
    slots.add("Closest Tangent to Curve");
    slots.add("Tangent to Curve End Point");
    slots.add("Tangent to Two Curves");
    slots.add(goto_feed_line(*feed_rate, *feed_unit));
    // The entry appears when there is a point to delete, so answer 10 without one is an internal
    // error.
    if (point_made == 1) slots.add(legacy_menu::fill("Delete Last %C", {kGotoWord}));
    const int flags = 0x8001;
    int chosen = 0;
    gt101(&title, slots.get(), &method_state, &flags, &chosen);
    switch (chosen) {
      case 1:
        *answer = CLSF_GOTO_BACK;
        return;
      case 2:
      case 3:
        *answer = CLSF_GOTO_CANCEL;
        return;
      case 4:
        continue;
      case 5:
      case 6:
      case 7:
      case 8:
        *method = chosen - 4;
        return;
      case 9: {
        int feed_answer = 0;
        goto_ask_feedrate(feed_rate, feed_unit, &feed_answer);
        // Cancel in the feed dialog ends the whole menu; its other answers return here with the
        // feed as it now stands.
        if (feed_answer == 2) {
          *answer = CLSF_GOTO_CANCEL;
          return;
        }
        continue;
      }
      case 10:
        if (point_made != 1) goto_unexpected(__LINE__);
        *answer = CLSF_GOTO_DELETE_LAST;
        return;
      default:
        goto_unexpected(__LINE__);
    }
  }
}

}  // namespace

// Gets one point, or the answer that ends the prompts. A method_state of 1 to 4 repeats that
// method without the menu; 0 shows the menu with the point method preset; a negative one shows it
// with that method preset. After a point by method 2 the state is 2, so the next call goes
// straight to its prompts, while -2 brings the menu with entry 2 preset. States beyond 4 in size
// are an internal error.
void scm500(int* method_state, double* diameter, const int* mode, const int* point_made, const double matrix[9],
            double point[3], int* feed_unit, double* feed_rate, int* answer) {
  *answer = CLSF_GOTO_POINT;
  bool show_menu = true;
  int method = 0;
  if (*method_state < 0) {
    *method_state = -*method_state;
  } else if (*method_state == 0) {
    *method_state = kGotoPointMethod;
  } else if (*method_state <= kGotoTwoCurves) {
    show_menu = false;
    method = *method_state;
  }
  if (*method_state > kGotoTwoCurves) goto_unexpected(__LINE__);
  for (;;) {
    if (show_menu) {
      goto_method_menu(*method_state, *point_made, feed_rate, feed_unit, &method, answer);
      // A method of 0 means that the menu has already filled in the answer.
      if (method == 0) return;
    }
    // The menu can be skipped in the first round alone, so Back out of a repeated method leads to
    // the menu and not to the same prompt again.
    show_menu = true;
    GotoStep step = GotoStep::kMenu;
    if (method == kGotoPointMethod) {
      GotoPointAnswer given = GotoPointAnswer::kAgain;
      while (given == GotoPointAnswer::kAgain) given = goto_ask_point("Goto", mode, 0x8001, point);
      step = given == GotoPointAnswer::kGiven    ? GotoStep::kPoint
             : given == GotoPointAnswer::kCancel ? GotoStep::kCancel
                                                 : GotoStep::kMenu;
    } else if (method == kGotoTwoCurves) {
      step = goto_two_curves(diameter, mode, matrix, point);
    } else {
      step = goto_one_curve(method, diameter, mode, matrix, point);
    }
    if (step == GotoStep::kCancel) {
      *answer = CLSF_GOTO_CANCEL;
      return;
    }
    if (step == GotoStep::kPoint) {
      *method_state = method;
      *answer = CLSF_GOTO_POINT;
      return;
    }
  }
}

// Selects a curve and offers the tool diameter as an extra entry beside it. Answers 1 to 3 are
// passed on as they come and 4 means a curve was picked. A diameter typed here is stored in the
// caller's variable at once, so it stays even if the selection is then given up.
void goto_select_curve(const C_MSG_PTR* title, double* diameter, tag_t* curve, int* answer) {
  b124();
  const int splines = ENTITY_SPLINE, points = ENTITY_POINT;
  b123(&splines);
  b122(&points);
  for (;;) {
    legacy_menu::ItemList options(kGotoDiameterSlotWidth);
    options.add(legacy_menu::fill("Tool Diameter - %10.4F", {legacy_menu::real4(*diameter)}));
    const int flags = 5;
    int picked = 0;
    b104(title, &flags, options.get(), &picked, curve);
    if (picked >= 1 && picked <= 3) {
      *answer = picked;
      return;
    }
    if (picked == 4) continue;
    // Answer 6 is the diameter entry; what is left at this point is a pick.
    if (picked != 6) {
      *answer = 4;
      return;
    }
    // "Enter Tool Diameter": OK takes the value typed (0 or more); Back
    // returns to the selection with the diameter as it was.
    const C_MSG_PTR prompt = legacy_menu::counted("Enter Tool Diameter");
    const int entered = goto_ask_real(prompt, "Diameter*", 1, 0.0, CLSF_GOTO_MAX_DIAMETER, diameter);
    // Cancel ends the selection, while OK and Back go round the loop, which shows the diameter as
    // it now is.
    if (entered == 2) {
      *answer = 2;
      return;
    }
  }
}

// Turns the picker's answer 5 into 4, so that both curve selections report a pick by the same
// number; the picker's own 4 asks again.
int goto_select_second_curve(tag_t* curve) {
  const int mode = 5;
  for (;;) {
    int answer = 0;
    b100("Select Second Curve", &mode, &answer, curve);
    if (answer == 4) continue;
    return answer == 5 ? 4 : answer;
  }
}

// Shows the unit and the value of the feed rate and lets either be changed. Both are written to
// the caller's variables as soon as they are accepted, so a later Back or Cancel does not undo
// them.
void goto_ask_feedrate(double* feed_rate, int* feed_unit, int* answer) {
  *answer = 3;
  static constexpr const char* kUnitNames[] = {"IPM", "IPR", "MMPM", "MMPR", "None"};
  const C_MSG_PTR title = legacy_menu::counted(legacy_menu::fill("%C Feedrate", {kGotoWord}));
  const C_MSG_PTR units_title = legacy_menu::counted(legacy_menu::fill("%C Feedrate Units", {kGotoWord}));
  for (;;) {
    legacy_menu::ItemList lines(kGotoFeedSlotWidth);
    // Units 1 to 4 map to names 0 to 3, and anything else shows "None": unit 3 gives index 2,
    // MMPM.
    const int unit_index = *feed_unit >= 1 && *feed_unit <= 4 ? *feed_unit - 1 : 4;
    lines.add(legacy_menu::fill("Units    - %C", {kUnitNames[unit_index]}));
    lines.add(legacy_menu::fill("Feedrate - %.4F", {legacy_menu::real4(*feed_rate)}));
    const int none = 0, flags = 0x8001;
    int chosen = 0;
    gt151(&title, lines.get(), &none, &flags, &chosen);
    if (chosen >= 1 && chosen <= 3) {
      *answer = chosen;
      return;
    }
    if (chosen == 4) continue;
    if (chosen == 6) {
      // The value: OK takes it and ends the dialog; Back returns to it.
      const int entered =
          goto_ask_real(title, "Feedrate*", 0x8000, -CLSF_GOTO_MAX_FEED_RATE, CLSF_GOTO_MAX_FEED_RATE, feed_rate);
      // Cancel and OK on the value end the dialog.
      if (entered == 2 || entered == 3) {
        *answer = entered;
        return;
      }
      continue;
    }
    // The unit menu.
    for (;;) {
      legacy_menu::ItemList units(kGotoUnitSlotWidth);
      for (const char* name : kUnitNames) units.add(name);
      const int current = unit_index + 1, unit_flags = 0x8001;
      int picked = 0;
      gt101(&units_title, units.get(), &current, &unit_flags, &picked);
      if (picked == 4) continue;
      if (picked == 2) {
        *answer = 2;
        return;
      }
      // The fifth entry is "None" and stores unit 0; the others store 1 to 4, so answer 7 gives
      // unit 3. Back and OK match none of these and leave the unit alone.
      if (picked >= 5 && picked <= 9) *feed_unit = picked == 9 ? 0 : picked - 4;
      break;
    }
  }
}

namespace {

// What one run of the GOTO insertion keeps from point to point.
struct GotoRun {
  int record_kind = 1;       // 1 GOTO x, y, z; 2 with the tool axis
  int axis_default = 2;      // "Tool Axis" default item
  double axis[3] = {0.0, 0.0, 1.0};
  // Guards a single read of the tool; reading it again would overwrite a diameter typed by the
  // user.
  bool tool_read = false;
  int tool_type = 0;
  double tool_data[ED_TOOL_VALUES] = {};
  // Used to work out tangent positions and open to change by the user; the displayed tool is drawn
  // from tool_data and does not follow it.
  double diameter = 0.0;
  int frame_state = 0;       // 0 not read, 1 the work coordinate system, 2 an MSYS record in the file
  double origin[3] = {};
  // Three rows, the x, y and z axes of the coordinate system.
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Zero, positive and negative values have different meanings, set out at scm500.
  int method_state = 0;
  double feed_rate = TOOL_FEED_NONE;
  int feed_unit = 0;
  // The feed as last written to the file, in contrast to feed_rate, which is what the user has
  // asked for.
  double last_feed_rate = TOOL_FEED_NONE;
  int last_feed_unit = 0;
  double feed_before = TOOL_FEED_NONE;  // the last written feed before the last point
  int unit_before = 0;
  int feed_written = 0;
  // 1 while the last point can be taken back. One step is kept, so it drops to 0 after a deletion.
  int point_made = 0;
  int point_count = 0;
  double previous[3] = {};
  // Lets a deletion restore previous, so the next point is joined to the right one.
  double before_previous[3] = {};
};

// "Tool Axis" with "Yes" and "No": the menu's answer.
int goto_ask_tool_axis(const GotoRun& run) {
  const C_MSG_PTR title = legacy_menu::counted("Tool Axis");
  const C_LIST choices = platform::list_of("Yes*No*");
  const int flags = 0;
  int answer = 0;
  gt101(&title, &choices, &run.axis_default, &flags, &answer);
  return answer;
}

// Takes the last point back: its GOTO record and the feed-rate record
// written with it.
void goto_delete_last(const int* unit, ED_descriptor* work, GotoRun* run) {
  for (int records = run->feed_written == 1 ? 2 : 1; records > 0; --records) {
    ED_handle record{};
    double number = 0.0;
    int status = 0;
    // Asked again in each round, because the record found before has just been deleted.
    ed08(unit, work, &record, &number, &status);
    ed35(unit, work, &record, &record, &status);
  }
  std::copy(run->before_previous, run->before_previous + 3, run->previous);
  --run->point_count;
  // Going back to the earlier feed makes the next point write its feed-rate record again if the
  // feed still differs.
  run->last_feed_rate = run->feed_before;
  run->last_feed_unit = run->unit_before;
  run->feed_written = 0;
  run->point_made = 0;
  // The negative state makes scm500 show its menu and not repeat the method at once.
  run->method_state = -run->method_state;
}

// Writes one point (absolute): the MSYS record first when the file has
// none, a feed-rate record when the feed changed, the GOTO record in the
// coordinate system; then shows the tool there and joins it to the previous
// point. False when the work file refused the GOTO record.
bool goto_write_point(const int* unit, ED_descriptor* work, double position[2], const double point[3],
                      GotoRun* run) {
  int status = 0;
  if (run->frame_state == 1) {
    const int msys = 9;
    double values[9];
    std::copy(run->origin, run->origin + 3, values);
    // Six values are enough, as the third axis follows from the first two; clsf_insert_gotos
    // rebuilds it in the same way when it reads a frame.
    std::copy(run->matrix, run->matrix + 6, values + 3);
    ed29(unit, work, position, &msys, values, &status);
    if (status != ED_OK) return false;
    // Marks the record as written, so that later points do not add another.
    run->frame_state = 2;
  }
  // Saved before scm505, which updates the last feed; both a refused GOTO and a later deletion
  // need the old values.
  run->feed_before = run->last_feed_rate;
  run->unit_before = run->last_feed_unit;
  scm505(unit, work, position, &run->feed_rate, &run->feed_unit, &run->last_feed_rate, &run->last_feed_unit,
         &run->feed_written);
  double values[6];
  // The first three values are the point in the coordinate system, the last three the tool axis
  // turned into it.
  m514(run->origin, run->matrix, point, values);
  h105(run->axis, run->matrix, values + 3);
  ed29(unit, work, position, &run->record_kind, values, &status);
  if (status != ED_OK) {
    if (run->feed_written == 1) {  // the feed-rate record goes with the point it was written for
      ED_handle record{};
      double number = 0.0;
      int ignored = 0;
      ed08(unit, work, &record, &number, &ignored);
      ed35(unit, work, &record, &record, &ignored);
      run->last_feed_rate = run->feed_before;
      run->last_feed_unit = run->unit_before;
      run->feed_written = 0;
    }
    return false;
  }
  run->point_made = 1;
  double shown[ED_TOOL_VALUES + 3] = {};
  std::copy(run->tool_data, run->tool_data + ED_TOOL_VALUES, shown);
  const int first_flag = 1, second_flag = 0, third_flag = -1;
  tool_ftn_display_at_point_old(point, run->axis, &run->tool_type, shown, &first_flag, &second_flag, &third_flag);
  ++run->point_count;
  // The first point has nothing to be joined to, so lines start with the second.
  if (run->point_count >= 2) {
    const double segment[6] = {run->previous[0], run->previous[1], run->previous[2], point[0], point[1], point[2]};
    const int color = -1, font = 7, width = 1, view = 1;
    gt503(&color, segment, &font, &width, &view);
  }
  // previous has to be shifted before it is overwritten with the new point.
  std::copy(run->previous, run->previous + 3, run->before_previous);
  std::copy(point, point + 3, run->previous);
  return true;
}

// The tool axis of a point (record kind 2): 1 back to the method menu, 2
// cancel, 3 an axis given (unit).
int goto_ask_axis(GotoRun* run) {
  for (;;) {
    const int options = 0, selected = 0, method = 4;
    int answer = 0;
    // Works on a copy, so that Back, Cancel or a zero axis leaves the last good axis in place.
    double axis[3] = {run->axis[0], run->axis[1], run->axis[2]};
    b600("Tool Axis", &options, &selected, &method, axis, &answer);
    if (answer == 1 || answer == 2) return answer;
    if (answer != 3 && answer != 5) goto_unexpected(__LINE__);
    double unit_axis[3], length = 0.0;
    vunt3(axis, unit_axis, &length);
    // Written as a negation so that a NaN length is caught along with zero.
    if (!(length > 0.0) || !std::isfinite(length)) continue;  // a zero axis is asked again
    std::copy(unit_axis, unit_axis + 3, run->axis);
    return 3;
  }
}

}  // namespace

// Runs the insertion in rounds: each asks for the tool axis, opens the work file, and inserts
// points until scm500 or a prompt ends them. Back from the method menu closes the insertion and
// starts a new round with the same run, so tool, feed and last point carry over; other endings
// return. A null increment gives steps of 10.
void clsf_insert_gotos(const int* unit, ED_descriptor* work, const double* increment) {
  GotoRun run;
  int axis_answer = goto_ask_tool_axis(run);
  if (axis_answer == legacy_menu::kBack || axis_answer == legacy_menu::kCancel) return;
  for (;;) {
    if (axis_answer == legacy_menu::kAlternate) return;
    // An OK without a choice matches neither branch and keeps the record kind of the round before,
    // or plain GOTO records in the first.
    if (axis_answer == legacy_menu::kFirstEntry) {
      run.axis_default = 1;
      run.record_kind = 2;
    } else if (axis_answer == legacy_menu::kFirstEntry + 1) {
      run.axis_default = 2;
      run.record_kind = 1;
    }
    int kind = 0;
    ed02(unit, work, &kind);
    if (kind < ED_KIND_CLSF) return;
    ED_handle record{};
    double position[2] = {0.0, increment ? *increment : 10.0};
    clsf_insertion_record(unit, work, &record, &position[0]);
    int status = 0;
    ed09(unit, work, &record, position, &status);
    // Created after the descriptor has been placed, and closed by finish below before any new
    // round begins.
    ClsfInsertion insertion(unit, work);
    if (!run.tool_read) {
      ed262(unit, &record, &run.tool_type, run.tool_data, &status);
      run.diameter = run.tool_data[0];
      // From tool type 4 up, the first tool value is replaced by the diameter this call supplies.
      if (run.tool_type >= 4) ccd_ftn_ask_tl_mlg_dia(&run.diameter);
      run.tool_read = true;
    }
    if (run.frame_state == 0) {
      double values[9];
      clsf_find_msys_goto(unit, work, &run.frame_state, values);
      std::copy(values, values + 3, run.origin);
      std::copy(values + 3, values + 9, run.matrix);
      // The values hold the origin and two axes; the third row is worked out from those two.
      vcru3(run.matrix, run.matrix + 3, run.matrix + 6);
    }
    int answer = 0;
    for (;;) {
      const int mode = 0;
      double point[3] = {};
      scm500(&run.method_state, &run.diameter, &mode, &run.point_made, run.matrix, point, &run.feed_unit,
             &run.feed_rate, &answer);
      if (answer == CLSF_GOTO_BACK || answer == CLSF_GOTO_CANCEL) break;
      if (answer == CLSF_GOTO_DELETE_LAST) {
        // A deletion writes nothing new and goes straight back for the next point.
        goto_delete_last(unit, work, &run);
        continue;
      }
      if (run.record_kind == 2) {
        const int given = goto_ask_axis(&run);
        if (given == 1) continue;
        if (given == 2) {
          answer = CLSF_GOTO_CANCEL;
          break;
        }
      }
      if (!goto_write_point(unit, work, position, point, &run)) {
        answer = CLSF_GOTO_CANCEL;  // the work file is full: the insertion ends with its report
        break;
      }
    }
    // Reached by every way out of the point loop, including a refused record, so the insertion is
    // closed in each case.
    insertion.finish(&status);
    if (status == 2) {
      gt231();
      legacy_menu::show("CLSF Overflow");
      return;
    }
    if (answer != CLSF_GOTO_BACK) return;
    // The new round starts at the method menu with the point method preset, instead of repeating
    // the last method.
    run.method_state = 0;
    axis_answer = goto_ask_tool_axis(run);
    if (axis_answer <= legacy_menu::kCancel) return;
  }
}
