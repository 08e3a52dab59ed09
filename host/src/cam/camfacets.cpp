/*
 * Keeps the facet state of a host context and logs the display, validation and has-facet calls
 * made against it as text. The display functions compose a call line and pass it to facet_drawing,
 * which appends the debug record's switches, logs it and then draws box corners unless drawings
 * are set to find nothing. The setters in host::cam prepare what the queries answer later: facets
 * by body, statistics and the find-nothing switch. All of them share one CamfacetsState, so the
 * order of setting and asking matters.
 */
#include "host/cam/camfacets.hpp"

#include <algorithm>
#include <map>

#include "host/context.hpp"
#include "host/geom/display.hpp"

struct SM_area_s {
  SM_area_stats_s stats;
};

namespace {

struct CamfacetsState {
  std::unique_ptr<CAMFACETS__debug_disp_s> info;
  bool collecting = false;
  CAMFACETS__stat_parms_s statistics{};
  bool find_nothing = false;
  std::map<tag_t, bool> body_facets;  // body -> built from explicit parameters
  std::vector<std::string> calls;
};
CamfacetsState& camfacets_state() { return host::context().slot<CamfacetsState>(); }

// The switches of the debug record as the drawing saw them.
std::string facet_switches() {
  // The record is read here without being made, so "none" marks a call that came before
  // CAMFACETS__create_debug_info. Otherwise the four values are joined without separators.
  const CAMFACETS__debug_disp_s* i = camfacets_state().info.get();
  if (!i) return "none";
  return std::to_string(i->exterior_edges) + std::to_string(i->semi_exterior_edges) +
         std::to_string(i->exterior_vertices) + std::to_string(i->permanent);
}

// Draws the model's geometry box corners: what a drawing shows in this host.
bool facet_drawing(ZQS::CAMFACETS* model, const std::string& call) {
  CamfacetsState& s = camfacets_state();
  // Logged before the find-nothing test, so a drawing that finds nothing still leaves its call in
  // the log.
  s.calls.push_back(call + " switches=" + facet_switches());
  if (s.find_nothing) return false;
  double box[6];
  model->GeometryBox(box);
  // The box holds a pair of values for x, then y, then z. Box 0,10,0,5,2,8 gives the corners
  // (0,0,2), (10,0,2), (10,5,2) and (0,5,2): a walk round the rectangle at the first z value.
  const double corners[12] = {box[0], box[2], box[4], box[1], box[2], box[4],
                              box[1], box[3], box[4], box[0], box[3], box[4]};
  DSS_TEMP_display_markers(1, 4, corners);
  return true;
}

}  // namespace

// A null area gives value-initialised statistics instead of leaving the output as it was.
void SM_ask_area_statistics(const SM_area_s* area, SM_area_stats_s* stats) {
  *stats = area ? area->stats : SM_area_stats_s{};
}

namespace ZQS {

CAMFACETS::CAMFACETS() = default;
// Defaulted here, after SM_area_s is defined, so that the type is complete where the offset area
// is destroyed.
CAMFACETS::~CAMFACETS() = default;

void CAMFACETS::GeometryBox(double box[6]) const { std::copy(geometry_box_, geometry_box_ + 6, box); }
void CAMFACETS::OffsetBox(double box[6]) const { std::copy(offset_box_, offset_box_ + 6, box); }
// The output is written only when a scope is set, so the caller has to test the result before
// reading it.
bool CAMFACETS::ScopeBox(double box[4]) const {
  if (has_scope_) std::copy(scope_, scope_ + 4, box);
  return has_scope_;
}
// Indexes count from 0; one out of range, negative included, gives NULL_TAG.
tag_t CAMFACETS::InputBody(int index) const {
  return index >= 0 && index < InputBodyCount() ? bodies_[static_cast<std::size_t>(index)] : NULL_TAG;
}
void CAMFACETS::setBoxes(const double geometry[6], const double offset[6]) {
  std::copy(geometry, geometry + 6, geometry_box_);
  std::copy(offset, offset + 6, offset_box_);
}
// Null withdraws the scope by its flag alone. The old numbers stay in place, but ScopeBox no
// longer hands them out.
void CAMFACETS::setScope(const double* scope) {
  has_scope_ = scope != nullptr;
  if (scope) std::copy(scope, scope + 4, scope_);
}
// Switching on builds a new area with fixed figures even if one was there, so a pointer to the
// earlier area must not be kept across this call.
void CAMFACETS::setOffsetArea(bool on) {
  if (!on) {
    offset_area_.reset();
    return;
  }
  offset_area_ = std::make_unique<SM_area_s>();
  offset_area_->stats = {4096, 4608, 5120, 8192, 16384, 12, 3};
}

}  // namespace ZQS

// The first call makes the record with its starting values; later calls return the same one with
// the changes made to it since. The state owns it, so the caller must not delete it.
CAMFACETS__debug_disp_s* CAMFACETS__create_debug_info() {
  CamfacetsState& s = camfacets_state();
  if (!s.info) {
    s.info = std::make_unique<CAMFACETS__debug_disp_s>();
    s.info->facet_display_value_1 = 3;
    s.info->facet_display_value_2 = 7;
    s.info->offset_edge_display_value = 2;
    s.info->offset_vertex_display_value = 5;
  }
  return s.info.get();
}

