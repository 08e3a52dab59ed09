/*
 * Runs the feeds and speeds dialog over a record of an object's feed options and writes the record
 * back only when the dialog ends with OK. The items point straight at the record's numbers, while
 * the two texts pass through strings in the dialog state, which also holds the index of each field
 * and is handed to the callbacks. A changed speed, feed per tooth or cut feed is found by
 * comparing the record before and after the dialog is read, so the old values must be saved before
 * each read. From that comparison the dependent values are derived and shown again. OK first
 * checks the feeds and keeps the dialog open when one is refused.
 */
#include "framework/ui_param_feeds.hpp"

#include <cmath>
#include <numbers>
#include <vector>

#include "framework/ui_cam_items.hpp"
#include "framework/ui_cam_selection.hpp"
#include "framework/ui_cam_status_item.hpp"
#include "host/cam/object_ids.hpp"
#include "host/geom/math.hpp"
#include "host/om/object_model.hpp"
#include "host/strings.hpp"
#include "host/toolkit/component.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "host/units.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"

namespace {

constexpr const char* kHelpContext = "UI_CAM_FEEDRT";
constexpr const char* kTitleWithSpeeds = "Feeds and Speeds";
constexpr const char* kCueWithSpeeds = "Specify Feed rates and Speeds";
constexpr const char* kTitleFeeds = "Feeds";
constexpr const char* kCueFeeds = "Specify Feed rates";
constexpr const char* kLibraryErrorTitle = " Feeds Speeds Error";
constexpr const char* kInvalidFeedTitle = "Invalid Feed";

// Smaller differences count as no change, so rounding in a displayed value does not set off a new
// derivation.
constexpr double kChangeTolerance = 1e-10;
constexpr double kPercent = 0.01;
constexpr double kMillimetresPerMetre = 1000.0;

// While this is null, turning methods get the ordinary dialog like other objects.
UI_PARAM_turning_feeds_editor_fn turning_feeds_editor = nullptr;
constexpr double kInchesPerFoot = 12.0;
constexpr int kOutputModeStartTypes[] = {2, 5};  // operation types whose output mode starts as SFM
constexpr int kUnitValueProperty = 1;            // "unit_value_ref" of a status item
constexpr int kStatusKeyNone = -1;
constexpr int kComponentCreated = 1;             // kind of the component callback run at creation

// Labels that follow the session's unit system.
struct UnitLabels {
  const char* surface_speed;
  const char* feed_per_tooth;
  const char* const* feed_units;
  const char* const* output_modes;
};

// Inch and metric labels must keep the same order and number of entries: the record stores one
// number for the choice, whichever unit system supplies the labels.
constexpr const char* kInchFeedUnits[] = {"##825None", "ipm", "ipr"};
constexpr const char* kMetricFeedUnits[] = {"##826None", "mmpm", "mmpr"};
constexpr const char* kInchOutputModes[] = {"RPM", "SFM", "SMM", "##822None"};
constexpr const char* kMetricOutputModes[] = {"RPM", "SFM", "SMM", "##823None"};
constexpr const char* kDirections[] = {"##824None", "CLW", "CCLW"};
// The label arrays are passed on as bare pointers, so these counts are the only limit add_options
// has. A count above the array's length would read past its end.
constexpr int kFeedUnitCount = 3;
constexpr int kOutputModeCount = 4;
constexpr int kDirectionCount = 3;

const UnitLabels kInchLabels = {"Surface Speed (sfm)", "Feed per Tooth (inch)", kInchFeedUnits, kInchOutputModes};
const UnitLabels kMetricLabels = {"Surface Speed (smm)", "Feed per Tooth (mm)", kMetricFeedUnits, kMetricOutputModes};

const UnitLabels& unit_labels() { return UNIT_ask_system() == UNIT_SYSTEM_INCH ? kInchLabels : kMetricLabels; }

// Feeds of the two unit groups, in the order they are given their unit.
constexpr int kNonCutFeeds[] = {0, 6, 7, 9};
// This group and kNonCutFeeds share no feed and together hold 0 to 10. A feed left out of both
// would keep its unit when a group unit is chosen.
constexpr int kCutFeeds[] = {2, 5, 3, 1, 4, 8, 10};
// Feeds shown again after a recompute.
constexpr int kRecomputedFeeds[] = {2, 5, 3, 1, 4, 7, 8, 9};
// Feeds shown after a retrieval from the library.
constexpr int kRetrievedFeeds[] = {2, 5, 3};

bool is_class(const ZQS::PARAM* object, int class_id) {
  return object && OM_is_subclass(object->class_id(), class_id);
}

// The operation an object's machining data belongs to: for a machining
// element the operation it stands for, else the object itself.
ZQS::PARAM* machining_operation(ZQS::PARAM* object) {
  // The result can be null when the element has no operation, so callers test it or pass it to a
  // function that reports the failure.
  if (is_class(object, CAM_CLASS_MEOP)) return MEOP_ask_operation(object);
  return object;
}

bool has_surface_speed(const ZQS::PARAM* object) {
  // Decides whether the Speeds page and the two machining data buttons appear at all.
  return CAM_is_operation(object) && PARAM_ask_att_defined(object, PARAM_ATT_SURFACE_SPEED);
}

// Keeps an old-style operation's data loaded for a scope; unloads it again
// when it was not loaded before.
class OperationDataLoad {
 public:
  // The loaded state is noted before loading; noted afterwards it would always be true and the
  // destructor would never unload. With nested scopes the inner one finds the data loaded and
  // leaves the unloading to the outer one.
  explicit OperationDataLoad(ZQS::PARAM* operation) : operation_(operation), was_loaded_(OLDOPR_is_loaded(operation)) {
    if (!was_loaded_) OLDOPR_load(operation_);
  }
  ~OperationDataLoad() {
    if (!was_loaded_) OLDOPR_unload(operation_);
  }
  // A copy would unload the same data a second time, or while the first scope still reads it.
  OperationDataLoad(const OperationDataLoad&) = delete;
  OperationDataLoad& operator=(const OperationDataLoad&) = delete;

