// The facet library: facet models of the part (record type 139), filled
// from a mesh through reader callbacks, intersected with lines and asked for
// their facets' planes. A model keeps one copy of its vertices, normals and
// facet index triples; queries walk it in place.
#pragma once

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
// The model's vertices as stored (3 per vertex).
const std::vector<double>* facet_model_vertices(tag_t model);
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
