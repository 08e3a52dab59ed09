// Column kinds of the operation navigator, the default columns of each view,
// the set-up of a column for a view, and the registry text of a view's
// layout: its exact form, and the repairs made when it is read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/error.hpp"
#include "host/nav/column.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host_test.hpp"
#include "navigator/ui_ont_columns.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ZQS::NAV_column;
using ZQS::NAV_columnFactory;

// The index is the column id, so the order here has to match the numbering the module uses; every
// comparison by id in these tests depends on it. The spelling is the one stored in the registry
// text, where some keywords contain spaces and others underscores, and it often differs from the
// title: id 8 is stored as GROUP but shown as Program Group.
const char* const kKeywords[UI_ONT_kColumnKinds] = {
    "NAME",          "DESCRIPTION",    "TOOLCHANGE",  "PATH",        "TOOL",      "TOOLNUM", "GEOMETRY",
    "METHOD",        "GROUP",          "EDIT_STATUS", "TOOL_DESC",   "IPW",       "CARRIER", "POCKET",
    "CHANNEL",       "GOUGE CHECK",    "TIME",        "PATH LENGTH", "START UDE", "END UDE", "HOLDER_DESC",
    "PART_STOCK",    "FLOOR_STOCK",    "DEPTHOFCUT",  "STEPOVER",    "FEED",      "MCS",     "FEED RATE OPTIMIZED",
    "SPINDLE SPEED", "MIN TOOL LENGTH"};

// Parallel to kKeywords, with the column id as index. These are the titles expected while no
// translation is set; id 17, for example, pairs the keyword PATH LENGTH with the title Length.
const char* const kTitles[UI_ONT_kColumnKinds] = {"Name",
                                                  "Description",
                                                  "Toolchange",
                                                  "Path",
                                                  "Tool",
                                                  "Tool Number",
                                                  "Geometry",
                                                  "Method",
                                                  "Program Group",
                                                  "Edit Status",
                                                  "Tool Description",
                                                  "IPW",
                                                  "Carrier",
                                                  "Pocket",
                                                  "Channel",
                                                  "Gouge Check",
                                                  "Time",
                                                  "Length",
                                                  "Start Events",
                                                  "End Events",
                                                  "Holder",
                                                  "Stock",
                                                  "Floor Stock",
                                                  "Depth of Cut",
                                                  "Stepover",
                                                  "Feed",
                                                  "MCS",
                                                  "Optimize Feed",
                                                  "Speed",
                                                  "Shortest Tool Length"};

// Columns made by the module, deleted with the test.
class Columns : public host::testing::HostTest {
 protected:
  // Deletes every column handed to owned_ by make() or take(), so a test must not delete such a
  // column itself, and a failed ASSERT that leaves the test early still cleans up.
  ~Columns() override {
    for (NAV_column* c : owned_) OM_delete_object(c);
  }
  // Adds the pointers to owned_ and returns the same pointers in the same order, so a caller can
  // use the result of a read directly while the fixture keeps the duty to delete.
  std::vector<NAV_column*> take(std::vector<NAV_column*> columns) {
    owned_.insert(owned_.end(), columns.begin(), columns.end());
    return columns;
  }
  NAV_column* make(int id, int view) {
    NAV_column* c = NAV_columnFactory::object();
    // Recorded before the set-up call, so the column is still deleted if that call throws.
    owned_.push_back(c);
    UI_ONT__init_column(id, c, view);
    return c;
  }
  std::vector<NAV_column*> read(const char* text, int view) {
    // The log is not cleared between reads. Remembering its length before the call makes log()
    // return only what this read wrote, which lets one test read many texts in a loop.
    log_from_ = ctx().log().size();
    return take(UI_ONT__columns_from_registry_text(text, view));
  }
  // Log lines written since the last read.
  std::vector<std::string> log() {
    const auto& all = ctx().log();
    // Iterator arithmetic takes a signed offset, hence the cast from the unsigned index.
    return {all.begin() + static_cast<std::ptrdiff_t>(log_from_), all.end()};
  }
  // Copies the list the module hands out into a vector and releases the original with SM_free, so
  // callers have nothing to free. It relies on the call setting both outputs: a count left at -1
  // would give the vector an invalid range.
  std::vector<int> defaults(int view) {
    int* ids = nullptr;
    int count = -1;
    UI_ONT__default_columns(view, &ids, &count);
    std::vector<int> out(ids, ids + count);
    SM_free(ids);
    return out;
  }