 private:
  ZQS::PARAM* operation_;
  bool was_loaded_;
};

// A zero cut feed is allowed for old-style motion sequences without cutting
// moves of their own and for tool-table driven operations.
bool exempt_from_cut_feed(ZQS::PARAM* object) {
  if (is_class(object, CAM_CLASS_TTDOPR)) return true;
  if (!is_class(object, CAM_CLASS_OLDOPR) || OPR_ask_type(object) != OLDOPR_kTypeSequence) return false;
  // Must stay alive until the return value is computed, because the data pointer below belongs to
  // the loaded operation.
  OperationDataLoad loaded(object);
  const OLDOPR_data_s* data = OLDOPR_ask_data(object);
  return data && !data->cut_moves;
}

bool zero_cut_feed_allowed() {
  // Goes by the current selection, not by the object the dialog edits. One object that is not
  // exempt is enough to forbid a zero cut feed, and so is an empty selection.
  std::vector<ZQS::PARAM*> selected = UI_CAM_ask_selected_objects();
  if (selected.empty()) return false;
  for (ZQS::PARAM* object : selected)
    if (!exempt_from_cut_feed(object)) return false;
  return true;
}

// ---- reading and showing ----------------------------------------------------------------

void read_dialog(MT_dialog_s* dialog, UI_PARAM_feeds_dialog_s* state) {
  // Brings the entered values into the bound variables, so it has to run before the texts are
  // copied. The numbers land in the record at once; the texts land in the state's strings and are
  // cut to the record's fixed size. A text field that was not laid out leaves the record's text
  // alone.
  MT_update_dialog_data(dialog);
  PARAM_feedrate_opts_s* opts = state->opts;
  if (state->range_text != UI_PARAM_kNoIndex)
    platform::copy_bounded(opts->range_text, sizeof opts->range_text, state->range_text_value);
  if (state->text != UI_PARAM_kNoIndex) platform::copy_bounded(opts->text, sizeof opts->text, state->text_value);
}

void show_real(MT_dialog_s* dialog, int index, double value) {
  // Pages are optional, so a field may have no index; callers can show a value without asking
  // whether its page was built.
  if (index != UI_PARAM_kNoIndex) mtSetItemReal(dialog, index, value);
}

void show_int(MT_dialog_s* dialog, int index, int value) {
  if (index != UI_PARAM_kNoIndex) mtSetItemInt(dialog, index, value);
}

void show_feed(MT_dialog_s* dialog, const UI_PARAM_feeds_dialog_s* state, int feed) {
  if (PARAM_feed_is_active(state->opts->active, feed)) show_real(dialog, state->value_index[feed], state->opts->feeds[feed]);
}

void refresh_spindle_switch(MT_dialog_s* dialog, UI_PARAM_feeds_dialog_s* state) {
  PARAM_feedrate_opts_s* opts = state->opts;
  // A spindle speed other than zero forces the switch on: 1200 rpm gives 1 even if the user had
  // turned it off. A zero speed does not turn it off; the switch keeps its state.
  if (std::fabs(opts->spindle_speed) > kChangeTolerance) {
    opts->spindle_switch = 1;
    show_int(dialog, state->spindle_switch, 1);
    return;
  }
  if (opts->spindle_switch == 0 || opts->spindle_switch == 1) show_int(dialog, state->spindle_switch, opts->spindle_switch);
}

// A text field is sensitive while its toggle is on.
void set_text_sensitivity(MT_dialog_s* dialog, int text_index, bool on) {
  if (text_index != UI_PARAM_kNoIndex) mtChangeItemSensitivity(dialog, text_index, on);
}

// Every field shows the record again (after the record was loaded anew).
void show_record(MT_dialog_s* dialog, UI_PARAM_feeds_dialog_s* state) {
  // The strings come first, because the text items are bound to them and not to the record;
  // updating the items earlier would show the old texts. Sensitivity is not an item value and is
  // therefore set separately.
  state->range_text_value = state->opts->range_text;
  state->text_value = state->opts->text;
  mtUpdateItemValues(dialog);
  set_text_sensitivity(dialog, state->range_text, state->opts->range_status != 0);
  set_text_sensitivity(dialog, state->text, state->opts->text_status != 0);
}

// ---- units -------------------------------------------------------------------------------

template <std::size_t N>
void give_unit(MT_dialog_s* dialog, const UI_PARAM_feeds_dialog_s* state, const int (&feeds)[N], int unit) {
  for (int feed : feeds) {
    // A status item takes its unit through its component. A plain field has its unit menu one
    // entry earlier, so an index of 0 could have no menu and is left out.
    if (state->component_index[feed] != UI_PARAM_kNoIndex) {
      MT_set_component_property(dialog, state->component_index[feed], kUnitValueProperty,
                                MT_component_value_s{MT_VALUE_INTEGER_REF, unit, 0.0});
    } else if (state->value_index[feed] > 0) {
      mtSetItemInt(dialog, state->value_index[feed] - 1, unit);  // the unit menu before the value
    }
  }
}

// ---- callbacks ---------------------------------------------------------------------------

UI_PARAM_feeds_dialog_s* state_of(void* client) { return static_cast<UI_PARAM_feeds_dialog_s*>(client); }

// A value entered in surface speed, feed per tooth or spindle speed (the
// dialog's change hook names the field; a status item's value field has the
// toolkit index of its entry).
int on_value_entered(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_PARAM_feeds_dialog_s* state = state_of(client);
  // A cut feed typed by the user is not among these fields. It is taken up as a change by the next
  // recompute that another field causes, or by the check on OK.
  if (call->index == state->surface_speed || call->index == state->feed_per_tooth ||
      call->index == state->spindle_speed)
    UI_PARAM_feeds_recompute(cb->dialog, state);
  return 1;
}

int on_output_mode(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  state_of(client)->opts->output_mode = call->int_value;
  return 1;
}

int on_direction(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  state_of(client)->opts->direction = call->int_value;
  return 1;
}

void switch_text(MT_dialog_s* dialog, int* status, int text_index, int on) {
  *status = on;
  // The focus moves to the text only when it is switched on, after the field has become sensitive.
  // Switching it off keeps the text.
  set_text_sensitivity(dialog, text_index, on != 0);
  if (on && text_index != UI_PARAM_kNoIndex) mtSetItemFocus(dialog, text_index);
}

int on_range_status(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_PARAM_feeds_dialog_s* state = state_of(client);
  switch_text(cb->dialog, &state->opts->range_status, state->range_text, call->int_value);
  return 1;
}

int on_text_status(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_PARAM_feeds_dialog_s* state = state_of(client);
  switch_text(cb->dialog, &state->opts->text_status, state->text, call->int_value);
  return 1;
}

int on_non_cut_units(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_PARAM_feeds_dialog_s* state = state_of(client);
  state->opts->non_cut_unit = call->int_value;
  // No recompute follows here, since UI_PARAM_feeds_derive looks only at the unit of the cut feed.
  give_unit(cb->dialog, state, kNonCutFeeds, call->int_value);
  return 1;
}

int on_cut_units(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_PARAM_feeds_dialog_s* state = state_of(client);
  state->opts->cut_unit = call->int_value;
  // The units are given out first, so that the read inside the recompute brings the new ones into
  // the record.
  give_unit(cb->dialog, state, kCutFeeds, call->int_value);
  UI_PARAM_feeds_recompute(cb->dialog, state);
  return 1;
}

int on_set_machining_data(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_PARAM_feeds_dialog_s* state = state_of(client);
  ZQS::PARAM* operation = machining_operation(state->param);
  if (!operation) return 1;
  // This works on the operation itself, not on the record. When it fails the record and the fields
  // stay as they are.
  int result = OPR_set_machining_data(operation);
  if (result != 0) {
    CAM_report_machining_data_error(result);
    return 1;
  }
  // The record is loaded from the operation, which for a machining element is not the object being
  // edited. That is why param has to be set again before OK can write to the right object.
  PARAM_ask_feedrate_opts(operation, state->opts);
  state->opts->param = state->param;  // written back into the dialog's own object
  show_record(cb->dialog, state);
  return 1;
}

int on_reset_from_table(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_PARAM_feeds_dialog_s* state = state_of(client);
  PARAM_feedrate_opts_s* opts = state->opts;
  // Here the record is filled, not the operation, so the values reach the object only with OK. On
  // each listed failure the fields are not shown again.
  switch (CAM_FEEDS_retrieve(machining_operation(state->param), opts)) {
    case CAM_FEEDS_NO_LIBRARY: return 1;
    case CAM_FEEDS_NO_PART_MATERIAL: mtErrorDialog(kLibraryErrorTitle, {"Part Material Undefined."}); return 1;
    case CAM_FEEDS_NO_TOOL_MATERIAL: mtErrorDialog(kLibraryErrorTitle, {"Tool Material Undefined."}); return 1;
    case CAM_FEEDS_NO_CUT_METHOD: mtErrorDialog(kLibraryErrorTitle, {"Cut Method Undefined."}); return 1;
    case CAM_FEEDS_NO_MATCH:
      mtInformationDialog(kLibraryErrorTitle,
                          {"Unable to find an entry in the Feeds and", "Speeds library matching the current Part",
                           "Material, Tool Material and Cut Method.", "No parameters have been changed."});
      return 1;
    default: break;
  }
  // The retrieved values are already in the record, so the next recompute takes them as its
  // starting point and does not see them as changes by the user.
  show_real(cb->dialog, state->surface_speed, opts->surface_speed);
  show_real(cb->dialog, state->feed_per_tooth, opts->feed_per_tooth);
  show_real(cb->dialog, state->spindle_speed, opts->spindle_speed);
  for (int feed : kRetrievedFeeds) show_feed(cb->dialog, state, feed);
  return 1;
}

int on_ok(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  // Answering 1 lets the dialog close; 0 refuses the OK.
  if (UI_PARAM_feeds_check(cb->dialog, state_of(client))) return 1;
  UI_CAM_STATUS_ok_refused(cb->dialog);  // the dialog stays open
  return 0;
}

// The status item of a feed reports its component when the toolkit creates it.
int on_feed_component(MT_dialog_s*, void* data, MT_call_data_s* call) {
  auto* field = static_cast<UI_PARAM_feed_field_s*>(data);
  // The owner is the state of the running dialog, so that state must stay at the same address
  // while the dialog is open.
  field->owner->component_index[field->feed] = call->index;
  return 1;
}

// ---- layout ------------------------------------------------------------------------------

// The dialog's items are built with the shared builder.
using Layout = UI_CAM_item_builder;

void add_options(MT_item_s& item, const char* const* labels, int count) {
  for (int i = 0; i < count; ++i) item.options.emplace_back(labels[i]);
}

int add_real(Layout& layout, const char* label, double* value) {
  // The item keeps a pointer into the record, which must outlive the dialog. The result is the
  // item's index and not its address, because adding more items may move the vector's contents.
  layout.add(MT_KIND_REAL, label).real_value = value;
  return layout.last();
}

int add_toggle(Layout& layout, const char* label, int* value) {
  layout.add(MT_KIND_TOGGLE, label).int_value = value;
  return layout.last();
}

int add_option_menu(Layout& layout, const char* label, int* value, const char* const* labels, int count) {
  // The reference is used up before another item is added, since a growing vector may move its
  // items.
  MT_item_s& menu = layout.add(MT_KIND_OPTION_MENU, label);
  menu.int_value = value;
  add_options(menu, labels, count);
  return layout.last();
}

int add_text(Layout& layout, const char* label, std::string* value, bool sensitive) {
  MT_item_s& text = layout.add(MT_KIND_TEXT, label);
  text.text_value = value;
  text.sensitive = sensitive;
  return layout.last();
}

// This toolkit reports a choice of an option menu or toggle as a value change.
void on_chosen(MT_item_s& item, MT_callback_fn fn, UI_PARAM_feeds_dialog_s* state) {
  MT_add_callback(&item, MT_REASON_VALUE_CHANGED, fn, state);
}

void add_speeds_page(Layout& layout, UI_PARAM_feeds_dialog_s* state, const UI_PARAM_feeds_layout_s& options) {
  PARAM_feedrate_opts_s* opts = state->opts;
  const UnitLabels& labels = unit_labels();
  layout.add(MT_KIND_PAGE_BEGIN, "Speeds");
  MT_item_s surface;
  if (options.status_items)
    UI_CAM_STATUS_add_real(&surface, &opts->surface_speed, labels.surface_speed, state->param, PARAM_ATT_SURFACE_SPEED,
                           kStatusKeyNone);
  else {
    MT_initialize_item(&surface, MT_KIND_REAL, labels.surface_speed);
    surface.real_value = &opts->surface_speed;
  }
  // The item is filled first and pushed afterwards, so both kinds get their index the same way.
  // The recompute uses that index to recognise and refresh the field.
  layout.push(surface);
  state->surface_speed = layout.last();
  state->feed_per_tooth = add_real(layout, labels.feed_per_tooth, &opts->feed_per_tooth);
  layout.add(MT_KIND_SEPARATOR, "");
  state->spindle_switch = add_toggle(layout, "Spindle Speed (rpm)", &opts->spindle_switch);
  state->spindle_speed = add_real(layout, "", &opts->spindle_speed);
  // The value has no label of its own; it is attached to the right of the toggle, whose label
  // serves both. The toggle must be added first so that its index is known.
  mtVaAddExtendedAttributes(&layout.at(state->spindle_speed),
                            {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_LEFT, state->spindle_switch}}});
  state->output_mode =
      add_option_menu(layout, "Spindle Output Mode", &opts->output_mode, labels.output_modes, kOutputModeCount);
  on_chosen(layout.at(state->output_mode), on_output_mode, state);
  layout.add(MT_KIND_SEPARATOR, "");
  state->range_status = add_toggle(layout, "Range Status", &opts->range_status);
  on_chosen(layout.at(state->range_status), on_range_status, state);
  // Starts in the same sensitivity that on_range_status later maintains, so a switched-off text
  // cannot be edited when the dialog opens.
  state->range_text = add_text(layout, "##12Range", &state->range_text_value, opts->range_status != 0);
  state->text_status = add_toggle(layout, "Text Status", &opts->text_status);
  on_chosen(layout.at(state->text_status), on_text_status, state);
  state->text = add_text(layout, "Text", &state->text_value, opts->text_status != 0);
  layout.add(MT_KIND_PAGE_END, "");
}

