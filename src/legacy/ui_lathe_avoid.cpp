/*
 * Runs the lathe avoidance menu, in which the user sets the from, start, return and gohome points,
 * two clearance lines and the start and return move methods. The working values live in the common
 * blocks globap, lathep and lathet, and each sub-menu edits them there; after a point menu the
 * status, method and point tag are also copied to attributes of the operation being edited. A
 * cancel in any sub-menu sets the flag in globat and ends the main menu. The clearance line menu
 * and display can also be called on their own, and um3086 separately checks pass data and reports
 * what is wrong with it.
 */
#include "legacy/ui_lathe_avoid.hpp"

#include <string>
#include <vector>

#include "framework/ui_cam_load_registration.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/lists.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "host/legacy/pickers.hpp"
#include "host/legacy/turning.hpp"
#include "legacy/ui_avoid_points.hpp"
#include "legacy/ui_legacy_help.hpp"
#include "legacy/ui_legacy_text.hpp"
#include "operation/ui_oper_feed_event_items.hpp"
#include "platform/counted_text.hpp"

namespace {

using namespace legacy_menu;

constexpr int kShowAgain = kAlternate;  // the menus' answer 4 shows them again

constexpr int kItemWidth = 41;
constexpr int kMethodWidth = 27;
constexpr int kMainFlags = 0x8000;
constexpr int kLathePlainFlags = 0;
// As the default entry this opens a menu with nothing highlighted.
constexpr int kNoDefault = 0;

// Kinds of the point menus and of the clearance lines.
constexpr int kMillingKind = 1;
// The point menus and the clearance lines number their kinds separately: 2 means lathe to a point
// menu but radial to a clearance line call, so the two pairs must not be mixed.
constexpr int kLatheKind = 2;
constexpr int kAxialLine = 1;
constexpr int kRadialLine = 2;

// Attributes of the operation the point menus' results go to.
constexpr int kAttFromStatus = 27;
constexpr int kAttReturnMethod = 30;
constexpr int kAttReturnStatus = 32;
constexpr int kAttGohomeStatus = 34;
constexpr int kAttStartMethod = 45;
constexpr int kAttStartStatus = 47;
// The attributes from here on hold point tags and go through ask_tag and write_returned_tag; the
// ones above hold integers and go through write_int.
constexpr int kAttStartPoint = 1203;
constexpr int kAttReturnPoint = 1204;
constexpr int kAttFromPoint = 1205;
constexpr int kAttGohomePoint = 1206;

// Looked up by status: 0 is None, 1 Active and 2 Inactive. Gohome has further statuses, which
// main_items reduces to these before the lookup.
constexpr const char* kStatusWords[] = {"None", "Active", "Inactive"};
// Padded to eight characters each, so the clearance menu's title keeps its length when the status
// changes.
constexpr const char* kPaddedStatusWords[] = {"None    ", "Active  ", "Inactive"};

// A list of fixed-width slots, one per entry.
C_LIST slot_list(const std::vector<std::string>& entries, int width) {
  // The list is returned by value, as the ItemList that built it ends with this function.
  ItemList list(width);
  for (const std::string& entry : entries) list.add(entry);
  return *list.get();
}

// Move methods: the short word of the menu lines and the long text of the
// method menus; the last one is "Use Start Method".
struct MoveMethod {
  const char* short_word;
  const char* long_text;
};
// A method's number is its position here counted from 1, and clearance_for tests those numbers.
// The order also decides what is offered: the start menu takes the first five, the return menu the
// first seven or ten.
constexpr MoveMethod kMoveMethods[] = {
    {"Direct", "Direct"},
    {"Radial->Axial", "Radial->Axial"},
    {"Axial->Radial", "Axial->Radial"},
    {"Clear Rad->Direct", "Clear Radial->Direct"},
    {"Clear Axial->Direct", "Clear Axial->Direct"},
    {"Clear Radial", "Clear Radial"},
    {"Clear Axial", "Clear Axial"},
    {"Rad->Clr Ax->Direct", "Radial->Clear Axial->Direct"},
    {"Rad->Axial->RAD", "Radial->Axial->Radial"},
    {"Radial->Clear Axial", "Radial->Clear Axial"},
    {"Use Start Method", "Use Start Method"},
};
// A position in this table and not a method that gets stored: choosing it copies the start
// method's own number into the return method.
constexpr int kUseStartMethod = 11;
constexpr int kStartMethodChoices = 5;

// A number outside the table gives an empty word, so the menu line still appears, with nothing
// after its dash.
std::string method_word(int method) {
  return method >= 1 && method <= kUseStartMethod ? kMoveMethods[method - 1].short_word : "";
}

// A clearance line counts as defined when Active or Inactive.
bool clearance_defined(int status) { return status == 1 || status == 2; }

// Whether the clearance line a move method runs along is defined; when it
// is not, says which one is missing.
bool clearance_for(int method) {
  // Methods 4 and 6 run along the radial clearance line, and 5, 7, 8 and 10 along the axial one;
  // the others need no line. A line that is Inactive still counts, so only a line with no
  // definition stops the choice.
  switch (method) {
    case 4:
    case 6:
      if (clearance_defined(lathep().radial_clearance_status)) return true;
      show_two_lines("Radial Clearance Distance Undefined");
      return false;
    case 5:
    case 7:
    case 8:
    case 10:
      if (clearance_defined(lathep().axial_clearance_status)) return true;
      show_two_lines("Axial Clearance Distance Undefined");
      return false;
    default: return true;
  }
}

// The operation being edited; its attributes receive the point menus' results.
PARAM* edited_operation() { return CSO_ask_object_of_tag(edblkp().object); }

// Without an edited operation this gives NULL_TAG, so the point menus then start with no point
// tag.
tag_t ask_tag(int index) {
  const PARAM* operation = edited_operation();
  return operation ? operation->ask_tag(index) : NULL_TAG;
}

// Does nothing when no operation is being edited; the value then stays in the common block alone.
void write_int(int index, int value) {
  if (PARAM* operation = edited_operation()) operation->set_int(index, value);
}

// A tag the point menu handed back in place of the one it was given.
void write_returned_tag(int index, tag_t given, tag_t returned) {
  // A null tag does not clear the attribute, and an unchanged tag is not written again.
  if (returned == NULL_TAG || returned == given) return;
  if (PARAM* operation = edited_operation()) operation->set_tag(index, returned);
}

// um3020 tests this flag before each showing of its menu and nothing here resets it, so once it is
// set the menu does not come up again.
void cancel() { globat().cancel = 1; }

// What a sub-menu leads the main menu to.
enum class LatheNext { Menu, End };

// Leaving a point menu with Back keeps its edits just as OK does, so both lead to the attributes
// being written; after Cancel they are left alone.
bool wrote_on(int answer) { return answer == kBack || answer == kOk; }

LatheNext from_point() {
  const tag_t given = ask_tag(kAttFromPoint);
  // The menu wants somewhere to put an axis tag too, but only the point tag is used afterwards.
  tag_t point = given, axis = NULL_TAG;
  const int kind = kLatheKind;
  int answer = 0;
  um_from_point_menu(&kind, &answer, &point, &axis);
  // The status is read from globap after the menu has run, because that is where the menu leaves
  // it; only the tag comes back through an argument.
  if (wrote_on(answer)) {
    write_int(kAttFromStatus, globap().from_status);
    write_returned_tag(kAttFromPoint, given, point);
  }
  if (answer != kCancel) return LatheNext::Menu;
  cancel();
  return LatheNext::End;
}

LatheNext start_point() {
  const tag_t given = ask_tag(kAttStartPoint);
  tag_t point = given;
  int answer = 0;
  {
    // The inner block limits this help context to the menu call, so it is gone before the results
    // are written.
    UI_LEGACY_help_context help("CAM_Av_Lathe_Starpt");
    um_start_point_menu(&answer, &point);
  }
  if (wrote_on(answer)) {
    write_int(kAttStartMethod, globap().start_method);
    write_int(kAttStartStatus, globap().start_status);
    write_returned_tag(kAttStartPoint, given, point);
  }
  if (answer != kCancel) return LatheNext::Menu;
  cancel();
  return LatheNext::End;
}

LatheNext return_point() {
  static const C_MSG_PTR kTitle = platform::counted("Return Point - %C");
  const tag_t given = ask_tag(kAttReturnPoint);
  tag_t point = given;
  // The return point menu is opened as the milling menus open it.
  const int kind = kMillingKind;
  int answer = 0;
  {
    UI_LEGACY_help_context help("CAM_Lathe_Retpt");
    globap_s& g = globap();
    // This menu is handed the addresses of the return fields in globap and edits them in place, so
    // the code below reads its results from the same block.
    um3024(&kind, &kTitle, &g.return_status, &g.return_method, g.return_point, &answer, &point);
  }
  if (wrote_on(answer)) {
    write_int(kAttReturnStatus, globap().return_status);
    write_int(kAttReturnMethod, globap().return_method);
    write_returned_tag(kAttReturnPoint, given, point);
  }
  if (answer != kCancel) return LatheNext::Menu;
  cancel();
  return LatheNext::End;
}

LatheNext gohome_point() {
  const tag_t given = ask_tag(kAttGohomePoint);
  tag_t point = given, axis = NULL_TAG;
  const int kind = kLatheKind;
  int answer = 0;
  um_gohome_point_menu(&kind, &answer, &point, &axis);
  if (wrote_on(answer)) {
    // The status is copied as it is, including 3 and 4, which the main menu shows as Active.
    write_int(kAttGohomeStatus, globap().gohome_status);
    write_returned_tag(kAttGohomePoint, given, point);
  }
  if (answer != kCancel) return LatheNext::Menu;
  cancel();
  return LatheNext::End;
}

// Serves both lines by choosing the title, status, line and tag that belong to the kind. Unlike
// the point menus it writes no operation attributes: the results stay in lathep and lathet.
LatheNext clearance_line(int kind) {
  static const C_MSG_PTR kRadialTitle = platform::counted("Radial Clearance - %C");
  static const C_MSG_PTR kAxialTitle = platform::counted("Axial Clearance - %C");
  lathep_s& l = lathep();
  const bool axial = kind == kAxialLine;
  int answer = 0;
  um_clearance_line_menu(&kind, axial ? &kAxialTitle : &kRadialTitle,
                         axial ? &l.axial_clearance_status : &l.radial_clearance_status,
                         axial ? l.axial_clearance : l.radial_clearance,
                         axial ? &lathet().axial_clearance_line : &lathet().radial_clearance_line, &answer);
  // This menu's answer has its own meaning: 1 is Cancel, not Back, and 0 is any other way out.
  if (answer != 1) return LatheNext::Menu;
  cancel();
  return LatheNext::End;
}

// The start move method: the first five methods only.
LatheNext start_move(const C_LIST& methods) {
  static const C_MSG_PTR kTitle = platform::counted("Specify Start Move Method");
  UI_LEGACY_help_context help("CAM_Av_Lathe_Start");
  // A copy with a smaller count, so the full list stays intact for the return move menu.
  C_LIST first_five = methods;
  first_five.count = kStartMethodChoices;
  for (;;) {
    const int default_entry = globap().start_method;
    int answer = 0;
    gt151(&kTitle, &first_five, &default_entry, &kLathePlainFlags, &answer);
    if (answer == kCancel) {
      cancel();
      return LatheNext::End;
    }
    // OK does not take the highlighted method; an entry has to be picked, so the menu is shown
    // again.
    if (answer == kOk || answer == kShowAgain) continue;
    // Entries start at answer 5, so answer 7 is method 3. Back, answer 1, gives -3 and leaves
    // through the range test below with nothing changed.
    const int method = answer - kShowAgain;
    if (method < 1 || method > kStartMethodChoices) return LatheNext::Menu;
    // When the line the method needs is missing, clearance_for has already shown the message, and
    // the menu comes back with the old method kept.
    if (!clearance_for(method)) continue;
    globap_s& g = globap();
    g.start_method = method;
    // While the return move has no method of its own it follows the start move, so both numbers
    // must change together.
    if (g.return_method_own != 1) g.return_method = method;
    return LatheNext::Menu;
  }
}

// The return move method: every method offered, then "Use Start Method".
LatheNext return_move(const C_LIST& methods, int method_count) {
  static const C_MSG_PTR kTitle = platform::counted("Specify Return Move Method");
  UI_LEGACY_help_context help("CAM_Av_Lathe_Return");
  // The entry after the last method: 8 with seven methods and 11 with ten. It depends on um3020
  // adding \"Use Start Method\" right behind the methods.
  const int use_start = method_count + 1;
  for (;;) {
    globap_s& g = globap();
    // A method the list does not offer has no default.
    const bool offered = g.return_method >= 1 && g.return_method <= method_count;
    // A return move that follows the start highlights \"Use Start Method\"; one with its own
    // method highlights that method if this list holds it. A stored method 9 in a list of seven
    // therefore opens with nothing highlighted.
    const int default_entry = g.return_method_own != 1 ? use_start : offered ? g.return_method : kNoDefault;
    int answer = 0;
    gt151(&kTitle, &methods, &default_entry, &kLathePlainFlags, &answer);
    const int method = answer - kShowAgain;
    // Tested before the range check below, which would otherwise treat this entry as being outside
    // the methods and return without storing anything.
    if (method == use_start) {
      g.return_method = g.start_method;
      g.return_method_own = 0;
      return LatheNext::Menu;
    }
    if (answer == kCancel) {
      cancel();
      return LatheNext::End;
    }
    if (answer == kOk || answer == kShowAgain) continue;
    if (method < 1 || method > method_count) return LatheNext::Menu;
    if (!clearance_for(method)) continue;
    g.return_method = method;
    // Marks the method as the return move's own, so later changes to the start move no longer
    // overwrite it.
    g.return_method_own = 1;
    return LatheNext::Menu;
  }
}

// A point's marker and, when given, its text.
void mark_lathe_point(const double point[3], const char* text, int length) {
  const int color = -1, kind = 1, all_views = -1;
  const double size = 0.1;
  gt502(&color, point, &kind, &all_views);
  // The length says how many characters are drawn, so a text may be longer than what appears.
  if (text) gt523(&color, point, text, &length, &size);
}

// Redraws first and then adds the markers and lines. Only geometry with status 1 is drawn, apart
// from gohome's status 3, so Inactive items stay hidden.
void redisplay() {
  const int redraw = 1;
  gt554(&redraw);
  const globap_s& g = globap();
  if (g.return_status == 1) mark_lathe_point(g.return_point, " Rt ", 3);
  // When gohome uses the from point, this marker gets no text, because the gohome marker at status
  // 3 carries the combined label \"Fr=Gh\" and the two would overlap.
  if (g.from_status == 1) mark_lathe_point(g.from_point, g.gohome_status != 3 ? " Fr " : nullptr, 3);
  if (g.gohome_status == 1) mark_lathe_point(g.gohome_point, " Gh ", 3);
  if (g.gohome_status == 3) mark_lathe_point(g.gohome_point, " Fr=Gh  ", 6);
  if (g.start_status == 1) mark_lathe_point(g.start_point, " St ", 3);
  const lathep_s& l = lathep();
  const int radial = kRadialLine, axial = kAxialLine;
  if (l.radial_clearance_status == 1) um_show_clearance_line(&radial, l.radial_clearance);
  if (l.axial_clearance_status == 1) um_show_clearance_line(&axial, l.axial_clearance);
}

// Builds the menu lines from the current common blocks, so it has to run again for every showing
// to reflect what the last sub-menu changed.
C_LIST main_items(bool relocate) {
  const globap_s& g = globap();
  const lathep_s& l = lathep();
  const std::string point = nat110("##338Point");
  // Gohome's own statuses 3 (Use From Point) and 4 (With No Parameters) are active.
  const int gohome = g.gohome_status == 3 || g.gohome_status == 4 ? 1 : g.gohome_status;
  const std::string return_move = g.return_method_own != 1 ? "Use Start Method" : method_word(g.return_method);
  // The order must match MainItem, since the answer is only a position. The field widths line up
  // the dashes: \"From \" with 11 and \"Gohome \" with 9 both give 16 characters, like the fixed
  // texts.
  return slot_list({"From " + field(point, 11) + "- " + word_of(kStatusWords, g.from_status),
                    "Start Point     - " + word_of(kStatusWords, g.start_status),
                    "Return Point    - " + word_of(kStatusWords, g.return_status),
                    "Gohome " + field(point, 9) + "- " + word_of(kStatusWords, gohome),
                    "Radial Clear    - " + word_of(kStatusWords, l.radial_clearance_status),
                    "Axial Clearance - " + word_of(kStatusWords, l.axial_clearance_status),
                    "Start Move      - " + method_word(g.start_method), "Return Move     - " + return_move,
                    "Redisplay Avoidance Geometry", std::string("Relocate Params - ") + (relocate ? "Yes" : "No")},
                   kItemWidth);
}

enum MainItem : int {
  // Each value is the menu's answer for one line of main_items, so a line added or moved there
  // must be added or moved here as well.
  kFromItem = kFirstEntry,
  kStartItem,
  kReturnItem,
  kGohomeItem,
  kRadialItem,
  kAxialItem,
  kStartMoveItem,
  kReturnMoveItem,
  kRedisplayItem,
  kRelocateItem,
};

// The spindle's machine axes: axial and radial, as the spindle orientation
// of campe selects them.
struct SpindleAxes {
  int axial;  // index of the machine coordinate
  int radial;
};
// With spindle_axis 1 the axial direction is machine Y (index 1) and the radial one X (index 0);
// with any other value the two are exchanged.
SpindleAxes spindle_axes() { return campe().spindle_axis == 1 ? SpindleAxes{1, 0} : SpindleAxes{0, 1}; }

// What "Specify" leads the clearance line menu to.
enum class Specified { Menu, Cancel };

// The outer loop picks a line and the inner one fits it and asks the offset. A break from the
// inner loop, after a message or Back at the offset, leads to picking again; only Cancel or Back
// at the pick, or an accepted or cancelled offset, leaves the function.
Specified specify_line(int kind, int* status, double line[4], tag_t* line_tag) {
  static const C_MSG_PTR kOffsetTitle = platform::counted("Specify Offset From Clearance Line");
  static const C_LIST kOffsetLabels = platform::list_of("Offset*");
  const bool axial = kind == kAxialLine;
  for (;;) {
    b120();
    const int lines = ENTITY_LINE, mode = 1;
    b123(&lines);
    int picked = 0;
    b100("Clearance Move*Select Line", &mode, &picked, line_tag);
    if (picked == kBack) return Specified::Menu;
    if (picked == kCancel) return Specified::Cancel;
    if (picked != LEGACY_PICK_GIVEN) continue;
    // The tag checked and the line fitted; the offset entry's alternate
    // action does both again.
    for (;;) {
      gt310(line_tag);
      // Starts as \"no line\", so a tag that is null after the check skips the fit and ends in the
      // \"Not Defined\" message.
      int fit = LEGACY_CLEARANCE_NO_LINE;
      if (*line_tag != NULL_TAG) um302y(line_tag, &kind, &fit, line);
      if (fit == LEGACY_CLEARANCE_WRONG_DIRECTION) {
        show_two_lines(axial ? "Line Must Be Perpendicular*To Spindle Axis" : "Line Must Be Parallel to Spindle Axis");
        break;
      }
      if (fit != LEGACY_CLEARANCE_FITTED) {
        show_two_lines("Clearance Line Not Defined");
        break;
      }
      double offset = 0.0;
      int entered = 0;
      gt118(&kOffsetTitle, &kOffsetLabels, &kLathePlainFlags, &entered, &offset);
      // The fourth element of a clearance line is its offset; the first three are a point on the
      // line.
      line[3] = offset;
      // An answer of 5 or more accepts the offset just as OK does. Only now does the line become
      // Active and get drawn.
      if (entered == kOk || entered >= kFirstEntry) {
        *status = 1;
        um_show_clearance_line(&kind, line);
        return Specified::Menu;
      }
      if (entered == kBack) break;
      if (entered == kCancel) return Specified::Cancel;
    }
  }
}

void verify_line(int kind, const C_MSG_PTR& title, const double line[4]) {
  static const C_LIST kAxialLabels = platform::list_of("Axial Dist *Offset     *Actual Dist*");
  static const C_LIST kRadialLabels = platform::list_of("Radial Dist*Offset     *Actual Dist*");
  const bool axial = kind == kAxialLine;
  double machine[3];
  mappam(line, machine);
  const SpindleAxes axes = spindle_axes();
  // Of the line's point only one machine coordinate matters: the distance along the spindle for an
  // axial line, or away from it for a radial one. With a base of 2.0 and an offset of 0.5, the
  // entry shows 2.0, 0.5 and 2.5.
  const double base = machine[axial ? axes.axial : axes.radial];
  // Shown only: what is edited there is not taken.
  double values[3] = {base, line[3], base + line[3]};
  int answer = 0;
  gt118(&title, axial ? &kAxialLabels : &kRadialLabels, &kLathePlainFlags, &answer, values);
}

}  // namespace

