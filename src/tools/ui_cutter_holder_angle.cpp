// The orient and holder angles of tools in a turn holder and the holder
// items whose changes move them.
#include "tools/ui_cutter_holder_angle.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_text_items.hpp"
#include "tools/ui_cutter_value_items.hpp"

namespace {

using ZQS::PARAM;

// Attribute ids of the tool's PARAM object, as passed to ask_int, ask_real, ask_logical and
// set_real. The orient, holder and nose angles are stored in radians and converted to degrees on
// the way in and out.
constexpr int kOrientAngle = 1025;
constexpr int kHolderAngle = 1074;
constexpr int kUseTurnHolder = 1070;
constexpr int kHolderStyle = 1071;
constexpr int kHolderHand = 1072;
constexpr int kInsertShape = 1110;
constexpr int kInsertPosition = 1045;
constexpr int kNoseAngle = 1113;

// Item ids in the dialog, not attributes of the tool. A value can exist in both places, and the
// dialog item wins where both are there because it may hold a change that is not stored yet.
constexpr int kOrientItem = 8057;
constexpr int kHolderItem = 8095;
constexpr int kUseHolderItem = 8096;
constexpr int kHandItem = 8099;
constexpr int kStyleItem = 8100;
constexpr int kShapeItem = 8056;
constexpr int kPositionItem = 8072;
constexpr int kNoseAngleItem = 8058;

// Insert shape code. A turning tool with this shape takes no style offset, so its orient and
// holder angles are equal.
constexpr int kRoundInsert = 12;
// Stored hand codes. They double as the option indexes of the three-entry hand menu, which is why
// hand_of_option can return such an option unchanged.
constexpr int kLeft = 0, kNeutral = 1, kRight = 2;

// ---- the relation -------------------------------------------------------------------------

// Turning holder styles whose insert sits at the nose angle plus a constant
// (O = H - N + k), and those at a fixed angle (O = H - c); every other style
// at 90.
struct StyleConstant {
  // Zero-based style letter, so 0 is A and 9 is J.
  int style;
  // The k or the c of the formulas above, in degrees.
  double value;
};
// Example: style 1 (B) with an 80 degree nose gives an offset of 80 - 15 = 65, so a holder at 90
// puts the orient angle at 25. A negative constant widens the offset: style 9 with the same nose
// gives 83.
constexpr StyleConstant kNoseStyles[] = {{0, 0},     {6, 0},   {22, 0},  {1, 15},   {17, 15},
                                         {3, 45},    {18, 45}, {4, 30},  {7, 17.5}, {21, 17.5},
                                         {9, -3},    {11, -5}, {12, 40}, {13, 27},  {15, 27.5}};
// The nose angle plays no part here. No style is in both tables, so the order in which
// turning_offset searches them does not change its answer.
constexpr StyleConstant kFixedStyles[] = {{8, 75}, {10, 105}, {16, 72.5}, {19, 60}, {20, 87}};
constexpr double kOtherStyles = 90.0;

// Linear search that returns null for an unlisted style, which lets turning_offset go on to the
// next table and finally to kOtherStyles.
const StyleConstant* find_constant(const StyleConstant* begin, const StyleConstant* end, int style) {
  for (const StyleConstant* row = begin; row != end; ++row)
    if (row->style == style) return row;
  return nullptr;
}

// True for a right hand at position 1 and for a left or neutral hand at position 2. Positions are
// 1-based here, and one above 2 is never mirrored.
bool mirrored(const UI_CUTTER_holder_relation_s& r) {
  return (r.hand == kRight && r.position == 1) || (r.hand != kRight && r.position == 2);
}

// The turning offset: O = H - offset, H = O + offset.
double turning_offset(const UI_CUTTER_holder_relation_s& r) {
  if (const StyleConstant* k = find_constant(std::begin(kNoseStyles), std::end(kNoseStyles), r.style))
    return r.nose_angle - k->value;
  if (const StyleConstant* c = find_constant(std::begin(kFixedStyles), std::end(kFixedStyles), r.style))
    return c->value;
  return kOtherStyles;
}

// The grooving offset: O = H + offset, H = O - offset.
double grooving_offset(const UI_CUTTER_holder_relation_s& r) {
  // Stored grooving styles. The remaining one, 23, is the 0 degree holder and falls through to an
  // offset of 0.
  constexpr int kGroove45 = 24, kGroove90 = 25, kGrooveUser = 26;
  // Tested before the hand, so a user defined grooving style turns by 90 even with a neutral hand.
  if (r.style == kGrooveUser) return 90.0;
  if ((r.style != kGroove45 && r.style != kGroove90) || r.hand == kNeutral) return 0.0;
  // Example: style 25 with a left hand at position 1 gives -90, so a holder at 90 puts the orient
  // angle at 0. The same holder at position 2 gives +90 and an orient angle of 180.
  const double turn = r.style == kGroove90 ? 90.0 : 45.0;
  // Left hand at position 1 turns back, right hand forward; position 2 the other way.
  const double sign = (r.hand == kLeft) == (r.position != 2) ? -1.0 : 1.0;
  return sign * turn;
}

// Decides whether the style offset applies. Tools that are neither grooving nor plain turning use
// the same value for both angles.
bool is_plain_turning(const UI_CUTTER_holder_relation_s& r) {
  return r.tool_type == CUTTER_TYPE_TURN && r.insert_shape != kRoundInsert;
}

}  // namespace

// Works in degrees and does not normalise, which put_angle does afterwards. The mirrored case
// reduces to holder + offset - nose: with style 1, nose 80 and holder 90 the plain orient is 25
// and the mirrored one 180 - 25 - 80 = 75.
double UI_CUTTER_orient_from_holder(const UI_CUTTER_holder_relation_s& r, double holder) {
  if (r.tool_type == CUTTER_TYPE_GROOVE) return holder + grooving_offset(r);
  if (!is_plain_turning(r)) return holder;
  const double orient = holder - turning_offset(r);
  return mirrored(r) ? 2.0 * holder - orient - r.nose_angle : orient;
}

