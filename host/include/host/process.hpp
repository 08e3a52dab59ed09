// Programs of the machine the host starts: always from an argument vector
// by posix_spawn, never through a shell, so no text reaches a command line
// parser. The child gets exactly the environment it is given.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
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

  // Takes charge of a child started elsewhere (the legacy spawn interface),
  // to wait for it.
  static std::unique_ptr<ChildProcess> adopt(pid_t pid);

  pid_t pid() const { return pid_; }
  // Waits for the child: its exit status (0 to 255), or 128 and the signal
  // that ended it. Asked again, answers the same.
  int wait();
  // Waits for the child until the deadline: true when it has ended (wait()
  // then answers how), false when it still runs.
  bool wait_until(std::chrono::steady_clock::time_point deadline);
  // Stops a child that still runs: asks it to end (SIGTERM), so that it can
  // remove what it was writing, and after kStopGrace kills it (SIGKILL);
  // its process group too when it leads one. Then it is waited for.
  void stop();
  static constexpr std::chrono::seconds kStopGrace{2};

 private:
  ChildProcess() = default;
  void record_end(int raw);
  pid_t pid_ = -1;
  bool waited_ = false;
  int status_ = 0;
};

// The host's environment as a child gets it: the process environment with
// the variables set or unset in this context's overlay (host/env.hpp)
// applied, as "NAME=value" texts in name order.
std::vector<std::string> environment_for_child();

}  // namespace host

// ---- the system services' spawn interface of the legacy modules ------------------
//
// A program is named by its path and started from an argument vector: the
// program, then the arguments of the legacy argument list (fm2310 clears it,
// fm2320 appends one). No text is ever read by a shell. Errors are
// CFI_SPAWN_ERROR_BASE plus the system's error number (1020001-1020188).

inline constexpr int CFI_SPAWN_ERROR_BASE = 1020000;

// How long a started program may run: $ZQII_CAM_POST_RUN_LIMIT seconds (1
// to kMaxProgramSeconds), else kProgramSeconds. fm2301 waits until then and
// stops a program still running (ChildProcess::stop), and so does the end
// of the context for a program nobody waited for.
namespace host {
inline constexpr const char* kProgramTimeLimitVariable = "ZQII_CAM_POST_RUN_LIMIT";
inline constexpr int kProgramSeconds = 600;
inline constexpr int kMaxProgramSeconds = 86400;
// The limit into `seconds`: answers 0, or the spawn error of EINVAL (with
// its reason noted, host/last_error.hpp) for a variable that is not such a
// number.
int program_time_limit(int* seconds);
}  // namespace host

struct CFI_spawn_options_s {
  bool no_wait = false;  // nothing waits for the program (fm2301 is not called)
  // Variables the child gets besides, or in place of, the host's
  // ("NAME=value"; a bare "NAME" keeps the host's from the child).
  std::vector<std::string> environment;
};
// A started program, as fm2301 takes it.
using CFI_process_t = int;

// The command of a program: its path made absolute, into `command` (free
// with SM_free). `mode` and `search` are kept for the record. Answers 0, or
// the base plus ENOENT (no such file), EACCES (not an executable regular
// file), ENAMETOOLONG or EINVAL (an empty name), with `command` null.
int CFI_spawn_format_program_name(const char* program, int mode, bool search, char** command);
void CFI_spawn_initialize_options(CFI_spawn_options_s* options);
// Sets a variable of the child's environment ("NAME" without '='); a null
// value keeps the variable from the child, whatever the host holds.
// Answers 0, or the base plus EINVAL for a name that cannot be.
int CFI_spawn_set_environment(CFI_spawn_options_s* options, const char* name, const char* value);
// Starts the command with the legacy argument list and the host's
// environment with the options' variables, in a process group of its own.
// Answers 0 with the process, or the base plus the reason it could not be
// started (noted in words too, host/last_error.hpp; so are the refusals of
// CFI_spawn_format_program_name). `second` is 0.
int CFI_spawn(const char* command, const CFI_spawn_options_s* options, CFI_process_t* process, int* second);

// The legacy argument list: fm2310 clears it (status 0); fm2320 with kind 2
// appends `length` characters of `text` as one argument (status 0; -1 for
// another kind, a negative length or missing text, nothing appended).
void fm2310(int* status);
void fm2320(const int* kind, const char* text, const int* length, int* status);
// Waits for a process that CFI_spawn started, at most until its time limit
// (program_time_limit, from its start): status 0 when it exited with 0,
// minus its exit code for another exit, minus 128 and the signal for one a
// signal ended (so also for one stopped at its limit); the base plus ESRCH
// for a process that is not this context's (or was waited for already). A
// status other than 0 has its reason noted in words (host/last_error.hpp):
// the program that was stopped at its limit and the limit, or the status
// the program ended with.
void fm2301(const CFI_process_t* process, int* status);

namespace host {

// What CFI_spawn started in this context, in order: the argument vector
// and the variables the options gave.
struct SpawnRecord {
  std::vector<std::string> argv;
  std::vector<std::string> environment;
  bool no_wait = false;
};
const std::vector<SpawnRecord>& spawned_programs();
// The legacy argument list as it stands (fm2310, fm2320).
const std::vector<std::string>& legacy_arguments();
// Programs started without waiting that have not ended yet.
int programs_running();

}  // namespace host
