/*
 * Draws a height grid's vertices, traces and contacts as temporary graphics, and builds sample
 * grids to draw. Per-vertex arrays are stored column by column, so vertex (c, r) sits at c * rows
 * + r. The display calls first raise any error armed by gbuff_raise_next, then draw the cells in
 * the debug window, then record a line of text with the count. A SampleGbuff owns the arrays
 * behind its buffer's raw pointers, so the buffer must not outlive it.
 */
#include "host/cam/gbuff.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "adapters.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/toolkit/listing.hpp"

namespace {

// The call log, the counters, the one shared options object and the armed error; a raise_code of 0
// means no error is armed.
struct GbuffState {
  std::unique_ptr<GBUFF_debug_options_s> options;
  std::vector<std::string> calls;
  long long perm_points = 0;
  long long perm_lines = 0;
  int raise_code = 0;
};
GbuffState& gbuff_state() { return host::context().slot<GbuffState>(); }

void raise_if_asked() {
  GbuffState& s = gbuff_state();
  if (s.raise_code == 0) return;
  const int code = s.raise_code;
  // Cleared before raising, so an armed error fires once and the next call runs normally.
  s.raise_code = 0;
  ERROR_raise(code, __FILE__, __LINE__, "G-buffer processing failed");
}

// The cells a display covers: the debug options' window while it is
// active, else the whole grid.
void cell_range(const GBUFF_s* b, int* c0, int* c1, int* r0, int* r1) {
  *c0 = 0;
  *c1 = b->columns;
  *r0 = 0;
  *r1 = b->rows;
  const GBUFF_debug_options_s* o = b->debug_options;
  // Ranges are half-open. Each end is clamped with the start as its lower limit, so a reversed
  // window becomes empty and std::clamp never gets crossed limits. With 10 columns, a window of 4
  // to 2 gives 4 to 4, and -3 to 50 gives 0 to 10.
  if (o && o->window_active) {
    *c0 = std::clamp(o->window_first_column, 0, b->columns);
    *c1 = std::clamp(o->window_column_end, *c0, b->columns);
    *r0 = std::clamp(o->window_first_row, 0, b->rows);
    *r1 = std::clamp(o->window_row_end, *r0, b->rows);
  }
}

double vertex_x(const GBUFF_s* b, int c) { return b->box[0] + c * b->cell_x; }
double vertex_y(const GBUFF_s* b, int r) { return b->box[2] + r * b->cell_y; }
double vertex_z(const GBUFF_s* b, int c, int r) {
  // Widened to long long before multiplying so a large grid cannot overflow int. With 5 rows,
  // column 2 and row 3 give index 13.
  return b->heights ? b->heights[static_cast<long long>(c) * b->rows + r] : b->default_height;
}

// A buffer-frame point in model coordinates.
void to_model(const GBUFF_s* b, const double in[3], double out[3]) {
  // Both the flag and the pointer are needed; otherwise buffer coordinates are taken to be model
  // coordinates already.
  if (!b->has_frame || !b->frame) {
    std::copy(in, in + 3, out);
    return;
  }
  const GBUFF_frame_s& f = *b->frame;
  for (int k = 0; k < 3; ++k) out[k] = f.origin[k] + in[0] * f.x_axis[k] + in[1] * f.y_axis[k] + in[2] * f.z_axis[k];
}

// Draws a marker at each vertex of the range whose bits meet the mask (mask
// 0: every vertex); answers the markers drawn.
int draw_vertices(GBUFF_s* b, unsigned mask, int colour) {
  int c0, c1, r0, r1;
  cell_range(b, &c0, &c1, &r0, &r1);
  std::vector<double> points;
  for (int c = c0; c < c1; ++c)
    for (int r = r0; r < r1; ++r) {
      // A buffer without attributes reads as 0 bits, so a nonzero mask draws nothing there while
      // mask 0 still draws every vertex.
      const unsigned bits = b->attrs ? b->attrs[static_cast<long long>(c) * b->rows + r] : 0u;
      if (mask != 0 && (bits & mask) == 0) continue;
      const double p[3] = {vertex_x(b, c), vertex_y(b, r), vertex_z(b, c, r)};
      double m[3];
      to_model(b, p, m);
      points.insert(points.end(), m, m + 3);
    }
  // The list is flat, with three doubles per point.
  const int count = static_cast<int>(points.size() / 3);
  if (count > 0) {
    DSS_TEMP_attrib_s attrib;
    attrib.color = colour;
    DSS_TEMP_display_markers(1, count, points.data(), attrib);
  }
  return count;
}

// Draws each trace that has at least one node meeting the mask, marks those nodes, and answers the
// number of traces drawn. Unlike draw_vertices, mask 0 selects nothing here, because no node's
// bits can meet it.
int draw_traces(GBUFF_s* b, unsigned mask) {
  int c0, c1, r0, r1;
  cell_range(b, &c0, &c1, &r0, &r1);
  int drawn = 0;
  DSS_TEMP_attrib_s attrib;
  attrib.color = 6;
  for (int c = c0; c < c1; ++c)
    for (int r = r0; r < r1; ++r) {
      const long long i = static_cast<long long>(c) * b->rows + r;
      const GBUFF_trace_s* traces[2] = {b->row_traces ? &b->row_traces[i] : nullptr,
                                        b->column_traces ? &b->column_traces[i] : nullptr};
      for (int k = 0; k < 2; ++k) {
        const GBUFF_trace_s* t = traces[k];
        // A polyline needs at least two nodes, so shorter traces are passed over and not counted.
        if (!t || !t->nodes || t->node_count < 2) continue;
        bool any = false;
        for (int n = 0; n < t->node_count; ++n) any = any || (t->nodes[n].attr & mask) != 0;
        if (!any) continue;
        std::vector<double> points;
        std::vector<double> marked;  // the nodes whose bits meet the mask
        for (int n = 0; n < t->node_count; ++n) {
          // A node stores one coordinate: x for a row trace (k 0), y for a column trace (k 1). The
          // other comes from the cell's vertex, as does z, so the whole trace is drawn at the
          // height of vertex (c, r) even where its far end lies over another height.
          const double p[3] = {k == 0 ? t->nodes[n].coordinate : vertex_x(b, c),
                               k == 0 ? vertex_y(b, r) : t->nodes[n].coordinate, vertex_z(b, c, r)};
          double m[3];
          to_model(b, p, m);
          points.insert(points.end(), m, m + 3);
          if (t->nodes[n].attr & mask) marked.insert(marked.end(), m, m + 3);
        }
        DSS_TEMP_display_polyline(attrib, t->node_count, points.data());
        if (!marked.empty()) DSS_TEMP_display_markers(1, static_cast<int>(marked.size() / 3), marked.data(), attrib);
        ++drawn;
      }
    }
  return drawn;
}

// Recorded with the window while one is active: " window=c0-c1,r0-r1".
void gbuff_note_for(const GBUFF_s* b, const std::string& call) {
  std::string text = call;
  // The window is written as it was set, not as cell_range clamps it: a column end of 50 on a
  // 10-column buffer is recorded as 50.
  const GBUFF_debug_options_s* o = b->debug_options;
  if (o && o->window_active)
    text += " window=" + std::to_string(o->window_first_column) + "-" + std::to_string(o->window_column_end) + "," +
            std::to_string(o->window_first_row) + "-" + std::to_string(o->window_row_end);
  gbuff_state().calls.push_back(text);
}

std::string hex(unsigned mask) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", mask);
  return text;
}

}  // namespace

