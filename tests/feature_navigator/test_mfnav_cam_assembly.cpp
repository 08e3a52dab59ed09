// The CAM assembly view over the sample machined twice (two instances of
// the sample block, multiple-parts status 2): its commands' availability,
// its tree from the setup's feature-operation manager, selecting an entry
// (its path through a display-only copy), Allocate, the "Filters" dialog,
// the grouping dialog and the assembly page of the navigator's properties.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "feature_navigator/ui_mfnav_cam_assembly.hpp"
#include "feature_navigator/ui_mfnav_properties.hpp"
#include "host/cam/feature_operation_manager.hpp"
#include "host/cam/multiple_parts.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/geom/update.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/tree_gestures.hpp"
#include "mfnav_fixture.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_app.hpp"
#include "path_events.hpp"
#include "sample_cam_assembly.hpp"
#include "tools/CamUI_OntToolPathDisplay.hpp"

namespace {

using mfnav_testing::expand_all;
using mfnav_testing::MfNavTest;
using ::testing::ElementsAre;
using ZQS::Cam::FeatureOperationEntry;
using ZQS::Cam::FeatureOperationManager;

// Counts calls that reach the refresh_all_trees service. The fixture's constructor and each
// Allocate case set it back to 0, since it is shared by the tests of the program.
int g_cam_assembly_ont_refreshes = 0;
// Has the signature of the refresh_all_trees entry so that it can be put into the service table;
// it counts the call and refreshes nothing.
int cam_assembly_count_refresh(UI_ONT_s*) {
  ++g_cam_assembly_ont_refreshes;
  return 0;
}

// The rows of a list as "depth text" lines.
std::vector<std::string> tree_rows(TL_tree_list* list) {
  // Each level of depth adds two spaces, so the root appears as "CAM Assembly" and an entry
  // directly below it as "  DRILLING - HOLE_1". The expected rows in the tests carry this
  // indentation.
  std::vector<std::string> out;
  for (TL_item_s* row = TL_ask_first_item(list); row; row = TL_ask_next_item(list, row))
    out.push_back(std::string(static_cast<std::size_t>(2 * TL_ask_depth(list, row)), ' ') +
                  TL_ask_cell_text(list, row, 0));
  return out;
}

// Sets up the sample with two instances, one tool path for DRILLING and a counting service table.
// There is no feature-operation manager until command 19622 runs, so most tests begin with
// Update(); those that check the behaviour without a manager leave it out.
class CamAssemblyTest : public MfNavTest {
 protected:
  CamAssemblyTest() {
    // The instances and the path of DRILLING are in place before Start() creates what the tests
    // work on.
    instances = host::testing::add_sample_cam_assembly(features);
    // DRILLING gets a path, so that its display copies show something.
    auto path = std::make_unique<CAM_tool_path>();
    path->append(host::testing::motion_event(PATH_MOTION_RAPID, 0, 0, 50));
    path->append(host::testing::feed_event(250));
    path->append(host::testing::motion_event(PATH_MOTION_CUT, 10, 0, -20));
    OPR_set_tool_path(sample.objects().drilling, std::move(path));
    Start();
    // The user works in the CAM Assembly view.
    if (assembly()) app->SetActiveView(assembly());
    ZID_arssion_set_current(&cam_session);
    previous = UI_CAM_ask_navigator_services();
    // The table in use is copied, so that one entry can be replaced while the others keep working.
    // Without a table before, the remaining entries are empty.
    counting = previous ? *previous : UI_CAM_navigator_services_s{};
    counting.refresh_all_trees = cam_assembly_count_refresh;
    // The registered pointer refers to a member of the fixture, so the destructor has to register
    // the previous table again before the member is gone.
    UI_CAM_register_navigator_services(&counting);
    ont_app = ZQS::UI_ONT_appFactory::create(&sample.setup());
    sample.record().ont = ont_app->Ask_UI_ONT();
    // Reset last, so that refreshes caused by the set-up itself are not counted.
    g_cam_assembly_ont_refreshes = 0;
  }
  // The record lets go of the operation navigator before the application behind it is deleted. The
  // part status is static and would otherwise reach the next test, so it goes back to 0.
  ~CamAssemblyTest() override {
    sample.record().ont = nullptr;
    OM_delete_object(ont_app);
    UI_CAM_register_navigator_services(previous);
    ZID_arssion_set_current(nullptr);
    MultiplePartsUtils::SetStatus(0);
  }
  ZQS::Nav::NavigatorView* assembly() { return app->FindView("CAM Assembly"); }
  TL_tree_list* assembly_list() { return assembly()->GetTreeList(); }
  // Null when no command has the number. run() uses the result directly, so it is meant for
  // numbers known to be registered.
  ZQS::Nav::NavigatorCommand* command(int id) {
    for (ZQS::Nav::NavigatorCommand* c : app->GetCommands())
      if (c->GetId() == id) return c;
    return nullptr;
  }
  bool run(int id) { return command(id)->DoExecute(assembly(), 0); }
  // Null until the first successful Update, which creates the manager on the setup.
  FeatureOperationManager* manager() { return SETUP_ask_feature_operation_manager(&sample.setup()); }
  // Update, then every row of the view expanded.
  void Update() {
    // A failed ASSERT here leaves this helper but not the test that called it. Rows are expanded
    // again each time because the command builds the tree anew.
    ASSERT_TRUE(run(19622));
    expand_all(assembly_list());
  }
  std::vector<std::string> rows() { return tree_rows(assembly_list()); }
  // The row of the n-th entry named so (from 0).
  TL_item_s* row(const std::string& text, int nth = 0) { return mfnav_testing::row_of(assembly_list(), text, nth); }
  // The column is looked up by its title, so the tests do not depend on the order of the columns,
  // which the properties dialog can change.
  std::string cell(TL_item_s* r, const char* title) {
    const int column = host::tl::find_column(assembly_list(), title);
    return TL_ask_cell_text(assembly_list(), r, column);
  }
  std::string name_header() { return assembly()->GetColumn(0)->ask_title(); }

