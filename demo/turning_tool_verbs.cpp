// Verbs of turning tools: the sample's turning (spindle, method, the tool
// OD_80_L and its operation) added on request, and what a turning tool holds
// of its insert and turn holder. The tool's dialog edits them, opened from
// the navigator (double-click OD_80_L).
#include <cmath>
#include <iomanip>
#include <ios>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/strings.hpp"
#include "sample_setup.hpp"

namespace demo {
namespace {

constexpr double kDegreesPerRadian = 57.29577951308235;

void turning_sample(Console& console, const std::vector<std::string>&) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* program = setup ? setup->find("PROGRAM") : nullptr;
  if (!program) {
    console.refuse("the setup has no PROGRAM to add the turning to");
    return;
  }
  if (setup->find("OD_80_L")) {
    console.refuse("the sample's turning is there already");
    return;
  }
  host::testing::SampleObjects objects;
  objects.program = program;
  const host::testing::SampleTurning turning = host::testing::add_sample_turning(*setup, objects);
  UI_ZID_arssion_refresh_all_ont();
  console.out() << "added " << turning.mcs_spindle->name() << ", " << turning.lathe_rough->name() << ", "
                << turning.od_tool->name() << " and " << turning.rough_turn_od->name() << "\n";
}

// Angles in degrees, rounded to a thousandth so that a stored value reads
// as typed.
double degrees(const PARAM* tool, int attribute) {
  return std::round(tool->ask_real(attribute) * kDegreesPerRadian * 1000.0) / 1000.0;
}

void tool_insert(Console& console, const std::vector<std::string>& args) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* tool = setup ? setup->find(args[0]) : nullptr;
  const int type = CUTTER_is_tool(tool) ? CUTTER_ask_type(tool) : 0;
  if (type != CUTTER_TYPE_TURN && type != CUTTER_TYPE_GROOVE && type != CUTTER_TYPE_THREAD) {
    console.refuse("the setup has no turning, grooving or threading tool named '" + host::excerpt(args[0]) + "'");
    return;
  }
  std::ostream& out = console.out();
  out << tool->name() << ": insert shape " << tool->ask_int(CUTTER_ATT_INSERT_SHAPE) << ", subtype "
      << CUTTER_ask_subtype(tool) << ", nose angle " << degrees(tool, 1113) << ", position " << tool->ask_int(1045)
      << std::fixed << std::setprecision(4) << ", cut edge " << tool->ask_real(1114) << "\n";
  out.unsetf(std::ios::fixed);
  out << "  turn holder " << (tool->ask_logical(1070) ? "used" : "not used") << ", style " << tool->ask_int(1071)
      << ", hand " << tool->ask_int(1072) << ", holder angle " << degrees(tool, 1074) << ", orient angle "
      << degrees(tool, 1025) << "\n";
}

const VerbArea kTurningTools("Turning tools",
                             {
                                 {"turning-sample", "",
                                  "add the sample's turning: MCS_SPINDLE, LATHE_ROUGH, the tool OD_80_L and "
                                  "ROUGH_TURN_OD",
                                  0, 0, turning_sample},
                                 {"tool-insert", "TOOL",
                                  "print a turning tool's insert (shape, subtype, nose angle, position, cut edge) "
                                  "and turn holder (use, style, hand, holder and orient angles)",
                                  1, 1, tool_insert},
                             },
                             "  a turning tool's dialog edits its insert and holder: double-click <tool row>\n");

}  // namespace
}  // namespace demo
