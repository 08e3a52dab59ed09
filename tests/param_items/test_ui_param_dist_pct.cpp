// The distance-or-percent items through the scripted driver: Max Cut Width
// and Step Ahead keep the value of each mode while the user switches, Max
// Cut Traverse and Extend at Edges switch on and off, every refusal comes
// before a write, and the pictures follow the operation and the entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/ui_cam_status_internal.hpp"
#include "framework/ui_cam_status_item.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/geom/math.hpp"
#include "host/toolkit/dialog.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_dist_pct.hpp"

// A named namespace: the test files of a directory build as one unit.
namespace dist_pct_test {

using param_item_test::PictureFiles;
using param_item_test::run_items;
using param_item_test::running_handle;
using param_item_test::running_item;
using ZQS::PARAM;

std::string text(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

// The attributes the object holds values of its own, with their values.
std::map<int, double> own_values(const PARAM& object) {
  std::map<int, double> out;
  for (int index : object.own_indexes())
    out[index] = object.ask_att_type(index) == ZQS::PARAM_ATT_INT ? object.ask_int(index) : object.ask_real(index);
  return out;
}

class DistPctItemTest : public host::testing::HostTest {
 protected:
  const host::DialogRecord& last() { return ui.dialogs().back(); }
  // What the field at the toolkit index shows now: its label and value.
  static std::string field(int index) {
    const host::Widget& w = running_handle()->widget(index);
    return w.label + " " + text(w.real_value);
  }

  PARAM group{"MILL_METHOD", CAM_CLASS_NCGRP};
  PARAM oper{"CAVITY_MILL", CAM_CLASS_PMOP_CV, &group};
};

struct ModeRow {
  int id;
  const char* label;  // the item-list label, also the menu's text
  int mode, distance, percent;
  const char* message;
};

const ModeRow kModeRows[] = {
    {4191, "Max Cut Width", 429, 430, 431, "Max Cut Width must be greater than zero."},
    {4190, "Step Ahead", 432, 433, 434, "Step Ahead must be greater than zero."},
};

// Entries of a lone item: group begin 0, menu 1, field 2, group end 3.
constexpr int kMenu = 1, kField = 2;

// Type 5 as a distance, switch to percent (the loaded percent shows), type
// 40, switch back (5 shows), to percent again (40 shows), back, OK: the mode
// and the distance are written, the percent stays as it was.
TEST_F(DistPctItemTest, SwitchingTheModeShowsEachModesValueAndOkWritesOnlyTheFinalMode) {
  for (const ModeRow& row : kModeRows) {
    SCOPED_TRACE(row.label);
    PARAM base{"BASE", CAM_CLASS_NCGRP};
    PARAM object{"OBJECT", CAM_CLASS_PMOP_CV, &base};
    base.set_real(row.distance, 2.0);
    base.set_real(row.percent, 30.0);
    std::vector<std::string> seen;
    auto look = [&] {
      seen.push_back(field(kField));
      EXPECT_EQ(running_handle()->focus(), kField) << "a chosen mode puts the focus on the field";
    };
    ui.set("Distance", "5").set(row.label, "Tool Diameter").run("look", look);
    ui.set("Percent", "40").set(row.label, "Constant").run("look", look);
    ui.set(row.label, "Tool Diameter").run("look", look);
    ui.set(row.label, "Constant").ok();
    ASSERT_EQ(run_items(&object, {{row.id, row.label}}), MT_ANSWER_OK);
    EXPECT_EQ(seen, (std::vector<std::string>{"Percent 30", "Distance 5", "Percent 40"}));
    const host::EntrySnapshot* menu = last().shown(row.label);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->kind, MT_KIND_OPTION_MENU);
    EXPECT_EQ(menu->choices, (std::vector<std::string>{"Constant", "Tool Diameter"}));
    EXPECT_EQ(object.ask_int(row.mode), 0);
    EXPECT_DOUBLE_EQ(object.ask_real(row.distance), 5.0);
    EXPECT_EQ(own_values(object), (std::map<int, double>{{row.distance, 5.0}})) << "the percent stays inherited";
  }
}

// The check uses the final mode's value against the length tolerance and
// comes before the first write.
TEST_F(DistPctItemTest, AValueBelowTheToleranceIsRefusedInEitherMode) {
  const double tol = EQ_ask_length_tolerance();
  struct Case {
    const ModeRow& row;
    bool percent;
    std::string typed;
    bool accepted;
  };
  const Case cases[] = {
      {kModeRows[0], true, "0", false},        {kModeRows[0], false, text(tol), true},
      {kModeRows[0], false, text(tol / 2), false}, {kModeRows[0], true, text(tol), true},
      {kModeRows[1], true, "0", false},        {kModeRows[1], false, "-1", false},
      {kModeRows[1], true, "25", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row.label) + " " + c.typed + (c.percent ? " %" : ""));
    PARAM object{"OBJECT", CAM_CLASS_PMOP_CV, &group};
    const std::size_t before = ui.messages().size();
    if (c.percent) ui.set(c.row.label, "Tool Diameter");
    ui.set(c.percent ? "Percent" : "Distance", c.typed).ok();
    ASSERT_EQ(run_items(&object, {{c.row.id, c.row.label}}), MT_ANSWER_OK);
    if (!c.accepted) {
      ASSERT_EQ(ui.messages().size(), before + 1);
      EXPECT_EQ(ui.messages().back().title, "Input Error");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.row.message});
      EXPECT_TRUE(own_values(object).empty()) << "a refusal writes nothing, not even the mode";
      continue;
    }
    EXPECT_EQ(ui.messages().size(), before);
    EXPECT_EQ(object.ask_int(c.row.mode), c.percent ? 1 : 0);
    EXPECT_DOUBLE_EQ(object.ask_real(c.percent ? c.row.percent : c.row.distance), std::stod(c.typed));
  }
}

