// The feature navigator's "CAM Assembly" view: the current setup's
// feature-operation entries (one per operation linked to a machining feature
// in a part instance) under the manager's groups, its columns, its rows
// (selecting an entry shows its operation's path through a display-only
// copy) and its commands: Allocate, Filter Setting..., Apply Filter,
// Grouping..., Update, and the navigator's CAM Assembly View.
#include <algorithm>
#include <string>
#include <vector>

#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "feature_navigator/ui_mfnav_cam_assembly.hpp"
#include "framework/CamUI_Schema.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/multiple_parts.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/occurrence.hpp"
#include "host/geom/update.hpp"
#include "host/strings.hpp"
#include "host/toolkit/menubar.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"
#include "tools/CamUI_OntToolPathDisplay.hpp"

namespace ZQS::CamUI {

namespace {

// Serves as a key as well as a title: InitCreate registers the view under the translated text and
// ShowCamAssemblyView finds it by the same translation, so both must go through translate.
constexpr const char* kCamAssemblyViewName = "CAM Assembly";
constexpr const char* kCamAssemblyNameTitle = "Name";
constexpr std::size_t kCamAssemblyHeaderLength = 132;
constexpr int kCamAssemblyColumnKind = 4;
constexpr int kCamAssemblyStatus = 2;
// Shared by the Allocate command and the row's context menu entry; the two must agree for the menu
// choice to reach the command.
constexpr int kCamAssemblyAllocateId = 19621;
constexpr const char* kCamAssemblyDisplayCopy = "FORDISPLAYONLY";
// The parameters of a display copy that take the shared feed value, in order.
constexpr int kCamAssemblyDisplayFeeds[] = {10, 17, 11};

// Decides the availability of the view switch and of the filter, grouping and update commands, so
// these appear and disappear together.
bool cam_assembly_status() { return MultiplePartsUtils::GetStatus() == kCamAssemblyStatus; }

// The view a command works on: its own, else the one it is run with.
Nav::NavigatorView* cam_assembly_target_view(const Nav::NavigatorCommand* command, Nav::NavigatorView* view) {
  return command->GetView() ? command->GetView() : view;
}
Nav::Navigator* cam_assembly_navigator_of(const Nav::NavigatorCommand* command, Nav::NavigatorView* view) {
  // Falls back to the global navigator when there is no view, or when the view has no navigator;
  // callers still test the result for null.
  if (Nav::NavigatorView* v = cam_assembly_target_view(command, view))
    if (Nav::Navigator* navigator = v->GetNavigator()) return navigator;
  return UI_CAM_ask_MFN();
}

void cam_assembly_column_init(Nav::NavigatorColumn* column, Nav::NavigatorView* view, const char* title, bool icon) {
  column->InitCreate(view, title, kCamAssemblyColumnKind, nullptr, icon);
}

Cam::FeatureOperationEntry* cam_assembly_entry_of(const Nav::NavigatorItem* item) {
  // Null for group rows and for rows without an object, so callers can use the result as the test
  // for an operation entry.
  return item ? dynamic_cast<Cam::FeatureOperationEntry*>(item->GetObject()) : nullptr;
}

// A cast across from the entry interface to the object base, since rows store OM::Object pointers.
// A null entry gives null.
OM::Object* cam_assembly_object_of(NavUtils::IEntry* entry) { return dynamic_cast<OM::Object*>(entry); }

void cam_assembly_property_cell(Nav::NavigatorColumn* column, Nav::NavigatorItem* item, int property) {
  // Group rows are left alone because they have no entry. The property numbers used by the columns
  // are 0 instance, 1 MCS, 2 feature name, 3 operation name and 4 program, which is not the order
  // in which the columns are created.
  if (const Cam::FeatureOperationEntry* entry = cam_assembly_entry_of(item))
    column->SetItemValueText(item, entry->GetProperty(property).c_str());
}

}  // namespace

// The manager belongs to the current setup and may be null until MfNavCamAssemUpdate has created
// it, so callers check before use.
Cam::FeatureOperationManager* MfNav_assembly_manager() {
  return SETUP_ask_feature_operation_manager(SETUP_ask_current_setup());
}

// --- the view ------------------------------------------------------------------

void MfNavCamAssemblyView::InitCreate(Nav::Navigator* navigator) {
  Nav::NavigatorView::InitCreate(navigator, platform::translate(kCamAssemblyViewName).c_str());
  if (!navigator) return;
  // Each command is created with this view, so cam_assembly_target_view picks it whichever view
  // the command is run with. The ids 19622 to 19625 are those of the assembly context menu's rows.
  navigator->AddCommand(MfNavAutomaticCreateLinkedFactory::Create(this, kCamAssemblyAllocateId, "Allocate"));
  navigator->AddCommand(MfNavCamAssemFilterSettingFactory::Create(this, 19624, "Filter Setting..."));
  navigator->AddCommand(MfNavCamAssemApplyFilterFactory::Create(this, 19625, "Apply Filter"));
  navigator->AddCommand(MfNavCamAssemGroupingFactory::Create(this, 19623, "Grouping..."));
  navigator->AddCommand(MfNavCamAssemUpdateFactory::Create(this, 19622, "Update"));
}

Nav::NavigatorItem* MfNavCamAssemblyView::CreateRootItem() {
  MfNavCamAssemblyItem* root = MfNavCamAssemblyItemFactory::Create(this, nullptr, kCamAssemblyViewName);
  // Without a manager the root row keeps the null object that its InitCreate set; addGroup gives
  // it the root group later.
  if (Cam::FeatureOperationManager* manager = MfNav_assembly_manager())
    root->SetObject(cam_assembly_object_of(manager->GetGroupInterface()->GetRootGroup()));
  return root;
}

void MfNavCamAssemblyView::CreateColumns() {
  // The order of creation here is separate from the property numbers that the cells read.
  MfNavCamAssemblyNameColumnFactory::Create(this);
  MfNavCamAssemblyStatusColumnFactory::Create(this);
  MfNavCamAssemblyFeatureNameColumnFactory::Create(this);
  MfNavCamAssemblyOperationNameColumnFactory::Create(this);
  MfNavCamAssemblyInstanceColumnFactory::Create(this);
  MfNavCamAssemblyMCSColumnFactory::Create(this);
  MfNavCamAssemblyProgramColumnFactory::Create(this);
}

// No object list is needed: AddItems ignores its argument and takes the rows from the manager's
// groups.
void MfNavCamAssemblyView::LoadObjects(std::vector<OM::Object*>& objects) { objects.clear(); }

void MfNavCamAssemblyView::AddItems(const std::vector<OM::Object*>& objects) {
  (void)objects;
  Cam::FeatureOperationManager* manager = MfNav_assembly_manager();
  if (!manager) return;
  // The null item stands for the view's root row.
  addGroup(manager->GetGroupInterface()->GetRootGroup(), nullptr);
}

// Walks the groups depth first and adds each row before its children, because the children need it
// as their parent.
void MfNavCamAssemblyView::addGroup(NavUtils::IGroupEntry* group, Nav::NavigatorItem* item) {
  if (!group) return;
  if (!item) {
    item = GetRootItem();
    // The root row is given its group again on each fill, since a rebuild replaces the groups and
    // the old pointer would be stale.
    if (item) item->SetObject(cam_assembly_object_of(group));
  }
  for (int i = 0; i < group->GetChildCount(); ++i) {
    NavUtils::IEntry* child = group->GetChild(i);
    // A hidden group is skipped with everything below it. Example: a group with one visible and
    // one hidden entry gives two rows, the group and the visible entry.
    if (!child || child->IsHidden()) continue;
    MfNavCamAssemblyItem* row = MfNavCamAssemblyItemFactory::Create(this, item, child->GetName().c_str());
    // Has to come before UpdateColumns, as the column cells are read from the row's object.
    row->SetObject(cam_assembly_object_of(child));
    AddItem(row);
    if (!child->IsLeaf())
      addGroup(dynamic_cast<NavUtils::IGroupEntry*>(child), row);
    else
      UpdateColumns(row);
  }
}

void MfNavCamAssemblyView::OnObjectChanged(OM::TaggedObject* object, unsigned flags) {
  (void)flags;
  // An object already logged for deletion is not read any more, so its row is left as it is.
  if (!object || UPDATE_is_object_logged_to_delete(object->GetTag())) return;
  // Only an existing row is refreshed; a change to an object without a row does not add one.
  if (Nav::NavigatorItem* item = GetItem(object)) UpdateColumns(item);
}

// --- rows --------------------------------------------------------------------------

void MfNavCamAssemblyItem::InitCreate(Nav::NavigatorView* view, Nav::NavigatorItem* parent, const char* text) {
  Nav::NavigatorItem::InitCreate(view, parent, text);
  SetNavigator(view ? view->GetNavigator() : nullptr);
  // A new row starts without an object, so selecting it or filling its cells does nothing
  // entry-specific until the caller has set one.
  SetObject(nullptr);
}

// The path is drawn through a copy of the operation kept for display, so the real operation's
// parameters stay untouched. The copy is made once and its tag is stored in the entry, which lets
// later calls find it again.
void MfNavCamAssemblyItem::OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) {
  Nav::NavigatorItem::OnSelected(list, cell, selected);
  Cam::FeatureOperationEntry* entry = cam_assembly_entry_of(this);
  if (!entry) return;
  OntToolPathDisplay* display = nullptr;
  // Both a zero tag and a tag that no longer leads to an object end in the branch that makes a new
  // copy.
  if (PARAM* shown = entry->GetDisplayOperation() ? CSO_ask_object_of_tag(entry->GetDisplayOperation()) : nullptr) {
    display = dynamic_cast<OntToolPathDisplay*>(OPR_ask_path_display(shown));
  } else {
    PARAM* copy =
        OPR_create_display_copy(CSO_ask_object_of_tag(entry->GetOperation()), kCamAssemblyDisplayCopy, entry->GetSecondValue());
    if (!copy) return;
    // The shared feed object is put into the copy only, at indexes 10, 17 and 11.
    for (int index : kCamAssemblyDisplayFeeds) copy->set_subobject(index, CPARAM_feed_valueFactory::object());
    // Without the stored tag the next call would not find this copy and would create another.
    entry->SetDisplayOperation(copy->GetTag());
    display = OntToolPathDisplayFactory::Create(copy);
    // Attaching the display to the copy is what lets OPR_ask_path_display return it on the next
    // call.
    OPR_set_path_display(copy, display);
  }
  // Also covers a path display of another type on a stored copy, where the cast gives null.
  if (!display) return;
  if (selected)
    display->DoDisplay();
  else
    display->DeleteDisplay();
}

