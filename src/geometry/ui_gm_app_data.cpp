// The custom data of the boundary-list dialog: the callbacks that put the
// working copy on new boundaries and members (stock side or offset side, by
// the kinds the dialog holds), the deleters, the reads of the dialog's items
// into the working copy and the value queries of the custom kinds.
#include <algorithm>
#include <initializer_list>

#include "geometry/ui_gm_app_data.hpp"
#include "geometry/ui_gm_class.hpp"
#include "geometry/ui_gm_member_items.hpp"
#include "geometry/ui_gm_turn_items.hpp"
#include "host/cam/wedm_bnd_data.hpp"

namespace {

// True as soon as one of the kinds is held; an empty list answers false.
bool holds_any(UI_GM_s* gm, std::initializer_list<int> kinds) {
  return std::any_of(kinds.begin(), kinds.end(), [gm](int k) { return UI_GM_holds(gm, k); });
}

// Which callback the held kinds choose: the first row with a kind held.
template <typename Fn>
struct CallbackChoice {
  // The kinds that select this row; holding a single one of them is enough.
  std::initializer_list<int> kinds;
  Fn callback;
};

// Dereferences default_data_custom without a test, so the queries that fall back to it need a gm
// with that data set.
const GM_APP_machine_data_s& defaults(const UI_GM_s* gm) { return *gm->default_data_custom; }

// A held kind answers from its toolkit items (the queries below ask them
// first), a kind not held from the default custom data.
bool answers_from_items(MT_dialog_s*, UI_GM_s*, int) { return false; }

// Knows only the corner and ignore-member kinds, because those queries serve both sides with one
// function. Plain offset kinds answer false here; their queries name the offset fields directly.
bool offset_side_kind(int kind) {
  switch (kind) {
    case UI_GM_OFFSET_CORNER_1: case UI_GM_OFFSET_CORNER_2: case UI_GM_OFFSET_FINE_FINISH_CORNER_1:
    case UI_GM_OFFSET_FINE_FINISH_CORNER_2: case UI_GM_IGNORE_MEMBER_OFFSET: return true;
    default: return false;
  }
}

// The corner with its at-next-segment byte inverted: a corner read as seen
// from the current member is stored on the previous member as seen from there.
template <typename Corner>
Corner seen_from_previous(const Corner& corner) {
  Corner copy = corner;
  // Any nonzero byte becomes 0 and zero becomes 1. Only the copy is changed; the rest of the
  // corner stays as read.
  copy.at_next_segment = corner.at_next_segment ? 0 : 1;
  return copy;
}

}  // namespace

// ---- choosing the callbacks ------------------------------------------------------------------------

BND_member_cb_fn UI_GM_ask_member_app_data_cb(UI_GM_s* gm) {
  // The rows are tried in order, so a dialog that holds kinds of both sides gets the stock
  // callback. Kinds 24 and 26 are in the reading table but in neither row, so they do not select a
  // callback by themselves.
  static const CallbackChoice<BND_member_cb_fn> kChoices[] = {
      {{20, 18, 21, 22, 23, 31, 33, 34, 36, 37, 38, 42, 32}, UI_GM_stock_member_app_data_cb},
      {{14, 30, 52, 53, 35, 54, 55, 56}, UI_GM_offset_member_app_data_cb},
  };
  for (const auto& choice : kChoices)
    if (holds_any(gm, choice.kinds)) return choice.callback;
  // With no listed kind held there is no callback, and the caller has to test for null.
  return nullptr;
}

// Chooses in the same way for whole boundaries, again stock before offset. The result expects the
// working data as its second argument, whereas the member callbacks expect the gm.
GM_APP_bnd_cb_fn UI_GM_ask_bnd_app_data_cb(UI_GM_s* gm) {
  static const CallbackChoice<GM_APP_bnd_cb_fn> kChoices[] = {
      {{19, 41, 17}, UI_GM_stock_bnd_app_data_cb},
      {{13}, UI_GM_offset_bnd_app_data_cb},
  };
  for (const auto& choice : kChoices)
    if (holds_any(gm, choice.kinds)) return choice.callback;
  return nullptr;
}

// ---- member callbacks --------------------------------------------------------------------------------

