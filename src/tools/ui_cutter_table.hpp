// The class table of the tool dialog class UI_CUTTER over UI_PARAM, and the
// modules that write their entries into it: the class itself, the placement
// of a tool in the graphics window (entries 120-132) and the tool items.
#pragma once

#include "framework/ui_param.hpp"
#include "framework/ui_param_item_protocol.hpp"

constexpr int UI_CUTTER_kClassNumber = 161;
constexpr int UI_CUTTER_kEntries = 133;

using UI_CUTTER_descriptor_s = DescriptorTable<UI_CUTTER_kEntries>;

// Writes the placement entries (showing a tool as wire frame or solid at a
// position, moving it along a motion) into the class table.
void UI_CUTTER__set_placement_entries(UI_CUTTER_descriptor_s& table);

// Operations of the tool item with that id (8001-8134); null when the item
// has none here, so the dispatch falls back to UI_PARAM's.
const UI_PARAM_item_ops_s* UI_CUTTER_find_tool_item(int item_id);
