/*
 * Defines two operation dialog classes, planar milling and drilling, that share their item
 * handling and differ in class number, item list and descriptor table. Each handler first looks
 * for the items it owns (two real fields, the Cut Levels button, cutter compensation, Machine
 * Control) and leaves the rest to the UI_OPER entry of the same number. Values move from the
 * operation into item data on load and return on store, which can refuse them. The two button
 * actions open further dialogs on the same operation. A creator sets up its class, then makes an
 * object bound to the operation.
 */
#include "demo_oper_dialogs.hpp"

#include "demo_cut_levels.hpp"

#include <iterator>

#include "framework/ui_cam_status_item.hpp"
#include "host/cam/events.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/param.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "operation/ui_machine_control.hpp"
#include "operation/ui_oper.hpp"
#include "operation/ui_oper_cutcom_items.hpp"
#include "sample_dialogs.hpp"
#include "sample_setup.hpp"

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
// Zero or less is refused for the stepover only. A depth per cut of 0 is stored, and
// operation_cut_levels uses its default of 3.0 in that case when it makes the levels.
constexpr Field kFields[] = {
    {9201, "Stepover (% of Tool Diameter)", PARAM_ATT_STEPOVER_PERCENT, true, "Stepover must be greater than zero"},
    {9202, "Depth per Cut", PARAM_ATT_DEPTH_PER_CUT, false, nullptr},
};

// Null means the item is not one of the two fields, and callers then hand it to the UI_OPER class.
// An item without an id counts as such.
const Field* field_of(const UI_CSTD_custom_item_s* item) {
  if (!item || !item->id) return nullptr;
  for (const Field& f : kFields)
    if (f.id == item->id->id) return &f;
  return nullptr;
}

// The value functions for the catalogue rows below: the double serves the real attributes and the
// int the integer ones.
ZQS::AttributeValue zero_real() { return 0.0; }
ZQS::AttributeValue zero_int() { return 0; }

constexpr int kMachineControlItem = 2002;
constexpr int kClassicOk = 3;  // the classic dialogs' OK

const DescriptorWord* oper_class() { return UI_OPER_ask_descriptor()->entries; }
PARAM* edited(UI_CSTD_s* head) { return UI_OPER_of(head)->operation; }

// The Cut Levels button of the milling class: the operation's cut levels in
// the Cut Levels dialog.
constexpr int kCutLevelsItem = 9203;
bool is_cut_levels(const UI_CSTD_custom_item_s* item) { return item && item->id && item->id->id == kCutLevelsItem; }

// A field's data is a double, and load, store and build rely on that type. The button's int is
// read by none of them; load and store answer 1 for it without touching the data.
void* create_demo_item(UI_CSTD_s* head, UI_CSTD_custom_item_s* item) {
  if (is_cut_levels(item)) return HOST_POOL_NEW(int, head->pool, 0);
  if (!field_of(item)) return descriptor_entry<82>(oper_class())(head, item);
  return HOST_POOL_NEW(double, head->pool, 0.0);
}

int item_id(const UI_CSTD_custom_item_s* item) { return item && item->id ? item->id->id : 0; }

// The cutter-compensation items leave loading and storing to the class that
// lists them: the status is the operation's, the rest the demo host's rows.
bool load_cutcom(PARAM* operation, UI_CSTD_custom_item_s* item) {
  // The status is read once because all three items show it. Only the parameters item writes it
  // back in store_cutcom; the register and plane items just carry it as cutcom_active.
  const int status = operation->ask_int(UI_OPER_kCutcomStatusAttribute);
  switch (item_id(item)) {
    case UI_OPER_ITEM_CUTCOM_PARAMS: {
      auto* data = static_cast<UI_OPER_cutcom_params_data_t*>(item->data);
      data->status = status;
      data->minimum_move = operation->ask_real(kCutcomMinimumMoveAttribute);
      data->minimum_angle = operation->ask_real(kCutcomMinimumAngleAttribute);
      return true;
    }
    case UI_OPER_ITEM_CUTCOM_REGISTER: {
      auto* data = static_cast<UI_OPER_cutcom_register_data_t*>(item->data);
      data->output = operation->ask_int(kCutcomRegisterOutputAttribute);
      data->register_number = operation->ask_int(kCutcomRegisterAttribute);
      data->cutcom_active = status;
      return true;
    }
    case UI_OPER_ITEM_CUTCOM_PLANE: {
      auto* data = static_cast<UI_OPER_cutcom_plane_data_t*>(item->data);
      data->output_plane = operation->ask_int(kCutcomPlaneOutputAttribute);
      data->cutcom_active = status;
      return true;
    }
    default:
      return false;
  }
}

void write_int(PARAM* operation, int attribute, int value) {
  // Setting only a changed value means that storing an untouched item leaves the operation's
  // attribute alone.
  if (operation->ask_int(attribute) != value) operation->set_int(attribute, value);
}
void write_real(PARAM* operation, int attribute, double value) {
  if (operation->ask_real(attribute) != value) operation->set_real(attribute, value);
}

