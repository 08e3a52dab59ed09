// Retrieving tools from the tool library: the class, search and result
// dialogs with their Back and Cancel, the group the navigator selection
// names, the mounting report and the refusal of the library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/cam/application.hpp"
#include "host/cam/custom_dialog_part.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/tool_export.hpp"
#include "host/file.hpp"
#include "host/parts.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/env.hpp"
#include "host/journal.hpp"
#include "host/toolkit/help.hpp"
#include "host/units.hpp"
#include "host/cam/tool_library.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "sandbox.hpp"
#include "sample_tool_library.hpp"
#include "tools/CamUI_ToolDisplay.hpp"
#include "tools/ui_ncmct_retrieve.hpp"

namespace ncmct_retrieve_test {

using ::testing::ElementsAre;

// A row of the result list is the reference, two blanks and the description. Scripted choices must
// repeat this text exactly, and several rows are joined by commas.
constexpr const char* kMill10 = "TLIB_MILL_001  End Mill 10 mm";
constexpr const char* kMill16 = "TLIB_MILL_002  End Mill 16 mm";

// Builds a machine with one carrier and two pockets, the first of them taken. With a single free
// pocket it is known where the first tool goes and that a second one finds no place.
class RetrieveToolsTest : public host::testing::HostTest {
 protected:
  RetrieveToolsTest() {
    host::testing::use_sample_tool_library();
    carrier = setup.create_group(CAM_CLASS_NCMCT_TURRET, "CARRIER_1", root);
    pocket1 = setup.create_group(CAM_CLASS_NCMCT_POCKET, "POCKET_1", carrier);
    pocket2 = setup.create_group(CAM_CLASS_NCMCT_POCKET, "POCKET_2", carrier);
    // Makes pocket1 a taken pocket. This cutter gets no library reference, so it does not show up
    // in the location tables of the derived fixture either.
    mounted = setup.create_group(CAM_CLASS_CUTTER, "MOUNTED", pocket1);
  }

  // Queues the three dialogs choosing one milling tool.
  void choose_mill10() {
    ui.expect("Library Class Selection").set("Class", "MILLING").ok();
    ui.expect("Search Criteria").ok();
    ui.expect("Search Result").set("Tools", kMill10).ok();
  }

  // Lists the titles since the start of the test, so a test with a loop has to skip those of its
  // earlier rows.
  std::vector<std::string> dialog_titles() const {
    std::vector<std::string> titles;
    for (const auto& dialog : ui.dialogs()) titles.push_back(dialog.title);
    return titles;
  }

  // The order of these members matters: setup refers into sample, and root is asked from setup, so
  // both must be initialised after it.
  host::testing::SampleSession sample;
  SETUP& setup = sample.setup();
  PARAM* root = setup.machine_root();
  PARAM* carrier = nullptr;
  PARAM* pocket1 = nullptr;
  PARAM* pocket2 = nullptr;
  PARAM* mounted = nullptr;
};

// The selection is a hint, not a target that must be kept: something that is no place for a tool
// leads to the free pocket below the root, while a tool in a taken pocket leads to the root.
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
    // Counted after the dialogs are queued and before the call, so the difference is exactly what
    // the retrieval created.
    const std::size_t before = setup.object_count();
    PARAM* group = UI_NCMCT_retrieve_tools(root, row.selected);
    EXPECT_EQ(group, row.receives) << row.what;
    ASSERT_EQ(setup.object_count(), before + 1) << row.what;
    // New objects are appended, so the last one is the retrieved tool; the assertion above makes
    // sure there is one.
    const PARAM* tool = setup.objects().back();
    EXPECT_EQ(CUTTER_ask_description(tool), "End Mill 10 mm") << row.what;
    EXPECT_EQ(setup.parent(tool, CAM_VIEW_MACHINE), row.receives) << row.what;
    // Frees pocket2 again. Without this the second row would find no free pocket and its tool
    // would go to the root.
    setup.remove(const_cast<PARAM*>(tool));
  }
}

// Walks back once from the search and once from the result. Each Back shows the dialog before it
// again, and the titles prove that no step is skipped or repeated.
TEST_F(RetrieveToolsTest, BackStepsToTheDialogBeforeAndTheSearchUsesTheChosenClassAndCriteria) {
  ui.expect("Library Class Selection").set("Class", "MILLING").ok();
  ui.expect("Search Criteria").back();
  ui.expect("Library Class Selection").set("Class", "MILLING").ok();
  // A minimum of 8 keeps the mills of 10 and 16 mm and drops the ball mill of 6 mm. The search
  // dialog shown after the second Back is accepted without setting it again.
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
  // Each tool went through the setup's journalled interface.
  const auto& journal = host::journal();
  const std::string setup_tag = std::to_string(SETUP_ask_tag(&setup));
  ASSERT_GE(journal.size(), 2u);
  // The lines are looked up from the end, because building the setup may have written others
  // before. The tools are retrieved in the order chosen, one call for each.
  EXPECT_EQ(journal[journal.size() - 2], "CAM.CAMSetup.RetrieveTool(" + setup_tag + ", \"TLIB_MILL_001\")");
  EXPECT_EQ(journal.back(), "CAM.CAMSetup.RetrieveTool(" + setup_tag + ", \"TLIB_MILL_002\")");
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

// Each row leaves the dialogs at another point. The answer is null, the setup does not grow and no
// message appears, whether the user cancelled or accepted without choosing a row.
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
         // A tool is chosen here before the Cancel, which shows that the choice is dropped with
         // the dialog.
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
    // Nothing left in the script means that every queued dialog was really shown, so the retrieval
    // did not end at an earlier step than the row describes.
    EXPECT_EQ(ui.pending(), 0u) << row.what;
  }
  EXPECT_TRUE(ui.messages().empty());
}

