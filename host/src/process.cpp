/*
 * Starts programs with posix_spawn, waits for them with a time limit, and reports how they ended.
 * ChildProcess owns one pid and reaps it once; the CFI_spawn and fm23xx functions build on it with
 * per-context state. A caller collects arguments with fm2320, starts the program with CFI_spawn,
 * and passes the returned id to fm2301, which waits, stops a program that overruns, and forgets
 * the id. The argument list stays in force for later starts until fm2310 clears it. Failures come
 * back as an errno value added to a fixed base, often with a noted reason.
 */
#include "host/process.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>
#include <climits>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "adapters.hpp"
#include "context_state.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/last_error.hpp"
#include "host/strings.hpp"
#include "host/pool.hpp"

extern char** environ;

namespace host {

// The program gets exactly the given environment, and no PATH search takes place, hence the demand
// for an absolute path. It stays in the caller's process group, so stop() signals it alone unless
// it moves to a group of its own.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  if (argv.empty() || argv[0].empty() || argv[0].front() != '/')
    ERROR_raise(kProcessError, __FILE__, __LINE__, "a program is started by its absolute path");
  // These arrays borrow the characters of argv and environment, which must stay unchanged until
  // posix_spawn returns. Both need a closing null pointer.
  std::vector<char*> args, env;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  for (const std::string& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
  env.push_back(nullptr);
  const int failed = ::posix_spawn(&pid_, argv[0].c_str(), nullptr, nullptr, args.data(), env.data());
  if (failed != 0) {
    // posix_spawn leaves the pid unspecified on failure; -1 marks that there is no child to wait
    // for or signal.
    pid_ = -1;
    ERROR_raise(kProcessError, __FILE__, __LINE__,
                "the program \"" + argv[0] + "\" cannot be started: " + std::strerror(failed));
  }
}

// Takes over a pid that was started elsewhere. The new object is now the one that reaps it, so no
// other code should wait for that pid.
std::unique_ptr<ChildProcess> ChildProcess::adopt(pid_t pid) {
  std::unique_ptr<ChildProcess> child(new ChildProcess());
  child->pid_ = pid;
  return child;
}

// Without this wait an ended child would stay behind as a zombie. It has no time limit, so a
// caller that needs one must use wait_until() and stop() first.
ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !waited_) wait();
}

// True means the program has ended or there is nothing to wait for; false means it was still
// running at the deadline. The child is polled before the clock is read, so even a deadline
// already past gets one check.
bool ChildProcess::wait_until(std::chrono::steady_clock::time_point deadline) {
  if (waited_ || pid_ <= 0) return true;
  // Polled: a short sleep at first, so that a quick program is seen at
  // once, longer ones later.
  std::chrono::milliseconds pause{5};
  for (;;) {
    int raw = 0;
    const pid_t done = ::waitpid(pid_, &raw, WNOHANG);
    if (done == pid_) {
      record_end(raw);
      return true;
    }
    // The pid can no longer be waited for, for instance because it was reaped elsewhere. Its real
    // status is lost, so 127 is recorded and later calls return at once.
    if (done < 0 && errno != EINTR) {
      waited_ = true;
      status_ = 127;
      return true;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    // The pause grows 5, 10, 20, 40, 80 and then stays at 100 ms, but is cut to the time left so
    // that the deadline is not overslept.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds{100});
  }
}

void ChildProcess::stop() {
  // This guard matters for more than speed: kill() with -1 would signal every process the user may
  // signal, and a reaped pid may already belong to another program.
  if (waited_ || pid_ <= 0) return;
  // Its process group when it has one of its own, so that what it started
  // ends too; asked first, so that it can remove what it was writing.
  const pid_t target = ::getpgid(pid_) == pid_ ? -pid_ : pid_;
  ::kill(target, SIGTERM);
  if (wait_until(std::chrono::steady_clock::now() + kStopGrace)) return;
  ::kill(target, SIGKILL);
  // SIGKILL cannot be caught or ignored, so a wait without a deadline is acceptable here; it also
  // reaps the child.
  wait();
}

// Folds both kinds of ending into one number, as shells do: exit code 3 gives 3, while death by
// SIGKILL (9) gives 128 + 9 = 137.
void ChildProcess::record_end(int raw) {
  waited_ = true;
  status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
}

int ChildProcess::wait() {
  // Repeated calls return the stored status. With a pid of -1, waitpid would reap any child of
  // this process, so it must not be reached.
  if (waited_ || pid_ <= 0) return status_;
  int raw = 0;
  pid_t done = -1;
  do {
    done = ::waitpid(pid_, &raw, 0);
  } while (done < 0 && errno == EINTR);
  if (done == pid_) {
    record_end(raw);
  } else {
    waited_ = true;
    status_ = 127;
  }
  return status_;
}

}  // namespace host

