// The rows of the feature view and the feature-group view: how a feature,
// part, PMI, parameter-object or feature-group row looks (icon, state,
// tooltip), what its menu offers, whether it may be renamed, dragged or
// dropped on, and what a drop does.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Cam_AttributeValueUtils.hpp"
#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "framework/CamUI_Schema.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/geom/assembly.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/pmi.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/occurrence.hpp"
#include "host/geom/update.hpp"
#include "host/journal.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "platform/translate.hpp"

namespace ZQS::CamUI {

namespace {

// State codes of feature rows and their icons.
constexpr int kStateNone = 0;
// GetItemState also gives this code to a feature whose record is suppressed or whose
// FREC_ask_parms_of_frec value is not zero.
constexpr int kStateNoRecord = 1;
constexpr int kStateRecordActive = 2;
constexpr int kStateInactive = 10;
constexpr int kShowVolumeId = 19617;
// The change flag an accepted rename logs.
constexpr int kNameChanged = 262144;
// The FPG_ask_match result that selects the "not_match" icons, both for feature rows and for
// process rows.
constexpr int kNotMatching = 2;
// Menu-row flags of the tree list: entries that cannot be chosen now.
constexpr unsigned kMenuBusy = 16;
// A separate bit from kMenuBusy, so an entry can carry both: 16 and 64 together give 80.
constexpr unsigned kMenuInsensitive = 64;
// The menubar buttons whose sensitivity the feature rows' menus follow, in order.
constexpr int kSensitivityIds[] = {19596, 19584, 19592, 19595, 19598, 19603};
// The entries withheld while another dialog or a navigator command is running.
constexpr int kBusyIds[] = {19599, 19600, 19596, 19604, 19584, 19592, 19595, 19598, 19603, 19597};
// The entries a parameter-object row's menu never offers.
constexpr int kParamWithheldIds[] = {19596, 19584, 19603, 19595};

// The cut-volume preview: ZQII_CAM_CUT_VOLUME_PREVIEW enabled.
bool preview_on() { return UI_MFNAV_env_enabled("ZQII_CAM_CUT_VOLUME_PREVIEW"); }

// Gives null for a missing item and for a row of some other navigator, so callers test the result
// before use.
MfNavApp* app_of(const Nav::NavigatorItem* item) {
  return item ? dynamic_cast<MfNavApp*>(item->GetNavigator()) : nullptr;
}

char* persistent_text(const std::string& text) { return MfNav_persistent_text(text); }

bool is_feature_group(const OM::Object* object) {
  return CAM_is_of_class(dynamic_cast<const PARAM*>(object), CAM_CLASS_FBM_GEOM);
}

// Goes by the row's stored feature, not by its object, and gives null for rows of other classes.
NCFEAT* feature_of(Nav::NavigatorItem* item) {
  auto* row = dynamic_cast<MfNavItem*>(item);
  return row ? row->GetNcfeat() : nullptr;
}

// Sets (or clears) a flag on every row of the menu with the id, walking
// into linked tables up to the end row.
void set_menu_flag(TL_menu_entry_s* menu, int id, unsigned flag, bool on) {
  for (TL_menu_entry_s* e = menu; e; e = TL_menu_next(e)) {
    // An end row with a submenu links to a further table, so the walk stops only at an end row
    // without one. The id test below skips the linking rows themselves.
    if (e->type == TL_MENU_END && !e->submenu) break;
    if (e->id != id || e->type == TL_MENU_END) continue;
    // The other bits stay as they are: clearing 64 in flags of 80 leaves 16.
    e->flags = on ? (e->flags | flag) : (e->flags & ~flag);
  }
}

// The right-click rule: a row that is not selected becomes the selection
// alone; a selected row keeps the selection as it is.
void right_click_select(TL_tree_list* list, TL_cell_t* cell) {
  if (!list || !cell || !cell->item || !TL_is_item(list, cell->item)) return;
  if (TL_ask_item_state(list, cell->item, TL_STATE_SELECTED)) return;
  TL_select_item(list, cell->item, TL_SELECT_ONLY);
}

// The view's menu for an item, with the navigator's command marks.
TL_menu_entry_s* view_menu(Nav::NavigatorItem* item, TL_tree_list* list, TL_cell_t* cell) {
  // The view supplies the entries, then the navigator's commands update them. Callers set their
  // own flags on the result afterwards, so those flags have the last word.
  Nav::NavigatorView* view = item->GetView();
  if (!view) return nullptr;
  TL_menu_entry_s* menu = view->GetContextMenu(list, cell);
  if (menu && item->GetNavigator())
    item->GetNavigator()->OnUpdateContextMenu(view, cell ? cell->column : -1, menu);
  return menu;
}

// Group changes go through the journalled interface rather than straight to the group. If the
// interface, group or feature is missing, nothing happens and the caller is not told.
void journal_group_change(PARAM* group, const NCFEAT* feature, bool add) {
  auto* groups = dynamic_cast<CAM::FeatureGeometryGroup*>(
      JAM::ClassInitializer::GetJournalledInterface("CAM.FeatureGeometryGroup"));
  if (!groups || !group || !feature) return;
  if (add)
    groups->AddFeature(group, feature->GetTag());
  else
    groups->RemoveFeature(group, feature->GetTag());
}

// The navigator's views show a feature the user changed through a row: after
// a drop (`regrouped`) the group view places the feature's rows again under
// the groups that now hold it (the dragged row goes with the old ones); every
// view sets the cells of its rows of the feature again; each view that shows
// the feature is drawn again.
void show_feature_change(const Nav::NavigatorItem* row, NCFEAT* feature, bool regrouped) {
  Nav::Navigator* navigator = row ? row->GetNavigator() : nullptr;
  if (!navigator || !feature) return;
  for (int i = 0; i < navigator->GetNumberOfViews(); ++i) {
    Nav::NavigatorView* view = navigator->GetView(i);
    // Views without a tree or without a row for the feature are left alone.
    if (!view || !view->GetTreeList() || !view->GetItem(feature)) continue;
    if (regrouped && dynamic_cast<MfNavFeatureGroupView*>(view)) {
      // The feature is taken out and added again because its groups may have changed. Rows of the
      // feature held by a caller may be destroyed here and must not be used afterwards.
      view->RemoveItem(feature);
      view->AddItem(feature);
    }
    // The items are fetched after the regrouping, so the new rows get their cells set too. One
    // feature can have several rows, for instance one under each group that holds it.
    for (Nav::NavigatorItem* item : view->GetItems())
      if (item->GetObject() == feature) view->UpdateColumns(item);
    view->Redraw();
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// MfNavItem

void MfNavItem::InitCreate(Nav::NavigatorView* view, Nav::NavigatorItem* parent, const char* text) {
  // A text row stands for no object, so both the feature and the group start out null.
  Nav::NavigatorItem::InitCreate(view, parent, text);
  SetNavigator(view ? view->GetNavigator() : nullptr);
  SetFbmGeom(nullptr);
  SetNcfeat(nullptr);
}

void MfNavItem::InitCreate(OM::Object* object, Nav::NavigatorView* view, Nav::NavigatorItem* parent) {
  // The two fields are cleared before the base class initialises the row. Clearing them
  // afterwards, as the text variant does, would wipe anything SetObject stores during that call.
  SetFbmGeom(nullptr);
  SetNcfeat(nullptr);
  Nav::NavigatorItem::InitCreate(object, view, parent);
  SetNavigator(view ? view->GetNavigator() : nullptr);
}

// Each branch sets its own field and leaves the other alone. A row given a group first and a
// feature next therefore keeps both, which is how a feature row can know the group it sits under;
// the drop and tooltip code relies on that pair.
void MfNavItem::SetObject(OM::Object* object) {
  if (auto* feature = dynamic_cast<NCFEAT*>(object))
    SetNcfeat(feature);
  else if (is_feature_group(object))
    SetFbmGeom(static_cast<PARAM*>(object));
  Nav::NavigatorItem::SetObject(object);
}

// The null test keeps a row without an object from matching a search for null.
bool MfNavItem::HasObject(const OM::Object* object) { return object && Nav::NavigatorItem::HasObject(object); }

std::string MfNavItem::GetItemIcon() {
  const NCFEAT* feature = GetNcfeat();
  if (!feature) return {};
  const Nav::NavigatorItem* parent = GetParent();
  const auto* process = parent ? dynamic_cast<const PARAM*>(parent->GetObject()) : nullptr;
  // The special icons apply when the parent row is a feature process that this feature does not
  // match. The status then picks the icon: 2 gives "feat_changed_not_match", while 5 is out of
  // range and gives no icon. In other cases the feature names its own status icon.
  if (CAM_is_of_class(process, CAM_CLASS_FEATURE_PROCESS_GEOMETRY) && FPG_ask_match(process, feature) == kNotMatching) {
    static const char* const kNotMatchingIcons[] = {"checkgreen_not_match", "checkgreen_not_match",
                                                    "feat_changed_not_match", "feat_updated_not_match",
                                                    "feat_delete_not_match"};
    const int status = feature->GetStatus();
    return status >= 0 && status <= 4 ? kNotMatchingIcons[status] : "";
  }
  return feature->GetStatusIconName();
}

// The tests run by precedence. An inactive feature gives 10 whether or not the preview is on; an
// active one gives 0 with the preview off. With it on, a feature with a record whose suppress flag
// and parameters are both zero gives 2, and any other gives 1.
int MfNavItem::GetItemState() {
  const NCFEAT* feature = GetNcfeat();
  if (!feature || !dynamic_cast<const NCFEAT*>(GetObject())) return kStateNone;
  if (!feature->IsActive()) return kStateInactive;
  if (!preview_on()) return kStateNone;
  const std::uint32_t record = feature->GetFeatureRecord();
  if (!record) return kStateNoRecord;
  return FREC_ask_suppress_flag(record) == 0 && FREC_ask_parms_of_frec(record) == 0 ? kStateRecordActive
                                                                                     : kStateNoRecord;
}

// The inactive symbol does not depend on the preview. Other states share one checkbox icon, shown
// while the preview is on; with it off, null means no state icon.
char* MfNavItem::GetStateIconName(int state) {
  if (state == kStateInactive) return persistent_text("inactive_warning_symbol");
  return preview_on() ? persistent_text("checkbox_unchecked") : nullptr;
}

void MfNavItem::OnStateChange(TL_tree_list* list, TL_item_s* item, unsigned old_state, unsigned new_state) {
  (void)list;
  (void)item;
  (void)old_state;
  (void)new_state;
  // A click on the state box shows the feature's volume, through a command made for the click.
  Nav::NavigatorCommand* show = MfNav_create_command<MfNavShowFeatureVolume>(GetView(), kShowVolumeId, "Show Volume");
  // Holds the command made above until the method returns, so it must stay in scope across
  // Execute.
  const OM_owned_ptr<Nav::NavigatorCommand> deleter(show);
  show->Execute(GetView(), -1, this);
}

// The whole selection is checked, not just the row under the pointer: one selected row without a
// feature forbids the drag. An empty selection passes.
int MfNavItem::IsDragAllowed(TL_tree_list* list, TL_cell_t* cell) {
  (void)cell;
  if (!list) return 0;
  for (TL_item_s* r = TL_ask_first_selected_item(list); r; r = TL_ask_next_selected_item(list, r)) {
    auto* row = dynamic_cast<MfNavItem*>(TL_ask_item_data(list, r));
    if (!row || !row->GetNcfeat()) return 0;
  }
  return 1;
}

// The target is the group stored on this row, so a feature row accepts a drop on behalf of the
// group it belongs to. A row without a group refuses.
bool MfNavItem::CanDropItem(Nav::NavigatorItem* item) {
  const NCFEAT* feature = feature_of(item);
  PARAM* group = GetFbmGeom();
  return feature && group && FBM_geom_accepts_feature(group, feature);
}

// Moves the feature from the dragged row's group to this row's group. Both groups must be known,
// or nothing changes. The feature and groups are read into locals first because the dragged row
// does not survive the refresh.
bool MfNavItem::DropItem(Nav::NavigatorItem* item) {
  auto* dragged = dynamic_cast<MfNavItem*>(item);
  NCFEAT* feature = dragged ? dragged->GetNcfeat() : nullptr;
  PARAM* from = dragged ? dragged->GetFbmGeom() : nullptr;
  PARAM* to = GetFbmGeom();
  if (!feature || !from || !to) return false;
  journal_group_change(from, feature, false);
  journal_group_change(to, feature, true);
  show_feature_change(this, feature, true);  // the dragged row is gone now
  return true;
}

void* MfNavItem::OnBeginLabelEdit(TL_tree_list* list, TL_cell_t* cell) {
  (void)list;
  // Only the address matters: a non-null result allows the edit and null forbids it. Being static,
  // it stays valid after the return.
  static int allowed = 1;
  const NCFEAT* feature = GetNcfeat();
  // Renaming is limited to the first column and to active features that are not obsolete.
  if (!cell || cell->column != 0 || !feature || !feature->IsActive() || feature->GetStatus() == NCFEAT::kStatusObsolete)
    return nullptr;
  return &allowed;
}

int MfNavItem::OnEndLabelEdit(TL_tree_list* list, TL_cell_t* cell, const char* text) {
  (void)list;
  (void)cell;
  NCFEAT* feature = GetNcfeat();
  if (!feature || !text) return TL_LABEL_EDIT_REFUSED;
  const std::string name = text;
  // This must come before the search for duplicates: the feature itself may be among the part's
  // features, and an unchanged name would then be refused as already used.
  if (name == feature->GetName()) return TL_LABEL_EDIT_ACCEPTED;
  for (const NCFEAT* other : MFM_ask_features_of_part(CONTEXT_ask_user_root_part())) {
    // The comparison is exact, so names that differ only in case do not count as duplicates here.
    if (other->GetName() != name) continue;
    mtErrorDialog(platform::translate("Feature Name"),
                  {platform::translate("This feature name is already used."), platform::translate("Enter a unique name.")});
    return TL_LABEL_EDIT_REFUSED;
  }
  auto* features = dynamic_cast<CAM::CAMFeature*>(JAM::ClassInitializer::GetJournalledInterface("CAM.CAMFeature"));
  if (!features) return TL_LABEL_EDIT_REFUSED;
  try {
    features->SetName(feature, name);
  } catch (const host::Error&) {
    // The core's name check refused the text: the row keeps its name.
    return TL_LABEL_EDIT_REFUSED;
  }
  // Reached once the core has accepted the name. The change is logged before the update runs, and
  // the rows are refreshed last so that they show the updated feature. No regrouping is needed,
  // since a rename leaves the groups alone.
  UPDATE_log_object_changed(feature->GetTag(), kNameChanged);
  UPDATE_do_update_hidden();
  show_feature_change(this, feature, false);
  return TL_LABEL_EDIT_ACCEPTED;
}

TL_menu_entry_s* MfNavItem::GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) {
  (void)point;
  MfNavApp* app = app_of(this);
  const UI_MFNAV_view_t current = app ? app->GetCurrentView() : UI_MFNAV_FEATURE_VIEW;
  // The selection is settled before the menu is requested, so a click on an unselected row builds
  // the menu with that row as the selection.
  right_click_select(list, cell);
  TL_menu_entry_s* menu = view_menu(this, list, cell);
  if (app) app->HideByType(current);
  if (!menu) return nullptr;
  // While a dialog is open the listed entries are marked busy and the method returns at once, so
  // the menubar's sensitivity is not consulted.
  if (MT_is_dialog_open() || (app && app->IsDA1Open())) {
    for (int id : kBusyIds) set_menu_flag(menu, id, kMenuBusy, true);
    return menu;
  }
  for (int id : kSensitivityIds) {
    bool sensitive = false;
    const bool read = MB_ask_sensitivity(MB_ask_main_menubar(), id, &sensitive) == 0;
    // An entry whose sensitivity cannot be read is treated as insensitive. The flag is also
    // cleared here when the button is sensitive, so the entry follows the menubar both ways.
    set_menu_flag(menu, id, kMenuInsensitive, !read || !sensitive);
  }
  return menu;
}

// A row with a group lists operations with events, falling back to the feature's status text in
// the first column when there are none. A row without a group has a tooltip in the first column
// alone.
char* MfNavItem::GetTooltipText(TL_tree_list* list, TL_cell_t* cell) {
  NCFEAT* feature = GetNcfeat();
  if (!feature || !cell) return nullptr;
  std::string tip;
  if (PARAM* group = GetFbmGeom()) {
    // Each events column lists the operations with events of its own kind.
    const char* title = list && cell->column >= 0 && cell->column < TL_ask_column_count(list)
                            ? TL_ask_column_title(list, cell->column)
                            : "";
    // The kind follows from the translated column title: "Start Events" gives 5, and every other
    // column, the first included, gives 6. Renaming that column without changing the text here
    // would switch its tooltip to kind 6.
    const int kind = platform::translate("Start Events") == title ? 5 : 6;
    for (std::uint32_t op : MFM_ask_operations_with_udes(feature, group, kind)) {
      const PARAM* operation = CSO_ask_object_of_tag(op);
      const std::string name = operation ? operation->name() : std::string();
      // One operation goes on each line, so "A" and "B" become "A", a line break and "B".
      tip = tip.empty() ? name : tip + "\n" + name;
    }
    if (tip.empty() && cell->column == 0) tip = feature->GetStatusText();
  } else if (cell->column == 0) {
    tip = feature->GetStatusText();
  }
  return persistent_text(tip);
}

// ---------------------------------------------------------------------------
// MfNavPartItem

std::string MfNavPartItem::GetItemIcon() {
  // Anything that is not a part occurrence, a row without an object included, gets the plain
  // "piecepart" icon.
  const tag_t occurrence = GetObject() ? GetObject()->GetTag() : NULL_TAG;
  if (occurrence == NULL_TAG || !OCC_is_part_occurrence(occurrence)) return "piecepart";
  const bool assembly = !OCC_ask_children_of_part_occ(occurrence, 0).empty();
  // Suppression is tested before visibility, so a suppressed component shows its suppressed icon
  // whether or not its geometry is visible.
  if (ASSY_is_part_occ_suppressed(occurrence)) return assembly ? "assypartsuppressed" : "piecepartsuppressed";
  const bool visible = ASSY_is_geom_visible(occurrence);
  if (assembly) return visible ? "assypart" : "assypartnl";
  return visible ? "piecepart" : "piecepartnl";
}

TL_menu_entry_s* MfNavPartItem::GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) {
  (void)point;
  right_click_select(list, cell);
  // Static because the caller goes on using the returned table after this method ends. The end row
  // without a submenu closes it.
  static TL_menu_entry_s menu[] = {
      {TL_MENU_COMMAND, 0, 19578, "Find Features...", "recognize_features.bmp", nullptr},
      {TL_MENU_END, 0, 0, nullptr, nullptr, nullptr},
  };
  ZQTL_load_and_translate_menu(menu);
  return menu;
}

void MfNavPartItem::OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) {
  HOST_ASSERT_TEXT(GetView() && GetView()->GetTreeList() == list, "GetView()->GetTreeList() == tree");
  // A part or a component is selected in the graphics window with its row.
  const OM::Object* object = GetObject();
  Nav::Navigator* navigator = GetView() ? GetView()->GetNavigator() : nullptr;
  if (navigator && object && (dynamic_cast<const PART_part*>(object) || OCC_is_part_occurrence(object->GetTag()))) {
    if (selected)
      navigator->SelectObject(object);
    else
      navigator->DeselectObject(object);
  }
  // The row is checked again after the navigator calls above, and its state is set only if the
  // list still knows it.
  if (!list || !cell || !cell->item || !TL_is_item(list, cell->item)) return;
  // The last argument is the mask: just the selected bit changes, set or cleared according to the
  // value before it.
  TL_set_item_state(list, cell->item, selected ? TL_STATE_SELECTED : 0u, TL_STATE_SELECTED);
}

// ---------------------------------------------------------------------------
// MfNavPMIItem

int MfNavPMIItem::IsDragAllowed(TL_tree_list* list, TL_cell_t* cell) {
  (void)list;
  (void)cell;
  // The rows of this class cannot be dragged, whatever the selection holds.
  return 0;
}

// ---------------------------------------------------------------------------
// MfNavParamItem

std::string MfNavParamItem::GetItemIcon() {
  auto* object = dynamic_cast<PARAM*>(GetObject());
  return object ? UI_ZID_arssion_ask_default_icon(object) : "";
}

void MfNavParamItem::OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) {
  Nav::NavigatorItem::OnSelected(list, cell, selected);
  auto* object = dynamic_cast<PARAM*>(GetObject());
  if (!object) return;
  // The object is displayed when it is the sole selected row. Deselecting it, or selecting it
  // along with others, refreshes the display instead. The base class runs first, so the count is
  // taken after its handling of the selection.
  if (selected && GetView() && GetView()->GetSelectedItems().size() == 1)
    PARAM_display(object, PARAM_DISPLAY_SHOW);
  else
    DSS_REFRSH_refresh_display();
}

