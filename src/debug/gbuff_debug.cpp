// The G-buffer debugging dialog: the G-buffer processor's debug options,
// drawings of the buffer's attributes, traces, contacts and prismatics,
// permanent points and grid lines, the buffer's summary in the listing
// window, the companion dialogs and the processor's abort.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "debug/processor_debug.hpp"
#include "debug/processor_debug_internal.hpp"
#include "framework/ui_cam_util.hpp"
#include "host/cam/gbuff.hpp"
#include "host/cam/processor.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/legacy/messages.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"

namespace {

// build_gbuff_items fills positions 0 to 35. The same numbers appear again in the switch of
// UI_GBUFF_debug and in the callbacks that use items 19 and 34, so moving an item means changing
// those places too.
constexpr int kGbuffItems = 36;
// As an attribute mask it filters nothing out.
constexpr unsigned kAllBits = 0xFFFFFFFFu;
constexpr const char* kRangeCue = "Select a range of cell to display, or cancel for all";

// The dialog's state for the life of the process, and its first-call flag.
struct GbuffDialogState {
  // Set at each call of UI_GBUFF_debug and may be null, so the actions test it before use.
  GBUFF_s* buffer = nullptr;
  // Created once and shared with the buffer through its debug_options. The window and cell values
  // written here can therefore reach display calls that are given only the buffer.
  GBUFF_debug_options_s* options = nullptr;
  // Row of kAttributeKinds, written by the option menu.
  int attribute_kind = 0;
  int refresh = 0;
  bool first_call = true;
};
GbuffDialogState& gbuff_dialog_state() { return host::context().slot<GbuffDialogState>(); }

struct AttributeKind {
  const char* label;
  unsigned mask;
  const char* status;
};
// The option menu is filled in this order, so the chosen position is the row: 4 is Exterior Edge.
// Inserting a row before the last one also means changing kPrismaticKind and the two counts of 14.
constexpr AttributeKind kAttributeKinds[14] = {
    {"Default", kAllBits, "Displaying all attributes"},
    {"Part", GBUFF_ATTR_PART, "Displaying part attributes"},
    {"Cut Area", GBUFF_ATTR_CUT_AREA, "Displaying cut area attributes"},
    {"Edge", GBUFF_ATTR_EDGE, "Displaying edge attributes"},
    {"Exterior Edge", GBUFF_ATTR_EXTERIOR_EDGE, "Displaying exterior edge attributes"},
    {"Steep", GBUFF_ATTR_STEEP, "Displaying steep attributes"},
    {"Flat", GBUFF_ATTR_FLAT, "Displaying flat attributes"},
    {"Direction Steep", GBUFF_ATTR_DIRECTIONAL_STEEP, "Displaying directional steep attributes"},
    {"Holder", GBUFF_ATTR_HOLDER, "Displaying holder attributes"},
    {"Hang Contact", GBUFF_ATTR_HANGING_CONTACT, "Displaying hanging contact attributes"},
    {"Double Contact", GBUFF_ATTR_DOUBLE_CONTACT, "Displaying double contact attributes"},
    {"Last Touch", GBUFF_ATTR_LAST_TOUCH, "Displaying last touch attributes"},
    {"In-Region", GBUFF_ATTR_IN_REGION, "Displaying in-region attributes"},
    {"Prismatic", kAllBits, "Displaying prismatic attributes"},
};
constexpr int kPrismaticKind = 13;

// Requires both arrays, so code behind this test may read either of them; a null buffer answers
// false.
bool has_traces(const GBUFF_s* b) { return b && b->row_traces && b->column_traces; }
// Vertices are stored column by column: with 10 rows, column 2 and row 3 give index 23. The column
// is widened before the multiplication, so a large grid does not overflow int.
long long vertex_index(const GBUFF_s* b, int column, int row) { return static_cast<long long>(column) * b->rows + row; }
// Gives the place of a grid line, not the middle of a cell: with box[0] 5 and cell_x 0.5, column 4
// lies at 7.
double x_of(const GBUFF_s* b, int column) { return b->box[0] + column * b->cell_x; }
double y_of(const GBUFF_s* b, int row) { return b->box[2] + row * b->cell_y; }
// Without an attribute array each vertex counts as 0. The indices are not checked, so the caller
// must keep them inside the grid.
unsigned attr_of(const GBUFF_s* b, int column, int row) { return b->attrs ? b->attrs[vertex_index(b, column, row)] : 0u; }
// The start value -1 for column and row fails this test, which the callers take as no cell chosen.
bool cell_in_grid(const GBUFF_s* b, int column, int row) {
  return column >= 0 && column < b->columns && row >= 0 && row < b->rows;
}

void refresh_if_set(const GbuffDialogState& s) {
  if (s.refresh) DSS_refresh_display();
}

// The translated template with its two numbers put in (the translation is
// never used as a format), at most 132 characters.
std::string cell_status(const char* words, int column, int row) {
  // Each pass replaces the first %d still left, so the column goes in before the row: 4 and 7 end
  // the text with "cell (4, 7)". A translation with fewer places ends the loop early and is shown
  // with what it has.
  std::string text = nat110(words);
  for (int value : {column, row}) {
    const std::size_t at = text.find("%d");
    if (at == std::string::npos) break;
    text.replace(at, 2, std::to_string(value));
  }
  if (text.size() > 132) text.resize(132);
  return text;
}

void gbuff_status(const char* text) { mtStatusAreaImmediate(nat110(text)); }

// "Permanent Geometry": true when the user accepts.
bool accept_permanent_geometry() {
  const int answer = MT_message_dialog(
      host::MessageKind::Warning, "Permanent Geometry",
      {nat110("Creation of permanent geometry on the entire gbuff is expensive. Continue?")}, {"OK", "Cancel"});
  return answer == MT_ANSWER_OK;
}

// Runs an action; an error of code 950001 (the processor's abort) ends it
// quietly, any other is raised again (as the host's error, stamped here).
template <typename Action>
void guarded(GbuffDialogState& s, int line, bool display, Action action) {
  // The line comes from the caller's __LINE__, so the error is located at the action and not in
  // this helper.
  platform::callback_boundary("gbuff_internal", line, [&] {
    action();
  }, [&](host::Error error) {
    // An error skips the line with which an action closes its window, and a window left active
    // would still confine the next drawing. The display flag is true for the actions that open
    // one.
    if (display && s.options) s.options->window_active = 0;
    // The abort ends only the action; the callback then returns normally and the dialog stays in
    // use.
    if (error.code() == UI_kUserAbort) return;
    throw error;
  });
}

// The indicated position's cell, or false (with the status text) outside the box.
bool cell_at(const GBUFF_s* b, const double model[3], int* column, int* row) {
  // The cell is found by cutting off the fraction: a point 3.7 above the box minimum with cells of
  // size 1 falls in column 3. A cell size of 0 gives index 0 instead of a division by zero.
  double p[3];
  // The box and the cells are given in the buffer's frame, so the picked model point has to be
  // converted before it is compared.
  DBG_gbuff_to_frame(b, model, p);
  // Written as a negated whole, so a coordinate that is not a number counts as outside too; points
  // on the border count as inside.
  if (!(p[0] >= b->box[0] && p[0] <= b->box[1] && p[1] >= b->box[2] && p[1] <= b->box[3])) {
    gbuff_status("No data found for this point. Check your view.");
    return false;
  }
  *column = b->cell_x > 0.0 ? static_cast<int>((p[0] - b->box[0]) / b->cell_x) : 0;
  *row = b->cell_y > 0.0 ? static_cast<int>((p[1] - b->box[2]) / b->cell_y) : 0;
  return true;
}

// Opens a window around a cell, cut off at the grid's limits: with half 5, column 10 sets 5 and
// 15, and column 2 sets 0 and 7. The end is limited by the count and not by the last index. The
// caller has to set window_active back to 0 after drawing.
void set_window(GBUFF_s* b, GBUFF_debug_options_s* o, int column, int row, int half) {
  o->window_active = 1;
  o->window_first_column = std::max(column - half, 0);
  o->window_column_end = std::min(column + half, b->columns);
  o->window_first_row = std::max(row - half, 0);
  o->window_row_end = std::min(row + half, b->rows);
}

// Takes the most detailed data there is: traces first, then vertex attributes, then the plain
// buffer. Prismatic goes ahead of all three and ignores the mask. An active window is not an
// argument; it stays in the shared options.
void draw_attributes(GBUFF_s* b, int kind, unsigned mask) {
  if (kind == kPrismaticKind)
    GBUFF_display_buffer_prismatic(b);
  else if (has_traces(b))
    GBUFF__display_trace_attr(b, mask);
  else if (b->attrs)
    GBUFF__display_attr(b, mask);
  else
    GBUFF_display_buffer(b);
}

// Draws a window around a picked position, or the whole buffer if none is picked. It runs from the
// dialog loop and not from a callback, so the kind and the refresh setting are taken from the
// state as the closed dialog left it.
void display_attributes(GbuffDialogState& s) {
  GBUFF_s* b = s.buffer;
  // The same condition makes the Display Attr button sensitive in build_gbuff_items; the two
  // should change together.
  if (!b || (!b->attrs && !b->heights)) return;
  refresh_if_set(s);
  const int kind = s.attribute_kind;
  unsigned mask = 0;
  const char* text = "Displaying part attributes";
  if (b->attrs) {
    // A kind outside the table falls back to the first row, Default.
    const AttributeKind& k = kind >= 0 && kind < 14 ? kAttributeKinds[kind] : kAttributeKinds[0];
    mask = k.mask;
    text = k.status;
  }
  gbuff_status(text);
  double model[3];
  // A buffer without input skips the question and goes on to the whole-buffer drawing, as does a
  // cancelled selection.
  if (b->input && DBG_gbuff_select_point(b, kRangeCue, "Position Selection", model)) {
    int column = 0, row = 0;
    // A position outside the box draws nothing at all; the window is not open yet, so there is
    // nothing to undo.
    if (!cell_at(b, model, &column, &row)) return;
    set_window(b, s.options, column, row, 5);
    draw_attributes(b, kind, mask);
    // Has to be cleared before the return, or the next drawing of the whole buffer would still
    // carry this window. After an error guarded does it instead.
    s.options->window_active = 0;
    return;
  }
  // Asked only for the whole buffer; the windowed drawing above covers a few cells and goes ahead
  // without a question.
  if (s.options->create_perm_named_items && !accept_permanent_geometry()) return;
  draw_attributes(b, kind, mask);
}

// Follows the same course as display_attributes, with a smaller window of 2 to each side and no
// choice of kind.
void display_contacts(GbuffDialogState& s) {
  GBUFF_s* b = s.buffer;
  if (!b || !b->contacts) return;
  refresh_if_set(s);
  gbuff_status("Displaying contact points");
  double model[3];
  if (DBG_gbuff_select_point(b, kRangeCue, "Position Selection", model)) {
    int column = 0, row = 0;
    if (!cell_at(b, model, &column, &row)) return;
    set_window(b, s.options, column, row, 2);
    GBUFF_display_contacts(b);
    s.options->window_active = 0;
    return;
  }
  if (s.options->create_perm_named_items && !accept_permanent_geometry()) return;
  GBUFF_display_contacts(b);
}

// Traces (prismatic false) or prismatics of the chosen cell, or of all.
void display_cell_or_all(DLG_cb_data_s* cb, GbuffDialogState& s, bool prismatic) {
  GBUFF_s* b = s.buffer;
  if (!has_traces(b)) return;
  // The callback runs while the dialog is open, so the cell numbers and the refresh setting must
  // be brought in before the lines below read them.
  MT_update_dialog_data(cb->dialog);
  refresh_if_set(s);
  GBUFF_debug_options_s* o = s.options;
  const int column = o->cell_column, row = o->cell_row;
  // A cell outside the grid, such as the starting -1, is no error: the drawing then covers the
  // whole buffer.
  if (cell_in_grid(b, column, row)) {
    mtStatusAreaImmediate(cell_status(prismatic ? "Displaying Prismatic for cell (%d, %d)"
                                                : "Displaying Trace for cell (%d, %d)",
                                      column, row));
    // A window of a single cell: column 3 sets 3 as its first column and 4 as its end.
    o->window_active = 1;
    o->window_first_column = column;
    o->window_column_end = std::min(column + 1, b->columns);
    o->window_first_row = row;
    o->window_row_end = std::min(row + 1, b->rows);
    if (prismatic)
      GBUFF_display_buffer_prismatic(b);
    else
      GBUFF__display_trace_attr(b, kAllBits);
    o->window_active = 0;
    return;
  }
  gbuff_status(prismatic ? "Displaying Prismatics" : "Displaying Traces");
  if (prismatic)
    GBUFF_display_buffer_prismatic(b);
  else
    GBUFF_display_buffer(b);
}

// The client pointer is the dialog state, given when the button was built. The display flag is
// true because drawing one cell opens a window that has to be closed after an error.
int display_traces_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  GbuffDialogState& s = *static_cast<GbuffDialogState*>(client);
  guarded(s, __LINE__, true, [&] { display_cell_or_all(cb, s, false); });
  return 0;
}

