/*
 * Runs the menus that set a move's method and values, with one body of code for milling and one
 * for turning, each driven by a group table that supplies the texts and the move to edit. A menu
 * loop picks a step function from the answer; the step asks for its values, writes them into the
 * common block and returns a Step telling the loop to show the menu again, finish or cancel. The
 * stored method is written only once a step's values are accepted, so backing out keeps the old
 * one. The verify display reads the same move without changing it.
 */
#include "legacy/ui_engage_retract.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "host/geom/math.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/lists.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "host/legacy/pickers.hpp"
#include "host/legacy/turning_moves.hpp"
#include "legacy/ui_legacy_ask.hpp"
#include "legacy/ui_legacy_entry.hpp"
#include "legacy/ui_legacy_help.hpp"
#include "legacy/ui_legacy_text.hpp"
#include "platform/counted_text.hpp"

namespace {

using namespace legacy_menu;

// Handed to VEC3_unitize when a stored vector is split into direction and length for the verify
// display.
constexpr double kUnitiseTolerance = 1e-10;

// What a step of a method menu leads to.
enum class Step { Menu, Done, Cancel };

// A marker with a four-character label at a point.
void mark_point(const double at[3], const char* label) {
  // The host calls take every argument by address, so even constants need a named variable. The
  // length of 4 must match the labels passed in, \" Eng\" and \" Ret\".
  const int color = -1, kind = 1, all_views = -1, length = 4;
  const double size = 0.1;
  gt502(&color, at, &kind, &all_views);
  gt523(&color, at, label, &length, &size);
}

// --- Milling.

enum MillMethod : int {
  // These numbers are what move.method holds in the parameter block, so they must not be
  // renumbered. The value 5 is recognised when read, but no step here stores it.
  kMillNone = 0,
  kVectorOnly = 1,
  kVectorPlane = 2,
  kAngleAnglePlane = 3,
  kAngleAngleDist = 4,
  kNotOffered = 5,
  kToolAxis = 6,
  kMillPoint = 7,
  kAutomatic = 8,
};

// The menu's answers once normalised: the entries from Tool Axis on skip
// the method that is not offered.
enum MillChoice : int {
  // Answers 1 to 4 are Back, Cancel, OK and the alternate action, so entry n of the menu arrives
  // as n + 4: None, the first entry, is 5.
  kChooseNone = 5,
  kChooseVectorOnly = 6,
  kChooseVectorPlane = 7,
  kChooseAngleAnglePlane = 8,
  kChooseAngleAngleDist = 9,
  kChooseToolAxis = 11,
  kChoosePoint = 12,
  kChooseAutomatic = 13,
};

constexpr int kShortMenuType = 250;  // four entries, the point fourth
constexpr int kAutomaticType = 110;  // the only type offered Automatic
constexpr int kMillSlotWidth = 17;   // "Angle,Angle,Plane"
constexpr int kMillEntries = 8;
constexpr int kShortEntries = 4;

// The texts and fields of the engage or retract group.
struct MillGroup {
  const char* word;  // in the verify display's titles and messages
  const char* help;
  const char* point_item;
  const char* title;
  const char* vector_cue;
  const char* plane_cue;
  const char* angles_title;
  const char* angles_distance_title;
  const char* point_cue;
  const char* label;
  bool plane_back_to_vector;  // Back at the plane asks the vector again; else the menu
  // A function rather than a reference, so the parameter block is looked up when a menu or display
  // runs and not while the constant tables are being initialised.
  millgp_move_s& (*move)();
};

millgp_move_s& engage_move() { return millgp().engage; }
millgp_move_s& retract_move() { return millgp().retract; }

const MillGroup kMillEngage = {"Engage",
                               "CAM_Engagetx",
                               "From a Point",
                               "Engage Definition**Verify Engage Values",
                               "Engage Vector",
                               "Engage Plane",
                               "Engage Angles",
                               "Engage Angle/Angle/Distance",
                               "Engage Point",
                               " Eng",
                               true,
                               engage_move};
const MillGroup kMillRetract = {"Retract",
                                "CAM_Retractta",
                                "To a Point",
                                "Retract Definition**Verify Retract Value",
                                "Retract Vector",
                                "Retract Plane",
                                "Retract Angles",
                                "Retract Angle/Angle/Distance",
                                "Retract Point",
                                " Ret",
                                false,
                                retract_move};

// Builds all eight slots first and then cuts the list through its count, so a hidden entry is
// still in the list but is not offered. Type 110 shows eight entries, type 250 shows four and the
// others show seven, which leaves out Automatic because it stands last.
C_LIST mill_choices(const MillGroup& g, int type) {
  const C_MSG_PTR source =
      counted(std::string("None*Vector Only*Vector,Plane*Angle,Angle,Plane*Angle,Angle,Dist*Tool Axis*") +
              g.point_item + "*Automatic*");
  C_LIST list;
  const int width = kMillSlotWidth;
  // The slot number serves both as the target slot and as the position in the starred source text,
  // so the two orders are the same.
  for (int slot = 1; slot <= kMillEntries; ++slot) m052(&list, &slot, &width, &source, &slot);
  if (type == kShortMenuType) {
    const C_MSG_PTR pair = counted(std::string("Angle,Angle,Plane*") + g.point_item + "*");
    // Overwrites slot 4, which held Angle,Angle,Plane, with the second text of the pair, the
    // point. normalise and mill_default both depend on the point being fourth in the short menu.
    const int fourth = 4, second = 2;
    m052(&list, &fourth, &width, &pair, &second);
    list.count = kShortEntries;
  } else {
    list.count = type == kAutomaticType ? kMillEntries : kMillEntries - 1;
  }
  return list;
}

// The entry the menu opens on; 0 (none) for a method the menu does not hold.
int mill_default(int method, int type, int count) {
  // Methods 0 to 4 sit one entry further down, so method 2 opens on entry 3. From Tool Axis on,
  // the skipped method 5 cancels that shift and method 6 is entry 6.
  int entry = 0;
  if (method >= kMillNone && method <= kAngleAngleDist)
    entry = method + 1;
  else if (method == kNotOffered)
    entry = 1;
  else if (method >= kToolAxis && method <= kAutomatic)
    entry = method;
  if (type == kShortMenuType) {
    if (method == kMillPoint) entry = kShortEntries;
    // The fourth entry of the short menu is the point: it must not stand
    // for Angle,Angle,Plane.
    if (method == kAngleAnglePlane) entry = 0;
  }
  // Drops a default that the cut list does not show: Automatic gives entry 8, which becomes 0 for
  // a type with seven entries, and Tool Axis gives 6, which becomes 0 in the short menu.
  return entry <= count ? entry : 0;
}

// Maps a raw answer to a MillChoice. Tool Axis is entry 6 and arrives as 10, so it becomes 11, and
// Automatic goes from 12 to 13. In the short menu the fourth entry arrives as 8 and is turned into
// 12, the point. Answers below 10 otherwise pass unchanged, Back, Cancel, OK and the alternate
// action among them.
int normalise(int chosen, int type) {
  if (chosen >= 10) ++chosen;
  if (type == kShortMenuType && chosen == kChooseAngleAnglePlane) chosen = kChoosePoint;
  return chosen;
}

// One run of a milling menu: its group, the move it edits and the vector
// constructor's method, which starts at 0 and is held while the menu runs.
struct MillRun {
  const MillGroup& g;
  millgp_move_s& move;
  int constructor_method = 0;
};

// The one place where the milling steps store a method. Call it after the values are in the move,
// since the method tells mill_verify which of them to read.
Step finish(millgp_move_s& move, int method) {
  move.method = method;
  return Step::Done;
}

// The constructor works directly on the move's vector, whose length is the distance, so there is
// no separate distance to store. An answer other than OK or Cancel goes back to the menu with the
// method unchanged.
Step vector_only(MillRun& r) {
  const C_MSG_PTR cue = counted(r.g.vector_cue);
  int moved = 0;
  UI_CAM_ask_move_vector_and_distance(&cue, &r.constructor_method, r.move.vector, &moved);
  if (moved == kOk) return finish(r.move, kVectorOnly);
  return moved == kCancel ? Step::Cancel : Step::Menu;
}

// The plane step: the plane's point and normal stored on acceptance.
int ask_plane(const MillRun& r) {
  // The raw answer goes back to the caller because Back means different things: vector_plane may
  // ask the vector again or return to the menu, while angles_plane asks the angles again.
  const C_MSG_PTR cue = counted(r.g.plane_cue);
  int planed = 0;
  legacy_ask_plane(&cue, r.move.point, r.move.normal, &planed);
  return planed;
}

// Asks the vector and then the plane, and stores the method only when both are accepted. The loop
// repeats in one case, Back at the plane in a group that has plane_back_to_vector set.
Step vector_plane(MillRun& r) {
  const int zero = 0;
  for (;;) {
    int given = 0;
    b600(r.g.vector_cue, &zero, &zero, &r.constructor_method, r.move.vector, &given);
    if (given == kCancel) return Step::Cancel;
    // The constructor accepts with OK (the vector as it was) or with a vector given.
    if (given != kOk && given != LEGACY_PICK_GIVEN) return Step::Menu;
    const int planed = ask_plane(r);
    if (planed == kOk) return finish(r.move, kVectorPlane);
    if (planed == kCancel) return Step::Cancel;
    // For engage, Back at the plane goes round the loop to the vector; for retract it leaves for
    // the method menu, as does any answer not handled above.
    if (planed != kBack || !r.g.plane_back_to_vector) return Step::Menu;
  }
}

// The angles are edited in place: they stay edited when the plane is cancelled.
Step angles_plane(MillRun& r) {
  const C_MSG_PTR title = counted(r.g.angles_title);
  C_LIST labels = platform::list_of("Angle 1*Angle 2*Distance*");
  // Hides the third label, Distance: this method takes its distance from the plane, and the count
  // must also match the two values in move.angle.
  labels.count = 2;
  const int flags = 0;
  for (;;) {
    int entered = 0;
    gt118(&title, &labels, &flags, &entered, r.move.angle);
    if (entered == kBack || entered == kAlternate) return Step::Menu;
    if (entered == kCancel) return Step::Cancel;
    // Reached with the angles already in the move. Any plane answer except OK and Cancel falls
    // through to the loop and asks the angles again, in both groups.
    const int planed = ask_plane(r);
    if (planed == kOk) return finish(r.move, kAngleAnglePlane);
    if (planed == kCancel) return Step::Cancel;
  }
}

// Edited on a copy: stored only when accepted.
Step angles_distance(MillRun& r) {
  const C_MSG_PTR title = counted(r.g.angles_distance_title);
  C_LIST labels = platform::list_of("Angle 1*Angle 2*Distance*");
  labels.count = 3;
  const int flags = 0;
  // The two angles and the distance are separate fields of the move, so they are gathered into one
  // array for the entry and split again after acceptance.
  double values[3] = {r.move.angle[0], r.move.angle[1], r.move.distance};
  int entered = 0;
  gt118(&title, &labels, &flags, &entered, values);
  if (entered == kBack || entered == kAlternate) return Step::Menu;
  if (entered == kCancel) return Step::Cancel;
  std::copy_n(values, 2, r.move.angle);
  r.move.distance = values[2];
  return finish(r.move, kAngleAngleDist);
}

// The distance is edited in place; 0 is asked again without a word.
Step tool_axis(MillRun& r) {
  static const C_MSG_PTR kTitle = counted("Tool Axis/Distance");
  static const C_LIST kLabels = platform::list_of("Distance*");
  const int flags = 0;
  for (;;) {
    int entered = 0;
    gt118(&kTitle, &kLabels, &flags, &entered, &r.move.distance);
    if (entered == kBack) return Step::Menu;
    if (entered == kCancel) return Step::Cancel;
    // The alternate action and a distance of exactly 0 both repeat the entry, so this step cannot
    // finish with a zero distance. The test is an exact comparison without tolerance, so a tiny
    // distance is accepted.
    if (entered == kAlternate || r.move.distance == 0.0) continue;
    return finish(r.move, kToolAxis);
  }
}

Step mill_point(MillRun& r) {
  const int mode = 0, flags = 0;
  double at[3];
  // The constructor starts from the stored point but works on a copy, so Back and Cancel leave the
  // move's point as it was.
  std::copy_n(r.move.point, 3, at);
  for (;;) {
    int given = 0;
    b401(r.g.point_cue, &mode, &flags, &given, at);
    if (given == kBack) return Step::Menu;
    if (given == kCancel) return Step::Cancel;
    if (given != LEGACY_PICK_GIVEN) continue;  // OK without a point: the constructor again
    std::copy_n(at, 3, r.move.point);
    mark_point(r.move.point, r.g.label);
    return finish(r.move, kMillPoint);
  }
}

// Declared ahead because the menu's alternate action calls it, while its definition follows with
// the display helpers.
void mill_verify(const MillGroup& g);

// Shows the method menu until a step finishes or the user leaves. Steps that return Step::Menu
// bring the same menu back.
void mill_menu(const MillGroup& g, int* answer) {
  UI_LEGACY_help_context help(g.help);
  // Acceptance is set in advance, so OK and a finished step can simply return; only Back and
  // Cancel overwrite it. OK on the menu itself changes nothing and keeps the present method.
  set_answer(answer, kOk);
  // Made outside the loop so that the constructor's method carries over when the user returns to
  // the menu and picks a vector step again.
  MillRun run{g, g.move()};
  const int type = globap().operation_type;
  const C_LIST choices = mill_choices(g, type);
  const C_MSG_PTR title = counted(g.title);
  // Worked out once, because a step that changes the method also ends the menu, so the default
  // cannot go stale inside the loop.
  const int default_entry = mill_default(run.move.method, type, choices.count);
  const int flags = 2;  // the alternate action: the verify display
  for (;;) {
    int chosen = 0;
    gt101(&title, &choices, &default_entry, &flags, &chosen);
    Step step = Step::Menu;
    switch (normalise(chosen, type)) {
      case kBack:
      case kCancel: return set_answer(answer, chosen);
      case kOk: return;
      // The step stays Step::Menu here, so the method menu returns after the display closes.
      case kAlternate: mill_verify(g); break;
      case kChooseNone: step = finish(run.move, kMillNone); break;
      case kChooseVectorOnly: step = vector_only(run); break;
      case kChooseVectorPlane: step = vector_plane(run); break;
      case kChooseAngleAnglePlane: step = angles_plane(run); break;
      case kChooseAngleAngleDist: step = angles_distance(run); break;
      case kChooseToolAxis: step = tool_axis(run); break;
      case kChoosePoint: step = mill_point(run); break;
      case kChooseAutomatic: step = finish(run.move, kAutomatic); break;
      default: break;  // an answer outside the menu: the menu again
    }
    if (step == Step::Cancel) return set_answer(answer, kCancel);
    if (step == Step::Done) return;
  }
}

// --- Verify display.

// A value entry for display only: what the user types there goes nowhere.
void show_values(const std::string& title, std::string_view labels_text, int count, double* values) {
  const C_MSG_PTR shown_title = counted(title);
  C_LIST labels = platform::list_of(labels_text);
  labels.count = count;
  const int flags = 0;
  int answer = 0;
  gt118(&shown_title, &labels, &flags, &answer, values);
}

// A vector has no position of its own, so it is drawn from the origin of the work coordinate
// system.
void draw_vector_at_work_origin(const double vector[3]) {
  double origin[3];
  WCS_ask_origin(origin);
  b601(origin, vector);
}

// The display call wants a full nine-value orientation, so h099 builds one from the normal before
// the plane is drawn at the move's point.
void draw_plane(const millgp_move_s& move) {
  const int color = -1;
  double orientation[9];
  h099(move.normal, orientation);
  gt546(&color, move.point, orientation);
}

// The unit vector in work coordinates (three values) and the length (the fourth).
void unit_vector_and_length(const double vector[3], double out[4]) {
  double unit[3];
  VEC3_unitize(vector, kUnitiseTolerance, &out[3], unit);
  mapvaw(unit, out);
}

// Fills one array with the current method's values in the order of its labels and shows it. The
// count passed to show_values must equal the number of values filled, and the array of 10 is sized
// for Vector-PLANE, the longest case.
void mill_verify(const MillGroup& g) {
  const millgp_move_s& move = g.move();
  const std::string word = g.word;
  double values[10] = {};
  switch (move.method) {
    case kVectorOnly:
      unit_vector_and_length(move.vector, values);
      // The label text is the ten-entry one of Vector-PLANE, and the count of 4 cuts it to I, J, K
      // and Dist.
      show_values(word + " Vector-DIST", "I*J*K*Dist*XC*YC*ZC*I*J*K*", 4, values);
      draw_vector_at_work_origin(move.vector);
      return;
    case kVectorPlane:
      unit_vector_and_length(move.vector, values);
      // Slots 0 to 3 hold the direction and length, so the point starts at 4 and the normal at 7.
      mappaw(move.point, values + 4);
      mapvaw(move.normal, values + 7);
      show_values(word + " Vector-PLANE", "I*J*K*Dist*XC*YC*ZC*I*J*K*", 10, values);
      draw_vector_at_work_origin(move.vector);
      draw_plane(move);
      return;
    case kAngleAnglePlane:
      std::copy_n(move.angle, 2, values);
      // With only two angles in front, the point starts at 2 and the normal at 5, which makes
      // eight values.
      mappaw(move.point, values + 2);
      mapvaw(move.normal, values + 5);
      show_values(word + " Angle,Angle,Plane", "Angle 1*Angle 2*XC*YC*ZC*I*J*K*", 8, values);
      draw_plane(move);
      return;
    case kAngleAngleDist:
      std::copy_n(move.angle, 2, values);
      values[2] = move.distance;
      show_values(word + " Angle,Angle,Distance", "Angle 1*Angle 2*Distance*", 3, values);
      return;
    case kToolAxis:
      // The direction comes from the milling block itself, shared by engage and retract; only the
      // distance belongs to the move.
      mapvaw(millgp().tool_axis, values);
      values[3] = move.distance;
      show_values(word + " Tool Axis", "I*J*K*Distance*", 4, values);
      return;
    case kMillPoint:
      mark_point(move.point, g.label);
      mappaw(move.point, values);
      show_values(word + " Point", "XC*YC*ZC*", 3, values);
      return;
    case kAutomatic: return;  // nothing to show
    case kNotOffered: return signal_and_show("Not Implemented");
    // None ends here, as does a method number that is not known, with a message such as \"No
    // Engage Defined\".
    default: return signal_and_show("No " + word + " Defined");
  }
}

// --- Turning.

enum TurnMethod : int {
  // These numbers are stored in move.method, and 1 and 2 are also passed to um3061 to say which
  // form of the move is given. They differ from the menu entries up to Angle/Distance, where entry
  // is method + 1.
  kTurnNone = 0,
  kTurnVector = 1,
  kTurnAngleDistance = 2,
  kTurnNotOffered = 3,
  kTurnPoint = 4,
  kTurnCircular = 5,
};

// The entries of the method menu.
enum TurnEntry : int {
  kEntryNone = 1,
  kEntryVector = 2,
  kEntryAngleDistance = 3,
  kEntryPoint = 4,
  kEntryCircular = 5,
};

constexpr int kTurnLabelWidth = 14;  // "ENGAGE VEC XM "

struct TurnGroup {
  const char* help;
  const char* title;
  const char* point_item;
  const char* point_cue;
  const char* label;
  const char* values_title;
  const char* value_labels;    // vector XM, vector YM, angle, distance, radius
  const char* value_help[3];   // of the Vector, Angle/Distance and Circular steps; null: none
  bool circular_zero_is_none;  // a circular move of angle or radius 0 stores None
  lathep_move_s& (*move)();
};

lathep_move_s& turn_engage_move() { return lathep().engage; }
lathep_move_s& turn_retract_move() { return lathep().retract; }

// value_step picks labels by position, so the five value labels must keep the same order and the
// same padded width in both turning tables.
const TurnGroup kTurnEngage = {"CAM_Engmethod",
                               "Specify Engage Method",
                               "From a Point",
                               "Engage Point",
                               " Eng",
                               "Specify Engage Values",
                               "ENGAGE VEC XM *ENGAGE VEC YM *ENGAGE ANGLE  *ENGAGE DIST   *Engage Radius *",
                               {"Ui_CAM_Dclengvec", "Ui_CAM_Dclengang", "Ui_CAM_Dclengcirc"},
                               false,
                               turn_engage_move};
const TurnGroup kTurnRetract = {"CAM_Dcl_Retmeth",
                                "Specify Retract Method",
                                "To a Point",
                                "Retract Point",
                                " Ret",
                                "Specify Retract Values",
                                "RETRACT VEC XM*RETRACT VEC YM*RETRACT ANGLE *RETRACT DIST  *Retract Radius*",
                                {nullptr, nullptr, nullptr},
                                true,
                                turn_retract_move};

// The entry the menu opens on (and OK runs); 0 (none) for a method the menu
// does not hold.
int turn_default(int method) {
  // Method 2, Angle/Distance, opens on entry 3. Point and Circular need no shift, because the
  // method that is not offered takes up the number the leading None entry adds.
  if (method >= kTurnNone && method <= kTurnAngleDistance) return method + 1;
  if (method == kTurnNotOffered) return kEntryNone;
  return method == kTurnPoint || method == kTurnCircular ? method : 0;
}

// A value step: its two labels in the group's list and its help context.
struct ValueStep {
  int first_label;
  int second_label;
  int help_index;
};

// Label positions count from 1 in value_labels and help positions from 0 in value_help. Circular
// takes labels 3 and 5, so it shares the angle label with Angle/Distance and adds the radius.
ValueStep value_step(int entry) {
  switch (entry) {
    case kEntryVector: return {1, 2, 0};
    case kEntryAngleDistance: return {3, 4, 1};
    default: return {3, 5, 2};  // Circular
  }
}

bool is_zero(double value) {
  const double zero = 0.0;
  int equal = 0;
  h805(&value, &zero, &equal);
  return equal == 1;
}

// Writes accepted values and decides the final method. Vector and Angle/Distance each go through
// um3061 to bring the other form into step, while Circular has its own two fields and returns
// before the vector test.
void store_values(const TurnGroup& g, lathep_move_s& move, int entry, const double values[2]) {
  if (entry == kEntryCircular) {
    move.circular_angle = values[0];
    move.circular_radius = values[1];
    move.method = kTurnCircular;
    // For retract, an angle of 90 with a radius of 0 is stored as entered but the method becomes
    // None; for engage the same input stays Circular.
    if (g.circular_zero_is_none && (is_zero(move.circular_angle) || is_zero(move.circular_radius)))
      move.method = kTurnNone;
    return;
  }
  if (entry == kEntryVector) {
    std::copy_n(values, 2, move.vector);
    const int from_vector = kTurnVector;
    double angle_distance[2] = {move.angle, move.distance};
    um3061(&from_vector, move.vector, angle_distance);
    move.angle = angle_distance[0];
    move.distance = angle_distance[1];
    move.method = kTurnVector;
  } else {
    move.angle = values[0];
    move.distance = values[1];
    const int from_angle = kTurnAngleDistance;
    // um3061 is given a copy, so the angle and distance in the move stay exactly as typed while
    // the vector is filled from them.
    double angle_distance[2] = {values[0], values[1]};
    um3061(&from_angle, move.vector, angle_distance);
    move.method = kTurnAngleDistance;
  }
  // A move of no length is no move.
  if (is_zero(move.vector[0]) && is_zero(move.vector[1])) move.method = kTurnNone;
}

// Asks the two values of a turning method on a local copy, so the move changes only through
// store_values. The copy lives outside the loop, so the alternate action shows the entry again
// with what was typed.
Step turn_values(const TurnGroup& g, lathep_move_s& move, int entry) {
  const ValueStep step = value_step(entry);
  // Optional because the retract group has no help contexts for its value steps; when there is
  // one, it stays in place until the function returns.
  std::optional<UI_LEGACY_help_context> help;
  if (const char* context = g.value_help[step.help_index]) help.emplace(context);
  const C_MSG_PTR title = counted(g.values_title);
  const C_MSG_PTR source = counted(g.value_labels);
  C_LIST labels;
  const int width = kTurnLabelWidth, first = 1, second = 2;
  m052(&labels, &first, &width, &source, &step.first_label);
  m052(&labels, &second, &width, &source, &step.second_label);
  labels.count = 2;
  double values[2] = {};
  switch (entry) {
    case kEntryVector: std::copy_n(move.vector, 2, values); break;
    case kEntryAngleDistance:
      values[0] = move.angle;
      values[1] = move.distance;
      break;
    default:
      values[0] = move.circular_angle;
      values[1] = move.circular_radius;
      break;
  }
  const int flags = 0;
  for (;;) {
    int entered = 0;
    gt118(&title, &labels, &flags, &entered, values);
    if (entered == kBack) return Step::Menu;
    if (entered == kCancel) return Step::Cancel;
    if (entered != kAlternate) break;
  }
  store_values(g, move, entry, values);
  return Step::Done;
}

// The point is marked where it lies in the machine's X-Y plane.
Step turn_point(const TurnGroup& g, lathep_move_s& move) {
  const int mode = 1, flags = 0;
  double at[3];
  std::copy_n(move.point, 3, at);
  for (;;) {
    int given = 0;
    b401(g.point_cue, &mode, &flags, &given, at);
    if (given == kBack) return Step::Menu;
    if (given == kCancel) return Step::Cancel;
    // OK without a point and the alternate action ask again; the remaining answers are taken as a
    // point given.
    if (given == kOk || given == kAlternate) continue;
    std::copy_n(at, 3, move.point);
    move.method = kTurnPoint;
    double machine[3], shown[3];
    mappam(move.point, machine);
    // Only the marker is flattened: a point at machine (2, 5, 3) is marked at (2, 5, 0), while
    // move.point keeps its full position.
    machine[2] = 0.0;
    mappma(machine, shown);
    mark_point(shown, g.label);
    return Step::Done;
  }
}

// Unlike the milling menu, OK here runs the highlighted entry instead of accepting the move as it
// stands, so the loop keeps track of which entry that is.
void turn_menu(const TurnGroup& g, int* answer) {
  UI_LEGACY_help_context help(g.help);
  set_answer(answer, kOk);
  lathep_move_s& move = g.move();
  const C_MSG_PTR title = counted(g.title);
  const C_LIST choices =
      platform::list_of(std::string("None*Vector*Angle/Distance*") + g.point_item + "*Circular*");
  int default_entry = turn_default(move.method);
  const int flags = 0;
  for (;;) {
    int chosen = 0;
    gt101(&title, &choices, &default_entry, &flags, &chosen);
    if (chosen == kBack || chosen == kCancel) return set_answer(answer, chosen);
    int entry = 0;
    if (chosen == kOk) {
      entry = default_entry;  // OK runs the entry highlighted
    } else if (chosen > kAlternate && chosen - kAlternate <= choices.count) {
      // The first entry arrives as 5, so answer 8 is entry 4, the point. Remembering it as the
      // default makes the menu reopen there if the step goes back.
      entry = chosen - kAlternate;
      default_entry = entry;
    }
    Step step = Step::Menu;
    switch (entry) {
      case kEntryNone:
        move.method = kTurnNone;
        step = Step::Done;
        break;
      case kEntryVector:
      case kEntryAngleDistance:
      case kEntryCircular: step = turn_values(g, move, entry); break;
      case kEntryPoint: step = turn_point(g, move); break;
      default: break;  // OK with nothing highlighted, or an answer outside the menu: the menu again
    }
    if (step == Step::Cancel) return set_answer(answer, kCancel);
    if (step == Step::Done) return;
  }
}

}  // namespace

// The paired entry points differ only in the group they pass, which carries every difference
// between engage and retract.
void um1061(int* answer) { mill_menu(kMillEngage, answer); }
void um1062(int* answer) { mill_menu(kMillRetract, answer); }
void um_verify_engage() { mill_verify(kMillEngage); }
void um_verify_retract() { mill_verify(kMillRetract); }
void um4765(int* answer) { turn_menu(kTurnEngage, answer); }
void um4766(int* answer) { turn_menu(kTurnRetract, answer); }
