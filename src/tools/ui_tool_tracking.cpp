// Tracking-point numbering of turning tools and the offsets that follow it.
#include "tools/ui_tool_tracking.hpp"

#include <cmath>

#include "host/cam/cutter.hpp"
#include "host/geom/math.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/message.hpp"

// Converts between the cells of the 3x3 figure and P numbers, and shifts a tool's offsets when its
// tracking point moves to another cell. Two constant tables do the plain conversion. The workspace
// variants wrap it: from tool to figure the P number goes through TURN_map_toolTP_s_w before the
// table, from figure to tool the table comes first and TURN_map_toolTP_w_s after it.
const char* const UI_TOOL_kTrackingPointBitmaps[9] = {"tpul", "tpum", "tpur", "tpml", "tpmm",
                                                      "tpmr", "tpll", "tplm", "tplr"};

namespace {

constexpr int kFigureToPNumber[9] = {2, 6, 1, 7, 9, 5, 3, 8, 4};
// The inverse of kFigureToPNumber, indexed by P number minus 1, so both tables must change
// together. Cell 0 gives P2, and entry 2 - 1 = 1 here gives cell 0 again.
constexpr int kPNumberToFigure[9] = {2, 0, 6, 8, 5, 1, 3, 7, 4};
constexpr int kCentrePNumber = 9;
constexpr int kCentreFigure = 4;

bool is_figure_index(int index) { return index >= 0 && index <= 8; }

}  // namespace

int UI_TOOL__TP_map_UIF2PNumber(int figure_index) {
  return is_figure_index(figure_index) ? kFigureToPNumber[figure_index] : kCentrePNumber;
}

int UI_TOOL__TP_map_PNumber2UIF(int p_number_minus_1) {
  return is_figure_index(p_number_minus_1) ? kPNumberToFigure[p_number_minus_1] : kCentreFigure;
}

int UI_TOOL__TP_map_tool_PNumber2UIF(const double workspace[9], int tool_p_number) {
  if (tool_p_number < 1 || tool_p_number > 9) return kCentreFigure;
  return UI_TOOL__TP_map_PNumber2UIF(TURN_map_toolTP_s_w(workspace, tool_p_number) - 1);
}

int UI_TOOL__TP_map_UIF2tool_PNumber(const double workspace[9], int figure_index) {
  return TURN_map_toolTP_w_s(workspace, UI_TOOL__TP_map_UIF2PNumber(figure_index));
}

int UI_TOOL_adjust_tracking_offsets(double radius, int new_index, int* current, double* x_offset,
                                    double* y_offset) {
  if (!current || !x_offset || !y_offset) return 0;
  const double tolerance = EQ_ask_length_tolerance();
  // The negated comparison also turns away a radius that is not a number.
  if (!(std::fabs(radius) > tolerance) || new_index == *current) return 0;
  const int old_index = *current;
  *current = new_index;
  // The new cell is already stored, so it stays current when there are no offsets to move or the
  // user declines.
  if (std::fabs(*x_offset) <= tolerance && std::fabs(*y_offset) <= tolerance) return 0;
  const int answer = MT_message_dialog(host::MessageKind::Warning, "Tracking Point",
                                       {"Do you want to adjust X and Y offsets?"}, {"&Yes", "&No"});
  if (answer != MT_ANSWER_OK) return 0;
  // A cell in column c and row r stands at (c - 1, 1 - r) radii from the
  // centre; an index outside the figure stands nowhere.
  if (is_figure_index(old_index)) {
    *x_offset -= (old_index % 3 - 1) * radius;
    *y_offset -= (1 - old_index / 3) * radius;
  }
  // With radius 0.5, a move from cell 0 to cell 8 adds 1.0 to X and takes 1.0 from Y.
  if (is_figure_index(new_index)) {
    *x_offset += (new_index % 3 - 1) * radius;
    *y_offset += (1 - new_index / 3) * radius;
  }
  return 0;
}
