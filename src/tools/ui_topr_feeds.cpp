/*
 * Builds and runs the feeds and speeds dialog of turning objects. The entry points at the end pass
 * the object to a subdialog that picks the classic dialog, which edits a loaded options record, or
 * a dialog over a builder, which is committed on OK. The classic dialog is laid out group by group
 * into one flat item list, and a context shared by the callbacks keeps the list indexes of its
 * rows. The callbacks write choices into the options and use those indexes to adjust dependent
 * rows. A reset button fills the options from the machining-data library once all its values have
 * been checked.
 */
#include "tools/ui_topr_feeds.hpp"

#include <charconv>
#include <cmath>
#include <exception>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_load_registration.hpp"
#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param_feeds.hpp"
#include "host/cam/feeds_turn_builder.hpp"
#include "host/cam/library.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/cam/teach_mode.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/update.hpp"
#include "host/pool.hpp"
#include "host/tcl/zad_tcl.hpp"
#include "host/strings.hpp"
#include "host/toolkit/component.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/help.hpp"
#include "host/uifw.hpp"
#include "host/units.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"

namespace {

// The kind decides which groups run_classic_dialog builds and which object a reset works on. These
// two values are passed by the entry points at the end of the file, both with sub-kind -1; kind 5
// also forces the classic dialog whatever style is set.
constexpr int kKindOperationFeeds = 5;
constexpr int kKindParameterSet = 6;
constexpr const char* kTurnFeedsBuilder = "ZQS::CamUI::FeedsTurn";
constexpr const char* kTurnFeedsHelp = "UI_CAM_TURN_FEED_RATES";
constexpr int kTurnStatusKeyNone = -1;
constexpr int kTurnComponentCreated = 1;   // kind of the component callback run at creation
constexpr int kTurnUnitValueProperty = 1;  // "unit_value_ref" of a status item

// The inch and metric tables of a pair keep the same order and length, so a stored choice stands
// for the same entry in both. run_classic_dialog writes the lengths as plain numbers (3, 4, 3 and
// 2), so a label added here needs its count raised there as well.
constexpr const char* kInchFeedUnits[] = {"##887None", "ipm", "ipr"};
constexpr const char* kMetricFeedUnits[] = {"##888None", "mmpm", "mmpr"};
constexpr const char* kInchOutputModes[] = {"RPM", "SFM", "SMM", "##889None"};
constexpr const char* kMetricOutputModes[] = {"RPM", "SFM", "SMM", "##890None"};
constexpr const char* kTurnDirections[] = {"##891None", "CLW", "CCLW"};
constexpr const char* kInchLengthUnits[] = {"inch", "%"};
constexpr const char* kMetricLengthUnits[] = {"mm", "%"};
constexpr int kKindRoughing = 0;
constexpr int kKindFinishing = 1;
constexpr int kKindTeachMode = 4;

// The Feeds group's rows in their order; a row is shown for the parameter
// set's kind, or when the object uses its feed (the core's available feeds);
// row 11 for roughing and finishing.
constexpr int kFeedRows[] = {0, 1, 2, 5, 7, 6, 8, 9, 11, 3, 4, 10};

// Picks labels and menu texts for the unit system; no value is converted on the strength of it.
bool inch_part() { return UNIT_ask_system() == UNIT_SYSTEM_INCH; }

// Callbacks added through add_choice and the reset button get the context itself as client data.
// on_turn_feed_component is the exception: it gets a TurnFeedField and must not use this cast.
UI_TOPR_feed_ctx_s* ctx_of(void* client) { return static_cast<UI_TOPR_feed_ctx_s*>(client); }

// The tests run from the widest rule to the narrowest: a parameter set shows each row without
// looking at the active feeds, row 11 is decided by kind alone, and the rest depend on the
// object's active feeds. For example, feed 7 of kind 2 with sub-kind 5 is hidden even when it is
// active.
bool feed_row_shown(const UI_TOPR_feed_ctx_s& ctx, int feed) {
  if (ctx.kind == kKindParameterSet) return true;
  if (feed == 11) return ctx.kind == kKindRoughing || ctx.kind == kKindFinishing;
  if (!PARAM_feed_is_active(ctx.opts->active, feed)) return false;
  // The retract feed has no use for the two grooving sub-kinds of kind 2.
  if (feed == 7 && ctx.kind == 2 && (ctx.sub_kind == 5 || ctx.sub_kind == 11)) return false;
  return true;
}

// Collects the dialog's items in display order. Rows are named by index and not by pointer because
// the vector may move its items whenever one is added; a reference from at() therefore holds only
// until the next add or push. The same indexes later address the items in the running dialog, so
// nothing may be inserted before a row whose index has been stored.
class TurnLayout {
 public:
  int add(int kind, const char* label) {
    items_.emplace_back();
    MT_initialize_item(&items_.back(), kind, label);
    return last();
  }
  int push(const MT_item_s& item) {
    items_.push_back(item);
    return last();
  }
  MT_item_s& at(int index) { return items_[static_cast<std::size_t>(index)]; }
  int last() const { return static_cast<int>(items_.size()) - 1; }
  std::vector<MT_item_s>& items() { return items_; }

