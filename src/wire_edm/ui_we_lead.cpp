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
#include "platform/guards.hpp"
#include "wire_edm/ui_wedm_dialogs.hpp"
#include "wire_edm/ui_wedm_shown.hpp"

namespace {

using ZQS::PARAM;

// Edits the lead-in, lead-out and overlap values of one wire-EDM operation. ld_load copies them
// into a working copy, ld_build binds the dialog's entries to that copy, the callbacks change it
// while the dialog is up, and ld_check and ld_store run after an OK. Both halves share the same
// functions, driven by two LeadHalf tables. The first two entries of a half change meaning with
// the method, so their shown values are held apart from the per-method fields, and ld_show_fields
// and ld_keep_shown move them across. The enumerators index the item vector and name the entries
// in the callbacks.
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

// The numbers double as positions in the option list of ld_method_choice. The code also relies on
// their order: above kDirect the second field and the cutcom angle are open, below kCircular the
// non-tilt toggle is.
constexpr int kDirect = 0;
constexpr int kAngular = 1;
constexpr int kCircular = 2;
constexpr int kMethods = 3;

}  // namespace

// The working copy of the lead values.
struct UI_WEDM_lead_data_s {
  int in_method = 0;
  // Distance and angle are kept apart from radius and degree, so a method the user leaves and
  // returns to shows its earlier values again.
  double in_distance = 0.0, in_cutcom = 0.0, in_cutcom_angle = 0.0, in_angle = 0.0, in_radius = 0.0,
         in_degree = 0.0;
  int out_method = 0;
  double out_distance = 0.0, out_cutcom = 0.0, out_cutcom_angle = 0.0, out_angle = 0.0, out_radius = 0.0,
         out_degree = 0.0;
  int same_as_in = 0;
  int overlap = 0;
  double overlap_distance = 0.0;
  // Set to MT_ANSWER_OK only after the values have been stored.
  int answer = 0;
  // Kept for ld_init, which asks its cut type; the values are written through the pointer given to
  // ld_store.
  PARAM* operation = nullptr;
  int non_tilt = 0;
};

