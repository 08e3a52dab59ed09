// The postprocessor's definition file: read whole, every cycle it defines
// made into a cycle definition, every block template filled, and the
// output dialog's scan for a cycle over the selected view.
#include "fuzz_common.hpp"
#include "events_output/ui_zad_internal.hpp"
#include "host/cam/cycles.hpp"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  const auto path = session.write_file("cycles.def", camui::fuzz::as_text(data, size));
  const std::string problem = host::cam::load_cycle_definition_file(path.string());
  std::vector<std::string> names;
  const int count = ZAD_POST__ask_cycle_names(ZAD_POST_ask_session_post(), &names);
  // A refused file defines no cycle.
  if (!problem.empty() && count != 0) std::abort();
  for (const std::string& name : names)
    if (!ZQS::PATH_udcFactory::cycle_from_def_file(nullptr, ZAD_POST_ask_session_post(), name)) std::abort();
  ZQS::ZAD_POST read;
  if (ZAD_POST_read_definitions(std::string(camui::fuzz::as_text(data, size)), &read) != problem) std::abort();
  for (const auto& [event, parts] : read.blocks) {
    const std::string block = ZAD_POST_format_block(read, event, [](const ZQS::ZAD_POST_format_s&) {
      return ZAD_TCL::Value{ZAD_TCL::Value::Kind::text, 0.0, "1.5"};
    });
    if (block.empty()) std::abort();  // a block has parts, literal or filled
  }
  ui_zad_definition_cycles_selected_view(path.string());
  return 0;
}
