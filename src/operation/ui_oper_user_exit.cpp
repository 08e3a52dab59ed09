/*
 * Runs the site's exit between setting and deleting an undo mark, then brings the core's creation
 * record up to date. Success leads to a fresh lookup by name, because the tag held before the exit
 * may no longer be valid; failure rolls back to the mark and leaves the tag as it came. Both paths
 * then fill in the answer fields and call the callback list, while an exception skips these steps.
 */
#include "operation/ui_oper_user_exit.hpp"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "host/callback.hpp"
#include "host/cam/name_iterator.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/legacy/messages.hpp"
#include "host/legacy/user_exits.hpp"
#include "host/strings.hpp"
#include "platform/counted_text.hpp"
#include "platform/error.hpp"
#include "platform/text.hpp"

namespace {

constexpr int kNewOperationExit = 15;
constexpr std::size_t kNameSize = sizeof(OPR_creation_call_data_s::name);  // 132 characters and the end

bool tracing() { return RDEBUG_ask_flag("cam_oper_template") && RDEBUG_ask_flag("cam_group"); }

// One trace line, on standard output and in the system log, each preceded
// by the source position.
void trace(int line, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The flags are tested before formatting, but callers' arguments are evaluated even with tracing
// off. The text is formatted once and reused for both outputs.
void trace(int line, const char* format, ...) {
  if (!tracing()) return;
  va_list args;
  va_start(args, format);
  const std::string text = platform::vformat(format, args);
  va_end(args);
  std::printf("%s(%d): %s", __FILE__, line, text.c_str());
  std::fflush(stdout);
  ERROR_lprintf("%s(%d): %s", __FILE__, line, text.c_str());
}

// The tag of the operation of that name in the work part; 0 when none.
std::uint32_t find_operation(const char* name) {
  ZQS::Part::UserNameIterator operations(CAM_NAME_TYPE_OPERATION, name);
  return operations.Next();
}

// The last member of the program root; 0 when it has none.
std::uint32_t last_program_member() {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* root = setup ? setup->program_root() : nullptr;
  if (!root) return 0;
  const auto& members = setup->members(root);
  return members.empty() ? 0 : members.back()->GetTag();
}

const char* name_of_tag(std::uint32_t tag) {
  SETUP* setup = SETUP_ask_current_setup();
  if (!setup || !tag) return "";
  for (PARAM* object : setup->objects())
    if (object->GetTag() == tag) return object->name().c_str();
  return "";
}

// What the exit left: the operation standing for the new one.
void find_result(OPR_creation_call_data_s* record, const char* name) {
  // A lookup that finds nothing counts as a deletion. If the record came with tag 40 and the name
  // now belongs to tag 52, the record leaves with 52.
  const std::uint32_t found = find_operation(name);
  if (!found) {
    trace(__LINE__, "*****   New operation %s has been deleted\n", name);
    trace(__LINE__, "*****   Return the last operation in TASK_root\n");
    record->tag = last_program_member();
    if (record->tag)
      trace(__LINE__, "-> Return the last operation %u(%s) in TASK_root object\n", record->tag,
            name_of_tag(record->tag));
    else
      trace(__LINE__, "-> No operation in part\n");
    return;
  }
  if (found != record->tag) {
    trace(__LINE__, "*****   Operation (%s) tag (%u) has a new tag (%u)\n", name, record->tag, found);
    record->tag = found;
  }
}

}  // namespace

void OPR_run_wjnopr(int /*reason*/, const void* call_data, void* /*client_data*/) {
  // The core hands over its record to be filled in.
  auto* record = static_cast<OPR_creation_call_data_s*>(const_cast<void*>(call_data));
  char name[kNameSize] = {};
  // At most kNameSize - 1 characters are copied into the zeroed buffer, so the name stays
  // terminated even if the record's array is full.
  if (record) std::memcpy(name, record->name, strnlen(record->name, kNameSize - 1));
  if (!record || record->tag == 0 || name[0] == '\0')
    ERROR_internal(__FILE__, __LINE__, "Invalid operation encountered");

  trace(__LINE__, "-> Executing User Exit wjnopr for an operation (%s)\n", name);
  trace(__LINE__, "   Operation tag %u\n", record->tag);

  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_VISIBLE, nullptr);
  int return_code = 0;
  int status = 0;
  int user_created = 0;
  bool failed = false;
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    wjexit(&kNewOperationExit, name, &return_code, &status);
    // Either negative value is enough: status -1 with return code 0 is a failure.
    failed = status < 0 || return_code < 0;
    if (failed) {
      UNDO_ZQ_undo_to_mark(mark, nullptr);
      const C_MSG_PTR no_message = platform::counted("");
      zqerr(&no_message, &status);
    } else {
      user_created = ENV_translate_variable("USER_CREATE_OPER") ? 1 : 0;
      find_result(record, name);
    }
  }, [&](host::Error error) {
    // The rethrow skips the deletion at the end of the function, so the mark has to be removed
    // here, after the undo that needs it.
    UNDO_ZQ_undo_to_mark(mark, nullptr);
    UNDO_ZQ_delete_to_mark(mark, nullptr);
    throw error;
  });

  // The raw return code is stored even after a failure: with status -1 and return code 0 the
  // record gets 0, while the closing trace prints -1.
  record->user_exit_answer = return_code;
  record->user_exit_status = user_created;
  // The callbacks see the finished record and run before the mark is deleted.
  if (const int reason = CALLBACK_ask_reason_number(CALLBACK_OPERATION_CREATION_DATA); reason > 0)
    CALLBACK_call_list(reason, record);
  UNDO_ZQ_delete_to_mark(mark, nullptr);

  trace(__LINE__, "-> Exiting User Exit wjnopr for an operation (%s)\n", name);
  trace(__LINE__, "   Operation tag %u,  UserExit return code is %d\n", record->tag, failed ? -1 : return_code);
}
