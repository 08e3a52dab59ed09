/*
 * Manages the life of the navigator's data record and the look-up and removal of its saved
 * filters. A record starts empty, is then prepared, which gives it its pool and root part, and is
 * finally released, which deletes the pool before the record itself. The registry list and the
 * part list go through the same two helpers, which receive the list and the current index they
 * work on.
 */
#include "feature_navigator/ui_mfnav.hpp"

#include <algorithm>

#include "host/error.hpp"
#include "host/geom/assembly.hpp"
#include "host/pool.hpp"
#include "host/toolkit/menubar.hpp"

namespace {
constexpr std::size_t kDataPoolBlock = 128;
}  // namespace

void UI_MFM_prepare_data(UI_MFM_data_t* data) {
  if (!data) return;
  data->root_part = CONTEXT_ask_user_root_part();
  // A record that already has a pool keeps it, so preparing it again does not lose what was
  // allocated there.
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

UI_MFM_data_t* UI_MFM_make_data() { return new UI_MFM_data_t(); }

namespace {
// The callers assert the range first; this test still gives null for an outside index when the
// assertion does not stop the run.
template <class List>
auto* filter_at(List& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
}

void remove_named(std::vector<UI_MFM_registry_filter_t>& list, const std::string& name, int* current) {
  auto it = std::find_if(list.begin(), list.end(), [&](const UI_MFM_registry_filter_t& f) { return f.name == name; });
  if (it == list.end()) return;
  const int position = static_cast<int>(it - list.begin());
  list.erase(it);
  // With current index 2, erasing position 2 makes position 1 current.
  if (position == *current && position > 0) --*current;
}
}  // namespace

UI_MFM_registry_filter_t* UI_MFM_data_t::GetRegistryFilter(int nIndex) {
  HOST_ASSERT_TEXT(nIndex >= 0 && static_cast<std::size_t>(nIndex) < this->registry_filters.size(),
                   "nIndex >= 0 && nIndex < this->registry_filters.size()");
  return filter_at(registry_filters, nIndex);
}

UI_MFM_registry_filter_t* UI_MFM_data_t::GetPartFilter(int nIndex) {
  HOST_ASSERT_TEXT(nIndex >= 0 && static_cast<std::size_t>(nIndex) < this->part_filters.size(),
                   "nIndex >= 0 && nIndex < this->part_filters.size()");
  return filter_at(part_filters, nIndex);
}

void UI_MFM_data_t::RemoveRegistryFilter(const std::string& name) {
  remove_named(registry_filters, name, &current_registry_filter);
}
void UI_MFM_data_t::RemovePartFilter(const std::string& name) { remove_named(part_filters, name, &current_part_filter); }
