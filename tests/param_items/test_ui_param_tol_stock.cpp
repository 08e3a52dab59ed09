// Tolerance, stock, feed and material items through the scripted driver:
// Tolerances keeping the good half of a pair, stocks shown where the class
// defines them, Feed Side Cut with its unit in the part's units, Feed's
// modified flag, Part Material picked from the library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_feed_items.hpp"
#include "param_items/ui_param_item_ops.hpp"
#include "param_items/ui_param_tol_stock.hpp"
#include "sample_libraries.hpp"

// Named, not anonymous: the test sources of an area are built as one unit.
namespace tol_stock_tests {

using param_item_test::inputs;
using param_item_test::run_items;
using ZQS::PARAM;

// One item of a parameter dialog, called directly through its operations.
struct DirectItem {
  // Creates by hand what a running dialog would supply: a pool, a parameter dialog in it, the
  // object to edit and one item. The object is set before create runs, because create is handed
  // the dialog. An unknown id leaves ops and data null, so tests assert on ops before calling
  // anything through it.
  DirectItem(PARAM* object, int id, const char* label) {
    pool = CMEM_private_create_pool("direct item", 1024);
    dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, UI_PARAM_ask_descriptor()->entries, __FILE__, __LINE__);
    dialog->param = object;
    UI_CSTD_set_item_id(&entry, id, label);
    ops = UI_PARAM_find_param_item(id);
    item.id = &entry;
    item.data = ops ? ops->create(&dialog->head, &item) : nullptr;
  }
  // Ends the dialog through entry 2 of its own table, so the data from create must not be used
  // after this object is gone.
  ~DirectItem() { UI_CSTD_entry<2>(&dialog->head)(&dialog->head); }
  // Called without a check on ops. Load fills the item's data from the object; store writes the
  // data back and answers 1 when the input was accepted, 0 when it was refused.
  int load() { return ops->load(&dialog->head, &item); }
  int store() { return ops->store(&dialog->head, &item); }
  template <typename T>
  T* data() {
    // The data is an untyped pointer, so T has to be the struct that this item's create made;
    // nothing here checks it.
    return static_cast<T*>(item.data);
  }

  CMEM_pool_s* pool;
  UI_PARAM_s* dialog;
  CAM_item_id_s entry{};
  // item.id is pointed at the entry member above, so a copy of this struct would still refer to
  // the original's entry.
  UI_CSTD_custom_item_s item{nullptr, UI_CSTD_kNoIndex, UI_CSTD_kNoIndex, nullptr, 0, 0};
  const UI_PARAM_item_ops_s* ops;
};

// The operation has the group as its parent, which lets the tests tell inherited values from its
// own: has_own on the operation, and the group's value unchanged.
class TolStockTest : public host::testing::HostTest {
 protected:
  const host::DialogRecord& last() { return ui.dialogs().back(); }

  PARAM group{"MILL_METHOD", CAM_CLASS_NCGRP};
  PARAM oper{"CAVITY_MILL", CAM_CLASS_PMOP_CV, &group};
};

// Joins the lines of the messages from index from onwards and checks their title on the way.
// Joining loses the borders between messages, so a test that cares about their number has to count
// them itself.
std::vector<std::string> message_lines(const host::ScriptedDriver& ui, std::size_t from) {
  std::vector<std::string> lines;
  for (std::size_t k = from; k < ui.messages().size(); ++k) {
    EXPECT_EQ(ui.messages()[k].title, "Input Error");
    for (const auto& line : ui.messages()[k].lines) lines.push_back(line);
  }
  return lines;
}

// ---- Tolerances ---------------------------------------------------------------------------

TEST_F(TolStockTest, TolerancesShowThePairAndWriteWhatTheUserTyped) {
  // The pair is set on the group alone, so what the dialog shows is inherited.
  group.set_pair(109, {0.03, 0.05});
  ui.set("Intol", "0.01").ok();
  ASSERT_EQ(run_items(&oper, {{4037, "Tolerances"}}), MT_ANSWER_OK);
  const auto shown = inputs(last().at_show);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].label, "Intol");
  EXPECT_EQ(shown[0].value, "0.03");
  EXPECT_EQ(shown[1].label, "Outtol");
  EXPECT_EQ(shown[1].value, "0.05");
  // 0.03 to 0.01 is less than the length tolerance and still the user's change.
  EXPECT_TRUE(oper.has_own(109));
  // The two values are stored as one pair: Intol was typed, and the inherited 0.05 is written
  // along with it.
  EXPECT_EQ(oper.ask_pair(109), (ZQS::Pair{0.01, 0.05}));
  EXPECT_EQ(group.ask_pair(109), (ZQS::Pair{0.03, 0.05}));
}

