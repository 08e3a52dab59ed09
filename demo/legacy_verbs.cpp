// Verbs of the legacy menus: `legacy menu` shows a sample numbered choice
// menu of the older CAM modules, then the value entry of the chosen cycle;
// the console answers them by entry number or label (`2`, `entry Tap`,
// `alt`, `ok`, `back`, `cancel`) and `set` on a field, and the answers and
// the values at close are printed.
//
// `boundary create` opens the boundary manager's create menu (curves picked
// by name, `entry Chaining`, `alt` for a name, ok, back, cancel) and prints
// the part's boundaries with their members afterwards; `boundary list`
// lists them in the information window. `boundary-manager` runs the
// Boundary Manager over them. `legacy-operation planning|editing`
// ends a legacy edit of the sample's DRILLING in the Accept/Reject menu and
// prints what it answered and stored.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/boundary_module.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/operation_routines.hpp"
#include "host/strings.hpp"
#include "boundary/ui_bndman.hpp"
#include "host/geom/display.hpp"
#include "legacy/ui_legacy_oper_menu.hpp"
#include "legacy/ui_um_boundary.hpp"
#include "platform/counted_text.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

constexpr const char* kCycles[] = {"Drill", "Peck Drill", "Tap", "Bore"};

// What an answer of a choice menu means.
std::string choice_meaning(int answer) {
  switch (answer) {
    case 1: return "Back";
    case 2: return "Cancel";
    case 3: return "OK without a choice";
    case 4: return "the alternate action";
    default:
      if (answer >= 5 && answer < 5 + static_cast<int>(std::size(kCycles)))
        return std::string("entry ") + std::to_string(answer - 4) + " (" + kCycles[answer - 5] + ")";
      return "an answer outside the menu";
  }
}

void legacy(Console& console, const std::vector<std::string>& operands) {
  if (operands[0] != "menu") {
    console.refuse("'legacy' takes menu, not '" + platform::excerpt(operands[0]) + "'");
    return;
  }
  const C_MSG_PTR title = platform::counted("Cycle Type*Choose a Cycle*Copy Previous Set");
  const C_LIST list = platform::list_of("Drill*Peck Drill*Tap*Bore*");
  const int default_entry = 1, flags = 0x8002;
  int answer = 0;
  gt101(&title, &list, &default_entry, &flags, &answer);
  console.out() << "menu answer " << answer << ": " << choice_meaning(answer) << "\n";
  if (answer <= 2) return;

  const C_MSG_PTR values_title = platform::counted("Cycle Parameters*Edit the Values");
  const C_LIST labels = platform::list_of("Depth*Feed Rate*Dwell*");
  double values[3] = {10.0, 250.0, 0.0};
  const int entry_flags = 0;
  gt118(&values_title, &labels, &entry_flags, &answer, values);
  char line[160];
  std::snprintf(line, sizeof line, "values answer %d: Depth %.4f, Feed Rate %.4f, Dwell %.4f\n", answer, values[0],
                values[1], values[2]);
  console.out() << line;
}

void print_boundaries(std::ostream& out) {
  for (tag_t tag : host::geom::entities_of_type(LEGACY_BOUNDARY_TYPE, 0)) {
    const host::geom::Entity* e = host::geom::find(tag);
    out << "boundary " << (e ? e->name : std::string("?")) << ":";
    for (int k = 1; k <= BND_legacy_member_count(tag); ++k) {
      tag_t member = NULL_TAG;
      es1414(&tag, &k, &member);
      const host::geom::Entity* m = host::geom::find(member);
      out << " " << (m ? m->name : std::string("?"));
    }
    out << "\n";
  }
}

void boundary(Console& console, const std::vector<std::string>& operands) {
  if (operands[0] == "create") {
    UI_UM_boundary_edit();
    print_boundaries(console.out());
  } else if (operands[0] == "list") {
    um0170();
  } else {
    console.refuse("'boundary' takes create or list, not '" + platform::excerpt(operands[0]) + "'");
  }
}

// `boundary-manager`: the Boundary Manager (press Create, Delete, Hide,
// Show or List; ok runs the last one again; cancel closes it), then the
// part's boundaries with their members and whether they are shown.
void boundary_manager(Console& console, const std::vector<std::string>&) {
  UI_BNDMAN_boundry_mgr();
  print_boundaries(console.out());
  for (tag_t tag : host::geom::entities_of_type(LEGACY_BOUNDARY_TYPE, 0)) {
    const host::geom::Entity* e = host::geom::find(tag);
    console.out() << "boundary " << (e ? e->name : std::string("?"))
                  << (host::geom::is_object_shown(tag) ? " shown" : " hidden") << "\n";
  }
}

void legacy_operation(Console& console, const std::vector<std::string>& operands) {
  const int mode = operands[0] == "planning" ? 1 : operands[0] == "editing" ? 2 : 0;
  if (mode == 0) {
    console.refuse("'legacy-operation' takes planning or editing, not '" + platform::excerpt(operands[0]) + "'");
    return;
  }
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* drilling = setup ? setup->find("DRILLING") : nullptr;
  if (!drilling) {
    console.refuse("the current setup has no DRILLING operation");
    return;
  }
  edblkp().object = drilling->GetTag();
  globat().edit_mode = mode;
  int result = 0, rejected = 0, error = 0;
  um0050(&result, &rejected, &error);
  const CAM_tool_path* path = OPR_ask_tool_path(drilling);
  console.out() << "DRILLING " << (rejected ? "rejected" : "accepted") << ", pre-generation check " << error
                << ", status " << globat().status << ", stored "
                << host::legacy::stored_blocks(drilling->GetTag()).stores << " time(s), path of "
                << (path ? path->size() : 0u) << " event(s)\n";
}

const VerbArea kLegacy("Legacy menus",
                       {
                           {"legacy", "menu",
                            "show a numbered choice menu of the older modules, then its value entry; print the "
                            "answers and the values",
                            1, 1, legacy},
                           {"boundary", "create|list",
                            "the boundary manager's Create (curves picked by name, entry Chaining, alt for a "
                            "name), printing the boundaries and their members, or its List",
                            1, 1, boundary},
                           {"boundary-manager", "",
                            "the Boundary Manager: press Create, Delete, Hide, Show or List (ok runs the last one "
                            "again, cancel closes it); then print the part's boundaries, their members and whether "
                            "they are shown",
                            0, 0, boundary_manager},
                           {"legacy-operation", "planning|editing",
                            "end a legacy edit of DRILLING in the Accept/Reject menu (generate, replay, list); "
                            "print what it answered and stored",
                            1, 1, legacy_operation},
                       },
                       "  a numbered menu is answered by number (2), label (entry Tap), alt, ok, back or cancel;\n"
                       "  a value entry by set <field> <value> and ok, back or cancel (the values are kept on each)\n");

}  // namespace
}  // namespace demo