int display_prismatics_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  GbuffDialogState& s = *static_cast<GbuffDialogState*>(client);
  guarded(s, __LINE__, true, [&] { display_cell_or_all(cb, s, true); });
  return 0;
}

// The display flag is false because the check opens no window.
int gouge_check_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  GbuffDialogState& s = *static_cast<GbuffDialogState*>(client);
  guarded(s, __LINE__, false, [&] {
    if (!has_traces(s.buffer)) return;
    gbuff_status("Gouge Checking Traces");
    // Item 34 is Refresh Before Display. It is the only setting this action needs, so it is asked
    // alone, ahead of the refresh that uses it.
    s.refresh = mtAskItemInt(cb->dialog, 34);
    refresh_if_set(s);
    GBUFF__gouge_check_traces(s.buffer);
  });
  return 0;
}

// Makes one host call for each grid vertex, so a grid of 200 columns and 100 rows takes 20000
// calls; the button asks for no confirmation first.
int perm_points_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  GbuffDialogState& s = *static_cast<GbuffDialogState*>(client);
  guarded(s, __LINE__, false, [&] {
    GBUFF_s* b = s.buffer;
    if (!b) return;
    s.refresh = mtAskItemInt(cb->dialog, 34);
    refresh_if_set(s);
    for (int column = 0; column < b->columns; ++column) {
      for (int row = 0; row < b->rows; ++row) GBUFF__create_perm(b, column, row);
      // Polled once per column, so an abort takes effect after the current column is done. Its
      // error leaves both loops and ends in guarded; the points created so far are not taken back
      // here.
      CERR_raise_on_abort();
    }
  });
  return 0;
}

