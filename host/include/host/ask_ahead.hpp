// Asking memory ahead of a read: a walk over records far beyond the cache
// asks for the lines it will read a few records on, so that they arrive
// while it works on the records before instead of each being waited for.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// Asks for the cache line that holds `address`; `for_write` when the walk
// will write it. Never faults: any address may be asked for.
//
// The empty statement after the request is of an effect the compiler does
// not know: without it a function whose only work is asking memory ahead
// (every helper that asks for a record's lines) is taken for one without
// effects, and the compiler drops its calls, and the requests with them.
inline void ask_line_ahead(const void* address) noexcept {
  __builtin_prefetch(address);
  asm volatile("" : : "r"(address));
}
inline void ask_line_ahead_for_write(const void* address) noexcept {
  __builtin_prefetch(address, 1);
  asm volatile("" : : "r"(address));
}

// Asks for every cache line that holds a byte of the `bytes` bytes at
// `start` (a record that does not start on a line takes one line more).
inline void ask_lines_ahead(const void* start, std::size_t bytes) noexcept {
  constexpr std::uintptr_t kLine = 64;
  const auto from = reinterpret_cast<std::uintptr_t>(start);
  for (std::uintptr_t line = from & ~(kLine - 1); line < from + bytes; line += kLine)
    ask_line_ahead(reinterpret_cast<const void*>(line));
}

}  // namespace host
