// The feeds-and-speeds library of the CAM core as the tool editor uses it:
// the definitions of its libraries by name ("TOOL_MATERIAL": the library
// file, the definition file and the table name), the library databases
// opened by their two files (ZQS::DBCFactory), the current feeds-and-speeds
// database, and queries over it with their result sets.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/cam/library_db.hpp"

// The definition of a feeds-and-speeds library by name: non-zero when it is
// defined, the two file names and the table name written then; `has_table`
// 1 when a table name is defined (else the table name is ""). The two
// unnamed integers are the core's and set to 0.
int CAM_feeds_speeds_definition(const char* name, std::string* library_file, std::string* definition_file,
                                std::string* table_name, int* unused_1, int* unused_2, int* has_table);

namespace ZQS {
// A library database opened by its library and definition file: a new DBC
// (destroyed with DBCFactory::destroy) with the classes and records the host
// registered for the two files. Without a registered pair, a first file
// whose name ends in ".def" is a definition file read as data, with the
// second text its data file (host/cam/machining_data_io.hpp; its errors are
// raised); null otherwise.
struct DBCFactory {
  static DBC* object(const char* library_file, const char* definition_file);
  static void destroy(DBC* dbc);
};
}  // namespace ZQS

// The current feeds-and-speeds database (not owned; null for none).
void FEEDSPD_lib_set_dbc(ZQS::DBC* dbc);
ZQS::DBC* FEEDSPD_lib_ask_dbc();

// A result set: the records found, in order.
struct FEEDSPD_result_s {
  std::vector<ZQS::DBC_record_s> rows;
  int row_count() const { return static_cast<int>(rows.size()); }
  // The text value of a row's column; "" for a row or column it lacks.
  std::string text(int row, const char* column) const;
};
void FEEDSPD_result_destroy(FEEDSPD_result_s* result);

// A query over the current feeds-and-speeds database (made by
// FEEDSPD_qry_create, destroyed with FEEDSPD_qry_destroy).
class FEEDSPD_query_s {
 public:
  explicit FEEDSPD_query_s(ZQS::DBC* dbc) : dbc_(dbc) {}
  void set_text(const char* text) { text_ = text ? text : ""; }
  const std::string& ask_text() const { return text_; }
  // Runs the text over the records of the class and its descendants: a new
  // result set (destroy it with FEEDSPD_result_destroy). Raises host::Error
  // as DBC::run_query does (LIB_kQuerySyntax, LIB_kQueryEvaluation), and
  // LIB_kNoDatabase when the query has no database.
  FEEDSPD_result_s* run(const ZQS::DBC_class_s* cls) const;

 private:
  ZQS::DBC* dbc_;
  std::string text_;
};
// A query over the current database (null when there is none).
FEEDSPD_query_s* FEEDSPD_qry_create();
void FEEDSPD_qry_destroy(FEEDSPD_query_s* query);

namespace host::cam {
struct FeedsSpeedsDefinition {
  std::string library_file;
  std::string definition_file;
  std::string table_name;  // "" for none
};
// Host side: defines a library by name, or takes it away (nullopt).
void set_feeds_speeds_definition(const std::string& name, std::optional<FeedsSpeedsDefinition> definition);
// Host side: the classes and records of the database of two files.
void register_library_database(const std::string& library_file, const std::string& definition_file,
                               std::vector<ZQS::DBC::ClassDef> classes, std::vector<ZQS::DBC_record_s> records);
// What the feeds-and-speeds library did in this context.
struct FeedsSpeedsLog {
  std::vector<std::string> query_texts;  // the texts of the queries run, in order
  int databases_open = 0;                // made by ZQS::DBCFactory and not yet deleted
  int queries_open = 0;
  int results_open = 0;
};
const FeedsSpeedsLog& feeds_speeds_log();
}  // namespace host::cam
