#include "param_items/ui_param_embedded_events.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/ui_cstd_utils.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/events.hpp"
#include "host/cam/items_list.hpp"
#include "host/cam/param.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "framework/ui_param_typed_params.hpp"

namespace {

using ZQS::PARAM;
using ZQS::PATH_ude;
using ParamRecord = UI_PARAM_typed_param_s;

}  // namespace

struct UI_PARAM_ci_embedded_ude_data_s {
  struct EventRecord {
    ZQS::PATH_ude* event = nullptr;
    std::vector<UI_PARAM_typed_param_s> params;
    int first = 0;  // the index after the event's name label
  };
  std::vector<EventRecord> records;  // re-made on every build
  int count = 0;
  int attribute = 0;
  std::string name;
  int built = 0;
  int first_index = 0;
  int end_index = 0;
};

namespace {

using EventRecord = UI_PARAM_ci_embedded_ude_data_s::EventRecord;

UI_PARAM_ci_embedded_ude_data_s* ude_data_of(UI_CSTD_custom_item_s* item) {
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

// The page shown first moves with the entries before it.
void UI_PARAM__embedded_ude_shift_page(UI_CSTD_s* dialog, UI_PARAM_ci_embedded_ude_data_s* data, int first, int end) {
  if (!data->built || dialog->active_page < 0 || data->end_index > dialog->active_page) return;
  dialog->active_page += (end - first) - (data->end_index - data->first_index);
}

}  // namespace

void* UI_PARAM__cre_embedded_ude(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int attribute) {
  auto* data = HOST_POOL_NEW(UI_PARAM_ci_embedded_ude_data_s, dialog->pool);
  if (item && item->id) data->name = CAM_item_label(*item->id);
  data->attribute = attribute;
  UI_PARAM__embedded_ude_count(dialog, data);
  return data;
}

// Writes every shown parameter back into its event, changed or not; an
// option is written when the event's text was one of the options or the
// user chose another.
int UI_PARAM__mfr_embedded_ude(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_PARAM_ci_embedded_ude_data_s* data = ude_data_of(item);
  if (!data) return 1;
  UI_PARAM__embedded_ude_count(dialog, data);
  const std::size_t records = std::min(data->records.size(), static_cast<std::size_t>(std::max(data->count, 0)));
  for (std::size_t e = 0; e < records; ++e) {
    EventRecord& event = data->records[e];
    for (const ParamRecord& r : event.params) UI_PARAM_store_typed_param(*event.event, r);
  }
  return 1;
}

int UI_PARAM__bld_embedded_ude(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_PARAM_ci_embedded_ude_data_s* data = ude_data_of(item);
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
      for (int p = 0; p < record.event->param_count(); ++p)
        record.params.push_back(UI_PARAM_typed_param_record(*record.event, p));
      if (index != 0) {
        MT_initialize_item(&entries[index], MT_KIND_SEPARATOR, "");
        ++index;
      }
      index = UI_CSTD_add_center_label(dialog, entries, UI_PARAM_typed_cut(record.event->name()).c_str(), index);
      record.first = index;
      for (ParamRecord& r : record.params)
        index = UI_PARAM_build_typed_param(entries, item->id->id, *record.event->param(r.param), r, index);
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
  UI_PARAM_ci_embedded_ude_data_s* data = ude_data_of(item);
  if (!data) return 1;
  for (EventRecord& event : data->records)
    if (UI_PARAM_pick_typed_param(*event.event, event.params)) return 1;
  return 1;
}