// The tools go through the setup interface of the application: the
// inspection application's own in it, the CAM one otherwise.
TEST_F(RetrieveToolsTest, TheInspectionApplicationRetrievesThroughItsOwnSetupInterface) {
  const std::string setup_tag = std::to_string(SETUP_ask_tag(&setup));
  // The row with false comes last, so the application is back in its usual mode when the loop
  // ends.
  const std::pair<bool, std::string> rows[] = {{true, "CAM.InspectionSetup"}, {false, "CAM.CAMSetup"}};
  for (const auto& [inspection, interface_name] : rows) {
    host::cam::set_inspection_application(inspection);
    choose_mill10();
    ASSERT_NE(UI_NCMCT_retrieve_tools(root, nullptr), nullptr) << interface_name;
    EXPECT_EQ(host::journal().back(), interface_name + ".RetrieveTool(" + setup_tag + ", \"TLIB_MILL_001\")");
    // Empties the pocket so that the second row starts from the same machine as the first.
    for (PARAM* member : setup.members(pocket2)) setup.remove(member);
  }
}

// Around the dialogs the tool library is the core's assembly library and
// the custom dialog part is loaded once tools are chosen; both are given
// back after the retrieval, also when it fails.
TEST_F(RetrieveToolsTest, TheAssemblyLibraryAndTheCustomDialogPartAreGivenBackAfterARetrieval) {
  host::testing::Sandbox sandbox;
  const std::string part_file = sandbox.path("custom_dialogs.prt");
  // The part is written as a real file first, so that both the retrieval and the explicit load in
  // the third row have something to open.
  host::write_file_atomically(part_file, "custom dialogs\n");
  host::cam::set_custom_dialog_part_file(part_file);
  ZID_arssion cam_session;
  ZID_arssion_set_current(&cam_session);
  ZQS::DBC* tool_database = ZID_arssion_ask_tool_database(ZID_arssion_ask_current());
  ASSERT_NE(tool_database, nullptr);
  struct Row {
    const char* what;
    bool machine_refuses;  // the machine root was taken from a library: it takes no tools
    bool part_loaded_before;
  };
  // Three paths through the same clean-up: a success, a refusal by the machine, and a part that
  // someone else had loaded, which the retrieval must not unload.
  const Row rows[] = {{"a retrieval", false, false},
                      {"a failing retrieval", true, false},
                      {"the part loaded before", false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    tag_t earlier = NULL_TAG;
    if (row.part_loaded_before) {
      ASSERT_EQ(PART_load(part_file.c_str(), &earlier), 0);
    }
    // Taken after the early load, so the number already includes a part loaded before. An equal
    // number afterwards then means the same thing in all three rows.
    const int loaded_before = host::parts::loaded_beside_work_part();
    // Marking the root as a library object makes the machine refuse the tool. The dialogs still
    // run, so the failure comes after the tools are chosen.
    root->library_object = row.machine_refuses;
    ZQS::DBC* during = nullptr;
    ui.expect("Library Class Selection").set("Class", "MILLING").ok();
    // What the core holds while the search dialog waits.
    ui.expect("Search Criteria").run("look", [&] { during = host::cam::assembly_library_dbc(); }).ok();
    ui.expect("Search Result").set("Tools", kMill10).ok();
    const std::size_t before = setup.object_count();
    PARAM* group = UI_NCMCT_retrieve_tools(root, nullptr);
    EXPECT_EQ(group != nullptr, !row.machine_refuses);
    EXPECT_EQ(setup.object_count(), before + (row.machine_refuses ? 0 : 1));
    EXPECT_EQ(during, tool_database);
    // Back to null in the failing row too, so the clean-up does not depend on the retrieval
    // reaching its normal end.
    EXPECT_EQ(host::cam::assembly_library_dbc(), nullptr);
    // Unloaded when this retrieval loaded it; a part loaded before stays.
    EXPECT_EQ(host::parts::loaded_beside_work_part(), loaded_before);
    if (row.machine_refuses) {
      ASSERT_FALSE(ui.messages().empty());
      EXPECT_EQ(ui.messages().back().title, "Error when retrieving tools");
      // The code's decoded text, not the refusal's own message.
      EXPECT_THAT(ui.messages().back().lines, ElementsAre("The group cannot hold tools from the library."));
    }
    // The test unloads what it loaded itself; the retrieval had to leave it alone.
    if (row.part_loaded_before) PART_unload(earlier);
    // The root is shared by the rows, so the refusal must be taken back before the next one.
    root->library_object = false;
    for (PARAM* member : setup.members(pocket2)) setup.remove(member);
  }
  // The session is a local variable and would otherwise stay current after it is gone.
  ZID_arssion_set_current(nullptr);
}

// With a pocket selected, a tool that does not get into it is reported at once with a warning of
// its own. Without a selection the refused tools are gathered into one report at the end.
TEST_F(RetrieveToolsTest, ATargetPocketTakesTheFirstToolThatFitsAndEachRefusedOneWarnsAndGoesGeneric) {
  constexpr const char* kBall6 = "TLIB_MILL_003  Ball Mill 6 mm";
  ui.expect("Library Class Selection").set("Class", "MILLING").ok();
  ui.expect("Search Criteria").ok();
  ui.expect("Search Result").set("Tools", std::string(kMill10) + "," + kMill16 + "," + kBall6).ok();
  // The list is counted first, so the checks look at the entries added by this retrieval and not
  // at those there before.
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
  // TLIB_MILL_003 was last and went to the root, so the root is the answer although the first tool
  // sits in the selected pocket.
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

// A reference of 3005 characters would not fit a text buffer of usual size. Finding it together
// with the words that follow shows that nothing was cut in or after it.
TEST_F(RetrieveToolsTest, TheMountingWarningHoldsAReferenceOfAnyLengthWhole) {
  const std::string long_ref = "TLIB_" + std::string(3000, 'X');
  host::cam::tool_library_records().push_back({long_ref, "LONG", "LONG_TOOL", "Long", 4.0, ""});
  ui.expect("Library Class Selection").set("Class", "LONG").ok();
  ui.expect("Search Criteria").ok();
  ui.expect("Search Result").set("Tools", long_ref + "  Long").ok();
  // A taken pocket that is selected itself still counts as the target, so the tool is refused with
  // the warning. Selecting the tool inside it goes to the root instead.
  UI_NCMCT_retrieve_tools(root, pocket1);  // pocket1 holds a tool already
  ASSERT_EQ(ui.messages().size(), 1u);
  ASSERT_EQ(ui.messages()[0].lines.size(), 1u);
  EXPECT_NE(ui.messages()[0].lines[0].find(long_ref + "\nand the selected pocket"), std::string::npos);
}

// With the class given by name the search is the first dialog, so Back in it has nowhere to return
// to and ends the retrieval like a Cancel. Back in the result still leads to the search.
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
    // The driver keeps the dialogs of earlier rows, so the titles of this row are those from this
    // position on.
    const std::size_t dialogs_before = ui.dialogs().size();
    row.steps(ui);
    const std::size_t before = setup.object_count();
    PARAM* group = UI_NCMCT_retrieve_tools_no_class_selection(root, nullptr, row.class_name);
    const std::vector<std::string> titles = dialog_titles();
    // For the unknown class the slice is empty: the retrieval ends before it shows a dialog, and
    // the check further down finds no message either.
    EXPECT_EQ(std::vector<std::string>(titles.begin() + static_cast<std::ptrdiff_t>(dialogs_before), titles.end()),
              row.titles)
        << row.what;
    EXPECT_EQ(group != nullptr, row.retrieves) << row.what;
    EXPECT_EQ(setup.object_count(), before + (row.retrieves ? 1 : 0)) << row.what;
    EXPECT_EQ(ui.pending(), 0u) << row.what;
    EXPECT_TRUE(ui.messages().empty()) << row.what;
  }
}

