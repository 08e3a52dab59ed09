// The set of tags kept in one array (host/open_set.hpp): thousands of
// selected or highlighted objects stay a few contiguous kilobytes, and a
// membership test reads one short run of slots.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/geom/part.hpp"
#include "host/open_set.hpp"

namespace host {

// Tags are mostly handed out in sequence; Fibonacci hashing spreads them
// over the table while neighbours still land in distinct slots.
struct TagHome {
  std::size_t operator()(tag_t tag) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(tag) * 0x9E3779B97F4A7C15ull) >> 32);
  }
};

using TagSet = OpenSet<tag_t, TagHome>;

}  // namespace host
