/*
 * Moves the settings of from and gohome points, departures, approaches, engages and retracts
 * between a master's handles and the flat state of an edit dialog. Reading finds the handle for a
 * case and move, takes values from the handle that owns the data, and turns core codes and radians
 * into list indexes and degrees. Writing does the reverse and answers a code that can be shown as
 * a message. A write goes to the handle or node the last read left in the state, so read a move
 * before writing it. Transfers and engages/retracts share the state's one clearance geometry.
 */
#include "events_output/ui_ncm_edit.hpp"

#include <array>
#include <string>
#include <vector>

#include "events_output/ui_ncm_edit_internal.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "host/units.hpp"
#include "platform/translate.hpp"

const char* const UI_NCM_point_status_labels[6] = {"##798None",      "Active",         "Inactive",
                                                   "Noparam Active", "Use From Point", ""};
// A label's position is its status index, and the code computes with these positions: 0 to 2 are
// the handle's own settings, 3 to 9 are links. A label put in between would shift the link
// lookups.
const char* const UI_NCM_engret_status_labels[UI_NCM_kStatusCount] = {
    "##799None", "##87Clearance", "Manual",         "Use Initial", "Use Final",
    "Use Check", "Use Local",     "Use Reposition", "Use Default", "Use Engage"};
// One place further along than the engage/retract list because of "Automatic Clearance": "Use
// Check" is 6 here but 5 there, so a status index of one list must not be used with the other.
const char* const UI_NCM_transfer_status_labels[UI_NCM_kStatusCount] = {
    "##800None", "Automatic Clearance", "##88Clearance", "Manual",         "Use Initial",
    "Use Final", "Use Check",           "Use Local",     "Use Reposition", "Use Default"};
// Same order as kMovementCodes and movement_index. The two helical entries have to stay last,
// since write_engret takes an index above 4 as helical.
const char* const UI_NCM_engage_movement_labels[UI_NCM_kMovementCount] = {
    "Linear", "Arc:Parallel to Cut", "Arc:Parallel Tool axis", "Arc:Normal Tool axis", "Arc:Tangent to Approach",
    "Helical: Climb", "Helical: Conventional"};
const char* const UI_NCM_retract_movement_labels[UI_NCM_kMovementCount] = {
    "Linear", "Arc:Parallel to Cut", "Arc:Parallel Tool axis", "Arc:Normal Tool axis", "Arc:Tangent to Departure",
    "Helical: Climb", "Helical: Conventional"};

