// The main menubar of the host. Its buttons are known by id, some also by
// name; each has a label, a sensitivity, an availability and, for toggle
// buttons, an on/off state. The host runs a button's command when the button
// is chosen: by the user or through MB_activate_button, which is the same.
//
// Sensitivity and availability: the application says with availability
// whether a button is offered for what is selected, and with sensitivity
// whether it may be used now. A button can be chosen only when it is both;
// MB_ask_sensitivity answers exactly that.
//
// Menubar states: the host's modes (a dialog holding the menubar, the
// create-operation mode, ...), entered and left in nested pairs.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct MB_menubar_s;  // the menubar of the context
using MB_menubar_t = MB_menubar_s*;

constexpr int MB_BUTTON_MCS_VISIBILITY = 19568;
constexpr int MB_BUTTON_APPLY_FILTER = 19586;

// Answers of the MB_ functions; 0 is success.
constexpr int MB_ERROR_NO_BUTTON = 1;      // no such button (or, for the toggle calls, no such toggle)
constexpr int MB_ERROR_NO_MENUBAR = 2;     // the menubar given is not the main menubar
constexpr int MB_ERROR_NOT_SENSITIVE = 3;  // the button cannot be chosen now; nothing ran
constexpr int MB_ERROR_NO_COMMAND = 4;     // the button has no command

MB_menubar_t MB_ask_main_menubar();
int MB_ask_button_by_name(MB_menubar_t menubar, const char* name, int* button);
int MB_ask_sensitivity(MB_menubar_t menubar, int button, bool* sensitive);
int MB_set_sensitivity(MB_menubar_t menubar, int button, bool sensitive);
int MB_ask_availability(MB_menubar_t menubar, int button, bool* available);
int MB_set_availability(MB_menubar_t menubar, int button, bool available);
// Chooses the button: a toggle changes its state, then the button's command
// runs. Refused for a button that cannot be chosen now.
int MB_activate_button(MB_menubar_t menubar, int button);

// Toggle buttons of the main menubar, by button id. Answers 0 and the state,
// or MB_ERROR_NO_BUTTON for a button that is not a known toggle.
int MB_ask_toggle_state(int button, bool* on);
int MB_set_toggle_state(int button, bool on);

// Menubar states of the host.
constexpr int SM_UI_STATE_SPECIAL = 3;            // a special dialog holds the menubar
constexpr int SM_UI_STATE_EXCEPTION = 5;          // a command runs inside the exception bracket
constexpr int SM_UI_STATE_CREATE_OPERATION = 56;  // the create-operation mode
void smUIenterState(int state);
// Leaves one entry of the state; a state not entered is left alone.
void smUIexitState(int state);
bool smUIinState(int state);
// How many times a state is entered now (0: not in it).
int smUIstateDepth(int state);

// The host's 3D input devices (a space mouse): their input reaches the
// graphics window only while enabled (the default).
void INPUT3D_enable_input(bool on);

// The toolkit's brackets around commands that run their own dialogs: the
// special-dialog bracket holds the menubar in state 3, the exception bracket
// in state 5, for as long as they are open.
void zqUIbeginSpecial();
void zqUIendSpecial();
void zqUIbeginException();
void zqUIendException();
// Switches the interface undo off (the host switches it on again).
void zqUIdisableUndo();

// The main window's resource bar: brings the tab of a kind (1: a navigator)
// and name ("ONT": the operation navigator) to the front. Host side: the
// tab in front and how often a tab was brought there.
void MT_activate_resource_bar_tab(int kind, const char* name);
struct MT_resource_bar_tab_s {
  int kind = 0;
  std::string name;
  int activations = 0;
};
const MT_resource_bar_tab_s& MT_ask_front_resource_bar_tab();

// Runs a function once the callback in progress has returned (a tree list's
// menu command, a dialog callback): the toolkit keeps it until then and
// calls it with the argument, in the order they were entered.
using zqUI_global_fn_t = void (*)(int argument);
void zqUIenterGlobalFunction(zqUI_global_fn_t function, int argument);

namespace host {

// Host side: the buttons of the main menubar.
struct MenubarButton {
  int id = 0;
  std::string name;   // empty for buttons known by id only
  std::string label;  // empty when the host gives the button no label
  bool toggle = false;
};
// Host side: the interface undo switched on again, whether it is on, and
// how often zqUIdisableUndo switched it off.
void enable_ui_undo();
bool ui_undo_enabled();
int ui_undo_disables();

// Adds a button, or replaces the name, label and kind of the button with that id.
void add_menubar_button(const MenubarButton& button);

// The command the host runs when the button is chosen (an empty one removes
// it); false when the menubar has no such button.
using MenubarCommand = std::function<void(int button)>;
bool set_menubar_command(int button, MenubarCommand command);

struct MenubarButtonState {
  MenubarButton button;
  bool on = false;
  bool sensitive = true;
  bool available = true;
  bool has_command = false;
};
// Every button, by ascending id.
std::vector<MenubarButtonState> menubar_buttons();
// The buttons chosen so far in this context (whether or not they had a command), oldest first.
const std::vector<int>& menubar_activations();

// Runs the global functions entered so far (and those they enter); the
// toolkit does it when a callback has returned. Answers how many ran.
int run_global_functions();
int pending_global_functions();

// Host side: whether the 3D input devices are enabled, and how often they
// were switched (either way).
bool input3d_enabled();
int input3d_switches();

}  // namespace host
