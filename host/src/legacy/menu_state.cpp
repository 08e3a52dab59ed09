/*
 * Holds the legacy menu state as an array of words in the host context. The one-argument forms of
 * mbtex and mbtin copy the whole array out and in, while the three-argument forms read and write a
 * single bit field in the mode-bits word. Both field forms rely on field_mask to reject bad
 * positions first.
 */
#include "host/legacy/menu_state.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "host/context.hpp"
#include "host/error.hpp"

namespace {

struct MenuState {
  std::array<int, LEGACY_MENU_STATE_WORDS> words{};
};

// The sign bit stays out of every field, so a field's value is never negative.
constexpr int kModeBits = 31;

// The mask of a field, or 0 when the field lies outside the mode bits.
unsigned field_mask(const int* first_bit, const int* width, const char* routine) {
  const int first = first_bit ? *first_bit : -1;
  const int bits = width ? *width : 0;
  // Null pointers arrive here as -1 or 0 and are rejected, so a nonzero mask also tells the
  // callers that both pointers can be read. Comparing with kModeBits - first avoids overflow in a
  // sum.
  if (first < 0 || bits < 1 || first >= kModeBits || bits > kModeBits - first) {
    ERROR_note(__FILE__, __LINE__,
               std::string(routine) + ": the mode-bit field of " + std::to_string(bits) + " bits from bit " +
                   std::to_string(first) + " lies outside the mode bits; nothing is read or written");
    return 0;
  }
  return ((1u << bits) - 1u) << first;
}

unsigned mode_bits() { return static_cast<unsigned>(host::legacy_menu_state()[LEGACY_MODE_BITS_WORD]); }
void set_mode_bits(unsigned bits) { host::legacy_menu_state()[LEGACY_MODE_BITS_WORD] = static_cast<int>(bits); }

}  // namespace

int* host::legacy_menu_state() { return host::context().slot<MenuState>().words.data(); }

void mbtex(int* state) {
  if (state) std::copy_n(host::legacy_menu_state(), LEGACY_MENU_STATE_WORDS, state);
}

void mbtin(const int* state) {
  if (state) std::copy_n(state, LEGACY_MENU_STATE_WORDS, host::legacy_menu_state());
}

void mbtex(const int* first_bit, const int* width, int* value) {
  if (!value) return;
  const unsigned mask = field_mask(first_bit, width, "mbtex");
  *value = mask == 0 ? 0 : static_cast<int>((mode_bits() & mask) >> *first_bit);
}

void mbtin(const int* first_bit, const int* width, const int* value) {
  const unsigned mask = field_mask(first_bit, width, "mbtin");
  if (mask == 0 || !value) return;
  const unsigned field_max = mask >> *first_bit;
  if (*value < 0 || static_cast<unsigned>(*value) > field_max) {
    ERROR_note(__FILE__, __LINE__,
               "mbtin: the value " + std::to_string(*value) + " does not fit a field of " + std::to_string(*width) +
                   " bits; the mode bits are unchanged");
    return;
  }
  // Writing 2 to the 3 bits from bit 4 uses the mask 0x70: 0x7F becomes 0x0F, then 0x2F. The other
  // bits are kept.
  set_mode_bits((mode_bits() & ~mask) | (static_cast<unsigned>(*value) << *first_bit));
}
