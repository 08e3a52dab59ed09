// Coordinate systems of the part and of MCS groups: transforms and systems
// with their matrices, the MCS and RCS of an object (tags 59 and 60) moved
// by position, and the constructors that ask for a system or a plane.
#include <gtest/gtest.h>

#include "host/cam/mcs.hpp"
#include "host/cam/mcs_display.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/undo.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/displays.hpp"
#include "host/geom/xform.hpp"
#include "host/toolkit/csys_constructor.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace coordinate_systems_test {

// Takes coordinate systems through creation, moving, undo and interactive construction, reading
// each result back by its tag. Matrices are nine doubles holding the X, Y and Z axes as
// consecutive rows, and expect_system compares a system's origin and matrix with such values. The
// MCS and RCS tests start from the tag that o.mcs_mill holds and compare tags as well as
// positions, because moving a system in place and replacing it by a new one are different
// outcomes. The constructor test queues its answers in ui before each call.
constexpr double kTurned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // XM turned towards YM

// The ASSERT leaves only this helper when the tag is no system: o and m are then never read, but
// the calling test goes on. The tolerance allows for rounding in axes that were rotated or
// normalised.
void expect_system(tag_t system, const double origin[3], const double matrix[9]) {
  double o[3], m[9];
  ASSERT_TRUE(CSYS_ask_origin_and_matrix(system, o, m)) << "tag " << system;
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(o[k], origin[k], 1e-9) << "origin " << k;
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(m[k], matrix[k], 1e-9) << "matrix " << k;
}

class CoordinateSystems : public host::testing::HostTest {
 protected:
  // Must stay ahead of o, which is initialised from it; members are built in the order they are
  // declared.
  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
};

TEST_F(CoordinateSystems, SystemsKeepTheirOriginAndMatrixAndCopiesAreNewSystems) {
  const double origin[3] = {1, 2, 3};
  const tag_t matrix = MX_create_matrix(kTurned);
  tag_t csys = NULL_TAG;
  ASSERT_EQ(ES_create_csys_in_wkpt(origin, matrix, &csys), 0);
  expect_system(csys, origin, kTurned);
  double values[9];
  MX_ask_matrix_values(ES_ask_matrix_tag_of_entity(csys), values);
  for (int k = 0; k < 9; ++k) EXPECT_DOUBLE_EQ(values[k], kTurned[k]);

  // A transform answers its origin and directions as the system query does.
  tag_t xform = NULL_TAG;
  // The axes go in as two pointers into one array: kTurned is X = (0, 1, 0) and kTurned + 3 is Y =
  // (-1, 0, 0). Z is not passed; it follows as X cross Y = (0, 0, 1), the third row that
  // expect_system checks below.
  ASSERT_EQ(XFORM_create_doubles(NULL_TAG, origin, kTurned, kTurned + 3, 1.0, &xform), 0);
  double point[3], y[3];
  XFORM_ask_point(xform, point);
  XFORM_ask_y_direction(xform, y);
  EXPECT_EQ(point[2], 3.0);
  EXPECT_EQ(y[0], -1.0);
  expect_system(xform, origin, kTurned);

  // Bad input makes nothing.
  const double parallel[9] = {1, 0, 0, 2, 0, 0, 0, 0, 1};
  EXPECT_EQ(MX_create_matrix(parallel), NULL_TAG);
  // Starts as a value other than NULL_TAG, so the check below shows that the failing call itself
  // clears the output.
  tag_t none = 7;
  EXPECT_EQ(ES_create_csys_in_wkpt(origin, NULL_TAG, &none), 1);
  EXPECT_EQ(none, NULL_TAG);
  double o2[3], m2[9];
  EXPECT_FALSE(CSYS_ask_origin_and_matrix(matrix, o2, m2)) << "a matrix is no system";
}