  host::testing::SampleCamAssembly instances;
  ZID_arssion cam_session;
  const UI_CAM_navigator_services_s* previous = nullptr;
  UI_CAM_navigator_services_s counting{};
  ZQS::UI_ONT_app* ont_app = nullptr;
};

// --- availability ---------------------------------------------------------------

TEST_F(CamAssemblyTest, CommandsAreOfferedOnlyWithSeveralPartsAndAllocateKeepsTheDefault) {
  using Make = std::function<ZQS::Nav::NavigatorCommand*()>;
  // needs_status_2 separates the commands offered with status 2 alone from Allocate, which is
  // available with 0, 1 and 2.
  struct Case {
    const char* name;
    Make make;
    bool needs_status_2;
  } cases[] = {
      {"Filter Setting...", [] { return ZQS::CamUI::MfNavCamAssemFilterSettingFactory::Create(nullptr, 19624, "F"); },
       true},
      {"Grouping...", [] { return ZQS::CamUI::MfNavCamAssemGroupingFactory::Create(nullptr, 19623, "G"); }, true},
      {"Apply Filter", [] { return ZQS::CamUI::MfNavCamAssemApplyFilterFactory::Create(nullptr, 19625, "A"); }, true},
      {"Update", [] { return ZQS::CamUI::MfNavCamAssemUpdateFactory::Create(nullptr, 19622, "U"); }, true},
      {"CAM Assembly View", [] { return ZQS::CamUI::ShowCamAssemblyViewFactory::Create(nullptr, 19577, "S"); }, true},
      {"Allocate", [] { return ZQS::CamUI::MfNavAutomaticCreateLinkedFactory::Create(nullptr, 19621, "L"); }, false},
  };
  for (const Case& c : cases) {
    ZQS::Nav::NavigatorCommand* made = c.make();
    EXPECT_FALSE(made->IsGlobal()) << c.name << ": the shared set-up clears the command's flag";
    for (int status : {0, 1, 2}) {
      MultiplePartsUtils::SetStatus(status);
      EXPECT_EQ(made->IsAvailable(nullptr, 0), !c.needs_status_2 || status == 2) << c.name << " status " << status;
    }
    OM_delete_object(made);
  }
  // The loop ends with status 2 already set; setting it again keeps the rest independent of the
  // order of the statuses above.
  MultiplePartsUtils::SetStatus(2);
  // The view adds its five commands to the navigator, in this order.
  std::vector<int> ids;
  // Filtered by view, because the navigator's list also holds commands that belong elsewhere, such
  // as 19577, which is missing from the expected five.
  for (ZQS::Nav::NavigatorCommand* c : app->GetCommands())
    if (c->GetView() == assembly()) ids.push_back(c->GetId());
  EXPECT_THAT(ids, ElementsAre(19621, 19624, 19625, 19623, 19622));
  // Show: checked once it made the view active.
  ZQS::Nav::NavigatorCommand* show = command(19577);
  ASSERT_NE(show, nullptr);
  // The constructor made the assembly view active, so another one has to be active first or the
  // unchecked state could not be seen.
  app->SetActiveView(view(0));
  EXPECT_FALSE(show->IsChecked(view(0), 0));
  EXPECT_TRUE(show->DoExecute(view(0), 0));
  EXPECT_EQ(app->GetActiveView(), assembly());
  EXPECT_TRUE(show->IsChecked(assembly(), 0));
}

// --- the tree -----------------------------------------------------------------------

TEST_F(CamAssemblyTest, TreeListsEachInstancesEntriesUnderTheManagersGroups) {
  ASSERT_NE(assembly(), nullptr);
  ASSERT_EQ(assembly(), view(2));
  std::vector<std::string> titles;
  for (int i = 0; i < assembly()->GetNumberOfCols(); ++i) titles.push_back(assembly()->GetColumn(i)->ask_title());
  EXPECT_THAT(titles, ElementsAre("Name", "Allocated", "Feature Name", "Operation Name", "Instance", "MCS", "Program"));
  EXPECT_TRUE(assembly()->GetColumn(1)->IsIconColumn());
  EXPECT_FALSE(assembly()->GetColumn(0)->IsIconColumn());
  EXPECT_THAT(rows(), ElementsAre("CAM Assembly")) << "nothing before the first Update";
  EXPECT_FALSE(run(19625)) << "no manager yet";
  Update();
  ASSERT_NE(manager(), nullptr);
  ASSERT_NE(SETUP_ask_mp_instance_manager(&sample.setup()), nullptr);
  // One root row and 2 instances times 4 holes give 9.
  EXPECT_EQ(rows().size(), 9u) << "the root and four holes of DRILLING per instance";
  EXPECT_EQ(rows()[1], "  DRILLING - HOLE_1");
  TL_item_s* first = row("DRILLING - HOLE_1");
  EXPECT_EQ(cell(first, "Allocated"), "none");
  EXPECT_EQ(cell(first, "Feature Name"), "HOLE_1");
  EXPECT_EQ(cell(first, "Operation Name"), "DRILLING");
  EXPECT_EQ(cell(first, "Instance"), "SAMPLE_BLOCK_1");
  EXPECT_EQ(cell(first, "MCS"), "MCS_MILL");
  EXPECT_EQ(cell(first, "Program"), "PROGRAM");
  // Both instances have a row with the same name, so the second is reached by its position, and
  // the Instance column tells them apart.
  EXPECT_EQ(cell(row("DRILLING - HOLE_1", 1), "Instance"), "SAMPLE_BLOCK_2");
  // The root row stands for the root group and has no cell texts.
  auto* root_item = dynamic_cast<ZQS::Nav::NavigatorItem*>(TL_ask_item_data(assembly_list(), row("CAM Assembly")));
  ASSERT_NE(root_item, nullptr);
  EXPECT_EQ(root_item->GetObject(), dynamic_cast<ZQS::OM::Object*>(manager()->GetRootGroup()));
  EXPECT_EQ(cell(row("CAM Assembly"), "Instance"), "");
  // Grouped by program, then MCS: the groups nest.
  manager()->SetGrouping({4, 1});
  // SetGrouping stores the keys; the tree shows them after Regroup() and a refresh of the view.
  // Key 4 is the program and key 1 the MCS, the outer one first.
  manager()->Regroup();
  assembly()->Refresh();
  expand_all(assembly_list());
  const std::vector<std::string> grouped = rows();
  // Both instances share one PROGRAM and one MCS_MILL group, so the 9 rows grow by 2.
  ASSERT_EQ(grouped.size(), 11u);
  EXPECT_THAT(std::vector<std::string>(grouped.begin(), grouped.begin() + 4),
              ElementsAre("CAM Assembly", "  PROGRAM", "    MCS_MILL", "      DRILLING - HOLE_1"));
  // Hidden entries are skipped: the filter keeps the first instance only.
  manager()->SetActiveFilter(ZQS::NavUtils::FilterFactory::Create("F"));
  // Property 0 is the instance name, so excluding "*_2" hides the four entries of SAMPLE_BLOCK_2:
  // 11 rows less 4 are the 7 expected below. The groups stay, as the first instance still fills
  // them.
  manager()->GetActiveFilter()->Add(
      ZQS::NavUtils::StringFilterCriterionFactory::Create(0, ZQS::NavUtils::kExclude, "*_2"));
  ASSERT_TRUE(run(19625));
  expand_all(assembly_list());
  EXPECT_EQ(rows().size(), 7u);
  for (const std::string& r : rows()) EXPECT_EQ(r.find("SAMPLE_BLOCK_2"), std::string::npos);
  EXPECT_EQ(row("DRILLING - HOLE_1", 1), nullptr) << "the second instance's rows are gone";
}

TEST_F(CamAssemblyTest, ApplyFilterTwiceBringsTheHeaderBackAndObjectChangesSkipObjectsLoggedForDeletion) {
  Update();
  EXPECT_EQ(name_header(), "Name");
  // The command works as a switch: the first execution applies the filter and marks the header,
  // the second removes it. The manager counts the two separately, so one application and one
  // removal are expected.
  ZQS::Nav::NavigatorCommand* apply = command(19625);
  EXPECT_FALSE(apply->IsChecked(assembly(), 0));
  ASSERT_TRUE(apply->DoExecute(assembly(), 0));
  EXPECT_TRUE(apply->IsChecked(assembly(), 0));
  EXPECT_EQ(name_header(), "Name (filtered)");
  EXPECT_EQ(manager()->applies(), 1);
  ASSERT_TRUE(apply->DoExecute(assembly(), 0));
  EXPECT_FALSE(apply->IsChecked(assembly(), 0));
  EXPECT_EQ(name_header(), "Name");
  EXPECT_EQ(manager()->removals(), 1);
  // An entry changed: its row follows, unless the entry is to be deleted.
  FeatureOperationEntry* first = manager()->Entries()[0];
  FeatureOperationEntry* second = manager()->Entries()[1];
  first->SetAllocated(true);
  second->SetAllocated(true);
  // Both entries are now allocated, but the second is logged for deletion before the view hears of
  // the changes. Its row must keep the old "none" while the first turns to "checkgreen".
  UPDATE_log_object_to_delete(second->GetTag());
  // The view is reached through its observer interface, so the test can report a change for one
  // chosen object instead of refreshing the whole tree.
  auto* observer = dynamic_cast<ZQS::UI::IObserver*>(assembly());
  observer->OnObjectChanged(first, 0);
  observer->OnObjectChanged(second, 0);
  EXPECT_EQ(cell(row("DRILLING - HOLE_1"), "Allocated"), "checkgreen");
  EXPECT_EQ(cell(row("DRILLING - HOLE_2"), "Allocated"), "none");
}

TEST_F(CamAssemblyTest, SelectingAnEntryShowsItsPathThroughOneDisplayCopyAndDeselectingDeletesTheDisplayOnly) {
  Update();
  app->SetActiveView(assembly());
  host::tl::Gestures g(assembly_list());
  // Taken after Update and before the first click, so the later differences count display copies
  // alone.
  const std::size_t objects_before = sample.setup().object_count();
  g.click(row("DRILLING - HOLE_1"));
  FeatureOperationEntry* entry = manager()->Entries()[0];
  // The entry keeps the tag of its copy rather than a pointer; 0 means that none has been made.
  // The object is looked up from the tag each time.
  ASSERT_NE(entry->GetDisplayOperation(), 0u);
  PARAM* copy = CSO_ask_object_of_tag(entry->GetDisplayOperation());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "FORDISPLAYONLY");
  EXPECT_EQ(OPR_ask_display_copy_instance(copy), instances.instances[0]) << "made for the entry's instance";
  EXPECT_EQ(CAM_ask_parent_in_view(copy, CAM_VIEW_PROGRAM), nullptr) << "placed in no view";
  // The three subobjects must be the one shared object the factory returns, not separate ones made
  // for the copy.
  for (int index : {10, 17, 11})
    EXPECT_EQ(copy->ask_subobject(index), ZQS::CPARAM_feed_valueFactory::object()) << index;
  auto* display = dynamic_cast<ZQS::CamUI::OntToolPathDisplay*>(OPR_ask_path_display(copy));
  ASSERT_NE(display, nullptr);
  EXPECT_TRUE(display->IsShown());
  // Another row: the first is deselected and its display deleted; the copy stays.
  g.click(row("DRILLING - HOLE_2"));
  EXPECT_FALSE(display->IsShown());
  // Deselecting ends the display but keeps the copy, so the tag on the entry still leads to the
  // same object and the next selection can use it again.
  EXPECT_EQ(CSO_ask_object_of_tag(entry->GetDisplayOperation()), copy);
  // Selected again: the same copy and display, shown again.
  g.click(row("DRILLING - HOLE_1"));
  EXPECT_EQ(CSO_ask_object_of_tag(entry->GetDisplayOperation()), copy);
  EXPECT_EQ(OPR_ask_path_display(copy), display);
  EXPECT_TRUE(display->IsShown());
  // HOLE_1 and HOLE_2 add one copy each. The third click goes back to HOLE_1 and adds nothing, so
  // the total is 2 and not 3.
  EXPECT_EQ(sample.setup().object_count(), objects_before + 2) << "one copy per entry shown, made once";
  // A group row has no display.
  manager()->SetGrouping({3});
  // Key 3 groups by operation, which gives a DRILLING row that is a group and not an entry.
  // Clicking it must leave the object count alone.
  manager()->Regroup();
  assembly()->Refresh();
  expand_all(assembly_list());
  g.click(row("DRILLING"));
  EXPECT_EQ(sample.setup().object_count(), objects_before + 2);
}

