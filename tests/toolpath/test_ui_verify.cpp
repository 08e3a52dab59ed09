// Tool Path Visualization: the class and its record, the operations that
// give it objects, loading, the run and every way out of it, the pages and
// their item rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/ui_cstd.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/mcs_display.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/undo.hpp"
#include "host/cam/visualize.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/navigator_fixture.hpp"
#include "toolpath/ui_verify.hpp"
#include "toolpath/ui_verify_internal.hpp"

namespace verify_test {
namespace {

using host::cam::visualize_preferences;

// A path of `motions` cut motions after a rapid start, with a level event
// before every motion listed in `levels`.
std::unique_ptr<CAM_tool_path> path_of(int motions, std::set<int> levels = {}) {
  // `k` counts the cuts from 0 and the rapid start isn't counted, so path_of(3) holds four
  // motions. path_of(0) holds the rapid start alone. A number in `levels` that is not below
  // `motions` adds nothing, because the loop doesn't reach it.
  auto path = std::make_unique<CAM_tool_path>();
  PATH_event_s rapid;
  rapid.motion_type = PATH_MOTION_RAPID;
  rapid.end = {0, 0, 10};
  path->append(rapid);
  for (int k = 0; k < motions; ++k) {
    if (levels.count(k)) {
      PATH_event_s level;
      level.kind = PATH_EVENT_LEVEL;
      path->append(level);
    }
    PATH_event_s cut;
    cut.motion_type = PATH_MOTION_CUT;
    // y runs 0 to 6 and starts over, so neighbouring cuts end at different points: cut 6 ends at
    // (6, 6, 0) and cut 7 at (7, 0, 0).
    cut.end = {double(k), double(k % 7), 0};
    path->append(cut);
  }
  return path;
}

// Fixture for the tests below. It gives CAVITY_MILL six cuts and FLOOR_FINISH three, and leaves
// DRILLING alone, which the tests use as the operation without a path. Records come from `pool`,
// so a test that does not destroy its record leaves that to the destructor.
class VerifyTest : public navigator_testing::NavigatorTest {
 protected:
  // The sample's generated operations get paths of their own in memory.
  VerifyTest() {
    // The Extra Fine test ends with this variable set. Clearing it here keeps that from reaching
    // the tests that expect the choice to be hidden, whatever order they run in.
    host::env_unset_overlay("ZQII_CAM_IPW_ENABLE_RGE");
    OPR_set_tool_path(sample.objects().cavity_mill, path_of(6));
    OPR_set_tool_path(sample.objects().floor_finish, path_of(3));
  }
  // Deletes whatever pool the member names at that moment. A test may therefore replace the pool,
  // provided it deletes the old one and stores the new one in `pool`.
  ~VerifyTest() override { CMEM_private_delete_pool(pool); }

  UI_VERIFY_s* make() {
    // The check is EXPECT and not ASSERT because a fatal assertion returns without a value, which
    // does not compile in a function that returns a pointer. After a failed create the test runs
    // on with null.
    UI_VERIFY_s* v = UI_VERIFY_create(pool);
    EXPECT_NE(v, nullptr);
    return v;
  }
  // Names in ring order, with a null ring giving an empty vector. Each node's app_data is cast to
  // PARAM without a check, so it may be used on rings of objects and not on rings of anything
  // else.
  std::vector<std::string> names(const RING_header_s* ring) {
    std::vector<std::string> out;
    for (RING_node_s* n = ring ? ring->first : nullptr; n; n = n->next)
      out.push_back(static_cast<PARAM*>(n->app_data)->name());
    return out;
  }
  // The record of the latest dialog. A dialog must have been run before, and a test that runs
  // several has to ask again after each run to see the new one.
  const host::DialogRecord& shown() { return ui.dialogs().back(); }

