// The corner items of the boundary-list dialog: the main corners (kinds
// 33/34 stock side, 52/53 offset side) and the fine-finish corners (37/38,
// 54/55) at the start ("Corner 1") and the end ("Corner 2") of the current
// member. Corner 1 edits the working previous-corner record (the previous
// member's end corner), Corner 2 the working data's corner of the member.
#include <cmath>

#include "geometry/ui_gm_app_data.hpp"
#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_cycle.hpp"
#include "geometry/ui_gm_member_items.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"

namespace {

// Degrees per radian, about 57.2958. The records keep angles in radians and the form in degrees,
// so a record angle of pi/2 is shown as 90.
constexpr double kDegrees = 180.0 / 3.14159265358979323846;

// ---- the conversions: one table per coded field ----------------------------------------------------

struct CornerCode {
  // One pair of a record's code and the dialog's option position for it. The tables are searched
  // in both directions, so neither number may occur twice within one table.
  int record, form;
};
// Record 3 is option 1 and record 4 is option 2; any other record code shows as option 0. Choosing
// option 0 writes 1, so several record codes share one option and the way back is not exact.
constexpr CornerCode kMainCornerTypes[] = {{3, 1}, {4, 2}};
constexpr int kCornerTypeOther = 0, kCornerTypeBack = 1;
// Options 0 to 3 follow the order of the control type menu in build_corner. Record 10 becomes 4
// and any unlisted code 5; both lie beyond the four menu entries, and a form value of 5 goes back
// as 11.
constexpr CornerCode kControlTypes[] = {{9, 0}, {8, 1}, {7, 2}, {6, 3}, {10, 4}};
constexpr int kControlTypeOther = 5, kControlTypeBack = 11;
// Options 1 to 3 follow the order of the type menu in build_ff_corner, which is not the order of
// the record codes: record 5 is option 3, record 6 option 1 and record 7 option 2.
constexpr CornerCode kFfTypes[] = {{5, 3}, {6, 1}, {7, 2}};
constexpr int kFfTypeOther = 0, kFfTypeBack = 1;

// Several unlisted record codes end up as the same `other`, so the result alone cannot restore the
// record. The from_dialog functions therefore convert back only what has changed.
template <std::size_t N>
int to_form(const CornerCode (&codes)[N], int record, int other) {
  for (const CornerCode& c : codes)
    if (c.record == record) return c.form;
  return other;
}
// The reverse lookup: with kControlTypes, option 1 gives record 8, and an option not in the table
// gives `other`.
template <std::size_t N>
int to_record(const CornerCode (&codes)[N], int form, int other) {
  for (const CornerCode& c : codes)
    if (c.form == form) return c.record;
  return other;
}
// Units 1 and 2 pass and everything else becomes 0, the "None" entry of the unit menu. Record and
// menu share these numbers, so it serves both directions.
int unit_of(int unit) { return unit == 1 || unit == 2 ? unit : 0; }

// ---- item data ------------------------------------------------------------------------------------

bool offset_side_of(const UI_GM_s* gm) { return gm->turning && gm->turning->offset_side; }
// Relies on the four offset corner kinds being consecutive, 52 to 55; a new kind numbered between
// them would be taken for an offset corner.
bool is_offset_corner_kind(int kind) { return kind >= UI_GM_OFFSET_CORNER_1 && kind <= UI_GM_OFFSET_FINE_FINISH_CORNER_2; }
// Everything not listed counts as corner 2, including the -1 that corner_kind gives an item
// without an id.
int corner_number(int kind) {
  switch (kind) {
    case UI_GM_CORNER_1: case UI_GM_OFFSET_CORNER_1: case UI_GM_FINE_FINISH_CORNER_1:
    case UI_GM_OFFSET_FINE_FINISH_CORNER_1: return 1;
    default: return 2;
  }
}
// The kind is read from the item's id each time, which lets the start and end corners of both
// sides share one set of functions.
int corner_kind(const UI_CSTD_custom_item_s* item) { return item && item->id ? item->id->id : -1; }

UI_CSTD_custom_item_s* held_item(UI_GM_s* gm, int kind) {
  return gm ? UI_CSTD_entry<49>(&gm->base)(&gm->base, kind) : nullptr;
}
bool is_built(const UI_CSTD_custom_item_s* item) { return item && item->first_index != UI_CSTD_kNoIndex; }

// The record a main corner kind edits.
GM_APP_main_corner_data_s& main_record(UI_GM_s* gm, int kind) {
  // Answers a reference, so an assignment by the caller goes straight into the working records. A
  // kind not listed gets the stock corner of the working data. Both working records must exist, as
  // they are dereferenced without a test.
  switch (kind) {
    case UI_GM_CORNER_1: return gm->working_corner->stock_corner;
    case UI_GM_OFFSET_CORNER_1: return gm->working_corner->offset_corner;
    case UI_GM_OFFSET_CORNER_2: return gm->working_data->offset_corner;
    default: return gm->working_data->stock_corner;
  }
}
// The fine-finish counterpart of main_record, with the same split: corner 1 from the
// previous-corner record, corner 2 from the working data, and the stock side as the default.
GM_APP_fine_finish_corner_data_s& ff_record(UI_GM_s* gm, int kind) {
  switch (kind) {
    case UI_GM_FINE_FINISH_CORNER_1: return gm->working_corner->fine_finish_stock_corner;
    case UI_GM_OFFSET_FINE_FINISH_CORNER_1: return gm->working_corner->fine_finish_offset_corner;
    case UI_GM_OFFSET_FINE_FINISH_CORNER_2: return gm->working_data->fine_finish_offset_corner;
    default: return gm->working_data->fine_finish_stock_corner;
  }
}

// The cast is unchecked. Main and fine-finish corners keep different structures behind the same
// pointer, so the caller must already know that the item is a main corner kind.
UI_GM_corner_item_s* corner_data(UI_CSTD_custom_item_s* item) {
  return item ? static_cast<UI_GM_corner_item_s*>(item->data) : nullptr;
}
UI_GM_ff_corner_item_s* ff_corner_data(UI_CSTD_custom_item_s* item) {
  return item ? static_cast<UI_GM_ff_corner_item_s*>(item->data) : nullptr;
}

// Creates the item data without reading the records; load_corner fills the form later. The result
// is null when the pool gives no memory, and the functions working on the item data test for that.
void* create_corner(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = HOST_POOL_NEW(UI_GM_corner_item_s, dialog->pool);
  if (!d) return nullptr;
  *d = UI_GM_corner_item_s{};
  d->gm = UI_GM_of(dialog);
  // Either the run is on the offset side or the kind itself is an offset corner. The flag decides
  // the layout and the treatment of the feed rate, while the record is chosen by the kind alone.
  d->offset_side = offset_side_of(d->gm) || is_offset_corner_kind(corner_kind(item)) ? 1 : 0;
  d->corner = corner_number(corner_kind(item));
  // The type row exists only on the offset side, so its index stays -1 on the stock side and is
  // tested wherever it is used.
  d->label_index = d->type_index = -1;
  return d;
}

// No side is remembered here, because fine-finish corners have the same rows on both sides; the
// kind is enough to find the record.
void* create_ff_corner(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = HOST_POOL_NEW(UI_GM_ff_corner_item_s, dialog->pool);
  if (!d) return nullptr;
  *d = UI_GM_ff_corner_item_s{};
  d->gm = UI_GM_of(dialog);
  d->corner = corner_number(corner_kind(item));
  d->label_index = -1;
  return d;
}

// Keeps the record as loaded beside the form made from it. Storing later compares the two to tell
// which fields the user changed, so both have to be set together.
int load_corner(UI_CSTD_custom_item_s* item) {
  UI_GM_corner_item_s* d = corner_data(item);
  if (!d) return 1;
  d->loaded = main_record(d->gm, corner_kind(item));
  UI_GM_corner_to_dialog(&d->loaded, &d->form);
  return 1;
}
int store_corner(UI_CSTD_custom_item_s* item) {
  UI_GM_corner_item_s* d = corner_data(item);
  if (!d) return 1;
  // Starts from the loaded record and not from a blank one, so that codes the dialog cannot show
  // and fields it does not have survive the store.
  GM_APP_main_corner_data_s record = d->loaded;
  UI_GM_corner_from_dialog(&d->form, &record);
  GM_APP_main_corner_data_s& target = main_record(d->gm, corner_kind(item));
  if (d->offset_side) {
    // The offset corners carry no feed rate of their own.
    record.feed_on = target.feed_on, record.feed_rate = target.feed_rate, record.feed_unit = target.feed_unit;
  }
  // Reached after the feed fields were put back on the offset side, so the assignment of the whole
  // record leaves the target's feed rate as it was.
  target = record;
  return 1;
}
// Works like load_corner for the fine-finish record: the loaded copy is the yardstick for the
// later store.
int load_ff_corner(UI_CSTD_custom_item_s* item) {
  UI_GM_ff_corner_item_s* d = ff_corner_data(item);
  if (!d) return 1;
  d->loaded = ff_record(d->gm, corner_kind(item));
  UI_GM_ff_corner_to_dialog(&d->loaded, &d->form);
  return 1;
}
// The whole converted record is written, since fine-finish corners have no feed fields that would
// need to be kept from the target.
int store_ff_corner(UI_CSTD_custom_item_s* item) {
  UI_GM_ff_corner_item_s* d = ff_corner_data(item);
  if (!d) return 1;
  GM_APP_fine_finish_corner_data_s record = d->loaded;
  UI_GM_ff_corner_from_dialog(&d->form, &record);
  ff_record(d->gm, corner_kind(item)) = record;
  return 1;
}

// The form a held and built item shows now (its toolkit values), else its item data.
UI_GM_corner_form_s shown_form(MT_dialog_s* dialog, const UI_GM_corner_item_s& d) {
  // Starts from the item data, so a null dialog yields the last stored form. Callers pass null for
  // an item that is not built, because its row indexes cannot be used yet.
  UI_GM_corner_form_s f = d.form;
  if (!dialog) return f;
  // The stock side has no type row; its form keeps the type that load_corner put there.
  if (d.type_index >= 0) f.type = mtAskItemInt(dialog, d.type_index);
  f.control = mtAskItemInt(dialog, d.control_index);
  f.control_type = mtAskItemInt(dialog, d.control_type_index);
  f.value = mtAskItemReal(dialog, d.value_index);
  f.custom_angle = mtAskItemInt(dialog, d.custom_angle_index);
  f.reference = mtAskItemInt(dialog, d.reference_index);
  f.angle = mtAskItemReal(dialog, d.angle_index);
  f.feed_on = mtAskItemInt(dialog, d.feed_index);
  f.feed_unit = mtAskItemInt(dialog, d.unit_index);
  f.feed_rate = mtAskItemReal(dialog, d.rate_index);
  return f;
}
// Reads the live values in the same way; no index test is needed, because a built fine-finish
// corner has all of its rows.
UI_GM_ff_corner_form_s shown_ff_form(MT_dialog_s* dialog, const UI_GM_ff_corner_item_s& d) {
  UI_GM_ff_corner_form_s f = d.form;
  if (!dialog) return f;
  f.type = mtAskItemInt(dialog, d.type_index);
  f.reference = mtAskItemInt(dialog, d.reference_index);
  f.angle = mtAskItemReal(dialog, d.angle_index);
  f.cleanup = mtAskItemInt(dialog, d.cleanup_index);
  f.cleanup_mode = mtAskItemInt(dialog, d.mode_index);
  f.distance = mtAskItemReal(dialog, d.distance_index);
  return f;
}

// Control types 0 and 2 are the two Round Edge options, 1 and 3 the two Break Edge options. The
// values 4 and 5 from unlisted menu codes are neither, so no value or angle check applies to them.
bool round_edge(int control_type) { return control_type == 0 || control_type == 2; }
bool break_edge(int control_type) { return control_type == 1 || control_type == 3; }
// Whatever is not a round edge is labelled as a distance, including types 4 and 5.
const char* value_label(int control_type) { return round_edge(control_type) ? "Radius" : "Distance"; }

// The offset corner type may be chosen while the turning offset item reads
// "Apply Member Offset" on, method Tolerance (3) and mode Constant (1);
// never without that item.
bool offset_type_choosable(MT_dialog_s* dialog, UI_GM_s* gm) {
  if (!UI_GM_holds(gm, UI_GM_TURN_MEMBER_OFFSET)) return false;
  GM_APP_ofs_s offset;
  UI_GM_ask_turn_offset_value(dialog, gm, UI_GM_TURN_MEMBER_OFFSET, &offset);
  // All three conditions are needed; with the offset off, or with another method or mode, the
  // corner type row stays grey.
  return offset.on && offset.method == 3 && offset.mode == 1;
}

// Sets every row from the values shown at the moment. With Control on, Break Edge chosen and
// Custom Angle off, the distance, the Feed Rate toggle and the Custom Angle toggle are open, while
// the reference and the angle are grey.
void apply_corner_sensitivity(MT_dialog_s* dialog, UI_GM_s* gm, const UI_GM_corner_item_s& d) {
  const UI_GM_corner_form_s f = shown_form(dialog, d);
  // An ignored member closes all rows, since each condition below includes this one.
  const bool free = UI_GM_ask_member_ignore(dialog, gm) == 0;
  const bool control = free && f.control != 0;
  // Types 4 and 5 have no menu entry, so the value and the Feed Rate toggle are closed for them.
  const bool applicable = control && f.control_type >= 0 && f.control_type <= 3;
  // An angle makes sense for a break edge only; a round edge is described by its radius.
  const bool angle = control && break_edge(f.control_type);
  // A negative index means that the row was not built, as for the corner type on the stock side.
  auto set = [dialog](int index, bool on) {
    if (index >= 0) mtChangeItemSensitivity(dialog, index, on);
  };
  set(d.label_index, free);
  set(d.control_index, free);
  set(d.type_index, free && offset_type_choosable(dialog, gm));
  set(d.control_type_index, control);
  set(d.value_index, applicable);
  set(d.feed_index, applicable);
  set(d.custom_angle_index, angle);
  set(d.reference_index, angle && f.custom_angle != 0);
  set(d.angle_index, angle && f.custom_angle != 0);
  set(d.unit_index, control && f.feed_on != 0);
  set(d.rate_index, control && f.feed_on != 0);
  // Set on every pass, because a change of control type may turn a radius into a distance.
  mtChangeItemLabel(dialog, d.value_index, value_label(f.control_type));
}

// The rows open in steps. Angular Line opens the angle rows and the cleanup toggle, Tangential
// Line the angle rows alone, General and Shorten Arc/Chamfer neither. Mode and distance wait for
// the cleanup toggle as well.
void apply_ff_corner_sensitivity(MT_dialog_s* dialog, UI_GM_s* gm, const UI_GM_ff_corner_item_s& d) {
  const UI_GM_ff_corner_form_s f = shown_ff_form(dialog, d);
  // Besides the ignored member, the fine finish itself must be on, otherwise even the type menu is
  // closed.
  const bool on = UI_GM_ask_member_ignore(dialog, gm) == 0 && UI_GM_ask_finefinish_on(dialog, gm);
  const bool lines = on && (f.type == 1 || f.type == 2);
  const bool angular = on && f.type == 1;
  for (int index : {d.label_index, d.type_index}) mtChangeItemSensitivity(dialog, index, on);
  for (int index : {d.angle_label_index, d.reference_index, d.angle_index})
    mtChangeItemSensitivity(dialog, index, lines);
  mtChangeItemSensitivity(dialog, d.cleanup_index, angular);
  mtChangeItemSensitivity(dialog, d.mode_index, angular && f.cleanup != 0);
  mtChangeItemSensitivity(dialog, d.distance_index, angular && f.cleanup != 0);
}

// Serves the toggles and the menu that other rows depend on. The client data is the corner's own
// item data, so a change in one corner leaves the other corner's rows alone.
int corner_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_GM_corner_item_s*>(client);
  MT_update_dialog_data(cb->dialog);
  apply_corner_sensitivity(cb->dialog, d->gm, *d);
  return 1;
}
// Attached to the type menu and the cleanup toggle, the two inputs of the fine-finish rules that
// lie within the corner itself.
int ff_corner_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_GM_ff_corner_item_s*>(client);
  MT_update_dialog_data(cb->dialog);
  apply_ff_corner_sensitivity(cb->dialog, d->gm, *d);
  return 1;
}
// Changes the label alone. The rules for the rows do not read the mode, so they need not be
// applied again.
int ff_corner_mode_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_ff_corner_item_s*>(client);
  // The new mode comes with the call; without a call record the toolkit is asked for it.
  const int mode = call ? call->int_value : mtAskItemInt(cb->dialog, d->mode_index);
  mtChangeItemLabel(cb->dialog, d->distance_index, mode == 1 ? "Adjust Distance" : "Cleanup Distance");
  return 1;
}

