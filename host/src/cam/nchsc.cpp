/*
 * Simulates material removal along a tool path: a filter in a motion list cuts a workpiece model
 * with the motions that pass through it and reports collisions. One state object in the host
 * context holds the workpiece, the current tool, the counters and a log of calls, and the filter,
 * export, facet and window functions all work on it. Adding a filter builds a workpiece from a
 * blank, puts it in place of the earlier one and sets the operation's tool. A motion cuts only
 * when a workpiece, a tool and a previous position are known and the filter's generation matches
 * the state's.
 */
#include "host/cam/nchsc.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>

#include "adapters.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/facets.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/path.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/visualize.hpp"
#include "host/context.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"

namespace {

// The key of the verification filter's data on its node.
constexpr int kHscVerifyKey = 90003;

// Data of one filter node. `previous` holds a position only while `has_previous` is set, and
// `generation` names the workpiece the filter may cut.
struct HscFilter {
  int generation = 0;
  int forgotten = 0;  // the engine's forget generation this filter has seen
  bool has_previous = false;
  double previous[3] = {0, 0, 0};
};

// Owns the workpiece through a raw pointer that the destructor deletes, hence no copying: two
// copies would delete the same model twice.
struct NchscState {
  MKTK_model_s* model = nullptr;
  // Raised when a new filter brings its workpiece and when the engine closes, which stops older
  // filters from cutting. Restoring a workpiece with NCHSC_initIPW_dynamic leaves it as it is.
  int generation = 0;
  bool has_tool = false;
  MKTK_tool_s tool;
  std::vector<std::string> calls;
  std::map<int, std::string> colours;
  long long cuts = 0;
  long long holder_hits = 0;
  long long collisions = 0;
  int bodies_made = 0;
  bool start_from_record = false;  // NCHSC_SetLastPosFlag: the next motion starts at its record's start
  int forget_generation = 0;       // NCHSC_ResetLastPosFlag: filters older than this forget their previous
  int window_mode = 0;             // NCHSC_showWindow
  int window_shows = 0;
  int speed = 10;                  // NCHSC_VisualizeSpeed
  double gouge_tolerance = 0.0;    // NCHSC_initIPW_dynamic
  double excess_tolerance = 0.0;
  std::vector<std::unique_ptr<unsigned char[]>> exports;  // buffers of NCHSC_exportIPW not given back
  NchscState() = default;
  NchscState(const NchscState&) = delete;
  NchscState& operator=(const NchscState&) = delete;
  ~NchscState() { MKTK_DeleteModel(model); }
};
NchscState& nchsc_state() { return host::context().slot<NchscState>(); }

// Six significant digits for the call log: 0.25 gives "0.25", 1234567 gives "1.23457e+06".
std::string nchsc_number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Copies the tool into the state, so the caller may pass a local, and a workpiece loaded later can
// be given the same tool. Null clears `has_tool`, after which the filters cut nothing; `tool`
// keeps its old values but is read only while `has_tool` is set.
void nchsc_set_tool(const MKTK_tool_s* tool) {
  NchscState& s = nchsc_state();
  s.has_tool = tool != nullptr;
  if (tool) s.tool = *tool;
  if (s.model) MKTK_SetTool(s.model, tool);
}

// Cuts with one motion, then hands the event to the next node whether or not it cut. On a
// collision the answer of the later filters is replaced by 0, but only after they have seen the
// event.
int nchsc_verify_filter(CEVENT_s* event, RING_node_s* node) {
  auto* filter = static_cast<HscFilter*>(APP_DATA__ask_app_data(&node->app_list, kHscVerifyKey));
  NchscState& s = nchsc_state();
  bool collision = false;
  if (filter && event && event->type == CEVENT_TYPE_MOTION && event->motion) {
    const MOTION_s& m = *event->motion;
    if (filter->forgotten != s.forget_generation) {
      // NCHSC_ResetLastPosFlag only raises a number; each filter notices the difference here, at
      // its next motion, and drops its own position.
      filter->forgotten = s.forget_generation;
      filter->has_previous = false;
    }
    // A move whose start the engine was told to take from the record.
    if (s.start_from_record) {
      // Comes after the forgetting step, so a start requested after a reset survives it. The flag
      // is used up by the first verification filter that meets a motion.
      std::copy(m.start, m.start + 3, filter->previous);
      filter->has_previous = true;
      s.start_from_record = false;
    }
    // Only the workpiece this filter made is cut (a later filter made another).
    if (filter->has_previous && s.model && filter->generation == s.generation && s.has_tool) {
      const double length = std::sqrt(m.arc_axis[0] * m.arc_axis[0] + m.arc_axis[1] * m.arc_axis[1] +
                                       m.arc_axis[2] * m.arc_axis[2]);
      // A circular or helical motion whose axis has no usable length is cut as a straight line,
      // since an arc cannot be placed without its axis.
      const bool arc = length > 1e-12 && (m.shape == MOTION_shape_circular_cw || m.shape == MOTION_shape_circular_ccw ||
                                          m.shape == MOTION_shape_helical_cw || m.shape == MOTION_shape_helical_ccw);
      const bool counter = m.shape == MOTION_shape_circular_ccw || m.shape == MOTION_shape_helical_ccw;
      const MKTK_move_s move = arc ? MKTK_MoveArc(s.model, filter->previous, m.end, m.arc_centre, m.arc_axis,
                                                  counter ? 3 : 2)
                                   : MKTK_MoveLine(s.model, filter->previous, m.end);
      ++s.cuts;
      if (move.holder_hit) ++s.holder_hits;
      // A non-cutting move that removes material, or the holder meeting it, collides.
      collision = move.holder_hit || (PATH_is_non_cutting_motion_type(m.motion_type) && move.depth > 1e-10);
      // A holder hit raises both counters, while a non-cutting move that only removes material
      // raises this one alone. A move that does both still counts as one collision.
      if (collision) ++s.collisions;
    }
    // The end is kept even when nothing was cut, so the next motion starts from the right place.
    // After a clear, the first motion therefore only sets the position, unless its start was
    // requested from the record.
    std::copy(m.end, m.end + 3, filter->previous);
    filter->has_previous = true;
  }
  const int answer = MF_output_event(event, node->next);
  return collision ? 0 : answer;
}

double nchsc_dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Scales the vector to length one in place. A length that is tiny, infinite or not a number
// returns false and leaves the vector untouched; the negated comparison is what catches the last
// case.
bool nchsc_unit(double v[3]) {
  const double n = std::sqrt(nchsc_dot(v, v));
  if (!(n > 1e-12) || !std::isfinite(n)) return false;
  for (int k = 0; k < 3; ++k) v[k] /= n;
  return true;
}

// The absolute box (lower, upper) measured along the frame's axes from its origin.
void nchsc_measure(const double frame[12], const double lower[3], const double upper[3], double out_lower[3],
                   double out_upper[3]) {
  // Inverted infinite bounds let the first corner set both ends.
  for (int a = 0; a < 3; ++a) {
    out_lower[a] = HUGE_VAL;
    out_upper[a] = -HUGE_VAL;
  }
  // Bit k of `corner` picks the upper or lower end along axis k: corner 5, binary 101, is upper X,
  // lower Y, upper Z. In a turned frame each of the eight corners may be the extreme one, so all
  // are measured.
  for (int corner = 0; corner < 8; ++corner) {
    double d[3];
    for (int k = 0; k < 3; ++k) d[k] = ((corner >> k) & 1 ? upper[k] : lower[k]) - frame[k];
    for (int a = 0; a < 3; ++a) {
      // A frame is twelve numbers: the origin, then the X, Y and Z axes, so axis `a` starts at 3 +
      // 3 * a.
      const double value = nchsc_dot(d, frame + 3 + 3 * a);
      out_lower[a] = std::min(out_lower[a], value);
      out_upper[a] = std::max(out_upper[a], value);
    }
  }
}

// An orthonormal frame at the origin whose Z axis is `axis`.
void nchsc_axis_frame(const double axis[3], double frame[12]) {
  double z[3] = {axis[0], axis[1], axis[2]};
  // An axis without usable length falls back to absolute Z.
  if (!nchsc_unit(z)) z[0] = z[1] = 0.0, z[2] = 1.0;
  // The seed must not be nearly parallel to Z, or the X axis built from it would vanish. Absolute
  // X serves unless Z lies within about 26 degrees of it, then absolute Y does. For Z = (0, 0, 1)
  // the result is X = (1, 0, 0) and Y = (0, 1, 0).
  const double seed[3] = {std::fabs(z[0]) < 0.9 ? 1.0 : 0.0, std::fabs(z[0]) < 0.9 ? 0.0 : 1.0, 0.0};
  // x = seed - (seed . z) z, y = z x x
  double x[3];
  const double along = nchsc_dot(seed, z);
  for (int k = 0; k < 3; ++k) x[k] = seed[k] - along * z[k];
  nchsc_unit(x);
  const double y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
  const double values[12] = {0, 0, 0, x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2]};
  std::copy(values, values + 12, frame);
}