  const host::testing::SampleObjects& o = sample.objects();
  CMEM_pool_s* pool = CMEM_private_create_pool("Verify_pool", 1024);
};

// ---- the class and its record -----------------------------------------------------

TEST_F(VerifyTest, ClassTableHoldsTheBaseEntriesTheReplacedOnesAndElevenOwn) {
  UI_VERIFY_s* v = make();
  // Word 0 of the table carries the class number and the words after it carry operations, so an
  // entry number indexes the table directly. With 59 entries the last one is 58, the end
  // operation.
  const DescriptorWord* t = v->descriptor;
  EXPECT_EQ(t[0].class_number, UI_VERIFY_kClassNumber);
  EXPECT_EQ(UI_VERIFY_kEntries, 59);
  EXPECT_EQ(t[1].operation, reinterpret_cast<void (*)()>(UI_CSTD__list)) << "one list operation in both tables";
  // The operations have different signatures, so each is cast to one plain function pointer type.
  // That allows them to share an array and be compared with the table's words; they are not called
  // through that type.
  const std::pair<int, void (*)()> own[] = {
      {48, reinterpret_cast<void (*)()>(UI_VERIFY__run)},
      {49, reinterpret_cast<void (*)()>(UI_VERIFY__set_navigator)},
      {50, reinterpret_cast<void (*)()>(UI_VERIFY__set_object)},
      {51, reinterpret_cast<void (*)()>(UI_VERIFY__add_object)},
      {52, reinterpret_cast<void (*)()>(UI_VERIFY__order_objects)},
      {54, reinterpret_cast<void (*)()>(UI_VERIFY__load_operation)},
      {56, reinterpret_cast<void (*)()>(UI_VERIFY__unload_operation)},
      {57, reinterpret_cast<void (*)()>(UI_VERIFY__release_displays)},
      {58, reinterpret_cast<void (*)()>(UI_VERIFY__end)},
  };
  for (const auto& [entry, fn] : own) EXPECT_EQ(t[entry].operation, fn) << "entry " << entry;
  EXPECT_EQ(t[53].operation, nullptr) << "the empty entry";
  EXPECT_NE(t[2].operation, nullptr);
  EXPECT_EQ(UI_CSTD__list(reinterpret_cast<UI_CSTD_s*>(v)), 1) << "the base list answers for a well-formed object";
  EXPECT_NE(v->convert_data, nullptr);
  UI_VERIFY_destroy(v);
  // The record and its conversion data both live in the pool, so a count of 0 shows that neither
  // was left behind.
  EXPECT_EQ(host::pool_live_allocations(pool), 0u) << "destroy gives back the record and its conversion data";

  EXPECT_EQ(UI_VERIFY_create(nullptr), nullptr);
  // Makes the next allocation fail, which create has to answer with null. The count checked
  // afterwards shows that the failed attempt kept nothing in the pool.
  host::pool_fail_next_allocation();
  EXPECT_EQ(UI_VERIFY_create(pool), nullptr);
  EXPECT_EQ(host::pool_live_allocations(pool), 0u);
}

TEST_F(VerifyTest, ReplayNamesReachTheRecordsOwnFields) {
  UI_VERIFY_s* v = make();
  int marker = 0;
  // Each replay name yields the field itself and not a copy, so it can be assigned to. The test
  // writes through one side and reads through the other, in both directions, so a name bound to a
  // different field would show.
  UI_VERIFY_ipw_display(v) = &marker;
  EXPECT_EQ(v->model_3d, &marker);
  v->model_3d = nullptr;
  EXPECT_EQ(UI_VERIFY_ipw_display(v), nullptr);
  UI_VERIFY_ipw_display_transform(v)[15] = 2.5;
  EXPECT_EQ(v->ipw_transform[15], 2.5);
  UI_VERIFY_holder_setting(v) = 1;
  EXPECT_EQ(v->check_holder, 1);
  UI_VERIFY_blank_defined(v) = 1;
  EXPECT_EQ(v->blank_def.defined, 1);
  UI_VERIFY_blank_data(v)[11] = 4.0;
  EXPECT_EQ(v->blank_def.frame[11], 4.0);
  // Here the write goes to the field and the read through the name, the reverse of the lines
  // before it.
  v->blank_def.direction[2] = 7.0;
  EXPECT_EQ(UI_VERIFY_blank_axis(v)[2], 7.0);
  UI_VERIFY_last_position(v)[1] = 3.0;
  EXPECT_EQ(v->last_position[1], 3.0);
  UI_VERIFY_last_tool_axis(v)[0] = -1.0;
  EXPECT_EQ(v->last_axis[0], -1.0);
  // The two names differ in wording but reach one field: setting model_current is what makes
  // first_move_done read 1.
  v->model_current = 1;
  EXPECT_EQ(UI_VERIFY_first_move_done(v), 1);
  UI_VERIFY_largest_cut_depth(v) = 0.75;
  EXPECT_EQ(v->cut_depth, 0.75);
}

// ---- object operations ----------------------------------------------------------------

TEST_F(VerifyTest, SetAndAddKeepTheCallersOrderAndTheFirstTolerances) {
  // Set on the operation before it enters a list, because the minima checked at the end are
  // expected to be these two values.
  o.cavity_mill->set_pair(PARAM_ATT_TOLERANCES, {0.02, 0.05});
  UI_VERIFY_s* v = make();
  UI_VERIFY_add_object(v, o.floor_finish);  // starts the list
  EXPECT_EQ(names(v->objects), std::vector<std::string>{"FLOOR_FINISH"});
  UI_VERIFY_add_object(v, o.cavity_mill);
  EXPECT_EQ(names(v->objects), (std::vector<std::string>{"FLOOR_FINISH", "CAVITY_MILL"}));
  // Adding a second object does not move the current operation; it stays the one that started the
  // list.
  EXPECT_EQ(v->current_oper, o.floor_finish);

  UI_VERIFY_set_object(v, o.cavity_mill);  // a new list
  EXPECT_EQ(names(v->objects), std::vector<std::string>{"CAVITY_MILL"});
  EXPECT_EQ(v->current_oper, o.cavity_mill);
  EXPECT_EQ(v->from_navigator, 0);
  EXPECT_DOUBLE_EQ(v->intol_min, 0.02);
  EXPECT_DOUBLE_EQ(v->outtol_min, 0.05);
  UI_VERIFY__add_object(nullptr, o.cavity_mill);  // nothing without a record
}

TEST_F(VerifyTest, NavigatorSelectionComesInProgramOrderWithTheToleranceMinima) {
  // The smaller value of each tolerance sits on a different operation. The minima must therefore
  // be taken separately: 0.01 comes from FLOOR_FINISH and 0.04 from CAVITY_MILL, and no single
  // operation has that pair.
  o.floor_finish->set_pair(PARAM_ATT_TOLERANCES, {0.01, 0.2});
  o.cavity_mill->set_pair(PARAM_ATT_TOLERANCES, {0.3, 0.04});
  // Selected in reverse, with DRILLING (no path) and a group among them.
  select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.drilling, o.floor_finish, o.cavity_mill});
  UI_VERIFY_s* v = make();
  UI_VERIFY_set_navigator(v, ont);
  EXPECT_EQ(v->from_navigator, 1);
  // DRILLING has dropped out for want of a path, and the remaining two stand in program order
  // although they were selected the other way round.
  EXPECT_EQ(names(v->objects), (std::vector<std::string>{"CAVITY_MILL", "FLOOR_FINISH"}));
  EXPECT_EQ(v->current_oper, o.cavity_mill);
  EXPECT_EQ(v->oper_loaded, 1);
  EXPECT_DOUBLE_EQ(v->intol_min, 0.01);
  EXPECT_DOUBLE_EQ(v->outtol_min, 0.04);
  EXPECT_EQ(v->has_special_oper, 0);
  EXPECT_EQ(v->mixed_turning, 0);

  // The program group stands for its operations; excluded and special-kind
  // operations are judged by the core's queries.
  host::cam::set_excluded(o.floor_finish, true);
  // The two marks work differently. Exclusion removes FLOOR_FINISH from the list, while the
  // special kind leaves CAVITY_MILL in it and raises has_special_oper on the record.
  host::cam::set_special_kind(o.cavity_mill, true);
  select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.program});
  UI_VERIFY_set_navigator(v, ont);
  EXPECT_EQ(names(v->objects), std::vector<std::string>{"CAVITY_MILL"});
  EXPECT_EQ(v->has_special_oper, 1);
}

// The old list's operations below the group move to the new list in the
// group's order, an operation listed twice twice; what the group does not
// hold stays in the old list.
TEST_F(VerifyTest, OrderingPlacesRepeatedOperationsTwiceAndLeavesOutsidersBehind) {
  // The ordering step is called directly on two rings made here, so the record's own object list
  // plays no part in the result.
  UI_VERIFY_s* v = make();
  RING_header_s* old_list = RING_create_in_pool_private(pool, __FILE__, __LINE__);
  RING_header_s* new_list = RING_create_in_pool_private(pool, __FILE__, __LINE__);
  for (PARAM* object : {o.floor_finish, o.mill_d12, o.cavity_mill, o.floor_finish})
    RING_append(old_list, RING_KIND_OBJECT, object);
  // Four nodes go in. CAVITY_MILL and the two FLOOR_FINISH entries move over, the tool MILL_D12
  // lies outside the program group and stays, and 3 + 1 accounts for all four.
  UI_VERIFY__order_objects(v, sample.setup().program_root(), old_list, new_list);
  EXPECT_EQ(names(new_list), (std::vector<std::string>{"CAVITY_MILL", "FLOOR_FINISH", "FLOOR_FINISH"}));
  EXPECT_EQ(names(old_list), std::vector<std::string>{o.mill_d12->name()});
  EXPECT_EQ(RING_count(old_list), 1);
  EXPECT_EQ(RING_count(new_list), 3);
  RING_delete(old_list);
  RING_delete(new_list);
}

