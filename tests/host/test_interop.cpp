// The interop layer: start-up options from a command line, the companion
// product's file names and their mapping, PDM specs from the
// command line, and callback lists whose functions answer a result.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/callback.hpp"
#include "host/interop.hpp"
#include "host/pdm.hpp"
#include "host_test.hpp"

namespace {

using InteropLayer = host::testing::HostTest;
using host::interop::Option;

// The tests feed tables of inputs to the option parser, the name mapping and the PDM decoder, and
// call lists of functions directly. Options are compared by name and value in order, where an
// option without a value differs from one whose value is empty. Outputs are filled with a marker
// before a call that may fail, which shows that a refused input writes nothing. The callback test
// adds up a global counter to tell which functions ran.
bool same(const std::vector<Option>& a, const std::vector<Option>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || a[i].value != b[i].value) return false;
  return true;
}

TEST_F(InteropLayer, ACommandLineGivesNamesWithTheirValues) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<Option> options;
  };
  // An argument with a leading dash, or a quote and then a dash, opens an option, and the next
  // argument is its value unless it opens one itself. Arguments belonging to no option are
  // dropped. A quoted argument holding both is split at its first blank, so the path keeps its
  // inner blank, and the quotes stay on either half.
  const std::vector<Case> cases = {
      {{"-cam_dv", "/p/a.dvp"}, {{"-cam_dv", "/p/a.dvp"}}},
      {{"-cam_dv", "-x", "v"}, {{"-cam_dv", std::nullopt}, {"-x", "v"}}},
      {{"-cam_dv"}, {{"-cam_dv", std::nullopt}}},
      {{"-cam_dv", ""}, {{"-cam_dv", ""}}},
      {{"stray", "-a", "1", "stray"}, {{"-a", "1"}}},
      {{"\"-cam_dv /p/my part.dvp\""}, {{"\"-cam_dv", "/p/my part.dvp\""}}},
      {{"\"-cam_dv", "/p/a.dvp\""}, {{"\"-cam_dv", "/p/a.dvp\""}}},
  };
  for (const auto& c : cases) {
    const auto options = host::interop::options_from_command_line(c.arguments);
    EXPECT_TRUE(same(options, c.options)) << c.arguments.front();
  }
}

TEST_F(InteropLayer, OptionsAreAskedByIndex) {
  host::interop::set_options({{"-a", "1"}, {"-b", std::nullopt}});
  const INTEROP* interop = host::interop::interop();
  ASSERT_EQ(INTEROP_ask_option_count(interop), 2);
  const char* name = nullptr;
  // Starts as a real string so that the null read back must have been written by the call: an
  // option without a value answers true with a null value.
  const char* value = "unset";
  ASSERT_TRUE(INTEROP_ask_option(interop, 1, &name, &value));
  EXPECT_STREQ(name, "-b");
  EXPECT_EQ(value, nullptr);
  // With two options the valid indexes are 0 and 1; 2 and -1 are refused and must leave this
  // pointer alone.
  name = "kept";
  EXPECT_FALSE(INTEROP_ask_option(interop, 2, &name, &value));
  EXPECT_FALSE(INTEROP_ask_option(interop, -1, &name, &value));
  EXPECT_STREQ(name, "kept");
  EXPECT_EQ(INTEROP_ask_option_count(nullptr), 0);
}