// Every call in a context answers the same object, which the state owns. It affects a display only
// when the buffer's debug_options points to it.
GBUFF_debug_options_s* GBUFF__create_debug_options() {
  GbuffState& s = gbuff_state();
  if (!s.options) s.options = std::make_unique<GBUFF_debug_options_s>();
  return s.options.get();
}

void GBUFF__display_attr(GBUFF_s* buffer, unsigned mask) {
  raise_if_asked();
  // The drawing happens while the text is being built, so the call is recorded only after its
  // markers are out, and not at all if drawing throws.
  gbuff_note_for(buffer, "GBUFF__display_attr mask=" + hex(mask) + " markers=" + std::to_string(draw_vertices(buffer, mask, 4)));
}

void GBUFF__display_trace_attr(GBUFF_s* buffer, unsigned mask) {
  raise_if_asked();
  gbuff_note_for(buffer, "GBUFF__display_trace_attr mask=" + hex(mask) + " traces=" + std::to_string(draw_traces(buffer, mask)));
}

void GBUFF_display_buffer(GBUFF_s* buffer) {
  raise_if_asked();
  // Mask 0 makes draw_vertices take every vertex in the window, whatever its bits.
  gbuff_note_for(buffer, "GBUFF_display_buffer markers=" + std::to_string(draw_vertices(buffer, 0, 2)));
}

