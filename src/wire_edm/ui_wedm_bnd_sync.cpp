#include "wire_edm/ui_wedm_bnd_sync.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "geometry/ui_gm.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/error.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"

namespace {
// The boundary-list dialog reaches the synchronisation through its hook.
[[maybe_unused]] const bool g_registered = (UI_GM_register_wedm_sync(UI_PARAM_wedm_sync_custom_bnd_list), true);
// Its "Edit" of the members of a wire-EDM boundary opens the member dialog here.
[[maybe_unused]] const bool g_edit_registered = (UI_GM_register_wedm_edit(UI_WEDM_edit_boundary_dialog), true);

constexpr double kResetTolerance = 0.01;

// The boundary the member dialog edits: a boundary item's own, a pair's second.
BND_boundary_s* wedm_boundary_of(const RING_node_s* item) {
  if (BND_boundary_s* b = GM_ask_item_boundary(item)) return b;
  const GM_item_s* record = GM_ask_item(item);
  if (!record || record->type != GM_ITEM_FOUR_AXIS_PAIR || !record->sub_ring) return nullptr;
  return static_cast<const GM_four_axis_pair_s*>(record->sub_ring->record)->boundaries[1];
}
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
      in_step.push_back(WEDM_create_bnd_object(boundary, WEOP__ask_axis_type(owner)));
    }
  }
  for (std::uint32_t surplus : objects) WEDM_delete_bnd_object(surplus);
  objects = std::move(in_step);
}

int UI_WEDM_edit_boundary_dialog(ZQS::PARAM* owner, RING_node_s* item) {
  if (!WEDM_is_wire_edm_operation(owner)) ERROR_internal(__FILE__, __LINE__, "Class type is incorrect");
  BND_boundary_s* boundary = wedm_boundary_of(item);
  if (!boundary) return 0;
  if (WE_BND_app_data_s* data = WE_BND_ask_app_data(boundary)) {
    if (!data->tolerances_on) data->intol = data->outtol = kResetTolerance;
  } else {
    WE_BND_init_app_data(owner, boundary);
  }
  host::HelpContextGuard help("UI_WE_CAM_EDIT_BOUND");
  MT_item_s items[1];
  MT_initialize_item(&items[0], MT_KIND_LABEL, "Wire-EDM member data of the current boundary");
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  attrs.flags = MT_DLG_FLAG_STANDARD;
  mtDialogExtended(nullptr, host::translate("Edit Member Data").c_str(), 1, items, &attrs);
  return 0;
}