// The height of a grid vertex for a grid line.
double grid_z(GBUFF_s* b, int column, int row) {
  // Without attributes nothing tells which vertices were hit, so the line end goes to the buffer's
  // lowest z.
  if (!b->attrs) return GBUFF_ask_buffer_zmin(b);
  // Only a vertex flagged as part or cut area has a height worth using; the others also go to the
  // lowest z. A flagged vertex in a buffer without a height array gets default_height.
  if ((attr_of(b, column, row) & (GBUFF_ATTR_PART | GBUFF_ATTR_CUT_AREA)) == 0) return GBUFF_ask_buffer_zmin(b);
  return b->heights ? b->heights[vertex_index(b, column, row)] : b->default_height;
}

// Both ends arrive in the buffer's frame and are converted to the model before the line is
// created. The column and row only accompany the line.
void grid_line(GBUFF_s* b, int column, int row, const double start[3], const double end[3]) {
  double a[3], e[3];
  DBG_gbuff_to_model(b, start, a);
  DBG_gbuff_to_model(b, end, e);
  GBUFF__create_perm_line(column, row, a, e, 0.0);
}

int perm_grid_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  GbuffDialogState& s = *static_cast<GbuffDialogState*>(client);
  guarded(s, __LINE__, false, [&] {
    GBUFF_s* b = s.buffer;
    if (!b) return;
    s.refresh = mtAskItemInt(cb->dialog, 34);
    refresh_if_set(s);
    // A grid without rows or columns has no lines (and no vertex to read).
    if (b->columns <= 0 || b->rows <= 0) return;
    // Lines end at the last vertex, whose index is one less than the count: with 5 columns the row
    // lines run to column 4.
    const int last_column = b->columns - 1, last_row = b->rows - 1;
    // One straight line for each column. Only its two end vertices give a height, so it does not
    // follow the surface between them.
    for (int c = 0; c < b->columns; ++c) {
      const double start[3] = {x_of(b, c), b->box[2], grid_z(b, c, 0)};
      const double end[3] = {x_of(b, c), y_of(b, last_row), grid_z(b, c, last_row)};
      grid_line(b, c, 0, start, end);
    }
    // The row lines work the same way, from the first column to the last.
    for (int r = 0; r < b->rows; ++r) {
      const double start[3] = {b->box[0], y_of(b, r), grid_z(b, 0, r)};
      const double end[3] = {x_of(b, last_column), y_of(b, r), grid_z(b, last_column, r)};
      grid_line(b, 0, r, start, end);
    }
  });
  return 0;
}

