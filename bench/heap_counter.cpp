// The program's operator new and delete, counting the bytes held. The size
// of a block is what the allocator gives it (malloc_usable_size), so that
// sized and unsized deletes count alike.
#include "heap_counter.hpp"

#include <malloc.h>

#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// The counters are constant-initialised, so allocations made while other static objects are being
// constructed already count. Relaxed order is enough because no other data is published through
// them.
std::atomic<std::size_t> g_live{0};
// One peak is shared by the whole program: beginning a PeakGrowth lowers it again, so measurements
// must not overlap.
std::atomic<std::size_t> g_peak{0};
std::atomic<std::size_t> g_allocations{0};

void count_in(void* block) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t size = malloc_usable_size(block);
  const std::size_t live = g_live.fetch_add(size, std::memory_order_relaxed) + size;
  std::size_t peak = g_peak.load(std::memory_order_relaxed);
  // A failed exchange reloads peak, so the loop ends once another thread has stored a higher
  // value. With live 500 and peak 300, a rival store of 600 makes the exchange fail, peak reads
  // 600 and nothing is written.
  while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
}

void* allocate(std::size_t size) {
  // malloc(0) may return null, which would be taken for exhausted memory, so an empty request asks
  // for one byte.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) throw std::bad_alloc();
  count_in(block);
  return block;
}

void* allocate_aligned(std::size_t size, std::align_val_t alignment) {
  const std::size_t align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
  // For 100 bytes at alignment 64, rounded is 163 / 64 * 64 = 128; a request of zero bytes becomes
  // 64.
  void* block = std::aligned_alloc(align, rounded);
  if (!block) throw std::bad_alloc();
  count_in(block);
  return block;
}

void release(void* block) noexcept {
  if (!block) return;
  // The size must be read before the block is freed, and it is the same figure count_in added, so
  // the total balances.
  g_live.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
  std::free(block);
}

}  // namespace

namespace bench_heap {

std::size_t live_bytes() { return g_live.load(std::memory_order_relaxed); }
std::size_t allocations() { return g_allocations.load(std::memory_order_relaxed); }

PeakGrowth::PeakGrowth() : start_(live_bytes()) { g_peak.store(start_, std::memory_order_relaxed); }

std::size_t PeakGrowth::bytes() const {
  const std::size_t peak = g_peak.load(std::memory_order_relaxed);
  // A PeakGrowth begun later at a lower level can leave the peak below start_; the test keeps the
  // unsigned subtraction from wrapping.
  return peak > start_ ? peak - start_ : 0;
}

PeakResident::PeakResident() {
  // "5" resets the high-water mark of the resident set (Linux 4.0 on).
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

std::size_t PeakResident::bytes() const {
  std::size_t kilobytes = 0;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "VmHWM: %zu kB", &kilobytes) == 1) break;
    std::fclose(f);
  }
  // Still zero when the status file could not be opened or has no VmHWM line. On Linux ru_maxrss
  // is in kilobytes too, so both paths share the conversion below.
  if (kilobytes == 0) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    kilobytes = static_cast<std::size_t>(usage.ru_maxrss);
  }
  return kilobytes * 1024;
}

}  // namespace bench_heap

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// allocate reports failure by throwing, which would end the program if it left a noexcept
// function, so it becomes a null result here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return allocate_aligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocate_aligned(size, alignment); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
// free also takes blocks from aligned_alloc, so the aligned forms need no release of their own.
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { release(block); }
// A nothrow new expression calls this form when the object's constructor throws.
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
