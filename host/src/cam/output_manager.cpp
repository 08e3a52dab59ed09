/*
 * Turns the tool paths of operations into text files: a cutter location listing, a postprocessed
 * NC program or shop documentation. The last two go through a ZAD_OBJECT, which pairs a parsed
 * definition file with a Tcl interpreter that has sourced an event handler file; running an event
 * gathers lines that the writer then takes. Template lists name such file pairs and may set a time
 * limit, which the object looks up when it is built. Each writer sends its text through an
 * OutputRun and commits it as the last step, so an error or abort on the way leaves the output
 * uncommitted.
 */
#include "host/cam/output_manager.hpp"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "adapters.hpp"
#include "geom/vector_ops.hpp"
#include "host/cam/clsf.hpp"
#include "host/cam/events.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/nc_program.hpp"
#include "host/cam/output_units.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/strings.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"

namespace fs = std::filesystem;

namespace {

// Counts across the whole process, not per context like the other state here, hence the atomic.
// The ZAD_OBJECT constructor raises it and the destructor lowers it.
std::atomic<int> g_live_objects{0};

// Handler and definition files are small texts.
constexpr std::uintmax_t kMaxHandlerBytes = std::uintmax_t{4} << 20;
// Events between two asks of the user's abort request.
constexpr std::size_t kAbortPollEvents = 4096;

// The order of lists matters: the searches by entry name and by handler file run from the back, so
// a list read later hides an earlier one.
struct OutputManagerState {
  std::vector<std::string> modules;
  // Template lists read, latest last.
  std::vector<std::shared_ptr<const ZAD_template_list_s>> lists;
};
OutputManagerState& output_manager_state() { return host::context().slot<OutputManagerState>(); }

// Text of blanks alone gives an empty string. For " a b \r" the first kept index is 1 and the last
// is 3, so three characters are taken and the inner blank stays.
std::string trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 names, would
// otherwise compare as negative and be taken for control characters.
bool printable(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
  return true;
}

// A path of the template file's directory: relative, without "..".
bool stays_inside(const std::string& path) {
  // Judges the text of the path without touching the disk. "posts/a.tcl" passes; "/a.tcl",
  // "../a.tcl" and "posts/../a.tcl" are refused. Whole parts are compared, so a file called "a..b"
  // passes.
  if (path.empty() || path.front() == '/') return false;
  for (const fs::path& part : fs::path(path))
    if (part == "..") return false;
  return true;
}

// A time limit as written: a whole number of seconds, 1 to the interpreters' most.
bool read_time_limit(const std::string& text, int* seconds) {
  // Four digits at most keep the value at 9999 or less, so the sum below cannot overflow. "007"
  // reads as 7, while "0", "+5" and "5s" fail, and on failure *seconds is left alone.
  if (text.empty() || text.size() > 4) return false;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > ZAD_TCL::kMaxScriptSeconds) return false;
  *seconds = value;
  return true;
}

[[noreturn]] void cannot_open(const std::string& what) {
  ERROR_raise(ZAD_kCannotOpenTemplate, __FILE__, __LINE__, std::string(ZAD_kCannotOpenTemplateText) + ": " + what);
}

// Raises instead of returning when the path is null or empty, or when reading fails, so a caller
// that gets a string back has the file's text. The word in what names the file's role in the
// message.
std::string read_file(const char* path, const char* what) {
  if (!path || !*path) cannot_open(std::string("no ") + what + " was given");
  host::FileReadProblem problem;
  const std::optional<std::string> text = host::read_whole_file(path, &problem, kMaxHandlerBytes);
  if (!text) cannot_open(std::string("the ") + what + " \"" + path + "\" " + problem.text);
  return *text;
}

