// The move of a drag and drop, and what the clipboard commands share: the
// selection, the "setup_paste" registration, the journalled move and the
// order check of divided operations.
#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/callback.hpp"
#include "host/cam/application.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/setup_journal.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_setup.hpp"
#include "navigator/ui_setup_clipboard.hpp"
#include "navigator/ui_setup_clipboard_internal.hpp"
#include "operation/ui_oper_setup_journal.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace clipboard {

// Entries without an object are skipped, so the object list can be shorter than the ring, and
// empty while the ring itself is not null.
Selection::Selection(UI_ONT_s* ont) : ring_(ont ? UI_ONT_ask_selected_nodes(ont) : nullptr) {
  for (RING_node_s* node = ring_ ? ring_->first : nullptr; node; node = node->next)
    if (node->app_data) objects_.push_back(static_cast<PARAM*>(node->app_data));
}

// The member is set to null in the same step that hands the ring to the free call, so an early
// release followed by the destructor frees it once. The collected object pointers stay readable
// afterwards; only the ring is gone.
void Selection::release() {
  if (ring_) UI_ONT_free_selected_nodes_ring(std::exchange(ring_, nullptr));
}

// A handle whose interface record is absent or has no setup falls back to the session's current
// setup, so the answer is null only when that is null too.
SETUP* setup_of(UI_ONT_s* ont) {
  UI_SETUP_s* record = UI_ONT__setup_record(ont);
  return record && record->setup ? record->setup : SETUP_ask_current_setup();
}

// The range is half open: the clipboard view is its end and does not count as a group view.
bool is_group_view(int view) { return view >= UI_ONT_PROGRAM_ORDER_VIEW && view < UI_ONT_CLIPBOARD_VIEW; }

// Null entries are dropped, so the result may hold fewer tags than `count`, and its positions need
// not match those of the input. A count of zero or less gives an empty vector.
std::vector<tag_t> tags_of(PARAM* const* objects, int count) {
  std::vector<tag_t> tags;
  tags.reserve(count > 0 ? static_cast<std::size_t>(count) : 0u);
  for (int i = 0; i < count; ++i)
    if (objects[i]) tags.push_back(objects[i]->GetTag());
  return tags;
}

void PasteRegistration::Called(int reason, const void* call_data, void* client_data) {
  auto* registration = static_cast<PasteRegistration*>(client_data);
  // The core hands its own record, which the order question answers into.
  auto* record = static_cast<UI_SETUP_paste_record_s*>(const_cast<void*>(call_data));
  // The flag is set before the call is passed on and is never cleared, so one finished paste
  // reported within the scope is enough for placed().
  if (record && record->kind == UI_SETUP_PASTE_DONE) registration->placed_ = true;
  UI_SETUP_paste_cb(reason, record, registration->ont_);
}

// The core receives this object's own address as client data, so the registration must stay where
// it is until the destructor removes it. With no positive reason number nothing is registered and
// the handle stays null.
PasteRegistration::PasteRegistration(UI_ONT_s* ont) : ont_(ont) {
  const int reason = CALLBACK_ask_reason_number(CALLBACK_SETUP_PASTE);
  if (reason > 0) handle_ = CALLBACK_add_function(reason, &PasteRegistration::Called, this);
}

PasteRegistration::~PasteRegistration() {
  if (handle_) CALLBACK_remove_function(handle_);
}

// Both journal calls answer 0 for a completed move. The kind of application decides which one
// records it, and the arguments are the same for either.
bool move_objects(tag_t setup, int view, const std::vector<tag_t>& tags, tag_t reference, int placement) {
  constexpr int kMoved = 0;
  const int count = static_cast<int>(tags.size());
  if (ZQS::Cam::InspectionApplication::IsInspectionApplication())
    return UI_SETUP_journal_inspection_setup_paste(setup, view, count, tags.data(), reference, placement) == kMoved;
  return UI_SETUP_journal_zid_artup_paste(setup, view, count, tags.data(), reference, placement) == kMoved;
}

namespace {

// Every object below the program order root, in program order, with its
// position: collected once per check.
class ProgramOrder {
 public:
  explicit ProgramOrder(const SETUP* setup) {
    // An explicit stack replaces recursion, so a deep tree cannot exhaust the call stack. The root
    // itself takes position 0.
    std::vector<const PARAM*> stack{setup->program_root()};
    std::size_t next = 0;
    while (!stack.empty()) {
      const PARAM* object = stack.back();
      stack.pop_back();
      position_.emplace(object, next++);
      const std::vector<PARAM*>& members = setup->members(object);
      // Members are pushed last to first so that the first one is popped next, which yields parent
      // before members and siblings in order. A root with members A and B, where A holds A1, gives
      // root 0, A 1, A1 2, B 3.
      stack.insert(stack.end(), members.rbegin(), members.rend());
    }
  }
  // -1 for an object outside the program order.
  long long position(const PARAM* object) const {
    auto at = position_.find(object);
    return at == position_.end() ? -1 : static_cast<long long>(at->second);
  }

