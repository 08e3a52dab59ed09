// The wire-EDM record of one boundary and the points a wire-EDM operation
// edits: host/cam/wedm_bnd_data.hpp.
#include <deque>
#include <map>

#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm_slug.hpp"
#include "host/context.hpp"
#include "host/ring.hpp"

namespace {

// Per-context storage. Boundaries and machine data keep raw pointers to the records and their
// points, so the records sit in a deque, where emplace_back leaves existing elements in place. The
// two maps at the end hold only values that were set; the defaults come from the functions that
// read them.
struct WeBndState {
  std::deque<WE_BND_app_data_s> records;
  std::map<ZQS::Tag, WE_BND_points_s> editing;  // by operation
  std::map<ZQS::Tag, int> material_side;         // by operation; 1 until set
  std::map<ZQS::Tag, int> wire_position;         // by operation; 0 (on) until set
};
WeBndState& we_bnd_state() { return host::context().slot<WeBndState>(); }

// Finds the record attached to the boundary or attaches a new one, so a boundary gets one record
// under this key however often it is called. The callers have already checked boundary->members. A
// new record does not get the values of defaults(); the two init functions apply those themselves.
WE_BND_app_data_s* make_we_bnd_data(BND_boundary_s* boundary) {
  if (WE_BND_app_data_s* r = WE_BND_ask_app_data(boundary)) return r;
  WE_BND_app_data_s* r = &we_bnd_state().records.emplace_back();
  APP_DATA__set_app_data(&boundary->members->app_list, WE_BND_APP_DATA_KEY, r);
  return r;
}

// Resets the whole record, points included. A caller that wants to keep the points has to save
// them first.
void defaults(WE_BND_app_data_s* r) {
  *r = WE_BND_app_data_s{};
  r->tolerances_on = 1;
  r->intol = r->outtol = GM_APP_kDefaultTolerance;
}

}  // namespace

WE_BND_app_data_s* WE_BND_ask_app_data(const BND_boundary_s* boundary) {
  if (!boundary || !boundary->members) return nullptr;
  return static_cast<WE_BND_app_data_s*>(APP_DATA__ask_app_data(&boundary->members->app_list, WE_BND_APP_DATA_KEY));
}

// An existing record is left alone, so calling this again does not undo values that were already
// set.
void WE_BND_init_app_data(const ZQS::PARAM* operation, BND_boundary_s* boundary) {
  if (!WEDM_is_wire_edm_operation(operation) || !boundary || !boundary->members || WE_BND_ask_app_data(boundary))
    return;
  defaults(make_we_bnd_data(boundary));
}

// Unlike WE_BND_init_app_data, this also refreshes an existing record: tolerances and stock start
// again from the defaults and then take what the boundary's list holds, while the points survive.
void WE_BND_init_app_data_from_gm(const ZQS::PARAM* operation, BND_boundary_s* boundary) {
  if (!WEDM_is_wire_edm_operation(operation) || !boundary || !boundary->members) return;
  WE_BND_app_data_s* r = make_we_bnd_data(boundary);
  // A copy, not a reference, because defaults() overwrites the record it would refer to.
  const WE_BND_points_s points = r->points;
  const bool had_points = r->has_points;
  defaults(r);
  r->points = points;
  r->has_points = had_points;
  double intol = 0.0, outtol = 0.0, stock = 0.0;
  // Without tolerances on the list, both keep the default. tolerances_on stays 1 in either case.
  if (GM_APP_ask_tolerances_on_list(boundary->members, &intol, &outtol)) r->intol = intol, r->outtol = outtol;
  if (GM_APP_ask_stock_on_list(boundary->members, &stock)) r->stock_on = 1, r->stock = stock;
}