// Every object below the program root, listed from the last back to the
// first and that four times over (more than the index starts with room
// for), comes out in program order, each four times, and none stays behind.
TEST_F(VerifyTest, OrderingPlacesAWholeReversedListInProgramOrder) {
  UI_VERIFY_s* v = make();
  SETUP& setup = sample.setup();
  std::vector<PARAM*> program;
  // Collects a group's members depth first, with a member placed before its own members. A lambda
  // cannot name itself, so it receives itself as an argument, and the explicit void return type is
  // needed for that recursive call to compile.
  const auto walk = [&](const auto& self, const PARAM* group) -> void {
    for (PARAM* member : setup.members(group)) {
      program.push_back(member);
      self(self, member);
    }
  };
  walk(walk, setup.program_root());
  // With fewer than three objects a reversed list would say little about ordering, so the test
  // stops here if the sample program is that small.
  ASSERT_GT(program.size(), 2u);
  RING_header_s* old_list = RING_create_in_pool_private(pool, __FILE__, __LINE__);
  RING_header_s* new_list = RING_create_in_pool_private(pool, __FILE__, __LINE__);
  // Repeats end up grouped by object and not by round. If the program were A, B, C, the old list
  // would read C B A four times over and the new one A A A A B B B B C C C C.
  constexpr int kRounds = 4;
  for (int round = 0; round < kRounds; ++round)
    for (auto it = program.rbegin(); it != program.rend(); ++it) RING_append(old_list, RING_KIND_OBJECT, *it);
  UI_VERIFY__order_objects(v, setup.program_root(), old_list, new_list);
  std::vector<std::string> expected;
  // Builds that grouped order by inserting each name four times in a row before going on to the
  // next object.
  for (const PARAM* object : program) expected.insert(expected.end(), kRounds, object->name());
  EXPECT_EQ(names(new_list), expected);
  EXPECT_EQ(RING_count(old_list), 0);
  RING_delete(old_list);
  RING_delete(new_list);
}

TEST_F(VerifyTest, EligibilityNeedsAPathWithAMotionAToolAndNoExclusion) {
  // The accepted case comes first. The refusals below differ from it in one respect each, so a
  // failure points at the condition concerned.
  EXPECT_TRUE(UI_VERIFY__can_visualise(o.cavity_mill));
  EXPECT_FALSE(UI_VERIFY__can_visualise(nullptr));
  EXPECT_FALSE(UI_VERIFY__can_visualise(o.drilling)) << "no path";
  EXPECT_FALSE(UI_VERIFY__can_visualise(o.program)) << "not an operation";
  // This path is not empty: it holds the rapid start and no cut. A path of that single event has
  // to be refused like a missing one.
  OPR_set_tool_path(o.floor_finish, path_of(0));
  EXPECT_FALSE(UI_VERIFY__can_visualise(o.floor_finish)) << "nothing after the first event";
  OPR_set_tool_path(o.floor_finish, path_of(2));
  EXPECT_TRUE(UI_VERIFY__can_visualise(o.floor_finish));
  // The operation passed with this same path on the line before, so the refusal that follows can
  // come from the exclusion alone.
  host::cam::set_excluded(o.floor_finish, true);
  EXPECT_FALSE(UI_VERIFY__can_visualise(o.floor_finish));
}

// ---- the dialog -------------------------------------------------------------------------

struct ItemRow {
  // A row's position in kItems is the item's id. The kind and the label are compared with what the
  // dialog recorded when it came up.
  int kind;
  const char* label;
};
// The dialog with the Static page, as the user sees each item.
const ItemRow kItems[] = {
    {MT_KIND_LABEL, ""},          {MT_KIND_LIST, ""},
    {MT_KIND_SCALE, ""},          {MT_KIND_LABEL, "Feed Rate (IPM) 0.000000"},
    {MT_KIND_TAB_BEGIN, ""},      {MT_KIND_PAGE_BEGIN, "Replay"},
    {MT_KIND_LABEL, "Display Options"}, {MT_KIND_OPTION_MENU, "Tool"},
    {MT_KIND_TOGGLE, "2D Material Removal"}, {MT_KIND_SEPARATOR, ""},
    {MT_KIND_LABEL, "Motion Display"}, {MT_KIND_OPTION_MENU, "Display"},
    {MT_KIND_INTEGER, "Number of Motions"}, {MT_KIND_TOGGLE, "Pause at Each Level"},
    {MT_KIND_SEPARATOR, ""},      {MT_KIND_BUTTON, "Check Options"},
    {MT_KIND_PAGE_END, ""},       {MT_KIND_PAGE_BEGIN, "3D Dynamic"},
    {MT_KIND_OPTION_MENU, "Tool Display"}, {MT_KIND_OPTION_MENU, "Display"},
    {MT_KIND_OPTION_MENU, "IPW Resolution"}, {MT_KIND_BUTTON, "Display Options"},
    {MT_KIND_SEPARATOR, ""},      {MT_KIND_OPTION_MENU, "IPW"},
    {MT_KIND_RADIO, "Faceted Solid"}, {MT_KIND_BUTTON_BOX, ""},
    {MT_KIND_BUTTON_BOX, ""},     {MT_KIND_SEPARATOR, ""},
    {MT_KIND_TOGGLE, "Check for IPW Collisions"}, {MT_KIND_TOGGLE, "Check Tool and Holder"},
    {MT_KIND_BUTTON_BOX, ""},     {MT_KIND_SEPARATOR, ""},
    {MT_KIND_BUTTON, "Reset"},    {MT_KIND_SEPARATOR, ""},
    {MT_KIND_TOGGLE, "Suppress Animation"}, {MT_KIND_PAGE_END, ""},
    {MT_KIND_PAGE_BEGIN, "2D Dynamic"}, {MT_KIND_BUTTON_BOX, ""},
    {MT_KIND_SEPARATOR, ""},      {MT_KIND_OPTION_MENU, "Generate IPW"},
    {MT_KIND_TOGGLE, "Save IPW as Component"}, {MT_KIND_SEPARATOR, ""},
    {MT_KIND_LABEL, "Faceted Solid"}, {MT_KIND_RADIO, ""},
    {MT_KIND_BUTTON_BOX, ""},     {MT_KIND_BUTTON, "Show Thickness by Color"},
    {MT_KIND_SEPARATOR, ""},      {MT_KIND_TOGGLE, "Check for IPW Collisions"},
    {MT_KIND_TOGGLE, "Check Tool and Holder"}, {MT_KIND_BUTTON_BOX, ""},
    {MT_KIND_SEPARATOR, ""},      {MT_KIND_BUTTON, "Reset"},
    {MT_KIND_SEPARATOR, ""},      {MT_KIND_TOGGLE, "Suppress Animation"},
    {MT_KIND_PAGE_END, ""},       {MT_KIND_PAGE_BEGIN, "Static"},
    {MT_KIND_LABEL, "Faceted Sheets"}, {MT_KIND_RADIO, ""},
    {MT_KIND_INTEGER, "Static IPW Resolution"}, {MT_KIND_REAL, "Gouge Areas"},
    {MT_KIND_REAL, "Excess Material"}, {MT_KIND_BUTTON_BOX, ""},
    {MT_KIND_BUTTON, "Show Thickness by Color"}, {MT_KIND_PAGE_END, ""},
    {MT_KIND_TAB_END, ""},        {MT_KIND_LABEL, "Animation Speed"},
    {MT_KIND_SCALE, ""},          {MT_KIND_BUTTON, "Rewind to Previous Operation"},
    {MT_KIND_BUTTON, "Step Backward"}, {MT_KIND_BUTTON, "Reverse Play"},
    {MT_KIND_BUTTON, "Play"},     {MT_KIND_BUTTON, "Step"},
    {MT_KIND_BUTTON, "Forward to Next Operation"}, {MT_KIND_BUTTON, "Stop"},
    {MT_KIND_SHOW_HOOK, ""},      {MT_KIND_CLOSE_HOOK, ""},
    {MT_KIND_SELECTION, ""},
};
// Ids run from 0 to 76. The tests below address items by these numbers, so an inserted or removed
// row shifts every later id, and the literal indices, kInsensitiveAtStart and the Static page's
// range 55 to 63 must follow.
static_assert(std::size(kItems) == 77);

