// Test helper: writes small baseline TIFF files (uncompressed, 8 bits per
// sample) and scratch directories that remove themselves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/file.hpp"

namespace host::testing {

// Describes the file tiff_bytes makes. Nothing is checked against anything else: the sizes written
// to the directory come from width, height and samples alone.
struct TiffLayout {
  int width = 1;
  int height = 1;
  int samples = 3;                    // 1 grey, 3 RGB
  bool big_endian = false;
  int rows_per_strip = 0;             // 0: one strip
  // Goes into the directory as given; the pixel bytes are stored raw whatever the value.
  std::uint16_t compression = 1;
  // When given, it is appended whole, so its length has to match the strip sizes computed from the
  // other fields. The pattern used otherwise runs 1, 8, 15 and so on, wrapping at 256.
  std::vector<std::uint8_t> samples_data;  // width*height*samples bytes; empty: a pattern
};

// The bytes of a TIFF file with that layout.
inline std::vector<std::uint8_t> tiff_bytes(const TiffLayout& layout) {
  std::vector<std::uint8_t> out;
  auto put16 = [&](std::uint32_t v) {
    if (layout.big_endian) {
      out.push_back(static_cast<std::uint8_t>(v >> 8));
      out.push_back(static_cast<std::uint8_t>(v));
    } else {
      out.push_back(static_cast<std::uint8_t>(v));
      out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
  };
  auto put32 = [&](std::uint32_t v) {
    if (layout.big_endian) {
      put16(v >> 16);
      put16(v & 0xFFFF);
    } else {
      put16(v & 0xFFFF);
      put16(v >> 16);
    }
  };
  std::vector<std::uint8_t> data = layout.samples_data;
  const std::size_t row = static_cast<std::size_t>(layout.width) * layout.samples;
  if (data.empty())
    for (std::size_t i = 0; i < row * layout.height; ++i) data.push_back(static_cast<std::uint8_t>(i * 7 + 1));
  int rps = layout.rows_per_strip > 0 ? layout.rows_per_strip : layout.height;
  // Rounds up, so a short last strip counts: 5 rows at 2 a strip give (5 + 1) / 2 = 3 strips.
  int strips = (layout.height + rps - 1) / rps;

  out.push_back(layout.big_endian ? 'M' : 'I');
  out.push_back(layout.big_endian ? 'M' : 'I');
  put16(42);
  // The directory follows the 8-byte header directly.
  put32(8);
  const std::uint32_t entries = 9;
  // A 2-byte entry count, 12 bytes an entry and the 4-byte offset of the next directory: 2 + 108 +
  // 4 = 114, so the arrays start at 122. All offsets below are computed before anything is written
  // and must agree with the order of the writes.
  const std::uint32_t ifd_size = 2 + entries * 12 + 4;
  const std::uint32_t extra = 8 + ifd_size;          // arrays after the directory
  const std::uint32_t bits_at = extra;                // 3 shorts
  // Three shorts and one of padding take 8 bytes, so this is 130; with 3 strips the counts start
  // at 142 and the pixels at 154.
  const std::uint32_t offsets_at = bits_at + 8;       // strips longs
  const std::uint32_t counts_at = offsets_at + 4u * strips;
  const std::uint32_t data_at = counts_at + 4u * strips;
  auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
    put16(tag);
    put16(type);
    put32(count);
    // A single short sits in the first two bytes of the value field in either byte order; writing
    // it as a long would misplace it in a big-endian file.
    if (type == 3 && count == 1) {
      put16(value);
      put16(0);
    } else {
      put32(value);
    }
  };
  put16(entries);
  entry(256, 4, 1, static_cast<std::uint32_t>(layout.width));
  entry(257, 4, 1, static_cast<std::uint32_t>(layout.height));
  if (layout.samples == 1)
    entry(258, 3, 1, 8);
  else
    entry(258, 3, 3, bits_at);
  entry(259, 3, 1, layout.compression);
  entry(262, 3, 1, layout.samples == 1 ? 1 : 2);
  // One long fits in the entry itself, so a single strip is given directly. The arrays are written
  // further down all the same, which keeps data_at valid for both cases.
  entry(273, 4, static_cast<std::uint32_t>(strips), strips == 1 ? data_at : offsets_at);
  entry(277, 3, 1, static_cast<std::uint32_t>(layout.samples));
  entry(278, 4, 1, static_cast<std::uint32_t>(rps));
  std::uint32_t one_strip_bytes = static_cast<std::uint32_t>(row * layout.height);
  entry(279, 4, static_cast<std::uint32_t>(strips), strips == 1 ? one_strip_bytes : counts_at);
  // No further directory follows.
  put32(0);
  put16(8);
  put16(8);
  put16(8);
  put16(0);
  for (int s = 0; s < strips; ++s) put32(data_at + static_cast<std::uint32_t>(row * rps * s));
  for (int s = 0; s < strips; ++s) {
    // The last strip holds what is left: with 5 rows at 2 a strip, strip 2 has min(2, 5 - 4) = 1
    // row.
    int rows = std::min(rps, layout.height - s * rps);
    put32(static_cast<std::uint32_t>(row * rows));
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

inline void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A fresh private directory under the system's temporary directory (made by
// the host's file service), removed with its contents at the end of the scope.
class ScratchDir {
 public:
  ScratchDir() : path_(host::make_private_directory("camui-test-")) {}
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the directory while the other object still uses it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace host::testing
