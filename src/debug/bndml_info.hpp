// Listings of machining boundaries in the information window, for developers
// and for the geometry listing of the boundary-list dialog: classic
// boundaries (a header record and member records with their application
// data) and boundaries of the core's newer boundary interface.
#pragma once

#include "host/geom/part.hpp"

struct RING_header_s;
struct RING_node_s;

// What BNDML_info lists of a classic boundary.
enum BNDML_what_t : int {
  BNDML_WHAT_HEADER = 1,
  BNDML_WHAT_HEADER_APP_DATA = 2,
  BNDML_WHAT_HEADER_AND_APP_DATA = 3,
  // any other value: the full listing (header, its data, every member)
};

// Lists a classic boundary; opens and closes the listing device itself.
// A null boundary lists nothing. The boundary is drawn as temporary display.
void BNDML_info(RING_header_s* boundary, int what);

// Callbacks of the newer listings: lines of the caller's own, added after
// the header's plane and after each member. Their results are not used.
using BNDML_header_extra_f = int (*)(RING_header_s* boundary, void* client_data);
using BNDML_member_extra_f = int (*)(RING_header_s* boundary, RING_node_s* member, void* client_data);

// The header and the members of a boundary of the newer interface (its
// members ring). The caller opens and closes the listing device.
void BNDML_info_boundary_header(RING_header_s* boundary, BNDML_header_extra_f extra, void* client_data);
void BNDML_info_members(RING_header_s* boundary, BNDML_member_extra_f extra, void* client_data);

// Lines shared with the other boundary listings.
// A point of absolute coordinates, also in work coordinates.
void BNDML_output_point(const char* label, const double absolute[3]);
// The start and end points of a curve at two parameters; false when the
// curve cannot be evaluated.
bool BNDML_evaluate_ends(tag_t curve, double start_parameter, double end_parameter, double start[3],
                         double end[3]);
// "Object Type" (and "Object Subtype") of a member's entity; nothing for
// NULL_TAG. The labels of a point, a spline and an edge of a solid body
// differ between listings.
struct BNDML_object_type_labels_s {
  const char* point;
  const char* spline;
  const char* solid_edge;
};
void BNDML_output_object_type(tag_t entity, const BNDML_object_type_labels_s& labels);
