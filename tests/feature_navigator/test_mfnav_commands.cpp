// The feature navigator's commands as the menus and the menubar reach them:
// availability over selections, the busy state around the CSYS dialog, the
// grouping, PMI, CSYS and filter toggles, feature volumes and finding
// operations and tools.
#include <gtest/gtest.h>

#include <algorithm>

#include "feature_navigator/ui_mfnav_internal.hpp"
#include "host/cam/features.hpp"
#include "host/cam/setup.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/layouts.hpp"
#include "host/geom/update.hpp"
#include "host/journal.hpp"
#include "host/legacy/layers.hpp"
#include "host/toolkit/csys_constructor.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "host/uicomp.hpp"
#include "host/cam/session.hpp"
#include "mfnav_fixture.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_app.hpp"

namespace {

using mfnav_testing::MfNavTest;
using ZQS::NCFEAT;
using ZQS::Nav::NavigatorCommand;

// Hears which features changed and how (the flags of the module root).
class MfNavChangeListener : public ZQS::UI::IObserver {
 public:
  using ZQS::UI::IObserver::OnObjectChanged;
  // Stores the tag and not the pointer, so a test can compare plain numbers, and appends at every
  // call, so a feature that is told twice shows up as two entries.
  void OnObjectChanged(ZQS::OM::TaggedObject* object, unsigned flags) override {
    changes.emplace_back(object->GetTag(), flags);
  }
  // Tag and flags in the order of the calls. Nothing here empties the list, so the sizes expected
  // later in a test count from its start: two clicks on one feature give size 2.
  std::vector<std::pair<std::uint32_t, unsigned>> changes;
};

// The features view holding rows of the sample's features and a feature
// group and an MCS; the features set up for the availability rules.
class MfNavCommandTest : public MfNavTest {
 protected:
  // Gives three holes different mixes of status, activity and flip answers, so that each
  // availability rule has a feature that passes it and one that fails it. The view must exist
  // first because the rows are added to it, and the features are set up before their rows are
  // made.
  void SetUp() override {
    v = StartOnEmptyFeatureView();
    NCFEAT* h0 = features.holes[0];
    h0->SetStatus(2);
    // The two answers are set apart on purpose. The second one decides whether Flip is offered,
    // the first whether the feature is really flipped. Hole 0 is therefore offered but not
    // flipped, hole 2 the reverse, and hole 1 answers yes twice but is not active.
    h0->SetFlipQueries(false, true);
    h0->AddOperation(sample.objects().drilling->GetTag());
    h0->AddTool(sample.objects().drill_d6->GetTag());
    features.holes[1]->SetStatus(3);
    features.holes[1]->SetActive(false);
    features.holes[1]->SetFlipQueries(true, true);
    features.holes[2]->SetStatus(1);
    features.holes[2]->SetFlipQueries(true, false);
    for (int i = 0; i < 4; ++i) hole_rows[i] = add_feature(v, features.holes[static_cast<std::size_t>(i)]);
    // The group gets no operation here, which the availability case for a feature group relies on.
    // A test that needs one creates it itself.
    group_row = add_plain(v, features.hole_group->GetTag(), "HOLE_GROUP");
    // CAM objects the graphics window draws, so the global selection takes them.
    for (const PARAM* object : {sample.objects().drilling, sample.objects().drill_d6})
      host::geom::set_displayable(object->GetTag(), 105, 1);
    mcs_row = add_plain(v, sample.objects().mcs_mill->GetTag(), "MCS_MILL");
  }
  NavigatorCommand* command(int id) { return app->FindCommand(id); }
  // Replaces the selection instead of adding to it, so a test can call this again for its next
  // step without carrying over earlier rows.
  void choose(std::initializer_list<TL_item_s*> rows) {
    app->DeselectAll();
    select(0, rows);
  }
  // Starts from false, so a button for which the menubar gives no answer counts as insensitive.
  bool button_sensitive(int button) {
    bool on = false;
    MB_ask_sensitivity(MB_ask_main_menubar(), button, &on);
    return on;
  }

