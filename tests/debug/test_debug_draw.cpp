// Debug drawing of chains, rings of chains, projected points and regions.
#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "debug/debug_draw.hpp"
#include "host/cam/chain.hpp"
#include "host/cam/regdef.hpp"
#include "host/custdef.hpp"
#include "host/geom/display.hpp"
#include "host_test.hpp"
#include "platform/ring.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using host::cam::ChainDisplay;
using host::geom::Vec3;
using host::testing::HostTest;

struct ChainDeleter {
  void operator()(RING_header_s* chain) const { CHAIN_delete(chain); }
};
using ChainPtr = std::unique_ptr<RING_header_s, ChainDeleter>;

// Reads the whole record since the start of the test, not just the last drawing. A test that draws
// several times and wants the codes of one drawing has to slice the record itself.
std::vector<int> vertex_codes() {
  std::vector<int> codes;
  for (const auto& d : host::cam::chain_displays())
    if (d.kind == ChainDisplay::Kind::Vertex) codes.push_back(d.code);
  return codes;
}

// The pointers lead into the recorded displays, so fetch them after the drawing they are to
// describe and fetch them again after a further one.
std::vector<const ChainDisplay*> of_kind(ChainDisplay::Kind kind) {
  std::vector<const ChainDisplay*> out;
  for (const auto& d : host::cam::chain_displays())
    if (d.kind == kind) out.push_back(&d);
  return out;
}

// The tolerance leaves room for rounding when a point is carried through the axes of a coordinate
// system.
void expect_point(const Vec3& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-12);
  EXPECT_NEAR(p.y, y, 1e-12);
  EXPECT_NEAR(p.z, z, 1e-12);
}

class DrawTest : public HostTest {
 protected:
  // A chain in a system moved to (0, 0, 10) and turned a quarter about Z.
  CHAIN_header_s moved() {
    CHAIN_header_s h;
    h.csys.origin[2] = 10;
    // Writes just the components that change and relies on the header's defaults for the rest. A
    // chain point (x, y, 0) then lands at (-y, x, 10), so (2, 3, 0) becomes (-3, 2, 10).
    h.csys.x_axis[0] = 0, h.csys.x_axis[1] = 1;
    h.csys.y_axis[0] = -1, h.csys.y_axis[1] = 0;
    return h;
  }
  ChainPtr chain(const std::vector<std::vector<double>>& points, const std::vector<bool>& marks,
                 const CHAIN_header_s& header = {}) {
    ChainPtr c(CHAIN_create(header));
    // `marks` may be shorter than `points`: a vertex without an entry is unmarked, and an empty
    // list marks none. Each inner list holds x, y and z.
    for (std::size_t i = 0; i < points.size(); ++i)
      CHAIN_add_vertex(c.get(), points[i].data(), i < marks.size() && marks[i]);
    return c;
  }
};

TEST_F(DrawTest, ChainOfOneVertexOrNoneDrawsNothing) {
  // The single vertex is marked, so this also shows that a mark alone does not get a vertex drawn.
  auto single = chain({{1, 2, 0}}, {true});
  DrawChain(single.get(), 4, 2);
  DrawChain(nullptr, 4, 2);
  // A ring that is no chain (its nodes hold no vertices) is not drawn either.
  platform::RingPtr plain(RING_create_private(__FILE__, __LINE__));
  // Two nodes, so that the ring is not turned away merely for being as short as the chain of one
  // vertex.
  RING_append(plain.get(), 0, nullptr);
  RING_append(plain.get(), 0, nullptr);
  DrawChain(plain.get(), 4, 2);
  EXPECT_THAT(host::cam::chain_displays(), IsEmpty());
}

