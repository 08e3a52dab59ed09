// The allowance items of the boundary-list dialog: stock and offset of a
// boundary or member (19/20, 13/14), tolerances (24/25), the fine-finish
// offset and stock of a member (35, 36, entered nominal or as a diameter),
// "Ignore Fine Finish Offset" (41/42, one byte for both), and the two
// actions that reset the method of every member's offset or stock record.
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "geometry/ui_gm_app_data.hpp"
#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_cycle.hpp"
#include "geometry/ui_gm_member_items.hpp"
#include "geometry/ui_gm_turn_items.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/env.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "platform/env.hpp"
#include "platform/vector.hpp"
#include "tools/ui_cutter.hpp"

// The shared toggle callback finds the governed field at the record's fifth int.
static_assert(offsetof(UI_GM_allowance_item_s, field_index) == 4 * sizeof(int));

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSuggestionAngle = 0.1745329251994328;  // 10 degrees
// Only whether this variable is set counts, not its value: set makes
// UI_GM_initial_suggested_entry_mode answer 1 (Diameter), unset 0 (Nominal).
constexpr const char* kSuggestDiameter =
    "ZQII_TURN_INITIALLY_SUGGEST_DIAMETER_VALUE_FOR_CUSTOM_BOUNDARY_MEMBER_STOCK";

// Answers -1 for a missing item or an item without an id. fields_of and ff_fields do not reject -1
// but fall through to their second choice, so the item functions depend on the item carrying its
// id.
int allowance_kind(const UI_CSTD_custom_item_s* item) { return item && item->id ? item->id->id : -1; }
// Looks the item up through a function taken from the dialog's base. A null gm gives null, and
// callers also have to expect null when the lookup finds nothing for the kind.
UI_CSTD_custom_item_s* allowance_item(UI_GM_s* gm, int kind) {
  return gm ? UI_CSTD_entry<49>(&gm->base)(&gm->base, kind) : nullptr;
}
// An item has entries in the dialog only once first_index has been set. Until then the indexes
// kept in its record are still -1, so code that asks or sets toolkit values tests this first and
// otherwise uses the record.
bool allowance_built(const UI_CSTD_custom_item_s* item) { return item && item->first_index != UI_CSTD_kNoIndex; }
bool stock_side_kind(int kind) { return kind == UI_GM_BOUNDARY_STOCK || kind == UI_GM_MEMBER_STOCK; }
// A dialog without turning data counts as the stock side.
bool offset_side(const UI_GM_s* gm) { return gm->turning && gm->turning->offset_side; }

// The working data's fields of a stock or offset kind.
struct AllowanceFields {
  // Both members are references into the working data, so assigning through them in
  // store_allowance changes the working copy itself. Reading through them in load_allowance sees
  // its current state.
  int& on;
  double& value;
};
// Kinds 19 and 20 select the stock pair and every other kind the offset pair, so boundary and
// member items of one side share the same two working fields.
AllowanceFields fields_of(UI_GM_s* gm, int kind) {
  GM_APP_machine_data_s& w = *gm->working_data;
  return stock_side_kind(kind) ? AllowanceFields{w.stock_on, w.stock} : AllowanceFields{w.offset_on, w.offset};
}
// Only the fine-finish offset kind selects the offset record. Any other kind selects the stock
// record, which is the reverse of the fallback in fields_of.
GM_APP_ffnsh_ofs_s& ff_fields(UI_GM_s* gm, int kind) {
  return kind == UI_GM_FINE_FINISH_OFFSET ? gm->working_data->fine_finish_offset : gm->working_data->fine_finish_stock;
}

// ---- stock and offset -----------------------------------------------------------------------------

void* create_allowance(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  // The record comes from the dialog's pool. When the allocation fails the item has no data, which
  // is why the load, store and build functions below test item->data before using it.
  auto* d = HOST_POOL_NEW(UI_GM_allowance_item_s, dialog->pool);
  if (!d) return nullptr;
  *d = UI_GM_allowance_item_s{};
  d->gm = UI_GM_of(dialog);
  // Both indexes stay -1 until build_allowance places the entries.
  d->field_index = d->toggle_index = -1;
  // The record starts with the working values, so it is already usable by
  // UI_GM_read_allowance_item before a load has run.
  const AllowanceFields f = fields_of(d->gm, allowance_kind(item));
  d->on = f.on, d->value = f.value;
  return d;
}
// Copies the working data into the record only. Entries already on the screen do not change here;
// UI_GM_show_member_kind pushes the values to them after calling this.
int load_allowance(UI_CSTD_custom_item_s* item) {
  if (auto* d = static_cast<UI_GM_allowance_item_s*>(item->data)) {
    const AllowanceFields f = fields_of(d->gm, allowance_kind(item));
    d->on = f.on, d->value = f.value;
  }
  return 1;
}
// The reverse of load_allowance: the record's toggle and value go back to the working fields of
// the item's kind. The value is stored even when the toggle is off, so it is not lost by switching
// the allowance off.
int store_allowance(UI_CSTD_custom_item_s* item) {
  if (auto* d = static_cast<UI_GM_allowance_item_s*>(item->data)) {
    AllowanceFields f = fields_of(d->gm, allowance_kind(item));
    f.on = d->on, f.value = d->value;
  }
  return 1;
}
// Fills two consecutive entries, the toggle and its value field, and returns the next free index.
// For index 7 the toggle is 7, the field is 8 and the result is 9. Without a record nothing is
// added and the index comes back unchanged.
int build_allowance(MT_item_s* entries, UI_CSTD_custom_item_s* item, int index, const char* label) {
  auto* d = static_cast<UI_GM_allowance_item_s*>(item->data);
  if (!d) return index;
  MT_item_s& toggle = entries[index];
  MT_initialize_item(&toggle, MT_KIND_TOGGLE, label);
  // The entry points into the pool record, so the record must live as long as the dialog uses the
  // entry.
  toggle.int_value = &d->on;
  MT_add_callback(&toggle, MT_REASON_VALUE_CHANGED, UI_CUTTER_toggle_field_cb, d);
  MT_item_s& field = entries[index + 1];
  MT_initialize_item(&field, MT_KIND_REAL, "");
  field.real_value = &d->value;
  // Sets the starting sensitivity to match the toggle; later changes are left to the toggle
  // callback registered above.
  field.sensitive = d->on != 0;
  // The callback has the record as its client and needs field_index to find the value field, so
  // both indexes must be the positions really used in entries.
  d->toggle_index = index;
  d->field_index = index + 1;
  return index + 2;
}

