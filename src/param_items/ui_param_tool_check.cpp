// Tool check and output items.
#include "param_items/ui_param_tool_check.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "framework/ui_cam_load_registration.hpp"
#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "host/units.hpp"
#include "operation/ui_oper_cutcom_items.hpp"
#include "param_items/ui_param_item_ops.hpp"

namespace {

// Implements six parameter dialog items as rows of operations in a table that is searched by item
// id. For an item, create allocates a data block, load fills it from the parameter object, build
// binds toolkit entries to its members, and store writes the members back. Callbacks get just that
// data block as client, so build or load must first have recorded the dialog and entry indices
// they use. Output Data and Tracking Point are coupled: the cutcom status governs both, and
// Tracking Point also needs the output toggle on, so a registered follower and the toggle's
// callback refresh their sensitivity. The flute checks and the shortest-tool toggle write to the
// object as soon as they are switched.
constexpr int kOutputData = 2401;

// An item can be listed in the dialog without having toolkit entries yet; its first_index is then
// UI_CSTD_kNoIndex. Such an item is returned as null, so callers may pass first_index to the
// toolkit without a further test.
UI_CSTD_custom_item_s* built_item(UI_CSTD_s* dialog, int id) {
  if (!dialog) return nullptr;
  UI_CSTD_custom_item_s* item = UI_CSTD_entry<49>(dialog)(dialog, id);
  return item && item->first_index != UI_CSTD_kNoIndex ? item : nullptr;
}

// The statuses under which contact and tracking data can be output.
bool status_allows_output(MT_dialog_s* handle, UI_CSTD_s* dialog) {
  // Any status other than these two greys the items. The tighter rule for the inactive status,
  // that the point must lie on the centreline, is not applied here but when Tracking Point is
  // stored.
  const int status = UI_OPER_ask_cutcom_status(handle, dialog);
  return status == UI_OPER_CUTCOM_INACTIVE || status == UI_OPER_CUTCOM_ENGAGE_RETRACT;
}

// ---- Output Data (4143) ---------------------------------------------------------------------

void* create_output_data(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return UI_PARAM_NEW_ITEM_DATA(UI_PARAM_output_data_s, dialog);
}

// Without data or object the value stays as it was and the load still reports 1, so a dialog with
// no object does not fail here.
int load_output_data(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_output_data_s*>(item ? item->data : nullptr);
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (data && object) data->value = object->ask_int(kOutputData);
  return 1;
}

int store_output_data(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_output_data_s*>(item ? item->data : nullptr);
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (data && object) UI_PARAM_set_int_if_changed(*object, kOutputData, data->value);
  return 1;
}

// Sensitivity is set from the created callback because it needs a live toolkit handle, which build
// does not receive. The client's dialog member has been filled by build.
int output_data_created(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_output_data_s*>(client);
  if (cb && cb->dialog) mtChangeItemSensitivity(cb->dialog, cb->index, status_allows_output(cb->dialog, data->dialog));
  return 1;
}

int output_data_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_output_data_s*>(client);
  if (!cb || !cb->dialog) return 1;
  // The new value is copied before the refresh. UI_PARAM_contact_output_is_on reads the toolkit or
  // this member depending on what is available, and both must already agree when Tracking Point is
  // greyed or ungreyed.
  data->value = mtAskItemInt(cb->dialog, cb->index);
  UI_PARAM_update_tracking_point_sens(cb->dialog, data->dialog);
  return 1;
}

// Takes one entry and returns the next free index. With no data it returns the index unchanged,
// which tells the caller that no entry was used.
int build_output_data(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<UI_PARAM_output_data_s*>(item ? item->data : nullptr);
  if (!data) return index;
  data->dialog = dialog;
  MT_item_s* toggle = &entries[index];
  MT_initialize_item(toggle, MT_KIND_TOGGLE, "Output Contact/Tracking Data");
  // The entry holds a pointer into the item's data, so the data block has to outlive the toolkit
  // entry.
  toggle->int_value = &data->value;
  MT_add_callback(toggle, MT_REASON_CREATED, output_data_created, data);
  MT_add_callback(toggle, MT_REASON_VALUE_CHANGED, output_data_changed, data);
  return index + 1;
}

