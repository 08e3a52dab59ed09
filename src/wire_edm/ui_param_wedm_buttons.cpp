// The wire-EDM items that open sub-dialogs: Cutting (the UI_WINT "Cutting
// Parameters" dialog), Cutting Parameters (four buttons), Custom Data ("Add
// Feature"), Move Control (the boundary-list dialog on the avoidance
// points), Corner Control, Lead in/ Lead Out and Feed Rates (of the method).
// Any answer but -2 of a sub-dialog leaves the operation as it was.
#include <exception>
#include <optional>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "geometry/ui_gm.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/gm_app_data.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/undo.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/error.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/dialog.hpp"
#include "platform/error.hpp"
#include "platform/guards.hpp"
#include "wire_edm/ui_param_wedm_items.hpp"
#include "wire_edm/ui_wedm_dialogs.hpp"
#include "wire_edm/ui_wint.hpp"

namespace {

using ZQS::PARAM;

constexpr int kCuttingButton = 0;
constexpr int kLeadButton = 1;
constexpr int kCornerButton = 2;
constexpr int kMoveButton = 3;
constexpr int kSeparator = UI_CSTD_ITEM_SEPARATOR;

UI_WEDM_button_s* button_data(UI_CSTD_custom_item_s* item) {
  return item ? static_cast<UI_WEDM_button_s*>(item->data) : nullptr;
}

int button_build(MT_item_s* entries, UI_CSTD_custom_item_s* item, int index, const char* label) {
  UI_WEDM_button_s* d = button_data(item);
  if (!d) return index;
  // A plain button ends the event loop with its index; the run then activates the item.
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, label);
  d->button_index = index;
  d->value = 0;
  return index + 1;
}

// Whether the press that ended the event loop was the item's one button.
bool button_pressed(UI_CSTD_custom_item_s* item, int index) {
  const UI_WEDM_button_s* d = button_data(item);
  return d && index == d->button_index && d->value == 0;
}

// The undo mark of a sub-dialog run: any answer but -2 undoes to it; the
// mark goes on every path out.
class WedmUndoMark {
 public:
  WedmUndoMark() : mark_(UNDO_ZQ_set_mark(1, nullptr)) {}
  ~WedmUndoMark() { UNDO_ZQ_delete_mark(mark_, nullptr); }
  WedmUndoMark(const WedmUndoMark&) = delete;
  WedmUndoMark& operator=(const WedmUndoMark&) = delete;
  void undo() { UNDO_ZQ_undo_to_mark(mark_, nullptr); }
  void settle(int answer) {
    if (answer != MT_ANSWER_OK) undo();
  }

 private:
  UNDO_mark_t mark_;
};

// What an error of a dialog does once the mark's changes are taken back: a
// coded error is raised again; any other is reported and answered -3
// (Cancel), not taken for an accepted run. Nothing while no error came.
std::optional<int> wedm_after_error(WedmUndoMark& mark, const host::Error& error) {
  mark.undo();
  if (error.code() != host::kSevereErrorCode) throw error;
  ERROR_report(error);
  return UI_CAM_kAnswerCancel;
}

// The item list with labels of the dialog's label operation.
std::vector<CAM_item_id_s> labelled(UI_CSTD_s* dialog, const int* ids, int count) {
  std::vector<CAM_item_id_s> list(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    char text[UI_CSTD_kLabelSize + 1] = "";
    if (ids[i] != kSeparator) UI_CSTD_entry<62>(dialog)(dialog, ids[i], text);
    UI_CSTD_set_item_id(&list[static_cast<std::size_t>(i)], ids[i], text);
  }
  return list;
}

// Whether the session's creator table makes a dialog object for the
// object's class (what UI_PARAM__run_subdialog needs).
bool wedm_session_makes_dialog(const PARAM* object) {
  const UI_CAM_ui_objects_s* rows = UI_ZID_arssion_ask_index_att();
  const int class_id = object ? PARAM_ask_class_id(object) : UI_CAM_kEndRow;
  for (int k = 0; rows && k < UI_CAM_kCreatorRows && rows[k].class_id != UI_CAM_kEndRow; ++k)
    if (rows[k].class_id == class_id) return rows[k].creator != nullptr;
  return false;
}

