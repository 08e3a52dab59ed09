// The Tool Change item. Rows, loading and storing are driven by one table of
// value pairs (a value attribute and the toggle attribute saying the
// operation specifies it) and one list of rows per machining mode.
#include "operation/ui_oper_tool_change.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <span>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "operation/ui_oper.hpp"

namespace {

using ZQS::PARAM;
using Data = UI_OPER_tool_change_data_t;

constexpr int kTurningMode = 2;
constexpr int kMode5 = 5;
constexpr double kRealEquality = 1e-10;

constexpr int kManualToolChange = 1155;
constexpr int kHeadDesignation = 1157;
constexpr int kText = 1158;
constexpr int kTextStatus = 1162;
constexpr int kTrackingPoints = 1060;

enum class ValueKind : unsigned char { Int, Real };

// A toggle-and-value row.
struct PairRow {
  const char* label;
  ValueKind kind;
  int value_attribute;
  int toggle_attribute;
  int Data::*int_value;
  double Data::*real_value;
  int Data::*flag;
};

constexpr PairRow kToolNumber{"Tool Number", ValueKind::Int, 1038, 1159, &Data::tool_number, nullptr,
                              &Data::tool_number_specified};
constexpr PairRow kXOffset{"Tool X Offset", ValueKind::Real, 1035, 1104, nullptr, &Data::x_offset,
                           &Data::x_offset_specified};
constexpr PairRow kYOffset{"Tool Y Offset", ValueKind::Real, 1036, 1105, nullptr, &Data::y_offset,
                           &Data::y_offset_specified};
constexpr PairRow kZOffset{"Tool Z Offset", ValueKind::Real, 1034, 1160, nullptr, &Data::z_offset,
                           &Data::z_offset_specified};
constexpr PairRow kAdjustRegister{"Adjust Register", ValueKind::Int, 1040, 1107, &Data::adjust_register, nullptr,
                                  &Data::adjust_register_specified};
constexpr PairRow kCutcomRegister{"Cutcom Register", ValueKind::Int, 1041, 1108, &Data::cutcom_register, nullptr,
                                  &Data::cutcom_register_specified};
constexpr PairRow kHolder{"Holder", ValueKind::Int, 1156, 1161, &Data::holder, nullptr, &Data::holder_specified};
constexpr PairRow kAngle{"Angle", ValueKind::Real, 2764, 2765, nullptr, &Data::angle, &Data::angle_specified};
constexpr PairRow kRadius{"Radius", ValueKind::Real, 2766, 2767, nullptr, &Data::radius, &Data::radius_specified};

// The rows of a mode, in the order they are shown.
enum class Row : unsigned char { Pair, Head, Manual, Text };
struct ModeRow {
  Row row;
  const PairRow* pair = nullptr;
};

constexpr ModeRow kTurningRows[] = {{Row::Pair, &kToolNumber}, {Row::Pair, &kXOffset}, {Row::Pair, &kYOffset},
                                    {Row::Pair, &kAdjustRegister}, {Row::Pair, &kAngle}, {Row::Pair, &kRadius},
                                    {Row::Head}, {Row::Manual}, {Row::Text}};
constexpr ModeRow kMode5Rows[] = {{Row::Pair, &kToolNumber}, {Row::Head}, {Row::Manual}, {Row::Text}};
constexpr ModeRow kOtherRows[] = {{Row::Pair, &kToolNumber},     {Row::Pair, &kZOffset}, {Row::Pair, &kAdjustRegister},
                                  {Row::Pair, &kCutcomRegister}, {Row::Manual},          {Row::Pair, &kHolder},
                                  {Row::Text}};

// The pairs loaded and stored after tool number, manual tool change and text.
constexpr const PairRow* kTurningPairs[] = {&kXOffset, &kYOffset, &kAdjustRegister, &kAngle, &kRadius};
constexpr const PairRow* kMode5Pairs[] = {&kAngle, &kRadius};
constexpr const PairRow* kOtherPairs[] = {&kAdjustRegister, &kCutcomRegister, &kHolder, &kZOffset};

constexpr const char* kHeadChoices[] = {"##814None", "##12Front", "Rear", "##50Right", "##52Left", "Side", "Saddle"};

int machining_mode(const PARAM* operation) {
  SETUP* setup = operation ? CAM_ask_setup_of_object(operation) : nullptr;
  return setup ? NCMTHD_ask_machining_mode(setup->parent(operation, CAM_VIEW_METHOD)) : 0;
}

std::span<const ModeRow> rows_of(int mode) {
  if (mode == kTurningMode) return kTurningRows;
  if (mode == kMode5) return kMode5Rows;
  return kOtherRows;
}

std::span<const PairRow* const> pairs_of(int mode) {
  if (mode == kTurningMode) return kTurningPairs;
  if (mode == kMode5) return kMode5Pairs;
  return kOtherPairs;
}

bool defined(const PARAM& operation, int attribute) {
  return operation.ask_state(attribute) != ZQS::PARAM_STATE_NOT_DEFINED;
}

double ask_real_value(const PARAM& operation, int attribute) {
  return operation.ask_att_type(attribute) == ZQS::PARAM_ATT_LENGTH ? operation.ask_length(attribute)
                                                                      : operation.ask_real(attribute);
}

// A plain real (the core's attribute type 6: angles in radians, ratios) is
// stored as given through the plain setter; a length through the length
// setter. The host refuses a length write to a plain real.
void set_real_value(PARAM& operation, int attribute, double value) {
  if (operation.ask_att_type(attribute) == ZQS::PARAM_ATT_LENGTH)
    operation.set_length(attribute, value);
  else
    operation.set_real(attribute, value);
}

// The flag of a pair: the toggle attribute when the operation has it, else
// whether it has the value.
int load_flag(const PARAM& operation, int value_attribute, int toggle_attribute) {
  if (operation.has_attribute(toggle_attribute)) return operation.ask_int(toggle_attribute);
  return operation.has_attribute(value_attribute) ? 1 : 0;
}

void load_pair(const PARAM& operation, const PairRow& row, Data& data) {
  data.*row.flag = load_flag(operation, row.value_attribute, row.toggle_attribute);
  const bool has = operation.has_attribute(row.value_attribute);
  if (row.kind == ValueKind::Int)
    data.*row.int_value = has ? operation.ask_int(row.value_attribute) : 0;
  else
    data.*row.real_value = has ? ask_real_value(operation, row.value_attribute) : 0.0;
}

// The toggle of a pair. Switched off: a toggle that reads as set is written
// 2 and then 0, so that the core sees the switch; otherwise 0.
void store_toggle(PARAM& operation, int value_attribute, int toggle_attribute, int flag) {
  if (!defined(operation, toggle_attribute)) return;
  if (flag != 0) {
    operation.set_int(toggle_attribute, flag);
    return;
  }
  const bool reads_set = operation.ask_state(toggle_attribute) == ZQS::PARAM_STATE_OWN
                             ? operation.ask_int(toggle_attribute) != 0
                             : operation.has_attribute(value_attribute);
  if (reads_set) operation.set_int(toggle_attribute, 2);
  operation.set_int(toggle_attribute, 0);
}

// Whether a value is written: always over an own value; never where the
// operation does not define it, nor over an inherited value that equals it.
template <class Same>
bool value_written(const PARAM& operation, int attribute, Same same) {
  if (operation.has_own(attribute)) return true;
  const ZQS::PARAM_att_state_t state = operation.ask_state(attribute);
  if (state == ZQS::PARAM_STATE_NOT_DEFINED) return false;
  return !(state == ZQS::PARAM_STATE_INHERITED && same());
}

// Whether a pair shows something else than the operation holds now: the
// flag, or the value (reals within the round-off of the real write).
bool pair_changed(const PairRow& row, const Data& data, const Data& now) {
  if (data.*row.flag != now.*row.flag) return true;
  if (row.kind == ValueKind::Int) return data.*row.int_value != now.*row.int_value;
  return std::fabs(data.*row.real_value - now.*row.real_value) > kRealEquality;
}

void store_pair(PARAM& operation, const PairRow& row, const Data& data) {
  if (row.kind == ValueKind::Real) {
    UI_OPER_set_real_with_status(&operation, row.value_attribute, row.toggle_attribute, data.*row.real_value,
                                 data.*row.flag);
    return;
  }
  store_toggle(operation, row.value_attribute, row.toggle_attribute, data.*row.flag);
  const int value = data.*row.int_value;
  if (value_written(operation, row.value_attribute, [&] { return operation.ask_int(row.value_attribute) == value; }))
    operation.set_int(row.value_attribute, value);
}

void store_text(PARAM& operation, const Data& data) {
  store_toggle(operation, kText, kTextStatus, data.text_specified);
  const std::string text(data.text, strnlen(data.text, sizeof data.text));
  if (value_written(operation, kText, [&] { return operation.ask_string(kText) == text; }))
    operation.set_string(kText, text);
}

void load_text(const PARAM& operation, Data& data) {
  data.text_specified = load_flag(operation, kText, kTextStatus);
  std::memset(data.text, 0, sizeof data.text);
  if (!operation.has_attribute(kText)) return;
  const std::string text = operation.ask_string(kText);
  // Longer texts are cut to the record's buffer.
  std::memcpy(data.text, text.data(), std::min(text.size(), sizeof data.text - 1));
}

// A turning tool takes over its first tracking point's adjust register and
// X and Y offsets before they are shown.
void refresh_tool_from_tracking_point(const PARAM& operation) {
  PARAM* tool = OPR_ask_tool(&operation);
  if (!tool || tool->ask_state(kTrackingPoints) == ZQS::PARAM_STATE_NOT_DEFINED) return;
  const std::vector<ZQS::Tag> points = tool->ask_tag_list(kTrackingPoints);
  if (points.empty()) return;
  const auto* point = dynamic_cast<const PARAM*>(OM_ask_object_of_tag(points.front()));
  if (!point) return;
  tool->set_int(kAdjustRegister.value_attribute, point->ask_int(kAdjustRegister.value_attribute));
  tool->set_length(kXOffset.value_attribute, point->ask_length(kXOffset.value_attribute));
  tool->set_length(kYOffset.value_attribute, point->ask_length(kYOffset.value_attribute));
}

// The record as the operation holds it now, in the load order.
void read_record(const PARAM& operation, Data& data) {
  load_pair(operation, kToolNumber, data);
  data.manual_tool_change =
      operation.has_attribute(kManualToolChange) && operation.ask_logical(kManualToolChange) ? 1 : 0;
  load_text(operation, data);
  const int mode = machining_mode(&operation);
  for (const PairRow* row : pairs_of(mode)) load_pair(operation, *row, data);
  if (mode == kTurningMode || mode == kMode5) {
    const ZQS::PARAM_att_state_t state = operation.ask_state(kHeadDesignation);
    data.head_designation =
        state == ZQS::PARAM_STATE_OWN || state == ZQS::PARAM_STATE_INHERITED ? operation.ask_int(kHeadDesignation) : 0;
  }
}

// ---- build ---------------------------------------------------------------------------------

// A toggle stores its flag and carries the value item beside it along.
int pair_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* flag = static_cast<int*>(client);
  if (!cb || !cb->dialog || !flag) return 1;
  *flag = mtAskItemInt(cb->dialog, cb->index);
  mtChangeItemSensitivity(cb->dialog, cb->index + 1, *flag != 0);
  mtSetItemFocus(cb->dialog, cb->index + 1);
  return 1;
}

