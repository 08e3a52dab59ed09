// The WCS saved, aligned with an object's machine coordinate system and
// restored, as the edit commands do around an object's dialog.
#include <gtest/gtest.h>

#include "host/cam/mcs.hpp"
#include "host/cam/setup.hpp"
#include "host/geom/math.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace wcs_mcs_test {

// The constructor moves and turns the MCS away from the identity, so that a WCS aligned with it
// cannot be mistaken for one left alone. `sample` must stay declared before `o`, which refers into
// it.
class WcsMcsTest : public host::testing::HostTest {
 protected:
  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
  WcsMcsTest() {
    const double origin[3] = {10.0, 20.0, 30.0};
    MCS_set_origin(o.mcs_mill, origin);
    // Turning by 90 degrees about +ZM takes XM to (0, 1, 0) and YM to (-1, 0, 0), the first two
    // rows of the matrix expected later.
    MCS_rotate(o.mcs_mill, 90.0, MCS_ROTATE_PLUS_ZM);
  }
  // Compares with a tolerance because the sine and cosine of a turned matrix need not come out as
  // exact 0 and 1.
  static void expect_wcs(const double origin[3], const double matrix[9]) {
    double o2[3], m2[9];
    WCS_ask_origin(o2);
    WCS_ask_matrix(m2);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(o2[i], origin[i], 1e-12) << "origin " << i;
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(m2[i], matrix[i], 1e-12) << "matrix " << i;
  }
};

TEST_F(WcsMcsTest, AnObjectIsGovernedByTheNearestMcsAboveItInTheGeometryView) {
  struct Row {
    PARAM* object;
    PARAM* mcs;
  };
  // An MCS governs itself. The program and the tool have no MCS above them in the geometry view,
  // and null is answered with null.
  const Row rows[] = {{o.cavity_mill, o.mcs_mill}, {o.workpiece, o.mcs_mill}, {o.mcs_mill, o.mcs_mill},
                      {o.program, nullptr},        {o.mill_d12, nullptr},      {nullptr, nullptr}};
  for (const Row& row : rows)
    EXPECT_EQ(MCS_ask_governing_mcs(row.object), row.mcs) << (row.object ? row.object->name() : "null");
}

TEST_F(WcsMcsTest, TheWcsIsAlignedWithTheMcsAndRestoredFromWhatWasSaved) {
  double saved_origin[3], saved_matrix[9];
  WCS_ask_origin(saved_origin);
  WCS_ask_matrix(saved_matrix);
  EXPECT_TRUE(MCS_map_wcs_to_mcs(o.floor_finish));
  const double mcs_origin[3] = {10.0, 20.0, 30.0};
  const double mcs_matrix[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // XM turned towards YM
  expect_wcs(mcs_origin, mcs_matrix);
  WCS_set_origin_and_orientation(saved_origin, saved_matrix);
  base_WCS_Origin();
  expect_wcs(saved_origin, saved_matrix);
  // One showing for the whole sequence of aligning, restoring and base_WCS_Origin, and it is at
  // the restored origin.
  EXPECT_EQ(host::geom::wcs_show_count(), 1);
  EXPECT_DOUBLE_EQ(host::geom::shown_wcs().origin.x, saved_origin[0]);
}

TEST_F(WcsMcsTest, WithoutAnMcsTheWcsStaysWhereItIs) {
  const double origin[3] = {1, 2, 3};
  const double matrix[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  // Starts from a turned WCS away from zero, so that a reset to the identity would be noticed as
  // well as an alignment.
  WCS_set_origin_and_orientation(origin, matrix);
  EXPECT_FALSE(MCS_map_wcs_to_mcs(o.mill_d12));
  EXPECT_FALSE(MCS_map_wcs_to_mcs(nullptr));
  expect_wcs(origin, matrix);
}

}  // namespace wcs_mcs_test
