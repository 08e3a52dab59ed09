/*
 * Supports dialog items that show a picture: a caller looks up the one component by its guid,
 * initializes an item with it, and then sets or clears its pixels by index.
 */
#include "host/toolkit/picture.hpp"

#include <cstring>

#include "host/toolkit/dialog.hpp"

namespace {

constexpr MT_picture_component_s kPictureComponent{MT_PICTURE_COMPONENT_GUID, MT_KIND_COMPONENT};

}  // namespace

const MT_picture_component_s* MT_ask_picture_component(const char* guid) {
  if (!guid || std::strcmp(guid, kPictureComponent.guid) != 0) return nullptr;
  return &kPictureComponent;
}

void MT_initialize_picture_item(MT_item_s* item, const MT_picture_component_s* component, int width, int height) {
  MT_initialize_item(item, component->kind, "");
  item->component_guid = component->guid;
  item->width = width;
  item->height = height;
}

// Both the kind and the guid must match, since the kind alone does not single out a picture.
bool MT_is_picture_item(const MT_item_s& item) {
  return item.type == kPictureComponent.kind && item.component_guid == kPictureComponent.guid;
}

bool MT_set_picture_value(MT_dialog_s* dialog, int index, int width, int height, const std::uint32_t* pixels) {
  // Everything is checked before the widget is touched, so a refused call keeps the old picture.
  if (!MT_is_picture_item(dialog->item(index)) || width <= 0 || height <= 0 || !pixels) return false;
  host::WidgetExtras& w = dialog->widgetRef(index).extrasRef();
  // Widened before multiplying so the product is not computed in int; a 4 by 3 picture reads 12
  // pixels.
  std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  w.picture_pixels.assign(pixels, pixels + count);
  w.picture_width = width;
  w.picture_height = height;
  return true;
}

void MT_clear_picture_value(MT_dialog_s* dialog, int index) {
  if (!MT_is_picture_item(dialog->item(index))) return;
  host::WidgetExtras& w = dialog->widgetRef(index).extrasRef();
  w.picture_pixels.clear();
  w.picture_width = 0;
  w.picture_height = 0;
}
