// The Debug submenu of a navigator row and its commands: attaching the
// table through nested menus, the dispatch of 5001-5007, the listings of a
// parameter set and a required list, the tool-path check through groups and
// its error rule, reconversion and the work view's orientation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/operation.hpp"
#include "host/cam/param_set.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "item_fixture.hpp"
#include "navigator/ui_ont_debug.hpp"
#include "navigator/ui_ont_dump.hpp"
#include "navigator/ui_ont_menus.hpp"
#include "platform/ring.hpp"

namespace {

using navigator_testing::ItemTest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// ---- attaching the table ------------------------------------------------------------------

TEST(DebugMenu, AttachesToEntry99ThroughNestedSubmenusAndStopsAtTheOuterEnd) {
  // Debug, id 99, stands in the inner table, so the attach has to go down through Tools to find
  // it. Its submenu is null at first, and the empty record at the end of each table marks where
  // that table stops.
  TL_menu_entry_s inner[] = {{TL_MENU_COMMAND, 0, 1, "One", nullptr, nullptr},
                             {TL_MENU_SUBMENU, 0, 99, "Debug", nullptr, nullptr},
                             {}};
  TL_menu_entry_s outer[] = {{TL_MENU_COMMAND, 0, 2, "Two", nullptr, nullptr},
                             {TL_MENU_SUBMENU, 0, 7, "Tools", nullptr, inner},
                             {TL_MENU_COMMAND, 0, 3, "Three", nullptr, nullptr},
                             {}};
  // outer[2] is Three, the record after Tools, so the inner table is loaded together with the
  // place where the outer one goes on. The expected text has Three once, back at the outer indent.
  TL_menu_load(inner, &outer[2]);
  UI_ONT__attach_debug_menu(outer);
  const std::string expected =
      "  Two\n  Tools >\n    One\n    Debug >\n      Update node\n      Tool Path AutoQC\n      Reconvert node\n"
      "      Set View to Toolaxis\n      Set View to MCS\n      Dump Param Set\n      Dump Required List\n  Three\n";
  // Debug started with a null submenu, so the seven lines at the deepest indent come from the
  // attached table. One, Two and Three show that the entries around it kept their places.
  EXPECT_EQ(host::tl::render_menu(host::tl::shown_entries(outer)), expected);

  // A table without entry 99 is left as it is, and the walk ends at its end record.
  TL_menu_entry_s plain[] = {{TL_MENU_SUBMENU, 0, 98, "Other", nullptr, nullptr}, {}};
  // Entry 98 has the same shape as 99, a submenu entry without a submenu, so the id alone tells
  // them apart.
  UI_ONT__attach_debug_menu(plain);
  EXPECT_EQ(plain[0].submenu, nullptr);
  // A null table has to be accepted; returning normally is the whole check.
  UI_ONT__attach_debug_menu(nullptr);
}

// ---- the listings -----------------------------------------------------------------------

class DumpTest : public ItemTest {
 protected:
  std::vector<std::string> listing() const { return host::listing_lines(); }
  // Every type once, with the names of the listing below.
  void define_every_type() {
    // Called by the tests that want the full table, not by the fixture's constructor, so a test
    // can define one short name instead and see how the columns shrink.
    for (const auto& p : kParams) host::define_parameter(p.index, p.name, p.type, p.gen);
  }
  // One definition. The type and gen constants are what the required-list dump prints by name in
  // its last two columns.
  struct Param {
    int index;
    const char* name;
    int type;
    int gen;
  };
  // The indices run from 1 to 23 without a gap. 99 is not among them, which lets the parameter-set
  // test use it as an undefined index. The name at 19 is the longest and sets the width of the
  // name column, so changing it shifts the expected listing.
  static constexpr Param kParams[] = {
      {1, "Logical", PARAM_type_logical, PARAM_gen_none},
      {2, "Letter", PARAM_type_char, PARAM_repost},
      {3, "Short", PARAM_type_short, PARAM_regen},
      {4, "Count", PARAM_type_int, PARAM_gen_all},
      {5, "Pointer", PARAM_type_pointer, PARAM_approved},
      {6, "Single", PARAM_type_float, PARAM_gen_pending},
      {7, "Stock", PARAM_type_double, PARAM_gen_active},
      {8, "Byte", PARAM_type_byte, PARAM_regen},
      {9, "Made On", PARAM_type_date, PARAM_regen},
      {10, "Tool Tag", PARAM_type_tag, PARAM_regen},
      {11, "Comment", PARAM_type_string, PARAM_regen},
      {12, "Plane Point", PARAM_type_2d, PARAM_regen},
      {13, "Axis", PARAM_type_3d, PARAM_regen},
      {14, "Depths", PARAM_type_vla_real, PARAM_regen},
      {15, "Feeds Used", PARAM_type_vla_int, PARAM_regen},
      {16, "Checked Tags", PARAM_type_vla_tag, PARAM_regen},
      {17, "Clearance", PARAM_type_double_length, PARAM_regen},
      {18, "Offset 2d", PARAM_type_2d_length, PARAM_regen},
      {19, "Start Point Of The Cut", PARAM_type_3d_length, PARAM_regen},
      {20, "Levels", PARAM_type_vla_length, PARAM_regen},
      {21, "Notes", PARAM_type_vla_string, PARAM_regen},
      {22, "Holder", PARAM_type_object, PARAM_regen},
      {23, "Composite", PARAM_type_vla_length_composite, PARAM_regen},
  };
};

// Dumps one large set and compares the whole listing line by line. Items come out in the order of
// the set and not by index: 99 stands before 23 in both. Index 22 is defined but has no item, so
// it has no line.
TEST_F(DumpTest, ParamSetListsEveryTypeWithContinuationLinesAndAnUndefinedIndex) {
  define_every_type();
  using ZQS::PARAM_item;
  using V = ZQS::PARAM_item_value;
  PARAM* op = objects().cavity_mill;
  // Each item gives index, source and value. Vector values of more than one element take a line
  // per element, the first beside the name and the others on continuation lines: {1, 2.5, 4} at
  // index 14 gives three lines.
  host::set_param_set(op, {
                              PARAM_item{1, PARAM_SOURCE_USER, V{true}},
                              PARAM_item{2, PARAM_SOURCE_RULE, V{'Q'}},
                              PARAM_item{3, PARAM_SOURCE_LIBRARY, V{-7}},
                              PARAM_item{4, PARAM_SOURCE_CALCULATED, V{42}},
                              PARAM_item{5, PARAM_SOURCE_TOOL, V{static_cast<const void*>(nullptr)}},
                              PARAM_item{6, PARAM_SOURCE_CUT_DEPTH, V{0.5}},
                              PARAM_item{7, PARAM_SOURCE_USER, V{0.25}},
                              PARAM_item{8, PARAM_SOURCE_USER, V{255}},
                              PARAM_item{9, PARAM_SOURCE_USER, V{1700000000}},
                              PARAM_item{10, PARAM_SOURCE_USER, V{31}},
                              PARAM_item{11, PARAM_SOURCE_USER, V{std::string("rough <all>")}},
                              PARAM_item{12, PARAM_SOURCE_USER, V{std::vector<double>{1.5, 2}}},
                              PARAM_item{13, PARAM_SOURCE_USER, V{std::vector<double>{0, 0, 1}}},
                              PARAM_item{14, PARAM_SOURCE_USER, V{std::vector<double>{1, 2.5, 4}}},
                              PARAM_item{15, PARAM_SOURCE_USER, V{std::vector<int>{5, 8}}},
                              PARAM_item{16, PARAM_SOURCE_USER, V{std::vector<int>{}}},
                              PARAM_item{17, PARAM_SOURCE_USER, V{3.0}},
                              PARAM_item{18, PARAM_SOURCE_USER, V{std::vector<double>{10, 20}}},
                              PARAM_item{19, PARAM_SOURCE_USER, V{std::vector<double>{1, 2, 3}}},
                              PARAM_item{20, PARAM_SOURCE_USER, V{std::vector<double>{-1}}},
                              PARAM_item{21, PARAM_SOURCE_USER, V{std::vector<std::string>{"a", "b c"}}},
                              PARAM_item{99, PARAM_SOURCE_TOOL, V{1.0}},
                              PARAM_item{23, PARAM_SOURCE_USER, V{std::vector<double>{9}}},
                          });
  UI_ONT__dump_param_set(op->GetTag());
  // The widest name is 22 characters ("Start Point Of The Cut"); values stand at column 61.
  const std::string cont(61, ' ');
  // Column 61 is 8 for the index, 4 blank, 22 for the widest name, 4 blank, 19 for "Cut Depth
  // Dependent" and 4 blank. The null pointer is written (nil), as glibc does, padded to eight
  // characters. The date at 9, the empty vector at 16 and the composite at 23 leave the value
  // column empty, and so does the undefined index 99.
  const std::vector<std::string> expected = {
      "Object Param Set Dump: object id " + std::to_string(op->GetTag()) + " ",
      " ",
      "   Index    Param Name                Source                 Value",
      LISTWIN_kSeparator,
      "       1    Logical                   User Defined           TRUE",
      "       2    Letter                    VX Rule                Q",
      "       3    Short                     Library Value          -7",
      "       4    Count                     Calculated             42",
      "       5    Pointer                   Tool Dependent            (nil)h",
      "       6    Single                    Cut Depth Dependent    0.5",
      "       7    Stock                     User Defined           0.25",
      "       8    Byte                      User Defined           255",
      "       9    Made On                   User Defined           ",
      "      10    Tool Tag                  User Defined           31",
      "      11    Comment                   User Defined           rough <all>",
      "      12    Plane Point               User Defined           1.5",
      cont + "2",
      "      13    Axis                      User Defined           0",
      cont + "0",
      cont + "1",
      "      14    Depths                    User Defined           1",
      cont + "2.5",
      cont + "4",
      "      15    Feeds Used                User Defined           5",
      cont + "8",
      "      16    Checked Tags              User Defined           ",
      "      17    Clearance                 User Defined           3",
      "      18    Offset 2d                 User Defined           10",
      cont + "20",
      "      19    Start Point Of The Cut    User Defined           1",
      cont + "2",
      cont + "3",
      "      20    Levels                    User Defined           -1",
      "      21    Notes                     User Defined           a",
      cont + "b c",
      "      99    Undefined Parameter       User Defined            ",
      "      23    Composite                 User Defined           ",
  };
  EXPECT_THAT(listing(), ElementsAreArray(expected));
  // Compares the two counters, so each opening of the listing device must have been matched by a
  // closing.
  EXPECT_EQ(host::listing_device_opened(), host::listing_device_closed());
}

// The name column is as wide as its widest entry, heading included. "Param Name" gives 10 although
// "Cnt" has 3 letters; "Undefined Parameter" then raises it to 19. The source column stays 19 wide
// even with "User Defined" alone in it.
TEST_F(DumpTest, ShortNamesStillFillTheParamNameColumnAndAnUndefinedIndexWidensIt) {
  host::define_parameter(4, "Cnt", PARAM_type_int, PARAM_regen);
  PARAM* op = objects().floor_finish;
  host::set_param_set(op, {ZQS::PARAM_item{4, PARAM_SOURCE_USER, 3}});
  UI_ONT__dump_param_set(op->GetTag());
  // Title, blank line, heading, separator and one item make five. The assertion stops the test
  // before the indexing below could run past the end.
  ASSERT_EQ(listing().size(), 5u);
  EXPECT_EQ(listing()[2], "   Index    Param Name    Source                 Value");
  EXPECT_EQ(listing()[4], "       4    Cnt           User Defined           3");

  // The listing grows from dump to dump, so it is emptied before line positions are counted again.
  host::clear_listing();
  // Index 5 has no definition in this test, because define_every_type was not called.
  host::set_param_set(op, {ZQS::PARAM_item{4, PARAM_SOURCE_USER, 3}, ZQS::PARAM_item{5, PARAM_SOURCE_USER, 1}});
  UI_ONT__dump_param_set(op->GetTag());
  ASSERT_EQ(listing().size(), 6u);
  EXPECT_EQ(listing()[2], "   Index    Param Name             Source                 Value");
  EXPECT_EQ(listing()[4], "       4    Cnt                    User Defined           3");
  EXPECT_EQ(listing()[5], "       5    Undefined Parameter    User Defined            ");
}

TEST_F(DumpTest, NothingIsWrittenForAnObjectWithoutASetOrATagOfNoParameterObject) {
  // The sample operation has no parameter set until a test gives it one.
  UI_ONT__dump_param_set(objects().cavity_mill->GetTag());
  UI_ONT__dump_param_set(0);
  // Only the zero tag is tried here: an object whose required list is empty still gets a title
  // with "count: 0", as the test of several selected objects shows.
  UI_ONT__dump_required_list(0);
  EXPECT_TRUE(listing().empty());
  // Zero openings mean that the dump gives up before it touches the listing device, not merely
  // before it writes.
  EXPECT_EQ(host::listing_device_opened(), 0);
}

// An undefined index gets a placeholder line, but any other error while a parameter is described
// has to end the dump and reach the caller. Both dumps are held to this.
TEST_F(DumpTest, AnErrorOtherThanUndefinedStopsTheDumpAndCarriesItsPosition) {
  define_every_type();
  // Index 1 can still be described and index 4 fails, so the error comes after a good entry in the
  // set and in the required list alike.
  host::fail_parameter_description(4, 777001);
  PARAM* op = objects().cavity_mill;
  host::set_param_set(op, {ZQS::PARAM_item{1, PARAM_SOURCE_USER, true}, ZQS::PARAM_item{4, PARAM_SOURCE_USER, 1}});
  host::set_required_list(op, {1, 4});
  // Both dumps take a tag and can share one loop. The listing is cleared per round so that the
  // line limit applies to one dump.
  for (auto dump : {UI_ONT__dump_param_set, UI_ONT__dump_required_list}) {
    host::clear_listing();
    try {
      dump(op->GetTag());
      // Without this a dump that swallowed the error would pass. It records the failure and does
      // not leave the test, so the second dump still runs.
      ADD_FAILURE() << "the error did not reach the caller";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), 777001);
      EXPECT_THAT(e.file(), ::testing::HasSubstr("ui_ont_dump"));
    }
    // A full parameter-set head takes four lines, so two at most means that the error came before
    // the heading. That fits a column width which depends on the names of all indices.
    EXPECT_LE(listing().size(), 2u) << "the dump stopped at the failing index";
  }
  // The device must be closed on the way out through the exception too.
  EXPECT_EQ(host::listing_device_opened(), host::listing_device_closed());
}

