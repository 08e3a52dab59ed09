// The Edit Non-cutting Moves dialog of an operation and the Edit Engage /
// Edit Retract dialog of one handle.
#include <array>
#include <string>
#include <vector>

#include "events_output/ui_ncm_edit.hpp"
#include "events_output/ui_ncm_edit_internal.hpp"
#include "events_output/ui_ude.hpp"
#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_picker.hpp"
#include "host/error.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"
#include "platform/counted_text.hpp"
#include "platform/guards.hpp"

namespace {

using ui_ncm::debugging;

// Holds the registered vector menu in a function-local static and hands it out by reference, so
// registration can assign through the call. It is null until UI_NCM_register_vector_menu runs, and
// ui_ncm_specify_tool_axis answers Back while it is.
UI_NCM_vector_menu_fn& vector_menu() {
  static UI_NCM_vector_menu_fn menu = nullptr;
  return menu;
}

// Option k of the menu is case number k, because the menu is bound directly to ncm_case;
// reordering the labels would change which case is edited.
constexpr const char* kCaseMenu[6] = {"Initial", "Final", "Check", "Local", "Reposition", "Default"};
// Labels and pictures run in the order of the UI_NCM_MOVE_ values: the icon radio is bound to the
// move field, and move_row_sensitivity uses those values as option numbers.
constexpr const char* kRowLabels[9] = {"Gohome",   "##86Clearance", "##19From", "Departure", "Traverse",
                                       "Approach", "Retract",       "Info",     "Engage"};
constexpr const char* kRowPictures[9] = {"nonecutmove_pt_gohome", "nonecutmove_clearplane", "nonecutmove_pt_from",
                                         "nonecutmove_depart",    "nonecutmove_traverse",   "nonecutmove_approach",
                                         "nonecutmove_retract",   "information",            "nonecutmove_engage"};
// Translates a case of the menu, taken as index, into the number NCM_ask_trnsfr expects. It has
// six entries, so UI_NCM_CASE_NONE must not reach it.
constexpr int kTransferCases[6] = {NCM_TRNSFR_INITIAL, NCM_TRNSFR_FINAL,      NCM_TRNSFR_CHECK,
                                   NCM_TRNSFR_LOCAL,   NCM_TRNSFR_REPOSITION, NCM_TRNSFR_DEFAULT};

// First and last item of each group, both inclusive. Visibility and sensitivity loops run over
// these ranges, so a new item of a group has to be numbered inside its range.
constexpr int kPointFirst = UI_NCM_ITEM_POINT_LABEL, kPointLast = UI_NCM_ITEM_SPECIFY_TAXIS;
constexpr int kEngretFirst = UI_NCM_ITEM_ENGRET_LABEL, kEngretLast = UI_NCM_ITEM_ENGRET_COLLISION;
constexpr int kTransferFirst = UI_NCM_ITEM_TRANSFER_LABEL, kTransferLast = UI_NCM_ITEM_TRANSFER_COLLISION;
// Movement indices from here up are treated as helical: they are offered for an engage alone and
// open the ramp angle.
constexpr int kHelicalFirst = 5;
constexpr int kLinear = 0;
constexpr int kTangentArc = 4;
constexpr int kVariable = 2;
constexpr int kRelativeToCut = 3;
constexpr int kEngretVector = 2;
constexpr int kTransferVector = 2;
constexpr int kNormalToClearance = 1;

// The toolkit index of an item of the state's dialog; -1 when it has none.
int idx(const UI_NCM_dialog_s* s, int item) { return s->items[item]; }

// This helper and the ones after it skip an item whose index is -1. That lets the same rules serve
// the single-handle dialog, which has no case, move, point or transfer items.
void sens(MT_dialog_s* d, const UI_NCM_dialog_s* s, int item, bool on) {
  if (idx(s, item) >= 0) mtChangeItemSensitivity(d, idx(s, item), on);
}
void vis(MT_dialog_s* d, const UI_NCM_dialog_s* s, int item, bool on) {
  if (idx(s, item) >= 0) mtChangeItemVisibility(d, idx(s, item), on);
}
void entry(MT_dialog_s* d, const UI_NCM_dialog_s* s, int item, int option, bool on) {
  if (idx(s, item) >= 0) MT_set_option_sensitivity(d, idx(s, item), option, on);
}
void label(MT_dialog_s* d, const UI_NCM_dialog_s* s, int item, const char* text) {
  if (idx(s, item) >= 0) mtChangeItemLabel(d, idx(s, item), text);
}
void group_visible(MT_dialog_s* d, const UI_NCM_dialog_s* s, int first, int last, bool on) {
  for (int k = first; k <= last; ++k) vis(d, s, k, on);
}

bool engage_row(const UI_NCM_dialog_s* s) { return s->move == UI_NCM_MOVE_ENGAGE; }

// The help context of the dialog's entry on the stack, replaced.
void replace_help(const char* context) {
  // One pop and one push keep the depth of the help stack unchanged, so there must already be an
  // entry to replace; the editors' HelpContextGuard is set up before their dialogs are shown.
  HELP_pop_context();
  HELP_push_context(context);
}

// ---- sensitivity --------------------------------------------------------------------

void move_row_sensitivity(MT_dialog_s* d, UI_NCM_dialog_s* s) {
  // The single-handle dialog has no move row, so nothing is left to do there.
  if (idx(s, UI_NCM_ITEM_MOVE) < 0) return;
  std::array<bool, 9> on{};
  on[UI_NCM_MOVE_INFO] = true;
  switch (s->ncm_case) {
    case UI_NCM_CASE_INITIAL:
      on[UI_NCM_MOVE_FROM] = on[UI_NCM_MOVE_APPROACH] = on[UI_NCM_MOVE_ENGAGE] = true;
      // Traverse in the Initial case needs an active From point. The remembered status is tested
      // because state->point may not hold the From point while another row is shown.
      on[UI_NCM_MOVE_TRAVERSE] = s->shown_from_status == UI_NCM_POINT_ACTIVE;
      break;
    case UI_NCM_CASE_FINAL:
      on[UI_NCM_MOVE_GOHOME] = on[UI_NCM_MOVE_DEPARTURE] = on[UI_NCM_MOVE_RETRACT] = true;
      // As the Initial case follows From, the Final case follows Gohome.
      on[UI_NCM_MOVE_TRAVERSE] = s->shown_gohome_status == UI_NCM_POINT_ACTIVE;
      break;
    default:
      on[UI_NCM_MOVE_DEPARTURE] = on[UI_NCM_MOVE_TRAVERSE] = on[UI_NCM_MOVE_APPROACH] = true;
      on[UI_NCM_MOVE_RETRACT] = on[UI_NCM_MOVE_ENGAGE] = true;
      break;
  }
  // The Clearance row opens only when the group on display has its status set to clearance, so
  // visible_group must be current before this runs. With a point shown the row is greyed.
  on[UI_NCM_MOVE_CLEARANCE] =
      (s->visible_group == UI_NCM_GROUP_ENGRET && s->engret.status == UI_NCM_ENGRET_CLEARANCE) ||
      (s->visible_group == UI_NCM_GROUP_TRANSFER && s->transfer.status == UI_NCM_TRANSFER_CLEARANCE);
  for (int row = 0; row < 9; ++row) entry(d, s, UI_NCM_ITEM_MOVE, row, on[static_cast<std::size_t>(row)]);
}

void point_sensitivity(MT_dialog_s* d, UI_NCM_dialog_s* s) {
  const UI_NCM_dialog_s::Point& p = s->point;
  const bool specified = p.status == UI_NCM_POINT_ACTIVE || p.status == UI_NCM_POINT_INACTIVE;
  sens(d, s, UI_NCM_ITEM_SPECIFY_POINT, p.status != UI_NCM_POINT_USE_FROM);
  sens(d, s, UI_NCM_ITEM_DISPLAY, specified);
  // Active and Inactive can be picked only when the status is already one of the two. From None
  // the way in is Specify Point, after which UI_NCM_edit_noncut sets the status to Active.
  entry(d, s, UI_NCM_ITEM_POINT_STATUS, UI_NCM_POINT_ACTIVE, specified);
  entry(d, s, UI_NCM_ITEM_POINT_STATUS, UI_NCM_POINT_INACTIVE, specified);
  const bool none = p.status == UI_NCM_POINT_NONE || p.status == UI_NCM_POINT_USE_FROM;
  sens(d, s, UI_NCM_ITEM_TAXIS_ACTIVE, !none && p.has_vector != 0);
  sens(d, s, UI_NCM_ITEM_SPECIFY_TAXIS, !none && p.has_vector != 0);
}

// The link entries of the engage/retract status menu.
void engret_links(MT_dialog_s* d, UI_NCM_dialog_s* s) {
  // Builds the full on/off list for the status menu before sending it, so a case change also
  // switches off links that the former case allowed. The first three statuses are not links and
  // stay available.
  const bool engage = engage_row(s);
  std::array<bool, UI_NCM_kStatusCount> on{};
  on[0] = on[1] = on[2] = true;
  switch (s->ncm_case) {
    case UI_NCM_CASE_INITIAL:
    case UI_NCM_CASE_FINAL:
      // Check to Default are open, while the links to Initial and Final stay off for both of these
      // cases.
      for (int k = UI_NCM_ENGRET_USE_CHECK; k <= UI_NCM_ENGRET_USE_DEFAULT; ++k) on[static_cast<std::size_t>(k)] = true;
      break;
    // The Default case gets no link to another case.
    case UI_NCM_CASE_DEFAULT: break;
    case UI_NCM_CASE_NONE:
      for (int k = UI_NCM_ENGRET_USE_CHECK; k <= UI_NCM_ENGRET_USE_DEFAULT; ++k) on[static_cast<std::size_t>(k)] = true;
      // An engage may link to Initial and a retract to Final, not the reverse. This must follow
      // the loop, whose range is independent of the side being edited.
      on[UI_NCM_ENGRET_USE_INITIAL] = engage;
      on[UI_NCM_ENGRET_USE_FINAL] = !engage;
      break;
    default: {
      for (int k = UI_NCM_ENGRET_USE_INITIAL; k <= UI_NCM_ENGRET_USE_DEFAULT; ++k)
        on[static_cast<std::size_t>(k)] = true;
      // Their own case's entry: Check 5, Local 6, Reposition 7.
      on[static_cast<std::size_t>(UI_NCM_ENGRET_USE_CHECK + s->ncm_case - UI_NCM_CASE_CHECK)] = false;
      // Narrows the loop above by side: a Local engage keeps Initial, Check, Reposition and
      // Default, but loses Final and its own case.
      on[UI_NCM_ENGRET_USE_FINAL] = !engage;
      on[UI_NCM_ENGRET_USE_INITIAL] = engage;
      break;
    }
  }
  // "Use Engage" for a retract of a case; the single-handle dialog has no
  // engage of a case to link to, so it does not offer it.
  on[UI_NCM_ENGRET_USE_ENGAGE] = !engage && s->ncm_case != UI_NCM_CASE_NONE;
  for (int k = 0; k < UI_NCM_kStatusCount; ++k)
    entry(d, s, UI_NCM_ITEM_ENGRET_STATUS, k, on[static_cast<std::size_t>(k)]);
}

void engret_sensitivity(MT_dialog_s* d, UI_NCM_dialog_s* s) {
  const UI_NCM_dialog_s::Engret& e = s->engret;
  // The links are set before the early return below, because the status menu must stay usable
  // whatever the current status is.
  engret_links(d, s);
  for (int k = kHelicalFirst; k < UI_NCM_kMovementCount; ++k) entry(d, s, UI_NCM_ITEM_MOVEMENT, k, engage_row(s));
  const bool clearance = e.status == UI_NCM_ENGRET_CLEARANCE;
  const bool manual = e.status == UI_NCM_ENGRET_MANUAL;
  // With a status other than clearance or manual there are no own parameters to edit, so the group
  // is greyed except for its label and the status menu that leads out of it.
  if (!clearance && !manual) {
    for (int k = kEngretFirst; k <= kEngretLast; ++k)
      if (k != UI_NCM_ITEM_ENGRET_LABEL && k != UI_NCM_ITEM_ENGRET_STATUS) sens(d, s, k, false);
    return;
  }
  // Opens the whole group first, since an earlier status may have greyed it; the lines below then
  // close what the current choices exclude.
  for (int k = kEngretFirst; k <= kEngretLast; ++k) sens(d, s, k, true);
  const bool linear = e.movement == kLinear;
  const bool helical = e.movement >= kHelicalFirst;
  sens(d, s, UI_NCM_ITEM_MOVEMENT, true);
  sens(d, s, UI_NCM_ITEM_RADIUS_TYPE, !linear);
  // Radius type 0 is Automatic and takes no number. Type 1 opens the radius, and type 2, Variable,
  // opens the minimum radius as well.
  sens(d, s, UI_NCM_ITEM_RADIUS, !linear && e.radius_type > 0);
  sens(d, s, UI_NCM_ITEM_MIN_RADIUS, !linear && e.radius_type == kVariable);
  // A helical movement may use a variable radius under the clearance status but not under manual.
  entry(d, s, UI_NCM_ITEM_RADIUS_TYPE, kVariable, clearance || !helical);
  // Movements 0 to 2 accept a direction under either status, but under clearance the clearance
  // geometry must also be something other than a point.
  const bool direction = clearance ? s->clgeom_not_point != 0 && e.movement < 3 : e.movement <= 2;
  // The angles and their picture apply to Relative to Cut alone, and close with the direction
  // entry even if that option is still the stored one.
  const bool relative = direction && e.direction == kRelativeToCut;
  sens(d, s, UI_NCM_ITEM_ENGRET_DIRECTION, direction);
  sens(d, s, UI_NCM_ITEM_ANGLE_PICTURE, relative);
  sens(d, s, UI_NCM_ITEM_AZIMUTH, relative);
  sens(d, s, UI_NCM_ITEM_LATITUDE, relative);
  // A distance can be chosen under the manual status, except for a tangent arc or a variable
  // radius. The number itself opens for mode 1, Distance, and stays closed for mode 0, Automatic.
  const bool distance_mode = manual && e.movement != kTangentArc && e.radius_type != kVariable;
  sens(d, s, UI_NCM_ITEM_DISTANCE_MODE, distance_mode);
  sens(d, s, UI_NCM_ITEM_DISTANCE_LABEL, distance_mode);
  sens(d, s, UI_NCM_ITEM_ENGRET_DISTANCE, distance_mode && e.distance_mode == 1);
  // A stored Variable radius type does not close the button for a linear movement, which has no
  // radius.
  sens(d, s, UI_NCM_ITEM_ENGRET_COLLISION, !(e.radius_type == kVariable && !linear));
  sens(d, s, UI_NCM_ITEM_RAMP_ANGLE, helical);
}

// Follows the pattern of the engage/retract rules: first the status menu's options, then the
// parameters according to the status. It runs while the transfer group is visible, which the
// single-handle dialog does not reach because its move stays at Engage or Retract.
void transfer_sensitivity(MT_dialog_s* d, UI_NCM_dialog_s* s) {
  const UI_NCM_dialog_s::Transfer& t = s->transfer;
  std::array<bool, UI_NCM_kStatusCount> on{};
  on[0] = on[2] = on[3] = true;
  // Status 1 is withheld when the axis mode is 2; the other three of the first four statuses do
  // not depend on the mode.
  on[1] = s->axis_mode != 2;
  switch (s->ncm_case) {
    case UI_NCM_CASE_INITIAL:
    case UI_NCM_CASE_FINAL:
      for (int k = UI_NCM_TRANSFER_USE_CHECK; k <= UI_NCM_TRANSFER_USE_DEFAULT; ++k)
        on[static_cast<std::size_t>(k)] = true;
      break;
    case UI_NCM_CASE_DEFAULT: break;
    default:
      for (int k = UI_NCM_TRANSFER_USE_CHECK; k <= UI_NCM_TRANSFER_USE_DEFAULT; ++k)
        on[static_cast<std::size_t>(k)] = true;
      // A case cannot link to itself. For Local the offset from Check is 1, so the option after
      // "use Check" is switched off. The sum requires a case from Check to Reposition; the cases
      // outside that range are handled above.
      on[static_cast<std::size_t>(UI_NCM_TRANSFER_USE_CHECK + s->ncm_case - UI_NCM_CASE_CHECK)] = false;
      break;
  }
  for (int k = 0; k < UI_NCM_kStatusCount; ++k)
    entry(d, s, UI_NCM_ITEM_TRANSFER_STATUS, k, on[static_cast<std::size_t>(k)]);
  const bool moving = t.status == UI_NCM_TRANSFER_AUTO_CLEARANCE || t.status == UI_NCM_TRANSFER_MANUAL;
  const bool clearance = t.status == UI_NCM_TRANSFER_CLEARANCE;
  const bool any = moving || clearance;
  // Auto clearance and manual have a direction in their own right, whereas the clearance status
  // needs geometry that is not a point.
  sens(d, s, UI_NCM_ITEM_TRANSFER_DIRECTION, moving || (clearance && s->clgeom_not_point != 0));
  // Normal to Clearance makes sense with the clearance status alone; ncm_transfer_status takes the
  // choice away when the user moves to manual.
  entry(d, s, UI_NCM_ITEM_TRANSFER_DIRECTION, kNormalToClearance, clearance);
  sens(d, s, UI_NCM_ITEM_TRANSFER_DISTANCE, moving);
  sens(d, s, UI_NCM_ITEM_FEED, any);
  // Feed 1 is Specify; with Default the number and its unit have nothing to apply to.
  sens(d, s, UI_NCM_ITEM_FEED_VALUE, any && t.feed == 1);
  sens(d, s, UI_NCM_ITEM_FEED_UNIT, any && t.feed == 1);
  // The tool axis entries need both an editable status and axis mode 2, so they stay closed for
  // other modes.
  sens(d, s, UI_NCM_ITEM_TAXIS, any && s->axis_mode == 2);
  sens(d, s, UI_NCM_ITEM_TOOL_CONTROL, any && s->axis_mode == 2);
  sens(d, s, UI_NCM_ITEM_POST_COMMANDS, any);
  sens(d, s, UI_NCM_ITEM_TRANSFER_COLLISION, any);
}

// ---- handlers -------------------------------------------------------------------------

UI_NCM_dialog_s* state_of(DLG_cb_data_s* cb, void* client) {
  // Common entry check of the handlers: without callback data, a dialog or a state the result is
  // null, and the handler returns before touching anything.
  return cb && cb->dialog ? static_cast<UI_NCM_dialog_s*>(client) : nullptr;
}

// Values are pushed back after the rules have run, so corrections a handler made in the state
// become visible. Handlers pull the dialog's values beforehand, as the push would otherwise undo
// the user's latest change.
void refresh(MT_dialog_s* d, UI_NCM_dialog_s* s) {
  ui_ncm_set_sensitivity(d, s);
  mtUpdateItemValues(d);
}

// Reads the dialog's values into the state but keeps `field` as it was (the
// case or row being left must still be written), answering the user's choice.
int chosen_keeping(DLG_cb_data_s* cb, int& field) {
  // The widget is bound to the field itself, so pulling the dialog's values overwrites it. Going
  // from Default, option 5, to Check, option 2, this returns 2 and leaves 5 in the field, and the
  // pending data can still be written under the case it belongs to.
  const int old = field;
  MT_update_dialog_data(cb->dialog);
  const int chosen = field;
  field = old;
  return chosen;
}

// Handler for entries whose change affects sensitivity but needs no correction and no dialog of
// its own.
int ncm_value_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_NCM_dialog_s* s = state_of(cb, client);
  if (!s) return 0;
  MT_update_dialog_data(cb->dialog);
  refresh(cb->dialog, s);
  return 0;
}