TL_menu_entry_s* MfNavParamItem::GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) {
  (void)point;
  right_click_select(list, cell);
  MfNavApp* app = app_of(this);
  TL_menu_entry_s* menu = view_menu(this, list, cell);
  // Runs before the null test, so the types are hidden for the current view even when there is no
  // menu to show.
  if (app) app->HideByType(app->GetCurrentView());
  if (!menu) return nullptr;
  // Applied last and without regard to the menubar, so these entries stay insensitive even when
  // their buttons are available.
  for (int id : kParamWithheldIds) set_menu_flag(menu, id, kMenuInsensitive, true);
  return menu;
}

// Among these rows, just the view's unused group takes a drop, and it refuses a feature that is
// already one of its direct children.
bool MfNavParamItem::CanDropItem(Nav::NavigatorItem* item) {
  auto* view = dynamic_cast<MfNavFeatureGroupView*>(GetView());
  const NCFEAT* feature = item ? dynamic_cast<const NCFEAT*>(item->GetObject()) : nullptr;
  if (!feature || !view || view->GetUnusedGroupItem() != this || !GetTreeItem()) return false;
  TL_tree_list* list = view->GetTreeList();
  for (TL_item_s* r = TL_ask_first_child(list, GetTreeItem()); r; r = TL_ask_next_sibling(list, r)) {
    auto* child = dynamic_cast<Nav::NavigatorItem*>(TL_ask_item_data(list, r));
    if (child && child->GetObject() == feature) return false;
  }
  return true;
}

