/*
 * Three parameter-dialog items are served from one table of operations looked up by item id: the
 * tolerance pair, the side and floor stocks, and the part material. For the first two, create
 * allocates item data, load copies attributes of the edited object into it, build makes dialog
 * entries that point at its fields, and store writes changed values back. The stocks need load
 * before build, because the flags set by load decide which entries appear. Material has no load or
 * store step: its label is read straight from the object, and activation writes the chosen
 * material's tag at once.
 */
#include "param_items/ui_param_tol_stock.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "framework/ui_cam_status_item.hpp"
#include "framework/ui_cammat.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "host/cam/cammat.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/library.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/pool.hpp"

namespace {

using ZQS::PARAM;

constexpr int kTolerancesItem = 4037;
constexpr int kPartMaterialItem = 4114;
constexpr int kSideFloorStocksItem = 4116;

constexpr int kTolerancesPair = 109;  // (intol, outtol)
constexpr int kSideStock = 265;
constexpr int kFloorStock = 264;
constexpr int kPlainField = -1;  // a field bound to no attribute

// ---- Tolerances (4037) ------------------------------------------------------------------

UI_PARAM_tolerances_s* tolerances_of(UI_CSTD_custom_item_s* item) {
  // A null item gives null data, so callers need only the one test on the result before they use
  // the fields.
  return static_cast<UI_PARAM_tolerances_s*>(item ? item->data : nullptr);
}

void* create_tolerances(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return UI_PARAM_NEW_ITEM_DATA(UI_PARAM_tolerances_s, dialog);
}

}  // namespace

// The model-to of Tolerances (4037) and of the wire-EDM Tolerances (4057).
int UI_PARAM__mto_tolerances(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const PARAM* object = UI_PARAM_item_object(dialog);
  UI_PARAM_tolerances_s* data = tolerances_of(item);
  if (!object || !data) return 1;
  // Both tolerances live in one attribute as a pair: element 0 is intol and element 1 is outtol.
  // The store function relies on the same order.
  const ZQS::Pair pair = object->ask_pair(kTolerancesPair);
  data->intol = pair[0];
  data->outtol = pair[1];
  return 1;
}

