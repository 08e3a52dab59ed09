// Item lists of dialogs as the libraries pass them to one another: an
// item's id and label in a stored record of fixed layout (136 bytes), and a
// list of them with its count. Customised objects store their lists in
// this form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct CAM_item_id_s {
  std::int32_t id;
  char label[132];
};
static_assert(sizeof(CAM_item_id_s) == 136, "CAM_item_id_s is a stored record of 136 bytes");

// An item's label: its text up to the terminator, and never more than the
// field's 132 characters, since a stored record may fill the field without one.
inline std::string_view CAM_item_label(const CAM_item_id_s& item) {
  const char* end = std::char_traits<char>::find(item.label, sizeof item.label, '\0');
  return {item.label, end ? static_cast<std::size_t>(end - item.label) : sizeof item.label};
}

struct CAM_items_list_s {
  CAM_item_id_s* items;
  int count;
};
