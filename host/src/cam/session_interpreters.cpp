/*
 * Keeps a set of interpreters for each CAM session, stored in the host context under the session's
 * address. The open functions create an interpreter on first use and return the same one
 * afterwards, while the ask functions only look and return null for one not opened yet. The set
 * owns them all, so the pointers and references handed out are good until the session is closed or
 * the context goes.
 */
#include "host/cam/session_interpreters.hpp"

#include <map>
#include <memory>

#include "host/cam/library.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/tcl/zad_tcl.hpp"

namespace {

// Indexed by the value of a CAM_library, so the order must match the enumerators, which must run
// from 0 to 12.
constexpr const char* kNames[] = {"tool",    "holder",  "shank",  "tool_material",      "part_material",
                                  "machining_data", "machine", "device", "fixture", "thread",
                                  "post_processor", "shop_documentation", "inspection_tool"};
// Catches a library added without its name, but not two names in the wrong order.
static_assert(std::size(kNames) == CAM_kLibraries.size());

// Each pointer stays empty until its own open function is called.
struct Interpreters {
  std::unique_ptr<ZAD_TCL> setup_template;
  std::array<std::unique_ptr<LIB_interpreter_s>, CAM_kLibraries.size()> libraries;
  std::unique_ptr<LIB_interpreter_s> trackpoint;
  std::unique_ptr<ZAD_TCL> output;
};

// The interpreters of each session of the context; they go with the context.
struct SessionInterpreters {
  std::map<const ZID_arssion*, Interpreters> sessions;
};

SessionInterpreters& session_interpreters_state() { return host::context().slot<SessionInterpreters>(); }

std::size_t index_of(CAM_library library) { return static_cast<std::size_t>(library); }

// Looks up without inserting, so that asking about a session does not create a set for it.
const Interpreters* find(const ZID_arssion* session) {
  if (!session) return nullptr;
  auto& sessions = session_interpreters_state().sessions;
  auto it = sessions.find(session);
  return it == sessions.end() ? nullptr : &it->second;
}

Interpreters& of(const ZID_arssion* session) {
  if (!session) ERROR_internal(__FILE__, __LINE__, "interpreters need a CAM session");
  // Indexing the map adds an empty set for a new session; a map leaves the sets of other sessions
  // where they are.
  return session_interpreters_state().sessions[session];
}

}  // namespace

const char* CAM_library_name(CAM_library library) { return kNames[index_of(library)]; }

ZAD_TCL* CAM_ask_setup_template_interpreter(const ZID_arssion* session) {
  const Interpreters* set = find(session);
  return set ? set->setup_template.get() : nullptr;
}

LIB_interpreter_s* CAM_ask_library_interpreter(const ZID_arssion* session, CAM_library library) {
  const Interpreters* set = find(session);
  // Null has two causes: the session has no set, or its set exists but this library was not
  // opened, as when only the output interpreter was.
  return set ? set->libraries[index_of(library)].get() : nullptr;
}

ZAD_TCL* CAM_ask_output_interpreter(const ZID_arssion* session) {
  const Interpreters* set = find(session);
  return set ? set->output.get() : nullptr;
}

LIB_interpreter_s* CAM_ask_trackpoint_interpreter(const ZID_arssion* session) {
  const Interpreters* set = find(session);
  return set ? set->trackpoint.get() : nullptr;
}

namespace host::cam {

LIB_interpreter_s& open_trackpoint_interpreter(const ZID_arssion* session) {
  // A reference to the owning pointer in the set, so the assignment below is kept for the next
  // call.
  auto& slot = of(session).trackpoint;
  if (!slot) slot = std::make_unique<LIB_interpreter_s>();
  return *slot;
}

ZAD_TCL& open_output_interpreter(const ZID_arssion* session) {
  auto& slot = of(session).output;
  if (!slot) slot = std::make_unique<ZAD_TCL>();
  return *slot;
}

ZAD_TCL& open_setup_template_interpreter(const ZID_arssion* session) {
  auto& slot = of(session).setup_template;
  if (!slot) slot = std::make_unique<ZAD_TCL>();
  return *slot;
}

LIB_interpreter_s& open_library_interpreter(const ZID_arssion* session, CAM_library library) {
  auto& slot = of(session).libraries[index_of(library)];
  if (!slot) slot = std::make_unique<LIB_interpreter_s>();
  return *slot;
}

void close_session_interpreters(const ZID_arssion* session) {
  // A session may outlive its context, whose sets are then gone already. Erasing a session that
  // opened nothing has no effect.
  if (host::has_context()) session_interpreters_state().sessions.erase(session);
}

}  // namespace host::cam