// Leaves the old case by writing it, then loads the new one. The state holds one case and move at
// a time, so reading before writing would lose the edits on display.
int ncm_case_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_NCM_dialog_s* s = state_of(cb, client);
  if (!s) return 0;
  const int old = s->ncm_case;
  const int chosen = chosen_keeping(cb, s->ncm_case);
  if (chosen == old) return 0;
  const int code = ui_ncm_write_data(old, s->move, s);
  if (code != UI_NCM_WRITE_OK) {
    ui_ncm_show_write_error(code);
    // ncm_case already holds the old case again, so this push moves the menu back to it.
    mtUpdateItemValues(cb->dialog);
    return 0;
  }
  // A row the new case does not offer is replaced by its counterpart. From in the Initial case
  // becomes Gohome when Final is chosen, and Departure in the Final case becomes Approach when
  // Initial is chosen. Within a branch no result matches a later test, so one row is changed at
  // most once.
  int row = s->move;
  if (chosen == UI_NCM_CASE_INITIAL) {
    if (row == UI_NCM_MOVE_GOHOME) row = UI_NCM_MOVE_FROM;
    if (row == UI_NCM_MOVE_RETRACT) row = UI_NCM_MOVE_ENGAGE;
    if (row == UI_NCM_MOVE_DEPARTURE) row = UI_NCM_MOVE_APPROACH;
  } else if (chosen == UI_NCM_CASE_FINAL) {
    if (row == UI_NCM_MOVE_FROM) row = UI_NCM_MOVE_GOHOME;
    if (row == UI_NCM_MOVE_ENGAGE) row = UI_NCM_MOVE_RETRACT;
    if (row == UI_NCM_MOVE_APPROACH) row = UI_NCM_MOVE_DEPARTURE;
  } else {
    // The remaining cases have neither point row, so From leads to Approach and Gohome to
    // Departure.
    if (row == UI_NCM_MOVE_FROM) row = UI_NCM_MOVE_APPROACH;
    if (row == UI_NCM_MOVE_GOHOME) row = UI_NCM_MOVE_DEPARTURE;
  }
  s->ncm_case = chosen;
  s->move = row;
  // The order matters: the data is read for the new pair, the group is then switched to suit the
  // row, and the sensitivity rules run last because they depend on both.
  ui_ncm_read_data(chosen, row, s);
  ui_ncm_show_group(cb->dialog, s, 0);
  refresh(cb->dialog, s);
  return 0;
}

