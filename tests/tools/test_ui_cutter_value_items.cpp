// The value items of the tool dialog through the scripted driver, in a
// parameter dialog over a tool whose item dispatch asks the tool item table
// first (as the tool dialog class does): every value row's label, attribute
// and transfer, angles in degrees, Parameter Type, Display Tool, Tool
// Material and Pilot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/tool_material.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "sample_libraries.hpp"
#include "tools/ui_cutter_table.hpp"
#include "tools/ui_cutter_value_items.hpp"

namespace cutter_value_items_test {

using ZQS::PARAM;

// ---- a parameter dialog class whose dispatch asks the tool items first -----------------

constexpr int kTestClass = 9161;
// Holds the entries for the whole process. tool_items_class fills them, and each ToolDialog is
// made from the same table, so a change to an entry reaches all of them.
DescriptorTable<UI_PARAM_kEntries> g_table;
// Serves as the base that the new table is begun from and as the way back for the five overrides
// below. They call the parent's entry through this table and not through the dialog's own, where
// the same override would be found again and call itself without end.
const DescriptorWord* parent() { return UI_PARAM_ask_descriptor()->entries; }

// Null in three cases that the overrides treat alike: no item, an item without an id record, and
// an id without a row in the tool item table. 8003 has a row, for example, while 8024 has none and
// goes to the parameter dialog.
const UI_PARAM_item_ops_s* tool_ops(const UI_CSTD_custom_item_s* item) {
  return item && item->id ? UI_CUTTER_find_tool_item(item->id->id) : nullptr;
}
// Both halves of the test are needed, because a row may exist and still leave this one operation
// null. The parent then takes over this operation alone, while the other operations of the row
// stay in use. The pointer returned is what the item later carries as its data.
void* create(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  const UI_PARAM_item_ops_s* ops = tool_ops(item);
  return ops && ops->create ? ops->create(d, item) : descriptor_entry<82>(parent())(d, item);
}
// Takes the item's value out of the tool into the data that create made, so it has to come after
// create. The parent's entry 83 is the fallback, the same slot this function is put into.
int load(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  const UI_PARAM_item_ops_s* ops = tool_ops(item);
  return ops && ops->load ? ops->load(d, item) : descriptor_entry<83>(parent())(d, item);
}
// The way back from the item's data into the tool. Whether an unchanged or undefined attribute is
// skipped is decided below this call; the dispatch hands the answer on as it is.
int store(UI_CSTD_s* d, UI_CSTD_custom_item_s* item) {
  const UI_PARAM_item_ops_s* ops = tool_ops(item);
  return ops && ops->store ? ops->store(d, item) : descriptor_entry<84>(parent())(d, item);
}
// The index says where in the entries the item begins, and the answer is the next free index: an
// option item built at 1 answers 2. An item may take several entries, as Pilot does with its label
// and two lengths, so the answer must be passed on and not worked out here.
int build(UI_CSTD_s* d, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  const UI_PARAM_item_ops_s* ops = tool_ops(item);
  return ops && ops->build ? ops->build(d, entries, item, index) : descriptor_entry<85>(parent())(d, entries, item, index);
}
// The answer of the operation decides how the dialog goes on, so it is returned untouched. Display
// Tool answers 0 and the dialog stays up, while a choice in Parameter Type ends the showing and
// brings the dialog up again.
int activate(UI_CSTD_s* d, UI_CSTD_custom_item_s* item, int answer) {
  const UI_PARAM_item_ops_s* ops = tool_ops(item);
  return ops && ops->activate ? ops->activate(d, item, answer) : descriptor_entry<86>(parent())(d, item, answer);
}

// The list of the tool's subtype, as the class's entry 113 gives it: a ball
// mill has no lower radius.
CAM_item_id_s g_five_parameter[3];
// Leaves out 8004. A missing "(R1) Lower Radius" row is how the Parameter Type test sees that this
// list was used and not the longer one.
CAM_item_id_s g_ball_mill[2];
// The counts must agree with the array sizes above. The lists only point at the id records, which
// are still blank here and get their ids in tool_items_class.
CAM_items_list_s g_five_list{g_five_parameter, 3};
CAM_items_list_s g_ball_list{g_ball_mill, 2};
// Reads the subtype from the tool at each call and keeps no copy. After Parameter Type has changed
// it from 1 to 4, the next showing therefore gets the ball mill list. The lists are static, so the
// caller has nothing to free.
CAM_items_list_s* list_by_subtype(UI_CSTD_s* dialog, int) {
  return CUTTER_ask_subtype(UI_PARAM_of(dialog)->param) == 4 ? &g_ball_list : &g_five_list;
}

// The parent class is set up first, since its entries are the base of the new table. The guarded
// block fills the table and the id records; when begin_class_setup answers false the table is
// returned as it stands, so each dialog can simply call this function.
DescriptorWord* tool_items_class() {
  UI_PARAM_init_class();
  if (begin_class_setup(g_table, parent(), UI_PARAM_kEntries, kTestClass)) {
    DescriptorWord* t = g_table.entries;
    // Each override must sit in the slot whose parent entry it falls back on: create goes into 82
    // and calls the parent's 82, and so on up to activate in 86. A mismatch would call a parent
    // function with the wrong arguments.
    set_descriptor_entry<82>(t, create);
    set_descriptor_entry<83>(t, load);
    set_descriptor_entry<84>(t, store);
    set_descriptor_entry<85>(t, build);
    set_descriptor_entry<86>(t, activate);
    set_descriptor_entry<113>(t, list_by_subtype);
    UI_CSTD_set_item_id(&g_five_parameter[0], 8001, "Parameter Type");
    UI_CSTD_set_item_id(&g_five_parameter[1], 8003, "(D) Diameter");
    UI_CSTD_set_item_id(&g_five_parameter[2], 8004, "(R1) Lower Radius");
    // The label given here is only the list's. In the ball mill list 8003 is called "(D)
    // Diameter", yet the row comes up as "(D) Ball Diameter", because the item builds its entry
    // with its own label.
    UI_CSTD_set_item_id(&g_ball_mill[0], 8001, "Parameter Type");
    UI_CSTD_set_item_id(&g_ball_mill[1], 8003, "(D) Diameter");
  }
  return g_table.entries;
}

// A dialog object over the tool, destroyed on every way out.
class ToolDialog {
 public:
  // Puts the dialog into a pool of its own and hands it the tool directly. The tool has to be set
  // before a run, since the items and list_by_subtype read it from the dialog. The dialog does not
  // own the tool, which must outlive it.
  explicit ToolDialog(PARAM* tool) {
    CMEM_pool_s* pool = CMEM_private_create_pool("tool value items test", 1024);
    dialog_ = UI_CSTD_new_instance<UI_PARAM_s>(pool, tool_items_class(), __FILE__, __LINE__);
    dialog_->param = tool;
  }
  ~ToolDialog() { UI_CSTD_entry<2>(head())(head()); }
  // A copy would run entry 2 a second time on the same dialog object.
  ToolDialog(const ToolDialog&) = delete;
  ToolDialog& operator=(const ToolDialog&) = delete;
  UI_CSTD_s* head() { return &dialog_->head; }

