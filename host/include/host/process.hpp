// Programs of the machine the host starts: always from an argument vector
// by posix_spawn, never through a shell, so no text reaches a command line
// parser. The child gets exactly the environment it is given.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace host {

// A program that cannot be started (host::Error).
constexpr int kProcessError = 1560020;

class ChildProcess {
 public:
  // Starts `argv[0]`, an absolute path (no search of PATH), with the
  // arguments and the environment ("NAME=value" texts; none for an empty
  // list). Raises host::Error kProcessError naming the program and the
  // reason when it cannot be started.
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment);
  // A child still running is waited for.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Waits for the child: its exit status (0 to 255), or 128 and the signal
  // that ended it. Asked again, answers the same.
  int wait();

 private:
  pid_t pid_ = -1;
  bool waited_ = false;
  int status_ = 0;
};

}  // namespace host