// Three kinds of row meet here: Info lists and stays, Clearance and Traverse leave for another
// dialog, and the others swap the group on display. In the first two s->move keeps the old row, so
// the user returns to where they were.
int ncm_row_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_NCM_dialog_s* s = state_of(cb, client);
  if (!s) return 0;
  const int old = s->move;
  const int chosen = chosen_keeping(cb, s->move);
  if (chosen == old) return 0;
  if (chosen == UI_NCM_MOVE_INFO) {
    // Nothing is written for Info; the push afterwards puts the icon row back on the old move.
    ui_ncm_list_information(s->operation, s->master);
    mtUpdateItemValues(cb->dialog);
    return 0;
  }
  const int code = ui_ncm_write_data(s->ncm_case, old, s);
  const bool action = chosen == UI_NCM_MOVE_CLEARANCE || chosen == UI_NCM_MOVE_TRAVERSE;
  // A write that fails for lack of clearance geometry must not block the Clearance row, since that
  // row is where the geometry is supplied. For Traverse the write has to succeed.
  if ((code == UI_NCM_WRITE_NO_CLEARANCE && chosen == UI_NCM_MOVE_CLEARANCE) ||
      (code == UI_NCM_WRITE_OK && action)) {
    // Clearing the group makes ui_ncm_show_group treat the rebuilt dialog as a change, so it sets
    // the help context and visibility again.
    s->visible_group = UI_NCM_GROUP_NONE;
    mtUpdateItemValues(cb->dialog);
    // The sum tells UI_NCM_edit_noncut which action was asked for; it compares the answer with the
    // same sums.
    mtEndEventLoop(cb->dialog, UI_NCM_kActionBase + chosen);
    return 0;
  }
  if (code != UI_NCM_WRITE_OK) {
    ui_ncm_show_write_error(code);
    mtUpdateItemValues(cb->dialog);
    return 0;
  }
  s->move = chosen;
  ui_ncm_read_data(s->ncm_case, chosen, s);
  ui_ncm_show_group(cb->dialog, s, 0);
  refresh(cb->dialog, s);
  return 0;
}

