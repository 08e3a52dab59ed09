/*
 * Runs the checks one after another, with platform::callback_boundary around them so that an error
 * is reported and the next check still gets its turn. CMEM_validate_all first examines memory and
 * the object world together, then calls CMEM_check_database and CMEM_check_static_ptrs, which can
 * also be called alone and so test the checking level themselves.
 */
#include "debug/cmem_reset_ptrs.hpp"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "host/cam/part_objects.hpp"
#include "host/cam/statics_checks.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "host/om/object_model.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "platform/error.hpp"
#include "platform/text.hpp"

namespace {

// The source file the traces and the located errors name: the checks' own
// name, not the path it was built from.
constexpr const char* kSourceFile = "cmem_reset_ptrs";

bool checking() { return MACH__checking_level() >= 1; }

// A trace line goes to standard output and to the system log, each time
// after the source position it was written from.
__attribute__((format(printf, 3, 4))) void trace(const char* file, int line, const char* format, ...) {
  // Asked on each call; while the flag is off nothing is formatted, though the arguments have
  // already been evaluated.
  if (!RDEBUG_ask_flag("cam_group")) return;
  va_list args;
  va_start(args, format);
  // Formatted once into a string because two outputs need the text and a va_list cannot be walked
  // twice without a copy.
  std::string text = platform::vformat(format, args);
  va_end(args);
  std::printf("%s(%d): %s", file, line, text.c_str());
  // Flushed at once, so the line is already out if the check it announces brings the process down.
  std::fflush(stdout);
  ERROR_lprintf("%s(%d): %s", file, line, text.c_str());
}

// A macro, so that __LINE__ gives the line of the call and not one inside trace.
#define CMEM_TRACE(...) trace(kSourceFile, __LINE__, __VA_ARGS__)

const char* text_or_unknown(const char* text) { return text ? text : "?"; }


int count_objects(tag_t part, int type) {
  int count = 0;
  // NULL_TAG starts the cycle, each tag found is handed back to get the next one, and NULL_TAG
  // ends it.
  for (tag_t t = ES_cycle_entities_by_type(part, type, NULL_TAG); t != NULL_TAG;
       t = ES_cycle_entities_by_type(part, type, t))
    ++count;
  return count;
}

using StaticsCheck = int (*)();
constexpr StaticsCheck kStaticsChecks[] = {
    CMEM_check_statics,       OPR_check_statics, RING_check_statics, PTP_check_statics,  WE_check_static_pointers,
    BND_check_statics,        SUBOP_check_statics, MF_check_statics, CLSF_check_statics, MCE_check_statics,
};

}  // namespace

void CMEM_validate_all(const char* caller, int line, const char* file) {
  if (!checking()) return;
  caller = text_or_unknown(caller);
  // Tells the handler which of the two calls in the shared boundary raised the error: still false
  // means SM_validate_all.
  bool in_world_check = false;
  platform::callback_boundary(kSourceFile, __LINE__, [&] {
    CMEM_TRACE("%s\n", std::string(46, '-').c_str());
    CMEM_TRACE("-> CMEM_validate_all called from %s (%s:%d) \n", caller, text_or_unknown(file), line);
    CMEM_TRACE(" -> SM_validate_all...\n");
    if (int code = SM_validate_all()) CMEM_TRACE("ERROR code %d:  SM is corrupted.\n", code);
    CMEM_TRACE(" -> OM_check_world...\n");
    in_world_check = true;
    OM_check_world();
  }, [&](const host::Error& error) {
    CMEM_TRACE("ERROR: ----------------------------------------\n");
    if (in_world_check)
      CMEM_TRACE("ERROR code %d:  OM world check failed.\n", error.code());
    else
      CMEM_TRACE("ERROR code %d:  SM is corrupted.\n", error.code());
    ERROR_report(error);
  });
  CMEM_TRACE(" -> CMEM_check_database from %s ...\n", caller);
  platform::callback_boundary(kSourceFile, __LINE__, [&] { CMEM_check_database(caller); }, platform::report);
  CMEM_TRACE(" -> CMEM_check_static_ptrs...\n");
  platform::callback_boundary(kSourceFile, __LINE__, [] { CMEM_check_static_ptrs(); }, [&](const host::Error& error) {
    CMEM_TRACE("ERROR: CMEM_check_static_ptrs() not completed, error_code is %d\n", error.code());
    ERROR_report(error);
  });
}

void CMEM_check_database(const char* caller) {
  if (!checking()) return;
  tag_t part = PART_ask_work_part();
  if (part == NULL_TAG) return;
  int operations = count_objects(part, CAM_OBJECT_TYPE_OPERATION);
  int paths = count_objects(part, CAM_OBJECT_TYPE_TOOL_PATH);
  // Only a surplus of paths is worth a warning: 5 paths for 3 operations are traced, 3 for 5 are
  // not.
  if (paths > operations) {
    CMEM_TRACE("%s\n", text_or_unknown(caller));
    CMEM_TRACE("WARNING: found %d path in part\n", paths);
    CMEM_TRACE("WARNING: found %d operation(s) in part\n", operations);
    CMEM_TRACE("       More path than operations\n");
  }
  // Orphan paths go whatever the counts say.
  PATH_check_and_del_orphan_path(false);
}

void CMEM_check_static_ptrs() {
  if (!checking()) return;
  // The boundary is inside the loop, so an error costs only the check that raised it.
  for (StaticsCheck check : kStaticsChecks)
    platform::callback_boundary(kSourceFile, __LINE__, [check] { check(); }, platform::report);
}
