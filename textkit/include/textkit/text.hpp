// Plain text routines over strings and C buffers: a printf-style format into
// a string, a real number as an editable text, a bounded copy into a C
// buffer, and cuts of a text that never split a UTF-8 character. They touch
// no platform interface, so the host stand-ins and the library share them.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace textkit {

// A printf-style format filled from a va_list, for the legacy printf-style
// entry points (their formats are the callers' own literals, never data).
std::string vformat(const char* format, va_list args);
// The same from the arguments: a number formatted whole, however long.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A real number as a dialog shows it for editing and reads it back: up to
// ten significant digits ("%.10g"), so 0.1 reads "0.1" and 1e60 "1e+60".
std::string real_text(double value);

// Copies `text` into a C buffer of `size` bytes, always terminated; answers
// the number of characters copied (none into a null or empty buffer).
std::size_t copy_bounded(char* buffer, std::size_t size, std::string_view text);

// The longest beginning of `text` of at most `length` bytes that does not
// end inside a UTF-8 character (the whole text when it is short enough), so
// that a text cut to a byte limit stays valid UTF-8.
std::string_view utf8_prefix(std::string_view text, std::size_t length);

// Input quoted in a message: the text itself, or its first `length` bytes
// and "..." when it is longer (never cut inside a UTF-8 character), so that
// a huge line typed or read from a script does not flood the message.
constexpr std::size_t kExcerptLength = 60;
std::string excerpt(std::string_view text, std::size_t length = kExcerptLength);

}  // namespace textkit