// This is the dialog part of the retrieval on its own. It answers the chosen references in order
// and leaves the setup as it was, so the caller decides what to do with them.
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

// The inch record is stored with a diameter of 12.7 like a metric size, so it is its unit mark and
// not its size that keeps it out of the metric list.
TEST_F(RetrieveToolsTest, TheSearchOffersTheRecordsOfTheWorkPartsUnits) {
  // An inch mill beside the metric ones; the part's units choose the filter.
  host::cam::tool_library_records().push_back(
      {"TLIB_MILL_INCH", "MILLING", "END_MILL_HALF_INCH", "End Mill 1/2 in", 12.7, "", false, 1});
  struct Row {
    int part_units;
    std::vector<std::string> offered;
  };
  const Row rows[] = {
      {PART_UNITS_MM, {kMill10, kMill16, "TLIB_MILL_003  Ball Mill 6 mm"}},
      {PART_UNITS_INCH, {"TLIB_MILL_INCH  End Mill 1/2 in"}},
  };
  for (const Row& row : rows) {
    host::set_part_units(row.part_units);
    ui.expect("Library Class Selection").set("Class", "MILLING").ok();
    ui.expect("Search Criteria").ok();
    // Cancel is enough here: the driver has recorded the offered rows when the dialog was shown,
    // and the empty answer confirms that nothing was taken.
    ui.expect("Search Result").cancel();
    const std::size_t shown = ui.dialogs().size();
    EXPECT_TRUE(ncmct_tool_search_dialogs(nullptr).empty());
    // Counts just the three dialogs of this row, which makes sure that the last one is the result
    // list of the current units.
    ASSERT_EQ(ui.dialogs().size(), shown + 3);
    const auto& result = ui.dialogs().back();
    ASSERT_FALSE(result.at_show.empty());
    EXPECT_THAT(result.at_show[0].choices, ::testing::ElementsAreArray(row.offered)) << row.part_units;
  }
}