int ncm_display(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_NCM_dialog_s* s = state_of(cb, client);
  // Without a point handle there is no geometry to draw, and the button does nothing.
  if (!s || !s->point.handle) return 0;
  CLGEOM_display_geom(HAND_ask_data_master(s->point.handle)->point.point);
  return 0;
}

int ncm_engret_status(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_NCM_dialog_s* s = state_of(cb, client);
  if (!s) return 0;
  MT_update_dialog_data(cb->dialog);
  // A retract has no helical movements, so a stored index of 5 or more is turned into Linear
  // before the refresh shows it.
  if (!engage_row(s) && s->engret.movement >= kHelicalFirst) s->engret.movement = kLinear;
  refresh(cb->dialog, s);
  return 0;
}

int ncm_engret_direction(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_NCM_dialog_s* s = state_of(cb, client);
  if (!s) return 0;
  // Saved before the pull overwrites it. It is what the direction returns to when the write fails
  // here or when the user backs out of the vector dialog.
  s->engret.previous_direction = s->engret.direction;
  MT_update_dialog_data(cb->dialog);
  if (s->engret.direction != kEngretVector) {
    refresh(cb->dialog, s);
    return 0;
  }
  // The vector dialog is opened by the editing loop, so this dialog has to end first. The pair is
  // written before that, and a failed write restores the former direction and keeps the dialog up.
  const int code = ui_ncm_write_data(s->ncm_case, s->move, s);
  if (code != UI_NCM_WRITE_OK) {
    ui_ncm_show_write_error(code);
    s->engret.direction = s->engret.previous_direction;
    refresh(cb->dialog, s);
    return 0;
  }
  // The index ended with is that of the direction menu, which the loop recognises and answers by
  // asking for the vector.
  mtEndEventLoop(cb->dialog, cb->index);
  return 0;
}

int ncm_transfer_status(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_NCM_dialog_s* s = state_of(cb, client);
  if (!s) return 0;
  MT_update_dialog_data(cb->dialog);
  // Manual does not offer Normal to Clearance, so that choice falls back to option 0, Tool Axis.
  if (s->transfer.status == UI_NCM_TRANSFER_MANUAL && s->transfer.direction == kNormalToClearance)
    s->transfer.direction = 0;
  refresh(cb->dialog, s);
  return 0;
}

int ncm_transfer_direction(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_NCM_dialog_s* s = state_of(cb, client);
  if (!s) return 0;
  s->transfer.previous_direction = s->transfer.direction;
  MT_update_dialog_data(cb->dialog);
  // Vector ends the dialog so that the loop can ask for it. Nothing is written here; the loop
  // writes once a vector has been given.
  if (s->transfer.direction == kTransferVector)
    mtEndEventLoop(cb->dialog, cb->index);
  else
    refresh(cb->dialog, s);
  return 0;
}

int ncm_tool_axis(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_NCM_dialog_s* s = state_of(cb, client);
  if (!s) return 0;
  MT_update_dialog_data(cb->dialog);
  // Option 1 is Vector and is asked for by the loop in the same way, while Same needs a refresh
  // only.
  if (s->transfer.taxis == 1)
    mtEndEventLoop(cb->dialog, cb->index);
  else
    refresh(cb->dialog, s);
  return 0;
}

// The buttons: the pair is written first; a failure is shown and the dialog stays.
int ncm_button(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_NCM_dialog_s* s = state_of(cb, client);
  if (!s) return 0;
  MT_update_dialog_data(cb->dialog);
  const int code = ui_ncm_write_data(s->ncm_case, s->move, s);
  if (code != UI_NCM_WRITE_OK) {
    ui_ncm_show_write_error(code);
    return 0;
  }
  // The index is that of the button pressed, and the editing loops compare it with the recorded
  // item positions to choose what to open.
  mtEndEventLoop(cb->dialog, cb->index);
  return 0;
}

// A button that hands its index back without writing.
int ncm_end_with_index(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_NCM_dialog_s* s = state_of(cb, client);
  if (!s) return 0;
  MT_update_dialog_data(cb->dialog);
  mtEndEventLoop(cb->dialog, cb->index);
  return 0;
}

// The single-handle dialog's "Clearance Geometry" button follows the status.
constexpr int kClearanceButton = 21;
// The fixed position holds as long as the layout does: one leading label at 0, the 20
// engage/retract items at 1 to 20, then this button at 21. Adding an item to build_engret moves
// the button, and the constant must follow.
int ncm_clearance_button_follows(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_NCM_dialog_s* s = state_of(cb, client);
  if (s) mtChangeItemSensitivity(cb->dialog, kClearanceButton, s->engret.status == UI_NCM_ENGRET_CLEARANCE);
  return 0;
}

// The group is settled before the rules run, since they choose what to set by visible_group.
int ncm_shown(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_NCM_dialog_s* s = state_of(cb, client);
  if (!s) return 0;
  ui_ncm_show_group(cb->dialog, s, 1);
  ui_ncm_set_sensitivity(cb->dialog, s);
  mtClearStatusArea();
  return 0;
}

// Answers 1 after a successful write, and also when there is no state to write. A failed write is
// reported and answered with 0.
int ncm_ok(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_NCM_dialog_s* s = state_of(cb, client);
  if (!s) return 1;
  MT_update_dialog_data(cb->dialog);
  const int code = ui_ncm_write_data(s->ncm_case, s->move, s);
  if (code == UI_NCM_WRITE_OK) return 1;
  ui_ncm_show_write_error(code);
  return 0;
}

// ---- building ---------------------------------------------------------------------------