TL_menu_entry_s* MfNavCamAssemblyItem::GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) {
  (void)list;
  (void)cell;
  (void)point;
  // Static because the caller receives a pointer to it. All rows share the array and it is
  // refilled on each call, so it holds only until the next one. It is not persistent memory and
  // must not be passed to MfNavApp::FreeMenu.
  static TL_menu_entry_s menu[2];
  menu[0] = TL_menu_entry_s{TL_MENU_COMMAND, 0, kCamAssemblyAllocateId, "Allocate", nullptr, nullptr};
  menu[1] = TL_menu_entry_s{};
  return menu;
}

// --- columns -----------------------------------------------------------------------

void MfNavCamAssemblyNameColumn::InitCreate(Nav::NavigatorView* view) { cam_assembly_column_init(this, view, kCamAssemblyNameTitle, false); }
// The only column created with the icon flag; its cells receive "checkgreen" or "none" instead of
// readable text.
void MfNavCamAssemblyStatusColumn::InitCreate(Nav::NavigatorView* view) { cam_assembly_column_init(this, view, "Allocated", true); }
void MfNavCamAssemblyFeatureNameColumn::InitCreate(Nav::NavigatorView* view) {
  cam_assembly_column_init(this, view, "Feature Name", false);
}
void MfNavCamAssemblyOperationNameColumn::InitCreate(Nav::NavigatorView* view) {
  cam_assembly_column_init(this, view, "Operation Name", false);
}
void MfNavCamAssemblyInstanceColumn::InitCreate(Nav::NavigatorView* view) { cam_assembly_column_init(this, view, "Instance", false); }
void MfNavCamAssemblyMCSColumn::InitCreate(Nav::NavigatorView* view) { cam_assembly_column_init(this, view, "MCS", false); }
void MfNavCamAssemblyProgramColumn::InitCreate(Nav::NavigatorView* view) { cam_assembly_column_init(this, view, "Program", false); }

void MfNavCamAssemblyNameColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  if (!dynamic_cast<MfNavCamAssemblyItem*>(item)) return;
  // A row without an entry keeps the text it was created with, but the header below is still
  // brought up to date.
  if (const Cam::FeatureOperationEntry* entry = cam_assembly_entry_of(item)) SetItemValueText(item, entry->GetName().c_str());
  const Cam::FeatureOperationManager* manager = MfNav_assembly_manager();
  Nav::NavigatorView* view = GetView();
  if (!manager || !view) return;
  // The header says whether the manager's filter is applied.
  std::string header = kCamAssemblyNameTitle;
  // With the untranslated word the header reads "Name (filtered)", 15 characters, well under the
  // limit of 132 that guards against long translations.
  if (manager->IsFilterApplied()) header += " (" + platform::translate("filtered") + ")";
  if (header.size() > kCamAssemblyHeaderLength) header.resize(kCamAssemblyHeaderLength);
  // SetColumnData wants an index, so the column searches for its own position by comparing
  // pointers.
  for (int i = 0; i < view->GetNumberOfCols(); ++i)
    if (view->GetColumn(i) == this) view->SetColumnData(i, header.c_str(), Nav::NavigatorView::kColumnDataTitle);
}

void MfNavCamAssemblyStatusColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  if (const Cam::FeatureOperationEntry* entry = cam_assembly_entry_of(item))
    SetItemValueText(item, entry->IsAllocated() ? "checkgreen" : "none");
}
void MfNavCamAssemblyInstanceColumn::SetColumnItemValue(Nav::NavigatorItem* item) { cam_assembly_property_cell(this, item, 0); }
void MfNavCamAssemblyMCSColumn::SetColumnItemValue(Nav::NavigatorItem* item) { cam_assembly_property_cell(this, item, 1); }
void MfNavCamAssemblyFeatureNameColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  cam_assembly_property_cell(this, item, 2);
}
void MfNavCamAssemblyOperationNameColumn::SetColumnItemValue(Nav::NavigatorItem* item) {
  cam_assembly_property_cell(this, item, 3);
}
void MfNavCamAssemblyProgramColumn::SetColumnItemValue(Nav::NavigatorItem* item) { cam_assembly_property_cell(this, item, 4); }

