// The automatic block blank: its box, its display objects, moving a face,
// and dragging the face handles with the side entries kept in step.
#include "geometry/ui_geom_auto_block.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "host/cam/cam_geometry.hpp"
#include "host/cam/operation.hpp"
#include "host/geom/display.hpp"
#include "host/geom/display_objects.hpp"
#include "host/geom/math.hpp"
#include "host/pool.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/gestures.hpp"
#include "platform/vector.hpp"

// Corners (indices into the eight below): 0 (Xmax, Ymax, Zmax), 1 (Xmax,
// Ymax, Zmin), 2 (Xmax, Ymin, Zmax), 3 (Xmax, Ymin, Zmin), 4 (Xmin, Ymax,
// Zmax), 5 (Xmin, Ymax, Zmin), 6 (Xmin, Ymin, Zmax), 7 (Xmin, Ymin, Zmin).
const int UI_GEOM_kBlockEdges[12][2] = {{2, 6}, {3, 7}, {2, 3}, {6, 7}, {0, 4}, {1, 5},
                                        {0, 1}, {4, 5}, {0, 2}, {1, 3}, {4, 6}, {5, 7}};

const UI_GEOM_block_face_s UI_GEOM_kBlockFaces[6] = {
    {{2, 6, 3}, {0, 1, 2, 3}, {8, 9, 10, 11}, 1, -1, UI_GEOM_YM_MINUS, 51},
    {{0, 1, 4}, {4, 5, 6, 7}, {8, 9, 10, 11}, 1, +1, UI_GEOM_YM_PLUS, 50},
    {{0, 2, 1}, {2, 6, 8, 9}, {0, 1, 4, 5}, 0, +1, UI_GEOM_XM_PLUS, 48},
    {{4, 5, 6}, {3, 7, 10, 11}, {0, 1, 4, 5}, 0, -1, UI_GEOM_XM_MINUS, 49},
    {{0, 4, 2}, {0, 4, 8, 10}, {2, 3, 6, 7}, 2, +1, UI_GEOM_ZM_PLUS, 52},
    {{1, 3, 5}, {1, 5, 9, 11}, {2, 3, 6, 7}, 2, -1, UI_GEOM_ZM_MINUS, 53},
};

int UI_GEOM_face_of_side(int side) {
  for (int face = 0; face < 6; ++face)
    if (UI_GEOM_kBlockFaces[face].side == side) return face;
  return -1;
}

namespace {

using host::geom::Vec3;

constexpr int kPartGeometry = 3000;
constexpr double kHandleSize = 0.25;
constexpr int kHandleType = 2, kHandleShape = 7, kEdgeType = 4;
constexpr double kSmallestDivisor = 1e-19;

Vec3 at(const double p[3]) { return Vec3::from(p); }

// 4 x 4 row-major transformations, translation in the fourth column.
using Matrix = std::array<double, 16>;
Matrix identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }
Matrix product(const Matrix& a, const Matrix& b) {
  Matrix c{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) c[4 * i + j] += a[4 * i + k] * b[4 * k + j];
  return c;
}
Matrix translation(const Vec3& t) {
  Matrix m = identity();
  m[3] = t.x, m[7] = t.y, m[11] = t.z;
  return m;
}
// Scaling by `factor` along the unit direction u about the point p.
Matrix scaling_along(const Vec3& p, const Vec3& u, double factor) {
  Matrix m = identity();
  const double k = factor - 1.0;
  const double d[3] = {u.x, u.y, u.z};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[4 * i + j] += k * d[i] * d[j];
  // Keep p fixed: translation p - M p.
  const double pv[3] = {p.x, p.y, p.z};
  for (int i = 0; i < 3; ++i) {
    double mp = 0.0;
    for (int j = 0; j < 3; ++j) mp += m[4 * i + j] * pv[j];
    m[4 * i + 3] = pv[i] - mp;
  }
  return m;
}
Vec3 transformed(const Matrix& m, const Vec3& p) {
  const double v[4] = {p.x, p.y, p.z, 1.0};
  double r[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r[i] += m[4 * i + j] * v[j];
  // The homogeneous divisor is kept away from 0.
  double w = r[3];
  if (std::fabs(w) < kSmallestDivisor) w = w < 0 ? -kSmallestDivisor : kSmallestDivisor;
  return {r[0] / w, r[1] / w, r[2] / w};
}

Matrix transformation_of(int object) {
  Matrix m = identity();
  DISP_OBJ_ask_transformation(object, m.data());
  return m;
}

void compose(int object, const Matrix& change) {
  const Matrix m = product(change, transformation_of(object));
  DISP_OBJ_set_transformation(object, m.data());
}

// The model axes of the machine coordinate system (rows of the orientation).
Vec3 machine_axis(const UI_GEOM_auto_block_s* block, int axis) { return at(block->machine_orientation + 3 * axis); }

// The extents of the part along the machine axes, min and max of each, in
// one pass over its objects.
void extents(const std::vector<std::uint32_t>& part, const UI_GEOM_auto_block_s* block, double low[3], double high[3]) {
  // Along each axis the Z axis of a system whose Z is that machine axis (Z,
  // then X, then Y).
  const Vec3 x = machine_axis(block, 0), y = machine_axis(block, 1), z = machine_axis(block, 2);
  const Vec3 rows[3][3] = {{y, z, x}, {z, x, y}, {x, y, z}};
  double directions[9];
  for (int axis = 0; axis < 3; ++axis) {
    double orientation[9];
    double xa[3], ya[3], za[3];
    rows[axis][0].to(xa), rows[axis][1].to(ya), rows[axis][2].to(za);
    MTX3_init_x_y_z(xa, ya, za, orientation);
    std::copy(orientation + 6, orientation + 9, directions + 3 * axis);
  }
  const double origin[3] = {0, 0, 0};
  if (CAMGEOM_find_tags_extents(part, origin, 3, directions, high, low) != 0)
    for (int axis = 0; axis < 3; ++axis) low[axis] = high[axis] = 0.0;
}

}  // namespace