  ZQS::Nav::NavigatorView* v = nullptr;
  // Rows in list(0), with the same index as features.holes. SetUp fills them anew for each test,
  // and a test that reloads the views must not go on using them.
  TL_item_s* hole_rows[4]{};
  TL_item_s* group_row = nullptr;
  TL_item_s* mcs_row = nullptr;
};

// Runs one table of selections against six commands. One suitable feature is enough for Approve
// and Flip: hole 2 alone gives false for both, but together with hole 0 both become true. Edit
// CSYS is the opposite case and wants exactly one feature, so the same pair turns it off.
TEST_F(MfNavCommandTest, AvailabilityFollowsTheSelection) {
  struct Case {
    const char* what;
    std::vector<TL_item_s*> rows;
    bool approve, flip, csys, find_operations, find_tools, volume;
  };
  // The columns after the rows are approve, flip, csys, find_operations, find_tools and volume.
  // Find Tools is true for hole 0, which has a tool, and for the MCS, but false for holes 1 and 2,
  // which were given none.
  const Case cases[] = {
      {"nothing", {}, false, false, false, false, false, false},
      {"changed active reversible feature", {hole_rows[0]}, true, true, true, true, true, true},
      {"updated feature that is not active", {hole_rows[1]}, false, false, true, true, false, true},
      {"new feature that cannot be reversed", {hole_rows[2]}, false, false, true, true, false, true},
      {"two features", {hole_rows[0], hole_rows[2]}, true, true, false, true, true, true},
      {"a feature group without operations", {group_row}, false, false, false, true, false, false},
      {"an MCS", {mcs_row}, false, false, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app->DeselectAll();
    // TL_SELECT_ADD keeps the rows picked before, which the case with two features needs. The
    // DeselectAll above stops one case from leaking into the next.
    for (TL_item_s* row : c.rows) TL_select_item(list(0), row, TL_SELECT_ADD);
    // The order matters: IsAvailable also sets the sensitivity of the menubar button, so the
    // button may be read only after this call. Read earlier, it would still show the state of the
    // previous case.
    EXPECT_EQ(command(19604)->IsAvailable(v, -1), c.approve);
    EXPECT_EQ(button_sensitive(19604), c.approve) << "Approve sets its menubar button";
    EXPECT_EQ(command(19609)->IsAvailable(v, -1), c.flip);
    EXPECT_EQ(button_sensitive(19609), c.flip) << "Flip sets its menubar button";
    EXPECT_EQ(command(19616)->IsAvailable(v, -1), c.csys);
    EXPECT_EQ(command(19607)->IsAvailable(v, -1), c.find_operations);
    EXPECT_EQ(command(19608)->IsAvailable(v, -1), c.find_tools);
    // Made by hand for each case and not looked up by id, so the test has to delete it again at
    // the end of the loop body. It is asked through CanExecute, unlike the commands above.
    NavigatorCommand* volume = ZQS::CamUI::MfNav_create_command<ZQS::CamUI::MfNavShowFeatureVolume>(v, 19617, "Show Volume");
    EXPECT_EQ(volume->CanExecute(v, -1), c.volume);
    OM_delete_object(volume);
  }
}

// Of the three selected features only hole 0 is both active and at status 2. Hole 1 fails on
// activity, and hole 2, at status 1, has nothing to approve.
TEST_F(MfNavCommandTest, ApproveApprovesOnlyActiveChangedFeaturesAndUpdatesOnce) {
  choose({hole_rows[0], hole_rows[1], hole_rows[2]});
  // Remembers the length of the journal, because lines written before the command must not count.
  const std::size_t lines = host::journal().size();
  ASSERT_TRUE(command(19604)->Execute(v, -1));
  EXPECT_EQ(features.holes[0]->GetStatus(), 0);
  EXPECT_EQ(features.holes[1]->GetStatus(), 3) << "not active: skipped";
  EXPECT_EQ(features.holes[2]->GetStatus(), 1);
  const std::vector<std::string> written(host::journal().begin() + static_cast<long>(lines), host::journal().end());
  // Comparing the whole list also proves that the skipped features wrote no line.
  EXPECT_EQ(written, (std::vector<std::string>{"CAM.CAMFeature.Approve(" +
                                                std::to_string(features.holes[0]->GetTag()) + ")"}));
  // Asserted and not merely expected, since the next lines read element 0.
  ASSERT_EQ(host::geom::last_updated_objects().size(), 1u);
  EXPECT_EQ(host::geom::last_updated_objects()[0].object, features.holes[0]->GetTag());
  EXPECT_EQ(host::geom::last_updated_objects()[0].flag, 0x80000);
}

TEST_F(MfNavCommandTest, FlipIsOfferedByTheLaterQueryAndFlipsByTheEarlierOne) {
  features.holes[0]->SetDirections({{0, 0, 1}});
  choose({hole_rows[0]});
  ASSERT_TRUE(command(19609)->IsAvailable(v, -1));
  // The command reports success even though no feature was flipped, so the return value does not
  // tell whether anything changed. FlipCount does.
  EXPECT_TRUE(command(19609)->Execute(v, -1));
  EXPECT_EQ(features.holes[0]->FlipCount(), 0) << "reversible, but may not flip now";
  // All three holes together show that the command judges each feature by itself: hole 0 is
  // refused by its first query, hole 1 by being inactive, and hole 2 is flipped.
  choose({hole_rows[0], hole_rows[1], hole_rows[2]});
  EXPECT_TRUE(command(19609)->Execute(v, -1));
  EXPECT_EQ(features.holes[1]->FlipCount(), 0) << "not active";
  EXPECT_EQ(features.holes[2]->FlipCount(), 1);
  // Set after the first flip, so the start is known whatever that flip did. One more run on the
  // same selection must turn z from 1 to -1.
  features.holes[2]->SetDirections({{0, 0, 1}});
  command(19609)->Execute(v, -1);
  EXPECT_EQ(features.holes[2]->GetDirections()[0][2], -1.0);
}

// ---------------------------------------------------------------------------
// The busy state around the CSYS dialog.

TEST_F(MfNavCommandTest, EditCsysRunsTheDialogBusyAndGivesTheFeatureTheNewSystem) {
  // A recognisable tag to start from. It must come back as the initial, reference and shown system
  // in the dialog options, and must be gone from the feature afterwards.
  features.holes[2]->SetCsys(4711);
  choose({hole_rows[2]});
  // There has to be a selection client before the command runs. Otherwise finding none during the
  // dialog would prove nothing.
  const int client = app->GetSelectionClient();
  ASSERT_NE(client, ZQS::Nav::kNoSelectionClient);
  bool busy = false, dropped = false, special = false;
  // Queued now and run while the dialog is up, which is the one moment when the busy state can be
  // seen. The results go into locals and are checked after the command returns.
  ui.run("look at the navigator", [&] {
    busy = app->IsDA1Open();
    dropped = app->GetSelectionClient() == ZQS::Nav::kNoSelectionClient;
    special = smUIinState(SM_UI_STATE_SPECIAL);
  });
  // The scripted answers to the dialog: an origin and the x and y directions. They must be queued
  // before DoExecute, which does not return until the dialog is finished.
  ui.point(1, 2, 3).vector(1, 0, 0).vector(0, 1, 0);
  EXPECT_TRUE(command(19616)->DoExecute(v, -1));
  EXPECT_TRUE(busy && dropped && special) << "busy " << busy << ", client dropped " << dropped << ", special " << special;
  EXPECT_FALSE(app->IsDA1Open());
  EXPECT_NE(app->GetSelectionClient(), ZQS::Nav::kNoSelectionClient);
  EXPECT_FALSE(smUIinState(SM_UI_STATE_SPECIAL));
  EXPECT_NE(features.holes[2]->GetCsys(), 4711u);
  // Checked besides the line above, because a feature that had merely lost its system would also
  // differ from 4711.
  EXPECT_NE(features.holes[2]->GetCsys(), 0u);
  const UI_XFORM_options_s& options = UI_XFORM_last_options();
  EXPECT_EQ(options.title, "Edit Feature CSYS");
  EXPECT_EQ(options.initial, 4711u);
  EXPECT_EQ(options.reference, 4711u);
  EXPECT_EQ(options.shown, 4711u);
  EXPECT_EQ(options.type, 15);
  EXPECT_EQ(options.setups, 1);
  EXPECT_EQ(options.manipulator, 0);
}

// Covers the two ways out of the dialog without a result. Both must leave the tag at 4711 and undo
// the busy state, but a cancel is reported as false while an error is passed on to the caller.
TEST_F(MfNavCommandTest, EditCsysCancelledOrFailingLeavesTheFeatureAndEndsTheBusyState) {
  features.holes[2]->SetCsys(4711);
  choose({hole_rows[2]});
  ui.cancel();
  EXPECT_FALSE(command(19616)->DoExecute(v, -1));
  EXPECT_EQ(features.holes[2]->GetCsys(), 4711u);
  EXPECT_FALSE(app->IsDA1Open());
  EXPECT_FALSE(smUIinState(SM_UI_STATE_SPECIAL));

  // Raises the error from inside the dialog, so it travels through the command while the busy
  // state is set.
  ui.run("the dialog fails", [] { ERROR_raise(4242, __FILE__, __LINE__, "dialog failed"); });
  try {
    command(19616)->Execute(v, -1);
    // Reached only if Execute returns normally, that is, if the command swallowed the error.
    ADD_FAILURE() << "the failure passes on";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), 4242);
  }
  EXPECT_FALSE(app->IsDA1Open()) << "cleared before the failure travels on";
  EXPECT_NE(app->GetSelectionClient(), ZQS::Nav::kNoSelectionClient);
  EXPECT_FALSE(smUIinState(SM_UI_STATE_SPECIAL));
  EXPECT_EQ(features.holes[2]->GetCsys(), 4711u);
}

