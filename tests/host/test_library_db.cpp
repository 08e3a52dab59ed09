// The library database class, its class selection and the query language's
// parser: classes with their ancestors and attributes, refused class
// definitions, the texts that parse and those that do not (logged, bounded).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/cam/library.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/session.hpp"
#include "host/cam/tool_library.hpp"
#include "host/cam/setup.hpp"
#include "host/error.hpp"
#include "host/expression.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "sample_tool_library.hpp"

namespace library_db_test {

using ZQS::DBC;

std::vector<DBC::ClassDef> classes() {
  return {{"TOOL", "", "", {"LIBRF", "Dia"}, {"Dia"}},
          {"MILL", "TOOL", "qry:mill.png", {"Flutes"}, {"Flutes"}},
          {"END_MILL", "MILL", "", {"Corner"}, {}}};
}

class LibraryDbTest : public host::testing::HostTest {};

TEST_F(LibraryDbTest, ClassesKnowTheirAncestorsAndAttributes) {
  const DBC dbc(classes());
  ZQS::DBC_class_s* end_mill = dbc.find_class("TOOL;MILL;END_MILL");
  ASSERT_NE(end_mill, nullptr);
  EXPECT_EQ(dbc.find_class("END_MILL"), end_mill);
  EXPECT_EQ(dbc.find_class("TOOL;LATHE"), nullptr);
  EXPECT_EQ(dbc.find_class(nullptr), nullptr);
  std::vector<ZQS::DBC_class_s*> ancestors;
  EXPECT_EQ(dbc.ask_ancestors(end_mill, &ancestors), 2);
  ASSERT_EQ(ancestors.size(), 2u);
  EXPECT_EQ(dbc.ask_class_name(ancestors[0]), "TOOL");
  EXPECT_EQ(dbc.ask_class_name(ancestors[1]), "MILL");
  EXPECT_EQ(dbc.ask_ancestors(nullptr, &ancestors), -1);
  EXPECT_EQ(dbc.ask_attribute_names(end_mill), (std::vector<std::string>{"LIBRF", "Dia", "Flutes", "Corner"}));
  EXPECT_EQ(dbc.ask_sortable_names(end_mill), (std::vector<std::string>{"Dia", "Flutes"}));
  EXPECT_EQ(dbc.ask_picture_text(dbc.find_class("MILL")), "qry:mill.png");
  char file[133] = {};
  EXPECT_EQ(UI_LIB_extract_filename("qry", "qry:mill.png", file), 1);
  EXPECT_STREQ(file, "mill.png");
  EXPECT_EQ(UI_LIB_extract_filename("qry", "bmp:mill.png", file), 0);
  EXPECT_EQ(UI_LIB_extract_filename("qry", "qry:", file), 0);
}

// A result table's cells: written in any order, each row read back as
// written and every other cell empty; a row read earlier still shows its
// cells after later rows are written; cells the table does not have are
// refused and change nothing.
TEST_F(LibraryDbTest, TableCellsReadBackAsWrittenInAnyOrder) {
  UI_LIB_pool_s pool("tables");
  ui_lib_table_s* table = UI_LIB_alloc_table(&pool, 4, 2);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->cells.size(), 4u);
  const ui_lib_table_s& read = *table;
  EXPECT_EQ(read.cells[3].at(1), "") << "a row not written yet";
  EXPECT_EQ(UI_LIB_write_string_to_table(table, 1, 1, "B1"), 0);
  const auto row_one = read.cells[1];
  EXPECT_EQ(UI_LIB_write_string_to_table(table, 3, 0, "D0"), 0);
  EXPECT_EQ(UI_LIB_write_string_to_table(table, 0, 0, "A0"), 0);
  EXPECT_EQ(UI_LIB_write_string_to_table(table, -1, 1, "Second"), 0);
  EXPECT_EQ(UI_LIB_write_string_to_table(table, 4, 0, "past the rows"), 1);
  EXPECT_EQ(UI_LIB_write_string_to_table(table, 0, 2, "past the columns"), 1);
  EXPECT_EQ(UI_LIB_write_string_to_table(table, -2, 0, "above the headers"), 1);
  EXPECT_EQ(row_one.at(1), "B1");
  std::vector<std::vector<std::string>> rows;
  for (const auto& row : read.cells) rows.emplace_back(row.begin(), row.end());
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"A0", ""}, {"", "B1"}, {"", ""}, {"D0", ""}}));
  EXPECT_EQ(read.headers, (std::vector<std::string>{"", "Second"}));
  EXPECT_THROW(read.cells[0].at(2), std::out_of_range);
  EXPECT_THROW(table->cells[4], std::out_of_range) << "a row past the table is not made";
  EXPECT_EQ(row_one.at(1), "B1");
  EXPECT_EQ(UI_LIB_alloc_table(&pool, -1, 2), nullptr);
  EXPECT_EQ(UI_LIB_alloc_table(nullptr, 1, 1), nullptr);
}

