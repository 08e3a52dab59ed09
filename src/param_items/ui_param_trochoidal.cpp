// The trochoidal items. The checks run at model-from, before any write; the
// width items compare against each other, read from the dialog while it is
// shown and from the object once it is down.
#include "param_items/ui_param_trochoidal.hpp"

#include <algorithm>
#include <iterator>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_cstd_picture.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/toolkit/dialog.hpp"
#include "param_items/ui_param_mode_value.hpp"

namespace {

using ZQS::PARAM;

// Lets the user enter the trochoidal width, minimum width and step ahead as a distance or a
// percentage, and a stepover limit as a percentage. The first three share one set of functions,
// steered by a table row found through the item id; the limit has functions of its own. Attributes
// are loaded into the item's data, build binds that data to toolkit entries and records their
// indices, and the final step checks the value before writing it. The two width checks need each
// other's value, so they depend on those recorded indices and on whether the dialog is still
// shown. An optional pocket-direction query kept in the item data can relax the checks.
constexpr int kPathPattern = 300;  // 9: trochoidal
constexpr int kTrochoidalPattern = 9;
constexpr int kStepoverType = 270;  // 1 constant, 4 percent of the tool
constexpr int kStepoverConstant = 1;
constexpr int kStepoverPercent = 4;
constexpr int kStepoverDistance = 272;
constexpr int kStepoverToolPercent = 273;
constexpr int kStepoverLimitFree = 277;  // 1: the stepover limit is accepted untested
constexpr int kStepoverLimit = 453;
constexpr int kToolDiameter = 1000;
constexpr int kNoQuery = 2;            // the pocket-direction answer assumed without a query
constexpr int kStepoverAccepted = 1;   // the answer that accepts any stepover
// Slack for the comparisons. A value below it counts as not greater than zero, and two lengths
// that should be equal still pass when scaling a percentage leaves a tiny difference.
constexpr double kTrochoidalSmall = 1e-10;

constexpr int kWidth = 4153;
constexpr int kMinWidth = 4188;

// Selects the rule in refusal(). is_width() takes everything except Stepover as a width, so a
// further value would be treated as a width until that test is changed too.
enum class Check : unsigned char { Width, MinWidth, Stepover };

// Describes one item. The mode attribute says which of the other two attributes counts, and only
// that one is written back with the mode.
struct TrRow {
  int id;
  int mode_attribute;
  int distance_attribute;
  int percent_attribute;
  const char* menu_text;
  int picture;
  Check check;
  int partner;  // the width items: the other width item
};

// The two width rows must name each other as partner, because refusal() uses the partner's row
// without testing for null. The step-ahead row has none, and its check does not look for one.
constexpr TrRow kTrochoidalRows[] = {
    {kWidth, 390, 391, 392, "Trochoidal Width", 35, Check::Width, kMinWidth},
    {kMinWidth, 454, 455, 456, "Min Trochoidal Width", 38, Check::MinWidth, kWidth},
    {4189, 450, 451, 452, "Trochoidal Step Ahead", 36, Check::Stepover, 0},
};

// Shared by both width checks: whichever of the two items is being stored, the conflict is the
// same.
constexpr const char* kWidthTooSmall =
    "Trochoidal Width:\nThe value entered is too small.\n\nEnter a value greater than the Minimum Trochoidal Width.";

const TrRow* find_row(int id) {
  auto it = std::find_if(std::begin(kTrochoidalRows), std::end(kTrochoidalRows), [id](const TrRow& row) { return row.id == id; });
  return it == std::end(kTrochoidalRows) ? nullptr : it;
}

const TrRow* row_of(const UI_CSTD_custom_item_s* item) { return item && item->id ? find_row(item->id->id) : nullptr; }

// The field stands for the attribute of the object's stored mode.
int tr_path_attribute(int item_id, const PARAM* object) {
  const TrRow* row = find_row(item_id);
  if (!row) return -1;
  // For the width item this gives 392 in percent mode and 391 otherwise. Without an object the
  // distance attribute is taken.
  const bool percent = object && object->ask_int(row->mode_attribute) == UI_PARAM_kModePercent;
  return percent ? row->percent_attribute : row->distance_attribute;
}

bool is_width(const TrRow& row) { return row.check != Check::Stepover; }

// The toolkit handle while the dialog is shown; null otherwise (during
// model-from the dialog has been taken down).
MT_dialog_s* trochoidal_shown_handle(const UI_CSTD_s* dialog) {
  return dialog && dialog->cb_data ? dialog->cb_data->dialog : nullptr;
}

// The tool diameter D: the length 1000 of the operation's tool when the
// tool defines it; 1 otherwise, so that a percentage compares as a fraction.
double tool_diameter(const PARAM* object) {
  if (!OPR_is_operation(object)) return 1.0;
  const PARAM* tool = OPR_ask_tool(object);
  if (!tool || tool->ask_state(kToolDiameter) == ZQS::PARAM_STATE_NOT_DEFINED) return 1.0;
  return tool->ask_length(kToolDiameter);
}

// The path stepover S: constant, or a percentage of the tool; 0 for other types.
double path_stepover(const PARAM& object, double diameter) {
  switch (object.ask_int(kStepoverType)) {
    case kStepoverConstant: return object.ask_length(kStepoverDistance);
    // With 40 percent and a diameter of 20 the stepover is 40 * 20 * 0.01 = 8.
    case kStepoverPercent: return object.ask_real(kStepoverToolPercent) * diameter * 0.01;
    default: return 0.0;
  }
}

// Turns a percentage into a length: 150 percent of diameter 10 is 15. With the substitute diameter
// 1 it is 1.5, a plain fraction.
double scaled(double value, bool percent, double diameter) { return percent ? value * diameter * 0.01 : value; }

// A value as entered or stored; it must go through scaled() before it is compared with another.
struct Width {
  double value;
  bool percent;
};

// The other width item's value: from the toolkit while the dialog is shown
// and holds that item, else from the object's attributes.
Width ask_partner(UI_CSTD_s* dialog, const PARAM& object, const TrRow& partner) {
  // While the dialog is shown, the user may have changed the other width without its reaching the
  // object, so the toolkit is asked first. Once the dialog is down the object answers, and whether
  // it already holds the partner's new value depends on which item was stored first.
  MT_dialog_s* handle = trochoidal_shown_handle(dialog);
  UI_CSTD_custom_item_s* item = handle ? UI_CSTD_entry<49>(dialog)(dialog, partner.id) : nullptr;
  if (item && item->data && item->first_index != UI_CSTD_kNoIndex) {
    const auto* data = static_cast<const UI_PARAM_tr_path_s*>(item->data);
    // These indices belong to the partner's data and are set by its build, hence the test of
    // first_index above. Any menu option other than 0 is taken as percent.
    return {mtAskItemReal(handle, data->field_index), mtAskItemInt(handle, data->menu_index) != 0};
  }
  switch (object.ask_int(partner.mode_attribute)) {
    case UI_PARAM_kModeDistance: return {object.ask_length(partner.distance_attribute), false};
    case UI_PARAM_kModePercent: return {object.ask_real(partner.percent_attribute), true};
    // Any other mode counts as a width of zero.
    default: return {0.0, false};
  }
}

// An item without a query behaves as if the query had answered kNoQuery, so the normal comparison
// of the widths applies.
int pocket_direction(const UI_PARAM_tr_path_s& data, UI_CSTD_s* dialog) {
  return data.pocket_dir ? data.pocket_dir(trochoidal_shown_handle(dialog), dialog) : kNoQuery;
}

// The item's check; the message of a refusal, null when the value passes.
const char* refusal(UI_CSTD_s* dialog, const PARAM& object, const TrRow& row, const UI_PARAM_tr_path_s& data) {
  const double diameter = tool_diameter(&object);
  // Everything is compared as a length, so a percentage can be set against a distance: 150 percent
  // on diameter 10 becomes 15 and passes against a minimum of 12.
  const double own = scaled(data.current, data.mode == UI_PARAM_kModePercent, diameter);
  switch (row.check) {
    case Check::Width: {
      const Width min = ask_partner(dialog, object, *find_row(row.partner));
      // For any other answer the minimum plays no part, and the width only has to be greater than
      // zero.
      if (pocket_direction(data, dialog) != kNoQuery)
        return own >= kTrochoidalSmall ? nullptr : "Trochoidal width must be greater than zero.";
      // Equal widths pass. Against a minimum of 12, a width of 12 is accepted and 11.9 is refused.
      return own < scaled(min.value, min.percent, diameter) - kTrochoidalSmall ? kWidthTooSmall : nullptr;
    }
    case Check::MinWidth: {
      const Width width = ask_partner(dialog, object, *find_row(row.partner));
      if (pocket_direction(data, dialog) != kNoQuery) return nullptr;
      // The same rule from the other side: a minimum of 12 is refused while the width is 10.
      return scaled(width.value, width.percent, diameter) < own - kTrochoidalSmall ? kWidthTooSmall : nullptr;
    }
    case Check::Stepover: {
      // Only this one answer skips the test. Without a query, or with any other answer, the limits
      // below apply.
      if (data.pocket_dir && data.pocket_dir(trochoidal_shown_handle(dialog), dialog) == kStepoverAccepted) return nullptr;
      // Written as a negation so that a NaN is refused too.
      if (!(own >= kTrochoidalSmall))
        return "Trochoidal Step Ahead:\nThe value entered is too small.\n\nEnter a value greater than zero.";
      // The step may equal the path stepover but not exceed it: with a stepover of 8, a step of 8
      // passes and 8.1 is refused.
      if (own > path_stepover(object, diameter) + kTrochoidalSmall)
        return "Trochoidal Step Ahead:\nThe value entered is too large.\n\nEnter a value less than or equal to the "
               "path Stepover.";
      return nullptr;
    }
  }
  return nullptr;
}

// Shared by all rows; the item id kept in the data at creation leads to the picture.
int tr_path_picture(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_tr_path_s*>(client);
  const TrRow* row = find_row(data->item_id);
  if (cb && row) UI_CSTD_preview_picture(cb->dialog, data->dialog, cb->index, row->picture);
  return 1;
}

// ---- Stepover Limit ------------------------------------------------------------------------

constexpr int kLimitPicture = 37;

// Takes the value from the event into the item's data, where the later check reads it, then writes
// it to the field and puts the focus there. Without call data there is no value to take, and it
// returns 0.
int limit_confirmed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<UI_PARAM_tr_stepover_limit_s*>(client);
  if (!call) return 0;
  data->percent = call->real_value;
  if (cb && cb->dialog) {
    mtSetItemReal(cb->dialog, data->field_index, data->percent);
    mtSetItemFocus(cb->dialog, data->field_index);
  }
  return 1;
}

