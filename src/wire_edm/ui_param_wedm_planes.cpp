// The wire-EDM Tolerances, Upper Plane, Upper Lower Planes, Wire Diameter
// and Z-depth Offset items.
#include <cmath>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/toolkit/message.hpp"
#include "param_items/ui_param_tol_stock.hpp"
#include "wire_edm/ui_param_wedm_items.hpp"

namespace {

using ZQS::PARAM;

// Both tolerances live under one pair attribute, so they are read and written together.
constexpr int kWedmTolerancesPair = 109;  // (intol, outtol)
constexpr int kWedmUnbound = -1;          // a field bound to no attribute

// A null item gives null, so callers need one test for both a missing item and missing data. The
// cast is unchecked: T must be the type that the item's create function allocated.
template <class T>
T* plane_data(UI_CSTD_custom_item_s* item) {
  return item ? static_cast<T*>(item->data) : nullptr;
}

// Allocates the item's data and stores a non-zero mark in created; a mark of 0 leaves created as
// it was. In the callers that pass a non-zero mark it equals the number of entries the matching
// build function adds. The file and line are parameters so that the allocation call receives the
// create function's position, not this template's.
template <class T>
T* plane_new(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item, int mark, const char* file, int line) {
  if (item && mark) item->created = mark;
  return static_cast<T*>(UI_PARAM_alloc_item_data(dialog, sizeof(T), file, line));
}

// Returns 0, the refusal answer of the model-from functions, so a failed check can return this
// call directly.
int input_error(const char* line) {
  mtErrorDialog("Input Error", {line});
  return 0;
}

}  // namespace

// ---- Tolerances (4057); its model-to is the Tolerances item's -------------------------------------

void* UI_PARAM__cre_wedm_tolerance(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return plane_new<UI_PARAM_tolerances_s>(dialog, item, 3, __FILE__, __LINE__);
}
// The checks run before the write, so a refused input leaves the operation untouched. Missing data
// or a missing operation answers 1: having nothing to store is not a refusal.
int UI_PARAM__mfr_wedm_tolerance(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = plane_data<UI_PARAM_tolerances_s>(item);
  PARAM* op = UI_PARAM_item_object(dialog);
  if (!d || !op) return 1;
  if (d->intol < 0.0) return input_error("Intol must be positive");
  if (d->outtol < 0.0) return input_error("Outtol must be positive");
  // The two checks above leave both values at zero or more, so the sum is zero just when both are:
  // 0.0 with 0.01 passes, 0.0 with 0.0 is refused.
  if (d->intol + d->outtol == 0.0) return input_error("Both intol and outtol cannot be zero");
  const ZQS::Pair stored = op->ask_pair(kWedmTolerancesPair);
  // The pair is written whole when either half differs. With (0.01, 0.02) stored and outtol edited
  // to 0.03, the call stores (0.01, 0.03). The comparison is exact.
  if (d->intol != stored[0] || d->outtol != stored[1]) op->set_pair(kWedmTolerancesPair, {d->intol, d->outtol});
  return 1;
}
// Returns the index of the next free entry. Without data it adds nothing and hands index back, so
// the following item takes the same place.
int UI_PARAM__bld_wedm_tolerance(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = plane_data<UI_PARAM_tolerances_s>(item);
  if (!d) return index;
  MT_initialize_item(&entries[index], MT_KIND_LABEL, "Tolerances");
  UI_CAM_STATUS_add_real(&entries[index + 1], &d->intol, "Intol", nullptr, kWedmUnbound, 4057);
  UI_CAM_STATUS_add_real(&entries[index + 2], &d->outtol, "Outtol", nullptr, kWedmUnbound, 4057);
  return index + 3;
}

// ---- Upper Plane (4048) --------------------------------------------------------------------------

void* UI_PARAM__cre_wedm_uprpln(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return plane_new<UI_WEDM_real_s>(dialog, item, 1, __FILE__, __LINE__);
}
int UI_PARAM__mto_wedm_uprpln(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  if (auto* d = plane_data<UI_WEDM_real_s>(item)) d->value = WEOP__ask_upper_plane(UI_PARAM_item_object(dialog));
  return 1;
}
int UI_PARAM__mfr_wedm_uprpln(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = plane_data<UI_WEDM_real_s>(item);
  PARAM* op = UI_PARAM_item_object(dialog);
  // The write depends on UI_PARAM_differs against the plane stored now, so a value left as loaded
  // does not reach the setter.
  if (d && op && UI_PARAM_differs(d->value, WEOP__ask_upper_plane(op))) WEOP__set_upper_plane(op, d->value);
  return 1;
}
int UI_PARAM__bld_wedm_uprpln(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = plane_data<UI_WEDM_real_s>(item);
  if (!d) return index;
  UI_CAM_STATUS_add_real(&entries[index], &d->value, "Upper Plane", UI_PARAM_item_object(dialog),
                         WEOP_ATT_UPPER_PLANE, 4048);
  return index + 1;
}