TEST_F(LibraryDbTest, BadClassDefinitionsAreRefusedAndChangeNothing) {
  ZID_arssion session;
  ZID_arssion_set_current(&session);
  host::cam::set_tool_database_classes(classes());
  const std::vector<std::vector<DBC::ClassDef>> bad = {
      {{"TOOL", "", "", {}, {}}, {"TOOL", "", "", {}, {}}},
      {{"", "", "", {}, {}}},
      {{"MILL", "TOOL", "", {}, {}}},
  };
  for (const auto& defs : bad) {
    try {
      host::cam::set_tool_database_classes(defs);
      ADD_FAILURE() << "a bad class definition was taken";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), LIB_kBadClass);
    }
  }
  EXPECT_NE(ZID_arssion_ask_tool_database(&session)->find_class("END_MILL"), nullptr);
  ZID_arssion_set_current(nullptr);
}

TEST_F(LibraryDbTest, TheDefaultToolDatabaseFollowsTheLibraryClasses) {
  ZID_arssion session;
  host::cam::tool_library_records() = {{"T1", "MILLING", "M", "", 10.0, ""}, {"T2", "DRILLING", "D", "", 5.0, ""}};
  ZQS::DBC* dbc = ZID_arssion_ask_tool_database(&session);
  ASSERT_NE(dbc, nullptr);
  ZQS::DBC_class_s* milling = dbc->find_class("TOOL;MILLING");
  ASSERT_NE(milling, nullptr);
  // Asked again over the same library, the classes found stay valid.
  EXPECT_EQ(ZID_arssion_ask_tool_database(&session)->find_class("MILLING"), milling);
  EXPECT_EQ(ZID_arssion_ask_tool_database(nullptr), nullptr);
}

TEST_F(LibraryDbTest, AnOperationsSearchTakesTheClassAClassTextEndsWith) {
  TLIB_connection_s* connection = ZID_arssion_ask_tool_library();
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(TLIB_make_query(connection, "TOOL;milling")->class_name, "MILLING");
  EXPECT_EQ(TLIB_make_query(connection, "Drilling")->class_name, "DRILLING");
  EXPECT_EQ(TLIB_make_query(connection, "")->class_name, "");
}

TEST_F(LibraryDbTest, TheClassSelectionShowsClassesWithTheirPath) {
  DBC dbc(classes());
  UI_LIB_class_sel_data_s data{&dbc, 0, dbc.find_class("MILL")};
  ui.expect("Class Selection").set("Class", "TOOL/MILL/END_MILL").ok();
  EXPECT_EQ(UI_LIB_class_sel_dialog(&data), MT_ANSWER_OK);
  EXPECT_EQ(data.selected, dbc.find_class("END_MILL"));
  EXPECT_EQ(ui.dialogs().back().shown("Class")->value, "TOOL/MILL");
  EXPECT_EQ(ui.dialogs().back().shown("Class")->choices,
            (std::vector<std::string>{"TOOL", "TOOL/MILL", "TOOL/MILL/END_MILL"}));
  ui.cancel();
  EXPECT_EQ(UI_LIB_class_sel_dialog(&data), MT_ANSWER_CANCEL);
  EXPECT_EQ(data.selected, dbc.find_class("END_MILL"));
}

