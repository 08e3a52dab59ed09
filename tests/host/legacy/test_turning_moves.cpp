// The two forms of a turning move: a vector in machine X and Y, and an angle
// with a distance. Each fills the other; nothing else is touched.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "host/legacy/turning_moves.hpp"

namespace {

// Sine and cosine of angles such as 90 degrees leave tiny remainders where the table says 0, so
// results are compared within this distance.
constexpr double kNear = 1e-9;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(TurningMoves, VectorGivesAngleAndDistance) {
  struct Case {
    double x, y;
    double angle, distance;
  };
  // atan2 alone would put (0, -1.5) at -90 and (1, -1) at -45 degrees; the expected angles are one
  // full turn on, 270 and 315.
  const Case cases[] = {
      {3, 4, std::atan2(4.0, 3.0) * 180.0 / std::numbers::pi, 5},
      {0, 2, 90, 2},
      {-2, 0, 180, 2},
      {0, -1.5, 270, 1.5},  // angles run from 0 up to 360
      {1, -1, 315, std::sqrt(2.0)},
      {0, 0, 0, 0},  // a zero vector: angle 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    const int method = 1;
    double vector[2] = {c.x, c.y};
    double values[2] = {-7, -7};
    um3061(&method, vector, values);
    EXPECT_NEAR(values[0], c.angle, kNear);
    EXPECT_NEAR(values[1], c.distance, kNear);
    EXPECT_EQ(vector[0], c.x) << "the vector is not changed";
    EXPECT_EQ(vector[1], c.y);
  }
}

// Angles need not lie between 0 and 360, and a negative distance goes the opposite way: 30 degrees
// with -2 gives x = -2 cos 30 = -1.732 and y = -2 sin 30 = -1.
TEST(TurningMoves, AngleAndDistanceGiveTheVector) {
  struct Case {
    double angle, distance;
    double x, y;
  };
  const Case cases[] = {
      {0, 5, 5, 0},  {90, 2, 0, 2}, {225, std::sqrt(2.0), -1, -1}, {-90, 3, 0, -3}, {30, -2, -std::sqrt(3.0), -1},
      {45, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << ", " << c.distance);
    const int method = 2;
    double vector[2] = {-7, -7};
    double values[2] = {c.angle, c.distance};
    um3061(&method, vector, values);
    EXPECT_NEAR(vector[0], c.x, kNear);
    EXPECT_NEAR(vector[1], c.y, kNear);
    EXPECT_EQ(values[0], c.angle) << "the angle and distance are not changed";
    EXPECT_EQ(values[1], c.distance);
  }
}

// The vector lies left of the Y axis, where the ratio y/x alone would point the other way. It
// becomes a distance of 6.5 at about 112.6 degrees and must come back with both signs right.
TEST(TurningMoves, OneFormAndBackAgain) {
  const int from_vector = 1, from_angle = 2;
  double vector[2] = {-2.5, 6};
  double values[2] = {};
  um3061(&from_vector, vector, values);
  double again[2] = {};
  um3061(&from_angle, again, values);
  EXPECT_NEAR(again[0], -2.5, kNear);
  EXPECT_NEAR(again[1], 6, kNear);
}

// Another method, a form that is not finite, or a missing argument change nothing.
TEST(TurningMoves, WhatCannotBeConvertedChangesNothing) {
  struct Case {
    const char* what;
    int method;
    double vector[2];
    double values[2];
  };
  const Case cases[] = {
      {"method 0", 0, {3, 4}, {10, 20}},
      {"method 3", 3, {3, 4}, {10, 20}},
      {"vector not a number", 1, {kNaN, 4}, {10, 20}},
      {"infinite vector", 1, {3, std::numeric_limits<double>::infinity()}, {10, 20}},
      {"angle not a number", 2, {3, 4}, {kNaN, 20}},
      {"distance not a number", 2, {3, 4}, {10, kNaN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double vector[2] = {c.vector[0], c.vector[1]};
    double values[2] = {c.values[0], c.values[1]};
    um3061(&c.method, vector, values);
    // Not a number never equals itself, so EXPECT_EQ on it would fail even when nothing changed.
    // Whether both are NaN is compared first, and the values only when they are numbers; infinity
    // compares equal as usual.
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(std::isnan(vector[i]), std::isnan(c.vector[i]));
      if (!std::isnan(c.vector[i])) { EXPECT_EQ(vector[i], c.vector[i]); }
      EXPECT_EQ(std::isnan(values[i]), std::isnan(c.values[i]));
      if (!std::isnan(c.values[i])) { EXPECT_EQ(values[i], c.values[i]); }
    }
  }
  const int method = 1;
  double vector[2] = {3, 4};
  um3061(&method, vector, nullptr);
  // Without a method neither form can be chosen as the source, so the vector is passed as both
  // arguments and would show a write to either.
  um3061(nullptr, vector, vector);
  EXPECT_EQ(vector[0], 3);
  EXPECT_EQ(vector[1], 4);
}

}  // namespace
