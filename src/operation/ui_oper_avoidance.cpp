#include "framework/ui_cam_load_registration.hpp"
#include "framework/ui_param_item_protocol.hpp"
#include "operation/ui_oper_items.hpp"

void* UI_OPER__cre_avoidance(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  if (item) item->created = 1;
  return nullptr;
}

namespace {

// The parameter dialog creates its "Resequence" item (4132) as the avoidance
// item is created; offered to it when the library loads.
constexpr int kResequenceItem = 4132;
constexpr UI_PARAM_item_ops_s kResequenceOps{.create = UI_OPER__cre_avoidance};

const UI_PARAM_item_ops_s* find_resequence(int item_id) {
  return item_id == kResequenceItem ? &kResequenceOps : nullptr;
}

const UI_CAM_load_registration oper_avoidance_registration{
    [] { UI_PARAM_register_item_finder(UI_PARAM_item_owner_t::Resequence, find_resequence); },
    [] { UI_PARAM_register_item_finder(UI_PARAM_item_owner_t::Resequence, nullptr); }};

}  // namespace
