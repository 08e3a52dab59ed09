// Parameter inheritance: an object's inheritable attributes listed with the
// objects their values come from, and the "Parameter Inheritance" dialog that
// puts attributes set on the object back to inheriting. The same list and
// per-attribute description feed the navigator's details panel.
#pragma once

#include <vector>

#include "host/cam/param_fwd.hpp"
#include "host/ring.hpp"

// Stands for the object's tool as a whole (label "Cutter", type tag).
constexpr int UI_PARAM_kToolMarker = -100;
constexpr int UI_PARAM_kEntryNameSize = 135;   // 134 characters and the terminator
constexpr int UI_PARAM_kEntryValueSize = 134;  // 133 characters and the terminator
constexpr int UI_PARAM_kVisibleInheritanceRows = 20;
constexpr int UI_PARAM_kMaxAttributes = 1000;  // indexes an attribute list holds at most

// One attribute as the details panel shows it.
struct UI_PARAM_inheritance_entry_s {
  int type = 0;
  int inherited = 0;  // 1 inherited, 0 set on the object
  char name[UI_PARAM_kEntryNameSize] = {};
  char source[UI_PARAM_kEntryNameSize] = {};  // source object, "Default Value", or empty when set on the object
  char value[UI_PARAM_kEntryValueSize] = {};
};

// Shows the dialog for each object of the ring that has attributes to list.
void UI_PARAM_inheritance(RING_header_s* objects);
// Shows the dialog for the object over the given attributes (duplicates
// removed, filtered and sorted first); answers the dialog's last answer.
int UI_PARAM_list(ZQS::PARAM* object, int count, const int* indexes);
// The object's attributes: collected from its components, without
// duplicates, only those it can inherit (and the tool marker), sorted; at
// most UI_PARAM_kMaxAttributes of them (the last in order are left out).
// They come in a new array with room for UI_PARAM_kMaxAttributes ints from
// the persistent allocator, which the caller frees with SM_free; `count` of
// them are set. Without an object the array is null and the count 0.
void UI_PARAM_ask_inherited_attributes(ZQS::PARAM* object, int** indexes, int* count);
// The same list as a vector, for callers in C++.
std::vector<int> UI_PARAM_ask_inherited_attributes(const ZQS::PARAM* object);
// 1 when the entry was filled; 0 for an attribute of a type that is not listed.
int UI_PARAM_ask_inheritance_entry(const ZQS::PARAM* object, int index, UI_PARAM_inheritance_entry_s* entry);
