#include "param_items/ui_param_embedded_events.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/ui_cam_picker.hpp"
#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_cstd_utils.hpp"
#include "host/cam/events.hpp"
#include "host/cam/param.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/selection.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "param_items/ui_param_item_protocol.hpp"

namespace {

using ZQS::PARAM;
using ZQS::PATH_ude;
using ZQS::PATH_ude_param_s;

constexpr std::size_t kTextSize = 133;         // texts and option texts, with the end
constexpr std::size_t kStatusLabelSize = 140;  // "<label> Status", with the end
constexpr int kNoAttribute = -1;
constexpr int kSelectButton = 0;
constexpr int kDisplayButton = 1;
constexpr int kMarkerKind = 3;

// A text as a fixed buffer would hold it: cut to its size, never beyond.
std::string cut(const std::string& text, std::size_t size = kTextSize) { return text.substr(0, size - 1); }

struct ParamRecord {
  int param = 0;  // the parameter's index on its event
  char type = 0;
  bool optional = false;
  int status = 0;
  int toggle = 0;  // 'b'
  int integer = 0;  // 'i'
  double real = 0.0;  // 'd'
  std::string text;  // 's'
  std::vector<std::string> options;  // 'o'
  int option = 0;
  int option_shown = 0;      // the option shown at the build
  bool option_matched = false;  // the event's text is one of the options
  unsigned char pick_requested = 0;  // 'p', 'v'
  unsigned tag = 0;
};

struct EventRecord {
  PATH_ude* event = nullptr;
  std::vector<ParamRecord> params;
  int first = 0;  // the index after the event's name label
};

}  // namespace

struct UI_PARAM_ci_embedded_ude_data_s {
  std::vector<EventRecord> records;  // re-made on every build
  int count = 0;
  int attribute = 0;
  std::string name;
  int built = 0;
  int first_index = 0;
  int end_index = 0;
};

namespace {

UI_PARAM_ci_embedded_ude_data_s* data_of(UI_CSTD_custom_item_s* item) {
  return static_cast<UI_PARAM_ci_embedded_ude_data_s*>(item ? item->data : nullptr);
}

bool shown(const ZQS::UDE_set& set, int k, const std::string& name) {
  const PATH_ude* ude = set.ude(k);
  return ude && (name.empty() || ude->name() == name);
}

// Counts the events the item shows and answers the set (null when none).
ZQS::UDE_set* UI_PARAM__embedded_ude_count(UI_CSTD_s* dialog, UI_PARAM_ci_embedded_ude_data_s* data) {
  data->count = 0;
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (!object || !object->has_attribute(data->attribute)) return nullptr;
  ZQS::UDE_set* set = UDE_set_ask(object->ask_tag(data->attribute));
  if (!set) return nullptr;
  if (data->name.empty()) {
    data->count = set->count();
  } else {
    for (int k = 0; k < set->count(); ++k)
      if (shown(*set, k, data->name)) ++data->count;
  }
  return set;
}

// Status toggle: the value entry after it follows it.
int UI_PARAM__embedded_ude_status_cb(DLG_cb_data_s* cb, void*, MT_call_data_s*) {
  if (!cb || !cb->dialog) return 0;
  const bool on = mtAskItemInt(cb->dialog, cb->index) != 0;
  mtChangeItemSensitivity(cb->dialog, cb->index + 1, on);
  if (on) mtSetItemFocus(cb->dialog, cb->index + 1);
  return 0;
}

// Value entry of an optional parameter, as it is set up: sensitive with its status.
int UI_PARAM__embedded_ude_value_setup_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  const auto* status = static_cast<const int*>(client);
  if (!cb || !cb->dialog || !status) return 0;
  mtChangeItemSensitivity(cb->dialog, cb->index, *status != 0);
  if (*status != 0) mtSetItemFocus(cb->dialog, cb->index);
  return 0;
}

// "Select" asks the run loop to store the values and activate the item,
// which picks outside the toolkit's callback.
void request_pick(DLG_cb_data_s* cb, ParamRecord* record) {
  record->pick_requested = 1;
  mtEndEventLoop(cb->dialog, cb->index);
}

int UI_PARAM__embedded_ude_point_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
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

int UI_PARAM__embedded_ude_vector_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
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

// The page shown first moves with the entries before it.
void UI_PARAM__embedded_ude_shift_page(UI_CSTD_s* dialog, UI_PARAM_ci_embedded_ude_data_s* data, int first, int end) {
  if (!data->built || dialog->active_page < 0 || data->end_index > dialog->active_page) return;
  dialog->active_page += (end - first) - (data->end_index - data->first_index);
}

