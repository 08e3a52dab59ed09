// The turn holder's picture, shank type and dimensions (items 8097, 8098
// and 8101-8105) of turning and grooving tools.
#include <cmath>
#include <string>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "platform/text.hpp"
#include "tools/ui_cutter_holder_angle.hpp"
#include "tools/ui_cutter_text_items.hpp"
#include "tools/ui_cutter_value_items.hpp"
#include "tools/ui_cutter_vocabulary.hpp"

namespace {

using ZQS::PARAM;

// These numbers are attribute ids of the tool, passed to ask_int and ask_length; the constants
// from kRoundShank on are values such attributes are compared with.
constexpr int kHolderStyle = 1071;
constexpr int kShankType = 1073;
constexpr int kHolderInsertShape = 1110;
constexpr int kInsertLength = 1102;
constexpr int kInsertWidth = 1022;
constexpr int kHolderCutEdgeLength = 1114;
// The stored shank type equals the position in kShankLabels, so 1 is "Round Shank" and 0 is
// "Square Shank".
constexpr int kRoundShank = 1;

constexpr int kGroove90 = 25;
constexpr int kUserDefinedStyle = 22;
// Styles count letters from 0, so 21 is 'v'. Style 22 lies one past it and shares the v pictures.
constexpr int kStyleV = 21;
constexpr const char* kCannotHold = "turn_holder_cannot_hold_insert";

// Gives 0 for a null item or one without an id; no row of kHolderDimensions has that id, so
// dimension_of then finds nothing.
int holder_item_id(const UI_CSTD_custom_item_s* item) { return item && item->id ? item->id->id : 0; }

// ---- Turn Holder Bitmap (8097) ---------------------------------------------------------------

void* create_picture(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  // The item data is a bare character buffer; build_picture copies into it with the same bound, so
  // the two sizes must stay equal.
  return UI_PARAM_alloc_item_data(dialog, UI_CUTTER_kStringSize, __FILE__, __LINE__);
}

// Adds one entry and returns the next free index. Without data or a tool it returns the index
// unchanged, so no entry is used.
int build_picture(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* name = static_cast<char*>(item ? item->data : nullptr);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!name || !tool) return index;
  // The picture name comes back as a temporary std::string that ends with this statement, so the
  // entry is given the copy kept in the item data.
  platform::copy_bounded(name, UI_CUTTER_kStringSize, UI_CUTTER_ask_holder_bitmap(tool));
  MT_initialize_item(&entries[index], MT_KIND_PIXMAP, "");
  entries[index].pixmap = name;
  entries[index].sensitive = UI_CUTTER_holder_items_sensitive(dialog);
  return index + 1;
}

// ---- Shank Type (8098) -----------------------------------------------------------------------

constexpr const char* kShankLabels[] = {"Square Shank", "Round Shank"};
// Kept in the order of kShankLabels, because the menu position is also the stored type.
constexpr const char* kShankPictures[] = {"turn_holder_square", "turn_holder_round"};
// Must match the length of both tables above: load_shank uses it to decide whether a stored type
// has a menu position.
constexpr int kShankTypes = 2;

// The value first: the shared integer reader and writer read the item
// data as one int.
struct ShankData {
  int value;
  // The index of the menu's entry, -1 until build_shank sets it; shank_picked ends the event loop
  // with it.
  int toolkit_index;
  int substituted;  // the stored type is none of the menu's: Square is shown, the stored one kept
};

void* create_shank(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* data = UI_PARAM_NEW_ITEM_DATA(ShankData, dialog);
  if (data) data->toolkit_index = -1;
  return data;
}

int load_shank(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<ShankData*>(item ? item->data : nullptr);
  if (!data || !UI_CUTTER__mto_int(dialog, kShankType, item)) return 1;
  // A stored type of 4, for example, sets substituted to 1 and value to 0, so the menu starts at
  // Square with a valid position.
  data->substituted = data->value < 0 || data->value >= kShankTypes ? 1 : 0;
  if (data->substituted) data->value = 0;
  return 1;
}

int store_shank(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const auto* data = static_cast<const ShankData*>(item ? item->data : nullptr);
  // With a substituted type, value 0 means the menu still stands at Square and nothing is written.
  // Picking Round makes value 1, which goes on to the writer and replaces the stored type.
  if (!data || (data->substituted && data->value == 0)) return 1;
  return UI_CUTTER__mfr_int(dialog, kShankType, item);
}