namespace {

using Lead = UI_WEDM_lead_data_s;

// A real value of a half: its field in the working copy and the operation's
// accessors.
struct LeadReal {
  // A pointer to member, so one table row serves whichever working copy it is applied to.
  double Lead::*field;
  double (*ask)(const PARAM*);
  void (*set)(PARAM*, double);
};
// The reals of a half, in the order they are written.
enum LeadRealIndex : int { kRlDistance, kRlCutcom, kRlCutcomAngle, kRlAngle, kRlRadius, kRlDegree, kLeadReals };

// One half of the dialog, the lead in or the lead out: its entries, the
// labels of its first two fields, its values in the working copy and their
// accessors.
struct LeadHalf {
  bool lead_in;
  int method_entry, first_entry, second_entry, cutcom_angle_entry, cutcom_distance_entry;
  const char* method_label;
  const char* distance_label;  // the first field's label for methods 0 and 1
  const char* angle_label;     // the second field's
  int Lead::*method;
  int (*ask_method)(const PARAM*);
  void (*set_method)(PARAM*, int);
  LeadReal reals[kLeadReals];  // by LeadRealIndex
};

// The reals are matched to LeadRealIndex by position alone. All rows have the same type, so two
// swapped rows would still compile and would exchange, say, angle and radius without a message.
constexpr LeadHalf kLeadIn{.lead_in = true,
                           .method_entry = kLdInMethod,
                           .first_entry = kLdInFirst,
                           .second_entry = kLdInSecond,
                           .cutcom_angle_entry = kLdInCutcomAngle,
                           .cutcom_distance_entry = kLdInCutcomDistance,
                           .method_label = "Lead In Method",
                           .distance_label = "Lead In Distance",
                           .angle_label = "Lead In Angle",
                           .method = &Lead::in_method,
                           .ask_method = WEOP__ask_leadin_type,
                           .set_method = WEOP__set_leadin_type,
                           .reals = {{&Lead::in_distance, WEOP__ask_leadin_distance, WEOP__set_leadin_distance},
                                     {&Lead::in_cutcom, WEOP__ask_leadin_cutcom, WEOP__set_leadin_cutcom},
                                     {&Lead::in_cutcom_angle, WEOP__ask_leadin_cutcom_angle,
                                      WEOP__set_leadin_cutcom_angle},
                                     {&Lead::in_angle, WEOP__ask_leadin_angle, WEOP__set_leadin_angle},
                                     {&Lead::in_radius, WEOP__ask_leadin_radius, WEOP__set_leadin_radius},
                                     {&Lead::in_degree, WEOP__ask_leadin_cir_angle, WEOP__set_leadin_cir_angle}}};
constexpr LeadHalf kLeadOut{.lead_in = false,
                            .method_entry = kLdOutMethod,
                            .first_entry = kLdOutFirst,
                            .second_entry = kLdOutSecond,
                            .cutcom_angle_entry = kLdOutCutcomAngle,
                            .cutcom_distance_entry = kLdOutCutcomDistance,
                            .method_label = "Lead Out Method",
                            .distance_label = "Lead Out Distance",
                            .angle_label = "Lead Out Angle",
                            .method = &Lead::out_method,
                            .ask_method = WEOP__ask_leadout_type,
                            .set_method = WEOP__set_leadout_type,
                            .reals = {{&Lead::out_distance, WEOP__ask_leadout_distance, WEOP__set_leadout_distance},
                                      {&Lead::out_cutcom, WEOP__ask_leadout_cutcom, WEOP__set_leadout_cutcom},
                                      {&Lead::out_cutcom_angle, WEOP__ask_leadout_cutcom_angle,
                                       WEOP__set_leadout_cutcom_angle},
                                      {&Lead::out_angle, WEOP__ask_leadout_angle, WEOP__set_leadout_angle},
                                      {&Lead::out_radius, WEOP__ask_leadout_radius, WEOP__set_leadout_radius},
                                      {&Lead::out_degree, WEOP__ask_leadout_cir_angle, WEOP__set_leadout_cir_angle}}};
// Index 0 is the lead in and 1 the lead out; LeadDialog's shown arrays and the k of ld_build_half
// use the same numbering.
constexpr const LeadHalf* kLeadHalves[] = {&kLeadIn, &kLeadOut};

// A real of a half in the working copy.
double& ld_real_of(Lead& v, const LeadHalf& h, LeadRealIndex which) { return v.*h.reals[which].field; }

// The fields the half's first and second entries show for a method.
double& ld_first_field(Lead& v, const LeadHalf& h, int method) {
  // Direct and Angular share the distance, so switching between those two keeps the number in the
  // first entry.
  return ld_real_of(v, h, method == kCircular ? kRlRadius : kRlDistance);
}
double& ld_second_field(Lead& v, const LeadHalf& h, int method) {
  // For Direct this is still the angle: the entry is greyed but shows the stored value, which
  // ld_keep_shown then writes back unchanged.
  return ld_real_of(v, h, method == kCircular ? kRlDegree : kRlAngle);
}

// Items and callbacks hold addresses inside this object, so it has to stay in place for as long as
// a dialog built from it is up.
struct LeadDialog {
  UI_WEDM_lead_data_s values;
  // What the first and second entries of each half show (bound to them).
  double shown_first[2] = {}, shown_second[2] = {};
};

// The method a stored one shows: one outside the three shows as "Direct".
wedm_shown::Shown<int> ld_shown_method(int stored) { return wedm_shown::menu_choice(stored, kMethods); }

// Has to run before each ld_build, whose first and second entries are bound to the shown arrays
// and not to the fields themselves.
void ld_show_fields(LeadDialog& d) {
  for (int k = 0; k < 2; ++k) {
    const LeadHalf& h = *kLeadHalves[k];
    d.shown_first[k] = ld_first_field(d.values, h, d.values.*h.method);
    d.shown_second[k] = ld_second_field(d.values, h, d.values.*h.method);
  }
}

// The values the halves' first and second entries show into the fields of the current methods.
void ld_keep_shown(LeadDialog& d) {
  for (int k = 0; k < 2; ++k) {
    const LeadHalf& h = *kLeadHalves[k];
    // The method used here must be the one the entries were last filled for. The callbacks refill
    // both entries whenever they change a method, so a typed radius does not end up in the
    // distance.
    ld_first_field(d.values, h, d.values.*h.method) = d.shown_first[k];
    ld_second_field(d.values, h, d.values.*h.method) = d.shown_second[k];
  }
}

// The radius is captioned "Circular Radius" when the items are built and "Arc Radius" when a
// callback or ld_init relabels the entry.
const char* ld_first_label(const LeadHalf& h, int method, bool built) {
  if (method == kCircular) return built ? "Circular Radius" : "Arc Radius";
  return h.distance_label;
}
const char* ld_second_label(const LeadHalf& h, int method) {
  return method == kCircular ? "Degree of Arc" : h.angle_label;
}

// The half's first two entries for its current method: labels and values.
void ld_show_method_fields(MT_dialog_s* dialog, Lead& v, const LeadHalf& h) {
  // The method comes from the working copy, so a caller stores the new method there before
  // calling.
  const int method = v.*h.method;
  mtChangeItemLabel(dialog, h.first_entry, ld_first_label(h, method, false));
  mtChangeItemLabel(dialog, h.second_entry, ld_second_label(h, method));
  mtSetItemReal(dialog, h.first_entry, ld_first_field(v, h, method));
  mtSetItemReal(dialog, h.second_entry, ld_second_field(v, h, method));
}

// Brings the lead-out entries in line with same_as_in. When it is set, the entries are refilled
// from the working copy and greyed; when it is clear, only the method is set and the entries are
// opened, so the numbers they show stay as they are.
void ld_refresh_out(MT_dialog_s* dialog, UI_WEDM_lead_data_s& v) {
  mtSetItemInt(dialog, kLdOutMethod, v.out_method);
  if (v.same_as_in) {
    ld_show_method_fields(dialog, v, kLeadOut);
    mtSetItemReal(dialog, kLdOutCutcomDistance, v.out_cutcom);
    mtSetItemReal(dialog, kLdOutCutcomAngle, v.out_cutcom_angle);
    // Relies on the five lead-out entries being consecutive in LeadEntry; an entry added between
    // them would be greyed as well.
    for (int index = kLdOutMethod; index <= kLdOutCutcomDistance; ++index)
      mtChangeItemSensitivity(dialog, index, false);
    return;
  }
  for (int index : {static_cast<int>(kLdOutMethod), static_cast<int>(kLdOutFirst),
                    static_cast<int>(kLdOutCutcomDistance)})
    mtChangeItemSensitivity(dialog, index, true);
  // Direct uses neither the angle nor the cutcom angle, so method 0 greys both and methods 1 and 2
  // open them.
  mtChangeItemSensitivity(dialog, kLdOutSecond, v.out_method > kDirect);
  mtChangeItemSensitivity(dialog, kLdOutCutcomAngle, v.out_method > kDirect);
}

// A half's method changed: the values its first two entries show are kept
// in the fields of the method left, and those of the new method shown; the
// non-tilt lead in only below Circular.
template <const LeadHalf& h>
int ld_method_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  // The client slot carries the dialog's state, so the half comes as the template argument; each
  // half gets its own plain function to register.
  auto* d = static_cast<LeadDialog*>(client);
  if (!cb || !cb->dialog || !call || !d) return 0;
  Lead& v = d->values;
  // Both reads must come before the new method is assigned, because the old method selects the
  // fields they go to. Leaving Direct with 5.0 typed puts 5.0 in the distance; Circular then shows
  // the radius, and going back to Direct shows 5.0 again.
  ld_first_field(v, h, v.*h.method) = mtAskItemReal(cb->dialog, h.first_entry);
  ld_second_field(v, h, v.*h.method) = mtAskItemReal(cb->dialog, h.second_entry);
  const int method = call->int_value;
  mtChangeItemSensitivity(cb->dialog, h.second_entry, method > kDirect);
  mtChangeItemSensitivity(cb->dialog, h.cutcom_angle_entry, method > kDirect);
  v.*h.method = method;
  ld_show_method_fields(cb->dialog, v, h);
  // Greying leaves the non-tilt value as it is, so returning from Circular finds the toggle
  // unchanged.
  if (h.lead_in) mtChangeItemSensitivity(cb->dialog, kLdNonTilt, method < kCircular);
  return 0;
}