int set_view_cb(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  DBG_gbuff_set_view(static_cast<GbuffDialogState*>(client)->buffer);
  return 0;
}

int draw_refinement_changed(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  // Item 19, Create Perm at Refinement, can be used only while Draw Refinement is on. This keeps
  // it so while the dialog is open; build_gbuff_items sets the starting state by the same rule.
  mtChangeItemSensitivity(cb->dialog, 19, call && call->int_value == 1);
  return 0;
}

// ---- the summary listing ----------------------------------------------------------------

// Bounds a walk of transitions (a list of the processor's that should end).
constexpr int kMaxTransitions = 1 << 20;

// Fallback for an edge without a trace or transitions: its two end vertices are printed as entries
// 0 and 1.
void two_vertices(const GBUFF_s* b, int c0, int r0, int c1, int r1) {
  GBUFF__print_attr_to_listwin(0, attr_of(b, c0, r0), x_of(b, c0), y_of(b, r0));
  GBUFF__print_attr_to_listwin(1, attr_of(b, c1, r1), x_of(b, c1), y_of(b, r1));
}

// Needs a buffer that passes has_traces and a cell inside the grid, because both trace arrays are
// read without a further test.
void trace_dump(const GBUFF_s* b, int col, int row) {
  base_ListWin_OutputSep(-3);
  const long long i = vertex_index(b, col, row);
  // The column edge leads to the next row, so the last row has none; the test also keeps row + 1
  // inside the grid. The row edge below is treated the same way for the last column.
  if (row < b->rows - 1) {
    base_ListWin_OutputPrintf("Dump of TRACE column attribute for cell: col %d, row %d\n", col, row);
    // Along a column x is fixed and a node's coordinate is its y; in the row part below the roles
    // are exchanged.
    const GBUFF_trace_s& t = b->column_traces[i];
    if (t.nodes && t.node_count > 0)
      for (int n = 0; n < t.node_count; ++n)
        GBUFF__print_attr_to_listwin(n, t.nodes[n].attr, x_of(b, col), t.nodes[n].coordinate);
    else
      two_vertices(b, col, row, col, row + 1);
  }
  base_ListWin_OutputSep(-1);
  if (col < b->columns - 1) {
    base_ListWin_OutputPrintf("Dump of TRACE row attribute for cell: col %d, row %d\n", col, row);
    const GBUFF_trace_s& t = b->row_traces[i];
    if (t.nodes && t.node_count > 0)
      for (int n = 0; n < t.node_count; ++n)
        GBUFF__print_attr_to_listwin(n, t.nodes[n].attr, t.nodes[n].coordinate, y_of(b, row));
    else
      two_vertices(b, col, row, col + 1, row);
  }
}

