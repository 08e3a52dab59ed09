// Cut pattern and non-cutting move items through the scripted driver: value
// mappings of Open Passes, Engage and Retract; the change hooks and queries
// that derived classes use; Cut Method taken from the library into the work
// part; Rapto Offset greyed while the 3D workpiece is used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/cut_method_lib.hpp"
#include "host/cam/library.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/geom/part.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_cut_pattern.hpp"

// Named, not anonymous: the test sources of an area are built as one unit.
namespace cut_pattern_tests {

using param_item_test::inputs;
using param_item_test::run_items;
using param_item_test::running_dialog;
using param_item_test::running_handle;
using param_item_test::running_item;
using ZQS::PARAM;

// Each test stores attributes on the operation, queues the user's answers on ui, and then calls
// run_items, which opens a dialog with the given items and plays the queue. The queue must be
// complete before that call. Results are then read from two places: the recorded dialog shows what
// the user saw at opening and closing, and the operation shows what was written.
class CutPatternTest : public host::testing::HostTest {
 protected:
  // Call it only after a dialog has run, because back() needs at least one record. When a dialog
  // was opened again, this is the newest one.
  const host::DialogRecord& last() { return ui.dialogs().back(); }
  // Declared before the operation, which takes its address as parent. Members are built in this
  // order and destroyed in reverse, so the parent outlives the child.
  PARAM group{"MILL_METHOD", CAM_CLASS_NCGRP};
  PARAM oper{"CAVITY_MILL", CAM_CLASS_PMOP_CV, &group};
};

TEST_F(CutPatternTest, MenusShowTheStoredModeAndWriteTheirOwnValues) {
  struct Case {
    int id;
    const char* menu;
    int attribute;
    int stored;
    const char* shown;
    int written;
  };
  // Several stored values can share one menu text, and OK writes the menu's own value even if the
  // user changed nothing. Engage stored as 7 shows "Automatic" and comes back as 8, while 6 shows
  // "Tool Axis" and stays 6. Open Passes turns a stored 0 into 1.
  const Case cases[] = {
      {4072, "Open Passes", 302, 0, "Maintain cut direction", 1},
      {4072, "Open Passes", 302, 1, "Maintain cut direction", 1},
      {4072, "Open Passes", 302, 2, "Alternate cut direction", 2},
      {4086, "Engage", 240, 7, "Automatic", 8},
      {4086, "Engage", 240, 6, "Tool Axis", 6},
      {4087, "Retract", 250, 0, "Automatic", 8},
      {4087, "Retract", 250, 6, "Tool Axis", 6},
  };
  for (const Case& c : cases) {
    // All rows share the same assertions, so the trace names the row that failed, such as "Engage
    // 7".
    SCOPED_TRACE(std::string(c.menu) + " " + std::to_string(c.stored));
    oper.set_int(c.attribute, c.stored);
    // OK is the only answer, so the value written comes from the mapping alone and not from a
    // choice.
    ui.ok();
    ASSERT_EQ(run_items(&oper, {{c.id, c.menu}}), MT_ANSWER_OK);
    const auto* menu = last().shown(c.menu);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->kind, MT_KIND_OPTION_MENU);
    EXPECT_EQ(menu->value, c.shown);
    EXPECT_EQ(oper.ask_int(c.attribute), c.written);
  }
}

TEST_F(CutPatternTest, EngageDistanceOnlyForToolAxisAndBothValuesWritten) {
  // 8 is Automatic, so the dialog opens with Distance greyed.
  oper.set_int(250, 8);
  // Retract must be set first: Distance takes input only after Tool Axis has made it sensitive.
  ui.set("Retract", "Tool Axis").set("Distance", 4.5).ok();
  ASSERT_EQ(run_items(&oper, {{4087, "Retract"}}), MT_ANSWER_OK);
  EXPECT_FALSE(last().shown("Distance")->sensitive) << "greyed at set-up for Automatic";
  EXPECT_TRUE(last().closed("Distance")->sensitive);
  EXPECT_EQ(oper.ask_int(250), 6);
  EXPECT_DOUBLE_EQ(oper.ask_length(254), 4.5);
  EXPECT_EQ(oper.ask_int(240), 8) << "Engage untouched";
}

// What a derived class's hooks heard: (item, value).
std::vector<std::pair<int, int>>& heard() {
  // The hooks are plain function pointers and cannot capture anything, so they record into this
  // static. It outlives a test, and whoever uses it has to clear it first.
  static std::vector<std::pair<int, int>> calls;
  return calls;
}
void open_passes_hook(MT_dialog_s* handle, UI_PARAM_s* dialog, int value) {
  // The hook must be given the handle and dialog that are running at that moment, not stale or
  // null ones.
  EXPECT_EQ(handle, running_handle());
  EXPECT_EQ(dialog, running_dialog());
  heard().push_back({4072, value});
}
void cut_between_hook(MT_dialog_s*, UI_PARAM_s*, int value) { heard().push_back({4184, value}); }

