// The main menubar: buttons by id and name, sensitivity and availability,
// choosing a button, toggles, menubar states and the toolkit's brackets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/toolkit/menubar.hpp"
#include "host_test.hpp"

namespace {

class MenubarTest : public host::testing::HostTest {
 protected:
  // gtest builds a new fixture for each test, and this initialiser runs after the HostTest part is
  // constructed, so each test asks for the handle anew.
  MB_menubar_t main = MB_ask_main_menubar();
};

TEST_F(MenubarTest, NamedButtonsAreFoundByName) {
  // The toggle column decides what the loop expects of MB_ask_toggle_state: 19441 is found by its
  // name but is no toggle, so asking its state must answer MB_ERROR_NO_BUTTON.
  const struct {
    const char* name;
    int id;
    bool toggle;
  } named[] = {
      {"ZQ_CAM_ONT_TASK", 19459, true},         {"ZQ_CAM_ONT_MTHD", 19460, true},
      {"ZQ_CAM_ONT_GEOM", 19461, true},         {"ZQ_CAM_ONT_TOOL", 19462, true},
      {"ZQ_CAM_ONT_FILTER_APPLY", 19511, true}, {"ZQ_CAM_CREATE_OPERATION", 19440, true},
      {"ZQ_SIMULATION_TALVERON", 19441, false},
  };
  for (const auto& n : named) {
    int id = 0;
    ASSERT_EQ(MB_ask_button_by_name(main, n.name, &id), 0) << n.name;
    EXPECT_EQ(id, n.id) << n.name;
    // Starts at true so that reading false afterwards proves the call wrote the toggle's state.
    bool on = true;
    EXPECT_EQ(MB_ask_toggle_state(id, &on), n.toggle ? 0 : MB_ERROR_NO_BUTTON) << n.name;
    if (n.toggle) { EXPECT_FALSE(on) << n.name << " starts off"; }
  }
  // Lookups that fail must leave the output alone: id still holds -1 after a name in the wrong
  // case, an empty name and a null one.
  int id = -1;
  EXPECT_EQ(MB_ask_button_by_name(main, "zq_cam_ont_task", &id), MB_ERROR_NO_BUTTON) << "names are exact";
  EXPECT_EQ(MB_ask_button_by_name(main, "", &id), MB_ERROR_NO_BUTTON);
  EXPECT_EQ(MB_ask_button_by_name(main, nullptr, &id), MB_ERROR_NO_BUTTON);
  EXPECT_EQ(id, -1);
  EXPECT_EQ(MB_ask_button_by_name(nullptr, "ZQ_CAM_ONT_TASK", &id), MB_ERROR_NO_MENUBAR);
  EXPECT_EQ(MB_set_sensitivity(nullptr, 19467, false), MB_ERROR_NO_MENUBAR);
  EXPECT_EQ(MB_set_availability(main, 12345, false), MB_ERROR_NO_BUTTON);
  EXPECT_EQ(MB_activate_button(main, 12345), MB_ERROR_NO_BUTTON);
}

TEST_F(MenubarTest, AButtonCanBeChosenOnlyWhenSensitiveAndAvailable) {
  int runs = 0;
  ASSERT_TRUE(host::set_menubar_command(19467, [&](int button) {
    EXPECT_EQ(button, 19467);
    ++runs;
  }));
  const struct { bool sensitive, available; } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (const auto& c : cases) {
    const std::string what =
        std::string(c.sensitive ? "sensitive" : "insensitive") + ", " + (c.available ? "available" : "unavailable");
    ASSERT_EQ(MB_set_sensitivity(main, 19467, c.sensitive), 0);
    ASSERT_EQ(MB_set_availability(main, 19467, c.available), 0);
    // Both start at the opposite of what was set, so a call that returned 0 without writing the
    // availability would fail the check below.
    bool sensitive = !c.sensitive, available = !c.available;
    ASSERT_EQ(MB_ask_sensitivity(main, 19467, &sensitive), 0);
    ASSERT_EQ(MB_ask_availability(main, 19467, &available), 0);
    // Sensitivity is reported as the two settings combined: in the third case the button was set
    // sensitive but unavailable, and it reads insensitive. Availability is reported as set.
    EXPECT_EQ(sensitive, c.sensitive && c.available) << what;
    EXPECT_EQ(available, c.available) << what;
    const int before = runs;
    // An unavailable button is refused with the same code as an insensitive one.
    EXPECT_EQ(MB_activate_button(main, 19467), c.sensitive && c.available ? 0 : MB_ERROR_NOT_SENSITIVE) << what;
    EXPECT_EQ(runs - before, c.sensitive && c.available ? 1 : 0) << what;
  }
  EXPECT_EQ(host::menubar_activations(), std::vector<int>{19467}) << "only the accepted choice is recorded";
}

TEST_F(MenubarTest, ChoosingAButtonRunsItsCommandAndFlipsAToggle) {
  std::vector<std::string> ran;
  // The command asks for its own toggle while it runs, which pins the order: the flip comes first.
  // The first choice therefore reports on, the second off.
  ASSERT_TRUE(host::set_menubar_command(19462, [&](int) {
    bool on = false;
    MB_ask_toggle_state(19462, &on);
    ran.push_back(std::string("view, toggle ") + (on ? "on" : "off"));
  }));
  ASSERT_TRUE(host::set_menubar_command(19553, [&](int) {
    ran.push_back("expand all");
    host::set_menubar_command(19553, {});  // a command may change its own button
  }));
  EXPECT_EQ(MB_activate_button(main, 19462), 0);
  EXPECT_EQ(MB_activate_button(main, 19553), 0);
  EXPECT_EQ(MB_activate_button(main, 19553), MB_ERROR_NO_COMMAND) << "no command any more";
  EXPECT_EQ(MB_activate_button(main, 19462), 0);
  EXPECT_EQ(ran, (std::vector<std::string>{"view, toggle on", "expand all", "view, toggle off"}));
  EXPECT_EQ(MB_activate_button(main, MB_BUTTON_MCS_VISIBILITY), 0) << "a toggle without a command still toggles";
  bool on = false;
  EXPECT_EQ(MB_ask_toggle_state(MB_BUTTON_MCS_VISIBILITY, &on), 0);
  EXPECT_TRUE(on);
  // A choice is recorded even when it answers MB_ERROR_NO_COMMAND, hence 19553 twice; a choice
  // refused as insensitive is not, as the test above shows.
  EXPECT_EQ(host::menubar_activations(), (std::vector<int>{19462, 19553, 19553, 19462, MB_BUTTON_MCS_VISIBILITY}));
  EXPECT_FALSE(host::set_menubar_command(12345, [](int) {})) << "no such button";
}

TEST_F(MenubarTest, TogglesAreSetAndAskedByIdOnly) {
  EXPECT_EQ(MB_set_toggle_state(19461, true), 0);
  bool on = false;
  EXPECT_EQ(MB_ask_toggle_state(19461, &on), 0);
  EXPECT_TRUE(on);
  EXPECT_EQ(MB_set_toggle_state(19467, true), MB_ERROR_NO_BUTTON) << "Edit... is no toggle";
  EXPECT_EQ(MB_ask_toggle_state(19467, &on), MB_ERROR_NO_BUTTON);
  // 69999 must be the highest id on the menubar for buttons.back() below to be this button.
  host::add_menubar_button({69999, "ZQ_CAM_ION_TASK", "Program View", true});
  EXPECT_EQ(MB_set_toggle_state(69999, true), 0);
  int id = 0;
  EXPECT_EQ(MB_ask_button_by_name(main, "ZQ_CAM_ION_TASK", &id), 0);
  EXPECT_EQ(id, 69999);
  const auto buttons = host::menubar_buttons();
  ASSERT_FALSE(buttons.empty());
  EXPECT_EQ(buttons.back().button.label, "Program View") << "listed by ascending id";
  EXPECT_TRUE(buttons.back().on);
}

TEST_F(MenubarTest, StatesNestAndBracketsHoldTheirStateWhileOpen) {
  EXPECT_FALSE(smUIinState(SM_UI_STATE_CREATE_OPERATION));
  smUIenterState(SM_UI_STATE_CREATE_OPERATION);
  smUIenterState(SM_UI_STATE_CREATE_OPERATION);
  smUIexitState(SM_UI_STATE_CREATE_OPERATION);
  EXPECT_TRUE(smUIinState(SM_UI_STATE_CREATE_OPERATION)) << "entered twice, left once";
  smUIexitState(SM_UI_STATE_CREATE_OPERATION);
  EXPECT_FALSE(smUIinState(SM_UI_STATE_CREATE_OPERATION));
  // The count must stop at zero. Were it to fall to -1, the entry on the next line would only
  // bring it back to 0 and the state would read as not entered.
  smUIexitState(SM_UI_STATE_CREATE_OPERATION);  // not entered: nothing
  smUIenterState(SM_UI_STATE_CREATE_OPERATION);
  EXPECT_TRUE(smUIinState(SM_UI_STATE_CREATE_OPERATION)) << "a stray exit does not count against a later entry";
  smUIexitState(SM_UI_STATE_CREATE_OPERATION);

  // Each bracket pair enters and leaves a state of its own, so the special bracket must not show
  // up as the exception state.
  zqUIbeginSpecial();
  EXPECT_TRUE(smUIinState(SM_UI_STATE_SPECIAL));
  EXPECT_FALSE(smUIinState(SM_UI_STATE_EXCEPTION));
  zqUIendSpecial();
  EXPECT_FALSE(smUIinState(SM_UI_STATE_SPECIAL));
  zqUIbeginException();
  EXPECT_TRUE(smUIinState(SM_UI_STATE_EXCEPTION));
  zqUIendException();
  EXPECT_FALSE(smUIinState(SM_UI_STATE_EXCEPTION));
}

}  // namespace
