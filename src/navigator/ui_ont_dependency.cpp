/*
 * Shows the parents and children of one object as a tree and runs commands on its nodes.
 * PopulateTree empties the list and adds the root, the two folders and the first level below them.
 * Each node is made by the factory and then inserted, and on insertion it records its row, which
 * its own children need as their parent row. Expanding a node adds the next level, and deleting a
 * row deletes its node. Commands on the root go to the navigator's last selected item; those on
 * other nodes run here on the node's object.
 */
#include "navigator/ui_ont_dependency.hpp"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/information.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/error.hpp"
#include "host/nav/output.hpp"
#include "host/pool.hpp"
#include "host/properties_dialog.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/panel.hpp"
#include "host/toolkit/transient.hpp"
#include "host/toolkit/tree_dialog.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "host/toolkit/treelist.hpp"
#include "navigator/ui_ont.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_item.hpp"
#include "navigator/ui_ont_menus.hpp"
#include "navigator/ui_ont_schema.hpp"
#include "navigator/ui_setup_edit.hpp"
#include "navigator/ui_setup_generate.hpp"
#include "navigator/ui_setup_toolpath.hpp"
#include "platform/guards.hpp"
#include "platform/ring.hpp"
#include "platform/translate.hpp"

namespace ZQS {

namespace {

constexpr const char* kSourceFile = "ui_ont_dependency.cpp";
constexpr const char* kPanelTitle = "Operation Navigator - Dependencies";
constexpr int kNameColumnWidth = 500;
constexpr int kReplayCallback = 24;           // the callback whose client data a replay runs with
constexpr std::size_t kUnusedItemsSize = 30;  // "Unused Items" translated, at most 29 characters

// clang-format off
TL_menu_entry_s panel_menu[] = {
    {TL_MENU_COMMAND, 0, UI_ONT_DEP_EXPORT_BROWSER, "Export to Browser", nullptr, nullptr},
    {TL_MENU_COMMAND, 0, UI_ONT_DEP_EXPORT_SPREADSHEET, "Export to Spreadsheet", nullptr, nullptr},
    {TL_MENU_END, 0, 0, nullptr, nullptr, nullptr},
};
// clang-format on

// Entries of a node menu that an open object dialog greys.
constexpr int kGreyedWithDialogOpen[] = {UI_ONT_DEP_EDIT, UI_ONT_DEP_INFORMATION, UI_ONT_DEP_PROPERTIES,
                                         UI_ONT_DEP_GENERATE, UI_ONT_DEP_REPLAY};
// Entries of the navigator row's menu that the root's menu hides: Cut, Copy,
// Paste, Paste Inside, Delete, Rename and Insert act on the navigator's
// tree, not on the panel.
constexpr int kHiddenOnRoot[] = {800, 801, 802, 805, 804, 851, 852, UI_ONT_MENU_INSERT};

struct StateIcon {
  int state;
  const char* name;
};
// The state numbers have gaps (12 is followed by 15), so the table is searched by value and not
// indexed.
constexpr StateIcon kStateIcons[] = {
    {10, "checkgreen"}, {11, "exclamationyellow"}, {12, "none"}, {15, "cam_incomplete_status"}, {16, "user_greencheck"},
    {17, "clock"},      {18, "hourglass"},
};

// The formats of the unused-items group by the view its parent roots.
struct UnusedForm {
  int view;
  const char* format;
};
constexpr UnusedForm kUnusedForms[] = {
    {CAM_VIEW_PROGRAM, "%s (Program Order)"},
    {CAM_VIEW_MACHINE, "%s (Tool)"},
    {CAM_VIEW_GEOMETRY, "%s (Geometry)"},
    {CAM_VIEW_METHOD, "%s (Method)"},
};

// An operation's parents in the order the panel shows them, with their kinds.
struct ParentKind {
  int view;
  int kind;
};
constexpr ParentKind kOperationParents[] = {
    {CAM_VIEW_PROGRAM, UI_ONT_DEP_PROGRAM},
    {CAM_VIEW_MACHINE, UI_ONT_DEP_TOOL},
    {CAM_VIEW_GEOMETRY, UI_ONT_DEP_GEOMETRY},
    {CAM_VIEW_METHOD, UI_ONT_DEP_METHOD},
};

// Each call allocates a new block with room for the terminator, so the result never points into
// the constant icon table.
char* persistent_copy(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(CMEM_private_alloc_persistent(size, __FILE__, __LINE__));
  std::memcpy(copy, text, size);
  return copy;
}

// Tools, tool assemblies, machines, heads, turrets and pockets all hang in the machine view, so
// one test stands for the six classes in the table of group_view_and_kind.
bool is_machine_tool_group(const PARAM* object) {
  return CUTTER_is_tool(object) || CUTTER_is_tool_assembly(object) || NCMCT_is_machine(object) ||
         NCMCT_is_head(object) || NCMCT_is_turret(object) || NCMCT_is_pocket(object);
}

// The view and node kind of a group by its class, in the order the panel
// tests them; false for objects of other classes.
bool group_view_and_kind(const PARAM* object, int* view, int* kind) {
  struct ClassTest {
    bool (*test)(const PARAM*);
    int view;
    int kind;
  };
  static constexpr ClassTest kTests[] = {
      {is_machine_tool_group, CAM_VIEW_MACHINE, UI_ONT_DEP_TOOL},
      {NCGEOM_is_geometry, CAM_VIEW_GEOMETRY, UI_ONT_DEP_GEOMETRY},
      {NCMTHD_is_method, CAM_VIEW_METHOD, UI_ONT_DEP_METHOD},
      {NCTASK_is_program, CAM_VIEW_PROGRAM, UI_ONT_DEP_PROGRAM},
  };
  // The first matching test wins. When none matches, the two outputs keep the values they had, so
  // callers set them beforehand and must look at the result before using them.
  for (const ClassTest& t : kTests)
    if (t.test(object)) {
      *view = t.view;
      *kind = t.kind;
      return true;
    }
  return false;
}

// The group an object belongs to in its own view; null for a view root (its
// parent is the setup) and for objects that are no group.
PARAM* parent_group(const PARAM* object) {
  int view = 0, kind = 0;
  if (!group_view_and_kind(object, &view, &kind)) return nullptr;
  return CAM_ask_parent_in_view(object, view);
}

// The view whose root the object is, in the current setup; -1 for none.
int root_view_of(const PARAM* object) {
  SETUP* setup = SETUP_ask_current_setup();
  // A null object is turned away before the comparison; otherwise it would count as the root of
  // any view whose root is null. Callers test the result with >= 0 or < 0, so view numbers must
  // not be negative.
  if (!setup || !object) return -1;
  for (int view : {CAM_VIEW_PROGRAM, CAM_VIEW_MACHINE, CAM_VIEW_GEOMETRY, CAM_VIEW_METHOD})
    if (setup->root(view) == object) return view;
  return -1;
}

UI_ONT_dependency_item* node_of(TL_tree_list* list, TL_item_s* row) {
  // The cast gives null for a row whose data is of another class, so callers need one null test
  // for both an absent row and a foreign one.
  return row ? dynamic_cast<UI_ONT_dependency_item*>(TL_ask_item_data(list, row)) : nullptr;
}

// The details panel's OK is off while a node command runs, on every path.
class DetailsOkHold {
 public:
  // Without an application, or without a details panel, the hold does nothing. The panel pointer
  // is kept for the destructor, so the panel has to outlive the hold.
  explicit DetailsOkHold(UI_ONT_app* app) : panel_(app ? app->AskInheritanceWindow() : nullptr) {
    if (panel_) panel_->SetOkSensitivity(false);
  }
  ~DetailsOkHold() {
    // OK is turned on whatever its state was before the hold, so holds must not be nested: the end
    // of the inner one would release the button while the outer command still runs.
    if (panel_) panel_->SetOkSensitivity(true);
  }
  // A copy would turn OK back on when it is destroyed, while the original hold is still meant to
  // keep it off.
  DetailsOkHold(const DetailsOkHold&) = delete;
  DetailsOkHold& operator=(const DetailsOkHold&) = delete;

