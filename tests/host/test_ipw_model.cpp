// The removal model of the in-process workpiece: the grid rule and its cap,
// slots and floors left by flat, ball and bull-nose tools, arcs, the depth
// and holder reports, the part and its gouges and excess, the exports and
// the point query; the non-cutting motion predicate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "adapters.hpp"
#include "geom/vector_ops.hpp"
#include "host/cam/facets.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/toolpath.hpp"
#include "host/error.hpp"
#include "host/om/object_model.hpp"
#include "host/pool.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace {

class IpwModelTest : public host::testing::HostTest {
 protected:
  // A 200 x 200 x 20 block from z 0 to 20 in cells of 1 mm.
  MKTK_model_s* block(int resolution = 200, double min_box = 1.0) {
    const double lower[3] = {0, 0, 0}, upper[3] = {200, 200, 20};
    model = MKTK_CreateModel(nullptr, lower, upper, resolution, min_box);
    return model;
  }
  ~IpwModelTest() override { MKTK_DeleteModel(model); }
  static MKTK_tool_s tool(int shape, double diameter, double corner = 0.0) {
    MKTK_tool_s t;
    t.shape = shape;
    t.radius = diameter / 2;
    t.corner_radius = corner;
    t.flute_length = 30;
    return t;
  }
  double top(int i, int j) {
    double bottom = 0, value = 0;
    return MKTK_AskColumn(model, i, j, &bottom, &value) ? value : -1.0;
  }
  MKTK_model_s* model = nullptr;
};

TEST_F(IpwModelTest, FlatToolLeavesASlotOfItsWidthAndDepthToWithinACell) {
  block();
  const MKTK_tool_s flat = tool(MKTK_TOOL_FLAT, 10);
  MKTK_SetTool(model, &flat);
  const double a[3] = {50, 100, 18}, b[3] = {150, 100, 18};
  const MKTK_move_s move = MKTK_MoveLine(model, a, b);
  EXPECT_NEAR(move.depth, 2.0, 1e-6);
  EXPECT_FALSE(move.holder_hit);
  // Columns whose centres lie within 5 mm of the line: 10 wide, 110 long with the round ends.
  int cut = 0, width_at_middle = 0;
  for (int j = 0; j < 200; ++j)
    for (int i = 0; i < 200; ++i) {
      const double t = top(i, j);
      if (t < 20 - 1e-6) {
        ++cut;
        EXPECT_NEAR(t, 18.0, 1e-6) << "a flat floor";
      }
      if (i == 100 && t < 20 - 1e-6) ++width_at_middle;
    }
  EXPECT_EQ(width_at_middle, 10);
  EXPECT_NEAR(cut, 10 * 100 + M_PI * 25, 20) << "the slot and its two half-disc ends";
  EXPECT_EQ(top(100, 94), 20.0) << "a column beyond the envelope is untouched";
  EXPECT_EQ(top(40, 100), 20.0);
  EXPECT_EQ(move.columns, std::size_t(cut)) << "only the columns the envelope covers";
}

