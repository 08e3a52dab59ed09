#include "temporary_watch.hpp"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "host/file.hpp"

namespace host {
namespace {

// Fixed storage: the signal handler reads it without allocating or locking.
constexpr int kSlots = 64;
struct Slot {
  std::atomic<bool> taken{false};
  std::atomic<bool> ready{false};
  char path[PATH_MAX];
};
Slot g_slots[kSlots];

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Removes what is watched, then ends the process as the signal would have.
extern "C" void remove_watched_and_end(int signal_number) {
  for (Slot& slot : g_slots)
    if (slot.ready.load()) ::unlink(slot.path);
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

}  // namespace

int watch_temporary(const char* path) {
  if (!path) return -1;
  const std::size_t length = std::strlen(path);
  if (length >= PATH_MAX) return -1;
  for (int i = 0; i < kSlots; ++i) {
    bool free_slot = false;
    if (!g_slots[i].taken.compare_exchange_strong(free_slot, true)) continue;
    std::memcpy(g_slots[i].path, path, length + 1);
    g_slots[i].ready.store(true);
    return i;
  }
  return -1;
}

void forget_temporary(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  g_slots[slot].ready.store(false);
  g_slots[slot].taken.store(false);
}

void prepare_process_for_files() {
  static std::once_flag once;
  std::call_once(once, [] {
    // A write over the file-size limit fails with EFBIG, which the writer
    // reports, instead of ending the process and leaving its temporary file.
    ::signal(SIGXFSZ, SIG_IGN);
    // Only where the process has no handler of its own.
    for (const int signal_number : kEndSignals) {
      struct sigaction current {};
      if (::sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
      struct sigaction action {};
      action.sa_handler = remove_watched_and_end;
      sigemptyset(&action.sa_mask);
      ::sigaction(signal_number, &action, nullptr);
    }
  });
}

}  // namespace host
