/*
 * Reads an uncompressed TIFF with 8 bits per sample, grey or RGB, and returns it as packed 32-bit
 * pixels no larger than a given box. IMG_read_tiff loads the file, decode walks the header, the
 * first directory and the strips, and fit shrinks the result. Reads of the file's bytes go through
 * Bytes, which checks the bounds. Problems found while decoding are thrown as Failure and turned
 * into a status in IMG_read_tiff. The caller returns the buffer through IMG_free_pixels.
 */
#include "host/image.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "host/file.hpp"

namespace host {
namespace {

constexpr std::uint16_t kTagWidth = 256;
constexpr std::uint16_t kTagHeight = 257;
constexpr std::uint16_t kTagBitsPerSample = 258;
constexpr std::uint16_t kTagCompression = 259;
constexpr std::uint16_t kTagPhotometric = 262;
constexpr std::uint16_t kTagStripOffsets = 273;
constexpr std::uint16_t kTagSamplesPerPixel = 277;
constexpr std::uint16_t kTagRowsPerStrip = 278;
constexpr std::uint16_t kTagStripByteCounts = 279;
constexpr std::uint16_t kTagPlanarConfig = 284;

constexpr std::uint16_t kTypeByte = 1;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::uint16_t kTypeLong = 4;

constexpr int kPhotometricWhiteIsZero = 0;
constexpr int kPhotometricBlackIsZero = 1;
constexpr int kPhotometricRgb = 2;
constexpr int kCompressionNone = 1;
constexpr int kPlanarChunky = 1;
constexpr std::uint32_t kMaxStrips = 1u << 20;

// Thrown from any depth of the decoding, carrying the IMAGE_ status that IMG_read_tiff returns.
struct Failure {
  int status;
};

// Bounded little/big-endian reads over the file's bytes.
class Bytes {
 public:
  Bytes(std::vector<unsigned char> data, bool big) : data_(std::move(data)), big_(big) {}
  std::size_t size() const { return data_.size(); }
  bool big() const { return big_; }
  void setBig(bool big) { big_ = big; }
  void need(std::uint64_t offset, std::uint64_t length) const {
    // Compares by subtraction because offset + length could wrap around. The first test ensures
    // that the subtraction cannot: with 100 bytes, offset 96 and length 8, 8 exceeds the 4 left
    // and the read is refused.
    if (offset > data_.size() || length > data_.size() - offset) throw Failure{IMAGE_MALFORMED};
  }
  std::uint16_t u16(std::uint64_t at) const {
    need(at, 2);
    // The bytes 01 02 give 0x0102 in big-endian order and 0x0201 in little-endian order.
    return big_ ? static_cast<std::uint16_t>(data_[at] << 8 | data_[at + 1])
                : static_cast<std::uint16_t>(data_[at + 1] << 8 | data_[at]);
  }
  std::uint32_t u32(std::uint64_t at) const {
    need(at, 4);
    // Widened before shifting, as a byte of 128 or more shifted by 24 would not fit a signed int.
    std::uint32_t b0 = data_[at], b1 = data_[at + 1], b2 = data_[at + 2], b3 = data_[at + 3];
    return big_ ? (b0 << 24 | b1 << 16 | b2 << 8 | b3) : (b3 << 24 | b2 << 16 | b1 << 8 | b0);
  }
  unsigned char u8(std::uint64_t at) const {
    need(at, 1);
    return data_[at];
  }

 private:
  std::vector<unsigned char> data_;
  bool big_;
};

struct Field {
  std::uint16_t type = 0;
  std::uint32_t count = 0;
  std::uint64_t value_at = 0;  // where the values are (inline or at the offset)
};

// Zero marks a type this reader does not handle; Directory skips such entries.
std::uint64_t type_size(std::uint16_t type) {
  switch (type) {
    case kTypeByte: return 1;
    case kTypeShort: return 2;
    case kTypeLong: return 4;
    default: return 0;
  }
}

std::uint32_t value_of(const Bytes& b, const Field& f, std::uint32_t i) {
  // The count comes from the file, so an index past it means the file holds fewer values than the
  // image needs.
  if (i >= f.count) throw Failure{IMAGE_MALFORMED};
  switch (f.type) {
    case kTypeByte: return b.u8(f.value_at + i);
    case kTypeShort: return b.u16(f.value_at + 2ull * i);
    case kTypeLong: return b.u32(f.value_at + 4ull * i);
    default: throw Failure{IMAGE_UNSUPPORTED};
  }
}

class Directory {
 public:
  Directory(const Bytes& b, std::uint64_t at) {
    std::uint16_t n = b.u16(at);
    // Checks the whole directory at once: 12 bytes per entry plus the 4-byte offset of the next
    // directory, which is not followed. Ten entries need 124 bytes after the count.
    b.need(at + 2, 12ull * n + 4);
    for (std::uint16_t k = 0; k < n; ++k) {
      std::uint64_t e = at + 2 + 12ull * k;
      std::uint16_t tag = b.u16(e);
      Field f;
      f.type = b.u16(e + 2);
      f.count = b.u32(e + 4);
      // The product is 64 bits wide, so even the largest 32-bit count times 4 does not wrap.
      std::uint64_t bytes = type_size(f.type) * f.count;
      if (type_size(f.type) == 0) continue;  // types this reader never needs
      // Values of up to 4 bytes sit in the entry itself; larger ones lie where the entry points.
      // One short is inline, while three shorts take 6 bytes and are read at the offset.
      f.value_at = bytes <= 4 ? e + 8 : b.u32(e + 8);
      b.need(f.value_at, bytes);
      fields_.push_back({tag, f});
    }
  }
  std::optional<Field> find(std::uint16_t tag) const {
    for (const auto& [t, f] : fields_)
      if (t == tag) return f;
    return std::nullopt;
  }

