/*
 * Keeps, in slots of the host context, the state behind the facet model, legend, scalar colour and
 * progress step calls. A facet model starts empty under an entity tag, grows by meshes pulled
 * through reader callbacks, and can then be cut with rays, asked for facet planes and coloured by
 * scalars. Calls on a model go through one lookup that wants both a stored model and an existing
 * entity. A colour map has to be created before scalars are accepted. The host::cam functions read
 * the same state back, handing out pointers to the meshes instead of copies.
 */
#include "host/cam/facets.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "host/context.hpp"

namespace {

// The arrays are flat: vertex i takes vertices[3i] to [3i+2], and facet f takes facets[3f] to
// [3f+2]. facet_normals runs parallel to facets, so both keep the same length and corner k of
// facet f has its normal index at 3f+k.
struct FacetModel {
  // 0 means no map yet; real ids start at 1.
  int color_map = 0;
  std::vector<double> scalars;  // one per vertex once a map was set
  bool surface_analysis = false;
  bool has_transform = false;
  // Holds a caller's matrix only while has_transform is true.
  std::array<double, 16> transform{};
  std::vector<double> vertices;
  std::vector<double> normals;
  std::vector<int> facets;         // 3 vertex indices each
  std::vector<int> facet_normals;  // 3 normal indices each
  double smooth_edge_angle = -1.0;  // FACET_hide_smooth_edges; -1 until asked
};
// order lists the tags as they were created and is not pruned, so a tag in it may belong to an
// entity that no longer exists; model_of tells the difference.
struct FacetState {
  std::map<tag_t, FacetModel> models;
  std::vector<tag_t> order;
  int redraws = 0;
  int next_map = 1;
};
FacetState& facets_state() { return host::context().slot<FacetState>(); }

// Gives null for an unknown tag and for a model whose entity is gone, though its data is still in
// the map. The pointer survives the creation of other models, because std::map does not move its
// elements.
FacetModel* model_of(tag_t tag) {
  auto& models = facets_state().models;
  const auto it = models.find(tag);
  return it == models.end() || !host::geom::exists(tag) ? nullptr : &it->second;
}

}  // namespace

// A null or empty name gives NULL_TAG and creates nothing. The first argument is ignored.
tag_t FACET_create_model(tag_t, const char* name) {
  if (!name || !*name) return NULL_TAG;
  const tag_t tag = host::geom::create_entity(ENTITY_FACET_MODEL, 0, name);
  facets_state().models[tag] = FacetModel{};
  facets_state().order.push_back(tag);
  return tag;
}

int FACET_topol_add_facets_from_mesh_def(tag_t model, int facets, int vertices, int normals,
                                         FACET_vertex_reader_fn vertex, FACET_normal_reader_fn normal,
                                         FACET_facet_reader_fn facet, void* client) {
  // The mesh is collected in a separate FacetModel first, so a callback that reports failure or a
  // bad index leaves the real model as it was.
  FacetModel* m = model_of(model);
  if (!m || !vertex || !normal || !facet || facets < 0 || vertices < 0 || normals < 0) return 1;
  FacetModel add;
  add.vertices.reserve(std::size_t(vertices) * 3);
  for (int i = 0; i < vertices; ++i) {
    double p[3];
    if (vertex(i, p, client) != 0) return 1;
    add.vertices.insert(add.vertices.end(), p, p + 3);
  }
  for (int i = 0; i < normals; ++i) {
    double n[3];
    if (normal(i, n, client) != 0) return 1;
    add.normals.insert(add.normals.end(), n, n + 3);
  }
  add.facets.reserve(std::size_t(facets) * 3);
  for (int i = 0; i < facets; ++i) {
    int v[3], n[3];
    if (facet(i, v, n, client) != 0) return 1;
    // Indices are checked against the counts of this call, before they are shifted: with 4
    // vertices only 0 to 3 pass. A new facet therefore cannot refer to vertices added by an
    // earlier call.
    for (int k = 0; k < 3; ++k)
      if (v[k] < 0 || v[k] >= vertices || n[k] < 0 || n[k] >= normals) return 1;
    add.facets.insert(add.facets.end(), v, v + 3);
    add.facet_normals.insert(add.facet_normals.end(), n, n + 3);
  }
  // Indices of the new facets follow the model's own.
  const int vbase = int(m->vertices.size() / 3), nbase = int(m->normals.size() / 3);
  // The bases have to be taken before the arrays below grow. With 8 vertices already in the model,
  // a new facet 0, 1, 2 becomes 8, 9, 10.
  for (int& v : add.facets) v += vbase;
  for (int& n : add.facet_normals) n += nbase;
  m->vertices.insert(m->vertices.end(), add.vertices.begin(), add.vertices.end());
  m->normals.insert(m->normals.end(), add.normals.begin(), add.normals.end());
  m->facets.insert(m->facets.end(), add.facets.begin(), add.facets.end());
  m->facet_normals.insert(m->facet_normals.end(), add.facet_normals.begin(), add.facet_normals.end());
  return 0;
}

