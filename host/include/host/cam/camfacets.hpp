// The CAM core's facet model (ZQS::CAMFACETS) as its debug dialog sees it:
// the triangulated faces of the part's bodies with spacing, geometry,
// offset and scope boxes, the input bodies it was built from and an
// offset-object memory area; the debug display record the drawings read;
// the statistics the library collects while asked to. Drawings are recorded
// with the arguments they were given (and drawn as markers).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/geom/part.hpp"

namespace ZQS {
class CAMFACETS;
}

using CAMFACETS_dialog_fn = int (*)(ZQS::CAMFACETS* model);

// The debug display record, in the library's order.
struct CAMFACETS__debug_disp_s {
  CAMFACETS_dialog_fn dialog;
  unsigned char exterior_edges;
  unsigned char semi_exterior_edges;
  unsigned char exterior_vertices;
  unsigned char permanent;
  int facet_display_value_1;
  int facet_display_value_2;
  int offset_edge_display_value;
  int offset_vertex_display_value;
  int use_cut_area_only;
  int display_type;
  int single_face_tag;
  int after_init;
  int after_exterior;
  int monitor_statistics;
  int force_rebuild;
  int build_with_parms;
  int build_with_standard_quality;
  double curve_distance_tolerance_factor;
  double surface_angular_tolerance;
  double curve_angular_tolerance;
  int dump_xml;
  int face_display_type;
  int edge_display_type;
};

// Statistics, in the library's order.
struct CAMFACETS__stat_parms_s {
  int models_created;
  int permanent_model_space;
  int triangles;
  int points;
  int edges;
  int face_boundary_edges;
  int abnormal_offset_triangles;
  int not_listed_1;
  int exterior_edges;
  int not_listed_2;
  int exterior_points;
  int semi_exterior_edges;
  int steep_triangles;
  int steep_exterior_edges;
};

// A memory area's statistics (SM_ask_area_statistics).
struct SM_area_s;
struct SM_area_stats_s {
  unsigned long bytes;
  unsigned long bytes_with_overhead;
  unsigned long max_bytes_used;
  unsigned long bytes_from_os;
  unsigned long max_bytes_from_os;
  unsigned long allocs;
  unsigned long frees;
};
void SM_ask_area_statistics(const SM_area_s* area, SM_area_stats_s* stats);

namespace ZQS {
namespace Facet {
// Parameters a facet body was built with.
struct Parameters {
  bool from_explicit_parameters = false;
  double chord_tolerance = 0.0;
};
}  // namespace Facet

class CAMFACETS {
 public:
  CAMFACETS();
  ~CAMFACETS();
  CAMFACETS(const CAMFACETS&) = delete;
  CAMFACETS& operator=(const CAMFACETS&) = delete;
  const SM_area_s* OffsetArea() const { return offset_area_.get(); }
  double XSpacing() const { return x_spacing_; }
  double YSpacing() const { return y_spacing_; }
  void GeometryBox(double box[6]) const;
  void OffsetBox(double box[6]) const;
  // False when the model has no scope box.
  bool ScopeBox(double box[4]) const;
  int InputBodyCount() const { return static_cast<int>(bodies_.size()); }
  tag_t InputBody(int index) const;

  // Host side: what a test sets up.
  void setSpacing(double x, double y) { x_spacing_ = x, y_spacing_ = y; }
  void setBoxes(const double geometry[6], const double offset[6]);
  void setScope(const double* scope);  // null: none
  void setOffsetArea(bool on);
  void setInputBodies(std::vector<tag_t> bodies) { bodies_ = std::move(bodies); }

 private:
  double x_spacing_ = 1.25;
  double y_spacing_ = 1.25;
  double geometry_box_[6] = {0, 100, 0, 80, 0, 30};
  double offset_box_[6] = {-5, 105, -5, 85, 0, 35};
  bool has_scope_ = false;
  double scope_[4] = {0, 0, 0, 0};
  std::unique_ptr<SM_area_s> offset_area_;
  std::vector<tag_t> bodies_;
};
}  // namespace ZQS

CAMFACETS__debug_disp_s* CAMFACETS__create_debug_info();
// The drawings answer whether something was drawn.
bool CAMFACETS__display_facets(ZQS::CAMFACETS* model, int index, int mode, int value_1, int value_2, int cut_area_only,
                               int face_tag, int display_type, int face_display_type, bool permanent);
void CAMFACETS__display_debug_info(ZQS::CAMFACETS* model);
void CAMFACETS__display_offset_edges(ZQS::CAMFACETS* model, int index, int value, bool permanent);
bool CAMFACETS__display_sn_off_edges(ZQS::CAMFACETS* model, int index, int value, bool permanent);
void CAMFACETS__display_offset_verts(ZQS::CAMFACETS* model, int index, int value);
bool CAMFACETS__display_scope(ZQS::CAMFACETS* model);
// Null while statistics are not collected ("Monitor Facet Statistics" off).
CAMFACETS__stat_parms_s* CAMFACETS__ask_facet_stats_info();
void CAMFACETS__validate_facets(ZQS::CAMFACETS* model);

// The modelling kernel's tag of a part object (0 for none) and its identifier.
unsigned es7010_occ(tag_t object);
bool KJ_ENTITY_ask_identifier(unsigned kernel_tag, int* identifier);
// Whether a body has a facet body (and which).
int FACET_solid_has_facet(tag_t body, bool* has_facets, tag_t* facet_body);
int FACET_ask_parms_of_topology(tag_t facet_body, ZQS::Facet::Parameters* parameters);

namespace host::cam {
// A facet body for the body, built from explicit parameters or not.
void set_body_facets(tag_t body, bool from_explicit_parameters);
// The library collects statistics (the record CAMFACETS__ask_facet_stats_info gives).
void set_facet_statistics(const CAMFACETS__stat_parms_s* statistics);
// The drawings answer false (nothing found) from now on, or true again.
void set_facet_drawings_find_nothing(bool nothing);
// Calls of the CAMFACETS__ routines, as "display_facets index=-1 mode=0 ... permanent=0 switches=...".
const std::vector<std::string>& camfacets_calls();
}  // namespace host::cam
