// Start-up options: the input's lines are the arguments of the host's
// command line (the first line "pdm" starts a PDM session). The host splits
// them into options and hands them to the library's option handler, which
// connects the part of each "-cam_dv" option; the option values also go to
// the two name readers it relies on, whose answers are checked.
#include "framework/ui_cam_interop.hpp"
#include "fuzz_common.hpp"
#include "host/interop.hpp"
#include "host/pdm.hpp"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool ends_with_ignoring_case(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    const char c = text[text.size() - end.size() + i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != end[i]) return false;
  }
  return true;
}

// A mapped name is never empty, and a companion product's file becomes the
// same path with the host's part extension.
void check_mapping(const std::string& option_value) {
  // The host hands the value on as a C string: it ends at a NUL.
  const std::string value = option_value.c_str();
  std::string part = "untouched";
  if (PART_map_foreign_name(value.c_str(), &part) != 0) {
    if (part != "untouched") std::abort();
    return;
  }
  if (part.empty()) std::abort();
  if (ends_with_ignoring_case(value, ".dvp") &&
      part != value.substr(0, value.size() - 4) + ".prt")
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The console driver over no input: a dialog that comes up is cancelled and a
  // message box takes its first button, so no input can leave one waiting.
  camui::fuzz::Session session{std::string()};
  std::istringstream in{std::string(camui::fuzz::as_text(data, size))};
  std::vector<std::string> arguments;
  std::string line;
  while (std::getline(in, line)) arguments.push_back(line);
  if (!arguments.empty() && arguments.front() == "pdm") {
    host::pdm::set_active(true);
    arguments.erase(arguments.begin());
  }
  const std::vector<host::interop::Option> options = host::interop::options_from_command_line(arguments);
  for (const host::interop::Option& option : options) {
    if (!option.value) continue;
    check_mapping(*option.value);
    std::string decoded;
    ZQMGR_decode_cli_part_file(option.value->c_str(), &decoded);
  }
  host::interop::set_options(options);
  // A connection that fails is reported by the handler; nothing escapes it.
  UI_CAM_init_interop(host::interop::interop());
  UI_CAM_interop_forget_handler_for_testing();
  return 0;
}
