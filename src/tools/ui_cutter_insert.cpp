// The insert items of turning, grooving and threading tools. Every item's
// data starts with the toolkit index of the entry that holds its value while
// shown (UI_CUTTER_turn_item_head_s), so that the holder angle can read what
// the dialog shows now.
#include "tools/ui_cutter_insert.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/param_set.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/dialog.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_holder_angle.hpp"
#include "tools/ui_cutter_value_items.hpp"

namespace {

using ZQS::PARAM;

// The insert data of a tool passes through per-item functions that the operation tables at the end
// tie together. Load copies tool attributes into item data, turning radians into degrees. Build
// adds menus and fields bound to that data, so load has to come first, and store converts the data
// back into attributes. While the dialog runs, callbacks keep dependent fields in step, and a new
// shape, position or nose angle also moves the holder angle. The shape stored in the tool decides
// which dimension fields appear, so a new shape ends the event loop for a rebuild.
constexpr int kInsertShape = 1110;
constexpr int kInsertPosition = 1045;
constexpr int kNoseAngle = 1113;
constexpr int kCutEdgeLength = 1114;
constexpr int kSizeKind = 1122;
constexpr int kReliefOption = 1116;
constexpr int kReliefAngle = 1019;

constexpr int kNoseAngleItem = 8058;
// This code means a round insert only for turning tools, whose shape codes are places in
// kTurningShapes. A round insert has no nose angle and no size entry, but it shows its diameter
// and holder control fields instead.
constexpr int kRoundInsert = 12;
constexpr int kTriangle = 14;
constexpr int kUserDefinedInsert = 17;

// A shape's place in this list is the code stored in the tool, because the menu is bound directly
// to the code. Reordering or inserting entries would change the meaning of stored tools, and would
// also break kNoseAngles, the three shape constants above and the shape tests further down.
constexpr const char* kTurningShapes[] = {
    "A (Parallelogram 85)", "B (Parallelogram 82)", "C (Diamond 80)",  "C (Diamond 100)", "D (Diamond 55)",
    "E (Diamond 75)",       "H (Hexagon 120)",      "K (Parallelogram 55)", "L (Rectangle)", "M (Diamond 86)",
    "O (Octagon 135)",      "P (Pentagon 108)",     "R (Round)",       "S (Square)",      "T (Triangle)",
    "V (Diamond 35)",       "W (Trigon 80)",        "X (User Defined)"};
// Degrees, parallel to kTurningShapes: code 4, "D (Diamond 55)", finds 55 here. The round insert
// at 12 has 0, and the user defined shape starts from 80, which the user may then edit.
constexpr double kNoseAngles[] = {85, 82, 80, 100, 55, 75, 120, 55, 90, 86, 135, 108, 0, 90, 60, 35, 80, 80};
// As with the turning shapes, the position is the stored code. UI_CUTTER_insert_subtype and
// shown_for test these numbers, so code 2 here, "Ring Type Joint", must keep its place.
constexpr const char* kGroovingShapes[] = {"Standard", "Full Nose Radius", "Ring Type Joint", "User Defined"};
constexpr const char* kThreadingShapes[] = {"Standard", "Trapezoidal"};

struct ReliefOption {
  const char* label;
  double angle;  // degrees; the last option's angle is the user's
};
// The index is the stored relief option, so the order has to stay as it is although "N" comes
// before "P" and "O". The 0 of the last row is never put into the field, because relief_changed
// takes angles only from rows below kOtherRelief.
constexpr ReliefOption kReliefOptions[] = {{"A (3)", 3},   {"B (5)", 5},   {"C (7)", 7},   {"D (15)", 15},
                                           {"E (20)", 20}, {"F (25)", 25}, {"G (30)", 30}, {"N (0)", 0},
                                           {"P (11)", 11}, {"O (other)", 0}};
constexpr int kOtherRelief = 9;

// Cut edge length has to stay first: shapes without inscribed circle sizes offer just this entry,
// and kind 0 is the fallback for a stored kind that the menu lacks.
constexpr const char* kSizeKinds[] = {"Cut Edge Length", "Inscr. Circle (I.C.)", "I.C. ANSI"};

// The cast is unchecked, so T has to be the type that the item's own create function allocated. A
// missing item gives null, which the callers test before use.
template <typename T>
T* data_of(UI_CSTD_custom_item_s* item) {
  return static_cast<T*>(item ? item->data : nullptr);
}

// An item without an id gives 0. No row of the dimension or limit tables has that id, so the
// lookups then fail and the callers do nothing for the item.
int id_of(const UI_CSTD_custom_item_s* item) { return item && item->id ? item->id->id : 0; }

// This is the shape the tool holds, not one just picked in the menu. The build functions choose
// their entries by it, so a pick affects them only after store_shape has written it.
int stored_shape(const PARAM& tool) { return tool.ask_int(kInsertShape); }

bool is_turning(const PARAM& tool) { return CUTTER_ask_type(&tool) == CUTTER_TYPE_TURN; }

void redraw() { DSS_REFRSH_refresh_display(); }

void add_label(MT_item_s* entry, const char* text) { MT_initialize_item(entry, MT_KIND_LABEL, text); }

// ---- Insert Shape (8056) ----------------------------------------------------------------------

struct ShapeData {
  UI_CUTTER_turn_item_head_s head;
  int code;
  // Toolkit callbacks receive only the item data as client pointer. Keeping the dialog here lets
  // them reach the tool and the other items.
  UI_CSTD_s* dialog;
};
// UI_CUTTER_ask_insert_shape reads the code as the value of an int item.
static_assert(offsetof(ShapeData, code) == offsetof(UI_CUTTER_turn_int_item_s, value));

// Shared by the item types that have both a head and a dialog member. The index starts at -1,
// meaning not built, so that code which looks up the entry before a build does not take entry 0
// for it.
template <typename T>
void* create_head(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  T* data = UI_PARAM_NEW_ITEM_DATA(T, dialog);
  data->head.toolkit_index = -1;
  data->dialog = dialog;
  return data;
}

int load_shape(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<ShapeData>(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (data && tool) data->code = stored_shape(*tool);
  return 1;
}

int store_shape(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<ShapeData>(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return 1;
  // The subtype is derived from the shape and has to change together with it. A turning tool with
  // code 12 gets subtype 2, and its other shapes get 1.
  CUTTER_set_subtype(tool, UI_CUTTER_insert_subtype(CUTTER_ask_type(tool), data->code));
  tool->set_int(kInsertShape, data->code);
  return 1;
}

// A new shape: a turning tool takes the shape's nose angle and its holder
// follows; then the dialog ends its event loop to be built for the shape.
int shape_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<ShapeData*>(client);
  PARAM* tool = data ? UI_PARAM_item_object(data->dialog) : nullptr;
  if (!tool || !cb) return 0;
  // The callback's own value is preferred as the new choice; the item data serves when the toolkit
  // passes no call data.
  const int shape = call ? call->int_value : data->code;
  if (is_turning(*tool)) {
    const double nose = UI_CUTTER_insert_nose_angle(shape);
    const int nose_index = UI_CUTTER_turn_item_index(data->dialog, kNoseAngleItem);
    // The nose field is missing while the current shape is round, and its index is then -1. The
    // tool still gets the new angle below, so the rebuilt dialog can load it.
    if (cb->dialog && nose_index >= 0) mtSetItemReal(cb->dialog, nose_index, nose);
    tool->set_real(kNoseAngle, nose * UI_CUTTER_kRadiansPerDegree);
    UI_CUTTER_style_follows_shape(cb->dialog, data->dialog, shape);
    UI_CUTTER_update_holder_angle(cb->dialog, data->dialog);
  }
  mtEndEventLoop(cb->dialog, data->head.toolkit_index);
  redraw();
  return 0;
}

// Takes the first free entry and returns the next one, as the other build functions do. Starting
// at 5, the label goes to 5, the menu to 6 and the result is 7. An early return hands the index
// back unchanged, so that no gap is left in the entries.
int build_shape(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = data_of<ShapeData>(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return index;
  const int type = CUTTER_ask_type(tool);
  const bool own_shapes = type == CUTTER_TYPE_GROOVE || type == CUTTER_TYPE_THREAD;
  add_label(&entries[index++], own_shapes ? "Insert Shape" : "ISO Insert Shape");
  MT_item_s* menu = &entries[index];
  MT_initialize_item(menu, MT_KIND_OPTION_MENU, "");
  menu->int_value = &data->code;
  if (type == CUTTER_TYPE_GROOVE)
    menu->options.assign(std::begin(kGroovingShapes), std::end(kGroovingShapes));
  else if (type == CUTTER_TYPE_THREAD)
    menu->options.assign(std::begin(kThreadingShapes), std::end(kThreadingShapes));
  else
    menu->options.assign(std::begin(kTurningShapes), std::end(kTurningShapes));
  MT_add_callback(menu, MT_REASON_VALUE_CHANGED, shape_changed, data);
  // The index is that of the menu, not of the label before it, because the menu's entry holds the
  // value that others ask for.
  data->head.toolkit_index = index;
  return index + 1;
}

// ---- Insert Position (8072) -------------------------------------------------------------------

struct PositionData {
  UI_CUTTER_turn_item_head_s head;
  int option;
  UI_CSTD_s* dialog;
};

// Load and store both depend on this flag, so it has to be the same at both times. A position 1
// loaded unmirrored as option 0 and stored mirrored would come back as 2.
bool mirrored(UI_CSTD_s* dialog) { return UI_CUTTER_of(dialog)->mirrored != 0; }

int load_position(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<PositionData>(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return 1;
  const int stored = tool->ask_int(kInsertPosition);
  // Positions are stored as 1 and 2, options count from 0, and a mirrored tool swaps the two.
  // Stored 1 shows as "Topside" normally (1 - 1 = 0) but as "Underside" when mirrored (2 - 1 = 1).
  // store_position applies the exact inverse.
  data->option = mirrored(dialog) ? 2 - stored : stored - 1;
  return 1;
}

int store_position(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<PositionData>(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (data && tool) tool->set_int(kInsertPosition, mirrored(dialog) ? 2 - data->option : data->option + 1);
  return 1;
}

// The position is part of the relation between orient and holder angle, so the holder angle is
// derived again at once. The position attribute itself is left to store_position.
int position_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<PositionData*>(client);
  if (!data || !cb) return 0;
  UI_CUTTER_update_holder_angle(cb->dialog, data->dialog);
  redraw();
  return 0;
}

int build_position(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = data_of<PositionData>(item);
  if (!data) return index;
  MT_item_s* menu = &entries[index];
  MT_initialize_item(menu, MT_KIND_OPTION_MENU, "Insert Position");
  menu->int_value = &data->option;
  menu->options = {"Topside", "Underside"};
  menu->option_bitmaps = {"clw", "cclw"};
  MT_add_callback(menu, MT_REASON_VALUE_CHANGED, position_changed, data);
  data->head.toolkit_index = index;
  return index + 1;
}

// ---- insert dimensions ------------------------------------------------------------------------

// Length: through the tool value items' length transfer.
enum class Accessor : unsigned char { Real, Length, Angle, ByType, ByTypeDegrees };

// Which tools and shape codes show a dimension.
enum class Shown : unsigned char {
  NoseRadius,       // turning: shape not 12; threading: code 0
  NotCode2,
  Always,
  Code0,
  Code3,
  Code0Or1,
  NoseWidth,        // grooving: code 2; threading: code 1
  SideAngles,       // threading: always; grooving: code 2 or 3
  Round,            // code 12
};

// One row drives create, load, store and build of an item, so a new dimension needs only a row
// here, inserted in id order. Two rows may share an attribute, as 8074 and 8075 do with 1022,
// differing in accessor and visibility.
struct DimensionRow {
  int id;
  const char* label;
  int attribute;
  Accessor accessor;
  Shown shown;
  // Whether an edit of the field also refreshes the graphics display through
  // UI_CUTTER_refresh_display.
  bool redraw;
};

// Rows in ascending id order.
constexpr DimensionRow kDimensions[] = {
    {8059, "(R) Nose Radius", 1037, Accessor::Real, Shown::NoseRadius, true},
    {8060, "(D) Diameter", 1111, Accessor::ByType, Shown::Round, false},
    {8061, "(HA) Holder Control Angle", 1112, Accessor::ByTypeDegrees, Shown::Round, false},
    {8062, "(HW) Holder Control Width", 1021, Accessor::ByType, Shown::Round, false},
    {8074, "(IW) Insert Width", 1022, Accessor::Real, Shown::NotCode2, true},
    {8075, "Insert Width", 1022, Accessor::Length, Shown::Always, true},
    {8076, "(R) Radius", 1130, Accessor::Real, Shown::Code0, true},
    {8077, "(LR) Left Radius", 1030, Accessor::Real, Shown::Code3, true},
    {8078, "(RR) Right Radius", 1031, Accessor::Real, Shown::Code3, true},
    {8079, "(SA) Side Angle", 1131, Accessor::Angle, Shown::Code0Or1, true},
    {8081, "(NW) Nose Width", 1023, Accessor::Real, Shown::NoseWidth, false},
    {8082, "(LA) Left Angle", 1100, Accessor::Angle, Shown::SideAngles, true},
    {8083, "(RA) Right Angle", 1101, Accessor::Angle, Shown::SideAngles, true},
};

// The binary search relies on the ascending ids. It stops at the first id not below the wanted
// one, so the equality test is needed: 8080 is not in the table, lands on 8081 and gives null.
const DimensionRow* find_dimension(int id) {
  auto it = std::lower_bound(std::begin(kDimensions), std::end(kDimensions), id,
                             [](const DimensionRow& row, int wanted) { return row.id < wanted; });
  return it != std::end(kDimensions) && it->id == id ? it : nullptr;
}

// The rules that test the code alone do not look at the tool type, although one number means
// different shapes: code 2 is "Ring Type Joint" for grooving and "C (Diamond 80)" for turning. A
// row with such a rule therefore belongs only in dialogs of the tool type it was written for.
bool shown_for(Shown shown, int type, int code) {
  switch (shown) {
    case Shown::NoseRadius:
      return (type == CUTTER_TYPE_TURN && code != kRoundInsert) || (type == CUTTER_TYPE_THREAD && code == 0);
    case Shown::NotCode2: return code != 2;
    case Shown::Always: return true;
    case Shown::Code0: return code == 0;
    case Shown::Code3: return code == 3;
    case Shown::Code0Or1: return code == 0 || code == 1;
    case Shown::NoseWidth:
      return (type == CUTTER_TYPE_GROOVE && code == 2) || (type == CUTTER_TYPE_THREAD && code == 1);
    case Shown::SideAngles:
      return type == CUTTER_TYPE_THREAD || (type == CUTTER_TYPE_GROOVE && (code == 2 || code == 3));
    case Shown::Round: return code == kRoundInsert;
  }
  return false;
}

// The core's type of an attribute read "by type": lengths (16) go through
// the length accessor, every other description (6, or none known) as a real.
bool described_as_length(int attribute) {
  PARAM_att_info_s info;
  try {
    PARAM_ask_att_by_index(attribute, &info);
  } catch (const host::Error&) {
    return false;
  }
  return info.type == PARAM_type_double_length;
}

// One real: the length rows share the tool value items' length transfer,
// which reads and writes the real at the start of the data.
struct DimensionData {
  double value;
};

double read_dimension(const PARAM& tool, const DimensionRow& row) {
  switch (row.accessor) {
    case Accessor::Real: return tool.ask_real(row.attribute);
    // Length rows never get here, since load_dimension hands them to the shared transfer first.
    // write_dimension likewise leaves them alone because store_dimension does the same.
    case Accessor::Length: break;
    case Accessor::Angle: return tool.ask_real(row.attribute) * UI_CUTTER_kDegreesPerRadian;
    case Accessor::ByType:
    case Accessor::ByTypeDegrees: {
      const double value =
          described_as_length(row.attribute) ? tool.ask_length(row.attribute) : tool.ask_real(row.attribute);
      return row.accessor == Accessor::ByTypeDegrees ? value * UI_CUTTER_kDegreesPerRadian : value;
    }
  }
  return 0.0;
}

void write_dimension(PARAM& tool, const DimensionRow& row, double value) {
  switch (row.accessor) {
    case Accessor::Real: tool.set_real(row.attribute, value); return;
    case Accessor::Length: return;
    case Accessor::Angle: tool.set_real(row.attribute, value * UI_CUTTER_kRadiansPerDegree); return;
    case Accessor::ByType:
    case Accessor::ByTypeDegrees: {
      const double stored = row.accessor == Accessor::ByTypeDegrees ? value * UI_CUTTER_kRadiansPerDegree : value;
      if (described_as_length(row.attribute))
        tool.set_length(row.attribute, stored);
      else
        tool.set_real(row.attribute, stored);
      return;
    }
  }
}

// An id without a row gets no data. The later steps check for both row and data, so such an item
// is passed over quietly.
void* create_dimension(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (!find_dimension(id_of(item))) return nullptr;
  return UI_PARAM_NEW_ITEM_DATA(DimensionData, dialog);
}

int load_dimension(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const DimensionRow* row = find_dimension(id_of(item));
  if (row && row->accessor == Accessor::Length) return UI_CUTTER__mto_length(dialog, item);
  auto* data = data_of<DimensionData>(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (row && data && tool) data->value = read_dimension(*tool, *row);
  return 1;
}

// Visibility is not tested here. A dimension hidden for the current shape is written back with the
// value it was loaded with, so hiding a field does not clear its attribute.
int store_dimension(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const DimensionRow* row = find_dimension(id_of(item));
  if (row && row->accessor == Accessor::Length) return UI_CUTTER__mfr_length(dialog, item);
  auto* data = data_of<DimensionData>(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (row && data && tool) write_dimension(*tool, *row, data->value);
  return 1;
}

int build_dimension(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  const DimensionRow* row = find_dimension(id_of(item));
  auto* data = data_of<DimensionData>(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!row || !data || !tool) return index;
  // A hidden dimension takes no entry, and returning the index unchanged lets the next item use
  // the place.
  if (!shown_for(row->shown, CUTTER_ask_type(tool), stored_shape(*tool))) return index;
  UI_CAM_STATUS_add_real(&entries[index], &data->value, row->label, tool, row->attribute, row->id);
  if (row->redraw) MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, UI_CUTTER_refresh_display, nullptr);
  return index + 1;
}

// ---- Nose Angle (8058) ------------------------------------------------------------------------

struct NoseData {
  UI_CUTTER_turn_item_head_s head;
  double degrees;
  UI_CSTD_s* dialog;
};

// The attribute is in radians and the field in degrees, so 0.6109 in the tool shows as about 35.
int load_nose(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<NoseData>(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return 1;
  // A triangle is always 60 degrees, whatever the tool holds.
  data->degrees = is_turning(*tool) && stored_shape(*tool) == kTriangle
                      ? UI_CUTTER_insert_nose_angle(kTriangle)
                      : tool->ask_real(kNoseAngle) * UI_CUTTER_kDegreesPerRadian;
  return 1;
}

int store_nose(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<NoseData>(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (data && tool) tool->set_real(kNoseAngle, data->degrees * UI_CUTTER_kRadiansPerDegree);
  return 1;
}

int nose_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<NoseData*>(client);
  if (!data || !cb) return 0;
  UI_CUTTER_update_holder_angle(cb->dialog, data->dialog);
  redraw();
  return 0;
}

int build_nose(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = data_of<NoseData>(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return index;
  // The data can outlive one build pass, so an index from an earlier pass is cleared before the
  // round insert returns early. Otherwise shape_changed could write the nose angle into an entry
  // that now belongs to another item.
  data->head.toolkit_index = -1;
  const int shape = stored_shape(*tool);
  if (shape == kRoundInsert) return index;
  UI_CAM_STATUS_add_real(&entries[index], &data->degrees, "Nose Angle", tool, kNoseAngle, id_of(item));
  // Named shapes fix their angle, so the field only displays it. The user defined shape alone
  // opens it for editing.
  entries[index].sensitive = shape == kUserDefinedInsert;
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, nose_changed, data);
  data->head.toolkit_index = index;
  return index + 1;
}

// ---- Size (8069) ------------------------------------------------------------------------------

struct SizeData {
  UI_CUTTER_turn_item_head_s head;  // the value's entry
  int kind;
  double value;
  UI_CSTD_s* dialog;
};

// The tool keeps the size as a cut edge length whatever kind is shown, and the value is converted
// for display. The kind has to be brought into range before that, because the conversion depends
// on it: a stored kind 2 on shape 1, which offers one kind, becomes 0 and shows the edge length.
int load_size(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<SizeData>(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return 1;
  // A stored kind the shape's menu does not offer shows the cut edge length,
  // so that an unchanged OK writes back what the tool holds.
  const int shape = stored_shape(*tool);
  const int kinds = UI_CUTTER_insert_has_ic_sizes(shape) ? 3 : 1;
  data->kind = tool->ask_int(kSizeKind);
  if (data->kind < 0 || data->kind >= kinds) data->kind = 0;
  data->value = CUTTER_convert_cut_edge_length2ic(shape, tool->ask_real(kNoseAngle), data->kind,
                                                  tool->ask_real(kCutEdgeLength));
  return 1;
}

// The shape and nose angle the dialog holds now (its items' data once the
// values are taken from the toolkit), else the tool's.
int store_size(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<SizeData>(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return 1;
  // Shape and nose angle come from the dialog's items where it has them, so the conversion does
  // not depend on whether those items were already stored. With an old angle, an inscribed circle
  // would give the wrong edge length.
  const auto* nose = static_cast<const NoseData*>(UI_CSTD_entry<59>(dialog)(dialog, kNoseAngleItem));
  int code = 0;
  UI_CUTTER_ask_insert_shape(dialog, &code);
  // Both sources have to give radians: the item holds degrees and is converted, while the
  // attribute is in radians already.
  const double nose_angle = nose ? nose->degrees * UI_CUTTER_kRadiansPerDegree : tool->ask_real(kNoseAngle);
  const double edge = CUTTER_convert_ic2cut_edge_length(code, nose_angle, data->kind, data->value);
  tool->set_int(kSizeKind, data->kind);
  tool->set_real(kCutEdgeLength, edge);
  return 1;
}

// Uses three entries: from 10, the label is 10, the menu 11, the value 12 and the result 13. The
// head keeps 12, the entry of the number rather than of the menu.
int build_size(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = data_of<SizeData>(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return index;
  data->head.toolkit_index = -1;
  const int shape = stored_shape(*tool);
  if (shape == kRoundInsert) return index;
  add_label(&entries[index++], "Size");
  MT_item_s* menu = &entries[index++];
  MT_initialize_item(menu, MT_KIND_OPTION_MENU, "");
  const int kinds = UI_CUTTER_insert_has_ic_sizes(shape) ? 3 : 1;
  if (data->kind < 0 || data->kind >= kinds) data->kind = 0;
  menu->int_value = &data->kind;
  menu->options.assign(kSizeKinds, kSizeKinds + kinds);
  MT_add_callback(menu, MT_REASON_VALUE_CHANGED, UI_CUTTER_refresh_display, nullptr);
  UI_CAM_STATUS_add_real(&entries[index], &data->value, "", tool, kCutEdgeLength, id_of(item));
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, UI_CUTTER_refresh_display, nullptr);
  data->head.toolkit_index = index;
  return index + 1;
}

// ---- Relief Angle (8071) ----------------------------------------------------------------------

struct ReliefData {
  UI_CUTTER_turn_item_head_s head;  // the angle's entry
  int option;
  double degrees;
  UI_CSTD_s* dialog;
};

// The angle comes from the tool even for a named option, not from kReliefOptions. Option 2 with 8
// degrees stored therefore shows 8 in the locked field until an option is chosen.
int load_relief(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<ReliefData>(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return 1;
  data->option = tool->ask_int(kReliefOption);
  data->degrees = tool->ask_real(kReliefAngle) * UI_CUTTER_kDegreesPerRadian;
  return 1;
}

int store_relief(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<ReliefData>(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return 1;
  tool->set_int(kReliefOption, data->option);
  tool->set_real(kReliefAngle, data->degrees * UI_CUTTER_kRadiansPerDegree);
  return 1;
}

// A named option puts its angle into the field and locks it; "O (other)"
// opens the field for the user's angle.
int relief_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<ReliefData*>(client);
  if (!data || !cb || !cb->dialog || !call || data->head.toolkit_index < 0) return 0;
  const int option = call->int_value;
  const int field = data->head.toolkit_index;
  if (option >= 0 && option < kOtherRelief) {
    mtSetItemReal(cb->dialog, field, kReliefOptions[option].angle);
    mtChangeItemSensitivity(cb->dialog, field, false);
  } else if (option == kOtherRelief) {
    mtChangeItemSensitivity(cb->dialog, field, true);
    mtSetItemFocus(cb->dialog, field);
  }
  return 0;
}

int build_relief(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = data_of<ReliefData>(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data) return index;
  add_label(&entries[index++], "##08Relief Angle");
  MT_item_s* menu = &entries[index++];
  MT_initialize_item(menu, MT_KIND_OPTION_MENU, "");
  // A stored option outside the menu shows the user's angle.
  if (data->option < 0 || data->option > kOtherRelief) data->option = kOtherRelief;
  menu->int_value = &data->option;
  for (const ReliefOption& option : kReliefOptions) menu->options.emplace_back(option.label);
  MT_add_callback(menu, MT_REASON_VALUE_CHANGED, relief_changed, data);
  UI_CAM_STATUS_add_real(&entries[index], &data->degrees, "", tool, kReliefAngle, id_of(item));
  // The same rule as in relief_changed, applied at the start because that callback runs only on a
  // change.
  entries[index].sensitive = data->option == kOtherRelief;
  data->head.toolkit_index = index;
  return index + 1;
}

// ---- reach limits (8063-8067) -----------------------------------------------------------------

struct LimitRow {
  int id;
  const char* label;
  int toggle;  // integer attribute
  int value;   // length attribute
};
constexpr LimitRow kLimits[] = {
    {8063, "Max Depth", 1103, 1032},      {8064, "Max Tool Reach", 1119, 1118},
    {8065, "Min Boring Dia", 1121, 1120}, {8066, "Min Facing Dia", 1144, 1143},
    {8067, "Max Facing Dia", 1146, 1145},
};

// A linear search, so the limit rows, unlike the dimension rows, need no particular order.
const LimitRow* find_limit(int id) {
  for (const LimitRow& row : kLimits)
    if (row.id == id) return &row;
  return nullptr;
}

struct LimitData {
  UI_CUTTER_turn_item_head_s head;  // the value's entry
  int on;
  double value;
};

void* create_limit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (!find_limit(id_of(item))) return nullptr;
  auto* data = UI_PARAM_NEW_ITEM_DATA(LimitData, dialog);
  data->head.toolkit_index = -1;
  return data;
}

int load_limit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const LimitRow* row = find_limit(id_of(item));
  auto* data = data_of<LimitData>(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!row || !data || !tool) return 1;
  data->on = tool->ask_int(row->toggle);
  data->value = tool->ask_length(row->value);
  return 1;
}

// The value is written as the value + 1 first: a value equal to the one the
// tool inherits becomes the tool's own all the same.
int store_limit(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const LimitRow* row = find_limit(id_of(item));
  auto* data = data_of<LimitData>(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!row || !data || !tool) return 1;
  tool->set_length(row->value, data->value + 1.0);
  tool->set_length(row->value, data->value);
  tool->set_int(row->toggle, data->on);
  return 1;
}

// Switching a limit off only greys out its number and does not clear it. Switching it on also
// moves the focus to the field for typing.
int limit_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<LimitData*>(client);
  if (!data || !cb || !cb->dialog || !call || data->head.toolkit_index < 0) return 0;
  mtChangeItemSensitivity(cb->dialog, data->head.toolkit_index, call->int_value != 0);
  if (call->int_value) mtSetItemFocus(cb->dialog, data->head.toolkit_index);
  return 0;
}

int build_limit(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  const LimitRow* row = find_limit(id_of(item));
  auto* data = data_of<LimitData>(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!row || !data) return index;
  MT_item_s* toggle = &entries[index++];
  MT_initialize_item(toggle, MT_KIND_TOGGLE, row->label);
  toggle->int_value = &data->on;
  MT_add_callback(toggle, MT_REASON_VALUE_CHANGED, limit_toggled, data);
  UI_CAM_STATUS_add_real(&entries[index], &data->value, " ", tool, row->value, row->id);
  entries[index].sensitive = data->on != 0;
  data->head.toolkit_index = index;
  return index + 1;
}

}  // namespace

// A code outside the table gives 0.0, the same answer as the round insert, so a result of 0 does
// not tell the two apart.
double UI_CUTTER_insert_nose_angle(int shape) {
  return shape >= 0 && shape < static_cast<int>(std::size(kNoseAngles)) ? kNoseAngles[shape] : 0.0;
}

// Grooving codes 0 to 3 map to subtypes 1, 3, 2 and 4, so "Full Nose Radius" (1) becomes 3 and
// "Ring Type Joint" (2) becomes 2. For threading, only "Trapezoidal" differs, with 4. Codes
// without a special case fall back to 1.
int UI_CUTTER_insert_subtype(int tool_type, int shape) {
  if (tool_type == CUTTER_TYPE_GROOVE) {
    constexpr int kGrooving[] = {1, 3, 2, 4};
    return shape >= 0 && shape < 4 ? kGrooving[shape] : 1;
  }
  if (tool_type == CUTTER_TYPE_THREAD) return shape == 1 ? 4 : 1;
  return shape == kRoundInsert ? 2 : 1;
}

// Answers only for ids in kDimensions. Nose angle, size and the other items with their own build
// functions give false here even when the dialog shows them.
bool UI_CUTTER_insert_item_shown(int item_id, int tool_type, int shape) {
  const DimensionRow* row = find_dimension(item_id);
  return row && shown_for(row->shown, tool_type, shape);
}

// The parallelograms and the rectangle are sized by cut edge length alone. Any other code gives
// true, even one outside the shape list, and so gets three size kinds.
bool UI_CUTTER_insert_has_ic_sizes(int shape) { return !(shape == 0 || shape == 1 || shape == 7 || shape == 8); }

constexpr UI_PARAM_item_ops_s UI_CUTTER_insert_shape_ops = {create_head<ShapeData>, nullptr,     load_shape,
                                                            store_shape,            build_shape, UI_PARAM__act_generic};
constexpr UI_PARAM_item_ops_s UI_CUTTER_insert_position_ops = {create_head<PositionData>, nullptr,
                                                               load_position,             store_position,
                                                               build_position,            UI_PARAM__act_generic};
// One table serves the whole range of dimension items; its functions find the row by the item's
// id. UI_CUTTER_limit_ops does the same for the five reach limits.
constexpr UI_PARAM_item_ops_s UI_CUTTER_insert_value_ops = {create_dimension, nullptr,         load_dimension,
                                                            store_dimension,  build_dimension, UI_PARAM__act_generic};
constexpr UI_PARAM_item_ops_s UI_CUTTER_nose_angle_ops = {create_head<NoseData>, nullptr,    load_nose,
                                                          store_nose,            build_nose, UI_PARAM__act_generic};
constexpr UI_PARAM_item_ops_s UI_CUTTER_insert_size_ops = {create_head<SizeData>, nullptr,    load_size,
                                                           store_size,            build_size, UI_PARAM__act_generic};
constexpr UI_PARAM_item_ops_s UI_CUTTER_relief_angle_ops = {create_head<ReliefData>, nullptr,
                                                            load_relief,             store_relief,
                                                            build_relief,            UI_PARAM__act_generic};
constexpr UI_PARAM_item_ops_s UI_CUTTER_limit_ops = {create_limit, nullptr,     load_limit,
                                                     store_limit,  build_limit, UI_PARAM__act_generic};
