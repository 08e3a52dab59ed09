// Marks for the address sanitizer on memory a host store hands out from
// blocks it owns (record blocks, the tree list's rows): a free place reads
// as unaddressable until it is taken again, so that a use after free is
// still reported. Without the sanitizer the marks compile to nothing.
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

// The bytes read as freed memory.
inline void asan_mark_dead([[maybe_unused]] const void* at, [[maybe_unused]] std::size_t bytes) {
#ifdef HOST_ASAN_MARKS
  ASAN_POISON_MEMORY_REGION(at, bytes);
#endif
}

// The bytes usable again.
inline void asan_mark_live([[maybe_unused]] const void* at, [[maybe_unused]] std::size_t bytes) {
#ifdef HOST_ASAN_MARKS
  ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#endif
}

}  // namespace host
