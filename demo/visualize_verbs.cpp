// Verbs of tool-path visualisation: `verify` opens Tool Path Visualization
// over the navigator's selection (the navigator's Verify... does the same),
// `picture FILE.svg` writes what the graphics window shows (also while a
// dialog waits), and `idle [N]` lets the event loop's work procedures run.
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "demo_verify.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/strings.hpp"
#include "host/geom/display.hpp"
#include "host/geom/display_picture.hpp"
#include "host/pool.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/script.hpp"
#include "navigator/ui_ont.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "toolpath/ui_verify.hpp"

namespace demo {

// Console verbs around tool-path visualisation: opening the dialog, writing a picture, running
// idle work, altering a generated path for the checks, and printing the workpiece as text. The
// visualisation object is created in a pool held by a guard, is given the navigator before it
// runs, and is destroyed explicitly while that pool still exists; the guard lets go of the pool on
// every way out. The plant verb edits the operation's own path events in place, so its changes
// stay and add up when it is repeated.
void verify_selection(UI_ONT_s* ont) {
  platform::PoolGuard pool("Verify_pool");
  UI_VERIFY_s* verify = UI_VERIFY_create(pool.get());
  if (!verify) return;
  DSS_REFRSH_refresh_display();
  UI_VERIFY_set_navigator(verify, ont);
  UI_VERIFY_run(verify);
  UI_VERIFY_destroy(verify);
}

namespace {

// Does the console's part only: it finds the navigator and refuses when there is none, so that
// verify_selection is given a real one.
void verify(Console& console, const std::vector<std::string>&) {
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  if (!ont) {
    console.refuse("'verify' needs the operation navigator of a CAM session");
    return;
  }
  verify_selection(ont);
}

void picture(Console& console, const std::vector<std::string>& operands) {
  std::string error;
  // The writer reports failure by returning false and puts the reason in error, which is shown
  // after the fixed text.
  if (!host::geom::write_display_picture(operands[0], &error))
    console.refuse("the picture was not written: " + error);
  else
    console.out() << "picture: " << operands[0] << " written\n";
}

// The same step as inside a dialog (its count is checked there; a refusal
// reaches the console as a usage error).
void idle(Console& console, const std::vector<std::string>& operands) {
  host::Action step;
  step.verb = host::Action::Verb::Idle;
  // An empty selector stands for a missing operand; the number is neither parsed nor checked here.
  step.selector = operands.empty() ? "" : operands[0];
  // Taken before the step runs, since the message compares it with the count afterwards.
  // Procedures that are still registered after the step show up as left.
  const int before = host::pending_workprocs();
  host::run_idle_step(step);
  console.out() << "idle: " << host::pending_workprocs() << " work procedure(s) left of " << before << "\n";
}

// Plants what the checks find into an operation's generated path (a demo's
// fixture): "gouge" lowers the deepest cutting motion's end by 0.5, "collision"
// makes the first cutting motion a rapid (a non-cutting move that removes
// material), "depth VALUE" gives the operation its maximum cut depth.
void plant(Console& console, const std::vector<std::string>& operands) {
  const std::string& what = operands[0];
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* operation = setup ? setup->find(operands[1]) : nullptr;
  // The setup finds objects of other kinds by name as well, so the result must also be an
  // operation before its path or cut depth is touched.
  if (!operation || !OPR_is_operation(operation)) {
    console.refuse("the setup has no operation named '" + platform::excerpt(operands[1]) + "'");
    return;
  }
  if (what == "depth") {
    double value = 0.0;
    char* end = nullptr;
    if (operands.size() == 3) value = std::strtod(operands[2].c_str(), &end);
    // The count is tested first, so operands[2] is not read when it is missing. "0.5mm" fails
    // because end stops at the m, and an empty text because end has not moved. Writing the test as
    // not above 0 also refuses NaN, for which every such comparison is false; infinity falls to
    // the upper limit.
    if (operands.size() != 3 || !end || *end != '\0' || end == operands[2].c_str() || !(value > 0.0) || value > 1e6) {
      console.refuse("plant depth needs a maximum cut depth above 0 and at most 1000000");
      return;
    }
    // Only this value on the operation changes; the return below leaves before the path is loaded
    // or altered.
    operation->set_real(342, value);
    console.out() << "planted: " << operation->name() << " allows a cut depth of " << operands[2] << "\n";
    return;
  }
  // The verb table allows three operands for the sake of depth, so an extra one after gouge or
  // collision has to be refused here.
  if (operands.size() != 2 || (what != "gouge" && what != "collision")) {
    console.refuse("plant what? gouge OPERATION, collision OPERATION or depth OPERATION VALUE");
    return;
  }
  // An unloaded path is brought in first, as the loop below needs its events in memory.
  if (OPR_is_path_unloaded(operation)) OPR_load_path(operation);
  CAM_tool_path* path = OPR_ask_tool_path(operation);
  PATH_event_s* chosen = nullptr;
  // Without a path the loop does not run at all, chosen stays null, and the refusal after it
  // covers that case together with a path that has no cutting motion.
  for (PATH_event_s* e = path ? path->first() : nullptr; e; e = CAM_tool_path::next(e)) {
    if (e->kind != PATH_EVENT_MOTION || e->motion_type != PATH_MOTION_CUT) continue;
    if (what == "collision") {
      chosen = e;
      break;
    }
    // Strictly lower, so the earliest of several equally deep motions wins: with ends at z 5, 2
    // and 2 the second motion is chosen, and a gouge then lowers it to 1.5.
    if (!chosen || e->end.z < chosen->end.z) chosen = e;
  }
  if (!chosen) {
    console.refuse("the path of " + operation->name() + " has no cutting motion");
    return;
  }
  // Repeating the verb goes further. A second gouge finds the motion it lowered before, still the
  // deepest, and takes it from 1.5 to 1. A second collision passes over the first one, which no
  // longer counts as a cut, and turns the next cutting motion into a rapid.
  if (what == "gouge")
    chosen->end.z -= 0.5;
  else
    chosen->motion_type = PATH_MOTION_RAPID;
  // Printed after the change, so for a gouge the z shown is the lowered one.
  console.out() << "planted: a " << what << " in " << operation->name() << " at " << chosen->end.x << ", "
                << chosen->end.y << ", " << chosen->end.z << "\n";
}

void heights(Console& console, const std::vector<std::string>&) {
  // The 16 is the number of cells along each side, which the help text below states as well; the
  // two have to be changed together.
  console.out() << host::cam::workpiece_heights_picture(16);
}

// The operand counts are the outer limits of a verb. For plant they are 2 to 3, and the handler
// checks which count goes with which form; idle may come without an operand and tests for that
// itself.
const VerbArea kVisualization(
    "Tool path visualization",
    {
        {"verify", "",
         "Tool Path Visualization of the selected operations (as the navigator's Verify...): the Replay page with "
         "the listing and the path drawn, the player; OK keeps what was done, Cancel undoes it",
         0, 0, verify},
        {"picture", "FILE.svg",
         "write what the graphics window shows (paths, tools, the workpiece, fringe plots, checks, temporary "
         "displays, highlighted geometry, with legends: see docs/demo.md, Pictures) as an SVG picture, seen from "
         "above; a picture written over another keeps its permissions (also inside a dialog)",
         1, 1, picture},
        {"idle", "[N]", "the event loop is idle N times (1 by default): its work procedures run (also inside a dialog)",
         0, 1, idle},
        {"plant", "gouge|collision|depth OPERATION [VALUE]",
         "plant a gouge (the deepest cut 0.5 lower), a collision (the first cut a rapid) or a maximum cut depth "
         "into the operation (for the checks)", 2, 3, plant},
        {"heights", "",
         "the workpiece shown (the 3D Dynamic page's, or the Static page's after Create) as text, 16 x 16 cells: # "
         "uncut, 1-9 tenths of the height removed, . cut through (also inside a dialog)",
         0, 0, heights},
    },
    "  inside the dialog: page Replay | \"3D Dynamic\" | \"2D Dynamic\" | Static, picture FILE.svg, idle [N],\n"
    "  heights (the 3D workpiece as text), press Play / Stop / \"Forward to Next Operation\",\n"
    "  set \"Faceted Solid\" IPW and press Create (faceted IPW), press Reset,\n"
    "  wait MS (Play runs at its pace for MS milliseconds; typed at a terminal it runs until the next line),\n"
    "  window (inside the dialog or the animation box: the 2D engine's window as text, 16 x 16 cells: Display\n"
    "  as heights, Compare = on the part, - below it, + above it)\n");

}  // namespace
}  // namespace demo