TEST_F(CoordinateSystems, TheMcsOfAGroupIsItsSystemOfTag59AndMovesWithIt) {
  const tag_t mcs = o.mcs_mill->ask_tag(PARAM_ATT_MCS);
  ASSERT_NE(mcs, NULL_TAG) << "the sample's MCS_MILL holds an MCS";
  // A quarter turn about +ZM takes XM from (1, 0, 0) to (0, 1, 0) and YM from (0, 1, 0) to (-1, 0,
  // 0), which are the first two rows of kTurned. Setting the origin afterwards must leave these
  // axes alone.
  MCS_rotate(o.mcs_mill, 90.0, MCS_ROTATE_PLUS_ZM);
  const double origin[3] = {5, 0, 0};
  MCS_set_origin(o.mcs_mill, origin);
  expect_system(mcs, origin, kTurned);

  // A system moved directly is what the object's MCS reads.
  const double moved[3] = {0, 0, 9};
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  MCS_set_position(o.mcs_mill, moved, identity);
  EXPECT_EQ(o.mcs_mill->ask_tag(PARAM_ATT_MCS), mcs) << "the same system moves";
  EXPECT_EQ(MCS_ask_csys(o.mcs_mill).origin.z, 9.0);

  // A group without an MCS gets a new one.
  PARAM* other = sample.setup().create_group(CAM_CLASS_MILL_ORIENT, "MCS_OTHER");
  EXPECT_EQ(other->ask_tag(PARAM_ATT_MCS), NULL_TAG);
  MCS_set_position(other, origin, kTurned);
  // The new group must not share the system of o.mcs_mill, or moving one group's MCS would move
  // the other's.
  EXPECT_NE(other->ask_tag(PARAM_ATT_MCS), mcs);
  expect_system(other->ask_tag(PARAM_ATT_MCS), origin, kTurned);
}

TEST_F(CoordinateSystems, AnRcsThatIsTheMcsIsNeverMovedInItsPlace) {
  const tag_t mcs = o.mcs_mill->ask_tag(PARAM_ATT_MCS);
  // Both attributes now hold one tag. Moving that system in place would drag the MCS along, so
  // RCS_set_position has to give the object another system first.
  o.mcs_mill->set_tag(PARAM_ATT_RCS, mcs);  // linked
  const double origin[3] = {0, 0, 4};
  RCS_set_position(o.mcs_mill, origin, kTurned);
  const tag_t rcs = o.mcs_mill->ask_tag(PARAM_ATT_RCS);
  EXPECT_NE(rcs, mcs);
  expect_system(rcs, origin, kTurned);
  EXPECT_EQ(MCS_ask_csys(o.mcs_mill).origin.z, 0.0) << "the MCS stays";
  // An RCS of its own moves in place.
  const double again[3] = {0, 0, 6};
  // The RCS tag now differs from the MCS tag, so the same call keeps the tag and changes only the
  // position.
  RCS_set_position(o.mcs_mill, again, kTurned);
  EXPECT_EQ(o.mcs_mill->ask_tag(PARAM_ATT_RCS), rcs);
  expect_system(rcs, again, kTurned);

  // The displays: an object takes the system the display shows.
  RCS_update(mcs);
  // Links the RCS to the MCS again: the object stores the tag last given to RCS_update, not a copy
  // of that system.
  RCS_update_object(o.mcs_mill);
  EXPECT_EQ(o.mcs_mill->ask_tag(PARAM_ATT_RCS), mcs);
  RCS_default_display();
  EXPECT_TRUE(RCS_ask_display_shown());
  RCS_remove_display();
  EXPECT_FALSE(RCS_ask_display_shown());
  EXPECT_EQ(SETUP_ask_csys_object(&sample.setup()), sample.setup().geometry_root());
}