// ---- Tracking Point (4177) ------------------------------------------------------------------

constexpr int kUseTrackingPoint = 2402;
constexpr int kChosenPoints = 1061;

void* create_tracking_point(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  // This data holds vectors and strings, so a constructed object must exist before load assigns to
  // it; the other items' structs have only plain members.
  return HOST_POOL_NEW(UI_PARAM_tracking_point_s, dialog->pool);
}

// Builds three lists in step. The options and centreline flags start with "Contact Point", so they
// are one longer than the tags: option i belongs to tags[i - 1]. A tool with points A and B gives
// two tags and three options. Anything added to one list must keep this offset, because store
// relies on it.
int load_tracking_point(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_tracking_point_s*>(item ? item->data : nullptr);
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  *data = UI_PARAM_tracking_point_s{};
  data->options = {"Contact Point"};
  // "Contact Point" counts as off the centreline, so store refuses it as well when the cutcom is
  // inactive and contact output is on.
  data->on_centreline = {0};
  data->dialog = dialog;
  const ZQS::PARAM* tool = OPR_is_operation(object) ? OPR_ask_tool(object) : nullptr;
  if (!tool) {
    // Without a tool there are no points to offer. If the object still says that one is used, the
    // menu falls back to "Contact Point" and the created callback warns the user.
    if (object->ask_int(kUseTrackingPoint) == 1) data->replaced = 1;
    return 1;
  }
  data->has_tool = 1;
  for (const CUTTER_trackpoint_s& point : CUTTER_ask_mill_trackpoint_data(tool)) {
    data->tags.push_back(point.tag);
    data->options.push_back(point.name);
    // The first offset decides, whatever its sign: an offset of 0 gives 1, and one beyond the
    // tolerance on either side gives 0.
    data->on_centreline.push_back(std::fabs(point.offsets[0]) <= UI_PARAM_value_tolerance() ? 1 : 0);
  }
  if (data->tags.empty()) return 1;
  data->stored_mode = object->ask_int(kUseTrackingPoint);
  if (data->stored_mode != 1) return 1;
  const std::vector<ZQS::Tag> chosen = object->ask_tag_list(kChosenPoints);
  // Only the first chosen tag is compared. An empty list is treated as not found, which also keeps
  // front() from being called on it.
  const auto found =
      chosen.empty() ? data->tags.end() : std::find(data->tags.begin(), data->tags.end(), chosen.front());
  if (found != data->tags.end()) {
    // One is added because option 0 is "Contact Point". With tags {7, 9} and 9 chosen, the
    // distance is 1 and option 2 is selected.
    data->selected = static_cast<int>(found - data->tags.begin()) + 1;
    return 1;
  }
  // The stored point is not one of this tool's: "Contact Point" instead.
  data->stored_mode = 0;
  // Only the item's data changes here; the object keeps its old mode and tags until the item is
  // stored.
  data->replaced = 1;
  return 1;
}

// Sets the first sensitivity from both conditions, then shows the warning that load could only
// flag. The flag is not cleared here, so it stays set until the next load resets the data.
int tracking_point_created(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_tracking_point_s*>(client);
  if (!cb || !cb->dialog || !data) return 1;
  mtChangeItemSensitivity(cb->dialog, cb->index,
                          status_allows_output(cb->dialog, data->dialog) &&
                              UI_PARAM_contact_output_is_on(cb->dialog, data->dialog));
  if (data->replaced)
    mtWarningDialog("Tracking Point",
                    {"The tracking point has been changed to Contact Point because the selected one does not exist."});
  return 1;
}

// The toolkit value is the option index, not a tag; store turns it into a tag.
int tracking_point_chosen(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_tracking_point_s*>(client);
  if (cb && cb->dialog && data) data->selected = mtAskItemInt(cb->dialog, cb->index);
  return 1;
}