int limit_picture(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  if (cb) UI_CSTD_preview_picture(cb->dialog, static_cast<UI_PARAM_tr_stepover_limit_s*>(client)->dialog, cb->index,
                                  kLimitPicture);
  return 1;
}

const char* limit_refusal(const PARAM& object, double percent) {
  if (object.ask_int(kStepoverLimitFree) == 1) return nullptr;
  const double diameter = tool_diameter(&object);
  // Both ends are allowed, and the negated form also refuses a NaN.
  if (!(percent >= 100.0 && percent <= 200.0))
    return "Stepover Limit:\nThe value entered is outside the allowed range.\n\nEnter a value between 100 and 200 "
           "percent.";
  // The enlarged stepover must not exceed the tool diameter. With a limit of 150 percent and
  // diameter 20, a stepover of 8 gives 12 and passes, while 15 gives 22.5 and is refused.
  if (percent * 0.01 * path_stepover(object, diameter) > diameter + kTrochoidalSmall)
    return "Stepover Limit:\nThe value entered is too large. The maximum stepover based on the path Stepover and the "
           "Stepover Limit is larger than the tool\n\nEnter a smaller value, or decrease the path Stepover.";
  return nullptr;
}

// The cast assumes the data block of one of the three tabled items. The stepover limit has a
// different struct and must not be passed here.
void set_query(void* item_data, UI_PARAM_pocket_dir_fn query) {
  if (item_data) static_cast<UI_PARAM_tr_path_s*>(item_data)->pocket_dir = query;
}

}  // namespace

