// Verbs of the navigator's panels: the dependency panel and the details
// panel beside the navigator follow its selection; the area's watcher prints
// each panel whose rows changed with a step. And the host's debug display,
// which offers the rows' Debug submenu (the parameter-set and required-list
// dumps go to the listing window).
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/context.hpp"
#include "host/strings.hpp"
#include "host/toolkit/tree_render.hpp"
#include "navigator_panels.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

struct Shown {
  std::string dependencies;
  std::string details;
};

Shown rendered() {
  Shown out;
  if (NavigatorPanels* panels = NavigatorPanels::current()) {
    out.dependencies = host::tl::render_tree_list(panels->dependencies());
    out.details = host::tl::render_tree_list(panels->details());
  }
  return out;
}

void print_panel(Console& console, const std::string& rows) { console.out() << rows; }

void panels(Console& console, const std::vector<std::string>&) {
  if (!NavigatorPanels::current()) {
    console.refuse("no panels are open");
    return;
  }
  const Shown now = rendered();
  print_panel(console, now.dependencies);
  print_panel(console, now.details);
}

void debug(Console& console, const std::vector<std::string>& operands) {
  const std::string& state = operands[0];
  if (state != "on" && state != "off") {
    console.refuse("'debug' takes on or off, not '" + platform::excerpt(state) + "'");
    return;
  }
  host::context().setDebugFlag("display_debug", state == "on");
  console.out() << "the debug display is " << state << " (rows offer their Debug submenu while it is on)\n";
}

// Prints each panel whose rows changed with the step.
void watch_panels(Console& console, bool start) {
  static Shown last;
  Shown now = rendered();
  if (!start) {
    if (now.dependencies != last.dependencies)
      print_panel(console, now.dependencies);
    if (now.details != last.details) print_panel(console, now.details);
  }
  last = std::move(now);
}

const VerbArea kPanels(
    "Navigator panels",
    {
        {"panels", "", "print the dependency panel and the details panel", 0, 0, panels},
        {"debug", "on|off", "switch the host's debug display (the rows' Debug submenu)", 1, 1, debug},
    },
    "  the panels follow the navigator's selection; after a step that changed them they are printed:\n"
    "    the dependency panel (the object, its children and its parents) and the details panel (its\n"
    "    inheritable parameters, where each value comes from, a check box per row)\n"
    "  with the debug display on, menu <row> \"Debug/Dump Param Set\", \"Debug/Dump Required List\", the\n"
    "    tool-path check and the view orientation are offered\n",
    watch_panels);

}  // namespace
}  // namespace demo
