// The postprocessor's drilling-cycle definition file: read whole, and every
// cycle it defines made into a cycle definition.
#include "fuzz_common.hpp"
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
  return 0;
}
