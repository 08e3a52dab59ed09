// The turning stock and offset items (kinds 31 and 30) of the boundary-list
// dialog: record and dialog form both ways, the fields each mode shows, and
// the variable table of up to 100 rows held in the dialog context and
// edited in a tree list with Add, Modify and Delete.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "geometry/ui_gm_app_data.hpp"
#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_member_items.hpp"
#include "geometry/ui_gm_turn_items.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/cammat.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/parts.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/easy_tree_list.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "host/units.hpp"
#include "tools/ui_tool_tracking.hpp"

namespace {

// Compares positions and distances typed in the row fields with the kept row when the list
// selection moves away.
constexpr double turn_kPositionTolerance = 1e-11;
// Besides comparing rates, this is the smallest feed rate that counts as set: a stored rate within
// it loads as feed off, and Add and Modify refuse a row whose feed is on with a rate below it.
constexpr double turn_kFeedTolerance = 1e-16;
constexpr double turn_kDegrees = 180.0 / 3.14159265358979323846;

UI_GM_turn_item_s* turn_item_data(UI_CSTD_custom_item_s* item) {
  return item ? static_cast<UI_GM_turn_item_s*>(item->data) : nullptr;
}
UI_CSTD_custom_item_s* turn_held_item(UI_GM_s* gm, int kind) {
  return gm ? UI_CSTD_entry<49>(&gm->base)(&gm->base, kind) : nullptr;
}
// The toolkit item has its own first index, apart from the one in UI_GM_turn_item_s. Callers that
// read live fields test both, so a form not yet built is answered from the stored values.
bool turn_item_built(const UI_CSTD_custom_item_s* item) { return item && item->first_index != UI_CSTD_kNoIndex; }
// Turns a UI_GM_TURN_ entry number into a dialog index. It holds good only after turn_build_turn
// has set first_index; until then that is -1.
int turn_at(const UI_GM_turn_item_s& d, int turn_entry) { return d.first_index + turn_entry; }
// Legacy is the last choice of both method menus, but the offset menu has Tolerance before it, so
// its index is 2 there and 1 for stock.
bool turn_legacy_method(int side, int method) { return side ? method == 2 : method == 1; }
GM_APP_ofs_s& turn_record_of(UI_GM_s* gm, int side) {
  return side ? gm->working_data->offset_data : gm->working_data->stock_data;
}
ZQS::EASYTL_app* turn_list_of(const UI_GM_s* gm) { return static_cast<ZQS::EASYTL_app*>(gm->variable_list); }
bool turn_inch_part() { return PART_ask_units_of_part(CONTEXT_ask_work_part()) == PART_UNITS_INCH; }

// The form fields of a record (the table aside).
void turn_form_of(int side, const GM_APP_ofs_s& r, UI_GM_turn_item_s* d) {
  // Any nonzero flag becomes exactly 1, since the store step compares apply with this value and
  // writes the record flag only for 1.
  d->apply = r.on ? 1 : 0;
  // The record numbers General 1, Legacy 2 and Tolerance 3, while the offset menu runs General,
  // Tolerance, Legacy. So record 3 becomes menu 1, record 2 stays 2, and an unknown number falls
  // back to General.
  if (side) d->method = r.method == 2 ? 2 : r.method == 3 ? 1 : 0;
  else d->method = r.method == 2 ? 1 : 0;
  // Record modes 1 to 5 are menu entries 0 to 4: a record mode of 4 becomes 3, Conical. A number
  // out of that range shows as Constant.
  d->mode = r.mode >= 2 && r.mode <= 5 ? r.mode - 1 : 0;
  // The record has one value for two form fields. Mode 3, Vector and Distance, puts it in
  // vector_distance, the other modes in distance, and the unused field is set to 0.
  if (r.mode == 3) {
    d->vector_distance = r.value;
    d->distance = 0.0;
  } else {
    // The record holds the nominal value even when it was entered as a diameter, so a stored 2.5
    // with the diameter flag shows as 5.0.
    d->distance = r.diameter == 1 ? r.value * 2.0 : r.value;
    d->vector_distance = 0.0;
  }
  d->entry_mode = r.diameter == 1 ? 1 : 0;
  d->vector = r.direction;
  d->axial = r.first_distance;
  d->radial = r.second_distance;
  d->start = r.conical_start;
  d->end = r.conical_end;
}

// The rows a table shows for a member of length `length`; answers the count.
int turn_rows_of(const GM_APP_variable_ofs_s& table, double length, UI_GM_variable_row_s* rows) {
  // The stored count is forced into 0 to UI_GM_kVariableRows before it indexes the entries or the
  // caller's array, which must have room for that many rows.
  const int count = std::clamp(table.count, 0, UI_GM_kVariableRows);
  const bool percentage = table.position_mode == 1;
  double previous = 0.0;
  for (int i = 0; i < count; ++i) {
    const GM_APP_variable_entry_s& e = table.entries[i];
    UI_GM_variable_row_s& row = rows[i];
    row = UI_GM_variable_row_s{};
    row.sum_percentage = 100.0 * e.position;
    row.sum_length = e.position * length;
    // Stored positions are fractions of the member measured from its start. Percentage mode shows
    // them so, but Length mode shows the step from the row before: with length 50, fractions 0.2
    // and 0.5 give sums 10 and 25 and row positions 10 and 15.
    row.position = percentage ? 100.0 * e.position : row.sum_length - previous;
    previous = row.sum_length;
    row.distance = e.distance;
    // A rate of practically zero is how the record says that the feed is off. Such a row keeps the
    // default unit and rate.
    if (std::fabs(e.feed_rate) > turn_kFeedTolerance) {
      row.feed_on = 1;
      row.feed_rate = e.feed_rate;
      row.feed_unit = e.feed_unit;
    }
  }
  // An empty table still yields one default row, so the answer is at least 1 and callers may read
  // rows[0] without a test.
  if (count > 0) return count;
  rows[0] = UI_GM_variable_row_s{};
  return 1;
}

// The two sums are left out because they are derived from the positions. Exact comparison works
// because untouched rows come from the same turn_rows_of calculation with the same inputs.
bool turn_same_row(const UI_GM_variable_row_s& a, const UI_GM_variable_row_s& b) {
  return a.position == b.position && a.distance == b.distance && a.feed_on == b.feed_on &&
         a.feed_rate == b.feed_rate && a.feed_unit == b.feed_unit;
}

// The row fields as the dialog shows them now.
UI_GM_variable_row_s turn_shown_row(MT_dialog_s* dialog, const UI_GM_turn_item_s& d) {
  // The sums stay at their initial values here; UI_GM_refresh_variable_list works them out once
  // the row is in the table.
  UI_GM_variable_row_s row{};
  row.position = mtAskItemReal(dialog, turn_at(d, UI_GM_TURN_ROW_POSITION));
  row.distance = mtAskItemReal(dialog, turn_at(d, UI_GM_TURN_ROW_DISTANCE));
  row.feed_on = mtAskItemInt(dialog, turn_at(d, UI_GM_TURN_ROW_FEED));
  row.feed_unit = mtAskItemInt(dialog, turn_at(d, UI_GM_TURN_ROW_UNIT));
  row.feed_rate = mtAskItemReal(dialog, turn_at(d, UI_GM_TURN_ROW_RATE));
  return row;
}

// Row position and feed toggle for any row but the first; unit and rate when that row's feed is on.
void turn_row_field_sensitivity(MT_dialog_s* dialog, const UI_GM_turn_item_s& d, int row, bool feed_on) {
  // Row 0 is the fixed first row, so its position and feed stay closed. A row of -1, meaning no
  // selection, is treated the same way.
  const bool later = row > 0;
  mtChangeItemSensitivity(dialog, turn_at(d, UI_GM_TURN_ROW_POSITION), later);
  mtChangeItemSensitivity(dialog, turn_at(d, UI_GM_TURN_ROW_FEED), later);
  mtChangeItemSensitivity(dialog, turn_at(d, UI_GM_TURN_ROW_UNIT), later && feed_on);
  mtChangeItemSensitivity(dialog, turn_at(d, UI_GM_TURN_ROW_RATE), later && feed_on);
}

// row_fields is the dialog index of the Position Mode entry. The additions 1 to 5 rely on
// turn_build_turn placing position, distance, feed toggle, unit and rate directly after it in that
// order.
void turn_show_row_fields(MT_dialog_s* dialog, UI_GM_s* gm, int row_fields) {
  mtSetItemInt(dialog, row_fields, gm->position_mode);
  // The position mode belongs to the whole table and is set even without a valid selection; the
  // row fields are then left as they are.
  if (gm->selected_row < 0 || gm->selected_row >= gm->row_count) return;
  const UI_GM_variable_row_s& row = gm->rows[gm->selected_row];
  mtSetItemReal(dialog, row_fields + 1, row.position);
  mtSetItemReal(dialog, row_fields + 2, row.distance);
  mtSetItemInt(dialog, row_fields + 3, row.feed_on);
  mtSetItemInt(dialog, row_fields + 4, row.feed_unit);
  mtSetItemReal(dialog, row_fields + 5, row.feed_rate);
}

std::string turn_fixed(double value) {
  char text[64];
  // Four decimals are for the list text alone, as gm->rows keeps full precision. snprintf cuts a
  // very large number off at the buffer size instead of writing past it.
  std::snprintf(text, sizeof text, "%7.4f", value);
  return text;
}

// ---- the list ---------------------------------------------------------------------------------------

void turn_list_event(void* client, int event, std::uint32_t key) {
  auto* d = static_cast<UI_GM_turn_item_s*>(client);
  UI_GM_s* gm = d->gm;
  ZQS::EASYTL_app* app = turn_list_of(gm);
  MT_dialog_s* dialog = d->dialog;
  // Row keys are the row index plus one, so key 0 names no row. The dialog is null before the list
  // is created and after it is destroyed, and events are ignored then.
  if (!app || !dialog || key == 0) return;
  const int row = static_cast<int>(key) - 1;
  switch (event) {
    case ZQS::EASYTL_app::kEventLeaving: {
      // held carries the user's answer from this event to the deselect and select events that
      // follow. It is cleared first so that an earlier answer can't block a new move.
      d->held = false;
      if (gm->selected_row < 0 || gm->selected_row >= gm->row_count) return;
      // The fields may hold edits that were never put into the table with Modify. They are
      // compared within tolerances, and the user is asked only when something differs.
      const UI_GM_variable_row_s shown = turn_shown_row(dialog, *d);
      const UI_GM_variable_row_s& kept = gm->rows[gm->selected_row];
      const bool same = std::fabs(shown.position - kept.position) <= turn_kPositionTolerance &&
                        std::fabs(shown.distance - kept.distance) <= turn_kPositionTolerance &&
                        std::fabs(shown.feed_rate - kept.feed_rate) <= turn_kFeedTolerance &&
                        shown.feed_on == kept.feed_on && shown.feed_unit == kept.feed_unit;
      // An answer of 0 means that the edits are to be kept, so the move to another row is undone
      // by the next two events.
      if (!same) d->held = UI_GM_ask_discard_modified_values() == 0;
      return;
    }
    case ZQS::EASYTL_app::kEventDeselected:
      // The row being left is marked again, because its unsaved edits are still in the fields.
      if (d->held) app->SelectRow(key);
      return;
    case ZQS::EASYTL_app::kEventSelected:
      if (d->held) {
        // The row the user keeps stays the selected one.
        app->SelectRow(static_cast<std::uint32_t>(gm->selected_row + 1));
        d->held = false;
      } else if (row < gm->row_count) {
        // selected_row changes before the fields are filled, since turn_show_row_fields reads the
        // row through it. In the held case neither happens, so the typed values survive.
        gm->selected_row = row;
        turn_show_row_fields(dialog, gm, turn_at(*d, UI_GM_TURN_POSITION_MODE));
      }
      // This runs for the held case too and uses gm->selected_row, not the clicked row, because
      // the fields belong to the selected one.
      turn_row_field_sensitivity(dialog, *d, gm->selected_row,
                            gm->selected_row >= 0 && gm->rows[gm->selected_row].feed_on != 0);
      return;
    default: return;
  }
}

int turn_list_created(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_GM_turn_item_s*>(client);
  if (!d || !cb || !cb->dialog) return 0;
  UI_GM_s* gm = d->gm;
  // List events bring no dialog with them, so turn_list_event takes it from here.
  d->dialog = cb->dialog;
  d->held = false;
  // The context has one list pointer, so a list left from an earlier creation is deleted before
  // the pointer is overwritten.
  if (ZQS::EASYTL_app* old = turn_list_of(gm)) old->Delete();
  ZQS::EASYTL_app* app = ZQS::EASYTL_appFactory::Create(d->side ? "Variable Offset" : "Variable Stock");
  gm->variable_list = app;
  // Column 0 gets its title from UI_GM_refresh_variable_list, because that depends on the position
  // mode. The order of the columns must match the cell numbers used there.
  app->AddColumn("", 85);
  app->AddColumn(turn_inch_part() ? "Sum inch" : "Sum mm", 60);
  app->AddColumn("Sum %", 60);
  app->AddColumn("Distance", 60);
  app->AddColumn("Feed Rate", 60);
  app->AddColumn("Unit", 40);
  app->SetEventCallback(turn_list_event, d);
  // Taken before the refill below, which selects row 0 itself and sets the flag again.
  bool first_row = gm->selected_row == 0;
  // The table is never shown empty: a first default row is made, so that Add has a row to insert
  // after and the fields have something to show.
  if (gm->row_count <= 0) {
    gm->rows[0] = UI_GM_variable_row_s{};
    gm->row_count = 1;
    gm->selected_row = 0;
    gm->position_mode = 0;
    first_row = true;
  }
  if (first_row) turn_row_field_sensitivity(cb->dialog, *d, 0, false);
  // Runs after the list pointer is set, since the refresh does nothing without it. The final 1
  // also fills the row fields.
  UI_GM_refresh_variable_list(gm, cb->dialog, turn_at(*d, UI_GM_TURN_POSITION_MODE), 1);
  return 1;
}

int turn_list_destroyed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_GM_turn_item_s*>(client);
  if (!d) return 0;
  if (ZQS::EASYTL_app* app = turn_list_of(d->gm)) app->Delete();
  // The null list pointer makes later refreshes return -1, and the null dialog makes late list
  // events return at once.
  d->gm->variable_list = nullptr;
  d->dialog = nullptr;
  return 1;
}