 private:
  std::vector<MT_item_s> items_;
};

// Adds an option menu or toggle bound to `value`, which has to outlive the dialog run. Toggles
// pass null options, and a null `fn` leaves the item bound to its value without any callback. The
// answer is the item's index, for the context or for further settings through at().
int add_choice(TurnLayout& layout, int kind, const char* label, int* value, const MT_options_s* options,
               MT_callback_fn fn, UI_TOPR_feed_ctx_s* ctx) {
  const int index = layout.add(kind, label);
  MT_item_s& item = layout.at(index);
  item.int_value = value;
  // The label texts are copied into the item one by one, up to the count given in the options
  // record.
  if (options)
    for (int i = 0; i < options->count; ++i) item.options.emplace_back(options->labels[i]);
  // This toolkit reports a choice of an option menu or toggle as a value change.
  if (fn) MT_add_callback(&item, MT_REASON_VALUE_CHANGED, fn, ctx);
  return index;
}

// ---- sensitivity ---------------------------------------------------------------------------

// What the output mode makes sensitive: the surface speed, the speed toggle
// and value, the Preset RPM toggle (its value as well while it is on) and
// the engage speed toggle (its value as well while it is on).
struct SpeedsState {
  bool surface = false;
  bool speed = false;
  bool preset = false;
  bool engage = false;
  const char* speed_label = "Spindle Speed";
};

// The braces fill SpeedsState in the order of its fields, so a new field in the middle would shift
// the values. SFM and SMM give {true, true, true, false}: surface speed, speed and preset on,
// engage off. A mode outside the listed cases is treated like RPM. Both the layout and the mode
// callback use this result, which keeps the opening state and later changes in step.
SpeedsState speeds_state(int mode) {
  switch (mode) {
    case PARAM_SPINDLE_MODE_SFM:
    case PARAM_SPINDLE_MODE_SMM: return {true, true, true, false, "Maximum RPM"};
    case PARAM_SPINDLE_MODE_NONE: return {false, false, false, false, "Spindle Speed"};
    default: return {false, true, false, true, "Spindle Speed"};
  }
}

// Skips UI_TOPR_kNoIndex, so a callback can name a row without first testing whether the dialog
// has it; the engage speed rows, for instance, are built for kind 2 alone.
void set_sensitive(MT_dialog_s* dialog, int index, bool on) {
  if (index != UI_TOPR_kNoIndex) mtChangeItemSensitivity(dialog, index, on);
}

// ---- callbacks ---------------------------------------------------------------------------

int on_turn_output_mode(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  // Applies the same rules as add_speeds_group does at the start. The mode is stored first, then
  // each dependent row is switched from the one SpeedsState. The numbers in the options stay as
  // they are, so a row that is made insensitive keeps its value.
  UI_TOPR_feed_ctx_s* ctx = ctx_of(client);
  ctx->opts->output_mode = call->int_value;
  const SpeedsState s = speeds_state(call->int_value);
  set_sensitive(cb->dialog, ctx->surface_speed, s.surface);
  set_sensitive(cb->dialog, ctx->speed_toggle, s.speed);
  set_sensitive(cb->dialog, ctx->speed_value, s.speed);
  set_sensitive(cb->dialog, ctx->preset_toggle, s.preset);
  // The value needs two conditions, the mode and its own toggle. With SFM chosen and Preset RPM
  // off, the toggle can be used while the value stays insensitive; switching the toggle on later
  // goes through on_turn_preset_rpm.
  set_sensitive(cb->dialog, ctx->preset_value, s.preset && ctx->opts->preset_rpm_switch != 0);
  set_sensitive(cb->dialog, ctx->engage_toggle, s.engage);
  set_sensitive(cb->dialog, ctx->engage_value, s.engage && ctx->turn->engage_speed_switch != 0);
  // Only the toggle's caption follows the mode here. The fields behind the toggle and its value
  // were chosen when the rows were built.
  if (ctx->speed_toggle != UI_TOPR_kNoIndex) mtChangeItemLabel(cb->dialog, ctx->speed_toggle, s.speed_label);
  return 1;
}

// Operation feeds: the chosen direction goes into the general options.
int on_turn_direction(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  mtClearStatusArea();
  ctx_of(client)->opts->direction = call->int_value;
  return 1;
}

// A value toggle: stores the flag, sets the value's sensitivity and, when
// switched on, moves the focus to the value.
void switch_turn_value(MT_dialog_s* dialog, int* flag, int value_index, int on) {
  *flag = on;
  set_sensitive(dialog, value_index, on != 0);
  if (on && value_index != UI_TOPR_kNoIndex) mtSetItemFocus(dialog, value_index);
}

int on_turn_preset_rpm(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_TOPR_feed_ctx_s* ctx = ctx_of(client);
  switch_turn_value(cb->dialog, &ctx->opts->preset_rpm_switch, ctx->preset_value, call->int_value);
  return 1;
}

int on_turn_engage_speed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_TOPR_feed_ctx_s* ctx = ctx_of(client);
  switch_turn_value(cb->dialog, &ctx->turn->engage_speed_switch, ctx->engage_value, call->int_value);
  return 1;
}

// While the toggle is on, the direction is evaluated from the object, stored and shown, and its
// menu is locked. Switching it off unlocks the menu and leaves the last evaluated direction as the
// starting choice.
int on_turn_auto_direction(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_TOPR_feed_ctx_s* ctx = ctx_of(client);
  ctx->turn->auto_direction = call->int_value;
  set_sensitive(cb->dialog, ctx->direction, call->int_value == 0);
  if (call->int_value) {
    ctx->opts->direction = TOPR_eval_auto_spindle_direction(ctx->opts->param);
    if (ctx->direction != UI_TOPR_kNoIndex) mtSetItemInt(cb->dialog, ctx->direction, ctx->opts->direction);
  }
  return 1;
}

// A length limit has two dependent items, the value and its unit label, and both follow the
// toggle. Unlike the speed toggles, this one does not move the focus.
int on_turn_max_length(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_TOPR_feed_ctx_s* ctx = ctx_of(client);
  ctx->turn->max_length_switch = call->int_value;
  set_sensitive(cb->dialog, ctx->max_length_value, call->int_value != 0);
  set_sensitive(cb->dialog, ctx->max_length_unit, call->int_value != 0);
  return 1;
}

int on_turn_min_length(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_TOPR_feed_ctx_s* ctx = ctx_of(client);
  ctx->turn->min_length_switch = call->int_value;
  set_sensitive(cb->dialog, ctx->min_length_value, call->int_value != 0);
  set_sensitive(cb->dialog, ctx->min_length_unit, call->int_value != 0);
  return 1;
}

// Does for the range and text fields what switch_turn_value does for numbers: the flag is stored
// first, and the focus moves only to a field that has just been made sensitive.
void switch_turn_text(MT_dialog_s* dialog, int* status, int text_index, int on) {
  *status = on;
  set_sensitive(dialog, text_index, on != 0);
  if (on && text_index != UI_TOPR_kNoIndex) mtSetItemFocus(dialog, text_index);
}

int on_turn_range_status(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_TOPR_feed_ctx_s* ctx = ctx_of(client);
  switch_turn_text(cb->dialog, &ctx->opts->range_status, ctx->range_text, call->int_value);
  return 1;
}