// ---------------------------------------------------------------------------
// Toggles.

TEST_F(MfNavCommandTest, GroupingTogglesSwitchTheirLevels) {
  // This toggle is checked when the part level is not in use, so its check mark is the inverse of
  // IsInUse.
  NavigatorCommand* none = command(19612);
  ZQS::Nav::NavigatorGroupLevel* part = view(0)->GetGroupLevel()->GetParentGroup();
  ASSERT_NE(part, nullptr);
  EXPECT_STREQ(none->GetDisplayText(), "Group By None");
  EXPECT_FALSE(none->IsChecked(v, -1));
  // Called with view(1), yet the level that changes belongs to view(0): the command ignores the
  // view it is handed.
  EXPECT_TRUE(none->Execute(view(1), -1)) << "works on its own view";
  EXPECT_FALSE(part->IsInUse());
  EXPECT_TRUE(none->IsChecked(view(1), -1));
  // The second run, now with the other view as argument, has to bring the level back into use.
  none->Execute(v, -1);
  EXPECT_TRUE(part->IsInUse());

  NavigatorCommand* groups = command(19613);
  EXPECT_STREQ(groups->GetDisplayText(), "Group By Feature Group");
  // Two steps up from the feature level of view(1): first the feature group level, then the MCS
  // level that this toggle switches.
  ZQS::Nav::NavigatorGroupLevel* mcs = view(1)->GetGroupLevel()->GetParentGroup()->GetParentGroup();
  ASSERT_NE(mcs, nullptr);
  EXPECT_FALSE(groups->IsChecked(v, -1));
  EXPECT_TRUE(groups->Execute(v, -1));
  EXPECT_FALSE(mcs->IsInUse());
  EXPECT_TRUE(groups->IsChecked(v, -1));
  EXPECT_TRUE(view(0)->GetGroupLevel()->GetParentGroup()->IsInUse()) << "the feature view's levels stay";

  // Without a parent level the group toggle answers at once, unchecked.
  ZQS::Nav::NavigatorGroupLevel* feature_level = view(1)->GetGroupLevel();
  // Kept so that the chain can be joined again below. Once the parent is set to null, the view no
  // longer leads to this level.
  ZQS::Nav::NavigatorGroupLevel* group_level = feature_level->GetParentGroup();
  feature_level->SetParentGroup(nullptr);
  EXPECT_FALSE(groups->IsChecked(v, -1));
  EXPECT_TRUE(groups->Execute(v, -1));
  // The level was switched off by the run further up, so it would read as in use here if this run
  // had inverted it.
  EXPECT_FALSE(mcs->IsInUse()) << "nothing inverted";
  // Restores the chain, so the fixture ends with the levels the view started with.
  feature_level->SetParentGroup(group_level);
}

