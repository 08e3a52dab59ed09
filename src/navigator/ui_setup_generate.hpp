// Generating tool paths from the navigator: the selection in the foreground
// as one undo step ("Generate Tool Paths", taken back when the user rejects
// the paths), in the background through the core's concurrent process
// manager, stopping background processes, and the callback through which the
// core asks the user while it generates in the foreground.
#pragma once

#include <string>

#include "host/cam/generate.hpp"
#include "navigator/ui_ont.hpp"

struct RING_header_s;

// The builder dialog of the pause after a path.
inline constexpr const char* UI_SETUP_kPauseBuilderClass = "ZQS::CamUI::Pause";

extern "C" {

// Generates the selection in the foreground, then updates the navigators and
// reveals the last selected object (else the ring's last one). Answers 1; 0
// for a null handle or selection.
int UI_SETUP__path_generate(UI_ONT_s* ont);
// The same with background generation (no undo mark).
int UI_SETUP__path_background_generate(UI_ONT_s* ont);
// Generates the ring in the foreground, without refreshing; 0 when either
// is null, else 1.
int UI_SETUP_path_generate(UI_ONT_s* ont, RING_header_s* ring);
// Stops the background processes of the selection's objects; answers 0.
int UI_SETUP__path_stop_background_generate(UI_ONT_s* ont);
// Generates the ring (foreground or background); 0 for a null handle or
// ring, else 1. Host exceptions pass through; the callback registration and
// the pool go on every path, a foreground mark stays.
int UI_SETUP_generate_objects(UI_ONT_s* ont, RING_header_s* ring, bool background);

// The callback of "setup_generate_tool_paths": answers the core's question
// of `record->kind` in the record. `keep` (the generate command's flag) is
// cleared when the user rejects the generated paths.
void UI_SETUP_generate_cb(int reason, UI_SETUP_generate_record_s* record, bool* keep);

// The operations among the objects that the navigator's selection expands to.
int UI_SETUP_count_selected_operations(void);
// The classic pause dialog after the object's path; updates the record's
// four pause choices and answers the dialog's answer.
int UI_SETUP_pause_dialog(UI_SETUP_generate_record_s* record);
// The pause dialog's buttons: 0 replays the object's path, 1 lists it.
// Errors are recorded on the object and dismissed.
void UI_SETUP_pause_button_cb(PARAM* object, int button);
// The dialog for a path that produced an error; answers 0 go on, 1 stop,
// 2 go on with the next path.
int UI_SETUP_generate_problem_dialog(PARAM* object, int code, const char* message, int mark,
                                     RING_header_s* generated_names);
// Takes the object out of edit mode and undoes the model to the mark.
void UI_SETUP_reject_path(PARAM* object, int mark);

}  // extern "C"

// The session's "Accept Path" choice of the problem dialogs (1 on, 0 off);
// it keeps the user's last choice.
int& UI_SETUP__accept_path_toggle();

