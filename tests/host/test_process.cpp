// Programs the host starts for the legacy modules (the converter, a
// postprocessor) run for a limited time: one still running at its limit is
// stopped (what it started too), its status says so and the reason names
// the program and the limit; a limit that is no number starts nothing; a
// program nobody waited for is stopped at its limit when the context ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/context.hpp"
#include "host/env.hpp"
#include "host/file.hpp"
#include "host/last_error.hpp"
#include "host/pool.hpp"
#include "host/process.hpp"
#include "host/toolkit/scripted_driver.hpp"
#include "host_test.hpp"
#include "text_files.hpp"

namespace {

class ProcessLimitTest : public host::testing::HostTest {};

// Starts /bin/sh with the script as its argument: the process, or 0.
CFI_process_t start_shell(const std::string& script) {
  int status = 0;
  fm2310(&status);
  for (const std::string& argument : {std::string("-c"), script}) {
    const int kind = 2, length = static_cast<int>(argument.size());
    fm2320(&kind, argument.c_str(), &length, &status);
  }
  CFI_spawn_options_s options;
  CFI_spawn_initialize_options(&options);
  CFI_process_t process = 0;
  int second = 0;
  return CFI_spawn("/bin/sh", &options, &process, &second) == 0 ? process : 0;
}

TEST_F(ProcessLimitTest, AProgramStillRunningAtItsLimitIsStoppedAndTheReasonNamesItAndTheLimit) {
  host::ScopedEnv limit(host::kProgramTimeLimitVariable, "1");
  struct Case {
    const char* script;
    int status;  // as fm2301 answers it
  };
  const Case cases[] = {
      {"sleep 60", -(128 + SIGTERM)},
      {"trap '' TERM; while :; do :; done", -(128 + SIGKILL)},  // deaf to the request: killed after the grace
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const auto started = std::chrono::steady_clock::now();
    const CFI_process_t process = start_shell(c.script);
    ASSERT_NE(process, 0);
    int status = 0;
    fm2301(&process, &status);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(status, c.status);
    EXPECT_GE(took, std::chrono::seconds(1));
    EXPECT_LT(took, std::chrono::seconds(20));
    EXPECT_EQ(ERROR_take_status_reason(status),
              "The program \"/bin/sh\" ran longer than the time limit of 1 seconds (ZQII_CAM_POST_RUN_LIMIT) and was "
              "stopped.");
    EXPECT_EQ(ERROR_take_status_reason(status), "") << "a reason is taken once";
  }
  // What the program started is stopped with it.
  const std::string pid_file = (host::temp_directory() / "grandchild").string();
  const CFI_process_t parent = start_shell("sleep 60 & echo $! > '" + pid_file + "'; wait");
  ASSERT_NE(parent, 0);
  int status = 0;
  fm2301(&parent, &status);
  EXPECT_EQ(status, -(128 + SIGTERM));
  const pid_t grandchild = static_cast<pid_t>(std::stol(host::testing::read_text_file(pid_file)));
  ASSERT_GT(grandchild, 0);
  // Gone, or ended and only not yet reaped (a zombie, "Z" in its state).
  const auto ended = [grandchild] {
    if (::kill(grandchild, 0) != 0) return true;
    const std::string stat = host::testing::read_text_file("/proc/" + std::to_string(grandchild) + "/stat");
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
  };
  bool gone = false;
  for (int i = 0; i < 100 && !gone; ++i) {
    gone = ended();
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(gone) << "the program's own child was stopped too";
}

TEST_F(ProcessLimitTest, AProgramThatEndsInTimeAnswersItsStatusWithItsReason) {
  const CFI_process_t fine = start_shell("exit 0");
  int status = -1;
  fm2301(&fine, &status);
  EXPECT_EQ(status, 0);
  const CFI_process_t failing = start_shell("exit 3");
  fm2301(&failing, &status);
  EXPECT_EQ(status, -3);
  EXPECT_EQ(ERROR_take_status_reason(-3), "The program \"/bin/sh\" ended with the status 3.");
}

TEST_F(ProcessLimitTest, ALimitThatIsNoNumberStartsNothingAndSaysWhy) {
  for (const char* bad : {"", "ten", "0", "86401", "1.5"}) {
    SCOPED_TRACE(bad);
    host::ScopedEnv limit(host::kProgramTimeLimitVariable, bad);
    const std::size_t before = host::spawned_programs().size();
    EXPECT_EQ(start_shell("exit 0"), 0);
    EXPECT_EQ(host::spawned_programs().size(), before) << "nothing was started";
    EXPECT_NE(ERROR_take_status_reason(CFI_SPAWN_ERROR_BASE + EINVAL).find("ZQII_CAM_POST_RUN_LIMIT"),
              std::string::npos);
  }
}

TEST_F(ProcessLimitTest, AProgramThatCannotBeStartedSaysWhyInWords) {
  char* command = nullptr;
  const int missing = CFI_spawn_format_program_name("/no/such/postprocessor", 3, false, &command);
  EXPECT_EQ(missing, CFI_SPAWN_ERROR_BASE + ENOENT);
  EXPECT_EQ(command, nullptr);
  EXPECT_EQ(ERROR_take_status_reason(missing), "The program \"/no/such/postprocessor\" does not exist.");
  const int directory = CFI_spawn_format_program_name("/tmp", 3, false, &command);
  EXPECT_EQ(directory, CFI_SPAWN_ERROR_BASE + EACCES);
  EXPECT_EQ(ERROR_take_status_reason(directory), "The program \"/tmp\" is not a program this user may run.");
}

// A context that ends stops the program nobody waited for at its limit,
// rather than waiting for it for ever.
TEST(ProcessLimitEnd, TheEndOfAContextStopsAProgramNobodyWaitedForAtItsLimit) {
  host::ScriptedDriver driver;
  const auto started = std::chrono::steady_clock::now();
  {
    host::ScopedHost scoped(driver);
    host::ScopedEnv limit(host::kProgramTimeLimitVariable, "1");
    ASSERT_NE(start_shell("sleep 60"), 0);
    EXPECT_EQ(host::programs_running(), 1);
  }
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_GE(took, std::chrono::seconds(1));
  EXPECT_LT(took, std::chrono::seconds(20));
}

}  // namespace
