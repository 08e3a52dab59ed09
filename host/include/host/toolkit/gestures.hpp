// Selection contexts of the graphics window: a dialog's selection step
// registers a gesture callback that runs when the user picks an object
// (gesture 1; the object joins the context's selection list) or snaps to a
// point of the part's curves and faces (gesture 31; the snap data say what
// was snapped), and may offer the point constructor from the snap toolbar.
// The innermost context alive takes the user's gestures.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/geom/part.hpp"
#include "host/toolkit/selection.hpp"

struct GIT_context_s;

enum GIT_gesture_t : int {
  GIT_GESTURE_OBJECT_PICKED = 1,
  GIT_GESTURE_SNAP_POINT = 31,
  // Dragging a display object's handle: it begins, moves a step, ends.
  GIT_GESTURE_DRAG_BEGIN = 16,
  GIT_GESTURE_DRAG_STEP = 17,
  GIT_GESTURE_DRAG_END = 21,
};

using GIT_gesture_fn = void (*)(GIT_context_s* context, int gesture, void* client_data);
// The point constructor of the snap toolbar, run for the context's owner.
using GIT_snap_dialog_fn = void (*)(GIT_context_s* context, void* client_data);

// A new context, active until freed.
GIT_context_s* GIT_init_context();
void GIT_free_context(GIT_context_s* context);
void GIT_register_gesture_cb(GIT_context_s* context, GIT_gesture_fn fn, void* client_data);
void GIT_set_gesture_mask(GIT_context_s* context, unsigned mask);
unsigned GIT_ask_gesture_mask(const GIT_context_s* context);
// The selection filter: faces of solids selectable, the widest filter loaded.
void SEL_enable_all_faces(GIT_context_s* context);
void SEL_load_maxFilter(GIT_context_s* context);
void GIT_set_snap_toolbar(GIT_context_s* context, bool on);
void GIT_set_snap_dialog_data(GIT_context_s* context, GIT_snap_dialog_fn fn, void* client_data);
// The objects picked so far, in order (the gesture callback may take them off).
SEL_list_s* GIT_ask_selection_list(GIT_context_s* context);

// Dragging: the drag filter tells, for a display object the user starts to
// drag (by its selection type and subtype), how it is dragged: 2 the
// object's handle follows the cursor (the gestures below reach the
// callback), anything else no drag. The gesture callback then reads the
// gesture's state (GIT_GESTURE_DRAG_*), the dragged handle (the display
// object's id) and the cursor (in the view's device space: x and y on the
// screen in model lengths from the view's centre, 0 depth).
using GIT_drag_filter_fn = int (*)(GIT_context_s* context, int type, int subtype, void* client_data);
void GIT_register_drag_filter_cb(GIT_context_s* context, GIT_drag_filter_fn fn, void* client_data);
void SEL_set_object_selection(GIT_context_s* context, int selection);
int GIT_ask_gesture_state(const GIT_context_s* context);
int GIT_ask_drag_handle(const GIT_context_s* context);
void GIT_ask_cursor_position(const GIT_context_s* context, double device[3]);

// What the last snap gesture snapped to: its snap type (1-4 and 9 a point on
// a curve, 5 a conic's centre, 6 an existing point, 7 a point on an arc at
// an angle, 8 the intersection of two curves, 10 a point on a face), the
// snapped objects, the rectified position (absolute; on a face in kernel
// units) and, for type 7, the angle in degrees.
struct GIT_snap_data_s {
  int type = 0;
  tag_t objects[2] = {NULL_TAG, NULL_TAG};
  double position[3] = {0, 0, 0};
  double angle = 0.0;
};
const GIT_snap_data_s* GIT_ask_snap_data(GIT_context_s* context);

// The modelling kernel's length unit against the part's (positions on faces
// come in kernel units): 1 unless the host says otherwise.
double PX_ask_scale_factor();

// A screen position chosen in the graphics window with a selection
// context: the context's gesture mask, its options mask and the objects on
// its selection list seed the selection (what the cursor prefers). The view
// data say in which view the position was given and how that view was
// oriented, so that map505 can take it back into the model.
struct SEL_selected_object_s;
struct SEL_view_data_s {
  tag_t view = NULL_TAG;
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // rows: screen x, screen y, towards the viewer
};
struct SEL_single_options_s;  // the selection's options; callers pass none
void SEL_set_options_mask(GIT_context_s* context, unsigned mask);
unsigned SEL_ask_options_mask(const GIT_context_s* context);
// Adds the object to a context's selection list (false for tag 0).
bool SEL_add_to_list(SEL_list_s* list, const SEL_selected_object_s& object);
// Answers 5 with the position (screen coordinates of the active view) when
// the user indicated one (`point x y z`, absolute), 1 Back, 2 Cancel, 3 OK
// without a position.
int SEL_select_single(const char* cue, const char* title, int type, const SEL_single_options_s* options,
                      GIT_context_s* context, SEL_view_data_s* view, double screen[3]);
// A screen position of the view data back to a model point.
void map505(const SEL_view_data_s* view, const double screen[3], double model[3]);

namespace host {
struct GitContextState {
  unsigned mask = 0;
  bool all_faces = false;
  bool max_filter = false;
  bool snap_toolbar = false;
};
// Host side: the state of the innermost active context; null when none.
const GitContextState* active_git_context();
// The user's gestures in the graphics window, for the innermost active
// context. Each answers false (and nothing runs) when no context is active.
bool gesture_pick(tag_t object);
bool gesture_snap(const GIT_snap_data_s& snap);
// The user opens the point constructor from the snap toolbar.
bool gesture_point_constructor();
// The user drags a display object (its id) through the cursor positions
// (device space) and lets go: drag begin at the first, a step at each
// further one, the end at the last. False, and nothing done, when no
// context is active, the id names no display object or the drag filter
// does not let it be dragged.
bool gesture_drag(int object, const std::vector<std::array<double, 3>>& cursor);
// The same a gesture at a time: the drag begins on the object at the
// cursor, moves a step to the cursor, ends. Each answers false, and nothing
// is done, when there is no drag to begin or to go on with.
bool gesture_drag_begin(int object, const std::array<double, 3>& cursor);
bool gesture_drag_step(const std::array<double, 3>& cursor);
bool gesture_drag_end();
void set_kernel_scale_factor(double factor);
// The last screen-position selection as it was asked: cue, title, the
// context's masks and the tags seeded into it.
struct ScreenSelection {
  std::string cue;
  std::string title;
  unsigned gesture_mask = 0;
  unsigned options_mask = 0;
  std::vector<tag_t> seeded;
};
const std::vector<ScreenSelection>& screen_selections();
// A script's steps for them (host/toolkit/script.hpp): `pick <object>`
// (false, and nothing done, when no context is active) and `snap <type>
// <object> [<object>] <x> <y> <z> [<angle>]` or `snap constructor`, which
// throw UsageError when no context takes them or the operands are wrong.
bool script_pick(const std::string& operands);
void script_snap(const std::string& operands);
}  // namespace host