// Insensitive when the dialog comes up on Replay with CAVITY_MILL loaded:
// the start-insensitive buttons (all four pages are offered), Stop of the stopped player, and the Replay
// items the rules grey.
const std::set<int> kInsensitiveAtStart = {8, 12, 13, 37, 43, 44, 45, 59, 60, 62, 73};

TEST_F(VerifyTest, DialogItemsAsTheUserSeesThem) {
  // The dialog is built twice because leaving out the Static page renumbers the items after it,
  // and that has to agree with the record's vcr_base and page_items.
  for (bool with_static : {true, false}) {
    SCOPED_TRACE(with_static ? "with the Static page" : "without it");
    visualize_preferences().show_static = with_static;
    UI_VERIFY_s* v = make();
    UI_VERIFY_set_object(v, o.cavity_mill);
    // The user's answers are queued before the run. UI_VERIFY_run takes them while the dialog is
    // up and returns once it has closed, so an answer given after the call would come too late.
    ui.ok();
    EXPECT_EQ(UI_VERIFY_run(v), 1);
    const host::DialogRecord& d = shown();
    EXPECT_EQ(d.title, "Tool Path Visualization");
    EXPECT_EQ(d.cue, "Specify options for visualization of tool path");
    const int count = with_static ? 77 : 68;
    // A fatal check, because the loop below indexes at_show by position and would read past its
    // end if items were lacking.
    ASSERT_EQ(static_cast<int>(d.at_show.size()), count);
    EXPECT_EQ(v->vcr_base, with_static ? 65 : 56);
    EXPECT_EQ(v->page_items[3], with_static ? 55 : 0);
    for (int id = 0; id < 77; ++id) {
      // Turns an id into its position in the dialog. Without the Static page its nine items, 55 to
      // 63, are skipped and later ids move down by nine: id 54 stays 54, id 64 becomes 55 and id
      // 76 becomes 67.
      const int index = with_static ? id : id < 55 ? id : id < 64 ? -1 : id - 9;
      if (index < 0) continue;
      const host::EntrySnapshot& e = d.at_show[static_cast<std::size_t>(index)];
      EXPECT_EQ(e.kind, kItems[id].kind) << "id " << id;
      EXPECT_EQ(e.label, kItems[id].label) << "id " << id;
      EXPECT_EQ(e.sensitive, !kInsensitiveAtStart.count(id)) << "id " << id;
    }
    // Items 25, 7 and 20 come before the Static page, so their ids hold in both rounds without
    // conversion. The Rewind button comes after it and is found from vcr_base.
    const auto& facets = d.at_show[25].choices;
    EXPECT_EQ(facets, (std::vector<std::string>{"Create", "Delete", "Analyze"}));
    EXPECT_EQ(d.at_show[7].choices, (std::vector<std::string>{"On", "Point", "Axis", "Solid", "Assembly"}));
    EXPECT_EQ(d.at_show[20].hidden_choices, std::vector<int>{3}) << "Extra Fine is not offered";
    EXPECT_EQ(d.at_show[static_cast<std::size_t>(v->vcr_base + 2)].pixmap, "vcr_goto_start");
    // The second round starts with a fresh pool. The new one must be stored in the member, since
    // the fixture's destructor deletes whatever it finds there.
    CMEM_private_delete_pool(pool);
    pool = CMEM_private_create_pool("Verify_pool", 1024);
  }
}