// Load has to come first: it supplies the option texts and the dialog member that the created
// callback uses. The dialog argument itself is ignored.
int build_tracking_point(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<UI_PARAM_tracking_point_s*>(item ? item->data : nullptr);
  if (!data) return index;
  data->menu_index = index;
  MT_item_s* menu = &entries[index];
  MT_initialize_item(menu, MT_KIND_OPTION_MENU, "Tracking Point");
  menu->options = data->options;
  menu->int_value = &data->selected;
  MT_add_callback(menu, MT_REASON_CREATED, tracking_point_created, data);
  // Both reasons lead to the same callback. It merely reads the current option again, so being
  // called twice for one choice changes nothing.
  for (int reason : {MT_REASON_VALUE_CHANGED, MT_REASON_ACTIVATED})
    MT_add_callback(menu, reason, tracking_point_chosen, data);
  return index + 1;
}

// Works in the order validate, write the mode, write the tag list. A refusal returns 0 before the
// first write, so the object is then left as it was.
int store_tracking_point(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_tracking_point_s*>(item ? item->data : nullptr);
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  // An index outside the lists falls back to option 0. Since the flags are one longer than the
  // tags, an index accepted here and above 0 also gives a valid tags[selected - 1].
  const int selected = data->selected >= 0 && data->selected < static_cast<int>(data->on_centreline.size())
                           ? data->selected
                           : 0;
  // The null handles make both queries answer without the toolkit, so contact output is taken from
  // the item's value. Objects that are not operations skip the test. For an operation with
  // inactive cutcom and output on, option 0 is refused because its flag is 0, while an option
  // whose offset is within the tolerance passes.
  if (OPR_is_operation(object) && UI_OPER_ask_cutcom_status(nullptr, dialog) == UI_OPER_CUTCOM_INACTIVE &&
      UI_PARAM_contact_output_is_on(nullptr, dialog) && !data->on_centreline[static_cast<std::size_t>(selected)]) {
    mtErrorDialog("Tracking Point",
                  {"The tracking point must be on the tool centerline because the Cutcom is inactive.", " ",
                   "Select a valid tracking point or change the Cutcom method."});
    return 0;
  }
  // The mode only says whether a tracking point is used, so options 1 and 4 both write 1; which
  // point it is goes into the tag list below.
  UI_PARAM_set_int_if_changed(*object, kUseTrackingPoint, selected >= 1 ? 1 : 0);
  if (selected == 0) {
    // "Contact Point" needs no tag, so the object's own list is removed along with the mode.
    object->remove_own(kChosenPoints);
    return 1;
  }
  const ZQS::Tag tag = data->tags[static_cast<std::size_t>(selected - 1)];
  const std::vector<ZQS::Tag> chosen = object->ask_tag_list(kChosenPoints);
  // A tag already in the list is neither added twice nor given fresh attributes, so storing an
  // unchanged choice keeps what was set for that point. Only a newly appended point has its
  // attributes reset.
  if (std::find(chosen.begin(), chosen.end(), tag) != chosen.end()) return 1;
  object->append_tags(kChosenPoints, 1, &tag);
  UI_PARAM_reset_tracking_point_attributes(object, tag);
  return 1;
}

// ---- Round Point Output (4186) --------------------------------------------------------------

constexpr int kRoundOn = 5761;
constexpr int kRoundExponent = 5762;
// The position of a text is its meaning: option k is ten to the power 3 - k. Option 0 is 1000,
// option 3 is 1, option 5 is .01 and option 10 is .0000001. Reordering the texts would change the
// exponent that a choice stores.
constexpr const char* kRoundChoices[] = {"1000", "100",    "10",      "1",        ".1",       ".01",
                                         ".001", ".0001", ".00001", ".000001", ".0000001"};
constexpr int kLargestExponent = 3;  // option k stands for the exponent 3 - k
constexpr int kRoundChoiceCount = static_cast<int>(std::size(kRoundChoices));

// The inverse of the conversion in store_round_point. Exponent -2 gives 3 + 2 = 5, which is ".01".
// Exponent 4 gives -1 and exponent -8 gives 11, both outside the eleven choices, so they fall back
// to option 3.
int option_of_exponent(int exponent) {
  const int option = kLargestExponent - exponent;
  return option >= 0 && option < kRoundChoiceCount ? option : kLargestExponent;  // "1"
}

void* create_round_point(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return UI_PARAM_NEW_ITEM_DATA(UI_PARAM_round_point_s, dialog);
}