  // Runs the given items.
  int run(const std::vector<std::pair<int, const char*>>& items) {
    // Sized at once and filled in place, so the records do not move while they are being set. The
    // vector lives until entry 50 has returned with the dialog's answer.
    std::vector<CAM_item_id_s> list(items.size());
    for (std::size_t k = 0; k < items.size(); ++k) UI_CSTD_set_item_id(&list[k], items[k].first, items[k].second);
    // Entry 50 is handed its items by the caller, where entry 51 in run_own_list is given none and
    // relies on the class.
    return UI_CSTD_entry<50>(head())(head(), list.data(), static_cast<int>(list.size()), nullptr, "Tool",
                                      "Specify tool values", nullptr);
  }
  // Runs the class's own list, again while a rebuild is asked.
  int run_own_list() { return UI_CSTD_entry<51>(head())(head(), "Tool", "Specify tool values", nullptr); }

 private:
  UI_PARAM_s* dialog_;
};

// The vector owns the tool and the caller only borrows the pointer. Since the vector holds
// unique_ptrs, the tool keeps its address when the vector grows, so a test may make one tool after
// another in a loop and still use the earlier pointers.
PARAM* make_tool(std::vector<std::unique_ptr<PARAM>>& keep, int type, int subtype) {
  keep.push_back(std::make_unique<PARAM>("TOOL", CAM_CLASS_CUTTER));
  PARAM* tool = keep.back().get();
  tool->tool_type = type;
  tool->tool_subtype = subtype;
  return tool;
}

class ToolValueItemTest : public host::testing::HostTest {
 protected:
  // The class registers its own solid display once per process: tests that
  // put in another one give it back.
  ToolValueItemTest() : class_solid_display_(UI_CUTTER_set_solid_tool_display(nullptr)) {
    // The registered function can be read only by putting another in its place. The initialiser
    // above does that with null, and this line puts the original back before the test begins.
    UI_CUTTER_set_solid_tool_display(class_solid_display_);
  }
  ~ToolValueItemTest() override { UI_CUTTER_set_solid_tool_display(class_solid_display_); }
  UI_CUTTER_show_solid_fn class_solid_display_;
  // Without arguments this gives a mill of subtype 1, the one that the Parameter Type row shows as
  // "5-Parameter".
  PARAM* tool(int type = CUTTER_TYPE_MILL, int subtype = 1) { return make_tool(tools_, type, subtype); }
  // May be called only after a dialog has been shown, since the last record is taken without a
  // check for an empty list.
  const host::DialogRecord& last() { return ui.dialogs().back(); }

