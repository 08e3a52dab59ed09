// The output chain of motion filters (host/cam/mf_chain.hpp).
#include "host/cam/mf_chain.hpp"

#include <map>

#include "adapters.hpp"
#include "host/context.hpp"
#include "host/pool.hpp"

namespace {

// Keys of the chain's filter data.
constexpr int kChainFilterKey = 0x4D464300;  // a configured filter
constexpr int kChainWriterKey = 0x4D464301;  // the writer filter

// What one context knows of its chains. The log grows by a record per step in call order,
// whichever list the step was for, and the two maps go by the operation's address.
struct MfChainState {
  MF_chain_settings_s settings;
  std::vector<host::cam::MfChainRecord> log;
  RING_header_s* current = nullptr;
  std::map<const PARAM*, OPR_output_transform_s> transforms;
  std::map<const PARAM*, std::pair<double, double>> nurbs;
};
MfChainState& mf_chain_state() { return host::context().slot<MfChainState>(); }

// The state of one writer filter, kept in its list's pool. The started flag pairs the opening call
// of the writer with its closing call, so neither is made twice in a row.
struct ChainWriter {
  MF_listing_writer_fn writer = nullptr;
  bool started = false;
};

// A configured filter leaves the event as it is: its settings are only logged, and the event goes
// straight to the next node.
int pass_on(CEVENT_s* event, RING_node_s* node) { return MF_output_event(event, node->next); }

RING_node_s* add_configured(RING_header_s* list, const char* name, bool on, std::vector<double> values) {
  if (!list) return nullptr;
  RING_node_s* node = MF__add_filter(list, pass_on);
  // The list itself serves as the data, as a pointer that is not null:
  // MF_node_corresponding_to_key passes over nodes whose data is null. The configured filters
  // share this key, so they are told apart by their place in the list.
  MF__add_data_structure(list, node, list, kChainFilterKey);
  mf_chain_state().log.push_back({name, on, std::move(values)});
  return node;
}

// Writes the event to the listing before passing it on, so a change made by a later filter does
// not show in the text. The writer's first argument is 0 to open, 1 for a line and 2 to close, the
// last sent by MF_end_path_dump_buffers.
int write_event(CEVENT_s* event, RING_node_s* node) {
  auto* w = static_cast<ChainWriter*>(APP_DATA__ask_app_data(&node->app_list, kChainWriterKey));
  if (w && w->writer && event) {
    // The first event of whatever type opens the listing, so a chain that receives no event makes
    // neither an opening nor a closing call.
    if (!w->started) {
      w->started = true;
      w->writer(0, "");
    }
    if (event->type == CEVENT_TYPE_MOTION && event->motion) {
      const MOTION_s& m = *event->motion;
      if (m.motion_type == 1) w->writer(1, "RAPID");
      if (m.shape != MOTION_shape_line && m.radius > 0.0) {
        // The axis the arc runs counter-clockwise about: its plane's normal
        // (else the tool axis), reversed for a clockwise arc.
        const bool planar = m.arc_axis[0] != 0.0 || m.arc_axis[1] != 0.0 || m.arc_axis[2] != 0.0;
        const double* axis = planar ? m.arc_axis : m.tool_axis;
        // Multiplying by -1 turns a zero component into negative zero, which would print as
        // -0.0000; adding 0.0 below makes it plain zero. A clockwise arc about 0, 0, 1 is thus
        // written with the axis 0.0000,0.0000,-1.0000.
        const double sense = m.shape == MOTION_shape_circular_cw || m.shape == MOTION_shape_helical_cw ? -1.0 : 1.0;
        w->writer(1, host::format("CIRCLE/%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f", m.arc_centre[0], m.arc_centre[1],
                                  m.arc_centre[2], sense * axis[0] + 0.0, sense * axis[1] + 0.0, sense * axis[2] + 0.0,
                                  m.radius)
                         .c_str());
      }
      // The end point comes after the RAPID and CIRCLE lines because those describe the move that
      // leads to it.
      w->writer(1, host::format("GOTO/%.4f,%.4f,%.4f", m.end[0], m.end[1], m.end[2]).c_str());
    }
  }
  return MF_output_event(event, node->next);
}

}  // namespace

const MF_chain_settings_s& MF_ask_chain_settings() { return mf_chain_state().settings; }

