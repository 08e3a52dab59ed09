// The boundary-list dialog over one closed rectangle in a part list
// (counter-clockwise from the origin: the material inside, on the left) with
// the list's machine and corner records; and on it the turning member run
// over a rectangle 100 by 40 (its first member 100 long). Shared by the tests
// of the turning items, Preview and the wire-EDM point items.
#pragma once

#include <initializer_list>
#include <vector>

#include "geometry/ui_gm_class.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/gm_app_data.hpp"
#include "host/cam/param.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host_test.hpp"
#include "sample_dialogs.hpp"

namespace geometry_test {

class RectangleListFixture : public host::testing::HostTest {
 protected:
  RectangleListFixture(double width, double height) {
    boundary = BND_create(BND_plane_s{});
    boundary->type = 0;
    const host::geom::Vec3 corners[] = {{0, 0, 0}, {width, 0, 0}, {width, height, 0}, {0, height, 0}};
    const double at[3] = {0, 0, 0}, view[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int k = 0; k < 4; ++k)
      BND_add_item(boundary, host::geom::create_line(corners[k], corners[(k + 1) % 4]), at, view, nullptr, nullptr);
    GM_add_bnd_to_list(list, nullptr, boundary);
    GM_APP_init_machine_data(&machine, nullptr, true);
    GM_APP_init_prev_machine_corner_data(&corner);
  }
  ~RectangleListFixture() override {
    UI_GM_delete(context_pool, gm);
    CMEM_private_delete_pool(pool);
  }
  RING_node_s* member(int k) {
    RING_node_s* m = boundary->members->first;
    while (k-- > 0 && m) m = m->next;
    return m;
  }

  CMEM_pool_s* pool = CMEM_private_create_pool("gm rectangle list", 1024);
  RING_header_s* list = GM_create_list(pool, GM_LIST_PART);
  BND_boundary_s* boundary = nullptr;
  CMEM_pool_s* context_pool = CMEM_private_create_pool("context", 1024);
  UI_GM_s* gm = UI_GM_create(context_pool);
  GM_APP_machine_data_s machine;
  GM_APP_prev_machine_corner_data_s corner;
  std::vector<CAM_item_id_s> items;
};

class TurningRectangleFixture : public RectangleListFixture {
 protected:
  TurningRectangleFixture() : RectangleListFixture(100, 40) {}
  // The edit run with the list kinds (Current Geometry and Edit); the member
  // run with the member kinds, on a side.
  int edit(std::initializer_list<int> member_kinds, int offset_side = 0, ZQS::PARAM* owner = nullptr,
           std::initializer_list<int> list_kinds = {1, 16}) {
    items = host::testing::item_ids(list_kinds);
    members = host::testing::item_ids(member_kinds);
    turning = UI_GM_turning_mode_t{1, static_cast<unsigned char>(offset_side)};
    return UI_GM_edit_dialog_w_ui_gm(gm, items.data(), static_cast<int>(items.size()), members.data(),
                                     static_cast<int>(members.size()), nullptr, UI_GM_FILTER_CURVE, list, 5, &machine,
                                     &corner, &turning, owner, "Boundaries");
  }

  UI_GM_turning_mode_t turning{1, 0};
  std::vector<CAM_item_id_s> members;
};

}  // namespace geometry_test