// Hands back the index it was given, so a caller can record the row, advance its counter and
// address the entry in one expression.
int add_corner_entry(MT_item_s* entries, int index, int kind, const char* label) {
  MT_initialize_item(&entries[index], kind, label);
  return index;
}

// Fills consecutive rows and answers the next free index. The stock side takes 11 rows and the
// offset side 12, one more for the type menu: from index 20 the answer is 31 or 32. Rows are bound
// to the form in the item data, which therefore has to be loaded first and must outlive the
// dialog's use of it.
int build_corner(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_GM_corner_item_s* d = corner_data(item);
  if (!d) return index;
  UI_GM_s* gm = UI_GM_of(dialog);
  // The end labels are shown while building corner 1 and not corner 2, so a dialog with both
  // corners asks for them once.
  if (d->corner == 1 && GM_ask_item_boundary(gm->current))
    UI_GM_show_member_end_labels(gm, GM_ask_item_boundary(gm->current));
  UI_GM_corner_form_s& f = d->form;
  int i = index;
  d->label_index = add_corner_entry(entries, i++, MT_KIND_LABEL, d->corner == 1 ? "Corner 1" : "Corner 2");
  if (d->offset_side) {
    MT_item_s& type = entries[d->type_index = add_corner_entry(entries, i++, MT_KIND_OPTION_MENU, "##440Type")];
    // The order is that of kMainCornerTypes: the position chosen is the form's type, which
    // to_record turns into the record's code.
    type.options = {"##58General", "Constant Radius/Chamfer", "Keep Tangent Point"};
    type.option_bitmaps = {"custom_corner_general", "custom_corner_constant_chamfer",
                           "custom_corner_keep_tangent_point"};
    type.int_value = &f.type;
  } else {
    d->type_index = -1;
  }
  MT_item_s& control = entries[d->control_index = add_corner_entry(entries, i++, MT_KIND_TOGGLE, "Control")];
  control.int_value = &f.control;
  MT_add_callback(&control, MT_REASON_VALUE_CHANGED, corner_changed, d);
  MT_item_s& control_type = entries[d->control_type_index = add_corner_entry(entries, i++, MT_KIND_OPTION_MENU, "")];
  // Positions 0 to 3 are the form's control types; round_edge and break_edge test these numbers,
  // so reordering the options would change the rules and the checks.
  control_type.options = {"Round Edge (Part)", "Break Edge (Part)", "Round Edge", "Break Edge"};
  control_type.int_value = &f.control_type;
  MT_add_callback(&control_type, MT_REASON_VALUE_CHANGED, corner_changed, d);
  MT_item_s& value = entries[d->value_index = add_corner_entry(entries, i++, MT_KIND_REAL, value_label(f.control_type))];
  value.real_value = &f.value;
  MT_item_s& custom = entries[d->custom_angle_index = add_corner_entry(entries, i++, MT_KIND_TOGGLE, "Custom Angle")];
  custom.int_value = &f.custom_angle;
  MT_add_callback(&custom, MT_REASON_VALUE_CHANGED, corner_changed, d);
  MT_item_s& reference = entries[d->reference_index = add_corner_entry(entries, i++, MT_KIND_OPTION_MENU, "")];
  // Position 0 is the current segment and 1 the neighbouring one. The neighbour is the previous
  // segment at corner 1 and the next at corner 2, but both store their choice in the same record
  // flag.
  reference.options = {"At current segment", d->corner == 1 ? "At previous segment" : "At next segment"};
  reference.option_bitmaps = {"custom_stock_angle_at_current",
                              d->corner == 1 ? "custom_stock_angle_at_previous" : "custom_stock_angle_at_next"};
  reference.int_value = &f.reference;
  MT_item_s& angle = entries[d->angle_index = add_corner_entry(entries, i++, MT_KIND_REAL, "")];
  angle.real_value = &f.angle;
  MT_item_s& feed = entries[d->feed_index = add_corner_entry(entries, i++, MT_KIND_TOGGLE, "Feed Rate")];
  feed.int_value = &f.feed_on;
  MT_add_callback(&feed, MT_REASON_VALUE_CHANGED, corner_changed, d);
  MT_item_s& unit = entries[d->unit_index = add_corner_entry(entries, i++, MT_KIND_OPTION_MENU, "")];
  // Units 2 gives the inch labels, anything else the millimetre ones. The order none, per minute,
  // per revolution has to match the unit codes 0, 1 and 2.
  if (acom().units == 2) unit.options = {"##771None", "IPM", "IPR"};
  else unit.options = {"##772None", "MMPM", "MMPR"};
  unit.int_value = &f.feed_unit;
  MT_item_s& rate = entries[d->rate_index = add_corner_entry(entries, i++, MT_KIND_REAL, "")];
  rate.real_value = &f.feed_rate;
  // An empty label closes the block, and its index marks the corner's last row.
  d->last_index = add_corner_entry(entries, i++, MT_KIND_LABEL, "");
  // The feed rows are hidden rather than left out: shown_form and show_corner address them without
  // a test, so their indexes must be valid on the offset side too.
  if (d->offset_side)
    for (MT_item_s* hidden : {&feed, &unit, &rate}) hidden->visible = false;
  return i;
}

