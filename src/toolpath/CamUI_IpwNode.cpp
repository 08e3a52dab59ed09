#include "toolpath/CamUI_IpwNode.hpp"

#include "toolpath/CamUI_SubopFactory.hpp"

namespace ZQS::CamUI {

namespace {

template <class Node>
Node* MakeNode(int class_id, std::uint32_t tag) {
  Node* node = CreateSchemaObject<Node>(class_id);
  node->init_object(tag);
  return node;
}

}  // namespace

void IpwRules::SetRootObject(ZQS::PN_root_object* root) {
  ZQS::OM::SetReferencedObject(this, m_workpieceRootObjectAttId, root);
}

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
