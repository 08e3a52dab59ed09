// The in-process workpieces of a part in the host's part navigator: the
// rules object that adds the workpiece folder, the folder's root node, the
// node of one in-process workpiece, of a machining operation under it and
// of an in-process feature. One schema module, "ZQS::CamUI::IpwNode".
#pragma once

#include <cstdint>

#include "host/partnav.hpp"

namespace ZQS::CamUI {

extern int IpwRulesClassId, IpwRootNodeClassId, IpwNodeClassId, MachiningOperationNodeClassId,
    InProcessFeatureNodeClassId;

// The rules of the workpiece folder "In-Process Workpieces": while the
// manufacturing application is active, the folder lists the IPW records of
// the setup's milling geometry groups; under an IPW, the operations of its
// group (or the machining-operation records referring to them); under a
// machining-operation record, the members of its feature set.
class IpwRules : public ZQS::PARTNAV_rules {
 public:
  static ZQS::OM::AttributeId m_workpieceRootObjectAttId;
  // Stores the root object of the workpiece folder (logged for undo).
  void SetRootObject(ZQS::PN_root_object* root);
  ZQS::PN_root_object* GetRootObject() const;

  bool can_apply_rule(ZQS::OM::Object* object, ZQS::PARTNAV_node* node) override;
  bool is_supported_mode(PARTNAV_tree_mode_t mode) override;
  bool HasPackableChildren(ZQS::PARTNAV_nav_rules* rules, ZQS::OM::Object* object, ZQS::NAV_node* node,
                           unsigned char flag) override;
  bool HasChildren(ZQS::OM::Object* object, ZQS::NAV_node* node, unsigned char flag) override;
  void AskChildEntities(ZQS::OM::Object* object, ZQS::NAV_node* node, unsigned char flag, int* count,
                        ZQS::OM::Object*** children) override;
  ZQS::PARTNAV_node* ask_root_node(ZQS::PARTNAV_nav* navigator, ZQS::OM::Object* object) override;
  void ask_parent_objects(ZQS::PARTNAV_nav* navigator, ZQS::OM::Object* object, int* count,
                          ZQS::OM::Object*** parents) override;
  ZQS::PARTNAV_node* create_object_node(ZQS::OM::Object* object, int flag) override;
  ZQS::PARTNAV_node* create_root_node(ZQS::OM::Object* object, int flag, ZQS::OM::Set* set) override;
  void create_root_nodes(unsigned int navigator_tag, int flag, ZQS::OM::Set* set) override;
  void on_objects_created(ZQS::PARTNAV_nav* navigator, int count, ZQS::OM::Object** objects) override;
  void on_objects_deleted(ZQS::PARTNAV_nav* navigator, int count, ZQS::OM::Object** objects) override;
  void on_objects_updated(ZQS::PARTNAV_nav* navigator, int count, ZQS::OM::Object** objects) override;
  void on_application_change(ZQS::PARTNAV_nav* navigator, const APP_change_app_callback_s* change) override;
};

// The folder's node.
class IpwRootNode : public ZQS::PARTNAV_root_node {
 public:
  void OnSelected(TL_tree_list* list, TL_cell_t cell, bool selected) override;
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t cell, TL_point_s point) override;
  void update_icon() override;
  bool CanExpandNodeForSearch() override;
};

// The node of an IPW record: named after its milling geometry group.
class IpwNode : public ZQS::PARTNAV_node {
 public:
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t cell, TL_point_s point) override;
  char* ask_name_label() override;
  void update_icon() override;
};

// The node of a machining-operation record: named after its operation.
class MachiningOperationNode : public ZQS::PARTNAV_node {
 public:
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t cell, TL_point_s point) override;
  char* ask_name_label() override;
  void update_icon() override;
};

class InProcessFeatureNode : public ZQS::PARTNAV_node {
 public:
  TL_menu_entry_s* GetContextMenu(TL_tree_list* list, TL_cell_t cell, TL_point_s point) override;
  char* ask_name_label() override;
  void update_icon() override;
};

// Each makes the object and initialises it as the navigator's rules, or as
// a navigator node of the tagged object.
struct IpwRulesFactory {
  static IpwRules* object();
};
struct IpwRootNodeFactory {
  static IpwRootNode* object(std::uint32_t tag);
};
struct IpwNodeFactory {
  static IpwNode* object(std::uint32_t tag);
};
struct MachiningOperationNodeFactory {
  static MachiningOperationNode* object(std::uint32_t tag);
};
struct InProcessFeatureNodeFactory {
  static InProcessFeatureNode* object(std::uint32_t tag);
};

}  // namespace ZQS::CamUI
