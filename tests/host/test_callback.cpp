// Named callback lists: the host's lists and their reason numbers, adding,
// calling and removing functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/callback.hpp"
#include "host_test.hpp"

namespace {

class CallbackTest : public host::testing::HostTest {};

// One run of a callback as record() saw it. The call data is kept as an address to compare, not to
// read, since it may point to a caller's local.
struct Call {
  int reason;
  const void* call_data;
  std::string who;
};
// Shared by the tests and not emptied by the fixture, so a test clears it just before the calls it
// wants to count.
std::vector<Call> g_calls;

// Builds a string from the client data, which must therefore be a terminated text and not null.
// The tests pass char arrays because the parameter is a pointer to non-const.
void record(int reason, const void* call_data, void* client_data) {
  g_calls.push_back({reason, call_data, static_cast<const char*>(client_data)});
}

// Callers may rely on these numbers, so a list inserted in the middle of the host's table would
// break them. The jump from 19 to 30 is part of the rule: the numbers 25 and 26 are given out by
// their own functions below.
TEST_F(CallbackTest, TheHostsListsHaveFixedReasonNumbersAndUnknownNamesNone) {
  const struct {
    const char* name;
    int reason;
  } lists[] = {
      {"ONT item selection", 1},   {"ONT item deselection", 2},
      {"setup_paste", 3},          {"setup_generate_tool_paths", 4},
      {"operation_ok_exit", 5},    {"operation_creation_data", 6},
      {"begin file operation", 7}, {"end file operation", 8},
      {"close part", 9},           {"journal end", 10},
      {"start save as", 11},       {"post_user_undo", 12},
      {"replay_tool_path", 13},    {"objects hidden", 14},
      {"objects shown", 15},       {"Feature observes less", 16},
      {"ZQUI: begin file operation cb", 17}, {"ZQUI: end file operation cb", 18},
      {"OCC create part occurrence", 19}, {"PART load any part", 30},
  };
  for (const auto& l : lists) EXPECT_EQ(CALLBACK_ask_reason_number(l.name), l.reason) << l.name;
  EXPECT_EQ(ZQUI_UNDO_ask_post_user_undo_reason(), 12);
  // The fixed reasons 18 and 19 are the hidden and shown lists; no other fixed number names a list.
  EXPECT_EQ(ZQ_REASON_ask_reason_number(18), 14);
  EXPECT_EQ(ZQ_REASON_ask_reason_number(19), 15);
  for (int other : {0, 17, 20, -18}) EXPECT_EQ(ZQ_REASON_ask_reason_number(other), 0) << other;
  EXPECT_EQ(OCC_create_part_occ_reason(), 19);
  EXPECT_EQ(OCC_chg_comp_dsp_status_reason(), 25);
  EXPECT_EQ(PART_open_as_part_reason(), 26);
  EXPECT_EQ(PART_load_any_part_reason(), 30);
  {
    // A second host context must hand out the same numbers. The braces end it before the checks
    // that follow.
    host::ScopedHost fresh(ui);
    for (const auto& l : lists) EXPECT_EQ(CALLBACK_ask_reason_number(l.name), l.reason) << "fresh context: " << l.name;
  }
  // The first name differs from a known list in letter case alone, so names are matched exactly.
  // The second is defined by a later test and must not be known here.
  for (const char* unknown : {"ont item selection", "QY_QUELVARD_CAM", ""})
    EXPECT_EQ(CALLBACK_ask_reason_number(unknown), 0) << unknown;
  EXPECT_EQ(CALLBACK_ask_reason_number(nullptr), 0);
  char client[] = "nobody";
  // Zero, a number without a list and a null function are each refused with a null handle instead
  // of a registration.
  EXPECT_EQ(CALLBACK_add_function(0, record, client), nullptr);
  EXPECT_EQ(CALLBACK_add_function(99, record, client), nullptr);
  EXPECT_EQ(CALLBACK_add_function(1, static_cast<CALLBACK_function_t>(nullptr), client), nullptr);
  g_calls.clear();
  CALLBACK_call_list(0, nullptr);
  CALLBACK_call_list(99, nullptr);
  EXPECT_TRUE(g_calls.empty());
}

// Functions run in the order they were added, and adding to one list leaves the other alone.
// Removing the first handle leaves the second function working.
TEST_F(CallbackTest, AListRunsItsFunctionsInOrderWithTheirClientData) {
  const int selection = CALLBACK_ask_reason_number(CALLBACK_ONT_ITEM_SELECTION);
  const int deselection = CALLBACK_ask_reason_number(CALLBACK_ONT_ITEM_DESELECTION);
  char first[] = "first", second[] = "second", other[] = "other";
  CALLBACK_handle_t a = CALLBACK_add_function(selection, record, first);
  CALLBACK_handle_t b = CALLBACK_add_function(selection, record, second);
  CALLBACK_add_function(deselection, record, other);
  EXPECT_EQ(CALLBACK_ask_function_count(selection), 2u);
  g_calls.clear();
  const int event = 83;
  CALLBACK_call_list(selection, &event);
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].who, "first");
  EXPECT_EQ(g_calls[1].who, "second");
  EXPECT_EQ(g_calls[0].reason, selection);
  // Compares addresses: the function gets the caller's own pointer, not a copy of the event.
  EXPECT_EQ(g_calls[1].call_data, &event);
  CALLBACK_remove_function(a);
  CALLBACK_remove_function(a);  // twice: ignored
  CALLBACK_remove_function(nullptr);
  g_calls.clear();
  CALLBACK_call_list(selection, nullptr);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].who, "second");
  CALLBACK_remove_function(b);
  EXPECT_EQ(CALLBACK_ask_function_count(selection), 0u);
  EXPECT_EQ(CALLBACK_ask_function_count(deselection), 1u);
}