bool MfNavParamItem::DropItem(Nav::NavigatorItem* item) {
  HOST_ASSERT_TEXT(item != nullptr, "pItem != NULL");
  auto* dragged = dynamic_cast<MfNavItem*>(item);
  NCFEAT* feature = dragged ? dragged->GetNcfeat() : nullptr;
  auto* view = dynamic_cast<MfNavFeatureGroupView*>(GetView());
  if (!feature || !view || view->GetUnusedGroupItem() != this) return false;
  // The count is taken before the removal and still includes the group being left. With two
  // groups, one remains after the drop, so the user is told that the feature will not appear as
  // unused; with one, there is no message. The removal goes ahead either way.
  if (MFM_ask_groups_of_feature(feature).size() > 1)
    MT_user_controlled_message(
        "CAM_MFN_DragAndDrop", 2, platform::translate("Drag & Drop").c_str(),
        platform::translate("The feature is not added to the Unused Items group because it is still used in another "
                        "feature group.")
            .c_str());
  // Nothing is added anywhere: dropping on the unused group means leaving the old group. A dragged
  // row without a group changes nothing, though the rows are still refreshed.
  if (PARAM* from = dragged->GetFbmGeom()) journal_group_change(from, feature, false);
  show_feature_change(this, feature, true);  // the dragged row is gone now
  return true;
}