struct Builder {
  // Appends items and records where they land. The state's items array maps an item number to its
  // toolkit index, which the helpers, handlers and loops use in place of fixed positions.
  std::vector<MT_item_s>& items;
  UI_NCM_dialog_s* s;
  // The reference returned points into the vector and lasts until a later add reallocates it, so
  // an item should be completed before the next one is added.
  MT_item_s& add(int item, int type, const char* text) {
    items.emplace_back();
    MT_initialize_item(&items.back(), type, text);
    // A negative number adds an item without recording it. The map matters because positions
    // differ: the engage/retract label is item 9 and sits at 9 in the full dialog, but at 1 in the
    // single-handle one.
    if (item >= 0) s->items[item] = static_cast<int>(items.size()) - 1;
    return items.back();
  }
  // For entries with an integer value: the value pointer goes into the state, and the callback
  // gets the state as its client.
  MT_item_s& add(int item, int type, const char* text, int* value, MT_callback_fn fn) {
    MT_item_s& it = add(item, type, text);
    it.int_value = value;
    if (fn) MT_add_callback(&it, MT_REASON_VALUE_CHANGED, fn, s);
    return it;
  }
  MT_item_s& real(int item, const char* text, double* value) {
    MT_item_s& it = add(item, MT_KIND_REAL, text);
    it.real_value = value;
    return it;
  }
  // Buttons made here write the current pair before the dialog ends, through ncm_button. Display
  // and Clearance Geometry are added by hand because they must not do that.
  MT_item_s& button(int item, const char* text) {
    MT_item_s& it = add(item, MT_KIND_BUTTON, text);
    MT_add_callback(&it, MT_REASON_ACTIVATED, ncm_button, s);
    return it;
  }
};

// Reads count pointers from the array, so count must not exceed its length.
std::vector<std::string> labels_of(const char* const* labels, int count) {
  return std::vector<std::string>(labels, labels + count);
}

// The engage/retract group (items 9 to 28).
void build_engret(Builder& b) {
  // Used by both dialogs. The texts and picture are picked for the move at building time;
  // ui_ncm_show_group exchanges them when the row changes later without a rebuild.
  UI_NCM_dialog_s* s = b.s;
  UI_NCM_dialog_s::Engret& e = s->engret;
  const bool engage = engage_row(s);
  b.add(UI_NCM_ITEM_ENGRET_LABEL, MT_KIND_LABEL, engage ? "Engage " : "Retract");
  b.add(UI_NCM_ITEM_ENGRET_STATUS, MT_KIND_OPTION_MENU, "Status", &e.status, ncm_engret_status).options =
      labels_of(UI_NCM_engret_status_labels, UI_NCM_kStatusCount);
  // Separators carry plain numbers so that the item numbering runs on without a gap, which
  // build_noncut relies on.
  b.add(11, MT_KIND_SEPARATOR, "");
  b.add(UI_NCM_ITEM_MOVEMENT_LABEL, MT_KIND_LABEL, "Movement");
  b.add(UI_NCM_ITEM_MOVEMENT, MT_KIND_OPTION_MENU, "", &e.movement, ncm_value_changed).options =
      labels_of(engage ? UI_NCM_engage_movement_labels : UI_NCM_retract_movement_labels, UI_NCM_kMovementCount);
  b.add(UI_NCM_ITEM_RADIUS_TYPE, MT_KIND_OPTION_MENU, "Radius Type", &e.radius_type, ncm_value_changed).options = {
      "Automatic", "Radius", "##25Variable"};
  b.real(UI_NCM_ITEM_RADIUS, "Radius", &e.radius);
  b.real(UI_NCM_ITEM_MIN_RADIUS, "Minimum Radius", &e.min_radius);
  b.add(17, MT_KIND_SEPARATOR, "");
  b.add(UI_NCM_ITEM_ENGRET_DIRECTION, MT_KIND_OPTION_MENU, "Direction", &e.direction, ncm_engret_direction).options =
      {"Automatic", "Tool Axis", "Vector", "Relative to Cut"};
  b.add(UI_NCM_ITEM_ANGLE_PICTURE, MT_KIND_PIXMAP, "").pixmap = engage ? "engageangle" : "retractangle";
  b.real(UI_NCM_ITEM_AZIMUTH, "(A) Azimuth Angle", &e.azimuth);
  b.real(UI_NCM_ITEM_LATITUDE, "(L) Latitude Angle", &e.latitude);
  b.real(UI_NCM_ITEM_RAMP_ANGLE, "Max Ramp Angle", &e.ramp_angle);
  b.add(23, MT_KIND_SEPARATOR, "");
  b.add(UI_NCM_ITEM_DISTANCE_MODE, MT_KIND_RADIO, "", &e.distance_mode, ncm_value_changed).options = {"Automatic",
                                                                                                     "Distance"};
  b.add(UI_NCM_ITEM_DISTANCE_LABEL, MT_KIND_LABEL, " ");
  b.real(UI_NCM_ITEM_ENGRET_DISTANCE, "", &e.distance);
  b.add(27, MT_KIND_SEPARATOR, "");
  b.button(UI_NCM_ITEM_ENGRET_COLLISION, "Collision Check");
}

