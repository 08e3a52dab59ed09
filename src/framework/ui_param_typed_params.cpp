/*
 * Turns typed parameters into dialog entries and back through a record that sits between the two.
 * A record is copied from the parameter, the entries are bound to values inside it, the dialog
 * edits it, and the store step compares it with the parameter and writes the differences.
 * Callbacks on the entries rely on the order in which the build lays them out and on the record
 * staying in place. Picking a point or vector happens outside the callbacks: the button sets a
 * flag in the record and ends the event loop, and the pick step later acts on that flag.
 */
#include "framework/ui_param_typed_params.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "framework/ui_cam_picker.hpp"
#include "framework/ui_cam_status_item.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/selection.hpp"

namespace {

using ZQS::PATH_ude;
using ZQS::PATH_ude_param_s;
using ParamRecord = UI_PARAM_typed_param_s;

constexpr std::size_t kTextSize = UI_PARAM_kTypedTextSize;
constexpr std::size_t kStatusLabelSize = UI_PARAM_kTypedStatusLabelSize;
constexpr int kNoAttribute = -1;
constexpr int kSelectButton = 0;
constexpr int kDisplayButton = 1;
constexpr int kMarkerKind = 3;

std::string cut(const std::string& text, std::size_t size = kTextSize) { return UI_PARAM_typed_cut(text, size); }

// Status toggle: the value entry after it follows it.
int UI_PARAM__typed_param_status_cb(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  if (!cb || !cb->dialog) return 0;
  const bool on = mtAskItemInt(cb->dialog, cb->index) != 0;
  // The value entry is found by position: the build puts it directly after the toggle, so an entry
  // inserted between them would get the sensitivity instead.
  mtChangeItemSensitivity(cb->dialog, cb->index + 1, on);
  if (on) mtSetItemFocus(cb->dialog, cb->index + 1);
  return 0;
}

// Value entry of an optional parameter, as it is set up: sensitive with its status.
int UI_PARAM__typed_param_value_setup_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  const auto* status = static_cast<const int*>(client);
  if (!cb || !cb->dialog || !status) return 0;
  mtChangeItemSensitivity(cb->dialog, cb->index, *status != 0);
  if (*status != 0) mtSetItemFocus(cb->dialog, cb->index);
  return 0;
}

// "Select" asks the run loop to store the values and activate the item,
// which picks outside the toolkit's callback.
void request_pick(DLG_cb_data_s* cb, ParamRecord* record) {
  // Set before the loop ends, because the pick step looks for this flag to learn which record
  // asked.
  record->pick_requested = 1;
  mtEndEventLoop(cb->dialog, cb->index);
}

int UI_PARAM__typed_param_point_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* record = static_cast<ParamRecord*>(client);
  if (!cb || !record || !call) return 0;
  if (call->int_value == kSelectButton) {
    request_pick(cb, record);
  } else if (call->int_value == kDisplayButton && record->tag != 0) {
    double xyz[3] = {};
    ES_ask_coordinates_of_point(record->tag, xyz);
    DSS_TEMP_display_markers(kMarkerKind, 1, xyz);
  }
  return 0;
}

int UI_PARAM__typed_param_vector_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* record = static_cast<ParamRecord*>(client);
  if (!cb || !record || !call) return 0;
  if (call->int_value == kSelectButton) {
    request_pick(cb, record);
  } else if (call->int_value == kDisplayButton && record->tag != 0) {
    constexpr int kEveryView = -3;
    DIRR_temp_display(record->tag, kEveryView, 0);
  }
  return 0;
}

bool has_entry(char type) { return std::string_view("bdiopsv").find(type) != std::string_view::npos; }

}  // namespace

std::string UI_PARAM_typed_cut(const std::string& text, std::size_t size) {
  // One place is kept for the terminator: a size of 133 leaves at most 132 characters, a size of 1
  // leaves none, and 0 is handled apart because size - 1 would wrap round to a huge number.
  return size == 0 ? std::string() : text.substr(0, size - 1);
}

UI_PARAM_typed_param_s UI_PARAM_typed_param_record(const PATH_ude& params, int k) {
  // k has to be the index of an existing parameter, as the result is dereferenced straight away.
  const PATH_ude_param_s& p = *params.param(k);
  ParamRecord r;
  r.param = k;
  r.type = p.type;
  r.optional = p.optional;
  r.status = p.status ? 1 : 0;
  switch (p.type) {
    case 'b': r.toggle = p.int_value; break;
    case 'd': r.real = p.real_value; break;
    case 'i': r.integer = p.int_value; break;
    case 's': r.text = cut(p.text); break;
    case 'o': {
      for (const std::string& option : p.options) r.options.push_back(cut(option));
      // Cut like the options above, so that a long text still matches its own option after both
      // have lost their tails.
      const std::string current = cut(p.text);
      auto it = std::find(r.options.begin(), r.options.end(), current);
      // A text that is none of the options shows the first one, and stays
      // the event's text unless the user chooses another.
      r.option_matched = it != r.options.end();
      r.option = r.option_matched ? static_cast<int>(it - r.options.begin()) : 0;
      r.option_shown = r.option;
      break;
    }
    case 'p':
    case 'v': r.tag = p.object; break;
    default: break;
  }
  return r;
}

