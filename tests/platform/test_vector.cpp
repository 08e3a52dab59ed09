// Vector arithmetic on the platform's points and directions, the frame of an
// axis, and the answers of a message box's buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "host_test.hpp"
#include "platform/message_answer.hpp"
#include "platform/vector.hpp"

namespace {

using platform::Vec3;

// Checks vector arithmetic, unit vectors, the frame built from an axis and the answer codes of
// message box buttons, largely against worked values. expect_near compares two vectors component
// by component and names the case on failure; its tolerance of 1e-12 is absolute, so it suits
// values of modest size. The frame test uses dot, cross, length and unitise to judge its result,
// so a change to one of those can make it fail too.
void expect_near(const Vec3& actual, const Vec3& wanted, const char* what) {
  EXPECT_NEAR(actual.x, wanted.x, 1e-12) << what;
  EXPECT_NEAR(actual.y, wanted.y, 1e-12) << what;
  EXPECT_NEAR(actual.z, wanted.z, 1e-12) << what;
}

TEST(PlatformVector, ArithmeticOnPointsAndDirections) {
  const Vec3 a{1, 2, 3}, b{-4, 5, 0.5};
  // 1 * -4 + 2 * 5 + 3 * 0.5 = 7.5.
  EXPECT_DOUBLE_EQ(platform::dot(a, b), 7.5);
  expect_near(platform::cross(a, b), {-14, -12.5, 13}, "a x b");
  expect_near(platform::cross(b, a), {14, 12.5, -13}, "b x a turns the other way");
  EXPECT_DOUBLE_EQ(platform::length({3, 4, 12}), 13.0);
  // This is the squared distance, with no root taken: the differences 5, -3 and 2.5 give 40.25.
  EXPECT_DOUBLE_EQ(platform::distance2(a, b), 25 + 9 + 6.25);
}

TEST(PlatformVector, UnitiseLeavesAVectorWithinTheToleranceAsItIs) {
  // A vector is scaled only when its length is above the tolerance: {0, 3, 4} has length 5 and
  // becomes {0, 0.6, 0.8}. In the last row this rule also keeps a zero length from being divided
  // by.
  const struct {
    Vec3 vector;
    double tolerance;
    Vec3 unit;
  } cases[] = {
      {{0, 3, 4}, 1e-10, {0, 0.6, 0.8}},
      {{-2, 0, 0}, 1e-10, {-1, 0, 0}},
      {{0, 0, 1e-11}, 1e-10, {0, 0, 1e-11}},  // shorter than the tolerance: kept
      {{0, 0, 0.5}, 0.5, {0, 0, 0.5}},        // as long as the tolerance: kept
      {{0, 0, 0}, 0, {0, 0, 0}},
  };
  for (const auto& c : cases) expect_near(platform::unitise(c.vector, c.tolerance), c.unit, "unitise");
}

class PlatformFrame : public host::testing::HostTest {};

TEST_F(PlatformFrame, FrameOfAnAxisIsRightHandedWithTheAxisAsZ) {
  const Vec3 axes[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {0.3, -0.2, 5}};
  for (const Vec3& axis : axes) {
    const host::geom::Frame f = platform::frame_from_z(axis);
    const Vec3 unit = platform::unitise(axis, 1e-12);
    expect_near(f.z, unit, "z is the axis made unit");
    EXPECT_NEAR(platform::length(f.x), 1.0, 1e-12);
    EXPECT_NEAR(platform::length(f.y), 1.0, 1e-12);
    EXPECT_NEAR(platform::dot(f.x, f.z), 0.0, 1e-12);
    EXPECT_NEAR(platform::dot(f.y, f.z), 0.0, 1e-12);
    // Unit length and right angles also hold for a left-handed frame; there this product would be
    // -z.
    expect_near(platform::cross(f.x, f.y), f.z, "x cross y is z");
  }
  // The frame is the math library's orientation of the axis.
  const double axis[3] = {0.3, -0.2, 5};
  double rows[9];
  // The checks above leave the turn of x and y about the axis open. Comparing with h099, whose
  // first three numbers are x and next three y, fixes it.
  h099(axis, rows);
  const host::geom::Frame f = platform::frame_from_z(Vec3::from(axis));
  expect_near(f.x, Vec3::from(rows), "x row");
  expect_near(f.y, Vec3::from(rows + 3), "y row");
}

TEST(PlatformMessageAnswer, ButtonsAnswerByPosition) {
  // Positions 0 and 2 have answers of their own; 1 shares -4 with the positions tried outside 0 to
  // 2.
  const struct {
    int position;
    int answer;
  } cases[] = {{0, -2}, {1, -4}, {2, -3}, {3, -4}, {-1, -4}};
  for (const auto& c : cases) EXPECT_EQ(platform::answer_of_button(c.position), c.answer) << c.position;
  // Compiles only while answer_of_button can be evaluated at compile time.
  static_assert(platform::answer_of_button(0) == -2);
}

}  // namespace
