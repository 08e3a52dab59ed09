// Verbs of the milling avoidance: `avoid OPERATION` sets an undo step
// "Avoidance" (as an operation dialog does around its menus) and opens "Mill
// Avoidance Control" on an operation of the sample setup, then prints the
// avoidance attributes it left; `avoidance OPERATION` prints them. The
// console answers the menus (`entry`, `alt`, `ok`, `back`, `cancel`), the
// constructors (`point X Y Z`, `vector I J K`) and the plane dialogs (`ok`,
// `cancel`); `undo` takes the step back.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/geometry_display.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/strings.hpp"
#include "legacy/ui_mill_avoid.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

std::string triple(const double v[3]) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.4f, %.4f, %.4f)", v[0], v[1], v[2]);
  return text;
}

PARAM* operation_named(Console& console, const std::string& name) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* operation = setup ? setup->find(name) : nullptr;
  if (!operation) console.refuse("the setup has no object named '" + platform::excerpt(name) + "'");
  return operation;
}

tag_t tag_of(const PARAM& operation, int index) {
  return operation.has_attribute(index) ? operation.ask_tag(index) : NULL_TAG;
}

// A point attribute: its coordinates, or "none".
std::string point_text(const PARAM& operation, int index) {
  const tag_t tag = tag_of(operation, index);
  if (tag == NULL_TAG || RM_ask_entity_type(tag) != ENTITY_POINT) return "none";
  double xyz[3];
  ES_ask_coordinates_of_point(tag, xyz);
  return triple(xyz);
}

// A plane attribute: its point and normal, or "none".
std::string plane_text(const PARAM& operation, int index) {
  const tag_t tag = tag_of(operation, index);
  if (tag == NULL_TAG || RM_ask_entity_type(tag) == 0) return "none";
  double point[3], normal[3];
  CAM_GEOMETRY_TYPE_ask_point(tag, point);
  CAM_GEOMETRY_TYPE_ask_direction(tag, normal);
  return "point " + triple(point) + " normal " + triple(normal);
}

void print_avoidance(Console& console, const PARAM& op) {
  std::ostream& out = console.out();
  out << "avoidance of " << op.name() << ":\n";
  out << "  from: status " << op.ask_int(27) << ", point " << point_text(op, 1205) << ", tool axis status "
      << op.ask_int(29) << "\n";
  out << "  start: status " << op.ask_int(47) << ", point " << point_text(op, 1203) << ", move method "
      << op.ask_int(45) << "\n";
  out << "  return: status " << op.ask_int(32) << ", point " << point_text(op, 1204) << ", move method "
      << op.ask_int(30) << ", tool axis option " << op.ask_int(33) << "\n";
  out << "  gohome: status " << op.ask_int(34) << ", point " << point_text(op, 1206) << ", tool axis status "
      << op.ask_int(36) << "\n";
  out << "  clearance plane: status " << op.ask_int(220) << ", use " << op.ask_int(221) << ", "
      << plane_text(op, 1200) << "\n";
  out << "  lower limit plane: status " << op.ask_int(226) << ", action " << op.ask_int(229) << ", "
      << plane_text(op, 1201) << "\n";
}

void avoid(Console& console, const std::vector<std::string>& operands) {
  PARAM* operation = operation_named(console, operands[0]);
  if (!operation) return;
  UNDO_ZQ_set_mark(UNDO_VISIBLE, "Avoidance");
  edblkp().object = operation->GetTag();
  const tag_t tag = operation->GetTag();
  um1020(&tag);
  console.out() << "avoidance menu of " << operation->name() << " ended"
                << (globat().cancel == 1 ? " by Cancel" : "") << "\n";
  print_avoidance(console, *operation);
}

void avoidance(Console& console, const std::vector<std::string>& operands) {
  if (PARAM* operation = operation_named(console, operands[0])) print_avoidance(console, *operation);
}

const VerbArea kAvoidance(
    "Milling avoidance",
    {
        {"avoid", "OPERATION",
         "edit a milling operation's avoidance in \"Mill Avoidance Control\" (From, Start, Return and Gohome points, "
         "clearance and lower limit planes) as one undo step, then print its avoidance attributes",
         1, 1, avoid},
        {"avoidance", "OPERATION", "print the avoidance attributes of an operation", 1, 1, avoidance},
    },
    "  the menu: entry <1-7|label>, ok, back or cancel; a point menu: entry Specify and point X Y Z,\n"
    "  alt for the tool axis and vector I J K; a plane menu: entry Specify, then the plane's origin\n"
    "  (point X Y Z), its normal (vector I J K) and ok in the plane dialog\n");

}  // namespace
}  // namespace demo