int UI_GM_stock_member_app_data_cb(BND_boundary_s* boundary, RING_node_s* member, void* client) {
  auto* gm = static_cast<UI_GM_s*>(client);
  if (!boundary || !member || !gm) return 1;
  const GM_APP_machine_data_s& w = *gm->working_data;
  const GM_APP_prev_machine_corner_data_s& p = *gm->working_corner;
  RING_header_s* ring = boundary->members;
  if (w.stock_on) GM_APP_set_stock_to_item(ring, member, w.stock);
  else GM_APP_delete_stock_on_item(ring, member);
  if (w.cut_feed_on) GM_APP_set_cut_feedrate_to_item(ring, member, w.cut_feed_rate, w.cut_feed_unit);
  else GM_APP_delete_cut_feedrate_on_item(ring, member);
  // The tool position has no off state, so it is always written.
  GM_APP_set_tool_position_to_item(ring, member, w.tool_position);
  // The set decides, not the toggle: a nonzero set is stored together with its on flag even when
  // that flag is 0, so a switched-off choice is kept. Only an empty set removes the record. The
  // end commands below follow the same rule.
  if (w.start_set != 0) GM_APP_set_start_post_to_item(ring, member, w.start_on, w.start_set);
  else GM_APP_delete_start_post_on_item(ring, member);
  if (w.end_set != 0) GM_APP_set_end_post_to_item(ring, member, w.end_on, w.end_set);
  else GM_APP_delete_end_post_on_item(ring, member);
  if (w.tolerances_on) GM_APP_set_tolerances_to_item(ring, member, w.intol, w.outtol);
  if (GM_APP_has_stock_machine_data(&w)) GM_APP_set_stock_data_to_item(ring, member, &w.stock_data);
  else GM_APP_delete_stock_data_on_item(member);
  if (GM_APP_has_fine_finish_stock_machine_data(&w))
    GM_APP_set_fine_finish_stock_data_to_item(ring, member, &w.fine_finish_stock);
  else GM_APP_delete_fine_finish_stock_data_on_item(member);
  // The corner before this member is stored on the previous member, from the separate
  // previous-corner record. When there is no previous member that part is skipped.
  if (RING_node_s* previous = UI_GM_previous_member(boundary, member)) {
    // The working record stays as read: each member of a chain added after
    // one read stores the same corner on its previous member.
    const GM_APP_main_corner_data_s corner = seen_from_previous(p.stock_corner);
    if (GM_APP_has_stock_prev_corner_machine_data(&p)) GM_APP_set_stock_corner_data_to_item(ring, previous, &corner);
    else GM_APP_delete_stock_corner_data_on_item(previous);
    const GM_APP_fine_finish_corner_data_s fine = seen_from_previous(p.fine_finish_stock_corner);
    if (GM_APP_has_fine_finish_stock_prev_corner_machine_data(&p))
      GM_APP_set_fine_finish_stock_corner_data_to_item(ring, previous, &fine);
    else GM_APP_delete_fine_finish_stock_corner_data_on_item(previous);
  }
  // The member's own corner lies between it and the next member. Without a next member the corner
  // records are left as they are, neither set nor deleted. When a following member is added later,
  // its own previous-corner step writes to this one.
  if (UI_GM_next_member(boundary, member)) {
    if (GM_APP_has_stock_corner_machine_data(&w)) GM_APP_set_stock_corner_data_to_item(ring, member, &w.stock_corner);
    else GM_APP_delete_stock_corner_data_on_item(member);
    if (GM_APP_has_fine_finish_stock_corner_machine_data(&w))
      GM_APP_set_fine_finish_stock_corner_data_to_item(ring, member, &w.fine_finish_stock_corner);
    else GM_APP_delete_fine_finish_stock_corner_data_on_item(member);
  }
  if (GM_APP_has_ignore_fine_finish_offset_machine_data(&w))
    GM_APP_set_ignore_fine_finish_offset_to_item(ring, member, &w.ignore_fine_finish_offset);
  else GM_APP_delete_ignore_fine_finish_offset_on_item(member);
  // The stock side uses the per-operation ignore value; the offset callback uses the
  // per-geometry-group value instead.
  if (GM_APP_has_ignore_member_at_operation_level_machine_data(&w))
    GM_APP_set_ignore_member_per_oper_to_item(ring, member, &w.ignore_member_per_oper);
  else GM_APP_delete_ignore_member_per_oper_on_item(member);
  return 1;
}

