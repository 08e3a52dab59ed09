// Verbs of the coordinate systems of MCS groups, as their dialog moves them:
// `csys <group>` prints the group's MCS and RCS (origin and axes), whether
// the RCS is linked to the MCS, and how many manipulator handles are up.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/geom/xform.hpp"
#include "host/strings.hpp"
#include "host/toolkit/manipulator.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

void print_system(std::ostream& out, const char* what, tag_t system, const char* axes) {
  double origin[3], matrix[9];
  if (!CSYS_ask_origin_and_matrix(system, origin, matrix)) {
    out << "  " << what << ": none\n";
    return;
  }
  // Round-off of turned axes is printed as 0, not -0.
  auto v = [](double x) { return x == 0.0 || (x < 5e-7 && x > -5e-7) ? 0.0 : x; };
  char line[240];
  std::snprintf(line, sizeof line, "  %s: origin (%.4f, %.4f, %.4f)  X%c (%.4f, %.4f, %.4f)  Y%c (%.4f, %.4f, %.4f)\n",
                what, v(origin[0]), v(origin[1]), v(origin[2]), axes[0], v(matrix[0]), v(matrix[1]), v(matrix[2]),
                axes[0], v(matrix[3]), v(matrix[4]), v(matrix[5]));
  out << line;
}

void csys(Console& console, const std::vector<std::string>& operands) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* group = setup ? setup->find(operands[0]) : nullptr;
  if (!group) {
    console.refuse("the current setup has no object named '" + platform::excerpt(operands[0]) + "'");
    return;
  }
  if (!group->defines(PARAM_ATT_MCS)) {
    console.refuse("'" + platform::excerpt(operands[0]) + "' holds no coordinate systems");
    return;
  }
  std::ostream& out = console.out();
  out << group->name() << " coordinate systems:\n";
  print_system(out, "MCS", group->ask_tag(PARAM_ATT_MCS), "M");
  print_system(out, "RCS", group->ask_tag(PARAM_ATT_RCS), "R");
  out << "  RCS linked to MCS: " << (group->ask_logical(PARAM_ATT_LINK_RCS_TO_MCS) ? "yes" : "no")
      << "; handles up: " << host::manipulators_up() << "\n";
}

const VerbArea kCoordinateSystems(
    "Coordinate systems",
    {
        {"csys", "<group>",
         "print the MCS and RCS of an MCS group (origin, X and Y axes), whether they are linked, and how many "
         "manipulator handles are up",
         1, 1, csys},
    },
    "  double-click an MCS group to move its MCS: 'set MCS Rotate', 'set MCS Dynamics', then\n"
    "  'handle move dx dy dz' or 'handle turn x|y|z degrees' drag the handle in the graphics window\n");

}  // namespace
}  // namespace demo