// Always takes 8 rows, whichever the side: from index 31 the answer is 39. As with the main
// corners, the rows are bound to the form, so it must be loaded before the build.
int build_ff_corner(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_GM_ff_corner_item_s* d = ff_corner_data(item);
  if (!d) return index;
  UI_GM_ff_corner_form_s& f = d->form;
  int i = index;
  d->label_index = add_corner_entry(entries, i++, MT_KIND_LABEL, d->corner == 1 ? "Corner 1" : "Corner 2");
  MT_item_s& type = entries[d->type_index = add_corner_entry(entries, i++, MT_KIND_OPTION_MENU, "##441Type")];
  // The order is that of the options in kFfTypes. The rules compare the position with 1 and 2, the
  // two types that have an angle.
  type.options = {"##59General", "Angular Line", "Tangential Line", "Shorten Arc/Chamfer"};
  type.option_bitmaps = {"custom_corner_general", "custom_corner_angular_line", "custom_corner_tangential_line",
                         "custom_corner_shorten_arc"};
  type.int_value = &f.type;
  MT_add_callback(&type, MT_REASON_VALUE_CHANGED, ff_corner_changed, d);
  d->angle_label_index = add_corner_entry(entries, i++, MT_KIND_LABEL, "Angle");
  MT_item_s& reference = entries[d->reference_index = add_corner_entry(entries, i++, MT_KIND_OPTION_MENU, "")];
  reference.options = {"At current segment", d->corner == 1 ? "At previous segment" : "At next segment"};
  reference.option_bitmaps = {"custom_stock_angle_at_current",
                              d->corner == 1 ? "custom_stock_angle_at_previous" : "custom_stock_angle_at_next"};
  reference.int_value = &f.reference;
  MT_item_s& angle = entries[d->angle_index = add_corner_entry(entries, i++, MT_KIND_REAL, "")];
  angle.real_value = &f.angle;
  MT_item_s& cleanup = entries[d->cleanup_index = add_corner_entry(entries, i++, MT_KIND_TOGGLE, "Corner Cleanup")];
  cleanup.int_value = &f.cleanup;
  MT_add_callback(&cleanup, MT_REASON_VALUE_CHANGED, ff_corner_changed, d);
  MT_item_s& mode = entries[d->mode_index = add_corner_entry(entries, i++, MT_KIND_OPTION_MENU, "")];
  // Position 0 is Automatic, the reverse of the record, where a set flag means automatic; the
  // conversions turn it round.
  mode.options = {"Automatic", "Manual"};
  mode.int_value = &f.cleanup_mode;
  MT_add_callback(&mode, MT_REASON_VALUE_CHANGED, ff_corner_mode_changed, d);
  // The first label comes from the loaded mode; ff_corner_mode_changed keeps it in step when the
  // user picks another mode.
  MT_item_s& distance = entries[d->distance_index = add_corner_entry(
                                    entries, i++, MT_KIND_REAL, f.cleanup_mode == 1 ? "Adjust Distance" : "Cleanup Distance")];
  distance.real_value = &f.distance;
  return i;
}