 private:
  std::unordered_map<const PARAM*, std::size_t> position_;
};

// Whether the parent and then each of its divided operations follow one
// another in program order.
bool divided_order_holds(const ProgramOrder& order, const PARAM* parent) {
  long long last = order.position(parent);
  if (last < 0) return false;
  for (const PARAM* divided : OPR_ask_divided_operations(parent)) {
    const long long at = order.position(divided);
    if (at <= last) return false;
    last = at;
  }
  return true;
}

}  // namespace

void check_divided_order(const SETUP* setup, PARAM* const* moved, int count) {
  std::unique_ptr<ProgramOrder> order;
  // Several moved pieces can share one parent. The verdict is worked out once for that parent and
  // reused, yet each moved piece is still listed by its own name.
  std::unordered_map<const PARAM*, bool> verdict_of_parent;
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    const PARAM* object = moved[i];
    if (!OPR_is_operation(object)) continue;
    // The piece test comes first, so an operation that is both a piece and a source is judged by
    // the parent it was divided from. An operation that is neither gives null and is passed over.
    const PARAM* parent = OPR_is_divided_piece(object)   ? OPR_ask_divide_parent(object)
                          : OPR_is_divided_source(object) ? object
                                                          : nullptr;
    if (!parent) continue;
    // The walk over the whole program is put off until the first divided operation turns up, so a
    // move without any does not pay for it.
    if (!order) order = std::make_unique<ProgramOrder>(setup);
    auto [at, fresh] = verdict_of_parent.emplace(parent, true);
    if (fresh) at->second = divided_order_holds(*order, parent);
    if (!at->second) names.push_back(object->name());
  }
  if (names.empty()) return;
  std::vector<std::string> lines{platform::translate("The following objects cannot be pasted at the indicated location:"),
                                 ""};
  lines.insert(lines.end(), names.begin(), names.end());
  lines.push_back("");
  lines.push_back(platform::translate("The relative order of operations from Tool Path Divide can not be changed."));
  lines.push_back(platform::translate("Choose a destination that maintains the order, or undo to restore the operations "
                                  "to their original location."));
  mtInformationDialog(platform::translate("Paste Object"), lines);
  ERROR_raise(UI_SETUP_kDividedOrderError, __FILE__, __LINE__,
              platform::translate("Action has violated the order of one or more divided toolpaths"));
}

// The limit counts entries of the vector: 11 still go to the plain dialog, 12 go to the list.
int show_lines(const std::string& title, const std::vector<std::string>& lines) {
  if (lines.size() < 12) return mtInformationDialog(title, lines);
  return MT_message_list_dialog(title, lines, MT_MESSAGE_INFORMATION, mtMsgBoxDefaultOptions(), 10);
}

// The copy in `saved_` is taken before the body changes any field. Both pointers are dereferenced
// unchecked, so callers must pass a handle and an application that exist.
DropHandle::DropHandle(UI_ONT_s* ont, ZQS::UI_ONT_app* app) : ont_(ont), saved_(*ont) {
  ont->reason = UI_ONT_REASON_PASTE;
  ont->app = app;
  ont->callback_struct = nullptr;
  ont->view = app->AskVisibleTree();
  ont->client_data = app->AskCBClientData(UI_ONT_CB_PASTE);
}

// The whole record is written back, so any other change made to the handle during the scope is
// lost too.
DropHandle::~DropHandle() { *ont_ = saved_; }

// If the pool gives no array, `items_` stays null and count() answers 0, so callers that loop up
// to count() never touch it.
PoolObjects::PoolObjects(CMEM_pool_s* pool, const std::vector<PARAM*>& objects)
    : pool_(pool), items_(HOST_POOL_NEW_ARRAY(PARAM*, pool, objects.size())), count_(static_cast<int>(objects.size())) {
  if (items_) std::copy(objects.begin(), objects.end(), items_);
}

PoolObjects::~PoolObjects() {
  if (items_) CMEM_private_free_in_pool(pool_, items_);
}

void resync_after_undo(UI_ONT_s* ont, SETUP* setup) {
  // The undo also took back the rows the command's refresh had made (their
  // items lost their objects): each view is rebuilt from its root rather
  // than compared row by row.
  if (ont && ont->app && setup) {
    for (int view = UI_ONT_PROGRAM_ORDER_VIEW; view < UI_ONT_CLIPBOARD_VIEW; ++view) {
      ViewScope scope(ont, view);
      UI_ONT__rebuild_view(ont, setup->root(view));
    }
  }
  // This only ever switches the commands off. When no cut objects wait, the menu is left as it is.
  if (ont && setup && CAM_clipboard_has_cut_objects(setup->clipboard_root())) UI_SETUP__enable_cut_menu(ont, false);
}