// The transitions along one edge (direction 3 the column edge, 0 the row
// edge); false when there are none.
bool transition_dump(GBUFF_s* b, int col, int row, int direction) {
  GBUFF_attr_node_s* head = nullptr;
  GBUFF_attr_node_s* node = GBUFF__ask_edge_transition(b, col, row, direction, &head);
  // A false answer makes attribute_dump print the two end vertices instead.
  if (!node || !head) return false;
  // The walk ends on reaching this node, on a null link, or after kMaxTransitions entries, so a
  // list that never closes still comes to an end.
  const GBUFF_attr_node_s* stop = head->next;
  for (int n = 0; node && node != stop && n < kMaxTransitions; node = node->next, ++n) {
    // Offsets count steps of the net resolution: on a column edge starting at y 10, an offset_y of
    // 3 with a resolution of 0.25 gives 10.75. The other coordinate stays that of the edge.
    const double x = direction == 3 ? x_of(b, col) : x_of(b, col) + node->offset_x * b->net_resolution_x;
    const double y = direction == 3 ? y_of(b, row) + node->offset_y * b->net_resolution_y : y_of(b, row);
    GBUFF__print_attr_to_listwin(n, node->attr, x, y);
  }
  return true;
}

// Used for a buffer that has attributes but no traces. The vertex itself comes first, numbered -1
// to set it apart from the entries of the two edges, which start at 0.
void attribute_dump(GBUFF_s* b, int col, int row) {
  base_ListWin_OutputSep(-3);
  base_ListWin_OutputPrintf("Dump of Vertex ATTR: col %d, row %d\n", col, row);
  GBUFF__print_attr_to_listwin(-1, attr_of(b, col, row), x_of(b, col), y_of(b, row));
  if (row < b->rows - 1) {
    base_ListWin_OutputPrintf("Dump of ATTR column for cell: col %d, row %d\n", col, row);
    if (!transition_dump(b, col, row, 3)) two_vertices(b, col, row, col, row + 1);
  }
  base_ListWin_OutputSep(-1);
  if (col < b->columns - 1) {
    base_ListWin_OutputPrintf("Dump of ATTR row for cell: col %d, row %d\n", col, row);
    if (!transition_dump(b, col, row, 0)) two_vertices(b, col, row, col + 1, row);
  }
}

}  // namespace

