// User functions run from the host's in-process table of user libraries:
// the answers of the runner, the record handed over, loading and unloading,
// and the new-operation user exit that reports to "operation_creation_data".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/callback.hpp"
#include "host/cam/operation.hpp"
#include "host/loader.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace user_functions_test {

using ::testing::ElementsAre;

// Drives user functions through WJEXIT_run_user_function and OPR_run_wjnopr, with lambdas
// registered under a library and an entry name in place of real libraries. The fixture registers
// one entry that records the text it was given and one that throws, and the tests compare the
// runner's result with the code left in rc. The unload callback receives only a library name, so
// its reports go into this namespace-level vector, which the fixture clears before each test.
std::vector<std::string> unloaded;
void note_unload(const char* library) { unloaded.emplace_back(library); }

class UserFunctionsTest : public host::testing::HostTest {
 protected:
  UserFunctionsTest() {
    unloaded.clear();
    host::register_user_function("libexits", "wjusr", [this](FSPEC* spec, int* rc) {
      // Builds the string from the record's length field, so the check on seen covers length as
      // well as text.
      seen = std::string(spec->text, static_cast<std::size_t>(spec->length));
      *rc = answer;
    });
    host::register_user_function("libexits", "wjfail", [](FSPEC*, int* rc) {
      *rc = 5;
      throw std::runtime_error("the user function failed");
    });
  }
  std::string seen;
  int answer = 0;
};

TEST_F(UserFunctionsTest, TheRunnerAnswersWhetherTheFunctionRan) {
  struct Case {
    const char* library;
    const char* entry;
    int result;
    int rc;
  };
  answer = 7;
  // rc starts at -99 in each case, which tells "set to 0" from "left alone": a missing library or
  // entry writes 0, while a null entry is refused before rc is touched and keeps -99.
  const Case cases[] = {
      {"libexits", "wjusr", WJEXIT_OK, 7},
      {"libexits", "wjfail", WJEXIT_FUNCTION_FAILED, 5},  // what it set before it failed
      {"libexits", "wjnopr", WJEXIT_NO_ENTRY, 0},
      {"libother", "wjusr", WJEXIT_NO_LIBRARY, 0},
      {nullptr, "wjusr", WJEXIT_NO_LIBRARY, 0},
      {"libexits", nullptr, WJEXIT_BAD_ARGUMENTS, -99},
  };
  for (const Case& c : cases) {
    FSPEC spec{};
    FSPEC_set(&spec, "CAVITY_MILL");
    int rc = -99;
    EXPECT_EQ(WJEXIT_run_user_function(c.library, &spec, &rc, c.entry, nullptr, false), c.result)
        << (c.library ? c.library : "null") << " " << (c.entry ? c.entry : "null");
    EXPECT_EQ(rc, c.rc) << (c.entry ? c.entry : "null");
  }
  int rc = 0;
  EXPECT_EQ(WJEXIT_run_user_function("libexits", nullptr, &rc, "wjusr", nullptr, false), WJEXIT_BAD_ARGUMENTS);
  // Six calls from the table and the one with a null record make seven, so refused calls are
  // logged too.
  ASSERT_EQ(host::user_function_calls().size(), 7u);
  EXPECT_EQ(host::user_function_calls()[0].spec, "CAVITY_MILL");
  EXPECT_EQ(seen, "CAVITY_MILL");
}

TEST_F(UserFunctionsTest, TheRecordHoldsTheTextCutToItsSize) {
  FSPEC spec{};
  // Of 300 characters 259 are kept, in text[0] to text[258], which leaves text[259] for the
  // terminator.
  EXPECT_EQ(FSPEC_set(&spec, std::string(300, 'x')), 259);
  EXPECT_EQ(spec.text[259], '\0');
  EXPECT_EQ(FSPEC_set(&spec, "OP"), 2);
  EXPECT_STREQ(spec.text, "OP");
}

TEST_F(UserFunctionsTest, ALibraryIsLoadedOnFirstUseAndUnloadedWhenAsked) {
  FSPEC spec{};
  int rc = 0;
  EXPECT_FALSE(host::user_library_loaded("libexits"));
  WJEXIT_run_user_function("libexits", &spec, &rc, "wjusr", note_unload, false);
  EXPECT_TRUE(host::user_library_loaded("libexits"));
  WJEXIT_run_user_function("libexits", &spec, &rc, "wjusr", note_unload, true);
  EXPECT_FALSE(host::user_library_loaded("libexits"));
  WJEXIT_run_user_function("libother", &spec, &rc, "wjusr", note_unload, true);  // never loaded
  // One entry from three calls given note_unload: the first did not ask for unloading, and the
  // last named a library that was never loaded.
  EXPECT_THAT(unloaded, ElementsAre("libexits"));
  // Registering null under an existing name takes the entry away, so the runner answers
  // WJEXIT_NO_ENTRY instead of calling a null function.
  host::register_user_function("libexits", "wjusr", nullptr);
  EXPECT_EQ(WJEXIT_run_user_function("libexits", &spec, &rc, "wjusr", nullptr, false), WJEXIT_NO_ENTRY);
}

// Copies the record out through the client pointer, so the test can read it after the callback has
// returned.
void keep_call_data(int, const void* call_data, void* client) {
  *static_cast<OPR_creation_call_data_s*>(client) = *static_cast<const OPR_creation_call_data_s*>(call_data);
}

TEST_F(UserFunctionsTest, TheNewOperationExitReportsItsAnswerAndStatus) {
  host::testing::SampleSession sample;
  // No case expects -7, so if the callback did not fire in the first case, the checks there would
  // fail.
  OPR_creation_call_data_s reported{-7, -7};
  const int reason = CALLBACK_ask_reason_number(CALLBACK_OPERATION_CREATION_DATA);
  CALLBACK_handle_t handle = CALLBACK_add_function(reason, keep_call_data, &reported);
  struct Case {
    const char* library;
    int rc;
    int answer;
    int status;
  };
  host::register_user_function("libnew", "wjnopr", [this](FSPEC* spec, int* rc) {
    seen = spec->text;
    *rc = answer;
  });
  // What the exit sets, such as -1 or 5, is passed on unchanged with status 0. With a null library
  // the answer is 0 and the status stays 0, but libexits has no wjnopr entry, so its answer of 0
  // comes with WJEXIT_NO_ENTRY.
  const Case cases[] = {{"libnew", 1, 1, 0},    {"libnew", -1, -1, 0}, {"libnew", 0, 0, 0},
                        {"libnew", 5, 5, 0},    {nullptr, 1, 0, 0},    {"", 1, 0, 0},
                        {"libexits", 1, 0, WJEXIT_NO_ENTRY}};
  for (const Case& c : cases) {
    answer = c.rc;
    EXPECT_EQ(OPR_run_wjnopr(sample.objects().drilling, c.library), c.answer);
    EXPECT_EQ(reported.user_exit_answer, c.answer);
    EXPECT_EQ(reported.user_exit_status, c.status);
  }
  EXPECT_EQ(seen, "DRILLING");
  // The callback holds a pointer to the local variable reported, so it must be removed before the
  // test returns.
  CALLBACK_remove_function(handle);
}

}  // namespace user_functions_test
