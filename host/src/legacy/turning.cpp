/*
 * Answers turning questions and keeps two small pieces of state in the host context. um302y
 * decides whether a line runs in the direction a clearance needs, and um3081 grades a list of pass
 * counts and depths; both report through a status. The clearance angles are set by one function
 * and read by two others. et0174 appends to a list of spindle calls that spindle_setups reads
 * back.
 */
#include "host/legacy/turning.hpp"

#include <cmath>

#include "geom/vector_ops.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/context.hpp"
#include "legacy/status.hpp"

namespace {

using host::legacy::set_status;

using host::geom::Vec3;

// The spindle axis as a machine vector.
Vec3 spindle_axis() { return campe().spindle_axis == 1 ? Vec3{0, 1, 0} : Vec3{1, 0, 0}; }

}  // namespace

void um302y(const tag_t* tag, const int* kind, int* status, double line[4]) {
  const host::geom::Entity* e = tag ? host::geom::find(*tag) : nullptr;
  if (!e || e->type != ENTITY_LINE || !line) return set_status(status, LEGACY_CLEARANCE_NO_LINE);
  double start[3], end[3];
  ES_ask_line_coords(*tag, start, end);
  // The line's direction in machine coordinates.
  double machine_start[3], machine_end[3];
  mappam(start, machine_start);
  mappam(end, machine_end);
  const Vec3 along = Vec3::from(machine_end) - Vec3::from(machine_start);
  const double size = host::geom::length(along);
  // The negated test also catches a NaN length, and with the finite test it keeps the division
  // below from seeing zero, NaN or infinity.
  if (!(size > 0.0) || !std::isfinite(size)) return set_status(status, LEGACY_CLEARANCE_NO_LINE);
  const Vec3 unit = along * (1.0 / size);
  const Vec3 axis = spindle_axis();
  // Sine of the angle to the axis for parallel lines, cosine for perpendicular ones.
  const bool axial = kind && *kind == 1;
  // Kind 1 wants a line square to the axis; another kind, or none, wants a line along it. With
  // axis (1,0,0) a line along (0,2,0) has the unit (0,1,0), which gives 0 for kind 1 and 1
  // otherwise. Which end is the start does not matter.
  const double off = axial ? std::fabs(host::geom::dot(unit, axis)) : host::geom::length(host::geom::cross(unit, axis));
  if (off > LEGACY_CLEARANCE_ANGLE) return set_status(status, LEGACY_CLEARANCE_WRONG_DIRECTION);
  for (int i = 0; i < 3; ++i) line[i] = start[i];
  set_status(status, LEGACY_CLEARANCE_FITTED);
}

void um3081(const double* data, const int* pairs, int* status) {
  const int count = data && pairs && *pairs > 0 ? *pairs : 0;
  bool all_zero = true, negative = false, zero_count = false, not_packed = false, empty_seen = false;
  for (int i = 0; i < count; ++i) {
    const double passes = data[2 * i], depth = data[2 * i + 1];
    if (passes != 0.0 || depth != 0.0) all_zero = false;
    if (!(passes >= 0.0) || !(depth >= 0.0)) negative = true;  // NaN too
    if (passes == 0.0 && depth != 0.0) zero_count = true;
    const bool empty = passes == 0.0 && depth == 0.0;
    if (!empty && empty_seen) not_packed = true;
    if (empty) empty_seen = true;
  }
  // The order sets which problem is reported when several hold. The pairs (2, 0.5), (0, 0), (1,
  // 0.3) reach the last line as not packed, since a filled pair follows an empty one. No pairs at
  // all counts as all zero.
  if (all_zero) return set_status(status, LEGACY_PASS_DATA_ALL_ZERO);
  if (negative) return set_status(status, LEGACY_PASS_DATA_NEGATIVE);
  if (zero_count) return set_status(status, LEGACY_PASS_DATA_ZERO_COUNT);
  set_status(status, not_packed ? LEGACY_PASS_DATA_NOT_PACKED : LEGACY_PASS_DATA_SOUND);
}

namespace {
struct ClearanceAngles {
  double lead = 5.0;
  double heel = 3.0;
};
ClearanceAngles& clearance_angles() { return host::context().slot<ClearanceAngles>(); }
}  // namespace

double ml106a() { return clearance_angles().lead; }
double ml106() { return clearance_angles().heel; }

namespace host::legacy {
void set_automatic_clearance_angles(double lead, double heel) {
  clearance_angles().lead = lead;
  clearance_angles().heel = heel;
}
}  // namespace host::legacy

namespace {
struct SpindleSetups {
  std::vector<host::legacy::SpindleSetup> calls;
};
SpindleSetups& spindle_setups_state() { return host::context().slot<SpindleSetups>(); }
}  // namespace

void et0174(const int* spindle_axis, const int* mode) {
  // An axis other than 1, or none, is recorded as 0, the same split spindle_axis makes between Y
  // and X.
  const int axis = spindle_axis && *spindle_axis == 1 ? 1 : 0;
  spindle_setups_state().calls.push_back({axis, mode ? *mode : 0});
}

namespace host::legacy {
const std::vector<SpindleSetup>& spindle_setups() { return spindle_setups_state().calls; }
}  // namespace host::legacy
