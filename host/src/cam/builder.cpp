/*
 * Registers the builder classes with the object system during static initialisation and supplies
 * the functions that create them. The create functions go through the object factory by class id,
 * so registration has to come first. A customize builder copies the available, default and current
 * item lists when it is set up. Its edits then change just the current list: additions are looked
 * up in the available list, and a reset copies the defaults back.
 */
#include "host/cam/builder.hpp"

#include <algorithm>
#include <new>
#include <vector>

namespace {

using ZQS::CamBuilder::CamBuilder;
using ZQS::CamBuilder::CustomizeBuilder;
using ZQS::CamBuilder::CustomizeSubops;
using ZQS::CamBuilder::DrillSurfaceBuilder;
using ZQS::CamBuilder::ParamBuilder;
using ZQS::OM::Object;

using ZQS::OM::create_in_place;
using ZQS::OM::size_of_class;

// The builder library's classes are known before any library loads.
const bool kBuilderRegistered = [] {
  // Parents registered in this block come before the classes that name them, as CustomizeBuilder
  // does before CustomizeSubops.
  OM_register_host_class(CAM_CLASS_CAM_BUILDER, "ZQS::CamBuilder::CamBuilder", "ZQS::OM::TaggedObject",
                         create_in_place<CamBuilder>, size_of_class<CamBuilder>);
  OM_register_host_class(CAM_CLASS_PARAM_BUILDER, "ZQS::CamBuilder::ParamBuilder", "ZQS::CamBuilder::CamBuilder",
                         create_in_place<ParamBuilder>, size_of_class<ParamBuilder>);
  OM_register_host_class(CAM_CLASS_DRILL_SURFACE_BUILDER, "ZQS::CamBuilder::DrillSurfaceBuilder",
                         "ZQS::CamBuilder::CamBuilder", create_in_place<DrillSurfaceBuilder>, size_of_class<DrillSurfaceBuilder>);
  OM_register_host_class(CAM_CLASS_CUSTOMIZE_BUILDER, "ZQS::CamBuilder::CustomizeBuilder",
                         "ZQS::CamBuilder::CamBuilder", create_in_place<CustomizeBuilder>,
                         size_of_class<CustomizeBuilder>);
  OM_register_host_class(CAM_CLASS_CUSTOMIZE_SUBOPS, "ZQS::CamBuilder::CustomizeSubops",
                         "ZQS::CamBuilder::CustomizeBuilder", create_in_place<CustomizeSubops>,
                         size_of_class<CustomizeSubops>);
  return true;
}();

// The cast is unchecked: T must be the class registered above under class_id, or the caller gets a
// pointer of the wrong type.
template <class T>
T* make(int class_id) {
  return static_cast<T*>(ZQS::OM::ObjectFactory::CreateObject(class_id, ZQS::OM::kObjectMemory));
}

}  // namespace

CamBuilder* CAM_create_builder() { return make<CamBuilder>(CAM_CLASS_CAM_BUILDER); }

ParamBuilder* CAM_create_param_builder(PARAM* param) {
  ParamBuilder* builder = make<ParamBuilder>(CAM_CLASS_PARAM_BUILDER);
  builder->SetParamObject(param);
  return builder;
}

int ZQS::CamBuilder::BlankIpwBuilder::MapStatus(int ipw_status) {
  // The mapping is not the identity: 2 stays 2 but 3 becomes 4, and anything outside 0-3 gives -1.
  static constexpr int kBuilderStatus[] = {0, 1, 2, 4};  // by in-process workpiece status 0-3
  return ipw_status >= 0 && ipw_status < 4 ? kBuilderStatus[ipw_status] : -1;
}

DrillSurfaceBuilder* CAM_create_drill_surface_builder() {
  return make<DrillSurfaceBuilder>(CAM_CLASS_DRILL_SURFACE_BUILDER);
}

// ---- customize builders --------------------------------------------------------

