// Texts that reach the legacy tool editor from outside: the input's first
// line is the catalog number a tool holds when the editor loads it, the
// second the catalog number a user types before OK, the third the table
// name of the feeds-and-speeds material library ("Tool Material" queries it
// and a material is chosen). Whatever they hold, the stored catalog number
// has at most 20 characters the catalog check takes, a table name reaches
// the query whole and unchanged (or is refused), and no database, query,
// result set or help context is left open.
#include "fuzz_common.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/feeds_speeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/toolkit/help.hpp"
#include "tools/ui_tool_editor.hpp"

#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = camui::fuzz::as_text(data, size);
  const std::string held = camui::fuzz::take_line(input);
  const std::string typed = camui::fuzz::take_line(input);
  const std::string table = camui::fuzz::take_line(input);
  camui::fuzz::Session session;
  host::cam::set_feeds_speeds_definition("TOOL_MATERIAL", host::cam::FeedsSpeedsDefinition{"fs.lib", "fs.def", table});
  host::cam::register_library_database(
      "fs.lib", "fs.def", {{"MATERIALS", "", "", {"FEEDS_SPEEDS_TABLE", "TOOL_MATERIAL"}, {}}},
      {{"MATERIALS", {{"FEEDS_SPEEDS_TABLE", table}, {"TOOL_MATERIAL", "CARBIDE"}}},
       {"MATERIALS", {{"FEEDS_SPEEDS_TABLE", "OTHER"}, {"TOOL_MATERIAL", "HSS"}}}});

  ZQS::PARAM tool{"FUZZ_TOOL", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
  CUTTER_init_cutter(&tool, 1, 1);
  if (!held.empty()) tool.set_string(1043, held);
  host::ScriptedDriver& ui = session.ui;
  ui.press("Tool Material").set("kind:13#1", "CARBIDE").ok();
  ui.set("Catalog Number", typed).ok();
  std::string material;
  const int flag_a = 0;
  const int flag_b = 1;
  int answer = 0;
  try {
    UI_TOOL_editor_run(&tool, &material, &flag_a, &flag_b, &answer);
  } catch (const host::UsageError&) {
    // A step met a dialog other than the one it was for (the material list
    // was not shown for a refused table name): what ran so far is checked.
  }

  const std::string stored = tool.has_own(1043) ? tool.ask_string(1043) : std::string();
  if (stored.size() > static_cast<std::size_t>(UI_TOOL_kCatalogLength) && stored != held) std::abort();
  for (char c : stored)
    if (stored != held && (c == '*' || static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126))
      std::abort();
  const host::cam::FeedsSpeedsLog& log = host::cam::feeds_speeds_log();
  for (const std::string& text : log.query_texts)
    if (text != "[FEEDS_SPEEDS_TABLE] == \"" + (table.empty() ? std::string("UNDEFINED") : table) + "\"") std::abort();
  if (log.databases_open != 0 || log.queries_open != 0 || log.results_open != 0) std::abort();
  if (!host::help_stack().empty()) std::abort();
  return 0;
}
