/*
 * Edits the parameters of a cutting tool in a dialog whose fields come from tables, one per kind
 * of tool. UI_TOOL_editor_run loads the tool into a record, builds the dialog items from the
 * record and the kind's table, and opens the dialog again after each visit to the material list.
 * Accepting reads the items back into the record, checks them, applies the rule for library tools
 * and then stores what differs. A change of turning, grooving or threading subtype re-initialises
 * the tool at once, so the run takes a snapshot first and puts it back when nothing was stored.
 * Callbacks find the item positions and the state of the run in globals, which are set up before
 * the dialog opens.
 */
#include "tools/ui_tool_editor.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "host/cam/cammat.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/feeds_speeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/messages.hpp"
#include "host/legacy/text.hpp"
#include "host/legacy/tool_checks.hpp"
#include "host/om/user_object_name.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"
#include "tools/ui_cutter.hpp"

// The editor's helpers. Their namespace keeps them apart from the other files
// of a batch; each entry below takes them in with a using-directive of its own
// and spells out a name that another file of the tools holds too.
namespace ui_tool_editor_impl {

// The record and the dialog hold angles in degrees, the tool in radians: load_kind multiplies by
// this factor and store_kind by kToRadians.
constexpr double kToDegrees = 57.29577951308235;
constexpr double kToRadians = 0.01745329251994328;
// At or below this size normalise_offsets takes an offset as not given; the barrel check uses it
// to decide that the flute length equals twice the barrel radius.
constexpr double kZero = 1e-10;
constexpr int kTitleLength = 132;
constexpr std::size_t kNameLength = 60;
// Size of the pool buffer for one material row. It is larger than kMaterialLength, so the 132
// limit and not the buffer decides where a row's text is cut.
constexpr std::size_t kMaterialBuffer = 256;
constexpr std::size_t kMaterialLength = 132;

// Tool attributes of the common values.
constexpr int kToolNumber = 1038;
constexpr int kAdjust = 1040;
constexpr int kCutcom = 1041;
constexpr int kDirection = 1042;
constexpr int kCatalog = 1043;
constexpr int kOrientation = 1044;
constexpr int kSolidPart = 2103;
constexpr int kFlutes = 1017;
// The heel angle (this host keeps the tool's material text in 1018).
constexpr int kHeelAngle = 1046;

// The values index kTables in table_of, so the order here and there must change together. kNone
// comes first and picks the empty table.
enum Kind { kNone, kMill, kDrill, kTurn, kGroove, kThread, kBarrel, kTCutter };

// A type without a case, such as 6 or 11, gives kNone: the dialog then has the common fields
// alone, with no picture, parameter fields or offsets.
Kind kind_of(int type) {
  switch (type) {
    case 1: return kMill;
    case 2: return kDrill;
    case 3: return kTurn;
    case 4: return kGroove;
    case 5: return kThread;
    case 7: return kBarrel;
    case 8: return kTCutter;
    default: return kNone;
  }
}
bool has_page(Kind kind) { return kind != kNone; }
// These kinds have a subtype index that is checked against the table, a tool subtype stored as
// index + 1, and an orientation. The other kinds skip those steps.
bool is_turn_like(Kind kind) { return kind == kTurn || kind == kGroove || kind == kThread; }

// Texts per tool type. A null help leaves the help context alone; edit_title is used, with the
// tool's name after it, when flag_b of the run is 1.
struct KindTexts {
  int type;
  const char* help;
  const char* edit_title;
  const char* title;
  const char* cue;
};
constexpr KindTexts kTexts[] = {
    {1, "UI_CAM_MILL", "Edit Milling tool data for", "Specify Milling tool data", "Milling Tool"},
    {2, "UI_CAM_DRILL", "Edit Drilling tool data for", "Specify Drilling tool data", "Drilling Tool"},
    {3, "UI_CAM_TURN", "Edit Turning tool data for", "Specify Turning tool data", "Turning Tool"},
    {4, "UI_CAM_GROOVE", "Edit Grooving tool data for", "Specify Grooving tool data", "Grooving Tool"},
    {5, "UI_CAM_THREAD", "Edit Threading tool data for", "Specify Threading tool data", "Threading Tool"},
    {7, "UI_CAM_BARREL", "Edit Barrel Cutter data for", "Specify Barrel Cutter data", "Barrel Cutter"},
    {8, "UI_CAM_TCUTTER", "Edit T-cutter data for", "Specify T-cutter data", "T-Cutter"},
    {11, nullptr, "Edit Non-parametric data for", "Specify Non-parametric data", "Non-parametric"},
};
const KindTexts& texts_of(int type) {
  for (const KindTexts& row : kTexts)
    if (row.type == type) return row;
  // A type without a row gets the milling texts and no help context, although kind_of gives it no
  // parameter page.
  static constexpr KindTexts kOther{0, nullptr, "Edit Milling tool data for", "Specify Milling tool data",
                                    "Milling Tool"};
  return kOther;
}

// One parameter field: its label, slot (-1: the subtype leaves it
// insensitive and unread), attribute and whether it is an angle, per
// subtype index (or per milling kind for milling, where they are the same).
struct FieldRow {
  // A null label stands where the kind has no such subtype; add_fields then falls back on
  // label[0].
  const char* label[3];
  // Index into the record's s. One slot can mean different things by subtype: in turning, slot 2
  // is the lead angle of a Standard tool and the holder length of a Button tool.
  int slot[3];
  int attribute[3];
  bool angle[3];
};
constexpr FieldRow same(const char* label, int slot, int attribute, bool angle = false) {
  return {{label, label, label}, {slot, slot, slot}, {attribute, attribute, attribute}, {angle, angle, angle}};
}

// An offset: toggle label, slot per subtype, attribute, and which toggle of the record.
struct OffsetRow {
  const char* label;
  int slot[3];
  int attribute;
  // Pointer to the record's toggle, which lets one loop handle Xoff, Yoff and Zoff without knowing
  // which it has.
  int UI_TOOL_editor_record_s::*toggle;
};

using EditorRecord = UI_TOOL_editor_record_s;

// The row order counts: rows 0 to 5 serve all three milling kinds, rows 6 and 7 start with the
// 7-parameter kind and rows 8 to 10 belong to the 10-parameter kind. mill_uses, store_kind and the
// kind callback rely on these positions. Slots go from 5 to 8 because slot 6 holds Zoff.
constexpr FieldRow kMillRows[] = {
    same("(D) Diameter", 0, 1000),       same("(R1) Lower Radius", 1, 1005),  same("(L) Length", 2, 1001),
    same("(B) Taper Angle", 3, 1003, true), same("(A) Tip Angle", 4, 1004, true), same("(FL)Flute Length", 5, 1002),
    same("(X1) X Center R1", 8, 1006),   same("(Y1) Y Center R1", 9, 1007),  same("(R2) Upper Radius", 10, 1008),
    same("(X2) X Center R2", 11, 1009),  same("(Y2) Y Center R2", 12, 1010),
};
constexpr OffsetRow kMillOffsets[] = {{"Zoff", {6, 6, 6}, 1034, &EditorRecord::zoff_on}};

constexpr FieldRow kDrillRows[] = {
    same("(D) Diameter", 0, 1000), same("(CR) Corner Radius", 1, 1005), same("(L) Length", 2, 1001),
    same("(PA) Point Angle", 3, 1016, true), same("(FL)Flute Length", 4, 1002),
};
constexpr OffsetRow kDrillOffsets[] = {{"Xoff", {5, 5, 5}, 1035, &EditorRecord::xoff_on},
                                       {"Y/Zoff", {6, 6, 6}, 1034, &EditorRecord::yzoff_on}};

// Turning: the nose radius attribute holds twice the field, a Button
// tool's width field twice the attribute.
constexpr int kTurnNose = 1026;
constexpr int kHolderWidth = 1021;
// store_kind takes the orient angle by its row number 6, so rows must not move without it. The
// slots shift with the subtype: the holder length is in slot 4, 2 or 4 for Standard, Button and
// Boring Bar.
constexpr FieldRow kTurnRows[] = {
    same("(R) Nose Radius", 0, kTurnNose),
    same("(W) Holder Width", 1, kHolderWidth),
    {{"(LA) Lead Angle", "(LA) Lead Angle", "(LA) Lead Angle"}, {2, -1, 2}, {1027, 1027, 1027}, {true, true, true}},
    {{"(HA) Heel Angle", "(HA) Heel Angle", "(HA) Heel Angle"}, {3, -1, 3}, {kHeelAngle, kHeelAngle, kHeelAngle},
     {true, true, true}},
    {{"(L) Holder Length", "(L) Holder Length", "(L) Holder Length"}, {4, 2, 4}, {1020, 1020, 1020}, {}},
    {{"(B) Boring Radius", "(B) Boring Radius", "(B) Boring Radius"}, {-1, -1, 5}, {1028, 1028, 1028}, {}},
    {{"(OA) Orient Angle", "(OA) Orient Angle", "(OA) Orient Angle"}, {7, 5, 8}, {1025, 1025, 1025},
     {true, true, true}},
};
constexpr OffsetRow kTurnOffsets[] = {{"Xoff", {5, 3, 6}, 1035, &EditorRecord::xoff_on}, {"Yoff", {6, 4, 7}, 1036, &EditorRecord::yoff_on}};

// The third column is filler: grooving has two subtypes and check_index refuses index 2 before
// these entries are used.
constexpr FieldRow kGrooveRows[] = {
    {{"(IW) Insert Width", "(NW) Nose Width", nullptr}, {0, 0, -1}, {1022, 1023, 0}, {}},
    {{"(LR) Left Radius", "(IW) Insert Width", nullptr}, {1, 1, -1}, {1030, 1022, 0}, {}},
    {{"(RR) Right Radius", "(DP) Max Depth", nullptr}, {2, 2, -1}, {1031, 1032, 0}, {}},
    {{"(DP) Max Depth", "(LA) Lead Angle", nullptr}, {3, 3, -1}, {1032, 1019, 0}, {false, true, false}},
    {{"Lead Angle", "(HA) Heel Angle", nullptr}, {4, 4, -1}, {1019, kHeelAngle, 0}, {true, true, false}},
    same("(IA) Insert Angle", 5, 1029, true),
    same("(L) Holder Length", 6, 1020),
    same("(W) Holder Width", 7, kHolderWidth),
};
constexpr OffsetRow kGrooveOffsets[] = {{"Xoff", {8, 8, 8}, 1035, &EditorRecord::xoff_on},
                                        {"Yoff", {9, 9, 9}, 1036, &EditorRecord::yoff_on}};

// Row 4 is the one whose meaning follows the subtype: an angle for Standard, a length for Buttress
// and Acme, each with its own attribute. The thread callback relabels it by this row number.
constexpr FieldRow kThreadRows[] = {
    same("(DP) Max Depth", 0, 1032),
    same("(W) Holder Width", 1, kHolderWidth),
    same("(RA) Relief Angle", 2, 1019, true),
    same("(HA) Heel Angle", 3, kHeelAngle, true),
    {{"(IA) Included Angle", "(R) Nose Radius", "(NW) Nose Width"}, {4, 4, 4}, {1024, 1037, 1023},
     {true, false, false}},
    same("(L) Holder Length", 5, 1020),
    same("(IW) Insert Width", 6, 1022),
    same("(O) Tip Offset", 9, 1033),
};
constexpr OffsetRow kThreadOffsets[] = {{"Xoff", {7, 7, 7}, 1035, &EditorRecord::xoff_on},
                                        {"Yoff", {8, 8, 8}, 1036, &EditorRecord::yoff_on}};

constexpr FieldRow kBarrelRows[] = {
    same("(D) Diameter", 0, 1000),      same("(R) Barrel Radius", 1, 1011), same("(R1) Lower Radius", 2, 1013),
    same("(R2) Upper Radius", 3, 1014), same("(L) Length", 4, 1001),        same("(FL) Flute Length", 5, 1002),
    same("(Y) Y Center", 6, 1015),      same("(SD) Shank Diameter", 7, 1012),
};
// Slots 1 and 6 stay free so that the other values sit where a barrel cutter has them; the shared
// check reads both kinds from the same slots.
constexpr FieldRow kTCutterRows[] = {
    same("(D) Diameter", 0, 1000), same("(R1) Lower Radius", 2, 1013), same("(R2) Upper Radius", 3, 1014),
    same("(L) Length", 4, 1001),   same("(FL) Flute Length", 5, 1002), same("(SD) Shank Diameter", 7, 1012),
};
constexpr OffsetRow kZOffsets[] = {{"Zoff", {8, 8, 8}, 1034, &EditorRecord::zoff_on}};

// The defaults describe a kind without a page: with counts of zero and no flutes, the loops over
// rows and offsets do nothing.
struct KindTable {
  const FieldRow* rows = nullptr;
  int row_count = 0;
  const OffsetRow* offsets = nullptr;
  int offset_count = 0;
  bool flutes = false;
  int subtypes = 1;
  const char* pictures[3] = {};
  const char* options[3] = {};
  const char* subtype_error = nullptr;
};

// The counts come from the array types, so a new row needs no change here. Positions::fields,
// however, has room for 11 rows, and pictures and options for three texts.
template <std::size_t N, std::size_t M>
KindTable table(const FieldRow (&rows)[N], const OffsetRow (&offsets)[M], bool flutes, int subtypes,
                std::initializer_list<const char*> pictures, std::initializer_list<const char*> options,
                const char* error) {
  KindTable t;
  t.rows = rows;
  t.row_count = static_cast<int>(N);
  t.offsets = offsets;
  t.offset_count = static_cast<int>(M);
  t.flutes = flutes;
  t.subtypes = subtypes;
  std::copy(pictures.begin(), pictures.end(), t.pictures);
  std::copy(options.begin(), options.end(), t.options);
  t.subtype_error = error;
  return t;
}

const KindTable& table_of(Kind kind) {
  // Built once, on the first call; callers get references into it, which stay valid for the rest
  // of the program.
  static const KindTable kTables[] = {
      KindTable{},
      table(kMillRows, kMillOffsets, true, 3,
            {"ui_tool_mill_5param.ubm", "ui_tool_mill_7param.ubm", "ui_tool_mill_10param.ubm"},
            {"5-parameter", "7-parameter", "10-parameter"}, nullptr),
      table(kDrillRows, kDrillOffsets, true, 1, {"ui_tool_drill.ubm"}, {}, nullptr),
      table(kTurnRows, kTurnOffsets, false, 3,
            {"ui_tool_turn_standard.ubm", "ui_tool_turn_button.ubm", "ui_tool_turn_boringbar.ubm"},
            {"Standard", "Button", "Boring Bar"}, "Wrong subtype for turn tool"),
      table(kGrooveRows, kGrooveOffsets, false, 2, {"ui_tool_groove_standard.ubm", "ui_tool_groove_ringtype.ubm"},
            {"Standard", "Ring Type Joint"}, "Wrong subtype for groove tool"),
      table(kThreadRows, kThreadOffsets, false, 3,
            {"ui_tool_thread_standard.ubm", "ui_tool_thread_buttress.ubm", "ui_tool_thread_acme.ubm"},
            {"Standard", "Buttress", "Acme"}, "Wrong subtype for thread tool"),
      table(kBarrelRows, kZOffsets, true, 1, {"ui_tool_barrel.ubm"}, {}, nullptr),
      table(kTCutterRows, kZOffsets, true, 1, {"ui_tool_tcutter.ubm"}, {}, nullptr),
  };
  return kTables[kind];
}

// The subtype index the kind's tables use now (milling: 0, its kind decides
// which fields it uses; drilling, barrel and T-cutter: 0).
int index_of(const UI_TOOL_editor_record_s& record) {
  switch (kind_of(record.type)) {
    case kTurn: return record.turn_index;
    case kGroove: return record.groove_index;
    case kThread: return record.thread_index;
    default: return 0;
  }
}

// The line is a parameter so that the error names the place that found the bad index and not this
// helper.
[[noreturn]] void wrong_subtype(Kind kind, int line) {
  ERROR_internal(__FILE__, line, table_of(kind).subtype_error ? table_of(kind).subtype_error : "Wrong subtype");
}

// A subtype index of turning, grooving or threading outside the kind's raises.
void check_index(Kind kind, int index, int line) {
  // Example: a grooving tool with subtype 3 gives index 2, which is not below the table's 2
  // subtypes, and raises. Milling, drilling, barrel and T-cutter pass unchecked.
  if (is_turn_like(kind) && (index < 0 || index >= table_of(kind).subtypes)) wrong_subtype(kind, line);
}

// Takes a row number, not a slot. For the 7-parameter kind (1) rows 0 to 7 answer true and rows 8
// to 10 false.
bool mill_uses(int row, int mill_kind) {
  if (row >= 8) return mill_kind == 2;
  if (row >= 6) return mill_kind >= 1;
  return true;
}

// Positions of the items the callbacks and readers touch (one editor runs at a time).
struct Positions {
  // The value -1 marks an item that the kind's dialog does not have; the code tests for it before
  // it uses an item that is missing for some kinds.
  int picture = -1;
  int kind_option = -1;
  // Entry i belongs to row i of the kind's table. Milling has the most rows, eleven, and sets the
  // size.
  int fields[11] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int flutes = -1;
  int direction = -1;
  int offset_toggle[2] = {-1, -1};
  int offset_value[2] = {-1, -1};
  int adjust_toggle = -1;
  int adjust_value = -1;
  int cutcom_toggle = -1;
  int cutcom_value = -1;
  int number_toggle = -1;
  int number_value = -1;
  int orientation = -1;
  int catalog = -1;
  int material = -1;
  int display = -1;
};
Positions g_positions;
// Whether a kind option re-initialised the edited tool in this run.
bool g_reinitialised = false;

// ---- tool attributes ----------------------------------------------------------

double ask_real(const ZQS::PARAM* tool, int attribute) { return tool->ask_real(attribute); }
// An attribute held as a real is rounded to the nearest integer, so 2.9999999 gives 3 where a
// plain cast would give 2.
int ask_int(const ZQS::PARAM* tool, int attribute) {
  if (tool->ask_att_type(attribute) == ZQS::PARAM_ATT_INT) return tool->ask_int(attribute);
  return static_cast<int>(std::lround(tool->ask_real(attribute)));
}

// Writes a value only when the tool does not give it already (as its own
// value or its default), so an unchanged record writes nothing.
bool same_real(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(a)); }
void put_real(ZQS::PARAM* tool, int attribute, double value) {
  // The tolerance grows with the value: at 1000 a difference of 1e-10 counts as the same, while at
  // 1 a difference of 1e-9 is written.
  if (same_real(tool->ask_real(attribute), value)) return;
  tool->set_real(attribute, value);
}
void put_int(ZQS::PARAM* tool, int attribute, int value) {
  // An attribute that is not of integer type gets the number as a real, with the comparison for
  // reals.
  if (tool->ask_att_type(attribute) != ZQS::PARAM_ATT_INT) {
    put_real(tool, attribute, value);
    return;
  }
  if (tool->ask_int(attribute) == value) return;
  tool->set_int(attribute, value);
}
void put_text(ZQS::PARAM* tool, int attribute, const std::string& value) {
  // An empty text is not stored as such: the tool's own value is removed instead.
  if (value.empty()) {
    if (tool->has_own(attribute)) tool->remove_own(attribute);
    return;
  }
  if (tool->ask_string(attribute) == value) return;
  tool->set_string(attribute, value);
}
void drop(ZQS::PARAM* tool, int attribute) {
  if (tool->has_own(attribute)) tool->remove_own(attribute);
}