TEST_F(LibraryDbTest, QueriesThatParse) {
  for (const char* text : {"[Dia] > 5", "[Dia] >= 2.5 && [Flutes] == 4", "[LIBRF] &= \"ugt_\" || [Dia] != -1e-3",
                           "!([Dia] < 3) && VX(tool_query_units) <= OBJ(depth)", "{p2} == [Dia]", "&VXR(rule1)",
                           "&VXRQ(rule2) && [Dia] &! \"x y\"", "[1] == [1]", "  ( ( [Dia] ) )  "}) {
    SCOPED_TRACE(text);
    EXPECT_NO_THROW(ZQS::QRY_transFactory::transient_query(text, nullptr)->parse(false));
  }
}

TEST_F(LibraryDbTest, QueriesThatDoNotParseAreLoggedAndRaise) {
  for (const char* text : {"", "[Dia] >", "[Dia] > > 5", "[Dia", "[] == 1", "VX(a", "VX() == 1", "\"open",
                           "([Dia] > 1", "[Dia] > 1)", "[Dia] = 5", "5 6", "DROP TABLE tools;", "[Dia] > 5 &&",
                           "x"}) {
    SCOPED_TRACE(text);
    const std::size_t lines = ctx().log().size();
    try {
      ZQS::QRY_transFactory::transient_query(text, nullptr)->parse(false);
      ADD_FAILURE() << "parsed";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), LIB_kQuerySyntax);
    }
    ASSERT_GT(ctx().log().size(), lines);
    EXPECT_NE(ctx().log().back().find("Query parse error"), std::string::npos);
  }
}

TEST_F(LibraryDbTest, DeepNestingAndLongTextsStayBounded) {
  const std::string deep = std::string(100000, '(') + "[Dia] > 1" + std::string(100000, ')');
  EXPECT_THROW(ZQS::QRY_transFactory::transient_query(deep.c_str(), nullptr)->parse(false), host::Error);
  EXPECT_LT(ctx().log().back().size(), 300u);
  std::string many = "[Dia] > 1";
  for (int k = 0; k < 20000; ++k) many += " && [Dia] > 1";
  EXPECT_NO_THROW(ZQS::QRY_transFactory::transient_query(many.c_str(), nullptr)->parse(true));
}

// ---- running queries -----------------------------------------------------------

// Records of the classes above, in library order.
std::vector<ZQS::DBC_record_s> records() {
  return {
      {"END_MILL", {{"LIBRF", "EM_10"}, {"Dia", "10"}, {"Flutes", "4"}, {"Corner", "0.5"}}},
      {"MILL", {{"LIBRF", "FM_9"}, {"Dia", "9"}, {"Flutes", "2"}}},
      {"END_MILL", {{"LIBRF", "[exit]"}, {"Dia", "2.5"}, {"Flutes", "4"}, {"Corner", "$x"}}},
      {"TOOL", {{"LIBRF", "T_40"}, {"Dia", "40"}}},
      {"END_MILL", {{"LIBRF", "EM_9"}, {"Dia", "9"}, {"Flutes", "3"}, {"Corner", "0"}}},
  };
}

std::vector<std::string> librefs(const std::vector<ZQS::DBC_record_s>& hits) {
  std::vector<std::string> out;
  for (const auto& hit : hits) out.push_back(hit.values.at("LIBRF"));
  return out;
}

