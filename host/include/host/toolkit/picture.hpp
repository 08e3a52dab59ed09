// The toolkit's own picture component: a dialog entry that shows an image.
// Library code finds it by its GUID (MT_PICTURE_COMPONENT_GUID) and builds
// entries of it; while the dialog is up the image is set or cleared.
#pragma once

#include <cstdint>

#include "host/toolkit/items.hpp"

struct MT_picture_component_s {
  const char* guid;
  int kind;  // item kind of its entries
};

// The component registered under `guid`; null for an unknown GUID.
const MT_picture_component_s* MT_ask_picture_component(const char* guid);

// Makes the entry a picture entry of the component, `width` x `height`.
void MT_initialize_picture_item(MT_item_s* item, const MT_picture_component_s* component, int width, int height);

// Whether the entry is an entry of the picture component.
bool MT_is_picture_item(const MT_item_s& item);

// Shows an image of `width` x `height` pixels (0xRRGGBB, row by row); the
// toolkit keeps its own copy. Refused (false) when the entry is no picture
// entry, the size is not positive or there are no pixels.
bool MT_set_picture_value(MT_dialog_s* dialog, int index, int width, int height, const std::uint32_t* pixels);
void MT_clear_picture_value(MT_dialog_s* dialog, int index);