// The order matters: the undo needs the mark, so the mark is deleted after it, and the views are
// rebuilt last because they must read the restored model.
void undo_command(UI_ONT_s* ont, SETUP* setup, int mark) {
  UI_ZID_arssion_undo_mark(mark);
  UNDO_ZQ_delete_to_mark(mark, nullptr);
  resync_after_undo(ont, setup);
}

// The undo comes before the raise because nothing after the raise runs. Callers can still tell
// failures apart by the code, while the text names the command that failed.
void undo_and_raise(UI_ONT_s* ont, SETUP* setup, int mark, const char* text, const host::Error& error) {
  undo_command(ont, setup, mark);
  ERROR_raise(error.code(), __FILE__, __LINE__, platform::translate(text));
}

}  // namespace clipboard

// ---- drag and drop -------------------------------------------------------------------

namespace {

constexpr const char* kDragPool = "ui_setup__edit_drag_move";

// The dropped objects without those that lie below another dropped object
// (they move with it), in their order: each object's ancestors are walked
// once, so the cost grows with the count times the depth.
std::vector<PARAM*> outermost_objects(const SETUP* setup, int view, PARAM* const* objects, int count) {
  // The set serves only to look up ancestors. With a group and an operation inside it both
  // dropped, the operation's walk meets the group and only the group is kept. The walk starts at
  // the parent, so an object does not count as its own ancestor.
  const std::unordered_set<const PARAM*> dropped(objects, objects + count);
  std::vector<PARAM*> kept;
  for (int i = 0; i < count; ++i) {
    PARAM* object = objects[i];
    if (!object) continue;
    bool inside = false;
    for (const PARAM* up = setup->parent(object, view); up && !inside; up = setup->parent(up, view))
      inside = dropped.count(up) != 0;
    if (!inside) kept.push_back(object);
  }
  return kept;
}

}  // namespace

int ui_setup__edit_drag_move(UI_ONT_s* ont, PARAM* target, PARAM** objects, int count) {
  platform::PoolGuard pool(kDragPool);
  if (!ont || !objects || !target || count <= 0) return 1;
  const int view = ont->view;
  SETUP* setup = clipboard::setup_of(ont);
  if (!setup || !clipboard::is_group_view(view)) return 1;
  // Moving a nested object by itself as well would pull it out of its group and place it beside
  // that group at the target.
  std::vector<PARAM*> moved = outermost_objects(setup, view, objects, count);
  if (moved.empty()) return 1;

  const int mark = UI_ZID_arssion_set_mark(platform::translate("Move").c_str());
  const bool into_group = NCGRP_is_group(target);
  // The destination is used only to find out whether there is a group to receive the objects. The
  // move itself is given the target and the placement, inside or after. A target that is not a
  // group and has no parent in this view leaves it null, and the drop is refused.
  PARAM* destination = into_group ? target : setup->parent(target, view);
  const int placement = into_group ? CAM_PLACE_INSIDE : CAM_PLACE_AFTER;
  if (!destination) {
    mtInformationDialog(platform::translate("Paste objects"),
                        {UI_SETUP__bounded_message("No object can be pasted outside %s.", {setup->root(view)->name()},
                                                   UI_SETUP_kMessageSize)});
    // Nothing has moved yet, so the mark is taken back without rebuilding the views.
    UI_ZID_arssion_undo_mark(mark);
    UNDO_ZQ_delete_to_mark(mark, nullptr);
    return 1;
  }
  return platform::callback_boundary(__FILE__, __LINE__, [&] {
    // Registered before the move starts, so that the report of placed objects is not missed, and
    // removed when the body is left, by return or by error.
    clipboard::PasteRegistration registration(ont);
    const std::vector<tag_t> tags = clipboard::tags_of(moved.data(), static_cast<int>(moved.size()));
    const bool answered_moved = clipboard::move_objects(setup->tag(), view, tags, target->GetTag(), placement);
    // Both signs must be negative before the move counts as declined, since either the interface's
    // answer or the core's report alone shows that objects moved.
    if (!answered_moved && !registration.placed()) {
      // The user declined the move: nothing changed, no undo step is left.
      UNDO_ZQ_delete_mark(mark, nullptr);
      return 1;
    }
    // The check reads positions in the program order, so it has to follow the move, and moves in
    // the other views skip it.
    if (view == UI_ONT_PROGRAM_ORDER_VIEW)
      clipboard::check_divided_order(setup, moved.data(), static_cast<int>(moved.size()));
    return 0;
  }, [&](const host::Error& error) {
    // The order message told the user that undo restores the earlier
    // order: the move stays, and "Move" stays its own undo step.
    if (error.code() == UI_SETUP_kDividedOrderError) return 0;
    // Any other failure takes the move back and forgets its mark.
    clipboard::undo_and_raise(ont, setup, mark, "Fail to paste objects in drag and drop operation", error);
  });
}
