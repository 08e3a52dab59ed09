/*
 * Builds a dialog from an event's parameter list and writes the edited values back when the user
 * accepts. Each parameter gets a record that holds its value while the dialog is open; the entries
 * are rebuilt from these records on every pass, so edits survive when the dialog closes for a pick
 * and opens again. Hooks placed after the parameter entries store the values, set the first
 * sensitivity and keep the dialog's width. In some events an override toggle also enables the
 * entries that follow it.
 */
#include "events_output/ui_ud_event.hpp"

#include <string_view>
#include <vector>

#include "events_output/ui_ude_internal.hpp"
#include "framework/ui_cam_picker.hpp"
#include "host/cam/events.hpp"
#include "host/error.hpp"
#include "host/toolkit/dialog.hpp"
#include "framework/ui_param_typed_params.hpp"
#include "platform/error.hpp"

namespace {

using Record = UI_PARAM_typed_param_s;

constexpr std::size_t kStatusLabelSize = 51;  // 50 characters and the end
constexpr int kNoItem = 0;
// Compared with parameter names letter for letter, so its spelling has to stay as it is.
constexpr const char* kOverride = "Overide operation param";

// The dialog's width, kept between openings (-1: none yet).
int s_width = -1;

bool has_entries(char type) { return std::string_view("bdiopsv").find(type) != std::string_view::npos; }

// Must agree with the number of entries the builder adds, since the item array is sized from it.
// An optional 'p' takes 3 and a plain 'd' takes 1, which with the three hooks makes 7.
int entries_of(const ZQS::PATH_ude_param_s& p) {
  if (!has_entries(p.type)) return 0;
  return (p.optional ? 1 : 0) + (p.type == 'p' || p.type == 'v' ? 2 : 1);
}

struct EventDialog {
  ZQS::PATH_ude* event = nullptr;
  std::vector<Record> records;
  int override_entry = -1;  // the "Overide operation param" toggle, -1 none
  int governed = 0;         // entries after it that follow it
};

// How many entries after the override toggle follow it in this event.
int governed_entries(const std::string& event) {
  if (event == "length_compensation") return 1;
  if (event == "cutcom") return 2;
  return 0;
}

// Counts in dialog entries, not parameters: with the toggle at entry 2 and two governed, entries 3
// and 4 follow it. Focus moves when the user changes the toggle, not when the dialog opens.
void follow_override(MT_dialog_s* dialog, const EventDialog& d, bool focus) {
  const bool on = mtAskItemInt(dialog, d.override_entry) != 0;
  for (int k = 1; k <= d.governed && d.override_entry + k < dialog->count(); ++k)
    mtChangeItemSensitivity(dialog, d.override_entry + k, on);
  if (on && focus && d.governed > 0 && d.override_entry + 1 < dialog->count())
    mtSetItemFocus(dialog, d.override_entry + 1);
}

int override_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<EventDialog*>(client);
  if (cb && cb->dialog && d) follow_override(cb->dialog, *d, true);
  return 0;
}

int event_dialog_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<EventDialog*>(client);
  if (!cb || !cb->dialog || !d) return 0;
  if (d->override_entry >= 0) follow_override(cb->dialog, *d, false);
  if (s_width > 0) MT_set_dialog_width(cb->dialog, s_width);
  return 0;
}

int dialog_closed(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  if (cb && cb->dialog) s_width = MT_ask_dialog_width(cb->dialog);
  return 0;
}

// Accepting writes every parameter that has an entry, in order.
int dialog_accepted(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<EventDialog*>(client);
  if (!cb || !cb->dialog || !d) return 1;
  MT_update_dialog_data(cb->dialog);
  for (const Record& r : d->records)
    if (has_entries(r.type)) UI_PARAM_store_typed_param(*d->event, r);
  return 1;
}

// Picks the point or direction of a row whose "Select" was pressed; the
// record keeps it until the dialog is accepted. A cancelled pick keeps the
// old one.
void pick_for_row(EventDialog& d) {
  for (Record& r : d.records) {
    if ((r.type != 'p' && r.type != 'v') || !r.pick_requested) continue;
    // Cleared before the pick, so that a cancelled one does not start again on the next pass.
    r.pick_requested = 0;
    const tag_t picked =
        r.type == 'p' ? UI_CAM_get_smart_point(r.tag, "Select Point", nullptr) : UI_CAM_get_smart_vector(r.tag);
    if (picked != 0) r.tag = picked;
    return;
  }
}

int run(const char* title, const char* cue, ZQS::PATH_ude* event) {
  EventDialog d;
  d.event = event;
  const int count = event->param_count();
  // All records are in place before the first showing and none is added later, so they keep their
  // addresses while entries and callbacks use them.
  d.records.reserve(static_cast<std::size_t>(count));
  int entries = 3;
  int override_param = -1;
  for (int k = 0; k < count; ++k) {
    d.records.push_back(UI_PARAM_typed_param_record(*event, k));
    entries += entries_of(*event->param(k));
    if (event->param(k)->name == kOverride) override_param = k;  // the last one wins
  }
  d.governed = governed_entries(event->name());
  for (;;) {
    std::vector<MT_item_s> items(static_cast<std::size_t>(entries));
    int index = 0;
    d.override_entry = -1;
    for (int k = 0; k < count; ++k) {
      const ZQS::PATH_ude_param_s& p = *event->param(k);
      const int first = index;
      index = UI_PARAM_build_typed_param(items.data(), kNoItem, p, d.records[static_cast<std::size_t>(k)], index,
                                         kStatusLabelSize);
      // The toggle is the last entry built for its parameter. If the parameter starts at entry 2
      // and adds two, index is 4 and the toggle is entry 3.
      if (k == override_param && d.governed > 0 && p.type == 'b' && index > first) {
        d.override_entry = index - 1;
        MT_add_callback(&items[static_cast<std::size_t>(index - 1)], MT_REASON_VALUE_CHANGED, override_changed, &d);
      }
    }
    // The three hooks take the places counted by the initial value of entries, right behind the
    // last parameter entry.
    MT_initialize_item(&items[static_cast<std::size_t>(index)], MT_KIND_OK_HOOK, "");
    items[static_cast<std::size_t>(index)].dialog_fn = dialog_accepted;
    items[static_cast<std::size_t>(index)].dialog_client = &d;
    MT_initialize_item(&items[static_cast<std::size_t>(index + 1)], MT_KIND_SHOW_HOOK, "");
    items[static_cast<std::size_t>(index + 1)].dialog_fn = event_dialog_shown;
    items[static_cast<std::size_t>(index + 1)].dialog_client = &d;
    MT_initialize_item(&items[static_cast<std::size_t>(index + 2)], MT_KIND_UNMAP_HOOK, "");
    items[static_cast<std::size_t>(index + 2)].dialog_fn = dialog_closed;
    // The toolkit call takes the cue first and the title second, the reverse of this function's
    // order.
    const int answer = UI_CAM_answer_of_toolkit(mtDialogExtended(cue, title, index + 3, items.data(), nullptr));
    // Any other answer means the dialog closed without being accepted or left, so a requested pick
    // is served and the dialog is shown again.
    if (answer == ui_ude::kAnswerOk || ui_ude::left(answer)) return answer;
    pick_for_row(d);
  }
}

}  // namespace

int UI_UDE_event_dialog(const char* title, const char* cue, ZQS::PATH_ude* event) {
  if (!event) return ui_ude::kAnswerCancel;
  return platform::callback_boundary(__FILE__, __LINE__, [&] {
    return run(title ? title : "", cue ? cue : "", event);
  });
}