namespace ui_ncm {

// Gates the diagnostic prints below; the values read and stored do not depend on it.
bool debugging() { return MACH__checking_level() > 0; }

// The state holds degrees and the core data radians, so angles pass through this pair on reading
// and writing: 90 degrees is stored as pi / 2.
double degrees(double radians) { return radians * 180.0 / kPi; }
double radians(double degrees) { return degrees * kPi / 180.0; }

// Puts the numbers in for the first two "%i" marks, from left to right; a third mark and other
// percent sequences are copied unchanged. "Case %i of %i" with 2 and 6 gives "Case 2 of 6".
std::string fill_numbers(const std::string& format, int first, int second) {
  std::string out;
  out.reserve(format.size() + 16);
  int filled = 0;
  for (std::size_t k = 0; k < format.size(); ++k) {
    // The length test comes before the look at the next character, so a percent sign at the very
    // end is copied as plain text.
    if (filled < 2 && format[k] == '%' && k + 1 < format.size() && format[k + 1] == 'i') {
      out += std::to_string(filled == 0 ? first : second);
      ++filled;
      // Steps over the "i"; the loop's own increment steps over the percent sign.
      ++k;
    } else {
      out += format[k];
    }
  }
  return out;
}

namespace {

// A zero engage or retract says that the case has no such move: Initial has no retract and Final
// no engage. ui_ncm_read_data and engret_link_code both test for it.
struct CaseCodes {
  int transfer;  // 0: none
  int engage;
  int retract;
};
// By case index; the single-handle case has none.
constexpr std::array<CaseCodes, 6> kCases = {{
    {NCM_TRNSFR_INITIAL, NCM_ENGAGE_INITIAL, 0},
    {NCM_TRNSFR_FINAL, 0, NCM_RETRACT_FINAL},
    {NCM_TRNSFR_CHECK, NCM_ENGAGE_CHECK, NCM_RETRACT_CHECK},
    {NCM_TRNSFR_LOCAL, NCM_ENGAGE_LOCAL, NCM_RETRACT_LOCAL},
    {NCM_TRNSFR_REPOSITION, NCM_ENGAGE_REPOSITION, NCM_RETRACT_REPOSITION},
    {NCM_TRNSFR_DEFAULT, NCM_ENGAGE_DEFAULT, NCM_RETRACT_DEFAULT},
}};

// Null for an index outside 0 to 5, which is how the single-handle case comes out, so callers test
// the result before using it.
const CaseCodes* codes_of(int ncm_case) {
  return ncm_case >= 0 && ncm_case < static_cast<int>(kCases.size()) ? &kCases[static_cast<std::size_t>(ncm_case)]
                                                                      : nullptr;
}

// Movement index and core code.
constexpr std::array<int, UI_NCM_kMovementCount> kMovementCodes = {
    ENGRET_MOVE_LINEAR,     ENGRET_MOVE_ARC_CUT, ENGRET_MOVE_ARC_TAXIS, ENGRET_MOVE_ARC_NORMAL_TAXIS,
    ENGRET_MOVE_ARC_TANGENT, ENGRET_MOVE_HELICAL, ENGRET_MOVE_HELICAL};
// Both helical entries share one core movement code; what tells them apart is the helix direction,
// stored separately.
constexpr int kHelicalClimb = 5;
constexpr int kHelicalConventional = 6;

// The way back from a core code to the list index. Two arc codes share index 2, and an unknown
// code is shown as Linear.
int movement_index(const ENGRET_data_s& d) {
  switch (d.movement) {
    case ENGRET_MOVE_LINEAR: return 0;
    case ENGRET_MOVE_ARC_CUT: return 1;
    case ENGRET_MOVE_ARC_NORMAL:
    case ENGRET_MOVE_ARC_TAXIS: return 2;
    case ENGRET_MOVE_ARC_NORMAL_TAXIS: return 3;
    case ENGRET_MOVE_ARC_TANGENT: return 4;
    case ENGRET_MOVE_HELICAL: return d.helix_dir == ENGRET_HELIX_CLIMB ? kHelicalClimb : kHelicalConventional;
    default: return 0;
  }
}

// Engage/retract direction index and core code.
constexpr std::array<int, 4> kEngretDirections = {ENGRET_DIRECTION_AUTOMATIC, ENGRET_DIRECTION_TAXIS,
                                                  ENGRET_DIRECTION_VECTOR, ENGRET_DIRECTION_RELATIVE};
// Position of the relative direction in kEngretDirections; write_engret checks the latitude range
// just for this choice.
constexpr int kRelativeToCut = 3;

// Targets of the engage/retract links by status index 5 to 8 (Check, Local,
// Reposition, Default): the engage's code and the retract's.
struct LinkTarget {
  int engage;
  int retract;
};
// Indexed by status minus UI_NCM_ENGRET_USE_CHECK: "Use Reposition" is 7, so 7 - 5 = 2 picks the
// third pair.
constexpr std::array<LinkTarget, 4> kEngretLinks = {{{NCM_ENGAGE_CHECK, NCM_RETRACT_CHECK},
                                                     {NCM_ENGAGE_LOCAL, NCM_RETRACT_LOCAL},
                                                     {NCM_ENGAGE_REPOSITION, NCM_RETRACT_REPOSITION},
                                                     {NCM_ENGAGE_DEFAULT, NCM_RETRACT_DEFAULT}}};

// Transfer link targets by status index 4 to 9.
constexpr std::array<int, 6> kTransferLinks = {NCM_TRNSFR_INITIAL, NCM_TRNSFR_FINAL,      NCM_TRNSFR_CHECK,
                                               NCM_TRNSFR_LOCAL,   NCM_TRNSFR_REPOSITION, NCM_TRNSFR_DEFAULT};

void copy3(double to[3], const double from[3]) {
  for (int k = 0; k < 3; ++k) to[k] = from[k];
}
void set_z(double to[3]) {
  to[0] = 0.0;
  to[1] = 0.0;
  to[2] = 1.0;
}

bool has_clearance_items(const HAND_s* master) {
  return master && master->master_data.clearance && master->master_data.clearance->count > 0;
}

// The clearance geometry of a move read into the state: none while the
// master's list is empty; a reference without data or of kind 0 is dropped.
void read_clearance(UI_NCM_dialog_s* s, HAND_s* clgeom) {
  // Both fields are set before the data is looked at, so the early return cannot leave the
  // geometry or flag of an earlier move in the state.
  s->clgeom = has_clearance_items(s->master) ? clgeom : nullptr;
  s->clgeom_not_point = 0;
  const CLGEOM_data_s* d = CLGEOM_ask_data(s->clgeom);
  if (!d || d->kind == ZQS::Cam::CLRGEOM_KIND_NONE) {
    s->clgeom = nullptr;
    return;
  }
  s->clgeom_not_point = d->kind != ZQS::Cam::CLRGEOM_KIND_POINT ? 1 : 0;
}

// The clearance geometry a "Clearance" choice stores: the one shown, else
// the list's inherited item, else its first; null when there is none.
HAND_s* clearance_to_store(const UI_NCM_dialog_s* s) {
  if (s->clgeom) return s->clgeom;
  const RING_header_s* list = s->master ? s->master->master_data.clearance : nullptr;
  if (!list || list->count <= 0) return nullptr;
  int index = -1;
  // The inherited item goes before the first one; the index it reports is not needed here.
  if (HAND_s* inherited = CLGEOM_ask_inherited_item(list, &index)) return inherited;
  return CLGEOM_ask_list_item(list->first);
}

// ---- points -------------------------------------------------------------------

void read_point(bool from, UI_NCM_dialog_s* s) {
  // Status comes from the handle itself, while kind, coordinates and tool axis come from the
  // handle that owns the data. The master is used without a test, so the caller must have checked
  // it, as ui_ncm_read_data does.
  UI_NCM_dialog_s::Point& p = s->point;
  p.handle = from ? s->master->master_data.from : s->master->master_data.gohome;
  // Cleared before the early return, so a missing handle does not leave the previous point marked
  // as having coordinates.
  p.has_coordinates = 0;
  HAND_s* h = p.handle;
  if (!h) return;
  const HAND_s* data_handle = HAND_ask_data_master(h);
  const NCM_point_data_s& d = data_handle->point;
  const auto by_active = [&d] { return d.active ? UI_NCM_POINT_ACTIVE : UI_NCM_POINT_INACTIVE; };
  // A from point is judged by its data alone; the link to the from point exists for gohome only.
  if (from) {
    p.status = d.kind == NCM_POINT_SPECIFIED ? by_active() : UI_NCM_POINT_NONE;
  } else if (h->status == HAND_STATUS_USE_FROM) {
    p.status = UI_NCM_POINT_USE_FROM;
  } else if (h->status != HAND_STATUS_OWN) {
    p.status = UI_NCM_POINT_INVALID;
    if (debugging()) {
      ERROR_lprintf("\n UI NCM EDIT from/gohome - status is %i \n\n", h->status);
      ERROR_lprintf("\n UI NCM EDIT from/gohome - data status is  %i \n\n", data_handle->status);
    }
  } else if (d.kind == NCM_POINT_SPECIFIED) {
    p.status = by_active();
  } else if (d.kind == NCM_POINT_NO_PARAM) {
    // A point without parameters that is not active is shown as None, so writing it back unchanged
    // stores kind NONE.
    p.status = d.active ? UI_NCM_POINT_NOPARAM_ACTIVE : UI_NCM_POINT_NONE;
  } else {
    p.status = UI_NCM_POINT_NONE;
  }
  // Independent of the status chosen above: an inactive or linked point still gets coordinates
  // when its data names a geometry.
  if (d.kind == NCM_POINT_SPECIFIED)
    if (const CLGEOM_data_s* geometry = CLGEOM_ask_data(d.point)) {
      copy3(p.coordinates, geometry->point);
      p.has_coordinates = 1;
    }
  p.taxis_active = d.taxis_kind == NCM_POINT_TAXIS_VECTOR ? 1 : 0;
  copy3(p.vector, d.taxis_vector);
  p.has_vector = 1;
}

// Stores the point according to its status index. There is no failure answer: a status that does
// not fit is printed when debugging, stores nothing and still answers OK.
int write_point(bool from, UI_NCM_dialog_s* s) {
  const UI_NCM_dialog_s::Point& p = s->point;
  HAND_s* h = p.handle;
  if (!h) return UI_NCM_WRITE_OK;
  const int taxis = p.taxis_active ? NCM_POINT_TAXIS_VECTOR : NCM_POINT_TAXIS_NONE;
  // After ui_ncm_reset_point the vector counts as unset, and a null pointer is passed in place of
  // old values.
  const double* vector = p.has_vector ? p.vector : nullptr;
  switch (p.status) {
    case UI_NCM_POINT_NONE: NCM_set_point_data(h, NCM_POINT_NONE, 0, taxis, vector); return UI_NCM_WRITE_OK;
    case UI_NCM_POINT_ACTIVE: NCM_set_point_data(h, NCM_POINT_SPECIFIED, 1, taxis, vector); return UI_NCM_WRITE_OK;
    case UI_NCM_POINT_INACTIVE: NCM_set_point_data(h, NCM_POINT_SPECIFIED, 0, taxis, vector); return UI_NCM_WRITE_OK;
    default: break;
  }
  // These two statuses are accepted for gohome only; for a from point they end in the
  // invalid-status print.
  if (!from && p.status == UI_NCM_POINT_NOPARAM_ACTIVE) {
    NCM_set_point_data(h, NCM_POINT_NO_PARAM, 1, taxis, vector);
  } else if (!from && p.status == UI_NCM_POINT_USE_FROM) {
    // Makes gohome follow the master's from point. The tool axis settings of the state are not
    // stored on this path.
    HAND_set_inherit(h, s->master->master_data.from);
  } else if (debugging()) {
    if (from)
      ERROR_lprintf("\n UI NCM EDIT - From point status invalid %i \n\n", p.status);
    else
      ERROR_lprintf("\n UI NCM EDIT - Gohome point status invalid %i \n\n", p.status);
  }
  return UI_NCM_WRITE_OK;
}

// ---- departures and approaches -----------------------------------------------

RING_node_s* node_of(HAND_s* transfer, int move) {
  // Anything other than an approach is taken as a departure.
  return move == UI_NCM_MOVE_APPROACH ? NCM_ask_approach(transfer) : NCM_ask_departure(transfer);
}

// Answers -1 for a status that is not a link, and the reader then keeps the status it derived from
// the move's kind.
int transfer_link_index(int status) {
  switch (status) {
    case HAND_STATUS_DEFAULT: return UI_NCM_TRANSFER_USE_DEFAULT;
    case HAND_STATUS_INITIAL: return UI_NCM_TRANSFER_USE_INITIAL;
    case HAND_STATUS_FINAL: return UI_NCM_TRANSFER_USE_FINAL;
    case HAND_STATUS_CHECK: return UI_NCM_TRANSFER_USE_CHECK;
    case HAND_STATUS_LOCAL: return UI_NCM_TRANSFER_USE_LOCAL;
    case HAND_STATUS_REPOSITION: return UI_NCM_TRANSFER_USE_REPOSITION;
    default: return -1;
  }
}

// Stores a departure or approach. Links are handled first and return at once; for own data the
// clearance is found before anything is changed, an inheriting transfer is then given its own
// data, and the dialog indexes are turned into core codes last.
int write_transfer(int ncm_case, int move, UI_NCM_dialog_s* s) {
  UI_NCM_dialog_s::Transfer& t = s->transfer;
  if (!t.node) return UI_NCM_WRITE_OK;
  const CaseCodes* codes = codes_of(ncm_case);
  HAND_s* transfer = codes ? NCM_ask_trnsfr(s->master, codes->transfer) : nullptr;
  int status = t.status;
  if (status >= UI_NCM_TRANSFER_USE_INITIAL && status <= UI_NCM_TRANSFER_USE_DEFAULT) {
    // Link statuses start at 4, so "Use Check", index 6, takes entry 2 of the table.
    HAND_s* from = NCM_ask_trnsfr(s->master, kTransferLinks[static_cast<std::size_t>(status - 4)]);
    // An answer other than 1 means that the link was refused, for instance because it would be
    // recursive.
    return NCM_set_trnsfr_inherit(transfer, from) == 1 ? UI_NCM_WRITE_OK : UI_NCM_WRITE_INHERIT;
  }
  // What passes here is 0 to 3, an own setting; an unknown status is stored as None.
  if (status < UI_NCM_TRANSFER_NONE || status > UI_NCM_TRANSFER_MANUAL) {
    if (debugging()) ERROR_lprintf("\n UI NCM EDIT - transfer status invalid %i \n\n", status);
    status = UI_NCM_TRANSFER_NONE;
  }
  // A clearance choice without clearance geometry stores nothing at all.
  HAND_s* clearance = nullptr;
  // Done before the transfer is detached from its link below, so that a refusal leaves the
  // transfer as it was.
  if (status == UI_NCM_TRANSFER_CLEARANCE) {
    clearance = clearance_to_store(s);
    if (!clearance) return UI_NCM_WRITE_NO_CLEARANCE;
  }
  RING_node_s* node = t.node;
  // Own values cannot be stored while the transfer still follows another one. After the change its
  // node is asked again and kept in the state, because the node read earlier belongs to the linked
  // condition.
  if (transfer && transfer->status != HAND_STATUS_OWN) {
    NCM_set_trnsfr_master(transfer);
    node = node_of(transfer, move);
    t.node = node;
    if (!node) return UI_NCM_WRITE_OK;
  }
  if (status == UI_NCM_TRANSFER_NONE) {
    NCM_set_trnsfr_move_none(node);
    return UI_NCM_WRITE_OK;
  }
  static constexpr std::array<int, 3> kDirections = {0, NCM_DIRECTION_NORMAL, NCM_DIRECTION_VECTOR};
  // Entry 0 of the table marks the tool axis choice, whose core code depends on the move: the next
  // tool axis for an approach, the previous one for a departure.
  int direction = t.direction >= 0 && t.direction < 3 ? kDirections[static_cast<std::size_t>(t.direction)] : 0;
  if (direction == 0)
    direction = move == UI_NCM_MOVE_APPROACH ? NCM_DIRECTION_NEXT_TAXIS : NCM_DIRECTION_PREVIOUS_TAXIS;
  // Switched-off tool control is stored as 0, which ui_ncm_read_transfer_move reads back as off.
  const double max_diff = t.tool_control ? radians(t.max_taxis_diff) : 0.0;
  static constexpr std::array<int, 3> kTaxis = {NCM_TAXIS_SAME, NCM_TAXIS_VECTOR, 0};
  const int taxis = t.taxis >= 0 && t.taxis < 3 ? kTaxis[static_cast<std::size_t>(t.taxis)] : 0;
  const int feed = t.feed == 1 ? NCM_FEED_SPECIFIED : NCM_FEED_DEFAULT;
  static constexpr std::array<int, 3> kUnits = {PARAM_FEED_UNIT_PER_MINUTE, PARAM_FEED_UNIT_PER_REV,
                                                PARAM_FEED_UNIT_NONE};
  // A unit index outside 0 to 2 is stored as code 0. This can come up with a default feed, whose
  // unit code was put into the state unconverted.
  const int unit = t.feed_unit >= 0 && t.feed_unit < 3 ? kUnits[static_cast<std::size_t>(t.feed_unit)] : 0;
  // None has returned by now, so the default branch is Manual. The clearance form takes the
  // geometry where the other two take a distance.
  switch (status) {
    case UI_NCM_TRANSFER_AUTO_CLEARANCE:
      NCM_set_trnsfr_move_autoclr(node, direction, t.vector, t.distance, taxis, t.taxis_vector, feed, t.feed_value,
                                  unit, t.collision, t.interval, max_diff);
      break;
    case UI_NCM_TRANSFER_CLEARANCE:
      NCM_set_trnsfr_move_clgeom(node, clearance, 0, direction, t.vector, taxis, t.taxis_vector, feed, t.feed_value,
                                 unit, t.collision, t.interval, max_diff);
      break;
    default:
      NCM_set_trnsfr_move_manual(node, 0, direction, t.vector, t.distance, taxis, t.taxis_vector, feed,
                                 t.feed_value, unit, t.collision, t.interval, max_diff);
      break;
  }
  return UI_NCM_WRITE_OK;
}

// ---- engages and retracts ---------------------------------------------------------

int engret_link_index(int status, bool engage_row) {
  // The initial status has two meanings: on an engage it is the initial engage, on a retract the
  // final retract. Answers -1 for a status without a list entry.
  switch (status) {
    case HAND_STATUS_DEFAULT: return UI_NCM_ENGRET_USE_DEFAULT;
    case HAND_STATUS_INITIAL: return engage_row ? UI_NCM_ENGRET_USE_INITIAL : UI_NCM_ENGRET_USE_FINAL;
    case HAND_STATUS_CHECK: return UI_NCM_ENGRET_USE_CHECK;
    case HAND_STATUS_LOCAL: return UI_NCM_ENGRET_USE_LOCAL;
    case HAND_STATUS_REPOSITION: return UI_NCM_ENGRET_USE_REPOSITION;
    case HAND_STATUS_ENGAGE: return UI_NCM_ENGRET_USE_ENGAGE;
    default: return -1;
  }
}

// The handle an engage/retract status index 3 to 9 links to; 0 (after its
// debug print) for a combination that stores nothing.
int engret_link_code(int ncm_case, bool engage, int status) {
  switch (status) {
    // Initial exists for engages only and Final for retracts only, which matches the zeros in
    // kCases.
    case UI_NCM_ENGRET_USE_INITIAL:
      if (engage) return NCM_ENGAGE_INITIAL;
      if (debugging()) ERROR_lprintf("\n UI NCM EDIT - initial retract indicated");
      return 0;
    case UI_NCM_ENGRET_USE_FINAL:
      if (!engage) return NCM_RETRACT_FINAL;
      if (debugging()) ERROR_lprintf("\n UI NCM EDIT - final engage indicated");
      return 0;
    case UI_NCM_ENGRET_USE_ENGAGE: {
      if (engage) {
        if (debugging()) ERROR_lprintf("\n UI NCM EDIT - link to engage found for engage");
        return 0;
      }
      // The engage of the case; the Final case's is the Initial engage.
      const CaseCodes* codes = codes_of(ncm_case);
      // Tested before the table, where the Final case has engage 0 and would be turned away.
      // Another case uses its own engage: Check gives NCM_ENGAGE_CHECK.
      if (ncm_case == UI_NCM_CASE_FINAL) return NCM_ENGAGE_INITIAL;
      if (codes && codes->engage) return codes->engage;
      if (debugging()) ERROR_lprintf("\n UI NCM EDIT - link to engage found for case %i", ncm_case);
      return 0;
    }
    default: {
      // The caller passes 3 to 9 and the cases above take 3, 4 and 9, which leaves 5 to 8 and so a
      // table index of 0 to 3.
      const LinkTarget& target = kEngretLinks[static_cast<std::size_t>(status - UI_NCM_ENGRET_USE_CHECK)];
      return engage ? target.engage : target.retract;
    }
  }
}

// Stores an engage or retract. The checks of latitude, clearance and ramp angle come before the
// calls that store own values, so a refused input leaves the handle unchanged.
int write_engret(int ncm_case, int move, UI_NCM_dialog_s* s) {
  const UI_NCM_dialog_s::Engret& e = s->engret;
  HAND_s* h = e.handle;
  if (!h) return UI_NCM_WRITE_OK;
  const bool engage = move == UI_NCM_MOVE_ENGAGE;
  if (e.status == UI_NCM_ENGRET_NONE) {
    ENGRET_set_none(h);
    return UI_NCM_WRITE_OK;
  }
  if (e.status >= UI_NCM_ENGRET_USE_INITIAL && e.status <= UI_NCM_ENGRET_USE_ENGAGE) {
    const int code = engret_link_code(ncm_case, engage, e.status);
    // A link that makes no sense for this move leaves the handle alone and still answers OK.
    if (code == 0) return UI_NCM_WRITE_OK;
    return ENGRET_set_inherit(h, NCM_ask_engret(s->master, code)) == 1 ? UI_NCM_WRITE_OK : UI_NCM_WRITE_INHERIT;
  }
  if (e.status != UI_NCM_ENGRET_CLEARANCE && e.status != UI_NCM_ENGRET_MANUAL) {
    if (debugging()) ERROR_lprintf("\n UI NCM EDIT - engage/retract status invalid %i \n\n", e.status);
    ENGRET_set_none(h);
    return UI_NCM_WRITE_OK;
  }
  // Both limits are allowed: 90 passes, 95 is refused. With other directions the latitude is not
  // checked, although it is still handed on with the angles.
  if (e.direction == kRelativeToCut && (e.latitude < -90.0 || e.latitude > 90.0)) return UI_NCM_WRITE_LATITUDE;
  int collision = e.collision;
  double interval = e.interval;
  if (e.radius_type == ENGRET_RADIUS_VARIABLE) {
    // A variable radius is always truncated at a fixed interval in the part's units.
    collision = NCMOVE_GOUGE_TRUNCATE;
    interval = PART_ask_units() == PART_UNITS_INCH ? kVariableIntervalInch : kVariableIntervalMetric;
  }
  // A negative distance stands for "not specified"; ui_ncm_read_engret turns a distance that is
  // not positive back into mode 0.
  const double distance = e.distance_mode == 1 ? e.distance : -1.0;
  const ENGRET_angles_s angles{radians(e.azimuth), radians(e.latitude)};
  HAND_s* clearance = nullptr;
  if (e.status == UI_NCM_ENGRET_CLEARANCE) {
    clearance = clearance_to_store(s);
    if (!clearance) return UI_NCM_WRITE_NO_CLEARANCE;
  }
  const bool helical = e.movement > 4;
  // Zero is refused and 90 accepted. Other movements skip the check, so a leftover ramp angle does
  // not block them.
  if (helical && (e.ramp_angle <= 0.0 || e.ramp_angle > 90.0)) return UI_NCM_WRITE_RAMP_ANGLE;
  const int helix = e.movement == kHelicalConventional ? ENGRET_HELIX_CONVENTIONAL : ENGRET_HELIX_CLIMB;
  const int movement = e.movement >= 0 && e.movement < UI_NCM_kMovementCount
                           ? kMovementCodes[static_cast<std::size_t>(e.movement)]
                           : ENGRET_MOVE_LINEAR;
  const int direction = e.direction >= 0 && e.direction < 4 ? kEngretDirections[static_cast<std::size_t>(e.direction)]
                                                            : ENGRET_DIRECTION_AUTOMATIC;
  // Four forms: clearance or manual, each helical or not. Clearance forms take no distance, and
  // helical ones take the helix direction and ramp angle in place of movement, direction and
  // angles.
  if (e.status == UI_NCM_ENGRET_CLEARANCE) {
    if (helical)
      ENGRET_set_clgeom_helical(h, clearance, e.radius, helix, radians(e.ramp_angle), collision, interval);
    else
      ENGRET_set_clgeom(h, clearance, movement, e.radius, e.radius_type, e.min_radius, direction, &angles, e.vector,
                        collision, interval);
  } else if (helical) {
    ENGRET_set_manual_helical(h, distance, e.radius_type, e.radius, helix, radians(e.ramp_angle), collision, interval);
  } else {
    ENGRET_set_manual(h, movement, e.radius, e.radius_type, e.min_radius, distance, direction, &angles, e.vector,
                      collision, interval);
  }
  return UI_NCM_WRITE_OK;
}

}  // namespace
}  // namespace ui_ncm

