/*
 * Fills a navigator folder with in-process workpieces and supplies its nodes. AskChildEntities
 * leads from the folder to the workpiece records, from such a record to its operations, and from
 * an operation record to its feature set members; create_object_node turns the two record kinds
 * into nodes. The nodes add no data of their own: they look their record's parameters up through
 * RecordParms whenever a label or the operation icon is asked. The one stored link is the root
 * object, set by create_root_node and read back by ask_parent_objects. The folder appears and
 * disappears with the active application.
 */
#include "toolpath/CamUI_IpwNode.hpp"

#include <cstring>
#include <string>
#include <vector>

#include "host/cam/features.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/error.hpp"
#include "host/geom/assembly.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "toolpath/CamUI_SubopFactory.hpp"

namespace ZQS::CamUI {

namespace {

// Creation and binding are two steps: the object is made from its schema class id alone, and only
// init_object ties it to the tagged object. The class id must belong to Node.
template <class Node>
Node* MakeNode(int class_id, std::uint32_t tag) {
  Node* node = CreateSchemaObject<Node>(class_id);
  node->init_object(tag);
  return node;
}

PARAM* ParamOf(ZQS::OM::Object* object) { return dynamic_cast<PARAM*>(object); }

// The record's parameter object of the kind asked; null for an object that
// is no feature record or whose parameters are of another kind.
template <class Parms>
Parms* RecordParms(ZQS::OM::Object* object) {
  // The class is checked first because the parameter lookup by tag is meant for feature records
  // only. The cast at the end then tells the kinds apart, so callers can use a null result as "not
  // this kind".
  if (!object || !OM_is_object_of_class(object, OM_CLASS_FEATURE_RECORD)) return nullptr;
  ZQS::Cam::FeatureRecordParms* parms = nullptr;
  if (!FREC_ask_parms_of_frec(object->GetTag(), &parms)) return nullptr;
  return dynamic_cast<Parms*>(parms);
}

// Labels leave this code as bare char pointers, so the text is copied to memory that outlives the
// string. The extra byte carries the terminator: "ipw" takes 4 bytes.
char* PersistentText(const std::string& text) {
  auto* copy = static_cast<char*>(CMEM_private_alloc_persistent(text.size() + 1, __FILE__, __LINE__));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Copies the objects, in order, into an array of the system allocator.
ZQS::OM::Object** SystemArray(const std::vector<ZQS::OM::Object*>& objects) {
  // An empty list gives null rather than an allocation of zero bytes, which agrees with the count
  // of 0 that goes with it. Otherwise the receiver has to release the array, as HasChildren does
  // with SM_free; the objects in it are not owned.
  if (objects.empty()) return nullptr;
  auto** array = static_cast<ZQS::OM::Object**>(
      CMEM_private_alloc_persistent(objects.size() * sizeof(ZQS::OM::Object*), __FILE__, __LINE__));
  for (std::size_t i = 0; i < objects.size(); ++i) array[i] = objects[i];
  return array;
}

// Each milling geometry group's IPW record, depth first through the groups
// under `group`.
void CollectIpws(const PARAM* group, std::vector<ZQS::OM::Object*>& found) {
  for (PARAM* member : CAM_ask_members(group)) {
    // Operations are left out here; CollectOperations finds them once a workpiece is opened.
    if (CAM_is_operation(member)) continue;
    if (CAM_is_of_class(member, CAM_CLASS_MILL_GEOM))
      if (ZQS::OM::Object* ipw = OM_ask_object_of_tag(MILL_geom_ask_ipw_feature(member))) found.push_back(ipw);
    // The descent happens for groups of other classes too, so a milling geometry group nested
    // below one is still found. A group's own record is stored before those of its subgroups.
    CollectIpws(member, found);
  }
}

// The operations under an IPW's group: each itself when no record refers
// to it, else every top-level machining-operation record referring to it.
void CollectOperations(PARAM* group, std::vector<ZQS::OM::Object*>& found) {
  // An operation with two machining-operation records adds both and not itself; one without a
  // record adds itself. One referred to only by feature records of another kind adds nothing,
  // because `referred` is set before the kind is tested.
  for (PARAM* operation : CAM_ask_operations_of({group})) {
    const std::vector<std::uint32_t> referencing = OM_ask_referencing_top_objects(operation);
    bool referred = false;
    for (std::uint32_t tag : referencing) {
      ZQS::OM::Object* top = OM_ask_object_of_tag(tag);
      if (!top || !OM_is_object_of_class(top, OM_CLASS_FEATURE_RECORD)) continue;
      referred = true;
      if (RecordParms<ZQS::Cam::MachiningOperationParms>(top)) found.push_back(top);
    }
    if (!referred) found.push_back(operation);
  }
}

// The part navigator's node menu with entry 32801 greyed for an object of
// entity type 15.
TL_menu_entry_s* ObjectNodeMenu(ZQS::PARTNAV_node* node) {
  // A node that belongs to no navigator has no menu to start from.
  ZQS::PARTNAV_nav* navigator = node->ask_navigator();
  if (!navigator) return nullptr;
  TL_menu_entry_s* menu = navigator->node_menu();
  if (RM_ask_entity_type(node->ask_object_tag()) == ENTITY_GROUP)
    for (TL_menu_entry_s* entry = menu; entry->type != TL_MENU_END; ++entry)
      if (entry->id == PARTNAV_MENU_DELETE) entry->flags |= TL_MENU_INSENSITIVE;
  return menu;
}

}  // namespace

// Null when no root object has been stored or the stored one is of another class.
ZQS::PN_root_object* IpwRules::GetRootObject() const {
  return dynamic_cast<ZQS::PN_root_object*>(GetReferencedObject(m_workpieceRootObjectAttId));
}

// The folder is recognised by its node, before the object is looked at, so it qualifies even with
// a null object. A part qualifies because create_root_node tests its object here; the rest are
// milling geometry groups, operations and the two record kinds.
bool IpwRules::can_apply_rule(ZQS::OM::Object* object, ZQS::PARTNAV_node* node) {
  if (node && OM_is_object_of_class(node, IpwRootNodeClassId)) return true;
  if (!object) return false;
  if (OM_is_object_of_class(object, OM_CLASS_PART_PART)) return true;
  if (PARAM* param = ParamOf(object))
    return CAM_is_of_class(param, CAM_CLASS_MILL_GEOM) || CAM_is_of_class(param, CAM_CLASS_OPR);
  return RecordParms<ZQS::Cam::InProcessWorkpieceParms>(object) ||
         RecordParms<ZQS::Cam::MachiningOperationParms>(object);
}

bool IpwRules::is_supported_mode(PARTNAV_tree_mode_t) { return true; }

bool IpwRules::HasPackableChildren(ZQS::PARTNAV_nav_rules*, ZQS::OM::Object*, ZQS::NAV_node*, unsigned char) {
  return false;
}

// Builds the complete child list just to count it, then frees it. That costs a full walk but keeps
// the answer in agreement with AskChildEntities.
bool IpwRules::HasChildren(ZQS::OM::Object* object, ZQS::NAV_node* node, unsigned char flag) {
  int count = 0;
  ZQS::OM::Object** children = nullptr;
  AskChildEntities(object, node, flag, &count, &children);
  SM_free(children);
  return count > 0;
}

// The outputs are cleared before any lookup, so a childless object gives 0 and null. The node's
// class is tested before the object's kind, because the folder is known only by its node. An
// operation listed without a record matches no branch and is therefore a leaf.
void IpwRules::AskChildEntities(ZQS::OM::Object* object, ZQS::NAV_node* node, unsigned char, int* count,
                                ZQS::OM::Object*** children) {
  if (!count || !children) return;
  *count = 0;
  *children = nullptr;
  std::vector<ZQS::OM::Object*> found;
  if (node && OM_is_object_of_class(node, IpwRootNodeClassId)) {
    // With no current setup the folder is simply empty.
    SETUP* setup = SETUP_ask_current_setup();
    if (setup) CollectIpws(SETUP_ask_root(setup, CAM_VIEW_GEOMETRY), found);
  } else if (auto* ipw = RecordParms<ZQS::Cam::InProcessWorkpieceParms>(object)) {
    if (ipw->geometry_group) CollectOperations(ipw->geometry_group, found);
  } else if (RecordParms<ZQS::Cam::MachiningOperationParms>(object)) {
    // Tags that no longer yield an object are dropped, so the count can be smaller than the number
    // of group members.
    for (std::uint32_t member : FSET_ask_group_members(object->GetTag()))
      if (ZQS::OM::Object* held = OM_ask_object_of_tag(member)) found.push_back(held);
  }
  *count = static_cast<int>(found.size());
  *children = SystemArray(found);
}

// Finds the folder by class among the navigator's root nodes; null means it is not there, which
// on_application_change relies on.
ZQS::PARTNAV_node* IpwRules::ask_root_node(ZQS::PARTNAV_nav* navigator, ZQS::OM::Object*) {
  if (!navigator) return nullptr;
  for (ZQS::PARTNAV_node* root : navigator->root_nodes())
    if (OM_is_object_of_class(root, IpwRootNodeClassId)) return root;
  return nullptr;
}

// Names the folder's root object as the sole parent of whatever object is given, without looking
// at its geometry group. The count becomes 1 only if a root object is stored.
void IpwRules::ask_parent_objects(ZQS::PARTNAV_nav*, ZQS::OM::Object* object, int* count,
                                  ZQS::OM::Object*** parents) {
  if (!count || !parents) return;
  *count = 0;
  *parents = nullptr;
  if (!object) return;
  if (ZQS::PN_root_object* root = GetRootObject()) {
    *parents = SystemArray({root});
    *count = 1;
  }
}

// Anything but the two record kinds gets null, including an operation that has no record.
ZQS::PARTNAV_node* IpwRules::create_object_node(ZQS::OM::Object* object, int) {
  if (RecordParms<ZQS::Cam::MachiningOperationParms>(object))
    return MachiningOperationNodeFactory::object(object->GetTag());
  if (RecordParms<ZQS::Cam::InProcessWorkpieceParms>(object)) return IpwNodeFactory::object(object->GetTag());
  return nullptr;
}

// The root object is stored on the rules before the node is made from its tag, so GetRootObject
// already answers when the node is initialised.
ZQS::PARTNAV_node* IpwRules::create_root_node(ZQS::OM::Object* object, int, ZQS::OM::Set*) {
  HOST_ASSERT_TEXT(object != nullptr, "object != NULL");
  if (!object || !can_apply_rule(object, nullptr)) return nullptr;
  ZQS::PN_root_object* root = PARTNAV_create_pn_root_object(nullptr, 0, nullptr, "In-Process Workpieces", "folder", 8);
  SetRootObject(root);
  return IpwRootNodeFactory::object(root->GetTag());
}

void IpwRules::create_root_nodes(unsigned int navigator_tag, int flag, ZQS::OM::Set* set) {
  if (!set) return;
  // A folder node already in the set ends the call, which keeps repeated calls from adding a
  // second one.
  for (ZQS::OM::Object* member : set->Members())
    if (OM_is_object_of_class(member, IpwRootNodeClassId)) return;
  ZQS::OM::Object* object = OM_ask_object_of_tag(navigator_tag);
  HOST_ASSERT_TEXT(object != nullptr, "object != NULL");
  // Null, for an object the rules do not apply to, is not inserted.
  if (ZQS::PARTNAV_node* node = create_root_node(object, flag, set)) set->Insert(node);
}

// The three object events keep the base class's behaviour; no child list is cached here that they
// would have to refresh.
void IpwRules::on_objects_created(ZQS::PARTNAV_nav* navigator, int count, ZQS::OM::Object** objects) {
  PARTNAV_rules::on_objects_created(navigator, count, objects);
}
void IpwRules::on_objects_deleted(ZQS::PARTNAV_nav* navigator, int count, ZQS::OM::Object** objects) {
  PARTNAV_rules::on_objects_deleted(navigator, count, objects);
}
void IpwRules::on_objects_updated(ZQS::PARTNAV_nav* navigator, int count, ZQS::OM::Object** objects) {
  PARTNAV_rules::on_objects_updated(navigator, count, objects);
}

// Acts only when the folder's presence disagrees with the new application: missing in
// manufacturing, or present outside it. A change that leaves the two in agreement does nothing, so
// the root nodes are not rebuilt needlessly.
void IpwRules::on_application_change(ZQS::PARTNAV_nav* navigator, const APP_change_app_callback_s* change) {
  if (!navigator || !change) return;
  ZQS::PARTNAV_node* folder = ask_root_node(navigator, nullptr);
  if (!folder && change->new_application == APP_MANUFACTURING) {
    navigator->rebuild_root_nodes();
  } else if (folder && change->new_application != APP_MANUFACTURING) {
    // A folder shown in the tree is removed through its tree item; one without an item is deleted
    // as a bare node.
    if (folder->ask_tree_item())
      navigator->delete_tree_item(folder);
    else
      navigator->delete_node(folder);
  }
}

// Deselection is ignored, and a folder that has no tree item yet has nothing to mark.
void IpwRootNode::OnSelected(TL_tree_list* list, TL_cell_t, bool selected) {
  if (selected && list)
    if (TL_item_s* item = ask_tree_item()) TL_set_item_state(list, item, TL_STATE_SELECTED, TL_STATE_SELECTED);
}

TL_menu_entry_s* IpwRootNode::GetContextMenu(TL_tree_list*, TL_cell_t, TL_point_s) {
  ZQS::PARTNAV_nav* navigator = ask_navigator();
  if (!navigator) return nullptr;
  TL_menu_entry_s* menu = navigator->root_node_menu();
  ZQS::PARTNAV_rules* rules = navigator->rules_of(this);
  // Passing this node matters: AskChildEntities recognises the folder by the node, not by its
  // object.
  if (rules && rules->HasChildren(ask_object(), this, 0)) {
    // Just the entry that fits the present state is enabled: collapse for an expanded folder,
    // expand for a closed one. An empty folder gets neither enabled here.
    const int id = navigator->is_expanded(this) ? PARTNAV_MENU_COLLAPSE : PARTNAV_MENU_EXPAND;
    for (TL_menu_entry_s* entry = menu; entry->type != TL_MENU_END; ++entry)
      if (entry->id == id) entry->flags &= ~static_cast<unsigned>(TL_MENU_INSENSITIVE);
  }
  return menu;
}

void IpwRootNode::update_icon() { set_icons("folder", "folder"); }
bool IpwRootNode::CanExpandNodeForSearch() { return true; }

TL_menu_entry_s* IpwNode::GetContextMenu(TL_tree_list*, TL_cell_t, TL_point_s) { return ObjectNodeMenu(this); }
// The name is read from the geometry group at each call, so a label asked after a renaming shows
// the new name. Without workpiece parameters or a group the answer is null.
char* IpwNode::ask_name_label() {
  auto* parms = RecordParms<ZQS::Cam::InProcessWorkpieceParms>(ask_object());
  if (!parms) return nullptr;
  HOST_ASSERT_TEXT(parms->geometry_group != nullptr, "pMillGeom");
  return parms->geometry_group ? PersistentText(parms->geometry_group->name()) : nullptr;
}
void IpwNode::update_icon() { set_icons("ipw", "ipw"); }

TL_menu_entry_s* MachiningOperationNode::GetContextMenu(TL_tree_list*, TL_cell_t, TL_point_s) {
  return ObjectNodeMenu(this);
}
// Null when the record has no operation parameters or they point to no operation.
char* MachiningOperationNode::ask_name_label() {
  auto* parms = RecordParms<ZQS::Cam::MachiningOperationParms>(ask_object());
  return parms && parms->operation ? PersistentText(parms->operation->name()) : nullptr;
}
// The icon name comes from the record, and one name serves for both icons. Without parameters the
// present icons stay.
void MachiningOperationNode::update_icon() {
  if (auto* parms = RecordParms<ZQS::Cam::MachiningOperationParms>(ask_object()))
    set_icons(parms->icon_name.c_str(), parms->icon_name.c_str());
}

TL_menu_entry_s* InProcessFeatureNode::GetContextMenu(TL_tree_list*, TL_cell_t, TL_point_s) {
  return ObjectNodeMenu(this);
}
char* InProcessFeatureNode::ask_name_label() { return PersistentText("In-Process Feature"); }
void InProcessFeatureNode::update_icon() { set_icons("in_process_feature", "in_process_feature"); }

// Goes through the object model's setter rather than a plain member, so the link is kept as an
// attribute that GetRootObject reads under the same id.
void IpwRules::SetRootObject(ZQS::PN_root_object* root) {
  ZQS::OM::SetReferencedObject(this, m_workpieceRootObjectAttId, root);
}

// Rules stand for no single object, so unlike the nodes they are initialised without a tag.
IpwRules* IpwRulesFactory::object() {
  IpwRules* rules = CreateSchemaObject<IpwRules>(IpwRulesClassId);
  rules->init_object();
  return rules;
}

IpwRootNode* IpwRootNodeFactory::object(std::uint32_t tag) { return MakeNode<IpwRootNode>(IpwRootNodeClassId, tag); }
IpwNode* IpwNodeFactory::object(std::uint32_t tag) { return MakeNode<IpwNode>(IpwNodeClassId, tag); }
MachiningOperationNode* MachiningOperationNodeFactory::object(std::uint32_t tag) {
  return MakeNode<MachiningOperationNode>(MachiningOperationNodeClassId, tag);
}
InProcessFeatureNode* InProcessFeatureNodeFactory::object(std::uint32_t tag) {
  return MakeNode<InProcessFeatureNode>(InProcessFeatureNodeClassId, tag);
}

}  // namespace ZQS::CamUI
