// The small wire-EDM items: the cutoff and backburn flags with their
// warnings, Rough Operation, the distances and stocks, the pass counts, Cut
// Direction, Overlap, Multiple Cutoff/Backburn Status and the ordering rule.
// An item writes only what changed, so that an unchanged OK writes nothing.
#include <string>
#include <vector>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/error.hpp"
#include "host/geom/math.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "wire_edm/ui_param_wedm_items.hpp"

namespace {

using ZQS::PARAM;

// This id lets wedm_rough_toggled find the Rough Pass & Backburn item in the same dialog and keep
// it in step.
constexpr int kBackburnItem = 4036;
constexpr int kParentRoughItem = 4030;  // items of the parent class the rough flag governs
constexpr int kParentBackburnItem = 4031;
constexpr int kOrderingItem = 4038;

// The cast is unchecked, so T must be the type the item's own cre function allocated. A null item
// or an item without data gives null, which callers test before use.
template <class T>
T* wedm_data(UI_CSTD_custom_item_s* item) {
  return item ? static_cast<T*>(item->data) : nullptr;
}

PARAM* wedm_op(UI_CSTD_s* dialog) { return UI_PARAM_item_object(dialog); }

// Allocates the item data through the dialog and only casts it to T. No constructor runs here, so
// default member initialisers in T would not take effect, and a cre function sets by hand what a
// callback needs later.
template <class T>
T* wedm_new(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int mark, const char* file, int line) {
  // The mark is set before the allocation, so the item carries it even if the allocation answers
  // null.
  if (item) item->created = mark;
  return static_cast<T*>(UI_PARAM_alloc_item_data(dialog, sizeof(T), file, line));
}
// A macro, so that file and line name the cre function that asked for the memory. It picks up
// dialog and item from the caller, whose parameters must keep those names.
#define WEDM_NEW(T, mark) wedm_new<T>(dialog, item, (mark), __FILE__, __LINE__)

// The two-line refusal of a value: an error dialog titled "Error"; answers 0.
int wedm_refuse(const char* first, const char* second) {
  // The fixed 0 lets an mfr function show the message and refuse in a single return statement;
  // accepted input answers 1.
  mtErrorDialog("Error", {first, second});
  return 0;
}

// The entry keeps a pointer to the value, not a copy, so the item data behind it must live as long
// as the entries are in use.
void wedm_toggle(MT_item_s& entry, const char* label, int* value) {
  MT_initialize_item(&entry, MT_KIND_TOGGLE, label);
  entry.int_value = value;
}

// ---- the flag items ---------------------------------------------------------------------------

// Warns when the toggle differs from the operation's flag (not from what the
// user toggled before); answers whether it differs.
bool wedm_flag_changed(int toggle, int stored, const char* first, const char* second) {
  // Both sides are compared as truth values: a stored 2 against a toggle of 1 counts as unchanged
  // and shows no warning.
  if ((toggle != 0) == (stored != 0)) return false;
  mtWarningDialog("Warning", {first, second});
  return true;
}

// Acts as soon as the toggle changes, before OK. The new value goes to this item's data, the
// backburn item's data and both flags of the operation, and then to the screen. If the callback
// data has no dialog, only the screen updates are skipped.
int wedm_rough_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<UI_WEDM_rough_operation_s*>(client);
  if (!data || !data->dialog) return 1;
  UI_CSTD_s* dialog = data->dialog;
  // Without call data the value comes from the field the toggle entry is bound to. Any nonzero
  // value becomes 1, so both flags are written as 0 or 1.
  const int value = call ? (call->int_value != 0 ? 1 : 0) : data->flag;
  data->flag = value;
  int backburn_first = UI_CSTD_kNoIndex;
  void* backburn = nullptr;
  // Looks the item up by id and gets back its first entry and its data; null is passed for the
  // last entry, which is not needed. The item may be absent from the dialog, and then the steps
  // that concern it are skipped.
  const bool has_backburn = UI_CSTD_entry<56>(dialog)(dialog, kBackburnItem, &backburn_first, nullptr, &backburn);
  // Without this, OK would undo the toggle. Going from 0 to 1, the operation would hold 1 and the
  // backburn item still 0, so UI_PARAM__mfr_wedm_backburn would see a change, warn, and set both
  // flags back to 0.
  if (has_backburn && backburn) static_cast<UI_WEDM_flag_s*>(backburn)->flag = value;
  PARAM* op = wedm_op(dialog);
  // The two flags move as a pair here, as they do in UI_PARAM__mfr_wedm_backburn.
  WEOP__set_roughpass_flag(op, value);
  WEOP__set_backburn_flag(op, value);
  MT_dialog_s* toolkit = cb ? cb->dialog : nullptr;
  if (!toolkit) return 1;
  for (int id : {kParentRoughItem, kParentBackburnItem}) {
    // Declared inside the loop so that each id starts without a range. An item that is found but
    // has no entries is then skipped instead of reusing the range of the one before it.
    int first = UI_CSTD_kNoIndex, last = UI_CSTD_kNoIndex;
    if (!UI_CSTD_entry<56>(dialog)(dialog, id, &first, &last, nullptr) || first == UI_CSTD_kNoIndex) continue;
    // The last index is inclusive: a range of 7 to 9 changes entries 7, 8 and 9.
    for (int k = first; k <= last; ++k) mtChangeItemSensitivity(toolkit, k, value != 0);
  }
  // The backburn item's data was updated above; this brings the toggle on the screen into line
  // with it.
  if (has_backburn && backburn_first != UI_CSTD_kNoIndex) mtSetItemInt(toolkit, backburn_first, value);
  return 1;
}

