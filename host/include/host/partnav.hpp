// The part navigator: a tree of the work part's objects built by rules
// objects. A rules object decides which objects it shows, adds folders of
// its own as root nodes (through a root object, PN_root_object) and names
// the children of a node; nodes stand for one object each and give their
// name, icons and context menu. The navigator initialises a rules object
// with init_object() and a node with init_object(tag) of the object it
// stands for; each records what it was given.
//
// Host side: the navigator (PARTNAV_nav) keeps its root nodes, shows them as
// rows of a tree list when it has one, rebuilds its root nodes through its
// rules, expands a node into child nodes (a rules object's object node, or
// the navigator's own node for an object the rules make none for), passes
// an application change to its rules, and owns the two context menus.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/om/object_model.hpp"
#include "host/toolkit/tree_menu.hpp"
#include "host/toolkit/treelist.hpp"

// Host class ids of the part navigator's bases.
constexpr int OM_CLASS_PARTNAV_RULES = 352;
constexpr int OM_CLASS_PARTNAV_NODE = 353;
constexpr int OM_CLASS_PARTNAV_ROOT_NODE = 354;
constexpr int OM_CLASS_PN_ROOT_OBJECT = 355;

// The manufacturing application's number in application changes.
constexpr int APP_MANUFACTURING = 16;
constexpr int APP_MODELING = 1;

// An application change as the navigator is told of it.
struct APP_change_app_callback_s {
  int old_application = 0;
  int new_application = 0;
};

// Tree modes of the navigator.
enum PARTNAV_tree_mode_t : int { PARTNAV_MODE_MODEL = 0, PARTNAV_MODE_TIMESTAMP = 1 };

// Entries of the navigator's menus: the root-node menu's expand and
// collapse entries, and the node menu's delete entry.
constexpr int PARTNAV_MENU_EXPAND = 32888;
constexpr int PARTNAV_MENU_COLLAPSE = 32889;
constexpr int PARTNAV_MENU_DELETE = 32801;
constexpr int PARTNAV_MENU_PROPERTIES = 32802;

namespace ZQS {

class PARTNAV_nav;
class PARTNAV_node;
class PARTNAV_rules;
// The navigator's node interface and its rules interface are those of the
// part navigator's classes.
using NAV_node = PARTNAV_node;
using PARTNAV_nav_rules = PARTNAV_rules;

class PARTNAV_rules : public OM::MethodicObject {
 public:
  void init_object() { ++init_calls_; }
  // How often init_object ran.
  int ask_init_calls() const { return init_calls_; }

  // The rules' operations, as the navigator calls them. The base shows
  // nothing: it accepts no object, makes no node and names no child.
  virtual bool can_apply_rule(OM::Object* object, PARTNAV_node* node);
  virtual bool is_supported_mode(PARTNAV_tree_mode_t mode);
  virtual bool HasPackableChildren(PARTNAV_nav_rules* rules, OM::Object* object, NAV_node* node,
                                   unsigned char flag);
  virtual bool HasChildren(OM::Object* object, NAV_node* node, unsigned char flag);
  // The children in a new array of the system allocator (SM_free); 0 and
  // null for none.
  virtual void AskChildEntities(OM::Object* object, NAV_node* node, unsigned char flag, int* count,
                                OM::Object*** children);
  virtual PARTNAV_node* ask_root_node(PARTNAV_nav* navigator, OM::Object* object);
  virtual void ask_parent_objects(PARTNAV_nav* navigator, OM::Object* object, int* count, OM::Object*** parents);
  virtual PARTNAV_node* create_object_node(OM::Object* object, int flag);
  virtual PARTNAV_node* create_root_node(OM::Object* object, int flag, OM::Set* set);
  virtual void create_root_nodes(unsigned int navigator_tag, int flag, OM::Set* set);
  // Objects created, deleted or updated: the base counts the calls.
  virtual void on_objects_created(PARTNAV_nav* navigator, int count, OM::Object** objects);
  virtual void on_objects_deleted(PARTNAV_nav* navigator, int count, OM::Object** objects);
  virtual void on_objects_updated(PARTNAV_nav* navigator, int count, OM::Object** objects);
  virtual void on_application_change(PARTNAV_nav* navigator, const APP_change_app_callback_s* change);

  // Host side: the object counts the base's three object calls were given, in order.
  const std::vector<int>& object_calls() const { return object_calls_; }

 private:
  int init_calls_ = 0;
  std::vector<int> object_calls_;
};

class PARTNAV_node : public OM::MethodicObject {
 public:
  void init_object(std::uint32_t tag) {
    ++init_calls_;
    object_tag_ = tag;
  }
  // The tag of the object the node stands for (the last init_object's).
  std::uint32_t ask_object_tag() const { return object_tag_; }
  int ask_init_calls() const { return init_calls_; }
  // The object of that tag (null when it names none any more).
  OM::Object* ask_object() const;
  // The navigator that shows the node and the node's row in its tree list
  // (null when the navigator has no list or the node no row).
  PARTNAV_nav* ask_navigator() const { return navigator_; }
  TL_item_s* ask_tree_item() const;