// The writes of one store: the last word on each attribute wins, and only
// what differs from the tool is written (in the order first named).
class Writes {
 public:
  // The calls below only collect; nothing reaches the tool until apply runs.
  void real(int attribute, double value) { put(attribute, Op{Op::kReal, value, 0}); }
  void integer(int attribute, int value) { put(attribute, Op{Op::kInt, 0.0, value}); }
  void remove(int attribute) { put(attribute, Op{Op::kRemove, 0.0, 0}); }
  void apply(ZQS::PARAM* tool) const {
    for (const auto& [attribute, op] : ops_) {
      if (op.what == Op::kRemove)
        drop(tool, attribute);
      else if (op.what == Op::kInt)
        put_int(tool, attribute, op.i);
      else
        put_real(tool, attribute, op.r);
    }
  }

 private:
  // What decides which member counts: r for kReal, i for kInt, neither for kRemove.
  struct Op {
    enum What { kReal, kInt, kRemove } what;
    double r;
    int i;
  };
  // Replaces an earlier entry in place. The store code can therefore name a removal first and a
  // value after it: attribute 1034 removed and then set to 5 ends as a single real write, and even
  // that is skipped when the tool already gives 5.
  void put(int attribute, Op op) {
    for (auto& [held, held_op] : ops_)
      if (held == attribute) {
        held_op = op;
        return;
      }
    ops_.emplace_back(attribute, op);
  }
  std::vector<std::pair<int, Op>> ops_;
};