// ---- callbacks of the fields ------------------------------------------------------------------------

void turn_offset_corner_types(MT_dialog_s* dialog, UI_GM_s* gm, int side) {
  // Corner types are tied to the offset alone, so the stock item leaves them untouched.
  if (!side) return;
  UI_GM_set_corner_sens(dialog, gm, UI_GM_OFFSET_CORNER_1);
  UI_GM_set_corner_sens(dialog, gm, UI_GM_OFFSET_CORNER_2);
}

int turn_toggle_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_turn_item_s*>(client);
  const int kind = d->side ? UI_GM_TURN_MEMBER_OFFSET : UI_GM_TURN_MEMBER_STOCK;
  UI_GM_set_turn_sens(cb->dialog, d->gm, kind, d->side);
  turn_offset_corner_types(cb->dialog, d->gm, d->side);
  const bool on = (call ? call->int_value : mtAskItemInt(cb->dialog, turn_at(*d, UI_GM_TURN_APPLY))) != 0;
  // The suggested entry mode is offered only while the distance is still zero. A value already
  // entered would change its meaning if Nominal turned into Diameter under it.
  if (on && UI_GM_member_suggests_diameter(d->gm) &&
      std::fabs(mtAskItemReal(cb->dialog, turn_at(*d, UI_GM_TURN_DISTANCE))) <= EQ_ask_length_tolerance()) {
    mtSetItemInt(cb->dialog, turn_at(*d, UI_GM_TURN_ENTRY_MODE), d->suggested_entry_mode);
    // Kept in step with the menu, so that turn_entry_mode_changed sees the next real change and
    // scales the distance once.
    d->current_entry_mode = d->suggested_entry_mode;
  }
  return 1;
}