struct WedmLabelledItem {
  int id;
  const char* label;
};

}  // namespace

int UI_WEDM_cutting_item_ids(const PARAM* operation, int* ids) {
  static constexpr int kTwoAxis[] = {4075, kSeparator, 4061, kSeparator, 4056, kSeparator, 4055, kSeparator, 4057};
  static constexpr int kNoDirection[] = {4075, kSeparator, 4055, kSeparator, 4057};
  static constexpr int kOpen[] = {4075, kSeparator, 4056, kSeparator, 4055, kSeparator, 4057};
  const int* chosen = nullptr;
  int count = 0;
  switch (WEOP__ask_cut_type(operation)) {
    case 0:
    case 1:
      chosen = kTwoAxis;
      count = 9;
      break;
    case 2:
      chosen = kNoDirection;
      count = 5;
      break;
    case 3:
      chosen = kOpen;
      count = 7;
      break;
    default:
      ERROR_internal(__FILE__, __LINE__, "Unexpected cut type encountered.\n");
  }
  // The wire-EDM classes leave the separator and Tolerances off.
  const int cls = operation ? operation->class_id() : 0;
  if (cls == CAM_CLASS_WEDM_EXT || cls == CAM_CLASS_WEDM_INT || cls == CAM_CLASS_WEDM_NOCORE ||
      cls == CAM_CLASS_WEDM_OPEN)
    count -= 2;
  for (int i = 0; i < count; ++i) ids[i] = chosen[i];
  return count;
}

int UI_WEDM_cutting_dialog(PARAM* operation) {
  platform::PoolGuard pool("UI_PARAM_WEDM_CUTTING - UI_WE_cutting");
  WedmUndoMark mark;
  int answer = MT_ANSWER_CANCEL;
  const std::optional<int> failed = platform::callback_boundary(__FILE__, __LINE__, [&]() -> std::optional<int> {
    int ids[9];
    const int count = UI_WEDM_cutting_item_ids(operation, ids);
    UI_WINT_s* wint = UI_WINT_create(pool.get(), operation);
    std::vector<CAM_item_id_s> list = labelled(&wint->head, ids, count);
    do {
      wint->head.rebuild_dialog = 0;
      answer = UI_CSTD_entry<50>(&wint->head)(&wint->head, list.data(), count, nullptr, "Cutting Parameters",
                                              "Set Cutting Parameters", nullptr);
    } while (wint->head.rebuild_dialog);
    return std::nullopt;
  }, [&](const host::Error& error) { return wedm_after_error(mark, error); });
  if (failed) return *failed;
  answer = UI_CAM_answer_of_toolkit(answer);
  mark.settle(answer);
  return answer;
}

int UI_WEDM_move_control_dialog(PARAM* operation) {
  struct FeatureOwner {
    PARAM* operation;
    WEOP_feature_s* feature = WEOP_create_feature();
    ~FeatureOwner() {
      if (ZQS::Cam::IWedmFeatureGeom* geom = ZQS::Cam::AskWedmFeatureGeom(operation)) geom->SetFeature(nullptr);
      WEOP_delete_feature_geometry_pool(feature);
      WEOP_delete_feature(feature);
    }
  } owner{operation};
  if (ZQS::Cam::IWedmFeatureGeom* geom = ZQS::Cam::AskWedmFeatureGeom(operation)) geom->SetFeature(owner.feature);
  GM_APP_machine_data_s machine;
  GM_APP_init_machine_data(&machine, nullptr, true);
  platform::PoolGuard pool("UI_GM_WEDM_MOVE_CTRL-UI_WE_move_ctrl");
  WedmUndoMark mark;
  int answer = UI_CAM_kAnswerCancel;
  try {
    RING_header_s* list = GM_create_list(pool.get(), GM_LIST_TYPE_6);
    WE_new_read_geom_to_list(operation, list);
    static constexpr int kKinds[] = {45, 50, kSeparator, 46, 47, 48, 49, kSeparator, 1};
    std::vector<CAM_item_id_s> items(std::size(kKinds));
    for (std::size_t i = 0; i < items.size(); ++i) UI_CSTD_set_item_id(&items[i], kKinds[i], "");
    answer = UI_CAM_answer_of_toolkit(UI_GM_edit_dialog(items.data(), static_cast<int>(items.size()), nullptr, 0,
                                                        nullptr, 0, list, 1, nullptr, nullptr, nullptr, operation,
                                                        "Move Control"));
    // The points of the first boundary go to the operation (only when the
    // list holds more than one boundary, as the operation reads them).
    if (list && RING_count(list) > 1) {
      const BND_boundary_s* boundary = GM_ask_item_boundary(list->first);
      if (boundary && WE_BND_ask_points_data(boundary, &machine) && machine.wedm_points)
        WE__put_points_to_param(operation, static_cast<const WE_BND_points_s*>(machine.wedm_points));
    }
  } catch (...) {
    mark.undo();
    throw;
  }
  mark.settle(answer);
  return answer;
}