// The main loop: builds the method list once, then shows the menu with fresh lines and runs one
// sub-menu per answer until Back, OK or a cancel.
void um3020() {
  static const C_MSG_PTR kTitle = platform::counted("Lathe Avoidance Control");
  UI_LEGACY_help_context help("CAM_Lathe_Avoidence");
  // Seven methods are offered normally and ten when extended_methods is 1. The same count goes to
  // return_move, which works out the place of \"Use Start Method\" from it.
  const int method_count = lathep().extended_methods == 1 ? 10 : 7;
  std::vector<std::string> texts;
  for (int method = 1; method <= method_count; ++method) texts.push_back(kMoveMethods[method - 1].long_text);
  texts.push_back(kMoveMethods[kUseStartMethod - 1].long_text);
  const C_LIST methods = slot_list(texts, kMethodWidth);
  bool relocate = true;  // shown and toggled; nothing here reads it
  for (;;) {
    if (globat().cancel) return;
    const C_LIST items = main_items(relocate);
    int answer = 0;
    gt151(&kTitle, &items, &kNoDefault, &kMainFlags, &answer);
    LatheNext next = LatheNext::Menu;
    switch (answer) {
      case kBack:
      case kOk: return;
      case kShowAgain: continue;
      case kFromItem: next = from_point(); break;
      case kStartItem: next = start_point(); break;
      case kReturnItem: next = return_point(); break;
      case kGohomeItem: next = gohome_point(); break;
      case kRadialItem: next = clearance_line(kRadialLine); break;
      case kAxialItem: next = clearance_line(kAxialLine); break;
      case kStartMoveItem: next = start_move(methods); break;
      case kReturnMoveItem: next = return_move(methods, method_count); break;
      case kRedisplayItem: redisplay(); break;
      case kRelocateItem: relocate = !relocate; break;
      default:  // Cancel, and any answer outside the menu
        cancel();
        return;
    }
    if (next == LatheNext::End) return;
  }
}

