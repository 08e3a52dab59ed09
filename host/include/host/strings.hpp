// Strings of the host: message translation and filling, the host's text
// pattern matches, the text hash and the text scanner.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <cstdint>

namespace host {

// The host's hash of a text (UString::hash_value): an unsigned 32-bit value,
// the same for the same text in every run.
std::uint32_t string_hash(std::string_view text);

// Host side: installs a translation of a message text in the context.
void set_translation(std::string text, std::string translated);

// Fills a message's conversions (%s, %d, %u, %f, with flags, a width and a
// precision such as %02d or %.3f, and the message files' own %I for a
// number and %S for a text) with the given texts in order; "%%" gives "%", anything else after
// '%' stays as written. The message is never used as a printf format, so a
// translation cannot make the arguments be read as something they are not:
// callers format numbers themselves and pass the texts.
std::string fill_message(std::string_view message, std::initializer_list<std::string_view> args);

}  // namespace host

// The translation of a message text installed in the context; null when it
// has none (the text is shown as it is). The answer stays valid until the
// translation of that text changes or the context ends.
const char* TEXT_ask_translation(const char* text);

// The host's text pattern match, pattern first: 1 when the text matches the
// glob pattern, else 0. Mode 1 compares letters without case, mode 0 with
// case. Null texts count as empty.
int l1021a_text(const char* pattern, const char* text, int mode);
// The host's standard filter of names, pattern first: the same glob, letters
// compared without case.
bool ZQ_STRING_standard_filter(const char* pattern, const char* text);

// The platform's text scanner. Positions count bytes from 0; npos stands for
// "none" (std::string_view::npos).
// The first position at or after `from` whose character is in `set`.
std::size_t TEXT_first_in_set(std::string_view text, std::size_t from, std::string_view set);
// The text from `from` up to (not including) the first `end` character at or
// after it: true with the text and the position after that `end`; false,
// with nothing written, when no `end` follows.
bool TEXT_extract_between(std::string_view text, std::size_t from, char end, std::string* between,
                          std::size_t* next);
// The first position at or after `from` whose character is not in `set`
// (the text's length when all are).
std::size_t TEXT_skip_characters(std::string_view text, std::size_t from, std::string_view set);
// A whole text read as a number: an optional sign and decimal digits (an
// integer that fits 32 bits), or a finite real in decimal or exponent form.
// False, with nothing written, for anything else (empty, trailing
// characters, out of range, "nan", "inf").
bool TEXT_atoi(std::string_view text, int* value);
// Whether the text is one or more decimal digits and nothing else (no sign,
// no blank); false for null and for an empty text.
bool STR_is_all_digits(const char* text);
bool TEXT_atof(std::string_view text, double* value);

// Compares two texts ignoring the case of ASCII letters: below 0, 0 or above
// 0 as the first sorts before, with or after the second. A null text counts
// as the empty text.
int STR_compare_i(const char* a, const char* b);
