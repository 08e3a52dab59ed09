// The new-operation user exit: which operation stands for the new one
// afterwards, the user-created flag, a failing exit undone and reported,
// the traces, an exception in the exit and bad records; and the copy
// callback under its two names.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/callback.hpp"
#include "host/cam/name_iterator.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/loader.hpp"
#include "host_test.hpp"
#include "navigator/ui_setup_edit.hpp"
#include "operation/ui_oper_creation_data.hpp"
#include "operation/ui_oper_user_exit.hpp"
#include "sample_setup.hpp"

namespace oper_user_exit_test {
namespace {

// Slot number under which the tests register their own exit. OPR_run_wjnopr has to call this same
// slot, or the lambdas below would never run.
constexpr int kExit = 15;

// Copies tag and name by value, so the record still carries the old identity after an exit has
// deleted or renamed the operation. That is what lets the run search by name once the tag is
// stale.
OPR_creation_call_data_s record_of(const PARAM* operation) {
  OPR_creation_call_data_s record;
  record.tag = operation->GetTag();
  std::strncpy(record.name, operation->name().c_str(), sizeof record.name - 1);
  return record;
}

// Listens on the operation creation callback list while a test runs and keeps a copy of each
// record the list is called with, so a test can check both what the caller gets back and what
// listeners were told.
class UserExitTest : public host::testing::HostTest {
 protected:
  // Passes this as client data, which is how the static seen() finds its fixture again.
  UserExitTest() {
    reason = creation_list_reason();
    handle = CALLBACK_add_function(reason, &UserExitTest::seen, this);
  }
  // Runs before the members are destroyed, so no callback can reach a reported vector that is
  // already gone.
  ~UserExitTest() override { CALLBACK_remove_function(handle); }
  static int creation_list_reason() { return CALLBACK_ask_reason_number(CALLBACK_OPERATION_CREATION_DATA); }
  // Stores a copy, since the call data belongs to the caller and need not outlive the call.
  static void seen(int, const void* call_data, void* client) {
    static_cast<UserExitTest*>(client)->reported.push_back(*static_cast<const OPR_creation_call_data_s*>(call_data));
  }
  // Both accessors go through the optional on each call, so an exit lambda sees the session that
  // is current when it runs, even after sample.emplace(). They must not be called after
  // sample.reset().
  SETUP& setup() { return sample->setup(); }
  const host::testing::SampleObjects& o() { return sample->objects(); }