int wedm_order_changed(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  auto* data = static_cast<UI_WEDM_option_s*>(client);
  if (!data || !data->dialog || !call) return 1;
  UI_CSTD_s* dialog = data->dialog;
  // The rule works at once, before OK, on the item data the dialog holds for 4038.
  auto* held = static_cast<UI_WEDM_option_s*>(UI_CSTD_entry<59>(dialog)(dialog, kOrderingItem));
  // Keeps the held data equal to what goes into the operation. Otherwise UI_PARAM__mfr_wedm_order
  // could find an older rule in the data at OK and write it back.
  if (held) held->option = call->int_value;
  PARAM* op = wedm_op(dialog);
  if (!op) return 1;
  op->set_int(WEOP_ATT_ORDERING_RULE, call->int_value);
  // Only these two classes get an update request; for other classes the rule is stored and this
  // callback does nothing more.
  if (op->class_id() == CAM_CLASS_WEDM_EXT || op->class_id() == CAM_CLASS_WEDM_INT) PARAM_request_update(op);
  return 1;
}

// Changes only the screen. The flag itself reaches the operation at OK, through the item data the
// toggle is bound to.
int wedm_overlap_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<UI_WEDM_overlap_s*>(client);
  // The index was recorded by UI_PARAM__bld_wedm_overlap, so the distance must stay in the entry
  // directly after the toggle, where that function put it.
  if (data && cb && cb->dialog && call) mtChangeItemSensitivity(cb->dialog, data->distance_index, call->int_value != 0);
  return 1;
}

int wedm_multiple_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* data = static_cast<UI_WEDM_multiple_s*>(client);
  // The pass order opens only for a value of exactly 1, the same test
  // UI_PARAM__bld_wedm_mult_cutoff uses for the first display. The two tests must change together.
  if (data && cb && cb->dialog && call) mtChangeItemSensitivity(cb->dialog, data->option_index, call->int_value == 1);
  return 1;
}

void wedm_set_real_if_changed(PARAM* op, double typed, double (*ask)(const PARAM*), void (*set)(PARAM*, double)) {
  if (op && typed != ask(op)) set(op, typed);
}
// The integer form of the same rule. Toggles are reduced to 0 or 1 by the caller before they come
// here, so that a different nonzero number is not taken for a change.
void wedm_set_int_if_changed(PARAM* op, int typed, int (*ask)(const PARAM*), void (*set)(PARAM*, int)) {
  if (op && typed != ask(op)) set(op, typed);
}

}  // namespace

// ---- Cutoff Status (4024) and Rough Pass & Backburn Status (4036) --------------------------------

