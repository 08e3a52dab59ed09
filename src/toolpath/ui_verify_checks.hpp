// Inside Tool Path Visualization: the checks that watch the motions. The
// "Gouge Check" and "IPW Collision Check" option dialogs, the Replay page's
// "Check Options" button, the collision rows of the 3D and 2D pages, the
// collision records (inside an operation and between two operations), the
// transition rule and the collision listing.
#pragma once

#include "toolpath/ui_verify.hpp"

struct DLG_cb_data_s;
struct MT_call_data_s;
struct CEVENT_s;

// One collision found: kind 0 inside an operation (first text the
// operation's name, second the event's text, with the event and the
// operation), kind 1 in the move between two operations (the two names).
// Both texts live in the same allocation right behind the record.
struct UI_VERIFY_collision_t {
  int kind;
  char* first;
  char* second;
  PATH_event_s* event;
  ZQS::PARAM* operation;
};
// Names and texts of a collision record are cut to this many characters.
inline constexpr std::size_t UI_VERIFY_kCollisionNameSize = 132;

// One cut-depth violation: a copy of the motion record (none when the event
// had no motion), the event, the allowed and the reached depth, and two
// texts of the event (at most 239 characters each).
struct UI_VERIFY_cut_depth_violation_t {
  CEVENT_s* record;
  PATH_event_s* event;
  double allowed;
  double depth;
  char first[240];
  char second[240];
};
// The violations of one operation on the 3D page (a ring of
// UI_VERIFY_cut_depth_violation_t), with the path being animated.
struct UI_VERIFY_cut_depth_list_t {
  ZQS::PARAM* operation;
  ZQS::PATH_entity* path;
  RING_header_s* violations;
};

extern "C" {

// "Gouge Check": the five gouge options; OK (-2) stores them and clears
// `gouges_found`, any other answer changes nothing. Answers the toolkit's answer.
int UI_VERIFY__gouge_options_dialog(UI_VERIFY_s* v);
int UI_VERIFY__gouge_options_start_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
int UI_VERIFY__display_gouges_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
// "IPW Collision Check": 5 entries, 8 with the cut-depth options at checking
// level 1 or more. OK stores the options (below level 1 both cut-depth
// options go off); any other answer changes nothing. Answers the toolkit's answer.
int UI_VERIFY__collision_options_dialog(UI_VERIFY_s* v);
int UI_VERIFY__check_between_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
// "Check Options" of the Replay page: the permanent path display goes, and
// the main dialog ends with 15.
int UI_VERIFY__gouge_options_button_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
// The Options/List rows of the 3D and 2D pages: button 0 ends the main
// dialog with 49, button 1 lists the collisions.
int UI_VERIFY__collision_buttons_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
// "Check for IPW Collisions" on the 3D and the 2D page.
int UI_VERIFY__check_collision_3d_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);
int UI_VERIFY__check_collision_2d_cb(DLG_cb_data_s* cb, void* client, MT_call_data_s* call);

// A collision a removal engine reported at an event of the operation's
// path: false with the check off; an event without text records nothing
// (true); otherwise a kind-0 record (true).
bool UI_VERIFY__record_collision(UI_VERIFY_s* v, ZQS::PARAM* operation, ZQS::PATH_entity* path,
                                 PATH_event_s* event);
// The move into the next operation collided (3D page): a kind-1 record when
// the transition rule asks for one.
void UI_VERIFY__check_transition(UI_VERIFY_s* v, ZQS::PARAM* previous, ZQS::PARAM* next);
// The collision listing of the "List" button.
void UI_VERIFY__list_collisions(UI_VERIFY_s* v);


// A cut-depth violation at the event reached (recorded); with "Pause on Cut
// Depth Violation" the question "Maximum Cut Depth exceeded." follows,
// offering "Stop &Animation" when asked from the animation's work
// procedure. True when the user chose to stop.
bool UI_VERIFY__cut_depth_exceeded(UI_VERIFY_s* v, PATH_event_s* event, bool from_work_procedure);
void UI_VERIFY__record_cut_depth(UI_VERIFY_s* v, ZQS::PARAM* operation, PATH_event_s* event, double allowed,
                                 double depth);
// The violations of all operations in the information window.
void UI_VERIFY__list_cut_depth_violations(UI_VERIFY_s* v);

}  // extern "C"

// Whether a depth of cut violates the maximum: the check on, a maximum
// that is not 0, and a depth beyond the maximum by more than 1e-5.
bool UI_VERIFY__cut_depth_violated(const UI_VERIFY_s* v, double depth);

// The transition rule: with the check and "Check Between Operations" on, a
// collision between two operations is recorded when the tool and the axis
// are the same, when the tool changed and "Check on Tool Change" is on, or
// when the axis changed and "Check on Tool Axis Change" is on.
bool UI_VERIFY__transition_recorded(const UI_VERIFY_s* v, bool same_tool, bool same_axis);
// Appends a collision record (texts cut to UI_VERIFY_kCollisionNameSize)
// to `collisions`, made on first use.
UI_VERIFY_collision_t* UI_VERIFY__append_collision(UI_VERIFY_s* v, int kind, const char* first, const char* second,
                                                   PATH_event_s* event, ZQS::PARAM* operation);
