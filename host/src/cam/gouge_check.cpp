#include "host/cam/gouge_check.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "host/cam/feeds.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"

namespace {

using host::geom::Vec3;
using ZQS::CamBuilder::GougeCheckBuilder;

constexpr int CAM_CLASS_GOUGE_CHECK_BUILDER = 147;
constexpr int kGoOn = -2;  // the warning dialog's OK

const bool kGougeCheckRegistered = [] {
  OM_register_host_class(CAM_CLASS_GOUGE_CHECK_BUILDER, "ZQS::CamBuilder::GougeCheckBuilder",
                         "ZQS::CamBuilder::CamBuilder", ZQS::OM::create_in_place<GougeCheckBuilder>,
                         ZQS::OM::size_of_class<GougeCheckBuilder>);
  return true;
}();

struct GougeState {
  CAM_gouge_warning_fn warning = nullptr;
  int engine_kind = 1;
  std::map<ZQS::Tag, int> checker_kinds;
};
GougeState& gouge_check_state() { return host::context().slot<GougeState>(); }

// The part's material as the check sees it: a block under the top face, cut
// by the pocket down to its floor and by the through holes.
struct Material {
  bool found = false;
  double block[4] = {0, 0, 0, 0};  // x0, y0, x1, y1
  double top = 0.0;
  double bottom = 0.0;
  bool has_pocket = false;
  double pocket[4] = {0, 0, 0, 0};
  double floor = 0.0;
  std::vector<Vec3> hole_centres;
  std::vector<double> hole_radii;

  static Material of_part() {
    Material m;
    const host::geom::Entity* top = host::geom::find(host::geom::find_by_name("TOP"));
    if (!top) return m;
    const host::geom::Surface& t = top->surface;
    // A face's extent in x and y: low x, low y, high x, high y.
    const auto extent = [](const host::geom::Surface& s, double out[4]) {
      out[0] = s.origin.x + s.u0;
      out[1] = s.origin.y + s.v0;
      out[2] = s.origin.x + s.u1;
      out[3] = s.origin.y + s.v1;
    };
    m.found = true;
    extent(t, m.block);
    m.top = t.origin.z;
    if (const host::geom::Entity* floor = host::geom::find(host::geom::find_by_name("POCKET_FLOOR"))) {
      m.has_pocket = true;
      extent(floor->surface, m.pocket);
      m.floor = floor->surface.origin.z;
    }
    for (int i = 1;; ++i) {
      const host::geom::Entity* hole = host::geom::find(host::geom::find_by_name("HOLE_" + std::to_string(i)));
      if (!hole) break;
      m.hole_centres.push_back(hole->surface.origin);
      m.hole_radii.push_back(hole->surface.radius);
      m.bottom = std::min(m.bottom, hole->surface.origin.z + hole->surface.v0);
    }
    return m;
  }

  static bool inside(const double box[4], double x, double y) {
    return x > box[0] && x < box[2] && y > box[1] && y < box[3];
  }

