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

// One gouging motion recorded on the Replay page: a copy of its motion
// record and the event.
struct UI_VERIFY_gouge_t {
  CEVENT_s* record;
  PATH_event_s* event;
};
// The gouges of one operation (a ring of UI_VERIFY_gouge_t).
struct UI_VERIFY_gouge_list_t {
  ZQS::PARAM* operation;
  RING_header_s* gouges;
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
// Every change of operation on the 2D page: with the check and "Check
// Between Operations" on and the transition rule asking for it, the move
// from the end of the previous path to the start of the next (an operation
// of type code 450 starting the offset of its first machine-control event
// along its tool axis) goes through the 2D engine. True when a collision was recorded.
bool UI_VERIFY__check_transition_2d(UI_VERIFY_s* v, ZQS::PARAM* previous, ZQS::PARAM* next,
                                    ZQS::PATH_entity* previous_path, ZQS::PATH_entity* next_path);
// The move through the 2D engine's motion list: an answer of 0 with the
// check on is a collision (a kind-1 record; true).
bool UI_VERIFY__record_transition_2d(UI_VERIFY_s* v, CEVENT_s* move, ZQS::PARAM* previous, ZQS::PARAM* next);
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

// ---- the gouge check of the Replay page ----
// Sets the gouge check up for the current operation: the previous check
// ends, the operation's markers go, and with "Check for Gouges" a motion
// filter list with the core's gouge filter is made.
void UI_VERIFY__start_gouge_check(UI_VERIFY_s* v);
// One replayed event through the gouge filter; a gouging motion is recorded
// (and drawn with "Display Gouges").
void UI_VERIFY__record_gouge(UI_VERIFY_s* v, PATH_event_s* event);
// Ends the gouge check: the report goes to the operation checked, the
// filter and every gouge list go.
void UI_VERIFY__finish_gouge_check(UI_VERIFY_s* v);
// The gouged-motion listing of the current operation or of all objects,
// when an operation listed has gouge results.
void UI_VERIFY__list_gouges(UI_VERIFY_s* v, bool current_only);
// The Replay display "Gouges" and the 3D display "Collision": false when
// there is nothing recorded.
bool UI_VERIFY__display_gouges(UI_VERIFY_s* v);
bool UI_VERIFY__display_collisions(UI_VERIFY_s* v);
// Whether any event of the path is a gouge marker.
bool UI_VERIFY__path_has_gouge_events(const ZQS::PATH_entity* path);
// Deletes every gouge marker of the operation's tool path.
void UI_VERIFY__remove_gouge_events(ZQS::PARAM* operation);
// Whether the operation carries a gouge result (parameters 5764, 5765, 5763).
bool UI_VERIFY__has_gouge_results(const ZQS::PARAM* operation);

// The transition rule: with the check and "Check Between Operations" on, a
// collision between two operations is recorded when the tool and the axis
// are the same, when the tool changed and "Check on Tool Change" is on, or
// when the axis changed and "Check on Tool Axis Change" is on.
bool UI_VERIFY__transition_recorded(const UI_VERIFY_s* v, bool same_tool, bool same_axis);
// Appends a collision record (texts cut to UI_VERIFY_kCollisionNameSize)
// to `collisions`, made on first use.
UI_VERIFY_collision_t* UI_VERIFY__append_collision(UI_VERIFY_s* v, int kind, const char* first, const char* second,
                                                   PATH_event_s* event, ZQS::PARAM* operation);
