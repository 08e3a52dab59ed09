// Drilling cycle items: "Cycle" (4157) shows the current cycle's typed
// parameters and writes them back only into the cycle it was built from;
// "Cycle List" (4129) switches the cycle with its notices and runs "Cycle
// Parameters"; Select on one of two points picks only that one; an option
// text that is none of the options stays unless the user chooses one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/cycles.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_cycle.hpp"

namespace cycle_item_tests {

using param_item_test::inputs;
using param_item_test::run_items;
using ZQS::PARAM;
using Labels = std::vector<std::string>;

// A cycle line gives the internal name and then the label shown to the user; a param line gives a
// type letter, a label and, after "=", a default or the options. Tests reach parameters by
// position from 0, so the order matters: in DRILL, Spindle is 2 and the two points are 4 and 5.
// Steps is number 1 in both cycles with different defaults, which the switching test depends on.
constexpr const char* kCycles = R"(cycle DRILL Standard Drill
  param d Dwell status = 1.5
  param i Steps = 3
  param o Spindle = CLW | CCLW
  param s Comment = deep hole
  param p Start
  param p End
end
cycle PECK Peck Drill
  param d Dwell status = 0.5
  param i Steps = 2
end
)";

// Tests either give the operation a cycle with give_cycle or let the Cycle List item make one.
// They then run the items and inspect the cycle, the recorded dialogs, the notices and the update
// log.
class CycleItems : public host::testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The loader returns an error text, and an empty one means success. Without the definitions
    // give_cycle would have nothing to build from.
    ASSERT_EQ(host::cam::load_cycle_definitions(kCycles), "");
  }
  // Gives the operation a cycle entity holding the named cycle.
  ZQS::PATH_udc* give_cycle(const char* name) {
    // The entity gets its definition first and is then linked to the operation by tag. The
    // returned pointer is that definition, so a test can watch its values change. After the cycle
    // has been switched, ask cycle() again instead of using the old pointer.
    ZQS::PATH_ud_entity* entity = ZQS::PATH_ud_entityFactory::object(0, 1, false);
    entity->set_definition(ZQS::PATH_udcFactory::cycle_from_def_file(entity, ZAD_POST_ask_session_post(), name));
    oper.set_tag(PARAM_ATT_CYCLE, entity->GetTag());
    return entity->definition();
  }
  // Looks the entity up from the tag on each call, so it follows a switch. It returns null when
  // the operation has no entity.
  ZQS::PATH_udc* cycle() const {
    const ZQS::PATH_ud_entity* entity = PATH_ud_entity_ask(oper.ask_tag(PARAM_ATT_CYCLE));
    return entity ? entity->definition() : nullptr;
  }
  // Labels of the newest dialog's inputs in display order, as they were at opening.
  Labels shown_labels() const {
    Labels out;
    for (const auto& e : inputs(ui.dialogs().back().at_show)) out.push_back(e.label);
    return out;
  }
  PARAM group{"METHOD", CAM_CLASS_NCGRP};
  PARAM oper{"DRILLING", CAM_CLASS_HMOP, &group};
};

TEST_F(CycleItems, NoCycleShowsALoneSeparator) {
  ui.ok();
  run_items(&oper, {{4157, "Cycle"}});
  const auto shown = inputs(ui.dialogs().back().at_show);
  ASSERT_EQ(shown.size(), 1u);
  // The item still has to put something into the dialog when there is no cycle to describe.
  EXPECT_EQ(shown[0].kind, MT_KIND_SEPARATOR);
}

TEST_F(CycleItems, CycleShowsEveryParameterAndWritesThemBack) {
  ZQS::PATH_udc* drill = give_cycle("DRILL");
  ui.set("Dwell Status", "on").set("Steps", "5").set("Spindle", "CCLW").set("Comment", "through").ok();
  run_items(&oper, {{4157, "Cycle"}});
  // Six parameters give eight entries: the cycle's label comes first, and a parameter with a
  // status takes two, its toggle and a value field labelled with a blank.
  EXPECT_EQ(shown_labels(), (Labels{"Standard Drill", "Dwell Status", " ", "Steps", "Spindle", "Comment", "Start", "End"}));
  // The value of a parameter with a status starts greyed with its status off.
  const host::DialogRecord& shown = ui.dialogs().back();
  EXPECT_FALSE(inputs(shown.at_show)[2].sensitive);
  EXPECT_TRUE(drill->param(0)->status);
  // Read through the pointer from before the dialog, so OK wrote into the existing cycle.
  EXPECT_EQ(drill->param(1)->int_value, 5);
  EXPECT_EQ(drill->param(2)->text, "CCLW");
  EXPECT_EQ(drill->param(3)->text, "through");
  // The object was brought up to date before its cycle was read.
  ASSERT_FALSE(host::cam::udc_updates().empty());
  EXPECT_EQ(host::cam::udc_updates().front().kind, host::cam::udc_update_s::FromVx);
}