int turn_method_or_mode_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_GM_turn_item_s*>(client);
  // Method and mode share this callback because UI_GM_set_turn_sens reads both from the dialog and
  // works out the whole form again.
  UI_GM_set_turn_sens(cb->dialog, d->gm, d->side ? UI_GM_TURN_MEMBER_OFFSET : UI_GM_TURN_MEMBER_STOCK, d->side);
  turn_offset_corner_types(cb->dialog, d->gm, d->side);
  return 1;
}

int turn_entry_mode_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_turn_item_s*>(client);
  const int mode = call ? call->int_value : mtAskItemInt(cb->dialog, turn_at(*d, UI_GM_TURN_ENTRY_MODE));
  // Without this test a repeated callback for the same mode would scale the distance twice.
  if (mode == d->current_entry_mode) return 1;
  const double shown = mtAskItemReal(cb->dialog, turn_at(*d, UI_GM_TURN_DISTANCE));
  // The displayed number is converted so that the nominal distance stays the same: a nominal 3.0
  // becomes 6.0 as a diameter, and switching back gives 3.0 again.
  mtSetItemReal(cb->dialog, turn_at(*d, UI_GM_TURN_DISTANCE), mode == 1 ? shown * 2.0 : shown / 2.0);
  d->current_entry_mode = mode;
  // For members that suggest a diameter, the user's own choice replaces the suggestion the next
  // time Apply is switched on with a zero distance.
  if (UI_GM_member_suggests_diameter(d->gm)) d->suggested_entry_mode = mode;
  return 1;
}

int turn_vector_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_GM_turn_item_s*>(client);
  UI_DIRR_options_s options;
  UI_DIRR_init_options(&options);
  options.title = "Specify Offset vector";
  tag_t direction = NULL_TAG;
  // Only a direction made is taken: Cancel and Back keep the vector.
  if (UI_DIRR_construct("Specify Offset vector", &options, &direction) == MT_ANSWER_OK && direction != NULL_TAG) {
    d->vector = direction;
    // The context holds the direction as well as the item, and turn_build_turn sets it the same
    // way, so both have to change together.
    d->gm->direction = direction;
    double angle = 0.0;
    if (UI_GM_vector_angle(direction, &angle) == 0) d->vector_angle = angle;
    mtSetItemReal(cb->dialog, turn_at(*d, UI_GM_TURN_VECTOR_ANGLE), d->vector_angle);
  }
  // The run loop stores the dialog and shows it again.
  mtEndEventLoop(cb->dialog, turn_at(*d, UI_GM_TURN_VECTOR_BUTTON));
  return 1;
}

