// The legacy turning checks: a clearance line fitted to a picked line for
// each kind and spindle orientation (in a turned machine frame too), and
// the statuses of packed pass data; and the view clipper that draws
// clearance lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/turning.hpp"
#include "host_test.hpp"

namespace {

class LegacyTurningTest : public host::testing::HostTest {};

TEST_F(LegacyTurningTest, ClearanceLineFitsLinesAcrossOrAlongTheSpindle) {
  const tag_t along_x = host::geom::create_line({5, 1, 2}, {25, 1, 2}, "ALONG_X");
  const tag_t along_y = host::geom::create_line({3, -4, 0}, {3, 6, 0}, "ALONG_Y");
  const tag_t along_z = host::geom::create_line({1, 1, 0}, {1, 1, 9}, "ALONG_Z");
  const tag_t slanted = host::geom::create_line({0, 0, 0}, {10, 0.001, 0}, "SLANTED");
  const tag_t point = host::geom::create_point({1, 2, 3}, "P");
  const tag_t short_line = host::geom::create_line({2, 2, 2}, {2, 2, 2}, "NO_LENGTH");
  struct Case {
    tag_t tag;
    int kind;
    int spindle;
    int status;
    std::vector<double> line;  // after the call
  };
  const std::vector<double> kept = {-939, -939, -939, 7};
  const Case cases[] = {
      // Axial lines lie across the spindle, radial ones along it.
      {along_y, 1, 0, 0, {3, -4, 0, 7}},
      {along_z, 1, 0, 0, {1, 1, 0, 7}},
      {along_x, 1, 0, 1, kept},
      {along_x, 2, 0, 0, {5, 1, 2, 7}},
      {along_y, 2, 0, 1, kept},
      {along_z, 2, 0, 1, kept},
      {along_x, 1, 1, 0, {5, 1, 2, 7}},
      {along_y, 1, 1, 1, kept},
      {along_y, 2, 1, 0, {3, -4, 0, 7}},
      {along_x, 2, 1, 1, kept},
      // Orientations other than 1 put the spindle along X; kinds other than 1 are radial.
      {along_x, 5, 7, 0, {5, 1, 2, 7}},
      {slanted, 2, 0, 1, kept},
      {slanted, 1, 1, 1, kept},
      // No line to fit.
      {point, 1, 0, 2, kept},
      {short_line, 2, 0, 2, kept},
      {NULL_TAG, 2, 0, 2, kept},
      {9999, 1, 0, 2, kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tag) + " kind " + std::to_string(c.kind) + " spindle " + std::to_string(c.spindle));
    campe().spindle_axis = c.spindle;
    double line[4] = {-939, -939, -939, 7};
    int status = -1;
    um302y(&c.tag, &c.kind, &status, line);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(std::vector<double>(line, line + 4), c.line);
  }
}

// Directions are compared in machine coordinates: in a machine frame turned
// a quarter about Z, the absolute Y axis is the machine's X.
TEST_F(LegacyTurningTest, ClearanceLineDirectionsAreMachineDirections) {
  host::geom::Wcs machine;
  machine.origin = {50, 0, 0};
  machine.axes.x = {0, 1, 0};
  machine.axes.y = {-1, 0, 0};
  host::set_legacy_machine_frame(machine);
  campe().spindle_axis = 0;
  const tag_t along_y = host::geom::create_line({3, -4, 0}, {3, 6, 0});
  const int radial = 2, axial = 1;
  double line[4] = {0, 0, 0, 1};
  int status = -1;
  um302y(&along_y, &axial, &status, line);
  EXPECT_EQ(status, LEGACY_CLEARANCE_WRONG_DIRECTION);
  um302y(&along_y, &radial, &status, line);
  EXPECT_EQ(status, LEGACY_CLEARANCE_FITTED);
  EXPECT_EQ(std::vector<double>(line, line + 4), (std::vector<double>{3, -4, 0, 1})) << "the point stays absolute";
}