TEST_F(CycleItems, SelectOnTheSecondPointPicksOnlyIt) {
  ZQS::PATH_udc* drill = give_cycle("DRILL");
  // Both points have a button with the same text, and "#2" means its second occurrence. The dialog
  // is cancelled, yet the point is kept: a pick is stored at once.
  ui.press("Select#2").point(1, 2, 3).cancel();
  run_items(&oper, {{4157, "Cycle"}});
  EXPECT_EQ(drill->param(4)->object, 0u);
  EXPECT_NE(drill->param(5)->object, 0u);
}

TEST_F(CycleItems, UnknownOptionTextStaysUnlessTheUserChooses) {
  ZQS::PATH_udc* drill = give_cycle("DRILL");
  // ORIENT is not one of CLW and CCLW, so the menu has no entry for it.
  drill->set_text(2, "ORIENT");
  // OK without a choice must not replace the stored text with the first option, although that is
  // what the menu shows.
  ui.ok();
  run_items(&oper, {{4157, "Cycle"}});
  EXPECT_EQ(ui.dialogs().back().shown("Spindle")->value, "CLW") << "the first option is shown";
  EXPECT_EQ(drill->param(2)->text, "ORIENT");
  // CCLW differs from the CLW on display, so this is a real change and is written.
  ui.set("Spindle", "CCLW").ok();
  run_items(&oper, {{4157, "Cycle"}});
  EXPECT_EQ(drill->param(2)->text, "CCLW");
}

TEST_F(CycleItems, ChoosingACycleMakesTheEntityAndNotifies) {
  using ZQS::PARAM_notice_s;
  ui.ok();
  run_items(&oper, {{4129, "Cycle List"}});
  const host::EntrySnapshot* menu = ui.dialogs().back().shown("Cycle");
  ASSERT_NE(menu, nullptr);
  // The menu offers the labels, while the cycle that results is known by its name: "Peck Drill"
  // gives PECK.
  EXPECT_EQ(menu->choices, (Labels{"Standard Drill", "Peck Drill"}));
  EXPECT_EQ(oper.ask_tag(PARAM_ATT_CYCLE), 0u) << "showing the list chooses nothing";

  ui.set("Cycle", "Peck Drill").ok();
  run_items(&oper, {{4129, "Cycle List"}});
  ASSERT_NE(cycle(), nullptr);
  EXPECT_EQ(cycle()->name(), "PECK");
  // There was no cycle before, so only an addition is announced, followed by the general change of
  // the attribute. No removal comes first.
  EXPECT_EQ(oper.notices(), (std::vector<PARAM_notice_s>{{PARAM_kNoticeCycleAdded, PARAM_ATT_CYCLE},
                                                         {ZQS::PARAM_kNoticeAttributeChanged, PARAM_ATT_CYCLE}}));
  // Kept to show that the next switch replaces the definition inside this entity and does not make
  // a new one.
  const ZQS::Tag entity = oper.ask_tag(PARAM_ATT_CYCLE);

  // The second switch keeps the entity and tells of the removed definition too.
  ui.set("Cycle", "Standard Drill").ok();
  run_items(&oper, {{4129, "Cycle List"}});
  EXPECT_EQ(oper.ask_tag(PARAM_ATT_CYCLE), entity);
  EXPECT_EQ(cycle()->name(), "DRILL");
  EXPECT_EQ(host::cam::cycle_entity_count(), 1);
  // Notices pile up over both runs: two from the first choice and three from the second, in the
  // order removed, added, changed.
  ASSERT_EQ(oper.notices().size(), 5u);
  EXPECT_EQ(oper.notices()[2].code, PARAM_kNoticeCycleRemoved);
  EXPECT_EQ(oper.notices()[3].code, PARAM_kNoticeCycleAdded);
  EXPECT_EQ(oper.notices()[4].code, ZQS::PARAM_kNoticeAttributeChanged);
  EXPECT_EQ(ui.dialogs().back().shown("Cycle")->value, "Peck Drill") << "the current cycle is shown";
}

