// Column kinds of the operation navigator: keywords, titles, the default
// column list of each view, the set-up of a column object for a view, and the
// registry text of a view's column layout.
//
// Minimal version: the kinds, defaults and set-up follow the navigator's
// table; the registry text is parsed and repaired as far as the navigator's
// storage relies on it. The full column module takes its place.
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/context.hpp"
#include "host/error.hpp"
#include "host/nav/column.hpp"
#include "host/pool.hpp"
#include "navigator/ui_ont_columns.hpp"

namespace {

struct Kind {
  const char* keyword;
  const char* title;
};

constexpr std::array<Kind, UI_ONT_kColumnKinds> kKinds = {{
    {"NAME", "Name"},
    {"DESCRIPTION", "Description"},
    {"TOOLCHANGE", "Toolchange"},
    {"PATH", "##20Path"},
    {"TOOL", "##47Tool"},
    {"TOOLNUM", "Tool Number"},
    {"GEOMETRY", "Geometry"},
    {"METHOD", "Method"},
    {"GROUP", "Program Group"},
    {"EDIT_STATUS", "Edit Status"},
    {"TOOL_DESC", "Tool Description"},
    {"IPW", "IPW"},
    {"CARRIER", "Carrier"},
    {"POCKET", "Pocket"},
    {"CHANNEL", "Channel"},
    {"GOUGE CHECK", "Gouge Check"},
    {"TIME", "##49Time"},
    {"PATH LENGTH", "Length"},
    {"START UDE", "Start Events"},
    {"END UDE", "End Events"},
    {"HOLDER_DESC", "Holder"},
    {"PART_STOCK", "##52Stock"},
    {"FLOOR_STOCK", "Floor Stock"},
    {"DEPTHOFCUT", "Depth of Cut"},
    {"STEPOVER", "##26Stepover"},
    {"FEED", "Feed"},
    {"MCS", "MCS"},
    {"FEED RATE OPTIMIZED", "Optimize Feed"},
    {"SPINDLE SPEED", "Speed"},
    {"MIN TOOL LENGTH", "Shortest Tool Length"},
}};

constexpr int kProgramOrderDefaults[] = {0,  2,  3,  14, 4,  10, 20, 5,  16, 17, 6, 26, 7,  21,
                                         22, 23, 24, 29, 25, 28, 27, 8,  9,  11, 1, 15, 18, 19};
constexpr int kMethodGeometryDefaults[] = {0,  3,  14, 4,  10, 20, 16, 17, 6, 26, 7,  21, 22,
                                           23, 24, 29, 25, 28, 27, 8,  9,  11, 1, 15, 18, 19};
constexpr int kMachineToolDefaults[] = {0,  14, 3,  4,  1,  20, 5,  16, 17, 6, 26, 7,  21, 22,
                                        23, 24, 29, 25, 28, 27, 8,  9,  11, 12, 13, 15, 18, 19};
constexpr int kClipboardDefaults[] = {0};

std::vector<int> defaults_of(int view) {
  switch (view) {
    case 0: return {std::begin(kProgramOrderDefaults), std::end(kProgramOrderDefaults)};
    case 1:
    case 2: return {std::begin(kMethodGeometryDefaults), std::end(kMethodGeometryDefaults)};
    case 3: return {std::begin(kMachineToolDefaults), std::end(kMachineToolDefaults)};
    case 4: return {std::begin(kClipboardDefaults), std::end(kClipboardDefaults)};
    default: return {};
  }
}

void log_line(const std::string& line) { host::context().appendLog(line); }

bool known(int id) { return id >= 0 && id < UI_ONT_kColumnKinds; }

// A whole number from 0 to 10000, else -1.
int width_of(const std::string& text) {
  if (text.empty() || text.size() > 5) return -1;
  for (char c : text)
    if (c < '0' || c > '9') return -1;
  const int width = std::atoi(text.c_str());
  return width <= 10000 ? width : -1;
}

}  // namespace

const char* UI_ONT__column_title(int id) {
  if (!known(id)) ERROR_internal(__FILE__, __LINE__, "Invalid column type " + std::to_string(id));
  return kKinds[static_cast<std::size_t>(id)].title;
}

bool UI_ONT__column_keyword(int id, const char** keyword) {
  if (!known(id)) return false;
  if (keyword) *keyword = kKinds[static_cast<std::size_t>(id)].keyword;
  return true;
}

bool UI_ONT__column_from_keyword(const char* keyword, int* id) {
  if (!keyword) ERROR_internal(__FILE__, __LINE__, "column_id == NULL");
  for (int k = 0; k < UI_ONT_kColumnKinds; ++k) {
    if (std::strcmp(kKinds[static_cast<std::size_t>(k)].keyword, keyword) != 0) continue;
    if (id) *id = k;
    return true;
  }
  return false;
}

void UI_ONT__default_columns(int view, int** ids, int* count) {
  const std::vector<int> list = defaults_of(view);
  *count = static_cast<int>(list.size());
  *ids = nullptr;
  if (list.empty()) return;
  *ids = static_cast<int*>(CMEM_private_alloc_persistent(list.size() * sizeof(int), __FILE__, __LINE__));
  std::memcpy(*ids, list.data(), list.size() * sizeof(int));
}