TEST_F(MfNavCommandTest, GroupByPartReplacesTheLevelChain) {
  // Created directly for view(1), so the test owns it and deletes it at the end. Execute is given
  // v below, but the chain that changes is that of view(1).
  NavigatorCommand* by_part =
      ZQS::CamUI::MfNav_create_command<ZQS::CamUI::MfNavGroupByPart>(view(1), 0, "Group By Part");
  EXPECT_STREQ(by_part->GetDisplayText(), "Group By Part");
  EXPECT_TRUE(by_part->IsChecked(v, -1)) << "the group view's feature-group level is in use";
  EXPECT_TRUE(by_part->Execute(v, -1));
  // Fetched only after Execute, because the command puts new levels in place of the old ones and
  // an earlier pointer would not show them.
  ZQS::Nav::NavigatorGroupLevel* level = view(1)->GetGroupLevel();
  // The casts check the kind of level and not just its name. Asserting them also keeps a null
  // parent from being used in the lines that follow.
  ASSERT_NE(dynamic_cast<ZQS::CamUI::MfNavFeatureLevel*>(level), nullptr);
  EXPECT_STREQ(level->GetName(), "Feature");
  ASSERT_NE(dynamic_cast<ZQS::CamUI::MfNavPartGroupLevel*>(level->GetParentGroup()), nullptr);
  EXPECT_STREQ(level->GetParentGroup()->GetName(), "Part");
  EXPECT_EQ(level->GetView(), view(1));
  OM_delete_object(by_part);
}