TEST_F(CoordinateSystems, MovesOfTheMcsAndRcsAreUndoneWithTheModel) {
  const tag_t mcs = o.mcs_mill->ask_tag(PARAM_ATT_MCS);
  const double origin[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Positioned before the mark, so the undo has to bring back this identity position under the
  // same tag.
  RCS_set_position(o.mcs_mill, origin, identity);
  const tag_t rcs = o.mcs_mill->ask_tag(PARAM_ATT_RCS);
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_VISIBLE, "Edit MCS_MILL");
  const double moved[3] = {5, 6, 7};
  MCS_rotate(o.mcs_mill, 90.0, MCS_ROTATE_PLUS_ZM);
  MCS_set_origin(o.mcs_mill, moved);
  MCS_set_position(o.mcs_mill, moved, kTurned);
  RCS_set_position(o.mcs_mill, moved, kTurned);
  // One undo takes back all four edits since the mark, and both systems keep their tags.
  ASSERT_EQ(UNDO_ZQ_undo_to_mark(mark, nullptr), 1);
  expect_system(mcs, origin, identity);
  expect_system(rcs, origin, identity);
  EXPECT_EQ(MCS_ask_csys(o.mcs_mill).axes.x.x, 1.0);
  // A group given its first MCS loses it again.
  PARAM* other = sample.setup().create_group(CAM_CLASS_MILL_ORIENT, "MCS_OTHER");
  const UNDO_mark_t second = UNDO_ZQ_set_mark(UNDO_VISIBLE, "Edit MCS_OTHER");
  MCS_set_position(other, moved, kTurned);
  UNDO_ZQ_undo_to_mark(second, nullptr);
  EXPECT_EQ(other->ask_tag(PARAM_ATT_MCS), NULL_TAG);
  // Asking a group without an MCS of its own still gives an answer, and the undone origin x of 5
  // must not show in it.
  EXPECT_EQ(MCS_ask_csys(other).origin.x, 0.0);
}

TEST_F(CoordinateSystems, ConstructorsRefuseNullOrParallelAxesAndAnswerByMeaning) {
  struct Case {
    const char* script;
    int answer;
    const char* refusal;  // the message shown on the way, or null
  };
  // In the second case Y = (0, 2, 0) is parallel to X = (0, 1, 0). After the message both axes are
  // asked again but the origin is not, so the script goes on with two vectors and no second point.
  const Case cases[] = {
      {"point 1 2 3\nvector 0 1 0\nvector -1 0 0", -2, nullptr},
      {"point 1 2 3\nvector 0 1 0\nvector 0 2 0\nvector 0 1 0\nvector -1 0 0", -2,
       "The X and Y axes must be neither zero nor parallel."},
      {"point 1 2 3\ncancel", -3, nullptr},
      {"back", -4, nullptr},
  };
  for (const Case& c : cases) {
    // The messages pile up over the cases, so each case is judged by how many it adds.
    const std::size_t messages = ui.messages().size();
    ui.script(c.script);
    UI_XFORM_options_s options;
    UI_XFORM_init_options(&options);
    options.title = "Specify Machine Coordinate System";
    // A value that is not NULL_TAG, so cancel and back are seen to clear the output.
    tag_t xform = 99;
    EXPECT_EQ(UI_XFORM_construct(&options, &xform), c.answer) << c.script;
    if (c.answer == -2) {
      const double origin[3] = {1, 2, 3};
      expect_system(xform, origin, kTurned);
    } else {
      EXPECT_EQ(xform, NULL_TAG) << c.script;
    }
    // Has to be an ASSERT: with no message recorded, back() on the next line would read from an
    // empty list.
    ASSERT_EQ(ui.messages().size(), messages + (c.refusal ? 1 : 0)) << c.script;
    if (c.refusal) { EXPECT_EQ(ui.messages().back().lines.at(0), c.refusal); }
  }
  EXPECT_EQ(ui.picks().front().cue, "Specify Machine Coordinate System: Specify origin");

  // The plane constructor: a zero normal is asked again; the plane's normal is the z axis.
  ui.script("point 0 0 7\nvector 0 0 0\nvector 0 0 -2");
  tag_t plane = NULL_TAG;
  EXPECT_EQ(UI_PLANE_construct_old("SPECIFY REFERENCE CSYS", nullptr, &plane), -2);
  double z[3], point[3];
  XFORM_ask_z_direction(plane, z);
  XFORM_ask_point(plane, point);
  EXPECT_NEAR(z[2], -1.0, 1e-12);
  EXPECT_EQ(point[2], 7.0);
  EXPECT_EQ(ui.messages().back().lines.at(0), "The plane normal must not be a zero vector.");
}

TEST(LegacyMatrix, H110KeepsTheAxesAsColumns) {
  const double rows[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  double out[9];
  h110(rows, out);
  const double columns[9] = {1, 4, 7, 2, 5, 8, 3, 6, 9};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(out[k], columns[k]);
  double same[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Input and output are one array, so no element may be overwritten before it has been read:
  // element 1 becomes 4, yet element 3 must still receive the 2 that stood in element 1.
  h110(same, same);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(same[k], columns[k]) << "in place";
}

}  // namespace coordinate_systems_test
