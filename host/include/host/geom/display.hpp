// The graphics display: highlighting, temporary display (markers, vectors,
// lines, polygons), objects and tool paths shown, refreshes of the whole
// display, and the active view. Every call is recorded in the display log of
// the context, which tests read; the log keeps the newest records (at least
// 65,536) and counts every record, so that replays of any length hold
// memory that does not grow with their steps.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "host/geom/part.hpp"

struct DSS_TEMP_attrib_s;

namespace host::geom {

struct DisplayRecord {
  enum class Kind {
    Highlight,
    Unhighlight,
    Marker,
    Vector,
    Polygon,
    BeginBatch,
    EndBatch,
    Clear,
    Refresh,         // the whole display drawn again
    ShowObject,      // an object drawn (CAM objects, geometry)
    RemoveObject,    // an object's drawing taken away
    ShowToolPath,    // the tool path of an operation drawn
    RemoveToolPath,  // the tool path of an operation taken away
    Motion,          // one motion of a replayed tool path (tag: the operation; point: its end)
    MakeCurrent,     // pending display changes (a turned machine, ...) brought to the screen
    Temporary,       // a temporary display drawn (label: its label, 0 when none)
    DeleteLabel,     // the temporary displays of a label taken away (label: the label)
    EraseTemporary,  // every temporary display not protected taken away
    OverrideColor,   // an object's override colour set (tag; label: the colour, 0 removed)
  };
  Kind kind = Kind::Clear;
  tag_t tag = NULL_TAG;
  Vec3 point;
  Vec3 vector;
  int label = 0;
};

// The newest records of the log, oldest first (every record while fewer
// than 65,536 were made since it was cleared).
const std::vector<DisplayRecord>& display_log();
// Records made since the log was cleared, those no longer kept included.
std::size_t display_log_records();
void clear_display_log();
bool is_highlighted(tag_t tag);
bool is_object_shown(tag_t tag);
bool is_tool_path_shown(tag_t operation);
// Records of one kind made since the log was cleared (refreshes, objects
// shown, motions replayed, ...), those no longer kept included.
int display_count(DisplayRecord::Kind kind);

// Objects other than the part's entities that the display can draw and
// select (a CAM object with a display of its own), with the entity type and
// subtype they are reported under.
void set_displayable(tag_t tag, int type, int subtype);

// The active view: its orientation (rows: screen x, screen y, towards the viewer)
// and its scale (model length of one unit of screen size). No active view by default.
struct View {
  Frame orientation;
  double scale = 50.0;
};
void set_active_view(const View& view);
void clear_active_view();
const View* active_view();

// One temporary display (a shape drawn until its label is deleted or the
// temporary display is erased). The fields a kind does not use keep their
// defaults.
struct TempDisplay {
  enum class Kind {
    Arc,               // centre points[0]; frame (x towards angle 0); radius; start and end angle
    Pipe,              // start points[0]; directions[0]; length; radius (start), end_radius; style: drawing mode
    ConeHeads,         // one arrow per point with its direction; sizes; style: arrow kind
    Markers,           // one marker per point; style: marker kind
    ClipPlanes,        // one per plane: points its closed outline; plane values
    CoordinateSystem,  // origin points[0]; frame: the axes; scale; axis_labels
    Line,              // from points[0] to points[1]
    Text,              // text at points[0]; scale: the character size
    Plane,             // a square plane about points[0]; frame: its axes (z the normal); scale: its size
    Polyline,          // straight segments through points, in order
  };
  Kind kind = Kind::Markers;
  int label = 0;  // the label open when it was drawn; 0 when none
  int view = 0;   // the view option it was drawn in
  int color = 0;  // colour index; 0 the display's default
  int font = 0;
  int width = 0;
  int style = 0;
  std::vector<Vec3> points;
  std::vector<Vec3> directions;
  Frame frame;
  double radius = 0.0;
  double end_radius = 0.0;
  double length = 0.0;
  double start_angle = 0.0;
  double end_angle = 0.0;
  double scale = 0.0;
  std::array<double, 3> sizes{};
  bool plane_filled = false;
  double plane_transparency = 0.0;
  int plane_outline = 0;
  std::array<std::string, 3> axis_labels;
  std::string text;
  bool show_through = false;  // drawn while show-through was on: seen through the part's faces
  bool overlay = false;  // drawn in the overlay plane (above the model)
  // A tool's outline (display_tool_outline): what the tool is, so that a view
  // along another direction can show the solid of revolution the outline
  // stands for. Radius 0: the outline is no milling tool's.
  struct ToolSeen {
    std::string name;    // the tool's name ("" for a tool given by its data alone)
    Vec3 tip;            // where the tool stands
    Vec3 axis{0, 0, 1};  // from the tip up
    double radius = 0.0;         // half the tool's diameter
    double holder_radius = 0.0;  // the holder's, when it is shown; 0 none
  };
  ToolSeen tool;
  std::uint64_t id = 0;  // its number in the context, from 1 in drawing order
};

// The temporary displays on the screen now, oldest first. The screen keeps
// a compact record of each (a line, markers or a polyline hold their points
// and attributes, about a hundred bytes and no allocation, so a path drawn
// motion by motion costs little per motion); each is read back here as a
// whole TempDisplay. The
// list reads the screen as it is when read, not when it was taken.
class TempDisplayList {
 public:
  class iterator {
   public:
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::input_iterator_tag;  // it yields records by value
    using value_type = TempDisplay;
    using difference_type = std::ptrdiff_t;
    using reference = TempDisplay;
    iterator() = default;
    explicit iterator(std::size_t index) : index_(index) {}
    TempDisplay operator*() const;
    TempDisplay operator[](difference_type n) const { return *(*this + n); }
    iterator& operator++() { return ++index_, *this; }
    iterator operator++(int) { return iterator(index_++); }
    iterator& operator--() { return --index_, *this; }
    iterator operator--(int) { return iterator(index_--); }
    iterator& operator+=(difference_type n) { return index_ += static_cast<std::size_t>(n), *this; }
    iterator& operator-=(difference_type n) { return index_ -= static_cast<std::size_t>(n), *this; }
    friend iterator operator+(iterator it, difference_type n) { return it += n; }
    friend iterator operator+(difference_type n, iterator it) { return it += n; }
    friend iterator operator-(iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(iterator a, iterator b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend auto operator<=>(iterator a, iterator b) = default;

   private:
    std::size_t index_ = 0;
  };
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  TempDisplay operator[](std::size_t index) const { return *iterator(index); }
  // Throws std::out_of_range past the end.
  TempDisplay at(std::size_t index) const;
  TempDisplay front() const { return (*this)[0]; }
  TempDisplay back() const { return (*this)[size() - 1]; }
  iterator begin() const { return iterator(0); }
  iterator end() const { return iterator(size()); }
};
TempDisplayList temp_displays();
// A tool drawn as temporary display: its outline (a polyline through `count`
// points) that knows the tool it shows (TempDisplay::tool).
void display_tool_outline(const DSS_TEMP_attrib_s& attrib, int count, const double* points,
                          const TempDisplay::ToolSeen& tool);
// Those drawn under one label (0: those drawn without a label).
std::vector<TempDisplay> temp_displays_of_label(int label);
// The label open for drawing; 0 when none.
int open_temp_label();
bool is_temp_label_protected(int label);
// Host side: the number the next temporary display drawn will have, and
// taking one display off the screen by its number (a display object that
// draws again replaces its last drawing, as a real graphics window does);
// false when it is no longer shown (0 never is).
std::uint64_t next_temp_display_id();
bool erase_temp_display(std::uint64_t id);

// The override colour of an object; 0 when none is set.
int override_color(tag_t tag);
// The highlight context an object was last highlighted in through a list; 0 when not highlighted that way.
int highlight_context(tag_t tag);

// Host side: the display's attention colour (yellow by default) and the
// view option the user chose for temporary display.
void set_attention_color(int color);
void set_temp_view_option(int option);

}  // namespace host::geom

// The host's colour palette: indices 1 to 216, the 6 x 6 x 6 cube of red,
// green and blue in steps of 51 (index 1 black, 6 blue, 181 red, 216 white).
constexpr int COLOR_kFirst = 1;
constexpr int COLOR_kLast = 216;
// The red, green and blue (0 to 255) of a colour index; false (and nothing
// written) for an index outside the palette.
bool COLOR_ask_rgb(int color, int rgb[3]);
// The colour index as six hexadecimal digits, RRGGBB in capitals, and the
// closing NUL; false (and nothing written) outside the palette.
bool COLOR_ask_hex_color_code(int color, char code[7]);

// Whether the tag names something the display can draw and select: an
// existing entity of the part, or an object made displayable by the host.
// Answers its entity type and subtype (either pointer may be null).
bool DISP_ask_displayable(tag_t tag, int* type, int* subtype);

// Draws the whole display again.
void DSS_REFRSH_refresh_display();
// Objects and tool paths drawn in the graphics window until taken away.
void DISP_show_object(tag_t tag);
void DISP_remove_object(tag_t tag);
void DISP_show_tool_path(tag_t operation);
void DISP_remove_tool_path(tag_t operation);
// One motion of an operation's tool path drawn while the path is replayed.
void DISP_replay_motion(tag_t operation, const double end[3]);

void DISP_highlight(tag_t tag);
void DISP_unhighlight(tag_t tag);
void DISP_temp_marker(const double point[3]);
void DISP_temp_vector(const double origin[3], const double vector[3]);
void DSS_ATTR_begin_series_of_changes(int kind);
void DSS_ATTR_end_series_of_changes();
// Third row of the active view's matrix; false without an active view.
bool VIEW_ask_view_direction(double direction[3]);
// A screen size turned into a model length in the active view (scale 1 without one).
double DISP_ask_model_length(double screen_size);
// A length on the display (characters, labels) from a screen size, as a model length in the active view.
double ds3052(double screen_size);
// Maps a point to the view's screen coordinates (map kind 0 the active view,
// any other kind the absolute frame).
void map501(int map_kind, const double absolute[3], double mapped[3]);
// Point contexts: 1 absolute, 3 the work part, 4 the displayed part.
void PART_convert_point_context(int from, int to, const double in[3], double out[3]);

// The work view (the view the user works in); 0 when there is none.
tag_t DSS_VIEW_ask_work_view();
// Orients a view: the matrix rows are screen x, screen y and the direction
// towards the viewer. The active view takes the orientation when `view` is
// the work view. Each call is recorded.
void base_Display_OrientView(tag_t view, const double matrix[9]);
// The view sequence a view shows now (orienting it orients the view); in
// this host every view is its own sequence; 0 for view 0.
tag_t DSS_VIEW_ask_active_vseq_of_tag(tag_t view);
// The orientation whose third row is `z` (made unit), the first two chosen perpendicular.
void MTX3_init_z(const double z[3], double matrix[9]);
namespace host::geom {
// Host side: the work view's tag (0: none).
void set_work_view(tag_t view);
struct ViewOrientation {
  tag_t view = NULL_TAG;
  Frame orientation;
};
// The orientations set so far in this context, oldest first.
const std::vector<ViewOrientation>& view_orientations();
}  // namespace host::geom


// ---------------------------------------------------------------------------
// Drawing into the views of the graphics window: lines, arcs (full circles
// among them) and texts drawn by the graphics driver into one view each,
// and the list of the views on the screen.

// The same refresh as DSS_REFRSH_refresh_display, by the name the CAM core's
// filters call it.
inline void DSS_refresh_display() { DSS_REFRSH_refresh_display(); }

// The views on the screen: answers their number and hands back a new array
// of their view numbers (the caller frees it with SM_free; null when there
// are none). `option` -1 asks for every view, -3 for the views of any view
// sequence (the same views here); any other option is a usage error. Views
// are numbered from 1.
int DSS_VIEW_ask_list_of_any_vsn(int option, int** views);

// The graphics driver: a line from `start` to `end` in one view.
void OGP_line(int view, const double start[3], const double end[3]);
// An arc about `centre` of `radius` from `start_angle` to `end_angle`
// (radians, from the frame's x axis towards its y axis) in the frame whose
// rows (x, y, normal) are `matrix`; 0 to 2 pi draws the full circle.
void OGP_arc(int view, const double centre[3], double radius, double start_angle, double end_angle,
             const double matrix[9]);
// A text at a point of one view.
void OGP_text(int view, const double point[3], const char* text);
// The colour, line font and line width of what the graphics driver draws
// next (colour 0: the view's own; font and width 1 at first).
void DSS_PRIM_set_color(int color);
void DSS_PRIM_set_line_font(int font);
void DSS_PRIM_set_line_width(int width);

namespace host::geom {
// What the graphics driver drew, oldest first: the newest drawings (at least
// 65,536; see host/recent_records.hpp).
struct ViewDrawing {
  enum class Kind { Line, Arc, Text };
  Kind kind = Kind::Line;
  int view = 0;
  Vec3 start;  // lines: start; arcs: centre; texts: position
  Vec3 end;    // lines: end
  double radius = 0.0;
  double start_angle = 0.0;
  double end_angle = 0.0;
  Frame frame;
  std::string text;
  // The primitive attributes in effect when it was drawn (DSS_PRIM_set_*).
  int color = 0;
  int font = 1;
  int width = 1;
  // What it shows, as its drawer said then (DrawingSubjectScope).
  std::string path;       // the tool path it belongs to; "" none
  std::string tool_name;  // that path's tool; "" none
  bool tool = false;      // it draws the tool, not the path
  // An arc that goes all the way round (0 to 2 pi).
  bool isCircle() const;
};
const std::vector<ViewDrawing>& view_drawings();
// How many shapes the driver drew, recorded or not.
long long view_drawing_count();
void clear_view_drawings();
// Host side: whether each drawing is kept in view_drawings (on by default;
// benchmarks turn it off and read only the count).
void set_view_drawing_recording(bool on);
// What the driver's drawings show while a scope is alive (the CL display
// names the tool path it draws and the tool along it); the scope before it
// comes back when it ends.
struct DrawingSubject {
  std::string path;
  std::string tool_name;
  bool tool = false;
};
class DrawingSubjectScope {
 public:
  explicit DrawingSubjectScope(DrawingSubject subject);
  ~DrawingSubjectScope();
  // Another subject from here on (the one before the scope still comes back).
  void change(DrawingSubject subject);
  DrawingSubjectScope(const DrawingSubjectScope&) = delete;
  DrawingSubjectScope& operator=(const DrawingSubjectScope&) = delete;

