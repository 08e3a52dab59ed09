/*
 * Carries what the concrete sub-operation trees have in common: setting up columns, filling rows
 * from the root container, pasting and creating moves at the end, and releasing what the root
 * owns. Container and processor are object-model references, looked up and cast at each use, and
 * without a container most operations quietly do nothing. Creation stores the kinds list and the
 * container before it makes the processor from the container's operation. Destruction frees the
 * kinds list and the processor but leaves the container alone, since the root merely refers to it.
 */
#include "toolpath/CamUI_SubopTreeRoot.hpp"

#include "framework/ui_param_disp_opts.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/subop_editor.hpp"
#include "host/pool.hpp"
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "host/cam/kinematics.hpp"
#include "host/cam/session.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/tree_dialog.hpp"
#include "platform/translate.hpp"
#include "toolpath/CamUI_ISubopProc.hpp"
#include "toolpath/CamUI_MoveSubop.hpp"
#include "toolpath/CamUI_SubopFactory.hpp"
#include "toolpath/CamUI_SubopProc.hpp"
#include "toolpath/CamUI_SubopTreeItem.hpp"

namespace ZQS::CamUI {

namespace {

// The two columns of every sub-operation tree.
struct SubopTreeColumn {
  const char* title;
  int width;
};
// The position in this table is the column number: 0 carries the tree and 1 the feed. UpdateColumn
// tests for 1 directly, so reordering the entries means changing it too.
constexpr SubopTreeColumn kSubopTreeColumns[] = {
    {"Name", SubopTreeRoot::kNameWidth},
    {"Feed Rate", SubopTreeRoot::kFeedWidth},
};

// The titles, translated on first use and kept from then on.
const std::string& subop_column_title(int column) {
  // The entries are written out by hand, so a third column in the table needs a third title here;
  // otherwise index 2 would read past the array.
  static const std::string titles[] = {platform::translate(kSubopTreeColumns[0].title),
                                       platform::translate(kSubopTreeColumns[1].title)};
  return titles[column];
}

// Translated answers live as long as the library.
const char* subop_kept_translation(const char* text) {
  static std::string short_name;
  static std::string long_name;
  // Two slots keep a call for one name from overwriting the other. Each call assigns its slot
  // anew, so a pointer from an earlier call for the same name should not be kept. Any text but
  // "SONT" lands in the long slot.
  std::string& slot = std::string_view(text) == "SONT" ? short_name : long_name;
  slot = platform::translate(text);
  return slot.c_str();
}

}  // namespace

// Needs an existing paste list and an index within it. A null entry comes back as null, and when
// copies are needed each call makes another one, so ask once per index.
Cam::ISubop* SubopPasteEntry(CamBuilder::SubopRootContainer& container, int index) {
  Cam::ISubop* entry = (*container.AskPasteList())[index];
  if (entry && container.PasteNeedsCopies()) return container.CopySubop(entry);
  return entry;
}

void SubopTreeRoot::CreateColumns(TL_tree_list* list) const {
  // No column precedes the first one; from then on each insertion returns the column that the next
  // one follows and whose attributes are set.
  int after = -1;
  for (int i = 0; i < static_cast<int>(std::size(kSubopTreeColumns)); ++i) {
    const std::string& title = subop_column_title(i);
    after = TL_insert_column(list, after, title.c_str(), i, kSubopTreeColumns[i].width);
    TL_column_attributes_s attributes;
    // The mask names the fields that count. For column 1 it leaves out the tree bit, and the tree
    // field is then not set either.
    attributes.mask = TL_COLUMN_ATTR_SHOWN | TL_COLUMN_ATTR_SORTABLE | TL_COLUMN_ATTR_EDITABLE;
    attributes.shown = true;
    attributes.sortable = false;
    attributes.editable = false;
    if (i == 0) {
      attributes.mask |= TL_COLUMN_ATTR_TREE;
      attributes.tree = true;
    }
    TL_set_column_attributes(list, after, &attributes);
  }
}

const char* SubopTreeRoot::ShortName() const { return subop_kept_translation("SONT"); }
const char* SubopTreeRoot::LongName() const { return subop_kept_translation("CAM SubOp Navigation Tool"); }
// Not translated, unlike the short name made from the same text, so it is the same in every
// language.
const char* SubopTreeRoot::Identifier() const { return "SONT"; }

void SubopTreeRoot::OnTreeUpdate() {
  if (CamBuilder::SubopRootContainer* container = GetRootObject()) container->TreeUpdate();
}

ZQS::OM::MethodicObject* SubopTreeRoot::GetProcessor() const {
  return dynamic_cast<ZQS::OM::MethodicObject*>(GetReferencedObject(m_processorAttId));
}

ISubopTree::SubopAnimateType SubopTreeRoot::GetAnimationType() const {
  // Decided anew on each call from the current setup, not from the operation of this root's
  // container.
  return NCMCT_has_machine_for_isv(SETUP_ask_current_setup()) ? kAnimateMachine : kAnimateToolPath;
}

CamBuilder::SubopRootContainer* SubopTreeRoot::GetRootObject() const {
  return dynamic_cast<CamBuilder::SubopRootContainer*>(GetReferencedObject(m_rootObjectAttId));
}

void SubopTreeRoot::GetName(char* buffer) const {
  if (buffer) std::snprintf(buffer, kNameBufferSize, "%s", "Root");
}

void SubopTreeRoot::OnInsertIntoTree(TL_tree_list* list, TL_item_s* item) {
  TL_set_item_state(list, item, 0, TL_STATE_IMAGE_MASK);
  char name[kNameBufferSize];
  // GetName is virtual, so a concrete root that overrides it shows its own name in this row.
  GetName(name);
  TL_set_cell_text(list, item, 0, name);
}

CAM_items_list_s* SubopTreeRoot::GetAvailableSubopList(TL_tree_list* /*list*/, TL_item_s* /*item*/) const {
  // The list stays the root's and is freed in implement_destroy, so callers must not free it.
  return static_cast<CAM_items_list_s*>(GetPointer(m_availableSubopListAttId));
}

int SubopTreeRoot::PasteSubop(TL_tree_list* list, TL_item_s* item, bool /*flag*/) {
  CamBuilder::SubopRootContainer* container = GetRootObject();
  Cam::SubopList* waiting = container ? container->AskPasteList() : nullptr;
  // Comes before the item check, so a null item is an error only when something is waiting.
  if (!waiting || waiting->Size() == 0) return 0;
  if (!item) ERROR_internal(__FILE__, __LINE__, "Bad Parent Subop Tree Item");
  TL_item_s* last = nullptr;
  for (int i = 0; i < waiting->Size(); ++i) {
    Cam::ISubop* subop = SubopPasteEntry(*container, i);
    if (!subop) continue;
    // The container takes the sub-operation first and its row follows. With A, null and B waiting,
    // A and B are appended and B ends up selected; if every entry is null, the selection stays as
    // it was.
    container->AppendSubop(subop);
    last = InsertMoveItem(list, item, TL_ITEM_LAST, subop);
  }
  if (last && !TL_ask_item_state(list, last, TL_STATE_SELECTED)) TL_select_item(list, last, TL_SELECT_ONLY);
  return 0;
}

void SubopTreeRoot::RebuildTree(TL_tree_list* list) {
  TL_item_s* first = TL_ask_first_item(list);
  if (!first) return;
  // Read before the row is deleted, as the item cannot be asked afterwards. The node itself
  // outlives its row because SubopTreeItem::OnRemoveFromTree does not delete a root's node.
  ZQS::ZQTL_node* node = TL_ask_item_data(list, first);
  TL_delete_item(list, first);
  // The empty text is replaced when the node's insertion callback reaches OnInsertIntoTree. The
  // item is then asked for again, because the old handle went with the deleted row.
  TL_insert_item(list, TL_ITEM_ROOT, TL_ITEM_LAST, "", node);
  TL_expand_item(list, TL_ask_first_item(list), TL_EXPAND);
}

bool SubopTreeRoot::AllowDeleteSubops(Cam::SubopList* /*subops*/) const { return true; }
bool SubopTreeRoot::AllowDeleteItems(int /*count*/) const { return true; }
bool SubopTreeRoot::AllowMassEdit(Cam::SubopList* /*subops*/) const { return false; }
bool SubopTreeRoot::EditSubops(TL_tree_list* /*list*/, Cam::SubopList* /*subops*/) const { return false; }

bool SubopTreeRoot::UpdateColumn(TL_tree_list* list, int column, Cam::ISubop* subop) const {
  if (column != 1 || !subop || !subop->HasFeed()) return true;
  TL_item_s* row = subop->AskTreeItem();
  // The sub-operation remembers its row by handle, so the list is asked whether that item still
  // exists before its cell is written.
  if (!row || !TL_is_item(list, row)) return true;
  char feed[Cam::ISubop::kTextSize];
  subop->AskFeedText(feed);
  TL_set_cell_text(list, row, column, feed);
  return true;
}

int SubopTreeRoot::CreateAtEnd(TL_tree_list* list, TL_item_s* item, ToolDisplay* tool, const SubopMoveDialog& how,
                               const char* source_file) {
  // New rows go under the tree's first item; the item passed in serves only to ask for the kinds
  // list.
  TL_item_s* parent = TL_ask_first_item(list);
  CamBuilder::SubopRootContainer* container = GetRootObject();
  if (!container) return 0;
  auto* processor = dynamic_cast<ISubopProc*>(GetProcessor());
  if (!processor) ERROR_internal(source_file, __LINE__, "Bad Subop Processor Interface");
  // The paths are prepared before the builder is made and the dialog runs.
  processor->BuildPathsForAppend();
  CamBuilder::SubopMoveBuilder* builder = CamBuilder::SubopMoveBuilderFactory::Create(container, nullptr, GetProcessor());
  const int answer = RunSubopMoveDialog(CAM_CREATE_SUBOP_MOVE_DIALOG, builder, GetAvailableSubopList(list, item), tool,
                                        how, false);
  // Runs whatever the dialog answered, so the rows follow what the builder holds. The builder is
  // read here and can be deleted only afterwards.
  SelectNewMove(list, InsertCreatedMoves(list, *builder, parent, TL_ITEM_LAST));
  OM_delete_object(builder);
  return answer;
}

void SubopTreeRoot::ContainerName(char* buffer) const {
  if (!buffer) return;
  // Emptied first, so the caller gets a valid empty string when there is no container.
  buffer[0] = '\0';
  if (CamBuilder::SubopRootContainer* container = GetRootObject()) container->AskName(buffer);
}

bool SubopTreeRoot::ContainerHasSubops() const {
  CamBuilder::SubopRootContainer* container = GetRootObject();
  return container && container->AskSubopCount() > 0;
}

void SubopTreeRoot::ListMoves(TL_tree_list* list, TL_item_s* item) {
  CamBuilder::SubopRootContainer* container = GetRootObject();
  if (!container) return;
  Cam::ISubop** subops = nullptr;
  const int count = container->AskSubops(&subops);
  for (int i = 0; i < count; ++i) {
    if (!subops[i]) continue;
    InsertMoveItem(list, item, TL_ITEM_LAST, subops[i]);
    // Has to follow the insertion, because UpdateColumn finds the row through the sub-operation.
    UpdateColumn(list, 1, subops[i]);
  }
  // Only the array belongs to the caller; the sub-operations in it remain the container's.
  SM_free(subops);
}

void SubopTreeRoot::SetRootObject(CamBuilder::SubopRootContainer* container) {
  ZQS::OM::SetReferencedObject(this, m_rootObjectAttId, container);
}

// Replaces the reference without deleting the processor held before, which is why
// implement_destroy deletes it first and then stores null.
void SubopTreeRoot::SetProcessor(SubopProc* processor) {
  ZQS::OM::SetReferencedObject(this, m_processorAttId, processor);
}

// The class id must name a class derived from SubopTreeRoot, since the new object is used as one
// straight away.
SubopTreeRoot* SubopTreeRoot::CreateRoot(int class_id, CamBuilder::SubopRootContainer* container,
                                         CAM_items_list_s* kinds) {
  SubopTreeRoot* root = CreateSchemaObject<SubopTreeRoot>(class_id);
  root->InitCreate(container, kinds);
  return root;
}

void SubopTreeRoot::InitCreate(CamBuilder::SubopRootContainer* container, CAM_items_list_s* kinds) {
  // Logged before the pointer attribute changes, as in implement_destroy, so that undo can bring
  // back the earlier value.
  OM__log(this);
  SetPointer(m_availableSubopListAttId, kinds);
  SetRootObject(container);
  // Without a container the operation is null, and both the colour options and the processor are
  // still set up with that null.
  PARAM* operation = container ? container->GetOperation() : nullptr;
  UI_PARAM_load_color_opts(operation, CAM_ask_motion_colour_table());
  SetProcessor(SubopProcFactory::Create(operation));
}

void SubopTreeRoot::implement_destroy() {
  if (auto* kinds = static_cast<CAM_items_list_s*>(GetPointer(m_availableSubopListAttId))) {
    // The array goes first, as it can be reached only through the list. Emptying the attributes
    // afterwards means a second run finds nothing to free.
    SM_free(kinds->items);
    SM_free(kinds);
    OM__log(this);
    SetPointer(m_availableSubopListAttId, nullptr);
  }
  if (ZQS::OM::Object* processor = GetReferencedObject(m_processorAttId)) {
    OM_delete_object(processor);
    SetProcessor(nullptr);
  }
}

void SubopTreeRoot::cascade_destroy() {
  // Must precede the base class's destruction, because it still reads and writes this object's
  // attributes.
  implement_destroy();
  ZQS::OM::MethodicObject::cascade_destroy();
}

}  // namespace ZQS::CamUI