int turn_position_mode_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_turn_item_s*>(client);
  d->gm->position_mode = call ? call->int_value : mtAskItemInt(cb->dialog, turn_at(*d, UI_GM_TURN_POSITION_MODE));
  // Changing the mode doesn't convert the rows. A position of 25 entered as a length is read as 25
  // percent from now on, and the list recalculates its sums. With 0 the refresh doesn't write the
  // row fields itself.
  UI_GM_refresh_variable_list(d->gm, cb->dialog, turn_at(*d, UI_GM_TURN_POSITION_MODE), 0);
  return 1;
}

int turn_row_feed_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_turn_item_s*>(client);
  // No test for the first row is made here, because its feed toggle is closed and the user can't
  // change it.
  const bool on = (call ? call->int_value : mtAskItemInt(cb->dialog, turn_at(*d, UI_GM_TURN_ROW_FEED))) != 0;
  mtChangeItemSensitivity(cb->dialog, turn_at(*d, UI_GM_TURN_ROW_UNIT), on);
  mtChangeItemSensitivity(cb->dialog, turn_at(*d, UI_GM_TURN_ROW_RATE), on);
  return 1;
}

int turn_row_button_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_turn_item_s*>(client);
  // The numbers follow the order of Add, Modify and Delete in the button box. Without call data
  // the button is -1 and nothing happens.
  const int button = call ? call->int_value : -1;
  bool changed = false;
  if (button == 0) changed = UI_GM_add_variable_row(cb->dialog, d);
  else if (button == 1) changed = UI_GM_modify_variable_row(cb->dialog, d);
  else if (button == 2) {
    UI_GM_delete_variable_row(cb->dialog, d);
    changed = true;  // the list shows the selection moved back even when row 0 stays
  }
  // A refused Add or Modify returns false and skips the refresh, so what the user typed stays in
  // the fields for correction.
  if (changed) UI_GM_refresh_variable_list(d->gm, cb->dialog, turn_at(*d, UI_GM_TURN_POSITION_MODE), 1);
  return 1;
}

// ---- item functions ---------------------------------------------------------------------------------

void* turn_create_turn(UI_CSTD_s* dialog, int side) {
  // The item comes from the dialog's pool, so nothing in this code frees it. A failed allocation
  // gives null, which the other item functions accept through turn_item_data.
  auto* d = HOST_POOL_NEW(UI_GM_turn_item_s, dialog->pool);
  if (!d) return nullptr;
  *d = UI_GM_turn_item_s{};
  d->gm = UI_GM_of(dialog);
  d->side = side;
  d->first_index = -1;
  // Rows, selection and position mode live in the dialog context and not in the item, so stock and
  // offset work on the same table. Creating an item of either kind starts it empty with nothing
  // selected.
  d->gm->row_count = 0;
  d->gm->selected_row = -1;
  d->gm->position_mode = 0;
  d->current_entry_mode = 0;
  d->suggested_entry_mode = UI_GM_initial_suggested_entry_mode();
  return d;
}

int turn_load_turn(UI_CSTD_custom_item_s* item) {
  // The side stored at creation chooses between the stock and the offset record. An item without
  // data is skipped but still answers 1.
  if (UI_GM_turn_item_s* d = turn_item_data(item)) UI_GM_turn_ofs_to_dialog(d->gm, d->side, &turn_record_of(d->gm, d->side), d);
  return 1;
}

int turn_store_turn(UI_CSTD_custom_item_s* item) {
  UI_GM_turn_item_s* d = turn_item_data(item);
  if (!d) return 1;
  // Starts from the record as loaded, so values the form has no field for are carried through. The
  // working data is replaced only when the copy is complete.
  GM_APP_ofs_s record = d->loaded;
  UI_GM_turn_ofs_from_dialog(d->gm, d->side, d, &record);
  turn_record_of(d->gm, d->side) = record;
  return 1;
}

MT_item_s& turn_entry(MT_item_s* entries, int index, int kind, const char* label) {
  MT_initialize_item(&entries[index], kind, label);
  return entries[index];
}