// ---- loading ----------------------------------------------------------------------

void load_kind(UI_TOOL_editor_record_s* record) {
  const ZQS::PARAM* tool = record->tool;
  const Kind kind = kind_of(record->type);
  if (!has_page(kind)) return;
  const KindTable& t = table_of(kind);
  // The tool counts subtypes from 1, the tables from 0.
  const int subtype = CUTTER_ask_subtype(tool);
  int index = 0;
  if (kind == kMill) {
    // Subtype 2 is the 7-parameter kind and 3 the 10-parameter kind. Another value is taken as
    // 5-parameter and does not raise, unlike the turning kinds.
    record->mill_kind = subtype == 2 ? 1 : subtype == 3 ? 2 : 0;
  } else if (is_turn_like(kind)) {
    index = subtype - 1;
    // Must come before the loops below, because index picks a column of the three-entry arrays.
    check_index(kind, index, __LINE__);
    record->ints[6] = index;
    (kind == kTurn ? record->turn_index : kind == kGroove ? record->groove_index : record->thread_index) = index;
  }
  for (int i = 0; i < t.row_count; ++i) {
    const FieldRow& row = t.rows[i];
    const int slot = row.slot[index];
    if (slot < 0) continue;
    double value = ask_real(tool, row.attribute[index]);
    if (row.angle[index]) value *= kToDegrees;
    // A nose attribute of 1.6 shows as radius 0.8; store_kind doubles it again.
    if (kind == kTurn && row.attribute[index] == kTurnNose) value /= 2.0;
    // For a Button tool (index 1) a width attribute of 10 shows as 20, and store_kind halves it on
    // the way back.
    if (kind == kTurn && row.attribute[index] == kHolderWidth && index == 1) value *= 2.0;
    record->s[slot] = value;
  }
  if (t.flutes) record->ints[7] = ask_int(tool, kFlutes);
  for (int i = 0; i < t.offset_count; ++i) {
    const OffsetRow& offset = t.offsets[i];
    // The toggle follows the tool's own value. An offset that the tool does not hold itself shows
    // as off, with 0 in its field.
    const bool set = tool->has_own(offset.attribute);
    record->*offset.toggle = set ? 1 : 0;
    record->s[offset.slot[index]] = set ? ask_real(tool, offset.attribute) : 0.0;
  }
}

// ---- storing ----------------------------------------------------------------------

void store_offsets(const UI_TOOL_editor_record_s& record, const double* s, int index, Writes* writes) {
  const KindTable& t = table_of(kind_of(record.type));
  // The removals go first, so an offset that is switched off or zero leaves the tool; one that is
  // on replaces its own removal in the collected writes.
  for (int i = 0; i < t.offset_count; ++i) writes->remove(t.offsets[i].attribute);
  for (int i = 0; i < t.offset_count; ++i) {
    const OffsetRow& offset = t.offsets[i];
    const double value = s[offset.slot[index]];
    if (record.*offset.toggle && value != 0.0) writes->real(offset.attribute, value);
  }
}

// The subtype goes to the tool at once, while the attributes are collected in writes and applied
// together at the end.
void store_kind(const UI_TOOL_editor_record_s& record, ZQS::PARAM* tool) {
  const Kind kind = kind_of(record.type);
  if (!has_page(kind)) return;
  const KindTable& t = table_of(kind);
  const int index = index_of(record);
  check_index(kind, index, __LINE__);
  // Angles go to the tool in radians (a copy: the record keeps degrees).
  double s[13];
  // The same record can be stored more than once, by Display Tool on a temporary tool and then by
  // OK on the real one. Converting in place would turn its angles into radians twice.
  std::copy(record.s, record.s + 13, s);
  for (int i = 0; i < t.row_count; ++i) {
    const FieldRow& row = t.rows[i];
    // Slots that the subtype does not use are skipped, as -1 is no index into s.
    if (row.slot[index] >= 0 && row.angle[index]) s[row.slot[index]] *= kToRadians;
  }
  Writes writes;
  switch (kind) {
    case kMill:
      for (int i = 0; i < 6; ++i) writes.real(t.rows[i].attribute[0], s[t.rows[i].slot[0]]);
      CUTTER_set_subtype(tool, record.mill_kind == 0 ? 1 : record.mill_kind == 1 ? 2 : 3);
      writes.remove(1034);
      // The centre and upper radius attributes are all marked for removal, then the rows of the
      // chosen kind replace their entries. A 7-parameter tool so ends with 1006 and 1007 written
      // and 1008 to 1010 removed.
      for (int attribute = 1006; attribute <= 1010; ++attribute) writes.remove(attribute);
      for (int i = 6; i < t.row_count; ++i)
        if (mill_uses(i, record.mill_kind)) writes.real(t.rows[i].attribute[0], s[t.rows[i].slot[0]]);
      writes.integer(kFlutes, record.ints[7]);
      // Milling handles its one offset here instead of through store_offsets; its removal is
      // already collected above.
      if (record.zoff_on && s[6] != 0.0) writes.real(1034, s[6]);
      break;
    case kDrill:
      for (int i = 0; i < t.row_count; ++i) writes.real(t.rows[i].attribute[0], s[t.rows[i].slot[0]]);
      writes.integer(kFlutes, record.ints[7]);
      store_offsets(record, s, 0, &writes);
      break;
    case kTurn:
      CUTTER_set_subtype(tool, index + 1);
      writes.real(kTurnNose, 2.0 * s[0]);
      writes.real(kHolderWidth, index == 1 ? s[1] / 2.0 : s[1]);
      // A Button tool has no lead or heel angle field, so those attributes stay as the tool holds
      // them.
      if (index != 1) {
        writes.real(1027, s[2]);
        writes.real(kHeelAngle, s[3]);
      }
      // The holder length moves to slot 2 for a Button tool, where the other two subtypes keep the
      // lead angle.
      writes.real(1020, index == 1 ? s[2] : s[4]);
      if (index == 2) writes.real(1028, s[5]);
      // Row 6 is the orient angle, in slot 7, 5 or 8 by subtype; it is already in radians in the
      // copy.
      writes.real(1025, s[t.rows[6].slot[index]]);
      // The option counts from 0 (Left, Right) and the attribute from 1, so Right is stored as 2.
      writes.integer(kOrientation, record.ints[9] + 1);
      store_offsets(record, s, index, &writes);
      break;
    case kGroove:
    case kThread:
    case kBarrel:
    case kTCutter:
      // Barrel cutters and T-cutters share this case but have no subtype, so theirs is left alone.
      if (is_turn_like(kind)) CUTTER_set_subtype(tool, index + 1);
      for (int i = 0; i < t.row_count; ++i) {
        const FieldRow& row = t.rows[i];
        if (row.slot[index] >= 0) writes.real(row.attribute[index], s[row.slot[index]]);
      }
      if (is_turn_like(kind)) writes.integer(kOrientation, record.ints[9] + 1);
      if (t.flutes) writes.integer(kFlutes, record.ints[7]);
      store_offsets(record, s, index, &writes);
      break;
    case kNone: break;
  }
  writes.apply(tool);
}

// ---- messages -----------------------------------------------------------------------

void show_legacy(const std::string& text) {
  C_MSG_PTR message;
  // The legacy message has a fixed text array and a separate length; the length must be that of
  // the text actually copied, which may be shorter than the one given.
  const std::size_t length = platform::copy_bounded(message.text, sizeof message.text, text);
  message.length = static_cast<std::int32_t>(length);
  gt112(&message);
}

void show_parameter_message(int code) {
  // Two message sources are tried in turn. The last resort names the code itself, so a code
  // without a text still tells the user something.
  std::string text = um025r_message(code);
  if (text.empty()) text = um025e(code);
  if (text.empty()) text = "Tool data not valid (code " + std::to_string(code) + ").";
  show_legacy(text);
}

// ---- reading back -------------------------------------------------------------------

// Direction, registers, number, orientation and catalog text: true on an error.
bool read_common(MT_dialog_s* dialog, UI_TOOL_editor_record_s* record) {
  // The values go into the record as they are read, so a refusal further down leaves it partly
  // updated. The next accept or display reads the items again.
  const Kind kind = kind_of(record->type);
  const Positions& p = g_positions;
  record->ints[5] = mtAskItemInt(dialog, p.direction);
  record->ints[2] = mtAskItemInt(dialog, p.adjust_value);
  record->adjust_on = mtAskItemInt(dialog, p.adjust_toggle);
  // The drilling dialog has no CUTCOM items; the record then keeps what was loaded, and the store
  // writes that back.
  if (p.cutcom_toggle >= 0) {
    record->ints[3] = mtAskItemInt(dialog, p.cutcom_value);
    record->cutcom_on = mtAskItemInt(dialog, p.cutcom_toggle);
  }
  record->tool_number = mtAskItemInt(dialog, p.number_value);
  record->number_on = mtAskItemInt(dialog, p.number_toggle);
  // A negative number is refused while its toggle is on. With the toggle off it passes, and the
  // store then removes the tool's number.
  if (record->number_on && record->tool_number < 0) {
    const bool tool_number = kind == kMill || kind == kDrill || kind == kBarrel || kind == kTCutter;
    mtErrorDialog("Error", {tool_number ? "Tool number cannot be negative and greater than 2147483647"
                                        : "Face number cannot be negative and greater than 2147483647"});
    return true;
  }
  if (p.orientation >= 0) record->ints[9] = mtAskItemInt(dialog, p.orientation);
  const std::string typed = mtAskItemText(dialog, p.catalog);
  // Cut before the copy below, so that the text and its closing zero fit into upper.
  const std::string kept = typed.substr(0, std::min<std::size_t>(typed.size(), UI_TOOL_kCatalogLength));
  int length = static_cast<int>(kept.size());
  char upper[UI_TOOL_kCatalogLength + 1] = {};
  std::memcpy(upper, kept.data(), kept.size());
  xlsup(upper, &length);  // the core's text routine; its result is not used
  int work = 0;
  int checked_length = 0;
  int acceptable = 0;
  // The legacy check takes its arguments by address and hands back the length to keep and whether
  // the text is acceptable.
  um0351(kept.data(), &length, &work, &checked_length, &acceptable);
  if (!acceptable) {
    show_legacy(um025d(1));
    return true;
  }
  // Clearing the whole array first keeps the tail of a longer, older text from staying behind a
  // shorter one.
  std::memset(record->catalog, 0, sizeof record->catalog);
  std::memcpy(record->catalog, kept.data(), static_cast<std::size_t>(checked_length));
  record->catalog_length = checked_length;
  return false;
}

