// The CAM core's output manager: the template data files that name the
// postprocessors and documentation templates, the output manager objects
// (the base ZAD_OBJECT, documentation ZAD_DOC, postprocessor ZAD_POSTPROCESSOR) that each run
// an event handler file in a safe Tcl interpreter of their own, and the
// writers of manufacturing output: CL source files, NC programs and shop
// documentation.
//
// Template data file: text, one entry a line, '#' starts a comment line:
//   NAME | HANDLER | DEFINITION [| SECONDS]
// NAME is what the output dialog lists (blanks inside allowed, at most 256
// characters); HANDLER (".tcl") and DEFINITION (".def", host/cam/cycles.hpp)
// are paths relative to the template file's directory. A path that leaves
// it (absolute, or with a ".." part) does not resolve. Names are unique.
// SECONDS, when given, is the time limit of the handler's runs (below).
//
// Event handler files: Tcl scripts, sourced into the object's interpreter
// when it is made. Sourcing and each event procedure's run are bounded
// (host/tcl/zad_tcl.hpp): by the SECONDS of the template entry that names
// the handler, else by $ZQII_CAM_POST_TIME_LIMIT (seconds), else by the
// interpreters' default of 10 seconds; a run over its limit fails the
// output with a message naming the handler and the limit. The handler of an event E is the procedure "ZAD_E"; an
// event without one outputs the definition's block template of E when there
// is one, else nothing. Besides safe Tcl a handler has these commands:
//   ZAD_output_line TEXT   appends TEXT as one line to the event's output
//   ZAD_output_block EVENT appends the definition's block of EVENT, its
//                          words filled from the Tcl variables
//   ZAD_format_block EVENT answers that block without appending it
//   ZAD_html_escape TEXT   answers TEXT with &, <, >, " written as entities
// Handlers set "sys_output_file_suffix", "kin_output_unit" ("IN" or "MM")
// and "sys_post_builder_version" (such as "8.0.0") for the output dialog.
//
// Events of the NC writer: those of an NC program (host/cam/nc_program.hpp),
// in order: Start_of_Program and the start block; per operation
// Start_of_Path, User_Event for each start-of-path post command (its coolant
// commands become the program's coolant), then per path event Tool_Change,
// Feed_Change, Tool_Axis, Rapid_Move, Linear_Move, Circular_Move or Helper
// (with Spindle_On and Coolant_On before the first move), then the
// end-of-path post commands, Coolant_Off, Spindle_Off and End_of_Path;
// End_of_Program. Variables: those of the program, and
// "mom_operation_name", "mom_tool_name"; for documentation
// "mom_output_unit", "mom_operation_count" and "mom_operation_index".
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/cam/cycles.hpp"
#include "host/cam/param_fwd.hpp"
#include "host/tcl/zad_tcl.hpp"

// Codes the output manager raises (host::Error).
inline constexpr int ZAD_kCannotOpenTemplate = 1740008;  // a template, handler or definition file cannot be read
// The message of ZAD_kCannotOpenTemplate begins with this text, then ": "
// and the file and the reason.
inline constexpr const char* ZAD_kCannotOpenTemplateText = "ZAD cannot open template file";
inline constexpr int ZAD_kHandlerError = 1740009;        // an event handler failed
inline constexpr int ZAD_kAborted = 1740010;             // the user asked to abort the output
// No operation of an output has a tool path: nothing is written.
inline constexpr int ZAD_kNoToolPath = 1740021;

// The environment variable of the handlers' time limit, in seconds.
inline constexpr const char* ZAD_kTimeLimitVariable = "ZQII_CAM_POST_TIME_LIMIT";

inline constexpr std::size_t ZAD_kMaxNameChars = 256;
inline constexpr std::size_t ZAD_kMaxTemplateFileBytes = std::size_t{1} << 20;

// ---- template data files ---------------------------------------------------------

struct ZAD_template_entry_s {
  std::string name;
  std::string handler;     // as written in the file
  std::string definition;  // as written in the file
  int time_limit = 0;      // seconds; 0 when the entry gives none
};
struct ZAD_template_list_s {
  std::string file;       // the template data file
  std::string directory;  // its directory: where the entries' files are
  std::vector<ZAD_template_entry_s> entries;  // in file order
};