namespace {

// A refused pair still writes the value that passed its own test, so that a
// user who typed a bad outtol and a new intol keeps the new intol; a value
// that failed is never written.
int store_tolerances(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  // Each half is tested on its own, then the two together. With (0.03, 0.03) stored, typing intol
  // 0.01 and outtol -0.02 marks only outtol bad, provided the sum's size of 0.01 exceeds the
  // tolerance. The object then gets (0.01, 0.03) and the answer is 0.
  PARAM* object = UI_PARAM_item_object(dialog);
  UI_PARAM_tolerances_s* data = tolerances_of(item);
  if (!object || !data) return 1;
  const double tol = UI_PARAM_value_tolerance();
  bool intol_bad = false;
  bool outtol_bad = false;
  if (UI_PARAM_below_zero(data->intol)) {
    UI_PARAM_refuse("Intol must be positive");
    intol_bad = true;
  }
  if (UI_PARAM_below_zero(data->outtol)) {
    UI_PARAM_refuse("Outtol must be positive");
    outtol_bad = true;
  }
  // The sum test lets one half be zero: 0 and 0.03 pass when the tolerance is below 0.03. With 0
  // and 0 both halves are marked bad, so neither can be written.
  if (std::abs(data->intol + data->outtol) <= tol) {
    UI_PARAM_refuse("Both intol and outtol cannot be zero");
    intol_bad = outtol_bad = true;
  }
  // The stored pair is the base for the write, so a half that failed keeps the object's present
  // value when the pair is set as a whole.
  ZQS::Pair stored = object->ask_pair(kTolerancesPair);
  // An unchanged pair (round-off aside) is not written and stays inherited.
  if (!UI_PARAM_differs(data->intol, stored[0]) && !UI_PARAM_differs(data->outtol, stored[1])) return 1;
  if (!intol_bad) stored[0] = data->intol;
  if (!outtol_bad) stored[1] = data->outtol;
  // Setting the pair is skipped when both halves failed, since it would only write the stored
  // values back onto the object.
  if (!intol_bad || !outtol_bad) object->set_pair(kTolerancesPair, stored);
  return intol_bad || outtol_bad ? 0 : 1;
}

int build_tolerances(UI_CSTD_s*, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_PARAM_tolerances_s* data = tolerances_of(item);
  if (!data) return index;
  // The entries hold the addresses of the data fields, so the item data must live as long as they
  // do. No object or attribute is bound, because one attribute holds both values.
  UI_CAM_STATUS_add_real(&entries[index], &data->intol, "Intol", nullptr, kPlainField, kTolerancesItem);
  UI_CAM_STATUS_add_real(&entries[index + 1], &data->outtol, "Outtol", nullptr, kPlainField, kTolerancesItem);
  return index + 2;
}

// ---- Part Side & Floor Stocks (4116) -------------------------------------------------------

UI_PARAM_side_floor_stocks_s* stocks_of(UI_CSTD_custom_item_s* item) {
  return static_cast<UI_PARAM_side_floor_stocks_s*>(item ? item->data : nullptr);
}

void* create_stocks(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) {
  return UI_PARAM_NEW_ITEM_DATA(UI_PARAM_side_floor_stocks_s, dialog);
}

// A stock the object's class does not define is neither shown nor written.
void load_stock(const PARAM& object, int attribute, double& value, unsigned char& has) {
  // The state is asked first, so that the length is read only from an attribute the class defines;
  // otherwise the value is 0.0 and the flag is 0.
  has = object.ask_state(attribute) == ZQS::PARAM_STATE_NOT_DEFINED ? 0 : 1;
  value = has ? object.ask_length(attribute) : 0.0;
}

int load_stocks(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  const PARAM* object = UI_PARAM_item_object(dialog);
  UI_PARAM_side_floor_stocks_s* data = stocks_of(item);
  if (!object || !data) return 1;
  load_stock(*object, kSideStock, data->side, data->has_side);
  load_stock(*object, kFloorStock, data->floor, data->has_floor);
  return 1;
}

int store_stocks(UI_CSTD_s* dialog, UI_CSTD_custom_item_s* item) {
  PARAM* object = UI_PARAM_item_object(dialog);
  UI_PARAM_side_floor_stocks_s* data = stocks_of(item);
  if (!object || !data) return 1;
  // Only a changed stock is written (an unchanged one stays inherited).
  if (data->has_side && UI_PARAM_differs(data->side, object->ask_length(kSideStock)))
    object->set_length(kSideStock, data->side);
  // The flag is tested first, which keeps an undefined attribute from being asked for its length
  // or set. Side and floor are compared apart, so changing one does not write the other.
  if (data->has_floor && UI_PARAM_differs(data->floor, object->ask_length(kFloorStock)))
    object->set_length(kFloorStock, data->floor);
  return 1;
}

// Takes zero, one or two entries, depending on the flags. If only the floor stock is defined and
// index is 5, the floor entry goes to slot 5 and the answer is 6, so the next item follows without
// a gap.
int build_stocks(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s* item, int index) {
  UI_PARAM_side_floor_stocks_s* data = stocks_of(item);
  if (!data) return index;
  PARAM* object = UI_PARAM_item_object(dialog);
  if (data->has_side)
    UI_CAM_STATUS_add_real(&entries[index++], &data->side, "Part Side Stock", object, kSideStock,
                           kSideFloorStocksItem);
  if (data->has_floor)
    UI_CAM_STATUS_add_real(&entries[index++], &data->floor, "Part Floor Stock", object, kFloorStock,
                           kSideFloorStocksItem);
  return index;
}

// ---- Part Material (4114) ----------------------------------------------------------------

void* create_material(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*) { return UI_PARAM_NEW_ITEM_DATA(int, dialog); }

int build_material(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_custom_item_s*, int index) {
  std::string label = "Material";
  const PARAM* object = UI_PARAM_item_object(dialog);
  // The name is added only when a material tag is set; without an object or a material the button
  // reads just "Material".
  if (object && object->ask_tag(PARAM_ATT_PART_MATERIAL) != 0)
    label += " : " + CAM_ask_part_material_name(object);
  // The limit counts bytes of the whole label, the "Material : " prefix included. That prefix
  // takes 11 of the 132, which leaves 121 for the name.
  if (label.size() > UI_PARAM_kMaterialLabelSize) label.resize(UI_PARAM_kMaterialLabelSize);
  MT_initialize_item(&entries[index], MT_KIND_BUTTON, label.c_str());
  return index + 1;
}

struct FreeString {
  // The string from the library picker is released with SM_free, so the owning pointer needs this
  // deleter in place of delete.
  void operator()(char* text) const { SM_free(text); }
};

// The user picks a record of the part-material library; the work part's
// material library gives its material object, which becomes the object's
// part material. The reload after the activation shows the new name.
int activate_material(UI_CSTD_s* dialog, UI_CSTD_custom_item_s*, int) {
  // Ownership is taken at once, so every early return below also frees the string. A null
  // reference ends the activation with nothing changed.
  std::unique_ptr<char, FreeString> reference(UI_CAMMAT_get_part_libref());
  PARAM* object = UI_PARAM_item_object(dialog);
  if (!reference || !object) return 0;
  ZQS::CAMMAT_part_lib* library = ZQS::CAMMAT_part_libFactory::no_retrieve(CONTEXT_ask_work_part());
  if (!library) return 0;
  LIB_interpreter_s* context = CAM_ask_library_interpreter(ZID_arssion_ask_current(), CAM_library::part_material);
  const PARAM* material = library->retrieve(context, reference.get(), "", 0);
  // The tag is written only when the record gave a material with a non-zero tag, so a failed
  // retrieval leaves the object's present material in place.
  if (material && material->GetTag() != 0) object->set_tag(PARAM_ATT_PART_MATERIAL, material->GetTag());
  return 0;
}

// Rows in ascending id order.
constexpr UI_PARAM_item_row_s kTolStockRows[] = {
    {kTolerancesItem,
     {create_tolerances, nullptr, UI_PARAM__mto_tolerances, store_tolerances, build_tolerances, UI_PARAM__act_generic}},
    {kPartMaterialItem,
     {create_material, nullptr, UI_PARAM__do_nothing, UI_PARAM__do_nothing, build_material, activate_material}},
    {kSideFloorStocksItem, {create_stocks, nullptr, load_stocks, store_stocks, build_stocks, UI_PARAM__act_generic}},
};

}  // namespace

// A new item of this group needs its own row in the table, placed by its id.
const UI_PARAM_item_ops_s* UI_PARAM_find_tol_stock_item(int item_id) {
  return UI_PARAM_find_item_row(kTolStockRows, item_id);
}