// Fills the slots in three steps (fields, flutes, offsets) before the check, which looks at the
// values together. The common fields are read after the check has passed, so the user sees one
// message at a time.
bool read_kind(MT_dialog_s* dialog, UI_TOOL_editor_record_s* record) {
  const Kind kind = kind_of(record->type);
  const KindTable& t = table_of(kind);
  const int index = index_of(*record);
  const Positions& p = g_positions;
  if (kind == kMill) {
    // These are slots, not rows: a 5-parameter mill leaves slots 8 to 12 unset and a 7-parameter
    // mill 10 to 12, while the limit 13 for a 10-parameter mill makes the loop empty.
    const int first_unused = record->mill_kind == 0 ? 8 : record->mill_kind == 1 ? 10 : 13;
    for (int slot = first_unused; slot < 13; ++slot) record->s[slot] = UI_TOOL_kUnset;
  }
  for (int i = 0; i < t.row_count; ++i) {
    const int slot = t.rows[i].slot[index];
    // Fields that the subtype or milling kind does not use are not read back, so what the dialog
    // shows in them has no effect.
    if (slot < 0 || (kind == kMill && !mill_uses(i, record->mill_kind))) continue;
    record->s[slot] = mtAskItemReal(dialog, p.fields[i]);
  }
  if (t.flutes) record->ints[7] = mtAskItemInt(dialog, p.flutes);
  for (int i = 0; i < t.offset_count; ++i) {
    record->s[t.offsets[i].slot[index]] = mtAskItemReal(dialog, p.offset_value[i]);
    record->*t.offsets[i].toggle = mtAskItemInt(dialog, p.offset_toggle[i]);
  }
  int code = 0;
  if (kind == kBarrel || kind == kTCutter) {
    // This check may also lower the shank diameter in s[7], so the record can hold another value
    // than the one typed.
    code = UI_TOOL_editor_check_barrel_tcutter(record->type, record->s, record->ints[7]);
  } else {
    const int legacy_kind = record->type;
    um025r(&legacy_kind, record->s, record->ints, &code);
  }
  // A code of 0 or less means that the values are accepted.
  if (code > 0) {
    show_parameter_message(code);
    return true;
  }
  return read_common(dialog, record);
}

// Reads the dialog back: the kind's reader, or the common fields of a kind without a page.
bool read_back(MT_dialog_s* dialog, UI_TOOL_editor_record_s* record) {
  switch (kind_of(record->type)) {
    case kMill: return UI_TOOL_editor_mill_read(dialog, record);
    case kDrill: return UI_TOOL_editor_drill_read(dialog, record);
    case kTurn: return UI_TOOL_editor_turn_read(dialog, record);
    case kGroove: return UI_TOOL_editor_groove_read(dialog, record);
    case kThread: return UI_TOOL_editor_thread_read(dialog, record);
    case kBarrel: return UI_TOOL_editor_barrel_read(dialog, record);
    case kTCutter: return UI_TOOL_editor_tcutter_read(dialog, record);
    case kNone: return read_common(dialog, record);
  }
  return false;
}

// Run by OK between reading and the library rule: an offset whose toggle is off, or whose size is
// at most kZero, becomes UI_TOOL_kUnset. Display Tool does not run it.
void normalise_offsets(UI_TOOL_editor_record_s* record) {
  const KindTable& t = table_of(kind_of(record->type));
  const int index = index_of(*record);
  for (int i = 0; i < t.offset_count; ++i) {
    double& slot = record->s[t.offsets[i].slot[index]];
    if (!(record->*t.offsets[i].toggle) || std::fabs(slot) <= kZero) slot = UI_TOOL_kUnset;
  }
}

// ---- items ---------------------------------------------------------------------------

// Storage the entries are bound to (stable addresses for the run).
struct Bound {
  // Deques, because adding at the end does not move the elements already there. The items keep
  // pointers to these values, which a growing vector would leave dangling.
  std::deque<int> ints;
  std::deque<double> reals;
  std::deque<std::string> texts;
};
Bound* g_bound = nullptr;

// Answers the item's position, which is also the number by which the dialog calls and callbacks
// address it.
int add(std::vector<MT_item_s>* items, int type, const char* label) {
  items->emplace_back();
  MT_initialize_item(&items->back(), type, label);
  return static_cast<int>(items->size()) - 1;
}
int add_int(std::vector<MT_item_s>* items, int type, const char* label, int value) {
  const int at = add(items, type, label);
  // Needs g_bound to be set, so the run must point it at its storage before it builds the items.
  g_bound->ints.push_back(value);
  (*items)[static_cast<std::size_t>(at)].int_value = &g_bound->ints.back();
  return at;
}
int add_real(std::vector<MT_item_s>* items, const char* label, double value) {
  const int at = add(items, MT_KIND_REAL, label);
  g_bound->reals.push_back(value);
  (*items)[static_cast<std::size_t>(at)].real_value = &g_bound->reals.back();
  return at;
}
int add_option(std::vector<MT_item_s>* items, const char* label, int value, std::initializer_list<const char*> options,
               MT_callback_fn fn, void* client) {
  const int at = add_int(items, MT_KIND_OPTION_MENU, label, value);
  MT_item_s& item = (*items)[static_cast<std::size_t>(at)];
  // Null texts are skipped: the grooving table fills two of the three options that add_kind_option
  // passes.
  for (const char* option : options)
    if (option) item.options.emplace_back(option);
  if (fn) MT_add_callback(&item, MT_REASON_VALUE_CHANGED, fn, client);
  return at;
}
// A toggle and its unlabelled field (integer or real); the field is
// sensitive only while the toggle is on.
void add_toggled(std::vector<MT_item_s>* items, const char* label, int on, bool integer, double value,
                 UI_TOOL_editor_record_s* record, int* toggle_at, int* value_at) {
  *toggle_at = add_int(items, MT_KIND_TOGGLE, label, on);
  // toggle_cb addresses the field as its own position plus 1, so the value item must be added
  // directly after the toggle.
  MT_add_callback(&(*items)[static_cast<std::size_t>(*toggle_at)], MT_REASON_VALUE_CHANGED, UI_TOOL_editor_toggle_cb,
                  record);
  *value_at = integer ? add_int(items, MT_KIND_INTEGER, " ", static_cast<int>(value)) : add_real(items, " ", value);
  (*items)[static_cast<std::size_t>(*value_at)].sensitive = on != 0;
}

void add_fields(std::vector<MT_item_s>* items, UI_TOOL_editor_record_s* record) {
  const Kind kind = kind_of(record->type);
  const KindTable& t = table_of(kind);
  const int index = index_of(*record);
  // Each row gets an item even when the subtype has no slot for it (insensitive, showing 0). Item
  // i so stays row i, and a later subtype switch needs no new items.
  for (int i = 0; i < t.row_count; ++i) {
    const FieldRow& row = t.rows[i];
    const int slot = row.slot[index];
    g_positions.fields[i] = add_real(items, row.label[index] ? row.label[index] : row.label[0],
                                     slot >= 0 ? record->s[slot] : 0.0);
    (*items)[static_cast<std::size_t>(g_positions.fields[i])].sensitive = slot >= 0;
  }
  if (t.flutes) g_positions.flutes = add_int(items, MT_KIND_INTEGER, "Number Flutes", record->ints[7]);
}

void add_kind_option(std::vector<MT_item_s>* items, UI_TOOL_editor_record_s* record, int value, MT_callback_fn fn) {
  const KindTable& t = table_of(kind_of(record->type));
  g_positions.kind_option = add_option(items, "", value, {t.options[0], t.options[1], t.options[2]}, fn, record);
}

// The picture of the kind now (milling by its kind, the others by subtype).
const char* picture_of(const UI_TOOL_editor_record_s& record) {
  const Kind kind = kind_of(record.type);
  // Milling has one column in its tables, so index_of gives 0 for it and the picture must come
  // from mill_kind.
  const int index = kind == kMill ? record.mill_kind : index_of(record);
  const KindTable& t = table_of(kind);
  return index >= 0 && index < 3 && t.pictures[index] ? t.pictures[index] : "";
}

void set_field(MT_dialog_s* dialog, int position, double value) { mtSetItemReal(dialog, position, value); }

// Turning, grooving and threading: the option callbacks' shared first part.
// Answers false, changing nothing, for an index the kind does not know.
bool switch_subtype(MT_dialog_s* dialog, UI_TOOL_editor_record_s* record, int chosen, int* held) {
  const Kind kind = kind_of(record->type);
  if (chosen < 0 || chosen >= table_of(kind).subtypes) return false;
  // A new index counts as a fresh tool whatever the run's flags say; the same index keeps the
  // flags. The setup hook calls with the index already held, so opening an existing tool keeps its
  // values, while a new tool is initialised.
  const bool same_index = chosen == *held;
  const int flag_a = same_index ? record->flag_a : 0;
  const int flag_b = same_index ? record->flag_b : 0;
  *held = chosen;
  // By now held, which points into the record, has the new index; picture_of reads it through
  // index_of, so the picture must change after that step.
  record->ints[6] = chosen;
  if (g_positions.picture >= 0) MT_change_pixmap(dialog, g_positions.picture, picture_of(*record));
  if (flag_a == 0 && flag_b == 0) {
    // This changes the edited tool itself, before any OK. The flag tells the run to put the
    // snapshot back if nothing gets stored. Switching from Standard to Button and back therefore
    // ends with initial values and not with those typed before.
    CUTTER_init_cutter(record->tool, record->type, chosen + 1);
    g_reinitialised = true;
    // Loaded into a fresh record, so that no slot of the old subtype stays behind. What the tool
    // does not know (flags, display object, subtype indexes) is carried over by hand.
    UI_TOOL_editor_record_s reloaded;
    UI_TOOL_editor_load(&reloaded, record->tool);
    reloaded.flag_a = record->flag_a;
    reloaded.flag_b = record->flag_b;
    reloaded.display = record->display;
    // The copy back overwrites the member that held points to, so the chosen index has to be in
    // reloaded as well.
    reloaded.turn_index = kind == kTurn ? chosen : record->turn_index;
    reloaded.groove_index = kind == kGroove ? chosen : record->groove_index;
    reloaded.thread_index = kind == kThread ? chosen : record->thread_index;
    *record = reloaded;
  }
  return true;
}

}  // namespace ui_tool_editor_impl

