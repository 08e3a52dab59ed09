// The CAM session's Tcl interpreters: the set-up template interpreter and one
// library interpreter for each of the thirteen libraries the session fronts.
// They are the session's within the host context: opened by the host
// (host side below), they end with the session or with the context,
// whichever ends first. One not opened is not present (null).
#pragma once

#include <array>

class ZID_arssion;
class ZAD_TCL;
class LIB_interpreter_s;

// The session's libraries, one interpreter each.
enum class CAM_library {
  tool,                // cutting tools
  holder,              // tool holders
  shank,               // shanks and extensions between tool and holder
  tool_material,       // cutting materials of tools
  part_material,       // workpiece materials
  machining_data,      // feeds and speeds per tool and part material
  machine,             // machine tools
  device,              // heads, turrets and tool changers of a machine
  fixture,             // clamps, vices and other fixtures
  thread,              // thread standards for threading operations
  post_processor,      // post-processors that turn tool paths into NC programs
  shop_documentation,  // report templates of the shop documentation
  inspection_tool,     // probes and sensors of inspection set-ups
};
inline constexpr std::array<CAM_library, 13> CAM_kLibraries = {
    CAM_library::tool,           CAM_library::holder,        CAM_library::shank,
    CAM_library::tool_material,  CAM_library::part_material, CAM_library::machining_data,
    CAM_library::machine,        CAM_library::device,        CAM_library::fixture,
    CAM_library::thread,         CAM_library::post_processor, CAM_library::shop_documentation,
    CAM_library::inspection_tool,
};
// The library's name ("tool_material", ...).
const char* CAM_library_name(CAM_library library);

// The session's set-up template interpreter; null when not present or without a session.
ZAD_TCL* CAM_ask_setup_template_interpreter(const ZID_arssion* session);
// The session's interpreter of the library; null when not present or without a session.
LIB_interpreter_s* CAM_ask_library_interpreter(const ZID_arssion* session, CAM_library library);

// The session's output manager interpreter (the ZAD Tcl interpreter that
// forms managed output paths and receives the chosen template's name);
// null when not present or without a session.
ZAD_TCL* CAM_ask_output_interpreter(const ZID_arssion* session);

// The session's tracking-point library interpreter (tracking points of
// tools, read by the tool library conversion); not among the libraries
// above. Null when not present or without a session.
LIB_interpreter_s* CAM_ask_trackpoint_interpreter(const ZID_arssion* session);

namespace host::cam {
// Host side: opens the interpreter (an open one is answered as it is).
ZAD_TCL& open_setup_template_interpreter(const ZID_arssion* session);
ZAD_TCL& open_output_interpreter(const ZID_arssion* session);
LIB_interpreter_s& open_library_interpreter(const ZID_arssion* session, CAM_library library);
LIB_interpreter_s& open_trackpoint_interpreter(const ZID_arssion* session);
// Ends the session's interpreters (the session's end calls it).
void close_session_interpreters(const ZID_arssion* session);
}  // namespace host::cam