// Exact inverse of UI_CUTTER_orient_from_holder for the same relation, so a change to one formula
// needs the matching change here. For the mirrored example, orient 75 gives a plain holder of 140
// and then 150 - 140 + 80 = 90.
double UI_CUTTER_holder_from_orient(const UI_CUTTER_holder_relation_s& r, double orient) {
  if (r.tool_type == CUTTER_TYPE_GROOVE) return orient - grooving_offset(r);
  if (!is_plain_turning(r)) return orient;
  const double holder = orient + turning_offset(r);
  return mirrored(r) ? 2.0 * orient - holder + r.nose_angle : holder;
}

// ---- styles and hands ----------------------------------------------------------------------

namespace {

// The style letters each insert shape's menu offers, "User Defined" after them.
struct StyleMenu {
  // Insert shape code, matched against the tool's insert shape.
  int shape;
  // The position of a letter in this string is its option index in the menu, so inserting or
  // moving a letter shifts the meaning of the options after it.
  const char* letters;
};
constexpr StyleMenu kStyleMenus[] = {
    {2, "ABCDEFGIJKLMNRST"}, {4, "ABCDEFGIJKPQRST"}, {8, "BCDEFGIJKRST"},
    {12, "ACDEFGIJK"},       {13, "BCDEFGIJKNRST"},  {14, "ABCDEFGIJKNRSTU"},
    {15, "ABCDEFGHIJKRSTUV"}, {16, "ABCDEFGIJKLRST"},
};
// Used for an insert shape that has no row of its own above.
constexpr const char* kOtherShapesMenu = "ABCDEFGIJKRST";
// The order must follow the stored styles 23 to 26, because option and style differ only by
// kFirstGroovingStyle.
constexpr const char* kGroovingStyles[] = {"0 Degrees", "45 Degrees", "90 Degrees", "User Defined"};
constexpr int kFirstGroovingStyle = 23;

const char* menu_letters(int shape) {
  for (const StyleMenu& menu : kStyleMenus)
    if (menu.shape == shape) return menu.letters;
  return kOtherShapesMenu;
}

// The menu option of a stored style; -1 when the shape's menu lacks it.
int style_option(int tool_type, int shape, int style) {
  // A grooving style outside 23 to 26 maps to option 0, so -1 can only come back for the other
  // tool types.
  if (tool_type == CUTTER_TYPE_GROOVE)
    return style >= kFirstGroovingStyle && style < kFirstGroovingStyle + 4 ? style - kFirstGroovingStyle : 0;
  const char* letters = menu_letters(shape);
  // User Defined has no letter. Its option is the one just past the letters, for example 9 for
  // shape 12, whose menu has nine.
  if (style == UI_CUTTER_kUserDefinedStyle) return static_cast<int>(std::strlen(letters));
  // The range test must come before strchr: a style that made the character zero would match the
  // string's terminator and look like a valid option.
  if (style < 0 || style >= UI_CUTTER_kUserDefinedStyle) return -1;
  // Example: shape 12 offers no B, so style 2 (C) gives option 1 while style 1 (B) gives -1.
  const char* at = std::strchr(letters, 'A' + style);
  return at ? static_cast<int>(at - letters) : -1;
}

// The stored style of a menu option; an option outside the menu gives its first.
int option_style(int tool_type, int shape, int option) {
  // Options 1 to 3 give 24 to 26. Option 0 and values outside the menu give 23.
  if (tool_type == CUTTER_TYPE_GROOVE)
    return option >= 1 && option <= 3 ? kFirstGroovingStyle + option : kFirstGroovingStyle;
  const char* letters = menu_letters(shape);
  const int count = static_cast<int>(std::strlen(letters));
  // Counterpart of the User Defined case in style_option. It has to be tested before the letters
  // are indexed, since this option lies at the terminator.
  if (option == count) return UI_CUTTER_kUserDefinedStyle;
  // The first entry is not always A: for shape 8 the menu starts with B, so an option outside it
  // gives style 1.
  return letters[option >= 0 && option < count ? option : 0] - 'A';
}

// Builds the labels in the option order that style_option and option_style count in, with User
// Defined last.
std::vector<std::string> style_labels(int tool_type, int shape) {
  if (tool_type == CUTTER_TYPE_GROOVE) return {std::begin(kGroovingStyles), std::end(kGroovingStyles)};
  std::vector<std::string> labels;
  for (const char* letter = menu_letters(shape); *letter; ++letter)
    labels.push_back(std::string(1, *letter) + "-Style");
  labels.emplace_back("User Defined");
  return labels;
}

// Hand classes: 0 left, neutral and right; 1 left and right; 2 neutral only;
// 3 grooving and threading tools (left and right).
int hand_class(int tool_type, int style, int shape) {
  // From here on the tool is a turning tool, so class 3 never depends on style or shape.
  if (tool_type != CUTTER_TYPE_TURN) return 3;
  // Zero-based style letters again. H, M and P are neutral only, and D joins them when the insert
  // is round.
  constexpr int kD = 3, kH = 7, kM = 12, kO = 14, kP = 15;
  if (style == kH || style == kM || style == kP || (style == kD && shape == kRoundInsert)) return 2;
  // O, User Defined and values outside the letter range allow all three hands. The remaining
  // letters offer left and right.
  if (style == kO || style < 0 || style >= UI_CUTTER_kUserDefinedStyle) return 0;
  return 1;
}

// The two lists run in parallel: the picture at an index belongs to the label at that index, and
// the index is the menu option.
struct HandMenu {
  std::vector<std::string> labels;
  std::vector<std::string> pictures;
};
// Classes 1 and 3 share the two-entry menu at the end. The entry order is what hand_of_option and
// option_of_hand rely on.
HandMenu hand_menu(int hand_class_) {
  if (hand_class_ == 2) return {{"##09Neutral"}, {"turn_holder_hand_neutral"}};
  if (hand_class_ == 0)
    return {{"##42Left", "##08Neutral", "##40Right"},
            {"turn_holder_hand_left", "turn_holder_hand_neutral", "turn_holder_hand_right"}};
  return {{"##43Left", "##41Right"}, {"turn_holder_hand_left", "turn_holder_hand_right"}};
}

// An option means nothing without its class: option 1 is Neutral in class 0 but Right in classes 1
// and 3. Options outside the menu become Left, except in the neutral-only class.
int hand_of_option(int hand_class_, int option) {
  if (hand_class_ == 2) return kNeutral;
  if (hand_class_ == 0) return option >= kLeft && option <= kRight ? option : kLeft;
  return option == 1 ? kRight : kLeft;
}

// Not a full inverse of hand_of_option. A neutral hand shows as Left in a two-entry menu, and a
// left or right hand shows as Neutral in class 2, so callers that must keep the hand hold on to it
// separately.
int option_of_hand(int hand_class_, int hand) {
  if (hand_class_ == 2) return 0;
  if (hand_class_ == 0) return hand >= kLeft && hand <= kRight ? hand : kLeft;
  return hand == kRight ? 1 : 0;
}

}  // namespace