TEST_F(LibraryDbTest, AQueryFindsTheRecordsOfTheClassAndItsDescendants) {
  DBC dbc(classes());
  dbc.set_records(records());
  host::set_part_expressions({{"p2", "4*2.5"}});
  const auto resolve = [](const std::string& call, const std::string& name) -> std::optional<std::string> {
    if (call == "VX" && name == "units") return "1";
    if (call == "OBJ" && name == "depth") return "9";
    return std::nullopt;
  };
  struct Row {
    const char* cls;
    const char* query;
    std::vector<std::string> hits;
  };
  const Row rows[] = {
      {"TOOL", "", {"EM_10", "FM_9", "[exit]", "T_40", "EM_9"}},
      {"MILL", "", {"EM_10", "FM_9", "[exit]", "EM_9"}},
      {"END_MILL", "   ", {"EM_10", "[exit]", "EM_9"}},
      // Numbers by value: "10" is above "9", "2.5" below.
      {"MILL", "[Dia] > 9", {"EM_10"}},
      {"MILL", "[Dia] >= 9 && [Flutes] != 4", {"FM_9", "EM_9"}},
      {"TOOL", "[Dia] < 3 || [Dia] == 40", {"[exit]", "T_40"}},
      {"END_MILL", "!([Flutes] == 4)", {"EM_9"}},
      // Texts byte by byte; &= and &! compare texts even when both are numbers.
      {"TOOL", "[LIBRF] < \"F\"", {"EM_10", "EM_9"}},
      {"END_MILL", "[Corner] &= \"0\"", {"EM_9"}},
      {"END_MILL", "[Corner] &= \"0.0\"", {}},
      {"END_MILL", "[Corner] &! \"0\"", {"EM_10", "[exit]"}},
      // A record's texts are values, never query text.
      {"END_MILL", "[LIBRF] &= \"[exit]\" && [Corner] &= \"$x\"", {"[exit]"}},
      // A value alone: a non-zero number or a non-empty text.
      {"END_MILL", "[Corner]", {"EM_10", "[exit]"}},
      {"MILL", "[Flutes] && [Dia] < 10", {"FM_9", "[exit]", "EM_9"}},
      // Expressions and resolved references.
      {"TOOL", "[Dia] == {p2}", {"EM_10"}},
      {"TOOL", "[Dia] == OBJ(depth) && VX(units)", {"FM_9", "EM_9"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.cls) + ": " + row.query);
    EXPECT_EQ(librefs(dbc.run_query(dbc.find_class(row.cls), row.query, "", resolve)), row.hits);
  }
}

TEST_F(LibraryDbTest, TheSortSequenceOrdersTheHits) {
  DBC dbc(classes());
  dbc.set_records(records());
  struct Row {
    const char* cls;
    const char* sequence;
    std::vector<std::string> order;
  };
  const Row rows[] = {
      {"TOOL", "", {"EM_10", "FM_9", "[exit]", "T_40", "EM_9"}},
      // Numbers by value; equal keys keep library order.
      {"TOOL", "Dia/a,", {"[exit]", "FM_9", "EM_9", "EM_10", "T_40"}},
      {"TOOL", "Dia/d,", {"T_40", "EM_10", "FM_9", "EM_9", "[exit]"}},
      // The second key orders inside equal first keys.
      {"MILL", "Dia/a,Flutes/d,", {"[exit]", "EM_9", "FM_9", "EM_10"}},
      {"MILL", "Flutes/a,Dia/d,", {"FM_9", "EM_9", "EM_10", "[exit]"}},
      // Without a direction an entry sorts descending; texts byte by byte.
      {"TOOL", "LIBRF,", {"[exit]", "T_40", "FM_9", "EM_9", "EM_10"}},
      // Keys up to the first empty entry only.
      {"MILL", "Dia/a,,Flutes/d,", {"[exit]", "FM_9", "EM_9", "EM_10"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.cls) + ": " + row.sequence);
    EXPECT_EQ(librefs(dbc.run_query(dbc.find_class(row.cls), "", row.sequence)), row.order);
  }
  // A missing value is an empty text: after every number.
  dbc.set_records({{"TOOL", {{"LIBRF", "A"}}}, {"TOOL", {{"LIBRF", "B"}, {"Dia", "3"}}}});
  EXPECT_EQ(librefs(dbc.run_query(dbc.find_class("TOOL"), "", "Dia/a,")), (std::vector<std::string>{"B", "A"}));
  dbc.set_records(records());
  // Records equal in every key keep library order.
  EXPECT_EQ(librefs(dbc.run_query(dbc.find_class("END_MILL"), "[Flutes] == 4", "Flutes/d,")),
            (std::vector<std::string>{"EM_10", "[exit]"}));
}