// A pick ends the event loop: the dialog stores the type and comes again
// with the holder drawn for it.
int shank_picked(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<ShankData*>(client);
  if (!data || !cb) return 0;
  mtEndEventLoop(cb->dialog, data->toolkit_index);
  DSS_REFRSH_refresh_display();
  return 0;
}

int build_shank(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<ShankData*>(item ? item->data : nullptr);
  if (!data) return index;
  MT_item_s* menu = &entries[index];
  MT_initialize_item(menu, MT_KIND_OPTION_MENU, UI_CUTTER_ask_dialog_label(UI_PARAM_item_object(dialog), holder_item_id(item)));
  // The menu works on the same int that load_shank fills and store_shank writes, so no copying is
  // needed between them.
  menu->int_value = &data->value;
  menu->options.assign(std::begin(kShankLabels), std::end(kShankLabels));
  menu->option_bitmaps.assign(std::begin(kShankPictures), std::end(kShankPictures));
  menu->sensitive = UI_CUTTER_holder_items_sensitive(dialog);
  MT_add_callback(menu, MT_REASON_VALUE_CHANGED, shank_picked, data);
  // Recorded at each build, since the entry's position depends on how many entries the items
  // before it added.
  data->toolkit_index = index;
  return index + 1;
}

// ---- dimensions (8101-8105) ------------------------------------------------------------------

struct Dimension {
  // The item id selects the row, so one set of functions serves all five dimensions.
  int id;
  int attribute;
  const char* label;
  double factor;  // of the insert size, for a dimension never set; 0: the width's by shank type
};
constexpr Dimension kHolderDimensions[] = {
    {8101, 1075, "(L) Length", 10.0},       {8102, 1076, "(W) Width", 0.0},
    {8103, 1077, "(SW) Shank Width", 2.6},  {8104, 1079, "(SL) Shank Line", 3.6},
    {8105, 1083, "(IE) Insert Extension", 1.8},
};
// For an insert size of 12 the default width is 19.2 with a round shank and 38.4 with a square
// one.
constexpr double kRoundWidthFactor = 1.6;
constexpr double kSquareWidthFactor = 3.2;

// Returns a pointer into the constant table, or null for an id that is not listed; load, store and
// build then leave everything as it is.
const Dimension* dimension_of(const UI_CSTD_custom_item_s* item) {
  for (const Dimension& row : kHolderDimensions)
    if (row.id == holder_item_id(item)) return &row;
  return nullptr;
}

struct HolderDimensionData {
  double value;
  double shown;  // what the build showed: a default stands until the user types another value
};

void* create_holder_dimension(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return UI_PARAM_NEW_ITEM_DATA(HolderDimensionData, dialog);
}

int load_holder_dimension(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<HolderDimensionData*>(item ? item->data : nullptr);
  const Dimension* row = dimension_of(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !row || !tool) return 1;
  data->value = tool->ask_length(row->attribute);
  // Starting equal to value means that a store without a build in between sees no difference and
  // writes nothing.
  data->shown = data->value;
  return 1;
}

// A value as the dialog showed it is not written: an untouched default
// leaves a dimension never set as it was.
int store_holder_dimension(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const auto* data = static_cast<const HolderDimensionData*>(item ? item->data : nullptr);
  const Dimension* row = dimension_of(item);
  PARAM* tool = UI_PARAM_item_object(dialog);
  // The comparison is with what the build showed, not with the tool. If 120 was shown as a default
  // and is still there, nothing is written; if 125 was typed, it goes to the tool.
  if (!data || !row || !tool || !UI_PARAM_differs(data->value, data->shown)) return 1;
  UI_PARAM_set_length_if_changed(*tool, row->attribute, data->value);
  return 1;
}

int build_holder_dimension(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<HolderDimensionData*>(item ? item->data : nullptr);
  const Dimension* row = dimension_of(item);
  const PARAM* tool = UI_PARAM_item_object(dialog);
  if (!data || !row || !tool) return index;
  double factor = row->factor;
  // Comparing with exactly 0.0 works because the table holds that literal as its mark. The shank
  // type is read from the tool, so a newly picked type counts here once it has been stored.
  if (factor == 0.0) factor = tool->ask_int(kShankType) == kRoundShank ? kRoundWidthFactor : kSquareWidthFactor;
  // Replaces the loaded value by a default when the dimension was never set; shown must be taken
  // after this step, or the default would look like user input.
  data->value = UI_CUTTER_ask_holder_default(dialog, factor, data->value);
  data->shown = data->value;
  UI_CAM_STATUS_add_real(&entries[index], &data->value, row->label, nullptr, -1, row->id);
  entries[index].sensitive = UI_CUTTER_holder_items_sensitive(dialog);
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, UI_CUTTER_refresh_display, nullptr);
  return index + 1;
}

