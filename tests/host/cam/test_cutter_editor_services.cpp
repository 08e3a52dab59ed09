// The core's services of the legacy tool editor: tool defaults, library
// values, temporary tools, the feeds-and-speeds material library and user
// object names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cam/cutter.hpp"
#include "host/cam/feeds_speeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/error.hpp"
#include "host/om/user_object_name.hpp"
#include "host_test.hpp"

namespace {

// Each case drives the core through a tool parameter object and reads the effect back from that
// object or from the host's recorders. Defaults and library values change the tool's own
// attributes, while temporary tools and material queries come from factories and are given back by
// explicit delete and destroy calls. A material database has to be registered, opened and made
// current before a query can be created. Removal counts, shown tools and open handles are compared
// with exact numbers, so each case relies on those recorders starting empty.
class EditorServicesTest : public host::testing::HostTest {
 protected:
  ZQS::PARAM tool{"EDIT_T", static_cast<std::uint16_t>(CAM_CLASS_CUTTER)};
};

TEST_F(EditorServicesTest, InitCutterResetsToTheSubtypesDefaults) {
  tool.set_real(1022, 9.0);
  tool.set_int(1038, 4);
  tool.set_string(1018, "HSS");
  // Type 4 with subtype 2 puts its own 6.0 over the 9.0 set above and gives 1023 the value 2.0,
  // while 1038 loses its own value altogether.
  CUTTER_init_cutter(&tool, 4, 2);
  EXPECT_EQ(tool.tool_type, 4);
  EXPECT_EQ(tool.tool_subtype, 2);
  EXPECT_DOUBLE_EQ(tool.ask_real(1023), 2.0);
  EXPECT_DOUBLE_EQ(tool.ask_real(1022), 6.0);
  EXPECT_FALSE(tool.has_own(1038));
  EXPECT_EQ(tool.ask_string(1018), "HSS");  // the material text stays
  // With only a type given, the subtype falls to 1. 1023, which the previous subtype had set, is
  // dropped, and 1024 holds 60 degrees in radians, about 1.0472.
  CUTTER_init_default(&tool, 5);
  EXPECT_EQ(tool.tool_subtype, 1);
  EXPECT_NEAR(tool.ask_real(1024), 60.0 * 0.017453292519943295, 1e-15);
  EXPECT_FALSE(tool.has_own(1023));
}

TEST_F(EditorServicesTest, LibraryValuesDecideWhatDiffers) {
  CUTTER_init_cutter(&tool, 1, 1);
  EXPECT_FALSE(CUTTER_is_library_tool(&tool));
  // A tool that took no library values has no reference to lose, so even a value far from its own
  // answers false.
  EXPECT_FALSE(CUTTER_shall_loose_libref(&tool, 1000, 0, 99.0, nullptr));
  host::cam::take_library_values(&tool, "LIB_7");
  EXPECT_TRUE(CUTTER_is_library_tool(&tool));
  EXPECT_EQ(tool.ask_string(1067), "LIB_7");
  EXPECT_FALSE(CUTTER_shall_loose_libref(&tool, 1000, 0, 10.0, nullptr));
  EXPECT_TRUE(CUTTER_shall_loose_libref(&tool, 1000, 0, 10.001, nullptr));
  // Which argument is compared depends on the attribute: 1017 goes by the integer, 1043 by the
  // text and 1000 by the real number.
  EXPECT_FALSE(CUTTER_shall_loose_libref(&tool, 1017, 2, 0.0, nullptr));
  EXPECT_TRUE(CUTTER_shall_loose_libref(&tool, 1017, 3, 0.0, nullptr));
  EXPECT_FALSE(CUTTER_shall_loose_libref(&tool, 1043, 0, 0.0, ""));
  EXPECT_TRUE(CUTTER_shall_loose_libref(&tool, 1043, 0, 0.0, "X"));
  EXPECT_TRUE(CUTTER_shall_loose_libref(&tool, 999999, 0, 0.0, nullptr));
  CUTTER_set_external_library_mark(&tool, true);
  CUTTER_remove_libref(&tool);
  EXPECT_FALSE(CUTTER_is_library_tool(&tool));
  EXPECT_FALSE(tool.has_own(1067));
  EXPECT_FALSE(CUTTER_ask_external_library_mark(&tool));
  EXPECT_EQ(host::cam::libref_removals(), 1);
}

TEST_F(EditorServicesTest, TemporaryToolIsRecordedWhenTheCoreShowsIt) {
  EXPECT_EQ(ZQS::CUTTERFactory::object(0), nullptr);
  ZQS::PARAM* temporary = ZQS::CUTTERFactory::object(5);
  ASSERT_NE(temporary, nullptr);
  EXPECT_TRUE(host::cam::is_temporary_tool(temporary));
  EXPECT_FALSE(host::cam::is_temporary_tool(&tool));
  CUTTER_init_default(temporary, 2);
  CUTTER_display(&tool, 0);  // not a temporary one: not recorded
  CUTTER_display(temporary, 0);
  // The tool is deleted before its record is read, so the record has to keep its own type and
  // values, with values held as text.
  CUTTER_delete_tool(temporary);
  ASSERT_EQ(host::cam::temporary_tools_shown().size(), 1u);
  EXPECT_EQ(host::cam::temporary_tools_shown()[0].type, 2);
  EXPECT_EQ(host::cam::temporary_tools_shown()[0].values.at(1001), "50");
}

TEST_F(EditorServicesTest, MaterialLibraryQueriesItsDatabase) {
  std::string library, definition, table;
  int a = 7, b = 7, has_table = 7;
  EXPECT_EQ(CAM_feeds_speeds_definition("TOOL_MATERIAL", &library, &definition, &table, &a, &b, &has_table), 0);
  EXPECT_EQ(has_table, 0);
  host::cam::set_feeds_speeds_definition("TOOL_MATERIAL", host::cam::FeedsSpeedsDefinition{"l.dat", "d.dat", ""});
  // The return value is a found flag, not an error code: 0 before the definition was set, nonzero
  // now.
  EXPECT_NE(CAM_feeds_speeds_definition("TOOL_MATERIAL", &library, &definition, &table, &a, &b, &has_table), 0);
  EXPECT_EQ(library, "l.dat");
  EXPECT_EQ(definition, "d.dat");
  EXPECT_EQ(has_table, 0);
  EXPECT_EQ(ZQS::DBCFactory::object("l.dat", "d.dat"), nullptr);
  host::cam::register_library_database("l.dat", "d.dat", {{"M", "", "", {"T", "TOOL_MATERIAL"}, {}}},
                                       {{"M", {{"T", "A"}, {"TOOL_MATERIAL", "CARBIDE"}}},
                                        {"M", {{"T", "B"}, {"TOOL_MATERIAL", "HSS"}}}});
  EXPECT_EQ(FEEDSPD_qry_create(), nullptr);
  ZQS::DBC* dbc = ZQS::DBCFactory::object("l.dat", "d.dat");
  ASSERT_NE(dbc, nullptr);
  FEEDSPD_lib_set_dbc(dbc);
  FEEDSPD_query_s* query = FEEDSPD_qry_create();
  ASSERT_NE(query, nullptr);
  query->set_text("[T] == \"B\"");
  FEEDSPD_result_s* result = query->run(dbc->classes().front());
  ASSERT_EQ(result->row_count(), 1);
  EXPECT_EQ(result->text(0, "TOOL_MATERIAL"), "HSS");
  EXPECT_EQ(result->text(1, "TOOL_MATERIAL"), "");
  EXPECT_EQ(result->text(0, "NONE"), "");
  // The comparison lacks its right-hand side, so the run throws and leaves no result to destroy.
  // The text still reaches the log.
  query->set_text("[T] ==");
  EXPECT_THROW(query->run(dbc->classes().front()), host::Error);
  EXPECT_EQ(host::cam::feeds_speeds_log().query_texts, (std::vector<std::string>{"[T] == \"B\"", "[T] =="}));
  FEEDSPD_result_destroy(result);
  FEEDSPD_qry_destroy(query);
  FEEDSPD_lib_set_dbc(nullptr);
  ZQS::DBCFactory::destroy(dbc);
  EXPECT_EQ(host::cam::feeds_speeds_log().databases_open, 0);
  EXPECT_EQ(host::cam::feeds_speeds_log().queries_open, 0);
  EXPECT_EQ(host::cam::feeds_speeds_log().results_open, 0);
}

TEST_F(EditorServicesTest, UserObjectNameIsTheObjectsName) {
  EXPECT_EQ(ZQS::OM::UserObjectName::Get(tool.GetTag()), "EDIT_T");
  EXPECT_EQ(ZQS::OM::UserObjectName::Get(0), "");
}

}  // namespace
