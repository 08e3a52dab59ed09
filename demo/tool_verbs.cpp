// Verbs of the tool dialogs: the item list a tool's dialog shows (its
// default, full or customised list, as the tool dialog class makes it).
// Tools are edited from the navigator (double-click <row>).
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
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "tools/ui_cutter.hpp"

namespace demo {
namespace {

struct ModeName {
  const char* name;
  int mode;
};
constexpr ModeName kModes[] = {{"default", UI_PARAM_LIST_DEFAULT},
                               {"full", UI_PARAM_LIST_AVAILABLE},
                               {"customised", UI_PARAM_LIST_CUSTOMISED}};

PARAM* tool_named(Console& console, const std::string& name) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* tool = setup ? setup->find(name) : nullptr;
  if (CUTTER_is_tool(tool)) return tool;
  console.refuse("the setup has no tool named '" + host::excerpt(name) + "'");
  return nullptr;
}

// What the tool holds of the values its dialog edits first.
void tool_values(Console& console, const std::vector<std::string>& args) {
  PARAM* tool = tool_named(console, args[0]);
  if (!tool) return;
  std::ostream& out = console.out();
  out << tool->name() << ": type " << CUTTER_ask_type(tool) << ", subtype " << CUTTER_ask_subtype(tool)
      << std::fixed << std::setprecision(4) << ", diameter " << tool->ask_real(CUTTER_ATT_DIAMETER) << ", flutes "
      << tool->ask_int(CUTTER_ATT_FLUTES) << ", material \"" << TOOL_ask_material(tool) << "\"\n";
  out.unsetf(std::ios::fixed);
}

void tool_items(Console& console, const std::vector<std::string>& args) {
  PARAM* tool = tool_named(console, args[0]);
  if (!tool) return;
  int mode = UI_PARAM_LIST_DEFAULT;
  if (args.size() > 1) {
    const ModeName* found = nullptr;
    for (const ModeName& m : kModes)
      if (args[1] == m.name) found = &m;
    if (!found) {
      console.refuse("a list is default, full or customised, not '" + host::excerpt(args[1]) + "'");
      return;
    }
    mode = found->mode;
  }
  host::PoolGuard pool("tool items");
  UI_PARAM_s* dialog = UI_CAM_create_ui_obj(tool, pool.get());
  if (!dialog) {
    console.refuse("no dialog class serves " + tool->name());
    return;
  }
  // The dialog object owns the pool from here on.
  pool.release();
  UI_CSTD_s* head = &dialog->head;
  const CAM_items_list_s* list = UI_CSTD_entry<113>(head)(head, mode);
  console.out() << "items of " << tool->name() << " (type " << CUTTER_ask_type(tool) << ", subtype "
                << CUTTER_ask_subtype(tool) << ", class " << head->descriptor[0].class_number << "):";
  if (!list) {
    console.out() << " none\n";
  } else {
    console.out() << " " << list->count << "\n";
    for (int i = 0; i < list->count; ++i)
      console.out() << "  " << list->items[i].id << "  \"" << list->items[i].label << "\"\n";
  }
  UI_CSTD_entry<2>(head)(head);
}

const VerbArea kTools("Tool dialogs",
                      {
                          {"tool-items", "TOOL [default|full|customised]",
                           "print the item list of the tool's dialog (the default list when none is named)", 1, 2,
                           tool_items},
                          {"tool-values", "TOOL", "print the tool's type, subtype, diameter, flutes and material", 1, 1,
                           tool_values},
                      },
                      "  a tool opens its own dialog from the navigator: double-click <tool row>\n");

}  // namespace
}  // namespace demo
