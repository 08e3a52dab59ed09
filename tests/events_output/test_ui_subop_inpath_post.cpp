// In-path post commands of sub-operations: editing by mode, retrieval that
// strips the position events, the flags written only on OK and the sets'
// active state following the toggles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events_output/ui_subop_inpath_post.hpp"
#include "host/cam/events.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace ui_subop_inpath_post_test {
namespace {

using Names = std::vector<std::string>;

class InPath : public host::testing::HostTest {
 protected:
  InPath() { host::cam::set_active_post({{"Coolant On", {}}, {"Milling Only", {1}}, {"Turning Only", {2}}}); }
  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
  static Names events_of(unsigned tag) {
    const ZQS::UDE_set* set = UDE_set_ask(tag);
    return set ? set->events() : Names{};
  }
  unsigned start = 0, end = 0;
  int start_on = 0, end_on = 0;
};

TEST_F(InPath, EditingFollowsTheModeOfTheOperationType) {
  struct Case {
    int type;
    const char* offered;
  };
  for (const Case& c : {Case{221, "Milling Only"}, Case{222, "Turning Only"}, Case{220, "Milling Only"}}) {
    SCOPED_TRACE(c.type);
    start = 0;
    start_on = 0;
    ui.expect("In-Path Post Commands").press("Edit").expect("User Defined Events");
    ui.set("@1", c.offered).press("Add").ok().ok().ok();
    UI_SUBOP_inpath_post(&start, &end, &start_on, &end_on, c.type);
    EXPECT_EQ(events_of(start), Names{c.offered});
    EXPECT_EQ(start_on, 1) << "a set that gets its first events is switched on";
    EXPECT_TRUE(UDE_set_ask(start)->active());
    EXPECT_EQ(UDE_set_ask(start)->kind(), 3);
  }
  // Emptied: the toggle goes off and grey, the tag 0.
  ui.press("Edit").set("@3", "0").press("Delete").ok().ok();
  UI_SUBOP_inpath_post(&start, &end, &start_on, &end_on, 220);
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(start_on, 0);
  EXPECT_FALSE(ui.dialogs().back().at_show[0].sensitive);
}

TEST_F(InPath, RetrieveStripsThePositionEventsAndReplacesTheSet) {
  const ZQS::Tag source = UDE_set_create({"Goto", "Coolant On", "From", "Dwell", "GoHome"});
  UDE_set_ask(source)->event(0)->set_label("ignored");
  o.cavity_mill->set_tag(PARAM_ATT_START_EVENTS_MC, source);
  const ZQS::Tag only_positions = UDE_set_create({"Goto", "From", "GoHome"});
  o.drilling->set_tag(PARAM_ATT_START_EVENTS_MC, only_positions);
  const ZQS::Tag old = UDE_set_create({"Old"}, 3);
  start = old;
  start_on = 1;
  const int sets = host::cam::event_set_count();

  ui.press("Retrieve").set("@7", "CAVITY_MILL").ok().ok();
  UI_SUBOP_inpath_post(&start, &end, &start_on, &end_on, 220);
  EXPECT_EQ(events_of(start), (Names{"Coolant On", "Dwell"}));
  EXPECT_EQ(UDE_set_ask(old), nullptr) << "the old set is deleted on Retrieve";
  EXPECT_EQ(start_on, 1);
  EXPECT_EQ(host::cam::event_set_count(), sets);

  // Only position events: the copy is deleted again and the tag is 0.
  ui.press("Retrieve").set("@7", "DRILLING").ok().ok();
  UI_SUBOP_inpath_post(&start, &end, &start_on, &end_on, 220);
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(start_on, 0);
  EXPECT_EQ(host::cam::event_set_count(), sets - 1);

  // A source without in-path commands: the previous set goes, the tag is 0.
  end = UDE_set_create({"Previous"}, 3);
  end_on = 1;
  ui.press("Retrieve#2").set("@7", "FLOOR_FINISH").ok().ok();
  UI_SUBOP_inpath_post(&start, &end, &start_on, &end_on, 220);
  EXPECT_EQ(end, 0u);
  EXPECT_EQ(end_on, 0);
}

TEST_F(InPath, FlagsOnlyOnOkActiveStateFromTheToggles) {
  start = UDE_set_create({"A"}, 3);
  end = UDE_set_create({"B"}, 3);
  start_on = 1;
  end_on = 1;
  ui.set("Post Commands at Start", "off").cancel();
  UI_SUBOP_inpath_post(&start, &end, &start_on, &end_on, 220);
  EXPECT_EQ(start_on, 1) << "Cancel keeps the caller's flags";
  EXPECT_FALSE(UDE_set_ask(start)->active()) << "the set follows the toggle as it stood";
  EXPECT_TRUE(UDE_set_ask(end)->active());
  ui.set("Post Commands at End", "off").ok();
  UI_SUBOP_inpath_post(&start, &end, &start_on, &end_on, 220);
  EXPECT_EQ(start_on, 1);
  EXPECT_EQ(end_on, 0);
  EXPECT_TRUE(UDE_set_ask(start)->active());
  EXPECT_FALSE(UDE_set_ask(end)->active());
}

// The end of the user's input cancels the event list, then the dialog:
// the caller's tags and flags stay as they were.
TEST_F(InPath, EndOfInputCancelsOnce) {
  end = UDE_set_create({"B"}, 3);
  end_on = 1;
  ui.press("Edit").endOfInput();
  UI_SUBOP_inpath_post(&start, &end, &start_on, &end_on, 220);
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(start_on, 0);
  EXPECT_EQ(events_of(end), Names{"B"});
  EXPECT_EQ(end_on, 1);
  EXPECT_EQ(ui.dialogs().size(), 3u) << "in-path, event list, in-path";
}

}  // namespace
}  // namespace ui_subop_inpath_post_test