// ---- Width, Min Width and Stepover ---------------------------------------------------------

void* UI_PARAM__cre_tr_path(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(UI_PARAM_tr_path_s, dialog);
  data->dialog = dialog;
  // Kept in the data because the toolkit callbacks receive only that block. An item without an id
  // gets 0, which matches no row.
  data->item_id = item && item->id ? item->id->id : 0;
  return data;
}

// Gives all the rows one resolver instead of a fixed attribute, since the attribute behind the
// field changes with the stored mode.
void UI_PARAM_register_tr_path_attributes() {
  for (const TrRow& row : kTrochoidalRows) UI_CAM_STATUS_register_key_attribute(row.id, tr_path_attribute);
}

int UI_PARAM__mto_tr_path(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const TrRow* row = row_of(item);
  auto* data = static_cast<UI_PARAM_tr_path_s*>(item ? item->data : nullptr);
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (!row || !data || !object) return 1;
  // Distance and percentage are both read whatever the mode is, so the value of the mode not in
  // use is at hand as well.
  UI_PARAM_load_mode_value(*data, object->ask_int(row->mode_attribute), object->ask_length(row->distance_attribute),
                           object->ask_real(row->percent_attribute));
  // Only the widths depend on the path pattern; the flag is left alone for the step ahead.
  if (is_width(*row)) data->enabled = object->ask_int(kPathPattern) == kTrochoidalPattern ? 1 : 0;
  return 1;
}

