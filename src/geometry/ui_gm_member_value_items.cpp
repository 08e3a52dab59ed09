// The small member items of the boundary-list dialog: the cut feed rate of
// a boundary or member (17/18), the tool position of a member (21), the
// wire position of a wire-EDM operation (26) and "Ignore Member" (32 stock
// side, 56 offset side), with their checks, sensitivity rules and what the
// member cycling shows of them; also where the turning items join the
// shared showing and sensitivity of the member kinds.
#include <cmath>

#include "geometry/ui_gm_app_data.hpp"
#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_cycle.hpp"
#include "geometry/ui_gm_member_items.hpp"
#include "geometry/ui_gm_turn_items.hpp"
#include "geometry/ui_gm_wedm_points.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"

namespace {

// A null context gives a null item, so callers need to test only the result before they reach for
// its data.
UI_CSTD_custom_item_s* mv_value_item(UI_GM_s* gm, int kind) {
  return gm ? UI_CSTD_entry<49>(&gm->base)(&gm->base, kind) : nullptr;
}
// An item can be held, with its data created, before it has toolkit entries. Anything that reads
// or writes entries by index tests this first and otherwise falls back on the item data or does
// nothing.
bool mv_value_item_built(const UI_CSTD_custom_item_s* item) { return item && item->first_index != UI_CSTD_kNoIndex; }
// Hands out the record itself, not a copy: a write through the reference changes the working data
// at once. working_data must be set, as it is dereferenced without a test.
GM_APP_machine_data_s& mv_working(UI_GM_s* gm) { return *gm->working_data; }

// ---- cut feed rate -------------------------------------------------------------------------------------

void mv_feed_from_working(UI_GM_feed_item_s* d) {
  // Fills only the item data. The toolkit entries keep their old values until
  // UI_GM_show_turn_member_kind pushes the new ones.
  const GM_APP_machine_data_s& w = mv_working(d->gm);
  d->on = w.cut_feed_on;
  d->rate = w.cut_feed_rate;
  d->unit = w.cut_feed_unit;
}

int mv_feed_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_feed_item_s*>(client);
  // The new value comes with the call when there is one; without call data the toggle itself is
  // asked.
  const bool on = (call ? call->int_value : mtAskItemInt(cb->dialog, d->toggle_index)) != 0;
  // Rate and unit open only when the toggle is on and the member is not ignored. With the toggle
  // on and an ignore state of 1, both stay insensitive.
  const bool free = UI_GM_ask_member_ignore(cb->dialog, d->gm) == 0;
  mtChangeItemSensitivity(cb->dialog, d->rate_index, free && on);
  mtChangeItemSensitivity(cb->dialog, d->unit_index, free && on);
  // The focus moves to the rate only when that field has just been made sensitive, so the user can
  // type the value right away.
  if (free && on) mtSetItemFocus(cb->dialog, d->rate_index);
  return 1;
}

// ---- ignore member ---------------------------------------------------------------------------------------

void mv_ignore_from_working(UI_GM_ignore_item_s* d) {
  const GM_APP_machine_data_s& w = mv_working(d->gm);
  // One stored number holds both the toggle and the menu, and the kind selects which side's number
  // is read. 0 gives off; 1 gives on with corners 0 (Extend); 2 gives on with corners 1 (Connect
  // linearly). Any other number, such as 3, shows as off.
  const int value = d->kind == UI_GM_IGNORE_MEMBER_OFFSET ? w.ignore_member_per_geom_group : w.ignore_member_per_oper;
  d->on = value == 1 || value == 2 ? 1 : 0;
  d->corners = value == 2 ? 1 : 0;
}

// The reverse of mv_ignore_from_working. The corner choice counts only while the toggle is on: on
// 1 with corners 1 gives 2, on 1 with corners 0 gives 1, and on 0 with corners 1 gives 0, so a
// choice made before switching off is not stored.
int mv_ignore_value(int on, int corners) { return on ? (corners == 1 ? 2 : 1) : 0; }

// The member items whose sensitivity follows the ignore state, by side.
constexpr int mv_kOffsetDependents[] = {UI_GM_TURN_MEMBER_OFFSET, UI_GM_OFFSET_CORNER_1, UI_GM_OFFSET_CORNER_2,
                                     UI_GM_FINE_FINISH_OFFSET, UI_GM_OFFSET_FINE_FINISH_CORNER_1,
                                     UI_GM_OFFSET_FINE_FINISH_CORNER_2};
