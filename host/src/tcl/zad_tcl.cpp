#include "host/tcl/zad_tcl.hpp"

#include <tcl.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <unordered_map>

#include "adapters.hpp"
#include "host/error.hpp"

namespace {

std::atomic<int> g_live{0};
std::atomic<int> g_script_seconds{ZAD_TCL::kScriptSeconds};
std::atomic<bool> g_finalized{false};

// Tcl is finalised once, when the process exits; interpreters that outlive
// that are not touched again.
void finalize_tcl() {
  g_finalized = true;
  Tcl_Finalize();
}

void start_tcl() {
  static std::once_flag once;
  std::call_once(once, [] {
    Tcl_FindExecutable(nullptr);
    std::atexit(finalize_tcl);
  });
}

// A Tcl object held for the duration of a call.
class ObjRef {
 public:
  explicit ObjRef(Tcl_Obj* obj) : obj_(obj) { Tcl_IncrRefCount(obj_); }
  ~ObjRef() { Tcl_DecrRefCount(obj_); }
  ObjRef(const ObjRef&) = delete;
  ObjRef& operator=(const ObjRef&) = delete;
  Tcl_Obj* get() const { return obj_; }

 private:
  Tcl_Obj* obj_;
};

Tcl_Obj* new_string(const std::string& text) {
  return Tcl_NewStringObj(text.data(), static_cast<int>(text.size()));
}

// The whole text of a value: by its length, so that a NUL inside does not
// cut it short.
std::string text_of(Tcl_Obj* obj) {
  int length = 0;
  const char* bytes = Tcl_GetStringFromObj(obj, &length);
  return std::string(bytes, static_cast<std::size_t>(length));
}

std::string result_of(Tcl_Interp* interp) { return text_of(Tcl_GetObjResult(interp)); }

// Tcl reads a variable's or a command's name only up to a NUL, so a name
// holding one would stand for another: such a name is refused.
void check_name(const std::string& name, const char* what) {
  if (name.find('\0') != std::string::npos)
    ERROR_raise(ZAD_TCL_kCommandFailed, __FILE__, __LINE__, std::string("the Tcl ") + what + " name holds a NUL");
}

// A number the host sets (set_number): held as a double; its text, made
// only when a script reads the value as text, has nine decimals. A script
// that computes with it parses that text, as it would a text value.
void number_duplicate(Tcl_Obj* from, Tcl_Obj* to) {
  to->internalRep.doubleValue = from->internalRep.doubleValue;
  to->typePtr = from->typePtr;
}
void number_make_text(Tcl_Obj* obj) {
  const std::string text = ZAD_TCL::number_text(obj->internalRep.doubleValue);
  obj->bytes = Tcl_Alloc(static_cast<unsigned>(text.size() + 1));
  std::memcpy(obj->bytes, text.c_str(), text.size() + 1);
  obj->length = static_cast<int>(text.size());
}
const Tcl_ObjType kHostNumberType = {"zad-host-number", nullptr, number_duplicate, number_make_text, nullptr};

}  // namespace

// What a name holds beside its Tcl object: the number set through it, and
// the count of Tcl's runs (Impl::runs) at which it named no command.
struct ZAD_TCL::Name::Entry {
  // A global variable set by set_number, watched by a trace (as Tcl's
  // linked variables are): while nothing else has written it, a new number
  // is only kept here, and put into the variable when something reads it;
  // the output's blocks read it here. Any other write, or an unset, ends
  // that until the next set_number.
  struct Number {
    Tcl_Interp* interp = nullptr;
    Tcl_Obj* name = nullptr;
    double value = 0.0;
    bool traced = false;   // the trace is on the variable
    bool current = false;  // `value` is the variable's value
    bool pending = false;  // ... not yet put into the variable
  };
  Tcl_Obj* object = nullptr;
  Number number;
  std::uint64_t no_command_at_run = 0;
};

struct ZAD_TCL::Impl {
  struct CommandEntry {
    ZAD_TCL* owner;
    Command command;
  };
  Tcl_Interp* interp = nullptr;
  // Every command ever defined stays until the interpreter goes, so a
  // command that redefines itself keeps running on a live entry.
  std::vector<std::unique_ptr<CommandEntry>> commands;
  // The names made by name(), each held until the interpreter goes (the
  // map's nodes stay put: names and traces point at their entries).
  std::unordered_map<std::string, Name::Entry> names;
  // "info cmdcount", compiled once: each bounded run reads the count.
  Tcl_Obj* command_count = nullptr;
  // Counts the times Tcl code may have run (and so changed commands): a
  // name's remembered miss holds only while the count stays the same.
  std::uint64_t runs = 1;
  void tcl_ran() { ++runs; }