// The offset counterpart of the stock callback, with the same set-or-delete pattern and the same
// handling of neighbours. It writes only offset records and the group-level ignore value, and
// leaves feed, tool position, start and end commands and tolerances alone.
int UI_GM_offset_member_app_data_cb(BND_boundary_s* boundary, RING_node_s* member, void* client) {
  auto* gm = static_cast<UI_GM_s*>(client);
  if (!boundary || !member || !gm) return 1;
  const GM_APP_machine_data_s& w = *gm->working_data;
  const GM_APP_prev_machine_corner_data_s& p = *gm->working_corner;
  RING_header_s* ring = boundary->members;
  if (w.offset_on) GM_APP_set_offset_to_item(ring, member, w.offset);
  else GM_APP_delete_offset_on_item(ring, member);
  if (GM_APP_has_offset_machine_data(&w)) GM_APP_set_offset_data_to_item(ring, member, &w.offset_data);
  else GM_APP_delete_offset_data_on_item(member);
  if (GM_APP_has_fine_finish_offset_machine_data(&w))
    GM_APP_set_fine_finish_offset_data_to_item(ring, member, &w.fine_finish_offset);
  else GM_APP_delete_fine_finish_offset_data_on_item(member);
  if (RING_node_s* previous = UI_GM_previous_member(boundary, member)) {
    // The inverted corner is a local copy, so the working record can be used again for the next
    // member of a chain without the byte flipping back and forth.
    const GM_APP_main_corner_data_s corner = seen_from_previous(p.offset_corner);
    if (GM_APP_has_offset_prev_corner_machine_data(&p)) GM_APP_set_offset_corner_data_to_item(ring, previous, &corner);
    else GM_APP_delete_offset_corner_data_on_item(previous);
    const GM_APP_fine_finish_corner_data_s fine = seen_from_previous(p.fine_finish_offset_corner);
    if (GM_APP_has_fine_finish_offset_prev_corner_machine_data(&p))
      GM_APP_set_fine_finish_offset_corner_data_to_item(ring, previous, &fine);
    else GM_APP_delete_fine_finish_offset_corner_data_on_item(previous);
  }
  // As on the stock side, the member's own corner is touched only if another member follows it.
  if (UI_GM_next_member(boundary, member)) {
    if (GM_APP_has_offset_corner_machine_data(&w))
      GM_APP_set_offset_corner_data_to_item(ring, member, &w.offset_corner);
    else GM_APP_delete_offset_corner_data_on_item(member);
    if (GM_APP_has_fine_finish_offset_corner_machine_data(&w))
      GM_APP_set_fine_finish_offset_corner_data_to_item(ring, member, &w.fine_finish_offset_corner);
    else GM_APP_delete_fine_finish_offset_corner_data_on_item(member);
  }
  if (GM_APP_has_ignore_member_at_group_level_machine_data(&w))
    GM_APP_set_ignore_member_per_geom_group_to_item(ring, member, &w.ignore_member_per_geom_group);
  else GM_APP_delete_ignore_member_per_geom_group_on_item(member);
  return 1;
}

// ---- boundary callbacks ------------------------------------------------------------------------------

int UI_GM_stock_bnd_app_data_cb(BND_boundary_s* boundary, void* data) {
  const auto* w = static_cast<const GM_APP_machine_data_s*>(data);
  if (!boundary || !w) return 1;
  RING_header_s* ring = boundary->members;
  if (w->stock_on) GM_APP_set_stock_to_list(ring, w->stock);
  else GM_APP_delete_stock_on_list(ring);
  // The byte is both switch and value: nonzero is stored on the list, zero removes the record.
  if (w->ignore_fine_finish_offset) GM_APP_set_ignore_fine_finish_offset_to_list(ring, w->ignore_fine_finish_offset);
  else GM_APP_delete_ignore_fine_finish_offset_on_list(ring);
  if (w->cut_feed_on) GM_APP_set_cut_feedrate_to_list(ring, w->cut_feed_rate, w->cut_feed_unit);
  else GM_APP_delete_cut_feedrate_on_list(ring);
  if (w->tolerances_on) GM_APP_set_tolerances_to_list(ring, w->intol, w->outtol);
  else GM_APP_delete_tolerances_on_list(ring);
  GM_APP_set_tool_position_to_list(ring, w->tool_position);
  return 1;
}

// Handles only offset and tolerances on the list. As with the stock boundary callback, data must
// point to the machine data.
int UI_GM_offset_bnd_app_data_cb(BND_boundary_s* boundary, void* data) {
  const auto* w = static_cast<const GM_APP_machine_data_s*>(data);
  if (!boundary || !w) return 1;
  RING_header_s* ring = boundary->members;
  if (w->offset_on) GM_APP_set_offset_to_list(ring, w->offset);
  else GM_APP_delete_offset_on_list(ring);
  if (w->tolerances_on) GM_APP_set_tolerances_to_list(ring, w->intol, w->outtol);
  else GM_APP_delete_tolerances_on_list(ring);
  return 1;
}