// Either bit is enough: a vertex marked as edge or as steep is drawn.
void GBUFF_display_buffer_prismatic(GBUFF_s* buffer) {
  raise_if_asked();
  gbuff_note_for(buffer, "GBUFF_display_buffer_prismatic markers=" +
       std::to_string(draw_vertices(buffer, GBUFF_ATTR_EDGE | GBUFF_ATTR_STEEP, 5)));
}

void GBUFF_display_contacts(GBUFF_s* buffer) {
  raise_if_asked();
  int c0, c1, r0, r1;
  cell_range(buffer, &c0, &c1, &r0, &r1);
  std::vector<double> points;
  // Contacts are chosen by their column and row, not by their point, so they follow the same
  // window as the vertices. A buffer without contacts records a count of 0.
  if (buffer->contacts)
    for (const GBUFF_contact_s& contact : buffer->contacts->contacts)
      if (contact.column >= c0 && contact.column < c1 && contact.row >= r0 && contact.row < r1) {
        double m[3];
        to_model(buffer, contact.point, m);
        points.insert(points.end(), m, m + 3);
      }
  const int count = static_cast<int>(points.size() / 3);
  if (count > 0) {
    DSS_TEMP_attrib_s attrib;
    attrib.color = 7;
    DSS_TEMP_display_markers(3, count, points.data(), attrib);
  }
  gbuff_note_for(buffer, "GBUFF_display_contacts contacts=" + std::to_string(count));
}

int GBUFF__gouge_check_traces(GBUFF_s* buffer) {
  raise_if_asked();
  // A trace node below the buffer's lowest height is a gouge.
  int gouges = 0;
  // Both trace arrays must be present, otherwise the answer is 0. The loop covers the whole grid
  // and does not consult the debug window.
  if (buffer->row_traces && buffer->column_traces) {
    const long long cells = static_cast<long long>(buffer->columns) * buffer->rows;
    for (long long i = 0; i < cells; ++i)
      for (const GBUFF_trace_s* t : {&buffer->row_traces[i], &buffer->column_traces[i]})
        for (int n = 0; t->nodes && n < t->node_count; ++n)
          if (t->nodes[n].coordinate < -1e9) ++gouges;
  }
  gbuff_note_for(buffer, "GBUFF__gouge_check_traces gouges=" + std::to_string(gouges));
  return gouges;
}

void GBUFF__create_perm(GBUFF_s* buffer, int column, int row) {
  if (column < 0 || column >= buffer->columns || row < 0 || row >= buffer->rows) return;
  ++gbuff_state().perm_points;
}

// The end points go to create_line as given, with no buffer frame applied; the two ints and the
// last double are not used.
void GBUFF__create_perm_line(int, int, const double start[3], const double end[3], double) {
  host::geom::create_line(host::geom::Vec3::from(start), host::geom::Vec3::from(end));
  ++gbuff_state().perm_lines;
}

// Taken from the stored box, not from the heights: a sample buffer answers 0 although its heights
// are 20 and 30.
double GBUFF_ask_buffer_zmin(GBUFF_s* buffer) { return buffer->box[4]; }

void GBUFF__print_attr_to_listwin(int index, unsigned attr, double x, double y) {
  base_ListWin_OutputLine(host::format("  [%3d] attr 0x%08x at (%.4f, %.4f)", index, attr, x, y).c_str());
}

// ---- the sample buffer --------------------------------------------------------------

struct host::cam::SampleGbuff::Storage {
  GBUFF_input_s input;
  std::vector<double> heights;
  GBUFF_contacts_s contacts;
  std::vector<GBUFF_trace_s> row_traces;
  std::vector<GBUFF_trace_s> column_traces;
  // When the outer vector grows, the inner vectors are moved and their arrays stay where they are,
  // so node pointers already handed to traces remain valid.
  std::vector<std::vector<GBUFF_trace_node_s>> nodes;  // node arrays the traces point into
  std::vector<unsigned> attrs;
  GBUFF_frame_s frame{};
  GBUFF_in_region_s in_region{};
  std::map<std::tuple<int, int, int>, std::vector<GBUFF_attr_node_s>> transitions;
};