std::string escape_html(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

// ---- template data files ---------------------------------------------------------

std::string ZAD_read_template_text(const std::string& text, ZAD_template_list_s* list) {
  // Entries are collected here and moved into the list after the last line has passed, so a faulty
  // text leaves the caller's list unchanged. The result is empty on success, otherwise a message
  // with the line number.
  std::vector<ZAD_template_entry_s> entries;
  std::istringstream lines(text);
  int number = 0;
  const auto fail = [&number](const std::string& what) {
    return "line " + std::to_string(number) + ": " + what;
  };
  for (std::string line; std::getline(lines, line);) {
    ++number;
    // Trimming also drops the carriage return of a CRLF file. Blank and comment lines are skipped
    // but have already been counted, so the numbers in messages match an editor's.
    line = trim(line);
    if (line.empty() || line.front() == '#') continue;
    if (!printable(line)) return fail("a control character");
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Splits at each bar and trims the pieces: "A | h.tcl | d.def" gives three fields. A trailing
    // bar adds an empty last field, so "A|h|d|" has four and is refused below as having an empty
    // field.
    for (;;) {
      const std::size_t bar = line.find('|', start);
      fields.push_back(trim(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    if (fields.size() != 3 && fields.size() != 4)
      return fail("an entry is NAME | HANDLER | DEFINITION, or NAME | HANDLER | DEFINITION | SECONDS");
    for (const std::string& field : fields) {
      if (field.empty()) return fail("an empty field");
      if (field.size() > ZAD_kMaxNameChars)
        return fail("a field longer than " + std::to_string(ZAD_kMaxNameChars) + " characters");
    }
    // Stays 0 for an entry of three fields, which ZAD_ask_time_limit takes as no limit of its own.
    int seconds = 0;
    if (fields.size() == 4 && !read_time_limit(fields[3], &seconds))
      return fail("the time limit \"" + fields[3] + "\" is not a whole number of seconds from 1 to " +
                  std::to_string(ZAD_TCL::kMaxScriptSeconds));
    // Names are unique within one list, so a lookup that stops at the first match cannot miss
    // another entry. The same name may still stand in two different lists.
    for (const ZAD_template_entry_s& other : entries)
      if (other.name == fields[0]) return fail("\"" + fields[0] + "\" is named twice");
    entries.push_back({fields[0], fields[1], fields[2], seconds});
  }
  if (list) list->entries = std::move(entries);
  return {};
}

// Reads the file afresh on each call and raises on a missing name, a read problem or a faulty
// line. Nothing is remembered unless the whole list was good.
std::shared_ptr<const ZAD_template_list_s> ZAD_ask_template_list(const char* template_file) {
  if (!template_file || !*template_file) cannot_open("no template file was given");
  host::FileReadProblem problem;
  const std::optional<std::string> text = host::read_whole_file(template_file, &problem, ZAD_kMaxTemplateFileBytes);
  if (!text) cannot_open("the template file \"" + std::string(template_file) + "\" " + problem.text);
  auto list = std::make_shared<ZAD_template_list_s>();
  if (std::string wrong = ZAD_read_template_text(*text, list.get()); !wrong.empty())
    cannot_open("the template file \"" + std::string(template_file) + "\", " + wrong);
  list->file = template_file;
  const fs::path parent = fs::path(template_file).parent_path();
  // A bare file name has an empty parent path; "." stands for it, so that entry files join to
  // paths of the current directory.
  list->directory = parent.empty() ? "." : parent.string();
  output_manager_state().lists.push_back(list);
  return list;
}

// Returns 0 when found, 1 when the name, the list or the entry is missing, and 2 when either file
// of the entry would leave the template directory. The output strings are optional and are written
// only on 0.
int ZAD_ask_template_data(const char* entry_name, const ZAD_template_list_s* list, std::string* handler,
                          std::string* definition, std::string* directory) {
  if (!entry_name || !list) return 1;
  for (const ZAD_template_entry_s& entry : list->entries) {
    if (entry.name != entry_name) continue;
    if (!stays_inside(entry.handler) || !stays_inside(entry.definition)) return 2;
    if (handler) *handler = (fs::path(list->directory) / entry.handler).string();
    if (definition) *definition = (fs::path(list->directory) / entry.definition).string();
    if (directory) *directory = list->directory;
    return 0;
  }
  return 1;
}

// Puts the same checks as ZAD_ask_template_data into words: an empty string where that returns 0,
// a message where it returns 1 or 2. Keep the two in step when a rule changes.
std::string ZAD_explain_template_data(const char* entry_name, const ZAD_template_list_s* list) {
  if (!entry_name || !list) return "no template list is open";
  for (const ZAD_template_entry_s& entry : list->entries) {
    if (entry.name != entry_name) continue;
    const std::pair<const char*, const std::string*> files[] = {{"event handler file", &entry.handler},
                                                                 {"definition file", &entry.definition}};
    for (const auto& [what, file] : files)
      if (!stays_inside(*file))
        return "the entry \"" + entry.name + "\" is refused: its " + what + " \"" + *file +
               "\" lies outside the template directory \"" + list->directory + "\"";
    return {};
  }
  return "the template list \"" + list->file + "\" has no entry \"" + std::string(entry_name) + "\"";
}

// The latest list that holds the name wins, or nullptr when none does. The shared pointer lets the
// caller keep the list for as long as it needs it.
std::shared_ptr<const ZAD_template_list_s> ZAD_ask_template_list_of_entry(const std::string& entry_name) {
  const auto& lists = output_manager_state().lists;
  for (auto it = lists.rbegin(); it != lists.rend(); ++it)
    for (const ZAD_template_entry_s& entry : (*it)->entries)
      if (entry.name == entry_name) return *it;
  return nullptr;
}

// ---- the CAM session's output settings ------------------------------------------------

namespace {
// Both flags are false until set_session_dbc is called, and that call replaces the two together.
struct SessionDbc {
  bool setup = false;
  bool output = false;
};
SessionDbc& session_dbc() { return host::context().slot<SessionDbc>(); }
}  // namespace

bool ZID_arssion_has_setup_dbc() { return session_dbc().setup; }
bool ZID_arssion_has_output_dbc() { return session_dbc().output; }
void host::cam::set_session_dbc(bool setup, bool output) { session_dbc() = {setup, output}; }

namespace {
// Whatever the interpreter's error code was, the caller sees ZAD_kHandlerError; just the wording
// tells a handler stopped at a limit from one that failed. The file is left out of the message
// when its name is empty.
[[noreturn]] void event_failed(const host::Error& e, const std::string& event, const std::string& handler_file) {
  const std::string of_file = handler_file.empty() ? std::string() : " of \"" + handler_file + "\"";
  if (e.code() == ZAD_TCL_kLimitExceeded)
    ERROR_raise(ZAD_kHandlerError, __FILE__, __LINE__,
                "the event handler ZAD_" + event + of_file + " was stopped: " + e.message());
  ERROR_raise(ZAD_kHandlerError, __FILE__, __LINE__, "the event \"" + event + "\"" + of_file + " failed: " + e.message());
}
}  // namespace

// An event without a "ZAD_" procedure is no error: the call returns with nothing run.
void ZAD_run_event(ZAD_TCL& interpreter, const std::string& event, const std::string& handler_file) {
  const std::string procedure = "ZAD_" + event;
  if (!interpreter.has_command(procedure)) return;
  try {
    interpreter.call(procedure, {});
  } catch (const host::Error& e) {
    event_failed(e, event, handler_file);
  }
}

// Takes a name already looked up and, unlike the overload above, does not test that the procedure
// exists; run_event asks has_handler before it comes here.
void ZAD_run_event(ZAD_TCL& interpreter, ZAD_TCL::Name procedure, const std::string& event,
                   const std::string& handler_file) {
  try {
    interpreter.run_procedure(procedure);
  } catch (const host::Error& e) {
    event_failed(e, event, handler_file);
  }
}

// An entry's own limit goes first, from the latest list to the oldest, then the environment
// variable; 0 means that neither sets one. Both paths are normalised as text, so "./posts/a.tcl"
// and "posts/a.tcl" match. A malformed variable raises an error, but it is read only when no entry
// gave a limit.
int ZAD_ask_time_limit(const std::string& handler_file) {
  const fs::path handler = fs::path(handler_file).lexically_normal();
  const auto& lists = output_manager_state().lists;
  for (auto it = lists.rbegin(); it != lists.rend(); ++it)
    for (const ZAD_template_entry_s& entry : (*it)->entries)
      if (entry.time_limit > 0 && stays_inside(entry.handler) &&
          (fs::path((*it)->directory) / entry.handler).lexically_normal() == handler)
        return entry.time_limit;
  const std::optional<std::string> value = host::env_get(ZAD_kTimeLimitVariable);
  if (!value) return 0;
  int seconds = 0;
  if (!read_time_limit(*value, &seconds))
    ERROR_raise(ZAD_kHandlerError, __FILE__, __LINE__,
                std::string("the environment variable ") + ZAD_kTimeLimitVariable + " (\"" + host::excerpt(*value) +
                    "\") is not a whole number of seconds from 1 to " + std::to_string(ZAD_TCL::kMaxScriptSeconds));
  return seconds;
}

// Keeps letters, digits, '-', '_' and '.', and turns each other byte into '_', so "Op 1/2" becomes
// "Op_1_2". The length is unchanged, and different names can give the same result.
std::string ZQS::TemporaryFileNameString(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') c = '_';
  return out;
}

// ---- output manager objects ---------------------------------------------------------

namespace ZQS {

// The order of the steps matters: both files are read and the definitions parsed first, then the
// interpreter gets its time limit and commands, and the handler is sourced last because its top
// level code may already call them. A null file name is stored as "" but still makes read_file
// raise.
ZAD_OBJECT::ZAD_OBJECT(const char* definition_file, const char* handler_file, const char* output_file, bool debug)
    : definition_file_(definition_file ? definition_file : ""),
      handler_file_(handler_file ? handler_file : ""),
      output_file_(output_file ? output_file : ""),
      debug_(debug) {
  const std::string definitions = read_file(definition_file, "definition file");
  const std::string handler = read_file(handler_file, "event handler file");
  if (std::string wrong = ZAD_POST_read_definitions(definitions, &definitions_); !wrong.empty())
    cannot_open("the definition file \"" + definition_file_ + "\": " + wrong);
  const int time_limit = ZAD_ask_time_limit(handler_file_);
  interpreter_ = std::make_unique<ZAD_TCL>();
  // Set before the handler file is evaluated, so that sourcing runs under the limit as well as the
  // later events.
  if (time_limit > 0) interpreter_->set_time_limit(time_limit);
  // This command and the next two capture this, so the object has to stay at one address for as
  // long as its interpreter can run them.
  interpreter_->create_command("ZAD_output_line", [this](ZAD_TCL&, const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) throw std::runtime_error("wrong # args: should be \"ZAD_output_line text\"");
    append_line(arguments[0]);
    return std::string();
  });
  // Builds a vector parallel to definitions_.formats: name i belongs to format i. format_values
  // relies on this, so the formats must not be added to or reordered afterwards.
  for (const ZAD_POST_format_s& format : definitions_.formats)
    format_variables_.push_back(interpreter_->name(format.variable));
  // Both appends the formatted block to the output and returns it, whereas ZAD_format_block just
  // returns the text. An empty block adds no blank line.
  interpreter_->create_command("ZAD_output_block", [this](ZAD_TCL&, const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) throw std::runtime_error("wrong # args: should be \"ZAD_output_block event\"");
    std::string block = format_block(arguments[0]);
    if (!block.empty()) append_line(block);
    return block;
  });
  interpreter_->create_command("ZAD_format_block", [this](ZAD_TCL&, const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) throw std::runtime_error("wrong # args: should be \"ZAD_format_block event\"");
    return format_block(arguments[0]);
  });
  interpreter_->create_command("ZAD_html_escape", [](ZAD_TCL&, const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) throw std::runtime_error("wrong # args: should be \"ZAD_html_escape text\"");
    return escape_html(arguments[0]);
  });
  try {
    interpreter_->evaluate(handler);
  } catch (const host::Error& e) {
    ERROR_raise(ZAD_kHandlerError, __FILE__, __LINE__,
                "the event handler file \"" + handler_file_ + "\" " +
                    (e.code() == ZAD_TCL_kLimitExceeded ? "was stopped: " : "failed: ") + e.message());
  }
  // Only what events and commands output counts, not what sourcing printed.
  gathered_.clear();
  // A constructor that throws runs no destructor, so counting as the last step keeps failed
  // objects out of the total.
  ++g_live_objects;
}

ZAD_OBJECT::~ZAD_OBJECT() {
  if (interpreter_) --g_live_objects;
}

// Returns 0 when the variable exists and 1 when it does not, in which case *value is left alone.
// value may be null to ask about existence alone.
int ZAD_OBJECT::ask_variable(const std::string& name, std::string* value) const {
  if (!interpreter_->has_variable(name)) return 1;
  if (value) *value = interpreter_->ask_variable(name);
  return 0;
}

void ZAD_OBJECT::set_variable(const std::string& name, const std::string& value) { interpreter_->set_variable(name, value); }

bool ZAD_OBJECT::has_handler(const std::string& event) const { return interpreter_->has_command("ZAD_" + event); }

// Looks up an event's procedure and block once and caches them: "Feed" is tied to the procedure
// "ZAD_Feed" and to the block "Feed", if there is one. The handle points into events_, and its
// block into definitions_, so neither entry may be removed while handles are in use.
ZAD_OBJECT::Event ZAD_OBJECT::event(const std::string& name) {
  const auto found = events_.find(name);
  if (found != events_.end()) return &found->second;
  EventEntry& entry = events_[name];
  entry.name_ = name;
  entry.procedure_ = interpreter_->name("ZAD_" + name);
  const auto block = definitions_.blocks.find(name);
  if (block != definitions_.blocks.end()) entry.block_ = &block->second;
  return &entry;
}

// Asks the interpreter anew on each call instead of caching the answer, so a procedure defined
// after the handle was made is still found.
bool ZAD_OBJECT::has_handler(Event event) const { return interpreter_->has_command(event->procedure_); }

bool ZAD_OBJECT::handles(Event event) const { return event->block_ || has_handler(event); }

// gathered_ collects lines until take_output, across events; event_output_ gets a copy only while
// an event runs and is cleared when the next one starts.
void ZAD_OBJECT::append_line(std::string_view line) {
  gathered_ += line;
  gathered_ += '\n';
  if (in_event_) {
    event_output_ += line;
    event_output_ += '\n';
  }
}

// The values of the formats' variables, read by the names looked up once.
ZAD_POST_value_of ZAD_OBJECT::format_values() const {
  // Finds the format's index from its address: the third element lies 2 past data(), so its value
  // comes from format_variables_[2]. The argument must therefore be an element of
  // definitions_.formats itself, never a copy.
  return [this](const ZAD_POST_format_s& format) {
    return interpreter_->ask_value(format_variables_[static_cast<std::size_t>(&format - definitions_.formats.data())]);
  };
}

std::string ZAD_OBJECT::format_block(const std::string& event) const {
  return ZAD_POST_format_block(definitions_, event, format_values());
}

void ZAD_OBJECT::run_event(const std::string& event) {
  // No procedure or block has a name holding a NUL (Tcl would read the
  // name before it as another's): such an event puts nothing out.
  if (event.find('\0') == std::string::npos) return run_event(this->event(event));
  event_output_.clear();
  if (debug_) trace_.push_back(event);
}

// A handler procedure takes precedence over a block of the same name: when it exists the block is
// not put out automatically, and the handler has to call ZAD_output_block for it. With neither,
// the event yields no output.
void ZAD_OBJECT::run_event(Event event) {
  event_output_.clear();
  if (debug_) trace_.push_back(event->name_);
  in_event_ = true;
  // Clears the flag on the early return, at the normal end and when a handler throws. Left set, it
  // would make lines from later commands count as this event's output.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{in_event_};
  if (has_handler(event)) {
    ZAD_run_event(*interpreter_, event->procedure_, event->name_, handler_file_);
    return;
  }
  block_.clear();
  if (event->block_ && ZAD_POST_append_block(block_, definitions_, *event->block_, format_values())) append_line(block_);
}

// The exchange leaves gathered_ definitely empty, which a plain move would not promise, so no line
// is handed out twice.
std::string ZAD_OBJECT::take_output() { return std::exchange(gathered_, std::string()); }

// Runs a command outside any event: lines it outputs join gathered_, but not event_output_ unless
// an event is running. Errors come out as ZAD_kHandlerError.
std::string ZAD_OBJECT::evaluate(const std::string& command) {
  try {
    return interpreter_->evaluate(command);
  } catch (const host::Error& e) {
    ERROR_raise(ZAD_kHandlerError, __FILE__, __LINE__,
                e.code() == ZAD_TCL_kLimitExceeded ? "the Tcl command was stopped: " + e.message() : e.message());
  }
}

void ZAD_OBJECT::dump(const std::function<void(const std::string&)>& print) const {
  print(std::string("ZAD object: ") + class_name());
  print("  definition file: " + definition_file_);
  print("  event handler file: " + handler_file_);
  if (!output_file_.empty()) print("  output file: " + output_file_);
  print(std::string("  debug: ") + (debug_ ? "on" : "off"));
  print("  events defined: " + std::to_string(definitions_.events.size()) +
        ", cycles: " + std::to_string(definitions_.cycles.size()) +
        ", blocks: " + std::to_string(definitions_.blocks.size()));
}

}  // namespace ZQS