void* UI_PARAM__cre_wedm_cutoff(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return WEDM_NEW(UI_WEDM_flag_s, 1); }
// The items share one pattern: cre allocates the data, mto fills it from the operation, bld binds
// dialog entries to it, and mfr checks it and writes it back. An mfr function answers 1 when the
// input is accepted and 0 when it is refused.
int UI_PARAM__mto_wedm_cutoff(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (auto* d = wedm_data<UI_WEDM_flag_s>(item)) d->flag = WEOP__ask_cutoff_flag(wedm_op(dialog));
  return 1;
}
// The warning does not refuse anything: the new flag is written afterwards and the answer is still
// 1. Switching the toggle on and off again before OK ends at the stored value, so it neither warns
// nor writes.
int UI_PARAM__mfr_wedm_cutoff(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = wedm_data<UI_WEDM_flag_s>(item);
  PARAM* op = wedm_op(dialog);
  if (!d || !op) return 1;
  if (wedm_flag_changed(d->flag, WEOP__ask_cutoff_flag(op), "Cutoff status has been changed.",
                        "Please create or delete cutoff operation accordingly."))
    WEOP__set_cutoff_flag(op, d->flag);
  return 1;
}
// Answers the next free entry position. Without item data no entry is filled and the index comes
// back unchanged, so the following item takes the same position without a gap.
int UI_PARAM__bld_wedm_cutoff(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = wedm_data<UI_WEDM_flag_s>(item);
  if (!d) return index;
  wedm_toggle(entries[index], "Cutoff", &d->flag);
  return index + 1;
}

void* UI_PARAM__cre_wedm_backburn(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return WEDM_NEW(UI_WEDM_flag_s, 1);
}
int UI_PARAM__mto_wedm_backburn(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (auto* d = wedm_data<UI_WEDM_flag_s>(item)) d->flag = WEOP__ask_backburn_flag(wedm_op(dialog));
  return 1;
}
// After a change through the Rough Operation toggle, the operation and this item's data already
// agree, so no warning appears here. It is meant for a change made on this item's own toggle.
int UI_PARAM__mfr_wedm_backburn(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = wedm_data<UI_WEDM_flag_s>(item);
  PARAM* op = wedm_op(dialog);
  if (!d || !op) return 1;
  if (wedm_flag_changed(d->flag, WEOP__ask_backburn_flag(op), "Rough pass and backburn status has been changed.",
                        "Please create or delete rough pass and backburn operations accordingly.")) {
    // The backburn flag alone decides whether something changed, but both flags are written. If it
    // is unchanged, the rough-pass flag is left as it is, even where the two differ.
    WEOP__set_backburn_flag(op, d->flag);
    WEOP__set_roughpass_flag(op, d->flag);
  }
  return 1;
}
int UI_PARAM__bld_wedm_backburn(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = wedm_data<UI_WEDM_flag_s>(item);
  if (!d) return index;
  wedm_toggle(entries[index], "Rough Pass & Backburn", &d->flag);
  return index + 1;
}

// ---- Rough Operation (4035) ---------------------------------------------------------------------

void* UI_PARAM__cre_wedm_rough(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = WEDM_NEW(UI_WEDM_rough_operation_s, 2);
  // The toggle callback receives only this data as its client and reaches the dialog, and through
  // it the operation, by this pointer. If it were not set, the callback would return without doing
  // anything.
  if (d) d->dialog = dialog;
  return d;
}
int UI_PARAM__mto_wedm_rough(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (auto* d = wedm_data<UI_WEDM_rough_operation_s>(item)) d->flag = WEOP__ask_roughpass_flag(wedm_op(dialog));
  return 1;
}
int UI_PARAM__mfr_wedm_rough(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = wedm_data<UI_WEDM_rough_operation_s>(item);
  // When wedm_rough_toggled has run, the operation already holds this value and nothing is left to
  // write. Unlike that callback, this step touches the rough-pass flag alone.
  if (d) wedm_set_int_if_changed(wedm_op(dialog), d->flag != 0 ? 1 : 0, WEOP__ask_roughpass_flag, WEOP__set_roughpass_flag);
  return 1;
}
int UI_PARAM__bld_wedm_rough(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = wedm_data<UI_WEDM_rough_operation_s>(item);
  if (!d) return index;
  wedm_toggle(entries[index], "Rough Operation", &d->flag);
  // The item data is the client, which is why it has to carry the dialog pointer set at creation.
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, wedm_rough_toggled, d);
  return index + 1;
}

// ---- real values with a check -------------------------------------------------------------------