void FACET_redraw_model(tag_t model) {
  if (model_of(model)) ++facets_state().redraws;
}

// Writing the test as !(angle >= 0) turns away NaN as well as negative angles. Zero is accepted,
// and since no negative value gets in, -1 stays free to mean that nobody asked.
int FACET_hide_smooth_edges(tag_t model, double angle) {
  FacetModel* m = model_of(model);
  if (!m || !(angle >= 0) || !std::isfinite(angle)) return 1;
  m->smooth_edge_angle = angle;
  return 0;
}

// -1 stands for an unknown model as well as for one that was never asked to hide edges.
double host::cam::facet_model_smooth_edge_angle(tag_t model) {
  const FacetModel* m = model_of(model);
  return m ? m->smooth_edge_angle : -1.0;
}

int FACET_ask_facet_count(tag_t model) {
  const FacetModel* m = model_of(model);
  return m ? int(m->facets.size() / 3) : 0;
}

// Returns the number of hits, nearest first along the direction. The list is cleared before the
// other arguments are checked, so an early return does not leave old hits in it. With line set,
// hits behind the origin count too.
int FACET_intersect_with_ray(tag_t model, const double origin[3], const double direction[3], bool line,
                             std::vector<FACET_ray_hit_s>* hits) {
  if (hits) hits->clear();
  const FacetModel* m = model_of(model);
  if (!m || !origin || !direction || !hits) return 0;
  const double* V = m->vertices.data();
  const std::size_t count = m->facets.size() / 3;
  for (std::size_t f = 0; f < count; ++f) {
    // Moeller-Trumbore on the facet's own vertices (no copy of the mesh).
    const double* a = V + 3 * m->facets[3 * f];
    const double* b = V + 3 * m->facets[3 * f + 1];
    const double* c = V + 3 * m->facets[3 * f + 2];
    const double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double p[3] = {direction[1] * e2[2] - direction[2] * e2[1], direction[2] * e2[0] - direction[0] * e2[2],
                         direction[0] * e2[1] - direction[1] * e2[0]};
    // det nears zero when the direction lies parallel to the facet or the facet has no area, and
    // dividing by it would be meaningless. The absolute value keeps facets seen from either side.
    const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
    if (std::fabs(det) < 1e-14) continue;
    const double inv = 1.0 / det;
    const double t[3] = {origin[0] - a[0], origin[1] - a[1], origin[2] - a[2]};
    // u and v are the weights of corners b and c at the hit point, and a gets 1 - u - v. The small
    // tolerance keeps a ray that runs exactly along a shared edge from slipping between two
    // facets; it may then hit both.
    const double u = (t[0] * p[0] + t[1] * p[1] + t[2] * p[2]) * inv;
    if (u < -1e-9 || u > 1 + 1e-9) continue;
    const double q[3] = {t[1] * e1[2] - t[2] * e1[1], t[2] * e1[0] - t[0] * e1[2], t[0] * e1[1] - t[1] * e1[0]};
    const double v = (direction[0] * q[0] + direction[1] * q[1] + direction[2] * q[2]) * inv;
    if (v < -1e-9 || u + v > 1 + 1e-9) continue;
    // s counts in lengths of direction, which need not be a unit vector. From the origin along (0,
    // 0, 2), a facet in the plane z = 6 is hit at s = 3.
    const double s = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) * inv;
    if (!line && s < 0.0) continue;
    FACET_ray_hit_s hit;
    hit.facet = int(f);
    hit.parameter = s;
    for (int k = 0; k < 3; ++k) hit.point[k] = origin[k] + s * direction[k];
    hits->push_back(hit);
  }
  // The stable sort leaves hits with equal parameters in facet order, so the result is repeatable.
  std::stable_sort(hits->begin(), hits->end(),
                   [](const FACET_ray_hit_s& x, const FACET_ray_hit_s& y) { return x.parameter < y.parameter; });
  return int(hits->size());
}