// ---- deleters ----------------------------------------------------------------------------------------

int UI_GM_stock_bnd_delete_cb(BND_boundary_s* boundary) {
  if (!boundary) return 1;
  RING_header_s* ring = boundary->members;
  GM_APP_delete_stock_on_list(ring);
  GM_APP_delete_ignore_fine_finish_offset_on_list(ring);
  GM_APP_delete_cut_feedrate_on_list(ring);
  GM_APP_delete_tolerances_on_list(ring);
  return 1;
}

int UI_GM_offset_bnd_delete_cb(BND_boundary_s* boundary) {
  if (boundary) GM_APP_delete_offset_on_list(boundary->members);
  return 1;
}

// Deletes the stock records of this member only. A corner that the member callback stored on the
// previous member belongs to that member and is not touched here.
int UI_GM_stock_member_delete_cb(BND_boundary_s* boundary, RING_node_s* member) {
  if (!boundary || !member) return 1;
  RING_header_s* ring = boundary->members;
  GM_APP_delete_stock_on_item(ring, member);
  GM_APP_delete_stock_data_on_item(member);
  GM_APP_delete_stock_corner_data_on_item(member);
  GM_APP_delete_fine_finish_stock_data_on_item(member);
  GM_APP_delete_fine_finish_stock_corner_data_on_item(member);
  GM_APP_delete_ignore_fine_finish_offset_on_item(member);
  GM_APP_delete_ignore_member_per_oper_on_item(member);
  GM_APP_delete_cut_feedrate_on_item(ring, member);
  GM_APP_delete_start_post_on_item(ring, member);
  GM_APP_delete_end_post_on_item(ring, member);
  return 1;
}

// The offset counterpart, which deletes the group-level ignore value where the stock deleter
// deletes the operation-level one.
int UI_GM_offset_member_delete_cb(BND_boundary_s* boundary, RING_node_s* member) {
  if (!boundary || !member) return 1;
  GM_APP_delete_offset_on_item(boundary->members, member);
  GM_APP_delete_offset_data_on_item(member);
  GM_APP_delete_offset_corner_data_on_item(member);
  GM_APP_delete_fine_finish_offset_data_on_item(member);
  GM_APP_delete_fine_finish_offset_corner_data_on_item(member);
  GM_APP_delete_ignore_member_per_geom_group_on_item(member);
  return 1;
}

// ---- value queries -----------------------------------------------------------------------------------

int UI_GM_ask_stock_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* on, double* value) {
  if (UI_GM_read_allowance_item(dialog, gm, kind, on, value)) return 1;
  const int held = answers_from_items(dialog, gm, kind);
  if (on) *on = defaults(gm).stock_on;
  if (value) *value = defaults(gm).stock;
  return held;
}

int UI_GM_ask_offset_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* on, double* value) {
  if (UI_GM_read_allowance_item(dialog, gm, kind, on, value)) return 1;
  const int held = answers_from_items(dialog, gm, kind);
  if (on) *on = defaults(gm).offset_on;
  if (value) *value = defaults(gm).offset;
  return held;
}

// The feed needs three outputs, rate and unit included, because the rate means nothing without its
// unit.
int UI_GM_ask_cut_feedrate_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* on, double* rate, int* unit) {
  if (UI_GM_read_feed_item(dialog, gm, kind, on, rate, unit)) return 1;
  const int held = answers_from_items(dialog, gm, kind);
  if (on) *on = defaults(gm).cut_feed_on;
  if (rate) *rate = defaults(gm).cut_feed_rate;
  if (unit) *unit = defaults(gm).cut_feed_unit;
  return held;
}

int UI_GM_ask_tolerances_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* on, double* intol, double* outtol) {
  if (UI_GM_read_tolerances_item(dialog, gm, kind, on, intol, outtol)) return 1;
  const int held = answers_from_items(dialog, gm, kind);
  if (on) *on = defaults(gm).tolerances_on;
  if (intol) *intol = defaults(gm).intol;
  if (outtol) *outtol = defaults(gm).outtol;
  return held;
}

int UI_GM_ask_tool_position_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* position) {
  if (UI_GM_read_tool_position_item(dialog, gm, kind, position)) return 1;
  const int held = answers_from_items(dialog, gm, kind);
  if (position) *position = defaults(gm).tool_position;
  return held;
}