// Many hits, most equal in their first key and many in both: numbers
// written differently ("2", "2.0") are equal, texts come after numbers, a
// missing value is an empty text; hits equal in every key stay in library
// order. The records come from a record source, read anew by the query.
TEST_F(LibraryDbTest, ManyHitsAreOrderedByTheirKeysThenByLibraryOrder) {
  struct Written {
    std::string text;  // "" and absent: no value
    bool number;
    double value;
  };
  auto dia_of = [](int i) -> Written {
    if (i % 13 == 0) return {"", false, 0};
    if (i % 11 == 0) return {i % 2 ? "x" : "X", false, 0};
    const int value = i * 7 % 5;
    return {std::to_string(value) + (i % 2 ? ".0" : ""), true, double(value)};
  };
  auto flutes_of = [](int i) -> Written {
    if (i % 17 == 0) return {"two", false, 0};
    return {std::to_string(i % 3), true, double(i % 3)};
  };
  std::vector<ZQS::DBC_record_s> records;
  for (int i = 0; i < 400; ++i) {
    ZQS::DBC_record_s record{i % 4 == 0 ? "END_MILL" : "MILL", {{"LIBRF", "R" + std::to_string(i)}}};
    if (const Written dia = dia_of(i); !dia.text.empty()) record.values["Dia"] = dia.text;
    record.values["Flutes"] = flutes_of(i).text;
    records.push_back(std::move(record));
  }
  records.push_back({"TOOL", {{"LIBRF", "NOT_A_MILL"}, {"Dia", "0"}}});
  DBC dbc(classes());
  dbc.set_record_source([records] { return records; });

  // Numbers before texts, numbers by value, texts byte by byte.
  auto order = [](const Written& a, const Written& b) {
    if (a.number != b.number) return a.number ? -1 : 1;
    if (a.number) return a.value < b.value ? -1 : a.value > b.value ? 1 : 0;
    return a.text < b.text ? -1 : a.text > b.text ? 1 : 0;
  };
  std::vector<int> expected(400);
  for (int i = 0; i < 400; ++i) expected[i] = i;
  std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
    if (const int c = order(dia_of(a), dia_of(b)); c != 0) return c < 0;  // ascending
    return order(flutes_of(a), flutes_of(b)) > 0;                        // descending
  });
  std::vector<std::string> expected_librefs;
  for (int i : expected) expected_librefs.push_back("R" + std::to_string(i));
  EXPECT_EQ(librefs(dbc.run_query(dbc.find_class("MILL"), "", "Dia/a,Flutes/d,")), expected_librefs);
}

