// Rings held for a scope: a ring of the general allocator deleted on every
// path out.
#pragma once

#include <memory>

#include "host/ring.hpp"

namespace platform {

struct RingDeleter {
  void operator()(RING_header_s* ring) const { RING_delete(ring); }
};
using RingPtr = std::unique_ptr<RING_header_s, RingDeleter>;

}  // namespace platform