// ---- tolerances -------------------------------------------------------------------------------------

int tolerances_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_tolerances_item_s*>(client);
  // A null call means there is no event value at hand, so the toggle itself is asked.
  const bool on = (call ? call->int_value : mtAskItemInt(cb->dialog, d->toggle_index)) != 0;
  mtChangeItemSensitivity(cb->dialog, d->intol_index, on);
  // The outer tolerance has no index of its own: it is always the entry after intol_index.
  // UI_GM__bld_custom_tolerances must keep the two fields adjacent.
  mtChangeItemSensitivity(cb->dialog, d->intol_index + 1, on);
  if (on) mtSetItemFocus(cb->dialog, d->intol_index);
  return 1;
}

// ---- fine-finish allowances ------------------------------------------------------------------------

int ff_mode_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_ff_item_s*>(client);
  const int mode = call ? call->int_value : mtAskItemInt(cb->dialog, d->mode_index);
  // current_mode records which mode the shown number is in. Without this test a repeated
  // notification for the same mode would double or halve the value again.
  if (mode == d->current_mode) return 1;
  const double shown = mtAskItemReal(cb->dialog, d->value_index);
  mtSetItemReal(cb->dialog, d->value_index, mode == 1 ? shown * 2.0 : shown / 2.0);
  d->current_mode = mode;
  // Where a diameter is suggested for the member, the user's own choice replaces the suggestion,
  // and ff_toggled uses it the next time it applies one.
  if (UI_GM_member_suggests_diameter(d->gm)) d->suggested_mode = mode;
  return 1;
}

// Runs when the toggle changes. It sets the sensitivity of the value and mode entries, refreshes
// the two fine-finish corners of the same side, and may then preselect the entry mode.
int ff_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_ff_item_s*>(client);
  UI_GM_s* gm = d->gm;
  const bool on = (call ? call->int_value : mtAskItemInt(cb->dialog, d->toggle_index)) != 0;
  // An ignored member keeps its value and mode entries insensitive even when the toggle is on.
  const bool free = UI_GM_ask_member_ignore(cb->dialog, gm) == 0;
  mtChangeItemSensitivity(cb->dialog, d->value_index, free && on);
  mtChangeItemSensitivity(cb->dialog, d->mode_index, free && on);
  const bool offset = d->kind == UI_GM_FINE_FINISH_OFFSET;
  // The corner kinds must be from the same side as this item: an offset item refreshes the two
  // offset fine-finish corners, a stock item the two stock ones.
  UI_GM_set_finefinish_corner_sens(cb->dialog, gm, offset ? UI_GM_OFFSET_FINE_FINISH_CORNER_1 : UI_GM_FINE_FINISH_CORNER_1);
  UI_GM_set_finefinish_corner_sens(cb->dialog, gm, offset ? UI_GM_OFFSET_FINE_FINISH_CORNER_2 : UI_GM_FINE_FINISH_CORNER_2);
  // The suggestion is applied only while the value is zero within the length tolerance. The mode
  // can then change without converting the number, and a value already entered is never
  // reinterpreted as a diameter.
  if (on && UI_GM_member_suggests_diameter(gm) &&
      std::fabs(mtAskItemReal(cb->dialog, d->value_index)) <= EQ_ask_length_tolerance()) {
    mtSetItemInt(cb->dialog, d->mode_index, d->suggested_mode);
    // Keeps current_mode in step with the menu. Otherwise the next mode change would be compared
    // with the wrong mode and could skip or wrongly apply the factor of two.
    d->current_mode = d->suggested_mode;
  }
  return 1;
}

// ---- resets -------------------------------------------------------------------------------------------

