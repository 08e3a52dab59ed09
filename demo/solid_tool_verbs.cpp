// Verbs of the solid tool: a small tool part given to a tool, the replay of
// an operation's path with the tool shown as a solid (display mode 5) that
// moves on the screen, spins when ZQII_ENABLE_CUTTER_SPIN is "1" and is
// placed for real when the replay ends, and a point picked for a turning
// operation while its tool follows the cursor.
#include <charconv>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/toolpath.hpp"
#include "host/env.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/occurrence.hpp"
#include "host/geom/part.hpp"
#include "host/strings.hpp"
#include "host/uicomp.hpp"
#include "platform/text.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_placement.hpp"
#include "tools/ui_topr_point.hpp"

namespace demo {
namespace {

// Later steps are still shown and counted, only not printed: a replay of 15 steps prints 12 lines
// and then the total of 15.
constexpr int kShownSteps = 12;  // the steps of a replay printed one by one

// The refusal is printed here, so a caller that gets null only has to return.
PARAM* solid_tool_named(Console& console, const std::string& name) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* tool = setup ? setup->find(name) : nullptr;
  if (!CUTTER_is_tool(tool)) {
    console.refuse("the setup has no tool named '" + platform::excerpt(name) + "'");
    return nullptr;
  }
  return tool;
}

// A finite number, as typed.
bool solid_number(const std::string& text, double* value) {
  // The parse must consume the whole text, so "1.5x" fails because it stops at the x, and an empty
  // text fails with an error. The finite test is needed as well, because from_chars accepts words
  // such as inf and nan.
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, *value);
  return error == std::errc() && at == end && std::isfinite(*value);
}

// A stream of its own keeps the fixed notation and three decimals from leaking into the console's
// stream. The tip point 0, 0, 5 becomes (0.000, 0.000, 5.000).
std::string point_text(double x, double y, double z) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(3) << "(" << x << ", " << y << ", " << z << ")";
  return out.str();
}

