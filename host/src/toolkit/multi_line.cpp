/*
 * Reads and writes the text of a dialog's multi-line entries, kept as one string with '\n' between
 * lines. Each call first checks that the entry is of that kind.
 */
#include "host/toolkit/multi_line.hpp"

#include <string>
#include <vector>

#include "host/error.hpp"
#include "host/toolkit/dialog.hpp"

namespace {
host::Widget& multi_line(MT_dialog_s* dialog, int index, const char* call) {
  if (dialog->item(index).type != MT_KIND_MULTILINE)
    ERROR_raise(MT_ERROR_USAGE, __FILE__, __LINE__,
                std::string(call) + ": entry @" + std::to_string(index) + " is no multi-line text");
  return dialog->widgetRef(index);
}
}  // namespace

std::vector<std::string> MT_ask_multi_line_text(MT_dialog_s* dialog, int index) {
  const std::string& text = multi_line(dialog, index, "MT_ask_multi_line_text").text;
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    // A text with n line ends gives n + 1 lines: an empty text gives one empty line, and "a\n"
    // gives "a" and "".
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

void MT_set_multi_line_text(MT_dialog_s* dialog, int index, int count, const char* const* lines) {
  host::Widget& w = multi_line(dialog, index, "MT_set_multi_line_text");
  if (count < 0 || (count > 0 && !lines))
    ERROR_raise(MT_ERROR_USAGE, __FILE__, __LINE__, "MT_set_multi_line_text: no lines given");
  std::string text;
  for (int k = 0; k < count; ++k) {
    // Separators go only between lines, and a count of 0 empties the text.
    if (k > 0) text += '\n';
    text += lines[k] ? lines[k] : "";
  }
  w.text = std::move(text);
}

void MT_insert_multi_line_text(MT_dialog_s* dialog, int index, const char* piece) {
  host::Widget& w = multi_line(dialog, index, "MT_insert_multi_line_text");
  // Appended at the end without a separator; a null piece changes nothing.
  if (piece) w.text += piece;
}