TEST_F(VerifyTest, FirstPageFromThePreference) {
  struct Case {
    int preference;
    bool with_static;
    int page;
  };
  // The preference counts pages from 1 and the record from 0, so 2 gives page 1. Values outside 1
  // to 4 give page 0, Replay. Preference 4 gives page 3 when Static is offered and page 2, 2D
  // Dynamic, when it is not.
  const Case cases[] = {{0, true, 0}, {1, true, 0}, {2, true, 1}, {3, true, 2}, {4, true, 3},
                        {5, true, 0}, {-7, true, 0}, {4, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("preference " + std::to_string(c.preference));
    visualize_preferences().ui_page = c.preference;
    visualize_preferences().show_static = c.with_static;
    UI_VERIFY_s* v = make();
    // The preferences are read directly here, so no dialog has to be run to see the chosen page.
    EXPECT_NE(UI_VERIFY__read_preferences(v), nullptr);
    EXPECT_EQ(v->page, c.page);
  }
}

TEST_F(VerifyTest, PreferencesOutOfRangeAreBoundedOrFallBack) {
  auto& p = visualize_preferences();
  // Values out of range are handled in two ways. Sizes and speeds are bounded, so 0 lines becomes
  // 1 and speed 1000 becomes 10, while the menu choices 9, -2 and 40 fall back to choice 0.
  p.slice_list_size = 0;
  p.tool_display = 9;
  p.ipw_resolution = -2;
  p.ipw_type = 40;
  p.anim_speed = 1000;
  UI_VERIFY_s* v = make();
  UI_VERIFY_set_object(v, o.cavity_mill);
  ui.ok();
  UI_VERIFY_run(v);
  EXPECT_EQ(v->prefs->slice_list_size, 1) << "a page of no lines would divide by zero";
  EXPECT_EQ(v->prefs->tool_display, 0);
  EXPECT_EQ(v->ipw_resolution, 0);
  EXPECT_EQ(v->prefs->ipw_type, 0);
  EXPECT_EQ(v->speed, 10);
  // With one line on a page, the number of pages must equal the number of lines in the operation's
  // listing.
  EXPECT_EQ(v->listing_pages, static_cast<int>(CAM_list_path_lines(*OPR_ask_tool_path(o.cavity_mill)).size()));

  // The other end of the range: 1 << 30 lines is cut down to the largest page the module allows.
  p.slice_list_size = 1 << 30;
  UI_VERIFY_s* w = make();
  UI_VERIFY_set_object(w, o.cavity_mill);
  ui.ok();
  UI_VERIFY_run(w);
  EXPECT_EQ(w->prefs->slice_list_size, UI_VERIFY_kMostLinesPerPage);
}

// ---- loading -----------------------------------------------------------------------------

TEST_F(VerifyTest, LoadStateFromTheFirstOperationThatLoads) {
  struct Case {
    const char* what;
    std::vector<PARAM*> objects;
    int page;  // preference, from 1
    // 1 means that an operation was loaded, 0 that the list was gone through and none could be.
    int load_state;
    const char* current;
  };
  OPR_set_tool_path(o.floor_finish, path_of(3));
  const Case cases[] = {
      {"no path first: skipped", {o.drilling, o.floor_finish}, 1, 1, "FLOOR_FINISH"},
      {"nothing to load", {o.drilling}, 1, 0, nullptr},
      {"an empty list", {}, 1, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    visualize_preferences().ui_page = c.page;
    UI_VERIFY_s* v = make();
    // Setting a null object leaves an empty list to add to, which also serves the case that adds
    // nothing.
    UI_VERIFY_set_object(v, nullptr);
    for (PARAM* object : c.objects) UI_VERIFY_add_object(v, object);
    ui.ok();
    UI_VERIFY_run(v);
    EXPECT_EQ(v->load_state, c.load_state);
    // Either side may be null, so null is turned into an empty string before comparing; building a
    // std::string from a null pointer is undefined.
    EXPECT_EQ(v->current_oper ? v->current_oper->name() : std::string(), c.current ? c.current : "");
    EXPECT_EQ(RING_count(v->objects), static_cast<int>(c.objects.size())) << "the others stay for the player";
    const auto& d = shown();
    // Item 5 is the Replay page and item 1 the path listing. Both follow the load state, as does
    // Play, so nothing can be started without a loaded operation.
    EXPECT_EQ(d.at_show[5].sensitive, c.load_state != 0);
    EXPECT_EQ(d.at_show[1].sensitive, c.load_state != 0);
    EXPECT_EQ(d.at_show[static_cast<std::size_t>(v->vcr_base + 5)].sensitive, c.load_state != 0) << "Play";
  }
  // The records are still in the pool at this point, so these zeros come from the end of each run
  // and not from destroying the records.
  EXPECT_EQ(PATH_ENTITY_ask_live_count(), 0) << "every expanded path was deleted";
  EXPECT_EQ(PATH_TEXTARRAY__ask_live_count(), 0);
  EXPECT_EQ(PATH_ask_link_td_count(), 0);
}

TEST_F(VerifyTest, LatheOperationOnThe2DPageIsRefusedThenLoadedOnReplay) {
  // An operation of this type gets the refusal for lathe work on the 2D page; apart from its type,
  // CAVITY_MILL is the one that loads in the other tests.
  o.cavity_mill->set_int(PARAM_ATT_OPERATION_TYPE, 510);
  visualize_preferences().ui_page = 3;  // 2D Dynamic
  UI_VERIFY_s* v = make();
  UI_VERIFY_set_object(v, o.cavity_mill);
  ui.ok();
  UI_VERIFY_run(v);
  ASSERT_FALSE(ui.messages().empty());
  const host::MessageRecord& m = ui.messages().front();
  EXPECT_EQ(m.title, "2D Material Removal");
  EXPECT_EQ(m.lines, (std::vector<std::string>{"2D material removal is not supported\nfor the following type of operations:",
                                                "- Lathe/turning operations", "- WEDM operations"}));
  // The value -1 marks the refusal on the 2D page and differs from 0, which the test above sees
  // when the list holds nothing that loads.
  EXPECT_EQ(v->load_state, -1) << "nothing was loaded on the 2D page";
  EXPECT_EQ(v->page, UI_VERIFY_REPLAY) << "the start switched to Replay and loaded it there";
  EXPECT_TRUE(host::geom::is_tool_path_shown(o.cavity_mill->GetTag()) ||
              host::geom::display_count(host::geom::DisplayRecord::Kind::ShowToolPath) > 0);
}

// The operation's tolerances become 0.001 and 0.001 only when both are 0
// (within the length tolerance); one of them 0 keeps both as they are.
TEST_F(VerifyTest, ToleranceOfPointZeroZeroOneOnlyWhenBothAreZero) {
  OPR_set_tool_path(o.floor_finish, path_of(3, {}));
  UI_VERIFY_s* v = make();
  UI_VERIFY_set_object(v, o.floor_finish);
  // The load is driven by hand here, without a dialog. Preferences and static state are set up
  // once, and then every case makes the node current before loading it.
  v->prefs = UI_VERIFY__read_preferences(v);
  UI_VERIFY__create_static_state(v);
  struct Case {
    double intol, outtol;
    double want_in, want_out;
  } cases[] = {{0.0, 0.0, 0.001, 0.001},
               {1e-12, -1e-12, 0.001, 0.001},
               {0.0, 0.02, 0.0, 0.02},
               {0.03, 0.0, 0.03, 0.0},
               {0.03, 0.02, 0.03, 0.02}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.intol << " " << c.outtol);
    // Must come before the load, which takes the operation's tolerances over into the path checked
    // below.
    o.floor_finish->set_pair(PARAM_ATT_TOLERANCES, {c.intol, c.outtol});
    UI_VERIFY__make_current(v, v->objects->first);
    ASSERT_EQ(UI_VERIFY__load_operation(v), 1);
    EXPECT_DOUBLE_EQ(v->path->intol(), c.want_in);
    EXPECT_DOUBLE_EQ(v->path->outtol(), c.want_out);
    // The order is unload first, then delete the expanded path together with its link. The pointer
    // is cleared so that the next case does not start with a deleted path.
    UI_VERIFY__unload_operation(v);
    OPR_delete_path_and_link(v->path);
    v->path = nullptr;
  }
}

TEST_F(VerifyTest, LoadingBuildsLevelsListingPagesToleranceAndDepths) {
  // The events are the rapid start, a level, cuts 0 to 3, a level, cuts 4 to 6, a level, and cuts
  // 7 and 8. That is ten motions, of which the rapid start precedes the first level and belongs to
  // none.
  OPR_set_tool_path(o.floor_finish, path_of(9, {0, 4, 7}));
  visualize_preferences().slice_list_size = 4;
  UI_VERIFY_s* v = make();
  UI_VERIFY_set_object(v, o.floor_finish);
  v->prefs = UI_VERIFY__read_preferences(v);
  UI_VERIFY__create_static_state(v);

  struct Depth {
    std::vector<std::pair<int, double>> set;
    double expected;
  };
  // Three attributes can supply the cut depth, and in each row the expected depth is the largest
  // value set: 1.5 and 2.5 give 2.5. The values stay on the operation between rounds, which is why
  // a row repeats those of the row before it.
  const Depth depths[] = {{{}, 0.0},
                          {{{336, 1.5}}, 1.5},
                          {{{336, 1.5}, {312, 2.5}}, 2.5},
                          {{{336, 1.5}, {312, 2.5}, {342, 3.5}}, 3.5}};
  for (const Depth& d : depths) {
    for (const auto& [attribute, value] : d.set) o.floor_finish->set_length(attribute, value);
    o.floor_finish->set_pair(PARAM_ATT_TOLERANCES, {0.0, 0.0});
    // The holder option is on in the third round alone. The load has to set use_holder there and
    // clear it again in the fourth, so a value left over from the round before would be noticed.
    o.floor_finish->set_logical(PARAM_ATT_IPW_USE_TOOL_HOLDER, d.set.size() == 2);
    UI_VERIFY__make_current(v, v->objects->first);
    ASSERT_EQ(UI_VERIFY__load_operation(v), 1);
    EXPECT_DOUBLE_EQ(v->max_cut_depth, d.expected);
    EXPECT_EQ(v->move_state.use_holder, d.set.size() == 2 ? 1 : 0);
    // Tolerances of 0 and 0 are 0.001 before the path is expanded in them.
    EXPECT_DOUBLE_EQ(v->path->intol(), 0.001);
    EXPECT_DOUBLE_EQ(v->path->outtol(), 0.001);
    // The data linked to the expanded path must carry the replaced tolerance too, not the 0 stored
    // on the operation.
    EXPECT_DOUBLE_EQ(PATH_ask_link_td(v->oper_path)->intol, 0.001);
    // Levels start at the first motion after each level event.
    ASSERT_EQ(v->level_count, 3);
    const CAM_tool_path& events = v->path->events();
    // Gathers the motions without the level events, so that index 0 is the rapid start and index k
    // + 1 is cut k. The level bounds below are given in these indices.
    std::vector<PATH_event_s*> motions;
    for (PATH_event_s* e = events.first(); e; e = CAM_tool_path::next(e))
      if (e->kind == PATH_EVENT_MOTION) motions.push_back(e);
    // Level 0 covers cuts 0 to 3, which are motions 1 to 4. A level's last event is the motion
    // just before the next level event, or the end of the path for the final one.
    EXPECT_EQ(v->levels[0].first, motions[1]);
    EXPECT_EQ(v->levels[0].last, motions[4]);
    EXPECT_EQ(v->levels[1].first, motions[5]);
    EXPECT_EQ(v->levels[1].last, motions[7]);
    EXPECT_EQ(v->levels[2].first, motions[8]);
    EXPECT_EQ(v->levels[2].last, events.last());
    // 1 RAPID + GOTO, 9 GOTO: 11 lines in pages of 4.
    EXPECT_EQ(v->listing->lines.size(), 11u);
    // Eleven lines at four to a page fill two pages and leave three lines for a third, so the
    // division has to round up.
    EXPECT_EQ(v->listing_pages, 3);
    UI_VERIFY__unload_operation(v);
    OPR_delete_path_and_link(v->path);
  }
  EXPECT_EQ(PATH_TEXTARRAY__ask_live_count(), 0);
  EXPECT_EQ(PATH_ask_link_td_count(), 0);
}

TEST_F(VerifyTest, NavigatorOperationIsHighlightedWhileLoaded) {
  select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.cavity_mill});
  UI_VERIFY_s* v = make();
  UI_VERIFY_set_navigator(v, ont);
  const std::string own_colour = TL_ask_item_color(list(0), row(0, o.cavity_mill));
  std::string colour_while_open;
  // The highlight exists while the operation is loaded, so the colour has to be read by a step
  // that runs inside the dialog. Reading it after the run would show the row already released.
  ui.run("look", [&] { colour_while_open = TL_ask_item_color(list(0), row(0, o.cavity_mill)); }).ok();
  UI_VERIFY_run(v);
  EXPECT_EQ(v->load_state, 1);
  EXPECT_NE(colour_while_open, own_colour) << "highlighted while loaded";
  EXPECT_NE(TL_ask_item_color(list(0), row(0, o.cavity_mill)), colour_while_open) << "not highlighted after the end";
}

