/*
 * Checks IMG_read_tiff by writing small TIFF files into a scratch directory and reading them back
 * through one helper. A TiffLayout describes a picture, tiff_bytes turns it into file bytes,
 * write_file stores them, and read_image returns status, size and pixels as plain values, so no
 * test handles the reader's buffer itself. The tests cover decoding, shrinking to a box, and
 * refusals, where damaged files are made by cutting or patching the bytes of a good one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/image.hpp"
#include "tiff_writer.hpp"

namespace {

using host::testing::ScratchDir;
using host::testing::TiffLayout;

// The numbers start at -1 so that a size the reader never wrote differs from the 0 it must report
// on a refusal.
struct Read {
  int status = -1;
  int width = -1;
  int height = -1;
  std::vector<std::uint32_t> pixels;
};

Read read_image(const std::filesystem::path& path, int max_width = 250, int max_height = 200) {
  Read r;
  std::uint32_t* pixels = nullptr;
  r.status = IMG_read_tiff(path.string().c_str(), max_width, max_height, &r.width, &r.height, &pixels);
  // Takes the buffer before the copy below, so it goes back through IMG_free_pixels even if assign
  // throws; a null pointer never reaches the deleter.
  std::unique_ptr<std::uint32_t[], void (*)(std::uint32_t*)> owned(pixels, IMG_free_pixels);
  if (pixels) r.pixels.assign(pixels, pixels + static_cast<std::size_t>(r.width) * r.height);
  return r;
}

TEST(ImageReader, ReadsGreyAndRgbInBothByteOrdersAndStripLayouts) {
  ScratchDir dir;
  // 2 x 2 pictures with known samples.
  const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
  const std::vector<std::uint8_t> grey = {0, 128, 200, 255};
  const std::vector<std::uint32_t> rgb_pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x0A141E};
  // Pixels are 0xRRGGBB; a grey sample fills all three channels, so 200 (0xC8) becomes 0xC8C8C8.
  const std::vector<std::uint32_t> grey_pixels = {0x000000, 0x808080, 0xC8C8C8, 0xFFFFFF};
  struct Case {
    const char* name;
    int samples;
    bool big;
    int rows_per_strip;
  } cases[] = {{"rgb_le", 3, false, 0}, {"rgb_be", 3, true, 0}, {"rgb_strips", 3, false, 1},
               {"grey_le", 1, false, 0}, {"grey_be_strips", 1, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TiffLayout layout;
    layout.width = 2;
    layout.height = 2;
    layout.samples = c.samples;
    layout.big_endian = c.big;
    layout.rows_per_strip = c.rows_per_strip;
    layout.samples_data = c.samples == 3 ? rgb : grey;
    auto path = dir.path() / (std::string(c.name) + ".tif");
    host::testing::write_file(path, host::testing::tiff_bytes(layout));
    Read r = read_image(path);
    ASSERT_EQ(r.status, host::IMAGE_OK);
    EXPECT_EQ(r.width, 2);
    EXPECT_EQ(r.height, 2);
    EXPECT_EQ(r.pixels, c.samples == 3 ? rgb_pixels : grey_pixels);
  }
}

TEST(ImageReader, ShrinksToTheBoxKeepingProportionsButNeverEnlarges) {
  ScratchDir dir;
  // The smaller of the two ratios scales both sides: 500 x 200 in a 250 x 200 box takes 0.5 and
  // gives 250 x 100, and 100 x 400 takes 0.5 and gives 50 x 200.
  struct Case {
    int width, height, want_width, want_height;
  } cases[] = {{500, 200, 250, 100}, {100, 400, 50, 200}, {40, 30, 40, 30}, {250, 200, 250, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    TiffLayout layout;
    layout.width = c.width;
    layout.height = c.height;
    layout.samples = 1;
    auto path = dir.path() / "p.tif";
    host::testing::write_file(path, host::testing::tiff_bytes(layout));
    Read r = read_image(path);
    ASSERT_EQ(r.status, host::IMAGE_OK);
    EXPECT_EQ(r.width, c.want_width);
    EXPECT_EQ(r.height, c.want_height);
  }
}

TEST(ImageReader, RefusesBadFilesWithoutReadingPastThem) {
  ScratchDir dir;
  TiffLayout good;
  good.width = 8;
  good.height = 6;
  const std::vector<std::uint8_t> bytes = host::testing::tiff_bytes(good);
  TiffLayout packed = good;
  packed.compression = 32773;

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int status;
  };
  std::vector<Case> cases = {
      {"empty", {}, host::IMAGE_MALFORMED},
      {"not_tiff", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, host::IMAGE_MALFORMED},
      {"header_only", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8), host::IMAGE_MALFORMED},
      {"cut_in_directory", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 40), host::IMAGE_MALFORMED},
      {"cut_in_pixels", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 5), host::IMAGE_MALFORMED},
      {"compressed", host::testing::tiff_bytes(packed), host::IMAGE_UNSUPPORTED},
  };
  // A directory offset far beyond the end.
  std::vector<std::uint8_t> far = bytes;
  // Bytes 4 to 7 of a TIFF header hold the offset of the first directory; read low byte first,
  // they now give 0x7FFFFFF0.
  far[4] = 0xF0;
  far[5] = 0xFF;
  far[6] = 0xFF;
  far[7] = 0x7F;
  cases.push_back({"directory_outside", far, host::IMAGE_MALFORMED});
  // A huge width.
  std::vector<std::uint8_t> wide = bytes;
  // Skips the 8-byte header, the 2-byte entry count and the first 8 bytes of an entry to reach its
  // value. This relies on the directory following the header and on width being its first entry.
  wide[8 + 2 + 8] = 0xFF;
  wide[8 + 2 + 9] = 0xFF;
  wide[8 + 2 + 10] = 0xFF;
  cases.push_back({"huge_width", wide, host::IMAGE_TOO_LARGE});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto path = dir.path() / (std::string(c.name) + ".tif");
    host::testing::write_file(path, c.bytes);
    Read r = read_image(path);
    EXPECT_EQ(r.status, c.status);
    // A refusal must write 0 over the -1 that read_image starts with, so untouched outputs fail
    // here.
    EXPECT_EQ(r.width, 0);
    EXPECT_EQ(r.height, 0);
    EXPECT_TRUE(r.pixels.empty());
  }
  EXPECT_EQ(read_image(dir.path() / "missing.tif").status, host::IMAGE_NOT_FOUND);
  EXPECT_EQ(read_image(dir.path()).status, host::IMAGE_NOT_FOUND);  // a directory
  host::testing::write_file(dir.path() / "ok.tif", bytes);
  // The file itself is good, so the status can only come from the box width of 0.
  EXPECT_EQ(read_image(dir.path() / "ok.tif", 0, 200).status, host::IMAGE_BAD_REQUEST);
}

}  // namespace
