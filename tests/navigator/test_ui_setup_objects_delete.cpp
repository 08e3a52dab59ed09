// The delete command of the navigator: its checks, the list of objects it
// deletes, the tool displays it hands over, and the undo of a failed delete.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"
#include "host/ring.hpp"
#include "host/toolkit/selection_sync.hpp"
#include "navigator/ui_setup_objects.hpp"
#include "navigator_fixture.hpp"
#include "platform/ring.hpp"
#include "setup_dump.hpp"
#include "tools/CamUI_ToolDisplayFactory.hpp"

namespace {

using navigator_testing::NavigatorTest;


// The constructor points the navigator's client data at the sample's record. What the command
// reports as deleted therefore lands in sample.record(), where the tests read it back.
class SetupDeleteTest : public NavigatorTest {
 protected:
  SetupDeleteTest() { ont->client_data = &sample.record(); }

  // Writes the whole setup as text. Two equal dumps are how the tests conclude that a refused
  // command changed nothing or that an undo restored everything.
  std::string dump() { return host::testing::dump_setup(setup()); }
  static bool has_mark(const char* name) {
    for (const auto& mark : host::undo_marks())
      if (mark.name == name) return true;
    return false;
  }
};

// A refused command returns 1, shows exactly one box, and leaves the setup, the number of undo
// marks and the list of deleted tags as they were.
TEST_F(SetupDeleteTest, ChecksStopTheCommandAndChangeNothing) {
  // This system object is paired with an ordinary operation in the third case, so one such object
  // is enough to refuse the whole selection; the operation must survive too.
  PARAM* unused = CAM_ask_members(SETUP_ask_root(&setup(), 0)).front();
  struct Case {
    const char* what;
    int view;
    std::vector<PARAM*> selected;
    const char* title;
  } cases[] = {
      {"nothing selected", UI_ONT_PROGRAM_ORDER_VIEW, {}, "No Object"},
      // The view is checked before the system object.
      {"clipboard view", UI_ONT_CLIPBOARD_VIEW, {setup().clipboard_root()}, "Clipboard"},
      {"a system object", UI_ONT_PROGRAM_ORDER_VIEW, {objects().cavity_mill, unused}, "System Object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The view is set both through the call and in the field, and the tree is then refreshed from
    // that view's root, so that tree and field agree before anything is selected.
    UI_ONT_switch_view(ont, static_cast<UI_ONT_tree_mode_t>(c.view));
    ont->view = c.view;
    UI_ONT_refresh_tree(ont, SETUP_ask_root(&setup(), c.view));
    // The cases share one navigator, so what an earlier case selected has to be dropped first.
    UI_ONT__deselect_all_nodes(ont);
    platform::RingPtr ring(RING_create_private(__FILE__, __LINE__));
    for (PARAM* object : c.selected) RING_append(ring.get(), 114, object);
    // The empty case skips the selecting call. A selection that fails ends the test, because the
    // command would otherwise be refused for the wrong reason.
    if (!c.selected.empty()) { ASSERT_EQ(UI_ONT_select_nodes(ont, ring.get(), false), 0); }
    // These values are taken after the view switch and the selection, so any difference found
    // later comes from the command itself.
    const std::string before = dump();
    const std::size_t messages = ui.messages().size();
    const int marks = UNDO_ask_mark_count();

    EXPECT_EQ(UI_SETUP__edit_delete(ont), 1);
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().title, c.title);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(UNDO_ask_mark_count(), marks);
    EXPECT_TRUE(sample.record().deleted().empty());
  }
}

// An object below another object of the list is deleted with it, wherever
// the two stand in the list; an object listed twice is listed once.
TEST_F(SetupDeleteTest, DeletionListLeavesOutWhatLiesBelowAnotherObjectInAnyOrder) {
  const auto& o = objects();
  // Being below counts in every view, not just the program order: the operation, mill_d12 and
  // drill_d6 give only the two tools, because the operation hangs below mill_d12 in another view.
  struct Case {
    const char* what;
    std::vector<PARAM*> objects;
    std::vector<PARAM*> listed;
  } cases[] = {
      {"program first", {o.program, o.cavity_mill}, {o.program}},
      {"operation first", {o.cavity_mill, o.program}, {o.program}},
      {"operations around their program", {o.drilling, o.program, o.floor_finish}, {o.program}},
      {"below in another view", {o.cavity_mill, o.mill_d12, o.drill_d6}, {o.mill_d12, o.drill_d6}},
      {"twice", {o.drilling, o.drilling, o.floor_finish}, {o.drilling, o.floor_finish}},
      {"unrelated", {o.floor_finish, o.mill_rough}, {o.floor_finish, o.mill_rough}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The output has room for as many tags as there are objects. That is enough, since the list
    // leaves objects out and adds none.
    std::vector<std::uint32_t> tags(c.objects.size());
    const int count = UI_SETUP__deletion_list(c.objects.data(), static_cast<int>(c.objects.size()), tags.data());
    // The returned count is the valid part of the buffer: drilling, drilling, floor_finish needs
    // three places but fills two.
    tags.resize(static_cast<std::size_t>(count));
    std::vector<std::uint32_t> expected;
    for (PARAM* object : c.listed) expected.push_back(object->GetTag());
    // Comparing whole vectors also checks the order: the objects that remain keep the order in
    // which they were given.
    EXPECT_EQ(tags, expected);
  }
}

// Both passes work on the same setup. The undo at the end of the first pass brings the program
// back, so that the second can delete it again with the selection reversed.
TEST_F(SetupDeleteTest, ProgramAndOneOfItsOperationsAreDeletedOnceInEitherOrder) {
  const auto& o = objects();
  for (bool operation_first : {false, true}) {
    SCOPED_TRACE(operation_first ? "operation selected first" : "program selected first");
    const std::string before = dump();
    if (operation_first)
      select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.floor_finish, o.program});
    else
      select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.program, o.floor_finish});
    // The journal already holds lines at this point; its length is kept so that only what this
    // command adds is searched.
    const std::size_t lines = host::journal().size();

    EXPECT_EQ(UI_SETUP__edit_delete(ont), UI_SETUP_kDeleted);
    // Four objects go, but one tag is reported: the operations leave as part of their program.
    EXPECT_EQ(sample.record().deleted(), std::vector<unsigned>{o.program->GetTag()});
    // The operations that were not selected must be gone as well, both from the setup and from the
    // rows of the view.
    for (PARAM* gone : {o.program, o.cavity_mill, o.floor_finish, o.drilling}) {
      EXPECT_FALSE(setup().holds(gone)) << gone->name();
      EXPECT_EQ(row(UI_ONT_PROGRAM_ORDER_VIEW, gone), nullptr) << gone->name();
    }
    ASSERT_TRUE(has_mark("Delete"));
    const std::vector<std::string> written(host::journal().begin() + static_cast<long>(lines), host::journal().end());
    // The journal line carries the count and the tags, so a doubled operation would show here as a
    // 2 and a second tag.
    EXPECT_NE(std::find(written.begin(), written.end(),
                        "Update.AddObjectsToDelete(1, [" + std::to_string(o.program->GetTag()) + "])"),
              written.end());
    // After the delete, the clipboard root names the view the objects were taken from.
    EXPECT_EQ(CAM_clipboard_ask_source_view(setup().clipboard_root()), UI_ONT_PROGRAM_ORDER_VIEW);

    // The "Delete" mark is the command's undo step.
    UNDO_ZQ_undo_to_mark(UNDO_ZQ_find_mark("Delete"), nullptr);
    // The mark is removed once it has been used; otherwise the second pass would find this one and
    // has_mark would prove nothing.
    UNDO_ZQ_delete_mark(UNDO_ZQ_find_mark("Delete"), nullptr);
    EXPECT_EQ(dump(), before);
    // The undo restores the model, and the trees are then refreshed so that the next pass finds
    // rows to select.
    UI_ONT_refresh_all_trees(ont);
    // The record collects tags across commands, and the second pass expects a list of exactly one.
    const_cast<std::vector<unsigned>&>(sample.record().deleted()).clear();
  }
}