TEST_F(DrawTest, VertexCodesFollowTheMarks) {
  // The first vertex is shown in either case, with 5 when unmarked and 6 when marked; a later
  // vertex is shown only when marked, with 7. Marks of false, true, true therefore give 5, 7, 7.
  struct Case {
    std::vector<bool> marks;
    std::vector<int> codes;
  } cases[] = {
      {{false, false, false}, {5}},
      {{true, false, false}, {6}},
      {{false, true, true}, {5, 7, 7}},
      {{true, false, true}, {6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.marks));
    auto ch = chain({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, c.marks);
    // The displays pile up over the cases, so the codes are collected from this index on.
    std::size_t before = host::cam::chain_displays().size();
    DrawChain(ch.get(), 4, 2);
    std::vector<int> codes;
    for (std::size_t i = before; i < host::cam::chain_displays().size(); ++i)
      if (host::cam::chain_displays()[i].kind == ChainDisplay::Kind::Vertex)
        codes.push_back(host::cam::chain_displays()[i].code);
    EXPECT_EQ(codes, c.codes);
  }
}

TEST_F(DrawTest, SegmentsInTheChainsSystemWithColourAndValue) {
  // The middle segment has no length: ChainSegment yields nothing for it.
  auto ch = chain({{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 3, 0}}, {}, moved());
  DrawChain(ch.get(), 12, 4);
  auto segments = of_kind(ChainDisplay::Kind::Segment);
  ASSERT_EQ(segments.size(), 2u);
  for (const auto* s : segments) {
    EXPECT_EQ(s->color, 12);
    EXPECT_EQ(s->value, 4);
  }
  expect_point(segments[0]->points[0], 0, 0, 10);
  expect_point(segments[0]->points[1], 0, 2, 10);
  // Segment 1 runs from (2, 0, 0) to (2, 3, 0) in the chain's system: the segment without length
  // before it left no entry, not an empty one. Its end is the origin plus 2 along X and 3 along Y,
  // which gives (-3, 2, 10).
  expect_point(segments[1]->points[1], -3, 2, 10);
  EXPECT_THAT(vertex_codes(), ElementsAre(5));
}

TEST_F(DrawTest, RingOfChainsDrawsEachChainWithValueOne) {
  auto a = chain({{0, 0, 0}, {1, 0, 0}}, {});
  auto b = chain({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, {});
  platform::RingPtr ring(RING_create_private(__FILE__, __LINE__));
  CHAIN_add_to_ring(ring.get(), a.get());
  // Nodes without a chain are passed over: one empty, one with a ring that is no chain.
  RING_append(ring.get(), 0, nullptr);
  platform::RingPtr plain(RING_create_private(__FILE__, __LINE__));
  double p[3] = {0, 0, 0};
  RING_append(plain.get(), 0, p);
  RING_append(plain.get(), 0, p);
  // The node carries the kind of a chain although its ring is none, so the kind alone must not be
  // enough for drawing. Both its nodes hold data, unlike the empty node above.
  RING_append(ring.get(), CHAIN_SUBRING_APP_KIND, plain.get());
  CHAIN_add_to_ring(ring.get(), b.get());
  DrawChains(ring.get(), 9);
  auto segments = of_kind(ChainDisplay::Kind::Segment);
  // One segment from the chain of two vertices and two from the chain of three; a node drawn by
  // mistake would raise the count.
  ASSERT_EQ(segments.size(), 3u);
  for (const auto* s : segments) {
    EXPECT_EQ(s->color, 9);
    EXPECT_EQ(s->value, 1);
  }
  EXPECT_THAT(vertex_codes(), ElementsAre(5, 5));
  DrawChains(nullptr, 9);
  // Three segments and two vertices make five, and the call with a null ring has added nothing.
  EXPECT_EQ(host::cam::chain_displays().size(), 5u);
}

TEST_F(DrawTest, ProjectedPointIsAMarkerOfTheCoordinateSystem) {
  const double uv[2] = {3, 4};
  DrawPointProj(uv, nullptr, 7);
  CHAIN_header_s h = moved();
  h.csys.z_axis[2] = 5;  // the Z axis is weighted 0: a long one changes nothing
  DrawPointProj(uv, &h.csys, 8);
  const auto& shapes = host::geom::temp_displays();
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].kind, host::geom::TempDisplay::Kind::Markers);
  EXPECT_EQ(shapes[0].style, 3);
  EXPECT_EQ(shapes[0].color, 7);
  ASSERT_EQ(shapes[0].points.size(), 1u);
  expect_point(shapes[0].points[0], 3, 4, 0);
  // The origin (0, 0, 10) plus 3 along X (0, 1, 0) and 4 along Y (-1, 0, 0) gives (-4, 3, 10).
  // Without a system the pair is used as x and y with z at 0, as in the point before.
  expect_point(shapes[1].points[0], -4, 3, 10);
  EXPECT_EQ(host::geom::graphics_flushes(), 2);
}