// The buffer must not be null, which summary_cb makes sure of. The options may be null; the dump
// of the chosen cell is then left out.
void DBG_gbuff_summary(GBUFF_s* b, const GBUFF_debug_options_s* o) {
  platform::ListingDevice device;
  base_ListWin_OutputPrintf("G buffer input resolution %f, tolerance %f, actual resolution %f %f", b->input_resolution,
                            b->tolerance, b->cell_x, b->cell_y);
  base_ListWin_OutputPrintf("G buffer net size %d, net resolution %f %f", b->net_size, b->net_resolution_x,
                            b->net_resolution_y);
  base_ListWin_OutputPrintf("Box: xmin %f, xmax %f, ymin %f, ymax %f, zmin %f, zmax %f", b->box[0], b->box[1], b->box[2],
                            b->box[3], b->box[4], b->box[5]);
  base_ListWin_OutputSep(0);
  base_ListWin_OutputPrintf("G buffer number if cols %d, row %d", b->columns, b->rows);
  base_ListWin_OutputPrintf("G buffer steep angle %f, stitch tol %f", b->steep_angle, b->stitch_tolerance);
  base_ListWin_OutputSep(0);
  // The test guards the dumps, which index the arrays without checks of their own. Traces are
  // preferred to vertex attributes, and a buffer with neither gets only the separator.
  if (o && cell_in_grid(b, o->cell_column, o->cell_row)) {
    if (has_traces(b))
      trace_dump(b, o->cell_column, o->cell_row);
    else if (b->attrs)
      attribute_dump(b, o->cell_column, o->cell_row);
    base_ListWin_OutputSep(-3);
  }
  const GBUFF_in_region_s* region = b->in_region;
  // The options are listed only if at least one of the four is on.
  if (region && (region->cut_area || region->remove_exterior_edges || region->steep || region->tool_holder)) {
    base_ListWin_OutputPrintf("GBUFF In-Region options: Cut Area %d, Remove ext Edges %d", region->cut_area,
                              region->remove_exterior_edges);
    base_ListWin_OutputPrintf("                         Steep    %d, Tool Holder      %d", region->steep,
                              region->tool_holder);
  }
}