TEST_F(CutPatternTest, HooksHearTheValueAndQueriesAnswerFromTheShownDialog) {
  heard().clear();
  // The stored 1 and 0 differ from the 2 and 1 chosen below, so an answer read from the object
  // could not pass for one read from the dialog.
  oper.set_int(302, 1);
  oper.set_int(5721, 0);
  std::vector<int> asked;
  // The hooks go into the data of items in the running dialog, so registration is itself a
  // scripted step. It comes before the hovers and changes that the hooks should hear.
  ui.run("register hooks",
         [] {
           UI_PARAM_set_cut_traverse_change_cb(running_item(4072)->data, open_passes_hook);
           UI_PARAM_set_cut_between_change_cb(running_item(4184)->data, cut_between_hook);
           UI_PARAM_set_cut_between_change_cb(nullptr, cut_between_hook);  // no data: nothing
         })
      .hover("Open Passes")
      .hover("Cut Between Levels")
      .set("Open Passes", "Alternate cut direction")
      .set("Cut Between Levels", "1")
      .run("ask",
           [&] {
             // Asked after both choices but before the dialog closes, when the new values exist
             // only in the toolkit.
             asked.push_back(UI_PARAM_ask_cut_traverse_type(running_handle(), running_dialog()));
             asked.push_back(UI_PARAM_ask_cut_between_method(running_handle(), running_dialog()));
           })
      .cancel();
  run_items(&oper, {{4072, "Open Passes"}, {4184, "Cut Between"}});
  // Open Passes hears a move onto it (the current value) and the choice;
  // Cut Between only the change.
  EXPECT_EQ(heard(), (std::vector<std::pair<int, int>>{{4072, 1}, {4072, 2}, {4184, 1}}));
  EXPECT_EQ(asked, (std::vector<int>{2, 1})) << "the toolkit's values, not the object's";
  // Cancel discards both choices, so the object keeps its 1 and 0.
  EXPECT_EQ(oper.ask_int(302), 1);
  EXPECT_EQ(oper.ask_int(5721), 0);
  EXPECT_EQ(last().closed("Cut Between Levels")->value, "on");
}

TEST_F(CutPatternTest, QueriesWithoutTheItemAnswerFromTheObject) {
  oper.set_int(302, 2);
  oper.set_int(5721, 1);
  // Neither start value equals the expected answer (2 and 1), so a script step that did not run
  // would fail the test.
  int traverse = 0, between = -1;
  ui.run("ask",
         [&] {
           traverse = UI_PARAM_ask_cut_traverse_type(running_handle(), running_dialog());
           between = UI_PARAM_ask_cut_between_method(running_handle(), running_dialog());
         })
      .cancel();
  // The dialog holds only Engage, so there is no menu or toggle to ask and the queries must fall
  // back to the object.
  run_items(&oper, {{4086, "Engage"}});
  EXPECT_EQ(traverse, 2);
  EXPECT_EQ(between, 1);

  group.set_int(5721, 1);  // what an object that knows the attribute would inherit
  // The mark is set per class, so it affects the ZLEVEL operation below and not the CAVITY_MILL
  // one used above.
  PARAM_class_set_undefined(CAM_CLASS_PMOP_ZL, 5721);
  PARAM zlevel{"ZLEVEL", CAM_CLASS_PMOP_ZL, &group};
  // The variable still holds 1 from the first half, so the 0 expected below proves that this query
  // ran.
  ui.run("ask", [&] { between = UI_PARAM_ask_cut_between_method(running_handle(), running_dialog()); }).cancel();
  run_items(&zlevel, {{4086, "Engage"}});
  EXPECT_EQ(between, 0) << "an object without the attribute cuts between levels never";
}

TEST_F(CutPatternTest, CutBetweenSensitivityFollowsTheCaller) {
  // The second step asks for a sensitive item but passes null. It must change nothing, so the
  // toggle stays greyed from the first step until the dialog closes.
  ui.run("grey", [] { UI_PARAM_set_cut_between_sensitivity(running_handle(), running_item(4184), false); })
      .run("null item", [] { UI_PARAM_set_cut_between_sensitivity(running_handle(), nullptr, true); })
      .cancel();
  run_items(&oper, {{4184, "Cut Between"}});
  EXPECT_TRUE(last().shown("Cut Between Levels")->sensitive);
  EXPECT_FALSE(last().closed("Cut Between Levels")->sensitive);
}