// The text names what the next click will do, so it is the opposite of the state: with PMI shown
// it reads "Hide PMI". The start value is read from the application, so the test holds for either
// setting.
TEST_F(MfNavCommandTest, ShowPmiTwiceRestoresTextAndSetting) {
  NavigatorCommand* pmi = command(19614);
  const bool shown = app->GetShowPMI();
  EXPECT_EQ(pmi->IsChecked(v, -1), shown);
  pmi->Execute(v, -1);
  EXPECT_EQ(app->GetShowPMI(), !shown);
  EXPECT_STREQ(pmi->GetDisplayText(), shown ? "Show PMI" : "Hide PMI");
  pmi->Execute(v, -1);
  EXPECT_EQ(app->GetShowPMI(), shown);
  EXPECT_STREQ(pmi->GetDisplayText(), shown ? "Hide PMI" : "Show PMI");
}

// The setting lives in two places, the application and a static of NCFEAT, and the command has to
// change both together.
TEST_F(MfNavCommandTest, ShowCsysSwitchesTheDirectionsAndKeepsTheSelection) {
  NavigatorCommand* csys = command(19615);
  choose({hole_rows[0], hole_rows[2]});
  const bool shown = app->GetShowFeatureDirection();
  EXPECT_EQ(csys->IsChecked(v, -1), shown);
  csys->Execute(v, -1);
  EXPECT_EQ(app->GetShowFeatureDirection(), !shown);
  EXPECT_EQ(NCFEAT::AskDisplayVectors(), !shown);
  EXPECT_STREQ(csys->GetDisplayText(), shown ? "Show CSYS" : "Hide CSYS");
  // Compares the full list in order, so a lost, added or reordered feature would fail.
  EXPECT_EQ(app->GetSelectedTags(),
            (std::vector<std::uint32_t>{features.holes[0]->GetTag(), features.holes[2]->GetTag()}));
}

TEST_F(MfNavCommandTest, FilterTogglesRefreshOnlyWhileFilteringIsOn) {
  // The toggle of a filter is found by the name of the filter and not by an id.
  const char* name = app->GetFilter(0)->GetName();
  NavigatorCommand* toggle = app->FindCommandByName(name);
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->GetDisplayText(), std::string("Filter ") + name);
  const bool active = app->GetFilter(0)->IsActive();
  EXPECT_EQ(toggle->IsChecked(v, -1), active);
  // Switches filtering as a whole off, which is separate from the flag of the single filter. The
  // toggle may then change that flag but must not reload the views. The feature group row, added
  // by hand, serves as the probe: it disappears on a reload.
  app->SetFilterActive(false);
  EXPECT_TRUE(toggle->Execute(v, -1));
  EXPECT_EQ(app->GetFilter(0)->IsActive(), !active);
  EXPECT_NE(v->GetItemOfTag(features.hole_group->GetTag()), nullptr) << "filtering off: no refresh";

  // The switch for filtering as a whole. Turning it on reloads the views, which removes the probe
  // row and empties the selection made just below.
  NavigatorCommand* apply = command(19586);
  EXPECT_FALSE(apply->IsChecked(v, -1));
  choose({hole_rows[0]});
  EXPECT_TRUE(apply->Execute(v, -1));
  EXPECT_TRUE(app->IsFilterActive());
  EXPECT_TRUE(apply->IsChecked(v, -1));
  EXPECT_EQ(v->GetItemOfTag(features.hole_group->GetTag()), nullptr) << "the views are loaded again";
  EXPECT_TRUE(app->GetSelectedTags().empty());

  // The reload above removed the probe row, so it is put back before the second half. This second
  // toggle also returns the filter to its first state: if it started active, it goes to inactive
  // and then to active again.
  v->Clear();
  add_plain(v, features.hole_group->GetTag(), "HOLE_GROUP");
  EXPECT_TRUE(toggle->Execute(v, -1));
  EXPECT_EQ(app->GetFilter(0)->IsActive(), active);
  EXPECT_EQ(v->GetItemOfTag(features.hole_group->GetTag()), nullptr) << "filtering on: refreshed";
}