// --- Allocate and Update ----------------------------------------------------------------

TEST_F(CamAssemblyTest, AllocateRunsTheUpdateAndRefreshesTheOperationNavigatorOnlyForASelection) {
  Update();
  // refreshes is the expected number of operation navigator refreshes: 0 without a selection and 1
  // with one, however many entries the selection covers.
  struct Case {
    const char* what;
    std::vector<std::string> select;  // rows (texts; "#2" the second)
    int allocated;
    int refreshes;
  } cases[] = {
      {"nothing selected", {}, 0, 0},
      {"one entry", {"DRILLING - HOLE_3"}, 1, 1},
      {"a group", {"PROGRAM"}, 8, 1},
  };
  for (const Case& c : cases) {
    // Emptying the manager and updating again gives new entries that are not allocated. Without it
    // the entry allocated by the second case would be there when the third starts.
    manager()->Rebuild({});
    ASSERT_TRUE(run(19622));
    // Only the third case needs a PROGRAM row to select, so the others run with an empty grouping.
    manager()->SetGrouping(std::string(c.what) == "a group" ? std::vector<int>{4} : std::vector<int>{});
    manager()->Regroup();
    assembly()->Refresh();
    expand_all(assembly_list());
    for (const std::string& text : c.select) TL_select_item(assembly_list(), row(text), TL_SELECT_ADD);
    g_cam_assembly_ont_refreshes = 0;
    const int updates_before = host::geom::update_runs().shown;
    EXPECT_TRUE(run(19621)) << c.what;
    // The model update runs once in each case, even with nothing selected; it is the refresh of
    // the operation navigator that depends on a selection.
    EXPECT_EQ(host::geom::update_runs().shown, updates_before + 1) << c.what << ": the model update runs";
    int allocated = 0;
    // Selecting the PROGRAM group allocates the entries below it: 4 holes in 2 instances make 8.
    for (const FeatureOperationEntry* e : manager()->Entries()) allocated += e->IsAllocated() ? 1 : 0;
    EXPECT_EQ(allocated, c.allocated) << c.what;
    EXPECT_EQ(g_cam_assembly_ont_refreshes, c.refreshes) << c.what;
  }
  // Checks the state left by the last case, in which the whole group was allocated.
  EXPECT_EQ(cell(row("DRILLING - HOLE_1"), "Allocated"), "checkgreen") << "the rows follow the allocation";
}

