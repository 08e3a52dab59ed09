// The navigator framework's preview box beside a navigator's window, and the
// panes a navigator adds below its tree lists.
//
// The preview box shows one picture at a time: an image file posted to it,
// or the preview of a part file (the part's image in a subdirectory beside
// the part, "<dir>/<sub>/<part name>.jpg"). It keeps what it shows for the
// host to read back.
#pragma once

#include <string>
#include <vector>

#include "host/toolkit/items.hpp"

struct ZQTL_tree_manager_s;

struct NAV_preview_s;

NAV_preview_s* NAV_create_preview_dialog(ZQTL_tree_manager_s* manager);
void NAV_delete_preview_dialog(NAV_preview_s* box);
// Shows the image file (as given); an empty path clears the box.
void NAV_preview_post_part(NAV_preview_s* box, const char* image);
// Shows the preview of a part file: its image in the subdirectory beside it.
void NAV_preview_part(NAV_preview_s* box, const char* part_file, const char* subdirectory);
void NAV_clear_preview(NAV_preview_s* box);

namespace host::nav {
struct PreviewState {
  std::string image;      // what the box shows; "" when it is clear
  std::string part_file;  // the part whose preview it shows ("" for a posted image)
  int clears = 0;         // how often it was cleared
};
// What the box shows; null box: an empty state.
PreviewState preview_state(const NAV_preview_s* box);
// The preview boxes alive in this context.
int preview_box_count();
}  // namespace host::nav

// A pane below a navigator's tree lists: an id, a label, a name, flags and a
// small item dialog whose creation hooks (items of kind 31) run when the
// pane is first shown.
struct NAV_pane_s {
  int id = 0;
  int dialog = 0;  // the id its dialog's attributes are made for
  std::string label;
  std::string name;
  unsigned flags = 0;
};
// Adds the pane with a copy of its items (the manager keeps them); a pane
// whose id the manager has already is replaced.
void NAV_add_pane(ZQTL_tree_manager_s* manager, const NAV_pane_s& pane, int count, const MT_item_s* items);
// Shows the pane: the first time, the creation hooks of its items run with
// the pane's dialog data. False when the manager has no such pane.
bool NAV_show_pane(ZQTL_tree_manager_s* manager, int id);

namespace host::nav {
struct PaneRecord {
  NAV_pane_s pane;
  std::vector<MT_item_s> items;
  bool shown = false;
};
// The panes of a manager, in the order they were added.
std::vector<PaneRecord> panes(const ZQTL_tree_manager_s* manager);
}  // namespace host::nav
