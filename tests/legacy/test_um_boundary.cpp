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
#include "host/geom/plane.hpp"
#include "host/geom/update.hpp"
#include "host/toolkit/listing.hpp"
#include "legacy/ui_um_boundary.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Lines = std::vector<std::string>;

// The entries under test take no arguments, so a test sets up named boundaries in the part, queues
// the user's answers where a menu is expected, calls the entry and reads the listing, the messages
// and what is shown.
class UmBoundary : public legacy_test::LegacyTest {
 protected:
  // Runs after each test here and in the derived fixture, so whichever way out a test takes, the
  // work file, the entity lists and the listing must have been released by then.
  void TearDown() override {
    LegacyTest::TearDown();
    EXPECT_TRUE(host::work_file_records("MDFIL").empty()) << "the work file was not released";
    EXPECT_EQ(host::legacy::open_entity_lists(), 0) << "an entity list was left open";
    EXPECT_EQ(host::legacy_listings_open(), 0);
  }
  // Made and also shown, since a boundary that was never displayed could not prove that Hide
  // blanked it.
  tag_t boundary(const std::string& name) {
    const tag_t tag = host::legacy::create_classic_boundary(name);
    DISP_show_object(tag);
    return tag;
  }
  // The listing keeps its lines between calls, so a test takes the count before the entry and
  // passes it as from.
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
  // A curve with a boundary-like name: the entry has to go by the kind of object, not by the name.
  host::geom::create_line({0, 0, 0}, {1, 0, 0}, "B3");
  const std::size_t before = host::listing_lines().size();
  um0170();
  EXPECT_THAT(messages(), ElementsAre("No Boundaries in Part"));
  EXPECT_TRUE(listed_since(before).empty());
}

TEST_F(UmBoundary, ListEndsWhenTheUserStopsIt) {
  for (const char* name : {"B1", "B2", "B3", "B4"}) boundary(name);
  const std::size_t before = host::listing_lines().size();
  // The heading, the blank line and B1 are the three lines let through, so B2 and the rest are not
  // written.
  host::stop_listing_after(3);
  um0170();
  EXPECT_THAT(listed_since(before), ElementsAre("Boundaries", " ", "B1"));
}

TEST_F(UmBoundary, HideBlanksTheSelectedBoundariesButNeverTheWorkCoordinateSystem) {
  const tag_t b1 = boundary("B1");
  const tag_t wcs = boundary("WCS");
  const tag_t b2 = boundary("B2");
  // WCS is picked together with B1, so it is spared although it was selected, because its tag is
  // the work coordinate system's. Its highlighting from the selection has to go all the same.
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
  // Shares its name with a boundary and is not displayed by the test, so showing B2 must not bring
  // it up along with b2.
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
  // 31 characters are one more than the field takes; the refusal leaves the menu open, so the next
  // step can still choose All Boundaries.
  ui.script("name " + std::string(31, 'B') + "\nentry All Boundaries");
  UI_UM_boundary_show_select_method();
  EXPECT_THAT(messages(), ElementsAre("Text Too Long - At Most 30 Characters")) << "the name field holds 30";
  EXPECT_TRUE(host::geom::is_object_shown(b1));
  EXPECT_TRUE(host::geom::is_object_shown(b2));
  EXPECT_FALSE(host::geom::is_object_shown(curve));
}

// --- Create.

struct NumberCase {
  std::vector<std::string> boundaries;
  int next;
};

TEST_F(UmBoundary, NextNumberFollowsTheHighestBNumber) {
  // A name counts when a capital B is followed at once by digits, and reading stops at the first
  // other character: B7x counts as 7. B, b9 and BX4 do not count, so B3 leads to 4. A number is
  // passed over when it or its successor does not fit an int: B2147483647 leaves 1, and
  // B99999999999 beside B2 leaves 3. B2147483646 is the highest that still has a successor.
  const NumberCase cases[] = {
      {{}, 1},
      {{"B1", "B7", "Pocket"}, 8},
      {{"B7x", "B1"}, 8},
      {{"B3", "B", "b9", "BX4"}, 4},
      {{"B2147483647"}, 1},
      {{"B99999999999", "B2"}, 3},
      {{"B2147483646"}, 2147483647},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.next);
    std::vector<tag_t> made;
    for (const std::string& name : c.boundaries) made.push_back(boundary(name));
    EXPECT_EQ(UI_UM_next_boundary_number(), c.next);
    // The cases share one part, so boundaries left behind would raise the number for the next
    // case.
    for (const tag_t tag : made) host::geom::delete_entity(tag);
  }
  host::geom::create_line({0, 0, 0}, {1, 0, 0}, "B9");
  EXPECT_EQ(UI_UM_next_boundary_number(), 1) << "only boundaries count";
}