// Builds the workpiece the blank asks for: type 1 reloads the one saved for the operation and
// ignores the resolution, the other types up to 6 make a box. Null means an unknown type, no saved
// workpiece or no geometry to measure. The caller owns the result.
MKTK_model_s* nchsc_make_model(ZQS::PARAM* operation, const MF_blank_definition_data_t& blank, int resolution) {
  const int grid = std::max(1, resolution);
  if (blank.type == 1) {
    const ZQS::Cam::IpwObject* ipw = OPR_ask_ipw_object(operation);
    const std::vector<std::uint8_t>* saved = ipw ? ipw->saved_for(operation) : nullptr;
    return saved ? MKTK_LoadModel(saved->data(), saved->size()) : nullptr;
  }
  if (blank.type < 0 || blank.type > 6) return nullptr;
  double lower[3], upper[3];
  // Type 0 prefers the box of geometry 3001 and falls back to 3000, the geometry nchsc_add_part
  // reads as the part; the other box types measure 3000 only.
  const bool measured = blank.type == 0 ? IPW_MODEL_geometry_box(operation, 3001, lower, upper) ||
                                              IPW_MODEL_geometry_box(operation, 3000, lower, upper)
                                        : IPW_MODEL_geometry_box(operation, 3000, lower, upper);
  if (!measured) return nullptr;
  double frame[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  double lo[3] = {lower[0], lower[1], lower[2]}, hi[3] = {upper[0], upper[1], upper[2]};
  if (blank.type == 2) {
    // The same allowance on all six sides: with 5, a range of 0 to 100 becomes -5 to 105.
    for (int k = 0; k < 3; ++k) lo[k] -= blank.first_value, hi[k] += blank.first_value;
  } else if (blank.type == 3) {
    double axes[9];
    // The axes are copied because they are scaled in place and the blank is const. The blank's
    // frame is taken only if all three can be scaled; otherwise the box stays in the absolute
    // frame.
    std::copy(blank.frame + 3, blank.frame + 12, axes);
    if (nchsc_unit(axes) && nchsc_unit(axes + 3) && nchsc_unit(axes + 6)) {
      std::copy(blank.frame, blank.frame + 3, frame);
      std::copy(axes, axes + 9, frame + 3);
    }
    nchsc_measure(frame, lower, upper, lo, hi);
    for (int a = 0; a < 3; ++a) {
      // The offsets come in pairs for each axis, the upper side first: offsets[0] moves the upper
      // X side out and offsets[1] the lower one.
      hi[a] += blank.offsets[2 * a];
      lo[a] -= blank.offsets[2 * a + 1];
    }
  } else if (blank.type >= 4) {
    // Types 4 to 6 share one rule: a box along the blank's axis, widened sideways by the first
    // value, lengthened below by the second and above by the third. The frame sits at the absolute
    // origin, so the measured bounds carry the position.
    nchsc_axis_frame(blank.axis, frame);
    nchsc_measure(frame, lower, upper, lo, hi);
    for (int a = 0; a < 2; ++a) lo[a] -= blank.first_value, hi[a] += blank.first_value;
    lo[2] -= blank.second_value;
    hi[2] += blank.third_value;
  }
  return MKTK_CreateModel(frame, lo, hi, grid, 0.0);
}

// The part's facets join the workpiece, so that gouges and excess can be told.
void nchsc_add_part(MKTK_model_s* model, const ZQS::PARAM* operation) {
  // With no geometry to read, or no facets from it, the workpiece simply stays without a part and
  // the caller is not told.
  host::PoolGuard pool("2D engine part");
  RING_header_s* list = CAMGEOM_create_list_in_pool(pool.get(), pool.get());
  if (!list || NCGEOM_read_geometry_of_groups(operation, list, 3000) <= 0) return;
  const double up[3] = {0, 0, 1};
  const std::vector<float> triangles = IPW_MODEL_prepare_facets(list, up, true, true, false, 0.0);
  if (!triangles.empty()) MKTK_AddPart(model, triangles);
}

// This and the next two functions feed a mesh to the facet modeller. `client` is the mesh that
// NCHSC_getQYFacet passes along; 0 means the values were filled in, 1 an index out of range.
int nchsc_read_vertex(int index, double point[3], void* client) {
  const auto* mesh = static_cast<const MKTK_facet_mesh_s*>(client);
  if (index < 0 || index >= mesh->vertex_count) return 1;
  for (int k = 0; k < 3; ++k) point[k] = mesh->vertices[3 * index + k];
  return 0;
}
int nchsc_read_normal(int index, double normal[3], void* client) {
  const auto* mesh = static_cast<const MKTK_facet_mesh_s*>(client);
  if (index < 0 || index >= mesh->normal_count) return 1;
  for (int k = 0; k < 3; ++k) normal[k] = mesh->normals[3 * index + k];
  return 0;
}
// Corners index vertices and normals separately, through two arrays of equal layout: facet 2 reads
// entries 6, 7 and 8 of each.
int nchsc_read_facet(int index, int vertices[3], int normals[3], void* client) {
  const auto* mesh = static_cast<const MKTK_facet_mesh_s*>(client);
  if (index < 0 || index >= mesh->facet_count) return 1;
  for (int k = 0; k < 3; ++k) {
    vertices[k] = mesh->facet_vertices[3 * index + k];
    normals[k] = mesh->facet_normals[3 * index + k];
  }
  return 0;
}

}  // namespace

