#include "tools/ui_topr_feeds.hpp"

#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_load_registration.hpp"
#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param_feeds.hpp"
#include "host/custdef.hpp"
#include "host/strings.hpp"
#include "host/toolkit/component.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/help.hpp"
#include "host/uifw.hpp"
#include "host/units.hpp"

namespace {

constexpr int kKindOperationFeeds = 5;
constexpr int kKindParameterSet = 6;
constexpr const char* kTurnFeedsBuilder = "ZQS::CamUI::FeedsTurn";
constexpr const char* kTurnFeedsHelp = "UI_CAM_TURN_FEED_RATES";
constexpr int kTurnStatusKeyNone = -1;
constexpr int kTurnComponentCreated = 1;   // kind of the component callback run at creation
constexpr int kTurnUnitValueProperty = 1;  // "unit_value_ref" of a status item

constexpr const char* kInchFeedUnits[] = {"##887None", "ipm", "ipr"};
constexpr const char* kMetricFeedUnits[] = {"##888None", "mmpm", "mmpr"};
constexpr const char* kInchOutputModes[] = {"RPM", "SFM", "SMM", "##889None"};
constexpr const char* kMetricOutputModes[] = {"RPM", "SFM", "SMM", "##890None"};
constexpr const char* kTurnDirections[] = {"##891None", "CLW", "CCLW"};

// The Feeds group's rows in their order; a row is shown for the parameter
// set's kind, or when the object uses its feed (the core's available feeds).
constexpr int kFeedRows[] = {0, 1, 2, 5, 7, 6, 8, 9, 3, 4, 10};

bool inch_part() { return UNIT_ask_system() == UNIT_SYSTEM_INCH; }

UI_TOPR_feed_ctx_s* ctx_of(void* client) { return static_cast<UI_TOPR_feed_ctx_s*>(client); }

bool feed_row_shown(const UI_TOPR_feed_ctx_s& ctx, int feed) {
  if (ctx.kind == kKindParameterSet) return true;
  if (!PARAM_feed_is_active(ctx.opts->active, feed)) return false;
  // The retract feed has no use for the two grooving sub-kinds of kind 2.
  if (feed == 7 && ctx.kind == 2 && (ctx.sub_kind == 5 || ctx.sub_kind == 11)) return false;
  return true;
}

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

int add_choice(TurnLayout& layout, int kind, const char* label, int* value, const MT_options_s* options,
               MT_callback_fn fn, UI_TOPR_feed_ctx_s* ctx) {
  const int index = layout.add(kind, label);
  MT_item_s& item = layout.at(index);
  item.int_value = value;
  if (options)
    for (int i = 0; i < options->count; ++i) item.options.emplace_back(options->labels[i]);
  // This toolkit reports a choice of an option menu or toggle as a value change.
  if (fn) MT_add_callback(&item, MT_REASON_VALUE_CHANGED, fn, ctx);
  return index;
}

// ---- sensitivity ---------------------------------------------------------------------------

struct SpeedsState {
  bool surface = false;
  bool speed = false;
  const char* speed_label = "Spindle Speed";
};

SpeedsState speeds_state(int mode) {
  switch (mode) {
    case PARAM_SPINDLE_MODE_SFM:
    case PARAM_SPINDLE_MODE_SMM: return {true, true, "Maximum RPM"};
    case PARAM_SPINDLE_MODE_NONE: return {false, false, "Spindle Speed"};
    default: return {false, true, "Spindle Speed"};
  }
}

void set_sensitive(MT_dialog_s* dialog, int index, bool on) {
  if (index != UI_TOPR_kNoIndex) mtChangeItemSensitivity(dialog, index, on);
}

// ---- callbacks ---------------------------------------------------------------------------

int on_turn_output_mode(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_TOPR_feed_ctx_s* ctx = ctx_of(client);
  ctx->opts->output_mode = call->int_value;
  const SpeedsState s = speeds_state(call->int_value);
  set_sensitive(cb->dialog, ctx->surface_speed, s.surface);
  set_sensitive(cb->dialog, ctx->speed_toggle, s.speed);
  set_sensitive(cb->dialog, ctx->speed_value, s.speed);
  if (ctx->speed_toggle != UI_TOPR_kNoIndex) mtChangeItemLabel(cb->dialog, ctx->speed_toggle, s.speed_label);
  return 1;
}

int on_turn_direction(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  ctx_of(client)->opts->direction = call->int_value;
  return 1;
}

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
  for (int feed = 0; feed < PARAM_kFeedCount; ++feed) {
    if (cut ? !PARAM_feed_is_cut(feed) : !PARAM_feed_is_non_cut(feed)) continue;
    if (ctx.component[feed] != UI_TOPR_kNoIndex)
      MT_set_component_property(dialog, ctx.component[feed], kTurnUnitValueProperty,
                                MT_component_value_s{MT_VALUE_INTEGER_REF, unit, 0.0});
    else if (ctx.row_end[feed] >= 2)
      mtSetItemInt(dialog, ctx.row_end[feed] - 2, unit);  // the unit menu before the value
  }
}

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