// Only the holder is selected, yet the displays of the three tools below it must be handed to the
// application.
TEST_F(SetupDeleteTest, MachineToolViewHandsTheToolDisplaysOverBeforeDeleting) {
  PARAM* machine = SETUP_ask_root(&setup(), UI_ONT_MACHINE_TOOL_VIEW);
  PARAM* holder = setup().create_group(CAM_CLASS_NCMCT_HEAD, "HOLDER", machine);
  std::vector<PARAM*> tools;
  for (const char* name : {"T1", "T2", "T3"}) {
    PARAM* tool = setup().create_group(CAM_CLASS_CUTTER, name, holder);
    ZQS::CamUI::ToolDisplay* display = ZQS::CamUI::ToolDisplayFactory::Create(tool, 1);
    CUTTER_set_tool_display(tool, display);
    tools.push_back(tool);
  }
  UI_ONT_refresh_all_trees(ont);
  select_in_view(UI_ONT_MACHINE_TOOL_VIEW, {holder});
  // Both counts are read after the tools got their displays, so they serve as the baseline for the
  // command alone.
  const int registered = app->GetNumberOfRegisteredToolDisplayObj();
  const int alive = ZQS::CamUI::DisplayObjectCount();

  EXPECT_EQ(UI_SETUP__edit_delete(ont), UI_SETUP_kDeleted);
  ASSERT_EQ(app->GetNumberOfRegisteredToolDisplayObj(), registered + 3);
  for (int i = 0; i < 3; ++i) {
    // Handing over means that the tool lets go of its display, while the display itself lives on:
    // the number of registered displays grows by three and the number of display objects stays the
    // same.
    EXPECT_EQ(CUTTER_ask_tool_display(tools[static_cast<std::size_t>(i)]), nullptr);
    EXPECT_FALSE(setup().holds(tools[static_cast<std::size_t>(i)]));
  }
  EXPECT_EQ(ZQS::CamUI::DisplayObjectCount(), alive) << "the navigator disposes of them later";
  EXPECT_EQ(sample.record().deleted(), std::vector<unsigned>{holder->GetTag()});
}

