// The G-buffer of the CAM processor library: a regular grid over the part
// seen along the tool axis. Every grid vertex (column c, row r; index
// c * rows + r) has a height and attribute bits; every cell may have a row
// trace and a column trace (nodes along its lower and left edge); the buffer
// has contact data, a box (xmin, xmax, ymin, ymax, zmin, zmax), cell sizes,
// an optional local frame, an input record (the objects it was built from,
// the facet model as application data under key 114) and the processor's
// debug options. The display routines draw into the work view and record
// each call; the permanent routines create points and lines in the part.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/geom/part.hpp"
#include "host/ring.hpp"

struct IPW_MODEL_s;

// Attribute bits of a grid vertex.
enum GBUFF_attr_bits_t : unsigned {
  GBUFF_ATTR_EDGE = 0x2u,
  GBUFF_ATTR_EXTERIOR_EDGE = 0x4u,
  GBUFF_ATTR_STEEP = 0x10u,
  GBUFF_ATTR_FLAT = 0x20u,
  GBUFF_ATTR_DIRECTIONAL_STEEP = 0x40u,
  GBUFF_ATTR_CUT_AREA = 0x80u,
  GBUFF_ATTR_PART = 0x100u,
  GBUFF_ATTR_HOLDER = 0x400u,
  GBUFF_ATTR_DOUBLE_CONTACT = 0x1000u,
  GBUFF_ATTR_HANGING_CONTACT = 0x8000u,
  GBUFF_ATTR_LAST_TOUCH = 0x8000000u,
  GBUFF_ATTR_IN_REGION = 0x80000000u,
};
// The application-data key of the facet model in the input's handle.
inline constexpr int GBUFF_kFacetModelKey = 114;

// The processor's debug options (made by GBUFF__create_debug_options).
struct GBUFF_debug_options_s {
  int (*dialog)(struct GBUFF_s* buffer);
  bool (*continue_question)(const char* title);
  int after_build;
  int after_refinement;
  int in_region_cleaning_removal;
  int output_regions;
  int bypass_refinement;
  int bypass_region_cleaning;
  int draw_refinement;
  int create_perm_at_refinement;
  int draw_final_level_region;
  int stop_at_cell;
  int cell_column;
  int cell_row;
  int window_active;
  int window_first_column;
  int window_column_end;
  int window_first_row;
  int window_row_end;
  int create_perm_named_items;
};

struct GBUFF_frame_s {
  double origin[3];
  double x_axis[3];
  double y_axis[3];
  double z_axis[3];
};

// A node of a trace (32 bytes): its coordinate along the trace (x for a row
// trace, y for a column trace) and its attribute bits.
struct GBUFF_trace_node_s {
  double coordinate;
  unsigned attr;
  int reserved_int;
  double reserved[2];
};
struct GBUFF_trace_s {
  int node_count;
  GBUFF_trace_node_s* nodes;
};

// A transition along a cell edge (GBUFF__ask_edge_transition).
struct GBUFF_attr_node_s {
  GBUFF_attr_node_s* next;
  unsigned attr;
  std::uint16_t offset_x;  // net resolution steps along x
  std::uint16_t offset_y;
};

struct GBUFF_in_region_s {
  int remove_exterior_edges;
  int steep;
  unsigned char cut_area;
  int tool_holder;
};

struct GBUFF_input_object_s {
  tag_t tag;
  int type;
  int subtype;
};
struct GBUFF_input_s {
  std::vector<GBUFF_input_object_s> objects;
  APP_DATA_s application;
};

struct GBUFF_contact_s {
  int column;
  int row;
  double point[3];
};
struct GBUFF_contacts_s {
  std::vector<GBUFF_contact_s> contacts;
};

struct GBUFF_s {
  GBUFF_input_s* input;
  double* heights;
  GBUFF_contacts_s* contacts;
  GBUFF_trace_s* row_traces;
  GBUFF_trace_s* column_traces;
  double box[6];
  double input_resolution;
  double cell_x;
  double cell_y;
  int columns;
  int rows;
  unsigned* attrs;
  GBUFF_frame_s* frame;
  bool has_frame;
  double tolerance;
  double net_resolution_x;
  double net_resolution_y;
  int net_size;
  double steep_angle;
  double stitch_tolerance;
  GBUFF_in_region_s* in_region;
  GBUFF_debug_options_s* debug_options;
  double default_height;
  IPW_MODEL_s* ipw_model;
  void* processor_data;  // the processor library's own (its edge transitions)
};

