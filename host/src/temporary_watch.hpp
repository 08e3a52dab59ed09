// The temporary files the host's writers are writing now, by name, so that
// they are removed should the process be asked to end (SIGTERM, SIGINT,
// SIGHUP) before a writer could rename or remove them itself: a
// postprocessor stopped at its time limit, a session ended from outside.
// The handlers are installed at the host's start (host/file.hpp,
// prepare_process_for_files).
#pragma once

#include <utility>

namespace host {

// Watches a name: answers its slot, or -1 when every slot is taken or the
// name is too long to be kept (it is then only removed by its writer).
int watch_temporary(const char* path);
// Stops watching a slot (-1 is nothing).
void forget_temporary(int slot);

// A watched name for a scope.
class TemporaryWatch {
 public:
  TemporaryWatch() = default;
  explicit TemporaryWatch(const char* path) : slot_(watch_temporary(path)) {}
  ~TemporaryWatch() { forget_temporary(slot_); }
  TemporaryWatch(TemporaryWatch&& other) noexcept : slot_(std::exchange(other.slot_, -1)) {}
  TemporaryWatch& operator=(TemporaryWatch&& other) noexcept {
    if (this != &other) {
      forget_temporary(slot_);
      slot_ = std::exchange(other.slot_, -1);
    }
    return *this;
  }
  void release() { forget_temporary(std::exchange(slot_, -1)); }

 private:
  int slot_ = -1;
};

}  // namespace host
