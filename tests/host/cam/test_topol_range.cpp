// The kernel's point-to-body range over the part's solid bodies (a cube of
// six planar faces: distances, closest points and the inside test, in part
// and kernel units; a face with a hole), and the simulation's part built of
// components (facets added, turned round, refused) and of faceted solids.
#include "host/cam/topol_range.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "adapters.hpp"
#include "host/cam/face_boundary.hpp"
#include "host/cam/sim_part.hpp"
#include "host/geom/curve.hpp"
#include "host/geom/occurrence.hpp"
#include "host/pool.hpp"
#include "host_test.hpp"
#include "sample_prism.hpp"
#include "sample_topology.hpp"

namespace topol_range_tests {

using host::geom::Frame;
using host::geom::Surface;
using host::geom::Vec3;

// A cube 0..size in x, y and z: six planar faces, members of one body.
tag_t make_cube(double size) {
  const host::testing::SampleBox box = host::testing::make_sample_box({0, 0, 0}, {size, size, size}, "CUBE");
  return host::testing::make_sample_body({box.faces.begin(), box.faces.end()}, "CUBE");
}

// The signed distance of a point to the box 0..size (negative inside).
double cube_signed_distance(const Vec3& p, double size) {
  const double h = size / 2;
  const double q[3] = {std::fabs(p.x - h) - h, std::fabs(p.y - h) - h, std::fabs(p.z - h) - h};
  double outside = 0;
  for (const double c : q) outside += std::max(c, 0.0) * std::max(c, 0.0);
  return std::sqrt(outside) + std::min(std::max({q[0], q[1], q[2]}), 0.0);
}

class TopolRange : public host::testing::HostTest {
 protected:
  ~TopolRange() override { host::cam::set_part_kernel_scale(1.0); }
};

TEST_F(TopolRange, CubeDistancesClosestPointsAndInsideInPartAndKernelUnits) {
  const tag_t cube = make_cube(10);
  struct Case {
    Vec3 point;
    double distance;
    bool inside;
    bool has_closest;
    Vec3 closest;
  };
  const Case cases[] = {
      {{5, 5, 8}, 2, true, true, {5, 5, 10}},        // nearer the top than any side
      {{1, 1, 1}, 1, true, false, {}},               // three faces equally near
      {{5, 5, 13}, 3, false, true, {5, 5, 10}},      // above the top
      {{13, 14, 5}, 5, false, true, {10, 10, 5}},    // off an edge
      {{13, 14, 22}, 13, false, true, {10, 10, 10}}, // off a corner
      {{-1, 5, 5}, 1, false, true, {0, 5, 5}},
      {{5, 5, 10}, 0, false, true, {5, 5, 10}},  // on the top: no side
      {{9.5, 0.25, 5}, 0.25, true, true, {9.5, 0, 5}},
  };
  for (const double scale : {1.0, 10.0}) {
    host::cam::set_part_kernel_scale(scale);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " at " << c.point.x << " " << c.point.y << " "
                                      << c.point.z);
      const double kernel[3] = {c.point.x * scale, c.point.y * scale, c.point.z * scale};
      double distance = -1, closest[3] = {0, 0, 0};
      bool inside = !c.inside;
      ASSERT_EQ(KJ_TOPOL_range_vector(cube, kernel, &distance, closest, &inside), 0);
      EXPECT_NEAR(distance, c.distance * scale, 1e-9);
      EXPECT_NEAR(distance, std::fabs(cube_signed_distance(c.point, 10)) * scale, 1e-9);
      EXPECT_EQ(inside, c.inside);
      if (c.has_closest) {
        EXPECT_NEAR(closest[0], c.closest.x * scale, 1e-9);
        EXPECT_NEAR(closest[1], c.closest.y * scale, 1e-9);
        EXPECT_NEAR(closest[2], c.closest.z * scale, 1e-9);
      }
    }
  }
}

TEST_F(TopolRange, InsideTestAgreesWithTheBoxOnAGridOfPoints) {
  // Points on the grid lie in the planes of faces and edges: rays that graze
  // an outline give way to others.
  const tag_t cube = make_cube(4);
  for (int i = -1; i <= 5; ++i)
    for (int j = -1; j <= 5; ++j)
      for (int k = -1; k <= 5; ++k) {
        const Vec3 p{double(i), double(j), double(k)};
        const double point[3] = {p.x, p.y, p.z};
        double distance = 0;
        bool inside = false;
        ASSERT_EQ(KJ_TOPOL_range_vector(cube, point, &distance, nullptr, &inside), 0);
        const double expected = cube_signed_distance(p, 4);
        EXPECT_NEAR(inside ? -distance : distance, expected, 1e-9) << i << " " << j << " " << k;
      }
}