// Fills consecutive entries from index i and returns the next free index. The additions 0 to 21
// must agree with the UI_GM_TURN_ numbers, because callbacks and sensitivity code find the fields
// through turn_at.
int turn_build_turn(MT_item_s* entries, UI_CSTD_custom_item_s* item, int i) {
  UI_GM_turn_item_s* d = turn_item_data(item);
  if (!d) return i;
  UI_GM_s* gm = d->gm;
  const bool offset = d->side != 0;
  d->first_index = i;
  // Gives the context the loaded vector, so it agrees with the item before the vector button is
  // used.
  gm->direction = d->vector;
  MT_item_s& toggle = turn_entry(entries, i, MT_KIND_TOGGLE, offset ? "Apply Member Offset" : "Apply Member Stock");
  toggle.int_value = &d->apply;
  MT_add_callback(&toggle, MT_REASON_VALUE_CHANGED, turn_toggle_changed, d);
  MT_item_s& method = turn_entry(entries, i + 1, MT_KIND_OPTION_MENU, offset ? "Offset Method" : "Stock Method");
  method.options = offset ? std::vector<std::string>{"##64General", "Tolerance", "Legacy"}
                          : std::vector<std::string>{"##63General", "Legacy"};
  method.int_value = &d->method;
  MT_add_callback(&method, MT_REASON_VALUE_CHANGED, turn_method_or_mode_changed, d);
  MT_item_s& mode = turn_entry(entries, i + 2, MT_KIND_OPTION_MENU, offset ? "Offset Mode" : "Stock Mode");
  mode.options = {"##125Constant", "Axial and Radial", "Vector and Distance", "Conical", "##18Variable"};
  mode.int_value = &d->mode;
  MT_add_callback(&mode, MT_REASON_VALUE_CHANGED, turn_method_or_mode_changed, d);
  MT_item_s& entry_mode = turn_entry(entries, i + 3, MT_KIND_OPTION_MENU, "");
  entry_mode.options = {"Nominal", "Diameter"};
  entry_mode.int_value = &d->entry_mode;
  MT_add_callback(&entry_mode, MT_REASON_VALUE_CHANGED, turn_entry_mode_changed, d);
  turn_entry(entries, i + 4, MT_KIND_REAL, "Distance").real_value = &d->distance;
  // A second Distance entry with its own variable: the first is scaled by the Nominal or Diameter
  // choice, this one never is. UI_GM_set_turn_sens shows only one of the two at a time.
  turn_entry(entries, i + 5, MT_KIND_REAL, "Distance").real_value = &d->vector_distance;
  turn_entry(entries, i + 6, MT_KIND_LABEL, "Vector");
  MT_item_s& button = turn_entry(entries, i + 7, MT_KIND_BUTTON, "Vector");
  button.pixmap = "infervector_lc.bmp";
  MT_add_callback(&button, MT_REASON_ACTIVATED, turn_vector_pressed, d);
  turn_entry(entries, i + 8, MT_KIND_REAL, "").real_value = &d->vector_angle;
  turn_entry(entries, i + 9, MT_KIND_LABEL, " ");
  turn_entry(entries, i + 10, MT_KIND_REAL, "Axial Distance").real_value = &d->axial;
  turn_entry(entries, i + 11, MT_KIND_REAL, "Radial Distance").real_value = &d->radial;
  turn_entry(entries, i + 12, MT_KIND_REAL, "Start Distance").real_value = &d->start;
  turn_entry(entries, i + 13, MT_KIND_REAL, "End Distance").real_value = &d->end;
  MT_item_s& list = turn_entry(entries, i + 14, MT_KIND_TREE, "");
  list.height = 150;
  // The list is made when the toolkit creates the tree entry, and the destroyed callback below
  // removes it again; both work on this item.
  MT_add_callback(&list, MT_REASON_CREATED, turn_list_created, d);
  MT_add_callback(&list, MT_REASON_DESTROYED, turn_list_destroyed, d);
  MT_item_s& position_mode = turn_entry(entries, i + 15, MT_KIND_OPTION_MENU, "Position Mode");
  position_mode.options = {"Length", "Percentage"};
  position_mode.int_value = &d->position_mode;
  MT_add_callback(&position_mode, MT_REASON_VALUE_CHANGED, turn_position_mode_changed, d);
  turn_entry(entries, i + 16, MT_KIND_REAL, "##70Position").real_value = &d->row_position;
  turn_entry(entries, i + 17, MT_KIND_REAL, "Distance").real_value = &d->row_distance;
  MT_item_s& feed = turn_entry(entries, i + 18, MT_KIND_TOGGLE, "Feed Rate");
  feed.int_value = &d->row_feed;
  MT_add_callback(&feed, MT_REASON_VALUE_CHANGED, turn_row_feed_changed, d);
  MT_item_s& unit = turn_entry(entries, i + 19, MT_KIND_OPTION_MENU, "");
  // Both menus have the same order, so the stored feed_unit is 0, 1 or 2 in either unit system.
  // UI_GM_refresh_variable_list turns these numbers back into text.
  if (acom().units == 2) unit.options = {"##775None", "IPM", "IPR"};
  else unit.options = {"##776None", "MMPM", "MMPR"};
  unit.int_value = &d->row_unit;
  turn_entry(entries, i + 20, MT_KIND_REAL, "").real_value = &d->row_rate;
  MT_item_s& buttons = turn_entry(entries, i + 21, MT_KIND_BUTTON_BOX, "");
  buttons.options = {"Add", "Modify", "Delete"};
  MT_add_callback(&buttons, MT_REASON_ACTIVATED, turn_row_button_pressed, d);
  // What the toolkit shows first follows the sensitivity rules of the form.
  // The ignore state is applied by the sensitivity refresh once the dialog is up.
  const bool on = d->apply != 0;
  // Everything after the Apply toggle follows it, except the vector angle and the blank label.
  // Mode is then closed again for Legacy, so that line has to come after the loop.
  for (int k = UI_GM_TURN_METHOD; k < UI_GM_TURN_ENTRIES; ++k)
    if (k != UI_GM_TURN_VECTOR_ANGLE && k != UI_GM_TURN_BLANK) entries[i + k].sensitive = on;
  entries[i + UI_GM_TURN_MODE].sensitive = on && !turn_legacy_method(d->side, d->method);
  entries[i + UI_GM_TURN_VECTOR_ANGLE].sensitive = false;
  return i + UI_GM_TURN_ENTRIES;
}

}  // namespace

// ---- conversions and the table ----------------------------------------------------------------------------

double UI_GM_current_member_length(UI_GM_s* gm) {
  // An answer of 0.0 means that no length is known. Callers use it to show zero sums and to refuse
  // to store positions entered as lengths.
  if (!gm || !gm->current_member) return 0.0;
  BND_boundary_s* b = GM_ask_item_boundary(gm->current);
  return b ? BND_ask_member_length(b->members, gm->current_member) : 0.0;
}

void UI_GM_load_variable_table(UI_GM_s* gm, const GM_APP_variable_ofs_s* table) {
  if (!gm || !table) return;
  // turn_rows_of gives at least one row, which makes the selection of row 0 below valid even for
  // an empty stored table.
  gm->row_count = turn_rows_of(*table, UI_GM_current_member_length(gm), gm->rows);
  gm->selected_row = 0;
  gm->position_mode = table->position_mode == 1 ? 1 : 0;
}

void UI_GM_turn_ofs_to_dialog(UI_GM_s* gm, int side, const GM_APP_ofs_s* record, UI_GM_turn_item_s* item) {
  if (!record || !item) return;
  // The complete record is kept as the base for storing and for UI_GM_read_turn_item, since the
  // form shows only part of it.
  item->loaded = *record;
  turn_form_of(side, *record, item);
  // Must match the loaded menu value, or the first change of entry mode would be ignored or scaled
  // the wrong way.
  item->current_entry_mode = item->entry_mode;
  item->vector_angle = 0.0;
  double angle = 0.0;
  // With no usable direction, or one along Z, the angle stays at the 0.0 set above.
  if (UI_GM_vector_angle(item->vector, &angle) == 0) item->vector_angle = angle;
  if (!gm) return;
  UI_GM_load_variable_table(gm, &record->variable);
  item->position_mode = gm->position_mode;
  const UI_GM_variable_row_s& row = gm->rows[0];
  item->row_position = row.position;
  item->row_distance = row.distance;
  item->row_feed = row.feed_on;
  item->row_unit = row.feed_unit;
  item->row_rate = row.feed_rate;
}

