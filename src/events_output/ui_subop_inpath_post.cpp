/*
 * Runs a dialog over two event sets and shows it again until it is left with OK, Cancel or Back.
 * Pressing a button in a row ends the dialog, and the retrieving or editing is done once it has
 * gone. The row comes back as the dialog's answer, the button through a file-wide variable, and
 * the toggles through a hook that runs as the dialog closes. The passes work on local copies of
 * the flags, which reach the caller on OK.
 */
#include "events_output/ui_subop_inpath_post.hpp"

#include <vector>

#include "events_output/ui_ude.hpp"
#include "events_output/ui_ude_internal.hpp"
#include "host/cam/events.hpp"
#include "host/toolkit/dialog.hpp"

namespace {

// The values are indexes into the item array, and those of the button rows also come back as the
// dialog's answer.
enum Entry : int { kStartToggle, kStartButtons, kEndToggle, kEndButtons, kClosedHook, kEntryCount };
enum Button : int { kRetrieve, kEdit };

// The button of a row pressed last.
int s_button = kRetrieve;

// Ends the dialog with the row's own entry index as its answer; the button within the row has to
// be kept aside, as the answer has no room for it.
int button_pressed(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  if (!cb || !cb->dialog || !call) return 0;
  s_button = call->int_value;
  mtEndEventLoop(cb->dialog, cb->index);
  return 0;
}

struct Flags {
  int* start = nullptr;
  int* end = nullptr;
};

// The toggles as they stand when the dialog goes, whatever its answer: the
// sets' active state follows them.
int dialog_closed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* flags = static_cast<Flags*>(client);
  if (!cb || !cb->dialog || !flags) return 0;
  *flags->start = mtAskItemInt(cb->dialog, kStartToggle);
  *flags->end = mtAskItemInt(cb->dialog, kEndToggle);
  return 0;
}

bool has_events(unsigned tag) {
  const ZQS::UDE_set* set = UDE_set_ask(tag);
  return set && set->count() > 0;
}

// Retrieved commands lose their position events, which mean nothing inside
// a sub-operation; a copy left empty is deleted.
void strip_positions(unsigned& tag, int& flag) {
  ZQS::UDE_set* set = UDE_set_ask(tag);
  if (!set) return;
  // The index stays put after a removal, because the next event moves into the freed place. With
  // position events at 0 and 1 and another at 2, k stays 0 through two removals and then steps
  // past the one left.
  for (int k = 0; k < set->count();) {
    if (ui_ude::is_position_event(set->event(k)->name()))
      set->remove(k, 1);
    else
      ++k;
  }
  flag = 1;
  if (set->count() == 0) {
    UDE_set_delete(tag);
    tag = 0;
    flag = 0;
  }
}

void retrieve(unsigned* caller_tag, int& flag, int mode) {
  unsigned copied = 0;
  int found = 0;
  // A failed retrieval returns before anything is touched, so the caller keeps its old set and
  // flag.
  if (!UI_retrieve_udes(nullptr, mode, ui_ude::kInPath, &copied, &found)) return;
  flag = 0;
  if (found) strip_positions(copied, flag);
  if (*caller_tag != 0) UDE_set_delete(*caller_tag);
  *caller_tag = copied;
}

void edit(unsigned* caller_tag, int& flag, int mode) {
  // Asked before the edit, which may change the set behind the tag. A set that goes from empty to
  // filled is switched on, one that had events keeps its switch, and a count below zero changes
  // nothing.
  const bool had_events = has_events(*caller_tag);
  const int count = UI_edit_udes(mode, ui_ude::kInPath, caller_tag);
  if (count > 0 && !had_events) flag = 1;
  if (count == 0) flag = 0;
}

void set_active(unsigned tag, int flag) {
  if (ZQS::UDE_set* set = UDE_set_ask(tag)) set->set_active(flag != 0);
}

}  // namespace

void UI_SUBOP_inpath_post(unsigned* start_set, unsigned* end_set, int* start_on, int* end_on, int operation_type) {
  if (!start_set || !end_set || !start_on || !end_on) return;
  const int mode = operation_type == 220 || operation_type == 221 ? 1 : 2;
  int start_flag = *start_on;
  int end_flag = *end_on;
  Flags flags{&start_flag, &end_flag};
  for (;;) {
    // Built anew each pass, since Retrieve or Edit may have filled or emptied a set and so changed
    // which toggles can be used.
    std::vector<MT_item_s> items(kEntryCount);
    MT_initialize_item(&items[kStartToggle], MT_KIND_TOGGLE, "Post Commands at Start");
    items[kStartToggle].int_value = &start_flag;
    items[kStartToggle].sensitive = has_events(*start_set);
    MT_initialize_item(&items[kEndToggle], MT_KIND_TOGGLE, "Post Commands at End");
    items[kEndToggle].int_value = &end_flag;
    items[kEndToggle].sensitive = has_events(*end_set);
    for (int row : {static_cast<int>(kStartButtons), static_cast<int>(kEndButtons)}) {
      MT_item_s& buttons = items[static_cast<std::size_t>(row)];
      MT_initialize_item(&buttons, MT_KIND_BUTTON_BOX, "");
      buttons.options = {"Retrieve", "Edit"};
      MT_add_callback(&buttons, MT_REASON_ACTIVATED, button_pressed, nullptr);
    }
    MT_initialize_item(&items[kClosedHook], MT_KIND_UNMAP_HOOK, "");
    items[kClosedHook].dialog_fn = dialog_closed;
    items[kClosedHook].dialog_client = &flags;
    // Four entries the user sees, and the hook that reads the toggles.
    const int answer = mtDialogExtended("Define Suboperation Inpath Commands", "In-Path Post Commands", kEntryCount,
                                        items.data(), nullptr);
    if (answer == kStartButtons || answer == kEndButtons) {
      unsigned* tag = answer == kStartButtons ? start_set : end_set;
      int& flag = answer == kStartButtons ? start_flag : end_flag;
      if (s_button == kEdit)
        edit(tag, flag, mode);
      else
        retrieve(tag, flag, mode);
    }
    // Each set is active as its switch stands after every showing.
    set_active(*start_set, start_flag);
    set_active(*end_set, end_flag);
    if (answer == MT_ANSWER_OK) {
      *start_on = start_flag;
      *end_on = end_flag;
      return;
    }
    if (answer == MT_ANSWER_CANCEL || answer == MT_ANSWER_BACK) return;
  }
}
