// The CAM core's export of a tool into the tool library: the tool's export
// check, where its library reference stands in the libraries of both units,
// the library's target classes and missing attributes (procedures of the
// tool library's interpreter), a new library reference, and the export
// itself, which writes the tool's record, its holder's records and its
// tracking points into the library databases of the work part's units
// (host/cam/library_db.hpp) in one rewrite of each.
//
// The library is the session's tool library interpreter: what the export
// hands it and what it answers are interpreter variables, set and read as
// values and never run as script text.
#pragma once

#include <string>
#include <vector>

#include "host/cam/param_fwd.hpp"

class LIB_interpreter_s;
class ZAD_TCL;
namespace ZQS {
class DBC;
}  // namespace ZQS

// Errors the export check leads to, and their texts.
inline constexpr int CUTTER_kNoTrackingPoints = 1285028;
inline constexpr int CUTTER_kTrackingPointWithoutGeometry = 1285031;
inline constexpr int CUTTER_kNoMountingJunction = 1285030;
inline constexpr int CUTTER_kNoTipJunction = 1285032;
inline constexpr int CUTTER_kNoTargetClass = 1285027;

// The export status: cutter, holder and tracking-point results.
enum CUTTER_export_status_index_t : int {
  CUTTER_EXPORT_CUTTER = 0,
  CUTTER_EXPORT_HOLDER = 1,
  CUTTER_EXPORT_TRACKPOINT = 2
};

// The tool's export check: 0 when it can be exported. A solid tool (type
// 11) without tracking points answers 4; the host may give any tool another
// answer (5 a tracking point without geometry, 6 no mounting junction, 8 no
// R1 tool-tip junction, or a failure of its own). The status is left as
// it is.
int CUTTER_ask_export_check(const ZQS::PARAM* tool, int status[3]);

// Whether the tool library is kept in the system's own records (native
// mode); when it is not, an export saves the tool's solid model instead.
bool CUTTER_isNativeModeLibrary(const LIB_interpreter_s* library);
void CUTTER_save_solid_model(ZQS::PARAM* tool);

// Where a library reference stands: 1 the library of the work part's units
// has it, 2 only the library of the other units has it, 0 neither.
int CUTTER_check_libref_stat(const LIB_interpreter_s* library, const char* libref);
// Whether the reference's record (in the work part's units) is of a
// face-milling class.
bool CUTTER_is_face_milling(const LIB_interpreter_s* library, const char* libref);
// Unsets the library's export variables.
void CUTTER_clear_vars(LIB_interpreter_s* library);
// The tool library database (host/cam/library_db.hpp) the core reads the
// parts of assembly tools from while tools are retrieved: set before the
// library dialogs, cleared after them. CUTTER_clear_vars of a database
// unsets the core's variables of it: the assembly library when it is that
// database (another database leaves it set). Null: nothing.
void CUTTER_assm_lib_set_dbc(ZQS::DBC* library);
void CUTTER_clear_vars(ZQS::DBC* library);
namespace host::cam {
// The database CUTTER_assm_lib_set_dbc set and not yet cleared; null for none.
ZQS::DBC* assembly_library_dbc();
}  // namespace host::cam
// Hands the tool's own values to the library: the list variable
// "tool_values", one {column value} pair per column the tool supplies.
void CUTTER_set_library_values(const ZQS::PARAM* tool, LIB_interpreter_s* library);
// A library reference no record of either units' library has: the class
// name, '_' and the number after the highest one in use with that prefix
// in the two libraries, in five digits ("END_MILL_00013"). Raises
// host::Error LIB_kNoDirectory when the work part's units have no library.
std::string CUTTER_get_new_libref(const ZQS::PARAM* tool, const LIB_interpreter_s* library, const char* class_name);

// Exports the tool as the record `libref` of the class (replacing the
// record of that reference, or adding it), with its holder (the records of
// its sections under attribute 1063, host/cam/holder_library.hpp) and its
// tracking points. The status gets: cutter 0 exported, 2 tools of this type
// are not exported (types 6 and 10), 4-8 the reference refused by the name
// check (its result + 3; nothing written); holder and tracking point 0
// exported, 1 unchanged, 2 none (a holder without reference or sections).
// Answers 0. A class the tool database lacks, a bad holder reference, a
// work part units without library directory or a failed write raise
// host::Error, and the library files stay as they were.
int CUTTER_export_cutter(ZQS::PARAM* tool, const char* class_name, LIB_interpreter_s* library,
                         LIB_interpreter_s* library2, const char* libref, int status[3]);

// Lists of names the export and the library hand each other in a variable
// (class names, attribute names and values): each name one element, read
// and written as values. A variable not set reads as no names.
std::vector<std::string> CUTTER_ask_library_names(ZAD_TCL& library, const char* variable);
void CUTTER_set_library_names(ZAD_TCL& library, const char* variable, const std::vector<std::string>& names);

namespace host::cam {

// The library's classes and the tools they take (subtype -1: any);
// face-milling classes, and parting classes that take no tool preset on
// both sides. The tool library's definition declares them (its
// "tool_class" lines, host/cam/tool_library.hpp); none without one.
struct ToolClassType {
  std::string name;
  int type = 0;
  int subtype = -1;
  bool face_milling = false;
  bool parting = false;
};
void set_tool_class_types(std::vector<ToolClassType> classes);
const std::vector<ToolClassType>& tool_class_types();

// The commands with which a tool library's definition declares its classes
// and answers the CAM session (every value an argument or a result, never
// script text):
// - "tool_class NAME TYPE SUBTYPE ?face_milling|parting?": declares a class
//   (the first one of a definition starts the table afresh);
// - "tool_classes": the list variable "tool_class_table", one row
//   {name type subtype kind} per class;
// - "tool_library_classes": the list variable "library_classes", the classes
//   of the tool database of the work part's units, one per row;
// - "tool_record_class LIBREF": answers the class of that record there (""
//   for none);
// - "tool_class_columns CLASS": the list variable "class_columns", the
//   columns of that class there, one per row.
void install_tool_library_commands(LIB_interpreter_s& library);
// Ends the declarations of a definition: the next "tool_class" starts the
// table afresh.
void end_tool_class_declarations();

// Host side: what the export check answers for the tool (0 gives the rule
// above back); whether the library is in native mode (on by default); the
// solid models saved so far in this context.
void set_export_check(const ZQS::PARAM* tool, int code);
void set_native_mode_library(bool native);
int solid_models_saved();

}  // namespace host::cam