// The order of the members matters: the region is built from the raw pointers of the outer chain
// and the island ring, and the node from the address of the region. Each must be declared after
// what it points to, which also makes it go first on destruction.
class RegionTest : public DrawTest {
 protected:
  ChainPtr outer = chain({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {});
  ChainPtr island = chain({{4, 4, 0}, {6, 4, 0}, {6, 6, 0}}, {});
  platform::RingPtr islands{RING_create_private(__FILE__, __LINE__)};
  ZQS::Cam::RegDef region{42, outer.get(), islands.get(), {0.0, 0.0, -1.0}};
  tree_node_s node{&region, nullptr};
  ZQS::Cam::RegDefPlanarDebug observer;
  int client = 0;

  RegionTest() {
    CHAIN_add_to_ring(islands.get(), island.get());
    // Two different colours, so that a test can tell which of the settings a chain was drawn with.
    CP_set_part_geom_color(31);
    CP_set_check_geom_color(181);
  }
  // Gives the header held by the chain itself, not a copy, so a change made through it is seen by
  // the next drawing.
  CHAIN_header_s& outer_header() { return *static_cast<CHAIN_header_s*>(outer->record); }
};

TEST_F(RegionTest, OuterChainColourByTheHeaderCodesIslandsInCheckColour) {
  // Neither code decides alone: with code1 at 1 the check colour needs code2 at -1, with code1 at
  // 3 it needs code2 at 1. The swapped pairs and the zeros give the part colour.
  struct Case {
    int code1, code2, color;
  } cases[] = {{1, -1, 181}, {3, 1, 181}, {1, 1, 31}, {3, -1, 31}, {0, 0, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code1) + "/" + std::to_string(c.code2));
    outer_header().code1 = c.code1;
    outer_header().code2 = c.code2;
    std::size_t before = host::cam::chain_displays().size();
    EXPECT_EQ(DrawMajorRegion(nullptr, &node, &client), 1);
    const auto& d = host::cam::chain_displays();
    ASSERT_EQ(d.size(), before + 2);
    EXPECT_EQ(d[before].chain, outer.get());
    EXPECT_EQ(d[before].color, c.color);
    EXPECT_EQ(d[before + 1].chain, island.get());
    EXPECT_EQ(d[before + 1].color, 181);
    for (std::size_t i = before; i < d.size(); ++i) {
      EXPECT_EQ(d[i].kind, ChainDisplay::Kind::ProjectedChain);
      EXPECT_EQ(d[i].projection, region.GetProjectionData());
      EXPECT_EQ(d[i].client_data, &client);
      EXPECT_EQ(d[i].view, -3);
      EXPECT_TRUE(d[i].with_font);
    }
  }
}

TEST_F(RegionTest, StopsOnlyAtTheChosenRegion) {
  // Without an observer the region is only drawn.
  DrawMajorRegion(nullptr, &node, nullptr);
  EXPECT_THAT(ui.messages(), IsEmpty());
  ZQS::Cam::RegDefPlanarToolkit::SetRegDefPlanarDebugObserver(&observer);
  observer.stop_at_region = true;
  observer.stop_region_id = 41;
  DrawMajorRegion(nullptr, &node, nullptr);
  EXPECT_THAT(ui.messages(), IsEmpty()) << "another region's id does not stop";
  observer.stop_region_id = 42;
  observer.show_region_ids = true;
  // The answer is queued before the call because the message is shown, and waits for its answer,
  // inside DrawMajorRegion.
  ui.answer("OK");
  EXPECT_EQ(DrawMajorRegion(nullptr, &node, nullptr), 1);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Planar Region Debug");
  EXPECT_THAT(ui.messages()[0].lines, ElementsAre("Stop at a region before process the region"));
  EXPECT_THAT(observer.shown_ids(), ElementsAre(42));
  // Three drawings of two chains each: without an observer, with the id that does not match, and
  // with the one that does. Stopping does not replace the drawing.
  EXPECT_EQ(of_kind(ChainDisplay::Kind::ProjectedChain).size(), 6u);
  // The toolkit is left holding a pointer to a member of this fixture, so it has to be taken back
  // before the fixture goes.
  ZQS::Cam::RegDefPlanarToolkit::SetRegDefPlanarDebugObserver(nullptr);
}

// The return value is 1 as for a drawn region, so a caller cannot tell from it whether something
// was drawn.
TEST_F(RegionTest, NodeWithoutRegionDrawsNothing) {
  tree_node_s empty;
  EXPECT_EQ(DrawMajorRegion(nullptr, &empty, nullptr), 1);
  EXPECT_EQ(DrawMajorRegion(nullptr, nullptr, nullptr), 1);
  EXPECT_THAT(host::cam::chain_displays(), IsEmpty());
}

}  // namespace
