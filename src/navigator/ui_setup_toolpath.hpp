// The Tool Path commands of the navigator (replay, delete, lock, unload and
// swept volumes of the selected operations' paths), the callbacks through
// which the CAM core asks for a replay, a listing or the dialogs of a path
// deletion, the expansion of a selection into what the setup collects for
// it, and the dialog that lists two groups of objects under their headers.
#pragma once

#include "host/cam/param_fwd.hpp"
#include "host/cam/setup_journal.hpp"
#include "navigator/ui_ont.hpp"

struct RING_header_s;
struct UI_SETUP_s;

// Size of one object name in the listing dialogs (bytes, terminator included).
constexpr int UI_SETUP_kListNameSize = 133;

// Call data of UI_SETUP_replay_tool_path_cb: UI_SETUP_replay_record_s
// (host/cam/setup_journal.hpp), the objects and the answer.

// Call data of UI_SETUP_list_tool_path_cb: the objects whose paths to list.
struct UI_SETUP_list_path_record_s {
  RING_header_s* objects = nullptr;
};

// Call data of UI_SETUP_delete_tool_path_cb.
enum UI_SETUP_delete_path_kind_t : int {
  UI_SETUP_DELETE_PATH_CONFIRM = 0,  // the two-section list; `answer` receives its answer
  UI_SETUP_DELETE_PATH_ERROR = 1,    // the deletion failed with `code`
  UI_SETUP_DELETE_PATH_REFRESH = 2,  // `object` changed: its navigator row is refreshed
};
struct UI_SETUP_delete_path_record_s {
  int kind = UI_SETUP_DELETE_PATH_CONFIRM;
  int code = 0;
  RING_header_s* ring_a = nullptr;
  RING_header_s* ring_b = nullptr;
  const char* title = nullptr;
  int count_a = 0;
  const char* const* header_a = nullptr;
  int count_b = 0;
  const char* const* header_b = nullptr;
  int answer = 0;
  PARAM* object = nullptr;
};

extern "C" {

// Replays the selection through the journalled setup interface: 1 when the
// interface answered 0, 0 when it answered 1, its answer otherwise; 0 for a
// null handle or no selection.
int UI_SETUP__path_replay(UI_ONT_s* ont);
// Replays the ring's operations directly (UI_SETUP_replay_objects); 0 when
// either argument is null.
int UI_SETUP_path_replay(UI_ONT_s* ont, RING_header_s* ring);
// Replays each operation the ring expands to, then lists those without a
// path; a failure stops at its operation after one warning. Answers 1.
int UI_SETUP_replay_objects(RING_header_s* ring);
// Deletes the paths of the selection; 1.
int UI_SETUP__path_delete(UI_ONT_s* ont);
// Locks the selection's paths when all are unlocked, unlocks them when all
// are locked, and leaves mixed states alone; 1.
int UI_SETUP__path_lock(UI_ONT_s* ont);
// Unloads the paths of the selection once the user confirmed the list; 1.
int UI_SETUP__path_unload(UI_ONT_s* ont);
// Creates the swept volume of each selected operation, or logs an existing
// one for update, inside the mark "Calculate Swept Volume"; 1 after the
// part's update, 0 for a null handle or when a failure was undone.
int UI_SETUP__path_calculate_swept_volume(UI_ONT_s* ont);
// The ring (in the record's pool, or private without one) of what the
// record's setup collects for each object of the ring, in order.
RING_header_s* UI_SETUP_collect_items(UI_SETUP_s* record, RING_header_s* ring);
// Lists two groups of objects, each under its header lines; true when the
// user answered OK, or at once when both rings are null.
bool UI_SETUP_two_list_dialog(RING_header_s* ring_a, RING_header_s* ring_b, const char* title, int count_a,
                              const char* const* header_a, int count_b, const char* const* header_b);

// Callbacks of the CAM core's lists.
void UI_SETUP_replay_tool_path_cb(int reason, UI_SETUP_replay_record_s* record, void* client_data);
void UI_SETUP_list_tool_path_cb(int reason, UI_SETUP_list_path_record_s* record, void* client_data);
void UI_SETUP_delete_tool_path_cb(int reason, UI_SETUP_delete_path_record_s* record, void* client_data);

}  // extern "C"