// The label pointers lead to static arrays, so the result can be copied and kept.
MT_options_s feed_unit_options() { return MT_options_s{kFeedUnitCount, unit_labels().feed_units, nullptr}; }

void add_feed_field(Layout& layout, UI_PARAM_feeds_dialog_s* state, const UI_PARAM_feeds_layout_s& options,
                    MT_options_s* units, int feed) {
  PARAM_feedrate_opts_s* opts = state->opts;
  const char* label = PARAM_ask_feed_label(feed);
  if (options.status_items) {
    MT_item_s item;
    UI_CAM_STATUS_parameter_s* binding =
        UI_CAM_STATUS_add_item(&item, &opts->feeds[feed], label, MT_KIND_REAL, state->param, opts->attributes[feed],
                               kStatusKeyNone, units, &opts->units[feed]);
    // When no binding is made, the feed is not dropped: control goes on to the plain field below.
    if (binding) {
      // The callback receives the address of this entry, so it is filled before the callback is
      // registered. The array lives in the dialog state and does not grow.
      state->fields[feed] = UI_PARAM_feed_field_s{state, feed};
      UI_CAM_STATUS_add_component_callback(binding, kComponentCreated, 0, on_feed_component, &state->fields[feed]);
      layout.push(item);
      state->value_index[feed] = layout.last();
      return;
    }
  }
  if (options.unit_menus) {
    // The menu must come directly before its value. give_unit and UI_PARAM_attach_feed_item_pair
    // both find it at the value's index minus 1.
    MT_item_s& menu = layout.add(MT_KIND_OPTION_MENU, "");
    menu.int_value = &opts->units[feed];
    add_options(menu, units->labels, units->count);
  }
  state->value_index[feed] = add_real(layout, label, &opts->feeds[feed]);
  if (options.unit_menus) UI_PARAM_attach_feed_item_pair(layout.items().data(), state->value_index[feed]);
}