  // The height of the material's surface above (x, y); false where there is none.
  bool surface(double x, double y, double* z) const {
    if (!found || !inside(block, x, y)) return false;
    for (std::size_t i = 0; i < hole_centres.size(); ++i)
      if (std::hypot(x - hole_centres[i].x, y - hole_centres[i].y) < hole_radii[i]) return false;
    *z = has_pocket && inside(pocket, x, y) ? floor : top;
    return true;
  }
};

// The tip positions along a motion that are tested: both ends and points between.
constexpr int kSamples = 8;

struct Finding {
  double distance = 0.0;  // deepest point of the tip in the material
  bool gouges = false;
  bool collides = false;
};

Finding test_motion(const Material& m, const Vec3& start, const Vec3& end, double flute_length) {
  Finding f;
  for (int i = 1; i <= kSamples; ++i) {  // the start belongs to the motion before
    const double t = static_cast<double>(i) / kSamples;
    const Vec3 tip = start + (end - start) * t;
    double z = 0.0;
    if (m.surface(tip.x, tip.y, &z) && tip.z < z - CAM_kGougeTolerance) {
      f.gouges = true;
      f.distance = std::max(f.distance, z - tip.z);
    }
    // The holder reaches below the top while the tool is over the part.
    if (flute_length > 0 && Material::inside(m.block, tip.x, tip.y) && tip.z + flute_length < m.top - CAM_kGougeTolerance)
      f.collides = true;
  }
  return f;
}

// Dialog motion kinds: line, arc cw, arc ccw, point, helical cw, helical ccw, NURBS.
int dialog_motion_kind(int path_kind) {
  switch (path_kind) {
    case PATH_MOTION_HELICAL_CW: return 4;
    case PATH_MOTION_HELICAL_CCW: return 5;
    case PATH_MOTION_NURBS: return 6;
    default: return path_kind;
  }
}

void copy(double to[3], const Vec3& from) {
  to[0] = from.x;
  to[1] = from.y;
  to[2] = from.z;
}

void collect(PARAM* object, std::vector<PARAM*>* out) {
  if (!object) return;
  if (OPR_is_operation(object)) {
    if (std::find(out->begin(), out->end(), object) == out->end()) out->push_back(object);
    return;
  }
  if (NCGRP_is_group(object))
    for (PARAM* member : CAM_ask_members(object)) collect(member, out);
}

}  // namespace

int OPR_ask_gouge_error(const PARAM* operation) {
  return operation && operation->has_attribute(PARAM_ATT_GOUGE_CHECK_ERROR)
             ? operation->ask_int(PARAM_ATT_GOUGE_CHECK_ERROR)
             : 0;
}

int OPR_ask_gouge_checker_type(const PARAM* operation) {
  if (!operation) return -1;
  auto it = gouge_check_state().checker_kinds.find(operation->GetTag());
  return it == gouge_check_state().checker_kinds.end() ? -1 : it->second;
}
int GOUGE_CHECK_ENGINE_ask_checker_type() { return gouge_check_state().engine_kind; }
void GOUGE_CHECK_ENGINE_set_checker_type(int kind) { gouge_check_state().engine_kind = kind; }
void CAM_register_gouge_warning(CAM_gouge_warning_fn fn) { gouge_check_state().warning = fn; }
CAM_gouge_warning_fn CAM_ask_gouge_warning() { return gouge_check_state().warning; }

