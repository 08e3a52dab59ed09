// The library's edge with the host's error handling. Work the host calls
// back (a dialog's callback, an entry of a class table, a menu's action)
// runs inside one boundary: an exception leaving it becomes the host's error,
// stamped with where it left, and goes on as the host's error, or is reported
// to the host's log and the callback answers for itself.
#pragma once

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "host/error.hpp"

namespace platform {

// The exception given as the host's error stamped with file and line: a host
// error keeps its code, its text and a position it has already; anything
// else becomes the severe error with the exception's text.
host::Error to_severe(std::exception_ptr error, const char* file, int line);

// Runs `work`; an exception leaving it is handed to `on_error` as the host's
// error (see to_severe), and what `on_error` answers is the answer. It may
// raise the error again; when the work answers something and `on_error`
// answers nothing, the error goes on after it (it only cleaned up).
template <class Work, class OnError>
std::invoke_result_t<Work&> callback_boundary(const char* file, int line, Work&& work, OnError&& on_error) {
  using Answer = std::invoke_result_t<Work&>;
  try {
    return work();
  } catch (...) {
    host::Error error = to_severe(std::current_exception(), file, line);
    if constexpr (std::is_void_v<Answer>) {
      on_error(error);
    } else if constexpr (std::is_void_v<std::invoke_result_t<OnError&, host::Error&>>) {
      on_error(error);
      throw error;
    } else {
      return on_error(error);
    }
  }
}

// Runs `work`; an exception leaving it goes on as the host's error.
template <class Work>
std::invoke_result_t<Work&> callback_boundary(const char* file, int line, Work&& work) {
  return callback_boundary(file, line, work, [](const host::Error& error) { throw error; });
}

// Runs `work` and answers the host's error an exception leaving it became
// (see to_severe), or nothing when the work finished: for a caller that
// takes down what it set up around the work before it decides what the
// error does.
template <class Work>
std::optional<host::Error> error_of(const char* file, int line, Work&& work) {
  try {
    work();
    return std::nullopt;
  } catch (...) {
    return to_severe(std::current_exception(), file, line);
  }
}

// What a callback that goes on after an error does with it: the error goes
// to the host's log (ERROR_report), and the callback answers `answer`.
template <class Answer>
auto report_and_answer(Answer answer) {
  return [answer](const host::Error& error) {
    ERROR_report(error);
    return answer;
  };
}
inline void report(const host::Error& error) { ERROR_report(error); }

}  // namespace platform
