/*
 * Connects the feed, event and command rows of an operation dialog to the operation and to the
 * global record. An item's create step allocates its data, model-to fills it, build points the
 * toolkit entries at it, and model-from checks it and writes it back. The toolkit fields edit the
 * item data in place, so that data has to exist before the build and outlast the shown dialog. The
 * event rows take a longer path: a pressed button records its action and ends the event loop, and
 * the activate step then reads that action, runs the retrieval or the editor and stores the
 * result.
 */
#include "operation/ui_oper_feed_event_items.hpp"

#include <cmath>
#include <memory>

#include "events_output/ui_ude.hpp"
#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/events.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/toolkit/dialog.hpp"
#include "operation/ui_oper.hpp"

namespace {

using ZQS::PARAM;

UI_OPER_avoidance_menu_fn lathe_avoidance_menu = nullptr;

constexpr int kCutFeedAttribute = 17;
constexpr int kCutFeedItem = 2011;
constexpr int kRapidFeedItem = 2012;
constexpr int kFeedCreated = 1;
constexpr int kEventsCreated = 2;
constexpr int kStartEventsItem = 2009;
constexpr int kStartKind = 1;
constexpr int kEndKind = 2;
// These two values are positions in the options of the button row: the row callback stores the
// pressed position as the action, so reordering the labels in the build means changing them too.
constexpr int kRetrieve = 0;
constexpr int kEdit = 1;
// Operation types whose cut feed may be 0.
constexpr int kZeroFeedTypes[] = {460, 461};
// Operation types that have the legacy avoidance menu.
constexpr int kFirstAvoidanceType = 310;
constexpr int kLastAvoidanceType = 350;
constexpr int kAvoidanceTypeStep = 10;

UI_OPER_ci_cut_feed_s* cut_feed_data(UI_CSTD_custom_item_s* item) {
  return static_cast<UI_OPER_ci_cut_feed_s*>(item ? item->data : nullptr);
}

double* real_of(UI_CSTD_custom_item_s* item) { return static_cast<double*>(item ? item->data : nullptr); }

// Null in two cases: the operation does not define attribute 17, or the object stored there is not
// a feed value. The pointer refers to the stored object itself, which may be shared with a group,
// so a caller must not set a value through it before checking for inheritance.
std::shared_ptr<ZQS::CPARAM_feed_value> cut_feed_of(const PARAM& operation) {
  if (!operation.defines(kCutFeedAttribute)) return nullptr;
  return std::dynamic_pointer_cast<ZQS::CPARAM_feed_value>(operation.ask_subobject(kCutFeedAttribute));
}

bool zero_feed_allowed(const PARAM& operation) {
  const int type = OPR_ask_type(&operation);
  for (int allowed : kZeroFeedTypes)
    if (type == allowed) return true;
  return false;
}

// Returns a reference, so loading and storing go through the same choice of field. An id other
// than 2012 lands on the engage feed, so this suits items 2012 and 2013 alone.
double& global_feed(int item_id) { return item_id == kRapidFeedItem ? globap().rapid_feed : globap().engage_feed; }

// The buffer needs room for UI_CSTD_kLabelSize characters and a NUL. The answer points into it, or
// at an empty literal when there is no id or no label, so it is valid no longer than the caller's
// array.
const char* item_label(UI_CSTD_custom_item_s* item, char* buffer) {
  if (!item || !item->id) return "";
  return UI_OPER_ask_label(item->id->id, buffer) ? buffer : "";
}

UI_OPER_ci_events_data_s* events_of(UI_CSTD_custom_item_s* item) {
  return static_cast<UI_OPER_ci_events_data_s*>(item ? item->data : nullptr);
}

// Reads the item unchecked. Callers first get non-null data from events_of, which proves the item
// itself is there. An id other than 2009 counts as the end of the path.
int kind_of(const UI_CSTD_custom_item_s* item) { return item->id->id == kStartEventsItem ? kStartKind : kEndKind; }

void store_events(PARAM* operation, int kind, const UI_OPER_ci_events_data_s& data) {
  if (kind == kStartKind)
    OPR_set_start_of_path(operation, data.event_set, data.status);
  else
    OPR_set_end_of_path(operation, data.event_set, data.status);
}

void load_events(const PARAM* operation, int kind, UI_OPER_ci_events_data_s* data) {
  data->event_set = kind == kStartKind ? OPR_ask_start_of_path(operation) : OPR_ask_end_of_path(operation);
  data->status = kind == kStartKind ? OPR_ask_status_of_start(operation) : OPR_ask_status_of_end(operation);
}

// The machining mode of the operation: that of its method group.
int machining_mode_of(const PARAM* operation) {
  return NCMTHD_ask_machining_mode(CAM_ask_parent_in_view(operation, CAM_VIEW_METHOD));
}

// A button of the Retrieve/Edit row: the pressed button becomes the action
// and the event loop ends with the row's index, so that the run loop stores
// the values and activates the item.
int events_row_cb(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  auto* data = static_cast<UI_OPER_ci_events_data_s*>(client_data);
  if (!cb || !data || !call) return 0;
  data->action = call->int_value;
  mtEndEventLoop(cb->dialog, cb->index);
  return 1;
}

}  // namespace