// From {7, 3, 7, 12} the dump makes 3, 7, 12, and the count in the title is that of the distinct
// indices, 3 and not 4.
TEST_F(DumpTest, RequiredListIsSortedWithoutRepeats) {
  define_every_type();
  PARAM* op = objects().drilling;
  host::set_required_list(op, {7, 3, 7, 12});
  UI_ONT__dump_required_list(op->GetTag());
  EXPECT_THAT(listing(),
              ElementsAre("Object Required List Dump: object id " + std::to_string(op->GetTag()) + "  count: 3",
                          "    3: Short                        PARAM_type_short                 PARAM_regen",
                          "    7: Stock                        PARAM_type_double                PARAM_gen_active",
                          "   12: Plane Point                  PARAM_type_2d                    PARAM_regen"));
}

// ---- the commands -------------------------------------------------------------------------

class DebugCommandTest : public DumpTest {
 protected:
  // Set in the constructor, before a test opens a row's menu and picks an entry below Debug.
  DebugCommandTest() { ctx().setDebugFlag("display_debug", true); }
  // Opens the menu on the object's row in view 0 and returns the id of the chosen command. The
  // slash in the entry text leads from the submenu to its command.
  int choose(PARAM* object, const std::string& entry) { return gestures(0).contextMenu(row(0, object), entry); }
  // A path whose cut comes before (or after) its feed.
  static void give_path(PARAM* operation, bool feed_first) {
    // Both variants hold the same two events; their order is the whole difference. With the cut
    // first, no feed is in force when it comes, and the tool-path check raises
    // PATH_kCutWithoutFeed.
    auto path = std::make_unique<CAM_tool_path>();
    PATH_event_s feed;
    feed.kind = PATH_EVENT_FEED;
    feed.number = 5;
    feed.value = 250;
    PATH_event_s cut;
    cut.motion_type = PATH_MOTION_CUT;
    if (feed_first) path->append(feed);
    path->append(cut);
    if (!feed_first) path->append(feed);
    // The path is moved into the call, so the local pointer must not be used after this.
    OPR_set_tool_path(operation, std::move(path));
  }
};

