// A tool's holder in the holder database of the tool-library files
// ("holder_database.dat" of each units, host/cam/library_db.hpp). A milling
// holder is one header record in class HOLDER
//   DATA | libref | 1 | 1 | 0 | sections | offset | min dia | max dia | description
// and one record per section, bottom first, in class MILLING_DRILLING
//   DATA | libref | 2 | number | diameter | length | taper (degrees) | corner radius
// made from the tool's sections (attribute 1062) and offset (1049).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "host/cam/library_db.hpp"
#include "host/cam/param_fwd.hpp"

// Answers of HOLDER_export_holder (0 and 1 also the holder result of a tool
// export, where 2 says the tool has no holder sections).
inline constexpr int HOLDER_kExported = 0;
inline constexpr int HOLDER_kUnchanged = 1;
inline constexpr int HOLDER_kNotSpecified = 2;
// A reference that cannot stand in a data line: empty, holding a bar or a
// line break, or beginning with "DATA" (read as the line's keyword).
inline constexpr int HOLDER_kBadReference = 1270013;
// A holder export of a tool without holder sections.
inline constexpr int HOLDER_kNoSections = 1270018;

// The library argument of the functions below is the session's holder
// library (HOLDER_ask_lib_dbc): the holder databases of both units. Another
// library (or none) is refused with host::Error LIB_kNoDatabase.
//
// Where a holder reference stands: 1 the holder database of the work
// part's units has it, 2 only that of the other units, 0 neither (an empty
// reference included). The tool is not read.
int HOLDER_check_libref_stat(ZQS::DBC* library, const ZQS::PARAM* tool, const char* libref);
// A holder reference neither units' holder database has: "HLD" and the
// lowest number from 1. The tool is not read.
std::string HOLDER_get_new_libref(const ZQS::PARAM* tool, ZQS::DBC* library);
// Whether the holder database of the work part's units holds the tool's
// holder as the reference's records already (false for a tool without
// sections or units without library directory).
bool HOLDER_is_in_library(const ZQS::PARAM* tool, const char* libref);
// Writes the tool's holder as the records of its reference (attribute
// 1063) in the holder database of the work part's units, in one rewrite
// (the reference's old records go; a replaced holder keeps its
// description). Answers HOLDER_kExported, HOLDER_kUnchanged when the
// database holds these records already, or, for a reference that is no
// valid name (CAM_name_validate with the first character a letter or a
// digit; an empty reference among them), the name check's result plus 1
// (2 to 6), nothing written. A tool without sections (HOLDER_kNoSections),
// a reference read as a line's keyword (HOLDER_kBadReference), work part
// units without library directory, a database without the classes or a
// failed write raise host::Error, and the file stays as it was.
int HOLDER_export_holder(const ZQS::PARAM* tool, ZQS::DBC* library);

// The session's holder library database (null without a current session):
// the root class "HOLDER" with the classes "MILLING_DRILLING" (section
// holders) and "TURNING" (turning holders); one record per holder header of
// both units' holder databases, read afresh through the session's holder
// interpreter each time the records are asked, with the values LIBRF, Des,
// Units (0 metric, 1 inch) and Type. Reading a database that fails raises
// host::Error.
ZQS::DBC* HOLDER_ask_lib_dbc();

namespace host::cam {
// The edit that writes the tool's holder as the reference's records in the
// holder database of the directory; none for a tool without sections. A
// bad reference raises host::Error HOLDER_kBadReference.
// `unchanged` tells whether the database holds those records already.
std::optional<LibraryDatabaseEdit> holder_database_edit(const ZQS::PARAM& tool, const std::string& libref,
                                                        const std::filesystem::path& directory, bool* unchanged);
}  // namespace host::cam