  // Keeps the tools until the test is over. The ToolDialogs are locals of the test bodies and so
  // are destroyed before the tools they point at.
  std::vector<std::unique_ptr<PARAM>> tools_;
};

// ---- the plain value rows as one table -------------------------------------------------

enum class RowKind { Length, Angle, Integer, Option };

// The kind decides two things in the test: which entry kind is expected and how the typed text
// turns into the expected attribute value.
struct Row {
  int id;
  RowKind kind;
  int attribute;
  const char* label;  // the label it is built with (item-list labels differ)
  // A number as text, or for an Option row the label to choose. No row types a zero or the first
  // option, so an attribute that merely reads 0 cannot pass for a written one.
  const char* typed;
};

// The id is the only field that tells rows apart. Attributes repeat, as 1005 in 8004 and 8014 or
// 1034 in 8029 and 8030, and so do labels, as "(R1) Lower Radius" in 8004 and 8017. A new row
// therefore needs a new id but not a new attribute.
const Row kRows[] = {
    {8003, RowKind::Length, 1000, "(D) Diameter", "16"},
    {8004, RowKind::Length, 1005, "(R1) Lower Radius", "1.5"},
    {8005, RowKind::Length, 1001, "(L) Length", "80"},
    {8006, RowKind::Angle, 1003, "(B) Taper Angle", "7.5"},
    {8007, RowKind::Angle, 1004, "(A) Tip Angle", "30"},
    {8008, RowKind::Length, 1002, "(FL) Flute Length", "40"},
    {8009, RowKind::Length, 1006, "(X1) X Center R1", "2.25"},
    {8010, RowKind::Length, 1007, "(Y1) Y Center R1", "2.5"},
    {8011, RowKind::Length, 1008, "(R2) Upper Radius", "3.25"},
    {8012, RowKind::Length, 1009, "(X2) X Center R2", "4.25"},
    {8013, RowKind::Length, 1010, "(Y2) Y Center R2", "5.25"},
    {8014, RowKind::Length, 1005, "(CR) Corner Radius", "0.75"},
    {8015, RowKind::Angle, 1016, "(PA) Point Angle", "118"},
    {8016, RowKind::Length, 1012, "(ND) Neck Diameter", "9"},
    {8017, RowKind::Length, 1013, "(R1) Lower Radius", "6.5"},
    {8018, RowKind::Length, 1014, "(R2) Upper Radius", "7.5"},
    {8019, RowKind::Length, 1015, "(Y) Y Center", "8.5"},
    {8020, RowKind::Length, 1011, "(R) Barrel Radius", "45"},
    {8021, RowKind::Integer, 1017, "Number of Flutes", "4"},
    {8022, RowKind::Option, 1042, "Direction", "CCLW"},
    {8028, RowKind::Length, 1035, "X Offset", "1.125"},
    {8029, RowKind::Length, 1034, "Y/Z Offset", "2.125"},
    {8030, RowKind::Length, 1034, "Z Offset", "3.125"},
    {8031, RowKind::Integer, 1041, "Cutcom Register", "11"},
    {8032, RowKind::Integer, 1040, "Adjust Register", "12"},
    {8033, RowKind::Integer, 1038, "Tool Number", "13"},
    {8037, RowKind::Length, 1176, "(TD) Tip Diameter", "3.5"},
    {8038, RowKind::Length, 1177, "(TL) Tip length", "4.5"},
    {8039, RowKind::Angle, 1024, "(IA) Included Angle", "60"},
    {8040, RowKind::Angle, 1179, "(BA) Bell Angle", "15"},
    {8041, RowKind::Length, 1178, "(BD) Bell Diameter", "5.5"},
    {8046, RowKind::Length, 1184, "(TDD) Taper Diameter Distance", "6.75"},
    {8047, RowKind::Length, 1185, "(P) Pitch", "1.75"},
    {8048, RowKind::Option, 1187, "Form Type", "Fire Hose"},
    {8050, RowKind::Length, 1189, "(CD) Cutting Diameter", "7.75"},
    {8051, RowKind::Length, 1102, "(IL) Insert Length", "8.75"},
    {8053, RowKind::Length, 1195, "(SD) Shoulder Distance", "9.75"},
    {8090, RowKind::Integer, 1156, "Holder Number", "14"},
    {8106, RowKind::Length, 1080, "X Mount", "10.5"},
    {8107, RowKind::Length, 1081, "Y Mount", "11.5"},
    {8108, RowKind::Length, 1082, "Z Mount", "12.5"},
};

// The option index of a typed option label.
int option_index(const host::EntrySnapshot& entry, const std::string& label) {
  for (std::size_t k = 0; k < entry.choices.size(); ++k)
    if (entry.choices[k] == label) return static_cast<int>(k);
  // A label that is not offered gives -1, which fails the caller's check that the index is above
  // zero. A wrong label in the table is thus reported and not mistaken for an option.
  return -1;
}

TEST_F(ToolValueItemTest, EveryValueRowIsBuiltWithItsLabelAndWritesItsAttribute) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.id);
    // A new tool and a new dialog for each row, so a value written by one row cannot be taken for
    // the next one's, even where two rows share an attribute.
    PARAM* t = tool();
    ASSERT_NE(UI_CUTTER_find_tool_item(row.id), nullptr);
    EXPECT_EQ(UI_CUTTER_value_item_attribute(row.id), row.attribute);
    ToolDialog dialog(t);
    // "@0" names the first entry by its position, so typing works whatever the label turns out to
    // be. The label is checked separately below.
    ui.set("@0", row.typed).ok();
    ASSERT_EQ(dialog.run({{row.id, "list label"}}), MT_ANSWER_OK);
    const host::EntrySnapshot* entry = last().shown(row.label);
    ASSERT_NE(entry, nullptr) << "built with its own label, not the list's";
    // std::stod throws on text that does not begin with a number, so an Option row is given "0" in
    // place of its label. The result is not used for that kind.
    const double typed = std::stod(row.kind == RowKind::Option ? "0" : row.typed);
    switch (row.kind) {
      case RowKind::Length:
        EXPECT_EQ(entry->kind, MT_KIND_REAL);
        EXPECT_EQ(t->ask_length(row.attribute), typed);
        break;
      case RowKind::Angle:
        EXPECT_EQ(entry->kind, MT_KIND_REAL);
        // Compared exactly, so the item has to multiply by this same constant. 118 typed becomes
        // 118 * 0.01745329251994328, about 2.0595.
        EXPECT_EQ(t->ask_real(row.attribute), typed * 0.01745329251994328) << "degrees into radians";
        break;
      case RowKind::Integer:
        EXPECT_EQ(entry->kind, MT_KIND_INTEGER);
        EXPECT_EQ(t->ask_int(row.attribute), static_cast<int>(typed));
        break;
      case RowKind::Option:
        EXPECT_EQ(entry->kind, MT_KIND_OPTION_MENU);
        // The attribute holds the index of the option and not its text: "CCLW" is the third
        // choice, so 2 is stored, and "Fire Hose" gives 10.
        EXPECT_EQ(t->ask_int(row.attribute), option_index(*entry, row.typed));
        EXPECT_GT(option_index(*entry, row.typed), 0);
        break;
    }
  }
}

