/*
 * Runs the From, Start, Gohome and Return point menus, each as a loop that rebuilds its title from
 * the current status, shows the menu and acts on the choice until an exit answer. The state lives
 * in the block returned by globap(), except that the Return menu works on its caller's status and
 * point and keeps its axis option in millgp(). Choices change that state at once, so Back or
 * Cancel leaves without undoing earlier edits. Status 0 is none, 1 active and 2 inactive; Gohome
 * adds 3 for the From point reused and 4 for no parameters.
 */
#include "legacy/ui_avoid_points.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "framework/ui_cam_picker.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/messages.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/selection.hpp"
#include "legacy/ui_avoid_common.hpp"
#include "legacy/ui_legacy_help.hpp"
#include "legacy/ui_p2p_text.hpp"
#include "platform/counted_text.hpp"

using namespace avoid_menu;

namespace {

constexpr int kMilling = 1;
// Differs from kPlainFlags only by bit 2, the same bit um3024 passes alone when its title has an
// axis line.
constexpr int kTitleWithAxisFlags = 0x8002;  // the tool-axis line offered as the alternate action
constexpr int kPlainFlags = 0x8000;

// A null kind counts as not milling, so the From and Gohome menus then show no tool-axis line.
bool milling(const int* kind) { return kind && *kind == kMilling; }

std::string status_word(int status) { return word_of({"None", "Active", "Inactive"}, status); }
// The Start and Return titles pad their words to 8 characters.
std::string padded_status_word(int status) { return word_of({"None    ", "Active  ", "Inactive"}, status); }
// Unlike a point, an axis has no third state: any status other than 0 reads as Active.
std::string axis_word(int axis_status) { return axis_status == 0 ? "Inactive" : "Active"; }
std::string from_label() { return nat110("##32From"); }
std::string use_from_label() { return nat110("##33From"); }

void no_point_defined() { legacy_menu::show("No Point Defined"); }

// A title of one line, or for a tool-axis line three: the line, an empty
// line and the tool-axis line (offered as the alternate action).
C_MSG_PTR title_of(const std::string& line, const std::string* axis_line) {
  C_MSG_PTR title = platform::counted(line);
  if (!axis_line) return title;
  // The line is held in first because title is also the output that gt250 overwrites.
  const C_MSG_PTR first = title, empty = platform::counted(""), third = platform::counted(*axis_line);
  gt250(&first, &empty, &third, &title);
  return title;
}

// Returns the raw answer: kFirstEntry + n for the item at position n counted from 0, or one of the
// exit or alternate codes, which the callers sort out.
int run_menu(const C_MSG_PTR& title, std::string_view items, int flags) {
  const C_LIST list = platform::list_of(items);
  const int default_item = 0;
  int chosen = 0;
  gt151(&title, &list, &default_item, &flags, &chosen);
  return chosen;
}

// The order fixes the case numbers in the menus below: Specify is kFirstEntry, Omit + 1, Reinstate
// + 2, Verify + 3 and Redisplay + 4. The Gohome menu appends its own two items as + 5 and + 6, so
// an entry inserted here shifts them too.
constexpr std::string_view kPointItems = "Specify*Omit*Reinstate*Verify*Redisplay Point*";

// A temporary marker and its text (its first `length` characters; all of it
// for -1) at a point, characters of size 0.1.
void show_marker(const double point[3], std::string_view text, int view, int length = -1) {
  const int color = -1, kind = 1;
  if (length < 0) length = static_cast<int>(text.size());
  const double size = 0.1;
  const std::string chars(text);
  gt502(&color, point, &kind, &view);
  gt523(&color, point, chars.c_str(), &length, &size);
}
constexpr int kMarkerContext = 3;

// The point (and, when `axis` is given, the axis) in work coordinates in a
// value entry; what is edited there is not taken.
void verify(const std::string& title_text, const double point[3], const double* axis, int flags) {
  double values[6] = {};
  mappaw(point, values);
  if (axis) mapvaw(axis, values + 3);
  const C_MSG_PTR title = platform::counted(title_text);
  C_LIST labels = platform::list_of("XC*YC*ZC* I* J* K*");
  // Cutting the count to 3 drops the I, J and K fields when there is no axis, leaving just the
  // coordinates.
  labels.count = axis ? 6 : 3;
  int answer = 0;
  gt118(&title, &labels, &flags, &answer, values);
}

// Omit (2) or Reinstate (1) a defined point.
void set_status_if_defined(int* status, const double point[3], int value) {
  // Status 0 fails the test even if coordinates are present, so Reinstate cannot activate a point
  // that has status None. An omitted point has status 2 and keeps its coordinates, so it passes
  // and can go back to 1.
  if (!point_defined(*status, point)) return no_point_defined();
  *status = value;
}

// A point from the smart point constructor; false when none was made.
bool specify_point(tag_t* tag, const char* cue, double point[3]) {
  const tag_t made = UI_CAM_get_smart_point(tag ? *tag : NULL_TAG, cue, nullptr);
  // Leaves before anything is written, so the old coordinates and tag survive when no point is
  // made.
  if (made == NULL_TAG) return false;
  ES_ask_coordinates_of_point(made, point);
  if (tag) *tag = made;
  return true;
}

// A direction from the direction constructor; false unless it ended with OK
// and made one.
bool specify_axis(const char* cue, const double* default_axis, tag_t* tag, double axis[3]) {
  UI_DIRR_options_s options;
  UI_DIRR_init_options(&options);
  if (default_axis) {
    options.has_default = true;
    // The default is copied before the result is written, so a caller may pass one array as both
    // default_axis and axis, as the From and Gohome menus do.
    std::copy(default_axis, default_axis + 3, options.default_vector);
  }
  tag_t made = NULL_TAG;
  if (UI_DIRR_construct(cue, &options, &made) != MT_ANSWER_OK || made == NULL_TAG) return false;
  DIRR_ask_vector(made, axis);
  if (tag) *tag = made;
  return true;
}

// The Start label is drawn with a length of 3: " St".
void show_start_marker() { show_marker(globap().start_point, " St ", -1, 3); }

void show_from_marker() { show_marker(globap().from_point, " FR", kMarkerContext); }

// The Gohome marker, or why there is none.
void show_gohome_marker() {
  const globap_s& g = globap();
  // Status 4 has to be caught first: it is not 0, so coordinates left from an earlier point would
  // pass point_defined and be drawn.
  if (g.gohome_status == 4) return legacy_menu::show_two_lines(p2p_menu::fill("%C with No Parameters Specified", {"Gohome"}));
  if (!point_defined(g.gohome_status, g.gohome_point)) return no_point_defined();
  show_marker(g.gohome_point, g.gohome_status == 3 ? " FR=GH  " : " GH", kMarkerContext);
}

// Outcome of a step of the Gohome menu.
enum class Next { Menu, End };

// The Gohome tool-axis sub-menu; its Back, Cancel and OK end the Gohome menu.
Next gohome_axis_menu(int* answer, tag_t* gohome_axis) {
  const C_MSG_PTR title = platform::counted("Select Action for GOHOME Tool Axis");
  const C_LIST items = platform::list_of("Specify Vector*Set to None*");
  const int default_item = 2, flags = kPlainFlags;
  for (;;) {
    int chosen = 0;
    gt151(&title, &items, &default_item, &flags, &chosen);
    globap_s& g = globap();
    switch (chosen) {
      case kBack:
      case kCancel:
      case kOk: set_answer(answer, chosen); return Next::End;
      // The alternate action is not on offer here, so the sub-menu is simply shown again.
      case kAlternate: continue;
      case kFirstEntry: {
        // Set to None clears only the status and leaves the old vector in the block. Testing for
        // status 1 keeps that leftover vector from being proposed as the default.
        const double* default_axis = g.gohome_axis_status == 1 ? g.gohome_axis : nullptr;
        if (specify_axis("Define GOHOME Axis", default_axis, gohome_axis, g.gohome_axis)) g.gohome_axis_status = 1;
        return Next::Menu;
      }
      case kFirstEntry + 1: g.gohome_axis_status = 0; return Next::Menu;
      default: set_answer(answer, kCancel); return Next::End;
    }
  }
}

// "Use From Point".
Next gohome_use_from(const int* kind, int* answer) {
  globap_s& g = globap();
  switch (g.from_status) {
    case 0: legacy_menu::show_two_lines(p2p_menu::fill("No %C Point Defined", {use_from_label()})); return Next::Menu;
    case 1:
      // The status is set before mhome runs, and the marker is drawn last, so it shows the Gohome
      // data as mhome leaves them, with the status 3 text if that status still stands.
      g.gohome_status = 3;
      mhome(kind);
      show_gohome_marker();
      return Next::Menu;
    case 2: {
      const std::string from = use_from_label();
      const C_MSG_PTR title =
          platform::counted(p2p_menu::fill("%C Point Defined but Inactive*Still Use %C Point ?", {from, from}));
      const C_LIST items = platform::list_of("Yes*No*");
      const int default_item = 2, flags = kPlainFlags;
      int chosen = 0;
      gt101(&title, &items, &default_item, &flags, &chosen);
      if (chosen == kCancel) {
        set_answer(answer, kCancel);
        return Next::End;
      }
      // Only Yes goes on; No and the other answers return to the Gohome menu with nothing changed.
      if (chosen != kFirstEntry) return Next::Menu;
      g.gohome_status = 3;
      // For an inactive From point the data are copied here rather than through mhome: the
      // coordinates for any kind, the axis and its status for milling only. The From point itself
      // stays inactive.
      std::copy(std::begin(g.from_point), std::end(g.from_point), g.gohome_point);
      if (milling(kind)) {
        g.gohome_axis_status = g.from_axis_status;
        std::copy(std::begin(g.from_axis), std::end(g.from_axis), g.gohome_axis);
      }
      show_gohome_marker();
      return Next::Menu;
    }
    default: g.gohome_status = 4; return Next::Menu;
  }
}

}  // namespace