// A machine with two carriers (ids "A" and "B") and a generic list, where
// library references sit in several places.
class LocationTableTest : public RetrieveToolsTest {
 protected:
  LocationTableTest() {
    carrier_a = make_carrier("CARRIER_A", "A");
    carrier_b = make_carrier("CARRIER_B", "B");
    p1 = make_pocket(carrier_a, "1");
    p2 = make_pocket(carrier_a, "2");
    p3 = make_pocket(carrier_b, "3");
  }
  PARAM* make_carrier(const char* name, const char* id) {
    PARAM* made = setup.create_group(CAM_CLASS_NCMCT_TURRET, name, root);
    made->set_string(PARAM_ATT_CARRIER, id);
    return made;
  }
  PARAM* make_pocket(PARAM* parent, const char* id) {
    PARAM* made = setup.create_group(CAM_CLASS_NCMCT_POCKET, std::string("POCKET_") + id, parent);
    made->set_string(PARAM_ATT_POCKET_ID, id);
    return made;
  }
  // Makes a tool look as if it came from the library: the table goes by the reference on it. The
  // counter gives every tool a name of its own, even when several share a reference.
  PARAM* put(const char* libref, PARAM* where, bool preloaded = false) {
    PARAM* tool = setup.create_group(CAM_CLASS_CUTTER, std::string("T_") + std::to_string(++made_tools), where);
    tool->library_object = true;
    tool->library_reference = libref;
    if (preloaded) tool->set_int(PARAM_ATT_TOOL_PRELOADED, 1);
    return tool;
  }
  // The cells (pocket, carrier) of each reference.
  std::vector<std::pair<std::string, std::string>> cells(const std::vector<std::string>& librefs) {
    // The pool lives as long as this call, so the cells are copied into a vector of strings before
    // the table's memory goes with it.
    UI_LIB_pool_s pool("NCMCT_tool_search");
    const ui_lib_table_s* table = ncmct_fill_location_table(root, librefs, &pool);
    EXPECT_NE(table, nullptr);
    // A plain return is needed after the soft check, since an ASSERT cannot leave a function that
    // returns a value.
    if (!table) return {};
    EXPECT_THAT(table->headers, ElementsAre("Pocket Id", "Carrier Id"));
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& row : table->cells) out.emplace_back(row.at(0), row.at(1));
    return out;
  }

  PARAM* carrier_a = nullptr;
  PARAM* carrier_b = nullptr;
  PARAM* p1 = nullptr;
  PARAM* p2 = nullptr;
  PARAM* p3 = nullptr;
  int made_tools = 0;
};

using Cells = std::pair<std::string, std::string>;

// In one carrier pockets are joined by commas, and a new carrier starts after a slash. A tool in
// the generic list adds to the carrier cell alone, so REF_G has an empty pocket cell.
TEST_F(LocationTableTest, PocketsOfTwoCarriersTheGenericListAndPreloadsFillTheCells) {
  put("REF_X", p1);
  put("REF_X", p2);
  put("REF_X", p3, true);
  put("REF_G", root);
  put("REF_GP", root, true);
  put("REF_X", root);
  // Preloads: one in a pocket the machine has (skipped), one without a
  // carrier before the first with one, then two carriers the machine lacks.
  host::cam::set_machine_preloads(root, {{"REF_P", "A", "1"},
                                         {"REF_P", "", "5"},
                                         {"REF_P", "C", "9"},
                                         {"REF_P", "", "6"},
                                         {"REF_OTHER", "D", "1"}});
  // For REF_P the entry in A, pocket 1, is left out. Pocket 5 has no carrier and opens the cell
  // with a comma; 9 opens carrier C in brackets; 6 follows under empty brackets and is cut after
  // 39 characters. REF_OTHER was not asked for and shows nowhere.
  EXPECT_THAT(cells({"REF_X", "REF_G", "REF_GP", "REF_P", "REF_NONE"}),
              ElementsAre(Cells{"1 , 2  / 3 (preloaded)", "A / B / generic "}, Cells{"", "generic "},
                          Cells{"", "generic (preloaded)"},
                          Cells{", [5 (preloaded)][9 (preloaded)] / [6 (", "[C] / []"}, Cells{"", ""}));
  EXPECT_EQ(host::cam::live_machine_posts(), 0) << "the postprocessor object is destroyed";

  // The core's look-up of a carrier's pocket by ids agrees with the skip above.
  const PARAM* found_carrier = nullptr;
  const PARAM* found_pocket = nullptr;
  // Both ids have to fit together. Pocket 3 exists, but asking for it under A finds nothing; the
  // two output pointers may be null when just the answer is wanted.
  EXPECT_TRUE(NCMCT_find_tur_pckt_by_id(root, "A", "2", &found_carrier, &found_pocket));
  EXPECT_EQ(found_carrier, carrier_a);
  EXPECT_EQ(found_pocket, p2);
  EXPECT_FALSE(NCMCT_find_tur_pckt_by_id(root, "A", "3", nullptr, nullptr)) << "pocket 3 is carrier B's";
  EXPECT_FALSE(NCMCT_find_tur_pckt_by_id(root, "C", "9", nullptr, nullptr));

  // A machine root whose flag says it has no preloads lists none.
  root->set_int(PARAM_ATT_NO_POST_PRELOADS, 1);
  EXPECT_THAT(cells({"REF_P", "REF_G"}), ElementsAre(Cells{"", ""}, Cells{"", "generic "}));
}

