// Verbs of the legacy menus: `legacy menu` shows a sample numbered choice
// menu of the older CAM modules, then the value entry of the chosen cycle;
// the console answers them by entry number or label (`2`, `entry Tap`,
// `alt`, `ok`, `back`, `cancel`) and `set` on a field, and the answers and
// the values at close are printed.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/legacy/menus.hpp"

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
    console.refuse("'legacy' takes menu, not '" + operands[0] + "'");
    return;
  }
  const C_MSG_PTR title = host::legacy::counted("Cycle Type*Choose a Cycle*Copy Previous Set");
  const C_LIST list = host::legacy::list_of("Drill*Peck Drill*Tap*Bore*");
  const int default_entry = 1, flags = 0x8002;
  int answer = 0;
  gt101(&title, &list, &default_entry, &flags, &answer);
  console.out() << "menu answer " << answer << ": " << choice_meaning(answer) << "\n";
  if (answer <= 2) return;

  const C_MSG_PTR values_title = host::legacy::counted("Cycle Parameters*Edit the Values");
  const C_LIST labels = host::legacy::list_of("Depth*Feed Rate*Dwell*");
  double values[3] = {10.0, 250.0, 0.0};
  const int entry_flags = 0;
  gt118(&values_title, &labels, &entry_flags, &answer, values);
  char line[160];
  std::snprintf(line, sizeof line, "values answer %d: Depth %.4f, Feed Rate %.4f, Dwell %.4f\n", answer, values[0],
                values[1], values[2]);
  console.out() << line;
}

const VerbArea kLegacy("Legacy menus",
                       {
                           {"legacy", "menu",
                            "show a numbered choice menu of the older modules, then its value entry", 1, 1, legacy},
                       },
                       "  a numbered menu is answered by number (2), label (entry Tap), alt, ok, back or cancel;\n"
                       "  a value entry by set <field> <value> and ok, back or cancel (the values are kept on each)\n");

}  // namespace
}  // namespace demo