 private:
  std::vector<NAV_column*> owned_;
  // Log length at the start of the last read; at 0, before the first read, log() returns the whole
  // log.
  std::size_t log_from_ = 0;
};

// ---- kinds -------------------------------------------------------------------

TEST_F(Columns, EveryKindHasItsKeywordAndTitleAndTheKeywordLeadsBackToIt) {
  for (int id = 0; id < UI_ONT_kColumnKinds; ++id) {
    SCOPED_TRACE(id);
    const char* keyword = nullptr;
    ASSERT_TRUE(UI_ONT__column_keyword(id, &keyword));
    EXPECT_STREQ(keyword, kKeywords[id]);
    EXPECT_STREQ(UI_ONT__column_title(id), kTitles[id]);
    // Starts at a value that is no column id, so a lookup that reports success without writing its
    // result would fail the comparison below.
    int back = -1;
    ASSERT_TRUE(UI_ONT__column_from_keyword(keyword, &back));
    EXPECT_EQ(back, id);
  }
}

// An unknown keyword or id is answered with false and leaves the output untouched, which is why
// each output is preset to a recognisable value. The refused keywords differ from valid ones by
// case, by an underscore in place of a space, by a trailing blank, by being empty, or altogether.
TEST_F(Columns, KeywordsCompareExactlyAndUnknownIdsAreRefused) {
  int id = -1;
  EXPECT_TRUE(UI_ONT__column_from_keyword("GOUGE CHECK", &id));
  EXPECT_EQ(id, UI_ONT_COLUMN_GOUGE_CHECK);
  for (const char* other : {"name", "GOUGE_CHECK", "NAME ", "", "FOO"}) {
    id = -1;
    EXPECT_FALSE(UI_ONT__column_from_keyword(other, &id)) << other;
    EXPECT_EQ(id, -1);
  }
  const char* keyword = "unchanged";
  // Ids run from 0 to 29, so 30 and -1 are the nearest values outside on either side.
  EXPECT_FALSE(UI_ONT__column_keyword(30, &keyword));
  EXPECT_FALSE(UI_ONT__column_keyword(-1, &keyword));
  EXPECT_STREQ(keyword, "unchanged");
}

// Unlike the keyword lookup, which returns false for id 30, the title lookup throws for it, and a
// null keyword throws as well instead of counting as unknown. FAIL() is reached only if the call
// returns normally; it then ends the test.
TEST_F(Columns, InternalErrorsForAnUnknownTitleAndANullKeyword) {
  try {
    UI_ONT__column_title(30);
    FAIL() << "no error";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), host::kInternalErrorCode);
    EXPECT_EQ(e.message(), "Invalid column type 30");
  }
  int id = 0;
  try {
    UI_ONT__column_from_keyword(nullptr, &id);
    FAIL() << "no error";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.message(), "column_id == NULL");
  }
}

// The translations are set before the column is made, so both the direct title lookup and a column
// set up afterwards have to deliver them. The lookup keys are the plain English titles, without
// any marker character.
TEST_F(Columns, TitlesAreTranslatedWithoutTheirMnemonicMarker) {
  host::set_translation("Path", "Bahn");
  host::set_translation("Name", "Benennung");
  EXPECT_STREQ(UI_ONT__column_title(UI_ONT_COLUMN_PATH), "Bahn");
  NAV_column* name = make(UI_ONT_COLUMN_NAME, 0);
  EXPECT_STREQ(name->ask_title(), "Benennung");
  EXPECT_STREQ(name->ask_utf_title(), "Benennung");
}

// ---- default lists -------------------------------------------------------------

