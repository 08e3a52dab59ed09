// The UI_WINT class ("Cutting Parameters"): its class table, item lists by
// mode, the store-and-check of OK, the copy into another pool; and the
// items that open sub-dialogs (Cutting, Cutting Parameters, Custom Data,
// Move Control), which leave the operation as it was unless the sub-dialog
// answers OK.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param_writes.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "platform/guards.hpp"
#include "wedm_fixture.hpp"
#include "wire_edm/ui_param_wedm_items.hpp"
#include "wire_edm/ui_wint.hpp"

namespace wint_tests {

using wedm_test::WedmTest;

// The fixture gives each test its own pool for the dialogs it builds, next to the operation `op`
// that WedmTest supplies. Dialog operations are reached by slot number: `UI_CSTD_entry<N>` looks
// the function up in the dialog's own class table, and the dialog is then passed to it as first
// argument.
class Wint : public WedmTest {
 protected:
  // The labels of a list, "" for none.
  static std::vector<std::pair<int, std::string>> entries(const CAM_items_list_s* list) {
    std::vector<std::pair<int, std::string>> out;
    // The pointer is tested before the count, so a null list ends the loop at once and gives an
    // empty vector.
    for (int i = 0; list && i < list->count; ++i) out.emplace_back(list->items[i].id, list->items[i].label);
    return out;
  }
  // Builds a new dialog on each call, so a customised list must be set on `op` before the call
  // that should see it.
  CAM_items_list_s* list_of(int mode) {
    UI_WINT_s* w = UI_WINT_create(pool.get(), op);
    return UI_CSTD_entry<113>(&w->head)(&w->head, mode);
  }
  platform::PoolGuard pool{"wint test"};
};

TEST_F(Wint, ClassTableIsBuiltOnceWithItsNumber) {
  UI_WINT_s* first = UI_WINT_create(pool.get(), op);
  UI_WINT_s* second = UI_WINT_create(pool.get(), op);
  // Two dialogs exist by now and the table was still built once; the equal descriptor pointers
  // below show that both share it.
  EXPECT_EQ(UI_WINT_class_builds(), 1);
  EXPECT_EQ(first->head.descriptor, second->head.descriptor);
  EXPECT_EQ(first->head.descriptor[0].class_number, UI_WINT_kClassNumber);
  EXPECT_EQ(first->head.max_items, 100);
  EXPECT_EQ(first->param, op);
  EXPECT_TRUE(UI_PARAM_is_param_dialog(&first->head));
}

TEST_F(Wint, ItemListsByMode) {
  const auto available = entries(list_of(0));
  // This has to be an ASSERT: the checks below index up to 29, which would run past the end of a
  // shorter list.
  ASSERT_EQ(available.size(), 30u);
  EXPECT_EQ(available[0], (std::pair<int, std::string>{4036, "Rough Pass & Backburn Status"}));
  EXPECT_EQ(available[10], (std::pair<int, std::string>{4055, "Stepover Parameters"}));
  // The list holds the raw label with its "##NN" prefix, not the text left after the prefix is
  // split off.
  EXPECT_EQ(available[16], (std::pair<int, std::string>{4063, "##22From Point"}));
  EXPECT_EQ(available[28], (std::pair<int, std::string>{4118, ""}));
  EXPECT_EQ(available[29], (std::pair<int, std::string>{4119, ""}));
  for (const auto& [id, label] : available) EXPECT_NE(id, 4066) << "no Lead Out Point";

  // Id 1000 stands here three times with an empty label, so ids in a list are not unique and the
  // comparison goes by position as well as content.
  const std::vector<std::pair<int, std::string>> defaults = {
      {4032, "Geometry"},      {1000, ""},           {4120, "Multiple Cutoff/Backburn Status"},
      {4142, "Rough Passes"},  {4141, "##11Finish Passes"}, {4049, "Backburn Distance"},
      {4074, "Wire Diameter"}, {1000, ""},           {1000, ""},
      {4071, "Save View"}};
  EXPECT_EQ(entries(list_of(1)), defaults);
  // Mode 2 asks for the operation's customised list and falls back to the defaults while none is
  // set; modes 3 and -1 give the defaults too.
  EXPECT_EQ(entries(list_of(2)), defaults) << "no customised list";
  EXPECT_EQ(entries(list_of(3)), defaults);
  EXPECT_EQ(entries(list_of(-1)), defaults);

  // The given labels test which text wins. "" for 4057 and "x" for 4049 are both replaced by the
  // class's own labels, while 4118, whose own label is empty in the mode 0 list, keeps the "Start
  // Events" given here.
  CAM_item_id_s custom[3];
  UI_CSTD_set_item_id(&custom[0], 4057, "");
  UI_CSTD_set_item_id(&custom[1], 4118, "Start Events");
  UI_CSTD_set_item_id(&custom[2], 4049, "x");
  op->set_custom_list(custom, 3);
  EXPECT_EQ(entries(list_of(2)), (std::vector<std::pair<int, std::string>>{
                                     {4057, "Tolerances"}, {4118, "Start Events"}, {4049, "Backburn Distance"}}));
}

TEST_F(Wint, CopyIntoAnotherPoolKeepsAllButThePool) {
  UI_WINT_s* w = UI_WINT_create(pool.get(), op);
  // 77 differs from the 100 a new dialog starts with, so a copy that was merely created afresh
  // would fail the check.
  w->head.max_items = 77;
  w->head.rebuild_dialog = 1;
  platform::PoolGuard other("wint copy");
  UI_CSTD_s* copy = UI_CSTD_entry<26>(&w->head)(&w->head, other.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &w->head);
  EXPECT_EQ(copy->pool, other.get());
  EXPECT_EQ(copy->descriptor, w->head.descriptor);
  EXPECT_EQ(copy->max_items, 77);
  EXPECT_EQ(copy->rebuild_dialog, 1);
  // The copy refers to the same operation object: the pointer is carried over and the operation is
  // not duplicated.
  EXPECT_EQ(UI_PARAM_of(copy)->param, op);
}

TEST_F(Wint, TrailerRegistersOnlyTheStoreAndCheckCallback) {
  UI_WINT_s* w = UI_WINT_create(pool.get(), op);
  MT_item_s entries[4];
  // Two entries go in and two come back, so the trailer adds none of its own, although the array
  // has room for two more.
  EXPECT_EQ(UI_CSTD_entry<81>(&w->head)(&w->head, entries, 2), 2);
  int reasons = 0;
  for (const UI_CSTD_callback_s* cb = w->head.callback_list; cb; cb = cb->next) {
    ++reasons;
    EXPECT_EQ(cb->reason, ZQUI_CB_REASON_OK_APPLY) << "no reason-23 sensitivity callback";
  }
  // The loop above also passes on an empty list; only this count proves that the callback was
  // registered at all.
  EXPECT_EQ(reasons, 1);
}

// A refused value in the second of three items: the first is stored, the
// dialog stays open, the third is not stored.
TEST_F(Wint, RefusedValueKeepsTheDialogOpenAfterStoringTheItemsBefore) {
  UI_WINT_s* w = UI_WINT_create(pool.get(), op);
  std::vector<CAM_item_id_s> list(3);
  UI_CSTD_set_item_id(&list[0], 4050, "");
  UI_CSTD_set_item_id(&list[1], 4052, "");
  UI_CSTD_set_item_id(&list[2], 4073, "");
  bool stayed = false;
  // Starts at a value the operation is not expected to hold, so the check for 0.0 below fails if
  // the scripted step never runs.
  double third_while_open = -1.0;
  // The whole script is queued before the dialog opens. The OK is refused because of the -1, so
  // the next step still finds the dialog open and reads the third value there, and the closing
  // cancel ends the run.
  ui.set("Cutoff Distance", "5").set("Cutoff Stock", "-1").set("No Core Stock", "3").ok();
  ui.run("still open", [&] {
    stayed = !host::open_dialogs().empty() && host::open_dialogs().back()->title() == "Cutting Parameters";
    third_while_open = WEOP__ask_nocore_stock(op);
  }).cancel();
  const int answer = UI_CSTD_entry<50>(&w->head)(&w->head, list.data(), 3, nullptr, "Cutting Parameters",
                                                 "Set Cutting Parameters", nullptr);
  // The answer comes from the cancel after the refusal. That cancel does not take back the first
  // item's 5.0, which was stored during the refused OK.
  EXPECT_EQ(answer, MT_ANSWER_CANCEL);
  EXPECT_TRUE(stayed);
  EXPECT_DOUBLE_EQ(third_while_open, 0.0);
  EXPECT_DOUBLE_EQ(WEOP__ask_cutoff_distance(op), 5.0) << "stored before the refusal";
  EXPECT_DOUBLE_EQ(WEOP__ask_nocore_stock(op), 0.0);
  EXPECT_EQ(ui.dialogs().back().refusals, 1);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines[0], "Invalid cutoff stock specified!");
}

