// The set of tags kept in one array: every insertion and deletion answers
// as an ordered set would, and a tag stays findable after others that
// shared its run of slots were deleted before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "host/geom/tag_set.hpp"

namespace {

std::vector<tag_t> held(const host::TagSet& set) {
  std::vector<tag_t> tags;
  set.for_each([&tags](tag_t tag) { tags.push_back(tag); });
  std::sort(tags.begin(), tags.end());
  return tags;
}

TEST(TagSet, InsertEraseAndContainsAnswerWhetherTheSetChanged) {
  host::TagSet set;
  EXPECT_TRUE(set.empty());
  EXPECT_FALSE(set.contains(7));
  EXPECT_FALSE(set.erase(7));
  EXPECT_TRUE(set.insert(7));
  EXPECT_FALSE(set.insert(7));
  EXPECT_TRUE(set.insert(NULL_TAG));  // the null tag is held beside the slots
  EXPECT_FALSE(set.insert(NULL_TAG));
  EXPECT_TRUE(set.insert(0xFFFFFFFFu));
  EXPECT_EQ(set.size(), 3u);
  EXPECT_EQ(held(set), (std::vector<tag_t>{NULL_TAG, 7, 0xFFFFFFFFu}));
  EXPECT_TRUE(set.erase(NULL_TAG));
  EXPECT_FALSE(set.contains(NULL_TAG));
  EXPECT_TRUE(set.erase(7));
  EXPECT_FALSE(set.erase(7));
  EXPECT_EQ(held(set), (std::vector<tag_t>{0xFFFFFFFFu}));
  set.clear();
  EXPECT_TRUE(set.empty());
  EXPECT_FALSE(set.contains(0xFFFFFFFFu));
  EXPECT_TRUE(set.insert(0xFFFFFFFFu));  // usable again after clearing
}

// Many insertions and deletions over a narrow range of tags, so that runs
// of slots form, grow past several doublings and lose members in every
// place; each answer and the contents are checked against an ordered set.
TEST(TagSet, AgreesWithAnOrderedSetThroughMixedInsertionsAndDeletions) {
  for (const tag_t range : {40u, 700u, 5000u}) {
    SCOPED_TRACE(range);
    host::TagSet set;
    std::set<tag_t> model;
    std::mt19937 random(11);
    for (int step = 0; step < 30000; ++step) {
      const tag_t tag = random() % range;
      // Mostly insertions early on, mostly deletions later: the set fills, then empties.
      const bool insert = random() % 100 < (step < 15000 ? 70u : 30u);
      if (insert) {
        ASSERT_EQ(set.insert(tag), model.insert(tag).second) << "step " << step << " tag " << tag;
      } else {
        ASSERT_EQ(set.erase(tag), model.erase(tag) == 1) << "step " << step << " tag " << tag;
      }
      ASSERT_EQ(set.size(), model.size()) << "step " << step;
      if (step % 997 == 0) {
        ASSERT_EQ(held(set), std::vector<tag_t>(model.begin(), model.end())) << "step " << step;
        for (tag_t t = 0; t < range; ++t) ASSERT_EQ(set.contains(t), model.count(t) == 1) << "tag " << t;
      }
    }
    EXPECT_EQ(held(set), std::vector<tag_t>(model.begin(), model.end()));
  }
}

// Room reserved for n keys holds n without growing; a set emptied with its
// room kept holds nothing of what it held and takes the next keys in the
// same table; reserving less than the room changes nothing.
TEST(TagSet, ReservedRoomHoldsItsKeysAndAClearKeepingItForgetsThem) {
  host::TagSet set;
  EXPECT_EQ(set.capacity(), 0u);
  set.insert(3);
  set.reserve(1000);
  const std::size_t room = set.capacity();
  EXPECT_GE(room, 1000u);
  EXPECT_LT(room, 2000u);
  EXPECT_TRUE(set.contains(3)) << "a key held before the table grew";
  for (tag_t t = 1; t <= 1000; ++t) set.insert(t * 7);
  EXPECT_EQ(set.capacity(), room);
  EXPECT_EQ(set.size(), 1001u);
  set.insert(NULL_TAG);
  set.clear_keeping_room();
  EXPECT_TRUE(set.empty());
  EXPECT_EQ(set.capacity(), room);
  for (tag_t t = 0; t <= 1000; ++t) ASSERT_FALSE(set.contains(t * 7)) << t;
  EXPECT_FALSE(set.contains(3));
  set.reserve(10);
  EXPECT_EQ(set.capacity(), room);
  for (tag_t t = 1; t <= 500; ++t) set.insert(t * 5);
  EXPECT_EQ(held(set).size(), 500u);
  EXPECT_TRUE(set.contains(2500));
  EXPECT_FALSE(set.contains(7));
}

}  // namespace
