// The simple value items: one row per item id says which entry the item
// shows, which attribute it reads and writes and how, what it refuses with
// which message, whether it writes only a changed value, and the preview
// pictures and sensitivity of its entry. Every row is served by the same five
// functions.
#include "param_items/ui_param_value_items.hpp"

#include <algorithm>
#include <iterator>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_cstd_picture.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/param.hpp"

namespace {

using ZQS::PARAM;

enum class Entry : unsigned char { StatusReal, StatusInteger, Toggle, Option };

// How the attribute is read and written.
enum class Access : unsigned char {
  Real,          // ask real, set real
  Length,        // ask length, set length
  RealAsLength,  // ask real, set length
  Int,           // ask integer, set integer; a toggle shows the value unchanged
  IntOnOff,      // a toggle: non-zero is on, written as 0 or 1
};

enum class Check : unsigned char {
  None,
  NotNegative,         // v < -tol is refused
  NotNegativeExactly,  // v < 0 is refused, no tolerance
  Percent,             // v < -tol or v > 100 + tol is refused
  Angle,               // v < 0 or v > 90 is refused, no tolerance
};

enum class Store : unsigned char { Always, IfChanged };

enum class Sensitivity : unsigned char {
  Always,
  CollisionCheck,       // sensitive when the object lacks logical 5550 or 5550 is true
  CsysPurposeIsNotOne,  // sensitive only when int 66 is not 1
};

// How a stored option value maps to the shown option.
enum class OptionRule : unsigned char {
  Index,         // the value is the option index; another value shows option 0 and is kept
  OneToThree,    // values other than 1, 2 and 3 show option 0, which is then written
  WhenDefined,   // as Index, read only when the object has the attribute (else option 0)
};

// Reasons on which an entry shows its preview picture.
constexpr unsigned kOnHover = 1u << 0;
constexpr unsigned kOnChange = 1u << 1;  // reasons 1 and 13: a toggle flipped, an option chosen

struct Options {
  int count;
  const char* const* labels;
  const char* const* bitmaps;  // null: none
  const int* pictures;         // per option; null: none
};

struct ValueRow {
  int id;
  int created = 0;  // the item's creation-field code
  Entry entry = Entry::StatusReal;
  const char* text = "";
  int attribute = 0;
  Access access = Access::Length;
  Check check = Check::None;
  const char* message = nullptr;       // the refusal of a value too small (or out of range)
  const char* high_message = nullptr;  // the refusal of a percentage above 100
  Store store = Store::Always;
  int picture = 0;  // real field: its picture; toggle: the picture when off (on is one more)
  unsigned picture_reasons = 0;
  const Options* options = nullptr;
  OptionRule option_rule = OptionRule::Index;
  Sensitivity sensitivity = Sensitivity::Always;
};

constexpr int kCollisionCheck = 5550;
constexpr int kCsysPurpose = 66;

constexpr const char* kSingleProfileLabels[] = {"Single Profile By Region", "2D Single Profile",
                                                "3D-Curve Single Profile", "Engraving Profile"};
constexpr Options kSingleProfile = {4, kSingleProfileLabels, nullptr, nullptr};

constexpr const char* kLevelToLevelLabels[] = {"Use Transfer Method", "Direct on Part", "Ramp on Part",
                                               "Stagger Ramp on Part"};
constexpr int kLevelToLevelPictures[] = {81, 82, 83, 84};
constexpr Options kLevelToLevel = {4, kLevelToLevelLabels, nullptr, kLevelToLevelPictures};

constexpr const char* kSimplifyLabels[] = {"##820None", "Convex Hull", "Minimum Box"};
constexpr const char* kSimplifyBitmaps[] = {"simplify_shape_none_lc", "simplify_shape_convex_hull_lc",
                                            "simplify_shape_min_box_lc"};
constexpr int kSimplifyPictures[] = {178, 179, 180};
constexpr Options kSimplifyShapes = {3, kSimplifyLabels, kSimplifyBitmaps, kSimplifyPictures};

constexpr const char* kSpecialOutputLabels[] = {"##821None", "Use Main MCS", "Fixture Offset", "CSYS Rotation"};
constexpr Options kValueSpecialOutput = {4, kSpecialOutputLabels, nullptr, nullptr};

constexpr const char* kHoleAxisTypeLabels[] = {"Vector", "Rule", "Rule if no vector"};
constexpr Options kHoleAxisType = {3, kHoleAxisTypeLabels, nullptr, nullptr};

constexpr const char* kHoleDepthTypeLabels[] = {"Smart Point", "Depth/Rule"};
constexpr Options kHoleDepthType = {2, kHoleDepthTypeLabels, nullptr, nullptr};

// Rows in ascending id order.
constexpr ValueRow kRows[] = {
    {.id = 4004, .created = 1, .text = "Intol", .attribute = 1313, .store = Store::IfChanged},
    {.id = 4005, .created = 1, .text = "Outol", .attribute = 1314, .store = Store::IfChanged},
    {.id = 4006, .created = 1, .text = "Part Stock", .attribute = 265, .store = Store::IfChanged},
    {.id = 4077,
     .created = 1,
     .entry = Entry::StatusInteger,
     .text = "Fixture Offset",
     .attribute = 62,
     .access = Access::Int},
    {.id = 4080,
     .text = "Merge Distance",
     .attribute = 370,
     .check = Check::NotNegative,
     .message = "Merge Distance must be positive"},
    {.id = 4081, .entry = Entry::Option, .attribute = 341, .access = Access::Int, .options = &kSingleProfile},
    {.id = 4082,
     .entry = Entry::Toggle,
     .text = "Save 2D In Process Workpiece",
     .attribute = 340,
     .access = Access::Int},
    {.id = 4111,
     .text = "Minimum Cut Length",
     .attribute = 344,
     .check = Check::NotNegative,
     .message = "Minimum Cut Length must be positive"},
    {.id = 4117,
     .entry = Entry::Toggle,
     .text = "Remove Edge Traces",
     .attribute = 400,
     .access = Access::Int,
     .picture = 150,
     .picture_reasons = kOnHover | kOnChange},
    {.id = 4124, .entry = Entry::Toggle, .text = "Gouge Checking", .attribute = 1825, .access = Access::Int},
    {.id = 4147,
     .text = "Blank Overhang Percent",
     .attribute = 267,
     .access = Access::Real,
     .check = Check::Percent,
     .message = "Blank Overhang Percentage must be greater than or equal to zero.",
     .high_message = "Blank Overhang Percentage must be less than or equal to 100.",
     .picture = 74,
     .picture_reasons = kOnHover},
    {.id = 4148, .entry = Entry::Toggle, .text = "Tool Run-Off", .attribute = 349, .access = Access::IntOnOff},
    {.id = 4154,
     .entry = Entry::Toggle,
     .text = "Trochoidal Output Motion",
     .attribute = 393,
     .access = Access::Int},
    {.id = 4155,
     .text = "Vertical Clearance",
     .attribute = 259,
     .access = Access::RealAsLength,
     .sensitivity = Sensitivity::CollisionCheck},
    {.id = 4156,
     .entry = Entry::Option,
     .text = "Level to Level",
     .attribute = 350,
     .access = Access::Int,
     .picture_reasons = kOnHover | kOnChange,
     .options = &kLevelToLevel,
     .option_rule = OptionRule::OneToThree},
    // Hole values of feature-based hole making.
    {.id = 4159, .text = "Hole Diameter", .attribute = 5214},
    {.id = 4160, .text = "Predrill Hole Diameter", .attribute = 5215},
    {.id = 4161, .text = "Added Retract on Tool Axis Change", .attribute = 5213, .access = Access::RealAsLength},
    {.id = 4164, .entry = Entry::Option, .text = "Hole Axis Type", .attribute = 5217, .access = Access::Int,
     .options = &kHoleAxisType},
    {.id = 4165, .entry = Entry::Option, .text = "Hole Depth Type", .attribute = 5218, .access = Access::Int,
     .options = &kHoleDepthType},
    {.id = 4168, .text = "Depth", .attribute = 5211},
    {.id = 4169,
     .text = "Retract Distance",
     .attribute = 5204,
     .check = Check::NotNegative,
     .message = "Retract distance must be greater than or equal to zero."},
    {.id = 4170, .text = "##10Clearance Distance", .attribute = 5202},
    {.id = 4171,
     .text = "Min Material Thickness",
     .attribute = 355,
     .check = Check::NotNegative,
     .message = "Minimum Material Thickness must be greater than or equal to zero.",
     .picture = 115,
     .picture_reasons = kOnHover},
    {.id = 4173,
     .created = 1,
     .text = "Wall Stock",
     .attribute = 3018,
     .store = Store::IfChanged,
     .picture = 56,
     .picture_reasons = kOnHover},
    {.id = 4175, .entry = Entry::Toggle, .text = "Stepover Optimize", .attribute = 356, .access = Access::Int},
    {.id = 4176,
     .text = "Text Depth",
     .attribute = 3031,
     .check = Check::NotNegative,
     .message = "Text Depth must be greater than or equal to zero.",
     .picture = 34,
     .picture_reasons = kOnHover},
    {.id = 4179,
     .entry = Entry::Option,
     .text = "Special Output",
     .attribute = 67,
     .access = Access::Int,
     .options = &kValueSpecialOutput,
     .option_rule = OptionRule::WhenDefined,
     .sensitivity = Sensitivity::CsysPurposeIsNotOne},
    {.id = 4182,
     .text = "Cut Area Extension",
     .attribute = 395,
     .check = Check::NotNegativeExactly,
     .message = "Cut area extension distance must be zero or positive",
     .picture = 117,
     .picture_reasons = kOnHover},
    {.id = 4185,
     .entry = Entry::Toggle,
     .text = "Cut Walls Only",
     .attribute = 383,
     .access = Access::Int,
     .picture = 171,
     .picture_reasons = kOnHover | kOnChange},
    {.id = 4193,
     .text = "Retract Angle",
     .attribute = 428,
     .access = Access::Real,
     .check = Check::Angle,
     .message = "Retract Angle must be between 0 and 90 degrees."},
    {.id = 4227,
     .entry = Entry::Option,
     .text = "Simplify Shapes",
     .attribute = 5766,
     .access = Access::Int,
     .picture_reasons = kOnHover | kOnChange,
     .options = &kSimplifyShapes},
};

const ValueRow* find_row(int id) {
  auto it = std::lower_bound(std::begin(kRows), std::end(kRows), id,
                             [](const ValueRow& row, int wanted) { return row.id < wanted; });
  return it != std::end(kRows) && it->id == id ? it : nullptr;
}

const ValueRow* row_of(const UI_CSTD_custom_item_s* item) {
  return item && item->id ? find_row(item->id->id) : nullptr;
}

UI_PARAM_value_item_s* value_data_of(const UI_CSTD_custom_item_s* item) {
  return static_cast<UI_PARAM_value_item_s*>(item ? item->data : nullptr);
}

bool is_real_entry(const ValueRow& row) { return row.entry == Entry::StatusReal; }

double read_real(const PARAM& object, const ValueRow& row) {
  return row.access == Access::Length ? object.ask_length(row.attribute) : object.ask_real(row.attribute);
}

void write_real(PARAM& object, const ValueRow& row, double value) {
  if (row.access == Access::Real)
    object.set_real(row.attribute, value);
  else
    object.set_length(row.attribute, value);
}

bool is_option(const ValueRow& row, int value) { return value >= 0 && value < row.options->count; }

// The option an option menu shows for a stored value.
void load_option(const PARAM& object, const ValueRow& row, UI_PARAM_value_item_s& data) {
  const bool read = row.option_rule != OptionRule::WhenDefined || object.has_attribute(row.attribute);
  const int stored = read ? object.ask_int(row.attribute) : 0;
  const bool shown =
      row.option_rule == OptionRule::OneToThree ? stored >= 1 && stored <= 3 : is_option(row, stored);
  data.value.integer = shown ? stored : 0;
  data.substituted = shown ? 0 : 1;
}

// The check of a typed real; the message of a refusal, null when it passes.
const char* refusal(const ValueRow& row, double v) {
  const double tol = UI_PARAM_value_tolerance();
  switch (row.check) {
    case Check::None: return nullptr;
    case Check::NotNegative: return v < -tol ? row.message : nullptr;
    case Check::NotNegativeExactly: return v < 0.0 ? row.message : nullptr;
    case Check::Percent:
      if (v < -tol) return row.message;
      return v > 100.0 + tol ? row.high_message : nullptr;
    case Check::Angle: return v < 0.0 || v > 90.0 ? row.message : nullptr;
  }
  return nullptr;
}

int picture_of(const ValueRow& row, const UI_PARAM_value_item_s& data) {
  switch (row.entry) {
    case Entry::Toggle: return row.picture + (data.value.integer != 0 ? 1 : 0);
    case Entry::Option:
      return row.options->pictures && is_option(row, data.value.integer) ? row.options->pictures[data.value.integer]
                                                                         : 0;
    default: return row.picture;
  }
}

// The preview picture of the entry: on a change the new value comes with the
// call and is kept in the item data, which every rebuild shows again.
int show_picture(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<UI_PARAM_value_item_s*>(client);
  const ValueRow* row = data ? find_row(data->item_id) : nullptr;
  if (!row) return 0;
  const bool change = call && (call->reason == MT_REASON_VALUE_CHANGED || call->reason == MT_REASON_ACTIVATED);
  if (change && row->entry != Entry::StatusReal) data->value.integer = call->int_value;
  if (change && !(row->picture_reasons & kOnChange)) return 1;
  UI_CSTD_preview_picture(cb ? cb->dialog : nullptr, data->dialog, data->toolkit_index, picture_of(*row, *data));
  return 1;
}

bool initially_sensitive(const PARAM* object, const ValueRow& row) {
  if (!object) return true;
  switch (row.sensitivity) {
    case Sensitivity::Always: return true;
    case Sensitivity::CollisionCheck:
      return !object->defines(kCollisionCheck) || object->ask_logical(kCollisionCheck);
    case Sensitivity::CsysPurposeIsNotOne: return !object->defines(kCsysPurpose) || object->ask_int(kCsysPurpose) != 1;
  }
  return true;
}

// ---- the five functions ----------------------------------------------------------------

void* create_value(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const ValueRow* row = row_of(item);
  if (!row) return nullptr;
  item->created = row->created;
  auto* data = UI_PARAM_NEW_ITEM_DATA(UI_PARAM_value_item_s, dialog);
  data->dialog = dialog;
  data->item_id = row->id;
  return data;
}

int load_value(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const ValueRow* row = row_of(item);
  UI_PARAM_value_item_s* data = value_data_of(item);
  const PARAM* object = UI_PARAM_item_object(dialog);
  if (!row || !data || !object) return 1;
  data->absent = object->ask_state(row->attribute) == ZQS::PARAM_STATE_NOT_DEFINED ? 1 : 0;
  data->substituted = 0;
  if (data->absent) {
    data->value = {};
    return 1;
  }
  if (is_real_entry(*row))
    data->value.real = read_real(*object, *row);
  else if (row->entry == Entry::Option)
    load_option(*object, *row, *data);
  else if (row->access == Access::IntOnOff)
    data->value.integer = object->ask_int(row->attribute) != 0 ? 1 : 0;
  else
    data->value.integer = object->ask_int(row->attribute);
  return 1;
}

int store_value(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const ValueRow* row = row_of(item);
  UI_PARAM_value_item_s* data = value_data_of(item);
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!row || !data || !object || data->absent) return 1;
  if (is_real_entry(*row)) {
    const double v = data->value.real;
    if (const char* message = refusal(*row, v)) return UI_PARAM_refuse(message);
    // Store if changed within the tolerance; the rows that store every
    // value leave one equal to the object's alone (an unchanged OK writes
    // nothing).
    const double stored = read_real(*object, *row);
    if (row->store == Store::IfChanged ? !UI_PARAM_differs(v, stored) : v == stored) return 1;
    write_real(*object, *row, v);
    return 1;
  }
  int v = data->value.integer;
  if (row->entry == Entry::Option && data->substituted && v == 0) {
    // The user left the defined choice shown for a value that is none of
    // the options: the stored value stays, unless the row writes the choice.
    if (row->option_rule != OptionRule::OneToThree) return 1;
  }
  if (row->access == Access::IntOnOff) v = v != 0 ? 1 : 0;
  UI_PARAM_set_int_if_changed(*object, row->attribute, v);
  return 1;
}