std::unique_ptr<ZQS::ZAD_OBJECT> DBC_create(const char* definition_file, const char* handler_file) {
  return std::make_unique<ZQS::ZAD_OBJECT>(definition_file, handler_file, nullptr, false);
}

std::unique_ptr<ZQS::ZAD_DOC> ZAD_DOC_create(const char* definition_file, const char* handler_file,
                                             const char* output_file, bool debug) {
  return std::make_unique<ZQS::ZAD_DOC>(definition_file, handler_file, output_file, debug);
}

std::unique_ptr<ZQS::ZAD_POSTPROCESSOR> ZAD_POST_create(const char* definition_file, const char* handler_file,
                                                        const char* output_file) {
  return std::make_unique<ZQS::ZAD_POSTPROCESSOR>(definition_file, handler_file, output_file, true);
}

// With debug off, run_event does not add event names to trace_, which would otherwise grow by one
// for each event run; write_postprocess uses this form.
std::unique_ptr<ZQS::ZAD_POSTPROCESSOR> ZAD_POST_create_without_debug(const char* definition_file,
                                                                      const char* handler_file,
                                                                      const char* output_file) {
  return std::make_unique<ZQS::ZAD_POSTPROCESSOR>(definition_file, handler_file, output_file, false);
}

namespace {
// Records a module on its first call and ignores repeats, so the list keeps the order of first
// initialisation.
void init_module(const char* name) {
  auto& modules = output_manager_state().modules;
  for (const std::string& done : modules)
    if (done == name) return;
  modules.emplace_back(name);
}
}  // namespace