// The feature-operation entries and groups alive in the object model.
int cam_assembly_live_objects() {
  // Walks the tags from 0 until 0 comes back. Objects of other types fail both casts and are not
  // counted, so display copies and operations do not disturb the number.
  int live = 0;
  for (std::uint32_t tag = OM_ask_next_object_tag(0); tag != 0; tag = OM_ask_next_object_tag(tag)) {
    ZQS::OM::Object* object = OM_ask_object_of_tag(tag);
    if (dynamic_cast<FeatureOperationEntry*>(object) || dynamic_cast<ZQS::NavUtils::GroupEntry*>(object)) ++live;
  }
  return live;
}

TEST_F(CamAssemblyTest, UpdateDeletesTheEntriesAndGroupsItReplacesOnceTheViewIsRefreshed) {
  Update();
  manager()->SetGrouping({0});  // by instance
  Update();
  // A selected entry shows its path through a display copy of its
  // operation, which the next Update lists as well.
  TL_select_item(assembly_list(), row("DRILLING - HOLE_1"), TL_SELECT_ADD);
  // The third Update. The display copy made by the selection is now listed as an operation too, so
  // the number of entries is read from the manager instead of being written as 8.
  Update();
  const int live = cam_assembly_live_objects();
  const std::size_t entries = manager()->Entries().size();
  ASSERT_GT(entries, 0u);
  // With an empty retired list, what is alive is what the tree shows: one root, two instance
  // groups and the entries.
  EXPECT_EQ(live, static_cast<int>(1 + 2 + entries)) << "the root, the two instance groups and the entries";
  // Five more rounds show a leak as a growing number. Three Updates came before, so k = 0 is the
  // fourth, which is why the message adds 4.
  for (int k = 0; k < 5; ++k) {
    Update();
    EXPECT_EQ(cam_assembly_live_objects(), live) << "after Update " << k + 4;
    EXPECT_EQ(manager()->RetiredCount(), 0u);
  }
  // The rows are the new entries' and read them.
  const std::vector<std::string> shown = rows();
  // One row for each live object counted above: the root, the two groups and the entries.
  ASSERT_EQ(shown.size(), 1u + 2u + entries);
  EXPECT_THAT(std::vector<std::string>(shown.begin(), shown.begin() + 3),
              ElementsAre("CAM Assembly", "  SAMPLE_BLOCK_1", "    DRILLING - HOLE_1"));
  // A rebuild outside the command keeps what it replaced until the next
  // Update has refreshed the view.
  manager()->Rebuild({});
  // The count does not drop, because the replaced objects are kept as retired ones: the rows on
  // the screen still refer to them. The Update below refreshes the view and then lets them go.
  EXPECT_EQ(cam_assembly_live_objects(), live);
  EXPECT_GT(manager()->RetiredCount(), 0u);
  Update();
  EXPECT_EQ(cam_assembly_live_objects(), live);
  EXPECT_EQ(manager()->RetiredCount(), 0u);
}

