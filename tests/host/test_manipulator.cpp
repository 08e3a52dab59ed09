// The dynamic manipulator: a handle shown through a dialog's selection entry,
// dragged by a script with rigid moves and turns that run its motion
// callbacks; a drag that is not rigid, or with no handle up, is refused and
// changes nothing. Entries hear that they go away with their dialog (reason 5).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_builder.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/manipulator.hpp"
#include "host_test.hpp"

namespace {

using host::testing::DialogBuilder;

struct Motions {
  std::vector<int> seen;
  static void record(MANIP_options_s* options, int motion) {
    static_cast<Motions*>(options->owner)->seen.push_back(motion);
  }
};

class Manipulator : public host::testing::HostTest {
 protected:
  Manipulator() {
    MANIP_init_options(&manip);
    for (auto& cb : manip.motion_cb) cb = &Motions::record;
    manip.owner = &motions;
    manip.origin[0] = 1.0;
    handle = d.add(MT_KIND_SELECTION);
    MANIP_set_dialog_item(&d[handle], &manip);
    d.hook(MT_KIND_SHOW_HOOK, [this](DLG_cb_data_s*, MT_call_data_s*) {
      MANIP_create_anim_object(&manip);
      return 1;
    });
    d.on(handle, MT_REASON_DESTROYED, [this](DLG_cb_data_s*, MT_call_data_s*) {
      MANIP_destroy_anim_object(&manip, true);
      return 1;
    });
  }
  MANIP_options_s manip;
  Motions motions;
  DialogBuilder d;
  int handle = 0;
};

TEST_F(Manipulator, RigidDragsMoveTheHandleAndRunItsCallbacks) {
  ui.script("handle move 0 0 5\nhandle turn z 90\nok");
  EXPECT_EQ(d.show("Dynamics"), MT_ANSWER_OK);
  // Moved to (1, 0, 5), then turned about its own z axis at its origin.
  EXPECT_NEAR(manip.origin[0], 1.0, 1e-12);
  EXPECT_NEAR(manip.origin[2], 5.0, 1e-12);
  const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(manip.matrix[k], turned[k], 1e-12) << k;
  EXPECT_EQ(motions.seen, (std::vector<int>{MANIP_MOTION_TRANSLATE, MANIP_MOTION_DONE, MANIP_MOTION_ROTATE,
                                            MANIP_MOTION_DONE}));
  EXPECT_EQ(host::manipulators_up(), 0) << "the handle went with its dialog";
  EXPECT_FALSE(manip.active);
}

TEST_F(Manipulator, ADragThatIsNotRigidIsRefusedAndChangesNothing) {
  const char* refused[] = {
      "handle xform 2 0 0 0 1 0 0 0 1 0 0 0",   // a scaling
      "handle xform 1 0 0 0 1 0 0 0 -1 0 0 0",  // a mirror
      "handle xform 1 1 0 0 1 0 0 0 1 0 0 0",   // a shear
      "handle turn w 90",                        // no such axis
      "handle move 1 2",                         // too few distances
  };
  for (const char* step : refused) {
    ui.script(step);
    EXPECT_THROW(d.show("Dynamics"), host::UsageError) << step;
    ui.cancel();
    d.show("Dynamics");
  }
  EXPECT_TRUE(motions.seen.empty());
  EXPECT_EQ(manip.origin[0], 1.0);
  EXPECT_EQ(manip.matrix[8], 1.0);

  // A rotation given whole is taken: a half turn about x moves the origin with it.
  ui.script("handle xform 1 0 0 0 -1 0 0 0 -1 0 0 0\nok");
  d.show("Dynamics");
  EXPECT_NEAR(manip.matrix[8], -1.0, 1e-12);
  EXPECT_EQ(motions.seen.size(), 2u);

  // With the handle down nothing can be dragged.
  std::string why;
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double shift[3] = {1, 0, 0};
  EXPECT_FALSE(MANIP_drag(&manip, identity, shift, &why));
  EXPECT_EQ(why, "the handle is not up in the graphics window");
}

}  // namespace