int build_value(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  const ValueRow* row = row_of(item);
  UI_PARAM_value_item_s* data = value_data_of(item);
  if (!row || !data) return index;
  PARAM* object = UI_PARAM_item_object(dialog);
  // An attribute the class does not define shows 0 in a plain field.
  PARAM* bound = data->absent ? nullptr : object;
  const int attribute = data->absent ? -1 : row->attribute;
  MT_item_s* entry = &entries[index];
  switch (row->entry) {
    case Entry::StatusReal:
      UI_CAM_STATUS_add_real(entry, &data->value.real, row->text, bound, attribute, row->id);
      break;
    case Entry::StatusInteger:
      UI_CAM_STATUS_add_integer(entry, &data->value.integer, row->text, bound, attribute, row->id);
      break;
    case Entry::Toggle:
      MT_initialize_item(entry, MT_KIND_TOGGLE, row->text);
      entry->int_value = &data->value.integer;
      break;
    case Entry::Option:
      MT_initialize_item(entry, MT_KIND_OPTION_MENU, row->text);
      entry->int_value = &data->value.integer;
      for (int k = 0; k < row->options->count; ++k) {
        entry->options.emplace_back(row->options->labels[k]);
        if (row->options->bitmaps) entry->option_bitmaps.emplace_back(row->options->bitmaps[k]);
      }
      break;
  }
  entry->sensitive = initially_sensitive(object, *row);
  if (row->picture_reasons & kOnHover) MT_add_callback(entry, MT_REASON_HOVER, show_picture, data);
  if (row->picture_reasons & kOnChange)
    for (int reason : {MT_REASON_VALUE_CHANGED, MT_REASON_ACTIVATED})
      MT_add_callback(entry, reason, show_picture, data);
  data->toolkit_index = index;
  return index + 1;
}

int activate_value(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer) {
  switch (item && item->id ? item->id->id : 0) {
    case 4155:
    case 4161:
    case 4169:
    case 4170: return UI_PARAM__do_nothing(dialog, item);
    case 4179: return UI_PARAM__act_zero(dialog, item, answer);
    default: return UI_PARAM__act_generic(dialog, item, answer);
  }
}

constexpr UI_PARAM_item_ops_s kValueOps = {create_value, nullptr, load_value, store_value, build_value, activate_value};

}  // namespace

const UI_PARAM_item_ops_s* UI_PARAM_find_value_item(int item_id) {
  return find_row(item_id) ? &kValueOps : nullptr;
}
