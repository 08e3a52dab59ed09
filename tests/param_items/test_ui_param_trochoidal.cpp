// The trochoidal path items through the scripted driver: the checks of the
// widths against each other, of the step ahead against the path stepover and
// of the stepover limit against the tool, with and without a pocket-direction
// query that a derived class registers; where the other width is read from;
// greyed width items; pictures.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/toolkit/dialog.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_trochoidal.hpp"

// A named namespace: the test files of a directory build as one unit.
namespace trochoidal_test {

using param_item_test::ItemList;
using param_item_test::PictureFiles;
using param_item_test::run_items;
using param_item_test::running_handle;
using param_item_test::running_item;
using ZQS::PARAM;

constexpr const char* kWidthTooSmall =
    "Trochoidal Width:\nThe value entered is too small.\n\nEnter a value greater than the Minimum Trochoidal Width.";
constexpr const char* kWidthNotPositive = "Trochoidal width must be greater than zero.";
constexpr const char* kStepTooSmall =
    "Trochoidal Step Ahead:\nThe value entered is too small.\n\nEnter a value greater than zero.";
constexpr const char* kStepTooLarge =
    "Trochoidal Step Ahead:\nThe value entered is too large.\n\nEnter a value less than or equal to the path "
    "Stepover.";
constexpr const char* kLimitRange =
    "Stepover Limit:\nThe value entered is outside the allowed range.\n\nEnter a value between 100 and 200 percent.";
constexpr const char* kLimitTooLarge =
    "Stepover Limit:\nThe value entered is too large. The maximum stepover based on the path Stepover and the "
    "Stepover Limit is larger than the tool\n\nEnter a smaller value, or decrease the path Stepover.";

const ItemList kWidth = {{4153, "Trochoidal Path Width"}};
const ItemList kMinWidth = {{4188, "Trochoidal Path Min Width"}};
const ItemList kStepover = {{4189, "Trochoidal Path Stepover"}};
const ItemList kLimit = {{4187, "Trochoidal Stepover Limit"}};

// ---- a derived class that registers a pocket-direction query -------------------------------

int g_answer = 2;
int g_queries = 0;
UI_CSTD_s* g_asked_dialog = nullptr;

int pocket_direction(MT_dialog_s*, UI_CSTD_s* dialog) {
  ++g_queries;
  g_asked_dialog = dialog;
  return g_answer;
}

// After loading, the class registers its query on the items the dialog
// holds, as it finds their data (entry 59: null for an item it lacks).
int registering_load(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const int result = descriptor_entry<83>(UI_PARAM_ask_descriptor()->entries)(dialog, item);
  UI_PARAM_set_tr_path_width_ask_pocket_dir_cb(UI_CSTD_entry<59>(dialog)(dialog, 4153), pocket_direction);
  UI_PARAM_set_tr_path_min_width_ask_pocket_dir_cb(UI_CSTD_entry<59>(dialog)(dialog, 4188), pocket_direction);
  UI_PARAM_set_tr_path_stepover_ask_pocket_dir_cb(UI_CSTD_entry<59>(dialog)(dialog, 4189), pocket_direction);
  return result;
}

UI_PARAM_descriptor_s g_registering_class;
DescriptorWord* registering_class() {
  if (begin_class_setup(g_registering_class, UI_PARAM_ask_descriptor()->entries, UI_PARAM_kEntries, 9149))
    set_descriptor_entry<83>(g_registering_class.entries, registering_load);
  return g_registering_class.entries;
}

// The numbers the object holds of its own (its tool reference left out).
std::map<int, double> own_values(const PARAM& object) {
  std::map<int, double> out;
  for (int index : object.own_indexes()) {
    const ZQS::PARAM_att_type_t type = object.ask_att_type(index);
    if (type == ZQS::PARAM_ATT_INT) out[index] = object.ask_int(index);
    if (type == ZQS::PARAM_ATT_REAL || type == ZQS::PARAM_ATT_LENGTH) out[index] = object.ask_real(index);
  }
  return out;
}

class TrochoidalItemTest : public host::testing::HostTest {
 protected:
  TrochoidalItemTest() {
    g_answer = 2;
    g_queries = 0;
    g_asked_dialog = nullptr;
    tool.set_real(1000, 10.0);
  }
  const host::DialogRecord& last() { return ui.dialogs().back(); }
  PARAM tool{"MILL_10", CAM_CLASS_CUTTER};
};

// ---- the checks as one table -------------------------------------------------------------

struct Case {
  const char* name;
  bool operation;            // an operation with a 10 mm tool, else a group (no tool: D = 1)
  std::map<int, double> stored;  // attributes of the object before the dialog
  ItemList items;
  std::function<void(host::ScriptedDriver&)> steps;
  std::optional<int> query;  // the registered query's answer; none: no query registered
  const char* message;       // the refusal; null when accepted
  std::map<int, double> written;  // what an accepted value wrote
};

auto type(const char* menu, const char* option, const char* field, const char* value) {
  return [=](host::ScriptedDriver& u) {
    if (menu) u.set(menu, option);
    u.set(field, value);
  };
}

TEST_F(TrochoidalItemTest, ChecksCompareWidthsStepoverAndToolAsTheQueryAnswers) {
  const std::map<int, double> kTrochoidal = {{300, 9}};
  auto with = [&](std::map<int, double> more) {
    more.insert(kTrochoidal.begin(), kTrochoidal.end());
    return more;
  };
  const Case cases[] = {
      // Widths: 4 mm under a minimum of 5 mm.
      {"width under the minimum", true, with({{391, 6}, {455, 5}}), kWidth, type(nullptr, nullptr, "Distance", "4"),
       std::nullopt, kWidthTooSmall, {}},
      {"query answering 2 compares too", true, with({{391, 6}, {455, 5}}), kWidth,
       type(nullptr, nullptr, "Distance", "4"), 2, kWidthTooSmall, {}},
      {"query answering 0 only wants a positive width", true, with({{391, 6}, {455, 5}}), kWidth,
       type(nullptr, nullptr, "Distance", "4"), 0, nullptr, {{390, 0}, {391, 4}}},
      {"query answering 0, width 0", true, with({{391, 6}, {455, 5}}), kWidth, type(nullptr, nullptr, "Distance", "0"),
       0, kWidthNotPositive, {}},
      {"width equal to the minimum", true, with({{391, 6}, {455, 5}}), kWidth, type(nullptr, nullptr, "Distance", "5"),
       std::nullopt, nullptr, {{390, 0}, {391, 5}}},
      // 40 % of a 10 mm tool is 4 mm, over a 3 mm minimum; without a tool 0.4.
      {"width in percent of the tool", true, with({{455, 3}}), kWidth,
       type("Trochoidal Width", "Tool Diameter", "Percent", "40"), std::nullopt, nullptr, {{390, 1}, {392, 40}}},
      {"width in percent without a tool", false, with({{455, 3}}), kWidth,
       type("Trochoidal Width", "Tool Diameter", "Percent", "40"), std::nullopt, kWidthTooSmall, {}},
      {"minimum in percent against a width in percent", true, with({{390, 1}, {392, 40}}), kMinWidth,
       type("Min Trochoidal Width", "Tool Diameter", "Percent", "40"), std::nullopt, nullptr, {{454, 1}, {456, 40}}},
      // The minimum over the width.
      {"minimum over the width", true, with({{391, 4}}), kMinWidth, type(nullptr, nullptr, "Distance", "5"),
       std::nullopt, kWidthTooSmall, {}},
      {"minimum over the width, query answering 0", true, with({{391, 4}}), kMinWidth,
       type(nullptr, nullptr, "Distance", "5"), 0, nullptr, {{454, 0}, {455, 5}}},
      // Step ahead against the path stepover S.
      {"stepover type 2: S is 0", true, {{270, 2}, {272, 8}}, kStepover, type(nullptr, nullptr, "Distance", "1"),
       std::nullopt, kStepTooLarge, {}},
      {"stepover type 2, query answering 0", true, {{270, 2}}, kStepover, type(nullptr, nullptr, "Distance", "1"), 0,
       kStepTooLarge, {}},
      {"stepover type 2, query answering 1", true, {{270, 2}}, kStepover, type(nullptr, nullptr, "Distance", "1"), 1,
       nullptr, {{450, 0}, {451, 1}}},
      {"step 0", true, {{270, 1}, {272, 3}}, kStepover, type(nullptr, nullptr, "Distance", "0"), std::nullopt,
       kStepTooSmall, {}},
      {"step equal to a constant stepover", true, {{270, 1}, {272, 3}}, kStepover,
       type(nullptr, nullptr, "Distance", "3"), std::nullopt, nullptr, {{450, 0}, {451, 3}}},
      {"step over a constant stepover", true, {{270, 1}, {272, 3}}, kStepover,
       type(nullptr, nullptr, "Distance", "3.5"), std::nullopt, kStepTooLarge, {}},
      {"step in percent within a stepover in percent", true, {{270, 4}, {273, 50}}, kStepover,
       type("Trochoidal Step Ahead", "Tool Diameter", "Percent", "50"), std::nullopt, nullptr, {{450, 1}, {452, 50}}},
      {"step in percent over a stepover in percent", true, {{270, 4}, {273, 50}}, kStepover,
       type("Trochoidal Step Ahead", "Tool Diameter", "Percent", "51"), std::nullopt, kStepTooLarge, {}},
      // The stepover limit: 100 to 200 percent, and the largest stepover within the tool.
      {"limit 200", true, {{270, 1}, {272, 4}}, kLimit, type(nullptr, nullptr, "Stepover Limit %", "200"),
       std::nullopt, nullptr, {{453, 200}}},
      {"limit 201", true, {{270, 1}, {272, 4}}, kLimit, type(nullptr, nullptr, "Stepover Limit %", "201"),
       std::nullopt, kLimitRange, {}},
      {"limit 99.9", true, {{270, 1}, {272, 4}}, kLimit, type(nullptr, nullptr, "Stepover Limit %", "99.9"),
       std::nullopt, kLimitRange, {}},
      {"limit 150 with S 8 and D 10", true, {{270, 1}, {272, 8}}, kLimit,
       type(nullptr, nullptr, "Stepover Limit %", "150"), std::nullopt, kLimitTooLarge, {}},
      {"limit accepted untested", true, {{270, 1}, {272, 8}, {277, 1}}, kLimit,
       type(nullptr, nullptr, "Stepover Limit %", "250"), std::nullopt, nullptr, {{453, 250}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PARAM object{"OBJECT", static_cast<std::uint16_t>(c.operation ? CAM_CLASS_PMOP_CV : CAM_CLASS_NCGRP)};
    if (c.operation) object.set_tag(PARAM_ATT_TOOL, tool.GetTag());
    for (const auto& [index, value] : c.stored) {
      if (object.ask_att_type(index) == ZQS::PARAM_ATT_INT)
        object.set_int(index, static_cast<int>(value));
      else
        object.set_real(index, value);
    }
    const std::map<int, double> before = own_values(object);
    const std::size_t messages = ui.messages().size();
    g_answer = c.query.value_or(2);
    g_queries = 0;
    c.steps(ui);
    ui.ok();
    ASSERT_EQ(run_items(&object, c.items, c.query ? registering_class() : nullptr), MT_ANSWER_OK);
    EXPECT_EQ(g_queries > 0, c.query.has_value() && c.items[0].first != 4187) << "the query is asked when registered";
    if (c.message) {
      ASSERT_EQ(ui.messages().size(), messages + 1);
      EXPECT_EQ(ui.messages().back().title, "Input Error");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.message}) << "one line";
      EXPECT_EQ(own_values(object), before) << "a refusal writes nothing";
      continue;
    }
    EXPECT_EQ(ui.messages().size(), messages);
    for (const auto& [index, value] : c.written) EXPECT_DOUBLE_EQ(own_values(object)[index], value) << index;
  }
}

// ---- where the other width comes from ------------------------------------------------------

// At OK the dialog is down: each width item reads the other from the
// object, which holds its new value only when that item came first.
TEST_F(TrochoidalItemTest, AtOkTheOtherWidthIsReadFromTheObjectInListOrder) {
  struct OrderCase {
    ItemList items;
    std::map<int, double> after;
  };
  const OrderCase cases[] = {
      // The width (3) checks against the old minimum (2) and is written; the
      // minimum (4) then checks against the new width and is refused.
      {{{4153, "Width"}, {4188, "Min Width"}}, {{300, 9}, {390, 0}, {391, 3}, {455, 2}}},
      // The other way round: the minimum (4) passes the old width (6), the
      // width (3) fails the new minimum.
      {{{4188, "Min Width"}, {4153, "Width"}}, {{300, 9}, {391, 6}, {454, 0}, {455, 4}}},
  };
  for (const OrderCase& c : cases) {
    PARAM object{"OBJECT", CAM_CLASS_PMOP_CV};
    object.set_int(300, 9);
    object.set_real(391, 6.0);
    object.set_real(455, 2.0);
    const bool width_first = c.items[0].first == 4153;
    const std::size_t before = ui.messages().size();
    ui.set(width_first ? "Distance#1" : "Distance#2", "3").set(width_first ? "Distance#2" : "Distance#1", "4").ok();
    run_items(&object, c.items);
    ASSERT_EQ(ui.messages().size(), before + 1);
    EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{kWidthTooSmall});
    EXPECT_EQ(own_values(object), c.after);
  }
}

