// The boundary manager's List, Hide and Show through the scripted toolkit
// over a part with named classic boundaries: the listing and its stop, the
// message of a part without boundaries, blanking that spares the work
// coordinate system, and showing by name or all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/geom/display.hpp"
#include "host/legacy/boundary_module.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/legacy_fixture.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/work_files.hpp"
#include "host/toolkit/listing.hpp"
#include "legacy/ui_um_boundary.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Lines = std::vector<std::string>;

class UmBoundary : public legacy_test::LegacyTest {
 protected:
  void TearDown() override {
    LegacyTest::TearDown();
    EXPECT_TRUE(host::work_file_records("MDFIL").empty()) << "the work file was not released";
    EXPECT_EQ(host::legacy::open_entity_lists(), 0) << "an entity list was left open";
    EXPECT_EQ(host::legacy_listings_open(), 0);
  }
  tag_t boundary(const std::string& name) {
    const tag_t tag = host::legacy::create_classic_boundary(name);
    DISP_show_object(tag);
    return tag;
  }
  Lines listed_since(std::size_t from) const {
    const auto& lines = host::listing_lines();
    return Lines(lines.begin() + static_cast<long>(from), lines.end());
  }
  Lines messages() const {
    Lines out;
    for (const auto& m : ui.messages()) out.push_back(m.lines.at(0));
    return out;
  }
};

TEST_F(UmBoundary, ListWritesTheHeadingABlankLineAndEachName) {
  boundary("B1");
  boundary("B7");
  boundary("Pocket");
  const std::string long_name(70, 'L');
  boundary(long_name);
  const std::size_t before = host::listing_lines().size();
  um0170();
  EXPECT_THAT(listed_since(before), ElementsAre("Boundaries", " ", "B1", "B7", "Pocket", std::string(60, 'L')))
      << "a name is listed as the record keeps it: its first 60 characters";
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(UmBoundary, ListInAPartWithoutBoundariesShowsTheMessageAndNoListing) {
  host::geom::create_line({0, 0, 0}, {1, 0, 0}, "B3");
  const std::size_t before = host::listing_lines().size();
  um0170();
  EXPECT_THAT(messages(), ElementsAre("No Boundaries in Part"));
  EXPECT_TRUE(listed_since(before).empty());
}

TEST_F(UmBoundary, ListEndsWhenTheUserStopsIt) {
  for (const char* name : {"B1", "B2", "B3", "B4"}) boundary(name);
  const std::size_t before = host::listing_lines().size();
  host::stop_listing_after(3);
  um0170();
  EXPECT_THAT(listed_since(before), ElementsAre("Boundaries", " ", "B1"));
}

TEST_F(UmBoundary, HideBlanksTheSelectedBoundariesButNeverTheWorkCoordinateSystem) {
  const tag_t b1 = boundary("B1");
  const tag_t wcs = boundary("WCS");
  const tag_t b2 = boundary("B2");
  host::legacy::set_wcs_object(wcs);
  ui.script("pick B1\npick WCS\nok");
  UI_UM_boundary_select_entities();
  EXPECT_FALSE(host::geom::is_object_shown(b1));
  EXPECT_TRUE(host::geom::is_object_shown(wcs)) << "the work coordinate system stays";
  EXPECT_TRUE(host::geom::is_object_shown(b2)) << "not selected";
  EXPECT_FALSE(host::geom::is_highlighted(b1));
  EXPECT_FALSE(host::geom::is_highlighted(wcs));
  EXPECT_EQ(host::legacy::display_batches(), 1);

  ui.script("pick B2\ncancel");
  UI_UM_boundary_select_entities();
  EXPECT_TRUE(host::geom::is_object_shown(b2)) << "Cancel blanks nothing";
}

TEST_F(UmBoundary, ShowByNameRefusesAnUnknownNameAndShowsTheBoundaryOfThatName) {
  const tag_t b1 = boundary("B1");
  const tag_t b2 = boundary("B2");
  const tag_t curve = host::geom::create_line({0, 0, 0}, {1, 0, 0}, "B2");
  DISP_remove_object(b1);
  DISP_remove_object(b2);
  ui.script("name NOPE\nname B2\nback");
  UI_UM_boundary_show_select_method();
  EXPECT_THAT(messages(), ElementsAre("Name Not Found"));
  EXPECT_TRUE(host::geom::is_object_shown(b2));
  EXPECT_FALSE(host::geom::is_object_shown(b1));
  EXPECT_FALSE(host::geom::is_object_shown(curve)) << "only boundaries are shown";
  const host::DialogRecord& d = lastDialog();
  // The title's two fields as the menu lays them out: 21 and 19 characters.
  EXPECT_EQ(d.title, "Show Boundary        ");
  EXPECT_EQ(d.cue, "Select Method      ");
}

TEST_F(UmBoundary, ShowAllShowsEveryBoundary) {
  const tag_t b1 = boundary("B1");
  const tag_t b2 = boundary("B2");
  const tag_t curve = host::geom::create_line({0, 0, 0}, {1, 0, 0}, "C1");
  DISP_remove_object(b1);
  DISP_remove_object(b2);
  ui.script("entry All Boundaries");
  UI_UM_boundary_show_select_method();
  EXPECT_TRUE(host::geom::is_object_shown(b1));
  EXPECT_TRUE(host::geom::is_object_shown(b2));
  EXPECT_FALSE(host::geom::is_object_shown(curve));
}

}  // namespace