TEST_F(DebugCommandTest, EachDebugEntryReachesItsCommand) {
  const auto& o = objects();
  define_every_type();
  host::set_param_set(o.cavity_mill, {ZQS::PARAM_item{7, PARAM_SOURCE_USER, 0.5}});
  host::set_required_list(o.cavity_mill, {7});
  // The two orientation commands need a work view; with view 0 they add no orientation, as the "no
  // work view" case below shows.
  host::geom::set_work_view(4711);
  // The feed comes first so that the Tool Path AutoQC entry runs through without raising an error.
  give_path(o.cavity_mill, true);
  // Changes the object's name alone. The row is expected to carry the new one once Update node has
  // run.
  o.cavity_mill->set_name("ROUGHING");
  EXPECT_EQ(choose(o.cavity_mill, "Debug/Update node"), 5001);
  EXPECT_STREQ(TL_ask_cell_text(list(0), row(0, o.cavity_mill), 0), "ROUGHING");
  EXPECT_EQ(choose(o.cavity_mill, "Debug/Tool Path AutoQC"), 5002);
  EXPECT_THAT(host::tool_path_checks(), ElementsAre(o.cavity_mill->GetTag()));
  EXPECT_EQ(choose(o.cavity_mill, "Debug/Reconvert node"), 5003);
  EXPECT_THAT(host::reconverted_operations(), ElementsAre(o.cavity_mill->GetTag()));
  EXPECT_EQ(choose(o.cavity_mill, "Debug/Set View to Toolaxis"), 5004);
  EXPECT_EQ(choose(o.cavity_mill, "Debug/Set View to MCS"), 5005);
  // One orientation from each of the two view commands.
  EXPECT_EQ(host::geom::view_orientations().size(), 2u);
  EXPECT_EQ(choose(o.cavity_mill, "Debug/Dump Param Set"), 5006);
  EXPECT_EQ(choose(o.cavity_mill, "Debug/Dump Required List"), 5007);
  ASSERT_FALSE(listing().empty());
  // rfind with position 0 tests for a prefix. The listing is not cleared between the two dumps, so
  // its first line belongs to the parameter set and its last to the required list.
  EXPECT_EQ(listing().front().rfind("Object Param Set Dump", 0), 0u);
  EXPECT_EQ(listing().back().rfind("    7: Stock", 0), 0u);
}