// An operation without an entry, or a null one, receives a default transform, so the caller's
// record is overwritten in either case.
void OPR_ask_output_transform(const PARAM* operation, OPR_output_transform_s* transform) {
  if (!transform) return;
  const auto& all = mf_chain_state().transforms;
  const auto found = all.find(operation);
  *transform = operation && found != all.end() ? found->second : OPR_output_transform_s{};
}

void OPR_ask_nurbs_tolerances(const PARAM* operation, double tolerances[2]) {
  if (!tolerances) return;
  const auto& all = mf_chain_state().nurbs;
  const auto found = all.find(operation);
  // The first value is the one set as within and the second the one set as angle; 0.001 and 0.5
  // stand in for an operation that has set none.
  tolerances[0] = operation && found != all.end() ? found->second.first : 0.001;
  tolerances[1] = operation && found != all.end() ? found->second.second : 0.5;
}

RING_node_s* MF_add_combine_arcs(RING_header_s* list, bool on) { return add_configured(list, "combine arcs", on, {}); }
RING_node_s* MF_add_fit_motions_to_line(RING_header_s* list, bool on) {
  return add_configured(list, "fit motions to line", on, {});
}
RING_node_s* MF_add_fit_motions_to_arc(RING_header_s* list, bool on, int arc_types, double tolerance,
                                       double min_radius, double max_radius) {
  // Settings are logged in the order of the parameters, with whole numbers turned into doubles, so
  // a reader of the log finds each value by its index.
  return add_configured(list, "fit motions to arc", on, {double(arc_types), tolerance, min_radius, max_radius});
}
RING_node_s* MF_add_fillet(RING_header_s* list, bool on, double radius, double radius2, double max_angle,
                           double min_angle, int a, int b, int c) {
  return add_configured(list, "fillet", on, {radius, radius2, max_angle, min_angle, double(a), double(b), double(c)});
}
RING_node_s* MF_add_slowdown(RING_header_s* list, bool on, double max_angle, double min_angle, double max_feed_adjust,
                             double length, double tool_radius, double previous_tool_radius, double fillet_radius,
                             int steps, int method, int a, int b) {
  return add_configured(list, "slowdown", on,
                        {max_angle, min_angle, max_feed_adjust, length, tool_radius, previous_tool_radius,
                         fillet_radius, double(steps), double(method), double(a), double(b)});
}
RING_node_s* MF_add_circle_feed_compensation(RING_header_s* list, bool on, double tool_radius, double factor,
                                             double minimum) {
  return add_configured(list, "circle feed compensation", on, {tool_radius, factor, minimum});
}
RING_node_s* MF_add_convert_arc_to_lines(RING_header_s* list, bool on, int arc_types, double min_radius) {
  return add_configured(list, "convert arc to lines", on, {double(arc_types), min_radius});
}
RING_node_s* MF_add_lower_limit_plane(RING_header_s* list, bool allowed, int action, const double point[3],
                                      const double normal[3]) {
  // The record has seven values whatever is passed: the action at index 0, the point from 1 and
  // the normal from 4. A null array is filled with zeros so that the later indices do not shift.
  std::vector<double> values{double(action)};
  for (int i = 0; i < 3; ++i) values.push_back(point ? point[i] : 0.0);
  for (int i = 0; i < 3; ++i) values.push_back(normal ? normal[i] : 0.0);
  return add_configured(list, "lower limit plane", allowed, std::move(values));
}
RING_node_s* MF_add_transform_path(RING_header_s* list, int kind, const double matrix[9], const double vector[3],
                                   double value) {
  // Fourteen values: the kind at index 0, the matrix from 1, the vector from 10 and the single
  // value at 13, with zeros in place of a null array.
  std::vector<double> values{double(kind)};
  for (int i = 0; i < 9; ++i) values.push_back(matrix ? matrix[i] : 0.0);
  for (int i = 0; i < 3; ++i) values.push_back(vector ? vector[i] : 0.0);
  values.push_back(value);
  return add_configured(list, "transform path", true, std::move(values));
}
RING_node_s* MF_add_fit_motions_to_nurbs(RING_header_s* list, int arc_types, double tolerance, int kind,
                                         const double nurbs_tolerances[2]) {
  return add_configured(list, "fit motions to nurbs", true,
                        {double(arc_types), tolerance, double(kind), nurbs_tolerances ? nurbs_tolerances[0] : 0.0,
                         nurbs_tolerances ? nurbs_tolerances[1] : 0.0});
}