// While the dialog is shown (a class that stores its items from the OK
// callback, before the dialog goes), the other width is the one typed.
TEST_F(TrochoidalItemTest, WhileShownTheOtherWidthIsReadFromTheDialog) {
  PARAM object{"OBJECT", CAM_CLASS_PMOP_CV};
  object.set_tag(PARAM_ATT_TOOL, tool.GetTag());
  object.set_int(300, 9);
  object.set_real(391, 6.0);
  object.set_real(455, 2.0);
  int stored = -1;
  ui.set("Distance#1", "4").set("Min Trochoidal Width", "Tool Diameter").set("Percent", "50");
  ui.run("store the width while shown", [&] {
    UI_PARAM_s* dialog = param_item_test::running_dialog();
    ASSERT_NE(running_handle(), nullptr);
    stored = UI_CSTD_entry<84>(&dialog->head)(&dialog->head, running_item(4153));
  });
  ui.set("Percent", "30").ok();
  run_items(&object, {{4153, "Width"}, {4188, "Min Width"}});
  EXPECT_EQ(stored, 0) << "4 mm is under the typed 50 % of the 10 mm tool, not the stored 2 mm";
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{kWidthTooSmall});
  // At OK the width passes the stored 2 mm, the minimum 30 % (3 mm) the new 4 mm.
  EXPECT_EQ(own_values(object), (std::map<int, double>{{300, 9}, {390, 0}, {391, 4}, {454, 1}, {455, 2}, {456, 30}}));
}

