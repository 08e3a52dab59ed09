// Point, vector, line and plane pickers on the scripted graphics window.
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/ui_cam_picker.hpp"
#include "host/geom/display.hpp"
#include "host/toolkit/dialog.hpp"
#include "host_test.hpp"

namespace {

using host::geom::DisplayRecord;
using host::geom::Vec3;
using host::testing::HostTest;
using ::testing::ElementsAre;

// Runs the picker functions against answers queued in advance on ui. Each queued answer, such as
// point, back or cancel, is used up in order by the next dialog or pick, so a script must follow
// the order in which the picker asks. The tests then check the returned code, the output arrays
// and what the host logged: picks, dialogs, messages, prompts and displayed records. The answer
// codes differ between functions, so a number seen in one test must not be carried over to
// another.
class PickerTest : public HostTest {
 protected:
  // Scans the whole display log, which keeps growing until it is cleared, so a test that calls a
  // picker repeatedly has to clear it between calls. Each comparison adds 0 or 1 to the count.
  static int count(DisplayRecord::Kind kind) {
    int n = 0;
    for (const auto& r : host::geom::display_log()) n += r.kind == kind;
    return n;
  }
};

// Compares with a tolerance because normalised components such as 0.6 and 0.8 have no exact binary
// form.
void expect_point(const double p[3], double x, double y, double z) {
  EXPECT_NEAR(p[0], x, 1e-12);
  EXPECT_NEAR(p[1], y, 1e-12);
  EXPECT_NEAR(p[2], z, 1e-12);
}

TEST_F(PickerTest, PointAnswersFollowTheDialogs) {
  double p[3] = {1, 1, 1};
  ui.point(4, 5, 6).back().cancel().pick("P1");
  host::geom::create_point({0, 0, 0}, "P1");
  EXPECT_EQ(UI_CAM_get_point(p, "Specify point"), -2);
  expect_point(p, 4, 5, 6);
  EXPECT_EQ(UI_CAM_get_point(p, "Specify point"), -4);
  EXPECT_EQ(UI_CAM_get_point(p, "Specify point"), -3);
  // P1 lies at the origin, yet p still holds 4, 5, 6 afterwards: this answer is 0 rather than -2
  // and writes no coordinates.
  EXPECT_EQ(UI_CAM_get_point(p, "Specify point"), 0);
  expect_point(p, 4, 5, 6);
}

TEST_F(PickerTest, LocationDataAnswersOkWithTheGivenPoint) {
  double p[3] = {1, 2, 3};
  UIPOS_location_s location;
  // The plain ok carries no coordinates, so the point that comes back can only be the one p held
  // before the call.
  ui.ok().back();
  EXPECT_EQ(UI_CAM_get_point_loc_data(p, "Locate", &location), -2);
  expect_point(p, 1, 2, 3);
  expect_point(location.reference, 1, 2, 3);
  EXPECT_EQ(location.mode, 3);
  EXPECT_EQ(UI_CAM_get_point_loc_data(p, "Locate", &location), -4);
}

TEST_F(PickerTest, SmartPointExtractsAPickedPlainPoint) {
  tag_t plain = host::geom::create_point({1, 2, 3}, "P1");
  ui.pick("P1").point(7, 8, 9).cancel();
  tag_t got = UI_CAM_get_smart_point(NULL_TAG, "Pick", nullptr);
  ASSERT_NE(got, NULL_TAG);
  // Picking an ordinary point returns a new smart point extracted from it, not the tag of the
  // picked point.
  EXPECT_NE(got, plain);
  EXPECT_TRUE(SMART_is_smart_object(got));
  EXPECT_EQ(host::geom::find(got)->update_option, 2);
  tag_t made = UI_CAM_get_smart_point(plain, nullptr, nullptr);
  EXPECT_TRUE(SMART_is_smart_object(made));
  // The third queued answer is the cancel, which yields no point at all.
  EXPECT_EQ(UI_CAM_get_smart_point(NULL_TAG, nullptr, nullptr), NULL_TAG);
}

// Without options of its own a smart point is asked with existing points
// allowed, a smart point made and the dialog shown; given options are kept
// as they are (the tool-placement picker hands its own down this way).
TEST_F(PickerTest, SmartPointOptionsDefaultOrGiven) {
  const POINT_options_s defaults = UI_CAM_smart_point_options(nullptr);
  EXPECT_TRUE(defaults.allow_existing);
  EXPECT_TRUE(defaults.create_smart);
  EXPECT_TRUE(defaults.show_dialog);
  EXPECT_FALSE(defaults.repeat);
  POINT_options_s given;
  // Fills every field first, so only the three set below are deliberate. The defaults leave
  // allow_existing and create_smart false, while the picker's own options have both true; that
  // difference shows whether the given options were kept.
  POINT_ask_default_options(&given);
  given.cue = "Own cue";
  given.repeat = true;
  given.show_dialog = false;
  const POINT_options_s kept = UI_CAM_smart_point_options(&given);
  EXPECT_EQ(kept.cue, "Own cue");
  EXPECT_TRUE(kept.repeat);
  EXPECT_FALSE(kept.allow_existing);
  EXPECT_FALSE(kept.create_smart);
  EXPECT_FALSE(kept.show_dialog);
}

TEST_F(PickerTest, DumbVectorMapsTheAnswers) {
  double v[3] = {0, 0, 1};
  int option = 4;
  ui.vector(1, 0, 0).back().cancel();
  // This function has its own codes: 3 for a vector, 1 for back and 2 for cancel, where the point
  // picker gives -2, -4 and -3.
  EXPECT_EQ(UI_CAM_get_dumb_vector("Vector", v, &option), 3);
  expect_point(v, 1, 0, 0);
  EXPECT_EQ(UI_CAM_get_dumb_vector("Vector", v, &option), 1);
  EXPECT_EQ(UI_CAM_get_dumb_vector("Vector", v, &option), 2);
}

TEST_F(PickerTest, SmartVectorKeepsTheGivenDirectionForAZeroVector) {
  tag_t line = host::geom::create_line({0, 0, 0}, {1, 0, 0});
  ui.vector(0, 0, 0).vector(0, 2, 0);
  // A zero vector has no direction to build from, so the tag passed in comes back unchanged.
  EXPECT_EQ(UI_CAM_get_smart_vector(line), line);
  // Read before the second call, so the one update belongs to the zero-vector answer alone.
  EXPECT_EQ(host::geom::update_count(), 1);
  tag_t made = UI_CAM_get_smart_vector(line);
  EXPECT_NE(made, line);
  double v[3];
  DIRR_ask_vector(made, v);
  // The length survives: 0, 2, 0 is stored as given and not reduced to a unit vector.
  expect_point(v, 0, 2, 0);
}

TEST_F(PickerTest, SmartVectorEditsACopyOfADirection) {
  tag_t dir = host::geom::create_direction({5, 5, 5}, {1, 0, 0});
  // Counted after dir exists, so a temporary copy left behind by the cancelled call would show up
  // as one entity more.
  std::size_t before = host::geom::entity_count();
  ui.cancel().vector(0, 1, 0);
  EXPECT_EQ(UI_CAM_get_smart_vector(dir), NULL_TAG);
  EXPECT_EQ(host::geom::entity_count(), before);  // the copy is gone
  tag_t edited = UI_CAM_get_smart_vector(dir);
  ASSERT_NE(edited, dir);
  double v[3];
  DIRR_ask_vector(edited, v);
  expect_point(v, 0, 1, 0);
  // The accepted edit must land in the copy only, so the original is read again and still points
  // along x.
  DIRR_ask_vector(dir, v);
  expect_point(v, 1, 0, 0);
}

TEST_F(PickerTest, IjkLimitRefusesAndShowsTheDialogAgain) {
  double v[3] = {0, 0, 1};
  // The script expects three dialogs in a row: the components with 1e19, which is refused, the
  // error message, and the components again with -9.99e18, which is accepted and normalised to -1,
  // 0, 0.
  ui.expect("I,J,K Components").set("I", 1e19).ok();
  ui.expect("I,J,K Dialog Error");
  ui.expect("I,J,K Components").set("I", -9.99e18).set("J", 0).set("K", 0).ok();
  EXPECT_EQ(UI_CAM_get_vector(UI_CAM_VECTOR_IJK, v), -2);
  expect_point(v, -1, 0, 0);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "I,J,K Dialog Error");
  EXPECT_THAT(ui.messages()[0].lines, ElementsAre("I,J,K values exceed the maximum/minimum limits"));
  EXPECT_EQ(ui.dialogs()[0].cue, "Specify I, J, K components in WCS");
}

