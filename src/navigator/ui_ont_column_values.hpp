// The pieces the navigator's cells are computed from: the path status of an
// operation, its lock and parallel-generation texts, tool numbers, machining
// times and path lengths summed over a subtree (with the machine's tool
// changes), durations, event icons and the texts of an object's settings.
// UI_ONT__ask_column_value (ui_ont_columns.hpp) puts them together.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/cam/param_fwd.hpp"

// Path status codes (UI_ONT__ask_path_status); each has an icon and a text.
enum UI_ONT_path_status_t : int {
  UI_ONT_PATH_NONE = 0,
  UI_ONT_PATH_GENERATED = 1,
  UI_ONT_PATH_IMPORTED = 2,
  UI_ONT_PATH_EDITED = 3,
  UI_ONT_PATH_SUSPECT = 4,
  UI_ONT_PATH_SUPPRESSED = 5,
  UI_ONT_PATH_TRANSFORMED = 6,
  UI_ONT_PATH_EMPTY = 7,
  UI_ONT_PATH_LOCKED = 8,
};

// Text limits, terminator included: names, texts built from a short format,
// and the item-data, event, time and length texts.
constexpr int UI_ONT_kNameTextSize = 134;
constexpr int UI_ONT_kFormatTextSize = 50;
constexpr int UI_ONT_kValueTextSize = 133;

// Kinds of values summed over a subtree.
constexpr int UI_ONT_SUM_TIME = 6;
constexpr int UI_ONT_SUM_LENGTH = 16;
constexpr int UI_ONT_kNoAttribute = -1;  // no fallback attribute

// The status of an operation's or NC optimisation program's tool path (0 for
// other objects and null).
int UI_ONT__ask_path_status(ZQS::PARAM* object);
// The lock text of an operation whose lock user, application and date are
// all given; none otherwise.
std::optional<std::string> UI_ONT__ask_locked_text(ZQS::PARAM* object);
// The text of an operation handed to background generation: the state and id
// of the first process that holds it; empty when none holds it, it has no
// process id or its state is neither active nor pending.
std::string UI_ONT__ask_parallel_generate_text(ZQS::PARAM* object);
// The tool number as the Tool Number column shows it ("" for objects other
// than operations and tools).
std::string UI_ONT__ask_tool_number_text(ZQS::PARAM* object);

// The machining time (`total` falling back to `cutting`, plus the tool
// changes) and the path length (`total` falling back to `cutting`) of an
// object's subtree: the cell text, or in tooltip mode the cutting,
// non-cutting and total values.
std::string UI_ONT__ask_machining_time_text(ZQS::PARAM* object, int total, int cutting, bool tooltip);
std::string UI_ONT__ask_length_text(ZQS::PARAM* object, int total, int cutting, bool tooltip);
// A duration of `minutes` as "01:30:30" (short) or "01h 30m 30s" (long),
// with days when it reaches one ("1:00:00:00", "1d 00h 00m 00s"); its whole
// seconds go to `total_seconds` when given. A negative or non-finite
// duration counts as 0; one beyond 10^9 minutes as 10^9 minutes.
std::string UI_ONT__ask_time_text(double minutes, long long* total_seconds, bool long_form);

// Adds to `total` the attribute `attribute` (or, where a leaf lacks it,
// `fallback`, unless UI_ONT_kNoAttribute) of the leaves below the object,
// or of the object itself when it has no members. `kind` is UI_ONT_SUM_TIME
// or UI_ONT_SUM_LENGTH.
void UI_ONT__sum_tool_path_value(ZQS::PARAM* object, int attribute, int fallback, int kind, double* total);
// While the first of these lives (nested ones add nothing), the subtree sums
// and tool changes above are kept as they are first computed and read back
// after: a view build or refresh asks them for every group row, each a walk
// over the group's whole subtree, so without it every operation is read once
// for each group above it. The model must not change while one lives.
class UI_ONT_FiguresOfPass {
 public:
  UI_ONT_FiguresOfPass();
  ~UI_ONT_FiguresOfPass();
  UI_ONT_FiguresOfPass(const UI_ONT_FiguresOfPass&) = delete;
  UI_ONT_FiguresOfPass& operator=(const UI_ONT_FiguresOfPass&) = delete;
  struct Table;

 private:
  std::unique_ptr<Table> table_;  // null when an outer pass keeps the figures
};
// The tool-change time of the subtree in seconds: the machine's tool-change
// time times the tool changes of its member operations and the extra tool
// changes of every object in it.
double UI_ONT__ask_tool_change_minutes(ZQS::PARAM* object);
// The events named "Extra Tool Change" in the event set the attribute holds.
int UI_ONT__count_extra_tool_changes(ZQS::PARAM* object, int attribute);
// The operation before this one in program order that has a tool and is not
// suppressed; null for none.
ZQS::PARAM* UI_ONT__ask_previous_operation_with_tool(ZQS::PARAM* object);
// The first operation after this object in program order (depth first,
// into every group) that has a tool and is not suppressed; null for none.
// Its Toolchange cell is the one that depends on what lies before it.
ZQS::PARAM* UI_ONT__ask_next_operation_with_tool(ZQS::PARAM* object);
// "machine_control" when the object's start (end) event sets hold events, else "".
const char* UI_ONT__ask_start_events_icon(ZQS::PARAM* object);
const char* UI_ONT__ask_end_events_icon(ZQS::PARAM* object);
// The text of one of the item-data columns (Holder, Stock, Floor Stock,
// Depth of Cut, Stepover, Feed, MCS, Speed, Shortest Tool Length); "" for
// other columns, null objects and settings the object does not have.
std::string UI_ONT__ask_item_data_text(ZQS::PARAM* object, int column);
