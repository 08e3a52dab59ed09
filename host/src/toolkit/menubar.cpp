/*
 * Keeps the main menubar's buttons, the entered interface states, and the undo, 3D input and
 * resource bar settings as plain data in slots of the current context. The menubar handle is the
 * address of that context's record, so calls that take a handle refuse any other one. Buttons
 * start from a built-in table; host code can add buttons and attach commands, and toolkit calls
 * change their flags. An activation checks those flags, is logged, flips a toggle and then runs
 * the command. The functions in namespace host read the same record back.
 */
#include "host/toolkit/menubar.hpp"

#include <map>
#include <string>

#include "host/call_record.hpp"
#include "host/context.hpp"

namespace {

// The buttons of the main menubar as the host ships it.
const host::MenubarButton kButtons[] = {
    // Manufacturing: create, display and simulation.
    {19440, "ZQ_CAM_CREATE_OPERATION", "Create Operation...", true},
    {19442, "ZQ_CAM_CREATE_PROGRAM", "Create Program...", true},
    {19443, "ZQ_CAM_CREATE_TOOL", "Create Tool...", true},
    {19444, "ZQ_CAM_CREATE_GEOMETRY", "Create Geometry...", true},
    {19445, "ZQ_CAM_CREATE_METHOD", "Create Method...", true},
    {19441, "ZQ_SIMULATION_TALVERON", "Integrated Simulation", false},
    {MB_BUTTON_MCS_VISIBILITY, "", "MCS Visibility", true},
    {MB_BUTTON_APPLY_FILTER, "", "Apply Filter", true},
    // Operation navigator: views, find, filter, layout, export.
    {19459, "ZQ_CAM_ONT_TASK", "Program Order View", true},
    {19460, "ZQ_CAM_ONT_MTHD", "Machining Method View", true},
    {19461, "ZQ_CAM_ONT_GEOM", "Geometry View", true},
    {19462, "ZQ_CAM_ONT_TOOL", "Machine Tool View", true},
    {19463, "", "Configure...", false},
    {19466, "", "Properties", false},
    {19481, "", "Find Object", false},
    {19510, "", "Create Filter", false},
    {19511, "ZQ_CAM_ONT_FILTER_APPLY", "Apply Filter", true},
    {19553, "", "Expand All", false},
    {19554, "", "Collapse All", false},
    {19555, "", "Export to Browser", false},
    {19561, "", "Export to Spreadsheet", false},
    // Objects.
    {19467, "", "Edit...", false},
    {19468, "", "Cut", false},
    {19469, "", "Copy", false},
    {19470, "", "Paste", false},
    {19471, "", "Rename", false},
    {19472, "", "Delete", false},
    {19473, "", "Transform...", false},
    {19474, "", "", false},
    {19475, "", "", false},
    {19476, "", "", false},
    {19477, "", "Feed Rates...", false},
    {19478, "", "Display", false},
    {19479, "", "Information", false},
    {19480, "", "Properties", false},
    {19483, "", "Update List...", false},
    {19484, "", "Customize...", false},
    {19485, "", "Customize from...", false},
    {19486, "", "Start Events...", false},
    {19487, "", "End Events...", false},
    {19488, "", "Template Settings...", false},
    {19489, "", "Switch Layer/Layout", false},
    {19565, "", "Synchronize...", false},
    {19566, "", "Remove Synchronization", false},
    {19569, "", "Update Suppressed Status", false},
    {19630, "", "Set Machining Data", false},
    {19631, "", "Update Tool from Library", false},
    {19635, "", "Delete Transformation", false},
    // Tool paths.
    {19494, "", "Edit...", false},
    {19495, "", "List", false},
    {19496, "", "Replay", false},
    {19497, "", "Generate", false},
    {19498, "", "Parallel Generate", false},
    {19500, "", "Verify...", false},
    {19501, "", "Simulate...", false},
    {19502, "", "Gouge Check...", false},
    {19503, "", "Delete", false},
    {19504, "", "Divide...", false},
    {19505, "", "Tilt Tool Axis...", false},
    {19506, "", "Divide by Holder...", false},
    {19508, "", "Load...", false},
    {19509, "", "Unload", false},
    {19512, "", "Post Process", false},
    {19513, "", "", false},
    {19558, "", "", false},
    {19573, "", "List Gouges...", false},
    {19632, "", "Optimize Feed Rate", false},
    {19633, "", "Report Shortest Tool", false},
    // Workpiece.
    {19490, "", "Show 2D", false},
    {19491, "", "Show 3D", false},
    {19492, "", "Show Thickness by Color", false},
    {19493, "", "Save As...", false},
    {19567, "", "Show Filled 2D", false},
    {19571, "", "Show Spinning 3D", false},
    {19626, "", "Show Previous 2D", false},
    {19627, "", "Show Resulting 2D", false},
    {19628, "", "Show Previous Filled 2D", false},
    {19629, "", "Show Resulting Filled 2D", false},
    // Feature navigator: views, feature commands, display, filters and layout.
    {19575, "ZQ_CAM_MFNAV_FEATURE_VIEW", "Feature View", true},
    {19576, "ZQ_CAM_MFNAV_GROUP_VIEW", "Group View", true},
    {19577, "ZQ_CAM_MFNAV_MASTER_VIEW", "CAM Assembly View", true},
    {19578, "", "Find Features...", false},
    {19579, "", "Teach Features...", false},
    {19581, "", "Tag Points...", false},
    {19582, "", "Tag Arcs...", false},
    {19583, "", "Tag Faces...", false},
    {19584, "", "Tag Features...", false},
    {19585, "", "Filter Settings...", false},
    {19589, "", "Export to Browser", false},
    {19590, "", "Export to Spreadsheet", false},
    {19591, "", "Properties...", false},
    {19592, "", "", false},
    {19593, "", "Create Feature Process...", false},
    {19595, "", "Create Process", false},
    {19596, "", "Show Valid Feature Groups", false},
    {19597, "", "Delete", false},
    {19598, "", "Information", false},
    {19599, "", "Start Events...", false},
    {19600, "", "End Events...", false},
    {19601, "", "Expand All", false},
    {19602, "", "Collapse All", false},
    {19603, "", "Export Feature", false},
    {19604, "", "Approve Changes", false},
    {19605, "", "Freeze Column", false},
    {19606, "", "Unfreeze Column", false},
    {19607, "", "Find Related Operations", false},
    {19608, "", "Find Related Tools", false},
    {19609, "", "Flip Direction", false},
    {19611, "", "", false},
    {19612, "", "Show Features Only", true},
    {19613, "", "Show Feature Groups Only", true},
    {19614, "", "Show PMI", true},
    {19615, "", "Show Feature CSYS", true},
    {19616, "", "Edit Feature CSYS...", false},
    // Inspection application: the inspection navigator's views and its
    // background commands.
    {62465, "ZQ_INSPECTION_ION_PROGRAM", "Program Order View", true},
    {62466, "ZQ_INSPECTION_ION_TOOL", "Machine View", true},
    {62467, "ZQ_INSPECTION_ION_METHOD", "Inspection Method View", true},
    {62468, "", "Find Object", false},
    {62469, "", "Create Filter", false},
    {62470, "", "Apply Filter", false},
    {62471, "", "Expand All", false},
    {62472, "", "Collapse All", false},
    {62473, "", "Export to Browser", false},
    {62474, "", "Export to Spreadsheet", false},
    {62475, "", "Configure...", false},
    {62476, "", "Properties", false},
    // Inspection application: object, path and insert commands.
    {62477, "", "Edit...", false},
    {62478, "", "Cut", false},
    {62479, "", "Copy", false},
    {62480, "", "Paste", false},
    {62481, "", "Rename", false},
    {62482, "", "Delete", false},
    {62486, "", "Generate", false},
    {62488, "", "Simulate", false},
    {62489, "", "Post Process", false},
    {62491, "", "Probe from Library...", false},
    {62494, "", "Inspection Path...", false},
    {62496, "", "CMM Command...", false},
    {62497, "", "Constructed Feature...", false},
    {62498, "", "Alignment...", false},
    {62499, "", "Point...", false},
    {62500, "", "Line...", false},
    {62501, "", "Plane...", false},
    {62502, "", "Arc...", false},
    {62503, "", "Circle...", false},
    {62504, "", "Cylinder...", false},
    {62505, "", "Cone...", false},
    {62506, "", "Sphere...", false},
    {62507, "", "Curve...", false},
    {62508, "", "Surface...", false},
    {62509, "", "Torus...", false},
    {62510, "", "Closed Slot-Tab...", false},
    {62511, "", "Open Slot-Tab...", false},
    {62512, "", "Pattern...", false},
    {62535, "", "Sensor", false},
    {62536, "", "Rotate Table...", false},
    {62537, "", "Collision Avoidance", false},
    {62538, "", "Extract Feature...", false},
};

}  // namespace

