// The setup commands beside delete: adopt, approve and unapprove, customize,
// the move between groups, the display refresh and the removal of the 2D
// turning workpiece.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui_cstd_utils.hpp"
#include "framework/ui_param.hpp"
#include "host/cam/builder.hpp"
#include "host/cam/knowledge.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/geom/update.hpp"
#include "host/journal.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/uifw.hpp"
#include "navigator/ui_setup_objects.hpp"
#include "navigator_fixture.hpp"
#include "setup_dump.hpp"
#include "tools/CamUI_OntToolPathDisplay.hpp"
#include "tools/CamUI_ToolDisplayFactory.hpp"

namespace {

using navigator_testing::NavigatorTest;


// The navigator commands are handed just the tree, so the sample's record is attached to it before
// a test calls one. The dump turns the whole setup into text, which lets a test show that a
// refused command changed nothing.
class SetupObjectsTest : public NavigatorTest {
 protected:
  SetupObjectsTest() { ont->client_data = &sample.record(); }
  std::string dump() { return host::testing::dump_setup(setup()); }
};

// ---- adopt -------------------------------------------------------------------

TEST_F(SetupObjectsTest, AdoptListsObjectsWithoutKnowledgeAttributesAndAdoptsNone) {
  // Adoption is all or nothing. CAVITY_MILL has an attribute and could be adopted, but the other
  // two have none, so it must stay unadopted as well.
  const auto& o = objects();
  o.cavity_mill->add_kbe_attribute("tool_diameter");
  // An empty name forces the fallback text, built from the object's address and tag.
  o.drilling->set_name("");
  select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.cavity_mill, o.floor_finish, o.drilling});
  // Compared at the end to show that a refused command leaves no undo mark behind.
  const int marks = UNDO_ask_mark_count();

  EXPECT_EQ(UI_SETUP__edit_adopt(ont), 1);
  ASSERT_EQ(ui.messages().size(), 1u);
  const auto& box = ui.messages()[0];
  EXPECT_EQ(box.title, "Unadoptable Objects");
  EXPECT_EQ(box.kind, host::MessageKind::Information);
  char pointer[32];
  // The format gives bare hexadecimal digits, so the 0x prefix comes from the expected text below.
  std::snprintf(pointer, sizeof pointer, "%" PRIxPTR, reinterpret_cast<std::uintptr_t>(o.drilling));
  EXPECT_EQ(box.lines, (std::vector<std::string>{"The following items have no exposed parameters:", "FLOOR_FINISH",
                                                 std::string("Unnamed Object 0x") + pointer + " with tag " +
                                                     std::to_string(o.drilling->GetTag())}));
  for (PARAM* object : {o.cavity_mill, o.floor_finish, o.drilling}) EXPECT_FALSE(KLINK_is_adopted(object));
  EXPECT_EQ(UNDO_ask_mark_count(), marks);
}

TEST_F(SetupObjectsTest, AdoptAdoptsEachObjectInsideItsMark) {
  const auto& o = objects();
  // One attribute on each object is enough to pass the check that makes the previous test fail.
  for (PARAM* object : {o.cavity_mill, o.floor_finish}) object->add_kbe_attribute("tool_diameter");
  select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.cavity_mill, o.floor_finish});
  const std::string before = dump();
  // The count may rise by one only, so the two adoptions share a single update.
  const int updates = host::geom::update_count();

  EXPECT_EQ(UI_SETUP__edit_adopt(ont), 0);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(KLINK_ask_adopted_name(o.cavity_mill), "Root:CAVITY_MILL");
  EXPECT_EQ(KLINK_ask_adopted_name(o.floor_finish), "Root:FLOOR_FINISH");
  EXPECT_EQ(host::geom::update_count(), updates + 1);
  // The command does not return its mark, so it is looked up by name. Undoing to it must take the
  // adoption back.
  const int mark = UNDO_ZQ_find_mark("Adopt Object");
  ASSERT_NE(mark, UNDO_kNoMark);
  ZID_arssion_undo_mark(mark);
  EXPECT_FALSE(KLINK_is_adopted(o.cavity_mill)) << "the mark is the command's undo step";
  // Marks are global to the session and would otherwise still be there for later tests.
  UNDO_ZQ_delete_all_marks();
}