// Pocket 1 holds both references, and the tools are made in mixed order, so places collected for
// one reference could slip into the other. The answer has one row for each request, in the order
// asked, also for a repeated one.
TEST_F(LocationTableTest, ReferencesMetInTurnEachKeepTheirOwnPlacesInWalkOrder) {
  put("REF_A", p1);
  put("REF_B", p1);
  put("REF_B", p2);
  put("REF_A", p3, true);
  put("REF_B", root, true);
  put("REF_A", root);
  put("REF_B", root);
  EXPECT_THAT(cells({"REF_B", "REF_NONE", "REF_A", "REF_B"}),
              ElementsAre(Cells{"1 , 2 ", "A / generic (preloaded) / generic "}, Cells{"", ""},
                          Cells{"1  / 3 (preloaded)", "A / B / generic "},
                          Cells{"1 , 2 ", "A / generic (preloaded) / generic "}));
}

// The walk goes depth first through heads and carriers in member order: a
// pocket takes the carrier entered last before it, even one it does not lie
// below, and a preload is skipped for the pockets so held.
TEST_F(LocationTableTest, PocketsDeepInHeadsTakeTheCarrierEnteredLastInWalkOrder) {
  // The head is added below the root after carriers A and B, so the walk reaches it last and its
  // pockets follow theirs in the cells.
  PARAM* head = setup.create_group(CAM_CLASS_NCMCT_HEAD, "HEAD_1", root);
  PARAM* carrier_c = setup.create_group(CAM_CLASS_NCMCT_TURRET, "CARRIER_C", head);
  carrier_c->set_string(PARAM_ATT_CARRIER, "C");
  PARAM* p7 = make_pocket(carrier_c, "7");
  PARAM* p8 = make_pocket(head, "8");  // after carrier C in the walk, not below it
  put("REF_D", p7);
  put("REF_D", p8);
  // This tool is made last, but pocket 1 comes first in the cell: the place in the machine
  // decides, not the order of creation.
  put("REF_D", p1);
  put("REF_E", p3);
  put("REF_E", p8, true);
  host::cam::set_machine_preloads(root, {{"REF_D", "C", "7"},    // held
                                         {"REF_D", "C", "8"},    // held: C was entered last before pocket 8
                                         {"REF_D", "B", "7"},    // B has no pocket 7
                                         {"REF_E", "B", "3"},    // held
                                         {"REF_E", "A", "3"}});  // A has no pocket 3
  // For REF_D the walk gives 1 under A, then 7 and 8 under C. The preload for B, pocket 7, is held
  // nowhere and follows in brackets. REF_E gets 3 under B, 8 under C and the bracketed 3 for A in
  // the same way.
  EXPECT_THAT(cells({"REF_E", "REF_D"}),
              ElementsAre(Cells{"3  / 8 (preloaded) / [3 (preloaded)]", "B / C / [A]"},
                          Cells{"1  / 7 , 8  / [7 (preloaded)]", "A / C / [B]"}));
}

