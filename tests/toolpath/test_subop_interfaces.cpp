// The four interfaces of the sub-operation tree: the defaults of
// ISubopTreeItem, and the abstract-method error 580203 of every operation of
// ISubopTree, ISubopProc and ISubopDisplay that a class does not supply.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host/cam/subop_editor.hpp"
#include "host/error.hpp"
#include "host_test.hpp"
#include "toolpath/CamUI_GMCSubopTreeRoot.hpp"
#include "toolpath/CamUI_ISubopDisplay.hpp"
#include "toolpath/CamUI_ISubopProc.hpp"
#include "toolpath/CamUI_ISubopTree.hpp"
#include "toolpath/CamUI_ISubopTreeItem.hpp"
#include "toolpath/CamUI_PathDisplay.hpp"
#include "toolpath/CamUI_TeachmodeSubopTreeRoot.hpp"
#include "toolpath/CamUI_ToolPathEditor.hpp"

namespace subop_interfaces_test {
namespace {

using namespace ZQS::CamUI;

// Implementations that override nothing (no object-model objects).
struct BareItem : ISubopTreeItem {};
// An instance can be made without any overrides because the operations are not pure virtual: each
// has a body, and that body raises the error.
struct BareTree : ISubopTree {};
struct BareProc : ISubopProc {};
// The names of these three structs are part of the expected messages, so renaming one means
// changing its class suffix in the table below.
struct BareDisplay : ISubopDisplay {};

// The text of %p differs between platforms, so the expected address is formatted here at run time
// instead of being written out.
std::string address_text(const void* address) {
  char text[64];
  std::snprintf(text, sizeof text, "%p", address);
  return text;
}

TEST(SubopInterfaces, AnItemThatOverridesNothingAnswersTheDefaults) {
  BareItem item;
  // Calls go through the interface, as a tree would make them, and so reach whatever the virtual
  // functions resolve to.
  ISubopTreeItem& i = item;
  // Only handed through; the defaults answer the same whatever the cell or the null arguments
  // hold.
  TL_cell_t cell;
  EXPECT_FALSE(i.ItemHasChildren());
  EXPECT_FALSE(i.AllowInsert());
  EXPECT_FALSE(i.NeedToRebuildTree());
  EXPECT_FALSE(i.AllowEdit());
  EXPECT_FALSE(i.AllowDelete());
  EXPECT_FALSE(i.AllowMove());
  EXPECT_EQ(i.GetIcon(nullptr, "folder_sc"), nullptr);
  EXPECT_EQ(i.GetStateIcon(nullptr, 11), nullptr);
  EXPECT_EQ(i.IsDragAllowed(nullptr, cell), 0);
  EXPECT_EQ(i.IsValidDropSite(nullptr, cell, cell), 0);
  EXPECT_EQ(i.GetDropMenu(nullptr, cell, cell, TL_point_s{}), nullptr);
  EXPECT_EQ(i.OnBeginLabelEdit(nullptr, cell), nullptr);
  EXPECT_EQ(i.OnEndLabelEdit(nullptr, cell, "NEW"), nullptr);
  EXPECT_EQ(i.GetTooltipText(nullptr, cell), nullptr);
  EXPECT_EQ(i.GetText(0), nullptr);
  EXPECT_EQ(i.GetStateIconName(12), nullptr);
  EXPECT_EQ(i.GetAvailableSubopList(nullptr, nullptr), nullptr);
  EXPECT_EQ(i.CreateSubop(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(i.EditSubop(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(i.DeleteSubop(nullptr, nullptr), 0);
  EXPECT_EQ(i.CutSubop(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(i.CopySubop(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(i.PasteSubop(nullptr, nullptr, true), 0);
  EXPECT_EQ(i.GetSubop(), nullptr);
  // The operations without an answer do nothing (and raise nothing).
  i.OnInsertIntoTree(nullptr, nullptr);
  i.OnRemoveFromTree(nullptr, nullptr);
  i.OnInsertColumn(nullptr, nullptr, 1);
  i.OnExpand(nullptr, nullptr);
  i.OnStateChange(nullptr, nullptr, 2);
  i.OnPreSelected(nullptr, cell, true);
  i.OnDrop(nullptr, cell, cell, 0, 0, nullptr);
  i.FreeMenu(nullptr);
  i.UpdateState(nullptr, nullptr);
  // Name and icon name are written empty over whatever the buffer held.
  char name[ISubopTreeItem::kNameBufferSize] = "OLD NAME";
  char icon[ISubopTreeItem::kNameBufferSize] = "old_icon";
  i.GetName(name);
  i.GetIconName(icon);
  EXPECT_STREQ(name, "");
  EXPECT_STREQ(icon, "");
}

// One abstract operation: the interface, the operation's name and a call
// of it through the interface.
struct AbstractCase {
  const char* interface_name;
  const char* operation;
  // Wrapped up so that operations with different signatures fit one table and run inside the same
  // try block.
  std::function<void()> call;
  // Taken from the interface reference, not from the object, because the message names the address
  // the call went through. With several bases the two can differ.
  const void* address;  // the interface the call goes through
  // Only the end of the class name is compared: the bare classes sit in an unnamed namespace, and
  // compilers spell that differently.
  const char* class_suffix;
};

TEST(SubopInterfaces, EachAbstractOperationRaisesItsOwnTextWithAddressAndClass) {
  BareTree tree_object;
  BareProc proc_object;
  BareDisplay display_object;
  // The table's functions hold these by reference, so the objects have to outlive it; here they
  // share its scope.
  ISubopTree& tree = tree_object;
  ISubopProc& proc = proc_object;
  ISubopDisplay& display = display_object;
  // This and the next two helpers fill in what is the same for all operations of an interface,
  // leaving just the name and the call to each row. The name must match the call, since it becomes
  // part of the expected text.
  const auto t = [&](const char* name, std::function<void()> call) {
    return AbstractCase{"ISubopTree", name, std::move(call), &tree, "BareTree"};
  };
  const auto p = [&](const char* name, std::function<void()> call) {
    return AbstractCase{"ISubopProc", name, std::move(call), &proc, "BareProc"};
  };
  const auto d = [&](const char* name, std::function<void()> call) {
    return AbstractCase{"ISubopDisplay", name, std::move(call), &display, "BareDisplay"};
  };
  const std::vector<AbstractCase> cases = {
      t("CreateColumns", [&] { tree.CreateColumns(nullptr); }),
      t("ShowHeader", [&] { tree.ShowHeader(); }),
      t("ShowColumns", [&] { tree.ShowColumns(); }),
      t("ShowToolTips", [&] { tree.ShowToolTips(); }),
      t("ShowLinesAtRoot", [&] { tree.ShowLinesAtRoot(); }),
      t("AllowMultipleSelection", [&] { tree.AllowMultipleSelection(); }),
      t("SortRootNodes", [&] { tree.SortRootNodes(); }),
      t("ShortName", [&] { tree.ShortName(); }),
      t("LongName", [&] { tree.LongName(); }),
      t("Identifier", [&] { tree.Identifier(); }),
      t("OnTreeUpdate", [&] { tree.OnTreeUpdate(); }),
      t("GetProcessor", [&] { tree.GetProcessor(); }),
      t("GetSelectionType", [&] { tree.GetSelectionType(); }),
      t("GetAnimationType", [&] { tree.GetAnimationType(); }),
      t("GetDisplayType", [&] { tree.GetDisplayType(); }),
      t("GetRootObject", [&] { tree.GetRootObject(); }),
      t("RebuildTree", [&] { tree.RebuildTree(nullptr); }),
      t("GetSelectionExtensionType", [&] { tree.GetSelectionExtensionType(); }),
      t("IsAppendSelectionEnabled", [&] { tree.IsAppendSelectionEnabled(); }),
      p("GetInitialPath", [&] { proc.GetInitialPath(); }),
      p("GetNewPath", [&] { proc.GetNewPath(); }),
      p("BuildPathsForAppend", [&] { proc.BuildPathsForAppend(); }),
      p("BuildPathsForInsert", [&] { proc.BuildPathsForInsert(nullptr); }),
      p("DisplayInitialPath", [&] { proc.DisplayInitialPath(); }),
      p("DisplayNewPath", [&] { proc.DisplayNewPath(); }),
      p("DisplayUpdatePath", [&] { proc.DisplayUpdatePath(); }),
      p("BuildUpdatePath", [&] { proc.BuildUpdatePath(nullptr); }),
      p("GetFromPos", [&] { proc.GetFromPos(); }),
      d("SetDisplayMode", [&] { display.SetDisplayMode(0); }),
      d("GetDisplayMode", [&] { display.GetDisplayMode(); }),
      d("SetCurrentDisplayObjects", [&] { display.SetCurrentDisplayObjects(nullptr); }),
      d("DoDisplay", [&] { display.DoDisplay(); }),
      d("ResetDisplay", [&] { display.ResetDisplay(); }),
      d("EmptyDisplay", [&] { display.EmptyDisplay(); }),
      d("HideDisplay", [&] { display.HideDisplay(); }),
      d("RestoreDisplay", [&] { display.RestoreDisplay(); }),
  };
  // A row lost from or added to the table stops the test here. When an abstract operation is added
  // to an interface, add its row and raise this count.
  ASSERT_EQ(cases.size(), 36u) << "19 + 9 + 8 abstract operations";
  for (const AbstractCase& c : cases) {
    SCOPED_TRACE(std::string(c.interface_name) + "::" + c.operation);
    try {
      c.call();
      // Reached only if the call did not throw. An exception of another type is not caught below
      // and fails the test as well.
      ADD_FAILURE() << "returned";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), 580203);
      // For ShowHeader this gives "Attempt to invoke abstract method ISubopTree::ShowHeader on &",
      // then the address and " of class ".
      const std::string head = std::string("Attempt to invoke abstract method ") + c.interface_name +
                               "::" + c.operation + " on &" + address_text(c.address) + " of class ";
      // A message shorter than the head is no problem: substr returns what there is, and the
      // comparison fails and prints it.
      EXPECT_EQ(e.message().substr(0, head.size()), head) << e.message();
      EXPECT_TRUE(e.message().ends_with(c.class_suffix)) << e.message();
      // The error names the interface's registrant as its file, for example
      // CamUI_ISubopTree_SchemaRegistrant, and not a source path.
      EXPECT_EQ(e.file(), std::string("CamUI_") + c.interface_name + "_SchemaRegistrant");
      // Just a positive number is asked for, so the check does not depend on where the operation
      // stands in its source.
      EXPECT_GT(e.line(), 0);
    }
  }
}

// The classes below are object-model objects made by factories, so these tests run on the host
// fixture, unlike the bare structs above.
class SubopRoots : public host::testing::HostTest {};

TEST_F(SubopRoots, SelectionExtensionIsTheRootsOwnAndAbstractOnAPlainRoot) {
  // All three roots are made from null arguments; the selection extension type must be answered
  // without any data behind the root.
  auto* gmc = GMCSubopTreeRootFactory::Create(nullptr, nullptr);
  auto* teach = TeachmodeSubopTreeRootFactory::Create(nullptr, nullptr);
  auto* editor = ToolPathEditorFactory::Create(nullptr, nullptr);
  EXPECT_EQ(gmc->GetSelectionExtensionType(), 0);
  EXPECT_EQ(teach->GetSelectionExtensionType(), 0);
  // The editor is the one root of the three that answers 1, so it shows that the value comes from
  // each class and not from a shared default.
  EXPECT_EQ(editor->GetSelectionExtensionType(), 1);
  OM_delete_object(gmc);
  OM_delete_object(teach);
  OM_delete_object(editor);

  // The tree root that no concrete root derives: the operation is abstract.
  SubopTreeRoot plain;
  // The message carries the address of the interface part of the root, so both the call and the
  // expected text use this reference.
  const ISubopTree& tree = plain;
  try {
    tree.GetSelectionExtensionType();
    ADD_FAILURE() << "returned";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), 580203);
    // The whole message can be compared here, because this class lives in a named namespace and
    // its full name is known.
    EXPECT_EQ(e.message(), "Attempt to invoke abstract method ISubopTree::GetSelectionExtensionType on &" +
                               address_text(&tree) + " of class ZQS::CamUI::SubopTreeRoot");
  }
}

TEST_F(SubopRoots, APathDisplayLeavesHideAndRestoreAbstract) {
  PathDisplay* display = PathDisplayFactory::Create(nullptr, nullptr, 1, false, false, nullptr, false);
  // As with the plain root, the expected address is that of the interface, which need not equal
  // the display pointer.
  ISubopDisplay& as_display = *display;
  // The string does double duty: it picks the call and completes the expected message.
  for (const char* operation : {"HideDisplay", "RestoreDisplay"}) {
    try {
      if (std::string(operation) == "HideDisplay")
        as_display.HideDisplay();
      else
        as_display.RestoreDisplay();
      ADD_FAILURE() << operation << " returned";
    } catch (const host::Error& e) {
      // Caught inside the loop, so that the second operation is still tried and the display is
      // deleted afterwards.
      EXPECT_EQ(e.code(), 580203);
      EXPECT_EQ(e.message(), std::string("Attempt to invoke abstract method ISubopDisplay::") + operation + " on &" +
                                 address_text(&as_display) + " of class ZQS::CamUI::PathDisplay");
    }
  }
  OM_delete_object(display);
}

}  // namespace
}  // namespace subop_interfaces_test
