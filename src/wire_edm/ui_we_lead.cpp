// "Lead In and Lead Out" of a wire-EDM operation: the lead-in and lead-out
// methods with their values, the cutter-compensation distance and angle of
// each, the lead out repeating the lead in, the non-tilt lead in and the
// overlap. The operation is written once, on an accepted OK.
#include <string>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/message.hpp"
#include "wire_edm/ui_wedm_dialogs.hpp"

namespace {

using ZQS::PARAM;

enum LeadEntry : int {
  kLdInMethod,
  kLdNonTilt,
  kLdInFirst,   // distance or arc radius
  kLdInSecond,  // angle or arc degree
  kLdInCutcomAngle,
  kLdInCutcomDistance,
  kLdSeparator1,
  kLdSameAsIn,
  kLdOutMethod,
  kLdOutFirst,
  kLdOutSecond,
  kLdOutCutcomAngle,
  kLdOutCutcomDistance,
  kLdSeparator2,
  kLdOverlap,
  kLdOverlapDistance,
  kLdInit,
  kLdEntryCount
};

constexpr int kDirect = 0;
constexpr int kAngular = 1;
constexpr int kCircular = 2;

}  // namespace

// The working copy of the lead values.
struct UI_WEDM_lead_data_s {
  int in_method = 0;
  double in_distance = 0.0, in_cutcom = 0.0, in_cutcom_angle = 0.0, in_angle = 0.0, in_radius = 0.0,
         in_degree = 0.0;
  int out_method = 0;
  double out_distance = 0.0, out_cutcom = 0.0, out_cutcom_angle = 0.0, out_angle = 0.0, out_radius = 0.0,
         out_degree = 0.0;
  int same_as_in = 0;
  int overlap = 0;
  double overlap_distance = 0.0;
  int answer = 0;
  PARAM* operation = nullptr;
  int non_tilt = 0;
};