// Every type other than round gives "sqr", which agrees with load_shank showing Square for a type
// the menu lacks.
std::string with_shank(const char* prefix, const PARAM& tool) {
  return std::string(prefix) + (tool.ask_int(kShankType) == kRoundShank ? "rnd" : "sqr");
}

struct StylePicture {
  int style;
  const char* prefix;
};
// Styles without a row have no threading holder picture. Style 22 borrows the picture of the
// turning holders instead of a threading one.
constexpr StylePicture kThreadPictures[] = {{0, "turn_thread_holder_a_"},  {2, "turn_thread_holder_c_"},
                                            {5, "turn_thread_holder_f_"},  {6, "turn_thread_holder_g_"},
                                            {kStyleV, "turn_thread_holder_v_"}, {kUserDefinedStyle, "turn_std_holder_v_"}};

}  // namespace

// A value below minus the tolerance counts as never set; zero and above are returned unchanged.
// For a grooving tool with insert length 4 and factor 2.6, a value of -1 becomes 10.4.
double UI_CUTTER_ask_holder_default(UI_CSTD_s* dialog, double factor, double value) {
  const double tolerance = EQ_ask_length_tolerance();
  if (value >= -tolerance) return value;
  const PARAM* tool = dialog ? UI_PARAM_item_object(dialog) : nullptr;
  if (!tool) return factor;
  const int type = CUTTER_ask_type(tool);
  // The insert size sits in a different attribute for each tool type; types other than grooving
  // and threading use the cutting edge length.
  const int size_attribute =
      type == CUTTER_TYPE_GROOVE ? kInsertLength : type == CUTTER_TYPE_THREAD ? kInsertWidth : kHolderCutEdgeLength;
  // An insert size the tool holds no value of is no size.
  const double size = tool->has_attribute(size_attribute) ? tool->ask_length(size_attribute) : 0.0;
  // A missing or zero size would make the default zero, so the bare factor is returned, as if the
  // size were 1.
  return size > tolerance ? size * factor : factor;
}

// Each path returns a picture name, with kCannotHold for a null tool or an unsupported
// combination, so the caller needs no test for an empty result.
std::string UI_CUTTER_ask_holder_bitmap(const ZQS::PARAM* tool) {
  if (!tool) return kCannotHold;
  const int style = tool->ask_int(kHolderStyle);
  switch (CUTTER_ask_type(tool)) {
    case CUTTER_TYPE_GROOVE:
      // Style 25 selects the 90 picture; every other style of a grooving tool gets the 0 one.
      return with_shank(style == kGroove90 ? "turn_groove_holder_90_" : "turn_groove_holder_0_", *tool);
    case CUTTER_TYPE_THREAD:
      for (const StylePicture& row : kThreadPictures)
        if (row.style == style) return with_shank(row.prefix, *tool);
      return kCannotHold;
    default: break;
  }
  const int shape = tool->ask_int(kHolderInsertShape);
  // The style range has to be tested before the letter is computed below, since a negative or
  // large style would give a character outside the alphabet.
  if (shape == 6 || shape == 10 || shape == 11 || style < 0 || style > kUserDefinedStyle) return kCannotHold;
  // Catches 21 and 22 together; without it style 22 would come out as 'w'.
  if (style >= kStyleV) return with_shank("turn_std_holder_v_", *tool);
  // Style 3 gives 'd', so a square shank ends up as "turn_std_holder_d_sqr". The cast is needed
  // because 'a' + style is an int.
  const std::string prefix = std::string("turn_std_holder_") + static_cast<char>('a' + style) + "_";
  return with_shank(prefix.c_str(), *tool);
}

// The picture is derived from the tool at each build and has nothing of its own to load or store,
// so those two slots do nothing.
constexpr UI_PARAM_item_ops_s UI_CUTTER_holder_picture_ops = {create_picture,       nullptr,
                                                              UI_PARAM__do_nothing, UI_PARAM__do_nothing,
                                                              build_picture,        UI_PARAM__act_generic};
constexpr UI_PARAM_item_ops_s UI_CUTTER_shank_type_ops = {create_shank, nullptr,     load_shank,
                                                          store_shank,  build_shank, UI_PARAM__act_generic};
constexpr UI_PARAM_item_ops_s UI_CUTTER_holder_dimension_ops = {create_holder_dimension, nullptr,         load_holder_dimension,
                                                                store_holder_dimension,  build_holder_dimension, UI_PARAM__act_generic};