// Besides its corners and allowances, the stock side also governs the feed rate, the start and end
// commands and the fine-finish ignore flag, none of which the offset side touches. A new member
// item that must follow the ignore state has to be added to the list of its side.
constexpr int mv_kStockDependents[] = {UI_GM_TURN_MEMBER_STOCK,     UI_GM_CORNER_1,
                                    UI_GM_CORNER_2,              UI_GM_FINE_FINISH_STOCK,
                                    UI_GM_FINE_FINISH_CORNER_1,  UI_GM_FINE_FINISH_CORNER_2,
                                    UI_GM_MEMBER_IGNORE_FINE_FINISH, UI_GM_MEMBER_FEED,
                                    UI_GM_START_COMMANDS,        UI_GM_END_COMMANDS};

int mv_ignore_toggled(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_ignore_item_s*>(client);
  const bool on = (call ? call->int_value : mtAskItemInt(cb->dialog, d->toggle_index)) != 0;
  // The corner menu has a meaning only for an ignored member, so it appears and disappears with
  // the toggle.
  mtChangeItemVisibility(cb->dialog, d->menu_index, on);
  if (d->kind == UI_GM_IGNORE_MEMBER_OFFSET) {
    // A dialog need not hold every dependent kind, so each is tested before its sensitivity is
    // worked out again.
    for (int kind : mv_kOffsetDependents)
      if (UI_GM_holds(d->gm, kind)) UI_GM_update_item_sensitivity(cb->dialog, d->gm, kind);
  } else {
    for (int kind : mv_kStockDependents)
      if (UI_GM_holds(d->gm, kind)) UI_GM_update_item_sensitivity(cb->dialog, d->gm, kind);
  }
  return 1;
}

}  // namespace

// ---- cut feed rate ------------------------------------------------------------------------------------------

void* UI_GM__cre_custom_cut_feedrate(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  // The data comes from the dialog's pool and nothing here frees it. A failed allocation returns
  // null, which the other item functions accept as an item without data.
  auto* d = HOST_POOL_NEW(UI_GM_feed_item_s, dialog->pool);
  if (!d) return nullptr;
  *d = UI_GM_feed_item_s{};
  d->gm = UI_GM_of(dialog);
  // -1 means not built yet. UI_GM_read_feed_item relies on it to return the stored values instead
  // of asking the toolkit for an entry that does not exist.
  d->toggle_index = d->rate_index = d->unit_index = -1;
  // Must come after gm is set, because the working data is reached through it.
  mv_feed_from_working(d);
  return d;
}

int UI_GM__mto_custom_cut_feedrate(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  if (auto* d = static_cast<UI_GM_feed_item_s*>(item->data)) mv_feed_from_working(d);
  return 1;
}

int UI_GM__mfr_custom_cut_feedrate(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  auto* d = static_cast<UI_GM_feed_item_s*>(item->data);
  if (!d) return 1;
  // The test comes before the first write, so a refused rate leaves the working data as it was.
  // With the toggle off the rate is not tested, and a rate of 0 is accepted.
  if (d->on == 1 && d->rate < EQ_ask_number_tolerance()) {
    UI_GM_invalid_parameters("Cut Feed Rate must be positive.");
    return 0;
  }
  GM_APP_machine_data_s& w = mv_working(d->gm);
  w.cut_feed_on = d->on;
  w.cut_feed_rate = d->rate;
  w.cut_feed_unit = d->unit;
  return 1;
}

