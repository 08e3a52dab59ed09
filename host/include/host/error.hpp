// Errors of the host: the coded error and the severe error, both raised as
// host::Error.
#pragma once

#include <exception>
#include <string>

namespace host {

constexpr int kSevereErrorCode = 1;    // a standard exception turned into the host's error
constexpr int kInternalErrorCode = 2;  // internal error raised by ERROR_internal
// Raised by an operation that an interface leaves abstract and the object's
// class does not supply, with the interface's source file and line.
constexpr int kAbstractMethodErrorCode = 580203;

class Error : public std::exception {
 public:
  Error(int code, std::string message, std::string file = {}, int line = 0, bool severe = false);
  int code() const { return code_; }
  const std::string& message() const { return message_; }
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  bool severe() const { return severe_; }
  // Adds a source position when the error has none yet.
  void stamp(const char* file, int line);
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  void compose();
  int code_;
  std::string message_;
  std::string file_;
  int line_;
  bool severe_;
  std::string what_;
};

// Reports a failed assertion (only at checking level above 0).
void assertion_failed(const char* condition, const char* file, int line);

}  // namespace host

// The host's developer checking level (see host/context.hpp).
int MACH__checking_level();

[[noreturn]] void ERROR_raise(int code, const char* file, int line, const std::string& text);
// Raises the host's exception: a host::Error with the code and text, from
// the given source file and line (the same error ERROR_raise raises).
[[noreturn]] void ERROR_exception(const char* file, int line, int code, const char* text);
// The platform's escape out of a legacy menu: raises a host::Error with the
// code, from the given source routine and line (895007 leaving the CLSF
// editor on a text file, 895170 an overflowing CLSF).
[[noreturn]] void ERROR_escape(const char* source, int line, int code);
[[noreturn]] void ERROR_internal(const char* file, int line, const std::string& text);
// Writes a note with file and line to the host's log.
void ERROR_note(const char* file, int line, const std::string& text);
// Writes a note with file and line to the host's log, followed by a
// traceback line ("Traceback: <file>:<line>") as the system log records it.
void ERROR_note_traceback(const char* file, int line, const std::string& text);
// Reports a failed assertion with a formatted text (only at checking level
// above 0), as HOST_ASSERT_TEXT does.
void ERROR_assertion_failed(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Reports an error the caller caught and goes on: its code, text and source
// position go to the host's log.
void ERROR_report(const host::Error& error);
// Writes a formatted text to the host's system log (one log line; a final
// line break is dropped).
void ERROR_lprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The failure message of the latest failure of a code that a host service
// noted (what exactly went wrong, for the caller's message); "" when none was.
std::string ERROR_ask_fail_message(int code);
namespace host {
// Host side: notes the failure message of a code.
void note_fail_message(int code, std::string text);
}  // namespace host

// Assertion that runs only when the host's checking level is above 0.
#define HOST_ASSERT(cond)                                                   \
  do {                                                                      \
    if (MACH__checking_level() > 0 && !(cond))                              \
      host::assertion_failed(#cond, __FILE__, __LINE__);                    \
  } while (0)

// The same, reporting the given text in place of the condition.
#define HOST_ASSERT_TEXT(cond, text)                                        \
  do {                                                                      \
    if (MACH__checking_level() > 0 && !(cond))                              \
      host::assertion_failed(text, __FILE__, __LINE__);                     \
  } while (0)

// The utilities library's current error code: set by the code that met the
// error (0 clears it), with the source file that set it.
void UC_set_error_code(int code, const char* file);
int UC_ask_error_code();
const std::string& UC_ask_error_code_file();