 private:
  std::vector<std::pair<std::uint16_t, Field>> fields_;
};

// A tag without a fallback is required, and its absence makes the file malformed. A tag that is
// present but has no values fails in value_of and does not use the fallback.
std::uint32_t single(const Bytes& b, const Directory& d, std::uint16_t tag, std::optional<std::uint32_t> fallback) {
  std::optional<Field> f = d.find(tag);
  if (!f) {
    if (!fallback) throw Failure{IMAGE_MALFORMED};
    return *fallback;
  }
  return value_of(b, *f, 0);
}

struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

Decoded decode(Bytes& b) {
  if (b.size() < 8) throw Failure{IMAGE_MALFORMED};
  unsigned char o0 = b.u8(0), o1 = b.u8(1);
  bool big = false;
  if (o0 == 'I' && o1 == 'I')
    big = false;
  else if (o0 == 'M' && o1 == 'M')
    big = true;
  else
    throw Failure{IMAGE_MALFORMED};
  // Has to precede the first u16 or u32 read, as those depend on the byte order.
  b.setBig(big);
  if (b.u16(2) != 42) throw Failure{IMAGE_MALFORMED};
  Directory dir(b, b.u32(4));

  std::uint32_t width = single(b, dir, kTagWidth, std::nullopt);
  std::uint32_t height = single(b, dir, kTagHeight, std::nullopt);
  if (width == 0 || height == 0) throw Failure{IMAGE_MALFORMED};
  // Tested before the pixels are allocated, so the header alone cannot demand an arbitrarily large
  // buffer.
  if (width > static_cast<std::uint32_t>(kImageMaxSide) || height > static_cast<std::uint32_t>(kImageMaxSide))
    throw Failure{IMAGE_TOO_LARGE};
  if (single(b, dir, kTagCompression, kCompressionNone) != kCompressionNone) throw Failure{IMAGE_UNSUPPORTED};
  if (single(b, dir, kTagPlanarConfig, kPlanarChunky) != kPlanarChunky) throw Failure{IMAGE_UNSUPPORTED};
  std::uint32_t samples = single(b, dir, kTagSamplesPerPixel, 1);
  std::uint32_t photometric = single(b, dir, kTagPhotometric, std::nullopt);
  bool rgb = photometric == kPhotometricRgb;
  if (!rgb && photometric != kPhotometricBlackIsZero && photometric != kPhotometricWhiteIsZero)
    throw Failure{IMAGE_UNSUPPORTED};
  // One sample beyond the colour or grey values is accepted, but the pixel loop merely steps over
  // it.
  if ((rgb && samples != 3 && samples != 4) || (!rgb && samples != 1 && samples != 2)) throw Failure{IMAGE_UNSUPPORTED};
  if (std::optional<Field> bits = dir.find(kTagBitsPerSample)) {
    // A single value serves for all samples; otherwise each sample needs its own, and a list that
    // is too short fails in value_of.
    for (std::uint32_t s = 0; s < samples; ++s)
      if (value_of(b, *bits, bits->count == 1 ? 0 : s) != 8) throw Failure{IMAGE_UNSUPPORTED};
  } else {
    throw Failure{IMAGE_UNSUPPORTED};  // the default is 1 bit per sample
  }

  std::optional<Field> offsets = dir.find(kTagStripOffsets);
  std::optional<Field> counts = dir.find(kTagStripByteCounts);
  if (!offsets || !counts) throw Failure{IMAGE_MALFORMED};
  std::uint32_t rows_per_strip = single(b, dir, kTagRowsPerStrip, height);
  // Zero or an oversized value means one strip for the whole image. The clamp also keeps the sum
  // below from wrapping.
  if (rows_per_strip == 0 || rows_per_strip > height) rows_per_strip = height;
  // Rounds up: 100 rows at 32 per strip give 131 / 32 = 4 strips, the last holding the 4 rows from
  // row 96.
  std::uint32_t strips = (height + rows_per_strip - 1) / rows_per_strip;
  if (strips > kMaxStrips || offsets->count < strips || counts->count < strips) throw Failure{IMAGE_MALFORMED};

  Decoded out;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.pixels.resize(static_cast<std::size_t>(width) * height);
  const std::uint64_t row_bytes = static_cast<std::uint64_t>(width) * samples;
  for (std::uint32_t s = 0; s < strips; ++s) {
    std::uint64_t start = value_of(b, *offsets, s);
    std::uint64_t length = value_of(b, *counts, s);
    std::uint32_t first_row = s * rows_per_strip;
    std::uint32_t rows = std::min(rows_per_strip, height - first_row);
    // A strip may be longer than its rows need, and the surplus is ignored; a shorter one is
    // refused.
    if (length < row_bytes * rows) throw Failure{IMAGE_MALFORMED};
    b.need(start, row_bytes * rows);
    for (std::uint32_t r = 0; r < rows; ++r) {
      for (std::uint32_t x = 0; x < width; ++x) {
        // With a width of 10 and 3 samples a row takes 30 bytes, so row 2, column 4 starts at 60 +
        // 12 = 72 bytes into the strip.
        std::uint64_t p = start + r * row_bytes + static_cast<std::uint64_t>(x) * samples;
        std::uint32_t red, green, blue;
        if (rgb) {
          red = b.u8(p);
          green = b.u8(p + 1);
          blue = b.u8(p + 2);
        } else {
          std::uint32_t grey = b.u8(p);
          // White is stored as 0 in this variant, so the value is turned round: 0 becomes 255.
          if (photometric == kPhotometricWhiteIsZero) grey = 255 - grey;
          red = green = blue = grey;
        }
        // Packed with red highest and the top byte zero: red 255, green 128, blue 0 give
        // 0x00FF8000.
        out.pixels[static_cast<std::size_t>(first_row + r) * width + x] = red << 16 | green << 8 | blue;
      }
    }
  }
  return out;
}

// Nearest-pixel reduction into the box, keeping the proportions.
Decoded fit(Decoded in, int max_width, int max_height) {
  // An image that already fits is returned as it is; nothing is ever enlarged.
  if (in.width <= max_width && in.height <= max_height) return in;
  // The tighter side decides: 400 x 200 into 100 x 100 gives min(0.25, 0.5), hence 100 x 50.
  double scale = std::min(static_cast<double>(max_width) / in.width, static_cast<double>(max_height) / in.height);
  Decoded out;
  out.width = std::max(1, static_cast<int>(in.width * scale));
  // Very flat images would round down to no rows: 1000 x 2 into 100 x 100 gives 0.2, which is
  // raised to 1.
  out.height = std::max(1, static_cast<int>(in.height * scale));
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    // Multiplying before dividing keeps the row below in.height: for 200 rows reduced to 50, row
    // 49 reads row 196.
    int sy = static_cast<int>(static_cast<long long>(y) * in.height / out.height);
    for (int x = 0; x < out.width; ++x) {
      int sx = static_cast<int>(static_cast<long long>(x) * in.width / out.width);
      out.pixels[static_cast<std::size_t>(y) * out.width + x] = in.pixels[static_cast<std::size_t>(sy) * in.width + sx];
    }
  }
  return out;
}

std::optional<std::vector<unsigned char>> read_file(const char* path, int& status) {
  FileReadProblem problem;
  const std::optional<std::string> text = read_whole_file(path, &problem, kImageMaxFileBytes);
  if (!text) {
    // Read problems other than excessive size are all reported as not found.
    status = problem.kind == FileReadProblem::kTooLarge ? IMAGE_TOO_LARGE : IMAGE_NOT_FOUND;
    return std::nullopt;
  }
  return std::vector<unsigned char>(text->begin(), text->end());
}

}  // namespace