void UI_GM_turn_ofs_from_dialog(UI_GM_s* gm, int side, const UI_GM_turn_item_s* item, GM_APP_ofs_s* record) {
  if (!item || !record) return;
  // A form left as the record shows it keeps the record as it is (also
  // values the form has no entry for); a changed form converts every field.
  UI_GM_turn_item_s was{};
  // Converts the incoming record as loading did. An untouched field therefore matches exactly, and
  // a rounded trip through the form can't alter the record.
  turn_form_of(side, *record, &was);
  const bool unchanged = item->apply == was.apply && item->method == was.method && item->mode == was.mode &&
                         item->distance == was.distance && item->vector_distance == was.vector_distance &&
                         item->entry_mode == was.entry_mode && item->vector == was.vector &&
                         item->axial == was.axial && item->radial == was.radial && item->start == was.start &&
                         item->end == was.end;
  if (!unchanged) {
    record->on = item->apply == 1 ? 1 : 0;
    // The reverse of turn_form_of: offset menu entries 0, 1 and 2 become record methods 1, 3 and
    // 2, and stock entries 0 and 1 become 1 and 2.
    record->method = side ? (item->method == 1 ? 3 : item->method == 2 ? 2 : 1) : (item->method == 1 ? 2 : 1);
    record->mode = item->mode >= 1 && item->mode <= 4 ? item->mode + 1 : 1;
    // The single record value comes from the field that the mode uses. A diameter is halved back
    // to nominal, so 5.0 is stored as 2.5, while the vector distance is stored as typed.
    record->value = item->mode == 2 ? item->vector_distance
                                    : (item->entry_mode == 1 ? item->distance / 2.0 : item->distance);
    record->diameter = item->entry_mode;
    record->direction = item->vector;
    record->first_distance = item->axial;
    record->second_distance = item->radial;
    record->conical_start = item->start;
    record->conical_end = item->end;
  }
  if (!gm) return;
  // The table: kept as stored while the rows are those it shows.
  const double length = UI_GM_current_member_length(gm);
  UI_GM_variable_row_s shown[UI_GM_kVariableRows];
  // Rebuilds the rows that the stored table would show. If the edited rows equal them, the table
  // is kept, which avoids rounding from fraction to length and back.
  const int count = turn_rows_of(record->variable, length, shown);
  const int rows = std::clamp(gm->row_count, 0, UI_GM_kVariableRows);
  bool same = rows == count && gm->position_mode == (record->variable.position_mode == 1 ? 1 : 0);
  for (int i = 0; same && i < rows; ++i) same = turn_same_row(shown[i], gm->rows[i]);
  if (same) return;
  const bool percentage = gm->position_mode == 1;
  // Lengths need the member's length: without it (no member, or of length
  // 0) the stored table stays as it is rather than taking undefined fractions.
  if (!percentage && !(length > EQ_ask_length_tolerance())) return;
  // A fresh table, so entries beyond the new count and rates of rows with feed off hold default
  // values, not leftovers.
  GM_APP_variable_ofs_s table{};
  table.position_mode = gm->position_mode;
  table.count = rows;
  double sum = 0.0;
  for (int i = 0; i < rows; ++i) {
    const UI_GM_variable_row_s& row = gm->rows[i];
    GM_APP_variable_entry_s& e = table.entries[i];
    sum += row.position;
    // The reverse of turn_rows_of: percentages are already measured from the start, while lengths
    // are steps that must be added up. With length 50, rows of 10 and 15 give 0.2 and 0.5; in
    // Percentage mode 20 and 50 give the same fractions.
    e.position = percentage ? row.position / 100.0 : sum / length;
    e.distance = row.distance;
    if (row.feed_on) {
      e.feed_rate = row.feed_rate;
      e.feed_unit = row.feed_unit;
    }
  }
  record->variable = table;
}

int UI_GM_refresh_variable_list(UI_GM_s* gm, MT_dialog_s* dialog, int row_fields, int show) {
  ZQS::EASYTL_app* app = gm ? turn_list_of(gm) : nullptr;
  // The rows can change while no list exists; the caller then gets -1 and neither list nor fields
  // are touched.
  if (!app) return -1;
  // The list is emptied and rebuilt because keys follow row positions, and an insertion or
  // deletion shifts every row behind it.
  for (std::uint32_t key : app->Keys()) app->DeleteRow(key);
  const int count = std::clamp(gm->row_count, 0, UI_GM_kVariableRows);
  const double length = UI_GM_current_member_length(gm);
  const bool percentage = gm->position_mode == 1;
  const bool inch = turn_inch_part();
  double sum_length = 0.0, sum_percentage = 0.0;
  for (int i = 0; i < count; ++i) {
    UI_GM_variable_row_s& row = gm->rows[i];
    if (percentage) {
      row.sum_length = row.position * length / 100.0;
      row.sum_percentage = row.position;
    } else {
      // Lengths accumulate, percentages don't. With length 80, rows of 0, 20 and 40 give sums of
      // 0, 20 and 60, or 0, 25 and 75 percent. An unknown length of 0 leaves the percentages at 0
      // instead of dividing by it.
      sum_length += row.position;
      sum_percentage += length > 0.0 ? row.position / length * 100.0 : 0.0;
      row.sum_length = sum_length;
      row.sum_percentage = sum_percentage;
    }
    // Starts at 1 because turn_list_event ignores key 0.
    const auto key = static_cast<std::uint32_t>(i + 1);
    app->AddRow(key, turn_fixed(row.position).c_str());
    app->SetCellText(key, 1, turn_fixed(row.sum_length).c_str());
    app->SetCellText(key, 2, turn_fixed(row.sum_percentage).c_str());
    app->SetCellText(key, 3, turn_fixed(row.distance).c_str());
    app->SetCellText(key, 4, row.feed_on ? turn_fixed(row.feed_rate).c_str() : "-");
    const char* unit = row.feed_unit == 1 ? (inch ? "IPM" : "MMPM") : row.feed_unit == 2 ? (inch ? "IPR" : "MMPR") : "None";
    app->SetCellText(key, 5, row.feed_on ? unit : "");
  }
  // A missing selection or one past the end moves to the last row, so the key selected below
  // exists.
  if (count > 0 && (gm->selected_row < 0 || gm->selected_row >= count - 1)) gm->selected_row = count - 1;
  if (count > 0) app->SelectRow(static_cast<std::uint32_t>(gm->selected_row + 1));
  if (show && dialog) turn_show_row_fields(dialog, gm, row_fields);
  app->SetColumnTitle(0, percentage ? "Position (%)" : inch ? "Position (inch)" : "Position (mm)");
  return 0;
}