// ---- Cutting -------------------------------------------------------------------------------------

TEST_F(Wint, CuttingItemsByCutTypeAndClass) {
  struct Case {
    std::int16_t cls;
    int cut_type;
    std::vector<int> ids;
  };
  // Cut types 0 and 1 give the full list, 2 drops 4061 and 4056, and 3 drops only 4061. The
  // classes other than CAM_CLASS_WEOP also lose 4057 together with the 1000 before it.
  const Case cases[] = {
      {CAM_CLASS_WEOP, 0, {4075, 1000, 4061, 1000, 4056, 1000, 4055, 1000, 4057}},
      {CAM_CLASS_WEOP, 1, {4075, 1000, 4061, 1000, 4056, 1000, 4055, 1000, 4057}},
      {CAM_CLASS_WEOP, 2, {4075, 1000, 4055, 1000, 4057}},
      {CAM_CLASS_WEOP, 3, {4075, 1000, 4056, 1000, 4055, 1000, 4057}},
      {CAM_CLASS_WEDM_EXT, 0, {4075, 1000, 4061, 1000, 4056, 1000, 4055}},
      {CAM_CLASS_WEDM_OPEN, 3, {4075, 1000, 4056, 1000, 4055}},
      {CAM_CLASS_WEDM_NOCORE, 2, {4075, 1000, 4055}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cls) + " " + std::to_string(c.cut_type));
    ZQS::PARAM operation("W", static_cast<std::uint16_t>(c.cls));
    operation.wire_cut_type = c.cut_type;
    // Nine is exactly the length of the longest row above, so an item added to the function's list
    // needs a larger buffer here too.
    int ids[9] = {};
    const int count = UI_WEDM_cutting_item_ids(&operation, ids);
    EXPECT_EQ(std::vector<int>(ids, ids + count), c.ids);
  }
}

