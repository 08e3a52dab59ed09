// Sorting numbers by their high bits: a few counting passes over the
// numbers, not a comparison sort, for numbers that carry a small key above
// whatever they keep below it (a place, a position).
#pragma once

#include <cstdint>
#include <vector>

namespace host {

// Sorts the numbers by their bits from `low` up (to 64), keeping numbers
// of equal such bits in the order they have: a few passes over the numbers
// (`room` their size), not a comparison sort.
inline void sort_by_high_bits(std::vector<std::uint64_t>& numbers, std::vector<std::uint64_t>& room, int low) {
  constexpr int kDigit = 10;
  room.resize(numbers.size());
  for (int shift = low; shift < 64; shift += kDigit) {
    std::uint32_t starts[(1u << kDigit) + 1] = {};
    const auto digit = [shift](std::uint64_t v) { return static_cast<std::uint32_t>(v >> shift) & ((1u << kDigit) - 1); };
    for (const std::uint64_t v : numbers) ++starts[digit(v) + 1];
    if (starts[digit(numbers.empty() ? 0 : numbers.front()) + 1] == numbers.size()) continue;  // all share this digit
    for (std::uint32_t d = 1; d <= (1u << kDigit); ++d) starts[d] += starts[d - 1];
    for (const std::uint64_t v : numbers) room[starts[digit(v)]++] = v;
    numbers.swap(room);
  }
}

}  // namespace host
