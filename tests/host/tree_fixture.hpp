// A tree-list application and node for tests: both record every call the
// framework makes, in one log, and answer as a test configures them. They
// are object-model classes, so that a node can delete itself when its row
// goes, as a library's nodes do.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/om/framework_classes.hpp"
#include "host/pool.hpp"
#include "host/toolkit/tree_app.hpp"
#include "host_test.hpp"

namespace host::testing {

// Records the calls that a tree list makes on its nodes and its application as lines of text in
// one shared log, so that a test can compare what was called and in which order. Nodes and
// application reach the log through g_tree_log, which TreeTest points at its own log before it
// creates the application and resets when it ends. A callback that logs does so before it runs a
// hook set by the test, and answers from plain fields the test may change. Both test classes are
// registered with the object model during static initialisation, because their make functions
// create them by class id.
class TreeLog {
 public:
  std::vector<std::string> calls;
  void add(std::string call) { calls.push_back(std::move(call)); }
  // The calls whose text starts with the prefix.
  std::vector<std::string> starting(const std::string& prefix) const {
    std::vector<std::string> out;
    // With start position 0, rfind can match only at the front of the text, so this is a prefix
    // test. The prefix "command 1" therefore also selects "command 12 A".
    for (const auto& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
};

// Null while no TreeTest is alive. Both log functions test it, so a call that arrives then is
// dropped instead of being written to a destroyed log.
inline TreeLog* g_tree_log = nullptr;

inline char* persistent_copy(const std::string& text) {
  char* out = static_cast<char*>(CMEM_private_alloc_persistent(text.size() + 1, __FILE__, __LINE__));
  text.copy(out, text.size());
  return out;
}

class TestNode : public ZQS::ZQTL_node {
 public:
  std::string name;
  std::vector<std::string> lazy_children;  // rows inserted when first expanded
  TL_menu_entry_s* menu = nullptr;
  std::string tooltip;  // empty: none
  int drag_allowed = 1;
  int drop_site = 1;
  bool editable = true;
  int edit_answer = TL_LABEL_EDIT_DONE;
  bool veto_selection = false;
  bool deletes_itself = true;           // on leaving its row
  bool follows_box = true;              // a click on the check box sets the image it asks for
  std::function<void(int)> on_command;  // run by OnMenuCommand
  std::function<void(const char*)> on_end_edit;  // run by OnEndLabelEdit before it answers
  std::function<void(bool)> on_selected;          // run by OnSelected after it logs
  std::function<void()> on_remove;                // run by OnRemoveFromTree after it logs

  static int ClassId();
  static TestNode* make(const std::string& name);

  // The node's name goes last, as in "expand A", so that TreeLog::starting can select by the kind
  // of call whatever the node is called.
  void log(const std::string& text) {
    if (g_tree_log) g_tree_log->add(text + " " + name);
  }
  // OnExpand leaves lazy_children filled, so the answer stays true after the rows exist. Rows that
  // a test inserts under the node itself do not change it.
  bool ItemHasChildren() override { return !lazy_children.empty(); }
  void OnInsertIntoTree(TL_tree_list*, TL_item_s*) override { log("insert"); }
  void OnRemoveFromTree(TL_tree_list*, TL_item_s*) override {
    log("remove");
    // The hook runs while the node still exists. The deletion must stay the last statement, since
    // no member may be touched after it; with deletes_itself false the node outlives its row.
    if (on_remove) on_remove();
    if (deletes_itself) OM_delete_object(this);
  }
  void OnExpand(TL_tree_list* list, TL_item_s* row) override {
    log("expand");
    // Every child row gets a node of its own with the same name as its text, and inserting at the
    // end keeps the order of the vector.
    for (const auto& child : lazy_children) TL_insert_item(list, row, TL_ITEM_LAST, child.c_str(), make(child));
  }
  bool OnPreSelected(TL_tree_list*, TL_cell_t*, bool selected) override {
    log(std::string("preselect") + (selected ? "+" : "-"));
    // The veto does not look at the selected argument, so it refuses a deselection as well as a
    // selection. The attempt is in the log either way.
    return !veto_selection;
  }
  void OnSelected(TL_tree_list*, TL_cell_t* cell, bool selected) override {
    // Selecting node A in column 0 gives "selected+@0 A", and deselecting it gives "selected-@0
    // A".
    log(std::string("selected") + (selected ? "+" : "-") + "@" + std::to_string(cell->column));
    if (on_selected) on_selected(selected);
  }
  void OnDefaultAction(TL_tree_list*, TL_cell_t*) override { log("default"); }
  void OnStateChange(TL_tree_list* list, TL_item_s* row, unsigned old_state, unsigned new_state) override {
    log("state " + std::to_string(old_state) + "->" + std::to_string(new_state));
    // The new state number is used directly as the image number. With follows_box false the change
    // is only logged and this callback leaves the image alone.
    if (follows_box) TL_set_state_image(list, row, static_cast<int>(new_state));
  }
  TL_menu_entry_s* GetContextMenu(TL_tree_list*, TL_cell_t*, const TL_point_s*) override {
    log("menu");
    return menu;
  }
  void FreeMenu(TL_menu_entry_s*) override { log("freemenu"); }
  void OnMenuCommand(TL_tree_list*, TL_item_s*, int id, void*) override {
    log("command " + std::to_string(id));
    if (on_command) on_command(id);
  }
  int IsDragAllowed(TL_tree_list*, TL_cell_t*) override {
    log("dragallowed");
    return drag_allowed;
  }
  int IsValidDropSite(TL_tree_list* list, TL_cell_t* source, TL_cell_t*) override {
    // The source's text comes before this node's own name: "dropsite from A B" means that row A
    // was offered to node B.
    log(std::string("dropsite from ") + TL_ask_cell_text(list, source->item, 0));
    return drop_site;
  }
  bool OnDrop(TL_tree_list* list, TL_cell_t* source, TL_cell_t*) override {
    log(std::string("drop from ") + TL_ask_cell_text(list, source->item, 0));
    return true;
  }
  void* OnBeginLabelEdit(TL_tree_list*, TL_cell_t* cell) override {
    log("beginedit@" + std::to_string(cell->column));
    return editable ? this : nullptr;
  }
  int OnEndLabelEdit(TL_tree_list*, TL_cell_t*, const char* text) override {
    log(std::string("endedit ") + text);
    // The hook runs before edit_answer is read, so it can still change the answer to this same
    // call.
    if (on_end_edit) on_end_edit(text);
    return edit_answer;
  }
  char* GetTooltipText(TL_tree_list*, TL_cell_t* cell) override {
    log("tooltip@" + std::to_string(cell->column));
    // Each call hands out a new allocation that the node neither keeps nor frees.
    return tooltip.empty() ? nullptr : persistent_copy(tooltip);
  }
  char* GetStateIconName(int state) override {
    return persistent_copy(state == 10 ? "checkgreen" : state == 17 ? "clock" : "");
  }
};

class TestApp : public ZQS::ZQTL_tree_list_application {
 public:
  TL_menu_entry_s* menu = nullptr;
  std::function<void(int)> on_command;

  static int ClassId();
  static TestApp* make();

  void log(const std::string& text) {
    // No name is added here. The texts start with "notify" or "app", which keeps them apart from
    // the lines of the nodes.
    if (g_tree_log) g_tree_log->add(text);
  }
  bool OnNotify(int code, void* data) override {
    std::string text = "notify " + std::to_string(code);
    // An expansion is told while the row still has its old state.
    if (code == TL_NOTIFY_EXPANDING) {
      // Only for this code is data taken to be a row; for other codes the pointer is not touched.
      auto* row = static_cast<TL_item_s*>(data);
      TL_tree_list* list = TL_ask_list_of_item(row);
      text += std::string(" ") + TL_ask_cell_text(list, row, 0) +
              (TL_ask_item_state(list, row, TL_STATE_EXPANDED) ? " expanded" : " collapsed");
    }
    log(text);
    return false;
  }
  TL_menu_entry_s* GetContextMenu(TL_tree_list*, TL_cell_t* cell, const TL_point_s*) override {
    log("app menu@" + std::to_string(cell->column));
    return menu;
  }
  void FreeMenu(TL_menu_entry_s*) override { log("app freemenu"); }
  void OnMenuCommand(TL_tree_list*, TL_cell_t* cell, int command, void*) override {
    log("app command " + std::to_string(command) + "@" + std::to_string(cell->column));
    if (on_command) on_command(command);
  }
  bool OnDrop(TL_tree_list* list, int count, TL_item_s** items, TL_cell_t* target) override {
    // Dropping rows A and B on row C gives "app drop 2 onto C: A B", with the rows in the order of
    // the array.
    std::string text = "app drop " + std::to_string(count) + " onto " + TL_ask_cell_text(list, target->item, 0) + ":";
    for (int i = 0; i < count; ++i) text += std::string(" ") + TL_ask_cell_text(list, items[i], 0);
    log(text);
    return true;
  }
};

// Class ids of the test classes (ids of the host's own range, unused by it).
inline int TestNode::ClassId() { return 990; }
inline int TestApp::ClassId() { return 991; }

// An inline variable is initialised once per program, however many test sources include this
// header, so the registrations run a single time.
inline const bool kTreeTestClassesRegistered = [] {
  OM_register_host_class(TestNode::ClassId(), "host::testing::TestNode", "ZQS::ZQTL_node",
                         ZQS::OM::create_in_place<TestNode>, ZQS::OM::size_of_class<TestNode>);
  OM_register_host_class(TestApp::ClassId(), "host::testing::TestApp", "ZQS::ZQTL_tree_list_application",
                         ZQS::OM::create_in_place<TestApp>, ZQS::OM::size_of_class<TestApp>);
  return true;
}();

inline TestNode* TestNode::make(const std::string& name) {
  // The cast holds because the class id was registered with a function that creates a TestNode.
  // The name is set only after creation, so the constructor cannot use it.
  auto* node = static_cast<TestNode*>(ZQS::OM::ObjectFactory::CreateObject(ClassId(), ZQS::OM::kObjectMemory));
  node->name = name;
  return node;
}

inline TestApp* TestApp::make() {
  return static_cast<TestApp*>(ZQS::OM::ObjectFactory::CreateObject(ClassId(), ZQS::OM::kObjectMemory));
}

// A window with one shown list, its application, and a log of their calls.
class TreeTest : public HostTest {
 protected:
  TreeTest() {
    // This comes first, so that calls made while the window is being built already have a log to
    // go to.
    g_tree_log = &log;
    app = TestApp::make();
    manager = ZQTL_create_tree_manager(app);
    list = ZQTL_create_tree_list(manager);
    TL_insert_column(list, -1, "Name", 0, 200);
    ZQTL_show_tree_list(manager, list);
    ZQTL_show_window(manager);
    // Drops what building and showing the window logged, so that a test starts with an empty log.
    log.calls.clear();
  }
  ~TreeTest() override { g_tree_log = nullptr; }

  // The row text and the node name are the same, so the lines of the log can be matched with what
  // children returns.
  TL_item_s* add(TL_item_s* parent, const std::string& name, TL_item_s* after = TL_ITEM_LAST) {
    return TL_insert_item(list, parent, after, name.c_str(), TestNode::make(name));
  }
  // The cast is right only for rows whose data is a TestNode, as add and OnExpand insert them.
  TestNode* node(TL_item_s* row) { return static_cast<TestNode*>(TL_ask_item_data(list, row)); }
  // Gives the column 0 texts of the direct children in sibling order, without going deeper.
  std::vector<std::string> children(TL_item_s* parent) {
    std::vector<std::string> out;
    for (TL_item_s* c = TL_ask_first_child(list, parent); c; c = TL_ask_next_sibling(list, c))
      out.push_back(TL_ask_cell_text(list, c, 0));
    return out;
  }

  TreeLog log;
  TestApp* app = nullptr;
  ZQTL_tree_manager_s* manager = nullptr;
  TL_tree_list* list = nullptr;
};

}  // namespace host::testing
