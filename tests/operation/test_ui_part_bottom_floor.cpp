// The part surface, bottom surface and floor plane dialog: planes aligned
// with the WCS, faces picked or named (a floor's face must be planar), the
// ZC plane, the plane constructor, sensitivities by selection type, the
// Information lines, and Back or Cancel leaving the caller's values alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/geom/xform.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/transcript.hpp"
#include "host_test.hpp"
#include "operation/ui_part_bottom_floor.hpp"
#include "platform/vector.hpp"
#include "sample_setup.hpp"

namespace part_bottom_floor_tests {

using host::geom::TempDisplay;
using host::geom::Vec3;

// The values the dialog takes in and hands back through the same pointers. With these defaults a
// part surface dialog starts at None, and a test that sets just the type to a plane gets one
// through the origin with its normal along +Z.
struct Outputs {
  int type = 0;
  unsigned face = 0;
  double point[3] = {};
  double normal[3] = {0, 0, 1};
};

// Opens the dialog on the sample's FLOOR_FINISH operation and answers it from steps queued in ui.
// The steps have to be queued before run(), which returns once the dialog has closed; anything to
// be seen while it is open is checked in a ui.run step.
class PlaneDialog : public host::testing::HostTest {
 protected:
  host::testing::SampleSession sample;
  // Refers into sample, so it has to stay declared after it.
  const host::testing::SamplePart& part = sample.part();