  static char* watch(ClientData data, Tcl_Interp* interp, const char*, const char*, int flags) {
    auto* number = static_cast<Name::Entry::Number*>(data);
    if (flags & TCL_TRACE_READS) {
      if (number->pending) {
        number->pending = false;
        Tcl_ObjSetVar2(interp, number->name, nullptr, new_number(number->value), TCL_GLOBAL_ONLY);
      }
      return nullptr;
    }
    number->current = number->pending = false;
    if (flags & (TCL_TRACE_DESTROYED | TCL_INTERP_DESTROYED)) number->traced = false;
    return nullptr;
  }
  static Tcl_Obj* new_number(double value) {
    Tcl_Obj* number = Tcl_NewObj();
    Tcl_InvalidateStringRep(number);
    number->internalRep.doubleValue = value;
    number->typePtr = &kHostNumberType;
    return number;
  }

  static int run(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    auto* entry = static_cast<CommandEntry*>(data);
    // A script is running: it may have changed commands before calling.
    entry->owner->impl_->tcl_ran();
    std::vector<std::string> arguments;
    for (int i = 1; i < objc; ++i) arguments.push_back(text_of(objv[i]));
    // No exception may cross Tcl's C frames: each becomes the command's error.
    try {
      Tcl_SetObjResult(interp, new_string(entry->command(*entry->owner, arguments)));
      return TCL_OK;
    } catch (const std::exception& e) {
      Tcl_SetObjResult(interp, new_string(e.what()));
    } catch (...) {
      Tcl_SetObjResult(interp, new_string("the command failed"));
    }
    return TCL_ERROR;
  }
};

ZAD_TCL::ZAD_TCL() : impl_(std::make_unique<Impl>()) {
  start_tcl();
  impl_->interp = Tcl_CreateInterp();
  if (!impl_->interp) ERROR_internal(__FILE__, __LINE__, "a Tcl interpreter cannot be created");
  // A safe interpreter: the commands that reach the process, its files and
  // the network (exit, cd, exec, open, socket, source, load, file, glob, ...)
  // are hidden, so no script or value can end or move the process. What the
  // library procedures need of files comes through host commands.
  if (Tcl_MakeSafe(impl_->interp) != TCL_OK) {
    Tcl_DeleteInterp(impl_->interp);
    ERROR_internal(__FILE__, __LINE__, "a Tcl interpreter cannot be made safe");
  }
  // A child interpreter would run outside this one's limits (its event loop
  // waits without the time limit's timer): none can be made.
  if (Tcl_HideCommand(impl_->interp, "interp", "interp") != TCL_OK) {
    Tcl_DeleteInterp(impl_->interp);
    ERROR_internal(__FILE__, __LINE__, "a Tcl interpreter cannot be bounded");
  }
  time_limit_ = g_script_seconds;
  ++g_live;
}

ZAD_TCL::~ZAD_TCL() {
  if (!g_finalized) {
    Tcl_DeleteInterp(impl_->interp);
    for (const auto& [text, entry] : impl_->names) Tcl_DecrRefCount(entry.object);
    if (impl_->command_count) Tcl_DecrRefCount(impl_->command_count);
  }
  --g_live;
}

ZAD_TCL::Name ZAD_TCL::name(const std::string& text) {
  check_name(text, "variable or command");
  auto [at, added] = impl_->names.try_emplace(text);
  if (added) {
    at->second.object = new_string(text);
    Tcl_IncrRefCount(at->second.object);
  }
  return Name(&at->second);
}

// Sized to the number: a large value keeps every digit (a fixed buffer cut them).
std::string ZAD_TCL::number_text(double value) { return host::format("%.9f", value); }

void ZAD_TCL::set_variable(const std::string& name, const std::string& value) {
  check_name(name, "variable");
  ObjRef obj(new_string(value));
  impl_->tcl_ran();
  if (!Tcl_SetVar2Ex(impl_->interp, name.c_str(), nullptr, obj.get(), TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG))
    ERROR_raise(ZAD_TCL_kCommandFailed, __FILE__, __LINE__,
                "the Tcl variable \"" + name + "\" cannot be set: " + result_of(impl_->interp));
}

