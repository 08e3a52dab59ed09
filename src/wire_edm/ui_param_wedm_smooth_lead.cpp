// Smooth Lead In Register (4145), Smooth Lead Out Register (4146) and Stop
// Point (4056): a toggle with a distance (and for the stop its type). The
// distance is checked only while the toggle is on; an item writes only what
// changed, so that an unchanged OK writes nothing.
#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/wire_edm_cut_path.hpp"
#include "host/geom/math.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "wire_edm/ui_param_wedm_cut_path.hpp"
#include "wire_edm/ui_wedm_shown.hpp"

namespace {

using ZQS::PARAM;

// Describes one register for the shared load, store and build functions: its texts, its numbers
// and the operation's accessors. The constants below fill it by position, so the order of the
// fields must match theirs.
struct SmoothLeadDef {
  int item_id;
  const char* toggle_label;
  int distance_attribute;
  const char* first_line;
  // Answers an int while the setter takes a bool, so the callers reduce the answer to zero or
  // non-zero before comparing.
  int (*ask_flag)(const PARAM*);
  void (*set_flag)(PARAM*, bool);
  double (*ask_distance)(const PARAM*);
  void (*set_distance)(PARAM*, double);
};

// Shared by both registers and by the stop point's error message.
constexpr const char* kSmoothSecondLine = "Enter a value larger than or equal to zero.";
constexpr SmoothLeadDef kSmoothLeadIn{4145,
                                      "Smooth Lead In Register",
                                      WEOP_ATT_SMOOTH_LEADIN_DISTANCE,
                                      "Invalid smooth lead in distance specified!",
                                      WEOP__ask_smooth_lead_in_flag,
                                      WEOP__set_smooth_lead_in_flag,
                                      WEOP__ask_smooth_lead_in_distance,
                                      WEOP__set_smooth_lead_in_distance};
constexpr SmoothLeadDef kSmoothLeadOut{4146,
                                       "Smooth Lead Out Register",
                                       WEOP_ATT_SMOOTH_LEADOUT_DISTANCE,
                                       "Invalid smooth lead out distance specified!",
                                       WEOP__ask_smooth_lead_out_flag,
                                       WEOP__set_smooth_lead_out_flag,
                                       WEOP__ask_smooth_lead_out_distance,
                                       WEOP__set_smooth_lead_out_distance};

// Returns 0 so that smooth_store can pass the refusal straight on.
int smooth_refuse(const char* first) {
  mtErrorDialog("Error", {first, kSmoothSecondLine});
  return 0;
}

// The toggle's value-changed callback: the entries after the toggle (the
// distance; for the stop also its type) follow the new value.
template <int kFollowers>
int smooth_toggled(DLG_cb_data_s* cb, void*, MT_call_data_s* call) {
  if (!cb || !cb->dialog || !call) return 1;
  // The followers are addressed relative to the toggle's own index, so the build functions must
  // place them directly after it: one for the registers, two for the stop point. A toggle value of
  // 1 makes them sensitive, another value does not.
  for (int k = 1; k <= kFollowers; ++k) mtChangeItemSensitivity(cb->dialog, cb->index + k, call->int_value == 1);
  return 1;
}

void smooth_load(const SmoothLeadDef& def, UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = item ? static_cast<UI_WEDM_smooth_lead_s*>(item->data) : nullptr;
  const PARAM* op = UI_PARAM_item_object(dialog);
  if (!d) return;
  // Stored flags are reduced to 0 or 1 because the build and the distance check compare with 1; a
  // stored 2 thus shows as on.
  d->flag = def.ask_flag(op) != 0 ? 1 : 0;
  d->distance = def.ask_distance(op);
}

// The check comes before the first write, so a refusal leaves flag and distance in the operation
// as they were.
int smooth_store(const SmoothLeadDef& def, UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = item ? static_cast<UI_WEDM_smooth_lead_s*>(item->data) : nullptr;
  PARAM* op = UI_PARAM_item_object(dialog);
  if (!d || !op) return 1;
  if (!ui_param_wedm_distance_accepted(d->flag, d->distance)) return smooth_refuse(def.first_line);
  const bool flag = d->flag == 1;
  // Both sides are compared as on or off. A stored flag of 2 with the toggle still on is no change
  // and stays 2; it is rewritten once the user switches the toggle off.
  if ((def.ask_flag(op) != 0) != flag) def.set_flag(op, flag);
  // The distance is stored whichever way the toggle stands, by an exact comparison with the stored
  // one.
  if (d->distance != def.ask_distance(op)) def.set_distance(op, d->distance);
  return 1;
}

// Places the toggle at index and the distance right after it, the layout that smooth_toggled<1>
// counts on, and returns the next free index.
int smooth_build(const SmoothLeadDef& def, UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item,
                 int index) {
  auto* d = item ? static_cast<UI_WEDM_smooth_lead_s*>(item->data) : nullptr;
  if (!d) return index;
  MT_initialize_item(&entries[index], MT_KIND_TOGGLE, def.toggle_label);
  entries[index].int_value = &d->flag;
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, smooth_toggled<1>, d);
  UI_CAM_STATUS_add_real(&entries[index + 1], &d->distance, "Distance", UI_PARAM_item_object(dialog),
                         def.distance_attribute, def.item_id);
  // Sets the starting state by the same rule as the callback, which runs just when the toggle
  // changes.
  entries[index + 1].sensitive = d->flag == 1;
  return index + 2;
}