// ---- load and store --------------------------------------------------------------

void UI_TOOL_editor_load(UI_TOOL_editor_record_s* record, ZQS::PARAM* tool) {
  using namespace ui_tool_editor_impl;
  // With a null argument the record stays as it is.
  if (!record || !tool) return;
  record->tool = tool;
  record->type = CUTTER_ask_type(tool);
  record->mill_kind = 0;
  const std::string catalog = tool->ask_string(kCatalog);
  const std::size_t kept = std::min<std::size_t>(catalog.size(), UI_TOOL_kCatalogLength);
  std::memset(record->catalog, 0, sizeof record->catalog);
  std::memcpy(record->catalog, catalog.data(), kept);
  record->catalog_length = static_cast<int>(kept);
  // Longer texts are cut by the run; the record holds at most 20 characters.
  record->ints[5] = ask_int(tool, ui_tool_editor_impl::kDirection);
  // Each toggle shows whether the tool holds the attribute itself; without an own value the field
  // shows 0.
  record->adjust_on = tool->has_own(kAdjust) ? 1 : 0;
  record->ints[2] = record->adjust_on ? ask_int(tool, kAdjust) : 0;
  record->cutcom_on = tool->has_own(kCutcom) ? 1 : 0;
  record->ints[3] = record->cutcom_on ? ask_int(tool, kCutcom) : 0;
  record->number_on = tool->has_own(kToolNumber) ? 1 : 0;
  record->tool_number = record->number_on ? ask_int(tool, kToolNumber) : 0;
  // Still counted from 1 here; the run subtracts 1 for the option menu when it edits an existing
  // tool.
  record->ints[9] = tool->has_own(kOrientation) ? ask_int(tool, kOrientation) : 1;
  // Comes last because it needs the type set above. It raises when a turning, grooving or
  // threading tool has a subtype outside its table.
  load_kind(record);
}

void UI_TOOL_editor_store(const UI_TOOL_editor_record_s* record, ZQS::PARAM* tool) {
  using namespace ui_tool_editor_impl;
  if (!record || !tool) return;
  // A register of 0 counts as none even with its toggle on: the attribute is removed, and the next
  // load shows the toggle off.
  if (record->ints[3] != 0 && record->cutcom_on)
    put_int(tool, kCutcom, record->ints[3]);
  else
    drop(tool, kCutcom);
  if (record->ints[2] != 0 && record->adjust_on)
    put_int(tool, kAdjust, record->ints[2]);
  else
    drop(tool, kAdjust);
  // Unlike the registers, 0 is a valid tool number and is kept while the toggle is on.
  if (record->tool_number >= 0 && record->number_on) {
    // The number is the tool's own even when it equals the default 0.
    if (!tool->has_own(kToolNumber)) tool->set_int(kToolNumber, record->tool_number);
    put_int(tool, kToolNumber, record->tool_number);
  }
  else
    drop(tool, kToolNumber);
  // The length is passed because the record's text is taken by its count and not up to a closing
  // zero.
  put_text(tool, kCatalog, std::string(record->catalog, static_cast<std::size_t>(record->catalog_length)));
  store_kind(*record, tool);
  put_int(tool, ui_tool_editor_impl::kDirection, record->ints[5]);
}

// ---- checks ------------------------------------------------------------------------

int UI_TOOL_editor_check_barrel_tcutter(int type, double s[13], int flutes) {
  using namespace ui_tool_editor_impl;
  // Answers 0 when the values fit together, else the code of the first rule broken. It may lower
  // s[7], so the array must be writable.
  const double D = s[0], R = s[1], R1 = s[2], R2 = s[3], L = s[4], FL = s[5], Y = s[6], SD = s[7];
  const double h = D / 2.0;
  // Distance of the barrel arc's centre from the tool axis, negative when the barrel radius is
  // larger than half the diameter. With D 20 and R 30 it is 10 - 30 = -20. The centre's height is
  // Y.
  const double o = h - R;
  const double tol = EQ_ask_number_tolerance();
  if (type != CUTTER_TYPE_BARREL && type != CUTTER_TYPE_T_CUTTER) return 0;
  if (D < 0) return 1;
  if (SD < 0) return 99;
  // Equality is refused too, so a tool with both diameters 0 ends here with 96.
  if (SD >= D) return 96;
  if (R1 < 0) return 87;
  if (R2 < 0) return 88;
  if (L < 0) return 3;
  if (FL < 0) return 6;
  if (FL > L) return 7;
  if (flutes < 0) return 8;
  if (type == CUTTER_TYPE_BARREL) {
    if (R <= 0) return 86;
    // An arc of radius R spans at most 2 * R in height, so longer flutes cannot lie on it.
    if (R > h && FL > 2 * R) return 98;
    if (std::fabs(FL - 2 * R) <= ui_tool_editor_impl::kZero && std::fabs(R1) > tol && std::fabs(R2) > tol) return 97;
    if (R1 > R) return 89;
    if (R < R2) return 90;
    if (std::fabs(R1) > tol || std::fabs(R2) > tol) {
      // The corner circle touches the barrel arc from inside, so their centres are R - R1 apart.
      // With the heights R1 and Y known, a is the square of the horizontal distance. R 30, R1 2
      // and Y 10 give 28 * 28 - 8 * 8 = 720. A negative value means that no such circle exists.
      // The line for b does the same for the upper corner, whose centre is at height FL - R2.
      const double a = (R - R1) * (R - R1) - (R1 - Y) * (R1 - Y);
      const double b = (R - R2) * (R - R2) - (FL - R2 - Y) * (FL - R2 - Y);
      if (a < 0) return 91;
      if (b < 0) return 92;
      // Distance of the lower corner's centre from the tool axis: with a 720 and o -20 it is 26.83
      // - 20 = 6.83. It must lie beyond the axis, and the upper one beyond half the shank
      // diameter.
      const double x1 = std::sqrt(a) + o;
      const double x2 = std::sqrt(b) + o;
      if (x1 <= 0) return 102;
      if (x2 <= SD / 2) return 101;
      // Slopes of the lines from the arc's centre to the two corner centres. A lower slope above
      // the upper one means that the corners meet the arc in the wrong order. Where the horizontal
      // distance is within the tolerance the slope counts as 0, which avoids a division by zero.
      const double m1 = std::fabs(x1 - o) > tol ? (R1 - Y) / (x1 - o) : 0.0;
      const double m2 = std::fabs(x2 - o) > tol ? (FL - R2 - Y) / (x2 - o) : 0.0;
      if (m1 > m2) return 93;
    }
    // Where the arc's circle crosses the tool axis: c is the square of half the chord there, and
    // the crossings lie at Y plus and minus its root. With R 30 and o -20, c is 500, so for Y 10
    // they are at about 32.36 and -12.36.
    const double c = R * R - o * o;
    if (c > 0) {
      const double top = Y + std::sqrt(c);
      const double bottom = Y - std::sqrt(c);
      // Refused when both crossings lie above the tip, or when the circle closes on the axis at or
      // below the flute top. The example passes with FL 20, as 32.36 is above it and -12.36 below
      // 0.
      if (top > 0 && bottom > 0) return 94;
      if (top <= FL && bottom <= 0) return 95;
    }
    // Square of the full chord of the arc's circle at the height of the flute top; half of its
    // root added to o gives the barrel's radius there.
    const double d = 4 * (R * R - (FL - Y) * (FL - Y));
    if (d > 0) {
      const double w = 2 * std::fabs(o + std::sqrt(d) / 2);
      // The shank may not be wider than the barrel at the flute top. With R 30, Y 10, FL 20 and o
      // -20, w is 2 * (28.28 - 20) = 16.57, so a shank diameter of 18 becomes 16.57. No message is
      // shown.
      if (w < SD) s[7] = w;
    }
    return 0;
  }
  if (type == CUTTER_TYPE_T_CUTTER) {
    // The two corner radii share the flute height.
    if (R1 + R2 > FL) return 100;
    // The upper corner has to fit on the step between shank and cutter: with D 50 and SD 20 the
    // step is 15, so R2 must be below 15, and by the next line R1 below 25.
    if (R2 >= h - SD / 2) return 101;
    if (R1 >= h) return 102;
  }
  return 0;
}

// The readers from here on share read_kind, which finds the kind in the record; read_back picks
// the entry by the tool's type.
bool UI_TOOL_editor_mill_read(MT_dialog_s* dialog, UI_TOOL_editor_record_s* record) {
  return ui_tool_editor_impl::read_kind(dialog, record);
}
bool UI_TOOL_editor_drill_read(MT_dialog_s* dialog, UI_TOOL_editor_record_s* record) {
  return ui_tool_editor_impl::read_kind(dialog, record);
}
bool UI_TOOL_editor_turn_read(MT_dialog_s* dialog, UI_TOOL_editor_record_s* record) {
  return ui_tool_editor_impl::read_kind(dialog, record);
}
bool UI_TOOL_editor_groove_read(MT_dialog_s* dialog, UI_TOOL_editor_record_s* record) {
  return ui_tool_editor_impl::read_kind(dialog, record);
}
bool UI_TOOL_editor_thread_read(MT_dialog_s* dialog, UI_TOOL_editor_record_s* record) {
  return ui_tool_editor_impl::read_kind(dialog, record);
}
bool UI_TOOL_editor_barrel_read(MT_dialog_s* dialog, UI_TOOL_editor_record_s* record) {
  return ui_tool_editor_impl::read_kind(dialog, record);
}
bool UI_TOOL_editor_tcutter_read(MT_dialog_s* dialog, UI_TOOL_editor_record_s* record) {
  return ui_tool_editor_impl::read_kind(dialog, record);
}

