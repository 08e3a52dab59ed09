// Point and direction selection menus of dialogs: an option menu of the
// methods offered, and a selection in the graphics window that runs while
// it is active. A pick of an object the menu's filter accepts makes a new
// point (at a picked point, the start of a picked line or the centre of the
// top of a picked cylindrical face) or a new direction (a copy of a picked
// direction, along a picked line or along a cylindrical face's axis) and
// hands it to the callback given at activation. Other picks are ignored.
#pragma once

#include "host/geom/part.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/selection.hpp"

struct GIT_context_s;

// Answers non-zero when the candidate may be picked.
using UI_SEL_filter_fn = int (*)(tag_t candidate, void* filter_data);
// Gets the point or direction a pick made.
using UI_SEL_picked_fn = void (*)(tag_t made, void* client_data);

inline constexpr int UI_SEL_kMaxMethods = 8;

// A menu's state, a plain record that may live in a dialog's pool.
struct UI_SEL_menu_frame_s {
  int menu_index;  // toolkit index of the method menu
  int menu_value;  // position of the method chosen
  int methods[UI_SEL_kMaxMethods];
  int method_count;
  int base_mode;  // the host method the selection works with
  int directions; // 0 points, 1 directions
  UI_SEL_filter_fn filter;
  void* filter_data;
  GIT_context_s* context;  // while selection is active
  UI_SEL_picked_fn picked;
  void* picked_data;
  // The point toolbar (UI_POINT_show_toolbar): a pick makes a temporary
  // point where the cursor was; what was picked there is kept for
  // UI_POINT_ask_selection_data.
  int toolbar;       // 1 for a toolbar frame
  tag_t last_point;  // the temporary point of the last pick
  tag_t last_object;
  int last_type;
  double last_uv[2];
  int last_facet;
  int subtypes[4];   // record subtypes enabled in the selection's filter
  int subtype_count;
};
using UI_POINT_frame_s = UI_SEL_menu_frame_s;
using UI_DIRR_frame_s = UI_SEL_menu_frame_s;

// Host point methods (0-7) and direction methods (0-7) by their names;
// "" for a number the host does not know.
const char* UI_POINT_method_name(int method);
const char* UI_DIRR_method_name(int method);

// Puts the menu at entries[index] (an option menu labelled `label` over the
// methods, at most UI_SEL_kMaxMethods, the first of them the base mode)
// and fills the frame; answers index + 1. The options are the host's
// defaults (UI_POINT_init_options / UI_DIRR_init_options).
int UI_POINT_add_menu(MT_item_s* entries, int index, const char* label, const int* methods, int count,
                      const UI_POINT_options_s* options, UI_SEL_filter_fn filter, void* filter_data,
                      UI_POINT_frame_s* frame);
int UI_DIRR_add_menu(MT_item_s* entries, int index, const char* label, const int* methods, int count,
                     const UI_DIRR_options_s* options, UI_SEL_filter_fn filter, UI_DIRR_frame_s* frame);
void UI_DIRR_set_filter_data(UI_DIRR_frame_s* frame, void* filter_data);
// The base mode: the method at `position` of the menu (-1: the method the
// menu shows).
void UI_POINT_set_base_mode_cb(UI_POINT_frame_s* frame, int position);
// The direction menu's own callback (client data: the frame): a method
// chosen becomes the base mode.
int UI_DIRR_option_menu_cb(DLG_cb_data_s* cb, void* frame, MT_call_data_s* call);

// Selection in the graphics window with the prompt; answers 0 when it is
// active, 1 when it cannot be (a null frame, no callback, or selection of
// this frame active already). Deactivating an inactive frame does nothing.
int UI_SEL_activate(UI_SEL_menu_frame_s* frame, const char* prompt, UI_SEL_picked_fn picked, void* client_data);
void UI_SEL_deactivate(UI_SEL_menu_frame_s* frame);

// The point toolbar: a bar beside a dialog for picking a screen position on
// an object the filter admits (without a filter nothing can be picked).
// While its selection is active, each pick (`pick <object> x y z`) makes a
// temporary point at the cursor and hands its tag to the pick callback; the
// selection stays active until the bar is freed or activated again. The
// frame is the host's (UI_POINT_free gives it back).
UI_POINT_frame_s* UI_POINT_show_toolbar(const UI_POINT_options_s* options, UI_SEL_filter_fn filter,
                                        void* filter_data, const int* methods, int count);
int UI_POINT_activate_selection(UI_POINT_frame_s* frame, const char* cue, UI_SEL_picked_fn picked, void* client_data);
// Record subtypes the selection's filter takes (at most 4; selection codes,
// host/toolkit/selection_record.hpp): once any is enabled, a pick takes only
// objects of one of them (none enabled: every object).
void UI_POINT_enable_subtypes(UI_POINT_frame_s* frame, const int* subtypes, int count);
// What the pick that made `point` picked: the object, its record type, the
// point's surface parameters on a face (u, v, each 0..1 over the face's
// parameter box; 0.5 each for other objects) and, on a facet model, the
// facet under the cursor (-1 otherwise). 0; 1 for another tag.
struct UI_POINT_selection_data_s {
  tag_t object = NULL_TAG;
  int type = 0;
  double uv[2] = {0.5, 0.5};
  int facet = -1;
};
int UI_POINT_ask_selection_data(const UI_POINT_frame_s* frame, tag_t point, UI_POINT_selection_data_s* data);
void* UI_POINT_ask_client_data(const UI_POINT_frame_s* frame);
void UI_POINT_free(UI_POINT_frame_s* frame);

// Reverses a direction in place; nothing for a tag that names none.
void DIRR_flip_direction(tag_t direction);

namespace host {
// The prompt of the innermost active selection; "" when none is active.
std::string selection_prompt();
// The point toolbars shown and not freed, in order, with their methods.
std::vector<std::vector<int>> point_toolbars_up();
}  // namespace host