TEST_F(PickerTest, IjkComponentsAreGivenInWorkCoordinates) {
  // The work axes are turned a quarter about z: work x is absolute y and work y is absolute -x.
  // The absolute vector 0, 3, 0 is therefore shown as I = 3.
  host::geom::Wcs wcs;
  wcs.axes.x = {0, 1, 0};
  wcs.axes.y = {-1, 0, 0};
  host::geom::set_work_wcs(wcs);
  double v[3] = {0, 3, 0};  // work x
  ui.ok();
  EXPECT_EQ(UI_CAM_ask_ijk_vector(v), -2);
  EXPECT_EQ(ui.dialogs()[0].shown("I")->value, "3");
  expect_point(v, 0, 1, 0);
  // Two along work y is -2, 0, 0 in absolute coordinates, which comes back as the unit vector -1,
  // 0, 0.
  ui.set("J", 2).set("I", 0).ok();
  UI_CAM_ask_ijk_vector(v);
  expect_point(v, -1, 0, 0);
  // The cancel must discard the typed K, so v keeps the result of the previous call.
  ui.set("K", 5).cancel();
  EXPECT_EQ(UI_CAM_ask_ijk_vector(v), -3);
  expect_point(v, -1, 0, 0);
}

TEST_F(PickerTest, VectorMethodsAndUnknownMethod) {
  double v[3] = {0, 3, 4};
  // No answer is queued here: an unknown method asks nothing, sets v to the z axis and still
  // reports -2.
  EXPECT_EQ(UI_CAM_get_vector(9, v), -2);
  expect_point(v, 0, 0, 1);
  v[0] = 0, v[1] = 3, v[2] = 4;
  ui.cancel();
  EXPECT_EQ(UI_CAM_get_vector(UI_CAM_VECTOR_TWO_POINTS, v), -3);
  // Even a cancelled call normalises the vector it was given: 0, 3, 4 has length 5 and becomes 0,
  // 0.6, 0.8.
  expect_point(v, 0, 0.6, 0.8);
  ui.point(1, 1, 1).point(1, 1, 3);
  EXPECT_EQ(UI_CAM_get_vector(UI_CAM_VECTOR_TWO_POINTS, v), -2);
  // The second point minus the first is 0, 0, 2, scaled to length one.
  expect_point(v, 0, 0, 1);
  // Entry 0 is the first-point pick cancelled in the earlier call, so the two picks of this call
  // are entries 1 and 2.
  EXPECT_EQ(ui.picks()[1].cue, "Specify first point");
  EXPECT_EQ(ui.picks()[2].cue, "Specify second point");
  ui.back();
  EXPECT_EQ(UI_CAM_get_vector(UI_CAM_VECTOR_TANGENT, v), -4);
  ui.vector(2, 0, 0);
  EXPECT_EQ(UI_CAM_get_vector(UI_CAM_VECTOR_SPHERICAL, v), -2);
  expect_point(v, 1, 0, 0);
}

