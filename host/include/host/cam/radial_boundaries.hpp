// The radial-cut drive method of the CAM core (ZQS::DPMRC, over the general
// drive method ZQS::DPM) and its radial boundaries (RCBND_s). The drive
// method keeps a circular list of nodes, each holding one radial boundary;
// a radial boundary is a boundary of members (a BND_boundary_s, so its
// member ring serves BND_ask_nearest_member) with its own type, plane,
// tolerances and stepover, and per-member overrides of the tolerances and
// the stepover. Everything is in memory; the display calls are recorded for
// tests and drawn in the temporary display (the SVG picture shows them).
#pragma once

#include <map>
#include <vector>

#include "host/cam/boundary.hpp"
#include "host/geom/part.hpp"

struct CMEM_pool_s;
struct RCBND_s;

// The drive method's stepover types.
enum DPM_stepover_type_t : int {
  DPM_STEPOVER_CONSTANT = 1,
  DPM_STEPOVER_SCALLOP = 2,
  DPM_STEPOVER_MAXIMUM = 3,
  DPM_STEPOVER_PERCENT = 4,
};

namespace ZQS {
// The general drive method: its pool, its stepover and the colour drive
// geometry is drawn in.
class DPM {
 public:
  explicit DPM(CMEM_pool_s* pool) : pool_(pool) {}
  virtual ~DPM() = default;
  DPM(const DPM&) = delete;
  DPM& operator=(const DPM&) = delete;
  CMEM_pool_s* pool() const { return pool_; }

  int stepover_type = DPM_STEPOVER_CONSTANT;
  double stepover_size = 1.0;
  double stepover_min = 1.0;       // Constant
  double stepover_scallop = 0.05;  // Scallop
  double stepover_max = 2.0;       // Maximum
  double stepover_percent = 50.0;  // % of Tool
  int drive_geometry_colour = 42;

 private:
  CMEM_pool_s* pool_;
};
}  // namespace ZQS

// One node of the radial-cut drive method's circular list.
struct DPMRC_list_s;
struct DPMRC_node_s {
  RCBND_s* rcbnd = nullptr;
  DPMRC_node_s* next = nullptr;
  DPMRC_node_s* prev = nullptr;
  const DPMRC_list_s* owner = nullptr;  // the list the node is in
};
// The circular list: its first node and count (an empty list has none).
struct DPMRC_list_s {
  DPMRC_node_s* first = nullptr;
  int count = 0;
};

namespace ZQS {
// The radial-cut drive method: the list of radial boundaries it drives
// across and its default right and left tolerances.
class DPMRC : public DPM {
 public:
  explicit DPMRC(CMEM_pool_s* pool);
  ~DPMRC() override;
  DPMRC_list_s* list = nullptr;
  double default_right_tolerance = 0.03;
  double default_left_tolerance = 0.03;
};
}  // namespace ZQS

// --- the general drive method ---------------------------------------------------------
int DPM_ask_stepover_type(const ZQS::DPM* dpm);
double DPM_ask_stepover_size(const ZQS::DPM* dpm);
double DPM_ask_stepover_min(const ZQS::DPM* dpm);
double DPM_ask_stepover_scallop(const ZQS::DPM* dpm);
double DPM_ask_stepover_max(const ZQS::DPM* dpm);
double DPM_ask_stepover_percent(const ZQS::DPM* dpm);
int DPM_ask_default_dr_geom_color(const ZQS::DPM* dpm);