// Switching the toggle on copies the lead in to the lead out at once. The reals are taken from the
// entries, since typed numbers may not have reached the working copy yet. Switching it off copies
// nothing back: the lead out keeps the repeated values and becomes editable.
int ld_same_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  auto* d = static_cast<LeadDialog*>(client);
  if (!cb || !cb->dialog || !call || !d) return 0;
  UI_WEDM_lead_data_s& v = d->values;
  v.same_as_in = call->int_value != 0 ? 1 : 0;
  if (v.same_as_in) {
    // Assigned first because it selects the fields filled next: with a Circular lead in of radius
    // 3.0, the 3.0 goes to out_radius and out_distance keeps its value.
    v.out_method = v.in_method;
    ld_first_field(v, kLeadOut, v.out_method) = mtAskItemReal(cb->dialog, kLdInFirst);
    ld_second_field(v, kLeadOut, v.out_method) = mtAskItemReal(cb->dialog, kLdInSecond);
    v.out_cutcom = mtAskItemReal(cb->dialog, kLdInCutcomDistance);
    v.out_cutcom_angle = mtAskItemReal(cb->dialog, kLdInCutcomAngle);
  }
  ld_refresh_out(cb->dialog, v);
  return 0;
}

// Only the sensitivity changes, so a distance typed earlier survives switching the overlap off and
// on. No state is needed, which is why ld_build registers it with a null client.
int ld_overlap_changed(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  if (cb && cb->dialog && call) mtChangeItemSensitivity(cb->dialog, kLdOverlapDistance, call->int_value != 0);
  return 0;
}

