// The companions of the create dialogs: they open the dialog of an operation
// or group just made, reposition it next to the selected row, and keep or
// undo its creation by the dialog's answer.
#include <exception>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "framework/ui_param.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/items.hpp"
#include "navigator/ui_ont_internal.hpp"
#include "navigator/ui_setup.hpp"
#include "navigator/ui_setup_edit.hpp"
#include "navigator/ui_setup_edit_guards.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace {

using ui_setup_edit::EditMode;
using ui_setup_edit::JournalPauseFlag;
using ui_setup_edit::SelectionRing;
using ui_setup_edit::UndoButtonLock;
using ui_setup_edit::WcsKeeper;

constexpr const char* kSpecifyParameters = "Specify parameters";
constexpr int kKeepWherePlaced = 2;

// Deletes the pool of a dialog object made without a pool (the dialog owns it).
class DialogPool {
 public:
  explicit DialogPool(UI_PARAM_s* dialog) : pool_(dialog ? dialog->head.pool : nullptr) {}
  ~DialogPool() { release(); }
  DialogPool(const DialogPool&) = delete;
  DialogPool& operator=(const DialogPool&) = delete;
  void release() {
    if (CMEM_pool_s* pool = std::exchange(pool_, nullptr)) CMEM_private_delete_pool(pool);
  }

 private:
  CMEM_pool_s* pool_;
};

// Automatic machining data stays off while the new operation moves, and its
// state is reported once it is on again.
class MachiningDataOff {
 public:
  MachiningDataOff() : was_on_(CP_ask_autoset_machining_data() == 1) {
    if (was_on_) CP_set_autoset_machining_data(0);
  }
  ~MachiningDataOff() {
    if (was_on_) CP_set_autoset_machining_data(1);
  }
  MachiningDataOff(const MachiningDataOff&) = delete;
  MachiningDataOff& operator=(const MachiningDataOff&) = delete;
  void restore_and_report(const PARAM* operation) {
    if (!std::exchange(was_on_, false)) return;
    CP_set_autoset_machining_data(1);
    OPR_report_set_mach_data_error(operation);
  }

 private:
  bool was_on_;
};

// The group of a kind that holds the object in the view of that kind.
constexpr int kGroupKindOfView[] = {CAM_GROUP_KIND_PROGRAM, CAM_GROUP_KIND_METHOD, CAM_GROUP_KIND_GEOMETRY,
                                    CAM_GROUP_KIND_MACHINE};

bool place_next_to(PARAM* group, PARAM* object, PARAM* reference, int placement) {
  if (!group || !reference || group == object) return false;
  return placement == 0 ? NCGRP_move_before(group, object, reference) : NCGRP_move_after(group, object, reference);
}

// Moves the new object next to the first selected row of the current view
// (placement 0 before it, 1 after it). With `both_orders` an operation
// placed next to an operation in the program order or geometry view is also
// placed next to it in the other of these two views, when both lie in the
// same group there.
void reposition(UI_ONT_s* ont, PARAM* object, int placement, bool both_orders) {
  if (placement == kKeepWherePlaced || !ont || !object) return;
  SelectionRing selection(UI_ONT_ask_selected_nodes(ont));
  if (!selection.get() || !selection.get()->first) return;
  auto* node = static_cast<PARAM*>(selection.get()->first->app_data);
  if (!node || node == object) return;
  UI_ONT__unmark_node(ont, node);
  UI_ONT__deselect_node(ont, node);
  place_next_to(UI_ONT__ask_parent_node(ont, node), object, node, placement);

  if (!both_orders || !OPR_is_operation(node)) return;
  int other = -1;
  if (ont->view == UI_ONT_PROGRAM_ORDER_VIEW) other = UI_ONT_GEOMETRY_VIEW;
  if (ont->view == UI_ONT_GEOMETRY_VIEW) other = UI_ONT_PROGRAM_ORDER_VIEW;
  if (other < 0) return;
  const int kind = kGroupKindOfView[other];
  PARAM* group = PARAM_ask_parent_group(node, kind);
  if (group && group == PARAM_ask_parent_group(object, kind)) place_next_to(group, object, node, placement);
}

// Brings every view up to date with the new object and shows it selected
// alone in the view that was current. The shown view takes the new row and
// the rows that depend on it when it can (a whole refresh rewrote every
// row of a large setup for one new operation); the other views are
// refreshed when shown.
void refresh_and_select(UI_ONT_s* ont, int view, PARAM* object) {
  if (!ont) return;
  ViewScope restore(ont, view);
  for (int v = 0; v < UI_ONT_kViews; ++v) {
    ont->view = v;
    if (!UI_ONT__refresh_rows_of_new_object(ont, object)) UI_ONT_refresh_tree(ont, nullptr);
  }
  ont->view = view;
  UI_ONT_select_single_node(ont, object);
  UI_ONT__mark_node(ont, object);
  UI_ONT_make_node_visible(ont, object);
}

bool is_pmop_or_old(const PARAM* object) {
  return CAM_is_of_class(object, CAM_CLASS_PMOP_FB) || CAM_is_of_class(object, CAM_CLASS_OLDOPR);
}

