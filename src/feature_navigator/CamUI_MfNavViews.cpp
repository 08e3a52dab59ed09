// The feature view ("Features": features under their parts) and the
// feature-group view ("Groups": features under MCS and feature groups, with
// "Unused Items"): their commands, columns, levels, root rows, objects,
// menus, highlighting, drop rules and deletion handling.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "feature_navigator/CamUI_MfNavApp.hpp"
#include "feature_navigator/CamUI_MfNavClasses.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/error.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/part.hpp"
#include "host/strings.hpp"
#include "platform/translate.hpp"

namespace ZQS::CamUI {

namespace {

// One command of a view's table.
struct CommandRow {
  // The same number appears in the menu rows further down and ties a menu row to its command, so
  // the two must agree. The labels may differ: 19604 is Approve Features here and Approve Changes
  // in the menus.
  int id;
  int class_id_index;  // into the command classes below
  const char* label;
  // When false, the command is created with a null view.
  bool view_passed;
};

// The order carries no meaning, since class_id resolves the values by name. A new value needs its
// own case there, or it ends in the default and creates the flip command.
enum CommandClass {
  kApprove, kDelete, kFindOps, kFindTools, kGroupByNone, kGroupByGroup, kShowPmi, kEvents, kCreateProcessCommand,
  kRecreate, kRedistribute, kApproveProcess, kGenerate, kShowCsys, kEditCsys, kTeach, kFlip
};

// The ids are read at call time: ThisClassId is a variable whose address the schema gives to the
// class registrant, so the constant tables below hold the enumerator and not the id.
int class_id(int which) {
  switch (which) {
    case kApprove: return MfNavApproveChanges::ThisClassId;
    case kDelete: return MfNavDeleteFeatures::ThisClassId;
    case kFindOps: return MfNavFindOperations::ThisClassId;
    case kFindTools: return MfNavFindTools::ThisClassId;
    case kGroupByNone: return MfNavGroupByNone::ThisClassId;
    case kGroupByGroup: return MfNavGroupByFeatureGroup::ThisClassId;
    case kShowPmi: return MfNavShowPMI::ThisClassId;
    case kEvents: return MfNavEditUserDefinedEvents::ThisClassId;
    case kCreateProcessCommand: return MfNavCreateFeatureProcess::ThisClassId;
    case kRecreate: return MfNavRecreateProcess::ThisClassId;
    case kRedistribute: return MfNavRedistributeGeometry::ThisClassId;
    case kApproveProcess: return MfNavApproveFeatureProcess::ThisClassId;
    case kGenerate: return MfNavGenerateFeatureProcesses::ThisClassId;
    case kShowCsys: return MfNavShowFeatureDirection::ThisClassId;
    case kEditCsys: return MfNavEditFeatureCSYS::ThisClassId;
    case kTeach: return MfNavTeachFeatures::ThisClassId;
    default: return MfNavFlipDirection::ThisClassId;
  }
}

constexpr CommandRow kFeatureViewCommands[] = {
    {19604, kApprove, "Approve Features", false},
    {19597, kDelete, "Delete", false},
    {19607, kFindOps, "Find Related Operations", false},
    {19608, kFindTools, "Find Related Tools", false},
    {19612, kGroupByNone, "Show Features Only", true},
    {19614, kShowPmi, "Show PMI", false},
    {19593, kCreateProcessCommand, "Create Feature Process", false},
    {19616, kEditCsys, "Edit Feature CSYS...", false},
    {19615, kShowCsys, "Show Feature CSYS", false},
    {19579, kTeach, "Teach Features", false},
    {19609, kFlip, "Flip Direction", false},
};

// Two pairs need care here: 19599 and 19600 have one class and are told apart by their number in
// add_commands, while 19593 and 19594 have one label and two classes.
constexpr CommandRow kGroupViewCommands[] = {
    {19604, kApprove, "Approve Features", false},
    {19597, kDelete, "Delete", false},
    {19607, kFindOps, "Find Related Operations", false},
    {19608, kFindTools, "Find Related Tools", false},
    {19613, kGroupByGroup, "Show Feature Groups Only", true},
    {19614, kShowPmi, "Show PMI", false},
    {19599, kEvents, "Start Events", true},
    {19600, kEvents, "End Events", true},
    {19593, kCreateProcessCommand, "Create Feature Process", false},
    {19618, kRecreate, "Recreate", false},
    {19619, kRedistribute, "Redistribute", false},
    {19620, kApproveProcess, "Approve", false},
    {19594, kGenerate, "Create Feature Process", true},
    {19615, kShowCsys, "Show Feature CSYS", false},
    {19616, kEditCsys, "Edit Feature CSYS...", false},
    {19609, kFlip, "Flip Direction", false},
};

// Adds a view's commands in table order; with `translate`, every label but
// "Flip Direction" passes through the host's translation.
void add_commands(Nav::NavigatorView* view, const CommandRow* rows, std::size_t count, bool translate) {
  Nav::Navigator* navigator = view->GetNavigator();
  // A view without a navigator gets no commands; they are added to the navigator and not to the
  // view.
  if (!navigator) return;
  for (std::size_t i = 0; i < count; ++i) {
    const CommandRow& r = rows[i];
    // The comparison is by text through string_view, as r.label is a bare pointer. The feature
    // view passes false, so its labels stay as the table has them.
    const bool as_written = !translate || std::string_view(r.label) == "Flip Direction";
    const std::string label = as_written ? std::string(r.label) : platform::translate(r.label);
    Nav::NavigatorView* own = r.view_passed ? view : nullptr;
    // The events class has its own factory, which takes the flag for start events: true for 19599,
    // false for 19600. Other rows go through the class id.
    Nav::NavigatorCommand* command =
        r.class_id_index == kEvents
            ? MfNavEditUserDefinedEventsFactory::Create(own, r.id, label.c_str(), r.id == 19599)
            : MfNav_create_command_of_class(class_id(r.class_id_index), own, r.id, label.c_str());
    navigator->AddCommand(command);
  }
}

constexpr unsigned kCommandRow = TL_MENU_COMMAND, kSeparatorRow = TL_MENU_SEPARATOR, kMenuEnd = TL_MENU_END;

// Highlighting a modelling feature marks the rows of its machining features.
constexpr unsigned kHighlightFlag = 8;
// A record can be related to several machining features, so all objects of the view are tested and
// each match with a row is marked. An object that is no FEATURE_RECORD is left to the base view.
void highlight(Nav::NavigatorView* view, OM::Object* object, bool on) {
  if (!object) return;
  if (!dynamic_cast<FEATURE_RECORD*>(object)) {
    // The qualified name skips virtual dispatch; a plain call would enter the view's own override,
    // which calls this function again without end.
    view->Nav::NavigatorView::HighlightObject(object, on);
    return;
  }
  TL_tree_list* list = view->GetTreeList();
  if (!list) return;
  for (OM::Object* o : view->GetObjects()) {
    const auto* feature = dynamic_cast<const NCFEAT*>(o);
    if (!feature || !MFM_is_feature_related_to_record(feature, object->GetTag())) continue;
    Nav::NavigatorItem* item = view->GetItem(o);
    if (!item || !item->GetTreeItem()) continue;
    // Value and mask are separate: 8 with mask 8 switches the mark on, 0 with mask 8 switches it
    // off.
    TL_set_item_state(list, item->GetTreeItem(), on ? kHighlightFlag : 0u, kHighlightFlag);
    // Scrolling follows each match, so with several matches the last call is for the last one.
    if (on) TL_scroll_to_cell(list, item->GetTreeItem(), 0, 0);
  }
}

std::vector<OM::Object*> session_features() {
  std::vector<OM::Object*> objects;
  for (NCFEAT* f : MFM_ask_features_of_part(CONTEXT_ask_user_root_part())) objects.push_back(f);
  return objects;
}

}  // namespace

// ---------------------------------------------------------------------------
// The feature view.

void MfNavFeatureView::InitCreate(Nav::Navigator* navigator) {
  Nav::NavigatorView::InitCreate(navigator, platform::translate("Features").c_str());
  add_commands(this, kFeatureViewCommands, std::size(kFeatureViewCommands), false);
}

void MfNavFeatureView::CreateColumns() {
  MfNavColumnFactory<MfNavFeatureNameColumn>::Create(this);
  MfNavColumnFactory<MfNavFeatureTypeColumn>::Create(this);
  MfNavColumnFactory<MfNavFeatureOperationStatusColumn>::Create(this);
  MfNavColumnFactory<MfNavFeatureSourceColumn>::Create(this);
  MfNavColumnFactory<MfNavFeatureAttributeOverriddenColumn>::Create(this);
  auto* part = MfNavLevelFactory<MfNavPartGroupLevel>::Create(this, "Part");
  auto* feature = MfNavLevelFactory<MfNavFeatureLevel>::Create(this, "Feature");
  // The levels are linked around the feature: part above, PMI below. The view is given only the
  // feature level, so the other two hang on these links.
  feature->SetParentGroup(part);
  feature->SetChildGroup(MfNavLevelFactory<MfNavPMILevel>::Create(this, "PMI"));
  SetGroupLevel(feature);
}

void MfNavFeatureView::CreateObjectColumns(OM::Object* object) {
  const Cam::IFeature* feature = MfNavFeatureAttributeColumn::FeatureOf(object);
  if (!feature) return;
  // The row's cells read every attribute's name and value next: the lines of
  // all of them are asked for at once, rather than waited for one by one.
  feature->AskAttributesAhead();
  for (int i = 0; i < feature->GetAttributeCount(); ++i) {
    Cam::IAttribute* attribute = feature->GetAttribute(i);
    // Columns are shared by name: if one feature has made Depth and Width, the next with Depth and
    // Angle adds only Angle.
    if (attribute && !FindColumn(attribute->GetName().c_str()))
      MfNavFeatureAttributeColumnFactory::Create(this, attribute);
  }
}

Nav::NavigatorItem* MfNavFeatureView::CreateRootItem() {
  // This root stands for no object and has only a label, unlike the root of the group view, which
  // carries the setup's geometry root.
  return MfNavItemFactory::Create(this, nullptr, platform::translate("Features").c_str());
}

void MfNavFeatureView::LoadObjects(std::vector<OM::Object*>& objects) { objects = session_features(); }

TL_menu_entry_s* MfNavFeatureView::GetContextMenu(TL_tree_list* list, TL_cell_t* cell) {
  (void)list;
  (void)cell;
  // The table is static because the caller gets a pointer to it. The end row closes it, so new
  // rows go before that one.
  static TL_menu_entry_s menu[] = {
      {kCommandRow, 0, 19609, "Flip Direction", "reverse_direction_sc.bmp", nullptr},
      {kCommandRow, 0, 19616, "Edit Feature CSYS...", "csys.bmp", nullptr},
      {kSeparatorRow, 0, 0, nullptr, nullptr, nullptr},
      {kCommandRow, 0, 19607, "Find Related Operations", "find_object.bmp", nullptr},
      {kCommandRow, 0, 19608, "Find Related Tools", "find_related_tools.bmp", nullptr},
      {kSeparatorRow, 0, 0, nullptr, nullptr, nullptr},
      {kCommandRow, 0, 19604, "Approve Changes", "update_cam_feature.bmp", nullptr},
      {kSeparatorRow, 0, 0, nullptr, nullptr, nullptr},
      {kCommandRow, 0, 19584, "Tag Features...", "tag_feature.bmp", nullptr},
      {kCommandRow, 0, 19593, "Create Feature Process...", "cam_new_feature_process.bmp", nullptr},
      {kCommandRow, 0, 19595, "Create Process", "create_process.bmp", nullptr},
      {kSeparatorRow, 0, 0, nullptr, nullptr, nullptr},
      {kCommandRow, 0, 19597, "Delete", "delete.bmp", nullptr},
      {kSeparatorRow, 0, 0, nullptr, nullptr, nullptr},
      {kCommandRow, 0, 19603, "Export Feature", "export_feature_to_browser.bmp", nullptr},
      {kCommandRow, 0, 19598, "Information", "feature_information.bmp", nullptr},
      {kMenuEnd, 0, 0, nullptr, nullptr, nullptr},
  };
  ZQTL_load_and_translate_menu(menu);
  return menu;
}

void MfNavFeatureView::HighlightObject(OM::Object* object, bool on) { highlight(this, object, on); }

// ---------------------------------------------------------------------------
// The feature-group view.

void MfNavFeatureGroupView::InitCreate(Nav::Navigator* navigator) {
  Nav::NavigatorView::InitCreate(navigator, platform::translate("Groups").c_str());
  add_commands(this, kGroupViewCommands, std::size(kGroupViewCommands), true);
}

void MfNavFeatureGroupView::CreateColumns() {
  MfNavColumnFactory<MfNavFeatureGroupNameColumn>::Create(this);
  MfNavColumnFactory<MfNavStartUDEColumn>::Create(this);
  MfNavColumnFactory<MfNavEndUDEColumn>::Create(this);
  MfNavColumnFactory<MfNavMultiGroupsColumn>::Create(this);
  MfNavColumnFactory<MfNavFeatureGroupOperationsColumn>::Create(this);
  auto* mcs = MfNavLevelFactory<MfNavParamGroupLevel>::Create(this, "MCS");
  // The level is its own child, so an MCS can hold further MCS rows to any depth.
  mcs->SetChildGroup(mcs);
  auto* group = MfNavLevelFactory<MfNavFeatureGroupLevel>::Create(this, "Feature Group");
  group->SetParentGroup(mcs);
  auto* feature = MfNavLevelFactory<MfNavFeatureLevel>::Create(this, "Feature");
  feature->SetParentGroup(group);
  feature->SetChildGroup(MfNavLevelFactory<MfNavPMILevel>::Create(this, "PMI"));
  SetGroupLevel(feature);
}

Nav::NavigatorItem* MfNavFeatureGroupView::CreateRootItem() {
  auto* app = dynamic_cast<MfNavApp*>(GetNavigator());
  SETUP* setup = app ? app->GetSetup() : nullptr;
  HOST_ASSERT_TEXT(setup != nullptr, "pSetup");
  // Without a setup there is neither a geometry root nor a null group to build from.
  if (!setup) return nullptr;
  Nav::NavigatorItem* root = MfNavParamItemFactory::Create(setup->geometry_root(), this, nullptr);
  HOST_ASSERT_TEXT(root != nullptr, "root != NULL");
  Nav::NavigatorItem* unused = MfNavParamItemFactory::Create(setup->null_group(CAM_VIEW_GEOMETRY), this, root);
  // The item is remembered so that AddItem can put features under it; DeleteTreeItems drops the
  // reference again.
  setUnusedGroupItem(unused);
  HOST_ASSERT_TEXT(unused != nullptr, "m_itemUnusedGroup != NULL");
  unused->SetDisplayName(platform::translate("Unused Items").c_str());
  // The rows go in now: the unused item's row is the root's first child.
  Nav::NavigatorView::AddItem(root);
  // The base class is named because this class has its own AddItem for objects, which hides the
  // overload for items.
  Nav::NavigatorView::AddItem(unused);
  // The icon is set on the tree row, which exists only after the item has been added.
  if (TL_tree_list* list = GetTreeList(); list && unused->GetTreeItem()) {
    UpdateColumns(unused);
    TL_set_item_icons(list, unused->GetTreeItem(), "group", "group");
  }
  return root;
}

void MfNavFeatureGroupView::LoadObjects(std::vector<OM::Object*>& objects) {
  // Features come first, so when the list is added in this order, groups already given a row by
  // their features are skipped and the rest go under the root.
  objects = session_features();
  // Then the feature groups among the root part's machining objects, in cycle order.
  const tag_t part = CONTEXT_ask_user_root_part();
  // NULL_TAG starts the cycle and also ends it; each call passes the previous tag to get the next
  // one. The class test drops objects that share the subtype but not the class.
  for (tag_t tag = ES_cycle_entities_by_subtype(part, ENTITY_MACHINING_OBJECT, FBM_kFeatureGroupSubtype, NULL_TAG);
       tag != NULL_TAG; tag = ES_cycle_entities_by_subtype(part, ENTITY_MACHINING_OBJECT, FBM_kFeatureGroupSubtype, tag))
    if (PARAM* group = CSO_ask_object_of_tag(tag); CAM_is_of_class(group, CAM_CLASS_FBM_GEOM)) objects.push_back(group);
}

void MfNavFeatureGroupView::AddItem(OM::Object* object) {
  if (!object) return;
  // A feature gets a new row here without a check for an existing one, so a caller has to remove
  // the old row first.
  if (dynamic_cast<NCFEAT*>(object))
    CreateItem(object, GetUnusedGroupItem());
  else if (!GetItem(object))
    // A group the rows of its features made already keeps its one row.
    CreateItem(object, GetRootItem());
}

bool MfNavFeatureGroupView::IsValidDropSite(Nav::NavigatorItem* source, Nav::NavigatorItem* site) {
  if (!Nav::NavigatorView::IsValidDropSite(source, site)) return false;
  TL_tree_list* list = GetTreeList();
  // With no tree there is no selection to test, and the base answer stands.
  if (!list) return true;
  for (TL_item_s* r = TL_ask_first_selected_item(list); r; r = TL_ask_next_selected_item(list, r)) {
    auto* item = dynamic_cast<Nav::NavigatorItem*>(TL_ask_item_data(list, r));
    // One refusal is enough: of three selected rows, all must be accepted by the site. Row data
    // that is not an item refuses too.
    if (!item || !site->CanDropItem(item)) return false;
  }
  return true;
}

void MfNavFeatureGroupView::DeleteTreeItems() {
  Nav::NavigatorView::DeleteTreeItems();
  // The base call has removed the rows, so the stored reference would name a deleted item;
  // CreateRootItem sets it anew.
  setUnusedGroupItem(nullptr);
}

void MfNavFeatureGroupView::OnObjectDeleted(OM::Object* object) {
  std::vector<OM::Object*> orphans;
  TL_tree_list* list = GetTreeList();
  // The children are collected before the base call, since the group's row has to be there to walk
  // them. Objects are kept rather than items, as the items may not survive.
  if (list && CAM_is_of_class(dynamic_cast<PARAM*>(object), CAM_CLASS_FBM_GEOM))
    if (Nav::NavigatorItem* item = GetItem(object); item && item->GetTreeItem())
      for (TL_item_s* r = TL_ask_first_child(list, item->GetTreeItem()); r; r = TL_ask_next_sibling(list, r))
        if (auto* child = dynamic_cast<Nav::NavigatorItem*>(TL_ask_item_data(list, r)); child && child->GetObject())
          orphans.push_back(child->GetObject());
  Nav::NavigatorView::OnObjectDeleted(object);
  // The features of a deleted group come back under "Unused Items".
  for (OM::Object* o : orphans) {
    // AddItem would make a second row for a feature that still has one, hence the removal first.
    RemoveItem(o);
    AddItem(o);
  }
}

TL_menu_entry_s* MfNavFeatureGroupView::GetContextMenu(TL_tree_list* list, TL_cell_t* cell) {
  (void)list;
  (void)cell;
  // Six rows stand here and nineteen are copied in below, which makes exactly 25 with the end row.
  // A new row needs a larger size, and one added to these six also moves the copy position.
  static TL_menu_entry_s menu[25] = {
      {kCommandRow, 0, 19599, "Start Events...", nullptr, nullptr},
      {kCommandRow, 0, 19600, "End Events...", nullptr, nullptr},
      {kSeparatorRow, 0, 0, nullptr, nullptr, nullptr},
      {kCommandRow, 0, 19609, "Flip Direction", "reverse_direction_sc.bmp", nullptr},
      {kCommandRow, 0, 19616, "Edit Feature CSYS...", "csys.bmp", nullptr},
      {kSeparatorRow, 0, 0, nullptr, nullptr, nullptr},
  };
  static bool filled = false;
  if (!filled) {
    // Filled on the first request and kept for the life of the library.
    static const std::array<std::string, 4> translated = {
        platform::translate("Find Related Operations"), platform::translate("Create Feature Process..."),
        platform::translate("Delete"), platform::translate("Information")};
    // The rows keep bare pointers to the translated texts, so those strings are static and must
    // not change after the copy.
    const TL_menu_entry_s rest[] = {
        {kCommandRow, 0, 19607, translated[0].c_str(), "find_object.bmp", nullptr},
        {kCommandRow, 0, 19608, "Find Related Tools", "find_related_tools.bmp", nullptr},
        {kSeparatorRow, 0, 0, nullptr, nullptr, nullptr},
        {kCommandRow, 0, 19604, "Approve Changes", "update_cam_feature.bmp", nullptr},
        {kSeparatorRow, 0, 0, nullptr, nullptr, nullptr},
        {kCommandRow, 0, 19584, "Tag Features...", "tag_feature.bmp", nullptr},
        {kCommandRow, 0, 19593, translated[1].c_str(), "cam_new_feature_process.bmp", nullptr},
        {kCommandRow, 0, 19594, "Create Feature Process", "cam_new_feature_process.bmp", nullptr},
        {kCommandRow, 0, 19595, "Create Process", "create_process.bmp", nullptr},
        {kCommandRow, 0, 19620, "Approve", nullptr, nullptr},
        {kCommandRow, 0, 19619, "Redistribute", nullptr, nullptr},
        {kCommandRow, 0, 19618, "Recreate...", "cam_new_feature_process.bmp", nullptr},
        {kCommandRow, 0, 19596, "Show Valid Feature Groups", nullptr, nullptr},
        {kSeparatorRow, 0, 0, nullptr, nullptr, nullptr},
        {kCommandRow, 0, 19597, translated[2].c_str(), "delete.bmp", nullptr},
        {kSeparatorRow, 0, 0, nullptr, nullptr, nullptr},
        {kCommandRow, 0, 19603, "Export Feature", "export_feature_to_browser.bmp", nullptr},
        {kCommandRow, 0, 19598, translated[3].c_str(), "feature_information.bmp", nullptr},
        {kMenuEnd, 0, 0, nullptr, nullptr, nullptr},
    };
    std::copy(std::begin(rest), std::end(rest), menu + 6);
    filled = true;
  }
  // This runs on each request, not only on the filling one, as in the feature view.
  ZQTL_load_and_translate_menu(menu);
  return menu;
}

void MfNavFeatureGroupView::HighlightObject(OM::Object* object, bool on) { highlight(this, object, on); }

Nav::NavigatorItem* MfNavFeatureGroupView::GetUnusedGroupItem() const {
  // Gives null before CreateRootItem has stored the item and again after DeleteTreeItems.
  return dynamic_cast<Nav::NavigatorItem*>(GetReferencedObject(m_itemUnusedGroupAttId));
}

void MfNavFeatureGroupView::setUnusedGroupItem(Nav::NavigatorItem* item) {
  // The view has to be logged before its reference changes; one that is logged already is not
  // logged again.
  if (!IsLogged()) OM__log(this);
  SetReferencedObject(m_itemUnusedGroupAttId, item);
}

}  // namespace ZQS::CamUI