// Pushes the item data's form into the toolkit (a member reached shows its corners).
void show_corner(MT_dialog_s* dialog, const UI_GM_corner_item_s& d) {
  // Pushes values and nothing else: which rows are open is decided separately by
  // apply_corner_sensitivity, which reads these values back from the toolkit.
  const UI_GM_corner_form_s& f = d.form;
  // Skipped on the stock side, where the type row does not exist.
  if (d.type_index >= 0) mtSetItemInt(dialog, d.type_index, f.type);
  mtSetItemInt(dialog, d.control_index, f.control);
  mtSetItemInt(dialog, d.control_type_index, f.control_type);
  mtSetItemReal(dialog, d.value_index, f.value);
  mtSetItemInt(dialog, d.custom_angle_index, f.custom_angle);
  mtSetItemInt(dialog, d.reference_index, f.reference);
  mtSetItemReal(dialog, d.angle_index, f.angle);
  mtSetItemInt(dialog, d.feed_index, f.feed_on);
  mtSetItemInt(dialog, d.unit_index, f.feed_unit);
  mtSetItemReal(dialog, d.rate_index, f.feed_rate);
}
// The item must be built, since every row index is used without a test.
void show_ff_corner(MT_dialog_s* dialog, const UI_GM_ff_corner_item_s& d) {
  const UI_GM_ff_corner_form_s& f = d.form;
  mtSetItemInt(dialog, d.type_index, f.type);
  mtSetItemInt(dialog, d.reference_index, f.reference);
  mtSetItemReal(dialog, d.angle_index, f.angle);
  mtSetItemInt(dialog, d.cleanup_index, f.cleanup);
  mtSetItemInt(dialog, d.mode_index, f.cleanup_mode);
  mtSetItemReal(dialog, d.distance_index, f.distance);
}

