// Verbs of the demo host's small motion editor: the moves of a generated
// operation in the sub-operation tree ("Name" / "Feed Rate"), the editor's
// six buttons fired by the tree's menus and double click, the move dialogs
// answered in the console, the in-path post commands of the selected move
// and the three paths the processor shows while moves are made.
#include <cstdio>
#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "events_output/ui_subop_inpath_post.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/subop_editor.hpp"
#include "host/cam/toolpath.hpp"
#include "host/strings.hpp"
#include "host/toolkit/treelist.hpp"
#include "host/uicomp_controls.hpp"
#include "platform/text.hpp"
#include "platform/typed_input.hpp"
#include "toolpath/CamUI_GMCSubopTreeRoot.hpp"
#include "toolpath/CamUI_SubopProc.hpp"
#include "toolpath/CamUI_SubopTreeApp.hpp"
#include "toolpath/CamUI_SubopTreeItem.hpp"

namespace demo {
namespace {

using ZQS::CamUI::GMCSubopTreeRoot;
using ZQS::CamUI::GMCSubopTreeRootFactory;
using ZQS::CamUI::ISubopTreeItem;
using ZQS::CamUI::SubopProc;
using ZQS::CamUI::SubopTreeApp;
using ZQS::CamUI::SubopTreeAppFactory;
using ZQS::CamUI::SubopTreeItem;
using ZQS::CamUI::SubopTreeItemFactory;
using ZQS::CamUI::SubopTreeItemOfRow;

// A word for each motion type the moves are named after.
const char* editor_motion_word(int type) {
  // The word only goes into a move's display name, so a motion type outside this list still gets a
  // usable name such as "Motion 4".
  switch (type) {
    case PATH_MOTION_RAPID: return "Rapid";
    case PATH_MOTION_ENGAGE: return "Engage";
    case PATH_MOTION_CUT: return "Cut";
    case PATH_MOTION_FIRST_CUT: return "First Cut";
    case PATH_MOTION_SIDE_CUT: return "Side Cut";
    case PATH_MOTION_RETRACT: return "Retract";
    case PATH_MOTION_APPROACH: return "Approach";
    case PATH_MOTION_STEPOVER: return "Stepover";
    case PATH_MOTION_DEPARTURE: return "Departure";
    case PATH_MOTION_RETURN: return "Return";
    case PATH_MOTION_TRAVERSAL: return "Traversal";
    case PATH_MOTION_FROM: return "From";
    case PATH_MOTION_GOHOME: return "Gohome";
    default: return "Motion";
  }
}

// The cast is unchecked, so class_id must name the very class that T stands for. What comes back
// is a raw pointer that the caller has to delete with OM_delete_object.
template <class T>
T* make_editor_component(int class_id) {
  return static_cast<T*>(ZQS::OM::ObjectFactory::CreateObject(class_id, ZQS::OM::kObjectMemory));
}

// The editor the host opens over one operation: its root container of
// moves (one per run of motions of one type), the tree's root, application
// and window, and the six buttons whose handlers act on the selected move.
class MotionEditor {
 public:
  // The order follows what each part is built from. The container gets its moves before the tree
  // root is made over it, the buttons get their handlers before the application receives them, and
  // the list must exist before CreateTree and the first row.
  MotionEditor(PARAM* operation, std::ostream& out) : operation_(operation), out_(out) {
    container_ = ZQS::CamBuilder::SubopRootContainerFactory::Create(operation);
    container_->SetName(operation->name());
    container_->SetInsertableKinds({PATH_MOTION_CUT});
    ListMoves();
    // The array's single entry has to agree with the count of 1 passed on the next line and with
    // the kind set as insertable above, so offering another kind means changing all three.
    const CAM_item_id_s kinds[] = {{PATH_MOTION_CUT, "Linear Move"}};
    root_ = GMCSubopTreeRootFactory::Create(container_, CAM_create_subop_kinds_list(kinds, 1));
    tree_ = make_editor_component<ZQS::UICOMP_tree_control>(OM_CLASS_UICOMP_TREE_CONTROL);
    for (auto*& b : buttons_) b = make_editor_component<ZQS::UICOMP_button>(OM_CLASS_UICOMP_BUTTON);
    BindButtons();
    // The buttons are told apart by position alone: 0 is Add, 1 Edit, 2 the refused delete, 3 Cut,
    // 4 Copy and 5 Paste. BindButtons uses the same indexes, so the two places must change
    // together.
    app_ = SubopTreeAppFactory::Create(root_, tree_, buttons_[0], buttons_[1], buttons_[2], buttons_[3], buttons_[4],
                                       buttons_[5]);
    app_->SetAllowInsert(true);
    app_->SetAllowEdit(true);
    app_->SetAllowMove(true);
    manager_ = ZQTL_create_tree_manager(app_);
    ZQTL_set_title(manager_, ("Moves of " + operation->name()).c_str());
    list_ = ZQTL_create_tree_list(manager_);
    ZQTL_show_tree_list(manager_, list_);
    app_->CreateTree(list_);
    root_node_ = SubopTreeItemFactory::Create(root_);
    // The root container's row becomes the list's first item. Run falls back on it when nothing is
    // selected, and Clip leaves it out by comparing with the first item.
    TL_insert_item(list_, TL_ITEM_ROOT, TL_ITEM_LAST, "", root_node_);
    TL_expand_item(list_, TL_ask_first_item(list_), TL_EXPAND);
    ZQTL_show_window(manager_);
  }
  ~MotionEditor() {
    OM_delete_object(app_);  // its window and rows go with it
    OM_delete_object(root_node_);
    OM_delete_object(root_);
    for (auto* b : buttons_) OM_delete_object(b);
    OM_delete_object(tree_);
    // Moves that were cut and not pasted have left the container, so deleting the container would
    // not reach them. The paste list still names them and is emptied before the container goes.
    for (ZQS::Cam::ISubop* s : clipboard_) s->Destroy();
    container_->AskPasteList()->Clear();
    OM_delete_object(container_);
  }
  // The button handlers capture this and the destructor deletes raw pointers, so a copy would
  // leave handlers on the wrong object and delete everything twice.
  MotionEditor(const MotionEditor&) = delete;
  MotionEditor& operator=(const MotionEditor&) = delete;

