/*
 * Checks the volume swept by an operation's tool path: its bounds, its single instance per
 * operation, when it is recalculated and what is refused. A path must be on the operation before
 * Create is called, which give_two_motions sees to. After that the volume keeps its shape until
 * its tag is logged and an update runs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "host/cam/feeds.hpp"
#include "host/cam/generate.hpp"
#include "host/cam/swept_volume.hpp"
#include "host/cam/toolpath.hpp"
#include "host/error.hpp"
#include "host/geom/update.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace {

class SweptVolumeTest : public host::testing::HostTest {
 protected:
  host::testing::SampleSession sample;
  // Refers into sample, so sample must stay declared above it: members are initialised in order of
  // declaration.
  const host::testing::SampleObjects& o = sample.objects();

  // Gives the operation a path of two motions: the lowest tip at z 20, the highest at z 35.
  void give_two_motions(PARAM* operation) {
    auto path = std::make_unique<CAM_tool_path>();
    PATH_event_s a;
    a.end = {10, 20, 35};
    path->append(a);
    PATH_event_s b;
    b.end = {40, 25, 20};
    path->append(b);
    OPR_set_tool_path(operation, std::move(path));
  }
};

TEST_F(SweptVolumeTest, CoversEveryToolPositionWithTheToolRadius) {
  give_two_motions(o.cavity_mill);
  ZQS::Cam::ToolPathVolume* volume = ZQS::Cam::ToolPathVolume::Create(o.cavity_mill);
  ASSERT_NE(volume, nullptr);
  const double r = OPR_ask_tool(o.cavity_mill)->ask_real(PARAM_ATT_TOOL_DIAMETER) / 2;
  EXPECT_EQ(volume->cylinders(), 2u);
  EXPECT_DOUBLE_EQ(volume->low().x, 10 - r);
  EXPECT_DOUBLE_EQ(volume->high().x, 40 + r);
  EXPECT_DOUBLE_EQ(volume->low().y, 20 - r);
  EXPECT_DOUBLE_EQ(volume->high().y, 25 + r);
  EXPECT_DOUBLE_EQ(volume->low().z, 20);
  // Height is counted from the tip, so the low z has no radius taken off while the top lies one
  // tool diameter above the highest tip.
  EXPECT_DOUBLE_EQ(volume->high().z, 35 + 2 * r);
  EXPECT_EQ(OPR_GetToolPathVolume(o.cavity_mill), volume);
  EXPECT_EQ(ZQS::Cam::ToolPathVolume::Create(o.cavity_mill), volume) << "one volume per operation";
}

TEST_F(SweptVolumeTest, ALoggedVolumeFollowsThePathAtTheNextUpdateOnly) {
  give_two_motions(o.cavity_mill);
  ZQS::Cam::ToolPathVolume* volume = ZQS::Cam::ToolPathVolume::Create(o.cavity_mill);
  OPR_ask_tool_path(o.cavity_mill)->append(PATH_event_s{});  // a third motion, at the origin
  UPDATE_do_update();
  EXPECT_EQ(volume->cylinders(), 2u) << "not logged: left as it was";
  UPDATE_log_entity_to_update(volume->tag());
  UPDATE_do_update();
  EXPECT_EQ(volume->cylinders(), 3u);
  // The added motion ends at z 0, which pulls the lower bound down from 20.
  EXPECT_DOUBLE_EQ(volume->low().z, 0);
  EXPECT_EQ(volume->revision(), 2);
}

TEST_F(SweptVolumeTest, RefusesWhatCannotBeSwept) {
  const struct {
    const char* what;
    PARAM* object;
  } cases[] = {{"a group", o.program}, {"an operation without path", o.drilling}};
  for (const auto& c : cases) {
    try {
      ZQS::Cam::ToolPathVolume::Create(c.object);
      // Reached only if Create returns instead of throwing.
      ADD_FAILURE() << c.what << " got a volume";
    } catch (const host::Error& e) {
      EXPECT_EQ(e.code(), CAM_kSweptVolumeError) << c.what;
    }
    // A refused Create must not leave a volume attached to the object.
    EXPECT_EQ(OPR_GetToolPathVolume(c.object), nullptr) << c.what;
  }
}

}  // namespace