void add_feeds_page(Layout& layout, UI_PARAM_feeds_dialog_s* state, const UI_PARAM_feeds_layout_s& options,
                    MT_options_s* units) {
  PARAM_feedrate_opts_s* opts = state->opts;
  layout.add(MT_KIND_PAGE_BEGIN, "Feeds");
  // Inactive feeds get no item and keep UI_PARAM_kNoIndex, which later makes show_feed and
  // give_unit pass over them.
  for (int feed = 0; feed < PARAM_kFeedCount; ++feed)
    if (PARAM_feed_is_active(opts->active, feed)) add_feed_field(layout, state, options, units, feed);
  if (options.unit_menus) {
    layout.add(MT_KIND_SEPARATOR, "");
    int non_cut = add_option_menu(layout, "Set Non-Cut Units", &opts->non_cut_unit, units->labels, units->count);
    on_chosen(layout.at(non_cut), on_non_cut_units, state);
    int cut = add_option_menu(layout, "Set Cut Units", &opts->cut_unit, units->labels, units->count);
    on_chosen(layout.at(cut), on_cut_units, state);
  }
  layout.add(MT_KIND_PAGE_END, "");
}

void add_more_page(Layout& layout, UI_PARAM_feeds_dialog_s* state) {
  layout.add(MT_KIND_PAGE_BEGIN, "More");
  state->direction = add_option_menu(layout, "Spindle Direction", &state->opts->direction, kDirections, kDirectionCount);
  on_chosen(layout.at(state->direction), on_direction, state);
  layout.add(MT_KIND_PAGE_END, "");
}