// A stored mode that is none of the options shows "Distance" with the
// distance; left alone, the item checks and writes nothing.
TEST_F(TrochoidalItemTest, AStoredModeOutsideTheOptionsIsKeptUnlessTheUserChoosesOne) {
  PARAM object{"OBJECT", CAM_CLASS_PMOP_CV};
  object.set_int(300, 9);
  object.set_int(390, 5);
  object.set_real(391, 4.0);
  object.set_real(455, 5.0);
  const std::map<int, double> before = own_values(object);
  ui.ok();
  run_items(&object, kWidth);
  EXPECT_EQ(last().at_show[1].value, "Distance");
  EXPECT_EQ(last().at_show[2].label, "Distance");
  EXPECT_EQ(last().at_show[2].value, "4");
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(own_values(object), before);

  ui.set("Trochoidal Width", "Distance").set("Distance", "6").ok();
  run_items(&object, kWidth);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(object.ask_int(390), 0);
  EXPECT_DOUBLE_EQ(object.ask_real(391), 6.0);
}

// ---- greyed width items ----------------------------------------------------------------------

TEST_F(TrochoidalItemTest, WidthItemsAreGreyedUnlessThePatternIsTrochoidalAndStillChecked) {
  const ItemList all = {{4153, "Width"}, {4188, "Min Width"}, {4189, "Stepover"}};
  // Entries: width 0-3, min width 4-7, stepover 8-11 (menu and field at 1-2, 5-6, 9-10).
  auto sensitivity = [](const std::vector<host::EntrySnapshot>& entries) {
    std::vector<bool> out;
    for (int index : {1, 2, 5, 6, 9, 10}) out.push_back(entries[index].sensitive);
    return out;
  };
  PARAM object{"OBJECT", CAM_CLASS_PMOP_CV};
  object.set_tag(PARAM_ATT_TOOL, tool.GetTag());
  object.set_int(270, 1);
  object.set_real(272, 5.0);
  object.set_real(451, 2.0);
  object.set_real(391, 4.0);
  object.set_real(455, 5.0);
  ui.ok();
  run_items(&object, all);
  EXPECT_EQ(sensitivity(last().at_show), (std::vector<bool>{false, false, false, false, true, true}));
  ASSERT_EQ(ui.messages().size(), 1u) << "greyed, the widths are still checked";
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{kWidthTooSmall});

  // A derived class makes them sensitive; the user corrects the width.
  ui.run("enable", [] {
      UI_PARAM_set_tr_path_width_sensitivities(running_handle(), running_item(4153), false);
      UI_PARAM_set_tr_path_min_width_sensitivities(running_handle(), running_item(4188), false);
    }).set("Distance#1", "6").ok();
  run_items(&object, all);
  EXPECT_EQ(ui.messages().size(), 1u);
  EXPECT_DOUBLE_EQ(object.ask_real(391), 6.0);

  object.set_int(300, 9);
  ui.run("disable the stepover", [] {
      UI_PARAM_set_tr_path_stepover_sensitivities(running_handle(), running_item(4189), true);
    }).cancel();
  run_items(&object, all);
  EXPECT_EQ(sensitivity(last().at_show), (std::vector<bool>{true, true, true, true, true, true}));
  EXPECT_EQ(sensitivity(last().at_close), (std::vector<bool>{true, true, true, true, false, false}));
}

