/*
 * Lets the user move or turn the machine coordinate system of one object. The origin comes from a
 * single pick that is converted to absolute coordinates. The rotation comes from a dialog that is
 * rebuilt after each Apply, while the turning itself happens in the dialog's OK hook. Axis and
 * angle live in a session slot that both the dialog items and the hook use, so the next dialog
 * starts with the last values.
 */
#include "framework/ui_cam_mcs.hpp"

#include <iterator>

#include "host/cam/mcs.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/selection.hpp"

namespace {

constexpr int kDisplayedPart = 4;
constexpr int kAbsolute = 1;

// The axis choice and the angle, remembered between dialogs of the session.
struct RotationMemory {
  int choice = MCS_ROTATE_PLUS_ZM;
  double angle = UI_CAM_kInitialMcsAngle;
};
RotationMemory& memory() { return host::context().slot<RotationMemory>(); }

constexpr const char* kAxisChoices[] = {
    "+ ZM Axis:  XM --> YM", "- ZM Axis:  YM --> XM", "+ XM Axis:  YM --> ZM",
    "- XM Axis:  ZM --> YM", "+ YM Axis:  ZM --> XM", "- YM Axis:  XM --> ZM",
};

enum Entry : int { kChoice, kBlank, kSeparator, kAngle, kApply, kEntryCount };

// Reads the items back from the dialog and stores them before turning, so the remembered values
// are those of the last rotation carried out.
int rotate_on_apply(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* object = static_cast<ZQS::PARAM*>(client);
  RotationMemory& m = memory();
  m.choice = mtAskItemInt(cb->dialog, kChoice);
  m.angle = mtAskItemReal(cb->dialog, kAngle);
  MCS_rotate(object, m.angle, m.choice);
  return 1;
}

}  // namespace

int UI_CAM_specify_mcs_origin(ZQS::PARAM* object) {
  double shown[3] = {0.0, 0.0, 0.0};
  int response = POINT_subfunction("Indicate new MCS origin", shown);
  double absolute[3];
  // The conversion runs before the response is tested; without a picked location its result is
  // dropped and the origin stays as it was.
  PART_convert_point_context(kDisplayedPart, kAbsolute, shown, absolute);
  if (response != host::UI_RESP_LOCATION || !object) return -3;
  MCS_set_origin(object, absolute);
  return -2;
}

int UI_CAM_rotate_mcs_dialog(ZQS::PARAM* object) {
  if (!object) return MT_ANSWER_CANCEL;
  RotationMemory& m = memory();
  while (true) {
    MT_item_s items[kEntryCount];
    MT_initialize_item(&items[kChoice], MT_KIND_RADIO, "");
    items[kChoice].options.assign(std::begin(kAxisChoices), std::end(kAxisChoices));
    items[kChoice].int_value = &m.choice;
    MT_initialize_item(&items[kBlank], MT_KIND_LABEL, "");
    MT_initialize_item(&items[kSeparator], MT_KIND_SEPARATOR, "");
    MT_initialize_item(&items[kAngle], MT_KIND_REAL, "Angle");
    items[kAngle].real_value = &m.angle;
    MT_initialize_item(&items[kApply], MT_KIND_OK_HOOK, "");
    items[kApply].dialog_fn = rotate_on_apply;
    items[kApply].dialog_client = object;
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    int answer = mtDialogExtended("Choose axis and angle for MCS rotation", "Rotate MCS about...", kEntryCount, items,
                                  &attrs);
    // Apply has already turned the MCS through the hook, so the loop only shows the dialog again;
    // another answer ends it.
    if (answer != MT_ANSWER_APPLY) return answer;
  }
}
