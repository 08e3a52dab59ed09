// Machining data of new feature geometry: the objects in ascending tag
// order, the operations the core could not serve, an error that ends the
// loop, and the report with its list form above ten operations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "feature_navigator/ui_mfm_mach_data.hpp"
#include "host/cam/features.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/setup.hpp"
#include "host/pool.hpp"
#include "host/toolkit/listing.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace mfm_mach_data_test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each test builds its own groups and operations in the sample setup, calls a UI_MFM function and
// then reads what the host recorded: the core calls, the messages shown, the listing and the log.
// The two helpers fill in the parents that the tests do not vary.
class MachDataTest : public host::testing::HostTest {
 protected:
  PARAM* feature_geometry(const std::string& name) {
    return setup.create_group(CAM_CLASS_FBM_GEOM, name, o.workpiece);
  }
  PARAM* operation_in(PARAM* geometry, const std::string& name) {
    return setup.create_operation(CAM_CLASS_PMOP_CV, name, o.program, o.mill_rough, geometry, o.mill_d12);
  }

  // Must stay the first of the three: members are initialised in the order they are declared, and
  // both references below are taken from it.
  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  const host::testing::SampleObjects& o = sample.objects();
};

TEST_F(MachDataTest, EachObjectInAscendingTagOrderAndTheOperationsNotServedInTheMap) {
  PARAM* first = feature_geometry("FBM_A");
  PARAM* second = feature_geometry("FBM_B");
  PARAM* served = operation_in(first, "SERVED");
  PARAM* refused = operation_in(second, "REFUSED");
  OPR_set_mach_data_error(refused, "no feeds for this material");
  // A precondition of the order check: if the tags did not rise with creation, the expected order
  // below would be the wrong one.
  ASSERT_LT(first->GetTag(), second->GetTag());

  std::map<unsigned int, int> failed;
  // The higher tag is written first, so the ascending order of the calls cannot simply come from
  // the order given here.
  UI_MFM_set_mach_data({second->GetTag(), first->GetTag()}, &failed);
  EXPECT_THAT(MFM_set_mach_data_calls(), ElementsAre(first->GetTag(), second->GetTag()));
  EXPECT_TRUE(MFM_ask_mach_data_set(served));
  EXPECT_FALSE(MFM_ask_mach_data_set(refused));
  EXPECT_THAT(failed, ElementsAre(std::pair<const unsigned int, int>(refused->GetTag(), MFM_kMachDataNotSet)));
}

TEST_F(MachDataTest, AnErrorOfTheCoreEndsTheLoopKeepingWhatWasEnteredAndIsNoted) {
  PARAM* first = feature_geometry("FBM_A");
  // Made between the two feature geometries so that the error falls in the middle of the run: the
  // first is already served by then and the last is still to come.
  PARAM* plain = setup.create_group(CAM_CLASS_MILL_GEOM, "NOT_FEATURES", o.workpiece);
  PARAM* last = feature_geometry("FBM_C");
  PARAM* refused = operation_in(first, "REFUSED");
  OPR_set_mach_data_error(refused, "no feeds");
  PARAM* after = operation_in(last, "AFTER");

  std::map<unsigned int, int> failed;
  EXPECT_NO_THROW(UI_MFM_set_mach_data({first->GetTag(), plain->GetTag(), last->GetTag()}, &failed));
  EXPECT_THAT(MFM_set_mach_data_calls(), ElementsAre(first->GetTag()));
  EXPECT_FALSE(MFM_ask_mach_data_set(after)) << "the loop goes no further than the error";
  // The entry was made before the error came up and has to survive it, or the user would never
  // hear of this operation.
  EXPECT_EQ(failed.count(refused->GetTag()), 1u);
  ASSERT_FALSE(ctx().log().empty());
  EXPECT_THAT(ctx().log().back(), HasSubstr("ui_mfnav_utils:"));
  EXPECT_THAT(ctx().log().back(), HasSubstr("error 1985003: the tag"));
  EXPECT_THAT(ctx().log().back(), HasSubstr("names no feature geometry"));
}

