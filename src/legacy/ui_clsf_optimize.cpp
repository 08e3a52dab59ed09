/*
 * Lets the user tune and run the CLSF-wide optimisation, and renumbers the file through the
 * editor's command routine. The parameter menu edits a local copy of four control values: each
 * pass turns them into menu lines, and an answer either opens a sub-menu for one value or flips
 * it. The run loops around that menu: cls001, menu, cls500, then possibly the error list, after
 * which the menu comes up again with the values last stored in clscon(). Renumbering shares no
 * state with this and goes through its own editor descriptor on the work unit.
 */
#include "legacy/ui_clsf_optimize.hpp"

#include <string>

#include "host/cam/clsf.hpp"
#include "host/cam/work_area.hpp"
#include "host/legacy/lists.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/text.hpp"
#include "host/toolkit/message.hpp"
#include "legacy/ui_clsf_edit.hpp"
#include "legacy/ui_legacy_help.hpp"
#include "legacy/ui_legacy_text.hpp"
#include "platform/counted_text.hpp"

namespace {

using legacy_menu::kAlternate;
using legacy_menu::kBack;
using legacy_menu::kCancel;
using legacy_menu::kOk;

constexpr int kOptimizeUnit = 1;
constexpr int kOptimizeLineWidth = 37;
// Each '*' ends one line template and %C marks where the current word goes. The line order must
// match the order of the values array, since one index picks both.
constexpr const char* kOptimizeLines =
    "TOOL PRESELECTION   - %C*DUPLICATE TOOL CHGS - %C*END-PATH COMMANDS   - %C*TOOL CHANGE VERIFY  - %C*";
constexpr const char* kOptimizePreselection = "INACTIVE*ALL TOOLS*ALL BUT FIRST*";
// Holds words for the values 0 and 1 only; the values 2 and 3 get their text in
// optimize_menu_lines.
constexpr const char* kOptimizeDuplicates = "DO NOT REMOVE*REMOVE*";
// Six words in the order of the six items of the end-of-path sub-menu, so value 3 reads TOOL
// CHG/LAST here and WITH TOOL CHANGES AND LAST TOOL PATH there. A new choice has to be added in
// both places.
constexpr const char* kOptimizeEndOfPath = "ALL*ALL BUT LAST*TOOL CHG ONLY*TOOL CHG/LAST*LAST TP ONLY*NONE*";
constexpr const char* kOptimizeVerify = "INACTIVE*ACTIVE*";
constexpr int kOptimizeSettings = 4;

// The four menu lines of the current values.
C_LIST optimize_menu_lines(const int values[kOptimizeSettings]) {
  C_LIST list{};
  const C_MSG_PTR templ = platform::counted(kOptimizeLines);
  const int width = kOptimizeLineWidth;
  const char* const lists[kOptimizeSettings] = {kOptimizePreselection, kOptimizeDuplicates, kOptimizeEndOfPath, kOptimizeVerify};
  for (int k = 1; k <= kOptimizeSettings; ++k) {
    // The duplicates setting runs from 0 to 3 but its word list ends at 1, so the upper two values
    // pass a literal text instead of a list and index: 3 gives TMARK+SET/ADJ.
    if (k == 2 && values[1] >= 2) {
      const C_MSG_PTR text = platform::counted(values[1] == 2 ? "SET/ADJUST" : "TMARK+SET/ADJ");
      m066(&list, &k, &width, &templ, &k, &text);
      continue;
    }
    const C_MSG_PTR words = platform::counted(lists[k - 1]);
    m067(&list, &k, &width, &templ, &k, &words, &values[k - 1]);
  }
  return list;
}

// The items of the duplicate tool change sub-menu.
C_LIST optimize_duplicate_items() {
  C_LIST list{};
  const C_MSG_PTR templ = platform::counted("DO NOT REMOVE*REMOVE*REPLACE WITH %C*REPLACE WITH %C AND %C*");
  const int width = kOptimizeLineWidth;
  const C_MSG_PTR none = platform::counted("");
  const C_MSG_PTR set_adjust = platform::counted("SET/ADJUST*");
  const C_MSG_PTR both = platform::counted("TMARK*SET/ADJUST*");
  // Item 3 has one %C and item 4 has two, so they get one and two words; the first two items have
  // no slot and get the empty text.
  for (int k = 1; k <= 4; ++k) xledit(&list, &k, &width, &templ, &k, k == 3 ? &set_adjust : k == 4 ? &both : &none);
  return list;
}

enum class OptimizeSubResult { Back, Cancel, Chosen };

// A sub-menu: Back returns unchanged, Cancel ends, OK and 4 show it again,
// item k sets the value k - 1.
OptimizeSubResult optimize_sub_menu(const char* title, const C_LIST& items, int* value) {
  const C_MSG_PTR heading = platform::counted(title);
  const int flags = 0;
  for (;;) {
    // Values count from 0 and menu items from 1, so a stored 2 preselects item 3.
    const int shown = *value + 1;
    int answer = 0;
    gt101(&heading, &items, &shown, &flags, &answer);
    if (answer == kBack) return OptimizeSubResult::Back;
    if (answer == kCancel) return OptimizeSubResult::Cancel;
    // Item answers start just above kAlternate, which is 4: answer 7 is item 3 and stores 2.
    if (answer > kAlternate) {
      *value = answer - kAlternate - 1;
      return OptimizeSubResult::Chosen;
    }
    if (answer != kOk && answer != kAlternate) return OptimizeSubResult::Back;
  }
}

}  // namespace