// ---- single-button items ------------------------------------------------------------------------

void* UI_PARAM__cre_wedm_button(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (item) item->created = 1;
  return UI_PARAM_NEW_ITEM_DATA(UI_WEDM_button_s, dialog);
}
int UI_PARAM__bld_wedm_corner(UI_CSTD_s*, MT_item_s* e, UI_CSTD_custom_item_s* item, int index) {
  return button_build(e, item, index, "Corner");
}
int UI_PARAM__bld_wedm_lead(UI_CSTD_s*, MT_item_s* e, UI_CSTD_custom_item_s* item, int index) {
  return button_build(e, item, index, "Lead In/Out");
}
int UI_PARAM__bld_wedm_feedrates(UI_CSTD_s*, MT_item_s* e, UI_CSTD_custom_item_s* item, int index) {
  return button_build(e, item, index, "Feed Rates");
}
int UI_PARAM__bld_wedm_custom_data(UI_CSTD_s*, MT_item_s* e, UI_CSTD_custom_item_s* item, int index) {
  return button_build(e, item, index, "Custom Data");
}
int UI_PARAM__bld_wedm_cutting(UI_CSTD_s*, MT_item_s* e, UI_CSTD_custom_item_s* item, int index) {
  return button_build(e, item, index, "Cutting");
}
int UI_PARAM__bld_wedm_move_ctrl(UI_CSTD_s*, MT_item_s* e, UI_CSTD_custom_item_s* item, int index) {
  return button_build(e, item, index, "Move");
}

int UI_PARAM__act_wedm_corner(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index) {
  if (!button_pressed(item, index)) return MT_ANSWER_OK;
  const int answer = UI_WEDM_corner_dialog(UI_PARAM_item_object(dialog));
  if (answer == MT_ANSWER_OK) item->modified = 1;
  return answer;
}

int UI_PARAM__act_wedm_lead(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index) {
  if (!button_pressed(item, index)) return MT_ANSWER_OK;
  const int answer = UI_WEDM_lead_dialog(UI_PARAM_item_object(dialog));
  if (answer == MT_ANSWER_OK) item->modified = 1;
  return answer;
}

// The dialog's edited object is the wire-EDM method here; the item is
// marked modified whatever the answer.
int UI_PARAM__act_wedm_feedrates(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index) {
  if (!button_pressed(item, index)) return MT_ANSWER_OK;
  const int answer = UI_WEDM_MODE_feedrate_dialog(UI_PARAM_item_object(dialog));
  item->modified = 1;
  return answer;
}

