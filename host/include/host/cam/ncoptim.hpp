// NC optimisation groups of the CAM core (NCOPTIM): groups that post-process
// the paths of the operations they hold, and the traverse-optimisation group
// (NCOPTIM_trav) that optimises the moves between them. The dialogs meet
// them through these calls; the host side lets tests provoke failures,
// shape the parameter check and read back what happened.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/toolpath.hpp"

struct RING_header_s;

// One message of the object's parameter check: its number and text. The
// list handed to the callback ends with an entry whose text is null.
struct NCOPTIM_message_s {
  int number;
  const char* text;
};
// The parameter check's message callback: the severity (1 note, 0 error,
// -1 warning) and the messages; what it answers is the check's concern.
using NCOPTIM_message_cb_t = int (*)(int severity, const NCOPTIM_message_s* messages);

// Generates the group's path from its members' paths: the path, its status
// and diagnostics. Raises host::Error with the provoked code (host side) and
// then leaves no path.
void NCOPTIM_generate(PARAM* object);
// Adds the group's own motion filters to a motion-filter list.
void NCOPTIM_add_motion_filters(PARAM* object, RING_header_s* list);
// Drops the generated path.
void NCOPTIM_reject_path(PARAM* object);
bool NCOPTIM_has_path(const PARAM* object);
// The group's status value (2: generated and holding a path).
int NCOPTIM_ask_status(const PARAM* object);
void NCOPTIM_set_status(PARAM* object, int status);
// Checks the group's parameters; messages go to the callback (when there are
// any) and the check answers 1 when the group may generate, 0 when not
// (host side: ncoptim_set_check).
int NCOPTIM_check_parameters(PARAM* object, NCOPTIM_message_cb_t callback);
// The group's error handler: whether it accepts an error of the code.
bool NCOPTIM_error_handler_accepts(const PARAM* object, int code);
// Writes the group's path listing into the file. Raises the provoked code.
void NCOPTIM_list_path(const PARAM* object, const std::string& file);
// The group's members (its operations in the program order) and one of them.
int NCOPTIM_ask_member_count(const PARAM* object);
PARAM* NCOPTIM_ask_member(const PARAM* object, int index);
// Sends the group's path through a motion-filter list. Raises the provoked code.
void NCOPTIM_output_path(PARAM* object, RING_header_s* filters);
void NCOPTIM_set_release_attribute(PARAM* object);
bool NCOPTIM_has_diagnostics(const PARAM* object);
// Writes the diagnostics to the listing window (open its device first).
void NCOPTIM_dump_diagnostics(const PARAM* object);

// The traverse-optimisation group optimises its members' traverse moves: it
// counts the run in its attribute NCOPTIM_kAttOptimiseRuns (a logged change
// that undo takes back), then raises the provoked code if any.
void NCOPTIM_trav_optimise(PARAM* object);
// How often the group optimised (0 before the first run).
int NCOPTIM_trav_ask_optimise_runs(const PARAM* object);
// The item list stored with the group for its dialog (empty: none stored).
std::vector<int> NCOPTIM_trav_ask_item_list(const PARAM* object);
inline constexpr int NCOPTIM_kAttOptimiseRuns = 9740;

namespace host::cam {

// Failures a test provokes; code 0 takes the failure back.
void ncoptim_fail_generation(PARAM* object, int code);
void ncoptim_fail_listing(PARAM* object, int code);
void ncoptim_fail_output(PARAM* object, int code);
void ncoptim_fail_optimise(PARAM* object, int code);
// The codes the group's error handler accepts.
void ncoptim_accept_error(PARAM* object, int code);
// What the parameter check reports and answers.
void ncoptim_set_check(PARAM* object, int result, int severity, std::vector<std::pair<int, std::string>> messages);
// A warning the next generation leaves as a diagnostic.
void ncoptim_add_diagnostic(PARAM* object, std::string text);
void ncoptim_set_item_list(PARAM* object, std::vector<int> ids);
// Gives the group a path without generating (as a loaded part has it).
void ncoptim_give_path(PARAM* object);

// What happened to a group in this context.
struct NcoptimRecord {
  int generations = 0;         // NCOPTIM_generate calls
  int outputs = 0;             // NCOPTIM_output_path calls
  int filter_additions = 0;    // NCOPTIM_add_motion_filters calls
  int listings = 0;            // listings written
  int rejections = 0;          // NCOPTIM_reject_path calls
  int diagnostic_dumps = 0;    // NCOPTIM_dump_diagnostics calls
  bool released = false;       // NCOPTIM_set_release_attribute ran
  int last_output_filters = 0; // filters in the list of the last output
};
const NcoptimRecord& ncoptim_record(const PARAM* object);

}  // namespace host::cam

// What the path display asks of an NC optimisation program: the operation it
// optimises and the path it gives that operation.
// The operation the program optimises; null when none.
PARAM* NCOPTIM_ask_operation(const PARAM* program);
// Host side: the operation the program optimises (null: none).
void NCOPTIM_set_operation(PARAM* program, PARAM* operation);
// The path the program gives its operation; null when it has none in memory.
const CAM_tool_path* NCOPTIM_ask_path(const PARAM* program);