// The ignore-member item of the side: the member's corners are not checked when it is on.
bool ignored_member(MT_dialog_s* dialog, UI_GM_s* gm, bool offset_side) {
  // The stock and the offset side have an ignore item each, and the one for the other side has no
  // influence here.
  const int kind = offset_side ? UI_GM_IGNORE_MEMBER_OFFSET : UI_GM_IGNORE_MEMBER_STOCK;
  // Without the item there is no way to ignore the member on this side, so its corners do get
  // checked.
  if (!UI_GM_holds(gm, kind)) return false;
  int ignore = 0;
  UI_GM_ask_ignore_member_value(dialog, gm, kind, &ignore);
  return ignore == 1;
}

// The first fault of one main corner, as its line; null when it passes.
const char* corner_fault(const UI_GM_corner_form_s& f, int corner) {
  // The first index is the corner, the second the fault: radius, distance, angle.
  static const char* const kLines[2][3] = {
      {"Main Corner 1 Radius must not be negative.", "Main Corner 1 Distance must not be negative.",
       "Main Corner 1 Angle must be greater than 0 and less than 180 degrees."},
      {"Main Corner 2 Radius must not be negative.", "Main Corner 2 Distance must not be negative.",
       "Main Corner 2 Angle must be greater than 0 and less than 180 degrees."}};
  const char* const* lines = kLines[corner == 1 ? 0 : 1];
  // With Control off the other rows are closed, so whatever they hold cannot be a fault.
  if (!f.control) return nullptr;
  // Values are compared with a margin: one below zero by less than the tolerance still passes, so
  // rounding does not cause a refusal.
  const double tolerance = EQ_ask_length_tolerance();
  if (round_edge(f.control_type) && f.value < -tolerance) return lines[0];
  if (break_edge(f.control_type) && f.value < -tolerance) return lines[1];
  // The angle is the form's, in degrees, and is checked only when the custom angle is on. Both
  // ends are excluded: 0 and 180 are refused, 90 passes.
  if (break_edge(f.control_type) && f.custom_angle && (f.angle < tolerance || f.angle > 180.0 - tolerance))
    return lines[2];
  return nullptr;
}

}  // namespace