TEST_F(CamAssemblyTest, WithoutSetupOrManagerTheCommandsDoNothing) {
  // No manager: Allocate answers true, the others false; nothing is made.
  const int updates_before = host::geom::update_runs().shown;
  // With no manager Allocate returns true without doing its work, as the unchanged count of model
  // updates shows.
  EXPECT_TRUE(run(19621));
  EXPECT_EQ(host::geom::update_runs().shown, updates_before);
  EXPECT_FALSE(run(19625));
  EXPECT_FALSE(run(19624));
  EXPECT_FALSE(run(19623));
  EXPECT_EQ(manager(), nullptr);
  // No setup at all: Update answers false and makes no manager.
  SETUP_set_current_setup(nullptr);
  EXPECT_FALSE(run(19622));
  EXPECT_TRUE(run(19621));
  // The setup comes back before manager() is read again, so the last check covers the runs made
  // without it.
  SETUP_set_current_setup(&sample.setup());
  EXPECT_EQ(manager(), nullptr);
}

// --- "Filters" ------------------------------------------------------------------------------

class CamAssemblyFiltersTest : public CamAssemblyTest {
 protected:
  // The dialog commands return false without a manager, so Update() has to run before a test can
  // open the dialog.
  CamAssemblyFiltersTest() { Update(); }
  // The dialog exists only while command 19624 runs, so this and the helpers based on it are
  // called from functions queued with inspect(). The throw gives a clear message when one is
  // called at another time.
  static host::DialogSession& dialog() {
    host::DialogSession* d = host::find_open_dialog("Filters");
    if (!d) throw std::runtime_error("the Filters dialog is not up");
    return *d;
  }
  // Queues a function among the scripted steps. The queue is filled first and worked off once
  // run() opens the dialog, so the function sees the state after the steps queued before it, and
  // local variables have to carry the results out.
  void inspect(std::function<void()> fn) { ui.run("inspect", std::move(fn)); }
  static std::vector<std::string> list_rows(int item) { return tree_rows(MT_ask_tree_control(&dialog(), item)); }
  // Rows count from 0, with "Everything" as row 0, so the first criterion is row 1. A list that is
  // too short gives -1.
  static int state_of(int item, int row_index) {
    TL_tree_list* list = MT_ask_tree_control(&dialog(), item);
    TL_item_s* r = TL_ask_first_item(list);
    for (int i = 0; r && i < row_index; ++i) r = TL_ask_next_item(list, r);
    return r ? TL_ask_state_image(list, r) : -1;
  }
  static std::vector<std::string> selected(int item) {
    std::vector<std::string> out;
    TL_tree_list* list = MT_ask_tree_control(&dialog(), item);
    for (TL_item_s* r = TL_ask_first_selected_item(list); r; r = TL_ask_next_selected_item(list, r))
      out.push_back(TL_ask_cell_text(list, r, 0));
    return out;
  }
  static bool sensitive(int item) { return dialog().widget(item).sensitive; }
  // Writes a criterion as property number, + for include or - for exclude, and value: "2-HOLE_2"
  // excludes HOLE_2 by feature name. Without an active filter the loop does not run and the list
  // is empty.
  std::vector<std::string> criteria() {
    std::vector<std::string> out;
    const ZQS::NavUtils::IFilter* f = manager()->GetActiveFilter();
    for (int i = 0; f && i < f->GetCount(); ++i)
      out.push_back(std::to_string(f->Get(i)->GetPropertyIndex()) + (f->Get(i)->GetOperator() ? "+" : "-") +
                    f->Get(i)->GetFilterString());
    return out;
  }
  // Each value gets its own press of Include, so the criteria stand in the order given. The
  // property is the one chosen in the dialog at that time.
  void AddCriteria(const std::vector<std::string>& values) {
    for (const std::string& v : values) ui.set("Value", v).press("Include");
  }
};

