// The core's developer services on operations: the quality check of a tool
// path, the reconversion of parameters, and the tool axis and machine
// coordinate system that orient a view.
#include <map>

#include "host/cam/mcs.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/toolpath.hpp"
#include "host/context.hpp"
#include "host/error.hpp"

namespace {

// Lives in the context's slot and is keyed by operation tag. The two vectors gain one entry a
// call, so an operation checked twice is listed twice; tool_axes keeps one axis a tag, the last
// one set.
struct OperationChecks {
  std::vector<std::uint32_t> checked;
  std::vector<std::uint32_t> reconverted;
  std::map<std::uint32_t, host::geom::Vec3> tool_axes;
};
OperationChecks& operation_checks_state() { return host::context().slot<OperationChecks>(); }

bool is_cutting(const PATH_event_s& e) {
  if (e.kind != PATH_EVENT_MOTION) return false;
  return e.motion_type == PATH_MOTION_CUT || e.motion_type == PATH_MOTION_FIRST_CUT ||
         e.motion_type == PATH_MOTION_SIDE_CUT || e.motion_type == PATH_MOTION_STEPOVER;
}

}  // namespace

// Walks the events once, remembering whether a feed event has gone by. Feed then cut passes; cut
// then feed throws at the cut, while a rapid ahead of the first feed is accepted. The tag is
// recorded before the path is looked up, so an operation without a path still counts as checked.
void OPR_check_tool_path(PARAM* operation) {
  if (!operation) return;
  operation_checks_state().checked.push_back(operation->GetTag());
  const CAM_tool_path* path = OPR_ask_tool_path(operation);
  if (!path) return;
  bool feed_set = false;
  for (const PATH_event_s* e = path->first(); e; e = CAM_tool_path::next(e)) {
    if (e->kind == PATH_EVENT_FEED) feed_set = true;
    if (is_cutting(*e) && !feed_set)
      throw host::Error(PATH_kCutWithoutFeed, "Tool path of " + operation->name() + " cuts without a feed rate");
  }
}

void KQY5_cam_reconvert_opr(PARAM* operation) {
  if (operation) operation_checks_state().reconverted.push_back(operation->GetTag());
}

// Gives 0, 0, 1 for a null operation or one with no axis set through host::set_tool_axis.
void OPR_ask_tool_axis(const PARAM* operation, double axis[3]) {
  host::geom::Vec3 value{0, 0, 1};
  if (operation)
    if (auto found = operation_checks_state().tool_axes.find(operation->GetTag()); found != operation_checks_state().tool_axes.end())
      value = found->second;
  value.to(axis);
}

bool OPR_ask_msys(const PARAM* operation, double matrix[9]) {
  double origin[3];
  return OPR_ask_msys(operation, origin, matrix);
}

// Fills matrix axis by axis: x in 0 to 2, y in 3 to 5, z in 6 to 8. Without a governing coordinate
// system it returns false and leaves both arrays unwritten.
bool OPR_ask_msys(const PARAM* operation, double origin[3], double matrix[9]) {
  const PARAM* mcs = operation ? MCS_ask_governing_mcs(operation) : nullptr;
  if (!mcs) return false;
  const MCS_csys_s csys = MCS_ask_csys(mcs);
  csys.origin.to(origin);
  csys.axes.x.to(matrix);
  csys.axes.y.to(matrix + 3);
  csys.axes.z.to(matrix + 6);
  return true;
}

namespace host {

void set_tool_axis(const PARAM* operation, const double axis[3]) {
  if (operation) operation_checks_state().tool_axes[operation->GetTag()] = host::geom::Vec3::from(axis);
}

const std::vector<std::uint32_t>& reconverted_operations() { return operation_checks_state().reconverted; }
const std::vector<std::uint32_t>& tool_path_checks() { return operation_checks_state().checked; }

}  // namespace host