void* UI_OPER__cre_feed(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  item->created = kFeedCreated;
  return UI_PARAM_NEW_ITEM_DATA(double, dialog);
}

// ---- Cut Feed (2011): the operation's feed value 17 ---------------------------------------

void* UI_OPER__cre_cut_feed(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  item->created = kFeedCreated;
  return UI_PARAM_NEW_ITEM_DATA(UI_OPER_ci_cut_feed_s, dialog);
}

// Value and loaded start out equal, and model-from later compares the two to see whether the user
// changed the feed. Without a feed on the operation both keep what creation gave them.
int UI_OPER__mto_cut_feed(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const PARAM* operation = UI_PARAM_item_object(dialog);
  auto* data = cut_feed_data(item);
  if (!operation || !data) return 1;
  if (const auto feed = cut_feed_of(*operation)) {
    data->value = feed->value();
    data->loaded = feed->value();
  }
  return 1;
}

// Takes the field's value through three exits before it writes. With 250 loaded and 300 typed, the
// value counts as changed and passes the range check; if the status field has already put 300 into
// the operation, nothing is left to do, otherwise 300 is written and announced.
int UI_OPER__mfr_cut_feed(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  PARAM* operation = UI_PARAM_item_object(dialog);
  auto* data = cut_feed_data(item);
  if (!operation || !data) return 1;
  const double value = data->value;
  const double tol = UI_PARAM_value_tolerance();
  const auto stored = cut_feed_of(*operation);
  // Unchanged: nothing is written, so an inherited feed stays inherited.
  // An editable status field writes a typed value into the operation as it
  // changes, so "unchanged" means unchanged since the dialog loaded it.
  if (stored && !UI_PARAM_differs(value, data->loaded)) return 1;
  // Tested after the unchanged exit, so a stored feed of 0 that the user left alone does not block
  // the dialog. Types 460 and 461 refuse just values below zero; other types also refuse a value
  // within the tolerance of zero.
  if (UI_PARAM_below_zero(value) || (!zero_feed_allowed(*operation) && std::fabs(value) <= tol))
    return UI_PARAM_refuse("Cut feed rate must be positive");
  // No feed, or it holds the value already (stored before, or written by the field).
  if (!stored || !UI_PARAM_differs(value, stored->value())) return 1;
  // A feed the operation shares with its group is copied before it changes.
  std::shared_ptr<ZQS::CPARAM_feed_value> own = stored;
  if (operation->is_feed_inherited(kCutFeedAttribute)) {
    // The copy is attached to the operation before it is changed. The stored pointer still refers
    // to the inherited feed, so the new value has to go through own or the group's other
    // operations would change as well.
    own = ZQS::CPARAM_feed_valueFactory::dup(*stored);
    operation->set_subobject(kCutFeedAttribute, own);
  }
  own->set_value(value);
  // Sent after the value is in place, so a listener that reads the feed in response gets the new
  // one.
  operation->notify_change(ZQS::PARAM_kNoticeAttributeChanged, kCutFeedAttribute);
  return 1;
}

int UI_OPER__bld_cut_feed(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* data = cut_feed_data(item);
  if (!data) return index;
  UI_CAM_STATUS_add_real(&entries[index], &data->value, "Cut Feed", UI_PARAM_item_object(dialog), kCutFeedAttribute,
                         kCutFeedItem);
  return index + 1;
}

// ---- Rapid Feed (2012) and Engage Feed (2013): the global record's feeds --------------------

int UI_OPER__mto_global_feed(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  if (double* value = real_of(item)) *value = global_feed(item->id->id);
  return 1;
}

// Zero is accepted: only a feed below zero is refused.
int UI_OPER__mfr_global_feed(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  const double* value = real_of(item);
  if (!value) return 1;
  const bool rapid = item->id->id == kRapidFeedItem;
  // The refusal comes before the assignment, so the global record keeps its earlier feed when,
  // say, -5 is entered.
  if (UI_PARAM_below_zero(*value))
    return UI_PARAM_refuse(rapid ? "Rapid feed rate must be positive" : "Engage feed rate must be positive");
  global_feed(item->id->id) = *value;
  return 1;
}

// The field edits the item's own double. The global record does not change until model-from
// accepts the value.
int UI_OPER__bld_global_feed(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  double* value = real_of(item);
  if (!value) return index;
  char label[UI_CSTD_kLabelSize + 1];
  MT_initialize_item(&entries[index], MT_KIND_REAL, item_label(item, label));
  entries[index].real_value = value;
  return index + 1;
}

