// The library database class of the CAM output library (ZQS::DBC): the
// classes of a library database in a tree, each with its attributes (its
// ancestors' first, then its own), the sortable ones among them and the text
// it gives for its picture; how the query language writes a reference to a
// database attribute or a part expression; and the library's class-selection
// dialog. The session's tool library database is one DBC over the tool
// library (host/cam/tool_library.hpp).
//
// Query objects (ZQS::QRY) hold a query text and its sort sequence and are
// kept by a parameter object as a sub-object. Transient queries
// (ZQS::QRY_trans) parse a text of the query language without keeping it:
//
//   query    := or
//   or       := and { "||" and }
//   and      := compare { "&&" compare }
//   compare  := operand [ ( ">" | ">=" | "<" | "<=" | "==" | "!=" | "&=" | "&!" ) operand ]
//   operand  := number | "string" | [attribute] | {expression} | VX(name) | OBJ(name)
//             | &VXR(name) | &VXRQ(name) | "!" operand | "(" query ")"
//
// A text that does not parse is written to the system log (what was
// expected, at which character) and raises host::Error LIB_kQuerySyntax.
// Parsing nests at most QRY_kMaxDepth deep.
//
// Running a query over a class (DBC::run_query) evaluates it for each record
// of the class and its descendants: an attribute reference gives the
// record's value, {name} the work part's expression, VX(, OBJ(, &VXR( and
// &VXRQ( what the caller's resolver answers. A comparison is numeric when
// both sides are numbers (a text that is wholly a number counts as one),
// else it compares the texts byte by byte; "&=" and "&!" always compare
// texts. A value alone is true when it is a non-zero number or a non-empty
// text. The hits are then ordered by the sort sequence ("Dia/a,Name/d,":
// up to three attributes, each ascending or descending; numbers by value
// and before texts, texts byte by byte; records equal in every key keep
// library order).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/cam/library.hpp"
#include "host/cam/param.hpp"

class ZID_arssion;
struct LIB_query_s;

inline constexpr int LIB_kBadClass = 1270010;  // a class definition the database cannot take
inline constexpr int LIB_kQueryEvaluation = 1270011;  // a query that parses but cannot be run over the class
inline constexpr int QRY_kMaxDepth = 200;

namespace ZQS {

struct DBC_class_s;
struct DBC_query_index;
struct DBC_record_table;
class RSET;

// One record of a library database: its class and its values by attribute name.
struct DBC_record_s {
  std::string class_name;
  std::map<std::string, std::string> values;
};

// What a query's VX(, OBJ(, &VXR( and &VXRQ( references stand for: given
// the call ("VX", "OBJ", "&VXR", "&VXRQ") and the name, the value, none when
// it has none.
using QRY_resolver = std::function<std::optional<std::string>(const std::string& call, const std::string& name)>;

class DBC {
 public:
  struct ClassDef {
    std::string name;
    std::string parent;   // "" for a root class
    std::string picture;  // the class's picture text ("" for none)
    std::vector<std::string> attributes;  // its own, besides its ancestors'
    std::vector<std::string> sortable;    // the sortable ones among its own
  };
  // Parents come before their children; a name given twice, an empty name or
  // an unknown parent raises host::Error (LIB_kBadClass) naming the class.
  explicit DBC(const std::vector<ClassDef>& classes);
  ~DBC();
  DBC(const DBC&) = delete;
  DBC& operator=(const DBC&) = delete;

  // Every class, parents before children.
  std::vector<DBC_class_s*> classes() const;
  // The class a class text names: the name after the text's last ";" (the
  // whole text without one); null for none or an unknown name.
  DBC_class_s* find_class(const char* class_text) const;
  // The class's ancestors, the root first; answers their number (-1 and
  // nothing written for a null class).
  int ask_ancestors(const DBC_class_s* cls, std::vector<DBC_class_s*>* ancestors) const;
  // "" for a null class.
  std::string ask_class_name(const DBC_class_s* cls) const;
  std::string ask_picture_text(const DBC_class_s* cls) const;
  // The attributes (or the sortable ones) of the class with its ancestors',
  // the root's first.
  std::vector<std::string> ask_attribute_names(const DBC_class_s* cls) const;
  std::vector<std::string> ask_sortable_names(const DBC_class_s* cls) const;
  // How the query language writes a reference: type 0 a database attribute
  // ("[" and "]"), type 1 a part expression ("{" and "}").
  void ask_reference_affixes(std::string* prefix, std::string* suffix, int type) const;

