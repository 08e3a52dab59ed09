// The feature navigator's module root: its registrations on the host's
// event lists, the frame every event handler runs in, the assembly, file,
// loading and undo events, and what the navigator does on each.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/callback.hpp"
#include "host/cam/features.hpp"
#include "host/cam/multiple_parts.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/swept_volume.hpp"
#include "host/cam/undo.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/occurrence.hpp"
#include "host/geom/update.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/uicomp.hpp"
#include "mfnav_fixture.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_app.hpp"

namespace {

using mfnav_testing::MfNavTest;

// Hears what the module root tells its observers, in order.
class MfNavRootListener : public ZQS::UI::IObserver {
 public:
  using ZQS::UI::IObserver::OnObjectChanged;
  void OnObjectCreated(ZQS::OM::TaggedObject* object) override { heard.push_back("created " + name(object)); }
  // The call is recorded before on_change runs, so it stays in heard even when the hook throws.
  // The hook runs while the root is still notifying, which lets a test change the model or raise
  // an error in the middle of an event.
  void OnObjectChanged(ZQS::OM::TaggedObject* object, unsigned flags) override {
    heard.push_back("changed " + name(object) + " " + std::to_string(flags));
    if (on_change) on_change();
  }
  void OnObjectDeleted(ZQS::OM::TaggedObject* object) override { heard.push_back("deleted " + name(object)); }
  // Gives the name a tag was watched under, or the tag in decimal when it has none. The first
  // entry wins if a tag was watched twice.
  std::string name(const ZQS::OM::TaggedObject* object) const {
    for (const auto& [tag, text] : names)
      if (tag == object->GetTag()) return text;
    return std::to_string(object->GetTag());
  }
  std::vector<std::string> heard;
  std::vector<std::pair<std::uint32_t, std::string>> names;
  std::function<void()> on_change;
};

// Adds a listener and a way to fire host events to the navigator fixture. Tests call watch first,
// then call, and compare what the listener heard; flags such as 524288 appear as decimal text in
// those entries.
class MfNavRootTest : public MfNavTest {
 protected:
  // The data is untyped, so the caller must pass what the reason's handler reads: a tag for most
  // component and part events, a struct for display status, replacement and substitution, an int
  // for file operations.
  void call(int reason, const void* data) { CALLBACK_call_list(reason, data); }
  // Watches the tag by the name given.
  void watch(std::uint32_t tag, const std::string& name) {
    root->ObserveObject(tag, &listener);
    listener.names.emplace_back(tag, name);
  }
  // This body runs before the listener member is destroyed, so the root lets go of it while the
  // pointer is still valid. Tests that never call watch come here too, so unregistering must
  // accept a listener that observes nothing. The check covers a root that a test has deleted and
  // set to null.
  ~MfNavRootTest() override {
    if (root) root->UnregisterObserver(&listener);
  }
  MfNavRootListener listener;
};

TEST_F(MfNavRootTest, InitCreateRegistersTheSeventeenHandlersInOrderAndDestroyRemovesThem) {
  // Compared with RegisteredReasons as a whole vector, so both the set of reasons and the order of
  // registration are fixed. A new handler needs its reason here at the same position.
  const std::vector<int> expected = {
      ZQ_REASON_ask_reason_number(18),
      ZQ_REASON_ask_reason_number(19),
      CALLBACK_ask_reason_number("Feature observes less"),
      OCC_create_part_occ_reason(),
      OCC_suppress_comp_reason(),
      OCC_unsuppress_comp_reason(),
      OCC_mating_changed_reason(),
      OCC_suppress_part_occ_reason(),
      OCC_unsuppress_part_occ_reason(),
      OCC_chg_comp_dsp_status_reason(),
      PART_open_as_part_reason(),
      OCC_delete_comp_reason(),
      OCC_subst_comp_reason(),
      OCC_create_comp_reason(),
      CALLBACK_ask_reason_number("ZQUI: begin file operation cb"),
      CALLBACK_ask_reason_number("ZQUI: end file operation cb"),
      PART_load_any_part_reason(),
  };
  for (int reason : expected) ASSERT_GT(reason, 0) << "every list exists";
  EXPECT_EQ(root->RegisteredReasons(), expected);
  // Exactly one function on each list also shows that the root did not register twice.
  EXPECT_EQ(CALLBACK_ask_function_count(ZQ_REASON_ask_reason_number(18)), 1u);
  EXPECT_EQ(CALLBACK_ask_function_count(ZQ_REASON_ask_reason_number(19)), 1u);

  // The application goes before the root, and both pointers are cleared because their objects no
  // longer exist.
  OM_delete_object(app);
  app = nullptr;
  OM_delete_object(root);
  root = nullptr;
  // Zero on each of the lists means that the root's handler was the last function there, not just
  // that one was removed.
  for (int reason : expected) EXPECT_EQ(CALLBACK_ask_function_count(reason), 0u) << reason;
  // Events after the root went reach nothing.
  const tag_t tag = features.holes[0]->GetTag();
  // A registration left behind would be called here with a root that has been deleted.
  call(OCC_create_part_occ_reason(), &tag);
  // The fixture gets a live root again, so its destructor has one to unregister from.
  root = ZQS::CamUI::MfNavModuleRootFactory::Create();
}

TEST_F(MfNavRootTest, TheVolumeFactoryLivesWithARootOnlyWhenCutVolumePreviewIsEnabled) {
  EXPECT_FALSE(ZQS::Cam::VolumeFactory::HasInstance()) << "the fixture's root runs without the variable";
  const struct {
    const char* value;
    bool made;
  } cases[] = {{"1", true}, {"0", false}, {"", false}, {"yes please", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // The variable has to be set before the second root is created, since the factory's presence
    // is checked straight after creation. It stays set while that root is deleted, so the
    // factory's going is due to the deletion and not to a changed value.
    const host::ScopedEnv env("ZQII_CAM_CUT_VOLUME_PREVIEW", c.value);
    ZQS::CamUI::MfNavModuleRoot* second = ZQS::CamUI::MfNavModuleRootFactory::Create();
    EXPECT_EQ(ZQS::Cam::VolumeFactory::HasInstance(), c.made);
    OM_delete_object(second);
    EXPECT_FALSE(ZQS::Cam::VolumeFactory::HasInstance()) << "deleted with the root";
  }
}

TEST_F(MfNavRootTest, AHandlerRunsInAMarkUndoesOnErrorAndNeverRaises) {
  Start();
  PARAM* drilling = sample.objects().drilling;
  watch(features.holes[0]->GetTag(), "HOLE_1");
  // The count must come back to this number on both paths: a handler that succeeds removes its own
  // mark, and one that fails undoes to it and removes it as well.
  const int marks = UNDO_ask_mark_count();
  const tag_t hole = features.holes[0]->GetTag();

  // A change made while the event is handled stays; the handler's mark goes.
  listener.on_change = [&] { drilling->set_name("DRILLING_KEPT"); };
  // The tag is a feature's, not a component's. The handler only passes the change on to whoever
  // observes the tag, which is enough to run on_change inside the handler's frame.
  call(OCC_suppress_comp_reason(), &hole);
  EXPECT_EQ(drilling->name(), "DRILLING_KEPT");
  EXPECT_EQ(UNDO_ask_mark_count(), marks);

  // An error: the model is undone to the handler's mark, the error logged
  // with this handler's source, and the host sees nothing.
  listener.on_change = [&] {
    // The rename comes before the error so that there is something to undo. The name then returns
    // to DRILLING_KEPT from the first call, not to the sample's own name, because only this
    // handler's mark is undone.
    drilling->set_name("DRILLING_LOST");
    ERROR_raise(4711, __FILE__, __LINE__, "observer broke");
  };
  // Taken once for both failures: the first must bring the log to one line more, the second to
  // two, so each error is logged exactly once.
  const std::size_t log_lines = ctx().log().size();
  EXPECT_NO_THROW(call(OCC_suppress_comp_reason(), &hole));
  EXPECT_EQ(drilling->name(), "DRILLING_KEPT") << "undone to the mark";
  EXPECT_EQ(UNDO_ask_mark_count(), marks);
  ASSERT_EQ(ctx().log().size(), log_lines + 1);
  EXPECT_NE(ctx().log().back().find("error 4711: observer broke"), std::string::npos) << ctx().log().back();
  // An error of another kind becomes the host's severe error, stamped with
  // the handler's source.
  listener.on_change = [&] {
    drilling->set_name("DRILLING_LOST");
    throw std::runtime_error("plain failure");
  };
  EXPECT_NO_THROW(call(OCC_suppress_comp_reason(), &hole));
  EXPECT_EQ(drilling->name(), "DRILLING_KEPT");
  ASSERT_EQ(ctx().log().size(), log_lines + 2);
  // Only the file name and the colon are matched, so the handler can move within its source
  // without breaking the test.
  EXPECT_NE(ctx().log().back().find("CamUI_MfNavModuleRoot.cpp:"), std::string::npos) << ctx().log().back();
  EXPECT_NE(ctx().log().back().find(": plain failure"), std::string::npos) << ctx().log().back();
}

TEST_F(MfNavRootTest, NullDataAndZeroTagsDoNothing) {
  Start();
  watch(features.holes[0]->GetTag(), "HOLE_1");
  const tag_t zero = NULL_TAG;
  // The undo step moves on when a mark is set, so an equal value at the end shows that the
  // handlers returned before opening their frame.
  const int step = OM_undo_ask_step();
  for (int reason : {OCC_create_part_occ_reason(), OCC_suppress_comp_reason(), OCC_delete_comp_reason(),
                     OCC_create_comp_reason(), PART_load_any_part_reason(), OCC_chg_comp_dsp_status_reason(),
                     OCC_subst_comp_reason(), PART_open_as_part_reason(),
                     CALLBACK_ask_reason_number("ZQUI: begin file operation cb")}) {
    call(reason, nullptr);
    // These four handlers read a struct or an int, so a pointer to a tag would be the wrong type
    // for them and they get null only. For the file operation, a zero would even be read as kind
    // 0, which closes the navigator.
    if (reason != OCC_chg_comp_dsp_status_reason() && reason != OCC_subst_comp_reason() &&
        reason != PART_open_as_part_reason() && reason != CALLBACK_ask_reason_number("ZQUI: begin file operation cb"))
      call(reason, &zero);
  }
  EXPECT_TRUE(listener.heard.empty());
  EXPECT_EQ(OM_undo_ask_step(), step) << "no mark was set";
  EXPECT_TRUE(app->IsInitialized());
  EXPECT_FALSE(root->IsPendingRefresh());
}

TEST_F(MfNavRootTest, DisplayStatusesTwoFiveSixAndSevenSetNoMarkAndNotifyNothing) {
  Start();
  watch(features.holes[1]->GetTag(), "HOLE_2");
  for (int status = 0; status <= 8; ++status) {
    SCOPED_TRACE(status);
    listener.heard.clear();
    const int step = OM_undo_ask_step();
    const OCC_display_status_data_s data{features.holes[1]->GetTag(), status};
    call(OCC_chg_comp_dsp_status_reason(), &data);
    const bool ignored = status == 2 || status == 5 || status == 6 || status == 7;
    // Checks both directions at once. Status 5 must leave the step as it was; status 3 must move
    // it, and the listener then hears one change.
    EXPECT_EQ(OM_undo_ask_step() == step, ignored) << "a mark is set only for the statuses handled";
    EXPECT_EQ(listener.heard, ignored ? std::vector<std::string>{} : std::vector<std::string>{"changed HOLE_2 524288"});
  }
}

// The work part made an assembly: A holds A1, which holds A11; B beside A.
class MfNavRootAssemblyTest : public MfNavRootTest {
 protected:
  // The navigator is started here, so the tests of this class do not call Start themselves. A, A1
  // and A11 are all occurrences of part_a, so a setup or a loaded state given to that part holds
  // for the three of them.
  void SetUp() override {
    Start();
    const tag_t work = PART_ask_work_part();
    top = host::geom::add_part_occurrence(NULL_TAG, work);
    part_a = host::geom::add_component_part("/parts/a.prt");
    part_b = host::geom::add_component_part("/parts/b.prt", false);
    a = host::geom::add_part_occurrence(top, part_a);
    a1 = host::geom::add_part_occurrence(a, part_a);
    a11 = host::geom::add_part_occurrence(a1, part_a);
    b = host::geom::add_part_occurrence(top, part_b);
  }
  tag_t top = NULL_TAG, part_a = NULL_TAG, part_b = NULL_TAG, a = NULL_TAG, a1 = NULL_TAG, a11 = NULL_TAG,
        b = NULL_TAG;
};

// A1 is deliberately left unwatched. Suppressing the part occurrence A therefore reports A and
// A11, which shows that the walk goes on below an occurrence nobody observes. Suppressing the
// component A reports A alone, although A11 lies beneath it.
TEST_F(MfNavRootAssemblyTest, ChangedComponentsAreNotifiedAndSuppressionReachesNestedOccurrences) {
  watch(a, "A");
  watch(a11, "A11");
  watch(b, "B");
  const struct {
    const char* what;
    int reason;
    tag_t tag;
    std::vector<std::string> heard;
    bool pending;
  } cases[] = {
      {"suppress part occurrence", OCC_suppress_part_occ_reason(), a,
       {"changed A 524288", "changed A11 524288"}, false},
      {"unsuppress part occurrence", OCC_unsuppress_part_occ_reason(), a,
       {"changed A 524288", "changed A11 524288"}, false},
      {"suppress component: the one only", OCC_suppress_comp_reason(), a, {"changed A 524288"}, false},
      {"unsuppress component", OCC_unsuppress_comp_reason(), b, {"changed B 524288"}, false},
      {"mating changed", OCC_mating_changed_reason(), a1, {}, true},
      {"a nested occurrence not observed", OCC_suppress_part_occ_reason(), a1, {"changed A11 524288"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    listener.heard.clear();
    // The mating row leaves the flag set, and the row after it expects it clear, so each case
    // starts from false.
    root->SetPendingRefresh(false);
    call(c.reason, &c.tag);
    EXPECT_EQ(listener.heard, c.heard);
    EXPECT_EQ(root->IsPendingRefresh(), c.pending);
  }
}

TEST_F(MfNavRootAssemblyTest, CreatedReplacedSubstitutedAndDeletedComponents) {
  watch(a, "A");
  watch(a11, "A11");
  watch(b, "B");
  const tag_t c = host::geom::add_part_occurrence(top, part_a);
  watch(c, "C");
  call(OCC_create_part_occ_reason(), &c);
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"created C"}));

  // Opening A's part as a part of its own: the observed occurrences of the
  // replaced instances go, the part comes.
  listener.heard.clear();
  // The set holds instances, which the handler has to map back to occurrences. They go in as A11,
  // A, A1 but are heard as A, A11, so the order of insertion does not decide the order of the
  // notices; A1 is not watched and stays silent.
  OM_tag_set_s* replaced = OM_create_tag_set();
  OM_insert_into_tag_set(replaced, OCC_ask_instance_of_part_occ(a11));
  OM_insert_into_tag_set(replaced, OCC_ask_instance_of_part_occ(a));
  OM_insert_into_tag_set(replaced, OCC_ask_instance_of_part_occ(a1));
  const OCC_replace_data_s replace{c, replaced};
  call(PART_open_as_part_reason(), &replace);
  // The test owns the set and frees it after the call; replace still points at it and must not be
  // used again.
  OM_delete_tag_set(replaced);
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"deleted A", "deleted A11", "created C"}));
  EXPECT_TRUE(root->IsPendingRefresh());

  listener.heard.clear();
  // The old occurrence comes first and the new one second; the deletion is heard before the
  // creation.
  const OCC_substitute_data_s substitute{b, c};
  call(OCC_subst_comp_reason(), &substitute);
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"deleted B", "created C"}));

  // Deleting a component marks the navigator for refresh when its
  // occurrence is observed.
  const struct {
    // B was reported deleted by the substitution above, yet it still counts as observed here: the
    // notice alone does not end the observation. A1 was never watched, so its deletion leaves the
    // flag clear.
    tag_t instance;
    bool pending;
  } deletions[] = {{OCC_ask_instance_of_part_occ(b), true}, {OCC_ask_instance_of_part_occ(a1), false}};
  for (const auto& d : deletions) {
    root->SetPendingRefresh(false);
    call(OCC_delete_comp_reason(), &d.instance);
    EXPECT_EQ(root->IsPendingRefresh(), d.pending);
  }
}

