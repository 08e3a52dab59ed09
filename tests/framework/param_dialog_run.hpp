// For benchmarks and fuzz targets of parameter dialogs: runs one over an
// object and a list of items as the framework runs every parameter dialog
// (create, load, build, show, store), the dialog made in a pool of its own
// and deleted on every way out.
#pragma once

#include "framework/ui_param.hpp"
#include "host/cam/param.hpp"
#include "host/pool.hpp"

namespace param_dialog {

inline int run(ZQS::PARAM* object, CAM_item_id_s* items, int count, const char* title, const char* cue) {
  CMEM_pool_s* pool = CMEM_private_create_pool(title, 1024);
  auto* dialog = UI_CSTD_new_instance<UI_PARAM_s>(pool, UI_PARAM_ask_descriptor()->entries, __FILE__, __LINE__);
  dialog->param = object;
  struct Done {
    UI_PARAM_s* dialog;
    ~Done() { UI_CSTD_entry<2>(&dialog->head)(&dialog->head); }
  } done{dialog};
  return UI_CSTD_entry<50>(&dialog->head)(&dialog->head, items, count, nullptr, title, cue, nullptr);
}

}  // namespace param_dialog