// The first half calls the item operations directly and so sees the entry as it is built, before a
// dialog shows it. The second half runs a dialog over the same tool to see what is shown and what
// an OK writes.
TEST_F(ToolValueItemTest, OptionMenusOfferTheirOptionsInOrder) {
  struct Case {
    int id;
    const char* label;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {8022, "Direction", {"##746None", "CLW", "CCLW"}},
      {8048,
       "Form Type",
       {"Unified", "Metric", "Trapezoidal", "Acme", "Stub Acme", "Lowenherz", "Buttress", "Spark Plug", "NPT",
        "Hose Coupling", "Fire Hose"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    PARAM* t = tool();
    const int attribute = UI_CUTTER_value_item_attribute(c.id);
    // 2 is an index that both menus have, "CCLW" in the one and "Trapezoidal" in the other. It has
    // to be in the tool before load, which fetches it.
    t->set_int(attribute, 2);
    ToolDialog dialog(t);
    // The entry as built: the option labels as given, the stored index chosen.
    CAM_item_id_s id{};
    UI_CSTD_set_item_id(&id, c.id, c.label);
    // An item made by hand, with no data yet. The order that follows matters: create provides the
    // data, load fills it from the tool, and build makes the entry from it.
    UI_CSTD_custom_item_s item{&id, UI_CSTD_kNoIndex, UI_CSTD_kNoIndex, nullptr, 0, 0};
    item.data = UI_CUTTER_option_item_ops.create(dialog.head(), &item);
    ASSERT_EQ(UI_CUTTER_option_item_ops.load(dialog.head(), &item), 1);
    // Two entries because build is started at index 1, which shows that it honours the index it is
    // given. Entry 0 stays unused.
    MT_item_s entries[2];
    ASSERT_EQ(UI_CUTTER_option_item_ops.build(dialog.head(), entries, &item, 1), 2);
    EXPECT_EQ(entries[1].type, MT_KIND_OPTION_MENU);
    EXPECT_EQ(entries[1].label, c.label);
    EXPECT_EQ(entries[1].options, c.options);
    ASSERT_NE(entries[1].int_value, nullptr);
    EXPECT_EQ(*entries[1].int_value, 2);
    EXPECT_TRUE(entries[1].callbacks.empty());
    // A stored value that is none of the options shows the first and is kept by an OK.
    t->set_int(attribute, 40);
    ui.ok();
    ASSERT_EQ(dialog.run({{c.id, c.label}}), MT_ANSWER_OK);
    ASSERT_FALSE(last().at_show.empty());
    EXPECT_EQ(last().at_show[0].value, last().at_show[0].choices.at(0));
    // 40 lies beyond both menus, which have 3 and 11 options. The dialog shows the first option,
    // so a store that wrote the shown index would turn 40 into 0; the row has to notice that the
    // user changed nothing.
    EXPECT_EQ(t->ask_int(attribute), 40);
  }
}

// One of the two rows is left alone and the other is typed into, both in a single OK. This shows
// that the decision to write is taken for each row and not for the dialog as a whole.
TEST_F(ToolValueItemTest, AnglesAreShownInDegreesAndStoredInRadiansThroughTheTwoConstants) {
  PARAM* t = tool();
  t->set_real(1003, 0.25);
  t->set_real(1004, 0.5);
  ToolDialog dialog(t);
  ui.set("(A) Tip Angle", "45").ok();
  ASSERT_EQ(dialog.run({{8006, "Taper Angle"}, {8007, "Tip Angle"}}), MT_ANSWER_OK);
  EXPECT_NEAR(std::stod(last().shown("(B) Taper Angle")->value), 14.32394488, 1e-8) << "shown in degrees";
  // The exact comparison is the point here: 0.25 would hardly survive a trip to the shown degrees
  // and back bit for bit, so equality means the attribute was not stored again.
  EXPECT_EQ(t->ask_real(1003), 0.25) << "untouched: not written again";
  EXPECT_EQ(t->ask_real(1004), 45 * 0.01745329251994328);
}

TEST_F(ToolValueItemTest, TheDiameterOfABallMillIsTheBallDiameter) {
  struct Case {
    int type;
    int subtype;
    const char* label;
  };
  // The ball label needs both conditions, type mill and subtype 4. A drill of subtype 4 and a tool
  // of type 7 with subtype 4 keep "(D) Diameter", as does a mill of subtype 3.
  const Case cases[] = {
      {CUTTER_TYPE_MILL, 4, "(D) Ball Diameter"}, {CUTTER_TYPE_MILL, 1, "(D) Diameter"},
      {CUTTER_TYPE_MILL, 3, "(D) Diameter"},      {CUTTER_TYPE_DRILL, 4, "(D) Diameter"},
      {7, 4, "(D) Diameter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.subtype));
    PARAM* t = tool(c.type, c.subtype);
    EXPECT_STREQ(UI_CUTTER_ask_build_label(t, 8003), c.label);
    ToolDialog dialog(t);
    ui.ok();
    ASSERT_EQ(dialog.run({{8003, "(D) Diameter"}}), MT_ANSWER_OK);
    ASSERT_FALSE(last().at_show.empty());
    EXPECT_EQ(last().at_show[0].label, c.label);
  }
  EXPECT_STREQ(UI_CUTTER_ask_build_label(tool(), 8029), "Y/Z Offset");
  // An id without a label of its own gives null and not an empty string, so a caller has to check
  // before using it.
  EXPECT_EQ(UI_CUTTER_ask_build_label(tool(), 8024), nullptr);
}

// A tool whose class does not define an attribute shows 0 for it and an OK
// writes nothing, whatever was typed.
TEST_F(ToolValueItemTest, AnAttributeTheToolDoesNotDefineShowsZeroAndIsNeverWritten) {
  // Undefined for the whole cutter class and not just for one tool, which is why this comes before
  // the tool is made. 1176 belongs to row 8037 and 1042 to row 8022.
  PARAM_class_set_undefined(CAM_CLASS_CUTTER, 1176);
  PARAM_class_set_undefined(CAM_CLASS_CUTTER, 1042);
  PARAM* t = tool();
  ToolDialog dialog(t);
  ui.set("(TD) Tip Diameter", "3").set("Direction", "CLW").ok();
  ASSERT_EQ(dialog.run({{8037, "Tip Diameter"}, {8022, "Direction"}}), MT_ANSWER_OK);
  EXPECT_EQ(last().shown("(TD) Tip Diameter")->value, "0");
  // has_own tells whether the tool itself holds a value. Comparing with 0 could not tell a skipped
  // write from a written zero.
  EXPECT_FALSE(t->has_own(1176));
  EXPECT_FALSE(t->has_own(1042));
}

// ---- Parameter Type --------------------------------------------------------------------

TEST_F(ToolValueItemTest, ParameterTypeChangesTheSubtypeAndRebuildsWithItsList) {
  struct Case {
    const char* what;
    bool customised;
    const char* chosen;
    const char* answer;  // to "Customization will be removed."; null: no question
    int subtype;         // afterwards
    bool customised_after;
  };
  // The question comes only when there is a custom list and the subtype really changes. Choosing
  // "5-Parameter" on a tool of subtype 1 asks nothing and keeps the customization, but the dialog
  // is still built again.
  const Case cases[] = {
      {"plain tool to ball mill", false, "Ball Mill", nullptr, 4, false},
      {"customised, same subtype", true, "5-Parameter", nullptr, 1, true},
      {"customised, accepted", true, "Ball Mill", "OK", 4, false},
      {"customised, declined", true, "Ball Mill", "Cancel", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PARAM* t = tool(CUTTER_TYPE_MILL, 1);
    CAM_item_id_s custom{};
    UI_CSTD_set_item_id(&custom, 8003, "(D) Diameter");
    // One entry is enough, since the test looks only at whether the custom list is empty
    // afterwards.
    if (c.customised) t->set_custom_list(&custom, 1);
    ToolDialog dialog(t);
    // The driver's records run on through all cases, so each case counts from the numbers it finds
    // here.
    const std::size_t dialogs = ui.dialogs().size();
    const std::size_t messages = ui.messages().size();
    ui.set("@0", c.chosen);
    if (c.answer) ui.answer(c.answer);
    // One OK for two showings: the choice itself ends the first, so this OK answers the second.
    // The answer to the warning is queued before it, because the warning comes up in between.
    ui.ok();
    ASSERT_EQ(dialog.run_own_list(), MT_ANSWER_OK);
    EXPECT_EQ(CUTTER_ask_subtype(t), c.subtype);
    EXPECT_EQ(!t->custom_list().empty(), c.customised_after);
    ASSERT_EQ(ui.messages().size(), messages + (c.answer ? 1 : 0));
    if (c.answer) {
      EXPECT_EQ(ui.messages().back().title, "Warning");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"Customization will be removed."});
    }
    // The choice ended the first showing; the dialog came again with the new subtype's list.
    ASSERT_EQ(ui.dialogs().size(), dialogs + 2);
    const host::DialogRecord& again = ui.dialogs().back();
    // Follows the subtype the tool ended with and not the option chosen. In the declined case
    // "Ball Mill" was chosen, but the second showing is back at "5-Parameter" with its Lower
    // Radius row.
    const bool ball = c.subtype == 4;
    EXPECT_EQ(again.at_show[0].value, ball ? "Ball Mill" : "5-Parameter");
    EXPECT_EQ(again.at_show[0].choices,
              (std::vector<std::string>{"5-Parameter", "7-Parameter", "10-Parameter", "Ball Mill"}));
    EXPECT_NE(again.shown(ball ? "(D) Ball Diameter" : "(D) Diameter"), nullptr);
    EXPECT_EQ(again.shown("(R1) Lower Radius") != nullptr, !ball);
  }
}

// ---- Display Tool ----------------------------------------------------------------------

int g_solid_shows = 0;
int g_solid_answer = 0;
// The registered display is a plain function pointer that receives just the dialog, so the count
// and the answer pass through file-level variables. An answer of 1 says the solid was shown; 0
// makes the wire frame display follow.
int show_solid(UI_CSTD_s*) {
  ++g_solid_shows;
  return g_solid_answer;
}

TEST_F(ToolValueItemTest, DisplayToolValidatesStoresAndShowsTheTool) {
  struct Case {
    const char* what;
    int type;
    int item;             // the value typed before the press
    const char* label;
    const char* typed;
    bool solid_part;      // attribute 2103
    int solid_answer;     // of the solid display; -1: none registered
    const char* message;  // in the message line; null: none
    const char* error;    // in an error dialog "Turning Tool"; null: none
    bool wire_frame;      // the core's own display of the tool
    int solid_shows;
  };
  // The solid display is called only when attribute 2103 is set and a function is registered; the
  // last row has the function without the attribute and expects no call. A refused milling tool is
  // told in the status area, a refused turning tool in an error dialog.
  const Case cases[] = {
      {"valid milling tool", CUTTER_TYPE_MILL, 8003, "(D) Diameter", "20", false, -1, nullptr, nullptr, true, 0},
      {"invalid milling tool", CUTTER_TYPE_MILL, 8003, "(D) Diameter", "0", false, -1,
       "Tool diameter must be greater than zero.", nullptr, false, 0},
      {"invalid turning tool", CUTTER_TYPE_TURN, 8051, "(IL) Insert Length", "-1", false, -1, nullptr,
       "Insert length must not be negative.", false, 0},
      {"solid shown", CUTTER_TYPE_MILL, 8003, "(D) Diameter", "20", true, 1, nullptr, nullptr, false, 1},
      {"solid not shown", CUTTER_TYPE_MILL, 8003, "(D) Diameter", "20", true, 0, nullptr, nullptr, true, 1},
      {"no solid part", CUTTER_TYPE_MILL, 8003, "(D) Diameter", "20", false, 1, nullptr, nullptr, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PARAM* t = tool(c.type, 1);
    t->set_length(1002, 10.0);
    if (c.solid_part) t->set_tag(2103, 77);
    g_solid_shows = 0;
    g_solid_answer = c.solid_answer;
    UI_CUTTER_set_solid_tool_display(c.solid_answer < 0 ? nullptr : show_solid);
    // The display log and the status area carry over from case to case. Without clearing them, a
    // refresh or a message of one case would be counted in the next.
    host::geom::clear_display_log();
    mtClearStatusArea();
    const std::size_t messages = ui.messages().size();
    ToolDialog dialog(t);
    // The dialog ends with Cancel, so the typed value can have reached the tool only through the
    // press itself.
    ui.set(c.label, c.typed).press("Display Tool").cancel();
    ASSERT_EQ(dialog.run({{c.item, "value"}, {8035, "Display Tool"}}), MT_ANSWER_CANCEL);
    // Row 8003 writes attribute 1000 and row 8051 writes 1102. Even the refused values 0 and -1
    // are in the tool afterwards, because storing comes before the check.
    EXPECT_EQ(t->ask_real(c.item == 8003 ? 1000 : 1102), std::stod(c.typed)) << "stored before the check";
    EXPECT_EQ(host::status_area(), c.message ? c.message : "");
    ASSERT_EQ(ui.messages().size(), messages + (c.error ? 1 : 0));
    if (c.error) {
      EXPECT_EQ(ui.messages().back().title, "Turning Tool");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.error});
    }
    const bool valid = !c.message && !c.error;
    // Reads 0 after a tool that was accepted and 1 after one that was refused, whichever of the
    // two displays was used.
    EXPECT_EQ(CUTTER_ask_tracking_point_display(t), valid ? 0 : 1);
    EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Refresh), valid ? 1 : 0);
    EXPECT_EQ(host::geom::is_object_shown(t->GetTag()), c.wire_frame);
    EXPECT_EQ(g_solid_shows, c.solid_shows);
  }
}