// Keeps a style the shape's turning menu offers and otherwise gives that menu's first entry: style
// 0 (A) on shape 8 becomes 1 (B), while style 2 stays. It raises no message, unlike
// UI_CUTTER_style_to_menu.
int UI_CUTTER_style_for_shape(int insert_shape, int style) {
  return style_option(CUTTER_TYPE_TURN, insert_shape, style) >= 0 ? style
                                                                  : option_style(CUTTER_TYPE_TURN, insert_shape, 0);
}

// Style and insert shape are needed because together with the tool type they decide which hand
// menu the option belongs to.
int UI_CUTTER_hand_of_option(int tool_type, int style, int insert_shape, int option) {
  return hand_of_option(hand_class(tool_type, style, insert_shape), option);
}

// Gives -1 when the dialog is null, lacks the item or has no data for it, and also when the item
// was created but not built yet. The cast relies on the item data starting with
// UI_CUTTER_turn_item_head_s.
int UI_CUTTER_turn_item_index(UI_CSTD_s* dialog, int item_id) {
  void* data = nullptr;
  if (!dialog || !UI_CSTD_entry<56>(dialog)(dialog, item_id, nullptr, nullptr, &data) || !data) return -1;
  return static_cast<UI_CUTTER_turn_item_head_s*>(data)->toolkit_index;
}

// ---- the items -----------------------------------------------------------------------------