// -1 when the item is not a cutcom item; else 1 stored or 0 refused (the
// check showed "Input Error" and nothing of the item was written).
int store_cutcom(PARAM* operation, UI_CSTD_custom_item_s* item) {
  switch (item_id(item)) {
    case UI_OPER_ITEM_CUTCOM_PARAMS: {
      auto* data = static_cast<UI_OPER_cutcom_params_data_t*>(item->data);
      // The check covers the whole item before the first write, so its three attributes are never
      // stored in part.
      if (!UI_OPER_cutcom_params_are_ok(data)) return 0;
      write_int(operation, UI_OPER_kCutcomStatusAttribute, data->status);
      write_real(operation, kCutcomMinimumMoveAttribute, data->minimum_move);
      write_real(operation, kCutcomMinimumAngleAttribute, data->minimum_angle);
      return 1;
    }
    case UI_OPER_ITEM_CUTCOM_REGISTER: {
      auto* data = static_cast<UI_OPER_cutcom_register_data_t*>(item->data);
      if (!UI_OPER_cutcom_register_is_ok(data)) return 0;
      write_int(operation, kCutcomRegisterOutputAttribute, data->output);
      write_int(operation, kCutcomRegisterAttribute, data->register_number);
      return 1;
    }
    case UI_OPER_ITEM_CUTCOM_PLANE:
      write_int(operation, kCutcomPlaneOutputAttribute,
                static_cast<UI_OPER_cutcom_plane_data_t*>(item->data)->output_plane);
      return 1;
    default:
      return -1;
  }
}

int load(UI_CSTD_s* head, UI_CSTD_custom_item_s* item) {
  if (is_cut_levels(item)) return 1;
  const Field* f = field_of(item);
  if (!f) {
    // The parent loads first and load_cutcom then fills in the compensation data, so the
    // operation's values are the ones that remain. For other items load_cutcom changes nothing,
    // and the parent's answer is returned in both cases.
    const int answer = descriptor_entry<83>(oper_class())(head, item);
    if (item && item->data) load_cutcom(edited(head), item);
    return answer;
  }
  *static_cast<double*>(item->data) = edited(head)->ask_real(f->attribute);
  return 1;
}

// A refused value shows "Input Error" and keeps the dialog open; an
// inherited value stays inherited.
int store(UI_CSTD_s* head, UI_CSTD_custom_item_s* item) {
  if (is_cut_levels(item)) return 1;
  const Field* f = field_of(item);
  if (!f) {
    if (item && item->data) {
      // Here this class goes first, the reverse of load: an answer of 0 or 1 ends the store, and
      // only -1 lets the parent handle the item. A refused compensation item therefore never
      // reaches the parent.
      const int cutcom = store_cutcom(edited(head), item);
      if (cutcom >= 0) return cutcom;
    }
    return descriptor_entry<84>(oper_class())(head, item);
  }
  const double value = *static_cast<double*>(item->data);
  // The limit is tested before inheritance, so a stepover of 0 is refused even when the operation
  // would inherit it.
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
  if (is_cut_levels(item)) {
    MT_initialize_item(&entries[index], MT_KIND_BUTTON, "Cut Levels");
    return index + 1;
  }
  const Field* f = field_of(item);
  if (!f) return descriptor_entry<85>(oper_class())(head, entries, item, index);
  // The status item gets the operation and the attribute besides the value, which lives in the
  // double made by create_demo_item.
  UI_CAM_STATUS_add_real(&entries[index], item->data, f->label, edited(head), f->attribute, -1);
  return index + 1;
}

// The lists (host/testing/sample_dialogs.hpp): the demo host's fields, then
// the operation items of the library.
constexpr const auto& kPlanarItems = host::testing::kSamplePlanarMillingItems;
constexpr const auto& kDrillingItems = host::testing::kSampleDrillingItems;

// Both lists use this type, so the drilling ids must not outnumber the planar ones that set the
// array's size. The record points into the array beside it, so a filled list must not be moved or
// copied.
struct List {
  CAM_item_id_s items[std::size(kPlanarItems)];
  CAM_items_list_s record;
};

// The count follows the id array, so adding an id there needs no change here. Each call writes the
// same ids into the same list again.
template <std::size_t N>
CAM_items_list_s* make_list(List& list, const int (&ids)[N]) {
  for (std::size_t i = 0; i < N; ++i) UI_CSTD_set_item_id(&list.items[i], ids[i], "");
  list.record = {list.items, static_cast<int>(N)};
  return &list.record;
}

CAM_items_list_s* planar_list(UI_CSTD_s*, int) {
  // The list is static because the caller receives a pointer into it. The mode argument is
  // ignored: every mode gets the same items.
  static List list;
  return make_list(list, kPlanarItems);
}
CAM_items_list_s* drilling_list(UI_CSTD_s*, int) {
  static List list;
  return make_list(list, kDrillingItems);
}