// ---- conversions ----------------------------------------------------------------------------------

void UI_GM_corner_to_dialog(const GM_APP_main_corner_data_s* r, UI_GM_corner_form_s* f) {
  // With either pointer null nothing is written, so the form keeps whatever it held.
  if (!r || !f) return;
  f->type = to_form(kMainCornerTypes, r->type, kCornerTypeOther);
  f->control = r->control_on ? 1 : 0;
  // Record 8 becomes 1, "Break Edge (Part)"; record 10 becomes 4; a code missing from the table,
  // such as 11, becomes 5.
  f->control_type = to_form(kControlTypes, r->control_type, kControlTypeOther);
  f->value = r->value;
  f->custom_angle = r->angle_on ? 1 : 0;
  f->angle = r->angle * kDegrees;
  f->reference = r->at_next_segment ? 1 : 0;
  f->feed_on = r->feed_on ? 1 : 0;
  f->feed_rate = r->feed_rate;
  f->feed_unit = unit_of(r->feed_unit);
}

// Writes a form back into the record it was made from. On entry the record must still hold the
// loaded values, because they tell which fields have changed.
void UI_GM_corner_from_dialog(const UI_GM_corner_form_s* f, GM_APP_main_corner_data_s* r) {
  if (!r || !f) return;
  UI_GM_corner_form_s shown;
  // Converts the untouched record once more for comparison. A record of type 2 shows as option 0;
  // if the form still says 0 the record keeps 2, where a plain conversion would make it 1.
  UI_GM_corner_to_dialog(r, &shown);
  // A value still as the record shows it keeps the record's own.
  if (f->type != shown.type) r->type = to_record(kMainCornerTypes, f->type, kCornerTypeBack);
  if (f->control != shown.control) r->control_on = f->control == 1 ? 1 : 0;
  if (f->control_type != shown.control_type)
    r->control_type = to_record(kControlTypes, f->control_type, kControlTypeBack);
  // The value needs no conversion, so it is copied without a comparison; the feed rate below is
  // treated the same way.
  r->value = f->value;
  if (f->custom_angle != shown.custom_angle) r->angle_on = f->custom_angle == 1 ? 1 : 0;
  // An angle left alone is not converted back, which spares it the rounding of a trip from radians
  // to degrees and back.
  if (f->angle != shown.angle) r->angle = f->angle / kDegrees;
  if (f->reference != shown.reference) r->at_next_segment = f->reference != 0 ? 1 : 0;
  if (f->feed_on != shown.feed_on) r->feed_on = f->feed_on == 1 ? 1 : 0;
  r->feed_rate = f->feed_rate;
  if (f->feed_unit != shown.feed_unit) r->feed_unit = unit_of(f->feed_unit);
}

