// The Reference Tool item (its label and buttons, Display, Edit with its
// warnings and undo, the sensitivity switch other items use) and the Drive
// Point item (its choices, what it loads and what it stores).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/tool_library.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/error.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/math.hpp"
#include "oper_dialog_fixture.hpp"
#include "operation/ui_oper_items.hpp"
#include "operation/ui_oper_ref_tool.hpp"
#include "sample_tool_library.hpp"

namespace oper_ref_tool_test {
namespace {

using oper_testing::OperDialogTest;
using Strings = std::vector<std::string>;

// The solid part and the tracking points are set on a tool, the drive point on an operation. The
// first holds a single tag, the other two hold lists of tags.
constexpr int kSolidPart = 2103;
constexpr int kDrivePoint = 1066;
constexpr int kTrackingPoints = 1060;

// The tool's own dialog, as the host's creator table gives one: a
// parameter dialog of one label.
CAM_items_list_s* tool_items(UI_CSTD_s*, int) {
  // Both the item and the list that points to it are static, because the caller gets a bare
  // pointer. Every tool dialog shares this one list, whatever mode it asks for.
  static CAM_item_id_s item = [] {
    CAM_item_id_s entry{};
    UI_CSTD_set_item_id(&entry, UI_CSTD_ITEM_CENTER_LABEL, "Tool Parameters");
    return entry;
  }();
  static CAM_items_list_s list{&item, 1};
  return &list;
}

// UI_PARAM_init_class has to come first, since the parent's entries are handed to
// begin_class_setup right after it. Only entry 113 is then replaced, to give the one-label list.
DescriptorWord* tool_class() {
  static UI_PARAM_descriptor_s table;
  UI_PARAM_init_class();
  if (begin_class_setup(table, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, 9026))
    set_descriptor_entry<113>(table.entries, tool_items);
  return table.entries;
}

// The instance is made in the caller's pool. The new instance is given no tool by its class, so
// param has to be set here before the dialog is used.
UI_PARAM_s* create_tool_dialog(CMEM_pool_s* pool, PARAM* tool) {
  auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, tool_class(), __FILE__, __LINE__);
  dialog->param = tool;
  return dialog;
}

class RefToolTest : public OperDialogTest {
 protected:
  // The creator table is shared by the whole program, so it is cleared completely before each
  // test. One row sends cutters to create_tool_dialog, and the end row closes the table; a further
  // creator has to go in before that row.
  RefToolTest() {
    UI_CAM_ui_objects_s* table = UI_ZID_arssion_ask_index_att();
    std::memset(table, 0, sizeof(UI_CAM_ui_objects_s) * UI_CAM_kCreatorRows);
    table[0].class_id = CAM_CLASS_CUTTER;
    table[0].creator = create_tool_dialog;
    table[1].class_id = UI_CAM_kEndRow;
  }
  // The dialog is left standing after edit() so that a test can still look at the item's data
  // through data(). A test that runs several cases must end it itself before the next call.
  int run(PARAM* operation) {
    open(operation, ids({UI_OPER_ITEM_REFERENCE_TOOL}));
    return edit();
  }
  const host::DialogRecord& first() { return ui.dialogs().front(); }
  // The entry after the centred label: the button row.
  static const host::EntrySnapshot* row(const std::vector<host::EntrySnapshot>& entries) {
    // The result points into the vector passed in and is valid only as long as that vector is
    // unchanged. Without a button row it is null, which callers assert before reading.
    auto it = std::find_if(entries.begin(), entries.end(),
                           [](const host::EntrySnapshot& e) { return e.kind == MT_KIND_BUTTON_BOX; });
    return it == entries.end() ? nullptr : &*it;
  }
  // Entry 59 looks the data up through the current dialog, so this works while the dialog is up
  // and after edit(), but not once the dialog has been ended.
  UI_OPER_ci_group_edit_data_s* data() {
    return static_cast<UI_OPER_ci_group_edit_data_s*>(UI_CSTD_entry<59>(head())(head(), UI_OPER_ITEM_REFERENCE_TOOL));
  }
  // Counts the logged calls that match in object, kind and code; each comparison adds 0 or 1. The
  // log is not cleared here, so a test that counts per case clears it first.
  int display_requests(const PARAM* object, int code) {
    int count = 0;
    for (const auto& call : host::cam::operation_calls())
      count += call.tag == object->GetTag() && call.what == "display" && call.code == code;
    return count;
  }
};

TEST_F(RefToolTest, LabelNamesTheReferenceToolAndTheSecondButtonSaysSelectOrReselect) {
  struct Case {
    const char* what;
    bool has_reference;
    const char* label;
    const char* second;
  };
  const Case cases[] = {
      {"none: the null group", false, "Reference Tool : NONE", "Select"},
      {"a tool", true, "Reference Tool : DRILL_D6", "Reselect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the reference tool is how the null group case is set up. The label then reads NONE
    // and the second button offers Select, while an existing tool turns it into Reselect.
    OPR_set_reference_tool(o.cavity_mill, c.has_reference ? o.drill_d6 : nullptr);
    ui.ok();
    ASSERT_EQ(run(o.cavity_mill), MT_ANSWER_OK);
    const host::DialogRecord& shown = ui.dialogs().back();
    const std::vector<int> kinds = shown.kinds();
    ASSERT_GE(kinds.size(), 4u);
    // Only the first four entries are compared, since others may follow the item's frame.
    EXPECT_EQ(std::vector<int>(kinds.begin(), kinds.begin() + 4),
              (std::vector<int>{MT_KIND_FRAME_BEGIN, MT_KIND_LABEL, MT_KIND_BUTTON_BOX, MT_KIND_FRAME_END}));
    ASSERT_NE(shown.shown(c.label), nullptr);
    const host::EntrySnapshot* buttons = row(shown.at_show);
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->value, std::string("<Edit> <") + c.second + "> <Display>");
    EXPECT_TRUE(buttons->insensitive_choices.empty()) << "Display is sensitive";
    UI_CSTD_entry<2>(head())(head());
    dialog = nullptr;
  }
}

// Select with a library search: the retrieved tool becomes the reference
// tool; the operation stays under its own tool.
TEST_F(RefToolTest, SelectRetrievesFromTheLibraryAsReferenceToolOnly) {
  // The library has to be in place, the operation has to offer the search, and the query has to be
  // stored before Select is pressed. Together these make Select lead to the Search Result dialog.
  host::testing::use_sample_tool_library();
  host::cam::set_offers_tool_library_search(o.cavity_mill, true);
  o.cavity_mill->set_string(TLIB_kQueryAttribute, "milling");
  ui.press("Select");
  // The first ok() accepts the record found in the library; the second closes the operation
  // dialog.
  ui.expect("Search Result").set("Records", "TLIB_MILL_002  End Mill 16 mm").ok();
  ui.ok();
  ASSERT_EQ(run(o.cavity_mill), MT_ANSWER_OK);
  PARAM* reference = OPR_ask_reference_tool(o.cavity_mill);
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->name(), "END_MILL_D16");
  // The retrieved tool must not become the operation's parent in the machine view, which is where
  // its own tool is looked up.
  EXPECT_EQ(sample.setup().parent(o.cavity_mill, CAM_VIEW_MACHINE), o.mill_d12) << "its own tool is kept";
  EXPECT_EQ(std::count_if(ui.dialogs().begin(), ui.dialogs().end(),
                          [](const host::DialogRecord& d) { return d.title == "Select Reference Tool"; }),
            0)
      << "no Reselect dialog after the library showed its results";
}