// Machine Control (2002): the class opens the classic dialog with the
// operation's start and end events, as the milling libraries do, and keeps
// the event sets and switches it answers with OK.
int open_machine_control(UI_CSTD_s* head) {
  PARAM* operation = edited(head);
  unsigned start = OPR_ask_start_of_path(operation);
  int start_on = OPR_ask_status_of_start(operation);
  unsigned end = OPR_ask_end_of_path(operation);
  int end_on = OPR_ask_status_of_end(operation);
  // The dialog works on the addresses of local copies. With any answer but 3 they are dropped and
  // nothing is written back here; the switch of each event is stored together with its set.
  if (CUI_machine_control(operation, &start, &start_on, &end, &end_on, 0) == kClassicOk) {
    OPR_set_start_of_path(operation, start, start_on);
    OPR_set_end_of_path(operation, end, end_on);
  }
  return MT_ANSWER_OK;
}

// The demo host's buttons: Cut Levels and Machine Control; the library's
// items go to the operation class.
int activate(UI_CSTD_s* head, UI_CSTD_custom_item_s* item, int answer) {
  if (is_cut_levels(item)) {
    // The dialog's answer is not needed, as edit_cut_levels has already taken the copy over on OK.
    edit_cut_levels(edited(head));
    return 0;
  }
  if (item_id(item) == kMachineControlItem) return open_machine_control(head);
  return descriptor_entry<86>(oper_class())(head, item, answer);
}

// UI_OPER is initialised first because its entries are passed on as the parent's. Entries 82 to 86
// are the same for both classes, while entry 113 supplies the list of the one being derived. When
// begin_class_setup answers false, the table is answered as it stands.
DescriptorWord* derive(UI_OPER_descriptor_s& table, int class_number, DescriptorEntry<113>::type list) {
  UI_OPER_init_class();
  if (begin_class_setup(table, UI_OPER_ask_descriptor()->entries, UI_OPER_kEntries, class_number)) {
    set_descriptor_entry<113>(table.entries, list);
    set_descriptor_entry<82>(table.entries, create_demo_item);
    set_descriptor_entry<83>(table.entries, load);
    set_descriptor_entry<84>(table.entries, store);
    set_descriptor_entry<85>(table.entries, build);
    set_descriptor_entry<86>(table.entries, activate);
  }
  return table.entries;
}

UI_PARAM_s* make(CMEM_pool_s* pool, DescriptorWord* table, PARAM* operation) {
  auto* dialog = UI_CSTD_new_instance<UI_OPER_s>(pool, table, __FILE__, __LINE__);
  // Both pointers must name the same operation: the handlers here read the operation member, while
  // code that sees only the UI_PARAM part reads param.
  dialog->param.param = operation;
  dialog->operation = operation;
  return &dialog->param;
}

}  // namespace

void define_cutcom_attributes() {
  // The initialiser of a static local runs once, so later calls add no second set of rows.
  static const bool defined = [] {
    using namespace ZQS;
    const PARAM_att_def_s rows[] = {
        {kCutcomMinimumMoveAttribute, "demo_cutcom_minimum_move", PARAM_ATT_REAL, true, zero_real},
        {kCutcomMinimumAngleAttribute, "demo_cutcom_minimum_angle", PARAM_ATT_REAL, true, zero_real},
        {kCutcomRegisterOutputAttribute, "demo_cutcom_register_output", PARAM_ATT_INT, true, zero_int},
        {kCutcomRegisterAttribute, "demo_cutcom_register", PARAM_ATT_INT, true, zero_int},
        {kCutcomPlaneOutputAttribute, "demo_cutcom_plane_output", PARAM_ATT_INT, true, zero_int},
    };
    for (const auto& row : rows) PARAM_add_att_def(row);
    return true;
  }();
  // Uses the variable, which otherwise exists only for its initialiser, and so avoids an unused
  // warning.
  static_cast<void>(defined);
}

UI_PARAM_s* create_planar_milling_dialog(CMEM_pool_s* pool, PARAM* operation) {
  static UI_OPER_descriptor_s table;
  // The rows must be in the catalogue before load_cutcom asks an operation for these attributes.
  define_cutcom_attributes();
  // The session's postprocessor offers the start and end events.
  if (!ZAD_POST_is_active()) host::testing::use_sample_post();
  return make(pool, derive(table, kPlanarMillingDialogClass, planar_list), operation);
}

UI_PARAM_s* create_drilling_dialog(CMEM_pool_s* pool, PARAM* operation) {
  // Each creator has a static table of its own: sharing one would mix the two item lists, and the
  // dialogs still use the table after the creator returns.
  static UI_OPER_descriptor_s table;
  return make(pool, derive(table, kDrillingDialogClass, drilling_list), operation);
}

}  // namespace demo
