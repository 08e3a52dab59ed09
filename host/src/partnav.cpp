/*
 * Maintains a navigator's tree of nodes and mirrors it as rows in a tree list. Registered rules
 * supply the root nodes in rebuild_root_nodes and the children in expand; adopt then enters each
 * new node in nodes_ and inserts its row. The nodes_ map holds the parent, children, rules, row
 * and expanded state, and the lookups by node read from it. Nodes taken in belong to the
 * navigator, which deletes them through delete_node and forget, at the latest in its destructor.
 */
#include "host/partnav.hpp"

#include <algorithm>
#include <cstring>

#include "host/cam/param.hpp"
#include "host/geom/assembly.hpp"
#include "host/pool.hpp"

namespace {

using ZQS::OM::create_in_place;
using ZQS::OM::size_of_class;

// Known to the object model before any library loads.
const bool kPartnavRegistered = [] {
  OM_register_host_class(OM_CLASS_PARTNAV_RULES, "ZQS::PARTNAV_rules", "ZQS::OM::MethodicObject",
                         create_in_place<ZQS::PARTNAV_rules>, size_of_class<ZQS::PARTNAV_rules>);
  OM_register_host_class(OM_CLASS_PARTNAV_NODE, "ZQS::PARTNAV_node", "ZQS::OM::MethodicObject",
                         create_in_place<ZQS::PARTNAV_node>, size_of_class<ZQS::PARTNAV_node>);
  OM_register_host_class(OM_CLASS_PARTNAV_ROOT_NODE, "ZQS::PARTNAV_root_node", "ZQS::PARTNAV_node",
                         create_in_place<ZQS::PARTNAV_root_node>, size_of_class<ZQS::PARTNAV_root_node>);
  OM_register_host_class(OM_CLASS_PN_ROOT_OBJECT, "ZQS::PN_root_object", "ZQS::OM::MethodicObject",
                         create_in_place<ZQS::PN_root_object>, size_of_class<ZQS::PN_root_object>);
  return true;
}();

// Copies the text with its terminating zero into pool memory that passes to the receiver; adopt
// releases such a label with SM_free.
char* PersistentCopy(const std::string& text) {
  auto* copy = static_cast<char*>(CMEM_private_alloc_persistent(text.size() + 1, __FILE__, __LINE__));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// expand and children return references, so an unknown node needs an empty list that outlives the
// call.
const std::vector<ZQS::PARTNAV_node*> kNoNodes;

}  // namespace

namespace ZQS {

// A rules class that keeps this answer is passed over by expand and supplies no children there.
bool PARTNAV_rules::can_apply_rule(OM::Object*, PARTNAV_node*) { return false; }
bool PARTNAV_rules::is_supported_mode(PARTNAV_tree_mode_t) { return true; }
bool PARTNAV_rules::HasPackableChildren(PARTNAV_nav_rules*, OM::Object*, NAV_node*, unsigned char) { return false; }
bool PARTNAV_rules::HasChildren(OM::Object*, NAV_node*, unsigned char) { return false; }
// Both outputs are set even when there is nothing to report, because expand loops over the count
// and hands the array to SM_free.
void PARTNAV_rules::AskChildEntities(OM::Object*, NAV_node*, unsigned char, int* count, OM::Object*** children) {
  if (count) *count = 0;
  if (children) *children = nullptr;
}
PARTNAV_node* PARTNAV_rules::ask_root_node(PARTNAV_nav*, OM::Object*) { return nullptr; }
void PARTNAV_rules::ask_parent_objects(PARTNAV_nav*, OM::Object*, int* count, OM::Object*** parents) {
  if (count) *count = 0;
  if (parents) *parents = nullptr;
}
PARTNAV_node* PARTNAV_rules::create_object_node(OM::Object*, int) { return nullptr; }
PARTNAV_node* PARTNAV_rules::create_root_node(OM::Object*, int, OM::Set*) { return nullptr; }
void PARTNAV_rules::create_root_nodes(unsigned int, int, OM::Set*) {}
void PARTNAV_rules::on_objects_created(PARTNAV_nav*, int count, OM::Object**) { object_calls_.push_back(count); }
// Deletions go into the same list as negative counts: deleting three objects adds -3.
void PARTNAV_rules::on_objects_deleted(PARTNAV_nav*, int count, OM::Object**) { object_calls_.push_back(-count); }
void PARTNAV_rules::on_objects_updated(PARTNAV_nav*, int count, OM::Object**) { object_calls_.push_back(count); }
void PARTNAV_rules::on_application_change(PARTNAV_nav*, const APP_change_app_callback_s*) {}

// The node keeps a tag rather than a pointer, so the object is looked up afresh on each call.
OM::Object* PARTNAV_node::ask_object() const { return object_tag_ ? OM_ask_object_of_tag(object_tag_) : nullptr; }

TL_item_s* PARTNAV_node::ask_tree_item() const { return navigator_ ? navigator_->item_of(this) : nullptr; }

// Before the node is adopted it has no row, and the icons are only stored. The stored strings turn
// null into empty, but the tree list gets the pointers as passed.
void PARTNAV_node::set_icons(const char* icon, const char* selected_icon) {
  icon_ = icon ? icon : "";
  selected_icon_ = selected_icon ? selected_icon : "";
  if (TL_item_s* item = ask_tree_item()) TL_set_item_icons(navigator_->ask_tree_list(), item, icon, selected_icon);
}

void PARTNAV_node::update_icon() {}

// Returns null when there is no object or it is of none of these kinds; adopt then shows an empty
// name. A non-null result is the caller's to release.
char* PARTNAV_node::ask_name_label() {
  OM::Object* object = ask_object();
  if (auto* root = dynamic_cast<PN_root_object*>(object)) return PersistentCopy(root->name);
  if (auto* param = dynamic_cast<PARAM*>(object)) return PersistentCopy(param->name());
  if (auto* part = dynamic_cast<PART_part*>(object)) return PersistentCopy(part->GetName());
  return nullptr;
}

TL_menu_entry_s* PARTNAV_node::GetContextMenu(TL_tree_list*, TL_cell_t, TL_point_s) {
  return navigator_ ? navigator_->node_menu() : nullptr;
}

void PARTNAV_node::OnSelected(TL_tree_list*, TL_cell_t, bool) {}
bool PARTNAV_node::CanExpandNodeForSearch() { return false; }

PARTNAV_nav::PARTNAV_nav(std::uint32_t tag, TL_tree_list* list) : tag_(tag), list_(list) {
  // The rows show the nodes' names in the first column.
  if (list_ && TL_ask_column_count(list_) == 0) TL_insert_column(list_, -1, "Name", 0, 200);
}

// delete_node takes the node out of roots_ by way of forget, which is what ends this loop. It
// depends on each root also having an entry in nodes_.
PARTNAV_nav::~PARTNAV_nav() {
  while (!roots_.empty()) delete_node(roots_.back());
}

// The order of registration matters, since expand uses the first rules that apply. Null and
// repeated registrations are ignored.
void PARTNAV_nav::register_rules(PARTNAV_rules* rules) {
  if (rules && std::find(rules_.begin(), rules_.end(), rules) == rules_.end()) rules_.push_back(rules);
}

// A parent has to be adopted before its children, because a row is inserted only under a parent
// that has one. The row is stored in facts before update_icon runs, so an override that calls
// set_icons can reach it.
void PARTNAV_nav::adopt(PARTNAV_node* node, PARTNAV_node* parent, PARTNAV_rules* rules) {
  node->navigator_ = this;
  NodeFacts& facts = nodes_[node];
  facts.parent = parent;
  facts.rules = rules;
  char* name = node->ask_name_label();
  if (list_) {
    TL_item_s* parent_item = parent ? item_of(parent) : TL_ITEM_ROOT;
    if (parent_item) facts.item = TL_insert_item(list_, parent_item, TL_ITEM_LAST, name ? name : "", nullptr);
  }
  SM_free(name);
  node->update_icon();
}

void PARTNAV_nav::rebuild_root_nodes() {
  for (PARTNAV_rules* rules : rules_) {
    // The set starts with the current roots, including those added by earlier rules in this same
    // pass, so each rules object can see what is already there.
    OM::Set set;
    for (PARTNAV_node* root : roots_) set.Insert(root);
    rules->create_root_nodes(tag_, 0, &set);
    for (OM::Object* member : set.Members()) {
      auto* node = dynamic_cast<PARTNAV_node*>(member);
      // Skips the roots put into the set above, so that a repeated rebuild does not adopt them
      // twice.
      if (!node || nodes_.count(node)) continue;
      roots_.push_back(node);
      adopt(node, nullptr, rules);
    }
  }
}

void PARTNAV_nav::change_application(int new_application) {
  const APP_change_app_callback_s change{application_, new_application};
  application_ = new_application;
  // The loop runs over a copy, so a callback that registers more rules does not invalidate it.
  // application_ already holds the new value by then.
  const std::vector<PARTNAV_rules*> rules = rules_;
  for (PARTNAV_rules* each : rules) each->on_application_change(this, &change);
}

const std::vector<PARTNAV_node*>& PARTNAV_nav::expand(PARTNAV_node* node) {
  auto it = node ? nodes_.find(node) : nodes_.end();
  if (it == nodes_.end()) return kNoNodes;
  if (it->second.expanded) return it->second.children;
  // Set before the rules run, so a nested call for the same node returns the list as it stands
  // instead of asking again. Children are thus requested once per node.
  it->second.expanded = true;
  OM::Object* object = node->ask_object();
  for (PARTNAV_rules* rules : rules_) {
    if (!rules->can_apply_rule(object, node)) continue;
    int count = 0;
    OM::Object** children = nullptr;
    rules->AskChildEntities(object, node, 0, &count, &children);
    for (int i = 0; i < count; ++i) {
      OM::Object* child = children[i];
      PARTNAV_node* made = rules->create_object_node(child, 0);
      // Rules that make no node of their own get a plain PARTNAV_node set up with the child's tag.
      if (!made) {
        made = static_cast<PARTNAV_node*>(OM::ObjectFactory::CreateObject(OM_CLASS_PARTNAV_NODE, OM::kObjectMemory));
        auto* tagged = dynamic_cast<OM::TaggedObject*>(child);
        made->init_object(tagged ? tagged->GetTag() : child->GetTag());
      }
      // Looks the node up by key again instead of using the iterator, since adopt inserts into the
      // same map.
      nodes_[node].children.push_back(made);
      adopt(made, node, rules);
    }
    SM_free(children);
    // The first rules that apply supply all the children, even if they report none.
    break;
  }
  if (TL_item_s* item = item_of(node)) TL_set_item_state(list_, item, TL_STATE_EXPANDED, TL_STATE_EXPANDED);
  return nodes_[node].children;
}

// Refuses null, a node already in the tree and an unknown parent. A child takes over its parent's
// rules and a root gets none. After true the navigator owns the node.
bool PARTNAV_nav::take_node(PARTNAV_node* node, PARTNAV_node* parent) {
  if (!node || nodes_.count(node) || (parent && !nodes_.count(parent))) return false;
  if (parent)
    nodes_[parent].children.push_back(node);
  else
    roots_.push_back(node);
  adopt(node, parent, parent ? nodes_[parent].rules : nullptr);
  return true;
}

bool PARTNAV_nav::is_expanded(const PARTNAV_node* node) const {
  auto it = nodes_.find(node);
  return it != nodes_.end() && it->second.expanded;
}

const std::vector<PARTNAV_node*>& PARTNAV_nav::children(const PARTNAV_node* node) const {
  auto it = nodes_.find(node);
  return it == nodes_.end() ? kNoNodes : it->second.children;
}

PARTNAV_rules* PARTNAV_nav::rules_of(const PARTNAV_node* node) const {
  auto it = nodes_.find(node);
  return it == nodes_.end() ? nullptr : it->second.rules;
}

TL_item_s* PARTNAV_nav::item_of(const PARTNAV_node* node) const {
  auto it = nodes_.find(node);
  return it == nodes_.end() ? nullptr : it->second.item;
}

// Deletes the subtree from the bottom up. The children are copied first because the recursion
// erases from nodes_, and a node leaves nodes_ and roots_ before its object is deleted, so neither
// still refers to it.
void PARTNAV_nav::forget(PARTNAV_node* node) {
  auto it = nodes_.find(node);
  if (it == nodes_.end()) return;
  const std::vector<PARTNAV_node*> children = it->second.children;
  for (PARTNAV_node* child : children) forget(child);
  nodes_.erase(node);
  roots_.erase(std::remove(roots_.begin(), roots_.end(), node), roots_.end());
  OM_delete_object(node);
}

void PARTNAV_nav::delete_node(PARTNAV_node* node) {
  auto it = nodes_.find(node);
  if (it == nodes_.end()) return;
  // Only the top node has to leave its parent's list; the lists further down vanish with their own
  // entries in forget.
  if (PARTNAV_node* parent = it->second.parent) {
    auto& siblings = nodes_[parent].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
  }
  // TL_is_item is asked first because the stored row may already be gone from the list. forget
  // itself touches no rows.
  if (it->second.item && list_ && TL_is_item(list_, it->second.item)) TL_delete_item(list_, it->second.item);
  forget(node);
}

// A node without a row is left alone, even if the navigator knows it.
void PARTNAV_nav::delete_tree_item(PARTNAV_node* node) {
  if (item_of(node)) delete_node(node);
}

// The array belongs to the navigator and is refilled on each call, so the caller must not free it.
// TL_MENU_END closes it in place of a count.
TL_menu_entry_s* PARTNAV_nav::root_node_menu() {
  root_menu_ = {
      {TL_MENU_COMMAND, TL_MENU_INSENSITIVE, PARTNAV_MENU_EXPAND, "Expand All", nullptr, nullptr},
      {TL_MENU_COMMAND, TL_MENU_INSENSITIVE, PARTNAV_MENU_COLLAPSE, "Collapse All", nullptr, nullptr},
      {TL_MENU_END, 0, 0, nullptr, nullptr, nullptr},
  };
  return root_menu_.data();
}

TL_menu_entry_s* PARTNAV_nav::node_menu() {
  node_menu_ = {
      {TL_MENU_COMMAND, 0, PARTNAV_MENU_DELETE, "Delete", nullptr, nullptr},
      {TL_MENU_COMMAND, 0, PARTNAV_MENU_PROPERTIES, "Properties", nullptr, nullptr},
      {TL_MENU_END, 0, 0, nullptr, nullptr, nullptr},
  };
  return node_menu_.data();
}

}  // namespace ZQS

// Null name and icon become empty strings. The name is what ask_name_label shows for a node whose
// tag leads to this object.
ZQS::PN_root_object* PARTNAV_create_pn_root_object(ZQS::OM::Object*, int, void*, const char* name, const char* icon,
                                                   int value) {
  auto* root = static_cast<ZQS::PN_root_object*>(
      ZQS::OM::ObjectFactory::CreateObject(OM_CLASS_PN_ROOT_OBJECT, ZQS::OM::kObjectMemory));
  root->name = name ? name : "";
  root->icon = icon ? icon : "";
  root->value = value;
  return root;
}
