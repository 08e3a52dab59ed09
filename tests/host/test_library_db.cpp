// The library database class, its class selection and the query language's
// parser: classes with their ancestors and attributes, refused class
// definitions, the texts that parse and those that do not (logged, bounded).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/cam/library_db.hpp"
#include "host/cam/session.hpp"
#include "host/cam/tool_library.hpp"
#include "host/error.hpp"
#include "host_test.hpp"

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
  UI_LIB_class_sel_data_s data{&dbc, dbc.find_class("MILL")};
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

}  // namespace library_db_test