TEST_F(TopolRange, APocketIsNeitherMaterialNorFace) {
  // A block 0..100 x 0..100 x 0..50, a pocket 40..60 x 40..60 down to 20.
  const host::testing::SampleBox box = host::testing::make_sample_box({0, 0, 0}, {100, 100, 50}, "BLOCK");
  std::vector<tag_t> faces = host::testing::add_sample_pocket(box, {40, 40, 20}, {60, 60, 50}, "POCKET");
  faces.insert(faces.end(), box.faces.begin(), box.faces.end());
  const tag_t body = host::testing::make_sample_body(faces, "POCKETED");
  struct Case {
    Vec3 point;
    double distance;
    bool inside;
  };
  const Case cases[] = {
      {{50, 50, 55}, std::sqrt(125.0), false},  // over the pocket: its rim, not the top's plane
      {{50, 50, 30}, 10, false},                // in the pocket: floor and walls 10 away
      {{50, 45, 30}, 5, false},                 // nearer a wall
      {{20, 20, 30}, 20, true},                 // in the material beside it
      {{50, 50, 10}, 10, true},                 // under its floor
      {{70, 50, 45}, 5, true},                  // between its wall and the top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << " " << c.point.y << " " << c.point.z);
    const double point[3] = {c.point.x, c.point.y, c.point.z};
    double distance = 0;
    bool inside = !c.inside;
    ASSERT_EQ(KJ_TOPOL_range_vector(body, point, &distance, nullptr, &inside), 0);
    EXPECT_NEAR(distance, c.distance, 1e-9);
    EXPECT_EQ(inside, c.inside);
  }
}

TEST_F(TopolRange, RefusesWhatIsNoBodyAnOccurrenceAndPointsThatAreNotFinite) {
  const tag_t cube = make_cube(10);
  const double point[3] = {5, 5, 5};
  double distance = -7;
  bool inside = false;
  EXPECT_EQ(KJ_TOPOL_range_vector(NULL_TAG, point, &distance, nullptr, &inside), 1);
  EXPECT_EQ(KJ_TOPOL_range_vector(host::geom::find(cube)->members[0], point, &distance, nullptr, &inside), 1);
  EXPECT_EQ(KJ_TOPOL_range_vector(host::geom::create_occurrence(cube), point, &distance, nullptr, &inside), 1);
  const double nan_point[3] = {std::nan(""), 5, 5};
  EXPECT_EQ(KJ_TOPOL_range_vector(cube, nan_point, &distance, nullptr, &inside), 1);
  EXPECT_EQ(KJ_TOPOL_range_vector(cube, nullptr, &distance, nullptr, &inside), 1);
  EXPECT_EQ(distance, -7) << "nothing written";
  EXPECT_FALSE(inside);
}

TEST_F(TopolRange, APlanarFacesHoleIsNoPartOfIt) {
  // The prism's top face: a square 40 wide round a hexagonal hole of radius
  // 10 at height 20. Above the hole's centre the nearest point is on the
  // hole's rim (an edge's middle, 10 cos 30 from the centre), not the foot.
  const host::testing::SamplePrism prism = host::testing::make_sample_prism(6, {0, 0, 0}, 10, 0, 20, "P");
  Vec3 closest;
  const double apothem = 10 * std::cos(3.141592653589793 / 6);
  EXPECT_NEAR(host::geom::face_closest_point(prism.top, {0, 0, 21}, &closest), std::hypot(1.0, apothem), 1e-9);
  EXPECT_NEAR(std::hypot(closest.x, closest.y), apothem, 1e-9);
  EXPECT_NEAR(closest.z, 20, 1e-12);
  // Over the face itself: the foot.
  EXPECT_NEAR(host::geom::face_closest_point(prism.top, {15, 15, 23}, &closest), 3, 1e-12);
  EXPECT_NEAR(closest.x, 15, 1e-12);
  // KI_clpten measures faces the same way.
  tag_t nearest = NULL_TAG;
  double distance = 0;
  const double above_hole[3] = {0, 0, 21};
  ASSERT_EQ(KI_clpten({prism.top}, above_hole, &nearest, &distance), 0);
  EXPECT_NEAR(distance, std::hypot(1.0, apothem), 1e-9);
  EXPECT_EQ(host::geom::face_closest_point(NULL_TAG, {0, 0, 0}, &closest), std::numeric_limits<double>::max());
}

// ---- the simulation's part -----------------------------------------------------------------

class SimulationPart : public host::testing::HostTest {
 protected:
  SimulationPart() {
    const double lower[3] = {0, 0, 0}, upper[3] = {10, 10, 20};
    model = MKTK_CreateModel(nullptr, lower, upper, 10, 1.0);
  }
  ~SimulationPart() override { MKTK_DeleteModel(model); }
  MKTK_model_s* model = nullptr;
};