void clsf_optimize_parameters(int* result) {
  clscon_s& control = clscon();
  // This order is relied on by the write-back below, by the menu lines and by the case numbers of
  // the switch. Working on a copy is what lets Back and Cancel drop every change.
  int values[kOptimizeSettings] = {control.preselection, control.duplicates, control.end_of_path, control.verify};
  const C_MSG_PTR title = platform::counted("CLSF CONTROL*OPTIMIZATION PARAMETERS");
  const int flags = 0, no_default = 0;
  for (;;) {
    // Rebuilt on each pass so that a value just changed in a sub-menu shows at once.
    const C_LIST lines = optimize_menu_lines(values);
    int answer = 0;
    gt151(&title, &lines, &no_default, &flags, &answer);
    if (answer == kBack || answer == kCancel) {
      *result = answer;
      return;
    }
    if (answer == kOk) {
      control.preselection = values[0];
      control.duplicates = values[1];
      control.end_of_path = values[2];
      control.verify = values[3];
      *result = kOk;
      return;
    }
    // Stays Back for the verify toggle and for answers without a case, which simply brings the
    // menu up again.
    OptimizeSubResult sub = OptimizeSubResult::Back;
    switch (answer - kAlternate) {
      case 1:
        sub = optimize_sub_menu("TOOL PRESELECTION*CHOOSE OPTION",
                       platform::list_of("NONE*ALL TOOLS*ALL BUT FIRST TOOL*"), &values[0]);
        break;
      case 2: sub = optimize_sub_menu("DUPLICATE TOOL CHANGES*CHOOSE OPTION", optimize_duplicate_items(), &values[1]); break;
      case 3:
        sub = optimize_sub_menu("END-OF-TOOL-PATH COMMANDS*INCLUDE",
                       platform::list_of("IN ALL TOOL PATHS*IN ALL BUT LAST TOOL PATH*ONLY WITH TOOL CHANGES*"
                                             "WITH TOOL CHANGES AND LAST TOOL PATH*IN LAST TOOL PATH ONLY*"
                                             "NONE (OMIT FROM ALL TOOL PATHS)*"),
                       &values[2]);
        break;
      case 4: values[3] = values[3] == 0 ? 1 : 0; break;
      default: break;
    }
    // Cancel in a sub-menu leaves the whole parameter menu, and choices already made in the other
    // sub-menus are lost with the local copy.
    if (sub == OptimizeSubResult::Cancel) {
      *result = kCancel;
      return;
    }
  }
}

int clsf_optimize() {
  const int shown = 0;
  for (;;) {
    cls001();
    int result = 0;
    {
      // The inner block limits the help context to the menu; it is gone before cls500 runs.
      UI_LEGACY_help_context help("UI_CAM_OPTIM");
      clsf_optimize_parameters(&result);
    }
    if (result != kOk) break;
    clscon().word = 0;
    int status = 0;
    cls500(&status);
    const char* message = status == CLS500_NO_PATHS      ? "NO TOOL PATHS IN CLSF"
                          : status == CLS500_MISSING_EOP ? "MISSING END-OF-PATH"
                          : status == CLS500_WORK_FILE   ? "EDITOR WORK FILE ERROR"
                                                         : nullptr;
    if (message) {
      mtClearStatusArea();
      mtMessage(message);
      break;
    }
    // Just the CLS500_ERRORS status goes on to the error list; the three failures above have
    // already shown their message and left the loop.
    if (status != CLS500_ERRORS) break;
    const C_MSG_PTR title = platform::counted("OPTIMIZATION/ORDERING COMPLETE*CHOOSE OPTION");
    const C_LIST items = platform::list_of("LIST ERRORS*");
    const int flags = 0, no_default = 0;
    int answer = 0;
    gt101(&title, &items, &no_default, &flags, &answer);
    // OK, the alternate answer and item 1 all list the errors, after which the loop starts over
    // with cls001 and the parameter menu.
    if (answer != kOk && answer != kAlternate && answer != kAlternate + 1) break;
    cls595();
  }
  // Every way out of the loop passes here, Back and Cancel included. Clearing the flag keeps the
  // same file name from being handed to wf110 again by a later run.
  if (clscon().file_flag) {
    wf110(clscon().file_name);
    clscon().file_flag = 0;
  }
  return shown;
}

void clsf_resequence() {
  ED_descriptor d{};
  int kind = 0, status = 0;
  ed02(&kOptimizeUnit, &d, &kind);
  if (kind <= 2) {
    legacy_menu::show("Bad File - Ed505");
    return;
  }
  double position[2] = {10.0, 10.0};
  double pair[2] = {10.0, 10.0};
  double values[3] = {10.0, 10.0, 0.0};
  ed06(&kOptimizeUnit, &d, position);
  ED_handle record;
  double number = 0.0;
  ed08(&kOptimizeUnit, &d, &record, &number, &status);
  CLSF_retrieve_s paths;
  CLSF_retrieve(&paths);
  if (paths.path_count == 0) {
    legacy_menu::show("No Tool Paths in CLSF");
    return;
  }
  int code = CLSF_EDIT_RESEQUENCE;
  ED_handle found[3];
  double current_line = 0.0;
  clsf_edit_file_command(&d, position, &code, pair, &kind, found, values, &current_line);
  // The position array given to ed06 before the command is given to ed07 after it, and ed03 comes
  // last because ed07 still needs the descriptor.
  ed07(&kOptimizeUnit, &d, position);
  ed03(&kOptimizeUnit, &d, &status);
}