int on_turn_text_status(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_TOPR_feed_ctx_s* ctx = ctx_of(client);
  switch_turn_text(cb->dialog, &ctx->opts->text_status, ctx->text, call->int_value);
  return 1;
}

// Gives every built row of the unit group (cut or non-cut) the chosen unit.
void give_turn_unit(MT_dialog_s* dialog, const UI_TOPR_feed_ctx_s& ctx, bool cut, int unit) {
  // The core decides whether a feed index counts as cut or non-cut; an index of the other type, or
  // of neither, is passed over and keeps its unit.
  const int wanted = cut ? PARAM_FEEDRATE_CUT : PARAM_FEEDRATE_NON_CUT;
  for (int feed = 0; feed < PARAM_kTurnFeedCount; ++feed) {
    if (PARAM_ask_feedrate_type_of_feed_index(feed) != wanted) continue;
    // A row exists in one of two forms. A status item has reported a component index, and its unit
    // is set through the component's property. A plain row is a unit menu followed by a value,
    // with row_end one past the value: for a menu at 40 and a value at 41, row_end is 42 and 42 -
    // 2 gives the menu.
    if (ctx.component[feed] != UI_TOPR_kNoIndex)
      MT_set_component_property(dialog, ctx.component[feed], kTurnUnitValueProperty,
                                MT_component_value_s{MT_VALUE_INTEGER_REF, unit, 0.0});
    else if (ctx.row_end[feed] >= 2)
      mtSetItemInt(dialog, ctx.row_end[feed] - 2, unit);  // the unit menu before the value
  }
}

// The group unit is stored and then pushed into the separate rows, so it overwrites units chosen
// row by row. A single row may still be given another unit afterwards.
int on_turn_non_cut_units(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_TOPR_feed_ctx_s* ctx = ctx_of(client);
  ctx->opts->non_cut_unit = call->int_value;
  give_turn_unit(cb->dialog, *ctx, false, call->int_value);
  return 1;
}

int on_turn_cut_units(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_TOPR_feed_ctx_s* ctx = ctx_of(client);
  ctx->opts->cut_unit = call->int_value;
  give_turn_unit(cb->dialog, *ctx, true, call->int_value);
  return 1;
}

// Reset from Table: the speeds and feeds of the machining-data record of
// the object's part material, tool material and cut method (tested in that
// order), which the object loads into the library interpreter; its values
// arrive as the interpreter's variables and are read as numbers, never run.
constexpr const char* kResetTitle = "Feeds and Speeds - Reset from table";

// Accepts text that is a number from its first to its last character. std::from_chars ignores the
// locale and skips no leading blanks, and `end != last` refuses trailing text, so "12.5" passes
// while " 12.5" and "12.5x" fail. It can also parse "inf" and "nan", which the finite test turns
// away. On failure `*value` is left untouched.
bool read_library_real(const std::optional<std::string>& text, double* value) {
  if (!text || text->empty()) return false;
  const char* first = text->data();
  const char* last = first + text->size();
  double v = 0.0;
  auto [end, error] = std::from_chars(first, last, v);
  if (error != std::errc() || end != last || !std::isfinite(v) || v < 0.0 || v > UI_TOPR_kMaxLibraryValue) return false;
  *value = v;
  return true;
}

// Percentages are whole numbers: "50" is read, but "50.0" fails because the parse stops at the
// point before the end of the text. A number too large for int sets the error code and is refused
// as well.
bool read_library_percent(const std::optional<std::string>& text, int* value) {
  if (!text || text->empty()) return false;
  const char* first = text->data();
  const char* last = first + text->size();
  int v = 0;
  auto [end, error] = std::from_chars(first, last, v);
  if (error != std::errc() || end != last || v < 0 || v > UI_TOPR_kMaxLibraryPercent) return false;
  *value = v;
  return true;
}

// Tells an absent variable from a present one that could not be used. The latter message is also
// given for a number outside the accepted range, and the quoted text is cut to 32 characters to
// keep the dialog line short.
std::string not_a_number(const char* name, const std::optional<std::string>& text) {
  if (!text) return std::string("The Feeds and Speeds library has no value of ") + name + ".";
  return std::string("The Feeds and Speeds library's value of ") + name + " is not a number: \"" +
         text->substr(0, 32) + "\".";
}

// The object whose record is reset: the options' object, except that in
// teach mode an item of a teach-mode operation stands for its operation.
ZQS::PARAM* reset_object(const UI_TOPR_feed_ctx_s& ctx) {
  // In teach mode the operation replaces the item when one is found; otherwise the item itself is
  // kept. The result may be null if the options hold no object, which the caller tests.
  ZQS::PARAM* object = ctx.opts->param;
  if (ctx.kind == kKindTeachMode)
    if (ZQS::PARAM* operation = TTMOPR_item_ask_operation(object)) return operation;
  return object;
}

// The error of a missing part material, tool material or cut method; null when all are set.
const char* missing_machining_key(const ZQS::PARAM* object) {
  if (CAM_ask_part_material_name(object).empty()) return "The Part Material is undefined.";
  // An object without a tool gets the same message as a tool without a material, since the library
  // lookup needs the material either way.
  const ZQS::PARAM* tool = OPR_ask_tool(object);
  if (!tool || tool->ask_string(PARAM_ATT_TOOL_MATERIAL).empty()) return "The Tool Material is undefined.";
  if (object->ask_string(PARAM_ATT_CUT_METHOD).empty()) return "The Cut Method is undefined.";
  return nullptr;
}

// The tool diameter the spindle speed is computed from: the object's own, else
// its tool's; none when the object has no such attribute.
std::optional<double> reset_diameter(const ZQS::PARAM* object) {
  // The three outcomes differ for the caller: an own or tool diameter leads to a newly computed
  // spindle speed, and no value leaves the present speed alone. When the tool is expected to
  // supply the diameter but there is no tool, the answer is 0.0 and not an empty one, so the
  // computation is still called.
  switch (PARAM_ask_tool_value_state(object, PARAM_ATT_TOOL_DIAMETER)) {
    case PARAM_TOOL_VALUE_OWN: return object->ask_real(PARAM_ATT_TOOL_DIAMETER);
    case PARAM_TOOL_VALUE_OF_TOOL: {
      const ZQS::PARAM* tool = OPR_ask_tool(object);
      return tool ? tool->ask_real(PARAM_ATT_TOOL_DIAMETER) : 0.0;
    }
    default: return std::nullopt;
  }
}

