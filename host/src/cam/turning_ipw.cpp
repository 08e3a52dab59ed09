/*
 * Keeps turning IPW data and spindle CSYS values by operation tag in one state slot of the host
 * context. The setters in host::cam fill that state, and the query functions above them read it
 * back. A model takes a copy of an operation's entry when it is loaded, and its own queries read
 * that copy. Its contour can be asked for only once a spinning axis has been set. Parts and
 * components are plain records appended to lists in the same state, with tags from one shared
 * counter, and the accessors at the end return those lists.
 */
#include "host/cam/turning_ipw.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "geom/vector_ops.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"

using host::geom::Vec3;

// Holds its own copy of the IPW, so a later set_turning_ipw for the operation does not reach a
// model until it is loaded again.
struct IPW_model_s {
  host::cam::TurningIpw ipw;
  bool loaded = false;
  bool spinning_axis_set = false;
};

namespace {

struct TurningIpwState {
  std::map<ZQS::Tag, host::cam::TurningIpw> ipws;
  std::map<ZQS::Tag, CSYS_s> spindles;
  bool unique_names = true;
  int unique_counter = 0;
  int blank_color = 6;
  bool parts_possible = true;
  // Incremented before use, so the first tag given out is 0x7a000001. Parts and components both
  // draw from it, so no tag stands for one of each.
  tag_t next_tag = 0x7a000000;
  std::vector<host::cam::IpwPart> parts;
  std::vector<host::cam::Component> components;
  std::vector<std::pair<ZQS::Tag, tag_t>> operation_parts;
  int live_models = 0;
  int updates = 0;
};
TurningIpwState& turning_ipw_state() { return host::context().slot<TurningIpwState>(); }

// Gives null for a null operation as well as for a tag with no entry, so callers need one test
// only. The pointer goes into a std::map and stays good while the entry exists, even when others
// are added.
const host::cam::TurningIpw* ipw_of(const PARAM* operation) {
  if (!operation) return nullptr;
  const auto& ipws = turning_ipw_state().ipws;
  const auto it = ipws.find(operation->GetTag());
  return it == ipws.end() ? nullptr : &it->second;
}

}  // namespace

// On false the caller's csys is left untouched.
bool OPR_ask_spindle_csys(const PARAM* operation, CSYS_s* csys) {
  if (!operation || !csys) return false;
  const auto& spindles = turning_ipw_state().spindles;
  const auto it = spindles.find(operation->GetTag());
  if (it == spindles.end()) return false;
  *csys = it->second;
  return true;
}

// The caller owns the model and must hand it to IPW_destroy_model, which also brings the live
// count down again; a plain delete would leave the count too high.
IPW_model_s* IPW_create_model() {
  ++turning_ipw_state().live_models;
  return new IPW_model_s;
}

void IPW_destroy_model(IPW_model_s* model) {
  // Null returns before the counter is touched, so the count stays equal to models made less
  // models destroyed.
  if (!model) return;
  --turning_ipw_state().live_models;
  delete model;
}

bool OPR_has_ipw_grid(const PARAM* operation) {
  const host::cam::TurningIpw* ipw = ipw_of(operation);
  return ipw && ipw->operation_grid;
}

// Without a stored IPW the model stays as it was, including anything loaded into it earlier. The
// spinning axis flag survives a load.
void IPW_load_from_operation(IPW_model_s* model, const PARAM* operation) {
  if (const host::cam::TurningIpw* ipw = ipw_of(operation); model && ipw) {
    model->ipw = *ipw;
    model->loaded = true;
  }
}

void IPW_update_to_operation(IPW_model_s* model, const PARAM* operation, const double*) {
  // Counted first, so an update for an operation with no stored IPW counts too.
  ++turning_ipw_state().updates;
  IPW_load_from_operation(model, operation);
}

bool IPW_has_3d_grid(const IPW_model_s* model) { return model && model->loaded && model->ipw.grid_3d; }

void IPW_set_spinning_axis(IPW_model_s* model, const double*) {
  if (model) model->spinning_axis_set = true;
}

// Copies the contour out; on false the caller's vector keeps its content.
bool IPW_ask_contour_of_revolution(const IPW_model_s* model, std::vector<Vec3>* contour) {
  if (!model || !model->spinning_axis_set || !model->ipw.has_contour || !contour) return false;
  *contour = model->ipw.contour;
  return true;
}

// A null model gives a box with all six values at zero, so both output arrays are filled in every
// case.
void IPW_ask_grid_box(const IPW_model_s* model, double lower[3], double upper[3]) {
  for (int i = 0; i < 3; ++i) {
    lower[i] = model ? model->ipw.lower[i] : 0.0;
    upper[i] = model ? model->ipw.upper[i] : 0.0;
  }
}

// Removes each node whose point repeats that of the node before it: points A, A, A, B end as A, B.
// The last point is not compared with the first.
void TOPR_trim_and_normalize_chain(RING_header_s* chain) {
  if (!CHAIN_is_chain(chain)) return;
  for (RING_node_s* node = chain->first; node && node->next;) {
    RING_node_s* next = node->next;
    const auto* a = static_cast<const CHAIN_vertex_s*>(node->app_data);
    const auto* b = static_cast<const CHAIN_vertex_s*>(next->app_data);
    // The comparison is of raw bytes, so only exact repeats go. Points a tiny distance apart both
    // stay, and so do 0.0 and -0.0.
    if (std::memcmp(a->point, b->point, sizeof a->point) == 0) {
      RING_disconnect_node(chain, next);
      // The node does not advance here, because its new neighbour may be a repeat as well.
      continue;
    }
    node = next;
  }
}