int load_round_point(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_round_point_s*>(item ? item->data : nullptr);
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  data->on = object->ask_int(kRoundOn);
  // An exponent outside the menu's range is shown as "1", and a later store writes it back as 0.
  data->option = option_of_exponent(object->ask_int(kRoundExponent));
  return 1;
}

// The exponent is written even while rounding is off, so the chosen step is kept for when it is
// switched on again. Option 5 is written as 3 - 5 = -2.
int store_round_point(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_round_point_s*>(item ? item->data : nullptr);
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  UI_PARAM_set_int_if_changed(*object, kRoundOn, data->on);
  UI_PARAM_set_int_if_changed(*object, kRoundExponent, kLargestExponent - data->option);
  return 1;
}

// Greys or ungreys the menu by the index that build recorded. The test is "equal to 1", the same
// as for the initial state in build, so the two must be changed together.
int round_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_round_point_s*>(client);
  if (!cb || !cb->dialog || !data) return 1;
  data->on = mtAskItemInt(cb->dialog, cb->index);
  mtChangeItemSensitivity(cb->dialog, data->menu_index, data->on == 1);
  return 1;
}

// Takes two entries, the toggle and then its menu, and returns index + 2. Both indices are
// recorded because the toggle's callback has to reach the menu.
int build_round_point(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<UI_PARAM_round_point_s*>(item ? item->data : nullptr);
  if (!data) return index;
  data->toggle_index = index;
  data->menu_index = index + 1;
  MT_item_s* toggle = &entries[index];
  MT_initialize_item(toggle, MT_KIND_TOGGLE, "Decimal Places");
  toggle->int_value = &data->on;
  MT_add_callback(toggle, MT_REASON_VALUE_CHANGED, round_toggled, data);
  MT_item_s* menu = &entries[index + 1];
  MT_initialize_item(menu, MT_KIND_OPTION_MENU, "");
  menu->options.assign(std::begin(kRoundChoices), std::end(kRoundChoices));
  menu->int_value = &data->option;
  menu->sensitive = data->on == 1;
  mtVaAddExtendedAttributes(menu, {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_LEFT, index}}});
  return index + 2;
}

// ---- Minimum Tool Length (4181) -------------------------------------------------------------

constexpr int kReportShortest = 5708;
constexpr int kShortestLength = 5709;
// Serves two purposes: the length at or below which the text says "Unknown", and the scaled value
// below which rounding skips its division. A change affects both.
constexpr double kSmall = 1e-10;

// A null handle means that the dialog is not on display, so there are no toolkit entries to
// update.
MT_dialog_s* shown_handle(const UI_CSTD_s* dialog) {
  return dialog && dialog->cb_data ? dialog->cb_data->dialog : nullptr;
}

void* create_min_tool_length(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return UI_PARAM_NEW_ITEM_DATA(UI_PARAM_min_tool_length_s, dialog);
}

// Prepares the text in the data in any case. Before the dialog is shown, build takes the label
// from there; on a reload the existing label is changed directly.
int load_min_tool_length(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_min_tool_length_s*>(item ? item->data : nullptr);
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (!data || !object) return 1;
  data->dialog = dialog;
  data->report = object->ask_int(kReportShortest) == 1 ? 1 : 0;
  data->length = object->ask_length(kShortestLength);
  // The length counts as known only if reporting is on and the object does not need regenerating,
  // since the stored length may then no longer match the path. The text member is an array, so
  // sizeof gives its full capacity.
  UI_PARAM_min_tool_length_text(data->report != 0 && CAM_ask_status(object) != CAM_STATUS_REGENERATE,
                                data->length, PART_ask_units(), data->text, sizeof data->text);
  // Uses the label index, so build must have run by the time a handle exists.
  if (MT_dialog_s* handle = shown_handle(dialog)) mtChangeItemLabel(handle, data->label_index, data->text);
  return 1;
}

// The length is never written: the core computes it.
int store_min_tool_length(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_min_tool_length_s*>(item ? item->data : nullptr);
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (data && object) UI_PARAM_set_int_if_changed(*object, kReportShortest, data->report > 0 ? 1 : 0);
  return 1;
}