// The good half of a refused pair is written; a value that failed its own
// test never is; an unchanged pair is not written and stays inherited. Under
// a metric part's tolerance of 0.001, so that -0.01 is below zero.
TEST_F(TolStockTest, TolerancesKeepTheGoodHalf) {
  host::geom::set_tolerances(0.001, host::geom::kDefaultNumberTolerance);
  // inherited goes to the group and typed straight into the item's data. answer is what store
  // returns, written tells whether the operation got a pair of its own, and after is what it reads
  // in the end.
  struct Case {
    const char* name;
    ZQS::Pair inherited;
    ZQS::Pair typed;
    std::vector<std::string> messages;
    int answer;
    bool written;
    ZQS::Pair after;
  };
  // For "bad intol", -0.01 lies below -0.001 and is refused, so 0.02 is stored next to the
  // inherited 0.01. -0.0005 is within 0.001 of zero and passes. 0.0004 + 0.0004 = 0.0008 is below
  // 0.001, so that pair counts as zero. Inherited zeros left alone bring the message, yet store
  // still answers 1.
  const Case cases[] = {
      {"both zero", {0.01, 0.01}, {0.0, 0.0}, {"Both intol and outtol cannot be zero"}, 0, false, {0.01, 0.01}},
      {"bad intol", {0.01, 0.01}, {-0.01, 0.02}, {"Intol must be positive"}, 0, true, {0.01, 0.02}},
      {"bad outtol", {0.01, 0.01}, {0.04, -0.5}, {"Outtol must be positive"}, 0, true, {0.04, 0.01}},
      {"both bad", {0.01, 0.01}, {-0.01, -0.02}, {"Intol must be positive", "Outtol must be positive"}, 0, false,
       {0.01, 0.01}},
      {"unchanged zeros", {0.0, 0.0}, {0.0, 0.0}, {"Both intol and outtol cannot be zero"}, 1, false, {0.0, 0.0}},
      {"unchanged", {0.03, 0.03}, {0.03, 0.03}, {}, 1, false, {0.03, 0.03}},
      {"within the tolerance below zero", {0.03, 0.03}, {-0.0005, 0.03}, {}, 1, true, {-0.0005, 0.03}},
      {"sum within the tolerance", {0.03, 0.03}, {0.0004, 0.0004}, {"Both intol and outtol cannot be zero"}, 0,
       false, {0.03, 0.03}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the pair written by an earlier case, so that the operation inherits again and has_own
    // speaks for this case alone.
    oper.remove_own(109);
    group.set_pair(109, c.inherited);
    DirectItem item(&oper, 4037, "Tolerances");
    ASSERT_NE(item.ops, nullptr);
    // Load has to come before the typed values are put in, or it would replace them with the
    // inherited pair.
    item.load();
    *item.data<UI_PARAM_tolerances_s>() = {c.typed[0], c.typed[1]};
    const std::size_t before = ui.messages().size();
    EXPECT_EQ(item.store(), c.answer);
    EXPECT_EQ(message_lines(ui, before), c.messages);
    EXPECT_EQ(ui.messages().size() - before, c.messages.size()) << "each message is its own dialog";
    EXPECT_EQ(oper.has_own(109), c.written);
    EXPECT_EQ(oper.ask_pair(109), c.after);
    // The value goes to the edited object, not to the group it was inherited from.
    EXPECT_EQ(group.ask_pair(109), c.inherited);
  }
}

// ---- Part Side & Floor Stocks -----------------------------------------------------------

TEST_F(TolStockTest, StocksAreShownAndWrittenWhereTheClassDefinesThem) {
  // Applies to the class, not to one object: floor_only has this class and loses attribute 265,
  // while both is of the group class and keeps it.
  PARAM_class_set_undefined(CAM_CLASS_PMOP_CV, 265);
  // Different values for side (265) and floor (264), so a field bound to the wrong attribute would
  // show the other number.
  group.set_length(265, 1.0);
  group.set_length(264, 2.0);
  struct Case {
    PARAM* object;
    std::vector<std::string> labels;
    std::vector<std::string> values;
  };
  PARAM floor_only{"FLOOR_ONLY", CAM_CLASS_PMOP_CV, &group};
  PARAM both{"BOTH", CAM_CLASS_NCGRP, &group};
  const Case cases[] = {
      {&both, {"Part Side Stock", "Part Floor Stock"}, {"1", "2"}},
      {&floor_only, {"Part Floor Stock"}, {"2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object->name());
    for (const auto& label : c.labels) ui.set(label, "0.5");
    ui.ok();
    // The second item is there to show that it still follows when one of the stocks is left out.
    // It appears under its own label, not under the "After" passed here.
    ASSERT_EQ(run_items(c.object, {{4116, "Part Side & Floor Stocks"}, {4082, "After"}}), MT_ANSWER_OK);
    const auto shown = inputs(last().at_show);
    ASSERT_EQ(shown.size(), c.labels.size() + 1);
    for (std::size_t k = 0; k < c.labels.size(); ++k) {
      EXPECT_EQ(shown[k].label, c.labels[k]);
      EXPECT_EQ(shown[k].value, c.values[k]);
    }
    EXPECT_EQ(shown.back().label, "Save 2D In Process Workpiece") << "the next item follows the stocks";
    EXPECT_DOUBLE_EQ(c.object->ask_length(264), 0.5);
    // Two labels mean the class defines both stocks, so 265 must be written in that case and not
    // in the other.
    EXPECT_EQ(c.object->has_own(265), c.labels.size() == 2);
  }
  // Not defined is a state of its own: running the item must not bring the attribute into being.
  EXPECT_EQ(floor_only.ask_state(265), ZQS::PARAM_STATE_NOT_DEFINED);
  EXPECT_DOUBLE_EQ(both.ask_length(265), 0.5);
}

// ---- Feed Side Cut ----------------------------------------------------------------------

std::shared_ptr<ZQS::CPARAM_feed_value> side_cut(const PARAM& object) {
  // Subobject 9 is the side cut feed, looked up with inheritance. The result is null when there is
  // none or when it is of another type.
  return std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(object.ask_subobject(9));
}

// The feed is a shared object owned by the group, so changing it in place would change the group
// as well. The item has to give the edited object its own copy first.
TEST_F(TolStockTest, FeedSideCutCopiesAnInheritedFeedBeforeTheChangeAndIsSilentWhenUnchanged) {
  // Value 120, unit 1 and colour 5. The item edits the first two; the colour is there to show that
  // the whole feed is copied.
  auto parent_feed = std::make_shared<ZQS::CPARAM_feed_value>(120.0, 1, 5);
  group.set_subobject(9, parent_feed);
  struct Case {
    const char* name;
    const char* value;  // null: left as shown
    const char* unit;   // null: left as shown
    bool written;
    double after;
    int unit_after;
  };
  // A change to either half alone is enough for a copy: "mmpr" is the third choice, so its unit is
  // 2, while the value stays 120.
  const Case cases[] = {
      {"unchanged", nullptr, nullptr, false, 120.0, 1},
      {"new rate", "80", nullptr, true, 80.0, 1},
      {"new unit", nullptr, "mmpr", true, 120.0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object per case, so it begins without a feed of its own and without notices.
    PARAM object{"OBJECT", CAM_CLASS_PMOP_CV, &group};
    // The field and the menu are addressed by position, counting the "Side Cut" label as 0: "@1"
    // is the field and "@2" the menu.
    if (c.value) ui.set("@1", c.value);
    if (c.unit) ui.set("@2", c.unit);
    ui.ok();
    ASSERT_EQ(run_items(&object, {{4043, "Feed Side Cut"}}), MT_ANSWER_OK);
    const auto shown = inputs(last().at_show);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, MT_KIND_LABEL);
    EXPECT_EQ(shown[0].label, "Side Cut");
    EXPECT_EQ(shown[1].value, "120");
    EXPECT_EQ(shown[2].kind, MT_KIND_OPTION_MENU);
    EXPECT_EQ(object.has_own(9), c.written);
    // A write sends exactly one notice, naming subobject 9; an unchanged item sends none.
    const std::vector<ZQS::PARAM_notice_s> notified =
        c.written ? std::vector<ZQS::PARAM_notice_s>{{3, 9}} : std::vector<ZQS::PARAM_notice_s>{};
    EXPECT_EQ(object.notices(), notified);
    ASSERT_NE(side_cut(object), nullptr);
    EXPECT_DOUBLE_EQ(side_cut(object)->value(), c.after);
    EXPECT_EQ(side_cut(object)->unit(), c.unit_after);
    EXPECT_EQ(side_cut(object)->colour(), 5) << "the copy keeps what the item does not edit";
    // The group's feed value is never touched.
    EXPECT_EQ(side_cut(group), parent_feed);
    EXPECT_DOUBLE_EQ(parent_feed->value(), 120.0);
    EXPECT_EQ(parent_feed->unit(), 1);
  }
}

// The unit is 7, while the menu has just the choices 0 to 2. Showing a choice and storing one must
// therefore be kept apart.
TEST_F(TolStockTest, FeedSideCutIsCreatedWithCodeTwoAndKeepsAUnitOutsideItsOptions) {
  group.set_subobject(9, std::make_shared<ZQS::CPARAM_feed_value>(40.0, 7));
  DirectItem item(&oper, 4043, "Feed Side Cut");
  ASSERT_NE(item.ops, nullptr);
  EXPECT_EQ(item.item.created, 2);
  ASSERT_NE(item.data<UI_PARAM_feed_side_cut_s>(), nullptr);
  // Create alone leaves zeros, although the group has a feed of 40; load has not run on this item.
  EXPECT_EQ(item.data<UI_PARAM_feed_side_cut_s>()->value, 0.0);
  EXPECT_EQ(item.data<UI_PARAM_feed_side_cut_s>()->unit, 0);

  // Only the rate is typed, so a write takes place while the user has not touched the unit.
  ui.set("@1", "45").ok();
  run_items(&oper, {{4043, "Feed Side Cut"}});
  EXPECT_EQ(inputs(last().at_show)[2].value, "None") << "a defined choice is shown";
  ASSERT_TRUE(oper.has_own(9));
  EXPECT_DOUBLE_EQ(side_cut(oper)->value(), 45.0);
  EXPECT_EQ(side_cut(oper)->unit(), 7) << "the stored unit stays unless the user chose one";
}

// The label, the field and the menu form one row: the field and the menu
// are placed after the entry before them, the field seven characters wide.
TEST_F(TolStockTest, FeedSideCutIsOneRowOfLabelFieldAndMenu) {
  // Looks at the entries that build fills in, without showing a dialog. Building starts at index 1
  // of the array, so the label is entry 1, the field entry 2 and the menu entry 3.
  DirectItem item(&oper, 4043, "Feed Side Cut");
  ASSERT_NE(item.ops, nullptr);
  std::vector<MT_item_s> entries(5);
  // The answer is the next free index, 4, after three entries starting at 1.
  EXPECT_EQ(item.ops->build(&item.dialog->head, entries.data(), &item.item, 1), 4);
  // Turns the attributes into plain pairs, so a whole list can be compared at once, its order
  // included.
  auto attrs = [](const MT_item_s& e) {
    std::vector<std::pair<int, std::vector<int>>> out;
    for (const auto& a : e.ext_attrs) out.emplace_back(a.code, a.values);
    return out;
  };
  using Attrs = std::vector<std::pair<int, std::vector<int>>>;
  EXPECT_EQ(entries[1].type, MT_KIND_LABEL);
  EXPECT_TRUE(entries[1].ext_attrs.empty());
  // The second number is the index of the entry to the left: the field names 1, the label, and the
  // menu below names 2, the field.
  EXPECT_EQ(attrs(entries[2]), (Attrs{{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_LEFT, 1}},
                                      {MT_ATTR_ATTACH_FORM, {MT_ATTACH_SIDE_TOP}},
                                      {18, {7}}}));
  EXPECT_EQ(attrs(entries[3]),
            (Attrs{{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_LEFT, 2}}, {MT_ATTR_ATTACH_FORM, {MT_ATTACH_SIDE_TOP}}}));
  // The entries point straight into the item's data, so what the user types lands there and the
  // data has to outlive them.
  EXPECT_EQ(entries[2].real_value, &item.data<UI_PARAM_feed_side_cut_s>()->value);
  EXPECT_EQ(entries[3].int_value, &item.data<UI_PARAM_feed_side_cut_s>()->unit);
}

// The unit menu speaks the part's units.
class MetricPartTest : public TolStockTest {};
// Has a different base class, so it lacks the group and operation of the other tests; unit_choices
// makes its own object for that reason.
class InchUnitsTest : public host::testing::InchPartTest {};

// Cancelling is enough, as the choices are recorded when the dialog is shown. If the row does not
// have its three inputs, an empty list comes back and the comparison fails instead of reading past
// the end.
std::vector<std::string> unit_choices(host::ScriptedDriver& ui) {
  PARAM object{"OBJECT", CAM_CLASS_PMOP_CV};
  ui.cancel();
  run_items(&object, {{4043, "Feed Side Cut"}});
  const auto shown = inputs(ui.dialogs().back().at_show);
  return shown.size() == 3 ? shown[2].choices : std::vector<std::string>{};
}

TEST_F(MetricPartTest, FeedSideCutUnitsAreMetricInAMetricPart) {
  EXPECT_EQ(unit_choices(ui), (std::vector<std::string>{"None", "mmpm", "mmpr"}));
}

// The inch names take the same places as the metric ones, "ipm" for "mmpm" and "ipr" for "mmpr".
TEST_F(InchUnitsTest, FeedSideCutUnitsAreInchesInAnInchPart) {
  EXPECT_EQ(unit_choices(ui), (std::vector<std::string>{"None", "ipm", "ipr"}));
}

// ---- Feed's modified flag -----------------------------------------------------------------

TEST_F(TolStockTest, FeedIsModifiedOnlyWhenTheFeedsDialogEndsWithOk) {
  // The way of answering is a plain function pointer, which works because these lambdas capture
  // nothing.
  struct Case {
    void (*answer)(host::ScriptedDriver&);
    int expected;
    int modified;
  };
  const Case cases[] = {
      {[](host::ScriptedDriver& u) { u.ok(); }, MT_ANSWER_OK, 1},
      {[](host::ScriptedDriver& u) { u.back(); }, MT_ANSWER_BACK, 0},
      {[](host::ScriptedDriver& u) { u.cancel(); }, MT_ANSWER_CANCEL, 0},
  };
  // One item serves the three cases, so its flag would carry over from one to the next if it were
  // not set anew.
  DirectItem feed(&oper, 4000, "Feed");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // For OK the flag starts at 0 and must become 1; for Back and Cancel it starts at 1 and must
    // become 0. A flag that activate left alone would fail in all three cases.
    feed.item.modified = c.modified ? 0 : 1;  // the opposite of what the answer gives
    c.answer(ui);
    EXPECT_EQ(feed.ops->activate(&feed.dialog->head, &feed.item, 0), c.expected);
    EXPECT_EQ(feed.item.modified, c.modified);
  }
}

