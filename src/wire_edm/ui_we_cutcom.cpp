// "CUTCOM Parameters" of a wire-EDM operation: whether cutter compensation
// is active, its register and where it is switched on and off; written on OK.
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "platform/guards.hpp"
#include "wire_edm/ui_wedm_dialogs.hpp"
#include "wire_edm/ui_wedm_shown.hpp"

namespace {

using ZQS::PARAM;

// These values are both indexes into the item vector and the entry numbers given to the toolkit
// calls. The order matters: kCcRegister to kCcOutputOff is walked as one range when sensitivity is
// set, and kCcOffPosition stays outside it because it has a second condition. kCcEntryCount must
// remain last, as it sizes the vector.
enum CutcomEntry : int {
  kCcCutcom,
  kCcRegister,
  kCcOutputRegister,
  kCcOnPosition,
  kCcOutputOff,
  kCcOffPosition,
  kCcAccept,
  kCcEntryCount
};

// A stored code outside a two-entry menu is shown as its first entry.
wedm_shown::Shown<int> cc_menu(int code) { return wedm_shown::menu_choice(code, 2); }

}  // namespace

// The working copy, in the order the operation keeps the values.
struct UI_WEDM_cutcom_data_s {
  // 0 is inactive and 1 is active, following the order of the menu's options; the code tests for
  // exactly 1.
  int cutcom = 0;
  int register_number = 0;
  int output_register = 0;
  int on_position = 0;
  int output_off = 0;
  int off_position = 0;
  // Not owned. cc_cutcom_changed reads the stored outputs back through it while the dialog is
  // open.
  PARAM* operation = nullptr;
};

namespace {

// With cutcom 1 and output_off 0, entries 1 to 4 are enabled and entry 5, the off position, stays
// disabled until the off output is switched on too.
void cc_sensitivity(MT_dialog_s* dialog, int cutcom, int output_off) {
  for (int index = kCcRegister; index <= kCcOutputOff; ++index)
    mtChangeItemSensitivity(dialog, index, cutcom == 1);
  mtChangeItemSensitivity(dialog, kCcOffPosition, cutcom == 1 && output_off != 0);
}

// Active restores the operation's stored values (not those typed before);
// inactive clears both outputs.
int cc_cutcom_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_WEDM_cutcom_data_s*>(client);
  if (!cb || !cb->dialog || !call || !d) return 0;
  d->cutcom = call->int_value;
  if (d->cutcom == 1) {
    // The operation is not written before OK, so these reads give the values from before the
    // dialog opened. The register number and both positions are left as the user has them.
    d->output_off = WEOP__ask_cutcom_off(d->operation);
    d->output_register = d->operation->ask_int(WEOP_ATT_OUTPUT_REGISTER);
  } else {
    d->output_off = 0;
    d->output_register = 0;
  }
  // Both outputs were changed here and not by the user, so the toggles on screen have to be set to
  // match. The sensitivity call comes after, because the off position depends on the new
  // output_off.
  mtSetItemInt(cb->dialog, kCcOutputRegister, d->output_register);
  mtSetItemInt(cb->dialog, kCcOutputOff, d->output_off);
  cc_sensitivity(cb->dialog, d->cutcom, d->output_off);
  return 0;
}

int cc_output_off_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_WEDM_cutcom_data_s*>(client);
  if (!cb || !cb->dialog || !call || !d) return 0;
  d->output_off = call->int_value;
  // This toggle affects just the off position. d->cutcom is current here because cc_cutcom_changed
  // updates it at each change of the menu.
  mtChangeItemSensitivity(cb->dialog, kCcOffPosition, d->cutcom == 1 && d->output_off != 0);
  return 0;
}

// Returns 0 only after showing the error; the other paths return 1. The values are asked from the
// dialog entries, not from the working copy, and the register is checked only while Cutcom is
// active: -1 is refused then, 0 is accepted.
int cc_accept(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_WEDM_cutcom_data_s*>(client);
  if (!cb || !cb->dialog || !d) return 1;
  if (mtAskItemInt(cb->dialog, kCcCutcom) != 1) return 1;
  if (mtAskItemInt(cb->dialog, kCcRegister) >= 0) return 1;
  mtErrorDialog("Input Error", {"Register Number must be greater than or equal to zero."});
  return 0;
}

