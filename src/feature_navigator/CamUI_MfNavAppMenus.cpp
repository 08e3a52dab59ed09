// The feature navigator's menus: the main menubar's sensitivity for its
// selection, its context menu (with the "Tag" and "Use Filter" submenus) and
// the commands chosen from it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "host/cam/features.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/menubar.hpp"
#include "platform/translate.hpp"

namespace ZQS::CamUI {

namespace {

// ---------------------------------------------------------------------------
// Menubar sensitivity.

enum Flag { kTag, kF2, kCreateProcess, kValidGroups, kInformation, kExport, kFlagCount };

// Obsolete or invalid features count the same as no feature at all: a null pointer gives false,
// and so does a feature that fails either test.
bool usable_feature(const NCFEAT* feature) {
  return feature && feature->GetStatus() != NCFEAT::kStatusObsolete && feature->IsValid();
}

void sensitive(int button, bool on) { MB_set_sensitivity(MB_ask_main_menubar(), button, on); }

// The button is looked up by name because the view toggles are known here by name and not by id;
// when the lookup does not return 0, nothing is set.
void set_toggle(const char* name, bool on) {
  int button = 0;
  if (MB_ask_button_by_name(MB_ask_main_menubar(), name, &button) == 0) MB_set_toggle_state(button, on);
}

// Whether the command of that id answers CanExecute for the view; false
// when no command has it.
bool command_can_execute(const MfNavApp& app, int id, Nav::NavigatorView* view) {
  Nav::NavigatorCommand* command = app.FindCommand(id);
  return command && command->CanExecute(view, -1);
}

}  // namespace

// GetContextMenu calls this before it reads the sensitivities back from the main menubar, so the
// state written here decides which context menu rows come out greyed. Without an active view the
// menubar is left as it was.
void MfNavApp::HideByType(UI_MFNAV_view_t view) {
  Nav::NavigatorView* active = GetActiveView();
  if (!active) return;
  // The selected rows only ever switch flags off, so the walk stops once
  // every flag is off: no further row can change the answer. Without a
  // selected row every flag is off as well.
  bool f[kFlagCount];
  // Every flag starts on and each selected row can only take permissions away, so the result is
  // what the whole selection has in common and does not depend on the order of the rows.
  std::fill(std::begin(f), std::end(f), true);
  const auto all_off = [&] { return std::none_of(std::begin(f), std::end(f), [](bool on) { return on; }); };
  bool any_row = false;
  if (view == UI_MFNAV_FEATURE_VIEW) {
    // These two are off from the start in the feature view. The first row without a usable feature
    // clears the other four, so all_off() is then true and the walk ends at that row.
    f[kCreateProcess] = f[kValidGroups] = false;
    active->FindSelectedItem([&](Nav::NavigatorItem* row) {
      any_row = true;
      auto* item = dynamic_cast<MfNavItem*>(row);
      // Rows of another item type are passed over here without touching a flag, while in the other
      // views such a row switches everything off.
      if (!item || usable_feature(item->GetNcfeat())) return false;
      f[kTag] = f[kF2] = f[kInformation] = f[kExport] = false;
      return all_off();
    });
  } else {
    // Permission to create a process is only the starting value; the rows below can still withdraw
    // it.
    f[kCreateProcess] = MFM_is_allowed_to_create_process();
    active->FindSelectedItem([&](Nav::NavigatorItem* row) {
      any_row = true;
      auto* item = dynamic_cast<MfNavItem*>(row);
      if (!item) {
        // A row that is not an MfNavItem rules out every command at once, so the walk ends without
        // asking all_off().
        std::fill(std::begin(f), std::end(f), false);
        return true;
      }
      const NCFEAT* feature = item->GetNcfeat();
      if (!feature) {
        // A row without a feature may still carry geometry, and then process creation and
        // information stay possible. With neither, all six flags are off.
        f[kTag] = f[kF2] = f[kValidGroups] = f[kExport] = false;
        if (!item->GetFbmGeom()) f[kCreateProcess] = f[kInformation] = false;
        return all_off();
      }
      // Any row with a feature, usable or not, rules out process creation. Example: one geometry
      // row and one usable feature row selected together leave only kInformation on, since the
      // first clears kTag, kF2, kValidGroups and kExport and the second clears kCreateProcess.
      f[kCreateProcess] = false;
      if (!usable_feature(feature)) f[kTag] = f[kF2] = f[kValidGroups] = f[kInformation] = f[kExport] = false;
      return all_off();
    });
  }
  if (!any_row) std::fill(std::begin(f), std::end(f), false);
  sensitive(19599, true);
  sensitive(19600, true);
  sensitive(19584, f[kTag]);
  sensitive(19592, f[kF2]);
  sensitive(19595, f[kCreateProcess]);
  sensitive(19596, f[kValidGroups]);
  // This button follows its command's own answer instead of a flag; when no command has the id,
  // its sensitivity is not touched.
  if (Nav::NavigatorCommand* remove = FindCommand(19597)) sensitive(19597, remove->CanExecute(active, -1));
  sensitive(19598, f[kInformation]);
  sensitive(19603, f[kExport]);
  sensitive(19601, true);
  sensitive(19602, true);
  // Both toggles are written each time so that the previous view's toggle goes off; in the
  // assembly view both end up off.
  set_toggle("ZQ_CAM_MFNAV_FEATURE_VIEW", view == UI_MFNAV_FEATURE_VIEW);
  set_toggle("ZQ_CAM_MFNAV_GROUP_VIEW", view == UI_MFNAV_GROUP_VIEW);
  // Unlike the flags, this one is on when nothing is selected. With a selection, one of the two
  // commands being executable is enough to enable the single button 19593.
  const bool process = !any_row || command_can_execute(*this, 19593, active) ||
                       command_can_execute(*this, 19594, active);
  sensitive(19593, process);
}

// ---------------------------------------------------------------------------
// Context menu.

namespace {

// One row of a constant menu table. Separators and the end row have no label, and copy_table
// relies on the null to skip translation.
struct MenuRow {
  unsigned type;
  int id;
  const char* label;
  const char* bitmap;
};
constexpr unsigned E = TL_MENU_COMMAND, S = TL_MENU_SEPARATOR, M = TL_MENU_SUBMENU, END = TL_MENU_END;

// The ids are the ones used for the main menubar's buttons and the navigator's commands, so a
// row's id is enough to grey it or run it. Each table must close with an END row, because find_row
// and free_rows walk to it without a count.
constexpr MenuRow kNavigatorMenu[] = {
    {E, 19575, "Feature View", nullptr},
    {E, 19576, "Group View", nullptr},
    {E, 19577, "CAM Assembly View", nullptr},
    {S, 0, nullptr, nullptr},
    {E, 19612, "Show Features Only", nullptr},
    {E, 19613, "Show Feature Groups Only", nullptr},
    {E, 19614, "Show PMI", nullptr},
    {S, 0, nullptr, nullptr},
    {E, 19615, "Show Feature CSYS", "csys_display.bmp"},
    {S, 0, nullptr, nullptr},
    {E, 19578, "Find Features...", "recognize_features.bmp"},
    {E, 19579, "Teach Features...", "teach_features.bmp"},
    {M, 19580, "Tag", nullptr},
    {S, 0, nullptr, nullptr},
    {E, 19585, "Filter Settings...", "filter_create.bmp"},
    {E, 19586, "Apply Filter", nullptr},
    {M, 19587, "Use Filter", nullptr},
    {S, 0, nullptr, nullptr},
    {E, 5000, "Refresh", nullptr},
    {S, 0, nullptr, nullptr},
    {E, 19601, "Expand All", "ant_expand_all.bmp"},
    {E, 19602, "Collapse All", "ant_collapse_all.bmp"},
    {S, 0, nullptr, nullptr},
    {E, 19589, "Export to Browser", nullptr},
    {E, 19590, "Export to Spreadsheet", nullptr},
    {S, 0, nullptr, nullptr},
    {E, 19605, "Freeze Column", nullptr},
    {E, 19606, "Unfreeze Column", nullptr},
    {E, 19591, "Properties...", nullptr},
    {END, 0, nullptr, nullptr},
};
constexpr MenuRow kTagMenu[] = {
    {E, 19581, "Tag Points...", "tag_point.bmp"},
    {E, 19582, "Tag Arcs...", "tag_arc.bmp"},
    {E, 19583, "Tag Faces...", "tag_cyl_face.bmp"},
    {END, 0, nullptr, nullptr},
};
constexpr MenuRow kAssemblyMenu[] = {
    {E, 19575, "Feature View", nullptr},
    {E, 19576, "Group View", nullptr},
    {E, 19577, "CAM Assembly View", nullptr},
    {S, 0, nullptr, nullptr},
    {E, 19622, "Update", nullptr},
    {E, 19623, "Grouping...", nullptr},
    {E, 19624, "Filter Settings...", nullptr},
    {E, 19625, "Apply Filter", nullptr},
    {S, 0, nullptr, nullptr},
    {E, 19601, "Expand All", "ant_expand_all.bmp"},
    {E, 19602, "Collapse All", "ant_collapse_all.bmp"},
    {E, 19591, "Properties...", nullptr},
    {END, 0, nullptr, nullptr},
};
// The buttons asked before the menu is shown.
constexpr int kAskedButtons[] = {19575, 19576, 19578, 19579, 19581, 19582, 19583,
                                 19585, 19591, 19589, 19590, 19601, 19602};
// Or-ed into the flags of a row whose menubar button is off or cannot be read.
constexpr unsigned kGreyed = 16;
// Room for the rows that are not filters: at most two separators and the end row. Example: three
// filters, one hidden, one MCS and one other, give 3 + 2 + 1 = 6 rows in an array of 8.
constexpr int kExtraFilterRows = 5;

// A label copy in persistent memory (FreeMenu and MT_free_toolbar_as_tl_menu release it).
char* label_copy(const std::string& text) { return MfNav_persistent_text(text); }

// The rows of a table in new persistent memory, labels translated.
TL_menu_entry_s* copy_table(const MenuRow* table, std::size_t count) {
  auto* rows = static_cast<TL_menu_entry_s*>(
      CMEM_private_alloc_persistent(sizeof(TL_menu_entry_s) * count, __FILE__, __LINE__));
  for (std::size_t i = 0; i < count; ++i) {
    // The memory is raw, so each row is cleared first; this leaves the submenu null, which
    // free_rows tests, and the flags empty, which GetContextMenu later ors into.
    rows[i] = TL_menu_entry_s{};
    rows[i].type = table[i].type;
    rows[i].id = table[i].id;
    // The bitmap name still points at the table's literal, while the label needs a copy of its own
    // because the translated string is a temporary.
    rows[i].bitmap = table[i].bitmap;
    if (table[i].label) rows[i].label = label_copy(platform::translate(table[i].label));
  }
  return rows;
}

// Looks at one level only and does not enter submenus, which is why GetContextMenu searches the
// "Tag" rows separately. Returns null when the id is absent.
TL_menu_entry_s* find_row(TL_menu_entry_s* rows, int id) {
  for (TL_menu_entry_s* r = rows; r->type != TL_MENU_END; ++r)
    if (r->id == id) return r;
  return nullptr;
}

// The "Use Filter" submenu: "Hidden Features", a separator, the MCS filters
// by name, a separator when there was one, the other filters by name; each
// only where a command of its name exists.
TL_menu_entry_s* use_filter_menu(const MfNavApp& app) {
  const int count = app.GetNumberOfFilters();
  auto* rows = static_cast<TL_menu_entry_s*>(CMEM_private_alloc_persistent(
      sizeof(TL_menu_entry_s) * static_cast<std::size_t>(count + kExtraFilterRows), __FILE__, __LINE__));
  int n = 0;
  auto add_entry = [&](Nav::NavigatorFilter* filter) {
    // The row takes the id of the command that shares the filter's name, so choosing it runs that
    // command. A filter without such a command gets no row and n does not move.
    Nav::NavigatorCommand* command = app.FindCommandByName(filter->GetName());
    if (!command) return;
    rows[n] = TL_menu_entry_s{};
    rows[n].type = TL_MENU_COMMAND;
    rows[n].id = command->GetId();
    rows[n].label = label_copy(filter->GetName());
    ++n;
  };
  auto add_separator = [&] {
    rows[n] = TL_menu_entry_s{};
    rows[n].type = TL_MENU_SEPARATOR;
    ++n;
  };
  const std::string hidden = platform::translate("Hidden Features");
  std::vector<Nav::NavigatorFilter*> mcs, others;
  Nav::NavigatorFilter* hidden_filter = nullptr;
  for (int i = 0; i < count; ++i) {
    Nav::NavigatorFilter* f = app.GetFilter(i);
    // The name is tested before the type, so a filter with the translated "Hidden Features" name
    // goes to the top of the menu even if it is an MCS filter.
    if (hidden == f->GetName())
      hidden_filter = f;
    else if (dynamic_cast<MfNavMCSFilter*>(f))
      mcs.push_back(f);
    else
      others.push_back(f);
  }
  auto by_name = [](const Nav::NavigatorFilter* a, const Nav::NavigatorFilter* b) {
    // Plain byte order, so case matters: "Zone" sorts before "area".
    return std::strcmp(a->GetName(), b->GetName()) < 0;
  };
  std::sort(mcs.begin(), mcs.end(), by_name);
  std::sort(others.begin(), others.end(), by_name);
  if (hidden_filter) add_entry(hidden_filter);
  add_separator();
  for (Nav::NavigatorFilter* f : mcs) add_entry(f);
  if (!mcs.empty()) add_separator();
  for (Nav::NavigatorFilter* f : others) add_entry(f);
  rows[n] = TL_menu_entry_s{};
  rows[n].type = TL_MENU_END;
  return rows;
}

void free_rows(TL_menu_entry_s* rows) {
  for (TL_menu_entry_s* r = rows; r->type != TL_MENU_END; ++r)
    if (r->type == TL_MENU_SUBMENU && r->submenu) {
      // Submenus go first and the pointer is cleared, so that the release of the outer rows no
      // longer finds one that is already freed.
      MT_free_toolbar_as_tl_menu(r->submenu);
      r->submenu = nullptr;
    }
  MT_free_toolbar_as_tl_menu(rows);
}

}  // namespace

TL_menu_entry_s* MfNavApp::GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) {
  (void)list;
  (void)point;
  const UI_MFNAV_view_t v = GetCurrentView();
  // Must run before the sensitivities are read below, as they depend on the current selection and
  // view.
  HideByType(v);
  // Without an active view there is nothing the menu's commands could act on.
  Nav::NavigatorView* active = GetActiveView();
  if (!active) return nullptr;
  const int column = cell ? cell->column : -1;
  if (v == UI_MFNAV_ASSEMBLY_VIEW) {
    TL_menu_entry_s* rows = copy_table(kAssemblyMenu, std::size(kAssemblyMenu));
    // The assembly menu is returned straight after the update; it has no submenus and is not
    // greyed from the menubar buttons.
    return OnUpdateContextMenu(active, column, rows);
  }
  TL_menu_entry_s* rows = copy_table(kNavigatorMenu, std::size(kNavigatorMenu));
  TL_menu_entry_s* tag = find_row(rows, 19580);
  // find_row's result is used unchecked here, so kNavigatorMenu must keep its row 19580. The row
  // 19587 is relied on in the same way below.
  tag->submenu = copy_table(kTagMenu, std::size(kTagMenu));
  TL_menu_load(tag->submenu, tag + 1);
  if (GetNumberOfFilters() > 0) {
    TL_menu_entry_s* use = find_row(rows, 19587);
    use->submenu = use_filter_menu(*this);
    TL_menu_load(use->submenu, use + 1);
  }
  OnUpdateContextMenu(active, column, rows);
  if (IsDA1Open()) {
    // The rows are already built at this point and own their labels and submenus, so they are
    // released before null is returned.
    FreeMenu(rows);
    return nullptr;
  }
  int insensitive = 0;
  for (int button : kAskedButtons) {
    bool on = false;
    const bool read = MB_ask_sensitivity(MB_ask_main_menubar(), button, &on) == 0;
    TL_menu_entry_s* entry = find_row(rows, button);
    if (!entry) entry = find_row(tag->submenu, button);
    // A button that cannot be read counts as insensitive. It is counted even when no row shows it.
    if (!read || !on) {
      ++insensitive;
      if (entry) entry->flags |= kGreyed;
      continue;
    }
    if (entry && button == 19575) entry->flags |= v == UI_MFNAV_FEATURE_VIEW ? TL_MENU_CHECKED : TL_MENU_UNCHECKED;
    if (entry && button == 19576) entry->flags |= v == UI_MFNAV_GROUP_VIEW ? TL_MENU_CHECKED : TL_MENU_UNCHECKED;
  }
  // The menu is dropped only when all 13 asked buttons are insensitive; with 12 of them off it is
  // still shown.
  if (insensitive == static_cast<int>(std::size(kAskedButtons))) {
    FreeMenu(rows);
    return nullptr;
  }
  return rows;
}