namespace host {

// Merges the process environment with the context's overlay, where an entry without a value
// removes the variable. The map leaves one entry per name, sorted by name.
std::vector<std::string> environment_for_child() {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string text = *entry;
    // The split is at the first "=", so "OPTS=a=b" keeps "a=b" as its value. Entries without a
    // name are dropped.
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : context().state().env_overlay) {
    if (value)
      variables[name] = *value;
    else
      variables.erase(name);
  }
  std::vector<std::string> out;
  out.reserve(variables.size());
  for (const auto& [name, value] : variables) out.push_back(name + "=" + value);
  return out;
}

namespace {

// A program CFI_spawn started: the child, its path and the time by which
// it must have ended.
struct StartedProgram {
  std::unique_ptr<ChildProcess> child;
  std::string program;
  int seconds = 0;
  std::chrono::steady_clock::time_point deadline;
};

// The legacy argument list and the programs started in this context. A
// program nobody waited for is waited for when the context ends, until its
// time is up; then it is stopped.
struct SpawnState {
  std::vector<std::string> arguments;
  std::map<CFI_process_t, StartedProgram> processes;
  CFI_process_t next = 1;
  std::vector<SpawnRecord> record;
  SpawnState() = default;
  SpawnState(const SpawnState&) = delete;
  SpawnState& operator=(const SpawnState&) = delete;
  // Deadlines are absolute, so waiting for one program also uses up the time of the others; the
  // waits do not add up. Afterwards the ChildProcess destructors find their children already
  // reaped.
  ~SpawnState() {
    for (auto& [id, started] : processes)
      if (!started.child->wait_until(started.deadline)) started.child->stop();
  }
};
SpawnState& process_state() { return context().slot<SpawnState>(); }

int spawn_error(int number) { return CFI_SPAWN_ERROR_BASE + number; }

bool valid_variable_name(const char* name) {
  return name && *name && std::strchr(name, '=') == nullptr;
}

}  // namespace

const std::vector<SpawnRecord>& spawned_programs() { return process_state().record; }
const std::vector<std::string>& legacy_arguments() { return process_state().arguments; }