TEST_F(PickerTest, VectorByLineIsEndMinusStart) {
  double v[3] = {1, 0, 0};
  // End minus start is 0, 3, 4 with length 5, hence 0, 0.6, 0.8 below. The last ok answers the
  // line dialog, which is shown again once the method has its two points.
  ui.expect("Line Definition").press("Two Points").point(1, 1, 0).point(1, 4, 4).ok();
  EXPECT_EQ(UI_CAM_get_vector(UI_CAM_VECTOR_LINE, v), -2);
  expect_point(v, 0, 0.6, 0.8);
}

TEST_F(PickerTest, PointAndUnitVectorGivesALineOfLengthOneAndShowsTheVector) {
  tag_t line = NULL_TAG;
  double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
  ui.press("Point and Vector").point(1, 2, 3).vector(0, 1, 0).ok();
  EXPECT_EQ(UI_CAM_get_line(&line, start, end), -2);
  expect_point(start, 1, 2, 3);
  expect_point(end, 1, 3, 3);
  EXPECT_EQ(count(DisplayRecord::Kind::Vector), 1);
  EXPECT_EQ(count(DisplayRecord::Kind::Marker), 2);
  EXPECT_EQ(ui.picks()[1].cue, "Select line vector");
}

// The line ends at start + e v, e being the vector's length: the vector
// multiplied by its own length. Only a unit vector is shown.
TEST_F(PickerTest, PointAndVectorEndsAtStartPlusTheVectorTimesItsLength) {
  struct Row {
    double vector[3];
    double end[3];  // from the start (1, 1, 1)
    int vectors_shown;
  };
  const Row rows[] = {
      {{1, 0, 0}, {2, 1, 1}, 1},       // length 1: the line is 1 long
      {{0, 2, 0}, {1, 5, 1}, 0},       // length 2: the line is 4 long
      {{0, 0, 0.5}, {1, 1, 1.25}, 0},  // length 0.5: the line is 0.25 long
  };
  for (const Row& row : rows) {
    // Only one component of each row is non-zero, so the sum labels a failure with the vector's
    // length: 1, 2 or 0.5.
    SCOPED_TRACE(row.vector[0] + row.vector[1] + row.vector[2]);
    // Without this the counts would add up over the rows, and the second row would already see
    // four markers.
    host::geom::clear_display_log();
    tag_t line = NULL_TAG;
    double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
    ui.press("Point and Vector").point(1, 1, 1).vector(row.vector[0], row.vector[1], row.vector[2]).ok();
    EXPECT_EQ(UI_CAM_get_line(&line, start, end), -2);
    expect_point(start, 1, 1, 1);
    expect_point(end, row.end[0], row.end[1], row.end[2]);
    EXPECT_EQ(count(DisplayRecord::Kind::Vector), row.vectors_shown);
    EXPECT_EQ(count(DisplayRecord::Kind::Marker), 2);
  }
}