TEST_F(MfNavCommandTest, RefreshIsOfferedOnlyWhenTheVariableIsEnabled) {
  NavigatorCommand* refresh = command(5000);
  ASSERT_NE(refresh, nullptr);
  struct Case {
    std::optional<std::string> value;
    bool offered;
  };
  // An unset variable, an empty one and "0" all mean no. Another text such as "yes" counts as
  // enabled, so the value need not be a number.
  const Case cases[] = {{std::nullopt, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.value_or("<unset>"));
    // Lives for one pass of the loop, so each case sets the variable for itself. IsAvailable has
    // to read it at every call for these cases to differ.
    const host::ScopedEnv env("ZQII_CAM_FEATURE_REFRESH_NAVIGATOR", c.value);
    EXPECT_EQ(refresh->IsAvailable(v, -1), c.offered);
  }
  // Runs after the loop, outside any of its settings: the variable governs whether Refresh is
  // offered, not what DoExecute does.
  EXPECT_TRUE(refresh->DoExecute(v, -1));
  EXPECT_EQ(v->GetItemOfTag(features.hole_group->GetTag()), nullptr) << "the views are loaded again";
}

// ---------------------------------------------------------------------------
// Feature volumes.

class MfNavVolumeTest : public MfNavCommandTest {
 protected:
  // The base must run first, as it sets up the holes used here. Only hole 0 gets a volume, with
  // two bodies, so the tests can see that hiding and showing reach both of them.
  void SetUp() override {
    MfNavCommandTest::SetUp();
    record = host::cam::create_feature_record(0, 0);
    host::cam::set_record_bodies(record, {9001, 9002});
    features.holes[0]->SetFeatureRecord(record);
    root->ObserveClass(OM_CLASS_NCFEAT, &listener);
  }
  // The root was given the address of a member of this fixture, so it has to let go of it before
  // the fixture is destroyed.
  void TearDown() override { root->StopObservingClass(OM_CLASS_NCFEAT, &listener); }
  // A click on the state box of the row (the command made for the click).
  void click(TL_item_s* row) {
    auto* item = dynamic_cast<ZQS::Nav::NavigatorItem*>(TL_ask_item_data(list(0), row));
    item->OnStateChange(list(0), row, 0, 1);
  }
  std::uint32_t record = 0;
  MfNavChangeListener listener;
};

TEST_F(MfNavVolumeTest, ClickingTheStateBoxHidesAShownVolumeAndShowsItAgain) {
  // Starts with no layer visible, so the bit checked at the end can only have been set by showing
  // the volume.
  int no_layers[LAYER_MASK_WORDS] = {};
  host::geom::set_visible_mask(no_layers);
  choose({hole_rows[0]});
  click(hole_rows[0]);
  // Here 1 stands for a hidden volume and 0 for a shown one. The blanking of the bodies has to
  // agree with it.
  EXPECT_EQ(FREC_ask_parms_of_frec(record), 1);
  EXPECT_TRUE(DSS_ATTR_is_blanked(9001) && DSS_ATTR_is_blanked(9002));
  EXPECT_EQ(listener.changes, (std::vector<std::pair<std::uint32_t, unsigned>>{{features.holes[0]->GetTag(), 4u}}));

  click(hole_rows[0]);
  EXPECT_EQ(FREC_ask_parms_of_frec(record), 0);
  EXPECT_FALSE(DSS_ATTR_is_blanked(9001) || DSS_ATTR_is_blanked(9002));
  int mask[LAYER_MASK_WORDS];
  dsp454(mask);
  // Each word of the mask holds 32 layers: 200 / 32 is word 6 and 200 % 32 is bit 8.
  EXPECT_NE(mask[200 / 32] & (1 << (200 % 32)), 0) << "layer 200 made visible";
  EXPECT_EQ(listener.changes.size(), 2u);
}

