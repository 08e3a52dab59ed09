/*
 * Adds the stepping controls to a member dialog and routes their callbacks to the dialog's hooks.
 * The toolkit gets the stepper's address as client data, so the stepper must stay at the same
 * address while the dialog can call back. The leave hook is called without a null test and has to
 * be set; step and method may be null.
 */
#include "framework/ui_cam_member_stepper.hpp"

#include "host/toolkit/dialog.hpp"

int UI_CAM_member_stepper::add_method(UI_CAM_item_builder& items, const char* label, const char* chaining,
                                      int* value) {
  MT_item_s& method = items.add(MT_KIND_OPTION_MENU, label);
  method.options = {"Single", chaining};
  method.int_value = value;
  MT_add_callback(&method, MT_REASON_VALUE_CHANGED, on_method, this);
  return method_ = items.last();
}

void UI_CAM_member_stepper::add_arrows(UI_CAM_item_builder& items, const char* previous_label,
                                       const char* next_label) {
  previous_ = items.arrow(previous_label, UI_CAM_kLeftArrow, on_step, this);
  next_ = items.arrow(next_label, UI_CAM_kRightArrow, on_step, this);
}

int UI_CAM_member_stepper::add_ok(UI_CAM_item_builder& items) { return items.hook(MT_KIND_OK_HOOK, on_ok, this); }

int UI_CAM_member_stepper::on_method(DLG_cb_data_s* cb, void* stepper, MT_call_data_s*) {
  const Hooks& hooks = static_cast<UI_CAM_member_stepper*>(stepper)->hooks_;
  if (hooks.method) hooks.method(cb, hooks.client, mtAskItemInt(cb->dialog, cb->index) == 1);
  return 0;
}

int UI_CAM_member_stepper::on_step(DLG_cb_data_s* cb, void* stepper, MT_call_data_s*) {
  const auto& self = *static_cast<UI_CAM_member_stepper*>(stepper);
  // A callback from an item other than Next counts as Previous, giving direction -1.
  const bool forward = cb->index == self.next_;
  if (!self.hooks_.leave(self.hooks_.client, forward ? 1 : -1)) return 0;
  return self.hooks_.step ? self.hooks_.step(cb, self.hooks_.client, forward) : 0;
}

int UI_CAM_member_stepper::on_ok(DLG_cb_data_s*, void* stepper, MT_call_data_s*) {
  const Hooks& hooks = static_cast<UI_CAM_member_stepper*>(stepper)->hooks_;
  // A refusal by the leave hook answers 0, an accepted leave 1.
  return hooks.leave(hooks.client, 0) ? 1 : 0;
}