// Given records keep each sort key's order over all of them for the queries
// after: the hits of each query, over up to three keys in either direction,
// come as a stable sort of the hits would order them, also once the records
// were given anew. Numbers written differently ("0", "-0", "0.0"; "1e1",
// "10") are equal, texts compare byte by byte (a byte above 0x7F after every
// ASCII one), a missing value is an empty text.
TEST_F(LibraryDbTest, GivenRecordsSortAsAStableSortOfTheHitsQueryAfterQuery) {
  struct Written {
    std::string text;  // "": no value
    bool number;
    double value;
  };
  const Written dias[] = {{"0", true, 0},     {"-0", true, 0},    {"0.0", true, 0},  {"1e1", true, 10},
                          {"10", true, 10},   {"-2.5", true, -2.5}, {"\xC3\xA9", false, 0}, {"Z", false, 0},
                          {"a", false, 0},    {"", false, 0}};
  const Written flutes[] = {{"2", true, 2}, {"3", true, 3}, {"x", false, 0}};
  const Written corners[] = {{"0.5", true, 0.5}, {"", false, 0}};
  struct Tool {
    Written dia, flutes, corner;
  };
  auto order = [](const Written& a, const Written& b) {
    if (a.number != b.number) return a.number ? -1 : 1;
    if (a.number) return a.value < b.value ? -1 : a.value > b.value ? 1 : 0;
    return a.text < b.text ? -1 : a.text > b.text ? 1 : 0;
  };
  struct Key {
    Written Tool::*attribute;
    bool descending;
  };
  struct Query {
    const char* text;
    const char* sequence;
    bool (*takes)(const Tool&);
    std::vector<Key> keys;
  };
  const Query queries[] = {
      {"", "Dia/a,Flutes/d,Corner/a,", [](const Tool&) { return true; },
       {{&Tool::dia, false}, {&Tool::flutes, true}, {&Tool::corner, false}}},
      {"[Flutes] != 3", "Corner/d,Dia/d,Flutes/a,",
       [](const Tool& t) { return !(t.flutes.number && t.flutes.value == 3); },
       {{&Tool::corner, true}, {&Tool::dia, true}, {&Tool::flutes, false}}},
      {"[Flutes] == 3", "Dia/a,", [](const Tool& t) { return t.flutes.number && t.flutes.value == 3; },
       {{&Tool::dia, false}}},
  };
  DBC dbc(classes());
  const ZQS::DBC_class_s* end_mill = dbc.find_class("END_MILL");
  for (int given = 0; given < 2; ++given) {
    std::vector<Tool> tools;
    std::vector<ZQS::DBC_record_s> records;
    for (int i = 0; i < 300; ++i) {
      const Tool tool{dias[(i * 7 + given) % 10], flutes[(i * 5 + given) % 3], corners[(i / 3 + given) % 2]};
      ZQS::DBC_record_s record{"END_MILL", {{"LIBRF", "R" + std::to_string(i)}}};
      const std::pair<const char*, const Written*> values[] = {
          {"Dia", &tool.dia}, {"Flutes", &tool.flutes}, {"Corner", &tool.corner}};
      for (const auto& [name, value] : values)
        if (!value->text.empty()) record.values[name] = value->text;
      tools.push_back(tool);
      records.push_back(std::move(record));
    }
    dbc.set_records(std::move(records));
    for (const Query& query : queries) {
      SCOPED_TRACE(std::string("records ") + std::to_string(given) + ": " + query.text + " " + query.sequence);
      std::vector<int> expected;
      for (int i = 0; i < 300; ++i)
        if (query.takes(tools[i])) expected.push_back(i);
      std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        for (const Key& key : query.keys)
          if (const int c = order(tools[a].*key.attribute, tools[b].*key.attribute); c != 0)
            return key.descending ? c > 0 : c < 0;
        return false;
      });
      std::vector<std::string> expected_librefs;
      for (int i : expected) expected_librefs.push_back("R" + std::to_string(i));
      EXPECT_EQ(librefs(dbc.run_query(end_mill, query.text, query.sequence)), expected_librefs);
    }
  }
}

// Queries over the given records read what they ask for from the records
// once and keep it: each query after a change of the records (given anew,
// stored from a result set) must see the records as they now are, whatever
// attributes earlier queries read; and the hits are whole copies of their
// records, in sorted order.
TEST_F(LibraryDbTest, QueriesFollowTheRecordsAsTheyChange) {
  DBC dbc(classes());
  dbc.set_records(records());
  const ZQS::DBC_class_s* tool = dbc.find_class("TOOL");
  const ZQS::DBC_class_s* mill = dbc.find_class("MILL");
  EXPECT_EQ(librefs(dbc.run_query(tool, "[Dia] > 9", "")), (std::vector<std::string>{"EM_10", "T_40"}));
  // An attribute no query read before, as a condition and as a key.
  EXPECT_EQ(librefs(dbc.run_query(dbc.find_class("END_MILL"), "[Corner] &! \"\"", "Corner/d,")),
            (std::vector<std::string>{"[exit]", "EM_10", "EM_9"}));
  const std::vector<ZQS::DBC_record_s> hits = dbc.run_query(tool, "[Dia] == 40", "Dia/a,");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].class_name, "TOOL");
  EXPECT_EQ(hits[0].values, (std::map<std::string, std::string>{{"LIBRF", "T_40"}, {"Dia", "40"}}));

  // Stored: the mills are replaced by the result set's rows.
  const ZQS::RSET stored(&dbc, mill, {"LIBRF", "Dia", "Flutes"},
                         {{"M_12", "12", "3"}, {"M_1", "1", "2"}});
  dbc.store(stored);
  EXPECT_EQ(librefs(dbc.run_query(tool, "[Dia] > 9", "Dia/d,")), (std::vector<std::string>{"T_40", "M_12"}));
  EXPECT_EQ(librefs(dbc.run_query(mill, "", "Flutes/a,")), (std::vector<std::string>{"M_1", "M_12"}));

  // Given anew: fewer records, other values.
  dbc.set_records({{"MILL", {{"LIBRF", "Z"}, {"Dia", "9"}, {"Flutes", "4"}}}});
  EXPECT_EQ(librefs(dbc.run_query(mill, "[Dia] > 8 && [Flutes] == 4", "")), (std::vector<std::string>{"Z"}));
  EXPECT_TRUE(dbc.run_query(dbc.find_class("END_MILL"), "", "Corner/a,").empty());
}

