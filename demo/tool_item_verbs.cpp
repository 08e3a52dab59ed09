// Verbs of the tool dialog's texts, holder and profile items: a tool's
// dialog opened with every item its type offers, a user-defined milling tool
// added to the machine view, and what a tool holds of its turn holder,
// insert thickness, texts and profile segments.
#include <iomanip>
#include <ios>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "tools/ui_cutter.hpp"

namespace demo {
namespace {

// This is 180 divided by pi: an angle held as 1.570796 radians prints as 90.0000 degrees.
constexpr double kDegreesPerRadian = 57.29577951308235;

// An object that exists but is no tool is refused like an unknown name. The message is printed
// here, so callers only test for null.
PARAM* tool_named(Console& console, const std::string& name) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* tool = setup ? setup->find(name) : nullptr;
  if (CUTTER_is_tool(tool)) return tool;
  console.refuse("the setup has no tool named '" + host::excerpt(name) + "'");
  return nullptr;
}

// The tool's dialog over every item its type offers (its full item list),
// as the tool's own dialog class runs it.
void tool_dialog(Console& console, const std::vector<std::string>& args) {
  PARAM* tool = tool_named(console, args[0]);
  if (!tool) return;
  // The guard keeps hold of the pool until release, which covers the early return taken when no
  // dialog class serves the tool.
  host::PoolGuard pool("tool dialog");
  UI_PARAM_s* dialog = UI_CAM_create_ui_obj(tool, pool.get());
  if (!dialog) {
    console.refuse("no dialog class serves " + tool->name());
    return;
  }
  pool.release();  // the dialog object owns it
  // Dialog functions are fetched by entry number from the head, and the head is then passed again
  // as the object to work on. Once the dialog exists, both ways out of this function go through
  // entry 2.
  UI_CSTD_s* head = &dialog->head;
  CAM_items_list_s* list = UI_CSTD_entry<113>(head)(head, UI_PARAM_LIST_AVAILABLE);
  // A list without items is treated like no list, so the dialog is not run with nothing to show.
  if (!list || list->count <= 0) {
    console.refuse(tool->name() + " offers no item list");
    UI_CSTD_entry<2>(head)(head);
    return;
  }
  const int answer = UI_CSTD_entry<50>(head)(head, list->items, list->count, nullptr, tool->name().c_str(),
                                             "Specify tool parameters", nullptr);
  UI_CSTD_entry<2>(head)(head);
  // Only an OK answer refreshes the views; after any other answer they are left as they are.
  if (answer == MT_ANSWER_OK) UI_ZID_arssion_refresh_all_ont();
}

// A user-defined milling tool (type 15) under the machine root, without a
// profile yet: its dialog edits one.
void user_mill(Console& console, const std::vector<std::string>& args) {
  SETUP* setup = SETUP_ask_current_setup();
  if (!setup) {
    console.refuse("there is no setup");
    return;
  }
  const std::string& name = args[0];
  // Names must be filled in and unique within the setup, because the other verbs find a tool by
  // its name alone.
  if (name.empty() || setup->find(name)) {
    console.refuse("the setup has an object named '" + host::excerpt(name) + "' already");
    return;
  }
  PARAM* tool = setup->create_group(CAM_CLASS_CUTTER, name, setup->machine_root());
  // The type and description are set directly here, without CUTTER_init_cutter, so this function
  // gives the tool no defaults of its own.
  tool->tool_type = CUTTER_TYPE_USER_MILL;
  tool->description = "Milling Tool-User Defined";
  UI_ZID_arssion_refresh_all_ont();
  console.out() << "added the user-defined milling tool " << name << "\n";
}

// A text attribute as the tool holds it; "(none)" when it holds none.
std::string text_of(const PARAM* tool, int attribute) {
  // The quotes keep an empty text the tool does hold, printed as "", apart from one it does not
  // hold.
  return tool->has_own(attribute) ? "\"" + tool->ask_string(attribute) + "\"" : "(none)";
}

void tool_turn_holder(Console& console, const std::vector<std::string>& args) {
  PARAM* tool = tool_named(console, args[0]);
  if (!tool) return;
  std::ostream& out = console.out();
  // Lengths are printed with four decimals, 0.5 as 0.5000, while the integer codes on the same
  // lines are not affected.
  out << std::fixed << std::setprecision(4);
  out << tool->name() << " turn holder: " << (tool->ask_logical(1070) ? "used" : "not used") << ", style "
      << tool->ask_int(1071) << ", hand " << tool->ask_int(1072) << ", shank type " << tool->ask_int(1073) << "\n";
  out << "  length " << tool->ask_length(1075) << ", width " << tool->ask_length(1076) << ", shank width "
      << tool->ask_length(1077) << ", shank line " << tool->ask_length(1079) << ", insert extension "
      << tool->ask_length(1083) << "\n";
  out << "  thickness code " << tool->ask_int(1115) << ", thickness " << tool->ask_length(1106) << ", catalog number "
      << text_of(tool, 1043) << "\n";
  out.unsetf(std::ios::fixed);
}

// A segment is spread over four parallel lists, so the same index in lengths, angles, radii and
// sweeps describes one line with its arc. Angles and sweeps are held in radians and turned into
// degrees only for printing.
void tool_profile(Console& console, const std::vector<std::string>& args) {
  PARAM* tool = tool_named(console, args[0]);
  if (!tool) return;
  std::ostream& out = console.out();
  const int count = tool->ask_int(6000);
  const std::vector<double> lengths = tool->ask_real_list(6001);
  const std::vector<double> angles = tool->ask_real_list(6002);
  const std::vector<double> radii = tool->ask_real_list(6003);
  const std::vector<double> sweeps = tool->ask_real_list(6004);
  out << std::fixed << std::setprecision(4);
  out << tool->name() << " profile: " << count << " segment(s), length " << tool->ask_length(1001) << "\n";
  // The stored count and the list lengths are separate attributes and may disagree. A missing
  // entry reads as 0.0: with a count of 3 and two radii, the third row shows arc radius 0.0000
  // instead of reading past the end.
  auto at = [](const std::vector<double>& values, int k) {
    return k < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(k)] : 0.0;
  };
  // At most 50 rows are printed, while the heading gives the stored count: a count of 60 shows "60
  // segment(s)" and rows 1 to 50.
  for (int k = 0; k < count && k < 50; ++k)
    out << "  " << k + 1 << ": line " << at(lengths, k) << " at " << at(angles, k) * kDegreesPerRadian
        << " deg, arc radius " << at(radii, k) << " sweep " << at(sweeps, k) * kDegreesPerRadian << " deg\n";
  out.unsetf(std::ios::fixed);
}

// Every verb here takes exactly one operand, which is why the functions read args[0] without
// testing the size.
const VerbArea kToolItems(
    "Tool dialog items",
    {
        {"tool-dialog", "TOOL",
         "open the tool's dialog with every item its type offers (its full item list)", 1, 1, tool_dialog},
        {"user-mill", "NAME", "add a user-defined milling tool without profile to the machine view", 1, 1, user_mill},
        {"tool-turn-holder", "TOOL",
         "print the tool's turn holder (use, style, hand, shank type, dimensions), insert thickness and catalog "
         "number",
         1, 1, tool_turn_holder},
        {"tool-profile", "TOOL", "print a user-defined milling tool's profile segments and its length", 1, 1,
         tool_profile},
    },
    "  a user-defined tool's dialog edits its profile: set the four values, press Add|Modify|Delete, click <row>\n");

}  // namespace
}  // namespace demo
