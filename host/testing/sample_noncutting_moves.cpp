/*
 * Builds trees of non-cutting moves for an operation. Each tree starts from a master handle, gets
 * its four clearances, then its From and Gohome points, and last its engages, retracts and
 * transfers from fill_moves. The clearances must exist before fill_moves runs, because moves of
 * the clearance-geometry kind point at their handles. The linked tree takes the same moves and
 * then ties some handles to others, while the sized tree extends the owning one. When no master
 * can be created, the answer is null and nothing more is done.
 */
#include "sample_noncutting_moves.hpp"

namespace host::testing {
namespace {

// Point, normal and radius are written whatever the kind, so a kind without a radius passes 0, as
// the point and the plane do below.
CLGEOM_data_s clearance(int kind, double x, double y, double z, double i, double j, double k, double radius,
                        bool inherited = false) {
  CLGEOM_data_s d;
  d.kind = kind;
  d.point[0] = x;
  d.point[1] = y;
  d.point[2] = z;
  d.normal[0] = i;
  d.normal[1] = j;
  d.normal[2] = k;
  d.radius = radius;
  d.inherited = inherited ? 1 : 0;
  return d;
}

// The handles that add_clearance answered, kept so that fill_moves can refer to the entries;
// nothing here frees them.
struct Clearance {
  HAND_s* point = nullptr;
  HAND_s* plane = nullptr;
  HAND_s* sphere = nullptr;
  HAND_s* cylinder = nullptr;
};

// The plane alone is marked inherited, through the last argument of clearance().
Clearance add_clearance_list(HAND_s* master) {
  using namespace ZQS::Cam;
  const CLGEOM_data_s point = clearance(CLRGEOM_KIND_POINT, 10.0, 20.0, 50.0, 0.0, 0.0, 1.0, 0.0);
  const CLGEOM_data_s plane = clearance(CLRGEOM_KIND_PLANE, 0.0, 0.0, 40.0, 0.0, 0.0, 1.0, 0.0, true);
  const CLGEOM_data_s sphere = clearance(CLRGEOM_KIND_SPHERE, 50.0, 40.0, 60.0, 0.0, 0.0, 1.0, 80.0);
  const CLGEOM_data_s cylinder = clearance(CLRGEOM_KIND_CYLINDER, 50.0, 40.0, 0.0, 0.0, 0.0, 1.0, 100.0);
  Clearance c;
  c.point = host::ncm::add_clearance(master, &point);
  c.plane = host::ncm::add_clearance(master, &plane);
  c.sphere = host::ncm::add_clearance(master, &sphere);
  c.cylinder = host::ncm::add_clearance(master, &cylinder);
  return c;
}

// Places the point on the Z axis: z = 100 gives (0, 0, 100) with normal +Z. Its clearance comes
// from make_clearance, so it is not one of the four in Clearance. For NCM_POINT_TAXIS_VECTOR the
// caller must still write taxis_vector, which is not touched here.
void set_point(HAND_s* master, HAND_s* handle, double z, bool active, int taxis_kind) {
  using namespace ZQS::Cam;
  handle->point.kind = NCM_POINT_SPECIFIED;
  handle->point.active = active ? 1 : 0;
  handle->point.point =
      host::ncm::make_clearance(master, clearance(CLRGEOM_KIND_POINT, 0.0, 0.0, z, 0.0, 0.0, 1.0, 0.0));
  handle->point.taxis_kind = taxis_kind;
}

// Sets the five fields that every engage and retract here needs. Distance, radius, clearance and
// vector keep their initial values until the caller fills in those its kind and movement call for.
ENGRET_data_s engret(int kind, int movement, int direction, int collision, double interval) {
  ENGRET_data_s d;
  d.kind = kind;
  d.movement = movement;
  d.direction = direction;
  d.collision = collision;
  d.interval = interval;
  return d;
}

// The parameter is a plain pointer despite the [3], so the caller must pass room for three
// doubles. Nothing is normalised; callers pass unit vectors such as (0.6, 0, 0.8), where 0.36 +
// 0.64 = 1.
void set_vector(double to[3], double i, double j, double k) {
  to[0] = i;
  to[1] = j;
  to[2] = k;
}

// Answers a reference into the tree, so assignments through it change the node itself. The node
// must have move data, as the pointer is not checked.
NCM_move_data_s& move(RING_node_s* node) { return *NCM_ask_move_data(node); }

// Writes all four fields on each call: leaving out the last two arguments resets the clearance to
// null and the collision to 0. Distance, vector and feed are not touched and are set separately.
void set_move(RING_node_s* node, int kind, int direction, HAND_s* clgeom = nullptr, int collision = 0) {
  NCM_move_data_s& m = move(node);
  m.kind = kind;
  m.direction = direction;
  m.clgeom = clgeom;
  m.collision = collision;
}

// Engages, retracts and transfers shared by both trees.
void fill_moves(HAND_s* master, const Clearance& c) {
  ENGRET_data_s d = engret(ENGRET_KIND_MANUAL, ENGRET_MOVE_LINEAR, ENGRET_DIRECTION_TAXIS, NCMOVE_GOUGE_WARNING, -1.0);
  d.distance = 3.0;
  NCM_ask_engret(master, NCM_ENGAGE_DEFAULT)->engret = d;

  // Assigning a fresh record replaces the whole of d, so the distance of 3.0 above does not carry
  // over. The same holds for each later reuse of d.
  d = engret(ENGRET_KIND_CLGEOM, ENGRET_MOVE_LINEAR, ENGRET_DIRECTION_AUTOMATIC, NCMOVE_GOUGE_OFF, 0.0);
  d.clgeom = c.plane;
  NCM_ask_engret(master, NCM_RETRACT_DEFAULT)->engret = d;

  d = engret(ENGRET_KIND_MANUAL, ENGRET_MOVE_HELICAL, ENGRET_DIRECTION_AUTOMATIC, NCMOVE_GOUGE_TRUNCATE, 0.5);
  d.helix_dir = ENGRET_HELIX_CLIMB;
  d.ramp_angle = 0.05235987755982988;  // 3 degrees
  d.radius = 5.0;
  d.radius_type = ENGRET_RADIUS_GIVEN;
  NCM_ask_engret(master, NCM_ENGAGE_INITIAL)->engret = d;

  d = engret(ENGRET_KIND_MANUAL, ENGRET_MOVE_ARC_TAXIS, ENGRET_DIRECTION_VECTOR, NCMOVE_GOUGE_AVOID, 2.0);
  d.radius = 2.0;
  d.distance = 5.0;
  set_vector(d.vector, 0.6, 0.0, 0.8);
  NCM_ask_engret(master, NCM_RETRACT_FINAL)->engret = d;

  d = engret(ENGRET_KIND_CLGEOM, ENGRET_MOVE_ARC_CUT, ENGRET_DIRECTION_RELATIVE, NCMOVE_GOUGE_DETOUR, -1.0);
  d.clgeom = c.sphere;
  d.angles.azimuth = 0.5;
  d.angles.latitude = 0.25;
  set_vector(d.vector, 0.0, 0.6, 0.8);
  d.radius = 4.0;
  NCM_ask_engret(master, NCM_ENGAGE_CHECK)->engret = d;

  NCM_ask_engret(master, NCM_RETRACT_CHECK)->engret =
      engret(ENGRET_KIND_NONE, ENGRET_MOVE_LINEAR, ENGRET_DIRECTION_AUTOMATIC, NCMOVE_GOUGE_OFF, 0.0);

  d = engret(ENGRET_KIND_MANUAL, ENGRET_MOVE_ARC_NORMAL_TAXIS, ENGRET_DIRECTION_UNSET, NCMOVE_GOUGE_OFF, 0.0);
  // A variable radius also needs min_radius, kept below radius: 1.5 against 3.0.
  d.radius_type = ENGRET_RADIUS_VARIABLE;
  d.min_radius = 1.5;
  d.radius = 3.0;
  NCM_ask_engret(master, NCM_ENGAGE_LOCAL)->engret = d;

  d = engret(ENGRET_KIND_MANUAL, ENGRET_MOVE_ARC_TANGENT, ENGRET_DIRECTION_TAXIS, NCMOVE_GOUGE_WARNING, 0.25);
  d.distance = 2.5;
  NCM_ask_engret(master, NCM_RETRACT_LOCAL)->engret = d;

  d = engret(ENGRET_KIND_MANUAL, ENGRET_MOVE_HELICAL, ENGRET_DIRECTION_AUTOMATIC, NCMOVE_GOUGE_OFF, 0.0);
  d.helix_dir = ENGRET_HELIX_CONVENTIONAL;
  // In radians like the 3 degree ramp above; 0.1 is about 5.7 degrees.
  d.ramp_angle = 0.1;
  d.radius = 6.0;
  d.distance = 1.0;
  NCM_ask_engret(master, NCM_ENGAGE_REPOSITION)->engret = d;

  d = engret(ENGRET_KIND_CLGEOM, ENGRET_MOVE_ARC_NORMAL, ENGRET_DIRECTION_AUTOMATIC, NCMOVE_GOUGE_OFF, 0.0);
  d.clgeom = c.cylinder;
  NCM_ask_engret(master, NCM_RETRACT_REPOSITION)->engret = d;

  // Default: to the plane, one traverse to the automatic clearance plane, a
  // smooth end traverse, a manual approach with its own feed.
  HAND_s* transfer = NCM_ask_trnsfr(master, NCM_TRNSFR_DEFAULT);
  set_move(NCM_ask_departure(transfer), NCM_MOVE_CLGEOM, NCM_DIRECTION_PREVIOUS_TAXIS, c.plane);
  NCM_move_data_s traverse;
  traverse.kind = NCM_MOVE_AUTO_CLEARANCE;
  traverse.direction = NCM_DIRECTION_NORMAL;
  host::ncm::add_traverse(transfer, traverse);
  // The new traverse sits just before the approach in the ring, which is how it is reached here.
  // Before add_traverse, previous would name another node and the flag would land there.
  move(NCM_ask_approach(transfer)->previous).end_movement = 1;
  RING_node_s* approach = NCM_ask_approach(transfer);
  set_move(approach, NCM_MOVE_MANUAL, NCM_DIRECTION_NEXT_TAXIS, nullptr, NCMOVE_GOUGE_WARNING);
  move(approach).distance = 10.0;
  move(approach).feed_kind = NCM_FEED_SPECIFIED;
  move(approach).feed = 250.0;
  move(approach).feed_unit = 2;
  move(approach).step = -1.0;
  move(approach).max_taxis_diff = 0.17453292519943295;  // 10 degrees

  transfer = NCM_ask_trnsfr(master, NCM_TRNSFR_INITIAL);
  // Only the approach is set for Initial, and only the departure for Final below; the opposite
  // ends stay as create_master left them.
  set_move(NCM_ask_approach(transfer), NCM_MOVE_AUTO_CLEARANCE, NCM_DIRECTION_VECTOR);
  set_vector(move(NCM_ask_approach(transfer)).vector, 0.0, 0.0, -1.0);

  transfer = NCM_ask_trnsfr(master, NCM_TRNSFR_FINAL);
  set_move(NCM_ask_departure(transfer), NCM_MOVE_MANUAL, NCM_DIRECTION_VECTOR);
  move(NCM_ask_departure(transfer)).distance = 25.0;

  transfer = NCM_ask_trnsfr(master, NCM_TRNSFR_CHECK);
  set_move(NCM_ask_departure(transfer), NCM_MOVE_AUTO_CLEARANCE, NCM_DIRECTION_PREVIOUS_TAXIS, nullptr,
           NCMOVE_GOUGE_AVOID);
  // The record from the Default transfer is reused, so fields not assigned again keep their
  // values. The second traverse below thus still has the vector direction and changes only its
  // kind and clearance.
  traverse.kind = NCM_MOVE_MANUAL;
  traverse.direction = NCM_DIRECTION_VECTOR;
  host::ncm::add_traverse(transfer, traverse);
  traverse.kind = NCM_MOVE_CLGEOM;
  traverse.clgeom = c.sphere;
  host::ncm::add_traverse(transfer, traverse);
  set_move(NCM_ask_approach(transfer), NCM_MOVE_CLGEOM, NCM_DIRECTION_NORMAL, c.cylinder);

  transfer = NCM_ask_trnsfr(master, NCM_TRNSFR_LOCAL);
  set_move(NCM_ask_departure(transfer), NCM_MOVE_MANUAL, NCM_DIRECTION_PREVIOUS_TAXIS);
  move(NCM_ask_departure(transfer)).distance = 4.0;
  set_move(NCM_ask_approach(transfer), NCM_MOVE_MANUAL, NCM_DIRECTION_NEXT_TAXIS);
  move(NCM_ask_approach(transfer)).distance = 4.0;

  transfer = NCM_ask_trnsfr(master, NCM_TRNSFR_REPOSITION);
  // Departure and approach share one clearance handle, the point at (10, 20, 50).
  set_move(NCM_ask_departure(transfer), NCM_MOVE_CLGEOM, NCM_DIRECTION_PREVIOUS_TAXIS, c.point);
  set_move(NCM_ask_approach(transfer), NCM_MOVE_CLGEOM, NCM_DIRECTION_NEXT_TAXIS, c.point);
}

}  // namespace

HAND_s* give_owning_noncutting_moves(const ZQS::PARAM* operation) {
  HAND_s* master = host::ncm::create_master(operation);
  if (!master) return nullptr;
  const Clearance c = add_clearance_list(master);
  set_point(master, master->master_data.from, 100.0, true, NCM_POINT_TAXIS_SAME);
  set_point(master, master->master_data.gohome, 120.0, true, NCM_POINT_TAXIS_VECTOR);
  // Has to be written separately, since set_point only selects the vector kind of tool axis. Its
  // length is 1.
  set_vector(master->master_data.gohome->point.taxis_vector, 0.0, 0.6, 0.8);
  fill_moves(master, c);
  return master;
}

HAND_s* give_linked_noncutting_moves(const ZQS::PARAM* operation) {
  HAND_s* master = host::ncm::create_master(operation);
  if (!master) return nullptr;
  const Clearance c = add_clearance_list(master);
  set_point(master, master->master_data.from, 100.0, false, NCM_POINT_TAXIS_NONE);
  // The first handle uses the data of the second. Gohome therefore gets no set_point of its own in
  // this tree.
  host::ncm::link(master->master_data.gohome, master->master_data.from, HAND_STATUS_USE_FROM);
  // Runs before the Check links below, because it writes to the Check retract and the Check
  // transfer itself; run later, it would write into handles already linked.
  fill_moves(master, c);
  // The Check engage along a vector, its retract using it.
  HAND_s* engage = NCM_ask_engret(master, NCM_ENGAGE_CHECK);
  // The engage is edited in place, so the arc movement, the radius of 4.0, the collision setting
  // and the sphere handle from fill_moves all remain.
  engage->engret.kind = ENGRET_KIND_MANUAL;
  engage->engret.direction = ENGRET_DIRECTION_VECTOR;
  engage->engret.angles.azimuth = 0.2;
  engage->engret.angles.latitude = 0.3;
  set_vector(engage->engret.vector, 0.6, 0.0, 0.8);
  host::ncm::link(NCM_ask_engret(master, NCM_RETRACT_CHECK), engage, HAND_STATUS_ENGAGE);
  host::ncm::link(NCM_ask_trnsfr(master, NCM_TRNSFR_CHECK), NCM_ask_trnsfr(master, NCM_TRNSFR_DEFAULT),
                  HAND_STATUS_DEFAULT);
  return master;
}

// The new traverses come on top of those fill_moves made: with traverses = 3, Default gains three
// beside its one and Check three beside its two. Zero or a negative number leaves the plain owning
// tree.
HAND_s* give_sized_noncutting_moves(const ZQS::PARAM* operation, int traverses) {
  HAND_s* master = give_owning_noncutting_moves(operation);
  if (!master) return nullptr;
  for (int c : {NCM_TRNSFR_DEFAULT, NCM_TRNSFR_INITIAL, NCM_TRNSFR_FINAL, NCM_TRNSFR_CHECK, NCM_TRNSFR_LOCAL,
                NCM_TRNSFR_REPOSITION}) {
    HAND_s* transfer = NCM_ask_trnsfr(master, c);
    NCM_move_data_s traverse;
    for (int k = 0; k < traverses; ++k) {
      // Even k is manual and odd k goes to the automatic clearance plane, so three traverses give
      // manual, automatic, manual.
      traverse.kind = k % 2 ? NCM_MOVE_AUTO_CLEARANCE : NCM_MOVE_MANUAL;
      traverse.direction = k % 2 ? NCM_DIRECTION_NORMAL : NCM_DIRECTION_VECTOR;
      host::ncm::add_traverse(transfer, traverse);
    }
  }
  return master;
}

}  // namespace host::testing
