// The sub-operation tree root of the tool-path editor; its root container
// is the builder library's tool path. A selection of moves extends to the
// tool path's events.
#pragma once

#include "toolpath/CamUI_SubopTreeRoot.hpp"

namespace ZQS::CamBuilder {
class ToolPath;
}  // namespace ZQS::CamBuilder

namespace ZQS::CamUI {

extern int ToolPathEditorClassId;

class ToolPathEditor : public SubopTreeRoot {
 public:
  // The most items one delete may take.
  static constexpr int kMaxDeleteItems = 100;

  SubopSelectionExtensionType GetSelectionExtensionType() const override;
  SubopSelectType GetSelectionType() const override { return kSelectEvents; }
  bool IsAppendSelectionEnabled() const override { return true; }
  // The editor brings its tool path up to date itself.
  void OnTreeUpdate() override {}

  bool ItemHasChildren() override { return ContainerHasSubops(); }
  void GetName(char* buffer) const override { ContainerName(buffer); }
  bool AllowInsert() const override { return true; }
  // The tool path's sub-operations with their folders, which start
  // collapsed or expanded as the tool path says.
  void OnExpand(TL_tree_list* list, TL_item_s* item) override;

  // At most kMaxDeleteItems items.
  bool AllowDeleteItems(int count) const override;
  // A single entry must allow deletion; and at least one entry must be
  // marked for deletion (answer kind 244) or lie in the tool path.
  bool AllowDeleteSubops(Cam::SubopList* subops) const override;
  // Every entry has a feed.
  bool AllowMassEdit(Cam::SubopList* subops) const override;
  // Runs the mass-edit dialog of the entries' feeds; on OK the tool path
  // applies it to all of them, and each entry's item shows it. Answers
  // false for no entries.
  bool EditSubops(TL_tree_list* list, Cam::SubopList* subops) const override;
  // Creates moves after the tool path's current position (or at the end
  // of its path), in the tree after the position's item or at the end.
  int CreateSubop(TL_tree_list* list, TL_item_s* item, ToolDisplay* tool) override;

 private:
  friend struct ToolPathEditorFactory;
  CamBuilder::ToolPath* GetToolPath() const;
};

struct ToolPathEditorFactory {
  // A root over the container (null for none) that takes over the kinds
  // list of the moves that may be created.
  static ToolPathEditor* Create(CamBuilder::SubopRootContainer* container, CAM_items_list_s* kinds);
};

}  // namespace ZQS::CamUI