// Writes the attribute at once instead of waiting for store, which later writes the same value.
// The label is only greyed or ungreyed; its text is not recomputed until the next load.
int report_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_min_tool_length_s*>(client);
  if (!cb || !cb->dialog || !data) return 1;
  data->report = mtAskItemInt(cb->dialog, cb->index);
  if (ZQS::PARAM* object = UI_PARAM_item_object(data->dialog)) UI_PARAM_set_int_if_changed(*object, kReportShortest, data->report > 0);
  mtChangeItemSensitivity(cb->dialog, data->label_index, data->report > 0);
  return 1;
}

// Takes two entries, toggle and label, and returns index + 2. Load must have run before, because
// the label starts with the text prepared there.
int build_min_tool_length(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<UI_PARAM_min_tool_length_s*>(item ? item->data : nullptr);
  if (!data) return index;
  data->dialog = dialog;
  data->toggle_index = index;
  data->label_index = index + 1;
  MT_item_s* toggle = &entries[index];
  MT_initialize_item(toggle, MT_KIND_TOGGLE, "Report shortest Tool");
  toggle->int_value = &data->report;
  MT_add_callback(toggle, MT_REASON_VALUE_CHANGED, report_toggled, data);
  MT_item_s* label = &entries[index + 1];
  MT_initialize_item(label, MT_KIND_LABEL, data->text);
  label->sensitive = data->report != 0;
  return index + 2;
}

// ---- Valid Flute Tool Length (4172) ---------------------------------------------------------

struct CheckToggle {
  const char* label;
  // Number of the logical that load reads and the toggle's callback writes.
  int attribute;
  // Names the data member behind the toggle, so that load, build and the callback can treat all
  // the checks in one way instead of testing for each.
  int UI_PARAM_flute_tool_length_s::*flag;
};
// The row order is the order of the toggles on the dialog, and the callback finds its row again by
// position. Build and callback both follow the table, so its rows must stay matched with
// consecutive entries.
constexpr CheckToggle kCheckToggles[] = {
    {"Check Flute Length", 5220, &UI_PARAM_flute_tool_length_s::flute},
    {"Check Tool Length", 5221, &UI_PARAM_flute_tool_length_s::tool_length},
    {"Use Query", 5230, &UI_PARAM_flute_tool_length_s::query},
};

void* create_flute_tool_length(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return UI_PARAM_NEW_ITEM_DATA(UI_PARAM_flute_tool_length_s, dialog);
}

int load_flute_tool_length(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_flute_tool_length_s*>(item ? item->data : nullptr);
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (data && object)
    for (const CheckToggle& t : kCheckToggles) data->*t.flag = object->ask_logical(t.attribute) ? 1 : 0;
  return MT_ANSWER_OK;
}

// The toggles write their attributes as the user switches them.
int store_flute_tool_length(UI_CSTD_s*, UI_CSTD_custom_item_s*) { return MT_ANSWER_OK; }

// One callback serves all the toggles. The distance from the first toggle selects the row: with
// first_index 12, an event from index 14 gives offset 2, "Use Query", and writes logical 5230. The
// write has to happen here because store does nothing.
int check_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_flute_tool_length_s*>(client);
  if (!cb || !cb->dialog || !data) return 1;
  const int offset = cb->index - data->first_index;
  // An index that is not one of these toggles is ignored; otherwise it would read outside the
  // table.
  if (offset < 0 || offset >= static_cast<int>(std::size(kCheckToggles))) return 1;
  const CheckToggle& t = kCheckToggles[offset];
  data->*t.flag = mtAskItemInt(cb->dialog, cb->index);
  if (ZQS::PARAM* object = UI_PARAM_item_object(data->dialog)) UI_PARAM_set_logical_if_changed(*object, t.attribute, data->*t.flag == 1);
  return 1;
}

int build_flute_tool_length(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<UI_PARAM_flute_tool_length_s*>(item ? item->data : nullptr);
  if (!data) return index;
  data->dialog = dialog;
  // Must be recorded before the loop, which advances index with every toggle and finally returns
  // it as the next free one.
  data->first_index = index;
  for (const CheckToggle& t : kCheckToggles) {
    MT_item_s* toggle = &entries[index++];
    MT_initialize_item(toggle, MT_KIND_TOGGLE, t.label);
    toggle->int_value = &(data->*t.flag);
    MT_add_callback(toggle, MT_REASON_VALUE_CHANGED, check_toggled, data);
  }
  return index;
}