// Returns NULL_TAG and records nothing when part creation is switched off or the ring is not a
// chain. The axis and origin must each point to three values.
tag_t TOPR_create_part_from_ipw_chain(const RING_header_s* chain, const char* name, const char* start_angle,
                                      const char* end_angle, const double axis[3], const double origin[3], int color) {
  TurningIpwState& s = turning_ipw_state();
  if (!s.parts_possible || !CHAIN_is_chain(chain)) return NULL_TAG;
  host::cam::IpwPart part;
  part.part = ++s.next_tag;
  part.name = name ? name : "";
  part.start_angle = start_angle ? start_angle : "";
  part.end_angle = end_angle ? end_angle : "";
  for (int i = 0; i < 3; ++i) {
    part.axis[i] = axis[i];
    part.origin[i] = origin[i];
  }
  part.color = color;
  // The points are copied, so the recorded part does not depend on the chain afterwards.
  for (const RING_node_s* node = chain->first; node; node = node->next)
    part.chain.push_back(Vec3::from(static_cast<const CHAIN_vertex_s*>(node->app_data)->point));
  part.chain_csys = static_cast<const CHAIN_header_s*>(chain->record)->csys;
  s.parts.push_back(part);
  return part.part;
}

int CP_ask_blank_geometry_color() { return turning_ipw_state().blank_color; }

// Names run "_ipw_part_1", "_ipw_part_2" and so on. The text is allocated with malloc, so the
// caller must release it with free.
bool PART_create_unique_name(char** name) {
  TurningIpwState& s = turning_ipw_state();
  if (!name || !s.unique_names) return false;
  const std::string text = "_ipw_part_" + std::to_string(++s.unique_counter);
  *name = static_cast<char*>(std::malloc(text.size() + 1));
  if (!*name) return false;
  std::memcpy(*name, text.c_str(), text.size() + 1);
  return true;
}


tag_t ASSY_add_component(tag_t part, const char* reference_set, const char* name, int layer, const double origin[3],
                         const double matrix[9]) {
  TurningIpwState& s = turning_ipw_state();
  host::cam::Component c;
  c.component = ++s.next_tag;
  c.part = part;
  c.reference_set = reference_set ? reference_set : "";
  c.name = name ? name : "";
  c.layer = layer;
  for (int i = 0; i < 3; ++i) c.origin[i] = origin[i];
  for (int i = 0; i < 9; ++i) c.matrix[i] = matrix[i];
  s.components.push_back(c);
  return c.component;
}

// Appends rather than replaces: an operation given a part twice has two entries, the later one
// last.
void OPR_set_ipw_part(PARAM* operation, tag_t component, tag_t) {
  if (operation) turning_ipw_state().operation_parts.emplace_back(operation->GetTag(), component);
}

// Builds a right-handed orthonormal frame. For x = (2,0,0) and second = (1,1,0), x becomes
// (1,0,0), taking its share out of second leaves (0,1,0), and the cross product gives (0,0,1). The
// second vector must not be parallel to x, or nothing is left to give y a direction.
void MTX3_init(const double x[3], const double second[3], double matrix[9]) {
  const double tolerance = EQ_ask_length_tolerance();
  const Vec3 xs = host::geom::unitise(Vec3::from(x), tolerance);
  const Vec3 y = host::geom::unitise(Vec3::from(second) - xs * host::geom::dot(xs, Vec3::from(second)), tolerance);
  const Vec3 z = host::geom::cross(xs, y);
  // The axes go in one after another: x in elements 0 to 2, y in 3 to 5, z in 6 to 8.
  xs.to(matrix);
  y.to(matrix + 3);
  z.to(matrix + 6);
}

namespace host::cam {
void set_turning_ipw(const PARAM* operation, TurningIpw ipw) {
  if (operation) turning_ipw_state().ipws[operation->GetTag()] = std::move(ipw);
}
void set_spindle_csys(const PARAM* operation, const CSYS_s& csys) {
  if (operation) turning_ipw_state().spindles[operation->GetTag()] = csys;
}
void set_unique_names_possible(bool possible) { turning_ipw_state().unique_names = possible; }
void set_blank_geometry_color(int color) { turning_ipw_state().blank_color = color; }
void set_part_creation_possible(bool possible) { turning_ipw_state().parts_possible = possible; }
// The reference is to the live list; creating another part may move its elements, so pointers to
// them should not be kept.
const std::vector<IpwPart>& ipw_parts() { return turning_ipw_state().parts; }
const std::vector<Component>& components() { return turning_ipw_state().components; }
const std::vector<std::pair<ZQS::Tag, tag_t>>& operation_ipw_parts() { return turning_ipw_state().operation_parts; }
int live_ipw_models() { return turning_ipw_state().live_models; }
int ipw_model_updates() { return turning_ipw_state().updates; }
}  // namespace host::cam
