#include "feature_navigator/ui_mfnav.hpp"

#include "host/geom/assembly.hpp"
#include "host/pool.hpp"
#include "host/toolkit/menubar.hpp"

namespace {
constexpr std::size_t kDataPoolBlock = 128;
}  // namespace

void UI_MFM_prepare_data(UI_MFM_data_t* data) {
  if (!data) return;
  data->root_part = CONTEXT_ask_user_root_part();
  if (!data->pool) data->pool = CMEM_private_create_pool("UI_MFNAV_data", kDataPoolBlock);
  data->saved_filter_applied = false;
  MB_set_toggle_state(MB_BUTTON_APPLY_FILTER, false);
}

void UI_MFM_release_data(UI_MFM_data_t* data) {
  if (!data) return;
  if (data->pool) CMEM_private_delete_pool(data->pool);
  data->pool = nullptr;
  data->part_filters.clear();
  data->registry_filters.clear();
  data->applied_settings.clear();
  delete data;
}
