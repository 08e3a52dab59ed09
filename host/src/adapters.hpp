// The C++ conveniences the stand-ins use inside themselves around their own
// C interfaces: translation and labels as shown, the environment's values, a
// pool or a ring held for a scope, and text formatting and cutting (a help
// context pushed and the listing device opened for a scope are the toolkit's:
// toolkit/help_guard.hpp, toolkit/listing_device.hpp). They are private to
// the host (its sources and its own tests); the library has its own in
// src/platform.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/pool.hpp"
#include "host/ring.hpp"
#include "textkit/mnemonic.hpp"
#include "textkit/text.hpp"

namespace host {

// The translated form of a message text (the identity unless a translation
// was installed in the context), and the translated message filled.
std::string translate(std::string_view text);
std::string translate_fill(std::string_view message, std::initializer_list<std::string_view> args);
// The label as shown to the user: translated and without its prefix.
std::string display_label(std::string_view label);

// A variable's value: the test overlay's when it has one, else the process
// environment's, read once per context and cached.
std::optional<std::string> env_get(const std::string& name);

// Text formatting and cutting (described in textkit/text.hpp) and a label's
// "##NN" prefix split off (textkit/mnemonic.hpp): the plain text routines the
// host shares with the library, by the names the host's sources use.
using textkit::copy_bounded;
using textkit::excerpt;
using textkit::format;
using textkit::kExcerptLength;
using textkit::real_text;
using textkit::vformat;
using textkit::split_mnemonic;

// Glob match of a whole text: '*' stands for any run of characters (none
// included), '?' for one character (a whole UTF-8 character); every other
// character, '[' and the backslash among them, stands for itself. Letters
// compare without case when `ignore_case` (ASCII letters only). The time is
// at most the product of the two lengths.
bool glob_match(std::string_view pattern, std::string_view text, bool ignore_case);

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