// Reads a template data text. Answers "" with the entries in `list` (when
// given), or a message that names the line and what is wrong.
std::string ZAD_read_template_text(const std::string& text, ZAD_template_list_s* list);
// Reads the template data file (at most ZAD_kMaxTemplateFileBytes). A file
// that is missing, unreadable or malformed raises host::Error
// ZAD_kCannotOpenTemplate saying why. The list is also remembered as the
// latest of its file (ZAD_ask_template_list_of_entry).
std::shared_ptr<const ZAD_template_list_s> ZAD_ask_template_list(const char* template_file);
// The entry's event handler and definition files as paths. Answers 0, 1 when
// the list has no entry of that name (or no list or name is given), 2 when
// one of its paths leaves the template file's directory; the outputs are
// untouched unless 0. `directory` (may be null) receives the template file's
// directory.
int ZAD_ask_template_data(const char* entry_name, const ZAD_template_list_s* list, std::string* handler,
                          std::string* definition, std::string* directory);
// Why ZAD_ask_template_data does not resolve the entry, in words naming the
// entry and the file ("the entry \"Mill\" is refused: its event handler
// file \"../other/mill.tcl\" lies outside the template directory \"...\"");
// "" when it resolves.
std::string ZAD_explain_template_data(const char* entry_name, const ZAD_template_list_s* list);
// The latest template list read in this context that has an entry of that
// name; null when none has.
std::shared_ptr<const ZAD_template_list_s> ZAD_ask_template_list_of_entry(const std::string& entry_name);

// ---- the CAM session's output settings ------------------------------------------------

// Whether the CAM session keeps set-up and output data in database classes
// of its own (both off by default).
bool ZID_arssion_has_setup_dbc();
bool ZID_arssion_has_output_dbc();
namespace host::cam {
void set_session_dbc(bool setup, bool output);  // host side
}  // namespace host::cam

// Runs an event in an interpreter: its procedure "ZAD_" + event when there
// is one (nothing otherwise). A Tcl error, or a run over the interpreter's
// limits, raises host::Error ZAD_kHandlerError naming the procedure (and
// the handler file, when given) and what happened.
void ZAD_run_event(ZAD_TCL& interpreter, const std::string& event, const std::string& handler_file = {});
// The same for a procedure whose name was looked up once ("ZAD_" + event),
// known to exist.
void ZAD_run_event(ZAD_TCL& interpreter, ZAD_TCL::Name procedure, const std::string& event,
                   const std::string& handler_file = {});
// The time limit, in seconds, of an object made of this event handler file:
// the SECONDS of the latest template entry read in this context that names
// it, else $ZQII_CAM_POST_TIME_LIMIT, else 0 (the interpreters' default).
// A variable that is not a whole number of seconds from 1 to
// ZAD_TCL::kMaxScriptSeconds raises host::Error ZAD_kHandlerError.
int ZAD_ask_time_limit(const std::string& handler_file);

namespace ZQS {
// A name made usable as a file name: every character other than a letter,
// a digit, '-', '_' or '.' becomes '_' (an empty name stays empty).
std::string TemporaryFileNameString(const std::string& name);
}  // namespace ZQS

// ---- output manager objects ---------------------------------------------------------

namespace ZQS {

// The common base of the output manager objects; made alone (DBC_create) it
// is the bare object of a definition and a handler, without output file.
class ZAD_OBJECT {
 public:
  virtual ~ZAD_OBJECT();
  ZAD_OBJECT(const ZAD_OBJECT&) = delete;
  ZAD_OBJECT& operator=(const ZAD_OBJECT&) = delete;

  virtual const char* class_name() const { return "Dbc"; }
  const std::string& definition_file() const { return definition_file_; }
  const std::string& handler_file() const { return handler_file_; }
  const std::string& output_file() const { return output_file_; }
  bool debug() const { return debug_; }
  const ZAD_POST& definitions() const { return definitions_; }
  ZAD_TCL& interpreter() { return *interpreter_; }