ParamRecord record_of(const PATH_ude& event, int k) {
  const PATH_ude_param_s& p = *event.param(k);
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

bool has_entry(char type) { return std::string_view("bdiopsv").find(type) != std::string_view::npos; }

// The entries of one parameter; answers the index after them.
int build_param(MT_item_s* entries, int item_id, const PATH_ude_param_s& p, ParamRecord& r,
                int index) {
  if (!has_entry(r.type)) return index;
  if (r.optional) {
    char label[kStatusLabelSize];
    std::snprintf(label, sizeof label, "%s Status", p.label.c_str());
    MT_initialize_item(&entries[index], MT_KIND_TOGGLE, label);
    entries[index].int_value = &r.status;
    MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, UI_PARAM__embedded_ude_status_cb, nullptr);
    ++index;
  }
  MT_item_s& entry = entries[index];
  const std::string label = cut(p.label);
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
      MT_item_s& row = entries[++index];
      MT_initialize_item(&row, MT_KIND_BUTTON_BOX, "");
      row.options = {"Select", "Display"};
      r.pick_requested = 0;
      MT_add_callback(&row, MT_REASON_ACTIVATED,
                      r.type == 'p' ? UI_PARAM__embedded_ude_point_cb : UI_PARAM__embedded_ude_vector_cb, &r);
      return index + 1;
    }
  }
  if (r.optional) MT_add_callback(&entry, MT_REASON_CREATED, UI_PARAM__embedded_ude_value_setup_cb, &r.status);
  return index + 1;
}

}  // namespace

void* UI_PARAM__cre_embedded_ude(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int attribute) {
  auto* data = HOST_POOL_NEW(UI_PARAM_ci_embedded_ude_data_s, dialog->pool);
  if (item && item->id) data->name.assign(item->id->label, strnlen(item->id->label, sizeof item->id->label));
  data->attribute = attribute;
  UI_PARAM__embedded_ude_count(dialog, data);
  return data;
}

// Writes every shown parameter back into its event, changed or not; an
// option is written when the event's text was one of the options or the
// user chose another.
int UI_PARAM__mfr_embedded_ude(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_PARAM_ci_embedded_ude_data_s* data = data_of(item);
  if (!data) return 1;
  UI_PARAM__embedded_ude_count(dialog, data);
  const std::size_t records = std::min(data->records.size(), static_cast<std::size_t>(std::max(data->count, 0)));
  for (std::size_t e = 0; e < records; ++e) {
    EventRecord& event = data->records[e];
    for (const ParamRecord& r : event.params) {
      if (r.optional) event.event->set_status(r.param, r.status != 0);
      switch (r.type) {
        case 'b': event.event->set_int(r.param, r.toggle); break;
        case 'd': event.event->set_real(r.param, r.real); break;
        case 'i': event.event->set_int(r.param, r.integer); break;
        case 'o':
          if ((r.option_matched || r.option != r.option_shown) && r.option >= 0 &&
              r.option < static_cast<int>(r.options.size()))
            event.event->set_text(r.param, r.options[static_cast<std::size_t>(r.option)]);
          break;
        case 'p':
        case 'v': event.event->set_object(r.param, r.tag); break;
        case 's': event.event->set_text(r.param, cut(r.text)); break;
        default: break;
      }
    }
  }
  return 1;
}

int UI_PARAM__bld_embedded_ude(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_PARAM_ci_embedded_ude_data_s* data = data_of(item);
  if (!data) return index;
  const int first = index;
  ZQS::UDE_set* set = UI_PARAM__embedded_ude_count(dialog, data);
  data->records.clear();
  if (!set || data->count == 0) {
    MT_initialize_item(&entries[index], MT_KIND_SEPARATOR, "");
    ++index;
  } else {
    // Entries bind into the records: they are all made before any is bound.
    data->records.resize(static_cast<std::size_t>(data->count));
    std::size_t e = 0;
    for (int k = 0; k < set->count() && e < data->records.size(); ++k) {
      if (!shown(*set, k, data->name)) continue;
      EventRecord& record = data->records[e++];
      record.event = set->ude(k);
      for (int p = 0; p < record.event->param_count(); ++p) record.params.push_back(record_of(*record.event, p));
      if (index != 0) {
        MT_initialize_item(&entries[index], MT_KIND_SEPARATOR, "");
        ++index;
      }
      index = UI_CSTD_add_center_label(dialog, entries, cut(record.event->name()).c_str(), index);
      record.first = index;
      for (ParamRecord& r : record.params)
        index = build_param(entries, item->id->id, *record.event->param(r.param), r, index);
    }
  }
  UI_PARAM__embedded_ude_shift_page(dialog, data, first, index);
  data->built = 1;
  data->first_index = first;
  data->end_index = index;
  return index;
}

// Picks the point or direction of the first parameter whose Select was
// pressed; a picked one reaches the event at once.
int UI_PARAM__act_embedded_ude(UI_CSTD_s*, UI_CSTD_custom_item_s* item, int) {
  UI_PARAM_ci_embedded_ude_data_s* data = data_of(item);
  if (!data) return 1;
  for (EventRecord& event : data->records)
    for (ParamRecord& r : event.params) {
      if ((r.type != 'p' && r.type != 'v') || !r.pick_requested) continue;
      r.pick_requested = 0;
      const tag_t picked =
          r.type == 'p' ? UI_CAM_get_smart_point(r.tag, "Select Point", nullptr) : UI_CAM_get_smart_vector(r.tag);
      if (picked != 0) {
        r.tag = picked;
        event.event->set_object(r.param, picked);
      }
      return 1;
    }
  return 1;
}