// Builds the model and the node first and touches the shared state only when both exist, so a
// failure returns null and leaves the earlier workpiece and its filters working.
RING_node_s* MF_add_hsc_verify_with_blank_data(RING_header_s* list, ZQS::PARAM* operation, CMEM_pool_s*, bool,
                                               int flags, int resolution, const MF_blank_definition_data_t* blank,
                                               double, double, bool holder_check, const double*) {
  if (!list || !operation || !blank) return nullptr;
  MKTK_model_s* model = nchsc_make_model(operation, *blank, resolution);
  if (!model) return nullptr;
  // Comes from the pool of the list it serves, so nothing here deletes it, not even when adding
  // the node fails.
  auto* filter = HOST_POOL_NEW(HscFilter, list->pool);
  RING_node_s* node = filter ? MF__add_filter(list, nchsc_verify_filter) : nullptr;
  if (!node) {
    MKTK_DeleteModel(model);
    return nullptr;
  }
  // A reloaded workpiece may already carry its part, and then it is not read again.
  if (!MKTK_HasPart(model)) nchsc_add_part(model, operation);
  NchscState& s = nchsc_state();
  MKTK_DeleteModel(s.model);
  s.model = model;
  // The number moves together with the workpiece: filters made earlier no longer match and stop
  // cutting, though they still pass events on and follow positions.
  filter->generation = ++s.generation;
  MF__add_data_structure(list, node, filter, kHscVerifyKey);
  // The filter is made for the operation: its tool cuts first.
  MKTK_tool_s cutter;
  // Must follow the swap of the workpiece, because the tool is handed to whichever model the state
  // holds. A tool that yields no cutter shape clears the current one.
  nchsc_set_tool(MKTK_tool_of_cutter(OPR_ask_tool(operation), holder_check, &cutter) ? &cutter : nullptr);
  s.calls.push_back("verify " + std::to_string(blank->type) + " " + std::to_string(flags) + " " +
                    std::to_string(std::max(1, resolution)) + " " + (holder_check ? "holder" : "no-holder"));
  return node;
}