// Finishes the setup that needs a live dialog: ld_refresh_out works on the dialog's entries, not
// on the item vector.
int ld_init(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* d = static_cast<LeadDialog*>(client);
  if (!cb || !cb->dialog || !d) return 0;
  ld_refresh_out(cb->dialog, d->values);
  const int cut_type = WEOP__ask_cut_type(d->values.operation);
  // These two cut types grey the overlap entries whatever ld_build chose for them. The loaded flag
  // and distance stay in the working copy and are still checked and written back.
  if (cut_type == 2 || cut_type == 3) {
    mtChangeItemSensitivity(cb->dialog, kLdOverlap, false);
    mtChangeItemSensitivity(cb->dialog, kLdOverlapDistance, false);
  }
  return 0;
}

void ld_error(const char* first, const char* second) { mtErrorDialog("Input Error", {first, second}); }

// The checks of one half; each failure shows its own dialog.
bool ld_check_side(Lead& v, const LeadHalf& h) {
  // Only the reals the chosen method uses are checked, along with the compensation distance, so an
  // unused radius of 0 does not block a Direct lead.
  const int method = v.*h.method;
  const double distance = ld_real_of(v, h, kRlDistance), angle = ld_real_of(v, h, kRlAngle),
               radius = ld_real_of(v, h, kRlRadius), degree = ld_real_of(v, h, kRlDegree),
               cutcom = ld_real_of(v, h, kRlCutcom);
  const bool lead_in = h.lead_in;
  bool ok = true;
  // Records the failure and lets the checks go on, so one OK reports each wrong value of the half.
  auto fail = [&ok](const char* first, const char* second) {
    ok = false;
    ld_error(first, second);
  };
  // The conditions are written as negated comparisons so that a NaN, for which every ordered
  // comparison is false, fails too. Rewriting this one as distance < 0.0 would let it through.
  if ((method == kDirect || method == kAngular) && !(distance >= 0.0))
    fail(lead_in ? "Invalid lead in distance specified!" : "Invalid lead out distance specified!", "Enter a value >= 0");
  // Both ends are excluded: 179.9 passes, while 0 and 180 fail.
  if (method == kAngular && !(angle > 0.0 && angle < 180.0))
    fail(lead_in ? "Invalid lead in angle specified!" : "Invalid lead out angle specified!",
         "Enter a value > 0 but < 180");
  if (method == kCircular && !(radius > 0.0))
    fail(lead_in ? "Invalid lead in arc radius specified!" : "Invalid lead out arc radius specified!",
         "Enter a value > 0");
  // Unlike the angle, the upper end is allowed: an arc of 180 degrees passes and 181 fails.
  if (method == kCircular && !(degree > 0.0 && degree <= 180.0))
    fail(lead_in ? "Invalid lead in arc degree specified!" : "Invalid lead out arc degree specified!",
         "Enter a value > 0 but <= 180");
  if (!(cutcom >= 0.0))
    fail(lead_in ? "Invalid lead in compensation distance specified!"
                 : "Invalid lead out compensation distance specified!",
         "Enter a value >= 0");
  return ok;
}

