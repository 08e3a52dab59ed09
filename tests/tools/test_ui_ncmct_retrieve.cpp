// Retrieving tools from the tool library: the class, search and result
// dialogs with their Back and Cancel, the group the navigator selection
// names, the mounting report and the refusal of the library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/cam/setup.hpp"
#include "host/cam/tool_library.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "sample_tool_library.hpp"
#include "tools/ui_ncmct_retrieve.hpp"

namespace ncmct_retrieve_test {

using ::testing::ElementsAre;

constexpr const char* kMill10 = "TLIB_MILL_001  End Mill 10 mm";
constexpr const char* kMill16 = "TLIB_MILL_002  End Mill 16 mm";

class RetrieveToolsTest : public host::testing::HostTest {
 protected:
  RetrieveToolsTest() {
    host::testing::use_sample_tool_library();
    carrier = setup.create_group(CAM_CLASS_NCMCT_TURRET, "CARRIER_1", root);
    pocket1 = setup.create_group(CAM_CLASS_NCMCT_POCKET, "POCKET_1", carrier);
    pocket2 = setup.create_group(CAM_CLASS_NCMCT_POCKET, "POCKET_2", carrier);
    mounted = setup.create_group(CAM_CLASS_CUTTER, "MOUNTED", pocket1);
  }

  // Queues the three dialogs choosing one milling tool.
  void choose_mill10() {
    ui.expect("Library Class Selection").set("Class", "MILLING").ok();
    ui.expect("Search Criteria").ok();
    ui.expect("Search Result").set("Tools", kMill10).ok();
  }

  std::vector<std::string> dialog_titles() const {
    std::vector<std::string> titles;
    for (const auto& dialog : ui.dialogs()) titles.push_back(dialog.title);
    return titles;
  }

  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  PARAM* root = setup.machine_root();
  PARAM* carrier = nullptr;
  PARAM* pocket1 = nullptr;
  PARAM* pocket2 = nullptr;
  PARAM* mounted = nullptr;
};

TEST_F(RetrieveToolsTest, TheSelectionNamesTheGroupThatReceivesTheTools) {
  struct Row {
    const char* what;
    PARAM* selected;
    PARAM* receives;
  };
  const Row rows[] = {
      {"nothing selected", nullptr, pocket2},       // the free pocket below the root
      {"a free pocket", pocket2, pocket2},
      {"a tool in a taken pocket", mounted, root},  // its pocket is taken: the generic list
      {"an operation", sample.objects().cavity_mill, pocket2},
      {"a program group", sample.objects().program, pocket2},
  };
  for (const Row& row : rows) {
    choose_mill10();
    const std::size_t before = setup.object_count();
    PARAM* group = UI_NCMCT_retrieve_tools(root, row.selected);
    EXPECT_EQ(group, row.receives) << row.what;
    ASSERT_EQ(setup.object_count(), before + 1) << row.what;
    const PARAM* tool = setup.objects().back();
    EXPECT_EQ(CUTTER_ask_description(tool), "End Mill 10 mm") << row.what;
    EXPECT_EQ(setup.parent(tool, CAM_VIEW_MACHINE), row.receives) << row.what;
    setup.remove(const_cast<PARAM*>(tool));
  }
}

TEST_F(RetrieveToolsTest, BackStepsToTheDialogBeforeAndTheSearchUsesTheChosenClassAndCriteria) {
  ui.expect("Library Class Selection").set("Class", "MILLING").ok();
  ui.expect("Search Criteria").back();
  ui.expect("Library Class Selection").set("Class", "MILLING").ok();
  ui.expect("Search Criteria").set("Minimum Diameter", "8").ok();
  ui.expect("Search Result").back();
  ui.expect("Search Criteria").ok();
  ui.expect("Search Result").set("Tools", std::string(kMill10) + "," + kMill16).ok();
  PARAM* group = UI_NCMCT_retrieve_tools(root, nullptr);
  EXPECT_THAT(dialog_titles(), ElementsAre("Library Class Selection", "Search Criteria", "Library Class Selection",
                                           "Search Criteria", "Search Result", "Search Criteria", "Search Result"));
  // The criteria stay between showings: the last result offers the two large mills only.
  const auto& result = ui.dialogs().back();
  EXPECT_EQ(result.cue, "Select one or more tools to retrieve");
  EXPECT_EQ(result.help_context, "UI_CAM_LIB_TOOL_RESULT");
  ASSERT_FALSE(result.at_show.empty());
  EXPECT_THAT(result.at_show[0].choices, ElementsAre(kMill10, kMill16));
  // One free pocket: the second tool goes to the generic list and is reported.
  EXPECT_EQ(group, root);
  EXPECT_EQ(setup.members(pocket2).size(), 1u);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Tool Mounting");
  EXPECT_THAT(ui.messages()[0].lines,
              ElementsAre("The following tools were not placed in pockets because there\n"
                          "were no pockets available or the holding systems did not match:",
                          "TLIB_MILL_002"));
}

TEST_F(RetrieveToolsTest, CancelOrNoChoiceAtAnyStepRetrievesNothing) {
  struct Row {
    const char* what;
    std::function<void(host::ScriptedDriver&)> steps;
  };
  const Row rows[] = {
      {"class cancelled", [](host::ScriptedDriver& d) { d.expect("Library Class Selection").cancel(); }},
      {"class back", [](host::ScriptedDriver& d) { d.expect("Library Class Selection").back(); }},
      {"search cancelled",
       [](host::ScriptedDriver& d) {
         d.expect("Library Class Selection").ok();
         d.expect("Search Criteria").cancel();
       }},
      {"result cancelled",
       [](host::ScriptedDriver& d) {
         d.expect("Library Class Selection").ok();
         d.expect("Search Criteria").ok();
         d.expect("Search Result").set("Tools", kMill10).cancel();
       }},
      {"no row chosen",
       [](host::ScriptedDriver& d) {
         d.expect("Library Class Selection").ok();
         d.expect("Search Criteria").ok();
         d.expect("Search Result").ok();
       }},
  };
  for (const Row& row : rows) {
    row.steps(ui);
    const std::size_t before = setup.object_count();
    EXPECT_EQ(UI_NCMCT_retrieve_tools(root, nullptr), nullptr) << row.what;
    EXPECT_EQ(setup.object_count(), before) << row.what;
    EXPECT_EQ(ui.pending(), 0u) << row.what;
  }
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(RetrieveToolsTest, AGroupThatCannotHoldToolsIsReportedAndNothingIsMade) {
  carrier->library_object = true;  // a carrier taken from a library takes no new members
  choose_mill10();
  const std::size_t before = setup.object_count();
  EXPECT_EQ(UI_NCMCT_retrieve_tools(root, carrier), nullptr);
  EXPECT_EQ(setup.object_count(), before);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].kind, host::MessageKind::Error);
  EXPECT_EQ(ui.messages()[0].title, "Error when retrieving tools");
  EXPECT_THAT(ui.messages()[0].lines, ElementsAre("\"CARRIER_1\" cannot hold tools from the library"));
}

