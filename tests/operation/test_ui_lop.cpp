// The LOP dialog class: its table and labels, the four items as a user
// meets them (corner control, tolerances, clearance angles, delay) and the
// after-OK step (every instance marked, a generated path accepted).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/cam/operation.hpp"
#include "host/legacy/turning.hpp"
#include "oper_dialog_fixture.hpp"
#include "operation/ui_lop.hpp"

namespace lop_test {
namespace {

// lop_list is stored in a class table as a plain function, so it cannot capture the fixture and
// reaches the item list through this pointer. The LopTest constructor sets it and the destructor
// resets it. lop_list dereferences it without a check, so it may run only while a LopTest object
// exists.
std::vector<CAM_item_id_s>* g_items = nullptr;
CAM_items_list_s g_record;

// Refills the one static record on each call and returns its address. The record points into the
// vector's own storage, so it goes stale as soon as items is cleared or grows; the next call picks
// up the new storage and count.
CAM_items_list_s* lop_list(UI_CSTD_s*, int) {
  g_record = {g_items->data(), static_cast<int>(g_items->size())};
  return &g_record;
}

// Builds the class under test from the LOP entries and replaces entry 113, so that the items come
// from the test and not from the product's own list. UI_LOP_init_class must run first, because the
// LOP entries are passed on to begin_class_setup. The table is static, so the returned pointer
// stays valid for dialogs of later tests.
DescriptorWord* lop_probe_class() {
  static UI_LOP_descriptor_s table;
  UI_LOP_init_class();
  if (begin_class_setup(table, UI_LOP_ask_descriptor()->entries, UI_OPER_kEntries, 9099))
    set_descriptor_entry<113>(table.entries, lop_list);
  return table.entries;
}

class LopTest : public host::testing::HostTest {
 protected:
  LopTest() { g_items = &items; }
  // The dialog is closed while g_items is still set, since closing runs code from the dialog's
  // class table. The members are destroyed after this body, so the sample session also outlives
  // the dialog.
  ~LopTest() override {
    close();
    g_items = nullptr;
  }
  // Can be called repeatedly in one test: the earlier dialog is closed before its item list is
  // cleared, then the list is filled in the order of ids and a new dialog is made on the cavity
  // mill operation.
  void open(std::initializer_list<int> ids) {
    close();
    items.clear();
    for (int id : ids) {
      CAM_item_id_s entry{};
      UI_CSTD_set_item_id(&entry, id, "");
      items.push_back(entry);
    }
    dialog = oper_testing::make_dialog<UI_OPER_s>(lop_probe_class(), o.cavity_mill);
  }
  void close() {
    // Entry 2 is looked up in the dialog's own class table. The null check and the reset below let
    // open and the destructor both call close without closing a dialog twice.
    if (dialog) UI_CSTD_entry<2>(&dialog->param.head)(&dialog->param.head);
    dialog = nullptr;
  }
  // Runs the dialog through entry 118 and returns its answer. The user's steps are queued on ui
  // beforehand, which is why the tests script first and call edit afterwards.
  int edit() {
    UI_CSTD_s* head = &dialog->param.head;
    return UI_CSTD_entry<118>(head)(head, "Edit Lathe Operation", "Specify the operation", nullptr);
  }
  // Looks at the most recent dialog as it stood when it closed, so a cancelled dialog can be
  // checked too. An index past the last entry throws instead of reading out of bounds.
  const host::EntrySnapshot& closed_entry(int index) { return ui.dialogs().back().at_close.at(index); }
  double closed_value(int index) { return std::stod(closed_entry(index).value); }

  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
  std::vector<CAM_item_id_s> items;
  UI_OPER_s* dialog = nullptr;
};

TEST(UiLopClass, TableAndLabels) {
  UI_LOP_init_class();
  const DescriptorWord* t = UI_LOP_ask_descriptor()->entries;
  const DescriptorWord* oper = UI_OPER_ask_descriptor()->entries;
  EXPECT_EQ(t[0].class_number, UI_LOP_kClassNumber);
  // Entries with the same function as in UI_OPER are inherited; those in the next list must have
  // been replaced by the LOP class.
  for (int entry : {1, 80, 81, 86, 121, 125, 126, 129}) EXPECT_EQ(t[entry].operation, oper[entry].operation) << entry;
  for (int entry : {62, 82, 83, 84, 85, 119}) EXPECT_NE(t[entry].operation, oper[entry].operation) << entry;
  const struct {
    int id;
    const char* label;
  } cases[] = {{3000, "Corner Control"}, {3001, "Tolerances"}, {3002, "Cutter Clearance Angles"},
               {3003, "Delay"},          {2001, "Feed Rates"}, {4127, "Tool Path Action"}};
  for (const auto& c : cases) {
    // A fresh empty buffer per case keeps the previous label from passing for the current one.
    // Entry 62 gets a null dialog here, so these labels must be available without an instance.
    char buffer[133] = "";
    descriptor_entry<62>(t)(nullptr, c.id, buffer);
    EXPECT_STREQ(buffer, c.label) << c.id;
  }
}

TEST_F(LopTest, CornerControlKeepsRadiusAndDistanceApart) {
  open({UI_LOP_ITEM_CORNER_CONTROL});
  // One value field serves both options. Round gets 2, Break gets 0.5, and going back to Round
  // must bring back 2; with a single stored value the field would still hold 0.5.
  ui.set("Corner Control", "Round").set("@1", "2").set("Corner Control", "Break").set("@1", "0.5");
  ui.set("Corner Control", "Round").cancel();
  edit();
  EXPECT_DOUBLE_EQ(closed_value(1), 2.0);
  EXPECT_EQ(closed_entry(1).label, "  Radius");
  EXPECT_TRUE(closed_entry(1).sensitive);
  EXPECT_EQ(closed_entry(0).choices, (std::vector<std::string>{"Roll Sharp", "Clear", "Round", "Break"}));

  // And back to Break shows the distance typed before.
  open({UI_LOP_ITEM_CORNER_CONTROL});
  ui.set("Corner Control", "Break").set("@1", "0.5").set("Corner Control", "Round").set("@1", "2");
  ui.set("Corner Control", "Break").cancel();
  edit();
  EXPECT_DOUBLE_EQ(closed_value(1), 0.5);
  EXPECT_EQ(closed_entry(1).label, "  Distance");
}

TEST_F(LopTest, SharpAndClearCornersShowAnInsensitiveZeroRadius) {
  // Shown first with Roll Sharp (the record starts at option 0).
  open({UI_LOP_ITEM_CORNER_CONTROL});
  ui.cancel();
  edit();
  // Taken from at_show, the state before any scripted step, whereas the loop below checks the
  // state at closing.
  const host::EntrySnapshot& shown = ui.dialogs().back().at_show.at(1);
  EXPECT_EQ(shown.label, "  Radius");
  EXPECT_FALSE(shown.sensitive);
  EXPECT_DOUBLE_EQ(std::stod(shown.value), 0.0);

  for (const char* option : {"Roll Sharp", "Clear"}) {
    open({UI_LOP_ITEM_CORNER_CONTROL});
    // The 3 typed under Round must not stay visible: choosing either option without a radius turns
    // the field to 0 and greys it.
    ui.set("Corner Control", "Round").set("@1", "3").set("Corner Control", option).cancel();
    edit();
    EXPECT_DOUBLE_EQ(closed_value(1), 0.0) << option;
    EXPECT_FALSE(closed_entry(1).sensitive) << option;
    EXPECT_EQ(closed_entry(1).label, "  Radius") << option;
  }
}

TEST_F(LopTest, DelayKeepsTheSecondsTypedBefore) {
  open({UI_LOP_ITEM_DELAY});
  ui.set("Delay in", "Seconds").set("@1", "3").set("Delay in", "Revolutions").set("@1", "7");
  ui.set("Delay in", "Seconds").cancel();
  edit();
  EXPECT_DOUBLE_EQ(closed_value(1), 3.0);
  open({UI_LOP_ITEM_DELAY});
  // Here 3 is typed before any unit is chosen, then 7 under Revolutions. The detour through
  // Seconds must not overwrite the 7.
  ui.set("@1", "3").set("Delay in", "Revolutions").set("@1", "7").set("Delay in", "Seconds");
  ui.set("Delay in", "Revolutions").cancel();
  edit();
  EXPECT_DOUBLE_EQ(closed_value(1), 7.0);
}

TEST_F(LopTest, AutomaticClearanceAngleReplacesTheTypedOne) {
  // The two angles differ, so a mix-up of lead and heel would show: heel has to give 4.25 in entry
  // 4, lead 6.5 in entry 2.
  host::legacy::set_automatic_clearance_angles(6.5, 4.25);
  // Entries: label, Lead Angle, its value, Heel Angle, its value.
  const struct {
    const char* choice;
    int value;
    double automatic;
  } cases[] = {{"Heel Angle", 4, 4.25}, {"Lead Angle", 2, 6.5}};
  for (const auto& c : cases) {
    open({UI_LOP_ITEM_CLEARANCE_ANGLES});
    const std::string value = "@" + std::to_string(c.value);
    ui.set(c.choice, "Custom").set(value, "12").set(c.choice, "Automatic").cancel();
    edit();
    const host::DialogRecord& shown = ui.dialogs().back();
    EXPECT_EQ(shown.at_show.at(0).label, "Cutter Clearance Angles");
    EXPECT_FALSE(shown.at_show.at(c.value).sensitive) << c.choice << " starts Automatic";
    EXPECT_DOUBLE_EQ(closed_value(c.value), c.automatic) << c.choice;
    EXPECT_FALSE(closed_entry(c.value).sensitive) << c.choice;
  }
}

TEST_F(LopTest, TolerancesShowTwoValues) {
  open({UI_LOP_ITEM_TOLERANCES});
  ui.cancel();
  edit();
  const host::DialogRecord& shown = ui.dialogs().back();
  // Stops the test if entries are missing, because the indexing below is unchecked.
  ASSERT_GE(shown.at_show.size(), 3u);
  EXPECT_EQ(shown.at_show[1].kind, MT_KIND_REAL);
  EXPECT_EQ(shown.at_show[0].label, "Tolerances");
  EXPECT_EQ(shown.at_show[1].label, "Intol");
  EXPECT_EQ(shown.at_show[2].label, "Outtol");
}

TEST_F(LopTest, AfterOkMarksEveryInstanceAndAcceptsAGeneratedPath) {
  OPR_link_instances({o.cavity_mill, o.floor_finish, o.drilling});
  CP_set_if_generate_instance(1);
  const auto tag = [](const PARAM* p) { return p->GetTag(); };
  // The same edit runs twice, first without and then with a path generated in the dialog. The call
  // log is cleared per pass so that calls from the first cannot count in the second.
  for (bool generated : {false, true}) {
    host::cam::clear_operation_calls();
    open({UI_LOP_ITEM_DELAY});
    dialog->generated_in_dialog = generated;
    // The counter keeps growing over the passes, so the check compares it with the value before
    // this edit.
    const int notified = o.cavity_mill->after_edit_notifications();
    ui.ok();  // nothing changed
    EXPECT_EQ(edit(), MT_ANSWER_OK);
    EXPECT_EQ(o.cavity_mill->after_edit_notifications(), notified + 1) << "the operation is told of the edit";
    std::vector<std::uint32_t> marked;
    std::vector<int> accepted;
    int regenerated = 0;
    for (const auto& call : host::cam::operation_calls()) {
      if (call.what == "path status" && call.code == 2) marked.push_back(call.tag);
      if (call.what == "accept") accepted.push_back(call.code);
      if (call.what == "regenerate instances") ++regenerated;
    }
    // Must stop the test on failure: the next check builds a range of three elements from marked.
    // Only the first three marks are compared, in linking order; further ones are allowed.
    ASSERT_GE(marked.size(), 3u) << generated;
    EXPECT_EQ(std::vector<std::uint32_t>(marked.begin(), marked.begin() + 3),
              (std::vector<std::uint32_t>{tag(o.cavity_mill), tag(o.floor_finish), tag(o.drilling)}));
    // With a generated path there must be exactly one accept call, with code 2, and at least one
    // regeneration of the instances; without one, neither may occur.
    EXPECT_EQ(accepted, generated ? std::vector<int>{2} : std::vector<int>{}) << generated;
    EXPECT_EQ(regenerated > 0, generated) << generated;
  }
}

}  // namespace
}  // namespace lop_test