// A stored mode that is none of the options shows "Constant" with the
// distance and is kept, with nothing else written, unless the user works
// the item.
TEST_F(DistPctItemTest, AStoredModeOutsideTheOptionsShowsConstantAndIsKept) {
  group.set_real(430, 4.0);
  oper.set_int(429, 5);
  ui.ok();
  run_items(&oper, {{4191, "Max Cut Width"}});
  EXPECT_EQ(last().at_show[kMenu].value, "Constant");
  EXPECT_EQ(last().at_show[kField].label, "Distance");
  EXPECT_EQ(last().at_show[kField].value, "4");
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(own_values(oper), (std::map<int, double>{{429, 5}}));

  ui.set("Max Cut Width", "Tool Diameter").set("Percent", "20").ok();
  run_items(&oper, {{4191, "Max Cut Width"}});
  EXPECT_EQ(own_values(oper), (std::map<int, double>{{429, 1}, {431, 20}}));
}

// With the status components registered, as the application has them, the
// field is a status item bound to the attribute of the shown mode: it tells
// where that value comes from, and switching keeps both values (a status item
// stores what is typed into it as it is typed, so the distance typed on the
// way stays the operation's own).
TEST_F(DistPctItemTest, AsAStatusItemTheFieldFollowsTheModeAndKeepsBothValues) {
  struct Session {
    Session() { UI_CAM_STATUS_register_ui_component(); }
    ~Session() { UI_CAM_STATUS_end_session(); }
  } session;
  group.set_real(430, 2.0);
  group.set_real(431, 30.0);
  oper.set_int(429, 1);
  std::string seen;
  ui.set("Percent", "40").set("Max Cut Width", "Constant").set("Distance", "5");
  ui.set("Max Cut Width", "Tool Diameter").run("look", [&] { seen = field(kField); }).ok();
  run_items(&oper, {{4191, "Max Cut Width"}});
  const host::EntrySnapshot* percent = last().shown("Percent");
  ASSERT_NE(percent, nullptr);
  EXPECT_EQ(percent->value, "30");
  EXPECT_EQ(percent->tooltip, "Is inherited from: MILL_METHOD");
  EXPECT_EQ(seen, "Percent 40");
  EXPECT_EQ(own_values(oper), (std::map<int, double>{{429, 1}, {430, 5}, {431, 40}}));
}