namespace {

// One side of the lead: its method and the fields the two entries show.
struct LeadSide {
  int* method;
  double* distance;
  double* angle;
  double* radius;
  double* degree;
};

LeadSide ld_in(UI_WEDM_lead_data_s& v) {
  return {&v.in_method, &v.in_distance, &v.in_angle, &v.in_radius, &v.in_degree};
}
LeadSide ld_out(UI_WEDM_lead_data_s& v) {
  return {&v.out_method, &v.out_distance, &v.out_angle, &v.out_radius, &v.out_degree};
}

double* ld_first_field(const LeadSide& s, int method) { return method == kCircular ? s.radius : s.distance; }
double* ld_second_field(const LeadSide& s, int method) { return method == kCircular ? s.degree : s.angle; }

struct LeadDialog {
  UI_WEDM_lead_data_s values;
  // What entries 2, 3, 9 and 10 show (bound to them).
  double shown_in_first = 0.0, shown_in_second = 0.0, shown_out_first = 0.0, shown_out_second = 0.0;
};

// A stored method outside the three is shown (and kept) as "Direct".
int ld_defined_method(int method) { return method >= kDirect && method <= kCircular ? method : kDirect; }

void ld_show_fields(LeadDialog& d) {
  LeadSide in = ld_in(d.values), out = ld_out(d.values);
  d.shown_in_first = *ld_first_field(in, d.values.in_method);
  d.shown_in_second = *ld_second_field(in, d.values.in_method);
  d.shown_out_first = *ld_first_field(out, d.values.out_method);
  d.shown_out_second = *ld_second_field(out, d.values.out_method);
}

// The values shown in entries 2, 3, 9 and 10 into the fields of the current methods.
void ld_keep_shown(LeadDialog& d) {
  LeadSide in = ld_in(d.values), out = ld_out(d.values);
  *ld_first_field(in, d.values.in_method) = d.shown_in_first;
  *ld_second_field(in, d.values.in_method) = d.shown_in_second;
  *ld_first_field(out, d.values.out_method) = d.shown_out_first;
  *ld_second_field(out, d.values.out_method) = d.shown_out_second;
}

const char* ld_first_label(bool lead_in, int method, bool built) {
  if (method == kCircular) return built ? "Circular Radius" : "Arc Radius";
  return lead_in ? "Lead In Distance" : "Lead Out Distance";
}
const char* ld_second_label(bool lead_in, int method) {
  if (method == kCircular) return "Degree of Arc";
  return lead_in ? "Lead In Angle" : "Lead Out Angle";
}

void ld_show_out_method_fields(MT_dialog_s* dialog, UI_WEDM_lead_data_s& v) {
  LeadSide out = ld_out(v);
  mtChangeItemLabel(dialog, kLdOutFirst, ld_first_label(false, v.out_method, false));
  mtChangeItemLabel(dialog, kLdOutSecond, ld_second_label(false, v.out_method));
  mtSetItemReal(dialog, kLdOutFirst, *ld_first_field(out, v.out_method));
  mtSetItemReal(dialog, kLdOutSecond, *ld_second_field(out, v.out_method));
}

void ld_refresh_out(MT_dialog_s* dialog, UI_WEDM_lead_data_s& v) {
  mtSetItemInt(dialog, kLdOutMethod, v.out_method);
  if (v.same_as_in) {
    ld_show_out_method_fields(dialog, v);
    mtSetItemReal(dialog, kLdOutCutcomDistance, v.out_cutcom);
    mtSetItemReal(dialog, kLdOutCutcomAngle, v.out_cutcom_angle);
    for (int index = kLdOutMethod; index <= kLdOutCutcomDistance; ++index)
      mtChangeItemSensitivity(dialog, index, false);
    return;
  }
  for (int index : {static_cast<int>(kLdOutMethod), static_cast<int>(kLdOutFirst),
                    static_cast<int>(kLdOutCutcomDistance)})
    mtChangeItemSensitivity(dialog, index, true);
  mtChangeItemSensitivity(dialog, kLdOutSecond, v.out_method > kDirect);
  mtChangeItemSensitivity(dialog, kLdOutCutcomAngle, v.out_method > kDirect);
}

int ld_in_method_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<LeadDialog*>(client);
  if (!cb || !cb->dialog || !call || !d) return 0;
  UI_WEDM_lead_data_s& v = d->values;
  LeadSide in = ld_in(v);
  *ld_first_field(in, v.in_method) = mtAskItemReal(cb->dialog, kLdInFirst);
  *ld_second_field(in, v.in_method) = mtAskItemReal(cb->dialog, kLdInSecond);
  const int method = call->int_value;
  mtChangeItemSensitivity(cb->dialog, kLdInSecond, method > kDirect);
  mtChangeItemSensitivity(cb->dialog, kLdInCutcomAngle, method > kDirect);
  mtChangeItemLabel(cb->dialog, kLdInFirst, ld_first_label(true, method, false));
  mtChangeItemLabel(cb->dialog, kLdInSecond, ld_second_label(true, method));
  mtSetItemReal(cb->dialog, kLdInFirst, *ld_first_field(in, method));
  mtSetItemReal(cb->dialog, kLdInSecond, *ld_second_field(in, method));
  mtChangeItemSensitivity(cb->dialog, kLdNonTilt, method < kCircular);
  v.in_method = method;
  return 0;
}

int ld_out_method_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<LeadDialog*>(client);
  if (!cb || !cb->dialog || !call || !d) return 0;
  UI_WEDM_lead_data_s& v = d->values;
  LeadSide out = ld_out(v);
  *ld_first_field(out, v.out_method) = mtAskItemReal(cb->dialog, kLdOutFirst);
  *ld_second_field(out, v.out_method) = mtAskItemReal(cb->dialog, kLdOutSecond);
  const int method = call->int_value;
  mtChangeItemSensitivity(cb->dialog, kLdOutSecond, method > kDirect);
  mtChangeItemSensitivity(cb->dialog, kLdOutCutcomAngle, method > kDirect);
  v.out_method = method;
  ld_show_out_method_fields(cb->dialog, v);
  return 0;
}

