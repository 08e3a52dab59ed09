/*
 * Checks the feature navigator as a whole: its creation, start, close and undo, the sensitivity it
 * gives the menubar, its context menu, and what a change of selection does to previews and
 * details. The tests start it through the fixture and then read the host's state, or the list of
 * noted calls where the order matters. Two classes build on the fixture: one sets up five kinds of
 * rows for the sensitivity rules, the other a temporary directory for feature images. Views,
 * filters, commands and observers are made by Initialize and dropped by Close, so a setting read
 * at the start, such as the number of parts, must be made before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <map>

#include "feature_navigator/ui_mfnav.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "host/call_record.hpp"
#include "host/cam/multiple_parts.hpp"
#include "host/cam/pmi.hpp"
#include "host/cam/session.hpp"
#include "host/cam/undo.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/geom/update.hpp"
#include "host/parts.hpp"
#include "host/nav/preview.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "mfnav_fixture.hpp"

namespace {

using mfnav_testing::MfNavTest;
using ZQS::CamUI::MfNavApp;
using ZQS::CamUI::UI_MFNAV_view_t;

// The toggle's state is asked by button id, so the name is looked up first. The tests use this for
// the view buttons, which they know by name.
bool toggle(const char* name) {
  int button = 0;
  bool on = false;
  MB_ask_button_by_name(MB_ask_main_menubar(), name, &button);
  MB_ask_toggle_state(button, &on);
  return on;
}

bool sensitive(int button) {
  bool on = false;
  MB_ask_sensitivity(MB_ask_main_menubar(), button, &on);
  return on;
}

// Keeps the navigator's own order of commands, on which the start test relies when it picks
// commands by position.
std::vector<int> command_ids(const MfNavApp* app) {
  std::vector<int> ids;
  for (auto* c : app->GetCommands()) ids.push_back(c->GetId());
  return ids;
}

// Goes by index, so the result also shows the order in which the navigator holds its filters.
std::vector<std::string> filter_names(const MfNavApp* app) {
  std::vector<std::string> names;
  for (int i = 0; i < app->GetNumberOfFilters(); ++i) names.emplace_back(app->GetFilter(i)->GetName());
  return names;
}

// ---------------------------------------------------------------------------
// Life cycle.

TEST_F(MfNavTest, InitCreateMakesThePoolPaneAndPreviewBoxAndFillsTheSelectionSlot) {
  // The fixture made its navigator while this session was not current. It is therefore deleted and
  // made again with the session in place, so that creation can be seen to fill the session's
  // selection slot.
  ZID_arssion cam;
  ZID_arssion_set_current(&cam);
  OM_delete_object(app);
  app = ZQS::CamUI::MfNavAppFactory::Create(root);
  // The record still points to the navigator just deleted and must be given the new one before
  // anything reaches the navigator through it.
  sample.record().mfn = app;
  EXPECT_EQ(cam.AskFeatureNavigatorSelection(), app->GetSelectionManager());
  ASSERT_NE(app->GetMemoryPool(), nullptr);
  EXPECT_STREQ(CMEM_ask_pool_name(app->GetMemoryPool()), "MFN");
  EXPECT_EQ(app->GetSetup(), &sample.setup());
  EXPECT_TRUE(app->GetShowPMI());
  EXPECT_EQ(host::nav::preview_box_count(), 1);
  const auto panes = host::nav::panes(app->GetTreeManager());
  ASSERT_EQ(panes.size(), 1u);
  EXPECT_EQ(panes[0].pane.id, 47);
  EXPECT_EQ(panes[0].pane.dialog, 6789);
  EXPECT_EQ(panes[0].pane.label, "##07Details");
  EXPECT_EQ(panes[0].pane.name, "Details");
  EXPECT_EQ(panes[0].pane.flags, 3u);
  ASSERT_EQ(panes[0].items.size(), 2u);
  EXPECT_EQ(panes[0].items[0].type, MT_KIND_TREE);
  EXPECT_EQ(panes[0].items[1].type, MT_KIND_SETUP_HOOK);
  std::vector<std::pair<int, int>> attributes;
  // Pairs in a vector and not a map, because code 9 occurs four times, with the values 1, 4, 2 and
  // 3, and the order of the attributes is part of what is checked.
  for (const auto& a : panes[0].items[0].ext_attrs) attributes.emplace_back(a.code, a.values.at(0));
  const std::vector<std::pair<int, int>> expected{{12, 1}, {9, 1}, {9, 4}, {9, 2}, {9, 3}, {20, 200}};
  EXPECT_EQ(attributes, expected);
  // Showing the pane makes the details panel, its three views made.
  EXPECT_TRUE(NAV_show_pane(app->GetTreeManager(), 47));
  ZQS::CamUI::MfNavDetailsPanel* made = app->GetDetailsPanel();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetNumberOfViews(), 3);
  // The navigator's reference to the panel is dropped before the panel is deleted, so that the
  // navigator's own destruction does not meet a freed object.
  app->SetDetailsPanel(nullptr);
  OM_delete_object(made);
  OM_delete_object(app);
  // The fixture's destructor deletes the navigator when this pointer is not null, so it is cleared
  // after a test has deleted the navigator itself.
  app = nullptr;
  EXPECT_EQ(cam.AskFeatureNavigatorSelection(), nullptr) << "the navigator took its selection out of the slot";
  // The session is a local of this test, so it must not stay the current one after the test
  // returns.
  ZID_arssion_set_current(nullptr);
}

// Looks at the state Initialize leaves behind, part by part; the order of its steps is checked by
// the test after this one.
TEST_F(MfNavTest, InitializePreparesFiltersCommandsObserversAndTheClient) {
  // Switched on beforehand, so that finding it off after the start shows that Initialize did it.
  MB_set_toggle_state(MB_BUTTON_APPLY_FILTER, true);
  Start();
  ASSERT_NE(app->GetDialogData(), nullptr);
  EXPECT_STREQ(CMEM_ask_pool_name(app->GetDialogData()->pool), "UI_MFNAV_data");
  EXPECT_EQ(app->GetDialogData()->root_part, PART_ask_work_part());
  bool apply = true;
  MB_ask_toggle_state(MB_BUTTON_APPLY_FILTER, &apply);
  EXPECT_FALSE(apply) << "Apply Filter starts off";
  EXPECT_TRUE(app->GetShowFeatureDirection());
  EXPECT_TRUE(ZQS::NCFEAT::AskDisplayVectors());
  EXPECT_EQ(ZQS::NCFEAT::AskDirVectorColors(), std::make_pair(186, 186));
  // The hidden features first, then one filter per MCS of the setup in the part's order.
  EXPECT_EQ(filter_names(app), (std::vector<std::string>{"Hidden Features", "MCS_MILL", "MCS_SIDE"}));
  // The views' commands (11 and 16), each filter's toggle command, then
  // the five commands in their order.
  const std::vector<int> ids = command_ids(app);
  // The two views bring 11 + 16 = 27 commands at positions 0 to 26, the three filters one each at
  // 27 to 29, and the last five stand at 30 to 34, which makes 35.
  ASSERT_EQ(ids.size(), 35u);
  EXPECT_EQ(std::vector<int>(ids.begin() + 30, ids.end()), (std::vector<int>{19605, 19606, 19586, 19577, 5000}));
  const char* const labels[] = {"Freeze Column", "Unfreeze Column", "Apply Filter", "CAM Assembly View", "Refresh"};
  for (int i = 0; i < 5; ++i)
    EXPECT_STREQ(app->GetCommands()[static_cast<std::size_t>(i + 30)]->GetCommandName(), labels[i]);
  // Position 27 is the first one after the views' commands, and the hidden features filter is the
  // first filter added.
  EXPECT_EQ(ids[27], static_cast<int>(UI_MFNAV_filter_command_id("Hidden Features")));
  EXPECT_TRUE(toggle("ZQ_CAM_MFNAV_FEATURE_VIEW"));
  EXPECT_FALSE(toggle("ZQ_CAM_MFNAV_GROUP_VIEW"));
  EXPECT_FALSE(toggle("ZQ_CAM_MFNAV_MASTER_VIEW"));
  // Features are observed through their class, so the observed objects below are the two MCS
  // groups and no single hole or pocket.
  EXPECT_EQ(root->ObservedClasses(app), (std::vector<int>{CAM_CLASS_MILL_ORIENT, OM_CLASS_NCFEAT}));
  EXPECT_EQ(root->ObservedObjects(app),
            (std::vector<std::uint32_t>{sample.objects().mcs_mill->GetTag(), features.mcs_side->GetTag()}));
  EXPECT_EQ(host::selection_client_kind(app->GetSelectionClient()), PSCM_CLIENT_NAVIGATOR);
  // The views: features and groups, no CAM assembly view for one part; the lock put back.
  ASSERT_EQ(app->GetNumberOfViews(), 2);
  EXPECT_STREQ(view(0)->GetName(), "Features");
  EXPECT_STREQ(view(1)->GetName(), "Groups");
  EXPECT_TRUE(root->IsRegisteredObserver(view(0)));
  EXPECT_FALSE(UPDATE_is_locked());
  EXPECT_EQ(TL_ask_item_count(list(0)), 7) << "\"Features\", the part, the four holes and the pocket";
}

// The steps of Initialize as the host saw them, the same after Close and a
// new Initialize: the views (the group view observed first), the hidden
// features, each MCS's filter with its command and the MCS observed, the
// selection client, then the five commands with the view toggles set
// between the second and the third, then the observed classes.
TEST_F(MfNavTest, InitializeTakesItsStepsInTheirOrderAgainAfterClose) {
  const std::string mill = std::to_string(sample.objects().mcs_mill->GetTag());
  const std::string side = std::to_string(features.mcs_side->GetTag());
  // A filter leaves two notes: its own addition and then that of its toggle command, which bears
  // the filter's name and an id worked out from that name.
  auto filter = [](const std::string& name) {
    return std::vector<std::string>{"AddFilter " + name,
                                    "AddCommand " + std::to_string(static_cast<int>(UI_MFNAV_filter_command_id(
                                                        name.c_str()))) +
                                        " " + name};
  };
  // Each view adds its commands as it is made.
  std::vector<std::string> expected{"MB_set_toggle_state 19586 off", "AddView Features"};
  for (const char* line : {"19604 Approve Features", "19597 Delete", "19607 Find Related Operations",
                           "19608 Find Related Tools", "19612 Show Features Only", "19614 Show PMI",
                           "19593 Create Feature Process", "19616 Edit Feature CSYS...", "19615 Show Feature CSYS",
                           "19579 Teach Features", "19609 Flip Direction"})
    expected.push_back(std::string("AddCommand ") + line);
  expected.emplace_back("AddView Groups");
  for (const char* line : {"19604 Approve Features", "19597 Delete", "19607 Find Related Operations",
                           "19608 Find Related Tools", "19613 Show Feature Groups Only", "19614 Show PMI",
                           "19599 Start Events", "19600 End Events", "19593 Create Feature Process", "19618 Recreate",
                           "19619 Redistribute", "19620 Approve", "19594 Create Feature Process",
                           "19615 Show Feature CSYS", "19616 Edit Feature CSYS...", "19609 Flip Direction"})
    expected.push_back(std::string("AddCommand ") + line);
  expected.emplace_back("RegisterObserver Groups");
  expected.emplace_back("RegisterObserver Features");
  // The hidden features filter stands for no object, so it has no ObserveObject line. Each MCS is
  // observed right after its own filter and command, not after all the filters.
  for (const std::string name : {"Hidden Features", "MCS_MILL", "MCS_SIDE"}) {
    for (std::string& line : filter(name)) expected.push_back(line);
    if (name == "MCS_MILL") expected.push_back("ObserveObject " + mill);
    if (name == "MCS_SIDE") expected.push_back("ObserveObject " + side);
  }
  for (const char* line :
       {"PSCM_client_register 3", "AddCommand 19605 Freeze Column", "AddCommand 19606 Unfreeze Column",
        "MB_set_toggle_state ZQ_CAM_MFNAV_FEATURE_VIEW on", "MB_set_toggle_state ZQ_CAM_MFNAV_GROUP_VIEW off",
        "MB_set_toggle_state ZQ_CAM_MFNAV_MASTER_VIEW off", "AddCommand 19586 Apply Filter",
        "AddCommand 19577 CAM Assembly View", "AddCommand 5000 Refresh"})
    expected.emplace_back(line);
  expected.push_back("ObserveClass " + std::to_string(CAM_CLASS_MILL_ORIENT));
  expected.push_back("ObserveClass " + std::to_string(OM_CLASS_NCFEAT));
  // The first round goes through the fixture's Start, which also sets the selection. The second
  // starts again with Initialize alone, so the same list of calls shows that Close left nothing
  // behind that changes the steps.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) app->Close();
    // Cleared after Close and before the start, so the calls Close makes do not count among the
    // steps of Initialize.
    host::clear_noted_calls();
    if (round == 0)
      Start();
    else
      ASSERT_TRUE(app->Initialize());
    EXPECT_EQ(host::noted_calls(), expected);
  }
}

TEST_F(MfNavTest, CloseLeavesNoRecordClientOrObserversAndInitializeStartsAgain) {
  Start();
  // The client's id is kept because the navigator forgets it on closing, and the host has to be
  // asked whether that very client is gone.
  const int client = app->GetSelectionClient();
  // The recognizer's count is shared and goes on rising, so one reset by Close is checked as a
  // difference.
  const int resets = ZQS::FeatureRecognizer::ResetCount();
  app->Close();
  EXPECT_EQ(app->GetDialogData(), nullptr);
  EXPECT_EQ(app->GetSelectionClient(), ZQS::Nav::kNoSelectionClient);
  EXPECT_FALSE(host::selection_client_registered(client));
  EXPECT_TRUE(root->ObservedClasses(app).empty());
  EXPECT_TRUE(root->ObservedObjects(app).empty());
  EXPECT_FALSE(root->IsObservedObject(sample.objects().mcs_mill->GetTag()));
  EXPECT_FALSE(app->IsInitialized());
  EXPECT_EQ(app->GetNumberOfViews(), 0);
  EXPECT_TRUE(app->GetCommands().empty());
  EXPECT_FALSE(app->IsDA1Open());
  EXPECT_EQ(ZQS::FeatureRecognizer::ResetCount(), resets + 1);

  ASSERT_TRUE(app->Initialize());
  EXPECT_NE(app->GetDialogData(), nullptr);
  EXPECT_EQ(app->GetNumberOfViews(), 2);
  // Commands left over from before the close would show here, as the second start would add its 35
  // to them.
  EXPECT_EQ(command_ids(app).size(), 35u) << "the commands are made again, once";
  EXPECT_TRUE(host::selection_client_registered(app->GetSelectionClient()));
}

// An undo to "Enter Manufacturing" closes the navigator before it and
// starts it again after it, whether the mark was set before the navigator
// started or after (then the undo puts back the navigator's attributes as
// they were when it was open: the data its close released must be dropped,
// not used or released again).
TEST_F(MfNavTest, AnUndoToEnterManufacturingStartsTheNavigatorAgainWhicheverCameFirst) {
  const struct {
    const char* what;
    bool mark_first;
    bool changed_after_mark;
  } cases[] = {{"mark, then start", true, false},
               {"start, then mark", false, false},
               {"start, mark, then a change of the navigator", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // From the second round on the navigator is still running from the round before. It is closed
    // here so that the order of mark and start is the one the case names.
    if (app->IsInitialized()) app->Close();
    if (c.mark_first) UNDO_ZQ_set_mark(UNDO_VISIBLE, "Enter Manufacturing");
    Start();
    if (!c.mark_first) UNDO_ZQ_set_mark(UNDO_VISIBLE, "Enter Manufacturing");
    // A change made after the mark is what the undo has to put back. The busy flag is set here and
    // must be off again once the navigator has restarted.
    if (c.changed_after_mark) app->SetDA1Open(true);
    const int resets = ZQS::FeatureRecognizer::ResetCount();
    // Both sides are checked: one more reset tells that the navigator was closed before the undo,
    // and the initialized state tells that it was started again after it.
    ASSERT_TRUE(UNDO_user_undo());
    EXPECT_EQ(ZQS::FeatureRecognizer::ResetCount(), resets + 1) << "closed before the undo";
    ASSERT_TRUE(app->IsInitialized()) << "started again after it";
    EXPECT_FALSE(app->IsDA1Open());
    UI_MFM_data_t* data = app->GetDialogData();
    ASSERT_NE(data, nullptr);
    // The record alone is not enough: its pool shows that it was prepared by the new start and is
    // not the released one put back by the undo.
    EXPECT_NE(data->pool, nullptr) << "the navigator's data was prepared";
    EXPECT_EQ(app->GetNumberOfViews(), 2);
    // Refresh works through the restarted navigator's views and filters, so it would run into data
    // that had been released with the close.
    app->Refresh();
  }
  // The navigator's own close and destruction release the data once.
  app->Close();
  EXPECT_EQ(app->GetDialogData(), nullptr);
}

TEST_F(MfNavTest, DestroyingClearsTheSessionsSlotAndAViewPastTheViewsIsARangeError) {
  Start();
  EXPECT_EQ(UI_CAM_ask_MFN(), app);
  // One part gives two views, at 0 and 1. The indexes tried are the first one past them, one far
  // beyond and a negative one.
  for (int bad : {2, 7, -1}) {
    try {
      app->GetView(bad);
      ADD_FAILURE() << "view " << bad;
    } catch (const host::Error& e) {
      // The code is compared as well, since another host error thrown on the way would also be
      // caught here.
      EXPECT_EQ(e.code(), ZQS::OM::kIndexOutOfRangeError);
    }
  }
  // With a single part no assembly view is made, so choosing it must fail in the same way and not
  // leave the navigator on a view that does not exist.
  EXPECT_THROW(app->SetCurrentView(ZQS::CamUI::UI_MFNAV_ASSEMBLY_VIEW), host::Error);
  // The feature view's five fixed columns, in their order.
  ZQS::NAV_column** columns = nullptr;
  ASSERT_EQ(app->GetColumnData(&columns, ZQS::CamUI::UI_MFNAV_FEATURE_VIEW), 5);
  EXPECT_STREQ(columns[0]->ask_title(), "Features");
  EXPECT_STREQ(columns[4]->ask_title(), "Overridden");
  // The array is handed over to the caller and freed here. The columns it points to are not
  // deleted with it.
  SM_free(columns);
  OM_delete_object(app);
  app = nullptr;
  EXPECT_EQ(UI_CAM_ask_MFN(), nullptr);
  EXPECT_EQ(host::nav::preview_box_count(), 0);
}

TEST_F(MfNavTest, SeveralPartsAddTheAssemblyViewAsViewTwo) {
  // The number of parts is looked at when the views are made, so it has to be set before the
  // start; a later change shows only after a close and a new start.
  MultiplePartsUtils::SetStatus(2);
  Start();
  ASSERT_EQ(app->GetNumberOfViews(), 3);
  // The order makes each setting a change from the one before it, ending on the feature view, so a
  // SetCurrentView that did nothing would be noticed.
  const std::pair<UI_MFNAV_view_t, UI_MFNAV_view_t> cases[] = {
      {ZQS::CamUI::UI_MFNAV_GROUP_VIEW, ZQS::CamUI::UI_MFNAV_GROUP_VIEW},
      {ZQS::CamUI::UI_MFNAV_ASSEMBLY_VIEW, ZQS::CamUI::UI_MFNAV_ASSEMBLY_VIEW},
      {ZQS::CamUI::UI_MFNAV_FEATURE_VIEW, ZQS::CamUI::UI_MFNAV_FEATURE_VIEW}};
  for (const auto& [set, got] : cases) {
    app->SetCurrentView(set);
    EXPECT_EQ(app->GetCurrentView(), got);
  }
}

// ---------------------------------------------------------------------------
// Menubar sensitivity.

// Sensitivity of 19584, 19592, 19595, 19596, 19598 and 19603 (flags F1 to F6).
using Flags = std::array<bool, 6>;
// Position i here belongs to position i of Flags, so the two must keep the same order; the
// expected values in the tables below are read by it.
constexpr int kFlagButtons[] = {19584, 19592, 19595, 19596, 19598, 19603};

// Takes the views' commands of these ids away (and deletes them), for tests
// that bring their own commands of those ids.
void drop_commands(MfNavApp* app, std::initializer_list<int> ids) {
  // The inner loop goes on until the id is no longer found, because both views can bring a command
  // of the same id, as they do for 19597. A command is taken out of the navigator before it is
  // deleted, so no list keeps a freed pointer.
  for (int id : ids)
    while (ZQS::Nav::NavigatorCommand* command = app->FindCommand(id)) {
      app->RemoveCommand(command);
      OM_delete_object(command);
    }
}

// Reads the menubar itself and not the navigator, so the result is what a user would see after
// HideByType.
Flags flags_shown() {
  Flags f{};
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = sensitive(kFlagButtons[i]);
  return f;
}

// Hide-by-type over five rows of a view: a usable hole, an obsolete one, an
// invalid one, the hole group and the part; no process commands.
class MfNavHideByTypeTest : public MfNavTest {
 protected:
  // The navigator is started first, because the commands to be dropped are made by the start. Hole
  // 1 then becomes the obsolete one through its status and hole 2 the invalid one; hole 0 stays
  // usable.
  void SetUp() override {
    MfNavTest::SetUp();
    Start();
    // Without the two process commands, Create Feature Process depends on the selection alone and
    // not on what a command answers.
    drop_commands(app, {19593, 19594});
    features.holes[1]->SetStatus(4);
    features.holes[2]->SetValid(false);
  }
  // The view emptied, made active and given the five rows, in that order.
  std::array<TL_item_s*, 5> rows_in(int view_index) {
    // The start fills the feature view with the features, so the view is emptied first. Otherwise
    // a hole would stand in it twice.
    ZQS::Nav::NavigatorView* v = view(view_index);
    v->Clear();
    app->SetActiveView(v);
    // The elements of a braced list are evaluated from left to right, so the rows are added to the
    // view in the same order as they stand in the array.
    return {add_feature(v, features.holes[0]), add_feature(v, features.holes[1]), add_feature(v, features.holes[2]),
            add_feature(v, features.hole_group), add_plain(v, PART_ask_work_part(), "PART")};
  }
};

// One row at a time in either view. A part row counts as a usable selection in the feature view
// but switches all six flags off in the group view, and the hole group has flags of its own in the
// group view only.
TEST_F(MfNavHideByTypeTest, EachSelectionGetsItsSensitivityPerView) {
  // kNone is 0 and the others follow the order of rows_in, so row r stands at rows[r - 1]: kGroup
  // is 4 and finds the hole group at position 3.
  enum Row { kNone, kUsable, kObsolete, kInvalid, kGroup, kPart };
  struct Case {
    int view;
    Row row;
    Flags expected;
  };
  const Flags none{};
  // A usable hole gives the same flags in both views except for 19596, the fourth, which is on in
  // the group view alone. 19595, the third, is on for a group row in the group view and nowhere
  // else.
  const Case cases[] = {
      {0, kNone, none},
      {0, kUsable, {true, true, false, false, true, true}},
      {0, kObsolete, none},
      {0, kInvalid, none},
      {0, kGroup, none},
      {0, kPart, {true, true, false, false, true, true}},
      {1, kNone, none},
      {1, kUsable, {true, true, false, true, true, true}},
      {1, kObsolete, none},
      {1, kInvalid, none},
      {1, kGroup, {false, false, true, false, true, false}},
      {1, kPart, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.view) + " row " + std::to_string(c.row));
    // The rows are made again for every case, which also leaves the view without a selection from
    // the case before.
    const std::array<TL_item_s*, 5> rows = rows_in(c.view);
    if (c.row != kNone) select(c.view, {rows[c.row - 1]});
    app->HideByType(static_cast<UI_MFNAV_view_t>(c.view));
    EXPECT_EQ(flags_shown(), c.expected);
    // These four stay on whatever is selected, an empty selection included.
    for (int button : {19599, 19600, 19601, 19602}) EXPECT_TRUE(sensitive(button)) << button;
    EXPECT_EQ(toggle("ZQ_CAM_MFNAV_FEATURE_VIEW"), c.view == 0);
    EXPECT_EQ(toggle("ZQ_CAM_MFNAV_GROUP_VIEW"), c.view == 1);
    EXPECT_EQ(sensitive(19593), c.row == kNone) << "no process command: on only without a selection";
  }
}

// With several rows selected a flag is on only when it is on for each of
// them alone, whatever their order: a row that switches a flag off counts
// wherever it stands, also after one that switched others off.
TEST_F(MfNavHideByTypeTest, SeveralRowsAreOnOnlyWhereEachRowAloneIs) {
  for (int view_index : {0, 1}) {
    const std::array<TL_item_s*, 5> rows = rows_in(view_index);
    // All five rows are taken out of the selection first and the wanted ones added one by one, so
    // the order in the list is the order in which they were selected.
    const auto shown_for = [&](std::initializer_list<TL_item_s*> selected) {
      for (TL_item_s* row : rows) TL_select_item(list(view_index), row, TL_SELECT_REMOVE);
      for (TL_item_s* row : selected) TL_select_item(list(view_index), row, TL_SELECT_ADD);
      app->HideByType(static_cast<UI_MFNAV_view_t>(view_index));
      return flags_shown();
    };
    // The flags for a single row are measured here and not copied from the table above, so this
    // test checks the rule for combining rows and does not depend on the values themselves.
    Flags alone[std::size(rows)];
    for (std::size_t i = 0; i < std::size(rows); ++i) alone[i] = shown_for({rows[i]});
    for (std::size_t a = 0; a < std::size(rows); ++a)
      for (std::size_t b = 0; b < std::size(rows); ++b) {
        if (a == b) continue;
        SCOPED_TRACE("view " + std::to_string(view_index) + " rows " + std::to_string(a) + " then " +
                     std::to_string(b));
        Flags both{};
        // In the group view a usable hole has 19584, 19592, 19596, 19598 and 19603 on, and the
        // group has 19595 and 19598. Together only 19598 is left.
        for (std::size_t k = 0; k < both.size(); ++k) both[k] = alone[a][k] && alone[b][k];
        EXPECT_EQ(shown_for({rows[a], rows[b]}), both);
        // The usable hole can take nothing away here. The one flag it lacks in the group view but
        // another row has is 19595, which the group alone switches on, so any second row has
        // already switched it off.
        EXPECT_EQ(shown_for({rows[a], rows[b], rows[0]}), both) << "a usable feature after them changes nothing";
      }
  }
}

// The menubar is set in one order: the buttons, the view toggles, then
// Create Feature Process last (Delete only where its command exists).
TEST_F(MfNavTest, HideByTypeSetsTheMenubarInItsOrder) {
  Start();
  // The views bring their own Delete commands. They are taken away so that the first round shows
  // the order without Delete and the second round can add one back.
  drop_commands(app, {19597});
  app->SetActiveView(view(1));
  for (bool with_delete : {false, true}) {
    SCOPED_TRACE(with_delete);
    if (with_delete)
      app->AddCommand(ZQS::CamUI::MfNav_create_command<ZQS::CamUI::MfNavDeleteFeatures>(nullptr, 19597, "Delete"));
    // Cleared after the command was added, because adding a command is noted by the host as well.
    host::clear_noted_calls();
    app->HideByType(ZQS::CamUI::UI_MFNAV_GROUP_VIEW);
    std::vector<std::string> buttons;
    for (const std::string& call : host::noted_calls()) {
      // Cuts the second word out of a noted call: "MB_set_toggle_state ZQ_CAM_MFNAV_GROUP_VIEW on"
      // gives the view's name. Without a second blank the rest of the line is taken.
      std::string word = call.substr(call.find(' ') + 1);
      buttons.push_back(word.substr(0, word.find(' ')));
    }
    // The place of 19597 is between 19596 and 19598, so it is added to the list here and not at
    // its end.
    std::vector<std::string> expected{"19599", "19600", "19584", "19592", "19595", "19596"};
    if (with_delete) expected.emplace_back("19597");
    for (const char* b : {"19598", "19603", "19601", "19602", "ZQ_CAM_MFNAV_FEATURE_VIEW", "ZQ_CAM_MFNAV_GROUP_VIEW",
                          "19593"})
      expected.emplace_back(b);
    EXPECT_EQ(buttons, expected);
  }
}

TEST_F(MfNavTest, HideByTypeAsksTheDeleteCommandAndDoesNothingWithoutAnActiveView) {
  Start();
  drop_commands(app, {19593, 19594, 19597});
  app->SetActiveView(view(0));
  // The button is set beforehand to the opposite of what a wrong call would leave: off here, where
  // it must be left alone, and on below, where the command must switch it off.
  MB_set_sensitivity(MB_ask_main_menubar(), 19597, false);
  app->HideByType(ZQS::CamUI::UI_MFNAV_FEATURE_VIEW);
  EXPECT_FALSE(sensitive(19597)) << "left alone without a Delete command";
  app->AddCommand(ZQS::CamUI::MfNav_create_command<ZQS::CamUI::MfNavDeleteFeatures>(nullptr, 19597, "Delete"));
  MB_set_sensitivity(MB_ask_main_menubar(), 19597, true);
  app->HideByType(ZQS::CamUI::UI_MFNAV_FEATURE_VIEW);
  EXPECT_FALSE(sensitive(19597)) << "as the command answers: nothing to delete";
  // The row is found through the hole's tag. With a feature selected the Delete command can run,
  // and the button follows it.
  select(0, {view(0)->GetItemOfTag(features.holes[0]->GetTag())->GetTreeItem()});
  app->HideByType(ZQS::CamUI::UI_MFNAV_FEATURE_VIEW);
  EXPECT_TRUE(sensitive(19597)) << "as the command answers: a feature is selected";
  // A selection with a process command that cannot run greys Create Feature Process.
  app->AddCommand(ZQS::CamUI::MfNav_make_framework_command(false, 19593, "Create Feature Process..."));
  app->HideByType(ZQS::CamUI::UI_MFNAV_FEATURE_VIEW);
  EXPECT_FALSE(sensitive(19593));

  // Without an active view nothing changes.
  app->Close();
  // The six buttons are set on and 19599 off, although HideByType switches 19599 on whenever it
  // runs through. Both staying as they are shows that it returned before touching the menubar.
  for (int button : kFlagButtons) MB_set_sensitivity(MB_ask_main_menubar(), button, true);
  MB_set_sensitivity(MB_ask_main_menubar(), 19599, false);
  app->HideByType(ZQS::CamUI::UI_MFNAV_GROUP_VIEW);
  EXPECT_EQ(flags_shown(), (Flags{true, true, true, true, true, true}));
  EXPECT_FALSE(sensitive(19599));
}

// ---------------------------------------------------------------------------
// Context menu.

std::vector<std::string> labels(const std::vector<host::tl::MenuEntry>& entries, int depth) {
  // Depth 0 is the menu's top level. Entries of a submenu have a greater depth and are left out,
  // while the submenu's own title counts as a top entry.
  std::vector<std::string> out;
  for (const auto& e : entries)
    if (e.depth == depth) out.push_back(e.label);
  return out;
}

// Compares the type as well as the id, so that separators and submenu titles are not taken for a
// command. The pointer leads into the vector passed in and is good only as long as that vector
// lives.
const host::tl::MenuEntry* entry(const std::vector<host::tl::MenuEntry>& entries, int id) {
  for (const auto& e : entries)
    if (e.id == id && e.type == TL_MENU_COMMAND) return &e;
  return nullptr;
}

TEST_F(MfNavTest, ContextMenuShowsTheTablesTranslatedWithTheirSubmenus) {
  Start();
  // One label alone is given a translation. It must appear translated, and the others must come
  // through with their own text.
  host::set_translation("Feature View", "Merkmale");
  TL_menu_entry_s* menu = app->GetContextMenu(list(0), nullptr, nullptr);
  ASSERT_NE(menu, nullptr);
  const auto entries = host::tl::shown_entries(menu);
  const std::vector<std::string> top{"Merkmale", "Group View", "CAM Assembly View", "----", "Show Features Only",
                                     "Show Feature Groups Only", "Show PMI", "----", "Show Feature CSYS", "----",
                                     "Find Features...", "Teach Features...", "Tag", "----", "Filter Settings...",
                                     "Apply Filter", "Use Filter", "----", "Refresh", "----", "Expand All",
                                     "Collapse All", "----", "Export to Browser", "Export to Spreadsheet", "----",
                                     "Freeze Column", "Unfreeze Column", "Properties..."};
  EXPECT_EQ(labels(entries, 0), top);
  std::vector<std::string> tag;
  for (const auto& e : entries)
    if (e.path.starts_with("Tag/")) tag.push_back(e.label);
  EXPECT_EQ(tag, (std::vector<std::string>{"Tag Points...", "Tag Arcs...", "Tag Faces..."}));
  // Position 8 is Show Feature CSYS. No submenu comes before it, so the position in the raw menu
  // is the same as in the list of top labels.
  EXPECT_STREQ(menu[8].bitmap, "csys_display.bmp");
  // The menu belongs to the caller and goes back through the navigator. Its strings must not be
  // read after this, so the checks on it come first.
  app->FreeMenu(menu);

  MultiplePartsUtils::SetStatus(2);
  // The assembly view is made at the start when there are several parts, so the navigator is
  // closed and started again after the status has changed.
  app->Close();
  ASSERT_TRUE(app->Initialize());
  app->SetCurrentView(ZQS::CamUI::UI_MFNAV_ASSEMBLY_VIEW);
  TL_menu_entry_s* assembly = app->GetContextMenu(list(2), nullptr, nullptr);
  ASSERT_NE(assembly, nullptr);
  EXPECT_EQ(labels(host::tl::shown_entries(assembly), 0),
            (std::vector<std::string>{"Merkmale", "Group View", "CAM Assembly View", "----", "Update", "Grouping...",
                                      "Filter Settings...", "Apply Filter", "----", "Expand All", "Collapse All",
                                      "Properties..."}));
  app->FreeMenu(assembly);
}

TEST_F(MfNavTest, UseFilterListsHiddenThenMcsThenOthersByNameWhereACommandExists) {
  Start();
  // Adding a filter also makes its toggle command, which is why the command of MM_NO_COMMAND can
  // be found and removed below.
  auto other = [&](const char* name) {
    auto* f = static_cast<ZQS::Nav::NavigatorFilter*>(
        ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_NAV_FILTER, ZQS::OM::kObjectMemory));
    f->InitCreate(name);
    app->AddFilter(f);
    return f;
  };
  // Added against the alphabet, so that AA_SHALLOW before ZZ_DEEP in the menu comes from sorting
  // and not from the order of adding.
  other("ZZ_DEEP");
  other("AA_SHALLOW");
  other("MM_NO_COMMAND");
  ZQS::Nav::NavigatorCommand* orphan = app->FindCommandByName("MM_NO_COMMAND");
  app->RemoveCommand(orphan);
  OM_delete_object(orphan);
  // A new menu is asked for at each call, since the submenu is built from the filters and commands
  // present at that moment.
  auto use_filter = [&] {
    TL_menu_entry_s* menu = app->GetContextMenu(list(0), nullptr, nullptr);
    std::vector<std::string> out;
    for (const auto& e : host::tl::shown_entries(menu))
      if (e.path.starts_with("Use Filter/")) out.push_back(e.label);
    app->FreeMenu(menu);
    return out;
  };
  EXPECT_EQ(use_filter(), (std::vector<std::string>{"Hidden Features", "----", "MCS_MILL", "MCS_SIDE", "----",
                                                     "AA_SHALLOW", "ZZ_DEEP"}));
  // With both MCS filters gone, their separator must go too: one line is left between the hidden
  // features and the others, not two in a row.
  for (const char* mcs : {"MCS_MILL", "MCS_SIDE"}) {
    ZQS::Nav::NavigatorFilter* f = app->FindFilter(mcs);
    // A filter is taken out of the navigator before it is deleted, and its command leaves with it,
    // as the last check shows.
    app->RemoveFilter(f);
    OM_delete_object(f);
  }
  EXPECT_EQ(use_filter(), (std::vector<std::string>{"Hidden Features", "----", "AA_SHALLOW", "ZZ_DEEP"}));
  EXPECT_EQ(app->FindCommandByName("MCS_MILL"), nullptr) << "a removed filter takes its command along";
}

TEST_F(MfNavTest, ContextMenuFlagsTogglesAndGreysInsensitiveButtonsOrShowsNone) {
  Start();
  app->SetActiveView(view(1));
  // Set before the menu is asked for, because the entry's flags are worked out while the menu is
  // built.
  MB_set_sensitivity(MB_ask_main_menubar(), 19589, false);
  TL_menu_entry_s* menu = app->GetContextMenu(list(1), nullptr, nullptr);
  ASSERT_NE(menu, nullptr);
  const auto entries = host::tl::shown_entries(menu);
  EXPECT_EQ(entry(entries, 19575)->flags, 2u) << "Feature View unchecked in the group view";
  EXPECT_EQ(entry(entries, 19576)->flags, 1u) << "Group View checked";
  // The bit 16 is masked out because it can stand beside the check marks, which use 1 for checked
  // and 2 for unchecked.
  EXPECT_EQ(entry(entries, 19589)->flags & 16u, 16u) << "an insensitive button greys its entry";
  EXPECT_EQ(entry(entries, 19590)->flags & 16u, 0u);
  app->FreeMenu(menu);

  app->SetDA1Open(true);
  EXPECT_EQ(app->GetContextMenu(list(1), nullptr, nullptr), nullptr) << "a builder dialog is up";
  // The busy flag is taken back, so that the null menu below comes from the insensitive buttons
  // and not from the dialog.
  app->SetDA1Open(false);
  const int thirteen[] = {19575, 19576, 19578, 19579, 19581, 19582, 19583, 19585, 19591, 19589, 19590, 19601, 19602};
  // No menu is shown when none of these buttons can be used. One of them left sensitive would be
  // enough to bring the menu up.
  for (int button : thirteen) MB_set_sensitivity(MB_ask_main_menubar(), button, false);
  // HideByType makes Expand All and Collapse All sensitive again: they are
  // taken away by the host's own state for this case.
  MB_set_availability(MB_ask_main_menubar(), 19601, false);
  MB_set_availability(MB_ask_main_menubar(), 19602, false);
  EXPECT_EQ(app->GetContextMenu(list(1), nullptr, nullptr), nullptr) << "all thirteen insensitive";
  // The leak report of the fixture's end finds every released row.
}

// ---------------------------------------------------------------------------
// Selection and previews.

class MfNavPreviewTest : public MfNavTest {
 protected:
  // Each test gets a directory of its own, removed with its contents in the destructor, so one
  // test's images cannot be found by another.
  MfNavPreviewTest() : dir(host::make_private_directory("mfnav-")) {}
  ~MfNavPreviewTest() override { std::filesystem::remove_all(dir); }
  std::string make_image(const std::string& sub) {
    std::filesystem::create_directories(dir / sub);
    const std::string path = (dir / sub / "HOLE.tif").string();
    // The stream is a temporary that is closed at the end of the statement, so the file is
    // complete before its path is returned. Its content is plain text, as the tests compare paths.
    std::ofstream(path) << "image";
    return path;
  }
  // Directory values are joined to the file name without a delimiter being put in, so the values
  // for the bitmap path and the images directory have to end in one.
  std::string slash(const std::string& sub) { return (dir / sub).string() + "/"; }
  std::filesystem::path dir;
};

TEST_F(MfNavPreviewTest, FeatureImagesAreLookedUpInTheirOrderAndBadValuesFindNone) {
  const std::string in_second = make_image("second");
  const std::string in_images = make_image("images_dir");
  const std::string in_data = make_image("data/images");
  // There is an image in this directory, but the value without its delimiter leads to
  // "nodelimiterHOLE.tif" beside it, which does not exist.
  make_image("nodelimiter");
  struct Case {
    const char* what;
    std::map<std::string, std::string> variables;
    std::string expected;
  };
  // The bitmap path can name several directories parted by colons and is searched before the
  // images directory. The directory "first" is not made, so the search has to go on to "second".
  const Case cases[] = {
      {"each bitmap directory in order", {{"ZQII_BITMAP_PATH", slash("first") + ":" + slash("second")}}, in_second},
      {"the images directory", {{"ZQII_CAM_FEATURE_IMAGES_DIR", slash("images_dir")}}, in_images},
      {"images under the data directory, a delimiter appended", {{"ZQII_CAM_FEATURE_DATA_DIR", slash("data")}},
       in_data},
      {"bitmap path before the images directory",
       {{"ZQII_BITMAP_PATH", slash("second")}, {"ZQII_CAM_FEATURE_IMAGES_DIR", slash("images_dir")}}, in_second},
      {"none set", {}, ""},
      {"empty", {{"ZQII_CAM_FEATURE_IMAGES_DIR", ""}, {"ZQII_BITMAP_PATH", ""}}, ""},
      {"relative", {{"ZQII_CAM_FEATURE_IMAGES_DIR", "images_dir/"}}, ""},
      {"no trailing delimiter: another file name", {{"ZQII_CAM_FEATURE_IMAGES_DIR", (dir / "nodelimiter").string()}},
       ""},
      {"a missing directory", {{"ZQII_CAM_FEATURE_IMAGES_DIR", slash("missing")}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The settings are held by pointers in this vector so that they last until the end of the
    // round and are put back before the next one.
    std::vector<std::unique_ptr<host::ScopedEnv>> env;
    for (const char* name : {"ZQII_BITMAP_PATH", "ZQII_CAM_FEATURE_IMAGES_DIR", "ZQII_CAM_FEATURE_DATA_DIR"}) {
      auto it = c.variables.find(name);
      // A variable that a case does not name is unset and not left alone, so a value from the
      // surrounding environment cannot supply an image.
      env.push_back(std::make_unique<host::ScopedEnv>(
          name, it == c.variables.end() ? std::nullopt : std::optional<std::string>(it->second)));
    }
    EXPECT_EQ(UI_MFNAV_feature_image("HOLE"), c.expected);
  }
  host::ScopedEnv images("ZQII_CAM_FEATURE_IMAGES_DIR", slash("images_dir"));
  // Simply joined to the directory, this type would lead back to the image made above, so the
  // empty answer shows that it was turned down for the path in it.
  EXPECT_EQ(UI_MFNAV_feature_image("../images_dir/HOLE"), "") << "a type is a file name, never a path";
}

// Uses plain setenv, unlike the test above, where host::ScopedEnv makes the changed values visible
// to the lookup. Here the second value must go unnoticed.
TEST_F(MfNavPreviewTest, EachVariableIsReadOnceThroughTheCachedReader) {
  const std::string first = make_image("one");
  make_image("two");
  ::setenv("ZQII_CAM_FEATURE_IMAGES_DIR", slash("one").c_str(), 1);
  EXPECT_EQ(UI_MFNAV_feature_image("HOLE"), first);
  ::setenv("ZQII_CAM_FEATURE_IMAGES_DIR", slash("two").c_str(), 1);
  // The image in "two" exists as well, so a reader that asked the environment again would answer
  // that path and fail here.
  EXPECT_EQ(UI_MFNAV_feature_image("HOLE"), first) << "the value read first stays";
  ::unsetenv("ZQII_CAM_FEATURE_IMAGES_DIR");
}

TEST_F(MfNavPreviewTest, SelectionPostsTheFeaturesImageOrPreviewsThePartAndCountsSingleAsTheNavigatorDoes) {
  const std::string image = make_image("images_dir");
  host::ScopedEnv images("ZQII_CAM_FEATURE_IMAGES_DIR", slash("images_dir"));
  Start();
  ZQS::Nav::NavigatorView* v = view(0);
  app->SetActiveView(v);
  TL_tree_list* l = list(0);
  auto item_row = [&](const ZQS::OM::Object* o) { return v->GetItem(o)->GetTreeItem(); };
  const tag_t part = PART_ask_work_part();
  // A component's tag is not the tag of its part. The row for it must still preview the part it is
  // an occurrence of.
  const tag_t occurrence = host::parts::add_part_occurrence(part, 0);
  TL_item_s* part_row = add_plain(v, part, "PART");
  TL_item_s* occurrence_row = add_plain(v, occurrence, "COMPONENT");
  TL_item_s* operation_row = add_plain(v, sample.objects().drilling->GetTag(), "DRILLING");
  NAV_preview_s* box = app->GetPreviewDlg();
  struct Case {
    const char* what;
    std::vector<TL_item_s*> rows;
    std::string image;
  };
  const std::string part_preview = host::nav::preview_state(box).image;
  // Two holes are accepted as a single selection and show the image for their type. A hole with an
  // operation is not, and clears the image the case before had put up.
  const Case cases[] = {
      {"one feature", {item_row(features.holes[0])}, image},
      {"two features count as single", {item_row(features.holes[0]), item_row(features.holes[1])}, image},
      {"a pocket without an image", {item_row(features.pocket)}, ""},
      {"a feature and an operation are not single", {item_row(features.holes[0]), operation_row}, ""},
      {"an operation", {operation_row}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app->DeselectAll();
    for (TL_item_s* row : c.rows) TL_select_item(l, row, TL_SELECT_ADD);
    // Selecting rows directly in the tree list does not tell the navigator, so the test calls the
    // notification itself.
    app->OnSelectionChanged();
    EXPECT_EQ(host::nav::preview_state(box).image, c.image);
  }
  (void)part_preview;
  app->DeselectAll();
  TL_select_item(l, part_row, TL_SELECT_ADD);
  app->OnSelectionChanged();
  // A part is previewed from its file and not from an image, so another field of the preview's
  // state is looked at.
  EXPECT_EQ(host::nav::preview_state(box).part_file, PART_ask_filename_of_tag(part));
  app->DeselectAll();
  TL_select_item(l, occurrence_row, TL_SELECT_ADD);
  app->OnSelectionChanged();
  EXPECT_EQ(host::nav::preview_state(box).part_file, PART_ask_filename_of_tag(part)) << "the occurrence's part";
}

// The working indicator is on from a selection's change starting to its
// end, and the end switches off only what the start switched on.
TEST_F(MfNavTest, SelectionChangeHoldsTheWorkingIndicatorFromStartToEnd) {
  Start();
  ASSERT_FALSE(host::working_indicator());
  // The count of times shown tells a second showing apart from one that was kept, which the on or
  // off state cannot.
  const int shown = host::working_indicator_shown_count();
  app->OnSelectionChanging();
  app->OnSelectionChanging();
  EXPECT_TRUE(host::working_indicator());
  EXPECT_EQ(host::working_indicator_shown_count(), shown + 1) << "a second start keeps the one held";
  // Two starts and a single end: the indicator must go off at the first end, as the starts are not
  // counted.
  app->OnSelectionChanged();
  EXPECT_FALSE(host::working_indicator());
  app->OnSelectionChanged();
  EXPECT_FALSE(host::working_indicator()) << "an end without a start changes nothing";
}

// A details panel of three views, as the details pane will make it.
ZQS::CamUI::MfNavDetailsPanel* make_details_panel() {
  auto* panel = static_cast<ZQS::CamUI::MfNavDetailsPanel*>(
      ZQS::OM::ObjectFactory::CreateObject(ZQS::CamUI::MfNavDetailsPanel::ThisClassId, ZQS::OM::kObjectMemory));
  panel->InitCreate(static_cast<ZQS::Nav::NavigatorModuleRoot*>(nullptr));
  for (const char* name : {"Feature Details", "PMI Details", "Param Details"}) {
    auto* v = static_cast<ZQS::Nav::NavigatorView*>(
        ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_NAV_NAVIGATOR_VIEW, ZQS::OM::kObjectMemory));
    // Making the view with the panel as its owner is enough to put it there, so no separate call
    // adds it. The order of the names gives the indexes 0, 1 and 2 used by the test below.
    v->InitCreate(panel, name);
  }
  // The panel is the caller's to delete. The navigator keeps a reference to it and does not own
  // it.
  return panel;
}

TEST_F(MfNavTest, SelectionShowsTheDetailsViewOfItsKindAndClearsThePanelWhenNotSingle) {
  Start();
  ZQS::CamUI::MfNavDetailsPanel* panel = make_details_panel();
  app->SetDetailsPanel(panel);
  ZQS::Nav::NavigatorView* v = view(0);
  app->SetActiveView(v);
  TL_item_s* hole = v->GetItem(features.holes[0])->GetTreeItem();
  TL_item_s* pmi = add_plain(v, host::cam::create_pmi("PMI_1"), "PMI_1");
  TL_item_s* operation = add_plain(v, sample.objects().drilling->GetTag(), "DRILLING");
  struct Case {
    const char* what;
    std::vector<TL_item_s*> rows;
    const char* details;
  };
  const Case cases[] = {
      {"a feature", {hole}, "Feature Details"},
      {"a PMI object", {pmi}, "PMI Details"},
      {"an operation", {operation}, "Param Details"},
      {"two features", {hole, v->GetItem(features.pocket)->GetTreeItem()}, "Feature Details"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The panel starts on a view other than the expected one: view 2 where Feature Details is due,
    // and Feature Details itself for the others. A case can pass only if the selection switched
    // the view.
    panel->SetActiveView(panel->GetView(c.details == std::string("Feature Details") ? 2 : 0));
    app->DeselectAll();
    for (TL_item_s* row : c.rows) TL_select_item(list(0), row, TL_SELECT_ADD);
    app->OnSelectionChanged();
    ASSERT_NE(panel->GetActiveView(), nullptr);
    EXPECT_STREQ(panel->GetActiveView()->GetName(), c.details);
  }
  // A feature and an operation are not one selection: the panel is emptied.
  ZQS::Nav::NavigatorView* details = panel->FindView("Feature Details");
  panel->SetActiveView(details);
  // A row is put in the details view by hand, so that an empty list after the selection change is
  // the result of clearing it.
  add_plain(details, features.holes[0]->GetTag(), "Diameter");
  app->DeselectAll();
  for (TL_item_s* row : {hole, operation}) TL_select_item(list(0), row, TL_SELECT_ADD);
  app->OnSelectionChanged();
  EXPECT_EQ(TL_ask_item_count(details->GetTreeList()), 0);
  EXPECT_STREQ(panel->GetActiveView()->GetName(), "Feature Details") << "no details view chosen";
  // Clearing the views empties the panel and the preview box as well.
  add_plain(details, features.holes[0]->GetTag(), "Diameter");
  // The box may have been cleared by the selections above, so its number of clears is taken here
  // and compared after the call.
  const int clears = host::nav::preview_state(app->GetPreviewDlg()).clears;
  app->ClearAllViews();
  EXPECT_EQ(TL_ask_item_count(details->GetTreeList()), 0);
  EXPECT_EQ(TL_ask_item_count(list(0)), 0);
  EXPECT_EQ(host::nav::preview_state(app->GetPreviewDlg()).clears, clears + 1);
  // The navigator going drops its reference and leaves the panel to its owner.
  OM_delete_object(app);
  app = nullptr;
  // Reading the panel after the navigator is gone checks that the navigator did not delete it. The
  // test then deletes it as its owner.
  EXPECT_STREQ(panel->GetActiveView()->GetName(), "Feature Details");
  OM_delete_object(panel);
}

TEST_F(MfNavTest, SelectionClientTakesObservedObjectsAndFeatureRecordsAndFollowsPicks) {
  Start();
  app->SetActiveView(view(0));
  EXPECT_TRUE(app->OnPSCMFilter(features.holes[3]->GetTag())) << "features are watched by their class";
  EXPECT_FALSE(app->OnPSCMFilter(sample.part().holes[1])) << "a face nobody watches";
  EXPECT_TRUE(app->OnPSCMFilter(sample.objects().mcs_mill->GetTag())) << "an MCS the navigator watches";
  // The record's class is not among the observed ones and nobody observes this record, so it is
  // accepted for being a feature record.
  auto* record = ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_FEATURE_RECORD, ZQS::OM::kObjectMemory);
  EXPECT_TRUE(app->OnPSCMFilter(record->GetTag()));
  OM_delete_object(record);
  // A pick in the graphics window reaches the navigator's row when its filter takes it.
  const tag_t face = sample.part().holes[0];
  // The face gets a row first, so that the empty selection after the first pick comes from the
  // filter and not from a missing row.
  add_plain(view(0), face, "HOLE_FACE");
  EXPECT_EQ(host::graphics_window_select(face, true), 0);
  EXPECT_TRUE(app->GetSelectedTags().empty()) << "refused: nobody watches the face";
  // The refused pick still left the face selected in the graphics window. It is taken back so that
  // the next pick is a new one.
  host::graphics_window_select(face, false);
  // Observing the face for this navigator is the one thing changed between the refused pick and
  // the accepted one.
  root->ObserveObject(face, app);
  EXPECT_EQ(host::graphics_window_select(face, true), 0);
  EXPECT_EQ(app->GetSelectedTags(), std::vector<std::uint32_t>{face});
  // While the flag is set, the deselection in the graphics window does not reach the navigator, so
  // its row stays selected although the face no longer is.
  app->SetDA1Open(true);
  host::graphics_window_select(face, false);
  EXPECT_EQ(app->GetSelectedTags(), std::vector<std::uint32_t>{face}) << "no notification while busy";
  app->SetDA1Open(false);
  // With the flag off again, a full round of picks brings the two sides together, and the last
  // deselection must now empty the navigator's selection.
  host::graphics_window_select(face, false);
  host::graphics_window_select(face, true);
  host::graphics_window_select(face, false);
  EXPECT_TRUE(app->GetSelectedTags().empty());
}

}  // namespace
