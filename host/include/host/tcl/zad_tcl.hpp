// The output manager's Tcl interpreters (ZAD_TCL): each one a real Tcl 8.6
// safe interpreter (Tcl_MakeSafe: exit, cd, exec, open, socket, source, load,
// file, glob and the other commands that reach the process, its files or the
// network are hidden; what the host's procedures need of files it offers
// as commands of its own). The CAM session fronts its libraries and its set-up templates
// with them (host/cam/session_interpreters.hpp); the PDM extends them with
// its commands (host/pdm.hpp).
//
// Values reach Tcl as values: a variable is set to one Tcl object and a
// command is looked up by its name, so nothing a caller passes is ever
// parsed as a script (a path holding brackets, "$" or blanks stays as it is).
//
// Tcl itself is set up on the first interpreter and finalised once when the
// process exits; an interpreter still alive then is left to the exit.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Tcl_Interp;
struct Tcl_Obj;

// Codes the interpreters raise (host::Error).
inline constexpr int ZAD_TCL_kCommandFailed = 1310001;  // a command failed or does not exist
inline constexpr int ZAD_TCL_kBadList = 1310002;        // a text is not a well-formed Tcl list
inline constexpr int ZAD_TCL_kLimitExceeded = 1310003;  // outside text ran over its time or command limit

class ZAD_TCL {
 public:
  // A command of the interpreter: gets the interpreter and its arguments
  // (the command's name left out) and answers its result; a host::Error or
  // any other exception it raises becomes the command's Tcl error.
  using Command = std::function<std::string(ZAD_TCL& interpreter, const std::vector<std::string>& arguments)>;

  ZAD_TCL();
  virtual ~ZAD_TCL();
  ZAD_TCL(const ZAD_TCL&) = delete;
  ZAD_TCL& operator=(const ZAD_TCL&) = delete;

  // A name (of a global variable or a command) made into a Tcl object once,
  // for what is done again and again (events for every motion of a path):
  // no name is made or copied per call, and Tcl keeps in the object the
  // command it found (looked up again when commands change). A name that
  // named no command is not looked up again until Tcl code may have run
  // (below). The same text gives the same name; it lives as long as the
  // interpreter.
  class Name {
   public:
    Name() = default;
    struct Entry;  // the interpreter's own

   private:
    friend class ZAD_TCL;
    explicit Name(Entry* entry) : entry_(entry) {}
    Entry* entry_ = nullptr;
  };
  Name name(const std::string& text);

  // Sets the global variable to the text as one value.
  void set_variable(const std::string& name, const std::string& value);
  void set_variable(Name name, std::string_view value);
  // Sets the global variable to a number, held as a number: its text, made
  // only when a script reads it as text, is the number with nine decimals
  // (number_text), as if set_variable had been given that text.
  void set_number(Name name, double value);
  static std::string number_text(double value);
  // Sets the global variable to a whole number (its text as std::to_string's).
  void set_integer(Name name, long long value);
  // The global variable's value as the output's word formats read it:
  // not set, a number set by set_number (read without making its text), or
  // a text (valid until the variable is set again).
  struct Value {
    enum class Kind { unset, number, text } kind = Kind::unset;
    double number = 0.0;
    std::string_view text;
  };
  Value ask_value(Name name) const;
  // Sets the global variable to a list of lists (one inner list per row).
  void set_list_variable(const std::string& name, const std::vector<std::vector<std::string>>& rows);
  // The value of the global variable; empty when it is not set.
  std::string ask_variable(const std::string& name) const;
  bool has_variable(const std::string& name) const;
  // Removes the global variable (one not set is left as it is).
  void unset_variable(const std::string& name);
  // The global variable read as a list of lists; raises ZAD_TCL_kBadList
  // when its value is not one.
  std::vector<std::vector<std::string>> ask_list_variable(const std::string& name);