TEST_F(MfNavVolumeTest, ASuppressedVolumeHidesAndAMissingOneIsMade) {
  host::cam::set_record_suppressed(record, true);
  FREC_set_parms_of_frec(record, 1);
  // Only hole 1 is selected, while the click goes to hole 0. The command has to work on the
  // selection and the clicked feature together.
  choose({hole_rows[1]});
  // hole 1 has no volume: the features library makes one; the clicked
  // hole 0 decides (suppressed: hide), for both.
  click(hole_rows[0]);
  const std::uint32_t made = features.holes[1]->GetFeatureRecord();
  ASSERT_NE(made, 0u);
  // The new volume is hidden at once, because the suppressed volume of the clicked hole 0 sets the
  // direction for both.
  EXPECT_EQ(FREC_ask_parms_of_frec(made), 1);
  EXPECT_EQ(FREC_ask_parms_of_frec(record), 1);
  EXPECT_EQ(listener.changes.size(), 2u) << "each feature once";

  // Run for a selection without a clicked item: always shows.
  choose({hole_rows[0], hole_rows[1]});
  // With no clicked row there is no feature to decide the direction, so both volumes end at 0,
  // even the one whose record is still suppressed.
  NavigatorCommand* volume = ZQS::CamUI::MfNav_create_command<ZQS::CamUI::MfNavShowFeatureVolume>(v, 19617, "Show Volume");
  EXPECT_STREQ(volume->GetDisplayText(), "Show Feature Volume");
  EXPECT_TRUE(volume->Execute(v, -1));
  EXPECT_EQ(FREC_ask_parms_of_frec(made), 0);
  EXPECT_EQ(FREC_ask_parms_of_frec(record), 0);
  OM_delete_object(volume);

  host::cam::refuse_volumes(true);
  // Makes sure the feature has no record, so the click has to ask for a new volume and meets the
  // refusal. The feature must then stay at 0.
  features.holes[2]->SetFeatureRecord(0);
  choose({hole_rows[2]});
  click(hole_rows[2]);
  EXPECT_EQ(features.holes[2]->GetFeatureRecord(), 0u) << "refused: no volume";
}

// ---------------------------------------------------------------------------
// Finding operations and tools.

TEST_F(MfNavCommandTest, FindOperationsSelectsTheSelectionAndItsOperations) {
  // Hangs an operation below the feature group, so the search has to look into the group as well
  // as at the operations of hole 0.
  PARAM* under_group = sample.setup().create_operation(CAM_CLASS_HMOP, "GROUP_OP", nullptr, nullptr,
                                                       features.hole_group, sample.objects().mill_d12);
  // Needed for the same reason as in SetUp: the global selection takes only objects that can be
  // displayed.
  host::geom::set_displayable(under_group->GetTag(), 105, 1);
  choose({hole_rows[0], group_row});
  // A baseline, as the tab may have been activated before. Exactly one more activation is expected
  // for a successful search, and none for the empty one below.
  const int activations = MT_ask_front_resource_bar_tab().activations;
  EXPECT_TRUE(command(19607)->Execute(v, -1));
  const std::vector<tag_t> selected = host::selection_list(PSCM_LIST_SELECTED);
  // Looks for each tag instead of comparing lists, since the selected features are in the global
  // selection too.
  for (tag_t tag : {sample.objects().drilling->GetTag(), under_group->GetTag()})
    EXPECT_NE(std::find(selected.begin(), selected.end(), tag), selected.end()) << tag;
  EXPECT_EQ(MT_ask_front_resource_bar_tab().activations, activations + 1);
  EXPECT_EQ(MT_ask_front_resource_bar_tab().name, "ONT");
  EXPECT_EQ(MT_ask_front_resource_bar_tab().kind, 1);

  // Hole 2 was given no operation, so the search ends with the message and leaves the tab alone.
  choose({hole_rows[2]});
  EXPECT_TRUE(command(19607)->Execute(v, -1));
  EXPECT_EQ(host::status_area(), "No operations found");
  EXPECT_EQ(MT_ask_front_resource_bar_tab().activations, activations + 1) << "nothing selected, no tab";
}

