// The C++ conveniences the stand-ins use inside themselves around their own
// C interfaces: translation, a pool or a ring held for a scope (a help
// context pushed for a scope is the toolkit's, toolkit/help_guard.hpp). They are private to the host (its sources and
// its own tests); the library has its own in src/platform.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "host/pool.hpp"
#include "host/ring.hpp"

namespace host {

// The translated form of a message text (the identity unless a translation
// was installed in the context), and the translated message filled.
std::string translate(std::string_view text);
std::string translate_fill(std::string_view message, std::initializer_list<std::string_view> args);

// Owns a pool for a scope: deletes it on every path out unless released.
class PoolGuard {
 public:
  explicit PoolGuard(const char* name, std::size_t block_size = 1024)
      : pool_(CMEM_private_create_pool(name, block_size)) {}
  ~PoolGuard() {
    if (pool_) CMEM_private_delete_pool(pool_);
  }
  PoolGuard(const PoolGuard&) = delete;
  PoolGuard& operator=(const PoolGuard&) = delete;
  CMEM_pool_s* get() const { return pool_; }
  CMEM_pool_s* release() { return std::exchange(pool_, nullptr); }

 private:
  CMEM_pool_s* pool_;
};

// A ring of the general allocator, deleted when it goes out of scope.
struct RingDeleter {
  void operator()(RING_header_s* ring) const { RING_delete(ring); }
};
using RingPtr = std::unique_ptr<RING_header_s, RingDeleter>;

}  // namespace host