struct ResetOffsetData {
  // The menu position, not the method stored on members. reset_offset_applied translates it: 0
  // becomes method 1, 1 becomes 3 and 2 becomes 2.
  int type;         // 0 General, 1 Tolerance, 2 Legacy
  // Also a menu position; it is used only when type is 1 and is translated to the stored corner
  // types 1, 3 and 4.
  int corner_type;  // 0 General, 1 Constant Radius/Chamfer, 2 Keep Tangent Point
  int frame_index, corner_index, type_index, button_index;
  UI_GM_s* gm;
};
struct ResetStockData {
  // The menu position; reset_stock_applied stores it as method 1 or 2.
  int method;  // 0 General, 1 Legacy
  int frame_index, method_index, button_index;
  UI_GM_s* gm;
};

// "Custom Boundary Data": Yes answers -2, No -3.
bool confirm_reset(const std::vector<std::string>& lines) {
  // Only buttons 0 and 2 are requested, so the labels and answers have to be set at those
  // positions and not at 0 and 1.
  MT_BUTTONS_t buttons = MT_buttons({0, 2});
  buttons.button[0].label = "Yes";
  buttons.button[0].answer = -2;
  buttons.button[2].label = "No";
  buttons.button[2].answer = -3;
  // Only the answer of the Yes button confirms; any other result counts as a refusal and leaves
  // the members as they are.
  return MT_message_box(MT_MESSAGE_WARNING, "Custom Boundary Data", lines, buttons) == -2;
}

// The member's record, or the core's initial one when it has none yet.
GM_APP_ofs_s member_record(RING_node_s* member, bool (*ask)(const RING_node_s*, GM_APP_ofs_s*)) {
  GM_APP_ofs_s record;
  // A member without a record gets initial values first, so the resets can change the method alone
  // and still store a complete record.
  if (!ask(member, &record)) GM_APP_init_ofs_data(&record);
  return record;
}

// The corner type matters only for a Tolerance reset, so its menu is sensitive only while the type
// menu stands at 1.
int reset_offset_type_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<ResetOffsetData*>(client);
  MT_update_dialog_data(cb->dialog);
  const int type = call ? call->int_value : d->type;
  mtChangeItemSensitivity(cb->dialog, d->corner_index, type == 1);
  return 1;
}

// Applies the chosen type, and for Tolerance also the corner type, to every member of the current
// boundary. The changes go straight onto the members and not through the working data.
int reset_offset_applied(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<ResetOffsetData*>(client);
  const int type = mtAskItemInt(cb->dialog, d->type_index);
  const int corner = mtAskItemInt(cb->dialog, d->corner_index);
  static const char* const kTypes[] = {"Type:  General", "Type:  Tolerance", "Type:  Legacy"};
  static const char* const kCorners[] = {"Corner Type:  General", "Corner Type:  Constant Radius/Chamfer ",
                                         "Corner Type:  Keep Tangent Point"};
  // The values index the text tables here and the method tables below, so anything outside 0 to 2
  // has to be turned away before either lookup.
  if (type < 0 || type > 2 || corner < 0 || corner > 2) return 1;
  // The corner line of the message is filled only for Tolerance, since the corner type is not
  // stored for the other types.
  if (!confirm_reset({"Resets all member offset to:", " ", kTypes[type], type == 1 ? kCorners[corner] : " ", " ",
                      "Do you want to continue?"}))
    return 1;
  BND_boundary_s* b = GM_ask_item_boundary(d->gm->current);
  if (!b) return 1;  // nothing current, or not a boundary: nothing to reset
  // Translate menu positions into stored values. Tolerance with Keep Tangent Point is type 1 and
  // corner 2, which stores method 3 and corner type 4.
  static const int kMethods[] = {1, 3, 2};
  static const int kCornerTypes[] = {1, 3, 4};
  for (RING_node_s* m = b->members->first; m; m = m->next) {
    // The existing record is read first and only its method replaced, so the member's other offset
    // values survive the reset.
    GM_APP_ofs_s record = member_record(m, GM_APP_ask_offset_data_on_item);
    record.method = kMethods[type];
    GM_APP_set_offset_data_to_item(b->members, m, &record);
    if (type == 1) {
      GM_APP_main_corner_data_s corner_record;
      // As with the offset record, a member without corner data starts from the initial record,
      // and only the corner type is then changed.
      if (!GM_APP_ask_offset_corner_data_on_item(m, &corner_record)) GM_APP_init_main_corner_data(&corner_record);
      corner_record.type = kCornerTypes[corner];
      GM_APP_set_offset_corner_data_to_item(b->members, m, &corner_record);
    }
  }
  return 1;
}

// Works like reset_offset_applied, but on the stock record and without a corner type: General
// stores method 1 and Legacy method 2, and the other stock values of each member are kept.
int reset_stock_applied(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<ResetStockData*>(client);
  const int method = mtAskItemInt(cb->dialog, d->method_index);
  if (method < 0 || method > 1) return 1;
  if (!confirm_reset({"Resets all member stock to:", " ", method == 0 ? "Method:  General" : "Method:  Legacy", " ",
                      "Do you want to continue?"}))
    return 1;
  BND_boundary_s* b = GM_ask_item_boundary(d->gm->current);
  if (!b) return 1;
  for (RING_node_s* m = b->members->first; m; m = m->next) {
    GM_APP_ofs_s record = member_record(m, GM_APP_ask_stock_data_on_item);
    record.method = method == 0 ? 1 : 2;
    GM_APP_set_stock_data_to_item(b->members, m, &record);
  }
  return 1;
}

}  // namespace