// Starts each test with B1, B7 and Pocket, so the first new boundary is B8 and three is the count
// to compare with. create runs UI_UM_boundary_edit over a script, and the two marks it sets let
// create_menus and module_calls look at that run alone.
class UmBoundaryCreate : public UmBoundary {
 protected:
  UmBoundaryCreate() {
    boundary("B1");
    boundary("B7");
    boundary("Pocket");
    for (const char* name : {"L1", "L2", "L3"})
      curves.push_back(host::geom::create_line({0, 0, 0}, {1, 0, 0}, name));
  }
  void create(const std::string& steps) {
    dialogs_ = ui.dialogs().size();
    calls_ = host::legacy::boundary_module_calls().size();
    // The text may be empty: a test that needs a builder callback queues its steps before calling
    // create. The marks are still in time, since no dialog is shown until the entry runs.
    ui.script(steps);
    UI_UM_boundary_edit();
    EXPECT_EQ(ui.pending(), 0u);
  }
  // The boundary of the name and its members' entities.
  static std::vector<tag_t> members_of(const std::string& name) {
    tag_t tag = host::geom::find_by_name(name);
    std::vector<tag_t> out;
    if (tag == NULL_TAG) return out;
    // Members are numbered from 1, and es1414 takes its arguments by address. An unknown name
    // gives the same empty list as a boundary without members.
    for (int k = 1; k <= BND_legacy_member_count(tag); ++k) {
      tag_t entity = NULL_TAG;
      es1414(&tag, &k, &entity);
      out.push_back(entity);
    }
    return out;
  }
  static std::size_t boundaries() { return host::geom::entities_of_type(LEGACY_BOUNDARY_TYPE, 0).size(); }
  Lines module_calls() const {
    const auto& all = host::legacy::boundary_module_calls();
    Lines out;
    // Calls starting with es are left out so that reads such as es1414 do not upset the expected
    // sequence.
    for (std::size_t i = calls_; i < all.size(); ++i)
      if (all[i].rfind("es", 0) != 0) out.push_back(all[i]);
    return out;
  }
  std::vector<const host::DialogRecord*> create_menus() const {
    std::vector<const host::DialogRecord*> out;
    for (std::size_t i = dialogs_; i < ui.dialogs().size(); ++i)
      if (ui.dialogs()[i].title.rfind("Create Boundary ", 0) == 0) out.push_back(&ui.dialogs()[i]);
    return out;
  }
  static Lines items(const host::DialogRecord& d) {
    Lines out;
    for (const auto& e : d.at_show)
      if (e.kind == MT_KIND_BUTTON) out.push_back(e.label);
    return out;
  }

  std::vector<tag_t> curves;
  std::size_t dialogs_ = 0, calls_ = 0;
};

TEST_F(UmBoundaryCreate, PicksMakeTheNextNumberedBoundaryAndTheUnfinishedOneGoes) {
  // Four menus come of this: B8 asking for objects 1, 2 and 3, then, after OK, B9 asking for its
  // first. A boundary has already been started for B9 at that point, so Cancel has to delete it,
  // and 3 + 1 boundaries remain.
  create("pick L1\npick L2\nok\ncancel");
  EXPECT_EQ(members_of("B8"), (std::vector<tag_t>{curves[0], curves[1]}));
  EXPECT_EQ(boundaries(), 4u) << "the boundary started after B8 was deleted";
  const auto menus = create_menus();
  ASSERT_EQ(menus.size(), 4u);
  EXPECT_EQ(menus[0]->title, "Create Boundary B8");
  EXPECT_EQ(menus[0]->cue, "Select Object - 1");
  EXPECT_EQ(menus[2]->cue, "Select Object - 3");
  EXPECT_THAT(items(*menus[0]), ElementsAre("Chaining", "Tool Position  - Tanto", "Boundary Plane - XC-YC",
                                            "Boundary Type  - Closed", "Change Name"));
  EXPECT_EQ(menus[3]->title, "Create Boundary B9") << "the next one";
  EXPECT_EQ(globap().next_boundary_number, 9);
  EXPECT_EQ(acom().boundary_active, 0);
  EXPECT_EQ(globat().boundary_menu_left, 1);
  EXPECT_THAT(module_calls(), ElementsAre("be109 0", "be200", "be210", "be211", "be109 0", "be104 0 1", "be108 2"))
      << "Cancel ends with be108 alone";
  EXPECT_FALSE(host::geom::is_highlighted(curves[0])) << "attention highlighting cleared";
}