TEST_F(PickerTest, LineDialogBackAndCancel) {
  tag_t line = NULL_TAG;
  double start[3] = {1, 1, 1}, end[3] = {2, 2, 2};
  // Back from the start point returns to the dialog; its Cancel leaves the outputs alone.
  ui.press("Two Points").back().cancel();
  EXPECT_EQ(UI_CAM_get_line(&line, start, end), -3);
  expect_point(start, 1, 1, 1);
  ui.back();
  EXPECT_EQ(UI_CAM_get_line(&line, start, end), -4);
  // Cancelling a method ends the loop.
  ui.press("Point and Vector").point(0, 0, 0).cancel();
  // The cancel comes at the vector pick, after a point was given, and still ends the whole call
  // instead of returning to the dialog.
  EXPECT_EQ(UI_CAM_get_line(&line, start, end), -3);
  EXPECT_EQ(ui.pending(), 0u);
}

TEST_F(PickerTest, ExistingLineIsOrientedTowardsThePick) {
  tag_t l1 = host::geom::create_line({0, 0, 0}, {10, 0, 0}, "L1");
  tag_t line = NULL_TAG;
  double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
  // The pick at x = 1 is nearer to the end at 0 than to the one at 10, so the line is turned to
  // run from 10 to 0. The later pick at x = 9 gives 0 to 10.
  ui.press("Existing Line").pick("L1", 1, 0.5, 0).ok();
  EXPECT_EQ(UI_CAM_get_line(&line, start, end), -2);
  EXPECT_EQ(line, l1);
  expect_point(start, 10, 0, 0);
  expect_point(end, 0, 0, 0);
  EXPECT_EQ(ui.picks()[0].cue, "Select line");
  ui.press("Existing Line").pick("L1", 9, 0, 0).ok();
  EXPECT_EQ(UI_CAM_get_line(&line, start, end), -2);
  expect_point(start, 0, 0, 0);
  expect_point(end, 10, 0, 0);
  EXPECT_FALSE(host::geom::is_highlighted(l1));  // the given line is unhighlighted at the end
}

TEST_F(PickerTest, OnlyStraightEdgesCountAsLines) {
  host::geom::create_edge(host::geom::Curve::arc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 5, 0, 1), PX_CURVE_CIRCLE, "ARC_EDGE");
  tag_t edge = host::geom::create_edge(host::geom::Curve::line({0, 0, 0}, {0, 0, 8}), PX_CURVE_LINE, "EDGE");
  // Sets a recognisable mask beforehand, so the check at the end can tell that the picker put it
  // back.
  SEL_set_mask(SEL_mask_s{{ENTITY_POINT}});
  tag_t line = NULL_TAG;
  double start[3], end[3];
  // The arc edge is refused with a prompt and the picker asks again. The second pick at z = 7 lies
  // nearer the upper end, so the line ends at z = 8.
  ui.pick("ARC_EDGE").pick("EDGE", 0, 0, 7);
  EXPECT_EQ(UI_ZID_arlect_existing_line(&line, start, end), -2);
  EXPECT_EQ(line, edge);
  expect_point(end, 0, 0, 8);
  EXPECT_THAT(UI_prompt_log(), ::testing::Contains("No line selected"));
  EXPECT_THAT(SEL_ask_mask().types, ElementsAre(ENTITY_POINT));  // the previous mask is back
}