// Edits one clearance line through the caller's pointers until Back, OK or Cancel. The answer is 0
// unless the user cancels, when it is 1.
void um_clearance_line_menu(const int* kind, const C_MSG_PTR* title, int* status, double line[4], tag_t* line_tag,
                            int* answer) {
  UI_LEGACY_help_context help("CAM_Clearence");
  set_answer(answer, 0);
  int own_status = 0;
  double own_line[4] = {0, 0, 0, 0};
  tag_t own_tag = NULL_TAG;
  // A null status, line or tag is replaced by a local, so the menu still works but what was set
  // through it is lost on return.
  if (!status) status = &own_status;
  if (!line) line = own_line;
  if (!line_tag) line_tag = &own_tag;
  // A null kind, or one that is not axial, is treated as radial.
  const int line_kind = kind && *kind == kAxialLine ? kAxialLine : kRadialLine;
  // A title that cannot be read goes to the menu as it is, which reports it.
  std::string format;
  const bool readable = title && platform::read_counted(title, format);
  static const C_LIST kItems = platform::list_of("Specify*Omit*Reinstate*Verify*Redisplay Line*");
  for (;;) {
    // Filled again on each pass so that the status word in the title follows Omit, Reinstate and
    // Specify.
    const C_MSG_PTR shown = readable || !title ? counted(fill(format, {word_of(kPaddedStatusWords, *status)}))
                                               : *title;
    int chosen = 0;
    gt151(&shown, &kItems, &kNoDefault, &kLathePlainFlags, &chosen);
    // Every entry after Specify needs a line to act on, so with status 0 only Specify goes
    // through.
    if (chosen > kFirstEntry && !clearance_defined(*status)) {
      show_two_lines("Clearance Line Not Defined");
      continue;
    }
    switch (chosen) {
      case kBack:
      case kOk: return;
      case kCancel: return set_answer(answer, 1);
      case kFirstEntry:
        if (specify_line(line_kind, status, line, line_tag) == Specified::Cancel) return set_answer(answer, 1);
        break;
      // Omit changes the status alone and keeps the line and offset, which is why Reinstate can
      // bring it back without asking anything.
      case kFirstEntry + 1: *status = 2; break;
      case kFirstEntry + 2: *status = 1; break;
      case kFirstEntry + 3: verify_line(line_kind, shown, line); break;
      case kFirstEntry + 4: um_show_clearance_line(&line_kind, line); break;
      default: break;  // shown again
    }
  }
}