// An operation of a kind that outputs surface speed starts in SFM mode, once.
void start_output_mode(ZQS::PARAM* object, PARAM_feedrate_opts_s* opts) {
  if (!CAM_is_operation(object)) return;
  ZQS::PARAM* operation = machining_operation(object);
  // The mark is kept on the operation, so a mode the user picks later is not replaced the next
  // time the dialog opens. Types outside the list are left unmarked.
  if (!operation || operation->ask_int(PARAM_ATT_SPINDLE_MODE_SET) != 0) return;
  int type = OPR_ask_type(operation);
  bool starts_in_sfm = false;
  for (int t : kOutputModeStartTypes) starts_in_sfm = starts_in_sfm || type == t;
  if (!starts_in_sfm) return;
  opts->output_mode = PARAM_SPINDLE_MODE_SFM;
  operation->set_int(PARAM_ATT_SPINDLE_MODE_SET, 1);
}

// Diameter: the object's own value unless it defers to its tool (the flute
// count comes from the CAM core the same way).
double tool_diameter(const ZQS::PARAM* param) {
  if (PARAM_ask_tool_value_state(param, PARAM_ATT_TOOL_DIAMETER) != PARAM_TOOL_VALUE_OF_TOOL)
    return param->ask_real(PARAM_ATT_TOOL_DIAMETER);
  // Without a tool the diameter is 0, and a surface speed derived from it becomes 0 as well.
  const ZQS::PARAM* tool = OPR_ask_tool(param);
  return tool ? tool->ask_real(PARAM_ATT_TOOL_DIAMETER) : 0.0;
}

}  // namespace