int int_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  if (cb && cb->dialog && client) *static_cast<int*>(client) = mtAskItemInt(cb->dialog, cb->index);
  return 1;
}

int text_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<Data*>(client);
  if (!cb || !cb->dialog || !data) return 1;
  const std::string text = mtAskItemText(cb->dialog, cb->index);
  std::memset(data->text, 0, sizeof data->text);
  std::memcpy(data->text, text.data(), std::min(text.size(), sizeof data->text - 1));
  return 1;
}

int build_pair(PARAM* operation, MT_item_s* items, const PairRow& row, Data& data, int index) {
  MT_item_s* toggle = &items[index];
  MT_initialize_item(toggle, MT_KIND_TOGGLE, row.label);
  toggle->int_value = &(data.*row.flag);
  MT_add_callback(toggle, MT_REASON_VALUE_CHANGED, pair_toggled, &(data.*row.flag));
  MT_item_s* value = &items[index + 1];
  if (row.kind == ValueKind::Int)
    UI_CAM_STATUS_add_integer(value, &(data.*row.int_value), "", operation, row.value_attribute,
                              UI_OPER_ITEM_TOOL_CHANGE);
  else
    UI_CAM_STATUS_add_real(value, &(data.*row.real_value), "", operation, row.value_attribute,
                           UI_OPER_ITEM_TOOL_CHANGE);
  value->sensitive = data.*row.flag != 0;
  mtVaAddExtendedAttributes(value, {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_LEFT, index}}});
  return index + 2;
}

