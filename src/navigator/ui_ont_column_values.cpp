// Cell values of the operation navigator's columns.
//
// Minimal version: the Name column shows the object's name and every other
// cell is empty; no operation counts as changing tool. The full column
// module takes its place with the values and tooltips of every column.
#include <algorithm>
#include <iterator>

#include "host/cam/param.hpp"
#include "host/strings.hpp"
#include "navigator/ui_ont_columns.hpp"

namespace {

constexpr int kIconColumns[] = {UI_ONT_COLUMN_TOOLCHANGE,   UI_ONT_COLUMN_PATH,         UI_ONT_COLUMN_IPW,
                                UI_ONT_COLUMN_GOUGE_CHECK,  UI_ONT_COLUMN_START_EVENTS, UI_ONT_COLUMN_END_EVENTS,
                                UI_ONT_COLUMN_OPTIMIZE_FEED};

}  // namespace

void UI_ONT__ask_column_value(ZQS::PARAM* object, int column, bool tooltip, char* text) {
  if (!text) return;
  text[0] = '\0';
  if (!object || tooltip || column != UI_ONT_COLUMN_NAME) return;
  host::copy_bounded(text, UI_ONT_kCellTextSize, object->name());
}

bool UI_ONT__is_icon_column(int column) {
  return std::find(std::begin(kIconColumns), std::end(kIconColumns), column) != std::end(kIconColumns);
}

bool UI_ONT__is_tool_change(ZQS::PARAM* /*object*/, char* icon) {
  if (icon) icon[0] = '\0';
  return false;
}