void ZAD_POST_init_module() { init_module("ZAD_POST"); }
void ZAD_DOC_init_module() { init_module("ZAD_DOC"); }
void ZAD_TCL_init_module() { init_module("ZAD_TCL"); }
void ZAD_init_module() { init_module("ZAD"); }
void DBC_init_module() { init_module("DBC"); }

// ---- writers ------------------------------------------------------------------------

namespace {

std::string tool_name(const PARAM* operation) {
  const PARAM* tool = OPR_ask_tool(operation);
  return tool ? tool->name() : std::string();
}

// A post command of an operation's start or end of path: coolant commands
// are the operation's coolant ("Coolant On" with its Coolant option, FLOOD
// when it has none; "Coolant Off" gives OFF), every other one is output by
// its name.
struct PostCommand {
  std::string name;
  std::string coolant;  // "" when the command is no coolant command
};

// The first non-empty option parameter labelled "Coolant" decides. A null event, or one without
// such a parameter, gives "FLOOD", so the result is not empty and put_command can tell a coolant
// command by that.
std::string coolant_mode(const ZQS::PATH_ude* event) {
  if (event)
    for (int i = 0; i < event->param_count(); ++i) {
      const ZQS::PATH_ude_param_s* param = event->param(i);
      if (param->type == 'o' && param->label == "Coolant" && !param->text.empty()) return param->text;
    }
  return "FLOOD";
}

// The post commands an operation outputs at its start (or end).
std::vector<PostCommand> post_commands(const PARAM* operation, bool start) {
  const int status = start ? OPR_ask_status_of_start(operation) : OPR_ask_status_of_end(operation);
  const ZQS::UDE_set* set = UDE_set_ask(start ? OPR_ask_start_of_path(operation) : OPR_ask_end_of_path(operation));
  // A status of 0 turns the commands off even when a set is present. Otherwise they keep the set's
  // order: "Coolant On" without an option, then "Dwell", gives {"Coolant On", "FLOOD"} and
  // {"Dwell", ""}.
  if (!status || !set) return {};
  std::vector<PostCommand> out;
  for (int i = 0; i < set->count(); ++i) {
    const std::string& name = set->events()[static_cast<std::size_t>(i)];
    if (name == "Coolant On")
      out.push_back({name, coolant_mode(set->event(i))});
    else if (name == "Coolant Off")
      out.push_back({name, "OFF"});
    else
      out.push_back({name, {}});
  }
  return out;
}

// The spindle an operation asks for: its speed (none when 0) and direction.
struct OperationSpindle {
  double rpm = 0.0;
  bool clockwise = true;
};
// Any direction value other than PARAM_SPINDLE_DIRECTION_CCLW counts as clockwise. The callers put
// out no spindle command unless the speed is above 0.
OperationSpindle operation_spindle(const PARAM* operation) {
  return {operation->ask_real(PARAM_ATT_SPINDLE_SPEED),
          operation->ask_int(PARAM_ATT_SPINDLE_DIRECTION) != PARAM_SPINDLE_DIRECTION_CCLW};
}

// The operations of the objects that have a tool path to output (an
// unloaded path is loaded first). Each one without is named in the listing
// window ("<name>: no tool path, left out of the output"); when none has
// one, nothing is to be written and ZAD_kNoToolPath is raised.
std::vector<PARAM*> operations_with_paths(const std::vector<PARAM*>& objects) {
  std::vector<PARAM*> out;
  for (PARAM* operation : CAM_ask_operations_of(objects)) {
    // Loading comes first, as the path is asked for only once the load has succeeded. The writers
    // can then count on a path for each operation returned here.
    if (OPR_load_path(operation) && OPR_ask_tool_path(operation)) {
      out.push_back(operation);
      continue;
    }
    base_ListWin_OutputLine((operation->name() + ": no tool path, left out of the output").c_str());
  }
  if (out.empty())
    ERROR_raise(ZAD_kNoToolPath, __FILE__, __LINE__,
                "No selected operation has a tool path: generate the paths first. Nothing was written.");
  return out;
}

// One run of a writer: the temporary file, the working indicator, the
// progress and the abort request.
class OutputRun {
 public:
  // The indicator is switched on in the body, after the file member has been set up. If that setup
  // throws, the indicator was never on, which matters because the destructor will not run to
  // switch it off.
  OutputRun(std::vector<PARAM*> operations, const std::string& file)
      : operations_(std::move(operations)), out_(file) {
    MT_set_working_indicator(true);
  }
  ~OutputRun() { MT_set_working_indicator(false); }
  OutputRun(const OutputRun&) = delete;
  OutputRun& operator=(const OutputRun&) = delete;