int build_row(PARAM* operation, MT_item_s* items, const ModeRow& row, Data& data, int index) {
  switch (row.row) {
    case Row::Pair: return build_pair(operation, items, *row.pair, data, index);
    case Row::Head: {
      MT_item_s* menu = &items[index];
      MT_initialize_item(menu, MT_KIND_OPTION_MENU, "Head Designation");
      menu->options.assign(std::begin(kHeadChoices), std::end(kHeadChoices));
      menu->int_value = &data.head_designation;
      MT_add_callback(menu, MT_REASON_VALUE_CHANGED, int_changed, &data.head_designation);
      return index + 1;
    }
    case Row::Manual: {
      MT_item_s* toggle = &items[index];
      MT_initialize_item(toggle, MT_KIND_TOGGLE, "Manual Tool Change");
      toggle->int_value = &data.manual_tool_change;
      MT_add_callback(toggle, MT_REASON_VALUE_CHANGED, int_changed, &data.manual_tool_change);
      return index + 1;
    }
    case Row::Text: {
      MT_item_s* toggle = &items[index];
      MT_initialize_item(toggle, MT_KIND_TOGGLE, "Text Status");
      toggle->int_value = &data.text_specified;
      MT_add_callback(toggle, MT_REASON_VALUE_CHANGED, pair_toggled, &data.text_specified);
      MT_item_s* field = &items[index + 1];
      MT_initialize_item(field, MT_KIND_TEXT, "Text");
      if (data.text_field) {
        data.text_field->assign(data.text, strnlen(data.text, sizeof data.text));
        field->text_value = data.text_field;
      }
      field->sensitive = data.text_specified != 0;
      MT_add_callback(field, MT_REASON_VALUE_CHANGED, text_changed, &data);
      return index + 2;
    }
  }
  return index;
}

