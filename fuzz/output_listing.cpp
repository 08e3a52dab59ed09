// A text file the CAM core wrote, listed in the listing window: the input's
// first line is the name the core passes (looked up as it is, then in the
// directories of the CAM file search path), the rest is the file out.lis
// in the second of those directories.
#include "fuzz_common.hpp"
#include "events_output/ui_zad_output.hpp"
#include "host/env.hpp"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  const std::string_view input = camui::fuzz::as_text(data, size);
  const std::size_t newline = input.find('\n');
  const std::string name(input.substr(0, newline));
  const std::string_view text = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
  const auto file = session.write_file("out.lis", text);
  host::env_set_overlay("ZQII_CAM_FILE_SEARCH_PATH",
                        (file.parent_path() / "none").string() + "::" + file.parent_path().string());
  // Names of files elsewhere on the machine are not the core's: they stay
  // out of the run (a name with a '/' is taken as a path).
  if (name.find('/') != std::string::npos) return 0;
  UI_ZAD_output_to_ld(name.c_str());
  return 0;
}
