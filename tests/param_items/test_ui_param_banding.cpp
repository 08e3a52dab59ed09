// Band Direction writes the WCS axis of the new direction into the band
// direction vector and the direction itself at once, before OK; Band
// Sequence stores at once; both keep what OK stores.
#include <gtest/gtest.h>

#include <array>

#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/geom/math.hpp"
#include "host_test.hpp"
#include "param_item_runner.hpp"
#include "param_items/ui_param_banding.hpp"

namespace banding_item_tests {

using param_item_test::run_items;
using ZQS::PARAM;

class BandingItems : public host::testing::HostTest {
 protected:
  PARAM group{"MILL_METHOD", CAM_CLASS_NCGRP};
  PARAM oper{"DRILLING", CAM_CLASS_PMOP_CV, &group};
};

TEST_F(BandingItems, DirectionWritesItsWcsAxisAndSequenceStoresAtOnce) {
  // A WCS turned a quarter about Z: its X axis is the absolute Y, its Y axis the absolute -X.
  const double origin[3] = {0, 0, 0};
  const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  WCS_set_origin_and_orientation(origin, turned);
  ui.set("Band Direction", "Vertical");
  ui.run("vertical", [this] {
    EXPECT_EQ(oper.ask_int(5504), 1);
    EXPECT_EQ(oper.ask_point(5506), (ZQS::Point3{-1, 0, 0}));
  });
  ui.set("Band Direction", "Horizontal");
  ui.run("horizontal", [this] {
    EXPECT_EQ(oper.ask_int(5504), 0);
    EXPECT_EQ(oper.ask_point(5506), (ZQS::Point3{0, 1, 0}));
  });
  ui.set("Sequence", "Descending");
  ui.run("descending", [this] { EXPECT_EQ(oper.ask_int(5505), 1); });
  ui.ok();
  run_items(&oper, {{4136, "Band Direction"}, {4137, "Band Sequence"}});
  EXPECT_EQ(oper.ask_int(5504), 0);
  EXPECT_EQ(oper.ask_int(5505), 1);
}

}  // namespace banding_item_tests