void* smooth_create(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  // The 2 matches the two entries that smooth_build adds.
  if (item) item->created = 2;
  return UI_PARAM_NEW_ITEM_DATA(UI_WEDM_smooth_lead_s, dialog);
}

}  // namespace

// With the toggle off the distance is not looked at. With it on, values down to minus the length
// tolerance pass, so rounding just below zero is not refused: at a tolerance of 0.001, -0.0005 is
// accepted and -0.01 is not.
bool ui_param_wedm_distance_accepted(int flag, double distance) {
  return flag != 1 || distance >= -EQ_ask_length_tolerance();
}

// Defines the create, model-to, model-from and build functions of one register, each handing its
// definition to the shared code. The dialog functions have fixed signatures with no room for a
// definition, hence a separate set per register.
#define WEDM_SMOOTH_LEAD_ITEM(name, def)                                                                      \
  void* UI_PARAM__cre_wedm_##name(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {                           \
    return smooth_create(dialog, item);                                                                       \
  }                                                                                                           \
  int UI_PARAM__mto_wedm_##name(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {                             \
    smooth_load(def, dialog, item);                                                                           \
    return 1;                                                                                                 \
  }                                                                                                           \
  int UI_PARAM__mfr_wedm_##name(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {                             \
    return smooth_store(def, dialog, item);                                                                   \
  }                                                                                                           \
  int UI_PARAM__bld_wedm_##name(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int i) {  \
    return smooth_build(def, dialog, entries, item, i);                                                       \
  }

WEDM_SMOOTH_LEAD_ITEM(smooth_lead_in, kSmoothLeadIn)
WEDM_SMOOTH_LEAD_ITEM(smooth_lead_out, kSmoothLeadOut)

#undef WEDM_SMOOTH_LEAD_ITEM

// ---- Stop Point (4056) ---------------------------------------------------------------------------

void* UI_PARAM__cre_wedm_stop_point(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  // The 3 matches the entries built below: toggle, type and distance.
  if (item) item->created = 3;
  return UI_PARAM_NEW_ITEM_DATA(UI_WEDM_stop_point_s, dialog);
}

// The stop type a stored one shows: one outside the menu shows as "Opstop".
namespace {
// The 2 is the number of entries in the type menu. The result carries both what to show and
// whether a chosen value is to be written back.
wedm_shown::Shown<int> stop_shown_type(const PARAM* op) {
  return wedm_shown::menu_choice(WEOP__ask_stop_type(op), 2);
}
}  // namespace

int UI_PARAM__mto_wedm_stop_point(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = item ? static_cast<UI_WEDM_stop_point_s*>(item->data) : nullptr;
  const PARAM* op = UI_PARAM_item_object(dialog);
  if (!d) return 1;
  // Any stored flag but 0 shows the toggle on, with its type and distance to edit.
  d->flag = WEOP__ask_stop_flag(op) != 0 ? 1 : 0;
  // Just the shown type goes into the item. A stored type outside the menu remains in the
  // operation, and the model-from function decides whether to replace it.
  d->type = stop_shown_type(op).shown;
  d->distance = WEOP__ask_stop_distance(op);
  return 1;
}

int UI_PARAM__mfr_wedm_stop_point(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = item ? static_cast<UI_WEDM_stop_point_s*>(item->data) : nullptr;
  PARAM* op = UI_PARAM_item_object(dialog);
  if (!d || !op) return 1;
  // Uses the registers' rule: a distance is refused just while the toggle is on, and before the
  // first of the three writes.
  if (!ui_param_wedm_distance_accepted(d->flag, d->distance)) {
    mtErrorDialog("Error", {"Invalid stop distance specified!", kSmoothSecondLine});
    return 0;
  }
  // A stored flag is rewritten only when the toggle changed it between off and on.
  const int flag = d->flag != 0 ? 1 : 0;
  if ((WEOP__ask_stop_flag(op) != 0) != (flag != 0)) WEOP__set_stop_flag(op, flag);
  // A stored type outside the menu stays unless the user chose a type.
  if (stop_shown_type(op).writes(d->type) && d->type != WEOP__ask_stop_type(op)) WEOP__set_stop_type(op, d->type);
  // Each of the three values has its own comparison, so editing the distance alone leaves flag and
  // type unwritten.
  if (d->distance != WEOP__ask_stop_distance(op)) WEOP__set_stop_distance(op, d->distance);
  return 1;
}

int UI_PARAM__bld_wedm_stop_point(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = item ? static_cast<UI_WEDM_stop_point_s*>(item->data) : nullptr;
  if (!d) return index;
  MT_initialize_item(&entries[index], MT_KIND_TOGGLE, "Stop Point");
  entries[index].int_value = &d->flag;
  // The 2 covers the type menu and the distance, which therefore have to be the next two entries.
  MT_add_callback(&entries[index], MT_REASON_VALUE_CHANGED, smooth_toggled<2>, d);
  MT_initialize_item(&entries[index + 1], MT_KIND_OPTION_MENU, "##458Type");
  // The position in this list is the stop type itself: 0 for "Opstop", 1 for "Stop". Reordering
  // the list would change what is stored, and a new entry also needs the count in stop_shown_type
  // raised.
  entries[index + 1].options = {"Opstop", "Stop"};
  entries[index + 1].int_value = &d->type;
  entries[index + 1].sensitive = d->flag == 1;
  UI_CAM_STATUS_add_real(&entries[index + 2], &d->distance, "Distance", UI_PARAM_item_object(dialog),
                         WEOP_ATT_STOP_DISTANCE, 4056);
  entries[index + 2].sensitive = d->flag == 1;
  return index + 3;
}
