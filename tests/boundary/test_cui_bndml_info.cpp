// The boundary "Information" listing as golden files: headings and their
// underlines, the feed line, material side by code, members numbered
// without extensions, the debug line by checking level, and the temporary
// curve of a solid edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "boundary/cui_bndml_bnd.hpp"
#include "debug/golden.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/geom/update.hpp"
#include "host/pool.hpp"
#include "host/cam/events.hpp"
#include "host/toolkit/listing.hpp"
#include "host_test.hpp"
#include "sample_boundary.hpp"

namespace cui_bndml_info_test {
namespace {

using host::testing::PartGeometryPtr;

// The sample's open boundary made a Part boundary with custom data: an
// extension, a trimmed line and a solid edge, one member with its own data.
class BoundaryListing : public host::testing::InchPartTest {
 protected:
  // Works on the last boundary of the sample. A value is listed when its use flag is on, so all
  // four flags are set here and the tests can then see which lines a code or kind leaves out.
  BoundaryListing() {
    boundary = BND_boundary_of_node(geometry->last);
    APP_BND data;
    data.intol = 0.001;
    data.outtol = 0.002;
    data.stock = 0.05;
    // A feed is a value and a unit: 1 is per minute and 2 per revolution, so this reads 35.5 ipm
    // in an inch part. The member below gets 0.004 per revolution.
    data.cut_feed = {35.5, 1};
    data.blank_distance = 0.25;
    data.use_tolerances = data.use_stock = data.use_cut_feed = data.use_blank_distance = 1;
    BND_classic_set_app_data(boundary, data);
    APP_BND_MEMBER own;
    own.stock = 0.01;
    own.use_stock = 1;
    own.cut_feed = {0.004, 2};
    own.use_cut_feed = 1;
    own.start_post_set = UDE_set_create({"Coolant On"}, 3);
    own.use_start_post = 1;
    own.end_post_set = UDE_set_create({"Stop"}, 3);
    own.use_end_post = 0;  // a set that is not used is not listed
    // The extension comes first in the ring, so the second node is the trimmed line, the member
    // that gets its own data.
    RING_node_s* trimmed = boundary->first->next;
    // The data is copied into the boundary's pool because the local own ends with the constructor,
    // while the member keeps pointing to its data.
    APP_DATA__set_app_data(&trimmed->app_list, APP_DATA_KEY_BOUNDARY,
                           HOST_POOL_NEW(APP_BND_MEMBER, boundary->pool, own));
  }
  // Clears the listing first, so the lines returned come from this call alone and a test can list
  // several times.
  std::vector<std::string> listing(int code) {
    host::clear_listing();
    cui_bndml_list_boundary(boundary, code);
    return host::listing_lines();
  }
  PartGeometryPtr geometry = host::testing::make_sample_part_geometry();
  // Points into the geometry above, which owns the boundary; it must not be deleted on its own.
  RING_header_s* boundary = nullptr;
};

TEST_F(BoundaryListing, InchPartBoundaryWithCustomDataAndMembers) {
  // The counter runs on across tests, so the check is made on the difference and not on a fixed
  // number.
  const int updates = host::geom::update_count();
  debug_test::expect_golden("bnd_info_inch_110.txt", listing(110));
  EXPECT_EQ(host::geom::update_count(), updates + 1) << "one update after the listing for the temporary curve";
  EXPECT_FALSE(host::listing_device_open());
}

TEST_F(BoundaryListing, Code320ListsNoMaterialSideAndNoBlankDistance) {
  const std::vector<std::string> lines = listing(320);
  // The fixture has the blank distance in use, so a listing without that line shows the effect of
  // code 320 and not of a cleared flag.
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("Material Side"), std::string::npos);
    EXPECT_EQ(line.find("Blank Distance"), std::string::npos);
  }
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Associated Face = No"), lines.end());
}

TEST_F(BoundaryListing, HeadingsAndUnderlinesByKind) {
  // The underline is as long as its heading: Part Boundary has 13 characters, Island Boundary 15.
  struct Case {
    int kind;
    const char* heading;
    std::size_t stars;
  } cases[] = {{GEOM_TYPE_PART, "Part Boundary", 13},   {GEOM_TYPE_ISLAND, "Island Boundary", 15},
               {GEOM_TYPE_BLANK, "Blank Boundary", 14}, {GEOM_TYPE_TRIM, "Trim Boundary", 14},
               {GEOM_TYPE_CHECK, "Check Boundary", 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    BND_classic_header(boundary)->geometry_type = c.kind;
    const std::vector<std::string> lines = listing(110);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], c.heading);
    EXPECT_EQ(lines[1], std::string(c.stars, '*'));
    const bool tool_location = std::any_of(lines.begin(), lines.end(),
                                           [](const std::string& l) { return l.rfind("Tool Location:", 0) == 0; });
    // Part, Island and Blank boundaries get a Tool Location line; Trim and Check do not.
    EXPECT_EQ(tool_location, c.kind != GEOM_TYPE_TRIM && c.kind != GEOM_TYPE_CHECK);
  }
  BND_classic_header(boundary)->geometry_type = 7;
  EXPECT_EQ(listing(110).front(), LISTWIN_kSeparator) << "no heading for another kind";
}

TEST_F(BoundaryListing, FeedLineByUnit) {
  // The unit name follows the part's units, ipm or Mmpm for unit 1, and unit 0 prints the bare
  // value. A null line stands for no feed line at all.
  struct Case {
    int unit;
    bool metric;
    const char* line;
  } cases[] = {
      {0, false, "Feed Rate                                   35.500"},
      {1, false, "Feed Rate                                   35.500 ipm"},
      {2, false, "Feed Rate                                   35.500 ipr"},
      {1, true, "Feed Rate                                   35.500 Mmpm"},
      {2, true, "Feed Rate                                   35.500 Mmpr"},
      {3, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    host::set_part_units(c.metric ? PART_UNITS_MM : PART_UNITS_INCH);
    BND_classic_app_data(boundary)->cut_feed.unit = c.unit;
    const std::vector<std::string> lines = listing(110);
    // Searching for 35.500 finds the boundary's own feed, since the member's feed is 0.004 and
    // cannot match.
    const auto feed = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.find("35.500") != std::string::npos; });
    if (c.line) {
      ASSERT_NE(feed, lines.end());
      EXPECT_EQ(*feed, c.line);
    } else {
      EXPECT_EQ(feed, lines.end()) << "an unknown unit gives no line";
    }
  }
}

TEST_F(BoundaryListing, ExtensionStartDistanceAndEidLineByCheckingLevel) {
  // The first member is the extension, whose start parameter is listed as a distance: 2.0 comes
  // out with six decimals.
  BND_classic_member(boundary->first)->start_parameter = 2.0;
  host::context().setCheckingLevel(1);
  const std::vector<std::string> lines = listing(110);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Extended Member Start Distance = 2.000000"), lines.end());
  // Two lines for three members: the trimmed line and the solid edge have one each, the extension
  // none.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("Eid (CAM debug output): ", 0) == 0; }),
            2);
}

}  // namespace
}  // namespace cui_bndml_info_test
