// Marks for the address sanitizer on memory a host store hands out from
// blocks it owns: a place that is free, or bytes that belong to the store's
// own books, read as unaddressable, so that a use after free or a write
// running on into a neighbour is still reported. Without the sanitizer the
// marks compile to nothing.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define HOST_ASAN_MARKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOST_ASAN_MARKS 1
#endif
#endif
#ifdef HOST_ASAN_MARKS
#include <sanitizer/asan_interface.h>
#endif

namespace host {

// True when the marks are made (a build with the address sanitizer).
inline constexpr bool kAsanMarks =
#ifdef HOST_ASAN_MARKS
    true;
#else
    false;
#endif

inline void asan_mark_dead([[maybe_unused]] const void* at, [[maybe_unused]] std::size_t bytes) {
#ifdef HOST_ASAN_MARKS
  ASAN_POISON_MEMORY_REGION(at, bytes);
#endif
}

inline void asan_mark_live([[maybe_unused]] const void* at, [[maybe_unused]] std::size_t bytes) {
#ifdef HOST_ASAN_MARKS
  ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#endif
}

}  // namespace host
