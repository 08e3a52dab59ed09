// Callbacks through which the CAM core's output manager talks to the user
// while it postprocesses or writes shop documentation, and the callback that
// shows the 2D in-process workpieces of operations.
#pragma once

#include "host/cam/param_fwd.hpp"

struct CMEM_pool_s;
struct SETUP;
struct RING_header_s;

// What the output manager asks for (UI_SETUP_output_record_s::kind).
enum UI_SETUP_output_kind_t : int {
  UI_SETUP_OUTPUT_REFRESH = 0,            // refresh the navigators
  UI_SETUP_OUTPUT_ERROR = 1,              // an error with its source position and code
  UI_SETUP_OUTPUT_PATH_OUT_OF_DATE = 2,   // lines to confirm
  UI_SETUP_OUTPUT_MULTIPLE_SELECTION = 3, // how to output a selection of several objects
  UI_SETUP_OUTPUT_MESSAGE = 4,            // a message text
  UI_SETUP_OUTPUT_NOTHING_SELECTED = 5,
  UI_SETUP_OUTPUT_PASTE_INSTANCE = 6,     // instance lines to confirm
  UI_SETUP_OUTPUT_GOUGES = 7,             // lines to confirm
};

struct UI_SETUP_output_record_s {
  int kind = UI_SETUP_OUTPUT_REFRESH;
  const char* file = nullptr;
  int line = 0;
  int code = 0;
  void* core_data = nullptr;  // the core's own; not touched
  char** lines = nullptr;
  int line_count = 0;
  int answer = 0;
  bool whole_program = false;
  int selection_answer = 0;
  const char* text = nullptr;
  int instance_line_count = 0;
  char** instance_lines = nullptr;
  int instance_answer = 0;
};

struct UI_SETUP_workpiece_record_s {
  RING_header_s* objects = nullptr;
  bool first = false;   // passed through to the operation dialog's display
  bool second = false;
};

// Answers of the multiple-selection question (selection_answer).
enum UI_SETUP_output_selection_t : int {
  UI_SETUP_OUTPUT_SELECTION_CANCEL = 0,
  UI_SETUP_OUTPUT_SELECTION_NEW_PROGRAM = 1,
  UI_SETUP_OUTPUT_SELECTION_PARENT_PROGRAM = 2,
};

extern "C" {

void UI_SETUP_zad_output_cb(int reason, UI_SETUP_output_record_s* record, void* client_data);
void UI_SETUP_show_2D_workpiece_cb(int reason, UI_SETUP_workpiece_record_s* record, void* client_data);
// A ring in the pool holding what the setup collects for each object of the ring.
RING_header_s* UI_SETUP_collect_items_in_pool(SETUP* setup, RING_header_s* ring, CMEM_pool_s* pool);

}  // extern "C"