 private:
  UI_ONT_inheritance_panel* panel_;
};

// Runs a setup command on the node's object as the navigator runs it: its
// handle carries the callback's client data, the toolkit is in its
// exception bracket.
void run_setup_command(UI_ONT_app* app, PARAM* object, int client_index, int (*command)(UI_ONT_s*, RING_header_s*)) {
  // The command receives its objects as a ring, here with the node's object as its one entry, or
  // empty for a null object. The ring pointer is declared first and so destroyed last: the ring
  // outlives the command and the exception bracket, and is also released on the early return.
  platform::RingPtr ring(RING_create_private(__FILE__, __LINE__));
  if (object) RING_append(ring.get(), RING_KIND_OBJECT, object);
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  if (!ring || !ont || !app) return;
  // Must be set before the command starts, since the command gets the handle and the ring but no
  // separate client data. The value stays on the handle afterwards.
  ont->client_data = app->AskCBClientData(client_index);
  platform::UiExceptionBracket bracket;
  command(ont, ring.get());
}

// The object's information in the listing window, the device opened around it.
void list_information(const PARAM* object) {
  // Tested before the device is opened, so that a null object does not open the listing for
  // nothing.
  if (!object) return;
  platform::ListingDevice device;
  PARAM_list_information(object);
}

// The platform's properties dialog on the object, in the toolkit's exception bracket.
void show_properties(const PARAM* object) {
  if (!object) return;
  Karvel::PropertiesDialogData data({object->GetTag()});
  platform::UiExceptionBracket bracket;
  UIFW_create_command(KARVEL_kPropertiesClass, &data, nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------
// Panel.

UI_ONT_dependency_panel* UI_ONT_dependency_panelFactory::create(UI_ONT_app* app) {
  auto* panel = static_cast<UI_ONT_dependency_panel*>(
      OM::ObjectFactory::CreateObject(UI_ONT_dependency_panel::ThisClassId, OM::kObjectMemory));
  panel->init_create(app);
  return panel;
}

void UI_ONT_dependency_panel::init_create(UI_ONT_app* app) {
  Log();
  SetReferencedObject(applicationAttId, app);
}

void UI_ONT_dependency_panel::Log() {
  // The setters and init functions call this before they write an attribute. The test makes
  // repeated calls harmless, so a new setter can call it without knowing whether the object is
  // logged already.
  if (!IsLogged()) OM__log(this);
}

const char* UI_ONT_dependency_panel::ShortName() { return "ONT_DP"; }
const char* UI_ONT_dependency_panel::Identifier() { return "ONTDP"; }
const char* UI_ONT_dependency_panel::LongName() {
  // The translated text has to outlive the call because a bare pointer is returned. It holds until
  // the next call on the same thread; a plain local string would leave the pointer dangling.
  thread_local std::string name;
  name = platform::translate("Operation Navigator - Dependency Panel");
  return name.c_str();
}

UI_ONT_app* UI_ONT_dependency_panel::AskApplication() {
  return static_cast<UI_ONT_app*>(GetReferencedObject(applicationAttId));
}
void UI_ONT_dependency_panel::SetApplication(UI_ONT_app* app) {
  Log();
  SetReferencedObject(applicationAttId, app);
}
void UI_ONT_dependency_panel::SetTree(TL_tree_list* list) {
  Log();
  SetPointer(treeAttId, list);
}
TL_tree_list* UI_ONT_dependency_panel::AskTree() { return static_cast<TL_tree_list*>(GetPointer(treeAttId)); }
bool UI_ONT_dependency_panel::AskDetailedView() { return GetLogical(detailed_viewAttId); }

void UI_ONT_dependency_panel::AddDialog(TL_tree_list* list, DLG_cb_data_s* cb) {
  if (!list) return;
  SetTree(list);
  TL_set_application(list, this);
  // The flag lets the dialog request go out once in the panel's life. A list handed over later
  // still gets its column and its macro handler below.
  if (!GetLogical(dialog_existsAttId)) {
    const TL_request_s request{TL_REQUEST_SET_DIALOG, 1, cb ? cb->dialog : nullptr};
    TL_send_request(list, &request);
    Log();
    SetLogical(dialog_existsAttId, true);
  }
  TL_insert_column(list, -1, platform::translate("Name").c_str(), 0, kNameColumnWidth);
  ZQTL_set_macro_handler(list, this);
}

// Deleting a row also deletes its node through OnRemoveFromTree, so node pointers taken before
// this call must not be used after it. The hold keeps redrawing off during the deletions and
// switches it on again even when one of them throws.
void UI_ONT_dependency_panel::Clear() {
  TL_tree_list* list = AskTree();
  if (!list) return;
  struct RedrawHold {
    TL_tree_list* list;
    explicit RedrawHold(TL_tree_list* l) : list(l) { ZQTL_prevent_redraw(list, true); }
    ~RedrawHold() { ZQTL_prevent_redraw(list, false); }
    RedrawHold(const RedrawHold&) = delete;
    RedrawHold& operator=(const RedrawHold&) = delete;
  } hold(list);
  while (TL_item_s* first = TL_ask_first_item(list)) TL_delete_item(list, first);
}

UI_ONT_dependency_item* UI_ONT_dependency_panel::CreateNode(PARAM* object, UI_ONT_dependency_item* parent, int kind) {
  // A null object makes no node, which lets callers pass on the answer of a parent query untested:
  // a parent that does not exist simply adds no row.
  if (!object) return nullptr;
  char label[UI_ONT_kDependencyLabelSize];
  UI_ONT__dependency_node_label(object, label);
  return UI_ONT__dependency_add_node(this, parent, label, kind, object);
}

void UI_ONT_dependency_panel::PopulateTree(PARAM* object) {
  TL_tree_list* list = AskTree();
  if (!list) return;
  // When the same object is shown already, the tree is left alone, and with it the rows the user
  // has expanded. A null object never takes this way out and leaves the list empty.
  if (UI_ONT_dependency_item* first = node_of(list, TL_ask_first_item(list)))
    if (object && first->AskParamObj() == object) return;
  Clear();
  if (!object) return;
  // The root carries the object's full name, neither cut to the label size nor marked "(Root)" as
  // CreateNode would do it.
  UI_ONT_dependency_item* root =
      UI_ONT__dependency_add_node(this, nullptr, object->name().c_str(), UI_ONT_DEP_ROOT, object);
  UI_ONT_dependency_item* children =
      UI_ONT__dependency_add_node(this, root, platform::translate("Children").c_str(), UI_ONT_DEP_CHILDREN, nullptr);
  UI_ONT_dependency_item* parents =
      UI_ONT__dependency_add_node(this, root, platform::translate("Parents").c_str(), UI_ONT_DEP_PARENTS, nullptr);
  int view = 0, kind = 0;
  // An operation can have a parent in each of the four views and leaves "Children" empty. A group
  // has one parent, in the view of its class, and lists its members. An object of any other class
  // shows two empty folders.
  if (OPR_is_operation(object)) {
    for (const ParentKind& p : kOperationParents) CreateNode(CAM_ask_parent_in_view(object, p.view), parents, p.kind);
  } else if (group_view_and_kind(object, &view, &kind)) {
    CreateNode(CAM_ask_parent_in_view(object, view), parents, kind);
    UI_ONT__dependency_add_children(this, children, object);
  }
  // Expanding these three adds no nodes, because OnExpand returns at once for the root and the
  // folders; their contents were inserted above.
  for (UI_ONT_dependency_item* node : {root, parents, children}) TL_expand_item(list, node->AskTLItem(), TL_EXPAND);
}

void UI_ONT_dependency_panel::SetDetailedView(bool detailed) {
  Log();
  SetLogical(detailed_viewAttId, detailed);
  TL_tree_list* list = AskTree();
  UI_ONT_dependency_item* first = list ? node_of(list, TL_ask_first_item(list)) : nullptr;
  // The object has to be read before Clear, which deletes the node that holds it. Clear in turn
  // has to come before PopulateTree, which would otherwise find the same object on show and return
  // without rebuilding the rows for the new mode.
  PARAM* object = first ? first->AskParamObj() : nullptr;
  Clear();
  PopulateTree(object);
}

void UI_ONT_dependency_panel::ExpandNext() {
  TL_tree_list* list = AskTree();
  if (!list || !AskDetailedView()) return;
  TL_item_s* root = TL_ask_first_item(list);
  if (!root) return;
  // The collapsed rows met on the way through the expanded part of each
  // folder, "Children" first: a collapsed row is taken and its next sibling
  // followed, an expanded one descended.
  std::vector<TL_item_s*> collapsed;
  // A starting size to avoid early reallocations, not a limit.
  collapsed.reserve(100);
  for (int folder_kind : {UI_ONT_DEP_CHILDREN, UI_ONT_DEP_PARENTS}) {
    // The folder is looked up by its kind among the root's direct children, so the order in which
    // PopulateTree inserts the two folders does not matter here.
    TL_item_s* folder = TL_ask_first_child(list, root);
    while (folder && !(node_of(list, folder) && node_of(list, folder)->AskKind() == folder_kind))
      folder = TL_ask_next_sibling(list, folder);
    if (!folder) continue;
    // A stack gives the rows from top to bottom. Take a folder holding A (expanded, with B and C
    // collapsed) and D (collapsed): D and A are pushed and A is popped, then C and B are pushed,
    // so the collapsed rows are collected as B, C, D.
    std::vector<TL_item_s*> pending{folder};
    while (!pending.empty()) {
      TL_item_s* row = pending.back();
      pending.pop_back();
      if (!TL_ask_item_state(list, row, TL_STATE_EXPANDED)) {
        collapsed.push_back(row);
        continue;
      }
      // Children pushed last to first, so that they are met in order.
      for (TL_item_s* child = TL_ask_last_child(list, row); child; child = TL_ask_previous_sibling(list, child))
        pending.push_back(child);
    }
  }
  // Expanding starts after the walk has ended, because OnExpand inserts rows and would change the
  // tree being walked. A folder that is itself collapsed was collected too, but is skipped here
  // and stays closed.
  for (TL_item_s* row : collapsed) {
    UI_ONT_dependency_item* node = node_of(list, row);
    if (node && !node->IsFolderNode() && TL_is_item(list, row)) TL_expand_item(list, row, TL_EXPAND);
  }
}

TL_menu_entry_s* UI_ONT_dependency_panel::GetContextMenu(TL_tree_list* /*list*/, TL_cell_t* /*cell*/,
                                                         const TL_point_s* /*point*/) {
  ZQTL_load_and_translate_menu(panel_menu);
  return panel_menu;
}

void UI_ONT_dependency_panel::OnMenuCommand(TL_tree_list* list, TL_cell_t* /*cell*/, int command, void* /*data*/) {
  // The title is translated once and heads both kinds of export.
  const std::string title = platform::translate(kPanelTitle);
  switch (command) {
    case UI_ONT_DEP_EXPORT_BROWSER:
      NAV_output_html(list, title.c_str());
      return;
    case UI_ONT_DEP_EXPORT_SPREADSHEET:
      NAV_output_spreadsheet(list, title.c_str());
      return;
    default: {
      // The fixed text is 68 characters and the longest int takes 11, so with the newline and
      // terminator the message needs 81 bytes and fits.
      char text[128];
      std::snprintf(text, sizeof text,
                    "UI_ONT_dependency_panel background popup given unrecognised "
                    "command %d\n",
                    command);
      ERROR_internal(kSourceFile, __LINE__, text);
    }
  }
}

void UI_ONT_dependency_panel::FreeMenu(TL_menu_entry_s* /*menu*/) {}

// ---------------------------------------------------------------------------
// Nodes.

UI_ONT_dependency_item* UI_ONT_dependency_itemFactory::create(const char* name, int kind, PARAM* object,
                                                              UI_ONT_dependency_panel* panel) {
  auto* item = static_cast<UI_ONT_dependency_item*>(
      OM::ObjectFactory::CreateObject(UI_ONT_dependency_item::ThisClassId, OM::kObjectMemory));
  item->init_create(name, kind, object, panel);
  return item;
}

// The application is not set here: UI_ONT__dependency_add_node does that before it inserts the
// node. The panel must be set by then as well, since OnInsertIntoTree asks it for the detailed
// view.
void UI_ONT_dependency_item::init_create(const char* name, int kind, PARAM* object, UI_ONT_dependency_panel* panel) {
  Log();
  SetString(nameAttId, name ? name : "");
  SetInt(typeAttId, kind);
  SetReferencedObject(param_objAttId, object);
  SetReferencedObject(panelAttId, panel);
  // Paired with the removal in cascade_destroy.
  ZQ_TRCOL_add(this);
}

void UI_ONT_dependency_item::cascade_destroy() {
  // Taken out of the collection before the base class destroys the node, so that the collection
  // does not keep an entry for an object on its way out.
  ZQ_TRCOL_remove(this);
  ZQTL_node::cascade_destroy();
}

void UI_ONT_dependency_item::Log() {
  if (!IsLogged()) OM__log(this);
}

void UI_ONT_dependency_item::SetParamObj(PARAM* object) {
  Log();
  SetReferencedObject(param_objAttId, object);
}
PARAM* UI_ONT_dependency_item::AskParamObj() { return static_cast<PARAM*>(GetReferencedObject(param_objAttId)); }
void UI_ONT_dependency_item::SetApplication(UI_ONT_app* app) {
  Log();
  SetReferencedObject(applicationAttId, app);
}
UI_ONT_app* UI_ONT_dependency_item::AskApplication() {
  return static_cast<UI_ONT_app*>(GetReferencedObject(applicationAttId));
}
void UI_ONT_dependency_item::SetTLItem(TL_item_s* row) {
  Log();
  SetPointer(tl_itemAttId, row);
}
TL_item_s* UI_ONT_dependency_item::AskTLItem() { return static_cast<TL_item_s*>(GetPointer(tl_itemAttId)); }
const char* UI_ONT_dependency_item::AskName() { return GetString(nameAttId); }
int UI_ONT_dependency_item::AskKind() { return GetInt(typeAttId); }
UI_ONT_dependency_panel* UI_ONT_dependency_item::AskPanel() {
  return static_cast<UI_ONT_dependency_panel*>(GetReferencedObject(panelAttId));
}
bool UI_ONT_dependency_item::IsFolderNode() {
  const int kind = AskKind();
  return kind == UI_ONT_DEP_PARENTS || kind == UI_ONT_DEP_CHILDREN;
}
bool UI_ONT_dependency_item::ItemHasChildren() { return false; }

void UI_ONT_dependency_item::OnInsertIntoTree(TL_tree_list* list, TL_item_s* row) {
  // The row is recorded first: nodes added below this one later read it as their parent row, and
  // UpdateNode and OnDefaultAction use it too.
  SetTLItem(row);
  TL_set_cell_text(list, row, 0, AskName());
  PARAM* object = AskParamObj();
  // PopulateTree makes the two folders without an object, and they get no expand button from here.
  if (!object) {
    TL_set_item_icons(list, row, "folder", "folder");
    return;
  }
  const char* icon = UI_ZID_arssion_ask_default_icon(object);
  TL_set_item_icons(list, row, icon, icon);
  UI_ONT_dependency_panel* panel = AskPanel();
  const bool detailed = panel && panel->AskDetailedView();
  // A button appears just in the detailed view, on groups that have a parent group. Operations and
  // view roots go without, and in the plain view no object row gets one, so the tree stays at its
  // first level.
  TL_set_item_button(list, row, detailed && NCGRP_is_group(object) && parent_group(object));
}

// The row's life decides the node's: after the row is deleted, no pointer to the node may be used.
void UI_ONT_dependency_item::OnRemoveFromTree(TL_tree_list* /*list*/, TL_item_s* /*row*/) { OM_delete_object(this); }

void UI_ONT_dependency_item::OnExpand(TL_tree_list* list, TL_item_s* row) {
  const int kind = AskKind();
  if (kind == UI_ONT_DEP_PARENTS || kind == UI_ONT_DEP_CHILDREN || kind == UI_ONT_DEP_ROOT) return;
  UI_ONT_dependency_item* folder = nullptr;
  // The nearest folder above the row decides the direction of the chain, since nodes added by
  // expanding have the same kind on both sides. Under "Children" the group's members are added;
  // under "Parents" a single node for its parent group, or nothing at the top of the view.
  for (TL_item_s* up = TL_ask_parent(list, row); up; up = TL_ask_parent(list, up)) {
    UI_ONT_dependency_item* node = node_of(list, up);
    if (!node) return;
    if (node->IsFolderNode()) {
      folder = node;
      break;
    }
  }
  if (!folder) return;
  UI_ONT_dependency_panel* panel = AskPanel();
  PARAM* object = AskParamObj();
  if (folder->AskKind() == UI_ONT_DEP_CHILDREN) {
    UI_ONT__dependency_add_children(panel, this, object);
  } else if (PARAM* parent = parent_group(object)) {
    if (panel) panel->CreateNode(parent, this, UI_ONT_DEP_FURTHER);
  }
}

void UI_ONT_dependency_item::OnSelected(TL_tree_list* list, TL_cell_t* cell, bool selected) {
  // A folder cannot stay selected: its selected state is cleared again right away. The test of
  // `selected` also ends a call that merely reports a deselection.
  if (!selected || !IsFolderNode() || !cell || !cell->item) return;
  TL_set_item_state(list, cell->item, 0, TL_STATE_SELECTED);
}

void UI_ONT_dependency_item::OnDefaultAction(TL_tree_list* list, TL_cell_t* /*cell*/) {
  if (IsFolderNode()) return;
  UI_ONT_app* app = AskApplication();
  // Edit is refused here while the dialog is open, just as the context menu greys it. On the root
  // row OnMenuCommand hands the Edit on to the navigator's item.
  if (UI_ONT_is_da2_open(app ? app->Ask_UI_ONT() : nullptr)) return;
  OnMenuCommand(list, AskTLItem(), UI_ONT_DEP_EDIT, nullptr);
}

int UI_ONT_dependency_item::GetIcon(TL_tree_list* list, const char* name) {
  MT_dialog_s* dialog = list ? TL_ask_dialog(list) : nullptr;
  return dialog ? MT_ask_tree_icon(dialog, name) : 0;
}

char* UI_ONT_dependency_item::GetStateIconName(int state) {
  // State 17 gives "clock", for example. A state outside the table, such as 13, gives an allocated
  // empty name and not null, so the result can be treated alike in both cases.
  for (const StateIcon& icon : kStateIcons)
    if (icon.state == state) return persistent_copy(icon.name);
  return persistent_copy("");
}

bool UI_ONT_dependency_item::NavigatorRow(UI_ONT_item** item, TL_tree_list** list, TL_item_s** row) {
  UI_ONT_app* app = AskApplication();
  // Returns before the outputs are written, so callers set them to null first. After this point
  // each output depends on the one before: without a list there is no item, and without an item no
  // row.
  if (!app) return false;
  *list = app->AskTreeList(app->AskVisibleTree());
  *item = *list ? app->AskLastSelectedItem() : nullptr;
  *row = *item ? (*item)->AskTLItem() : nullptr;
  // The item may remember a row that its list no longer holds, so the row is checked against the
  // list before callers use it.
  return *row && TL_is_item(*list, *row);
}

TL_menu_entry_s* UI_ONT_dependency_item::GetContextMenu(TL_tree_list* list, TL_cell_t* cell, const TL_point_s* point) {
  if (IsFolderNode()) return nullptr;
  TL_item_s* row = AskTLItem();
  // The clicked row becomes the sole selection, so that the highlight matches the node the menu
  // will act on.
  if (row && TL_is_item(list, row)) TL_select_item(list, row, TL_SELECT_ONLY);
  // Rows below the root use the panel's own node menu. The root, which is the first row, borrows
  // the navigator's menu further down.
  if (row != TL_ask_first_item(list)) {
    TL_menu_entry_s* menu = UI_ONT__load_dependency_item_menu();
    if (TL_menu_entry_s* edit = UI_ONT__find_menu_entry(menu, UI_ONT_DEP_EDIT)) edit->flags |= TL_MENU_DEFAULT;
    UI_ONT_app* app = AskApplication();
    if (UI_ONT_is_da2_open(app ? app->Ask_UI_ONT() : nullptr))
      for (int id : kGreyedWithDialogOpen)
        if (TL_menu_entry_s* entry = UI_ONT__find_menu_entry(menu, id)) entry->flags |= TL_MENU_INSENSITIVE;
    return menu;
  }
  UI_ONT_item* item = nullptr;
  TL_tree_list* navigator_list = nullptr;
  TL_item_s* navigator_row = nullptr;
  if (!NavigatorRow(&item, &navigator_list, &navigator_row)) return nullptr;
  // The navigator's item expects a cell of its own list, so one is built from its row and the
  // clicked column, or column 0 without a cell.
  TL_cell_t navigator_cell{navigator_row, cell ? cell->column : 0};
  TL_menu_entry_s* menu = item->GetContextMenu(navigator_list, &navigator_cell, point);
  UI_ONT__remove_menu_entries(menu, kHiddenOnRoot);
  return menu;
}

void UI_ONT_dependency_item::OnMenuCommand(TL_tree_list* list, TL_item_s* row, int command, void* data) {
  // The root passes the command on unread, because its menu came from the navigator's item and the
  // ids belong to that item. Without a navigator row the command is dropped; it never falls
  // through to the node commands below.
  if (row && row == TL_ask_first_item(list)) {
    UI_ONT_item* item = nullptr;
    TL_tree_list* navigator_list = nullptr;
    TL_item_s* navigator_row = nullptr;
    if (NavigatorRow(&item, &navigator_list, &navigator_row))
      item->OnMenuCommand(navigator_list, navigator_row, command, data);
    return;
  }
  UI_ONT_app* app = AskApplication();
  PARAM* object = AskParamObj();
  // Placed after the root's branch, so a forwarded command does not touch the OK button. It covers
  // the whole switch, including the label update after the properties dialog.
  DetailsOkHold hold(app);
  switch (command) {
    case UI_ONT_DEP_EDIT:
      // Edit runs with the client data of the generate callback, the same index that Generate
      // uses; Replay has its own.
      run_setup_command(app, object, UI_ONT_CB_GENERATE, UI_SETUP_oper_edit);
      return;
    case UI_ONT_DEP_GENERATE:
      run_setup_command(app, object, UI_ONT_CB_GENERATE, UI_SETUP_path_generate);
      return;
    case UI_ONT_DEP_REPLAY:
      run_setup_command(app, object, kReplayCallback, UI_SETUP_path_replay);
      return;
    case UI_ONT_DEP_INFORMATION:
      list_information(object);
      return;
    case UI_ONT_DEP_PROPERTIES:
      show_properties(object);
      // The name may have been changed in the dialog, so the label is built again.
      UpdateNode();
      return;
    default:
      return;
  }
}

void UI_ONT_dependency_item::UpdateNode() {
  PARAM* object = AskParamObj();
  // Folders have no object and keep the translated label they were made with.
  if (!object) return;
  // The label in the node's own form: a view root keeps "(Root)", a long
  // name is cut as when the node was made.
  char label[UI_ONT_kDependencyLabelSize];
  UI_ONT__dependency_node_label(object, label);
  Log();
  SetString(nameAttId, label);
  TL_item_s* row = AskTLItem();
  UI_ONT_dependency_panel* panel = AskPanel();
  TL_tree_list* list = panel ? panel->AskTree() : nullptr;
  // The stored name is updated in any case, the cell text just while the panel's list still holds
  // the row.
  if (list && row && TL_is_item(list, row)) TL_set_cell_text(list, row, 0, AskName());
}

}  // namespace ZQS

using ZQS::UI_ONT_dependency_item;
using ZQS::UI_ONT_dependency_panel;

void UI_ONT__dependency_node_label(PARAM* object, char label[ZQS::UI_ONT_kDependencyLabelSize]) {
  const std::size_t size = ZQS::UI_ONT_kDependencyLabelSize;
  // Gives a null object an empty label, so the caller's buffer always holds a terminated string.
  label[0] = '\0';
  if (!object) return;
  if (SETUP_ask_current_setup()) {
    if (ZQS::root_view_of(object) >= 0) {
      // The translated text serves as the format, so a translation must keep exactly one %s. A
      // long name costs the suffix first: 55 characters plus " (Root)" make 62, and the cut to 59
      // leaves " (Ro" at the end.
      std::snprintf(label, size, platform::translate("%s (Root)").c_str(), object->name().c_str());
      return;
    }
    if (CAM_is_null_group(object)) {
      char unused[ZQS::kUnusedItemsSize];
      std::snprintf(unused, sizeof unused, "%s", platform::translate("Unused Items").c_str());
      std::string format = "%s";
      // The first view in which the group's parent is a view root picks the form, and the search
      // ends there. A parent that is the method root gives "Unused Items (Method)"; if no parent
      // is a view root, the plain "Unused Items" remains.
      for (int view = 0; view < CAM_GROUP_VIEW_COUNT; ++view) {
        PARAM* parent = CAM_ask_parent_in_view(object, view);
        const int root_view = ZQS::root_view_of(parent);
        if (root_view < 0) continue;
        for (const ZQS::UnusedForm& form : ZQS::kUnusedForms)
          if (form.view == root_view) format = platform::translate(form.format);
        break;
      }
      // With the English forms nothing more is cut here: the longest suffix, " (Program Order)",
      // adds 16 characters to at most 29, which stays below the limit of 59.
      std::snprintf(label, size, format.c_str(), unused);
      return;
    }
  }
  std::snprintf(label, size, "%s", object->name().c_str());
}

UI_ONT_dependency_item* UI_ONT__dependency_add_node(UI_ONT_dependency_panel* panel, UI_ONT_dependency_item* parent,
                                                    const char* label, int kind, PARAM* object) {
  // Without a list nothing is created, so no node is left behind without a row to delete it.
  if (!panel || !panel->AskTree()) return nullptr;
  TL_tree_list* list = panel->AskTree();
  UI_ONT_dependency_item* node = ZQS::UI_ONT_dependency_itemFactory::create(label, kind, object, panel);
  node->SetApplication(panel->AskApplication());
  // A parent node must have been inserted already, because its row comes from OnInsertIntoTree.
  // PopulateTree therefore adds the root before the folders, and the folders before their
  // contents.
  TL_item_s* parent_row = parent ? parent->AskTLItem() : TL_ITEM_ROOT;
  TL_insert_item(list, parent_row, TL_ITEM_LAST, label, node);
  return node;
}

void UI_ONT__dependency_add_children(UI_ONT_dependency_panel* panel, UI_ONT_dependency_item* node, PARAM* object) {
  if (!panel || !node || !object) return;
  // The members are copied: a node made for one must not see the list change.
  const std::vector<PARAM*> members = CAM_ask_members(object);
  for (PARAM* member : members) panel->CreateNode(member, node, ZQS::UI_ONT_DEP_FURTHER);
}
