// The host's library entries: the entry routines reading the "SELECT" file,
// membership queries, and the sort of name records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/geom/part.hpp"
#include "host/legacy/library_entries.hpp"
#include "host/legacy/work_files.hpp"
#include "legacy/name_records.hpp"
#include "legacy_fixture.hpp"

namespace {

using Tags = std::vector<tag_t>;
using host::legacy::create_library_entry;
using host::legacy::create_parameter_set;
using host::legacy::create_tool;
using host::legacy::library_entry_members;

// Fixture for the entry routines. They take their members from the "SELECT" file and not from an
// argument, so a test calls select() with the wanted groups before it creates, adds or removes.
class LibraryEntries : public legacy_test::LegacyTest {
 protected:
  // Writes a "SELECT" file of the groups; `total` overrides the closing total.
  static void select(const std::vector<Tags>& groups, int total = -1) {
    const int length = 1, options = 0;
    int channel = 0, status = 0;
    // The file has records of one word, one for each tag; the channel given back here is needed by
    // all the calls that follow.
    wf101("SELECT", &length, &options, &channel, &status);
    for (const Tags& g : groups) {
      WF_open_group(&channel, &status);
      for (tag_t t : g) {
        const std::int32_t word = static_cast<std::int32_t>(t);
        const int one = 1;
        WF_write_record(&channel, &word, &one, &status);
      }
    }
    // A negative total lets WF_close_groups end the file properly. Any other total is written as a
    // plain last record, which lets a test make a file that contradicts itself.
    if (total < 0) {
      int written = 0;
      WF_close_groups(&channel, &written, &status);
    } else {
      const std::int32_t word = total;
      const int one = 1;
      WF_write_record(&channel, &word, &one, &status);
    }
  }
  static tag_t create(const std::string& name, int kind, int* status) {
    double matrix[9], origin[3];
    v6051(matrix, origin);
    const int length = static_cast<int>(name.size());
    // 99 is not what a refusal should give back, so a NULL_TAG found afterwards was written by
    // k6411.
    tag_t entry = 99;
    k6411(name.c_str(), &length, matrix, origin, &kind, &entry, status);
    return entry;
  }
};

TEST_F(LibraryEntries, CreateReadsTheSelectionAndRefusesBadInput) {
  const tag_t mill = create_tool("MILL", 1), drill = create_tool("DRILL", 2);
  const tag_t set = create_parameter_set("SET", 110);
  int status = 0;
  select({{mill}, {drill}});
  const tag_t lib = create("LIB", 1, &status);
  EXPECT_EQ(status, LIBENT_OK);
  // The groups are joined into one list of members, in the order of the file.
  EXPECT_EQ(library_entry_members(lib), (Tags{mill, drill}));

  // Each row breaks one rule and gives its own status. The long name has 31 characters, and the
  // total of 5 cannot belong to two groups of one tool each.
  const struct {
    const char* name;
    int kind;
    std::vector<Tags> groups;
    int total;
    int status;
  } cases[] = {
      {"LIB", 1, {{mill}}, -1, LIBENT_BAD_NAME},               // taken
      {"", 1, {{mill}}, -1, LIBENT_BAD_NAME},
      {"A_NAME_OF_THIRTY_ONE_CHARACTERS", 1, {{mill}}, -1, LIBENT_BAD_NAME},
      {"SETS", 2, {{mill}}, -1, LIBENT_WRONG_KIND},            // a tool in a set entry
      {"MORE", 1, {{mill}, {drill}}, 5, LIBENT_NO_SELECT},     // total that does not match
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    select(c.groups, c.total);
    EXPECT_EQ(create(c.name, c.kind, &status), NULL_TAG);
    EXPECT_EQ(status, c.status);
  }
  select({{set}});
  // The name "SETS" was refused above with a tool as its member. That it can be used now shows
  // that the refused call left no entry behind.
  EXPECT_NE(create("SETS", 2, &status), NULL_TAG);
}

TEST_F(LibraryEntries, AddRemoveAndMembership) {
  const tag_t a = create_tool("A", 1), b = create_tool("B", 2), c = create_tool("C", 7);
  tag_t lib = create_library_entry("LIB", 1, {a});
  int status = -1, member = -1, has = -1;
  // The tool a is a member already, so adding three tags has to give three members and not four.
  select({{a, b}, {c}});
  k6412(&lib, &status);
  EXPECT_EQ(status, LIBENT_OK);
  EXPECT_EQ(library_entry_members(lib), (Tags{a, b, c})) << "a member added again counts once";
  es6412(&lib, &b, &member);
  EXPECT_EQ(member, 1);
  // es6412 asks about one given entry, while this query names no entry and asks whether the tool
  // is in a library at all.
  opt_ftn_is_library_member(&c, &member);
  EXPECT_EQ(member, 1);

  // Removing works from the same kind of file. After a and c are taken out only b is left, and a,
  // which was in no other entry, is no longer a library member.
  select({{a, c}});
  k6413(&lib, &status);
  EXPECT_EQ(library_entry_members(lib), Tags{b});
  es6412(&lib, &a, &member);
  EXPECT_EQ(member, 0);
  opt_ftn_is_library_member(&a, &member);
  EXPECT_EQ(member, 0);
  es6410(&lib, &has);
  EXPECT_EQ(has, 1);

  // This is the tag of a tool, which exists but is no library entry, so the call is refused for
  // its kind.
  tag_t not_entry = a;
  k6412(&not_entry, &status);
  EXPECT_EQ(status, LIBENT_NOT_ENTRY);
  // The entry is deleted here: es6410 answers 1 before this call and 0 after it.
  es6403(&lib);
  es6410(&lib, &has);
  EXPECT_EQ(has, 0);
  EXPECT_TRUE(host::geom::exists(b)) << "members stay in the part";
}

TEST_F(LibraryEntries, SortOrdersNameRecordsByName) {
  const int length = host::kNameRecordWords, options = 0;
  int channel = 0, status = 0;
  wf101("MDFIL   ", &length, &options, &channel, &status);
  const std::vector<std::string> names = {"ZETA", "ALPHA", "MID", "ALPHA"};
  int tag = 10;
  for (const auto& n : names) {
    // Tags count down from 10 while the names are written, so the two "ALPHA" records get 9 and
    // then 7. In the sorted file 7 comes first: records of the same name are ordered by tag and
    // not by when they were written.
    const auto record = host::legacy_name_record(tag--, 1, n);
    WF_write_record(&channel, record.data(), &length, &status);
  }
  umsort(&channel, &status);
  EXPECT_EQ(status, WF_OK);
  std::vector<std::pair<std::string, int>> read;
  for (const auto& r : host::work_file_records("MDFIL")) {
    std::array<std::int32_t, host::kNameRecordWords> record{};
    std::copy(r.begin(), r.end(), record.begin());
    read.emplace_back(host::legacy_record_name(record), record[0]);
  }
  EXPECT_EQ(read, (std::vector<std::pair<std::string, int>>{{"ALPHA", 7}, {"ALPHA", 9}, {"MID", 8}, {"ZETA", 10}}));
  EXPECT_EQ(host::legacy::sorts_run(), 1);
}

TEST_F(LibraryEntries, QueriesOfToolsAndSets) {
  const tag_t turn = create_tool("TURN", 3, 2);
  const tag_t set = create_parameter_set("SET", 260, 3);
  const tag_t bad = create_tool("BAD", 2);
  // The tool is real and has a type; only its query is made to fail. The caller gets the same
  // status 1 as for an object that is no tool.
  host::legacy::set_object_query_fails(bad);
  int type = -1, status = -1;
  et0931(&turn, &type, &status);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(status, 0);
  et0931(&set, &type, &status);
  EXPECT_EQ(status, 1) << "a set is no tool";
  et0931(&bad, &type, &status);
  EXPECT_EQ(status, 1);
  et0731(&set, &type, &status);
  EXPECT_EQ(type, 260);
  int uses = 0;
  et0054(&set, &uses);
  // The number of uses is the 3 given when the set was created.
  EXPECT_EQ(uses, 3);
}

}  // namespace