// Copies the points being edited in the operation to the boundary. The machine data is pointed at
// the boundary's copy, so later edits in the operation do not show through it until this is called
// again.
void WE_BND_set_points_data(BND_boundary_s* boundary, const ZQS::PARAM* operation, GM_APP_machine_data_s* data) {
  const WE_BND_points_s* points = WE__ask_points_in_param(operation);
  if (!boundary || !boundary->members || !points) return;
  WE_BND_app_data_s* r = make_we_bnd_data(boundary);
  r->points = *points;
  r->has_points = true;
  if (data) data->wedm_points = &r->points;
}

// The pointer in data is written in both cases; null replaces an earlier one when the boundary has
// no points.
bool WE_BND_ask_points_data(const BND_boundary_s* boundary, GM_APP_machine_data_s* data) {
  WE_BND_app_data_s* r = WE_BND_ask_app_data(boundary);
  const bool has = r && r->has_points;
  if (data) data->wedm_points = has ? &r->points : nullptr;
  return has;
}

void WE_BND_ask_tolerances(const BND_boundary_s* boundary, int* on, double* intol, double* outtol) {
  const WE_BND_app_data_s* r = WE_BND_ask_app_data(boundary);
  if (on) *on = r ? r->tolerances_on : 0;
  if (intol) *intol = r ? r->intol : 0.0;
  if (outtol) *outtol = r ? r->outtol : 0.0;
}

void WE_BND_ask_stock(const BND_boundary_s* boundary, int* on, double* stock) {
  const WE_BND_app_data_s* r = WE_BND_ask_app_data(boundary);
  if (on) *on = r ? r->stock_on : 0;
  if (stock) *stock = r ? r->stock : 0.0;
}

void WE__put_points_to_param(ZQS::PARAM* operation, const WE_BND_points_s* points) {
  if (WEDM_is_wire_edm_operation(operation) && points) we_bnd_state().editing[operation->GetTag()] = *points;
}

void WE__init_points_in_param(ZQS::PARAM* operation) {
  if (WEDM_is_wire_edm_operation(operation)) we_bnd_state().editing[operation->GetTag()] = WE_BND_points_s{};
}

// The index operator creates an empty set of points on the first ask, so a wire-EDM operation gets
// a non-null result. The address stays valid while other operations are added, since map nodes do
// not move.
const WE_BND_points_s* WE__ask_points_in_param(const ZQS::PARAM* operation) {
  if (!WEDM_is_wire_edm_operation(operation)) return nullptr;
  return &we_bnd_state().editing[operation->GetTag()];
}

// Two fallbacks differ here: an object that is no wire-EDM operation gives 0, an operation without
// a stored side gives 1.
int WEOP__ask_material_side(const ZQS::PARAM* operation) {
  if (!WEDM_is_wire_edm_operation(operation)) return 0;
  auto it = we_bnd_state().material_side.find(operation->GetTag());
  return it == we_bnd_state().material_side.end() ? 1 : it->second;
}

void WEOP__set_material_side(ZQS::PARAM* operation, int side) {
  if (WEDM_is_wire_edm_operation(operation)) we_bnd_state().material_side[operation->GetTag()] = side;
}

int WEOP__ask_wire_pos(const ZQS::PARAM* operation) {
  if (!WEDM_is_wire_edm_operation(operation)) return 0;
  auto it = we_bnd_state().wire_position.find(operation->GetTag());
  return it == we_bnd_state().wire_position.end() ? 0 : it->second;
}

// Accepts 0 and 1 only. A refused position changes nothing and requests no update; an accepted one
// notes the update even if it equals the current position.
bool WEOP__set_wire_pos(ZQS::PARAM* operation, int position) {
  if (!WEDM_is_wire_edm_operation(operation) || position < 0 || position > 1) return false;
  we_bnd_state().wire_position[operation->GetTag()] = position;
  PARAM_note_need_update(operation);
  return true;
}

// The axis passes through unchanged, and out may be the same array as in.
void WEOP__map_tool_axis(const ZQS::PARAM*, const double in[3], double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = in[i];
}