  const std::vector<PARAM*>& operations() const { return operations_; }
  void write(std::string_view text) { out_.write(text); }
  void line(std::string_view text) {
    out_.write(text);
    out_.write("\n");
  }
  // Before each operation: the progress and the abort request.
  void start_operation(std::size_t index) {
    // The index counts from 0, the text from 1: index 0 of 5 shows "1 of 5 objects". Two
    // full-length integers still fit in the 64 characters.
    char text[64];
    std::snprintf(text, sizeof text, "%d of %d objects", static_cast<int>(index + 1),
                  static_cast<int>(operations_.size()));
    mtStatusAreaImmediate(text);
    check_abort();
  }
  // Every so many path events: the abort request.
  void count_event() {
    // Asks at events 4096, 8192 and so on. The counter runs on across operations, so many short
    // paths are polled as often as one long path.
    if (++events_ % kAbortPollEvents == 0) check_abort();
  }
  void commit() { out_.commit(); }

 private:
  // An abort leaves by an exception, so the writer never gets to its commit, and unwinding
  // switches the working indicator off.
  static void check_abort() {
    int requested = 0;
    abtrq(&requested);
    if (requested) {
      abtcl();
      ERROR_raise(ZAD_kAborted, __FILE__, __LINE__, "the output was aborted");
    }
  }
  std::vector<PARAM*> operations_;
  host::StreamingFileWrite out_;
  std::size_t events_ = 0;
};

std::string cl_number(double value) { return host::format("%.4f", value); }

bool is_arc_motion(const PATH_event_s& event) {
  return event.motion_kind == PATH_MOTION_ARC_CW || event.motion_kind == PATH_MOTION_ARC_CCW ||
         event.motion_kind == PATH_MOTION_HELICAL_CW || event.motion_kind == PATH_MOTION_HELICAL_CCW;
}

// One path event put out through the program (path units).
void put_path_event(host::cam::NcProgram& program, const PATH_event_s& event) {
  switch (event.kind) {
    case PATH_EVENT_TOOL_CHANGE: program.tool_change(event.number, event.text()); break;
    case PATH_EVENT_FEED: program.feed(event.value, false); break;
    case PATH_EVENT_TOOL_AXIS: program.tool_axis(event.axis); break;
    case PATH_EVENT_HELPER: program.helper(event.text()); break;
    case PATH_EVENT_MOTION:
      // Arcs are told by motion_kind and rapids by motion_type, and the arc test comes first: an
      // event that is both goes out as an arc.
      if (is_arc_motion(event)) {
        const bool clockwise = event.motion_kind == PATH_MOTION_ARC_CW || event.motion_kind == PATH_MOTION_HELICAL_CW;
        // The sense of rotation travels in the sign of the axis: a clockwise arc about 0, 0, 1 is
        // passed on with 0, 0, -1, a counterclockwise one with the axis as it is.
        const host::geom::Vec3 axis = host::geom::unitise(event.axis, 1e-12);
        program.arc(event.end, event.centre, clockwise ? -axis : axis, event.radius);
      } else if (event.motion_type == PATH_MOTION_RAPID) {
        program.rapid(event.end);
      } else {
        program.linear(event.end);
      }
      break;
    default: break;  // markers and other events of the core are not output
  }
}

void set_operation_variables(ZQS::ZAD_OBJECT& object, const PARAM* operation, int units) {
  object.set_variable("mom_operation_name", operation->name());
  object.set_variable("mom_tool_name", tool_name(operation));
  object.set_variable("mom_output_unit", CL_unit_text(CL_output_units(units, "")));
}

// Takes the output after each event, so the text does not pile up in the object. If the event
// throws, nothing it gathered is written.
void run_and_write(ZQS::ZAD_OBJECT& object, OutputRun& run, const std::string& event) {
  object.run_event(event);
  run.write(object.take_output());
}

// The unit a postprocessor outputs ("kin_output_unit"), "" when it names none.
std::string postprocessor_unit(const ZQS::ZAD_OBJECT& post) {
  std::string unit;
  return post.ask_variable("kin_output_unit", &unit) == 0 ? unit : std::string();
}

}  // namespace

