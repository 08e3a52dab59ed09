// Optimization Geometry: the start and end feature of tool-travel
// resequencing, their button row following the attribute of the end shown,
// the candidates (the object's features, or those of an NC optimisation
// group's active members), picks taken only on candidate features, the
// "Reselect" warning, and the colour display and highlighting restored.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/cam/fbm_geom.hpp"
#include "host/cam/features.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/custdef.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/selection.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_opt_geom.hpp"

namespace opt_geom_tests {

using param_item_test::run_items;
using param_item_test::running_handle;
using ZQS::FBM_geom_data;
using ZQS::PARAM;

constexpr int kStart = 5231;
constexpr int kEnd = 5232;

class OptGeom : public host::testing::HostTest {
 protected:
  // A feature of one face named `name`, added to the object's feature geometry.
  unsigned int add_hole(PARAM& object, const std::string& name, double x) {
    FBM_geom_data* data = FBM_ask_geom_data(&object);
    if (!data) data = FBM_create_geom_data(&object);
    const tag_t face =
        host::geom::create_face(host::geom::Surface::plane({x, 0, 0}, host::geom::Frame{}, 0, 1, 0, 1), name);
    const unsigned int feature = MFM_create_feature("HOLE", name);
    data->add_feature(feature, {face});
    return feature;
  }
  std::vector<std::string> row_shown(PARAM& object, std::vector<int>* greyed, const char* end = nullptr) {
    std::vector<std::string> shown;
    if (end) ui.set("kind:12", end);
    ui.run("read the row", [&] {
      const int row = row_index();
      shown = MT_ask_option_menu_options(running_handle(), row);
      for (int k = 0; k < 3; ++k)
        if (!MT_ask_option_sensitivity(running_handle(), row, k)) greyed->push_back(k);
    });
    ui.ok();
    run_items(&object, {{4203, "Optimization Geometry"}});
    return shown;
  }
  static int row_index() {
    for (int index = 0; index < running_handle()->count(); ++index)
      if (running_handle()->widget(index).kind == MT_KIND_BUTTON_BOX) return index;
    ADD_FAILURE() << "no button row";
    return -1;
  }
  PARAM oper{"DRILLING", CAM_CLASS_PMOP_CV};
};

TEST_F(OptGeom, TheRowFollowsTheAttributeOfTheEndShown) {
  const unsigned int hole = add_hole(oper, "HOLE_A", 0);
  oper.set_tag(kEnd, hole);
  struct Case {
    const char* end;
    std::vector<std::string> buttons;
    std::vector<int> greyed;
  };
  const Case cases[] = {{"Start Feature", {"Edit", "Select", "Display"}, {0, 2}},
                        {"End Feature", {"Edit", "Reselect", "Display"}, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    std::vector<int> greyed;
    EXPECT_EQ(row_shown(oper, &greyed, c.end), c.buttons);
    EXPECT_EQ(greyed, c.greyed);
  }
  // A class without the attributes greys all three.
  PARAM_class_set_undefined(CAM_CLASS_HMOP, kStart);
  PARAM other{"HOLE_MAKING", CAM_CLASS_HMOP};
  std::vector<int> greyed;
  row_shown(other, &greyed);
  EXPECT_EQ(greyed, (std::vector<int>{0, 1, 2}));
  const host::DialogRecord& last = ui.dialogs().back();
  const auto radio = std::find_if(last.at_show.begin(), last.at_show.end(),
                                  [](const host::EntrySnapshot& e) { return e.kind == MT_KIND_ICON_RADIO; });
  ASSERT_NE(radio, last.at_show.end());
  EXPECT_EQ(radio->choices, (std::vector<std::string>{"Start Feature", "End Feature"}));
  EXPECT_EQ(radio->choice_bitmaps, (std::vector<std::string>{"traceline_start_point", "traceline_end_point"}));
}

// Only entities of candidate features are taken; the last pick decides, and
// OK writes it to the attribute of the end chosen.
TEST_F(OptGeom, SelectTakesOnlyCandidateFeaturesAndWritesTheLastPick) {
  const unsigned int a = add_hole(oper, "HOLE_A", 0);
  const unsigned int b = add_hole(oper, "HOLE_B", 10);
  host::geom::create_face(host::geom::Surface::plane({50, 0, 0}, host::geom::Frame{}, 0, 1, 0, 1), "LOOSE_FACE");
  ui.set("kind:12", "End Feature").press("Select");
  ui.run("candidates highlighted", [&] {
    EXPECT_TRUE(host::geom::is_highlighted(a));
    EXPECT_TRUE(host::geom::is_highlighted(b));
  });
  ui.pick("HOLE_A").pick("LOOSE_FACE").pick("HOLE_B");
  ui.run("the picked one in the part colour", [&] {
    EXPECT_EQ(MFM_ask_feature_display_color(b), CP_ask_part_geom_color());
    EXPECT_EQ(MFM_ask_feature_display_color(a), -1);  // restored when B replaced it
  });
  ui.ok();  // ends the selection
  ui.ok();  // the dialog, shown again
  EXPECT_EQ(run_items(&oper, {{4203, "Optimization Geometry"}}), MT_ANSWER_OK);
  EXPECT_EQ(oper.ask_tag(kEnd), b);
  EXPECT_EQ(oper.ask_tag(kStart), 0u);
  EXPECT_EQ(MFM_ask_feature_display_color(b), -1);
  EXPECT_FALSE(host::geom::is_highlighted(a));
  EXPECT_FALSE(host::geom::is_highlighted(b));
  const host::ClassSelectionRecord* selection = host::last_class_selection();
  ASSERT_NE(selection, nullptr);
  EXPECT_EQ(selection->cue, "Select machining feature");
  EXPECT_EQ(selection->ignored_picks, 1);
  EXPECT_EQ(selection->selection.scope, 12);
  EXPECT_EQ(selection->selection.class_id, 16640);
  EXPECT_FALSE(selection->selection.preselection_highlight);
  EXPECT_EQ(selection->selection.filter.entity_types, (std::vector<int>{2, 5, 6}));
  EXPECT_TRUE(selection->selection.filter.all_faces);
  EXPECT_FALSE(selection->selection.filter.edges);
}

// "Reselect": declining keeps the held feature without a selection;
// accepting clears it, and then Cancel or Back of the selection leaves it
// cleared, while OK writes what was picked.
TEST_F(OptGeom, ReselectWarnsAndCancellingTheSelectionLeavesTheAttributeCleared) {
  const unsigned int a = add_hole(oper, "HOLE_A", 0);
  const unsigned int b = add_hole(oper, "HOLE_B", 10);
  struct Case {
    const char* what;
    const char* warning_answer;
    const char* selection_end;  // null: no selection runs
    unsigned int after;
  };
  const Case cases[] = {{"declined", "Cancel", nullptr, a},
                        {"accepted, cancelled", "OK", "cancel", 0},
                        {"accepted, back", "OK", "back", 0},
                        {"accepted, picked", "OK", "ok", b}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    oper.set_tag(kStart, a);
    const std::size_t messages = ui.messages().size();
    ui.press("Reselect").answer(c.warning_answer);
    if (c.selection_end) {
      const std::string end = c.selection_end;
      ui.pick("HOLE_B");
      if (end == "cancel") ui.cancel();
      if (end == "back") ui.back();
      if (end == "ok") ui.ok();
    }
    ui.ok();
    EXPECT_EQ(run_items(&oper, {{4203, "Optimization Geometry"}}), MT_ANSWER_OK);
    EXPECT_EQ(oper.ask_tag(kStart), c.after);
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().title, "Reselect");
    EXPECT_EQ(ui.messages().back().lines, (std::vector<std::string>{"Selected feature will be removed"}));
    EXPECT_EQ(MFM_ask_feature_display_color(b), -1);
  }
}

// Edit keeps the held feature when OK comes without a pick; Display shows
// it in the part colour and leaves the dialog open.
TEST_F(OptGeom, EditWithoutAPickKeepsTheFeatureAndDisplayShowsIt) {
  const unsigned int a = add_hole(oper, "HOLE_A", 0);
  oper.set_tag(kStart, a);
  ui.press("Edit").run("the held one shown", [&] {
    EXPECT_EQ(MFM_ask_feature_display_color(a), CP_ask_part_geom_color());
  });
  ui.ok().ok();
  EXPECT_EQ(run_items(&oper, {{4203, "Optimization Geometry"}}), MT_ANSWER_OK);
  EXPECT_EQ(oper.ask_tag(kStart), a);
  EXPECT_EQ(MFM_ask_feature_display_color(a), -1);
  const std::size_t dialogs = ui.dialogs().size();
  ui.press("Display").ok();
  run_items(&oper, {{4203, "Optimization Geometry"}});
  EXPECT_EQ(ui.dialogs().size(), dialogs + 1);
  EXPECT_EQ(MFM_ask_feature_display_color(a), CP_ask_part_geom_color());
}

// An NC optimisation group offers the features of its members that take
// part (attribute 116 unset).
TEST_F(OptGeom, AGroupOffersTheFeaturesOfItsActiveMembers) {
  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
  PARAM* group = sample.setup().create_group(CAM_CLASS_NCOPTIM_TRAV, "OPTIMIZE", o.program);
  sample.setup().move(o.drilling, CAM_VIEW_PROGRAM, group);
  sample.setup().move(o.cavity_mill, CAM_VIEW_PROGRAM, group);
  const unsigned int in_drilling = add_hole(*o.drilling, "HOLE_A", 0);
  const unsigned int left_out = add_hole(*o.cavity_mill, "HOLE_B", 10);
  o.cavity_mill->set_string(116, "1");  // suppressed: left out
  ui.press("Select").pick("HOLE_B").pick("HOLE_A").ok().ok();
  run_items(group, {{4203, "Optimization Geometry"}});
  EXPECT_EQ(group->ask_tag(kStart), in_drilling);
  EXPECT_EQ(host::last_class_selection()->ignored_picks, 1);
  EXPECT_EQ(MFM_ask_feature_display_color(left_out), -1);
}

}  // namespace opt_geom_tests
