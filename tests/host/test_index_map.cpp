// The attribute index map answers as a std::map of the same indexes would,
// whatever order the indexes arrive in: sorted iteration, finds, erasures.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/om/index_map.hpp"

namespace {

using Pairs = std::vector<std::pair<int, std::string>>;

Pairs contents(const host::IndexMap<std::string>& map) { return Pairs(map.begin(), map.end()); }

TEST(IndexMap, HoldsWhatAMapOfTheSameIndexesHoldsInAnyOrderOfArrival) {
  struct Case {
    const char* what;
    std::vector<int> appended;  // each index with its own number as text
    std::vector<int> erased;
  };
  const Case cases[] = {
      {"ascending", {1, 4, 9}, {}},
      {"descending (a base registered after its class)", {9, 4, 1}, {}},
      {"mixed, with an index given twice", {5, 2, 8, 2, 0}, {}},
      {"erasures in the middle, at the ends and of a missing index", {3, 1, 7, 5}, {5, 1, 7, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::IndexMap<std::string> map;
    std::map<int, std::string> expected;
    for (int index : c.appended) {
      map.append(index, std::to_string(index));
      expected[index] = std::to_string(index);
    }
    for (int index : c.erased) EXPECT_EQ(map.erase(index), expected.erase(index));
    EXPECT_EQ(contents(map), Pairs(expected.begin(), expected.end()));
    EXPECT_EQ(map.size(), expected.size());
    for (int index = -1; index <= 10; ++index) {
      EXPECT_EQ(map.count(index), expected.count(index)) << "index " << index;
      const auto found = map.find(index);
      if (expected.count(index)) {
        ASSERT_NE(found, map.end());
        EXPECT_EQ(found->second, expected[index]);
      } else {
        EXPECT_EQ(found, map.end());
      }
    }
  }
}

TEST(IndexMap, AskingForAMissingIndexMakesAnEmptyValueInItsPlace) {
  host::IndexMap<std::string> map;
  map.append(2, "two");
  map.append(6, "six");
  EXPECT_EQ(map[4], "");
  map[4] = "four";
  map[2] += "!";
  EXPECT_EQ(contents(map), (Pairs{{2, "two!"}, {4, "four"}, {6, "six"}}));
}

// Many indexes arriving out of order make the block grow several times while
// values are moved within it and into each new block; erasures then close
// the gaps. The values own heap text, so a value lost, copied twice or freed
// twice shows as a wrong content or a sanitizer report.
TEST(IndexMap, KeepsEveryValueThroughGrowthAndErasures) {
  const auto text = [](int index) { return "attribute value number " + std::to_string(index); };
  host::IndexMap<std::string> map;
  std::map<int, std::string> expected;
  for (int k = 0; k < 100; ++k) {
    const int index = (k * 37) % 100;  // every index once, scattered
    map.append(index, text(index));
    expected[index] = text(index);
  }
  for (int index = 0; index < 100; index += 3) EXPECT_EQ(map.erase(index), expected.erase(index));
  map[150] = text(150);
  expected[150] = text(150);
  EXPECT_EQ(contents(map), Pairs(expected.begin(), expected.end()));
  for (const auto& [index, value] : expected) {
    const auto found = map.find(index);
    ASSERT_NE(found, map.end()) << "index " << index;
    EXPECT_EQ(found->second, value);
  }
  while (!expected.empty()) {
    EXPECT_EQ(map.erase(expected.begin()->first), 1u);
    expected.erase(expected.begin());
  }
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.begin(), map.end());
  map.append(7, text(7));
  EXPECT_EQ(contents(map), (Pairs{{7, text(7)}}));
}

// The undo log keeps copies of an object's maps and puts them back: a copy
// holds its own values, and assigning over a map replaces all it held.
TEST(IndexMap, CopiesAreIndependentAndAssignmentReplacesTheWholeMap) {
  host::IndexMap<std::string> original;
  for (int index : {3, 1, 2}) original.append(index, std::string(40, static_cast<char>('a' + index)));
  const Pairs before = contents(original);

  host::IndexMap<std::string> copy = original;
  copy[2] = "changed";
  copy.erase(1);
  copy.append(9, "nine");
  EXPECT_EQ(contents(original), before);
  EXPECT_EQ(contents(copy), (Pairs{{2, "changed"}, {3, std::string(40, 'd')}, {9, "nine"}}));

  copy = original;
  EXPECT_EQ(contents(copy), before);
  copy = host::IndexMap<std::string>();
  EXPECT_TRUE(copy.empty());
  copy = original;

  host::IndexMap<std::string> moved = std::move(copy);
  EXPECT_EQ(contents(moved), before);
  host::IndexMap<std::string> target;
  target.append(5, "five");
  target = std::move(moved);
  EXPECT_EQ(contents(target), before);
  target = host::IndexMap<std::string>(original);
  EXPECT_EQ(contents(target), before);
  const host::IndexMap<std::string> empty;
  EXPECT_EQ(contents(host::IndexMap<std::string>(empty)), Pairs{});
}

}  // namespace