// Gives the plane as normal · x = d with a unit normal. On a return of 1 neither output has been
// written.
int FACET_ask_facet_plane_eqn(tag_t model, int facet, double normal[3], double* d) {
  const FacetModel* m = model_of(model);
  if (!m || facet < 0 || std::size_t(facet) >= m->facets.size() / 3) return 1;
  const double* V = m->vertices.data();
  const double* a = V + 3 * m->facets[3 * facet];
  const double* b = V + 3 * m->facets[3 * facet + 1];
  const double* c = V + 3 * m->facets[3 * facet + 2];
  // Cross product of the edges a-b and a-c; its length is twice the facet's area.
  double n[3] = {(b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]),
                 (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]),
                 (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])};
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // Stops collapsed facets before the division by len; the negated form catches NaN too.
  if (!(len > 0.0)) return 1;
  // The side of the facet's stored normal.
  const double* stored = m->normals.data() + 3 * m->facet_normals[3 * facet];
  // Only the normal of the facet's first corner decides the side. With n = (0, 0, 4) and a stored
  // (0, 0, -1) the dot product is -4, so n is scaled by -1/4 and becomes (0, 0, -1).
  const double side = n[0] * stored[0] + n[1] * stored[1] + n[2] * stored[2] < 0 ? -1.0 : 1.0;
  for (double& x : n) x *= side / len;
  for (int k = 0; k < 3; ++k) normal[k] = n[k];
  // Has to use n after the flip: with normal (0, 0, -1) and corner a at z = 5, d is -5.
  if (d) *d = n[0] * a[0] + n[1] * a[1] + n[2] * a[2];
  return 0;
}

namespace host::cam {
const std::vector<tag_t>& facet_models() { return facets_state().order; }
int facet_model_redraws() { return facets_state().redraws; }
// The pointer leads to the model's own vector. Adding facets later changes what it shows and may
// move the elements, so don't hold on to element addresses.
const std::vector<double>* facet_model_vertices(tag_t model) {
  const FacetModel* m = model_of(model);
  return m ? &m->vertices : nullptr;
}
const std::vector<int>* facet_model_facets(tag_t model) {
  const FacetModel* m = model_of(model);
  return m ? &m->facets : nullptr;
}
}  // namespace host::cam

namespace {
// Handles start at 1, which leaves 0 to report failure, and they are not given out again after a
// deletion.
struct LegendState {
  std::map<int, WJ_SF_LEGEND_attr_s> shown;
  int next = 1;
};
LegendState& legends_state() { return host::context().slot<LegendState>(); }
}  // namespace

// Two boundaries are the least that enclose one band. The attributes are copied, so the caller's
// struct may go afterwards.
int LEGEND_create_legend(const WJ_SF_LEGEND_attr_s* attributes) {
  if (!attributes || attributes->boundaries.size() < 2) return 0;
  LegendState& state = legends_state();
  const int handle = state.next++;
  state.shown[handle] = *attributes;
  return handle;
}