void MfNavApp::FreeMenu(TL_menu_entry_s* menu) {
  // Accepts the null that GetContextMenu may return. A menu without a "Use Filter" row or submenu
  // skips the label pass and goes straight to free_rows.
  if (!menu) return;
  // The "Use Filter" labels are copies of their own: released first.
  if (TL_menu_entry_s* use = find_row(menu, 19587); use && use->submenu) {
    for (TL_menu_entry_s* r = use->submenu; r->type != TL_MENU_END; ++r) {
      if (!r->label) continue;
      CMEM_private_delete_object(const_cast<char*>(r->label));
      r->label = nullptr;
    }
  }
  free_rows(menu);
}

// ---------------------------------------------------------------------------
// Menu choices.

void MfNavApp::OnMenuCommand(TL_tree_list* list, TL_cell_t* cell, int id, void* item_object) {
  (void)list;
  // The navigator's own commands come first. An id that OnCommand does not take is passed on to
  // the main menubar's button of the same id, and only the MCS scope has more to do after that.
  if (OnCommand(id, cell, item_object)) return;
  MB_activate_button(MB_ask_main_menubar(), id);
  constexpr int kMcsScope = 19611;
  if (id != kMcsScope) return;
  std::uint32_t current = 0;
  if (MFM_ask_filter_mcs(&current) != 0) return;
  // The item the menu was asked on, whose object is the MCS chosen.
  const auto* item = static_cast<const Nav::NavigatorItem*>(item_object);
  // Without an item, or with an item that has no object, the tag is 0, which means no MCS scope.
  const std::uint32_t tag = item && item->GetObject() ? item->GetObject()->GetTag() : 0;
  // Choosing the scope already in force leaves no undo mark behind.
  if (tag == current) return;
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_INVISIBLE, "Set MCS Scope");
  if (mark == UNDO_kNoMark) ERROR_raise(UNDO_kBadRequest, __FILE__, __LINE__, "MCS Scope cannot set mark");
  if (MFM_set_filter_mcs(tag) != 0) {
    // The scope was not changed, so the mark set for it is removed again and the filter below
    // keeps its state.
    UNDO_ZQ_delete_mark(mark, nullptr);
    return;
  }
  // The "MCS" filter is active exactly while a scope is set: a nonzero tag turns it on, 0 turns it
  // off.
  if (Nav::NavigatorFilter* filter = FindFilter("MCS")) filter->SetIsActive(tag != 0);
}

}  // namespace ZQS::CamUI