// A column holds memory only once a move cuts near it: a fresh grid of
// 4·10^6 columns holds none, a move above the block makes none, and a slot
// across it holds about its own columns, not the grid's; every column not
// cut still reads the blank.
TEST_F(IpwModelTest, ColumnsHoldMemoryOnlyWhereAMoveCut) {
  block(2000, 0.0);
  int nx = 0, ny = 0;
  MKTK_AskGrid(model, &nx, &ny, nullptr);
  ASSERT_EQ(nx, 2000);
  ASSERT_EQ(ny, 2000);
  const std::size_t columns = std::size_t(nx) * std::size_t(ny);
  EXPECT_EQ(host::cam::ipw_column_bytes(model), 0u);
  double bottom = -1, value = -1;
  ASSERT_TRUE(MKTK_AskColumn(model, 1999, 1999, &bottom, &value));
  EXPECT_EQ(bottom, 0.0);
  EXPECT_EQ(value, 20.0);
  const MKTK_tool_s flat = tool(MKTK_TOOL_FLAT, 6);
  MKTK_SetTool(model, &flat);
  const double over_a[3] = {0, 50, 25}, over_b[3] = {200, 50, 25};
  const MKTK_move_s over = MKTK_MoveLine(model, over_a, over_b);
  EXPECT_GT(over.columns, 0u);
  EXPECT_EQ(over.depth, 0.0);
  EXPECT_EQ(host::cam::ipw_column_bytes(model), 0u) << "a move that cuts nothing makes no memory";
  const double a[3] = {0, 100, 19}, b[3] = {200, 100, 19};
  const MKTK_move_s move = MKTK_MoveLine(model, a, b);
  EXPECT_NEAR(move.depth, 1.0, 1e-6);
  std::size_t cut = 0;
  for (int j = 940; j < 1060; ++j)
    for (int i = 0; i < nx; ++i)
      if (top(i, j) < 20 - 1e-6) ++cut;
  EXPECT_NEAR(double(cut), 60.0 * 2000, 2 * 2000) << "rows within 3 mm of the line";
  const std::size_t bytes = host::cam::ipw_column_bytes(model);
  EXPECT_GE(bytes, cut * 9) << "a cut column holds its bottom, top and what cut it";
  EXPECT_LT(bytes, columns * 9 / 10) << "not the grid's memory";
  EXPECT_EQ(top(1000, 1000), 19.0);
  EXPECT_EQ(top(1000, 1100), 20.0);
  EXPECT_EQ(top(0, 0), 20.0);
  EXPECT_EQ(top(1999, 1999), 20.0);
}

// Saved bytes hold every column, those never cut as the blank, whatever
// block a column lies in (the last one partly filled), and load back to the
// same columns.
TEST_F(IpwModelTest, ASavedModelCutInPlacesLoadsColumnForColumn) {
  const double lower[3] = {0, 0, -2}, upper[3] = {70, 70, 5};
  model = MKTK_CreateModel(nullptr, lower, upper, 70, 0.0);
  ASSERT_NE(model, nullptr);
  const MKTK_tool_s flat = tool(MKTK_TOOL_FLAT, 4);
  MKTK_SetTool(model, &flat);
  const double a[3] = {10, 5, 3}, b[3] = {20, 5, 3};    // the first rows
  const double c[3] = {30, 68, -9}, d[3] = {60, 68, -9};  // the last rows, cut through
  MKTK_MoveLine(model, a, b);
  MKTK_MoveLine(model, c, d);
  const std::size_t n = 70 * 70;
  const std::vector<std::uint8_t> bytes = MKTK_SaveModel(model);
  ASSERT_GT(bytes.size(), 2 * n * sizeof(float));
  const std::uint8_t* bottoms = bytes.data() + bytes.size() - 2 * n * sizeof(float);
  const std::uint8_t* tops = bottoms + n * sizeof(float);
  int uncut = 0, lowered = 0, through = 0;
  for (int j = 0; j < 70; ++j)
    for (int i = 0; i < 70; ++i) {
      const std::size_t k = std::size_t(j) * 70 + std::size_t(i);
      float saved_bottom = 0, saved_top = 0;
      std::memcpy(&saved_bottom, bottoms + k * sizeof(float), sizeof(float));
      std::memcpy(&saved_top, tops + k * sizeof(float), sizeof(float));
      ASSERT_EQ(saved_bottom, -2.0f) << i << ", " << j;
      double column_bottom = 0, column_top = 0;
      if (!MKTK_AskColumn(model, i, j, &column_bottom, &column_top)) {
        EXPECT_EQ(saved_top, -2.0f) << "cut through: " << i << ", " << j;
        ++through;
        continue;
      }
      EXPECT_EQ(double(saved_top), column_top) << i << ", " << j;
      ++(saved_top == 5.0f ? uncut : lowered);
    }
  EXPECT_GT(lowered, 0);
  EXPECT_GT(through, 0);
  EXPECT_GT(uncut, 4000);
  MKTK_model_s* again = MKTK_LoadModel(bytes.data(), bytes.size());
  ASSERT_NE(again, nullptr);
  for (int j = 0; j < 70; ++j)
    for (int i = 0; i < 70; ++i) {
      double b0 = 0, t0 = 0, b1 = 0, t1 = 0;
      const bool held = MKTK_AskColumn(model, i, j, &b0, &t0);
      ASSERT_EQ(MKTK_AskColumn(again, i, j, &b1, &t1), held) << i << ", " << j;
      if (held) {
        EXPECT_EQ(t1, t0) << i << ", " << j;
      }
    }
  EXPECT_EQ(MKTK_SaveModel(again), bytes);
  MKTK_DeleteModel(again);
}

