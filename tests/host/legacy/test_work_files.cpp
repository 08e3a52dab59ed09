/*
 * Checks named files of 32-bit words that the legacy routines reach through a channel number.
 * wf101 opens a file and gives the channel, records are appended to it, wf243 puts reading back to
 * the first record, and wf142 finds an open file by its name. Groups of tags are closed by a last
 * record holding their total, and after that no group can be added or dropped. The fixture wraps
 * the pointer arguments and checks statuses, while the host functions show the same files by name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/geom/part.hpp"
#include "host/legacy/work_files.hpp"
#include "host_test.hpp"
#include "legacy/name_records.hpp"

namespace {

using ::testing::ElementsAre;
using Records = std::vector<std::vector<std::int32_t>>;

class LegacyWorkFilesTest : public host::testing::HostTest {
 protected:
  // Options 0 empties a file that is already there, 1 keeps its records. The status starts at 99
  // so that a routine that writes none fails.
  int open(const char* name, int record_length, int options = 0) {
    int channel = 0, status = 99;
    wf101(name, &record_length, &options, &channel, &status);
    EXPECT_EQ(status, WF_OK) << name;
    return channel;
  }
  void write(int channel, std::vector<std::int32_t> words, int expected = WF_OK) {
    const int count = static_cast<int>(words.size());
    int status = 99;
    WF_write_record(&channel, words.data(), &count, &status);
    EXPECT_EQ(status, expected);
  }
  void tag(int channel, std::int32_t value) { write(channel, {value}); }
  int call(void (*routine)(const int*, int*), int channel) {
    int status = 99;
    routine(&channel, &status);
    return status;
  }
  // Fails the test unless the status is WF_OK, so an unknown item has to be asked through wf212
  // directly.
  int item(int channel, int number) {
    int value = -1, status = 99;
    wf212(&channel, &number, &value, &status);
    EXPECT_EQ(status, WF_OK) << "item " << number;
    return value;
  }
};

// Two groups remain of three: 101 and 102, then 301 to 303, after the group of 201 is dropped with
// its one tag. Closing appends a record holding the total 5, making six records; the group view
// leaves that record out. Item 4 counts the groups, here 2.
TEST_F(LegacyWorkFilesTest, SelectionGroupsDropTheLastAndCloseWithTheTotal) {
  const int select = open("SELECT", 0);
  EXPECT_EQ(call(WF_open_group, select), WF_OK);
  tag(select, 101);
  tag(select, 102);
  EXPECT_EQ(call(WF_open_group, select), WF_OK);
  tag(select, 201);
  int dropped = -1, status = 99;
  WF_drop_last_group(&select, &dropped, &status);  // undo of the last action
  EXPECT_EQ(status, WF_OK);
  EXPECT_EQ(dropped, 1);
  EXPECT_EQ(call(WF_open_group, select), WF_OK);
  for (std::int32_t t : {301, 302, 303}) tag(select, t);
  int total = -1;
  WF_close_groups(&select, &total, &status);
  EXPECT_EQ(status, WF_OK);
  EXPECT_EQ(total, 5);
  EXPECT_EQ(host::work_file_records("SELECT"), (Records{{101}, {102}, {301}, {302}, {303}, {5}}));
  EXPECT_EQ(host::work_file_groups("SELECT"), (Records{{101, 102}, {301, 302, 303}}));
  EXPECT_EQ(item(select, 4), 2);
  // Once closed, no group is dropped or opened and no second total written.
  WF_drop_last_group(&select, &dropped, &status);
  EXPECT_EQ(status, WF_CLOSED);
  WF_close_groups(&select, &total, &status);
  EXPECT_EQ(status, WF_CLOSED);
  EXPECT_EQ(call(WF_open_group, select), WF_CLOSED);
  EXPECT_EQ(host::work_file_records("SELECT").size(), 6u);

  // Opening it again starts empty; nothing chosen closes with a total of 0.
  EXPECT_EQ(open("SELECT", 0), select);
  WF_drop_last_group(&select, &dropped, &status);
  EXPECT_EQ(status, WF_NO_GROUP);
  WF_close_groups(&select, &total, &status);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(host::work_file_records("SELECT"), (Records{{0}}));
}

// A record is 18 words: two numbers, the name's length, then 15 words, room for 60 characters at
// four a word. A longer name is cut, and a shorter record is filled up with zeros.
TEST_F(LegacyWorkFilesTest, NameRecordsHaveEighteenWordsAndReadsPastTheEndGiveTheEndStatus) {
  const int mdfil = open("MDFIL   ", host::kNameRecordWords);
  const std::string long_name(75, 'N');
  for (const auto& record :
       {host::legacy_name_record(7, 109, "END_MILL_10"), host::legacy_name_record(8, 109, long_name)}) {
    write(mdfil, std::vector<std::int32_t>(record.begin(), record.end()));
  }
  write(mdfil, std::vector<std::int32_t>(19, 1), WF_BAD_RECORD);  // longer than a record
  write(mdfil, {9, 107});                                         // short: padded
  // Two names and the padded record; the one of 19 words was refused whole, not cut to 18.
  EXPECT_EQ(item(mdfil, 2), 3);

  EXPECT_EQ(call(wf243, mdfil), WF_OK);
  std::array<std::int32_t, host::kNameRecordWords> record{};
  const int size = host::kNameRecordWords;
  int count = 0, status = 99;
  WF_read_record(&mdfil, record.data(), &size, &count, &status);
  EXPECT_EQ(status, WF_OK);
  EXPECT_EQ(count, 18);
  EXPECT_EQ(record[0], 7);
  EXPECT_EQ(host::legacy_record_name(record), "END_MILL_10");
  WF_read_record(&mdfil, record.data(), &size, &count, &status);
  EXPECT_EQ(host::legacy_record_name(record), std::string(60, 'N'));  // cut at 60
  WF_read_record(&mdfil, record.data(), &size, &count, &status);
  EXPECT_EQ(record[1], 107);
  EXPECT_EQ(record[17], 0);
  EXPECT_EQ(host::legacy_record_name(record), "");
  // Read twice, since the end must stay the end for a reader that loops until this status.
  for (int past = 0; past < 2; ++past) {
    WF_read_record(&mdfil, record.data(), &size, &count, &status);
    EXPECT_EQ(status, WF_END_OF_FILE);
  }
  // A buffer too small for a record gets what fits and a status, no overrun.
  EXPECT_EQ(call(wf243, mdfil), WF_OK);
  // Six words, but the routine is told of four. The last two must keep their -1, which shows that
  // it writes no further than the size given.
  std::array<std::int32_t, 6> small;
  small.fill(-1);
  const int four = 4;
  WF_read_record(&mdfil, small.data(), &four, &count, &status);
  EXPECT_EQ(status, WF_RECORD_TOO_LONG);
  EXPECT_EQ(count, 4);
  EXPECT_THAT(small, ElementsAre(7, 109, 11, ::testing::_, -1, -1));
  // A record of a stored length beyond 60 gives 60 characters at most.
  record[2] = 1000;
  EXPECT_EQ(host::legacy_record_name(record).size(), 60u);
  record[2] = -5;
  EXPECT_EQ(host::legacy_record_name(record), "");
}

TEST_F(LegacyWorkFilesTest, PredrillPointsAreFoundCountedAndRead) {
  int channel = 0, status = 99;
  wf142("PREDRL", &channel, &status);
  EXPECT_EQ(status, WF_NOT_FOUND);
  const int written = open("PREDRL  ", 0);
  write(written, {2, 1, 0, 0, 0});
  const std::vector<std::array<double, 3>> points = {{1.5, -2.0, 0.25}, {10.0, 20.0, 30.0}, {-939.0, 0.0, 1e-9}};
  const int three = 3;
  for (const auto& p : points) {
    WF_write_doubles(&written, p.data(), &three, &status);
    EXPECT_EQ(status, WF_OK);
  }

  // The reader finds it without the blanks, counts its points and reads them.
  wf142("PREDRL", &channel, &status);
  ASSERT_EQ(status, WF_OK);
  EXPECT_EQ(channel, written);
  EXPECT_EQ(call(wf243, channel), WF_OK);
  // Four records are in the file, but the header of five words is not counted as a point.
  EXPECT_EQ(item(channel, 5), 3);
  std::array<std::int32_t, 5> header{};
  const int five = 5;
  int count = 0;
  WF_read_record(&channel, header.data(), &five, &count, &status);
  EXPECT_EQ(status, WF_OK);
  header[2] = 1;  // the used flag
  const int first = 1;
  // Records are numbered from 1, so this replaces the header. It must not move the reading
  // position: the loop below still has to get the first point.
  WF_rewrite_record(&channel, &first, header.data(), &five, &status);
  EXPECT_EQ(status, WF_OK);
  std::vector<std::array<double, 3>> read;
  for (;;) {
    std::array<double, 3> p{};
    WF_read_doubles(&channel, p.data(), &three, &count, &status);
    if (status != WF_OK) break;
    EXPECT_EQ(count, 3);
    read.push_back(p);
  }
  // The loop ends on any status but WF_OK, so this tells the real end from a failure halfway.
  EXPECT_EQ(status, WF_END_OF_FILE);
  // Compared without a tolerance: keeping doubles in a file of words must not round them, not even
  // 1e-9.
  EXPECT_EQ(read, points);
  EXPECT_EQ(host::work_file_records("PREDRL").front(), (std::vector<std::int32_t>{2, 1, 1, 0, 0}));
  const int beyond = 9;
  WF_rewrite_record(&channel, &beyond, header.data(), &five, &status);
  EXPECT_EQ(status, WF_END_OF_FILE);
}

TEST_F(LegacyWorkFilesTest, ItemsOfAFile) {
  const int nlist = open("NLIST   ", 0);
  write(nlist, {1});
  write(nlist, {2, 3});
  int record[2];
  const int two = 2;
  int count = 0, status = 99;
  WF_read_record(&nlist, record, &two, &count, &status);
  struct Case {
    int item;
    int value;
  };
  // No record length was set, two records were written, and there are no groups and no doubles:
  // items 1, 2, 4 and 5.
  for (const Case& c : std::vector<Case>{{1, 0}, {2, 2}, {3, 2}, {4, 0}, {5, 0}})
    EXPECT_EQ(item(nlist, c.item), c.value) << c.item;
  int value = 0;
  const int unknown = 6;
  wf212(&nlist, &unknown, &value, &status);
  EXPECT_EQ(status, WF_BAD_ITEM);
}

TEST_F(LegacyWorkFilesTest, OpeningKeepsOrEmptiesAndReleaseForgetsTheFile) {
  const int mdfil = open("MDFIL", 18);
  write(mdfil, {1});
  // The length 0 asked for here gives way to the stored 18, and the trailing blanks do not make it
  // another file.
  EXPECT_EQ(open("MDFIL   ", 0, 1), mdfil);  // kept, with its record length
  EXPECT_EQ(item(mdfil, 2), 1);
  EXPECT_EQ(item(mdfil, 1), 18);
  const int other = open("NLIST", 0);
  EXPECT_NE(other, mdfil);
  EXPECT_EQ(call(wf131, mdfil), WF_OK);
  int channel = 0, status = 99;
  wf142("MDFIL", &channel, &status);
  EXPECT_EQ(status, WF_NOT_FOUND);
  EXPECT_TRUE(host::work_file_records("MDFIL").empty());
  EXPECT_EQ(call(wf131, mdfil), WF_BAD_CHANNEL);
  EXPECT_EQ(call(wf243, mdfil), WF_BAD_CHANNEL);
  write(mdfil, {1}, WF_BAD_CHANNEL);
  EXPECT_EQ(item(other, 2), 0);  // the other file is untouched

  // Names: none, blanks only, or longer than eight characters are refused.
  const int zero = 0;
  for (const char* bad : {"", "        ", "TOOLONGNAME"}) {
    wf101(bad, &zero, &zero, &channel, &status);
    EXPECT_EQ(status, WF_BAD_NAME) << '"' << bad << '"';
  }
  wf101(nullptr, &zero, &zero, &channel, &status);
  EXPECT_EQ(status, WF_BAD_NAME);
  const int negative = -1;
  wf101("SELECT", &negative, &zero, &channel, &status);
  EXPECT_EQ(status, WF_BAD_RECORD);
}

TEST_F(LegacyWorkFilesTest, SelectionGroupsItsTagsAndColoursTheEntitiesOnceClosed) {
  const tag_t first = host::geom::create_entity(3, 0), second = host::geom::create_entity(5, 0);
  const tag_t gone = host::geom::create_entity(3, 0);
  host::geom::delete_entity(gone);
  const int select = open("SELECT", 1);
  // The deleted entity keeps its place in the list: it counts in the total of 3 but not among the
  // 2 coloured.
  const std::int32_t tags[] = {static_cast<std::int32_t>(first), static_cast<std::int32_t>(gone),
                               static_cast<std::int32_t>(second)};
  const int three = 3, negative = -1, green = 31;
  int status = 99, total = 0, changed = -1;
  // Colouring waits for the closed file.
  wf222(&select, tags, &three, &status);
  EXPECT_EQ(status, WF_OK);
  // WF_CLOSED here tells that the file is not closed yet, the opposite of what it tells after
  // wf222 below.
  wf130(&select, &green, &changed, &status);
  EXPECT_EQ(status, WF_CLOSED);
  EXPECT_EQ(changed, 0);
  // A refused count must leave nothing behind, or the total below would not be 3.
  wf222(&select, tags, &negative, &status);
  EXPECT_EQ(status, WF_BAD_RECORD);
  wf225(&select, &total, &status);
  EXPECT_EQ(status, WF_OK);
  EXPECT_EQ(total, 3);
  EXPECT_EQ(host::work_file_groups("SELECT"), (std::vector<std::vector<std::int32_t>>{{tags[0], tags[1], tags[2]}}));
  // Outside the palette: nothing.
  const int outside = 217;
  wf130(&select, &outside, &changed, &status);
  EXPECT_EQ(status, WF_BAD_ITEM);
  EXPECT_EQ(changed, 0);
  wf130(&select, &green, &changed, &status);
  EXPECT_EQ(status, WF_OK);
  EXPECT_EQ(changed, 2);  // the deleted entity is passed over
  EXPECT_EQ(ES_ask_entity_color(first), green);
  EXPECT_EQ(ES_ask_entity_color(second), green);
  // No more groups once closed; a total changed since does not colour.
  wf222(&select, tags, &three, &status);
  EXPECT_EQ(status, WF_CLOSED);
  // Record 4 follows the three tags and holds the total. With 7 in it the file no longer agrees
  // with its tags, and wf130 must refuse before it colours anything; red is asked for so that a
  // change would show against green.
  const int number = 4, one = 1;
  const std::int32_t wrong = 7;
  WF_rewrite_record(&select, &number, &wrong, &one, &status);
  ASSERT_EQ(status, WF_OK);
  const int red = 181;
  wf130(&select, &red, &changed, &status);
  EXPECT_EQ(status, WF_BAD_RECORD);
  EXPECT_EQ(ES_ask_entity_color(first), green);
  const int bad_channel = 999;
  wf130(&bad_channel, &red, &changed, &status);
  EXPECT_EQ(status, WF_BAD_CHANNEL);
}

}  // namespace