bool LEGEND_delete_legend(int legend) { return legends_state().shown.erase(legend) > 0; }

namespace host::cam {
// Handles come in ascending order, which is also the order of creation.
std::vector<int> shown_legends() {
  std::vector<int> handles;
  for (const auto& [handle, attributes] : legends_state().shown) handles.push_back(handle);
  return handles;
}
const WJ_SF_LEGEND_attr_s* legend_attributes(int legend) {
  const auto& shown = legends_state().shown;
  const auto it = shown.find(legend);
  return it == shown.end() ? nullptr : &it->second;
}
}  // namespace host::cam

// ---- scalar colouring of facet models and the work view ------------------------------

int FACET_ask_color_map(tag_t model, int* map) {
  // The map is written on failure too, as 0; the result is 0 only when the model has a map.
  const FacetModel* m = model_of(model);
  if (map) *map = m ? m->color_map : 0;
  return m && m->color_map != 0 ? 0 : 1;
}

// Asking again returns the id the model already has. New ids come from one counter shared by the
// models, so no two models get the same one.
int FACET_create_color_map(tag_t model, int* map) {
  FacetModel* m = model_of(model);
  if (map) *map = 0;
  if (!m) return 1;
  if (m->color_map == 0) m->color_map = facets_state().next_map++;
  if (map) *map = m->color_map;
  return 0;
}

// Wants exactly one scalar per vertex: 12 stored coordinates are 4 vertices, so count must be 4.
// The values replace the earlier ones.
int FACET_set_color_map_scalars(tag_t model, int count, const double* scalars) {
  FacetModel* m = model_of(model);
  if (!m || m->color_map == 0 || !scalars || count < 0 || std::size_t(count) * 3 != m->vertices.size()) return 1;
  m->scalars.assign(scalars, scalars + count);
  return 0;
}

bool FACET_is_qy_body(tag_t model) { return model_of(model) != nullptr; }

int ES_read_srfanl(tag_t body, bool* on) {
  const FacetModel* m = model_of(body);
  if (!m) return 1;
  if (on) *on = m->surface_analysis;
  return 0;
}

int ES_write_srfanl(tag_t body, bool on) {
  FacetModel* m = model_of(body);
  if (!m) return 1;
  m->surface_analysis = on;
  return 0;
}

bool FACET_set_display_transform(tag_t model, const double transform[16]) {
  FacetModel* m = model_of(model);
  if (!m || !transform) return false;
  std::copy(transform, transform + 16, m->transform.begin());
  m->has_transform = true;
  return true;
}

namespace {
// changed separates the state before the first part attribute change from one where last holds
// real attributes.
struct ScalarColourState {
  std::map<int, CGP_scalar_color_attr_s> mappings;
  int next = 1;
  CGP_part_attr_s last;
  int last_what = 0;
  bool changed = false;
  int rendering_style = 1;
  int display_mode = 1;
};
ScalarColourState& scalar_colour_state() { return host::context().slot<ScalarColourState>(); }
}  // namespace

// The attributes are recorded even when no usable mapping comes with them. A result of 0 therefore
// means only that no mapping was stored, which happens when ranges are empty or do not pair up
// with colours.
int DSS_PART_change_part_attr(tag_t part, const CGP_part_attr_s* attributes, int what,
                              const CGP_scalar_color_attr_s* mapping) {
  ScalarColourState& s = scalar_colour_state();
  if (part == NULL_TAG || !attributes) return 0;
  s.last = *attributes;
  s.last_what = what;
  s.changed = true;
  if (!mapping || mapping->ranges.empty() || mapping->ranges.size() != mapping->colours.size()) return 0;
  const int id = s.next++;
  s.mappings[id] = *mapping;
  return id;
}

// Mappings are not filed by part; the tag is only compared with NULL_TAG.
bool DSS_PART_delete_scalar_color_mapping(tag_t part, int mapping) {
  return part != NULL_TAG && scalar_colour_state().mappings.erase(mapping) > 0;
}