// The entries of one parameter; answers the index after them.
int UI_PARAM_build_typed_param(MT_item_s* entries, int item_id, const PATH_ude_param_s& p, ParamRecord& r,
                               int index, std::size_t status_label_size) {
  if (!has_entry(r.type)) return index;
  if (r.optional) {
    char label[kStatusLabelSize];
    // The caller's size is held between 1 and the local buffer's 140: 0 becomes 1 and gives an
    // empty label, 500 becomes 140.
    std::snprintf(label, std::min(sizeof label, std::max<std::size_t>(status_label_size, 1)), "%s Status",
                  p.label.c_str());
    MT_initialize_item(&entries[index], MT_KIND_TOGGLE, label);
    entries[index].int_value = &r.status;
    MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, UI_PARAM__typed_param_status_cb, nullptr);
    ++index;
  }
  MT_item_s& entry = entries[index];
  const std::string label = cut(p.label);
  // For reals and integers the toggle before the entry already carries the name, so the value gets
  // a blank label; the other types keep theirs.
  const char* value_label = r.optional ? " " : label.c_str();
  switch (r.type) {
    case 'b':
      MT_initialize_item(&entry, MT_KIND_TOGGLE, label.c_str());
      entry.int_value = &r.toggle;
      break;
    case 'd': UI_CAM_STATUS_add_real(&entry, &r.real, value_label, nullptr, kNoAttribute, item_id); break;
    case 'i': UI_CAM_STATUS_add_integer(&entry, &r.integer, value_label, nullptr, kNoAttribute, item_id); break;
    case 'o':
      MT_initialize_item(&entry, MT_KIND_OPTION_MENU, label.c_str());
      entry.options = r.options;
      entry.int_value = &r.option;
      break;
    case 's':
      MT_initialize_item(&entry, MT_KIND_TEXT, label.c_str());
      entry.text_value = &r.text;
      break;
    default: {  // 'p', 'v': a label, then the Select and Display buttons
      MT_initialize_item(&entry, MT_KIND_LABEL, label.c_str());
      // These types take two entries. Starting at index 5 without a status, the label is 5, the
      // buttons 6 and the answer 7; with a status each is one higher.
      MT_item_s& row = entries[++index];
      MT_initialize_item(&row, MT_KIND_BUTTON_BOX, "");
      row.options = {"Select", "Display"};
      r.pick_requested = 0;
      MT_add_callback(&row, MT_REASON_ACTIVATED,
                      r.type == 'p' ? UI_PARAM__typed_param_point_cb : UI_PARAM__typed_param_vector_cb, &r);
      return index + 1;
    }
  }
  if (r.optional) MT_add_callback(&entry, MT_REASON_CREATED, UI_PARAM__typed_param_value_setup_cb, &r.status);
  return index + 1;
}


void UI_PARAM_store_typed_param(PATH_ude& params, const ParamRecord& r) {
  const ZQS::PATH_ude_param_s* now = params.param(r.param);
  if (!now) return;
  // Only what differs from what the parameter holds is written: an
  // unchanged OK writes nothing.
  if (r.optional && now->status != (r.status != 0)) params.set_status(r.param, r.status != 0);
  switch (r.type) {
    case 'b':
      if (now->int_value != r.toggle) params.set_int(r.param, r.toggle);
      break;
    case 'd':
      if (now->real_value != r.real) params.set_real(r.param, r.real);
      break;
    case 'i':
      if (now->int_value != r.integer) params.set_int(r.param, r.integer);
      break;
    case 'o':
      // Example: the text "X" is not among three options, so option 0 is shown with option_matched
      // false. Leaving it at 0 writes nothing, choosing 2 writes the third text. The range test
      // also covers an empty option list, where index 0 names nothing.
      if ((r.option_matched || r.option != r.option_shown) && r.option >= 0 &&
          r.option < static_cast<int>(r.options.size()) && now->text != r.options[static_cast<std::size_t>(r.option)])
        params.set_text(r.param, r.options[static_cast<std::size_t>(r.option)]);
      break;
    case 'p':
    case 'v':
      if (now->object != r.tag) params.set_object(r.param, r.tag);
      break;
    case 's':
      // A text longer than its field shows cut; left so, it stays whole.
      if (const std::string text = cut(r.text); cut(now->text) != text) params.set_text(r.param, text);
      break;
    default: break;
  }
}

bool UI_PARAM_pick_typed_param(PATH_ude& params, std::vector<ParamRecord>& records) {
  for (ParamRecord& r : records) {
    if ((r.type != 'p' && r.type != 'v') || !r.pick_requested) continue;
    // Cleared before the pick, so that a cancelled pick is not started again by the next call.
    r.pick_requested = 0;
    const tag_t picked =
        r.type == 'p' ? UI_CAM_get_smart_point(r.tag, "Select Point", nullptr) : UI_CAM_get_smart_vector(r.tag);
    if (picked != 0) {
      r.tag = picked;
      params.set_object(r.param, picked);
    }
    // True even when nothing was picked. One record is handled per call; a second pending request
    // would wait for the next call.
    return true;
  }
  return false;
}