TEST_F(Wint, CuttingOpensCuttingParametersAndKeepsTheOperationUnlessOk) {
  const int marks = UNDO_ask_mark_count();
  // Answers are used up in the order the dialogs need them: after the press, the first cancel
  // closes the sub-dialog and the last ok closes the item dialog. The typed 25 must be gone even
  // though the outer dialog was accepted.
  ui.press("Cutting").set("Upper Plane", "25").cancel().ok();
  EXPECT_EQ(run({{4123, ""}}), MT_ANSWER_OK);
  ASSERT_GE(ui.dialogs().size(), 2u);
  // Records are kept in the order the dialogs opened: 0 is the item dialog, 1 the sub-dialog.
  const host::DialogRecord& cutting = ui.dialogs()[1];
  EXPECT_EQ(cutting.title, "Cutting Parameters");
  EXPECT_EQ(cutting.cue, "Set Cutting Parameters");
  EXPECT_NE(cutting.shown("Direction"), nullptr) << "cut type 0 offers Cut Direction";
  EXPECT_EQ(cutting.shown("Intol"), nullptr) << "WEDM_ext: no Tolerances";
  EXPECT_DOUBLE_EQ(WEOP__ask_upper_plane(op), host::testing::kSampleWedmUpperPlane);

  ui.press("Cutting").set("Upper Plane", "25").set("Direction", "CLW").ok().ok();
  EXPECT_EQ(run({{4123, ""}}), MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(WEOP__ask_upper_plane(op), 25.0);
  EXPECT_EQ(WEOP__ask_cut_direction(op), 1);
  EXPECT_EQ(UNDO_ask_mark_count(), marks) << "the mark goes on every path";
}

TEST_F(Wint, CuttingParametersButtonsUndoAnythingButOk) {
  // Button 0 runs Cutting; Back there undoes what the dialog wrote.
  ui.press("Cutting").set("Upper Plane", "26").back();
  ui.cancel();
  EXPECT_EQ(run({{4025, ""}}), MT_ANSWER_CANCEL);
  EXPECT_DOUBLE_EQ(WEOP__ask_upper_plane(op), host::testing::kSampleWedmUpperPlane);
  // The reverse of the case above: the sub-dialog is accepted and the outer one cancelled, and the
  // 26 stays.
  ui.press("Cutting").set("Upper Plane", "26").ok().cancel();
  EXPECT_EQ(run({{4025, ""}}), MT_ANSWER_CANCEL);
  EXPECT_DOUBLE_EQ(WEOP__ask_upper_plane(op), 26.0) << "the sub-dialog's OK stands";
  // Buttons 3, 2 and 1 open Move Control, Corner Control and Lead In and Lead Out.
  PARAM_clear_writes();
  const std::size_t before = ui.dialogs().size();
  ui.press("Move").cancel().press("Corner").cancel().press("Lead In/Out").cancel().cancel();
  EXPECT_EQ(run({{4025, ""}}), MT_ANSWER_CANCEL);
  // Each press adds two records, the sub-dialog and the item dialog shown again. With the first
  // item dialog that makes 1 + 3 * 2 = 7, and the sub-dialogs stand at offsets 1, 3 and 5.
  ASSERT_EQ(ui.dialogs().size(), before + 7) << "the item dialog before and after each press, and the three";
  EXPECT_EQ(ui.dialogs()[before + 1].title, "Move Control");
  EXPECT_EQ(ui.dialogs()[before + 3].title, "Corner Control");
  EXPECT_EQ(ui.dialogs()[before + 5].title, "Lead In and Lead Out");
  EXPECT_TRUE(PARAM_ask_writes().empty());
  EXPECT_EQ(host::cam::wedm_live_features(), 0);
}

TEST_F(Wint, CuttingWithAnUnknownCutTypeRaisesAndReleasesEverything) {
  // 7 lies outside the cut types 0 to 3 that the item lists are tested with.
  op->wire_cut_type = 7;
  PARAM_clear_writes();
  ui.press("Cutting");
  try {
    run({{4123, ""}});
    ADD_FAILURE() << "no internal error";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), host::kInternalErrorCode);
    EXPECT_NE(std::string(error.what()).find("Unexpected cut type encountered."), std::string::npos);
  }
  EXPECT_TRUE(PARAM_ask_writes().empty());
}