// ---- Part Material ----------------------------------------------------------------------

class PartMaterialTest : public TolStockTest {
 protected:
  // The session is made current before the libraries are opened on it, and the work part is set
  // last.
  PartMaterialTest() {
    ZID_arssion_set_current(&session);
    host::testing::open_sample_libraries(&session);
    host::geom::set_work_part("model.prt");
  }
  // The destructor's body runs before the members are destroyed, so the current session is cleared
  // while this one still exists.
  ~PartMaterialTest() override { ZID_arssion_set_current(nullptr); }

  ZID_arssion session;
};

TEST_F(PartMaterialTest, PickedRecordBecomesThePartMaterialAndTheButtonShowsItsName) {
  // The record is chosen in the library's dialog, and this OK closes it. The next OK is for the
  // parameter dialog when it is shown again.
  ui.press("Material").set("Records", "MAT0_00003  STAINLESS 304  Austenitic stainless steel").ok();
  ui.ok();
  ASSERT_EQ(run_items(&oper, {{4114, "Part Material"}}), MT_ANSWER_OK);
  // The three are the parameter dialog, the library pick and the parameter dialog shown again with
  // its new label.
  ASSERT_EQ(ui.dialogs().size(), 3u);
  EXPECT_EQ(ui.dialogs()[0].at_show[0].kind, MT_KIND_BUTTON);
  EXPECT_EQ(ui.dialogs()[0].at_show[0].label, "Material");
  EXPECT_EQ(inputs(ui.dialogs()[2].at_show)[0].label, "Material : STAINLESS 304") << "shown after the reload";
  EXPECT_EQ(CAM_ask_part_material_name(&oper), "STAINLESS 304");
  // The material is stored on the operation itself; the group above it still has none.
  EXPECT_TRUE(oper.has_own(PARAM_ATT_PART_MATERIAL));
  EXPECT_EQ(CAM_ask_part_material_name(&group), "");

  // A cancelled pick changes nothing.
  ui.press("Material : STAINLESS 304").cancel();
  ui.ok();
  run_items(&oper, {{4114, "Part Material"}});
  EXPECT_EQ(CAM_ask_part_material_name(&oper), "STAINLESS 304");
}

// The limit covers the whole label, prefix included, and the end of the name is what gets lost.
TEST_F(PartMaterialTest, TheButtonLabelIsCutTo132Characters) {
  const std::string name(200, 'M');
  host::cam::set_part_material(&oper, name);
  ui.ok();
  run_items(&oper, {{4114, "Part Material"}});
  const std::string label = inputs(last().at_show)[0].label;
  EXPECT_EQ(label.size(), UI_PARAM_kMaterialLabelSize);
  // "Material : " has 11 characters, so 132 - 11 = 121 characters of the 200 in the name remain.
  EXPECT_EQ(label, "Material : " + name.substr(0, UI_PARAM_kMaterialLabelSize - 11));
}

}  // namespace tol_stock_tests