TEST_F(LocationTableTest, CellsAreCutAtThirtyNineCharactersAndTheMachineIsReadOnce) {
  carrier_a->set_string(PARAM_ATT_CARRIER, std::string(30, 'a'));
  carrier_b->set_string(PARAM_ATT_CARRIER, std::string(30, 'b'));
  p1->set_string(PARAM_ATT_POCKET_ID, std::string(50, 'p'));
  put("REF_X", p1);
  put("REF_X", p3);
  const auto table = cells({"REF_X", "REF_X"});
  ASSERT_EQ(table.size(), 2u);
  // The id of 50 letters fills the cell after 39, so pocket 3 of the second tool no longer shows.
  EXPECT_EQ(table[0].first, std::string(39, 'p'));
  // The first id takes 30 characters and the separator 3, which leaves 6 of the second id within
  // the limit of 39.
  EXPECT_EQ(table[0].second, std::string(30, 'a') + " / " + std::string(6, 'b'));
  EXPECT_EQ(table[1], table[0]) << "a reference asked twice gets the same cells";
  // Bounded append: nothing past the limit, a cell already full stays.
  std::string cell = "abc";
  // Two characters are free below the limit of 5, so "de" is taken and "fg" is dropped. The next
  // call finds the cell full and changes nothing.
  NCMCT_append_string(cell, "defg", 5);
  EXPECT_EQ(cell, "abcde");
  NCMCT_append_string(cell, "x", 5);
  EXPECT_EQ(cell, "abcde");
}

// Each choice set in the result dialog triggers a preview, which puts a real tool into the setup
// for a while. After the Cancel both the objects and the displays must be back at their old
// number.
TEST_F(LocationTableTest, TheResultDialogShowsTheCellsAndPreviewsTheChosenTool) {
  put("TLIB_MILL_002", p2);
  host::cam::tool_library_records().push_back(
      {"TLIB_ASSM_001", "MILLING", "ASSEMBLY", "Tool assembly", 12.0, "", true});
  ui.expect("Library Class Selection").set("Class", "MILLING").ok();
  ui.expect("Search Criteria").ok();
  // The assembly is previewed twice (nothing shown, no failure), then a plain tool.
  ui.expect("Search Result")
      .set("Tools", "TLIB_ASSM_001  Tool assembly")
      .set("Tools", "TLIB_ASSM_001  Tool assembly")
      .set("Tools", kMill10)
      .cancel();
  const std::size_t before = setup.object_count();
  const int displays = ZQS::CamUI::DisplayObjectCount();
  EXPECT_TRUE(ncmct_tool_search_dialogs(nullptr).empty());
  EXPECT_EQ(setup.object_count(), before) << "the previewed tools are removed again";
  EXPECT_EQ(ZQS::CamUI::DisplayObjectCount(), displays) << "the preview's display is deleted";
  const auto& result = ui.dialogs().back();
  const auto* list = result.shown("Tools");
  ASSERT_NE(list, nullptr);
  // The location stands behind the usual text of the row. The three blanks before "Carrier Id" are
  // the blank that ends the pocket cell and two that separate the columns.
  EXPECT_THAT(list->choices, ::testing::Contains("TLIB_MILL_002  End Mill 16 mm  Pocket Id: 2   Carrier Id: A"));
  EXPECT_EQ(result.cue, "Select one or more tools to retrieve");
  EXPECT_TRUE(ui.messages().empty());
}

// Calls the preview directly with one state object, which remembers the reference, the tool and
// its display from call to call. At most one previewed tool exists at a time.
TEST_F(LocationTableTest, PreviewShowsAPlainToolOnceAndComparesTheReferenceWhole) {
  const std::string long_a = std::string(40, 'R') + "A";
  const std::string long_b = std::string(40, 'R') + "B";
  host::cam::tool_library_records().push_back({long_a, "MILLING", "LONG_A", "", 8.0, ""});
  host::cam::tool_library_records().push_back({long_b, "MILLING", "LONG_B", "", 9.0, ""});
  host::cam::tool_library_records().push_back({"TLIB_ASSM_001", "MILLING", "ASSEMBLY", "", 12.0, "", true});
  ncmct_preview_s preview;
  // The preview takes its place in the machine from here, so the root must be set before the first
  // call.
  preview.machine_root = root;
  const std::size_t before = setup.object_count();
  ncmct_preview_tool(long_a, &preview);
  ASSERT_NE(preview.display, nullptr);
  PARAM* first = preview.tool;
  EXPECT_EQ(CUTTER_ask_library_reference(first), long_a);
  ncmct_preview_tool(long_a, &preview);
  EXPECT_EQ(preview.tool, first) << "the same reference shows the same tool again";
  ncmct_preview_tool(long_b, &preview);
  EXPECT_EQ(CUTTER_ask_library_reference(preview.tool), long_b) << "references alike in 40 characters differ";
  // Two tools were previewed, but the setup grew by one: the first was removed when the second
  // replaced it.
  EXPECT_EQ(setup.object_count(), before + 1);
  // An assembly has a tool but no display. The second pass repeats the same reference, where a
  // preview that relies on an existing display would fail.
  for (int i = 0; i < 2; ++i) {
    ncmct_preview_tool("TLIB_ASSM_001", &preview);
    EXPECT_EQ(preview.display, nullptr);
    EXPECT_TRUE(CUTTER_is_tool_assembly(preview.tool));
  }
  // A reference that is not in the library still ends the preview before it, so no old tool stays
  // visible for a row that has none.
  ncmct_preview_tool("NO_SUCH_TOOL", &preview);
  EXPECT_EQ(preview.tool, nullptr);
  EXPECT_EQ(preview.display, nullptr);
  ncmct_clear_preview(&preview);
  EXPECT_EQ(setup.object_count(), before);
  EXPECT_TRUE(preview.libref.empty());
}