  // The records, in library order: those given, or what the record source
  // answers when it is asked (the session's tool database reads the tool
  // library each time).
  void set_records(std::vector<DBC_record_s> records);
  void set_record_source(std::function<std::vector<DBC_record_s>()> source);
  std::vector<DBC_record_s> records() const;
  // Runs the query text over the records of the class and its descendants
  // and orders the hits by the sort sequence (see above); an empty text
  // takes every record. Answers the hits. Raises host::Error, with nothing
  // answered: LIB_kQuerySyntax for a text that does not parse (logged as by
  // QRY_trans), LIB_kQueryEvaluation, with a message, for a null class, an
  // attribute the class does not have (in the query or the sort sequence),
  // an expression or reference with no value.
  std::vector<DBC_record_s> run_query(const DBC_class_s* cls, const std::string& text,
                                      const std::string& sort_sequence, const QRY_resolver& resolver = {}) const;

  // ---- variables, result sets and storing (the data libraries below) ----
  // The library's variables: those its file sets ("#SET name value") and
  // those a caller sets. Values are held as given, never evaluated.
  void set_text_variable(const std::string& name, const std::string& value);
  void set_int_variable(const std::string& name, int value);
  // 0 and the value; non-zero (nothing written) when the variable is
  // missing or is not wholly an integer (a real).
  int ask_int_variable(const std::string& name, int* value) const;
  int ask_real_variable(const std::string& name, double* value) const;
  // 0 and the text of a variable; non-zero (nothing written) when it is missing.
  int ask_text_variable(const std::string& name, std::string* value) const;
  // Runs a transient query ("[n] == [m]" over the record's values in the
  // order of the class's attributes) over the records of the class and its
  // descendants, in library order. When the class has an attribute "mode"
  // and the text variable "machine_mode" is set to a value other than
  // "ALL", only records of that mode or of mode "ALL" are taken. The result
  // set's keywords are the class's attributes. A null class or query raises
  // host::Error LIB_kQueryEvaluation.
  std::unique_ptr<RSET> query(const DBC_class_s* cls, const LIB_query_s* query) const;
  // Stores a result set of this library back: the records of its class (and
  // the class's descendants) are replaced by its rows, in row order. A
  // library read from a file rewrites the file whole (DBC_store_together).
  void store(const RSET& result);
  // Host side: the file the library was read from ("" for none).
  const std::string& file() const { return file_; }
  void set_file(std::string path) { file_ = std::move(path); }
  const std::map<std::string, std::string>& file_variables() const { return file_variables_; }
  void set_file_variables(std::map<std::string, std::string> variables);
  // Records held compactly, as the data libraries hold them: per class, rows
  // of values in the order of the class's attributes (records() answers them
  // as records). Setting them replaces the records given before.
  struct TableRows {
    std::string class_name;
    std::vector<std::vector<std::string>> rows;
  };
  void set_table_rows(const std::string& class_name, std::vector<std::vector<std::string>> rows);
  // The tables, null for a library whose records are not held so.
  const std::vector<TableRows>* tables() const { return tabled_ ? &tables_ : nullptr; }