// ---- Upper Lower Planes (4075): both planes written, unchecked ----------------------------------------

void* UI_PARAM__cre_wedm_up_low_planes(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return plane_new<UI_WEDM_planes_s>(dialog, item, 2, __FILE__, __LINE__);
}
int UI_PARAM__mto_wedm_up_low_planes(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const PARAM* op = UI_PARAM_item_object(dialog);
  if (auto* d = plane_data<UI_WEDM_planes_s>(item)) {
    d->upper = WEOP__ask_upper_plane(op);
    d->lower = WEOP__ask_lower_plane(op);
  }
  return 1;
}
// There is no comparison with the stored planes here, so both setters run on each accepted dialog,
// even one where nothing was edited. An upper value below the lower one is stored as entered.
int UI_PARAM__mfr_wedm_up_low_planes(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = plane_data<UI_WEDM_planes_s>(item);
  PARAM* op = UI_PARAM_item_object(dialog);
  if (!d || !op) return 1;
  WEOP__set_upper_plane(op, d->upper);
  WEOP__set_lower_plane(op, d->lower);
  return 1;
}
int UI_PARAM__bld_wedm_up_low_planes(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = plane_data<UI_WEDM_planes_s>(item);
  if (!d) return index;
  PARAM* op = UI_PARAM_item_object(dialog);
  UI_CAM_STATUS_add_real(&entries[index], &d->upper, "Upper Plane", op, WEOP_ATT_UPPER_PLANE, 4075);
  // Both fields carry the item number 4075, while each is bound to its own plane attribute.
  UI_CAM_STATUS_add_real(&entries[index + 1], &d->lower, "Lower Plane", op, WEOP_ATT_LOWER_PLANE, 4075);
  return index + 2;
}

// ---- Wire Diameter (4074) ------------------------------------------------------------------------

void* UI_PARAM__cre_wedm_wire_diam(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  return plane_new<UI_WEDM_real_s>(dialog, item, 1, __FILE__, __LINE__);
}
int UI_PARAM__mto_wedm_wire_diam(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = plane_data<UI_WEDM_real_s>(item);
  const PARAM* op = UI_PARAM_item_object(dialog);
  // Without an operation the value keeps what it held after creation.
  if (d && op) d->value = op->ask_real(WEOP_ATT_WIRE_DIAMETER_2);
  return 1;
}
int UI_PARAM__mfr_wedm_wire_diam(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = plane_data<UI_WEDM_real_s>(item);
  PARAM* op = UI_PARAM_item_object(dialog);
  if (!d || !op) return 1;
  // Zero is accepted and a negative value refused: 0.0 goes on to the write, -0.1 stops here with
  // the attribute unchanged.
  if (d->value < 0.0) {
    mtErrorDialog("Error", {"Invalid wire diameter specified!", "Enter a value larger than or equal to 0.0."});
    return 0;
  }
  // This attribute is also the wire diameter that the Stepover Parameters item reads for its upper
  // limit and its default step, so a change here shifts what that item accepts.
  UI_PARAM_set_real_if_changed(*op, WEOP_ATT_WIRE_DIAMETER_2, d->value);
  return 1;
}
int UI_PARAM__bld_wedm_wire_diam(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = plane_data<UI_WEDM_real_s>(item);
  if (!d) return index;
  UI_CAM_STATUS_add_real(&entries[index], &d->value, "Wire Diameter", UI_PARAM_item_object(dialog),
                         WEOP_ATT_WIRE_DIAMETER_2, 4074);
  return index + 1;
}

// ---- Z-depth Offset (4113): written unchecked, negative values too ----------------------------------

void* UI_PARAM__cre_z_depth_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  // The mark 0 makes plane_new leave item->created alone, unlike the other create functions here.
  return plane_new<UI_WEDM_real_s>(dialog, item, 0, __FILE__, __LINE__);
}
int UI_PARAM__mto_z_depth_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = plane_data<UI_WEDM_real_s>(item);
  const PARAM* op = UI_PARAM_item_object(dialog);
  if (d && op) d->value = op->ask_real(WEOP_ATT_Z_DEPTH_OFFSET);
  return 1;
}
int UI_PARAM__mfr_z_depth_offset(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  auto* d = plane_data<UI_WEDM_real_s>(item);
  PARAM* op = UI_PARAM_item_object(dialog);
  // Goes through the write-if-changed helper, so an untouched offset causes no write.
  if (d && op) UI_PARAM_set_real_if_changed(*op, WEOP_ATT_Z_DEPTH_OFFSET, d->value);
  return 1;
}
int UI_PARAM__bld_z_depth_offset(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  auto* d = plane_data<UI_WEDM_real_s>(item);
  if (!d) return index;
  // The field is bound to no object or attribute; the offset travels between dialog and operation
  // through the model-to and model-from functions above.
  UI_CAM_STATUS_add_real(&entries[index], &d->value, "Z-Depth Offset", nullptr, kWedmUnbound, 4113);
  return index + 1;
}