TEST_F(SetupObjectsTest, AdoptChecksClipboardViewFirst) {
  // Nothing is selected in either row. The clipboard row must still complain about the view, which
  // shows that the view is checked before the selection.
  struct Case {
    int view;
    bool select_something;
    const char* title;
  } cases[] = {{UI_ONT_CLIPBOARD_VIEW, false, "Clipboard"}, {UI_ONT_PROGRAM_ORDER_VIEW, false, "No Object"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    UI_ONT_switch_view(ont, static_cast<UI_ONT_tree_mode_t>(c.view));
    ont->view = c.view;
    // Messages add up over the rows, so each row counts from the number already shown.
    const std::size_t shown = ui.messages().size();
    EXPECT_EQ(UI_SETUP__edit_adopt(ont), 1);
    ASSERT_EQ(ui.messages().size(), shown + 1);
    EXPECT_EQ(ui.messages().back().title, c.title);
  }
}

// ---- approve and unapprove ---------------------------------------------------

TEST_F(SetupObjectsTest, ApproveAndUnapproveReachTheModelThroughTheSetupInterface) {
  const auto& o = objects();
  const std::size_t lines = host::journal().size();
  // The command returns 1 here and also after a real approval, so the length of the journal tells
  // whether the model was called.
  EXPECT_EQ(UI_SETUP__object_approve(ont), 1);
  EXPECT_EQ(host::journal().size(), lines) << "nothing selected: nothing to approve";

  select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {o.cavity_mill});
  const std::string tags = "[" + std::to_string(o.cavity_mill->GetTag()) + "]";
  const std::string setup_tag = std::to_string(setup().tag());
  EXPECT_EQ(UI_SETUP__object_approve(ont), 1);
  // Approval gives status 4 and unapproval brings back 0. The journal line also shows the route
  // taken, with the setup's tag, the count 1 and the list holding the one tag.
  EXPECT_EQ(CAM_ask_status(o.cavity_mill), 4);
  EXPECT_EQ(host::journal().back(), "CAM.CAMSetup.Approve(" + setup_tag + ", 1, " + tags + ")");
  EXPECT_EQ(UI_SETUP__object_unapprove(ont), 1);
  EXPECT_EQ(CAM_ask_status(o.cavity_mill), 0);
  EXPECT_EQ(host::journal().back(), "CAM.CAMSetup.Unapprove(" + setup_tag + ", 1, " + tags + ")");
  EXPECT_TRUE(ui.messages().empty()) << "no checks, no messages";
}

// ---- customize -----------------------------------------------------------------

// A dialog class that answers its three lists in single blocks, as a class
// that makes them per call does; the command frees them.
std::vector<std::vector<int>> g_lists;  // available, default, current (ids)

// Builds a list in the form the command frees: a header and an array of items, each its own
// persistent block. With no ids the count is 0 and the array stays null, so nothing of size zero
// is allocated. Item 4001 is named "Item 4001".
CAM_items_list_s* make_list(const std::vector<int>& ids) {
  auto* list = static_cast<CAM_items_list_s*>(CMEM_private_alloc_persistent(sizeof(CAM_items_list_s), __FILE__, __LINE__));
  list->count = static_cast<int>(ids.size());
  list->items = ids.empty() ? nullptr
                            : static_cast<CAM_item_id_s*>(CMEM_private_alloc_persistent(
                                  ids.size() * sizeof(CAM_item_id_s), __FILE__, __LINE__));
  for (std::size_t i = 0; i < ids.size(); ++i)
    UI_CSTD_set_item_id(&list->items[i], ids[i], ("Item " + std::to_string(ids[i])).c_str());
  return list;
}

// The mode is the index into g_lists: 0 available, 1 default, 2 current. A mode outside the lists
// gives null, and so does an empty available list, which is how a class says that it cannot be
// customized. An empty default or current list still comes back as a real list with count 0.
CAM_items_list_s* customize_lists(UI_CSTD_s*, int mode) {
  if (mode < 0 || mode >= static_cast<int>(g_lists.size()) || (mode == 0 && g_lists[0].empty())) return nullptr;
  return make_list(g_lists[static_cast<std::size_t>(mode)]);
}

