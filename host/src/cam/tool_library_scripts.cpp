// The host's library procedures of the tool, holder and tracking-point
// interpreters (host/cam/tool_library.hpp). They are Tcl, as the host's
// library definitions are; the file lines they read stay values.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "host/cam/library.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/cam/tool_export.hpp"
#include "host/cam/tool_library.hpp"
#include "host/error.hpp"
#include "host/file.hpp"

namespace {

// What every interpreter runs: reading its database, the query.
constexpr const char* kCommon = R"TCL(
# The values of a data line: split at every bar, the keyword dropped, each
# trimmed, an empty one kept as one blank.
proc db_values {line} {
  set values {}
  foreach piece [split $line |] {
    set piece [string trim $piece]
    if {[string match DATA* $piece]} continue
    if {$piece eq ""} { set piece " " }
    lappend values $piece
  }
  return $values
}

# The first word after "#CLASS" or "# CLASS".
proc db_class_name {line} {
  set start [expr {[string match "#CLASS*" $line] ? 6 : 7}]
  set rest [string trimleft [string range $line $start end]]
  return [lindex [split $rest " \t"] 0]
}

# db_records: {units class values} per data line of both units, in file order.
proc init_db {} {
  global db_name
  set records {}
  foreach units {1 0} {
    set dir [library_directory $units]
    if {$dir eq ""} continue
    set path [library_file_path $dir $db_name.dat]
    if {$path eq ""} continue
    set class ""
    foreach line [split [library_file_text $path] \n] {
      set line [string trimright $line \r]
      if {[string match DATA* $line]} {
        lappend records [list $units $class [db_values $line]]
      } elseif {[string match "#CLASS*" $line] || [string match "# CLASS*" $line]} {
        set class [db_class_name $line]
      }
    }
  }
  set ::db_records $records
  return [llength $records]
}

proc query {} {
  global db_records search_units
  set rows {}
  if {[info exists db_records]} {
    foreach record $db_records {
      lassign $record units class values
      if {$units ne $search_units || ![db_listed $class $values]} continue
      lappend rows [list libref [lindex $values 0] class $class]
    }
  }
  set ::query_rows $rows
  return [llength $rows]
}

# The records of a library reference in the units searched, in file order.
proc db_records_of {libref} {
  global db_records search_units
  set found {}
  if {[info exists db_records]} {
    foreach record $db_records {
      lassign $record units class values
      if {$units eq $search_units && [lindex $values 0] eq $libref} { lappend found $record }
    }
  }
  return $found
}
)TCL";

// Supplies the db_listed that the common query procedure calls; for tools, each record in the
// searched units becomes a row.
constexpr const char* kTool = R"TCL(
proc db_listed {class values} { return 1 }
)TCL";

// The keyword is dropped by db_values, so value 0 is the reference and value 1 the record kind.
// Only kind 1 is listed, which keeps section rows out of the query. load_holder takes the first
// header and the first turning row, and gathers the milling sections in file order into parallel
// lists. "DATA | H1 | 2 | 1 | 50 | 80 | 0 | 0" under MILLING_DRILLING adds 1 to seqno, 50 to
// hld_diam and 80 to hld_hgt. A missing header raises the error that load reports.
constexpr const char* kHolder = R"TCL(
proc db_listed {class values} { return [expr {[lindex $values 1] eq "1"}] }

proc load_holder {} {
  global holder_libref
  foreach name {seqno hld_diam hld_hgt hld_taper hld_corner} { set ::$name {} }
  # A holder without a turning row leaves none of an earlier one.
  foreach name {turn_holder_style turn_holder_hand turn_holder_length turn_holder_width turn_shank_type
                turn_holder_shank_width turn_holder_shank_line tool_holder_orient_angle
                turn_holder_insert_extension} { unset -nocomplain ::$name }
  set header 0
  set turning 0
  foreach record [db_records_of $holder_libref] {
    lassign $record units class values
    if {[lindex $values 1] eq "1"} {
      if {$header} continue
      set header 1
      lassign [lrange $values 2 8] ::holder_type ::holder_subtype ::holder_num_sections ::holder_max_offset \
          ::holder_min_diameter ::holder_max_diameter ::holder_description
      if {$::holder_description eq ""} { set ::holder_description " " }
    } elseif {$class eq "MILLING_DRILLING"} {
      lappend ::seqno [lindex $values 2]
      lappend ::hld_diam [lindex $values 3]
      lappend ::hld_hgt [lindex $values 4]
      lappend ::hld_taper [lindex $values 5]
      lappend ::hld_corner [lindex $values 6]
    } elseif {!$turning && ($class eq "STD_TURNING_TOOL_HOLDER" || $class eq "GROOVING_TOOL_HOLDER")} {
      set turning 1
      lassign [lrange $values 2 10] ::turn_holder_style ::turn_holder_hand ::turn_holder_length \
          ::turn_holder_width ::turn_shank_type ::turn_holder_shank_width ::turn_holder_shank_line \
          ::tool_holder_orient_angle ::turn_holder_insert_extension
    }
  }
  if {!$header} { error "the holder library has no holder of that reference" }
  return 1
}
)TCL";

