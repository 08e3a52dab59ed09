/*
 * Gives each wire-EDM boundary object one companion object, made by the object factory on first
 * request, and through it two lists of builders for tab points and in-path events. The lists live
 * in the context state under the entry's tag, not in the companion, which only knows that tag. The
 * entry must therefore be set before either list is asked for, as WEDM_ask_control_points does.
 */
#include "host/cam/wedm_control_points.hpp"

#include <map>

#include "host/cam/wedm_bnd_data.hpp"
#include "host/context.hpp"

namespace {

const bool kWedmCustomBndDataRegistered = [] {
  OM_register_host_class(CAM_CLASS_WEDM_CUSTOM_BND_DATA, "ZQS::Cam::WedmCustomBndData", "ZQS::OM::MethodicObject",
                         ZQS::OM::create_in_place<ZQS::Cam::WedmCustomBndData>,
                         ZQS::OM::size_of_class<ZQS::Cam::WedmCustomBndData>);
  return true;
}();

struct WedmControlLists {
  std::vector<std::shared_ptr<ZQS::CamBuilder::TabPointDataBuilder>> tabs;
  std::vector<std::shared_ptr<ZQS::CamBuilder::InPathEventDataBuilder>> events;
};
struct WedmControlPoints {
  std::map<std::uint32_t, ZQS::Cam::WedmCustomBndData*> by_entry;
  std::map<std::uint32_t, WedmControlLists> lists;
};
WedmControlPoints& wedm_control_points_state() { return host::context().slot<WedmControlPoints>(); }

}  // namespace

// The operation is only tested for null; the new builder receives nothing from it.
std::shared_ptr<ZQS::CamBuilder::TabPointDataBuilder> ZQS::CamBuilder::TabPointDataBuilderFactory::Create(
    PARAM* operation) {
  return operation ? std::make_shared<TabPointDataBuilder>() : nullptr;
}

std::shared_ptr<ZQS::CamBuilder::InPathEventDataBuilder> ZQS::CamBuilder::InPathEventDataBuilderFactory::Create(
    PARAM* operation) {
  return operation ? std::make_shared<InPathEventDataBuilder>() : nullptr;
}

// The first ask creates both lists, empty, for this entry. The reference stays valid while other
// entries are added, because map nodes do not move.
std::vector<std::shared_ptr<ZQS::CamBuilder::TabPointDataBuilder>>& ZQS::Cam::WedmCustomBndData::TabList() {
  return wedm_control_points_state().lists[entry_].tabs;
}

std::vector<std::shared_ptr<ZQS::CamBuilder::InPathEventDataBuilder>>& ZQS::Cam::WedmCustomBndData::EventList() {
  return wedm_control_points_state().lists[entry_].events;
}

// The boundary object is checked on each call, before the stored companion is looked at, so a
// deleted entry gives null even if its companion was made earlier.
ZQS::Cam::WedmCustomBndData* WEDM_ask_control_points(std::uint32_t entry) {
  if (!WEDM_ask_bnd_object(entry)) return nullptr;
  // A reference to the map's slot, so that the assignment below also stores the new object.
  auto& made = wedm_control_points_state().by_entry[entry];
  if (!made) {
    made = static_cast<ZQS::Cam::WedmCustomBndData*>(
        ZQS::OM::ObjectFactory::CreateObject(CAM_CLASS_WEDM_CUSTOM_BND_DATA, ZQS::OM::kObjectMemory));
    made->SetEntry(entry);
  }
  return made;
}
