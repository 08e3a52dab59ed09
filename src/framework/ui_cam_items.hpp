// Dialogs built from a list of toolkit items: one builder appends each item,
// initialised with its kind and label, to the list the dialog is run with
// (an item's index in the list is its place in the dialog), and the arrow
// buttons that step through a list of things (Previous and Next).
#pragma once

#include <vector>

#include "host/toolkit/items.hpp"

// The pixmaps of the arrow buttons.
inline constexpr const char* UI_CAM_kLeftArrow = "smallleftarrow";
inline constexpr const char* UI_CAM_kRightArrow = "smallrightarrow";

// An arrow button at `item`: a push button showing `label` and the arrow
// (UI_CAM_kLeftArrow or UI_CAM_kRightArrow); `on_press` runs with `client`
// when it is pressed.
void UI_CAM_arrow_button(MT_item_s* item, const char* label, const char* arrow, MT_callback_fn on_press,
                         void* client);

// An item of `kind` showing `label`, for a list built by hand (a builder
// below appends it at once).
MT_item_s UI_CAM_item(int kind, const char* label = "");

// Appends items to a list the caller keeps (and runs the dialog with).
class UI_CAM_item_builder {
 public:
  explicit UI_CAM_item_builder(std::vector<MT_item_s>& items) : items_(items) {}

  // Appends an item of `kind` showing `label`; the reference holds until the next item is added.
  MT_item_s& add(int kind, const char* label = "");
  // Appends an item made elsewhere; answers its index.
  int push(const MT_item_s& item);
  // The index of the item added last, and the one the next item takes.
  int last() const { return static_cast<int>(items_.size()) - 1; }
  int next() const { return static_cast<int>(items_.size()); }
  MT_item_s& at(int index) { return items_[static_cast<std::size_t>(index)]; }

  // Common items, each answering its index: a separator, a push button
  // (`on_press` with `client` when pressed), an arrow button, and a dialog
  // hook (an OK, Back, Cancel or shown hook: `fn` with `client`).
  int separator();
  int button(const char* label, MT_callback_fn on_press, void* client);
  int arrow(const char* label, const char* arrow, MT_callback_fn on_press, void* client);
  int hook(int kind, MT_callback_fn fn, void* client);

  std::vector<MT_item_s>& items() { return items_; }

 private:
  std::vector<MT_item_s>& items_;
};
