// What the library's dialogs share when they end: the answers of toolkit
// dialogs as the library's functions give them, and the error dialog that
// tells the user about a host error a listing or an output ran into.
#pragma once

#include <cstddef>
#include <string>

#include "host/error.hpp"

// The toolkit numbers Back -3 and Cancel -4; the library's functions answer
// Cancel -3 and Back -4. Translated at a function's edge, here only.
inline constexpr int UI_CAM_kAnswerCancel = -3;
inline constexpr int UI_CAM_kAnswerBack = -4;
// A toolkit dialog's answer as the library answers it: Back and Cancel
// exchanged, every other answer (OK -2, an item's index ...) as it is.
int UI_CAM_answer_of_toolkit(int toolkit_answer);

// The error dialog of a failed listing or output, titled `title` (translated
// here), with three lines, each translated before it is filled: "Received an
// error %d " with the code, "File name: %s, line number: %d" with where the
// error was raised and "Error Message: %s" with the host's text of the code.
// The first line holds at most `first_length` bytes, the others
// `other_length` (never cut inside a UTF-8 character).
void UI_CAM_show_error_lines(const char* title, int code, const std::string& file, int line, std::size_t first_length,
                             std::size_t other_length);
void UI_CAM_show_error_lines(const char* title, const host::Error& error, std::size_t first_length,
                             std::size_t other_length);