// A status field built in one mode stores into the mode the user chose: the
// distance the group gives stays inherited.
TEST_F(DistPctItemTest, AsAStatusItemTheFieldStoresIntoTheModeChosen) {
  struct Session {
    Session() { UI_CAM_STATUS_register_ui_component(); }
    ~Session() { UI_CAM_STATUS_end_session(); }
  } session;
  group.set_real(430, 2.0);
  group.set_real(431, 30.0);
  ui.set("Max Cut Width", "Tool Diameter").set("Percent", "40").ok();
  run_items(&oper, {{4191, "Max Cut Width"}});
  EXPECT_EQ(own_values(oper), (std::map<int, double>{{429, 1}, {431, 40}}));
  EXPECT_DOUBLE_EQ(oper.ask_real(430), 2.0);
  // And back: a distance typed after the percent mode was tried.
  ui.set("Max Cut Width", "Constant").set("Distance", "6").ok();
  run_items(&oper, {{4191, "Max Cut Width"}});
  EXPECT_EQ(own_values(oper), (std::map<int, double>{{429, 0}, {430, 6}, {431, 40}}));
}

// ---- Max Cut Traverse ------------------------------------------------------------------

// Entries of a lone Max Cut Traverse: group 0, toggle 1, menu 2, field 3, group end 4.
constexpr int kToggle = 1, kTraverseMenu = 2, kTraverseField = 3;

