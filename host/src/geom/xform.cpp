/*
 * Makes, reads and edits transforms, coordinate systems and matrices. Each is an entity that holds
 * the origin, while its frame sits in the context's XformState under the same tag; most queries go
 * through frame_of_tag, which checks that the entity exists and has a fitting type. Input axes are
 * made orthonormal before they are stored. A change of orientation also drops the remembered
 * matrix object, so that the next request makes a fresh one.
 */
#include "host/geom/xform.hpp"

#include <map>

#include "geom/vector_ops.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/geom/math.hpp"

namespace {

struct XformState {
  std::map<tag_t, double> scales;
  std::map<tag_t, host::geom::Frame> frames;  // transforms, coordinate systems and matrices
  std::map<tag_t, tag_t> matrix_of;           // coordinate systems and transforms: their matrix object
  std::map<tag_t, tag_t> xform_of;            // coordinate systems made on a transform
};

XformState& xform_state() { return host::context().slot<XformState>(); }

}  // namespace

int XFORM_create_doubles(tag_t object, const double origin[3], const double x_axis[3], const double y_axis[3],
                         double scale, tag_t* xform) {
  using host::geom::Vec3;
  static_cast<void>(object);  // the stand-in keeps one part: the object's part is the work part
  // Cleared before the checks, so a refused call leaves NULL_TAG in the output.
  if (xform) *xform = NULL_TAG;
  constexpr double kTolerance = 1e-12;
  // The x axis keeps its direction and y is bent to fit. With x (2,0,0) and y (1,1,0), x becomes
  // (1,0,0), z is their unit cross product (0,0,1), and the stored y is z cross x, (0,1,0).
  const Vec3 x = host::geom::unitise(Vec3::from(x_axis), kTolerance);
  const Vec3 z = host::geom::unitise(host::geom::cross(x, Vec3::from(y_axis)), kTolerance);
  // Written as a negated comparison so that a NaN scale is refused too. The 0.5 merely separates a
  // unit vector from one that unitise left at 1e-12 or shorter.
  if (!(scale > 0.0) || host::geom::length(z) < 0.5) return 1;  // not made unit: parallel or null axes
  const tag_t tag = host::geom::create_entity(ENTITY_XFORM, 0);
  host::geom::Entity* e = host::geom::find(tag);
  e->point = Vec3::from(origin);
  e->vector = z;
  xform_state().scales[tag] = scale;
  xform_state().frames[tag] = host::geom::Frame{x, host::geom::cross(z, x), z};
  if (xform) *xform = tag;
  return 0;
}

double XFORM_ask_scale(tag_t xform) {
  // Existence is asked first because nothing here removes a scale when its entity goes. The answer
  // 0.0 cannot be mistaken for a stored scale, as creation accepts just positive ones.
  if (!host::geom::exists(xform)) return 0.0;
  const auto it = xform_state().scales.find(xform);
  return it == xform_state().scales.end() ? 0.0 : it->second;
}

namespace {

using host::geom::Frame;
using host::geom::Vec3;

// The frame of a transform, coordinate system or matrix; null for another tag.
const Frame* frame_of_tag(tag_t tag) {
  const host::geom::Entity* e = host::geom::find(tag);
  if (!e || (e->type != ENTITY_XFORM && e->type != ENTITY_CSYS && e->type != ENTITY_MATRIX)) return nullptr;
  const auto it = xform_state().frames.find(tag);
  return it == xform_state().frames.end() ? nullptr : &it->second;
}

// An orthonormal right-handed frame from the first two rows; false when they
// are null or parallel.
bool orthonormal(const double values[9], Frame* frame) {
  constexpr double kTolerance = 1e-12;
  // The third row is not read, so callers may leave anything there; z is rebuilt from the first
  // two. On failure the output frame is untouched.
  const Vec3 x = host::geom::unitise(Vec3::from(values), kTolerance);
  const Vec3 z = host::geom::unitise(host::geom::cross(x, Vec3::from(values + 3)), kTolerance);
  if (host::geom::length(x) < 0.5 || host::geom::length(z) < 0.5) return false;
  *frame = Frame{x, host::geom::cross(z, x), z};
  return true;
}

void to_values(const Frame& f, double values[9]) {
  f.x.to(values);
  f.y.to(values + 3);
  f.z.to(values + 6);
}

void ask_row(tag_t xform, int row, double out[3]) {
  const Frame* f = frame_of_tag(xform);
  // An unknown tag yields a default Vec3, so the output is written in either case.
  const Vec3 v = !f ? Vec3{} : row == 0 ? f->x : row == 1 ? f->y : f->z;
  v.to(out);
}

}  // namespace

