// Counted texts and counted lists of the legacy modules, and the fixed-field
// text routines they call.
//
// A counted text (`C_MSG_PTR`) is a 32-bit length, then the characters. In a
// menu title '*' starts a new line: title, cue, label of the alternate action.
// A list (`C_LIST`) is a 32-bit count, then the entries: each closed by '*'
// when `slot_width` is 0, or in fixed-width slots of `slot_width` characters
// (built at run time by the list builders of host/legacy/lists.hpp), where
// '*' and '%' are plain characters and trailing blanks are not shown. A
// caller shows fewer entries by lowering the count.
//
// Reading is bounded: a negative length or one beyond the buffer makes the
// text invalid; a list shows at most the entries its text holds, whatever
// its count says, and never reads past its buffer.
#pragma once

#include <cstdint>

constexpr int C_MSG_CHARS = 1024;
struct C_MSG_PTR {
  std::int32_t length = 0;
  char text[C_MSG_CHARS] = {};
};

constexpr int C_LIST_CHARS = 2048;
struct C_LIST {
  std::int32_t count = 0;
  std::int32_t slot_width = 0;  // 0: entries closed by '*'; else fixed slots
  char text[C_LIST_CHARS] = {};
};

// Fixed-field texts, as the older modules keep them (blank-filled fields).
// xlct copies a counted text into a field of `width` characters, blank-filled
// and cut at the width; xltc makes a counted text of a field, its trailing
// blanks dropped. A bad counted text or a negative width changes nothing.
void xlct(const C_MSG_PTR* text, const int* width, char* field);
void xltc(const char* field, const int* width, C_MSG_PTR* text);
// Puts the character of code `code` (a printable one, 32 to 126) right after
// the first `after` characters of the counted text, which grows to hold it
// (blank-filled); a position beyond the buffer or another code changes nothing.
void xlas(C_MSG_PTR* text, const int* after, const int* code);
// Fills a title: `out` takes the counted template with each "%J" replaced
// by the integer written in as few characters as it needs; nothing of the
// template is read as a format. A result longer than a counted text is cut
// there; a template that cannot be read leaves `out` empty.
void nledit(const C_MSG_PTR* templ, const int* value, C_MSG_PTR* out);
// Upper-cases the first `length` characters of a text field in place (the
// catalog texts are compared in upper case); a negative length does nothing.
void xlsup(char* text, const int* length);
// Checks a name typed into a legacy entry: `result` 1 when it holds '*' (it
// would split a list), 2 when it starts with a blank, 3 when it holds inner
// blanks (changed to '_' in place), 0 when it is sound. Trailing blanks are
// not part of the name.
void um035p(char* text, const int* length, int* result);
// Equality of two reals within the host's number tolerance: 1 equal, 0 not.
void h805(const double* a, const double* b, int* equal);