// A feature navigator and a details panel that count what the deletion asks
// of them: classes of the object model derived from the feature navigator's.
struct CountingNavigator : ZQS::CamUI::MfNavApp {
  // The registrant gets the address of this id and make() reads it, so each test class needs one
  // of its own beside the one it would inherit.
  static int ThisClassId;
  int updates = 0;
  void Update() override { ++updates; }
};
struct CountingPanel : ZQS::CamUI::MfNavDetailsPanel {
  static int ThisClassId;
  int clears = 0;
  void Clear() override { ++clears; }
};
int CountingNavigator::ThisClassId = 0;
int CountingPanel::ThisClassId = 0;

// Registers a test class for the scope.
template <class T>
class TestClass {
 public:
  // The class has to be registered under its base's name before make() can create it by its id.
  TestClass(const char* name, const char* base)
      : registrant_(new ZQS::OM::ClassRegistrant(name, 0, nullptr, &T::ThisClassId, 0, ZQS::OM::kRegistrantVersion, 0,
                                                 nullptr, base, "Test", 0, nullptr, 0,
                                                 ZQS::OM::create_in_place<T>, ZQS::OM::size_of_class<T>, nullptr,
                                                 nullptr)) {}
  // Objects obtained from make() must be deleted before this runs, since their class is withdrawn
  // here.
  ~TestClass() { ZQS::OM::ClassRegistrant::Destroy(registrant_); }
  // Copying is ruled out because two copies would destroy the same registrant.
  TestClass(const TestClass&) = delete;
  TestClass& operator=(const TestClass&) = delete;
  // The caller owns the object and gives it back with OM_delete_object.
  T* make() { return static_cast<T*>(ZQS::OM::ObjectFactory::CreateObject(T::ThisClassId, 1)); }

