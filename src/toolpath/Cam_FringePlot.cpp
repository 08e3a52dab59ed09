/*
 * Colours an in-process workpiece by its remaining thickness over the part. Compute picks a
 * distance source by mode, has the simulation mesh the workpiece with one scalar per vertex, turns
 * that mesh into a facet model and writes the scalars as its colour map. Display then builds the
 * bands, the colour mapping and the legend from the tolerances and the extremes Compute found, so
 * Compute has to come first. Facet bodies and kernel calls use kernel units while the simulation's
 * mesh uses part units, and the two scale factors read in the constructor convert between them.
 */
#include "toolpath/Cam_FringePlot.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "host/cam/cam_geometry.hpp"
#include "host/cam/face_boundary.hpp"
#include "host/cam/facets.hpp"
#include "host/cam/sim_part.hpp"
#include "host/cam/topol_range.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/occurrence.hpp"
#include "host/om/object_model.hpp"
#include "host/pool.hpp"
#include "host/units.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/message.hpp"
#include "host/uifw.hpp"
#include "host/cam/mf_debug_core.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "toolpath/ui_verify_utils.hpp"

namespace ZQS::Cam {

namespace {

constexpr const char* kFringeSourceFile = "Cam_FringePlot";
// The named colours of the seven bands, gouge first.
constexpr int kFringeNamedColours[FringePlot_kColours] = {223, 243, 233, 253, 218, 273, 263};
// Errors of the material-removal library: Compute keeps what exists.
constexpr int kFringeFirstEngineError = 3295000;
// Both ends belong to the range; Compute reports a code inside it and goes on, and throws a code
// outside it to its caller.
constexpr int kFringeLastEngineError = 3299999;
// The facet model's name (the host's facet library refuses an empty one).
constexpr const char* kFringeModelName = "IPW thickness";

struct FringeVec {
  double x = 0, y = 0, z = 0;
};
FringeVec fringe_vec(const double p[3]) { return {p[0], p[1], p[2]}; }
FringeVec operator-(FringeVec a, FringeVec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double fringe_dot(FringeVec a, FringeVec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double fringe_length(FringeVec a) { return std::sqrt(fringe_dot(a, a)); }

// The facet library's mesh readers over the plot's mesh.
int fringe_read_vertex(int index, double point[3], void* client) {
  const auto* mesh = static_cast<const MKTK_ZQFacetsWithScalar_t*>(client);
  if (index < 0 || index >= mesh->vertex_count) return 1;
  for (int c = 0; c < 3; ++c) point[c] = mesh->vertices[3 * index + c];
  return 0;
}
int fringe_read_normal(int index, double normal[3], void* client) {
  const auto* mesh = static_cast<const MKTK_ZQFacetsWithScalar_t*>(client);
  if (index < 0 || index >= mesh->normal_count) return 1;
  for (int c = 0; c < 3; ++c) normal[c] = mesh->normals[3 * index + c];
  return 0;
}
// A corner has separate vertex and normal indices, so vertices can share a position and still
// differ in normal.
int fringe_read_facet(int index, int vertices[3], int normals[3], void* client) {
  const auto* mesh = static_cast<const MKTK_ZQFacetsWithScalar_t*>(client);
  if (index < 0 || index >= mesh->facet_count) return 1;
  for (int c = 0; c < 3; ++c) {
    vertices[c] = mesh->facet_vertices[3 * index + c];
    normals[c] = mesh->facet_normals[3 * index + c];
  }
  return 0;
}

// The tree distance: the vertex (part units) taken to kernel units, the
// closest point of the tree's facets, and back; no sign.
struct FringeTreeDistance {
  const ZQS::ModlFacet::ObbtBuilder* tree;
  double part_to_kernel;
  double kernel_to_part;
};
bool fringe_tree_distance(void* data, const double point[3], double* distance, double closest[3],
                          double direction[3]) {
  const auto* d = static_cast<const FringeTreeDistance*>(data);
  // A missing tree is no error: every point then simply has no answer, which is what happens when
  // no part facets could be made.
  if (!d || !d->tree) return false;
  const double kernel[3] = {point[0] * d->part_to_kernel, point[1] * d->part_to_kernel, point[2] * d->part_to_kernel};
  double near[3];
  // The tree answers a squared distance, and a negative one means failure. It must be tested
  // before the square root, and the scale is applied after the root because it is a factor for
  // lengths.
  const double squared = d->tree->ClosestPoint(kernel, near, direction);
  if (squared < 0) return false;
  *distance = std::sqrt(squared) * d->kernel_to_part;
  for (int c = 0; c < 3; ++c) closest[c] = near[c] * d->kernel_to_part;
  return true;
}

// The kernel distance: the first part body's range (an occurrence through
// its prototype: solid occurrences stand where their prototype stands in
// this host, so the point needs no placement undone), the point taken to
// kernel units and the answer back; negative inside the body.
struct FringeKernelDistance {
  const std::vector<tag_t>* bodies;
  double part_to_kernel;
  double kernel_to_part;
};
bool fringe_kernel_distance(void* data, const double point[3], double* distance, double closest[3],
                            double direction[3]) {
  const auto* d = static_cast<const FringeKernelDistance*>(data);
  if (!d || !d->bodies || d->bodies->empty()) return false;
  tag_t body = d->bodies->front();
  if (OCC_is_occurrence_p(body)) body = OCC_ask_prototype_of_occ_p(body);
  const double kernel[3] = {point[0] * d->part_to_kernel, point[1] * d->part_to_kernel, point[2] * d->part_to_kernel};
  double range = 0, near[3] = {0, 0, 0};
  bool inside = false;
  // The range has no sign of its own; inside turns it negative. With a range of 0.002 and a factor
  // of 1000, a point inside the body gets -2 and one outside gets 2.
  if (KJ_TOPOL_range_vector(body, kernel, &range, near, &inside) != 0) return false;
  *distance = (inside ? -range : range) * d->kernel_to_part;
  double length = 0;
  for (int c = 0; c < 3; ++c) {
    closest[c] = near[c] * d->kernel_to_part;
    // The direction runs from the point to the closest point, in part units, and is made a unit
    // vector below. A point lying on the surface has length 0 and gets a zero direction instead of
    // a division by zero.
    direction[c] = closest[c] - point[c];
    length += direction[c] * direction[c];
  }
  length = std::sqrt(length);
  for (int c = 0; c < 3; ++c) direction[c] = length > 0 ? direction[c] / length : 0.0;
  return true;
}

// A mesh of float triangles (9 per triangle) as facet-library readers.
struct FringeTriangles {
  const std::vector<float>* triangles;
  double scale;
};
int fringe_triangle_vertex(int index, double point[3], void* client) {
  const auto* t = static_cast<const FringeTriangles*>(client);
  if (index < 0 || std::size_t(3 * index + 2) >= t->triangles->size()) return 1;
  for (int c = 0; c < 3; ++c) point[c] = double((*t->triangles)[std::size_t(3 * index + c)]) * t->scale;
  return 0;
}
int fringe_triangle_normal(int index, double normal[3], void*) {
  // The mesh is declared with a single normal, so index 0 is the only one there is and all corners
  // refer to it.
  if (index != 0) return 1;
  normal[0] = normal[1] = 0;
  normal[2] = 1;
  return 0;
}
int fringe_triangle_facet(int index, int vertices[3], int normals[3], void* client) {
  const auto* t = static_cast<const FringeTriangles*>(client);
  // The last float of the triangle must exist. Facet 2 needs index 9 * 2 + 8 = 26, so at least 27
  // floats, and its corners are the vertices 6, 7 and 8.
  if (index < 0 || std::size_t(9 * index + 8) >= t->triangles->size()) return 1;
  for (int c = 0; c < 3; ++c) {
    vertices[c] = 3 * index + c;
    normals[c] = 0;
  }
  return 0;
}

// A facet body "part_body" of float triangles (part units) in kernel units;
// NULL_TAG when there are none or the facet library refuses them.
tag_t fringe_facet_body(const std::vector<float>& triangles, double part_to_kernel) {
  if (triangles.size() < 9) return NULL_TAG;
  const tag_t facets = FACET_create_model(PART_ask_work_part(), "part_body");
  if (facets == NULL_TAG) return NULL_TAG;
  FringeTriangles client{&triangles, part_to_kernel};
  // Whole triangles only: 20 floats give 2 triangles and 6 vertices, and the two floats left over
  // are not read.
  const int count = int(triangles.size() / 9);
  if (FACET_topol_add_facets_from_mesh_def(facets, count, 3 * count, 1, fringe_triangle_vertex,
                                           fringe_triangle_normal, fringe_triangle_facet, &client) != 0) {
    OBJ_delete(facets);  // the body made so far goes
    return NULL_TAG;
  }
  return facets;
}

// The simulation's progress hooks: sub-steps of the plot's step, and the
// host's abort flag (taken when it shows).
int fringe_progress_begin(void* data, int units) {
  return PROGRESS_create_step(*static_cast<const int*>(data), "Calculate thickness by color", units);
}
void fringe_progress_advance(void*, int sub_step, int units) { PROGRESS_advance(sub_step, units); }
void fringe_progress_end(void*, int sub_step) { PROGRESS_delete_step(sub_step); }
// Clearing the flag makes one request count once: the next call answers false unless the user asks
// again.
bool fringe_progress_abort(void*) {
  if (ABORT_ask_flag_status() == 0) return false;
  ABORT_clear_abort();
  return true;
}

}  // namespace

std::vector<double> FringePlot_boundaries(double minimum, double maximum, double first_tolerance,
                                          double second_tolerance, int colours) {
  if (colours < 2) return {};
  std::vector<double> b(std::size_t(colours) + 1);
  // Without a gouge beyond the first tolerance, the lowest boundary mirrors the maximum: a minimum
  // of 0 and a maximum of 3 start the scale at -3.
  b[0] = minimum < -first_tolerance ? minimum : -maximum;
  b[1] = -first_tolerance;
  b[2] = second_tolerance;
  const double step = colours < 4 ? 0.0 : (maximum - second_tolerance) / (colours - 2);
  for (int i = 1; i <= colours - 2; ++i) b[std::size_t(2 + i)] = second_tolerance + i * step;
  return b;
}

FringePlot_scale_s FringePlot_smooth(const FringePlot_scale_s& bands, int sub_steps) {
  FringePlot_scale_s out;
  const std::size_t n = bands.colours.size();
  // Bands that cannot be divided come back unchanged, also when the boundaries are not exactly one
  // more than the colours; the loops below index boundaries[j + 1] and rely on that.
  if (sub_steps < 2 || n == 0 || bands.boundaries.size() != n + 1) return bands;
  for (std::size_t j = 0; j < n; ++j)
    for (int k = 0; k < sub_steps; ++k)
      out.boundaries.push_back(bands.boundaries[j] + k * (bands.boundaries[j + 1] - bands.boundaries[j]) / sub_steps);
  out.boundaries.push_back(bands.boundaries[n]);
  // Half a band of the first colour, a blend between each pair of
  // neighbours, half a band of the last colour.
  const int half = sub_steps / 2;
  // The colours are shifted by half a band against the boundaries, so a band's pure colour falls
  // in its middle. For 7 bands and 4 sub-steps this gives 2 + 6 * 4 + 2 = 28 colours for 29
  // boundaries; with an odd number of sub-steps the last half band takes the extra one.
  for (int k = 0; k < half; ++k) out.colours.push_back(bands.colours[0]);
  for (std::size_t j = 0; j + 1 < n; ++j)
    for (int s = 0; s < sub_steps; ++s) {
      std::array<double, 3> c{};
      for (int i = 0; i < 3; ++i)
        c[std::size_t(i)] = bands.colours[j][std::size_t(i)] +
                            s * (bands.colours[j + 1][std::size_t(i)] - bands.colours[j][std::size_t(i)]) / sub_steps;
      out.colours.push_back(c);
    }
  for (int k = 0; k < sub_steps - half; ++k) out.colours.push_back(bands.colours[n - 1]);
  return out;
}

// Sends a ray from K through P to the edge LM, interpolates the scalar there between l and m, and
// then scales linearly between K and that point. For K (0,0,0), L (2,0,0), M (0,2,0) with scalars
// 1, 3, 5 and P (0.5,0.5,0), the ray meets the edge halfway at 4, P is half the way there, and the
// value is 2.5.
bool FringePlot_interpolate(const double K[3], const double L[3], const double M[3], double k, double l, double m,
                            const double P[3], double* value) {
  constexpr double kTolerance = 1e-10;
  const FringeVec vk = fringe_vec(K), vl = fringe_vec(L), vm = fringe_vec(M), vp = fringe_vec(P);
  const FringeVec ray = vp - vk;
  const double to_point = fringe_length(ray);
  const FringeVec edge = vm - vl;
  const double edge_length = fringe_length(edge);
  if (edge_length < kTolerance) return false;
  // The point on K itself takes K's scalar (the ray has no direction).
  if (to_point < kTolerance) {
    if (value) *value = k;
    return true;
  }
  // Inside the facet the way from K to the edge is no longer than the longer side at K; the factor
  // 1.5 leaves slack before a hit is refused.
  const double reach = 1.5 * std::max(fringe_length(vl - vk), fringe_length(vm - vk));
  const FringeVec u{ray.x / to_point, ray.y / to_point, ray.z / to_point};
  const FringeVec w{edge.x / edge_length, edge.y / edge_length, edge.z / edge_length};
  const double cosine = fringe_dot(u, w);
  // Nearly parallel lines have no usable crossing, and the denominator 1 - cosine * cosine would
  // come close to zero.
  if (std::fabs(cosine) > 0.999999) return false;
  // Closest approach of K + f u and L + e w.
  const FringeVec r = vk - vl;
  const double d = fringe_dot(u, r), g = fringe_dot(w, r);
  const double denominator = 1.0 - cosine * cosine;
  const double f = (cosine * g - d) / denominator;
  const double e = (g - cosine * d) / denominator;
  // f is the distance along the ray and e the one along the edge. A negative f means P lies on the
  // far side of K from the edge; an e outside the edge means the ray misses it.
  if (f < 0.0 || f > reach || e < 0.0 || e > edge_length) return false;
  if (f < kTolerance) return false;
  const double result = e > 1e-6 ? k + ((m - l) * e / edge_length + l - k) * to_point / f : k;
  if (value) *value = result;
  return true;
}

// The sign is clear when all three scalars agree, with zero counted as positive. Mixed signs are
// settled by the interpolated value at P, and a failed interpolation counts as positive.
int FringePlot_facet_sign(const double K[3], const double L[3], const double M[3], double k, double l, double m,
                          const double P[3]) {
  if (k >= 0 && l >= 0 && m >= 0) return 1;
  if (k < 0 && l < 0 && m < 0) return -1;
  double value = 0;
  if (FringePlot_interpolate(K, L, M, k, l, m, P, &value) && value < 0) return -1;
  return 1;
}

// Errors in here are reported and not thrown on, so construction completes even if some later
// members were not set from the input.
FringePlot::FringePlot(const ANALYZE_IPW_input_data_s& input) {
  platform::callback_boundary(kFringeSourceFile, __LINE__, [&] {
    // What this plot makes, from the input: a facet model when none is
    // given, part facet bodies when none are given.
    m_madeFacetModel = input.facet_model == 0;
    m_madePartFacetBodies = input.part_facet_body_count == 0;
    m_rootPart = PART_ask_work_part();
    PART_ask_ps_scale_factors(m_rootPart, &m_kernelToPart, &m_partToKernel);
    // Saved because Display changes both settings; the destructor puts them back.
    m_savedDisplayMode = VIEW_ask_work_display_mode();
    m_savedRenderingStyle = VIEW_ask_work_rendering_style();
    m_simulation = input.simulation;
    m_facetModel = input.facet_model;
    if (input.part_facet_body_count > 0 && input.part_facet_bodies)
      m_partFacetBodies.assign(input.part_facet_bodies, input.part_facet_bodies + input.part_facet_body_count);
    if (input.part_body_count > 0 && input.part_bodies)
      m_partBodies.assign(input.part_bodies, input.part_bodies + input.part_body_count);
    m_distanceMode = input.distance_mode;
    m_firstTolerance = input.first_tolerance;
    m_secondTolerance = input.second_tolerance;
    m_partSolidHandling = input.part_solid_handling;
    // The merge type read here is used again in Compute, where the value 2 in distance mode 1 adds
    // the part's facets to the simulation.
    m_meshingParams = MKTK_MeshingParams_t{0, 1, false, FRINGEPLOT_MERGE_ENGINE_ask_merge_type()};
    // The named colours are translated to the closest ones of the displayed part once, at
    // construction, and keep their order, so index 0 stays the gouge colour.
    for (const int named : kFringeNamedColours) m_colours.push_back(COLOR_ask_closest_color_in_displayed_part(named));
    m_legendControl = CCD_ask_vis_color_legend_control() != 0 ? 1 : 0;
    m_name = input.name && *input.name ? input.name : FringePlot_kDefaultName;
  }, platform::report);
}

FringePlot::~FringePlot() {
  MKTK_FreeZQFacets(&m_mesh);
  free_scale();
  VIEW_set_work_rendering_style(m_savedRenderingStyle);
  VIEW_set_work_display_mode(m_savedDisplayMode);
  // Every part facet body once: given ones were handed over.
  std::vector<tag_t> bodies = m_partFacetBodies;
  std::sort(bodies.begin(), bodies.end());
  // Sorting brings equal tags together for unique, so a body listed twice is deleted once. The
  // exists test covers bodies that were deleted elsewhere in the meantime.
  bodies.erase(std::unique(bodies.begin(), bodies.end()), bodies.end());
  for (const tag_t body : bodies)
    if (body != NULL_TAG && host::geom::exists(body)) OBJ_delete(body);
  // Unlike the part facet bodies, a facet model given in the input stays; only one made by this
  // plot is deleted.
  if (m_madeFacetModel && m_facetModel != NULL_TAG && host::geom::exists(m_facetModel)) OBJ_delete(m_facetModel);
}

void FringePlot::build_facet_model() {
  // An existing model, given or from an earlier call, is never replaced, and an empty mesh makes
  // none.
  if (m_facetModel != NULL_TAG || m_mesh.facet_count <= 0) return;
  CERR_raise_on_abort();
  const tag_t model = FACET_create_model(PART_ask_work_part(), kFringeModelName);
  if (model == NULL_TAG) return;
  // Stored before the facets are added, so that if adding them throws, Compute's handler finds the
  // model and deletes it.
  m_facetModel = model;
  m_madeFacetModel = true;
  if (FACET_topol_add_facets_from_mesh_def(model, m_mesh.facet_count, m_mesh.vertex_count, m_mesh.normal_count,
                                           fringe_read_vertex, fringe_read_normal, fringe_read_facet, &m_mesh) != 0) {
    // A mesh the facet library refuses makes no model.
    OBJ_delete(model);
    m_facetModel = NULL_TAG;
    return;
  }
  FACET_hide_smooth_edges(model, 0.1);
}

void FringePlot::make_part_facet_bodies() {
  // One facet body per part body, in kernel units, at the CAM faceting
  // tolerance of the part's units.
  const double tolerance = PART_ask_units() == PART_UNITS_INCH ? 0.0015 : 0.0381;
  for (const tag_t body : m_partBodies) {
    // A pool per body: the list lives in it and is released at the end of each pass, also on the
    // continue.
    platform::PoolGuard pool("FringePlot: part facets");
    RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
    if (!list) continue;
    CAMGEOM_append_item(list, body);
    const double up[3] = {0, 0, 1};
    const tag_t facets = fringe_facet_body(IPW_MODEL_prepare_facets(list, up, true, true, true, tolerance),
                                           m_partToKernel);
    if (facets != NULL_TAG) m_partFacetBodies.push_back(facets);
  }
}

void FringePlot::facet_simulation_part() {
  // The simulation's own part facets become the one part facet body.
  platform::PoolGuard pool("FringePlot: simulation part");
  MKTK_facet_mesh_s part;
  if (MKTK_GetZQPartFac(m_simulation, pool.get(), &part) <= 0) return;
  // Copied out of the pool's mesh as a plain run of floats, three per vertex, which
  // fringe_facet_body reads as nine per triangle.
  const std::vector<float> triangles(part.vertices, part.vertices + 3 * std::size_t(part.vertex_count));
  const tag_t facets = fringe_facet_body(triangles, m_partToKernel);
  if (facets == NULL_TAG) return;
  FACET_hide_smooth_edges(facets, 0.1);
  m_partFacetBodies.push_back(facets);
}

// Adds a part to the simulation and answers whether it did. The component is owned by the smart
// pointer until MKTK_AddPart takes it, so the early returns delete it.
bool FringePlot::add_part_facet_bodies(tag_t geometry) {
  // One new component of one geometry: the operation's part geometry as the
  // core prepares it, else the facets of every part facet body.
  std::unique_ptr<MKTK_component_s, void (*)(MKTK_component_s*)> component(MKTK_CreateComponent(),
                                                                         MKTK_DeleteComponent);
  MKTK_geometry_s* part = MKTK_CreateGeometry(component.get());
  if (geometry != NULL_TAG) {
    platform::PoolGuard pool("IPWDSP_mill: Temporary geometry pool");
    RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
    if (!list) return false;
    CAMGEOM_append_item(list, geometry);
    const double up[3] = {0, 0, 1};
    MKTK_AddPreparedFacets(part, IPW_MODEL_prepare_facets(list, up, true, true, false, 0.0));
  } else {
    for (const tag_t body : m_partFacetBodies) {
      const std::vector<double>* vertices = host::cam::facet_model_vertices(body);
      const std::vector<int>* facets = host::cam::facet_model_facets(body);
      if (!vertices || !facets || facets->size() < 3) continue;
      std::vector<double> in_part(vertices->size());
      // Facet bodies hold kernel units and the simulation works in part units, hence the scaled
      // copy; the facet indices are passed on unchanged.
      for (std::size_t i = 0; i < vertices->size(); ++i) in_part[i] = (*vertices)[i] * m_kernelToPart;
      MKTK_AddZQFacets(part, int(facets->size() / 3), facets->data(), int(in_part.size() / 3), in_part.data(), nullptr,
                       m_geometryType != 1, 200);
    }
    MKTK_SetGeomType(part, m_geometryType);
  }
  // Geometry without facets adds nothing.
  if (part->triangles.empty()) return false;
  MKTK_AddPart(m_simulation, component.release());
  return true;
}

bool FringePlot::add_faceted_solids() {
  // The part bodies faceted at the first tolerance: every set of more than
  // two facets joins one new component and geometry.
  std::vector<SIM_KIM_facet_set_s> sets;
  // The first tolerance serves as the faceting tolerance here, so it affects the accuracy of the
  // part as well as the colour bands.
  if (SIM_KIM_facet_solids(m_partBodies.data(), int(m_partBodies.size()), m_firstTolerance, &sets) != 0)
    return false;
  std::unique_ptr<MKTK_component_s, void (*)(MKTK_component_s*)> component(MKTK_CreateComponent(),
                                                                         MKTK_DeleteComponent);
  MKTK_geometry_s* part = MKTK_CreateGeometry(component.get());
  for (const SIM_KIM_facet_set_s& set : sets) {
    if (set.facet_count() <= 2) continue;
    MKTK_AddZQFacets(part, set.facet_count(), set.facets.data(), int(set.vertices.size() / 3), set.vertices.data(),
                     nullptr, false, 200);
    MKTK_SetGeomType(part, set.type);
  }
  if (part->triangles.empty()) return false;
  MKTK_AddPart(m_simulation, component.release());
  return true;
}

void FringePlot::add_part_for_own_distances(ZQS::PARAM* operation, tag_t geometry) {
  // With handling 0 the operation's own part is tried first; if that adds nothing, control falls
  // through to the facet bodies and then to the part bodies. Handling 1 goes only to the faceted
  // solids and has no fallback.
  if (m_partSolidHandling == 0 && UI_VERIFY_add_part_to_simulation(m_simulation, operation, false, 0.0)) return;
  if (m_partSolidHandling == 1) {
    add_faceted_solids();
  } else if (!m_partFacetBodies.empty()) {
    add_part_facet_bodies(geometry);
  } else if (!m_partBodies.empty()) {
    // Facet bodies are needed only without a geometry, because add_part_facet_bodies otherwise
    // takes its facets from the geometry.
    if (geometry == NULL_TAG) make_part_facet_bodies();
    add_part_facet_bodies(geometry);
  }
}

void FringePlot::build_trees() {
  for (const tag_t body : m_partFacetBodies) {
    auto tree = std::make_unique<ZQS::ModlFacet::ObbtBuilder>(body);
    tree->BuildTree(13, 50);
    m_trees.push_back(std::move(tree));
  }
}

// Answers whether there is a facet model to show afterwards. Errors are thrown to the caller,
// except those of the material-removal library.
bool FringePlot::Compute(ZQS::PARAM* operation, const double* transform) {
  if (transform) {
    std::array<double, 16> product{};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 4; ++i)
          product[std::size_t(4 * r + c)] += transform[4 * r + i] * m_transform[std::size_t(4 * i + c)];
    m_transform = product;
    m_hasTransform = true;
  }
  tag_t geometry = NULL_TAG;
  const bool has_geometry = operation && SIM_KIM_find_geometry_of_operation(operation, 3000, &geometry);
  if (has_geometry) m_geometryType = MKTK_ask_geom_type(geometry);
  if (m_partFacetBodies.empty() && m_partBodies.empty() && !has_geometry) {
    mtWarningDialog("Show Thickness", {"No part geometry has been specified.",
                                       "At least a part geometry must be specified\nto show IPW thickness."});
    return false;
  }
  // The user may interrupt the calculation; the indicator and the level found
  // come back on every way out.
  platform::WorkingIndicatorOn working;
  platform::AbortLockLevel interruptible(0);
  m_progress = PROGRESS_create_step(0, "Calculate thickness by color", 100);
  const MKTK_progress_hooks_s hooks{&m_progress, fringe_progress_begin, fringe_progress_advance, fringe_progress_end,
                                    fringe_progress_abort};
  if (m_simulation) MKTK_InitProgressCB(m_simulation, &hooks);
  // Remembers whether a model existed before this call, so that the error handler deletes only one
  // made here.
  const bool had_model = m_facetModel != NULL_TAG;
  // May run more than once: the exchange leaves 0 behind, so the step is deleted a single time. It
  // also takes back the hooks, which are a local of this call.
  auto end_progress = [&] {
    if (m_simulation) MKTK_InitProgressCB(m_simulation, nullptr);
    if (m_progress != 0) PROGRESS_delete_step(std::exchange(m_progress, 0));
  };
  try {
    // Two levels of handling: the inner one filters the library's errors and lets the work go on,
    // while its other errors and those of the steps after it reach the outer one, which cleans up.
    try {
      MKTK_distance_fn distance = nullptr;
      void* distance_data = nullptr;
      FringeTreeDistance tree_distance{nullptr, m_partToKernel, m_kernelToPart};
      FringeKernelDistance kernel_distance{&m_partBodies, m_partToKernel, m_kernelToPart};
      if (m_distanceMode == 1) {
        // Part facet bodies from the part bodies, else from the simulation's
        // own part; a tree over each.
        if (m_partFacetBodies.empty()) {
          if (!m_partBodies.empty())
            make_part_facet_bodies();
          else if (m_simulation && MKTK_HasPart(m_simulation))
            facet_simulation_part();
        }
        build_trees();
        // Without trees the pointer stays null and fringe_tree_distance answers false for each
        // point.
        tree_distance.tree = m_trees.empty() ? nullptr : m_trees.back().get();
        distance = fringe_tree_distance;
        distance_data = &tree_distance;
      } else if (m_distanceMode == 2) {
        distance = fringe_kernel_distance;
        distance_data = &kernel_distance;
      }
      CERR_raise_on_abort();
      if (m_simulation) {
        const bool has_part = MKTK_HasPart(m_simulation);
        if (m_distanceMode == 0 && !has_part)
          add_part_for_own_distances(operation, geometry);  // the simulation's part measures
        else if (m_distanceMode == 1 && m_meshingParams.merge_type == 2 && !has_part)
          add_part_facet_bodies(geometry);
        // Other modes make no mesh.
        if (m_distanceMode >= 0 && m_distanceMode <= 2)
          MKTK_GetZQIPWFacWithScalar(m_simulation, &m_meshingParams, distance, distance_data, &m_mesh);
      } else if (m_facetModel == NULL_TAG) {
        end_progress();
        return false;
      } else {
        // A given facet model without a simulation is used as it stands.
        end_progress();
        return true;
      }
    } catch (...) {
      // The throw below leaves the inner handler and lands in the outer one, since this block is
      // nested in the outer try.
      const host::Error error = platform::to_severe(std::current_exception(), kFringeSourceFile, __LINE__);
      if (error.code() < kFringeFirstEngineError || error.code() > kFringeLastEngineError) throw error;
      ERROR_report(error);  // the engine's error: go on with what exists
    }
    end_progress();
    build_facet_model();
    if (m_mesh.vertex_count > 0 && m_mesh.scalars && m_mesh.scalar_index) {
      for (int v = 0; v < m_mesh.vertex_count; ++v) {
        // Vertices refer to scalars by index. Those with an index out of range are left out of the
        // extremes, so they cannot stretch the scale.
        const int s = m_mesh.scalar_index[v];
        if (s < 0 || s >= m_mesh.scalar_count) continue;
        m_minimum = std::min(m_minimum, double(m_mesh.scalars[s]));
        m_maximum = std::max(m_maximum, double(m_mesh.scalars[s]));
      }
    }
    write_colour_map();
  } catch (...) {
    const host::Error error = platform::to_severe(std::current_exception(), kFringeSourceFile, __LINE__);
    end_progress();
    // Only a model made during this call goes; one that was given or came from an earlier Compute
    // survives the error.
    if (!had_model && m_madeFacetModel && m_facetModel != NULL_TAG) {
      if (host::geom::exists(m_facetModel)) OBJ_delete(m_facetModel);
      m_facetModel = NULL_TAG;
    }
    throw error;
  }
  end_progress();
  return m_facetModel != NULL_TAG;
}

void FringePlot::write_colour_map() {
  if (m_facetModel == NULL_TAG || m_mesh.vertex_count <= 0 || !m_mesh.scalars || !m_mesh.scalar_index) return;
  int map = 0;
  // A colour map already on the model is reused; one is created only when asking for it fails.
  if (FACET_ask_color_map(m_facetModel, &map) != 0 && FACET_create_color_map(m_facetModel, &map) != 0) return;
  // One scalar per vertex, in kernel units.
  std::vector<double> scalars(std::size_t(m_mesh.vertex_count), 0.0);
  for (int v = 0; v < m_mesh.vertex_count; ++v) {
    const int s = m_mesh.scalar_index[v];
    // A vertex without a valid scalar keeps the initial 0.0, so the array still has one value for
    // each vertex.
    if (s >= 0 && s < m_mesh.scalar_count) scalars[std::size_t(v)] = double(m_mesh.scalars[s]) * m_partToKernel;
  }
  FACET_set_color_map_scalars(m_facetModel, m_mesh.vertex_count, scalars.data());
}

// Can be called repeatedly, as build_scale and the destructor do: the handles are exchanged for 0
// before deletion, so nothing is deleted twice.
void FringePlot::free_scale() {
  if (m_colourMapping != 0) DSS_PART_delete_scalar_color_mapping(m_rootPart, std::exchange(m_colourMapping, 0));
  m_legendData = {};
  m_legendAttributes = {};
  if (m_legend != 0) LEGEND_delete_legend(std::exchange(m_legend, 0));
}

void FringePlot::build_scale() {
  FringePlot_scale_s bands;
  bands.boundaries =
      FringePlot_boundaries(m_minimum, m_maximum, m_firstTolerance, m_secondTolerance, FringePlot_kColours);
  for (const int colour : m_colours) {
    int rgb[3] = {0, 0, 0};
    COLOR_ask_rgb(colour, rgb);
    bands.colours.push_back({rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0});
  }
  // The previous legend, mapping and data go before the new ones are made.
  free_scale();
  m_legendAttributes = WJ_SF_LEGEND_attr_s{};
  m_legendAttributes.style[0] = 57;
  m_legendAttributes.style[1] = 15;
  // The legend keeps the boundaries of the plain bands even when the colours are smoothed; only
  // m_legendData takes the finer division.
  m_legendAttributes.boundaries = bands.boundaries;
  const int layout[4] = {3, 60, 3, 30};
  std::copy(layout, layout + 4, m_legendAttributes.layout);
  m_legendAttributes.smooth = m_legendControl == 1;
  m_legendData = m_legendControl == 1 ? FringePlot_smooth(bands, FringePlot_kSubSteps) : bands;
  // The part's scalar colouring and the facet model's colour mapping: the
  // lower boundary and the colour of each band shown.
  CGP_part_attr_s part;
  part.scalar_values[0] = 2;
  part.scalar_values[1] = 28;
  part.boundaries = m_legendData.boundaries;
  part.colours = m_legendData.colours;
  part.bands = int(m_legendData.colours.size());
  CGP_scalar_color_attr_s mapping;
  if (!m_legendData.boundaries.empty())
    mapping.ranges.assign(m_legendData.boundaries.begin(), m_legendData.boundaries.end() - 1);
  mapping.colours = m_legendData.colours;
  m_colourMapping = DSS_PART_change_part_attr(m_rootPart, &part, 192, &mapping);
  m_legend = LEGEND_create_legend(&m_legendAttributes);
}

// Does nothing without a facet model, so it may be called before Compute has succeeded. The view
// settings it changes are restored only by the destructor.
void FringePlot::Display() {
  platform::callback_boundary(kFringeSourceFile, __LINE__, [&] {
    if (m_facetModel == NULL_TAG) return;
    VIEW_set_work_rendering_style(2);
    if (VIEW_ask_work_display_mode() != 3) VIEW_set_work_display_mode(3);
    // The scale and its legend are built only for this kind of body, and surface analysis is
    // switched on only if it reads as off.
    if (FACET_is_qy_body(m_facetModel)) {
      bool on = false;
      if (ES_read_srfanl(m_facetModel, &on) == 0 && !on) ES_write_srfanl(m_facetModel, true);
      build_scale();
    }
    FACET_redraw_model(m_facetModel);
    // Applied after the redraw, and only if a transform was given to Compute.
    if (m_hasTransform) FACET_set_display_transform(m_facetModel, m_transform.data());
  }, platform::report);
}

// Display runs build_scale again, which frees the old legend and mapping, so a switch between
// smooth and banded colours takes effect at once.
void FringePlot::SetLegendControl(int control) {
  m_legendControl = control;
  Display();
}

void FringePlot::EditOptions() {
  if (m_facetModel == NULL_TAG) return;
  platform::callback_boundary(kFringeSourceFile, __LINE__, [&] {
    FringePlotOptionsData data(this, PART_ask_work_part());
    // Cancelled, the dialog keeps the legend shown: it is no longer the
    // plot's to delete.
    if (UIFW_edit_command(FringePlot_kAnalysisDialog, &data) == UIFW_ANSWER_CANCEL) m_legend = 0;
  }, platform::report);
}

double FringePlot::GetContourTolerance() { return CCD_ask_vis_cont_curve_tolerance(); }

double FringePlot::GetThicknessAtPoint(int facet, double x, double y, double z) {
  return platform::callback_boundary(kFringeSourceFile, __LINE__, [&]() -> double {
    const double point[3] = {x, y, z};
    double distance = 0;
    if (!m_simulation || !MKTK_GetDistanceToPart(m_simulation, point, &distance)) return FringePlot_kNoThickness;
    // For geometry type 1 the simulation's distance gives only the size, and the sign is taken
    // from the scalars of the picked facet. A distance of 0.3 on a facet whose three scalars are
    // negative answers -0.3.
    if (m_geometryType != 1) return distance;
    if (facet < 0 || facet >= m_mesh.facet_count) return FringePlot_kNoThickness;
    double corners[3][3];
    double scalars[3];
    for (int c = 0; c < 3; ++c) {
      const int v = m_mesh.facet_vertices[3 * facet + c];
      // Both indices are checked before use; a facet with a corner that has no valid scalar
      // answers the no-thickness value instead of a guess.
      if (v < 0 || v >= m_mesh.vertex_count) return FringePlot_kNoThickness;
      const int s = m_mesh.scalar_index[v];
      if (s < 0 || s >= m_mesh.scalar_count) return FringePlot_kNoThickness;
      for (int i = 0; i < 3; ++i) corners[c][i] = m_mesh.vertices[3 * v + i];
      scalars[c] = m_mesh.scalars[s];
    }
    const int sign =
        FringePlot_facet_sign(corners[0], corners[1], corners[2], scalars[0], scalars[1], scalars[2], point);
    return sign * std::fabs(distance);
  }, platform::report_and_answer(FringePlot_kNoThickness));
}

// A null input gives a null plot. Otherwise the caller owns the returned object, and deleting it
// restores the view.
IFringePlot* FringePlot_Factory::Create(const ANALYZE_IPW_input_data_s* input) {
  if (!input) return nullptr;
  return new FringePlot(*input);
}

}  // namespace ZQS::Cam