// ---- item functions ---------------------------------------------------------------------------------

void* UI_GM__cre_custom_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return create_allowance(dialog, item); }
int UI_GM__mto_custom_offset(UI_CSTD_s*, UI_CSTD_custom_item_s* item) { return load_allowance(item); }
int UI_GM__mfr_custom_offset(UI_CSTD_s*, UI_CSTD_custom_item_s* item) { return store_allowance(item); }
int UI_GM__bld_custom_offset(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_allowance(entries, item, index, "Offset");
}
void* UI_GM__cre_custom_stock(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return create_allowance(dialog, item); }
int UI_GM__mto_custom_stock(UI_CSTD_s*, UI_CSTD_custom_item_s* item) { return load_allowance(item); }
int UI_GM__mfr_custom_stock(UI_CSTD_s*, UI_CSTD_custom_item_s* item) { return store_allowance(item); }
// The stock pair uses the same builder as the offset pair; only the label differs, since fields_of
// picks the side from the item's kind.
int UI_GM__bld_custom_stock(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_allowance(entries, item, index, "##51Stock");
}

// Takes the initial values from the working data at once, like create_allowance, so the record can
// answer queries before the entries are built.
void* UI_GM__cre_custom_tolerances(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* d = HOST_POOL_NEW(UI_GM_tolerances_item_s, dialog->pool);
  if (!d) return nullptr;
  *d = UI_GM_tolerances_item_s{};
  d->gm = UI_GM_of(dialog);
  const GM_APP_machine_data_s& w = *d->gm->working_data;
  d->on = w.tolerances_on, d->intol = w.intol, d->outtol = w.outtol;
  d->intol_index = d->toggle_index = -1;
  return d;
}
int UI_GM__mto_custom_tolerances(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  if (auto* d = static_cast<UI_GM_tolerances_item_s*>(item->data)) {
    const GM_APP_machine_data_s& w = *d->gm->working_data;
    d->on = w.tolerances_on, d->intol = w.intol, d->outtol = w.outtol;
  }
  return 1;
}
// Both tolerance values are written back whatever the toggle says; whoever uses the working data
// has to look at tolerances_on first.
int UI_GM__mfr_custom_tolerances(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  if (auto* d = static_cast<UI_GM_tolerances_item_s*>(item->data)) {
    GM_APP_machine_data_s& w = *d->gm->working_data;
    w.tolerances_on = d->on, w.intol = d->intol, w.outtol = d->outtol;
  }
  return 1;
}
// Adds the toggle, the inner and the outer tolerance, in that order, and returns index + 3.
// tolerances_toggled and UI_GM_read_tolerances_item find the outer one at intol_index + 1, so no
// entry may come between them.
int UI_GM__bld_custom_tolerances(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = static_cast<UI_GM_tolerances_item_s*>(item->data);
  if (!d) return index;
  MT_initialize_item(&entries[index], MT_KIND_TOGGLE, "Tolerances");
  entries[index].int_value = &d->on;
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, tolerances_toggled, d);
  MT_initialize_item(&entries[index + 1], MT_KIND_REAL, "Intol");
  entries[index + 1].real_value = &d->intol;
  MT_initialize_item(&entries[index + 2], MT_KIND_REAL, "Outtol");
  entries[index + 2].real_value = &d->outtol;
  entries[index + 1].sensitive = entries[index + 2].sensitive = d->on != 0;
  d->toggle_index = index;
  d->intol_index = index + 1;
  return index + 3;
}

namespace {
// Unlike create_allowance this does not read the working data: toggle, mode, value and the loaded
// record stay at their zero state until load_ff runs.
void* create_ff(UI_CSTD_s* dialog, int kind) {
  auto* d = HOST_POOL_NEW(UI_GM_ff_item_s, dialog->pool);
  if (!d) return nullptr;
  *d = UI_GM_ff_item_s{};
  d->gm = UI_GM_of(dialog);
  d->toggle_index = d->value_index = d->mode_index = -1;
  d->current_mode = 0;
  // The first suggestion comes from the environment. ff_mode_changed can replace it later, for
  // this record only.
  d->suggested_mode = UI_GM_initial_suggested_entry_mode();
  d->kind = kind;
  return d;
}
int load_ff(UI_CSTD_custom_item_s* item) {
  if (auto* d = static_cast<UI_GM_ff_item_s*>(item->data))
    UI_GM_ff_ofs_to_dialog(d->gm, allowance_kind(item), &ff_fields(d->gm, allowance_kind(item)), d);
  return 1;
}
// Starts from the record as loaded and overwrites just the toggle, the mode and the value, so
// whatever else the loaded record carries returns to the working data unchanged.
int store_ff(UI_CSTD_custom_item_s* item) {
  if (auto* d = static_cast<UI_GM_ff_item_s*>(item->data)) {
    GM_APP_ffnsh_ofs_s record = d->loaded;
    UI_GM_ff_ofs_from_dialog(d, &record);
    ff_fields(d->gm, allowance_kind(item)) = record;
  }
  return 1;
}
// Adds the toggle, the Nominal/Diameter menu and the value field as three consecutive entries. The
// menu's position is the mode itself, 0 for nominal and 1 for diameter, so the order of the
// options must not change.
int build_ff(MT_item_s* entries, UI_CSTD_custom_item_s* item, int index, const char* label) {
  auto* d = static_cast<UI_GM_ff_item_s*>(item->data);
  if (!d) return index;
  MT_initialize_item(&entries[index], MT_KIND_TOGGLE, label);
  entries[index].int_value = &d->on;
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, ff_toggled, d);
  MT_initialize_item(&entries[index + 1], MT_KIND_OPTION_MENU, "");
  entries[index + 1].options = {"Nominal", "Diameter"};
  entries[index + 1].int_value = &d->mode;
  MT_add_callback(&entries[index + 1], MT_REASON_VALUE_CHANGED, ff_mode_changed, d);
  MT_initialize_item(&entries[index + 2], MT_KIND_REAL, "");
  entries[index + 2].real_value = &d->value;
  // The callbacks, the sensitivity function and UI_GM_read_ff_item reach the entries through these
  // three indexes, so they have to follow the order used above.
  d->toggle_index = index;
  d->mode_index = index + 1;
  d->value_index = index + 2;
  return index + 3;
}
}  // namespace

