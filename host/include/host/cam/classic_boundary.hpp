// Classic boundaries of the CAM core: a ring of members under a header
// record. The header record and each member record sit in the ring's header
// and nodes; their application data (APP_BND, APP_BND_MEMBER) hangs under
// key 19. A classic boundary lives in a pool of its own: deleting it frees
// the records, the application data and the ring together.
#pragma once

#include <vector>

#include "host/geom/part.hpp"
#include "host/ring.hpp"

inline constexpr int APP_DATA_KEY_BOUNDARY = 19;
// The list type of a classic boundary's ring.
inline constexpr int BND_CLASSIC_RING_LIST_TYPE = 15;
// The ring data kind of a classic member record.
inline constexpr int BND_CLASSIC_MEMBER_APP_KIND = 15;

// Cut feed: a value and its unit (0 none, 1 ipm, 2 ipr).
struct BND_feed_s {
  double value = 0.0;
  int unit = 0;
};

struct BND_classic_header_s {
  int eid = 0;
  int plane_type = 0;     // 0 user-defined, 1 automatic
  int geometry_type = 1;  // 1 part, 2 island, 3 blank
  int boundary_type = 0;  // 0 closed, 1 open
  double plane_origin[3] = {0, 0, 0};
  double plane_matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  int material_side = 1;  // 1 left, 2 right
};

struct APP_BND {
  double intol = 0.0;
  double outtol = 0.0;
  double stock = 0.0;
  BND_feed_s cut_feed;
  double blank_distance = 0.0;
  // 1: set.
  int use_tolerances = 0;
  int use_stock = 0;
  int use_cut_feed = 0;
  int use_blank_distance = 0;
};

struct BND_classic_member_s {
  double start_parameter = 0.0;
  double end_parameter = 1.0;
  int eid = 0;            // the member's entity (0 none)
  int tool_location = 0;  // 0 on, 1 tanto, 2 contact
};

struct APP_BND_MEMBER {
  double intol = 0.0;
  double outtol = 0.0;
  double stock = 0.0;
  BND_feed_s cut_feed;
  int eid = 0;
  // 1: set.
  int use_tolerances = 0;
  int use_stock = 0;
  int use_cut_feed = 0;
};

// Host side: makes, fills and frees classic boundaries.
RING_header_s* BND_classic_create(const BND_classic_header_s& header);
// Whether the ring is a classic boundary (its header record and members are one's).
bool BND_is_classic_boundary(const RING_header_s* ring);
// Header application data (copied into the boundary's pool).
void BND_classic_set_app_data(RING_header_s* boundary, const APP_BND& data);
// A member, with application data when `data` is given.
RING_node_s* BND_classic_add_member(RING_header_s* boundary, const BND_classic_member_s& member,
                                    const APP_BND_MEMBER* data = nullptr);
void BND_classic_delete(RING_header_s* boundary);

// The boundary drawn as temporary display: whether the display is erased
// first, four display values (by address, as the core's callers hand them)
// and the tool-position display code. Each call is recorded.
void BNDDisplayBoundary(RING_header_s* boundary, int erase, int* value1, int* value2, int* value3, int* value4,
                        int tool_position_display);
int BNDGetNumberOfMembers(const RING_header_s* boundary);
// Whether the member is an edge of a solid body whose curve the host keeps
// as a B-curve (kernel class 3005): non-zero, and a temporary curve made
// from it in `bcurve`, which the caller deletes. 0 otherwise (`bcurve` 0).
int BNDMemberIsSolidBcurveEdge(const RING_node_s* member, tag_t* bcurve);

namespace host::cam {
struct BoundaryDisplay {
  const RING_header_s* boundary = nullptr;
  int erase = 0;
  int values[4] = {0, 0, 0, 0};
  int tool_position_display = 0;
};
const std::vector<BoundaryDisplay>& boundary_displays();
}  // namespace host::cam