TEST_F(DebugCommandTest, DumpsRunForEverySelectedObjectInOrder) {
  const auto& o = objects();
  select_in_view(0, {o.cavity_mill, o.drilling});
  // The command is sent to the item of one object, yet both are dumped: it works on the selection.
  // Neither has a required list, so each gives just its title.
  UI_ONT__debug_menu_command(item(0, o.cavity_mill), UI_ONT_DEBUG_DUMP_REQUIRED_LIST);
  EXPECT_THAT(listing(),
              ElementsAre("Object Required List Dump: object id " + std::to_string(o.cavity_mill->GetTag()) + "  count: 0",
                          "Object Required List Dump: object id " + std::to_string(o.drilling->GetTag()) + "  count: 0"));
}

// The check stops at the first faulty path. An error met below a selected group keeps the empty
// file it was raised with, while one from a directly selected operation gets the position of the
// debug code.
TEST_F(DebugCommandTest, ToolPathCheckGoesThroughNestedProgramsAndStampsOnlyDirectErrors) {
  const auto& o = objects();
  // The program holds the three operations; a faulty path below it is reported as raised.
  give_path(o.cavity_mill, true);
  // Cut before feed makes this path the faulty one. It is the second of three operations, so the
  // log ends with it and DRILLING is not reached.
  give_path(o.floor_finish, false);
  select_in_view(0, {o.program});
  try {
    UI_ONT__check_selected_tool_paths(ont);
    ADD_FAILURE() << "the faulty path was not reported";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), PATH_kCutWithoutFeed);
    EXPECT_TRUE(e.file().empty()) << "an error through a group goes on as raised";
  }
  EXPECT_THAT(host::tool_path_checks(), ElementsAre(o.cavity_mill->GetTag(), o.floor_finish->GetTag()));

  // The same faulty operation, now selected itself and not through its program.
  select_in_view(0, {o.floor_finish});
  try {
    UI_ONT__check_selected_tool_paths(ont);
    ADD_FAILURE() << "the faulty path was not reported";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), PATH_kCutWithoutFeed);
    EXPECT_THAT(e.file(), ::testing::HasSubstr("ui_ont_debug"));
  }

  // Every operation of a program nested in a program is checked.
  give_path(o.floor_finish, true);
  PARAM* outer = CAM_ask_parent_in_view(o.program, 0);
  ASSERT_NE(outer, nullptr);
  ASSERT_TRUE(NCGRP_is_group(outer));
  // Raised beforehand to prove that the check clears it; a request left from earlier work would
  // otherwise still stand during the new check.
  ABORT_request_abort();
  select_in_view(0, {outer});
  EXPECT_EQ(UI_ONT__check_selected_tool_paths(ont), 1);
  EXPECT_FALSE(ABORT_ask_abort()) << "the abort flag is cleared first";
  const auto& checks = host::tool_path_checks();
  // The log runs on through the whole test: two entries from the first call and one from the
  // second stand before these three, so the tail is compared.
  EXPECT_THAT(std::vector<std::uint32_t>(checks.end() - 3, checks.end()),
              ElementsAre(o.cavity_mill->GetTag(), o.floor_finish->GetTag(), o.drilling->GetTag()));
}

