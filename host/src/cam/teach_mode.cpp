/*
 * Remembers which operation a teach mode item belongs to, as a pair of tags in the host context,
 * and finds the operation again from the item.
 */
#include "host/cam/teach_mode.hpp"

#include <map>

#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"

namespace {

// Each item's operation, by tag: an operation deleted before its items is
// found gone.
struct TeachModeItems {
  std::map<std::uint32_t, std::uint32_t> operation_of;
};
TeachModeItems& teach_mode_items() { return host::context().slot<TeachModeItems>(); }

}  // namespace

ZQS::PARAM* TTMOPR_item_ask_operation(const ZQS::PARAM* item) {
  if (!CAM_is_of_class(item, CAM_CLASS_TTMOPR_ITEM)) return nullptr;
  const auto& operations = teach_mode_items().operation_of;
  const auto found = operations.find(item->GetTag());
  if (found == operations.end()) return nullptr;
  ZQS::PARAM* operation = CSO_ask_object_of_tag(found->second);
  // The tag is resolved anew at each call and the class checked, so a tag that no longer leads to
  // an operation of this class gives null.
  return CAM_is_of_class(operation, CAM_CLASS_TTMOPR) ? operation : nullptr;
}

namespace host::cam {
void set_teach_mode_operation(const ZQS::PARAM& item, const ZQS::PARAM& operation) {
  teach_mode_items().operation_of[item.GetTag()] = operation.GetTag();
}
}  // namespace host::cam
