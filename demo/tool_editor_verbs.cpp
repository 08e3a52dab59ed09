// Verbs of the legacy tool editor: a tool of any type with the core's
// defaults (types the parameter dialog does not serve, such as 6, open the
// legacy editor from the navigator), the editor run directly on a tool (so
// the kinds with a parameter page can be seen too), the common values a
// tool holds, and a feeds-and-speeds material library for "Tool Material".
#include <charconv>
#include <iomanip>
#include <ios>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "console.hpp"
#include "demo_setup.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/feeds_speeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"
#include "tools/ui_tool_editor.hpp"

namespace demo {
namespace {

// The refusal is printed here, so callers test for null and return without a message of their own.
PARAM* editor_tool_named(Console& console, const std::string& name) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* tool = setup ? setup->find(name) : nullptr;
  if (CUTTER_is_tool(tool)) return tool;
  console.refuse("the setup has no tool named '" + platform::excerpt(name) + "'");
  return nullptr;
}

// The whole text must be a number within both limits. "12a" fails because reading stops before the
// end, and so do "+5" and " 5", which from_chars does not accept. *value can change even on
// failure: "120" against 1 to 99 stores 120 and returns false, so callers must go by the result.
bool editor_read_number(const std::string& text, int lowest, int highest, int* value) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, *value);
  return error == std::errc() && at == end && *value >= lowest && *value <= highest;
}

// legacy-tool NAME TYPE [SUBTYPE]
void editor_legacy_tool(Console& console, const std::vector<std::string>& args) {
  const std::string& name = args[0];
  SETUP* setup = demo::setup_for_new_object(console, name);
  if (!setup) return;
  int type = 0;
  // This is the subtype a tool gets when the third operand is left out.
  int subtype = 1;
  if (!editor_read_number(args[1], 1, 99, &type)) {
    console.refuse("'" + platform::excerpt(args[1]) + "' is no tool type (1 to 99)");
    return;
  }
  if (args.size() > 2 && !editor_read_number(args[2], 1, 9, &subtype)) {
    console.refuse("'" + platform::excerpt(args[2]) + "' is no subtype (1 to 9)");
    return;
  }
  // The tool is created only once both numbers have passed, so a refused command leaves no
  // half-made tool in the setup.
  PARAM* tool = setup->create_group(CAM_CLASS_CUTTER, name, setup->machine_root());
  CUTTER_init_cutter(tool, type, subtype);
  UI_ZID_arssion_refresh_all_ont();
  console.out() << "added " << name << ": tool type " << type << ", subtype " << subtype << "\n";
}

// tool-editor TOOL [new]
void editor_run(Console& console, const std::vector<std::string>& args) {
  PARAM* tool = editor_tool_named(console, args[0]);
  if (!tool) return;
  const bool as_new = args.size() > 1 && args[1] == "new";
  // Any second operand other than "new" is refused, so a misspelt word does not quietly run the
  // editor on the tool as an existing one.
  if (args.size() > 1 && !as_new) {
    console.refuse("'" + platform::excerpt(args[1]) + "' is not 'new'");
    return;
  }
  const int flag_a = 0;
  // The second flag is the only thing that differs between the two ways of running: 0 for a new
  // tool, 1 for an existing one. Both flags are passed by address and so need variables.
  const int flag_b = as_new ? 0 : 1;
  // The editor works on this local copy of the material. The value printed afterwards is what the
  // editor left in it, and this function does not write it to the tool.
  std::string material = TOOL_ask_material(tool);
  int answer = 0;
  UI_TOOL_editor_run(tool, &material, &flag_a, &flag_b, &answer);
  console.out() << "tool editor: answer " << answer << ", material \"" << material << "\"\n";
}

