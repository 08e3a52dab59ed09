// The host's image reader: baseline TIFF files (uncompressed, 8 bits per
// sample, grey or RGB with an optional extra sample, in strips, either byte
// order), shrunk to fit a requested box. Anything else, and any file whose
// structure points outside itself, is refused with a code; nothing is read
// past the file's end.
#pragma once

#include <cstdint>
#include <string>

namespace host {

enum ImageStatus : int {
  IMAGE_OK = 0,
  IMAGE_NOT_FOUND = 1,      // missing or unreadable file
  IMAGE_MALFORMED = 2,      // not a TIFF file, or truncated, or inconsistent
  IMAGE_UNSUPPORTED = 3,    // a TIFF this reader does not take (compression, bit depth, ...)
  IMAGE_TOO_LARGE = 4,      // file or picture beyond the reader's bounds
  IMAGE_BAD_REQUEST = 5,    // requested box not positive
};

constexpr std::uintmax_t kImageMaxFileBytes = 64u * 1024u * 1024u;
constexpr int kImageMaxSide = 16384;

// A text for a status, for messages.
const char* image_status_text(int status);

}  // namespace host

// Reads the TIFF file `path`; the picture keeps its proportions and is
// shrunk to fit `max_width` x `max_height` when larger. On success answers
// IMAGE_OK with the size and a pixel buffer (0xRRGGBB, row by row) that the
// caller frees with IMG_free_pixels; otherwise answers the status and leaves
// the outputs at 0 and null.
int IMG_read_tiff(const char* path, int max_width, int max_height, int* width, int* height,
                  std::uint32_t** pixels);
void IMG_free_pixels(std::uint32_t* pixels);