  // Runs the command of that name without arguments at global level and
  // answers its result; raises ZAD_TCL_kCommandFailed with Tcl's message
  // when it fails or there is no such command.
  std::string eval_command(const std::string& name);
  // Defines (or redefines) a command.
  void create_command(const std::string& name, Command command);
  bool has_command(const std::string& name) const;
  // Commands change only while Tcl code runs: a script or procedure run, a
  // host command a script calls, or a variable set or read from here (a
  // script's trace on it runs then). A miss is remembered until one of
  // those happens, so an event served by its block asks Tcl once.
  bool has_command(Name name) const;

  // The elements of a Tcl list; raises ZAD_TCL_kBadList with Tcl's message
  // (such as "unmatched open brace in list").
  std::vector<std::string> split_list(const std::string& text);

  // The elements of the global variable's list (none when it is not set);
  // raises ZAD_TCL_kBadList when its value is not a list.
  std::vector<std::string> ask_list(const std::string& name);
  // Runs a script the host itself wrote (its library procedures) at global
  // level; raises ZAD_TCL_kCommandFailed with Tcl's message when it fails.
  // Never given text made from data: data reaches Tcl as variables.
  void run_host_script(const std::string& script);

  // Outside text: a script of an event handler file or a command a
  // developer typed, evaluated at global level. The interpreter is safe, so
  // the text reaches no process, file or socket (nor a child interpreter,
  // which would run outside these limits); it is also bounded: each
  // evaluation, and each call of a procedure (call), may run for the time
  // limit (kScriptSeconds at first, host::tcl::set_script_seconds for the
  // process, set_time_limit for one interpreter) and for
  // kCommandsPerSecond Tcl commands for each of its seconds, with nesting
  // held to kScriptDepth levels. A run over a limit stops, whatever it
  // catches, and raises ZAD_TCL_kLimitExceeded saying which limit ("it ran
  // longer than the time limit of 10 seconds"); the interpreter stays
  // usable. Answers the result; raises ZAD_TCL_kCommandFailed with Tcl's
  // message when it fails.
  static constexpr int kScriptSeconds = 10;
  static constexpr int kMaxScriptSeconds = 3600;
  static constexpr long kCommandsPerSecond = 10'000'000;
  static constexpr int kScriptDepth = 200;
  std::string evaluate(const std::string& script);
  // Runs the command of that name with the arguments, each passed as one
  // value (never parsed as a script), bounded as evaluate; raises as
  // eval_command, or ZAD_TCL_kLimitExceeded.
  std::string call(const std::string& name, const std::vector<std::string>& arguments);
  // Runs the procedure without arguments, bounded and raising as call; its
  // result is not kept.
  void run_procedure(Name name);
  // The time limit of this interpreter's evaluations and calls, in seconds
  // (1 to kMaxScriptSeconds; values beyond are held to them).
  void set_time_limit(int seconds);
  int time_limit() const { return time_limit_; }

 private:
  // The limits of one run of outside text, set for its duration.
  class Bounded {
   public:
    explicit Bounded(ZAD_TCL& tcl);
    ~Bounded();
    Bounded(const Bounded&) = delete;
    Bounded& operator=(const Bounded&) = delete;
    // Raises ZAD_TCL_kLimitExceeded when the run's result comes of a limit.
    void check(int code) const;

   private:
    Tcl_Interp* interp_;
    int seconds_;
    long commands_ = 0;
    int depth_ = 0;
  };
  void set_global(Name name, Tcl_Obj* value);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int time_limit_ = kScriptSeconds;
};

namespace host::tcl {
// Interpreters alive in the process (host side, for tests: those of a
// context are gone when it ends).
int live_interpreters();
// Host side: the time limit of the interpreters made from now on, for the
// process (1 to ZAD_TCL::kMaxScriptSeconds; ZAD_TCL::kScriptSeconds at first).
void set_script_seconds(int seconds);
}  // namespace host::tcl