using namespace ui_ncm;

// Fills the engage/retract part of the state from a handle. state->move must be set beforehand,
// because it decides how an initial link is shown.
void ui_ncm_read_engret(HAND_s* handle, UI_NCM_dialog_s* state) {
  if (!state) return;
  UI_NCM_dialog_s::Engret& e = state->engret;
  // Stored even when null: write_engret then finds no handle and stores nothing.
  e.handle = handle;
  if (!handle) {
    if (debugging()) ERROR_lprintf("\n UI NCM EDIT engret pointer null in ask data ");
    return;
  }
  // For a linked handle the values shown are those of the handle it follows, while the status
  // below still tells that it is a link.
  const HAND_s* data_handle = HAND_ask_data_master(handle);
  const ENGRET_data_s& d = data_handle->engret;
  if (handle->status == HAND_STATUS_OWN) {
    e.status = d.kind == ENGRET_KIND_CLGEOM  ? UI_NCM_ENGRET_CLEARANCE
               : d.kind == ENGRET_KIND_MANUAL ? UI_NCM_ENGRET_MANUAL
                                              : UI_NCM_ENGRET_NONE;
  } else {
    e.status = engret_link_index(ENGRET_ask_status(handle), state->move == UI_NCM_MOVE_ENGAGE);
    if (e.status < 0) {
      if (debugging()) ERROR_lprintf("\n UI NCM EDIT transfer - eng/ret status %i  \n\n", ENGRET_ask_status(handle));
      e.status = UI_NCM_ENGRET_NONE;
    }
  }
  e.ramp_angle = degrees(d.ramp_angle);
  e.helical_climb = d.helix_dir == ENGRET_HELIX_CLIMB ? 1 : 0;
  e.movement = movement_index(d);
  // A type outside 0 to 2 is shown as 0.
  e.radius_type = d.radius_type >= 0 && d.radius_type <= 2 ? d.radius_type : 0;
  e.radius = d.radius;
  e.min_radius = d.min_radius;
  e.distance_mode = d.distance > 0.0 ? 1 : 0;
  e.distance = d.distance > 0.0 ? d.distance : 0.0;
  switch (d.direction) {
    case ENGRET_DIRECTION_TAXIS: e.direction = 1; break;
    case ENGRET_DIRECTION_VECTOR: e.direction = 2; break;
    case ENGRET_DIRECTION_RELATIVE: e.direction = 3; break;
    case ENGRET_DIRECTION_UNSET:
    case ENGRET_DIRECTION_AUTOMATIC: e.direction = 0; break;
    default:
      if (debugging()) ERROR_lprintf("\n UI NCM EDIT direction invalid %i \n\n", d.direction);
      e.direction = 0;
      break;
  }
  e.previous_direction = e.direction;
  copy3(e.vector, d.vector);
  e.azimuth = degrees(d.angles.azimuth);
  e.latitude = degrees(d.angles.latitude);
  // A retract that uses an engage moves the other way: latitude and vector turned.
  if (handle->code > NCM_kFirstRetractCode && data_handle->code < NCM_kFirstRetractCode) {
    e.latitude = -e.latitude;
    for (double& c : e.vector) c = -c;
  }
  read_clearance(state, d.clgeom);
  e.collision = d.collision;
  e.interval = d.interval;
}