// Edits the From point and axis in the globap() block. The two tag pointers may be null; the
// coordinates and vector are then still stored, but no tag is handed back.
void um_from_point_menu(const int* kind, int* answer, tag_t* from_point, tag_t* from_axis) {
  UI_LEGACY_help_context help(milling(kind) ? "CAM_Av_Frompt" : "CAM_Av_Lathe_Frompt");
  set_answer(answer, kOk);
  for (;;) {
    globap_s& g = globap();
    const std::string line = p2p_menu::fill("%C Point - %C", {from_label(), status_word(g.from_status)});
    const std::string axis_line = p2p_menu::fill("Tool Axis - %C", {axis_word(g.from_axis_status)});
    const C_MSG_PTR title = title_of(line, milling(kind) ? &axis_line : nullptr);
    const int chosen = run_menu(title, kPointItems, milling(kind) ? kTitleWithAxisFlags : kPlainFlags);
    switch (chosen) {
      case kBack: return set_answer(answer, kBack);
      // Only OK runs mhome; Back and Cancel skip it, although the From data changed so far stay
      // changed.
      case kOk: mhome(kind); return set_answer(answer, kOk);
      case kAlternate:
        // The stored axis is offered as the default whatever its status, and the status becomes 1
        // only when a direction was made.
        if (specify_axis("Define FROM Axis", g.from_axis, from_axis, g.from_axis)) g.from_axis_status = 1;
        break;
      case kFirstEntry:
        if (specify_point(from_point, "Specify FROM Point", g.from_point)) {
          // Specifying a point also makes an omitted one active again, so 2 becomes 1 without
          // Reinstate.
          g.from_status = 1;
          show_from_marker();
        }
        break;
      case kFirstEntry + 1: set_status_if_defined(&g.from_status, g.from_point, 2); break;
      case kFirstEntry + 2: set_status_if_defined(&g.from_status, g.from_point, 1); break;
      case kFirstEntry + 3:
        if (!point_defined(g.from_status, g.from_point)) {
          no_point_defined();
          break;
        }
        verify(p2p_menu::fill("%C Point", {from_label()}), g.from_point,
               milling(kind) && g.from_axis_status != 0 ? g.from_axis : nullptr, kPlainFlags);
        break;
      case kFirstEntry + 4: show_from_marker(); break;
      default: return set_answer(answer, kCancel);  // Cancel, and any answer outside the menu
    }
  }
}