// The order of the tests matters. A value the tool does not hold itself gives "(none)", 1043 is
// read as text before its type is asked, and whatever is not an integer is read as a real. A
// further text attribute would therefore need its own test ahead of the last step.
std::string editor_attribute_text(const PARAM* tool, int attribute) {
  if (!tool->has_own(attribute)) return "(none)";
  if (attribute == 1043) return "\"" + tool->ask_string(attribute) + "\"";
  if (tool->ask_att_type(attribute) == ZQS::PARAM_ATT_INT) return std::to_string(tool->ask_int(attribute));
  // A stream prints reals with up to six significant digits and no trailing zeros, so 2.5 stays
  // "2.5" where std::to_string would give "2.500000".
  std::ostringstream out;
  out << tool->ask_real(attribute);
  return out.str();
}

// tool-common TOOL
void editor_tool_common(Console& console, const std::vector<std::string>& args) {
  const PARAM* tool = editor_tool_named(console, args[0]);
  if (!tool) return;
  console.out() << tool->name() << ": type " << CUTTER_ask_type(tool) << ", subtype " << CUTTER_ask_subtype(tool)
                << ", number " << editor_attribute_text(tool, 1038) << ", adjust " << editor_attribute_text(tool, 1040)
                << ", cutcom " << editor_attribute_text(tool, 1041) << ", direction " << editor_attribute_text(tool, 1042)
                << ", catalog " << editor_attribute_text(tool, 1043) << ", orientation " << editor_attribute_text(tool, 1044)
                << "\n";
}

// tool-material-library TABLE MATERIAL...
void editor_material_library(Console& console, const std::vector<std::string>& args) {
  const std::string& table = args[0];
  std::vector<ZQS::DBC_record_s> records;
  // The first operand is the table, so materials start at index 1. With operands T1, HSS and
  // Carbide there are two records, both carrying T1. A table alone makes an empty library.
  for (std::size_t i = 1; i < args.size(); ++i)
    records.push_back({"TOOL_MATERIALS", {{"FEEDS_SPEEDS_TABLE", table}, {"TOOL_MATERIAL", args[i]}}});
  host::cam::register_library_database("feeds_speeds.dat", "feeds_speeds_def.dat",
                                       {{"TOOL_MATERIALS", "", "", {"FEEDS_SPEEDS_TABLE", "TOOL_MATERIAL"}, {}}},
                                       std::move(records));
  // The definition must name the same two files and the same table as the records registered
  // above, since these are what tie "TOOL_MATERIAL" to them.
  host::cam::set_feeds_speeds_definition(
      "TOOL_MATERIAL", host::cam::FeedsSpeedsDefinition{"feeds_speeds.dat", "feeds_speeds_def.dat", table});
  // The records have been moved away by now, so the count is taken from the operands, less the
  // table name.
  console.out() << "tool material library: table \"" << table << "\", " << args.size() - 1 << " material(s)\n";
}

// The least operand counts let the functions read args[0], and editor_legacy_tool also args[1],
// without testing the size. Verb::kAny leaves the number of materials open.
const VerbArea kToolEditor(
    "Legacy tool editor",
    {
        {"legacy-tool", "NAME TYPE [SUBTYPE]",
         "add a tool of the type (1-99) with the core's defaults to the machine view (types 6, 10, 12-14 and "
         "above 15 open the legacy tool editor from the navigator)",
         2, 3, editor_legacy_tool},
        {"tool-editor", "TOOL [new]",
         "run the legacy tool editor on the tool: its kind's picture, option, fields and offsets (as a new tool with "
         "'new')",
         1, 2, editor_run},
        {"tool-common", "TOOL", "print the tool's number, registers, direction, catalog number and orientation", 1, 1,
         editor_tool_common},
        {"tool-material-library", "TABLE [MATERIAL...]",
         "define the feeds-and-speeds material library: the table's materials the editor's Tool Material lists",
         1, Verb::kAny, editor_material_library},
    },
    "  a legacy tool's editor: double-click <tool row>; toggles switch their field, OK stores\n");

}  // namespace
}  // namespace demo