bool UI_GEOM_auto_block_build(ZQS::PARAM* operation, CMEM_pool_s* pool, UI_GEOM_auto_block_s* block) {
  if (!block) return false;
  block->pool = pool;
  double origin[3] = {0, 0, 0};
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (OPR_ask_msys(operation, origin, matrix)) {
    std::copy(origin, origin + 3, block->machine_origin);
    std::copy(matrix, matrix + 9, block->machine_orientation);
  }
  // Measured from the tags: a list item per object would only be made and freed again.
  double low[3], high[3];
  extents(NCGEOM_ask_camgeom_tags_wo_app(operation, kPartGeometry), block, low, high);
  // The corners along the machine axes, then absolute (rotation only).
  for (int c = 0; c < 8; ++c) {
    const double local[3] = {c < 4 ? high[0] : low[0], (c % 4) < 2 ? high[1] : low[1], c % 2 == 0 ? high[2] : low[2]};
    const Vec3 p = machine_axis(block, 0) * local[0] + machine_axis(block, 1) * local[1] +
                   machine_axis(block, 2) * local[2];
    p.to(block->corners[c]);
  }
  block->owner = DISP_OBJ_allocate_owner_function();
  const double tolerance = EQ_ask_length_tolerance();
  for (int face = 0; face < 6; ++face) {
    const UI_GEOM_block_face_s& f = UI_GEOM_kBlockFaces[face];
    const Vec3 k = at(block->corners[f.corners[0]]), m = at(block->corners[f.corners[1]]),
               o = at(block->corners[f.corners[2]]);
    const Vec3 centre = k + ((m - k) + (o - k)) * 0.5;
    Vec3 normal = platform::cross(m - k, o - k);
    const double length = platform::length(normal);
    // A flat box: the face's outward machine axis.
    normal = length < tolerance ? machine_axis(block, f.axis) * static_cast<double>(f.sign) : normal * (1.0 / length);
    centre.to(block->face_centres[face]);
    auto* handle = HOST_POOL_NEW(UI_GEOM_face_handle_s, pool);
    centre.to(handle->centre);
    normal.to(handle->normal);
    handle->size = kHandleSize;
    block->handle_records[face] = handle;
    block->face_handles[face] =
        DISP_OBJ_create_object(block->owner, PART_ask_work_part(), kHandleType, kHandleShape, handle, 0);
  }
  const int colour = CP_ask_visualize_auto_block_color();
  for (int e = 0; e < 12; ++e) {
    auto* edge = HOST_POOL_NEW(UI_GEOM_block_edge_s, pool);
    std::copy(block->corners[UI_GEOM_kBlockEdges[e][0]], block->corners[UI_GEOM_kBlockEdges[e][0]] + 3, edge->points);
    std::copy(block->corners[UI_GEOM_kBlockEdges[e][1]], block->corners[UI_GEOM_kBlockEdges[e][1]] + 3,
              edge->points + 3);
    block->edge_records[e] = edge;
    block->edges[e] = DISP_OBJ_create_object(block->owner, PART_ask_work_part(), kEdgeType, 0, edge, colour);
  }
  block->dragged_face = block->last_dragged_face = -1;
  for (int face = 0; face < 6; ++face)
    UI_GEOM_auto_block_move_face(block, face, block->sides[UI_GEOM_kBlockFaces[face].side]);
  return true;
}

