#include "wire_edm/ui_wedm_bnd_sync.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "geometry/ui_gm.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/ring.hpp"

namespace {
// The boundary-list dialog reaches the synchronisation through its hook.
[[maybe_unused]] const bool g_registered = (UI_GM_register_wedm_sync(UI_PARAM_wedm_sync_custom_bnd_list), true);
}  // namespace

void UI_PARAM_wedm_sync_custom_bnd_list(RING_header_s* list, ZQS::PARAM* owner) {
  ZQS::Cam::IBndCustomData* data = ZQS::Cam::AskBndCustomData(owner);
  if (!data) return;
  std::vector<std::uint32_t>& objects = data->Objects();
  std::vector<std::uint32_t> in_step;
  for (const RING_node_s* n = list ? list->first : nullptr; n; n = n->next) {
    const std::uint32_t boundary = CAMGEOM_ask_item_tag(n);
    auto found = std::find_if(objects.begin(), objects.end(), [&](std::uint32_t tag) {
      const WEDM_bnd_object_s* o = WEDM_ask_bnd_object(tag);
      return o && o->boundary == boundary;
    });
    if (found != objects.end()) {
      in_step.push_back(*found);
      objects.erase(found);
    } else {
      in_step.push_back(WEDM_create_bnd_object(boundary, WEOP_ask_axis_type(owner)));
    }
  }
  for (std::uint32_t surplus : objects) WEDM_delete_bnd_object(surplus);
  objects = std::move(in_step);
}