TEST_F(IpwModelTest, BallToolLeavesARoundFloor) {
  block();
  const MKTK_tool_s ball = tool(MKTK_TOOL_BALL, 10);
  MKTK_SetTool(model, &ball);
  const double a[3] = {50, 100.5, 15}, b[3] = {150, 100.5, 15};
  MKTK_MoveLine(model, a, b);
  // Across the slot the floor rises as the sphere: z = 15 + 5 - sqrt(25 - d^2).
  for (const int j : {100, 98, 96}) {
    const double d = std::fabs(j + 0.5 - 100.5);
    EXPECT_NEAR(top(100, j), 20.0 - std::sqrt(25.0 - d * d), 1e-5) << "row " << j;
  }
  const MKTK_tool_s bull = tool(MKTK_TOOL_BULL, 10, 2);
  MKTK_SetTool(model, &bull);
  const double c[3] = {20, 20.5, 10}, e[3] = {20, 60.5, 10};
  MKTK_MoveLine(model, c, e);
  EXPECT_NEAR(top(20, 40), 10.0, 1e-6) << "the flat part of a bull-nose";
  EXPECT_NEAR(top(23, 40), 10.0 + 2 - std::sqrt(4 - 0.25), 1e-5) << "its corner 3.5 from the axis";
}

TEST_F(IpwModelTest, ArcIsCutInChordsWithinAQuarterCell) {
  block();
  const MKTK_tool_s flat = tool(MKTK_TOOL_FLAT, 4);
  MKTK_SetTool(model, &flat);
  // Half a circle of radius 50 about (100, 100), counter-clockwise from (150, 100) to (50, 100).
  const double from[3] = {150, 100, 19}, to[3] = {50, 100, 19}, centre[3] = {100, 100, 19}, axis[3] = {0, 0, 1};
  const MKTK_move_s move = MKTK_MoveArc(model, from, to, centre, axis, 3);
  EXPECT_NEAR(move.depth, 1.0, 1e-6);
  EXPECT_LT(top(100, 149), 20.0) << "the top of the arc (y 150) is cut counter-clockwise";
  EXPECT_EQ(top(100, 50), 20.0) << "the other half is not";
  MKTK_DeleteModel(std::exchange(model, nullptr));
  block();
  MKTK_SetTool(model, &flat);
  MKTK_MoveArc(model, from, to, centre, axis, 2);
  EXPECT_EQ(top(100, 149), 20.0);
  EXPECT_LT(top(100, 50), 20.0) << "clockwise takes the lower half";
  // Every point of the arc's track lies in a cut column (chords stay within h/4).
  for (int k = 0; k <= 180; k += 5) {
    const double t = -M_PI * k / 180.0;
    EXPECT_LT(top(int(100 + 50 * std::cos(t)), int(100 + 50 * std::sin(t))), 20.0) << k;
  }
}

TEST_F(IpwModelTest, HolderMeetsMaterialAboveTheFluteLength) {
  block();
  MKTK_tool_s flat = tool(MKTK_TOOL_FLAT, 10);
  flat.flute_length = 5;
  flat.has_holder = true;
  flat.holder_radius = 10;
  MKTK_SetTool(model, &flat);
  const double a[3] = {50, 100, 17}, b[3] = {60, 100, 17};
  EXPECT_FALSE(MKTK_MoveLine(model, a, b).holder_hit) << "the holder starts at 22, above the stock";
  const double c[3] = {50, 100, 12}, d[3] = {60, 100, 12};
  const MKTK_move_s deep = MKTK_MoveLine(model, c, d);
  EXPECT_TRUE(deep.holder_hit) << "at 17 the holder is in the stock";
  EXPECT_NEAR(deep.depth, 5.0, 1e-6);
}

