#include "tools/ui_topr_point.hpp"

#include <cmath>
#include <vector>

#include "framework/ui_cam_picker.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/geom/display_objects.hpp"
#include "host/geom/math.hpp"
#include "host/geom/occurrence.hpp"
#include "host/om/object_model.hpp"
#include "platform/vector.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_placement.hpp"

namespace {

using host::geom::Vec3;

constexpr double kSameCoordinate = 1e-10;
constexpr int kLocks[3] = {TOPR_LOCK_X, TOPR_LOCK_Y, TOPR_LOCK_Z};

// The operation's spindle system: origin and axes (rows x, y, z), absolute.
struct Spindle {
  Vec3 origin;
  double axes[9];

  Vec3 row(int k) const { return {axes[3 * k], axes[3 * k + 1], axes[3 * k + 2]}; }
  Vec3 to_local(const Vec3& p) const {
    const Vec3 d = p - origin;
    return {platform::dot(d, row(0)), platform::dot(d, row(1)), platform::dot(d, row(2))};
  }
  Vec3 to_absolute(const Vec3& local) const {
    return origin + row(0) * local.x + row(1) * local.y + row(2) * local.z;
  }
};

Spindle spindle_of(const ZQS::PARAM* operation) {
  Spindle s;
  double origin[3];
  TURN_ask_spindleCS_origin(operation, origin);
  s.origin = Vec3::from(origin);
  TURN_ask_spindleCS_matrix(operation, s.axes);
  return s;
}

double& coordinate(Vec3& v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; }

// The picked point with the locked coordinates of the base (spindle
// coordinates); the same point when no lock moves it, else a new one.
tag_t apply_locks(tag_t picked, const Spindle& spindle, int locks, bool has_base, const Vec3& base) {
  if (!has_base) locks &= TOPR_LOCK_Z;  // without a default only Z keeps the origin's value
  if (locks == 0) return picked;
  double xyz[3];
  ES_ask_coordinates_of_point(picked, xyz);
  Vec3 local = spindle.to_local(Vec3::from(xyz));
  const Vec3 wanted = has_base ? base : Vec3{0, 0, 0};
  bool moved = false;
  for (int k = 0; k < 3; ++k) {
    if ((locks & kLocks[k]) == 0) continue;
    double& c = coordinate(local, k);
    const double w = k == 0 ? wanted.x : k == 1 ? wanted.y : wanted.z;
    if (std::fabs(c - w) > kSameCoordinate) moved = true;
    c = w;
  }
  return moved ? host::geom::create_point(spindle.to_absolute(local)) : picked;
}

constexpr int kToolTrackingPoints = 1060;
constexpr int kSelectedTrackingPoints = 1061;
constexpr int kNoTrackingPointMessage = 47;

bool is_turning_tool_type(int type) { return type == 3 || type == 4 || type == 5 || type == 9; }

// What the motion callback and the filter share while the user picks.
struct MotionContext {
  UI_CSTD_s* dialog = nullptr;  // the throw-away tool dialog object
  Vec3 base;                    // the base point in spindle coordinates
  const Spindle* spindle = nullptr;
  int locks = 0;
  UI_CUTTER_solid_request_s request{};
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // the tool orientation T
};

// The view transformation of cursor positions: made on the first motion and kept.
DSS_xform_s* g_cursor_xform = nullptr;

// The cursor point (spindle coordinates) with the locks applied: the first
// locked axis (Z, Y, X) by sliding along the view direction onto the base's
// plane, the other locked axes by taking the base's value.
Vec3 locked_cursor(Vec3 p, const Vec3& view, const Vec3& base, int locks) {
  bool slid = false;
  for (int k : {2, 1, 0}) {
    if ((locks & kLocks[k]) == 0) continue;
    double& c = coordinate(p, k);
    const double b = k == 0 ? base.x : k == 1 ? base.y : base.z;
    const double v = k == 0 ? view.x : k == 1 ? view.y : view.z;
    if (!slid && std::fabs(v) > kSameCoordinate) {
      p = p + view * ((b - c) / v);
      coordinate(p, k) = b;  // exactly, after the slide
    } else {
      c = b;
    }
    slid = true;
  }
  return p;
}

bool follow_cursor(const double device[3], void* data) {
  auto* context = static_cast<MotionContext*>(data);
  const int vseq = 4;
  if (!g_cursor_xform)
    g_cursor_xform = dssSpace_make_xform(DSS_DVC_is_cgpv2() ? 6 : 230, vseq);
  else
    dssSpace_update_xform(g_cursor_xform, vseq);
  double model[3];
  dssSpace_map_device_to_model(g_cursor_xform, device, model);
  const Spindle& spindle = *context->spindle;
  const Vec3 view_direction{g_cursor_xform->rows[6], g_cursor_xform->rows[7], g_cursor_xform->rows[8]};
  const Vec3 p = spindle.to_local(Vec3::from(model));
  const Vec3 v{platform::dot(view_direction, spindle.row(0)), platform::dot(view_direction, spindle.row(1)),
               platform::dot(view_direction, spindle.row(2))};
  const Vec3 at = spindle.to_absolute(locked_cursor(p, v, context->base, context->locks));
  double* t = context->request.transformation;
  t[3] = at.x;
  t[7] = at.y;
  t[11] = at.z;
  UI_CSTD_s* dialog = context->dialog;
  const UI_CUTTER_solid_state_s* state = UI_CUTTER__ask_placement(dialog)->solid;
  if (state && state->instance) UI_CUTTER_entry<122>(dialog)(dialog, &context->request);
  return true;
}

// Refuses the shown tool: its occurrence, the part occurrences below it and its entities.
bool not_the_tool(tag_t entity, void* data) {
  const auto* context = static_cast<const MotionContext*>(data);
  const UI_CUTTER_solid_state_s* state = UI_CUTTER__ask_placement(context->dialog)->solid;
  const tag_t tool = state ? state->occurrence : NULL_TAG;
  if (!tool) return true;
  for (tag_t occurrence = entity; occurrence; occurrence = OCC_ask_parent_part_occ(occurrence))
    if (occurrence == tool) return false;
  for (tag_t e = OCC_cycle_ents_in_part_occ(tool, NULL_TAG); e; e = OCC_cycle_ents_in_part_occ(tool, e))
    if (e == entity) return false;
  return true;
}

// The tracking point of a turning tool in a turning operation: the
// operation's first selected one, else the tool's first, which the
// operation then keeps. False (after message 47) when there is none.
bool choose_tracking_point(ZQS::PARAM* tool, ZQS::PARAM* operation) {
  if (!is_turning_tool_type(CUTTER_ask_type(tool)) || !OM_is_subclass(operation->class_id(), CAM_CLASS_TOPR))
    return true;
  std::vector<ZQS::Tag> selected =
      operation->has_attribute(kSelectedTrackingPoints) ? operation->ask_tag_list(kSelectedTrackingPoints)
                                                        : std::vector<ZQS::Tag>{};
  if (selected.empty()) {
    const std::vector<ZQS::Tag> points =
        tool->has_attribute(kToolTrackingPoints) ? tool->ask_tag_list(kToolTrackingPoints) : std::vector<ZQS::Tag>{};
    if (points.empty() || !OM_ask_object_of_tag(points.front())) {
      CUTTER_turn_error_message(kNoTrackingPointMessage);
      return false;
    }
    selected = {points.front()};
    operation->set_tag_list(kSelectedTrackingPoints, selected);
  }
  CUTTER_set_current_tracking_point(tool, selected.front());
  return true;
}

// Destroys the throw-away tool dialog object on every path out.
struct ThrowAwayCutter {
  UI_CUTTER_s* cutter = nullptr;
  ~ThrowAwayCutter() {
    if (cutter) UI_CSTD_entry<2>(&cutter->base.head)(&cutter->base.head);
  }
};

// Shows the tool as a solid at the start position and lets the user pick
// with the tool following the cursor.
tag_t pick_with_tool(ZQS::PARAM* operation, const Spindle& spindle, int locks, bool has_base, const Vec3& base,
                     POINT_options_s options) {
  ZQS::PARAM* tool = operation ? OPR_ask_tool(operation) : nullptr;
  MotionContext context;
  context.spindle = &spindle;
  ThrowAwayCutter cutter;
  if (tool) {
    CUTTER_turn_set_toolTracking(tool, CUTTER_turn_eval_toolTracking(tool, operation));
    if (!choose_tracking_point(tool, operation)) return NULL_TAG;
    double transformation[9];
    CUTTER_ask_tool_transformation(tool, operation, transformation);
    double transposed[9];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) transposed[3 * i + j] = transformation[3 * j + i];
    MTX3_multiply(spindle.axes, transposed, context.orientation);  // apply the transpose, then M
    cutter.cutter = UI_CUTTER_create(nullptr, tool);
    if (cutter.cutter) {
      context.dialog = &cutter.cutter->base.head;
      const Vec3 start = has_base ? spindle.to_absolute(base) : spindle.origin;
      UI_CUTTER_solid_request_s& request = context.request;
      double* t = request.transformation;
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) t[4 * r + c] = context.orientation[3 * r + c];
      t[15] = 1.0;
      Vec3 at = start;
      double x = 0.0;
      double y = 0.0;
      if (CUTTER_ask_xy_offsets(tool, &x, &y)) at = at + Vec3{x, y, 0.0};
      t[3] = at.x;
      t[7] = at.y;
      t[11] = at.z;
      const int mode = CAM_ask_machining_mode(OPR_ask_type(operation));
      request.axis_driven = mode == 2 || mode == 5 ? 0 : 1;
      request.from_display_object = 1;
      request.assembly = 1;
      request.operation = operation;
      request.assembly_part = CUTTER_Assm_PartLoad(tool);
      request.move_kind = 3;
      if (request.assembly_part) {
        double delta[3];
        CUTTER__turn_compute_current_tracking_points_delta(tool, operation, delta);
        const Vec3 d = Vec3::from(delta);
        for (int i = 0; i < 3; ++i)
          request.offset[i] = transposed[3 * i] * d.x + transposed[3 * i + 1] * d.y + transposed[3 * i + 2] * d.z;
      }
      UI_CSTD_s* dialog = context.dialog;
      UI_CUTTER_entry<122>(dialog)(dialog, &request);
      UI_CUTTER_entry<126>(dialog)(dialog);
      context.base = spindle.to_local(start);
      context.locks = has_base ? locks : locks & TOPR_LOCK_Z;
      options.motion = follow_cursor;
      options.motion_data = &context;
      options.filter = not_the_tool;
      options.filter_data = &context;
      if (const UI_CUTTER_solid_state_s* state = UI_CUTTER__ask_placement(dialog)->solid)
        options.leave_out = state->occurrence;
    }
  }
  return UI_CAM_get_smart_point(NULL_TAG, options.cue.c_str(), &options);
}

}  // namespace

tag_t UI_TOPR_get_smart_point_visual(ZQS::PARAM* operation, int lock_axes, tag_t point, const double coordinates[3],
                                     const char* cue, const POINT_options_s* given) {
  const Spindle spindle = spindle_of(operation);
  POINT_options_s options = UI_CAM_smart_point_options(given);
  options.cue = cue ? cue : "Select Point";
  // The default: the given point, else the given spindle coordinates.
  bool has_base = false;
  Vec3 base;  // spindle coordinates
  if (point != NULL_TAG) {
    double xyz[3];
    ES_ask_coordinates_of_point(point, xyz);
    base = spindle.to_local(Vec3::from(xyz));
    has_base = true;
  } else if (coordinates) {
    base = Vec3::from(coordinates);
    has_base = true;
  }
  if (has_base) {
    spindle.to_absolute(base).to(options.initial);
    options.has_initial = true;
  }
  const tag_t picked = pick_with_tool(operation, spindle, lock_axes, has_base, base, options);
  if (picked == NULL_TAG) return NULL_TAG;
  return apply_locks(picked, spindle, lock_axes, has_base, base);
}