namespace {

// Data of both angle items. The head must stay first and degrees second, because store_angle also
// reads the Nose Angle item's data through this layout.
struct AngleData {
  UI_CUTTER_turn_item_head_s head;
  double degrees;  // in the WCS
  UI_CSTD_s* dialog;
};

// Data of Use Turn Holder. The toolkit entry points at the on field, so that field carries the
// shown state back to store_toggle.
struct ToggleData {
  UI_CUTTER_turn_item_head_s head;
  int on;
  UI_CSTD_s* dialog;
  int touched;  // the user switched it since the load
};
// UI_CUTTER_is_turn_holder_used reads `on` as the value of an int item.
static_assert(offsetof(ToggleData, on) == offsetof(UI_CUTTER_turn_int_item_s, value));

// Keeps the hand next to the option because the option alone loses information: in a neutral-only
// menu the option is 0 whatever hand the tool stores.
struct HandData {
  UI_CUTTER_turn_item_head_s head;
  // Index in the menu of hand_class. It must be decoded with that class and not with the class of
  // a newer style.
  int option;
  int hand;        // stored hand of the option
  int hand_class;  // of the style the menu was built for
  UI_CSTD_s* dialog;
  int remapped;    // a new style moved the hand: `hand` holds, not the option shown
};

// Style and option can drift apart. After a new insert shape the option still indexes the old menu
// while style already holds the derived value, and followed_shape tells store_style which of them
// counts.
struct StyleData {
  UI_CUTTER_turn_item_head_s head;
  int option;
  int style;       // stored style; follows picks and new insert shapes
  int menu_shape;  // the insert shape the menu was built for
  int followed_shape;  // the style was derived for a new insert shape since the build
  UI_CSTD_s* dialog;
};

// A null item gives null data, so the callers need just one test.
template <typename T>
T* data_of(UI_CSTD_custom_item_s* item) {
  return static_cast<T*>(item ? item->data : nullptr);
}

template <typename T>
void* create_data(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  T* data = UI_PARAM_NEW_ITEM_DATA(T, dialog);
  // Marks the item as not built. Until a build function records a real index, readers use the item
  // data or the tool instead of the toolkit dialog.
  data->head.toolkit_index = -1;
  // The callbacks get this data as their client pointer and reach the owning dialog through it.
  data->dialog = dialog;
  return data;
}

// Returns the data only once the item has been built. Use item_data when the data is wanted before
// that as well.
template <typename T>
T* shown_data(UI_CSTD_s* dialog, int item_id) {
  void* data = nullptr;
  if (!UI_CSTD_entry<56>(dialog)(dialog, item_id, nullptr, nullptr, &data) || !data) return nullptr;
  auto* typed = static_cast<T*>(data);
  return typed->head.toolkit_index >= 0 ? typed : nullptr;
}

// Reads the live entry when a toolkit dialog is given and the item is built, and else returns the
// caller's fallback.
int shown_int(MT_dialog_s* shown, UI_CSTD_s* dialog, int item_id, int otherwise) {
  const int index = UI_CUTTER_turn_item_index(dialog, item_id);
  return shown && index >= 0 ? mtAskItemInt(shown, index) : otherwise;
}

double shown_real(MT_dialog_s* shown, UI_CSTD_s* dialog, int item_id, double otherwise) {
  const int index = UI_CUTTER_turn_item_index(dialog, item_id);
  return shown && index >= 0 ? mtAskItemReal(shown, index) : otherwise;
}

// Drops the return code that tells where the answer came from. A dialog without a tool counts as
// using a holder.
bool holder_used(MT_dialog_s* shown, UI_CSTD_s* dialog) {
  bool used = true;
  UI_CUTTER_is_turn_holder_used(dialog, &used, shown);
  return used;
}

// The relation's inputs as the dialog shows them now.
UI_CUTTER_holder_relation_s relation_now(MT_dialog_s* shown, UI_CSTD_s* dialog, const PARAM& tool) {
  UI_CUTTER_holder_relation_s r;
  r.tool_type = CUTTER_ask_type(&tool);
  UI_CUTTER_ask_insert_shape(dialog, &r.insert_shape, shown);
  UI_CUTTER_style_s style;
  UI_CUTTER_ask_current_style(dialog, &style, shown);
  r.style = style.style;
  // The entry on screen belongs to the menu that was built, so the option is decoded with the
  // class kept from that build even if the style has changed since.
  if (const HandData* hand = shown_data<HandData>(dialog, kHandItem))
    r.hand = hand_of_option(hand->hand_class, shown_int(shown, dialog, kHandItem, hand->option));
  else
    r.hand = tool.ask_int(kHolderHand);
  // The position menu counts from 0 while the stored position and the relation count from 1.
  const int position_index = UI_CUTTER_turn_item_index(dialog, kPositionItem);
  r.position = shown && position_index >= 0 ? mtAskItemInt(shown, position_index) + 1 : tool.ask_int(kInsertPosition);
  // Only the turning formulas use the nose angle. The item shows degrees and the tool stores
  // radians, hence the conversion of the fallback.
  if (r.tool_type == CUTTER_TYPE_TURN)
    r.nose_angle =
        shown_real(shown, dialog, kNoseAngleItem, tool.ask_real(kNoseAngle) * UI_CUTTER_kDegreesPerRadian);
  return r;
}

// Steps shared by both directions: normalise, show, map into the tool's
// workspace and store.
void put_angle(MT_dialog_s* shown, UI_CSTD_s* dialog, PARAM* tool, int item_id, int attribute, double degrees) {
  // Both the shown and the stored value derive from this one result, so they stay in step.
  const double result = TURN_g2d_normalize_angle(degrees, 360.0, 0.001);
  const int index = UI_CUTTER_turn_item_index(dialog, item_id);
  // Leaves the entry alone when it already shows the angle within tolerance.
  if (shown && index >= 0 && std::fabs(mtAskItemReal(shown, index) - result) > EQ_ask_number_tolerance())
    mtSetItemReal(shown, index, result);
  // The result is in the WCS. It is mapped into the tool's workspace and turned into radians
  // before it is stored, and this happens at once, without waiting for the item's store function.
  double workspace[9];
  CUTTER_ask_tool_workspace(tool, workspace);
  tool->set_real(attribute, TURN_map_angle_w_s(workspace, result) * UI_CUTTER_kRadiansPerDegree);
}

// The flag names the angle to compute: true derives the orient angle from the holder angle, false
// the holder angle from the orient angle. The other angle is the source and is not changed.
void derive(MT_dialog_s* shown, UI_CSTD_s* dialog, bool orient) {
  PARAM* tool = dialog ? UI_PARAM_item_object(dialog) : nullptr;
  // With the turn holder switched off the two angles are independent, so neither is moved.
  if (!tool || !holder_used(shown, dialog)) return;
  const UI_CUTTER_holder_relation_s r = relation_now(shown, dialog, *tool);
  double radians = 0.0;
  // The return codes are not needed: without a shown entry the source comes from the tool, and a
  // missing tool was ruled out above.
  if (orient)
    UI_CUTTER_ask_holder_angle(dialog, shown, &radians);
  else
    UI_CUTTER_ask_orient_angle(dialog, shown, &radians);
  const double source = radians * UI_CUTTER_kDegreesPerRadian;
  if (orient)
    put_angle(shown, dialog, tool, kOrientItem, kOrientAngle, UI_CUTTER_orient_from_holder(r, source));
  else
    put_angle(shown, dialog, tool, kHolderItem, kHolderAngle, UI_CUTTER_holder_from_orient(r, source));
}

}  // namespace

// ---- what the holder items show now ------------------------------------------------------------

namespace {

// Without a tool the dialog is treated as one for a turning tool, so the letter menus apply.
int tool_type_of(UI_CSTD_s* dialog) {
  const PARAM* tool = dialog ? UI_PARAM_item_object(dialog) : nullptr;
  return tool ? CUTTER_ask_type(tool) : CUTTER_TYPE_TURN;
}

// The data of an item the dialog holds (built or not); null otherwise.
template <typename T>
T* item_data(UI_CSTD_s* dialog, int item_id) {
  void* data = nullptr;
  if (!dialog || !UI_CSTD_entry<56>(dialog)(dialog, item_id, nullptr, nullptr, &data)) return nullptr;
  return static_cast<T*>(data);
}

// An int item's value: what the toolkit dialog shows while it is built,
// else its data; -1 when the dialog lacks the item.
int int_item(UI_CSTD_s* dialog, MT_dialog_s* shown, int item_id, int* value) {
  const auto* data = item_data<UI_CUTTER_turn_int_item_s>(dialog, item_id);
  // Returning 1 leaves the value untouched and tells the callers to read the tool's attribute. The
  // data is read as a head followed by an int, so only items with that layout may be asked for.
  if (!data) return 1;
  *value = shown && data->head.toolkit_index >= 0 ? mtAskItemInt(shown, data->head.toolkit_index) : data->value;
  return 0;
}

// Returns 0 for a value read from the shown entry, 1 for one read from the tool and -1 with an
// angle of 0 when there is no tool. Both sources give degrees in the WCS, which are converted to
// radians here.
int ask_angle(UI_CSTD_s* dialog, MT_dialog_s* shown, int item_id, int attribute, double* radians) {
  *radians = 0.0;
  const PARAM* tool = dialog ? UI_PARAM_item_object(dialog) : nullptr;
  if (!tool) return -1;
  const int index = UI_CUTTER_turn_item_index(dialog, item_id);
  if (shown && index >= 0) {
    *radians = mtAskItemReal(shown, index) * UI_CUTTER_kRadiansPerDegree;
    return 0;
  }
  *radians = CUTTER_get_angle_parameter_in_wcs(tool, attribute) * UI_CUTTER_kRadiansPerDegree;
  return 1;
}

void warn_style_modified() {
  MT_message_box(MT_MESSAGE_WARNING, "Warning", {"Holder style had to be modified to match new insert type."},
                 MT_buttons({0}));
}

}  // namespace

