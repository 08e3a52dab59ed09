// Verbs of the holder library: a tool's holder exported into the holder
// database of the work part's units and a holder retrieved from it into a
// tool, as the tool dialog's "Export Holder to Library" and "Retrieve from
// Library" buttons do (the library's class, search and result dialogs come
// up for the retrieval).
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"
#include "tools/ui_holder_lib.hpp"

namespace demo {
namespace {

// Looks the name up in the current setup and gives both verbs their tool. On failure it has
// already told the console why, so a caller that gets null just returns without a message of its
// own.
ZQS::PARAM* holder_tool(Console& console, const std::string& name) {
  SETUP* setup = SETUP_ask_current_setup();
  ZQS::PARAM* tool = setup ? setup->find(name) : nullptr;
  // A missing setup leaves the tool null and ends here too, so no setup, an unknown name and an
  // object that is not a tool all get the same refusal.
  if (!CUTTER_is_tool(tool)) {
    console.refuse("the setup has no tool named '" + platform::excerpt(name) + "'");
    return nullptr;
  }
  // Checked after the name, so a wrong name is reported first even when there is no session
  // either.
  if (!ZID_arssion_ask_current()) {
    console.refuse("there is no CAM session");
    return nullptr;
  }
  return tool;
}

void holder_export(Console& console, const std::vector<std::string>& args) {
  ZQS::PARAM* tool = holder_tool(console, args[0]);
  if (!tool) return;
  // The outcome is kept before any printing starts, so whatever the export itself prints comes
  // ahead of the result line rather than inside it.
  const int result = UI_HOLDER_export_holder(tool);
  // Any result other than exported or unchanged reads as cancelled, so a further result code needs
  // its own branch here. The reference is read from the tool after the export, so it is the one
  // the tool holds now.
  console.out() << tool->name() << ": "
                << (result == UI_HOLDER_kExported    ? "Holder exported to library."
                    : result == UI_HOLDER_kUnchanged ? "Holder unchanged.  Library not modified."
                                                     : "Export cancelled.  Library not modified.")
                << " (holder reference \"" << tool->ask_string(PARAM_ATT_HOLDER_REFERENCE) << "\")\n";
}

void holder_retrieve(Console& console, const std::vector<std::string>& args) {
  ZQS::PARAM* tool = holder_tool(console, args[0]);
  if (!tool) return;
  // The answer is only true or false. The reference is printed either way, so after false it shows
  // what the tool is left with.
  const bool result = UI_HOLDER_retrieve_holder(tool);
  console.out() << tool->name() << ": retrieve answered " << (result ? "true" : "false") << " (holder reference \""
                << tool->ask_string(PARAM_ATT_HOLDER_REFERENCE) << "\")\n";
}

// The pair 1, 1 holds each verb to exactly one operand, which is why the handlers read args[0]
// without checking the size.
const VerbArea kHolderLibrary("Holder library",
                              {
                                  {"holder-export", "TOOL",
                                   "export the tool's holder into the holder library of the work part's units "
                                   "(as the tool dialog's Export Holder to Library): a new reference when it has "
                                   "none, Replace/Create or the other-units question when the reference is taken; "
                                   "the outcome and the holder reference printed",
                                   1, 1, holder_export},
                                  {"holder-retrieve", "TOOL",
                                   "give the tool a holder chosen in the holder library's class, search and "
                                   "result dialogs through the journalled \"CAM.Tool\" (as the tool dialog's "
                                   "Retrieve from Library); the outcome and the holder reference printed",
                                   1, 1, holder_retrieve},
                              },
                              "  the holder databases are those of the tool library directories\n");

}  // namespace
}  // namespace demo