// Display draws a tool with a solid part through a temporary tool object,
// which the dialog's end takes away; any other tool is highlighted instead.
TEST_F(RefToolTest, DisplayDrawsASolidToolAtTheWcsOrHighlightsTheTool) {
  // The three origin values differ, so a swapped axis would show up in the placement checked
  // below.
  const double origin[3] = {5.0, 6.0, 7.0};
  const double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  WCS_set_origin_and_orientation(origin, matrix);
  struct Case {
    const char* what;
    bool solid_part;
    bool solid_model;
    bool drawn;
  };
  const Case cases[] = {
      {"solid part that shows", true, true, true},
      {"solid part that cannot show", true, false, false},
      {"no solid part", false, true, false},
  };
  PARAM* tool = o.drill_d6;
  OPR_set_reference_tool(o.cavity_mill, tool);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The tool keeps its own value from the case before, so the part is taken off again when a
    // case has none, and only if it is there.
    if (c.solid_part)
      tool->set_tag(kSolidPart, 77);
    else if (tool->has_own(kSolidPart))
      tool->remove_own(kSolidPart);
    host::cam::tool_placement_facts(tool).has_solid_model = c.solid_model;
    // Requests are counted per case, so calls logged by earlier cases have to go first.
    host::cam::clear_operation_calls();
    // A drawn component stays in the list and is only marked as removed. Each case therefore
    // compares with the count from before it, not with zero.
    const std::size_t components = host::geom::assembly_components().size();
    bool kept_while_up = false;
    UI_OPER_ci_group_edit_data_s* seen = nullptr;
    // The step after Display runs while the operation dialog is still up, the only time the
    // temporary tool dialog can be seen. The pointer is kept to read the same data again after
    // edit(), before entry 2 ends the dialog.
    ui.press("Display").run("look", [&] {
        seen = data();
        kept_while_up = seen && seen->tool_dialog != nullptr;
      }).ok();
    ASSERT_EQ(run(o.cavity_mill), MT_ANSWER_OK);
    EXPECT_EQ(kept_while_up, c.drawn) << "a temporary object stays only when it showed the tool";
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->tool_dialog, nullptr) << "the dialog's end destroys it";
    // The two ways exclude each other: a drawn tool gets no highlight request, and a tool that
    // could not be drawn gets exactly one.
    EXPECT_EQ(display_requests(tool, 2), c.drawn ? 0 : 1);
    const std::vector<tag_t> all = host::geom::assembly_components();
    ASSERT_EQ(all.size(), components + (c.drawn ? 1 : 0));
    if (c.drawn) {
      const host::geom::AssemblyComponent* solid = host::geom::find_assembly_component(all.back());
      ASSERT_NE(solid, nullptr);
      // With three rows of four values, the places 3, 7 and 11 hold the shift in x, y and z, which
      // here is the origin of the WCS.
      EXPECT_DOUBLE_EQ(solid->placement[3], 5.0);
      EXPECT_DOUBLE_EQ(solid->placement[7], 6.0);
      EXPECT_DOUBLE_EQ(solid->placement[11], 7.0);
      EXPECT_TRUE(solid->removed);
    }
    UI_CSTD_entry<2>(head())(head());
    dialog = nullptr;
  }
}