// Returns 0 when the toggle item answered, 1 when the tool's attribute did and -1 without a tool,
// in which case the holder counts as used.
int UI_CUTTER_is_turn_holder_used(UI_CSTD_s* dialog, bool* used, MT_dialog_s* shown) {
  const PARAM* tool = dialog ? UI_PARAM_item_object(dialog) : nullptr;
  if (!tool) {
    *used = true;
    return -1;
  }
  int on = 0;
  // Asked before the attribute, since the user may have switched the toggle without the tool being
  // stored yet.
  if (int_item(dialog, shown, kUseHolderItem, &on) == 0) {
    *used = on != 0;
    return 0;
  }
  *used = tool->ask_logical(kUseTurnHolder);
  return 1;
}

// Uses the same return codes as UI_CUTTER_is_turn_holder_used. The shape is 0 when there is no
// tool.
int UI_CUTTER_ask_insert_shape(UI_CSTD_s* dialog, int* shape, MT_dialog_s* shown) {
  const PARAM* tool = dialog ? UI_PARAM_item_object(dialog) : nullptr;
  *shape = 0;
  if (!tool) return -1;
  if (int_item(dialog, shown, kShapeItem, shape) == 0) return 0;
  *shape = tool->ask_int(kInsertShape);
  return 1;
}

int UI_CUTTER_ask_current_style(UI_CSTD_s* dialog, UI_CUTTER_style_s* style, MT_dialog_s* shown) {
  *style = UI_CUTTER_style_s{};
  const PARAM* tool = dialog ? UI_PARAM_item_object(dialog) : nullptr;
  if (!tool) return -1;
  // The style comes from the item's data and not from the entry on screen. That is why
  // style_picked and UI_CUTTER_style_follows_shape update the data first: whoever asks afterwards
  // gets the new style.
  if (const auto* data = item_data<StyleData>(dialog, kStyleItem)) {
    style->menu = data->option;
    style->style = data->style;
    return 0;
  }
  int shape = 0;
  // Without a style item the menu index is worked out from the stored style and the current shape.
  // This path can raise the warning of UI_CUTTER_style_to_menu.
  UI_CUTTER_ask_insert_shape(dialog, &shape, shown);
  style->style = tool->ask_int(kHolderStyle);
  UI_CUTTER_style_to_menu(dialog, shape, style->style, &style->menu, shown);
  return 1;
}

// A style the shape's menu lacks gives option 0, its first entry. The caller must turn that option
// back into a style, as UI_CUTTER_style_follows_shape does, since the style itself is not changed
// here.
void UI_CUTTER_style_to_menu(UI_CSTD_s* dialog, int insert_shape, int style, int* menu, MT_dialog_s* shown) {
  const int type = tool_type_of(dialog);
  const int option = style_option(type, insert_shape, style);
  *menu = std::max(0, option);
  // The user is told only while the turn holder is in use; otherwise the replacement is silent.
  if (option < 0 && type != CUTTER_TYPE_GROOVE && holder_used(shown, dialog)) warn_style_modified();
}

void UI_CUTTER_menu_to_style(UI_CSTD_s* dialog, int insert_shape, int menu, int* style) {
  *style = option_style(tool_type_of(dialog), insert_shape, menu);
}

// The class also depends on the insert shape, taken as the dialog shows it now, because style D is
// neutral only with a round insert.
void UI_CUTTER_ask_hand_class(UI_CSTD_s* dialog, int style, int* hand_class_, MT_dialog_s* shown) {
  int shape = 0;
  UI_CUTTER_ask_insert_shape(dialog, &shape, shown);
  *hand_class_ = hand_class(tool_type_of(dialog), style, shape);
}

// Looks up the current style first, since the hand class that gives the menu index its meaning
// follows from it.
void UI_CUTTER_hand_to_menu(UI_CSTD_s* dialog, int hand, int* menu, MT_dialog_s* shown) {
  UI_CUTTER_style_s style;
  UI_CUTTER_ask_current_style(dialog, &style, shown);
  int klass = 0;
  UI_CUTTER_ask_hand_class(dialog, style.style, &klass, shown);
  *menu = option_of_hand(klass, hand);
}

void UI_CUTTER_menu_to_hand(UI_CSTD_s* dialog, int menu, int* hand, MT_dialog_s* shown) {
  UI_CUTTER_style_s style;
  UI_CUTTER_ask_current_style(dialog, &style, shown);
  int klass = 0;
  UI_CUTTER_ask_hand_class(dialog, style.style, &klass, shown);
  *hand = hand_of_option(klass, menu);
}

// Translates a menu index between hand classes, and an index stays as it is when the class does
// not change. The stored hand matters only when leaving the neutral-only class, whose menu cannot
// show it.
int UI_CUTTER_remap_hand(int old_class, int new_class, int menu, int stored_hand) {
  if (old_class == new_class) return menu;
  const bool new_zero_or_three = new_class == 0 || new_class == 3;
  switch (old_class) {
    case 1:
      if (new_class == 2) return 0;
      // Right is option 1 in the two-entry menu but option 2 in the three-entry one, so the index
      // cannot simply be carried over.
      if (new_zero_or_three) return menu == 0 ? kLeft : kRight;
      break;
    case 2:
      // Example: a stored hand of 2 gives option 1, Right, while left and neutral both give option
      // 0.
      if (new_class == 1) return stored_hand == kRight ? 1 : 0;
      if (new_zero_or_three) return stored_hand >= kLeft && stored_hand <= kRight ? stored_hand : kLeft;
      break;
    case 0:
    case 3:
      // From the three-entry menu, option 2 becomes 1. Left and Neutral both become 0, since a
      // two-entry menu has no neutral.
      if (new_class == 1) return menu == kRight ? 1 : 0;
      if (new_class == 2) return 0;
      break;
    default: break;
  }
  return menu;
}