TEST_F(CycleItems, SwitchingTheCycleDoesNotWriteTheOldEntriesIntoTheNewOne) {
  give_cycle("DRILL");
  // Steps is edited while DRILL is current, and the switch follows in the same dialog. The open
  // Steps entry then belongs to a cycle that is no longer the current one.
  ui.set("Steps", "7").set("Cycle", "Peck Drill").ok();
  run_items(&oper, {{4129, "Cycle List"}, {4157, "Cycle"}});
  ASSERT_EQ(cycle()->name(), "PECK");
  // PECK keeps its default of 2. A write by position alone would have put the 7 here, since Steps
  // is parameter 1 in both cycles.
  EXPECT_EQ(cycle()->param(1)->int_value, 2);
}

TEST_F(CycleItems, EditCycleRunsCycleParametersAndUpdatesAfterOk) {
  ZQS::PATH_udc* drill = give_cycle("DRILL");
  // The first OK closes "Cycle Parameters" and writes the 9; the second closes the list's dialog.
  ui.press("Edit Cycle").expect("Cycle Parameters").set("Steps", "9").ok().ok();
  run_items(&oper, {{4129, "Cycle List"}});
  EXPECT_EQ(drill->param(1)->int_value, 9);
  using U = host::cam::udc_update_s;
  ASSERT_FALSE(host::cam::udc_updates().empty());
  // The update towards the operation must be the last one, after the new values are in the cycle.
  EXPECT_EQ(host::cam::udc_updates().back(), (U{U::ToVx, oper.GetTag()}));
  bool seen = false;
  for (const auto& d : ui.dialogs())
    if (d.title == "Cycle Parameters") seen = d.cue == "Edit Cycle Parameters";
  EXPECT_TRUE(seen);

  // Cancelled: nothing written, no update.
  const std::size_t updates = host::cam::udc_updates().size();
  ui.press("Edit Cycle").set("Steps", "4").cancel().ok();
  run_items(&oper, {{4129, "Cycle List"}});
  EXPECT_EQ(drill->param(1)->int_value, 9);
  for (std::size_t k = updates; k < host::cam::udc_updates().size(); ++k)
    EXPECT_NE(host::cam::udc_updates()[k].kind, U::ToVx);
}

// A failure inside "Cycle Parameters" is reported; the list's dialog goes on
// and the sub-dialog's pool is gone (the fixture's leak check).
TEST_F(CycleItems, FailureInCycleParametersIsReportedAndTheListGoesOn) {
  give_cycle("DRILL");
  // The failure is switched on after the list's dialog has opened, so it hits the sub-dialog and
  // not the list. It is switched off again before OK, which lets the list finish normally.
  ui.run("break the knowledge rules", [] { host::cam::fail_cycle_updates(true); });
  // No answer is queued for a sub-dialog, because none opens when the update fails.
  ui.press("Edit Cycle");
  ui.run("mend them", [] { host::cam::fail_cycle_updates(false); });
  ui.ok();
  run_items(&oper, {{4129, "Cycle List"}});
  bool reported = false;
  for (const std::string& line : host::context().log())
    reported = reported || line.find("error 1: The cycle parameters could not be brought up to date") != std::string::npos;
  EXPECT_TRUE(reported) << ::testing::PrintToString(host::context().log());
  for (const auto& d : ui.dialogs()) EXPECT_NE(d.title, "Cycle Parameters");
}

TEST_F(CycleItems, InheritedCycleGivesTheListNoEntries) {
  ZQS::PATH_ud_entity* entity = ZQS::PATH_ud_entityFactory::object(0, 1, false);
  // The tag is set on the group, so the operation has only an inherited cycle and no entity of its
  // own.
  group.set_tag(PARAM_ATT_CYCLE, entity->GetTag());
  ui.ok();
  run_items(&oper, {{4129, "Cycle List"}});
  EXPECT_EQ(ui.dialogs().back().shown("Cycle"), nullptr);
}

TEST_F(CycleItems, LongLabelsAreCutToTheirBuffers) {
  // 200 characters exceed each of the limits checked below.
  const std::string label(200, 'L');
  ASSERT_EQ(host::cam::load_cycle_definitions("cycle LONG " + label + "\nparam s Note = " + std::string(200, 'n') +
                                              "\nend\n"),
            "");
  give_cycle("LONG");
  ui.ok();
  run_items(&oper, {{4129, "Cycle List"}, {4157, "Cycle"}});
  const host::DialogRecord& shown = ui.dialogs().back();
  ASSERT_NE(shown.shown("Cycle"), nullptr);
  // The two items have different limits: the menu entry keeps 131 characters, while the heading of
  // the Cycle item and the text value keep 132.
  EXPECT_EQ(shown.shown("Cycle")->choices, (Labels{std::string(131, 'L')}));
  EXPECT_NE(shown.shown(std::string(132, 'L')), nullptr);
  EXPECT_EQ(shown.shown("Note")->value, std::string(132, 'n'));
}

}  // namespace cycle_item_tests