// Edit on the null group brings a message in place of a tool dialog, after which the operation
// dialog shows again and takes the ok().
TEST_F(RefToolTest, EditingTheNullGroupIsRefused) {
  OPR_set_reference_tool(o.cavity_mill, nullptr);
  ui.press("Edit").ok();
  ASSERT_EQ(run(o.cavity_mill), MT_ANSWER_OK);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Group Editing");
  EXPECT_EQ(ui.messages()[0].lines, Strings{"System objects can not be edited."});
  EXPECT_EQ(ui.dialogs().size(), 2u) << "the operation dialog twice, no tool dialog";
}

// DRILL_D6 has one member but is the reference tool of CAVITY_MILL: the
// warning comes first; Cancel in it edits nothing, Cancel in the tool's
// dialog takes back every change made while it was up, OK keeps them.
TEST_F(RefToolTest, EditWarnsThenUndoesWhatTheToolsDialogChangedOnCancel) {
  PARAM* tool = o.drill_d6;
  OPR_set_reference_tool(o.cavity_mill, tool);
  const std::vector<ZQS::Tag> before = {11};
  const std::vector<ZQS::Tag> changed = {11, 12};
  struct Case {
    const char* what;
    const char* warning_answer;
    bool tool_dialog_ok;
    std::vector<ZQS::Tag> after;
  };
  // The rows go through the three ways out in turn. The two cancelled ones must end with {11},
  // though in the second the list did become {11, 12} for a while; only the accepted one keeps
  // both tags.
  const Case cases[] = {
      {"warning cancelled", "Cancel", false, before},
      {"tool dialog cancelled", "OK", false, before},
      {"tool dialog accepted", "OK", true, changed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list is set back each time, so that no case starts from what the one before it left.
    tool->set_tag_list(kTrackingPoints, before);
    const std::size_t dialogs = ui.dialogs().size();
    ui.press("Edit").answer(c.warning_answer);
    if (std::string(c.warning_answer) == "OK") {
      // This step runs while the tool's dialog is up and stands for the user's change, so it lies
      // after the undo mark. The ok() or cancel() that follows answers that dialog, not the
      // operation's.
      ui.run("the user changes the tool", [&] { tool->set_tag_list(kTrackingPoints, changed); });
      if (c.tool_dialog_ok)
        ui.ok();
      else
        ui.cancel();
    }
    ui.ok();
    ASSERT_EQ(run(o.cavity_mill), MT_ANSWER_OK);
    const host::MessageRecord& warning = ui.messages().back();
    EXPECT_EQ(warning.title, "Group Editing");
    // The line break is part of a single string, so the warning is recorded as one line entry, not
    // two.
    EXPECT_EQ(warning.lines,
              Strings{"The group contains more than one member.\nEditing this group will affect all members."});
    EXPECT_EQ(warning.buttons, (Strings{"OK", "Cancel"}));
    // With the warning accepted the records are the operation dialog, the tool's dialog and the
    // operation dialog again, so 3. With it cancelled the tool's dialog is missing, so 2.
    EXPECT_EQ(ui.dialogs().size() - dialogs, std::string(c.warning_answer) == "OK" ? 3u : 2u);
    EXPECT_EQ(tool->ask_tag_list(kTrackingPoints), c.after);
    EXPECT_EQ(UNDO_ZQ_find_mark(""), UNDO_kNoMark) << "the mark is gone";
    UI_CSTD_entry<2>(head())(head());
    dialog = nullptr;
  }
}

// A host error while the tool's dialog runs is undone to the mark and
// reported; the operation dialog stays open.
TEST_F(RefToolTest, HostErrorInTheToolsDialogIsUndoneAndReported) {
  // The number only has to be one that would not turn up in the log by chance, because the check
  // below searches for it as text.
  constexpr int kCode = 1234567;
  PARAM* tool = o.drill_d6;
  OPR_set_reference_tool(o.cavity_mill, tool);
  tool->set_tag_list(kTrackingPoints, {11});
  ui.press("Edit").answer("OK");
  // The change is made before the error is raised, so the list can only be {11} again if the undo
  // took place. The tool's dialog gets no answer in the script, since the error ends it; the ok()
  // that follows is for the operation dialog.
  ui.run("the tool's dialog fails", [tool] {
    tool->set_tag_list(kTrackingPoints, {11, 12});
    ERROR_raise(kCode, __FILE__, __LINE__, "tool dialog failed");
  });
  ui.ok();
  ASSERT_EQ(run(o.cavity_mill), MT_ANSWER_OK);
  EXPECT_EQ(tool->ask_tag_list(kTrackingPoints), std::vector<ZQS::Tag>{11});
  const std::vector<std::string>& log = ctx().log();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                          [](const std::string& line) { return line.find("1234567") != std::string::npos; }))
      << "reported";
  EXPECT_EQ(ui.dialogs().back().title, "Edit Operation") << "the operation dialog went on";
}