TEST_F(DebugCommandTest, ReconvertGoesBelowGroupsAndSkipsOtherObjects) {
  const auto& o = objects();
  select_in_view(0, {o.program});
  UI_ONT__reconvert_selected(ont);
  EXPECT_THAT(host::reconverted_operations(),
              ElementsAre(o.cavity_mill->GetTag(), o.floor_finish->GetTag(), o.drilling->GetTag()));
  select_in_view(1, {o.mill_rough});
  UI_ONT__reconvert_selected(ont);
  // The record also accumulates: three from the program, then one for each member of the method
  // group. Asking for the member count keeps the test right if the sample gains operations.
  EXPECT_EQ(host::reconverted_operations().size(), 3u + CAM_ask_members(o.mill_rough).size());
}

TEST_F(DebugCommandTest, OrientationFollowsTheSelectedOperations) {
  const auto& o = objects();
  const double none[3] = {0, 0, 0};
  const double tilted[3] = {0, 1, 0};
  // A zero vector stands for an operation without a tool axis; the tilted one points along Y, so
  // the two sources of an orientation can be told apart.
  host::set_tool_axis(o.cavity_mill, none);
  host::set_tool_axis(o.floor_finish, tilted);
  double msys[9];
  ASSERT_TRUE(OPR_ask_msys(o.cavity_mill, msys));
  // The nine numbers are three rows, the X, Y and Z axes in turn.
  const host::geom::Frame mcs{{msys[0], msys[1], msys[2]}, {msys[3], msys[4], msys[5]}, {msys[6], msys[7], msys[8]}};
  using Rows = std::vector<double>;
  auto z_of = [](const host::geom::ViewOrientation& v) { return Rows{v.orientation.z.x, v.orientation.z.y, v.orientation.z.z}; };
  const Rows mcs_z{mcs.z.x, mcs.z.y, mcs.z.z};
  // One selection with the mode and the Z axes it should give. An operation without a tool axis
  // switches those after it to their MCS as well, so FLOOR_FINISH gives mcs_z in the second case
  // despite its own axis. A group ends the walk: DRILLING after PROGRAM is not oriented.
  struct Case {
    const char* what;
    std::vector<PARAM*> selection;
    bool tool_axis;
    bool work_view;
    std::vector<Rows> z_axes;  // the third rows of the orientations, in order
  } cases[] = {
      {"tool axis", {o.floor_finish}, true, true, {{0, 1, 0}}},
      {"without a tool axis A, then B: both by their MCS", {o.cavity_mill, o.floor_finish}, true, true, {mcs_z, mcs_z}},
      {"MCS mode", {o.floor_finish}, false, true, {mcs_z}},
      {"operation, group, operation: the first only", {o.floor_finish, o.program, o.drilling}, true, true, {{0, 1, 0}}},
      {"no work view", {o.floor_finish}, true, false, {}},
  };
  for (const Case& c : cases) {
    host::geom::set_work_view(c.work_view ? 77 : 0);
    // Orientations pile up over the cases, so each case looks only at those added after this
    // point.
    const std::size_t before = host::geom::view_orientations().size();
    platform::RingPtr ring = navigator_testing::ring_of({});
    // Appended one by one because the order of the selection decides the outcome.
    for (PARAM* object : c.selection) RING_append(ring.get(), RING_KIND_OBJECT, object);
    UI_ONT_switch_view(ont, UI_ONT_PROGRAM_ORDER_VIEW);
    ont->view = 0;
    ASSERT_EQ(UI_ONT_select_nodes(ont, ring.get(), false), 0) << c.what;
    // The result is 1 in the case without a work view too; having nothing to orient is not
    // reported as a failure.
    EXPECT_EQ(UI_ONT__orient_work_view(ont, c.tool_axis), 1);
    const auto& all = host::geom::view_orientations();
    std::vector<Rows> got;
    for (std::size_t i = before; i < all.size(); ++i) {
      got.push_back(z_of(all[i]));
      EXPECT_EQ(all[i].view, 77u) << c.what;
    }
    EXPECT_EQ(got, c.z_axes) << c.what;
  }
  // An operation governed by no MCS is oriented to the identity.
  EXPECT_FALSE(OPR_ask_msys(nullptr, msys));
}

}  // namespace
