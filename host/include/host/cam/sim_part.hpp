// The part of a material-removal simulation as the library builds it from
// facets: a component of geometries, each geometry facet sets of one type,
// handed to the model as its part (MKTK_AddPart); and the simulation
// kernel's faceting of solid bodies (SIM_KIM_facet_solids). Everything is in
// part units.
#pragma once

#include <memory>
#include <vector>

#include "host/cam/ipw_model.hpp"

// One geometry of a component: its facets (9 floats per triangle, in the
// order added), its type (MKTK_ask_geom_type's classes: 1 facets, 0 solid)
// and what each MKTK_AddZQFacets call gave.
struct MKTK_geometry_s {
  struct Addition {
    int facets = 0;
    bool reversed = false;
    int option = 0;
  };
  int type = 0;
  std::vector<float> triangles;
  std::vector<Addition> additions;
};
struct MKTK_component_s {
  std::vector<std::unique_ptr<MKTK_geometry_s>> geometries;
};

MKTK_component_s* MKTK_CreateComponent();
// Deletes a component not handed to a model (nothing for null).
void MKTK_DeleteComponent(MKTK_component_s* component);
// A new geometry of the component (null for a null component).
MKTK_geometry_s* MKTK_CreateGeometry(MKTK_component_s* component);
void MKTK_SetGeomType(MKTK_geometry_s* geometry, int type);
// Facets given as vertex index triples into `vertices` (3 doubles each);
// `normals` may be null; `reversed` turns each facet round (its second and
// third vertex swapped); `option` is the library's own value (kept for the
// record). Answers 0; 1, nothing added, for a null geometry or array, a
// negative count or an index outside the vertices.
int MKTK_AddZQFacets(MKTK_geometry_s* geometry, int facet_count, const int* facets, int vertex_count,
                     const double* vertices, const double* normals, bool reversed, int option);
// Facets as the core prepares geometry (IPW_MODEL_prepare_facets).
void MKTK_AddPreparedFacets(MKTK_geometry_s* geometry, const std::vector<float>& triangles);
// The component becomes (part of) the model's part and is the model's from
// now on: the facets of all its geometries join the part heights. Nothing
// for a null model or component (the component is then deleted).
void MKTK_AddPart(MKTK_model_s* model, MKTK_component_s* component);
namespace host::cam {
// The components handed to the model, oldest first.
std::vector<const MKTK_component_s*> simulation_part_components(const MKTK_model_s* model);
}  // namespace host::cam

// The model's part facets as it was given them (MKTK_AddPart), one vertex
// per triangle corner, arrays in the pool (freed with it); normals one per
// facet. Answers the facet count (0 without a part).
int MKTK_GetZQPartFac(const MKTK_model_s* model, CMEM_pool_s* pool, MKTK_facet_mesh_s* mesh);

// The simulation kernel's facets of solid bodies at a facet tolerance: one
// set per body with faces (its faces as the core prepares them: vertices, 3
// doubles each, and facet vertex index triples), of type 0 (solid). Answers
// 0; 1 (no sets) for a tolerance that is not above 0 or not finite.
struct SIM_KIM_facet_set_s {
  std::vector<double> vertices;
  std::vector<int> facets;
  int type = 0;
  int facet_count() const { return int(facets.size() / 3); }
};
int SIM_KIM_facet_solids(const tag_t* bodies, int count, double tolerance, std::vector<SIM_KIM_facet_set_s>* sets);
