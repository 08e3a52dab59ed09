// The information (listing) window. Lines written to it are captured in the
// context, in order; reals and integers are written as "<label> = <value>".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

void base_ListWin_OutputString(const char* label, const char* value);
void base_ListWin_OutputReal(const char* label, double value);
void base_ListWin_OutputInteger(const char* label, int value);
// A line of the window; while the window buffers text it waits in the buffer.
void base_ListWin_OutputLine(const char* line);
// The window's separator line (a row of dashes, LISTWIN_kSeparator).
void base_ListWin_OutputSeparator();
inline constexpr const char* LISTWIN_kSeparator =
    "------------------------------------------------------------------------------";

// The listing device: a command opens it before it writes and closes it
// after (opens nest). Lines added while buffering wait until the buffer is
// flushed; scrolling up marks where the next listing starts. The open
// answers 1 when it opened the window itself, 0 when it was open already.
int BASE_LISTWIN_open_device();
void BASE_LISTWIN_close_device();

void LISTUI_scroll_up();
void LISTUI_buffer_text();
void LISTUI_flush_text();
void listUIaddLine(const char* line);
// The same for a line given with its length (it need not end in a null).
void listUIaddLine(std::string_view line);

// A point as "<label> = WCS  x y z  ABS  x y z" (the work-coordinate form
// first, each coordinate "%.6f").
void base_ListWin_OutputPoint(const char* label, const double work[3], const double absolute[3]);
// A 3 by 3 matrix (nine values, row by row) as "<label> = a b c / d e f / g h i".
void base_ListWin_OutputMatrix(const char* label, const double matrix[9]);
// Separators by kind: 0 the dashed line (LISTWIN_kSeparator), 1 a line of
// equals signs, 2 a line of asterisks, -1 a blank line that sets a section
// apart. Other kinds write the dashed line.
void base_ListWin_OutputSep(int kind);
// A line formatted like printf (at most 1023 characters are kept).
void base_ListWin_OutputPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A real with a label and a number of decimals (0 to 12): "<label> = <value>".
void base_ListWin_OutputReal_dp(const char* label, double value, int decimals);
inline constexpr const char* LISTWIN_kSeparatorDouble =
    "==============================================================================";
inline constexpr const char* LISTWIN_kSeparatorStar =
    "******************************************************************************";

namespace host {
const std::vector<std::string>& listing_lines();
// How many lines the window holds (without reading them back).
std::size_t listing_line_count();
void clear_listing();
// The device's history in this context: how often it was opened and
// closed, whether it is open now, and the line counts at each scroll up.
int listing_device_opened();
int listing_device_closed();
bool listing_device_open();
const std::vector<std::size_t>& listing_scroll_marks();
}  // namespace host

// A point or a vector of an object's parameters in the information window:
// the label (its "##NN" prefix dropped) and the three values, as
// "<label>  X = 1.0000  Y = 2.0000  Z = 3.0000" (I, J, K for a vector).
// The object is the one listed (its values are in absolute coordinates).
namespace ZQS {
class PARAM;
}
void PARAM_dump_point(const ZQS::PARAM* object, const char* label, const double point[3]);
void PARAM_dump_vector(const ZQS::PARAM* object, const char* label, const double vector[3]);
