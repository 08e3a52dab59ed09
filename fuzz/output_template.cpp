// A template data file of the output manager: read whole, every entry
// resolved to its handler and definition files, which never leave the
// template file's directory (an entry that does not resolve is explained),
// and every time limit given within the interpreters' range.
#include "fuzz_common.hpp"
#include "host/cam/output_manager.hpp"
#include "host/error.hpp"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  const auto path = session.write_file("templates.dat", camui::fuzz::as_text(data, size));
  std::shared_ptr<const ZAD_template_list_s> list;
  try {
    list = ZAD_ask_template_list(path.string().c_str());
  } catch (const host::Error& e) {
    if (e.code() != ZAD_kCannotOpenTemplate) std::abort();
    return 0;
  }
  const std::string directory = list->directory + "/";
  for (const ZAD_template_entry_s& entry : list->entries) {
    if (entry.name.empty() || entry.name.size() > ZAD_kMaxNameChars) std::abort();
    // A time limit given is one the interpreters take.
    if (entry.time_limit < 0 || entry.time_limit > ZAD_TCL::kMaxScriptSeconds) std::abort();
    // An entry that does not resolve says why; one that does has nothing to say.
    std::string handler, definition;
    const int answer = ZAD_ask_template_data(entry.name.c_str(), list.get(), &handler, &definition, nullptr);
    if (answer == 1) std::abort();  // every listed name is found
    if ((answer == 0) != ZAD_explain_template_data(entry.name.c_str(), list.get()).empty()) std::abort();
    if (answer == 0) {
      for (const std::string& file : {handler, definition}) {
        if (file.compare(0, directory.size(), directory) != 0) std::abort();
        if (file.find("/../") != std::string::npos) std::abort();
      }
    }
  }
  return 0;
}