RING_node_s* MF_add_write_to_ld_or_clsf(RING_header_s* list, int mode, MF_listing_writer_fn writer, int a, int b,
                                        int c, const double* display_data, int operation_type, int clfile_type) {
  if (!list) return nullptr;
  RING_node_s* node = MF__add_filter(list, write_event);
  auto* w = HOST_POOL_NEW(ChainWriter, list->pool);
  // Taken from the list's pool, so the writer's state lives exactly as long as the node that
  // refers to it.
  w->writer = writer;
  MF__add_data_structure(list, node, w, kChainWriterKey);
  // A null writer still gets its node, which then only passes events on, and is logged as off. Of
  // the display data the log keeps only whether it was given.
  mf_chain_state().log.push_back({"write to listing", writer != nullptr,
                                  {double(mode), double(a), double(b), double(c), display_data ? 1.0 : 0.0,
                                   double(operation_type), double(clfile_type)}});
  return node;
}

// Only the pointer is kept, so whoever deletes the list has to set another one, or null, before
// the next request.
void MF_set_mf_list(RING_header_s* list) { mf_chain_state().current = list; }
RING_header_s* MF_ask_mf_list() { return mf_chain_state().current; }

void MF_output_mill_initialization(void*, void*, void*, RING_header_s* chain) {
  if (chain) mf_chain_state().log.push_back({"mill initialization", true, {}});
}

void MF_output_lathe_initialization(void*, void*, void*, const double values[4], RING_header_s* chain) {
  if (!chain) return;
  std::vector<double> given;
  // Null values end the loop at once and leave a record without values in the log.
  for (int i = 0; values && i < 4; ++i) given.push_back(values[i]);
  mf_chain_state().log.push_back({"lathe initialization", true, std::move(given)});
}

// Closes the listing of each writer that has been opened. Clearing the flag makes a second call do
// nothing and lets the next event open the listing again.
void MF_end_path_dump_buffers(RING_header_s* chain) {
  if (!chain) return;
  for (RING_node_s* node = chain->first; node; node = node->next) {
    auto* w = static_cast<ChainWriter*>(APP_DATA__ask_app_data(&node->app_list, kChainWriterKey));
    if (!w || !w->writer || !w->started) continue;
    w->writer(2, "");
    w->started = false;
  }
}

// Sends the motions from the first to the last given one, both included, through the chain. The
// two are found by address, so they have to be the very records held in the ring and not copies.
void SUBOP_OutputBufferedMotions(RING_header_s* motions, MOTION_s* from, MOTION_s* to, RING_header_s* chain, int) {
  if (!motions || !from || !to || !chain) return;
  RING_node_s* start = nullptr;
  for (RING_node_s* node = motions->first; node && !start; node = node->next)
    if (node->app_data == from) start = node;
  if (!start) return;
  bool has_end = false;
  // The end is looked for before anything is sent: if it were absent or lay ahead of the start,
  // the loop below would run on to the end of the ring.
  for (RING_node_s* node = start; node && !has_end; node = node->next) has_end = node->app_data == to;
  if (!has_end) return;
  for (RING_node_s* node = start; node; node = node->next) {
    // The event points at the ring's own motion, so a filter that alters the motion alters the
    // ring too. It enters at the first node directly and not by MF_output_to_list, so the last
    // motion remembered there does not change.
    CEVENT_s event{CEVENT_TYPE_MOTION, static_cast<MOTION_s*>(node->app_data)};
    MF_output_event(&event, chain->first);
    if (node->app_data == to) break;
  }
}

namespace host::cam {
// The same object that MF_ask_chain_settings shows, but writable: a change takes effect at the
// next request.
MF_chain_settings_s& mf_chain_settings() { return mf_chain_state().settings; }
std::vector<MfChainRecord>& mf_chain_log() { return mf_chain_state().log; }
void set_output_transform(const PARAM* operation, const OPR_output_transform_s& transform) {
  mf_chain_state().transforms[operation] = transform;
}
void set_nurbs_tolerances(const PARAM* operation, double within, double angle) {
  mf_chain_state().nurbs[operation] = {within, angle};
}
}  // namespace host::cam