// Each record as its class and values, for comparing records whole.
using RecordPairs = std::vector<std::pair<std::string, std::map<std::string, std::string>>>;
RecordPairs as_pairs(const std::vector<ZQS::DBC_record_s>& records) {
  RecordPairs out;
  for (const ZQS::DBC_record_s& record : records) out.emplace_back(record.class_name, record.values);
  return out;
}

// Whatever reads the given records (the records asked for, a query's hits,
// a result set, a store) sees each as it was given: its class, known to the
// library or not, and every value, also of attributes no class has, empty
// ones, a text with a NUL byte or longer than a short string holds; a
// record without values stays one.
TEST_F(LibraryDbTest, GivenRecordsReadBackAsGivenWhereverTheyAreRead) {
  DBC dbc({{"TOOL", "", "", {"LIBRF", "Dia", "mode"}, {"Dia"}}, {"MILL", "TOOL", "", {"Flutes"}, {}}});
  const std::string long_text(300, 'x');
  const std::string with_nul("a\0b", 3);
  const std::vector<ZQS::DBC_record_s> given = {
      {"MILL", {{"LIBRF", "M_1"}, {"Dia", "10"}, {"Flutes", ""}, {"mode", "MILL"}, {"Zeta", long_text}}},
      {"LATHE", {{"LIBRF", "L_1"}, {"Dia", "3"}}},
      {"TOOL", {}},
      {"TOOL", {{"LIBRF", with_nul}, {"Dia", "2.5"}, {"mode", "ALL"}}},
      {"MILL", {{"Alpha", "a"}, {"LIBRF", "M_2"}, {"Dia", "7"}, {"mode", "LATHE"}}},
  };
  dbc.set_records(given);
  EXPECT_EQ(as_pairs(dbc.records()), as_pairs(given));
  const ZQS::DBC_class_s* tool = dbc.find_class("TOOL");
  const ZQS::DBC_class_s* mill = dbc.find_class("MILL");
  EXPECT_EQ(as_pairs(dbc.run_query(tool, "", "")), as_pairs({given[0], given[2], given[3], given[4]}));
  // Descending, the record without a diameter (an empty text) comes first.
  EXPECT_EQ(as_pairs(dbc.run_query(tool, "", "Dia/d,")), as_pairs({given[2], given[0], given[4], given[3]}));
  EXPECT_EQ(as_pairs(dbc.run_query(mill, "[Flutes] &= \"\"", "")), as_pairs({given[0], given[4]}));

  // Result sets: one row per record of the class, a value it lacks empty;
  // with a machine mode, only records of that mode or "ALL".
  const LIB_query_ptr every = ZQS::QRY_transFactory::transient_query("[1] == [1]");
  const std::vector<std::vector<std::string>> all_rows = {
      {"M_1", "10", "MILL"}, {"", "", ""}, {with_nul, "2.5", "ALL"}, {"M_2", "7", "LATHE"}};
  EXPECT_EQ(dbc.query(tool, every.get())->rows(), all_rows);
  dbc.set_text_variable("machine_mode", "MILL");
  EXPECT_EQ(dbc.query(tool, every.get())->rows(), (std::vector<std::vector<std::string>>{all_rows[0], all_rows[2]}));
  dbc.set_text_variable("machine_mode", "ALL");

  // Stored: the mills' rows stand where the first mill stood, every other
  // record as it was.
  dbc.store(ZQS::RSET(&dbc, mill, {"LIBRF", "Dia", "Flutes"}, {{"N_1", "1", "2"}}));
  const ZQS::DBC_record_s stored{"MILL", {{"LIBRF", "N_1"}, {"Dia", "1"}, {"Flutes", "2"}}};
  EXPECT_EQ(as_pairs(dbc.records()), as_pairs({stored, given[1], given[2], given[3]}));
  // A record without a diameter compares its empty text: it is less than "5", and sorts after numbers.
  EXPECT_EQ(as_pairs(dbc.run_query(tool, "[Dia] < 5", "Dia/a,")), as_pairs({stored, given[3], given[2]}));
}