void ZAD_TCL::set_global(Name name, Tcl_Obj* value) {
  ObjRef hold(value);
  impl_->tcl_ran();
  if (!Tcl_ObjSetVar2(impl_->interp, name.entry_->object, nullptr, value, TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG))
    ERROR_raise(ZAD_TCL_kCommandFailed, __FILE__, __LINE__,
                "the Tcl variable \"" + text_of(name.entry_->object) + "\" cannot be set: " + result_of(impl_->interp));
}

void ZAD_TCL::set_variable(Name name, std::string_view value) {
  set_global(name, Tcl_NewStringObj(value.data(), static_cast<int>(value.size())));
}

void ZAD_TCL::set_number(Name name, double value) {
  Name::Entry::Number& number = name.entry_->number;
  if (number.traced && number.current) {
    number.value = value;
    number.pending = true;
    return;
  }
  set_global(name, Impl::new_number(value));
  if (!number.traced) {
    number.interp = impl_->interp;
    number.name = name.entry_->object;
    number.traced = Tcl_TraceVar2(impl_->interp, Tcl_GetString(name.entry_->object), nullptr,
                                  TCL_GLOBAL_ONLY | TCL_TRACE_READS | TCL_TRACE_WRITES | TCL_TRACE_UNSETS,
                                  &Impl::watch, &number) == TCL_OK;
  }
  number.value = value;
  number.current = number.traced;
  number.pending = false;
}

void ZAD_TCL::set_integer(Name name, long long value) {
  set_global(name, Tcl_NewWideIntObj(static_cast<Tcl_WideInt>(value)));
}

ZAD_TCL::Value ZAD_TCL::ask_value(Name name) const {
  if (const Name::Entry::Number& number = name.entry_->number; number.current)
    return {Value::Kind::number, number.value, {}};
  impl_->tcl_ran();
  Tcl_Obj* value = Tcl_ObjGetVar2(impl_->interp, name.entry_->object, nullptr, TCL_GLOBAL_ONLY);
  if (!value) return {};
  if (value->typePtr == &kHostNumberType) return {Value::Kind::number, value->internalRep.doubleValue, {}};
  int length = 0;
  const char* bytes = Tcl_GetStringFromObj(value, &length);
  return {Value::Kind::text, 0.0, std::string_view(bytes, static_cast<std::size_t>(length))};
}

void ZAD_TCL::set_list_variable(const std::string& name, const std::vector<std::vector<std::string>>& rows) {
  check_name(name, "variable");
  Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
  ObjRef hold(list);
  for (const auto& row : rows) {
    Tcl_Obj* inner = Tcl_NewListObj(0, nullptr);
    for (const auto& text : row) Tcl_ListObjAppendElement(nullptr, inner, new_string(text));
    Tcl_ListObjAppendElement(nullptr, list, inner);
  }
  impl_->tcl_ran();
  if (!Tcl_SetVar2Ex(impl_->interp, name.c_str(), nullptr, list, TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG))
    ERROR_raise(ZAD_TCL_kCommandFailed, __FILE__, __LINE__,
                "the Tcl variable \"" + name + "\" cannot be set: " + result_of(impl_->interp));
}

std::string ZAD_TCL::ask_variable(const std::string& name) const {
  if (name.find('\0') != std::string::npos) return {};
  impl_->tcl_ran();
  Tcl_Obj* value = Tcl_GetVar2Ex(impl_->interp, name.c_str(), nullptr, TCL_GLOBAL_ONLY);
  return value ? text_of(value) : std::string();
}

bool ZAD_TCL::has_variable(const std::string& name) const {
  if (name.find('\0') != std::string::npos) return false;
  impl_->tcl_ran();
  return Tcl_GetVar2Ex(impl_->interp, name.c_str(), nullptr, TCL_GLOBAL_ONLY) != nullptr;
}

void ZAD_TCL::unset_variable(const std::string& name) {
  impl_->tcl_ran();
  Tcl_UnsetVar2(impl_->interp, name.c_str(), nullptr, TCL_GLOBAL_ONLY);
}