// Named (not anonymous): the menubar record, declared opaque in the public
// header, holds its buttons.
namespace host_menubar_detail {
// The live state of one button next to its fixed description. The flags sensitive and available
// are independent: each setter writes only its own, and a button can be activated only while both
// are true. The field on changes only for buttons whose info says toggle.
struct Button {
  host::MenubarButton info;
  bool on = false;
  bool sensitive = true;
  bool available = true;
  // Empty until set_menubar_command attaches one; activating a plain button without a command
  // gives an error code.
  host::MenubarCommand command;
};
}  // namespace host_menubar_detail
using host_menubar_detail::Button;

struct MB_menubar_s {
  // Keyed and therefore ordered by id, which fixes the order of the name search and of
  // menubar_buttons().
  std::map<int, Button> buttons;
  std::map<int, int> states;  // state -> times entered
  // Button ids in the order they were activated, repeats included; refused activations are not
  // entered.
  std::vector<int> activations;
  bool ui_undo = true;   // the interface undo (zqUIdisableUndo turns it off)
  // Counts the calls of zqUIdisableUndo; enable_ui_undo turns undo back on but leaves this count
  // alone.
  int undo_disables = 0;
  bool input3d = true;  // INPUT3D_enable_input
  // Counts calls, not changes: switching input on twice in a row adds two.
  int input3d_switches = 0;
  MB_menubar_s() {
    // Only the description is copied from the table, so each button starts off, sensitive,
    // available and without a command. The id is the key, so if an id stood in the table twice the
    // later row would win.
    for (const auto& b : kButtons) buttons[b.id].info = b;
  }
};