TEST_F(ToolValueItemTest, DisplayToolStaysInTheDialogAndItsActivateAnswersZero) {
  PARAM* t = tool();
  ToolDialog dialog(t);
  ui.press("Display Tool").press("Display Tool").ok();
  ASSERT_EQ(dialog.run({{8035, "Display Tool"}}), MT_ANSWER_OK);
  EXPECT_EQ(ui.dialogs().size(), 1u) << "a press shows the tool without ending the dialog";
  // Called directly, without an item: 0 is the answer that keeps the dialog up, as the two presses
  // in one single dialog record show.
  EXPECT_EQ(UI_CUTTER_display_tool_ops.activate(dialog.head(), nullptr, 0), 0);
}

// ---- Tool Material ---------------------------------------------------------------------

class ToolMaterialTest : public ToolValueItemTest {
 protected:
  ToolMaterialTest() {
    ZID_arssion_set_current(&session);
    host::testing::open_sample_libraries(&session);
  }
  // Runs before the session member is destroyed, so the current session does not point at an
  // object that is gone.
  ~ToolMaterialTest() override { ZID_arssion_set_current(nullptr); }
  ZID_arssion session;
};

TEST_F(ToolMaterialTest, APickedMaterialIsSetAndACancelledPickKeepsIt) {
  PARAM* t = tool();
  ToolDialog dialog(t);
  // The steps are queued in the order in which the dialogs take them. The second press has to use
  // the new label, because the button is named after the material once one has been picked.
  ui.press("Material");
  ui.set("Records", "TMC0_00022  CARBIDE TIN  TiN coated carbide").ok();
  ui.press("Material : CARBIDE TIN");
  ui.cancel();  // the picker
  ui.ok();
  ASSERT_EQ(dialog.run({{8036, "Tool Material"}}), MT_ANSWER_OK);
  const ZQS::Tag material = t->ask_tag(PARAM_ATT_TOOL_MATERIAL_OBJECT);
  ASSERT_NE(material, 0u);
  ASSERT_NE(CSO_ask_object_of_tag(material), nullptr);
  EXPECT_EQ(CSO_ask_object_of_tag(material)->name(), "CARBIDE TIN");
  // Tool dialog, picker, tool dialog again, picker cancelled, tool dialog.
  ASSERT_EQ(ui.dialogs().size(), 5u);
  EXPECT_NE(ui.dialogs()[0].shown("Material"), nullptr);
  EXPECT_NE(ui.dialogs()[2].shown("Material : CARBIDE TIN"), nullptr);
  EXPECT_NE(ui.dialogs()[4].shown("Material : CARBIDE TIN"), nullptr) << "the cancelled pick kept 4001";
  EXPECT_EQ(ZQS::CAMMAT_cutter_libFactory::no_retrieve()->retrievals(), 1) << "nothing retrieved without a pick";
}