UI_PARAM_descriptor_s g_customize_class;
DescriptorWord* customize_class() {
  // The table starts from the entries of the UI_PARAM class and replaces just entry 113, inside
  // the guard, so repeated calls return the same table. The lists are looked up when the entry is
  // called, so a test can change g_lists without a new class.
  if (begin_class_setup(g_customize_class, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, 9157))
    set_descriptor_entry<113>(g_customize_class.entries, customize_lists);
  return g_customize_class.entries;
}

// Owns at most one dialog at a time and releases it through the dialog's own class entry 2. The
// lists are global and one test empties the first, so the constructor fills them again for each
// test.
class CustomizeTest : public SetupObjectsTest {
 protected:
  CustomizeTest() { g_lists = {{4001, 4002, 4003}, {4001}, {4001, 4002}}; }
  ~CustomizeTest() override {
    if (dialog) UI_CSTD_entry<2>(&dialog->head)(&dialog->head);
  }
  // Overwrites the dialog pointer without releasing the old one, so a caller that makes a second
  // dialog must release the first beforehand.
  UI_PARAM_s* make(PARAM* object) {
    CMEM_pool_s* pool = CMEM_private_create_pool("CustomizeTest", 1024);
    dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, customize_class(), __FILE__, __LINE__);
    dialog->param = object;
    return dialog;
  }
  // Reduces items to their ids in order, so comparisons cover the choice and sequence of items but
  // not their names.
  static std::vector<int> ids(const std::vector<CAM_item_id_s>& items) {
    std::vector<int> out;
    for (const CAM_item_id_s& item : items) out.push_back(item.id);
    return out;
  }
  UI_PARAM_s* dialog = nullptr;
};

TEST_F(CustomizeTest, RefusesDividedOperationsAndClassesWithoutAvailableItems) {
  const auto& o = objects();
  // FLOOR_FINISH becomes a part of the divided CAVITY_MILL, which is what the first row needs to
  // be refused although its items are available.
  OPR_set_divided(o.cavity_mill, {o.floor_finish});
  struct Case {
    const char* what;
    PARAM* object;
    bool available;
  } cases[] = {{"divided operation", o.floor_finish, true}, {"no available items", o.drilling, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptying the list makes customize_lists answer null for mode 0, the second reason for a
    // refusal.
    if (!c.available) g_lists[0].clear();
    // The pointer still holds the released dialog after this, so make must follow at once.
    // Otherwise the destructor would release it a second time.
    if (dialog) UI_CSTD_entry<2>(&dialog->head)(&dialog->head);
    make(c.object);
    const std::size_t shown = ui.messages().size();
    EXPECT_EQ(UI_SETUP__customize(dialog), -3);
    ASSERT_EQ(ui.messages().size(), shown + 1);
    EXPECT_EQ(ui.messages().back().title, "Customize Error");
    EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"Cannot customize this dialog."});
    EXPECT_TRUE(ui.builders().empty());
    EXPECT_TRUE(c.object->custom_list().empty());
  }
}

TEST_F(CustomizeTest, OkStoresTheCustomListAndAsksForARebuild) {
  PARAM* object = objects().cavity_mill;
  make(object);
  bool in_edit_mode = false;
  std::string status;
  // Runs while the dialog is open. Edit mode and the status line exist only for that time, so they
  // are copied here and checked after the command has returned.
  ui.builder(true, [&](ZQS::OM::Object* data) {
    auto* builder = dynamic_cast<ZQS::CamBuilder::CustomizeBuilder*>(data);
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(ids(builder->GetCustomList()), (std::vector<int>{4001, 4002})) << "starts as the current list";
    EXPECT_TRUE(builder->AddItem(4003));
    in_edit_mode = PARAM_ask_edit_mode(object);
    status = host::status_area();
  });

  // -2 means that a list was stored and the dialog must be rebuilt, while refusal, cancel and
  // error give -3.
  EXPECT_EQ(UI_SETUP__customize(dialog), -2);
  ASSERT_EQ(ui.builders().size(), 1u);
  EXPECT_EQ(ui.builders()[0].class_name, "ZQS::CamUI::Customize");
  EXPECT_TRUE(ui.builders()[0].create);
  EXPECT_EQ(ui.builders()[0].mode, UIFW_MODE_BUILDER_COMMAND);
  // The current list 4001, 4002 with the 4003 added in the dialog at its end.
  EXPECT_EQ(ids(object->custom_list()), (std::vector<int>{4001, 4002, 4003}));
  EXPECT_EQ(dialog->head.rebuild_dialog, 1);
  EXPECT_TRUE(in_edit_mode) << "an object without a dialog class is edited in edit mode";
  EXPECT_FALSE(PARAM_ask_edit_mode(object)) << "and left afterwards";
  EXPECT_EQ(status, "Current: CAVITY_MILL");
  EXPECT_EQ(host::status_area(), "");
}