void XFORM_ask_point(tag_t xform, double point[3]) {
  const host::geom::Entity* e = frame_of_tag(xform) ? host::geom::find(xform) : nullptr;
  (e ? e->point : Vec3{}).to(point);
}
void XFORM_ask_x_direction(tag_t xform, double direction[3]) { ask_row(xform, 0, direction); }
void XFORM_ask_y_direction(tag_t xform, double direction[3]) { ask_row(xform, 1, direction); }
void XFORM_ask_z_direction(tag_t xform, double direction[3]) { ask_row(xform, 2, direction); }

tag_t MX_create_matrix(const double values[9]) {
  Frame frame;
  if (!orthonormal(values, &frame)) return NULL_TAG;
  const tag_t tag = host::geom::create_entity(ENTITY_MATRIX, 0);
  xform_state().frames[tag] = frame;
  return tag;
}

void MX_ask_matrix_values(tag_t matrix, double values[9]) {
  const host::geom::Entity* e = host::geom::find(matrix);
  const Frame* f = e && e->type == ENTITY_MATRIX ? frame_of_tag(matrix) : nullptr;
  // A tag that is not a matrix gives the values of a default Frame rather than an error.
  to_values(f ? *f : Frame{}, values);
}

int ES_create_csys_in_wkpt(const double origin[3], tag_t matrix, tag_t* csys) {
  if (csys) *csys = NULL_TAG;
  const host::geom::Entity* m = host::geom::find(matrix);
  if (!m || m->type != ENTITY_MATRIX) return 1;
  const tag_t tag = host::geom::create_entity(ENTITY_CSYS, 0);
  host::geom::find(tag)->point = Vec3::from(origin);
  // Both subscripts may be used in one statement because inserting into a std::map leaves
  // references to its other elements valid.
  xform_state().frames[tag] = xform_state().frames[matrix];
  // Remembers the caller's matrix, so ES_ask_matrix_tag_of_entity returns this same tag while the
  // matrix exists.
  xform_state().matrix_of[tag] = matrix;
  if (csys) *csys = tag;
  return 0;
}

tag_t ES_ask_matrix_tag_of_entity(tag_t entity) {
  const Frame* f = frame_of_tag(entity);
  const host::geom::Entity* e = host::geom::find(entity);
  // A frame was found, so the entity exists and e needs no null test of its own.
  if (!f || e->type == ENTITY_MATRIX) return NULL_TAG;
  tag_t& matrix = xform_state().matrix_of[entity];
  // The matrix object is made on the first request and reused afterwards; one that has since been
  // deleted is replaced. The reference into matrix_of stays valid, as MX_create_matrix adds to
  // another map.
  if (!host::geom::exists(matrix)) {
    double values[9];
    to_values(*f, values);
    matrix = MX_create_matrix(values);
  }
  return matrix;
}

void ES_ask_csys_origin(tag_t csys, double origin[3]) { XFORM_ask_point(csys, origin); }

bool CSYS_ask_origin_and_matrix(tag_t system, double origin[3], double matrix[9]) {
  const host::geom::Entity* e = host::geom::find(system);
  const Frame* f = frame_of_tag(system);
  if (!f || e->type == ENTITY_MATRIX) return false;
  e->point.to(origin);
  to_values(*f, matrix);
  return true;
}