int ld_same_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<LeadDialog*>(client);
  if (!cb || !cb->dialog || !call || !d) return 0;
  UI_WEDM_lead_data_s& v = d->values;
  v.same_as_in = call->int_value != 0 ? 1 : 0;
  if (v.same_as_in) {
    v.out_method = v.in_method;
    LeadSide out = ld_out(v);
    *ld_first_field(out, v.out_method) = mtAskItemReal(cb->dialog, kLdInFirst);
    *ld_second_field(out, v.out_method) = mtAskItemReal(cb->dialog, kLdInSecond);
    v.out_cutcom = mtAskItemReal(cb->dialog, kLdInCutcomDistance);
    v.out_cutcom_angle = mtAskItemReal(cb->dialog, kLdInCutcomAngle);
  }
  ld_refresh_out(cb->dialog, v);
  return 0;
}

int ld_overlap_changed(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  if (cb && cb->dialog && call) mtChangeItemSensitivity(cb->dialog, kLdOverlapDistance, call->int_value != 0);
  return 0;
}

int ld_init(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<LeadDialog*>(client);
  if (!cb || !cb->dialog || !d) return 0;
  ld_refresh_out(cb->dialog, d->values);
  const int cut_type = WEOP__ask_cut_type(d->values.operation);
  if (cut_type == 2 || cut_type == 3) {
    mtChangeItemSensitivity(cb->dialog, kLdOverlap, false);
    mtChangeItemSensitivity(cb->dialog, kLdOverlapDistance, false);
  }
  return 0;
}

void ld_error(const char* first, const char* second) { mtErrorDialog("Input Error", {first, second}); }

// The checks of one side; each failure shows its own dialog.
bool ld_check_side(int method, double distance, double angle, double radius, double degree, double cutcom,
                   bool lead_in) {
  bool ok = true;
  auto fail = [&ok](const char* first, const char* second) {
    ok = false;
    ld_error(first, second);
  };
  if ((method == kDirect || method == kAngular) && !(distance >= 0.0))
    fail(lead_in ? "Invalid lead in distance specified!" : "Invalid lead out distance specified!", "Enter a value >= 0");
  if (method == kAngular && !(angle > 0.0 && angle < 180.0))
    fail(lead_in ? "Invalid lead in angle specified!" : "Invalid lead out angle specified!",
         "Enter a value > 0 but < 180");
  if (method == kCircular && !(radius > 0.0))
    fail(lead_in ? "Invalid lead in arc radius specified!" : "Invalid lead out arc radius specified!",
         "Enter a value > 0");
  if (method == kCircular && !(degree > 0.0 && degree <= 180.0))
    fail(lead_in ? "Invalid lead in arc degree specified!" : "Invalid lead out arc degree specified!",
         "Enter a value > 0 but <= 180");
  if (!(cutcom >= 0.0))
    fail(lead_in ? "Invalid lead in compensation distance specified!"
                 : "Invalid lead out compensation distance specified!",
         "Enter a value >= 0");
  return ok;
}

bool ld_check(UI_WEDM_lead_data_s& v) {
  bool ok = ld_check_side(v.in_method, v.in_distance, v.in_angle, v.in_radius, v.in_degree, v.in_cutcom, true);
  if (!v.same_as_in) {
    ok = ld_check_side(v.out_method, v.out_distance, v.out_angle, v.out_radius, v.out_degree, v.out_cutcom, false) &&
         ok;
  } else {
    v.out_method = v.in_method;
    v.out_distance = v.in_distance;
    v.out_angle = v.in_angle;
    v.out_radius = v.in_radius;
    v.out_degree = v.in_degree;
    v.out_cutcom = v.in_cutcom;
    v.out_cutcom_angle = v.in_cutcom_angle;
  }
  if (v.overlap && !(v.overlap_distance >= 0.0)) {
    ld_error("Invalid overlap distance specified!", "Enter a value >= 0");
    ok = false;
  }
  return ok;
}