// The first record of a reference sets the type and subtype. Each record then appends one element
// to every list, an empty one where its kind has no such value, so that index i means the same
// point in all of them. A kind 1 record thus adds its diameter from value 9 and an empty x_offset,
// while a kind 2 record adds an empty diameter and its x_offset from value 7.
constexpr const char* kTrackpoint = R"TCL(
proc db_listed {class values} { return [expr {[lindex $values 1] in {1 2}}] }

proc load_trackpoints {} {
  global trackpoint_libref
  set lists {name seqno adjust cutcom diam length z_offset adjust_status cutcom_status zoff_status
             x_offset y_offset tool_angle radius radius_id cluster_id}
  foreach name $lists { set ::trackpoint_$name {} }
  set count 0
  foreach record [db_records_of $trackpoint_libref] {
    lassign $record units class values
    set kind [lindex $values 1]
    if {$kind ni {1 2}} continue
    if {$count == 0} {
      set ::trackpoint_type $kind
      set ::trackpoint_subtype [lindex $values 2]
    }
    incr count
    # Positions of each value in a record of the kind; -1 for none.
    if {$kind eq "1"} {
      set at {name 3 seqno 4 adjust 5 adjust_status 6 cutcom 7 cutcom_status 8 diam 9 length 10
              z_offset 11 zoff_status 12}
    } else {
      set at {name 3 seqno 4 adjust 5 cutcom 6 x_offset 7 y_offset 8 radius_id 9 cluster_id 10
              tool_angle 11 radius 12}
    }
    foreach name $lists {
      lappend ::trackpoint_$name [expr {[dict exists $at $name] ? [lindex $values [dict get $at $name]] : ""}]
    }
  }
  if {$count == 0} { error "the tracking-point library has no tracking points of that reference" }
  set ::trackpoint_count $count
  return $count
}
)TCL";

// The enumerators index kLibraries, so their order and that of the table must change together.
enum class TLIB_database { tool, holder, trackpoint };

struct Library {
  const char* database;  // the file's name without ".dat"
  const char* procedures;
};
constexpr Library kLibraries[] = {
    {"tool_database", kTool},
    {"holder_database", kHolder},
    {"trackpoint_database", kTrackpoint},
};

// Gives an interpreter its database name, the host commands and the procedures. No database is
// read here: init_db does that when it is called, using the three commands registered below.
void install(LIB_interpreter_s& interpreter, TLIB_database which) {
  const Library& library = kLibraries[static_cast<int>(which)];
  // init_db appends ".dat" to this name, so the tool interpreter looks for tool_database.dat in
  // the directory of each unit system.
  interpreter.set_variable("db_name", library.database);
  interpreter.create_command("library_directory", [](ZAD_TCL&, const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) throw std::runtime_error("library_directory needs the units");
    // The text "1" selects units 1 and anything else units 0. An empty answer makes init_db skip
    // that unit system.
    return host::cam::tool_library_directory(arguments[0] == "1" ? 1 : 0).string();
  });
  // The interpreter is a safe one (no file command): the host joins the
  // directory and the file's name and answers the path of a file that is
  // there, or nothing.
  interpreter.create_command("library_file_path", [](ZAD_TCL&, const std::vector<std::string>& arguments) {
    if (arguments.size() != 2) throw std::runtime_error("library_file_path needs the directory and the name");
    const std::filesystem::path path = std::filesystem::path(arguments[0]) / arguments[1];
    // With the error code given, exists does not throw; a path that cannot be examined counts as
    // absent, and init_db goes on without that file.
    std::error_code ignored;
    return std::filesystem::exists(path, ignored) ? path.string() : std::string();
  });
  // The database file read whole through the host's bounded reader: a
  // directory, a device or a file beyond the read limit is refused.
  interpreter.create_command("library_file_text", [](ZAD_TCL&, const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) throw std::runtime_error("library_file_text needs the file");
    host::FileReadProblem problem;
    std::optional<std::string> text = host::read_whole_file(arguments[0], &problem);
    // A file that exists but cannot be read is an error with the reader's reason, unlike an absent
    // one, which init_db passes over.
    if (!text) throw std::runtime_error("The library file " + arguments[0] + " " + problem.text + ".");
    return std::move(*text);
  });
  // The common part comes first and the library's own part adds the db_listed it needs; query
  // cannot run until both are in place.
  interpreter.run_host_script(kCommon);
  interpreter.run_host_script(library.procedures);
  if (which == TLIB_database::tool) host::cam::install_tool_library_commands(interpreter);
}

