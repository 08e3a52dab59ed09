// What the material-removal tests of the visualisation share: the sample's
// two milling operations over the block (blank and part), each with a
// plunge path, and the visualisations a test makes, ended and freed after it.
#pragma once

#include <memory>
#include <vector>

#include "host/cam/cam_geometry.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/param.hpp"
#include "host/cam/toolpath.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "navigator/navigator_fixture.hpp"
#include "path_events.hpp"
#include "platform/guards.hpp"
#include "toolpath/ui_verify.hpp"
#include "toolpath/ui_verify_internal.hpp"

namespace verify_testing {

// A rapid above the block, down into it at (x, y) to z, along X to x + 20;
// generated paths end in a helper event, so play goes on into the next
// operation.
inline std::unique_ptr<CAM_tool_path> plunge_path(double x, double y, double z) {
  using host::testing::motion_event;
  auto path = std::make_unique<CAM_tool_path>();
  path->append(motion_event(PATH_MOTION_RAPID, x, y, 50));
  path->append(host::testing::feed_event(250));
  path->append(motion_event(PATH_MOTION_CUT, x, y, z));
  path->append(motion_event(PATH_MOTION_CUT, x + 20, y, z));
  PATH_event_s end;
  end.kind = PATH_EVENT_HELPER;
  end.set_text("END");
  path->append(end);
  return path;
}

// The top of a removal model's column under (x, y); -1 where no material is.
inline double column_top(const MKTK_model_s* model, double x, double y) {
  int nx = 0, ny = 0;
  double side = 0;
  MKTK_AskGrid(model, &nx, &ny, &side);
  double lower[3], upper[3];
  MKTK_AskBlankBox(model, lower, upper);
  const int i = static_cast<int>((x - lower[0]) / side), j = static_cast<int>((y - lower[1]) / side);
  double bottom = 0, top = 0;
  return MKTK_AskColumn(model, i, j, &bottom, &top) ? top : -1.0;
}

class VerifyFixture : public navigator_testing::NavigatorTest {
 protected:
  VerifyFixture() {
    // The block is the blank and the part of every operation of WORKPIECE.
    write_geometry(o.workpiece, 3001, sample.part().body);
    write_geometry(o.workpiece, 3000, sample.part().body);
    OPR_set_tool_path(o.cavity_mill, plunge_path(20, 20, 20));
    OPR_set_tool_path(o.floor_finish, plunge_path(20, 60, 25));
  }
  ~VerifyFixture() override {
    for (UI_VERIFY_s* v : made) {
      UI_VERIFY__end(v);
      UI_VERIFY_destroy(v);
    }
    CMEM_private_delete_pool(pool);
  }
  static void write_geometry(PARAM* object, int kind, tag_t tag) {
    platform::PoolGuard lists("lists");
    RING_header_s* list = CAMGEOM_create_list_in_pool(lists.get(), lists.get());
    if (tag != NULL_TAG) CAMGEOM_append_item(list, tag);
    NCGEOM_write_camgeom_list_of_type(object, list, kind);
  }

  const host::testing::SampleObjects& o = sample.objects();
  CMEM_pool_s* pool = CMEM_private_create_pool("Verify_pool", 1024);
  std::vector<UI_VERIFY_s*> made;
};

}  // namespace verify_testing