namespace host::cam {


// Fills a 100 by 80 box with a flat top at 30 and a pocket at 20, adding only the arrays the shape
// asks for. Attributes must be built before traces and contacts, which read their bits.
SampleGbuff::SampleGbuff(const GbuffShape& shape) : storage_(std::make_unique<Storage>()) {
  Storage& s = *storage_;
  GBUFF_s& b = buffer_;
  b.columns = std::max(shape.columns, 0);
  b.rows = std::max(shape.rows, 0);
  b.box[0] = 0.0;
  b.box[1] = 100.0;
  b.box[2] = 0.0;
  b.box[3] = 80.0;
  b.box[4] = 0.0;
  b.box[5] = 30.0;
  // The vertices span the box from edge to edge, so there is one gap fewer than columns: 11
  // columns are 10 apart. A single column takes the full width, which avoids dividing by zero.
  b.cell_x = b.columns > 1 ? 100.0 / (b.columns - 1) : 100.0;
  b.cell_y = b.rows > 1 ? 80.0 / (b.rows - 1) : 80.0;
  b.input_resolution = 5.0;
  b.tolerance = 0.01;
  b.net_resolution_x = b.cell_x / 8.0;
  b.net_resolution_y = b.cell_y / 8.0;
  b.net_size = 8;
  b.steep_angle = 65.0;
  b.stitch_tolerance = 0.1;
  b.default_height = 30.0;
  const long long vertices = static_cast<long long>(b.columns) * b.rows;
  // The limits are strict, so vertices on the pocket's border count as outside. With 11 columns
  // and 9 rows the spacing is 10, and the pocket holds x 40, 50, 60 and y 30, 40, 50, which is 9
  // vertices.
  auto in_pocket = [&b](int c, int r) {
    const double x = b.box[0] + c * b.cell_x, y = b.box[2] + r * b.cell_y;
    return x > 30.0 && x < 70.0 && y > 20.0 && y < 60.0;
  };
  if (shape.heights) {
    s.heights.resize(vertices);
    for (int c = 0; c < b.columns; ++c)
      for (int r = 0; r < b.rows; ++r) s.heights[static_cast<long long>(c) * b.rows + r] = in_pocket(c, r) ? 20.0 : 30.0;
    b.heights = s.heights.data();
  }
  if (shape.attrs) {
    s.attrs.resize(vertices);
    for (int c = 0; c < b.columns; ++c)
      for (int r = 0; r < b.rows; ++r) {
        unsigned bits = GBUFF_ATTR_PART;
        if (in_pocket(c, r)) {
          bits |= GBUFF_ATTR_CUT_AREA;
          // A pocket vertex is wall if any of its four neighbours is outside; on the 11 by 9 grid
          // that is 8 of the 9, leaving only the centre flat. Neighbours are tested by position,
          // so looking past the grid reads no array.
          const bool wall = !in_pocket(c - 1, r) || !in_pocket(c + 1, r) || !in_pocket(c, r - 1) || !in_pocket(c, r + 1);
          bits |= wall ? GBUFF_ATTR_EDGE | GBUFF_ATTR_STEEP : GBUFF_ATTR_FLAT;
        }
        s.attrs[static_cast<long long>(c) * b.rows + r] = bits;
      }
    b.attrs = s.attrs.data();
  }
  if (shape.traces) {
    // Each cell's traces run along its lower and left edge, with a node at
    // each end carrying the vertex's bits.
    s.row_traces.assign(vertices, GBUFF_trace_s{0, nullptr});
    s.column_traces.assign(vertices, GBUFF_trace_s{0, nullptr});
    // Taken once the vectors have their final size, since a later resize could move the arrays.
    b.row_traces = s.row_traces.data();
    b.column_traces = s.column_traces.data();
    // Without attributes the traces are still built, with 0 bits on their nodes.
    auto bits = [&](int c, int r) { return s.attrs.empty() ? 0u : s.attrs[static_cast<long long>(c) * b.rows + r]; };
    for (int c = 0; c < b.columns; ++c)
      for (int r = 0; r < b.rows; ++r) {
        const double x = b.box[0] + c * b.cell_x, y = b.box[2] + r * b.cell_y;
        // The last column has no vertex to run to, so its row traces stay empty, as do the column
        // traces of the last row. An 11 by 9 grid gets 90 row traces and 88 column traces.
        if (c + 1 < b.columns)
          setTraceNodes(rowTrace(c, r), {{x, bits(c, r)}, {x + b.cell_x, bits(c + 1, r)}});
        if (r + 1 < b.rows)
          setTraceNodes(columnTrace(c, r), {{y, bits(c, r)}, {y + b.cell_y, bits(c, r + 1)}});
      }
  }
  // Contacts sit on the pocket's edge vertices, so they need the attributes as well. If those were
  // not asked for, the buffer gets a contact list that is empty rather than null.
  if (shape.contacts) {
    for (int c = 0; c < b.columns; ++c)
      for (int r = 0; r < b.rows; ++r)
        if (shape.attrs && (s.attrs[static_cast<long long>(c) * b.rows + r] & GBUFF_ATTR_EDGE))
          s.contacts.contacts.push_back({c, r, {b.box[0] + c * b.cell_x, b.box[2] + r * b.cell_y, 20.0}});
    b.contacts = &s.contacts;
  }
  if (shape.input) {
    s.input.objects.push_back({host::geom::create_point({50.0, 40.0, 30.0}, "GBUFF_PART"), 70, 0});
    b.input = &s.input;
  }
  // With this frame, to_model turns buffer point (50, 40, 30) into (-40, 50, 40).
  if (shape.frame) {
    // Turned 90 degrees about Z, raised by 10.
    s.frame = {{0.0, 0.0, 10.0}, {0.0, 1.0, 0.0}, {-1.0, 0.0, 0.0}, {0.0, 0.0, 1.0}};
    b.frame = &s.frame;
    b.has_frame = true;
  }
  if (shape.in_region) {
    s.in_region = {1, 0, 1, 0};
    b.in_region = &s.in_region;
  }
  // Passed untyped; GBUFF__ask_edge_transition casts it back, so the map type there must match the
  // one in Storage exactly.
  b.processor_data = &s.transitions;
}

// Defined here because the unique_ptr can only delete Storage where that type is complete.
SampleGbuff::~SampleGbuff() = default;

GBUFF_trace_s& SampleGbuff::columnTrace(int column, int row) {
  // at() throws std::out_of_range if the sample was built without traces.
  return storage_->column_traces.at(static_cast<std::size_t>(static_cast<long long>(column) * buffer_.rows + row));
}
GBUFF_trace_s& SampleGbuff::rowTrace(int column, int row) {
  return storage_->row_traces.at(static_cast<std::size_t>(static_cast<long long>(column) * buffer_.rows + row));
}

// Gives the trace a new node array. The earlier one stays in storage until the sample is
// destroyed, and an empty list sets a count of 0 and a null pointer.
void SampleGbuff::setTraceNodes(GBUFF_trace_s& trace, const std::vector<std::pair<double, unsigned>>& nodes) {
  std::vector<GBUFF_trace_node_s> array;
  for (const auto& [coordinate, attr] : nodes) array.push_back({coordinate, attr, 0, {0.0, 0.0}});
  storage_->nodes.push_back(std::move(array));
  trace.node_count = static_cast<int>(nodes.size());
  trace.nodes = storage_->nodes.back().empty() ? nullptr : storage_->nodes.back().data();
}

void SampleGbuff::setTransitions(int column, int row, int direction, const std::vector<GBUFF_attr_node_s>& nodes) {
  std::vector<GBUFF_attr_node_s>& list = storage_->transitions[{column, row, direction}];
  list = nodes;
  // The copied nodes still carry the caller's next pointers, so they are linked again inside the
  // stored list: three nodes become 0 to 1 to 2 to null.
  for (std::size_t i = 0; i < list.size(); ++i) list[i].next = i + 1 < list.size() ? &list[i + 1] : nullptr;
}

std::unique_ptr<SampleGbuff> make_sample_gbuff(const GbuffShape& shape) { return std::make_unique<SampleGbuff>(shape); }

const std::vector<std::string>& gbuff_calls() { return gbuff_state().calls; }
long long gbuff_perm_points() { return gbuff_state().perm_points; }
long long gbuff_perm_lines() { return gbuff_state().perm_lines; }
// Arms one error for the next display or gouge check; a later call replaces the code, and 0
// disarms it.
void gbuff_raise_next(int code) { gbuff_state().raise_code = code; }

}  // namespace host::cam

// Answers the first node of the list and puts the last one in *head; both are null when the cell
// is outside the grid or has no transitions. The nodes belong to the sample, and setting the same
// cell and direction again invalidates them.
GBUFF_attr_node_s* GBUFF__ask_edge_transition(GBUFF_s* buffer, int column, int row, int direction,
                                              GBUFF_attr_node_s** head) {
  *head = nullptr;
  if (column < 0 || column >= buffer->columns || row < 0 || row >= buffer->rows) return nullptr;
  if (!buffer->processor_data) return nullptr;
  auto& transitions =
      *static_cast<std::map<std::tuple<int, int, int>, std::vector<GBUFF_attr_node_s>>*>(buffer->processor_data);
  // The direction is not range-checked; one that was never set simply finds no entry.
  auto list = transitions.find({column, row, direction});
  if (list == transitions.end() || list->second.empty()) return nullptr;
  *head = &list->second.back();
  return &list->second.front();
}