std::vector<MT_item_s> build_noncut(UI_NCM_dialog_s* s) {
  // Positions from the previous build are forgotten, so an item that is not added again reads as
  // absent.
  for (int& k : s->items) k = -1;
  std::vector<MT_item_s> items;
  // Room for the full dialog at once, so adding items does not move the earlier ones.
  items.reserve(UI_NCM_kItemCount);
  Builder b{items, s};
  b.add(UI_NCM_ITEM_CASE, MT_KIND_OPTION_MENU, "Case", &s->ncm_case, ncm_case_changed).options =
      labels_of(kCaseMenu, 6);
  MT_item_s& rows = b.add(UI_NCM_ITEM_MOVE, MT_KIND_ICON_RADIO, "", &s->move, ncm_row_changed);
  rows.options = labels_of(kRowLabels, 9);
  rows.option_bitmaps = labels_of(kRowPictures, 9);
  b.add(2, MT_KIND_SEPARATOR, "");
  UI_NCM_dialog_s::Point& p = s->point;
  b.add(UI_NCM_ITEM_POINT_LABEL, MT_KIND_LABEL, s->move == UI_NCM_MOVE_GOHOME ? "Gohome" : "##18From  ");
  b.add(UI_NCM_ITEM_POINT_STATUS, MT_KIND_OPTION_MENU, "Status", &p.status, ncm_value_changed).options =
      labels_of(UI_NCM_point_status_labels, 5);
  MT_add_callback(&b.add(UI_NCM_ITEM_DISPLAY, MT_KIND_BUTTON, "Display"), MT_REASON_ACTIVATED, ncm_display, s);
  b.button(UI_NCM_ITEM_SPECIFY_POINT, "Specify Point");
  b.add(UI_NCM_ITEM_TAXIS_ACTIVE, MT_KIND_TOGGLE, "Tool Axis Active", &p.taxis_active, ncm_value_changed);
  b.button(UI_NCM_ITEM_SPECIFY_TAXIS, "Specify Tool Axis");
  build_engret(b);
  UI_NCM_dialog_s::Transfer& t = s->transfer;
  b.add(UI_NCM_ITEM_TRANSFER_LABEL, MT_KIND_LABEL, s->move == UI_NCM_MOVE_APPROACH ? "Approach " : "Departure");
  b.add(UI_NCM_ITEM_TRANSFER_STATUS, MT_KIND_OPTION_MENU, "Status", &t.status, ncm_transfer_status).options =
      labels_of(UI_NCM_transfer_status_labels, UI_NCM_kStatusCount);
  b.add(31, MT_KIND_SEPARATOR, "");
  b.add(UI_NCM_ITEM_TRANSFER_DIRECTION, MT_KIND_OPTION_MENU, "Direction", &t.direction, ncm_transfer_direction)
      .options = {"Tool Axis", "Normal to Clearance", "Vector"};
  b.real(UI_NCM_ITEM_TRANSFER_DISTANCE, "Distance", &t.distance);
  b.add(34, MT_KIND_SEPARATOR, "");
  b.add(UI_NCM_ITEM_ATTRIBUTES, MT_KIND_LABEL, "Attributes");
  b.add(UI_NCM_ITEM_FEED, MT_KIND_RADIO, "Feed Rate", &t.feed, ncm_value_changed).options = {"Default", "Specify"};
  b.real(UI_NCM_ITEM_FEED_VALUE, "", &t.feed_value);
  // Units value 2 selects the inch labels. The menu stores an option index and not a text, so both
  // lists keep the same order: per minute, per revolution, none.
  const bool inch = acom().units == 2;
  b.add(UI_NCM_ITEM_FEED_UNIT, MT_KIND_OPTION_MENU, "", &t.feed_unit, ncm_value_changed).options =
      inch ? std::vector<std::string>{"IPM", "IPR", "##801None"} : std::vector<std::string>{"MMPM", "MMPR", "##802None"};
  b.add(UI_NCM_ITEM_TAXIS, MT_KIND_RADIO, "Tool Axis", &t.taxis, ncm_tool_axis).options = {"Same", "Vector"};
  b.button(UI_NCM_ITEM_TOOL_CONTROL, "Tool Axis Control");
  b.button(UI_NCM_ITEM_POST_COMMANDS,
           s->move == UI_NCM_MOVE_APPROACH ? "Post Commands at End" : "Post Commands at Start");
  b.add(42, MT_KIND_SEPARATOR, "");
  b.button(UI_NCM_ITEM_TRANSFER_COLLISION, "Collision Check");
  MT_item_s& shown = b.add(UI_NCM_ITEM_SHOWN_HOOK, MT_KIND_SHOW_HOOK, "");
  shown.dialog_fn = ncm_shown;
  shown.dialog_client = s;
  MT_item_s& ok = b.add(UI_NCM_ITEM_OK_HOOK, MT_KIND_OK_HOOK, "");
  ok.dialog_fn = ncm_ok;
  ok.dialog_client = s;
  // The groups the state shows; the engage/retract group when none.
  const int group = s->visible_group == UI_NCM_GROUP_NONE ? UI_NCM_GROUP_ENGRET : s->visible_group;
  // Item numbers are used here directly as vector positions. That holds because the items are
  // added in number order without gaps; leaving one out would shift the visibility of those behind
  // it.
  for (int k = kPointFirst; k <= kPointLast; ++k) items[static_cast<std::size_t>(k)].visible = group == 1;
  for (int k = kEngretFirst; k <= kEngretLast; ++k) items[static_cast<std::size_t>(k)].visible = group == 2;
  for (int k = kTransferFirst; k <= kTransferLast; ++k) items[static_cast<std::size_t>(k)].visible = group == 3;
  return items;
}

// The vector dialog of a vector of the state: false when it was cancelled
// (answer 2); `back` is set for answer 1.
bool ask_vector(double vector[3], bool* back) {
  // The caller has three outcomes to handle: false ends its dialog, true with back set restores
  // the former choice, and true alone means the vector can be written.
  int option = 0;
  const int answer = UI_CAM_get_dumb_vector("Specify Vector", vector, &option);
  *back = answer == 1;
  return answer != 2;
}

// The answer of the post-command button: the set of the move shown.
void post_commands(UI_NCM_dialog_s* s) {
  const NCM_move_data_s* d = NCM_ask_move_data(s->transfer.node);
  // A move without data has no event set to edit.
  if (!d) return;
  // The set is edited through its address and stored on the move afterwards, since the editor may
  // leave a different value in it. It may start as 0.
  unsigned set = d->ude_set;
  if (set == 0 && debugging()) ERROR_lprintf("\n UI NCM EDIT empty mceList encountered \n\n");
  UI_edit_oper_start_udes(1, 3, &set, s->operation);
  NCM_set_move_ude_set(s->transfer.node, set);
}

// The clearance editor for the move shown: -3 ends the caller's dialog.
int edit_clearance(UI_NCM_dialog_s* s) {
  const int answer = ui_ncm_edit_clearance_geometry(&s->clgeom_not_point, &s->clgeom, s->master);
  const RING_header_s* list = s->master ? s->master->master_data.clearance : nullptr;
  // The editor can leave the clearance list empty, and the state's pointer to the geometry is then
  // cleared so that later reads do not use an entry that is gone.
  if (!list || list->count == 0) s->clgeom = nullptr;
  // Accepted geometry is written with the move on display; Cancel and Back skip the write.
  if (answer != UI_CAM_kAnswerCancel && answer != UI_CAM_kAnswerBack) ui_ncm_write_data(s->ncm_case, s->move, s);
  return answer;
}

}  // namespace

void UI_NCM_register_vector_menu(UI_NCM_vector_menu_fn menu) { vector_menu() = menu; }

void ui_ncm_set_sensitivity(MT_dialog_s* dialog, UI_NCM_dialog_s* state) {
  if (!dialog || !state) return;
  // Remembers the status of the point on display before the move row is judged, because Traverse
  // depends on it even after another group has replaced the point. It is copied only while the
  // point group is visible, when point.status belongs to the current row.
  if (state->visible_group == UI_NCM_GROUP_POINT) {
    if (state->move == UI_NCM_MOVE_FROM) state->shown_from_status = state->point.status;
    if (state->move == UI_NCM_MOVE_GOHOME) state->shown_gohome_status = state->point.status;
  }
  move_row_sensitivity(dialog, state);
  switch (state->visible_group) {
    case UI_NCM_GROUP_POINT: point_sensitivity(dialog, state); break;
    case UI_NCM_GROUP_ENGRET: engret_sensitivity(dialog, state); break;
    case UI_NCM_GROUP_TRANSFER: transfer_sensitivity(dialog, state); break;
    default: break;
  }
}

