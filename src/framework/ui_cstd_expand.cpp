/*
 * Builds the entries of areas the user can open and close, and remembers which were open. A create
 * call makes a record in the dialog's pool; the build call for the start item fills in its toolkit
 * indices and links it to a remembered state, and for a More/Less area the end item must follow to
 * supply the last index. The button callbacks then change the state, show or hide the area and
 * reattach its neighbours, while a group's callback only records the new value. The states live in
 * the host context, apart from the records that point to them.
 */
#include "framework/ui_cstd_expand.hpp"

#include "framework/ui_cam_status_item.hpp"

#include <cstddef>
#include <memory>

#include "framework/ui_param.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/toolkit/dialog.hpp"

namespace {

// ---- remembered states ------------------------------------------------------------

// A singly linked list headed by an empty node, created on first use. It lives
// in the host session (one per process) and goes with it at unload.
class ExpandStateList {
 public:
  ExpandStateList() = default;
  ~ExpandStateList() {
    // After release() this loop owns the head as well as the chain, so both are freed here; next
    // must be read before its node is deleted.
    UI_CSTD_expand_state_s* node = head_.release();
    while (node) {
      UI_CSTD_expand_state_s* next = node->next;
      delete node;
      node = next;
    }
  }
  ExpandStateList(const ExpandStateList&) = delete;
  ExpandStateList& operator=(const ExpandStateList&) = delete;

  // A miss appends a node, so `initial` counts only the first time a key and index are seen. Nodes
  // stay in place until the list is destroyed, which lets dialog records keep the returned
  // pointer.
  UI_CSTD_expand_state_s* find(void* key, int index, bool initial, const char* head_text) {
    if (!head_) head_.reset(new UI_CSTD_expand_state_s{nullptr, 0, false, nullptr});
    HOST_ASSERT_TEXT(head_ != nullptr, head_text);
    // Starting from the head node lets the append below work on an empty list without a special
    // case.
    UI_CSTD_expand_state_s* last = head_.get();
    for (UI_CSTD_expand_state_s* node = head_->next; node; node = node->next) {
      if (node->key == key && node->index == index) return node;
      last = node;
    }
    last->next = new UI_CSTD_expand_state_s{key, index, initial, nullptr};
    return last->next;
  }

 private:
  std::unique_ptr<UI_CSTD_expand_state_s> head_;  // the head only; the chain is freed by hand
};

struct ExpandStates {
  ExpandStateList areas;
  ExpandStateList groups;
};

ExpandStates& states() { return host::context().slot<ExpandStates>(); }

// ---- the More/Less area -------------------------------------------------------------

constexpr const char* kMoreLabel = "More Options";
constexpr const char* kLessLabel = "Less Options";
constexpr const char* kMoreBitmap = "options_more_small";
constexpr const char* kLessBitmap = "options_less_small";

// Last entry in use: searching back from the dialog's limit for the first entry with a kind.
int last_in_use(MT_dialog_s* session) {
  int start = session->count() - 1;
  // The scan starts at index 399 at the highest, even if the session counts more entries.
  if (start >= UI_CSTD_kMaxDialogItems) start = UI_CSTD_kMaxDialogItems - 1;
  for (int i = start; i >= 0; --i)
    if (session->item(i).type != MT_KIND_NONE) return i;
  return -1;
}

int layout_at_or_before(MT_dialog_s* session, int index) {
  if (index >= session->count()) index = session->count() - 1;
  for (int i = index; i >= 0; --i)
    if (UI_CSTD_is_layout_type(session->item(i).type)) return i;
  return -1;
}

int layout_at_or_after(MT_dialog_s* session, int index, int last) {
  for (int i = index < 0 ? 0 : index; i <= last; ++i)
    if (UI_CSTD_is_layout_type(session->item(i).type)) return i;
  return -1;
}

// Attaches the first layout entry at or after `lower` below the last one at
// or before `upper`.
void attach(MT_dialog_s* session, int upper, int lower) {
  if (upper >= lower) return;
  int above = layout_at_or_before(session, upper);
  int below = layout_at_or_after(session, lower, last_in_use(session));
  // Nothing is attached unless there is a layout entry on both sides, for instance when the area
  // ends the dialog and nothing follows it.
  if (above < 0 || below < 0 || below <= above) return;
  mtAttachItemBelow(session, below, above);
}

// Take More at 5, Less at 6 and the area at 7 to 9. Expanded, the first layout entry from 10 on
// hangs below the last one up to 9, and the area hangs below Less. Collapsed, both the area and
// what follows it hang from entry 5, or the nearest layout entry above, so the hidden area leaves
// no gap.
void relink(MT_dialog_s* session, const UI_CSTD_more_less_data_s& area, bool expanded) {
  if (expanded) {
    attach(session, area.last_index, area.last_index + 1);
    attach(session, area.less_index, area.first_index);
  } else {
    attach(session, area.more_index, area.first_index);
    attach(session, area.more_index, area.last_index + 1);
  }
}

void show_area(MT_dialog_s* session, const UI_CSTD_more_less_data_s& area, bool expanded) {
  // An empty area has a last index one below its first, and one without an end item still has
  // -939; neither has entries to change.
  if (area.first_index < 0 || area.last_index < area.first_index) return;
  for (int i = area.first_index; i <= area.last_index && i < session->count(); ++i)
    mtChangeItemVisibility(session, i, expanded);
}

// More and Less swap visibility here, so one of them is shown at a time. The state is written
// first because later refreshes read it.
void set_expanded(MT_dialog_s* session, UI_CSTD_more_less_data_s& area, bool expanded) {
  area.state->expanded = expanded;
  mtChangeItemVisibility(session, area.more_index, !expanded);
  mtChangeItemVisibility(session, area.less_index, expanded);
  show_area(session, area, expanded);
  relink(session, area, expanded);
}

int more_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* area = static_cast<UI_CSTD_more_less_data_s*>(client);
  if (area && area->state && cb && cb->dialog) set_expanded(cb->dialog, *area, true);
  return 1;
}

