/*
 * Tests parameter dialogs from their class table up to complete runs. A class is a table of
 * numbered entries copied from its parent and then partly overwritten, so the tests fetch entries
 * by number and pass the dialog in themselves. Editing goes to a running wizard, a builder dialog
 * or a classic item list, and each item id is mapped to a label and to a dispatch row that says
 * who creates, loads, stores and activates it. A probe class overrides two entries and reports to
 * the running test through a global pointer. User answers are queued on ui before the call that
 * opens a dialog.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/CamUI_CstdDataObject.hpp"
#include "framework/ui_param.hpp"
#include "host/om/object_model.hpp"
#include "host/uifw.hpp"
#include "framework/ui_param_dispatch.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "operation/ui_oper_items.hpp"
#include "host/cam/undo.hpp"
#include "host/cam/wizard.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host_test.hpp"
#include "running_wizard.hpp"

namespace {

// A concrete parameter dialog class: gives its lists and records what it saw.
struct Probe {
  // Gains one element per list request, so it shows the order of the requests as well as their
  // modes.
  std::vector<int> modes;
  // Starts as the opposite of what the test expects, so a trailer that never ran cannot pass for
  // one that saw undo switched off.
  bool ui_undo_during_dialog = true;
};
// Points at the current fixture's member. The callbacks below use it unchecked, so a probe dialog
// may run only while a fixture is alive.
Probe* g_probe = nullptr;

std::vector<CAM_item_id_s> g_param_items;
// Has static storage because probe_lists returns its address. It borrows the elements of
// g_param_items, so that vector must not be resized while a dialog is using the list.
CAM_items_list_s g_list_record;

CAM_items_list_s* probe_lists(UI_CSTD_s*, int mode) {
  g_probe->modes.push_back(mode);
  g_list_record = {g_param_items.data(), static_cast<int>(g_param_items.size())};
  return &g_list_record;
}

// Samples the undo state while the dialog is running, then passes on to the parent's entry 81, so
// the entries and the returned index stay as they would be without the probe.
int probe_trailer(UI_CSTD_s* dialog, MT_item_s* entries, int index) {
  g_probe->ui_undo_during_dialog = UNDO_ZQ_ask_ui_undo_enabled();
  return descriptor_entry<81>(UI_PARAM_ask_descriptor()->entries)(dialog, entries, index);
}

UI_PARAM_descriptor_s g_probe_class;
DescriptorWord* probe_class() {
  // The setup call copies the parent's entries into the new table, so the two overrides have to
  // come after it or the copy would wipe them out. When it answers false, the table is returned as
  // it stands.
  if (begin_class_setup(g_probe_class, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, 9145)) {
    set_descriptor_entry<113>(g_probe_class.entries, probe_lists);
    set_descriptor_entry<81>(g_probe_class.entries, probe_trailer);
  }
  return g_probe_class.entries;
}

class UiParamTest : public host::testing::HostTest {
 protected:
  UiParamTest() {
    g_probe = &probe;
    g_param_items.assign(2, CAM_item_id_s{});
    UI_CSTD_set_item_id(&g_param_items[0], UI_CSTD_ITEM_SEPARATOR, "");
    UI_CSTD_set_item_id(&g_param_items[1], UI_CSTD_ITEM_CENTER_LABEL, "Probe Label");
  }
  ~UiParamTest() override {
    // Ends the dialog through its own table. The pointer is null in tests that never call make,
    // and it holds only the latest dialog, so a test should call make once.
    if (dialog) UI_CSTD_entry<2>(&dialog->head)(&dialog->head);
  }
  // Gives each dialog a private pool and allocates the dialog from it. The object may be null, in
  // which case edit answers -3.
  UI_PARAM_s* make(ZQS::PARAM* object) {
    CMEM_pool_s* pool = CMEM_private_create_pool("UiParamTest", 1024);
    dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, probe_class(), __FILE__, __LINE__);
    dialog->param = object;
    return dialog;
  }
  // Goes through the dialog's table, as an ordinary caller would, so an override in the probe
  // class would take effect here too.
  int edit() { return UI_CSTD_entry<118>(&dialog->head)(&dialog->head, "Edit Probe", "Specify probe", nullptr); }

  Probe probe;
  ZQS::PARAM group{"MILL_GEOM", 20};
  // Takes the address of group, which therefore has to be declared first: members are constructed
  // in order of declaration.
  ZQS::PARAM oper{"CAVITY_MILL", 100, &group};
  UI_PARAM_s* dialog = nullptr;
};

TEST_F(UiParamTest, ClassTableCopiesParentAndWritesItsOwn) {
  UI_PARAM_descriptor_s* t = UI_PARAM_ask_descriptor();
  EXPECT_EQ(t->entries[0].class_number, UI_PARAM_kClassNumber);
  EXPECT_TRUE(t->initialised);
  // Entry 49 stands for what is inherited unchanged, 114 and 115 for what the class writes itself.
  EXPECT_EQ(t->entries[49].operation, UI_CSTD_ask_descriptor()->entries[49].operation);
  EXPECT_STREQ(descriptor_entry<114>(t->entries)(nullptr), "Object parameters dialog");
  EXPECT_STREQ(descriptor_entry<115>(t->entries)(nullptr), "Specify Object parameters");
  // The base parameter class has no list to offer. A concrete class supplies one by overriding
  // entry 113, as probe_class does.
  EXPECT_EQ(descriptor_entry<113>(t->entries)(nullptr, 0), nullptr);
}

// Classes are told apart by the chain of tables they were copied from, not
// by their numbers and not by anything a class has to remember to do.
UI_PARAM_descriptor_s g_grandchild_class;
UI_CSTD_descriptor_s g_impostor_class;

TEST_F(UiParamTest, ParameterDialogsAreKnownByTheirClassChain) {
  begin_class_setup(g_grandchild_class, probe_class(), UI_PARAM_kEntries, 9147);
  // Carries UI_PARAM's class number but is copied from UI_CSTD, so a check by number would wrongly
  // accept it. The grandchild is the reverse trap: it is two copies away from UI_PARAM, so a check
  // of the direct parent alone would miss it.
  begin_class_setup(g_impostor_class, UI_CSTD_ask_descriptor()->entries, UI_CSTD_kEntries, UI_PARAM_kClassNumber);
  struct Case {
    const char* name;
    DescriptorWord* table;
    bool param_dialog;
  } cases[] = {
      {"UI_PARAM", UI_PARAM_ask_descriptor()->entries, true},
      {"child", probe_class(), true},
      {"grandchild", g_grandchild_class.entries, true},
      {"UI_CSTD", UI_CSTD_ask_descriptor()->entries, false},
      {"UI_CSTD child numbered like UI_PARAM", g_impostor_class.entries, false},
  };
  for (const Case& c : cases) {
    UI_CSTD_s head{};
    head.descriptor = c.table;
    EXPECT_EQ(UI_PARAM_is_param_dialog(&head), c.param_dialog) << c.name;
  }
  EXPECT_FALSE(UI_PARAM_is_param_dialog(nullptr));
  UI_CSTD_s without_class{};
  EXPECT_FALSE(UI_PARAM_is_param_dialog(&without_class));
}

TEST_F(UiParamTest, ClassicDialogRunsWithInterfaceUndoOffAndNotifiesNothingOnOk) {
  make(&oper);
  // Raised beforehand so that the 0 expected after the run proves the edit cleared it. Undo is
  // tested the same way from both sides: off while the trailer runs, on again once the edit has
  // returned.
  dialog->notify_after_ok = 1;
  ui.expect("Edit Probe").ok();
  EXPECT_EQ(edit(), MT_ANSWER_OK);
  EXPECT_FALSE(probe.ui_undo_during_dialog);
  EXPECT_TRUE(UNDO_ZQ_ask_ui_undo_enabled());
  EXPECT_EQ(dialog->notify_after_ok, 0);
  EXPECT_EQ(oper.after_edit_notifications(), 0);
  ASSERT_EQ(ui.dialogs().size(), 1u);
}

TEST_F(UiParamTest, CustomisedInterfacePreferenceChoosesTheList) {
  make(&oper);
  ui.ok();
  edit();
  host::set_customer_default("use_customized_interface", 1);
  ui.ok();
  edit();
  // The preference is read again for each edit, so a change made between two edits of the same
  // dialog shows in the second.
  EXPECT_EQ(probe.modes, (std::vector<int>{UI_PARAM_LIST_DEFAULT, UI_PARAM_LIST_CUSTOMISED}));
}

TEST_F(UiParamTest, BuilderDialogObjectOpensItsBuilderDialogInsteadOfTheItemDialog) {
  oper.set_builder_dialog_class("CavityMillBuilderDialog");
  make(&oper);
  std::string title, cue, help;
  int type = -1;
  std::uint32_t seen_tag = 0;
  // The data object lives only as long as the builder dialog, so the callback copies its values
  // out. It keeps the tag instead of the pointer because a tag can still be looked up after the
  // deletion, where a pointer would dangle.
  ui.builder(true, [&](ZQS::OM::Object* object) {
    auto* data = static_cast<ZQS::CamUI::CstdDataObject*>(object);
    seen_tag = object->GetTag();
    title = data->GetDialogTitle();
    cue = data->GetDialogCue();
    help = data->GetHelpContext();
    type = data->GetDialogType();
    EXPECT_EQ(data->GetParamObject(), &oper);
  });
  EXPECT_EQ(edit(), MT_ANSWER_OK);
  EXPECT_TRUE(ui.dialogs().empty()) << "no item dialog";
  ASSERT_EQ(ui.builders().size(), 1u);
  EXPECT_EQ(ui.builders()[0].class_name, "CavityMillBuilderDialog");
  EXPECT_EQ(title, "Edit Probe");
  EXPECT_EQ(cue, "Specify probe");
  EXPECT_EQ(help, "");
  EXPECT_EQ(type, ZQS::CamUI::CstdDataObject::DIALOG_TYPE_OBJECT);
  ASSERT_NE(seen_tag, 0u);
  EXPECT_EQ(OM_ask_object_of_tag(seen_tag), nullptr) << "the data object is deleted afterwards";
  EXPECT_TRUE(UNDO_ZQ_ask_ui_undo_enabled());

  // A builder dialog that ends with false turns into the cancel answer of the edit.
  ui.builder(false);
  EXPECT_EQ(edit(), UIFW_ANSWER_CANCEL);
}

TEST_F(UiParamTest, RunningWizardEditsInsteadOfTheDialog) {
  ZQS::UI_WIZD wizard;
  // Has to stay in scope during the edit: while it does, the wizard takes the edit and no dialog
  // opens, yet the caller still gets OK.
  RunningWizard running(wizard);
  make(&oper);
  EXPECT_EQ(edit(), MT_ANSWER_OK);
  EXPECT_EQ(wizard.edits(), 1);
  EXPECT_TRUE(ui.dialogs().empty());
}

TEST_F(UiParamTest, EditWithoutObjectAnswersMinusThree) {
  make(nullptr);
  EXPECT_EQ(edit(), -3);
  EXPECT_TRUE(ui.dialogs().empty());
}

TEST_F(UiParamTest, SuppressedGeometryAsksBeforeRemoving) {
  // With nothing suppressed the answer is true at once and no question is asked, which is why two
  // messages, not three, are counted at the end. False tells the caller to stop and leaves the
  // geometry in place.
  EXPECT_TRUE(UI_PARAM_act_on_suppressed_geom(&oper));
  oper.set_suppressed_geometry(true);
  ui.answer("&No");
  EXPECT_FALSE(UI_PARAM_act_on_suppressed_geom(&oper));
  EXPECT_TRUE(oper.has_suppressed_geometry());
  ui.answer("&Yes");
  EXPECT_TRUE(UI_PARAM_act_on_suppressed_geom(&oper));
  EXPECT_FALSE(oper.has_suppressed_geometry());
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].title, "Suppressed Geometry");
  EXPECT_EQ(ui.messages()[0].lines[0], "Object CAVITY_MILL.");
}

// ---- labels ------------------------------------------------------------------

struct LabelCase {
  int id;
  const char* label;
};

TEST_F(UiParamTest, LabelsOfParameterItems) {
  const LabelCase cases[] = {
      {4000, "Feed"}, {4016, "##21From Point"}, {4063, "##22From Point"}, {4088, "=== Geometry - Start Body/Face ==="},
      {4104, "Geometry -  Wall Body/Face"}, {4112, "##12Cut Method"}, {4133, "##03Level"}, {4170, "##11Clearance Distance"},
      {4228, "Tool axis tilt"}, {4230, "##12Finish Passes"}, {4291, "Geometry - Sequence"}, {4308, "Non Cutting Moves"},
      // ids of this range without a label of their own: UI_CSTD's generic (empty) label
      {4028, ""}, {4126, ""}, {4127, ""}, {4201, ""}, {4238, ""}, {4307, ""},
      // generic ids go on to UI_CSTD
      {1002, "===  Start Scroll  ==="}, {1014, "All other Parameters"},
  };
  auto label = descriptor_entry<62>(UI_PARAM_ask_descriptor()->entries);
  for (const auto& c : cases) {
    // Filled beforehand so that an empty expected label proves the buffer was written and not
    // merely left alone.
    char buffer[UI_CSTD_kLabelSize] = "untouched";
    label(nullptr, c.id, buffer);
    EXPECT_STREQ(buffer, c.label) << c.id;
  }
}

TEST_F(UiParamTest, EveryIdOfTheRangeHasALabelOrTheGenericOne) {
  int own = 0;
  for (int id = UI_PARAM_kFirstItem; id <= UI_PARAM_kLastLabelledItem; ++id) {
    char buffer[UI_CSTD_kLabelSize] = "";
    // True means the id has a label of its own, which then must not be empty.
    if (UI_PARAM_ask_label(id, buffer)) {
      ++own;
      EXPECT_NE(buffer[0], '\0') << id;
    }
  }
  // Changes with every label added or dropped, so it has to be updated together with the label
  // table.
  EXPECT_EQ(own, 222);
}

TEST_F(UiParamTest, EmbeddedEventsKeepTheListLabel) {
  auto label = descriptor_entry<62>(UI_PARAM_ask_descriptor()->entries);
  for (int id : {4118, 4119}) {
    // These two ids are the exception to the rule that the label function fills the buffer: the
    // text that came from the list must survive the call.
    char buffer[UI_CSTD_kLabelSize] = "Coolant On";
    label(nullptr, id, buffer);
    EXPECT_STREQ(buffer, "Coolant On");
  }
}

// ---- dispatch -------------------------------------------------------------------

int g_fake_loads = 0;
int fake_load(UI_CSTD_s*, UI_CSTD_custom_item_s*) { return ++g_fake_loads, 7; }
int fake_activate(UI_CSTD_s*, UI_CSTD_custom_item_s*, int) { return 9; }
int fake_build(UI_CSTD_s*, MT_item_s*, UI_CSTD_custom_item_s*, int index) { return index + 3; }

TEST_F(UiParamTest, DispatchRowsKnowTheirOwnerAndFixedAnswers) {
  using O = UI_PARAM_item_owner_t;
  struct Case {
    int id;
    O owner;
    int load, store, activate;
  };
  // Marks an operation that the row leaves to others. Row 4000 reads {1, 1, N}: load and store are
  // answered with 1 by the row itself, while activation goes to the item. Ids without an owner
  // have N in all three places.
  constexpr int N = UI_PARAM_kNoFixedAnswer;
  const Case cases[] = {
      {4000, O::ParamItems, 1, 1, N},  {4004, O::ParamItems, N, N, -2}, {4024, O::WireEdm, N, N, -2},
      {4057, O::Tolerances, N, N, -2}, {4086, O::ParamItems, N, N, 1},  {4128, O::Cycle, 1, 1, 0},
      {4132, O::Resequence, N, N, -2}, {4140, O::WireEdm, N, 1, N},     {4172, O::ParamItems, N, -2, -2},
      {4178, O::ParamItems, N, N, 0},  {4028, O::None, N, N, N},        {4090, O::None, N, N, N},
      {4228, O::None, N, N, N},        {3999, O::None, N, N, N},
  };
  for (const auto& c : cases) {
    UI_PARAM_dispatch_row_s row = UI_PARAM_dispatch_row(c.id);
    EXPECT_EQ(row.owner, c.owner) << c.id;
    EXPECT_EQ(row.load, c.load) << c.id;
    EXPECT_EQ(row.store, c.store) << c.id;
    EXPECT_EQ(row.activate, c.activate) << c.id;
  }
}

TEST_F(UiParamTest, ServedAndNeutralIdCounts) {
  int param = 0, wedm = 0;
  for (int id = UI_PARAM_kFirstItem; id <= UI_PARAM_kLastDispatchedItem; ++id) {
    auto owner = UI_PARAM_dispatch_row(id).owner;
    // Each true comparison adds 1. The totals catch an id that moves to another owner even when no
    // single-row test lists it.
    param += owner == UI_PARAM_item_owner_t::ParamItems;
    wedm += owner == UI_PARAM_item_owner_t::WireEdm;
  }
  EXPECT_EQ(param, 125);
  EXPECT_EQ(wedm, 44);
}

TEST_F(UiParamTest, RowAnswersOverrideItemOperationsOnceTheItemExists) {
  UI_PARAM_item_ops_s ops;
  ops.load = fake_load;
  ops.activate = fake_activate;
  ops.build = fake_build;
  // Row 4000 has fixed answers for load and store, but without item operations they do not count
  // and the id is not served.
  UI_PARAM_resolved_s missing = UI_PARAM_resolve_row(UI_PARAM_dispatch_row(4000), nullptr, nullptr);
  EXPECT_FALSE(missing.served);
  UI_PARAM_resolved_s feed = UI_PARAM_resolve_row(UI_PARAM_dispatch_row(4000), &ops, nullptr);
  EXPECT_TRUE(feed.served);
  EXPECT_EQ(feed.row.load, 1);  // the row answers load itself
  EXPECT_EQ(feed.ops.activate, fake_activate);
  UI_PARAM_item_ops_s shared;
  shared.load = fake_load;
  // Shared operations take precedence one by one. Only load is set in shared, so load comes from
  // there while build is still taken from ops.
  UI_PARAM_resolved_s tolerances = UI_PARAM_resolve_row(UI_PARAM_dispatch_row(4057), &ops, &shared);
  EXPECT_EQ(tolerances.ops.load, fake_load);
  EXPECT_EQ(tolerances.ops.build, fake_build);
}

TEST_F(UiParamTest, ResequenceIsCreatedByTheOperationDialogsAvoidanceCreate) {
  make(&oper);
  const DescriptorWord* t = UI_PARAM_ask_descriptor()->entries;
  EXPECT_EQ(UI_PARAM_resolve_item(4132).ops.create, &UI_OPER__cre_avoidance);
  CAM_item_id_s entry{};
  UI_CSTD_set_item_id(&entry, 4132, "");
  UI_CSTD_custom_item_s item{&entry, UI_CSTD_kNoIndex, UI_CSTD_kNoIndex, nullptr, 0, 0};
  // Create answers null here, so nobody would hold a pointer to anything it allocated; the count
  // of live allocations must therefore be unchanged.
  const std::size_t before = host::pool_live_allocations(dialog->head.pool);
  EXPECT_EQ(descriptor_entry<82>(t)(&dialog->head, &item), nullptr) << "no item data";
  // Set although there is no item data: this flag, not the returned pointer, tells that the item
  // exists.
  EXPECT_EQ(item.created, 1);
  EXPECT_EQ(host::pool_live_allocations(dialog->head.pool), before);
  EXPECT_EQ(descriptor_entry<83>(t)(&dialog->head, &item), 1);
  EXPECT_EQ(descriptor_entry<84>(t)(&dialog->head, &item), 1);
  // The answer is the fixed -2 of row 4132, the value of MT_ANSWER_OK, and not something worked
  // out from the 5 passed in.
  EXPECT_EQ(descriptor_entry<86>(t)(&dialog->head, &item, 5), MT_ANSWER_OK);
}

int g_event_set_attribute = 0;
// Stores the attribute and returns the address of that variable, so the caller can tell both which
// create function ran and what it was given. fake_create returns null instead; both set the
// created flag.
void* fake_create_at(UI_CSTD_s*, UI_CSTD_custom_item_s* item, int attribute) {
  item->created = 1;
  g_event_set_attribute = attribute;
  return &g_event_set_attribute;
}
void* fake_create(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  item->created = 1;
  return nullptr;
}

TEST_F(UiParamTest, EmbeddedEventsAreCreatedWithTheirEventSetAttribute) {
  make(&oper);
  UI_PARAM_item_ops_s ops;
  ops.create = fake_create;
  ops.create_at = fake_create_at;
  // A nonzero attribute in the row selects create_at. For 4118 the row holds 121, so the fake
  // stores 121 and its variable's address comes back; a 0, as in row 4117, selects the plain
  // create.
  const std::pair<int, int> cases[] = {{4118, 121}, {4119, 122}};
  for (const auto& [id, attribute] : cases) {
    EXPECT_EQ(UI_PARAM_dispatch_row(id).create_attribute, attribute) << id;
    CAM_item_id_s entry{};
    UI_CSTD_set_item_id(&entry, id, "Coolant On");
    UI_CSTD_custom_item_s item{&entry, UI_CSTD_kNoIndex, UI_CSTD_kNoIndex, nullptr, 0, 0};
    // Cleared so that the attribute left by the previous id cannot satisfy the check for this one.
    g_event_set_attribute = 0;
    UI_PARAM_resolved_s events = UI_PARAM_resolve_row(UI_PARAM_dispatch_row(id), &ops, nullptr);
    EXPECT_EQ(UI_PARAM_create_resolved(events, &dialog->head, &item), &g_event_set_attribute) << id;
    EXPECT_EQ(g_event_set_attribute, attribute);
    EXPECT_EQ(item.created, 1);
  }
  // Rows without an attribute use the plain create.
  EXPECT_EQ(UI_PARAM_dispatch_row(4117).create_attribute, 0);
  CAM_item_id_s entry{};
  UI_CSTD_set_item_id(&entry, 4117, "");
  UI_CSTD_custom_item_s item{&entry, UI_CSTD_kNoIndex, UI_CSTD_kNoIndex, nullptr, 0, 0};
  g_event_set_attribute = 0;
  UI_PARAM_resolved_s plain = UI_PARAM_resolve_row(UI_PARAM_dispatch_row(4117), &ops, nullptr);
  EXPECT_EQ(UI_PARAM_create_resolved(plain, &dialog->head, &item), nullptr);
  EXPECT_EQ(g_event_set_attribute, 0);
  EXPECT_EQ(item.created, 1);
}

TEST_F(UiParamTest, IdsWithoutItemsFallBackToUiCstdAndCycleTakesNoEntry) {
  make(&oper);
  const DescriptorWord* t = UI_PARAM_ask_descriptor()->entries;
  for (int id : {4029, 4128, 4228, 5000}) {
    CAM_item_id_s entry{};
    UI_CSTD_set_item_id(&entry, id, "");
    UI_CSTD_custom_item_s item{&entry, UI_CSTD_kNoIndex, UI_CSTD_kNoIndex, nullptr, 0, 0};
    MT_item_s entries[4];
    EXPECT_EQ(descriptor_entry<82>(t)(&dialog->head, &item), nullptr) << id;
    EXPECT_EQ(descriptor_entry<83>(t)(&dialog->head, &item), 1) << id;
    EXPECT_EQ(descriptor_entry<84>(t)(&dialog->head, &item), 1) << id;
    // Build returns the index after the last entry it wrote, so getting back the 2 passed in means
    // that no entry was added.
    EXPECT_EQ(descriptor_entry<85>(t)(&dialog->head, entries, &item, 2), 2) << id;
    // UI_CSTD answers -2; only the self-served "Cycle" answers 0.
    EXPECT_EQ(descriptor_entry<86>(t)(&dialog->head, &item, -2), id == 4128 ? 0 : MT_ANSWER_OK) << id;
  }
}

}  // namespace

namespace {

CMEM_pool_s* g_subdialog_pool = nullptr;
UI_PARAM_s* create_probe_dialog(CMEM_pool_s* pool, PARAM*) {
  // Keeps the pool handed to the creator so the test can compare it with the pool of the first
  // dialog.
  g_subdialog_pool = pool;
  return UI_CSTD_new_instance<UI_PARAM_s>(pool, probe_class(), __FILE__, __LINE__);
}

TEST_F(UiParamTest, SubDialogRunsInASecondDialogObjectOfTheObjectsClass) {
  UI_CAM_ui_objects_s* table = UI_ZID_arssion_ask_index_att();
  // The table is shared, so it is wiped before use. One row then maps the class of oper to the
  // probe creator, and the end row after it stops the search.
  std::memset(table, 0, sizeof(UI_CAM_ui_objects_s) * UI_CAM_kCreatorRows);
  table[0].class_id = oper.class_id();
  table[0].creator = create_probe_dialog;
  table[1].class_id = UI_CAM_kEndRow;
  make(&oper);
  std::vector<CAM_item_id_s> sub_items(1);
  UI_CSTD_set_item_id(&sub_items[0], UI_CSTD_ITEM_CENTER_LABEL, "Sub Label");
  ui.expect("Tool Path Divide").ok();
  EXPECT_EQ(UI_PARAM__run_subdialog(dialog, sub_items.data(), 1, nullptr, "Tool Path Divide", "Divide"), MT_ANSWER_OK);
  ASSERT_EQ(ui.dialogs().size(), 1u);
  // The title is put in upper case, its spaces become underscores, and UI_CAM_ goes in front.
  EXPECT_EQ(ui.dialogs()[0].help_context, "UI_CAM_TOOL_PATH_DIVIDE") << "derived from the title";
  ASSERT_NE(ui.dialogs()[0].shown("Sub Label"), nullptr);
  ASSERT_NE(g_subdialog_pool, nullptr);
  EXPECT_NE(g_subdialog_pool, dialog->head.pool) << "the second object has a pool of its own";
  // Writing the end mark over the first row empties the table for the search, although the creator
  // pointer is still in that row.
  table[0].class_id = UI_CAM_kEndRow;
  // Without a creator for the object's class there is nothing to run.
  EXPECT_EQ(UI_PARAM__run_subdialog(dialog, sub_items.data(), 1, nullptr, "Tool Path Divide", "Divide"),
            MT_ANSWER_BACK);
  EXPECT_EQ(ui.dialogs().size(), 1u);
}

}  // namespace
