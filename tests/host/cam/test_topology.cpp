// The topology core over polyhedral boxes: shells joined by shared edges
// (the same edge or edges meeting within the distance tolerance), face
// classes by material side, edge classes by how two faces meet, material
// side unified and reversed, repeated faces, removal of shells.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "adapters.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/topology.hpp"
#include "host/geom/curve.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host_test.hpp"
#include "sample_topology.hpp"

namespace topology_tests {

using host::geom::Vec3;
using host::testing::make_sample_box;
using host::testing::SampleBox;

constexpr double kRightAngleAndMore = 1.75;  // radians, above 90 degrees

class TopologyTest : public host::testing::HostTest {
 protected:
  std::vector<RING_node_s*> add(const SampleBox& box, int count = 6) {
    std::vector<RING_node_s*> nodes;
    for (int i = 0; i < count; ++i) nodes.push_back(CAMGEOM_create_item(list, box.faces[i]));
    return nodes;
  }
  std::array<int, CTP_FACE_CLASSES> faces_of(const CTP_shell_s* shell) {
    std::array<int, CTP_FACE_CLASSES> counts{};
    CTP_count_fclass(shell, counts.data());
    return counts;
  }
  std::array<int, CTP_EDGE_CLASSES> edges_of(const CTP_shell_s* shell, double angle = 0.1) {
    std::array<int, CTP_EDGE_CLASSES> counts{};
    CTP_count_eclass(shell, angle, counts.data());
    return counts;
  }
  int shells() {
    int n = 0;
    for (CTP_shell_s* s = CTP_ask_first_anchor(list); s; s = CTP_ask_next_anchor(s)) ++n;
    return n;
  }

