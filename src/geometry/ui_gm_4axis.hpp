// The four-axis filter (kind 28) of the boundary-list dialog: in four-axis
// mode a wire-EDM operation's geometry is built one list item at a time
// from a Top Face pick (the side faces round its nearest loop collected and
// ordered), from Side Faces picked one by one or by class selection, or from
// Wire Frame Geometry picked or chained. Faces give a four-axis pair (upper
// and lower boundary), wireframe a boundary.
#pragma once

#include <cstddef>
#include <vector>

#include "geometry/ui_gm_class.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/param_fwd.hpp"

struct FBND_face_bnd_s;

// The filter values of "Filter Type".
enum UI_GM_4axis_value_t : int { UI_GM_4AXIS_TOP_FACE = 0, UI_GM_4AXIS_SIDE_FACES = 1, UI_GM_4AXIS_WIRES = 2 };

// Kind 28's item data (in the dialog pool).
struct UI_GM_4axis_data_s {
  int first_index;  // "Filter Type"
  int value;        // UI_GM_4axis_value_t
  UI_GM_s* gm;
  MT_dialog_s* dialog;
  int chaining_index;
  int chaining_value;
  int class_index;
};

void* UI_GM__cre_4axis_filter(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item);
int UI_GM__bld_4axis_filter(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index);
int UI_GM__act_4axis_filter(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int answer);

// The selection callback of four-axis mode (client data: the item data).
int UI_GM_4axis_select_cb(ZQUI_selection_s* selection, void* client_data);
// Completes the boundary under construction (Create Next Boundary, OK, a Top Face pick).
void UI_GM_4axis_create_boundaries(MT_dialog_s* dialog, UI_GM_s* gm);
// Sensitivity of the kind-28 items.
void UI_GM_4axis_sensitivity(MT_dialog_s* dialog, UI_CSTD_custom_item_s* item);
// Forgets the boundary under construction, empties the selection, sets it up
// for the current filter value and writes its prompt.
void UI_GM_4axis_reset_selection(MT_dialog_s* dialog, UI_CSTD_custom_item_s* item);
// With a list, the boundary shows the tool position (code 962).
void UI_GM_set_bnd_display_cb(UI_GM_s* gm, FBND_face_bnd_s* boundary);
void UI_GM_set_bnd_display_cb(UI_GM_s* gm, BND_boundary_s* boundary);

// The line "Error" shows for a CAM error code of the four-axis creation:
// the code's own line for 997501 to 997508, else "Failed to create boundary".
const char* UI_GM_4axis_error_text(int code);
// The walk round the side faces that meet a top or bottom face's loop,
// from a pick near one of them: the faces (occurrences in the picked face's
// body, in the kernel's order), the position of the face nearest the pick
// point (scaled into the kernel's units) and the direction: with three
// faces or more the walk goes backwards when the face after the nearest one
// (wrapping to the first) is farther from the pick than the face before it
// (wrapping to the last); otherwise forwards.
struct UI_GM_adjacent_walk_s {
  std::vector<tag_t> faces;
  std::size_t start = 0;
  bool backward = false;
};
UI_GM_adjacent_walk_s UI_GM_adjacent_face_walk(tag_t picked, const std::vector<tag_t>& adjacent, const double pick[3]);
// The plane a wire-frame boundary is completed in: through the point of its
// first member's curve at the member's start parameter (the member's start
// when it has no curve), its normal the operation's tool axis.
BND_plane_s UI_GM_wire_frame_plane(const ZQS::PARAM* operation, const BND_boundary_s* boundary);
// The cursor position the face sorting starts from (the last Side Faces
// pick's first face, or the Top Face pick).
const double* UI_GM_4axis_cursor_position();
