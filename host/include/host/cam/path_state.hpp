// What the CAM core knows of one operation's tool path (its generation
// state), apart from the rest of the generation services (host/cam/path.hpp)
// so that a parameter object can hold it among the fields that walks over
// many objects read.
#pragma once

// Edit status of operations, NC optimisation programs and program groups.
enum CAM_status_t : int {
  CAM_STATUS_COMPLETE = 0,
  CAM_STATUS_REPOST = 1,      // needs to be posted again
  CAM_STATUS_REGENERATE = 2,  // needs to be regenerated
  CAM_STATUS_APPROVED = 4,    // approved by the user
  CAM_STATUS_WAITING = 5,     // waiting for parallel generation
  CAM_STATUS_GENERATING = 6,  // being generated in parallel
};

// Gouge-check results.
enum OPR_gouge_status_t : int {
  OPR_GOUGE_NOT_CHECKED = 0,
  OPR_GOUGE_NONE = 100,
  OPR_GOUGE_COLLISIONS = 200,
  OPR_GOUGE_GOUGES = 300,
  OPR_GOUGE_BOTH = 400,
  OPR_GOUGE_WARNINGS = 500,
  OPR_GOUGE_ERRORS = 600,
};

// States of an operation's in-process workpiece.
enum OPR_ipw_state_t : int {
  OPR_IPW_NONE = 0,
  OPR_IPW_OUT_OF_DATE = 1,
  OPR_IPW_GENERATED = 2,
};

// What the core knows of an operation's tool path. An operation that was
// never given a state has no path and needs to be regenerated. The status
// and the flags come first, in the state's first 16 bytes: what the prompts
// and lists that read every operation's state look at.
struct OPR_path_s {
  int status = CAM_STATUS_REGENERATE;
  bool has_path = false;
  bool imported = false;
  bool locked = false;
  bool empty = false;
  bool edited = false;
  bool suspect = false;     // the path has suspect diagnostics
  bool suppressed = false;  // the operation is suppressed
  bool transformed = false;
  bool divided_piece = false;   // the operation is a piece of a divided tool path
  bool divided_source = false;  // the operation's tool path has been divided into pieces
  bool unloaded = false;  // the path was dropped from memory and can be loaded again
  // Whether the path is in a state the tilt of the tool axis can start from
  // (a path the tilt cannot start from counts as edited for it).
  bool tilt_ready = true;
  int gouge_status = OPR_GOUGE_NOT_CHECKED;
  int gouges = 0;
  int collisions = 0;
  bool has_ipw = false;
  int ipw_state = OPR_IPW_NONE;
  double shortest_tool_length = 0.0;  // from the last shortest-tool report; 0 none
};