// Registration with no item data does nothing; the query is kept per item.
TEST_F(TrochoidalItemTest, RegisteringAQueryKeepsItInTheItemsData) {
  UI_PARAM_set_tr_path_width_ask_pocket_dir_cb(nullptr, pocket_direction);
  UI_PARAM_set_tr_path_stepover_ask_pocket_dir_cb(nullptr, pocket_direction);
  UI_PARAM_tr_path_s width{}, stepover{};
  UI_PARAM_set_tr_path_min_width_ask_pocket_dir_cb(&width, pocket_direction);
  UI_PARAM_set_tr_path_stepover_ask_pocket_dir_cb(&stepover, pocket_direction);
  EXPECT_EQ(width.pocket_dir, &pocket_direction);
  EXPECT_EQ(stepover.pocket_dir, &pocket_direction);
  UI_PARAM_set_tr_path_width_ask_pocket_dir_cb(&width, nullptr);
  EXPECT_EQ(width.pocket_dir, nullptr);

  // Through the dialog: the query is asked with the dialog instance.
  PARAM object{"OBJECT", CAM_CLASS_PMOP_CV};
  object.set_int(270, 2);
  g_answer = 1;
  ui.set("Distance", "1").ok();
  run_items(&object, kStepover, registering_class());
  EXPECT_NE(g_asked_dialog, nullptr);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_DOUBLE_EQ(object.ask_real(451), 1.0);
}