// Counts programs that have not ended among those fm2301 has not yet collected.
int programs_running() {
  int running = 0;
  for (const auto& [id, started] : process_state().processes) {
    const ChildProcess* child = started.child.get();
    // Asked without reaping, so that fm2301 still learns how it ended.
    siginfo_t info{};
    // With WNOHANG, waitid succeeds even when nothing has ended and then leaves si_pid at 0, which
    // is why info is zeroed beforehand. WNOWAIT leaves the ended child to be reaped later.
    if (child->pid() > 0 && ::waitid(P_PID, static_cast<id_t>(child->pid()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == 0)
      ++running;
  }
  return running;
}

}  // namespace host

// Turns a program name into an absolute path and checks that it can be run. A relative name is
// resolved against the current directory; mode and search have no influence. On refusal *command
// stays null.
int CFI_spawn_format_program_name(const char* program, int /*mode*/, bool /*search*/, char** command) {
  if (!command) return host::spawn_error(EINVAL);
  *command = nullptr;
  const auto refuse = [program](int number, const char* why) {
    const int status = host::spawn_error(number);
    ERROR_note_status_reason(status, std::string("The program \"") + host::excerpt(program ? program : "") + "\" " + why + ".");
    return status;
  };
  if (!program || !*program) return refuse(EINVAL, "has no name");
  const std::size_t length = std::strlen(program);
  // PATH_MAX counts the closing zero byte, so a name of exactly that length is already too long.
  if (length >= PATH_MAX) return refuse(ENAMETOOLONG, "has a name longer than the system allows");
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(program, error);
  if (error) return refuse(EINVAL, "cannot be found");
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return errno == ENAMETOOLONG ? refuse(ENAMETOOLONG, "has a name longer than the system allows")
                                 : refuse(ENOENT, "does not exist");
  // A directory can pass the X_OK test as well, so the regular-file test is needed too.
  if (!S_ISREG(info.st_mode) || ::access(path.c_str(), X_OK) != 0)
    return refuse(EACCES, "is not a program this user may run");
  const std::string text = path.string();
  // The copy lives in the persistent pool, so the caller releases it with SM_free, not with free()
  // or delete.
  char* copy = static_cast<char*>(CMEM_private_alloc_persistent(text.size() + 1, __FILE__, __LINE__));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  *command = copy;
  return 0;
}

void CFI_spawn_initialize_options(CFI_spawn_options_s* options) {
  if (options) *options = CFI_spawn_options_s{};
}

// Records a change for the child's environment; a null value means the variable is withheld. Any
// earlier entry for the name, "NAME=value" or bare "NAME", is removed first, so the last call
// wins.
int CFI_spawn_set_environment(CFI_spawn_options_s* options, const char* name, const char* value) {
  if (!options || !host::valid_variable_name(name)) return host::spawn_error(EINVAL);
  const std::string prefix = std::string(name) + "=";
  auto& entries = options->environment;
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&prefix, name](const std::string& e) { return e.rfind(prefix, 0) == 0 || e == name; }),
                entries.end());
  entries.push_back(value ? prefix + value : std::string(name));
  return 0;
}

// The program receives its path as argv[0], followed by the arguments collected with fm2320. On
// success the caller gets an id for fm2301, not a pid.
int CFI_spawn(const char* command, const CFI_spawn_options_s* options, CFI_process_t* process, int* second) {
  if (second) *second = 0;
  if (!command || command[0] != '/' || !process) return host::spawn_error(EINVAL);
  host::SpawnState& state = host::process_state();
  std::vector<std::string> argv{command};
  argv.insert(argv.end(), state.arguments.begin(), state.arguments.end());
  std::vector<std::string> environment = host::environment_for_child();
  const std::vector<std::string> added = options ? options->environment : std::vector<std::string>{};
  for (const std::string& entry : added) {
    // "NAME=value" sets the variable, a bare "NAME" keeps it from the child.
    const std::size_t equals = entry.find('=');
    // Both forms yield the same prefix: "LANG=C" is cut at 4, and for a bare "LANG" the npos takes
    // the whole entry, giving "LANG=".
    const std::string prefix = entry.substr(0, equals) + "=";
    environment.erase(std::remove_if(environment.begin(), environment.end(),
                                     [&prefix](const std::string& e) { return e.rfind(prefix, 0) == 0; }),
                      environment.end());
    if (equals != std::string::npos) environment.push_back(entry);
  }
  std::unique_ptr<host::ChildProcess> child;
  std::vector<char*> args, env;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  for (const std::string& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
  env.push_back(nullptr);
  // posix_spawn's own error number is what the caller maps; ChildProcess
  // keeps the started program and waits for it at the end at the latest.
  // A limit that cannot be read starts nothing.
  int seconds = 0;
  // Read before the start, so that a refused limit leaves no program running without a deadline.
  if (const int refused = host::program_time_limit(&seconds); refused != 0) return refused;
  // The program runs in a process group of its own, so that stopping it at
  // its time limit stops what it started as well.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 means a group numbered like the child's own pid, which is just what
  // ChildProcess::stop() tests for before it signals the whole group.
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = -1;
  const int failed = ::posix_spawn(&pid, command, nullptr, &attributes, args.data(), env.data());
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) {
    ERROR_note_status_reason(host::spawn_error(failed), std::string("The program \"") + command +
                                                          "\" cannot be started: " + std::strerror(failed));
    return host::spawn_error(failed);
  }
  state.record.push_back({argv, added, options && options->no_wait});
  *process = state.next++;
  // The map now owns the child. Its time runs from here, after the start, not from the moment
  // fm2301 is called.
  state.processes[*process] = host::StartedProgram{host::ChildProcess::adopt(pid), command, seconds,
                                                   std::chrono::steady_clock::now() + std::chrono::seconds(seconds)};
  return 0;
}