TEST_F(CustomizeTest, CancelStoresNothingAndGenericMotionUsesTheSubOperationDialog) {
  PARAM* gmc = setup().create_operation(CAM_CLASS_GMCOP, "GMC", objects().program, objects().mill_rough,
                                        objects().workpiece, objects().mill_d12);
  PARAM_enter_edit_mode(gmc);  // edit mode kept by whoever entered it
  make(gmc);
  // The item is added before the cancel, so an empty custom list afterwards shows that the change
  // was dropped and not merely never made.
  ui.builder(false, [](ZQS::OM::Object* data) {
    dynamic_cast<ZQS::CamBuilder::CustomizeBuilder*>(data)->AddItem(4003);
  });

  EXPECT_EQ(UI_SETUP__customize(dialog), -3);
  ASSERT_EQ(ui.builders().size(), 1u);
  EXPECT_EQ(ui.builders()[0].class_name, "ZQS::CamUI::CustomizeSubops");
  EXPECT_TRUE(gmc->custom_list().empty());
  EXPECT_EQ(dialog->head.rebuild_dialog, 0);
  // The command leaves edit mode only if it entered it. Here the test did, so the mode must
  // survive the command and the test ends it itself.
  EXPECT_TRUE(PARAM_ask_edit_mode(gmc));
  PARAM_leave_edit_mode(gmc);
}

TEST_F(CustomizeTest, AnErrorInTheDialogAbortsWithItsMessage) {
  PARAM* object = objects().cavity_mill;
  make(object);
  // Raised while the dialog is open, when edit mode is already on, so the command has to turn it
  // into a message and still leave edit mode.
  ui.builder(true, [](ZQS::OM::Object*) { ERROR_raise(KLINK_kAdoptError, __FILE__, __LINE__, "broken"); });

  EXPECT_EQ(UI_SETUP__customize(dialog), -3);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Abort Customization");
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{ERROR_decode(KLINK_kAdoptError)});
  EXPECT_FALSE(PARAM_ask_edit_mode(object));
  EXPECT_TRUE(object->custom_list().empty());
  EXPECT_EQ(dialog->head.rebuild_dialog, 0);
}

// ---- move between groups -------------------------------------------------------

TEST_F(SetupObjectsTest, EditMoveRefusesMissingArgumentsAndGroupsThatDoNotHoldTheObject) {
  const auto& o = objects();
  PARAM* root = SETUP_ask_root(&setup(), UI_ONT_PROGRAM_ORDER_VIEW);
  // An empty second program, used as the destination, and also as the source that does not hold
  // DRILLING.
  PARAM* other = setup().create_group(CAM_CLASS_NCTASK, "PROGRAM_2", root);
  struct Case {
    const char* what;
    PARAM* object;
    PARAM* from;
    PARAM* to;
  } refused[] = {
      {"null destination", o.drilling, o.program, nullptr},
      {"null source", o.drilling, nullptr, other},
      {"null object", nullptr, o.program, other},
      {"source does not hold it", o.drilling, other, o.program},
  };
  // Each refused row must leave this text unchanged, so a move that is half done, such as removed
  // but not placed, would be caught.
  const std::string before = dump();
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(UI_SETUP_edit_move(c.object, c.from, c.to));
    EXPECT_EQ(dump(), before);
  }
  // Two moves into the same empty group. The second object must come after the first, which shows
  // that a move appends.
  EXPECT_TRUE(UI_SETUP_edit_move(o.cavity_mill, o.program, other));
  EXPECT_EQ(CAM_ask_parent_in_view(o.cavity_mill, CAM_VIEW_PROGRAM), other);
  EXPECT_TRUE(UI_SETUP_edit_move(o.drilling, o.program, other));
  EXPECT_EQ(CAM_ask_members(other), (std::vector<PARAM*>{o.cavity_mill, o.drilling})) << "placed last";
}

