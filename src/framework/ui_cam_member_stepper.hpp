// The stepper of the Edit Member dialogs: the Selection Method menu (single
// members or a chain of them), Previous and Next with their arrows, and the
// OK hook. A member is left only once the dialog has checked and stored its
// values: Previous, Next and OK first ask the dialog to leave the member, and
// a refusal (a message shown) keeps the member and the dialog as they are.
#pragma once

#include <string>
#include <vector>

#include "framework/ui_cam_items.hpp"

class UI_CAM_member_stepper {
 public:
  // What the dialog does; each hook gets the dialog's `client`.
  struct Hooks {
    void* client = nullptr;
    // Checks and stores the current member's values before it is left:
    // `direction` 1 for Next, -1 for Previous, 0 for OK. False refuses.
    bool (*leave)(void* client, int direction) = nullptr;
    // After the member was left by Previous (`forward` false) or Next: on
    // to the other member; answers what the button's callback answers.
    int (*step)(DLG_cb_data_s* cb, void* client, bool forward) = nullptr;
    // The Selection Method menu changed to chaining (or back to single members).
    void (*method)(DLG_cb_data_s* cb, void* client, bool chaining) = nullptr;
  };

  UI_CAM_member_stepper() = default;
  explicit UI_CAM_member_stepper(const Hooks& hooks) : hooks_(hooks) {}

  // The Selection Method menu: `label` (may be empty) with the entries
  // Single and `chaining` (the second answers chaining), bound to `value`.
  int add_method(UI_CAM_item_builder& items, const char* label, const char* chaining, int* value);
  // Previous and Next with their arrows, in this order.
  void add_arrows(UI_CAM_item_builder& items, const char* previous_label, const char* next_label);
  // The OK hook: OK closes the dialog once the member was left.
  int add_ok(UI_CAM_item_builder& items);

  // The items' indexes (0 until added).
  int method() const { return method_; }
  int previous() const { return previous_; }
  int next() const { return next_; }

 private:
  static int on_method(DLG_cb_data_s* cb, void* stepper, MT_call_data_s* call);
  static int on_step(DLG_cb_data_s* cb, void* stepper, MT_call_data_s* call);
  static int on_ok(DLG_cb_data_s* cb, void* stepper, MT_call_data_s* call);

  Hooks hooks_;
  int method_ = 0, previous_ = 0, next_ = 0;
};