TEST_F(LibraryDbTest, AQueryThatCannotRunRaisesWithAMessage) {
  DBC dbc(classes());
  dbc.set_records(records());
  struct Row {
    const char* cls;
    const char* query;
    const char* sequence;
    int code;
    const char* says;
  };
  const Row rows[] = {
      {"MILL", "[Corner] > 0", "", LIB_kQueryEvaluation, "[Corner] is not an attribute of the class MILL"},
      {"MILL", "[Dia] > 0", "Corner/a,", LIB_kQueryEvaluation, "\"Corner\" is not an attribute"},
      {"MILL", "VX(units) == 1", "", LIB_kQueryEvaluation, "VX(units) has no value"},
      {"MILL", "{p9} == 1", "", LIB_kQueryEvaluation, "{p9} has no value"},
      {"MILL", "[Dia] >", "", LIB_kQuerySyntax, "expected a value"},
      {"NONE", "", "", LIB_kQueryEvaluation, "No library class"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.query);
    try {
      dbc.run_query(dbc.find_class(row.cls), row.query, row.sequence);
      ADD_FAILURE() << "the query ran";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), row.code);
      EXPECT_NE(e.message().find(row.says), std::string::npos) << e.message();
    }
  }
}

TEST_F(LibraryDbTest, TheToolDatabaseRunsOverTheToolLibraryAndAHitIsRetrieved) {
  host::testing::use_sample_tool_library();
  host::testing::SampleSession sample;
  ZID_arssion session;
  ZQS::DBC* dbc = ZID_arssion_ask_tool_database(&session);
  ASSERT_NE(dbc, nullptr);
  const auto hits = dbc->run_query(dbc->find_class("TOOL;MILLING"), "[Dia] >= 8 || [Holder] &= \"\"", "Dia/a,");
  ASSERT_EQ(librefs(hits), (std::vector<std::string>{"TLIB_MILL_003", "TLIB_MILL_001", "TLIB_MILL_002"}));
  EXPECT_EQ(hits[1].values.at("Name"), "END_MILL_D10");
  // The records are read when the query runs: a record added later is found.
  host::cam::tool_library_records().push_back({"TLIB_MILL_004", "MILLING", "END_MILL_D20", "", 20.0, ""});
  EXPECT_EQ(librefs(dbc->run_query(dbc->find_class("MILLING"), "[Dia] > 16", "")),
            (std::vector<std::string>{"TLIB_MILL_004"}));
  const auto retrieved = TLIB_retrieve_tools(sample.setup().machine_root(), {hits[1].values.at("LIBRF")});
  ASSERT_EQ(retrieved.size(), 1u);
  EXPECT_EQ(retrieved[0].tool->name(), "END_MILL_D10");
  EXPECT_EQ(CUTTER_ask_library_reference(retrieved[0].tool), "TLIB_MILL_001");
}

}  // namespace library_db_test