// --- the radial-cut drive method's list -----------------------------------------------
double DPMRC_ask_def_right_tol(const ZQS::DPMRC* dpm);
double DPMRC_ask_def_left_tol(const ZQS::DPMRC* dpm);
// Appends a node holding the boundary (the drive method owns it from now on).
DPMRC_node_s* DPMRC_append_rcnode(ZQS::DPMRC* dpm, RCBND_s* rcbnd);
// Takes the node out of the list and destroys its boundary.
void DPMRC_delete_rcnode(ZQS::DPMRC* dpm, DPMRC_node_s* node);
void DPMRC_delete_last_rcnode(ZQS::DPMRC* dpm);
// The two nodes exchange their boundaries.
void DPMRC_swap_rcbnds(ZQS::DPMRC* dpm, DPMRC_node_s* a, DPMRC_node_s* b);
// The list wraps: the next of the last is the first, the previous of the
// first the last. A null node asks for the first (next) or the last (previous);
// null for an empty list.
DPMRC_node_s* DPMRC_ask_next_rcnode(const ZQS::DPMRC* dpm, const DPMRC_node_s* node);
DPMRC_node_s* DPMRC_ask_prev_rcnode(const ZQS::DPMRC* dpm, const DPMRC_node_s* node);
RCBND_s* DPMRC_ask_rcbnd(const DPMRC_node_s* node);
int DPMRC_ask_number_rcnodes(const ZQS::DPMRC* dpm);
// The list the drive method holds and giving it another one (the caller
// keeps the old one).
DPMRC_list_s* DPMRC_ask_rcbndList(const ZQS::DPMRC* dpm);
void DPMRC_set_rcbndList(ZQS::DPMRC* dpm, DPMRC_list_s* list);
// A new empty list installed in the drive method (the old one is the
// caller's, asked for first); deleting a list destroys its boundaries.
DPMRC_list_s* DPMRC_create_geometry_list(ZQS::DPMRC* dpm);
void DPMRC_delete_geometry_list(ZQS::DPMRC* dpm, DPMRC_list_s* list);
// The drive method's own display of its radial boundaries: the screen
// refreshed, every boundary drawn in the drive-geometry colour.
void DPMRC_display(const ZQS::DPMRC* dpm);

// Whether the part holds objects of the entity type: their count.
int es0069(int entity_type);

// --- radial boundaries ----------------------------------------------------------------
// The callbacks a boundary asks its defaults through (the drive method given to RCBND_create).
using RCBND_tolerance_cb = void (*)(const ZQS::DPMRC* dpm, double* right, double* left);
using RCBND_stepover_cb = void (*)(const ZQS::DPMRC* dpm, int* type, double* value);
// Called for every member a boundary adds, with the caller's data; its answer is not read.
using RCBND_member_cb = int (*)(RCBND_s* rcbnd, RING_node_s* member, void* data);

// Per-member overrides (all off until set).
struct RCBND_member_data_s {
  bool app_data = false;  // RCBND_create_member_app_data ran
  int tolerance_flag = 0;
  double right = 0.0, left = 0.0;
  int stepover_flag = 0;
  int stepover_type = DPM_STEPOVER_CONSTANT;
  double stepover_value = 0.0;
};

struct RCBND_s {
  ZQS::DPMRC* dpm = nullptr;
  CMEM_pool_s* pool = nullptr;
  RCBND_tolerance_cb tolerance_cb = nullptr;
  RCBND_stepover_cb stepover_cb = nullptr;
  BND_boundary_s* boundary = nullptr;  // the members
  int type = 0;                        // 0 closed, 1 open
  int plane_type = 1;                  // 0 user-defined, 1 automatic
  double plane[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};  // origin, x, y and z axes
  int tolerance_flag = 0;
  double right = 0.0, left = 0.0;
  int stepover_flag = 0;
  int stepover_type = DPM_STEPOVER_CONSTANT;
  double stepover_value = 0.0;
  bool initialised = false;
  bool finished = false;
  int preparations = 0;  // per-boundary preparation calls
  std::map<const RING_node_s*, RCBND_member_data_s> members;
};

RCBND_s* RCBND_create(RCBND_tolerance_cb tolerance_cb, RCBND_stepover_cb stepover_cb, ZQS::DPMRC* dpm,
                      CMEM_pool_s* pool);
// The initialisation call: the tolerances and stepover from the callbacks.
void RCBND_initialise(RCBND_s* rcbnd);
// The per-boundary preparation call (counted).
void RCBND_prepare(RCBND_s* rcbnd);
void RCBND_create_member_app_data(RCBND_s* rcbnd, RING_node_s* member);

int RCBND_ask_type(const RCBND_s* rcbnd);
void RCBND_set_type(RCBND_s* rcbnd, int type);
int RCBND_ask_plane_type(const RCBND_s* rcbnd);
void RCBND_ask_plane(const RCBND_s* rcbnd, double plane[12]);
// A user-defined plane (type 0) is taken as given; an automatic plane is
// computed from the members and returned in `plane`.
void RCBND_set_plane(RCBND_s* rcbnd, int plane_type, double plane[12]);
int RCBND_ask_tolerance_flag(const RCBND_s* rcbnd);
void RCBND_set_tolerance_flag(RCBND_s* rcbnd, int flag);
double RCBND_ask_right_tolerance(const RCBND_s* rcbnd);
double RCBND_ask_left_tolerance(const RCBND_s* rcbnd);
void RCBND_set_tolerances(RCBND_s* rcbnd, double right, double left);
int RCBND_ask_stepover_flag(const RCBND_s* rcbnd);
void RCBND_set_stepover_flag(RCBND_s* rcbnd, int flag);
int RCBND_ask_stepover_type(const RCBND_s* rcbnd);
double RCBND_ask_stepover_value(const RCBND_s* rcbnd);
void RCBND_set_stepover(RCBND_s* rcbnd, int type, double value);