std::vector<std::vector<std::string>> ZAD_TCL::ask_list_variable(const std::string& name) {
  std::vector<std::vector<std::string>> rows;
  impl_->tcl_ran();
  Tcl_Obj* value = Tcl_GetVar2Ex(impl_->interp, name.c_str(), nullptr, TCL_GLOBAL_ONLY);
  if (!value) return rows;
  ObjRef hold(value);
  int count = 0;
  Tcl_Obj** elements = nullptr;
  if (Tcl_ListObjGetElements(impl_->interp, value, &count, &elements) != TCL_OK)
    ERROR_raise(ZAD_TCL_kBadList, __FILE__, __LINE__,
                "the Tcl variable \"" + name + "\" is not a list: " + result_of(impl_->interp));
  for (int i = 0; i < count; ++i) rows.push_back(split_list(text_of(elements[i])));
  return rows;
}

std::string ZAD_TCL::eval_command(const std::string& name) {
  check_name(name, "command");
  ObjRef word(new_string(name));
  Tcl_Obj* objv[] = {word.get()};
  const int code = Tcl_EvalObjv(impl_->interp, 1, objv, TCL_EVAL_GLOBAL);
  impl_->tcl_ran();
  if (code != TCL_OK)
    ERROR_raise(ZAD_TCL_kCommandFailed, __FILE__, __LINE__,
                "the Tcl command \"" + name + "\" failed: " + result_of(impl_->interp));
  return result_of(impl_->interp);
}

void ZAD_TCL::create_command(const std::string& name, Command command) {
  impl_->commands.push_back(std::make_unique<Impl::CommandEntry>(Impl::CommandEntry{this, std::move(command)}));
  Tcl_CreateObjCommand(impl_->interp, name.c_str(), &Impl::run, impl_->commands.back().get(), nullptr);
  impl_->tcl_ran();
}

bool ZAD_TCL::has_command(const std::string& name) const {
  Tcl_CmdInfo info;
  return Tcl_GetCommandInfo(impl_->interp, name.c_str(), &info) != 0;
}

bool ZAD_TCL::has_command(Name name) const {
  Name::Entry& entry = *name.entry_;
  if (entry.no_command_at_run == impl_->runs) return false;
  if (Tcl_GetCommandFromObj(impl_->interp, entry.object)) return true;
  entry.no_command_at_run = impl_->runs;
  return false;
}

std::vector<std::string> ZAD_TCL::split_list(const std::string& text) {
  ObjRef list(new_string(text));
  int count = 0;
  Tcl_Obj** elements = nullptr;
  if (Tcl_ListObjGetElements(impl_->interp, list.get(), &count, &elements) != TCL_OK)
    ERROR_raise(ZAD_TCL_kBadList, __FILE__, __LINE__, result_of(impl_->interp));
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(text_of(elements[i]));
  return out;
}

std::vector<std::string> ZAD_TCL::ask_list(const std::string& name) {
  impl_->tcl_ran();
  Tcl_Obj* value = Tcl_GetVar2Ex(impl_->interp, name.c_str(), nullptr, TCL_GLOBAL_ONLY);
  if (!value) return {};
  ObjRef hold(value);
  int count = 0;
  Tcl_Obj** elements = nullptr;
  if (Tcl_ListObjGetElements(impl_->interp, value, &count, &elements) != TCL_OK)
    ERROR_raise(ZAD_TCL_kBadList, __FILE__, __LINE__,
                "the Tcl variable \"" + name + "\" is not a list: " + result_of(impl_->interp));
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.emplace_back(Tcl_GetString(elements[i]));
  return out;
}

void ZAD_TCL::run_host_script(const std::string& script) {
  ObjRef text(new_string(script));
  const int code = Tcl_EvalObjEx(impl_->interp, text.get(), TCL_EVAL_GLOBAL);
  impl_->tcl_ran();
  if (code != TCL_OK)
    ERROR_raise(ZAD_TCL_kCommandFailed, __FILE__, __LINE__, "a host script failed: " + result_of(impl_->interp));
}

std::string ZAD_TCL::evaluate(const std::string& script) {
  ObjRef text(new_string(script));
  int code = TCL_OK;
  std::string result;
  {
    Bounded bounded(*this);
    code = Tcl_EvalObjEx(impl_->interp, text.get(), TCL_EVAL_GLOBAL);
    impl_->tcl_ran();
    result = result_of(impl_->interp);
    bounded.check(code);
  }
  if (code != TCL_OK && code != TCL_RETURN)
    ERROR_raise(ZAD_TCL_kCommandFailed, __FILE__, __LINE__, "the Tcl script failed: " + result);
  return result;
}

