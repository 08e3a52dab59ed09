// The Boundary Manager: a small action dialog over the part's permanent
// boundaries whose buttons (Create, Delete, Hide, Show, List) run the legacy
// boundary routines; and the walk along a chain of connected curves that
// other libraries use to turn a chain into boundary members.
#pragma once

#include "host/geom/part.hpp"

// The Boundary Manager ("Boundary Manager", help context "UI_CAM_BNDMAN").
// Every answer but Cancel runs the action of the button pressed last (Create
// before any press; the choice is kept from one opening to the next) and
// shows the dialog again. After Cancel the application's event loop runs;
// the help context is popped once it returns.
void UI_BNDMAN_boundry_mgr();

// The legacy routines behind Create, Hide, Show and List. They live in the
// legacy area, above this one, which registers them when the library loads
// (Delete is the host's um0160). A missing routine does nothing.
struct UI_BNDMAN_actions_s {
  void (*create)() = nullptr;
  void (*hide)() = nullptr;
  void (*show)() = nullptr;
  void (*list)() = nullptr;
};
// Null takes the registration back.
void UI_BNDMAN_register_actions(const UI_BNDMAN_actions_s* actions);
// The button pressed last (0 Create ... 4 List), kept for the program's run.
int UI_BNDMAN_ask_last_button();
// Host side of tests: the button the next opening starts from.
void UI_BNDMAN_set_last_button(int button);

// The per-curve procedure of the chaining walk: the context, the curve, the
// curve's two reported numbers and the caller's data. Its result is unused.
using BND_chain_curve_fn = int (*)(void* context, tag_t curve, double* numbers, void* user_data);

// Walks the chain of connected curves from `start_curve` to `end_curve`
// (within the legacy common block's chaining tolerance and distance),
// starting at the end of the start curve the pick point is not nearer to,
// highlighting each curve, storing it as the current chained curve and
// handing it to `procedure` (null allowed). A chain that breaks before the
// end curve ends at the last connected curve. Always answers 1.
int BND_chaining_curves(void* context, tag_t start_curve, tag_t end_curve, const double pick_point[3],
                        int chaining_option, int selection_options, BND_chain_curve_fn procedure, void* user_data);