  // A Tcl variable: answers 0 with its value when it exists, 1 otherwise.
  int ask_variable(const std::string& name, std::string* value) const;
  // Sets a Tcl variable to the text as one value (never parsed).
  void set_variable(const std::string& name, const std::string& value);
  // Whether the handler has a procedure for the event ("ZAD_" + event).
  bool has_handler(const std::string& event) const;
  // Runs the event: its procedure, else its block template. The event's
  // output (the lines it appended, each ended by '\n') replaces the last
  // one. A handler's Tcl error raises host::Error ZAD_kHandlerError.
  void run_event(const std::string& event);
  // An event looked up once, for events run again and again (one for every
  // motion of a path): its procedure's name and its block. It lives as long
  // as the object; whether the procedure exists is asked each time (a
  // handler may define or rename procedures as it runs).
  class EventEntry {
   public:
    const std::string& name() const { return name_; }

   private:
    friend class ZAD_OBJECT;
    std::string name_;
    ZAD_TCL::Name procedure_;
    const ZAD_POST_block_s* block_ = nullptr;  // null when the definition has none
  };
  using Event = const EventEntry*;
  Event event(const std::string& name);
  bool has_handler(Event event) const;
  // Whether the event puts anything out: a procedure or a block of the definition.
  bool handles(Event event) const;
  void run_event(Event event);
  const std::string& event_output() const { return event_output_; }
  // Takes the output gathered since the last take (events and commands).
  std::string take_output();
  // Drops the output gathered so far: for a caller that takes each event's
  // output as it comes (event_output), so that nothing piles up.
  void discard_output() { gathered_.clear(); }
  // Evaluates a Tcl command text in the object's safe interpreter; answers
  // its result; a Tcl error raises host::Error ZAD_kHandlerError.
  std::string evaluate(const std::string& command);
  // Writes a description of the object, one line a call.
  void dump(const std::function<void(const std::string&)>& print) const;
  // The events run so far (debug objects only keep them).
  const std::vector<std::string>& trace() const { return trace_; }

  ZAD_OBJECT(const char* definition_file, const char* handler_file, const char* output_file, bool debug);

 private:
  void append_line(std::string_view line);
  ZAD_POST_value_of format_values() const;
  std::string format_block(const std::string& event) const;
  std::string definition_file_, handler_file_, output_file_;
  bool debug_ = false;
  ZAD_POST definitions_;
  std::unique_ptr<ZAD_TCL> interpreter_;
  // The events looked up (node-based: the handles stay valid).
  std::map<std::string, EventEntry, std::less<>> events_;
  // The name of each format's variable, as definitions_.formats orders them.
  std::vector<ZAD_TCL::Name> format_variables_;
  std::string event_output_;
  std::string block_;  // the block being put out, kept for its room
  std::string gathered_;
  bool in_event_ = false;
  std::vector<std::string> trace_;
};

class ZAD_DOC : public ZAD_OBJECT {
 public:
  ZAD_DOC(const char* definition_file, const char* handler_file, const char* output_file, bool debug)
      : ZAD_OBJECT(definition_file, handler_file, output_file, debug) {}
  const char* class_name() const override { return "Doc"; }
};

class ZAD_POSTPROCESSOR : public ZAD_OBJECT {
 public:
  ZAD_POSTPROCESSOR(const char* definition_file, const char* handler_file, const char* output_file, bool debug)
      : ZAD_OBJECT(definition_file, handler_file, output_file, debug) {}
  const char* class_name() const override { return "Post"; }
};

}  // namespace ZQS

// Makes the objects. Each reads its definition and handler files and sources
// the handler: a file that cannot be read or a malformed definition raises
// host::Error ZAD_kCannotOpenTemplate; a handler whose script fails raises
// ZAD_kHandlerError. Null names raise ZAD_kCannotOpenTemplate too.
std::unique_ptr<ZQS::ZAD_OBJECT> DBC_create(const char* definition_file, const char* handler_file);
std::unique_ptr<ZQS::ZAD_DOC> ZAD_DOC_create(const char* definition_file, const char* handler_file,
                                             const char* output_file, bool debug);
