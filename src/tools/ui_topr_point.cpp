#include "tools/ui_topr_point.hpp"

#include <cmath>

#include "framework/ui_cam_picker.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/param.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/geom/math.hpp"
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
    return {host::geom::dot(d, row(0)), host::geom::dot(d, row(1)), host::geom::dot(d, row(2))};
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

// Shows the operation's tool at the point along the spindle axis through a
// tool dialog object made for it and destroyed again.
void show_tool_at(ZQS::PARAM* operation, tag_t point, const Spindle& spindle) {
  ZQS::PARAM* tool = operation ? OPR_ask_tool(operation) : nullptr;
  if (!tool) return;
  UI_CUTTER_s* cutter = UI_CUTTER_create(nullptr, tool);
  if (!cutter) return;  // the point stands without the tool shown
  UI_CSTD_s* dialog = &cutter->base.head;
  TLDSP_s* display = TLDSP_create(tool);
  CUTTER_display_param_t record;
  CUTTER_init_display_param(&record);
  ES_ask_coordinates_of_point(point, record.position);
  spindle.row(2).to(record.axis);
  for (int k = 0; k < 9; ++k) record.rotation[k] = spindle.axes[k];
  UI_CUTTER_entry<120>(dialog)(dialog, display, &record, operation);
  TLDSP_delete(display);
  UI_CSTD_entry<2>(dialog)(dialog);
}

}  // namespace

tag_t UI_TOPR_get_smart_point_visual(ZQS::PARAM* operation, int lock_axes, tag_t point, const double coordinates[3],
                                     const char* cue, const POINT_options_s* given) {
  const Spindle spindle = spindle_of(operation);
  POINT_options_s options;
  if (given) {
    options = *given;
  } else {
    POINT_ask_default_options(&options);
    options.allow_existing = true;
    options.create_smart = true;
    options.show_dialog = true;
  }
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
  tag_t picked = UI_CAM_get_smart_point(NULL_TAG, options.cue.c_str(), &options);
  if (picked == NULL_TAG) return NULL_TAG;
  picked = apply_locks(picked, spindle, lock_axes, has_base, base);
  show_tool_at(operation, picked, spindle);
  return picked;
}