// ---- pictures -------------------------------------------------------------------------------

class TrochoidalPictureTest : public TrochoidalItemTest {
 protected:
  PictureFiles pictures{0, 35, 36, 37, 38};
};

TEST_F(TrochoidalPictureTest, EachItemShowsItsPictureOnItsEntries) {
  struct PictureCase {
    ItemList items;
    int entry;  // the entry hovered
    int shown;
  };
  const PictureCase cases[] = {
      {kWidth, 1, 35},    {kWidth, 2, 35},    {kMinWidth, 1, 38}, {kMinWidth, 2, 38},
      {kStepover, 2, 36}, {kStepover, 1, 0},  {kLimit, 0, 37},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.items[0].first) + " @" + std::to_string(c.entry));
    PARAM object{"OBJECT", CAM_CLASS_PMOP_CV};
    object.set_int(300, 9);
    ItemList items = c.items;
    items.push_back({UI_CSTD_ITEM_PICTURE, ""});
    ui.hover("@" + std::to_string(c.entry)).cancel();
    run_items(&object, items);
    std::string shown = "none";
    for (const auto& e : last().at_close)
      if (e.kind == MT_KIND_COMPONENT) shown = e.value;
    EXPECT_EQ(shown, PictureFiles::shown(c.shown));
  }
}

}  // namespace trochoidal_test