// Changes the tool for the motions that follow. A tool without a usable cutter shape clears the
// current one, so motions then pass without cutting. The direction goes to the log only.
void MF_hsc_set_tool(const ZQS::PARAM* tool, int direction, bool holder_check, const double*, const double*) {
  MKTK_tool_s cutter;
  const bool shaped = MKTK_tool_of_cutter(tool, holder_check, &cutter);
  nchsc_set_tool(shaped ? &cutter : nullptr);
  nchsc_state().calls.push_back("tool " + (tool ? tool->name() : std::string("none")) + " " +
                                std::to_string(direction) + " " + (holder_check ? "holder" : "no-holder"));
}

// Walks from the given node to the end of its list and skips nodes without verification data. The
// workpiece keeps its cuts; only the positions are dropped.
void MF_clear_previous_motion(RING_node_s* first) {
  for (RING_node_s* node = first; node; node = node->next)
    if (auto* filter = static_cast<HscFilter*>(APP_DATA__ask_app_data(&node->app_list, kHscVerifyKey)))
      filter->has_previous = false;
  nchsc_state().calls.push_back("clear");
}

void NCHSC_SetLastPosFlag() {
  nchsc_state().start_from_record = true;
  nchsc_state().calls.push_back("last_position");
}
// Withdraws a pending request for a recorded start and makes the filters of every list forget
// their position, whereas MF_clear_previous_motion reaches one list.
void NCHSC_ResetLastPosFlag() {
  NchscState& s = nchsc_state();
  s.start_from_record = false;
  ++s.forget_generation;
  s.calls.push_back("reset_last_position");
}

