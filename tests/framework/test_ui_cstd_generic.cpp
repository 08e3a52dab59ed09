/*
 * Checks the generic items of a parameter dialog: the framed list of other parameters, the layout
 * items and the fields bound to wizard variables. A test class on top of UI_PARAM answers entry
 * 113 from two global vectors and entry 26 with a copy of the dialog. Those vectors outlive a
 * test, so each test that depends on them fills or clears both before it asks for the list or runs
 * a dialog. Answers are queued on ui ahead of a run, and the snapshots and messages are read from
 * it afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/ui_cstd_generic.hpp"
#include "framework/ui_param.hpp"
#include "host/cam/wizard.hpp"
#include "host_test.hpp"
#include "running_wizard.hpp"

namespace {

std::vector<CAM_item_id_s> g_available, g_customised;
CAM_items_list_s g_available_rec, g_customised_rec;

// The record is rebuilt on each call because the vectors change between calls and may have moved
// their storage. A returned record is therefore good only until its vector is next changed. Any
// mode other than the available one gives the customised list.
CAM_items_list_s* lists(UI_CSTD_s*, int mode) {
  if (mode == UI_PARAM_LIST_AVAILABLE) {
    g_available_rec = {g_available.data(), static_cast<int>(g_available.size())};
    return &g_available_rec;
  }
  g_customised_rec = {g_customised.data(), static_cast<int>(g_customised.size())};
  return &g_customised_rec;
}

// Entry 26: a copy of the dialog in another pool, editing the same object.
UI_CSTD_s* copy_dialog(UI_CSTD_s* dialog, CMEM_pool_s* pool) {
  // Taking the descriptor from the dialog gives the copy the same class, so it keeps the
  // overridden entries 113 and 26.
  auto* copy = UI_CSTD_new_instance<UI_PARAM_s>(pool, dialog->descriptor, __FILE__, __LINE__);
  copy->param = UI_PARAM_of(dialog)->param;
  return &copy->head;
}

UI_PARAM_descriptor_s g_class;
DescriptorWord* list_class() {
  // The overrides have to follow the set-up, which fills the table from UI_PARAM's entries, and
  // they are made only when this call really starts it.
  if (begin_class_setup(g_class, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, 9146)) {
    set_descriptor_entry<113>(g_class.entries, lists);
    set_descriptor_entry<26>(g_class.entries, copy_dialog);  // never announces itself as a parameter dialog
  }
  return g_class.entries;
}

// The labels are left empty; tests that need a text write it into the finished record afterwards.
std::vector<CAM_item_id_s> ids(std::initializer_list<int> list) {
  std::vector<CAM_item_id_s> out;
  for (int id : list) {
    out.emplace_back();
    UI_CSTD_set_item_id(&out.back(), id, "");
  }
  return out;
}

class GenericItemsTest : public host::testing::HostTest {
 protected:
  UI_PARAM_s* make(ZQS::PARAM* object) {
    // Each dialog has its own pool and stays in the list of made dialogs until the fixture's
    // destructor runs entry 2 on it.
    CMEM_pool_s* pool = CMEM_private_create_pool("GenericItemsTest", 1024);
    auto* d = UI_CSTD_new_instance<UI_PARAM_s>(pool, list_class(), __FILE__, __LINE__);
    d->param = object;
    made.push_back(d);
    return d;
  }
  ~GenericItemsTest() override {
    for (auto* d : made) UI_CSTD_entry<2>(&d->head)(&d->head);
  }
  int run(UI_PARAM_s* d, std::vector<CAM_item_id_s>& list) {
    return UI_CSTD_entry<50>(&d->head)(&d->head, list.data(), static_cast<int>(list.size()), nullptr, "Generic",
                                       "cue", nullptr);
  }
  std::vector<UI_PARAM_s*> made;
  ZQS::PARAM first{"FIRST", 100};
  ZQS::PARAM second{"SECOND", 100};
};

std::vector<int> id_list(const CAM_items_list_s* l) {
  std::vector<int> out;
  for (int i = 0; i < l->count; ++i) out.push_back(l->items[i].id);
  return out;
}

// From 1000, 4004, 4005 and 4006 the generic 1000 and the customised 4005 drop out, and 1002 and
// 1003 are put around the rest.
TEST_F(GenericItemsTest, OtherItemsAreFramedCopiesWithoutCustomisedOrGenericIds) {
  g_available = ids({1000, 4004, 4005, 4006});
  g_customised = ids({4005});
  UI_PARAM_s* d = make(&first);
  CAM_items_list_s* other = UI_CSTD_ask_other_items(&d->head);
  EXPECT_EQ(id_list(other), (std::vector<int>{1002, 4004, 4006, 1003}));
  EXPECT_EQ(g_available[0].id, 1000);  // the class's own list is left as it was
  // With no customised list the filter is off altogether, so even the generic 1000 stays in.
  g_customised.clear();
  EXPECT_EQ(id_list(UI_CSTD_ask_other_items(&d->head)), (std::vector<int>{1002, 1000, 4004, 4005, 4006, 1003}));
}

TEST_F(GenericItemsTest, LongAvailableListNeverOverrunsTheFramedList) {
  g_available.clear();
  // 450 records share only 200 different ids, and the full count of 400 shows that repeated ids
  // are kept. The frame takes two of the 400 places, leaving 398 for items.
  for (int i = 0; i < 450; ++i) g_available.push_back(ids({4000 + i % 200})[0]);
  // The customised list holds an id that is not available, which keeps the filter on without
  // removing anything.
  g_customised = ids({1000});
  CAM_items_list_s* other = UI_CSTD_ask_other_items(&make(&first)->head);
  ASSERT_EQ(other->count, 400);
  EXPECT_EQ(other->items[0].id, 1002);
  // The closing record must survive the cut, or the scroll area opened by the first record would
  // never end.
  EXPECT_EQ(other->items[399].id, 1003);
}

TEST_F(GenericItemsTest, NothingLeftToShowSaysSo) {
  g_available = ids({4004});
  g_customised = ids({4004});
  auto list = ids({UI_CSTD_ITEM_ALL_PARAMETERS});
  // The only available item is already customised, so the press brings a message and no second
  // list, and the ok goes to the dialog itself.
  ui.press("All other Parameters").ok();
  EXPECT_EQ(run(make(&first), list), MT_ANSWER_OK);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "All other Parameter Info.");
  EXPECT_EQ(ui.messages()[0].lines[0], "There are no more Parameters to show. All Parameters are currently shown.");
}

TEST_F(GenericItemsTest, AllOtherParametersRunsAFramedListOnACopy) {
  g_available = ids({UI_CSTD_ITEM_CENTER_LABEL, UI_CSTD_ITEM_SEPARATOR});
  UI_CSTD_set_item_id(&g_available[0], UI_CSTD_ITEM_CENTER_LABEL, "Note");
  g_customised.clear();  // no customised list: every available item, generic ones too
  auto list = ids({UI_CSTD_ITEM_ALL_PARAMETERS});
  // The press belongs to the first dialog, the first ok closes the list of other parameters, and
  // the second ok closes the dialog when it is shown again.
  ui.press("All other Parameters").ok().ok();
  EXPECT_EQ(run(make(&first), list), MT_ANSWER_OK);
  ASSERT_EQ(ui.dialogs().size(), 3u);  // the dialog, the other parameters, the dialog again
  EXPECT_EQ(ui.dialogs()[2].title, "Generic");
  const auto& other = ui.dialogs()[1];
  EXPECT_EQ(other.title, "All other Parameters");
  EXPECT_EQ(other.cue, "specify other Parameters");
  const auto kinds = other.kinds();
  // The range of four kinds built below is valid only if that many entries exist, so this check
  // has to be fatal.
  ASSERT_GE(kinds.size(), 4u);
  EXPECT_EQ(std::vector<int>(kinds.begin(), kinds.begin() + 4),
            (std::vector<int>{MT_KIND_SCROLL_BEGIN, MT_KIND_LABEL, MT_KIND_SEPARATOR, MT_KIND_SCROLL_END}));
  EXPECT_NE(other.shown("Note"), nullptr);
  EXPECT_TRUE(ui.messages().empty());
}

TEST_F(GenericItemsTest, LayoutItemsBuildTheirEntries) {
  // The first four records build one entry each, so a record and its kind share the same position.
  auto list = ids({UI_CSTD_ITEM_SEPARATOR, UI_CSTD_ITEM_START_SCROLL, UI_CSTD_ITEM_CENTER_LABEL,
                   UI_CSTD_ITEM_END_SCROLL, UI_CSTD_ITEM_INTEGER});
  UI_CSTD_set_item_id(&list[2], UI_CSTD_ITEM_CENTER_LABEL, "Cutting Levels");
  ui.ok();
  run(make(&first), list);
  const auto kinds = ui.dialogs()[0].kinds();
  ASSERT_GE(kinds.size(), 4u);
  EXPECT_EQ(kinds[0], MT_KIND_SEPARATOR);
  EXPECT_EQ(kinds[1], MT_KIND_SCROLL_BEGIN);
  EXPECT_NE(ui.dialogs()[0].shown("Cutting Levels"), nullptr);
  EXPECT_EQ(kinds[3], MT_KIND_SCROLL_END);
  EXPECT_EQ(ui.dialogs()[0].shown("*** Integer ***"), nullptr);  // no wizard: no field
}

// A stored record may fill its label field without a terminator: the text
// is the field's 132 characters, never the bytes after it (the next
// record's id, or the end of the list).
TEST_F(GenericItemsTest, LabelsFillingTheirWholeFieldEndWithTheField) {
  auto list = ids({UI_CSTD_ITEM_START_COLLAPSIBLE, UI_CSTD_ITEM_CENTER_LABEL, UI_CSTD_ITEM_END_COLLAPSIBLE,
                   UI_CSTD_ITEM_CENTER_LABEL});
  // UI_CSTD_set_item_id stops at 131 characters, so the field is filled directly to get a label of
  // 132 with no terminator.
  std::memset(list[0].label, 'G', sizeof list[0].label);
  std::memset(list[3].label, 'L', sizeof list[3].label);  // the last record: nothing after it
  ui.ok();
  run(make(&first), list);
  const auto& shown = ui.dialogs()[0];
  EXPECT_NE(shown.shown(std::string(132, 'G')), nullptr);
  EXPECT_NE(shown.shown(std::string(132, 'L')), nullptr);
}

TEST_F(GenericItemsTest, WizardTextIsCutTo127Characters) {
  ZQS::UI_WIZD wizard;
  // It is declared after the wizard and so destroyed before it, which means the wizard outlives
  // its running state.
  RunningWizard running(wizard);
  wizard.set_text("part_name", std::string(200, 'x'));
  auto list = ids({UI_CSTD_ITEM_STRING});
  UI_CSTD_set_item_id(&list[0], UI_CSTD_ITEM_STRING, "Part Name");
  ui.ok();
  run(make(&first), list);
  ASSERT_NE(ui.dialogs()[0].shown("Part Name"), nullptr);
  // The field shows 127 of the 200 characters, and OK stores what the field holds, so the variable
  // is shortened although nobody edited it.
  EXPECT_EQ(ui.dialogs()[0].shown("Part Name")->value, std::string(127, 'x'));
  int status = 1;
  EXPECT_EQ(wizard.ask_text("part_name", &status), std::string(127, 'x'));  // stored back on OK
}

// Wizard fields read and write the variables the CAM core names after their
// item texts; a text that names no variable leaves the wizard alone.
TEST_F(GenericItemsTest, WizardFieldsUseTheCoresVariableNames) {
  ZQS::UI_WIZD wizard;
  RunningWizard running(wizard);
  const std::string long_text(131, 'L');  // the longest item text
  const std::string long_name(128, 'l');
  // These names follow from the item texts below: letters become lower case, each run of other
  // characters becomes one underscore, and the edges are trimmed, so "  Stock: Part-Offset (mm) "
  // gives stock_part_offset_mm. A leading digit gets an underscore in front, and 131 letters are
  // cut to 128.
  wizard.set_integer("stock_part_offset_mm", 5);
  wizard.set_real("_3d_tolerance", 0.25);
  wizard.set_integer(long_name, 1);
  auto list = ids({UI_CSTD_ITEM_INTEGER, UI_CSTD_ITEM_DOUBLE, UI_CSTD_ITEM_TOGGLE, UI_CSTD_ITEM_INTEGER});
  UI_CSTD_set_item_id(&list[0], UI_CSTD_ITEM_INTEGER, "  Stock: Part-Offset (mm) ");
  UI_CSTD_set_item_id(&list[1], UI_CSTD_ITEM_DOUBLE, "3D Tolerance");
  UI_CSTD_set_item_id(&list[2], UI_CSTD_ITEM_TOGGLE, long_text.c_str());
  UI_CSTD_set_item_id(&list[3], UI_CSTD_ITEM_INTEGER, "***");
  // The form kind:1#2 picks the second entry of kind 1, here the integer field labelled "***",
  // which cannot name a variable.
  ui.set("kind:1#1", "7").set("3D Tolerance", "0.5").set("kind:7#1", "0").set("kind:1#2", "4").ok();
  run(make(&first), list);
  const auto& shown = ui.dialogs()[0];
  ASSERT_NE(shown.shown("3D Tolerance"), nullptr);
  EXPECT_EQ(shown.shown("3D Tolerance")->value, "0.25");
  ASSERT_NE(shown.shown(long_text), nullptr);
  EXPECT_EQ(shown.shown(long_text)->value, "on");
  EXPECT_EQ(wizard.ask_integer("stock_part_offset_mm"), 7);
  EXPECT_DOUBLE_EQ(wizard.ask_real("_3d_tolerance"), 0.5);
  EXPECT_EQ(wizard.ask_integer(long_name), 0) << "the toggle read and wrote the 128-character name";
  // The 4 typed into the "***" field must not end up under an empty name or one made of
  // underscores, so both still read 0.
  EXPECT_EQ(wizard.ask_integer(""), 0) << "no variable without a name";
  EXPECT_EQ(wizard.ask_integer("___"), 0);
}

}  // namespace