// Takes three consecutive entries and returns the next free index: from index 10 the toggle is 10,
// the rate 11, the unit 12, and the result is 13. Without item data it uses none and returns the
// index unchanged.
int UI_GM__bld_custom_cut_feedrate(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = static_cast<UI_GM_feed_item_s*>(item->data);
  if (!d) return index;
  MT_initialize_item(&entries[index], MT_KIND_TOGGLE, "Cut Feed Rate");
  // The entry holds the address of the field, as do the rate and unit entries below, so the item
  // data must stay where it is for as long as the entries are in use.
  entries[index].int_value = &d->on;
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, mv_feed_toggled, d);
  MT_initialize_item(&entries[index + 1], MT_KIND_REAL, "");
  entries[index + 1].real_value = &d->rate;
  MT_item_s& unit = entries[index + 2];
  MT_initialize_item(&unit, MT_KIND_OPTION_MENU, "");
  // Only the labels depend on the unit system. The stored unit is the position in the list, so
  // both lists must keep the same order: 0 none, 1 per minute, 2 per revolution.
  if (acom().units == 2) unit.options = {"##773None", "IPM", "IPR"};
  else unit.options = {"##774None", "MMPM", "MMPR"};
  unit.int_value = &d->unit;
  // The starting state follows the toggle alone; the ignore state of the member is brought in
  // later by UI_GM_set_cut_feedrate_sens.
  entries[index + 1].sensitive = entries[index + 2].sensitive = d->on != 0;
  d->toggle_index = index;
  d->rate_index = index + 1;
  d->unit_index = index + 2;
  return index + 3;
}

int UI_GM_check_cut_feedrate(MT_dialog_s* dialog, UI_GM_s* gm) {
  int on = 0, unit = 0;
  double rate = 0.0;
  // Checks what the dialog shows now, before it reaches the working data. A dialog that does not
  // hold the feed item has nothing to refuse and counts as valid.
  if (!UI_GM_read_feed_item(dialog, gm, UI_GM_MEMBER_FEED, &on, &rate, &unit)) return 1;
  if (on && rate < EQ_ask_length_tolerance()) {
    UI_GM_invalid_parameters("Cut Feed Rate must be positive.");
    return 0;
  }
  return 1;
}

void UI_GM_set_cut_feedrate_sens(MT_dialog_s* dialog, UI_GM_s* gm, int kind) {
  UI_CSTD_custom_item_s* item = mv_value_item(gm, kind);
  auto* d = item ? static_cast<UI_GM_feed_item_s*>(item->data) : nullptr;
  if (!dialog || !d || !mv_value_item_built(item)) return;
  // An ignored member closes all three entries, the toggle included. Otherwise the toggle is open,
  // and rate and unit follow its value in the toolkit, not the copy in the item data.
  const bool free = UI_GM_ask_member_ignore(dialog, gm) == 0;
  const bool on = free && mtAskItemInt(dialog, d->toggle_index) != 0;
  mtChangeItemSensitivity(dialog, d->toggle_index, free);
  mtChangeItemSensitivity(dialog, d->rate_index, on);
  mtChangeItemSensitivity(dialog, d->unit_index, on);
}

bool UI_GM_read_feed_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* on, double* rate, int* unit) {
  UI_CSTD_custom_item_s* item = mv_value_item(gm, kind);
  auto* d = item ? static_cast<UI_GM_feed_item_s*>(item->data) : nullptr;
  if (!d) return false;
  // Once built, the toolkit has the current values; before that the item data stands in for them.
  // Each output pointer may be null, and when the kind is not held false is returned with the
  // outputs untouched.
  const bool live = dialog && mv_value_item_built(item) && d->toggle_index >= 0;
  if (on) *on = live ? mtAskItemInt(dialog, d->toggle_index) : d->on;
  if (rate) *rate = live ? mtAskItemReal(dialog, d->rate_index) : d->rate;
  if (unit) *unit = live ? mtAskItemInt(dialog, d->unit_index) : d->unit;
  return true;
}

// ---- tool position and wire position -------------------------------------------------------------------

void* UI_GM__cre_custom_tool_position(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* d = HOST_POOL_NEW(UI_GM_choice_item_s, dialog->pool);
  if (!d) return nullptr;
  d->gm = UI_GM_of(dialog);
  // Only 1 selects the second entry; every other stored value falls back to 0, so the choice
  // always fits the two-entry menu.
  d->choice = mv_working(d->gm).tool_position == 1 ? 1 : 0;
  d->index = -1;
  return d;
}

int UI_GM__bld_custom_tool_position(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = static_cast<UI_GM_choice_item_s*>(item->data);
  if (!d) return index;
  MT_initialize_item(&entries[index], MT_KIND_OPTION_MENU, "Tool Position");
  entries[index].options = {"##138On", "Tanto"};
  entries[index].int_value = &d->choice;
  d->index = index;
  return index + 1;
}