// Loads the reference into the interpreter with its procedure: the
// reference goes in as a variable.
void load(LIB_interpreter_s* interpreter, const char* what, const char* variable, const char* procedure,
          const std::string& libref) {
  if (!interpreter)
    ERROR_raise(TLIB_kNoInterpreter, __FILE__, __LINE__,
                std::string("The CAM session has no ") + what + " library interpreter.");
  interpreter->set_variable(variable, libref);
  try {
    interpreter->eval_command(procedure);
  } catch (const host::Error& error) {
    ERROR_raise(TLIB_kUnknownEntry, __FILE__, __LINE__,
                std::string("The ") + what + " library has no entry \"" + libref + "\": " + error.message());
  }
}

}  // namespace

namespace host::cam {

// Must run for a session before definitions or library entries are loaded in it; without the
// interpreters those calls raise TLIB_kNoInterpreter.
void open_tool_library_interpreters(const ZID_arssion* session) {
  install(open_library_interpreter(session, CAM_library::tool), TLIB_database::tool);
  install(open_library_interpreter(session, CAM_library::holder), TLIB_database::holder);
  install(open_trackpoint_interpreter(session), TLIB_database::trackpoint);
}

// Runs a definition file in the session's tool interpreter. The interpreter and the file's text
// are obtained first, so a missing interpreter or an unreadable file raises its error before any
// class declaration is touched.
void load_tool_library_definition(const ZID_arssion* session, const std::filesystem::path& file) {
  LIB_interpreter_s* tool = CAM_ask_library_interpreter(session, CAM_library::tool);
  if (!tool)
    ERROR_raise(TLIB_kNoInterpreter, __FILE__, __LINE__, "The CAM session has no tool library interpreter.");
  host::FileReadProblem problem;
  std::optional<std::string> text = host::read_whole_file(file, &problem);
  if (!text)
    ERROR_raise(host::kFileError, __FILE__, __LINE__,
                "The tool library definition \"" + file.string() + "\" " + problem.text + ".");
  // Declarations are ended before the script, after it and on failure, so that a class left open
  // by one definition does not carry over into the next.
  end_tool_class_declarations();
  try {
    tool->run_host_script(*text);
  } catch (const host::Error& error) {
    // This has to come before the raise, which leaves the function and would skip the call at the
    // end.
    end_tool_class_declarations();
    ERROR_raise(TLIB_kBadDefinition, __FILE__, __LINE__,
                "The tool library definition \"" + file.string() + "\" failed: " + error.message());
  }
  end_tool_class_declarations();
}

}  // namespace host::cam

namespace ZQS {

// Works on the current session. The object is made only once load_holder has succeeded, so an
// unknown reference raises an error instead of giving null. The loaded values stay in the
// interpreter's global variables, where loading another holder replaces them.
std::unique_ptr<HOLDER_lib> HOLDER_libFactory::no_retrieve(const std::string& libref) {
  load(CAM_ask_library_interpreter(ZID_arssion_ask_current(), CAM_library::holder), "holder", "holder_libref",
       "load_holder", libref);
  return std::make_unique<HOLDER_lib>(libref);
}

namespace Cam {
// Follows the same path as the holder's with the tracking-point interpreter: a reference without
// points of kind 1 or 2 raises TLIB_kUnknownEntry, and the next load overwrites the lists of this
// one.
std::unique_ptr<TrackpointLib> TrackpointLibFactory::no_retrieve(const std::string& libref) {
  load(CAM_ask_trackpoint_interpreter(ZID_arssion_ask_current()), "tracking-point", "trackpoint_libref",
       "load_trackpoints", libref);
  return std::make_unique<TrackpointLib>(libref);
}
}  // namespace Cam

}  // namespace ZQS
