// Host stand-ins the avoidance menus use: the interface direction
// constructor, transforms, the CAM plane dialog's own questions and the
// point and direction queries of CAM geometry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geom/vector_ops.hpp"
#include "host/cam/geometry_display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/plane.hpp"
#include "host/geom/update.hpp"
#include "host/geom/xform.hpp"
#include "host/om/object_model.hpp"
#include "host/toolkit/selection.hpp"
#include "host/uifw.hpp"
#include "host_test.hpp"

namespace {

using ::testing::ElementsAre;
using AvoidanceGeometry = host::testing::HostTest;

// Reads exactly three doubles, so the pointer must name at least that many. As a vector the values
// can be compared and printed whole.
std::vector<double> v3(const double* p) { return {p[0], p[1], p[2]}; }

// The answer alone does not say that a direction exists: ok without a default and the zero vector
// both answer -2 yet leave the null tag, so the tag has to be tested as well. Back answers -4 and
// cancel -3, and neither falls back on the default it was offered.
TEST_F(AvoidanceGeometry, DirectionConstructor) {
  struct Case {
    const char* step;
    bool with_default;
    int answer;
    std::vector<double> made;  // empty: none made
  };
  const Case cases[] = {
      {"vector 0 3 0", false, -2, {0, 3, 0}},
      {"ok", true, -2, {1, 0, 0}},
      {"ok", false, -2, {}},
      {"vector 0 0 0", true, -2, {}},
      {"back", true, -4, {}},
      {"cancel", true, -3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.step) + (c.with_default ? " with a default" : ""));
    UI_DIRR_options_s options;
    options.has_default = true;  // init resets it
    UI_DIRR_init_options(&options);
    EXPECT_FALSE(options.has_default);
    // Components 0 and 2 are set here, so the expected (1, 0, 0) also needs init to have left
    // component 1 at zero.
    if (c.with_default) {
      options.has_default = true;
      options.default_vector[0] = 1;
      options.default_vector[2] = 0;
    }
    ui.script(c.step);
    // Starts as something other than the null tag, so a null tag after a refused case was written
    // by the constructor.
    tag_t direction = 99;
    EXPECT_EQ(UI_DIRR_construct("Define Axis", &options, &direction), c.answer);
    if (c.made.empty()) {
      EXPECT_EQ(direction, NULL_TAG);
      continue;
    }
    ASSERT_NE(direction, NULL_TAG);
    double vector[3];
    DIRR_ask_vector(direction, vector);
    EXPECT_EQ(v3(vector), c.made);
    EXPECT_EQ(ui.picks().back().cue, "Define Axis");
  }
}

TEST_F(AvoidanceGeometry, TransformsAndTheirGeometry) {
  const double origin[3] = {1, 2, 3};
  struct Case {
    std::vector<double> x, y;
    double scale;
    int answer;
  };
  // The expected direction is x cross y at unit length: (2, 0, 0) and (0, 5, 0) give (0, 0, 10),
  // hence (0, 0, 1). Parallel axes and a zero axis have no cross product to use, and a scale of
  // zero is refused with the same answer 1.
  const Case cases[] = {
      {{2, 0, 0}, {0, 5, 0}, 1.0, 0},
      {{1, 0, 0}, {1, 1, 0}, 2.0, 0},  // y made perpendicular: z stays (0, 0, 1)
      {{1, 0, 0}, {3, 0, 0}, 1.0, 1},
      {{0, 0, 0}, {0, 1, 0}, 1.0, 1},
      {{1, 0, 0}, {0, 1, 0}, 0.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer * 10 + c.scale);
    tag_t xform = 99;
    EXPECT_EQ(XFORM_create_doubles(NULL_TAG, origin, c.x.data(), c.y.data(), c.scale, &xform), c.answer);
    if (c.answer != 0) {
      EXPECT_EQ(xform, NULL_TAG);
      continue;
    }
    EXPECT_EQ(RM_ask_entity_type(xform), ENTITY_XFORM);
    EXPECT_EQ(XFORM_ask_scale(xform), c.scale);
    double point[3], direction[3];
    CAM_GEOMETRY_TYPE_ask_point(xform, point);
    CAM_GEOMETRY_TYPE_ask_direction(xform, direction);
    EXPECT_THAT(v3(point), ElementsAre(1, 2, 3));
    EXPECT_THAT(v3(direction), ElementsAre(0, 0, 1));
  }
  // Filled with sevens so that the zeros expected below must have been written by the queries.
  double point[3] = {7, 7, 7}, direction[3] = {7, 7, 7};
  CAM_GEOMETRY_TYPE_ask_point(12345, point);
  CAM_GEOMETRY_TYPE_ask_direction(host::geom::create_point({4, 5, 6}), direction);
  EXPECT_THAT(v3(point), ElementsAre(0, 0, 0)) << "a tag that names nothing";
  EXPECT_THAT(v3(direction), ElementsAre(0, 0, 0)) << "a point has no direction";
}