// Every value; a menu's code outside its two entries stays unless the user
// chose an entry.
void cc_store(PARAM* op, const UI_WEDM_cutcom_data_s& d) {
  // The stored code is read again here, before it is overwritten, to tell an untouched menu from a
  // choice. A stored 5 is shown as 0; if d.cutcom is still 0 the 5 stays, while a chosen 1
  // replaces it.
  if (cc_menu(op->ask_int(WEOP_ATT_CUTCOM)).writes(d.cutcom)) op->set_int(WEOP_ATT_CUTCOM, d.cutcom);
  op->set_int(WEOP_ATT_CUTCOM_REGISTER, d.register_number);
  op->set_int(WEOP_ATT_OUTPUT_REGISTER, d.output_register);
  // The toggles and the register have no menu fallback, so they are written as they stand, without
  // the test that the two positions need.
  WEOP__set_cutcom_off(op, d.output_off);
  if (cc_menu(WEOP__ask_cutcom_on_pos(op)).writes(d.on_position)) WEOP__set_cutcom_on_pos(op, d.on_position);
  if (cc_menu(WEOP__ask_cutcom_off_pos(op)).writes(d.off_position)) WEOP__set_cutcom_off_pos(op, d.off_position);
}

}  // namespace

// Answers Cancel without opening a dialog when the operation is not wire EDM. Otherwise the
// operation is loaded into a local copy, edited there and written back after OK.
int UI_WEDM_cutcom_dialog(PARAM* operation) {
  if (!WEOP_is_wire_edm(operation)) return UI_CAM_kAnswerCancel;
  platform::HelpContextGuard help("UI_WE_CAM_CUTCOM");
  UI_WEDM_cutcom_data_s d;
  d.operation = operation;
  d.cutcom = cc_menu(operation->ask_int(WEOP_ATT_CUTCOM)).shown;
  d.register_number = operation->ask_int(WEOP_ATT_CUTCOM_REGISTER);
  d.output_register = operation->ask_int(WEOP_ATT_OUTPUT_REGISTER);
  d.on_position = cc_menu(WEOP__ask_cutcom_on_pos(operation)).shown;
  d.output_off = WEOP__ask_cutcom_off(operation);
  d.off_position = cc_menu(WEOP__ask_cutcom_off_pos(operation)).shown;

  // The items and callbacks hold pointers into d, so d has to outlive the mtDialogExtended call.
  std::vector<MT_item_s> items(kCcEntryCount);
  MT_initialize_item(&items[kCcCutcom], MT_KIND_OPTION_MENU, "Cutcom");
  items[kCcCutcom].options = {"Inactive", "Active"};
  items[kCcCutcom].int_value = &d.cutcom;
  MT_add_callback(&items[kCcCutcom], MT_REASON_VALUE_CHANGED, cc_cutcom_changed, &d);
  MT_initialize_item(&items[kCcRegister], MT_KIND_INTEGER, "Register Number");
  items[kCcRegister].int_value = &d.register_number;
  MT_initialize_item(&items[kCcOutputRegister], MT_KIND_TOGGLE, "Output Register Number");
  items[kCcOutputRegister].int_value = &d.output_register;
  MT_initialize_item(&items[kCcOnPosition], MT_KIND_OPTION_MENU, "##165On");
  items[kCcOnPosition].options = {"Before cutcom/leadin", "After cutcom/leadin"};
  items[kCcOnPosition].int_value = &d.on_position;
  MT_initialize_item(&items[kCcOutputOff], MT_KIND_TOGGLE, "Output Cutcom/Off");
  items[kCcOutputOff].int_value = &d.output_off;
  MT_add_callback(&items[kCcOutputOff], MT_REASON_VALUE_CHANGED, cc_output_off_changed, &d);
  MT_initialize_item(&items[kCcOffPosition], MT_KIND_OPTION_MENU, "##187Off");
  items[kCcOffPosition].options = {"Before cutcom/leadout", "After cutcom/leadout"};
  items[kCcOffPosition].int_value = &d.off_position;
  MT_initialize_item(&items[kCcAccept], MT_KIND_OK_HOOK, "");
  items[kCcAccept].dialog_fn = cc_accept;
  items[kCcAccept].dialog_client = &d;
  // No dialog exists yet, so the starting sensitivity is put on the items themselves. It is the
  // same rule as in cc_sensitivity, and a change to one needs the same change in the other.
  const bool active = d.cutcom == 1;
  for (int index = kCcRegister; index <= kCcOutputOff; ++index) items[static_cast<std::size_t>(index)].sensitive = active;
  items[kCcOffPosition].sensitive = active && d.output_off != 0;

  const int answer = UI_CAM_answer_of_toolkit(
      mtDialogExtended("Specify CUTCOM Parameters", "CUTCOM Parameters", kCcEntryCount, items.data(), nullptr));
  if (answer == MT_ANSWER_OK) cc_store(operation, d);
  return answer;
}