void fm2310(int* status) {
  host::process_state().arguments.clear();
  if (status) *status = 0;
}

// Appends one argument, in call order. The length is a byte count, so the text needs no closing
// zero; length 0 adds an empty argument, even with a null text.
void fm2320(const int* kind, const char* text, const int* length, int* status) {
  if (!kind || *kind != 2 || !length || *length < 0 || (*length > 0 && !text)) {
    if (status) *status = -1;
    return;
  }
  host::process_state().arguments.emplace_back(text ? text : "", static_cast<std::size_t>(*length));
  if (status) *status = 0;
}

void fm2301(const CFI_process_t* process, int* status) {
  host::SpawnState& state = host::process_state();
  auto found = process ? state.processes.find(*process) : state.processes.end();
  if (found == state.processes.end()) {
    if (status) *status = host::spawn_error(ESRCH);
    return;
  }
  // Moved out before the erase, which would otherwise destroy the child and wait for it without a
  // limit. A second call with the same id gets ESRCH.
  host::StartedProgram started = std::move(found->second);
  state.processes.erase(found);
  const bool in_time = started.child->wait_until(started.deadline);
  if (!in_time) started.child->stop();
  // The child is already reaped by now, so this just fetches the stored status. The caller sees it
  // negated: exit code 2 becomes -2, and death by signal 9 becomes -137.
  const int ended = started.child->wait();
  const int answer = -ended;
  if (!in_time) {
    ERROR_note_status_reason(answer, "The program \"" + started.program + "\" ran longer than the time limit of " +
                                         std::to_string(started.seconds) + " seconds (" +
                                         host::kProgramTimeLimitVariable + ") and was stopped.");
  } else if (ended != 0) {
    ERROR_note_status_reason(answer, "The program \"" + started.program + "\" ended with the status " +
                                         std::to_string(ended) + ".");
  }
  if (status) *status = answer;
}

namespace host {

// An unset variable gives the default. One that is set but unusable, even if empty, is refused
// rather than replaced by the default, so a mistyped limit does not go unnoticed.
int program_time_limit(int* seconds) {
  *seconds = kProgramSeconds;
  const std::optional<std::string> value = env_get(kProgramTimeLimitVariable);
  if (!value) return 0;
  int read = 0;
  bool digits = !value->empty() && value->size() <= 5;
  for (const char c : *value) {
    if (c < '0' || c > '9') {
      digits = false;
      break;
    }
    // Builds the number digit by digit: "90" goes from 9 to 9 * 10 + 0 = 90. Signs, blanks and
    // decimal points end the loop as non-digits.
    read = read * 10 + (c - '0');
  }
  if (!digits || read < 1 || read > kMaxProgramSeconds) {
    const int refused = spawn_error(EINVAL);
    ERROR_note_status_reason(refused, std::string("The environment variable ") + kProgramTimeLimitVariable + " (\"" +
                                          excerpt(*value) + "\") is not a whole number of seconds from 1 to " +
                                          std::to_string(kMaxProgramSeconds) + "; no program was started.");
    return refused;
  }
  *seconds = read;
  return 0;
}

}  // namespace host