TEST_F(Columns, DefaultListsPerView) {
  // The order matters here, and it is not ascending: id 14 follows 3, and 1 comes near the end.
  // View 0 has 28 of the 30 kinds; 12 and 13 (Carrier and Pocket) are absent, which is why the
  // repair tests for this view never expect them.
  EXPECT_THAT(defaults(0), ElementsAre(0, 2, 3, 14, 4, 10, 20, 5, 16, 17, 6, 26, 7, 21, 22, 23, 24, 29, 25, 28, 27, 8,
                                       9, 11, 1, 15, 18, 19));
  // The list of view 0 without ids 2 and 5 (Toolchange and Tool Number), which leaves 26; view 2
  // has to give exactly the same list.
  const std::vector<int> method = defaults(1);
  EXPECT_THAT(method, ElementsAre(0, 3, 14, 4, 10, 20, 16, 17, 6, 26, 7, 21, 22, 23, 24, 29, 25, 28, 27, 8, 9, 11, 1,
                                  15, 18, 19));
  EXPECT_EQ(defaults(2), method);
  // The only list with 12 and 13. It lacks 2 and 10 instead, and moves Description (1) forward to
  // the fifth place.
  EXPECT_THAT(defaults(3), ElementsAre(0, 14, 3, 4, 1, 20, 5, 16, 17, 6, 26, 7, 21, 22, 23, 24, 29, 25, 28, 27, 8, 9,
                                       11, 12, 13, 15, 18, 19));
  EXPECT_THAT(defaults(4), ElementsAre(0));
  for (int view : {-1, 5, 100}) {
    // The outputs start as a non-null pointer and 7, so the null and 0 expected below must have
    // been written by the call. Nothing is freed, since an unknown view yields no list.
    int placeholder = 0;
    int* ids = &placeholder;
    int count = 7;
    UI_ONT__default_columns(view, &ids, &count);
    EXPECT_EQ(ids, nullptr) << view;
    EXPECT_EQ(count, 0) << view;
  }
}

// ---- column set-up -----------------------------------------------------------------

struct SetUpCase {
  int id;
  int view;
  int width;
  bool shown;
  bool sortable;
};

TEST_F(Columns, ColumnSetUpPerView) {
  // Widths are 90 except for Name (200 in each view), Description in view 3 and Path in view 2
  // (both 150). The other two settings also depend on the view: Name and Path are sortable in
  // views 1 and 3 but not in 0 and 2, and Program Group is shown in 1 and 3 but hidden in 0 and 2.
  // A column may be set up for a view whose default list lacks it, as Toolchange in view 1; it is
  // then hidden.
  const SetUpCase cases[] = {
      {UI_ONT_COLUMN_NAME, 0, 200, true, false},
      {UI_ONT_COLUMN_NAME, 1, 200, true, true},
      {UI_ONT_COLUMN_NAME, 2, 200, true, false},
      {UI_ONT_COLUMN_NAME, 3, 200, true, true},
      {UI_ONT_COLUMN_DESCRIPTION, 3, 150, true, true},
      {UI_ONT_COLUMN_DESCRIPTION, 0, 90, false, false},
      {UI_ONT_COLUMN_TOOLCHANGE, 0, 90, true, false},
      {UI_ONT_COLUMN_TOOLCHANGE, 1, 90, false, false},
      {UI_ONT_COLUMN_TIME, 0, 90, true, false},
      {UI_ONT_COLUMN_TIME, 3, 90, false, false},
      {UI_ONT_COLUMN_PATH, 0, 90, true, false},
      {UI_ONT_COLUMN_PATH, 1, 90, true, true},
      {UI_ONT_COLUMN_PATH, 2, 150, true, false},
      {UI_ONT_COLUMN_PATH, 3, 90, true, true},
      {UI_ONT_COLUMN_TOOL, 1, 90, true, false},
      {UI_ONT_COLUMN_TOOL_NUMBER, 2, 90, true, false},
      {UI_ONT_COLUMN_GEOMETRY, 3, 90, true, false},
      {UI_ONT_COLUMN_METHOD, 0, 90, true, false},
      {UI_ONT_COLUMN_METHOD, 1, 90, false, false},
      {UI_ONT_COLUMN_PROGRAM_GROUP, 0, 90, false, false},
      {UI_ONT_COLUMN_PROGRAM_GROUP, 1, 90, true, false},
      {UI_ONT_COLUMN_PROGRAM_GROUP, 2, 90, false, false},
      {UI_ONT_COLUMN_PROGRAM_GROUP, 3, 90, true, false},
      {UI_ONT_COLUMN_CHANNEL, 3, 90, false, false},
      {UI_ONT_COLUMN_SHORTEST_TOOL_LENGTH, 0, 90, false, false},
  };
  for (const SetUpCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " view " << c.view);
    const NAV_column* column = make(c.id, c.view);
    EXPECT_EQ(column->ask_type(), c.id);
    EXPECT_STREQ(column->ask_title(), kTitles[c.id]);
    EXPECT_STREQ(column->ask_utf_title(), kTitles[c.id]);
    EXPECT_EQ(column->ask_width(), c.width);
    EXPECT_EQ(column->ask_shown(), c.shown);
    EXPECT_EQ(column->ask_sortable(), c.sortable);
    // Name is the one kind in this table allowed in the first place; the repair of a layout that
    // starts with something else depends on this flag.
    EXPECT_EQ(column->ask_can_be_first(), c.id == UI_ONT_COLUMN_NAME);
    EXPECT_EQ(column->ask_tl_column(), -1);
  }
}

