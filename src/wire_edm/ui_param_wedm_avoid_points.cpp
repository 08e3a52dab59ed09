// The six avoidance point items of wire-EDM operation dialogs (From, Thread
// Hole, Retract, Go Home, Lead In, Lead Out): a toggle that turns the point
// on or off, with a temporary marker while it is on, and "Specify". One
// implementation by point index. The markers and the point sub-dialog with
// its wire axis are those of the boundary-list dialog's point items.
#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_picker.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "geometry/ui_gm_wedm_points.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "platform/translate.hpp"
#include "wire_edm/ui_param_wedm_items.hpp"

namespace {

using ZQS::PARAM;

struct AvoidPointDef {
  int item_id;
  const char* toggle_label;
  int status;
  int point;
  int axis;  // 0: none
  const char* cue;
  int marker_index;  // the boundary-list dialog's index of the same point (its marker and point dialog)
};

constexpr int kLeadIn = 4;
constexpr int kLeadOut = 5;
constexpr AvoidPointDef kAvoidPoints[6] = {
    {4063, "##21From", 27, 1205, 1215, "Specify from point", UI_GM_WEDM_POINT_FROM},
    {4064, "Thread Hole", 47, 1203, 958, "Specify thread hole", UI_GM_WEDM_POINT_THREAD},
    {4067, "Retract Point", 32, 1204, 959, "Specify retract point", UI_GM_WEDM_POINT_RETRACT},
    {4068, "Go Home", 34, 1206, 1216, "Specify go home point", UI_GM_WEDM_POINT_GO_HOME},
    {4065, "Lead In Point", 935, 952, 0, "Specify lead in point", UI_GM_WEDM_POINT_LEAD_IN},
    {4066, "Lead Out Point", 936, 953, 0, "Specify lead out point", UI_GM_WEDM_POINT_LEAD_OUT},
};

const AvoidPointDef* avoid_def(int index) { return index >= 0 && index < 6 ? &kAvoidPoints[index] : nullptr; }

UI_GM_wedm_point_item_s* avoid_data(UI_CSTD_custom_item_s* item) {
  return item ? static_cast<UI_GM_wedm_point_item_s*>(item->data) : nullptr;
}

// Lead Out only for cut type 3, Lead In never for cut type 2.
bool avoid_available(const PARAM* op, int index) {
  const int cut = WEOP__ask_cut_type(op);
  if (index == kLeadOut) return cut == 3;
  if (index == kLeadIn) return cut != 2;
  return true;
}

// The toggle's marker never shows the wire axis.
void avoid_marker(UI_GM_wedm_point_item_s* d) {
  const AvoidPointDef* def = avoid_def(d->index);
  if (def && d->toggle && d->specified)
    UI_GM_wedm_show_point_marker(&d->label, def->marker_index, d->point, NULL_TAG);
  else
    UI_GM_delete_temp_label(&d->label);
}

int avoid_shown(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  auto* d = static_cast<UI_GM_wedm_point_item_s*>(client);
  if (d && d->toggle) avoid_marker(d);
  return 1;
}

int avoid_toggled(DLG_cb_data_s*, void* client, MT_call_data_s* call) {
  auto* d = static_cast<UI_GM_wedm_point_item_s*>(client);
  if (!d) return 1;
  if (call) d->toggle = call->int_value != 0 ? 1 : 0;
  avoid_marker(d);
  return 1;
}

}  // namespace

int UI_WEDM_avoid_point_index(int item_id) {
  for (int k = 0; k < 6; ++k)
    if (kAvoidPoints[k].item_id == item_id) return k;
  return -1;
}

void* UI_PARAM__cre_wedm_avoid_points(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = UI_PARAM_NEW_ITEM_DATA(UI_GM_wedm_point_item_s, dialog);
  if (!d) return nullptr;
  d->index = UI_WEDM_avoid_point_index(item && item->id ? item->id->id : -1);
  d->toggle_index = d->button_index = -1;
  if (item) item->created = 2;
  return d;
}