// The display keeps the motions that collided with the workpiece (for the
// picture's marks): a motion that must not cut and removed material, or one
// whose holder met it; a cut, or a rapid through the air, is none.
TEST_F(IpwModelTest, TheDisplayKeepsTheMotionsThatCollided) {
  host::testing::SampleSession sample;
  const double lower[3] = {0, 0, 0}, upper[3] = {200, 200, 20};
  IPWDSP_mill display(MKTK_CreateModel(nullptr, lower, upper, 200, 1.0));
  display.set_tool(sample.objects().mill_d12, "MILL_D12", 0, false);
  const double above[3] = {50, 50, 25}, below[3] = {50, 50, 10}, along[3] = {80, 50, 10}, high[3] = {80, 50, 25};
  display.move_line(above, nullptr, high, nullptr, true, false);
  display.move_line(below, nullptr, along, nullptr, false, false);
  EXPECT_TRUE(display.collisions().empty()) << "a rapid in the air and a cut";
  const double into[3] = {120, 50, 10};
  display.move_line(high, nullptr, into, nullptr, true, false);
  ASSERT_EQ(display.collisions().size(), 1u) << "a rapid into the stock";
  EXPECT_EQ(display.collisions()[0].size(), 2u);
  EXPECT_DOUBLE_EQ(display.collisions()[0][1].x, 120.0);
  const double from[3] = {150, 50, 15}, to[3] = {160, 60, 15}, centre[3] = {150, 60, 15}, axis[3] = {0, 0, 1};
  display.move_arc(3, from, nullptr, to, nullptr, centre, axis, true);
  ASSERT_EQ(display.collisions().size(), 2u) << "a rapid arc through the stock";
  EXPECT_EQ(display.collisions()[1].size(), 3u) << "its ends and its middle";
  EXPECT_NEAR(host::geom::length(display.collisions()[1][1] - host::geom::Vec3{150, 60, 15}), 10.0, 1e-9);
}

TEST_F(IpwModelTest, GridRuleExtraFineAndTheCapWhateverTheResolutionAsks) {
  struct Case {
    int resolution;
    double min_box;
    double side;
  };
  const Case cases[] = {{200, 1.0, 1.0}, {100, 1.0, 2.0}, {1000, 1.0, 1.0}, {50, 0.1, 4.0}};
  for (const Case& c : cases) {
    block(c.resolution, c.min_box);
    ASSERT_NE(model, nullptr);
    double h = 0;
    MKTK_AskGrid(model, nullptr, nullptr, &h);
    EXPECT_DOUBLE_EQ(h, c.side) << c.resolution << " " << c.min_box;
    MKTK_DeleteModel(std::exchange(model, nullptr));
  }
  for (const auto& [resolution, min_box] : {std::pair{1 << 30, 0.0}, std::pair{-1, -1.0}}) {
    block(resolution, min_box);
    ASSERT_NE(model, nullptr);
    int nx = 0, ny = 0;
    MKTK_AskGrid(model, &nx, &ny, nullptr);
    EXPECT_LE(std::size_t(nx) * std::size_t(ny), MKTK_kMaxColumns);
    EXPECT_GT(std::size_t(nx) * std::size_t(ny), MKTK_kMaxColumns / 2) << "the finest grid the cap allows";
    MKTK_DeleteModel(std::exchange(model, nullptr));
  }
  const double lower[3] = {0, 0, 0}, flat[3] = {10, 10, 0}, bad[3] = {10, NAN, 5};
  EXPECT_EQ(MKTK_CreateModel(nullptr, lower, flat, 10, 1), nullptr) << "a blank box of no size gives no model";
  EXPECT_EQ(MKTK_CreateModel(nullptr, lower, bad, 10, 1), nullptr);
  const double fine[3] = {10, 10, 10};
  EXPECT_EQ(MKTK_CreateModel(nullptr, lower, fine, 0, 1), nullptr);
}

