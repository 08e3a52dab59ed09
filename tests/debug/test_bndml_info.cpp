// Boundary listings: classic boundaries by `what`, boundaries of the newer
// interface with the caller's callbacks, and lines that must be cut.
#include <gmock/gmock.h>

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

#include "debug/bndml_info.hpp"
#include "golden.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/strings.hpp"
#include "host/toolkit/listing.hpp"
#include "host_test.hpp"
#include "platform/ring.hpp"
#include "sample_boundary.hpp"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using host::testing::HostTest;

// Looks for one complete line in the listing as it stands now. The match is on the whole text, so
// leading blanks, column padding and the number of decimals all count.
bool has_line(const std::string& line) {
  const auto& lines = host::listing_lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Counts the lines that begin with the prefix: rfind with position 0 can match only at the start
// of the line. Indentation is part of the prefix, so "Member # " does not count a line that starts
// with four blanks.
int count_prefix(const std::string& prefix) {
  return static_cast<int>(std::count_if(host::listing_lines().begin(), host::listing_lines().end(),
                                        [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

class ClassicListingTest : public HostTest {
 protected:
  // GoogleTest constructs a new fixture object for each test, so a test may change or list this
  // boundary without affecting the next one.
  host::testing::ClassicBoundaryPtr boundary = host::testing::make_sample_classic_boundary();
};

// Runs BNDML_info once per value of `what` and compares the whole listing with a file. The values
// 0 and 4 share one golden file, so both must give the full listing.
TEST_F(ClassicListingTest, ListsWhatIsAskedForAsTheGoldenListingsShow) {
  struct Case {
    int what;
    const char* golden;
  } cases[] = {{1, "classic_header.txt"},
               {2, "classic_app_data.txt"},
               {3, "classic_header_app_data.txt"},
               {0, "classic_full.txt"},
               {4, "classic_full.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The golden comparison covers the complete listing, so lines of the previous case must go
    // first. The count of openings is not restarted; it is read before the call and must grow by
    // exactly one.
    host::clear_listing();
    int opened = host::listing_device_opened();
    BNDML_info(boundary.get(), c.what);
    // The ASSERT inside expect_golden returns from that helper only, so the two device checks
    // below still run when the golden file is missing or empty.
    debug_test::expect_golden(c.golden, host::listing_lines());
    EXPECT_EQ(host::listing_device_opened(), opened + 1);
    EXPECT_FALSE(host::listing_device_open());
  }
}

TEST_F(ClassicListingTest, HeaderDrawsTheBoundaryWithTheCoreValues) {
  BNDML_info(boundary.get(), 1);
  // An ASSERT, because the next line takes element 0 and must not be reached when nothing was
  // drawn.
  ASSERT_EQ(host::cam::boundary_displays().size(), 1u);
  const auto& d = host::cam::boundary_displays()[0];
  EXPECT_EQ(d.boundary, boundary.get());
  EXPECT_EQ(d.erase, 0);
  EXPECT_THAT(d.values, ElementsAre(-1, 0, 1, 0));
  EXPECT_EQ(d.tool_position_display, 1);
  host::clear_listing();
  BNDML_info(boundary.get(), 2);
  // The one display is still that of the first call: clearing the listing leaves the recorded
  // displays alone, and a second drawing would make the count 2.
  EXPECT_EQ(host::cam::boundary_displays().size(), 1u) << "the header data alone draws nothing";
}

TEST_F(ClassicListingTest, WithoutHeaderDataSaysSoAndStillListsEveryMember) {
  auto bare = host::testing::ClassicBoundaryPtr(BND_classic_create({}));
  tag_t line = host::geom::create_line({0, 0, 0}, {1, 0, 0});
  // The values are the start and end parameters, the entity tag and the tool location. Both
  // members lie on the same line entity and differ only in the last value, yet each must get its
  // own block.
  BND_classic_add_member(bare.get(), {0.0, 1.0, static_cast<int>(line), 0});
  BND_classic_add_member(bare.get(), {0.0, 1.0, static_cast<int>(line), 1});
  BNDML_info(bare.get(), 2);
  // ElementsAre allows no further line, so a boundary without header data gets this message and no
  // separator after it.
  EXPECT_THAT(host::listing_lines(), ElementsAre("    No APP_BND application data"));
  host::clear_listing();
  BNDML_info(bare.get(), 0);
  EXPECT_TRUE(has_line("    No APP_BND application data"));
  EXPECT_EQ(count_prefix("Member # "), 2);
  EXPECT_EQ(count_prefix("    No APP_BND_MEMBER application data"), 2);
  EXPECT_EQ(host::listing_lines().back(), LISTWIN_kSeparatorStar);
}

// Entity tag 0 means the member has no entity. The lines that come from the member itself, such as
// tool location 2 as "Contact", the tag and the parameters with nine decimals, are still listed;
// those that need the entity are left out.
TEST_F(ClassicListingTest, MemberWithoutEntityListsNoTypeAndNoPoints) {
  auto ring = host::testing::ClassicBoundaryPtr(BND_classic_create({}));
  BND_classic_add_member(ring.get(), {0.25, 0.75, 0, 2});
  BNDML_info(ring.get(), 0);
  const auto& lines = host::listing_lines();
  EXPECT_THAT(lines, Contains("Tool Location = Contact"));
  EXPECT_THAT(lines, Contains("Eid = 0"));
  EXPECT_THAT(lines, Contains("Parameters:          start =    0.250000000      end =    0.750000000"));
  EXPECT_EQ(count_prefix("Entity Type"), 0);
  EXPECT_EQ(count_prefix("Start Point"), 0);
  EXPECT_EQ(count_prefix("End Point"), 0);
}

TEST_F(ClassicListingTest, MemberWhoseEntityWasDeletedListsNoPoints) {
  auto ring = host::testing::ClassicBoundaryPtr(BND_classic_create({}));
  tag_t line = host::geom::create_line({0, 0, 0}, {1, 0, 0});
  BND_classic_add_member(ring.get(), {0.0, 1.0, static_cast<int>(line), 0});
  // Deleting after the member was added leaves the member holding a tag whose entity is gone. The
  // "Eid" line comes from the stored tag and still appears, while the points need the entity and
  // are dropped.
  host::geom::delete_entity(line);
  BNDML_info(ring.get(), 0);
  EXPECT_TRUE(has_line("Eid = " + std::to_string(line)));
  EXPECT_EQ(count_prefix("Start Point"), 0);
  EXPECT_EQ(count_prefix("End Point"), 0);
}

// Unit 7 is the unknown one here. The word "Unknown" replaces the whole value, so the 100.0 does
// not appear either, and the fields left at their defaults add no lines.
TEST_F(ClassicListingTest, FeedOfAnUnknownUnitSaysUnknown) {
  auto ring = host::testing::ClassicBoundaryPtr(BND_classic_create({}));
  APP_BND data;
  data.cut_feed = {100.0, 7};
  data.use_cut_feed = 1;
  BND_classic_set_app_data(ring.get(), data);
  BNDML_info(ring.get(), 2);
  EXPECT_THAT(host::listing_lines(), ElementsAre("Cut Feed Rate               Unknown", LISTWIN_kSeparator));
}

TEST_F(ClassicListingTest, PointsAreWrittenInARotatedWorkCoordinateSystemAndAbsolute) {
  // The WCS turned a quarter about Z and moved to (10, 0, 0): its X axis is
  // the absolute Y axis.
  double origin[3] = {10, 0, 0};
  // Each row is one axis of the WCS in absolute coordinates. Absolute (50, 10, 0) is (40, 10, 0)
  // from the origin, which gives X = 10 along (0, 1, 0) and Y = -40 along (-1, 0, 0).
  double matrix[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  WCS_set_origin_and_orientation(origin, matrix);
  BNDML_info(boundary.get(), 0);
  debug_test::expect_golden("classic_full_rotated_wcs.txt", host::listing_lines());
  double after[9];
  WCS_ask_matrix(after);
  // The comparison is exact, without a tolerance, so a matrix that came back with rounding
  // differences would fail.
  EXPECT_TRUE(std::equal(after, after + 9, matrix)) << "the listing leaves the WCS as it was";
}

TEST_F(ClassicListingTest, TemporaryBcurveIsEvaluatedThenDeleted) {
  // Counted after the fixture has built the boundary, so only entities that the listing itself
  // leaves behind can change the number. An equal count would also result if no curve were ever
  // made; the end point checked below shows that the edge was evaluated.
  std::size_t entities = host::geom::entity_count();
  BNDML_info(boundary.get(), 0);
  EXPECT_EQ(host::geom::entity_count(), entities);
  // The fourth member is the B-curve edge from (50, 10) to (50, 30).
  EXPECT_TRUE(has_line("End Point = WCS  50.000000 30.000000 0.000000  ABS  50.000000 30.000000 0.000000"));
}

TEST_F(ClassicListingTest, NullBoundaryListsNothingAndOpensNothing) {
  BNDML_info(nullptr, 0);
  EXPECT_TRUE(host::listing_lines().empty());
  // Compares with 0 rather than with an earlier count, so it relies on the count starting at zero
  // for each test.
  EXPECT_EQ(host::listing_device_opened(), 0);
  EXPECT_TRUE(host::cam::boundary_displays().empty());
}

TEST_F(ClassicListingTest, FormattedLinesAreCutAtTheirBuffers) {
  // A translation longer than any buffer: the classic lines stop at 255
  // characters, the newer ones at 132.
  host::set_translation("Member # ", std::string(300, 'M'));
  // The key must equal the listing's own text character for character, or the replacement has no
  // effect. With 300 letters the label alone overfills the line, so the values that would follow
  // it are cut off too and the line is nothing but letters.
  host::set_translation("Parameters:          start =", std::string(300, 'P'));
  BNDML_info(boundary.get(), 0);
  EXPECT_THAT(host::listing_lines(), Contains(std::string(255, 'M')));
  EXPECT_THAT(host::listing_lines(), Contains(std::string(255, 'P')));
  host::clear_listing();
  auto newer = host::testing::make_sample_newer_boundary();
  BNDML_info_members(newer->members, nullptr, nullptr);
  // The translations set above are still in force, so the same 300 letters now meet the shorter
  // limit.
  EXPECT_THAT(host::listing_lines(), Contains(std::string(132, 'M')));
  EXPECT_THAT(host::listing_lines(), Contains(std::string(132, 'P')));
}

// --- the newer interface ---------------------------------------------------

class NewerListingTest : public HostTest {
 protected:
  host::testing::BoundaryPtr boundary = host::testing::make_sample_newer_boundary();
  // The newer listing functions take the ring of members, not the boundary that owns it. The
  // pointer is borrowed and must not be used after `boundary` is reset.
  RING_header_s* ring() { return boundary->members; }

  // Static, so that it can be passed as a plain function pointer; the fixture comes back through
  // `data`, which is why the tests pass `this` along with the callback. It writes a line and
  // records its argument, so a test can check both the output and the calls.
  static int header_extra(RING_header_s* b, void* data) {
    base_ListWin_OutputLine("caller's header line");
    static_cast<NewerListingTest*>(data)->header_calls.push_back(b);
    return 17;
  }
  // Records the members in the order of the calls, so the tests can compare the sequence and not
  // just the number.
  static int member_extra(RING_header_s*, RING_node_s* member, void* data) {
    base_ListWin_OutputLine("caller's member line");
    static_cast<NewerListingTest*>(data)->member_calls.push_back(member);
    return 0;
  }
  std::vector<RING_header_s*> header_calls;
  std::vector<RING_node_s*> member_calls;
};

TEST_F(NewerListingTest, HeaderAndMembersAsTheGoldenListingShows) {
  int opened = host::listing_device_opened();
  BNDML_info_boundary_header(ring(), header_extra, this);
  BNDML_info_members(ring(), member_extra, this);
  debug_test::expect_golden("newer_curve_boundary.txt", host::listing_lines());
  EXPECT_EQ(host::listing_device_opened(), opened) << "the caller opens the device";
  EXPECT_THAT(header_calls, ElementsAre(ring()));
  RING_node_s* first = ring()->first;
  // The ring holds an extended member in second place, so the next one that the callback may see
  // is two links on.
  RING_node_s* third = first->next->next;
  EXPECT_THAT(member_calls, ElementsAre(first, third)) << "the extended member is skipped";
}

// Only loop type 1 is followed by the three "Ignore" lines, although the flags are set for all
// cases. Type 4 gives no loop line at all, so the material side comes directly after "Associated
// Face = Yes".
TEST_F(NewerListingTest, FaceBoundaryHeaderByLoopType) {
  struct Case {
    int loop;
    std::vector<std::string> lines;  // after "Associated Face = Yes"
  } cases[] = {
      {1, {"Loop Type = Peripheral", "Ignore Holes = Yes", "Ignore Islands = No", "Ignore Chamfers = Yes"}},
      {2, {"Loop Type = Island"}},
      {3, {"Loop Type = Hole"}},
      {4, {}},
  };
  boundary->from_face = true;
  boundary->ignore_holes = 1;
  // A value other than 1 that must still read as "Yes"; `ignore_islands` is not set here and reads
  // as "No".
  boundary->ignore_chamfers = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop);
    host::clear_listing();
    boundary->face_loop_type = c.loop;
    BNDML_info_boundary_header(ring(), nullptr, nullptr);
    std::vector<std::string> expected = {"Geometry Type = Face Boundary", "Associated Face = Yes"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expected.push_back("Material Side = Inside");
    const auto& lines = host::listing_lines();
    // Only the start of the listing is compared, since more header lines follow the material side.
    // The ASSERT keeps the iterator range below from running past the end of a short listing.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(expected.size())), expected);
  }
}

// Type 1 is open and type 0 closed. The same side number reads differently for each: side 1 is
// "LEFT" on an open boundary and "Inside" on a closed one. Side 3 has no word, so its line is left
// out.
TEST_F(NewerListingTest, MaterialSideWordsFollowOpenOrClosed) {
  struct Case {
    int type, side;
    const char* line;  // null: no material side line
  } cases[] = {{1, 1, "Material Side = LEFT"}, {0, 1, "Material Side = Inside"},
               {1, 2, "Material Side = RIGHT"}, {0, 2, "Material Side = Outside"},
               {0, 3, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.side));
    host::clear_listing();
    boundary->type = c.type;
    boundary->material_side = c.side;
    BNDML_info_boundary_header(ring(), nullptr, nullptr);
    if (c.line) {
      // The material side is the second line, directly after the geometry type. at() throws on a
      // shorter listing, which GoogleTest reports as a failure of this test.
      EXPECT_EQ(host::listing_lines().at(1), c.line);
    } else {
      EXPECT_EQ(count_prefix("Material Side"), 0);
    }
    EXPECT_TRUE(has_line(c.type ? "Boundary Type = Open" : "Boundary Type = Closed"));
  }
  boundary->from_points = true;
  host::clear_listing();
  BNDML_info_boundary_header(ring(), nullptr, nullptr);
  EXPECT_EQ(host::listing_lines().at(0), "Geometry Type = Point Boundary");
}

// The ring holds nothing but extended members, which the listing skips. Without the flag nothing
// at all is written; with it the frame appears around an empty section, and the callback is still
// not called.
TEST_F(NewerListingTest, CamDumpSectionsFramedEvenWhenEveryMemberIsExtended) {
  auto extended = host::testing::BoundaryPtr(BND_create({}));
  double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
  BND_add_extended_item(extended.get(), a, b);
  BND_add_extended_item(extended.get(), b, a);
  BNDML_info_members(extended->members, member_extra, this);
  EXPECT_TRUE(host::listing_lines().empty()) << "no member block without cam_dump";
  ctx().setDebugFlag("cam_dump", true);
  // No clearing is needed before this call, because the check above has just shown the listing to
  // be empty.
  BNDML_info_members(extended->members, member_extra, this);
  EXPECT_THAT(host::listing_lines(),
              ElementsAre(LISTWIN_kSeparator, "", "Start section of CAM debug output", LISTWIN_kSeparator,
                          "End section of CAM debug output", ""));
  EXPECT_TRUE(member_calls.empty());
}

// The two lines depend on different settings: checking level 1 is enough for "Eid", while "Member
// Eid" stays away until cam_dump is on. The settings add up from step to step, so the order of the
// three listings matters. As has_line compares whole lines, the shorter text is not found inside
// the longer one.
TEST_F(NewerListingTest, CamDumpAndCheckingLevelAddTheEidLines) {
  tag_t first = BND_ITEM_ask_entity(ring()->first);
  std::string member_eid = "Member Eid (CAM debug output): " + std::to_string(first);
  std::string eid = "Eid (CAM debug output): " + std::to_string(first);
  BNDML_info_members(ring(), nullptr, nullptr);
  EXPECT_FALSE(has_line(member_eid));
  EXPECT_FALSE(has_line(eid));
  ctx().setCheckingLevel(1);
  host::clear_listing();
  BNDML_info_members(ring(), nullptr, nullptr);
  EXPECT_FALSE(has_line(member_eid));
  EXPECT_TRUE(has_line(eid));
  ctx().setDebugFlag("cam_dump", true);
  host::clear_listing();
  BNDML_info_members(ring(), nullptr, nullptr);
  EXPECT_TRUE(has_line(member_eid));
}

TEST_F(NewerListingTest, MemberWhoseEntityWasDeletedListsNoPoints) {
  host::geom::delete_entity(BND_ITEM_ask_entity(ring()->first));
  BNDML_info_members(ring(), nullptr, nullptr);
  // Only the edge, the second listed member, has points.
  EXPECT_EQ(count_prefix("Member # "), 2);
  // Two members are listed but only one has points: the deleted curve keeps its "Member # " block
  // and loses just the start and end lines.
  EXPECT_EQ(count_prefix("Start Point"), 1);
  EXPECT_EQ(count_prefix("End Point"), 1);
  EXPECT_TRUE(has_line("Start Point = WCS  30.000000 0.000000 5.000000  ABS  30.000000 0.000000 5.000000"));
}

// In contrast to the classic listing, which deletes its temporary curve at once, the curve made
// here for the edge stays. The count goes up by one at the first listing, holds at the second and
// falls back when the boundary is destroyed.
TEST_F(NewerListingTest, EdgeCurveIsMadeOnceAndOwnedByTheBoundary) {
  std::size_t before = host::geom::entity_count();
  BNDML_info_members(ring(), nullptr, nullptr);
  EXPECT_EQ(host::geom::entity_count(), before + 1) << "one curve for the one edge";
  BNDML_info_members(ring(), nullptr, nullptr);
  EXPECT_EQ(host::geom::entity_count(), before + 1) << "a second listing reuses it";
  // Destroys the boundary before the test ends, so ring() must not be called after this.
  boundary.reset();
  EXPECT_EQ(host::geom::entity_count(), before) << "the boundary deletes its curve";
}

// The class numbers matter for edges only, so the other rows leave them 0. Unknown values are
// treated differently by level: an unknown edge class reads "Object Subtype = Unknown", an unknown
// conic subtype gives no subtype line, and a solid face gives no object line at all.
TEST_F(NewerListingTest, ObjectTypeByEntityTypeAndEdgeCurveClass) {
  struct Case {
    int type, subtype, curve_class;
    std::vector<std::string> lines;
  } cases[] = {
      {ENTITY_POINT, 0, 0, {"Object Type = Point"}},
      {ENTITY_CONIC, CONIC_PARABOLA, 0, {"Object Type = Connic", "Object Subtype = Parabola"}},
      {ENTITY_CONIC, 9, 0, {"Object Type = Connic"}},
      {ENTITY_SPLINE, 0, 0, {"Object Type = Spline"}},
      {ENTITY_SOLID, SOLID_FACE, 0, {}},
      {ENTITY_DIRECTION, 0, 0, {"Object Type = Unknown"}},
      {ENTITY_SOLID, SOLID_EDGE, 3001, {"Object Type = Edge of Solid Body", "Object Subtype = Line"}},
      {ENTITY_SOLID, SOLID_EDGE, 3002, {"Object Type = Edge of Solid Body", "Object Subtype = Circle/Arc"}},
      {ENTITY_SOLID, SOLID_EDGE, 3003, {"Object Type = Edge of Solid Body", "Object Subtype = Ellipse"}},
      {ENTITY_SOLID, SOLID_EDGE, 3004,
       {"Object Type = Edge of Solid Body", "Object Subtype = Intersection Curve"}},
      {ENTITY_SOLID, SOLID_EDGE, 3005, {"Object Type = Edge of Solid Body", "Object Subtype = B-curve Spline"}},
      {ENTITY_SOLID, SOLID_EDGE, 3006, {"Object Type = Edge of Solid Body", "Object Subtype = Tolerant Curve"}},
      {ENTITY_SOLID, SOLID_EDGE, 3007, {"Object Type = Edge of Solid Body", "Object Subtype = Foreign Curve"}},
      {ENTITY_SOLID, SOLID_EDGE, 3008,
       {"Object Type = Edge of Solid Body", "Object Subtype = Constant Parameter Curve"}},
      {ENTITY_SOLID, SOLID_EDGE, 3009, {"Object Type = Edge of Solid Body", "Object Subtype = Trim Curve"}},
      {ENTITY_SOLID, SOLID_EDGE, 3010, {"Object Type = Edge of Solid Body", "Object Subtype = Unknown"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.subtype) + "/" + std::to_string(c.curve_class));
    tag_t entity = host::geom::create_entity(c.type, c.subtype);
    // create_entity takes only type and subtype, so the curve class is written into the entity
    // afterwards, before the listing reads it.
    host::geom::find(entity)->curve_class = c.curve_class;
    auto b = host::testing::BoundaryPtr(BND_create({}));
    BND_member_s m;
    // A member on the entity: the chain builder takes curves only, so the
    // member is put in the ring as the core would.
    m.entity = entity;
    // The ring gets a copy on the heap, because `m` is a local that ends with this pass of the
    // loop while the ring keeps the pointer.
    RING_append(b->members, BND_MEMBER_APP_KIND, new BND_member_s(m));
    host::clear_listing();
    BNDML_info_members(b->members, nullptr, nullptr);
    std::vector<std::string> types;
    for (const auto& line : host::listing_lines())
      if (line.rfind("Object ", 0) == 0) types.push_back(line);
    // Both "Object Type" and "Object Subtype" lines were collected, in listing order, so an empty
    // expectation holds only if neither was written.
    EXPECT_EQ(types, c.lines);
  }
}

// Both kinds of boundary are passed to these functions as the same pointer type, so the compiler
// accepts the swapped calls. The functions have to tell the kinds apart at run time and then do
// nothing: no line, no drawing and no callback.
TEST_F(NewerListingTest, EachListingTakesOnlyItsOwnKindOfBoundary) {
  auto classic = host::testing::make_sample_classic_boundary();
  BNDML_info_boundary_header(classic.get(), header_extra, this);
  BNDML_info_members(classic.get(), member_extra, this);
  BNDML_info(ring(), 0);
  EXPECT_TRUE(host::listing_lines().empty());
  EXPECT_TRUE(host::cam::boundary_displays().empty());
  EXPECT_TRUE(header_calls.empty());
  EXPECT_TRUE(member_calls.empty());
}

TEST_F(NewerListingTest, NullOrForeignRingListsNothing) {
  BNDML_info_boundary_header(nullptr, header_extra, this);
  BNDML_info_members(nullptr, member_extra, this);
  // A ring that belongs to neither kind of boundary. It is not null, so a check for null alone
  // would let it through.
  auto plain = platform::RingPtr(RING_create_private(__FILE__, __LINE__));
  BNDML_info_boundary_header(plain.get(), header_extra, this);
  BNDML_info_members(plain.get(), member_extra, this);
  EXPECT_TRUE(host::listing_lines().empty());
  EXPECT_TRUE(header_calls.empty());
  EXPECT_TRUE(member_calls.empty());
}

}  // namespace