// Writes a fully checked set of library values into the options. The order matters: the spindle
// speed is computed first because the cut feed may depend on it, and the other feeds are then
// taken as percentages of the cut feed. The percentages array is not indexed by feed number; the
// notes on its lines give the feed each entry belongs to.
void apply_reset_values(UI_TOPR_feed_ctx_s* ctx, const ZQS::PARAM* object, const UI_TOPR_reset_values_s& v) {
  PARAM_feedrate_opts_s* opts = ctx->opts;
  opts->surface_speed = v.surface_speed;
  opts->feed_per_tooth = v.feed_per_tooth;
  opts->percentages[0] = v.engage_percent;     // feed 2
  opts->percentages[1] = v.first_cut_percent;  // feed 3
  opts->percentages[4] = v.retract_percent;    // feed 7
  ctx->profile_percent = v.profile_percent;
  if (const std::optional<double> diameter = reset_diameter(object))
    opts->spindle_speed = PARAM_compute_spindle_speed(v.surface_speed, *diameter);
  // Without a flute attribute the feed per tooth is used directly as the cut feed. With one, the
  // cut feed is computed from the flute count and the spindle speed just stored, in the unit the
  // cut row has at that moment.
  double cut = v.feed_per_tooth;
  if (PARAM_ask_att_defined(object, PARAM_ATT_FLUTES))
    cut = PARAM_compute_cut_feed_rate(v.feed_per_tooth, PARAM_ask_flute_count(object), opts->spindle_speed,
                                      opts->units[PARAM_kCutFeed]);
  opts->feeds[PARAM_kCutFeed] = cut;
  // With a cut feed of 20 and an engage percentage of 50, feed 2 becomes 50 * 20 / 100.0 = 10.
  // Dividing by 100.0 keeps the calculation in floating point.
  opts->feeds[2] = v.engage_percent * cut / 100.0;
  opts->feeds[7] = v.retract_percent * cut / 100.0;
  opts->feeds[3] = v.first_cut_percent * cut / 100.0;
  // Feed 4 has no percentage of its own and follows the first cut feed; feed 10 takes the cut feed
  // unreduced.
  opts->feeds[4] = opts->feeds[3];
  opts->feeds[10] = cut;
  // The turning options' own values of the built rows 0 to 6 take the
  // profile percentage (the accelerate and decelerate ones are read only).
  if (ctx->kind != kKindOperationFeeds)
    for (int feed = 0; feed <= 6; ++feed)
      if (ctx->row_end[feed] != UI_TOPR_kNoIndex) ctx->turn->values[feed] = ctx->profile_percent * cut / 100.0;
}

// Works in stages that each end the reset before anything is changed: find the interpreter and the
// object, check the three lookup keys, load the record, read its values. The options are written
// only after all of them succeed. The callback answers 1 on each of these paths, whether or not
// values were applied.
int on_turn_reset_from_table(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_TOPR_feed_ctx_s* ctx = ctx_of(client);
  const ZID_arssion* session = ZID_arssion_ask_current();
  ZAD_TCL* interpreter = CAM_ask_library_interpreter(session, CAM_library::machining_data);
  if (!interpreter) return 1;
  ZQS::PARAM* object = reset_object(*ctx);
  if (!object) return 1;
  // The keys are checked before the lookup so that the user learns which one is undefined, and
  // does not just hear that no entry matched.
  if (const char* missing = missing_machining_key(object)) {
    mtErrorDialog(kResetTitle, {missing});
    return 1;
  }
  // No matching record is told to the user and changes nothing; any other
  // error goes on.
  const bool loaded = platform::callback_boundary(__FILE__, __LINE__, [&] {
    // The record's values are left as variables in the interpreter, so this call has to come
    // before UI_TOPR_read_reset_values asks for them.
    CAM_MACH_DATA_load_record(session, interpreter, object);
    return true;
  }, [](const host::Error& error) {
    // Only the no-match code is turned into a message and a false result; another error code is
    // thrown again and does not count as an empty lookup.
    if (error.code() != CAM_MACH_DATA_kNoMatch) throw error;
    mtInformationDialog(kResetTitle, {"Unable to find any entry in the Feeds and", "Speeds library matching the current Part",
                                      "Material, Tool Material and Cut Method.", "No parameters have been changed."});
    return false;
  });
  if (!loaded) return 1;
  UI_TOPR_reset_values_s values;
  const std::string bad = UI_TOPR_read_reset_values(
      [interpreter](const char* name) -> std::optional<std::string> {
        // Asking for existence first keeps an absent variable (nullopt) apart from an empty one.
        // The reader lets some percentages be absent, but refuses an empty text.
        if (!interpreter->has_variable(name)) return std::nullopt;
        return interpreter->ask_variable(name);
      },
      &values);
  if (!bad.empty()) {
    mtErrorDialog(kResetTitle, {bad});
    return 1;
  }
  apply_reset_values(ctx, object, values);
  // The surface speed row is set explicitly, and the general update comes last, when all the
  // option fields already hold their new values.
  if (ctx->surface_speed != UI_TOPR_kNoIndex) mtSetItemReal(cb->dialog, ctx->surface_speed, ctx->opts->surface_speed);
  mtUpdateItemValues(cb->dialog);
  return 1;
}

// A status item reports its component when the toolkit creates it.
struct TurnFeedField {
  // Client data of the component callback: the context to write to and the feed whose slot is
  // filled. The toolkit keeps a pointer to this record, so it must stay at its address while the
  // dialog runs.
  UI_TOPR_feed_ctx_s* ctx = nullptr;
  int feed = 0;
};

// Until this has run for a feed, its component slot holds UI_TOPR_kNoIndex. From then on
// give_turn_unit addresses the row by component and not by its place in the item list.
int on_turn_feed_component(MT_dialog_s*, void* data, MT_call_data_s* call) {
  auto* field = static_cast<TurnFeedField*>(data);
  field->ctx->component[field->feed] = call->index;
  return 1;
}