// ---- writing -------------------------------------------------------------------------

TEST_F(Columns, WritesKeywordOnOffAndWidthJoinedByColons) {
  NAV_column* name = make(UI_ONT_COLUMN_NAME, 0);
  NAV_column* path = make(UI_ONT_COLUMN_PATH, 0);
  // Path is shown by default in view 0, so it has to be hidden here for the text to contain Off.
  path->set_shown(false);
  EXPECT_EQ(UI_ONT__columns_registry_text({name, path}), "NAME,On,200:PATH,Off,90");
  // By default this column is hidden and 90 wide. Changing both shows that the text is built from
  // the current state of the column and not from its defaults. The space in the keyword is written
  // as it is, without quoting.
  NAV_column* gouge = make(UI_ONT_COLUMN_GOUGE_CHECK, 0);
  gouge->set_shown(true);
  gouge->set_width(75);
  EXPECT_EQ(UI_ONT__columns_registry_text({gouge}), "GOUGE CHECK,On,75");
  EXPECT_EQ(UI_ONT__columns_registry_text({}), "");
  EXPECT_TRUE(ctx().log().empty());
}

// The bad columns stand at both ends on purpose: if a skipped column still contributed a
// separator, the text would start or end with a colon. The null pointer is treated like the
// unknown type, so the same line is logged twice, once for each.
TEST_F(Columns, AColumnOfUnknownTypeIsLoggedAndLeavesNoEmptyItem) {
  NAV_column* name = make(UI_ONT_COLUMN_NAME, 0);
  NAV_column* odd = make(UI_ONT_COLUMN_PATH, 0);
  // Set after a normal set-up, so only the type is wrong; 42 lies beyond the last id, 29.
  odd->set_type(42);
  EXPECT_EQ(UI_ONT__columns_registry_text({odd, name, nullptr}), "NAME,On,200");
  EXPECT_THAT(ctx().log(),
              ElementsAre("Unexpected column encountered writing out Operation Navigator columns to the registry",
                          "Unexpected column encountered writing out Operation Navigator columns to the registry"));
}

// ---- reading and repair ----------------------------------------------------------------