// The CAM plane dialog asks the plane's origin and normal, then the user
// answers it; it always makes a new plane, defaulting to the plane it was given.
TEST_F(AvoidanceGeometry, CamPlaneDialog) {
  struct Case {
    const char* steps;
    bool given;
    int answer;
    std::vector<double> origin, normal;  // of the plane made; empty: none
    std::size_t builders;
  };
  // In the first case (0, 0, -3) comes back at unit length. The second accepts both defaults,
  // which without a given plane come from the work WCS; its plane exists although the builder was
  // cancelled. In the third the zero vector leaves the given plane's normal in force. Leaving at
  // either question, as in the last two, shows no builder and makes no plane.
  const Case cases[] = {
      {"point 0 0 40\nvector 0 0 -3\nbuilder ok", false, UIFW_ANSWER_OK, {0, 0, 40}, {0, 0, -1}, 1},
      {"ok\nok\nbuilder cancel", false, UIFW_ANSWER_CANCEL, {0, 0, 5}, {0, 1, 0}, 1},
      {"ok\nvector 0 0 0\nbuilder ok", true, UIFW_ANSWER_OK, {1, 1, 1}, {1, 0, 0}, 1},
      {"back", false, UIFW_ANSWER_BACK, {}, {}, 0},
      {"point 0 0 1\ncancel", true, UIFW_ANSWER_CANCEL, {}, {}, 0},
  };
  // Moved and tilted away from the absolute frame, so an origin of (0, 0, 5) and a normal of (0,
  // 1, 0) can be recognised as defaults taken from here.
  host::geom::Wcs wcs;
  wcs.origin = {0, 0, 5};
  wcs.axes = host::geom::frame_from_z({0, 1, 0});
  host::geom::set_work_wcs(wcs);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    const tag_t given = c.given ? host::geom::create_plane({1, 1, 1}, {1, 0, 0}) : NULL_TAG;
    // The list of builders grows from case to case, so the count before the dialog is subtracted
    // afterwards.
    const std::size_t builders = ui.builders().size();
    ui.script(c.steps);
    ZQS::UICOMP::InitData* data = ZQS::UICOMP::InitDataFactory::Create(given);
    EXPECT_EQ(UIFW_edit_command(CAM_PLANE_DIALOG_CLASS, data), c.answer);
    // The result has to be read before the data object that holds it is deleted.
    const tag_t made = data->GetObject();
    OM_delete_object(data);
    EXPECT_EQ(ui.builders().size() - builders, c.builders);
    if (c.origin.empty()) {
      // With no plane made, the data still holds the tag it was created with, which may be the
      // null tag.
      EXPECT_EQ(made, given);
      continue;
    }
    ASSERT_NE(made, NULL_TAG);
    EXPECT_NE(made, given);
    double origin[3], normal[3];
    CAM_GEOMETRY_TYPE_ask_point(made, origin);
    CAM_GEOMETRY_TYPE_ask_direction(made, normal);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(origin[i], c.origin[i], 1e-12);
      EXPECT_NEAR(normal[i], c.normal[i], 1e-12);
    }
    if (given != NULL_TAG) {
      CAM_GEOMETRY_TYPE_ask_point(given, origin);
      EXPECT_THAT(v3(origin), ElementsAre(1, 1, 1)) << "the plane given is left as it was";
    }
  }
}

// Logging only marks an object: the plane still exists until the update runs. The null tag in the
// log does not disturb the update, and the plane that was not logged survives it.
TEST_F(AvoidanceGeometry, ObjectsLoggedForDeletionGoAtTheNextUpdate) {
  const tag_t plane = host::geom::create_plane({0, 0, 0}, {0, 0, 1});
  const tag_t kept = host::geom::create_plane({0, 0, 1}, {0, 0, 1});
  UPDATE_log_object_to_delete(plane);
  UPDATE_log_object_to_delete(NULL_TAG);
  EXPECT_TRUE(host::geom::exists(plane));
  UPDATE_do_update();
  EXPECT_FALSE(host::geom::exists(plane));
  EXPECT_TRUE(host::geom::exists(kept));
}

}  // namespace