void* UI_GM__cre_custom_wire_position(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  auto* d = HOST_POOL_NEW(UI_GM_choice_item_s, dialog->pool);
  if (!d) return nullptr;
  d->gm = UI_GM_of(dialog);
  // The wire position belongs to the operation that owns the context, not to the member's working
  // data, so it is asked from the owner here and handed back to it in the model-from function.
  d->choice = WEOP__ask_wire_pos(d->gm->owner);
  d->index = -1;
  return d;
}

int UI_GM__mfr_custom_wire_position(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  auto* d = static_cast<UI_GM_choice_item_s*>(item->data);
  // Only a wire-EDM operation keeps a wire position; any other owner gets nothing.
  if (d && UI_GM_is_wire_edm(d->gm)) WEOP__set_wire_pos(d->gm->owner, d->choice);
  return 1;
}

int UI_GM__bld_custom_wire_position(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = static_cast<UI_GM_choice_item_s*>(item->data);
  if (!d) return index;
  MT_initialize_item(&entries[index], MT_KIND_RADIO, "Wire Position");
  entries[index].options = {"##139On", "Tanto"};
  entries[index].int_value = &d->choice;
  entries[index].sensitive = UI_GM_is_wire_edm(d->gm);
  d->index = index;
  return index + 1;
}

bool UI_GM_read_tool_position_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* position) {
  // Both kinds keep a UI_GM_choice_item_s. The test guards the cast below, since other kinds keep
  // item data of a different layout.
  if (kind != UI_GM_TOOL_POSITION && kind != UI_GM_WIRE_POSITION) return false;
  UI_CSTD_custom_item_s* item = mv_value_item(gm, kind);
  auto* d = item ? static_cast<UI_GM_choice_item_s*>(item->data) : nullptr;
  if (!d) return false;
  if (position) *position = dialog && mv_value_item_built(item) && d->index >= 0 ? mtAskItemInt(dialog, d->index) : d->choice;
  return true;
}

// ---- ignore member ---------------------------------------------------------------------------------------

void* UI_GM__cre_custom_ignore_member(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = HOST_POOL_NEW(UI_GM_ignore_item_s, dialog->pool);
  if (!d) return nullptr;
  *d = UI_GM_ignore_item_s{};
  d->gm = UI_GM_of(dialog);
  // One function set serves both sides, and the kind noted here later decides which field is read
  // and written. Without an id the item counts as the stock side. It must be set before the
  // working data is loaded.
  d->kind = item && item->id ? item->id->id : UI_GM_IGNORE_MEMBER_STOCK;
  d->toggle_index = d->menu_index = -1;
  mv_ignore_from_working(d);
  return d;
}

int UI_GM__mto_custom_ignore_member(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  if (auto* d = static_cast<UI_GM_ignore_item_s*>(item->data)) mv_ignore_from_working(d);
  return 1;
}

int UI_GM__mfr_custom_ignore_member(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  auto* d = static_cast<UI_GM_ignore_item_s*>(item->data);
  if (!d) return 1;
  // Writes only the field of the item's own side; the ignore state of the other side stays as it
  // is.
  GM_APP_machine_data_s& w = mv_working(d->gm);
  (d->kind == UI_GM_IGNORE_MEMBER_OFFSET ? w.ignore_member_per_geom_group : w.ignore_member_per_oper) =
      mv_ignore_value(d->on, d->corners);
  return 1;
}

int UI_GM__bld_custom_ignore_member(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = static_cast<UI_GM_ignore_item_s*>(item->data);
  if (!d) return index;
  MT_initialize_item(&entries[index], MT_KIND_TOGGLE, "Ignore Member");
  entries[index].int_value = &d->on;
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, mv_ignore_toggled, d);
  MT_initialize_item(&entries[index + 1], MT_KIND_OPTION_MENU, "Concave Corners");
  entries[index + 1].options = {"Extend", "Connect linearly"};
  entries[index + 1].int_value = &d->corners;
  // A hidden menu still takes its entry, so its index is always the one after the toggle and the
  // callback can show it later without a rebuild.
  entries[index + 1].visible = d->on != 0;
  d->toggle_index = index;
  d->menu_index = index + 1;
  return index + 2;
}