int UI_PARAM__act_wedm_custom_data(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*, int) {
  static constexpr WedmLabelledItem kCutoff[] = {
      {4024, "Cutoff"}, {4025, "Machining Parameters"}, {4026, "Lead In/Out"}, {4027, "Corner"}};
  static constexpr WedmLabelledItem kRough[] = {{4035, "Rough Pass"},
                                                {4036, "Backburn"},
                                                {4025, "Machining Parameters"},
                                                {4026, "Lead In/Out"},
                                                {4027, "Corner"}};
  static constexpr WedmLabelledItem kOther[] = {
      {4025, "Machining Parameters"}, {4026, "Lead In/Out"}, {4027, "Corner"}};
  const PARAM* op = UI_PARAM_item_object(dialog);
  const int cut_type = WEOP__ask_cut_type(op);
  // Cut types outside 0-3 get the list of 2 and 3 (the one without flags).
  const WedmLabelledItem* rows = cut_type == 0 ? kCutoff : cut_type == 1 ? kRough : kOther;
  const std::size_t count = cut_type == 0 ? std::size(kCutoff) : cut_type == 1 ? std::size(kRough) : std::size(kOther);
  std::vector<CAM_item_id_s> list(count);
  for (std::size_t i = 0; i < count; ++i) UI_CSTD_set_item_id(&list[i], rows[i].id, rows[i].label);
  const char* title = "Add Feature";
  const char* cue = "Select Geometry and specify custom data";
  // A dialog object of the operation's class when the session makes one for
  // it; else one of the calling dialog's class over the same operation.
  if (wedm_session_makes_dialog(op))
    return UI_CAM_answer_of_toolkit(
        UI_PARAM__run_subdialog(UI_PARAM_of(dialog), list.data(), static_cast<int>(count), nullptr, title, cue));
  UI_PARAM_PoolDialog sub(UI_PARAM_of(dialog), "UI_PARAM_WEDM_CUSTOM_DATA");
  return UI_CAM_answer_of_toolkit(sub.run(list.data(), static_cast<int>(count), title, cue));
}

int UI_PARAM__act_wedm_cutting(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*, int) {
  return UI_WEDM_cutting_dialog(UI_PARAM_item_object(dialog));
}

int UI_PARAM__act_wedm_move_ctrl(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int index) {
  if (!button_pressed(item, index)) return MT_ANSWER_OK;
  const int answer = UI_WEDM_move_control_dialog(UI_PARAM_item_object(dialog));
  if (answer == MT_ANSWER_OK) item->modified = 1;
  return answer;
}

// ---- Cutting Parameters (4025): four buttons sharing the pressed index --------------------------------

namespace {

int mach_pressed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_WEDM_buttons_s*>(client);
  if (!d || !call) return 1;
  d->pressed = call->int_value;
  if (cb && cb->dialog) mtEndEventLoop(cb->dialog, d->box_index);
  return 1;
}

}  // namespace

void* UI_PARAM__cre_wedm_mach(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return UI_PARAM_NEW_ITEM_DATA(UI_WEDM_buttons_s, dialog);
}

int UI_PARAM__bld_wedm_mach(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = item ? static_cast<UI_WEDM_buttons_s*>(item->data) : nullptr;
  if (!d) return index;
  MT_initialize_item(&entries[index], MT_KIND_BUTTON_BOX, "");
  entries[index].options = {"Cutting", "Lead In/Out", "Corner", "Move"};
  MT_add_callback(&entries[index], MT_REASON_ACTIVATED, mach_pressed, d);
  d->pressed = 0;
  d->box_index = index;
  return index + 1;
}

int UI_PARAM__act_wedm_mach(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  auto* d = item ? static_cast<UI_WEDM_buttons_s*>(item->data) : nullptr;
  PARAM* op = UI_PARAM_item_object(dialog);
  if (!d || !op) return MT_ANSWER_OK;
  WedmUndoMark mark;
  int answer = MT_ANSWER_OK;
  const std::optional<int> failed = platform::callback_boundary(__FILE__, __LINE__, [&]() -> std::optional<int> {
    switch (d->pressed) {
      case kCuttingButton: answer = UI_WEDM_cutting_dialog(op); break;
      case kMoveButton: answer = UI_WEDM_move_control_dialog(op); break;
      case kLeadButton: answer = UI_WEDM_lead_dialog(op); break;
      case kCornerButton: answer = UI_WEDM_corner_dialog(op); break;
      default: answer = MT_ANSWER_OK; break;
    }
    return std::nullopt;
  }, [&](const host::Error& error) { return wedm_after_error(mark, error); });
  if (failed) return *failed;
  if (answer == MT_ANSWER_OK) item->modified = 1;
  mark.settle(answer);
  return answer;
}