 private:
  DrawingSubject saved_;
};
const DrawingSubject& drawing_subject();
// Host side: the views on the screen, in the order the display lists them
// (one view, number 1, by default).
void set_screen_views(std::vector<int> views);
const std::vector<int>& screen_views();
// Whether a view number is one of the views on the screen.
bool is_screen_view(int view);
}  // namespace host::geom

// ---------------------------------------------------------------------------
// Temporary display. Shapes drawn here stay on the screen until the label
// they were drawn under is deleted or the temporary display is erased. A
// label groups the shapes of one object: take a new label, draw, end it.
// A protected label's shapes survive an erase of the temporary display.

// View options: every view, or the view the user works in; a view number
// of a view on the screen (from 1) draws into that view alone.
constexpr int DSS_TEMP_VIEW_ALL = -1;
constexpr int DSS_TEMP_VIEW_WORK = -3;
// Where temporary shapes go: a view option.
struct DSS_TEMP_view_spec_s {
  int option = DSS_TEMP_VIEW_WORK;
};
// The view option the user chose for temporary display (the work view by default).
int DSS_TEMP_ask_current_view_option();
// The views a view option stands for; an option other than the two
// above is a usage error.
DSS_TEMP_view_spec_s DSS_TEMP_get_view_spec_from_opt(int option);

// How a shape is drawn: view option, colour index (0 the display's default),
// line font (1 solid) and line width (0 normal).
struct DSS_TEMP_attrib_s {
  int view = DSS_TEMP_VIEW_WORK;
  int color = 0;
  int font = 1;
  int width = 0;
};

// Labels: a new label (from 1 up) opens for drawing; shapes drawn while it is
// open belong to it. Opening a label while another is open is a usage error:
// every label is ended before the next is taken.
int DSS_TEMP_new_label();
// Ends the open label; nothing is drawn under it afterwards. A usage error without one.
void DSS_TEMP_end_label();
// Protection of a label against an erase of the temporary display; unknown labels are a usage error.
void DSS_TEMP_protect_label(int label);
void DSS_TEMP_unprotect_label(int label);
// Takes away the shapes of a label, protected or not, and forgets the label;
// label 0 and labels already deleted change nothing. With `redraw` the views are drawn again.
void DSS_TEMP_delete_by_label(const DSS_TEMP_view_spec_s& view, int label, bool redraw);
// Takes away every shape whose label is not protected (shapes drawn without a label included).
void DSS_TEMP_erase_temp_display();
// Takes away the markers of a kind drawn at a point (within the modelling
// length tolerance), whatever their label, as the older modules erase one
// marker by drawing it again in the background colour; other shapes stay.
// Answers how many marker points were taken away.
int DSS_TEMP_erase_markers_at(int kind, const double point[3]);
// The same for cone-head arrows of a kind: those drawn at the point along the
// vector's direction (within the tolerances) are taken away. Answers how many.
int DSS_TEMP_erase_arrows_at(int kind, const double point[3], const double vector[3]);

// A full or partial circle: `matrix` rows are the circle's x, y and z axes
// (z the normal; angles run from x towards y), angles in radians.
void DSS_TEMP_display_arc(const DSS_TEMP_view_spec_s& view, int color, const double center[3], const double matrix[9],
                          double radius, double start_angle, double end_angle);
// A straight pipe from `start` along `direction` (made unit) of `length`,
// its radius going from `start_radius` to `end_radius` (a cone when they
// differ), in a drawing mode (3 shaded).
void DSS_TEMP_display_linear_pipe(const DSS_TEMP_view_spec_s& view, int mode, int color, const double start[3],
                                  const double direction[3], double length, double start_radius, double end_radius);
// Cone-head arrows: `count` points and directions (3 doubles each), their
// three sizes (head, length, shaft radius) and arrow kind passed on as given.
void DSS_TEMP_display_coneheads(const DSS_TEMP_attrib_s& attrib, double head, double length, double shaft,
                                int kind, int count, const double* points, const double* directions);
// The display library's temporary arrow: one cone-head arrow at `point`
// along `direction` in `color`, its head, length and shaft sizes from
// `sizes`; `mode`, `style` and `kind` are passed on as the arrow kind
// (mode) and kept by the library (every argument by address).
void gt510(const int* mode, const int* color, const int* style, const int* kind, const double point[3],
           const double direction[3], const double sizes[3]);
// Markers of a kind at `count` points (3 doubles each).
void DSS_TEMP_display_markers(int kind, int count, const double* points, const DSS_TEMP_attrib_s& attrib = {});
// A clipped plane: its closed outline (the corners, the first repeated at
// the end), whether it is filled, its transparency (percent) and its outline style.
struct DSS_TEMP_clip_plane_s {
  std::vector<std::array<double, 3>> outline;
  bool filled = true;
  double transparency = 0.0;
  int outline_style = 0;
};
void DSS_TEMP_display_clip_planes(const DSS_TEMP_attrib_s& attrib, const DSS_TEMP_clip_plane_s* planes, int count);
// A straight line from `start` to `end`.
void DSS_TEMP_display_line(const DSS_TEMP_attrib_s& attrib, const double start[3], const double end[3]);
// A text at a point, in characters of `size` (model length).
void DSS_TEMP_display_text(const DSS_TEMP_attrib_s& attrib, const double point[3], const std::string& text,
                           double size);
// A coordinate system: origin, axes as the rows of `matrix`, a scale and one label per axis.
void DSS_TEMP_display_coordinate_system(const double origin[3], const double matrix[9], double scale,
                                        const char* const axis_labels[3]);

// Highlighting of a list of objects (on or off) in a highlight context
// (1 selection, 2 pointing out); null tags are skipped.
void DSS_HILT_highlight_list(int count, const tag_t* tags, bool on, int context);
// Override colours: the objects are drawn in the colour until it is
// removed with colour 0. A colour outside the palette is refused (answer
// 1, nothing changed); 0 on success. Null tags are skipped.
int DSS_OCL_set_override_color(int count, const tag_t* tags, int color);
// The colour the display points things out in.
int DISPLAY_ask_attention_color();
// Brings pending display changes (moved machine parts, ...) to the screen.
void DISP_OBJ_make_display_current();

// Sends the drawing done so far to the screen (after temporary markers).
void cg009();
namespace host::geom {
// How often cg009 sent the drawing to the screen.
int graphics_flushes();
}  // namespace host::geom

// Display-refresh callbacks: functions the display library calls (with
// their client data) after each refresh of the whole display, in the order
// registered. Adding the same function and client data again does nothing;
// removing an absent one does nothing.
using DISP_refresh_cb_t = void (*)(void* client_data);
void DISP_add_refresh_callback(DISP_refresh_cb_t callback, void* client_data);
void DISP_remove_refresh_callback(DISP_refresh_cb_t callback, void* client_data);
int DISP_ask_refresh_callback_count();

// ---------------------------------------------------------------------------
// Lengths in the work view: what a model length measures on the screen of a
// view, given by the view's length of one unit (1 by default; a zoomed-in
// view has a smaller one).

// The work view's view sequence number (1: the first view on the screen).
int DSS_VIEW_ask_work_vseq();
// A model length measured in the view: length x the view's unit length.
double DSS_ask_length_in_view(int vseq, double length);
namespace host::geom {
// Host side: the work view's length of one unit (any value, as a zoom or a
// broken view gives it: 0, negative or not finite included).
void set_view_unit_length(double length);
}  // namespace host::geom

// ---------------------------------------------------------------------------
// Temporary planes, single cone heads and show-through.

// Where temporary shapes go for a view argument: the view argument (0 for none)
// is the caller's; the view option must be one of the two above.
DSS_TEMP_view_spec_s DSS_TEMP_get_view_spec_from_arg(int view, int option);
// A plane shown as a square about `point` in the orientation `matrix` (rows
// x, y, z; z the normal), `size` relative to the view.
void DSS_TEMP_display_plane(const DSS_TEMP_view_spec_s& view, const double point[3], const double matrix[9],
                            double size);
// One cone-head arrow at `point` along `direction`.
void DSS_TEMP_display_simple_conehead(const DSS_TEMP_view_spec_s& view, const double point[3],
                                      const double direction[3]);
// Show-through: temporary shapes drawn while it is on are seen through the
// part's faces. Enabling nests; each enable is ended by one disable.
void DSS_TEMP_enable_show_through();
void DSS_TEMP_disable_show_through();
bool DSS_TEMP_is_show_through();

// Draws an object of the part again after it was made or changed (recorded
// as the object shown).
void DSS_REGEN_regen_object(tag_t object);

// Highlighting of one object, as the dialogs point at what they hold.
void DSS_HILT_highlight_object(tag_t object);
void DSS_HILT_unhighlight_object(tag_t object);
// Takes every attention display away: all highlights and the temporary
// display (shapes of protected labels stay).
void DSS_ATTN_clear_all();
// Predefined temporary labels, the overlay plane and polylines.

// Opens a fixed label number for drawing (as DSS_TEMP_new_label opens a new
// one); the number stays known until it is deleted. A label below 1, or one
// opened while another is open, is a usage error.
void DSS_TEMP_set_predefined_label(int label);
// Shapes drawn while the overlay plane is on lie above the model.
void DSS_TEMP_set_overlay(bool on);
bool DSS_TEMP_ask_overlay();
// A polyline through `count` points (3 doubles each).
void DSS_TEMP_display_polyline(const DSS_TEMP_attrib_s& attrib, int count, const double* points);

// Temporary display of a smart object (a point or a direction) as the
// dialogs show what a feature is mapped to: the object drawn in a view
// (-1: every view) with a colour and font (0: the object's own); deleting
// it takes that drawing away (and, when asked, draws the view again).
// Each call is recorded in the display log (Temporary / DeleteLabel with the
// object's tag).
void SO_temp_display(tag_t object, int view, int color, int font);
void SO_temp_display_delete(tag_t object, int view, bool regenerate);
namespace host::geom {
// The smart objects shown temporarily now, in the order first shown.
std::vector<tag_t> so_temp_displayed();
}  // namespace host::geom

// ---------------------------------------------------------------------------
// The refresh service by the names the dialogs register through, group
// labels of temporary display, and the views of picks.

// The same as DISP_add_refresh_callback and DISP_remove_refresh_callback.
void DSS_REFRSH_register_callback(DISP_refresh_cb_t callback, void* client_data);
void DSS_REFRSH_unregister_callback(DISP_refresh_cb_t callback, void* client_data);
// A group label: a new label as DSS_TEMP_new_label gives it, not opened for
// drawing; shapes are drawn under it between DSS_TEMP_open_group_label and
// DSS_TEMP_end_label. Deleting it takes its shapes away from the view option.
int DSS_TEMP_new_group_label();
void DSS_TEMP_open_group_label(int label);
void DSS_TEMP_delete_by_group_label(const DSS_TEMP_view_spec_s& view, int label);
// The view object of a view sequence number (the work view for 1; NULL_TAG for another number).
tag_t DISPLAY_ask_tag_of_active_vseq(int vseq);
// The orientation of a view (rows: screen x, screen y, towards the viewer):
// the active view's for the work view, the identity without one.
void DSS_VIEW_ask_3x3(tag_t view, double matrix[9]);
// A position (absolute) in a view's coordinates (view sequence number; 1 the work view).
void UIPOS_in_view(int vseq, const double absolute[3], double in_view[3]);

// Display settings a long interactive command changes for its time and
// gives back: the view triad (the small axes in a corner of each view,
// shown by default), the suppression of automatic refreshes (a level, 0 by
// default: the display refreshes itself after changes), and the work
// part's piece-part enforcement (on by default).
bool DISPLAY_ask_view_triad_visibility();
void DISPLAY_set_view_triad_visibility(bool visible);
int DISP_ask_auto_refresh_suppression();
void DISP_set_auto_refresh_suppression(int level);
bool PART_ask_piece_part_enforcement();
void PART_set_piece_part_enforcement(bool on);

// The colour hidden geometry is drawn in (a mid grey of the palette).
inline constexpr int DISPLAY_kHiddenColour = 130;
int DISPLAY_ask_hidden_color();
namespace ZQS::Display::Temp {
// A text in the display's standard character size (0.125 of the screen as
// a model length) at an absolute point, drawn as temporary display in a colour.
void DisplayTemporaryStandardText(const double point[3], const char* text, int color);
}  // namespace ZQS::Display::Temp