TEST_F(PickerTest, PlaneConstructor) {
  double origin[3], normal[3];
  tag_t plane = NULL_TAG;
  // The first call uses up the point and the vector and returns 3; the cancel is left for the
  // second call, which returns 1.
  ui.point(0, 0, 5).vector(0, 0, 1).cancel();
  EXPECT_EQ(UI_CAM_construct_plane("Plane", origin, normal, &plane), 3);
  expect_point(origin, 0, 0, 5);
  expect_point(normal, 0, 0, 1);
  EXPECT_NE(plane, NULL_TAG);
  EXPECT_EQ(UI_CAM_construct_plane("Plane", origin, normal, &plane), 1);
}

}  // namespace

// ---- lead and tilt bar ---------------------------------------------------------------------

namespace dbar_tests {

struct Seen {
  std::vector<std::string> calls;
};

// Client data for note: it tells the two callbacks apart while both write to the same Seen. The
// bar gets raw pointers to these objects, so they must outlive it.
struct Tagged {
  Seen* seen;
  const char* which;
};

// Records one call as name, reason and widget index, for example "second 11 @6", so a single list
// shows both the order and the origin of the calls.
int note(DLG_cb_data_s* cb, void* client_data, MT_call_data_s* call) {
  const auto* tagged = static_cast<const Tagged*>(client_data);
  tagged->seen->calls.push_back(std::string(tagged->which) + " " + std::to_string(call->reason) + " @" +
                                std::to_string(cb->index));
  return 1;
}

}  // namespace dbar_tests

namespace {

TEST_F(PickerTest, TheLeadAndTiltBarEditsItsEightValuesInPlaceAndCallsBothCallbacks) {
  using dbar_tests::Tagged;
  dbar_tests::Seen seen;
  Tagged first{&seen, "first"}, second{&seen, "second"};
  // The order matches the labels checked below, so index 2 is ZC and index 6 is Lead. The bar
  // writes straight into this array, which has to live as long as the bar is open.
  double values[8] = {1, 2, 3, 0, 0, 1, 0, 0};
  DLG_cb_data_s* bar = UI_CAM_create_dbar_tpos(values, dbar_tests::note, &first, dbar_tests::note, &second);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->dialog, nullptr);
  std::vector<std::string> labels;
  for (const auto& w : bar->dialog->widgets()) {
    labels.push_back(w.label);
    EXPECT_EQ(w.kind, MT_KIND_REAL);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"XC", "YC", "ZC", "I", "J", "K", "Lead", "Tilt"}));
  EXPECT_EQ(bar->dialog->widget(2).real_value, 3.0);

  // Worked while another dialog waits: the values change in place at once.
  ui.script("in \"Tool Position\" set Lead 12.5\nin \"Tool Position\" set ZC -4\nok");
  double depth = 0.0;
  MT_item_s field;
  MT_initialize_item(&field, MT_KIND_REAL, "Depth");
  field.real_value = &depth;
  // This unrelated dialog gives the script a moment to run: its first two lines work the bar, and
  // the final ok closes this dialog.
  ASSERT_EQ(mtDialogExtended("cue", "Other", 1, &field, nullptr), MT_ANSWER_OK);
  EXPECT_EQ(values[6], 12.5);
  EXPECT_EQ(values[2], -4.0);
  EXPECT_EQ(values[0], 1.0);
  // Each edit calls the second callback with reason 11 and then the first with reason 13, both
  // with the index of the edited widget.
  EXPECT_EQ(seen.calls, (std::vector<std::string>{"second 11 @6", "first 13 @6", "second 11 @2", "first 13 @2"}));

  UI_CAM_close_dbar_tpos(bar);
  EXPECT_EQ(host::find_open_dialog("Tool Position"), nullptr);
  UI_CAM_close_dbar_tpos(nullptr);
}

}  // namespace