// Fills the transfer part of the state from the departure or approach of one transfer. The kind of
// move gives a first status, which a link replaces at the end.
void ui_ncm_read_transfer_move(int move, int trnsfr_case, UI_NCM_dialog_s* state) {
  if (!state) return;
  UI_NCM_dialog_s::Transfer& t = state->transfer;
  HAND_s* transfer = NCM_ask_trnsfr(state->master, trnsfr_case);
  t.node = transfer ? node_of(transfer, move) : nullptr;
  const NCM_move_data_s* d = NCM_ask_move_data(t.node);
  if (!d) {
    // With the node null, write_transfer stores nothing for this move; the reset gives the dialog
    // neutral values to show.
    t.node = nullptr;
    if (debugging()) ERROR_lprintf("\n UI NCM EDIT transfer - move pointer is invalid");
    ui_ncm_reset_transfer(state);
    return;
  }
  switch (d->kind) {
    case NCM_MOVE_MANUAL: t.status = UI_NCM_TRANSFER_MANUAL; break;
    case NCM_MOVE_CLGEOM:
      t.status = UI_NCM_TRANSFER_CLEARANCE;
      read_clearance(state, d->clgeom);
      break;
    case NCM_MOVE_AUTO_CLEARANCE: t.status = UI_NCM_TRANSFER_AUTO_CLEARANCE; break;
    default: t.status = UI_NCM_TRANSFER_NONE; break;
  }
  // Unset, previous and next tool axis all become index 0; write_transfer chooses the right one
  // again from the move.
  switch (d->direction) {
    case NCM_DIRECTION_VECTOR: t.direction = 2; break;
    case NCM_DIRECTION_NORMAL: t.direction = 1; break;
    case 0:
    case NCM_DIRECTION_PREVIOUS_TAXIS:
    case NCM_DIRECTION_NEXT_TAXIS: t.direction = 0; break;
    default:
      if (debugging()) ERROR_lprintf("\n UI NCM EDIT transfer direction invalid %i \n\n", d->direction);
      t.direction = 0;
      break;
  }
  t.previous_direction = t.direction;
  copy3(t.vector, d->vector);
  copy3(t.taxis_vector, d->taxis_vector);
  t.distance = d->distance;
  t.taxis = d->taxis_kind == NCM_TAXIS_SAME ? 0 : d->taxis_kind == NCM_TAXIS_VECTOR ? 1 : 2;
  if (d->feed_kind == NCM_FEED_SPECIFIED) {
    t.feed = 1;
    t.feed_value = d->feed;
    t.feed_unit = d->feed_unit == PARAM_FEED_UNIT_PER_MINUTE ? 0 : d->feed_unit == PARAM_FEED_UNIT_PER_REV ? 1 : 2;
  } else {
    // The caller's default feed, its unit code taken as the index as it stands.
    const FEED_content_s& feed = move == UI_NCM_MOVE_APPROACH ? state->approach_feed : state->departure_feed;
    t.feed = 0;
    t.feed_value = feed.value;
    t.feed_unit = feed.unit;
  }
  t.collision = d->collision;
  t.interval = d->step;
  // A stored limit above zero means that tool control is on. It is converted to degrees only then;
  // otherwise the fixed value for no control is shown.
  t.tool_control = d->max_taxis_diff > 0.0 ? 1 : 0;
  t.max_taxis_diff = t.tool_control ? degrees(d->max_taxis_diff) : kNoToolControl;
  // Comes last so that the link wins over the kind found above. Distances, vectors and feed stay
  // those of the node, so the dialog shows what the link yields.
  if (transfer->status != HAND_STATUS_OWN) {
    const int linked = transfer_link_index(transfer->status);
    if (linked >= 0) t.status = linked;
  }
}