void UI_GM_ff_corner_to_dialog(const GM_APP_fine_finish_corner_data_s* r, UI_GM_ff_corner_form_s* f) {
  if (!r || !f) return;
  f->type = to_form(kFfTypes, r->type, kFfTypeOther);
  f->angle = r->angle * kDegrees;
  f->reference = r->at_next_segment ? 1 : 0;
  f->cleanup = r->cleanup_on ? 1 : 0;
  // The flag is turned round here: automatic on gives position 0 of the mode menu and off gives 1,
  // Manual.
  f->cleanup_mode = r->automatic ? 0 : 1;
  f->distance = r->distance;
}

// Follows the same rule as UI_GM_corner_from_dialog: the record passed in must be the loaded one,
// and a field that still matches it is left alone.
void UI_GM_ff_corner_from_dialog(const UI_GM_ff_corner_form_s* f, GM_APP_fine_finish_corner_data_s* r) {
  if (!r || !f) return;
  UI_GM_ff_corner_form_s shown;
  UI_GM_ff_corner_to_dialog(r, &shown);
  // A record of type 6 changed to General gets 1, whereas a record whose unlisted code already
  // shows as General keeps that code.
  if (f->type != shown.type) r->type = to_record(kFfTypes, f->type, kFfTypeBack);
  if (f->angle != shown.angle) r->angle = f->angle / kDegrees;
  if (f->reference != shown.reference) r->at_next_segment = f->reference != 0 ? 1 : 0;
  if (f->cleanup != shown.cleanup) r->cleanup_on = f->cleanup == 1 ? 1 : 0;
  // Turned round again on the way back: position 0 sets the automatic flag, and any other position
  // clears it.
  if (f->cleanup_mode != shown.cleanup_mode) r->automatic = f->cleanup_mode == 0 ? 1 : 0;
  r->distance = f->distance;
}

// ---- item functions --------------------------------------------------------------------------------

void* UI_GM__cre_custom_corner_1(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return create_corner(dialog, item); }
void* UI_GM__cre_custom_corner_2(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) { return create_corner(dialog, item); }
// Loading goes from the working record to the form and storing goes the other way. Both corners
// call the same functions, and the item's kind picks the record.
int UI_GM__mto_custom_corner_1(UI_CSTD_s*, UI_CSTD_custom_item_s* item) { return load_corner(item); }
int UI_GM__mto_custom_corner_2(UI_CSTD_s*, UI_CSTD_custom_item_s* item) { return load_corner(item); }
int UI_GM__mfr_custom_corner_1(UI_CSTD_s*, UI_CSTD_custom_item_s* item) { return store_corner(item); }
int UI_GM__mfr_custom_corner_2(UI_CSTD_s*, UI_CSTD_custom_item_s* item) { return store_corner(item); }
int UI_GM__bld_custom_corner_1(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_corner(dialog, entries, item, index);
}
int UI_GM__bld_custom_corner_2(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return build_corner(dialog, entries, item, index);
}
void* UI_GM__cre_custom_finefinish_corner_1(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return create_ff_corner(dialog, item);
}
void* UI_GM__cre_custom_finefinish_corner_2(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return create_ff_corner(dialog, item);
}
int UI_GM__mto_custom_finefinish_corner_1(UI_CSTD_s*, UI_CSTD_custom_item_s* item) { return load_ff_corner(item); }
int UI_GM__mto_custom_finefinish_corner_2(UI_CSTD_s*, UI_CSTD_custom_item_s* item) { return load_ff_corner(item); }
int UI_GM__mfr_custom_finefinish_corner_1(UI_CSTD_s*, UI_CSTD_custom_item_s* item) { return store_ff_corner(item); }
int UI_GM__mfr_custom_finefinish_corner_2(UI_CSTD_s*, UI_CSTD_custom_item_s* item) { return store_ff_corner(item); }
int UI_GM__bld_custom_finefinish_corner_1(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item,
                                          int index) {
  return build_ff_corner(dialog, entries, item, index);
}
int UI_GM__bld_custom_finefinish_corner_2(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item,
                                          int index) {
  return build_ff_corner(dialog, entries, item, index);
}

// ---- sensitivity, reading, checks ---------------------------------------------------------------------

bool UI_GM_set_corner_sens(MT_dialog_s* dialog, UI_GM_s* gm, int kind) {
  UI_CSTD_custom_item_s* item = held_item(gm, kind);
  if (!dialog || !is_built(item) || !corner_data(item)) return false;
  apply_corner_sensitivity(dialog, gm, *corner_data(item));
  return true;
}

// The same for the fine-finish corners, whose item data has another structure; a main corner kind
// must not be passed here.
bool UI_GM_set_finefinish_corner_sens(MT_dialog_s* dialog, UI_GM_s* gm, int kind) {
  UI_CSTD_custom_item_s* item = held_item(gm, kind);
  if (!dialog || !is_built(item) || !ff_corner_data(item)) return false;
  apply_ff_corner_sensitivity(dialog, gm, *ff_corner_data(item));
  return true;
}