// ---- Pilot -----------------------------------------------------------------------------

class PilotTest : public host::testing::InchPartTest {
 protected:
  // Kept here again because this fixture comes from InchPartTest and not from ToolValueItemTest.
  std::vector<std::unique_ptr<PARAM>> tools_;
};

TEST_F(PilotTest, PilotShowsItsLabelAndTwoLengthsAndAnUnchangedOkKeepsThemInAnInchPart) {
  PARAM* t = make_tool(tools_, CUTTER_TYPE_DRILL, 7);
  t->set_length(1181, 0.25);
  t->set_length(1182, 1.5);
  {
    // The inner scope destroys this dialog before the second one is made over the same tool.
    ToolDialog dialog(t);
    ui.ok();
    ASSERT_EQ(dialog.run({{8043, "Pilot"}}), MT_ANSWER_OK);
  }
  const host::DialogRecord& d = ui.dialogs().back();
  ASSERT_GE(d.at_show.size(), 3u);
  EXPECT_EQ(d.at_show[0].kind, MT_KIND_LABEL);
  EXPECT_EQ(d.at_show[0].label, "Pilot");
  EXPECT_EQ(d.at_show[1].label, "(PD) Diameter");
  EXPECT_EQ(d.at_show[2].label, "(PL) Length");
  EXPECT_EQ(t->ask_length(1181), 0.25);
  EXPECT_EQ(t->ask_length(1182), 1.5);
  ToolDialog dialog(t);
  ui.set("(PD) Diameter", "0.3125").set("(PL) Length", "2").ok();
  ASSERT_EQ(dialog.run({{8043, "Pilot"}}), MT_ANSWER_OK);
  // The numbers used are exact in binary, so plain equality holds. A length typed in an inch part
  // has to reach the tool as typed: a conversion with 25.4 would make 0.3125 into 7.9375.
  EXPECT_EQ(t->ask_length(1181), 0.3125);
  EXPECT_EQ(t->ask_length(1182), 2.0);
}