void um_start_point_menu(int* answer, tag_t* start_point) {
  set_answer(answer, kOk);
  for (;;) {
    globap_s& g = globap();
    const C_MSG_PTR title = platform::counted(p2p_menu::fill("Start Point - %C", {padded_status_word(g.start_status)}));
    const int chosen = run_menu(title, kPointItems, 0);
    switch (chosen) {
      case kBack:
      case kCancel: return set_answer(answer, chosen);
      // The answer was already set to kOk on entry, so nothing is left to store.
      case kOk: return;
      case kFirstEntry:
        if (specify_point(start_point, "Specify Start Point ", g.start_point)) {
          g.start_status = 1;
          // Only a method of 0 is raised to 1, so that an active point has a method; one chosen
          // earlier is kept.
          if (g.start_method == 0) g.start_method = 1;
          show_start_marker();
        }
        break;
      case kFirstEntry + 1: set_status_if_defined(&g.start_status, g.start_point, 2); break;
      case kFirstEntry + 2: set_status_if_defined(&g.start_status, g.start_point, 1); break;
      case kFirstEntry + 3:
        if (!point_defined(g.start_status, g.start_point)) {
          no_point_defined();
          break;
        }
        verify("Start Point", g.start_point, nullptr, 0);
        break;
      case kFirstEntry + 4: show_start_marker(); break;
      // Here such answers show the menu again, whereas the From, Gohome and Return menus treat
      // unknown answers as Cancel.
      default: break;  // the alternate action, which is not offered, and answers outside the menu
    }
  }
}