// The options (once per context; later calls answer the same record).
GBUFF_debug_options_s* GBUFF__create_debug_options();

// Drawing (each recorded by name with the cells drawn; the window of the
// debug options limits the cells while it is active).
void GBUFF__display_attr(GBUFF_s* buffer, unsigned mask);
void GBUFF__display_trace_attr(GBUFF_s* buffer, unsigned mask);
void GBUFF_display_buffer(GBUFF_s* buffer);
void GBUFF_display_buffer_prismatic(GBUFF_s* buffer);
void GBUFF_display_contacts(GBUFF_s* buffer);
// Checks the traces for gouges; answers the gouges found (recorded).
int GBUFF__gouge_check_traces(GBUFF_s* buffer);
// A permanent point at the vertex; a vertex outside the grid makes nothing.
void GBUFF__create_perm(GBUFF_s* buffer, int column, int row);
// A permanent line between two model points.
void GBUFF__create_perm_line(int column, int row, const double start[3], const double end[3], double offset);
double GBUFF_ask_buffer_zmin(GBUFF_s* buffer);
// The transitions of attributes along an edge of the cell (direction 0 its
// row edge, 3 its column edge): the first node and, in `head`, the last;
// null for a cell outside the grid or an edge without transitions.
GBUFF_attr_node_s* GBUFF__ask_edge_transition(GBUFF_s* buffer, int column, int row, int direction,
                                              GBUFF_attr_node_s** head);
// One attribute line in the listing window: "  [%3d] attr 0x%08x at (%.4f, %.4f)".
void GBUFF__print_attr_to_listwin(int index, unsigned attr, double x, double y);

namespace host::cam {

// What the sample buffer has.
struct GbuffShape {
  int columns = 20;
  int rows = 16;
  bool heights = true;
  bool attrs = true;
  bool traces = true;
  bool contacts = true;
  bool input = true;
  bool frame = false;
  bool in_region = true;
};

// A G-buffer with its storage; the buffer stays valid while this lives.
class SampleGbuff {
 public:
  explicit SampleGbuff(const GbuffShape& shape);
  ~SampleGbuff();
  SampleGbuff(const SampleGbuff&) = delete;
  SampleGbuff& operator=(const SampleGbuff&) = delete;
  GBUFF_s* get() { return &buffer_; }
  // Storage a test changes: one trace per cell, the transitions of a cell edge.
  GBUFF_trace_s& columnTrace(int column, int row);
  GBUFF_trace_s& rowTrace(int column, int row);
  void setTraceNodes(GBUFF_trace_s& trace, const std::vector<std::pair<double, unsigned>>& nodes);
  void setTransitions(int column, int row, int direction, const std::vector<GBUFF_attr_node_s>& nodes);

 private:
  struct Storage;
  std::unique_ptr<Storage> storage_;
  GBUFF_s buffer_{};
};

// The sample buffer over the sample part's block (100 x 80, 30 high, with
// a pocket 10 deep in its middle): heights, attributes (part everywhere,
// cut area in the pocket, edge and steep on the pocket's walls, flat on its
// floor), a trace per cell, contacts on the pocket's walls.
std::unique_ptr<SampleGbuff> make_sample_gbuff(const GbuffShape& shape = {});

// Calls of the G-buffer routines in this context, oldest first, as
// "GBUFF__display_attr mask=0x100 cells=12" and the like.
const std::vector<std::string>& gbuff_calls();
// Permanent points created (GBUFF__create_perm) and lines (GBUFF__create_perm_line).
long long gbuff_perm_points();
long long gbuff_perm_lines();
// Makes the routines raise host::Error with the code at their next call
// (0: no more).
void gbuff_raise_next(int code);

}  // namespace host::cam