namespace host::cam {

void write_cl_output(const std::vector<PARAM*>& objects, const std::string& file, int units) {
  const int to = CL_output_units(units, "");
  // The operations are gathered before the run is constructed, so a selection without any tool
  // path raises before the output file is set up.
  OutputRun run(operations_with_paths(objects), file);
  run.line("$$CLSF/DECIMALS,4,CLTYPE,0");
  run.line(CL_units_record(to));
  const auto put_command = [&run](const PostCommand& command) {
    run.line(command.coolant.empty() ? "UDE/" + command.name : "COOLNT/" + command.coolant);
  };
  // The events' lines are written in place into one buffer, handed on a
  // piece at a time (no string per line, no copy per event).
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  // Before each put fewer than kPiece characters are in use, since the loop hands the piece on
  // once it reaches that size. The extra kMostChars is thus the room that put needs for one event.
  std::string lines(kPiece + CAM_event_lines::kMostChars, '\0');
  char* const piece = lines.data();
  char* at = piece;
  const auto hand_on = [&] {
    run.write(std::string_view(piece, static_cast<std::size_t>(at - piece)));
    at = piece;
  };
  std::string helper;
  const CAM_event_lines listing(to);
  for (std::size_t i = 0; i < run.operations().size(); ++i) {
    const PARAM* operation = run.operations()[i];
    run.start_operation(i);
    const std::string tool = tool_name(operation);
    // An operation "ROUGH" with tool "D10" gives "TOOL PATH/ROUGH,TOOL,D10"; without a tool the
    // line ends after the name.
    run.line("TOOL PATH/" + operation->name() + (tool.empty() ? "" : ",TOOL," + tool));
    if (const OperationSpindle spindle = operation_spindle(operation); spindle.rpm > 0.0)
      run.line("SPINDL/" + cl_number(spindle.rpm) + ",RPM," + (spindle.clockwise ? "CLW" : "CCLW"));
    for (const PostCommand& command : post_commands(operation, true)) put_command(command);
    if (const CAM_tool_path* path = OPR_ask_tool_path(operation)) {
      for (const PATH_event_s* event = path->first(); event; event = CAM_tool_path::next(event)) {
        run.count_event();
        // A null result means that the event was not put into the buffer. at keeps its old value
        // then, so the next hand_on writes just the lines finished before this event.
        if (char* end = listing.put(at, *event)) {
          at = end;
          if (static_cast<std::size_t>(at - piece) >= kPiece) hand_on();
          continue;
        }
        // A helper's text has no bound: it follows what is written so far.
        hand_on();
        helper.clear();
        listing.append(helper, *event);
        run.write(helper);
      }
      // Flushes before the end commands, which go straight to the file; otherwise they and
      // END-OF-PATH would come out ahead of the last buffered lines.
      hand_on();
    }
    for (const PostCommand& command : post_commands(operation, false)) put_command(command);
    run.line("END-OF-PATH");
  }
  run.commit();
}

void write_postprocess(const std::vector<PARAM*>& objects, const std::string& handler, const std::string& definition,
                       const std::string& file, int units) {
  // Built before the run, so faults in the handler or definition file show up before any output is
  // set up, and because the unit below is a variable of this object.
  std::unique_ptr<ZQS::ZAD_POSTPROCESSOR> post =
      ZAD_POST_create_without_debug(definition.c_str(), handler.c_str(), file.c_str());
  OutputRun run(operations_with_paths(objects), file);
  const int to = CL_output_units(units, postprocessor_unit(*post));
  // The program is named by the definition file without directory and extension: "posts/mill3.def"
  // gives "mill3". Its output callback refers to run, which is declared earlier and so outlives
  // it.
  NcProgram program(*post, fs::path(definition).stem().string(), CL_part_units(), to,
                    [&run](const std::string& output) { run.write(output); });
  program.start_program();
  std::string failing_operation;
  for (std::size_t i = 0; i < run.operations().size(); ++i) {
    PARAM* operation = run.operations()[i];
    run.start_operation(i);
    try {
      program.start_path(operation->name(), tool_name(operation));
      if (const OperationSpindle spindle = operation_spindle(operation); spindle.rpm > 0.0)
        program.spindle(spindle.rpm, spindle.clockwise);
      for (const PostCommand& command : post_commands(operation, true)) {
        if (command.coolant.empty())
          program.user_event(command.name);
        else
          program.coolant(command.coolant);
      }
      // Not tested for null, because operations_with_paths kept only operations that have a path.
      const CAM_tool_path* path = OPR_ask_tool_path(operation);
      for (const PATH_event_s* event = path->first(); event; event = CAM_tool_path::next(event)) {
        run.count_event();
        put_path_event(program, *event);
      }
      for (const PostCommand& command : post_commands(operation, false)) {
        if (command.coolant.empty())
          program.user_event(command.name);
        else
          program.coolant(command.coolant);
      }
      program.end_path();
    } catch (const host::Error& e) {
      // A refused record gets the operation's name put in front, so the user can find the place.
      // Other errors, an abort among them, pass on with their own code and message.
      if (e.code() != ZAD_kRecordRefused) throw;
      ERROR_raise(ZAD_kRecordRefused, __FILE__, __LINE__, operation->name() + ": " + e.message());
    }
  }
  program.end_program();
  run.commit();
}

void write_documentation(const std::vector<PARAM*>& objects, const std::string& handler,
                         const std::string& definition, const std::string& file, int units) {
  std::unique_ptr<ZQS::ZAD_DOC> doc = ZAD_DOC_create(definition.c_str(), handler.c_str(), file.c_str(), false);
  // Takes all operations of the objects, unlike the other two writers: one without a path is still
  // documented, with 0 path events. An empty selection gives just the start and end parts.
  OutputRun run(CAM_ask_operations_of(objects), file);
  // Variables are set before the event that may read them: the unit and the count before the start
  // event, the operation's own values before each Operation_Documentation.
  doc->set_variable("mom_output_unit", CL_unit_text(CL_output_units(units, "")));
  doc->set_variable("mom_operation_count", std::to_string(run.operations().size()));
  run_and_write(*doc, run, "Start_Part_Documentation");
  for (std::size_t i = 0; i < run.operations().size(); ++i) {
    const PARAM* operation = run.operations()[i];
    run.start_operation(i);
    set_operation_variables(*doc, operation, units);
    doc->set_variable("mom_operation_index", std::to_string(i + 1));
    const CAM_tool_path* path = OPR_ask_tool_path(operation);
    doc->set_variable("mom_path_events", std::to_string(path ? path->size() : 0));
    run_and_write(*doc, run, "Operation_Documentation");
  }
  run_and_write(*doc, run, "End_Part_Documentation");
  run.commit();
}

const std::vector<std::string>& output_modules_initialised() { return output_manager_state().modules; }
// Covers the objects of the whole process, while the module list above belongs to the current
// context.
int live_output_objects() { return g_live_objects; }

}  // namespace host::cam