// ---- Oversize Tool (4162) -------------------------------------------------------------------

constexpr int kAllowOversize = 1822;
constexpr int kOversizePercent = 1823;

void* create_oversize(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return UI_PARAM_NEW_ITEM_DATA(UI_PARAM_oversize_tool_s, dialog);
}

int load_oversize(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_oversize_tool_s*>(item ? item->data : nullptr);
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (data && object) {
    data->allow = object->ask_logical(kAllowOversize) ? 1 : 0;
    // The percentage is held in a length attribute, so load and store both have to use the length
    // form of access.
    data->percent = object->ask_length(kOversizePercent);
  }
  return MT_ANSWER_OK;
}

// No check: a greyed percent is still written.
int store_oversize(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* data = static_cast<UI_PARAM_oversize_tool_s*>(item ? item->data : nullptr);
  ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  if (data && object) {
    UI_PARAM_set_logical_if_changed(*object, kAllowOversize, data->allow == 1);
    UI_PARAM_set_length_if_changed(*object, kOversizePercent, data->percent);
  }
  return MT_ANSWER_OK;
}

// Changes only the sensitivity of the percent field. Unlike the report and check toggles it writes
// nothing to the object, so the choice reaches it through store.
int oversize_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_PARAM_oversize_tool_s*>(client);
  if (cb && cb->dialog && data)
    mtChangeItemSensitivity(cb->dialog, data->field_index, mtAskItemInt(cb->dialog, cb->index) != 0);
  return 1;
}

int build_oversize(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = static_cast<UI_PARAM_oversize_tool_s*>(item ? item->data : nullptr);
  if (!data) return index;
  data->dialog = dialog;
  // The field comes straight after the toggle; the callback greys it through this index.
  data->field_index = index + 1;
  MT_item_s* toggle = &entries[index];
  MT_initialize_item(toggle, MT_KIND_TOGGLE, "Allow Oversize Tool");
  toggle->int_value = &data->allow;
  MT_add_callback(toggle, MT_REASON_VALUE_CHANGED, oversize_toggled, data);
  MT_item_s* field = &entries[index + 1];
  // The field is given its attribute number and item id as well as the value it edits. An item
  // without an id record passes 0.
  UI_CAM_STATUS_add_real(field, &data->percent, "Percent of Tool", UI_PARAM_item_object(dialog), kOversizePercent,
                         item->id ? item->id->id : 0);
  field->sensitive = data->allow != 0;
  return index + 2;
}

// Ties each id to its functions. Every row leaves the second slot empty and shares the same act
// function, so an item differs in create, load, store and build only. A new item is reachable only
// once it has a row here.
const UI_PARAM_item_row_s kToolCheckItems[] = {
    {UI_PARAM_ITEM_OUTPUT_DATA,
     {create_output_data, nullptr, load_output_data, store_output_data, build_output_data, UI_PARAM__act_generic}},
    {UI_PARAM_ITEM_TRACKING_POINT,
     {create_tracking_point, nullptr, load_tracking_point, store_tracking_point, build_tracking_point,
      UI_PARAM__act_generic}},
    {4162, {create_oversize, nullptr, load_oversize, store_oversize, build_oversize, UI_PARAM__act_generic}},
    {4172,
     {create_flute_tool_length, nullptr, load_flute_tool_length, store_flute_tool_length, build_flute_tool_length,
      UI_PARAM__act_generic}},
    {4181,
     {create_min_tool_length, nullptr, load_min_tool_length, store_min_tool_length, build_min_tool_length,
      UI_PARAM__act_generic}},
    {4186,
     {create_round_point, nullptr, load_round_point, store_round_point, build_round_point, UI_PARAM__act_generic}},
};

}  // namespace