  // Returns the dialog's answer: -2 for OK, -3 for Cancel, -4 for Back.
  int run(int kind, Outputs& out) {
    return CUI_part_bottom_floor_dialog(sample.objects().floor_finish, kind, &out.type, &out.face, out.point,
                                        out.normal);
  }
  // The record of the dialog opened last, still readable after it has closed.
  const host::DialogRecord& last() const { return ui.dialogs().back(); }
  // The temporary planes on the screen now.
  static std::vector<TempDisplay> planes() {
    // Returns copies, so a snapshot taken during the dialog survives the removal of the planes
    // when it closes.
    std::vector<TempDisplay> out;
    for (const TempDisplay& t : host::geom::temp_displays())
      if (t.kind == TempDisplay::Kind::Plane) out.push_back(t);
    return out;
  }
  static void expect_vec(const double v[3], Vec3 want, const char* what) {
    EXPECT_NEAR(v[0], want.x, 1e-9) << what;
    EXPECT_NEAR(v[1], want.y, 1e-9) << what;
    EXPECT_NEAR(v[2], want.z, 1e-9) << what;
  }
};

// Point and normal are both normalised to the axis. For the first case, normal (0,0,-1) at (3,4,5)
// turns into (0,0,1) at (0,0,5): the direction is flipped to the positive axis and the point keeps
// just its coordinate along it. In the second, the length of (0,2,0) is reduced to 1 as well.
TEST_F(PlaneDialog, APlaneAlongAWcsAxisIsShownOnThatAxisThroughTheProjectedPoint) {
  struct Case {
    const char* what;
    Vec3 normal;
    Vec3 point;
    Vec3 shown_point, shown_normal;
    // A plane along Z puts its height here, 5 in the first case; one along X or Y leaves 0.
    double zc;  // the ZC field after alignment
  };
  const Case cases[] = {
      {"-Z shown as +Z, its height the ZC value", {0, 0, -1}, {3, 4, 5}, {0, 0, 5}, {0, 0, 1}, 5},
      {"along Y", {0, 2, 0}, {3, 4, 5}, {0, 4, 0}, {0, 1, 0}, 0},
      {"along -X", {-1, 0, 0}, {3, 4, 5}, {3, 0, 0}, {1, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    Outputs out;
    out.type = CUI_PLANE_TYPE_PLANE;
    c.point.to(out.point);
    c.normal.to(out.normal);
    std::vector<TempDisplay> shown;
    // Queued ahead of OK, because the temporary plane is gone once the dialog has closed.
    ui.run("the plane shown", [&] { shown = planes(); });
    ui.ok();
    EXPECT_EQ(run(CUI_PLANE_PART_SURFACE, out), -2) << c.what;
    ASSERT_EQ(shown.size(), 1u) << c.what;
    // For unit vectors the product is 1 just when both point the same way, so a normal left at -Z
    // would give -1 and fail.
    EXPECT_NEAR(platform::dot(shown[0].frame.z, c.shown_normal), 1.0, 1e-12) << c.what;
    EXPECT_DOUBLE_EQ(shown[0].scale, 0.3);
    EXPECT_EQ(out.type, CUI_PLANE_TYPE_PLANE) << c.what;
    expect_vec(out.point, c.shown_point, c.what);
    expect_vec(out.normal, c.shown_normal, c.what);
    // The field shows whole heights without decimals, hence the cast: 5.0 is compared as "5".
    EXPECT_EQ(last().closed("ZC Plane   =  ")->value, std::to_string(static_cast<int>(c.zc))) << c.what;
    EXPECT_EQ(last().closed("Selection Type")->value, "Generic Plane") << c.what;
    EXPECT_TRUE(planes().empty()) << c.what << ": the plane goes with the dialog";
  }

  // Within the number tolerance a normal counts as along Z; beyond it the plane is oblique.
  for (double tolerance : {1e-3, 1e-10}) {
    // Set before the dialog opens, as the alignment is decided with the tolerance then in force.
    // The normal (0.0001, 0, 1) lies within 1e-3 of Z and is snapped, so its X becomes 0; with
    // 1e-10 it is oblique and keeps 0.0001.
    host::geom::set_tolerances(host::geom::kDefaultLengthTolerance, tolerance);
    Outputs near_z;
    near_z.type = CUI_PLANE_TYPE_PLANE;
    Vec3{0.0001, 0, 1}.to(near_z.normal);
    ui.ok();
    run(CUI_PLANE_PART_SURFACE, near_z);
    EXPECT_EQ(near_z.normal[0], tolerance > 1e-4 ? 0.0 : 0.0001) << tolerance;
  }
  // The tolerances are global, so they go back to their defaults before the next part of the test.
  host::geom::set_tolerances(host::geom::kDefaultLengthTolerance, host::geom::kDefaultNumberTolerance);

  // The WCS moved: the point goes onto its Z axis, the height measured from its origin.
  host::geom::set_work_wcs(host::geom::Wcs{{0, 0, 10}, {}});
  Outputs out;
  out.type = CUI_PLANE_TYPE_PLANE;
  // With the WCS origin at Z 10, a point at Z 5 has height 5 - 10 = -5 in the field, while the
  // point handed back stays in absolute coordinates as (0,0,5).
  Vec3{3, 4, 5}.to(out.point);
  ui.ok();
  run(CUI_PLANE_BOTTOM_SURFACE, out);
  expect_vec(out.point, {0, 0, 5}, "moved WCS");
  EXPECT_EQ(last().closed("ZC Plane   =  ")->value, "-5");
}

TEST_F(PlaneDialog, AnObliquePlaneIsShownAtOnceWhenGivenButFromTheConstructorOnlyOnDisplay) {
  Outputs given;
  given.type = CUI_PLANE_TYPE_PLANE;
  Vec3{1, 1, 1}.to(given.normal);
  std::size_t shown_given = 0;
  ui.run("shown", [&] { shown_given = planes().size(); }).ok();
  run(CUI_PLANE_PART_SURFACE, given);
  EXPECT_EQ(shown_given, 1u);
  // No unit length is forced on a given oblique normal: (1,1,1) comes back as it went in.
  expect_vec(given.normal, {1, 1, 1}, "an oblique normal stays as given");

  Outputs out;
  // 99 can't be mistaken for a measured count: if the first step never ran, the check for 0 would
  // fail.
  std::size_t before_display = 99, after_display = 0;
  ui.set("Selection Type", "Generic Plane");
  // Choosing Generic Plane opens the plane constructor, and these two lines answer its requests
  // for an origin and a direction.
  ui.script("point 1 2 3\nvector 1 0 1");
  ui.run("held, not shown", [&] { before_display = planes().size(); });
  ui.press("Display");
  ui.run("shown", [&] { after_display = planes().size(); });
  ui.ok();
  EXPECT_EQ(run(CUI_PLANE_PART_SURFACE, out), -2);
  EXPECT_EQ(before_display, 0u);
  EXPECT_EQ(after_display, 1u);
  EXPECT_EQ(out.type, CUI_PLANE_TYPE_PLANE);
  // The type is a plane, yet face carries a tag: here it names the plane entity the constructor
  // made.
  EXPECT_NE(out.face, 0u) << "the constructor's plane is handed back";
  expect_vec(out.point, {1, 2, 3}, "constructor point");
  // The constructor does bring its vector to unit length: (1,0,1) becomes 0.7071 in X, unlike a
  // normal given by the caller.
  EXPECT_NEAR(out.normal[0], std::sqrt(0.5), 1e-12);
  EXPECT_EQ(ui.picks().front().cue, "Part Surface Plane: Specify origin");
}

TEST_F(PlaneDialog, AFloorTakesPlanarFacesOnlyAndOffersNoNone) {
  Outputs out;
  // A hole's face is not planar, so the floor refuses it with a message and holds nothing.
  ui.pick("HOLE_1");
  ui.run("nothing held", [&] { EXPECT_FALSE(host::geom::is_highlighted(part.holes[0])); });
  // With no face held, OK does not close the dialog but raises an error. Once that is answered the
  // script can go on to pick TOP.
  ui.ok().expect("Error").answer("OK");  // refused: no face
  ui.pick("TOP");
  ui.run("held", [&] { EXPECT_TRUE(host::geom::is_highlighted(part.top)); });
  ui.ok();
  EXPECT_EQ(run(CUI_PLANE_FLOOR, out), -2);
  ASSERT_GE(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{"Selected face is not planar."});
  EXPECT_EQ(ui.messages()[1].lines, std::vector<std::string>{"No face specified"});
  EXPECT_EQ(out.type, CUI_PLANE_TYPE_FACE);
  EXPECT_EQ(out.face, part.top);
  EXPECT_EQ(last().title, "##02Floor");
  EXPECT_EQ(last().help_context, "UI_CAM_FLOOR");
  EXPECT_EQ(last().shown("Selection Type")->choices,
            (std::vector<std::string>{"Face", "Generic Plane", "ZC Plane"}));
  EXPECT_FALSE(host::geom::is_highlighted(part.top)) << "highlights go with the dialog";

  // A part surface starts at None and offers it.
  Outputs none;
  ui.ok();
  run(CUI_PLANE_PART_SURFACE, none);
  EXPECT_EQ(last().shown("Selection Type")->value, "None");
  // None is the last choice of a part surface; the floor's list above ends with ZC Plane.
  EXPECT_EQ(last().shown("Selection Type")->choice_bitmaps.back(), "no_plane");
  EXPECT_EQ(none.type, CUI_PLANE_TYPE_NONE);
}

TEST_F(PlaneDialog, ATypedFaceNameMustNameAFace) {
  Outputs out;
  out.type = CUI_PLANE_TYPE_FACE;
  out.face = part.top;
  // A failed lookup leaves the face already held in place, which the next step checks by its
  // highlight.
  ui.set("Face Name", "NO_SUCH_FACE").answer("OK");
  ui.run("the held face stays", [&] { EXPECT_TRUE(host::geom::is_highlighted(part.top)); });
  ui.set("Face Name", "POCKET_FLOOR");
  // One face is held at a time: naming POCKET_FLOOR takes the highlight from TOP.
  ui.run("the named face held", [&] {
    EXPECT_TRUE(host::geom::is_highlighted(part.pocket_floor));
    EXPECT_FALSE(host::geom::is_highlighted(part.top));
  });
  ui.ok();
  EXPECT_EQ(run(CUI_PLANE_BOTTOM_SURFACE, out), -2);
  EXPECT_EQ(ui.messages().front().title, "Error");
  EXPECT_EQ(ui.messages().front().lines, std::vector<std::string>{"Face Name invalid."});
  EXPECT_EQ(out.face, part.pocket_floor);
  EXPECT_EQ(last().closed("Face Name")->value, "") << "the field is cleared";

  // A name typed without Enter is looked up by OK: refused, then OK with the held face.
  Outputs typed;
  typed.type = CUI_PLANE_TYPE_FACE;
  typed.face = part.top;
  // Writes the text straight into the Face Name item, so no Enter is reported and the name is
  // still unchecked when OK comes.
  ui.run("type without Enter", [] { mtSetItemText(host::open_dialogs().back(), 2, "NO_SUCH_FACE"); });
  // The first OK looks up the typed name and is refused, the answer closes the error, and the
  // second OK closes the dialog with TOP still held.
  ui.ok().answer("OK").ok();
  EXPECT_EQ(run(CUI_PLANE_PART_SURFACE, typed), -2);
  EXPECT_EQ(last().refusals, 1);
  EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{"Face Name invalid."});
  EXPECT_EQ(typed.face, part.top);

  // A floor refuses a named face that is not planar.
  Outputs floor;
  // Two errors in a row: HOLE_2 is found but is not planar, then OK finds no face held. Cancel is
  // needed to leave, hence -3.
  ui.set("Face Name", "HOLE_2").answer("OK").ok().answer("OK").cancel();
  EXPECT_EQ(run(CUI_PLANE_FLOOR, floor), -3);
  // Messages of the earlier runs in this test are still in the list, so the last two are counted
  // from its end.
  const std::size_t n = ui.messages().size();
  EXPECT_EQ(ui.messages()[n - 2].lines, std::vector<std::string>{"Selected face is not planar."});
  EXPECT_EQ(ui.messages()[n - 1].lines, std::vector<std::string>{"No face specified"});
}

TEST_F(PlaneDialog, BackAndCancelLeaveTheCallersValuesAsTheyWere) {
  for (const char* step : {"cancel", "back"}) {
    Outputs out;
    out.type = CUI_PLANE_TYPE_PLANE;
    Vec3{7, 8, 9}.to(out.point);
    // An arbitrary tag, there to show that the caller's value is not touched.
    out.face = 4242;
    // Picking TOP changes what the dialog holds before it is left, so a value written back too
    // early would show up in the checks below.
    ui.pick("TOP").script(step);
    const int answer = run(CUI_PLANE_PART_SURFACE, out);
    EXPECT_EQ(answer, std::string(step) == "cancel" ? -3 : -4);
    EXPECT_EQ(out.type, CUI_PLANE_TYPE_PLANE) << step;
    EXPECT_EQ(out.face, 4242u) << step;
    expect_vec(out.point, {7, 8, 9}, step);
    expect_vec(out.normal, {0, 0, 1}, step);
    EXPECT_TRUE(planes().empty()) << step;
    EXPECT_FALSE(host::geom::is_highlighted(part.top)) << step;
  }
}

TEST_F(PlaneDialog, SensitivitiesFollowTheSelectionType) {
  struct Case {
    const char* type;
    bool face_name, zc, display, information;
  };
  const Case cases[] = {
      {"Face", true, false, false, false},
      {"ZC Plane", false, true, true, true},
      {"None", false, false, false, false},
  };
  for (const Case& c : cases) {
    Outputs out;
    // Cancel comes right after the choice, so the record of the closed dialog shows the
    // sensitivities that the choice alone has set.
    ui.set("Selection Type", c.type).cancel();
    run(CUI_PLANE_PART_SURFACE, out);
    const host::DialogRecord& d = last();
    EXPECT_EQ(d.closed("Face Name")->sensitive, c.face_name) << c.type;
    EXPECT_EQ(d.closed("ZC Plane   =  ")->sensitive, c.zc) << c.type;
    EXPECT_EQ(d.closed("Display")->sensitive, c.display) << c.type;
    EXPECT_EQ(d.closed("Information")->sensitive, c.information) << c.type;
  }
  // Display comes on once a face is held; a generic plane offers Display and Information.
  Outputs out;
  // The same type as the first case, where Display was off with no face held; picking TOP is what
  // turns it on.
  ui.set("Selection Type", "Face").pick("TOP").cancel();
  run(CUI_PLANE_PART_SURFACE, out);
  EXPECT_TRUE(last().closed("Display")->sensitive);
  // Cancel left out unchanged, so its type has to be set here for the dialog to open on a generic
  // plane.
  out.type = CUI_PLANE_TYPE_PLANE;
  ui.cancel();
  run(CUI_PLANE_PART_SURFACE, out);
  EXPECT_TRUE(last().shown("Information")->sensitive);
  // The normal is the default +Z, but the dialog still opens as Generic Plane, so the ZC field
  // stays off.
  EXPECT_FALSE(last().shown("ZC Plane   =  ")->sensitive);
}

TEST_F(PlaneDialog, InformationListsTheZcPlane) {
  Outputs out;
  // The type has to be chosen first, because the ZC field and Information are insensitive until
  // then.
  ui.set("Selection Type", "ZC Plane").set("ZC Plane   =  ", "12").press("Information").ok();
  EXPECT_EQ(run(CUI_PLANE_FLOOR, out), -2);
  const std::vector<std::string> expected = {
      "Floor Plane", LISTWIN_kSeparator, "Point  X = 0.000000  Y = 0.000000  Z = 12.000000", LISTWIN_kSeparator,
      "Normal  I = 0.000000  J = 0.000000  K = 1.000000"};
  EXPECT_EQ(host::listing_lines(), expected);
  // ZC Plane is a choice in the dialog and not a type of its own in the result: height 12 comes
  // back as a plane through (0,0,12) with face 0, since no plane entity was made.
  EXPECT_EQ(out.type, CUI_PLANE_TYPE_PLANE);
  EXPECT_EQ(out.face, 0u);
  expect_vec(out.point, {0, 0, 12}, "ZC plane");
  EXPECT_EQ(host::prompt_area(), "Specify ZC Plane or Select Face");
}

TEST_F(PlaneDialog, PlanesMadeInADialogThatDoesNotKeepThemAreDeleted) {
  // Two planes made, the first replaced by the second: OK keeps the second only.
  Outputs out;
  ui.set("Selection Type", "Generic Plane").script("point 0 0 1\nvector 0 0 1");
  ui.set("Selection Type", "Generic Plane").script("point 0 0 2\nvector 0 0 1").ok();
  run(CUI_PLANE_PART_SURFACE, out);
  // Lists the plane entities of the whole part, so a first plane left behind would make the size
  // 2.
  const std::vector<tag_t> planes_made = host::geom::entities_of_type(ENTITY_XFORM, 0);
  ASSERT_EQ(planes_made.size(), 1u);
  EXPECT_EQ(out.face, planes_made[0]);
  // A plane made in a dialog that is cancelled goes with it; the caller's plane stays.
  Outputs cancelled = out;
  ui.set("Selection Type", "Generic Plane").script("point 0 0 3\nvector 0 0 1").cancel();
  EXPECT_EQ(run(CUI_PLANE_PART_SURFACE, cancelled), -3);
  // The same list as before: the plane at Z 3 is gone and the caller's is still there.
  EXPECT_EQ(host::geom::entities_of_type(ENTITY_XFORM, 0), planes_made);
  EXPECT_TRUE(host::geom::exists(out.face));
}

TEST_F(PlaneDialog, ACancelledPlaneConstructorGoesBackToTheHeldFace) {
  Outputs out;
  out.type = CUI_PLANE_TYPE_FACE;
  out.face = part.pocket_floor;
  // This cancel answers the constructor that the choice has just opened, not the dialog itself,
  // which goes on with the next steps.
  ui.set("Selection Type", "Generic Plane").cancel();
  ui.run("the face again", [&] { EXPECT_TRUE(host::geom::is_highlighted(part.pocket_floor)); });
  ui.ok();
  EXPECT_EQ(run(CUI_PLANE_PART_SURFACE, out), -2);
  EXPECT_EQ(out.type, CUI_PLANE_TYPE_FACE);
  // The face is handed back as it came in, so the abandoned constructor has left no trace in the
  // result.
  EXPECT_EQ(out.face, part.pocket_floor);
  EXPECT_EQ(last().shown("Selection Type")->value, "Face");
}

}  // namespace part_bottom_floor_tests
