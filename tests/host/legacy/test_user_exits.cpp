// User exits by number: what the site's exit sets comes back; an exit that
// is not offered answers the documented default.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "host/legacy/user_exits.hpp"
#include "host/loader.hpp"
#include "host_test.hpp"

namespace {

using LegacyUserExits = host::testing::HostTest;

// The longest name a record holds.
constexpr int kLimit = static_cast<int>(sizeof(FSPEC{}.text)) - 1;

FSPEC record(const std::string& text) {
  FSPEC made{};
  FSPEC_set(&made, text);
  return made;
}

TEST_F(LegacyUserExits, ResponseStatusAndNameComeBackAsTheExitSetThem) {
  struct Case {
    int number;
    int response;
    int status;
    const char* renamed;  // null: the exit leaves the name
  };
  const Case cases[] = {
      {25, 2, 0, "/work/parts/site.cls"},
      {49, 1, 0, nullptr},
      {50, -1, -7, nullptr},
      {51, 0, 3, "out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    std::string seen;
    // The exit holds references to c and seen, which end with this pass of the loop, so it must
    // not be called later; the rows use different numbers.
    host::register_user_exit(c.number, [&](FSPEC* name, int* response, int* status) {
      // Taken by the record's length, not up to the terminator, so a length that disagrees with
      // the text shows up.
      seen.assign(name->text, static_cast<std::size_t>(name->length));
      *response = c.response;
      *status = c.status;
      if (c.renamed) FSPEC_set(name, c.renamed);
    });
    FSPEC name = record("plate.cls");
    int response = -1;
    int status = 0;
    ufexit(&c.number, &name, &response, &status);
    EXPECT_EQ(seen, "plate.cls");
    EXPECT_EQ(response, c.response);
    EXPECT_EQ(status, c.status);
    EXPECT_STREQ(name.text, c.renamed ? c.renamed : "plate.cls");
    ASSERT_FALSE(host::user_exit_calls().empty());
    EXPECT_EQ(host::user_exit_calls().back().number, c.number);
    EXPECT_TRUE(host::user_exit_calls().back().found);
  }
}

TEST_F(LegacyUserExits, AnExitNotOfferedAnswersZeroAndKeepsStatusAndName) {
  // Another number has an exit, so a lookup that ignored the number would answer 5 here.
  host::register_user_exit(49, [](FSPEC*, int* response, int*) { *response = 5; });
  const int missing = 25;
  // With no exit found, ufexit writes the response but leaves the status as it came, which a
  // status of 0 alone could not show.
  for (const int given_status : {0, 9}) {
    SCOPED_TRACE(given_status);
    FSPEC name = record("plate.cls");
    int response = -1;
    int status = given_status;
    ufexit(&missing, &name, &response, &status);
    EXPECT_EQ(response, 0) << "nothing done, go on";
    EXPECT_EQ(status, given_status) << "the caller's status comes back";
    EXPECT_STREQ(name.text, "plate.cls");
    EXPECT_FALSE(host::user_exit_calls().back().found);
  }
  // Withdrawn, exit 49 is not offered either.
  host::register_user_exit(49, nullptr);
  const int withdrawn = 49;
  FSPEC name = record("x");
  int response = -1;
  int status = 0;
  ufexit(&withdrawn, &name, &response, &status);
  EXPECT_EQ(response, 0);
}

TEST_F(LegacyUserExits, NewOperationExitGivesReturnCodeAndStatus) {
  const int exit_15 = 15;
  // Unlike ufexit, wjexit replaces the status when no exit is found: both -9 must become 0.
  int rc = -9;
  int status = -9;
  wjexit(&exit_15, "PLANAR_MILL_1", &rc, &status);
  EXPECT_EQ(rc, 0) << "no exit: return code 0";
  EXPECT_EQ(status, 0) << "no exit: status 0";

  std::string seen;
  host::register_user_exit(15, [&](FSPEC* name, int* response, int* st) {
    seen = name->text;
    *response = -1;
    *st = -4;
    // The exit works on a record, and what it writes there must not reach the caller's name, which
    // comes in as constant text.
    FSPEC_set(name, "changed");
  });
  const char name[] = "PLANAR_MILL_1";
  wjexit(&exit_15, name, &rc, &status);
  EXPECT_EQ(seen, "PLANAR_MILL_1");
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(status, -4);
  EXPECT_STREQ(name, "PLANAR_MILL_1") << "the caller's name is not the exit's to change";
}

TEST_F(LegacyUserExits, FailingExitsAndNamesThatDoNotFitGiveTheirStatus) {
  const int number = 50;
  // The exception has to stop inside ufexit and become USER_EXIT_FAILED; if it passed through, the
  // test would fail at the call.
  host::register_user_exit(number, [](FSPEC*, int*, int*) { throw std::runtime_error("site exit crashed"); });
  FSPEC name = record("a.cls");
  int response = -1;
  int status = 0;
  ufexit(&number, &name, &response, &status);
  EXPECT_EQ(status, USER_EXIT_FAILED);

  // An exit that leaves a length beyond the record: the given name is kept.
  host::register_user_exit(number, [](FSPEC* n, int* r, int*) {
    n->length = 5000;
    *r = 1;
  });
  status = 0;
  ufexit(&number, &name, &response, &status);
  EXPECT_EQ(status, USER_EXIT_BAD_NAME);
  // Length and text must agree again: 5 is the length of "a.cls", not the 5000 that the exit left.
  EXPECT_EQ(name.length, 5);
  EXPECT_STREQ(name.text, "a.cls");

  // A record whose length is already bad: the exit does not run.
  bool ran = false;
  int seen_length = 0;
  host::register_user_exit(number, [&](FSPEC* n, int*, int*) {
    ran = true;
    seen_length = n->length;
  });
  // The nearest bad lengths on either side: one below an empty name, and one more than leaves room
  // for the terminator.
  for (const int bad : {-1, kLimit + 1}) {
    SCOPED_TRACE(bad);
    name.length = bad;
    status = 0;
    ufexit(&number, &name, &response, &status);
    EXPECT_EQ(status, USER_EXIT_BAD_NAME);
    EXPECT_FALSE(ran);
  }

  // wjexit: a name longer than a record is not cut.
  int rc = 0;
  // The same exit is still registered, so ran staying false shows that wjexit refused the name
  // before running it.
  wjexit(&number, std::string(kLimit + 1, 'N').c_str(), &rc, &status);
  EXPECT_EQ(status, USER_EXIT_BAD_NAME);
  EXPECT_FALSE(ran);
  wjexit(&number, std::string(kLimit, 'N').c_str(), &rc, &status);
  // The exit sets no status and the variable still held USER_EXIT_BAD_NAME, so the 0 must come
  // from wjexit itself.
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(ran) << "a name that fills the record exactly is run";
  EXPECT_EQ(seen_length, kLimit) << "whole, not cut";
}

}  // namespace