TEST_F(MfNavCommandTest, FindToolsSelectsTheToolsInTheMachineToolViewOrSaysThereAreNone) {
  ZID_arssion cam;
  // The session is a local object, so it is taken out of use again at the end, before it goes out
  // of scope.
  ZID_arssion_set_current(&cam);
  ZQS::UI_ONT_app* ont_app = ZQS::UI_ONT_appFactory::create(&sample.setup());
  UI_ONT_s* ont = ont_app->Ask_UI_ONT();
  sample.record().ont = ont;
  UI_ONT_reset_setup(ont, &sample.setup());
  // Starts in a different view from the one Find Tools switches to. This shows both that a search
  // without result leaves the view alone and that a successful one changes it.
  UI_ONT_switch_view(ont, UI_ONT_PROGRAM_ORDER_VIEW);

  choose({hole_rows[2]});
  EXPECT_FALSE(command(19608)->IsAvailable(v, -1));
  EXPECT_TRUE(command(19608)->DoExecute(v, -1)) << "run from the menubar all the same";
  EXPECT_EQ(host::status_area(), "No tools found");
  EXPECT_EQ(ont->view, UI_ONT_PROGRAM_ORDER_VIEW) << "the operation navigator keeps its view";

  // The MCS is selected along with hole 0, so a mixed selection must still lead to the drill of
  // the hole.
  choose({hole_rows[0], mcs_row});
  EXPECT_TRUE(command(19608)->Execute(v, -1));
  EXPECT_EQ(ont->view, UI_ONT_MACHINE_TOOL_VIEW);
  const std::vector<tag_t> selected = host::selection_list(PSCM_LIST_SELECTED);
  EXPECT_NE(std::find(selected.begin(), selected.end(), sample.objects().drill_d6->GetTag()), selected.end());
  EXPECT_EQ(MT_ask_front_resource_bar_tab().name, "ONT");

  // The record lets go of the operation navigator before the application object it came from is
  // deleted.
  sample.record().ont = nullptr;
  OM_delete_object(ont_app);
  ZID_arssion_set_current(nullptr);
}

// ---------------------------------------------------------------------------
// The features library's update call.

TEST_F(MfNavVolumeTest, UpdateNavigatorTellsAndSelectsTheChangedFeatures) {
  const std::uint32_t tags[] = {features.holes[0]->GetTag(), features.holes[2]->GetTag()};
  // A count and a pointer to the tags. The array has to stay alive for the calls, and the same
  // data is used again at the end of the test.
  FTR_update_navigator_data_s data{2, tags};
  FTR_update_navigator(0, &data, nullptr);
  EXPECT_EQ(app->GetSelectedTags(), (std::vector<std::uint32_t>{tags[0], tags[1]}));
  // The flags are 0 here, whereas a change of a volume is told with 4, so a listener can tell the
  // two apart.
  EXPECT_EQ(listener.changes, (std::vector<std::pair<std::uint32_t, unsigned>>{{tags[0], 0u}, {tags[1], 0u}}));
  EXPECT_FALSE(ZQTL_is_redraw_prevented(list(0))) << "the list redraws again afterwards";

  // A count of 0 selects an empty list: nothing is told, the selection stays.
  FTR_update_navigator_data_s none{0, nullptr};
  FTR_update_navigator(0, &none, nullptr);
  EXPECT_EQ(listener.changes.size(), 2u);
  EXPECT_EQ(app->GetSelectedTags().size(), 2u);
  // Null data and a negative count do nothing.
  FTR_update_navigator(0, nullptr, nullptr);
  // The tags are valid, so it is the count alone that must stop the call.
  FTR_update_navigator_data_s negative{-3, tags};
  FTR_update_navigator(0, &negative, nullptr);
  EXPECT_EQ(listener.changes.size(), 2u);

  // Without an active view the features are still told.
  app->DeselectAll();
  // With no active view there is no list to select in, so only the listener is checked: two
  // features more make four.
  app->SetActiveView(nullptr);
  FTR_update_navigator(0, &data, nullptr);
  EXPECT_EQ(listener.changes.size(), 4u);
  // Puts the view back, so the fixture ends with an active view as it began.
  app->SetActiveView(v);
}

}  // namespace
