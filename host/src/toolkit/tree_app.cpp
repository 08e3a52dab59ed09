/*
 * Registers the four tree-list classes with the object model while static objects are initialized,
 * and supplies the callbacks that an application or node has until a derived class overrides them.
 * Most defaults do nothing or answer with false, zero or null, which the gesture code takes as a
 * refusal or as nothing to show. The two teardown methods cut the host's own ties first and then
 * run the base class's part.
 */
#include "host/toolkit/tree_app.hpp"

#include "treelist_internal.hpp"

namespace {

using ZQS::OM::create_in_place;
using ZQS::OM::size_of_class;

// The tree-list framework's bases, known to the object model before any
// library loads.
const bool kTreeListClassesRegistered = [] {
  // Both root classes name this parent; the two ZQTL classes name a parent registered here.
  constexpr const char* kMethodic = "ZQS::OM::MethodicObject";
  OM_register_host_class(OM_CLASS_TL_TREE_LIST_APPLICATION, "ZQS::TL_tree_list_application", kMethodic,
                         create_in_place<ZQS::TL_tree_list_application>, size_of_class<ZQS::TL_tree_list_application>);
  OM_register_host_class(OM_CLASS_TL_TREE_LIST_ITEM, "ZQS::TL_tree_list_item", kMethodic,
                         create_in_place<ZQS::TL_tree_list_item>, size_of_class<ZQS::TL_tree_list_item>);
  // The parent is given by name, so this string has to stay the same as the one in the first
  // registration.
  OM_register_host_class(OM_CLASS_ZQTL_TREE_LIST_APPLICATION, "ZQS::ZQTL_tree_list_application",
                         "ZQS::TL_tree_list_application", create_in_place<ZQS::ZQTL_tree_list_application>,
                         size_of_class<ZQS::ZQTL_tree_list_application>);
  OM_register_host_class(OM_CLASS_ZQTL_NODE, "ZQS::ZQTL_node", "ZQS::TL_tree_list_item",
                         create_in_place<ZQS::ZQTL_node>, size_of_class<ZQS::ZQTL_node>);
  // The value carries no result: initializing the constant is what makes the registrations run.
  return true;
}();

}  // namespace