const char* image_status_text(int status) {
  switch (status) {
    case IMAGE_OK: return "read";
    case IMAGE_NOT_FOUND: return "file not found or not readable";
    case IMAGE_MALFORMED: return "not a valid TIFF file";
    case IMAGE_UNSUPPORTED: return "TIFF variant not supported";
    case IMAGE_TOO_LARGE: return "image too large";
    case IMAGE_BAD_REQUEST: return "requested size not positive";
    default: return "unknown image status";
  }
}

}  // namespace host

int IMG_read_tiff(const char* path, int max_width, int max_height, int* width, int* height, std::uint32_t** pixels) {
  *width = 0;
  *height = 0;
  *pixels = nullptr;
  // The outputs have been zeroed by now, so each failure leaves them empty. They are written
  // without a test and must not be null.
  if (max_width <= 0 || max_height <= 0) return host::IMAGE_BAD_REQUEST;
  if (!path || !*path) return host::IMAGE_NOT_FOUND;
  int status = host::IMAGE_OK;
  auto data = host::read_file(path, status);
  if (!data) return status;
  try {
    // The byte order given here is provisional; decode sets it from the file's first two bytes.
    host::Bytes bytes(std::move(*data), false);
    host::Decoded image = host::fit(host::decode(bytes), max_width, max_height);
    auto* buffer = new std::uint32_t[image.pixels.size()];
    std::memcpy(buffer, image.pixels.data(), image.pixels.size() * sizeof(std::uint32_t));
    *width = image.width;
    *height = image.height;
    *pixels = buffer;
    return host::IMAGE_OK;
  } catch (const host::Failure& failure) {
    return failure.status;
  }
}

// Must match the new[] in IMG_read_tiff; a null pointer is accepted.
void IMG_free_pixels(std::uint32_t* pixels) { delete[] pixels; }