int OPR_gouge_check(PARAM* operation, int checker_kind) {
  if (!OPR_is_operation(operation)) return kGoOn;
  OPR_path_s& result = OPR_edit_path_state(operation);
  gouge_check_state().checker_kinds[operation->GetTag()] = checker_kind;
  result.gouges = result.collisions = 0;
  if (OPR_is_path_unloaded(operation)) OPR_load_path(operation);
  CAM_tool_path* path = OPR_ask_tool_path(operation);
  if (!path) {
    result.gouge_status = OPR_GOUGE_ERRORS;
    operation->set_int(PARAM_ATT_GOUGE_CHECK_ERROR, CAM_kGougeNoPath);
    return kGoOn;
  }
  for (PATH_event_s* e = path->first(); e;) {  // old markers go first
    PATH_event_s* next = CAM_tool_path::next(e);
    if (e->kind == PATH_EVENT_GOUGE_MARKER) path->erase(e);
    e = next;
  }
  const Material material = Material::of_part();
  const PARAM* tool = OPR_ask_tool(operation);
  // The holder is checked only for a tool that has one: it begins above the flutes.
  double flute_length = 0.0;
  TOOL_mill_shape_s* shape = nullptr;
  if (CUTTER_create_mill_tool_shape(tool, &shape) == 0 && shape->has_holder) flute_length = shape->flute_length;
  TOOL_delete(shape);
  int answer = kGoOn;
  int skipped = 0;
  bool warn = true;
  const PATH_event_s* previous = nullptr;
  Vec3 axis{0, 0, 1};
  for (PATH_event_s* e = path->first(); e; e = CAM_tool_path::next(e)) {
    if (e->kind == PATH_EVENT_TOOL_AXIS) axis = e->axis;
    if (e->kind != PATH_EVENT_MOTION) continue;
    const Vec3 start = previous ? previous->end : e->end;
    const Vec3 start_axis = previous ? previous->axis : e->axis;
    previous = e;
    if (e->motion_kind == PATH_MOTION_NURBS) {
      ++skipped;
      continue;
    }
    const Finding f = test_motion(material, start, e->end, flute_length);
    if (!f.gouges && !f.collides) continue;
    PATH_event_s marker;
    marker.kind = PATH_EVENT_GOUGE_MARKER;
    marker.gouge.holder_collision = f.collides && !f.gouges;
    marker.gouge.motion_kind = e->motion_kind;
    marker.gouge.motion_type = e->motion_type;
    marker.gouge.distance = f.distance;
    copy(marker.gouge.start, start);
    copy(marker.gouge.end, e->end);
    e = path->insert_after(e, marker);
    if (f.gouges) ++result.gouges;
    if (f.collides) ++result.collisions;
    CAM_gouge_warning_fn fn = gouge_check_state().warning;
    if (!fn || !warn) continue;
    CAM_gouge_warning_s warning;
    copy(warning.start, start);
    copy(warning.end, previous->end);
    warning.motion_kind = dialog_motion_kind(previous->motion_kind);
    warning.motion_type = previous->motion_type;
    warning.operation = operation;
    copy(warning.geometry.start_axis, start_axis);
    copy(warning.geometry.end_axis, previous->axis);
    copy(warning.geometry.arc_centre, previous->centre);
    copy(warning.geometry.arc_axis, axis);
    warning.geometry.arc_radius = previous->radius;
    warning.gouge_kind = (f.gouges ? 1 : 0) + (f.collides ? 2 : 0);
    answer = fn(&warning);
    // A stop answer ends the warnings; the rest of the path is still checked
    // so that its markers, counts and status tell the whole path.
    warn = warning.pause != 0 && answer == kGoOn;
  }
  if (skipped > 0) {
    result.gouge_status = OPR_GOUGE_WARNINGS;
    operation->set_int(PARAM_ATT_GOUGE_CHECK_ERROR, CAM_kGougeMotionsSkipped);
    return answer;
  }
  operation->set_int(PARAM_ATT_GOUGE_CHECK_ERROR, 0);
  static constexpr int kStatus[2][2] = {{OPR_GOUGE_NONE, OPR_GOUGE_COLLISIONS}, {OPR_GOUGE_GOUGES, OPR_GOUGE_BOTH}};
  result.gouge_status = kStatus[result.gouges > 0][result.collisions > 0];
  return answer;
}

namespace ZQS::CamBuilder {

void GougeCheckBuilder::Init(PARAM* const* objects, int count) {
  operations_.clear();
  for (int i = 0; objects && i < count; ++i) collect(objects[i], &operations_);
}

int GougeCheckBuilder::Commit() {
  GOUGE_CHECK_ENGINE_set_checker_type(checker_kind);
  int checked = 0;
  for (PARAM* operation : operations_) {
    ++checked;
    if (OPR_gouge_check(operation, checker_kind) != kGoOn) break;
  }
  return checked;
}

GougeCheckBuilder* GougeCheckBuilderFactory::Create(PARAM* const* objects, int count) {
  std::vector<PARAM*> found;
  for (int i = 0; objects && i < count; ++i) collect(objects[i], &found);
  if (found.empty()) return nullptr;
  auto* builder = static_cast<GougeCheckBuilder*>(
      ZQS::OM::ObjectFactory::CreateObject(CAM_CLASS_GOUGE_CHECK_BUILDER, ZQS::OM::kObjectMemory));
  builder->Init(objects, count);
  return builder;
}

}  // namespace ZQS::CamBuilder

namespace {
bool debug_use_holder = false;  // the core's debug option, process-wide as the core keeps it
}  // namespace

bool MF_ask_debug_use_holder_in_gouge_check() { return debug_use_holder; }
void MF_set_debug_use_holder_in_gouge_check(bool on) { debug_use_holder = on; }