namespace {

// One row holds all that differs between the checked distances and stocks, so the load, store and
// build functions below are written once. A new item of this kind needs a row and a WEDM_REAL_ITEM
// line.
struct WedmRealItem {
  const char* label;
  int attribute;
  int item_id;
  // The pair must address the same value as the attribute above: the entry is built with the
  // attribute, while loading and storing go through these two functions.
  double (*ask)(const PARAM*);
  void (*set)(PARAM*, double);
  const char* first;   // refusal lines; null: unchecked
  const char* second;
  bool allow_tolerance;  // refused below minus the length tolerance (else below 0)
};

// The only row that sets allow_tolerance, so a value a hair below zero, such as one left by
// rounding, is still accepted. The other three rows refuse anything below 0.
constexpr WedmRealItem kBackburnDistance{"Backburn Distance", WEOP_ATT_BACKBURN_DISTANCE, 4049,
                                         WEOP__ask_backburn_distance, WEOP__set_backburn_distance,
                                         "Invalid backburn distance specified!", "Enter a value larger than 0.0.", true};
constexpr WedmRealItem kCutoffDistance{"Cutoff Distance", WEOP_ATT_CUTOFF_DISTANCE, 4050, WEOP__ask_cutoff_distance,
                                       WEOP__set_cutoff_distance, "Invalid cutoff distance specified!",
                                       "Enter a value larger than or equal to 0.0.", false};
constexpr WedmRealItem kCutoffStock{"Cutoff Stock", WEOP_ATT_CUTOFF_STOCK, 4052, WEOP__ask_cutoff_stock,
                                    WEOP__set_cutoff_stock, "Invalid cutoff stock specified!",
                                    "Enter a value larger than or equal to 0.0.", false};
constexpr WedmRealItem kNocoreStock{"No Core Stock", WEOP_ATT_NOCORE_STOCK, 4073, WEOP__ask_nocore_stock,
                                    WEOP__set_nocore_stock, "Invalid nocore stock specified!",
                                    "Enter a value larger than or equal to 0.0.", false};

void wedm_real_load(const WedmRealItem& row, UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (auto* d = wedm_data<UI_WEDM_real_s>(item)) d->value = row.ask(wedm_op(dialog));
}
// Checks first and writes second, so a refused value leaves the operation untouched. Without data
// or an operation there is nothing to check and the answer is 1.
int wedm_real_store(const WedmRealItem& row, UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = wedm_data<UI_WEDM_real_s>(item);
  PARAM* op = wedm_op(dialog);
  if (!d || !op) return 1;
  // With a length tolerance of 0.001 the floor is -0.001 for a row that allows it: -0.0005 passes
  // and -0.002 is refused. For the other rows -0.0005 is refused and 0 passes.
  const double floor = row.allow_tolerance ? -EQ_ask_length_tolerance() : 0.0;
  // Written as a negated comparison so that a value that is not a number is refused too; a plain
  // test for less than the floor would let it through.
  if (!(d->value >= floor)) return wedm_refuse(row.first, row.second);
  wedm_set_real_if_changed(op, d->value, row.ask, row.set);
  return 1;
}
int wedm_real_build(const WedmRealItem& row, UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item,
                    int index) {
  auto* d = wedm_data<UI_WEDM_real_s>(item);
  if (!d) return index;
  UI_CAM_STATUS_add_real(&entries[index], &d->value, row.label, wedm_op(dialog), row.attribute, row.item_id);
  return index + 1;
}

}  // namespace

// Generates the cre, mto, mfr and bld functions for one row. The names are pasted together, so a
// search for a full function name does not find it here. No comment may follow a backslash, since
// the line would no longer continue.
#define WEDM_REAL_ITEM(name, row)                                                                          \
  void* UI_PARAM__cre_wedm_##name(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {                        \
    return WEDM_NEW(UI_WEDM_real_s, 1);                                                                    \
  }                                                                                                        \
  int UI_PARAM__mto_wedm_##name(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {                          \
    wedm_real_load(row, dialog, item);                                                                     \
    return 1;                                                                                              \
  }                                                                                                        \
  int UI_PARAM__mfr_wedm_##name(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {                          \
    return wedm_real_store(row, dialog, item);                                                             \
  }                                                                                                        \
  int UI_PARAM__bld_wedm_##name(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int i) { \
    return wedm_real_build(row, dialog, entries, item, i);                                                 \
  }

// The first argument is the end of the function names: this line defines
// UI_PARAM__cre_wedm_bkbrn_dst and its mto, mfr and bld companions.
WEDM_REAL_ITEM(bkbrn_dst, kBackburnDistance)
WEDM_REAL_ITEM(cutoff_dst, kCutoffDistance)
WEDM_REAL_ITEM(cutoff_stock, kCutoffStock)
WEDM_REAL_ITEM(nocore_stock, kNocoreStock)