void um_gohome_point_menu(const int* kind, int* answer, tag_t* gohome_point, tag_t* gohome_axis) {
  UI_LEGACY_help_context help(milling(kind) ? "CAM_Av_Gohome" : "CAM_Lathe_Gohome");
  set_answer(answer, kOk);
  const std::string use_from = use_from_label();
  // Built once before the loop because the item texts do not depend on the status. The trailing
  // stars end the two added items, just as in kPointItems.
  const std::string items = std::string(kPointItems) + p2p_menu::fill("Use %C Point", {use_from}) + "*" +
                            p2p_menu::fill("%C with No Parameters", {"Gohome"}) + "*";
  for (;;) {
    globap_s& g = globap();
    // Status 3 gets its text here because it needs the From label; the empty word at index 3 only
    // holds the place so that 4 finds its own.
    const std::string status = g.gohome_status == 3
                                   ? p2p_menu::fill("Use %C Point", {use_from})
                                   : word_of({"None", "Active", "Inactive", "", "With No Parameters"}, g.gohome_status);
    const std::string line = p2p_menu::fill("Gohome - %C", {status});
    const std::string axis_line = p2p_menu::fill("Tool Axis - %C", {axis_word(g.gohome_axis_status)});
    const C_MSG_PTR title = title_of(line, milling(kind) ? &axis_line : nullptr);
    const int chosen = run_menu(title, items, milling(kind) ? kTitleWithAxisFlags : kPlainFlags);
    Next next = Next::Menu;
    switch (chosen) {
      case kBack: return set_answer(answer, kBack);
      case kOk: return set_answer(answer, kOk);
      case kAlternate: next = gohome_axis_menu(answer, gohome_axis); break;
      case kFirstEntry:
        if (specify_point(gohome_point, "Specify GOHOME Point", g.gohome_point)) {
          g.gohome_status = 1;
          show_gohome_marker();
        }
        break;
      case kFirstEntry + 1:
        // Without parameters there is no point to make inactive, so Omit turns 4 into 0. Otherwise
        // 1 or 3 becomes 2, and a later Reinstate gives 1: a reused From point then counts as an
        // ordinary Gohome point with the same coordinates.
        if (g.gohome_status == 4)
          g.gohome_status = 0;
        else
          set_status_if_defined(&g.gohome_status, g.gohome_point, 2);
        break;
      case kFirstEntry + 2:
        // Reinstate does nothing at status 4; otherwise leftover coordinates would pass the test
        // and replace that setting with 1.
        if (g.gohome_status != 4) set_status_if_defined(&g.gohome_status, g.gohome_point, 1);
        break;
      case kFirstEntry + 3:
        if (g.gohome_status == 4) {
          legacy_menu::show_two_lines(p2p_menu::fill("%C with No Parameters Specified", {"Gohome"}));
        } else if (point_defined(g.gohome_status, g.gohome_point)) {
          verify("Gohome Point", g.gohome_point,
                 milling(kind) && g.gohome_axis_status != 0 ? g.gohome_axis : nullptr, kPlainFlags);
        } else {
          no_point_defined();
        }
        break;
      case kFirstEntry + 4: show_gohome_marker(); break;
      case kFirstEntry + 5: next = gohome_use_from(kind, answer); break;
      // Only the status changes; the coordinates and axis stay stored but are not drawn or
      // verified while it is 4.
      case kFirstEntry + 6: g.gohome_status = 4; break;
      default: return set_answer(answer, kCancel);  // Cancel, and any answer outside the menu
    }
    // The helper that returned End has already stored the answer, so it must not be set again
    // here.
    if (next == Next::End) return;
  }
}