void tool_part(Console& console, const std::vector<std::string>& args) {
  PARAM* tool = solid_tool_named(console, args[0]);
  if (!tool) return;
  // This is a reference, so the assignments below change the tool's own placement facts.
  host::cam::ToolPlacementFacts& facts = host::cam::tool_placement_facts(tool);
  // A tool part is given once; refusing here keeps a second call from replacing the part and
  // creating its entities again.
  if (facts.tool_part) {
    console.refuse(tool->name() + " has a tool part already");
    return;
  }
  facts.has_solid_model = true;
  facts.has_assembly_part = true;
  facts.tool_part = host::geom::new_solid_model();
  // The part: a body, flutes drawn on the work layer, a tip marker (entity
  // type 45) and a machine-tool model whose spindle carries the flutes; the
  // tip 5 above the part's origin, mounted a quarter turn about z.
  const tag_t marker = host::geom::create_entity(45, 0, tool->name() + "_TIP_MARK");
  const tag_t body = host::geom::create_entity(70, 0, tool->name() + "_BODY");
  const tag_t flutes = host::geom::create_entity(70, 0, tool->name() + "_FLUTES");
  host::geom::find(flutes)->set_display_field(4, 1);
  // The part must have been created above, since its tag is what these three entities are attached
  // to.
  host::geom::set_part_occurrence_entities(facts.tool_part, {body, flutes, marker});
  ZQS::Cam::KinematicModel& model = host::cam::create_machine_model_in_part(facts.tool_part);
  ZQS::Cam::KinematicComponent* spindle = model.add_component("SPINDLE");
  spindle->SetKinds(SV_KIM_KIND_ASSEMBLY);
  // Only the flutes are put on the spindle; the body and the tip marker belong to the part but not
  // to the moving component.
  spindle->AddEntity(flutes);
  // Read row by row, this matrix takes the x axis to y and the y axis to minus x and leaves z
  // alone, which is a turn of 90 degrees.
  const double quarter[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  std::copy(quarter, quarter + 9, facts.mount_rotation);
  facts.tip_point[2] = 5.0;
  int direction = 1;
  if (args.size() > 1) {
    if (args[1] != "clw" && args[1] != "cclw") {
      console.refuse("the direction is clw or cclw");
      return;
    }
    direction = args[1] == "clw" ? 1 : 2;
  }
  tool->set_int(1042, direction);  // the tool's Direction: 1 clockwise, 2 counter-clockwise
  console.out() << tool->name() << " has a tool part: a body, flutes on the spindle (drawn on the work layer) and a tip marker (type 45), tip point "
                << point_text(0, 0, 5) << ", mount rotation a quarter turn about z; turning "
                << (direction == 1 ? "clockwise" : "counter-clockwise") << "\n";
}

// The turn of the display transformation about the axis, in degrees.
double turn_about(const double d[16], const double axis[3]) {
  // The matrix is stored by rows, four numbers each. Differences of opposite off-diagonal terms
  // give the sine along the axis, and the diagonal sum gives the cosine, so the axis has to be of
  // unit length. For a quarter turn about z, d[4] is 1 and d[1] is -1, so the sine is 1, the
  // cosine (0 + 0 + 1 - 1) / 2 = 0, and the result 90.
  const double sine = (axis[0] * (d[9] - d[6]) + axis[1] * (d[2] - d[8]) + axis[2] * (d[4] - d[1])) / 2.0;
  const double cosine = (d[0] + d[5] + d[10] - 1.0) / 2.0;
  // Using both sine and cosine keeps the direction of the turn, but the result stays within 180
  // degrees either way: a turn of 216 degrees comes out as -144.
  const double degrees = std::atan2(sine, cosine) * 180.0 / 3.14159265358979323846;
  // Rounding noise around zero is flattened, so an unturned tool does not print as a negative
  // zero.
  return std::fabs(degrees) < 5e-10 ? 0.0 : degrees;
}

void solid_replay(Console& console, const std::vector<std::string>& args) {
  SETUP* setup = SETUP_ask_current_setup();
  // Each lookup depends on the one before, so a missing setup, operation, tool or path ends in the
  // same refusal below.
  PARAM* operation = setup ? setup->find(args[0]) : nullptr;
  PARAM* tool = operation ? OPR_ask_tool(operation) : nullptr;
  const CAM_tool_path* path = operation ? OPR_ask_tool_path(operation) : nullptr;
  if (!tool || !path || path->empty()) {
    console.refuse("'" + platform::excerpt(args[0]) + "' is no operation with a tool and a tool path");
    return;
  }
  int mode = UI_CUTTER_kSolidMode;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "spin") {
      // This must come before the spin query below, because the variable is read once a session;
      // after that first read, asking for spin no longer changes the answer.
      host::env_set_overlay("ZQII_ENABLE_CUTTER_SPIN", "1");
    } else if (args[i] == "assembly") {
      mode = UI_CUTTER_kSolidAssemblyMode;
    } else {
      console.refuse("'" + platform::excerpt(args[i]) + "': spin or assembly");
      return;
    }
  }
  std::ostream& out = console.out();
  out << "ZQII_ENABLE_CUTTER_SPIN: spin " << (UI_CUTTER__spin_enabled() ? "on" : "off")
      << " (read once a session)\n";
  // From here on the function leaves the loop by break and does not return early, so that the
  // closing entry call at the end still runs for this object.
  UI_CUTTER_s* cutter = UI_CUTTER_create(nullptr, tool);
  if (!cutter) {
    console.refuse("no tool dialog object for " + tool->name());
    return;
  }
  UI_CSTD_s* head = &cutter->base.head;
  // The display mode is set before the first motion is shown, as the display call in the loop has
  // no mode operand of its own.
  UI_CUTTER_entry<129>(head)(head, mode);
  out << tool->name() << " in display mode " << mode << "\n";
  CUTTER_display_param_t record;
  // The record is initialized once and reused; each motion overwrites only its position and axis.
  CUTTER_init_display_param(&record);
  int steps = 0;
  bool began = false;
  for (const PATH_event_s* e = path->first(); e; e = CAM_tool_path::next(e)) {
    // Other path events neither move the tool nor count as steps.
    if (e->kind != PATH_EVENT_MOTION) continue;
    e->end.to(record.position);
    e->axis.to(record.axis);
    // A result other than 1 ends the replay. If that happens on the first motion, the animation
    // has not begun, so the closing block below is skipped too.
    if (UI_CUTTER_entry<120>(head)(head, nullptr, &record, operation) != 1) {
      out << "Solid tool display failed.\n";
      break;
    }
    const UI_CUTTER_solid_state_s* state = cutter->solid;
    // The first motion places the solid and is reported in detail, then the animation starts. It
    // is not counted as a step, so a path with 5 motions has 4 steps.
    if (!began) {
      const host::geom::AssemblyComponent* c = host::geom::find_assembly_component(state->instance);
      out << tool->name() << " shown as a solid: component '" << c->name << "' placed with its tip at "
          << point_text(record.position[0], record.position[1], record.position[2]) << ", model origin at "
          << point_text(c->placement[3], c->placement[7], c->placement[11]) << "\n";
      // The null tag asks for the first entity and each tag found asks for the next one, until a
      // null tag ends the cycle.
      for (tag_t entity = OCC_cycle_ents_in_part_occ(state->occurrence, NULL_TAG); entity;
           entity = OCC_cycle_ents_in_part_occ(state->occurrence, entity))
        out << "  " << host::geom::find(entity)->name << ": layer " << ES_ask_layer(entity)
            << (DSS_ATTR_is_blanked(entity) ? ", blanked (spinning geometry)" : "") << "\n";
      UI_CUTTER_entry<126>(head)(head);
      began = true;
      continue;
    }
    ++steps;
    if (steps <= kShownSteps)
      out << "  step " << steps << ": shown at "
          << point_text(state->last_position[0], state->last_position[1], state->last_position[2]) << ", turned "
          << std::fixed << std::setprecision(1) << turn_about(state->animation_transform, state->start_axis)
          << " degrees about the tool axis\n";
    out.unsetf(std::ios::fixed);
  }
  if (steps > kShownSteps) out << "  ... " << steps << " steps in all\n";
  // Ending the animation makes sense only after it began, which also means a solid was shown and
  // its state can be read.
  if (began) {
    // This comes before the report, so the position and the counts printed are those after the
    // final placement.
    UI_CUTTER_entry<127>(head)(head);
    const host::geom::AssemblyComponent* c = host::geom::find_assembly_component(cutter->solid->instance);
    out << "animation ended: placed for real with its tip at "
        << point_text(cutter->solid->last_position[0], cutter->solid->last_position[1],
                      cutter->solid->last_position[2])
        << " (" << c->repositions << " placements, " << c->display_transformations << " screen moves)\n";
  }
  UI_CSTD_entry<2>(head)(head);
}

