// The blank a user defines for verification (the parametric blank dialog)
// and the blank description the removal engines are made from.
#include <cstring>

#include "host/cam/ipw_model.hpp"
#include "host/cam/mcs.hpp"
#include "host/cam/nchsc.hpp"
#include "host/cam/parametric_blank.hpp"
#include "host/error.hpp"
#include "host/om/object_model.hpp"
#include "host/uifw.hpp"
#include "toolpath/ui_verify_blank.hpp"
#include "toolpath/ui_verify_internal.hpp"
#include "toolpath/ui_verify_models.hpp"

namespace {

using ZQS::CamBuilder::ParametricBlank;

// The static_cast does no check at run time, so blank_object may hold nothing but a
// ParametricBlank, which is what UI_VERIFY__blank_dialog stores there.
ParametricBlank* blank_object_of(UI_VERIFY_s* v) { return static_cast<ParametricBlank*>(v->blank_object); }

// Clearing the pointer makes a second call harmless, lets the next dialog build a new object and
// sends UI_VERIFY__blank_data to the record's definition.
void blank_delete_object(UI_VERIFY_s* v) {
  if (ParametricBlank* blank = blank_object_of(v)) OM_delete_object(blank);
  v->blank_object = nullptr;
}

}  // namespace

void UI_VERIFY__delete_blank_object(UI_VERIFY_s* v) {
  if (v) blank_delete_object(v);
}

int UI_VERIFY__blank_dialog(UI_VERIFY_s* v) {
  // 1. The object of the current operation.
  ParametricBlank* blank = blank_object_of(v);
  // An object serves one operation only. For the same operation it is used again, together with
  // whatever step 2 does not overwrite.
  if (blank && blank->operation() != v->current_oper) {
    blank_delete_object(v);
    blank = nullptr;
  }
  if (!blank) {
    blank = ZQS::CamBuilder::ParametricBlankFactory::Create(v->current_oper, v->pool);
    v->blank_object = blank;
  }
  // 2. The definition of the record goes into it.
  UI_VERIFY_blank_def_s& def = v->blank_def;
  // Offsets, first value and type are all that goes in; frame and axis are the object's own and
  // come back only after OK.
  std::memcpy(blank->block().offsets, def.offsets, sizeof def.offsets);
  blank->set_first_value(def.part_offset);
  blank->set_type(UI_VERIFY__parametric_type(v->blank_choice));
  // 4. The dialog.
  const int answer = UIFW_edit_command(CAM_PARAMETRIC_BLANK_DIALOG, blank);
  // Any other answer leaves blank_choice and the definition as they were.
  if (answer == UIFW_ANSWER_OK) {
    // 5. What the user chose becomes the definition.
    v->blank_choice = UI_VERIFY__blank_type(blank->type());
    // The switch goes by the type just read back, since the user may have changed it in the
    // dialog. Types without a case store no values but still count as defined.
    switch (v->blank_choice) {
      case 2: def.part_offset = blank->values().values[0]; break;
      case 3:
        std::memcpy(def.offsets, blank->block().offsets, sizeof def.offsets);
        std::memcpy(def.frame, blank->block().frame, sizeof def.frame);
        break;
      case 4: case 5: case 6:
        def.offsets[0] = blank->values().values[0];
        def.offsets[1] = blank->values().values[1];
        def.offsets[2] = blank->values().values[2];
        std::memcpy(def.direction, blank->values().axis, sizeof def.direction);
        break;
      default: break;
    }
    def.defined = 1;
  }
  // OK and Back keep the object, so UI_VERIFY__blank_data can still read the values from it.
  if (answer != UIFW_ANSWER_CANCEL) return answer;
  // 7. Cancel: the whole visualization on the Replay and Static pages.
  if (v->page == UI_VERIFY_REPLAY || v->page == UI_VERIFY_STATIC)
    ERROR_raise(UI_VERIFY_kBlankCancelled, UI_VERIFY_kSourceFile, __LINE__, "Cancel Visualize");
  blank_delete_object(v);
  return answer;
}

// The output is reset first, so fields that a type does not fill keep their defaults; without a
// record only the type is set.
void UI_VERIFY__blank_data(UI_VERIFY_s* v, ZQS::PARAM* operation, int blank_type, MF_blank_definition_data_t* out) {
  *out = MF_blank_definition_data_t{};
  const ParametricBlank* blank = v ? blank_object_of(v) : nullptr;
  out->type = blank_type;
  // 1. The object's own data, for its operation and type.
  if (blank && operation && blank->operation() == operation && UI_VERIFY__blank_type(blank->type()) == blank_type) {
    if (blank_type == 2) out->first_value = blank->values().values[0];
    if (blank_type == 3) {
      std::memcpy(out->offsets, blank->block().offsets, sizeof out->offsets);
      std::memcpy(out->frame, blank->block().frame, sizeof out->frame);
    }
    // For type 5 with the values 10, 20 and 30, first_value becomes 10, second_value 20 and
    // third_value 30.
    if (blank_type >= 4 && blank_type <= 6) {
      out->first_value = blank->values().values[0];
      out->second_value = blank->values().values[1];
      out->third_value = blank->values().values[2];
      std::memcpy(out->axis, blank->values().axis, sizeof out->axis);
    }
    return;
  }
  // 2. Otherwise the record's definition.
  if (!v) return;
  out->first_value = v->blank_def.part_offset;
  std::memcpy(out->offsets, v->blank_def.offsets, sizeof out->offsets);
  if (blank_type == 3) {
    // Twelve numbers: the origin at 0, then the x, y and z axes at 3, 6 and 9. The identity stays
    // when there is no operation or no governing MCS.
    const double identity[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(out->frame, identity, sizeof identity);
    if (const ZQS::PARAM* mcs = operation ? MCS_ask_governing_mcs(operation) : nullptr) {
      const MCS_csys_s csys = MCS_ask_csys(mcs);
      csys.origin.to(out->frame);
      csys.axes.x.to(out->frame + 3);
      csys.axes.y.to(out->frame + 6);
      csys.axes.z.to(out->frame + 9);
    }
  }
  if (blank_type >= 4 && blank_type <= 6 && operation) {
    // The axis starts as +Z, which stands if GetBlankAxis leaves the array alone.
    double axis[3] = {0, 0, 1};
    BoundingGeometry::GetBlankAxis(operation, axis);
    std::memcpy(out->axis, axis, sizeof axis);
  }
}