 private:
  std::vector<std::unique_ptr<DBC_class_s>> classes_;
  // The given records, held flat (null for none given).
  std::unique_ptr<DBC_record_table> records_;
  // What queries read of the given records, made by the first query and
  // dropped whenever the records change.
  mutable std::unique_ptr<DBC_query_index> query_index_;
  std::function<std::vector<DBC_record_s>()> source_;
  std::map<std::string, std::string> variables_;
  std::map<std::string, std::string> file_variables_;
  std::string file_;
  std::vector<TableRows> tables_;
  bool tabled_ = false;
  friend void DBC_store_together(const std::vector<std::pair<DBC*, const RSET*>>& stores);
};

// A query's result set: rows of cells by keyword. Cells are read into a
// buffer of RSET_kCellSize characters (longer texts are cut, always ended
// by a NUL).
inline constexpr int RSET_kCellSize = 256;
class RSET {
 public:
  RSET(const DBC* library, const DBC_class_s* cls, std::vector<std::string> keywords,
       std::vector<std::vector<std::string>> rows);
  const DBC* library() const { return library_; }
  const DBC_class_s* class_of() const { return class_; }
  int ask_num_rows() const { return static_cast<int>(rows_.size()); }
  int ask_num_columns() const { return static_cast<int>(keywords_.size()); }
  // The column keywords, in column order (an array the caller releases).
  std::vector<std::string> ask_keywords() const { return keywords_; }
  bool has_keyword(const std::string& keyword) const;
  // Copies the cell into `buffer` (RSET_kCellSize characters). Answers 0,
  // or 1 for a row or keyword it does not have (the buffer emptied).
  int ask_cell(int row, const char* keyword, char* buffer) const;
  // Writes a cell; row ask_num_rows() adds a row of empty cells first.
  // Answers 0, or 1 for a keyword it does not have or a row beyond that
  // (nothing written).
  int write_cell(int row, const char* keyword, const std::string& value);
  // Answers 0, or 1 for a row it does not have.
  int delete_row(int row);
  const std::vector<std::vector<std::string>>& rows() const { return rows_; }

 private:
  int column_of(const char* keyword) const;
  const DBC* library_;
  const DBC_class_s* class_;
  std::vector<std::string> keywords_;
  std::map<std::string, int, std::less<>> columns_;  // keyword -> column
  std::vector<std::vector<std::string>> rows_;
};

// Stores several result sets (each into its own library) all or nothing:
// every value is checked first (a bar or a line break cannot be written:
// host::Error LIB_kBadValue, nothing stored), then the libraries read from
// files are written together (host::write_files_together): when a write
// fails, every file is as it was and host::Error kFileError is raised; the
// records of the libraries change only when every file was written.
void DBC_store_together(const std::vector<std::pair<DBC*, const RSET*>>& stores);

// A query kept by an object: its text and sort sequence ("" for none).
class QRY : public CPARAM_subobject {
 public:
  QRY(std::string text, std::string sort_sequence)
      : text_(std::move(text)), sort_sequence_(std::move(sort_sequence)) {}
  const char* class_name() const override { return "ZQS::QRY"; }
  std::shared_ptr<CPARAM_subobject> dup() const override { return std::make_shared<QRY>(*this); }
  const std::string& ask_text() const { return text_; }
  const std::string& ask_sort_sequence() const { return sort_sequence_; }
  // Drops what was derived from the old text before a new one is set.
  void reset() { ++resets_; }
  void set_text(std::string text, bool parse);
  void set_sort_sequence(const char* sequence) { sort_sequence_ = sequence ? sequence : ""; }
  int resets() const { return resets_; }  // host side

 private:
  std::string text_;
  std::string sort_sequence_;
  int resets_ = 0;
};

class QRYFactory {
 public:
  // A query of the text for the object, with the sort sequence (null: none).
  static std::shared_ptr<QRY> query(const char* text, const PARAM* object, const char* sort_sequence);
};

// A transient query: parse() checks the text against the grammar above.
class QRY_trans {
 public:
  explicit QRY_trans(std::string text) : text_(std::move(text)) {}
  // Raises host::Error (LIB_kQuerySyntax) for a text that does not parse,
  // after writing why to the system log; `quiet` leaves the log alone.
  void parse(bool quiet) const;

 private:
  std::string text_;
};

}  // namespace ZQS

// The tool library database of the session (null without a session): its
// classes are those that host::cam::set_tool_database_classes gave, or by
// default a root "TOOL" with one child per class of the tool library's
// records. Made anew when the host changes the classes. Its records are the
// tool library's, each with the values LIBRF (its reference), Name, Des,
// Dia (the diameter as a number) and Holder.
ZQS::DBC* ZID_arssion_ask_tool_database(const ZID_arssion* session);
namespace host::cam {
void set_tool_database_classes(std::vector<ZQS::DBC::ClassDef> classes);
}  // namespace host::cam