bool UI_GM_add_variable_row(MT_dialog_s* dialog, UI_GM_turn_item_s* d) {
  if (!dialog || !d) return false;
  UI_GM_s* gm = d->gm;
  // Tested before the insertion, which needs one free place at the end of the array.
  if (gm->row_count >= UI_GM_kVariableRows) {
    mtWarningDialog("Warning", {"Maximum number of variable stocks exceeded."});
    return false;
  }
  UI_GM_variable_row_s row = turn_shown_row(dialog, *d);
  // Refused without a message: a feed that is on but has no positive rate would load as feed off
  // again.
  if (row.feed_on && row.feed_rate < turn_kFeedTolerance) return false;
  // Clears what is left in the closed unit and rate fields, so that rows with feed off compare
  // equal.
  if (!row.feed_on) row.feed_rate = 0.0, row.feed_unit = 0;
  const int count = std::clamp(gm->row_count, 0, UI_GM_kVariableRows);
  // The new row goes behind the selected one, or to the front when nothing is selected. With 4
  // rows and row 1 selected it lands at 2, and the old rows 2 and 3 move to 3 and 4.
  const int at_row = gm->selected_row < 0 || count == 0 ? 0 : std::min(gm->selected_row + 1, count);
  // Copies from the end backwards, so that no row is overwritten before it has been moved.
  for (int k = count; k > at_row; --k) gm->rows[k] = gm->rows[k - 1];
  gm->rows[at_row] = row;
  gm->row_count = count + 1;
  // The new row becomes the selected one; the caller's refresh then marks it and shows its values.
  gm->selected_row = at_row;
  turn_row_field_sensitivity(dialog, *d, at_row, row.feed_on != 0);
  return true;
}

bool UI_GM_modify_variable_row(MT_dialog_s* dialog, UI_GM_turn_item_s* d) {
  if (!dialog || !d) return false;
  UI_GM_s* gm = d->gm;
  // Modify needs an existing selected row; unlike Add, it never makes one.
  if (gm->row_count <= 0 || gm->selected_row < 0 || gm->selected_row >= gm->row_count) return false;
  UI_GM_variable_row_s row = turn_shown_row(dialog, *d);
  if (row.feed_on && row.feed_rate < turn_kFeedTolerance) return false;
  if (!row.feed_on) row.feed_rate = 0.0, row.feed_unit = 0;
  // Replaces the row in place. Its sums are out of date until the caller refreshes the list.
  gm->rows[gm->selected_row] = row;
  return true;
}

bool UI_GM_delete_variable_row(MT_dialog_s* dialog, UI_GM_turn_item_s* d) {
  if (!dialog || !d) return false;
  UI_GM_s* gm = d->gm;
  const int count = std::clamp(gm->row_count, 0, UI_GM_kVariableRows);
  const int row = gm->selected_row;
  bool changed = false;
  // Row 0 can't be deleted, so the table keeps its first row. A selection outside the table
  // removes nothing.
  if (row > 0 && row < count) {
    for (int k = row; k + 1 < count; ++k) gm->rows[k] = gm->rows[k + 1];
    gm->row_count = count - 1;
    // Moves to the row before the deleted one, which exists because the deleted row was not the
    // first.
    gm->selected_row = row - 1;
    changed = true;
  }
  // Runs whether or not a row was removed, so Delete on the first row still puts its kept values
  // back in the fields.
  if (gm->selected_row >= 0 && gm->selected_row < gm->row_count) {
    turn_show_row_fields(dialog, gm, turn_at(*d, UI_GM_TURN_POSITION_MODE));
    turn_row_field_sensitivity(dialog, *d, gm->selected_row, gm->rows[gm->selected_row].feed_on != 0);
  }
  return changed;
}

// Gives the angle in the XY plane in degrees from the X axis. The codes are -1 for no direction,
// -2 for another kind of entity and -3 for no angle; on these *angle is left unchanged.
int UI_GM_vector_angle(tag_t direction, double* angle) {
  if (direction == NULL_TAG) return -1;
  if (RM_ask_entity_type(direction) != ENTITY_DIRECTION) return -2;
  double v[3];
  DIRR_ask_direction(direction, v);
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  const double planar = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  // Along Z: the unit vector's part in the XY plane is within the length tolerance of 0.
  if (!(length > 0.0) || planar / length <= EQ_ask_length_tolerance()) return -3;
  double degrees = std::atan2(v[1], v[0]) * turn_kDegrees;
  // atan2 answers from -180 to 180, and negative angles are moved up a full turn: (0, -1, 0) gives
  // -90 and so 270. A value negative only by rounding stays near 0 instead of jumping to almost
  // 360.
  if (degrees < -EQ_ask_number_tolerance()) degrees += 360.0;
  if (angle) *angle = degrees;
  return 0;
}

// ---- item functions ---------------------------------------------------------------------------------

void* UI_GM__cre_custom_turn_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) { return turn_create_turn(dialog, 1); }
// Load, store and build pass no side, because the create function has stored it in the item: 1 for
// offset here, 0 for the stock functions below.
int UI_GM__mto_custom_turn_offset(UI_CSTD_s*, UI_CSTD_custom_item_s* item) { return turn_load_turn(item); }
int UI_GM__mfr_custom_turn_offset(UI_CSTD_s*, UI_CSTD_custom_item_s* item) { return turn_store_turn(item); }
int UI_GM__bld_custom_turn_offset(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return turn_build_turn(entries, item, index);
}
void* UI_GM__cre_custom_turn_stock(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) { return turn_create_turn(dialog, 0); }
int UI_GM__mto_custom_turn_stock(UI_CSTD_s*, UI_CSTD_custom_item_s* item) { return turn_load_turn(item); }
int UI_GM__mfr_custom_turn_stock(UI_CSTD_s*, UI_CSTD_custom_item_s* item) { return turn_store_turn(item); }
int UI_GM__bld_custom_turn_stock(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  return turn_build_turn(entries, item, index);
}

// ---- what the items show ------------------------------------------------------------------------------