// ---------------------------------------------------------------------------
// MfNavFeatureProcessItem

int MfNavFeatureProcessItem::GetProcessState() {
  // The result is a state code that GetStateIconName turns into an icon. A plain geometry group
  // gives 15 without further tests, and an object that is not a feature process either gives -1,
  // for which there is no icon.
  auto* object = dynamic_cast<PARAM*>(GetObject());
  if (object && PARAM_ask_class_id(object) == CAM_CLASS_FBM_GEOM) return 15;
  if (!CAM_is_of_class(object, CAM_CLASS_FEATURE_PROCESS_GEOMETRY)) return -1;
  const int state = FPG_ask_state(object);
  // Starting at 1 makes a process without features count as matching.
  int match = 1;
  for (unsigned int tag : FBM_geom_ask_features(object)) {
    const NCFEAT* feature = MFM_ask_feature(tag);
    match = FPG_ask_match(object, feature);
    // One feature that does not match settles the result for the whole process, so the loop stops
    // before a later feature can overwrite it.
    if (match == kNotMatching) break;
  }
  // State 2 with match 1 gives 16, and with match 2 gives 18. For other states the same matches
  // give 15 and 17.
  if (state == 2) return match == 1 ? 16 : 18;
  return match != 1 ? 17 : 15;
}