// ---- recompute -----------------------------------------------------------------------------

bool UI_PARAM_feeds_derive(const ZQS::PARAM* param, const UI_PARAM_feeds_speeds_s& before, PARAM_feedrate_opts_s* opts) {
  // These are references into the record, so each assignment below is seen at once by the steps
  // after it.
  double& s = opts->surface_speed;
  double& f = opts->feed_per_tooth;
  double& n = opts->spindle_speed;
  double& k = opts->feeds[PARAM_kCutFeed];
  const bool s_changed = std::fabs(s - before.surface_speed) > kChangeTolerance;
  const bool f_changed = std::fabs(f - before.feed_per_tooth) > kChangeTolerance;
  const bool k_changed = std::fabs(k - before.cut_feed) > kChangeTolerance;
  // Spindle speeds count in whole revolutions.
  const bool n_changed = std::trunc(n) != std::trunc(before.spindle_speed);
  if (!s_changed && !f_changed && !k_changed && !n_changed) return false;

  // Without a known diameter, speeds and feed per tooth are left as entered. The percentage feeds
  // at the end are still worked out.
  if (PARAM_ask_tool_value_state(param, PARAM_ATT_TOOL_DIAMETER) != PARAM_TOOL_VALUE_UNDEFINED) {
    const double d = tool_diameter(param);
    const int z = PARAM_ask_flute_count(param);
    // Surface speed wins when both it and the spindle speed changed: the typed spindle speed is
    // then overwritten. This block comes before the feeds because they need the final spindle
    // speed.
    if (s_changed) {
      n = CAM_ask_spindle_speed(s, d);
    } else if (n_changed) {
      // The conversion goes by the units of the part. For a metric part with 1000 rpm and a
      // diameter of 10, 1000 * pi * 10 / 1000 is 31.4 and is cut to 31. For an inch part with a
      // diameter of 0.5, 1570.8 / 12 is 130.9 and is cut to 130.
      const double per_unit = PART_ask_units() == PART_UNITS_INCH ? kInchesPerFoot : kMillimetresPerMetre;
      s = std::trunc(std::trunc(n) * std::numbers::pi * d / per_unit);
    }
    const int unit = opts->units[PARAM_kCutFeed];
    // A changed feed per tooth sets the cut feed, even over a cut feed typed at the same time.
    // Otherwise the cut feed stands and the feed per tooth follows it, also when only a speed
    // changed.
    if (f_changed) {
      k = CAM_ask_cut_feed_rate(f, z, n, unit);
    } else {
      const double whole_n = std::trunc(n);
      // Guards the divisions below. A feed per revolution does not need the spindle speed, so a
      // zero speed matters only for the other units.
      if (z == 0 || (unit != PARAM_FEED_UNIT_PER_REV && whole_n == 0.0))
        f = 0.0;
      else
        f = unit == PARAM_FEED_UNIT_PER_REV ? k / z : k / z / whole_n;
    }
  }
  // Runs last so that it uses the final cut feed: 50 per cent of 400 sets the feed to 200. A
  // percentage of 0 means the feed is independent and keeps its value.
  for (int p = 0; p < PARAM_kPercentageCount; ++p)
    if (opts->percentages[p] != 0) opts->feeds[PARAM_kPercentageFeeds[p]] = opts->percentages[p] * k * kPercent;
  return true;
}

