// Chains made in a pool: the vertices keep their points in order, a vertex
// taken out of the chain keeps its point until the chain goes, adding
// vertices costs the pool no allocation of its own, and the chain goes with
// its pool or with RING_delete.
#include <gtest/gtest.h>

#include <vector>

#include "adapters.hpp"
#include "host/cam/chain.hpp"
#include "host/pool.hpp"
#include "host_test.hpp"

namespace chain_store_tests {

class ChainStore : public host::testing::HostTest {};

std::vector<double> xs(const RING_header_s* chain) {
  std::vector<double> out;
  for (const RING_node_s* n = chain->first; n; n = n->next) out.push_back(static_cast<const CHAIN_vertex_s*>(n->app_data)->point[0]);
  return out;
}

TEST_F(ChainStore, VerticesKeepTheirPointsInOrderAndCostThePoolNoAllocationEach) {
  host::PoolGuard pool("chain store");
  CHAIN_header_s header;
  header.code1 = 3;
  RING_header_s* chain = CHAIN_create_in_pool(pool.get(), header);
  ASSERT_TRUE(CHAIN_is_chain(chain));
  EXPECT_EQ(static_cast<const CHAIN_header_s*>(chain->record)->code1, 3);
  const std::size_t made = host::pool_live_allocations(pool.get());

  std::vector<double> expected;
  for (int i = 0; i < 1000; ++i) {
    const double p[3] = {0.25 * i, -1.0 * i, 2.0};
    RING_node_s* node = CHAIN_add_vertex(chain, p, i == 7);
    const auto* v = static_cast<const CHAIN_vertex_s*>(node->app_data);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->point[1], -1.0 * i);
    EXPECT_EQ(v->point[2], 2.0);
    // Only the marked vertex carries the mark, and it names the vertex.
    EXPECT_EQ(APP_DATA__ask_app_data(&node->app_list, APP_DATA_KEY_MARKED_VERTEX), i == 7 ? v : nullptr) << i;
    expected.push_back(0.25 * i);
  }
  EXPECT_EQ(RING_count(chain), 1000);
  EXPECT_EQ(xs(chain), expected);
  EXPECT_EQ(host::pool_live_allocations(pool.get()), made);
}

TEST_F(ChainStore, AVertexTakenOutKeepsItsPointUntilTheChainGoes) {
  RING_header_s* chain = CHAIN_create(CHAIN_header_s{});
  for (int i = 0; i < 20; ++i) {
    const double p[3] = {static_cast<double>(i), 0, 0};
    CHAIN_add_vertex(chain, p);
  }
  // As the offsets do: the new vertices follow, then the old ones go.
  const auto* first = static_cast<const CHAIN_vertex_s*>(chain->first->app_data);
  for (int i = 0; i < 20; ++i) {
    const double p[3] = {100.0 + i, 0, 0};
    CHAIN_add_vertex(chain, p);
  }
  for (int i = 0; i < 20; ++i) RING_disconnect_node(chain, chain->first);
  EXPECT_EQ(first->point[0], 0.0);
  const double p[3] = {500, 0, 0};
  CHAIN_add_vertex(chain, p);
  EXPECT_EQ(first->point[0], 0.0);  // its place is not taken by the next vertex
  std::vector<double> expected;
  for (int i = 0; i < 20; ++i) expected.push_back(100.0 + i);
  expected.push_back(500);
  EXPECT_EQ(xs(chain), expected);
  CHAIN_delete(chain);
}

TEST_F(ChainStore, AChainGoesWithRingDeleteAndARingOfTheChainTypeMadeElsewhereStillTakesVertices) {
  host::PoolGuard pool("chain store");
  const std::size_t empty = host::pool_live_allocations(pool.get());
  RING_header_s* chain = CHAIN_create_in_pool(pool.get(), CHAIN_header_s{});
  for (int i = 0; i < 100; ++i) {
    const double p[3] = {1.0 * i, 0, 0};
    CHAIN_add_vertex(chain, p);
  }
  RING_delete(chain);
  EXPECT_EQ(host::pool_live_allocations(pool.get()), empty);

  // A ring given the chain's type and header by hand: its vertices are records of the pool.
  CHAIN_header_s header;
  RING_header_s* plain = RING_create_in_pool_private(pool.get(), __FILE__, __LINE__);
  plain->list_type = CHAIN_RING_LIST_TYPE;
  plain->record = &header;
  const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  CHAIN_add_vertex(plain, a);
  CHAIN_add_vertex(plain, b, true);
  EXPECT_EQ(xs(plain), (std::vector<double>{1, 4}));
  EXPECT_EQ(static_cast<const CHAIN_vertex_s*>(plain->last->app_data)->point[2], 6.0);
  EXPECT_EQ(APP_DATA__ask_app_data(&plain->last->app_list, APP_DATA_KEY_MARKED_VERTEX), plain->last->app_data);
  EXPECT_TRUE(host::pool_owns(pool.get(), plain->first->app_data));
}

TEST_F(ChainStore, NoChainWithoutAPool) { EXPECT_EQ(CHAIN_create_in_pool(nullptr, CHAIN_header_s{}), nullptr); }

}  // namespace chain_store_tests