char* MfNavFeatureProcessItem::GetStateIconName(int state) {
  switch (state) {
    case 15: return persistent_text("checkgreen");
    case 16: return persistent_text("question");
    case 17: return persistent_text("checkgreen_not_match");
    case 18: return persistent_text("featprocess_suspect_not_match");
    default: return nullptr;
  }
}

bool MfNavFeatureProcessItem::CanDropItem(Nav::NavigatorItem* item) {
  const OM::Object* object = item ? item->GetObject() : nullptr;
  auto* group = dynamic_cast<PARAM*>(GetObject());
  // The row's object must be a feature group that itself accepts the feature; the view is checked
  // later, in DropItem.
  return dynamic_cast<const NCFEAT*>(object) && is_feature_group(group) && FBM_geom_accepts_feature(group, object);
}

bool MfNavFeatureProcessItem::DropItem(Nav::NavigatorItem* item) {
  HOST_ASSERT_TEXT(item != nullptr, "pItem != NULL");
  auto* dragged = dynamic_cast<MfNavItem*>(item);
  NCFEAT* feature = dragged ? dragged->GetNcfeat() : nullptr;
  if (!feature || !dynamic_cast<MfNavFeatureGroupView*>(GetView())) return false;
  auto* target = dynamic_cast<PARAM*>(GetObject());
  HOST_ASSERT_TEXT(is_feature_group(target), "pTargetGeom != NULL");
  // Tested again after the assertion, so that a row of another kind changes nothing: this comes
  // before the feature is taken out of its old group.
  if (!is_feature_group(target)) return false;
  // The old group is optional here, unlike in the feature row's drop, so a feature dragged from a
  // row without a group is simply added to this one.
  if (PARAM* from = dragged->GetFbmGeom()) journal_group_change(from, feature, false);
  journal_group_change(target, feature, true);
  show_feature_change(this, feature, true);  // the dragged row is gone now
  return true;
}

