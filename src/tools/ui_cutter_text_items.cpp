// The small items of the tool dialog. Each writes only what the user
// changed, so that an unchanged OK leaves the tool as it was.
#include "tools/ui_cutter_text_items.hpp"

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/param.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/units.hpp"
#include "platform/text.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_value_items.hpp"
#include "tools/ui_cutter_vocabulary.hpp"

namespace {

using ZQS::PARAM;

// Answers 0 for a null item or one without an id record, so the callers need no check of their own
// before they look up a label or an attribute.
int id_of(const UI_CSTD_custom_item_s* item) { return item && item->id ? item->id->id : 0; }
// A negative answer means the item has no attribute; the load and store functions test for it
// before they touch the tool.
int attribute_of(const UI_CSTD_custom_item_s* item) { return UI_CUTTER_ask_item_attribute(id_of(item)); }

// The cast is unchecked: T must be the type that the create function in the item's operations
// table allocated. An item whose create function answered null gives null here too, which is why
// each user tests the result.
template <typename T>
T* data_of(UI_CSTD_custom_item_s* item) {
  return static_cast<T*>(item ? item->data : nullptr);
}

// ---- texts (8034, 8042, 8091, 8110, 8114) and library references (8109, 8113) ----------

// The buffer of the item as its record holds it, and the toolkit's copy of
// the field's text, which the dialog fills when it stores.
template <int Size>
struct TextData {
  // Its size differs between the two instantiations, so create, load, store and build of one item
  // must all use the same one.
  char text[Size];
  int toolkit_index;  // library references: the field's toolkit index
  std::string* field;
};
using StringData = TextData<UI_CUTTER_kStringSize>;
using LibraryData = TextData<UI_CUTTER_kTextSize>;

// The string is made in the dialog's pool, as a separate object that the toolkit entry can point
// to. Load and store both accept a null string and then work on the buffer alone.
template <typename T>
void* create_text(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(T, dialog);
  if (data) {
    data->toolkit_index = -1;
    data->field = HOST_POOL_NEW(std::string, dialog->pool);
  }
  return data;
}

// A stored text longer than the buffer is read up to its size.
template <typename T>
int load_text(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<T>(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  const int attribute = attribute_of(item);
  if (!data || !tool || attribute < 0) return 1;
  platform::copy_bounded(data->text, sizeof data->text, tool->ask_string(attribute));
  // The field starts with the text as cut to the buffer, not the full stored one; store_text cuts
  // the stored text the same way before it compares.
  if (data->field) data->field->assign(data->text);
  return 1;
}

// An empty text removes the attribute; a typed text longer than the buffer
// is kept up to its size.
template <typename T>
int store_text(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<T>(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  const int attribute = attribute_of(item);
  if (!data || !tool || attribute < 0) return 1;
  // Goes through the buffer first, so that the typed text gets the same cut as the loaded one.
  // Without a field the buffer still holds the loaded text, and the comparison below finds no
  // change.
  if (data->field) platform::copy_bounded(data->text, sizeof data->text, *data->field);
  // strnlen keeps the read inside the buffer even if it holds no terminating null.
  const std::string text(data->text, strnlen(data->text, sizeof data->text));
  // The text as the field showed the stored one (up to the buffer's size
  // and to a character that ends a text) stands for it: unchanged, it is
  // left as the tool holds it.
  std::string stored = tool->ask_string(attribute).c_str();
  // One place is kept for the terminating null: with a buffer of 8, a stored text of 10 characters
  // is compared by its first 7. Without this cut, an untouched OK would see a difference and write
  // the shortened text over the full one.
  if (stored.size() >= sizeof data->text) stored.resize(sizeof data->text - 1);
  if (text == stored) return 1;
  if (text.empty()) {
    // Only a value the tool itself owns is removed. When the text it answers is not its own,
    // emptying the field changes nothing.
    if (tool->has_own(attribute)) tool->remove_own(attribute);
    return 1;
  }
  tool->set_string(attribute, text);
  return 1;
}

// The entry keeps the pointer and not a copy, so the string must outlive the dialog's entries;
// store_text reads the typed text from the same string.
MT_item_s* add_text_field(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index, int kind,
                          std::string* field) {
  MT_item_s* entry = &entries[index];
  MT_initialize_item(entry, kind, UI_CUTTER_ask_dialog_label(UI_PARAM_item_object(dialog), id_of(item)));
  entry->text_value = field;
  return entry;
}

// Like the other build functions, answers the next free index; the unchanged index tells the
// caller that no entry was used.
int build_string(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = data_of<StringData>(item);
  if (!data) return index;
  MT_item_s* entry = add_text_field(dialog, entries, item, index, MT_KIND_TEXT, data->field);
  // Hangs the field below the entry built just before it. The first entry has none, and index - 1
  // would be -1.
  if (index > 0) mtVaAddExtendedAttributes(entry, {{MT_ATTR_ATTACH_TOP_WIDGET, {1, index - 1}}});
  mtVaAddExtendedAttributes(entry, {{MT_ATTR_ATTACH_FORM, {2}}, {MT_ATTR_ATTACH_FORM, {3}}});
  return index + 1;
}

constexpr int kLibraryFieldAttribute = 18;
constexpr int kLibraryFieldValue = 15;

int build_library_text(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = data_of<LibraryData>(item);
  if (!data) return index;
  MT_item_s* entry = add_text_field(dialog, entries, item, index, MT_KIND_STRING, data->field);
  mtVaAddExtendedAttributes(entry, {{kLibraryFieldAttribute, {kLibraryFieldValue}}});
  data->toolkit_index = index;
  return index + 1;
}

// ---- toggles (8054, 8089) --------------------------------------------------------------------

struct ToggleData {
  // The toolkit entry points straight at this value, so it follows the toggle without a callback.
  int on;
  int touched;  // the user switched it since the load
};

void* create_toggle(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) { return UI_PARAM_NEW_ITEM_DATA(ToggleData, dialog); }

// On only when the tool holds a value of the attribute and it is true.
int load_toggle(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<ToggleData>(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  const int attribute = attribute_of(item);
  if (!data || !tool || attribute < 0) return 1;
  data->on = tool->has_attribute(attribute) && tool->ask_logical(attribute) ? 1 : 0;
  // A fresh load starts a new round: a switch made before it no longer counts as the user's
  // choice.
  data->touched = 0;
  return 1;
}

// Hands over both the state and whether the user touched it, since a toggle that is off can mean
// "false" or "no value".
int store_toggle(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<ToggleData>(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  const int attribute = attribute_of(item);
  if (data && tool && attribute >= 0) UI_CUTTER_write_toggle(*tool, attribute, data->on, data->touched != 0);
  return 1;
}

// Only records that a switch happened. Switching on and back off leaves the mark set, so the off
// state is then written as a deliberate false.
int toggle_switched(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  if (auto* data = static_cast<ToggleData*>(client)) data->touched = 1;
  return 0;
}

int build_toggle(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = data_of<ToggleData>(item);
  if (!data) return index;
  MT_item_s* entry = &entries[index];
  MT_initialize_item(entry, MT_KIND_TOGGLE, UI_CUTTER_ask_dialog_label(UI_PARAM_item_object(dialog), id_of(item)));
  entry->int_value = &data->on;
  MT_add_callback(entry, MT_REASON_VALUE_CHANGED, toggle_switched, data);
  return index + 1;
}

// ---- insert thickness by code (8070) ---------------------------------------------------------

constexpr int kThicknessCode = 1115;
constexpr int kThickness = 1106;

// One row gives the same nominal thickness in both units. The millimetre value is rounded to two
// decimals (0.0625 inch is 1.5875 mm, held as 1.59), so each unit reads its own column instead of
// converting.
struct Thickness {
  const char* entry;
  double mm;
  double inch;
};
constexpr Thickness kThicknesses[] = {
    {"01", 1.59, 0.0625},  {"T1", 1.98, 0.078125}, {"02", 2.38, 0.09375}, {"T2", 2.78, 0.109375},
    {"03", 3.18, 0.125},   {"T3", 3.97, 0.15625},  {"04", 4.76, 0.1875},  {"05", 5.56, 0.21875},
    {"06", 6.35, 0.25},    {"07", 7.94, 0.3125},   {"09", 9.52, 0.375},   {"11", 11.11, 0.4375},
    {"12", 12.7, 0.5},     {"??", -1.0, -1.0}};
// Ties the typed-thickness code to the last row, so that each smaller code has a row with real
// values.
static_assert(std::size(kThicknesses) == UI_CUTTER_kTypedThickness + 1);

bool inch_part() { return PART_ask_units() == PART_UNITS_INCH; }

struct ThicknessData {
  // -1 until the item is built; thickness_picked does nothing while it is negative.
  int toolkit_index;  // the value field
  int code;
  double thickness;
  UI_CSTD_s* dialog;
};

void* create_thickness(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(ThicknessData, dialog);
  if (data) {
    data->toolkit_index = -1;
    data->dialog = dialog;
  }
  return data;
}

// The code shown for a stored one: a code outside the menu shows "??" with
// the stored thickness.
int shown_code(const PARAM& tool) {
  const int code = tool.ask_int(kThicknessCode);
  return code >= 0 && code <= UI_CUTTER_kTypedThickness ? code : UI_CUTTER_kTypedThickness;
}

int load_thickness(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<ThicknessData>(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return 1;
  // The thickness is loaded even for a known code, so a stored value that departs from the table
  // is shown as it is.
  data->code = shown_code(*tool);
  data->thickness = tool->ask_length(kThickness);
  return 1;
}

// The thickness matches the code unless the code is "??"; what the dialog
// shows as loaded is not written again.
int store_thickness(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<ThicknessData>(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return 1;
  // Compares with what load_thickness would show, not with the raw code. A tool holding code 20
  // therefore keeps it on an untouched OK, and so does one whose thickness departs from its code.
  if (data->code == shown_code(*tool) && !UI_PARAM_differs(data->thickness, tool->ask_length(kThickness))) return 1;
  const int code = data->code >= 0 && data->code <= UI_CUTTER_kTypedThickness ? data->code : UI_CUTTER_kTypedThickness;
  const double coded = UI_CUTTER_thickness_of_code(code, inch_part());
  // When the stored code is 20 and the user only types another thickness, the shown code is 13 on
  // both sides, so just the thickness is written and 20 stays.
  if (code != shown_code(*tool)) UI_PARAM_set_int_if_changed(*tool, kThicknessCode, code);
  UI_PARAM_set_length_if_changed(*tool, kThickness, coded >= 0.0 ? coded : data->thickness);
  return 1;
}

// A coded pick shows its thickness read-only; "??" lets the user type one.
int thickness_picked(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<ThicknessData*>(client);
  if (!data || !cb || !cb->dialog || !call || data->toolkit_index < 0) return 0;
  // The menu's options were added in table order, so the picked position is the code itself.
  const int code = call->int_value;
  const double coded = UI_CUTTER_thickness_of_code(code, inch_part());
  if (coded >= 0.0) mtSetItemReal(cb->dialog, data->toolkit_index, coded);
  const bool typed = code == UI_CUTTER_kTypedThickness;
  mtChangeItemSensitivity(cb->dialog, data->toolkit_index, typed);
  // The focus is set after the field was made sensitive, and only when it accepts typing.
  if (typed) mtSetItemFocus(cb->dialog, data->toolkit_index);
  return 0;
}

// Uses three entries in a row (label, menu, value field), so the caller's array needs room for all
// three.
int build_thickness(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = data_of<ThicknessData>(item);
  if (!data) return index;
  MT_initialize_item(&entries[index], MT_KIND_LABEL, "Thickness");
  MT_item_s* menu = &entries[index + 1];
  MT_initialize_item(menu, MT_KIND_OPTION_MENU, "");
  menu->int_value = &data->code;
  // Must follow the table's order, because the menu writes its position into the code.
  for (const Thickness& row : kThicknesses) menu->options.emplace_back(row.entry);
  MT_add_callback(menu, MT_REASON_VALUE_CHANGED, thickness_picked, data);
  UI_CAM_STATUS_add_real(&entries[index + 2], &data->thickness, nullptr, UI_PARAM_item_object(dialog), -1,
                         id_of(item));
  // Sets at the start the state that thickness_picked keeps up later. It reads the code, so the
  // item has to be loaded before it is built.
  entries[index + 2].sensitive = data->code == UI_CUTTER_kTypedThickness;
  data->toolkit_index = index + 2;
  data->dialog = dialog;
  return index + 3;
}

// ---- groove tip angle (8080) -----------------------------------------------------------------

constexpr int kInsertShape = 1110;

// Read anew at each use. Loading and storing must see the same flag, or an untouched angle would
// seem to have changed its sign.
bool mirrored(UI_CSTD_s* dialog) { return UI_CUTTER_of(dialog)->mirrored != 0; }

// The angle shown for the stored one: degrees, negated for a mirrored tool.
double shown_tip_angle(UI_CSTD_s* dialog, const PARAM& tool, int attribute) {
  // A stored 0.5236 radians is shown as about 30, or about -30 for a mirrored tool.
  const double degrees = tool.ask_real(attribute) * UI_CUTTER_kDegreesPerRadian;
  return mirrored(dialog) ? -degrees : degrees;
}

// The record is a bare double, shared by the tip angle and the refreshing length; both are built
// by build_refreshing_real, which relies on that type.
void* create_real(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) { return UI_PARAM_NEW_ITEM_DATA(double, dialog); }

int load_tip_angle(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* degrees = data_of<double>(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  const int attribute = attribute_of(item);
  if (degrees && tool && attribute >= 0) *degrees = shown_tip_angle(dialog, *tool, attribute);
  return 1;
}

int store_tip_angle(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const auto* degrees = data_of<double>(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  const int attribute = attribute_of(item);
  if (!degrees || !tool || attribute < 0) return 1;
  // The comparison is made in shown degrees, after the same conversion as at load, so rounding
  // between radians and degrees alone does not cause a write.
  if (std::fabs(*degrees - shown_tip_angle(dialog, *tool, attribute)) <= EQ_ask_number_tolerance()) return 1;
  // Takes back the sign change made for display: -30 typed for a mirrored tool is stored as the
  // radians of +30.
  tool->set_real(attribute, (mirrored(dialog) ? -*degrees : *degrees) * UI_CUTTER_kRadiansPerDegreeFine);
  return 1;
}

// One real status item bound to the tool's attribute that refreshes the
// display when its value changes.
int build_refreshing_real(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  if (!data_of<double>(item)) return index;
  const int next = UI_CUTTER__bld_real(dialog, entries, item, index,
                                       UI_CUTTER_ask_dialog_label(UI_PARAM_item_object(dialog), id_of(item)),
                                       attribute_of(item));
  // The callback goes on only when an entry was really added; otherwise entries[index] would
  // belong to whatever is built next.
  if (next > index) MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, UI_CUTTER_refresh_display, nullptr);
  return next;
}

// Only inserts of shape 0 and 3 have a tip angle.
int build_tip_angle(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!tool) return index;
  const int shape = tool->ask_int(kInsertShape);
  // For other shapes no entry is added and the index stays. The loaded angle then has no field
  // that could change it, so store_tip_angle finds no difference.
  if (shape != 0 && shape != 3) return index;
  return build_refreshing_real(dialog, entries, item, index);
}

}  // namespace

// Keeps "no value" apart from false. Without the attribute, an untouched off toggle writes
// nothing, while one switched on and off again writes an explicit false. Once the attribute
// exists, the touched mark plays no part and only a differing value is written.
void UI_CUTTER_write_toggle(ZQS::PARAM& tool, int attribute, int on, bool touched) {
  if (!tool.has_attribute(attribute)) {
    if (on || touched) tool.set_logical(attribute, on != 0);
    return;
  }
  UI_PARAM_set_logical_if_changed(tool, attribute, on != 0);
}

double UI_CUTTER_thickness_of_code(int code, bool inch_part) {
  if (code < 0 || code >= UI_CUTTER_kTypedThickness) return -1.0;
  const Thickness& row = kThicknesses[code];
  return inch_part ? row.inch : row.mm;
}

// The functions of one table work on the same record, so create, load and store must be
// instantiated with the type that the build function casts to.
constexpr UI_PARAM_item_ops_s UI_CUTTER_string_item_ops = {create_text<StringData>, nullptr,      load_text<StringData>,
                                                           store_text<StringData>,  build_string, UI_PARAM__act_generic};
constexpr UI_PARAM_item_ops_s UI_CUTTER_library_text_ops = {create_text<LibraryData>, nullptr,
                                                            load_text<LibraryData>,   store_text<LibraryData>,
                                                            build_library_text,       UI_PARAM__act_generic};
constexpr UI_PARAM_item_ops_s UI_CUTTER_toggle_item_ops = {create_toggle, nullptr,      load_toggle,
                                                           store_toggle,  build_toggle, UI_PARAM__act_generic};
constexpr UI_PARAM_item_ops_s UI_CUTTER_thickness_code_ops = {create_thickness, nullptr,         load_thickness,
                                                              store_thickness,  build_thickness, UI_PARAM__act_generic};
constexpr UI_PARAM_item_ops_s UI_CUTTER_groove_tip_angle_ops = {create_real,     nullptr,         load_tip_angle,
                                                                store_tip_angle, build_tip_angle, UI_PARAM__act_generic};
// Shares the double record and the refreshing field with the tip angle, but loads and stores
// through the length functions, without the degrees and the mirrored sign.
constexpr UI_PARAM_item_ops_s UI_CUTTER_refreshing_length_ops = {create_real,           nullptr,
                                                                 UI_CUTTER__mto_length, UI_CUTTER__mfr_length,
                                                                 build_refreshing_real, UI_PARAM__act_generic};