// Every default of view 0 in ascending id order, as the repair appends them.
std::string view0_defaults_after(const std::vector<int>& given) {
  // Indexed by column id. The two null entries are ids 12 and 13, which view 0 does not have among
  // its defaults. The On/Off states and widths repeat what the set-up gives for view 0, so a
  // change to those defaults has to be made here too.
  const char* const items[UI_ONT_kColumnKinds] = {"NAME,On,200",
                                                  "DESCRIPTION,Off,90",
                                                  "TOOLCHANGE,On,90",
                                                  "PATH,On,90",
                                                  "TOOL,On,90",
                                                  "TOOLNUM,On,90",
                                                  "GEOMETRY,On,90",
                                                  "METHOD,On,90",
                                                  "GROUP,Off,90",
                                                  "EDIT_STATUS,Off,90",
                                                  "TOOL_DESC,Off,90",
                                                  "IPW,Off,90",
                                                  nullptr,
                                                  nullptr,
                                                  "CHANNEL,Off,90",
                                                  "GOUGE CHECK,Off,90",
                                                  "TIME,On,90",
                                                  "PATH LENGTH,Off,90",
                                                  "START UDE,Off,90",
                                                  "END UDE,Off,90",
                                                  "HOLDER_DESC,Off,90",
                                                  "PART_STOCK,Off,90",
                                                  "FLOOR_STOCK,Off,90",
                                                  "DEPTHOFCUT,Off,90",
                                                  "STEPOVER,Off,90",
                                                  "FEED,Off,90",
                                                  "MCS,Off,90",
                                                  "FEED RATE OPTIMIZED,Off,90",
                                                  "SPINDLE SPEED,Off,90",
                                                  "MIN TOOL LENGTH,Off,90"};
  std::string text;
  for (int id = 0; id < UI_ONT_kColumnKinds; ++id) {
    if (!items[id] || std::find(given.begin(), given.end(), id) != given.end()) continue;
    // Each item brings its own leading colon, so the result can be appended directly to the
    // columns a test expects to keep. For given = {0, 3} it starts
    // ":DESCRIPTION,Off,90:TOOLCHANGE,On,90" and has 26 items.
    text += ":";
    text += items[id];
  }
  return text;
}

// Builds the expected log lines in the order of ids. The repair goes through the missing columns
// by ascending id, so callers that compare whole logs have to pass the ids in that order.
std::vector<std::string> missing_lines(int view, const std::vector<int>& ids) {
  std::vector<std::string> lines;
  for (int id : ids)
    lines.push_back("Missing column entry '" + std::string(kKeywords[id]) + "', using default in mode " +
                    std::to_string(view));
  return lines;
}

TEST_F(Columns, AFirstColumnThatCannotBeFirstGetsNameBeforeItAndTheLaterNameIsADuplicate) {
  // Path cannot be first, so a default Name column is put before it. When the reader then reaches
  // the NAME item in the text, that kind is already present and the item is skipped. Path keeps
  // its stored width of 150 rather than its default of 90.
  const auto columns = read("PATH,On,150:NAME,On,200", 0);
  EXPECT_EQ(UI_ONT__columns_registry_text(columns), "NAME,On,200:PATH,On,150" + view0_defaults_after({0, 3}));
  // Two columns from the start of the layout plus the 26 missing defaults of view 0. This has to
  // be an ASSERT because the lines below index into the vector.
  ASSERT_EQ(columns.size(), 28u);
  EXPECT_TRUE(columns[0]->ask_can_be_first());
  EXPECT_FALSE(columns[1]->ask_can_be_first());
  EXPECT_STREQ(columns[0]->ask_title(), "Name");
  EXPECT_STREQ(columns[1]->ask_title(), "Path");
  // The order of the log is checked as well: the raw text, then the repairs in the order the text
  // is read, and last the missing columns.
  std::vector<std::string> expected = {"Operation Navigator Column Headers PATH,On,150:NAME,On,200",
                                       "First column from registry can't be first, inserting valid first column",
                                       "Found duplicate column 'NAME' in the registry, skipping"};
  const auto missing = missing_lines(
      0, {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29});
  expected.insert(expected.end(), missing.begin(), missing.end());
  EXPECT_THAT(log(), ElementsAreArray(expected));
}

struct RepairCase {
  const char* name;
  const char* text;
  int view;
  std::string columns;             // the columns read back, written out again
  std::vector<std::string> lines;  // log lines after the raw text, before the missing columns
};