// ---- groups --------------------------------------------------------------------------------

// A real status item of an attribute (a plain real when none can be made).
int add_turn_real(TurnLayout& layout, double* value, const char* label, ZQS::PARAM* param, int attribute,
                  bool sensitive) {
  // The item is filled in a local and then copied into the layout. Its sensitivity is set after
  // the status call, so the caller's choice is the one that remains.
  MT_item_s item;
  UI_CAM_STATUS_add_real(&item, value, label, param, attribute, kTurnStatusKeyNone);
  item.sensitive = sensitive;
  return layout.push(item);
}

// Lays out the spindle rows and stores their indexes for the callbacks. The opening sensitivities
// come from the same speeds_state that on_turn_output_mode uses, so a rule changed there takes
// effect in both places.
void add_speeds_group(TurnLayout& layout, UI_TOPR_feed_ctx_s* ctx, ZQS::PARAM* param) {
  PARAM_feedrate_opts_s* opts = ctx->opts;
  PARAM_turn_feedrate_opts_s* turn = ctx->turn;
  const SpeedsState s = speeds_state(opts->output_mode);
  layout.add(MT_KIND_PAGE_BEGIN, ctx->group_titles[0]);
  ctx->output_mode = add_choice(layout, MT_KIND_OPTION_MENU, "Spindle Output Mode", &opts->output_mode,
                                &ctx->output_modes, on_turn_output_mode, ctx);
  ctx->surface_speed = add_turn_real(layout, &opts->surface_speed,
                                     inch_part() ? "Surface Speed (sfm)" : "Surface Speed (smm)", param,
                                     PARAM_ATT_SURFACE_SPEED, s.surface);
  // The speed toggle and value: the spindle speed in RPM mode, the maximum
  // speed otherwise; the binding chosen here stays for the run.
  const bool rpm = opts->output_mode == PARAM_SPINDLE_MODE_RPM;
  ctx->speed_toggle = add_choice(layout, MT_KIND_TOGGLE, s.speed_label,
                                 rpm ? &opts->spindle_switch : &opts->max_rpm_switch, nullptr, nullptr, ctx);
  layout.at(ctx->speed_toggle).sensitive = s.speed;
  ctx->speed_value = add_turn_real(layout, rpm ? &opts->spindle_speed : &opts->max_rpm, "", param,
                                   rpm ? PARAM_ATT_SPINDLE_SPEED : PARAM_ATT_MAX_RPM, s.speed);
  // Places the value beside its toggle, whose index must already be known; the toggle therefore
  // has to be added first.
  mtVaAddExtendedAttributes(&layout.at(ctx->speed_value),
                            {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_LEFT, ctx->speed_toggle}}});
  ctx->preset_toggle = add_choice(layout, MT_KIND_TOGGLE, "Preset RPM", &opts->preset_rpm_switch, nullptr,
                                  on_turn_preset_rpm, ctx);
  layout.at(ctx->preset_toggle).sensitive = s.preset;
  ctx->preset_value = add_turn_real(layout, &opts->preset_rpm, "", param, PARAM_ATT_PRESET_RPM,
                                    s.preset && opts->preset_rpm_switch != 0);
  // The engage speed rows exist for kind 2 alone. Their sensitivity combines the mode with the
  // toggle, as for the preset value: in RPM mode with the switch off, the toggle is usable and the
  // value is not.
  if (ctx->kind == 2) {
    ctx->engage_toggle = add_choice(layout, MT_KIND_TOGGLE, "Engage Spindle Speed", &turn->engage_speed_switch,
                                    nullptr, on_turn_engage_speed, ctx);
    layout.at(ctx->engage_toggle).sensitive = s.engage;
    ctx->engage_value = add_turn_real(layout, &turn->engage_speed, "", param, PARAM_ATT_ENGAGE_SPEED,
                                      s.engage && turn->engage_speed_switch != 0);
  }
  layout.add(MT_KIND_SEPARATOR, "");
  // Operation feeds get a plain direction menu. Other kinds add an Automatic toggle that governs
  // the menu, and on_turn_auto_direction keeps the two in step.
  if (ctx->kind == kKindOperationFeeds) {
    ctx->direction = add_choice(layout, MT_KIND_OPTION_MENU, "Spindle Direction", &opts->direction,
                                &ctx->directions, on_turn_direction, ctx);
  } else {
    layout.add(MT_KIND_LABEL, "Spindle Direction");
    ctx->auto_direction = add_choice(layout, MT_KIND_TOGGLE, "Automatic", &turn->auto_direction, nullptr,
                                     on_turn_auto_direction, ctx);
    // Evaluated while the rows are built, so the menu bound to opts->direction opens with the
    // automatic direction and not with an older stored one.
    if (turn->auto_direction) opts->direction = TOPR_eval_auto_spindle_direction(param);
    ctx->direction = add_choice(layout, MT_KIND_OPTION_MENU, "", &opts->direction, &ctx->directions, nullptr, ctx);
    layout.at(ctx->direction).sensitive = turn->auto_direction == 0;
  }
  const int reset = layout.add(MT_KIND_BUTTON, "Reset from Table");
  MT_add_callback(&layout.at(reset), MT_REASON_ACTIVATED, on_turn_reset_from_table, ctx);
  ctx->range_status = add_choice(layout, MT_KIND_TOGGLE, "Range Status", &opts->range_status, nullptr,
                                 on_turn_range_status, ctx);
  ctx->range_text = layout.add(MT_KIND_TEXT, "##15Range");
  layout.at(ctx->range_text).text_value = &ctx->range_text_value;
  layout.at(ctx->range_text).sensitive = opts->range_status != 0;
  ctx->text_status = add_choice(layout, MT_KIND_TOGGLE, "Text Status", &opts->text_status, nullptr,
                                on_turn_text_status, ctx);
  ctx->text = layout.add(MT_KIND_TEXT, "Text");
  layout.at(ctx->text).text_value = &ctx->text_value;
  layout.at(ctx->text).sensitive = opts->text_status != 0;
  layout.add(MT_KIND_PAGE_END, "");
}