char* MfNavFeatureProcessItem::GetTooltipText(TL_tree_list* list, TL_cell_t* cell) {
  (void)list;
  auto* group = dynamic_cast<PARAM*>(GetObject());
  if (!is_feature_group(group) || !cell || cell->column != 0) return persistent_text("");
  std::string tip;
  // Starts a criterion's entry. The first has a space after the colon and later ones do not: an
  // integer A of 5 and a real B of 2.5 at two decimals give "A: 5", a line break and "B:2.50".
  auto append_name = [&tip](const std::string& name) {
    if (tip.empty())
      tip = name + ": ";
    else
      tip += "\n" + name + ":";
  };
  int decimals = JAX_PART_USER_INTERFACE_PREFS_get_dialog_box_decimal_places();
  // A negative preference falls back to 10 decimals.
  if (decimals < 0) decimals = 10;
  for (const Cam::IAttribute* criterion : FBM_geom_ask_classification_criteria(group)) {
    if (!criterion->IsAdmitted()) continue;
    const int type = criterion->GetType();
    // The name goes in before the value is read, so a criterion whose value cannot be read still
    // shows its name. Text criteria are left out here because their branch below writes the value
    // alone, and an empty text adds nothing.
    if (type != Cam::kAttributeText) append_name(criterion->GetName());
    char buffer[64];
    if (int i = 0; type == Cam::kAttributeInteger && Cam::AttributeValueUtils::GetInteger(criterion, &i)) {
      std::snprintf(buffer, sizeof buffer, "%d", i);
      tip += buffer;
    } else if (double d = 0; type == Cam::kAttributeReal && Cam::AttributeValueUtils::GetReal(criterion, &d)) {
      // Capping at 30 decimals leaves room in the 64 characters for a sign, the point and over 30
      // digits before it. A longer number is cut off by snprintf, not written past the buffer.
      std::snprintf(buffer, sizeof buffer, "%.*f", std::min(decimals, 30), d);
      tip += buffer;
    } else if (bool b = false; type == Cam::kAttributeLogical && Cam::AttributeValueUtils::GetLogical(criterion, &b)) {
      tip += b ? "TRUE" : "FALSE";
    } else if (std::string s; type == Cam::kAttributeText && Cam::AttributeValueUtils::GetText(criterion, &s) &&
                              !s.empty()) {
      // A text criterion shows its value without its name.
      tip = tip.empty() ? s + ":" : tip + "\n" + s + ":";
    }
  }
  return persistent_text(tip);
}