std::string ZAD_TCL::call(const std::string& name, const std::vector<std::string>& arguments) {
  check_name(name, "command");
  std::vector<Tcl_Obj*> words;
  words.push_back(new_string(name));
  for (const std::string& argument : arguments) words.push_back(new_string(argument));
  for (Tcl_Obj* word : words) Tcl_IncrRefCount(word);
  int code = TCL_OK;
  {
    Bounded bounded(*this);
    code = Tcl_EvalObjv(impl_->interp, static_cast<int>(words.size()), words.data(), TCL_EVAL_GLOBAL);
    impl_->tcl_ran();
    bounded.check(code);
  }
  for (Tcl_Obj* word : words) Tcl_DecrRefCount(word);
  if (code != TCL_OK)
    ERROR_raise(ZAD_TCL_kCommandFailed, __FILE__, __LINE__,
                "the Tcl command \"" + name + "\" failed: " + result_of(impl_->interp));
  return result_of(impl_->interp);
}

void ZAD_TCL::run_procedure(Name name) {
  Tcl_Obj* words[] = {name.entry_->object};
  int code = TCL_OK;
  {
    Bounded bounded(*this);
    code = Tcl_EvalObjv(impl_->interp, 1, words, TCL_EVAL_GLOBAL);
    impl_->tcl_ran();
    bounded.check(code);
  }
  if (code != TCL_OK)
    ERROR_raise(ZAD_TCL_kCommandFailed, __FILE__, __LINE__,
                "the Tcl command \"" + text_of(name.entry_->object) + "\" failed: " + result_of(impl_->interp));
}

void ZAD_TCL::set_time_limit(int seconds) { time_limit_ = std::clamp(seconds, 1, kMaxScriptSeconds); }

ZAD_TCL::Bounded::Bounded(ZAD_TCL& tcl) : interp_(tcl.impl_->interp), seconds_(tcl.time_limit_) {
  // The command limit is a count of the interpreter's whole life: this
  // run may have its share on top of what ran before.
  Tcl_Obj*& count = tcl.impl_->command_count;
  if (!count) {
    count = Tcl_NewStringObj("info cmdcount", -1);
    Tcl_IncrRefCount(count);
  }
  long base = 0;
  if (Tcl_EvalObjEx(interp_, count, 0) != TCL_OK || Tcl_GetLongFromObj(nullptr, Tcl_GetObjResult(interp_), &base) != TCL_OK)
    base = 0;
  Tcl_ResetResult(interp_);
  commands_ = static_cast<long>(seconds_) * kCommandsPerSecond;
  const long room = std::max(0L, static_cast<long>(INT_MAX) - base);
  Tcl_LimitSetCommands(interp_, static_cast<int>(base + std::min(commands_, room)));
  Tcl_LimitSetGranularity(interp_, TCL_LIMIT_COMMANDS, 1000);
  Tcl_Time deadline;
  Tcl_GetTime(&deadline);
  deadline.sec += seconds_;
  Tcl_LimitSetTime(interp_, &deadline);
  Tcl_LimitSetGranularity(interp_, TCL_LIMIT_TIME, 1);
  Tcl_LimitTypeSet(interp_, TCL_LIMIT_TIME | TCL_LIMIT_COMMANDS);
  depth_ = Tcl_SetRecursionLimit(interp_, kScriptDepth);
}

ZAD_TCL::Bounded::~Bounded() {
  // The limits belong to this run only: the interpreter is usable again.
  Tcl_LimitTypeReset(interp_, TCL_LIMIT_TIME);
  Tcl_LimitTypeReset(interp_, TCL_LIMIT_COMMANDS);
  Tcl_SetRecursionLimit(interp_, depth_);
}

void ZAD_TCL::Bounded::check(int code) const {
  if (code == TCL_OK || !Tcl_LimitExceeded(interp_)) return;
  if (Tcl_LimitTypeExceeded(interp_, TCL_LIMIT_TIME))
    ERROR_raise(ZAD_TCL_kLimitExceeded, __FILE__, __LINE__,
                "it ran longer than the time limit of " + std::to_string(seconds_) + " seconds");
  ERROR_raise(ZAD_TCL_kLimitExceeded, __FILE__, __LINE__,
              "it ran more than the limit of " + std::to_string(commands_) + " Tcl commands");
}

namespace host::tcl {
int live_interpreters() { return g_live; }
void set_script_seconds(int seconds) {
  if (seconds >= 1) g_script_seconds = std::min(seconds, ZAD_TCL::kMaxScriptSeconds);
}
}  // namespace host::tcl