TEST_F(RetrieveToolsTest, ATargetPocketTakesTheFirstToolThatFitsAndEachRefusedOneWarnsAndGoesGeneric) {
  constexpr const char* kBall6 = "TLIB_MILL_003  Ball Mill 6 mm";
  ui.expect("Library Class Selection").set("Class", "MILLING").ok();
  ui.expect("Search Criteria").ok();
  ui.expect("Search Result").set("Tools", std::string(kMill10) + "," + kMill16 + "," + kBall6).ok();
  const std::size_t generic_before = host::cam::generic_mounts().size();
  PARAM* group = UI_NCMCT_retrieve_tools(root, pocket2);
  // The first tool fits the free pocket; the pocket is then taken.
  ASSERT_EQ(setup.members(pocket2).size(), 1u);
  EXPECT_EQ(CUTTER_ask_library_reference(setup.members(pocket2)[0]), "TLIB_MILL_001");
  // The two others are in the generic list, in the order chosen, each with its own warning.
  const auto& generic = host::cam::generic_mounts();
  ASSERT_EQ(generic.size(), generic_before + 2);
  EXPECT_EQ(CUTTER_ask_library_reference(generic[generic_before]), "TLIB_MILL_002");
  EXPECT_EQ(CUTTER_ask_library_reference(generic[generic_before + 1]), "TLIB_MILL_003");
  EXPECT_EQ(setup.parent(generic[generic_before], CAM_VIEW_MACHINE), root);
  EXPECT_EQ(group, root);  // the group of the last tool
  ASSERT_EQ(ui.messages().size(), 2u);
  const char* const refs[] = {"TLIB_MILL_002", "TLIB_MILL_003"};
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(ui.messages()[i].kind, host::MessageKind::Warning);
    EXPECT_EQ(ui.messages()[i].title, "Tool Mounting");
    EXPECT_THAT(ui.messages()[i].lines,
                ElementsAre(std::string("The holding systems of the tool ") + refs[i] +
                            "\nand the selected pocket do not match.\nThe tool cannot be mounted and will be\n"
                            "put to the generic list."));
  }
}