// The operation navigator's refreshes, counted.
int g_root_test_ont_refreshes = 0;
// The services table takes a plain function, which cannot carry a counter of its own, so the count
// is global and each case resets it.
int count_ont_refresh(UI_ONT_s*) {
  ++g_root_test_ont_refreshes;
  return 0;
}

TEST_F(MfNavRootAssemblyTest, AnAddedComponentRefreshesTheNavigatorOfItsMultiplePartsStatus) {
  const UI_CAM_navigator_services_s* previous = UI_CAM_ask_navigator_services();
  // Starts as a copy of the current table so that the other services keep working while one entry
  // is replaced. It is a local variable, so the previous table is registered again before the test
  // ends.
  UI_CAM_navigator_services_s counting = previous ? *previous : UI_CAM_navigator_services_s{};
  counting.refresh_all_trees = count_ont_refresh;
  UI_CAM_register_navigator_services(&counting);
  ZQS::UI_ONT_app* ont_app = ZQS::UI_ONT_appFactory::create(&sample.setup());
  sample.record().ont = ont_app->Ask_UI_ONT();
  // Only part_a gets a setup. That separates the two rows with status 1: A's part has one and the
  // operation navigator refreshes once, B's part has none and nothing refreshes.
  host::cam::set_setup_in_part(part_a, 77);
  const tag_t new_hole = MFM_create_feature("HOLE", "HOLE_NEW");
  const struct {
    const char* what;
    int status;
    tag_t occurrence;
    int ont_refreshes;
    bool feature_navigator_refreshed;
  } cases[] = {
      {"status 1, both parts with a setup", 1, a, 1, false},
      {"status 1, the component's part without one", 1, b, 0, false},
      {"status 2 refreshes the feature navigator", 2, a, 0, true},
      {"status 0", 0, a, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_root_test_ont_refreshes = 0;
    MultiplePartsUtils::SetStatus(c.status);
    // With the view emptied, a row for the new hole can only come from a refresh made by the
    // handler.
    app->GetView(0)->Clear();
    const tag_t instance = OCC_ask_instance_of_part_occ(c.occurrence);
    call(OCC_create_comp_reason(), &instance);
    EXPECT_EQ(g_root_test_ont_refreshes, c.ont_refreshes);
    EXPECT_EQ(app->GetView(0)->GetItem(MFM_ask_feature(new_hole)) != nullptr, c.feature_navigator_refreshed);
  }
  // The same status and occurrence gave one refresh in the first case, so the unloaded part alone
  // accounts for the zero here.
  host::geom::set_component_part_loaded(part_a, false);
  MultiplePartsUtils::SetStatus(1);
  g_root_test_ont_refreshes = 0;
  const tag_t stub = OCC_ask_instance_of_part_occ(a);
  call(OCC_create_comp_reason(), &stub);
  EXPECT_EQ(g_root_test_ont_refreshes, 0) << "a component whose part is not loaded";
  // The status is set through a static call and would outlast this test. The record's pointer is
  // cleared before the navigator application it came from is deleted.
  MultiplePartsUtils::SetStatus(0);
  sample.record().ont = nullptr;
  OM_delete_object(ont_app);
  UI_CAM_register_navigator_services(previous);
}

TEST_F(MfNavRootTest, FileOperationsCloseTheNavigatorAndTheEndOfSomeStartsItAgain) {
  const int begin = CALLBACK_ask_reason_number("ZQUI: begin file operation cb");
  const int end = CALLBACK_ask_reason_number("ZQUI: end file operation cb");
  const struct {
    int kind;
    bool closes, starts_again;
  } cases[] = {{0, true, false}, {1, true, true},   {2, false, false}, {8, true, true},
               {9, false, false}, {10, true, false}, {-1, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Kinds 0 and 10 leave the navigator closed after the end event, so the next case has to start
    // it again before its begin event.
    if (!app->IsInitialized()) Start();
    call(begin, &c.kind);
    EXPECT_EQ(app->IsInitialized(), !c.closes);
    call(end, &c.kind);
    // Open at the end either because it was never closed, as with kind 2, or because the end event
    // started it again, as with kind 1. Kind 0 is closed by the begin and stays so.
    EXPECT_EQ(app->IsInitialized(), !c.closes || c.starts_again);
  }
  // Started again by the end of a file operation, the navigator shows its views.
  const int reopen = 1;
  call(begin, &reopen);
  call(end, &reopen);
  ASSERT_TRUE(app->IsInitialized());
  EXPECT_GT(app->GetNumberOfViews(), 0);
}

TEST_F(MfNavRootTest, UndoToEnterManufacturingClosesAndTheNavigatorStartsAgainAfterTheUndo) {
  // Entering manufacturing sets its mark before the navigator starts.
  UNDO_ZQ_set_mark(UNDO_VISIBLE, "Enter Manufacturing");
  Start();
  // The last case sets no mark of its own, so its undo reaches the Enter Manufacturing mark set at
  // the top. It has to come last because that undo uses the mark up. The lower-case name in the
  // second case shows that the comparison respects case.
  const struct {
    const char* mark;
    bool views_made_again;
  } cases[] = {{"Delete Objects", false}, {"enter manufacturing", false}, {nullptr, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mark ? c.mark : "Enter Manufacturing");
    // Identity by tag: a view made again may take the freed one's address.
    const std::uint32_t before = app->GetView(0)->GetTag();
    // Set before each undo so that finding it false afterwards proves that the undo cleared it.
    app->SetDA1Open(true);
    if (c.mark) UNDO_ZQ_set_mark(UNDO_VISIBLE, c.mark);
    ASSERT_TRUE(UNDO_user_undo());
    EXPECT_TRUE(app->IsInitialized()) << "initialised after the undo in every case";
    ASSERT_NE(app->GetView(0), nullptr);
    EXPECT_EQ(app->GetView(0)->GetTag() != before, c.views_made_again) << "closed before the undo only for its own mark";
    EXPECT_FALSE(app->IsDA1Open()) << "the busy flag is cleared after every undo";
  }
}

TEST_F(MfNavRootTest, AfterAnInvisibleMarkAPendingRefreshRuns) {
  Start();
  // Created after the start, so the hole serves as a probe: its row is in the cleared view only if
  // OnPostUndo refreshed.
  const tag_t added = MFM_create_feature("HOLE", "HOLE_LATE");
  const struct {
    int visibility;
    bool pending, refreshed;
  } cases[] = {{UNDO_INVISIBLE, true, true}, {UNDO_INVISIBLE, false, false}, {UNDO_VISIBLE, true, false}};
  for (const auto& c : cases) {
    app->GetView(0)->Clear();
    const UNDO_mark_t mark = UNDO_ZQ_set_mark(c.visibility, "");
    root->SetPendingRefresh(c.pending);
    // Called directly with a mark that still exists; nothing is undone. The refresh needs both an
    // invisible mark and a pending flag, and each of the other two cases lacks one of them.
    EXPECT_EQ(root->OnPostUndo(mark, nullptr), 0);
    EXPECT_EQ(app->GetView(0)->GetItem(MFM_ask_feature(added)) != nullptr, c.refreshed);
    UNDO_ZQ_delete_to_mark(mark, nullptr);
  }
}

TEST_F(MfNavRootTest, APartWithAllSolidsLoadedNotifiesItsObservedFeatures) {
  Start();
  watch(features.holes[0]->GetTag(), "HOLE_1");
  watch(features.pocket->GetTag(), "POCKET_1");
  ZQS::PART_part* part = PART_ask_part_object(PART_ask_work_part());
  const tag_t tag = part->GetTag();
  part->SetAllSolidsLoaded(false);
  call(PART_load_any_part_reason(), &tag);
  EXPECT_TRUE(listener.heard.empty()) << "solids still loading";
  part->SetAllSolidsLoaded(true);
  call(PART_load_any_part_reason(), &tag);
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"changed HOLE_1 262144", "changed POCKET_1 262144"}));
  listener.heard.clear();
  // The third argument is where the callback list hands over the root. The same tag has just
  // produced two notices, so the silence comes from the null root and not from the part.
  ZQS::CamUI::MfNavModuleRoot::OnPartFullyLoaded(PART_load_any_part_reason(), &tag, nullptr);
  EXPECT_TRUE(listener.heard.empty()) << "nothing without a module root";
}

