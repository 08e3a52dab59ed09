// The column kinds of the operation navigator (id, registry keyword, title),
// the default column list of each view, the set-up of a column object for a
// view, and the text form of a view's layout kept in the user's registry
// ("Column Headers"): written from a view's columns and read back with the
// repairs that give every view a Name column first and each of its default
// columns at least once.
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/context.hpp"
#include "host/error.hpp"
#include "host/nav/column.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "navigator/ui_ont_columns.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

using ZQS::NAV_column;
using ZQS::NAV_columnFactory;

namespace {

struct ColumnKind {
  const char* keyword;  // registry keyword, compared exactly
  const char* title;    // catalogue text; "##NN" is the mnemonic marker
};

constexpr std::array<ColumnKind, UI_ONT_kColumnKinds> kKinds = {{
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

// Default column lists in display order. Views 1 and 2 share one list.
constexpr int kProgramDefaults[] = {0,  2,  3,  14, 4,  10, 20, 5, 16, 17, 6, 26, 7,  21,
                                    22, 23, 24, 29, 25, 28, 27, 8, 9,  11, 1, 15, 18, 19};
constexpr int kMethodGeometryDefaults[] = {0,  3,  14, 4,  10, 20, 16, 17, 6,  26, 7,  21, 22,
                                           23, 24, 29, 25, 28, 27, 8,  9,  11, 1,  15, 18, 19};
constexpr int kMachineDefaults[] = {0,  14, 3,  4,  1,  20, 5, 16, 17, 6,  26, 7,  21, 22,
                                    23, 24, 29, 25, 28, 27, 8, 9,  11, 12, 13, 15, 18, 19};
constexpr int kClipboardDefaults[] = {0};

struct IdList {
  const int* ids;
  int count;
};

template <std::size_t N>
constexpr IdList list_of(const int (&ids)[N]) {
  return {ids, static_cast<int>(N)};
}

IdList default_list(int view) {
  switch (view) {
    case 0: return list_of(kProgramDefaults);
    case 1:
    case 2: return list_of(kMethodGeometryDefaults);
    case 3: return list_of(kMachineDefaults);
    case 4: return list_of(kClipboardDefaults);
    default: return {nullptr, 0};
  }
}

bool known_id(int id) { return id >= 0 && id < UI_ONT_kColumnKinds; }

// Widths a view gives its columns; every other column keeps the column
// object's default width.
int default_width(int id, int view) {
  if (id == UI_ONT_COLUMN_NAME) return 200;
  if (id == UI_ONT_COLUMN_DESCRIPTION && view == 3) return 150;
  if (id == UI_ONT_COLUMN_PATH && view == 2) return 150;
  return NAV_column::kDefaultWidth;
}

bool default_shown(int id, int view) {
  switch (id) {
    case UI_ONT_COLUMN_NAME:
    case UI_ONT_COLUMN_PATH:
    case UI_ONT_COLUMN_TOOL:
    case UI_ONT_COLUMN_TOOL_NUMBER:
    case UI_ONT_COLUMN_GEOMETRY: return true;
    case UI_ONT_COLUMN_DESCRIPTION: return view == 3;
    case UI_ONT_COLUMN_TOOLCHANGE:
    case UI_ONT_COLUMN_TIME: return view == 0;
    case UI_ONT_COLUMN_METHOD: return view != 1;
    case UI_ONT_COLUMN_PROGRAM_GROUP: return view != 0 && view != 2;
    default: return false;
  }
}

// Name and Path keep the order of the program order and geometry views.
bool default_sortable(int id, int view) {
  switch (id) {
    case UI_ONT_COLUMN_NAME:
    case UI_ONT_COLUMN_PATH: return view != 0 && view != 2;
    case UI_ONT_COLUMN_DESCRIPTION: return view == 3;
    default: return false;
  }
}

void log_line(std::string line) {
  if (host::has_context()) host::context().appendLog(std::move(line));
}

struct SmFree {
  void operator()(char* text) const { SM_free(text); }
};

// Sets the type and both titles of a column of a known id.
void set_kind(NAV_column* column, int id) {
  column->set_type(id);
  const char* title = UI_ONT__column_title(id);
  column->set_title(title);
  const std::unique_ptr<char, SmFree> utf(NAV_really_convert_string_to_utf8(title));
  column->set_utf_title(utf.get());
}

using ColumnPtr = OM_owned_ptr<NAV_column>;

// A stored width: a whole number from 0 to 10,000, digits only.
constexpr int kMaxWidth = 10000;
bool parse_width(std::string_view text, int* width) {
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > kMaxWidth) return false;
  *width = value;
  return true;
}

// The columns read so far, and which ids they gave.
struct Reading {
  int view;
  const UI_ONT_column_text_rules* rules;
  std::vector<ColumnPtr> kept;
  std::array<bool, UI_ONT_kColumnKinds> met{};
  // A repair or a dropped item, logged when the rules say so.
  void note(std::string line) const {
    if (rules->log_repairs) log_line(std::move(line));
  }
};

// A first column that may not be first moves to second place and a Name
// column set up for the view takes its place.
void repair_first_column(Reading& r) {
  if (r.kept.size() != 1 || r.kept.front()->ask_can_be_first()) return;
  r.note("First column from registry can't be first, inserting valid first column");
  ColumnPtr second(NAV_columnFactory::clone(r.kept.front().get()));
  UI_ONT__init_column(UI_ONT_COLUMN_NAME, r.kept.front().get(), r.view);
  r.kept.push_back(std::move(second));
  r.met[UI_ONT_COLUMN_NAME] = true;
}

// One item "KEYWORD,On|Off,width"; a malformed, unknown or duplicate item is
// dropped with a log line.
void read_item(Reading& r, std::string_view item) {
  const std::size_t first = item.find(',');
  if (first == std::string_view::npos) {
    r.note("Found no comma in the column entry '" + std::string(item) + "' in the registry, skipping");
    return;
  }
  const std::size_t second = item.find(',', first + 1);
  const std::string keyword(item.substr(0, first));
  int id = -1;
  if (second == std::string_view::npos) {
    // Under the rules that say so, the id still counts as read, so that the
    // repair does not bring the column back.
    if (r.rules->short_item_marks_met && r.rules->from_keyword(keyword.c_str(), &id) && known_id(id))
      r.met[static_cast<std::size_t>(id)] = true;
    r.note("Found insufficient number of commas in the registry");
    return;
  }
  if (!r.rules->from_keyword(keyword.c_str(), &id) || !known_id(id)) {
    r.note("Found unexpected column title " + keyword + " in the registry");
    return;
  }
  if (r.met[static_cast<std::size_t>(id)]) {
    r.note("Found duplicate column '" + keyword + "' in the registry, skipping");
    return;
  }
  ColumnPtr column(NAV_columnFactory::object());
  column->set_shown(item.substr(first + 1, second - first - 1) == "On");
  const std::string_view width_text = item.substr(second + 1);
  int width = 0;
  if (!parse_width(width_text, &width)) {
    width = default_width(id, r.view);
    r.note("Found invalid width '" + platform::excerpt(width_text) + "' of column '" + keyword +
           "' in the registry, using " + std::to_string(width));
  }
  column->set_width(width);
  column->set_sortable(true);
  set_kind(column.get(), id);
  column->set_can_be_first(id == UI_ONT_COLUMN_NAME);
  r.met[static_cast<std::size_t>(id)] = true;
  r.kept.push_back(std::move(column));
  repair_first_column(r);
}

}  // namespace

const char* UI_ONT__column_title(int id) {
  if (!known_id(id)) ERROR_internal(__FILE__, __LINE__, "Invalid column type " + std::to_string(id));
  // The translation may change between calls (another language installed),
  // so each call translates anew into the id's own slot.
  static std::array<std::string, UI_ONT_kColumnKinds> titles;
  std::string& title = titles[static_cast<std::size_t>(id)];
  title = platform::display_label(kKinds[static_cast<std::size_t>(id)].title);
  return title.c_str();
}

bool UI_ONT__column_keyword(int id, const char** keyword) {
  if (!known_id(id)) return false;
  if (keyword) *keyword = kKinds[static_cast<std::size_t>(id)].keyword;
  return true;
}

bool UI_ONT__column_from_keyword(const char* keyword, int* id) {
  if (!keyword) ERROR_internal(__FILE__, __LINE__, "column_id == NULL");
  for (int i = 0; i < UI_ONT_kColumnKinds; ++i) {
    if (std::strcmp(kKinds[static_cast<std::size_t>(i)].keyword, keyword) != 0) continue;
    if (id) *id = i;
    return true;
  }
  return false;
}

void UI_ONT__default_columns(int view, int** ids, int* count) {
  *ids = nullptr;
  *count = 0;
  const IdList list = default_list(view);
  if (list.count == 0) return;
  auto* out = static_cast<int*>(
      CMEM_private_alloc_persistent(sizeof(int) * static_cast<std::size_t>(list.count), __FILE__, __LINE__));
  if (!out) return;
  std::memcpy(out, list.ids, sizeof(int) * static_cast<std::size_t>(list.count));
  *ids = out;
  *count = list.count;
}

void UI_ONT__init_column(int id, NAV_column* column, int view) {
  if (!column) return;
  set_kind(column, id);
  const int width = default_width(id, view);
  if (width != NAV_column::kDefaultWidth) column->set_width(width);
  column->set_shown(default_shown(id, view));
  if (default_sortable(id, view)) column->set_sortable(true);
  column->set_can_be_first(id == UI_ONT_COLUMN_NAME);
}

const UI_ONT_column_text_rules UI_ONT_kColumnTextRules = {
    UI_ONT__column_keyword, UI_ONT__column_from_keyword, "Operation Navigator Column Headers ", true, false, false};

std::string UI_ONT__columns_registry_text(const std::vector<NAV_column*>& columns) {
  return UI_ONT__columns_registry_text(columns, UI_ONT_kColumnTextRules);
}

std::string UI_ONT__columns_registry_text(const std::vector<NAV_column*>& columns,
                                          const UI_ONT_column_text_rules& rules) {
  std::string text;
  bool first = true;
  for (const NAV_column* column : columns) {
    const char* keyword = nullptr;
    if (!column || !rules.keyword(column->ask_type(), &keyword)) {
      if (rules.empty_item_for_unknown) {
        if (!first) text += ':';
        first = false;
        continue;
      }
      // Its item would be empty: it is left out, so that the text keeps one
      // separator between items and none at either end.
      log_line("Unexpected column encountered writing out Operation Navigator columns to the registry");
      continue;
    }
    if (!first) text += ':';
    first = false;
    text += keyword;
    text += column->ask_shown() ? ",On," : ",Off,";
    text += std::to_string(column->ask_width());
  }
  return text;
}

std::vector<NAV_column*> UI_ONT__columns_from_registry_text(const char* text, int view) {
  return UI_ONT__columns_from_registry_text(text, view, UI_ONT_kColumnTextRules);
}

std::vector<NAV_column*> UI_ONT__columns_from_registry_text(const char* text, int view,
                                                            const UI_ONT_column_text_rules& rules) {
  if (rules.headers_log) log_line(std::string(rules.headers_log) + (text ? text : "NULL"));
  Reading r{view, &rules, {}, {}};
  // Items are separated by ':'; empty items (two separators in a row, one at
  // either end) hold nothing and are passed over.
  std::string_view rest = text ? std::string_view(text) : std::string_view();
  while (!rest.empty()) {
    const std::size_t end = rest.find(':');
    const std::string_view item = rest.substr(0, end);
    if (!item.empty()) read_item(r, item);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }

  // Every default column of the view that no item gave is appended, in
  // ascending id order.
  const IdList defaults = default_list(view);
  for (int id = 0; id < UI_ONT_kColumnKinds; ++id) {
    if (r.met[static_cast<std::size_t>(id)]) continue;
    for (int i = 0; i < defaults.count; ++i) {
      if (defaults.ids[i] != id) continue;
      ColumnPtr column(NAV_columnFactory::object());
      UI_ONT__init_column(id, column.get(), view);
      r.kept.push_back(std::move(column));
      const char* keyword = nullptr;
      if (rules.keyword(id, &keyword))
        r.note("Missing column entry '" + std::string(keyword) + "', using default in mode " + std::to_string(view));
      else
        r.note("Missing column entry, using default in mode " + std::to_string(view));
    }
  }

  std::vector<NAV_column*> columns;
  columns.reserve(r.kept.size());
  for (ColumnPtr& column : r.kept) columns.push_back(column.release());
  return columns;
}