TEST_F(IpwModelTest, BoxOfTheMaterialLeftAndTheEmptySentinel) {
  const double lower[3] = {0, 0, 0}, upper[3] = {4, 4, 4};
  model = MKTK_CreateModel(nullptr, lower, upper, 4, 1);
  double lo[3], hi[3];
  MKTK_AskBox(model, lo, hi);
  EXPECT_EQ(hi[2], 4.0);
  const MKTK_tool_s flat = tool(MKTK_TOOL_FLAT, 20);
  MKTK_SetTool(model, &flat);
  const double a[3] = {2, 2, -1}, b[3] = {2, 2.1, -1};
  MKTK_MoveLine(model, a, b);
  MKTK_AskBox(model, lo, hi);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(lo[k], 1e29);
    EXPECT_EQ(hi[k], -1e29);
  }
  MKTK_facet_mesh_s mesh;
  host::PoolGuard pool("ipw");
  EXPECT_EQ(MKTK_GetZQIPWFac(model, -10, pool.get(), &mesh), 0);
  EXPECT_EQ(MKTK_WalkDisplayFacets(model, nullptr, nullptr), 0);
}

TEST_F(IpwModelTest, PartSplitsTheLeftMaterialIntoGougesAndExcess) {
  block();
  // The part: a plane at z 10 over x 0..100, at z 15 beyond (two triangles each).
  const std::vector<float> part = {0, 0, 10, 100, 0, 10, 100, 200, 10, 0, 0, 10, 100, 200, 10, 0, 200, 10,
                                   100, 0, 15, 200, 0, 15, 200, 200, 15, 100, 0, 15, 200, 200, 15, 100, 200, 15};
  MKTK_AddPart(model, part);
  ASSERT_TRUE(MKTK_HasPart(model));
  double height = 0;
  ASSERT_TRUE(MKTK_AskPartHeight(model, 10, 10, &height));
  EXPECT_FLOAT_EQ(height, 10);
  const MKTK_tool_s flat = tool(MKTK_TOOL_FLAT, 4);
  MKTK_SetTool(model, &flat);
  const double a[3] = {150.5, 100.5, 12}, b[3] = {150.5, 100.5, 12};
  MKTK_MoveLine(model, a, b);  // a plunge 3 below the part at z 15
  host::PoolGuard pool("ipw");
  MKTK_facet_mesh_s gouges, excess;
  const int g = MKTK_GetZQGougeFac(model, -10, pool.get(), &gouges);
  EXPECT_GT(g, 0);
  for (int v = 0; v < gouges.vertex_count; ++v) EXPECT_FLOAT_EQ(gouges.vertices[3 * v + 2], 12.0f);
  const int e = MKTK_GetZQExcessFac(model, -10, pool.get(), &excess);
  EXPECT_EQ(e, 2 * (200 * 200 - g / 2)) << "every column but the gouged ones stands above the part";
}

TEST_F(IpwModelTest, WorkpieceMeshIsClosedAndDisplayWalkHandsOnlyTheTops) {
  const double lower[3] = {0, 0, 0}, upper[3] = {2, 1, 1};
  model = MKTK_CreateModel(nullptr, lower, upper, 2, 1);
  host::PoolGuard pool("ipw");
  MKTK_facet_mesh_s mesh;
  // Two columns of one cube each: tops, bottoms and six outer walls, two facets each.
  EXPECT_EQ(MKTK_GetZQIPWFac(model, -10, pool.get(), &mesh), 2 * (2 + 2 + 6));
  EXPECT_EQ(mesh.normal_count, 6);
  int walked = 0;
  EXPECT_EQ(MKTK_WalkDisplayFacets(
                model, [](const float v[9], const float n[3], void* c) {
                  EXPECT_EQ(v[2], 1.0f);
                  EXPECT_EQ(n[2], 1.0f);
                  ++*static_cast<int*>(c);
                },
                &walked),
            4);
  EXPECT_EQ(walked, 4);
  EXPECT_GT(MKTK_SaveModel(model).size(), 2 * 2 * sizeof(float));
}

