// Verbs of the point-to-point engage and retract methods: `engret OPERATION`
// opens the legacy overview of the two methods for an operation of the
// sample setup, then prints the milling parameter words it left. The console
// answers the menus (`entry`, `alt`, `ok`, `back`, `cancel`, `set`) and the
// constructors (`vector I J K`, `point X Y Z`).
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/strings.hpp"
#include "legacy/ui_p2p_engret.hpp"

namespace demo {
namespace {

std::string triple(const double v[3]) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.4f, %.4f, %.4f)", v[0], v[1], v[2]);
  return text;
}

void print_move(Console& console, const char* group, const millgp_move_s& move) {
  char distance[32];
  std::snprintf(distance, sizeof distance, "%.4f", move.distance);
  console.out() << group << ": method " << move.method << ", vector " << triple(move.vector) << ", distance "
                << distance << ", point " << triple(move.point) << ", plane normal " << triple(move.normal) << "\n";
}

void engret(Console& console, const std::vector<std::string>& operands) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* operation = setup ? setup->find(operands[0]) : nullptr;
  if (!operation) {
    console.refuse("the setup has no object named '" + host::excerpt(operands[0]) + "'");
    return;
  }
  // The legacy menus edit the operation named by the edit block.
  edblkp().object = operation->GetTag();
  int answer = 0;
  pti060(&answer);
  console.out() << "engage and retract of " << operation->name() << ": answer " << answer << "\n";
  print_move(console, "engage", millgp().engage);
  print_move(console, "retract", millgp().retract);
}

const VerbArea kEngageRetract(
    "Point-to-point engage and retract",
    {
        {"engret", "OPERATION", "choose the engage and retract methods of a point-to-point operation", 1, 1, engret},
    },
    "  the overview: entry 1 (Engage) or entry 2 (Retract), alt (Set to None), ok, back or cancel;\n"
    "  a method menu: entry <1-5|label>; a vector by vector I J K, a point by point X Y Z,\n"
    "  a distance by set Distance <value> and ok\n");

}  // namespace
}  // namespace demo