// The set is a 32-bit mask-sized value separate from the on flag, and the default for each is
// taken from its own field.
int UI_GM_ask_start_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* on, std::uint32_t* set) {
  if (UI_GM_read_commands_item(dialog, gm, kind, on, set)) return 1;
  const int held = answers_from_items(dialog, gm, kind);
  if (on) *on = defaults(gm).start_on;
  if (set) *set = defaults(gm).start_set;
  return held;
}

int UI_GM_ask_end_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* on, std::uint32_t* set) {
  if (UI_GM_read_commands_item(dialog, gm, kind, on, set)) return 1;
  const int held = answers_from_items(dialog, gm, kind);
  if (on) *on = defaults(gm).end_on;
  if (set) *set = defaults(gm).end_set;
  return held;
}

int UI_GM_ask_turn_stock_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, GM_APP_ofs_s* data) {
  if (UI_GM_read_turn_item(dialog, gm, kind, data)) return 1;
  const int held = answers_from_items(dialog, gm, kind);
  if (data) {
    *data = defaults(gm).stock_data;
    // The variable part is fetched separately and must come after the copy of stock_data, which
    // would otherwise overwrite it.
    GM_APP_machine_ask_variable_stock(&defaults(gm), &data->variable);
  }
  return held;
}

int UI_GM_ask_turn_offset_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, GM_APP_ofs_s* data) {
  if (UI_GM_read_turn_item(dialog, gm, kind, data)) return 1;
  const int held = answers_from_items(dialog, gm, kind);
  if (data) {
    *data = defaults(gm).offset_data;
    // Same order as for stock: the plain record first, then the variable part on top of it.
    GM_APP_machine_ask_variable_offset(&defaults(gm), &data->variable);
  }
  return held;
}

// Serves both sides and both corners. Without an item the first and second corner of a side get
// the same default, since the default data has one corner per side.
int UI_GM_ask_corner_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, GM_APP_main_corner_data_s* corner) {
  if (UI_GM_read_corner_item(dialog, gm, kind, corner)) return 1;
  const int held = answers_from_items(dialog, gm, kind);
  if (!corner) return held;
  if (offset_side_kind(kind)) {
    // The offset corner has no feed of its own.
    *corner = defaults(gm).offset_corner;
    // The feed fields are cleared after the copy, so an offset corner answers with the feed off
    // whatever the default record holds.
    corner->feed_on = 0;
    corner->feed_rate = 0.0;
    corner->feed_unit = 0;
  } else {
    *corner = defaults(gm).stock_corner;
  }
  return held;
}

// The value is nominal from either source: the item reader converts a shown diameter and the
// default record is handed out as it is.
int UI_GM_ask_finefinish_stock_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, GM_APP_ffnsh_ofs_s* data) {
  if (UI_GM_read_ff_item(dialog, gm, kind, data)) return 1;
  const int held = answers_from_items(dialog, gm, kind);
  if (data) *data = defaults(gm).fine_finish_stock;
  return held;
}

int UI_GM_ask_finefinish_offset_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, GM_APP_ffnsh_ofs_s* data) {
  if (UI_GM_read_ff_item(dialog, gm, kind, data)) return 1;
  const int held = answers_from_items(dialog, gm, kind);
  if (data) *data = defaults(gm).fine_finish_offset;
  return held;
}

int UI_GM_ask_finefinish_corner_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind,
                                      GM_APP_fine_finish_corner_data_s* corner) {
  if (UI_GM_read_ff_corner_item(dialog, gm, kind, corner)) return 1;
  const int held = answers_from_items(dialog, gm, kind);
  if (corner)
    *corner = offset_side_kind(kind) ? defaults(gm).fine_finish_offset_corner : defaults(gm).fine_finish_stock_corner;
  return held;
}

int UI_GM_ask_ignore_finefinish_offset_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, unsigned char* flag) {
  if (UI_GM_read_ignore_ff_item(dialog, gm, kind, flag)) return 1;
  const int held = answers_from_items(dialog, gm, kind);
  if (flag) *flag = defaults(gm).ignore_fine_finish_offset;
  return held;
}

// One query for two working fields: an offset kind takes the group-level default and any other
// kind the operation-level one.
int UI_GM_ask_ignore_member_value(MT_dialog_s* dialog, UI_GM_s* gm, int kind, int* ignore) {
  if (UI_GM_read_ignore_member_item(dialog, gm, kind, ignore)) return 1;
  const int held = answers_from_items(dialog, gm, kind);
  if (ignore)
    *ignore = offset_side_kind(kind) ? defaults(gm).ignore_member_per_geom_group : defaults(gm).ignore_member_per_oper;
  return held;
}