// The null handle keeps write_point from storing anything until a point is read again. Coordinates
// and vector keep their numbers but are flagged as unset.
void ui_ncm_reset_point(UI_NCM_dialog_s* state) {
  if (!state) return;
  state->point.handle = nullptr;
  state->point.status = UI_NCM_POINT_NONE;
  state->point.has_coordinates = 0;
  state->point.has_vector = 0;
}

// Leaves the node, the direction and the tool axis and feed choices as they are; the caller sets
// the node when it must not be written.
void ui_ncm_reset_transfer(UI_NCM_dialog_s* state) {
  if (!state) return;
  UI_NCM_dialog_s::Transfer& t = state->transfer;
  t.status = state->axis_mode == 1 ? UI_NCM_TRANSFER_AUTO_CLEARANCE : UI_NCM_TRANSFER_NONE;
  t.feed_value = 0.0;
  t.feed_unit = 0;
  t.distance = 0.0;
  t.tool_control = 0;
  t.max_taxis_diff = kNoToolControl;
  t.collision = NCMOVE_GOUGE_OFF;
  t.interval = 0.0;
  set_z(t.vector);
  set_z(t.taxis_vector);
}

// Reads one move of one case into the state. The answer is 1 on every path, so it does not tell
// whether something was read.
int ui_ncm_read_data(int ncm_case, int move, UI_NCM_dialog_s* state) {
  if (!state) return 1;
  // No master lookup here: the handle to read is the one already in the state.
  if (ncm_case == UI_NCM_CASE_NONE) {
    if (move == UI_NCM_MOVE_ENGAGE || move == UI_NCM_MOVE_RETRACT)
      ui_ncm_read_engret(state->engret.handle, state);
    else if (debugging())
      ERROR_lprintf("\n UI NCM EDIT warning -- reading data dialog NONE button %i \n\n", move);
    return 1;
  }
  const CaseCodes* codes = codes_of(ncm_case);
  // The moves a case offers: from belongs to Initial and gohome to Final, Initial has no departure
  // and Final no approach. A true answer also guarantees a master and a codes entry for the reads
  // below.
  const bool listed = [&] {
    if (!codes || !state->master) return false;
    switch (move) {
      case UI_NCM_MOVE_FROM: return ncm_case == UI_NCM_CASE_INITIAL;
      case UI_NCM_MOVE_GOHOME: return ncm_case == UI_NCM_CASE_FINAL;
      case UI_NCM_MOVE_DEPARTURE: return ncm_case != UI_NCM_CASE_INITIAL;
      case UI_NCM_MOVE_APPROACH: return ncm_case != UI_NCM_CASE_FINAL;
      case UI_NCM_MOVE_ENGAGE: return codes->engage != 0;
      case UI_NCM_MOVE_RETRACT: return codes->retract != 0;
      default: return false;
    }
  }();
  if (!listed) {
    if (debugging()) ERROR_lprintf("\n UI NCM EDIT warning -- reading data for case %i button %i \n\n", ncm_case, move);
    return 1;
  }
  switch (move) {
    case UI_NCM_MOVE_FROM:
    case UI_NCM_MOVE_GOHOME: read_point(move == UI_NCM_MOVE_FROM, state); break;
    case UI_NCM_MOVE_DEPARTURE:
    case UI_NCM_MOVE_APPROACH: ui_ncm_read_transfer_move(move, codes->transfer, state); break;
    // Engage or retract, as the test above has turned away other values.
    default:
      ui_ncm_read_engret(
          NCM_ask_engret(state->master, move == UI_NCM_MOVE_ENGAGE ? codes->engage : codes->retract), state);
      break;
  }
  return 1;
}

