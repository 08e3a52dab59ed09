// Arrays in memory offered large pages: an array of a large page or more
// starts on a large page, a smaller one keeps its type's alignment, and
// both hold what was put in them through growth and copies.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "large_pages.hpp"

namespace {

template <class T>
using LargePageArray = std::vector<T, host::LargePageAllocator<T>>;

std::uintptr_t address_of(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

struct alignas(64) Line {
  int value = 0;
};

TEST(LargePageAllocator, AnArrayOfALargePageOrMoreStartsOnOne) {
  constexpr std::size_t kLargePage = host::kLargePageBytes;
  struct Case {
    std::size_t count;
    bool starts_on_large_page;
  };
  // Just below, at and above one large page of doubles.
  for (const Case& c : {Case{kLargePage / sizeof(double) - 1, false}, Case{kLargePage / sizeof(double), true},
                        Case{3 * kLargePage / sizeof(double) + 5, true}}) {
    SCOPED_TRACE(c.count);
    LargePageArray<double> array(c.count, 1.5);
    if (c.starts_on_large_page) {
      EXPECT_EQ(address_of(array.data()) % kLargePage, 0u);
    }
    EXPECT_EQ(address_of(array.data()) % alignof(std::max_align_t), 0u);
    array.back() = 2.5;
    EXPECT_EQ(array.front(), 1.5);
    EXPECT_EQ(array.back(), 2.5);
  }
}

TEST(LargePageAllocator, ASmallArrayKeepsItsTypesAlignmentThroughGrowthAndCopies) {
  LargePageArray<Line> lines;
  for (int k = 0; k < 100; ++k) {
    lines.push_back(Line{k});
    ASSERT_EQ(address_of(lines.data()) % alignof(Line), 0u) << k;
  }
  const LargePageArray<Line> copy = lines;
  ASSERT_EQ(copy.size(), 100u);
  EXPECT_EQ(address_of(copy.data()) % alignof(Line), 0u);
  for (int k = 0; k < 100; ++k) EXPECT_EQ(copy[std::size_t(k)].value, k);
}

// Blocks of a few sizes from one source, as stores doubling their blocks
// take them: each is aligned, each keeps what was written in it while others
// are taken and given back, and past the first large page of blocks
// allocated on their own, blocks are cut one after the other from areas that
// start on a large page.
TEST(LargePageAreas, BlocksOfSeveralSizesKeepTheirContentsAndLieInLargePageAreas) {
  constexpr std::size_t kLargePage = host::kLargePageBytes;
  constexpr std::size_t kSizes[] = {640, 1344, 10752};  // whole lines: cut side by side
  struct Taken {
    std::byte* block;
    std::size_t bytes;
    unsigned char fill;
  };
  host::LargePageAreas areas;
  std::vector<Taken> taken;
  std::size_t bytes_taken = 0;
  for (int i = 0; bytes_taken < 3 * kLargePage; ++i) {
    const std::size_t bytes = kSizes[std::size_t(i) % 3];
    std::byte* block = areas.take(bytes);
    ASSERT_EQ(address_of(block) % host::LargePageAreas::kAlign, 0u) << i;
    const auto fill = static_cast<unsigned char>(i);
    std::memset(block, fill, bytes);
    taken.push_back({block, bytes, fill});
    bytes_taken += bytes;
    // Every third block given back at once: the next of its size may take it.
    if (i % 3 == 1) {
      areas.give(block, bytes);
      taken.pop_back();
    }
  }
  // The last blocks were cut from one area after the first large page's
  // blocks: side by side, within a large page that starts on one.
  const Taken& last = taken.back();
  const Taken& before = taken[taken.size() - 2];
  EXPECT_EQ(address_of(last.block) / kLargePage, address_of(before.block) / kLargePage);
  EXPECT_EQ(address_of(before.block) + before.bytes, address_of(last.block));
  for (const Taken& t : taken) {
    for (std::size_t k = 0; k < t.bytes; k += 97) ASSERT_EQ(static_cast<unsigned char>(t.block[k]), t.fill);
    areas.give(t.block, t.bytes);
  }
}

}  // namespace
