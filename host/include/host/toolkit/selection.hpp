// The host's interactive constructors in the graphics window: point location,
// point and direction constructors, plane constructor, single selection with
// a type mask, vector and point subfunctions, selection among shown vectors.
// Each asks the user through the driver of the context.
#pragma once

#include <string>
#include <vector>

#include "host/geom/part.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"  // the prompt and status areas
#include "host/toolkit/pick.hpp"

// Location record of UIPOS_in_view.
struct UIPOS_location_s {
  double position[3] = {0, 0, 0};
  double reference[3] = {0, 0, 0};
  int mode = 3;  // how the location is snapped; kept by callers between calls
};

// Option flags of UIPOS_in_view.
inline constexpr int UIPOS_FLAG_COUNT = 6;
struct UIPOS_options_s {
  bool flags[UIPOS_FLAG_COUNT] = {};
};
void UIPOS_ask_default_options(UIPOS_options_s* options);
// Answers 1 Back, 2 Cancel, 3 OK (no location), 5 a location was given (in location->position).
int UIPOS_in_view(const char* cue, const UIPOS_options_s* options, UIPOS_location_s* location);

// The point constructor.
// The point constructor's motion callback: the cursor's device position
// (x, y and depth in the work view's axes, as dssSpace_map_device_to_model
// reads it) and the caller's data; answers whether it handled the motion.
using POINT_motion_fn = bool (*)(const double device[3], void* data);
// A selection filter: whether the entity may be picked.
using POINT_filter_fn = bool (*)(tag_t entity, void* data);
struct POINT_options_s {
  double initial[3] = {0, 0, 0};
  bool has_initial = false;
  std::string cue = "Specify point";
  bool allow_existing = false;  // existing points may be picked
  bool create_smart = false;
  bool show_dialog = true;
  bool repeat = false;          // construct repeatedly until the user stops
  bool first_field_flags[2] = {};
  // Called with the cursor's position before a location is taken.
  POINT_motion_fn motion = nullptr;
  void* motion_data = nullptr;
  // Asked for each picked entity; a refused pick (or `leave_out`) is
  // ignored and the user is asked again.
  POINT_filter_fn filter = nullptr;
  void* filter_data = nullptr;
  tag_t leave_out = NULL_TAG;
};
void POINT_ask_default_options(POINT_options_s* options);
// Answers -2 and the point made (or picked), -3 Cancel, -4 Back. With an
// initial point, OK without a location makes a point there (the default
// the constructor offered first).
int POINT_construct(const POINT_options_s* options, tag_t* point);
// A new smart point extracted from an existing point, updated with `update_option`.
tag_t POINT_create_extracted(tag_t point, int update_option);
// Point subfunction: answers the host response (5 with a point).
int POINT_subfunction(const char* cue, double point[3]);
// The interactive point constructor over POINT_construct, as the older
// modules call it: options start from UI_POINT_init_options (the defaults,
// with existing points allowed, as a menu of points needs them).
// UI_POINT_construct answers one of the responses below; with OK the point
// made or picked is in `point` (NULL_TAG when OK came without one).
using UI_POINT_options_s = POINT_options_s;
enum UI_POINT_response_t : int {
  UI_POINT_RESPONSE_OK = -2,
  UI_POINT_RESPONSE_CANCEL = -3,
  UI_POINT_RESPONSE_BACK = -4,
};
void UI_POINT_init_options(UI_POINT_options_s* options);
int UI_POINT_construct(const UI_POINT_options_s* options, tag_t* point);

// The direction constructor.
struct DIRR_options_s {
  double initial[3] = {0, 0, 1};  // in work coordinates
  bool start_from_initial = false;
  int method = 0;                 // remembered constructor option
};
// Answers -2 with a direction made, -3 Cancel, -4 Back.
int DIRR_construct(const char* cue, DIRR_options_s* options, tag_t* direction);
// Edit dialog of an existing direction: answers -2 and the direction it leaves (maybe another object).
int DIRR_edit_dialog(tag_t direction, tag_t* result);
void DIRR_ask_vector(tag_t direction, double vector[3]);
// A temporary display of a direction: its vector drawn from its origin (the
// display's temporary vector). `view` and `flags` are the caller's (-3: every
// view); a tag that names no direction shows nothing.
void DIRR_temp_display(tag_t direction, int view, int flags);
// A copy of a direction: same vector at the origin, updated with `update_option`.
tag_t DIRR_copy(tag_t direction, int update_option);
// Vector subfunctions: answer the host response (5 with a vector).
int VEC_subfunction(const char* cue, double vector[3]);
int VEC_tangent_subfunction(double vector[3]);
int VEC_spherical_angles_subfunction(double vector[3]);