bool UI_GM_read_turn_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, GM_APP_ofs_s* record) {
  UI_CSTD_custom_item_s* item = turn_held_item(gm, kind);
  UI_GM_turn_item_s* d = turn_item_data(item);
  if (!d || !record) return false;
  // Live values go into a copy, so reading the form doesn't change the item. Vector and apply
  // state come from the item when there is no built dialog.
  UI_GM_turn_item_s shown = *d;
  if (dialog && turn_item_built(item) && d->first_index >= 0) {
    shown.apply = mtAskItemInt(dialog, turn_at(*d, UI_GM_TURN_APPLY));
    shown.method = mtAskItemInt(dialog, turn_at(*d, UI_GM_TURN_METHOD));
    shown.mode = mtAskItemInt(dialog, turn_at(*d, UI_GM_TURN_MODE));
    shown.entry_mode = mtAskItemInt(dialog, turn_at(*d, UI_GM_TURN_ENTRY_MODE));
    shown.distance = mtAskItemReal(dialog, turn_at(*d, UI_GM_TURN_DISTANCE));
    shown.vector_distance = mtAskItemReal(dialog, turn_at(*d, UI_GM_TURN_VECTOR_DISTANCE));
    shown.axial = mtAskItemReal(dialog, turn_at(*d, UI_GM_TURN_AXIAL));
    shown.radial = mtAskItemReal(dialog, turn_at(*d, UI_GM_TURN_RADIAL));
    shown.start = mtAskItemReal(dialog, turn_at(*d, UI_GM_TURN_START));
    shown.end = mtAskItemReal(dialog, turn_at(*d, UI_GM_TURN_END));
  }
  *record = d->loaded;
  // The variable table comes from gm->rows, not from the row fields, so edits not yet entered with
  // Add or Modify are not included.
  UI_GM_turn_ofs_from_dialog(gm, d->side, &shown, record);
  return true;
}

void UI_GM_ask_turn_offset_method(MT_dialog_s* dialog, UI_GM_s* gm, int* apply, int* method, int* mode) {
  // Without an offset item the answer is applied, General and Constant. Each output pointer may be
  // null.
  int a = 1, me = 0, mo = 0;
  UI_CSTD_custom_item_s* item = turn_held_item(gm, UI_GM_TURN_MEMBER_OFFSET);
  if (UI_GM_turn_item_s* d = turn_item_data(item)) {
    const bool live = dialog && turn_item_built(item) && d->first_index >= 0;
    a = live ? mtAskItemInt(dialog, turn_at(*d, UI_GM_TURN_APPLY)) : d->apply;
    me = live ? mtAskItemInt(dialog, turn_at(*d, UI_GM_TURN_METHOD)) : d->method;
    mo = live ? mtAskItemInt(dialog, turn_at(*d, UI_GM_TURN_MODE)) : d->mode;
  }
  if (apply) *apply = a;
  if (method) *method = me;
  if (mode) *mode = mo;
}

void UI_GM_set_turn_sens(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int side) {
  UI_CSTD_custom_item_s* item = turn_held_item(gm, kind);
  UI_GM_turn_item_s* d = turn_item_data(item);
  if (!dialog || !d || !turn_item_built(item) || d->first_index < 0) return;
  // An ignored member closes the entire form including the Apply toggle, while switching Apply off
  // leaves the toggle itself open.
  const bool free = UI_GM_ask_member_ignore(dialog, gm) == 0;
  const bool apply = mtAskItemInt(dialog, turn_at(*d, UI_GM_TURN_APPLY)) != 0;
  const int method = mtAskItemInt(dialog, turn_at(*d, UI_GM_TURN_METHOD));
  const int mode = mtAskItemInt(dialog, turn_at(*d, UI_GM_TURN_MODE));
  const bool legacy = turn_legacy_method(side, method);
  const bool on = free && apply;
  mtChangeItemSensitivity(dialog, turn_at(*d, UI_GM_TURN_APPLY), free);
  // Sets all fields alike first; the lines after it close the exceptions again, so they must stay
  // behind this loop.
  for (int k = UI_GM_TURN_METHOD; k < UI_GM_TURN_ENTRIES; ++k)
    if (k != UI_GM_TURN_VECTOR_ANGLE && k != UI_GM_TURN_BLANK) mtChangeItemSensitivity(dialog, turn_at(*d, k), on);
  mtChangeItemSensitivity(dialog, turn_at(*d, UI_GM_TURN_MODE), on && !legacy);
  // The loop above has just opened the row fields, but the first row's position and feed must stay
  // closed. Its distance remains editable.
  if (gm->selected_row == 0)
    for (int k : {UI_GM_TURN_ROW_POSITION, UI_GM_TURN_ROW_FEED, UI_GM_TURN_ROW_UNIT, UI_GM_TURN_ROW_RATE})
      mtChangeItemSensitivity(dialog, turn_at(*d, k), false);
  // Visibility by mode; a Legacy method shows the fields of Constant.
  const int shown_mode = legacy ? 0 : mode;
  auto show = [&](std::initializer_list<int> entries, bool visible) {
    // Each entry list is shown or hidden as a group, and the calls below cover all five modes, so
    // the fields of the previous mode disappear when the mode changes.
    for (int k : entries) mtChangeItemVisibility(dialog, turn_at(*d, k), visible);
  };
  show({UI_GM_TURN_DISTANCE, UI_GM_TURN_ENTRY_MODE}, shown_mode == 0);
  show({UI_GM_TURN_AXIAL, UI_GM_TURN_RADIAL}, shown_mode == 1);
  show({UI_GM_TURN_VECTOR_DISTANCE, UI_GM_TURN_VECTOR_LABEL, UI_GM_TURN_VECTOR_BUTTON, UI_GM_TURN_VECTOR_ANGLE,
        UI_GM_TURN_BLANK},
       shown_mode == 2);
  show({UI_GM_TURN_START, UI_GM_TURN_END}, shown_mode == 3);
  show({UI_GM_TURN_LIST, UI_GM_TURN_POSITION_MODE, UI_GM_TURN_ROW_POSITION, UI_GM_TURN_ROW_DISTANCE,
        UI_GM_TURN_BUTTONS},
       shown_mode == 4);
  // The offset record carries no feed rates.
  show({UI_GM_TURN_ROW_FEED, UI_GM_TURN_ROW_UNIT, UI_GM_TURN_ROW_RATE}, shown_mode == 4 && !side);
}