namespace {

UI_PARAM_feeds_speeds_s speeds_of(const PARAM_feedrate_opts_s* opts) {
  return UI_PARAM_feeds_speeds_s{opts->surface_speed, opts->feed_per_tooth, opts->spindle_speed,
                                 opts->feeds[PARAM_kCutFeed]};
}

// The recompute on a record already read from the dialog, against the values
// it held before.
void recompute_read(MT_dialog_s* dialog, UI_PARAM_feeds_dialog_s* state, const UI_PARAM_feeds_speeds_s& before) {
  PARAM_feedrate_opts_s* opts = state->opts;
  // Nothing was derived, so the fields already show the record. Only the switch is refreshed, as
  // its toggle may disagree with the spindle speed.
  if (!UI_PARAM_feeds_derive(state->param, before, opts)) {
    refresh_spindle_switch(dialog, state);
    return;
  }
  show_real(dialog, state->surface_speed, opts->surface_speed);
  show_real(dialog, state->feed_per_tooth, opts->feed_per_tooth);
  show_real(dialog, state->spindle_speed, opts->spindle_speed);
  show_int(dialog, state->output_mode, opts->output_mode);
  refresh_spindle_switch(dialog, state);
  for (int feed : kRecomputedFeeds) show_feed(dialog, state, feed);
}

}  // namespace

void UI_PARAM_feeds_recompute(MT_dialog_s* dialog, UI_PARAM_feeds_dialog_s* state) {
  // The copy has to be made before the read, which overwrites the record; in the other order no
  // change would ever be found.
  const UI_PARAM_feeds_speeds_s before = speeds_of(state->opts);
  read_dialog(dialog, state);
  recompute_read(dialog, state, before);
}

// ---- check ---------------------------------------------------------------------------------

bool UI_PARAM_feeds_check(MT_dialog_s* dialog, UI_PARAM_feeds_dialog_s* state) {
  const bool zero_cut_allowed = zero_cut_feed_allowed();
  const double tolerance = EQ_ask_length_tolerance();
  // The speeds keep the values of the last recompute until the check passes,
  // so that the recompute after it sees what the user changed.
  const UI_PARAM_feeds_speeds_s before = speeds_of(state->opts);
  read_dialog(dialog, state);
  PARAM_feedrate_opts_s* opts = state->opts;
  // The first feed that fails ends the check, so the user gets one message at a time.
  for (int feed = 0; feed < PARAM_kFeedCount; ++feed) {
    if (!PARAM_feed_is_active(opts->active, feed)) continue;
    const double value = opts->feeds[feed];
    const char* refusal = nullptr;
    // Only the cut feed may be refused for being zero. A cut feed of -5 is not near zero and gets
    // the message for negative feeds; tiny negative values within the tolerance pass as zero for
    // the other feeds.
    if (feed == PARAM_kCutFeed && std::fabs(value) <= tolerance && !zero_cut_allowed)
      refusal = "Cut feed rate must be positive.";
    else if (value < -tolerance)
      refusal = "Negative Feeds not allowed.";
    if (!refusal) continue;
    // Only the four values the recompute compares are put back, and only in the record. The fields
    // still show what the user typed, and the next read brings it in again as a change.
    opts->surface_speed = before.surface_speed;
    opts->feed_per_tooth = before.feed_per_tooth;
    opts->spindle_speed = before.spindle_speed;
    opts->feeds[PARAM_kCutFeed] = before.cut_feed;
    mtErrorDialog(kInvalidFeedTitle, {refusal});
    if (state->value_index[feed] != UI_PARAM_kNoIndex) mtSetItemFocus(dialog, state->value_index[feed]);
    return false;
  }
  // UI_PARAM_feeds_recompute would not do here: its copy would be taken after the read above and
  // so hide the changes. The earlier copy is used, which also catches a cut feed typed just before
  // OK.
  recompute_read(dialog, state, before);
  return true;
}

// ---- the dialog ----------------------------------------------------------------------------

