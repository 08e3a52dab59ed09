#include "host/geom/math.hpp"

#include "host/context.hpp"

namespace host::geom {
namespace {

struct MathState {
  double length_tolerance = kDefaultLengthTolerance;
  double number_tolerance = kDefaultNumberTolerance;
  Wcs wcs;
};

MathState& state() { return context().slot<MathState>(); }

}  // namespace

Frame frame_from_z(const Vec3& axis) {
  Frame f;
  f.z = unitise(axis, kDefaultNumberTolerance);
  Vec3 helper = std::abs(f.z.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  f.y = unitise(cross(f.z, helper), kDefaultNumberTolerance);
  f.x = cross(f.y, f.z);
  return f;
}

void set_tolerances(double length_tolerance, double number_tolerance) {
  state().length_tolerance = length_tolerance;
  state().number_tolerance = number_tolerance;
}

const Wcs& work_wcs() { return state().wcs; }
void set_work_wcs(const Wcs& wcs) { state().wcs = wcs; }

}  // namespace host::geom

double EQ_ask_length_tolerance() { return host::geom::state().length_tolerance; }
double EQ_ask_number_tolerance() { return host::geom::state().number_tolerance; }

void WCS_ask_matrix(double matrix[9]) {
  const auto& a = host::geom::work_wcs().axes;
  a.x.to(matrix);
  a.y.to(matrix + 3);
  a.z.to(matrix + 6);
}

void WCS_ask_origin(double origin[3]) { host::geom::work_wcs().origin.to(origin); }
