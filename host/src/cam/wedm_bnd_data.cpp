#include "host/cam/wedm_bnd_data.hpp"

#include <map>

#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"

namespace {

struct WedmBndState {
  std::map<std::uint32_t, ZQS::Cam::IBndCustomData> by_operation;
  std::map<std::uint32_t, WEDM_bnd_object_s> objects;
  std::map<std::uint32_t, std::pair<int, int>> counts;  // tabs and event points per operation
};
WedmBndState& wedm_bnd_data_state() { return host::context().slot<WedmBndState>(); }

constexpr int kWireEdmClasses[] = {CAM_CLASS_WEDM_EXT, CAM_CLASS_WEDM_INT, CAM_CLASS_WEDM_NOCORE, CAM_CLASS_WEDM_OPEN,
                                   CAM_CLASS_WEOP};

}  // namespace

std::uint32_t ZQS::Cam::IBndCustomData::Object(int index) const {
  return index >= 0 && index < ObjectCount() ? objects_[static_cast<std::size_t>(index)] : 0;
}

ZQS::Cam::IBndCustomData* ZQS::Cam::AskBndCustomData(const PARAM* object) {
  if (!WEDM_is_wire_edm_operation(object)) return nullptr;
  return &wedm_bnd_data_state().by_operation[object->GetTag()];
}

bool WEDM_is_wire_edm_operation(const ZQS::PARAM* object) {
  if (!object) return false;
  for (int id : kWireEdmClasses)
    if (CAM_is_of_class(object, id)) return true;
  return false;
}

std::uint32_t WEDM_create_bnd_object(std::uint32_t boundary, int axis_type) {
  const std::uint32_t tag = host::new_tag();
  WEDM_bnd_object_s& o = wedm_bnd_data_state().objects[tag];
  o.tag = tag;
  o.boundary = boundary;
  o.axis_type = axis_type;
  return tag;
}

WEDM_bnd_object_s* WEDM_ask_bnd_object(std::uint32_t tag) {
  auto it = wedm_bnd_data_state().objects.find(tag);
  return it == wedm_bnd_data_state().objects.end() ? nullptr : &it->second;
}

void WEDM_delete_bnd_object(std::uint32_t tag) { wedm_bnd_data_state().objects.erase(tag); }

// The number of tabs is the operation's attribute (undone with the tab
// arrays it counts); a stored count below 0 reads 0.
int WEOP__ask_num_tabs(const ZQS::PARAM* operation) {
  if (!WEDM_is_wire_edm_operation(operation)) return 0;
  const int count = operation->ask_int(WEOP_ATT_NUM_TABS);
  return count < 0 ? 0 : count;
}

void WEOP__set_num_tabs(ZQS::PARAM* operation, int count) {
  if (WEDM_is_wire_edm_operation(operation) && count >= 0) operation->set_int(WEOP_ATT_NUM_TABS, count);
}

int WEOP__ask_num_ude_points(const ZQS::PARAM* operation) {
  if (!WEDM_is_wire_edm_operation(operation)) return 0;
  auto it = wedm_bnd_data_state().counts.find(operation->GetTag());
  return it == wedm_bnd_data_state().counts.end() ? 0 : it->second.second;
}

namespace host::cam {
void set_wedm_counts(ZQS::PARAM* operation, int tabs, int event_points) {
  if (!operation) return;
  wedm_bnd_data_state().counts[operation->GetTag()] = {tabs < 0 ? 0 : tabs, event_points < 0 ? 0 : event_points};
  WEOP__set_num_tabs(operation, tabs < 0 ? 0 : tabs);
}
}  // namespace host::cam