// ---- Start Events (2009) and End Events (2010) ------------------------------------------

void* UI_OPER__cre_events(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  item->created = kEventsCreated;
  return UI_PARAM_NEW_ITEM_DATA(UI_OPER_ci_events_data_s, dialog);
}

int UI_OPER__mto_events(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const PARAM* operation = UI_PARAM_item_object(dialog);
  if (UI_OPER_ci_events_data_s* data = events_of(item); operation && data) load_events(operation, kind_of(item), data);
  return 1;
}

// The operation takes the set and status and answers what it keeps.
int UI_OPER__mfr_events(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  PARAM* operation = UI_PARAM_item_object(dialog);
  UI_OPER_ci_events_data_s* data = events_of(item);
  if (!operation || !data) return 1;
  store_events(operation, kind_of(item), *data);
  load_events(operation, kind_of(item), data);
  return 1;
}

// Fills two entries, the toggle and the button row, and answers the next free index; without data
// it uses none. The row's callback gets the data pointer, not the item.
int UI_OPER__bld_events(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_OPER_ci_events_data_s* data = events_of(item);
  if (!data) return index;
  char label[UI_CSTD_kLabelSize + 1];
  MT_item_s& toggle = entries[index];
  MT_initialize_item(&toggle, MT_KIND_TOGGLE, item_label(item, label));
  toggle.int_value = &data->status;
  const ZQS::UDE_set* set = UDE_set_ask(data->event_set);
  // The toggle can be switched only if the set exists and holds at least one event, since there is
  // nothing to output otherwise.
  toggle.sensitive = set && set->count() > 0;
  MT_item_s& row = entries[index + 1];
  MT_initialize_item(&row, MT_KIND_BUTTON_BOX, "");
  row.options = {"Retrieve", "Edit"};
  MT_add_callback(&row, MT_REASON_ACTIVATED, events_row_cb, data);
  return index + 2;
}

// The answer argument is ignored; the action recorded by the row callback decides what runs.
int UI_OPER__act_events(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  PARAM* operation = UI_PARAM_item_object(dialog);
  UI_OPER_ci_events_data_s* data = events_of(item);
  if (!operation || !data) return MT_ANSWER_OK;
  const int kind = kind_of(item);
  const int mode = machining_mode_of(operation);
  if (data->action == kRetrieve) {
    UI_retrieve_udes(operation, mode, kind, &data->event_set, &data->status);
  } else if (data->action == kEdit) {
    // Read before the editor runs, because the editor gets the address of event_set and may fill
    // it in. Going from no set to 3 events switches output on; adding events to an existing set
    // leaves the user's status alone; ending with 0 events switches it off.
    const bool had_none = data->event_set == 0;
    const int count = kind == kStartKind ? UI_edit_oper_start_udes(mode, kind, &data->event_set, operation)
                                         : UI_edit_udes(mode, kind, &data->event_set);
    if (count == 0)
      data->status = 0;
    else if (had_none)
      data->status = 1;
  }
  // Stored after either branch, since the retrieval and the editors work on the item data and the
  // operation has to be given the resulting set and status.
  store_events(operation, kind, *data);
  return MT_ANSWER_OK;
}

// ---- one-button items ------------------------------------------------------------------

int UI_OPER__bld_button(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  char label[UI_CSTD_kLabelSize + 1];
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, item_label(item, label));
  return index + 1;
}

// The class attaches no action: classes that list the item act on it.
int UI_OPER__act_machine_control(UI_CSTD_s*, UI_CSTD_custom_item_s*, int answer) { return answer; }

void UI_OPER_register_lathe_avoidance_menu(UI_OPER_avoidance_menu_fn menu) { lathe_avoidance_menu = menu; }

int UI_OPER__act_avoidance(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  const int type = OPR_ask_type(UI_PARAM_item_object(dialog));
  // The range and step together admit 310, 320, 330, 340 and 350; 315 lies in the range but fails
  // the remainder test. The menu pointer is tested last, as nothing may be registered.
  if (type >= kFirstAvoidanceType && type <= kLastAvoidanceType && type % kAvoidanceTypeStep == 0 &&
      lathe_avoidance_menu)
    lathe_avoidance_menu();
  item->modified = 1;
  return MT_ANSWER_OK;
}

// Passes the operation's own result back instead of a fixed answer. A result above 0 is reported
// as an error first; zero and negative results go back without a message.
int UI_OPER__act_set_mach_data(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*, int) {
  PARAM* operation = UI_PARAM_item_object(dialog);
  if (!operation) return 0;
  const int result = OPR_set_machining_data(operation);
  if (result > 0) OPR_report_set_mach_data_error(operation);
  return result;
}