// Fits the dialog to the current row: it switches the group when necessary, then sets the texts
// and options that differ between two rows sharing a group. It depends on s->move being set
// beforehand.
void ui_ncm_show_group(MT_dialog_s* dialog, UI_NCM_dialog_s* state, int shown) {
  if (!dialog || !state) return;
  UI_NCM_dialog_s* s = state;
  const int row = s->move;
  const auto take = [&](int group, const char* help) {
    // Moving between two rows of one group, such as Engage and Retract, keeps visibility and help
    // as they are; the texts below are still updated.
    if (s->visible_group == group) return;
    s->visible_group = group;
    replace_help(help);
    (void)shown;
    group_visible(dialog, s, kPointFirst, kPointLast, group == UI_NCM_GROUP_POINT);
    group_visible(dialog, s, kEngretFirst, kEngretLast, group == UI_NCM_GROUP_ENGRET);
    group_visible(dialog, s, kTransferFirst, kTransferLast, group == UI_NCM_GROUP_TRANSFER);
  };
  if (row == UI_NCM_MOVE_GOHOME || row == UI_NCM_MOVE_FROM) {
    take(UI_NCM_GROUP_POINT, "CAM_NONCUT_FROMGOHOME");
    const bool gohome = row == UI_NCM_MOVE_GOHOME;
    // Two of the status choices exist for Gohome alone, so they are closed again when the row is
    // From.
    entry(dialog, s, UI_NCM_ITEM_POINT_STATUS, UI_NCM_POINT_NOPARAM_ACTIVE, gohome);
    entry(dialog, s, UI_NCM_ITEM_POINT_STATUS, UI_NCM_POINT_USE_FROM, gohome);
    label(dialog, s, UI_NCM_ITEM_POINT_LABEL, gohome ? "Gohome" : "##18From  ");
  } else if (row == UI_NCM_MOVE_DEPARTURE || row == UI_NCM_MOVE_APPROACH) {
    take(UI_NCM_GROUP_TRANSFER, "CAM_NONCUT_DEPARTAPPROACH");
    const bool approach = row == UI_NCM_MOVE_APPROACH;
    label(dialog, s, UI_NCM_ITEM_TRANSFER_LABEL, approach ? "Approach " : "Departure");
    label(dialog, s, UI_NCM_ITEM_POST_COMMANDS, approach ? "Post Commands at End" : "Post Commands at Start");
  } else if (row == UI_NCM_MOVE_ENGAGE || row == UI_NCM_MOVE_RETRACT) {
    take(UI_NCM_GROUP_ENGRET, "CAM_NONCUT_ENGAGERETRACT");
    const bool engage = row == UI_NCM_MOVE_ENGAGE;
    label(dialog, s, UI_NCM_ITEM_ENGRET_LABEL, engage ? "Engage " : "Retract");
    if (idx(s, UI_NCM_ITEM_ANGLE_PICTURE) >= 0)
      MT_change_item_pixmap(dialog, idx(s, UI_NCM_ITEM_ANGLE_PICTURE), engage ? "engageangle" : "retractangle");
    if (idx(s, UI_NCM_ITEM_MOVEMENT) >= 0) {
      // The selected movement is kept and set again after the labels have been exchanged, so
      // replacing the options does not decide what is selected.
      const int kept = s->engret.movement;
      MT_change_option_menu_options(dialog, idx(s, UI_NCM_ITEM_MOVEMENT), UI_NCM_kMovementCount,
                                    engage ? UI_NCM_engage_movement_labels : UI_NCM_retract_movement_labels);
      mtSetItemInt(dialog, idx(s, UI_NCM_ITEM_MOVEMENT), kept);
    }
  } else {
    // For rows without a group of their own the whole span is hidden in one pass, which works
    // because the three ranges follow one another. The help context stays as it was.
    s->visible_group = UI_NCM_GROUP_NONE;
    group_visible(dialog, s, kPointFirst, kTransferLast, false);
  }
}

// Asks for a point and ties it to the handle's geometry. It does not change the status; the caller
// sets Active and writes when the answer is OK.
int ui_ncm_specify_point(UI_NCM_dialog_s* state) {
  if (!state || !state->point.handle) return UI_CAM_kAnswerBack;
  const char* cue = state->move == UI_NCM_MOVE_GOHOME ? "Specify Gohome Point" : "Specify From Point";
  POINT_options_s options;
  POINT_ask_default_options(&options);
  options.cue = cue;
  const tag_t point = UI_CAM_get_smart_point(NULL_TAG, cue, &options);
  if (point == NULL_TAG) return UI_CAM_kAnswerBack;
  UI_NCM_dialog_s::Point& p = state->point;
  ES_ask_coordinates_of_point(point, p.coordinates);
  HAND_s* geometry = HAND_ask_data_master(p.handle)->point.point;
  CLGEOM_set_point_entity(geometry, point);
  // The geometry's own coordinates take precedence over those read from the point; the first
  // reading remains when the geometry has no data.
  if (const CLGEOM_data_s* d = CLGEOM_ask_data(geometry))
    for (int k = 0; k < 3; ++k) p.coordinates[k] = d->point[k];
  p.has_coordinates = 1;
  return MT_ANSWER_OK;
}

int ui_ncm_specify_tool_axis(UI_NCM_dialog_s* state) {
  if (!state || !state->point.handle || !vector_menu()) return UI_CAM_kAnswerBack;
  UI_NCM_dialog_s::Point& p = state->point;
  // The menu starts from the stored axis, or from the Z direction when none has been given.
  double vector[3] = {0.0, 0.0, 1.0};
  if (p.has_vector)
    for (int k = 0; k < 3; ++k) vector[k] = p.vector[k];
  const C_MSG_PTR title = platform::counted("Specify Tool Axis");
  const int mode = 0;
  int method = 0;
  int answer = 0;
  vector_menu()(&title, &mode, &method, vector, &answer);
  if (answer == 2) return UI_CAM_kAnswerCancel;
  // Answer 1 changes nothing and returns to the dialog, whereas answer 2 above ends the whole
  // editing session.
  if (answer == 1) return MT_ANSWER_OK;
  // A method outside 1 to 5 switches the tool axis off but keeps the former vector in the state.
  if (method < 1 || method > 5) {
    p.taxis_active = 0;
    return MT_ANSWER_OK;
  }
  p.taxis_active = 1;
  for (int k = 0; k < 3; ++k) p.vector[k] = vector[k];
  p.has_vector = 1;
  // Both tables are indexed by the point status: None gives no point, Active a specified point
  // that is on, Inactive a specified point that is off. The status Inactive, index 2, thus stores
  // NCM_POINT_SPECIFIED with 0.
  static constexpr int kKinds[3] = {NCM_POINT_NONE, NCM_POINT_SPECIFIED, NCM_POINT_SPECIFIED};
  static constexpr int kActive[3] = {0, 1, 0};
  // The range test keeps the remaining statuses away from the three-entry tables; for them the
  // vector stays in the state and is not stored here.
  if (p.status >= UI_NCM_POINT_NONE && p.status <= UI_NCM_POINT_INACTIVE)
    NCM_set_point_data(p.handle, kKinds[p.status], kActive[p.status], NCM_POINT_TAXIS_VECTOR, p.vector);
  return MT_ANSWER_OK;
}

