// Turning in-process workpieces kept as parts: the spindle coordinate system
// of a turning operation, the core's workpiece model (a height grid that
// turns into a contour of revolution about the spindle, and its box), the
// chain made of the contour, the part the turning core makes of such a
// chain, and the part's component in the work part. Every part and
// component made is recorded.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/cam/chain.hpp"
#include "host/cam/object_ids.hpp"
#include "host/geom/math.hpp"
#include "host/geom/layouts.hpp"
#include "host/geom/part.hpp"

// The operation's spindle coordinate system; false (nothing written) when it has none.
bool OPR_ask_spindle_csys(const PARAM* operation, CSYS_s* csys);

// The core's workpiece model of one operation. Created empty; loaded from
// the grid the operation keeps (when it keeps one) or updated up to the
// operation through the workpieces of the operations before it.
struct IPW_model_s;
IPW_model_s* IPW_create_model();
void IPW_destroy_model(IPW_model_s* model);
bool OPR_has_ipw_grid(const PARAM* operation);
void IPW_load_from_operation(IPW_model_s* model, const PARAM* operation);
// `transform`: rows of the spindle frame's axes, then its origin (12 values).
void IPW_update_to_operation(IPW_model_s* model, const PARAM* operation, const double transform[12]);
bool IPW_has_3d_grid(const IPW_model_s* model);
void IPW_set_spinning_axis(IPW_model_s* model, const double transform[12]);
// The contour of revolution about the spinning axis (points in the spindle
// frame, axial x and radial y); false when the grid gives none.
bool IPW_ask_contour_of_revolution(const IPW_model_s* model, std::vector<host::geom::Vec3>* contour);
// The grid's box (absolute, lower and upper corners).
void IPW_ask_grid_box(const IPW_model_s* model, double lower[3], double upper[3]);

// Trims and normalises a chain the way the turning core keeps its contours
// (consecutive repeated vertices go).
void TOPR_trim_and_normalize_chain(RING_header_s* chain);
// A part made of the chain (revolved between the two angles, in degrees as
// text, about the axis through the origin), with a colour; NULL_TAG when the
// core makes none.
tag_t TOPR_create_part_from_ipw_chain(const RING_header_s* chain, const char* name, const char* start_angle,
                                      const char* end_angle, const double axis[3], const double origin[3], int color);
// The palette colour of blank geometry.
int CP_ask_blank_geometry_color();

// A part file name no loaded part has (allocated; the caller frees it with
// std::free); false when none can be made.
bool PART_create_unique_name(char** name);
// Adds the part as a component of the work part at the origin with the
// orientation (rows of the axes); answers the component.
tag_t ASSY_add_component(tag_t part, const char* reference_set, const char* name, int layer, const double origin[3],
                         const double matrix[9]);
// Gives the operation the component and part of its saved workpiece.
void OPR_set_ipw_part(PARAM* operation, tag_t component, tag_t part);

// A matrix of two directions: rows x (made unit), y (the second direction
// made perpendicular to x, unit) and z = x cross y.
void MTX3_init(const double x[3], const double second[3], double matrix[9]);

namespace host::cam {
// Host side: what the core knows of an operation's turning workpiece.
struct TurningIpw {
  bool operation_grid = false;  // the operation keeps a grid of its own
  bool grid_3d = true;          // the model built for it has a 3D grid
  bool has_contour = true;
  std::vector<geom::Vec3> contour;
  double lower[3] = {0, 0, 0};
  double upper[3] = {0, 0, 0};
};
void set_turning_ipw(const PARAM* operation, TurningIpw ipw);
void set_spindle_csys(const PARAM* operation, const CSYS_s& csys);
// Whether unique part names can be made (true by default). The display's
// work layer: host/geom/layouts.hpp.
void set_unique_names_possible(bool possible);
void set_blank_geometry_color(int color);
// Whether TOPR_create_part_from_ipw_chain makes a part (true by default).
void set_part_creation_possible(bool possible);
struct IpwPart {
  tag_t part = 0;
  std::string name;
  std::string start_angle;
  std::string end_angle;
  double axis[3] = {0, 0, 0};
  double origin[3] = {0, 0, 0};
  int color = 0;
  std::vector<geom::Vec3> chain;  // the chain's vertices as given
  CSYS_s chain_csys;
};
struct Component {
  tag_t component = 0;
  tag_t part = 0;
  std::string reference_set;
  std::string name;
  int layer = 0;
  double origin[3] = {0, 0, 0};
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};
const std::vector<IpwPart>& ipw_parts();
const std::vector<Component>& components();
// Operation tags with the component given to them, in order.
const std::vector<std::pair<ZQS::Tag, tag_t>>& operation_ipw_parts();
// Workpiece models made and not destroyed, and how many were updated (not loaded).
int live_ipw_models();
int ipw_model_updates();
}  // namespace host::cam