void ld_store(PARAM* op, const UI_WEDM_lead_data_s& v) {
  WEOP__set_leadin_type(op, v.in_method);
  WEOP__set_leadin_distance(op, v.in_distance);
  WEOP__set_leadin_cutcom(op, v.in_cutcom);
  WEOP__set_leadin_cutcom_angle(op, v.in_cutcom_angle);
  WEOP__set_leadin_angle(op, v.in_angle);
  WEOP__set_leadin_radius(op, v.in_radius);
  WEOP__set_leadin_cir_angle(op, v.in_degree);
  WEOP__set_leadout_type(op, v.out_method);
  WEOP__set_leadout_distance(op, v.out_distance);
  WEOP__set_leadout_cutcom(op, v.out_cutcom);
  WEOP__set_leadout_cutcom_angle(op, v.out_cutcom_angle);
  WEOP__set_leadout_angle(op, v.out_angle);
  WEOP__set_leadout_radius(op, v.out_radius);
  WEOP__set_leadout_cir_angle(op, v.out_degree);
  WEOP__set_overlap_flag(op, v.overlap);
  WEOP__set_overlap_distance(op, v.overlap_distance);
  WEOP__set_leadout_sameas_leadin(op, v.same_as_in);
  WEOP__set_non_tilt_leadin(op, v.non_tilt == 1);
}

UI_WEDM_lead_data_s ld_load(PARAM* op) {
  UI_WEDM_lead_data_s v;
  v.in_method = ld_defined_method(WEOP__ask_leadin_type(op));
  v.in_distance = WEOP__ask_leadin_distance(op);
  v.in_cutcom = WEOP__ask_leadin_cutcom(op);
  v.in_cutcom_angle = WEOP__ask_leadin_cutcom_angle(op);
  v.in_angle = WEOP__ask_leadin_angle(op);
  v.in_radius = WEOP__ask_leadin_radius(op);
  v.in_degree = WEOP__ask_leadin_cir_angle(op);
  v.out_method = ld_defined_method(WEOP__ask_leadout_type(op));
  v.out_distance = WEOP__ask_leadout_distance(op);
  v.out_cutcom = WEOP__ask_leadout_cutcom(op);
  v.out_cutcom_angle = WEOP__ask_leadout_cutcom_angle(op);
  v.out_angle = WEOP__ask_leadout_angle(op);
  v.out_radius = WEOP__ask_leadout_radius(op);
  v.out_degree = WEOP__ask_leadout_cir_angle(op);
  v.same_as_in = WEOP__ask_leadout_sameas_leadin(op);
  v.overlap = WEOP__ask_overlap_flag(op);
  v.overlap_distance = WEOP__ask_overlap_distance(op);
  v.operation = op;
  v.non_tilt = WEOP__ask_non_tilt_leadin(op) == 1 ? 1 : 0;
  return v;
}

void ld_method_choice(MT_item_s& item, const char* label) {
  MT_initialize_item(&item, MT_KIND_ICON_RADIO, label);
  item.options = {"Direct", "##36Angular", "##65Circular"};
  item.option_bitmaps = {"wedm_direct_in", "wedm_angular_in", "wedm_circular_in"};
}

void ld_real(MT_item_s& item, const char* label, double* value) {
  MT_initialize_item(&item, MT_KIND_REAL, label);
  item.real_value = value;
}