int UI_CUTTER_ask_holder_angle(UI_CSTD_s* dialog, MT_dialog_s* shown, double* radians) {
  return ask_angle(dialog, shown, kHolderItem, kHolderAngle, radians);
}

int UI_CUTTER_ask_orient_angle(UI_CSTD_s* dialog, MT_dialog_s* shown, double* radians) {
  return ask_angle(dialog, shown, kOrientItem, kOrientAngle, radians);
}

// False only when the dialog has the toggle and it is off. Without a tool or a toggle item the
// holder items stay sensitive. No toolkit dialog is passed, so the toggle's own data answers,
// which suits the build functions that call this.
bool UI_CUTTER_holder_items_sensitive(UI_CSTD_s* dialog) {
  bool used = true;
  return UI_CUTTER_is_turn_holder_used(dialog, &used) != 0 || used;
}

// Call this after the holder angle changed and the next one after the orient angle, hand, style or
// holder use changed. Both write the tool as well as the shown entry.
void UI_CUTTER_update_orient_angle(MT_dialog_s* shown, UI_CSTD_s* dialog) { derive(shown, dialog, true); }
void UI_CUTTER_update_holder_angle(MT_dialog_s* shown, UI_CSTD_s* dialog) { derive(shown, dialog, false); }

void UI_CUTTER_style_follows_shape(MT_dialog_s* shown, UI_CSTD_s* dialog, int insert_shape) {
  auto* data = shown_data<StyleData>(dialog, kStyleItem);
  const PARAM* tool = dialog ? UI_PARAM_item_object(dialog) : nullptr;
  // Needs a style item that is built and a turning tool; in other cases the style is left alone.
  if (!data || !tool || CUTTER_ask_type(tool) != CUTTER_TYPE_TURN) return;
  int menu = 0;
  // The trip to the menu and back replaces a style the new shape lacks. Example: style 11 (L) is
  // offered for shape 2 but not for shape 4, so it becomes option 0 and then style 0 (A).
  UI_CUTTER_style_to_menu(dialog, insert_shape, data->style, &menu, shown);
  int style = 0;
  UI_CUTTER_menu_to_style(dialog, insert_shape, menu, &style);
  if (style == data->style) return;
  data->style = style;
  // The entry on screen still belongs to the old shape's menu, so store_style has to write the
  // derived style and ignore the option.
  data->followed_shape = 1;
}

namespace {

// ---- the two angles (8057, 8095) ------------------------------------------------------------

int angle_attribute(const UI_CSTD_custom_item_s* item) {
  // Both angle items share their functions, and the item id alone tells them apart. Anything other
  // than the holder item counts as the orient angle.
  return item && item->id && item->id->id == kHolderItem ? kHolderAngle : kOrientAngle;
}

// The orient angle of a mirrored turning tool of subtype 1 is shown with
// the insert's nose angle added before it is mapped into the workspace (and
// stored with it added after mapping back).
constexpr int kNoseOrientSubtype = 1;
bool adds_nose_angle(UI_CSTD_s* dialog, const PARAM& tool, int attribute) {
  // The mirrored flag here is the dialog's own and is not the result of mirrored(), which looks at
  // hand and position.
  return attribute == kOrientAngle && UI_CUTTER_of(dialog)->mirrored && CUTTER_ask_type(&tool) == CUTTER_TYPE_TURN &&
         CUTTER_ask_subtype(&tool) == kNoseOrientSubtype;
}

// The angle shown for the tool's stored one, degrees in the workspace.
double shown_angle(UI_CSTD_s* dialog, const PARAM& tool, int attribute) {
  double degrees = tool.ask_real(attribute) * UI_CUTTER_kDegreesPerRadian;
  if (adds_nose_angle(dialog, tool, attribute)) degrees += tool.ask_real(kNoseAngle) * UI_CUTTER_kDegreesPerRadian;
  double workspace[9];
  CUTTER_ask_tool_workspace(&tool, workspace);
  return TURN_map_angle_s_w(workspace, degrees);
}

// Leaves the degrees as they are when the dialog has no tool.
int load_angle(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<AngleData>(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (data && tool) data->degrees = shown_angle(dialog, *tool, angle_attribute(item));
  return 1;
}

// An angle shown as it was loaded is not written again.
int store_angle(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<AngleData>(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return 1;
  const int attribute = angle_attribute(item);
  // Compares with the angle the tool would show now, so an unedited value does not go through the
  // mapping and the unit conversion again.
  if (std::fabs(shown_angle(dialog, *tool, attribute) - data->degrees) <= EQ_ask_number_tolerance()) return 1;
  double degrees = data->degrees;
  if (adds_nose_angle(dialog, *tool, attribute)) {
    // Nose Angle's value when the dialog holds it (its data: the head, then degrees), else the tool's.
    void* nose = nullptr;
    if (UI_CSTD_entry<56>(dialog)(dialog, kNoseAngleItem, nullptr, nullptr, &nose) && nose)
      degrees += static_cast<const AngleData*>(nose)->degrees;
    else
      degrees += tool->ask_real(kNoseAngle) * UI_CUTTER_kDegreesPerRadian;
  }
  double workspace[9];
  CUTTER_ask_tool_workspace(tool, workspace);
  tool->set_real(attribute, TURN_map_angle_w_s(workspace, degrees) * UI_CUTTER_kRadiansPerDegree);
  return 1;
}

// The client pointer is the AngleData registered in build_angle. The callback's dialog is the
// toolkit one with the live entries, while the data's dialog is the owner of the items and the
// tool.
int holder_angle_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<AngleData*>(client);
  if (!data || !cb) return 0;
  UI_CUTTER_update_orient_angle(cb->dialog, data->dialog);
  DSS_REFRSH_refresh_display();
  return 0;
}

// Mirror image of holder_angle_changed: the user set the orient angle, so the holder angle
// follows.
int orient_angle_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<AngleData*>(client);
  if (!data || !cb) return 0;
  UI_CUTTER_update_holder_angle(cb->dialog, data->dialog);
  DSS_REFRSH_refresh_display();
  return 0;
}

int build_angle(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = data_of<AngleData>(item);
  // Returning the index unchanged means that no entry was taken, so the next item can use the
  // slot.
  if (!data) return index;
  const bool holder = angle_attribute(item) == kHolderAngle;
  UI_CAM_STATUS_add_real(&entries[index], &data->degrees, holder ? "(HA) Holder Angle" : "(OA) Orient Angle",
                         nullptr, -1, item->id->id);
  // Each angle gets the callback that moves the other one.
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, holder ? holder_angle_changed : orient_angle_changed,
                  data);
  // From now on lookups through UI_CUTTER_turn_item_index find this entry and read the live value.
  data->head.toolkit_index = index;
  return index + 1;
}

