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

class IpwRules : public ZQS::PARTNAV_rules {
 public:
  static ZQS::OM::AttributeId m_workpieceRootObjectAttId;
  // Stores the root object of the workpiece folder (logged for undo).
  void SetRootObject(ZQS::PN_root_object* root);
};

class IpwRootNode : public ZQS::PARTNAV_root_node {};
class IpwNode : public ZQS::PARTNAV_node {};
class MachiningOperationNode : public ZQS::PARTNAV_node {};
class InProcessFeatureNode : public ZQS::PARTNAV_node {};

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