std::vector<MT_item_s> ld_build(LeadDialog& d) {
  UI_WEDM_lead_data_s& v = d.values;
  std::vector<MT_item_s> items(kLdEntryCount);
  ld_method_choice(items[kLdInMethod], "Lead In Method");
  items[kLdInMethod].int_value = &v.in_method;
  MT_add_callback(&items[kLdInMethod], MT_REASON_VALUE_CHANGED, ld_in_method_changed, &d);
  MT_initialize_item(&items[kLdNonTilt], MT_KIND_TOGGLE, "Non-Tilt Lead In");
  items[kLdNonTilt].int_value = &v.non_tilt;
  ld_real(items[kLdInFirst], ld_first_label(true, v.in_method, true), &d.shown_in_first);
  ld_real(items[kLdInSecond], ld_second_label(true, v.in_method), &d.shown_in_second);
  ld_real(items[kLdInCutcomAngle], "Cutcom Angle ", &v.in_cutcom_angle);
  ld_real(items[kLdInCutcomDistance], "Cutcom Distance ", &v.in_cutcom);
  MT_initialize_item(&items[kLdSeparator1], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[kLdSameAsIn], MT_KIND_TOGGLE, "Lead Out Same As Lead In");
  items[kLdSameAsIn].int_value = &v.same_as_in;
  MT_add_callback(&items[kLdSameAsIn], MT_REASON_VALUE_CHANGED, ld_same_changed, &d);
  ld_method_choice(items[kLdOutMethod], "Lead Out Method");
  items[kLdOutMethod].int_value = &v.out_method;
  MT_add_callback(&items[kLdOutMethod], MT_REASON_VALUE_CHANGED, ld_out_method_changed, &d);
  ld_real(items[kLdOutFirst], ld_first_label(false, v.out_method, true), &d.shown_out_first);
  ld_real(items[kLdOutSecond], ld_second_label(false, v.out_method), &d.shown_out_second);
  ld_real(items[kLdOutCutcomAngle], "Cutcom Angle ", &v.out_cutcom_angle);
  ld_real(items[kLdOutCutcomDistance], "Cutcom Distance ", &v.out_cutcom);
  MT_initialize_item(&items[kLdSeparator2], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[kLdOverlap], MT_KIND_TOGGLE, "Overlapping");
  items[kLdOverlap].int_value = &v.overlap;
  MT_add_callback(&items[kLdOverlap], MT_REASON_VALUE_CHANGED, ld_overlap_changed, nullptr);
  ld_real(items[kLdOverlapDistance], "Overlap Distance", &v.overlap_distance);
  MT_initialize_item(&items[kLdInit], MT_KIND_SHOW_HOOK, "");
  items[kLdInit].dialog_fn = ld_init;
  items[kLdInit].dialog_client = &d;
  items[kLdNonTilt].sensitive = v.in_method != kCircular;
  items[kLdInSecond].sensitive = v.in_method != kDirect;
  items[kLdInCutcomAngle].sensitive = v.in_method != kDirect;
  items[kLdOutSecond].sensitive = v.out_method != kDirect;
  items[kLdOutCutcomAngle].sensitive = v.out_method != kDirect;
  items[kLdOverlapDistance].sensitive = v.overlap != 0;
  return items;
}

}  // namespace

int UI_WEDM_lead_dialog(PARAM* operation) {
  if (!WEOP_is_wire_edm(operation)) return UI_CAM_kAnswerCancel;
  LeadDialog d;
  d.values = ld_load(operation);
  host::HelpContextGuard help("UI_WE_CAM_LEAD");
  for (;;) {
    ld_show_fields(d);
    std::vector<MT_item_s> items = ld_build(d);
    const int answer = UI_CAM_answer_of_toolkit(
        mtDialogExtended("Specify Lead In/Out parameters", "Lead In and Lead Out", kLdEntryCount, items.data(), nullptr));
    ld_keep_shown(d);
    if (answer == UI_CAM_kAnswerCancel || answer == UI_CAM_kAnswerBack) return answer;
    if (answer == MT_ANSWER_OK && ld_check(d.values)) {
      ld_store(operation, d.values);
      d.values.answer = MT_ANSWER_OK;
      return MT_ANSWER_OK;
    }
  }
}
