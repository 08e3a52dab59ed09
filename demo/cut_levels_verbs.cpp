// Verbs of the cut levels: an operation's ranges printed (their heights,
// levels and last level numbers), and the level markers on the screen (the
// triangles drawn under the cut levels' display label).
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "demo_cut_levels.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/geom/display.hpp"
#include "host/strings.hpp"
#include "param_items/ui_clv.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

// Prints one header line, then one line for each node of the operation's range ring. The single
// operand is guaranteed by the counts 1, 1 in the table below.
void cut_levels(Console& console, const std::vector<std::string>& operands) {
  SETUP* setup = SETUP_ask_current_setup();
  // A session without a setup and a name the setup lacks both end in the null case, so they share
  // one refusal.
  PARAM* operation = setup ? setup->find(operands[0]) : nullptr;
  if (!operation) {
    console.refuse("the setup has no object named '" + platform::excerpt(operands[0]) + "'");
    return;
  }
  // Indexed directly by range_type, so the order must follow its values: 0 prints "Auto Generate",
  // 2 prints "Single".
  static const char* const kTypes[] = {"Auto Generate", "User Defined", "Single"};
  CLV_s* levels = operation_cut_levels(operation);
  // Reused for every line of the listing; snprintf cuts a long operation name to fit instead of
  // overrunning it.
  char line[160];
  std::snprintf(line, sizeof line, "%s cut levels: %s, global depth per cut %.3f", operation->name().c_str(),
                kTypes[levels->range_type], levels->global_depth);
  console.out() << line << "\n";
  for (RING_node_s* n = CLV_ask_top_node(levels); n; n = CLV_ask_next(levels, n)) {
    // Declared inside the loop so that each node starts from zero.
    int count = 0, last = 0;
    const int number = CLV_ask_range_number(levels, n, &count, &last);
    // Number 0 marks the top level, which gets a height only. A range numbered 2 at height 5 with
    // 3 levels ending at 7 prints "range 2 at 5.000: 3 level(s), last level 7".
    if (number == 0)
      std::snprintf(line, sizeof line, "  top level at %.3f", CLV_ask_range_height(levels, n));
    else
      std::snprintf(line, sizeof line, "  range %d at %.3f: %d level(s), last level %d", number,
                    CLV_ask_range_height(levels, n), count, last);
    console.out() << line << "\n";
  }
}

// Finds the markers by their display label alone, so it needs no operation and leaves its operand
// list unnamed.
void markers(Console& console, const std::vector<std::string>&) {
  const auto shapes = host::geom::temp_displays_of_label(UI_CLV_kDisplayLabel);
  if (shapes.empty()) {
    console.out() << "(no level markers shown)\n";
    return;
  }
  for (const auto& s : shapes) {
    char line[120];
    // A shape without points is listed at z 0.000, which keeps points[0] from being read on an
    // empty list. Font 1 reads as solid, every other font as dashed.
    std::snprintf(line, sizeof line, "marker at z %.3f  colour %d  %s", s.points.empty() ? 0.0 : s.points[0].z,
                  s.color, s.font == 1 ? "solid" : "dashed");
    console.out() << line << "\n";
  }
}

// The two numbers after each summary are the least and most operands; with 0, 0 Console::step
// refuses `markers x` before the function runs.
const VerbArea kCutLevels(
    "Cut levels",
    {
        {"cut-levels", "OPERATION", "print the operation's cut-level ranges (height, levels, last level)", 1, 1,
         cut_levels},
        {"markers", "", "print the level markers shown in the graphics window (height, colour, solid or dashed)", 0,
         0, markers},
    },
    "  a milling operation's dialog opens them with its Cut Levels button\n");

}  // namespace
}  // namespace demo