// Gives the corner as the dialog shows it at the moment, without storing it in the working
// records. False means that the item or the output is missing, and the output is then untouched.
bool UI_GM_read_corner_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, GM_APP_main_corner_data_s* corner) {
  UI_CSTD_custom_item_s* item = held_item(gm, kind);
  UI_GM_corner_item_s* d = corner_data(item);
  if (!d || !corner) return false;
  // An item that is held but not built has no rows to read, so the null dialog makes shown_form
  // fall back on the item data.
  const UI_GM_corner_form_s form = shown_form(is_built(item) ? dialog : nullptr, *d);
  *corner = d->loaded;
  // The output was just filled with the loaded record, which is the starting point the conversion
  // needs to recognise unchanged fields.
  UI_GM_corner_from_dialog(&form, corner);
  return true;
}

// The fine-finish counterpart: live values over a copy of the loaded record, with the working
// records left alone.
bool UI_GM_read_ff_corner_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, GM_APP_fine_finish_corner_data_s* corner) {
  UI_CSTD_custom_item_s* item = held_item(gm, kind);
  UI_GM_ff_corner_item_s* d = ff_corner_data(item);
  if (!d || !corner) return false;
  const UI_GM_ff_corner_form_s form = shown_ff_form(is_built(item) ? dialog : nullptr, *d);
  *corner = d->loaded;
  UI_GM_ff_corner_from_dialog(&form, corner);
  return true;
}

// Answers 1 when the corners pass and 0 after reporting a fault. Corner 1 is tested first and the
// check ends at the first fault, so the user sees one message at a time.
int UI_GM_check_corners(MT_dialog_s* dialog, UI_GM_s* gm) {
  if (!gm) return 1;
  const bool offset = offset_side_of(gm);
  if (ignored_member(dialog, gm, offset)) return 1;
  // The run's side decides which pair is checked; corners of the other side are not looked at.
  const int kinds[2] = {offset ? UI_GM_OFFSET_CORNER_1 : UI_GM_CORNER_1,
                        offset ? UI_GM_OFFSET_CORNER_2 : UI_GM_CORNER_2};
  for (int kind : kinds) {
    UI_CSTD_custom_item_s* item = held_item(gm, kind);
    const UI_GM_corner_item_s* d = corner_data(item);
    // A corner the dialog does not hold cannot be at fault, and the other one is still checked.
    if (!d) continue;
    // Tests the live values of a built item, so a fault is found even before the form has been
    // stored.
    if (const char* fault = corner_fault(shown_form(is_built(item) ? dialog : nullptr, *d), corner_number(kind))) {
      UI_GM_invalid_parameters(fault);
      return 0;
    }
  }
  return 1;
}

// Works like the check of the main corners, with the cleanup distance as the one value that can be
// at fault.
int UI_GM_check_finefinish_corners(MT_dialog_s* dialog, UI_GM_s* gm) {
  if (!gm) return 1;
  const bool offset = offset_side_of(gm);
  const int kinds[2] = {offset ? UI_GM_OFFSET_FINE_FINISH_CORNER_1 : UI_GM_FINE_FINISH_CORNER_1,
                        offset ? UI_GM_OFFSET_FINE_FINISH_CORNER_2 : UI_GM_FINE_FINISH_CORNER_2};
  static const char* const kLines[2] = {"Fine Finish Corner 1 Cleanup Distance must not be negative.",
                                        "Fine Finish Corner 2 Cleanup Distance must not be negative."};
  // The same condition that opens the fine-finish rows, so values in closed rows are not held
  // against the user.
  const bool on = UI_GM_ask_member_ignore(dialog, gm) == 0 && UI_GM_ask_finefinish_on(dialog, gm);
  for (int k = 0; k < 2; ++k) {
    UI_CSTD_custom_item_s* item = held_item(gm, kinds[k]);
    const UI_GM_ff_corner_item_s* d = ff_corner_data(item);
    if (!d) continue;
    const UI_GM_ff_corner_form_s f = shown_ff_form(is_built(item) ? dialog : nullptr, *d);
    // The distance counts only for Angular Line with cleanup on, the case in which its row is
    // open. A value below zero by no more than the tolerance passes.
    if (on && f.type == 1 && f.cleanup && f.distance < -EQ_ask_length_tolerance()) {
      UI_GM_invalid_parameters(kLines[k]);
      return 0;
    }
  }
  return 1;
}

// Shows a corner anew from the working records, for instance after they were filled for another
// member. The form is overwritten, so edits not yet stored are lost.
void UI_GM_show_corner_kind(MT_dialog_s* dialog, UI_GM_s* gm, int kind) {
  UI_CSTD_custom_item_s* item = held_item(gm, kind);
  // An item that is not built has no rows to write to, and a kind the dialog does not hold ends
  // here as well.
  if (!is_built(item)) return;
  switch (kind) {
    case UI_GM_CORNER_1: case UI_GM_CORNER_2: case UI_GM_OFFSET_CORNER_1: case UI_GM_OFFSET_CORNER_2:
      // Loading has to come first, because show_corner pushes the form and not the record.
      load_corner(item);
      show_corner(dialog, *corner_data(item));
      break;
    // Everything else is treated as a fine-finish corner, so a kind that is no corner at all must
    // not be passed.
    default:
      load_ff_corner(item);
      show_ff_corner(dialog, *ff_corner_data(item));
      break;
  }
}