int VIEW_ask_work_rendering_style() { return scalar_colour_state().rendering_style; }
void VIEW_set_work_rendering_style(int style) { scalar_colour_state().rendering_style = style; }
int VIEW_ask_work_display_mode() { return scalar_colour_state().display_mode; }
void VIEW_set_work_display_mode(int mode) { scalar_colour_state().display_mode = mode; }

namespace host::cam {
// A model with a map but no scalars yet gives an empty vector, not null.
const std::vector<double>* facet_color_map_scalars(tag_t model) {
  const FacetModel* m = model_of(model);
  return m && m->color_map != 0 ? &m->scalars : nullptr;
}
const std::array<double, 16>* facet_display_transform(tag_t model) {
  const FacetModel* m = model_of(model);
  return m && m->has_transform ? &m->transform : nullptr;
}
std::vector<int> scalar_color_mappings() {
  std::vector<int> ids;
  for (const auto& [id, mapping] : scalar_colour_state().mappings) ids.push_back(id);
  return ids;
}
const CGP_scalar_color_attr_s* scalar_color_mapping(int mapping) {
  const auto& all = scalar_colour_state().mappings;
  const auto it = all.find(mapping);
  return it == all.end() ? nullptr : &it->second;
}
// Null until the first attribute change, while what is filled in either way.
const CGP_part_attr_s* last_part_attributes(int* what) {
  const ScalarColourState& s = scalar_colour_state();
  if (what) *what = s.last_what;
  return s.changed ? &s.last : nullptr;
}
}  // namespace host::cam

// ---- progress steps of the status bar --------------------------------------------------

namespace {
// parent is 0 for a top-level step, and done stays between 0 and units.
struct ProgressStep {
  int parent = 0;
  int units = 0;
  int done = 0;
};
struct ProgressState {
  std::map<int, ProgressStep> steps;
  int next = 1;
  std::vector<std::string> log;
};
ProgressState& progress_state() { return host::context().slot<ProgressState>(); }
}  // namespace

// A parent has to exist before its child, so the steps form a tree without loops. Failure is 0,
// which no step has as its handle.
int PROGRESS_create_step(int parent, const char* title, int units) {
  ProgressState& s = progress_state();
  if (units < 1 || (parent != 0 && !s.steps.count(parent))) return 0;
  const int handle = s.next++;
  s.steps[handle] = {parent, units, 0};
  s.log.push_back("create " + std::string(title ? title : "") + " " + std::to_string(units));
  return handle;
}

bool PROGRESS_advance(int step, int units) {
  ProgressState& s = progress_state();
  const auto it = s.steps.find(step);
  if (it == s.steps.end()) return false;
  // A negative advance counts as none and the total stops at units: 8 of 10 advanced by 5 gives
  // 10. The log keeps the number as it was passed.
  it->second.done = std::min(it->second.units, it->second.done + std::max(units, 0));
  s.log.push_back("advance " + std::to_string(step) + " " + std::to_string(units));
  return true;
}

bool PROGRESS_delete_step(int step) {
  ProgressState& s = progress_state();
  if (!s.steps.count(step)) return false;
  // The step and every step under it.
  std::vector<int> gone{step};
  // gone grows while it is walked, so it is read by index; push_back could invalidate iterators.
  // Children are collected before anything is erased, because the inner loop is iterating over the
  // map.
  for (std::size_t i = 0; i < gone.size(); ++i)
    for (const auto& [handle, child] : s.steps)
      if (child.parent == gone[i]) gone.push_back(handle);
  for (const int handle : gone) s.steps.erase(handle);
  s.log.push_back("delete " + std::to_string(step));
  return true;
}

namespace host::cam {
int live_progress_steps() { return static_cast<int>(progress_state().steps.size()); }
const std::vector<std::string>& progress_log() { return progress_state().log; }
}  // namespace host::cam