TEST_F(Columns, ReadAndRepairTable) {
  const std::string all_but_name = view0_defaults_after({0});
  const std::string all_but_name_path = view0_defaults_after({0, 3});
  // A rejected item does not count as present, so its column returns with default values:
  // "TOOL,On" has one comma and is dropped, then TOOL,On,90 is appended among the defaults. Only
  // the exact word On shows a column; "on" hides it without a log line. View 4 has Name as its
  // single default, so nothing is appended there, yet PATH is kept although it is not a default of
  // that view. Widths of 0 and 10000 are both accepted.
  const RepairCase cases[] = {
      {"one comma only",
       "NAME,On,200:TOOL,On:PATH,Off,80",
       0,
       "NAME,On,200:PATH,Off,80" + all_but_name_path,
       {"Found insufficient number of commas in the registry"}},
      {"unknown keyword",
       "NAME,On,200:FOO,On,10",
       0,
       "NAME,On,200" + all_but_name,
       {"Found unexpected column title FOO in the registry"}},
      {"lower-case on reads as hidden", "NAME,on,200", 0, "NAME,Off,200" + all_but_name, {}},
      {"no comma at all",
       "NAME,On,200:PATH",
       0,
       "NAME,On,200" + all_but_name,
       {"Found no comma in the column entry 'PATH' in the registry, skipping"}},
      {"keyword with wrong case",
       "NAME,On,200:path,On,10",
       0,
       "NAME,On,200" + all_but_name,
       {"Found unexpected column title path in the registry"}},
      {"empty items pass silently", "::NAME,On,120::PATH,On,90:", 0, "NAME,On,120:PATH,On,90" + all_but_name_path, {}},
      {"a duplicate keeps the first",
       "NAME,On,120:NAME,Off,50",
       0,
       "NAME,On,120" + all_but_name,
       {"Found duplicate column 'NAME' in the registry, skipping"}},
      {"clipboard view", "NAME,Off,120:PATH,On,90", 4, "NAME,Off,120:PATH,On,90", {}},
      {"empty text in the clipboard view", "", 4, "NAME,On,200", {}},
      {"widths at their limits", "NAME,On,0:PATH,On,10000", 0, "NAME,On,0:PATH,On,10000" + all_but_name_path, {}},
  };
  for (const RepairCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto columns = read(c.text, c.view);
    EXPECT_EQ(UI_ONT__columns_registry_text(columns), c.columns);
    const auto lines = log();
    // Guards the access to lines[0] below, which would be invalid on an empty log.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], std::string("Operation Navigator Column Headers ") + c.text);
    // Collects only the lines specific to the case. The lines about missing columns are left out
    // by a prefix test: rfind with position 0 can match only at the start of the string. In most
    // cases there are over twenty of them, and the expected column text already shows their
    // effect.
    std::vector<std::string> repairs;
    for (std::size_t i = 1; i < lines.size(); ++i)
      if (lines[i].rfind("Missing column entry", 0) != 0) repairs.push_back(lines[i]);
    EXPECT_EQ(repairs, c.lines);
  }
}

TEST_F(Columns, AMissingTextGivesEveryDefaultInAscendingIdOrder) {
  // A null pointer is allowed and is logged as the word NULL; it is repaired like a text without
  // any columns.
  const auto columns = read(nullptr, 3);
  EXPECT_EQ(log().front(), "Operation Navigator Column Headers NULL");
  std::vector<int> ids;
  for (const NAV_column* c : columns) ids.push_back(c->ask_type());
  std::vector<int> expected = defaults(3);
  // The module's list for view 3 is in display order (0, 14, 3, 4, 1 and so on), while the repair
  // appends by ascending id, so the expected ids must be sorted before comparing.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ids, expected);
  // In ascending order the second column is Description, whose width of 150 is particular to view
  // 3; the defaults filled in are thus those of the view being read.
  EXPECT_EQ(columns[1]->ask_width(), 150);
  // One line for the raw text and one for each of the 28 defaults. Index 0 is the raw text and
  // index 1 is NAME, so DESCRIPTION is found at index 2 below.
  EXPECT_EQ(log().size(), 1 + expected.size());
  EXPECT_EQ(log()[2], "Missing column entry 'DESCRIPTION', using default in mode 3");
}