// These rows hold lengths and not feeds, so they get the menu with inch or mm and % in place of
// the feed units.
bool length_row(int feed) { return feed == 13 || feed == 15 || feed == 36 || feed == 38; }

// Adds one feed row, bound either to the turning options or to the general ones; value, unit and
// attribute must come from the same side, hence the three parallel choices on `of_turn`. The
// preferred form is a single status item with a built-in unit; if none can be made, a unit menu
// and a real value are added as two items.
void add_turn_feed_row(TurnLayout& layout, UI_TOPR_feed_ctx_s* ctx, ZQS::PARAM* param,
                       std::vector<TurnFeedField>& fields, int feed) {
  PARAM_feedrate_opts_s* opts = ctx->opts;
  PARAM_turn_feedrate_opts_s* turn = ctx->turn;
  const bool of_turn = PARAM_is_feed_index_of_turn(feed);
  double* value = of_turn ? &turn->values[feed] : &opts->feeds[feed];
  int* unit = of_turn ? &turn->units[feed] : &opts->units[feed];
  const int attribute = of_turn ? turn->attributes[feed] : opts->attributes[feed];
  MT_options_s* units = length_row(feed) ? &ctx->length_units : &ctx->feed_units;
  const char* label = PARAM_ask_label_of_feed_index(feed);
  MT_item_s item;
  UI_CAM_STATUS_parameter_s* binding =
      UI_CAM_STATUS_add_item(&item, value, label, MT_KIND_REAL, param, attribute, kTurnStatusKeyNone, units, unit);
  if (binding) {
    // The callback gets the address of this element, so `fields` must already have its full size
    // and must not grow while rows are being added.
    fields[static_cast<std::size_t>(feed)] = TurnFeedField{ctx, feed};
    UI_CAM_STATUS_add_component_callback(binding, kTurnComponentCreated, 0, on_turn_feed_component,
                                         &fields[static_cast<std::size_t>(feed)]);
    layout.push(item);
  } else {
    // The menu goes directly before the value. give_turn_unit depends on that distance, and the
    // pair is attached by the value's index once both items are in the list.
    add_choice(layout, MT_KIND_OPTION_MENU, "", unit, units, nullptr, ctx);
    const int index = layout.add(MT_KIND_REAL, label);
    layout.at(index).real_value = value;
    UI_PARAM_attach_feed_item_pair(layout.items().data(), index);
  }
  // One past the row's last item, for both forms. Any value other than UI_TOPR_kNoIndex also marks
  // the feed as built, which apply_reset_values tests.
  ctx->row_end[feed] = layout.last() + 1;
}

// Both ends are included: 12 to 15 adds four rows.
void add_turn_feed_rows(TurnLayout& layout, UI_TOPR_feed_ctx_s* ctx, ZQS::PARAM* param,
                        std::vector<TurnFeedField>& fields, int first, int last) {
  for (int feed = first; feed <= last; ++feed) add_turn_feed_row(layout, ctx, param, fields, feed);
}

void add_feeds_group(TurnLayout& layout, UI_TOPR_feed_ctx_s* ctx, ZQS::PARAM* param,
                     std::vector<TurnFeedField>& fields) {
  layout.add(MT_KIND_PAGE_BEGIN, ctx->group_titles[1]);
  for (int feed : kFeedRows)
    if (feed_row_shown(*ctx, feed)) add_turn_feed_row(layout, ctx, param, fields, feed);
  layout.add(MT_KIND_PAGE_END, "");
}

// Roughing and parameter sets: rough and cleanup feeds by the roughing sub-kind.
void add_rough_group(TurnLayout& layout, UI_TOPR_feed_ctx_s* ctx, ZQS::PARAM* param,
                     std::vector<TurnFeedField>& fields) {
  // A parameter set has no single sub-kind, so it shows the rows of all of them. In roughing,
  // sub-kind 8 gets rows 17 and 18, then 12 to 15, then 16; sub-kind 0 gets 12 to 15 and 16;
  // sub-kind 5 gets just 16 of these.
  const bool all = ctx->kind == kKindParameterSet;
  const int sub = ctx->sub_kind;
  layout.add(MT_KIND_PAGE_BEGIN, ctx->group_titles[2]);
  layout.add(MT_KIND_LABEL, "Rough Feed Rates");
  if (all || sub == 8 || sub == 9) add_turn_feed_rows(layout, ctx, param, fields, 17, 18);
  if (all || sub == 0 || sub == 1 || sub == 8 || sub == 9) add_turn_feed_rows(layout, ctx, param, fields, 12, 15);
  // Row 16 and the last-pass toggle belong to a roughing operation and are left out for a
  // parameter set, even though that shows the other rough rows.
  if (ctx->kind == kKindRoughing) {
    add_turn_feed_row(layout, ctx, param, fields, 16);
    add_choice(layout, MT_KIND_TOGGLE, "Apply to entire last pass", &ctx->turn->apply_last_pass, nullptr, nullptr,
               ctx);
  }
  layout.add(MT_KIND_SEPARATOR, "");
  layout.add(MT_KIND_LABEL, "Cleanup Feed Rates");
  add_turn_feed_rows(layout, ctx, param, fields, 26, 31);
  layout.add(MT_KIND_PAGE_END, "");
}

void add_finish_group(TurnLayout& layout, UI_TOPR_feed_ctx_s* ctx, ZQS::PARAM* param,
                      std::vector<TurnFeedField>& fields) {
  const char* title = ctx->kind == kKindRoughing    ? "##52Profile"
                      : ctx->kind == kKindFinishing ? "##19Finish"
                                                    : "##01Finish/Profile";
  layout.add(MT_KIND_PAGE_BEGIN, title);
  // Finishing starts at row 21; roughing and parameter sets put row 20 before it.
  if (ctx->kind != kKindFinishing) add_turn_feed_row(layout, ctx, param, fields, 20);
  add_turn_feed_rows(layout, ctx, param, fields, 21, 25);
  layout.add(MT_KIND_PAGE_END, "");
}