// ---- Lower Plane (4047) and Wire Diameter (4051) ----------------------------------------------------

void* UI_PARAM__cre_wedm_lwrpln(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return WEDM_NEW(UI_WEDM_real_s, 1); }
int UI_PARAM__mto_wedm_lwrpln(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (auto* d = wedm_data<UI_WEDM_real_s>(item)) d->value = WEOP__ask_lower_plane(wedm_op(dialog));
  return 1;
}
// No value is refused here: unlike the distances above, the plane has no lower limit, so negative
// values are stored as well.
int UI_PARAM__mfr_wedm_lwrpln(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = wedm_data<UI_WEDM_real_s>(item);
  PARAM* op = wedm_op(dialog);
  // A change within the length tolerance is the stored value.
  if (d && op && UI_PARAM_differs(d->value, WEOP__ask_lower_plane(op))) WEOP__set_lower_plane(op, d->value);
  return 1;
}
int UI_PARAM__bld_wedm_lwrpln(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = wedm_data<UI_WEDM_real_s>(item);
  if (!d) return index;
  UI_CAM_STATUS_add_real(&entries[index], &d->value, "Lower Plane", wedm_op(dialog), WEOP_ATT_LOWER_PLANE, 4047);
  return index + 1;
}

void* UI_PARAM__cre_wedm_burn_width(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return WEDM_NEW(UI_WEDM_real_s, 1);
}
int UI_PARAM__mto_wedm_burn_width(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = wedm_data<UI_WEDM_real_s>(item);
  const PARAM* op = wedm_op(dialog);
  // The attribute is read by a call on the operation itself, so the pointer has to be tested
  // first. Without an operation the value in the item data stays as it was.
  if (d && op) d->value = op->ask_real(WEOP_ATT_WIRE_DIAMETER);
  return 1;
}
int UI_PARAM__mfr_wedm_burn_width(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = wedm_data<UI_WEDM_real_s>(item);
  PARAM* op = wedm_op(dialog);
  // The helper takes the operation by reference, so the null test must come before the
  // dereference.
  if (d && op) UI_PARAM_set_real_if_changed(*op, WEOP_ATT_WIRE_DIAMETER, d->value);
  return 1;
}
int UI_PARAM__bld_wedm_burn_width(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = wedm_data<UI_WEDM_real_s>(item);
  if (!d) return index;
  UI_CAM_STATUS_add_real(&entries[index], &d->value, "Wire Diameter", wedm_op(dialog), WEOP_ATT_WIRE_DIAMETER, 4051);
  return index + 1;
}

// ---- pass counts ----------------------------------------------------------------------------------

namespace {

constexpr const char* kAtLeastZero = "Enter a value larger than or equal to 0.";

// Fills one integer entry and answers the next position, so that an item with several counts can
// chain the calls, as UI_PARAM__bld_wedm_finpass does.
int wedm_count_build(UI_CSTD_s* dialog, MT_item_s* entries, int index, int* value, const char* label, int attribute,
                     int item_id) {
  UI_CAM_STATUS_add_integer(&entries[index], value, label, wedm_op(dialog), attribute, item_id);
  return index + 1;
}

}  // namespace

void* UI_PARAM__cre_wedm_finish_passes(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return WEDM_NEW(UI_WEDM_count_s, 1);
}
int UI_PARAM__mto_wedm_finish_passes(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (auto* d = wedm_data<UI_WEDM_count_s>(item)) d->count = WEOP__ask_finish_passes(wedm_op(dialog));
  return 1;
}
int UI_PARAM__mfr_wedm_finish_passes(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = wedm_data<UI_WEDM_count_s>(item);
  if (!d) return 1;
  // Zero finish passes are accepted. The check needs no operation, so a negative count is refused
  // even when the dialog has none; the null operation is dealt with by the helper below.
  if (d->count < 0) return wedm_refuse("Number of finish passes cannot be negative!", kAtLeastZero);
  wedm_set_int_if_changed(wedm_op(dialog), d->count, WEOP__ask_finish_passes, WEOP__set_finish_passes);
  return 1;
}
int UI_PARAM__bld_wedm_finish_passes(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = wedm_data<UI_WEDM_count_s>(item);
  return d ? wedm_count_build(dialog, entries, index, &d->count, "##13Finish Passes", WEOP_ATT_FINISH_PASSES, 4141)
           : index;
}

