#include "host/cam/gouge_check.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "geom/vector_ops.hpp"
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

// What of the tool is tested against the part: the tip alone (radius 0),
// or the envelope of a flat (corner 0), ball (corner = radius) or bull-nose
// cutter; with a holder (flute_length > 0) also the holder, which starts
// that far above the tip and is `holder_radius` wide (0: the tool's
// position over the part's block, as the operation check takes it).
struct Envelope {
  double radius = 0.0;
  double corner = 0.0;
  double flute_length = 0.0;
  double holder_radius = 0.0;
  // The height of the cutter's lower side above its tip at distance d from its axis.
  double lift(double d) const {
    const double flat = radius - corner;
    if (d <= flat || corner <= 0.0) return 0.0;
    const double x = std::min(d - flat, corner);
    return corner - std::sqrt(std::max(corner * corner - x * x, 0.0));
  }
};

// The tip positions along a motion that are tested: both ends and points
// between, at least kSamples and at least one every CAM_kGougeCell (bounded).
constexpr int kSamples = 8;
constexpr int kMostSamples = 100000;

struct Finding {
  double distance = 0.0;  // deepest point of the envelope in the material
  bool gouges = false;
  bool collides = false;
};

// How far (x, y) lies from the nearest point of the part's top face (the
// block less the pocket and the holes) and from the pocket's floor; a huge
// value where there is none.
constexpr double kFar = 1e300;
double distance_to_box(const double box[4], double x, double y) {
  const double dx = std::max({box[0] - x, 0.0, x - box[2]});
  const double dy = std::max({box[1] - y, 0.0, y - box[3]});
  return std::hypot(dx, dy);
}
double distance_to_top(const Material& m, double x, double y) {
  if (!m.found) return kFar;
  if (!Material::inside(m.block, x, y)) return distance_to_box(m.block, x, y);
  for (std::size_t i = 0; i < m.hole_centres.size(); ++i) {
    const double d = std::hypot(x - m.hole_centres[i].x, y - m.hole_centres[i].y);
    if (d < m.hole_radii[i]) return m.hole_radii[i] - d;
  }
  if (m.has_pocket && Material::inside(m.pocket, x, y))
    return std::min({x - m.pocket[0], m.pocket[2] - x, y - m.pocket[1], m.pocket[3] - y});
  return 0.0;
}
double distance_to_floor(const Material& m, double x, double y) {
  return m.found && m.has_pocket ? distance_to_box(m.pocket, x, y) : kFar;
}