  // Optional so that a test can rebuild the sample between cases or drop the setup altogether;
  // in_place builds it at the start.
  std::optional<host::testing::SampleSession> sample{std::in_place};
  int reason = 0;
  CALLBACK_handle_t handle = nullptr;
  std::vector<OPR_creation_call_data_s> reported;
};

TEST_F(UserExitTest, OperationStandingForTheNewOneAfterTheExit) {
  struct Case {
    const char* what;
    std::function<void(SETUP&, const host::testing::SampleObjects&)> exit;
    // A function rather than a value, because the tag of a recreated operation does not exist
    // until the exit has run.
    std::function<std::uint32_t(SETUP&, const host::testing::SampleObjects&)> expected_tag;
  };
  const Case cases[] = {
      {"left alone", [](SETUP&, const auto&) {}, [](SETUP&, const auto& o) { return o.drilling->GetTag(); }},
      {"deleted", [](SETUP& s, const auto& o) { s.remove(o.drilling); },
       [](SETUP& s, const auto&) { return s.members(s.program_root()).back()->GetTag(); }},
      {"recreated",
       [](SETUP& s, const auto& o) {
         // After these two steps the record's tag no longer fits the operation, but its name does:
         // the run has to find the new DRILLING by name.
         s.remove(o.drilling);
         s.create_operation(o.drilling->class_id(), "DRILLING", o.program, o.drill_method, o.workpiece, o.drill_d6);
       },
       [](SETUP& s, const auto&) { return s.find("DRILLING")->GetTag(); }},
  };
  for (const Case& c : cases) {
    // Replaces the session, because the previous case may have deleted DRILLING.
    sample.emplace();
    // Captures the case by reference, so the exit is registered anew in each round.
    host::register_user_exit(kExit, [&](FSPEC*, int*, int*) { c.exit(setup(), o()); });
    OPR_creation_call_data_s record = record_of(o().drilling);
    // Saved here because the run overwrites record.tag.
    const std::uint32_t old_tag = record.tag;
    const int marks = UNDO_ask_mark_count();
    OPR_run_wjnopr(0, &record, nullptr);
    // In the deleted case the name finds nothing, so the last member of the program root stands
    // in. In this sample that is the group PROGRAM, not an operation.
    EXPECT_EQ(record.tag, c.expected_tag(setup(), o())) << c.what;
    if (std::string(c.what) != "left alone") { EXPECT_NE(record.tag, old_tag) << c.what; }
    EXPECT_EQ(UNDO_ask_mark_count(), marks) << c.what << ": the mark is deleted, the changes stay";
    ASSERT_FALSE(reported.empty());
    // The listener got the replaced tag, so the list is called after the record has been updated.
    EXPECT_EQ(reported.back().tag, record.tag) << c.what;
  }
  // The deleted operation stays deleted: the exit's changes are kept.
  EXPECT_EQ(host::user_exit_calls().back().name, "DRILLING");
}

TEST_F(UserExitTest, NoOperationLeftAnswersZero) {
  sample.reset();  // no setup: no operation of the name and no program root
  OPR_creation_call_data_s record;
  // Any nonzero value does: the 0 expected below must then have been written by the run.
  record.tag = 4242;
  std::strcpy(record.name, "GONE");
  OPR_run_wjnopr(0, &record, nullptr);
  EXPECT_EQ(record.tag, 0u);
  // Listeners are called even when there is no operation to hand them.
  ASSERT_EQ(reported.size(), 1u);
}

// The response comes back unchanged in user_exit_answer, whereas user_exit_status receives the
// flag and not the exit's own status. The case with status -2 therefore ends with 0 there, and the
// case with variable 1, response 1 and status 0 ends with 1. A negative response or a negative
// status each keeps the flag at 0.
TEST_F(UserExitTest, UserCreatedFlagNeedsTheVariableAndASuccessfulExit) {
  const struct {
    std::optional<std::string> variable;
    int response;
    int status;
    int flag;
  } cases[] = {
      {std::nullopt, 1, 0, 0}, {"1", 1, 0, 1}, {"", 0, 0, 1}, {"1", -1, 0, 0}, {"1", 0, -2, 0},
  };
  for (const auto& c : cases) {
    // Must be in place before the run and lasts for one round, so no case inherits the variable of
    // the one before.
    host::ScopedEnv env("USER_CREATE_OPER", c.variable);
    host::register_user_exit(kExit, [&](FSPEC*, int* response, int* status) {
      *response = c.response;
      *status = c.status;
    });
    OPR_creation_call_data_s record = record_of(o().cavity_mill);
    // Queued ahead of the run, because the message opens and waits for its answer inside it.
    if (c.status < 0) ui.answer("OK");  // the status is reported
    OPR_run_wjnopr(0, &record, nullptr);
    EXPECT_EQ(record.user_exit_answer, c.response) << c.response << " " << c.status;
    EXPECT_EQ(record.user_exit_status, c.flag) << c.response << " " << c.status;
  }
  EXPECT_EQ(reported.size(), std::size(cases)) << "the list runs for failed exits too";
}

TEST_F(UserExitTest, FailingExitIsUndoneReportedAndStillListed) {
  // The response is -1 in both rounds, which alone makes the exit fail. The status decides whether
  // the user is told: 0 stays silent, -7 brings up a message.
  for (int status : {0, -7}) {
    host::register_user_exit(kExit, [&](FSPEC*, int* response, int* out_status) {
      // A visible change for the undo to take back; without it the name check below would prove
      // nothing.
      o().cavity_mill->set_name("CHANGED_BY_EXIT");
      *response = -1;
      *out_status = status;
    });
    OPR_creation_call_data_s record = record_of(o().cavity_mill);
    // Messages add up over the rounds, so the check counts from here: none more for status 0, one
    // more for -7.
    const std::size_t messages = ui.messages().size();
    if (status < 0) ui.answer("OK");
    reported.clear();
    OPR_run_wjnopr(0, &record, nullptr);
    EXPECT_EQ(o().cavity_mill->name(), "CAVITY_MILL") << status;
    EXPECT_EQ(record.user_exit_answer, -1);
    // Undo brings back the same object under the same tag, so the record still fits it.
    EXPECT_EQ(record.tag, o().cavity_mill->GetTag());
    ASSERT_EQ(reported.size(), 1u);
    ASSERT_EQ(ui.messages().size(), messages + (status < 0 ? 1 : 0));
    if (status < 0) {
      EXPECT_EQ(ui.messages().back().title, "Error");
      EXPECT_EQ(ui.messages().back().lines.back(), "Error Code -7");
    }
  }
}

TEST_F(UserExitTest, TracesWhenBothDeveloperFlagsAreOn) {
  host::register_user_exit(kExit, [&](FSPEC*, int* response, int*) {
    setup().remove(o().drilling);
    *response = 1;
  });
  // Builds the record before the capture starts, so the returned text holds just what the run
  // prints.
  auto run = [&] {
    OPR_creation_call_data_s record = record_of(o().drilling);
    ::testing::internal::CaptureStdout();
    OPR_run_wjnopr(0, &record, nullptr);
    return ::testing::internal::GetCapturedStdout();
  };
  ctx().setDebugFlag("cam_oper_template", true);
  EXPECT_EQ(run(), "") << "one flag is not enough";

  ctx().setDebugFlag("cam_group", true);
  // The silent first run deleted DRILLING all the same, so a new sample is needed. The expected
  // tags are read after this line and before the second run, which deletes it again.
  sample.emplace();  // DRILLING again
  const std::uint32_t new_tag = o().drilling->GetTag();
  const std::uint32_t new_last = o().program->GetTag();
  const std::size_t log_before = ctx().log().size();
  const std::string out = run();
  std::vector<std::string> lines;
  std::istringstream stream(out);
  for (std::string line; std::getline(stream, line);) {
    // Each line starts with source file and line number, ending in "): ". The three characters are
    // skipped with the prefix, so the expected texts don't depend on line numbers.
    const std::size_t at = line.find("): ");
    ASSERT_NE(at, std::string::npos) << line;
    EXPECT_NE(line.find("ui_oper_user_exit.cpp("), std::string::npos) << line;
    lines.push_back(line.substr(at + 3));
  }
  const std::vector<std::string> expected = {
      "-> Executing User Exit wjnopr for an operation (DRILLING)",
      "   Operation tag " + std::to_string(new_tag),
      "*****   New operation DRILLING has been deleted",
      "*****   Return the last operation in TASK_root",
      "-> Return the last operation " + std::to_string(new_last) + "(PROGRAM) in TASK_root object",
      "-> Exiting User Exit wjnopr for an operation (DRILLING)",
      "   Operation tag " + std::to_string(new_last) + ",  UserExit return code is 1",
  };
  EXPECT_EQ(lines, expected);
  // Counted as a difference, because the log may already hold entries from building the sample.
  EXPECT_EQ(ctx().log().size() - log_before, expected.size()) << "each line goes to the system log too";
}

TEST_F(UserExitTest, ExceptionUndoesDeletesTheMarkAndRaisesTheSevereError) {
  host::register_user_exit(kExit, [&](FSPEC*, int*, int*) {
    // Renames first, so that there is something to undo when the error comes.
    o().cavity_mill->set_name("CHANGED_BY_EXIT");
    host::cam::fail_name_iteration("lookup failed");
  });
  OPR_creation_call_data_s record = record_of(o().cavity_mill);
  const int marks = UNDO_ask_mark_count();
  try {
    OPR_run_wjnopr(0, &record, nullptr);
    // Reached just when nothing was thrown; the mark and name checks after the handler need the
    // error to have been raised.
    FAIL() << "no error raised";
  } catch (const host::Error& error) {
    EXPECT_TRUE(error.severe());
    EXPECT_NE(error.message().find("lookup failed"), std::string::npos) << error.message();
    EXPECT_NE(error.file().find("ui_oper_user_exit.cpp"), std::string::npos);
  }
  EXPECT_EQ(o().cavity_mill->name(), "CAVITY_MILL");
  EXPECT_EQ(UNDO_ask_mark_count(), marks);
  // Unlike an exit that fails by its response, one that ends in an exception never reaches the
  // callback list.
  EXPECT_TRUE(reported.empty());
}

TEST_F(UserExitTest, BadRecords) {
  OPR_creation_call_data_s no_tag = record_of(o().cavity_mill);
  no_tag.tag = 0;
  OPR_creation_call_data_s no_name = record_of(o().cavity_mill);
  no_name.name[0] = '\0';
  // The cast gives the null pointer the same type as its neighbours, without which the braced list
  // would not compile.
  for (OPR_creation_call_data_s* bad : {&no_tag, &no_name, static_cast<OPR_creation_call_data_s*>(nullptr)}) {
    try {
      OPR_run_wjnopr(0, bad, nullptr);
      FAIL() << "accepted";
    } catch (const host::Error& error) {
      EXPECT_EQ(error.message(), "Invalid operation encountered");
    }
  }
  // The record is checked before anything else happens: neither the exit nor the list has been
  // called for the three bad ones.
  EXPECT_TRUE(host::user_exit_calls().empty());
  EXPECT_TRUE(reported.empty());

  // A name filling the whole record without its end is cut at 132 characters.
  OPR_creation_call_data_s long_name = record_of(o().cavity_mill);
  // Overwrites the terminating zero too, so the run has to limit the length itself.
  std::memset(long_name.name, 'N', sizeof long_name.name);
  OPR_run_wjnopr(0, &long_name, nullptr);
  ASSERT_EQ(host::user_exit_calls().size(), 1u);
  EXPECT_EQ(host::user_exit_calls().back().name, std::string(132, 'N'));
}

TEST(UserExitCopy, OneFunctionTwoNames) {
  for (CALLBACK_function_t copy : {&UI_OPER_creation_data_cb, &OPR_copy_user_exit_result_cb}) {
    // Zeroed, so the ones checked below can only come from the copy.
    UI_SETUP_creation_data_s receiver{};
    OPR_creation_call_data_s record;
    record.user_exit_answer = 1;
    record.user_exit_status = 1;
    copy(0, &record, &receiver);
    EXPECT_EQ(receiver.user_exit_answer, 1);
    EXPECT_EQ(receiver.user_exit_status, 1);
  }
  // Compares addresses, since two separate functions with the same behaviour would pass the loop
  // above.
  EXPECT_EQ(reinterpret_cast<void*>(&UI_OPER_creation_data_cb), reinterpret_cast<void*>(&OPR_copy_user_exit_result_cb));
}

}  // namespace
}  // namespace oper_user_exit_test