TEST_F(CamAssemblyFiltersTest, OpeningMakesTheMasterFilterAndIncludeAndExcludeAddTheirRows) {
  ASSERT_EQ(manager()->GetActiveFilter(), nullptr);
  std::vector<std::string> current, saved;
  std::vector<int> states;
  ui.set("Add Filter By", "Feature Name").set("Value", "*").press("Include");
  ui.set("Value", "HOLE_2").press("Exclude");
  inspect([&] {
    current = list_rows(6);
    saved = list_rows(20);
    // Rows 1 and 2 are the two criteria; row 0 is the "Everything" entry above them.
    states = {state_of(6, 1), state_of(6, 2)};
    EXPECT_EQ(MT_ask_default_action(&dialog()), MT_ANSWER_OK);
    EXPECT_TRUE(dialog().widget(11).visible) << "the value field with a choice 0-3";
    EXPECT_FALSE(dialog().widget(12).visible) << "\"Everything\" only with the fifth choice";
  });
  ui.cancel();
  ASSERT_TRUE(run(19624));
  // The record of the dialog stays readable after it has closed, so title, cue and first layout
  // are checked here and not in the queued function.
  const host::DialogRecord& d = ui.dialogs().back();
  EXPECT_EQ(d.title, "Filters");
  EXPECT_EQ(d.cue, "Choose filter criteria to add or edit existing criteria");
  EXPECT_EQ(d.at_show.size(), 29u);
  ASSERT_NE(manager()->GetActiveFilter(), nullptr);
  EXPECT_EQ(manager()->GetActiveFilter()->GetName(), "Master Machining Filter 1");
  EXPECT_THAT(saved, ElementsAre("Master Machining Filter 1"));
  EXPECT_THAT(current, ElementsAre("Everything", "Feature Name = \"*\"\n", "Feature Name = \"HOLE_2\"\n"));
  EXPECT_THAT(states, ElementsAre(3, 4)) << "including, then excluding";
  // The criteria are still in the filter after Cancel: Include and Exclude change the manager's
  // filter at once, and Cancel only means that it is not applied.
  EXPECT_THAT(criteria(), ElementsAre("2+*", "2-HOLE_2"));
  EXPECT_FALSE(manager()->IsFilterApplied()) << "Cancel applies nothing";
}

TEST_F(CamAssemblyFiltersTest, UpDownAndDeleteMoveTheSelectedKey) {
  struct Case {
    const char* what;
    const char* click;  // the row clicked ("@n": n-th row from 0)
    const char* button;
    std::vector<std::string> after;
    std::vector<std::string> selected_after;
  } cases[] = {
      {"Up from the second", "@2", "Up", {"1+B", "1+A", "1+C"}, {"MCS = \"B\"\n"}},
      {"Down from the first", "@1", "Down", {"1+B", "1+A", "1+C"}, {"MCS = \"A\"\n"}},
      {"Delete the middle", "@2", "Delete", {"1+A", "1+C"}, {"MCS = \"C\"\n"}},
      {"Delete the last", "@3", "Delete", {"1+A", "1+B"}, {"MCS = \"B\"\n"}},
  };
  for (const Case& c : cases) {
    // With the filter of the previous case dropped, opening the dialog makes a new one, so each
    // case starts with just A, B and C.
    manager()->SetActiveFilter(nullptr);
    std::vector<std::string> picked;
    ui.set("Add Filter By", "MCS Name");
    AddCriteria({"A", "B", "C"});
    ui.script(std::string("tree @6\nclick ") + c.click);
    ui.press(c.button);
    inspect([&] { picked = selected(6); });
    ui.cancel();
    ASSERT_TRUE(run(19624)) << c.what;
    EXPECT_EQ(criteria(), c.after) << c.what;
    EXPECT_EQ(picked, c.selected_after) << c.what;
  }
}