// Held outside the function because the handle exists only once CALLBACK_add_function has
// returned, and remove_self needs it later.
CALLBACK_handle_t g_self = nullptr;
int g_self_runs = 0;
void remove_self(int, const void*, void*) {
  ++g_self_runs;
  CALLBACK_remove_function(g_self);
}

// The first call runs the function, which takes itself off the list; the second call finds nothing
// to run, so the counter stays at 1. The list must therefore bear being changed while it is being
// walked.
TEST_F(CallbackTest, AFunctionMayRemoveItselfWhileItsListRuns) {
  const int reason = CALLBACK_ask_reason_number(CALLBACK_SETUP_PASTE);
  g_self_runs = 0;
  g_self = CALLBACK_add_function(reason, remove_self, nullptr);
  CALLBACK_call_list(reason, nullptr);
  CALLBACK_call_list(reason, nullptr);
  EXPECT_EQ(g_self_runs, 1);
}

// A list's number belongs to one definition of it. Removing the list drops its functions and
// retires the number, and defining the same name again gives 32, not the old 1, so a number kept
// from before the removal must be asked for again.
TEST_F(CallbackTest, TheHostCanDefineAndRemoveLists) {
  const int reason = host::define_callback_list("QY_QUELVARD_CAM");
  EXPECT_EQ(reason, 31) << "the next number after the host's lists";
  EXPECT_EQ(host::define_callback_list("QY_QUELVARD_CAM"), reason) << "defined once";
  EXPECT_EQ(CALLBACK_ask_reason_number("QY_QUELVARD_CAM"), reason);
  char client[] = "quelvard";
  ASSERT_NE(CALLBACK_add_function(reason, record, client), nullptr);

  const int selection = CALLBACK_ask_reason_number(CALLBACK_ONT_ITEM_SELECTION);
  CALLBACK_add_function(selection, record, client);
  host::remove_callback_list(CALLBACK_ONT_ITEM_SELECTION);
  EXPECT_EQ(CALLBACK_ask_reason_number(CALLBACK_ONT_ITEM_SELECTION), 0) << "the list no longer exists";
  EXPECT_EQ(CALLBACK_ask_function_count(selection), 0u) << "its registrations went with it";
  EXPECT_EQ(CALLBACK_add_function(selection, record, client), nullptr);
  EXPECT_EQ(host::define_callback_list(CALLBACK_ONT_ITEM_SELECTION), 32) << "defined again, it gets a new number";
  // The list defined at the start still runs its function, so removing another list did not touch
  // it.
  g_calls.clear();
  CALLBACK_call_list(reason, nullptr);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].who, "quelvard");
}

}  // namespace