std::unique_ptr<ZQS::ZAD_POSTPROCESSOR> ZAD_POST_create(const char* definition_file, const char* handler_file,
                                                        const char* output_file);
std::unique_ptr<ZQS::ZAD_POSTPROCESSOR> ZAD_POST_create_without_debug(const char* definition_file,
                                                                      const char* handler_file,
                                                                      const char* output_file);

// The output manager's modules: each initialises once per context; the host
// records the order (host::cam::output_modules_initialised).
void ZAD_POST_init_module();
void ZAD_DOC_init_module();
void ZAD_TCL_init_module();
void ZAD_init_module();
void DBC_init_module();

// ---- writers ------------------------------------------------------------------------

// Units of the output as the writers take them (SETUP_part_units_e): 0
// inch, 1 metric, 2 those of the work part.
enum SETUP_part_units_e : int { SETUP_PART_UNITS_INCH = 0, SETUP_PART_UNITS_METRIC = 1, SETUP_PART_UNITS_POST = 2 };
enum SETUP_output_warning_e : int { SETUP_OUTPUT_WARNING_YES = 0, SETUP_OUTPUT_WARNING_NO = 1, SETUP_OUTPUT_WARNING_POST = 2 };
enum SETUP_review_tool_e : int { SETUP_REVIEW_TOOL_ON = 0, SETUP_REVIEW_TOOL_OFF = 1, SETUP_REVIEW_TOOL_POST = 2 };

namespace host::cam {

// What every writer does: the objects' operations (a group gives its
// operations, in program order, each once) are written one after the other
// into a new temporary file beside `file`, which is renamed over it when
// all went well. The status area shows "%d of %d objects" before each
// operation, with the working indicator on while the writer runs and off on
// every way out. The user's abort request (abtrq), asked before each
// operation and every 4096 path events, raises ZAD_kAborted. On any error
// the temporary file is removed and a file of that name stays as it was.
//
// The CL and NC writers output only operations with a tool path (an
// unloaded one is loaded): each operation without one is named in the
// listing window ("<name>: no tool path, left out of the output"); when no
// operation has one, ZAD_kNoToolPath is raised and nothing is written.
// `units` is the dialog's (SETUP_part_units_e): inch and metric output
// convert the path's lengths and feeds into that unit (host/cam/output_units.hpp).

// A CL source file in the CLSF text format (host/cam/work_area.hpp):
// "$$CLSF/DECIMALS,4,CLTYPE,0", "UNITS/MM" or "UNITS/INCHES" (post defined:
// the work part's units), then per operation "TOOL PATH/<name>,TOOL,<tool>"
// (no tool: "TOOL PATH/<name>"), "SPINDL/<rpm>,RPM,CLW" (or CCLW) when the
// operation has a spindle speed, its start-of-path post commands (coolant
// commands as "COOLNT/FLOOD", "COOLNT/MIST", "COOLNT/THRU" or "COOLNT/OFF",
// the others as "UDE/<name>"), its path as the setup's listing writes it in
// the output's units (CAM_list_event_lines), its end-of-path post commands
// and "END-OF-PATH".
void write_cl_output(const std::vector<ZQS::PARAM*>& objects, const std::string& file, int units);
// An NC program: the postprocessor of the handler and definition files
// runs the events above (quietly) in the dialog's units, or for post
// defined units in the postprocessor's "kin_output_unit"; the lines its
// events output are the file. A record the program refuses
// (ZAD_kRecordRefused) is reported with its operation's name.
void write_postprocess(const std::vector<ZQS::PARAM*>& objects, const std::string& handler,
                       const std::string& definition, const std::string& file, int units);
// Shop documentation: the documentation template runs
// "Start_Part_Documentation", per operation "Operation_Documentation" (the
// operation's variables set), then "End_Part_Documentation"; the lines
// output are the file (HTML for an HTML template).
void write_documentation(const std::vector<ZQS::PARAM*>& objects, const std::string& handler,
                         const std::string& definition, const std::string& file, int units);

// The output manager modules initialised in this context, in order.
const std::vector<std::string>& output_modules_initialised();
// The output manager objects alive in the process.
int live_output_objects();

}  // namespace host::cam
