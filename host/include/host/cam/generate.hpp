// Tool-path generation of the CAM core: a deterministic generator over the
// part (a zig-zag pocket at the operation's stepover and depth per cut, a
// profile of the pocket walls for finishing, one cycle per hole for
// drilling), and the foreground generation of operations that asks the
// interface through the callback list "setup_generate_tool_paths" whenever
// it needs the user.
//
// The generator itself reads only a snapshot of its inputs
// (CAM_generate_input_s), so that background processes can run it on worker
// threads while the model goes on changing.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/toolpath.hpp"

struct RING_header_s;
struct SETUP;

// What the core asks through "setup_generate_tool_paths".
enum UI_SETUP_generate_kind_t : int {
  UI_SETUP_GENERATE_CONFIRM_OVERWRITE = 0,  // entries hold locked, edited or imported paths
  UI_SETUP_GENERATE_REFRESH = 1,            // object's path was generated
  UI_SETUP_GENERATE_PAUSE = 2,              // after each path, while pausing is on
  UI_SETUP_GENERATE_ACCEPT = 3,             // at the end, over generated_names
  UI_SETUP_GENERATE_SUPPRESSED = 4,         // check_object holds suppressed geometry
  UI_SETUP_GENERATE_OTHER_SUPPRESSED = 5,   // other_object (its geometry group) does
  UI_SETUP_GENERATE_WARNINGS = 6,           // entries produced diagnostics
  UI_SETUP_GENERATE_REJECT_IMPOSSIBLE = 7,  // a path to reject has no undo mark
  UI_SETUP_GENERATE_CHECK = 8,              // check_object failed its parameter check
  UI_SETUP_GENERATE_OTHER_CHECK = 9,        // other_object (its tool) failed its check
  UI_SETUP_GENERATE_ERROR = 10,             // object's generation raised error_code
  UI_SETUP_GENERATE_AVAILABLE = 11,         // may check_object be generated?
};

// The call data of "setup_generate_tool_paths" (fields in the core's order).
struct UI_SETUP_generate_record_s {
  int kind = 0;
  bool handled = false;
  PARAM* object = nullptr;
  PARAM* check_object = nullptr;
  bool suppressed_answer = false;
  bool pause_after_each_path = false;
  bool refresh_before_each_path = false;
  bool accept_path = true;
  bool continue_generation = true;
  bool stop_generation = false;
  RING_header_s* entries = nullptr;          // nodes: CAM_generate_entry_s*
  RING_header_s* generated_names = nullptr;  // nodes: char* in the ring's pool
  bool accept_all = true;
  int check_answer = 1;
  PARAM* other_object = nullptr;
  int other_check_answer = 1;
  int error_code = 0;
  char* error_message = nullptr;
  int error_mark = 0;
  int error_answer = 2;
  void* core_data = nullptr;
  int confirm_answer = -3;
  bool available = true;
};

// One entry of the core's generation list: the second word is the operation.
struct CAM_generate_entry_s {
  int position = 0;
  PARAM* operation = nullptr;
};

// Answers of the problem dialog (error_answer): 1 stops the generation.
inline constexpr int CAM_GENERATE_ERROR_STOP = 1;

// Error codes the generation raises (the error record of kind 10).
inline constexpr int CAM_kGenerateNoTool = 1021005;         // the operation has no tool
inline constexpr int CAM_kGeometryNotLoaded = 641074;       // its part geometry is missing
inline constexpr int CAM_kToolDoesNotFit = 1850040;         // the tool is wider than the pocket
inline constexpr int CAM_kDrillLargerThanHole = 1850043;    // the drill is wider than a hole
inline constexpr int CAM_kTooManyPasses = 1850047;          // stepover or depth per cut unusable
// (UI_kUserAbort, 950001: the user aborted the generation between passes.)
// The most passes (rows over all levels) a generated path holds: room for
// the finishing path of a large part (a million events and more, some four
// events a pass), few enough that the path stays within memory (about two
// million events). A stepover or depth per cut that gives more, or one that
// is zero, negative or not a number, is refused with CAM_kTooManyPasses
// before anything is generated.
inline constexpr long CAM_kMaxGeneratedPasses = 500000;
// The core's text of a generation code above (ERROR_decode reads it); null
// for other codes.
const char* CAM_generate_code_text(int code);
// (PATH_kUnloaded, 1085004: the path was over the memory limit and was unloaded.)

