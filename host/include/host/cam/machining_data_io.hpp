// Services of the library layer that the machining-data editor, its record
// dialogs and its import use beyond the data libraries themselves
// (host/cam/library_db.hpp): storing the six libraries with the update
// errors the editor reports, the source texts of a library, library objects
// opened by a definition file with their procedure "init_db", and loading a
// tool library record into the tool database's variables.
//
// A definition file has the data-library form (library_db.hpp) without
// records: "#CLASS name" / "FORMAT k1 k2 ..." / "#END_DATA" for each class
// (the first class is the one queried) and "#SET name value" variables. Its
// data file holds the records of the first class, one "DATA | v1 | v2 ..."
// line each in the columns of its FORMAT; blank lines and lines beginning
// with "#" are skipped. Nothing in either file is evaluated: both are read
// as data, and a line of another form is refused naming the file and line.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/cam/library_db.hpp"

// A library update that failed (the libraries are as they were):
inline constexpr int LIB_kUpdateWriteFailed = 1740012;  // a library file could not be written
inline constexpr int LIB_kUpdateBadValue = 1740013;     // a value the library cannot hold
inline constexpr int LIB_kUpdateNotStorable = 1740014;  // a result set that cannot be stored into its library
inline constexpr int LIB_kUpdateRefused = 1740015;      // another refusal of the library layer
// A procedure a library object does not have.
inline constexpr int LIB_kNoProcedure = 1270016;

namespace host::cam {
// ZQS::DBC_store_together, all or nothing; a failure of the library layer
// or of the files is raised as one of the update errors above with the
// failure's text; any other failure passes on unchanged.
void store_data_libraries(const std::vector<std::pair<ZQS::DBC*, const ZQS::RSET*>>& stores);

// The library object of a definition file (see above), with its default
// data file (read by "init_db" unless overridden). Raises host::Error:
// kFileError for a definition file that cannot be read, LIB_kBadRecordFile
// for one that is not of the form above (naming the line) or holds records,
// LIB_kNoDatabase for one without a class.
std::unique_ptr<ZQS::DBC> open_definition_library(const std::string& definition_file, const std::string& data_file);
// A library object opened so is about to be destroyed.
void forget_definition_library(const ZQS::DBC* dbc);

// Host side: the length and number of flutes of a tool library record (a
// record without them loads no such variables).
void set_tool_cutting_values(const std::string& libref, double length, int flutes);
}  // namespace host::cam

// The two source texts of a library: its definition file ("" for a data
// library, whose file holds its own definition) and its data file.
void DBC_ask_source_texts(const ZQS::DBC* dbc, std::string* definition, std::string* data);

// Runs a procedure of a library object opened by its definition file:
// "init_db" reads the records of its first class from the data file, the
// text variable "dat_file_name" when the integer variable
// "dat_file_override" is 1, else the one it was opened with. Raises
// host::Error: LIB_kNoProcedure for another name or another library, the
// data file's kFileError or LIB_kBadRecordFile (records as they were).
void DBC_run_procedure(ZQS::DBC* dbc, const char* name);

// Loads the record of a library reference of the session's tool library
// into the tool database's variables (the second text is the library's
// and not used): "cutter_diameter(0)" (the diameter in the units of the
// record's library), "cutter_height(0)" and "cutter_num_flutes(0)" when
// the host gave them. A reference the library does not have raises
// host::Error TLIB_kUnknownEntry; the variables of the record before are
// unset first.
void DBC_load_tool_record(ZQS::DBC* tool_database, const char* libref, const char* second);