TEST_F(RefToolTest, SensitivitySwitchCoversTheLabelAndTheButtonRowOnly) {
  OPR_set_reference_tool(o.cavity_mill, o.drill_d6);
  ui.run("another item switches the reference tool off", [this] {
      // The switch needs the item's own record, which entry 49 finds by its id, and the dialog on
      // top, which is the operation dialog at that moment.
      UI_CSTD_custom_item_s* item = UI_CSTD_entry<49>(head())(head(), UI_OPER_ITEM_REFERENCE_TOOL);
      UI_OPER__set_ref_tool_sens(host::open_dialogs().back(), item, -1, false);
    }).ok();
  ASSERT_EQ(run(o.cavity_mill), MT_ANSWER_OK);
  // The entries are read as they were at closing, because the switch happens after the dialog has
  // been shown.
  const std::vector<host::EntrySnapshot>& closed = first().at_close;
  ASSERT_GE(closed.size(), 4u);
  EXPECT_TRUE(closed[0].sensitive) << "the group begin";
  EXPECT_FALSE(closed[1].sensitive) << "the label";
  EXPECT_FALSE(closed[2].sensitive) << "the button row";
  EXPECT_TRUE(closed[3].sensitive) << "the group end";
}

// ---- drive point ----------------------------------------------------------------

