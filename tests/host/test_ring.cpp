// Rings: order and links kept through appends and disconnections, rings in a
// pool freed with their pool.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "adapters.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host_test.hpp"

namespace {

using host::testing::HostTest;

class RingTest : public HostTest {};

// Kinds read forwards, checked against the backward links and the count.
std::vector<int> kinds(const RING_header_s* ring) {
  std::vector<int> forward;
  // This trails the walk by one node, so each backward link is compared with the node just
  // visited. It starts null because the first node must have nothing before it.
  const RING_node_s* previous = nullptr;
  for (const RING_node_s* n = ring->first; n; n = n->next) {
    EXPECT_EQ(n->previous, previous);
    forward.push_back(n->app_kind);
    previous = n;
  }
  // After the walk this is the final node, or still null for a ring without nodes, so the same
  // check covers an empty ring.
  EXPECT_EQ(ring->last, previous);
  EXPECT_EQ(RING_count(ring), static_cast<int>(forward.size()));
  return forward;
}

// Steps forward n links from the first node, so 0 gives the first. There is no bounds check: n
// must be below the node count, or the walk dereferences null.
RING_node_s* nth(RING_header_s* ring, int n) {
  RING_node_s* node = ring->first;
  while (n-- > 0) node = node->next;
  return node;
}

TEST_F(RingTest, AppendKeepsOrderAndData) {
  RING_header_s* ring = RING_create_private(__FILE__, __LINE__);
  int data = 5;
  RING_node_s* node = RING_append(ring, 57, &data);
  RING_append(ring, 114, nullptr);
  RING_append(ring, 19, nullptr);
  EXPECT_EQ(kinds(ring), (std::vector<int>{57, 114, 19}));
  EXPECT_EQ(node->app_data, &data);
  RING_delete(ring);
}

TEST_F(RingTest, DisconnectRelinksNeighbours) {
  struct Case {
    int position;
    std::vector<int> left;
  };
  // Positions count from 0 while the kinds count from 1, so position 1 takes out kind 2 and leaves
  // 1, 3, 4. The three cases cover the first node, an inner one and the last, where different
  // links and ring ends need mending.
  const Case cases[] = {{0, {2, 3, 4}}, {1, {1, 3, 4}}, {3, {1, 2, 3}}};
  for (const auto& c : cases) {
    RING_header_s* ring = RING_create_private(__FILE__, __LINE__);
    for (int k = 1; k <= 4; ++k) RING_append(ring, k, nullptr);
    RING_disconnect_node(ring, nth(ring, c.position));
    EXPECT_EQ(kinds(ring), c.left) << "disconnecting position " << c.position;
    RING_delete(ring);
  }
}

// Turning the ring keeps every link both ways and the order from the new
// first node round; the ring's edit count moves only when the order changes.
TEST_F(RingTest, RotateToFirstKeepsTheOrderRound) {
  struct Case {
    int position;
    std::vector<int> order;
  };
  const Case cases[] = {{0, {1, 2, 3, 4}}, {1, {2, 3, 4, 1}}, {2, {3, 4, 1, 2}}, {3, {4, 1, 2, 3}}};
  for (const auto& c : cases) {
    RING_header_s* ring = RING_create_private(__FILE__, __LINE__);
    for (int k = 1; k <= 4; ++k) RING_append(ring, k, nullptr);
    // Read after the appends, so that only the turn itself can make a difference to the count.
    const std::uint64_t edits = ring->edits;
    RING_rotate_to_first(ring, nth(ring, c.position));
    EXPECT_EQ(kinds(ring), c.order) << "turning to position " << c.position;
    // Both sides are booleans: for position 0 the count must stand still, for the others it must
    // have moved by any amount.
    EXPECT_EQ(ring->edits != edits, c.position != 0) << "turning to position " << c.position;
    RING_delete(ring);
  }
  // With one node the first is also the last, so the turn must not link the node to itself;
  // kinds() would then never reach the end.
  RING_header_s* single = RING_create_private(__FILE__, __LINE__);
  RING_append(single, 7, nullptr);
  RING_rotate_to_first(single, single->first);
  EXPECT_EQ(kinds(single), std::vector<int>{7});
  RING_delete(single);
}

TEST_F(RingTest, EmptiedRingTakesNewNodes) {
  RING_header_s* ring = RING_create_private(__FILE__, __LINE__);
  RING_append(ring, 1, nullptr);
  RING_disconnect_node(ring, ring->first);
  // Both ends must be cleared, or the next append would link to a node that has left the ring.
  EXPECT_EQ(ring->first, nullptr);
  EXPECT_EQ(ring->last, nullptr);
  EXPECT_EQ(RING_count(ring), 0);
  RING_append(ring, 2, nullptr);
  EXPECT_EQ(kinds(ring), std::vector<int>{2});
  RING_delete(ring);
  // A null ring counts as empty, and deleting it does nothing.
  EXPECT_EQ(RING_count(nullptr), 0);
  RING_delete(nullptr);
}

TEST_F(RingTest, RingInAPoolUsesThePool) {
  host::PoolGuard pool("ring pool");
  RING_header_s* ring = RING_create_in_pool_private(pool.get(), __FILE__, __LINE__);
  EXPECT_EQ(ring->pool, pool.get());
  EXPECT_EQ(ring->list_type, 1);
  EXPECT_TRUE(host::pool_owns(pool.get(), ring));
  RING_node_s* node = RING_append(ring, 3, nullptr);
  EXPECT_TRUE(host::pool_owns(pool.get(), node));
  RING_append(ring, 4, nullptr);
  // Three allocations are the header and two nodes. Disconnecting one node hands it back at once,
  // leaving two, and deleting the ring returns the rest while the pool lives on.
  EXPECT_EQ(host::pool_live_allocations(pool.get()), 3u);
  RING_disconnect_node(ring, node);
  EXPECT_EQ(host::pool_live_allocations(pool.get()), 2u);
  RING_delete(ring);
  EXPECT_EQ(host::pool_live_allocations(pool.get()), 0u);
}

TEST_F(RingTest, RingLeftInAPoolIsFreedWithThePool) {
  // The pool is held by a bare pointer because the test deletes it itself; a guard would delete it
  // a second time. The ring is deliberately left undeleted.
  CMEM_pool_s* pool = CMEM_private_create_pool("ring left", 64);
  RING_header_s* ring = RING_create_in_pool_private(pool, __FILE__, __LINE__);
  for (int k = 0; k < 10; ++k) RING_append(ring, k, nullptr);
  CMEM_private_delete_pool(pool);  // the sanitizers check that nothing leaks or is freed twice
  EXPECT_TRUE(ctx().leakReport().empty());
}

// A home that hands out nodes of its own and keeps count of them.
class CountingHome final : public RING_node_home_s {
 public:
  // Each node is allocated singly and passes to the ring until give() takes it back, so taken less
  // given is the number of nodes still out.
  RING_node_s* take() override {
    ++taken;
    return new RING_node_s();
  }
  void give(RING_node_s* node) override {
    ++given;
    delete node;
  }
  int taken = 0;
  int given = 0;
};

TEST_F(RingTest, RingWithANodeHomeTakesAndGivesEveryNodeThroughIt) {
  host::PoolGuard pool("ring with a home");
  RING_header_s* ring = RING_create_in_pool_private(pool.get(), __FILE__, __LINE__);
  CountingHome home;
  // The home is set before the first append so that no node comes from the pool. It is declared
  // outside the ring and must outlive RING_delete, which still hands nodes to it.
  ring->home = &home;
  RING_node_s* a = RING_append(ring, 1, nullptr);
  RING_node_s* c = RING_append(ring, 3, nullptr);
  RING_insert_before(ring, c, 2, nullptr);
  EXPECT_EQ(home.taken, 3);
  EXPECT_FALSE(host::pool_owns(pool.get(), a)) << "the node is the home's, not the pool's";
  EXPECT_EQ(host::pool_live_allocations(pool.get()), 1u) << "the header alone is in the pool";
  EXPECT_EQ(kinds(ring), (std::vector<int>{1, 2, 3}));
  RING_disconnect_node(ring, a);
  EXPECT_EQ(home.given, 1);
  EXPECT_EQ(kinds(ring), (std::vector<int>{2, 3}));
  RING_delete(ring);
  // One node came back from the disconnection and the remaining two from the deletion.
  EXPECT_EQ(home.given, 3);
  EXPECT_EQ(host::pool_live_allocations(pool.get()), 0u);
}

TEST_F(RingTest, RingInNoPoolRaisesWithTheCallersPosition) {
  try {
    // The file and line are made up, so finding them in the error shows they were passed on and
    // not taken from the place that raises it.
    RING_create_in_pool_private(nullptr, "caller.cpp", 31);
    FAIL() << "no error raised";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.file(), "caller.cpp");
    EXPECT_EQ(e.line(), 31);
  }
}

}  // namespace
