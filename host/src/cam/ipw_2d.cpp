/*
 * Keeps 2D workpieces by operation in the host context and turns them into chains that can be
 * drawn for a while. A workpiece is stored first, then asked for, and PATH_ipw_2d_ask_chains
 * copies its outlines into a caller's ring. Displaying a chain does not draw: it notes the points
 * and style in a list that host code can read back, along with the queries made and the displays
 * begun and ended.
 */
#include "host/cam/ipw_2d.hpp"

#include <map>
#include <utility>

#include "host/context.hpp"
#include "host/error.hpp"

namespace {

constexpr int kDefaultUncutColor = 186;

struct WorkpieceState {
  std::map<const PARAM*, CAM_ipw_s> workpieces;
  std::vector<host::WorkpieceQuery> queries;
  std::vector<host::TemporaryChain> chains;
  bool temporary_possible = true;
  int uncut_color = kDefaultUncutColor;
  int begun = 0;
  int ended = 0;
  // A code other than 0 makes PATH_ipw_2d_ask_chains raise it, and it stays set until it is
  // changed.
  int chains_failure = 0;
};
WorkpieceState& ipw_2d_state() { return host::context().slot<WorkpieceState>(); }

}  // namespace

// The query is noted before the look-up, so one that finds nothing is listed too. The three flags
// are noted but do not affect the answer. The pointer is good until the operation's workpiece is
// removed.
const CAM_ipw_s* OPR_ask_in_process_workpiece(const PARAM* operation, bool first, bool second, bool third) {
  ipw_2d_state().queries.push_back({operation, first, second, third});
  auto it = ipw_2d_state().workpieces.find(operation);
  return it == ipw_2d_state().workpieces.end() ? nullptr : &it->second;
}

void OPR_set_in_process_workpiece(const PARAM* operation, CAM_ipw_s ipw) {
  ipw_2d_state().workpieces[operation] = std::move(ipw);
}

void OPR_remove_in_process_workpiece(const PARAM* operation) { ipw_2d_state().workpieces.erase(operation); }

bool DISP_can_begin_temporary_display() { return ipw_2d_state().temporary_possible; }

void DISP_temp_chain(const std::vector<host::geom::Vec3>& points, int color) {
  ipw_2d_state().chains.push_back({points, color});
}

int CP_ask_uncut_geometry_color() { return ipw_2d_state().uncut_color; }

void PATH_ipw_2d_ask_chains(const CAM_ipw_s* ipw, RING_header_s* ring) {
  if (!ipw || !ring) return;
  if (const int code = ipw_2d_state().chains_failure)
    ERROR_raise(code, __FILE__, __LINE__, "The workpiece's chains could not be made.");
  for (std::size_t i = 0; i < ipw->chains.size(); ++i) {
    // There may be fewer placements than chains; a chain beyond their end counts as unplaced.
    const bool placed = i < ipw->placements.size() && ipw->placements[i].has_value();
    CHAIN_header_s header;
    if (placed) header.csys = *ipw->placements[i];
    RING_header_s* chain = CHAIN_create(header);
    for (const host::geom::Vec3& p : ipw->chains[i]) {
      double point[3];
      p.to(point);
      CHAIN_add_vertex(chain, point);
    }
    if (!placed) chain->record = nullptr;  // the header stays in the chain's pool
    CHAIN_add_to_ring(ring, chain);
  }
}

// A refused start is not counted, so the caller should end only a display that was begun.
bool DISP_begin_temporary_display() {
  if (!ipw_2d_state().temporary_possible) return false;
  ++ipw_2d_state().begun;
  return true;
}

void DISP_end_temporary_display() { ++ipw_2d_state().ended; }

void DISP_temp_chain_display(const RING_header_s* chain, int color, int mode, int width, int style) {
  if (!chain) return;
  // The chain's record is its coordinate system. It is null for a chain that
  // PATH_ipw_2d_ask_chains found unplaced, and the default system is then used.
  const CSYS_s* csys = static_cast<const CSYS_s*>(chain->record);
  const CSYS_s absolute;
  host::TemporaryChain drawn{{}, color, mode, width, style};
  for (const RING_node_s* node = chain->first; node; node = node->next)
    drawn.points.push_back(
        host::cam::chain_point(csys ? *csys : absolute, static_cast<const CHAIN_vertex_s*>(node->app_data)->point));
  ipw_2d_state().chains.push_back(std::move(drawn));
}

namespace host {
const std::vector<WorkpieceQuery>& workpiece_queries() { return ipw_2d_state().queries; }
const std::vector<TemporaryChain>& temporary_chains() { return ipw_2d_state().chains; }
void set_temporary_display_possible(bool possible) { ipw_2d_state().temporary_possible = possible; }
void set_uncut_geometry_color(int color) { ipw_2d_state().uncut_color = color; }
int temporary_displays_begun() { return ipw_2d_state().begun; }
int temporary_displays_ended() { return ipw_2d_state().ended; }
void fail_workpiece_chains(int code) { ipw_2d_state().chains_failure = code; }
}  // namespace host
