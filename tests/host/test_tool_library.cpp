// The host's tool library: search by class and criteria, and retrieval of
// records into a machine-tool group, mounted in free carrier pockets, with
// its refusals and undo.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/setup.hpp"
#include "host/cam/tool_library.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "sample_tool_library.hpp"

namespace tool_library_test {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Checks library search, retrieval into a setup and the postprocessor's preload lookup against the
// sample library and session. The fixture opens the session and installs the library; tests that
// need pockets then call add_carrier. Retrieval changes the setup, so object counts taken
// beforehand show whether an undo or a refusal left anything behind. Refusals arrive as
// host::Error, whose code and message are both compared.
constexpr int kUseToolHolder = 6118;
// Read with ask_string, while kUseToolHolder is read with ask_logical; a tool whose record names
// no holder answers false to the latter.
constexpr int kHolderLibref = 1063;

class ToolLibraryTest : public host::testing::HostTest {
 protected:
  ToolLibraryTest() { host::testing::use_sample_tool_library(); }

  // A carrier with two pockets under the machine root; the first holds a tool.
  void add_carrier() {
    carrier = setup.create_group(CAM_CLASS_NCMCT_TURRET, "CARRIER_1", setup.machine_root());
    pocket1 = setup.create_group(CAM_CLASS_NCMCT_POCKET, "POCKET_1", carrier);
    pocket2 = setup.create_group(CAM_CLASS_NCMCT_POCKET, "POCKET_2", carrier);
    // The occupant makes pocket1 unusable for retrieval, which leaves pocket2 as the one free
    // pocket of this carrier.
    setup.create_group(CAM_CLASS_CUTTER, "MOUNTED", pocket1);
  }

  // The session must be declared before the two references below: members are initialized in
  // declaration order, and both references are taken from it.
  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  const host::testing::SampleObjects& o = sample.objects();
  // These stay null until add_carrier runs, so a test that uses a pocket has to call it first.
  PARAM* carrier = nullptr;
  PARAM* pocket1 = nullptr;
  PARAM* pocket2 = nullptr;
};

TEST_F(ToolLibraryTest, SearchFindsTheRecordsOfAClassThatMeetTheCriteria) {
  EXPECT_THAT(TLIB_ask_classes(), ElementsAre("MILLING", "DRILLING"));
  // An inch record (its diameter held in millimetres) for the unit filter.
  host::cam::tool_library_records().push_back(
      {"TLIB_MILL_INCH", "MILLING", "END_MILL_HALF_INCH", "End Mill 1/2 in", 12.7, "", false, 1});
  // One search and the librefs it must give, in order. The criteria are a libref prefix, a least
  // and a greatest diameter, and the unit; a row with {} sets no filter and finds metric and inch
  // records alike.
  struct Row {
    const char* class_name;
    TLIB_criteria_s criteria;
    std::vector<std::string> found;
  };
  // A diameter limit of 0.0 means no limit, and the greatest diameter is inclusive: 10.0 still
  // finds the 10 mm TLIB_MILL_001. Prefixes match whatever their case, as "tlib_mill_00" shows;
  // there the range 7.0 to 12.0 then drops the smaller TLIB_MILL_003 and the larger TLIB_MILL_002.
  const Row rows[] = {
      {"MILLING", {}, {"TLIB_MILL_001", "TLIB_MILL_002", "TLIB_MILL_003", "TLIB_MILL_INCH"}},
      {"MILLING", {"", 8.0, 0.0}, {"TLIB_MILL_001", "TLIB_MILL_002", "TLIB_MILL_INCH"}},
      {"MILLING", {"", 0.0, 10.0}, {"TLIB_MILL_001", "TLIB_MILL_003"}},
      {"MILLING", {"tlib_mill_00", 7.0, 12.0}, {"TLIB_MILL_001"}},
      {"MILLING", {"TLIB_DR", 0.0, 0.0}, {}},
      {"DRILLING", {}, {"TLIB_DRILL_001"}},
      // The unit filter: the sample records are metric; -1 takes any.
      {"MILLING", {"", 0.0, 0.0, 0}, {"TLIB_MILL_001", "TLIB_MILL_002", "TLIB_MILL_003"}},
      {"MILLING", {"", 0.0, 0.0, 1}, {"TLIB_MILL_INCH"}},
      {"MILLING", {"", 0.0, 12.0, -1}, {"TLIB_MILL_001", "TLIB_MILL_003"}},
      {"MILLING", {"", 12.0, 0.0, -1}, {"TLIB_MILL_002", "TLIB_MILL_INCH"}},
  };
  for (const Row& row : rows)
    EXPECT_THAT(TLIB_search(row.class_name, row.criteria), ElementsAreArray(row.found))
        << row.class_name << " " << row.criteria.libref_prefix << " " << row.criteria.min_diameter;
  // An unknown class is an error, unlike a known class without a match, which gives an empty list
  // as the "TLIB_DR" row does.
  try {
    TLIB_search("TURNING", {});
    ADD_FAILURE() << "an unknown class was searched";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), TLIB_kUnknownClass);
    EXPECT_THAT(error.message(), ::testing::HasSubstr("\"TURNING\""));
  }
}