TEST_F(IpwModelTest, PointInfoNamesTheSurfaceTheToolLeft) {
  block();
  const double up[3] = {0, 0, 1}, side[3] = {0, -1, 0};
  double out[3];
  MKTK_SurfaceInfo_t info;
  const double uncut[3] = {10.5, 10.5, 25};
  ASSERT_TRUE(MKTK_GetPointInfo(model, uncut, up, out, &info));
  EXPECT_EQ(info.kind, MKTK_SURFACE_UNCUT);
  EXPECT_DOUBLE_EQ(out[2], 20.0);
  struct Case {
    int shape;
    double corner;
    double y;
    int kind;
  };
  const Case cases[] = {{MKTK_TOOL_FLAT, 0, 100.5, MKTK_SURFACE_PLANE},
                        {MKTK_TOOL_BALL, 0, 102.5, MKTK_SURFACE_SPHERE},
                        {MKTK_TOOL_BULL, 2, 104.5, MKTK_SURFACE_TORUS}};
  for (const Case& c : cases) {
    MKTK_DeleteModel(std::exchange(model, nullptr));
    block();
    const MKTK_tool_s t = tool(c.shape, 10, c.corner);
    MKTK_SetTool(model, &t);
    const double a[3] = {50, 100.5, 15}, b[3] = {150, 100.5, 15};
    MKTK_MoveLine(model, a, b);
    const double p[3] = {100.5, c.y, 30};
    ASSERT_TRUE(MKTK_GetPointInfo(model, p, up, out, &info));
    EXPECT_EQ(info.kind, c.kind) << c.shape;
  }
  const double wall[3] = {100.5, 96.5, 17};
  ASSERT_TRUE(MKTK_GetPointInfo(model, wall, side, out, &info));
  EXPECT_EQ(info.kind, MKTK_SURFACE_CYLINDER);
  const double outside[3] = {-5, 0, 0}, zero[3] = {0, 0, 0};
  EXPECT_FALSE(MKTK_GetPointInfo(model, outside, up, out, &info));
  EXPECT_FALSE(MKTK_GetPointInfo(model, wall, zero, out, &info)) << "a zero normal";
}

TEST(IpwMotionTypes, NonCuttingTypesAreExactlyThoseSeven) {
  const std::vector<int> expected = {1, 6, 8, 9, 10, 12, 13};
  for (int type = 0; type < PATH_kMotionTypeCount; ++type)
    EXPECT_EQ(PATH_is_non_cutting_motion_type(type),
              std::find(expected.begin(), expected.end(), type) != expected.end())
        << type;
}

TEST_F(IpwModelTest, FacetModelRayHitsAllFacetsInOrderAndPlanesFaceTheirNormals) {
  block();
  host::PoolGuard pool("ipw");
  MKTK_facet_mesh_s mesh;
  MKTK_DeleteModel(std::exchange(model, nullptr));
  const double lower[3] = {0, 0, 0}, upper[3] = {1, 1, 10};
  model = MKTK_CreateModel(nullptr, lower, upper, 1, 1);
  ASSERT_EQ(MKTK_GetZQIPWFac(model, -10, pool.get(), &mesh), 12);
  const tag_t facets = FACET_create_model(NULL_TAG, "_IPW-T");
  ASSERT_NE(facets, NULL_TAG);
  ASSERT_EQ(FACET_topol_add_facets_from_mesh_def(
                facets, mesh.facet_count, mesh.vertex_count, mesh.normal_count,
                [](int i, double p[3], void* c) {
                  auto* m = static_cast<MKTK_facet_mesh_s*>(c);
                  if (i >= m->vertex_count) return 1;
                  for (int k = 0; k < 3; ++k) p[k] = m->vertices[3 * i + k];
                  return 0;
                },
                [](int i, double n[3], void* c) {
                  auto* m = static_cast<MKTK_facet_mesh_s*>(c);
                  if (i >= m->normal_count) return 1;
                  for (int k = 0; k < 3; ++k) n[k] = m->normals[3 * i + k];
                  return 0;
                },
                [](int i, int v[3], int n[3], void* c) {
                  auto* m = static_cast<MKTK_facet_mesh_s*>(c);
                  if (i >= m->facet_count) return 1;
                  for (int k = 0; k < 3; ++k) {
                    v[k] = m->facet_vertices[3 * i + k];
                    n[k] = m->facet_normals[3 * i + k];
                  }
                  return 0;
                },
                &mesh),
            0);
  EXPECT_EQ(FACET_ask_facet_count(facets), 12);
  std::vector<FACET_ray_hit_s> hits;
  const double origin[3] = {0.3, 0.6, 4}, down[3] = {0, 0, -1};
  ASSERT_EQ(FACET_intersect_with_ray(facets, origin, down, true, &hits), 2);
  EXPECT_DOUBLE_EQ(hits[0].point[2], 10.0) << "the line both ways, in order of its parameter";
  EXPECT_DOUBLE_EQ(hits[1].point[2], 0.0);
  EXPECT_DOUBLE_EQ(hits[0].parameter, -6.0);
  double normal[3], d = 0;
  ASSERT_EQ(FACET_ask_facet_plane_eqn(facets, hits[0].facet, normal, &d), 0);
  EXPECT_DOUBLE_EQ(normal[2], 1.0);
  EXPECT_DOUBLE_EQ(d, 10.0);
  EXPECT_EQ(FACET_intersect_with_ray(facets, origin, down, false, &hits), 1) << "a ray: only ahead";
  EXPECT_EQ(FACET_ask_facet_plane_eqn(facets, 99, normal, &d), 1);
}


