// Texts typed into the CLSF editor's REPLACE TEXT: the input's first line is
// the old text and its second the new one, typed into their prompts (which
// refuse what is longer than their fields); the rest are the work file's
// lines. Whatever is replaced, the lines keep rising numbers, none grows
// beyond a record, and no listing stays open.
#include "fuzz_common.hpp"
#include "host/cam/work_area.hpp"
#include "host/legacy/listing.hpp"
#include "legacy/ui_clsf_edit.hpp"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = camui::fuzz::as_text(data, size);
  const auto next_line = [&input] { return camui::fuzz::take_line(input); };
  const std::string old_text = next_line(), new_text = next_line();
  camui::fuzz::Session session;
  const int unit = 1, kind = ED_KIND_CLSF;
  std::vector<std::string> lines;
  for (int count = 0; !input.empty() && count < 64; ++count) lines.push_back(next_line());
  ED_descriptor descriptor = camui::fuzz::make_work_file(kind, lines);
  double position[2] = {0.0, 10.0};
  const auto records = host::work_area_records(unit);
  if (records.empty()) return 0;

  ED_handle found[3] = {records.front().handle, records.back().handle, {}};
  const double values[3] = {records.front().number, records.back().number, 0.0};
  session.ui.text(old_text).text(new_text);
  const int flags = 0;
  double current = 0.0;
  clsf_edit_replace_text(&descriptor, position, &kind, found, values, &flags, &current);

  const auto after = host::work_area_records(unit);
  if (after.size() != records.size()) std::abort();
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i].number != records[i].number) std::abort();
    if (after[i].text.size() > static_cast<std::size_t>(ED_TEXT_CHARS)) std::abort();
  }
  if (host::legacy_listings_open() != 0) std::abort();
  return 0;
}
