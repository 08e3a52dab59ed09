/*
 * Puts up modeless dialog bars and keeps those that are up in a list held in the host context.
 * Creation adds a bar to the list before opening it, and closing finds it again by its dialog
 * pointer, so the list is in order of creation.
 */
#include "host/toolkit/dialog_bar.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "adapters.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"

namespace {

struct Bar {
  // Declared before the session so that it is destroyed after it: the session is given a pointer
  // into this vector.
  std::vector<MT_item_s> items;
  std::unique_ptr<host::DialogSession> session;
};

struct Bars {
  std::vector<std::unique_ptr<Bar>> up;
};

Bars& bars() { return host::context().slot<Bars>(); }

}  // namespace

MT_dialog_s* MT_create_dialog_bar(const char* title, int count, const MT_item_s* items) {
  const std::string shown = host::translate(title ? title : "");
  if (count < 1 || !items)
    ERROR_raise(MT_ERROR_USAGE, __FILE__, __LINE__,
                "MT_create_dialog_bar: the bar \"" + shown + "\" is given no entries");
  auto bar = std::make_unique<Bar>();
  bar->items.assign(items, items + count);
  MT_dialog_attrs_s attrs;
  attrs.flags |= MT_DLG_FLAG_MODELESS | MT_DLG_FLAG_BAR;
  bar->session = std::make_unique<host::DialogSession>("", shown, "", count, bar->items.data(), attrs);
  MT_dialog_s* dialog = bar->session.get();
  bars().up.push_back(std::move(bar));
  dialog->open();
  return dialog;
}

void MT_close_dialog_bar(MT_dialog_s* dialog) {
  auto& up = bars().up;
  const auto found =
      std::find_if(up.begin(), up.end(), [dialog](const auto& bar) { return bar->session.get() == dialog; });
  if (found == up.end()) ERROR_raise(MT_ERROR_USAGE, __FILE__, __LINE__, "MT_close_dialog_bar: the bar is not up");
  // Moved out first, as erasing the entry would otherwise destroy the session before it is taken
  // down. The bar dies on return, and the caller's dialog pointer with it.
  std::unique_ptr<Bar> bar = std::move(*found);
  up.erase(found);
  bar->session->takeDown();
}

std::vector<MT_dialog_s*> host::dialog_bars() {
  std::vector<MT_dialog_s*> out;
  for (const auto& bar : bars().up) out.push_back(bar->session.get());
  return out;
}