  PARAM* Operation() const { return operation_; }
  TL_tree_list* List() const { return list_; }
  SubopProc* Processor() const { return dynamic_cast<SubopProc*>(root_->GetProcessor()); }
  // The selected move's core sub-operation (null: none selected).
  ZQS::Cam::Subop* SelectedSubop() const {
    // Any link from row to node to UI object to sub-operation may be missing, so each is tested
    // before the next is asked, and a gap anywhere gives null.
    SubopTreeItem* node = SelectedNode();
    ISubopTreeItem* object = node ? node->GetSubopUIObject() : nullptr;
    ZQS::Cam::ISubop* subop = object ? object->GetSubop() : nullptr;
    return subop ? subop->AskSubop() : nullptr;
  }

 private:
  // Successive motions of one type are folded into one move, numbered across all types. Rapid,
  // Rapid, feed 250, Cut, feed 100, Cut, Retract gives "Rapid 1" without a feed, "Cut 2" at 250
  // and "Retract 3" at 100.
  void ListMoves() {
    const CAM_tool_path* path = OPR_ask_tool_path(operation_);
    ZQS::Cam::Subop* run = nullptr;
    std::optional<double> feed;
    int number = 0;
    for (PATH_event_s* e = path ? path->first() : nullptr; e; e = CAM_tool_path::next(e)) {
      // This remembers the feed in force for runs that start later. A feed event inside a run
      // neither splits it nor changes the feed the run took at its first motion.
      if (e->kind == PATH_EVENT_FEED) feed = e->value;
      if (e->kind != PATH_EVENT_MOTION) continue;
      // Only motions reach this test, so last_event is the previous motion even when feeds or
      // other events lay between. The run is then stretched to end at this event.
      if (run && run->last_event && run->last_event->motion_type == e->motion_type) {
        run->last_event = e;
        continue;
      }
      run = ZQS::Cam::SubopFactory::CreateMove(std::string(editor_motion_word(e->motion_type)) + " " + std::to_string(++number));
      // Rapid moves carry no feed, and neither does a cutting move that starts before the path's
      // first feed event, because feed is still empty then.
      run->feed = e->motion_type == PATH_MOTION_RAPID ? std::nullopt : feed;
      run->first_event = run->last_event = e;
      run->state = 11;
      container_->AppendSubop(run);
    }
  }