// An error without a code inside the dialog: undone, reported, answered -3
// (not taken for an accepted run).
TEST_F(Wint, ErrorWithoutACodeIsUndoneAndAnsweredCancel) {
  const int marks = UNDO_ask_mark_count();
  int answer = 0;
  // The step writes to the operation before it throws, so the sample value found afterwards shows
  // that the write was undone.
  ui.press("Cutting").run("fails", [&] {
    WEOP__set_upper_plane(op, 99.0);
    throw std::runtime_error("lost the wire");
  });
  // This step can only run if the item dialog is shown again after the failure; `answer` records
  // that it did.
  ui.run("outer", [&] { answer = 1; }).cancel();
  EXPECT_EQ(run({{4123, ""}}), MT_ANSWER_CANCEL);
  EXPECT_EQ(answer, 1);
  EXPECT_DOUBLE_EQ(WEOP__ask_upper_plane(op), host::testing::kSampleWedmUpperPlane);
  // Directly: the function's own answer.
  ui.run("fails again", [&] { throw std::runtime_error("again"); });
  // Through the items only the outer dialog's answer is visible, so the sub-dialog's own answer is
  // checked by calling its function directly.
  EXPECT_EQ(UI_WEDM_cutting_dialog(op), UI_CAM_kAnswerCancel);
  EXPECT_EQ(UNDO_ask_mark_count(), marks);
}

// ---- Custom Data and Move Control ---------------------------------------------------------------------