// Sends the state to the writer of its move. The case is not checked against the move again; what
// protects an unread move is the null handle or node that the writers test for.
int ui_ncm_write_data(int ncm_case, int move, UI_NCM_dialog_s* state) {
  if (!state || !state->master) return UI_NCM_WRITE_OK;
  switch (move) {
    case UI_NCM_MOVE_GOHOME:
    case UI_NCM_MOVE_FROM: return write_point(move == UI_NCM_MOVE_FROM, state);
    case UI_NCM_MOVE_DEPARTURE:
    case UI_NCM_MOVE_APPROACH: return write_transfer(ncm_case, move, state);
    case UI_NCM_MOVE_ENGAGE:
    case UI_NCM_MOVE_RETRACT: return write_engret(ncm_case, move, state);
    default:
      if (debugging()) ERROR_lprintf("\n UI NCM EDIT write data - move invalid %i \n\n", move);
      return UI_NCM_WRITE_OK;
  }
}

// Gives untranslated text; a line break in it marks where ui_ncm_show_write_error starts a new
// line.
const char* ui_ncm_write_error_message(int code) {
  switch (code) {
    case UI_NCM_WRITE_LATITUDE: return "The allowed range of Latitude Angle is from -90 to 90 degrees.";
    case UI_NCM_WRITE_NO_CLEARANCE: return "Clearance Geometry is required when Clearance is chosen.";
    case UI_NCM_WRITE_INHERIT:
      return "Error in setting inheritance.\nThis is usually caused by recursive links.";
    case UI_NCM_WRITE_RAMP_ANGLE:
      return "The allowed range of the helical max ramp angle\n"
             "must be greater than zero and less than or equal to 90 degrees.";
    default: return "Unknown error encountered.";
  }
}

void ui_ncm_show_write_error(int code) {
  // OK has no message of its own and would otherwise be shown as an unknown error.
  if (code == UI_NCM_WRITE_OK) return;
  // The message's lines, translated as one text.
  const std::string message = platform::translate(ui_ncm_write_error_message(code));
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Cuts at the line breaks without keeping them: the inheritance message, if its translation
  // keeps the break, gives two lines.
  for (std::size_t end = message.find('\n'); end != std::string::npos; end = message.find('\n', start)) {
    lines.push_back(message.substr(start, end - start));
    start = end + 1;
  }
  // The rest after the last break, or the whole text when there is none, so the dialog gets at
  // least one line.
  lines.push_back(message.substr(start));
  mtErrorDialog(platform::translate("Error while storing data"), lines);
}
