/*
 * Connects a tree list to the sub-operation tree it shows and to the buttons that act on it. What
 * the tree looks like and is called comes from the root object, which CreateTree and the name
 * methods ask afresh on each call. Events go the other way: Notify turns an event type into an
 * activation of the matching control, and the end of a selection in the list arrives there through
 * OnNotify. The background menu is built from a small table, whose ids OnMenuCommand acts on. The
 * root and the controls are held as object references, set by InitCreate before anything else is
 * used.
 */
#include "toolpath/CamUI_SubopTreeApp.hpp"

#include "host/error.hpp"
#include "host/toolkit/tree_dialog.hpp"
#include "host/uicomp_controls.hpp"
#include "navigator/ui_ont_menus.hpp"
#include "toolpath/CamUI_ISubopTree.hpp"
#include "toolpath/CamUI_ISubopTreeItem.hpp"
#include "toolpath/CamUI_SubopFactory.hpp"

namespace ZQS::CamUI {

namespace {

// The tree-wide answers of the application's root; a root that is no tree
// root is an internal error.
ISubopTree& subop_tree_root_of(const SubopTreeApp& app) {
  // The root is stored as a tree item and must also implement ISubopTree. A root that was not set
  // casts to null and ends in the same error.
  auto* root = dynamic_cast<ISubopTree*>(app.GetRootSubop());
  if (!root) ERROR_internal(__FILE__, __LINE__, "Bad TreeData");
  return *root;
}

// Whether the row's node says it has children.
bool subop_row_has_children(TL_tree_list* list, TL_item_s* row) {
  ZQS::ZQTL_node* node = TL_ask_item_data(list, row);
  // A row without a node counts as childless, so the expand and collapse walk passes over it.
  return node && node->ItemHasChildren();
}

// One row of the background menu. The id is what OnMenuCommand receives when the entry is chosen,
// so a new row also needs handling there, where other ids are ignored.
struct SubopBackgroundRow {
  int id;
  const char* label;
  const char* bitmap;
};
constexpr SubopBackgroundRow kSubopBackgroundRows[] = {
    {SubopTreeApp::kExpandAllId, "Expand All", "ant_expand_all.bmp"},
    {SubopTreeApp::kCollapseAllId, "Collapse All", "ant_collapse_all.bmp"},
};

}  // namespace

// Like the control getters below, answers null when the reference is empty or holds an object of
// another type, so callers have to test the result.
ISubopTreeItem* SubopTreeApp::GetRootSubop() const {
  return dynamic_cast<ISubopTreeItem*>(GetReferencedObject(m_rootSubopAttId));
}
UICOMP_tree_control* SubopTreeApp::GetTreeComp() const {
  return dynamic_cast<UICOMP_tree_control*>(GetReferencedObject(m_treeCompAttId));
}
UICOMP_button* SubopTreeApp::Button(const ZQS::OM::AttributeId& id) const {
  return dynamic_cast<UICOMP_button*>(GetReferencedObject(id));
}
UICOMP_button* SubopTreeApp::GetInsertComp() const { return Button(m_insertActionAttId); }
UICOMP_button* SubopTreeApp::GetEditComp() const { return Button(m_editActionAttId); }
UICOMP_button* SubopTreeApp::GetDeleteComp() const { return Button(m_deleteActionAttId); }
UICOMP_button* SubopTreeApp::GetCutComp() const { return Button(m_cutActionAttId); }
UICOMP_button* SubopTreeApp::GetCopyComp() const { return Button(m_copyActionAttId); }
UICOMP_button* SubopTreeApp::GetPasteComp() const { return Button(m_pasteActionAttId); }

void SubopTreeApp::SetAllow(const ZQS::OM::AttributeId& id, bool allow) {
  // The log call comes before the write, so that undo has the earlier value to return to.
  OM__log(this);
  SetLogical(id, allow);
}
void SubopTreeApp::SetAllowInsert(bool allow) { SetAllow(m_allowInsertAttId, allow); }
void SubopTreeApp::SetAllowEdit(bool allow) { SetAllow(m_allowEditAttId, allow); }
void SubopTreeApp::SetAllowDelete(bool allow) { SetAllow(m_allowDeleteAttId, allow); }
void SubopTreeApp::SetAllowMove(bool allow) { SetAllow(m_allowMoveAttId, allow); }
void SubopTreeApp::SetAllowPaste(bool allow) { SetAllow(m_allowPasteAttId, allow); }

void SubopTreeApp::CreateTree(TL_tree_list* list) {
  if (!list) return;
  ISubopTree& root = subop_tree_root_of(*this);
  // The columns and the options below come from the root, so a tree of another kind needs another
  // root and no change here.
  root.CreateColumns(list);
  TL_options_s options;
  options.kind = TL_OPTIONS_KIND;
  options.show_header = root.ShowHeader();
  options.show_columns = root.ShowColumns();
  options.show_tooltips = root.ShowToolTips();
  options.lines_at_root = root.ShowLinesAtRoot();
  options.multiple_selection = root.AllowMultipleSelection();
  options.sort_root_nodes = root.SortRootNodes();
  options.reserved = nullptr;
  TL_set_options(list, &options);
  // Makes this object the list's application, the one whose OnNotify, menu and command methods
  // serve the list.
  TL_set_application(list, this);
  TL_redraw(list);
}

// The three names need a valid root, just as CreateTree does; without one they end in the internal
// error.
const char* SubopTreeApp::ShortName() { return subop_tree_root_of(*this).ShortName(); }
const char* SubopTreeApp::LongName() { return subop_tree_root_of(*this).LongName(); }
const char* SubopTreeApp::Identifier() { return subop_tree_root_of(*this).Identifier(); }

// Each event type has one control, and the activation is raised on that control for its own
// handlers to act on. A control that was not supplied, or an event value outside the list, leaves
// the pointer null and nothing is raised.
void SubopTreeApp::Notify(TreeEventType event) {
  ZQS::UICOMP_events* component = nullptr;
  switch (event) {
    case kTreeEvent: component = GetTreeComp(); break;
    case kInsertEvent: component = GetInsertComp(); break;
    case kEditEvent: component = GetEditComp(); break;
    case kDeleteEvent: component = GetDeleteComp(); break;
    case kCutEvent: component = GetCutComp(); break;
    case kCopyEvent: component = GetCopyComp(); break;
    case kPasteEvent: component = GetPasteComp(); break;
  }
  if (component) component->Raise(UICOMP_EVENT_ACTIVATE);
}

bool SubopTreeApp::OnNotify(int code, void* /*data*/) {
  // Only the end of a selection is passed on, as a tree event, and answered with true; other codes
  // get false.
  if (code != TL_NOTIFY_SELECTION_END) return false;
  Notify(kTreeEvent);
  return true;
}

TL_menu_entry_s* SubopTreeApp::GetContextMenu(TL_tree_list* /*list*/, TL_cell_t* /*cell*/,
                                              const TL_point_s* /*point*/) {
  constexpr std::size_t kRows = std::size(kSubopBackgroundRows);
  // One entry more than the table has rows: with 2 rows, 3 entries are requested, 0 and 1 are
  // filled, and the last stays as UI_ONT__new_menu made it.
  TL_menu_entry_s* menu = UI_ONT__new_menu(kRows + 1);
  for (std::size_t i = 0; i < kRows; ++i) {
    menu[i].type = TL_MENU_COMMAND;
    menu[i].id = kSubopBackgroundRows[i].id;
    menu[i].label = UI_ONT__menu_label(kSubopBackgroundRows[i].label);
    menu[i].bitmap = kSubopBackgroundRows[i].bitmap;
  }
  return menu;
}

// The counterpart of GetContextMenu, for the menu allocated there.
void SubopTreeApp::FreeMenu(TL_menu_entry_s* menu) { MT_free_toolbar_as_tl_menu(menu); }

void SubopTreeApp::OnMenuCommand(TL_tree_list* list, TL_cell_t* /*cell*/, int id, void* /*data*/) {
  if (id != kExpandAllId && id != kCollapseAllId) return;
  TL_item_s* first = TL_ask_first_item(list);
  if (!first) return;
  // The first row is expanded for Expand All but left as it is for Collapse All, so collapsing
  // works on the rows after it. This has to precede the loop, whose start asks for the row
  // following the first and so finds children just inserted.
  if (id == kExpandAllId) TL_expand_item(list, first, TL_EXPAND);
  // Expanding a row inserts its children, which the walk then reaches.
  for (TL_item_s* row = TL_ask_next_item(list, first); row; row = TL_ask_next_item(list, row)) {
    // Rows without children are passed over. When expanding, a folder opened here has its children
    // visited next, so one walk reaches nested folders at any depth.
    if (subop_row_has_children(list, row)) TL_expand_item(list, row, id == kExpandAllId ? TL_EXPAND : TL_COLLAPSE);
  }
}

// Takes any tree item; whether it is also a tree root is tested when the root is first asked for
// an answer.
void SubopTreeApp::SetRootSubop(ISubopTreeItem* root) {
  ZQS::OM::SetReferencedObject(this, m_rootSubopAttId, ZQS::OM::ObjectOf(root));
}
void SubopTreeApp::SetTreeComp(UICOMP_tree_control* tree) { ZQS::OM::SetReferencedObject(this, m_treeCompAttId, tree); }
void SubopTreeApp::SetInsertComp(UICOMP_button* button) {
  ZQS::OM::SetReferencedObject(this, m_insertActionAttId, button);
}
void SubopTreeApp::SetEditComp(UICOMP_button* button) { ZQS::OM::SetReferencedObject(this, m_editActionAttId, button); }
void SubopTreeApp::SetDeleteComp(UICOMP_button* button) {
  ZQS::OM::SetReferencedObject(this, m_deleteActionAttId, button);
}
void SubopTreeApp::SetCutComp(UICOMP_button* button) { ZQS::OM::SetReferencedObject(this, m_cutActionAttId, button); }
void SubopTreeApp::SetCopyComp(UICOMP_button* button) { ZQS::OM::SetReferencedObject(this, m_copyActionAttId, button); }
void SubopTreeApp::SetPasteComp(UICOMP_button* button) {
  ZQS::OM::SetReferencedObject(this, m_pasteActionAttId, button);
}

// The buttons may be null, since Notify skips a missing control; the root may not, since
// CreateTree and the names depend on it.
void SubopTreeApp::InitCreate(ISubopTreeItem* root, UICOMP_tree_control* tree, UICOMP_button* insert,
                              UICOMP_button* edit, UICOMP_button* remove, UICOMP_button* cut, UICOMP_button* copy,
                              UICOMP_button* paste) {
  SetRootSubop(root);
  SetTreeComp(tree);
  SetInsertComp(insert);
  SetEditComp(edit);
  SetDeleteComp(remove);
  SetCutComp(cut);
  SetCopyComp(copy);
  SetPasteComp(paste);
  // One log call serves the flag writes that follow, where SetAllow would log for each of them.
  OM__log(this);
  SetLogical(m_allowInsertAttId, false);
  SetLogical(m_allowEditAttId, false);
  SetLogical(m_allowDeleteAttId, false);
  SetLogical(m_allowMoveAttId, false);
}

SubopTreeApp* SubopTreeAppFactory::Create(ISubopTreeItem* root, UICOMP_tree_control* tree, UICOMP_button* insert,
                                          UICOMP_button* edit, UICOMP_button* remove, UICOMP_button* cut,
                                          UICOMP_button* copy, UICOMP_button* paste) {
  SubopTreeApp* app = CreateSchemaObject<SubopTreeApp>(SubopTreeAppClassId);
  // The object comes from the factory without its references, so CreateTree and Notify are of use
  // only after this step.
  app->InitCreate(root, tree, insert, edit, remove, cut, copy, paste);
  return app;
}

}  // namespace ZQS::CamUI