TEST_F(RetrieveToolsTest, TheMountingWarningHoldsAReferenceOfAnyLengthWhole) {
  const std::string long_ref = "TLIB_" + std::string(3000, 'X');
  host::cam::tool_library_records().push_back({long_ref, "LONG", "LONG_TOOL", "Long", 4.0, ""});
  ui.expect("Library Class Selection").set("Class", "LONG").ok();
  ui.expect("Search Criteria").ok();
  ui.expect("Search Result").set("Tools", long_ref + "  Long").ok();
  UI_NCMCT_retrieve_tools(root, pocket1);  // pocket1 holds a tool already
  ASSERT_EQ(ui.messages().size(), 1u);
  ASSERT_EQ(ui.messages()[0].lines.size(), 1u);
  EXPECT_NE(ui.messages()[0].lines[0].find(long_ref + "\nand the selected pocket"), std::string::npos);
}

TEST_F(RetrieveToolsTest, WithAClassNameTheClassDialogIsSkippedAndBackOrAnUnknownClassEnds) {
  struct Row {
    const char* what;
    const char* class_name;
    std::function<void(host::ScriptedDriver&)> steps;
    std::vector<std::string> titles;
    bool retrieves;
  };
  const Row rows[] = {
      {"unknown class ends quietly", "NO_SUCH_CLASS", [](host::ScriptedDriver&) {}, {}, false},
      {"back in the search ends", "MILLING",
       [](host::ScriptedDriver& d) { d.expect("Search Criteria").back(); }, {"Search Criteria"}, false},
      {"cancel in the search ends", "MILLING",
       [](host::ScriptedDriver& d) { d.expect("Search Criteria").cancel(); }, {"Search Criteria"}, false},
      {"back in the result steps to the search", "MILLING",
       [](host::ScriptedDriver& d) {
         d.expect("Search Criteria").ok();
         d.expect("Search Result").back();
         d.expect("Search Criteria").ok();
         d.expect("Search Result").set("Tools", kMill16).ok();
       },
       {"Search Criteria", "Search Result", "Search Criteria", "Search Result"}, true},
  };
  for (const Row& row : rows) {
    const std::size_t dialogs_before = ui.dialogs().size();
    row.steps(ui);
    const std::size_t before = setup.object_count();
    PARAM* group = UI_NCMCT_retrieve_tools_no_class_selection(root, nullptr, row.class_name);
    const std::vector<std::string> titles = dialog_titles();
    EXPECT_EQ(std::vector<std::string>(titles.begin() + static_cast<std::ptrdiff_t>(dialogs_before), titles.end()),
              row.titles)
        << row.what;
    EXPECT_EQ(group != nullptr, row.retrieves) << row.what;
    EXPECT_EQ(setup.object_count(), before + (row.retrieves ? 1 : 0)) << row.what;
    EXPECT_EQ(ui.pending(), 0u) << row.what;
    EXPECT_TRUE(ui.messages().empty()) << row.what;
  }
}

TEST_F(RetrieveToolsTest, TheSearchDialogsAloneRetrieveNothingAndPushTheirHelpContexts) {
  ui.expect("Library Class Selection").set("Class", "MILLING").ok();
  ui.expect("Search Criteria").ok();
  ui.expect("Search Result").set("Tools", std::string(kMill10) + "," + kMill16).ok();
  const std::size_t before = setup.object_count();
  EXPECT_THAT(ncmct_tool_search_dialogs(nullptr), ElementsAre("TLIB_MILL_001", "TLIB_MILL_002"));
  EXPECT_EQ(setup.object_count(), before);
  std::vector<std::string> contexts;
  for (const auto& dialog : ui.dialogs()) contexts.push_back(dialog.help_context);
  EXPECT_THAT(contexts, ElementsAre("UI_CAM_LIB_TOOL_CLASS", "UI_CAM_LIB_TOOL_SEARCH", "UI_CAM_LIB_TOOL_RESULT"));
}

}  // namespace ncmct_retrieve_test
