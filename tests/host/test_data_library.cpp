// The data libraries of the session (the machining-data libraries): their
// file form read and refused, variables, the "[1] == [1]" result sets with
// the machine-mode filter, bounded cells, rows written and deleted, and
// stores that change the libraries together or not at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/cam/library.hpp"
#include "host/cam/library_db.hpp"
#include "host/error.hpp"
#include "host_test.hpp"

namespace data_library_test {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Takes a data library from text to records and back to text. The tests parse a library from a
// string, query its first class into a result set, and edit the cells and rows of that set; the
// edits reach the library's records once the set is stored with the library it came from. The mode
// filter depends on a variable kept in the library, so a value set for one query still holds for
// the next. Bad texts throw, while a bad row or column in a result set returns 1.
class DataLibraryTest : public host::testing::HostTest {};

// The text is uneven on purpose: spaces around 75, an empty last value on A2, and values left out
// on A3. The store test relies on this when it compares the tidied output.
constexpr const char* kCuts =
    "# cut methods\n#SET approach_percent  75 \n#SET note a text, kept as it is\n"
    "#CLASS CUTS\nFORMAT libref mode name\nDATA | A1 | MILL | Rough\nDATA | A2 | LATHE | Face |\n"
    "DATA | A3 | ALL\n#END_DATA\n";

TEST_F(DataLibraryTest, TheFileFormVariablesAndTheModeFilter) {
  std::unique_ptr<ZQS::DBC> library = host::cam::read_data_library(kCuts, "cuts.dat");
  int value = 0;
  EXPECT_EQ(library->ask_int_variable("approach_percent", &value), 0);
  EXPECT_EQ(value, 75);
  EXPECT_NE(library->ask_int_variable("note", &value), 0);
  EXPECT_NE(library->ask_int_variable("missing", &value), 0);
  double real = 0;
  library->set_text_variable("ratio", "0.25");
  EXPECT_EQ(library->ask_real_variable("ratio", &real), 0);
  EXPECT_DOUBLE_EQ(real, 0.25);
  // The same text can suit one type and not another: "0.25" reads as a real, but the integer
  // reader returns nonzero.
  EXPECT_NE(library->ask_int_variable("ratio", &value), 0);

  // Both sides name the same field, so the condition holds for any record and the mode filter
  // alone decides which rows come back.
  const LIB_query_ptr every = ZQS::QRY_transFactory::transient_query("[1] == [1]");
  ZQS::DBC_class_s* cls = library->classes().front();
  struct Row {
    const char* mode;  // the "machine_mode" variable; null: not set
    std::vector<std::string> librefs;
  };
  // The null row must stay first, because a mode once set stays in the library. With MILL, A1
  // matches by its own mode and A3 because its mode is ALL; A2, a LATHE record, drops out.
  const Row rows[] = {{nullptr, {"A1", "A2", "A3"}}, {"ALL", {"A1", "A2", "A3"}}, {"MILL", {"A1", "A3"}},
                      {"LATHE", {"A2", "A3"}}};
  for (const Row& row : rows) {
    if (row.mode) library->set_text_variable("machine_mode", row.mode);
    std::unique_ptr<ZQS::RSET> result = library->query(cls, every.get());
    std::vector<std::string> librefs;
    char cell[ZQS::RSET_kCellSize];
    for (int r = 0; r < result->ask_num_rows(); ++r) {
      EXPECT_EQ(result->ask_cell(r, "libref", cell), 0);
      librefs.push_back(cell);
    }
    EXPECT_EQ(librefs, row.librefs) << (row.mode ? row.mode : "unset");
    EXPECT_THAT(result->ask_keywords(), ElementsAre("libref", "mode", "name"));
  }
  // A value a line leaves out is empty; "[1] == [3]" compares fields.
  const LIB_query_ptr same = ZQS::QRY_transFactory::transient_query("[2] == [3]");
  // The loop left the mode at LATHE, which would hide A1. With ALL the three records are compared,
  // and none has equal mode and name: MILL/Rough, LATHE/Face, ALL/empty.
  library->set_text_variable("machine_mode", "ALL");
  EXPECT_EQ(library->query(cls, same.get())->ask_num_rows(), 0);
  EXPECT_THROW(library->query(nullptr, every.get()), host::Error);
}

TEST_F(DataLibraryTest, BadFilesAreRefusedNamingTheLine) {
  struct Row {
    const char* text;
    const char* why;
  };
  const Row rows[] = {
      {"DATA | a\n", "line 1: a record outside a class"},
      {"#CLASS A\nDATA | a\n#END_DATA\n", "line 2: a record outside a class with a \"FORMAT\""},
      {"#CLASS A\nFORMAT x\nDATA | a | b\n#END_DATA\n", "line 3: more values than the 1 columns"},
      {"#CLASS A\nFORMAT x x\n#END_DATA\n", "the column x is named twice"},
      {"#CLASS A\nFORMAT x\nFORMAT y\n", "a second \"FORMAT\""},
      {"#CLASS A\nFORMAT x\n", "is not closed"},
      {"#CLASS A\n#CLASS B\n", "a class opened before"},
      {"#CLASS A\n#END_DATA\n#CLASS A\n#END_DATA\n", "the class A is given twice"},
      {"hello\n", "line 1: a line that is no class"},
      {"#END_DATA\n", "without a class"},
      {"#SET\n", "a variable without a name"},
      {"#CLASS A\nFORMAT x\nDATAx | a\n#END_DATA\n", "\"DATA | value | value ...\""},
  };
  for (const Row& row : rows) {
    try {
      host::cam::read_data_library(row.text, "lib.dat");
      // Reached only when the bad text was accepted; without it such a case would pass unnoticed.
      ADD_FAILURE() << row.text;
    } catch (const host::Error& error) {
      EXPECT_EQ(error.code(), LIB_kBadRecordFile) << row.text;
      EXPECT_THAT(error.message(), HasSubstr(row.why));
      EXPECT_THAT(error.message(), HasSubstr("lib.dat"));
    }
  }
}

TEST_F(DataLibraryTest, CellsAreBoundedAndRowsAreWrittenAndDeleted) {
  std::unique_ptr<ZQS::DBC> library = host::cam::read_data_library(kCuts, "cuts.dat");
  const LIB_query_ptr every = ZQS::QRY_transFactory::transient_query("[1] == [1]");
  std::unique_ptr<ZQS::RSET> result = library->query(library->classes().front(), every.get());
  char cell[ZQS::RSET_kCellSize];
  // The long write succeeds, and the read gives back 255 characters followed by the terminator.
  EXPECT_EQ(result->write_cell(0, "name", std::string(1000, 'n')), 0);
  EXPECT_EQ(result->ask_cell(0, "name", cell), 0);
  EXPECT_EQ(std::strlen(cell), 255u);
  // The buffer still holds the long name here, so the next check proves that a failed read empties
  // it.
  EXPECT_EQ(result->ask_cell(0, "nothing", cell), 1);
  EXPECT_STREQ(cell, "");
  EXPECT_EQ(result->ask_cell(3, "name", cell), 1);
  EXPECT_EQ(result->write_cell(4, "name", "x"), 1);  // beyond the next row
  // Row 3 equals the row count, so the write appends. Row 4 was refused just before because it
  // would have left a gap.
  EXPECT_EQ(result->write_cell(3, "name", "x"), 0);  // the next row is added
  EXPECT_EQ(result->ask_num_rows(), 4);
  EXPECT_EQ(result->write_cell(0, "nothing", "x"), 1);
  EXPECT_EQ(result->delete_row(4), 1);
  // Later rows move up by one, so index 0 now gives A2. Row indexes taken before a deletion no
  // longer fit.
  EXPECT_EQ(result->delete_row(0), 0);
  EXPECT_EQ(result->ask_cell(0, "libref", cell), 0);
  EXPECT_STREQ(cell, "A2");
}

TEST_F(DataLibraryTest, StoresReplaceTheClassRecordsTogetherOrNotAtAll) {
  std::unique_ptr<ZQS::DBC> cuts = host::cam::read_data_library(kCuts, "cuts.dat");
  std::unique_ptr<ZQS::DBC> other = host::cam::read_data_library(kCuts, "other.dat");
  const LIB_query_ptr every = ZQS::QRY_transFactory::transient_query("[1] == [1]");
  std::unique_ptr<ZQS::RSET> first = cuts->query(cuts->classes().front(), every.get());
  std::unique_ptr<ZQS::RSET> second = other->query(other->classes().front(), every.get());
  // This drops A3 from the result set only; the library keeps its three records until a store
  // succeeds.
  first->delete_row(2);
  second->write_cell(0, "name", "bad | value");
  // The cuts pair is valid and comes first, yet it must not be stored when the second pair fails:
  // the "|" in its cell is the separator of the file form.
  EXPECT_THROW(ZQS::DBC_store_together({{cuts.get(), first.get()}, {other.get(), second.get()}}), host::Error);
  EXPECT_EQ(cuts->records().size(), 3u);  // nothing changed
  // A result set goes only into its own library.
  EXPECT_THROW(ZQS::DBC_store_together({{cuts.get(), second.get()}}), host::Error);
  // The failed store leaves both result sets usable, so mending the one cell is enough to store
  // them again.
  second->write_cell(0, "name", "good");
  ZQS::DBC_store_together({{cuts.get(), first.get()}, {other.get(), second.get()}});
  EXPECT_EQ(cuts->records().size(), 2u);
  EXPECT_EQ(other->records().front().values.at("name"), "good");
  // The text the library is written as reads back the same; variables first.
  const std::string text = host::cam::data_library_text(*cuts);
  // The comment line, the extra spaces and A2's empty last value are gone, and so is the deleted
  // A3. The text is now in its settled form, which the last check reads and writes once more.
  EXPECT_EQ(text,
            "#SET approach_percent 75\n#SET note a text, kept as it is\n#CLASS CUTS\nFORMAT libref mode name\n"
            "DATA | A1 | MILL | Rough\nDATA | A2 | LATHE | Face\n#END_DATA\n");
  EXPECT_EQ(host::cam::data_library_text(*host::cam::read_data_library(text, "again")), text);
}

}  // namespace data_library_test