// Adds a device library and one head with the id "A". The last field of a record is the holder it
// asks for: the first probe finds the head, the second asks for "Z", which the machine does not
// have.
class DeviceRetrieveTest : public RetrieveToolsTest {
 protected:
  DeviceRetrieveTest() {
    host::cam::device_library_records() = {
        {"DEV_PROBE_01", "PROBES", "PROBE_A", "Touch probe", "A"},
        {"DEV_PROBE_02", "PROBES", "PROBE_B", "Long probe", "Z"},
        {"DEV_VISE_01", "FIXTURES", "VISE", "", ""},
    };
    head = setup.create_group(CAM_CLASS_NCMCT_HEAD, "HEAD_A", root);
    head->set_string(PARAM_ATT_CARRIER, "A");
    ZID_arssion_set_current(&session);
  }
  // Runs before the session member is destroyed, so the current session is unset while it still
  // exists.
  ~DeviceRetrieveTest() override { ZID_arssion_set_current(nullptr); }
  ZID_arssion session;
  PARAM* head = nullptr;
  // The dialogs shown from the `from`-th on: title and help context.
  std::vector<std::pair<std::string, std::string>> shown(std::size_t from = 0) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (std::size_t k = from; k < ui.dialogs().size(); ++k)
      out.emplace_back(ui.dialogs()[k].title, ui.dialogs()[k].help_context);
    return out;
  }
};

// The first three letters have to be "yes" in any case, so "YESterday" counts and "ye" does not.
// "1" must be the whole value, which rules out "10", and a leading blank is not skipped.
TEST_F(DeviceRetrieveTest, TheDeviceQueryDialogSwitch) {
  struct Row {
    const char* value;  // null: unset
    bool wanted;
  };
  const Row rows[] = {{nullptr, false}, {"yes", true}, {"YESterday", true}, {"1", true}, {"NO", false},
                      {"10", false},    {"ye", false}, {"", false},         {" yes", false}};
  for (const Row& row : rows) {
    ASSERT_EQ(ENV_set_variable("ZQII_CAM_DEVICE_QUERY_DIALOG", row.value), 0);
    // The replacement text is needed for the first row, where the value is a null pointer that
    // must not be streamed as a string.
    EXPECT_EQ(ncmct_device_query_dialog_wanted(), row.wanted) << (row.value ? row.value : "unset");
  }
}

// The switch changes the way back: without the search dialog the result returns to the class, with
// it to the search. Choices have to be made again in a dialog that is shown again, as the script
// does.
TEST_F(DeviceRetrieveTest, DialogStepsWithAndWithoutTheSearchDialog) {
  using Step = std::pair<std::string, std::string>;
  const Step klass{"Class Selection", "UI_CAM_LIB_DEVICE_CLASS"};
  const Step search{"Search Criteria", "UI_CAM_LIB_DEVICE_SEARCH"};
  const Step result{"Search Result", "UI_CAM_LIB_DEVICE_RESULT"};
  ZQS::DBC* library = ZID_arssion_ask_device_database(ZID_arssion_ask_current());
  ASSERT_NE(library, nullptr);

  // Without the search dialog: Back in the result goes to the class dialog.
  ENV_set_variable("ZQII_CAM_DEVICE_QUERY_DIALOG", nullptr);
  ui.expect("Class Selection").set("Class", "DEVICE/PROBES").ok();
  ui.expect("Search Result").back();
  ui.expect("Class Selection").set("Class", "DEVICE/PROBES").ok();
  ui.expect("Search Result").set("Records", "DEV_PROBE_01  Touch probe,DEV_PROBE_02  Long probe").ok();
  EXPECT_THAT(ncmct_device_search_dialogs(library), ElementsAre("DEV_PROBE_01", "DEV_PROBE_02"));
  EXPECT_THAT(shown(), ElementsAre(klass, result, klass, result));
  EXPECT_EQ(ui.dialogs()[1].cue, "Select device to retrieve");

  // With it: Back in the search goes to the class dialog, Back in the
  // result to the search, Cancel anywhere ends.
  std::size_t first = ui.dialogs().size();
  ENV_set_variable("ZQII_CAM_DEVICE_QUERY_DIALOG", "Yes");
  ui.expect("Class Selection").set("Class", "DEVICE/FIXTURES").ok();
  ui.expect("Search Criteria").back();
  ui.expect("Class Selection").set("Class", "DEVICE/FIXTURES").ok();
  ui.expect("Search Criteria").ok();
  ui.expect("Search Result").back();
  ui.expect("Search Criteria").ok();
  ui.expect("Search Result").cancel();
  EXPECT_TRUE(ncmct_device_search_dialogs(library).empty());
  // Back in the search leads to the class, and Back in the result to the search, so seven dialogs
  // appear although there are three kinds. The final Cancel gives an empty answer.
  EXPECT_THAT(shown(first), ElementsAre(klass, search, klass, search, result, search, result));

  first = ui.dialogs().size();
  ui.expect("Class Selection").cancel();
  EXPECT_TRUE(ncmct_device_search_dialogs(library).empty());
  ui.expect("Class Selection").set("Class", "DEVICE/PROBES").ok();
  ui.expect("Search Criteria").cancel();
  EXPECT_TRUE(ncmct_device_search_dialogs(library).empty());
  EXPECT_THAT(shown(first), ElementsAre(klass, klass, search));
  // Each dialog puts its help context on the stack. An empty stack after all these ways out shows
  // that Back and Cancel take it off as well as a normal end.
  EXPECT_TRUE(host::help_stack().empty());
  // Every class dialog was asked for the device library's option word.
  ASSERT_FALSE(host::cam::class_selection_options().empty());
  for (int option : host::cam::class_selection_options()) EXPECT_EQ(option, 1);
}