// --- commands ----------------------------------------------------------------------

void MfNavCamAssemblyCommand::InitCreate(Nav::NavigatorView* view, int id, const char* label) {
  Nav::NavigatorCommand::InitCreate(view, id, label);
  SetGlobal(false);
}

bool ShowCamAssemblyView::IsChecked(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::Navigator* navigator = cam_assembly_navigator_of(this, view);
  Nav::NavigatorView* assembly = navigator ? navigator->FindView(platform::translate(kCamAssemblyViewName).c_str()) : nullptr;
  // A non-null assembly view implies a navigator, so the navigator needs no test of its own here.
  // The check is on when that view is the active one.
  return assembly && assembly == navigator->GetActiveView();
}
bool ShowCamAssemblyView::IsAvailable(Nav::NavigatorView*, int) { return cam_assembly_status(); }
bool ShowCamAssemblyView::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  Nav::Navigator* navigator = cam_assembly_navigator_of(this, view);
  if (Nav::NavigatorView* assembly =
          navigator ? navigator->FindView(platform::translate(kCamAssemblyViewName).c_str()) : nullptr)
    navigator->SetActiveView(assembly);
  // Reports success even when the view is not found; the active view then stays as it is.
  return true;
}

bool MfNavCamAssemApplyFilter::IsChecked(Nav::NavigatorView*, int) {
  const Cam::FeatureOperationManager* manager = MfNav_assembly_manager();
  return manager && manager->IsFilterApplied();
}
bool MfNavCamAssemApplyFilter::IsAvailable(Nav::NavigatorView*, int) { return cam_assembly_status(); }
// Works as a toggle: the manager's flag is read once, the group interface does the opposite of it,
// and the negated value is stored.
bool MfNavCamAssemApplyFilter::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  if (!SETUP_ask_current_setup()) return false;
  Cam::FeatureOperationManager* manager = MfNav_assembly_manager();
  if (!manager) return false;
  const bool applied = manager->IsFilterApplied();
  if (applied)
    manager->GetGroupInterface()->RemoveFilter();
  else
    manager->GetGroupInterface()->ApplyFilter();
  manager->LogForUndo();
  // Has to be set before Refresh, because the name column reads this flag for its header while the
  // rows are filled again.
  manager->SetFilterApplied(!applied);
  if (Nav::NavigatorView* v = cam_assembly_target_view(this, view)) v->Refresh();
  return true;
}

bool MfNavCamAssemFilterSetting::IsAvailable(Nav::NavigatorView*, int) { return cam_assembly_status(); }
bool MfNavCamAssemFilterSetting::DoExecute(Nav::NavigatorView*, int) {
  // Both a setup and its manager must exist before the dialog opens; MfNavCamAssemUpdate is the
  // command that creates the manager.
  if (!SETUP_ask_current_setup() || !MfNav_assembly_manager()) return false;
  // The bracket is held by scope, so it stays in place until the dialog call has returned.
  const platform::UiSpecialBracket special;
  UI_MFNAV_assembly_filters(1);
  return true;
}

