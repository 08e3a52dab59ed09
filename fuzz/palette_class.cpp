// Palette class texts: the input is the class text a palette is opened for
// ("class|definition|handler"). It is split by the CAM library, checked by
// the palette window's opening and its content builder; a class text the library
// cannot split answers with its outputs cleared.
#include "framework/ui_cam_pal.hpp"
#include "fuzz_common.hpp"
#include "host/cam/cam_lib.hpp"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The console driver over no input: a dialog that comes up is cancelled and a
  // message box takes its first button, so no input can leave one waiting.
  camui::fuzz::Session session{std::string()};
  std::string class_text(camui::fuzz::as_text(data, size));
  // A C string: the class text ends at a NUL, as the host hands it over.
  class_text = class_text.substr(0, class_text.find('\0'));
  std::string class_name = "x", definition = "x", handler = "x";
  const int answer = CAM_LIB_parse_library_name(class_text.c_str(), &class_name, &definition, &handler);
  if (answer != 0 && (!class_name.empty() || !definition.empty() || !handler.empty())) std::abort();
  if (answer == 0 && class_text.empty()) std::abort();
  UI_CAM_pal_init_module();
  std::vector<char> writable(class_text.begin(), class_text.end());
  writable.push_back('\0');
  // A class text the palette cannot take is refused with its message, nothing escapes.
  UI_CAM_pal_setup_palette(writable.data());
  UI_CAM_pal_forget_for_testing();
  return 0;
}