bool CSYS_set_origin_and_matrix(tag_t system, const double origin[3], const double matrix[9]) {
  host::geom::Entity* e = host::geom::find(system);
  Frame frame;
  // The order counts: frame_of_tag proves the entity exists before e is read, and orthonormal
  // comes last, so a refusal changes nothing.
  if (!frame_of_tag(system) || e->type == ENTITY_MATRIX || !orthonormal(matrix, &frame)) return false;
  e->point = Vec3::from(origin);
  e->vector = frame.z;
  xform_state().frames[system] = frame;
  // The matrix object asked before stands for the old orientation.
  xform_state().matrix_of.erase(system);
  return true;
}

int CSYSTEM_xform_create(tag_t xform, int update_option, tag_t* csys) {
  static_cast<void>(update_option);
  if (csys) *csys = NULL_TAG;
  const host::geom::Entity* x = host::geom::find(xform);
  if (!x || x->type != ENTITY_XFORM || !frame_of_tag(xform)) return 1;
  const tag_t tag = host::geom::create_entity(ENTITY_CSYS, 0);
  // Origin and frame are copied as they are now; later edits of the transform do not reach this
  // coordinate system, which just remembers its tag.
  host::geom::find(tag)->point = x->point;
  xform_state().frames[tag] = xform_state().frames[xform];
  xform_state().xform_of[tag] = xform;
  if (csys) *csys = tag;
  return 0;
}

// A transform answers with itself. A coordinate system answers with the transform it was made on,
// or NULL_TAG if it had none or that transform is gone.
tag_t CSYSTEM_ask_xform(tag_t csys) {
  const host::geom::Entity* e = host::geom::find(csys);
  if (!e) return NULL_TAG;
  if (e->type == ENTITY_XFORM) return csys;
  const auto it = xform_state().xform_of.find(csys);
  return it != xform_state().xform_of.end() && host::geom::exists(it->second) ? it->second : NULL_TAG;
}

namespace {
// Records the transform's origin and frame as they are now: undoing puts them back.
void log_xform(tag_t xform) {
  // Must be called before the edit, while the old values are still in place.
  const host::geom::Entity* e = host::geom::find(xform);
  const Frame frame = xform_state().frames[xform];
  const Vec3 point = e->point, vector = e->vector;
  UNDO_log_action(&xform_state(), [xform, frame, point, vector] {
    // The entity is looked up again because it may have been deleted by the time the action is
    // undone. The remembered matrix is dropped as it may belong to the orientation being undone.
    if (host::geom::Entity* again = host::geom::find(xform)) {
      again->point = point;
      again->vector = vector;
      xform_state().frames[xform] = frame;
      xform_state().matrix_of.erase(xform);
    }
  });
}
bool is_xform(tag_t tag) {
  const host::geom::Entity* e = host::geom::find(tag);
  return e && e->type == ENTITY_XFORM && frame_of_tag(tag);
}
}  // namespace

int XFORM_set_xy_directions(tag_t xform, const double x_direction[3], const double y_direction[3]) {
  if (!is_xform(xform) || !x_direction || !y_direction) return 1;
  double rows[9];
  Vec3::from(x_direction).to(rows);
  Vec3::from(y_direction).to(rows + 3);
  // Filler, since orthonormal does not read the third row.
  rows[6] = rows[7] = rows[8] = 0.0;
  Frame frame;
  if (!orthonormal(rows, &frame)) return 1;
  // Logged after the last check, so a refused call leaves no undo action behind.
  log_xform(xform);
  host::geom::find(xform)->vector = frame.z;
  xform_state().frames[xform] = frame;
  xform_state().matrix_of.erase(xform);
  return 0;
}

int XFORM_set_point(tag_t xform, const double point[3]) {
  if (!is_xform(xform) || !point) return 1;
  log_xform(xform);
  // Moving the origin leaves the orientation alone, so the remembered matrix object stays valid.
  host::geom::find(xform)->point = Vec3::from(point);
  return 0;
}