bool MfNavCamAssemGrouping::IsAvailable(Nav::NavigatorView*, int) { return cam_assembly_status(); }
bool MfNavCamAssemGrouping::DoExecute(Nav::NavigatorView*, int) {
  if (!SETUP_ask_current_setup() || !MfNav_assembly_manager()) return false;
  // Lasts until the end of the method, as in the filter settings command.
  const platform::UiSpecialBracket special;
  UI_MFNAV_assembly_grouping();
  return true;
}

bool MfNavCamAssemUpdate::IsAvailable(Nav::NavigatorView*, int) { return cam_assembly_status(); }
bool MfNavCamAssemUpdate::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  SETUP* setup = SETUP_ask_current_setup();
  if (!setup) return false;
  // This command creates what is missing instead of giving up: the manager and the instance
  // manager are each made on first use and stored in the setup, so later runs and the other
  // commands find them.
  Cam::FeatureOperationManager* manager = SETUP_ask_feature_operation_manager(setup);
  if (!manager) {
    manager = Cam::FeatureOperationManagerFactory::Create(setup);
    SETUP_set_feature_operation_manager(setup, manager);
  }
  Cam::MPInstanceManager* instances = SETUP_ask_mp_instance_manager(setup);
  if (!instances) {
    instances = Cam::MPInstanceManagerFactory::Create(setup);
    SETUP_set_mp_instance_manager(setup, instances);
  }
  std::vector<Cam::MPInstanceObject> objects;
  const tag_t occurrence_part = PART_ask_occ_part_of_part(CONTEXT_ask_user_root_part());
  // The cycle starts from NULL_TAG and each call passes the previous instance. With instances A
  // and B the calls return A, then B, then NULL_TAG, which ends the loop. A part without instances
  // leaves the list empty, and the rebuild still runs.
  for (tag_t instance = OCC_cycle_instances_of_part(occurrence_part, 0, NULL_TAG); instance != NULL_TAG;
       instance = OCC_cycle_instances_of_part(occurrence_part, 0, instance))
    instances->AppendInstanceObjects(instance, objects);
  const std::vector<Cam::MPInstanceObject> copy = objects;
  manager->Rebuild(copy);
  // The view's rows point at the entries and groups the rebuild replaced
  // until it is refreshed; then nothing shows them and they are deleted.
  if (Nav::NavigatorView* v = cam_assembly_target_view(this, view)) {
    v->Refresh();
    manager->DeleteRetired();
  }
  return true;
}

bool MfNavAutomaticCreateLinked::DoExecute(Nav::NavigatorView* view, int column) {
  (void)column;
  // A missing setup or manager counts as done here, while the filter and grouping commands return
  // false for it.
  if (!SETUP_ask_current_setup()) return true;
  Cam::FeatureOperationManager* manager = MfNav_assembly_manager();
  if (!manager) return true;
  Nav::NavigatorView* v = cam_assembly_target_view(this, view);
  // The selection is held in a local list, so the same one serves the loop and the test for
  // refreshing afterwards. Without a view it is empty.
  const std::vector<Nav::NavigatorItem*> selected = v ? v->GetSelectedItems() : std::vector<Nav::NavigatorItem*>{};
  for (Nav::NavigatorItem* item : selected) {
    OM::Object* object = item->GetObject();
    // A group is handed over whole and an entry singly; a row with no object, or one of another
    // type, matches neither cast and is skipped.
    if (auto* group = dynamic_cast<NavUtils::GroupEntry*>(object))
      manager->Allocate(group, nullptr, nullptr, nullptr, nullptr);
    else if (auto* entry = dynamic_cast<Cam::FeatureOperationEntry*>(object))
      manager->Allocate(entry, nullptr, nullptr, nullptr, nullptr);
  }
  // Runs once after all the allocations instead of once per row, and before the trees and cells
  // below are refreshed so that they show the updated state.
  UPDATE_do_update();
  if (!selected.empty()) {
    // The refresh goes through the navigator services and is skipped when either they or the
    // navigation object are missing.
    UI_ONT_s* ont = UI_CAM_ask_navigation();
    if (const UI_CAM_navigator_services_s* services = UI_CAM_ask_navigator_services(); ont && services)
      services->refresh_all_trees(ont);
    // The rows' "Allocated" cells follow the allocation.
    if (v) v->Update();
  }
  return true;
}

}  // namespace ZQS::CamUI