void* UI_PARAM__cre_wedm_rough_passes(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return WEDM_NEW(UI_WEDM_count_s, 1);
}
int UI_PARAM__mto_wedm_rough_passes(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (auto* d = wedm_data<UI_WEDM_count_s>(item)) d->count = WEOP__ask_rough_passes(wedm_op(dialog));
  return 1;
}
int UI_PARAM__mfr_wedm_rough_passes(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = wedm_data<UI_WEDM_count_s>(item);
  if (!d) return 1;
  // The same limit that UI_PARAM__mfr_wedm_num_passes keeps for its derived count; the two must
  // stay in agreement.
  if (d->count < 0) return wedm_refuse("Number of rough passes cannot be negative!", kAtLeastZero);
  wedm_set_int_if_changed(wedm_op(dialog), d->count, WEOP__ask_rough_passes, WEOP__set_rough_passes);
  return 1;
}
int UI_PARAM__bld_wedm_rough_passes(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = wedm_data<UI_WEDM_count_s>(item);
  return d ? wedm_count_build(dialog, entries, index, &d->count, "Rough Passes", WEOP_ATT_ROUGH_PASSES, 4142) : index;
}

// Total Passes shows finish + rough passes and keeps the finish passes on
// store. A total below the finish passes would store a negative rough-pass
// count, which the Rough Passes item refuses: it is refused with that item's
// message.
void* UI_PARAM__cre_wedm_num_passes(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return WEDM_NEW(UI_WEDM_count_s, 1);
}
int UI_PARAM__mto_wedm_num_passes(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const PARAM* op = wedm_op(dialog);
  // The sum exists only in the item data. The operation keeps the two counts separately, so
  // storing has to split the total again.
  if (auto* d = wedm_data<UI_WEDM_count_s>(item)) d->count = WEOP__ask_finish_passes(op) + WEOP__ask_rough_passes(op);
  return 1;
}
int UI_PARAM__mfr_wedm_num_passes(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = wedm_data<UI_WEDM_count_s>(item);
  PARAM* op = wedm_op(dialog);
  if (!d || !op) return 1;
  // The total must be at least 1, although either count may be 0 on its own.
  if (d->count <= 0) return wedm_refuse("Invalid Number of Passes Specified!", "Enter a value larger than 0.");
  // With 2 finish passes stored, a total of 5 gives 3 rough passes, a total of 2 gives 0, and a
  // total of 1 gives -1, which is refused below. The subtraction is done in the wider type so that
  // it cannot overflow.
  const long long rough = static_cast<long long>(d->count) - WEOP__ask_finish_passes(op);
  if (rough < 0) return wedm_refuse("Number of rough passes cannot be negative!", kAtLeastZero);
  wedm_set_int_if_changed(op, static_cast<int>(rough), WEOP__ask_rough_passes, WEOP__set_rough_passes);
  return 1;
}
int UI_PARAM__bld_wedm_num_passes(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = wedm_data<UI_WEDM_count_s>(item);
  // The entry carries the rough-pass attribute because that is the count this item writes.
  return d ? wedm_count_build(dialog, entries, index, &d->count, "Number of Passes", WEOP_ATT_ROUGH_PASSES, 4053)
           : index;
}

void* UI_PARAM__cre_wedm_finpass(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return WEDM_NEW(UI_WEDM_passes_s, 2);
}
int UI_PARAM__mto_wedm_finpass(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const PARAM* op = wedm_op(dialog);
  if (auto* d = wedm_data<UI_WEDM_passes_s>(item)) {
    d->rough = WEOP__ask_rough_passes(op);
    d->finish = WEOP__ask_finish_passes(op);
  }
  return 1;
}
// Both counts are checked before either is written, so a refusal never leaves the operation with
// one new and one old count.
int UI_PARAM__mfr_wedm_finpass(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = wedm_data<UI_WEDM_passes_s>(item);
  PARAM* op = wedm_op(dialog);
  if (!d || !op) return 1;
  // Cut type 1, a backburn cut, may have no rough pass at all; the other cut types need at least
  // one. A rough count of 0 therefore passes for type 1 and is refused for type 0.
  if (WEOP__ask_cut_type(op) == 1) {
    if (d->rough < 0) return wedm_refuse("Invalid number of rough passes!", kAtLeastZero);
  } else if (d->rough < 1) {
    return wedm_refuse("Invalid number of rough passes!", "Enter a value larger than 0.");
  }
  if (d->finish < 0) return wedm_refuse("Number of finish passes cannot be negative!", kAtLeastZero);
  wedm_set_int_if_changed(op, d->finish, WEOP__ask_finish_passes, WEOP__set_finish_passes);
  wedm_set_int_if_changed(op, d->rough, WEOP__ask_rough_passes, WEOP__set_rough_passes);
  return 1;
}
int UI_PARAM__bld_wedm_finpass(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = wedm_data<UI_WEDM_passes_s>(item);
  if (!d) return index;
  // Fills two entries under the same item id, each with its own attribute. The index returned by
  // the first call is the position of the second.
  index = wedm_count_build(dialog, entries, index, &d->rough, "Rough Passes", WEOP_ATT_ROUGH_PASSES, 4054);
  return wedm_count_build(dialog, entries, index, &d->finish, "##14Finish Passes", WEOP_ATT_FINISH_PASSES, 4054);
}