bool UI_GM_read_ignore_member_item(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* ignore) {
  if (kind != UI_GM_IGNORE_MEMBER_STOCK && kind != UI_GM_IGNORE_MEMBER_OFFSET) return false;
  UI_CSTD_custom_item_s* item = mv_value_item(gm, kind);
  auto* d = item ? static_cast<UI_GM_ignore_item_s*>(item->data) : nullptr;
  if (!d) return false;
  const bool live = dialog && mv_value_item_built(item) && d->toggle_index >= 0;
  const int on = live ? mtAskItemInt(dialog, d->toggle_index) : d->on;
  const int corners = live ? mtAskItemInt(dialog, d->menu_index) : d->corners;
  // Toggle and menu are joined to the stored form, so callers get 0, 1 or 2: toggle on with the
  // second menu entry gives 2.
  if (ignore) *ignore = mv_ignore_value(on, corners);
  return true;
}

void UI_GM_set_ignore_member_vis(MT_dialog_s* dialog, UI_GM_s* gm, int kind) {
  UI_CSTD_custom_item_s* item = mv_value_item(gm, kind);
  auto* d = item ? static_cast<UI_GM_ignore_item_s*>(item->data) : nullptr;
  if (!dialog || !d || !mv_value_item_built(item)) return;
  // The visibility follows the ignore state that UI_GM_ask_member_ignore reports for the dialog,
  // not the toggle copy in this item's data.
  mtChangeItemVisibility(dialog, d->menu_index, UI_GM_ask_member_ignore(dialog, gm) != 0);
}

// ---- showing a member and the sensitivity of these kinds -----------------------------------------------

bool UI_GM_show_turn_member_kind(MT_dialog_s* dialog, UI_GM_s* gm, int kind) {
  UI_CSTD_custom_item_s* item = mv_value_item(gm, kind);
  // Nothing can be shown before the entries exist. A null context ends here too, because its item
  // lookup gives null.
  if (!dialog || !mv_value_item_built(item) || !item->data) return false;
  switch (kind) {
    case UI_GM_MEMBER_FEED: {
      auto* d = static_cast<UI_GM_feed_item_s*>(item->data);
      // Each case first refreshes the item data from the working data and then sets the entries
      // from it, so the two agree when the member changes.
      mv_feed_from_working(d);
      mtSetItemInt(dialog, d->toggle_index, d->on);
      mtSetItemReal(dialog, d->rate_index, d->rate);
      mtSetItemInt(dialog, d->unit_index, d->unit);
      return true;
    }
    case UI_GM_TOOL_POSITION: {
      auto* d = static_cast<UI_GM_choice_item_s*>(item->data);
      d->choice = mv_working(gm).tool_position == 1 ? 1 : 0;
      mtSetItemInt(dialog, d->index, d->choice);
      return true;
    }
    case UI_GM_IGNORE_MEMBER_STOCK:
    case UI_GM_IGNORE_MEMBER_OFFSET: {
      auto* d = static_cast<UI_GM_ignore_item_s*>(item->data);
      mv_ignore_from_working(d);
      mtSetItemInt(dialog, d->toggle_index, d->on);
      mtSetItemInt(dialog, d->menu_index, d->corners);
      return true;
    }
    case UI_GM_START_COMMANDS:
    case UI_GM_END_COMMANDS: {
      auto* d = static_cast<UI_GM_commands_item_s*>(item->data);
      const GM_APP_machine_data_s& w = mv_working(gm);
      d->on = kind == UI_GM_END_COMMANDS ? w.end_on : w.start_on;
      d->set = kind == UI_GM_END_COMMANDS ? w.end_set : w.start_set;
      mtSetItemInt(dialog, d->toggle_index, d->on);
      return true;
    }
    case UI_GM_TURN_MEMBER_OFFSET:
    case UI_GM_TURN_MEMBER_STOCK: {
      auto* d = static_cast<UI_GM_turn_item_s*>(item->data);
      // The kind belongs here even when its entries have no index yet, so true is returned to mark
      // it as handled although nothing is set.
      if (d->first_index < 0) return true;
      // The side selects the record: nonzero loads the member's offset data, zero its stock data.
      UI_GM_turn_ofs_to_dialog(gm, d->side, d->side ? &mv_working(gm).offset_data : &mv_working(gm).stock_data, d);
      // The entries are found by fixed distances from the first index, so these constants must
      // match the order in which the item is built.
      const int i = d->first_index;
      mtSetItemInt(dialog, i + UI_GM_TURN_APPLY, d->apply);
      mtSetItemInt(dialog, i + UI_GM_TURN_METHOD, d->method);
      mtSetItemInt(dialog, i + UI_GM_TURN_MODE, d->mode);
      mtSetItemInt(dialog, i + UI_GM_TURN_ENTRY_MODE, d->entry_mode);
      mtSetItemReal(dialog, i + UI_GM_TURN_DISTANCE, d->distance);
      mtSetItemReal(dialog, i + UI_GM_TURN_VECTOR_DISTANCE, d->vector_distance);
      mtSetItemReal(dialog, i + UI_GM_TURN_VECTOR_ANGLE, d->vector_angle);
      mtSetItemReal(dialog, i + UI_GM_TURN_AXIAL, d->axial);
      mtSetItemReal(dialog, i + UI_GM_TURN_RADIAL, d->radial);
      mtSetItemReal(dialog, i + UI_GM_TURN_START, d->start);
      mtSetItemReal(dialog, i + UI_GM_TURN_END, d->end);
      // The vector has no entry of its own among those set here; it goes into the context.
      gm->direction = d->vector;
      // The row fields are set only when the refresh of the variable list answers nonzero;
      // otherwise they are left alone.
      if (UI_GM_refresh_variable_list(gm, dialog, i + UI_GM_TURN_POSITION_MODE, 1) != 0) {
        mtSetItemInt(dialog, i + UI_GM_TURN_POSITION_MODE, d->position_mode);
        mtSetItemReal(dialog, i + UI_GM_TURN_ROW_POSITION, d->row_position);
        mtSetItemReal(dialog, i + UI_GM_TURN_ROW_DISTANCE, d->row_distance);
        mtSetItemInt(dialog, i + UI_GM_TURN_ROW_FEED, d->row_feed);
        mtSetItemInt(dialog, i + UI_GM_TURN_ROW_UNIT, d->row_unit);
        mtSetItemReal(dialog, i + UI_GM_TURN_ROW_RATE, d->row_rate);
      }
      return true;
    }
    default: return false;
  }
}