// ---- Use Turn Holder (8096) -------------------------------------------------------------------

int load_toggle(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<ToggleData>(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (data && tool) data->on = tool->ask_logical(kUseTurnHolder) ? 1 : 0;
  // Cleared even without a tool, so a switch made before the load does not count as the user's.
  if (data) data->touched = 0;
  return 1;
}

int store_toggle(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<ToggleData>(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  // The touched flag goes along with the value, so the writer can tell a switch by the user from a
  // value that was just loaded.
  if (data && tool) UI_CUTTER_write_toggle(*tool, kUseTurnHolder, data->on, data->touched != 0);
  return 1;
}

// The holder items that follow Use Turn Holder: the picture, style (not on
// grooving tools), hand, shank type and the five dimensions.
constexpr int kFollowingItems[] = {8097, 8098, 8099, kStyleItem, 8101, 8102, 8103, 8104, 8105};

// Does nothing without a toolkit dialog or a tool. Items the dialog lacks are skipped.
void set_holder_sensitivity(MT_dialog_s* shown, UI_CSTD_s* dialog, bool sensitive) {
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!shown || !tool) return;
  for (int id : kFollowingItems) {
    // On grooving tools the style entry keeps the sensitivity it has.
    if (id == kStyleItem && CUTTER_ask_type(tool) == CUTTER_TYPE_GROOVE) continue;
    int first = -1, last = -1;
    if (!UI_CSTD_entry<56>(dialog)(dialog, id, &first, &last, nullptr) || first < 0) continue;
    // One item can span several toolkit entries, so the whole range from first to last is changed,
    // bounded by the number of entries.
    for (int index = first; index <= last && index < shown->count(); ++index)
      mtChangeItemSensitivity(shown, index, sensitive);
  }
}

int use_holder_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<ToggleData*>(client);
  if (!data || !cb) return 0;
  data->touched = 1;
  // A callback without call data counts as switched off.
  const bool on = call && call->int_value;
  set_holder_sensitivity(cb->dialog, data->dialog, on);
  // Switching on ties the two angles together again, with the orient angle kept and the holder
  // angle derived from it. Switching off leaves both as they are.
  if (on) UI_CUTTER_update_holder_angle(cb->dialog, data->dialog);
  DSS_REFRSH_refresh_display();
  return 0;
}

int build_toggle(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = data_of<ToggleData>(item);
  if (!data) return index;
  MT_initialize_item(&entries[index], MT_KIND_TOGGLE, "Use Turn Holder");
  // The entry refers to the item's own field, so the data must live as long as the built dialog.
  entries[index].int_value = &data->on;
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, use_holder_changed, data);
  data->head.toolkit_index = index;
  return index + 1;
}

// ---- Hand (8099) and Style (8100) ----------------------------------------------------------

