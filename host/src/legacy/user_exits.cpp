/*
 * Runs numbered user exits for callers that pass their arguments by pointer, and checks the length
 * of the name on the way in. ufexit hands the caller's own record to host::run_user_exit, so the
 * exit may change the name, and checks it again afterwards. wjexit builds a record from a C
 * string, and changes the exit makes to that copy are dropped.
 */
#include "host/legacy/user_exits.hpp"

#include <cstdint>
#include <cstring>
#include <string>

#include "host/error.hpp"

namespace {

// One character of the record is held back for the terminator that ufexit writes at text[length].
constexpr int kNameLimit = static_cast<int>(sizeof(FSPEC::text)) - 1;

void user_exit_note(const std::string& text) { ERROR_note(__FILE__, __LINE__, text); }

}  // namespace

void ufexit(const int* exit_number, FSPEC* name, int* response, int* status) {
  if (!exit_number || !name || !response || !status) {
    user_exit_note("ufexit: the exit number, the name, the response and the status are all needed; no exit runs");
    return;
  }
  if (name->length < 0 || name->length > kNameLimit) {
    user_exit_note("ufexit: the name's length " + std::to_string(name->length) + " does not fit its record; exit " +
         std::to_string(*exit_number) + " does not run");
    *status = USER_EXIT_BAD_NAME;
    return;
  }
  const FSPEC given = *name;
  // With no exit under this number the response becomes 0 and the status stays as the caller left
  // it.
  if (!host::run_user_exit(*exit_number, name, response, status)) {
    *response = 0;
    return;
  }
  if (name->length < 0 || name->length > kNameLimit) {
    user_exit_note("ufexit: exit " + std::to_string(*exit_number) + " left a name length of " + std::to_string(name->length) +
         "; the name is kept as it was given");
    *name = given;
    *status = USER_EXIT_BAD_NAME;
  }
  name->text[name->length] = '\0';
}

void wjexit(const int* exit_number, const char* name, int* return_code, int* status) {
  if (!exit_number || !return_code || !status) {
    user_exit_note("wjexit: the exit number, the return code and the status are all needed; no exit runs");
    return;
  }
  *return_code = 0;
  *status = 0;
  const std::size_t length = name ? std::strlen(name) : 0;
  if (!name || length > static_cast<std::size_t>(kNameLimit)) {
    user_exit_note("wjexit: exit " + std::to_string(*exit_number) + " needs a name of at most " + std::to_string(kNameLimit) +
         " characters; the exit does not run");
    *status = USER_EXIT_BAD_NAME;
    return;
  }
  FSPEC copy{};
  std::memcpy(copy.text, name, length);
  copy.length = static_cast<std::int32_t>(length);
  // An exit number with nothing registered leaves the return code and status at the 0 set above.
  host::run_user_exit(*exit_number, &copy, return_code, status);
}
