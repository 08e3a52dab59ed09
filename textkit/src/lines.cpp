/*
 * Cuts a text into owned strings, either at line ends or into the entries of a list buffer; the
 * two functions are independent and keep no state.
 */
#include "textkit/lines.hpp"

#include <cstddef>
#include <utility>

namespace textkit {

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // Steps over the '\n'. For "a\n" the start becomes 2, the size of the text, so no empty line
    // follows; without a final '\n' it goes one past the size and the loop ends as well.
    start = end + 1;
  }
  return lines;
}

}  // namespace textkit

namespace textkit {

std::vector<std::string> list_text_entries(std::string_view buffer, int count, int slot_width, int* short_by) {
  std::vector<std::string> entries;
  if (short_by) *short_by = 0;
  if (count <= 0) return entries;
  const std::string_view text = buffer.substr(0, buffer.find('\0'));
  if (slot_width > 0) {
    const auto trim_right = [](std::string_view s) {
      const std::size_t end = s.find_last_not_of(' ');
      return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
    };
    const std::size_t width = static_cast<std::size_t>(slot_width);
    for (std::size_t from = 0; static_cast<int>(entries.size()) < count && from < text.size(); from += width)
      entries.push_back(trim_right(text.substr(from, width)));
  } else {
    std::size_t from = 0;
    while (static_cast<int>(entries.size()) < count) {
      const std::size_t star = text.find('*', from);
      // An entry without its '*' is dropped: "A*B" with a count of 2 gives only "A", and
      // `short_by` becomes 1.
      if (star == std::string_view::npos) break;
      entries.emplace_back(text.substr(from, star - from));
      from = star + 1;
    }
  }
  if (short_by) *short_by = count - static_cast<int>(entries.size());
  return entries;
}

}  // namespace textkit
