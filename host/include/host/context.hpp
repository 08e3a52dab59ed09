// The host context: all mutable state of the host stand-ins for one session
// (one test, or one run of the demo host). Installing a fresh context gives a
// clean host: no pools, an empty help stack, default settings.
#pragma once

#include <memory>
#include <typeindex>
#include <string>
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
    std::shared_ptr<void>& p = slotRef(std::type_index(typeid(T)));
    if (!p) p = std::make_shared<T>();
    return *static_cast<T*>(p.get());
  }

 private:
  std::shared_ptr<void>& slotRef(std::type_index type);
  UiDriver* driver_;
  int checking_level_ = 0;
  std::unique_ptr<ContextState> state_;
};

// The installed context; raises a severe error when none is installed.
HostContext& context();
bool has_context();

// Installs a fresh context for its lifetime and restores the previous one after.
class ScopedHost {
 public:
  explicit ScopedHost(UiDriver& driver);
  ~ScopedHost();
  ScopedHost(const ScopedHost&) = delete;
  ScopedHost& operator=(const ScopedHost&) = delete;
  HostContext& operator*() { return *ctx_; }
  HostContext* operator->() { return ctx_.get(); }

 private:
  std::unique_ptr<HostContext> ctx_;
  HostContext* previous_;
};

}  // namespace host

// Host spelling of the checking level query.
int MACH__checking_level();
bool RDEBUG_ask_flag(const char* name);
