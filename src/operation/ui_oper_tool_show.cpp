/*
 * Copies the WCS origin and Z axis into a display record, then drives a new cutter object through
 * its numbered table entries. Each exit without a shown tool returns null, so the caller owns only
 * a non-null result.
 */
#include "operation/ui_oper_tool_show.hpp"

#include <algorithm>

#include "host/cam/tool_placement.hpp"
#include "host/geom/math.hpp"
#include "tools/ui_cutter.hpp"

namespace {
constexpr int kSolidDisplayMode = 6;
}  // namespace

UI_CSTD_s* UI_OPER__show_tool_temporarily(ZQS::PARAM* tool, ZQS::PARAM* operation) {
  if (!tool) return nullptr;
  CUTTER_display_param_t record;
  CUTTER_init_display_param(&record);
  double matrix[9];
  WCS_ask_origin(record.position);
  WCS_ask_matrix(matrix);
  // Elements 6 to 8 are the matrix's third row, the Z axis.
  std::copy(matrix + 6, matrix + 9, record.axis);
  UI_CUTTER_s* cutter = UI_CUTTER_create(nullptr, tool);
  if (!cutter) return nullptr;
  UI_CSTD_s* head = &cutter->base.head;
  UI_CUTTER_entry<129>(head)(head, kSolidDisplayMode);
  if (UI_CUTTER_entry<120>(head)(head, nullptr, &record, operation) == 1) return head;
  UI_CSTD_entry<2>(head)(head);
  return nullptr;
}