TEST_F(ToolLibraryTest, ToolsGoIntoFreeCarrierPocketsThenIntoTheGenericListAndUndoTakesThemBack) {
  add_carrier();
  // Counted after add_carrier and before the mark, so the undo is expected to remove the two tools
  // but keep the carrier and its pockets.
  const std::size_t before = setup.object_count();
  const UNDO_mark_t mark = UNDO_set_mark("Retrieve");
  const auto retrieved = TLIB_retrieve_tools(setup.machine_root(), {"TLIB_MILL_001", "TLIB_MILL_003"});
  // The checks below index both results, so a wrong count has to end the test here.
  ASSERT_EQ(retrieved.size(), 2u);
  // The first pocket is taken: the first tool goes to the second; no pocket
  // is left for the next one, which joins the root's own members.
  EXPECT_EQ(retrieved[0].group, pocket2);
  EXPECT_TRUE(retrieved[0].in_pocket);
  EXPECT_EQ(setup.parent(retrieved[0].tool, CAM_VIEW_MACHINE), pocket2);
  EXPECT_EQ(retrieved[1].group, setup.machine_root());
  EXPECT_FALSE(retrieved[1].in_pocket);
  EXPECT_EQ(setup.members(setup.machine_root()).back(), retrieved[1].tool);

  const PARAM* mill = retrieved[0].tool;
  EXPECT_EQ(mill->name(), "END_MILL_D10");
  EXPECT_EQ(CUTTER_ask_description(mill), "End Mill 10 mm");
  EXPECT_TRUE(NCMCT_is_library_object(mill));
  EXPECT_TRUE(mill->ask_logical(kUseToolHolder));
  EXPECT_EQ(mill->ask_string(kHolderLibref), "HLD_SK40_D10");
  EXPECT_FALSE(retrieved[1].tool->ask_logical(kUseToolHolder)) << "the ball mill has no holder";

  UNDO_undo_to_mark(mark);
  EXPECT_EQ(setup.object_count(), before);
  // After the undo the pointer serves merely as an address to look up; nothing may be read through
  // it any more.
  EXPECT_FALSE(setup.holds(mill));
  EXPECT_TRUE(setup.members(pocket2).empty());
}

TEST_F(ToolLibraryTest, ANameTakenInTheSetupGetsASuffixAndATakenPocketSendsToolsToTheRoot) {
  add_carrier();
  // The lower-case name still counts as taken for END_MILL_D10, so names are compared without
  // regard to case. The first tool gets _1, and the second, finding that taken too, gets _2.
  setup.create_group(CAM_CLASS_CUTTER, "end_mill_d10");
  const auto retrieved = TLIB_retrieve_tools(pocket1, {"TLIB_MILL_001", "TLIB_MILL_001"});
  ASSERT_EQ(retrieved.size(), 2u);
  EXPECT_EQ(retrieved[0].tool->name(), "END_MILL_D10_1");
  EXPECT_EQ(retrieved[1].tool->name(), "END_MILL_D10_2");
  for (const auto& tool : retrieved) {
    // Asking for an occupied pocket does not search its neighbours: pocket2 is free, yet both
    // tools go to the machine root.
    EXPECT_EQ(tool.group, setup.machine_root());
    EXPECT_FALSE(tool.in_pocket);
  }
}

