#include "host/process.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "host/error.hpp"

namespace host {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  if (argv.empty() || argv[0].empty() || argv[0].front() != '/')
    ERROR_raise(kProcessError, __FILE__, __LINE__, "a program is started by its absolute path");
  std::vector<char*> args, env;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  for (const std::string& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
  env.push_back(nullptr);
  const int failed = ::posix_spawn(&pid_, argv[0].c_str(), nullptr, nullptr, args.data(), env.data());
  if (failed != 0) {
    pid_ = -1;
    ERROR_raise(kProcessError, __FILE__, __LINE__,
                "the program \"" + argv[0] + "\" cannot be started: " + std::strerror(failed));
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !waited_) wait();
}

int ChildProcess::wait() {
  if (waited_ || pid_ <= 0) return status_;
  int raw = 0;
  pid_t done = -1;
  do {
    done = ::waitpid(pid_, &raw, 0);
  } while (done < 0 && errno == EINTR);
  waited_ = true;
  if (done == pid_) status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
  else status_ = 127;
  return status_;
}

}  // namespace host