// Logs the arguments as given, before any is checked. A diameter that is not positive and finite
// clears the tool; the taper and the angle are logged but do not shape the cutter.
void NCHSC_set_static_tool(double diameter, double length, double lower_radius, double taper, double angle) {
  nchsc_state().calls.push_back("static_tool " + nchsc_number(diameter) + " " + nchsc_number(length) + " " +
                                nchsc_number(lower_radius) + " " + nchsc_number(taper) + " " + nchsc_number(angle));
  if (!(diameter > 0.0) || !std::isfinite(diameter)) {
    nchsc_set_tool(nullptr);
    return;
  }
  MKTK_tool_s cutter;
  cutter.radius = diameter / 2.0;
  // The corner radius is held between 0 and the tool radius, and the shape follows from it. With
  // diameter 10, a lower radius of 8 becomes 5 and makes a ball, 1 makes a bull and 0 a flat tool.
  const double corner = std::isfinite(lower_radius) ? std::clamp(lower_radius, 0.0, cutter.radius) : 0.0;
  cutter.corner_radius = corner;
  cutter.shape = std::fabs(corner - cutter.radius) <= 1e-10 ? MKTK_TOOL_BALL
                 : corner > 1e-10                           ? MKTK_TOOL_BULL
                                                            : MKTK_TOOL_FLAT;
  // Without a usable length the flute is four diameters long, so 40 for a diameter of 10.
  cutter.flute_length = length > 0.0 && std::isfinite(length) ? length : 4.0 * diameter;
  nchsc_set_tool(&cutter);
}