void* UI_GM__cre_custom_finefinish_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return create_ff(dialog, UI_GM_FINE_FINISH_OFFSET);
}
int UI_GM__mto_custom_finefinish_offset(UI_CSTD_s*, UI_CSTD_custom_item_s* item) { return load_ff(item); }
int UI_GM__mfr_custom_finefinish_offset(UI_CSTD_s*, UI_CSTD_custom_item_s* item) { return store_ff(item); }
int UI_GM__bld_custom_finefinish_offset(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_ff(entries, item, index, "Offset value");
}
void* UI_GM__cre_custom_finefinish_stock(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return create_ff(dialog, UI_GM_FINE_FINISH_STOCK);
}
int UI_GM__mto_custom_finefinish_stock(UI_CSTD_s*, UI_CSTD_custom_item_s* item) { return load_ff(item); }
int UI_GM__mfr_custom_finefinish_stock(UI_CSTD_s*, UI_CSTD_custom_item_s* item) { return store_ff(item); }
int UI_GM__bld_custom_finefinish_stock(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_ff(entries, item, index, "Stock value");
}

namespace {
struct IgnoreFfData {
  // Held as an int because the toggle entry is bound to an int, while the working data keeps a
  // single byte. Loading and storing convert between the two.
  int on;
  int index;
  UI_GM_s* gm;
};
}  // namespace

void* UI_GM__cre_custom_ignore_finefinish_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* d = HOST_POOL_NEW(IgnoreFfData, dialog->pool);
  if (!d) return nullptr;
  d->gm = UI_GM_of(dialog);
  d->on = d->gm->working_data->ignore_fine_finish_offset ? 1 : 0;
  d->index = -1;
  return d;
}
int UI_GM__mto_custom_ignore_finefinish_offset(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  if (auto* d = static_cast<IgnoreFfData*>(item->data)) d->on = d->gm->working_data->ignore_fine_finish_offset ? 1 : 0;
  return 1;
}
int UI_GM__mfr_custom_ignore_finefinish_offset(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  // Only the value 1 sets the byte; anything else in the toggle clears it.
  if (auto* d = static_cast<IgnoreFfData*>(item->data)) d->gm->working_data->ignore_fine_finish_offset = d->on == 1 ? 1 : 0;
  return 1;
}
int UI_GM__bld_custom_ignore_finefinish_offset(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item,
                                               int index) {
  auto* d = static_cast<IgnoreFfData*>(item->data);
  if (!d) return index;
  MT_initialize_item(&entries[index], MT_KIND_TOGGLE, "Ignore Fine Finish Offset");
  entries[index].int_value = &d->on;
  // The single entry has this index, which is the one UI_GM_read_ignore_ff_item asks.
  d->index = index;
  return index + 1;
}

void* UI_GM__cre_custom_reset_member_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* d = HOST_POOL_NEW(ResetOffsetData, dialog->pool);
  if (!d) return nullptr;
  *d = ResetOffsetData{0, 0, -1, -1, -1, -1, UI_GM_of(dialog)};
  return d;
}
// Adds five entries: the frame begin, the corner menu, the type menu, the Apply button and the
// frame end. The corner menu stands before the type menu that governs it, so their indexes are
// index + 1 and index + 2.
int UI_GM__bld_custom_reset_member_offset(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = static_cast<ResetOffsetData*>(item->data);
  if (!d) return index;
  MT_initialize_item(&entries[index], MT_KIND_FRAME_BEGIN, "Reset all Member Offset to");
  MT_item_s& corner = entries[index + 1];
  MT_initialize_item(&corner, MT_KIND_OPTION_MENU, "");
  corner.options = {"##61General", "Constant Radius/Chamfer", "Keep Tangent Point"};
  corner.option_bitmaps = {"custom_corner_general", "custom_corner_constant_chamfer",
                           "custom_corner_keep_tangent_point"};
  corner.int_value = &d->corner_type;
  // With the initial type 0 the corner menu starts insensitive; reset_offset_type_changed takes
  // over from there.
  corner.sensitive = d->type == 1;
  MT_item_s& type = entries[index + 2];
  MT_initialize_item(&type, MT_KIND_OPTION_MENU, "##442Type");
  type.options = {"##60General", "Tolerance", "Legacy"};
  type.int_value = &d->type;
  MT_add_callback(&type, MT_REASON_VALUE_CHANGED, reset_offset_type_changed, d);
  MT_initialize_item(&entries[index + 3], MT_KIND_BUTTON, "Apply");
  MT_add_callback(&entries[index + 3], MT_REASON_ACTIVATED, reset_offset_applied, d);
  MT_initialize_item(&entries[index + 4], MT_KIND_FRAME_END, "");
  // The type callback and Apply use the corner and type indexes to address the menus, so a change
  // in the order of entries must be repeated here.
  d->frame_index = index, d->corner_index = index + 1, d->type_index = index + 2, d->button_index = index + 3;
  return index + 5;
}

