// The CAM core's output chain of motion filters as the postprocessor builds
// it (beside the MF list of host/cam/mf_list.hpp): the filter settings the
// MF_* queries answer, the filters that fit, fillet, slow down, convert,
// limit and transform motions (in the stand-in each hands every event on
// unchanged and records how it was configured), the writer filter that
// formats each motion as a line for a listing writer, the current list,
// the initialisations of a milling and a turning output, and the output of
// the buffered motions of a sub-operation (a motion ring) through a chain.
#pragma once

#include <string>
#include <vector>

#include "host/cam/mf_list.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/ring.hpp"

// What the core's motion-filter settings give a chain.
struct MF_chain_settings_s {
  bool nurbs_allowed = false;
  bool arc_fit_allowed = true;
  int arc_types = 7;  // bits: XY, YZ, ZX planes
  double length_tolerance = 0.01;
  double min_radius = 0.05;
  double max_radius = 5000.0;
  double max_corner_angle = 175.0;
  double min_corner_angle = 10.0;
  double max_feed_adjust = 1.0;
  double slowdown_length = 0.0;
  double tool_radius = 5.0;
  double previous_tool_radius = 5.0;
  double fillet_radius = 0.0;
  int steps_per_slowdown = 1;
  int slowdown_method = 0;
  bool circle_feed_comp_allowed = false;
  bool lower_limit_allowed = false;
  int lower_limit_action = 0;
  double lower_limit_point[3] = {0, 0, 0};
  double lower_limit_normal[3] = {0, 0, 1};
  int operation_type = 0;  // the writer's operation type
  int clfile_type = 0;     // the writer's CL file type
};
const MF_chain_settings_s& MF_ask_chain_settings();

// The transform an operation's output is given (kind 0: none).
struct OPR_output_transform_s {
  int kind = 0;
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double vector[3] = {0, 0, 0};
  double value = 0.0;
};
// The operation's output transform; the identity (kind 0) for none or null.
void OPR_ask_output_transform(const PARAM* operation, OPR_output_transform_s* transform);
// The operation's NURBS fitting tolerances (within, angle); 0.001 and 0.5 by default.
void OPR_ask_nurbs_tolerances(const PARAM* operation, double tolerances[2]);

// Filters: each appends its node to the list and answers it (null for a null list).
RING_node_s* MF_add_combine_arcs(RING_header_s* list, bool on);
RING_node_s* MF_add_fit_motions_to_line(RING_header_s* list, bool on);
RING_node_s* MF_add_fit_motions_to_arc(RING_header_s* list, bool on, int arc_types, double tolerance,
                                       double min_radius, double max_radius);
RING_node_s* MF_add_fillet(RING_header_s* list, bool on, double radius, double radius2, double max_angle,
                           double min_angle, int a, int b, int c);
RING_node_s* MF_add_slowdown(RING_header_s* list, bool on, double max_angle, double min_angle, double max_feed_adjust,
                             double length, double tool_radius, double previous_tool_radius, double fillet_radius,
                             int steps, int method, int a, int b);
RING_node_s* MF_add_circle_feed_compensation(RING_header_s* list, bool on, double tool_radius, double factor,
                                             double minimum);
RING_node_s* MF_add_convert_arc_to_lines(RING_header_s* list, bool on, int arc_types, double min_radius);
RING_node_s* MF_add_lower_limit_plane(RING_header_s* list, bool allowed, int action, const double point[3],
                                      const double normal[3]);
RING_node_s* MF_add_transform_path(RING_header_s* list, int kind, const double matrix[9], const double vector[3],
                                   double value);
RING_node_s* MF_add_fit_motions_to_nurbs(RING_header_s* list, int arc_types, double tolerance, int kind,
                                         const double nurbs_tolerances[2]);

// The writer of a listing: code 0 when the first event reaches the writer
// filter, 1 with each line, 2 when the chain's buffers are dumped at the end.
using MF_listing_writer_fn = void (*)(int code, const char* text);
// The writer filter: every motion becomes a line "GOTO/x,y,z"; an arc a
// line "CIRCLE/cx,cy,cz,i,j,k,r" first (i,j,k the axis it runs
// counter-clockwise about), a rapid motion a line "RAPID" first.
RING_node_s* MF_add_write_to_ld_or_clsf(RING_header_s* list, int mode, MF_listing_writer_fn writer, int a, int b,
                                        int c, const double* display_data, int operation_type, int clfile_type);

// The current filter list of the core (null: none).
void MF_set_mf_list(RING_header_s* list);
RING_header_s* MF_ask_mf_list();
// Initialises the output of a milling or a turning path through the chain.
void MF_output_mill_initialization(void* a, void* b, void* c, RING_header_s* chain);
void MF_output_lathe_initialization(void* a, void* b, void* c, const double values[4], RING_header_s* chain);
// The end of a path: the writer filters of the chain are told (code 2).
void MF_end_path_dump_buffers(RING_header_s* chain);

// A sub-operation's buffered motions: a ring whose nodes carry MOTION_s
// records (app_data) and whose record is this.
struct SUBOP_motion_ring_s {
  int startup_status = 0;
  int endofpath_status = 0;
};
// Sends the motions from the node carrying `from` through the node carrying
// `to` into the chain as motion events; nothing when either is not in the ring.
void SUBOP_OutputBufferedMotions(RING_header_s* motions, MOTION_s* from, MOTION_s* to, RING_header_s* chain,
                                 int option);

namespace host::cam {
MF_chain_settings_s& mf_chain_settings();
// What the filters, the writer and the initialisations were given, oldest first.
struct MfChainRecord {
  std::string name;
  bool on = true;
  std::vector<double> values;
};
std::vector<MfChainRecord>& mf_chain_log();
// The operation's output transform and NURBS tolerances, as a test sets them.
void set_output_transform(const PARAM* operation, const OPR_output_transform_s& transform);
void set_nurbs_tolerances(const PARAM* operation, double within, double angle);
}  // namespace host::cam