// One test for the operation check and the motion filter: the envelope
// swept from start to end against the material (its top face and the
// pocket floor, each reached at its nearest point under the cutter).
Finding test_motion(const Material& m, const Vec3& start, const Vec3& end, const Envelope& tool) {
  Finding f;
  const double length = host::geom::length(end - start);
  const double wanted = std::ceil(length / CAM_kGougeCell);
  const int samples =
      static_cast<int>(std::clamp(wanted, static_cast<double>(kSamples), static_cast<double>(kMostSamples)));
  const auto test = [&](double d, double level, double bottom_at_axis, bool holder) {
    // A cutter whose side only touches the face (d = radius) does not gouge.
    const double reach = holder ? tool.holder_radius : tool.radius;
    if (reach > 0.0 ? d >= reach - CAM_kGougeTolerance : d > 0.0) return;
    const double bottom = bottom_at_axis + (holder ? 0.0 : tool.lift(d));
    if (bottom >= level - CAM_kGougeTolerance) return;
    if (holder) {
      f.collides = true;
    } else {
      f.gouges = true;
      f.distance = std::max(f.distance, level - bottom);
    }
  };
  for (int i = 1; i <= samples; ++i) {  // the start belongs to the motion before
    const double t = static_cast<double>(i) / samples;
    const Vec3 tip = start + (end - start) * t;
    const double to_top = distance_to_top(m, tip.x, tip.y);
    const double to_floor = distance_to_floor(m, tip.x, tip.y);
    test(to_top, m.top, tip.z, false);
    test(to_floor, m.floor, tip.z, false);
    if (tool.flute_length <= 0) continue;
    // The holder reaches below the part while it is over it.
    const double holder_bottom = tip.z + tool.flute_length;
    if (tool.holder_radius <= 0.0) {
      if (Material::inside(m.block, tip.x, tip.y) && holder_bottom < m.top - CAM_kGougeTolerance) f.collides = true;
      continue;
    }
    test(to_top, m.top, holder_bottom, true);
    test(to_floor, m.floor, holder_bottom, true);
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

// The marker put in front of a motion that gouges or collides: what was
// found, the motion's kind and type, and where it runs.
PATH_event_s gouge_marker(const Finding& found, const PATH_event_s& motion, const Vec3& start, const Vec3& end) {
  PATH_event_s marker;
  marker.kind = PATH_EVENT_GOUGE_MARKER;
  PATH_gouge_data_s& gouge = marker.edit_gouge();
  gouge.holder_collision = found.collides && !found.gouges;
  gouge.motion_kind = motion.motion_kind;
  gouge.motion_type = motion.motion_type;
  gouge.distance = found.distance;
  copy(gouge.start, start);
  copy(gouge.end, end);
  return marker;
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
  path->erase_gouge_markers();  // old markers go first
  const Material material = Material::of_part();
  const PARAM* tool = OPR_ask_tool(operation);
  // The holder is checked only for a tool that has one: it begins above the flutes.
  // The operation check tests the tool's tip (and the holder over the block).
  Envelope tip;
  TOOL_mill_shape_s* shape = nullptr;
  if (CUTTER_create_mill_tool_shape(tool, &shape) == 0 && shape->has_holder) tip.flute_length = shape->flute_length;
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
    const Finding f = test_motion(material, start, e->end, tip);
    if (!f.gouges && !f.collides) continue;
    e = path->insert_after(e, gouge_marker(f, *e, start, e->end));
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


// ---- the gouge-check filter of a motion-filter list -------------------------------

namespace {

// What one gouge filter keeps between the motions it is given.
struct GougeFilter {
  PARAM* operation = nullptr;
  CAM_tool_path* path = nullptr;
  PATH_event_s* cursor = nullptr;  // the event of the last record matched
  MF_gouge_found_fn callback = nullptr;
  Material material;
  Envelope tool;
  int gouges = 0;
  int collisions = 0;
  int skipped = 0;
  Vec3 previous;
  bool has_previous = false;
};

struct GougeFilterState {
  std::map<const RING_node_s*, std::unique_ptr<GougeFilter>> filters;
  std::vector<host::cam::DisplayedMotion> displayed;
};
GougeFilterState& gouge_filter_state() { return host::context().slot<GougeFilterState>(); }

bool same_point(const Vec3& a, const double b[3]) {
  return std::abs(a.x - b[0]) <= 1e-9 && std::abs(a.y - b[1]) <= 1e-9 && std::abs(a.z - b[2]) <= 1e-9;
}

// The motion event of the path whose end the record reaches: looked for
// after the last one found, then from the start up to it.
PATH_event_s* gouge_filter_event_of(GougeFilter& f, const double end[3]) {
  if (!f.path) return nullptr;
  const auto matches = [&](const PATH_event_s* e) { return e->kind == PATH_EVENT_MOTION && same_point(e->end, end); };
  for (PATH_event_s* e = f.cursor ? CAM_tool_path::next(f.cursor) : f.path->first(); e; e = CAM_tool_path::next(e))
    if (matches(e)) return f.cursor = e;
  for (PATH_event_s* e = f.path->first(); e && e != f.cursor; e = CAM_tool_path::next(e))
    if (matches(e)) return f.cursor = e;
  return nullptr;
}

GougeFilter* gouge_filter_of(RING_header_s* list) {
  RING_node_s* node = MF_node_corresponding_to_key(list, MF_kGougeCheckKey, 1);
  if (!node) return nullptr;
  auto& filters = gouge_filter_state().filters;
  auto it = filters.find(node);
  return it == filters.end() ? nullptr : it->second.get();
}

int gouge_filter(CEVENT_s* event, RING_node_s* node) {
  auto& filters = gouge_filter_state().filters;
  auto it = filters.find(node);
  const MOTION_s* motion = event ? static_cast<const MOTION_s*>(CEVENT_ask_data(event, CEVENT_TYPE_MOTION)) : nullptr;
  if (it != filters.end() && motion) {
    GougeFilter& f = *it->second;
    if (motion->shape == MOTION_shape_nurbs) {
      ++f.skipped;
      f.previous = Vec3::from(motion->end);
      f.has_previous = true;
    } else {
      // A record converted from an expanded path says where the move starts;
      // one of a plain output run does not (no start, no start axis): it
      // starts where the filter's previous motion ended (its first only places).
      const auto zero = [](const double p[3]) { return p[0] == 0.0 && p[1] == 0.0 && p[2] == 0.0; };
      const Vec3 end = Vec3::from(motion->end);
      Vec3 start = Vec3::from(motion->start);
      if (zero(motion->start) && zero(motion->start_axis)) start = f.has_previous ? f.previous : end;
      f.previous = end;
      f.has_previous = true;
      const Finding found = test_motion(f.material, start, end, f.tool);
      if (found.gouges || found.collides) {
        if (found.gouges) ++f.gouges;
        if (found.collides) ++f.collisions;
        PATH_event_s* at = gouge_filter_event_of(f, motion->end);
        // One marker in front of a motion, however often it is replayed.
        if (at && f.path) {
          PATH_event_s* before = CAM_tool_path::previous(at);
          if (!before || before->kind != PATH_EVENT_GOUGE_MARKER)
            f.path->insert_after(before, gouge_marker(found, *at, start, end));
        }
        if (f.callback) f.callback(f.operation, motion, (found.gouges ? 1 : 0) + (found.collides ? 2 : 0), nullptr);
      }
    }
  }
  return MF_output_event(event, node->next);
}

}  // namespace

int OPR_ask_gouge_setup(const PARAM* operation) {
  return operation && operation->has_attribute(PARAM_ATT_GOUGE_SETUP) ? operation->ask_int(PARAM_ATT_GOUGE_SETUP) : 0;
}
void OPR_set_gouge_setup(PARAM* operation, int value) {
  if (operation) operation->set_int(PARAM_ATT_GOUGE_SETUP, value);
}

RING_node_s* MF_add_gouge_check(RING_header_s* list, PARAM* operation, CMEM_pool_s*, MF_gouge_found_fn callback,
                                CAM_tool_path* path, bool tool_and_holder, bool) {
  if (!list || !OPR_is_operation(operation)) return nullptr;
  if (OPR_is_path_unloaded(operation)) OPR_load_path(operation);
  auto filter = std::make_unique<GougeFilter>();
  filter->operation = operation;
  filter->path = path ? path : OPR_ask_tool_path(operation);
  filter->callback = callback;
  filter->material = Material::of_part();
  TOOL_mill_shape_s* shape = nullptr;
  if (CUTTER_create_mill_tool_shape(OPR_ask_tool(operation), &shape) == 0) {
    filter->tool.radius = shape->diameter / 2.0;
    filter->tool.corner = std::clamp(shape->lower_radius, 0.0, filter->tool.radius);
    if (tool_and_holder && shape->has_holder) {
      filter->tool.flute_length = shape->flute_length;
      filter->tool.holder_radius = shape->holder_diameter / 2.0;
    }
  }
  TOOL_delete(shape);
  RING_node_s* node = MF__add_filter(list, gouge_filter);
  if (!node) return nullptr;
  MF__add_data_structure(list, node, operation, MF_kGougeCheckKey);
  gouge_filter_state().filters[node] = std::move(filter);
  return node;
}

bool MF_get_gc_report(RING_header_s* list, PARAM* operation) {
  GougeFilter* f = list ? gouge_filter_of(list) : nullptr;
  if (!f || !f->material.found) return true;
  if (operation) {
    operation->set_int(PARAM_ATT_GOUGE_FILTER_GOUGES, f->gouges);
    operation->set_int(PARAM_ATT_GOUGE_FILTER_COLLISIONS, f->collisions);
    operation->set_int(PARAM_ATT_GOUGE_CHECK_ERROR, f->skipped > 0 ? CAM_kGougeMotionsSkipped : 0);
    if (OPR_is_operation(operation)) {
      OPR_path_s& result = OPR_edit_path_state(operation);
      result.gouges = f->gouges;
      result.collisions = f->collisions;
      static constexpr int kStatus[2][2] = {{OPR_GOUGE_NONE, OPR_GOUGE_COLLISIONS}, {OPR_GOUGE_GOUGES, OPR_GOUGE_BOTH}};
      result.gouge_status = f->skipped > 0 ? OPR_GOUGE_WARNINGS : kStatus[f->gouges > 0][f->collisions > 0];
    }
  }
  return false;
}

void MF_cleanup_gouge_check(RING_header_s* list) {
  if (!list) return;
  RING_node_s* node = MF_node_corresponding_to_key(list, MF_kGougeCheckKey, 1);
  if (node) gouge_filter_state().filters.erase(node);
}

void MF_DisplayMotion(const MOTION_s* motion, int colour, bool flag) {
  if (!motion) return;
  host::cam::DisplayedMotion drawn{};
  std::copy(motion->start, motion->start + 3, drawn.start);
  std::copy(motion->end, motion->end + 3, drawn.end);
  drawn.colour = colour;
  drawn.flag = flag;
  gouge_filter_state().displayed.push_back(drawn);
}

namespace host::cam {
const std::vector<DisplayedMotion>& displayed_motions() { return gouge_filter_state().displayed; }
void clear_displayed_motions() { gouge_filter_state().displayed.clear(); }
}  // namespace host::cam