// A limit: the label, its toggle, the length unit and the value, the last
// two sensitive while the toggle is on.
void add_length_limit(TurnLayout& layout, UI_TOPR_feed_ctx_s* ctx, ZQS::PARAM* param, const char* label,
                      const char* toggle, int* flag, double* value, int attribute, MT_callback_fn fn,
                      int* toggle_index, int* unit_index, int* value_index) {
  layout.add(MT_KIND_LABEL, label);
  *toggle_index = add_choice(layout, MT_KIND_TOGGLE, toggle, flag, nullptr, fn, ctx);
  *unit_index = layout.add(MT_KIND_LABEL, inch_part() ? "##25in" : "mm");
  // The unit is a fixed label here and not a menu. It is made insensitive together with the value
  // so that the whole limit looks switched off.
  layout.at(*unit_index).sensitive = *flag != 0;
  *value_index = add_turn_real(layout, value, "", param, attribute, *flag != 0);
}

void add_ramp_group(TurnLayout& layout, UI_TOPR_feed_ctx_s* ctx, ZQS::PARAM* param,
                    std::vector<TurnFeedField>& fields) {
  PARAM_turn_feedrate_opts_s* turn = ctx->turn;
  const char* label = ctx->kind == kKindRoughing    ? "Ramp Feed Rates (Cleanup/Profile)"
                      : ctx->kind == kKindFinishing ? "Ramp Feed Rates (Finish)"
                                                    : "Ramp Feed Rates (Finish/Cleanup/Profile)";
  layout.add(MT_KIND_PAGE_BEGIN, ctx->group_titles[3]);
  layout.add(MT_KIND_LABEL, label);
  // Rows 32 to 38 mix both unit menus: 36 and 38 are length rows, the others feed rows.
  add_turn_feed_rows(layout, ctx, param, fields, 32, 38);
  layout.add(MT_KIND_SEPARATOR, "");
  add_length_limit(layout, ctx, param, "Approach Distance Limit", "Max. Length", &turn->max_length_switch,
                   &turn->max_length, PARAM_ATT_MAX_LENGTH, on_turn_max_length, &ctx->max_length_toggle,
                   &ctx->max_length_unit, &ctx->max_length_value);
  add_length_limit(layout, ctx, param, "Accelerate/Decelerate Limit", "Min. Length", &turn->min_length_switch,
                   &turn->min_length, PARAM_ATT_MIN_LENGTH, on_turn_min_length, &ctx->min_length_toggle,
                   &ctx->min_length_unit, &ctx->min_length_value);
  layout.add(MT_KIND_PAGE_END, "");
}

// The classic dialog over loaded options; answers the toolkit's answer.
int run_classic_dialog(PARAM_turn_feedrate_opts_s* turn, int kind, int sub_kind) {
  // The general options are part of the turning record, so both pointers lead to the same loaded
  // data and edits made through either are seen by the caller.
  PARAM_feedrate_opts_s* opts = &turn->feeds;
  ZQS::PARAM* param = opts->param;
  const bool inch = inch_part();
  // The context lives in this pool and the items, callbacks and field records all point into it.
  // The guard is declared before them and therefore released after them, when the dialog has
  // ended.
  platform::PoolGuard pool("ui_topr_feed_subdialog");
  UI_TOPR_feed_ctx_s* ctx_ptr = HOST_POOL_NEW(UI_TOPR_feed_ctx_s, pool.get());
  if (!ctx_ptr) return MT_ANSWER_CANCEL;
  UI_TOPR_feed_ctx_s& ctx = *ctx_ptr;
  ctx.pool = pool.get();
  ctx.kind = kind;
  ctx.sub_kind = sub_kind;
  ctx.turn = turn;
  ctx.opts = opts;
  ctx.title = kind == kKindParameterSet ? "Feedrates" : "Feeds and Speeds";
  ctx.cue = "Enter Feed Rate parameters";
  // The option records point at the constant label tables; the counts have to agree with those
  // tables by hand.
  ctx.feed_units = MT_options_s{3, inch ? kInchFeedUnits : kMetricFeedUnits, nullptr};
  ctx.length_units = MT_options_s{2, inch ? kInchLengthUnits : kMetricLengthUnits, nullptr};
  ctx.output_modes = MT_options_s{4, inch ? kInchOutputModes : kMetricOutputModes, nullptr};
  ctx.directions = MT_options_s{3, kTurnDirections, nullptr};
  // All slots are cleared before the first group is added, because the row functions fill in just
  // the feeds they build. A slot still at UI_TOPR_kNoIndex later means that the row was not built
  // or has no component.
  for (int feed = 0; feed < PARAM_kTurnFeedCount; ++feed) {
    ctx.row_end[feed] = UI_TOPR_kNoIndex;
    ctx.component[feed] = UI_TOPR_kNoIndex;
  }
  ctx.range_text_value = opts->range_text;
  ctx.text_value = opts->text;
  // Created at full size, one element per feed index, so that the addresses given to the component
  // callbacks stay valid.
  std::vector<TurnFeedField> fields(PARAM_kTurnFeedCount);

  TurnLayout layout;
  layout.add(MT_KIND_TAB_BEGIN, "");
  // The groups are added in the order of their tabs. Parameter sets have no speeds group but get
  // all the others; operation feeds, with kind 5, get speeds and feeds alone.
  if (kind != kKindParameterSet) add_speeds_group(layout, &ctx, param);
  add_feeds_group(layout, &ctx, param, fields);
  if (kind == kKindRoughing || kind == kKindParameterSet) add_rough_group(layout, &ctx, param, fields);
  if (kind == kKindRoughing || kind == kKindFinishing || kind == kKindParameterSet) {
    add_finish_group(layout, &ctx, param, fields);
    add_ramp_group(layout, &ctx, param, fields);
  }
  layout.add(MT_KIND_TAB_END, "");
  layout.add(MT_KIND_SEPARATOR, "");
  // These two menus stand below the tabs and act on rows in several groups, through the row
  // indexes recorded during the layout.
  add_choice(layout, MT_KIND_OPTION_MENU, "Set Non-Cut Units", &opts->non_cut_unit, &ctx.feed_units,
             on_turn_non_cut_units, &ctx);
  add_choice(layout, MT_KIND_OPTION_MENU, "Set Cut Units", &opts->cut_unit, &ctx.feed_units, on_turn_cut_units,
             &ctx);

  // Taken after the last item has been added: the toolkit gets the array's address, and the
  // indexes stored in the context refer to this final order.
  std::vector<MT_item_s>& items = layout.items();
  platform::HelpContextGuard help(kTurnFeedsHelp);
  const int answer = mtDialogExtended(ctx.cue, ctx.title, static_cast<int>(items.size()), items.data(), nullptr);
  // The text fields edit copies; the record takes them on OK.
  if (answer == MT_ANSWER_OK && kind != kKindParameterSet) {
    // The copy is bounded by the size of the record's array, so longer text typed by the user is
    // cut. Parameter sets skip this, as they have no range or text field.
    platform::copy_bounded(opts->range_text, sizeof opts->range_text, ctx.range_text_value);
    platform::copy_bounded(opts->text, sizeof opts->text, ctx.text_value);
  }
  return answer;
}

}  // namespace