namespace ui_tool_editor_impl {

// ---- library rule -------------------------------------------------------------------

bool differs_real(const ZQS::PARAM* tool, int attribute, double value) {
  // The integer argument is not used for a real attribute; catalog text and flute count go to the
  // same call through its other arguments.
  return CUTTER_shall_loose_libref(tool, attribute, 0, value, nullptr);
}
// An offset that is on is compared by value. One that is off or zero would be removed by the
// store, so it differs exactly when the tool holds its own.
bool differs_offset(const UI_TOOL_editor_record_s& record, const OffsetRow& offset, int index) {
  const double value = record.s[offset.slot[index]];
  if (record.*offset.toggle && value != 0.0) return differs_real(record.tool, offset.attribute, value);
  return record.tool->has_own(offset.attribute);
}

bool kind_differs(const UI_TOOL_editor_record_s& record) {
  const Kind kind = kind_of(record.type);
  const ZQS::PARAM* tool = record.tool;
  const KindTable& t = table_of(kind);
  auto row_differs = [&](int i) {
    const FieldRow& row = t.rows[i];
    // The record has degrees and the tool radians, so an angle is converted before it is compared.
    // Column 0 is enough, because the kinds that use this have no subtype columns that differ.
    const double value = record.s[row.slot[0]] * (row.angle[0] ? kToRadians : 1.0);
    return differs_real(tool, row.attribute[0], value);
  };
  switch (kind) {
    case kMill: {
      for (int i = 0; i < 6; ++i)
        if (row_differs(i)) return true;
      const int subtype = CUTTER_ask_subtype(tool);
      // The tool's subtype is one higher than mill_kind, as in load_kind: kind 1 goes with subtype
      // 2 and kind 2 with subtype 3.
      if ((record.mill_kind == 1 && subtype != 2) || (record.mill_kind == 2 && subtype != 3)) return true;
      for (int i = 6; i < t.row_count; ++i)
        if (mill_uses(i, record.mill_kind) && record.mill_kind >= 1 && row_differs(i)) return true;
      if (CUTTER_shall_loose_libref(tool, kFlutes, record.ints[7], 0.0, nullptr)) return true;
      return differs_offset(record, t.offsets[0], 0);
    }
    case kDrill:
    case kBarrel:
    case kTCutter: {
      static constexpr int kBarrelOrder[] = {0, 2, 3, 4, 5, 7, 1, 6};  // D R1 R2 L FL SD, then R Y
      static constexpr int kTCutterOrder[] = {0, 1, 2, 3, 4, 5};
      static constexpr int kDrillOrder[] = {0, 1, 2, 3, 4};
      // The numbers in these lists are rows of the kind's table, not slots, so they must follow a
      // change of row order.
      const int* order = kind == kBarrel ? kBarrelOrder : kind == kTCutter ? kTCutterOrder : kDrillOrder;
      const int count = kind == kBarrel ? 8 : kind == kTCutter ? 6 : 5;
      for (int i = 0; i < count; ++i)
        if (row_differs(order[i])) return true;
      if (CUTTER_shall_loose_libref(tool, kFlutes, record.ints[7], 0.0, nullptr)) return true;
      for (int i = 0; i < t.offset_count; ++i)
        if (differs_offset(record, t.offsets[i], 0)) return true;
      return false;
    }
    // For turning, grooving and threading tools the catalog text alone decides.
    default: return false;
  }
}

}  // namespace ui_tool_editor_impl

bool UI_TOOL_editor_check_libref(UI_TOOL_editor_record_s* record) {
  using namespace ui_tool_editor_impl;
  // Answers whether the store may go on. A tool that is not from the library may be stored without
  // a question.
  if (!record || !CUTTER_is_library_tool(record->tool)) return true;
  const std::string catalog(record->catalog, static_cast<std::size_t>(record->catalog_length));
  const bool differs =
      CUTTER_shall_loose_libref(record->tool, kCatalog, 0, 0.0, catalog.c_str()) || kind_differs(*record);
  if (!differs) return true;
  // When the user declines, the caller must not store; when the user agrees, the tool first loses
  // its library reference, since its values no longer match the library's.
  if (!UI_TOOL_ask_edit_library_tool()) return false;
  CUTTER_remove_libref(record->tool);
  return true;
}

namespace ui_tool_editor_impl {

// ---- callbacks ------------------------------------------------------------------------

// Whether the accept stored the record in this run.
bool g_stored = false;

}  // namespace ui_tool_editor_impl

int UI_TOOL_editor_ok_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* /*call*/) {
  using namespace ui_tool_editor_impl;
  auto* record = static_cast<UI_TOOL_editor_record_s*>(client_data);
  if (!record || !cb) return 1;
  // Answers 0 when an entry was refused, after its message was shown. The other ways out answer 1,
  // including the one where the user keeps the library tool and nothing is stored.
  if (read_back(cb->dialog, record)) return 0;
  normalise_offsets(record);
  // Must come before the store: it compares the record with the tool, and after the store there
  // would be no difference left to find.
  if (!UI_TOOL_editor_check_libref(record)) return 1;
  UI_TOOL_editor_store(record, record->tool);
  g_stored = true;
  return 1;
}

int UI_TOOL_editor_toggle_cb(DLG_cb_data_s* cb, void* /*client_data*/, MT_call_data_s* call) {
  if (!cb || !call) return 1;
  // Relies on add_toggled, which puts the field directly after its toggle.
  const int field = cb->index + 1;
  const bool on = call->int_value != 0;
  mtChangeItemSensitivity(cb->dialog, field, on);
  if (on) mtSetItemFocus(cb->dialog, field);
  return 1;
}

int UI_TOOL_editor_mill_kind_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  using namespace ui_tool_editor_impl;
  auto* record = static_cast<UI_TOOL_editor_record_s*>(client_data);
  if (!cb || !record || !call) return 1;
  // Keeps the index inside the three pictures and the kinds that mill_uses knows.
  record->mill_kind = std::clamp(call->int_value, 0, 2);
  if (g_positions.picture >= 0) MT_change_pixmap(cb->dialog, g_positions.picture, picture_of(*record));
  // First row that the kind does not use: 6, 8 or 11. For the 7-parameter kind rows 6 and 7 become
  // sensitive and rows 8 to 10 do not.
  const int first_off = record->mill_kind == 0 ? 6 : record->mill_kind == 1 ? 8 : 11;
  for (int i = 6; i < 11; ++i) {
    const bool used = i < first_off;
    mtChangeItemSensitivity(cb->dialog, g_positions.fields[i], used);
    if (!used) {
      // The record's slot and the field are cleared together, so values of a larger kind do not
      // come back when the user returns to it. Row 6 is slot 8, hence the way through the table.
      record->s[kMillRows[i].slot[0]] = 0.0;
      set_field(cb->dialog, g_positions.fields[i], 0.0);
    }
  }
  return 1;
}

int UI_TOOL_editor_turn_kind_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  using namespace ui_tool_editor_impl;
  auto* record = static_cast<UI_TOOL_editor_record_s*>(client_data);
  if (!cb || !record || !call) return 1;
  if (!switch_subtype(cb->dialog, record, call->int_value, &record->turn_index)) return 1;
  const int index = record->turn_index;
  // Going from Standard to Button turns the lead and heel angle insensitive and shows the holder
  // length from slot 2 instead of 4. Fields without a slot keep their old number on screen, but
  // read_kind skips them.
  for (int i = 0; i < 7; ++i) {
    const int slot = kTurnRows[i].slot[index];
    mtChangeItemSensitivity(cb->dialog, g_positions.fields[i], slot >= 0);
    if (slot >= 0) set_field(cb->dialog, g_positions.fields[i], record->s[slot]);
  }
  return 1;
}

int UI_TOOL_editor_groove_kind_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  using namespace ui_tool_editor_impl;
  auto* record = static_cast<UI_TOOL_editor_record_s*>(client_data);
  if (!cb || !record || !call) return 1;
  if (!switch_subtype(cb->dialog, record, call->int_value, &record->groove_index)) return 1;
  const int index = record->groove_index;
  // In these first five rows label and attribute depend on the subtype, so both the text and the
  // value are set anew.
  for (int i = 0; i < 5; ++i) {
    mtChangeItemLabel(cb->dialog, g_positions.fields[i], kGrooveRows[i].label[index]);
    set_field(cb->dialog, g_positions.fields[i], record->s[kGrooveRows[i].slot[index]]);
  }
  return 1;
}

int UI_TOOL_editor_thread_kind_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  using namespace ui_tool_editor_impl;
  auto* record = static_cast<UI_TOOL_editor_record_s*>(client_data);
  if (!cb || !record || !call) return 1;
  if (!switch_subtype(cb->dialog, record, call->int_value, &record->thread_index)) return 1;
  const int index = record->thread_index;
  // Row 4 is the one label that changes; the values below are all set again, because the switch
  // may have loaded new ones.
  mtChangeItemLabel(cb->dialog, g_positions.fields[4], kThreadRows[4].label[index]);
  for (int i = 0; i < 8; ++i) set_field(cb->dialog, g_positions.fields[i], record->s[kThreadRows[i].slot[index]]);
  return 1;
}

int UI_TOOL_editor_init_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* /*call*/) {
  using namespace ui_tool_editor_impl;
  auto* record = static_cast<UI_TOOL_editor_record_s*>(client_data);
  if (!cb || !record || g_positions.kind_option < 0) return 1;
  // The dialog has just opened, so no option event exists yet. One is made up with the option's
  // present value and handed to the kind's callback, which sets sensitivity, labels and values as
  // a user's choice would.
  MT_call_data_s call;
  call.reason = MT_REASON_VALUE_CHANGED;
  call.index = g_positions.kind_option;
  call.int_value = mtAskItemInt(cb->dialog, g_positions.kind_option);
  DLG_cb_data_s option{cb->dialog, g_positions.kind_option};
  switch (kind_of(record->type)) {
    case kMill: return UI_TOOL_editor_mill_kind_cb(&option, record, &call);
    case kTurn: return UI_TOOL_editor_turn_kind_cb(&option, record, &call);
    case kGroove: return UI_TOOL_editor_groove_kind_cb(&option, record, &call);
    case kThread: return UI_TOOL_editor_thread_kind_cb(&option, record, &call);
    default: return 1;
  }
}