// A width must consist of digits only and lie between 0 and 10000; a sign, a leading blank, a
// decimal point, an exponent, an empty field and a number too large for an int are all refused.
// Only the width is replaced, the column itself stays. The replacement depends on the view: the
// same bad PATH item gives 150 in view 2 and 90 in view 0.
TEST_F(Columns, ABadWidthGetsTheColumnsDefaultWidthAndALogLine) {
  struct {
    const char* text;
    int view;
    int width;
    const char* line;
  } const cases[] = {
      {"NAME,On,abc", 0, 200, "Found invalid width 'abc' of column 'NAME' in the registry, using 200"},
      {"NAME,On,-5", 0, 200, "Found invalid width '-5' of column 'NAME' in the registry, using 200"},
      {"NAME,On,10001", 1, 200, "Found invalid width '10001' of column 'NAME' in the registry, using 200"},
      {"NAME,On,", 0, 200, "Found invalid width '' of column 'NAME' in the registry, using 200"},
      {"NAME,On,12.5", 0, 200, "Found invalid width '12.5' of column 'NAME' in the registry, using 200"},
      {"NAME,On, 80", 0, 200, "Found invalid width ' 80' of column 'NAME' in the registry, using 200"},
      {"NAME,On,99999999999999999999", 0, 200,
       "Found invalid width '99999999999999999999' of column 'NAME' in the registry, using 200"},
      {"NAME,On,80:PATH,Off,x", 2, 150, "Found invalid width 'x' of column 'PATH' in the registry, using 150"},
      {"NAME,On,80:PATH,Off,x", 0, 90, "Found invalid width 'x' of column 'PATH' in the registry, using 90"},
      {"NAME,On,80:DESCRIPTION,Off,1e3", 3, 150,
       "Found invalid width '1e3' of column 'DESCRIPTION' in the registry, using 150"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto columns = read(c.text, c.view);
    // A text with a colon has a valid NAME item first and the bad one second; without a colon the
    // single item is the bad one.
    const NAV_column* bad = std::string(c.text).find(':') == std::string::npos ? columns[0] : columns[1];
    EXPECT_EQ(bad->ask_width(), c.width);
    // Looks for the line anywhere in the log, because the raw text and the lines about missing
    // columns are logged by the same read.
    EXPECT_THAT(log(), ::testing::Contains(c.line));
  }
}

TEST_F(Columns, ReadColumnsAreSortableTitledAndOnlyNameMayBeFirst) {
  host::set_translation("Tool", "Werkzeug");
  const auto columns = read("NAME,On,180:TOOL,Off,60", 0);
  EXPECT_EQ(columns[0]->ask_width(), 180);
  EXPECT_TRUE(columns[0]->ask_can_be_first());
  // Reading differs from the plain set-up here: a Name column set up for view 0 is not sortable,
  // but one read from the registry text is.
  EXPECT_TRUE(columns[0]->ask_sortable());
  EXPECT_EQ(columns[1]->ask_type(), UI_ONT_COLUMN_TOOL);
  EXPECT_STREQ(columns[1]->ask_title(), "Werkzeug");
  EXPECT_STREQ(columns[1]->ask_utf_title(), "Werkzeug");
  // The stored state and width win over the defaults, which in view 0 would show Tool.
  EXPECT_FALSE(columns[1]->ask_shown());
  EXPECT_TRUE(columns[1]->ask_sortable());
  EXPECT_FALSE(columns[1]->ask_can_be_first());
}

TEST_F(Columns, EachViewsDefaultLayoutSurvivesAWriteAndRead) {
  for (int view = 0; view <= 4; ++view) {
    SCOPED_TRACE(view);
    std::vector<NAV_column*> layout;
    // Builds the layout in the display order of the default list, which is not ascending. The text
    // read back must keep that order, so the reader may not sort columns that are present.
    for (int id : defaults(view)) layout.push_back(make(id, view));
    const std::string text = UI_ONT__columns_registry_text(layout);
    // Since the text names every default of the view, starts with NAME and has valid widths, no
    // repair applies and nothing is appended.
    const auto back = read(text.c_str(), view);
    EXPECT_EQ(UI_ONT__columns_registry_text(back), text);
    EXPECT_EQ(log().size(), 1u);  // the raw text only: nothing was repaired
    for (std::size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i]->ask_type(), layout[i]->ask_type());
  }
}

}  // namespace
