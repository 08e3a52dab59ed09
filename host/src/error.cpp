/*
 * Raises, records and logs errors. Raising stores the code and text in the context and throws
 * host::Error, so the last error can still be asked for after the exception is caught; notes,
 * reports and failed assertions go to the context's log instead. The functions that test for a
 * context drop the record when none is installed, but throwing works regardless.
 */
#include "host/error.hpp"
#include "adapters.hpp"
#include "host/last_error.hpp"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "host/context.hpp"
#include "host/strings.hpp"

namespace host {

Error::Error(int code, std::string message, std::string file, int line, bool severe)
    : code_(code), message_(std::move(message)), file_(std::move(file)), line_(line), severe_(severe) {
  compose();
}

// The first known place wins: an error that already has a file keeps it, so stamping again on the
// way up does no harm.
void Error::stamp(const char* file, int line) {
  if (!file_.empty() || !file) return;
  file_ = file;
  line_ = line;
  compose();
}

void Error::compose() {
  what_ = "error " + std::to_string(code_) + ": " + message_;
  if (!file_.empty()) what_ += " (" + file_ + ":" + std::to_string(line_) + ")";
}

void assertion_failed(const char* condition, const char* file, int line) {
  std::string text = std::string("Assertion failed: ") + condition + " (" + file + ":" + std::to_string(line) + ")";
  if (has_context()) context().appendLog(std::move(text));
}

}  // namespace host

namespace {
struct LastError {
  int code = 0;
  std::string text;
};
}  // namespace

void ERROR_raise(int code, const char* file, int line, const std::string& text) {
  // Recorded before the throw, as nothing after it runs.
  if (host::has_context()) host::context().slot<LastError>() = LastError{code, text};
  throw host::Error(code, text, file ? file : "", line);
}

std::string ERROR_ask_last_error() { return host::has_context() ? host::context().slot<LastError>().text : std::string(); }
int ERROR_ask_last_error_code() { return host::has_context() ? host::context().slot<LastError>().code : 0; }

namespace {
struct StatusReason {
  int status = 0;
  std::string reason;
};
}  // namespace

void ERROR_note_status_reason(int status, std::string reason) {
  if (host::has_context()) host::context().slot<StatusReason>() = StatusReason{status, std::move(reason)};
}

std::string ERROR_take_status_reason(int status) {
  if (!host::has_context()) return {};
  // Taking clears the note even when the status differs. After noting status 5, asking for 7
  // returns nothing, and so does asking for 5 afterwards; this keeps a stale reason from attaching
  // to a later failure.
  StatusReason noted = std::exchange(host::context().slot<StatusReason>(), StatusReason{});
  return noted.status == status ? std::move(noted.reason) : std::string();
}

void ERROR_exception(const char* file, int line, int code, const char* text) {
  ERROR_raise(code, file, line, text ? text : "");
}

// Throws without logging or changing the last error, unlike ERROR_raise.
void ERROR_escape(const char* source, int line, int code) {
  throw host::Error(code, "escape", source ? source : "", line);
}

// Logs first and throws a severe error; the last error record is left as it was.
void ERROR_internal(const char* file, int line, const std::string& text) {
  ERROR_note(file, line, text);
  throw host::Error(host::kInternalErrorCode, text, file ? file : "", line, true);
}

void ERROR_report(const host::Error& error) {
  ERROR_note(error.file().empty() ? "?" : error.file().c_str(), error.line(),
             "error " + std::to_string(error.code()) + ": " + error.message());
}

void ERROR_lprintf(const char* format, ...) {
  if (!host::has_context() || !format) return;
  va_list args;
  va_start(args, format);
  std::string text = host::vformat(format, args);
  va_end(args);
  // Log entries are single items, so one trailing newline is dropped; further ones stay.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  host::context().appendLog(std::move(text));
}

void ERROR_note(const char* file, int line, const std::string& text) {
  if (!host::has_context()) return;
  host::context().appendLog(std::string(file ? file : "?") + ":" + std::to_string(line) + ": " + text);
}

void ERROR_note_traceback(const char* file, int line, const std::string& text) {
  if (!host::has_context()) return;
  ERROR_note(file, line, text);
  host::context().appendLog(std::string("Traceback: ") + (file ? file : "?") + ":" + std::to_string(line));
}

void ERROR_assertion_failed(const char* file, int line, const char* format, ...) {
  // The level is 0 without a context, so assertions are silent then. A failed one is logged and
  // execution continues.
  if (MACH__checking_level() <= 0 || !format) return;
  va_list args;
  va_start(args, format);
  const std::string text = host::vformat(format, args);
  va_end(args);
  host::assertion_failed(text.c_str(), file ? file : "?", line);
}

namespace {
struct FailMessages {
  std::map<int, std::string> by_code;
};
}  // namespace

// An unknown code gives an empty string and adds no entry.
std::string ERROR_ask_fail_message(int code) {
  if (!host::has_context()) return {};
  const auto& messages = host::context().slot<FailMessages>().by_code;
  auto it = messages.find(code);
  return it == messages.end() ? std::string() : it->second;
}

void host::note_fail_message(int code, std::string text) {
  host::context().slot<FailMessages>().by_code[code] = std::move(text);
}

namespace {
struct CurrentErrorCode {
  int code = 0;
  std::string file;
};
// No context test here, so the UC_ functions need an installed context.
CurrentErrorCode& current_error_code() { return host::context().slot<CurrentErrorCode>(); }
}  // namespace

void UC_set_error_code(int code, const char* file) {
  current_error_code().code = code;
  current_error_code().file = file ? file : "";
}
int UC_ask_error_code() { return current_error_code().code; }
// The reference points into the context's record: the next UC_set_error_code changes the text, and
// it ends with the context.
const std::string& UC_ask_error_code_file() { return current_error_code().file; }