void* UI_GM__cre_custom_reset_member_stock(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* d = HOST_POOL_NEW(ResetStockData, dialog->pool);
  if (!d) return nullptr;
  *d = ResetStockData{0, -1, -1, -1, UI_GM_of(dialog)};
  return d;
}
// Adds a frame begin, the method menu, the Apply button and a frame end, and returns index + 4.
// The choice has no effect until Apply is pressed and the question confirmed.
int UI_GM__bld_custom_reset_member_stock(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = static_cast<ResetStockData*>(item->data);
  if (!d) return index;
  MT_initialize_item(&entries[index], MT_KIND_FRAME_BEGIN, "Reset all Member Stock to");
  MT_item_s& method = entries[index + 1];
  MT_initialize_item(&method, MT_KIND_OPTION_MENU, "Method");
  method.options = {"##62General", "Legacy"};
  method.int_value = &d->method;
  MT_add_callback(&method, MT_REASON_VALUE_CHANGED, UI_CUTTER_update_dialog_cb, d);
  MT_initialize_item(&entries[index + 2], MT_KIND_BUTTON, "Apply");
  MT_add_callback(&entries[index + 2], MT_REASON_ACTIVATED, reset_stock_applied, d);
  MT_initialize_item(&entries[index + 3], MT_KIND_FRAME_END, "");
  d->frame_index = index, d->method_index = index + 1, d->button_index = index + 2;
  return index + 4;
}

// ---- fine-finish conversions, suggestion, sensitivity, checks ----------------------------------------

// Read through the host's cached reader: asked once, kept for the session.
int UI_GM_initial_suggested_entry_mode() { return platform::env_get(kSuggestDiameter).has_value() ? 1 : 0; }

// Fills the item from a record, whose value is always nominal. In diameter mode the item gets
// twice the value: a record of 0.25 is shown as 0.5. A null record or item leaves everything as it
// was.
void UI_GM_ff_ofs_to_dialog(UI_GM_s*, int, const GM_APP_ffnsh_ofs_s* record, UI_GM_ff_item_s* item) {
  if (!record || !item) return;
  // The whole record is kept so that store_ff and UI_GM_read_ff_item can hand back the parts the
  // item does not show.
  item->loaded = *record;
  item->on = record->on ? 1 : 0;
  item->mode = record->diameter == 1 ? 1 : 0;
  item->value = item->mode == 1 ? record->value * 2.0 : record->value;
  // The number just set belongs to this mode, so ff_mode_changed must start from it.
  item->current_mode = item->mode;
}

// The inverse of UI_GM_ff_ofs_to_dialog: a diameter of 0.5 goes back as 0.25. It sets three fields
// only, so callers fill the record with the loaded one beforehand.
void UI_GM_ff_ofs_from_dialog(const UI_GM_ff_item_s* item, GM_APP_ffnsh_ofs_s* record) {
  if (!record || !item) return;
  record->on = item->on == 1 ? 1 : 0;
  record->diameter = item->mode;
  record->value = item->mode == 1 ? item->value / 2.0 : item->value;
}

// True when the current member is a straight line less than about 10 degrees from the first axis
// of the spindle matrix. No member, no boundary, no owner, another curve type or missing curve
// data all answer false.
bool UI_GM_member_suggests_diameter(UI_GM_s* gm) {
  if (!gm || !gm->current_member) return false;
  BND_boundary_s* b = GM_ask_item_boundary(gm->current);
  if (!b) return false;
  tag_t curve = BND_ITEM_ask_entity(gm->current_member);
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(curve, &type, &subtype);
  // A solid edge is first turned into a curve and its type read again. If the result is still a
  // solid edge, the test below asks the curve's own type to find out whether it is straight.
  if (type == ENTITY_SOLID && subtype == SOLID_EDGE) {
    curve = BND__create_curve_from_edge(b->members, curve);
    RM_ask_entity_type_and_subtype(curve, &type, &subtype);
  }
  const bool line = type == ENTITY_LINE ||
                    (type == ENTITY_SOLID && subtype == SOLID_EDGE && PX_curve_ask_type(curve) == PX_CURVE_LINE);
  if (!line || !gm->owner) return false;
  BND_curve_data_s data;
  if (!BND_ask_curve_data(b, gm->current_member, &data)) return false;
  const host::geom::Vec3 d = host::geom::Vec3::from(data.end) - host::geom::Vec3::from(data.start);
  double spindle[9];
  TURN_ask_spindleCS_matrix(gm->owner, spindle);
  // The first three numbers of the matrix are used as the axis direction the line is compared
  // with.
  const host::geom::Vec3 x{spindle[0], spindle[1], spindle[2]};
  double x_axis[3], direction[3], normal[3];
  x.to(x_axis);
  d.to(direction);
  platform::cross(x, d).to(normal);
  double angle = TURN_g2d_normalize_angle(std::fabs(VEC3_angle_between(x_axis, direction, normal)), kPi, 1e-5);
  // The direction in which the line runs must not matter, so an angle beyond 90 degrees is folded
  // back. A line at 175 degrees becomes 5 and passes the limit; one at 120 becomes 60 and does
  // not.
  if (angle > kPi / 2 + EQ_ask_number_tolerance()) angle = kPi - angle;
  return angle < kSuggestionAngle + EQ_ask_number_tolerance();
}

