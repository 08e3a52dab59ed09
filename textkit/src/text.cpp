/*
 * Formats and cuts text within fixed sizes; `real_text` goes through `format`, which goes through
 * `vformat`, and `excerpt` cuts with `utf8_prefix`.
 */
#include "textkit/text.hpp"

#include <cstdio>
#include <cstring>

namespace textkit {

std::string vformat(const char* format, va_list args) {
  va_list copy;
  // Measuring uses up a va_list, so it works on a copy and leaves `args` for the second pass.
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  // The extra byte is the string's own terminator, which is overwritten with the same '\0'.
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

std::string format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = vformat(format, args);
  va_end(args);
  return text;
}

std::size_t copy_bounded(char* buffer, std::size_t size, std::string_view text) {
  if (!buffer || size == 0) return 0;
  const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return n;
}

std::string_view utf8_prefix(std::string_view text, std::size_t length) {
  if (text.size() <= length) return text;
  // `text[end]` is the first byte left out. Cutting "aé" (3 bytes) to 2 finds a continuation byte
  // there and steps back to 1, giving "a".
  std::size_t end = length;
  // Back to the first byte of the character the cut would split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string real_text(double value) { return format("%.10g", value); }

std::string excerpt(std::string_view text, std::size_t length) {
  if (text.size() <= length) return std::string(text);
  return std::string(utf8_prefix(text, length)) + "...";
}

}  // namespace textkit