// A status outside 0-2 (or a status without its point) reads as undefined.
int UI_PARAM__mto_wedm_avoid_points(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_GM_wedm_point_item_s* d = avoid_data(item);
  const PARAM* op = UI_PARAM_item_object(dialog);
  const AvoidPointDef* def = d ? avoid_def(d->index) : nullptr;
  if (!def || !op) return 1;
  d->specified = 0;
  d->toggle = 0;
  if (d->index == kLeadOut && WEOP__ask_cut_type(op) != 3) return 1;
  const int status = op->ask_int(def->status);
  if (status != 1 && status != 2) return 1;
  d->point = op->ask_tag(def->point);
  if (def->axis != 0) d->direction = op->ask_tag(def->axis);
  if (d->point == NULL_TAG) return 1;
  d->specified = 1;
  d->toggle = status == 1 ? 1 : 0;
  return 1;
}

int UI_PARAM__mfr_wedm_avoid_points(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  UI_GM_wedm_point_item_s* d = avoid_data(item);
  PARAM* op = UI_PARAM_item_object(dialog);
  const AvoidPointDef* def = d ? avoid_def(d->index) : nullptr;
  if (!def || !op) return 1;
  const int status = !d->specified ? 0 : d->toggle ? 1 : 2;
  UI_PARAM_set_int_if_changed(*op, def->status, status);
  return 1;
}

int UI_PARAM__bld_wedm_avoid_points(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_GM_wedm_point_item_s* d = avoid_data(item);
  const AvoidPointDef* def = d ? avoid_def(d->index) : nullptr;
  if (!def) return index;
  const bool available = avoid_available(UI_PARAM_item_object(dialog), d->index);
  MT_item_s& toggle = entries[index];
  MT_initialize_item(&toggle, MT_KIND_TOGGLE, def->toggle_label);
  toggle.int_value = &d->toggle;
  toggle.sensitive = available && d->specified;
  MT_add_callback(&toggle, MT_REASON_CREATED, avoid_shown, d);
  MT_add_callback(&toggle, MT_REASON_DESTROYED, UI_GM_delete_point_marker, d);
  MT_add_callback(&toggle, MT_REASON_VALUE_CHANGED, avoid_toggled, d);
  MT_item_s& button = entries[index + 1];
  MT_initialize_item(&button, MT_KIND_BUTTON, "Specify");
  button.sensitive = available;
  if (index > 0)
    for (MT_item_s* entry : {&toggle, &button})
      mtVaAddExtendedAttributes(entry, {{MT_ATTR_ATTACH_TOP_WIDGET, {MT_ATTACH_SIDE_TOP, index - 1}}});
  d->toggle_index = index;
  d->button_index = index + 1;
  return index + 2;
}

// Points and axes are written at once (the status on OK): Lead In and Lead
// Out through the smart-point picker (none: -4), the others through the
// point dialog with the wire axis (0 for a system-defined axis).
int UI_PARAM__act_wedm_avoid_points(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int) {
  UI_GM_wedm_point_item_s* d = avoid_data(item);
  PARAM* op = UI_PARAM_item_object(dialog);
  const AvoidPointDef* def = d ? avoid_def(d->index) : nullptr;
  if (!def || !op) return MT_ANSWER_OK;
  if (d->index == kLeadIn || d->index == kLeadOut) {
    const tag_t seed = op->ask_tag(def->point);
    const tag_t point = UI_CAM_get_smart_point(seed, platform::translate(def->cue).c_str(), nullptr);
    if (point == NULL_TAG) return UI_CAM_kAnswerBack;
    op->set_int(def->status, 1);
    op->set_tag(def->point, point);
    return MT_ANSWER_OK;
  }
  tag_t point = op->ask_tag(def->point);
  tag_t axis = op->ask_tag(def->axis);
  const int answer =
      UI_CAM_answer_of_toolkit(UI_GM_wedm_point_dialog(def->marker_index, WEOP__ask_axis_type(op), &point, &axis));
  if (answer != MT_ANSWER_OK) return answer;
  // OK without a point defines nothing: a status 1 would name a point that is not there.
  if (point == NULL_TAG) return UI_CAM_kAnswerCancel;
  op->set_int(def->status, 1);
  op->set_tag(def->point, point);
  op->set_tag(def->axis, axis);
  return MT_ANSWER_OK;
}