// The session's device library (probes, fixtures and other units a
// machine takes): its records, each in a class, with the carrier id of the
// machine head that holds it ("" for none). Its database (null without a
// session) has a root "DEVICE" with one child per class of the records, in
// the order first met; each record has the values LIBRF, Des and Holder.
struct DEVICE_record_s {
  std::string libref;
  std::string class_name;
  std::string name;
  std::string description;
  std::string holder;
};
namespace host::cam {
std::vector<DEVICE_record_s>& device_library_records();
}  // namespace host::cam
const DEVICE_record_s* DEVICE_find_record(const std::string& libref);
ZQS::DBC* ZID_arssion_ask_device_database(const ZID_arssion* session);

// The library's class selection: the database, the library interface's
// option word (0 a tool or holder library, 1 the device library), and the
// class chosen (in: the class shown first, null for the first; out on OK).
struct UI_LIB_class_sel_data_s {
  ZQS::DBC* dbc = nullptr;
  int option = 0;
  ZQS::DBC_class_s* selected = nullptr;
};
namespace host::cam {
// The option words of the class dialogs shown in this context, oldest first.
const std::vector<int>& class_selection_options();
}  // namespace host::cam
// "Class Selection": the option menu "Class" of the database's classes,
// each named as "ancestor/.../class". Answers the dialog's answer; the chosen
// class is written on OK only. An option word other than 0 or 1 is refused
// (host::Error LIB_kNoDatabase, no dialog).
int UI_LIB_class_sel_dialog(UI_LIB_class_sel_data_s* data);
// The library's search criteria for a class: the database and class, the
// library interface's three options (pass 0, 1, 1) and the unit filter (1
// inch records, 0 metric ones, -1 any; a class without a "Units" attribute
// is not filtered). "Search Criteria" offers the text field "Library
// Reference" (the records whose LIBRF starts with it; empty: any). On OK
// the records found fill `result` (one row per record: its LIBRF and Des,
// in library order) and `librefs`. Answers the dialog's answer; a null
// database or class raises host::Error LIB_kNoDatabase.
struct UI_LIB_search_crit_data_s {
  ZQS::DBC* dbc = nullptr;
  ZQS::DBC_class_s* selected = nullptr;
  int options[3] = {0, 1, 1};
  int unit_filter = -1;
  LIB_result_s result;
  std::vector<std::string> librefs;
};
int UI_LIB_search_crit_dialog(UI_LIB_search_crit_data_s* data);

// The file a picture text names for a kind of picture ("qry": the Query
// Builder's): the text "<kind>:<file>" names <file>. Answers 1 and fills the
// buffer (133 characters) when it does, 0 otherwise.
int UI_LIB_extract_filename(const char* kind, const char* text, char* buffer);

// ---- the tool library's database files ------------------------------------
//
// The tool, holder and tracking-point libraries keep their records in text
// databases in the tool-library directory of each units: "#CLASS name"
// opens a class, "FORMAT" names its columns, "DATA | v1 | v2 ..." lines are
// its records (the first value is the record's library reference) and
// "#END_DATA" closes the class. The core writes exported records into them.
#include <filesystem>
#include <unordered_map>

inline constexpr int LIB_kNoClass = 1270014;      // a record for a class the database does not have
inline constexpr int LIB_kNoDirectory = 1270012;  // no tool-library directory for the units
inline constexpr int LIB_kBadValue = 1270015;     // a value a record line cannot hold