namespace {

// The callers compare handles with the address of this object, so the slot has to yield the same
// object throughout a context.
MB_menubar_s& main_menubar() { return host::context().slot<MB_menubar_s>(); }

// The button of the main menubar, or the error code.
int find(MB_menubar_t menubar, int id, Button** button) {
  MB_menubar_s& main = main_menubar();
  // A null handle fails here too, as it never equals the address of the record.
  if (menubar != &main) return MB_ERROR_NO_MENUBAR;
  // A lookup with find and not with the index operator, which would silently create a button for
  // an unknown id.
  auto it = main.buttons.find(id);
  if (it == main.buttons.end()) return MB_ERROR_NO_BUTTON;
  *button = &it->second;
  return 0;
}

// Gives null both for an unknown id and for a button that is no toggle, so the toggle functions
// answer MB_ERROR_NO_BUTTON in either case.
Button* find_toggle(int id) {
  auto& buttons = main_menubar().buttons;
  auto it = buttons.find(id);
  return it != buttons.end() && it->second.info.toggle ? &it->second : nullptr;
}

}  // namespace

// The handle belongs to the context that is current at the call and points into its slot, so the
// caller must not delete it.
MB_menubar_t MB_ask_main_menubar() { return &main_menubar(); }

// Walks the buttons by ascending id, so if two share a name the lowest id is found. The result
// pointer may be null when only the existence of the name matters.
int MB_ask_button_by_name(MB_menubar_t menubar, const char* name, int* button) {
  if (menubar != &main_menubar()) return MB_ERROR_NO_MENUBAR;
  // Many buttons have an empty name; without this check an empty search would match the first of
  // them.
  if (!name || !*name) return MB_ERROR_NO_BUTTON;
  for (const auto& [id, b] : main_menubar().buttons) {
    if (b.info.name != name) continue;
    if (button) *button = id;
    return 0;
  }
  return MB_ERROR_NO_BUTTON;
}