TEST_F(SimulationPart, FacetsAddedTurnedRoundOrRefused) {
  std::unique_ptr<MKTK_component_s, void (*)(MKTK_component_s*)> component(MKTK_CreateComponent(),
                                                                         MKTK_DeleteComponent);
  MKTK_geometry_s* geometry = MKTK_CreateGeometry(component.get());
  ASSERT_NE(geometry, nullptr);
  const double vertices[12] = {0, 0, 3, 10, 0, 3, 10, 10, 3, 0, 10, 3};
  const int facets[6] = {0, 1, 2, 0, 2, 3};
  const int outside[6] = {0, 1, 2, 0, 2, 4};
  // Refused: an index outside the vertices, null arrays, a negative count.
  EXPECT_EQ(MKTK_AddZQFacets(geometry, 2, outside, 4, vertices, nullptr, false, 200), 1);
  EXPECT_EQ(MKTK_AddZQFacets(geometry, 2, nullptr, 4, vertices, nullptr, false, 200), 1);
  EXPECT_EQ(MKTK_AddZQFacets(geometry, -1, facets, 4, vertices, nullptr, false, 200), 1);
  EXPECT_EQ(MKTK_AddZQFacets(nullptr, 2, facets, 4, vertices, nullptr, false, 200), 1);
  EXPECT_TRUE(geometry->triangles.empty());
  EXPECT_TRUE(geometry->additions.empty());
  // Turned round: the second and third corner change places.
  ASSERT_EQ(MKTK_AddZQFacets(geometry, 2, facets, 4, vertices, nullptr, true, 200), 0);
  ASSERT_EQ(geometry->triangles.size(), 18u);
  EXPECT_EQ(std::vector<float>(geometry->triangles.begin(), geometry->triangles.begin() + 9),
            (std::vector<float>{0, 0, 3, 10, 10, 3, 10, 0, 3}));
  ASSERT_EQ(geometry->additions.size(), 1u);
  EXPECT_EQ(geometry->additions[0].facets, 2);
  EXPECT_TRUE(geometry->additions[0].reversed);
  EXPECT_EQ(geometry->additions[0].option, 200);
  MKTK_SetGeomType(geometry, 1);
  // Handed to the model: its facets join the part heights and it is the model's.
  EXPECT_FALSE(MKTK_HasPart(model));
  const MKTK_component_s* handed = component.get();
  MKTK_AddPart(model, component.release());
  double height = 0;
  ASSERT_TRUE(MKTK_AskPartHeight(model, 4, 4, &height));
  EXPECT_NEAR(height, 3, 1e-6);
  ASSERT_EQ(host::cam::simulation_part_components(model).size(), 1u);
  EXPECT_EQ(host::cam::simulation_part_components(model)[0], handed);
  EXPECT_EQ(handed->geometries[0]->type, 1);
  // A component without a model is deleted (nothing leaks), a null one ignored.
  MKTK_AddPart(nullptr, MKTK_CreateComponent());
  MKTK_AddPart(model, static_cast<MKTK_component_s*>(nullptr));
  EXPECT_EQ(host::cam::simulation_part_components(model).size(), 1u);
  // The part's facets come back as given, one vertex per corner.
  host::PoolGuard pool("part facets");
  MKTK_facet_mesh_s mesh;
  ASSERT_EQ(MKTK_GetZQPartFac(model, pool.get(), &mesh), 2);
  EXPECT_EQ(mesh.vertex_count, 6);
  EXPECT_EQ(mesh.vertices[3], 10.0f);
  EXPECT_EQ(mesh.vertices[4], 10.0f);
  EXPECT_EQ(mesh.facet_vertices[5], 5);
  EXPECT_NEAR(std::fabs(mesh.normals[2]), 1.0f, 1e-6);
  const double lower[3] = {0, 0, 0}, upper[3] = {1, 1, 1};
  MKTK_model_s* bare = MKTK_CreateModel(nullptr, lower, upper, 10, 1.0);
  EXPECT_EQ(MKTK_GetZQPartFac(bare, pool.get(), &mesh), 0);
  EXPECT_EQ(mesh.facet_count, 0);
  MKTK_DeleteModel(bare);
}

TEST_F(SimulationPart, SolidsFacetedOneSetPerBodyWithFaces) {
  const tag_t cube = make_cube(10);
  const tag_t faceless = host::geom::create_face(Surface::plane({0, 0, 0}, Frame{}, 0, 1, 0, 1));
  const tag_t bodies[2] = {cube, faceless};
  std::vector<SIM_KIM_facet_set_s> sets;
  ASSERT_EQ(SIM_KIM_facet_solids(bodies, 2, 0.01, &sets), 0);
  ASSERT_EQ(sets.size(), 1u) << "a tag that is no body has no faces: no set";
  EXPECT_EQ(sets[0].facet_count(), 12);
  EXPECT_EQ(sets[0].type, 0);
  EXPECT_EQ(sets[0].vertices.size(), 3u * 3u * 12u);
  for (const double tolerance : {0.0, -1.0, std::nan("")}) {
    EXPECT_EQ(SIM_KIM_facet_solids(bodies, 2, tolerance, &sets), 1);
    EXPECT_TRUE(sets.empty());
  }
}

}  // namespace topol_range_tests