namespace {

int summary_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  GbuffDialogState& s = *static_cast<GbuffDialogState*>(client);
  if (!s.buffer) return 0;
  // Brings in the cell column and row as typed in the open dialog, since they decide which cell
  // the summary dumps.
  MT_update_dialog_data(cb->dialog);
  DBG_gbuff_summary(s.buffer, s.options);
  return 0;
}

void toggle(MT_item_s* item, const char* label, int* value) {
  MT_initialize_item(item, MT_KIND_TOGGLE, label);
  item->int_value = value;
}

// A nonzero layout centres the button. Without a callback the press ends the dialog call with the
// button's position, and the switch in UI_GBUFF_debug carries out the action.
void gbuff_button(MT_item_s* item, const char* label, bool sensitive, int layout, MT_callback_fn activate, void* client) {
  MT_initialize_item(item, MT_KIND_BUTTON, label);
  item->sensitive = sensitive;
  if (layout) mtVaAddExtendedAttributes(item, {{MT_ATTR_CENTER, {}}});
  if (activate) MT_add_callback(item, MT_REASON_ACTIVATED, activate, client);
}

// Called for each round of the dialog loop, so the sensitivity of the buttons follows the buffer's
// present data. Each position up to kGbuffItems - 1 has to be initialized.
void build_gbuff_items(GbuffDialogState& s, MT_item_s* items) {
  GBUFF_s* b = s.buffer;
  GBUFF_debug_options_s* o = s.options;
  // These two flags repeat the tests at the head of the actions, so a button is insensitive when
  // its action would find nothing to draw.
  const bool grid = b && (b->attrs || b->heights);
  const bool traces = has_traces(b);
  MT_initialize_item(&items[0], MT_KIND_LABEL, "Stop & Display Gbuff Dialog");
  toggle(&items[1], "After Gbuff Build", &o->after_build);
  toggle(&items[2], "After Gbuff Refinement", &o->after_refinement);
  toggle(&items[3], "In Region Cleaning Removal", &o->in_region_cleaning_removal);
  toggle(&items[4], "Gbuff Output Regions", &o->output_regions);
  MT_initialize_item(&items[5], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[6], MT_KIND_LABEL, "Bypass Gbuff Processing");
  toggle(&items[7], "Refinement", &o->bypass_refinement);
  toggle(&items[8], "Region Cleaning", &o->bypass_region_cleaning);
  MT_initialize_item(&items[9], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[10], MT_KIND_OPTION_MENU, "");
  for (const AttributeKind& k : kAttributeKinds) items[10].options.push_back(k.label);
  items[10].int_value = &s.attribute_kind;
  items[10].sensitive = b && b->attrs;
  gbuff_button(&items[11], "Display Attr", grid, 1, nullptr, nullptr);
  gbuff_button(&items[12], "Display Traces", traces, 0, display_traces_cb, &s);
  gbuff_button(&items[13], "Display Contact Points", b && b->contacts, 1, nullptr, nullptr);
  gbuff_button(&items[14], "Display Prismatics", traces, 0, display_prismatics_cb, &s);
  toggle(&items[15], "Create Perm Named Items", &o->create_perm_named_items);
  MT_initialize_item(&items[16], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[17], MT_KIND_LABEL, "Processor Options");
  toggle(&items[18], "Draw Refinement", &o->draw_refinement);
  MT_add_callback(&items[18], MT_REASON_VALUE_CHANGED, draw_refinement_changed, &s);
  toggle(&items[19], "Create Perm at Refinement", &o->create_perm_at_refinement);
  // Starting state only; draw_refinement_changed keeps it up to date while the dialog is open.
  items[19].sensitive = o->draw_refinement > 0;
  toggle(&items[20], "Stop at Cell", &o->stop_at_cell);
  MT_initialize_item(&items[21], MT_KIND_INTEGER, "Cell Column");
  items[21].int_value = &o->cell_column;
  MT_initialize_item(&items[22], MT_KIND_INTEGER, "Cell Row");
  items[22].int_value = &o->cell_row;
  toggle(&items[23], "Draw Final Level Region", &o->draw_final_level_region);
  MT_initialize_item(&items[24], MT_KIND_SEPARATOR, "");
  gbuff_button(&items[25], "Gouge Check Traces", traces, 0, gouge_check_cb, &s);
  gbuff_button(&items[26], "Create Perm Points", b != nullptr, 0, perm_points_cb, &s);
  gbuff_button(&items[27], "Create Perm Grid", b != nullptr, 0, perm_grid_cb, &s);
  MT_initialize_item(&items[28], MT_KIND_SEPARATOR, "");
  gbuff_button(&items[29], "Debug Camfacets", true, 1, nullptr, nullptr);
  gbuff_button(&items[30], "Debug Analytics", true, 1, nullptr, nullptr);
  gbuff_button(&items[31], "Debug IPW Model", true, 1, nullptr, nullptr);
  gbuff_button(&items[32], "Set View to GBUFF", b != nullptr, 0, set_view_cb, &s);
  gbuff_button(&items[33], "Print Summary To List Win", b != nullptr, 0, summary_cb, &s);
  toggle(&items[34], "Refresh Before Display", &s.refresh);
  gbuff_button(&items[35], "User Abort", true, 1, nullptr, nullptr);
}

}  // namespace

