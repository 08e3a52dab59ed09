#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "cam/record_blocks.hpp"

namespace {

struct Record {
  int value = 0;
  double weight = 0;
};

// How many records lie right after the one made before them: records made in
// order fill a block of 64 place by place, and only where a block ends may
// the next record lie elsewhere (blocks are allocated wherever the heap has
// room). Only live records are compared.
std::size_t next_to_previous(const std::vector<Record*>& records) {
  std::size_t adjacent = 0;
  for (std::size_t i = 1; i < records.size(); ++i)
    if (records[i] == records[i - 1] + 1) ++adjacent;
  return adjacent;
}

// 200 records fill three blocks of 64 and part of a fourth: three block ends.
constexpr std::size_t kSideBySide = 199 - 3;

TEST(RecordBlocks, RecordsMadeAfterAllWereFreedInAnotherOrderLieInAddressOrderAgain) {
  host::cam::RecordBlocks<Record> store;
  std::vector<Record*> first;
  for (int i = 0; i < 200; ++i) first.push_back(store.make(Record{i, 0.5 * i}));
  ASSERT_EQ(next_to_previous(first), kSideBySide);  // made one after the other: side by side
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i]->value, static_cast<int>(i));

  // Freed in an order other than they were made: every other one, then the rest from the end.
  for (std::size_t i = 0; i < first.size(); i += 2) store.release(first[i]);
  for (std::size_t i = first.size() - 1; i < first.size(); i -= 2) store.release(first[i]);

  std::vector<Record*> again;
  for (int i = 0; i < 200; ++i) again.push_back(store.make(Record{1000 + i, 0}));
  EXPECT_EQ(next_to_previous(again), kSideBySide);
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
  for (std::size_t i = 0; i < made.size(); ++i) {
    if (i == 5) continue;  // given back above
    EXPECT_EQ(made[i]->value, static_cast<int>(i));
  }
  store.release(next);
  for (std::size_t i = 0; i < made.size(); ++i) {
    if (i != 5) store.release(made[i]);
  }
}

TEST(RecordBlocks, AStoreStartingSmallDoublesItsBlocksUpTo64) {
  // Blocks of 4, 8, 16, 32, 64, 64, ...: 200 records cross six block ends.
  host::cam::RecordBlocks<Record, 4> store;
  std::vector<Record*> first;
  for (int i = 0; i < 200; ++i) first.push_back(store.make(Record{i, 0}));
  EXPECT_EQ(next_to_previous(first), 199u - 6);
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i]->value, static_cast<int>(i));
  // All given back in reverse: the next ones are made in address order again.
  for (std::size_t i = first.size(); i-- > 0;) store.release(first[i]);
  std::vector<Record*> again;
  for (int i = 0; i < 200; ++i) again.push_back(store.make(Record{i, 0}));
  EXPECT_EQ(next_to_previous(again), 199u - 6);
  for (Record* r : again) store.release(r);
}

// Stores taking their blocks from one shared source (the members of several
// boundaries): records made in turn in each keep their values while another
// store goes and a new one takes the blocks it gave back.
TEST(RecordBlocks, StoresSharingABlockSourceKeepTheirRecordsAsAnotherGoes) {
  auto source = std::make_shared<host::LargePageAreas>();
  auto fill = [](host::cam::RecordBlocks<Record, 4>& store, std::vector<Record*>& made, int from, int count) {
    for (int i = 0; i < count; ++i) made.push_back(store.make(Record{from + i, 0.25 * (from + i)}));
  };
  auto check = [](const std::vector<Record*>& made, int from) {
    for (std::size_t i = 0; i < made.size(); ++i) {
      ASSERT_EQ(made[i]->value, from + static_cast<int>(i));
      ASSERT_EQ(made[i]->weight, 0.25 * (from + static_cast<int>(i)));
    }
  };
  host::cam::RecordBlocks<Record, 4> kept(source);
  std::vector<Record*> kept_records;
  {
    host::cam::RecordBlocks<Record, 4> gone(source);
    std::vector<Record*> gone_records;
    for (int round = 0; round < 4; ++round) {  // made in turn: blocks of both stores interleaved
      fill(kept, kept_records, 50 * round, 50);
      fill(gone, gone_records, 10000 + 50 * round, 50);
    }
    check(gone_records, 10000);
    for (Record* r : gone_records) gone.release(r);
  }
  host::cam::RecordBlocks<Record, 4> next(source);
  std::vector<Record*> next_records;
  fill(next, next_records, 20000, 300);  // more than the store that went had
  check(kept_records, 0);
  check(next_records, 20000);
  EXPECT_GE(next_to_previous(next_records), 299u - 7);  // side by side within blocks of 4 to 64
  for (Record* r : next_records) next.release(r);
  for (Record* r : kept_records) kept.release(r);
  source.reset();  // the stores hold the source until they go
}

}  // namespace
