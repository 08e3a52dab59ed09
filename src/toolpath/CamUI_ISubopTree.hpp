// How a whole sub-operation tree is set up and who owns it: the interface
// of a tree's root. It has no bodies of its own: every operation that the
// root's class does not supply raises the abstract-method error 580203
// naming ISubopTree and the operation.
#pragma once

#include "host/toolkit/treelist.hpp"

namespace ZQS::OM {
class MethodicObject;
}  // namespace ZQS::OM
namespace ZQS::CamBuilder {
class SubopRootContainer;
}  // namespace ZQS::CamBuilder

namespace ZQS::CamUI {

class ISubopTree {
 public:
  // What a selection in the tree selects.
  enum SubopSelectType : int { kSelectSubops = 1, kSelectEvents = 2 };
  // How a change is animated: along the tool path, or on the machine of the
  // machine simulation.
  enum SubopAnimateType : int { kAnimateToolPath = 2, kAnimateMachine = 3 };
  enum SubopDisplayType : int { kDisplayPaths = 1 };
  // Whether a selection of moves extends to the tool path's events (the
  // tool-path editor) or not.
  enum SubopSelectionExtensionType : int { kNoSelectionExtension = 0, kToolPathSelectionExtension = 1 };

  virtual void CreateColumns(TL_tree_list* list) const;
  virtual bool ShowHeader() const;
  virtual bool ShowColumns() const;
  virtual bool ShowToolTips() const;
  virtual bool ShowLinesAtRoot() const;
  virtual bool AllowMultipleSelection() const;
  virtual bool SortRootNodes() const;
  virtual const char* ShortName() const;
  virtual const char* LongName() const;
  virtual const char* Identifier() const;
  virtual void OnTreeUpdate();
  virtual ZQS::OM::MethodicObject* GetProcessor() const;
  virtual SubopSelectType GetSelectionType() const;
  virtual SubopAnimateType GetAnimationType() const;
  virtual SubopDisplayType GetDisplayType() const;
  virtual CamBuilder::SubopRootContainer* GetRootObject() const;
  virtual void RebuildTree(TL_tree_list* list);
  virtual SubopSelectionExtensionType GetSelectionExtensionType() const;
  virtual bool IsAppendSelectionEnabled() const;

 protected:
  ISubopTree() = default;
  ISubopTree(const ISubopTree&) = default;
  ISubopTree& operator=(const ISubopTree&) = default;
  virtual ~ISubopTree();
};

}  // namespace ZQS::CamUI