// A device without a matching holder is still retrieved: it goes to the root and is reported, and
// the retrieval goes on. Both outcomes are checked in one call.
TEST_F(DeviceRetrieveTest, DevicesGoToTheirHolderOrTheGenericListWithAnError) {
  ENV_set_variable("ZQII_CAM_DEVICE_QUERY_DIALOG", nullptr);
  ui.expect("Class Selection").set("Class", "DEVICE/PROBES").ok();
  ui.expect("Search Result").set("Records", "DEV_PROBE_01  Touch probe,DEV_PROBE_02  Long probe").ok();
  const std::size_t before = setup.object_count();
  PARAM* group = UI_NCMCT_retrieve_devices(nullptr);
  ASSERT_EQ(setup.object_count(), before + 2)
      << (ui.messages().empty() ? std::string("no message") : ui.messages()[0].lines.at(0));
  const auto objects = setup.objects();
  // The objects are appended in the order chosen, so the last two are the first and the second
  // probe.
  const PARAM* probe_a = objects[objects.size() - 2];
  const PARAM* probe_b = objects.back();
  EXPECT_EQ(setup.parent(probe_a, CAM_VIEW_MACHINE), head);
  EXPECT_EQ(setup.parent(probe_b, CAM_VIEW_MACHINE), root) << "no holder \"Z\": the generic list";
  // Unlike the retrieval of tools, which answers the group that received the last tool, this one
  // answers the device itself.
  EXPECT_EQ(group, probe_b) << "the last device retrieved";
  EXPECT_EQ(probe_a->library_reference, "DEV_PROBE_01");
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Retrieve Device");
  EXPECT_THAT(ui.messages()[0].lines,
              ElementsAre("No suitable device holder found for device DEV_PROBE_02.\nThe device cannot be mounted, "
                          "and will be put\nto the generic list."));
  int lines = 0;
  // Counts lines that begin with the call, so a line that merely contains the text does not add to
  // the two expected.
  for (const std::string& line : host::journal())
    if (line.find("CAM.CAMSetup.RetrieveDevice(") == 0) ++lines;
  EXPECT_EQ(lines, 2);

  // Cancel retrieves nothing.
  ui.expect("Class Selection").cancel();
  // The setup still has the two devices from before: a Cancel neither adds one nor takes back what
  // an earlier call retrieved.
  EXPECT_EQ(UI_NCMCT_retrieve_devices(nullptr), nullptr);
  EXPECT_EQ(setup.object_count(), before + 2);
}

// A device that leaves the library while the result dialog is open: the
// retrieval stops there, the box shows the error code's decoded text and the
// device retrieved before it is the answer.
TEST_F(DeviceRetrieveTest, AFailingRetrievalShowsTheDecodedTextAndAnswersTheDevicesSoFar) {
  ENV_set_variable("ZQII_CAM_DEVICE_QUERY_DIALOG", nullptr);
  ui.expect("Class Selection").set("Class", "DEVICE/PROBES").ok();
  ui.expect("Search Result")
      .set("Records", "DEV_PROBE_01  Touch probe,DEV_PROBE_02  Long probe")
      .run("remove the second probe", [] { host::cam::device_library_records().erase(
                                               host::cam::device_library_records().begin() + 1); })
      .ok();
  const std::size_t before = setup.object_count();
  PARAM* group = UI_NCMCT_retrieve_devices(nullptr);
  ASSERT_EQ(setup.object_count(), before + 1);
  // Stops the test before the pointer is used, in case the failure made the call answer null.
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->library_reference, "DEV_PROBE_01");
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Retrieve Device");
  EXPECT_THAT(ui.messages()[0].lines, ElementsAre("The setup refused the change."));
}

}  // namespace ncmct_retrieve_test
