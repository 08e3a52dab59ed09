// Runs a parameter dialog over a list of items for an object, as the
// framework runs every parameter dialog (create, load, build, show, store,
// activate), for the item tests that drive it through the scripted toolkit.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/pool.hpp"
#include "host/toolkit/transcript.hpp"

namespace item_tests {

inline constexpr const char* kTitle = "Items";

inline int run_items(ZQS::PARAM* object, const std::vector<std::pair<int, const char*>>& items) {
  std::vector<CAM_item_id_s> list(items.size());
  for (std::size_t k = 0; k < items.size(); ++k) UI_CSTD_set_item_id(&list[k], items[k].first, items[k].second);
  CMEM_pool_s* pool = CMEM_private_create_pool("item test", 1024);
  auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, UI_PARAM_ask_descriptor()->entries, __FILE__, __LINE__);
  dialog->param = object;
  // The dialog goes on every way out, a failed script step's too.
  struct Running {
    UI_PARAM_s* dialog;
    ~Running() { UI_CSTD_entry<2>(&dialog->head)(&dialog->head); }
  } running{dialog};
  return UI_CSTD_entry<50>(&dialog->head)(&dialog->head, list.data(), static_cast<int>(list.size()), nullptr, kTitle,
                                          "Specify values", nullptr);
}

// The entries the items built, without the dialog-level hooks of the run.
inline std::vector<host::EntrySnapshot> inputs(const std::vector<host::EntrySnapshot>& entries) {
  std::vector<host::EntrySnapshot> out;
  for (const auto& e : entries)
    if (e.kind < MT_KIND_APPLY_HOOK || e.kind == MT_KIND_COMPONENT) out.push_back(e);
  return out;
}

}  // namespace item_tests