TEST_F(UmBoundaryCreate, BackTakesBackTheChainThenOneMemberThenEndsTheLoop) {
  create(
      "pick L1\nentry Chaining\npick L2\npick L3\nok\n"  // a chain of two after one pick
      "back\n"                                              // the chain goes
      "pick L3\npick L2\nback\n"                          // one member goes
      "ok\n"                                                // B8 of L1 and L3
      "back");                                              // no member: the loop ends
  EXPECT_EQ(members_of("B8"), (std::vector<tag_t>{curves[0], curves[2]}));
  EXPECT_FALSE(host::geom::is_highlighted(curves[1]));
  Lines calls = module_calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls.back(), "k1402 1");
  EXPECT_EQ(calls[calls.size() - 3], "be212") << "Back ends with be212, then d7390 and k1402";
  EXPECT_EQ(boundaries(), 4u);
  const auto menus = create_menus();
  ASSERT_GE(menus.size(), 3u);
  // One pick and a chain of two make three members, so the next object is the fourth. The first
  // Back then removes the chain's two members in one step.
  EXPECT_EQ(menus[2]->cue, "Select Object - 4") << "after the chain of two";
}

TEST_F(UmBoundaryCreate, CancelInTheChainingSelectionEndsAsCancel) {
  // L2 is picked in the chaining selection but not accepted with OK. Cancel there does not return
  // to the create menu: it ends the loop, removes the boundary that already held L1 and clears the
  // highlighting of L2.
  create("pick L1\nentry Chaining\npick L2\ncancel");
  EXPECT_EQ(boundaries(), 3u) << "the unfinished boundary went";
  EXPECT_EQ(module_calls().back(), "be108 2");
  EXPECT_FALSE(host::geom::is_highlighted(curves[1]));
}

TEST_F(UmBoundaryCreate, TheSameCurveTwiceInARowIsRefused) {
  // The comparison is with the last member alone: L1 after L1 is refused, while L1 after L2 is
  // taken, so the members are L1, L2, L1.
  create("pick L1\npick L1\npick L2\npick L1\nok\nback");
  EXPECT_THAT(messages(), ElementsAre("Object Cannot Be Selected Twice in a Row"));
  EXPECT_EQ(members_of("B8"), (std::vector<tag_t>{curves[0], curves[1], curves[0]}));
}

TEST_F(UmBoundaryCreate, ACustomNameMustBeNewAndDoesNotAdvanceTheNumber) {
  // The three texts answer the name request in turn: B1 exists, the next name has 21 letters, and
  // EDGE is taken. The refusals show no create menu in between, which is why menus[1] already
  // carries EDGE.
  create("alt\ntext B1\ntext ABCDEFGHIJKLMNOPQRSTU\ntext EDGE\npick L1\nok\ncancel");
  EXPECT_THAT(messages(), ElementsAre("Name Already Exists ", "Text Too Long - At Most 20 Characters"))
      << "a name longer than its 20 characters is refused";
  EXPECT_EQ(members_of("EDGE"), (std::vector<tag_t>{curves[0]}));
  const auto menus = create_menus();
  ASSERT_EQ(menus.size(), 4u);
  EXPECT_EQ(menus[0]->title, "Create Boundary B8");
  EXPECT_EQ(menus[1]->title, "Create Boundary EDGE");
  EXPECT_EQ(menus[3]->title, "Create Boundary B8") << "the number did not advance";
  EXPECT_EQ(host::geom::find_by_name("B8"), NULL_TAG);
}