TEST_F(Wint, CustomDataListsByCutType) {
  struct Case {
    int cut_type;
    bool cutoff, rough, backburn;
  };
  // Cutoff shows for cut type 0 only, the rough and backburn entries for 1 only, and types 2 and 3
  // have none of the three. Lead In/Out and Corner are expected in every row.
  const Case cases[] = {{0, true, false, false}, {1, false, true, true}, {2, false, false, false}, {3, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cut_type);
    op->wire_cut_type = c.cut_type;
    // Records pile up over the rows of the table, so each row counts from where it began.
    const std::size_t before = ui.dialogs().size();
    PARAM_clear_writes();
    ui.press("Custom Data").cancel().cancel();
    EXPECT_EQ(run({{4045, ""}}), MT_ANSWER_CANCEL);
    ASSERT_EQ(ui.dialogs().size(), before + 3) << "the item dialog, Add Feature, the item dialog again";
    const host::DialogRecord& sub = ui.dialogs()[before + 1];
    EXPECT_EQ(sub.title, "Add Feature");
    EXPECT_EQ(sub.cue, "Select Geometry and specify custom data");
    EXPECT_EQ(sub.shown("Cutoff") != nullptr, c.cutoff);
    EXPECT_EQ(sub.shown("Rough Operation") != nullptr, c.rough);
    EXPECT_EQ(sub.shown("Rough Pass & Backburn") != nullptr, c.backburn);
    EXPECT_NE(sub.shown("Lead In/Out"), nullptr);
    EXPECT_NE(sub.shown("Corner"), nullptr);
    EXPECT_TRUE(PARAM_ask_writes().empty());
  }
}

TEST_F(Wint, MoveControlOpensTheBoundaryListAndReleasesTheFeature) {
  // A value other than the sample's: the cancel must return to the state at opening, not to the
  // sample's first state.
  WEOP__set_upper_plane(op, 31.0);
  ui.press("Move").cancel().cancel();
  EXPECT_EQ(run({{4115, ""}}), MT_ANSWER_CANCEL);
  ASSERT_GE(ui.dialogs().size(), 2u);
  EXPECT_EQ(ui.dialogs()[1].title, "Move Control");
  EXPECT_EQ(host::cam::wedm_live_features(), 0);
  // Besides being released, the feature must no longer be referenced by the operation's geometry.
  EXPECT_EQ(ZQS::Cam::AskWedmFeatureGeom(op)->AskFeature(), nullptr);
  EXPECT_DOUBLE_EQ(WEOP__ask_upper_plane(op), 31.0);
}

// Move Control raises every error again, after undoing and releasing the
// pool, the mark and the feature.
TEST_F(Wint, MoveControlErrorIsRaisedAgainAfterReleasingEverything) {
  const int marks = UNDO_ask_mark_count();
  ui.press("Move").run("fails", [&] {
    WEOP__set_upper_plane(op, 77.0);
    throw std::runtime_error("no boundary");
  });
  // Unlike Cutting, which turns such an error into a cancel answer, this one passes through the
  // item dialog and out of the run.
  EXPECT_THROW(run({{4115, ""}}), std::exception);
  EXPECT_DOUBLE_EQ(WEOP__ask_upper_plane(op), host::testing::kSampleWedmUpperPlane);
  EXPECT_EQ(host::cam::wedm_live_features(), 0);
  EXPECT_EQ(ZQS::Cam::AskWedmFeatureGeom(op)->AskFeature(), nullptr);
  EXPECT_EQ(UNDO_ask_mark_count(), marks);
}

// A customised list naming ids no item serves: the parent class serves them
// and the dialog runs.
TEST_F(Wint, CustomisedListWithUnknownIdsRuns) {
  CAM_item_id_s custom[3];
  UI_CSTD_set_item_id(&custom[0], 4050, "");
  UI_CSTD_set_item_id(&custom[1], 9999, "Unknown");
  UI_CSTD_set_item_id(&custom[2], 4230, "");
  op->set_custom_list(custom, 3);
  UI_WINT_s* w = UI_WINT_create(pool.get(), op);
  CAM_items_list_s* list = UI_CSTD_entry<113>(&w->head)(&w->head, 2);
  // The unknown id stays in the list, so it reaches the dialog run below instead of being filtered
  // out beforehand.
  ASSERT_EQ(list->count, 3);
  ui.set("Cutoff Distance", "4").ok();
  EXPECT_EQ(UI_CSTD_entry<50>(&w->head)(&w->head, list->items, list->count, nullptr, "Cutting Parameters",
                                        "Set Cutting Parameters", nullptr),
            MT_ANSWER_OK);
  EXPECT_DOUBLE_EQ(WEOP__ask_cutoff_distance(op), 4.0);
}

}  // namespace wint_tests