// Answers for the side the dialog works on. With no gm, or no item to read, it answers true, so a
// missing toggle does not count as switched off.
bool UI_GM_ask_finefinish_on(MT_dialog_s* dialog, UI_GM_s* gm) {
  if (!gm) return true;
  const int kind = offset_side(gm) ? UI_GM_FINE_FINISH_OFFSET : UI_GM_FINE_FINISH_STOCK;
  GM_APP_ffnsh_ofs_s data;
  if (!UI_GM_read_ff_item(dialog, gm, kind, &data)) return true;
  return data.on != 0;
}

// An ignored member makes all three entries insensitive. Otherwise the toggle is sensitive, and
// the mode and value entries follow its state.
void UI_GM_set_finefinish_sens(MT_dialog_s* dialog, UI_GM_s* gm, int kind) {
  UI_CSTD_custom_item_s* item = allowance_item(gm, kind);
  auto* d = item ? static_cast<UI_GM_ff_item_s*>(item->data) : nullptr;
  // The indexes in the record mean something only after the item is built, so this test has to
  // come before any toolkit call.
  if (!dialog || !d || !allowance_built(item)) return;
  const bool free = UI_GM_ask_member_ignore(dialog, gm) == 0;
  const bool on = free && mtAskItemInt(dialog, d->toggle_index) != 0;
  mtChangeItemSensitivity(dialog, d->toggle_index, free);
  mtChangeItemSensitivity(dialog, d->mode_index, on);
  mtChangeItemSensitivity(dialog, d->value_index, on);
}

void UI_GM_set_ignore_finefinish_offset_sens(MT_dialog_s* dialog, UI_GM_s* gm, int kind) {
  UI_CSTD_custom_item_s* item = allowance_item(gm, kind);
  if (!dialog || !allowance_built(item)) return;
  // The item has just one entry, so its first index is the toggle.
  mtChangeItemSensitivity(dialog, item->first_index, UI_GM_ask_member_ignore(dialog, gm) == 0);
}

// Answers 1 to accept and 0 after reporting an error. A missing gm or item has nothing to check
// and is accepted, and a negative value is reported only while the toggle is on.
int UI_GM_check_finefinish(MT_dialog_s* dialog, UI_GM_s* gm) {
  if (!gm) return 1;
  const bool offset = offset_side(gm);
  GM_APP_ffnsh_ofs_s data;
  if (!UI_GM_read_ff_item(dialog, gm, offset ? UI_GM_FINE_FINISH_OFFSET : UI_GM_FINE_FINISH_STOCK, &data)) return 1;
  // The shown value: a diameter is twice the nominal value, of the same sign.
  if (data.on && data.value < -EQ_ask_length_tolerance()) {
    UI_GM_invalid_parameters(offset ? "Fine Finish Offset must not be negative." : "Fine Finish Stock must not be negative.");
    return 0;
  }
  return 1;
}

// ---- reading the items --------------------------------------------------------------------------------

bool UI_GM_read_allowance_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* on, double* value) {
  UI_CSTD_custom_item_s* item = allowance_item(gm, kind);
  auto* d = item ? static_cast<UI_GM_allowance_item_s*>(item->data) : nullptr;
  if (!d) return false;
  const bool live = dialog && allowance_built(item);
  if (on) *on = live ? mtAskItemInt(dialog, d->toggle_index) : d->on;
  if (value) *value = live ? mtAskItemReal(dialog, d->field_index) : d->value;
  return true;
}

bool UI_GM_read_tolerances_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* on, double* intol,
                                double* outtol) {
  UI_CSTD_custom_item_s* item = allowance_item(gm, kind);
  auto* d = item ? static_cast<UI_GM_tolerances_item_s*>(item->data) : nullptr;
  if (!d) return false;
  const bool live = dialog && allowance_built(item);
  if (on) *on = live ? mtAskItemInt(dialog, d->toggle_index) : d->on;
  if (intol) *intol = live ? mtAskItemReal(dialog, d->intol_index) : d->intol;
  // The outer tolerance is read from the entry right after the inner one, as the build function
  // placed it.
  if (outtol) *outtol = live ? mtAskItemReal(dialog, d->intol_index + 1) : d->outtol;
  return true;
}