int MB_ask_sensitivity(MB_menubar_t menubar, int button, bool* sensitive) {
  Button* b = nullptr;
  if (int code = find(menubar, button, &b)) return code;
  // Reports whether the button can be used, not just its own flag: a button set sensitive but
  // unavailable reads as false, and reads as true again once it is made available.
  if (sensitive) *sensitive = b->sensitive && b->available;
  return 0;
}

int MB_set_sensitivity(MB_menubar_t menubar, int button, bool sensitive) {
  Button* b = nullptr;
  if (int code = find(menubar, button, &b)) return code;
  b->sensitive = sensitive;
  // The noted text carries the id and the new value, for example "MB_set_sensitivity 19440 off".
  host::note_call("MB_set_sensitivity " + std::to_string(button) + (sensitive ? " on" : " off"));
  return 0;
}

int MB_ask_availability(MB_menubar_t menubar, int button, bool* available) {
  Button* b = nullptr;
  if (int code = find(menubar, button, &b)) return code;
  if (available) *available = b->available;
  return 0;
}

// Leaves the sensitive flag as it is, so making a button available again brings back its earlier
// sensitivity. Unlike MB_set_sensitivity, this call is not noted.
int MB_set_availability(MB_menubar_t menubar, int button, bool available) {
  Button* b = nullptr;
  if (int code = find(menubar, button, &b)) return code;
  b->available = available;
  return 0;
}

// Acts as a press of the button would. The steps are ordered so that the command already sees the
// new toggle state and its own entry in the activation log.
int MB_activate_button(MB_menubar_t menubar, int button) {
  Button* b = nullptr;
  if (int code = find(menubar, button, &b)) return code;
  // A refused press returns before anything changes: no log entry, no flipped toggle, no command.
  if (!b->sensitive || !b->available) return MB_ERROR_NOT_SENSITIVE;
  main_menubar().activations.push_back(button);
  if (b->info.toggle) b->on = !b->on;
  // The command may change the menubar (and so this button): run a copy.
  host::MenubarCommand command = b->command;
  // A toggle without a command has done its work by flipping, so that is a success. A plain button
  // without one reports an error, although its activation is already logged.
  if (!command) return b->info.toggle ? 0 : MB_ERROR_NO_COMMAND;
  command(button);
  return 0;
}

int MB_ask_toggle_state(int button, bool* on) {
  Button* b = find_toggle(button);
  if (!b) return MB_ERROR_NO_BUTTON;
  if (on) *on = b->on;
  return 0;
}

// Sets the state directly: the button's command does not run, no activation is logged, and
// sensitivity and availability are not looked at.
int MB_set_toggle_state(int button, bool on) {
  Button* b = find_toggle(button);
  if (!b) return MB_ERROR_NO_BUTTON;
  b->on = on;
  // Buttons without a name are noted by id: 19511 gives "MB_set_toggle_state
  // ZQ_CAM_ONT_FILTER_APPLY on", while 19614 gives "MB_set_toggle_state 19614 on".
  host::note_call("MB_set_toggle_state " + (b->info.name.empty() ? std::to_string(button) : b->info.name) +
                  (on ? " on" : " off"));
  return 0;
}