// Edits a Return point owned by the caller. Specify, Omit and Reinstate write straight through the
// status, move_method and point pointers, so those changes remain even after Back or Cancel.
void um3024(const int* kind, const C_MSG_PTR* title_format, int* status, int* move_method, double point[3],
            int* answer, tag_t* return_point) {
  set_answer(answer, kOk);
  int local_status = 0, local_method = 0;
  double local_point[3] = {LEGACY_UNDEFINED, LEGACY_UNDEFINED, LEGACY_UNDEFINED};
  // Null arguments are pointed at locals, so the loop can use them without further tests; what is
  // entered there is lost on return. The local point starts undefined, so Verify reports no point
  // until one is specified.
  if (!status) status = &local_status;
  if (!move_method) move_method = &local_method;
  if (!point) point = local_point;
  std::string format;
  // The caller's title is read once as a format, and its %C is filled with the current status on
  // each pass.
  platform::read_counted(title_format, format);
  for (;;) {
    globap_s& g = globap();
    millgp_s& m = millgp();
    // The axis line appears for operation types 100 to 299 and for 450: 299 has it, 300 does not.
    const bool with_axis =
        (g.operation_type >= 100 && g.operation_type <= 299) || g.operation_type == 450;
    const std::string line = p2p_menu::fill(format, {padded_status_word(*status)});
    std::string axis_line;
    if (with_axis) {
      // Forces the stored option to 0 or 1, so the alternate action can flip it with 1 - option. A
      // stored 5 becomes 1, shows the MCS text, and flips to 0.
      m.return_axis_option = std::clamp(m.return_axis_option, 0, 1);
      axis_line = p2p_menu::fill("Tool Axis - %C", {m.return_axis_option == 0 ? "Retain Last" : "MCS (0,0,1)"});
    }
    const C_MSG_PTR title = title_of(line, with_axis ? &axis_line : nullptr);
    const int chosen = run_menu(title, kPointItems, with_axis ? 2 : 0);
    switch (chosen) {
      case kBack: return set_answer(answer, kBack);
      case kOk: return;
      case kAlternate: m.return_axis_option = 1 - m.return_axis_option; break;
      case kFirstEntry:
        if (specify_point(return_point, "Specify Return Point", point)) {
          *status = 1;
          // As with the Start point, a method of 0 becomes 1 and any other is kept.
          if (*move_method == 0) *move_method = 1;
          show_marker(point, milling(kind) ? " RT " : " LRT", kMarkerContext);
        }
        break;
      case kFirstEntry + 1: set_status_if_defined(status, point, 2); break;
      case kFirstEntry + 2: set_status_if_defined(status, point, 1); break;
      case kFirstEntry + 3:
        if (!point_defined(*status, point)) {
          no_point_defined();
          break;
        }
        verify(milling(kind) ? "Return Point" : "Local Return Point", point, nullptr, 0);
        break;
      case kFirstEntry + 4: show_marker(point, milling(kind) ? " RT " : " LRT", kMarkerContext); break;
      default: return set_answer(answer, kCancel);  // Cancel, and any answer outside the menu
    }
  }
}