// Gives the allowance as a nominal value even when the entries show a diameter: a shown 0.5 in
// Diameter mode is returned as 0.25 with the diameter flag set.
bool UI_GM_read_ff_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, GM_APP_ffnsh_ofs_s* data) {
  UI_CSTD_custom_item_s* item = allowance_item(gm, kind);
  auto* d = item ? static_cast<UI_GM_ff_item_s*>(item->data) : nullptr;
  if (!d || !data) return false;
  // Live values go into a copy, so reading does not disturb the item's own record or its
  // current_mode.
  UI_GM_ff_item_s shown = *d;
  if (dialog && allowance_built(item)) {
    shown.on = mtAskItemInt(dialog, d->toggle_index);
    shown.mode = mtAskItemInt(dialog, d->mode_index);
    shown.value = mtAskItemReal(dialog, d->value_index);
  }
  *data = d->loaded;
  UI_GM_ff_ofs_from_dialog(&shown, data);
  return true;
}

bool UI_GM_read_ignore_ff_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, unsigned char* flag) {
  UI_CSTD_custom_item_s* item = allowance_item(gm, kind);
  auto* d = item ? static_cast<IgnoreFfData*>(item->data) : nullptr;
  if (!d || !flag) return false;
  // An item that is not built yet answers from its record, since its index is still -1.
  const int on = dialog && allowance_built(item) ? mtAskItemInt(dialog, d->index) : d->on;
  *flag = on == 1 ? 1 : 0;
  return true;
}

// ---- showing a member and the sensitivity of the member kinds ------------------------------------------

void UI_GM_show_member_kind(MT_dialog_s* dialog, UI_GM_s* gm, int kind) {
  UI_CSTD_custom_item_s* item = allowance_item(gm, kind);
  if (!dialog || !allowance_built(item) || !item->data) return;
  switch (kind) {
    case UI_GM_MEMBER_OFFSET:
    case UI_GM_MEMBER_STOCK: {
      load_allowance(item);
      const auto* d = static_cast<UI_GM_allowance_item_s*>(item->data);
      mtSetItemReal(dialog, d->field_index, d->value);
      mtSetItemInt(dialog, d->toggle_index, d->on);
      break;
    }
    case UI_GM_FINE_FINISH_OFFSET:
    case UI_GM_FINE_FINISH_STOCK: {
      // The reload also sets current_mode, so it already agrees with the mode and value set into
      // the entries below.
      load_ff(item);
      const auto* d = static_cast<UI_GM_ff_item_s*>(item->data);
      mtSetItemInt(dialog, d->toggle_index, d->on);
      mtSetItemInt(dialog, d->mode_index, d->mode);
      mtSetItemReal(dialog, d->value_index, d->value);
      break;
    }
    case UI_GM_MEMBER_IGNORE_FINE_FINISH: {
      const auto* d = static_cast<IgnoreFfData*>(item->data);
      // The load function ignores its dialog argument, so null will do. It updates the same record
      // d points to, and d->on is then the new value.
      UI_GM__mto_custom_ignore_finefinish_offset(nullptr, item);
      mtSetItemInt(dialog, d->index, d->on);
      break;
    }
    case UI_GM_CORNER_1: case UI_GM_CORNER_2: case UI_GM_FINE_FINISH_CORNER_1: case UI_GM_FINE_FINISH_CORNER_2:
    case UI_GM_OFFSET_CORNER_1: case UI_GM_OFFSET_CORNER_2: case UI_GM_OFFSET_FINE_FINISH_CORNER_1:
    case UI_GM_OFFSET_FINE_FINISH_CORNER_2: UI_GM_show_corner_kind(dialog, gm, kind); break;
    default: UI_GM_show_turn_member_kind(dialog, gm, kind); break;
  }
}

// Sends each member kind to the function that knows its sensitivity rules. Kinds not listed, among
// them the member's plain stock and offset, go to the turn items, whose answer is returned.
bool UI_GM_update_member_item_sensitivity(MT_dialog_s* dialog, UI_GM_s* gm, int kind) {
  switch (kind) {
    case UI_GM_FINE_FINISH_OFFSET:
    case UI_GM_FINE_FINISH_STOCK: UI_GM_set_finefinish_sens(dialog, gm, kind); return true;
    case UI_GM_MEMBER_IGNORE_FINE_FINISH: UI_GM_set_ignore_finefinish_offset_sens(dialog, gm, kind); return true;
    case UI_GM_CORNER_1: case UI_GM_CORNER_2: case UI_GM_OFFSET_CORNER_1: case UI_GM_OFFSET_CORNER_2:
      UI_GM_set_corner_sens(dialog, gm, kind);
      return true;
    case UI_GM_FINE_FINISH_CORNER_1: case UI_GM_FINE_FINISH_CORNER_2: case UI_GM_OFFSET_FINE_FINISH_CORNER_1:
    case UI_GM_OFFSET_FINE_FINISH_CORNER_2: UI_GM_set_finefinish_corner_sens(dialog, gm, kind); return true;
    default: return UI_GM_update_turn_item_sensitivity(dialog, gm, kind);
  }
}
