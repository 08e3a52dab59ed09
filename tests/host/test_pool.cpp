// Memory pools: zero-filled blocks, typed destructors, ownership checks, the
// leak report of the context.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "adapters.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host_test.hpp"

namespace {

using host::testing::HostTest;
using ::testing::AllOf;
using ::testing::HasSubstr;

// Records the order in which instances are destroyed.
struct Tracked {
  // Both arguments have defaults so that the pool's array form can build elements without any. An
  // instance with a null log is destroyed silently, which lets a test leave it out of the recorded
  // order.
  explicit Tracked(std::vector<int>* into = nullptr, int number = 0) : log(into), id(number) {}
  ~Tracked() {
    if (log) log->push_back(id);
  }
  std::vector<int>* log;
  int id;
};

class PoolTest : public HostTest {};

TEST_F(PoolTest, BlocksAreZeroFilledEvenWhenMemoryIsReused) {
  host::PoolGuard pool("zero fill");
  constexpr std::size_t kSize = 256;
  // Each round dirties the block with 0xAB before freeing it, so from the second round on a reused
  // address would show the old bytes unless the pool clears it again.
  for (int round = 0; round < 4; ++round) {
    auto* bytes = static_cast<unsigned char*>(CMEM_ALLOC(pool.get(), kSize));
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(std::all_of(bytes, bytes + kSize, [](unsigned char b) { return b == 0; })) << "round " << round;
    std::memset(bytes, 0xAB, kSize);
    CMEM_private_free_in_pool(pool.get(), bytes);
  }
  EXPECT_EQ(host::pool_live_allocations(pool.get()), 0u);
}

TEST_F(PoolTest, BlocksAreAlignedForAnyType) {
  host::PoolGuard pool("alignment");
  // The blocks stay live side by side, and 1, 3 and 17 are no multiples of the alignment: a pool
  // that packed blocks by their bare size would hand out a misaligned address after them.
  for (std::size_t size : {1u, 3u, 17u, 64u}) {
    void* block = CMEM_ALLOC(pool.get(), size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
  }
}

TEST_F(PoolTest, NameAndOwnershipAreReported) {
  host::PoolGuard a("first pool");
  host::PoolGuard b("second pool");
  void* in_a = CMEM_ALLOC(a.get(), 8);
  EXPECT_STREQ(CMEM_ask_pool_name(a.get()), "first pool");
  EXPECT_TRUE(host::pool_owns(a.get(), in_a));
  EXPECT_FALSE(host::pool_owns(b.get(), in_a));
  EXPECT_EQ(host::pool_live_allocations(a.get()), 1u);
  EXPECT_EQ(host::pool_live_allocations(b.get()), 0u);
}

TEST_F(PoolTest, TypedDestructorRunsWhenTheBlockIsFreed) {
  // Declared before the pool because locals are destroyed in reverse order: an instance still in
  // the pool when the test ends writes its number here.
  std::vector<int> destroyed;
  host::PoolGuard pool("typed free");
  auto* one = HOST_POOL_NEW(Tracked, pool.get(), &destroyed, 1);
  auto* two = HOST_POOL_NEW(Tracked, pool.get(), &destroyed, 2);
  // The younger block goes first, so the log {2} shows that a free destroys just the block it is
  // given and not the oldest one.
  CMEM_private_free_in_pool(pool.get(), two);
  EXPECT_EQ(destroyed, std::vector<int>{2});
  CMEM_private_free_in_pool(pool.get(), one);
  EXPECT_EQ(destroyed, (std::vector<int>{2, 1}));
}

TEST_F(PoolTest, DeletingThePoolRunsEveryTypedDestructorOnce) {
  std::vector<int> destroyed;
  CMEM_pool_s* pool = CMEM_private_create_pool("typed delete", 64);
  HOST_POOL_NEW(Tracked, pool, &destroyed, 1);
  CMEM_ALLOC(pool, 32);  // untyped blocks are simply freed
  // The elements are default-built with a null log, so each gets its log and number afterwards.
  // Their destructors then record 10, 11 and 12 one by one.
  Tracked* array = HOST_POOL_NEW_ARRAY(Tracked, pool, 3);
  for (int i = 0; i < 3; ++i) {
    array[i].log = &destroyed;
    array[i].id = 10 + i;
  }
  CMEM_private_delete_pool(pool);
  // Sorted because only the set of numbers matters here. A destructor that ran twice would still
  // show, as a repeated number.
  std::sort(destroyed.begin(), destroyed.end());
  EXPECT_EQ(destroyed, (std::vector<int>{1, 10, 11, 12}));
}

// An object of the pool that frees other blocks of the same pool in its
// destructor (a ring, a child record) must survive the pool's deletion in
// either order of creation.
struct Owner {
  Owner(CMEM_pool_s* owner_pool, void* owned) : pool(owner_pool), child(owned) {}
  // Runs while the pool itself may be in the middle of its deletion, when the child may already
  // have been destroyed or may still be waiting. A null child is ignored by the free.
  ~Owner() { CMEM_private_free_in_pool(pool, child); }
  CMEM_pool_s* pool;
  void* child;
};

TEST_F(PoolTest, DestructorMayFreeSiblingBlocksDuringPoolDeletion) {
  std::vector<int> destroyed;
  CMEM_pool_s* pool = CMEM_private_create_pool("owners", 64);
  // Child made before its owner, and child made after its owner.
  auto* early_child = HOST_POOL_NEW(Tracked, pool, &destroyed, 1);
  HOST_POOL_NEW(Owner, pool, pool, early_child);
  // Made with no child at first, so that the child can be created after its owner and be linked in
  // on the next line.
  auto* late_owner = HOST_POOL_NEW(Owner, pool, pool, nullptr);
  late_owner->child = HOST_POOL_NEW(Tracked, pool, &destroyed, 2);
  // Blocks go in order of creation. The early child is therefore gone by the time its owner frees
  // it, while the late owner frees a child the deletion has not reached yet. Either way each child
  // must be logged exactly once.
  CMEM_private_delete_pool(pool);
  std::sort(destroyed.begin(), destroyed.end());
  EXPECT_EQ(destroyed, (std::vector<int>{1, 2}));
}

// A block whose destructor makes another block of the same pool while the
// pool is being deleted.
struct Spawner {
  Spawner(CMEM_pool_s* owner_pool, std::vector<int>* into) : pool(owner_pool), log(into) {}
  // The deletion has to take in a block that appears while it runs and destroy that one too, or 99
  // would never reach the log.
  ~Spawner() { HOST_POOL_NEW(Tracked, pool, log, 99); }
  CMEM_pool_s* pool;
  std::vector<int>* log;
};

TEST_F(PoolTest, DeletionGoesInOrderOfCreationAfterFreesAndReusedAddresses) {
  std::vector<int> destroyed;
  CMEM_pool_s* pool = CMEM_private_create_pool("order", 64);
  std::vector<Tracked*> made;
  for (int i = 0; i < 8; ++i) made.push_back(HOST_POOL_NEW(Tracked, pool, &destroyed, i));
  // Free every other block, then make new ones (they may reuse the freed
  // addresses): the new ones still go after every older block.
  for (int i = 0; i < 8; i += 2) {
    // Clearing the log first keeps the frees of 0, 2, 4 and 6 out of the record, which is left to
    // show the order of the pool's deletion alone.
    made[i]->log = nullptr;
    CMEM_private_free_in_pool(pool, made[i]);
  }
  for (int i = 8; i < 12; ++i) HOST_POOL_NEW(Tracked, pool, &destroyed, i);
  HOST_POOL_NEW(Spawner, pool, pool, &destroyed);
  // Four odd-numbered blocks are left of the first eight, plus four new ones and the spawner: 4 +
  // 4 + 1 = 9.
  EXPECT_EQ(host::pool_live_allocations(pool), 9u);
  CMEM_private_delete_pool(pool);
  // Not sorted, since the order is the point: the surviving old blocks, then 8 to 11 even where
  // they sit at reused addresses, and last 99, made when the spawner was destroyed.
  EXPECT_EQ(destroyed, (std::vector<int>{1, 3, 5, 7, 8, 9, 10, 11, 99}));
}

TEST_F(PoolTest, FreeingABlockOfAnotherPoolRaisesHostError) {
  host::PoolGuard a("pool a");
  host::PoolGuard b("pool b");
  void* block = CMEM_ALLOC(a.get(), 16);
  int on_stack = 0;
  // Two kinds of foreign address: a live block of another pool, and one that no pool ever handed
  // out.
  for (void* foreign : {block, static_cast<void*>(&on_stack)}) {
    try {
      CMEM_private_free_in_pool(b.get(), foreign);
      ADD_FAILURE() << "no error raised";
    } catch (const host::Error& e) {
      EXPECT_TRUE(e.severe());
      // The error names the pool that was asked to free the block, not the one that owns it.
      EXPECT_THAT(e.message(), HasSubstr("pool b"));
    }
  }
  EXPECT_TRUE(host::pool_owns(a.get(), block)) << "a refused free must not touch the owner";
  CMEM_private_free_in_pool(b.get(), nullptr);  // null is ignored
}

TEST_F(PoolTest, FreeingTwiceRaisesHostError) {
  host::PoolGuard pool("double free");
  void* block = CMEM_ALLOC(pool.get(), 16);
  CMEM_private_free_in_pool(pool.get(), block);
  EXPECT_THROW(CMEM_private_free_in_pool(pool.get(), block), host::Error);
}

TEST_F(PoolTest, DeleteObjectFreesABlockOfAnyPoolOrASingleBlock) {
  std::vector<int> destroyed;
  host::PoolGuard a("pool a");
  host::PoolGuard b("pool b");
  void* in_a = CMEM_ALLOC(a.get(), 16);
  auto* in_b = HOST_POOL_NEW(Tracked, b.get(), &destroyed, 3);
  // This block belongs to no pool. It is counted apart from the pools' blocks and has a line of
  // its own in the leak report.
  void* single = CMEM_private_alloc_persistent(24, "single.cpp", 5);
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(host::persistent_live_allocations(), 1u);
  EXPECT_THAT(ctx().leakReport(), ::testing::Contains(HasSubstr("persistent memory: 1 block(s) not freed")));

  // No pool is passed, so the owner has to be found from the address alone, and the typed
  // destructor must still run.
  CMEM_private_delete_object(in_b);
  EXPECT_EQ(destroyed, std::vector<int>{3}) << "a typed block is destroyed";
  CMEM_private_delete_object(in_a);
  CMEM_private_delete_object(single);
  CMEM_private_delete_object(nullptr);  // ignored
  EXPECT_EQ(host::pool_live_allocations(a.get()), 0u);
  EXPECT_EQ(host::pool_live_allocations(b.get()), 0u);
  EXPECT_EQ(host::persistent_live_allocations(), 0u);
}

TEST_F(PoolTest, DeleteObjectRefusesABlockThatNothingHolds) {
  host::PoolGuard pool("held");
  void* block = CMEM_ALLOC(pool.get(), 16);
  int on_stack = 0;
  EXPECT_THROW(CMEM_private_delete_object(&on_stack), host::Error);
  // The refused call on a stack address must leave the blocks that are held untouched.
  EXPECT_TRUE(host::pool_owns(pool.get(), block));
  CMEM_private_delete_object(block);
  EXPECT_THROW(CMEM_private_delete_object(block), host::Error) << "a second free is refused, not repeated";
  void* single = CMEM_private_alloc_persistent(8, __FILE__, __LINE__);
  CMEM_private_delete_object(single);
  EXPECT_THROW(CMEM_private_delete_object(single), host::Error);
}

TEST_F(PoolTest, FailedAllocationAnswersNullOnceAndRecordsNothing) {
  host::PoolGuard pool("failing");
  host::pool_fail_next_allocation();
  // The constructor must not run on the null block, so the macro has to check the allocation
  // before it builds the object.
  EXPECT_EQ(HOST_POOL_NEW(Tracked, pool.get()), nullptr);
  EXPECT_EQ(host::pool_live_allocations(pool.get()), 0u);
  EXPECT_NE(CMEM_ALLOC(pool.get(), 8), nullptr) << "only the next allocation fails";
  // The request to fail is used up by one allocation, so it is made again for each kind: typed,
  // persistent and array.
  host::pool_fail_next_allocation();
  EXPECT_EQ(CMEM_private_alloc_persistent(8, __FILE__, __LINE__), nullptr);
  host::pool_fail_next_allocation();
  EXPECT_EQ(HOST_POOL_NEW_ARRAY(Tracked, pool.get(), 3), nullptr);
  EXPECT_EQ(host::persistent_live_allocations(), 0u);
}

TEST_F(PoolTest, NullPoolRaisesSevereError) {
  EXPECT_THROW(CMEM_ALLOC(nullptr, 8), host::Error);
  int x = 0;
  EXPECT_THROW(CMEM_private_free_in_pool(nullptr, &x), host::Error);
  CMEM_private_delete_pool(nullptr);  // deleting no pool is harmless
}

TEST_F(PoolTest, LeakReportNamesLivePoolsWithAllocationSites) {
  CMEM_pool_s* kept = CMEM_private_create_pool("UI_ONT", 64);
  CMEM_pool_s* empty = CMEM_private_create_pool("item editing pool", 64);
  // File and line are passed by hand instead of through the macro, so that the report's text can
  // be compared with known sites.
  CMEM_private_alloc_in_pool(kept, 8, "ont_view.cpp", 412);
  CMEM_private_alloc_in_pool(kept, 8, "ont_view.cpp", 97);

  auto report = ctx().leakReport();
  ASSERT_EQ(report.size(), 2u);
  // Joined into one text so that the check does not depend on which pool is reported first.
  std::string all = report[0] + "\n" + report[1];
  EXPECT_THAT(all, AllOf(HasSubstr("\"UI_ONT\""), HasSubstr("2 allocation"), HasSubstr("ont_view.cpp:412"),
                         HasSubstr("ont_view.cpp:97"), HasSubstr("\"item editing pool\""),
                         HasSubstr("0 allocation")));

  CMEM_private_delete_pool(kept);
  report = ctx().leakReport();
  ASSERT_EQ(report.size(), 1u);
  EXPECT_THAT(report[0], HasSubstr("item editing pool"));
  CMEM_private_delete_pool(empty);
  EXPECT_TRUE(ctx().leakReport().empty());
}

TEST_F(PoolTest, PoolLeftAtTheEndOfAContextIsReportedAndFreed) {
  // Lives outside the inner scope because the forgotten block's destructor writes to it when the
  // inner context ends.
  std::vector<int> destroyed;
  host::ScriptedDriver other;
  {
    host::ScopedHost inner(other);
    // No context is passed: the pool goes to the innermost one, so the inner report lists it and
    // the fixture's does not.
    CMEM_pool_s* pool = CMEM_private_create_pool("forgotten", 64);
    HOST_POOL_NEW(Tracked, pool, &destroyed, 7);
    EXPECT_EQ(inner->leakReport().size(), 1u);
    EXPECT_TRUE(ctx().leakReport().empty()) << "the outer context does not see the inner pool";
  }
  EXPECT_EQ(destroyed, std::vector<int>{7});
}

TEST_F(PoolTest, PersistentBlocksAreZeroFilledAndStayReportedUntilTheCallerFreesThem) {
  void* block = CMEM_private_alloc_persistent(64, __FILE__, __LINE__);
  ASSERT_NE(block, nullptr);
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(ctx().leakReport().size(), 1u) << "a block handed to a caller is a leak until freed";
  SM_free(block);
  SM_free(nullptr);
  EXPECT_TRUE(ctx().leakReport().empty());
}

// Blocks of every size made one after another: a write past the end of one
// is found by the memory check, which names that block and no neighbour, and
// the neighbours keep their contents.
TEST_F(PoolTest, OverrunOfABlockIsFoundAmongItsNeighbours) {
  host::PoolGuard pool("neighbours");
  // The sizes run from a single byte to several thousand, most of them no multiple of 16, so the
  // guard has to begin right after the bytes asked for and not after a rounded-up size.
  for (std::size_t size : {1u, 5u, 16u, 24u, 100u, 1000u, 2100u, 5000u}) {
    SCOPED_TRACE(size);
    auto* before = static_cast<unsigned char*>(CMEM_private_alloc_in_pool(pool.get(), size, "before.cpp", 1));
    auto* block = static_cast<unsigned char*>(CMEM_private_alloc_in_pool(pool.get(), size, "damaged.cpp", 42));
    auto* after = static_cast<unsigned char*>(CMEM_private_alloc_in_pool(pool.get(), size, "after.cpp", 3));
    std::memset(before, 0x11, size);
    std::memset(block, 0x22, size);
    std::memset(after, 0x33, size);
    EXPECT_EQ(SM_validate_all(), 0);
    // The first byte past the end, one in the middle and the last of the 16 bytes that follow the
    // block.
    for (std::size_t past : {0u, 7u, 15u}) {
      block[size + past] = 0;
      try {
        SM_validate_all();
        ADD_FAILURE() << "no error raised " << past << " past the end";
      } catch (const host::Error& e) {
        EXPECT_EQ(e.code(), SM_kCorruptCode);
        EXPECT_THAT(e.message(), AllOf(HasSubstr("pool \"neighbours\""), HasSubstr("damaged.cpp:42")));
      }
      // Puts back the value the guard holds there. Without it the next offset's check would find
      // the old damage, and the final check would fail as well.
      block[size + past] = 0xA5;
    }
    EXPECT_EQ(SM_validate_all(), 0);
    EXPECT_TRUE(std::all_of(before, before + size, [](unsigned char b) { return b == 0x11; }));
    EXPECT_TRUE(std::all_of(after, after + size, [](unsigned char b) { return b == 0x33; }));
    for (void* each : {before, block, after}) CMEM_private_free_in_pool(pool.get(), each);
  }
  EXPECT_EQ(host::pool_live_allocations(pool.get()), 0u);
}

// Many blocks of many sizes, with blocks freed and made again in between:
// no block overlaps another or its guard, each new one is zero-filled, and
// the books stay right.
TEST_F(PoolTest, BlocksNeverOverlapWhenFreedAndMadeAgain) {
  host::PoolGuard pool("carving", 64);
  struct Made {
    unsigned char* bytes;
    std::size_t size;
    unsigned char mark;
  };
  std::vector<Made> live;
  const auto make = [&](std::size_t n) {
    // Sizes run from 1 to 700, with 3000 more for every fiftieth block: n = 1 gives 38 bytes, n =
    // 50 gives 1 + 450 + 3000 = 3451.
    const std::size_t size = 1 + (n * 37) % 700 + (n % 50 == 0 ? 3000 : 0);
    auto* bytes = static_cast<unsigned char*>(CMEM_ALLOC(pool.get(), size));
    ASSERT_NE(bytes, nullptr);
    ASSERT_TRUE(std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; })) << n;
    // Marks run from 1 to 251 and are never 0, so a marked byte can't pass for a zero-filled one,
    // and blocks made one after another carry different marks.
    const auto mark = static_cast<unsigned char>(1 + n % 251);
    std::memset(bytes, mark, size);
    live.push_back({bytes, size, mark});
  };
  for (std::size_t n = 0; n < 2000; ++n) make(n);
  // Free every third block, then make more.
  std::vector<Made> kept;
  for (std::size_t i = 0; i < live.size(); ++i) {
    if (i % 3 == 0)
      CMEM_private_free_in_pool(pool.get(), live[i].bytes);
    else
      kept.push_back(live[i]);
  }
  live = std::move(kept);
  for (std::size_t n = 2000; n < 2700; ++n) make(n);
  // Of the first 2000 blocks 667 are freed and 1333 kept; with the 700 made afterwards, 2033 are
  // live.
  EXPECT_EQ(host::pool_live_allocations(pool.get()), live.size());
  EXPECT_EQ(SM_validate_all(), 0);
  for (const Made& m : live) {
    EXPECT_TRUE(host::pool_owns(pool.get(), m.bytes));
    // Checked only after every block has been written, so an overlap shows as a foreign mark, or a
    // zero from a later block's clearing, in the older block.
    ASSERT_TRUE(std::all_of(m.bytes, m.bytes + m.size, [&](unsigned char b) { return b == m.mark; }))
        << "a block of " << m.size << " bytes was overwritten";
  }
  // The first block kept is the one made with n = 1, 38 bytes long, so 16 bytes in is still inside
  // it.
  EXPECT_FALSE(host::pool_owns(pool.get(), live.front().bytes + 16)) << "the inside of a block is not a block";
}

}  // namespace