TEST_F(MfNavRootTest, HiddenObjectsRefreshAFilteringNavigator) {
  Start();
  ZQS::Nav::NavigatorView* features_view = app->GetView(0);
  const tag_t hole = features.holes[2]->GetTag();
  const struct {
    bool filtering;
    bool menubar_state;
    bool row_after_hiding;
  } cases[] = {{false, false, true}, {true, false, false}, {true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.filtering << c.menubar_state);
    app->SetFilterActive(c.filtering);
    // Active in each case, including the first, where the row stays after hiding. This filter
    // alone therefore has no effect until the application's own filtering is switched on.
    app->FindFilter("Hidden Features")->SetIsActive(true);
    // The case before leaves the hole blanked, so it is shown and refreshed first to bring its row
    // back. After the blanking the test makes no refresh of its own, so a missing row is the
    // navigator's doing.
    DSS_ATTR_unblank_objects(1, &hole);
    app->Refresh();
    ASSERT_NE(features_view->GetItem(features.holes[2]), nullptr);
    if (c.menubar_state) smUIenterState(81);
    DSS_ATTR_blank_objects(1, &hole);
    if (c.menubar_state) smUIexitState(81);
    EXPECT_EQ(features_view->GetItem(features.holes[2]) != nullptr, c.row_after_hiding);
  }
}