// The axis goes to the call log only; a null axis leaves no entry.
void NCHSC_set_static_tool_axis(const double axis[3]) {
  if (!axis) return;
  nchsc_state().calls.push_back("axis " + nchsc_number(axis[0]) + " " + nchsc_number(axis[1]) + " " +
                                nchsc_number(axis[2]));
}

// Turns the workpiece (0), the gouges (1) or the excess (2) into a facet body in the work part.
// The mesh is drawn from a pool local to this call, so the body has to be filled before returning.
// An empty mesh yields no body.
tag_t NCHSC_getQYFacet(int kind) {
  NchscState& s = nchsc_state();
  if (!s.model || kind < 0 || kind > 2) return NULL_TAG;
  host::PoolGuard pool("2D engine facets");
  MKTK_facet_mesh_s mesh;
  MKTK_SetFacetGridStep(s.model, 1, 1, 1);
  if (kind == 0)
    MKTK_GetZQIPWFac(s.model, 0, pool.get(), &mesh);
  else if (kind == 1)
    MKTK_GetZQGougeFac(s.model, 0, pool.get(), &mesh);
  else
    MKTK_GetZQExcessFac(s.model, 0, pool.get(), &mesh);
  if (mesh.facet_count <= 0) return NULL_TAG;
  static const char* const kNames[] = {"IPW", "GOUGE", "EXCESS"};
  char name[32];
  // One counter serves all three kinds: "_2D-IPW-1" may be followed by "_2D-GOUGE-2".
  std::snprintf(name, sizeof name, "_2D-%s-%d", kNames[kind], ++s.bodies_made);
  const tag_t body = FACET_create_model(PART_ask_work_part(), name);
  if (body == NULL_TAG) return NULL_TAG;
  FACET_topol_add_facets_from_mesh_def(body, mesh.facet_count, mesh.vertex_count, mesh.normal_count,
                                       nchsc_read_vertex, nchsc_read_normal, nchsc_read_facet, &mesh);
  FACET_redraw_model(body);
  return body;
}

// Accepts exactly six hexadecimal digits for colours 1 to 11: "FF8000" passes, "#FF800" does not.
// A refused call leaves the earlier colour in place.
bool NCHSC_hscd_setColor(int which, const char* code) {
  if (which < 1 || which > 11 || !code || std::strlen(code) != 6) return false;
  for (const char* c = code; *c; ++c)
    if (!std::isxdigit(static_cast<unsigned char>(*c))) return false;
  nchsc_state().colours[which] = code;
  return true;
}

// Returns 0 when done, 1 for an unknown mode and 2 when no display is supported; hiding with mode
// 0 needs no display. Showing a window that is already shown counts again.
int NCHSC_showWindow(int mode) {
  if (mode < 0 || mode > 2) return 1;
  if (mode > 0 && !NCHSC_IsDisplay_supported()) return 2;
  NchscState& s = nchsc_state();
  s.window_mode = mode;
  if (mode > 0) ++s.window_shows;
  return 0;
}

int NCHSC_VisualizeSpeed(int speed) {
  if (speed < 1 || speed > 10) return 1;
  nchsc_state().speed = speed;
  return 0;
}

// Returns the number of bytes, or 0 with a null buffer on failure. The state owns the bytes until
// MKTK_FreeExportBuffer gets the pointer back. Sizes beyond the range of int are refused because
// the result could not state them.
int NCHSC_exportIPW(unsigned char** buffer) {
  if (!buffer) return 0;
  *buffer = nullptr;
  NchscState& s = nchsc_state();
  if (!s.model) return 0;
  const std::vector<std::uint8_t> bytes = MKTK_SaveModel(s.model);
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return 0;
  auto copy = std::make_unique<unsigned char[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), copy.get());
  *buffer = copy.get();
  // Moving the owner does not move the bytes, so the address already given to the caller stays
  // good.
  s.exports.push_back(std::move(copy));
  s.calls.push_back("export " + std::to_string(bytes.size()));
  return static_cast<int>(bytes.size());
}