// True means the rule for this kind has been applied here, false leaves the kind to the caller.
// That is why some kinds known here still return false in certain dialogs.
bool UI_GM_update_turn_item_sensitivity(MT_dialog_s* dialog, UI_GM_s* gm, int kind) {
  switch (kind) {
    case UI_GM_TURN_MEMBER_OFFSET: UI_GM_set_turn_sens(dialog, gm, kind, 1); return true;
    case UI_GM_TURN_MEMBER_STOCK: UI_GM_set_turn_sens(dialog, gm, kind, 0); return true;
    case UI_GM_IGNORE_MEMBER_STOCK:
    case UI_GM_IGNORE_MEMBER_OFFSET: UI_GM_set_ignore_member_vis(dialog, gm, kind); return true;
    case UI_GM_MEMBER_FEED:
      // In a member dialog the member rule; otherwise the dialog's general rule.
      if (!UI_GM_holds(gm, UI_GM_CURRENT_MEMBER)) return false;
      UI_GM_set_cut_feedrate_sens(dialog, gm, kind);
      return true;
    case UI_GM_START_COMMANDS:
    case UI_GM_END_COMMANDS:
      // As with the feed rate, the member rule applies only in a dialog that holds the
      // current-member item.
      if (!UI_GM_holds(gm, UI_GM_CURRENT_MEMBER)) return false;
      UI_GM_set_commands_sens(dialog, gm, kind);
      return true;
    case UI_GM_WEDM_THREAD_HOLE:
    case UI_GM_WEDM_LEAD_IN:
    case UI_GM_WEDM_LEAD_OUT:
    case UI_GM_WEDM_RETRACT:
      UI_GM_wedm_point_sensitivity(dialog, mv_value_item(gm, kind), gm, UI_GM_wedm_point_of_kind(kind));
      return true;
    case UI_GM_WIRE_POSITION: {
      // Without a wire-EDM owner the item has nothing to edit.
      if (UI_GM_is_wire_edm(gm)) return false;
      UI_CSTD_custom_item_s* item = mv_value_item(gm, kind);
      // The radio is the item's only entry, so its first index is enough to close the whole item.
      if (dialog && mv_value_item_built(item)) mtChangeItemSensitivity(dialog, item->first_index, false);
      return true;
    }
    default: return false;
  }
}
