// The host context: all mutable state of the host stand-ins for one session
// (one test, or one run of the demo host). Installing a fresh context gives a
// clean host: no pools, an empty help stack, default settings.
#pragma once

#include <cstddef>
#include <string>
#include <typeinfo>
#include <vector>

namespace host {

class UiDriver;
struct ContextState;  // defined inside the host library

class HostContext {
 public:
  explicit HostContext(UiDriver& driver);
  ~HostContext();
  HostContext(const HostContext&) = delete;
  HostContext& operator=(const HostContext&) = delete;

  UiDriver& driver() { return *driver_; }
  void setDriver(UiDriver& driver) { driver_ = &driver; }

  // Developer checking level: assertions run only above 0.
  int checkingLevel() const { return checking_level_; }
  void setCheckingLevel(int level) { checking_level_ = level; }

  // Developer debug flags ("cam_dump", "cam_group", ...).
  bool debugFlag(const std::string& name) const;
  void setDebugFlag(const std::string& name, bool on);

  // Lines the host wrote to its log (noted errors, failed assertions).
  const std::vector<std::string>& log() const;
  void appendLog(std::string line);

  // Pools still alive and help contexts still pushed, as text; empty when clean.
  // Computed on demand; the context's end reports the same on stderr.
  std::vector<std::string> leakReport() const;

  ContextState& state() { return *state_; }

  // Per-context state of a host module: created on first use, destroyed with
  // the context (before its leak report), so every test starts clean.
  template <class T>
  T& slot() {
    // Modules ask for their state on every call: the type is numbered once,
    // and the number finds the slot without comparing type names.
    // A slot already made is found here, inline: only its first use in a
    // context goes out of line.
    static const std::size_t number = slotNumber(typeid(T));
    if (number < slot_index_.size()) {
      if (void* made = slot_index_[number]) return *static_cast<T*>(made);
    }
    return *static_cast<T*>(slotFor(
        number, typeid(T), [] { return static_cast<void*>(new T()); }, [](void* p) { delete static_cast<T*>(p); }));
  }

 private:
  using SlotMake = void* (*)();
  using SlotFree = void (*)(void*);
  // The process-wide number of a slot type (the same in every module that
  // asks, whichever copy of the type's information it holds).
  static std::size_t slotNumber(const std::type_info& type);
  // The slot of a type, made with `make` on first use and freed with `free`.
  // (Kept out of line so that this header, included nearly everywhere, needs
  // no smart-pointer or type-index machinery.)
  void* slotFor(std::size_t number, const std::type_info& type, SlotMake make, SlotFree free);
  UiDriver* driver_;
  int checking_level_ = 0;
  ContextState* state_;  // owned; deleted by the destructor
  // The slots made so far by their type's number (null: not made yet); the
  // state owns them.
  std::vector<void*> slot_index_;
};

// A new tag of the installed context. Object-model objects and the part's
// entities draw from this one sequence (1, 2, ...), so that a tag names one
// thing only, whatever kind of thing it is.
unsigned int new_tag();

namespace detail {
extern HostContext* current_context;  // the installed context, or null
[[noreturn]] void no_context_installed();
}  // namespace detail

// The installed context; raises a severe error when none is installed.
// Inline: every host call asks for it.
inline HostContext& context() {
  if (!detail::current_context) [[unlikely]]
    detail::no_context_installed();
  return *detail::current_context;
}
inline bool has_context() { return detail::current_context != nullptr; }

// Installs a fresh context for its lifetime and restores the previous one after.
class ScopedHost {
 public:
  explicit ScopedHost(UiDriver& driver);
  ~ScopedHost();
  ScopedHost(const ScopedHost&) = delete;
  ScopedHost& operator=(const ScopedHost&) = delete;
  HostContext& operator*() { return *ctx_; }
  HostContext* operator->() { return ctx_; }

 private:
  HostContext* ctx_;  // owned; deleted by the destructor
  HostContext* previous_;
};

}  // namespace host

// Host spelling of the checking level query.
int MACH__checking_level();
bool RDEBUG_ask_flag(const char* name);
// The host's debug display mode: the developer debug flag "display_debug".
bool ZQUI_is_display_debug();

// The number of the host application the user is in (93: inspection); 0
// until one is entered.
constexpr int UI_APPLICATION_INSPECTION = 93;
int UI_ask_current_application();
namespace host {
void set_current_application(int number);
}