// ---- Cut Direction (4061) -------------------------------------------------------------------------

void* UI_PARAM__cre_wedm_cut_dir(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return WEDM_NEW(UI_WEDM_option_s, 2);
}
int UI_PARAM__mto_wedm_cut_dir(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (auto* d = wedm_data<UI_WEDM_option_s>(item)) d->option = WEOP__ask_cut_direction(wedm_op(dialog));
  return 1;
}
int UI_PARAM__mfr_wedm_cut_dir(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = wedm_data<UI_WEDM_option_s>(item);
  // The menu choice is written as it stands, without translation between the option and the stored
  // direction.
  if (d) wedm_set_int_if_changed(wedm_op(dialog), d->option, WEOP__ask_cut_direction, WEOP__set_cut_direction);
  return 1;
}
// Takes two entries, a label and the menu, and so advances the index by 2.
int UI_PARAM__bld_wedm_cut_dir(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = wedm_data<UI_WEDM_option_s>(item);
  if (!d) return index;
  MT_initialize_item(&entries[index], MT_KIND_LABEL, "Pass Cut Direction");
  MT_initialize_item(&entries[index + 1], MT_KIND_OPTION_MENU, "Direction");
  // The order is part of the stored data: since the choice is not translated, moving an option
  // would change the meaning of directions already held by operations.
  entries[index + 1].options = {"Alternate", "CLW", "CCLW"};
  entries[index + 1].int_value = &d->option;
  return index + 2;
}

// ---- Overlap (4062) ------------------------------------------------------------------------------

void* UI_PARAM__cre_wedm_overlap(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return WEDM_NEW(UI_WEDM_overlap_s, 2);
}
int UI_PARAM__mto_wedm_overlap(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const PARAM* op = wedm_op(dialog);
  if (auto* d = wedm_data<UI_WEDM_overlap_s>(item)) {
    d->flag = WEOP__ask_overlap_flag(op);
    d->distance = WEOP__ask_overlap_distance(op);
  }
  return 1;
}
int UI_PARAM__mfr_wedm_overlap(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = wedm_data<UI_WEDM_overlap_s>(item);
  PARAM* op = wedm_op(dialog);
  if (!d || !op) return 1;
  // Any nonzero toggle is compared and written as 1.
  wedm_set_int_if_changed(op, d->flag != 0 ? 1 : 0, WEOP__ask_overlap_flag, WEOP__set_overlap_flag);
  // The distance is compared and written even while overlapping is off, so a typed distance is
  // kept for when the flag is switched on again.
  wedm_set_real_if_changed(op, d->distance, WEOP__ask_overlap_distance, WEOP__set_overlap_distance);
  return 1;
}
int UI_PARAM__bld_wedm_overlap(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = wedm_data<UI_WEDM_overlap_s>(item);
  if (!d) return index;
  wedm_toggle(entries[index], "Overlapping", &d->flag);
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, wedm_overlap_toggled, d);
  UI_CAM_STATUS_add_real(&entries[index + 1], &d->distance, "Overlap Distance", wedm_op(dialog),
                         WEOP_ATT_OVERLAP_DISTANCE, 4062);
  // Sets the state for the first display; wedm_overlap_toggled applies the same condition after
  // each change of the toggle.
  entries[index + 1].sensitive = d->flag != 0;
  d->toggle_index = index;
  // These are positions in the entry array of the whole dialog, not counted from the start of this
  // item. With index 12 the toggle is entry 12 and the distance entry 13.
  d->distance_index = index + 1;
  return index + 2;
}

