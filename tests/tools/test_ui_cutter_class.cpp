/*
 * Exercises the tool dialog class through its descriptor table: an operation is looked up by entry
 * number in the object's table and called with the dialog's head. The dialog tests first prepare a
 * tool, then queue the user's answers in the scripted driver, and then start the run, which works
 * through that queue. What the user saw is read from the recorded dialogs and messages, and the
 * outcome from the run's answer and the tool's attributes. Two small classes derived from the tool
 * class stand in for item builders, and plain table tests cover labels, attributes and bitmap
 * names. The last fixture works on a sample setup, where solids become components of an assembly.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/cam/cutter.hpp"
#include "host/cam/kinematics.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/param_writes.hpp"
#include "host/custdef.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/toolkit/dialog.hpp"
#include "host_test.hpp"
#include "platform/guards.hpp"
#include "sample_setup.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_value_items.hpp"
#include "tools/ui_cutter_vocabulary.hpp"

namespace {

// An accepted edit drops these attributes from turning tools that are not from a library: 1044 and
// 1175 for types 3, 4 and 5, and 1029 for type 4 alone.
constexpr int kEditData = 1044;
constexpr int kGrooveData = 1029;
constexpr int kEditState = 1175;

// Holds one tool and at most one dialog on it. Since run makes a dialog only when there is none, a
// test that changes the tool between runs calls make again to begin with a fresh object.
class CutterClassTest : public host::testing::HostTest {
 protected:
  // The dialog holds a pointer to the tool, so it is destroyed here, before the tool member goes.
  ~CutterClassTest() override { destroy(); }
  UI_CSTD_s* make() {
    destroy();
    dialog = &UI_CUTTER_create_dialog(CMEM_private_create_pool("CutterClassTest", 1024), &tool)->head;
    return dialog;
  }
  // Entry 2 destroys the object through whatever table it carries at that moment. Setting the
  // pointer to null lets make and the destructor call this again without harm.
  void destroy() {
    if (dialog) UI_CSTD_entry<2>(dialog)(dialog);
    dialog = nullptr;
  }
  // Entry 51 runs the dialog until an answer ends it and returns that answer. The user's steps
  // must be queued beforehand, because a dialog that waits with nothing queued ends the run with
  // an error.
  int run(const char* help_context = nullptr) {
    if (!dialog) make();
    return UI_CSTD_entry<51>(dialog)(dialog, "Edit Tool", "Specify tool", help_context);
  }
  // Changes the type and subtype only. Attributes written for an earlier case stay on the tool, so
  // the loops below write theirs again in each round.
  void type(int tool_type, int subtype = 0) {
    tool.tool_type = tool_type;
    tool.tool_subtype = subtype;
  }

  ZQS::PARAM tool{"T1", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
  UI_CSTD_s* dialog = nullptr;
};

// ---- the class table and the life of its objects --------------------------

TEST_F(CutterClassTest, ClassTableCopiesParamAndWritesItsOwnEntries) {
  const UI_CUTTER_descriptor_s* table = UI_CUTTER_ask_descriptor();
  const DescriptorWord* parent = UI_PARAM_ask_descriptor()->entries;
  EXPECT_EQ(table->entries[0].class_number, 161);
  EXPECT_TRUE(table->initialised);
  // Operations are compared by address. This list must be the parent's functions unchanged, and
  // the next list must be functions that the tool class put in their place.
  for (int entry : {1, 55, 114, 115, 118, 119})
    EXPECT_EQ(table->entries[entry].operation, parent[entry].operation) << entry;
  for (int entry : {2, 26, 51, 57, 58, 62, 80, 81, 82, 83, 84, 85, 86, 113})
    EXPECT_NE(table->entries[entry].operation, parent[entry].operation) << entry;
  EXPECT_NE(table->entries[130].operation, nullptr);
  // Setting up the class a second time must not change a finished table; the destroy entry is
  // taken as the sample.
  auto destroy_entry = table->entries[2].operation;
  UI_CUTTER_init_class();
  EXPECT_EQ(UI_CUTTER_ask_descriptor()->entries[2].operation, destroy_entry);
}

TEST_F(CutterClassTest, CreateGivesToolTableAndHundredItems) {
  platform::PoolGuard pool("caller");
  UI_CUTTER_s* in_pool = UI_CUTTER_create(pool.get(), &tool);
  ASSERT_NE(in_pool, nullptr);
  EXPECT_EQ(in_pool->base.head.pool, pool.get());
  EXPECT_EQ(in_pool->base.param, &tool);
  EXPECT_EQ(in_pool->base.head.max_items, 100);
  EXPECT_EQ(in_pool->base.head.descriptor, UI_CUTTER_ask_descriptor()->entries);
  // Entry 2 frees the one block and leaves the caller's pool alone.
  const std::size_t before = host::pool_live_allocations(pool.get());
  UI_CSTD_entry<2>(&in_pool->base.head)(&in_pool->base.head);
  EXPECT_EQ(host::pool_live_allocations(pool.get()), before - 1);

  // Without a pool: a single block, freed by entry 2 (the leak report checks).
  UI_CUTTER_s* alone = UI_CUTTER_create(nullptr, &tool);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->base.head.pool, nullptr);
  // The table stores its operations without their signatures. The cast must name the true
  // signature of entry 130, since calling a function through a wrong type is undefined.
  auto ask_display_mode = reinterpret_cast<int (*)(UI_CSTD_s*)>(alone->base.head.descriptor[130].operation);
  alone->display_mode = 6;
  EXPECT_EQ(ask_display_mode(&alone->base.head), 6);
  UI_CSTD_entry<2>(&alone->base.head)(&alone->base.head);
}

// Each object frees its own solid-tool record: a copy gets one of its own.
TEST_F(CutterClassTest, CopyIntoPoolHasSolidRecordOfItsOwn) {
  platform::PoolGuard first("first");
  platform::PoolGuard second("second");
  UI_CUTTER_s* source = UI_CUTTER_create(first.get(), &tool);
  source->display_mode = 5;
  // The state is built by hand as a first solid display would leave it. It comes from the
  // persistent allocator because entry 2 gives it back there, which the count at the end of the
  // test relies on.
  source->solid = static_cast<UI_CUTTER_solid_state_s*>(
      CMEM_private_alloc_persistent(sizeof(UI_CUTTER_solid_state_s), __FILE__, __LINE__));
  std::memset(source->solid, 0, sizeof *source->solid);
  source->solid->instance = 77;
  source->solid->spin = 1;

  UI_CSTD_s* made = UI_CSTD_entry<26>(&source->base.head)(&source->base.head, second.get());
  ASSERT_NE(made, nullptr);
  UI_CUTTER_s* copy = UI_CUTTER_of(made);
  EXPECT_EQ(made->pool, second.get());
  EXPECT_EQ(made->descriptor, source->base.head.descriptor);
  EXPECT_EQ(copy->base.param, &tool);
  EXPECT_EQ(copy->display_mode, 5);
  // No state until the copy's own first solid display: each object frees only its own.
  EXPECT_EQ(copy->solid, nullptr);
  EXPECT_EQ(source->solid->instance, 77u);

  UI_CSTD_entry<2>(made)(made);
  UI_CSTD_entry<2>(&source->base.head)(&source->base.head);
  // Both pools are still alive here, so the zero is the work of entry 2 and not of a pool being
  // freed.
  EXPECT_EQ(host::persistent_live_allocations(), 0u);
}

struct CallbackCount {
  int setup = 0, ok = 0, other = 0;
};

TEST_F(CutterClassTest, TrailerAddsOnlyItsTwoCallbacks) {
  make();
  // The value returned is the next free index. Getting back the 7 that was passed in means that no
  // entry was added, which is also why a null entry array will do.
  const int index = UI_CSTD_entry<81>(dialog)(dialog, nullptr, 7);
  EXPECT_EQ(index, 7);
  CallbackCount count;
  // Walks the whole list, so a callback with another reason, or one registered twice, is found as
  // well.
  for (UI_CSTD_callback_s* cb = dialog->callback_list; cb; cb = cb->next) {
    if (cb->reason == ZQUI_CB_REASON_SETUP) ++count.setup;
    else if (cb->reason == ZQUI_CB_REASON_OK_APPLY) ++count.ok;
    else ++count.other;
  }
  EXPECT_EQ(count.setup, 1);
  EXPECT_EQ(count.ok, 1);
  EXPECT_EQ(count.other, 0);
}

// ---- running the dialog ------------------------------------------------------

struct HelpCase {
  int type, subtype;
  const char* given;
  const char* expected;
};

TEST_F(CutterClassTest, HelpContextsOfDrillsAndOtherTools) {
  // Set for the whole test to show that drills ignore it: type 2 with subtype 0 gets the general
  // tools context, while type 1 gets this text. A context passed to run wins over both.
  tool.help_context = "OWN_TOOL_HELP";
  const HelpCase cases[] = {
      {2, 1, nullptr, "UI_CAM_HM_DRILL_CENTER_DRILL"}, {2, 2, nullptr, "UI_CAM_HM_DRILL_COUNTERSINK"},
      {2, 4, nullptr, "UI_CAM_HM_DRILL_SPOT_DRILL"},   {2, 5, nullptr, "UI_CAM_HM_DRILL_BORE"},
      {2, 6, nullptr, "UI_CAM_HM_DRILL_REAM"},         {2, 7, nullptr, "UI_CAM_HM_DRILL_COUNTERBORE"},
      {2, 8, nullptr, "UI_CAM_HM_DRILL_TAP"},          {2, 10, nullptr, "UI_CAM_HM_DRILL_THREAD_MILL"},
      {2, 12, nullptr, "UI_CAM_HM_DRILL_STEP"},        {2, 0, nullptr, "UI_CAM_HM_TOOLS"},
      {2, 3, nullptr, "UI_CAM_HM_TOOLS"},              {2, 9, nullptr, "UI_CAM_HM_TOOLS"},
      {2, 11, nullptr, "UI_CAM_HM_TOOLS"},             {2, 13, nullptr, "UI_CAM_HM_TOOLS"},
      {2, 1, "GIVEN_HELP", "GIVEN_HELP"},              {2, 9, "GIVEN_HELP", "GIVEN_HELP"},
      {1, 1, nullptr, "OWN_TOOL_HELP"},                {1, 1, "GIVEN_HELP", "GIVEN_HELP"},
  };
  for (const HelpCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.subtype));
    type(c.type, c.subtype);
    make();
    // The answer is queued before the run starts. The kind of answer does not matter here, as the
    // help context is read from the record of the dialog.
    ui.cancel();
    EXPECT_EQ(run(c.given), MT_ANSWER_CANCEL);
    ASSERT_FALSE(ui.dialogs().empty());
    EXPECT_EQ(ui.dialogs().back().help_context, c.expected);
  }
}

// A plain function pointer is enough for the user's step, because the lambdas in the table capture
// nothing.
struct LegacyCase {
  int type;
  void (*user)(host::ScriptedDriver&);
  int answer;  // the tool dialog's answer, in the toolkit's numbers
};

// Types the parameter dialog does not serve open the legacy editor, with the
// editing title (flag B = 1) and the milling texts; its Cancel and Back come
// back as the toolkit numbers them.
TEST_F(CutterClassTest, TypesWithoutItemDialogGoToTheLegacyEditor) {
  const LegacyCase cases[] = {{6, [](host::ScriptedDriver& u) { u.ok(); }, MT_ANSWER_OK},
                              {10, [](host::ScriptedDriver& u) { u.cancel(); }, MT_ANSWER_CANCEL},
                              {12, [](host::ScriptedDriver& u) { u.back(); }, MT_ANSWER_BACK},
                              {16, [](host::ScriptedDriver& u) { u.ok(); }, MT_ANSWER_OK}};
  for (const LegacyCase& c : cases) {
    SCOPED_TRACE(c.type);
    type(c.type);
    make();
    c.user(ui);
    EXPECT_EQ(run(), c.answer);
    const host::DialogRecord& shown = ui.dialogs().back();
    EXPECT_EQ(shown.title, "Edit Milling tool data for T1");
    EXPECT_EQ(shown.cue, "Milling Tool");
    ASSERT_NE(shown.shown("Turret Face No"), nullptr);
    EXPECT_NE(shown.shown("Display Tool"), nullptr);
  }
}

struct RemovalCase {
  const char* what;
  int type;
  bool library;
  std::function<void(host::ScriptedDriver&)> user;
  int answer;
  std::array<bool, 3> removed;  // 1044, 1029, 1175
};

// The attributes go only when three things hold: the run ends with OK, the tool is of type 3, 4 or
// 5, and it is not marked as a library tool. The marked grooving tool keeps them even though its
// run also ends with OK.
TEST_F(CutterClassTest, EditAttributesAreRemovedOnOkOfNonLibraryTurningTools) {
  const RemovalCase cases[] = {
      {"turning OK", 3, false, [](auto& u) { u.ok(); }, MT_ANSWER_OK, {true, false, true}},
      {"threading OK", 5, false, [](auto& u) { u.ok(); }, MT_ANSWER_OK, {true, false, true}},
      {"grooving OK", 4, false, [](auto& u) { u.ok(); }, MT_ANSWER_OK, {true, true, true}},
      {"form tool OK", 9, false, [](auto& u) { u.ok(); }, MT_ANSWER_OK, {false, false, false}},
      {"milling OK", 1, false, [](auto& u) { u.ok(); }, MT_ANSWER_OK, {false, false, false}},
      {"grooving Cancel", 4, false, [](auto& u) { u.cancel(); }, MT_ANSWER_CANCEL, {false, false, false}},
      {"grooving Back", 4, false, [](auto& u) { u.back(); }, MT_ANSWER_BACK, {false, false, false}},
      {"library grooving kept", 4, true, [](auto& u) { u.ok().answer("&Yes"); }, MT_ANSWER_OK,
       {false, false, false}},
  };
  for (const RemovalCase& c : cases) {
    SCOPED_TRACE(c.what);
    type(c.type);
    // Written again in each round, since the cases that expect a removal leave the shared tool
    // without them. The library mark is set both ways for the same reason.
    tool.set_real(kEditData, 1.5);
    tool.set_real(kGrooveData, 2.5);
    tool.set_int(kEditState, 4);
    CUTTER_set_external_library_mark(&tool, c.library);
    make();
    c.user(ui);
    EXPECT_EQ(run(), c.answer);
    EXPECT_EQ(!tool.has_own(kEditData), c.removed[0]);
    EXPECT_EQ(!tool.has_own(kGrooveData), c.removed[1]);
    EXPECT_EQ(!tool.has_own(kEditState), c.removed[2]);
  }
}

// One way the library question can end. A null button stands for the refusal box, for which the
// test queues no answer.
struct LibraryCase {
  const char* what;
  int type;
  bool allowed;
  const char* button;  // null: a box of one button, answered by itself
  int answer;
  host::MessageKind kind;
  std::vector<std::string> lines;
};

TEST_F(CutterClassTest, ModifiedLibraryToolAsksWhetherToKeepTheChange) {
  const std::string question =
      "You have modified a tool which was retrieved from an external library.\nDo you want to keep your "
      "modification?\nIf you choose Yes, the library reference will be lost.";
  const std::string refusal = "You can not edit this tool because\nit was retrieved from an external library.";
  const LibraryCase cases[] = {
      {"yes", 1, true, "&Yes", MT_ANSWER_OK, host::MessageKind::Warning, {question}},
      {"no", 2, true, "&No", MT_ANSWER_CANCEL, host::MessageKind::Warning, {question}},
      {"not allowed", 3, false, nullptr, MT_ANSWER_CANCEL, host::MessageKind::Information, {refusal}},
  };
  for (const LibraryCase& c : cases) {
    SCOPED_TRACE(c.what);
    type(c.type);
    // The customer default decides which box appears: with 1 the user is asked whether to keep the
    // change, with 0 the edit is refused and the run answers Cancel even though the user pressed
    // OK.
    host::set_customer_default("cam_edit_library_tool", c.allowed ? 1 : 0);
    CUTTER_set_external_library_mark(&tool, true);
    OM_undo_begin_step();
    make();
    ui.ok();
    // The box comes up after the OK in the dialog, so its answer is queued second.
    if (c.button) ui.answer(c.button);
    EXPECT_EQ(run(), c.answer);
    ASSERT_FALSE(ui.messages().empty());
    const host::MessageRecord& box = ui.messages().back();
    EXPECT_EQ(box.title, "Edit Tool");
    EXPECT_EQ(box.kind, c.kind);
    EXPECT_EQ(box.lines, c.lines);
    if (c.button) { EXPECT_EQ(box.buttons, (std::vector<std::string>{"&Yes", "&No"})); }
    EXPECT_FALSE(CUTTER_ask_external_library_mark(&tool));
    EXPECT_TRUE(tool.IsLogged());
  }
}

// Only an OK is queued, as no box is expected. The edit attribute stays too, because type 9 is
// outside the group whose attributes are dropped.
TEST_F(CutterClassTest, FormToolIsNeverAskedTheLibraryQuestion) {
  type(9);
  tool.set_real(kEditData, 1.5);
  CUTTER_set_external_library_mark(&tool, true);
  ui.ok();
  EXPECT_EQ(run(), MT_ANSWER_OK);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_TRUE(CUTTER_ask_external_library_mark(&tool));
  EXPECT_TRUE(tool.has_own(kEditData));
}

// box_answer is the number recorded for the message box and answer is what the run returns. They
// differ for the first two buttons, where the dialog still opens and ends with OK, and agree for
// Cancel.
struct WorkspaceCase {
  const char* button;
  int box_answer;
  bool shown;
  int answer;
};

TEST_F(CutterClassTest, WorkspaceQuestionOfTurningTools) {
  const double original[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double origin[3] = {0, 0, 0};
  const WorkspaceCase cases[] = {{"Adjust WCS", UI_TOOL_kAdjustWcs, true, MT_ANSWER_OK},
                                 {"Override", UI_TOOL_kOverride, true, MT_ANSWER_OK},
                                 {"Cancel", UI_TOOL_kCancelToolEdit, false, UI_TOOL_kCancelToolEdit}};
  for (const WorkspaceCase& c : cases) {
    SCOPED_TRACE(c.button);
    // Put back in each round, because the case of Adjust WCS leaves the WCS turned.
    WCS_set_origin_and_orientation(origin, original);
    type(3);
    // A half turn about z against the identity WCS, so the first matrix element tells the two
    // apart: -1 for the tool's workspace and 1 for the WCS as it was.
    const double half_turn[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
    CUTTER_set_tool_workspace(&tool, half_turn);
    CUTTER_set_workspace_state(&tool, CUTTER_WORKSPACE_MISMATCH, false);
    make();
    const std::size_t dialogs = ui.dialogs().size();
    ui.answer(c.button);
    // An OK is queued only where the dialog opens. After Cancel in the box there is no dialog to
    // take it.
    if (c.shown) ui.ok();
    EXPECT_EQ(run(), c.answer);
    const host::MessageRecord& box = ui.messages().back();
    EXPECT_EQ(box.title, "Tool editing");
    EXPECT_EQ(box.kind, host::MessageKind::Warning);
    EXPECT_EQ(box.buttons, (std::vector<std::string>{"Adjust WCS", "Override", "Cancel"}));
    EXPECT_EQ(box.answer, c.box_answer);
    EXPECT_EQ(ui.dialogs().size(), dialogs + (c.shown ? 1 : 0));
    double matrix[9];
    WCS_ask_matrix(matrix);
    // Adjust WCS moves the WCS to the tool's workspace; the others leave it.
    EXPECT_EQ(matrix[0], c.box_answer == UI_TOOL_kAdjustWcs ? -1.0 : 1.0);
    bool mirrored = false;
    // After Override the WCS is still the identity and yet the workspaces match, so the mismatch
    // was settled on the tool's side. After Cancel it is still there.
    EXPECT_EQ(CUTTER_check_tool_workspace(&tool, matrix, &mirrored),
              c.box_answer == UI_TOOL_kCancelToolEdit ? CUTTER_WORKSPACE_MISMATCH : CUTTER_WORKSPACE_MATCH);
  }
}

// One tool with the message expected of it. The validation count separates a tool that was checked
// and accepted (1) from a type that is not checked at all (0).
struct ValidationCase {
  const char* what;
  int type;
  double diameter;
  double nose_radius;
  const char* title;  // null: accepted
  const char* line;
  int validations;
};

TEST_F(CutterClassTest, InvalidToolKeepsTheDialogOpenWithTheCoresMessage) {
  const ValidationCase cases[] = {
      {"milling without diameter", 1, 0.0, 0.8, "Input Validation", "Tool diameter must be greater than zero.", 1},
      {"barrel without diameter", 7, -1.0, 0.8, "Input Validation", "Tool diameter must be greater than zero.", 1},
      {"T-cutter without diameter", 8, 0.0, 0.8, "Input Validation", "Tool diameter must be greater than zero.", 1},
      {"sound T-cutter", 8, 10.0, 0.8, nullptr, nullptr, 1},
      {"turning with negative nose", 3, 10.0, -0.5, "Turning Tool", "Nose radius must not be negative.", 1},
      {"sound milling tool", 1, 10.0, 0.8, nullptr, nullptr, 1},
      {"type 11 is not validated", 11, 0.0, 0.8, nullptr, nullptr, 0},
      {"type 15 is not validated", 15, 0.0, 0.8, nullptr, nullptr, 0},
  };
  for (const ValidationCase& c : cases) {
    SCOPED_TRACE(c.what);
    type(c.type);
    tool.set_real(CUTTER_ATT_DIAMETER, c.diameter);
    tool.set_real(CUTTER_ATT_NOSE_RADIUS, c.nose_radius);
    make();
    // The counter runs on over the cases, so the difference is compared and not the value itself.
    const int calls = CUTTER_validate_calls();
    const std::size_t messages = ui.messages().size();
    ui.ok();
    // A refused OK leaves the dialog open, so a Cancel has to follow to end the run. That is why
    // the expected answer of the invalid tools is Cancel.
    if (c.title) ui.cancel();
    EXPECT_EQ(run(), c.title ? MT_ANSWER_CANCEL : MT_ANSWER_OK);
    EXPECT_EQ(CUTTER_validate_calls() - calls, c.validations);
    if (!c.title) {
      EXPECT_EQ(ui.messages().size(), messages);
      continue;
    }
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().title, c.title);
    EXPECT_EQ(ui.messages().back().lines, (std::vector<std::string>{c.line}));
    // The refusal is counted on the same dialog record that later took the Cancel: the dialog
    // stayed open and was not opened anew.
    EXPECT_EQ(ui.dialogs().back().refusals, 1);
  }
}

TEST_F(CutterClassTest, MillingDialogShowsTheToolsTitle) {
  type(1, 4);
  ui.ok();
  run();
  EXPECT_EQ(ui.dialogs().back().title, "Milling Tool-Ball Mill");
  type(1, 1);
  // The first run made its dialog by itself. A new one is needed here so that the title is that of
  // subtype 1 and not of the object made for subtype 4.
  make();
  ui.ok();
  run();
  EXPECT_EQ(ui.dialogs().back().title, "Milling Tool-5 Parameters");
}

struct EndCase {
  const char* what;
  std::function<void(host::ScriptedDriver&)> user;
  bool solid_update;
};

// The WCS follows the tool's workplane while the dialog is up and comes back
// (shown again) afterwards; an OK asks for the tool's solid in the machine.
TEST_F(CutterClassTest, WorkplaneWcsIsRestoredAndOkUpdatesTheMachine) {
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double zero[3] = {0, 0, 0};
  const double plane_origin[3] = {10, 20, 30};
  // A quarter turn about z. Its second element is 1 where the identity has 0, so the check of
  // matrix[1] after the run shows whether the orientation came back along with the origin.
  const double plane_matrix[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  const EndCase cases[] = {{"OK", [](auto& u) { u.ok(); }, true},
                           {"Cancel", [](auto& u) { u.cancel(); }, false},
                           {"Back", [](auto& u) { u.back(); }, false}};
  type(1, 1);
  CUTTER_set_workplane(&tool, plane_origin, plane_matrix);
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    WCS_set_origin_and_orientation(zero, identity);
    const int shows = host::geom::wcs_show_count();
    const std::size_t updates = host::cam::solid_display_updates().size();
    make();
    double during[3] = {};
    // This step is queued ahead of the closing answer, so it reads the WCS while the dialog is up.
    // It writes to during by reference, and during outlives the run.
    ui.run("look at the WCS", [&] { WCS_ask_origin(during); });
    c.user(ui);
    run();
    EXPECT_EQ(during[0], 10.0);
    double origin[3];
    double matrix[9];
    WCS_ask_origin(origin);
    WCS_ask_matrix(matrix);
    EXPECT_EQ(origin[0], 0.0);
    EXPECT_EQ(matrix[1], 0.0);
    // One more show per run, however it ends. The move to the workplane at the start is not
    // counted separately.
    EXPECT_EQ(host::geom::wcs_show_count(), shows + 1);
    EXPECT_EQ(host::cam::solid_display_updates().size(), updates + (c.solid_update ? 1 : 0));
  }
  // A WCS that is already the workplane is left alone and not shown again.
  WCS_set_origin_and_orientation(plane_origin, plane_matrix);
  const int shows = host::geom::wcs_show_count();
  make();
  ui.ok();
  run();
  EXPECT_EQ(host::geom::wcs_show_count(), shows);
}

// A tool class whose library buttons build (their items are another
// module's): the set-up shows what the session's holder library allows.
UI_CUTTER_descriptor_s g_button_class;
// Builds the four library buttons itself and hands other items to the tool class. Like the entry
// it replaces, it returns the next free index, which is index + 1 after one button.
int build_buttons(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  const int id = item->id->id;
  if (id == 8111 || id == 8112 || id == 8115 || id == 8113) {
    MT_initialize_item(&entries[index], MT_KIND_BUTTON, item->id->label);
    return index + 1;
  }
  return descriptor_entry<85>(UI_CUTTER_ask_descriptor()->entries)(dialog, entries, item, index);
}
// The table starts from the tool class's entries. The replacement is made only when
// begin_class_setup reports that the table has to be filled, so later calls just return it.
DescriptorWord* button_class() {
  if (begin_class_setup(g_button_class, UI_CUTTER_ask_descriptor()->entries, UI_CUTTER_kEntries, 9161))
    set_descriptor_entry<85>(g_button_class.entries, build_buttons);
  return g_button_class.entries;
}

TEST_F(CutterClassTest, LibraryButtonsFollowTheHolderLibraryFromSetUp) {
  type(1, 1);
  for (bool library : {false, true}) {
    SCOPED_TRACE(library ? "with a holder library" : "without a holder library");
    ZID_arssion_set_holder_lib_exists(library);
    // The table is exchanged on the finished object and before the run, because the buttons are
    // built during the run. The library setting is made earlier still, so that the set-up finds
    // it.
    make()->descriptor = button_class();
    ui.cancel();
    run();
    const host::DialogRecord& shown = ui.dialogs().back();
    for (const char* label : {"Retrieve Holder from Library", "Export Holder to Library", "Export Tool to Library"}) {
      const host::EntrySnapshot* button = shown.shown(label);
      ASSERT_NE(button, nullptr) << label;
      EXPECT_EQ(button->sensitive, library) << label;
    }
    // The reference field is the counter-check: it stays usable with and without a holder library,
    // so it is the buttons that are switched off and not the whole dialog.
    EXPECT_TRUE(shown.shown("Cutter Library Reference")->sensitive);
  }
}

// ---- left and right of mirrored tools ------------------------------------------

constexpr int kIntPairs[][2] = {{1133, 1138}, {1135, 1140}, {1137, 1142}, {1148, 1150},
                                {1147, 1149}, {1152, 1154}, {1151, 1153}};
constexpr int kLengthPairs[][2] = {{1134, 1139}, {1136, 1141}};
// The left attribute stands first and the right one second, here as in the pairs above.
constexpr int kAnglePair[2] = {1100, 1101};
constexpr int kRadiusPair[2] = {1030, 1031};

// Gives the two sides of a pair values that cannot be confused: n on the left and 100 + n on the
// right. The integers get 1 to 7 and 101 to 107, the lengths go on with 8 and 9 against 108 and
// 109. Angles and radii get fixed values.
void fill_left_right(ZQS::PARAM& tool) {
  int n = 1;
  for (const auto& p : kIntPairs) {
    tool.set_int(p[0], n);
    // n goes up here, after the second side is written, so both sides of a pair share the same
    // number.
    tool.set_int(p[1], 100 + n++);
  }
  for (const auto& p : kLengthPairs) {
    tool.set_real(p[0], n);
    tool.set_real(p[1], 100.0 + n++);
  }
  tool.set_real(kAnglePair[0], 0.25);
  tool.set_real(kAnglePair[1], 0.5);
  tool.set_real(kRadiusPair[0], 1.25);
  tool.set_real(kRadiusPair[1], 2.5);
}

// Tells which groups of attributes were found with left and right exchanged.
struct Swapped {
  bool ints, lengths, angles, radii;
};

// Works on values written by fill_left_right. The first pair of a group decides the result and the
// other pairs must agree with it, so a group that was exchanged in part fails here instead of
// passing as either.
Swapped swapped(const ZQS::PARAM& tool) {
  Swapped s{};
  s.ints = tool.ask_int(kIntPairs[0][0]) == 101;
  for (const auto& p : kIntPairs) EXPECT_EQ(tool.ask_int(p[0]) > 100, s.ints) << p[0];
  s.lengths = tool.ask_real(kLengthPairs[0][0]) > 100.0;
  for (const auto& p : kLengthPairs) EXPECT_EQ(tool.ask_real(p[0]) > 100.0, s.lengths) << p[0];
  // Both sides are compared, so one value copied over the other does not count as an exchange.
  s.angles = tool.ask_real(kAnglePair[0]) == 0.5 && tool.ask_real(kAnglePair[1]) == 0.25;
  s.radii = tool.ask_real(kRadiusPair[0]) == 2.5 && tool.ask_real(kRadiusPair[1]) == 1.25;
  return s;
}

struct ExchangeCase {
  int type, subtype;
  Swapped expected;
};

// For type 4 the integers and lengths change sides, except with subtype 3, where nothing does.
// Subtype 2 adds the angles, subtype 4 the angles and radii. Type 5 exchanges the angles alone,
// and types 1, 3 and 9 nothing.
TEST_F(CutterClassTest, MirroredExchangeByTypeAndSubtype) {
  const ExchangeCase cases[] = {
      {4, 0, {true, true, false, false}},   {4, 1, {true, true, false, false}},
      {4, 2, {true, true, true, false}},    {4, 3, {false, false, false, false}},
      {4, 4, {true, true, true, true}},     {4, 5, {true, true, false, false}},
      {5, 0, {false, false, true, false}},  {5, 2, {false, false, true, false}},
      {3, 0, {false, false, false, false}}, {9, 0, {false, false, false, false}},
      {1, 0, {false, false, false, false}},
  };
  for (const ExchangeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.subtype));
    type(c.type, c.subtype);
    // The exchange works in place, so the values are filled in afresh. Otherwise a second exchange
    // would bring the first one back and look like none.
    fill_left_right(tool);
    UI_CUTTER_exchange_left_right(&tool);
    Swapped s = swapped(tool);
    EXPECT_EQ(s.ints, c.expected.ints);
    EXPECT_EQ(s.lengths, c.expected.lengths);
    EXPECT_EQ(s.angles, c.expected.angles);
    EXPECT_EQ(s.radii, c.expected.radii);
  }
}

// While the dialog is up the tool holds left and right as the user sees
// them; however the run ends, the tool holds them as before.
TEST_F(CutterClassTest, MirroredToolKeepsLeftAndRightWhateverTheAnswer) {
  using Step = std::function<void(host::ScriptedDriver&)>;
  const std::pair<const char*, Step> answers[] = {{"OK", [](auto& u) { u.ok(); }},
                                                  {"Apply then OK", [](auto& u) { u.apply().ok(); }},
                                                  {"Back", [](auto& u) { u.back(); }},
                                                  {"Cancel", [](auto& u) { u.cancel(); }}};
  for (const auto& [what, answer] : answers) {
    SCOPED_TRACE(what);
    // Type 4 with subtype 4 is the combination that exchanges all four groups, so a group that is
    // not put back shows up.
    type(4, 4);
    fill_left_right(tool);
    tool.remove_own(1151);  // a value the tool does not hold stays without one
    CUTTER_set_workspace_state(&tool, CUTTER_WORKSPACE_MATCH, true);
    make();
    bool shown_exchanged = false;
    // Queued ahead of the answer, so it looks at the tool while the dialog is up. The left angle
    // must then read 0.5, which is the tool's right one.
    ui.run("look at the tool", [&] { shown_exchanged = tool.ask_real(kAnglePair[0]) == 0.5; });
    answer(ui);
    run();
    EXPECT_TRUE(shown_exchanged);
    Swapped s = swapped(tool);
    EXPECT_FALSE(s.ints || s.lengths || s.angles || s.radii);
    EXPECT_FALSE(tool.has_own(1151));
    // 1153 is the partner of the removed 1151. It still holds the 107 it was filled with, so the
    // missing value neither moved it nor overwrote it.
    EXPECT_EQ(tool.ask_int(1153), 107);
  }
}

// A run that ends by an error (here the user's script runs out while the
// dialog waits) leaves the tool's left and right as they were too.
TEST_F(CutterClassTest, MirroredToolKeepsLeftAndRightWhenTheRunFails) {
  // Type 5 exchanges only the angles, so they are the group to look at after the failure.
  type(5);
  fill_left_right(tool);
  CUTTER_set_workspace_state(&tool, CUTTER_WORKSPACE_MATCH, true);
  make();
  // Nothing is queued, so the dialog finds no answer and the run ends by an exception. The values
  // have to be put back on that way out too.
  EXPECT_ANY_THROW(run());
  EXPECT_FALSE(swapped(tool).angles);
  EXPECT_EQ(tool.ask_real(kAnglePair[0]), 0.25);
}

// A tool class with plain real fields for the left and right angles and
// radii (their own items are another module's), to see what the user sees.
UI_CUTTER_descriptor_s g_field_class;
// The item or its id may be null. The id is then taken as 0, which is not a field, and the item
// goes to the tool class's own operation.
bool is_field(const UI_CSTD_custom_item_s* item) {
  const int id = item && item->id ? item->id->id : 0;
  return id == 8082 || id == 8083 || id == 8077 || id == 8078;
}
const DescriptorWord* cutter_table() { return UI_CUTTER_ask_descriptor()->entries; }
// Allocates the number that the field edits from the dialog's pool. The load, store and build
// steps below use this same storage through item->data, so it has to exist before they are called.
void* create_field(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (!is_field(item)) return descriptor_entry<82>(cutter_table())(dialog, item);
  return host::pool_new<double>(dialog->pool, __FILE__, __LINE__);
}
int load_field(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (!is_field(item)) return descriptor_entry<83>(cutter_table())(dialog, item);
  *static_cast<double*>(item->data) = UI_PARAM_of(dialog)->param->ask_real(UI_CUTTER_ask_item_attribute(item->id->id));
  return 1;
}
// Writes the edited number back to the attribute that load_field read it from. The same lookup by
// item id is used in both directions, so a field cannot load from one side and store to the other.
int store_field(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (!is_field(item)) return descriptor_entry<84>(cutter_table())(dialog, item);
  UI_PARAM_of(dialog)->param->set_real(UI_CUTTER_ask_item_attribute(item->id->id), *static_cast<double*>(item->data));
  return 1;
}
// The entry points at the item's own number, so what the user types lands there directly and
// store_field finds it.
int build_field(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  if (!is_field(item)) return descriptor_entry<85>(cutter_table())(dialog, entries, item, index);
  MT_initialize_item(&entries[index], MT_KIND_REAL, item->id->label);
  entries[index].real_value = static_cast<double*>(item->data);
  return index + 1;
}
// The four operations are replaced together, because the tool class's versions would not know that
// the data of these items is a plain double.
DescriptorWord* field_class() {
  if (begin_class_setup(g_field_class, cutter_table(), UI_CUTTER_kEntries, 9162)) {
    set_descriptor_entry<82>(g_field_class.entries, create_field);
    set_descriptor_entry<83>(g_field_class.entries, load_field);
    set_descriptor_entry<84>(g_field_class.entries, store_field);
    set_descriptor_entry<85>(g_field_class.entries, build_field);
  }
  return g_field_class.entries;
}

// The dialog of a mirrored grooving tool shows left as right; what the user
// types lands on the tool's own side, and an Apply in between changes nothing.
TEST_F(CutterClassTest, MirroredToolShowsAndStoresLeftAndRightAsTheUserSeesThem) {
  type(4, 4);
  tool.set_int(CUTTER_ATT_INSERT_SHAPE, 3);  // "User Defined", the insert of subtype 4
  fill_left_right(tool);
  CUTTER_set_workspace_state(&tool, CUTTER_WORKSPACE_MATCH, true);
  make()->descriptor = field_class();
  // The Apply comes first, while nothing has been typed. If it left the sides exchanged, the 0.75
  // typed afterwards would be stored on the wrong one.
  ui.apply().set("(LA) Left Angle", "0.75").ok();
  EXPECT_EQ(run(), MT_ANSWER_OK);
  // The first dialog recorded, whose fields show the values before anything was typed: the left
  // angle reads 0.5, which the tool holds on its right.
  const host::DialogRecord& shown = ui.dialogs().front();
  EXPECT_EQ(shown.shown("(LA) Left Angle")->value, "0.5");
  EXPECT_EQ(shown.shown("(RA) Right Angle")->value, "0.25");
  EXPECT_EQ(shown.shown("(LR) Left Radius")->value, "2.5");
  EXPECT_EQ(tool.ask_real(kAnglePair[1]), 0.75);  // the tool's right angle
  EXPECT_EQ(tool.ask_real(kAnglePair[0]), 0.25);
  EXPECT_EQ(tool.ask_real(kRadiusPair[0]), 1.25);
  EXPECT_EQ(tool.ask_real(kRadiusPair[1]), 2.5);
  // Angles and radii were compared by value above, since the typed 0.75 fits neither pattern that
  // swapped looks for.
  Swapped s = swapped(tool);
  EXPECT_FALSE(s.ints || s.lengths);
}

TEST_F(CutterClassTest, TheSharedIntegerReaderAndWriter) {
  make();
  tool.set_int(CUTTER_ATT_FLUTES, 4);
  // -1 is not a value the tool holds, so it shows whether the reader has written to data.
  int data = -1;
  CAM_item_id_s flutes{};
  flutes.id = 8021;
  // The item is built by hand with just an id and a place for the value, and does not belong to
  // the dialog's own list.
  UI_CSTD_custom_item_s item{};
  item.id = &flutes;
  item.data = &data;
  EXPECT_EQ(UI_CUTTER__mto_int(dialog, CUTTER_ATT_FLUTES, &item), 1);
  EXPECT_EQ(data, 4);
  data = 6;
  EXPECT_EQ(UI_CUTTER__mfr_int(dialog, CUTTER_ATT_FLUTES, &item), 1);
  EXPECT_EQ(tool.ask_int(CUTTER_ATT_FLUTES), 6);
  data = -1;
  EXPECT_EQ(UI_CUTTER__mto_int(dialog, UI_CUTTER_ask_item_attribute(8002), &item), 0) << "8002 edits no attribute";
  EXPECT_EQ(data, -1);
  // The tool already holds 6 from the write above. With the log emptied here, an empty log after
  // the second write shows that an equal value is skipped, although the call still returns 1.
  PARAM_clear_writes();
  data = 6;
  EXPECT_EQ(UI_CUTTER__mfr_int(dialog, CUTTER_ATT_FLUTES, &item), 1);
  EXPECT_TRUE(PARAM_ask_writes().empty()) << "the value the tool holds is not written again";
}

// ---- the vocabulary ------------------------------------------------------------

TEST(CutterVocabulary, LabelsAttributesAndDispatch) {
  // The three lookups are independent of one another. 8117 has a label but neither an attribute
  // nor a dispatch, 8121 has an attribute without being dispatched, and 8001 is dispatched without
  // an attribute, which is given as -1.
  struct Row {
    int id;
    const char* label;
    int attribute;
    bool dispatched;
  };
  const Row rows[] = {
      {8000, nullptr, -1, false},           {8001, "Parameter Type", -1, true},
      {8003, "(D) Diameter", 1000, true},   {8008, "(FL) Flute Length", 1002, true},
      {8021, "Number of Flutes", 1017, true}, {8024, nullptr, -1, false},
      {8027, nullptr, -1, false},           {8028, "X Offset", 1035, true},
      {8043, "pilot", -1, true},            {8044, nullptr, -1, false},
      {8045, nullptr, -1, false},           {8059, "(R) Nose Radius", 1037, true},
      {8071, "##09Relief Angle", -1, true}, {8075, "Insert Width", 1022, true},
      {8116, "UD Tool Params", -1, true},   {8117, "Mounting Junction", -1, false},
      {8121, "Lock", 1084, false},          {8124, "Form Name", 1126, false},
      {8134, "Max Cut Width", -1, false},   {8135, nullptr, -1, false},
      {4118, nullptr, -1, false},
  };
  for (const Row& r : rows) {
    const char* label = UI_CUTTER_ask_tool_label(r.id);
    // A missing label comes back as null, from which no std::string may be made, so both sides use
    // a placeholder text.
    EXPECT_EQ(label ? std::string(label) : std::string("<none>"), r.label ? r.label : "<none>") << r.id;
    EXPECT_EQ(UI_CUTTER_ask_item_attribute(r.id), r.attribute) << r.id;
    EXPECT_EQ(UI_CUTTER_dispatches_item(r.id), r.dispatched) << r.id;
  }
}

TEST(CutterVocabulary, TurnHolderItemsAreBuiltForTurningAndGroovingOnly) {
  struct Row {
    int id, type;
    bool built;
  };
  // Item 8096 is built for types 3 and 4, 8100 for type 3 but not 4, and 8105 for type 4. The last
  // three rows are items that are built for other types as well.
  const Row rows[] = {{8096, 3, true},  {8096, 4, true},  {8096, 1, false}, {8096, 5, false},
                      {8100, 3, true},  {8100, 4, false}, {8105, 4, true},  {8105, 9, false},
                      {8095, 1, true},  {8106, 1, true},  {8003, 7, true}};
  for (const Row& r : rows)
    EXPECT_EQ(UI_CUTTER_builds_item_for_type(r.id, r.type), r.built) << r.id << " type " << r.type;
}

TEST(CutterVocabulary, BitmapNames) {
  struct Row {
    int type, subtype, shape;
    const char* name;
  };
  // The shape selects the name in the rows of types 3, 4 and 5, the subtype in those of types 1
  // and 2. Some values share a name: shape 18 gives the same one as shape 2, drill subtype 3 gets
  // the general drill diagram, and type 6 gets the name of milling subtype 1.
  const Row rows[] = {
      {1, 1, 0, "n5parammillingtool"},  {1, 2, 0, "n7parammillingtool"},   {1, 3, 0, "n10parammillingtool"},
      {1, 4, 0, "ballmillingtool"},     {1, 5, 0, "chamfermillingtool"},   {1, 6, 0, "sphericalmillingtool"},
      {2, 1, 0, "center3_drill_schema"}, {2, 8, 0, "tapping2_schema"},     {2, 12, 0, "step2_drill_schema"},
      {2, 3, 0, "drillingtool_diagram"}, {3, 0, 0, "turn_a_p85"},         {3, 0, 2, "turn_c_d80"},
      {3, 0, 12, "turn_r_round"},       {3, 0, 17, "turn_x_user"},         {3, 0, 18, "turn_c_d80"},
      {4, 0, 1, "groove_fnr_tool"},     {4, 0, 3, "groove_ud_tool"},       {4, 0, 0, "groove_std_tool"},
      {5, 0, 1, "thread_trap_tool"},    {5, 0, 0, "thread_std_tool"},      {7, 0, 0, "barrelcutter_dims"},
      {8, 0, 0, "tcutter_diagram"},     {10, 0, 0, "tcutter_diagram"},     {9, 0, 0, "form_tool_sketch"},
      {11, 1, 0, "n7parammillingtool"}, {15, 0, 0, "mill_user_defined_schema"}, {6, 0, 0, "n5parammillingtool"},
  };
  for (const Row& r : rows)
    EXPECT_STREQ(UI_CUTTER_bitmap_name(r.type, r.subtype, r.shape), r.name)
        << r.type << "/" << r.subtype << "/" << r.shape;
  EXPECT_STREQ(UI_CUTTER_kHolderBitmap, "millingholder.bmp");
}

// A tool's own bitmap: turning tools by the insert shape they hold.
TEST_F(CutterClassTest, BitmapOfAToolFollowsItsInsertShape) {
  type(3);
  tool.set_int(CUTTER_ATT_INSERT_SHAPE, 12);
  EXPECT_STREQ(UI_CUTTER_ask_dialog_bitmap(&tool), "turn_r_round");
  // The insert shape 12 is still on the tool, but a milling tool goes by its subtype. Without any
  // tool the name of the five-parameter mill is returned.
  type(1, 4);
  EXPECT_STREQ(UI_CUTTER_ask_dialog_bitmap(&tool), "ballmillingtool");
  EXPECT_STREQ(UI_CUTTER_ask_dialog_bitmap(nullptr), "n5parammillingtool");
}

TEST_F(CutterClassTest, LabelEntryServesToolIdsAndPassesOthersOn) {
  make();
  char buffer[UI_CSTD_kLabelSize];
  // The buffer is filled beforehand so that a call which writes nothing can be told from one that
  // writes an empty label.
  std::strcpy(buffer, "before");
  EXPECT_EQ(UI_CSTD_entry<62>(dialog)(dialog, 8056, buffer), 1);
  EXPECT_STREQ(buffer, "Insert Shape");
  std::strcpy(buffer, "before");
  UI_CSTD_entry<62>(dialog)(dialog, 4118, buffer);
  EXPECT_STREQ(buffer, "before");  // the embedded events keep their list's name
  char param_label[UI_CSTD_kLabelSize] = {};
  UI_CSTD_entry<62>(dialog)(dialog, 4198, buffer);
  // Asks the parent class's entry directly for the same id. The tool class must give the same
  // text, which shows that it passed the id on.
  descriptor_entry<62>(UI_PARAM_ask_descriptor()->entries)(dialog, 4198, param_label);
  EXPECT_STREQ(buffer, param_label);
}

// ---- Display Tool through the class's own solid placement ------------------

constexpr int kSolidToolPart = 2103;

// A milling tool of the sample setup (its solid model can be loaded) in a
// dialog object made as the creator table makes one, with the WCS moved off
// the origin so that a solid placed there shows where it was put.
class DisplayToolTest : public host::testing::HostTest {
 protected:
  // The tool is created inside the sample setup and not as a plain member, so it has a tag and can
  // be shown. The WCS origin uses three different numbers, so a mix-up of axes in the placement
  // would be noticed.
  DisplayToolTest() {
    tool = sample.setup().create_group(CAM_CLASS_CUTTER, "T_SOLID", sample.setup().machine_root());
    tool->tool_type = CUTTER_TYPE_MILL;
    tool->tool_subtype = 1;
    tool->set_length(1000, 10.0);
    tool->set_int(1017, 2);
    tool->set_length(1001, 75.0);
    tool->set_length(1002, 50.0);
    const double origin[3] = {1.0, 2.0, 3.0};
    const double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    WCS_set_origin_and_orientation(origin, matrix);
  }
  // Destroys the dialogs that are still listed, before the sample session with the tool goes. A
  // test that destroys one itself has to take it off the list.
  ~DisplayToolTest() override {
    for (UI_CSTD_s* d : made) UI_CSTD_entry<2>(d)(d);
  }
  // Unlike the fixture above, this keeps earlier dialogs alive, so several objects can work on the
  // same tool at once.
  UI_CSTD_s* make() {
    made.push_back(&UI_CUTTER_create_dialog(CMEM_private_create_pool("DisplayToolTest", 1024), tool)->head);
    return made.back();
  }

  host::testing::SampleSession sample;
  PARAM* tool = nullptr;
  std::vector<UI_CSTD_s*> made;
};

TEST_F(DisplayToolTest, ASolidThatShowsEndsThePressAndOneThatDoesNotGivesTheWireFrame) {
  struct Case {
    const char* what;
    bool solid_part;   // attribute 2103
    bool solid_model;  // the model can be loaded
    bool solid_shown;
    int display_mode;  // afterwards
  };
  const Case cases[] = {
      {"solid shows", true, true, true, UI_CUTTER_kSolidAssemblyMode},
      {"solid does not show", true, false, false, UI_CUTTER_kSolidAssemblyMode},
      {"no solid part", false, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The tool is shared by the cases, so the attribute is set or taken away to suit each one.
    if (c.solid_part) {
      tool->set_tag(kSolidToolPart, 77);
    } else if (tool->has_own(kSolidToolPart)) {
      tool->remove_own(kSolidToolPart);
    }
    host::cam::tool_placement_facts(tool).has_solid_model = c.solid_model;
    // Emptied before the press, so that the later question whether the tool's own object is shown
    // concerns this case and not the one before.
    host::geom::clear_display_log();
    const std::size_t components = host::geom::assembly_components().size();
    UI_CSTD_s* dialog = make();
    // The button is pressed while the dialog is up and the Cancel then ends the run. The checks
    // below therefore see the state after the dialog has closed.
    ui.press("Display Tool").cancel();
    ASSERT_EQ(UI_CSTD_entry<51>(dialog)(dialog, "Edit Tool", "Specify tool", nullptr), MT_ANSWER_CANCEL);

    EXPECT_EQ(host::geom::is_object_shown(tool->GetTag()), !c.solid_shown) << "the tool's own wire frame";
    EXPECT_EQ(UI_CUTTER_entry<130>(dialog)(dialog), c.display_mode);
    const std::vector<tag_t> all = host::geom::assembly_components();
    // The list keeps components that were removed again, so a solid that was shown adds one to the
    // size even though the run has already taken it away.
    ASSERT_EQ(all.size(), components + (c.solid_shown ? 1 : 0));
    if (!c.solid_shown) continue;
    const host::geom::AssemblyComponent* solid = host::geom::find_assembly_component(all.back());
    ASSERT_NE(solid, nullptr);
    EXPECT_GE(solid->repositions, 1) << "added, then placed at the WCS";
    // Elements 3, 7 and 11 hold the translation of the placement and must equal the WCS origin (1,
    // 2, 3) set by the fixture.
    EXPECT_DOUBLE_EQ(solid->placement[3], 1.0);
    EXPECT_DOUBLE_EQ(solid->placement[7], 2.0);
    EXPECT_DOUBLE_EQ(solid->placement[11], 3.0);
    EXPECT_TRUE(solid->removed) << "the run takes the solid away when the dialog ends";
    // The state record outlives the run, but its instance is cleared, so the object does not go on
    // naming a component that has been removed.
    EXPECT_EQ(UI_CUTTER_of(dialog)->solid->instance, NULL_TAG);
  }
}

// A copy (entry 26) of an object that showed a solid gets a state of its
// own on its first solid display: it finds the tool part's shown instance
// (not one of the machine's) and places it.
TEST_F(DisplayToolTest, ACopyOfAnObjectThatShowedASolidShowsItsOwn) {
  tool->set_tag(kSolidToolPart, 77);
  UI_CSTD_s* source = make();
  UI_CUTTER_solid_request_s request{};
  request.transformation[0] = request.transformation[5] = request.transformation[10] = request.transformation[15] = 1;
  // The source shows its solid before the copy is made, so it has a state that a plain memory copy
  // would have carried over.
  ASSERT_EQ(UI_CUTTER_entry<132>(source)(source, &request), 1);
  platform::PoolGuard pool("copy");
  UI_CSTD_s* copy = UI_CSTD_entry<26>(source)(source, pool.get());
  ASSERT_NE(copy, nullptr);
  made.push_back(copy);
  UI_CUTTER_s* cutter = UI_CUTTER_of(copy);
  EXPECT_EQ(cutter->solid, nullptr);

  UI_CUTTER_entry<129>(copy)(copy, UI_CUTTER_kSolidMode);
  CUTTER_display_param_t record;
  // The record is given its initial values first, because doing it after setting the position
  // would undo the 4.0.
  CUTTER_init_display_param(&record);
  record.position[0] = 4.0;
  ASSERT_EQ(UI_CUTTER_entry<120>(copy)(copy, nullptr, &record, nullptr), 1);
  ASSERT_NE(cutter->solid, nullptr);
  EXPECT_NE(cutter->solid, UI_CUTTER_of(source)->solid);
  ASSERT_NE(cutter->solid->instance, NULL_TAG);
  // The two objects have separate states but name the same instance. The display through the copy
  // therefore moves the one solid, whose x is now 4 and no longer the source's 0.
  EXPECT_EQ(cutter->solid->instance, UI_CUTTER_of(source)->solid->instance);
  EXPECT_DOUBLE_EQ(host::geom::find_assembly_component(cutter->solid->instance)->placement[3], 4.0);
  // The copy lives in the pool whose guard ends with this scope, before the fixture's destructor
  // runs. It is destroyed here while its pool still exists, and taken off the list so that it is
  // not destroyed a second time.
  UI_CSTD_entry<2>(copy)(copy);
  made.pop_back();
}

}  // namespace