  SubopTreeItem* SelectedNode() const { return SubopTreeItemOfRow(list_, TL_ask_first_selected_item(list_)); }
  TL_item_s* SelectedRow() const { return TL_ask_first_selected_item(list_); }

  // The owner's handlers of the six buttons: each acts on the selected
  // item (the tree's first item when none is selected).
  void BindButtons() {
    buttons_[0]->SetHandler([this](int) { Run("Add", [this](SubopTreeItem& n, TL_item_s* r) {
      return n.CreateSubop(list_, r, nullptr);
    }); });
    buttons_[1]->SetHandler([this](int) { Run("Edit", [this](SubopTreeItem& n, TL_item_s* r) {
      return n.EditSubop(list_, r, nullptr);
    }); });
    buttons_[2]->SetHandler([this](int) { out_ << "moves: deleting is not offered by this editor\n"; });
    buttons_[3]->SetHandler([this](int) { Clip(true); });
    buttons_[4]->SetHandler([this](int) { Clip(false); });
    buttons_[5]->SetHandler([this](int) { Run("Paste", [this](SubopTreeItem& n, TL_item_s* r) {
      const int answer = n.PasteSubop(list_, r, false);
      // What was cut now stands in the tree again; copies stay on the clipboard.
      if (!container_->PasteNeedsCopies()) {
        // The pointers are dropped without Destroy on purpose: Clip and the destructor destroy
        // whatever clipboard_ still holds, which would take pasted moves away from under the tree.
        clipboard_.clear();
        container_->AskPasteList()->Clear();
        app_->SetAllowPaste(false);
      }
      return answer;
    }); });
    tree_->SetHandler([this](int) {
      // The buffer starts empty, so with no node selected the line below reports "nothing".
      char name[ISubopTreeItem::kNameBufferSize] = "";
      if (SubopTreeItem* node = SelectedNode()) node->GetSubopUIObject()->GetName(name);
      out_ << "moves: selected " << (name[0] ? name : "nothing") << "\n";
    });
  }

  template <class Action>
  void Run(const char* what, Action action) {
    // With several rows selected only the first one is acted on, unlike Clip, which goes through
    // the whole selection.
    TL_item_s* row = SelectedRow() ? SelectedRow() : TL_ask_first_item(list_);
    SubopTreeItem* node = SubopTreeItemOfRow(list_, row);
    // An empty list has no first item with a node, and the button then does nothing and prints
    // nothing.
    if (!node) return;
    const int answer = action(*node, row);
    out_ << "moves: " << what << " answered " << answer << "\n";
  }

  // Cut or copy of the selected moves onto the clipboard, which becomes
  // the root container's paste list.
  void Clip(bool cut) {
    // Moves still waiting from an earlier cut are destroyed here, so a second Cut or Copy before
    // Paste discards them for good.
    for (ZQS::Cam::ISubop* s : clipboard_) s->Destroy();
    clipboard_.clear();
    ZQS::Cam::SubopList* waiting = container_->AskPasteList();
    // The list may still name the moves just destroyed, so it must be emptied before anything new
    // is added.
    waiting->Clear();
    std::vector<TL_item_s*> rows;
    // The selected rows are gathered before any is handled, because CutSubop changes the tree and
    // the selection this walk steps through.
    for (TL_item_s* r = TL_ask_first_selected_item(list_); r; r = TL_ask_next_selected_item(list_, r)) rows.push_back(r);
    for (TL_item_s* r : rows) {
      SubopTreeItem* node = SubopTreeItemOfRow(list_, r);
      // The first row stands for the root container rather than a move, so it is skipped even when
      // it is part of the selection.
      if (!node || r == TL_ask_first_item(list_)) continue;
      if (cut) {
        node->CutSubop(list_, r, waiting);
      } else {
        node->CopySubop(list_, r, waiting);
      }
    }
    // Cut moves left their container: the clipboard holds them until pasted.
    if (cut) {
      // After a copy clipboard_ stays empty, so neither the next Clip nor the destructor destroys
      // what the paste list names.
      for (int i = 0; i < waiting->Size(); ++i) clipboard_.push_back((*waiting)[i]);
    }
    // A cut pastes the very moves that were taken out, while a copy has to make new ones at each
    // paste. The Paste handler reads this flag back to decide whether to empty the clipboard.
    container_->SetPasteNeedsCopies(!cut);
    // With only the root row selected nothing is collected: the message says 0 and Paste is
    // switched off.
    app_->SetAllowPaste(waiting->Size() > 0);
    out_ << "moves: " << waiting->Size() << (cut ? " cut" : " copied") << "\n";
  }

