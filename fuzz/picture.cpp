// The picture reader: any file handed to it as a TIFF picture, shrunk into
// the box the dialogs ask for.
#include "fuzz_common.hpp"
#include "host/image.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  const auto path = session.write_file("picture.tif", camui::fuzz::as_text(data, size));
  for (const auto& [box_width, box_height] : {std::pair{64, 48}, std::pair{4096, 4096}}) {
    int width = -1, height = -1;
    std::uint32_t* pixels = nullptr;
    const int status = IMG_read_tiff(path.c_str(), box_width, box_height, &width, &height, &pixels);
    // A refused file leaves the outputs empty; a read one fits the box.
    if (status != host::IMAGE_OK && (pixels || width != 0 || height != 0)) std::abort();
    if (status == host::IMAGE_OK && (!pixels || width < 1 || height < 1 || width > box_width || height > box_height))
      std::abort();
    if (pixels) pixels[static_cast<std::size_t>(width) * static_cast<std::size_t>(height) - 1] ^= 0;
    IMG_free_pixels(pixels);
  }
  return 0;
}
