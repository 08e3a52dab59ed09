// Arrays in memory offered large pages: an array of a large page or more
// starts on a large page, a smaller one keeps its type's alignment, and
// both hold what was put in them through growth and copies.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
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

}  // namespace