TEST_F(InteropLayer, ForeignNamesMapToTheHostsPartNames) {
  struct Case {
    const char* name;
    bool foreign;
    int status;
    const char* mapped;
  };
  // The ending counts in either case and only at the very end of the name. "/p/.dvp" is recognised
  // as foreign yet cannot be mapped, as nothing stands before the ending. Names that are not
  // foreign pass through as they are, unless the last part of the path is empty.
  const Case cases[] = {
      {"/p/a.dvp", true, 0, "/p/a.prt"},          {"/p/a.DVP", true, 0, "/p/a.prt"},
      {"/p/a.prt", false, 0, "/p/a.prt"},         {"@DB/4711/A", false, 0, "@DB/4711/A"},
      {"/p/a.dvp.txt", false, 0, "/p/a.dvp.txt"}, {"", false, PART_ERROR_BAD_FOREIGN_NAME, "unchanged"},
      {"/p/", false, PART_ERROR_BAD_FOREIGN_NAME, "unchanged"},
      {"/p/.dvp", true, PART_ERROR_BAD_FOREIGN_NAME, "unchanged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CFI_is_drevanto_file(c.name), c.foreign);
    std::string mapped = "unchanged";
    EXPECT_EQ(PART_map_foreign_name(c.name, &mapped), c.status);
    EXPECT_EQ(mapped, c.mapped);
  }
  EXPECT_FALSE(CFI_is_drevanto_file(nullptr));
}

TEST_F(InteropLayer, CommandLinePdmSpecsDecode) {
  struct Case {
    const char* cli;
    int status;
    const char* decoded;
  };
  // A spec needs exactly two parts after @DB, neither of them empty. Blanks around it are cut off
  // and the prefix is put in capitals, so "  @db/4711/A " gives "@DB/4711/A"; a plain path is
  // handed through.
  const Case cases[] = {
      {"@DB/4711/A", 0, "@DB/4711/A"},  {"  @db/4711/A ", 0, "@DB/4711/A"},
      {"/p/a.dvp", 0, "/p/a.dvp"},      {"@DB/4711", ZQMGR_ERROR_BAD_PART_NAME, "unchanged"},
      {"@DB//A", ZQMGR_ERROR_BAD_PART_NAME, "unchanged"},
      {"@DB/4711/", ZQMGR_ERROR_BAD_PART_NAME, "unchanged"},
      {"@DB/a/b/c", ZQMGR_ERROR_BAD_PART_NAME, "unchanged"},
  };
  for (const auto& c : cases) {
    std::string decoded = "unchanged";
    EXPECT_EQ(ZQMGR_decode_cli_part_file(c.cli, &decoded), c.status) << c.cli;
    EXPECT_EQ(decoded, c.decoded) << c.cli;
  }
}

TEST_F(InteropLayer, CharacterCheckingAnswersItsFormerState) {
  EXPECT_TRUE(CFI_is_character_checking_on());
  // Answers 1 because checking was on; the repeated call answers 0, the state the first one left.
  // The last call turns checking on again, so the test ends in the state it found.
  EXPECT_EQ(CFI_enable_character_checking(0), 1);
  EXPECT_EQ(CFI_enable_character_checking(0), 0);
  EXPECT_EQ(CFI_enable_character_checking(1), 0);
  EXPECT_TRUE(CFI_is_character_checking_on());
}

// The three functions add 1, 10 and 100 times the value, so the sum alone tells which of them ran.
int g_interop_seen = 0;
int g_answer = 5;
void* answers_null(int value, void*, void*) {
  g_interop_seen += value;
  return nullptr;
}
void* answers(int value, void*, void*) {
  g_interop_seen += 10 * value;
  return &g_answer;
}
void* never_reached(int value, void*, void*) {
  g_interop_seen += 100 * value;
  return nullptr;
}

TEST_F(InteropLayer, AResultListAnswersTheFirstResultGiven) {
  const int reason = host::define_callback_list("interop test");
  // The counter is global, so it is cleared here for the sums below to hold when the test is
  // repeated in one process.
  g_interop_seen = 0;
  EXPECT_EQ(host::call_result_list(reason, 1, nullptr, nullptr), nullptr) << "no functions";
  CALLBACK_add_function(reason, &answers_null, nullptr);
  CALLBACK_handle_t second = CALLBACK_add_function(reason, &answers, nullptr);
  CALLBACK_add_function(reason, &never_reached, nullptr);
  EXPECT_EQ(CALLBACK_ask_function_count(reason), 3u);
  EXPECT_EQ(host::call_result_list(reason, 1, nullptr, nullptr), &g_answer);
  // 1 from the function that answers null plus 10 from the one that answers; the third would have
  // added 100, so the call stopped at the first result.
  EXPECT_EQ(g_interop_seen, 11);
  CALLBACK_call_list(reason, nullptr);  // result functions are not run by the plain call
  EXPECT_EQ(g_interop_seen, 11);
  CALLBACK_remove_function(second);
  EXPECT_EQ(host::call_result_list(reason, 1, nullptr, nullptr), nullptr);
  // Without the second function the null of the first lets the call go on to the third: 11 + 1 +
  // 100 = 112, and as both answer null, so does the list.
  EXPECT_EQ(g_interop_seen, 112);
  EXPECT_EQ(CALLBACK_add_function(0, &answers, nullptr), nullptr) << "no list";
}

}  // namespace