// Runs the full dialog in a loop. A handler ends the dialog with the index of an entry or with an
// action code, the loop opens the matching sub-dialog, and the dialog is then built anew from the
// same state. Cancel, Back or OK of the main dialog ends the loop and is returned.
int UI_NCM_edit_noncut(ZQS::PARAM* operation, const int* axis_mode, HAND_s* master, FEED_content_s approach_feed,
                       FEED_content_s departure_feed) {
  UI_NCM_dialog_s state;
  UI_NCM_dialog_s* s = &state;
  s->operation = operation;
  s->master = master;
  s->axis_mode = axis_mode ? *axis_mode : 0;
  // Editing starts at the engage of the Default case, and the visible group has to match that
  // move.
  s->ncm_case = UI_NCM_CASE_DEFAULT;
  s->move = UI_NCM_MOVE_ENGAGE;
  s->visible_group = UI_NCM_GROUP_ENGRET;
  s->approach_feed = approach_feed;
  s->departure_feed = departure_feed;
  ui_ncm_read_data(s->ncm_case, s->move, s);
  ui_ncm_reset_point(s);
  ui_ncm_reset_transfer(s);
  platform::HelpContextGuard help("CAM_NONCUTTING_ENGAGERETRACT");
  int answer = 0;
  while (answer != UI_CAM_kAnswerCancel && answer != UI_CAM_kAnswerBack && answer != MT_ANSWER_OK) {
    std::vector<MT_item_s> items = build_noncut(s);
    answer = UI_CAM_answer_of_toolkit(mtDialogExtended("Edit Non-cutting Moves", "Non-cutting Moves",
                                                       static_cast<int>(items.size()), items.data(), nullptr));
    int sub = 0;
    bool back = false;
    if (answer == idx(s, UI_NCM_ITEM_SPECIFY_POINT)) {
      if ((sub = ui_ncm_specify_point(s)) == MT_ANSWER_OK) {
        // The status is raised before the write so that the new point is stored as an active one.
        s->point.status = UI_NCM_POINT_ACTIVE;
        ui_ncm_write_data(s->ncm_case, s->move, s);
      }
    } else if (answer == idx(s, UI_NCM_ITEM_SPECIFY_TAXIS)) {
      sub = ui_ncm_specify_tool_axis(s);
    } else if (answer == idx(s, UI_NCM_ITEM_ENGRET_COLLISION)) {
      sub = ui_ncm_edit_collision(s);
    } else if (answer == idx(s, UI_NCM_ITEM_TRANSFER_COLLISION)) {
      sub = ui_ncm_edit_transfer_collision(s);
    } else if (answer == idx(s, UI_NCM_ITEM_TOOL_CONTROL)) {
      sub = ui_ncm_edit_tool_control(s);
    } else if (answer == idx(s, UI_NCM_ITEM_ENGRET_DIRECTION)) {
      // Cancel ends the session through sub, Back returns the menu to the direction held before,
      // and a given vector is written at once.
      if (!ask_vector(s->engret.vector, &back)) sub = UI_CAM_kAnswerCancel;
      else if (back) s->engret.direction = s->engret.previous_direction;
      else ui_ncm_write_data(s->ncm_case, s->move, s);
    } else if (answer == idx(s, UI_NCM_ITEM_TAXIS)) {
      if (!ask_vector(s->transfer.taxis_vector, &back)) sub = UI_CAM_kAnswerCancel;
      else if (back) s->transfer.taxis = 0;
      else ui_ncm_write_data(s->ncm_case, s->move, s);
    } else if (answer == idx(s, UI_NCM_ITEM_TRANSFER_DIRECTION)) {
      if (!ask_vector(s->transfer.vector, &back)) sub = UI_CAM_kAnswerCancel;
      else if (back) s->transfer.direction = s->transfer.previous_direction;
      else ui_ncm_write_data(s->ncm_case, s->move, s);
    } else if (answer == idx(s, UI_NCM_ITEM_POST_COMMANDS)) {
      post_commands(s);
    } else if (answer == UI_NCM_kActionBase + UI_NCM_MOVE_CLEARANCE) {
      sub = edit_clearance(s);
      if (sub == UI_CAM_kAnswerBack) sub = 0;
    } else if (answer == UI_NCM_kActionBase + UI_NCM_MOVE_TRAVERSE) {
      // A case outside the six-entry table is replaced by Default before it is used as a
      // subscript.
      const int ncm_case = s->ncm_case >= 0 && s->ncm_case < 6 ? s->ncm_case : UI_NCM_CASE_DEFAULT;
      int result = 0;
      sub = ui_ncm_edit_transfer(NCM_ask_trnsfr(s->master, kTransferCases[ncm_case]), axis_mode,
                                 static_cast<UI_NCM_case_t>(ncm_case), &result, s->master);
    }
    // Cancel in a sub-dialog closes this one too. Other results leave answer at the entry's index,
    // so the loop goes round and shows the dialog again.
    if (sub == UI_CAM_kAnswerCancel) answer = UI_CAM_kAnswerCancel;
  }
  return answer;
}

// Edits one handle that belongs to no case. It shares the engage/retract group, handlers and state
// with the full dialog, and UI_NCM_CASE_NONE selects the link rules for it.
int UI_NCM_edit_engage_retract(HAND_s* handle, int engage, HAND_s* master) {
  UI_NCM_dialog_s state;
  UI_NCM_dialog_s* s = &state;
  s->master = master;
  s->ncm_case = UI_NCM_CASE_NONE;
  s->move = engage ? UI_NCM_MOVE_ENGAGE : UI_NCM_MOVE_RETRACT;
  s->axis_mode = 0;
  s->visible_group = UI_NCM_GROUP_ENGRET;
  s->engret.handle = handle;
  ui_ncm_read_engret(handle, s);
  ui_ncm_read_data(UI_NCM_CASE_NONE, s->move, s);
  ui_ncm_reset_point(s);
  ui_ncm_reset_transfer(s);
  platform::HelpContextGuard help("CAM_NONCUTTING_ENGAGERETRACT");
  const char* title = engage ? "Engage" : "Retract";
  const char* cue = engage ? "Edit Engage" : "Edit Retract";
  int answer = 0;
  while (answer != UI_CAM_kAnswerCancel && answer != UI_CAM_kAnswerBack && answer != MT_ANSWER_OK) {
    // Items this dialog does not add keep -1, which is how the shared handlers know to leave them
    // alone.
    for (int& k : s->items) k = -1;
    std::vector<MT_item_s> items;
    // 24 is the exact count: the leading label, 20 engage/retract items, the clearance button and
    // two hooks.
    items.reserve(24);
    Builder b{items, s};
    b.add(-1, MT_KIND_LABEL, " ");
    build_engret(b);
    // Taken after 1 + 20 items, so it is 21 and must equal kClearanceButton, which the status
    // callback uses.
    const int clearance_button = static_cast<int>(items.size());
    // Ends without writing, unlike the other buttons, because a write can fail precisely for want
    // of the clearance geometry this button is there to supply.
    MT_add_callback(&b.add(-1, MT_KIND_BUTTON, "Clearance Geometry"), MT_REASON_ACTIVATED, ncm_end_with_index, s);
    MT_item_s& shown = b.add(UI_NCM_ITEM_SHOWN_HOOK, MT_KIND_SHOW_HOOK, "");
    shown.dialog_fn = ncm_shown;
    shown.dialog_client = s;
    MT_item_s& ok = b.add(UI_NCM_ITEM_OK_HOOK, MT_KIND_OK_HOOK, "");
    ok.dialog_fn = ncm_ok;
    ok.dialog_client = s;
    // The Clearance Geometry button follows the status (its sensitivity at showing).
    items[static_cast<std::size_t>(clearance_button)].sensitive = s->engret.status == UI_NCM_ENGRET_CLEARANCE;
    // A second callback on the status menu, next to ncm_engret_status. The assignment above covers
    // the moment of showing, and this one covers later changes.
    MT_add_callback(&items[static_cast<std::size_t>(idx(s, UI_NCM_ITEM_ENGRET_STATUS))], MT_REASON_VALUE_CHANGED,
                    ncm_clearance_button_follows, s);
    answer = UI_CAM_answer_of_toolkit(
        mtDialogExtended(cue, title, static_cast<int>(items.size()), items.data(), nullptr));
    int sub = 0;
    bool back = false;
    if (answer == idx(s, UI_NCM_ITEM_ENGRET_COLLISION)) {
      sub = ui_ncm_edit_collision(s);
    } else if (answer == idx(s, UI_NCM_ITEM_ENGRET_DIRECTION)) {
      if (!ask_vector(s->engret.vector, &back)) sub = UI_CAM_kAnswerCancel;
      else if (back) s->engret.direction = s->engret.previous_direction;
      else ui_ncm_write_data(UI_NCM_CASE_NONE, s->move, s);
    } else if (answer == clearance_button) {
      sub = edit_clearance(s);
    }
    // As in the full dialog, Cancel from below ends the loop, and other results show the dialog
    // again with the state as edited so far.
    if (sub == UI_CAM_kAnswerCancel) answer = UI_CAM_kAnswerCancel;
  }
  return answer;
}
