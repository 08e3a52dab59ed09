// Columns of the operation navigator: the 30 column kinds with their registry
// keywords and titles, each view's default column list, the set-up of a
// column object for a view, the value and tooltip of every cell, and the text
// form in which the registry keeps a view's column layout.
#pragma once

#include <string>
#include <vector>

#include "host/cam/param_fwd.hpp"

namespace ZQS {
class NAV_column;
}

// Column ids (the column object's type).
enum UI_ONT_column_t : int {
  UI_ONT_COLUMN_NAME = 0,
  UI_ONT_COLUMN_DESCRIPTION = 1,
  UI_ONT_COLUMN_TOOLCHANGE = 2,
  UI_ONT_COLUMN_PATH = 3,
  UI_ONT_COLUMN_TOOL = 4,
  UI_ONT_COLUMN_TOOL_NUMBER = 5,
  UI_ONT_COLUMN_GEOMETRY = 6,
  UI_ONT_COLUMN_METHOD = 7,
  UI_ONT_COLUMN_PROGRAM_GROUP = 8,
  UI_ONT_COLUMN_EDIT_STATUS = 9,
  UI_ONT_COLUMN_TOOL_DESCRIPTION = 10,
  UI_ONT_COLUMN_IPW = 11,
  UI_ONT_COLUMN_CARRIER = 12,
  UI_ONT_COLUMN_POCKET = 13,
  UI_ONT_COLUMN_CHANNEL = 14,
  UI_ONT_COLUMN_GOUGE_CHECK = 15,
  UI_ONT_COLUMN_TIME = 16,
  UI_ONT_COLUMN_LENGTH = 17,
  UI_ONT_COLUMN_START_EVENTS = 18,
  UI_ONT_COLUMN_END_EVENTS = 19,
  UI_ONT_COLUMN_HOLDER = 20,
  UI_ONT_COLUMN_STOCK = 21,
  UI_ONT_COLUMN_FLOOR_STOCK = 22,
  UI_ONT_COLUMN_DEPTH_OF_CUT = 23,
  UI_ONT_COLUMN_STEPOVER = 24,
  UI_ONT_COLUMN_FEED = 25,
  UI_ONT_COLUMN_MCS = 26,
  UI_ONT_COLUMN_OPTIMIZE_FEED = 27,
  UI_ONT_COLUMN_SPEED = 28,
  UI_ONT_COLUMN_SHORTEST_TOOL_LENGTH = 29,
};
constexpr int UI_ONT_kColumnKinds = 30;
constexpr int UI_ONT_kColumnPositions = 28;  // display positions of a view
constexpr int UI_ONT_kCellTextSize = 134;    // bytes of a cell or tooltip text, terminator included

// ---- cells -------------------------------------------------------------------

// The cell (tooltip false) or tooltip (true) of an object in a column, written
// into `text` (at least UI_ONT_kCellTextSize bytes), which starts empty; a
// null object writes nothing. Icon columns answer an icon name in cell mode.
void UI_ONT__ask_column_value(ZQS::PARAM* object, int column, bool tooltip, char* text);
// Whether the column's cells show an icon (ids 2, 3, 11, 15, 18, 19, 27).
bool UI_ONT__is_icon_column(int column);
// Whether the operation changes tool in program order; with a buffer, the
// icon name of its tool is copied out (the buffer may be null).
bool UI_ONT__is_tool_change(ZQS::PARAM* object, char* icon);

// ---- kinds -------------------------------------------------------------------

// The translated title of a column id; an unknown id is an internal error.
const char* UI_ONT__column_title(int id);
// The registry keyword of an id; false for an unknown id.
bool UI_ONT__column_keyword(int id, const char** keyword);
// The id of a registry keyword (compared exactly); false for an unknown one.
bool UI_ONT__column_from_keyword(const char* keyword, int* id);
// The default column ids of a view in display order, as a new array (freed
// with SM_free) and its count; no array and 0 for a view without a list.
void UI_ONT__default_columns(int view, int** ids, int* count);
// Sets a column object up as the column `id` of `view` (type, titles, width,
// shown, sortable, may be first).
void UI_ONT__init_column(int id, ZQS::NAV_column* column, int view);

// ---- registry text of a view's layout ---------------------------------------

// How a navigator writes and reads its "Column Headers" text. The operation
// navigator's rules log every repair; another navigator may use other
// keywords, stay silent and write empty items.
struct UI_ONT_column_text_rules {
  bool (*keyword)(int id, const char** keyword);             // false: the id has no keyword
  bool (*from_keyword)(const char* keyword, int* id);        // false: unknown keyword
  const char* headers_log;  // prefix of the raw-text log line; null logs nothing
  bool log_repairs;         // dropped items and repairs are logged
  bool empty_item_for_unknown;  // a column without a keyword writes an empty item (else it is left out)
  bool short_item_marks_met;    // an item with one comma still counts its id as read
};
// The operation navigator's rules.
extern const UI_ONT_column_text_rules UI_ONT_kColumnTextRules;

// "Column Headers" of a view: keyword, On/Off and width per column, joined by
// ':'; a column of unknown type is left out with a log line.
std::string UI_ONT__columns_registry_text(const std::vector<ZQS::NAV_column*>& columns);
std::string UI_ONT__columns_registry_text(const std::vector<ZQS::NAV_column*>& columns,
                                          const UI_ONT_column_text_rules& rules);
// The columns of a view read back from its "Column Headers" text, repaired as
// needed (Name first, every default column present, malformed and duplicate
// items dropped), each repair logged; new column objects the caller owns.
std::vector<ZQS::NAV_column*> UI_ONT__columns_from_registry_text(const char* text, int view);
std::vector<ZQS::NAV_column*> UI_ONT__columns_from_registry_text(const char* text, int view,
                                                                 const UI_ONT_column_text_rules& rules);