int UI_PARAM__mfr_tr_path(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const TrRow* row = row_of(item);
  auto* data = static_cast<UI_PARAM_tr_path_s*>(item ? item->data : nullptr);
  PARAM* object = UI_PARAM_item_object(dialog);
  // A substituted value is neither checked nor written, so the object keeps what it has.
  if (!row || !data || !object || data->substituted) return 1;
  // Must come before the writes: they take the distance or percent member, while the user's entry
  // is in the current member.
  UI_PARAM_keep_mode_value(*data, data->current);
  // A refusal returns before the first write, so mode and value cannot end up half stored.
  if (const char* message = refusal(dialog, *object, *row, *data)) return UI_PARAM_refuse(message);
  object->set_int(row->mode_attribute, data->mode);
  // Only the attribute of the chosen mode is written; the other one keeps its stored value.
  if (data->mode == UI_PARAM_kModeDistance) object->set_length(row->distance_attribute, data->distance);
  if (data->mode == UI_PARAM_kModePercent) object->set_real(row->percent_attribute, data->percent);
  return 1;
}

// Takes four entries: frame begin, menu, field, frame end. Starting at index 10, the menu is 11,
// the field 12, and 14 is returned. Without a row or data no entry is used.
int UI_PARAM__bld_tr_path(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  const TrRow* row = row_of(item);
  auto* data = static_cast<UI_PARAM_tr_path_s*>(item ? item->data : nullptr);
  if (!row || !data) return index;
  // The width items are greyed unless the path pattern is trochoidal; their
  // values are still checked and written.
  const bool sensitive = !is_width(*row) || data->enabled;
  MT_initialize_item(&entries[index], MT_KIND_FRAME_BEGIN, "");
  MT_item_s* menu = &entries[index + 1];
  UI_PARAM_add_mode_menu(menu, row->menu_text, UI_PARAM_kModeOptions, data);
  if (is_width(*row)) MT_add_callback(menu, MT_REASON_HOVER, tr_path_picture, data);
  menu->sensitive = sensitive;
  MT_item_s* field = &entries[index + 2];
  data->mode_attributes[UI_PARAM_kModeDistance] = row->distance_attribute;
  data->mode_attributes[UI_PARAM_kModePercent] = row->percent_attribute;
  // No fixed attribute is passed (-1), because the field stands for either of the two set just
  // above, depending on the mode.
  data->binding = UI_CAM_STATUS_add_real(field, &data->current, UI_PARAM_mode_label(data->mode),
                                         UI_PARAM_item_object(dialog), -1, row->id);
  UI_PARAM_add_value_callbacks(field, data);
  MT_add_callback(field, MT_REASON_HOVER, tr_path_picture, data);
  field->sensitive = sensitive;
  MT_initialize_item(&entries[index + 3], MT_KIND_FRAME_END, "");
  // The partner's check reads the toolkit through these two indices, so they must match the slots
  // filled above.
  data->menu_index = index + 1;
  data->field_index = index + 2;
  return index + 4;
}