void UI_GEOM_auto_block_move_face(UI_GEOM_auto_block_s* block, int face, double distance) {
  if (!block || face < 0 || face > 5 || !block->handle_records[face]) return;
  DISP_OBJ_defer_display_updates(true);
  const UI_GEOM_block_face_s& f = UI_GEOM_kBlockFaces[face];
  const Vec3 n = at(block->handle_records[face]->normal);
  n.to(block->normal);
  const Vec3 step = n * distance;
  for (int e : f.edges) compose(block->edges[e], translation(step));
  // Each perpendicular edge stretches: its end on the moved face follows, the other stays.
  const bool fixed_second = face == 1 || face == 2 || face == 4;
  const double tolerance = EQ_ask_length_tolerance();
  for (int e : f.perpendicular) {
    const Matrix m = transformation_of(block->edges[e]);
    const UI_GEOM_block_edge_s* edge = block->edge_records[e];
    const Vec3 first = transformed(m, at(edge->points)), second = transformed(m, at(edge->points + 3));
    const double length = platform::length(second - first);
    if (length <= tolerance) continue;  // a degenerate edge is left as it is
    const Vec3 fixed = fixed_second ? second : first;
    const Vec3 along = (second - first) * (1.0 / length);
    compose(block->edges[e], scaling_along(fixed, along, 1.0 + distance / length));
  }
  compose(block->face_handles[face], translation(step));
  DISP_OBJ_defer_display_updates(false);
  DISP_OBJ_make_display_current();
  (at(block->face_position) + step).to(block->face_position);
}

void UI_GEOM_auto_block_delete_display(UI_GEOM_s* geom) {
  UI_GEOM_auto_block_s* block = geom ? geom->auto_block : nullptr;
  if (!block) return;
  DISP_OBJ_delete_objects(6, block->face_handles);
  DISP_OBJ_delete_objects(12, block->edges);
  for (int face = 0; face < 6; ++face) {
    if (block->handle_records[face]) CMEM_private_free_in_pool(block->pool, block->handle_records[face]);
    block->handle_records[face] = nullptr;
    block->face_handles[face] = 0;
  }
  for (int e = 0; e < 12; ++e) {
    if (block->edge_records[e]) CMEM_private_free_in_pool(block->pool, block->edge_records[e]);
    block->edge_records[e] = nullptr;
    block->edges[e] = 0;
  }
  DISP_OBJ_free_owner(block->owner);
  block->owner = 0;
  DSS_update_ws_if_needed();
}

