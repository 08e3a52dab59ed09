// Palette class specs: the input is the class spec a palette is opened for
// ("class|definition|handler"). It is split by the CAM library, checked by
// the palette window's opening and its content builder; a spec the library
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
  std::string spec(camui::fuzz::as_text(data, size));
  // A C string: the spec ends at a NUL, as the host hands it over.
  spec = spec.substr(0, spec.find('\0'));
  std::string class_name = "x", definition = "x", handler = "x";
  const int answer = CAM_LIB_parse_library_name(spec.c_str(), &class_name, &definition, &handler);
  if (answer != 0 && (!class_name.empty() || !definition.empty() || !handler.empty())) std::abort();
  if (answer == 0 && spec.empty()) std::abort();
  UI_CAM_pal_init_module();
  std::vector<char> writable(spec.begin(), spec.end());
  writable.push_back('\0');
  // A spec the palette cannot take is refused with its message, nothing escapes.
  UI_CAM_pal_setup_palette(writable.data());
  UI_CAM_pal_forget_for_testing();
  return 0;
}
