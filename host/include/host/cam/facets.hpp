// The facet library: facet models of the part (record type 139), filled
// from a mesh through reader callbacks, intersected with lines and asked for
// their facets' planes. A model keeps one copy of its vertices, normals and
// facet index triples; queries walk it in place.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/geom/part.hpp"

inline constexpr int ENTITY_FACET_MODEL = 139;

// A new empty facet model of that name in the part (the work part's store);
// NULL_TAG for an empty name.
tag_t FACET_create_model(tag_t part, const char* name);
// Readers of the mesh: each answers 0 and fills its values for an index
// inside the mesh, 1 past its end.
using FACET_vertex_reader_fn = int (*)(int index, double point[3], void* client);
using FACET_normal_reader_fn = int (*)(int index, double normal[3], void* client);
using FACET_facet_reader_fn = int (*)(int index, int vertices[3], int normals[3], void* client);
// Adds the facets of a mesh, reading `facets` facets, `vertices` vertices
// and `normals` normals; a reader that ends early, or a facet naming an
// index outside the mesh, adds nothing. Answers 0, or 1 when nothing was added.
int FACET_topol_add_facets_from_mesh_def(tag_t model, int facets, int vertices, int normals,
                                         FACET_vertex_reader_fn vertex, FACET_normal_reader_fn normal,
                                         FACET_facet_reader_fn facet, void* client);
// Draws the model again (counted).
void FACET_redraw_model(tag_t model);
int FACET_ask_facet_count(tag_t model);  // 0 for a tag that names no model
// Hides the edges between facets that meet at less than the angle (kept
// for the record); 0; 1 for a tag that names no model or a negative angle.
int FACET_hide_smooth_edges(tag_t model, double angle);

// Hits of the line origin + s direction with the model's facets, in order
// of s (line: both ways; else only s >= 0): facet id, point and s.
struct FACET_ray_hit_s {
  int facet = -1;
  double point[3] = {0, 0, 0};
  double parameter = 0.0;
};
int FACET_intersect_with_ray(tag_t model, const double origin[3], const double direction[3], bool line,
                             std::vector<FACET_ray_hit_s>* hits);
// The plane of a facet: unit normal (the facet's stored normal side) and
// d with normal . x = d on it. 0; 1 for a facet the model lacks.
int FACET_ask_facet_plane_eqn(tag_t model, int facet, double normal[3], double* d);

namespace host::cam {
// Facet models made in this context, in order (their tags), and redraws.
const std::vector<tag_t>& facet_models();
int facet_model_redraws();
// The model's vertices as stored (3 per vertex) and its facets (3 vertex
// indices each); null for a tag that names no model.
const std::vector<double>* facet_model_vertices(tag_t model);
const std::vector<int>* facet_model_facets(tag_t model);
// The angle FACET_hide_smooth_edges last gave the model; -1 when none.
double facet_model_smooth_edge_angle(tag_t model);
}  // namespace host::cam

// ---- legends of the part display library ------------------------------------------

// What a legend shows: two style values, the band boundaries (one more than
// the bands), four layout values and whether the bands are smooth.
struct WJ_SF_LEGEND_attr_s {
  int style[2] = {0, 0};
  std::vector<double> boundaries;
  int layout[4] = {0, 0, 0, 0};
  bool smooth = false;
};
// A legend shown from the attributes: its handle (above 0); 0 for null
// attributes or fewer than two boundaries.
int LEGEND_create_legend(const WJ_SF_LEGEND_attr_s* attributes);
// Takes a legend off the screen; false for a handle that names none.
bool LEGEND_delete_legend(int legend);

namespace host::cam {
// The legends shown now (their handles, oldest first) and what one shows
// (null for a handle that names none).
std::vector<int> shown_legends();
const WJ_SF_LEGEND_attr_s* legend_attributes(int legend);
}  // namespace host::cam

// ---- scalar colouring of facet models and the work view ------------------------------

// A facet model's colour map: one scalar per vertex (kernel units). The map
// is made once per model; FACET_ask_color_map answers 0 with its id, 1
// (id 0) when the model has none or the tag names no model.
int FACET_ask_color_map(tag_t model, int* map);
int FACET_create_color_map(tag_t model, int* map);  // 0; 1 for a tag that names no model
// Sets every vertex's scalar: 0; 1 (nothing changed) without a map or when
// the count is not the model's vertex count.
int FACET_set_color_map_scalars(tag_t model, int count, const double* scalars);
// Whether the facet model is one the host's modeller displays natively
// (every facet model of this host; false for other tags).
bool FACET_is_qy_body(tag_t model);
// The surface-analysis display flag of a body: 0 with the flag; 1 for a tag
// that names no facet model.
int ES_read_srfanl(tag_t body, bool* on);
int ES_write_srfanl(tag_t body, bool on);

// Scalar colouring of a part's display: the bands (lower boundaries, one
// per band) and their RGB (0 to 1) of one mapping.
struct CGP_scalar_color_attr_s {
  std::vector<double> ranges;
  std::vector<std::array<double, 3>> colours;
};
// The part's display attributes of scalar colouring: two mode values, the
// band boundaries (one more than the bands), the colours and the band count.
struct CGP_part_attr_s {
  int scalar_values[2] = {0, 0};
  std::vector<double> boundaries;
  std::vector<std::array<double, 3>> colours;
  int bands = 0;
};
// Changes the part's display attributes (`what`: the attribute mask) and,
// with a colour record, adds a scalar colour mapping: answers its id
// (above 0); 0 when none was made (no part, or ranges and colours of
// different lengths or none).
int DSS_PART_change_part_attr(tag_t part, const CGP_part_attr_s* attributes, int what,
                              const CGP_scalar_color_attr_s* mapping);
// Deletes a mapping of the part; false for one it does not hold.
bool DSS_PART_delete_scalar_color_mapping(tag_t part, int mapping);

// The work view's rendering style and display mode (1 and 1 in a fresh context).
int VIEW_ask_work_rendering_style();
void VIEW_set_work_rendering_style(int style);
int VIEW_ask_work_display_mode();
void VIEW_set_work_display_mode(int mode);
// Gives the facet model a display transformation (16 values, row-major);
// false for a tag that names no facet model.
bool FACET_set_display_transform(tag_t model, const double transform[16]);

namespace host::cam {
// The model's colour-map scalars (null without a map), its display
// transformation (null when none), the scalar colour mappings alive and one
// mapping's bands (null for an id that names none), with the part's last
// attributes and the mask given.
const std::vector<double>* facet_color_map_scalars(tag_t model);
const std::array<double, 16>* facet_display_transform(tag_t model);
std::vector<int> scalar_color_mappings();
const CGP_scalar_color_attr_s* scalar_color_mapping(int mapping);
const CGP_part_attr_s* last_part_attributes(int* what);
}  // namespace host::cam

// ---- progress steps of the status bar --------------------------------------------------

// A progress step of `units` units titled `title` (a sub-step when `parent`
// is a step): its handle (above 0); 0 for fewer than 1 unit.
int PROGRESS_create_step(int parent, const char* title, int units);
// Advances a step by units (capped at its size); false for no such step.
bool PROGRESS_advance(int step, int units);
// Deletes a step and its sub-steps; false for no such step.
bool PROGRESS_delete_step(int step);
namespace host::cam {
// The steps alive and what happened to steps ("create <title> <units>",
// "advance <handle> <units>", "delete <handle>").
int live_progress_steps();
const std::vector<std::string>& progress_log();
}  // namespace host::cam
