// The legacy boundary module and the legacy operation routines of the host:
// name records of the part's boundaries, the boundary walk within its range,
// entity lists, members under construction and what the module lists, the
// look-up by name and type, and the operation routines storing the blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/legacy/boundary_module.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/operation_routines.hpp"
#include "host/legacy/work_files.hpp"
#include "legacy/name_records.hpp"
#include "legacy_fixture.hpp"

namespace {

using Names = std::vector<std::string>;

// Adds nothing of its own: it names the suite and brings in the help stack check after each test.
class BoundaryModule : public legacy_test::LegacyTest {};

// Reads the names back from the file's raw records, in file order. Each record is copied into a
// zeroed array of kNameRecordWords, so a shorter one is padded with zeros; a longer one would
// overrun the array, as std::copy does not check the target.
Names names_in_work_file(const char* file) {
  Names out;
  for (const auto& words : host::work_file_records(file)) {
    std::array<std::int32_t, host::kNameRecordWords> record{};
    std::copy(words.begin(), words.end(), record.begin());
    out.push_back(host::legacy_record_name(record));
  }
  return out;
}

TEST_F(BoundaryModule, NameRecordsHoldEachBoundaryOfThePartOnly) {
  const int length = host::kNameRecordWords, fresh = 0, boundary = LEGACY_BOUNDARY_TYPE;
  int channel = 0, status = -1, count = -1;
  // The name is blank-padded to eight characters here, while the records are read back below under
  // plain "MDFIL". The record length must be kNameRecordWords, the size the reader's array has.
  wf101("MDFIL   ", &length, &fresh, &channel, &status);
  ASSERT_EQ(status, WF_OK);
  const int all = 1, other_mode = 2;
  um081b(&channel, &boundary, &all, &count, &status);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(status, 1) << "none in the part";

  host::legacy::create_classic_boundary("B1");
  // A line between the two boundaries shows that the type filter works: it must not appear among
  // the names.
  host::geom::create_line({0, 0, 0}, {1, 0, 0}, "L1");
  host::legacy::create_classic_boundary(std::string(64, 'N'));
  um081b(&channel, &boundary, &other_mode, &count, &status);
  EXPECT_EQ(count, 0) << "only mode 1 takes the objects";
  // The file must end up with exactly two records, so neither the call on the empty part nor the
  // one with mode 2 may have left anything in it.
  um081b(&channel, &boundary, &all, &count, &status);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(names_in_work_file("MDFIL"), (Names{"B1", std::string(60, 'N')})) << "a record keeps 60 characters";
  wf131(&channel, &status);
}

TEST_F(BoundaryModule, WalkGoesInTagOrderWithinItsRangeAndSkipsDeletedOnes) {
  std::vector<tag_t> b;
  for (int i = 0; i < 5; ++i) b.push_back(host::legacy::create_classic_boundary("B" + std::to_string(i)));
  host::geom::create_line({0, 0, 0}, {1, 0, 0}, "L1");
  // The first argument of es0065 is 1 to begin a walk and 2 to go on, and NULL_TAG marks the end.
  // The range is handed over again on each step.
  const auto walk = [](int first, int last) {
    std::vector<tag_t> out;
    const int range[2] = {first, last}, start = 1, next = 2;
    tag_t tag = NULL_TAG;
    for (es0065(&start, range, &tag); tag != NULL_TAG; es0065(&next, range, &tag)) out.push_back(tag);
    return out;
  };
  // A range of 0 to 0 sets no limits: all five boundaries come back, and the line does not.
  EXPECT_EQ(walk(0, 0), b);
  // Both ends belong to the range, so b[1] to b[3] gives three tags.
  EXPECT_EQ(walk(static_cast<int>(b[1]), static_cast<int>(b[3])), (std::vector<tag_t>{b[1], b[2], b[3]}));
  const int range[2] = {0, 0}, start = 1, next = 2;
  tag_t tag = NULL_TAG;
  es0065(&start, range, &tag);
  // The walk stands on b[0] here, so b[1] would have been the next answer; the step must look at
  // what exists now, not at a list fixed when the walk began.
  host::geom::delete_entity(b[1]);
  es0065(&next, range, &tag);
  EXPECT_EQ(tag, b[2]) << "a boundary deleted during the walk is skipped";
}

TEST_F(BoundaryModule, EntityListsHoldEachTagOnce) {
  int a = 0, b = 0, count = -1;
  LM_open_list(&a);
  LM_open_list(&b);
  EXPECT_NE(a, b);
  const tag_t one = 7, two = 9, none = NULL_TAG;
  // Four adds, 7, 9, 7 and the null tag, leave two entries: the repeat and the null are dropped,
  // and the order is that of the first add.
  for (const tag_t* t : {&one, &two, &one, &none}) LM_add_to_list(&a, t);
  const tag_t* tags = nullptr;
  LM_ask_list(&a, &count, &tags);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(tags[0], one);
  EXPECT_EQ(tags[1], two);
  LM_clear_list(&a);
  LM_ask_list(&a, &count, &tags);
  EXPECT_EQ(count, 0);
  LM_close_list(&a);
  LM_close_list(&b);
  // Counts the lists still open in the host, so both closes must have taken effect.
  EXPECT_EQ(host::legacy::open_entity_lists(), 0);
  LM_add_to_list(&a, &one);  // a closed list takes nothing
  LM_ask_list(&a, &count, &tags);
  EXPECT_EQ(count, 0);
}

TEST_F(BoundaryModule, TheCurrentEntityListTakesAddedEntitiesAndRefusesAClosedList) {
  int a = 0, previous = -1, count = -1;
  const tag_t* tags = nullptr;
  LM_add_entity(7);  // no current list: nothing happens
  LM_open_list(&a);
  LM_change_current_list(a, &previous);
  // It started at -1, so the 0 was written by the call and means that no list was current before.
  EXPECT_EQ(previous, 0);
  LM_add_entity(7);
  LM_add_entity(7);
  LM_ask_list(&a, &count, &tags);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(tags[0], 7u);
  // A refused change still reports the current list through previous, and leaves that list
  // current.
  LM_change_current_list(a + 100, &previous);  // not open: refused
  EXPECT_EQ(previous, a);
  EXPECT_EQ(host::legacy::current_entity_list(), a);
  LM_close_list(&a);
  EXPECT_EQ(host::legacy::current_entity_list(), 0) << "closing the current list leaves none current";
}

TEST_F(BoundaryModule, MembersAndWhatTheModuleLists) {
  const tag_t l1 = host::geom::create_line({0, 0, 0}, {1, 0, 0}, "L1");
  const tag_t l2 = host::geom::create_line({1, 0, 0}, {1, 1, 0}, "L2");
  tag_t boundary = NULL_TAG;
  const int one = 1;
  // es1400 hands out the new boundary's tag, which the calls below all need; es0040 with 1 then
  // shows in the acom block as an active boundary.
  es1400(&boundary);
  es0040(&boundary, &one);
  EXPECT_EQ(acom().boundary_active, 1);
  const double at[3] = {0.5, 0, 0};
  // Unlike an entity list, a boundary under construction keeps repeats: L1, L2, L1 makes three
  // members.
  for (const tag_t* e : {&l1, &l2, &l1}) be101(&boundary, e, at);
  EXPECT_EQ(BND_legacy_member_count(boundary), 3);
  const int first = 1, fourth = 4;
  // Starts at a value that is not null, so the check proves that es1414 writes NULL_TAG for
  // position 4 of 3.
  tag_t entity = 99;
  es1414(&boundary, &fourth, &entity);
  EXPECT_EQ(entity, NULL_TAG);
  // Positions count from 1. Taking out the first member moves the others up, L1, L2, L1 becoming
  // L2, L1, so position 1 now answers L2.
  es1435(&boundary, &first);
  es1414(&boundary, &first, &entity);
  EXPECT_EQ(entity, l2);
  int state = 0;
  be107(&boundary, &l1, &state);
  EXPECT_EQ(state, 1) << "L1 is still the last member";

  int report = -1, listed = -1;
  // Arms one failure with report code 1. The first be104 answers 1 and lists nothing; the second,
  // with the same data, answers 0 and the module then lists one boundary.
  host::legacy::fail_next_boundary(1, false);
  be104(&bedat(), &one, &report);
  EXPECT_EQ(report, 1);
  be222(&listed);
  EXPECT_EQ(listed, 0);
  be104(&bedat(), &one, &report);
  EXPECT_EQ(report, 0) << "a failure is for the next completion only";
  be222(&listed);
  ASSERT_EQ(listed, 1);
  tag_t first_listed = NULL_TAG;
  // The listed boundaries are also numbered from 1, and the first is the very tag es1400 gave.
  be221(&first, &first_listed);
  EXPECT_EQ(first_listed, boundary);
}

TEST_F(BoundaryModule, LookUpByNameKeepsToTheType) {
  // The line shares the boundary's name, so only the type can tell them apart.
  host::geom::create_line({0, 0, 0}, {1, 0, 0}, "EDGE");
  const tag_t b = host::legacy::create_classic_boundary("EDGE");
  const int type = LEGACY_BOUNDARY_TYPE, padded = 8, cut = 3;
  tag_t found = NULL_TAG;
  // The length of 8 covers four letters and four blanks, and the name still matches "EDGE".
  um0998("EDGE    ", &padded, &type, &found);
  EXPECT_EQ(found, b) << "trailing blanks are not part of the name";
  // The length rules over the text: of "EDGE" only three characters are read, and a leading part
  // of a name is no match.
  um0998("EDGE", &cut, &type, &found);
  EXPECT_EQ(found, NULL_TAG) << "EDG names nothing";
}

TEST_F(BoundaryModule, OperationRoutinesStoreTheBlocksOfTheEditedOperation) {
  // This block names the edited operation: umd002 gets no tag, and what it stores is found under
  // 42.
  edblkp().object = 42;
  globap().operation_type = 310;
  campe().operation_type = 310;
  globap().rapid_feed = 500.0;
  const int all = 1;
  umd002(&all);
  const host::legacy::StoredBlocks stored = host::legacy::stored_blocks(42);
  EXPECT_EQ(stored.stores, 1);
  EXPECT_EQ(stored.operation_type, 310);
  EXPECT_EQ(stored.parameters.rapid_feed, 500.0);
  // Asking for an operation that was never stored gives zero stores, so the blocks went to 42
  // alone.
  EXPECT_EQ(host::legacy::stored_blocks(43).stores, 0);

  // The check judges the operation first: 42 names none.
  host::legacy::set_pre_generation_check(77, "No Tool");
  int code = 0;
  C_MSG_PTR message{};
  // The verdict set above, 77, is not used up by this call: with no operation behind tag 42 the
  // routine answers its own code and message, and 77 still comes out of the next call.
  uma000(&code, &message);
  EXPECT_EQ(code, LEGACY_CHECK_NO_OPERATION);
  EXPECT_EQ(legacy_test::str(message), "No Operation to Generate");
  // An operation gets the host's verdict.
  ZQS::PARAM operation("FACE_MILL", CAM_CLASS_MILL_OPER);
  // A real operation object now stands behind the tag, which is what lets the check get as far as
  // the host's verdict.
  edblkp().object = operation.GetTag();
  uma000(&code, &message);
  EXPECT_EQ(code, 77);
  EXPECT_EQ(legacy_test::str(message), "No Tool");
  const std::string tag = std::to_string(operation.GetTag());
  // The log keeps the calls in order, each as routine, object tag and then the mode passed or the
  // code answered. The exact match also needs the log to be empty when the test starts.
  EXPECT_EQ(host::legacy::operation_routine_calls(),
            (Names{"umd002 42 1", "uma000 42 " + std::to_string(LEGACY_CHECK_NO_OPERATION), "uma000 " + tag + " 77"}));
}

// What the other routines leave with the operation, for a test to read.
TEST_F(BoundaryModule, OperationRoutinesKeepWhatTheyDid) {
  edblkp().object = 42;
  // Read beforehand because the test checks the growth by one, not a total; this count belongs to
  // the host and not to an operation.
  const int refreshes = host::legacy::tool_display_refreshes();
  umb000();
  umb000();
  prd30();
  const tag_t operation = 42;
  const int motion_word = 9;
  // This routine is given the operation's tag directly, unlike its neighbours, which take no
  // arguments.
  um0253(&operation, &motion_word);
  tldsp1();
  umd005();  // no operation object: counted, no display settings found
  const host::legacy::StoredBlocks stored = host::legacy::stored_blocks(42);
  // Calls add up per operation: two calls of umb000 give 2.
  EXPECT_EQ(stored.prepared, 2);
  EXPECT_EQ(stored.thread_finishes, 1);
  EXPECT_EQ(stored.completions, 1);
  EXPECT_EQ(stored.motion_word, 9);
  EXPECT_EQ(stored.display_stores, 1);
  EXPECT_EQ(stored.tool_display, 0);
  EXPECT_EQ(host::legacy::tool_display_refreshes(), refreshes + 1);
  EXPECT_EQ(host::legacy::stored_blocks(43).completions, 0);
}

}  // namespace
