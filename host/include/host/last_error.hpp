// The latest host error raised (ERROR_raise) in this context, for a message
// that shows its text after the operation that raised it was cleaned up.
#pragma once

#include <string>

// The text of the latest host error raised in this context ("" when none).
std::string ERROR_ask_last_error();
// Its code (0 when none).
int ERROR_ask_last_error_code();
