// Offering large memory areas the system's large pages.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace host {

// Asks the system to back the whole pages of an area of at least one large
// page (2 MB) with large pages: far fewer page faults on the first touch of
// an area filled once through, and far fewer address translations missed by
// a walk over an area too large for the small pages the processor keeps. A
// hint only: where it is not taken, nothing changes.
inline void advise_large_pages(void* start, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kPage = 4096;
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  const auto from = (reinterpret_cast<std::uintptr_t>(start) + kPage - 1) & ~(kPage - 1);
  const auto to = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(kPage - 1);
  if (to >= from + kLargePage) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  static_cast<void>(start);
  static_cast<void>(bytes);
#endif
}

}  // namespace host
