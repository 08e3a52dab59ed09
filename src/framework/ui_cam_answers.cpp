/*
 * Translates toolkit answers into the library's numbering and shows a host error as a three-line
 * dialog. Each line is translated, filled and only then cut, so the byte limit covers the
 * filled-in values too.
 */
#include "framework/ui_cam_answers.hpp"

#include <string_view>

#include "host/cam/operation.hpp"
#include "host/strings.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"
#include "platform/translate.hpp"

namespace {

// The text cut to `length` bytes, at a character's start.
std::string bounded(std::string text, std::size_t length) {
  if (text.size() <= length) return text;
  // text[end] is the first byte dropped. If it continues a character, the cut moves back to that
  // character's first byte and drops it whole: "aé" (61 C3 A9) cut to 2 bytes becomes "a".
  std::size_t end = length;
  const auto continues = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  while (end > 0 && continues(text[end])) --end;
  text.resize(end);
  return text;
}

}  // namespace

int UI_CAM_answer_of_toolkit(int toolkit_answer) {
  // Only these two numbers are exchanged, so applying the function twice gives the toolkit's
  // answer back.
  if (toolkit_answer == MT_ANSWER_CANCEL) return UI_CAM_kAnswerCancel;
  if (toolkit_answer == MT_ANSWER_BACK) return UI_CAM_kAnswerBack;
  return toolkit_answer;
}

void UI_CAM_show_error_lines(const char* title, int code, const std::string& file, int line, std::size_t first_length,
                             std::size_t other_length) {
  mtErrorDialog(platform::translate(title ? title : ""),
                {bounded(platform::translate_fill("Received an error %d ", {std::to_string(code)}), first_length),
                 bounded(platform::translate_fill("File name: %s, line number: %d", {file, std::to_string(line)}),
                         other_length),
                 bounded(platform::translate_fill("Error Message: %s", {ERROR_decode(code)}), other_length)});
}

void UI_CAM_show_error_lines(const char* title, const host::Error& error, std::size_t first_length,
                             std::size_t other_length) {
  // Unpacks the error for the overload above, which does the formatting.
  UI_CAM_show_error_lines(title, error.code(), error.file(), error.line(), first_length, other_length);
}