// The distance of a point to the joined part, along Z in its column: the
// part's material reaches from the block's bottom up to the part's height;
// positive outside it, negative inside, to the nearer end. None outside the
// grid, where no part lies under the point, or without a part.
TEST_F(IpwModelTest, DistanceToPartAlongZToTheNearerEndOfThePartsMaterial) {
  block(20, 10.0);  // cells of 10 mm
  const double probe[3] = {55, 55, 18};
  double distance = -99;
  EXPECT_FALSE(MKTK_GetDistanceToPart(model, probe, &distance));  // no part yet
  // The part: a floor at 12 over x 0..100 only.
  MKTK_AddPart(model, {0, 0, 12, 100, 0, 12, 100, 200, 12, 0, 0, 12, 100, 200, 12, 0, 200, 12});
  struct Case {
    double x, y, z;
    bool found;
    double distance;
  } cases[] = {
      {55, 55, 18, true, 6},    {55, 55, 9.5, true, -2.5}, {55, 55, 3, true, -3}, {0, 0, 12, true, 0},
      {55, 55, 0, true, 0},     // the block's bottom on the end of the part's material
      {100, 55, 12, true, 0},   // between a column of the part and one without: the part's
      {100.00001, 55, 3, true, -3},
      {150, 55, 18, false, 0},  // no part under the point
      {-5, 55, 18, false, 0},   {55, 205, 18, false, 0},   // outside the grid
  };
  for (const Case& c : cases) {
    const double point[3] = {c.x, c.y, c.z};
    distance = -99;
    EXPECT_EQ(MKTK_GetDistanceToPart(model, point, &distance), c.found) << c.x << " " << c.y;
    EXPECT_DOUBLE_EQ(distance, c.found ? c.distance : -99) << c.x << " " << c.y;
  }
}

bool ipw_scalar_test_distance(void* data, const double point[3], double* distance, double*, double*) {
  ++*static_cast<int*>(data);
  if (point[0] > 150) return false;
  *distance = point[2] - 100;
  return true;
}