bool CAMFACETS__display_facets(ZQS::CAMFACETS* model, int index, int mode, int value_1, int value_2, int cut_area_only,
                               int face_tag, int display_type, int face_display_type, bool permanent) {
  return facet_drawing(model, "display_facets index=" + std::to_string(index) + " mode=" + std::to_string(mode) +
                                  " values=" + std::to_string(value_1) + "," + std::to_string(value_2) +
                                  " cut_area=" + std::to_string(cut_area_only) + " face=" + std::to_string(face_tag) +
                                  " type=" + std::to_string(display_type) + " face_type=" +
                                  std::to_string(face_display_type) + " permanent=" + std::to_string(permanent));
}

void CAMFACETS__display_debug_info(ZQS::CAMFACETS* model) { facet_drawing(model, "display_debug_info"); }

void CAMFACETS__display_offset_edges(ZQS::CAMFACETS* model, int index, int value, bool permanent) {
  facet_drawing(model, "display_offset_edges index=" + std::to_string(index) + " value=" + std::to_string(value) +
                           " permanent=" + std::to_string(permanent));
}

bool CAMFACETS__display_sn_off_edges(ZQS::CAMFACETS* model, int index, int value, bool permanent) {
  return facet_drawing(model, "display_sn_off_edges index=" + std::to_string(index) + " value=" +
                                  std::to_string(value) + " permanent=" + std::to_string(permanent));
}

void CAMFACETS__display_offset_verts(ZQS::CAMFACETS* model, int index, int value) {
  facet_drawing(model, "display_offset_verts index=" + std::to_string(index) + " value=" + std::to_string(value));
}

// The drawing is made with or without a scope. The result tells whether the model has a scope, not
// whether the drawing found something.
bool CAMFACETS__display_scope(ZQS::CAMFACETS* model) {
  double scope[4];
  const bool has = model->ScopeBox(scope);
  facet_drawing(model, "display_scope");
  return has;
}

// Null while statistics are not being collected. Otherwise the pointer leads into the shared
// state, so writes through it change the stored figures.
CAMFACETS__stat_parms_s* CAMFACETS__ask_facet_stats_info() {
  CamfacetsState& s = camfacets_state();
  return s.collecting ? &s.statistics : nullptr;
}

// Logs the call without drawing, so the find-nothing switch has no effect here.
void CAMFACETS__validate_facets(ZQS::CAMFACETS* model) {
  camfacets_state().calls.push_back("validate_facets bodies=" + std::to_string(model->InputBodyCount()) +
                                    " switches=" + facet_switches());
}

// Zero stands for a null or missing object. Tag 12 gives 50012, from which
// KJ_ENTITY_ask_identifier takes 12 back; tags 1000 apart share an identifier.
unsigned es7010_occ(tag_t object) { return object != NULL_TAG && host::geom::exists(object) ? 50000u + object : 0u; }

bool KJ_ENTITY_ask_identifier(unsigned kernel_tag, int* identifier) {
  if (kernel_tag == 0) return false;
  *identifier = static_cast<int>(kernel_tag % 1000u);
  return true;
}

// The return code is 0 even for a body without facets; has_facets carries the answer. A body with
// facets is its own facet body, so the tag given back can be passed straight to
// FACET_ask_parms_of_topology.
int FACET_solid_has_facet(tag_t body, bool* has_facets, tag_t* facet_body) {
  camfacets_state().calls.push_back("has_facet " + std::to_string(body));
  const auto& bodies = camfacets_state().body_facets;
  const bool has = bodies.count(body) > 0;
  *has_facets = has;
  if (facet_body) *facet_body = has ? body : NULL_TAG;
  return 0;
}

int FACET_ask_parms_of_topology(tag_t facet_body, ZQS::Facet::Parameters* parameters) {
  const auto& bodies = camfacets_state().body_facets;
  auto found = bodies.find(facet_body);
  // An unregistered body returns 1 and leaves the parameters untouched.
  if (found == bodies.end()) return 1;
  parameters->from_explicit_parameters = found->second;
  parameters->chord_tolerance = 0.01;
  return 0;
}

namespace host::cam {
void set_body_facets(tag_t body, bool from_explicit_parameters) {
  camfacets_state().body_facets[body] = from_explicit_parameters;
}
// The figures are copied, so the caller's record need not outlive the call. Null stops collecting
// but keeps the last figures in the state.
void set_facet_statistics(const CAMFACETS__stat_parms_s* statistics) {
  CamfacetsState& s = camfacets_state();
  s.collecting = statistics != nullptr;
  if (statistics) s.statistics = *statistics;
}
void set_facet_drawings_find_nothing(bool nothing) { camfacets_state().find_nothing = nothing; }
const std::vector<std::string>& camfacets_calls() { return camfacets_state().calls; }
}  // namespace host::cam
