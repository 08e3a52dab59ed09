// The machining-data editor's text-file import: the input is the file read
// line by line into the store of the sample libraries. The report's counts
// must add up: every line that is not a comment is processed, and the
// store holds exactly the records reported as stored more than before.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz_common.hpp"
#include "host/cam/session.hpp"
#include "host/toolkit/listing.hpp"
#include "sample_libraries.hpp"
#include "tools/ui_mcd_import.hpp"
#include "tools/ui_mcd_store.hpp"

namespace {

std::size_t text_import_record_count() {
  std::size_t count = 0;
  for (const UI_MCD_group_s* group : ui_mcd_store()->groups) count += group->records.size();
  return count;
}

int text_import_count(std::size_t line) {
  const auto& lines = host::listing_lines();
  if (line >= lines.size()) std::abort();
  return std::atoi(lines[line].c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session{std::string()};
  ZID_arssion cam_session;
  ZID_arssion_set_current(&cam_session);
  const std::string_view input = camui::fuzz::as_text(data, size);
  const std::filesystem::path file = session.write_file("import.csv", input);
  host::testing::use_sample_data_libraries(file.parent_path() / "libraries");
  ui_mcd_create_store();
  if (ui_mcd_load_all()) {
    const std::size_t before = text_import_record_count();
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
    if (text_import_record_count() != before + static_cast<std::size_t>(text_import_count(1))) std::abort();
  }
  ui_mcd_delete_store();
  ZID_arssion_set_current(nullptr);
  return 0;
}