TEST_F(IpwModelTest, WorkpieceFacetsCarryADistancePerVertex) {
  block(20, 10.0);
  MKTK_AddPart(model, {0, 0, 12, 200, 0, 12, 200, 200, 12, 0, 0, 12, 200, 200, 12, 0, 200, 12});
  const MKTK_MeshingParams_t params{0, 1, false, FRINGEPLOT_MERGE_ENGINE_ask_merge_type()};
  MKTK_ZQFacetsWithScalar_t mesh;
  const int facets = MKTK_GetZQIPWFacWithScalar(model, &params, nullptr, nullptr, &mesh);
  ASSERT_GT(facets, 0);
  EXPECT_EQ(mesh.facet_count, facets);
  EXPECT_EQ(mesh.scalar_count, mesh.vertex_count);
  EXPECT_EQ(host::cam::live_scalar_meshes(), 1);
  // The model's own distances: the top at 20 lies 8 over the part, the
  // bottom on the end of the part's material under it.
  for (int v = 0; v < mesh.vertex_count; ++v) {
    EXPECT_EQ(mesh.scalar_index[v], v);
    const float z = mesh.vertices[3 * v + 2];
    EXPECT_FLOAT_EQ(mesh.scalars[v], z >= 12.0f ? z - 12.0f : -std::min(z, 12.0f - z)) << v;
  }
  EXPECT_FLOAT_EQ(mesh.min_scalar, 0.0f);
  EXPECT_FLOAT_EQ(mesh.max_scalar, 8.0f);
  // A distance callback replaces them; a vertex it has none for gets 0.
  int calls = 0;
  MKTK_GetZQIPWFacWithScalar(model, &params, ipw_scalar_test_distance, &calls, &mesh);
  EXPECT_EQ(host::cam::live_scalar_meshes(), 1);  // the old arrays were freed
  EXPECT_EQ(calls, mesh.vertex_count);
  for (int v = 0; v < mesh.vertex_count; ++v)
    EXPECT_FLOAT_EQ(mesh.scalars[v], mesh.vertices[3 * v] > 150 ? 0.0f : mesh.vertices[3 * v + 2] - 100.0f) << v;
  MKTK_FreeZQFacets(&mesh);
  EXPECT_EQ(mesh.vertices, nullptr);
  EXPECT_EQ(mesh.vertex_count, 0);
  EXPECT_EQ(host::cam::live_scalar_meshes(), 0);
  // A failing export raises before the record is touched.
  MKTK_GetZQIPWFacWithScalar(model, &params, nullptr, nullptr, &mesh);
  host::cam::fail_next_facet_export(3295000);
  EXPECT_THROW(MKTK_GetZQIPWFacWithScalar(model, &params, nullptr, nullptr, &mesh), host::Error);
  EXPECT_GT(mesh.vertex_count, 0);
  MKTK_FreeZQFacets(&mesh);
  EXPECT_EQ(host::cam::live_scalar_meshes(), 0);
}

// The removal tool of a tool: a milling tool by its shape, a drill as a
// flat tool of its diameter; none for a turning tool or a drill without a
// diameter.
TEST_F(IpwModelTest, RemovalToolsOfMillsAndDrills) {
  PARAM* tool = PARAM_create(CAM_CLASS_CUTTER);
  struct Case {
    int type;
    double diameter;
    bool made;
    int shape;
    double radius;
  } cases[] = {{1, 12, true, MKTK_TOOL_FLAT, 6}, {2, 6, true, MKTK_TOOL_FLAT, 3}, {2, 0, false, 0, 0},
               {3, 6, false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " diameter " << c.diameter);
    tool->tool_type = c.type;
    tool->set_real(PARAM_ATT_TOOL_DIAMETER, c.diameter);
    MKTK_tool_s cutter;
    cutter.radius = -1;
    EXPECT_EQ(MKTK_tool_of_cutter(tool, false, &cutter), c.made);
    if (!c.made) {
      EXPECT_EQ(cutter.radius, -1) << "nothing written";
      continue;
    }
    EXPECT_EQ(cutter.shape, c.shape);
    EXPECT_EQ(cutter.radius, c.radius);
    EXPECT_EQ(cutter.corner_radius, 0.0);
  }
  // A drill plunged into the block leaves a hole of its diameter.
  block();
  tool->tool_type = 2;
  tool->set_real(PARAM_ATT_TOOL_DIAMETER, 6);
  MKTK_tool_s drill;
  ASSERT_TRUE(MKTK_tool_of_cutter(tool, false, &drill));
  MKTK_SetTool(model, &drill);
  const double above[3] = {50.5, 50.5, 30}, through[3] = {50.5, 50.5, -1};
  EXPECT_GT(MKTK_MoveLine(model, above, through).depth, 0.0);
  EXPECT_EQ(top(50, 50), -1.0) << "cut through";
  EXPECT_EQ(top(50, 52), -1.0) << "2 off the axis, within the radius";
  EXPECT_EQ(top(50, 54), 20.0) << "4 off it, beyond";
  OM_delete_object(tool);
}

TEST_F(IpwModelTest, GeometryTypeOfFacetModelsAndOtherGeometry) {
  const tag_t facets = FACET_create_model(PART_ask_work_part(), "PART_FACETS");
  const tag_t body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "PART");
  EXPECT_EQ(MKTK_ask_geom_type(facets), 1);
  EXPECT_EQ(MKTK_ask_geom_type(body), 0);
  EXPECT_EQ(MKTK_ask_geom_type(NULL_TAG), -1);
}

}  // namespace
