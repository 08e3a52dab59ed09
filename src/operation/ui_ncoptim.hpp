// The dialogs of NC optimisation groups: the base class UI_NCOPTIM over
// UI_PARAM with its Tool Path Action row (generate, reject, replay, verify,
// list the group's optimised path), and the traverse-optimisation group's
// class UI_NCOPTIM_TRAV with its item lists and the "Optimization Group"
// sub-dialog whose Apply optimises under an undo mark.
#pragma once

#include "framework/ui_param.hpp"

constexpr int UI_NCOPTIM_kClassNumber = 228;
constexpr int UI_NCOPTIM_kEntries = 127;
constexpr int UI_NCOPTIM_TRAV_kClassNumber = 227;
constexpr int UI_NCOPTIM_TRAV_kEntries = 128;

// The instance: the parameter dialog (its object the NC optimisation group)
// and two flags, clear when the dialog object is made.
struct UI_NCOPTIM_s {
  UI_PARAM_s param;
  unsigned char has_path;           // Generate ran in this dialog; Reject clears it
  unsigned char generated_cleanly;  // the last generation raised no error; Reject clears it
};
// The traverse-optimisation group's dialog holds the same record.
using UI_NCOPTIM_TRAV_s = UI_NCOPTIM_s;

using UI_NCOPTIM_descriptor_s = DescriptorTable<UI_NCOPTIM_kEntries>;
using UI_NCOPTIM_TRAV_descriptor_s = DescriptorTable<UI_NCOPTIM_TRAV_kEntries>;

// The class's own entries, beyond those of UI_PARAM (each takes the dialog first).
using UI_NCOPTIM_generate_fn = void (*)(UI_CSTD_s*);                          // 120
using UI_NCOPTIM_add_filters_fn = void (*)(UI_CSTD_s*, struct RING_header_s*);  // 121
using UI_NCOPTIM_pause_wanted_fn = bool (*)(UI_CSTD_s*);                       // 122
using UI_NCOPTIM_after_button_fn = void (*)(UI_CSTD_s*);                       // 123
using UI_NCOPTIM_replay_fn = void (*)(UI_CSTD_s*);                             // 124
using UI_NCOPTIM_list_fn = void (*)(UI_CSTD_s*);                               // 125
using UI_NCOPTIM_has_path_fn = bool (*)(UI_CSTD_s*);                           // 126
using UI_NCOPTIM_TRAV_run_fn = int (*)(UI_CSTD_s*);                            // 127

// Buttons of the Tool Path Action row, by position.
enum UI_NCOPTIM_action_t : int {
  UI_NCOPTIM_ACTION_GENERATE = 0,
  UI_NCOPTIM_ACTION_REJECT = 1,
  UI_NCOPTIM_ACTION_REPLAY = 2,
  UI_NCOPTIM_ACTION_VERIFY = 3,
  UI_NCOPTIM_ACTION_LIST = 4,
};

// The item of the traverse-optimisation sub-dialog that optimises on Apply.
constexpr int UI_NCOPTIM_TRAV_ITEM_APPLY = 0;

extern "C" {

void UI_NCOPTIM_init_class();
UI_NCOPTIM_descriptor_s* UI_NCOPTIM_ask_descriptor();
void UI_NCOPTIM_TRAV_init_class();
UI_NCOPTIM_TRAV_descriptor_s* UI_NCOPTIM_TRAV_ask_descriptor();

// The dialog object of a traverse-optimisation group, in the pool.
UI_NCOPTIM_TRAV_s* UI_NCOPTIM_TRAV_create(CMEM_pool_s* pool, ZQS::PARAM* group);

// The four actions of the row; each answers 0, verify 1 when it cannot make
// its pool or visualisation object.
int UI_NCOPTIM__generate(UI_NCOPTIM_s* dialog);
int UI_NCOPTIM__replay(UI_NCOPTIM_s* dialog);
int UI_NCOPTIM__verify(UI_NCOPTIM_s* dialog);
int UI_NCOPTIM__list(UI_NCOPTIM_s* dialog);

}  // extern "C"

// Whether "OK &Always" was answered to the NC optimisation diagnostics
// prompt in this run of the library (the operation dialogs keep their own).
bool UI_NCOPTIM_ask_always_show_diagnostics();
