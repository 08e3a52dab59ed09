// Conversion of a tool database of the old library layout, in which each
// tool carried its holder dimensions and step-drill steps, into the current
// layout with holders, segments and tracking points in databases of their
// own (see ui_tool_lib_files.hpp for the file grammar).
//
// The conversion first reads and checks everything and builds every new
// text in memory; only then does it write the converted copy and each
// changed library database with its backup, all together: either every file
// changes or none does. Bad input (a malformed line, a non-numeric type or
// holder dimension, a database that cannot be read, an input without any
// class or tool) and a failed write stop it with ToolLibFileError, every
// file as it was.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/ui_tool_lib_files.hpp"

namespace tool_lib {

// What the conversion asks of the tool, holder and tracking-point
// libraries. Records carry their units (0 metric, 1 inch).
class LibrarySource {
 public:
  virtual ~LibrarySource() = default;
  // Library references of every tool of the tool library (both units).
  virtual std::vector<std::string> tool_librefs() = 0;
  // The class of tools of this type and subtype; none when the library has none.
  virtual std::optional<std::string> class_by_type(int type, int subtype) = 0;
  // The tool type and subtype of a class.
  virtual std::pair<int, int> class_type_and_subtype(const std::string& class_name) = 0;
  // The library's holders and tracking points (both units), in library order.
  virtual HolderRecords holders() = 0;
  virtual std::vector<TrackPoint> track_points() = 0;
  // The holder or tracking-point database was rewritten: read it again.
  virtual void reload_holders() = 0;
  virtual void reload_track_points() = 0;
};

// Holder reference prefix of the units ("HLD001_" metric, "HLDI001_" inch).
const char* holder_prefix(int units);

struct ConvertRequest {
  std::filesystem::path input;       // the old tool database
  std::filesystem::path output;      // the converted copy
  std::filesystem::path library_dir; // the tool-library directory of the units
  int units = 0;
  double length_tolerance = 0.0254;
  double number_tolerance = 1e-9;
};

// What a run did.
struct ConvertSummary {
  int tools_copied = 0;   // written to the converted copy
  int tools_merged = 0;   // moved into the tool database
  int tools_dropped = 0;  // already in the tool library
  int holders_made = 0;
  bool tool_database_changed = false;
  bool segmented_database_changed = false;
  bool holder_database_changed = false;
  bool track_point_database_changed = false;
  // Why the holder or tracking-point library could not read its rewritten
  // database again ("" when it could): the files are converted all the same.
  std::string reload_problem;
};

// Converts the input (see above). Raises ToolLibFileError with every file as
// it was. New holders are numbered after the library's highest, skipping
// every reference already there (the companion's among them); their
// numbers fill five digits, and a holder that would need a sixth is refused.
ConvertSummary convert_tool_database(const ConvertRequest& request, LibrarySource& library);

// The libraries as the CAM session's tool, holder and tracking-point
// interpreters read them: each runs "init_db", then its query with
// "search_units" 1 and then 0, reading the "libref" of every row (a record
// takes the units of its pass); each holder and each tracking-point
// reference is loaded into its interpreter by a retrieval object and read
// from the interpreter's variables. The classes of tool types come from the
// tool interpreter's "ask_class_by_type" and "ask_class_type_and_subtype"
// (none without them). The reloads run "init_db" again. Values reach the
// interpreters only as variables. A missing interpreter, a failing
// procedure or a value that is not a number raises ToolLibFileError.
class SessionLibrarySource : public LibrarySource {
 public:
  std::vector<std::string> tool_librefs() override;
  std::optional<std::string> class_by_type(int type, int subtype) override;
  std::pair<int, int> class_type_and_subtype(const std::string& class_name) override;
  HolderRecords holders() override;
  std::vector<TrackPoint> track_points() override;
  void reload_holders() override;
  void reload_track_points() override;
};

// The tool-library directory of the units from the environment
// ($ZQII_CAM_LIBRARY_TOOL_METRIC_DIR or $ZQII_CAM_LIBRARY_TOOL_ENGLISH_DIR);
// empty when not set.
std::filesystem::path library_directory(int units);

}  // namespace tool_lib

// The Convert Tool Database command: the user chooses an old tool database
// (units from its name, or asked), confirms replacing an existing converted
// copy, and the library databases of the units take in what it holds.
// Problems are reported in an error box and change nothing.
void UI_CAM_convert_tool_library();