  // The operation and the output stream are borrowed: the destructor leaves both alone, so they
  // must outlive the editor.
  PARAM* operation_;
  std::ostream& out_;
  ZQS::CamBuilder::SubopRootContainer* container_ = nullptr;
  GMCSubopTreeRoot* root_ = nullptr;
  ZQS::UICOMP_tree_control* tree_ = nullptr;
  std::array<ZQS::UICOMP_button*, 6> buttons_{};
  SubopTreeApp* app_ = nullptr;
  // The manager and the list have no delete of their own, because they go when app_ is deleted.
  ZQTL_tree_manager_s* manager_ = nullptr;
  TL_tree_list* list_ = nullptr;
  SubopTreeItem* root_node_ = nullptr;
  // This owns the moves that were cut and wait to be pasted, and is empty after a copy or a paste.
  std::vector<ZQS::Cam::ISubop*> clipboard_;
};

// The one open editor of the program lives here, null while none is open. It is returned by
// reference so that the verbs can replace or close it.
std::unique_ptr<MotionEditor>& editor() {
  static std::unique_ptr<MotionEditor> open;
  return open;
}

void moves(Console& console, const std::vector<std::string>& operands) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* object = setup ? setup->find(operands[0]) : nullptr;
  // The null test comes first, so a missing setup and an unknown name end in the same refusal as
  // an object that is no operation.
  if (!object || !OPR_is_operation(object)) {
    console.refuse("the setup has no operation named '" + platform::excerpt(operands[0]) + "'");
    return;
  }
  if (!OPR_ask_tool_path(object)) {
    console.refuse(object->name() + " has no tool path: generate it first");
    return;
  }
  // The old editor is torn down before the new one is built. Assigning alone would construct the
  // new one first, leaving two editors alive for a while, possibly over the same operation.
  editor().reset();
  editor() = std::make_unique<MotionEditor>(object, console.out());
  console.showTree(true);
}

// The refusal is printed here, so a caller only has to test for null and return.
MotionEditor* open_editor(Console& console) {
  if (!editor()) console.refuse("no motion editor is open (moves OPERATION)");
  return editor().get();
}

// What the next move dialog holds: the feed, the name and how many moves.
void move_dialog(Console& console, const std::vector<std::string>& operands) {
  // The fields start from their defaults each time, so a NAME or COUNT left out goes back to the
  // default instead of keeping the previous command's value.
  ZQS::CamBuilder::MoveDialogFields fields;
  double feed = 0.0;
  std::string problem;
  // A "-" leaves the feed empty, which the message below reports as "as it is". A typed 0 is a
  // real feed and is stored.
  if (operands[0] != "-") {
    if (!platform::read_typed_real(operands[0], feed, problem) || feed < 0.0 || feed > 1e6) {
      console.refuse("the feed rate must be a number from 0 to 1000000");
      return;
    }
    fields.feed = feed;
  }
  if (operands.size() > 1) fields.name = operands[1];
  if (operands.size() > 2) {
    int count = 0;
    if (!platform::read_typed_int(operands[2], count, problem) || count < 1 || count > 100) {
      console.refuse("the number of moves must be from 1 to 100");
      return;
    }
    fields.count = count;
  }
  // The fields are stored only after every operand has passed, so a refused command leaves the
  // earlier dialog contents untouched.
  host::cam::move_dialog_fields() = fields;
  console.out() << "move dialog: feed " << (fields.feed ? operands[0] : std::string("as it is")) << ", name "
                << fields.name << ", " << fields.count << " move(s)\n";
}

// The in-path post commands of the selected move.
void move_post(Console& console, const std::vector<std::string>&) {
  MotionEditor* open = open_editor(console);
  if (!open) return;
  ZQS::Cam::Subop* move = open->SelectedSubop();
  if (!move) {
    console.refuse("select a move first");
    return;
  }
  // The addresses are those of the move's own fields, so the dialog's changes land in the move
  // directly and the line printed afterwards reads them back.
  UI_SUBOP_inpath_post(&move->start_set, &move->end_set, &move->start_on, &move->end_on,
                       OPR_ask_type(open->Operation()));
  console.out() << "move post: " << move->name << " start set " << move->start_set << " (" << (move->start_on ? "on" : "off")
                << "), end set " << move->end_set << " (" << (move->end_on ? "on" : "off") << ")\n";
}

// The count and colour come from the display object and the end point from the path itself. The
// display is touched only when there is a path, so it matters only then that it exists.
void print_editor_path(std::ostream& out, const char* what, const ZQS::Cam::IMotionPath* path,
                const ZQS::Cam::IMotionOutput* display) {
  out << "  " << what << ": ";
  if (!path) {
    out << "none\n";
    return;
  }
  out << display->Shown().size() << " motions shown in colour " << display->Colour();
  if (!path->Motions().empty()) {
    const double* end = path->Motions().back().point;
    // snprintf cuts the text off at the buffer's size, so huge coordinates shorten the output
    // instead of overrunning it.
    char at[96];
    std::snprintf(at, sizeof at, ", ending at (%.3f, %.3f, %.3f)", end[0], end[1], end[2]);
    out << at;
  }
  out << "\n";
}

// The three paths the processor shows while moves are made.
void move_paths(Console& console, const std::vector<std::string>&) {
  MotionEditor* open = open_editor(console);
  if (!open) return;
  SubopProc* processor = open->Processor();
  // The update path is built for the selected move, or for null when none is selected, and must be
  // built before DisplayUpdatePath can show it.
  processor->BuildUpdatePath(open->SelectedSubop());
  processor->DisplayInitialPath();
  processor->DisplayNewPath();
  processor->DisplayUpdatePath();
  // GetPointer's result is cast without a check, so only the three display attribute ids may be
  // passed in.
  const auto display = [processor](const ZQS::OM::AttributeId& id) {
    return static_cast<const ZQS::Cam::IMotionOutput*>(processor->GetPointer(id));
  };
  std::ostream& out = console.out();
  out << "paths of " << open->Operation()->name() << ":\n";
  print_editor_path(out, "initial path", processor->GetInitialPath(), display(SubopProc::m_initialPathDisplayAttId));
  print_editor_path(out, "new path", processor->GetNewPath(), display(SubopProc::m_newPathDisplayAttId));
  print_editor_path(out, "update path", processor->GetUpdatePath(), display(SubopProc::m_updatePathDisplayAttId));
}

void moves_close(Console& console, const std::vector<std::string>&) {
  if (!open_editor(console)) return;
  editor().reset();
  console.out() << "motion editor closed\n";
}

// The two numbers in each entry are the fewest and most operands. The functions rely on them:
// moves and move_dialog read operands[0] without testing the size.
const VerbArea kMotionEditor(
    "Motion editor",
    {
        {"moves", "OPERATION",
         "open the small motion editor over a generated operation: its moves (one per run of motions of one type) "
         "in the sub-operation tree (\"Name\" / \"Feed Rate\")",
         1, 1, moves},
        {"move-dialog", "FEED|- [NAME [COUNT]]",
         "what the next move dialog holds (the feed, - to keep it; the name and number of new moves)", 1, 3,
         move_dialog},
        {"move-post", "", "in-path post commands of the selected move", 0, 0, move_post},
        {"move-paths", "", "the initial, new and update paths the editor shows, by colour", 0, 0, move_paths},
        {"moves-close", "", "close the motion editor", 0, 0, moves_close},
    },
    "  in the editor's tree: menu <move> Add | Edit... | Cut | Copy | Paste; double-click <move> edits (they\n"
    "  fire the editor's buttons, which act on the selected move);\n"
    "  bgmenu \"Expand All\" | \"Collapse All\"; a move dialog is answered ok | cancel\n",
    nullptr, [] { editor().reset(); });

}  // namespace
}  // namespace demo