void UI_PARAM_attach_feed_item_pair(MT_item_s* items, int index) {
  if (!items || index < 1) return;
  MT_item_s& menu = items[index - 1];
  MT_item_s& value = items[index];
  // With a page begin at 1, the first pair is menu 2 and value 3 and hangs at the top of the form.
  // The next pair, 4 and 5, hangs below item 3, the value of the pair before it.
  const bool top_of_page = index < 2 || items[index - 2].type == MT_KIND_PAGE_BEGIN;
  if (top_of_page) {
    mtVaAddExtendedAttributes(&menu, {{MT_ATTR_ATTACH_FORM, {MT_ATTACH_SIDE_TOP}}});
    mtVaAddExtendedAttributes(&value, {{MT_ATTR_ATTACH_FORM, {MT_ATTACH_SIDE_TOP}}});
  } else {
    mtVaAddExtendedAttributes(&menu, {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_TOP, index - 2}}});
    mtVaAddExtendedAttributes(&value, {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_TOP, index - 2}}});
  }
  // In both cases the value also sits to the right of its menu, which puts the pair on one line.
  mtVaAddExtendedAttributes(&value, {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_LEFT, index - 1}}});
}

int UI_PARAM_feeds_speeds_dialog(ZQS::PARAM* param, PARAM_feedrate_opts_s* opts, const UI_PARAM_feeds_layout_s& options) {
  if (!param || !opts) return MT_ANSWER_CANCEL;
  // Stands before the loop, so that showing the dialog again after Apply does not go through it a
  // second time.
  start_output_mode(param, opts);
  // Status items receive a pointer to these options, so they are declared outside the loop and
  // outlive each dialog.
  MT_options_s units = feed_unit_options();
  // The record changes only through the dialog; it keeps the applied values
  // when Apply shows the dialog again.
  while (true) {
    // Each pass starts with a new state, because the indexes and component numbers belong to the
    // items built in that pass. The record is shared between passes.
    UI_PARAM_feeds_dialog_s state;
    state.param = param;
    state.opts = opts;
    // Needed before the layout, which fills in only the feeds it shows.
    for (int feed = 0; feed < PARAM_kFeedCount; ++feed) {
      state.value_index[feed] = UI_PARAM_kNoIndex;
      state.component_index[feed] = UI_PARAM_kNoIndex;
    }
    state.range_text_value = opts->range_text;
    state.text_value = opts->text;

    const bool operation_speeds = has_surface_speed(param);
    std::vector<MT_item_s> items;
    Layout layout(items);
    layout.add(MT_KIND_TAB_BEGIN, "");
    if (options.speeds && operation_speeds) add_speeds_page(layout, &state, options);
    if (options.feeds) add_feeds_page(layout, &state, options, &units);
    if (options.more) add_more_page(layout, &state);
    layout.add(MT_KIND_TAB_END, "");
    if (operation_speeds) {
      layout.button("Set Machining Data", on_set_machining_data, &state);
      layout.button("Reset from Table", on_reset_from_table, &state);
    }
    layout.hook(MT_KIND_VALUE_CHANGED_HOOK, on_value_entered, &state);
    layout.hook(MT_KIND_OK_HOOK, on_ok, &state);

    const char* title = options.speeds ? kTitleWithSpeeds : kTitleFeeds;
    const char* cue = options.speeds ? kCueWithSpeeds : kCueFeeds;
    // The items, the state and the record are all bound to the running dialog, so none of them may
    // go away before this call returns.
    int answer = mtDialogExtended(cue, title, static_cast<int>(items.size()), items.data(), nullptr);
    // Apply builds the dialog again from the record as it now stands. This function does not write
    // to the object; the caller does so after OK.
    if (answer == MT_ANSWER_APPLY) continue;
    return answer;
  }
}

void UI_PARAM_register_turning_feeds_editor(UI_PARAM_turning_feeds_editor_fn editor) { turning_feeds_editor = editor; }

int UI_PARAM_feedrate_dialog(ZQS::PARAM* param) {
  if (!param) return MT_ANSWER_CANCEL;
  // The registered editor works on the object directly. No record is read or written here, and the
  // answer is OK whatever the editor did.
  if (is_class(param, CAM_CLASS_TURN_MTHD) && turning_feeds_editor) {
    turning_feeds_editor(param);
    return MT_ANSWER_OK;
  }
  PARAM_feedrate_opts_s opts;
  PARAM_ask_feedrate_opts(param, &opts);
  UI_PARAM_feeds_layout_s layout;
  // The values are given by position, so a change to the field order of UI_PARAM_feeds_layout_s
  // would change which parts this class shows.
  if (is_class(param, CAM_CLASS_GMCOP)) layout = UI_PARAM_feeds_layout_s{false, true, false, false, false};
  int answer = 0;
  {
    // The block ends the help context as soon as the dialog closes, before the record is written
    // back.
    platform::HelpContextGuard help(kHelpContext);
    answer = UI_PARAM_feeds_speeds_dialog(param, &opts, layout);
  }
  // The record carries its target in param, so no object is passed. With another answer the record
  // is dropped.
  if (answer == MT_ANSWER_OK) PARAM_set_feedrate_opts(&opts);
  return answer;
}
