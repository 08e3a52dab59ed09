// The graphics display: highlighting, temporary display (markers, vectors,
// lines, polygons), objects and tool paths shown, refreshes of the whole
// display, and the active view. Every call is recorded in the display log of
// the context, which tests read.
#pragma once

#include <string>
#include <vector>

#include "host/geom/part.hpp"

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
  };
  Kind kind = Kind::Clear;
  tag_t tag = NULL_TAG;
  Vec3 point;
  Vec3 vector;
};

const std::vector<DisplayRecord>& display_log();
void clear_display_log();
bool is_highlighted(tag_t tag);
bool is_object_shown(tag_t tag);
bool is_tool_path_shown(tag_t operation);
// Records of one kind in the log (refreshes, objects shown, ...).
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

}  // namespace host::geom

// The host's colour palette: indices 1 to 216, the 6 x 6 x 6 cube of red,
// green and blue in steps of 51 (index 1 black, 6 blue, 181 red, 216 white).
constexpr int COLOR_kFirst = 1;
constexpr int COLOR_kLast = 216;
// The red, green and blue (0 to 255) of a colour index; false (and nothing
// written) for an index outside the palette.
bool COLOR_ask_rgb(int color, int rgb[3]);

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

