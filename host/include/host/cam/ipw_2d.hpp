// In-process workpieces of operations as the display asks for them: a 2D
// workpiece path (the section of a turning workpiece, as chains of points)
// or a solid one; and the temporary display of chains. The core answers an
// operation's workpiece for three choices of the caller (which it records,
// so that a caller's choices can be checked).
#pragma once

#include <optional>
#include <vector>

#include "host/cam/chain.hpp"
#include "host/cam/object_ids.hpp"
#include "host/geom/part.hpp"

enum CAM_ipw_kind_t : int {
  CAM_IPW_SOLID = 0,
  CAM_IPW_2D_PATH = 1,  // chains of points in the turning plane
};

struct CAM_ipw_s {
  int kind = CAM_IPW_2D_PATH;
  std::vector<std::vector<host::geom::Vec3>> chains;
  // The placement of each chain (its points are in it); a chain beyond the
  // list, or without a value, has no placement data.
  std::vector<std::optional<CSYS_s>> placements = {};
};

// The operation's workpiece for the three choices; null when it has none.
const CAM_ipw_s* OPR_ask_in_process_workpiece(const PARAM* operation, bool first, bool second, bool third);
// Host side: gives the operation a workpiece, or takes it away.
void OPR_set_in_process_workpiece(const PARAM* operation, CAM_ipw_s ipw);
void OPR_remove_in_process_workpiece(const PARAM* operation);

// Whether temporary display can begin (there is a view to draw in).
bool DISP_can_begin_temporary_display();
// Draws a chain of points as a temporary polyline in a palette colour.
void DISP_temp_chain(const std::vector<host::geom::Vec3>& points, int color);
// The palette colour of uncut geometry.
int CP_ask_uncut_geometry_color();

// The chains of a 2D workpiece, each a chain ring (host/cam/chain.hpp) in a
// pool of its own, added to `ring` (a ring of chains). A chain without
// placement data has no header record. The caller deletes the chains
// (CHAIN_delete). Raises what the host was told to raise
// (host::fail_workpiece_chains).
void PATH_ipw_2d_ask_chains(const CAM_ipw_s* ipw, RING_header_s* ring);
// Temporary display: begins when there is a view to draw in (false, nothing
// begun, otherwise); every begun display is ended.
bool DISP_begin_temporary_display();
void DISP_end_temporary_display();
// Draws a chain (in its placement) as temporary display with a colour, a
// display mode, a line width and a line style.
void DISP_temp_chain_display(const RING_header_s* chain, int color, int mode, int width, int style);

namespace host {
struct WorkpieceQuery {
  const PARAM* operation = nullptr;
  bool first = false;
  bool second = false;
  bool third = false;
};
// Every workpiece query in this context, in order.
const std::vector<WorkpieceQuery>& workpiece_queries();
struct TemporaryChain {
  std::vector<geom::Vec3> points;  // absolute
  int color = 0;
  int mode = 0;
  int width = 0;
  int style = 0;
};
// Every chain drawn in this context, in order.
const std::vector<TemporaryChain>& temporary_chains();
// Host side: whether temporary display can begin (on by default).
void set_temporary_display_possible(bool possible);
void set_uncut_geometry_color(int color);
// Temporary displays begun and ended in this context.
int temporary_displays_begun();
int temporary_displays_ended();
// Host side: the next requests for a workpiece's chains raise this code (0 none).
void fail_workpiece_chains(int code);
}  // namespace host
