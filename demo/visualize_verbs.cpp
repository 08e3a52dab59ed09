// Verbs of tool-path visualisation: `verify` opens Tool Path Visualization
// over the navigator's selection (the navigator's Verify... does the same),
// `picture FILE.svg` writes what the graphics window shows (also while a
// dialog waits), and `idle [N]` lets the event loop's work procedures run.
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "demo_verify.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/script.hpp"
#include "navigator/ui_ont.hpp"
#include "toolpath/ui_verify.hpp"

namespace demo {

void verify_selection(UI_ONT_s* ont) {
  host::PoolGuard pool("Verify_pool");
  UI_VERIFY_s* verify = UI_VERIFY_create(pool.get());
  if (!verify) return;
  DSS_REFRSH_refresh_display();
  UI_VERIFY_set_navigator(verify, ont);
  UI_VERIFY_run(verify);
  UI_VERIFY_destroy(verify);
}

namespace {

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
  step.selector = operands.empty() ? "" : operands[0];
  const int before = host::pending_workprocs();
  host::run_idle_step(step);
  console.out() << "idle: " << host::pending_workprocs() << " work procedure(s) left of " << before << "\n";
}

void heights(Console& console, const std::vector<std::string>&) {
  console.out() << host::cam::workpiece_heights_picture(16);
}

const VerbArea kVisualization(
    "Tool path visualization",
    {
        {"verify", "", "Tool Path Visualization of the selected operations (as the navigator's Verify...)", 0, 0,
         verify},
        {"picture", "FILE.svg", "write what the graphics window shows as an SVG picture (also inside a dialog)", 1, 1,
         picture},
        {"idle", "[N]", "the event loop is idle N times (1 by default): its work procedures run", 0, 1, idle},
        {"heights", "", "the 3D workpiece shown, as text: # uncut, 1-9 tenths removed, . cut through (also inside "
         "a dialog)", 0, 0, heights},
    },
    "  inside the dialog: page Replay | \"3D Dynamic\" | \"2D Dynamic\" | Static, picture FILE.svg, idle [N],\n"
    "  heights (the 3D workpiece as text), press Play / Stop / \"Forward to Next Operation\",\n"
    "  set \"Faceted Solid\" IPW and press Create (faceted IPW), press Reset,\n"
    "  wait MS (Play runs at its pace for MS milliseconds; typed at a terminal it runs until the next line)\n");

}  // namespace
}  // namespace demo