namespace host::cam {

// The tool-library directory of the units (0 metric, 1 inch):
// $ZQII_CAM_LIBRARY_TOOL_METRIC_DIR or $ZQII_CAM_LIBRARY_TOOL_ENGLISH_DIR;
// empty when unset.
std::filesystem::path tool_library_directory(int units);

// The library reference of a data line (its first value, blanks removed);
// "" for a line that is no data line, or whose reference holds a NUL byte
// (no caller could name that record).
std::string library_data_libref(const std::string& line);
// The text after the index-th bar of a data line, up to the next bar, blanks
// removed (1: the library reference); "" for none or no data line.
std::string library_data_field(const std::string& line, std::size_t index);
// Whether a reference's stored data lines are exactly the lines of an edit.
bool library_lines_unchanged(const std::vector<std::string>& stored,
                             const std::vector<std::pair<std::string, std::string>>& lines);

// What the core needs to find records of a tool database quickly: the
// class of each library reference, the columns of each class, and per
// reference prefix the highest number written after it.
struct ToolDatabaseIndex {
  std::unordered_map<std::string, std::string> class_of;
  std::unordered_map<std::string, std::vector<std::string>> columns;
  std::unordered_map<std::string, int> highest;
};
// The index of "<directory>/<database>.dat", read once and kept until the
// file changes (another size or write time). A missing file gives an empty
// index.
const ToolDatabaseIndex& library_database_index(const std::filesystem::path& directory, const std::string& database);
// The index of the directory's "tool_database".
const ToolDatabaseIndex& tool_database_index(const std::filesystem::path& directory);
// The data lines of a library reference in "<directory>/<database>.dat", in
// file order; none for a missing file. A file that cannot be read, is not a
// regular file or is beyond host::kMaxReadFileBytes raises host::Error
// kFileError.
std::vector<std::string> library_data_lines(const std::filesystem::path& directory, const std::string& database,
                                            const std::string& libref);

// A real value as the databases write it ("%.5f").
std::string library_real_text(double value);

// A change of one database ("tool_database", "holder_database",
// "trackpoint_database") of a directory: every data line of the library
// reference is removed, then each of `lines` is added at the end of its
// class (class name, data line).
struct LibraryDatabaseEdit {
  std::string database;
  std::string libref;
  std::vector<std::pair<std::string, std::string>> lines;
};
// Whether a record line can hold the value as written: a bar or a line break
// would split it, a NUL byte would end it for every reader of C strings, and
// a value beginning with "DATA" reads as the line's keyword, so such a value
// could never be read back.
bool library_value_writable(std::string_view value);
// Raises LIB_kBadValue naming `what` unless the value is writable.
void library_check_value(std::string_view value, const char* what);

// Applies the edits, each database read once and rewritten once. Every edit
// is checked before anything is written: a class a database lacks raises
// host::Error LIB_kNoClass. The databases are then written all together
// (host::write_files_together): when a write fails, every database is as it
// was and the failure (host::Error kFileError) is raised.
void write_library_databases(const std::filesystem::path& directory, const std::vector<LibraryDatabaseEdit>& edits);

}  // namespace host::cam

// The library attribute dialog: one text field per attribute name, each
// showing the value in `values` (as many as names; filled on OK). Answers
// the dialog's answer.
int UI_LIB_attribute_dialog(const std::vector<std::string>& names, std::vector<std::string>* values);

// ---- the machining-data (feeds and speeds) libraries -----------------------
//
// Six libraries of the session, each a library database read from a data
// file of the text form above: "#CLASS name" opens a class (the first is
// the one queried), "FORMAT k1 k2 ..." names its columns (the keywords of
// its result sets), "DATA | v1 | v2 ..." lines are its records (blanks
// around a value removed; fewer values than columns leave the rest empty),
// "#END_DATA" closes it; "#SET name value" sets one of the library's
// variables (the value is the rest of the line, kept as text); other lines
// beginning with "#" and blank lines are skipped. Nothing in the file is
// evaluated.
enum class CAM_data_library { machining_data, cut_method, tool_material, part_material, machine, tool_machining_data };
inline constexpr int CAM_kDataLibraries = 6;
// "machining data", "cut method", "tool material", "part material",
// "machine", "tool machining data".
const char* CAM_data_library_name(CAM_data_library library);

// The session's library (null without a session or without a file for it).
// The file is read when the library is first asked for after its file was
// given; a file that cannot be read or is not of the form above raises
// host::Error (LIB_kBadRecordFile naming the line, LIB_kNoDatabase, or the
// file's kFileError), and the library is not kept.
ZQS::DBC* ZID_arssion_ask_data_library(const ZID_arssion* session, CAM_data_library library);

namespace host::cam {
// Host side: the data file the library reads (an empty path: no library).
void set_data_library_file(CAM_data_library library, const std::filesystem::path& path);
// Reads a data library's text (errors as above; `where` names it in them).
std::unique_ptr<ZQS::DBC> read_data_library(const std::string& text, const std::string& where);
// The text a data library is written as.
std::string data_library_text(const ZQS::DBC& library);
}  // namespace host::cam
