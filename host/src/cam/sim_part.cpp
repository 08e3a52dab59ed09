/*
 * Builds facet geometry for a simulated part along two separate routes. In the first, a component
 * owns its geometries, and each geometry collects triangles as a flat list of nine floats apiece;
 * the pointers handed out stay valid until the component is deleted. In the second, solid bodies
 * are turned into facet sets of vertices and corner indices, one set for each body that yields a
 * triangle.
 */
#include "host/cam/sim_part.hpp"

#include <cmath>

#include "adapters.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/pool.hpp"

MKTK_component_s* MKTK_CreateComponent() { return new MKTK_component_s; }

void MKTK_DeleteComponent(MKTK_component_s* component) { delete component; }

MKTK_geometry_s* MKTK_CreateGeometry(MKTK_component_s* component) {
  if (!component) return nullptr;
  component->geometries.push_back(std::make_unique<MKTK_geometry_s>());
  return component->geometries.back().get();
}

void MKTK_SetGeomType(MKTK_geometry_s* geometry, int type) {
  if (geometry) geometry->type = type;
}

int MKTK_AddZQFacets(MKTK_geometry_s* geometry, int facet_count, const int* facets, int vertex_count,
                     const double* vertices, const double* /*normals*/, bool reversed, int option) {
  // The arguments and then all the indices are checked before anything is appended, so a return of
  // 1 leaves the geometry as it was.
  if (!geometry || facet_count < 0 || vertex_count < 0 || (facet_count > 0 && (!facets || !vertices))) return 1;
  for (int i = 0; i < 3 * facet_count; ++i)
    if (facets[i] < 0 || facets[i] >= vertex_count) return 1;
  for (int f = 0; f < facet_count; ++f) {
    // Reversing swaps the second and third corners, so facet 4, 5, 6 is stored as 4, 6, 5 and its
    // winding turns round.
    const int order[3] = {0, reversed ? 2 : 1, reversed ? 1 : 2};
    for (const int k : order) {
      const int v = facets[3 * f + k];
      for (int c = 0; c < 3; ++c) geometry->triangles.push_back(float(vertices[3 * v + c]));
    }
  }
  geometry->additions.push_back({facet_count, reversed, option});
  return 0;
}

void MKTK_AddPreparedFacets(MKTK_geometry_s* geometry, const std::vector<float>& triangles) {
  if (!geometry) return;
  // A trailing part of a triangle is dropped: 20 floats give 20 / 9 * 9 = 18, which is two
  // triangles.
  geometry->triangles.insert(geometry->triangles.end(), triangles.begin(),
                             triangles.begin() + std::ptrdiff_t(triangles.size() / 9 * 9));
}

int SIM_KIM_facet_solids(const tag_t* bodies, int count, double tolerance, std::vector<SIM_KIM_facet_set_s>* sets) {
  if (sets) sets->clear();
  // The negated comparison also turns away NaN, which a plain tolerance <= 0 would let through.
  if (!sets || !(tolerance > 0) || !std::isfinite(tolerance)) return 1;
  for (int b = 0; b < count && bodies; ++b) {
    const std::vector<tag_t> faces = KJ_BODY_ask_faces(bodies[b]);
    if (faces.empty()) continue;
    host::PoolGuard pool("SIM_KIM: solid facets");
    RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
    if (!list) continue;
    for (const tag_t face : faces) CAMGEOM_append_item(list, face);
    const double up[3] = {0, 0, 1};
    const std::vector<float> triangles = IPW_MODEL_prepare_facets(list, up, true, true, false, tolerance);
    if (triangles.size() < 9) continue;
    SIM_KIM_facet_set_s set;
    const std::size_t corners = triangles.size() / 9 * 3;
    set.vertices.assign(triangles.begin(), triangles.begin() + std::ptrdiff_t(3 * corners));
    // Corners are not shared between triangles, so the indices simply count up: 18 floats make 6
    // vertices and facets 0 to 5.
    for (std::size_t v = 0; v < corners; ++v) set.facets.push_back(int(v));
    sets->push_back(std::move(set));
  }
  return 0;
}