// Both questions lead to the one current workpiece. The pointer is borrowed and ends when a new
// filter, a restore or a close replaces the model.
MKTK_model_s* NCHSC_ask_3d_ipw() { return nchsc_state().model; }
MKTK_model_s* NCHSC_ask_static_ipw() { return nchsc_state().model; }

// Does for a given model what NCHSC_exportIPW does for the current one; its buffers join the same
// list and are given back in the same way.
int MKTK_SaveSimModel(const MKTK_model_s* model, unsigned char** buffer) {
  if (!buffer) return 0;
  *buffer = nullptr;
  if (!model) return 0;
  const std::vector<std::uint8_t> bytes = MKTK_SaveModel(model);
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return 0;
  auto copy = std::make_unique<unsigned char[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), copy.get());
  *buffer = copy.get();
  NchscState& s = nchsc_state();
  s.exports.push_back(std::move(copy));
  s.calls.push_back("save_sim_model " + std::to_string(bytes.size()));
  return static_cast<int>(bytes.size());
}

// Puts a saved workpiece in place of the current one; only kind 6 is taken. Loading comes before
// deleting, so bytes that cannot be read return 1 and leave the old workpiece untouched.
int NCHSC_initIPW_dynamic(const unsigned char* buffer, int length, int kind, double gouge_tolerance,
                          double excess_tolerance) {
  if (!buffer || length < 1 || kind != 6) return 1;
  MKTK_model_s* model = MKTK_LoadModel(buffer, static_cast<std::size_t>(length));
  if (!model) return 1;
  NchscState& s = nchsc_state();
  MKTK_DeleteModel(s.model);
  s.model = model;
  // The filters made for the engine go on cutting the restored workpiece.
  if (s.has_tool) MKTK_SetTool(s.model, &s.tool);
  // The tolerances do not affect cutting; they are read by the Compare picture alone.
  s.gouge_tolerance = gouge_tolerance;
  s.excess_tolerance = excess_tolerance;
  s.calls.push_back("init_ipw " + std::to_string(length) + " " + std::to_string(kind));
  return 0;
}

// Finds the buffer by its address among those handed out. Null, a foreign pointer or a second
// release returns 1 and frees nothing.
int MKTK_FreeExportBuffer(unsigned char* buffer) {
  auto& exports = nchsc_state().exports;
  const auto found = std::find_if(exports.begin(), exports.end(), [buffer](const auto& b) { return b.get() == buffer; });
  if (!buffer || found == exports.end()) return 1;
  exports.erase(found);
  return 0;
}