int less_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* area = static_cast<UI_CSTD_more_less_data_s*>(client);
  if (area && area->state && cb && cb->dialog) set_expanded(cb->dialog, *area, false);
  return 1;
}

// Runs at dialog set-up. The items inside the area build their entries without knowing about it,
// so the remembered state is applied to them here; the two buttons already got their visibility
// when they were built.
int refresh_area(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* area = static_cast<UI_CSTD_more_less_data_s*>(client);
  if (!area || !area->state || !cb || !cb->dialog) return 1;
  show_area(cb->dialog, *area, area->state->expanded);
  relink(cb->dialog, *area, area->state->expanded);
  return 1;
}

void add_area_button(MT_item_s& entry, const char* label, const char* bitmap, bool visible, int upper,
                     MT_callback_fn pressed, UI_CSTD_more_less_data_s* data) {
  MT_initialize_item(&entry, MT_KIND_BUTTON, label);
  entry.pixmap = bitmap;
  entry.visible = visible;
  // With no layout entry above, the button is the first in the chain and gets no top attachment.
  if (upper >= 0) mtVaAddExtendedAttributes(&entry, {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_TOP, upper}}});
  MT_add_callback(&entry, MT_REASON_ACTIVATED, pressed, data);
}

// ---- collapsible groups -------------------------------------------------------------

int group_toggled(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  auto* data = static_cast<UI_CSTD_cg_data_s*>(client);
  if (data && data->state && call) data->state->expanded = call->int_value != 0;
  return 1;
}

}  // namespace

// Parameter dialogs are keyed by their param, so another dialog on the same param finds the same
// states. A dialog without one is keyed by its own address.
void* UI_CSTD_expand_state_key(UI_CSTD_s* dialog) {
  if (UI_PARAM_is_param_dialog(dialog) && UI_PARAM_of(dialog)->param) return UI_PARAM_of(dialog)->param;
  return dialog;
}

UI_CSTD_expand_state_s* UI_CSTD_find_expand_state(UI_CSTD_expand_list_t list, void* key, int index, bool initial) {
  ExpandStates& all = states();
  // Areas and groups are kept in separate lists, so an area and a group with the same key and
  // index do not share a state.
  if (list == UI_CSTD_EXPAND_AREAS) return all.areas.find(key, index, initial, "area_status != NULL");
  return all.groups.find(key, index, initial, "group_status != NULL");
}

bool UI_CSTD_is_layout_type(int kind) {
  // 1-10, 12-15, 17, 34, 36, 37, 39, 40, 42-45, 47-49, 51, 55-61, and the
  // entries of the status items' components (registered component types).
  if (UI_CAM_STATUS_is_status_component(kind)) return true;
  if (kind >= 1 && kind <= 10) return true;
  if (kind >= 12 && kind <= 15) return true;
  if (kind >= 42 && kind <= 45) return true;
  if (kind >= 47 && kind <= 49) return true;
  if (kind >= 55 && kind <= 61) return true;
  switch (kind) {
    case 17: case 34: case 36: case 37: case 39: case 40: case 51:
      return true;
    default:
      return false;
  }
}