int UI_TOOL_editor_display_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* /*call*/) {
  using namespace ui_tool_editor_impl;
  auto* record = static_cast<UI_TOOL_editor_record_s*>(client_data);
  if (!cb || !record) return 1;
  // Invalid entries end the call after their message; the display stays as it was.
  if (read_back(cb->dialog, record)) return 1;
  DSS_REFRSH_refresh_display();
  ZQS::PARAM* tool = record->tool;
  // A tool with a solid part is shown by a display object at the work coordinate system's origin.
  // The values typed in the dialog play no part in this branch, as nothing is stored.
  if (tool->has_own(kSolidPart)) {
    CUTTER_display_param_t parameters;
    CUTTER_init_display_param(&parameters);
    double matrix[9];
    WCS_ask_origin(parameters.position);
    WCS_ask_matrix(matrix);
    // The third triple of the matrix is the Z axis of the work coordinate system.
    std::copy(matrix + 6, matrix + 9, parameters.axis);
    // The earlier object must go before a new one is made, as the record can hold one. The pointer
    // is cleared at once, since the steps below can return early and the end of the run would
    // destroy it again.
    if (record->display) {
      UI_CSTD_s* old = &record->display->base.head;
      UI_CSTD_entry<2>(old)(old);
      record->display = nullptr;
    }
    UI_CUTTER_s* shown = UI_CUTTER_create(nullptr, tool);
    if (!shown) return 1;
    UI_CSTD_s* head = &shown->base.head;
    UI_CUTTER_entry<129>(head)(head, UI_CUTTER_kSolidAssemblyMode);
    // The record takes the object when the display answers 1; otherwise the object is destroyed
    // below, as nothing else holds it.
    if (UI_CUTTER_entry<120>(head)(head, nullptr, &parameters, nullptr) == 1) {
      record->display = shown;
      return 1;
    }
    UI_CSTD_entry<2>(head)(head);
    return 1;
  }
  // The entries are stored in a temporary tool of the same type, which is displayed and deleted.
  // The user so sees unsaved values while the edited tool stays unchanged.
  ZQS::PARAM* temporary = ZQS::CUTTERFactory::object(CONTEXT_ask_work_part());
  if (!temporary) return 1;
  CUTTER_init_default(temporary, record->type);
  UI_TOOL_editor_store(record, temporary);
  CUTTER_display(temporary, 0);
  CUTTER_delete_tool(temporary);
  return 1;
}

// ---- material --------------------------------------------------------------------------

bool UI_TOOL_editor_query_materials(UI_TOOL_editor_material_s* material) {
  using namespace ui_tool_editor_impl;
  if (!material) return false;
  std::string library_file, definition_file, table_name;
  int unused_1 = 0, unused_2 = 0, has_table = 0;
  if (!CAM_feeds_speeds_definition("TOOL_MATERIAL", &library_file, &definition_file, &table_name, &unused_1,
                                   &unused_2, &has_table))
    return false;
  // Without a table name in the definition the query looks for "UNDEFINED".
  const std::string name = has_table ? table_name : std::string("UNDEFINED");
  // The name goes into the query as a quoted text: one holding the query's
  // reference or text syntax could change what the query does, and a NUL
  // would end the query's text early and so query another table.
  if (name.find_first_of(std::string_view("[]{}\"\0", 6)) != std::string::npos) {
    mtErrorDialog("Tool Material", {"The feeds and speeds table name \"" + platform::excerpt(name) +
                                    "\" cannot be used: it holds [, ], {, }, \" or a NUL character."});
    return false;
  }
  ZQS::DBC* dbc = ZQS::DBCFactory::object(library_file.c_str(), definition_file.c_str());
  if (!dbc) return false;
  // The library's current database is global state: it is remembered here, replaced for the query
  // and put back before the new database is destroyed.
  ZQS::DBC* previous = FEEDSPD_lib_ask_dbc();
  FEEDSPD_lib_set_dbc(dbc);
  FEEDSPD_query_s* query = FEEDSPD_qry_create();
  FEEDSPD_result_s* result = nullptr;
  if (query) {
    // For a table named MILL the text reads [FEEDS_SPEEDS_TABLE] == "MILL".
    query->set_text(("[FEEDS_SPEEDS_TABLE] == \"" + name + "\"").c_str());
    const std::vector<ZQS::DBC_class_s*> classes = dbc->classes();
    // An error is caught here so that the query, the current database and the new database are
    // still put in order below.
    try {
      if (!classes.empty()) result = query->run(classes.front());
    } catch (const host::Error& error) {
      mtErrorDialog("Tool Material", {error.what()});
      result = nullptr;
    }
  }
  FEEDSPD_qry_destroy(query);
  // The database goes: the current library must not keep pointing at it.
  FEEDSPD_lib_set_dbc(previous);
  ZQS::DBCFactory::destroy(dbc);
  // An empty result counts as none, and the material button then does not close the editor's
  // dialog.
  if (!result || result->row_count() == 0) {
    FEEDSPD_result_destroy(result);
    return false;
  }
  // The caller now owns the result; the run destroys it after the list dialog.
  material->result = result;
  return true;
}

namespace ui_tool_editor_impl {

std::string material_row(const UI_TOOL_editor_material_s& material, int row) {
  // The buffer comes from the run's pool and is not freed row by row. Without a pool or memory the
  // text is cut directly, with the same limit.
  char* buffer = material.pool ? static_cast<char*>(CMEM_ALLOC(material.pool, kMaterialBuffer)) : nullptr;
  const std::string value = material.result->text(row, "TOOL_MATERIAL");
  if (!buffer) return std::string(platform::utf8_prefix(value, kMaterialLength));
  platform::copy_bounded(buffer, kMaterialBuffer, value);
  return std::string(platform::utf8_prefix(buffer, kMaterialLength));
}

}  // namespace ui_tool_editor_impl

void UI_TOOL_editor_material_list_cb(MT_dialog_s* dialog, int index, void* client_data) {
  using namespace ui_tool_editor_impl;
  auto* material = static_cast<UI_TOOL_editor_material_s*>(client_data);
  if (!material || !material->result) return;
  std::vector<std::string> rows;
  int selected = -1;
  // The rows go in the result's order, so a position in the list is also the row number that the
  // material dialog uses later.
  for (int row = 0; row < material->result->row_count(); ++row) {
    rows.push_back(material_row(*material, row));
    // The first row equal to the present material is selected. Rows are compared after the cut, so
    // a held text longer than the limit matches none.
    if (selected < 0 && rows.back() == material->text) selected = row;
  }
  MT_set_list_rows(dialog, index, std::move(rows));
  if (selected >= 0) MT_set_list_selection(dialog, index, {selected});
}

int UI_TOOL_editor_material_dialog(UI_TOOL_editor_material_s* material) {
  using namespace ui_tool_editor_impl;
  MT_item_s item;
  MT_initialize_item(&item, MT_KIND_LIST, "");
  // The list reports the chosen row through this pointer; the run sets the position to -1
  // beforehand, which means no choice.
  item.int_value = &material->position;
  item.single_selection = true;
  MT_add_list_procs(&item, UI_TOOL_editor_material_list_cb, nullptr, material);
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const int answer = mtDialogExtended("Tool Material", "Select Tool Material", 1, &item, &attrs);
  // The text changes on OK with a valid row. OK without a selection keeps the present material.
  if (answer == MT_ANSWER_OK && material->result && material->position >= 0 &&
      material->position < material->result->row_count())
    material->text = material_row(*material, material->position);
  return answer;
}

namespace ui_tool_editor_impl {

int material_button_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* /*call*/) {
  auto* material = static_cast<UI_TOOL_editor_material_s*>(client_data);
  if (!cb || !material) return 1;
  // Ends the editor's dialog with the button's position as its answer. The run recognises this,
  // shows the list and opens the editor again.
  if (UI_TOOL_editor_query_materials(material)) mtEndEventLoop(cb->dialog, g_positions.material);
  return 1;
}

// The tool as the run found it: its own values, type and subtype.
struct ToolSnapshot {
  std::vector<std::pair<int, ZQS::AttributeValue>> values;
  int type = 0;
  int subtype = 0;
};
ToolSnapshot snapshot_of(const ZQS::PARAM* tool) {
  ToolSnapshot snapshot;
  // Only the tool's own values are kept; defaults need no copy.
  for (int index : tool->own_indexes()) snapshot.values.emplace_back(index, tool->own_value(index));
  snapshot.type = tool->tool_type;
  snapshot.subtype = tool->tool_subtype;
  return snapshot;
}
void restore(ZQS::PARAM* tool, const ToolSnapshot& snapshot) {
  // Emptying the present values first also removes attributes that the re-initialising added and
  // the snapshot does not have.
  for (int index : tool->own_indexes()) tool->restore_own_value(index, ZQS::AttributeValue{});
  for (const auto& [index, value] : snapshot.values) tool->restore_own_value(index, value);
  tool->tool_type = snapshot.type;
  CUTTER_set_subtype(tool, snapshot.subtype);
}