// The plane constructor: answers 3 and a plane tag, or 1/2.
int PLANE_construct(const char* cue, tag_t* plane);
void PLANE_ask_origin_and_normal(tag_t plane, double origin[3], double normal[3]);

// Objects selected in the graphics window, in the order of selection.
struct SEL_list_s {
  std::vector<tag_t> objects;
};

// Single selection: the mask is the list of selectable entity types.
struct SEL_mask_s {
  std::vector<int> types;
};
void SEL_set_mask(const SEL_mask_s& mask);
SEL_mask_s SEL_ask_mask();
void SEL_push_default_scope(int scope);
void SEL_pop_scope();
// The default scopes pushed and not yet popped, innermost last.
const std::vector<int>& SEL_ask_scopes();
namespace host {
// A default selection scope pushed for the guard's lifetime and popped on
// every way out, an exception's among them.
class SelectionScopeGuard {
 public:
  explicit SelectionScopeGuard(int scope) { SEL_push_default_scope(scope); }
  ~SelectionScopeGuard() { SEL_pop_scope(); }
  SelectionScopeGuard(const SelectionScopeGuard&) = delete;
  SelectionScopeGuard& operator=(const SelectionScopeGuard&) = delete;
};
}  // namespace host
// Answers 1 Back, 2 Cancel, 4 an object selected (with the pick position in
// view coordinates, or the object's own origin when none was given).
// The object a user picked in the graphics window while a menu waited
// (`pick <name|tag> [x y z]`): its tag under the current selection mask and
// where it was picked (absolute; the object's point, or the start of its
// curve, when no position is given). Throws UsageError when nothing of that
// name can be picked here.
tag_t SEL_resolve_pick(const std::string& picked, double pick_position[3]);
int SEL_select_single(const char* cue, tag_t* object, double pick_position[3]);
namespace host {
// The object a script names by its tag number or its name; throws
// UsageError when nothing of that name can be picked.
tag_t resolve_object(const std::string& object);
// One pick under the mask, as SEL_select_single asks it, but telling OK
// apart: answers UI_RESP_BACK, UI_RESP_CANCEL, UI_RESP_OK (nothing picked)
// or UI_RESP_OBJECT with the object and where it was picked (absolute; the
// object's own origin when no position was given).
int pick_object(const char* cue, tag_t* object, double absolute[3]);
}  // namespace host
// Shows `count` vectors at their points and lets the user pick one (1-based);
// answers 3 with a choice, 1 or 2 otherwise.
int SEL_select_vector(const char* cue, int count, const double points[][3], const double vectors[][3], int* chosen);

// A selection in the graphics window as a dialog item: the host's selection
// defaults make `item` a selection (MT_KIND_SELECTION) whose picks go to the
// pick callback with the cursor position.
void SEL_set_defaults(MT_item_s* item, MT_pick_fn pick, void* client_data);

// A cursor position (absolute, on the view plane) in the coordinates of the
// current view, as map02 gives them. A cursor within the snap distance of a
// point object of the part (UIPOS_kSnapScreenSize of the screen, as a model
// length in the view) snaps to the nearest such point.
inline constexpr double UIPOS_kSnapScreenSize = 0.01;
void UIPOS_in_current_view_with_snap(const double cursor[3], double position[3]);

// The direction constructor of the interface components: the user gives a
// vector, or OK takes the default vector when the options hold one (a new
// direction along it). Answers -2 (OK) with the direction made, or with none
// when OK was chosen without a vector and without a default, or the vector
// given was of length 0; -3 Cancel and -4 Back with none.
struct UI_DIRR_options_s {
  bool has_default = false;
  double default_vector[3] = {0, 0, 1};  // absolute
  // The constructor's title; when given it is what the user is asked (in
  // place of the cue).
  const char* title = nullptr;
};
void UI_DIRR_init_options(UI_DIRR_options_s* options);
int UI_DIRR_construct(const char* cue, const UI_DIRR_options_s* options, tag_t* direction);

