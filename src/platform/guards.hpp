// Guards of the platform's paired state. The platform gives each state as a
// pair of C calls (push and pop, create and delete, on and off, ask and set);
// a guard makes the first call for a scope and the second on every path out,
// an exception's among them, so that no error leaves the state behind.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include "host/cam/undo.hpp"
#include "host/pool.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/selection.hpp"

namespace platform {

// Pushes a help context for a scope and pops it on every path out.
class HelpContextGuard {
 public:
  explicit HelpContextGuard(const char* context) { HELP_push_context(context); }
  ~HelpContextGuard() { HELP_pop_context(); }
  HelpContextGuard(const HelpContextGuard&) = delete;
  HelpContextGuard& operator=(const HelpContextGuard&) = delete;
};

// Owns a pool for a scope: deletes it on every path out unless released.
class PoolGuard {
 public:
  explicit PoolGuard(const char* name, std::size_t block_size = 1024)
      : pool_(CMEM_private_create_pool(name, block_size)) {}
  ~PoolGuard() {
    if (pool_) CMEM_private_delete_pool(pool_);
  }
  PoolGuard(const PoolGuard&) = delete;
  PoolGuard& operator=(const PoolGuard&) = delete;
  CMEM_pool_s* get() const { return pool_; }
  CMEM_pool_s* release() { return std::exchange(pool_, nullptr); }

 private:
  CMEM_pool_s* pool_;
};

// The working indicator on for a scope, off on every path out.
class WorkingIndicatorOn {
 public:
  WorkingIndicatorOn() { MT_set_working_indicator(true); }
  ~WorkingIndicatorOn() { MT_set_working_indicator(false); }
  WorkingIndicatorOn(const WorkingIndicatorOn&) = delete;
  WorkingIndicatorOn& operator=(const WorkingIndicatorOn&) = delete;
};

// The listing device open for a scope (opens nest) and closed again on
// every path out.
class ListingDevice {
 public:
  ListingDevice() { BASE_LISTWIN_open_device(); }
  ~ListingDevice() { BASE_LISTWIN_close_device(); }
  ListingDevice(const ListingDevice&) = delete;
  ListingDevice& operator=(const ListingDevice&) = delete;
};

// The abort lock level set for a scope (0: the user's abort request stops
// the work) and the level found put back on every path out.
class AbortLockLevel {
 public:
  explicit AbortLockLevel(int level) : found_(ABORT_ask_lock_level()) { ABORT_set_lock_level(level); }
  ~AbortLockLevel() { ABORT_set_lock_level(found_); }
  AbortLockLevel(const AbortLockLevel&) = delete;
  AbortLockLevel& operator=(const AbortLockLevel&) = delete;

 private:
  int found_;
};

// Raises the abort lock level by one for a scope (the user's abort request
// waits) and lowers it again on every path out.
class AbortLockRaised {
 public:
  AbortLockRaised() { ABORT_increment_lock_level(); }
  ~AbortLockRaised() { ABORT_decrement_lock_level(); }
  AbortLockRaised(const AbortLockRaised&) = delete;
  AbortLockRaised& operator=(const AbortLockRaised&) = delete;
};

// The selection mask set for a scope and the mask found put back on every
// path out.
class SelectionMaskGuard {
 public:
  explicit SelectionMaskGuard(const SEL_mask_s& mask) : found_(SEL_ask_mask()) { SEL_set_mask(mask); }
  ~SelectionMaskGuard() { SEL_set_mask(found_); }
  SelectionMaskGuard(const SelectionMaskGuard&) = delete;
  SelectionMaskGuard& operator=(const SelectionMaskGuard&) = delete;

 private:
  SEL_mask_s found_;
};

// A default selection scope pushed for the guard's lifetime and popped on
// every path out.
class SelectionScopeGuard {
 public:
  explicit SelectionScopeGuard(int scope) { SEL_push_default_scope(scope); }
  ~SelectionScopeGuard() { SEL_pop_scope(); }
  SelectionScopeGuard(const SelectionScopeGuard&) = delete;
  SelectionScopeGuard& operator=(const SelectionScopeGuard&) = delete;
};

// The interface undo off for a scope (the switch nests) and on again on
// every path out.
class UiUndoOff {
 public:
  UiUndoOff() { UNDO_ZQ_disable_ui_undo(); }
  ~UiUndoOff() { UNDO_ZQ_enable_ui_undo(); }
  UiUndoOff(const UiUndoOff&) = delete;
  UiUndoOff& operator=(const UiUndoOff&) = delete;
};

// The interface's special and exception brackets open for a scope and
// closed on every path out.
class UiSpecialBracket {
 public:
  UiSpecialBracket() { zqUIbeginSpecial(); }
  ~UiSpecialBracket() { zqUIendSpecial(); }
  UiSpecialBracket(const UiSpecialBracket&) = delete;
  UiSpecialBracket& operator=(const UiSpecialBracket&) = delete;
};
class UiExceptionBracket {
 public:
  UiExceptionBracket() { zqUIbeginException(); }
  ~UiExceptionBracket() { zqUIendException(); }
  UiExceptionBracket(const UiExceptionBracket&) = delete;
  UiExceptionBracket& operator=(const UiExceptionBracket&) = delete;
};

// A guard held by an object between two of its events (a selection that
// starts changing and has changed, a dialog that comes up and goes): started
// at the first, ended at the second or with the object, whichever comes
// first. The second event holds ending() for its whole run, so that the
// guard ends on every way out of it, an exception's among them.
template <class Guard>
class HeldGuard {
 public:
  // Starts the guard; while it is held already, the one held stays.
  void start() {
    if (!guard_) guard_.emplace();
  }
  void end() { guard_.reset(); }
  bool held() const { return guard_.has_value(); }

  class Ending {
   public:
    explicit Ending(HeldGuard& held) : held_(held) {}
    ~Ending() { held_.end(); }
    Ending(const Ending&) = delete;
    Ending& operator=(const Ending&) = delete;

   private:
    HeldGuard& held_;
  };
  [[nodiscard]] Ending ending() { return Ending(*this); }

 private:
  std::optional<Guard> guard_;
};

}  // namespace platform
