// Inside Tool Path Visualization: the 3D models (one per blank and spindle),
// material removal per motion, the workpiece's sources (the operations
// before, saved IPWs, the blank dialog), the 3D options, the page resets and
// leave handlers, and the blank data of the removal engines.
#pragma once

#include <functional>
#include <vector>

#include "toolpath/ui_verify.hpp"

class IpwDspHandle;
class IPWDSP_display;
struct PATH_event_s;
struct RING_header_s;
struct RING_node_s;
struct UI_VERIFY_analyze_context_s;
struct DLG_cb_data_s;
struct MKTK_model_s;
using tag_t = unsigned int;

// The models of a run (the record's `models`): their handles, the blank
// provider and spindle of each, and the part-body list (milling: the solid
// bodies of the part geometry; turning: each model's own part at its place).
struct UI_VERIFY_model_set_s {
  std::vector<IpwDspHandle*> handles;
  std::vector<ZQS::PARAM*> blanks;
  std::vector<int> spindles;
  std::vector<tag_t> part_bodies;
  int part_body_count = 0;
};

// ---- models --------------------------------------------------------------------------

UI_VERIFY_model_set_s* UI_VERIFY__models(UI_VERIFY_s* v);  // made on first ask
void UI_VERIFY__sync_model_fields(UI_VERIFY_s* v);
IPWDSP_display* UI_VERIFY__model_display(UI_VERIFY_s* v, int index);
IPWDSP_display* UI_VERIFY__current_display(UI_VERIFY_s* v);
void UI_VERIFY__make_model_current(UI_VERIFY_s* v, IpwDspHandle* handle);
// The index of the model of the operation's blank and spindle; -1 none.
int UI_VERIFY__find_model(UI_VERIFY_s* v, ZQS::PARAM* operation);
void UI_VERIFY__destroy_models(UI_VERIFY_s* v);
// Resolution and minimum box of `ipw_resolution` (Extra Fine -1 and -1; a
// preference of 0 or less: 1, the coarsest grid).
void UI_VERIFY__resolution(const UI_VERIFY_s* v, int* resolution, int* min_box);
IpwDspHandle* UI_VERIFY__create_model(UI_VERIFY_s* v, ZQS::PARAM* operation, int blank_mode);
// The 3D removal of one step of a motion (the tool mover's step callback);
// 1 for an IPW collision.
unsigned char UI_VERIFY__remove_material(const PATH_event_s* event, int pass_value, unsigned char pass_flag,
                                         int motion_kind, const double point[3], const double axis[3],
                                         const double centre[3], const double arc_axis[3], bool redraw, void* data);
int UI_VERIFY__model_transform_cb(void* data, double transform[16]);
void UI_VERIFY__apply_ipw_transform(UI_VERIFY_s* v, ZQS::PARAM* previous, ZQS::PARAM* next);
void UI_VERIFY__position_turning_ipw(UI_VERIFY_s* v, ZQS::PARAM* previous, ZQS::PARAM* next);
void UI_VERIFY__change_model_operation(UI_VERIFY_s* v, ZQS::PARAM* previous, ZQS::PARAM* next);
// The 3D options button: the dialog's answer.
int UI_VERIFY__options_3d_cb(UI_VERIFY_s* v);
bool UI_VERIFY__refine_proc(void* data);
void UI_VERIFY__start_refining(UI_VERIFY_s* v);
bool UI_VERIFY__facet_models(UI_VERIFY_s* v, int kind);
void UI_VERIFY__delete_facets(UI_VERIFY_s* v, int kind);
int UI_VERIFY__analyze(UI_VERIFY_s* v);
// The 3D page's Show Thickness by Colour: the fringe plot of the current
// model's workpiece (without a model, the IPW display item's command; a
// turning model: nothing), its model hidden while the analysis dialog runs.
int UI_VERIFY__show_thickness_3d(UI_VERIFY_s* v);
// The thickness plot of a simulation against the part body (NULL_TAG: the
// operation's part) with the dialog's smallest tolerances and the current
// operation's name: when Compute succeeds, `hide` runs, the plot is shown
// and the IPW analysis dialog runs, the plot is deleted and `show` runs.
// False when nothing was computed.
bool UI_VERIFY__run_thickness_plot(UI_VERIFY_s* v, MKTK_model_s* simulation, tag_t part_body,
                                   const std::function<void()>& hide, const std::function<void()>& show);