double UI_PARAM_round_to_decimals(double value, int decimals) {
  double scale = 1.0;
  for (double factor = 10.0; decimals > 0; decimals >>= 1, factor *= factor)
    if (decimals & 1) scale *= factor;
  double y = value * scale;
  // Rounded only where it fits into a signed 64-bit integer.
  if (std::fabs(y) < 9.2e18) y = std::round(y);
  // A value that rounded to zero is returned directly: 0.004 with 2 decimals scales to 0.4 and
  // rounds to 0.
  return std::fabs(y) <= kSmall ? y : y / scale;
}

void UI_PARAM_min_tool_length_text(bool known, double length, int units, char* text, std::size_t size) {
  if (!text || size == 0) return;
  // The comparison is negated so that a NaN length also ends up as "Unknown", as do zero and
  // lengths within the tolerance of zero.
  if (!known || !(std::fabs(length) > kSmall)) {
    std::snprintf(text, size, "%s: Unknown", "Length");
    return;
  }
  // Any unit other than inch takes the second format. The length is rounded before it is printed:
  // 2.71828 appears as 2.718 in an inch part and as 2.72 otherwise.
  if (units == PART_UNITS_INCH)
    std::snprintf(text, size, "%s: %12.3f", "Length", UI_PARAM_round_to_decimals(length, 3));
  else
    std::snprintf(text, size, "%s: %10.2f", "Length", UI_PARAM_round_to_decimals(length, 2));
}

bool UI_PARAM_contact_output_is_on(MT_dialog_s* handle, UI_CSTD_s* dialog) {
  // The plain lookup is used, not built_item, because an item that has no toolkit entries yet
  // still holds the value from load.
  UI_CSTD_custom_item_s* item = dialog ? UI_CSTD_entry<49>(dialog)(dialog, UI_PARAM_ITEM_OUTPUT_DATA) : nullptr;
  if (item && item->data) {
    // The toolkit is asked only with a handle and an assigned index. Without either, the item's
    // own value decides.
    if (handle && item->first_index != UI_CSTD_kNoIndex) return mtAskItemInt(handle, item->first_index) == 1;
    return static_cast<UI_PARAM_output_data_s*>(item->data)->value == 1;
  }
  const ZQS::PARAM* object = UI_PARAM_item_object(dialog);
  return object && object->ask_int(kOutputData) == 1;
}

extern "C" {

// Does nothing without a handle or before the item is built, so it may be called for a dialog that
// does not show Output Data.
void UI_PARAM_update_contact_contour_sens(MT_dialog_s* handle, UI_CSTD_s* dialog) {
  UI_CSTD_custom_item_s* item = built_item(dialog, UI_PARAM_ITEM_OUTPUT_DATA);
  if (handle && item) mtChangeItemSensitivity(handle, item->first_index, status_allows_output(handle, dialog));
}

// Evaluates both conditions anew, so it can be called after a change to either one: the output
// toggle's callback and the cutcom follower both use it.
void UI_PARAM_update_tracking_point_sens(MT_dialog_s* handle, UI_CSTD_s* dialog) {
  UI_CSTD_custom_item_s* item = built_item(dialog, UI_PARAM_ITEM_TRACKING_POINT);
  if (handle && item)
    mtChangeItemSensitivity(handle, item->first_index,
                            status_allows_output(handle, dialog) && UI_PARAM_contact_output_is_on(handle, dialog));
}

}  // extern "C"

namespace {

// Output Data and Tracking Point follow the operation dialog's "Cutcom" menu.
void follow_cutcom(MT_dialog_s* handle, UI_CSTD_s* dialog) {
  // The order of the two calls does not matter. Tracking Point depends on the toggle's value, not
  // on its sensitivity, and tests the cutcom status itself.
  UI_PARAM_update_contact_contour_sens(handle, dialog);
  UI_PARAM_update_tracking_point_sens(handle, dialog);
}

// The first function registers the follower and the second withdraws it by registering null, so
// that no pointer to follow_cutcom stays registered afterwards.
const UI_CAM_load_registration param_tool_check_registration{
    [] { UI_OPER_register_cutcom_follower(follow_cutcom); },
    [] { UI_OPER_register_cutcom_follower(nullptr); }};

}  // namespace

const UI_PARAM_item_ops_s* UI_PARAM_find_tool_check_item(int item_id) {
  return UI_PARAM_find_item_row(kToolCheckItems, item_id);
}