// A direction through `origin` along `vector` made in the part (null: the
// work part), updated with `update_option`; answers its tag. A vector of
// length 0 makes a direction too (pickers then replace it).
tag_t DIRR_create_doubles(tag_t part, const double origin[3], const double vector[3], int update_option);
// The direction's vector (absolute); 0, 0, 0 for a tag that names none.
void DIRR_ask_direction(tag_t direction, double vector[3]);
// ---------------------------------------------------------------------------
// A dialog's selection of objects: a selection entry (SEL_set_defaults) made
// to take objects of some types. A `pick <name|tag> [x y z]` while the
// dialog waits adds the object to the entry's selected objects and runs the
// entry's pick callback with where it was picked.
inline constexpr int SEL_TYPE_FACE = 71;  // faces of solid bodies
// The entity types the entry selects (SEL_TYPE_FACE for faces, else entity types).
void SEL_enable_rm_types(MT_item_s* item, const std::vector<int>& types);
// Whether picking a body selects all its faces at once (on by default); off,
// only single faces are taken.
void SEL_enable_all_faces(MT_item_s* item, bool on);
// Whether the types take the object.
bool SEL_types_take(const std::vector<int>& types, tag_t object);
// The object a dialog's selection entry takes for a pick, and where it was
// picked (the position given, else the object's own point). Throws
// UsageError for a name that names nothing or an object the entry does not take.
tag_t SEL_resolve_dialog_pick(const MT_item_s& item, const std::string& object, const double* position,
                              double at[3]);
// The objects selected in the entry, oldest first; emptying them.
std::vector<tag_t> SEL_ask_selected(MT_dialog_s* dialog, int index);
void SEL_clear_selection(MT_dialog_s* dialog, int index);
// Selection by name: the first object of that name (in the order made) that
// the types take. Answers 1 with it, or 0 and NULL_TAG when there is none.
int SEL_process_name_selection(const char* name, const std::vector<int>& types, tag_t* object);
// Smart points made from objects of the part, with the associativity given
// (2: they follow the objects). Each answers the new point, or NULL_TAG when
// the objects cannot give one (no such object, not a curve, no crossing).
// Curve parameters and face parameters run from 0 to 1 over the object's
// limits; an arc's angle is in radians from its x axis, the view kept for
// the record.
tag_t POINT_create_center_of_conic(tag_t conic, int associativity);
tag_t POINT_create_on_arc_at_angle(tag_t arc, double angle, tag_t view, int associativity);
tag_t POINT_create_two_curves(tag_t first, tag_t second, int associativity);
tag_t POINT_create_on_surface(tag_t face, double u, double v, int associativity);
tag_t POINT_create_on_curve(tag_t curve, double t, int associativity);

// ---------------------------------------------------------------------------
// Selection of objects of a class in the graphics window: a loop of picks
// that ends with OK, Back or Cancel. A pick is taken when the type filter
// admits the entity and the caller's selectable test accepts it; each pick
// taken is handed to the selection callback with the objects selected so
// far (the last one the newest). Picks not taken are ignored.
struct SEL_class_filter_s {
  bool all_types = false;       // every entity type selectable
  bool all_faces = true;        // faces of solid bodies selectable
  bool wires = false;           // wire bodies selectable
  bool edges = false;           // edges of solid bodies selectable
  std::vector<int> entity_types;  // further entity types selectable
};
using SEL_selectable_fn = bool (*)(tag_t object, void* data);
using SEL_selection_fn = void (*)(const std::vector<tag_t>& selected, void* data);
struct SEL_class_selection_s {
  int scope = 0;                     // the selection scope (SEL_set_defaults' first number)
  int class_id = 0;                  // the selection class
  bool preselection_highlight = true;
  SEL_class_filter_s filter;
  SEL_selectable_fn selectable = nullptr;  // null: every object the filter admits
  SEL_selection_fn selected = nullptr;
  void* data = nullptr;
};
// Whether the filter admits the entity.
bool SEL_class_filter_takes(const SEL_class_filter_s& filter, tag_t object);
// Answers 1 Back, 2 Cancel, 3 OK; the objects taken, oldest first, in `selected` (may be null).
int SEL_select_class(const char* cue, const SEL_class_selection_s& selection, std::vector<tag_t>* selected);
namespace host {
// The settings of the last class selection started in this context (its cue too).
struct ClassSelectionRecord {
  std::string cue;
  SEL_class_selection_s selection;
  int ignored_picks = 0;  // picks the filter or the selectable test refused
};
const ClassSelectionRecord* last_class_selection();
}  // namespace host