// Draws the line displaced by its offset, with a short label beside it. The directions are set up
// as machine axes and mapped back, because the line's point and the drawing calls do not use
// machine coordinates.
void um_show_clearance_line(const int* kind, const double line[4]) {
  if (!line) return;
  const bool axial = kind && *kind == kAxialLine;
  const SpindleAxes axes = spindle_axes();
  // The offset runs along the axial direction for an axial line, along the
  // radial one for a radial line; the line along the other.
  double offset_machine[3] = {0, 0, 0}, along_machine[3] = {0, 0, 0};
  offset_machine[axial ? axes.axial : axes.radial] = 1.0;
  along_machine[axial ? axes.radial : axes.axial] = 1.0;
  double offset[3], along[3];
  mapvma(offset_machine, offset);
  mapvma(along_machine, along);
  double through[3];
  // With an offset of 0.5 along (1, 0, 0), the point (2, 0, 0) moves to (2.5, 0, 0).
  for (int i = 0; i < 3; ++i) through[i] = line[i] + line[3] * offset[i];
  double segment[6];
  int visible = 0;
  // Turns the point and direction into a segment with two end points; when nothing of it is
  // visible there is nothing to draw or label.
  k0314(through, along, segment, &visible);
  if (visible != 1) return;
  const int color = -1, font = 1, width = 0, all_views = -1, length = 3;
  const double size = 0.1;
  gt503(&color, segment, &font, &width, &all_views);
  double label_at[3];
  // Places the label at the segment's midpoint, moved 0.1 along the offset direction: ends at
  // (2.5, -3, 0) and (2.5, 5, 0) put it at (2.6, 1, 0).
  for (int i = 0; i < 3; ++i) label_at[i] = (segment[i] + segment[i + 3]) / 2 + 0.1 * offset[i];
  gt523(&color, label_at, axial ? "Acl" : "Rcl", &length, &size);
}