// ---- Multiple Cutoff/Backburn Status (4120) -------------------------------------------------------

void* UI_PARAM__cre_wedm_mult_cutoff(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return WEDM_NEW(UI_WEDM_multiple_s, 2);
}
int UI_PARAM__mto_wedm_mult_cutoff(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const PARAM* op = wedm_op(dialog);
  auto* d = wedm_data<UI_WEDM_multiple_s>(item);
  // Both attributes are read directly from the operation, so without one the item data keeps what
  // it had.
  if (d && op) {
    d->flag = op->ask_int(WEOP_ATT_MULTIPLE_PASSES);
    d->order = op->ask_int(WEOP_ATT_PASS_ORDER);
  }
  return 1;
}
int UI_PARAM__mfr_wedm_mult_cutoff(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = wedm_data<UI_WEDM_multiple_s>(item);
  PARAM* op = wedm_op(dialog);
  if (!d || !op) return 1;
  // Each value is compared by itself: changing only the pass order leaves the multiple-passes
  // attribute unwritten.
  UI_PARAM_set_int_if_changed(*op, WEOP_ATT_MULTIPLE_PASSES, d->flag);
  UI_PARAM_set_int_if_changed(*op, WEOP_ATT_PASS_ORDER, d->order);
  return 1;
}
int UI_PARAM__bld_wedm_mult_cutoff(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = wedm_data<UI_WEDM_multiple_s>(item);
  if (!d) return index;
  const int cut_type = WEOP__ask_cut_type(wedm_op(dialog));
  // Only cutoff (0) and backburn (1) cuts have multiple passes. Any other cut
  // type (or an object that is no wire-EDM operation, which a customised list
  // may name) is reported as an internal error with file and line, and the
  // item shows nothing: the dialog still opens.
  if (cut_type != 0 && cut_type != 1) {
    ERROR_note(__FILE__, __LINE__, "Incorrect cut type found.");
    return index;
  }
  // The cut type changes only the label. Both kinds of cut use the same flag and the same two
  // attributes.
  wedm_toggle(entries[index], cut_type == 0 ? "Multiple Cutoff Passes" : "Multiple Backburn Passes", &d->flag);
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, wedm_multiple_toggled, d);
  MT_initialize_item(&entries[index + 1], MT_KIND_OPTION_MENU, "");
  // The choice is stored unchanged as the pass order, so the positions of these options must not
  // be swapped.
  entries[index + 1].options = {"Region First", "Cutoff First"};
  entries[index + 1].int_value = &d->order;
  entries[index + 1].sensitive = d->flag == 1;
  d->toggle_index = index;
  // wedm_multiple_toggled needs this position to open or close the menu when the toggle changes.
  d->option_index = index + 1;
  return index + 2;
}

// ---- Ordering rule (4038) ------------------------------------------------------------------------

void* UI_PARAM__cre_wedm_order(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = WEDM_NEW(UI_WEDM_option_s, 1);
  // wedm_order_changed does nothing without this pointer, since it looks up both the held item
  // data and the operation through the dialog.
  if (d) d->dialog = dialog;
  return d;
}
int UI_PARAM__mto_wedm_order(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = wedm_data<UI_WEDM_option_s>(item);
  const PARAM* op = wedm_op(dialog);
  if (d && op) d->option = op->ask_int(WEOP_ATT_ORDERING_RULE);
  return 1;
}
int UI_PARAM__mfr_wedm_order(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = wedm_data<UI_WEDM_option_s>(item);
  PARAM* op = wedm_op(dialog);
  // Normally the callback has already stored the rule and this finds no difference; it still
  // covers a choice that did not pass through the callback.
  if (d && op) UI_PARAM_set_int_if_changed(*op, WEOP_ATT_ORDERING_RULE, d->option);
  return 1;
}
int UI_PARAM__bld_wedm_order(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = wedm_data<UI_WEDM_option_s>(item);
  if (!d) return index;
  MT_initialize_item(&entries[index], MT_KIND_OPTION_MENU, "Ordering rules");
  // The positions are the stored rule numbers, 0 for Default and 1 for Packed, with no translation
  // on load or store.
  entries[index].options = {"Default", "Packed"};
  entries[index].int_value = &d->option;
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, wedm_order_changed, d);
  return index + 1;
}

#undef WEDM_NEW
#undef WEDM_REAL_ITEM
