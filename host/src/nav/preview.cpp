/*
 * Keeps the state of preview boxes and of the panes registered for each tree manager, all in one
 * slot of the host context. Callers hold plain box pointers, and the functions that use a box
 * first check that it is still registered, so calls on a deleted box do nothing. Panes are added
 * with their items first and shown later, and the first showing runs their setup hooks.
 */
#include "host/nav/preview.hpp"

#include <algorithm>
#include <map>
#include <memory>

#include "host/context.hpp"
#include "host/toolkit/treelist.hpp"

struct NAV_preview_s {
  ZQTL_tree_manager_s* manager = nullptr;
  host::nav::PreviewState state;
};

namespace {

struct PaneSet {
  std::vector<host::nav::PaneRecord> panes;
};

struct NavState {
  // The list owns the boxes through pointers, so a box keeps its address when the vector grows.
  std::vector<std::unique_ptr<NAV_preview_s>> boxes;
  std::map<const ZQTL_tree_manager_s*, PaneSet> panes;
};
NavState& nav_state() { return host::context().slot<NavState>(); }

// Compares addresses only and never reads through the pointer, which may belong to a deleted box.
bool alive(const NAV_preview_s* box) {
  const auto& boxes = nav_state().boxes;
  return box && std::any_of(boxes.begin(), boxes.end(), [box](const auto& b) { return b.get() == box; });
}

// The preview image of a part file: "<dir>/<sub>/<name>.jpg".
std::string part_preview(const std::string& part, const std::string& sub) {
  const std::size_t slash = part.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
  // The directory is already split off, so dots in it don't count, and only the last extension
  // goes: a/wing.v2.prt with sub img gives a/img/wing.v2.jpg.
  if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos) name.erase(dot);
  std::string image = dir;
  if (!sub.empty()) image += sub + "/";
  return image + name + ".jpg";
}

}  // namespace

NAV_preview_s* NAV_create_preview_dialog(ZQTL_tree_manager_s* manager) {
  auto box = std::make_unique<NAV_preview_s>();
  box->manager = manager;
  nav_state().boxes.push_back(std::move(box));
  return nav_state().boxes.back().get();
}

void NAV_delete_preview_dialog(NAV_preview_s* box) {
  // The list of boxes lives in the context, so without one there is nothing to search.
  if (!box || !host::has_context()) return;
  std::erase_if(nav_state().boxes, [box](const auto& b) { return b.get() == box; });
}

void NAV_preview_post_part(NAV_preview_s* box, const char* image) {
  if (!alive(box)) return;
  box->state.image = image ? image : "";
  // An image posted directly has no part file behind it, so the earlier one is dropped.
  box->state.part_file.clear();
}

void NAV_preview_part(NAV_preview_s* box, const char* part_file, const char* subdirectory) {
  // A null or empty part name leaves the current preview as it was.
  if (!alive(box) || !part_file || !*part_file) return;
  box->state.part_file = part_file;
  box->state.image = part_preview(part_file, subdirectory ? subdirectory : "");
}

void NAV_clear_preview(NAV_preview_s* box) {
  if (!alive(box)) return;
  box->state.image.clear();
  box->state.part_file.clear();
  ++box->state.clears;
}

namespace host::nav {

PreviewState preview_state(const NAV_preview_s* box) { return alive(box) ? box->state : PreviewState{}; }
int preview_box_count() { return static_cast<int>(nav_state().boxes.size()); }

std::vector<PaneRecord> panes(const ZQTL_tree_manager_s* manager) {
  auto it = nav_state().panes.find(manager);
  return it == nav_state().panes.end() ? std::vector<PaneRecord>{} : it->second.panes;
}

}  // namespace host::nav

void NAV_add_pane(ZQTL_tree_manager_s* manager, const NAV_pane_s& pane, int count, const MT_item_s* items) {
  if (!manager) return;
  auto& list = nav_state().panes[manager].panes;
  // The item records are copied, so the caller's array needn't outlive the call; a negative count
  // gives no items.
  host::nav::PaneRecord record{pane, std::vector<MT_item_s>(items, items + std::max(count, 0)), false};
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.pane.id == pane.id; });
  if (it != list.end())
    *it = std::move(record);
  else
    list.push_back(std::move(record));
}

bool NAV_show_pane(ZQTL_tree_manager_s* manager, int id) {
  auto found = nav_state().panes.find(manager);
  if (found == nav_state().panes.end()) return false;
  auto& list = found->second.panes;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.pane.id == id; });
  if (it == list.end()) return false;
  if (it->shown) return true;
  // Set before the hooks run, so a hook that shows the same pane again returns at once instead of
  // recursing.
  it->shown = true;
  // Iterates over a copy because a hook may call NAV_add_pane, which can replace this record or
  // move the vector.
  const std::vector<MT_item_s> items = it->items;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].type != MT_KIND_SETUP_HOOK || !items[i].dialog_fn) continue;
    // The index is the position among all the items, not among the hooks: hooks at 0 and 3 receive
    // 0 and 3.
    DLG_cb_data_s cb{nullptr, static_cast<int>(i)};
    items[i].dialog_fn(&cb, items[i].dialog_client, nullptr);
  }
  return true;
}
