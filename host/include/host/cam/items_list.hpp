// Item lists of dialogs as the libraries pass them to one another: an
// item's id and label in a stored record of fixed layout (136 bytes), and a
// list of them with its count. Customised objects store their lists in
// this form.
#pragma once

#include <cstdint>

struct CAM_item_id_s {
  std::int32_t id;
  char label[132];
};
static_assert(sizeof(CAM_item_id_s) == 136, "CAM_item_id_s is a stored record of 136 bytes");

struct CAM_items_list_s {
  CAM_item_id_s* items;
  int count;
};