TEST_F(CutPatternTest, RaptoOffsetGreyFromTheStartWhileThe3dWorkpieceIsUsed) {
  struct Case {
    int use_3d;
    int on;
    bool toggle;
    bool field;
  };
  // Only use_3d equal to 1 greys the toggle; 2 leaves it sensitive like 0. The field also needs
  // the toggle on: {2, 0} gives a sensitive toggle and a greyed field, {0, 1} gives both
  // sensitive.
  const Case cases[] = {{1, 1, false, false}, {1, 0, false, false}, {0, 1, true, true}, {2, 0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.use_3d) + "/" + std::to_string(c.on));
    oper.set_int(351, c.use_3d);
    oper.set_int(5223, c.on);
    // Cancel writes nothing, so each row starts from just the two values set above.
    ui.cancel();
    run_items(&oper, {{4196, "Rapto Offset"}});
    const auto entries = inputs(last().at_show);
    // An assertion rather than an expectation, because both entries are indexed below.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].label, "Rapto Offset");
    EXPECT_EQ(entries[0].sensitive, c.toggle);
    EXPECT_EQ(entries[1].sensitive, c.field);
  }
  // The toggle switches the field; OK writes both values.
  oper.set_int(351, 0);
  oper.set_int(5223, 0);
  // "@1" picks an input by position, counted from 0, here the field after the toggle. The toggle
  // goes first because the field is greyed while 5223 is 0.
  ui.set("Rapto Offset", "1").set("@1", 2.5).ok();
  ASSERT_EQ(run_items(&oper, {{4196, "Rapto Offset"}}), MT_ANSWER_OK);
  EXPECT_TRUE(inputs(last().at_close)[1].sensitive);
  EXPECT_EQ(oper.ask_int(5223), 1);
  EXPECT_DOUBLE_EQ(oper.ask_length(5224), 2.5);
}

// ---- Cut Method ------------------------------------------------------------------------------

class CutMethodItemTest : public CutPatternTest {
 protected:
  CutMethodItemTest() {
    host::geom::set_work_part("model.prt");
    // Replaces the library's records with two known ones. The list shows identifier and name
    // joined by two spaces, which is the text the tests choose.
    host::cam::cut_method_records() = {{{"CM_ROUGH", "ROUGH_MILL"}, "ALL"}, {{"CM_LONG", kLongName}, "ALL"}};
  }
  // Reads the text as the newest dialog opened, so after a pick it gives the label of the reopened
  // dialog.
  std::string label() { return inputs(last().at_show)[0].label; }
  // 140 characters are longer than the whole label may be, so the name has to be cut.
  static inline const std::string kLongName = std::string(140, 'N');
};

TEST_F(CutMethodItemTest, PickedRecordBecomesTheCutMethodAndTheButtonShowsItsName) {
  // OK closes the library dialog and Cancel the item dialog. The method is still set afterwards,
  // so a pick takes effect at once and does not wait for the outer OK.
  ui.press("Cut Method").set("Records", "CM_ROUGH  ROUGH_MILL").ok().cancel();
  run_items(&oper, {{4112, "##12Cut Method"}});
  const PARAM* method = host::cam::find_cut_method_object("ROUGH_MILL");
  ASSERT_NE(method, nullptr);
  EXPECT_EQ(oper.ask_tag(4002), method->GetTag());
  EXPECT_EQ(label(), "Cut Method : ROUGH_MILL") << "shown after the reload";

  // Cancelling the library dialog changes nothing.
  ui.press("Cut Method : ROUGH_MILL").cancel().cancel();
  run_items(&oper, {{4112, "##12Cut Method"}});
  EXPECT_EQ(oper.ask_tag(4002), method->GetTag());
}

TEST_F(CutMethodItemTest, RecordThePartCannotTakeClearsTheCutMethod) {
  ui.press("Cut Method").set("Records", "CM_ROUGH  ROUGH_MILL").ok().cancel();
  run_items(&oper, {{4112, "##12Cut Method"}});
  ASSERT_NE(oper.ask_tag(4002), 0u);
  // Switched on only after the first pick has worked, so there is a method to clear. The same
  // record is chosen again, which leaves the failed retrieval as the only difference.
  host::cam::fail_cut_method_retrieve(true);
  ui.press("Cut Method : ROUGH_MILL").set("Records", "CM_ROUGH  ROUGH_MILL").ok().cancel();
  run_items(&oper, {{4112, "##12Cut Method"}});
  EXPECT_EQ(oper.ask_tag(4002), 0u);
  EXPECT_EQ(label(), "Cut Method");
}

TEST_F(CutMethodItemTest, ButtonLabelIsCutTo132Characters) {
  ui.press("Cut Method").set("Records", "CM_LONG  " + kLongName).ok().cancel();
  run_items(&oper, {{4112, "##12Cut Method"}});
  // 132 characters with the "##11" prefix, which the toolkit does not show.
  EXPECT_EQ(label(), ("Cut Method : " + kLongName).substr(0, UI_PARAM_kCutMethodLabelSize - 1 - 4));
}

}  // namespace cut_pattern_tests