  // Icons of the node's row (by name) and of its selected state; each set
  // on the row as well when the node has one.
  void set_icons(const char* icon, const char* selected_icon);
  const std::string& ask_icon() const { return icon_; }
  const std::string& ask_selected_icon() const { return selected_icon_; }

  // The node's operations, as the navigator calls them. The base's name is
  // the name of its object (a root object's, a CAM object's, or a part's);
  // a copy of the system allocator's persistent form (SM_free), null for
  // an object without a name.
  virtual void update_icon();
  virtual char* ask_name_label();
  // The base answers the navigator's node menu.
  virtual TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t cell, TL_point_s point);
  virtual void OnSelected(TL_tree_list* list, TL_cell_t cell, bool selected);
  virtual bool CanExpandNodeForSearch();

 private:
  friend class PARTNAV_nav;
  int init_calls_ = 0;
  std::uint32_t object_tag_ = 0;
  PARTNAV_nav* navigator_ = nullptr;
  std::string icon_;
  std::string selected_icon_;
};

class PARTNAV_root_node : public PARTNAV_node {};

// The object behind a folder of the navigator: its name, icon and value.
class PN_root_object : public OM::MethodicObject {
 public:
  std::string name;
  std::string icon;
  int value = 0;
};

// One navigator of the work part. `tag` names the object its rules build
// the root nodes from (the work part's object).
class PARTNAV_nav {
 public:
  explicit PARTNAV_nav(std::uint32_t tag, TL_tree_list* list = nullptr);
  ~PARTNAV_nav();
  PARTNAV_nav(const PARTNAV_nav&) = delete;
  PARTNAV_nav& operator=(const PARTNAV_nav&) = delete;

  std::uint32_t ask_tag() const { return tag_; }
  TL_tree_list* ask_tree_list() const { return list_; }
  // Rules in the order they were registered (the navigator does not own them).
  void register_rules(PARTNAV_rules* rules);
  const std::vector<PARTNAV_rules*>& rules() const { return rules_; }

  // The root nodes, in order.
  const std::vector<PARTNAV_node*>& root_nodes() const { return roots_; }
  // Asks every rules object to add its root nodes to a set holding the
  // current ones; the new ones become root nodes (rows of the list, their
  // icons and names asked).
  void rebuild_root_nodes();
  // The application changes: every rules object is told.
  void change_application(int new_application);
  int ask_application() const { return application_; }

  // Child nodes of a node, made on its first expansion through the rules
  // that apply to its object (the rules' object node, or a node of the
  // navigator's own); rows under the node's row when it has one.
  const std::vector<PARTNAV_node*>& expand(PARTNAV_node* node);
  bool is_expanded(const PARTNAV_node* node) const;
  const std::vector<PARTNAV_node*>& children(const PARTNAV_node* node) const;
  // The rules object that made the node (or applied to its object); null for none.
  PARTNAV_rules* rules_of(const PARTNAV_node* node) const;

  // Takes in a node made elsewhere: a child of `parent` (a root node when
  // null), shown as a row, named and given its icons. A node the navigator
  // holds already, or a parent it does not hold, is refused (false).
  bool take_node(PARTNAV_node* node, PARTNAV_node* parent);
  // Deletes a node with the nodes below it; a root node leaves the roots.
  void delete_node(PARTNAV_node* node);
  // Deletes the node's row, and with it the node and those below it.
  void delete_tree_item(PARTNAV_node* node);
  TL_item_s* item_of(const PARTNAV_node* node) const;

  // The navigator's menus, made afresh on each ask (entries not greyed but
  // expand and collapse, which start greyed).
  TL_menu_entry_s* root_node_menu();
  TL_menu_entry_s* node_menu();

 private:
  void adopt(PARTNAV_node* node, PARTNAV_node* parent, PARTNAV_rules* rules);
  void forget(PARTNAV_node* node);

  std::uint32_t tag_;
  TL_tree_list* list_;
  int application_ = APP_MODELING;
  std::vector<PARTNAV_rules*> rules_;
  std::vector<PARTNAV_node*> roots_;
  struct NodeFacts {
    PARTNAV_node* parent = nullptr;
    PARTNAV_rules* rules = nullptr;
    TL_item_s* item = nullptr;
    bool expanded = false;
    std::vector<PARTNAV_node*> children;
  };
  std::map<const PARTNAV_node*, NodeFacts> nodes_;
  std::vector<TL_menu_entry_s> root_menu_;
  std::vector<TL_menu_entry_s> node_menu_;
};

}  // namespace ZQS

// A new root object of a navigator folder (parent, flag and data are not
// used by the host), its name, icon and value.
ZQS::PN_root_object* PARTNAV_create_pn_root_object(ZQS::OM::Object* parent, int flag, void* data, const char* name,
                                                   const char* icon, int value);