 private:
  ZQS::OM::ClassRegistrant* registrant_;
};

TEST_F(SetupDeleteTest, DeletionReportsToTheSelectionServiceAndTheFeatureNavigator) {
  TestClass<CountingNavigator> navigator_class("Test::CountingNavigator", "ZQS::CamUI::MfNavApp");
  TestClass<CountingPanel> panel_class("Test::CountingPanel", "ZQS::CamUI::MfNavDetailsPanel");
  CountingNavigator& mfn = *navigator_class.make();
  CountingPanel& panel = *panel_class.make();
  // The command reaches the navigator through the record, and the panel through the navigator.
  mfn.SetDetailsPanel(&panel);
  sample.record().mfn = &mfn;
  struct Case {
    PARAM* object;
    int view;
    int updates;
  } cases[] = {{objects().drilling, UI_ONT_PROGRAM_ORDER_VIEW, 0}, {objects().mcs_mill, UI_ONT_GEOMETRY_VIEW, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object->name());
    // The counters start at zero for each case, so the expected numbers are per deletion and not
    // running totals.
    panel.clears = 0;
    mfn.updates = 0;
    select_in_view(c.view, {c.object});
    EXPECT_EQ(UI_SETUP__edit_delete(ont), UI_SETUP_kDeleted);
    // The panel is cleared once for either object; only the update depends on what was deleted.
    EXPECT_EQ(panel.clears, 1);
    EXPECT_EQ(mfn.updates, c.updates) << "only a milling orientation or feature geometry updates it";
    const auto& deleted = host::deleted_reports();
    EXPECT_NE(std::find(deleted.begin(), deleted.end(), c.object->GetTag()), deleted.end());
  }
  // The record lets go of the navigator before it is deleted, so it never holds a pointer to a
  // dead object.
  sample.record().mfn = nullptr;
  UNDO_ZQ_delete_all_marks();
  OM_delete_object(&mfn);
  OM_delete_object(&panel);
}

// The deletion fails after the rows left the views: the model is undone and
// the views show the rows again; no mark is left behind.
TEST_F(SetupDeleteTest, FailedDeleteUndoesTheModelAndShowsTheRowsAgain) {
  // Raises in the update step, which is how the test makes a deletion fail once it is under way.
  struct FailingUpdate : ZQS::JAM::Update {
    void DoUpdate(int, int) override { ERROR_raise(4711, __FILE__, __LINE__, "the part cannot be updated"); }
  };
  // The command gets its updater from the journal by name, so registering this one under "Update"
  // puts the failure in its path.
  host::register_journal_interface("Update", [] { return std::make_unique<FailingUpdate>(); });
  const auto& o = objects();
  select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.cavity_mill});
  const std::string before = dump();
  const int marks = UNDO_ask_mark_count();

  // Code and text are both checked, hence the explicit catch: the code 4711 passes through
  // unchanged, while the text is replaced by the command's own.
  try {
    UI_SETUP__edit_delete(ont);
    FAIL() << "the failure is raised";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), 4711);
    EXPECT_EQ(error.message(), "Fail to delete objects");
  }
  EXPECT_EQ(dump(), before);
  EXPECT_EQ(UNDO_ask_mark_count(), marks);
  EXPECT_FALSE(has_mark("Delete"));
  // The range stops short of the clipboard view; the operation must have its row again in each
  // view before that.
  for (int view = UI_ONT_PROGRAM_ORDER_VIEW; view < UI_ONT_CLIPBOARD_VIEW; ++view) {
    SCOPED_TRACE(view);
    UI_ONT_switch_view(ont, static_cast<UI_ONT_tree_mode_t>(view));
    EXPECT_NE(row(view, o.cavity_mill), nullptr);
  }
}

}  // namespace