// ---- every way out -------------------------------------------------------------------------

struct HostState {
  // The host settings that a run may change and has to put back. The defaulted comparison covers
  // every member, so a setting added here is compared without further work.
  bool undo_locked;
  std::size_t help_depth;
  int abort_level;
  bool triad;
  int refresh_suppression;
  bool piece_part;
  bool mcs_display;
  bool working;
  bool operator==(const HostState&) const = default;
};
HostState host_state() {
  // The values are matched to the members by position, so this order must follow the order of
  // declaration in HostState. Swapping two of the bool values would still compile.
  return {UNDO_ask_undo_button_locked(),      host::help_stack().size(), ABORT_ask_lock_level(),
          DISPLAY_ask_view_triad_visibility(), DISP_ask_auto_refresh_suppression(),
          PART_ask_piece_part_enforcement(),   MCS_ask_display_active(), host::working_indicator()};
}

TEST_F(VerifyTest, EveryWayOutRestoresTheHostAndDecidesTheMark) {
  struct Case {
    const char* what;
    int error;  // raised while the dialog waits; 0 none
    bool ok;
    bool kept;  // the change made while visualising stays
    bool passes_on;
  };
  // OK alone keeps the change. Error 3230000 is treated like Cancel and the run still returns 1,
  // while an unknown error undoes the change, cleans up and is then thrown on to the caller.
  const Case cases[] = {
      {"OK", 0, true, true, false},
      {"Cancel", 0, false, false, false},
      {"the blank dialog's Cancel", 3230000, false, false, false},
      {"another error", 1234567, false, false, true},
  };
  select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.cavity_mill});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HostState before = host_state();
    const int marks = UNDO_ask_mark_count();
    UI_VERIFY_s* v = make();
    UI_VERIFY_set_navigator(v, ont);
    // Counted after the selection is set and before the run, so that paths already on display in
    // the navigator are not blamed on the visualisation.
    const int paths = PATH_ENTITY_ask_live_count();
    HostState during{};
    bool important = false;
    std::size_t live_during = 0;
    // This step runs while the dialog is up. It records the host's state and the pool's use at
    // that moment and then makes a change for the undo mark to keep or take back.
    ui.run("work", [&] {
      during = host_state();
      live_during = host::pool_live_allocations(pool);
      important = UNDO_ask_mark_importance(UNDO_ZQ_find_mark("Tool Path Visualization")) == 1;
      o.floor_finish->set_name("CHANGED");
      if (c.error) throw host::Error(c.error, "raised while visualising");
    });
    // No answer is queued when the step throws, because the error itself ends the dialog. The
    // casts to void give both branches of the conditional one type.
    if (!c.error) c.ok ? (void)ui.ok() : (void)ui.cancel();
    if (c.passes_on) {
      EXPECT_THROW(UI_VERIFY_run(v), host::Error);
    } else {
      EXPECT_EQ(UI_VERIFY_run(v), 1);
    }
    EXPECT_TRUE(during.undo_locked);
    EXPECT_EQ(during.abort_level, before.abort_level + 1);
    EXPECT_FALSE(during.piece_part);
    EXPECT_TRUE(during.working) << "the working indicator is on while the dialog is up";
    EXPECT_TRUE(important) << "the mark is important while the dialog runs";
    // Checked after the throwing case as well, so the cleanup has to run when an error passes
    // through and not just on a normal return.
    EXPECT_EQ(host_state(), before);
    EXPECT_EQ(o.floor_finish->name(), c.kept ? "CHANGED" : "FLOOR_FINISH");
    const UNDO_mark_t mark = UNDO_ZQ_find_mark("Tool Path Visualization");
    EXPECT_EQ(mark != UNDO_kNoMark, c.kept) << "OK keeps the mark, every other way deletes it";
    if (c.kept) {
      EXPECT_EQ(UNDO_ask_mark_importance(mark), 0) << "its importance given back";
    }
    EXPECT_EQ(UNDO_ask_mark_count(), marks + (c.kept ? 1 : 0));
    // The visualisation's expanded paths are gone (after OK the refreshed
    // navigator may show the selected operation's path display again).
    EXPECT_EQ(v->path, nullptr);
    EXPECT_EQ(v->previous_path, nullptr);
    if (!c.kept) {
      EXPECT_EQ(PATH_ENTITY_ask_live_count(), paths);
    }
    EXPECT_EQ(PATH_TEXTARRAY__ask_live_count(), 0);
    EXPECT_EQ(host::pending_workprocs(), 0);
    // The five pairs of work buffers and the listing went back to the pool.
    EXPECT_LE(host::pool_live_allocations(pool) + 11, live_during);
    // The navigator's selection callback is gone: a change reaches nothing.
    EXPECT_EQ(app->AskCBFunction(UI_ONT_CB_SELECTION), nullptr);
    // After OK the rename and the mark are still there. Undoing to the mark and deleting it gives
    // the next case FLOOR_FINISH under its own name and the same number of marks.
    if (c.kept) {
      UNDO_ZQ_undo_to_mark(mark, nullptr);
      UNDO_ZQ_delete_mark(mark, nullptr);
    }
    UI_VERIFY_destroy(v);
  }
}

