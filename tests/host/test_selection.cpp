// Graphics-window requests answered by the scripted and console drivers, and
// the selection filter of the host.
#include <gmock/gmock.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/geom/curve.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/console_driver.hpp"
#include "host/toolkit/selection.hpp"
#include "host/toolkit/selection_record.hpp"
#include "host_test.hpp"

namespace {

using host::testing::HostTest;

// Checks how requests for points, vectors and objects are answered from script steps or console
// input, and how masks, class filters and caller tests decide which picks are taken. Tests create
// the geometry, queue steps that name it, then call the request function and compare its response
// code with the values written to the output arguments. The scripted driver raises an error for an
// unsuitable step, while the console driver reads on to the next line. The later tests cover
// selections that gather several objects into a list.
class SelectionTest : public HostTest {};

TEST_F(SelectionTest, ScriptStepsAnswerRequests) {
  tag_t line = host::geom::create_line({0, 0, 0}, {1, 0, 0}, "L1");
  // An object can be picked by name or by its tag number, and the position after it is optional.
  // Both picks here reach the same line.
  ui.script("point 1 2 3\nvector 0 0 -1\npick L1 0.5 0 0\npick " + std::to_string(line) + "\nback\n");
  double p[3] = {}, v[3] = {}, pos[3] = {};
  tag_t picked = NULL_TAG;
  EXPECT_EQ(POINT_subfunction("Point", p), host::UI_RESP_LOCATION);
  EXPECT_EQ(p[2], 3.0);
  EXPECT_EQ(VEC_subfunction("Vector", v), host::UI_RESP_LOCATION);
  EXPECT_EQ(v[2], -1.0);
  EXPECT_EQ(SEL_select_single("Select", &picked, pos), host::UI_RESP_OBJECT);
  EXPECT_EQ(picked, line);
  EXPECT_EQ(pos[0], 0.5);
  EXPECT_EQ(SEL_select_single("Select", &picked, pos), host::UI_RESP_OBJECT);
  EXPECT_EQ(picked, line);
  EXPECT_EQ(SEL_select_single("Select", &picked, pos), host::UI_RESP_BACK);
  // Each of the five requests leaves a record, including the one answered with back. Index 2 is
  // therefore the first pick, after the point and the vector.
  ASSERT_EQ(ui.picks().size(), 5u);
  EXPECT_EQ(ui.picks()[2].object, "L1");
}

TEST_F(SelectionTest, MismatchedOrMissingStepsFailTheScript) {
  double p[3];
  ui.vector(1, 0, 0);
  // The unsuitable vector step is used up by the refusal, so the same request finds an empty queue
  // on the next call and fails as exhausted.
  EXPECT_THROW(POINT_subfunction("Point", p), host::UsageError);
  EXPECT_THROW(POINT_subfunction("Point", p), host::ScriptExhausted);
  // Steps are queued without checking their operands; the missing third coordinate comes to light
  // when a request takes the step.
  ui.script("point 1 2\n");
  EXPECT_THROW(POINT_subfunction("Point", p), host::UsageError);
  ui.pick("NOTHING");
  tag_t t;
  EXPECT_THROW(SEL_select_single("Select", &t, p), host::UsageError);
}

TEST_F(SelectionTest, CoordinatesAreReadAsValueFieldsReadThem) {
  host::geom::create_line({0, 0, 0}, {1, 0, 0}, "L1");
  // The array starts at 7 so that a refused step which had already written its first coordinate
  // would be noticed below.
  double p[3] = {7, 7, 7};
  tag_t t = NULL_TAG;
  // Not-a-number, infinity, hexadecimal notation and a value beyond the range of a double are each
  // refused, even when the other two coordinates are good.
  for (const char* step : {"point 1 nan 3", "point inf 0 0", "point 0x1p3 0 0", "point 1e400 0 0"}) {
    ui.script(step);
    EXPECT_THROW(POINT_subfunction("Point", p), host::UsageError) << step;
  }
  ui.script("vector 0 -Infinity 1");
  EXPECT_THROW(VEC_subfunction("Vector", p), host::UsageError);
  ui.script("pick L1 NaN 0 0");
  EXPECT_THROW(SEL_select_single("Select", &t, p), host::UsageError);
  EXPECT_EQ(p[0], 7.0) << "no refused step wrote a coordinate";
  // A leading plus, an exponent and a missing leading zero are all accepted: -2e1 is read as -20.
  ui.script("point +1.5 -2e1 .25");
  EXPECT_EQ(POINT_subfunction("Point", p), host::UI_RESP_LOCATION);
  EXPECT_EQ(p[0], 1.5);
  EXPECT_EQ(p[1], -20.0);
  EXPECT_EQ(p[2], 0.25);
}

TEST_F(SelectionTest, TheMaskFiltersPicks) {
  host::geom::create_point({0, 0, 0}, "P");
  host::geom::create_edge(host::geom::Curve::line({0, 0, 0}, {1, 0, 0}), PX_CURVE_LINE, "E");
  SEL_set_mask(SEL_mask_s{{ENTITY_LINE, ENTITY_SOLID_BODY_SEL}});
  tag_t t;
  double pos[3];
  // The mask is applied when a pick is taken, not when it is queued. The straight edge passes it,
  // while the point is refused with an error and not silently skipped.
  ui.pick("E").pick("P");
  EXPECT_EQ(SEL_select_single("Select", &t, pos), host::UI_RESP_OBJECT);
  EXPECT_THROW(SEL_select_single("Select", &t, pos), host::UsageError);
}

TEST_F(SelectionTest, ConsoleDriverAnswersRequestsAndCancelsAtTheEnd) {
  std::istringstream in("vector 1 2 3\npoint 4 5 6\n");
  std::ostringstream out;
  host::ConsoleDriver console(in, out, false);
  ctx().setDriver(console);
  double p[3] = {};
  EXPECT_EQ(POINT_subfunction("Specify point", p), host::UI_RESP_LOCATION);  // the vector is refused, then the point
  EXPECT_EQ(p[0], 4.0);
  // The input has ended, and the console driver treats that as cancel where a script would raise
  // ScriptExhausted.
  EXPECT_EQ(POINT_subfunction("Specify point", p), host::UI_RESP_CANCEL);
  EXPECT_THAT(out.str(), ::testing::HasSubstr("?? point: Specify point"));
  // Two requests give two records, the point and the cancel; the refused vector does not add one.
  EXPECT_EQ(console.transcript().picks.size(), 2u);
  ctx().setDriver(ui);
}

TEST_F(SelectionTest, PointConstructorOfTheOlderModules) {
  const tag_t existing = host::geom::create_point({7, 8, 9}, "P7");
  UI_POINT_options_s options;
  UI_POINT_init_options(&options);
  EXPECT_TRUE(options.allow_existing);
  const struct {
    const char* step;
    int response;
    bool made;
  } cases[] = {{"point 1 2 3", UI_POINT_RESPONSE_OK, true},
               {"pick P7", UI_POINT_RESPONSE_OK, true},
               {"ok", UI_POINT_RESPONSE_OK, false},
               {"back", UI_POINT_RESPONSE_BACK, false},
               {"cancel", UI_POINT_RESPONSE_CANCEL, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    ui.script(c.step);
    // The made-up starting tag shows that the call itself writes NULL_TAG when no point results,
    // instead of leaving the variable untouched.
    tag_t point = 12345;
    EXPECT_EQ(UI_POINT_construct(&options, &point), c.response);
    EXPECT_EQ(point != NULL_TAG, c.made);
    // Picking an existing point hands back that point's own tag and does not create a copy.
    if (std::string(c.step) == "pick P7") { EXPECT_EQ(point, existing); }
    if (std::string(c.step) == "point 1 2 3") {
      double at[3] = {};
      ES_ask_coordinates_of_point(point, at);
      EXPECT_EQ(at[1], 2.0);
    }
  }
}

// Selection by class: the type filter and the caller's test decide what is
// taken, each pick taken reaches the callback with the selection so far,
// and OK, Back and Cancel end the loop with their responses.
TEST_F(SelectionTest, ClassSelectionTakesWhatTheFilterAndTheTestAccept) {
  using host::geom::Surface;
  const tag_t face = host::geom::create_face(Surface::plane({0, 0, 0}, host::geom::Frame{}, 0, 1, 0, 1), "F");
  const tag_t refused_face = host::geom::create_face(Surface::plane({5, 0, 0}, host::geom::Frame{}, 0, 1, 0, 1), "G");
  const tag_t edge = host::geom::create_edge(host::geom::Curve::line({0, 0, 0}, {1, 0, 0}), PX_CURVE_LINE, "E");
  const tag_t point = host::geom::create_point({1, 1, 1}, "P");
  const tag_t line = host::geom::create_line({0, 0, 0}, {0, 1, 0}, "L");
  struct Seen {
    tag_t refused;
    std::vector<std::vector<tag_t>> calls;
  } seen{refused_face, {}};
  SEL_class_selection_s request;
  // Only points are listed here, yet the face F is taken below as well, while the edge and the
  // line are not.
  request.filter.entity_types = {ENTITY_POINT};
  request.selectable = [](tag_t object, void* data) { return object != static_cast<Seen*>(data)->refused; };
  request.selected = [](const std::vector<tag_t>& selected, void* data) {
    static_cast<Seen*>(data)->calls.push_back(selected);
  };
  // Both callbacks get this pointer and cast it back to Seen, so it must point to a Seen that
  // outlives the selection calls.
  request.data = &seen;
  struct Case {
    const char* end;
    int response;
  };
  const Case cases[] = {{"ok", 3}, {"back", 1}, {"cancel", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    // The same record serves all three rounds, so calls from the round before must be cleared or
    // the comparison would see them too.
    seen.calls.clear();
    ui.pick("F").pick("G").pick("E").pick("L").pick("P");
    if (std::string(c.end) == "ok") ui.ok();
    if (std::string(c.end) == "back") ui.back();
    if (std::string(c.end) == "cancel") ui.cancel();
    std::vector<tag_t> selected;
    EXPECT_EQ(SEL_select_class("Select", request, &selected), c.response);
    // The list holds the same two objects after back and cancel as after ok. Callers have to go by
    // the response, not by whether the list is empty.
    EXPECT_EQ(selected, (std::vector<tag_t>{face, point}));
    EXPECT_EQ(seen.calls, (std::vector<std::vector<tag_t>>{{face}, {face, point}}));
    // Of the five picks, G falls to the caller's test and E and L to the filter, which makes three
    // ignored without an error.
    EXPECT_EQ(host::last_class_selection()->ignored_picks, 3);
  }
  // Edges and every type when the filter says so.
  request.filter.edges = true;
  EXPECT_TRUE(SEL_class_filter_takes(request.filter, edge));
  // Allowing edges does not let in a free line, even though the edge E has a straight curve too.
  EXPECT_FALSE(SEL_class_filter_takes(request.filter, line));
  request.filter.all_types = true;
  EXPECT_TRUE(SEL_class_filter_takes(request.filter, line));
  // Allowing all types still requires an object: a tag that belongs to none is refused.
  EXPECT_FALSE(SEL_class_filter_takes(request.filter, 999999));
}

// Select All offers the part's solids and curves in tag order, whatever
// their types, whichever way their creation interleaved; a second Select
// All finds them all on the list already.
TEST_F(SelectionTest, SelectAllTakesEveryTypeInTagOrder) {
  using host::geom::Surface;
  std::vector<tag_t> made;
  for (int i = 0; i < 3; ++i) {
    const double x = 4.0 * i;
    made.push_back(host::geom::create_line({x, 0, 0}, {x + 1, 0, 0}));
    made.push_back(host::geom::create_face(Surface::plane({x, 1, 0}, {}, 0, 1, 0, 1)));
    made.push_back(host::geom::create_arc({x, 3, 0}, 1.0, 0.0, 1.0));
  }
  // One more face after the loop brings the total to 3 * 3 + 1 = 10 and breaks the regular pattern
  // of line, face, arc.
  made.push_back(host::geom::create_face(Surface::plane({20, 0, 0}, {}, 0, 1, 0, 1)));
  ZQUI_selection_s selection;
  selection.filter.all_types = true;
  EXPECT_EQ(GIT_select_all(&selection), static_cast<int>(made.size()));
  std::vector<tag_t> listed;
  for (const SEL_selected_object_s& o : selection.objects) listed.push_back(o.tag);
  // The list is compared with the order of creation, so the check relies on tags rising as objects
  // are made.
  EXPECT_EQ(listed, made);
  // The return value counts objects newly added, not those on the list, so a repeat gives 0 and
  // the list does not gain duplicates.
  EXPECT_EQ(GIT_select_all(&selection), 0);
  EXPECT_EQ(selection.objects.size(), made.size());
}

}  // namespace