Data* data_of(UI_CSTD_custom_item_s* item) { return static_cast<Data*>(item ? item->data : nullptr); }

}  // namespace

extern "C" {

void UI_OPER_set_real_with_status(PARAM* operation, int value_attribute, int status_attribute, double value,
                                  int status) {
  if (!operation) return;
  // The status: a switch-off the core must see goes through 2; never
  // written where the operation does not define it.
  store_toggle(*operation, value_attribute, status_attribute, status);
  // The value: always over an own value; over one it has (inherited or the
  // default) only when it differs by more than the round-off; else only
  // where the operation defines it.
  bool write = false;
  if (operation->has_own(value_attribute))
    write = true;
  else if (operation->has_attribute(value_attribute))
    write = std::fabs(ask_real_value(*operation, value_attribute) - value) > kRealEquality;
  else
    write = defined(*operation, value_attribute);
  if (write) set_real_value(*operation, value_attribute, value);
}

void UI_OPER_get_data_to_dialog(PARAM* operation, Data* data) {
  if (!operation || !data) return;
  if (machining_mode(operation) == kTurningMode) refresh_tool_from_tracking_point(*operation);
  read_record(*operation, *data);
}

// Only what the dialog changed is written: a row that shows what the
// operation holds is left alone, so that an unchanged OK writes nothing (the
// per-pair rules below would otherwise give an operation that inherits its
// tool number from its tool an own 0, and write every toggle again).
int UI_OPER_update_data_from_dialog(PARAM* operation, Data* data) {
  if (!operation || !data) return 1;
  Data now{};
  read_record(*operation, now);
  const auto text_of = [](const Data& d) { return std::string(d.text, strnlen(d.text, sizeof d.text)); };
  if (pair_changed(kToolNumber, *data, now)) store_pair(*operation, kToolNumber, *data);
  if (defined(*operation, kManualToolChange) && data->manual_tool_change != now.manual_tool_change)
    operation->set_logical(kManualToolChange, data->manual_tool_change == 1);
  if (data->text_specified != now.text_specified || text_of(*data) != text_of(now)) store_text(*operation, *data);
  const int mode = machining_mode(operation);
  for (const PairRow* row : pairs_of(mode))
    if (pair_changed(*row, *data, now)) store_pair(*operation, *row, *data);
  if ((mode == kTurningMode || mode == kMode5) && defined(*operation, kHeadDesignation) &&
      data->head_designation != now.head_designation)
    operation->set_int(kHeadDesignation, data->head_designation);
  return 1;
}

int UI_OPER_build_tool_change_dialog(PARAM* operation, MT_item_s* items, Data* data, int index) {
  if (!items || !data) return index;
  MT_initialize_item(&items[index++], MT_KIND_LABEL, "Tool change");
  for (const ModeRow& row : rows_of(machining_mode(operation))) index = build_row(operation, items, row, *data, index);
  return index;
}

}  // extern "C"

void* UI_OPER__cre_tool_change(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(Data, dialog);
  if (data) data->text_field = HOST_POOL_NEW(std::string, dialog->pool);
  return data;
}

int UI_OPER__mto_tool_change(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_OPER_get_data_to_dialog(UI_PARAM_item_object(dialog), data_of(item));
  return 1;
}

int UI_OPER__mfr_tool_change(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return UI_OPER_update_data_from_dialog(UI_PARAM_item_object(dialog), data_of(item));
}

int UI_OPER__bld_tool_change(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return UI_OPER_build_tool_change_dialog(UI_PARAM_item_object(dialog), entries, data_of(item), index);
}

int UI_OPER__act_tool_change(UI_CSTD_s*, UI_CSTD_custom_item_s*, int) { return MT_ANSWER_OK; }