void turn_point(Console& console, const std::vector<std::string>& args) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* operation = setup ? setup->find(args[0]) : nullptr;
  if (!operation || !OPR_ask_tool(operation)) {
    console.refuse("'" + platform::excerpt(args[0]) + "' is no operation with a tool");
    return;
  }
  double base[3] = {0, 0, 0};
  // The three coordinates follow the operation's name, at operands 1 to 3; the verb's minimum of 4
  // operands guarantees that they are there.
  for (int i = 0; i < 3; ++i) {
    if (!solid_number(args[1 + i], &base[i])) {
      console.refuse("'" + platform::excerpt(args[1 + i]) + "' is no finite number");
      return;
    }
  }
  int locks = 0;
  for (std::size_t i = 4; i < args.size(); ++i) {
    if (args[i] == "lock-x") {
      // Locks are combined as bits, so their order does not matter and naming one twice has no
      // further effect.
      locks |= TOPR_LOCK_X;
    } else if (args[i] == "lock-y") {
      locks |= TOPR_LOCK_Y;
    } else if (args[i] == "lock-z") {
      locks |= TOPR_LOCK_Z;
    } else {
      console.refuse("'" + platform::excerpt(args[i]) + "': lock-x, lock-y or lock-z");
      return;
    }
  }
  // The typed coordinates go in as the default point. A null tag coming back means that no point
  // was picked, and the verb ends before reading coordinates.
  const tag_t point = UI_TOPR_get_smart_point_visual(operation, locks, NULL_TAG, base, nullptr, nullptr);
  if (point == NULL_TAG) {
    console.out() << "no point\n";
    return;
  }
  double xyz[3];
  ES_ask_coordinates_of_point(point, xyz);
  console.out() << "point " << point_text(xyz[0], xyz[1], xyz[2]) << "\n";
  // The solid the picking showed (taken away again when the picking ended).
  const std::vector<tag_t> components = host::geom::assembly_components();
  // The last component listed is taken to be the one shown while picking, and it is reported only
  // if it is marked as removed. The empty list is tested first because back() needs an element.
  if (const host::geom::AssemblyComponent* c =
          components.empty() ? nullptr : host::geom::find_assembly_component(components.back());
      c && c->removed) {
    // Elements 3, 7 and 11 are the translation of a matrix stored by rows, here the last place the
    // tool was moved to on the screen.
    const double* d = c->display_transformation;
    console.out() << "  while picking, " << OPR_ask_tool(operation)->name() << " followed the cursor to "
                  << point_text(d[3], d[7], d[11]) << " and was taken away\n";
  }
}

// The bounds match what the handlers index: turn-point needs the operation and three coordinates,
// 4 in all, and up to three locks bring it to 7.
const VerbArea kSolidTools(
    "Solid tools",
    {
        {"tool-part", "TOOL [clw|cclw]",
         "give the tool a small tool part (a body and a tip marker, the tip 5 above its origin) for the solid "
         "display, and its turning direction",
         1, 2, tool_part},
        {"solid-replay", "OPERATION [spin] [assembly]",
         "replay the operation's path with its tool shown as a solid (mode 5; assembly: mode 6 with the tool "
         "part's mount and tip, the tip landing on the path): placed once, moved on the screen step by step, "
         "spinning 72 degrees a step (spin: ZQII_ENABLE_CUTTER_SPIN=1 before it is first read), placed for real at "
         "the end",
         1, 3, solid_replay},
        {"turn-point", "OPERATION X Y Z [lock-x] [lock-y] [lock-z]",
         "pick a point for a turning operation with its tool shown, following the cursor; X Y Z the default in "
         "spindle coordinates, the locks keep its coordinates",
         4, 7, turn_point},
    },
    "  answer the point request with: point x y z\n");

}  // namespace
}  // namespace demo