// A name holding '*' would split the create title and the lists that hold
// it: it is refused as the other typed names of the legacy menus are, and
// inner blanks become '_' with a note.
TEST_F(UmBoundaryCreate, ACustomNameWithAnAsteriskIsRefused) {
  create("alt\ntext B*X\ntext MY EDGE\npick L1\nok\ncancel");
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].lines, (Lines{"Asterisks Not Allowed", "Reenter Boundary Name"}));
  EXPECT_EQ(ui.messages()[1].lines, (Lines{"Blanks Not Allowed", "Blank Changed to Underscore"}));
  EXPECT_EQ(host::geom::find_by_name("B*X"), NULL_TAG);
  EXPECT_EQ(members_of("MY_EDGE"), (std::vector<tag_t>{curves[0]}));
  const auto menus = create_menus();
  ASSERT_EQ(menus.size(), 4u);
  EXPECT_EQ(menus[1]->title, "Create Boundary MY_EDGE");
  EXPECT_EQ(menus[1]->cue, "Select Object - 1") << "the title's lines stay where they were";
}

// OK with no member is refused by the module: no empty boundary is made,
// and the loop ends as after any completion the module refused.
TEST_F(UmBoundaryCreate, OkWithoutMembersMakesNoBoundary) {
  create("pick L1\nok\nok");
  EXPECT_EQ(members_of("B8"), (std::vector<tag_t>{curves[0]}));
  EXPECT_EQ(boundaries(), 4u) << "the boundary started after B8 was refused and deleted";
  EXPECT_EQ(host::geom::find_by_name("B9"), NULL_TAG);
  EXPECT_THAT(messages(), ElementsAre("Boundary Has No Members"));
  EXPECT_THAT(module_calls(), ::testing::Contains("be104 " + std::to_string(BE_NO_MEMBERS) + " 1"));
}

TEST_F(UmBoundaryCreate, ToolPositionTypeAndPlaneChangeTheirItems) {
  // Entries 2, 4 and 3 are the tool position, the type and the plane. Each of the three changes
  // shows the menu again with the new wording, which makes four menus; the second visit to the
  // plane ends in Cancel and brings no fifth.
  ui.script("entry 2\nentry 4\nentry 3");
  ui.builder(true, [](ZQS::OM::Object* o) {
    host::geom::Entity* e = host::geom::find(static_cast<ZQS::UICOMP::InitData*>(o)->GetObject());
    e->point = {1, 2, 3};
    e->vector = {0, 0, 1};
  });
  ui.script("entry 3");
  ui.builder(false);
  create("");
  EXPECT_EQ(bedat().tool_position, 0);
  EXPECT_EQ(bedat().boundary_type, 1);
  EXPECT_EQ(bedat().plane_origin[2], 3.0);
  const auto menus = create_menus();
  ASSERT_EQ(menus.size(), 4u);
  EXPECT_THAT(items(*menus[3]), ElementsAre("Chaining", "Tool Position  - On", "Boundary Plane - User Defined",
                                            "Boundary Type  - Open", "Change Name"));
  EXPECT_EQ(boundaries(), 3u) << "the plane's Cancel ended the loop and the empty boundary went";
}

// When the module cannot complete a boundary the loop ends; the boundary
// goes unless the module took it, and the part is updated.
TEST_F(UmBoundaryCreate, AFailedCompletionDeletesTheBoundaryTheModuleDidNotTake) {
  struct Case {
    int report;
    bool listed;
    std::size_t boundaries;
  };
  // The second value says whether the module took the boundary although it reports a failure. If
  // not, the new boundary is deleted and the part updated once; with {2, true} it stays, the count
  // rises by one and no update runs.
  for (const Case c : {Case{2, false, 3}, Case{1, false, 3}, Case{2, true, 4}}) {
    SCOPED_TRACE(c.report);
    const std::size_t before = boundaries();
    const int updates = host::geom::update_count();
    host::legacy::fail_next_boundary(c.report, c.listed);
    create("pick L1\nok");
    // The table's counts assume three boundaries at the start; the difference to 3 is added to
    // what the part holds now, so a boundary kept by an earlier case would not matter.
    EXPECT_EQ(boundaries(), before + c.boundaries - 3);
    EXPECT_EQ(acom().boundary_active, 0);
    EXPECT_EQ(host::geom::update_count(), updates + (c.listed ? (c.report == 1 ? 1 : 0) : 1));
    EXPECT_FALSE(module_calls().empty());
    EXPECT_EQ(module_calls().back(), "k1402 1");
  }
}

}  // namespace
