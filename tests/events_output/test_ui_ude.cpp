// The event list editor over event sets: the events offered by mode, the
// tag and count it answers, Cancel restoring the set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events_output/ui_ude.hpp"
#include "host/cam/events.hpp"
#include "host/toolkit/items.hpp"
#include "host_test.hpp"

namespace ui_ude_test {
namespace {

using Names = std::vector<std::string>;

class EventEditor : public host::testing::HostTest {
 protected:
  static Names events_of(unsigned tag) {
    const ZQS::UDE_set* set = UDE_set_ask(tag);
    return set ? set->events() : Names{};
  }
};

TEST_F(EventEditor, EventsAreOfferedByMachiningMode) {
  host::cam::set_active_post({{"Any", {}},
                              {"MillOnly", {2}},
                              {"Everywhere", {0}},
                              {"Drill", {3, 3}},
                              {"MillOnly", {2}},
                              {"Turn", {4, 7}}});
  struct Case {
    int mode;
    Names offered;
  };
  const Case cases[] = {
      {2, {"Any", "MillOnly", "Everywhere"}},
      {5, {"Any", "MillOnly", "Everywhere"}},
      {3, {"Any", "Everywhere", "Drill"}},
      {7, {"Any", "Everywhere", "Turn"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    unsigned set = 0;
    ui.cancel();
    EXPECT_EQ(UI_edit_udes(c.mode, 1, &set), 0);
    EXPECT_EQ(set, 0u) << "a set left empty is no set";
    ASSERT_FALSE(ui.dialogs().empty());
    const host::EntrySnapshot* offered = ui.dialogs().back().shown("New");
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered->choices, c.offered);
    EXPECT_EQ(ui.dialogs().back().title, "User Defined Events");
  }
}

TEST_F(EventEditor, AddDeleteAndCancelOnAnExistingSet) {
  host::cam::set_active_post({{"Coolant On", {}}, {"Stop", {}}});
  unsigned set = UDE_set_create({"Coolant On"});
  const unsigned original = set;
  // Added and accepted: the count and the same tag.
  ui.set("New", "Stop").press("Add").ok();
  EXPECT_EQ(UI_edit_oper_start_udes(2, 1, &set, nullptr), 2);
  EXPECT_EQ(set, original);
  EXPECT_EQ(events_of(set), (Names{"Coolant On", "Stop"}));
  // Deleted, then cancelled: nothing changed.
  ui.set("Events", "Stop").press("Delete").press("Delete").cancel();
  EXPECT_EQ(UI_edit_udes(2, 2, &set), 2);
  EXPECT_EQ(events_of(set), (Names{"Coolant On", "Stop"}));
  // Emptied and accepted: tag 0, the set itself stays.
  ui.press("Delete").press("Delete").ok();
  EXPECT_EQ(UI_edit_udes(2, 2, &set), 0);
  EXPECT_EQ(set, 0u);
  EXPECT_TRUE(events_of(original).empty());
  EXPECT_NE(UDE_set_ask(original), nullptr);
}

TEST_F(EventEditor, WithoutPostprocessorNoDialogAndANewEmptySet) {
  unsigned set = 0;
  EXPECT_EQ(UI_edit_udes(2, 1, &set), 0);
  EXPECT_TRUE(ui.dialogs().empty());
  ASSERT_NE(set, 0u);
  ASSERT_NE(UDE_set_ask(set), nullptr);
  EXPECT_EQ(UDE_set_ask(set)->count(), 0);
}

TEST_F(EventEditor, RetrieveCancelledChangesNothing) {
  unsigned set = 77;
  int on = 5;
  ui.cancel();
  EXPECT_FALSE(UI_retrieve_udes(nullptr, 2, 1, &set, &on));
  EXPECT_EQ(set, 77u);
  EXPECT_EQ(on, 5);
  ASSERT_EQ(ui.dialogs().size(), 1u);
  EXPECT_EQ(ui.dialogs()[0].title, "Post Command Reinitialization");
}

}  // namespace
}  // namespace ui_ude_test