TEST_F(VerifyTest, EndingOnThe2DPageBeforeItsEngineClosesNoEngine) {
  UI_VERIFY_s* v = make();
  UI_VERIFY_set_object(v, o.cavity_mill);
  v->prefs = UI_VERIFY__read_preferences(v);
  UI_VERIFY__create_static_state(v);
  // The page and the available library alone must not lead to a close. removal_started is still 0,
  // so no engine was opened and the first end leaves the count at 0.
  v->page = UI_VERIFY_2D;
  v->removal_available = 1;
  UI_VERIFY__end(v);
  EXPECT_EQ(host::cam::engine_2d_closes(), 0);
  // The page is set again before the second end, so that it differs from the first in
  // removal_started alone. That flag decides whether the engine is closed.
  v->page = UI_VERIFY_2D;
  v->removal_started = 1;
  UI_VERIFY__end(v);
  EXPECT_EQ(host::cam::engine_2d_closes(), 1);
  EXPECT_FALSE(MKTK_is_initialised());
}

TEST_F(VerifyTest, MissingMaterialRemovalLibraryWarnsOnce) {
  // Makes the start of material removal fail with this code, whose registered text the message has
  // to quote as the reason.
  host::cam::fail_material_removal_start(3295000);
  ERROR_set_code_text(3295000, "mKelp.so not found");
  UI_VERIFY_s* v = make();
  UI_VERIFY_set_object(v, o.cavity_mill);
  ui.ok();
  UI_VERIFY_run(v);
  // A missing library is no reason to give up: the run still brings up the dialog, with one
  // message and removal_available at 0.
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Tool Path Visualization");
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{"Failed to load the mKelp library.",
                                                               "Reason: 'mKelp.so not found'",
                                                               "Dynamic and Static will not be available."}));
  EXPECT_EQ(v->removal_available, 0);
}

// ---- pages and rules --------------------------------------------------------------------------

TEST_F(VerifyTest, HelpContextsFollowThePagesAndBalance) {
  const char* expected[] = {"UI_CAM_VIS_REPLAY", "UI_CAM_VIS_3D_DYNAMIC", "UI_CAM_VIS_DYNAMIC", "UI_CAM_VIS_STATIC"};
  for (int page = 0; page < 4; ++page) {
    // The preference counts from 1, so page 0 is asked for with 1.
    visualize_preferences().ui_page = page + 1;
    UI_VERIFY_s* v = make();
    UI_VERIFY_set_object(v, o.cavity_mill);
    std::vector<std::string> stack;
    // The stack is copied while the dialog is up, since the run removes its context again before
    // it returns. One entry shows that the page's context was pushed once.
    ui.run("help", [&] { stack = host::help_stack(); }).cancel();
    UI_VERIFY_run(v);
    EXPECT_EQ(stack, std::vector<std::string>{expected[page]});
    EXPECT_TRUE(host::help_stack().empty());
    EXPECT_EQ(shown().help_stack, std::vector<std::string>{expected[page]});
  }
}

TEST_F(VerifyTest, EnterHandlersPromptAndFallBackFromAMissingSolidTool) {
  host::cam::set_solid_part_available(o.mill_d12, false);
  // Choice 3 of the menu On, Point, Axis, Solid, Assembly. The solid for the tool cannot be had,
  // so the enter handler reports it and falls back to choice 0, On.
  visualize_preferences().tool_display = 3;  // Solid
  UI_VERIFY_s* v = make();
  UI_VERIFY_set_object(v, o.cavity_mill);
  ui.ok();
  UI_VERIFY_run(v);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Load Solid Tool");
  EXPECT_EQ(ui.messages()[0].lines,
            std::vector<std::string>{"Failed to load or create a solid part\nfor tool \"MILL_D12\"."});
  EXPECT_EQ(v->tool_display_mode, 0);
  EXPECT_EQ(shown().at_show[7].value, "On");
  EXPECT_EQ(UI_prompt_log().back(), "Select tool path event to position tool or use Play to start replay");

  // 3D: back to the first operation, a new collision list.
  OPR_set_tool_path(o.floor_finish, path_of(3));
  // Back to On, so that the runs for the other pages do not ask for the solid tool that is still
  // unavailable.
  visualize_preferences().tool_display = 0;
  visualize_preferences().ui_page = 2;
  UI_VERIFY_s* w = make();
  UI_VERIFY_set_object(w, o.cavity_mill);
  UI_VERIFY_add_object(w, o.floor_finish);
  ui.ok();
  UI_VERIFY_run(w);
  // Two operations are listed, and entering the 3D page must leave the first of them current.
  EXPECT_EQ(w->current_oper, o.cavity_mill);
  EXPECT_NE(w->collisions, nullptr);
  EXPECT_EQ(w->facet_kind_3d, 0);
  EXPECT_EQ(UI_prompt_log().back(), "Choose Step or Play to start dynamic material removal");

  visualize_preferences().ui_page = 4;
  UI_VERIFY_s* s = make();
  UI_VERIFY_set_object(s, o.cavity_mill);
  ui.ok();
  UI_VERIFY_run(s);
  EXPECT_EQ(shown().at_show[57].value, "IPW") << "no static body yet";
  EXPECT_FALSE(shown().at_show[static_cast<std::size_t>(s->vcr_base + 5)].sensitive) << "no player on Static";
  // The whole log is searched, including the runs before this one. The Static prompt must occur
  // once, so entering the page may not issue it twice.
  EXPECT_EQ(std::count(UI_prompt_log().begin(), UI_prompt_log().end(),
                       "Choose Create to start static material removal"),
            1);
}

TEST_F(VerifyTest, ExtraFineOfferedOnlyWithTheVariableAndWithoutSpecialOperations) {
  struct Case {
    bool variable;
    bool special;
    bool offered;
  };
  // The variable is needed but not sufficient: with it set, one special operation in the selection
  // is enough to withhold the choice.
  for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
    if (c.variable)
      host::env_set_overlay("ZQII_CAM_IPW_ENABLE_RGE", "1");
    else
      host::env_unset_overlay("ZQII_CAM_IPW_ENABLE_RGE");
    // Has to be set before the navigator selection is taken over, because that is when the record
    // notes whether a special operation is among its objects.
    host::cam::set_special_kind(o.cavity_mill, c.special);
    select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.cavity_mill});
    visualize_preferences().ui_page = 2;
    UI_VERIFY_s* v = make();
    UI_VERIFY_set_navigator(v, ont);
    // The choice is picked in the one case that offers it, which then also shows its effect on the
    // IPW menu when the dialog closes.
    if (c.offered) ui.set("IPW Resolution", "Extra Fine");
    ui.ok();
    UI_VERIFY_run(v);
    const auto& hidden = shown().at_show[20].hidden_choices;
    EXPECT_EQ(std::find(hidden.begin(), hidden.end(), 3) == hidden.end(), c.offered);
    if (c.offered) {
      EXPECT_EQ(v->ipw_resolution, 3);
      EXPECT_EQ(v->ipw_save, 0);
      EXPECT_FALSE(shown().at_close[23].sensitive) << "IPW save only below Extra Fine";
    }
  }
}

