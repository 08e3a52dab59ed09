// The C++ conveniences the stand-ins use inside themselves around their own
// C interfaces: translation and labels as shown, the environment's values, a
// pool or a ring held for a scope, and text formatting and cutting (a help
// context pushed and the listing device opened for a scope are the toolkit's:
// toolkit/help_guard.hpp, toolkit/listing_device.hpp). They are private to
// the host (its sources and its own tests); the library has its own in
// src/platform.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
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
// The label as shown to the user: translated and without its prefix.
std::string display_label(std::string_view label);

// A variable's value: the test overlay's when it has one, else the process
// environment's, read once per context and cached.
std::optional<std::string> env_get(const std::string& name);

// A printf-style format filled from a va_list, for the legacy printf-style
// entry points (their formats are the callers' own literals, never data).
std::string vformat(const char* format, va_list args);
// The same from the arguments: a number formatted whole, however long.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A real number as an editable text: up to ten significant digits ("%.10g"),
// so 0.1 reads "0.1" and 1e60 "1e+60".
std::string real_text(double value);

// Copies `text` into a C buffer of `size` bytes, always terminated; answers
// the number of characters copied.
std::size_t copy_bounded(char* buffer, std::size_t size, std::string_view text);

// The longest beginning of `text` of at most `length` bytes that does not
// end inside a UTF-8 character (the whole text when it is short enough).
std::string_view utf8_prefix(std::string_view text, std::size_t length);

// Input quoted in a message: the text itself, or its first `length` bytes
// and "..." when it is longer (never cut inside a UTF-8 character).
constexpr std::size_t kExcerptLength = 60;
std::string excerpt(std::string_view text, std::size_t length = kExcerptLength);

// A label split into its "##NN" number and the text shown. A label without
// the prefix has number -1; a prefix without digits, or with more digits than
// fit, still gives the text after the prefix (number -1).
struct Mnemonic {
  int number = -1;
  std::string text;
};
Mnemonic split_mnemonic(std::string_view label);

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
