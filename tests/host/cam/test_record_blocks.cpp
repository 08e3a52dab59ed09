#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "cam/record_blocks.hpp"

namespace {

struct Record {
  int value = 0;
  double weight = 0;
};

// Address order of what a store hands out, compared without reading freed
// memory: only places of live records are compared.
bool ascending(const std::vector<Record*>& records) {
  return std::is_sorted(records.begin(), records.end(), std::less<Record*>());
}

TEST(RecordBlocks, RecordsMadeAfterAllWereFreedInAnotherOrderLieInAddressOrderAgain) {
  host::cam::RecordBlocks<Record> store;
  std::vector<Record*> first;
  for (int i = 0; i < 200; ++i) first.push_back(store.make(Record{i, 0.5 * i}));
  ASSERT_TRUE(ascending(first));  // made one after the other: side by side
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i]->value, static_cast<int>(i));

  // Freed in an order other than they were made: every other one, then the rest from the end.
  for (std::size_t i = 0; i < first.size(); i += 2) store.release(first[i]);
  for (std::size_t i = first.size() - 1; i < first.size(); i -= 2) store.release(first[i]);

  std::vector<Record*> again;
  for (int i = 0; i < 200; ++i) again.push_back(store.make(Record{1000 + i, 0}));
  EXPECT_TRUE(ascending(again));
  for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i]->value, 1000 + static_cast<int>(i));
  for (Record* r : again) store.release(r);
}

TEST(RecordBlocks, ARecordFreedAndAnotherMadeWhileOthersLiveLeaveTheOthersAsTheyWere) {
  host::cam::RecordBlocks<Record> store;
  std::vector<Record*> made;
  for (int i = 0; i < 70; ++i) made.push_back(store.make(Record{i, 0}));  // more than one block
  Record* const kept = made[10];
  store.release(made[5]);
  Record* next = store.make(Record{99, 1});
  EXPECT_EQ(next->value, 99);
  EXPECT_EQ(kept->value, 10);  // the others untouched
  for (std::size_t i = 0; i < made.size(); ++i)
    if (i != 5) EXPECT_EQ(made[i]->value, static_cast<int>(i));
  store.release(next);
  for (std::size_t i = 0; i < made.size(); ++i)
    if (i != 5) store.release(made[i]);
}

}  // namespace