TEST_F(CamAssemblyFiltersTest, SensitivityWithOneCriterionSelectedAndDeleteLeavesNoSelection) {
  std::vector<bool> with_one, after_delete, empty;
  // Runs right after the dialog opens, before a criterion is added. The six positions are the
  // buttons named in the column heading further down.
  inspect([&] { empty = {sensitive(1), sensitive(2), sensitive(3), sensitive(4), sensitive(5), sensitive(10)}; });
  AddCriteria({"X"});
  ui.script("tree @6\nclick @1");
  inspect([&] { with_one = {sensitive(1), sensitive(2), sensitive(3), sensitive(4), sensitive(5), sensitive(10)}; });
  ui.press("Delete");
  // The placeholder shows that the function ran: picked can only end up empty if it was assigned.
  std::vector<std::string> picked{"?"};
  inspect([&] {
    after_delete = {sensitive(1), sensitive(2), sensitive(3), sensitive(4), sensitive(5), sensitive(10)};
    picked = selected(6);
  });
  ui.cancel();
  ASSERT_TRUE(run(19624));
  //                              Up     Down   Delete Clear  Save   Include
  EXPECT_THAT(empty, ElementsAre(false, false, false, false, false, true));
  // A single criterion has nowhere to go, so Up and Down stay off while Delete, Clear and Save
  // come on.
  EXPECT_THAT(with_one, ElementsAre(false, false, true, true, true, true));
  EXPECT_THAT(after_delete, ElementsAre(false, false, false, false, false, true));
  EXPECT_TRUE(picked.empty());
  EXPECT_TRUE(criteria().empty());
}

TEST_F(CamAssemblyFiltersTest, ClearFilterAsksFirstAndOkAndApplyApplyTheFilter) {
  AddCriteria({"A", "B"});
  // The answer follows the press it belongs to, because Clear Filter asks and waits before it
  // removes anything. The first round refuses, the second agrees.
  ui.press("Clear Filter").answer("&Cancel");
  std::vector<std::string> kept;
  inspect([&] { kept = criteria(); });
  ui.press("Clear Filter").answer("&OK");
  std::vector<std::string> cleared{"?"};
  inspect([&] { cleared = criteria(); });
  ui.apply();
  int applies_after_apply = -1;
  inspect([&] { applies_after_apply = manager()->applies(); });
  ui.ok();
  ASSERT_TRUE(run(19624));
  // The test does not choose a property, and the criteria come out with 3, the operation name,
  // which is therefore the dialog's first choice.
  EXPECT_THAT(kept, ElementsAre("3+A", "3+B")) << "Cancel keeps every criterion";
  EXPECT_TRUE(cleared.empty());
  const host::MessageRecord& question = ui.messages().front();
  EXPECT_EQ(question.title, "Clear Filter");
  EXPECT_THAT(question.lines, ElementsAre("This will remove all items from the current filter"));
  EXPECT_EQ(applies_after_apply, 1) << "Apply applied and the dialog stayed up";
  // Apply and OK each apply the filter once, which makes 2. The first of them was seen alone while
  // the dialog was still up.
  EXPECT_EQ(manager()->applies(), 2);
  EXPECT_TRUE(manager()->IsFilterApplied());
  EXPECT_EQ(ui.dialogs().back().answer, MT_ANSWER_OK);
}

TEST_F(CamAssemblyFiltersTest, TypedValuesReachTheManagerAsText) {
  const std::string long_value(300, 'W');
  // Tab, a control character, printf and brace placeholders and a backslash: if the value were
  // used as a format or escaped on the way, the text coming back would differ.
  const std::string controls = std::string("a\tb") + '\x01' + "%s%n%d{0}\\";
  for (const std::string& value : {std::string(""), std::string("*"), long_value, controls}) {
    manager()->SetActiveFilter(nullptr);
    ui.set("Value", value).press("Exclude");
    std::vector<std::string> current;
    inspect([&] { current = list_rows(6); });
    ui.cancel();
    ASSERT_TRUE(run(19624));
    ASSERT_EQ(manager()->GetActiveFilter()->GetCount(), 1);
    EXPECT_EQ(manager()->GetActiveFilter()->Get(0)->GetFilterString(), value);
    ASSERT_EQ(current.size(), 2u);
    // The value stands between the quotes exactly as typed, even when it is empty or 300
    // characters long, and the row text ends with a line break.
    EXPECT_EQ(current[1], "Operation Name = \"" + value + "\"\n");
  }
  // End of input inside the dialog cancels it once.
  ui.endOfInput();
  // Exactly one more dialog is expected, so the end of input must close the dialog and not open it
  // again.
  const std::size_t shown = ui.dialogs().size();
  ASSERT_TRUE(run(19624));
  EXPECT_EQ(ui.dialogs().size(), shown + 1);
  EXPECT_EQ(ui.dialogs().back().answer, MT_ANSWER_CANCEL);
}

TEST_F(CamAssemblyFiltersTest, SaveTurnsToTheSavedPageAndANameTypedThereIsNotStored) {
  AddCriteria({"A"});
  ui.press("Save");
  int page = -1;
  inspect([&] { page = dialog().activePage(); });
  // Typed into the tree of the saved page. The new name must not reach the manager, whose filter
  // keeps the name it was made with.
  ui.script("tree @20\nrename @0 Mine");
  ui.cancel();
  ASSERT_TRUE(run(19624));
  EXPECT_EQ(page, 15);
  EXPECT_EQ(manager()->GetActiveFilter()->GetName(), "Master Machining Filter 1");
}

// --- grouping -----------------------------------------------------------------------------

class CamAssemblyGroupingTest : public CamAssemblyFiltersTest {
 protected:
  // Writes each row as its name and state image, 2 for checked and 1 for unchecked. It needs the
  // grouping dialog to be up, so it is called from a queued function.
  static std::vector<std::string> grouping_rows() {
    host::DialogSession* d = host::find_open_dialog("Machining Feature Navigator Properties");
    std::vector<std::string> out;
    TL_tree_list* list = MT_ask_tree_control(d, 2);
    for (TL_item_s* r = TL_ask_first_item(list); r; r = TL_ask_next_item(list, r))
      out.push_back(std::string(TL_ask_cell_text(list, r, 0)) + "|" + std::to_string(TL_ask_state_image(list, r)));
    return out;
  }
};

