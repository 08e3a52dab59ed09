// The state of the legacy menu modules: two words that a menu module keeps
// between its menus.
//
// Word 0 holds the mode bits, numbered from 0 (the lowest bit):
//   bits 0-7  the listing expansion mode (1 none, 2 macros only, 3 tool paths
//             only, 4 both; other values count as both);
//   bit 14    the insertion flag: set, insertions go after the current record
//             of a work file; clear, at its end.
// Word 1: 1 keeps the plane constructor from showing the plane it made.
//
// mbtex(state) saves both words into a module's array and mbtin(state) makes
// the array the current state again, so that a module finds its state
// unchanged after another one ran. The three-argument forms read and write
// one field of the mode bits, `width` bits from `first_bit`: mbtex answers
// the field's value, mbtin stores one. A field outside bits 0-30, or a
// value that is negative or does not fit the field, is refused with a note
// in the host's log: mbtex then answers 0 and mbtin changes nothing.
#pragma once

constexpr int LEGACY_MENU_STATE_WORDS = 2;

inline constexpr int LEGACY_MODE_BITS_WORD = 0;
inline constexpr int LEGACY_DISPLAY_WORD = 1;
// The listing expansion mode field, as the CLSF listing reads it.
inline constexpr int LEGACY_EXPANSION_FIRST_BIT = 0;
inline constexpr int LEGACY_EXPANSION_WIDTH = 8;
// The insertion flag (bit 13 past the work file's unit, 1).
inline constexpr int LEGACY_INSERTION_BIT = 14;

void mbtex(int* state);
void mbtin(const int* state);
void mbtex(const int* first_bit, const int* width, int* value);
void mbtin(const int* first_bit, const int* width, const int* value);

namespace host {

// The current legacy menu state of this context.
int* legacy_menu_state();

}  // namespace host
