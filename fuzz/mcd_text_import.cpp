// The machining-data editor's text-file import: the input is the file read
// line by line into the store of the sample libraries. The report's counts
// must add up: every line that is not a comment is processed, the store
// holds exactly the records reported as stored more than before, and no
// number stored is one that is not finite.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz_common.hpp"
#include "host/toolkit/listing.hpp"
#include "mcd_fuzz.hpp"
#include "tools/ui_mcd_import.hpp"

namespace {

int text_import_count(std::size_t line) {
  const auto& lines = host::listing_lines();
  if (line >= lines.size()) std::abort();
  return std::atoi(lines[line].c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session{std::string()};
  const std::string_view input = camui::fuzz::as_text(data, size);
  const std::filesystem::path file = session.write_file("import.csv", input);
  const camui::fuzz::SampleMcdStore store(file.parent_path());
  if (store.loaded()) {
    const std::size_t before = ui_mcd_group_record_count();
    host::clear_listing();
    if (ui_mcd_import_text_path(file.string()) != 0) std::abort();
    // The lines as the file service reads them: split at '\n', a final line
    // without one counts, a '\r' before the break is dropped.
    std::size_t lines = 0;
    std::size_t start = 0;
    while (start < input.size()) {
      std::size_t end = input.find('\n', start);
      if (end == std::string_view::npos) end = input.size();
      if (input.substr(start, 1) != "#") ++lines;
      start = end + 1;
    }
    if (static_cast<std::size_t>(text_import_count(0)) != lines) std::abort();
    if (ui_mcd_group_record_count() != before + static_cast<std::size_t>(text_import_count(1))) std::abort();
    // No record stored holds a number that is not a finite one.
    for (const UI_MCD_group_s* group : ui_mcd_store()->groups)
      for (const UI_MCD_record_s* record : group->records)
        for (const std::string& real : record->reals)
          if (!std::isfinite(std::strtod(real.c_str(), nullptr))) std::abort();
  }
  return 0;
}