// Passes the data to um3081 for checking, returns the result through status and shows a message
// worded for the operation type. The caller gets the status even when no message is shown.
void um3086(const double* data, const int* pairs, const int* operation_type, const int* all_zero_flag, int* status) {
  int checked = LEGACY_PASS_DATA_SOUND;
  um3081(data, pairs, &checked);
  // All-zero data counts as an error only if the caller passes a flag that is not 0; a null flag
  // accepts it.
  if (checked == LEGACY_PASS_DATA_ALL_ZERO && (!all_zero_flag || *all_zero_flag == 0))
    checked = LEGACY_PASS_DATA_SOUND;
  set_answer(status, checked);
  // Sound data returns without a message, and the test also keeps the row index below within the
  // table's four rows.
  if (checked < LEGACY_PASS_DATA_ALL_ZERO || checked > LEGACY_PASS_DATA_NOT_PACKED) return;
  // Rows by status (1 to 4); columns: type 320, types 340 and 350, types 110, 210 and 260.
  static constexpr const char* kMessages[4][3] = {
      {"Data (#Passes/Cut-DEPTH)*May Not Be All Zero", "Data (#Moves/Increment)*May Not Be All Zero",
       "Data Cannot Be All Zero"},
      {"Data (#Passes/Cut-DEPTH)*May Not Be Negative", "Data (#Moves/Increment)*May Not Be Negative",
       "Data Cannot Be Negative"},
      {"#Passes Is Zero, Cut-DEPTH Is Not", "#Moves Is Zero, Increment Is Not",
       "Zero Passes Not Allowed*For Specified Stepover"},
      {"Data (#Passes/Cut-DEPTH)*Is Not Packed", "Data (#Moves/Increment)*Is Not Packed", "Data Is Not Packed"},
  };
  const int type = operation_type ? *operation_type : 0;
  // A type without a column, or a null type read as 0, leaves -1 and returns below before the
  // table is used.
  int column = -1;
  if (type == 320) column = 0;
  if (type == 340 || type == 350) column = 1;
  if (type == 110 || type == 210 || type == 260) column = 2;
  if (column < 0) return;
  // Statuses start at 1 and rows at 0: status 3 with type 340 takes row 2, column 1, \"#Moves Is
  // Zero, Increment Is Not\".
  show_two_lines(kMessages[checked - 1][column]);
}

namespace {

// The operation dialog's avoidance button runs this menu for lathe operations.
const UI_CAM_load_registration lathe_avoid_registration{
    [] { UI_OPER_register_lathe_avoidance_menu(um3020); },
    [] { UI_OPER_register_lathe_avoidance_menu(nullptr); }};

}  // namespace
