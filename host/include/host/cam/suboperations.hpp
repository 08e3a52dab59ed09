// The menu-driven suboperation session of the CAM core: two classic
// operation types, Sequential Mill and Drive Curve Lathe, are built one
// suboperation at a time. The caller hands the session's suboperations
// around as a ring whose nodes carry SUBOP_record_s (kind RING_KIND_SUBOP);
// the session's state (its operation type, the current suboperation and
// its input/output record) belongs to the context. Every call that changes
// something is recorded for tests.
#pragma once

#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"

struct RING_header_s;

inline constexpr int SUBOP_TYPE_NONE = 0;
inline constexpr int SUBOP_TYPE_SEQUENTIAL_MILL = 1;
inline constexpr int SUBOP_TYPE_DRIVE_CURVE_LATHE = 2;
// Ring data kind of a suboperation record.
inline constexpr int RING_KIND_SUBOP = 61;

// Suboperation kinds of Sequential Mill.
enum SUBOP_kind_t : int {
  SUBOP_KIND_ENGAGE = 1,
  SUBOP_KIND_CONTINUOUS = 2,
  SUBOP_KIND_RETRACT = 3,
  SUBOP_KIND_POINT_TO_POINT = 4,
};
inline constexpr int SUBOP_CLEARANCE_PLANE = 1;  // Clearance Move status
// Reference Point Position statuses.
inline constexpr int SUBOP_POSITION_FROM_POINT = 2;
inline constexpr int SUBOP_POSITION_START_POINT = 3;
inline constexpr int SUBOP_POSITION_PREVIOUS_END = 5;
// Reference Point Tool Axis statuses.
inline constexpr int SUBOP_AXIS_FROM_TOOL_AXIS = 2;
inline constexpr int SUBOP_AXIS_PREVIOUS = 3;
// Loop statuses of the drive and the part surface loops.
enum SUBOP_loop_t : int { SUBOP_LOOP_NONE = 0, SUBOP_LOOP_START = 1, SUBOP_LOOP_CONTIN = 2, SUBOP_LOOP_END = 3 };
inline constexpr int SUBOP_DRIVE_LOOP_OUTER = 1;  // the outer-loop choice when both loops start together

struct SUBOP_record_s {
  int kind = 0;
  int clearance_move = 0;
  int reference_position = 0;
  int reference_tool_axis = 0;
  int drive_loop = SUBOP_LOOP_NONE;
  int part_loop = SUBOP_LOOP_NONE;
  int outer_loop = 0;
  bool generated = false;  // its path is generated
  bool accepted = false;
  bool loop_path = false;  // it holds the path of the loop it closes
};

// The caller's record of the operation being ended. Its class answers
// whether ending the operation updates the operation's instances.
class OPER_s {
 public:
  virtual ~OPER_s() = default;
  virtual int AskUpdateInstances() const = 0;
};

// The session's input/output record. While the End Operation dialog runs
// its in-end-dialog word is 1; its stop word makes generation stop after
// each suboperation to show it.
struct SUBOP_io_s {
  int state = 0;
  int stop_each = 0;
  int in_end_dialog = 0;
};
SUBOP_io_s* SUBOPGetSubopIO();

// The session's operation type: SUBOP_TYPE_* (none outside a session).
int SUBOPOpType();
// Whether every suboperation of the ring has its path (true for an empty ring).
bool SUBOPAllGenerated(const RING_header_s* suboperations);
// Generates the paths of all suboperations of Sequential Mill; answers 0, or
// the error the host set (nothing is generated then).
int GSSM_generate_all_subops(RING_header_s* suboperations);
// The same for Drive Curve Lathe; it cannot fail.
void DCLGenerateAllSubops(RING_header_s* suboperations);
// Writes the operation's path from the paths of its suboperations.
void SUBOP_write_op_path(PARAM* operation, RING_header_s* suboperations);
// Accepts the suboperations of the ring for the operation.
void SUBOP_accept_op(PARAM* operation, RING_header_s* suboperations);
// Whether the suboperation closes a loop whose path it holds, and deleting
// that path.
bool SUBOPCheckLoopEnd(PARAM* operation, SUBOP_record_s* suboperation);
void SUBOPDeleteLoopPath(PARAM* operation, SUBOP_record_s* suboperation);
// The session's current suboperation; null when none.
SUBOP_record_s* SUBOPAskCurrent();

// The legacy end-of-session routine: the session's code, the legacy
// application state, the caller's mode and the accept flag.
void um0053(const int* code, const int* state, const int* mode, const int* flag);

namespace host::cam {
// Host side: the session's operation type and current suboperation.
void set_subop_session(int type, SUBOP_record_s* current);
// The next generation of all suboperations answers the code (0 stops that).
void fail_subop_generation(int code);
// The calls above that change something, oldest first: "generate all"
// (with the stop word seen), "generate all lathe", "write path",
// "accept", "delete loop path", "um0053 a b c d".
const std::vector<std::string>& subop_calls();
}  // namespace host::cam
