// The core's array of pointers that the editors hand events around in.
#pragma once

#include <vector>

struct CARR_ptrarray_t_tag {
  std::vector<void*> items;
};

// The array's length into *length; answers 0, or 1 (nothing written) for a
// null array or length.
inline int CARR_ptrarray_ask_length(const CARR_ptrarray_t_tag* array, int* length) {
  if (!array || !length) return 1;
  *length = static_cast<int>(array->items.size());
  return 0;
}

// The element at the index; null outside the array.
inline void* CARR_ptrarray_ask_item(const CARR_ptrarray_t_tag* array, int index) {
  if (!array || index < 0 || index >= static_cast<int>(array->items.size())) return nullptr;
  return array->items[static_cast<std::size_t>(index)];
}