  host::PoolGuard pool{"topology"};
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
};

TEST_F(TopologyTest, TwoBoxesMakeTwoClosedConvexShells) {
  add(make_sample_box({0, 0, 0}, {10, 20, 5}, "A"));
  add(make_sample_box({30, 0, 0}, {40, 10, 10}, "B"));
  EXPECT_EQ(CTP_build(list, 0.01), 2);
  EXPECT_EQ(shells(), 2);
  CTP_shell_s* first = CTP_ask_first_anchor(list);
  EXPECT_EQ(CTP_ask_shell_faces(first).size(), 6u);
  EXPECT_EQ(faces_of(first), (std::array<int, 3>{0, 6, 0}));
  EXPECT_EQ(edges_of(first), (std::array<int, 9>{0, 0, 0, 0, 0, 0, 0, 0, 12}));
  EXPECT_FALSE(CTP_ask_duplicate(first));
  EXPECT_EQ(CTP_ask_next_anchor(CTP_ask_next_anchor(first)), nullptr);
}

TEST_F(TopologyTest, EdgeClassesByHowTheFacesMeet) {
  const SampleBox box = make_sample_box({0, 0, 0}, {10, 10, 10}, "BOX");
  // Without its top: the top's four edges have one face.
  std::vector<RING_node_s*> nodes;
  for (int side : {0, 2, 3, 4, 5}) nodes.push_back(CAMGEOM_create_item(list, box.faces[side]));
  ASSERT_EQ(CTP_build(list, 0.01), 1);
  CTP_shell_s* shell = CTP_ask_first_anchor(list);
  EXPECT_EQ(edges_of(shell), (std::array<int, 9>{0, 0, 0, 4, 0, 0, 0, 0, 8}));
  // Faces at right angles meet tangent once the angle tolerance passes 90 degrees.
  EXPECT_EQ(edges_of(shell, kRightAngleAndMore)[6], 8);
  // A face turned: its edges to the others are inconsistent.
  CAMGEOM_init_item(nodes[0], 0, 0, 2);
  EXPECT_EQ(faces_of(shell), (std::array<int, 3>{0, 4, 1}));
  EXPECT_EQ(CTP_classify_face(shell, nodes[0]), 2);
  EXPECT_EQ(edges_of(shell), (std::array<int, 9>{0, 0, 0, 4, 4, 0, 0, 0, 4}));
  // Every face turned: the material is outside and the edges are concave.
  for (RING_node_s* n : nodes) CAMGEOM_init_item(n, 0, 0, 2);
  EXPECT_EQ(faces_of(shell), (std::array<int, 3>{0, 0, 5}));
  EXPECT_EQ(edges_of(shell), (std::array<int, 9>{0, 0, 0, 4, 0, 0, 0, 8, 0}));
}

TEST_F(TopologyTest, AnEdgeOfThreeFacesIsNonmanifoldUntilBindingLeavesTwo) {
  using host::geom::Curve;
  using host::geom::Surface;
  const SampleBox box = make_sample_box({0, 0, 0}, {10, 10, 10}, "BOX");
  add(box);
  // A fin standing on one edge of a face of the box: three faces use that edge.
  const std::uint32_t edge = CAMGEOM_ask_edges(box.faces[1]).at(0);
  double range[2], a[3], b[3];
  ASSERT_TRUE(CAMGEOM_eval_curve(edge, 0, nullptr, nullptr, range));
  ASSERT_TRUE(CAMGEOM_eval_curve(edge, range[0], a, nullptr, nullptr));
  ASSERT_TRUE(CAMGEOM_eval_curve(edge, range[1], b, nullptr, nullptr));
  const Vec3 p = Vec3::from(a), q = Vec3::from(b), up{3, 4, 5};
  auto line = [](Vec3 from, Vec3 to) { return host::geom::create_edge(Curve::line(from, to), PX_CURVE_LINE); };
  const tag_t fin = host::geom::create_face(Surface::plane(p, {}, 0, 1, 0, 1));
  host::geom::set_face_loops(fin, {{line(p, q), line(q, q + up), line(q + up, p + up), line(p + up, p)}});
  RING_node_s* fin_node = CAMGEOM_create_item(list, fin);
  ASSERT_EQ(CTP_build(list, 0.01), 1);
  // The box's other eleven edges convex, the fin's other three open.
  EXPECT_EQ(edges_of(CTP_ask_first_anchor(list)), (std::array<int, 9>{0, 1, 0, 3, 0, 0, 0, 0, 11}));
  // Without the fin, bound again: the edge joins two faces again.
  CAMGEOM_delete_item(list, fin_node);
  EXPECT_EQ(CAMGEOM_bind_exploded_list(list), 6);
  EXPECT_EQ(edges_of(CTP_ask_first_anchor(list)), (std::array<int, 9>{0, 0, 0, 0, 0, 0, 0, 0, 12}));
}

TEST_F(TopologyTest, SegmentsNameTheirEdgeAndSide) {
  const SampleBox box = make_sample_box({0, 0, 0}, {10, 10, 10}, "BOX");
  std::vector<RING_node_s*> nodes = add(box);
  CTP_build(list, 0.01);
  CTP_shell_s* shell = CTP_ask_first_anchor(list);
  const std::vector<std::uint32_t> edges = CAMGEOM_ask_edges(box.faces[1]);
  ASSERT_EQ(edges.size(), 4u);
  CTP_segment_s segment;
  ASSERT_TRUE(CTP_ask_edge_segment(shell, nodes[1], edges[0], 1, &segment));
  EXPECT_FALSE(CTP_ask_edge_segment(shell, nodes[1], edges[0], 2, &segment)) << "one segment per edge";
  EXPECT_EQ(CTP_ask_pxeid(segment), edges[0]);
  EXPECT_EQ(segment.side, 1);
  EXPECT_EQ(CTP_classify_edge(shell, nodes[1], segment, 0.1), 8);
  // The side is the item's as it stands, not as it was when the topology was built.
  CAMGEOM_init_item(nodes[1], 0, 0, 2);
  ASSERT_TRUE(CTP_ask_edge_segment(shell, nodes[1], edges[0], 1, &segment));
  EXPECT_EQ(segment.side, 2);
  EXPECT_EQ(CTP_classify_edge(shell, nodes[1], segment, 0.1), 4) << "its faces now lie on opposite sides";
  EXPECT_FALSE(CTP_ask_edge_segment(shell, nodes[1], box.faces[0], 1, &segment)) << "not an edge of the face";
  // A face bounded by plain lines: its segments name no modelling edge.
  const tag_t line = host::geom::create_line({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(CTP_ask_pxeid(CTP_segment_s{line, 0, 1, 1, false}), 0u);
}

TEST_F(TopologyTest, UnifyFollowsTheLargerClassAndReverseTurnsEveryFace) {
  std::vector<RING_node_s*> nodes = add(make_sample_box({0, 0, 0}, {10, 10, 10}, "BOX"));
  CTP_build(list, 0.01);
  CTP_shell_s* shell = CTP_ask_first_anchor(list);
  CAMGEOM_init_item(nodes[2], 0, 0, 2);
  CAMGEOM_init_item(nodes[4], 0, 0, 2);
  const double up[3] = {0, 0, 1};
  EXPECT_EQ(CTP_unify_shell_mside(shell, up), 0);
  EXPECT_EQ(faces_of(shell), (std::array<int, 3>{0, 6, 0}));
  EXPECT_FALSE(CTP_ask_mside_unify_failure(list));
  EXPECT_EQ(CTP_reverse_shell_mside(shell), 0);
  EXPECT_EQ(faces_of(shell), (std::array<int, 3>{0, 0, 6}));
  // Four of six turned back: class 1 is now the larger and unify follows it.
  for (int i = 0; i < 4; ++i) CAMGEOM_init_item(nodes[i], 0, 0, 1);
  CTP_unify_shell_mside(shell, up);
  EXPECT_EQ(faces_of(shell), (std::array<int, 3>{0, 6, 0}));
}

TEST_F(TopologyTest, AFlatSheetIsUndefinedAndUnifiesAlongTheVector) {
  std::vector<RING_node_s*> nodes = add(make_sample_box({0, 0, 0}, {10, 10, 10}, "BOX"), 1);  // bottom, normal -Z
  ASSERT_EQ(CTP_build(list, 0.01), 1);
  CTP_shell_s* shell = CTP_ask_first_anchor(list);
  EXPECT_EQ(faces_of(shell), (std::array<int, 3>{1, 0, 0}));
  const double across[3] = {1, 0, 0};
  EXPECT_EQ(CTP_unify_shell_mside(shell, across), 1);
  EXPECT_TRUE(CTP_ask_mside_unify_failure(list));
  CTP_UnsetMsideUnifyFailure(list);
  EXPECT_FALSE(CTP_ask_mside_unify_failure(list));
  const double up[3] = {0, 0, 1};
  EXPECT_EQ(CTP_unify_shell_mside(shell, up), 0);
  EXPECT_EQ(CAMGEOM_ask_item(nodes[0])->material_side, 2) << "the side whose normal runs with the vector";
}

TEST_F(TopologyTest, SeparateEdgesJoinWithinTheDistanceTolerance) {
  using host::geom::Curve;
  using host::geom::Surface;
  auto square = [](double x0, const char* name) {
    const tag_t face = host::geom::create_face(Surface::plane({x0, 0, 0}, {}, 0, 10, 0, 10), name);
    std::vector<tag_t> loop;
    const Vec3 c[4] = {{x0, 0, 0}, {x0 + 10, 0, 0}, {x0 + 10, 10, 0}, {x0, 10, 0}};
    for (int k = 0; k < 4; ++k)
      loop.push_back(host::geom::create_edge(Curve::line(c[k], c[(k + 1) % 4]), PX_CURVE_LINE));
    host::geom::set_face_loops(face, {loop});
    return face;
  };
  CAMGEOM_create_item(list, square(0, "LEFT_SQUARE"));
  CAMGEOM_create_item(list, square(10.0002, "RIGHT_SQUARE"));
  EXPECT_EQ(CTP_build(list, 0.01), 1) << "a gap of 0.0002 is within 0.01";
  EXPECT_EQ(CTP_build(list, 0.0), 2) << "a tolerance of 0 counts as 1e-6";
}

TEST_F(TopologyTest, FacesListedAgainMakeADuplicateShell) {
  const SampleBox box = make_sample_box({0, 0, 0}, {10, 10, 10}, "BOX");
  add(box);
  add(box);
  ASSERT_EQ(CTP_build(list, 0.01), 2);
  EXPECT_FALSE(CTP_ask_duplicate(CTP_ask_first_anchor(list)));
  EXPECT_TRUE(CTP_ask_duplicate(CTP_ask_next_anchor(CTP_ask_first_anchor(list))));
}

TEST_F(TopologyTest, NoFacesNoTopology) {
  CAMGEOM_append_item(list, host::geom::create_point({1, 2, 3}));
  CAMGEOM_append_item(list, host::geom::create_plane({0, 0, 0}, {0, 0, 1}));
  EXPECT_EQ(CTP_build(list, 0.01), 0);
  EXPECT_EQ(CTP_ask_first_anchor(list), nullptr);
  int counts[CTP_FACE_CLASSES] = {7, 7, 7};
  CTP_count_fclass(nullptr, counts);
  EXPECT_EQ(counts[0] + counts[1] + counts[2], 0);
}

TEST_F(TopologyTest, RemovingAShellTakesItsFacesOutOfTheList) {
  add(make_sample_box({0, 0, 0}, {10, 10, 10}, "A"));
  add(make_sample_box({20, 0, 0}, {30, 10, 10}, "B"));
  CTP_build(list, 0.01);
  CTP_shell_s* first = CTP_ask_first_anchor(list);
  CTP_remove_shell(list, first);
  EXPECT_EQ(RING_count(list), 6);
  EXPECT_EQ(shells(), 1);
  CTP_remove_shell(list, first);  // removed already: nothing happens
  EXPECT_EQ(RING_count(list), 6);
  EXPECT_EQ(CAMGEOM_bind_exploded_list(list), 6);
  // Items taken out by other means leave the topology when it is bound again.
  CAMGEOM_delete_item(list, list->first);
  EXPECT_EQ(CAMGEOM_bind_exploded_list(list), 5);
  EXPECT_EQ(CTP_ask_shell_faces(CTP_ask_first_anchor(list)).size(), 5u);
  while (list->first) CAMGEOM_delete_item(list, list->first);
  EXPECT_EQ(CAMGEOM_bind_exploded_list(list), 0);
  EXPECT_EQ(CTP_ask_first_anchor(list), nullptr);
}

TEST_F(TopologyTest, RemovingAMiddleShellLinksItsNeighbours) {
  for (double x : {0.0, 20.0, 40.0}) add(make_sample_box({x, 0, 0}, {x + 10, 10, 10}, "BOX"));
  ASSERT_EQ(CTP_build(list, 0.01), 3);
  CTP_shell_s* first = CTP_ask_first_anchor(list);
  CTP_shell_s* middle = CTP_ask_next_anchor(first);
  CTP_shell_s* last = CTP_ask_next_anchor(middle);
  CTP_remove_shell(list, middle);
  EXPECT_EQ(CTP_ask_next_anchor(first), last);
  CTP_remove_shell(list, first);
  EXPECT_EQ(CTP_ask_first_anchor(list), last);
  EXPECT_EQ(RING_count(list), 6);
  // A shell of another list is not this list's to remove.
  host::PoolGuard other_pool{"other topology"};
  RING_header_s* other = CAMGEOM_create_list_in_pool(other_pool.get(), other_pool.get());
  CAMGEOM_create_item(other, make_sample_box({60, 0, 0}, {70, 10, 10}, "OTHER").faces[0]);
  ASSERT_EQ(CTP_build(other, 0.01), 1);
  CTP_remove_shell(other, last);
  EXPECT_EQ(RING_count(other), 1);
  EXPECT_EQ(CTP_ask_first_anchor(list), last);
  CAMGEOM_delete_list(other);
}

TEST_F(TopologyTest, FacesOfShellsListedInTurnKeepTheirOwnEdgesThroughBinding) {
  // Two boxes' faces listed in turn: each shell gathers its faces from
  // between the other's, and each face must still answer its own edges.
  const SampleBox a = make_sample_box({0, 0, 0}, {10, 10, 10}, "A");
  const SampleBox b = make_sample_box({20, 0, 0}, {30, 10, 10}, "B");
  std::vector<RING_node_s*> a_nodes, b_nodes;
  for (int i = 0; i < 6; ++i) {
    a_nodes.push_back(CAMGEOM_create_item(list, a.faces[i]));
    b_nodes.push_back(CAMGEOM_create_item(list, b.faces[i]));
  }
  ASSERT_EQ(CTP_build(list, 0.01), 2);
  CTP_shell_s* shell_a = CTP_ask_first_anchor(list);
  CTP_shell_s* shell_b = CTP_ask_next_anchor(shell_a);
  ASSERT_EQ(CTP_ask_shell_faces(shell_a), a_nodes);
  ASSERT_EQ(CTP_ask_shell_faces(shell_b), b_nodes);
  // Every edge of every face of the shell: its segment names it, and its
  // class is the one asked (or, with no class given, every edge is convex).
  const auto expect_own_edges = [&](CTP_shell_s* shell, const std::vector<RING_node_s*>& nodes,
                                    const std::vector<int>& classes) {
    int at = 0;
    for (RING_node_s* node : nodes)
      for (const std::uint32_t edge : CAMGEOM_ask_edges(CAMGEOM_ask_item_tag(node))) {
        CTP_segment_s segment;
        ASSERT_TRUE(CTP_ask_edge_segment(shell, node, edge, 1, &segment)) << at;
        EXPECT_EQ(segment.edge, edge) << at;
        EXPECT_EQ(CTP_classify_edge(shell, node, segment, 0.1), classes.empty() ? 8 : classes[std::size_t(at)]) << at;
        ++at;
      }
    EXPECT_EQ(at, 4 * static_cast<int>(nodes.size()));
  };
  expect_own_edges(shell_a, a_nodes, {});
  expect_own_edges(shell_b, b_nodes, {});
  // A face of A taken out between others: bound again, A's faces after it
  // still answer their own edges, and the four it shared are exterior.
  const tag_t gone = a.faces[2];
  CAMGEOM_delete_item(list, a_nodes[2]);
  a_nodes.erase(a_nodes.begin() + 2);
  EXPECT_EQ(CAMGEOM_bind_exploded_list(list), 11);
  EXPECT_EQ(CTP_ask_shell_faces(shell_a), a_nodes);
  EXPECT_EQ(edges_of(shell_a), (std::array<int, 9>{0, 0, 0, 4, 0, 0, 0, 0, 8}));
  const std::vector<std::uint32_t> gone_edges = CAMGEOM_ask_edges(gone);
  std::vector<int> classes;
  for (RING_node_s* node : a_nodes)
    for (const std::uint32_t edge : CAMGEOM_ask_edges(CAMGEOM_ask_item_tag(node)))
      classes.push_back(std::count(gone_edges.begin(), gone_edges.end(), edge) != 0 ? 3 : 8);
  expect_own_edges(shell_a, a_nodes, classes);
  expect_own_edges(shell_b, b_nodes, {});
}

TEST_F(TopologyTest, FacesAskedInAnyOrderAnswerAsInTurn) {
  // The shell remembers the face it found last: faces asked in turn, in
  // reverse, in jumps and again, or after binding shortened the shell, must
  // each answer their own class and edges, and faces of another shell none.
  const SampleBox a = make_sample_box({0, 0, 0}, {10, 10, 10}, "A");
  const SampleBox b = make_sample_box({20, 0, 0}, {30, 10, 10}, "B");
  std::vector<RING_node_s*> a_nodes = add(a), b_nodes = add(b);
  for (const std::size_t turned : {1u, 4u}) CAMGEOM_init_item(a_nodes[turned], 0, 0, 2);
  ASSERT_EQ(CTP_build(list, 0.01), 2);
  CTP_shell_s* shell_a = CTP_ask_first_anchor(list);
  const auto expect_face = [&](const std::vector<RING_node_s*>& nodes, std::size_t k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(CTP_classify_face(shell_a, nodes[k]), k == 1 || k == 4 ? 2 : 1);
    for (const std::uint32_t edge : CAMGEOM_ask_edges(CAMGEOM_ask_item_tag(nodes[k]))) {
      CTP_segment_s segment;
      ASSERT_TRUE(CTP_ask_edge_segment(shell_a, nodes[k], edge, 1, &segment));
      EXPECT_EQ(segment.edge, edge);
      EXPECT_EQ(segment.side, k == 1 || k == 4 ? 2 : 1);
    }
  };
  for (const std::vector<std::size_t>& order :
       {std::vector<std::size_t>{0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {5, 0, 5, 1, 1, 4, 2, 3}}) {
    for (const std::size_t k : order) expect_face(a_nodes, k);
    for (RING_node_s* other : b_nodes) {
      CTP_segment_s segment;
      EXPECT_EQ(CTP_classify_face(shell_a, other), 0);
      EXPECT_FALSE(CTP_ask_edge_segment(shell_a, other, CAMGEOM_ask_edges(CAMGEOM_ask_item_tag(other)).at(0), 1, &segment));
    }
  }
  // The last face found, then the first taken out: the shell holds five.
  expect_face(a_nodes, 5);
  CAMGEOM_delete_item(list, a_nodes[0]);
  a_nodes[0] = nullptr;
  EXPECT_EQ(CAMGEOM_bind_exploded_list(list), 11);
  ASSERT_EQ(CTP_ask_shell_faces(shell_a).size(), 5u);
  for (const std::size_t k : {5u, 4u, 1u, 2u, 3u, 5u}) expect_face(a_nodes, k);
}

TEST_F(TopologyTest, DeletingTheListDropsItsTopology) {
  add(make_sample_box({0, 0, 0}, {10, 10, 10}, "A"));
  CTP_build(list, 0.01);
  ASSERT_NE(CTP_ask_first_anchor(list), nullptr);
  CAMGEOM_delete_list(list);
  EXPECT_EQ(CTP_ask_first_anchor(list), nullptr);
}

TEST_F(TopologyTest, FacesAndCurvesEvaluate) {
  const SampleBox box = make_sample_box({0, 0, 0}, {10, 20, 5}, "BOX");
  double point[3], normal[3], tangent[3], range[2];
  ASSERT_TRUE(CAMGEOM_eval_surf(box.faces[1], 0.5, 0.5, point, normal));
  EXPECT_EQ(Vec3::from(point).x, 5.0);
  EXPECT_EQ(Vec3::from(point).y, 10.0);
  EXPECT_EQ(Vec3::from(point).z, 5.0);
  EXPECT_EQ(Vec3::from(normal).z, 1.0);
  EXPECT_FALSE(CAMGEOM_eval_surf(box.edges[0], 0.5, 0.5, point, normal));
  ASSERT_TRUE(CAMGEOM_eval_curve(box.edges[0], 1.0, point, tangent, range));
  EXPECT_EQ(range[0], 0.0);
  EXPECT_EQ(range[1], 1.0);
  EXPECT_FALSE(CAMGEOM_eval_curve(box.faces[0], 0.0, point, tangent, range));
  EXPECT_TRUE(CAMGEOM_ask_edges(box.edges[0]).empty());
}

}  // namespace topology_tests