// Reset from Table: the speeds and feeds of the feeds and speeds library's
// entry for the object's part material, tool material and cut method (tested
// in that order); the first feed less cut follows the first cut, the
// stepover feed the cut feed. Nothing changes when the entry is missing.
constexpr const char* kResetTitle = "Feeds and Speeds - Reset from table";

int on_turn_reset_from_table(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_TOPR_feed_ctx_s* ctx = ctx_of(client);
  PARAM_feedrate_opts_s retrieved = *ctx->opts;
  switch (CAM_FEEDS_retrieve(ctx->opts->param, &retrieved)) {
    case CAM_FEEDS_RETRIEVED: break;
    case CAM_FEEDS_NO_PART_MATERIAL: mtErrorDialog(kResetTitle, {"The Part Material is undefined."}); return 1;
    case CAM_FEEDS_NO_TOOL_MATERIAL: mtErrorDialog(kResetTitle, {"The Tool Material is undefined."}); return 1;
    case CAM_FEEDS_NO_CUT_METHOD: mtErrorDialog(kResetTitle, {"The Cut Method is undefined."}); return 1;
    case CAM_FEEDS_NO_MATCH:
      mtInformationDialog(kResetTitle, {"Unable to find any entry in the Feeds and", "Speeds library matching the current Part",
                                        "Material, Tool Material and Cut Method.", "No parameters have been changed."});
      return 1;
    default: return 1;  // no library: nothing to reset from
  }
  retrieved.feeds[4] = retrieved.feeds[3];
  retrieved.feeds[10] = retrieved.feeds[PARAM_kCutFeed];
  *ctx->opts = retrieved;
  mtUpdateItemValues(cb->dialog);
  return 1;
}

// A status item reports its component when the toolkit creates it.
struct TurnFeedField {
  UI_TOPR_feed_ctx_s* ctx = nullptr;
  int feed = 0;
};

int on_turn_feed_component(MT_dialog_s*, void* data, MT_call_data_s* call) {
  auto* field = static_cast<TurnFeedField*>(data);
  field->ctx->component[field->feed] = call->index;
  return 1;
}

// ---- groups --------------------------------------------------------------------------------

void add_speeds_group(TurnLayout& layout, UI_TOPR_feed_ctx_s* ctx, ZQS::PARAM* param) {
  PARAM_feedrate_opts_s* opts = ctx->opts;
  const SpeedsState s = speeds_state(opts->output_mode);
  layout.add(MT_KIND_PAGE_BEGIN, "Speeds");
  ctx->output_mode = add_choice(layout, MT_KIND_OPTION_MENU, "Spindle Output Mode", &opts->output_mode,
                                &ctx->output_modes, on_turn_output_mode, ctx);
  MT_item_s surface;
  UI_CAM_STATUS_add_real(&surface, &opts->surface_speed, inch_part() ? "Surface Speed (sfm)" : "Surface Speed (smm)",
                         param, PARAM_ATT_SURFACE_SPEED, kTurnStatusKeyNone);
  surface.sensitive = s.surface;
  ctx->surface_speed = layout.push(surface);
  ctx->speed_toggle =
      add_choice(layout, MT_KIND_TOGGLE, s.speed_label, &opts->spindle_switch, nullptr, nullptr, ctx);
  layout.at(ctx->speed_toggle).sensitive = s.speed;
  MT_item_s speed;
  UI_CAM_STATUS_add_real(&speed, &opts->spindle_speed, "", param, PARAM_ATT_SPINDLE_SPEED, kTurnStatusKeyNone);
  speed.sensitive = s.speed;
  ctx->speed_value = layout.push(speed);
  mtVaAddExtendedAttributes(&layout.at(ctx->speed_value),
                            {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_LEFT, ctx->speed_toggle}}});
  layout.add(MT_KIND_SEPARATOR, "");
  ctx->direction = add_choice(layout, MT_KIND_OPTION_MENU, "Spindle Direction", &opts->direction, &ctx->directions,
                              on_turn_direction, ctx);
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

void add_turn_feed_row(TurnLayout& layout, UI_TOPR_feed_ctx_s* ctx, ZQS::PARAM* param,
                       std::vector<TurnFeedField>& fields, int feed) {
  PARAM_feedrate_opts_s* opts = ctx->opts;
  const char* label = PARAM_ask_feed_label(feed);
  MT_item_s item;
  UI_CAM_STATUS_parameter_s* binding =
      UI_CAM_STATUS_add_item(&item, &opts->feeds[feed], label, MT_KIND_REAL, param, opts->attributes[feed],
                             kTurnStatusKeyNone, &ctx->feed_units, &opts->units[feed]);
  if (binding) {
    fields[static_cast<std::size_t>(feed)] = TurnFeedField{ctx, feed};
    UI_CAM_STATUS_add_component_callback(binding, kTurnComponentCreated, 0, on_turn_feed_component,
                                         &fields[static_cast<std::size_t>(feed)]);
    layout.push(item);
  } else {
    add_choice(layout, MT_KIND_OPTION_MENU, "", &opts->units[feed], &ctx->feed_units, nullptr, ctx);
    const int value = layout.add(MT_KIND_REAL, label);
    layout.at(value).real_value = &opts->feeds[feed];
    UI_PARAM_attach_feed_item_pair(layout.items().data(), value);
  }
  ctx->row_end[feed] = layout.last() + 1;
}

