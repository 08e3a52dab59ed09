/*
 * Tests the work area, an ordered file of numbered text records that is edited through handles. A
 * test fills unit 1, places the current position, inserts or deletes between the start and end of
 * an insertion, and then compares the records the host holds with those expected. The unit, its
 * descriptor and the position pair are shared by the helpers, and each insertion moves the
 * position on, so the order of calls decides where the next record goes. Further tests classify
 * and list single lines, read numbers out of them, and load and save whole files, where a refused
 * file must leave the area as it was.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "host/cam/work_area.hpp"
#include "host/legacy/files.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/toolkit/listing.hpp"
#include "host_test.hpp"
#include "sandbox.hpp"
#include "text_files.hpp"

namespace {

using ::testing::ElementsAre;

// Starts from a zeroed specification, so fields that FSPEC_set does not write hold no leftovers.
FSPEC spec_of(const std::string& path) {
  FSPEC spec{};
  FSPEC_set(&spec, path);
  return spec;
}

// A CL source work area (unit 1) with the lines given, numbered 10, 20, ...
class WorkAreaTest : public host::testing::HostTest {
 protected:
  void make(const std::vector<std::string>& lines, int kind = ED_KIND_CLSF) {
    char name[ED_NAME_CHARS];
    // The name is a fixed field padded with blanks, not a terminated string: the 11 characters of
    // "fixture.cls" are copied without their NUL.
    std::memset(name, ' ', sizeof name);
    std::memcpy(name, "fixture.cls", 11);
    // Status variables start at 99 in these tests, so a routine that fails to write its status is
    // noticed.
    int status = 99;
    ed01(&unit, name, &kind, &status);
    ASSERT_EQ(status, ED_OK);
    open();
    begin();
    double number = 10.0;
    for (const auto& line : lines) {
      insert(line, number);
      number += 10.0;
    }
    end();
  }
  // Fills the descriptor `d`, whose head and tail handles stand before the first and after the
  // last record. The other helpers pass `d` on, so this comes before them.
  void open() {
    int kind = 0;
    ed02(&unit, &d, &kind);
    ASSERT_GE(kind, ED_KIND_CLSF);
  }
  // Starts an insertion. Outside of one, insert() is answered with ED_NO_INSERTION.
  void begin() {
    int status = 99;
    ed11(&unit, &d, &status);
    ASSERT_EQ(status, ED_OK);
  }
  void end() {
    int status = 99;
    ed12(&unit, &d, &status);
    ASSERT_EQ(status, ED_OK);
  }
  // With a number of 0 the work area chooses one itself, from the position and its increment:
  // position {10, 1} gives 11. A number given is used if it fits the order. The text goes by
  // pointer and length, without a terminator.
  int insert(const std::string& text, double number = 0.0) {
    const int length = static_cast<int>(text.size());
    int status = 99;
    ed28(&unit, &d, position, text.data(), &length, &number, &status);
    return status;
  }
  // Uses EXPECT, not ASSERT, because ASSERT returns without a value and cannot stand in a function
  // that returns a handle.
  ED_handle find(double number) {
    ED_handle h;
    double exact = 0.0;
    int status = 99;
    ed31(&unit, &number, &h, &exact, &status);
    EXPECT_EQ(status, ED_OK) << number;
    return h;
  }
  // A refused read yields an empty string, so a caller that must tell it from an empty record
  // passes `status_out`.
  std::string text(const ED_handle& h, int* status_out = nullptr) {
    char buffer[ED_TEXT_CHARS];
    const int size = ED_TEXT_CHARS;
    int length = 0, status = 99;
    double number = 0.0;
    ed17(&unit, &h, buffer, &size, &length, &number, &status);
    if (status_out) *status_out = status;
    return std::string(buffer, static_cast<std::size_t>(length));
  }
  // The answer of ed15 about one record. The status speaks of the next record: it is ED_NONE at
  // the last one although the previous handle is filled in.
  struct Neighbours {
    ED_handle next, previous;
    double number = 0.0;
    int status = 99;
  };
  Neighbours neighbours(const ED_handle& h) {
    Neighbours n;
    ed15(&unit, &h, &n.next, &n.previous, &n.number, &n.status);
    return n;
  }
  // Reads the records from the host directly, in file order, so the results of the edit routines
  // are checked without relying on their own reading routines.
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const auto& r : host::work_area_records(unit)) out.push_back(r.text);
    return out;
  }
  std::vector<double> numbers() {
    std::vector<double> out;
    for (const auto& r : host::work_area_records(unit)) out.push_back(r.number);
    return out;
  }
  // Changes a single bit in the menu state and keeps the others in that word. With the bit set,
  // records go in after the current one; with it clear, they go to the end.
  void set_insertion_flag(bool on) {
    int* bits = &host::legacy_menu_state()[LEGACY_MODE_BITS_WORD];
    *bits = on ? (*bits | (1 << LEGACY_INSERTION_BIT)) : (*bits & ~(1 << LEGACY_INSERTION_BIT));
  }

  int unit = 1;
  ED_descriptor d{};
  // The number of the current position, then the increment for the next record. ed28 updates the
  // first as it inserts.
  double position[2] = {0.0, 10.0};
};

TEST_F(WorkAreaTest, InsertionLeavesThePositionAfterTheRecordSoSuccessiveLinesKeepTheirOrder) {
  make({"A", "B", "C"});
  set_insertion_flag(true);
  int status = 99;
  const ED_handle a = find(10.0);
  ed09(&unit, &d, &a, position, &status);
  ASSERT_EQ(status, ED_OK);
  begin();
  // Set after ed09 has placed the position at A (10), so the next free number is 10 + 1 = 11. X2
  // brings 12, which fits between 11 and 20, and X3 is moved from 5 to 12 + 1 = 13.
  position[1] = 1.0;
  EXPECT_EQ(insert("X1"), ED_OK);  // numbered by the work area: 11
  EXPECT_EQ(position[0], 11.0);
  EXPECT_EQ(insert("X2", 12.0), ED_OK);
  EXPECT_EQ(insert("X3", 5.0), ED_OK);  // 5 does not fit after 12: renumbered
  end();
  EXPECT_THAT(texts(), ElementsAre("A", "X1", "X2", "X3", "B", "C"));
  EXPECT_THAT(numbers(), ElementsAre(10.0, 11.0, 12.0, 13.0, 20.0, 30.0));
  ED_handle current;
  double number = 0.0;
  // The last record inserted has become the current one, which is why successive insertions follow
  // each other.
  ed08(&unit, &d, &current, &number, &status);
  EXPECT_EQ(text(current), "X3");
}

TEST_F(WorkAreaTest, InsertionFlagClearInsertsAtTheEndAndOutsideAnInsertionNothingIsInserted) {
  make({"A", "B"});
  set_insertion_flag(false);
  int status = 99;
  const ED_handle a = find(10.0);
  ed09(&unit, &d, &a, position, &status);
  // Tried before begin(), so it must be refused and leave no trace in the texts checked at the
  // end.
  EXPECT_EQ(insert("refused"), ED_NO_INSERTION);
  begin();
  // A is current, yet with the flag clear Z goes behind B and gets 20 + 10 = 30.
  EXPECT_EQ(insert("Z"), ED_OK);
  end();
  EXPECT_THAT(texts(), ElementsAre("A", "B", "Z"));
  EXPECT_EQ(numbers().back(), 30.0);
}

TEST_F(WorkAreaTest, AUsedUpGapMovesTheFollowingRecordsUpOnlyAsFarAsNeeded) {
  make({"A", "B", "C"});
  set_insertion_flag(true);
  int status = 99;
  const ED_handle a = find(10.0);
  ed09(&unit, &d, &a, position, &status);
  // An increment of 10 from A would land on B's 20, so the first record takes the middle, 15, the
  // next 17.5, then 18.75, ever closer to B.
  position[1] = 10.0;
  begin();
  // Halving the gap between A (10) and B (20) runs out after some fifty
  // insertions; the records after it then move up instead of failing.
  for (int i = 0; i < 80; ++i) ASSERT_EQ(insert("M" + std::to_string(i)), ED_OK) << i;
  end();
  const std::vector<double> n = numbers();
  // Three records to begin with and eighty inserted.
  ASSERT_EQ(n.size(), 83u);
  // Strictly rising: two equal numbers would make a record impossible to find by its number.
  for (std::size_t i = 1; i < n.size(); ++i) EXPECT_LT(n[i - 1], n[i]) << i;
  const std::vector<std::string> t = texts();
  EXPECT_EQ(t.front(), "A");
  // A is at index 0, so M0 is at 1 and M79 at 80, with B pushed behind it.
  EXPECT_EQ(t[80], "M79");
  EXPECT_EQ(t[81], "B");
  EXPECT_EQ(t[82], "C");
}

TEST_F(WorkAreaTest, NeighboursAnswerForTheHeadTheTailAndARecordJustDeleted) {
  make({"A", "B", "C"});
  const ED_handle b = find(20.0);
  Neighbours head = neighbours(d.head);
  EXPECT_EQ(head.status, ED_OK);
  EXPECT_EQ(text(head.next), "A");
  // Nothing follows the tail, hence ED_NONE, but its predecessor is still given.
  Neighbours tail = neighbours(d.tail);
  EXPECT_EQ(tail.status, ED_NONE);
  EXPECT_EQ(text(tail.previous), "C");
  EXPECT_EQ(neighbours(find(30.0)).status, ED_NONE);  // no line after the last

  int status = 99;
  // Equal first and last handles delete a single record.
  ed35(&unit, &d, &b, &b, &status);
  ASSERT_EQ(status, ED_OK);
  // Replaced as the editor replaces a text: the same line number again.
  begin();
  const ED_handle a = find(10.0);
  ed09(&unit, &d, &a, position, &status);
  set_insertion_flag(true);
  EXPECT_EQ(insert("B2", 20.0), ED_OK);
  end();
  // The deleted record answers with the neighbours and number it had. B2 now stands between A and
  // C with the same number 20, and is not reported as a neighbour.
  const Neighbours gone = neighbours(b);
  EXPECT_EQ(gone.status, ED_OK);
  EXPECT_EQ(gone.number, 20.0);
  EXPECT_EQ(text(gone.previous), "A");
  EXPECT_EQ(text(gone.next), "C");
  int read_status = 99;
  text(b, &read_status);
  EXPECT_EQ(read_status, ED_NONE) << "a deleted record is not read";
}

TEST_F(WorkAreaTest, DeletingTheCurrentRecordMakesItsPredecessorCurrent) {
  make({"A", "B", "C", "D"});
  int status = 99;
  const ED_handle c = find(30.0);
  ed09(&unit, &d, &c, position, &status);
  const ED_handle b = find(20.0);
  // The range B to C includes the current record C. The current position falls back to the record
  // before the whole range, A, and not to B, which is gone as well.
  ed35(&unit, &d, &b, &c, &status);
  ASSERT_EQ(status, ED_OK);
  ED_handle current;
  double number = 0.0;
  ed08(&unit, &d, &current, &number, &status);
  EXPECT_EQ(text(current), "A");
  EXPECT_EQ(number, 10.0);
  EXPECT_THAT(texts(), ElementsAre("A", "D"));

  // The first record going leaves the head current.
  const ED_handle a = find(10.0);
  ed09(&unit, &d, &a, position, &status);
  ed35(&unit, &d, &a, &a, &status);
  ed08(&unit, &d, &current, &number, &status);
  // Without a record before it, the deleted first record hands the current position to the head,
  // although D is still in the file.
  EXPECT_EQ(current, d.head);
}

TEST_F(WorkAreaTest, ADeadHandleIsRefusedAfterItsSlotIsReused) {
  make({"A", "B"});
  const ED_handle a = find(10.0);
  int status = 99;
  ed35(&unit, &d, &a, &a, &status);
  // The next deletion forgets the first one; its slot goes to a new record.
  const ED_handle b = find(20.0);
  ed35(&unit, &d, &b, &b, &status);
  begin();
  ASSERT_EQ(insert("new"), ED_OK);
  ASSERT_EQ(insert("newer"), ED_OK);
  end();
  // Both handles may now name slots holding "new" and "newer". Reading and asking for neighbours
  // answer ED_NONE, while placing the position or deleting answers ED_BAD_HANDLE; none of them may
  // touch the new records.
  for (const ED_handle& dead : {a, b}) {
    int read_status = 99;
    EXPECT_EQ(text(dead, &read_status), "");
    EXPECT_EQ(read_status, ED_NONE);
    EXPECT_EQ(neighbours(dead).status, ED_NONE);
    ed09(&unit, &d, &dead, position, &status);
    EXPECT_EQ(status, ED_BAD_HANDLE);
    ed35(&unit, &d, &dead, &dead, &status);
    EXPECT_EQ(status, ED_BAD_HANDLE);
  }
  EXPECT_THAT(texts(), ElementsAre("new", "newer"));
  // A handle that was never issued, with a slot far beyond the two records, must be answered like
  // a dead one.
  const ED_handle forged{12345, 1};
  EXPECT_EQ(neighbours(forged).status, ED_NONE);
}

TEST_F(WorkAreaTest, ReadingWalksTheFileAndRenumberingKeepsTheOrder) {
  make({"A", "B", "C"});
  // Puts the position before the first record; each ed18 then gives the record after it and moves
  // on, so A is the first one read.
  ed06(&unit, &d, position);
  std::vector<std::string> read;
  char buffer[ED_TEXT_CHARS];
  const int size = ED_TEXT_CHARS;
  int length = 0, status = ED_READ;
  double number = 0.0;
  for (;;) {
    ed18(&unit, &d, position, buffer, &size, &length, &number, &status);
    // Any status but ED_READ ends the loop, whether the end of the file or an error; the check
    // after it tells which it was.
    if (status != ED_READ) break;
    read.emplace_back(buffer, static_cast<std::size_t>(length));
  }
  EXPECT_EQ(status, ED_NONE);
  EXPECT_THAT(read, ElementsAre("A", "B", "C"));
  const double start = 100.0, increment = 5.0;
  // Numbers three records from 100 in steps of 5: 100, 105, 110.
  ed33(&unit, &d, position, &start, &increment, &status);
  EXPECT_EQ(status, ED_OK);
  EXPECT_THAT(numbers(), ElementsAre(100.0, 105.0, 110.0));
  const double zero = 0.0;
  // An increment of 0 would give every record the same number, so it is refused before any of them
  // changes.
  ed33(&unit, &d, position, &start, &zero, &status);
  EXPECT_EQ(status, ED_BAD_RANGE);
  EXPECT_THAT(numbers(), ElementsAre(100.0, 105.0, 110.0));
}

TEST_F(WorkAreaTest, MotionRecordsAreWrittenWithTheFilesDecimalPlaces) {
  // The first record fixes two decimal places for the file, and the motion records below are
  // written accordingly.
  make({"$$CLSF/DECIMALS,2,CLTYPE,0", "TOOL PATH/P1,TOOL,T1"});
  begin();
  const double values[9] = {1.0, 2.5, -3.125, 0.0, 0.0, 1.0, 0.0, 1.0, 0.0};
  struct Case {
    int kind;
    const char* text;
  };
  // The kind decides how many of the nine values are written: three for 1 and 3, six for 2 and
  // nine for 9. The value -3.125 lies exactly between two results and becomes -3.12, the one with
  // the even last digit.
  const Case cases[] = {{1, "GOTO/1.00,2.50,-3.12"},
                        {2, "GOTO/1.00,2.50,-3.12,0.00,0.00,1.00"},
                        {3, "GODLTA/1.00,2.50,-3.12"},
                        {9, "MSYS/1.00,2.50,-3.12,0.00,0.00,1.00,0.00,1.00,0.00"}};
  for (const Case& c : cases) {
    int status = 99;
    ed29(&unit, &d, position, &c.kind, values, &status);
    EXPECT_EQ(status, ED_OK);
    EXPECT_EQ(texts().back(), c.text);
  }
  const int unknown = 4;
  int status = 99;
  ed29(&unit, &d, position, &unknown, values, &status);
  EXPECT_EQ(status, ED_BAD_VALUES);
  end();
  int places = -1, found = -1;
  // Asks for the decimal places from the head on, where the first record states them; `found`
  // tells a stated number from none.
  edecpl(&unit, &d.head, &places, &found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(places, 2);
}

TEST_F(WorkAreaTest, BadTextIsRefusedAndChangesNothing) {
  make({"A"});
  begin();
  EXPECT_EQ(insert(std::string("bell\a")), ED_BAD_TEXT);
  // The limit is inclusive: ED_TEXT_CHARS characters are accepted, one more is refused.
  EXPECT_EQ(insert(std::string(ED_TEXT_CHARS + 1, 'x')), ED_BAD_TEXT);
  EXPECT_EQ(insert(std::string(ED_TEXT_CHARS, 'x')), ED_OK);
  end();
  // A and the one line of full length; the refused texts added nothing.
  EXPECT_EQ(texts().size(), 2u);
}

TEST_F(WorkAreaTest, ClassesOfTheListing) {
  struct Case {
    const char* text;
    // Decides how a CALL is classed: with 1, "CALL/drill.mac" is a system macro and its name is
    // given back; with 0 it is an ordinary line without a macro name. A tool path start keeps its
    // class with 0.
    int expand;
    int record_class;
    const char* macro;
  };
  const Case cases[] = {
      {"TOOL PATH/P1,TOOL,T1", 1, ED_CLASS_PATH_START, ""},
      {"TOOL PATH/ORPHAN", 0, ED_CLASS_PATH_START, ""},
      {"END-OF-PATH", 1, ED_CLASS_PATH_END, ""},
      {"SUBPATH/S1", 1, ED_CLASS_SUBPATH_START, ""},
      {"CALL/drill.mac", 1, ED_CLASS_SYSTEM_MACRO, "drill.mac"},
      {"CALL/drill.mac", 0, ED_CLASS_OTHER, ""},
      {"CALL/", 1, ED_CLASS_UNDEFINED_MACRO, ""},
      {"MACRO/M1", 1, ED_CLASS_INLINE_MACRO, ""},
      {"GOTO/1,2,3", 1, ED_CLASS_MOTION, ""},
      {"FEDRAT/10,IPM", 1, ED_CLASS_MOTION, ""},
      {"$$ comment", 1, ED_CLASS_OTHER, ""},
  };
  for (const Case& c : cases) {
    const int length = static_cast<int>(std::strlen(c.text));
    const int channel = 0, size = 64;
    int record_class = -1, macro_length = -1;
    char macro[64] = {};
    ed42(c.text, &length, &channel, &c.expand, &record_class, macro, &size, &macro_length);
    EXPECT_EQ(record_class, c.record_class) << c.text;
    EXPECT_EQ(std::string(macro, static_cast<std::size_t>(macro_length)), c.macro) << c.text;
  }
}

TEST_F(WorkAreaTest, AListedLineShowsNumberMarkIndentationAndText) {
  int status = 99;
  g510(&status);
  ASSERT_EQ(status, LISTING_OPEN);
  const std::string text = "GOTO/1,2,3";
  const int length = static_cast<int>(text.size());
  // `plain` serves both as the cleared flag and as an indentation of 0.
  const int flag = 1, plain = 0, indent = 4;
  const double number = 30.0, none = 0.0, fraction = 12.5;
  ed41(&flag, text.data(), &length, &number, &indent, &status);
  EXPECT_EQ(status, 0);
  ed41(&plain, text.data(), &length, &none, &indent, &status);
  ed41(&plain, text.data(), &length, &fraction, &plain, &status);
  // Lets no further line through, so the next call answers 1 and its line is missing from the
  // listing checked below.
  host::stop_listing_after(0);
  ed41(&plain, text.data(), &length, &number, &plain, &status);
  EXPECT_EQ(status, 1) << "the user's stop ends the listing";
  g511();
  // The number is set right in ten columns, the mark takes three more, and then come the
  // indentation and the text. A whole number shows no decimals, 12.5 shows three, and 0 leaves the
  // columns blank: 13 + 4 = 17 blanks in the second line.
  EXPECT_THAT(host::listing_lines(),
              ElementsAre("        30 *     GOTO/1,2,3", "                 GOTO/1,2,3", "    12.500   GOTO/1,2,3"));
}

TEST_F(WorkAreaTest, ManyInsertionsAndDeletionsKeepTheOrderOfASimpleList) {
  // Enough records that the order's blocks fill, split and empty.
  std::vector<std::string> lines;
  for (int i = 0; i < 1500; ++i) lines.push_back("L" + std::to_string(i));
  make(lines);
  std::vector<std::string> model = lines;
  set_insertion_flag(true);
  // A fixed seed, with the remainder taken directly instead of a library distribution, makes a
  // failure repeat with the same steps.
  std::mt19937 random(7);
  int made = 0;
  for (int step = 0; step < 3000; ++step) {
    // Taken anew in every step, because the deletions of earlier steps leave handles that are no
    // longer valid.
    const std::vector<host::WorkRecord> records = host::work_area_records(unit);
    ASSERT_EQ(records.size(), model.size());
    int status = 99;
    // Two steps of three insert and the third deletes, unless fewer than ten records are left; the
    // list therefore never starts a deletion empty.
    if (step % 3 != 2 || model.size() < 10) {
      // Insert 1-3 lines after a record (or at the start), numbered by the area.
      const std::size_t at = random() % (model.size() + 1);
      // Position 0 stands for the place before the first record, reached through the head;
      // otherwise the lines go after record at - 1.
      const ED_handle after = at == 0 ? d.head : records[at - 1].handle;
      ed09(&unit, &d, &after, position, &status);
      ASSERT_EQ(status, ED_OK);
      begin();
      const int n = 1 + static_cast<int>(random() % 3);
      for (int k = 0; k < n; ++k) {
        const std::string text = "N" + std::to_string(made++);
        ASSERT_EQ(insert(text), ED_OK);
        // Mirrors the order in which the area places successive lines: with `at` 5 and three
        // lines, they become elements 5, 6 and 7.
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(at + static_cast<std::size_t>(k)), text);
      }
      end();
    } else {
      // Delete a range of up to 300 records.
      const std::size_t first = random() % model.size();
      // Cut off at the last record, so a range drawn near the end stays inside the file.
      const std::size_t last = std::min(model.size() - 1, first + random() % 300);
      ed35(&unit, &d, &records[first].handle, &records[last].handle, &status);
      ASSERT_EQ(status, ED_OK);
      // The work area's range includes its last record, while erase stops before its end iterator,
      // hence the + 1.
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(first),
                  model.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    }
  }
  const std::vector<host::WorkRecord> records = host::work_area_records(unit);
  ASSERT_EQ(records.size(), model.size());
  // Checks three views of the order against each other: the sequence of records, the search by
  // number and the links to both neighbours, with head and tail at the ends.
  for (std::size_t i = 0; i < records.size(); ++i) {
    ASSERT_EQ(records[i].text, model[i]) << i;
    if (i > 0) { ASSERT_LT(records[i - 1].number, records[i].number) << i; }
    ED_handle found;
    double exact = 0.0;
    int status = 99;
    ed31(&unit, &records[i].number, &found, &exact, &status);
    ASSERT_EQ(found, records[i].handle) << i;
    const Neighbours n = neighbours(records[i].handle);
    ASSERT_EQ(n.previous, i == 0 ? d.head : records[i - 1].handle) << i;
    ASSERT_EQ(n.next, i + 1 == records.size() ? d.tail : records[i + 1].handle) << i;
  }
}

TEST_F(WorkAreaTest, PositioningRecordsGiveTheirCoordinatesAndSubKinds) {
  // Expected results for one text given to three routines. The sub-kind depends on the command and
  // not on its values: it is 2 for both GODLTA rows, even with a bad value, and 3 for the others.
  const struct {
    const char* text;
    int absolute_status;  // ed221
    int move_status;      // ed232
    int sub_kind;         // ed231
    double first;
  } cases[] = {
      {"GOTO/1,2,3", ED_OK, ED_BAD_VALUES, 3, 1.0},
      {"GOTO/4,5,6,0,0,1", ED_OK, ED_BAD_VALUES, 3, 4.0},
      {"GODLTA/-1,0,2", ED_BAD_VALUES, ED_OK, 2, -1.0},
      {"GOTO/1,2", ED_BAD_VALUES, ED_BAD_VALUES, 3, 0.0},
      {"GODLTA/1,x,3", ED_BAD_VALUES, ED_BAD_VALUES, 2, 0.0},
      {"MSYS/0,0,0,1,0,0,0,1,0", ED_BAD_VALUES, ED_BAD_VALUES, 3, 0.0},
      {"RAPID", ED_BAD_VALUES, ED_BAD_VALUES, 3, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const int length = static_cast<int>(std::strlen(c.text));
    // The marker -9 occurs in none of the texts, so finding it afterwards proves that a refused
    // record left the output alone.
    double absolute[3] = {-9, -9, -9}, move[3] = {-9, -9, -9};
    int absolute_status = 99, move_status = 99, sub_kind = 0;
    ed221(c.text, &length, absolute, &absolute_status);
    ed232(c.text, &length, move, &move_status);
    ed231(c.text, &length, &sub_kind);
    EXPECT_EQ(absolute_status, c.absolute_status);
    EXPECT_EQ(move_status, c.move_status);
    EXPECT_EQ(sub_kind, c.sub_kind);
    if (c.absolute_status == ED_OK) {
      EXPECT_EQ(absolute[0], c.first);
    } else {
      EXPECT_EQ(absolute[0], -9.0) << "untouched";
    }
    if (c.move_status == ED_OK) {
      EXPECT_EQ(move[0], c.first);
    }
  }
}

TEST_F(WorkAreaTest, NumbersAreReadOneByOneUpToTheEndMark) {
  const std::string text = "MSYS/1, +2.5 ,-3,4!5,6";
  const int length = static_cast<int>(text.size());
  int cursor = 0, status = 99;
  double value = 0.0;
  std::vector<double> read;
  for (;;) {
    // Takes one number per call and moves the cursor behind it; starting at 0 it first passes the
    // command word. Blanks and a plus sign are accepted, and the "!" ends the text, so 5 and 6 are
    // not read.
    ed252(text.data(), &length, &cursor, &value, &status);
    if (status != ED_OK) break;
    read.push_back(value);
  }
  EXPECT_EQ(status, ED_NONE) << "the mark ends the text";
  EXPECT_THAT(read, ElementsAre(1.0, 2.5, -3.0, 4.0));
  // A field that is not a number stops the reading where it stands.
  const std::string bad = "MSYS/1,abc,3";
  const int bad_length = static_cast<int>(bad.size());
  cursor = 0;
  ed252(bad.data(), &bad_length, &cursor, &value, &status);
  ASSERT_EQ(status, ED_OK);
  const int at = cursor;
  ed252(bad.data(), &bad_length, &cursor, &value, &status);
  EXPECT_EQ(status, ED_BAD_VALUES);
  // The cursor does not pass the bad field, so calling again would meet the same field again; a
  // caller's loop has to stop on this status.
  EXPECT_EQ(cursor, at);
  // No command word, no numbers; a huge number is not taken.
  const std::string none = "RAPID", huge = "GOTO/1e999";
  const int none_length = 5, huge_length = static_cast<int>(huge.size());
  cursor = 0;
  ed252(none.data(), &none_length, &cursor, &value, &status);
  EXPECT_EQ(status, ED_NONE);
  cursor = 0;
  ed252(huge.data(), &huge_length, &cursor, &value, &status);
  EXPECT_EQ(status, ED_BAD_VALUES);
}

TEST_F(WorkAreaTest, StepsBackwardsGiveTextClassAndNumberUntilTheHead) {
  make({"TOOL PATH/P1", "GOTO/1,2,3", "GODLTA/0,0,1"});
  // The record passed in is the starting point and is not reported itself: starting at 30, the
  // first step gives the record numbered 20 and sets the handle to it.
  ED_handle record = find(30.0);
  char buffer[ED_TEXT_CHARS];
  const int size = ED_TEXT_CHARS;
  int length = 0, command_class = -1, status = 99;
  double number = 0.0;
  ed234(&unit, &record, buffer, &size, &length, &command_class, &number, &status);
  ASSERT_EQ(status, ED_OK);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(length)), "GOTO/1,2,3");
  EXPECT_EQ(command_class, ED_COMMAND_GOTO);
  EXPECT_EQ(number, 20.0);
  EXPECT_EQ(record, find(20.0));
  ed234(&unit, &record, buffer, &size, &length, &command_class, &number, &status);
  EXPECT_EQ(command_class, ED_COMMAND_PATH_START);
  const ED_handle first = record;
  // No record precedes the first one. The step answers ED_NONE and must not move the handle to the
  // head, so it stays usable.
  ed234(&unit, &record, buffer, &size, &length, &command_class, &number, &status);
  EXPECT_EQ(status, ED_NONE);
  EXPECT_EQ(record, first) << "the head stops the walk where it was";
}

TEST_F(WorkAreaTest, EndingAnInsertionReportsAFullWorkFile) {
  make({"GOTO/1,2,3"});
  open();
  begin();
  int status = 99;
  // Ends the running insertion and answers 0. That ed11 can start another one right after it shows
  // that the first was closed.
  m320(&unit, &d, &status);
  EXPECT_EQ(status, 0);
  ed11(&unit, &d, &status);
  EXPECT_EQ(status, ED_OK) << "the insertion was ended";
  // Room for two records: the GOTO and one RAPID fill it, so the second RAPID is refused with
  // ED_FULL, and ending the insertion then reports 2.
  host::set_work_area_capacity(2);
  EXPECT_EQ(insert("RAPID"), ED_OK);
  EXPECT_EQ(insert("RAPID"), ED_FULL);
  m320(&unit, &d, &status);
  EXPECT_EQ(status, 2);
  host::set_work_area_capacity(0);
}

// Loading and saving files.
class WorkAreaFileTest : public WorkAreaTest {
 protected:
  // Writes the bytes to a file in the sandbox and loads it into the unit, answering the status of
  // ed2000. A file of the same name from an earlier call is replaced.
  int load(const std::string& name, const std::string& bytes, int kind = ED_KIND_CLSF) {
    host::testing::write_text_file(box.path(name), bytes);
    const FSPEC spec = spec_of(box.path(name));
    int status = 99;
    ed2000(&unit, &spec, &kind, &status);
    return status;
  }
  host::testing::Sandbox box;
};

TEST_F(WorkAreaFileTest, LoadSaveAndReloadGiveTheSameRecords) {
  const std::string text =
      "10\t$$CLSF/DECIMALS,4,CLTYPE,0\n"
      "20\tTOOL PATH/P1,TOOL,T1\n"
      "25.5\tGOTO/1.0000,2.0000,3.0000\n"
      "TEXT WITHOUT NUMBER\n"
      "40\tEND-OF-PATH\r\n";
  ASSERT_EQ(load("in.cls", text), ED_OK);
  // The line without a number gets the one before it plus 10, 25.5 + 10 = 35.5, which still lies
  // below the 40 that follows.
  EXPECT_THAT(numbers(), ElementsAre(10.0, 20.0, 25.5, 35.5, 40.0));
  EXPECT_EQ(host::work_area_name(unit), box.path("in.cls"));
  // Named without an extension; the file appears as "out.cls".
  const FSPEC out = spec_of(box.path("out"));
  const int type = 49, mode = 17;
  int status = 99;
  ed2010(&unit, &out, &type, &mode, &status);
  ASSERT_EQ(status, ED_OK);
  const std::string saved = host::testing::read_text_file(box.path("out.cls"));
  // Every line is saved with its number, the one assigned at loading included, and the carriage
  // return of the last line is gone.
  EXPECT_EQ(saved,
            "10\t$$CLSF/DECIMALS,4,CLTYPE,0\n"
            "20\tTOOL PATH/P1,TOOL,T1\n"
            "25.5\tGOTO/1.0000,2.0000,3.0000\n"
            "35.5\tTEXT WITHOUT NUMBER\n"
            "40\tEND-OF-PATH\n");
  const auto before = host::work_area_records(unit);
  const FSPEC again = spec_of(box.path("out.cls"));
  // Loaded with kind 0, the file still ends up as ED_KIND_CLSF.
  const int kind = 0;
  ed2000(&unit, &again, &kind, &status);
  ASSERT_EQ(status, ED_OK);
  EXPECT_EQ(host::work_area_kind(unit), ED_KIND_CLSF);
  const auto after = host::work_area_records(unit);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].text, before[i].text);
    EXPECT_EQ(after[i].number, before[i].number);
  }
  const int bad_mode = 3;
  ed2010(&unit, &out, &type, &bad_mode, &status);
  EXPECT_EQ(status, ED_BAD_MODE);
}

// A line's number field is the characters a number holds up to its TAB, in
// any form a number is written in; a field with any other character is no
// number field, and the line is text numbered after the one before.
TEST_F(WorkAreaFileTest, LineNumbersAreReadInEveryFormUpToTheirTab) {
  const std::string motion = "GOTO/999.1250,312.5000,-1.0000";
  const std::string text = "-5\t" + motion + "\n"
                           "0040\tB\n"
                           "4.5e1\t" + motion + "\n"
                           "+50\tD\n"
                           "60x\tE\n"
                           "123456789012345\tF\n"
                           "1234567890123456\t" + motion + "\n"
                           "\t" + motion + "\n";
  ASSERT_EQ(load("numbers.cls", text), ED_OK);
  // "4.5e1" is 45 and "0040" is 40. "60x" is no number, so that line gets 50 + 10 = 60 and keeps
  // the field and its TAB as text; so does the line with an empty field, numbered 10 after the
  // last. Sixteen digits of this size still fit a double exactly.
  EXPECT_THAT(numbers(), ElementsAre(-5.0, 40.0, 45.0, 50.0, 60.0, 123456789012345.0, 1234567890123456.0,
                                     1234567890123466.0));
  EXPECT_THAT(texts(), ElementsAre(motion, "B", motion, "D", "60x\tE", "F", motion, "\t" + motion));
}

// The file is replaced through a new file beside it: a file replaced keeps
// its permissions, a new one is readable by all, and a symbolic link at the
// name is refused with the reason, the file it points at untouched.
TEST_F(WorkAreaFileTest, WritingReplacesOnlyARegularFileAndKeepsItsPermissions) {
  namespace fs = std::filesystem;
  ASSERT_EQ(load("in.cls", "10\tTOOL PATH/P1\n20\tEND-OF-PATH\n"), ED_OK);
  const std::string kept = box.path("kept.cls");
  host::testing::write_text_file(kept, "old\n");
  fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(host::write_work_area(unit, kept), ED_OK);
  EXPECT_EQ(host::testing::read_text_file(kept), "10\tTOOL PATH/P1\n20\tEND-OF-PATH\n");
  // The mask leaves the permission bits and drops special ones such as set-user-ID. The file must
  // still be closed to others, unlike the newly made one below.
  EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::string made = box.path("made.cls");
  ASSERT_EQ(host::write_work_area(unit, made), ED_OK);
  EXPECT_EQ(fs::status(made).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(host::work_area_save_message(), "");

  const std::string victim = box.path("victim.txt");
  host::testing::write_text_file(victim, "not yours\n");
  fs::create_symlink(victim, box.path("link.cls"));
  EXPECT_EQ(host::write_work_area(unit, box.path("link.cls")), FM_NOT_DONE);
  EXPECT_EQ(host::work_area_save_message(),
            "Cannot write the file \"" + box.path("link.cls") + "\": it is a symbolic link");
  EXPECT_EQ(host::testing::read_text_file(victim), "not yours\n");
  EXPECT_TRUE(fs::is_symlink(box.path("link.cls")));
  ASSERT_EQ(host::write_work_area(unit, made), ED_OK);
  EXPECT_EQ(host::work_area_save_message(), "") << "the reason goes with the next write that worked";
}

// A work area larger than the writer's buffer goes out whole; a write that
// fails leaves the file as it was and no temporary file beside it.
TEST_F(WorkAreaFileTest, ALargeWorkAreaIsWrittenWholeAndAFailedWriteChangesNothing) {
  namespace fs = std::filesystem;
  std::string text;
  for (int i = 1; i <= 5000; ++i) text += std::to_string(10 * i) + "\tGOTO/" + std::to_string(i) + ".0000,2.0000,3.0000\n";
  // Makes sure that the text is longer than 65536 bytes; a shorter one would not test writing in
  // several pieces.
  ASSERT_GT(text.size(), std::size_t{1} << 16);
  ASSERT_EQ(load("big.cls", text), ED_OK);
  const std::string copy = box.path("copy.cls");
  ASSERT_EQ(host::write_work_area(unit, copy), ED_OK);
  EXPECT_EQ(host::testing::read_text_file(copy), text);

  host::testing::write_text_file(copy, "old\n");
  // Makes the next write to this path fail, so the old content can be compared afterwards.
  host::fail_next_write(copy);
  EXPECT_EQ(host::write_work_area(unit, copy), FM_NOT_DONE);
  EXPECT_NE(host::work_area_save_message(), "");
  EXPECT_EQ(host::testing::read_text_file(copy), "old\n");
  // A temporary file left behind by the failed write would be the third entry.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(box.path(""))) ++entries;
  EXPECT_EQ(entries, 2) << "big.cls and copy.cls alone";
}

TEST_F(WorkAreaFileTest, ABadFileIsRefusedAndKeepsThePreviousWorkAreaAndName) {
  ASSERT_EQ(load("good.cls", "10\tTOOL PATH/P1\n20\tEND-OF-PATH\n"), ED_OK);
  struct Case {
    const char* what;
    std::string bytes;
    int status;
    const char* message;
  };
  // The message has to name the line at fault. An equal number already breaks the order, as two
  // lines with 10 show. A last GOTO without its line end is reported as cut and not as missing
  // values. The literal for the control byte is split because "B" would otherwise be read as part
  // of the hexadecimal escape.
  const Case cases[] = {
      {"too long", "10\t" + std::string(ED_TEXT_CHARS + 1, 'A') + "\n", ED_LOAD_LINE_TOO_LONG, "Line 1:"},
      {"too long, no end", std::string(200000, 'A'), ED_LOAD_LINE_TOO_LONG, "Line 1:"},
      {"not text",
       "10\tGOTO/1,2,3\n20\tA\x01"
       "B\n",
       ED_LOAD_NOT_TEXT, "Line 2:"},
      {"number order", "10\tA\n10\tB\n", ED_LOAD_NUMBER_ORDER, "Line 2:"},
      {"missing values", "10\tGOTO/1,2\n", ED_LOAD_MISSING_VALUES, "Line 1:"},
      {"value not a number", "10\tMSYS/1,2,3,4,5,6,7,8,x\n", ED_LOAD_MISSING_VALUES, "Line 1:"},
      {"cut last line", "10\tA\n20\tGOTO/1,2", ED_LOAD_CUT_LINE, "Line 2:"},
      {"bad number", "1e999\tA\n", ED_LOAD_BAD_NUMBER, "Line 1:"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(load("bad.cls", c.bytes), c.status) << c.what;
    EXPECT_THAT(host::work_area_load_message(), ::testing::StartsWith(c.message)) << c.what;
    // Every case is compared with the area loaded first, so a file that fails in its second line
    // must not leave its first one behind.
    EXPECT_THAT(texts(), ElementsAre("TOOL PATH/P1", "END-OF-PATH")) << c.what;
    EXPECT_EQ(host::work_area_name(unit), box.path("good.cls")) << c.what;
  }
  const FSPEC missing = spec_of(box.path("missing.cls"));
  const int kind = 3;
  int status = 99;
  ed2000(&unit, &missing, &kind, &status);
  // A missing file is answered with a negative status, and the area loaded before stays.
  EXPECT_LT(status, 0);
  EXPECT_THAT(texts(), ElementsAre("TOOL PATH/P1", "END-OF-PATH"));
}

// A directory, a device that never ends or a pipe with no writer in place of
// the file is refused before it is opened, without waiting on the pipe.
TEST_F(WorkAreaFileTest, WhatIsNotARegularFileIsRefusedAndKeepsTheWorkArea) {
  ASSERT_EQ(load("good.cls", "10\tTOOL PATH/P1\n20\tEND-OF-PATH\n"), ED_OK);
  std::filesystem::create_directory(box.path("dir.cls"));
  std::filesystem::create_symlink("/dev/zero", box.path("zero.cls"));
  // No one writes to the pipe, so opening it to read would block; the test finishing at all is
  // part of the check.
  ASSERT_EQ(::mkfifo(box.path("pipe.cls").c_str(), 0600), 0);
  for (const char* name : {"dir.cls", "zero.cls", "pipe.cls"}) {
    SCOPED_TRACE(name);
    const FSPEC spec = spec_of(box.path(name));
    const int kind = 0;
    int status = 99;
    ed2000(&unit, &spec, &kind, &status);
    EXPECT_EQ(status, FM_NOT_DONE);
    EXPECT_EQ(host::work_area_load_message(), "The file is not a regular file: " + box.path(name));
    EXPECT_THAT(texts(), ElementsAre("TOOL PATH/P1", "END-OF-PATH"));
    EXPECT_EQ(host::work_area_name(unit), box.path("good.cls"));
  }
}

TEST_F(WorkAreaFileTest, ATextFileKeepsLinesThatAreNotMotionRecords) {
  // As ED_KIND_CLSF this GOTO would be refused for its missing values; the text kind takes the
  // line as it stands.
  ASSERT_EQ(load("notes.txt", "GOTO/not a motion here\nplain\n", ED_KIND_TEXT), ED_OK);
  EXPECT_THAT(texts(), ElementsAre("GOTO/not a motion here", "plain"));
  EXPECT_EQ(host::work_area_kind(unit), ED_KIND_TEXT);
  // A text file's lines are text all the same: a control byte refuses it.
  EXPECT_EQ(load("binary.txt", "plain\nA\x01"
                               "B\n",
                 ED_KIND_TEXT),
            ED_LOAD_NOT_TEXT);
  EXPECT_THAT(host::work_area_load_message(), ::testing::StartsWith("Line 2:"));
  // The refused file's good first line, "plain", has not replaced or joined the records loaded
  // before.
  EXPECT_THAT(texts(), ElementsAre("GOTO/not a motion here", "plain"));
}

}  // namespace
