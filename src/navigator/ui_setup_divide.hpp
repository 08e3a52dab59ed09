// The navigator commands that change existing tool paths through the CAM
// core: divide a path into divided operations, divide it where the tool
// holder would collide, tilt the tool axis of a ball-mill path, optimise the
// feed rates of each operation in its own dialog, and report the shortest
// tool each operation needs. Divide, divide by holder and tilt share one
// road: the core makes a builder for the operations, its builder dialog
// edits it, and the core applies it.
#pragma once

#include <cstdint>

#include "navigator/ui_ont.hpp"

// Codes of the feed-rate optimiser that end one operation with a message:
// its machining kernel failed to start, and what it tells about an operation.
constexpr int UI_SETUP_kKernelCodeFirst = 3295000;
constexpr int UI_SETUP_kKernelCodeLast = 3299999;
constexpr int UI_SETUP_kOptimiserCodeFirst = 3970000;
constexpr int UI_SETUP_kOptimiserCodeLast = 3974999;

extern "C" {

// Each acts on the navigator's selection and answers 1.
int UI_SETUP__tp_divide(UI_ONT_s* ont);
int UI_SETUP__tp_split(UI_ONT_s* ont);
int UI_SETUP__tp_tilt(UI_ONT_s* ont);
int UI_SETUP__optimize_feedrate(UI_ONT_s* ont);
int UI_SETUP__tp_min_tool_len(UI_ONT_s* ont);

// Runs the builder dialog of the interface class on the builder of the tag
// with the title and cue, again while the dialog asks to be rebuilt;
// answers the last run's answer (MT_ANSWER_CANCEL for a tag without builder).
int UI_SETUP_run_builder_dialog(std::uint32_t builder, const char* title, const char* cue, const char* class_name);

}  // extern "C"
