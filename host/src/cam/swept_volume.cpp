#include "host/cam/swept_volume.hpp"

#include <algorithm>
#include <map>

#include "host/cam/feeds.hpp"
#include "host/cam/param.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/update.hpp"

namespace {

struct VolumeState {
  std::map<const PARAM*, tag_t> by_operation;
  std::map<tag_t, CAM_tool_path_volume_s> volumes;
};
VolumeState& state() { return host::context().slot<VolumeState>(); }

double tool_radius(const PARAM* operation) {
  const PARAM* tool = OPR_ask_tool(operation);
  const double diameter = tool ? tool->ask_real(PARAM_ATT_TOOL_DIAMETER) : 0.0;
  return diameter > 0.0 ? diameter / 2.0 : 0.0;
}

// The box of the path's motion end points, widened by the tool's radius.
void compute(CAM_tool_path_volume_s& volume) {
  const CAM_tool_path* path = OPR_ask_tool_path(volume.operation);
  volume.motions = 0;
  bool first = true;
  for (const PATH_event_s* event = path ? path->first() : nullptr; event; event = CAM_tool_path::next(event)) {
    if (event->kind != PATH_EVENT_MOTION) continue;
    ++volume.motions;
    const double p[3] = {event->end.x, event->end.y, event->end.z};
    double* low[3] = {&volume.low.x, &volume.low.y, &volume.low.z};
    double* high[3] = {&volume.high.x, &volume.high.y, &volume.high.z};
    for (int i = 0; i < 3; ++i) {
      *low[i] = first ? p[i] : std::min(*low[i], p[i]);
      *high[i] = first ? p[i] : std::max(*high[i], p[i]);
    }
    first = false;
  }
  const double r = tool_radius(volume.operation);
  volume.low = {volume.low.x - r, volume.low.y - r, volume.low.z};
  volume.high = {volume.high.x + r, volume.high.y + r, volume.high.z};
  ++volume.computed;
}

}  // namespace

tag_t OPR_ask_tool_path_volume(const PARAM* operation) {
  auto& by_operation = state().by_operation;
  auto it = by_operation.find(operation);
  return it == by_operation.end() ? NULL_TAG : it->second;
}

tag_t CAM_create_tool_path_volume(PARAM* operation) {
  if (tag_t existing = OPR_ask_tool_path_volume(operation)) return existing;
  if (!operation || !OPR_ask_tool_path(operation))
    ERROR_raise(CAM_kNoPathForVolume, __FILE__, __LINE__, "the operation has no tool path to sweep");
  const tag_t tag = host::geom::create_entity(CAM_kToolPathVolumeType, 0, operation->name() + "_VOLUME");
  CAM_tool_path_volume_s& volume = state().volumes[tag];
  volume.operation = operation;
  compute(volume);
  state().by_operation[operation] = tag;
  UNDO_log_action(operation, [tag, operation] {
    state().by_operation.erase(operation);
    state().volumes.erase(tag);
    host::geom::delete_entity(tag);
  });
  return tag;
}

const CAM_tool_path_volume_s* CAM_ask_tool_path_volume(tag_t volume) {
  auto& volumes = state().volumes;
  auto it = volumes.find(volume);
  return it == volumes.end() ? nullptr : &it->second;
}