TEST_F(MfNavRootTest, AFeatureDeletedInAnUpdateRefreshesTheNavigatorWhenTheUpdateEnds) {
  Start();
  ZQS::Nav::NavigatorView* features_view = app->GetView(0);
  ASSERT_NE(features_view->GetItem(features.pocket), nullptr);
  // Set before the deletion, so that undoing to it brings the pocket back.
  const UNDO_mark_t mark = UNDO_set_mark("delete");
  ASSERT_TRUE(MFM_delete_feature(features.pocket->GetTag()));
  EXPECT_NE(features_view->GetItem(features.pocket), nullptr) << "nothing before the update";
  UPDATE_do_update();
  EXPECT_EQ(features_view->GetItem(features.pocket), nullptr);
  EXPECT_FALSE(root->IsPendingRefresh()) << "the framework acted on it";
  // Brought back by undo: the next update shows it again.
  UNDO_undo_to_mark(mark);
  UPDATE_do_update();
  EXPECT_NE(features_view->GetItem(features.pocket), nullptr);
  // Outside an update the navigator refreshes at once.
  features_view->Clear();
  // The handler needs no data: called with null outside an update, it refills the cleared view and
  // leaves no refresh pending.
  CALLBACK_call_list(CALLBACK_ask_reason_number("Feature observes less"), nullptr);
  EXPECT_NE(features_view->GetItem(features.pocket), nullptr);
  EXPECT_FALSE(root->IsPendingRefresh());
  // A navigator not started is left alone.
  app->Close();
  ASSERT_TRUE(MFM_delete_feature(features.pocket->GetTag()));
  EXPECT_NO_THROW(UPDATE_do_update());
  EXPECT_FALSE(app->IsInitialized());
}

}  // namespace