TEST_F(VerifyTest, SensitivityRulesOfTheReplayAnd3DPages) {
  OPR_set_tool_path(o.floor_finish, path_of(5, {2}));
  struct Case {
    const char* what;
    int page;  // preference
    int type;
    // Pairs of an item id and a choice index, so {7, 2} is the Axis choice of the Replay page's
    // Tool menu. One list names choices that must be grey and the other choices that must not be.
    std::vector<std::pair<int, int>> option_insensitive;  // item, choice
    std::vector<std::pair<int, int>> option_sensitive;
  };
  const Case cases[] = {
      {"milling on Replay", 1, 0, {}, {{7, 2}, {11, 1}}},
      {"turning on Replay", 1, 510, {{7, 2}}, {{11, 1}}},
      {"turning on 3D", 2, 560, {{18, 2}, {24, 1}, {24, 2}, {23, 1}}, {{19, 2}}},
      {"milling on 3D", 2, 0, {{24, 1}, {24, 2}, {19, 5}}, {{18, 2}, {23, 1}, {19, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    o.floor_finish->set_int(PARAM_ATT_OPERATION_TYPE, c.type);
    visualize_preferences().ui_page = c.page;
    UI_VERIFY_s* v = make();
    UI_VERIFY_set_object(v, o.floor_finish);
    ui.ok();
    UI_VERIFY_run(v);
    const auto& d = shown();
    // The dialog records the greyed choices of an item. A choice is therefore grey when it is
    // found in that list, and available when the search in the second loop reaches the end.
    for (auto [item, choice] : c.option_insensitive) {
      const auto& off = d.at_show[static_cast<std::size_t>(item)].insensitive_choices;
      EXPECT_NE(std::find(off.begin(), off.end(), choice), off.end()) << item << "/" << choice;
    }
    for (auto [item, choice] : c.option_sensitive) {
      const auto& off = d.at_show[static_cast<std::size_t>(item)].insensitive_choices;
      EXPECT_EQ(std::find(off.begin(), off.end(), choice), off.end()) << item << "/" << choice;
    }
    if (c.page == 1) {
      EXPECT_EQ(d.at_show[15].sensitive, c.type == 0) << "Check Options";
    }
    if (c.page == 2) {
      // This concerns the whole item and not single choices: the radio stays grey until there is a
      // 3D model, while the button box at 26 is available at once.
      EXPECT_FALSE(d.at_show[24].sensitive) << "no 3D model yet";
      EXPECT_TRUE(d.at_show[26].sensitive);
      EXPECT_EQ(d.at_show[20].sensitive, c.type == 0);
    }
  }
}

TEST_F(VerifyTest, PointToolIsForcedForAToolShownOnlyAsAPoint) {
  host::cam::set_tool_kind(o.cavity_mill, -1);
  UI_VERIFY_s* v = make();
  UI_VERIFY_set_object(v, o.cavity_mill);
  ui.ok();
  UI_VERIFY_run(v);
  // Mode 1 is Point. The preference is not set here, so the change comes from the tool's kind.
  EXPECT_EQ(v->tool_display_mode, 1);
  EXPECT_EQ(shown().at_close[7].value, "Point");
  // Point replaces the other displays but not Axis: the call still reports that the tool is a
  // point tool and leaves mode 2 alone.
  v->tool_display_mode = 2;  // Axis stays
  EXPECT_TRUE(UI_VERIFY__force_point_tool(v));
  EXPECT_EQ(v->tool_display_mode, 2);
  EXPECT_FALSE(UI_VERIFY__allow_2d(v));
}

TEST_F(VerifyTest, SuppressAnimationPromptsAndGreysThePlayer) {
  visualize_preferences().ui_page = 2;
  UI_VERIFY_s* v = make();
  UI_VERIFY_set_object(v, o.cavity_mill);
  // The label Suppress Animation occurs on both dynamic pages, so the page's name goes in front to
  // pick the right toggle.
  ui.set("3D Dynamic/Suppress Animation", "on").ok();
  UI_VERIFY_run(v);
  EXPECT_EQ(v->suppress_3d, 1);
  EXPECT_NE(std::find(UI_prompt_log().begin(), UI_prompt_log().end(),
                      "Choose Forward to Next Operation to start dynamic material removal"),
            UI_prompt_log().end());
  // Read at closing and not at showing, because the toggle is switched while the dialog is open
  // and the player's buttons turn grey as a result.
  const auto& d = shown();
  EXPECT_FALSE(d.at_close[static_cast<std::size_t>(v->vcr_base + 5)].sensitive) << "Play";
  EXPECT_FALSE(d.at_close[static_cast<std::size_t>(v->vcr_base + 1)].sensitive) << "speed while suppressed";
}

TEST_F(VerifyTest, NavigatorReselectionWhileTheDialogIsOpen) {
  OPR_set_tool_path(o.floor_finish, path_of(4));
  select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.cavity_mill, o.floor_finish});
  UI_VERIFY_s* v = make();
  UI_VERIFY_set_navigator(v, ont);
  PATH_event_s* loaded_first = nullptr;
  // Starts at a value that is not the expected answer, so the check after the run also fails if
  // the step that sets it did not take place.
  int refused = -1;
  ui.run("keep the first", [&] {
      // The first event's address identifies the loaded path. If it is the same after the repeated
      // selection, the operation was not unloaded and loaded again.
      loaded_first = v->first_event;
      // The navigator reports its selection again: CAVITY_MILL stays first.
      UI_ONT_exec_cb_statements(app, UI_ONT_CB_SELECTION, UI_ONT_REASON_SELECT, UI_ONT_VALUE_SELECTION, false);
    })
      .run("same path", [&] {
        EXPECT_EQ(v->first_event, loaded_first) << "the loaded operation is kept";
        EXPECT_EQ(v->current_node, v->objects->first);
      })
      .run("animating", [&] {
        // The navigator calls it with the record as the callback's client data.
        UI_VERIFY__animation_workproc() = 7;
        // The callback finds its record through client_data. The navigator's own value is saved
        // and put back, and the work procedure returns to 0, so that the later reselections are
        // not refused as this one is.
        void* running = ont->client_data;
        ont->client_data = v;
        refused = UI_VERIFY__navigator_selection(ont);
        ont->client_data = running;
        UI_VERIFY__animation_workproc() = 0;
      })
      .run("another first", [&] { select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.floor_finish}); })
      .run("check", [&] { EXPECT_EQ(v->current_oper, o.floor_finish); })
      .run("nothing left", [&] { select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.drilling}); })
      .ok();
  UI_VERIFY_run(v);
  // While an animation is running the selection is refused, so the list the player is working
  // through does not change under it.
  EXPECT_EQ(refused, UI_ONT_ERR_NO_ITEM);
  EXPECT_EQ(v->navigator_changed, 1);
  // The last step selects DRILLING, which has no path, so the list ends up empty, no operation is
  // current, and the dialog closes with the listing, the Replay page and Play out of use.
  EXPECT_EQ(v->current_oper, nullptr);
  EXPECT_EQ(RING_count(v->objects), 0);
  const auto& d = shown();
  EXPECT_TRUE(d.at_close[1].choices.empty()) << "the listing is emptied";
  EXPECT_FALSE(d.at_close[5].sensitive);
  EXPECT_FALSE(d.at_close[static_cast<std::size_t>(v->vcr_base + 5)].sensitive);
}

}  // namespace
}  // namespace verify_test