// Runs the dialog until DBG_is_final_answer accepts the answer and returns that answer. Settings
// persist between calls, while the buffer is the one passed now; with a null buffer the dialog
// still opens, and the buttons that need one are insensitive.
int UI_GBUFF_debug(GBUFF_s* gbuff) {
  GbuffDialogState& s = gbuff_dialog_state();
  if (s.first_call) {
    GBUFF_debug_options_s* options = GBUFF__create_debug_options();
    if (!options) return MT_ANSWER_BACK;  // no record: nothing written through it
    // Clears the options pointer with everything else, so the record has to be stored after it.
    s = GbuffDialogState{};
    s.options = options;
    // Lies outside any grid, so traces and prismatics are drawn for the whole buffer until a cell
    // is entered.
    s.options->cell_column = -1;
    s.options->cell_row = -1;
    s.first_call = false;
  }
  s.buffer = gbuff;
  s.options->dialog = UI_GBUFF_debug;
  s.options->continue_question = UI_CAM_debug_continue_dialog;
  // Repeated at each call because the buffer may be another one. Through this link the buffer
  // carries the window and the other options with it.
  if (gbuff) gbuff->debug_options = s.options;
  int answer = MT_ANSWER_BACK;
  while (true) {
    std::vector<MT_item_s> items(kGbuffItems);
    build_gbuff_items(s, items.data());
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    answer = mtDialogExtended("Select Debugging Options", "  GBUFF Debugging", kGbuffItems, items.data(), &attrs);
    if (DBG_is_final_answer(answer)) break;
    // The numbers are positions of the buttons built without a callback. Their actions run after
    // the dialog call has returned, so picking a position or opening another dialog does not
    // happen inside a callback.
    switch (answer) {
      case 11: guarded(s, __LINE__, true, [&] { display_attributes(s); }); break;
      case 13: guarded(s, __LINE__, true, [&] { display_contacts(s); }); break;
      case 29: {
        void* model = nullptr;
        // The facet model is looked up in the application data of the buffer's input. Without a
        // buffer or an input it stays null, and the facet dialog opens with its drawing buttons
        // insensitive.
        if (s.buffer && s.buffer->input) model = APP_DATA__ask_app_data(&s.buffer->input->application, GBUFF_kFacetModelKey);
        UI_CAMFACETS_debug(static_cast<ZQS::CAMFACETS*>(model));
        break;
      }
      case 30: ZQS::CamUI::AnalyticProcDebug::DebugDialog(s.buffer, nullptr); break;
      case 31: UI_IPW_MODEL_debug(s.buffer ? s.buffer->ipw_model : nullptr, nullptr); break;
      // Called outside guarded, which would end an abort quietly; here an error it raises leaves
      // the loop and reaches the caller.
      case 35: CERR_processor_abort(UI_kUserAbort); break;
      default: break;
    }
  }
  refresh_if_set(s);
  return answer;
}