void add_feeds_group(TurnLayout& layout, UI_TOPR_feed_ctx_s* ctx, ZQS::PARAM* param,
                     std::vector<TurnFeedField>& fields) {
  layout.add(MT_KIND_PAGE_BEGIN, "Feeds");
  for (int feed : kFeedRows)
    if (feed_row_shown(*ctx, feed)) add_turn_feed_row(layout, ctx, param, fields, feed);
  layout.add(MT_KIND_PAGE_END, "");
}

// The classic dialog over loaded options; answers the toolkit's answer.
int run_classic_dialog(PARAM_turn_feedrate_opts_s* turn, int kind, int sub_kind) {
  PARAM_feedrate_opts_s* opts = &turn->feeds;
  ZQS::PARAM* param = opts->param;
  const bool inch = inch_part();
  UI_TOPR_feed_ctx_s ctx;
  ctx.kind = kind;
  ctx.sub_kind = sub_kind;
  ctx.turn = turn;
  ctx.opts = opts;
  ctx.title = kind == kKindParameterSet ? "Feedrates" : "Feeds and Speeds";
  ctx.cue = "Enter Feed Rate parameters";
  ctx.feed_units = MT_options_s{3, inch ? kInchFeedUnits : kMetricFeedUnits, nullptr};
  ctx.output_modes = MT_options_s{4, inch ? kInchOutputModes : kMetricOutputModes, nullptr};
  ctx.directions = MT_options_s{3, kTurnDirections, nullptr};
  for (int feed = 0; feed < PARAM_kFeedCount; ++feed) {
    ctx.row_end[feed] = UI_TOPR_kNoIndex;
    ctx.component[feed] = UI_TOPR_kNoIndex;
  }
  ctx.range_text_value = opts->range_text;
  ctx.text_value = opts->text;
  std::vector<TurnFeedField> fields(PARAM_kFeedCount);

  TurnLayout layout;
  layout.add(MT_KIND_TAB_BEGIN, "");
  if (kind != kKindParameterSet) add_speeds_group(layout, &ctx, param);
  add_feeds_group(layout, &ctx, param, fields);
  layout.add(MT_KIND_TAB_END, "");
  layout.add(MT_KIND_SEPARATOR, "");
  add_choice(layout, MT_KIND_OPTION_MENU, "Set Non-Cut Units", &opts->non_cut_unit, &ctx.feed_units,
             on_turn_non_cut_units, &ctx);
  add_choice(layout, MT_KIND_OPTION_MENU, "Set Cut Units", &opts->cut_unit, &ctx.feed_units, on_turn_cut_units,
             &ctx);

  std::vector<MT_item_s>& items = layout.items();
  host::HelpContextGuard help(kTurnFeedsHelp);
  const int answer = mtDialogExtended(ctx.cue, ctx.title, static_cast<int>(items.size()), items.data(), nullptr);
  // The text fields edit copies; the record takes them on OK.
  if (answer == MT_ANSWER_OK && kind != kKindParameterSet) {
    host::copy_bounded(opts->range_text, sizeof opts->range_text, ctx.range_text_value);
    host::copy_bounded(opts->text, sizeof opts->text, ctx.text_value);
  }
  return answer;
}

}  // namespace

int UI_TOPR__feed_rates_subdialog(ZQS::PARAM* operation, PARAM_turn_feedrate_opts_s* opts, int kind, int sub_kind) {
  if (CAM_ask_ui_comp_run_old_style_dialogs() || kind == kKindOperationFeeds) {
    // The classic dialog edits the loaded options; the caller stores them.
    if (!opts || !opts->loaded) return UI_CAM_kAnswerCancel;
    return UI_CAM_answer_of_toolkit(run_classic_dialog(opts, kind, sub_kind));
  }
  return UIFW_edit_command(kTurnFeedsBuilder, operation);  // the framework answers as this library does
}

void UI_PARAM_TOPR_feed_dialog(ZQS::PARAM* operation) {
  if (!operation) return;
  PARAM_turn_feedrate_opts_s opts;
  PARAM_turn_load_feedrate_opts(operation, &opts);
  const int answer = UI_TOPR__feed_rates_subdialog(operation, &opts, kKindOperationFeeds, -1);
  PARAM_turn_unload_feedrate_opts(&opts, answer == MT_ANSWER_OK);
}

bool UI_TOPR_edit_feed_rates(ZQS::PARAM* param) {
  if (!param) return false;
  const bool old_style = CAM_ask_ui_comp_run_old_style_dialogs();
  PARAM_turn_feedrate_opts_s opts;
  if (old_style) PARAM_turn_load_feedrate_opts(param, &opts);
  const int answer = UI_TOPR__feed_rates_subdialog(param, old_style ? &opts : nullptr, kKindParameterSet, -1);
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