// ---- Stepover Limit ------------------------------------------------------------------------

void* UI_PARAM__cre_tr_stepover_limit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(UI_PARAM_tr_stepover_limit_s, dialog);
  data->dialog = dialog;
  return data;
}

int UI_PARAM__mto_tr_stepover_limit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_tr_stepover_limit_s*>(item ? item->data : nullptr);
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (data && object) data->percent = object->ask_real(kStepoverLimit);
  return 1;
}

// Checks the percentage against the stepover and tool held by the object, and writes it only if it
// passes. Without data or an object it reports 1 and writes nothing.
int UI_PARAM__mfr_tr_stepover_limit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_tr_stepover_limit_s*>(item ? item->data : nullptr);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  if (const char* message = limit_refusal(*object, data->percent)) return UI_PARAM_refuse(message);
  object->set_real(kStepoverLimit, data->percent);
  return 1;
}

int UI_PARAM__bld_tr_stepover_limit(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<UI_PARAM_tr_stepover_limit_s*>(item ? item->data : nullptr);
  if (!data) return index;
  MT_item_s* field = &entries[index];
  // The limit has a single attribute, so it is named directly here, unlike the fields with a mode
  // menu.
  UI_CAM_STATUS_add_real(field, &data->percent, "Stepover Limit %", UI_PARAM_item_object(dialog), kStepoverLimit,
                         item->id ? item->id->id : 0);
  // This toolkit reports a confirmed field with reason 1 as well as 13.
  for (int reason : {MT_REASON_VALUE_CHANGED, MT_REASON_ACTIVATED})
    MT_add_callback(field, reason, limit_confirmed, data);
  MT_add_callback(field, MT_REASON_HOVER, limit_picture, data);
  // The confirm callback writes the value and sets the focus through this index.
  data->field_index = index;
  return index + 1;
}

// ---- registration of the pocket-direction query ----------------------------------------------

extern "C" {

// This setter and the two after it do the same, since the three items share one data struct. The
// data must exist already, as a null pointer is ignored, and the query must be set before the item
// is checked to have any effect.
void UI_PARAM_set_tr_path_width_ask_pocket_dir_cb(void* item_data, UI_PARAM_pocket_dir_fn query) {
  set_query(item_data, query);
}

void UI_PARAM_set_tr_path_min_width_ask_pocket_dir_cb(void* item_data, UI_PARAM_pocket_dir_fn query) {
  set_query(item_data, query);
}

void UI_PARAM_set_tr_path_stepover_ask_pocket_dir_cb(void* item_data, UI_PARAM_pocket_dir_fn query) {
  set_query(item_data, query);
}

}  // extern "C"
