// The vocabulary of tool dialogs: the labels of the tool item ids
// 8001-8134, the tool attribute each item edits, which ids the tool dispatch
// serves, and the bitmap that pictures a tool.
#pragma once

#include "host/cam/param_fwd.hpp"

constexpr int UI_CUTTER_kFirstItem = 8001;
constexpr int UI_CUTTER_kLastDispatchedItem = 8116;
constexpr int UI_CUTTER_kLastItem = 8134;
constexpr int UI_CUTTER_kNoAttribute = -1;

// The label of a tool item id; null for ids without one (8024-8027, 8044,
// 8045 and every id outside 8001-8134).
const char* UI_CUTTER_ask_tool_label(int item_id);

// The label the dialog shows for a tool item id: the list label unless the
// dialog names the item otherwise ("(D) Ball Diameter" for 8003 of a ball
// mill, type 1 subtype 4; "Library Reference" for 8109 and 8113, ...); null
// where the list label is null.
const char* UI_CUTTER_ask_dialog_label(const ZQS::PARAM* tool, int item_id);

// The tool attribute index an item edits; UI_CUTTER_kNoAttribute for ids
// without one.
int UI_CUTTER_ask_item_attribute(int item_id);

// Whether the tool dispatch serves the id itself (8001-8116 but 8024-8027,
// 8044 and 8045); every other id goes to UI_PARAM.
bool UI_CUTTER_dispatches_item(int item_id);

// Whether an item is built for a tool of that type: the turn holder items
// 8096-8105 only for types 3 and 4, 8100 only for type 3; every other id
// for every type.
bool UI_CUTTER_builds_item_for_type(int item_id, int tool_type);

// The bitmap name that pictures the tool (item 8002), by type and subtype
// or, for turning, grooving and threading tools, by insert shape.
const char* UI_CUTTER_ask_dialog_bitmap(const ZQS::PARAM* tool);
// The same from the facts themselves.
const char* UI_CUTTER_bitmap_name(int tool_type, int subtype, int insert_shape);
// The holder bitmap (item 8093).
inline constexpr const char* UI_CUTTER_kHolderBitmap = "millingholder.bmp";