int load_hand(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<HandData>(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return 1;
  // The class comes from the stored style and shape, the same pair the stored hand belongs to.
  data->hand_class = hand_class(CUTTER_ask_type(tool), tool->ask_int(kHolderStyle), tool->ask_int(kInsertShape));
  data->hand = tool->ask_int(kHolderHand);
  data->option = option_of_hand(data->hand_class, data->hand);
  data->remapped = 0;
  return 1;
}

// A hand the tool holds and the menu shows unchanged is not written again:
// a neutral-only menu shows a left or right hand as Neutral.
int store_hand(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<HandData>(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return 1;
  // After a style change the option still belongs to the old menu, so the remapped hand is taken
  // instead.
  const int hand = data->remapped ? data->hand : hand_of_option(data->hand_class, data->option);
  // Example: with class 2 and a stored right hand, the shown option 0 equals option_of_hand(2, 2),
  // so the function returns and the right hand is kept.
  if (!data->remapped && data->option == option_of_hand(data->hand_class, tool->ask_int(kHolderHand))) return 1;
  UI_PARAM_set_int_if_changed(*tool, kHolderHand, hand);
  return 1;
}

// A pick keeps the option and its hand, derives the holder angle and ends
// the event loop: the dialog stores its values and comes again.
int hand_picked(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<HandData*>(client);
  const PARAM* tool = data ? UI_PARAM_item_object(data->dialog) : nullptr;
  if (!tool || !cb) return 0;
  // A neutral-only menu has nothing to choose, so for class 2 the option and the stored hand stay
  // untouched.
  if (call && CUTTER_ask_type(tool) != CUTTER_TYPE_GROOVE && (data->hand_class == 0 || data->hand_class == 1)) {
    data->option = call->int_value;
    data->hand = hand_of_option(data->hand_class, data->option);
    // An explicit pick overrides the hand that a style change had derived.
    data->remapped = 0;
  }
  UI_CUTTER_update_holder_angle(cb->dialog, data->dialog);
  mtEndEventLoop(cb->dialog, data->head.toolkit_index);
  DSS_REFRSH_refresh_display();
  return 0;
}

int build_hand(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = data_of<HandData>(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return index;
  // The menu follows the style and shape the dialog is built with.
  const int hand = data->remapped ? data->hand : hand_of_option(data->hand_class, data->option);
  // The hand above had to be decoded with the old class, because the next call overwrites it.
  // Example: option 1 of class 1 is Right, hand 2, which becomes option 2 when the new class is 0.
  UI_CUTTER_style_s style;
  UI_CUTTER_ask_current_style(dialog, &style);
  UI_CUTTER_ask_hand_class(dialog, style.style, &data->hand_class);
  data->option = option_of_hand(data->hand_class, hand);
  HandMenu menu = hand_menu(data->hand_class);
  MT_initialize_item(&entries[index], MT_KIND_OPTION_MENU, "Hand");
  entries[index].int_value = &data->option;
  entries[index].options = std::move(menu.labels);
  entries[index].option_bitmaps = std::move(menu.pictures);
  entries[index].sensitive = UI_CUTTER_holder_items_sensitive(dialog);
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, hand_picked, data);
  data->head.toolkit_index = index;
  return index + 1;
}

int load_style(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<StyleData>(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return 1;
  data->style = tool->ask_int(kHolderStyle);
  data->menu_shape = tool->ask_int(kInsertShape);
  data->followed_shape = 0;
  // A stored style the menu lacks shows as the first entry, while the style field keeps the stored
  // value.
  data->option = std::max(0, style_option(CUTTER_ask_type(tool), data->menu_shape, data->style));
  return 1;
}

// The option shown stands for the style unless a new insert shape made
// the style follow it: the derived style holds then. A style the menu
// shows as the one loaded is not written again.
int store_style(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = data_of<StyleData>(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return 1;
  if (!data->followed_shape) {
    // The option is decoded with the shape the menu was built for, since the insert shape may have
    // changed since then.
    const int shown_style = option_style(CUTTER_ask_type(tool), data->menu_shape, data->option);
    const int stored = tool->ask_int(kHolderStyle);
    // A stored style the menu lacks shows the menu's first entry: it stays
    // until the user picks a style.
    if (style_option(CUTTER_ask_type(tool), data->menu_shape, stored) < 0 && data->option == 0) return 1;
    data->style = shown_style;
  }
  UI_PARAM_set_int_if_changed(*tool, kHolderStyle, data->style);
  return 1;
}

// A pick moves the hand's menu index to the new style's hand class (left
// and right survive where the new menu offers them), derives the holder
// angle and ends the event loop: the dialog stores and comes again.
int style_picked(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<StyleData*>(client);
  PARAM* tool = data ? UI_PARAM_item_object(data->dialog) : nullptr;
  if (!tool || !cb) return 0;
  if (call) {
    // Must be saved before the next call overwrites it: the old hand class is worked out from it.
    const int old_style = data->style;
    UI_CUTTER_menu_to_style(data->dialog, data->menu_shape, call->int_value, &data->style);
    data->option = call->int_value;
    data->followed_shape = 0;
    // The hand item need not exist in the dialog. If it does, its data is updated even before it
    // is built.
    if (auto* hand = item_data<HandData>(data->dialog, kHandItem)) {
      int old_class = 0, new_class = 0;
      UI_CUTTER_ask_hand_class(data->dialog, old_style, &old_class, cb->dialog);
      UI_CUTTER_ask_hand_class(data->dialog, data->style, &new_class, cb->dialog);
      const int shown_option = shown_int(cb->dialog, data->dialog, kHandItem, hand->option);
      // Example: going from style A with Right, option 1 of class 1, to User Defined of class 0
      // gives option 2 and hand 2. Going to the neutral-only H gives option 0 and a neutral hand.
      const int option = UI_CUTTER_remap_hand(old_class, new_class, shown_option, hand->hand);
      hand->hand = hand_of_option(new_class, option);
      // The hand menu on screen is still the old one, so build_hand and store_hand must take the
      // hand from the data and not from the option.
      hand->remapped = 1;
    }
  }
  // Runs after the style data is updated, because the derivation reads the style from there.
  UI_CUTTER_update_holder_angle(cb->dialog, data->dialog);
  mtEndEventLoop(cb->dialog, data->head.toolkit_index);
  DSS_REFRSH_refresh_display();
  return 0;
}

int build_style(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = data_of<StyleData>(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !tool) return index;
  const int type = CUTTER_ask_type(tool);
  // The menu is rebuilt for the tool's stored shape. Option and style match the menu again after
  // this, so the followed_shape mark is cleared.
  data->menu_shape = tool->ask_int(kInsertShape);
  data->followed_shape = 0;
  UI_CUTTER_style_to_menu(dialog, data->menu_shape, data->style, &data->option);
  // A style the menu lacks was given option 0 just above, so the style is set to that first entry
  // and the two agree.
  if (style_option(type, data->menu_shape, data->style) < 0)
    UI_CUTTER_menu_to_style(dialog, data->menu_shape, data->option, &data->style);
  MT_initialize_item(&entries[index], MT_KIND_OPTION_MENU, "Style");
  entries[index].int_value = &data->option;
  // The label order has to match the option numbers of style_option, which set the option above.
  entries[index].options = style_labels(type, data->menu_shape);
  entries[index].sensitive = UI_CUTTER_holder_items_sensitive(dialog);
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, style_picked, data);
  data->head.toolkit_index = index;
  return index + 1;
}

}  // namespace

// Serves both angle items. The functions take the item's id to choose between the orient and the
// holder attribute.
constexpr UI_PARAM_item_ops_s UI_CUTTER_orient_angle_ops = {create_data<AngleData>, nullptr,     load_angle,
                                                            store_angle,            build_angle, UI_PARAM__act_generic};
constexpr UI_PARAM_item_ops_s UI_CUTTER_holder_angle_ops = UI_CUTTER_orient_angle_ops;
constexpr UI_PARAM_item_ops_s UI_CUTTER_use_turn_holder_ops = {create_data<ToggleData>, nullptr,
                                                               load_toggle,             store_toggle,
                                                               build_toggle,            UI_PARAM__act_generic};
// The hand and style items work as a pair: a style pick writes into the hand item's data, and the
// next build of the hand menu reads the style item's data.
constexpr UI_PARAM_item_ops_s UI_CUTTER_holder_hand_ops = {create_data<HandData>, nullptr,    load_hand,
                                                           store_hand,            build_hand, UI_PARAM__act_generic};
constexpr UI_PARAM_item_ops_s UI_CUTTER_holder_style_ops = {create_data<StyleData>, nullptr,     load_style,
                                                            store_style,            build_style, UI_PARAM__act_generic};
