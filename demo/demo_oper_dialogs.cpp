#include "demo_oper_dialogs.hpp"

#include <iterator>

#include "framework/ui_cam_status_item.hpp"
#include "host/cam/events.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/param.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "operation/ui_oper.hpp"

namespace demo {
namespace {

// The demo host's own fields: a real status item per attribute.
struct Field {
  int id;
  const char* label;
  int attribute;
  bool positive;  // the value must be greater than zero
  const char* refusal;
};
constexpr Field kFields[] = {
    {9201, "Stepover (% of Tool Diameter)", PARAM_ATT_STEPOVER_PERCENT, true, "Stepover must be greater than zero"},
    {9202, "Depth per Cut", PARAM_ATT_DEPTH_PER_CUT, false, nullptr},
};

const Field* field_of(const UI_CSTD_custom_item_s* item) {
  if (!item || !item->id) return nullptr;
  for (const Field& f : kFields)
    if (f.id == item->id->id) return &f;
  return nullptr;
}

const DescriptorWord* oper_class() { return UI_OPER_ask_descriptor()->entries; }
PARAM* edited(UI_CSTD_s* head) { return UI_OPER_of(head)->operation; }

void* create(UI_CSTD_s* head, UI_CSTD_custom_item_s* item) {
  if (!field_of(item)) return descriptor_entry<82>(oper_class())(head, item);
  return HOST_POOL_NEW(double, head->pool, 0.0);
}

int load(UI_CSTD_s* head, UI_CSTD_custom_item_s* item) {
  const Field* f = field_of(item);
  if (!f) return descriptor_entry<83>(oper_class())(head, item);
  *static_cast<double*>(item->data) = edited(head)->ask_real(f->attribute);
  return 1;
}

// A refused value shows "Input Error" and keeps the dialog open; an
// inherited value stays inherited.
int store(UI_CSTD_s* head, UI_CSTD_custom_item_s* item) {
  const Field* f = field_of(item);
  if (!f) return descriptor_entry<84>(oper_class())(head, item);
  const double value = *static_cast<double*>(item->data);
  if (f->positive && value <= 0.0) {
    mtErrorDialog("Input Error", {f->refusal});
    return 0;
  }
  PARAM* operation = edited(head);
  if (!operation->has_own(f->attribute) && operation->can_inherit(f->attribute)) return 1;
  if (operation->ask_real(f->attribute) != value) operation->set_real(f->attribute, value);
  return 1;
}

int build(UI_CSTD_s* head, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  const Field* f = field_of(item);
  if (!f) return descriptor_entry<85>(oper_class())(head, entries, item, index);
  UI_CAM_STATUS_add_real(&entries[index], item->data, f->label, edited(head), f->attribute, -1);
  return index + 1;
}

// The lists: the demo host's fields, then the operation items of the
// library, including those later work fills in; the geometry row comes
// last so that the @indexes of earlier scripts stay.
constexpr int kPlanarItems[] = {9201, 9202, 1000, 2011, 2009, 2001, 2024, 2014, 2016, 2020, 4118, 4119, 2021, 4127,
                                4059};
constexpr int kDrillingItems[] = {9202, 1000, 2001, 2009, 2010, 2024, 2025, 2020, 4127};

struct List {
  CAM_item_id_s items[std::size(kPlanarItems)];
  CAM_items_list_s record;
};

template <std::size_t N>
CAM_items_list_s* make_list(List& list, const int (&ids)[N]) {
  for (std::size_t i = 0; i < N; ++i) UI_CSTD_set_item_id(&list.items[i], ids[i], "");
  list.record = {list.items, static_cast<int>(N)};
  return &list.record;
}

CAM_items_list_s* planar_list(UI_CSTD_s*, int) {
  static List list;
  return make_list(list, kPlanarItems);
}
CAM_items_list_s* drilling_list(UI_CSTD_s*, int) {
  static List list;
  return make_list(list, kDrillingItems);
}

DescriptorWord* derive(UI_OPER_descriptor_s& table, int class_number, DescriptorEntry<113>::type list) {
  UI_OPER_init_class();
  if (begin_class_setup(table, UI_OPER_ask_descriptor()->entries, UI_OPER_kEntries, class_number)) {
    set_descriptor_entry<113>(table.entries, list);
    set_descriptor_entry<82>(table.entries, create);
    set_descriptor_entry<83>(table.entries, load);
    set_descriptor_entry<84>(table.entries, store);
    set_descriptor_entry<85>(table.entries, build);
  }
  return table.entries;
}

UI_PARAM_s* make(CMEM_pool_s* pool, DescriptorWord* table, PARAM* operation) {
  auto* dialog = UI_CSTD_new_instance<UI_OPER_s>(pool, table, __FILE__, __LINE__);
  dialog->param.param = operation;
  dialog->operation = operation;
  return &dialog->param;
}

}  // namespace

UI_PARAM_s* create_planar_milling_dialog(CMEM_pool_s* pool, PARAM* operation) {
  static UI_OPER_descriptor_s table;
  // The session's postprocessor offers the start and end events.
  if (!ZAD_POST_is_active())
    host::cam::set_active_post({{"Coolant On", {}}, {"Coolant Off", {}}, {"Optional Stop", {}}, {"Spindle Off", {}}});
  return make(pool, derive(table, kPlanarMillingDialogClass, planar_list), operation);
}

UI_PARAM_s* create_drilling_dialog(CMEM_pool_s* pool, PARAM* operation) {
  static UI_OPER_descriptor_s table;
  return make(pool, derive(table, kDrillingDialogClass, drilling_list), operation);
}

}  // namespace demo