UI_CSTD_more_less_data_s* UI_CSTD_create_more_less_data(UI_CSTD_s* dialog) {
  HOST_ASSERT_TEXT(dialog->pool != nullptr, "memory_pool != NULL");
  // The -939 marks matter: the end item takes an area as open only when more_index has been set
  // and last_index has not.
  auto* data = HOST_POOL_NEW(UI_CSTD_more_less_data_s, dialog->pool,
                             UI_CSTD_more_less_data_s{UI_CSTD_kNoIndex, UI_CSTD_kNoIndex, UI_CSTD_kNoIndex,
                                                      UI_CSTD_kNoIndex, dialog, nullptr});
  HOST_ASSERT_TEXT(data != nullptr, "button_data != NULL");
  return data;
}

int UI_CSTD_build_more_less_start(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_more_less_data_s* data, int index) {
  if (!data) return index;
  int upper = -1;
  // Both buttons hang from the same entry, the nearest layout entry above, because they take turns
  // in one place.
  for (int i = index - 1; i >= 0; --i)
    if (UI_CSTD_is_layout_type(entries[i].type)) {
      upper = i;
      break;
    }
  data->dialog = dialog;
  data->more_index = index;
  data->less_index = index + 1;
  data->first_index = index + 2;
  // Reset on every build; an index left from an earlier build would make the area look closed to
  // its end item.
  data->last_index = UI_CSTD_kNoIndex;
  data->state = UI_CSTD_find_expand_state(UI_CSTD_EXPAND_AREAS, UI_CSTD_expand_state_key(dialog), index, false);
  bool expanded = data->state->expanded;
  add_area_button(entries[index], kMoreLabel, kMoreBitmap, !expanded, upper, more_pressed, data);
  add_area_button(entries[index + 1], kLessLabel, kLessBitmap, expanded, upper, less_pressed, data);
  // The area's end is not known yet at this point, so applying the state to its entries is put off
  // until set-up.
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_SETUP, refresh_area, data);
  return index + 2;
}

// The open area is the one of the nearest More/Less start before the end
// item in the dialog's list that this pass has not closed yet.
int UI_CSTD_build_more_less_end(UI_CSTD_s* dialog, const UI_CSTD_custom_item_s* item, int index) {
  UI_CSTD_more_less_data_s* open = nullptr;
  std::ptrdiff_t position = dialog->items ? item - dialog->items : -1;
  for (std::ptrdiff_t j = position - 1; j >= 0 && position < dialog->item_count; --j) {
    const UI_CSTD_custom_item_s& before = dialog->items[j];
    if (before.id->id != UI_CSTD_ITEM_START_MORE_LESS) continue;
    auto* data = static_cast<UI_CSTD_more_less_data_s*>(before.data);
    if (data && data->more_index != UI_CSTD_kNoIndex && data->last_index == UI_CSTD_kNoIndex) open = data;
    // The search stops at the nearest start, open or closed. Areas therefore cannot be nested: the
    // outer end item would meet the inner start, already closed, and fail the assertion.
    break;
  }
  HOST_ASSERT_TEXT(open != nullptr, "previous_button_data != NULL");
  // The end item adds no entry of its own. With the area starting at 7 and index 10, the last
  // index is 9; with index 7 the area is empty and the last index is 6.
  if (open) open->last_index = index - 1;
  return index;
}

UI_CSTD_cg_data_s* UI_CSTD_create_group_data(UI_CSTD_s* dialog) {
  HOST_ASSERT_TEXT(dialog->pool != nullptr, "memory_pool != NULL");
  auto* data = HOST_POOL_NEW(UI_CSTD_cg_data_s, dialog->pool, UI_CSTD_cg_data_s{dialog, UI_CSTD_kNoIndex, nullptr, 0});
  HOST_ASSERT_TEXT(data != nullptr, "data != NULL");
  return data;
}

int UI_CSTD_build_group_start(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_cg_data_s* data, const char* title,
                              bool first_expanded, int index) {
  if (!data) return index;
  data->index = index;
  data->state = UI_CSTD_find_expand_state(UI_CSTD_EXPAND_GROUPS, UI_CSTD_expand_state_key(dialog), index,
                                          first_expanded);
  // The toolkit entry binds to an int while the state holds a bool, so the value is copied here
  // and group_toggled carries changes back.
  data->shown_expanded = data->state->expanded ? 1 : 0;
  MT_item_s& entry = entries[index];
  MT_initialize_item(&entry, MT_KIND_COLLAPSIBLE_BEGIN, title);
  entry.int_value = &data->shown_expanded;
  MT_add_callback(&entry, MT_REASON_VALUE_CHANGED, group_toggled, data);
  return index + 1;
}