namespace ZQS {

void ZQTL_tree_list_application::OnCutOrCopy(TL_tree_list*, bool) {}
void ZQTL_tree_list_application::OnPaste(TL_tree_list*) {}
bool ZQTL_tree_list_application::OnNotify(int, void*) { return false; }
TL_menu_entry_s* ZQTL_tree_list_application::GetContextMenu(TL_tree_list*, TL_cell_t*, const TL_point_s*) {
  return nullptr;
}
void ZQTL_tree_list_application::OnMenuCommand(TL_tree_list*, TL_cell_t*, int, void*) {}
// Does nothing, so an application whose GetContextMenu allocates a menu must override this too;
// backgroundMenu calls it once the entries are copied.
void ZQTL_tree_list_application::FreeMenu(TL_menu_entry_s*) {}
bool ZQTL_tree_list_application::OnDrop(TL_tree_list*, int, TL_item_s**, TL_cell_t*) { return false; }
bool ZQTL_tree_list_application::OnExtDragStart(TL_tree_list*, TL_cell_t*) { return false; }
bool ZQTL_tree_list_application::OnExtDragEnter(TL_tree_list*, TL_cell_t*) { return false; }
bool ZQTL_tree_list_application::OnExtDragOver(TL_tree_list*, TL_cell_t*) { return false; }
void ZQTL_tree_list_application::OnExtDragLeave(TL_tree_list*) {}
bool ZQTL_tree_list_application::OnExtDrop(TL_tree_list*, TL_cell_t*) { return false; }
const char* ZQTL_tree_list_application::ShortName() { return ""; }
const char* ZQTL_tree_list_application::LongName() { return ""; }
const char* ZQTL_tree_list_application::Identifier() { return ""; }
const char* ZQTL_tree_list_application::Icon() { return nullptr; }
void ZQTL_tree_list_application::PrintTestData() {}

// MT_ask_tree_control keeps the application but no pointer to its manager, so the manager has to
// be found from the application here.
void ZQTL_tree_list_application::cascade_destroy() {
  // Every tree manager made for this application closes with it.
  host::tl::delete_managers_of(this);
  // The base part runs last, so the managers are deleted while the application's base part is
  // still in place.
  TL_tree_list_application::cascade_destroy();
}

// With this answer, Gestures::expand refuses a childless row unless the row has its button set.
bool ZQTL_node::ItemHasChildren() { return false; }
void ZQTL_node::OnInsertIntoTree(TL_tree_list*, TL_item_s*) {}
void ZQTL_node::OnRemoveFromTree(TL_tree_list*, TL_item_s*) {}
void ZQTL_node::OnInsertColumn(TL_tree_list*, TL_item_s*, int) {}
void ZQTL_node::OnExpand(TL_tree_list*, TL_item_s*) {}
void ZQTL_node::OnStateChange(TL_tree_list*, TL_item_s*, unsigned, unsigned) {}
void ZQTL_node::OnSelected(TL_tree_list*, TL_cell_t*, bool) {}
// Answers true where the other yes-or-no defaults of the node answer false.
bool ZQTL_node::OnPreSelected(TL_tree_list*, TL_cell_t*, bool) { return true; }
void ZQTL_node::OnDefaultAction(TL_tree_list*, TL_cell_t*) {}
// The icon belongs to the manager of the list, so the same name is asked of whichever manager
// holds the list passed in.
int ZQTL_node::GetIcon(TL_tree_list* list, const char* name) { return ZQTL_ask_icon(TL_ask_manager(list), name); }
int ZQTL_node::GetStateIcon(TL_tree_list*, int) { return 0; }
TL_menu_entry_s* ZQTL_node::GetContextMenu(TL_tree_list*, TL_cell_t*, const TL_point_s*) { return nullptr; }
void ZQTL_node::OnMenuCommand(TL_tree_list*, TL_item_s*, int, void*) {}
// Zero from one selected row's node is enough for Gestures::drag to refuse the whole drag.
int ZQTL_node::IsDragAllowed(TL_tree_list*, TL_cell_t*) { return 0; }
int ZQTL_node::IsValidDropSite(TL_tree_list*, TL_cell_t*, TL_cell_t*) { return 0; }
bool ZQTL_node::OnDrop(TL_tree_list*, TL_cell_t*, TL_cell_t*) { return false; }
TL_menu_entry_s* ZQTL_node::GetDropMenu(TL_tree_list*, TL_cell_t*, TL_cell_t*) { return nullptr; }
void ZQTL_node::FreeMenu(TL_menu_entry_s*) {}
void* ZQTL_node::OnBeginLabelEdit(TL_tree_list*, TL_cell_t*) { return nullptr; }
int ZQTL_node::OnEndLabelEdit(TL_tree_list*, TL_cell_t*, const char*) { return TL_LABEL_EDIT_REFUSED; }
int ZQTL_node::AskInPlaceEditType(TL_tree_list*, TL_cell_t*) { return 0; }
void* ZQTL_node::AskInPlaceData(TL_tree_list*, TL_cell_t*) { return nullptr; }
char* ZQTL_node::GetTooltipText(TL_tree_list*, TL_cell_t*) { return nullptr; }
void* ZQTL_node::GetBalloonTipData(TL_tree_list*, TL_cell_t*) { return nullptr; }
char* ZQTL_node::GetStateIconName(int) { return nullptr; }
TL_menu_entry_s* ZQTL_node::GetShortCutMenu(TL_tree_list*, TL_cell_t*) { return nullptr; }
void ZQTL_node::OnDisplayPreviewImage(TL_tree_list*, TL_cell_t*) {}
void ZQTL_node::PrintTestData() {}
const char* ZQTL_node::ask_journal_class_name() { return "ZQTL_node"; }

void ZQTL_node::cascade_destroy() {
  // Row and node point at each other, so both ends are cleared; the row then no longer leads to a
  // destroyed node. The pointer is null when the node has no row.
  if (host_row_) host_row_->node = nullptr;
  host_row_ = nullptr;
  TL_tree_list_item::cascade_destroy();
}

}  // namespace ZQS