TEST_F(CamAssemblyGroupingTest, LoadsTheGroupingCheckedFirstAndMovesAndStoresIt) {
  // Keys 4 and 1 are Program and MCS. They load first, checked and in that order; the unused keys
  // 0, 2 and 3 follow unchecked.
  manager()->SetGrouping({4, 1});
  std::vector<std::string> loaded, moved;
  std::vector<bool> buttons;
  // Read before the click on MCS, so both move buttons must still be off.
  ui.run("read", [&] {
    loaded = grouping_rows();
    host::DialogSession* d = host::find_open_dialog("Machining Feature Navigator Properties");
    buttons = {d->widget(0).sensitive, d->widget(1).sensitive};
  });
  ui.script("tree @2\nclick MCS");
  ui.press("Move Up");
  ui.run("read", [&] { moved = grouping_rows(); });
  ui.ok();
  ASSERT_TRUE(run(19623));
  EXPECT_THAT(loaded, ElementsAre("Program|2", "MCS|2", "Instance Name|1", "Feature Name|1", "Operation Name|1"));
  EXPECT_THAT(buttons, ElementsAre(false, false)) << "nothing selected";
  EXPECT_THAT(moved, ElementsAre("MCS|2", "Program|2", "Instance Name|1", "Feature Name|1", "Operation Name|1"));
  // Moving MCS above Program turns {4, 1} into {1, 4}, and OK stores it. The outermost rows of the
  // tree are therefore MCS groups afterwards.
  EXPECT_THAT(manager()->GetGrouping(), ElementsAre(1, 4));
  expand_all(assembly_list());
  EXPECT_EQ(rows()[1], "  MCS_MILL");
  EXPECT_FALSE(UNDO_ask_undo_button_locked()) << "unlocked after the dialog";
}

TEST_F(CamAssemblyGroupingTest, UncheckingEveryEntryAppliesAnEmptyGroupingAndALockFoundStays) {
  manager()->SetGrouping({4, 1});
  const int regroups = manager()->regroups();
  // The check step switches a box over, so on these two rows, which load checked, it clears them.
  ui.script("tree @2\ncheck Program\ncheck MCS");
  ui.ok();
  // The lock is taken before the dialog opens. The dialog must release only a lock of its own, so
  // this one has to be there afterwards and the test releases it.
  ASSERT_TRUE(lock_undo_button());
  ASSERT_TRUE(run(19623));
  EXPECT_TRUE(manager()->GetGrouping().empty());
  EXPECT_EQ(manager()->regroups(), regroups + 1);
  EXPECT_TRUE(UNDO_ask_undo_button_locked()) << "a lock found before is kept";
  unlock_undo_button();
  // An unchanged OK stores the grouping as it was.
  manager()->SetGrouping({2});
  ui.ok();
  ASSERT_TRUE(run(19623));
  EXPECT_THAT(manager()->GetGrouping(), ElementsAre(2));
}

TEST_F(CamAssemblyGroupingTest, APageSetWithoutCallbacksIsAnInternalError) {
  // This set lacks the loader and the next one lacks the apply function. The error text quotes the
  // condition that failed, so the two cases can be told apart.
  UI_MFNAV_grouping_pages_s no_load;
  no_load.apply_columns = [](const UI_MFNAV_grouping_list_t&) {};
  try {
    UI_MFNAV_assembly_grouping_dialog(&no_load);
    ADD_FAILURE() << "not raised";
  } catch (const host::Error& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("data_p->page_data->load_column_data == NULL"));
  }
  UI_MFNAV_grouping_pages_s no_apply;
  no_apply.load_column_data = [](UI_MFNAV_grouping_list_t& list) { list.push_back({"Program", 4, true}); };
  // The missing apply function comes into play when the dialog is accepted, so an OK is queued for
  // this case, while the missing loader needs none.
  ui.ok();
  try {
    UI_MFNAV_assembly_grouping_dialog(&no_apply);
    ADD_FAILURE() << "not raised";
  } catch (const host::Error& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("data_p->page_data->apply_columns == NULL"));
  }
}

// --- properties ------------------------------------------------------------------------------

TEST_F(CamAssemblyTest, PropertiesShowTheAssemblyPageAndReorderItsColumns) {
  std::vector<std::string> views;
  ui.set("View", "CAM Assembly View").set("Column", "Allocated").press("Move Up").ok();
  // The counters are cleared just before the dialog runs, so the redraws found at the end come
  // from the change of columns and not from the set-up.
  TL_reset_counters(assembly_list());
  UI_MFNAV_properties();
  // The choices are taken from the snapshot made when the dialog was shown, since the dialog has
  // closed by now.
  for (const host::EntrySnapshot& e : ui.dialogs().back().at_show)
    if (e.label == "View") views = e.choices;
  EXPECT_THAT(views, ElementsAre("Feature View", "Group View", "CAM Assembly View"));
  // Allocated was the second column; one Move Up exchanges it with Name.
  EXPECT_STREQ(assembly()->GetColumn(0)->ask_title(), "Allocated");
  EXPECT_STREQ(assembly()->GetColumn(1)->ask_title(), "Name");
  EXPECT_GT(TL_ask_counters(assembly_list()).redraws, 0);
}

}  // namespace
