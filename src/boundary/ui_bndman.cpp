/*
 * Runs the boundary manager dialog and starts the action chosen in it. A button press stores its
 * number and ends the dialog's event loop; the loop in UI_BNDMAN_boundry_mgr then runs the
 * matching action and opens the dialog again until it is cancelled. Create, Hide, Show and List
 * come from a registered table, so they must be registered beforehand to have an effect. Host
 * notifications meanwhile make the dialog insensitive or sensitive again.
 */
#include "boundary/ui_bndman.hpp"

#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_camm.hpp"
#include "host/cam/application.hpp"
#include "host/legacy/boundary_module.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "platform/guards.hpp"

namespace {

constexpr const char* kBndmanHelp = "UI_CAM_BNDMAN";
constexpr int kBndmanItems = 7;
constexpr int kBndmanButtons = 5;

// Kept for the whole session, because the dialog's answer tells only whether to go on, not which
// button was pressed.
int& bndman_last_button() {
  static int last = 0;  // Create until a button is pressed
  return last;
}

UI_BNDMAN_actions_s& bndman_actions() {
  static UI_BNDMAN_actions_s actions;
  return actions;
}

// The record of the seventh entry.
int bndman_record[3] = {0, 0, 1};

int bndman_setup(DLG_cb_data_s*, void*, MT_call_data_s*) {
  zqUIdisableUndo();
  return 0;
}

// A host notification: the dialog takes no step while the state is not 0.
int bndman_state_of(DLG_cb_data_s* cb, const MT_call_data_s* call) {
  // A notification without call data counts as state 0, which leaves the dialog sensitive.
  const int state = call ? call->int_value : 0;
  mtSetDialogSensitivity(cb->dialog, state == 0);
  if (state == 0) zqUIdisableUndo();
  return state;
}

int bndman_notified(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  bndman_state_of(cb, call);
  return 0;
}

// The work part changed: without a work part the host goes back to its base
// environment.
int bndman_part_changed(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  // The check for leaving waits for state 0; in other states the dialog is only made insensitive.
  if (bndman_state_of(cb, call) == 0 && UI_CAMM_must_exit()) {
    mtClearStatusArea();
    UI_APP_return_to_karvel();
  }
  return 0;
}

int bndman_pressed(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  bndman_last_button() = call ? call->int_value : 0;
  // Ending the loop here lets the action run after the dialog call has returned, not inside this
  // callback.
  mtEndEventLoop(cb->dialog, cb->index);
  return 0;
}

void bndman_hook(MT_item_s& item, int kind, MT_callback_fn fn) {
  MT_initialize_item(&item, kind, "");
  item.dialog_fn = fn;
}

// An action that is not registered, or a number outside 0 to 4, does nothing and the dialog simply
// opens again.
void bndman_run_action(int button) {
  const UI_BNDMAN_actions_s& a = bndman_actions();
  void (*action)() = nullptr;
  switch (button) {
    case 0: action = a.create; break;
    case 1: action = um0160; break;
    case 2: action = a.hide; break;
    case 3: action = a.show; break;
    case 4: action = a.list; break;
    default: break;
  }
  if (action) action();
}

}  // namespace

void UI_BNDMAN_register_actions(const UI_BNDMAN_actions_s* actions) {
  // The table is copied, so the caller's need not outlive the call; null clears all registered
  // actions.
  bndman_actions() = actions ? *actions : UI_BNDMAN_actions_s{};
}

int UI_BNDMAN_ask_last_button() { return bndman_last_button(); }
void UI_BNDMAN_set_last_button(int button) { bndman_last_button() = button; }

void UI_BNDMAN_boundry_mgr() {
  std::vector<MT_item_s> items(kBndmanItems);
  bndman_hook(items[0], MT_KIND_SETUP_HOOK, bndman_setup);
  bndman_hook(items[1], MT_KIND_HOST_BUSY_HOOK, bndman_notified);
  bndman_hook(items[2], MT_KIND_REBUILD_HOOK, bndman_notified);
  bndman_hook(items[3], MT_KIND_MAP_HOOK, bndman_notified);
  bndman_hook(items[4], MT_KIND_PART_CHANGE_HOOK, bndman_part_changed);
  MT_initialize_item(&items[5], MT_KIND_BUTTON_BOX, "");
  // The order must match the cases in bndman_run_action: "Show" is at position 3 and runs `show`
  // there.
  items[5].options = {"Create", "Delete", "Hide", "Show", "List"};
  MT_add_callback(&items[5], MT_REASON_ACTIVATED, bndman_pressed, nullptr);
  MT_initialize_item(&items[6], MT_KIND_BUTTON_ROW, "");
  items[6].dialog_client = bndman_record;
  static_assert(kBndmanButtons == 5);
  // Pushed once per opening; popped once the application's event loop has
  // returned, so that openings do not pile contexts on the help stack.
  const platform::HelpContextGuard help(kBndmanHelp);
  for (;;) {
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    const int answer = UI_CAM_answer_of_toolkit(
        mtDialogExtended("Choose a boundary action", "Boundary Manager", kBndmanItems, items.data(), &attrs));
    // Cancel leaves before any action runs, so the button stored earlier is not run again.
    if (answer == UI_CAM_kAnswerCancel) break;
    bndman_run_action(bndman_last_button());
  }
  UI_APP_event_loop();
}