void UI_ONT__init_column(int id, ZQS::NAV_column* column, int view) {
  if (!column) return;
  column->set_type(id);
  const char* title = UI_ONT__column_title(id);
  column->set_title(title);
  column->set_utf_title(title);
  switch (id) {
    case UI_ONT_COLUMN_NAME:
      column->set_width(200);
      column->set_shown(true);
      column->set_can_be_first(true);
      column->set_sortable(view != 0 && view != 2);
      break;
    case UI_ONT_COLUMN_DESCRIPTION:
      if (view != 3) break;
      column->set_width(150);
      column->set_shown(true);
      column->set_sortable(true);
      break;
    case UI_ONT_COLUMN_TOOLCHANGE:
    case UI_ONT_COLUMN_TIME: column->set_shown(view == 0); break;
    case UI_ONT_COLUMN_PATH:
      column->set_shown(true);
      if (view == 2) column->set_width(150);
      column->set_sortable(view != 0 && view != 2);
      break;
    case UI_ONT_COLUMN_TOOL:
    case UI_ONT_COLUMN_TOOL_NUMBER:
    case UI_ONT_COLUMN_GEOMETRY: column->set_shown(true); break;
    case UI_ONT_COLUMN_METHOD: column->set_shown(view != 1); break;
    case UI_ONT_COLUMN_PROGRAM_GROUP: column->set_shown(view != 0 && view != 2); break;
    default: column->set_shown(false); break;
  }
}

std::string UI_ONT__columns_registry_text(const std::vector<ZQS::NAV_column*>& columns) {
  std::string text;
  for (std::size_t k = 0; k < columns.size(); ++k) {
    if (k > 0) text += ':';
    const char* keyword = nullptr;
    if (!columns[k] || !UI_ONT__column_keyword(columns[k]->ask_type(), &keyword)) {
      log_line("Unexpected column encountered writing out Operation Navigator columns to the registry");
      continue;
    }
    text += std::string(keyword) + ',' + (columns[k]->ask_shown() ? "On" : "Off") + ',' +
            std::to_string(columns[k]->ask_width());
  }
  return text;
}

std::vector<ZQS::NAV_column*> UI_ONT__columns_from_registry_text(const char* text, int view) {
  std::vector<ZQS::NAV_column*> columns;
  std::array<bool, UI_ONT_kColumnKinds> met{};
  const std::string all = text ? text : "";
  std::size_t start = 0;
  while (start <= all.size() && !all.empty()) {
    std::size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    const std::string item = all.substr(start, end - start);
    start = end + 1;
    const std::size_t first = item.find(',');
    if (first == std::string::npos) continue;  // no comma: nothing to set up, dropped
    const std::string keyword = item.substr(0, first);
    const std::size_t second = item.find(',', first + 1);
    if (second == std::string::npos) {
      log_line("Found insufficient number of commas in the registry\n");
      continue;
    }
    int id = -1;
    if (!UI_ONT__column_from_keyword(keyword.c_str(), &id)) {
      log_line("Found unexpected column title " + keyword + " in the registry");
      continue;
    }
    if (met[static_cast<std::size_t>(id)]) {
      log_line("Found duplicate column '" + keyword + "' in the registry, skipping\n");
      continue;
    }
    met[static_cast<std::size_t>(id)] = true;
    ZQS::NAV_column* column = ZQS::NAV_columnFactory::object();
    UI_ONT__init_column(id, column, view);
    column->set_shown(item.substr(first + 1, second - first - 1) == "On");
    column->set_sortable(true);
    const int width = width_of(item.substr(second + 1));
    if (width >= 0) {
      column->set_width(width);
    } else {
      log_line("Width of column '" + keyword + "' in the registry is not a whole number from 0 to 10000, using " +
               std::to_string(column->ask_width()) + "\n");
    }
    columns.push_back(column);
    // The first kept column must be allowed first: Name takes its place.
    if (columns.size() == 1 && !column->ask_can_be_first()) {
      log_line("First column from registry can't be first, inserting valid first column\n");
      columns.push_back(ZQS::NAV_columnFactory::clone(column));
      UI_ONT__init_column(UI_ONT_COLUMN_NAME, column, view);
      met[UI_ONT_COLUMN_NAME] = true;
    }
  }
  const std::vector<int> defaults = defaults_of(view);
  for (int id = 0; id < UI_ONT_kColumnKinds; ++id) {
    if (met[static_cast<std::size_t>(id)]) continue;
    for (int d : defaults) {
      if (d != id) continue;
      ZQS::NAV_column* column = ZQS::NAV_columnFactory::object();
      UI_ONT__init_column(id, column, view);
      columns.push_back(column);
      log_line("Missing column entry '" + std::string(kKinds[static_cast<std::size_t>(id)].keyword) +
               "', using default in mode " + std::to_string(view) + "\n");
    }
  }
  return columns;
}