TEST_F(DistPctItemTest, MaxCutTraverseSwitchesOnAndWritesTheModeAndItsValue) {
  struct Case {
    const char* name;
    int stored;  // int 397 held by the operation
    std::function<void(host::ScriptedDriver&)> steps;
    const char* message;  // the refusal, null when accepted
    std::map<int, double> own;  // what the operation holds afterwards
  };
  const Case cases[] = {
      {"off with distance 0 writes only the switch", 1, [](auto& u) { u.set("Max Cut Traverse", "off"); }, nullptr,
       {{397, 0}}},
      {"on with distance 0", 1, [](auto&) {}, "Max Cut Traverse distance must be greater than zero.", {{397, 1}}},
      {"on with percent 0", 2, [](auto& u) { u.set("Percent", "0"); },
       "For Max Cut Traverse, tool diameter percentage must be greater than zero.", {{397, 2}}},
      {"switched on in percent", 0,
       [](auto& u) { u.set("Max Cut Traverse", "on").set("@2", "Tool Diameter").set("Percent", "25"); }, nullptr,
       {{397, 2}, {399, 25}}},
      {"on in distance", 0, [](auto& u) { u.set("Max Cut Traverse", "on").set("Distance", "6"); }, nullptr,
       {{397, 1}, {398, 6}}},
      {"a stored 7 is kept", 7, [](auto&) {}, nullptr, {{397, 7}}},
      {"a stored -1 is kept", -1, [](auto&) {}, nullptr, {{397, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PARAM base{"BASE", CAM_CLASS_NCGRP};
    base.set_real(399, 30.0);
    PARAM object{"OBJECT", CAM_CLASS_PMOP_CV, &base};
    object.set_int(397, c.stored);
    const std::size_t before = ui.messages().size();
    c.steps(ui);
    ui.ok();
    ASSERT_EQ(run_items(&object, {{4183, "Max Cut Traverse"}}), MT_ANSWER_OK);
    if (c.message) {
      ASSERT_EQ(ui.messages().size(), before + 1);
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.message});
    } else {
      EXPECT_EQ(ui.messages().size(), before);
    }
    EXPECT_EQ(own_values(object), c.own);
  }
}

TEST_F(DistPctItemTest, MaxCutTraverseShowsTheStoredModeAndGreysWhenOff) {
  group.set_real(399, 30.0);
  oper.set_int(397, 2);
  ui.ok();
  run_items(&oper, {{4183, "Max Cut Traverse"}});
  const auto& shown = last().at_show;
  EXPECT_EQ(shown[kToggle].label, "Max Cut Traverse");
  EXPECT_EQ(shown[kToggle].value, "on");
  EXPECT_EQ(shown[kTraverseMenu].label, "");
  EXPECT_EQ(shown[kTraverseMenu].value, "Tool Diameter");
  EXPECT_EQ(shown[kTraverseMenu].choices, (std::vector<std::string>{"Distance", "Tool Diameter"}));
  EXPECT_EQ(shown[kTraverseField].label, "Percent");
  EXPECT_EQ(shown[kTraverseField].value, "30");
  EXPECT_TRUE(shown[kTraverseMenu].sensitive);
  EXPECT_TRUE(shown[kTraverseField].sensitive);

  // Switched off, the menu and the field grey; on again, the menu takes the focus.
  int focus = -1;
  ui.set("Max Cut Traverse", "off").set("Max Cut Traverse", "on").run("focus", [&] {
    focus = running_handle()->focus();
  });
  ui.set("Max Cut Traverse", "off").cancel();
  run_items(&oper, {{4183, "Max Cut Traverse"}});
  EXPECT_EQ(focus, kTraverseMenu);
  EXPECT_FALSE(last().at_close[kTraverseMenu].sensitive);
  EXPECT_FALSE(last().at_close[kTraverseField].sensitive);

  oper.set_int(397, 0);
  ui.ok();
  run_items(&oper, {{4183, "Max Cut Traverse"}});
  EXPECT_EQ(last().at_show[kToggle].value, "off");
  EXPECT_FALSE(last().at_show[kTraverseMenu].sensitive);
  EXPECT_FALSE(last().at_show[kTraverseField].sensitive);
}

// The sensitivity function on the item the dialog built: disabling greys
// all three entries; enabling follows the toggle.
TEST_F(DistPctItemTest, MaxCutTraverseSensitivitiesActOnTheBuiltItem) {
  oper.set_int(397, 1);
  ui.run("disable", [] {
      UI_PARAM_set_max_cut_traverse_sensitivities(running_handle(), running_item(4183), true);
    }).run("look", [] {
      for (int index : {kToggle, kTraverseMenu, kTraverseField})
        EXPECT_FALSE(running_handle()->widget(index).sensitive);
    }).run("enable", [] {
      UI_PARAM_set_max_cut_traverse_sensitivities(running_handle(), running_item(4183), false);
    }).ok();
  run_items(&oper, {{4183, "Max Cut Traverse"}});
  for (int index : {kToggle, kTraverseMenu, kTraverseField}) EXPECT_TRUE(last().at_close[index].sensitive) << index;
}

// ---- Extend at Edges -------------------------------------------------------------------

TEST_F(DistPctItemTest, ExtendAtEdgesChecksTheFinalOptionsBoundsAndWritesItsAttribute) {
  struct Case {
    const char* name;
    int stored;  // int 5700 held by the operation
    std::function<void(host::ScriptedDriver&)> steps;
    const char* message;
    std::map<int, double> own;
  };
  const Case cases[] = {
      {"1000 percent", 0, [](auto& u) { u.set("Extend at Edges", "on").set("Percent", "1000"); }, nullptr,
       {{5700, 1}, {5702, 1000}}},
      {"1000.5 percent", 0, [](auto& u) { u.set("Extend at Edges", "on").set("Percent", "1000.5"); },
       "Extension length must be less than 1000%", {}},
      {"5000 specified", 0,
       [](auto& u) { u.set("Extend at Edges", "on").set("@2", "Specify").set("Distance", "5000"); }, nullptr,
       {{5700, 2}, {5701, 5000}}},
      {"0", 1, [](auto& u) { u.set("Percent", "0"); }, "Edge Extension must be positive", {{5700, 1}}},
      {"off with a negative field", 1,
       [](auto& u) { u.set("Percent", "-5").set("Extend at Edges", "off"); }, nullptr, {{5700, 0}}},
      {"a stored 3 is kept", 3, [](auto&) {}, nullptr, {{5700, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PARAM base{"BASE", CAM_CLASS_NCGRP};
    base.set_real(5701, 7.0);
    base.set_real(5702, 50.0);
    PARAM object{"OBJECT", CAM_CLASS_PMOP_CV, &base};
    if (c.stored) object.set_int(5700, c.stored);
    const std::size_t before = ui.messages().size();
    c.steps(ui);
    ui.ok();
    ASSERT_EQ(run_items(&object, {{4174, "Extend at Edges"}}), MT_ANSWER_OK);
    if (c.message) {
      ASSERT_EQ(ui.messages().size(), before + 1);
      EXPECT_EQ(ui.messages().back().title, "Input Error");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{c.message});
    } else {
      EXPECT_EQ(ui.messages().size(), before);
    }
    EXPECT_EQ(own_values(object), c.own);
  }
}

// Unlike the other items, a typed value is not kept per option: switching
// away and back shows the value loaded from the object.
TEST_F(DistPctItemTest, ExtendAtEdgesShowsTheLoadedValueOfAChosenOption) {
  group.set_real(5701, 7.0);
  group.set_real(5702, 50.0);
  std::vector<std::string> seen;
  auto look = [&] { seen.push_back(field(3)); };
  ui.run("look", look).set("Extend at Edges", "on").run("look", look);
  ui.set("Percent", "60").set("@2", "Specify").run("look", look);
  ui.set("@2", "Tool Diameter").run("look", look).ok();
  run_items(&oper, {{4174, "Extend at Edges"}});
  EXPECT_EQ(seen, (std::vector<std::string>{" 0", "Percent 50", "Distance 7", "Percent 50"}));
  EXPECT_EQ(oper.ask_int(5700), 1);
  EXPECT_DOUBLE_EQ(oper.ask_real(5702), 50.0);
  EXPECT_FALSE(last().at_show[2].sensitive) << "off at the start: the menu is greyed";
  EXPECT_EQ(last().at_show[2].choices, (std::vector<std::string>{"Tool Diameter", "Specify"}));
}

// ---- pictures ----------------------------------------------------------------------------

class DistPctPictureTest : public DistPctItemTest {
 protected:
  PictureFiles pictures{0, 93, 94, 95, 96, 97, 98, 128, 129, 130};
  // What the picture entry shows at close.
  std::string picture() {
    for (auto it = last().at_close.rbegin(); it != last().at_close.rend(); ++it)
      if (it->kind == MT_KIND_COMPONENT) return it->value;
    return "none";
  }
};

TEST_F(DistPctPictureTest, PicturesFollowTheOperationAndWhereTheItemStarts) {
  constexpr int kLeading = 4082;  // a toggle item put before, so that the item does not start at index 0
  struct Case {
    const char* name;
    std::uint16_t class_id;
    int item;
    bool first;  // the item's first entry lands at index 0
    std::function<void(host::ScriptedDriver&, int)> steps;  // given the toggle's index
    int shown;
  };
  const auto hover = [](int offset) {
    return [offset](host::ScriptedDriver& u, int toggle) { u.hover("@" + std::to_string(toggle + offset)); };
  };
  const auto switch_on = [](host::ScriptedDriver& u, int toggle) { u.set("@" + std::to_string(toggle), "on"); };
  const auto switch_on_then_hover = [](int offset) {
    return [offset](host::ScriptedDriver& u, int toggle) {
      u.set("@" + std::to_string(toggle), "on").hover("@" + std::to_string(toggle + offset));
    };
  };
  const Case cases[] = {
      {"z-level toggle off", CAM_CLASS_PMOP_CV, 4183, false, hover(0), 96},
      {"z-level toggle on", CAM_CLASS_PMOP_CV, 4183, false, switch_on, 97},
      {"z-level menu", CAM_CLASS_PMOP_CV, 4183, false, switch_on_then_hover(1), 98},
      {"z-level field", CAM_CLASS_PMOP_CV, 4183, false, switch_on_then_hover(2), 98},
      {"planar toggle off", CAM_CLASS_PMOP_FC, 4183, false, hover(0), 93},
      {"planar toggle on", CAM_CLASS_PMOP_FC, 4183, false, switch_on, 94},
      {"planar menu", CAM_CLASS_PMOP_FC, 4183, false, switch_on_then_hover(1), 95},
      {"first: the toggle shows the mode", CAM_CLASS_PMOP_CV, 4183, true, hover(0), 98},
      {"first: the field shows none", CAM_CLASS_PMOP_CV, 4183, true, switch_on_then_hover(2), 97},
      {"edges toggle off", CAM_CLASS_PMOP_CV, 4174, false, hover(0), 128},
      {"edges toggle on", CAM_CLASS_PMOP_CV, 4174, false, switch_on, 129},
      {"edges menu", CAM_CLASS_PMOP_CV, 4174, false, switch_on_then_hover(1), 130},
      {"edges field", CAM_CLASS_PMOP_CV, 4174, false, switch_on_then_hover(2), 130},
      {"edges off again", CAM_CLASS_PMOP_CV, 4174, false,
       [](auto& u, int t) { u.set("@" + std::to_string(t), "on").set("@" + std::to_string(t), "off"); }, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PARAM object{"OBJECT", c.class_id};
    object.set_real(398, 2.0);
    object.set_real(5702, 20.0);
    param_item_test::ItemList items = {{c.item, "Item"}, {UI_CSTD_ITEM_PICTURE, ""}};
    if (!c.first) items.insert(items.begin(), {kLeading, "Leading"});
    c.steps(ui, c.first ? 1 : 2);
    ui.cancel();
    run_items(&object, items);
    EXPECT_EQ(picture(), PictureFiles::shown(c.shown));
  }
}

// Max Cut Traverse and the trochoidal items build their field with no
// attribute: the attribute is found from the item id, the one of the stored
// mode, so the field is a status item. An inherited value shows where it
// comes from; typing makes it the operation's own; Cancel takes that back.
TEST_F(DistPctItemTest, FieldsBuiltWithoutAttributeAreStatusItemsOfTheStoredMode) {
  struct Session {
    Session() { UI_CAM_STATUS_register_ui_component(); }
    ~Session() { UI_CAM_STATUS_end_session(); }
  } session;
  struct Row {
    int id;
    const char* label;
    int mode_attribute, mode;
    int attribute;  // what the field stands for
    int field;      // its toolkit index
    const char* field_label;
  };
  const Row rows[] = {
      {4183, "Max Cut Traverse", 397, 2, 399, 3, "Percent"},
      {4183, "Max Cut Traverse", 397, 1, 398, 3, "Distance"},
      {4153, "Trochoidal Width", 390, 1, 392, 2, "Percent"},
      {4188, "Min Trochoidal Width", 454, 0, 455, 2, "Distance"},
      {4189, "Trochoidal Step Ahead", 450, 1, 452, 2, "Percent"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.label) + " " + r.field_label);
    PARAM operation{"CAVITY_MILL", CAM_CLASS_PMOP_CV, &group};
    operation.set_int(300, 9);  // trochoidal: the width fields are sensitive
    operation.set_int(r.mode_attribute, r.mode);
    group.set_real(r.attribute, 12.0);
    bool own_while_typed = false;
    std::string tooltip;
    ui.set(r.field_label, "7").run("look", [&] {
      own_while_typed = operation.has_own(r.attribute);
      tooltip = running_handle()->widget(r.field).extras().tooltip;
    });
    ui.cancel();
    run_items(&operation, {{r.id, r.label}});
    const host::EntrySnapshot* shown = last().shown(r.field_label);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->value, "12");
    EXPECT_EQ(shown->tooltip, "Is inherited from: MILL_METHOD");
    EXPECT_TRUE(own_while_typed);
    EXPECT_EQ(tooltip, "Can be inherited");
    EXPECT_FALSE(operation.has_own(r.attribute));
  }
}

// A status field found from the item id follows the mode the user chooses:
// the percent typed after switching goes to the percent, the group's distance
// stays inherited.
TEST_F(DistPctItemTest, MaxCutTraverseStatusFieldStoresIntoTheModeChosen) {
  struct Session {
    Session() { UI_CAM_STATUS_register_ui_component(); }
    ~Session() { UI_CAM_STATUS_end_session(); }
  } session;
  group.set_real(398, 3.0);
  group.set_real(399, 30.0);
  oper.set_int(397, 1);
  ui.set("@2", "Tool Diameter").set("Percent", "40").ok();
  ASSERT_EQ(run_items(&oper, {{4183, "Max Cut Traverse"}}), MT_ANSWER_OK);
  EXPECT_EQ(own_values(oper), (std::map<int, double>{{397, 2}, {399, 40}}));
  EXPECT_DOUBLE_EQ(oper.ask_real(398), 3.0);
}

}  // namespace dist_pct_test
