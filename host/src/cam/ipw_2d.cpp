#include "host/cam/ipw_2d.hpp"

#include <map>
#include <utility>

#include "host/context.hpp"

namespace {

constexpr int kDefaultUncutColor = 186;

struct WorkpieceState {
  std::map<const PARAM*, CAM_ipw_s> workpieces;
  std::vector<host::WorkpieceQuery> queries;
  std::vector<host::TemporaryChain> chains;
  bool temporary_possible = true;
  int uncut_color = kDefaultUncutColor;
};
WorkpieceState& state() { return host::context().slot<WorkpieceState>(); }

}  // namespace

const CAM_ipw_s* OPR_ask_in_process_workpiece(const PARAM* operation, bool first, bool second, bool third) {
  state().queries.push_back({operation, first, second, third});
  auto it = state().workpieces.find(operation);
  return it == state().workpieces.end() ? nullptr : &it->second;
}

void OPR_set_in_process_workpiece(const PARAM* operation, CAM_ipw_s ipw) {
  state().workpieces[operation] = std::move(ipw);
}

void OPR_remove_in_process_workpiece(const PARAM* operation) { state().workpieces.erase(operation); }

bool DISP_can_begin_temporary_display() { return state().temporary_possible; }

void DISP_temp_chain(const std::vector<host::geom::Vec3>& points, int color) {
  state().chains.push_back({points, color});
}

int CP_ask_uncut_geometry_color() { return state().uncut_color; }

namespace host {
const std::vector<WorkpieceQuery>& workpiece_queries() { return state().queries; }
const std::vector<TemporaryChain>& temporary_chains() { return state().chains; }
void set_temporary_display_possible(bool possible) { state().temporary_possible = possible; }
void set_uncut_geometry_color(int color) { state().uncut_color = color; }
}  // namespace host