// The inputs of one generation, copied from the model on the interface thread.
enum CAM_generate_pattern_t : int { CAM_PATTERN_ZIG_ZAG = 0, CAM_PATTERN_PROFILE = 1, CAM_PATTERN_DRILL = 2 };
struct CAM_generate_input_s {
  std::string name;
  int pattern = CAM_PATTERN_ZIG_ZAG;
  bool has_tool = false;
  std::string tool_name;
  int tool_number = 0;
  double tool_diameter = 0.0;
  double stepover_percent = 50.0;
  double depth_per_cut = 3.0;
  double feed = 250.0;
  double clearance = 5.0;  // above the part's top
  bool geometry_loaded = false;
  double part_top = 0.0;
  double pocket[4] = {0, 0, 0, 0};  // x0, y0, x1, y1
  double pocket_floor = 0.0;
  std::vector<host::geom::Vec3> hole_centres;
  std::vector<double> hole_radii;
  int fail_code = 0;  // the host's failure injection (host::cam::fail_generation)
  std::string fail_text;
  // Polled between passes: true stops the generation with UI_kUserAbort.
  // Foreground generations poll the user's abort (CAM_generate_poll_user_abort);
  // a background process, which must not reach the interface, none.
  bool (*abort_requested)() = nullptr;
};
// The user's abort request, taken, while the abort lock level is 0.
bool CAM_generate_poll_user_abort();
// Copies what the generator needs of the operation, its tool, its method
// (cut feed, inherited stock: a roughing method, with part stock, cuts the
// pocket zig-zag, a finishing one profiles it) and the part's pocket and
// holes (entities named POCKET_FLOOR, TOP and HOLE_1 ...).
CAM_generate_input_s CAM_generate_snapshot(const PARAM* operation);
// Generates the path of a snapshot. Warnings (stepover larger than the tool)
// go to `warnings`. Raises host::Error with the codes above; between passes
// it polls the user's abort (while the abort lock level is 0) and stops with
// UI_kUserAbort. Safe on a worker thread as long as the context it runs in
// is its own.
std::unique_ptr<CAM_tool_path> CAM_generate_path(const CAM_generate_input_s& input,
                                                 std::vector<std::string>* warnings);

// The core's parameter check of an operation, without messages: its
// findings (empty when it passes), each with a severity (0 error, -1 warning).
struct CAM_check_finding_s {
  int severity = 0;
  std::string text;
};
std::vector<CAM_check_finding_s> OPR_find_parameter_problems(const PARAM* operation);
std::vector<CAM_check_finding_s> CUTTER_find_parameter_problems(const PARAM* tool);
// The parameter check with a message function (UI_OPER_disp_message): each
// severity's messages go to it as a null-terminated array. Answers 0 when
// the object may not be generated (an error, or a warning answered with
// MT_ANSWER_OK, "Yes": stop the process); else 1, it passes.
struct C_MSG_PTR;  // a counted text (host/legacy/text.hpp)
using OPR_message_fn_t = int (*)(int severity, C_MSG_PTR** messages);
int OPR_check_parameters(const PARAM* object, OPR_message_fn_t message);

// Foreground generation of the objects (operations, and the operations
// inside groups, in program order), as "CAM.CAMSetup" generate runs it.
void CAM_generate_tool_paths(SETUP& setup, const std::vector<PARAM*>& objects);

namespace host::cam {

// What the core keeps between generations.
struct GenerateOptions {
  bool pause_after_each_path = false;
  bool refresh_before_each_path = false;
  bool confirm_at_end = true;     // ask to accept the generated paths (kind 3)
  std::size_t memory_limit = 0;   // events a path may hold in memory; 0 no limit
};
GenerateOptions& generate_options();
// Host side: the next generations of the operation fail in the generator
// with this code and text (code 0 ends it).
void fail_generation(PARAM* operation, int code, const std::string& text);
// Host side: the user presses the abort key after this many more polls of a
// foreground generation (-1: never); and how many polls were made so far.
void request_abort_after_polls(long polls);
long generation_abort_polls();
// A foreground generation is work the user may stop: for its time the abort
// lock level is 0 (an old request is dropped first); the level found is
// restored on every way out.
class AbortableWork {
 public:
  AbortableWork();
  ~AbortableWork();
  AbortableWork(const AbortableWork&) = delete;
  AbortableWork& operator=(const AbortableWork&) = delete;

 private:
  int level_;
};

}  // namespace host::cam