// Opens the new operation's dialog; answers its answer. The dialog may
// replace the operation: `object` follows it.
int run_new_operation_dialog(PARAM*& object) {
  if (!object || !UI_PARAM_act_on_suppressed_geom(object)) return MT_ANSWER_CANCEL;
  WcsKeeper wcs;
  EditMode edit_mode;
  edit_mode.enter(object);
  const std::string title = UI_SETUP__dialog_title(object);
  platform::UiUndoOff undo_off;
  UI_PARAM_s* dialog = UI_CAM_create_ui_obj(object, nullptr);
  DialogPool pool(dialog);
  // Without a dialog object there is nothing to accept or cancel: the
  // operation stays as the create dialog made it.
  if (!dialog) return MT_ANSWER_OK;
  wcs.align(object);
  const std::string help = PARAM_ask_help_context(object);
  std::optional<JournalPauseFlag> pause;
  if (is_pmop_or_old(object)) pause.emplace(object);
  const int answer = UI_CSTD_entry<118>(&dialog->head)(&dialog->head, title.c_str(),
                                                       platform::translate(kSpecifyParameters).c_str(),
                                                       help.empty() ? nullptr : help.c_str());
  pause.reset();
  edit_mode.leave();
  if (dialog->param) object = dialog->param;
  pool.release();
  wcs.restore();
  return answer;
}

}  // namespace

int UI_SETUP_edit_new_operation(UI_SETUP_creation_data_s* data) {
  if (!data) return MT_ANSWER_CANCEL;
  UI_ZID_arssion_s* session = UI_CAM_ask_session();
  UI_SETUP_s* record = session ? session->ui_setup : nullptr;
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  const int view = ont ? ont->view : UI_ONT_PROGRAM_ORDER_VIEW;
  UndoButtonLock undo_lock;
  int mark = 0;
  if (data->set_edit_mark) mark = UI_ZID_arssion_set_mark(platform::translate("Edit").c_str());

  const std::uint32_t tag = data->object ? data->object->GetTag() : 0;
  data->object = tag ? CSO_ask_object_of_tag(tag) : nullptr;
  PARAM* object = data->object;
  if (object) {
    MachiningDataOff machining_data;
    reposition(ont, object, data->placement, true);
    machining_data.restore_and_report(object);
  }

  int answer = MT_ANSWER_CANCEL;
  switch (data->user_exit_answer) {
    case -1:
      if (record) record->user_exit_status = 0;
      break;
    case 1:
      if (record) record->user_exit_status = data->user_exit_status;
      answer = MT_ANSWER_OK;
      break;
    case 0:
      if (record) record->user_exit_status = data->user_exit_status;
      answer = run_new_operation_dialog(object);
      break;
    default:
      ERROR_internal(__FILE__, __LINE__, "Invalid return code from user exit 'wjnopr'");
  }

  undo_lock.restore();
  if (answer != MT_ANSWER_OK) {
    if (data->set_edit_mark && mark) {
      UI_ZID_arssion_undo_mark(mark);
      UNDO_ZQ_delete_to_mark(mark, nullptr);
    }
    data->object = nullptr;
    return MT_ANSWER_CANCEL;
  }
  data->object = object;
  if (object) refresh_and_select(ont, view, object);
  return MT_ANSWER_OK;
}

int UI_SETUP_edit_new_group(UI_SETUP_creation_data_s* data) {
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  const int view = ont ? ont->view : UI_ONT_PROGRAM_ORDER_VIEW;
  const int mark = UI_ZID_arssion_set_mark(platform::translate("Append Group").c_str());
  PARAM* group = data ? data->object : nullptr;
  if (!group) {
    // Nothing was made: the mark would be an empty undo step.
    UNDO_ZQ_delete_mark(mark, nullptr);
    ERROR_internal(__FILE__, __LINE__, "No param defined");
  }
  reposition(ont, group, data->placement, false);

  int answer = MT_ANSWER_CANCEL;
  bool ran = false;
  {
    EditMode edit_mode;
    edit_mode.enter(group);
    UI_PARAM_s* dialog = UI_CAM_create_ui_obj(group, nullptr);
    DialogPool pool(dialog);
    if (dialog) {
      const std::string title = UI_SETUP__dialog_title(group);
      const std::string help = PARAM_ask_help_context(group);
      platform::UiUndoOff undo_off;
      const bool orientation = TURN_ORIENT_is_orientation(group);
      const bool aligns = CUTTER_is_turning_tool(group) || CAM_is_of_class(group, CAM_CLASS_TURN_AVOIDANCE) ||
                          CAM_is_of_class(group, CAM_CLASS_TURN_FEATR);
      std::optional<WcsKeeper> wcs;
      if (orientation || aligns) wcs.emplace();
      if (aligns) wcs->align(group);
      answer = UI_CSTD_entry<118>(&dialog->head)(&dialog->head, title.c_str(),
                                                 platform::translate(kSpecifyParameters).c_str(),
                                                 help.empty() ? nullptr : help.c_str());
      if (wcs) wcs->restore_always();
      if (orientation && answer == MT_ANSWER_OK) CUTTER_AssignTurnOrientToAll(group);
      ran = true;
    }
  }

  if (ran && answer != MT_ANSWER_OK) {
    UI_ZID_arssion_undo_mark(mark);
    UNDO_ZQ_delete_to_mark(mark, nullptr);
    data->object = nullptr;
    return answer;
  }
  UNDO_ZQ_delete_mark(mark, nullptr);
  data->placement = 1;
  if (!ont) return MT_ANSWER_OK;
  if (CAM_ask_members(group).empty()) {
    ViewScope restore(ont, view);
    UI_ONT_refresh_tree(ont, data->parent);
    UI_ONT_select_single_node(ont, group);
    UI_ONT_make_node_visible(ont, group);
  } else {
    refresh_and_select(ont, view, group);
  }
  return MT_ANSWER_OK;
}