// States nest by counting; the first entry creates the count at zero and raises it to one.
void smUIenterState(int state) { ++main_menubar().states[state]; }

// Undoes one entry. An exit without a matching entry is ignored, so the depth never goes below
// zero.
void smUIexitState(int state) {
  auto& states = main_menubar().states;
  auto it = states.find(state);
  if (it == states.end()) return;
  // The entry is removed at zero because smUIinState tests only whether it exists. After two
  // entries, one exit leaves depth 1 and the state still active; the second exit erases it.
  if (--it->second == 0) states.erase(it);
}

bool smUIinState(int state) { return main_menubar().states.count(state) != 0; }

int smUIstateDepth(int state) {
  const auto& states = main_menubar().states;
  const auto it = states.find(state);
  return it == states.end() ? 0 : it->second;
}

// Stores the last value given and counts the call even if the value is the same as before.
void INPUT3D_enable_input(bool on) {
  main_menubar().input3d = on;
  ++main_menubar().input3d_switches;
}

// The begin and end calls below are counted pairs on two separate states, so brackets may nest and
// each begin needs its own end before the state is left.
void zqUIbeginSpecial() { smUIenterState(SM_UI_STATE_SPECIAL); }
void zqUIendSpecial() { smUIexitState(SM_UI_STATE_SPECIAL); }
void zqUIbeginException() { smUIenterState(SM_UI_STATE_EXCEPTION); }
void zqUIendException() { smUIexitState(SM_UI_STATE_EXCEPTION); }

// Not a counted pair: however often undo was disabled, a single enable_ui_undo turns it on again.
void zqUIdisableUndo() {
  auto& m = main_menubar();
  m.ui_undo = false;
  ++m.undo_disables;
}

namespace host {

bool input3d_enabled() { return main_menubar().input3d; }
int input3d_switches() { return main_menubar().input3d_switches; }

// For an id that exists, only the description is replaced; its toggle state, flags and command
// stay. A new id gets the default flags and no command.
void add_menubar_button(const MenubarButton& button) { main_menubar().buttons[button.id].info = button; }

// Replaces any earlier command, and an empty one detaches it. An unknown id returns false and
// creates no button.
bool set_menubar_command(int button, MenubarCommand command) {
  auto& buttons = main_menubar().buttons;
  auto it = buttons.find(button);
  if (it == buttons.end()) return false;
  it->second.command = std::move(command);
  return true;
}

// Returns a copy by ascending id that later calls do not change. The sensitive value here is the
// button's own flag, not combined with availability as in MB_ask_sensitivity.
std::vector<MenubarButtonState> menubar_buttons() {
  std::vector<MenubarButtonState> all;
  for (const auto& [id, b] : main_menubar().buttons)
    all.push_back({b.info, b.on, b.sensitive, b.available, static_cast<bool>(b.command)});
  return all;
}

// A reference to the live log, which grows with further activations; copy it to compare before and
// after.
const std::vector<int>& menubar_activations() { return main_menubar().activations; }

void enable_ui_undo() { main_menubar().ui_undo = true; }
bool ui_undo_enabled() { return main_menubar().ui_undo; }
int ui_undo_disables() { return main_menubar().undo_disables; }

}  // namespace host

// Keeps only the last tab activated along with a running count, and activating the same tab again
// still counts.
void MT_activate_resource_bar_tab(int kind, const char* name) {
  MT_resource_bar_tab_s& tab = host::context().slot<MT_resource_bar_tab_s>();
  tab.kind = kind;
  // A null name is stored as an empty string, which also keeps the noted text below valid.
  tab.name = name ? name : "";
  ++tab.activations;
  host::note_call("MT_activate_resource_bar_tab " + std::to_string(kind) + " " + tab.name);
}

// Refers to the live slot, so the values seen through it change with the next activation.
const MT_resource_bar_tab_s& MT_ask_front_resource_bar_tab() { return host::context().slot<MT_resource_bar_tab_s>(); }