// Checks the working copy and also completes it, so it has to run before ld_store. With same_as_in
// set, the lead out is copied again from the lead in, which picks up edits made to the lead in
// after the toggle was switched on.
bool ld_check(UI_WEDM_lead_data_s& v) {
  bool ok = ld_check_side(v, kLeadIn);
  if (!v.same_as_in) {
    // The call stands left of the && so that the lead out is checked even when the lead in has
    // failed; the other way round, its messages would be skipped.
    ok = ld_check_side(v, kLeadOut) && ok;
  } else {  // the lead out repeats the lead in
    v.*kLeadOut.method = v.*kLeadIn.method;
    // All six reals are copied, not just those of the chosen method, so the halves still agree for
    // the other methods.
    for (int k = 0; k < kLeadReals; ++k) v.*kLeadOut.reals[k].field = v.*kLeadIn.reals[k].field;
  }
  // A negative distance is accepted while the overlap is off.
  if (v.overlap && !(v.overlap_distance >= 0.0)) {
    ld_error("Invalid overlap distance specified!", "Enter a value >= 0");
    ok = false;
  }
  return ok;
}

// Every value; a stored method outside the three stays unless the user chose one.
void ld_store(PARAM* op, const UI_WEDM_lead_data_s& v) {
  for (const LeadHalf* h : kLeadHalves) {
    // The stored method is asked again here because the working copy holds only the shown one; the
    // test needs both, and it must come before set_method replaces the stored value.
    if (ld_shown_method(h->ask_method(op)).writes(v.*h->method)) h->set_method(op, v.*h->method);
    for (const LeadReal& real : h->reals) real.set(op, v.*real.field);
  }
  WEOP__set_overlap_flag(op, v.overlap);
  WEOP__set_overlap_distance(op, v.overlap_distance);
  WEOP__set_leadout_sameas_leadin(op, v.same_as_in);
  WEOP__set_non_tilt_leadin(op, v.non_tilt == 1);
}

// Fills a fresh working copy and leaves the operation untouched. The method passes through
// ld_shown_method, so the copy holds the menu's choice and not necessarily the stored number.
UI_WEDM_lead_data_s ld_load(PARAM* op) {
  UI_WEDM_lead_data_s v;
  for (const LeadHalf* h : kLeadHalves) {
    v.*h->method = ld_shown_method(h->ask_method(op)).shown;
    for (const LeadReal& real : h->reals) v.*real.field = real.ask(op);
  }
  v.same_as_in = WEOP__ask_leadout_sameas_leadin(op);
  v.overlap = WEOP__ask_overlap_flag(op);
  v.overlap_distance = WEOP__ask_overlap_distance(op);
  v.operation = op;
  // Reduced to 0 or 1 for the toggle; a stored value other than 1 counts as off.
  v.non_tilt = WEOP__ask_non_tilt_leadin(op) == 1 ? 1 : 0;
  return v;
}

// The options and their bitmaps must keep the order of kDirect, kAngular and kCircular, since the
// chosen position is used as the method. Both halves show the same pictures.
void ld_method_choice(MT_item_s& item, const char* label) {
  MT_initialize_item(&item, MT_KIND_ICON_RADIO, label);
  item.options = {"Direct", "##36Angular", "##65Circular"};
  item.option_bitmaps = {"wedm_direct_in", "wedm_angular_in", "wedm_circular_in"};
}

// The entry is bound to the caller's variable by address, so the variable has to outlive the
// dialog.
void ld_real(MT_item_s& item, const char* label, double* value) {
  MT_initialize_item(&item, MT_KIND_REAL, label);
  item.real_value = value;
}