// The postprocessor's preloads of a reference, asked for one at a time by
// their number from 1: in the order they are listed, whatever other
// references lie between them; nothing past the last, for 0, or for a
// reference it does not list (not even one that begins alike).
TEST_F(ToolLibraryTest, APostprocessorAnswersAReferencesPreloadsInTheirListedOrder) {
  PARAM* root = setup.machine_root();
  host::cam::set_machine_preloads(root, {{"R1", "A", "1"}, {"R2", "B", "2"}, {"R1", "", "3"}, {"R3", "C", "4"},
                                         {"R1", "D", "5"}, {"R2", "E", "6"}});
  NCMCT_post_s* post = NCMCT_create_post_from_machine(root);
  ASSERT_NE(post, nullptr);
  // Asks for number 1, 2 and so on until the lookup answers false, so a lookup that never refused
  // would loop forever. The entry must agree with the separate carrier and pocket outputs.
  const auto preloads_of = [post](const std::string& libref) {
    std::vector<std::string> found;
    std::string carrier_id, pocket_id;
    ZAD_POST_pocket_preload_s entry;
    for (int n = 1; NCMCT_search_libref_in_post(post, libref, n, &carrier_id, &pocket_id, &entry); ++n) {
      EXPECT_EQ(entry.libref, libref);
      EXPECT_EQ(entry.carrier_id, carrier_id);
      EXPECT_EQ(entry.pocket_id, pocket_id);
      found.push_back(carrier_id + ":" + pocket_id);
    }
    return found;
  };
  // The second R1 preload has an empty carrier; it still takes its number and is answered with the
  // empty carrier, hence ":3".
  EXPECT_THAT(preloads_of("R1"), ElementsAre("A:1", ":3", "D:5"));
  EXPECT_THAT(preloads_of("R2"), ElementsAre("B:2", "E:6"));
  EXPECT_THAT(preloads_of("R3"), ElementsAre("C:4"));
  EXPECT_TRUE(preloads_of("R").empty());
  EXPECT_FALSE(NCMCT_search_libref_in_post(post, "R1", 0, nullptr, nullptr, nullptr));
  EXPECT_FALSE(NCMCT_search_libref_in_post(nullptr, "R1", 1, nullptr, nullptr, nullptr));
  // The post made by NCMCT_create_post_from_machine belongs to the caller; destroying it must
  // bring the count of live posts back to 0.
  post->destroy();
  EXPECT_EQ(host::cam::live_machine_posts(), 0);
}

TEST_F(ToolLibraryTest, BadInputIsRefusedWithAMessageAndMakesNothing) {
  add_carrier();
  PARAM* library_turret = setup.create_group(CAM_CLASS_NCMCT_TURRET, "LIB_TURRET", setup.machine_root());
  // The flag alone causes the refusal: CARRIER_1 is of the same class under the same root, but a
  // library object may not receive tools.
  library_turret->library_object = true;
  struct Row {
    const char* what;
    PARAM* group;
    std::vector<std::string> librefs;
    int code;
    const char* says;
  };
  // In the first row a valid libref precedes the unknown one, so an unchanged object count shows
  // that a list refused part-way leaves no tool from its valid entries.
  const Row rows[] = {
      {"unknown entry", setup.machine_root(), {"TLIB_MILL_001", "no_such_tool"}, TLIB_kUnknownEntry,
       "no entry \"no_such_tool\""},
      {"program group", o.program, {"TLIB_MILL_001"}, TLIB_kCannotHoldTools, "\"PROGRAM\" cannot hold tools"},
      {"a tool", o.mill_d12, {"TLIB_MILL_001"}, TLIB_kCannotHoldTools, "\"MILL_D12\" cannot hold tools"},
      {"library turret", library_turret, {"TLIB_MILL_001"}, TLIB_kCannotHoldTools, "\"LIB_TURRET\""},
      {"no group", nullptr, {"TLIB_MILL_001"}, TLIB_kCannotHoldTools, "No group cannot hold tools"},
  };
  for (const Row& row : rows) {
    const std::size_t before = setup.object_count();
    try {
      TLIB_retrieve_tools(row.group, row.librefs);
      ADD_FAILURE() << row.what << ": retrieved";
    } catch (const host::Error& error) {
      EXPECT_EQ(error.code(), row.code) << row.what;
      EXPECT_THAT(error.message(), ::testing::HasSubstr(row.says)) << row.what;
    }
    EXPECT_EQ(setup.object_count(), before) << row.what;
    // The free pocket would be the first place for a tool retrieved at the root, so it is checked
    // apart from the count.
    EXPECT_TRUE(setup.members(pocket2).empty()) << row.what;
  }
}

}  // namespace tool_library_test