std::vector<MT_item_s> build_items(UI_TOOL_editor_record_s* record, UI_TOOL_editor_material_s* material,
                                   bool material_defined) {
  // Resetting first leaves -1 for items that this kind does not get, so no position of an earlier
  // run is taken for a live one.
  g_positions = Positions{};
  std::vector<MT_item_s> items;
  items.reserve(64);
  const Kind kind = kind_of(record->type);
  // The items are added in the order in which the dialog shows them, and their places become the
  // positions the callbacks use. A kind without a page gets no picture.
  if (has_page(kind)) {
    g_positions.picture = add(&items, MT_KIND_PIXMAP, "");
    items.back().pixmap = picture_of(*record);
  }
  add(&items, MT_KIND_SEPARATOR, "");
  switch (kind) {
    case kMill: add_kind_option(&items, record, record->mill_kind, UI_TOOL_editor_mill_kind_cb); break;
    case kTurn: add_kind_option(&items, record, record->turn_index, UI_TOOL_editor_turn_kind_cb); break;
    case kGroove: add_kind_option(&items, record, record->groove_index, UI_TOOL_editor_groove_kind_cb); break;
    case kThread: add_kind_option(&items, record, record->thread_index, UI_TOOL_editor_thread_kind_cb); break;
    default: break;
  }
  switch (kind) {
    case kMill: UI_TOOL_editor_mill_items(&items, record); break;
    case kDrill: UI_TOOL_editor_drill_items(&items, record); break;
    case kTurn: UI_TOOL_editor_turn_items(&items, record); break;
    case kGroove: UI_TOOL_editor_groove_items(&items, record); break;
    case kThread: UI_TOOL_editor_thread_items(&items, record); break;
    case kBarrel: UI_TOOL_editor_barrel_items(&items, record); break;
    case kTCutter: UI_TOOL_editor_tcutter_items(&items, record); break;
    case kNone: break;
  }
  g_positions.direction = add_option(&items, "Direction", record->ints[5], {"##885None", "CLW", "CCLW"}, nullptr, nullptr);
  add(&items, MT_KIND_SEPARATOR, "");
  const KindTable& t = table_of(kind);
  const int index = index_of(*record);
  for (int i = 0; i < t.offset_count; ++i)
    add_toggled(&items, t.offsets[i].label, record->*t.offsets[i].toggle, false, record->s[t.offsets[i].slot[index]],
                record, &g_positions.offset_toggle[i], &g_positions.offset_value[i]);
  add_toggled(&items, "ADJUST Reg", record->adjust_on, true, record->ints[2], record, &g_positions.adjust_toggle,
              &g_positions.adjust_value);
  // Without these items the CUTCOM positions stay -1, which read_common tests.
  if (kind != kDrill)
    add_toggled(&items, "CUTCOM Reg", record->cutcom_on, true, record->ints[3], record, &g_positions.cutcom_toggle,
                &g_positions.cutcom_value);
  const char* number_label = kind == kMill || kind == kBarrel || kind == kTCutter ? "Tool Number"
                             : kind == kDrill                                     ? "Tool/Face no"
                                                                                  : "Turret Face No";
  add_toggled(&items, number_label, record->number_on, true, record->tool_number, record, &g_positions.number_toggle,
              &g_positions.number_value);
  if (is_turn_like(kind))
    g_positions.orientation =
        add_option(&items, "##69Orientation", record->ints[9], {"##62Left", "##60Right"}, nullptr, nullptr);
  g_positions.catalog = add(&items, MT_KIND_TEXT, "Catalog Number");
  // The text is kept in the run's bound storage, as the item holds a pointer to it.
  g_bound->texts.emplace_back(record->catalog, static_cast<std::size_t>(record->catalog_length));
  items.back().text_value = &g_bound->texts.back();
  if (material_defined) {
    g_positions.material = add(&items, MT_KIND_BUTTON, "Tool Material");
    MT_add_callback(&items.back(), MT_REASON_ACTIVATED, material_button_cb, material);
  }
  g_positions.display = add(&items, MT_KIND_BUTTON, "Display Tool");
  MT_add_callback(&items.back(), MT_REASON_ACTIVATED, UI_TOOL_editor_display_cb, record);
  // The two hooks are items as well: the first runs the accept, the second sets the fields to the
  // present kind when the dialog opens.
  add(&items, MT_KIND_OK_HOOK, "");
  items.back().dialog_fn = UI_TOOL_editor_ok_cb;
  items.back().dialog_client = record;
  add(&items, MT_KIND_SETUP_HOOK, "");
  items.back().dialog_fn = UI_TOOL_editor_init_cb;
  items.back().dialog_client = record;
  return items;
}

std::string title_of(const UI_TOOL_editor_record_s& record) {
  const KindTexts& texts = texts_of(record.type);
  // Any flag_b other than 1 gives the plain title, without a tool name.
  if (record.flag_b != 1) return platform::translate(texts.title);
  const std::string name(platform::utf8_prefix(ZQS::OM::UserObjectName::Get(record.tool->GetTag()), kNameLength));
  // The name is added after the translation, so it is not translated itself. It is cut to 60 first
  // and the whole title to 132.
  const std::string title = platform::translate(texts.edit_title) + " " + name;
  return std::string(platform::utf8_prefix(title, kTitleLength));
}

}  // namespace ui_tool_editor_impl

// As with the readers, the item builders share one table-driven function; build_items picks the
// entry by kind.
void UI_TOOL_editor_mill_items(std::vector<MT_item_s>* items, UI_TOOL_editor_record_s* record) {
  ui_tool_editor_impl::add_fields(items, record);
}
void UI_TOOL_editor_drill_items(std::vector<MT_item_s>* items, UI_TOOL_editor_record_s* record) {
  ui_tool_editor_impl::add_fields(items, record);
}
void UI_TOOL_editor_turn_items(std::vector<MT_item_s>* items, UI_TOOL_editor_record_s* record) {
  ui_tool_editor_impl::add_fields(items, record);
}
void UI_TOOL_editor_groove_items(std::vector<MT_item_s>* items, UI_TOOL_editor_record_s* record) {
  ui_tool_editor_impl::add_fields(items, record);
}
void UI_TOOL_editor_thread_items(std::vector<MT_item_s>* items, UI_TOOL_editor_record_s* record) {
  ui_tool_editor_impl::add_fields(items, record);
}
void UI_TOOL_editor_barrel_items(std::vector<MT_item_s>* items, UI_TOOL_editor_record_s* record) {
  ui_tool_editor_impl::add_fields(items, record);
}
void UI_TOOL_editor_tcutter_items(std::vector<MT_item_s>* items, UI_TOOL_editor_record_s* record) {
  ui_tool_editor_impl::add_fields(items, record);
}

int* UI_TOOL_editor_run(ZQS::PARAM* tool, std::string* material, const int* flag_a, const int* flag_b, int* answer) {
  using namespace ui_tool_editor_impl;
  // Serves callers that pass no answer. The pointer they get back leads to this one variable,
  // which the next such call overwrites.
  static int own_answer = 0;
  int* result = answer ? answer : &own_answer;
  *result = UI_TOOL_kEditorCancel;
  if (!tool) return result;
  platform::PoolGuard pool("UI_TOOL_editor-tool_mat_pool memory pool");
  UI_TOOL_editor_material_s choice;
  choice.pool = pool.get();
  UI_TOOL_editor_record_s record;
  // Taken before the load and the dialog, since the setup hook can already re-initialise a new
  // turning, grooving or threading tool.
  const ToolSnapshot snapshot = snapshot_of(tool);
  UI_TOOL_editor_load(&record, tool);
  record.flag_a = flag_a ? *flag_a : 0;
  record.flag_b = flag_b ? *flag_b : 0;
  // Both flags 0 means a new tool: it starts with the first subtype, an empty catalog text,
  // direction CLW (option 1) and orientation Left (option 0), whatever the tool holds.
  if (record.flag_a == 0 && record.flag_b == 0) {
    std::memset(record.catalog, 0, sizeof record.catalog);
    record.catalog_length = 0;
    record.turn_index = record.groove_index = record.thread_index = 0;
    record.ints[5] = 1;
    record.ints[9] = 0;
  } else {
    // A catalog text that begins with a blank counts as empty.
    if (record.catalog_length > 0 && record.catalog[0] == ' ') {
      std::memset(record.catalog, 0, sizeof record.catalog);
      record.catalog_length = 0;
    }
    // The loader keeps the subtype index in ints[6] too. Setting all three is enough, because
    // index_of reads the one of the tool's kind.
    record.turn_index = record.groove_index = record.thread_index = record.ints[6];
    // From the attribute's 1 and 2 to the option's 0 and 1; store_kind adds the 1 again.
    record.ints[9] -= 1;
  }
  const KindTexts& texts = texts_of(record.type);
  std::optional<platform::HelpContextGuard> help;
  if (texts.help) help.emplace(texts.help);
  g_reinitialised = false;
  g_stored = false;

  std::string library_file, definition_file, table_name;
  int unused_1 = 0, unused_2 = 0, has_table = 0;
  // Decides whether the dialog gets the material button; the query asks for the definition again
  // when the button is pressed.
  const bool material_defined = CAM_feeds_speeds_definition("TOOL_MATERIAL", &library_file, &definition_file,
                                                            &table_name, &unused_1, &unused_2, &has_table) != 0;
  Bound bound;
  g_bound = &bound;
  // Every way out of the run: the entries' storage is gone, the display object too.
  struct RunEnd {
    // Declared after the record and the bound storage, so it is destroyed before them and can
    // still reach the display object.
    UI_TOOL_editor_record_s* record;
    ~RunEnd() {
      g_bound = nullptr;
      if (!record->display) return;
      UI_CSTD_s* head = &record->display->base.head;
      UI_CSTD_entry<2>(head)(head);
      record->display = nullptr;
    }
  } run_end{&record};
  std::vector<MT_item_s> items = ui_tool_editor_impl::build_items(&record, &choice, material_defined);
  const std::string title = title_of(record);
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  int shown = MT_ANSWER_CANCEL;
  while (true) {
    // The same items serve each pass, so positions and bound storage stay valid when the dialog
    // opens again.
    shown = mtDialogExtended(texts.cue, title.c_str(), static_cast<int>(items.size()), items.data(), &attrs);
    if (material_defined && g_positions.material >= 0 && shown == g_positions.material) {
      // Set before each visit, so a row chosen last time does not count as a choice now.
      choice.position = -1;
      choice.text = material ? *material : std::string();
      int chosen = MT_ANSWER_OK;
      if (choice.result) {
        chosen = UI_TOOL_editor_material_dialog(&choice);
        FEEDSPD_result_destroy(choice.result);
        choice.result = nullptr;
      }
      // The caller's text changes on OK in the list alone, and does not depend on how the editor
      // itself ends afterwards.
      if (chosen == MT_ANSWER_OK && material) *material = choice.text;
      continue;
    }
    // An answer other than these three opens the dialog again.
    if (shown == MT_ANSWER_OK || shown == MT_ANSWER_BACK || shown == MT_ANSWER_CANCEL) break;
  }
  // A subtype switch re-initialised the tool: when nothing was stored (Back,
  // Cancel, or a library tool kept), the tool gets back what it held.
  if (g_reinitialised && !g_stored) ui_tool_editor_impl::restore(tool, snapshot);
  *result = UI_CAM_answer_of_toolkit(shown);
  return result;
}
