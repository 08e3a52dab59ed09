// The in-process workpiece of Tool Path Visualization: the IPW display of an
// operation with its tool, the replay of path events into it, the objects
// made of the workpiece (facet models "_IPW-n", or a revolved body for
// turning), the part joined to the dynamic simulation, and the Show
// Thickness by Colour command.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "host/geom/part.hpp"

struct UI_VERIFY_s;
struct PATH_event_s;
struct MKTK_model_s;
class IpwDspHandle;
class IPWDSP_display;
namespace ZQS {
class PATH_entity;
}

// The two debug variables: use the display facets (dump them instead of
// making a model) and the dump file's name.
inline constexpr const char* UI_VERIFY_kUseDispFacets = "ZQII_CAM_DEBUG_USE_DISP_FACETS";
inline constexpr const char* UI_VERIFY_kWriteDispFacets = "ZQII_CAM_DEBUG_WRITE_DISP_FACETS";

// What an object of the workpiece is made of.
enum UI_VERIFY_ipw_object_kind_t : int { UI_VERIFY_IPW_WHOLE = 0, UI_VERIFY_IPW_GOUGE = 1, UI_VERIFY_IPW_EXCESS = 2 };

extern "C" {
// Puts the operation's tool on the IPW display (nothing without a tool,
// handle or display object).
void UI_VERIFY_set_ipw_tool(UI_VERIFY_s* v, ZQS::PARAM* operation);
// A new IPW display of the operation (the two settings: resolution and
// minimum box size); null when the factory makes none. The handle is stored
// in the verification object only when it has a display object.
IpwDspHandle* UI_VERIFY_create_ipw_display(UI_VERIFY_s* v, ZQS::PARAM* operation, int resolution, int min_box,
                                           int kind, double* blank_record);
// Moves the tool through one event of the path; true when the event is a
// non-cutting motion (rapid, approach, ...) that removed material.
bool UI_VERIFY_step_ipw_display(UI_VERIFY_s* v, ZQS::PARAM* operation, ZQS::PATH_entity* path, PATH_event_s* event);
// Every event of the path, first to last, after a new start.
void UI_VERIFY_replay_ipw_display(UI_VERIFY_s* v, ZQS::PARAM* operation, ZQS::PATH_entity* path);
// A facet model of the workpiece (milling: kind 0 whole, 1 gouges, else
// excess) or the revolved turning workpiece (its 16-double record is read,
// never changed); 0 when none is made.
tag_t UI_VERIFY_create_ipw_object(ZQS::PARAM* operation, IPWDSP_display* display, tag_t part, int kind,
                                  const double* turning_record, const double* csys_origin, const double* csys_matrix,
                                  bool part_flag, double part_tolerance);
// Show Thickness by Colour over the navigator's selection (or the current
// operation); returns 1.
int UI_VERIFY_show_thickness_by_color(UI_VERIFY_s* v);
// Joins the operation's part geometry (3000) to the simulation as its part.
bool UI_VERIFY_add_part_to_simulation(MKTK_model_s* simulation, ZQS::PARAM* operation, bool part_flag,
                                      double part_tolerance);
}

// The IPW overlay of the Replay page ("2D Material Removal"): a workpiece
// display of the current operation (milling, or turning for a turning
// operation unless turning and other operations are mixed with a
// special-kind one) with the operation's tool, in display state 1 and the
// blank's colour, hidden until shown. Any overlay made before is deleted
// first; errors are reported and leave none. The sensitivity rules run.
void UI_VERIFY__create_ipw_overlay(UI_VERIFY_s* v);
// Shows the overlay (display state 1, regenerated) or hides it.
void UI_VERIFY__show_ipw_overlay(UI_VERIFY_s* v, bool show);
// Hides and deletes the overlay (nothing without one).
void UI_VERIFY__delete_ipw_overlay(UI_VERIFY_s* v);
// The overlay's tool through one path event (its material removed), the
// overlay redrawn while shown; never a collision (false).
bool UI_VERIFY__move_ipw_overlay(UI_VERIFY_s* v, ZQS::PATH_entity* path, PATH_event_s* event);
// The overlay's tool placed at a position and axis without removing material.
void UI_VERIFY__place_ipw_overlay(UI_VERIFY_s* v, const double position[3], const double axis[3]);

// Errors of Show Thickness by Colour: ended silently, and shown in an error
// dialog (with those of 3295000 to 3299999).
inline constexpr int UI_VERIFY_kThicknessSilent = 950001;
inline constexpr int UI_VERIFY_kThicknessShown = 1850013;

// The number the next facet model's name carries is this plus 1 (models
// made since the library was loaded).
int UI_VERIFY_ipw_models_made();