// ---- display refresh and the 2D turning workpiece ------------------------------

TEST_F(SetupObjectsTest, RefreshCallbackReleasesBothDisplayListsAndTheTurningWorkpiece) {
  const auto& o = objects();
  UI_SETUP_s& record = sample.record();
  ZQS::CamUI::ToolDisplay* tool_display = ZQS::CamUI::ToolDisplayFactory::Create(o.mill_d12, 1);
  CUTTER_set_tool_display(o.mill_d12, tool_display);
  std::vector<ZQS::CamUI::OntToolPathDisplay*> paths;
  // Both operations get a visible path display, but one goes into the displayed list and the other
  // into the path list below. Both being hidden later shows that both lists were worked through.
  for (PARAM* operation : {o.cavity_mill, o.floor_finish}) {
    ZQS::CamUI::OntToolPathDisplay* display = ZQS::CamUI::OntToolPathDisplayFactory::Create(operation);
    OPR_set_path_display(operation, display);
    display->DoDisplay();
    paths.push_back(display);
  }
  record.take_displayed(o.mill_d12);
  record.take_displayed(o.cavity_mill);
  record.take_displayed(o.workpiece);
  record.take_path_displayed(o.floor_finish);
  // A plain point is enough here, since the record of the workpiece is just a list of entities to
  // delete.
  const std::uint32_t entity = host::geom::create_point({1, 2, 3});
  setup().add_turn_2d_ipw_entity(entity);

  UI_SETUP__refresh_CB(nullptr);
  EXPECT_EQ(record.displayed.count(), 3) << "nothing without record";
  // The null second argument asks for the number of entities alone.
  EXPECT_EQ(SETUP_ask_2d_turn_ipw(&setup(), nullptr), 1);

  UI_SETUP__refresh_CB(&record);
  EXPECT_FALSE(tool_display->IsToolVisible());
  for (auto* display : paths) EXPECT_FALSE(display->IsShown());
  EXPECT_EQ(record.displayed.count(), 0);
  EXPECT_EQ(record.path_displayed.count(), 0);
  EXPECT_EQ(SETUP_ask_2d_turn_ipw(&setup(), nullptr), 0);
  EXPECT_FALSE(host::geom::exists(entity));
  // The refresh hid the tool display but did not delete it. It is detached from the tool first, so
  // the tool does not keep a pointer to a deleted object.
  CUTTER_set_tool_display(o.mill_d12, nullptr);
  ZQS::CamUI::DeleteDisplayObject(tool_display);
}

TEST_F(SetupObjectsTest, TurningWorkpieceWaitsForAnUpdateInProgress) {
  for (bool in_progress : {false, true}) {
    SCOPED_TRACE(in_progress ? "update in progress" : "no update running");
    const std::uint32_t first = host::geom::create_point({0, 0, 0});
    const std::uint32_t second = host::geom::create_point({1, 0, 0});
    setup().add_turn_2d_ipw_entity(first);
    setup().add_turn_2d_ipw_entity(second);
    const int updates = host::geom::update_count();
    {
      // Marks an update as running for as long as it lives. Its scope ends before the
      // UPDATE_do_update call below, which can then carry out the deletions that were logged.
      std::unique_ptr<host::geom::UpdateRunning> running;
      if (in_progress) running = std::make_unique<host::geom::UpdateRunning>();
      UI_SETUP__remove_2d_turn_ipw();
      EXPECT_EQ(SETUP_ask_2d_turn_ipw(&setup(), nullptr), 0);
      EXPECT_EQ(host::geom::exists(first), in_progress) << "logged, deleted by the running update";
      // With no update running the command starts one itself, one for both points. Inside a
      // running update it must not start another, so the count stays the same.
      EXPECT_EQ(host::geom::update_count(), updates + (in_progress ? 0 : 1));
    }
    // Needed for the second pass, where the points are still there. In the first pass they are
    // gone already.
    UPDATE_do_update();
    EXPECT_FALSE(host::geom::exists(first));
    EXPECT_FALSE(host::geom::exists(second));
  }
  const int updates = host::geom::update_count();
  UI_SETUP__remove_2d_turn_ipw();
  EXPECT_EQ(host::geom::update_count(), updates) << "nothing to remove, no update";
}

}  // namespace
