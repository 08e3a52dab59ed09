// Verbs of the tool paths: the application's event loop run for a while, so
// that background generations move on and finish. The area's watcher prints
// what a step put into the listing window, how many motions a replay drew
// and each machine coordinate system the display was switched to. The commands themselves are the navigator's (menu <row> Generate,
// "Parallel Generate", Replay, "Tool Path/List", "Tool Path/Gouge Check..."
// ...).
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/mcs_display.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/strings.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/listing.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

void wait(Console& console, const std::vector<std::string>& operands) {
  char* end = nullptr;
  const long ms = std::strtol(operands[0].c_str(), &end, 10);
  if (operands[0].empty() || *end != '\0' || ms < 0 || ms > 60000) {
    console.refuse("'wait' takes milliseconds from 0 to 60000, not '" + platform::excerpt(operands[0]) + "'");
    return;
  }
  host::run_event_loop_for(ms);
  console.out() << "waited " << ms << " ms\n";
}

// The MCS group whose coordinate system is `system`, by name.
std::string mcs_group_of(tag_t system) {
  if (system == NULL_TAG) return "none";
  if (const SETUP* setup = SETUP_ask_current_setup())
    for (const PARAM* object : setup->objects())
      if (!OPR_is_operation(object) && object->defines(PARAM_ATT_MCS) && object->ask_tag(PARAM_ATT_MCS) == system)
        return object->name();
  return "a system of no group";
}

// Prints the listing window's new lines, the motions replays drew, the
// machine coordinate systems shown and the number of temporary shapes when
// it changed.
void watch_output(Console& console, bool start) {
  static std::size_t listed = 0;
  static int motions = 0;
  static std::size_t shapes = 0;
  static std::size_t switched = 0;
  const std::vector<unsigned int>& systems = MCS_ask_update_history();
  if (start || systems.size() < switched) switched = start ? systems.size() : 0;
  for (std::size_t k = switched; k < systems.size(); ++k)
    console.out() << "display: MCS of " << mcs_group_of(systems[k]) << " shown\n";
  switched = systems.size();
  const std::vector<std::string>& lines = host::listing_lines();
  const int drawn = host::geom::display_count(host::geom::DisplayRecord::Kind::Motion);
  if (start || lines.size() < listed) listed = start ? lines.size() : 0;
  if (start || drawn < motions) motions = start ? drawn : 0;
  for (std::size_t k = listed; k < lines.size(); ++k) console.out() << "listing: " << lines[k] << "\n";
  if (drawn > motions) console.out() << "display: " << (drawn - motions) << " motions replayed\n";
  listed = lines.size();
  motions = drawn;
  // Temporary shapes (objects pointed out in the graphics window).
  const std::size_t shown = host::geom::temp_displays().size();
  if (!start && shown != shapes) console.out() << "display: " << shown << " temporary shapes shown\n";
  shapes = shown;
}

const VerbArea kToolPaths(
    "Tool paths",
    {
        {"wait", "MS", "run the application's event loop for MS milliseconds (background generations move on)", 1, 1,
         wait},
    },
    "  the commands are the navigator's: menu <row> Generate | \"Parallel Generate\" | \"Stop Parallel Generate\" |\n"
    "    Replay, and the Tool Path submenu (List, Lock, Delete, Unload, Divide..., Tilt Tool Axis...,\n"
    "    Divide by Holder..., Gouge Check..., List Gouges..., Optimize Feed Rate, Report Shortest Tool,\n"
    "    Calculate Swept Volume); after a step, listing: lines show what the listing window received\n"
    "  Generate makes the selection's paths in one undo step and asks to accept them (answer \"Accept Paths\");\n"
    "    Parallel Generate runs them on worker threads (the rows show the hourglass, tip <row> the process;\n"
    "    wait MS lets them finish); Replay draws the motions (a display: line counts them); builder dialogs\n"
    "    of the submenu take ok or cancel\n",
    watch_output);

}  // namespace
}  // namespace demo