// Tells whether the current member is ignored on the side the dialog works on. The fine-finish
// sensitivity functions use it to disable their entries. Without a gm, or when the dialog does not
// hold the ignore kind, it answers 0, meaning not ignored.
int UI_GM_ask_member_ignore(MT_dialog_s* dialog, UI_GM_s* gm) {
  if (!gm) return 0;
  const int kind = gm->turning && gm->turning->offset_side ? UI_GM_IGNORE_MEMBER_OFFSET : UI_GM_IGNORE_MEMBER_STOCK;
  if (!UI_GM_holds(gm, kind)) return 0;
  int ignore = 0;
  // The returned status is not needed: the query fills ignore from the item or from the defaults
  // in either case.
  UI_GM_ask_ignore_member_value(dialog, gm, kind, &ignore);
  return ignore;
}

// ---- reading the items -----------------------------------------------------------------------------

namespace {

// One row of a reading table: the kind and how its query's answer reaches
// the working copy (reset when the query answers 0).
struct ReadRow {
  int kind;
  // Gets the row's own kind as its last argument, so one function can serve several rows, as
  // read_tool_position does for kinds 21, 26 and 43.
  void (*read)(MT_dialog_s* dialog, UI_GM_s* gm, int kind);
};

// Both helpers return references, so the readers below write straight into the shared working
// records. They do not test for null; read_rows does that before any reader runs.
GM_APP_machine_data_s& W(UI_GM_s* gm) { return *gm->working_data; }
GM_APP_prev_machine_corner_data_s& P(UI_GM_s* gm) { return *gm->working_corner; }

void read_stock(MT_dialog_s* d, UI_GM_s* gm, int k) {
  int on = 0;
  double value = 0.0;
  // A query that answers 0 has still filled its outputs with the defaults, so they have to be
  // reset explicitly. With a default of on and 0.5, an answer of 0 stores off and 0.0, not 0.5.
  // The other readers follow the same rule.
  if (!UI_GM_ask_stock_value(d, gm, k, &on, &value)) on = 0, value = 0.0;
  W(gm).stock_on = on, W(gm).stock = value;
}
void read_offset(MT_dialog_s* d, UI_GM_s* gm, int k) {
  int on = 0;
  double value = 0.0;
  if (!UI_GM_ask_offset_value(d, gm, k, &on, &value)) on = 0, value = 0.0;
  W(gm).offset_on = on, W(gm).offset = value;
}
void read_feed(MT_dialog_s* d, UI_GM_s* gm, int k) {
  int on = 0, unit = 0;
  double rate = 0.0;
  if (!UI_GM_ask_cut_feedrate_value(d, gm, k, &on, &rate, &unit)) on = 0, rate = 0.0, unit = 0;
  W(gm).cut_feed_on = on, W(gm).cut_feed_rate = rate, W(gm).cut_feed_unit = unit;
}
void read_tool_position(MT_dialog_s* d, UI_GM_s* gm, int k) {
  int position = 1;
  // The reset value is 1 here, not 0 as for the other plain numbers.
  if (!UI_GM_ask_tool_position_value(d, gm, k, &position)) position = 1;
  W(gm).tool_position = position;
}
void read_start(MT_dialog_s* d, UI_GM_s* gm, int k) {
  int on = 0;
  std::uint32_t set = 0;
  if (!UI_GM_ask_start_value(d, gm, k, &on, &set)) on = 0, set = 0;
  W(gm).start_on = on, W(gm).start_set = set;
}
void read_end(MT_dialog_s* d, UI_GM_s* gm, int k) {
  int on = 0;
  std::uint32_t set = 0;
  if (!UI_GM_ask_end_value(d, gm, k, &on, &set)) on = 0, set = 0;
  W(gm).end_on = on, W(gm).end_set = set;
}
void read_tolerances(MT_dialog_s* d, UI_GM_s* gm, int k) {
  int on = 0;
  double intol = 0.0, outtol = 0.0;
  if (!UI_GM_ask_tolerances_value(d, gm, k, &on, &intol, &outtol)) on = 0, intol = outtol = 0.0;
  W(gm).tolerances_on = on, W(gm).intol = intol, W(gm).outtol = outtol;
}
void read_turn_stock(MT_dialog_s* d, UI_GM_s* gm, int k) {
  GM_APP_ofs_s data;
  // The initial record replaces whatever the query left in data, so a default answer does not
  // reach the working copy.
  if (!UI_GM_ask_turn_stock_value(d, gm, k, &data)) GM_APP_init_ofs_data(&data);
  W(gm).stock_data = data;
  // The variable part is passed on separately, after the plain record has been assigned, so that
  // the assignment cannot undo it. UI_GM_ask_turn_stock_value collects the two parts in the same
  // order.
  GM_APP_machine_set_variable_stock(&W(gm), &data.variable);
}
void read_turn_offset(MT_dialog_s* d, UI_GM_s* gm, int k) {
  GM_APP_ofs_s data;
  if (!UI_GM_ask_turn_offset_value(d, gm, k, &data)) GM_APP_init_ofs_data(&data);
  W(gm).offset_data = data;
  GM_APP_machine_set_variable_offset(&W(gm), &data.variable);
}
// Main corners: the first-corner kinds fill the previous-corner record, the
// second-corner kinds the working data; offset corners carry no feed.
GM_APP_main_corner_data_s main_corner(MT_dialog_s* d, UI_GM_s* gm, int k) {
  GM_APP_main_corner_data_s corner;
  // Always yields a complete corner, either as read or initial, so the four corner readers can
  // assign it without a test.
  if (!UI_GM_ask_corner_value(d, gm, k, &corner)) GM_APP_init_main_corner_data(&corner);
  return corner;
}
void keep_feed(GM_APP_main_corner_data_s& target, const GM_APP_main_corner_data_s& read) {
  // The three feed fields must be saved before the assignment, because it replaces the whole
  // record.
  const unsigned char on = target.feed_on;
  const double rate = target.feed_rate;
  const int unit = target.feed_unit;
  target = read;
  target.feed_on = on, target.feed_rate = rate, target.feed_unit = unit;
}
void read_prev_stock_corner(MT_dialog_s* d, UI_GM_s* gm, int k) { P(gm).stock_corner = main_corner(d, gm, k); }
void read_stock_corner(MT_dialog_s* d, UI_GM_s* gm, int k) { W(gm).stock_corner = main_corner(d, gm, k); }
// Offset corners go through keep_feed, since a plain assignment would put the read corner's feed
// over the one in the working record.
void read_prev_offset_corner(MT_dialog_s* d, UI_GM_s* gm, int k) { keep_feed(P(gm).offset_corner, main_corner(d, gm, k)); }
void read_offset_corner(MT_dialog_s* d, UI_GM_s* gm, int k) { keep_feed(W(gm).offset_corner, main_corner(d, gm, k)); }
GM_APP_fine_finish_corner_data_s fine_corner(MT_dialog_s* d, UI_GM_s* gm, int k) {
  GM_APP_fine_finish_corner_data_s corner;
  if (!UI_GM_ask_finefinish_corner_value(d, gm, k, &corner)) GM_APP_init_fine_finish_corner_data(&corner);
  return corner;
}
// Fine-finish corners are assigned whole on both sides. As with the main corners, the prev readers
// fill the previous-corner record and the others the working data.
void read_prev_fine_stock_corner(MT_dialog_s* d, UI_GM_s* gm, int k) { P(gm).fine_finish_stock_corner = fine_corner(d, gm, k); }
void read_fine_stock_corner(MT_dialog_s* d, UI_GM_s* gm, int k) { W(gm).fine_finish_stock_corner = fine_corner(d, gm, k); }
void read_prev_fine_offset_corner(MT_dialog_s* d, UI_GM_s* gm, int k) { P(gm).fine_finish_offset_corner = fine_corner(d, gm, k); }
void read_fine_offset_corner(MT_dialog_s* d, UI_GM_s* gm, int k) { W(gm).fine_finish_offset_corner = fine_corner(d, gm, k); }
void read_fine_stock(MT_dialog_s* d, UI_GM_s* gm, int k) {
  GM_APP_ffnsh_ofs_s data;
  if (!UI_GM_ask_finefinish_stock_value(d, gm, k, &data)) GM_APP_init_fine_finish_ofs_data(&data);
  W(gm).fine_finish_stock = data;
}
void read_fine_offset(MT_dialog_s* d, UI_GM_s* gm, int k) {
  GM_APP_ffnsh_ofs_s data;
  if (!UI_GM_ask_finefinish_offset_value(d, gm, k, &data)) GM_APP_init_fine_finish_ofs_data(&data);
  W(gm).fine_finish_offset = data;
}
void read_ignore_fine_finish(MT_dialog_s* d, UI_GM_s* gm, int k) {
  unsigned char flag = 0;
  if (!UI_GM_ask_ignore_finefinish_offset_value(d, gm, k, &flag)) GM_APP_init_ignore_fine_finish_offset_data(&flag);
  W(gm).ignore_fine_finish_offset = flag;
}
// Shares its query with read_ignore_group; the kind passed in tells the query which side is meant,
// and only the working field written differs.
void read_ignore_oper(MT_dialog_s* d, UI_GM_s* gm, int k) {
  int ignore = 0;
  if (!UI_GM_ask_ignore_member_value(d, gm, k, &ignore)) GM_APP_init_ignore_member_data(&ignore);
  W(gm).ignore_member_per_oper = ignore;
}
void read_ignore_group(MT_dialog_s* d, UI_GM_s* gm, int k) {
  int ignore = 0;
  if (!UI_GM_ask_ignore_member_value(d, gm, k, &ignore)) GM_APP_init_ignore_member_data(&ignore);
  W(gm).ignore_member_per_geom_group = ignore;
}

// Links each member kind to its reader. Kinds 21 and 26 write the same tool position, so if a
// dialog holds both, the later row, 26, decides. A new member kind needs a row here, or its item
// never reaches the working copy.
constexpr ReadRow kMemberRows[] = {
    {20, read_stock},           {18, read_feed},
    {14, read_offset},          {21, read_tool_position},
    {22, read_start},           {23, read_end},
    {24, read_tolerances},      {26, read_tool_position},
    {31, read_turn_stock},      {33, read_prev_stock_corner},
    {34, read_stock_corner},    {36, read_fine_stock},
    {37, read_prev_fine_stock_corner}, {38, read_fine_stock_corner},
    {42, read_ignore_fine_finish},     {32, read_ignore_oper},
    {30, read_turn_offset},     {52, read_prev_offset_corner},
    {53, read_offset_corner},   {35, read_fine_offset},
    {54, read_prev_fine_offset_corner}, {55, read_fine_offset_corner},
    {56, read_ignore_group},
};

// Kind 43 (the boundary's tool position) has no item of its own.
constexpr ReadRow kBoundaryRows[] = {
    {19, read_stock}, {41, read_ignore_fine_finish}, {17, read_feed},
    {13, read_offset}, {43, read_tool_position},     {24, read_tolerances},
};

// Runs the rows in table order, for held kinds only. Fields of kinds the dialog does not hold keep
// what they had before. Without both working records nothing is read at all, because the readers
// use them untested.
template <std::size_t N>
void read_rows(const ReadRow (&rows)[N], MT_dialog_s* dialog, UI_GM_s* gm) {
  if (!gm || !gm->working_data || !gm->working_corner) return;
  for (const ReadRow& row : rows)
    if (UI_GM_holds(gm, row.kind)) row.read(dialog, gm, row.kind);
}

}  // namespace

