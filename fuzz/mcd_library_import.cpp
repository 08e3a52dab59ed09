// The machining-data editor's library-file import: the input holds the
// definition file, a line "====", then the data file. Whatever they hold,
// the import answers -2, and either the library layer refuses them (a
// message and no report, the store unchanged) or the store holds exactly the records
// reported as stored more than before.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz_common.hpp"
#include "host/toolkit/listing.hpp"
#include "mcd_fuzz.hpp"
#include "tools/ui_mcd_import.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session{std::string()};
  std::string_view input = camui::fuzz::as_text(data, size);
  std::string definition;
  while (!input.empty()) {
    const std::string line = camui::fuzz::take_line(input);
    if (line == "====") break;
    definition += line + "\n";
  }
  session.write_file("machining.def", definition);
  const std::filesystem::path file = session.write_file("machining.dat", input);
  const camui::fuzz::SampleMcdStore store(file.parent_path());
  if (store.loaded()) {
    const std::size_t before = ui_mcd_group_record_count();
    host::clear_listing();
    if (ui_mcd_import_library_path(file.string()) != -2) std::abort();
    const auto& lines = host::listing_lines();
    // No report: the library layer refused the files (an error box told it).
    if (lines.empty()) {
      if (ui_mcd_group_record_count() != before) std::abort();
    } else {
      if (lines.size() != 4) std::abort();
      if (ui_mcd_group_record_count() != before + static_cast<std::size_t>(std::atoi(lines[1].c_str()))) std::abort();
    }
  }
  return 0;
}