namespace {

void write_entry(UI_GEOM_s* geom, int side, double value) {
  const int entry = geom->side_entries[side];
  if (geom->dialog && entry >= 0) mtSetItemReal(geom->dialog, entry, value);
}

// The device transformation of the work view, made once after the library
// is loaded and brought up to date at each later drag step.
DSS_xform_s* device_xform() {
  static DSS_xform_s* xform = nullptr;
  const int vseq = DSS_VIEW_ask_work_vseq();
  if (!xform)
    xform = dssSpace_make_xform(DSS_DVC_is_cgpv2() ? 6 : 230, vseq);
  else
    dssSpace_update_xform(xform, vseq);
  return xform;
}

// The cursor projected onto the drag line through the face's position along its normal.
Vec3 drag_point(GIT_context_s* context, const UI_GEOM_auto_block_s* block) {
  const DSS_xform_s* xform = device_xform();
  double device[3], model[3];
  GIT_ask_cursor_position(context, device);
  dssSpace_map_device_to_model(xform, device, model);
  const Vec3 cursor = at(model);
  const Vec3 view_x = at(xform->rows), view_y = at(xform->rows + 3), view_dir = at(xform->rows + 6);
  const Vec3 n = at(block->normal);
  const Vec3 f = at(block->face_position);
  const double number = EQ_ask_number_tolerance();
  // The normal seen in the view: near the view's Y (45 to 135 degrees from
  // it) the plane of the drag line takes Y as its second direction, else X.
  const double angle =
      std::atan2(std::fabs(platform::dot(n, view_x)), platform::dot(n, view_y)) * 180.0 / std::numbers::pi;
  const Vec3 w = angle >= 45.0 - number && angle <= 135.0 + number ? view_y : view_x;
  // f + a n + b w = cursor + c view_dir, by Cramer's rule.
  const Vec3 c0 = n, c1 = w, c2 = view_dir * -1.0, rhs = cursor - f;
  const double det = platform::dot(c0, platform::cross(c1, c2));
  Vec3 hit = cursor;
  if (std::fabs(det) > number) {
    const double c = platform::dot(c0, platform::cross(c1, rhs)) / det;
    hit = cursor + view_dir * c;
  }
  return hit - n * DSS_ask_length_in_view(DSS_VIEW_ask_work_vseq(), kHandleSize);
}

void gesture(GIT_context_s* context, int, void* client) {
  auto* geom = static_cast<UI_GEOM_s*>(client);
  UI_GEOM_auto_block_s* block = geom->auto_block;
  if (!block) return;
  switch (GIT_ask_gesture_state(context)) {
    case GIT_GESTURE_DRAG_BEGIN: {
      const int handle = GIT_ask_drag_handle(context);
      for (int face = 0; face < 6; ++face) {
        if (block->face_handles[face] != handle || !block->handle_records[face]) continue;
        const int side = UI_GEOM_kBlockFaces[face].side;
        block->dragged_face = face;
        block->drag_offset = block->sides[side];
        std::copy(block->handle_records[face]->normal, block->handle_records[face]->normal + 3, block->normal);
        (at(block->face_centres[face]) + at(block->normal) * block->drag_offset).to(block->face_position);
        write_entry(geom, side, block->drag_offset);
      }
      break;
    }
    case GIT_GESTURE_DRAG_STEP: {
      const int face = block->dragged_face;
      if (face < 0) return;
      const Vec3 n = at(block->normal);
      const Vec3 point = drag_point(context, block);
      point.to(block->drag_point);
      const double length = std::max(platform::length(n), 1e-19);
      double e = platform::dot(point - at(block->face_position), n) / length;
      if (block->drag_offset + e < 0.0) e = -block->drag_offset;
      block->busy = 1;
      block->drag_offset += e;
      write_entry(geom, UI_GEOM_kBlockFaces[face].side, block->drag_offset);
      block->busy = 0;
      UI_GEOM_auto_block_move_face(block, face, e);
      break;
    }
    case GIT_GESTURE_DRAG_END:
      if (block->dragged_face < 0) return;
      block->sides[UI_GEOM_kBlockFaces[block->dragged_face].side] = block->drag_offset;
      block->last_dragged_face = block->dragged_face;
      block->dragged_face = -1;
      break;
    default: break;
  }
}

int drag_filter(GIT_context_s*, int type, int subtype, void*) {
  return type == DISP_OBJ_SELECTION_TYPE && subtype == kHandleType ? 2 : 1;
}

}  // namespace

void UI_GEOM_auto_block_register_gestures(UI_GEOM_s* geom) {
  if (!geom) return;
  if (!geom->selection_context) geom->selection_context = GIT_init_context();
  GIT_context_s* context = geom->selection_context;
  GIT_set_gesture_mask(context, 0x10000);
  GIT_register_gesture_cb(context, gesture, geom);
  SEL_set_object_selection(context, 14);
  GIT_register_drag_filter_cb(context, drag_filter, geom);
}

void UI_GEOM_auto_block_side_changed(UI_GEOM_s* geom, int side, double value) {
  UI_GEOM_auto_block_s* block = geom ? geom->auto_block : nullptr;
  if (!block || block->busy || side < 0 || side > 5) return;
  if (value < 0.0) {
    value = 0.0;
    write_entry(geom, side, value);
  }
  UI_GEOM_auto_block_move_face(block, UI_GEOM_face_of_side(side), value - block->sides[side]);
  block->sides[side] = value;
}