// 2D Dynamic page, "Show Thickness by Color", over the 2D engine's 3D IPW:
// the 2D window hidden and the menubar states left meanwhile. Answers 0.
int UI_VERIFY__show_thickness_2d(UI_VERIFY_s* v);
// Static page, "Show Thickness by Color", over the static run's IPW: its
// faceted body out of the display meanwhile. Answers 0.
int UI_VERIFY__show_thickness_static(UI_VERIFY_s* v);
bool UI_VERIFY__analyze_is_body_cb(tag_t tag, void* data);
void UI_VERIFY__analyze_data_cb(tag_t tag, void* data, UI_VERIFY_analyze_context_s* out);
tag_t UI_VERIFY__model_part_body(tag_t key, bool first, UI_VERIFY_s* v);
void UI_VERIFY__hide_entity(tag_t tag);
void UI_VERIFY__show_entity(tag_t tag);
bool UI_VERIFY__is_face_of(tag_t body, tag_t face);

// ---- blanks ------------------------------------------------------------------------

ZQS::PARAM* UI_VERIFY__blank_provider(ZQS::PARAM* operation);
ZQS::PARAM* UI_VERIFY__turning_blank(ZQS::PARAM* operation);
bool UI_VERIFY__same_blank(ZQS::PARAM* a, ZQS::PARAM* b);
// From the entry after `node` (towards the current one, the list's first)
// up to `end`: the first whose operation shares the blank provider or the
// spindle with end's; `end` when none does.
RING_node_s* UI_VERIFY__next_blank_change(RING_node_s* node, RING_node_s* end);
void UI_VERIFY__collect_previous_operations(ZQS::PARAM* group, ZQS::PARAM* target, bool include_empty,
                                            RING_header_s* ring, bool* found);
bool UI_VERIFY__not_ancestor(ZQS::PARAM* object, ZQS::PARAM* operation);
bool UI_VERIFY__has_part_geometry(UI_VERIFY_s* v, ZQS::PARAM* object);
// Blank geometry (3001) of its own, inherited or from its geometry group.
bool UI_VERIFY__has_blank_geometry(ZQS::PARAM* operation);
bool UI_VERIFY__part_is_solid(UI_VERIFY_s* v);
// The blank box (minimum x, y, z, then maximum) in absolute coordinates;
// false (all zero) when there is nothing to measure.
bool UI_VERIFY__blank_box(ZQS::PARAM* operation, double box[6], UI_VERIFY_s* v);
bool UI_VERIFY__boxes_overlap(const double a[6], const double b[6]);
void UI_VERIFY__grow_2d_box(UI_VERIFY_s* v, const double box[6]);
bool UI_VERIFY__needs_new_workpiece(UI_VERIFY_s* v, ZQS::PARAM* previous, ZQS::PARAM* next);

// ---- workpiece sources, options and pages ---------------------------------------------

// The 3D Dynamic Options dialog on the six options of the record (the first
// of them given); the dialog's answer.
int UI_VERIFY__options_dialog_3d(int* options);
// The blank type of a source operation (type 1 when a saved IPW is asked
// for and the operation's IPW object holds one).
int UI_VERIFY__source_blank_type(ZQS::PARAM* operation, bool from_saved);
bool UI_VERIFY__ask_ipw_source(UI_VERIFY_s* v, int* blank_type, bool* reused);
bool UI_VERIFY__ipw_from_previous(UI_VERIFY_s* v);
bool UI_VERIFY__complete_ipw(UI_VERIFY_s* v, RING_node_s* current, RING_node_s* source, bool from_saved);
void UI_VERIFY__reset_3d(UI_VERIFY_s* v);
void UI_VERIFY__leave_3d(UI_VERIFY_s* v);
// Starts 3D removal for the current operation; false when it cannot start.
bool UI_VERIFY__start_3d(UI_VERIFY_s* v);
// A model for the operation the player moved to (kept, found or made).
void UI_VERIFY__model_for_operation(UI_VERIFY_s* v, ZQS::PARAM* previous);
// Keeps the IPW of the operation whose path just ended (2D page: the 2D
// engine's export; 3D page: the milling display's simulation): stored with
// the path as an IPW grid and, when asked, faceted into the operation's
// IPW component part, which is saved and unloaded.
void UI_VERIFY__save_ipw(UI_VERIFY_s* v, ZQS::PARAM* operation, bool in_3d);
// The 2D toggle "Save IPW as Component": keeps the value and, the first
// time it is turned on in this process with the preference off, asks
// whether to turn the preference on. Answers 0.
int UI_VERIFY__save_component_cb(DLG_cb_data_s* dialog, UI_VERIFY_s* v, int value);
// Whether the preference question was asked in this process.
bool UI_VERIFY__save_component_question_asked();

// ---- the parametric blank ------------------------------------------------------------

// Parametric blank type -> blank type, and back.
int UI_VERIFY__blank_type(int parametric_type);
int UI_VERIFY__parametric_type(int blank_type);
