// Four-axis face boundaries of the CAM core stand-in: sorting side faces,
// the upper and lower boundaries, each failure's error code, the kernel
// queries of a Top Face pick and the pair item of a list.
#include "host/cam/face_boundary.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "geom/vector_ops.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/geom/curve.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host_test.hpp"
#include "sample_prism.hpp"

namespace face_boundary_tests {

using host::geom::Vec3;

// Side faces of a six-sided prism between z = 0 and z = 20 are turned into boundaries for
// four-axis work. Faces are appended first, then sorted into a chain, and only then made into an
// upper and a lower boundary, whose members are the faces' top and bottom edges. Calls report
// failure through their return value and leave the reason as a code in the core's error state. The
// boundaries stay with the face boundary until a list's pair item takes them over. Other cases
// cover the kernel queries behind a face pick, and boundaries built straight from edges.
class FaceBoundary : public host::testing::HostTest {
 protected:
  FaceBoundary() : prism(host::testing::make_sample_prism(6, {0, 0, 0}, 10, 0, 20, "P")) {}
  // The caller owns the result and has to release it with FBND_delete. A refused face is reported
  // as a failed expectation, but the remaining faces are still appended.
  FBND_face_bnd_s* with(const std::vector<tag_t>& faces) {
    FBND_face_bnd_s* f = FBND_create(nullptr, nullptr);
    for (tag_t face : faces) EXPECT_TRUE(FBND_append_item(f, face, WE_bnd_add_item_app_cb, &op));
    return f;
  }
  // Takes only the z of each member's start point. Where each end meets the next start, as in the
  // sorted chains here, that is enough to tell whether the boundary lies level.
  static std::vector<double> heights(const BND_boundary_s* b) {
    std::vector<double> out;
    for (const RING_node_s* m = b->members->first; m; m = m->next) {
      const auto* r = static_cast<const BND_member_s*>(m->app_data);
      out.push_back(r->start[2]);
    }
    return out;
  }
  host::testing::SamplePrism prism;
  ZQS::PARAM op{"WEDM", CAM_CLASS_WEDM_EXT};
};

TEST_F(FaceBoundary, SortedSidesGiveClosedUpperAndLowerBoundariesJoinedMemberToMember) {
  // Appended out of order: the sorting chains them from the first face on.
  const auto& s = prism.sides;
  FBND_face_bnd_s* f = with({s[0], s[2], s[1], s[5], s[3], s[4]});
  EXPECT_EQ(f->item_callbacks, 6);
  EXPECT_FALSE(FBND_append_item(f, s[0], nullptr, nullptr)) << "a face once";
  EXPECT_FALSE(FBND_append_item(f, prism.top_edges[0], nullptr, nullptr)) << "an edge is no face";
  ASSERT_TRUE(FBND_sort_faces(f, &op));
  EXPECT_EQ(f->faces, (std::vector<tag_t>{s[0], s[1], s[2], s[3], s[4], s[5]}));
  // Both counters are running totals, so they are read before the call and compared by difference.
  // One head each for upper and lower gives 2, and six faces with a member in both give 12.
  const int heads = host::cam::fbnd_head_callbacks(), members = host::cam::fbnd_member_callbacks();
  ASSERT_TRUE(FBND_create_upper_lower_bnds(f, WE_FBND_creation_head_app_cb, WE_FBND_creation_item_app_cb, &op));
  EXPECT_EQ(host::cam::fbnd_head_callbacks() - heads, 2);
  EXPECT_EQ(host::cam::fbnd_member_callbacks() - members, 12);
  ASSERT_NE(f->upper, nullptr);
  ASSERT_NE(f->lower, nullptr);
  EXPECT_EQ(BND_ask_count_members(f->upper), 6);
  EXPECT_EQ(BND_ask_count_members(f->lower), 6);
  EXPECT_EQ(heights(f->upper), std::vector<double>(6, 20.0));
  EXPECT_EQ(heights(f->lower), std::vector<double>(6, 0.0));
  EXPECT_EQ(f->upper->type, 0) << "the last face meets the first";
  EXPECT_TRUE(WE_BND_is_closed(f->upper));
  EXPECT_TRUE(WE_BND_is_closed(f->lower));
  EXPECT_NE(WE_BND_ask_app_data(f->upper), nullptr) << "the head callback gave it the wire-EDM record";
  const auto* first = static_cast<const BND_member_s*>(f->upper->members->first->app_data);
  EXPECT_EQ(first->entity, prism.top_edges[0]);
  // Six members have five inner joints, and those are what this loop visits. The joint from the
  // last member back to the first is covered by the type and closed checks above. The tolerance
  // applies to a squared distance, so 1e-12 allows a gap of about 1e-6.
  for (const RING_node_s* m = f->upper->members->first; m && m->next; m = m->next) {
    const auto* a = static_cast<const BND_member_s*>(m->app_data);
    const auto* b = static_cast<const BND_member_s*>(m->next->app_data);
    EXPECT_NEAR(host::geom::distance2(Vec3::from(a->end), Vec3::from(b->start)), 0.0, 1e-12);
  }
  FBND_delete(f);
}

// Each member is its face's top (bottom) edge, in face order, running from
// where the previous member ended: its ends are the edge's ends in that
// direction, its parameters run the same way on the edge's curve, and it is
// a line through the edge's middle.
TEST_F(FaceBoundary, EachMemberIsItsFacesEdgeRunningOnFromThePreviousOne) {
  const auto& s = prism.sides;
  FBND_face_bnd_s* f = with({s[0], s[1], s[2], s[3], s[4], s[5]});
  ASSERT_TRUE(FBND_sort_faces(f, &op));
  // No callbacks are passed here, so making the boundaries must not depend on them.
  ASSERT_TRUE(FBND_create_upper_lower_bnds(f, nullptr, nullptr, nullptr));
  for (const auto& [b, edges] : {std::pair{f->upper, &prism.top_edges}, std::pair{f->lower, &prism.bottom_edges}}) {
    std::size_t k = 0;
    int reversed = 0;
    for (const RING_node_s* m = b->members->first; m; m = m->next, ++k) {
      SCOPED_TRACE(k);
      // Stops the test before the edge list is indexed past its end, should a boundary have more
      // members than there are edges.
      ASSERT_LT(k, edges->size());
      const auto* r = static_cast<const BND_member_s*>(m->app_data);
      EXPECT_EQ(r->entity, (*edges)[k]);
      EXPECT_EQ(r->geometry_type, BND_ITEM_LINE);
      const host::geom::Curve& c = host::geom::find(r->entity)->curve;
      const Vec3 a = c.evaluate(c.t0).point, e = c.evaluate(c.t1).point;
      // A member runs backwards when it starts at the point of the curve's last parameter t1. The
      // limit is on the squared distance, so the two points must agree to within 1e-9.
      const bool backwards = host::geom::distance2(Vec3::from(r->start), e) < 1e-18;
      reversed += backwards ? 1 : 0;
      EXPECT_NEAR(host::geom::distance2(Vec3::from(r->start), backwards ? e : a), 0.0, 1e-18);
      EXPECT_NEAR(host::geom::distance2(Vec3::from(r->end), backwards ? a : e), 0.0, 1e-18);
      // Parameters have to follow the member's direction, not the curve's: a backwards member
      // starts at t1 and ends at t0, so its parameter falls along the way.
      EXPECT_EQ(r->start_parameter, backwards ? c.t1 : c.t0);
      EXPECT_EQ(r->end_parameter, backwards ? c.t0 : c.t1);
      EXPECT_NEAR(host::geom::distance2(Vec3::from(r->through), (a + e) * 0.5), 0.0, 1e-18);
    }
    // The assertion in the loop only catches surplus members; this one catches missing ones.
    EXPECT_EQ(k, edges->size());
    // The upper and lower chains run round the same way; whether that is
    // with or against the edges' own direction, all members agree.
    EXPECT_TRUE(reversed == 0 || reversed == static_cast<int>(k)) << reversed;
  }
  FBND_delete(f);
}

TEST_F(FaceBoundary, AnOpenChainStartsAtItsEndAndStaysOpen) {
  const auto& s = prism.sides;
  FBND_face_bnd_s* f = with({s[2], s[1], s[3]});
  ASSERT_TRUE(FBND_sort_faces(f, &op));
  // Side 1 comes first although side 2 was appended first, because side 1 has just one neighbour
  // among the three. In a closed ring each face has two, and the chain starts at the first face
  // appended.
  EXPECT_EQ(f->faces, (std::vector<tag_t>{s[1], s[2], s[3]}));
  ASSERT_TRUE(FBND_create_upper_lower_bnds(f, nullptr, nullptr, nullptr));
  // Type 1 marks an open boundary, type 0 a closed one.
  EXPECT_EQ(f->upper->type, 1);
  EXPECT_FALSE(WE_BND_is_closed(f->upper));
  FBND_delete(f);
}

// Each failure sets its own code and makes nothing.
TEST_F(FaceBoundary, EachFailureSetsItsCode) {
  const auto& s = prism.sides;
  const host::testing::SampleFaultyFaces faulty = host::testing::make_faulty_faces(prism);
  const host::testing::SamplePrism other = host::testing::make_sample_prism(4, {100, 0, 0}, 5, 0, 10, "Q");
  // The sorts flag tells at which step a row fails: false means the sorting itself refuses the
  // faces, true means they sort and making the boundaries fails.
  struct Case {
    const char* name;
    std::vector<tag_t> faces;
    bool sorts;
    int code;
  };
  const Case cases[] = {
      {"nothing", {}, false, 997501},
      {"a face without loops", {faulty.loopless}, true, 997501},
      {"three neighbours", {s[0], s[1], faulty.fin, s[2]}, false, 997502},
      {"not connected", {s[0], s[3]}, false, 997503},
      {"a curved side line", {faulty.curved_side}, true, 997504},
      {"top and bottom counts differ", {faulty.split_top}, true, 997505},
      {"one side line reaches the top", {faulty.slanted}, true, 997506},
      {"a point on top", {faulty.pointed}, true, 997507},
      {"different bodies", {s[0], other.sides[0]}, false, 997508},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The error state outlasts a row, so it is cleared first. The first two rows both expect
    // 997501, and without the reset the second could pass on the code left by the first.
    CAM_set_error_state(0, __FILE__, __LINE__);
    FBND_face_bnd_s* f = FBND_create(nullptr, nullptr);
    for (tag_t face : k.faces) FBND_append_item(f, face, nullptr, nullptr);
    EXPECT_EQ(FBND_sort_faces(f, &op), k.sorts);
    if (k.sorts) {
      EXPECT_FALSE(FBND_create_upper_lower_bnds(f, nullptr, nullptr, nullptr));
    }
    EXPECT_EQ(CERR_ask_error(), k.code);
    EXPECT_EQ(f->upper, nullptr);
    FBND_delete(f);
  }
}

TEST_F(FaceBoundary, AFaceWithATopEdgeAndNoBottomEdgeGivesUnevenCounts) {
  using host::geom::create_edge;
  using host::geom::Curve;
  const auto flat = [](const char* name) { return host::geom::create_face(host::geom::Surface::plane({}, {}, 0, 1, 0, 1), name); };
  // A triangle standing on its point: two side lines, a top edge, no bottom edge.
  const tag_t standing = flat("STANDING");
  const tag_t p1 = create_edge(Curve::line({2, 0, 0}, {4, 0, 4}), PX_CURVE_LINE, "P1");
  const tag_t p2 = create_edge(Curve::line({4, 0, 4}, {0, 0, 4}), PX_CURVE_LINE, "P2");
  const tag_t p3 = create_edge(Curve::line({0, 0, 4}, {2, 0, 0}), PX_CURVE_LINE, "P3");
  // The three edges form one loop, each starting where the one before ended: (2, 0, 0) to (4, 0,
  // 4) to (0, 0, 4) and back. Only P2 lies level, at z = 4, so it is the single top edge.
  host::geom::set_face_loops(standing, {{p1, p2, p3}});
  FBND_face_bnd_s* f = FBND_create(nullptr, nullptr);
  FBND_append_item(f, standing, nullptr, nullptr);
  ASSERT_TRUE(FBND_sort_faces(f, &op));
  EXPECT_FALSE(FBND_create_upper_lower_bnds(f, nullptr, nullptr, nullptr));
  EXPECT_EQ(CERR_ask_error(), 997505) << "one top member, no bottom member";
  FBND_delete(f);
}

TEST_F(FaceBoundary, KernelQueriesOfATopFacePick) {
  const double near_second[3] = {0, 9, 20};  // beside the top edge of side 2 (from vertex 1 to 2)
  const tag_t edge = PX_get_close_edge_of_face(prism.top, near_second);
  EXPECT_EQ(edge, prism.top_edges[1]);
  // The given edge selects the loop, and all edges of that loop come back in order. An edge that
  // is not on the face gives an empty list.
  EXPECT_EQ(PX_face_ask_loop_edges(prism.top, edge), prism.top_edges);
  EXPECT_TRUE(PX_face_ask_loop_edges(prism.top, prism.bottom_edges[0]).empty());
  // The side faces come back in the order of the edges passed in, so face k belongs to edge k.
  EXPECT_EQ(PX_face_ask_vert_adjacent_faces(prism.top, prism.top_edges), prism.sides);
  tag_t nearest = NULL_TAG;
  double distance = -1;
  EXPECT_EQ(KI_clpten(prism.sides, near_second, &nearest, &distance), 0);
  EXPECT_EQ(nearest, prism.sides[1]);
  EXPECT_LT(distance, 1.0);
  // With no faces to search, the call returns 1 and resets the tag left by the previous search, so
  // a caller does not go on with an old face.
  EXPECT_EQ(KI_clpten({}, near_second, &nearest, &distance), 1);
  EXPECT_EQ(nearest, NULL_TAG);
  EXPECT_EQ(PX_get_close_edge_of_face(host::geom::create_face({}, "LOOPLESS"), near_second), NULL_TAG);
  EXPECT_EQ(occ_solid_occ_of_ptag(prism.top, prism.sides[0]), prism.sides[0]);
  EXPECT_EQ(occ_solid_occ_of_ptag(prism.top, 999999), NULL_TAG);
  double to_part = 0, to_kernel = 0;
  host::cam::set_part_kernel_scale(1000.0);
  PART_ask_ps_scale_factors(prism.top, &to_part, &to_kernel);
  EXPECT_EQ(to_kernel, 1000.0);
  // The two factors are inverses: 1000 towards the kernel means 1 / 1000 = 0.001 back to the part.
  EXPECT_EQ(to_part, 0.001);
  // This is the earlier pick point times 1000, since the search expects its point in kernel units:
  // 9 becomes 9000 and 20 becomes 20000.
  const double scaled[3] = {0, 9000, 20000};
  EXPECT_EQ(KI_clpten(prism.sides, scaled, &nearest, &distance), 0);
  EXPECT_EQ(nearest, prism.sides[1]) << "a kernel-unit point finds the same face";
  host::cam::set_part_kernel_scale(-1.0);
  PART_ask_ps_scale_factors(prism.top, &to_part, &to_kernel);
  EXPECT_EQ(to_kernel, 1000.0) << "a scale that is not positive is refused";
}

TEST_F(FaceBoundary, APairItemTakesTheBoundariesAndOnlyWhenTheyWereMade) {
  CMEM_pool_s* pool = CMEM_private_create_pool("pairs", 1024);
  RING_header_s* list = GM_create_list(pool, GM_LIST_TYPE_6);
  FBND_face_bnd_s* f = with({prism.sides[0], prism.sides[1]});
  EXPECT_EQ(GM_add_fbnd_to_list(list, nullptr, f), nullptr) << "not created yet";
  ASSERT_TRUE(FBND_sort_faces(f, &op));
  ASSERT_TRUE(FBND_create_upper_lower_bnds(f, nullptr, nullptr, nullptr));
  // The pointer is saved before the hand-over, because adding the pair to the list clears
  // f->upper.
  BND_boundary_s* upper = f->upper;
  RING_node_s* node = GM_add_fbnd_to_list(list, nullptr, f);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(GM_ask_item(node)->type, GM_ITEM_FOUR_AXIS_PAIR);
  const auto* pair = static_cast<const GM_four_axis_pair_s*>(GM_ask_item(node)->sub_ring->record);
  EXPECT_EQ(pair->boundaries[0], upper);
  EXPECT_NE(GM_ask_boundary_tag(upper), 0u) << "the core keeps it";
  EXPECT_EQ(f->upper, nullptr);
  // Only the change in this count matters, so it is read just before the delete.
  const int alive = host::cam::face_boundaries_alive();
  FBND_delete(f);
  EXPECT_EQ(host::cam::face_boundaries_alive(), alive - 1);
  EXPECT_EQ(BND_ask_count_members(pair->boundaries[0]), 2) << "the list's boundary outlives the face boundary";
  // Deselecting unhighlights the faces and empties the boundary.
  FBND_face_bnd_s* g = with({prism.sides[2], prism.sides[3]});
  // The faces are highlighted here so that the checks below show the highlight being taken away by
  // the deselecting.
  for (tag_t face : g->faces) DISP_highlight(face);
  FBND_deselect_last_item(g);
  EXPECT_FALSE(host::geom::is_highlighted(prism.sides[3]));
  EXPECT_EQ(FBND_ask_count_items(g), 1);
  FBND_deselect_all_items(g);
  EXPECT_FALSE(host::geom::is_highlighted(prism.sides[2]));
  EXPECT_EQ(FBND_ask_count_items(g), 0);
  FBND_delete(g);
  CMEM_private_delete_pool(pool);
}

TEST_F(FaceBoundary, WireFrameProcessingAndTypes) {
  BND_boundary_s* b = BND_create(BND_plane_s{});
  EXPECT_FALSE(WE_process_wire_frame(&op, b, nullptr)) << "no members";
  EXPECT_EQ(CERR_ask_error(), 997501);
  BND_add_chain_item(b, prism.top_edges[0], prism.top_edges[0]);
  BND_add_chain_item(b, prism.top_edges[0], prism.top_edges[1]);
  // Having members is not enough: the boundary is refused until BND_complete_adding_items has
  // closed the adding.
  EXPECT_FALSE(WE_process_wire_frame(&op, b, nullptr)) << "not completed";
  BND_complete_adding_items(b, -1, 1, nullptr);
  BND_boundary_s* upper = nullptr;
  // The upper boundary is a separate object that the caller receives, so it is deleted on its own
  // below, apart from b.
  EXPECT_TRUE(WE_process_wire_frame(&op, b, &upper));
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(BND_ask_count_members(upper), 2);
  EXPECT_FALSE(WE_BND_is_closed(b));
  EXPECT_TRUE(BND_update_type(b, 1));
  // A refused type leaves the previous one in place, so b still has type 1 afterwards.
  EXPECT_FALSE(BND_update_type(b, 2));
  EXPECT_EQ(b->type, 1);
  double at[3];
  EXPECT_TRUE(BND_ask_curve_position(b->members->first, 0.0, at));
  EXPECT_FALSE(BND_ask_curve_position(nullptr, 0.0, at));
  BND_delete(upper);
  BND_delete(b);
  EXPECT_TRUE(WEOP__set_axis_type(&op, 4));
  EXPECT_EQ(WEOP__ask_axis_type(&op), 4);
  EXPECT_FALSE(WEOP__set_axis_type(&op, 5));
  ZQS::PARAM mill{"MILL", CAM_CLASS_PMOP};
  EXPECT_FALSE(WEOP__set_axis_type(&mill, 3));
  // Read once more at the end to show that neither the refused value 5 nor the call on the milling
  // operation disturbed the stored 4.
  EXPECT_EQ(WEOP__ask_axis_type(&op), 4);
}

}  // namespace face_boundary_tests
