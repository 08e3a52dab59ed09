/*
 * Checks UI_CAM_plane_contructor through the plane dialog it opens. Each test first queues an
 * answer with ui.builder (true for OK) and often a function that plays the user: it edits the
 * temporary plane, changes the legacy menu state or throws. The call then consumes that answer,
 * and the test looks at the response, the origin and orientation, and at what is left in the host:
 * the plane, the display list, the recording state and the menu words.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/ui_cam_util.hpp"
#include "host/cam/geometry_display.hpp"
#include "host/error.hpp"
#include "host/geom/plane.hpp"
#include "host/journal.hpp"
#include "host/legacy/menu_state.hpp"
#include "host_test.hpp"
#include "platform/vector.hpp"

namespace {

using host::geom::Vec3;

// Starts each test with 7 in menu word 0, a value to recognize when the state is put back, and 0
// in word 1, which leaves the plane display on.
class PlaneConstructor : public host::testing::HostTest {
 protected:
  PlaneConstructor() {
    host::legacy_menu_state()[0] = 7;
    host::legacy_menu_state()[1] = 0;
  }
  // Runs the constructor; `menu` is the caller's array, filled by the call.
  void construct() { UI_CAM_plane_contructor(nullptr, menu, &response, orientation, origin); }

  // The -1 entries show whether the call filled the array: menu[0] must turn into the 7 set above.
  int menu[LEGACY_MENU_STATE_WORDS] = {-1, -1};
  // 0 is neither of the expected answers 3 and 2, so a response that was not written shows.
  int response = 0;
  double orientation[9];
  double origin[3];
  // The dialog functions copy the tag out, so a test can ask about the plane after the call has
  // deleted it.
  tag_t plane = NULL_TAG;
};

TEST_F(PlaneConstructor, OkAnswersTheEditedPlaneShowsItAndDeletesTheTemporaryPlane) {
  const int updates = host::geom::update_count();
  // Filled with a wrong value, so the matrix entries checked below must come from the call.
  std::fill_n(orientation, 9, 5.0);
  ui.builder(true, [&](ZQS::OM::Object* o) {
    plane = static_cast<ZQS::UICOMP::InitData*>(o)->GetObject();
    host::geom::Entity* e = host::geom::find(plane);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->state, ENTITY_STATE_TEMPORARY);
    e->point = {10, 20, 30};
    // Deliberately not of unit length: (0, 0, -2) divided by its length 2 gives (0, 0, -1), hence
    // the -1.0 expected in orientation[8].
    e->vector = {0, 0, -2};
    // The dialog works menus of its own.
    host::legacy_menu_state()[0] = 99;
  });
  construct();
  EXPECT_EQ(response, 3);
  EXPECT_EQ(Vec3::from(origin).x, 10);
  EXPECT_EQ(Vec3::from(origin).z, 30);
  EXPECT_DOUBLE_EQ(orientation[8], -1.0) << "z row is the unit normal";
  // The matrix is stored by rows, x in elements 0 to 2 and z in 6 to 8; a zero product means the
  // two are perpendicular.
  EXPECT_NEAR(platform::dot(Vec3::from(orientation), Vec3::from(orientation + 6)), 0.0, 1e-12);
  ASSERT_EQ(ui.builders().size(), 1u);
  EXPECT_EQ(ui.builders()[0].class_name, "UICOMP_plane_dialog");
  EXPECT_EQ(ui.builders()[0].mode, 3);
  ASSERT_EQ(host::cam_geometry_displays().size(), 1u);
  EXPECT_EQ(host::cam_geometry_displays()[0].geometry, plane);
  EXPECT_DOUBLE_EQ(host::cam_geometry_displays()[0].relative_size, 0.3);
  EXPECT_FALSE(host::geom::exists(plane));
  EXPECT_EQ(host::geom::update_count(), updates) << "deleted without an update";
  EXPECT_TRUE(host::journal().empty()) << "recording is paused for the whole call";
  EXPECT_FALSE(JAM_is_recording_paused());
  EXPECT_EQ(host::legacy_menu_state()[0], 7) << "the caller's menu state is back";
  EXPECT_EQ(menu[0], 7);
}

TEST_F(PlaneConstructor, OtherAnswersGiveZerosAndTheirLegacyResponse) {
  // Word 1 set to 1 suppresses the display, while the answer to OK remains 3.
  host::legacy_menu_state()[1] = 1;
  ui.builder(true);
  construct();
  EXPECT_EQ(response, 3);
  EXPECT_TRUE(host::cam_geometry_displays().empty()) << "the menu state turned the display off";
  ui.builder(false);
  // Nonzero beforehand, so the zero found afterwards shows that the call clears the origin when
  // the answer is not OK.
  std::fill_n(origin, 3, 4.0);
  construct();
  EXPECT_EQ(response, 2);
  EXPECT_EQ(Vec3::from(origin).x, 0.0);
  EXPECT_EQ(orientation[8], 0.0);
  EXPECT_TRUE(host::cam_geometry_displays().empty());
}

// The runtime_error thrown inside the dialog reaches the caller as a severe host::Error, after the
// cleanup. The try block is used instead of EXPECT_THROW because the severity is checked as well.
TEST_F(PlaneConstructor, AnErrorInTheDialogStillDeletesThePlaneAndResumesRecording) {
  ui.builder(true, [&](ZQS::OM::Object* o) {
    plane = static_cast<ZQS::UICOMP::InitData*>(o)->GetObject();
    throw std::runtime_error("the plane dialog failed");
  });
  try {
    construct();
    ADD_FAILURE() << "the error goes on";
  } catch (const host::Error& e) {
    EXPECT_TRUE(e.severe());
  }
  // Shows that the dialog function ran; without this the next check could pass on a tag that was
  // never set.
  EXPECT_NE(plane, NULL_TAG);
  EXPECT_FALSE(host::geom::exists(plane));
  EXPECT_FALSE(JAM_is_recording_paused());
  EXPECT_EQ(response, 0) << "no response on the error path";
}

TEST_F(PlaneConstructor, AnErrorInTheDialogStillGivesTheCallerItsMenuStateBack) {
  ui.builder(true, [&](ZQS::OM::Object*) {
    host::legacy_menu_state()[0] = 99;  // the dialog's own menus
    throw std::runtime_error("the plane dialog failed");
  });
  EXPECT_THROW(construct(), host::Error);
  EXPECT_EQ(host::legacy_menu_state()[0], 7);
}

// With no array there is no word 1 to turn the display off, and this dialog leaves the menu state
// alone, so the 7 stays.
TEST_F(PlaneConstructor, WithoutAMenuStateArrayThePlaneIsStillAskedAndShown) {
  ui.builder(true, [&](ZQS::OM::Object* o) { plane = static_cast<ZQS::UICOMP::InitData*>(o)->GetObject(); });
  UI_CAM_plane_contructor(nullptr, nullptr, &response, orientation, origin);
  EXPECT_EQ(response, 3);
  ASSERT_EQ(host::cam_geometry_displays().size(), 1u) << "no display word: the plane is shown";
  EXPECT_EQ(host::legacy_menu_state()[0], 7) << "nothing saved, nothing restored";
}

// Sets expansion 2 and insertion 1, lets the dialog change them to 4 and 0, and expects 2 and 1
// back. The bit functions take addresses, hence a named variable for each number.
TEST_F(PlaneConstructor, TheCallersListingModeBitsComeBackAfterTheDialogChangedThem) {
  int first = LEGACY_EXPANSION_FIRST_BIT, width = LEGACY_EXPANSION_WIDTH, value = 2;
  mbtin(&first, &width, &value);
  int flag_bit = LEGACY_INSERTION_BIT, one_bit = 1, set = 1;
  mbtin(&flag_bit, &one_bit, &set);
  ui.builder(false, [&](ZQS::OM::Object*) {
    int other = 4;
    int clear = 0;
    mbtin(&first, &width, &other);
    mbtin(&flag_bit, &one_bit, &clear);
  });
  construct();
  int expansion = 0, insertion = 0;
  mbtex(&first, &width, &expansion);
  mbtex(&flag_bit, &one_bit, &insertion);
  EXPECT_EQ(expansion, 2) << "the expansion mode of the calling menu module";
  EXPECT_EQ(insertion, 1) << "its insertion flag";
}

TEST_F(PlaneConstructor, TheSoDebugFlagReportsThePlaneTag) {
  ctx().setDebugFlag("SO", true);
  // The answer is not OK on purpose: the tag is logged whatever the dialog answers.
  ui.builder(false, [&](ZQS::OM::Object* o) { plane = static_cast<ZQS::UICOMP::InitData*>(o)->GetObject(); });
  construct();
  ASSERT_FALSE(ctx().log().empty());
  EXPECT_EQ(ctx().log().back(), "SO plane tag of UICOMP_plane (ui_cam_util) is " + std::to_string(plane));
}

}  // namespace