// The same per member (a member of another boundary or none: flags 0, values 0).
int RCBND_ask_member_tolerance_flag(const RCBND_s* rcbnd, const RING_node_s* member);
void RCBND_set_member_tolerance_flag(RCBND_s* rcbnd, const RING_node_s* member, int flag);
double RCBND_ask_member_right_tolerance(const RCBND_s* rcbnd, const RING_node_s* member);
double RCBND_ask_member_left_tolerance(const RCBND_s* rcbnd, const RING_node_s* member);
void RCBND_set_member_tolerances(RCBND_s* rcbnd, const RING_node_s* member, double right, double left);
int RCBND_ask_member_stepover_flag(const RCBND_s* rcbnd, const RING_node_s* member);
void RCBND_set_member_stepover_flag(RCBND_s* rcbnd, const RING_node_s* member, int flag);
int RCBND_ask_member_stepover_type(const RCBND_s* rcbnd, const RING_node_s* member);
double RCBND_ask_member_stepover_value(const RCBND_s* rcbnd, const RING_node_s* member);
void RCBND_set_member_stepover(RCBND_s* rcbnd, const RING_node_s* member, int type, double value);
// The overrides of a member, null when it has none recorded.
const RCBND_member_data_s* RCBND_ask_member_data(const RCBND_s* rcbnd, const RING_node_s* member);

// Members: the ring wraps (the next of the last is the first, the previous
// of the first the last); null for a boundary without members.
RING_node_s* RCBND_ask_first_member(const RCBND_s* rcbnd);
RING_node_s* RCBND_ask_next_member(const RCBND_s* rcbnd, const RING_node_s* member);
RING_node_s* RCBND_ask_prev_member(const RCBND_s* rcbnd, const RING_node_s* member);
int RCBND_ask_number_members(const RCBND_s* rcbnd);
tag_t RCBND_ask_member_entity(const RCBND_s* rcbnd, const RING_node_s* member);
RING_header_s* RCBND_ask_member_ring(const RCBND_s* rcbnd);

// Draws the boundary (refresh: the screen is refreshed first) in a colour;
// the other form highlights the members from `start` to `end` (in member
// order, wrapping; `end` null: `start` alone).
void RCBND_display(const RCBND_s* rcbnd, int refresh, int colour);
void RCBND_display_range(const RCBND_s* rcbnd, int refresh, int colour, const RING_node_s* start,
                         const RING_node_s* end);

// Adds a member from a picked object (curves and edges only): non-zero on
// success, the callback run for the new member.
int RCBND_add_member_from_pick(RCBND_s* rcbnd, tag_t object, const double position[3], const double matrix[9],
                               RCBND_member_cb callback, void* data);
// One member per member of a permanent boundary (entity type 14), in order;
// the number added.
int RCBND_load_members(RCBND_s* rcbnd, tag_t permanent, RCBND_member_cb callback, void* data);
// Forgets the last member's overrides (the member itself is taken by BND_deselect_last_item).
void RCBND_remove_last_member_data(RCBND_s* rcbnd);
// Completes a new boundary: its type, plane type and plane (an automatic
// plane computed and returned).
void RCBND_finish(RCBND_s* rcbnd, int type, int plane_type, double plane[12]);
// An unfinished boundary erased from the screen and destroyed.
void RCBND_erase_and_destroy(RCBND_s* rcbnd);
void RCBND_destroy(RCBND_s* rcbnd);

namespace host::cam {
// One display call of a radial boundary (or of the drive method's own display: rcbnd null).
struct RadialDisplay {
  const RCBND_s* rcbnd = nullptr;
  int refresh = 0;
  int colour = 0;
  const RING_node_s* range_start = nullptr;
  const RING_node_s* range_end = nullptr;
};
const std::vector<RadialDisplay>& radial_displays();
void clear_radial_displays();
// Radial boundaries alive (made and not destroyed).
int radial_boundaries_alive();
}  // namespace host::cam