// Has to run before a member callback is applied, because the callbacks take their values from the
// working records and not from the dialog.
void UI_GM_read_member_items(MT_dialog_s* dialog, UI_GM_s* gm) { read_rows(kMemberRows, dialog, gm); }

void UI_GM_read_bnd_items(MT_dialog_s* dialog, UI_GM_s* gm) { read_rows(kBoundaryRows, dialog, gm); }

// Puts the dialog's current boundary settings on a boundary: read the items, apply the chosen
// callback, then add the wire EDM data where it applies.
void UI_GM_put_bnd_data(MT_dialog_s* dialog, UI_GM_s* gm, BND_boundary_s* boundary) {
  if (!gm || !boundary) return;
  UI_GM_read_bnd_items(dialog, gm);
  // The read above must come first, so that the callback sees what the dialog shows now. A dialog
  // that selects no callback skips this step, but the wire EDM steps below still run.
  if (GM_APP_bnd_cb_fn callback = UI_GM_ask_bnd_app_data_cb(gm)) callback(boundary, gm->working_data);
  if (WEDM_is_wire_edm_operation(gm->owner)) WE_BND_init_app_data_from_gm(gm->owner, boundary);
  // Points data is written only when there is an owner and the dialog holds at least one of the
  // four wire EDM point kinds.
  if (gm->owner && holds_any(gm, {UI_GM_WEDM_THREAD_HOLE, UI_GM_WEDM_LEAD_IN, UI_GM_WEDM_LEAD_OUT,
                                  UI_GM_WEDM_RETRACT})) {
    // Cleared before the call, so that points left in the working data by an earlier boundary are
    // not passed on with this one.
    gm->working_data->wedm_points = nullptr;
    WE_BND_set_points_data(boundary, gm->owner, gm->working_data);
  }
}