// A half's five entries: the method choice and its four reals; the second
// field and the cutcom angle only for methods other than Direct.
void ld_build_half(std::vector<MT_item_s>& items, LeadDialog& d, int k, MT_callback_fn method_changed) {
  const LeadHalf& h = *kLeadHalves[k];
  Lead& v = d.values;
  const int method = v.*h.method;
  MT_item_s& choice = items[static_cast<std::size_t>(h.method_entry)];
  ld_method_choice(choice, h.method_label);
  choice.int_value = &(v.*h.method);
  MT_add_callback(&choice, MT_REASON_VALUE_CHANGED, method_changed, &d);
  // The first two entries are bound to the shown slots because their field depends on the method.
  // The two cutcom entries have one field for all methods and are bound to it directly.
  ld_real(items[static_cast<std::size_t>(h.first_entry)], ld_first_label(h, method, true), &d.shown_first[k]);
  ld_real(items[static_cast<std::size_t>(h.second_entry)], ld_second_label(h, method), &d.shown_second[k]);
  ld_real(items[static_cast<std::size_t>(h.cutcom_angle_entry)], "Cutcom Angle ", &ld_real_of(v, h, kRlCutcomAngle));
  ld_real(items[static_cast<std::size_t>(h.cutcom_distance_entry)], "Cutcom Distance ", &ld_real_of(v, h, kRlCutcom));
  // The same rule as in ld_method_changed, applied here to the state the dialog opens with.
  items[static_cast<std::size_t>(h.second_entry)].sensitive = method != kDirect;
  items[static_cast<std::size_t>(h.cutcom_angle_entry)].sensitive = method != kDirect;
}

// The items point into d and not at one another, so the vector can be returned, but d must not
// move afterwards. Each item is placed by its LeadEntry index, so the order of the statements does
// not decide the layout.
std::vector<MT_item_s> ld_build(LeadDialog& d) {
  UI_WEDM_lead_data_s& v = d.values;
  std::vector<MT_item_s> items(kLdEntryCount);
  ld_build_half(items, d, 0, ld_method_changed<kLeadIn>);
  MT_initialize_item(&items[kLdNonTilt], MT_KIND_TOGGLE, "Non-Tilt Lead In");
  items[kLdNonTilt].int_value = &v.non_tilt;
  MT_initialize_item(&items[kLdSeparator1], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[kLdSameAsIn], MT_KIND_TOGGLE, "Lead Out Same As Lead In");
  items[kLdSameAsIn].int_value = &v.same_as_in;
  MT_add_callback(&items[kLdSameAsIn], MT_REASON_VALUE_CHANGED, ld_same_changed, &d);
  ld_build_half(items, d, 1, ld_method_changed<kLeadOut>);
  MT_initialize_item(&items[kLdSeparator2], MT_KIND_SEPARATOR, "");
  MT_initialize_item(&items[kLdOverlap], MT_KIND_TOGGLE, "Overlapping");
  items[kLdOverlap].int_value = &v.overlap;
  MT_add_callback(&items[kLdOverlap], MT_REASON_VALUE_CHANGED, ld_overlap_changed, nullptr);
  ld_real(items[kLdOverlapDistance], "Overlap Distance", &v.overlap_distance);
  MT_initialize_item(&items[kLdInit], MT_KIND_SHOW_HOOK, "");
  items[kLdInit].dialog_fn = ld_init;
  items[kLdInit].dialog_client = &d;
  // Opening states of the entries that depend on another value; the callbacks apply the same
  // conditions later, and ld_init may then grey the overlap distance.
  items[kLdNonTilt].sensitive = v.in_method != kCircular;
  items[kLdOverlapDistance].sensitive = v.overlap != 0;
  return items;
}

}  // namespace

// Shows the dialog until the user accepts valid values or leaves. Cancel and Back return without
// touching the operation; a failed check or another answer opens the dialog again with the typed
// values kept. An operation that is not wire EDM is answered with Cancel.
int UI_WEDM_lead_dialog(PARAM* operation) {
  if (!WEOP_is_wire_edm(operation)) return UI_CAM_kAnswerCancel;
  LeadDialog d;
  d.values = ld_load(operation);
  platform::HelpContextGuard help("UI_WE_CAM_LEAD");
  for (;;) {
    ld_show_fields(d);
    // Built anew on each round, since labels and sensitivities follow the methods now in the
    // working copy.
    std::vector<MT_item_s> items = ld_build(d);
    const int answer = UI_CAM_answer_of_toolkit(
        mtDialogExtended("Specify Lead In/Out parameters", "Lead In and Lead Out", kLdEntryCount, items.data(), nullptr));
    // Must come before ld_check, which reads the per-method fields and not the shown slots.
    ld_keep_shown(d);
    if (answer == UI_CAM_kAnswerCancel || answer == UI_CAM_kAnswerBack) return answer;
    if (answer == MT_ANSWER_OK && ld_check(d.values)) {
      ld_store(operation, d.values);
      d.values.answer = MT_ANSWER_OK;
      return MT_ANSWER_OK;
    }
  }
}