// ---- the holder's picture and the dispatch rows ----------------------------------------

TEST_F(ToolValueItemTest, TheHolderPictureAndTheRowsOfTheToolItemTable) {
  PARAM* t = tool();
  ToolDialog dialog(t);
  ui.ok();
  ASSERT_EQ(dialog.run({{8093, "Holder"}}), MT_ANSWER_OK);
  ASSERT_FALSE(last().at_show.empty());
  EXPECT_EQ(last().at_show[0].kind, MT_KIND_PIXMAP);
  EXPECT_EQ(last().at_show[0].pixmap, "millingholder.bmp");
  // Ids the tool items leave to the parameter dialog have no row.
  for (int id : {8024, 8025, 8026, 8027, 8044, 8045, 4004, 8117})
    EXPECT_EQ(UI_CUTTER_find_tool_item(id), nullptr) << id;
  for (int id : {8001, 8035, 8036, 8043, 8093}) EXPECT_NE(UI_CUTTER_find_tool_item(id), nullptr) << id;
}

// The tool's picture is named after what the tool is when the dialog is
// built; an OK writes nothing back.
TEST_F(ToolValueItemTest, TheToolPictureShowsTheBitmapOfTheTool) {
  struct Case {
    int type;
    int subtype;
    int insert_shape;  // -1: none held
    const char* bitmap;
  };
  // The two mill rows differ in subtype alone and give different pictures, while the turning and
  // groove rows hold an insert shape as well.
  const Case cases[] = {
      {CUTTER_TYPE_MILL, 4, -1, "ballmillingtool"},   {CUTTER_TYPE_MILL, 1, -1, "n5parammillingtool"},
      {CUTTER_TYPE_DRILL, 12, -1, "step2_drill_schema"}, {CUTTER_TYPE_TURN, 0, 12, "turn_r_round"},
      {CUTTER_TYPE_GROOVE, 0, 2, "groove_rtj_tool"},  {CUTTER_TYPE_FORM, 0, -1, "form_tool_sketch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bitmap);
    PARAM* t = tool(c.type, c.subtype);
    if (c.insert_shape >= 0) t->set_int(CUTTER_ATT_INSERT_SHAPE, c.insert_shape);
    // Noted before the dialog runs, so the comparison at the end also catches an OK that gives the
    // tool an insert shape it did not have.
    const bool shape_held = t->has_own(CUTTER_ATT_INSERT_SHAPE);
    ToolDialog dialog(t);
    ui.ok();
    ASSERT_EQ(dialog.run({{8002, "Tool Picture"}}), MT_ANSWER_OK);
    ASSERT_FALSE(last().at_show.empty());
    EXPECT_EQ(last().at_show[0].kind, MT_KIND_PIXMAP);
    EXPECT_EQ(last().at_show[0].kind, 19);
    EXPECT_EQ(last().at_show[0].pixmap, c.bitmap);
    EXPECT_EQ(CUTTER_ask_type(t), c.type);
    EXPECT_EQ(CUTTER_ask_subtype(t), c.subtype);
    EXPECT_EQ(t->has_own(CUTTER_ATT_INSERT_SHAPE), shape_held);
  }
}

// The turning items that share the length transfer touch only the one
// real at the start of their data.
TEST_F(ToolValueItemTest, TheSharedLengthTransferOfTheTurningItems) {
  PARAM* t = tool(CUTTER_TYPE_TURN, 1);
  struct Case {
    int id;
    int attribute;
  };
  for (const Case& c : {Case{8068, 1106}, Case{8073, 1033}, Case{8075, 1022}, Case{8084, 1102}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(UI_CUTTER_value_item_attribute(c.id), c.attribute);
    // Defines the attribute as a length with the default 0.0 before a value is set, so the 2.5
    // below cannot be confused with the default.
    ZQS::PARAM_add_att_def({c.attribute, "turning length", ZQS::PARAM_ATT_LENGTH, false,
                            [] { return ZQS::AttributeValue(0.0); }});
    t->set_length(c.attribute, 2.5);
    ToolDialog dialog(t);
    CAM_item_id_s entry{};
    UI_CSTD_set_item_id(&entry, c.id, "turning");
    // This one double is the item's whole data, so a transfer that reached further would leave it.
    // It starts at -1.0, which neither the tool nor the default holds, so a load that wrote
    // nothing would be noticed.
    double value = -1.0;
    UI_CSTD_custom_item_s item{&entry, UI_CSTD_kNoIndex, UI_CSTD_kNoIndex, &value, 0, 0};
    // The first transfer goes from the tool to the data and brings 2.5; the second goes from the
    // data to the tool and leaves 3.75 there. Both answer 1 when done.
    EXPECT_EQ(UI_CUTTER__mto_length(dialog.head(), &item), 1);
    EXPECT_EQ(value, 2.5);
    value = 3.75;
    EXPECT_EQ(UI_CUTTER__mfr_length(dialog.head(), &item), 1);
    EXPECT_EQ(t->ask_length(c.attribute), 3.75);
  }
}

}  // namespace cutter_value_items_test