// ---------------------------------------------------------------------------
// Factories of the rows the levels make.

MfNavItem* MfNavItemFactory::Create(Nav::NavigatorView* view, Nav::NavigatorItem* parent, const char* text) {
  return UI_CAM_create_initialised<MfNavItem>(MfNavItem::ThisClassId,
                                              [&](MfNavItem* item) { item->InitCreate(view, parent, text); });
}

MfNavItem* MfNavItemFactory::Create(OM::TaggedObject* object, Nav::NavigatorView* view, Nav::NavigatorItem* parent) {
  return UI_CAM_create_initialised<MfNavItem>(MfNavItem::ThisClassId,
                                              [&](MfNavItem* item) { item->InitCreate(object, view, parent); });
}

template <class Item>
Item* MfNavObjectItemFactory<Item>::Create(OM::Object* object, Nav::NavigatorView* view, Nav::NavigatorItem* parent) {
  // The qualified call picks the base class's InitCreate even where Item declares or inherits
  // another one. These rows therefore skip the feature and group setup that MfNavItem does in its
  // own InitCreate.
  return UI_CAM_create_initialised<Item>(Item::ThisClassId, [&](Item* item) {
    item->Nav::NavigatorItem::InitCreate(object, view, parent);
  });
}
// The template's body is defined in this source file, so other files can link only against the
// instantiations made here. A new row class made through this factory needs its own line.
template struct MfNavObjectItemFactory<MfNavPartItem>;
template struct MfNavObjectItemFactory<MfNavPMIItem>;
template struct MfNavObjectItemFactory<MfNavParamItem>;
template struct MfNavObjectItemFactory<MfNavFeatureProcessItem>;

}  // namespace ZQS::CamUI
