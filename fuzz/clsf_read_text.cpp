// Files read by the CLSF editor's READ TEXT: the input is the file, read at
// the end of a small work file. Either every line of it is inserted, in
// order, after the lines that were there, or none is; numbers keep rising
// and no insertion stays open.
#include "fuzz_common.hpp"
#include "host/cam/work_area.hpp"
#include "legacy/ui_clsf_edit.hpp"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  const std::string path = session.write_file("read.txt", camui::fuzz::as_text(data, size)).string();
  const int unit = 1;
  ED_descriptor descriptor = camui::fuzz::make_work_file(ED_KIND_TEXT, {"FIRST", "SECOND"});
  double position[2] = {0.0, 10.0};
  int status = 0;
  ed07(&unit, &descriptor, position);

  session.ui.text(path).cancel();
  ed11(&unit, &descriptor, &status);
  int read = 99;
  clsf_edit_read_file(&unit, &descriptor, position, &read);
  ed12(&unit, &descriptor, &status);
  if (status != ED_OK) std::abort();  // the insertion was still open: ed12 ends it

  const auto records = host::work_area_records(unit);
  if (records.size() < 2 || records[0].text != "FIRST" || records[1].text != "SECOND") std::abort();
  for (std::size_t i = 1; i < records.size(); ++i)
    if (!(records[i - 1].number < records[i].number)) std::abort();
  if (read == 0) {
    // Every line of the file, in order.
    std::vector<std::string> lines;
    std::string text(camui::fuzz::as_text(data, size));
    std::size_t from = 0;
    while (from < text.size()) {
      std::size_t end = text.find('\n', from);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(from, end - from);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      from = end + 1;
    }
    if (records.size() != 2 + lines.size()) std::abort();
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (records[2 + i].text != lines[i]) std::abort();
  } else if (records.size() != 2) {
    std::abort();
  }
  return 0;
}
