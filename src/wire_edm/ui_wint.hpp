// UI_WINT: the parameter-dialog class with which wire-EDM cutting parameters
// are edited ("Cutting Parameters"). It is a UI_PARAM dialog that stores all
// its items on OK and Apply, refusing the button while one item refuses its
// value, and has item lists of its own.
#pragma once

#include "framework/ui_param.hpp"

constexpr int UI_WINT_kClassNumber = 153;

// The instance has the layout of UI_PARAM_s and is used as one.
using UI_WINT_s = UI_PARAM_s;
using UI_WINT_descriptor_s = DescriptorTable<UI_PARAM_kEntries>;

// A new instance in the pool over the object (the class table is built on
// the first call). The caller runs it with the run operations of UI_CSTD and
// UI_PARAM and deletes it by deleting the pool.
extern "C" UI_WINT_s* UI_WINT_create(CMEM_pool_s* pool, void* object);
// The class table (built once); for callers that derive from it.
UI_WINT_descriptor_s* UI_WINT_ask_descriptor();
// How many times the class table was built (once for the library's run).
int UI_WINT_class_builds();

// The item lists of the class: all available items (30), the defaults (10).
inline constexpr int UI_WINT_kAvailableItems = 30;
inline constexpr int UI_WINT_kDefaultItems = 10;
