// Inside Tool Path Visualization: the 2D engine's share of the Static page
// and of the 2D Dynamic page: the engine's set-up for an operation, the
// static workpiece of all operations, the faceted bodies of the engine's
// workpiece and their colours, the saved 2D workpieces, and the Static
// page's leave handler and Create/Delete buttons.
#pragma once

#include "toolpath/ui_verify.hpp"

using tag_t = unsigned int;

// A saved 2D workpiece (a singly linked list in `saved_2d_ipws`, newest
// first): the blank it belongs to, the engine's export and its length, and
// `box_2d` at the time it was saved.
struct UI_VERIFY_ipw_snapshot_t {
  UI_VERIFY_ipw_snapshot_t* next;
  ZQS::PARAM* blank;
  unsigned char* buffer;
  int length;
  double box[6];
};

// The engine's colours, resolution, flags and blank data for the operation
// and blank type, and its verification filter in `mf_2d`; true when the
// filter was added (`box_2d` cleared then).
bool UI_VERIFY__setup_2d_engine(UI_VERIFY_s* v, ZQS::PARAM* operation, int blank_type);
// The flags of the engine's set-up: 17, + 2 with a generated IPW, + 4 for a
// workpiece saved by an earlier operation (blank type 1), + 8 with
// Suppress Animation.
int UI_VERIFY__engine_2d_flags(const UI_VERIFY_s* v, int blank_type);
// The engine's static tool of the operation's tool (NCHSC_set_static_tool):
// diameter, length, lower radius (the T-cutter's 1013 while completing),
// taper, and the angle: the tip angle for a mill, pi/2 - point angle / 2
// for a drill, 0 otherwise. Nothing for a null tool.
void UI_VERIFY__set_static_tool(ZQS::PARAM* tool, bool completing);
// The static workpiece of all operations, faceted into the static state's
// IPW tag; true when the body was made.
bool UI_VERIFY__create_static(UI_VERIFY_s* v);
void UI_VERIFY__leave_static(UI_VERIFY_s* v);
// The engine's workpiece (kind 0), gouges (1) or excess (2) faceted into
// `*slot` (a body there before is deleted); false when there is none.
bool UI_VERIFY__facet_2d_ipw(tag_t* slot, int kind);
// The 2D page's body of the kind (0-2) deleted, its tag cleared, the update run.
void UI_VERIFY__delete_2d_facets(UI_VERIFY_s* v, int kind);
// The tags through the legacy "SELECT" file, and the colour of that selection changed.
void UI_VERIFY__colour_entities(int colour, int count, const tag_t* tags);
// The saved 2D workpiece of the current operation's blank provider, and in
// `*link` the pointer that points to it (null, and `*link` untouched, when none).
UI_VERIFY_ipw_snapshot_t* UI_VERIFY__find_saved_ipw(UI_VERIFY_s* v, UI_VERIFY_ipw_snapshot_t*** link);
// The Static page's "Create" and "Delete" of the chosen kind.
void UI_VERIFY__static_create(UI_VERIFY_s* v, int kind);
void UI_VERIFY__static_delete(UI_VERIFY_s* v, int kind);