// Chooses the dialog and answers in the UI library's terms. The classic branch works on `opts` and
// takes its object from there, so the record must be loaded; the builder branch works on
// `operation` and does not look at `opts`, which may be null in that case.
int UI_TOPR__feed_rates_subdialog(ZQS::PARAM* operation, PARAM_turn_feedrate_opts_s* opts, int kind, int sub_kind) {
  if (CAM_ask_ui_comp_run_old_style_dialogs() || kind == kKindOperationFeeds) {
    // The classic dialog edits the loaded options; the caller stores them.
    if (!opts || !opts->loaded) return UI_CAM_kAnswerCancel;
    return UI_CAM_answer_of_toolkit(run_classic_dialog(opts, kind, sub_kind));
  }
  // The builder dialog edits a builder of the object, committed on OK; the
  // builder then goes at the part update.
  auto* builder = ZQS::CamBuilder::FeedsTurnBuilderFactory::Create(operation);
  if (!builder) return UI_CAM_kAnswerCancel;
  int answer = UI_CAM_kAnswerCancel;
  try {
    answer = UIFW_edit_command(kTurnFeedsBuilder, builder);  // the framework answers as this library does
    // The commit stands inside the try block, so an error it throws still leads to the removal of
    // the builder.
    if (answer == MT_ANSWER_OK) builder->Commit();
  } catch (...) {
    // The builder is removed on this path just as on the normal one: logged for deletion, then
    // deleted by the update. The error goes on to the caller after that.
    UPDATE_log_entity_to_delete(builder->GetTag());
    UPDATE_do_update();
    throw;
  }
  UPDATE_log_entity_to_delete(builder->GetTag());
  UPDATE_do_update();
  return answer;
}

// Reads the variables in a fixed order and stops at the first unusable one, answering its message;
// an empty answer means success. The values are gathered in a local record and copied out at the
// end, so `*values` is unchanged after an error. Taking a function as the source keeps the checks
// independent of the interpreter.
std::string UI_TOPR_read_reset_values(const UI_TOPR_library_value_fn& value_of, UI_TOPR_reset_values_s* values) {
  UI_TOPR_reset_values_s read;
  struct Real {
    const char* name;
    double* value;
  };
  for (const Real& r : {Real{"surface_speed", &read.surface_speed}, Real{"feed_per_tooth", &read.feed_per_tooth}}) {
    const std::optional<std::string> text = value_of(r.name);
    if (!read_library_real(text, r.value)) return not_a_number(r.name, text);
  }
  struct Percent {
    const char* name;
    int* value;
    bool defaults;  // 100 when the library has no value
  };
  for (const Percent& p : {Percent{"engage_percent", &read.engage_percent, false},
                           Percent{"retract_percent", &read.retract_percent, false},
                           Percent{"first_cut_percent", &read.first_cut_percent, false},
                           Percent{"accelerate_percent", &read.accelerate_percent, true},
                           Percent{"decelerate_percent", &read.decelerate_percent, true},
                           Percent{"profile_percent", &read.profile_percent, true}}) {
    const std::optional<std::string> text = value_of(p.name);
    // Only an absent variable falls back to the default. A profile_percent that is missing stays
    // at its initial value, but one that is present as "abc" or as an empty text is an error like
    // any other.
    if (!text && p.defaults) continue;
    if (!read_library_percent(text, p.value)) return not_a_number(p.name, text);
  }
  *values = read;
  return {};
}

// Loads the options, runs the classic dialog on them and unloads them, storing on OK. A null
// operation is ignored. Sub-kind -1 has no effect here, since the groups that look at the sub-kind
// are not built for this kind.
void UI_PARAM_TOPR_feed_dialog(ZQS::PARAM* operation) {
  if (!operation) return;
  PARAM_turn_feedrate_opts_s opts;
  PARAM_turn_load_feedrate_opts(operation, &opts);
  const int answer = UI_TOPR__feed_rates_subdialog(operation, &opts, kKindOperationFeeds, -1);
  PARAM_turn_unload_feedrate_opts(&opts, answer == MT_ANSWER_OK);
}

// Answers true only when the classic dialog was accepted and its record stored. Loading and
// unloading both depend on the one style flag read at the start, so they stay paired even if the
// setting were to change while the dialog is open.
bool UI_TOPR_edit_feed_rates(ZQS::PARAM* param) {
  if (!param) return false;
  const bool old_style = CAM_ask_ui_comp_run_old_style_dialogs();
  PARAM_turn_feedrate_opts_s opts;
  if (old_style) PARAM_turn_load_feedrate_opts(param, &opts);
  const int answer = UI_TOPR__feed_rates_subdialog(param, old_style ? &opts : nullptr, kKindParameterSet, -1);
  // The builder dialog has already committed or dropped its own changes and no record was loaded,
  // so there is nothing to unload; the answer is false whatever the user chose.
  if (!old_style) return false;
  const bool store = answer == MT_ANSWER_OK;
  PARAM_turn_unload_feedrate_opts(&opts, store);
  return store;
}

namespace {

// The feeds dialog of the framework hands turning methods to this editor.
const UI_CAM_load_registration topr_feeds_registration{
    [] { UI_PARAM_register_turning_feeds_editor(UI_TOPR_edit_feed_rates); },
    [] { UI_PARAM_register_turning_feeds_editor(nullptr); }};

}  // namespace