// Tracking points of DRILL_D6, and a planar profile operation PROFILE that
// a drive point drives, using that tool.
class DrivePointTest : public OperDialogTest {
 protected:
  // The points and the operation are made by the member initializers, which run before this body,
  // so their tags can be used here. The lists hold only tags, so the fixture has to keep the
  // objects alive for the whole test.
  DrivePointTest() {
    tool()->set_tag_list(1060, {tip->GetTag(), shank->GetTag()});
    op()->profile_kind = PARAM_PROFILE_DRIVE_POINT;
  }
  PARAM* tool() { return o.drill_d6; }
  PARAM* op() { return profile; }
  // Unlike the reference tool's run(), this one ends the dialog itself. Tests can look only at the
  // recorded dialogs and at what is stored in the operation, and may call it again right away.
  int run() {
    open(op(), ids({UI_OPER_ITEM_DRIVE_POINT}));
    const int answer = edit();
    UI_CSTD_entry<2>(head())(head());
    dialog = nullptr;
    return answer;
  }
  const host::EntrySnapshot* menu() { return ui.dialogs().back().shown("Drive Point"); }
  // Reads only a list the operation holds itself. No own list and an empty one give the same
  // result, so tests that must tell them apart ask has_own directly.
  std::vector<ZQS::Tag> stored() {
    return op()->has_own(kDrivePoint) ? op()->ask_tag_list(kDrivePoint) : std::vector<ZQS::Tag>{};
  }

  PARAM* profile =
      sample.setup().create_operation(CAM_CLASS_PMOP, "PROFILE", o.program, o.mill_rough, o.workpiece, o.drill_d6);
  std::unique_ptr<PARAM> tip = std::make_unique<PARAM>("TP_TIP", CAM_CLASS_PARAM);
  std::unique_ptr<PARAM> shank = std::make_unique<PARAM>("TP_SHANK", CAM_CLASS_PARAM);
  // This point is never put into the tool's list and serves as a stored drive point that the tool
  // does not have.
  std::unique_ptr<PARAM> foreign = std::make_unique<PARAM>("TP_FOREIGN", CAM_CLASS_PARAM);
};