TEST_F(MachDataTest, TheReportIsAWarningBelowElevenLinesAndAListOfTenRowsFromEleven) {
  struct Row {
    int operations;
    int visible_rows;
  };
  // The heading and an empty line come before the operations: eight
  // operations give 10 lines, nine give 11.
  const Row rows[] = {{1, 0}, {8, 0}, {9, 10}, {12, 10}};
  // Counts on across the rows so that no name is used twice: the first row makes OP_1, the second
  // OP_2 to OP_9, the third OP_10 to OP_18.
  int made = 0;
  for (const Row& row : rows) {
    std::map<unsigned int, int> failed;
    std::vector<std::string> names;
    for (int i = 0; i < row.operations; ++i) {
      PARAM* op = operation_in(o.workpiece, "OP_" + std::to_string(++made));
      failed[op->GetTag()] = MFM_kMachDataNotSet;
      names.push_back(op->name());
    }
    ui.answer("OK");
    // Messages pile up over the rows, so each pass checks for exactly one more than before.
    const std::size_t before = ui.messages().size();
    UI_MFM_report_set_mach_data_errors(failed);
    ASSERT_EQ(ui.messages().size(), before + 1) << row.operations;
    const auto& shown = ui.messages().back();
    EXPECT_EQ(shown.kind, host::MessageKind::Warning);
    EXPECT_EQ(shown.title, "Set Machining Data");
    // 0 stands for the plain warning. Twelve operations give 14 lines, yet the list still shows 10
    // rows at a time.
    EXPECT_EQ(shown.visible_rows, row.visible_rows) << row.operations;
    EXPECT_EQ(shown.buttons, (std::vector<std::string>{"OK", "&Show Details"})) << row.operations;
    std::vector<std::string> lines{"The machining data was not set for the following operations", ""};
    // The names are in order of creation while the map is in order of tags; the comparison relies
    // on both being the same.
    lines.insert(lines.end(), names.begin(), names.end());
    EXPECT_EQ(shown.lines, lines) << row.operations;
  }
  EXPECT_TRUE(host::listing_lines().empty()) << "OK shows no details";
}

TEST_F(MachDataTest, NamesAreCutToThirtyCharactersAndAGoneOperationIsListedByItsTag) {
  // 26 letters and 4 digits, exactly at the limit. The first name must come through whole, and the
  // second, with 33 characters, loses its XYZ, which is why the same text is expected twice.
  const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  PARAM* exact = operation_in(o.workpiece, thirty);
  PARAM* longer = operation_in(o.workpiece, thirty + "XYZ");
  std::map<unsigned int, int> failed{{exact->GetTag(), MFM_kMachDataNotSet},
                                     {longer->GetTag(), MFM_kMachDataNotSet},
                                     {999999u, MFM_kMachDataNotSet}};
  ui.answer("OK");
  UI_MFM_report_set_mach_data_errors(failed);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_THAT(ui.messages()[0].lines,
              ElementsAre("The machining data was not set for the following operations", "", thirty, thirty,
                          "<999999>"));
}

TEST_F(MachDataTest, ShowDetailsHandsTheMapToTheDetailsListInBothForms) {
  // With the deleted operation added below, 2 gives 3 entries and 5 lines, a plain warning, while
  // 9 gives 10 entries and 12 lines, the list form.
  for (int operations : {2, 9}) {
    // The listing would otherwise still hold the lines of the first pass and upset the size check.
    host::clear_listing();
    std::map<unsigned int, int> failed;
    for (int i = 0; i < operations; ++i) {
      PARAM* op = operation_in(o.workpiece, "OP_" + std::to_string(operations) + "_" + std::to_string(i));
      OPR_set_mach_data_error(op, "no feeds");
      failed[op->GetTag()] = 7;
    }
    failed[999999u] = 8;  // an operation deleted since: listed by its tag
    ui.answer("&Show Details");
    UI_MFM_report_set_mach_data_errors(failed);
    const auto& listed = host::listing_lines();
    // One line for each entry and one for the heading: 4 lines in the first pass, 11 in the
    // second.
    ASSERT_EQ(listed.size(), failed.size() + 1) << operations;
    EXPECT_EQ(listed[0], "Operations whose machining data was not set:");
    // The number comes from the map and the text from the operation itself, so a deleted operation
    // has a number but no text.
    EXPECT_EQ(listed[1], "OP_" + std::to_string(operations) + "_0: error 7, no feeds");
    EXPECT_EQ(listed.back(), "<999999>: error 8");
  }
}

TEST_F(MachDataTest, AFailureOnTheWayIsStampedReportedAndShowsNothing) {
  std::map<unsigned int, int> failed{{operation_in(o.workpiece, "OP")->GetTag(), MFM_kMachDataNotSet}};
  // Armed only after the operation and the map exist, so that the allocation that fails is one
  // made by the report.
  host::pool_fail_next_allocation();
  EXPECT_NO_THROW(UI_MFM_report_set_mach_data_errors(failed));
  EXPECT_TRUE(ui.messages().empty());
  ASSERT_FALSE(ctx().log().empty());
  EXPECT_THAT(ctx().log().back(), HasSubstr("ui_mfnav_utils"));
}

TEST(MachDataSameString, IgnoresLetterCaseOnly) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // Null counts as empty. In ASCII '[' and '{' differ by the same single bit as a capital and its
  // small letter, so a comparison that just masks that bit would wrongly take the last pair as
  // equal.
  const Case cases[] = {{"Hole_Depth", "HOLE_depth", true}, {"", "", true},        {nullptr, "", true},
                        {"Hole", "Holes", false},            {"Hole", "Hale", false}, {"a[", "A{", false}};
  for (const Case& c : cases)
    EXPECT_EQ(UI_MFM_is_same_str(c.a, c.b), c.same) << (c.a ? c.a : "(null)") << " / " << c.b;
}

}  // namespace mfm_mach_data_test