TEST_F(LegacyTurningTest, PackedPassDataStatuses) {
  struct Case {
    const char* name;
    std::vector<double> data;
    int status;
  };
  const Case cases[] = {
      {"sound", {3, 2.5, 1, 0.5, 0, 0}, LEGACY_PASS_DATA_SOUND},
      {"all zero", {0, 0, 0, 0, 0, 0}, LEGACY_PASS_DATA_ALL_ZERO},
      {"negative depth", {3, -2.5, 0, 0, 0, 0}, LEGACY_PASS_DATA_NEGATIVE},
      {"negative count", {0, 0, 0, 0, -1, 0}, LEGACY_PASS_DATA_NEGATIVE},
      {"not a number", {NAN, 1, 0, 0, 0, 0}, LEGACY_PASS_DATA_NEGATIVE},
      {"no count", {2, 1, 0, 1.5, 0, 0}, LEGACY_PASS_DATA_ZERO_COUNT},
      {"a gap", {2, 1, 0, 0, 1, 1}, LEGACY_PASS_DATA_NOT_PACKED},
      {"a gap first", {0, 0, 1, 1, 0, 0}, LEGACY_PASS_DATA_NOT_PACKED},
      // A count without a depth is in use.
      {"count only", {2, 0, 0, 0, 0, 0}, LEGACY_PASS_DATA_SOUND},
      // Negative before no count before a gap.
      {"all faults", {0, 1, 0, 0, 2, -1}, LEGACY_PASS_DATA_NEGATIVE},
      {"no count and a gap", {0, 0, 0, 1, 0, 0}, LEGACY_PASS_DATA_ZERO_COUNT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int pairs = static_cast<int>(c.data.size() / 2);
    int status = -1;
    um3081(c.data.data(), &pairs, &status);
    EXPECT_EQ(status, c.status);
  }
  // Only the pairs counted are read; none at all is all zero.
  const double data[4] = {0, 0, -5, -5};
  for (int pairs : {1, 0, -3}) {
    int status = -1;
    um3081(data, &pairs, &status);
    EXPECT_EQ(status, LEGACY_PASS_DATA_ALL_ZERO) << pairs;
  }
  const int two = 2;
  int status = -1;
  um3081(nullptr, &two, &status);
  EXPECT_EQ(status, LEGACY_PASS_DATA_ALL_ZERO);
}

// The view clipper: the visible part of an unbounded line, in the view's
// scale and orientation.
TEST_F(LegacyTurningTest, ViewClipperGivesTheVisiblePartOfALine) {
  struct Case {
    const char* name;
    bool view;     // a view of scale 2 looking along -X (screen x = absolute Y, screen y = absolute Z)
    std::vector<double> point, direction;
    int status;
    std::vector<double> segment;
  };
  const std::vector<double> untouched(6, 99.0);
  const Case cases[] = {
      {"no view, along X", false, {0, 1, 0}, {2, 0, 0}, 1, {-10, 1, 0, 10, 1, 0}},
      {"no view, reversed", false, {0, 1, 0}, {-1, 0, 0}, 1, {10, 1, 0, -10, 1, 0}},
      {"no view, diagonal clipped by height", false, {0, 0, 5}, {1, 1, 0}, 1, {-7.5, -7.5, 5, 7.5, 7.5, 5}},
      {"no view, outside", false, {0, 8, 0}, {1, 0, 0}, 0, untouched},
      {"no view, along the view direction", false, {1, 1, 0}, {0, 0, 1}, 0, untouched},
      {"no view, no direction", false, {1, 1, 0}, {0, 0, 0}, 0, untouched},
      {"no view, not a number", false, {NAN, 1, 0}, {1, 0, 0}, 0, untouched},
      {"no view, infinite", false, {0, 1, 0}, {INFINITY, 0, 0}, 0, untouched},
      {"view, along Y", true, {7, 0, 3}, {0, 1, 0}, 1, {7, -20, 3, 7, 20, 3}},
      {"view, along Z", true, {7, 1, 0}, {0, 0, 1}, 1, {7, 1, -15, 7, 1, 15}},
      {"view, along its direction", true, {7, 1, 0}, {1, 0, 0}, 0, untouched},
      {"view, outside", true, {0, 30, 0}, {0, 0, 1}, 0, untouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.view) {
      host::geom::View view;
      view.orientation = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
      view.scale = 2.0;
      host::geom::set_active_view(view);
    } else {
      host::geom::clear_active_view();
    }
    double segment[6] = {99, 99, 99, 99, 99, 99};
    int status = -1;
    k0314(c.point.data(), c.direction.data(), segment, &status);
    EXPECT_EQ(status, c.status);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(segment[i], c.segment[i], 1e-9) << i;
  }
}

}  // namespace