namespace host::cam {
int engine_2d_window_mode() { return nchsc_state().window_mode; }
int engine_2d_window_shows() { return nchsc_state().window_shows; }
int engine_2d_speed() { return nchsc_state().speed; }
int engine_2d_exports_outstanding() { return static_cast<int>(nchsc_state().exports.size()); }

// Draws the workpiece as text, seen from above with the highest grid row first and at most `most`
// cells each way. Display mode shows the depth of cut, Compare mode how the top stands against the
// part.
std::string engine_2d_window_picture(int most) {
  const NchscState& s = nchsc_state();
  if (s.window_mode == 0) return "2D window hidden\n";
  const bool compare = s.window_mode == 2;
  if (!s.model) return std::string("2D window (") + (compare ? "Compare" : "Display") + "): no workpiece\n";
  int nx = 0, ny = 0;
  double side = 0.0;
  MKTK_AskGrid(s.model, &nx, &ny, &side);
  double lower[3], upper[3];
  MKTK_AskBlankBox(s.model, lower, upper);
  const double height = std::max(upper[2] - lower[2], 1e-12);
  most = std::clamp(most, 1, 200);
  const int cols = std::min(nx, most), rows = std::min(ny, most);
  std::string text = std::string("2D window (") + (compare ? "Compare" : "Display") + "): " + std::to_string(cols) +
                     " x " + std::to_string(rows) + " cells of a " + std::to_string(nx) + " x " + std::to_string(ny) +
                     " grid\n";
  for (int r = rows - 1; r >= 0; --r) {
    // Integer division shares the grid among the cells without gap or overlap: 10 rows in 4 cells
    // give 0-1, 2-4, 5-6 and 7-9.
    const int j0 = r * ny / rows, j1 = std::max((r + 1) * ny / rows, j0 + 1);
    for (int c = 0; c < cols; ++c) {
      const int i0 = c * nx / cols, i1 = std::max((c + 1) * nx / cols, i0 + 1);
      // The deepest column of the cell speaks for it.
      double deepest = -1.0, lowest_top = 0.0, part = 0.0;
      bool through = false, has_part = false;
      for (int i = i0; i < i1; ++i)
        for (int j = j0; j < j1; ++j) {
          double bottom = 0, top = 0;
          if (!MKTK_AskColumn(s.model, i, j, &bottom, &top)) {
            // One column that gives no answer marks the whole cell as cut through, whatever its
            // neighbours hold.
            through = true;
            continue;
          }
          const double depth = upper[2] - top;
          // `deepest` starts at -1, so even an uncut column of depth 0 is taken. The part height
          // comes from that same column, which keeps the comparison at one place.
          if (depth > deepest) {
            deepest = depth;
            lowest_top = top;
            has_part = MKTK_AskPartHeight(s.model, i, j, &part);
          }
        }
      char cell = '#';
      if (through) {
        cell = '.';
      } else if (compare) {
        // Both tolerances are at least 1e-6, so rounding does not show as a difference. With a
        // part height of 10, gouge tolerance 0.1 and excess tolerance 0.2, a top at 9.8 gives '-',
        // 10.15 '=' and 10.3 '+'; a blank means no part there.
        const double tolerance = std::max(s.gouge_tolerance, 1e-6);
        cell = !has_part ? ' ' : lowest_top < part - tolerance ? '-' : lowest_top > part + std::max(s.excess_tolerance, 1e-6) ? '+' : '=';
      } else if (deepest > 1e-9) {
        // Depth in ninths of the blank's height, rounded up so that a shallow cut still shows as
        // 1: depth 5 of 20 is 2.25 and prints 3. An uncut cell keeps '#'.
        cell = static_cast<char>('0' + std::clamp(static_cast<int>(std::ceil(deepest / height * 9.0)), 1, 9));
      }
      text += cell;
    }
    text += '\n';
  }
  return text;
}

const MKTK_model_s* engine_2d_workpiece() { return nchsc_state().model; }
// Drops the workpiece and hides the window; the tool, colours, counters and exported buffers
// remain. Raising the generation keeps old filters from cutting a workpiece restored afterwards.
void close_engine_2d() {
  NchscState& s = nchsc_state();
  MKTK_DeleteModel(s.model);
  s.model = nullptr;
  ++s.generation;
  s.window_mode = 0;
  s.calls.push_back("close");
}
const std::vector<std::string>& engine_2d_calls() { return nchsc_state().calls; }
std::string engine_2d_colour(int which) {
  const auto& colours = nchsc_state().colours;
  const auto found = colours.find(which);
  return found == colours.end() ? std::string() : found->second;
}
// The three counters run on through new workpieces and closing; nothing sets them back.
long long engine_2d_cuts() { return nchsc_state().cuts; }
long long engine_2d_holder_hits() { return nchsc_state().holder_hits; }
long long engine_2d_collisions() { return nchsc_state().collisions; }
}  // namespace host::cam