TEST_F(DrivePointTest, ChoicesAreTheToolsPointsAndTheStoredOneIsShown) {
  struct Case {
    const char* what;
    std::vector<ZQS::Tag> before;
    std::string shown;
    std::vector<ZQS::Tag> after;  // stored after OK without a change
  };
  // With a foreign point or none stored, the menu shows the first point, TP_TIP, but an OK without
  // a change does not store it. The foreign point is dropped, so the list ends empty in both
  // cases.
  const Case cases[] = {
      {"the second point", {shank->GetTag()}, "TP_SHANK", {shank->GetTag()}},
      {"a point the tool does not have", {foreign->GetTag()}, "TP_TIP", {}},
      {"none stored", {}, "TP_TIP", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case leaves its point stored, so the own value is removed before each case sets
    // its starting state.
    if (op()->has_own(kDrivePoint)) op()->remove_own(kDrivePoint);
    if (!c.before.empty()) op()->set_tag_list(kDrivePoint, c.before);
    ui.ok();
    ASSERT_EQ(run(), MT_ANSWER_OK);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->choices, (Strings{"TP_TIP", "TP_SHANK"}));
    EXPECT_EQ(menu()->value, c.shown);
    EXPECT_EQ(stored(), c.after);
  }
}

// Choosing another point makes it the drive point that the next load
// reads, not a second entry behind the old one.
TEST_F(DrivePointTest, ChosenPointIsStoredAndReadBackNextTime) {
  // The stored list goes from the tip alone to the shank alone. The second run changes nothing and
  // shows the shank, so the value was read back from the operation.
  op()->set_tag_list(kDrivePoint, {tip->GetTag()});
  ui.set("Drive Point", "TP_SHANK").ok();
  ASSERT_EQ(run(), MT_ANSWER_OK);
  EXPECT_EQ(stored(), std::vector<ZQS::Tag>{shank->GetTag()});
  ui.ok();
  ASSERT_EQ(run(), MT_ANSWER_OK);
  EXPECT_EQ(menu()->value, "TP_SHANK");
}

TEST_F(DrivePointTest, OnlyAProfileDrivePointOperationKeepsADrivePoint) {
  // The fixture sets the drive point kind, and this takes it away again. The point stored
  // beforehand must then be gone after a plain OK.
  op()->profile_kind = 0;
  op()->set_tag_list(kDrivePoint, {shank->GetTag()});
  ui.ok();
  ASSERT_EQ(run(), MT_ANSWER_OK);
  EXPECT_FALSE(op()->has_own(kDrivePoint));
}

// Without tracking points (or without a tool) the menu offers "None" and no
// drive point is stored, whatever is chosen.
TEST_F(DrivePointTest, WithoutPointsOrToolTheChoiceIsNoneAndNothingIsStored) {
  struct Case {
    const char* what;
    bool tool;
  };
  const Case cases[] = {{"tool without points", true}, {"no tool", false}};
  // The list is emptied once for both cases. The case without a tool has to come last, because the
  // move to the null group is not taken back.
  tool()->set_tag_list(1060, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.tool) sample.setup().move(op(), CAM_VIEW_MACHINE, sample.setup().null_group(CAM_VIEW_MACHINE));
    // A point is stored on purpose in each case, so the test shows that OK removes it and not
    // merely that none was added.
    op()->set_tag_list(kDrivePoint, {tip->GetTag()});
    ui.set("Drive Point", "None").ok();
    ASSERT_EQ(run(), MT_ANSWER_OK);
    EXPECT_EQ(menu()->choices, Strings{"None"});
    EXPECT_FALSE(op()->has_own(kDrivePoint));
  }
}

// A user-defined milling tool (type 15) gives an operation without a drive
// point its first tracking point as soon as the dialog loads.
TEST_F(DrivePointTest, UserDefinedToolStoresItsFirstPointAtLoad) {
  tool()->tool_type = CUTTER_TYPE_USER_MILL;
  bool stored_at_load = false;
  // The look is taken while the dialog is up and the dialog is then cancelled, so the stored point
  // can only come from loading, not from an OK.
  ui.run("look", [&] { stored_at_load = stored() == std::vector<ZQS::Tag>{tip->GetTag()}; }).cancel();
  EXPECT_EQ(run(), MT_ANSWER_CANCEL);
  EXPECT_TRUE(stored_at_load);
  EXPECT_EQ(menu()->value, "TP_TIP");
}

}  // namespace
}  // namespace oper_ref_tool_test
