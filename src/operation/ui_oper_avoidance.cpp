#include "operation/ui_oper_items.hpp"

void* UI_OPER__cre_avoidance(UI_CSTD_s*, UI_CSTD_custom_item_s* item) {
  if (item) item->created = 1;
  return nullptr;
}