namespace {

// A null list, a null item array and a count of zero or less all become an empty vector, so Init
// needs no tests of its own.
std::vector<CAM_item_id_s> copy_list(const CAM_items_list_s* list) {
  if (!list || !list->items || list->count <= 0) return {};
  return std::vector<CAM_item_id_s>(list->items, list->items + list->count);
}

template <class Builder>
Builder* make_customize(int class_id, PARAM* object, const CAM_items_list_s* available,
                        const CAM_items_list_s* defaults, const CAM_items_list_s* current) {
  // There is nothing to choose from without available items, so no builder is made. The other two
  // lists may be null.
  if (!available || !available->items || available->count <= 0) return nullptr;
  Builder* builder = make<Builder>(class_id);
  builder->Init(object, *available, defaults, current);
  return builder;
}

}  // namespace

namespace ZQS::CamBuilder {

void CustomizeBuilder::Init(PARAM* object, const CAM_items_list_s& available, const CAM_items_list_s* defaults,
                            const CAM_items_list_s* current) {
  object_ = object;
  available_ = copy_list(&available);
  defaults_ = copy_list(defaults);
  custom_ = copy_list(current);
  // An empty current list means "not customized yet" and takes the defaults, so a builder cannot
  // be started on a deliberately empty list.
  if (custom_.empty()) custom_ = defaults_;
}

// Gives the index of the first match. Where repeats are allowed, later entries with the same id
// are not reached, which also governs RemoveItem and MoveItem.
int CustomizeBuilder::Find(int id) const {
  for (std::size_t i = 0; i < custom_.size(); ++i)
    if (custom_[i].id == id) return static_cast<int>(i);
  return -1;
}

// The pointer handed out leads into the builder's own vector. Adding, removing, moving or
// resetting items can invalidate it, so ask again after an edit.
void CustomizeBuilder::AskCustomList(CAM_item_id_s** items, int* count) {
  if (items) *items = custom_.empty() ? nullptr : custom_.data();
  if (count) *count = static_cast<int>(custom_.size());
}

bool CustomizeBuilder::AddItem(int id, int position) {
  auto it = std::find_if(available_.begin(), available_.end(), [id](const CAM_item_id_s& item) { return item.id == id; });
  if (it == available_.end()) return false;
  if (!AllowsRepeats() && Find(id) >= 0) return false;
  const auto size = static_cast<int>(custom_.size());
  // A position outside the list appends. With three items, 3, 7 and -1 all put the new one last,
  // while 0 puts it first.
  const int at = position < 0 || position > size ? size : position;
  custom_.insert(custom_.begin() + at, *it);
  return true;
}

bool CustomizeBuilder::RemoveItem(int id) {
  const int at = Find(id);
  if (at < 0) return false;
  custom_.erase(custom_.begin() + at);
  return true;
}

bool CustomizeBuilder::MoveItem(int id, int position) {
  const int at = Find(id);
  if (at < 0) return false;
  const CAM_item_id_s item = custom_[static_cast<std::size_t>(at)];
  custom_.erase(custom_.begin() + at);
  const auto size = static_cast<int>(custom_.size());
  // The position counts in the list without the item: in A B C, moving A to 1 gives B A C, and
  // moving it to 2 gives B C A.
  custom_.insert(custom_.begin() + (position < 0 || position > size ? size : position), item);
  return true;
}

void CustomizeBuilder::ResetToDefault() { custom_ = defaults_; }

CustomizeBuilder* CustomizeBuilderFactory::Create(PARAM* object, const CAM_items_list_s* available,
                                                  const CAM_items_list_s* defaults, const CAM_items_list_s* current) {
  return make_customize<CustomizeBuilder>(CAM_CLASS_CUSTOMIZE_BUILDER, object, available, defaults, current);
}

CustomizeSubops* CustomizeSubopsFactory::Create(PARAM* object, const CAM_items_list_s* available,
                                                const CAM_items_list_s* defaults, const CAM_items_list_s* current) {
  return make_customize<CustomizeSubops>(CAM_CLASS_CUSTOMIZE_SUBOPS, object, available, defaults, current);
}

}  // namespace ZQS::CamBuilder
