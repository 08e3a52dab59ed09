/*
 * Runs the legacy selection, constructor and object query routines against scripted user input. An
 * interactive case queues its steps with ui.script or ui.pick, makes the call that uses them up,
 * and then checks the answer and whether the outputs were written or left alone. The selection
 * mask and the held class selection outlast a single call, so tests that depend on them set them
 * up first. Most routines answer 1 for back, 2 for cancel, 3 for a bare ok and 5 for a result, but
 * the vector definitions report success as 3.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/geom/display.hpp"
#include "host/legacy/boundaries.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/pickers.hpp"
#include "host/toolkit/selection.hpp"
#include "host_test.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// The three objects are made anew for each test, before its body runs. Scripts pick them by name,
// and the tests compare the results with these tags.
class LegacyPickersTest : public host::testing::HostTest {
 protected:
  tag_t point = host::geom::create_point({1, 2, 3}, "P1");
  tag_t line = host::geom::create_line({0, 0, 0}, {10, 0, 0}, "L1");
  tag_t arc = host::geom::create_arc({5, 5, 0}, 2.0, 0.0, 3.14, "A1");
};

TEST_F(LegacyPickersTest, TheMaskAllowsAndTakesOutTypesAndCodes) {
  const int line_type = ENTITY_LINE, arc_type = ENTITY_ARC, solids = 73, code11 = 11, point_type = ENTITY_POINT;
  // This starts a mask with an empty list, to which types are then added one by one. b121, used
  // further down, lifts the restriction instead.
  b120();
  EXPECT_TRUE(SEL_ask_mask().types.empty());
  b123(&line_type);
  b123(&arc_type);
  b123(&arc_type);  // once only
  // Codes go into the same list as the entity types, behind what was added before. b122 and b1261
  // take them out again without disturbing the order of the rest.
  b1271(&solids);
  b1271(&code11);
  EXPECT_THAT(SEL_ask_mask().types, ElementsAre(ENTITY_LINE, ENTITY_ARC, 73, 11));
  b122(&line_type);
  b1261(&code11);
  EXPECT_THAT(SEL_ask_mask().types, ElementsAre(ENTITY_ARC, 73));
  // Taken out of an unrestricted mask: everything else stays selectable.
  b121();
  // Taking a type out of an open mask needs a list of everything else. That list must lack points
  // and hold lines exactly once.
  b122(&point_type);
  const std::vector<int> types = SEL_ask_mask().types;
  EXPECT_EQ(std::count(types.begin(), types.end(), ENTITY_POINT), 0);
  EXPECT_EQ(std::count(types.begin(), types.end(), ENTITY_LINE), 1);
  // A mask emptied by taking out offers nothing (not everything).
  b120();
  b123(&arc_type);
  b122(&arc_type);
  ui.pick("A1");
  int answer = 0;
  tag_t tag = NULL_TAG;
  const int mode = 1;
  // An emptied list could be mistaken for no restriction, and then the queued pick of A1 would
  // succeed. The exception shows that nothing is offered.
  EXPECT_THROW(b100("Select Arc", &mode, &answer, &tag), host::UsageError);
}

TEST_F(LegacyPickersTest, SinglePickAnswers) {
  struct Case {
    const char* step;
    int answer;
    tag_t tag;  // after the call; 99 stands for "left as it was"
  };
  const int line_type = ENTITY_LINE, mode = 5;
  b120();
  b123(&line_type);
  // Only a real pick writes the tag. The other steps keep the 99, so a caller has to look at the
  // answer before using the tag.
  for (const Case& c : std::vector<Case>{{"back", 1, 99}, {"cancel", 2, 99}, {"ok", 3, 99}, {"pick L1", 5, line}}) {
    SCOPED_TRACE(c.step);
    ui.script(c.step);
    int answer = 0;
    tag_t tag = 99;
    b100("Select Second Curve", &mode, &answer, &tag);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(tag, c.tag);
  }
  // Calls that end with back, cancel or ok are recorded as well, so the pick of L1 is the fourth
  // record.
  ASSERT_EQ(ui.picks().size(), 4u);
  EXPECT_EQ(ui.picks()[3].cue, "Select Second Curve");
  // The mask holds: a point cannot be picked.
  ui.pick("P1");
  int answer = 0;
  tag_t tag = NULL_TAG;
  EXPECT_THROW(b100("Select Second Curve", &mode, &answer, &tag), host::UsageError);
}

TEST_F(LegacyPickersTest, ClassSelectionHoldsHighlightedPicksUntilTakenOrReleased) {
  const int flags = 0x1004;
  int answer = 0, count = -1;
  b120();
  // P1 is picked twice but held once, so the count below is 2.
  ui.script("pick P1\npick A1\npick P1\nok\n");
  b108("Point-TO-POINT", &flags, &answer);
  EXPECT_EQ(answer, 5);
  b231(&count);
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(host::geom::is_highlighted(point));
  EXPECT_TRUE(host::geom::is_highlighted(arc));
  tag_t taken = NULL_TAG;
  // Objects are handed out in the order they were picked, and each one taken leaves the list: the
  // count goes from 2 to 1.
  b232(&taken);
  EXPECT_EQ(taken, point);
  b231(&count);
  EXPECT_EQ(count, 1);

  // Back lets go of what this call picked only, and unhighlights it.
  ui.script("pick L1\nback\n");
  b108("Point-TO-POINT", &flags, &answer);
  EXPECT_EQ(answer, 1);
  EXPECT_FALSE(host::geom::is_highlighted(line));
  b231(&count);
  EXPECT_EQ(count, 1);

  // The end of the selection unhighlights what is still highlighted.
  gt319();
  EXPECT_FALSE(host::geom::is_highlighted(point));
  EXPECT_FALSE(host::geom::is_highlighted(arc));
  // The list is emptied here; after that b232 has nothing to hand out and gives NULL_TAG.
  b233();
  b231(&count);
  EXPECT_EQ(count, 0);
  b232(&taken);
  EXPECT_EQ(taken, NULL_TAG);
  // With nothing held or picked, ok answers 3. The first call answered 5 because it had picks.
  ui.script("ok");
  b108("Point-TO-POINT", &flags, &answer);
  EXPECT_EQ(answer, 3);
  ui.script("cancel");
  b108("Point-TO-POINT", &flags, &answer);
  EXPECT_EQ(answer, 2);
}

TEST_F(LegacyPickersTest, TheSavedSelectionStateComesBack) {
  // Mode 1 saves the state and gives a handle, 2 brings the state back and frees the handle, and 3
  // frees the handle without bringing anything back.
  const int save = 1, restore = 2, free_only = 3, point_type = ENTITY_POINT, flags = 0;
  int handle = 0, status = 99, answer = 0, count = 0;
  b120();
  b123(&point_type);
  ui.script("pick P1\nok\n");
  b108("Select", &flags, &answer);
  b1250(&save, &handle, &status);
  EXPECT_EQ(status, 0);
  // Both parts of the state are changed after saving, the held picks here and the mask in the next
  // call, so the restore has to bring back each of them.
  b233();
  b121();
  b1250(&restore, &handle, &status);
  EXPECT_EQ(status, 0);
  b231(&count);
  EXPECT_EQ(count, 1);
  EXPECT_THAT(SEL_ask_mask().types, ElementsAre(ENTITY_POINT));
  b1250(&restore, &handle, &status);  // freed already
  EXPECT_EQ(status, -1);
  // A new state is saved because the restore above used up the first. Freeing it works once, and
  // the second attempt fails with -1.
  b1250(&save, &handle, &status);
  b1250(&free_only, &handle, &status);
  EXPECT_EQ(status, 0);
  b1250(&free_only, &handle, &status);
  EXPECT_EQ(status, -1);
}

TEST_F(LegacyPickersTest, ConstructorsEditInPlaceAndAnswer) {
  const int mode = 0, flags = 0x8001;
  struct Case {
    const char* step;
    int answer;
    double x;  // the first coordinate after the call
  };
  for (const Case& c : std::vector<Case>{
           {"point 4 5 6", 5, 4}, {"pick P1", 5, 1}, {"ok", 3, -939}, {"back", 1, -939}, {"cancel", 2, -939}}) {
    SCOPED_TRACE(c.step);
    // The array is both the value offered and the result. Steps that give no point leave the -939,
    // while "pick P1" puts in that point's own coordinates, so x becomes 1.
    double p[3] = {-939, -939, -939};
    int answer = 0;
    ui.script(c.step);
    b401("Goto", &mode, &flags, &answer, p);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(p[0], c.x);
  }
  double p[3] = {0, 0, 0};
  int answer = 0;
  ui.pick("L1");  // not a point
  EXPECT_THROW(b401("Goto", &mode, &flags, &answer, p), host::UsageError);

  const int zero = 0, method = 4;
  for (const Case& c : std::vector<Case>{{"vector 0 0 -1", 5, 0}, {"ok", 3, 7}, {"back", 1, 7}, {"cancel", 2, 7}}) {
    SCOPED_TRACE(c.step);
    // The axis is edited in place in the same way: "vector 0 0 -1" turns x from 7 into 0, and the
    // other steps keep the 7.
    double axis[3] = {7, 0, 1};
    ui.script(c.step);
    b600("Tool Axis", &zero, &zero, &method, axis, &answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(axis[0], c.x);
  }
}

TEST_F(LegacyPickersTest, ThePlaneConstructorGivesASquareFrameWithTheNormalLastAndKeepsNoPlane) {
  const int mode = 0;
  // Counted before the first case, so one plane left behind by any of the five cases would show at
  // the end.
  const std::size_t entities = host::geom::entity_count();
  struct Case {
    const char* steps;
    int answer;
    double normal[3];
  };
  // The normal is brought to length 1: "vector 0 0 2" gives 0 0 1. A vector of length zero has no
  // direction and is answered like a cancel, with the plane left as it was.
  const Case cases[] = {{"point 1 2 3\nvector 0 0 2\n", 5, {0, 0, 1}},
                        {"point 1 2 3\nvector 1 0 0\n", 5, {1, 0, 0}},
                        {"point 1 2 3\nvector 0 0 0\n", 2, {7, 7, 7}},  // no direction: nothing made
                        {"back\n", 1, {7, 7, 7}},
                        {"point 1 2 3\ncancel\n", 2, {7, 7, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    // Nine numbers hold three axes of three coordinates each, with the normal in the last three.
    // The sevens show whether a case wrote to them.
    double plane[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    double picked[3] = {7, 7, 7};
    int answer = 0;
    ui.script(c.steps);
    v7040_old("Plane", &mode, &answer, plane, picked);
    EXPECT_EQ(answer, c.answer);
    EXPECT_THAT(std::vector<double>(plane + 6, plane + 9), ElementsAre(c.normal[0], c.normal[1], c.normal[2]));
    // Without a plane the array still holds the sevens, which are no frame, so there are no axes
    // to check.
    if (answer != 5) continue;
    EXPECT_THAT(picked, ElementsAre(1, 2, 3));
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) {
        double d = 0;
        // The dot product of axes a and b: 1 when they are the same and 0 when they differ means
        // unit length and right angles between them.
        for (int k = 0; k < 3; ++k) d += plane[3 * a + k] * plane[3 * b + k];
        EXPECT_NEAR(d, a == b ? 1.0 : 0.0, 1e-12) << a << " " << b;
      }
  }
  EXPECT_EQ(host::geom::entity_count(), entities) << "the plane made for the answer is not kept";
}

TEST_F(LegacyPickersTest, AViewPositionIsGivenInViewCoordinates) {
  host::geom::View view;
  // The rows are the view's axes given in absolute coordinates. The point (2, 3, 0) has 3 along
  // the first row (0, 1, 0) and -2 along the second (-1, 0, 0), so the view sees it at (3, -2, 0).
  view.orientation = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};  // turned a quarter about z
  host::geom::set_active_view(view);
  const int option = 4;
  int answer = 0;
  double position[3] = {0, 0, 0};
  // Both steps are queued at once: the first gt131 call uses the point and the second finds the
  // back.
  ui.script("point 2 3 0\nback\n");
  gt131("Select Point", &option, &answer, position);
  EXPECT_EQ(answer, 5);
  EXPECT_THAT(position, ElementsAre(3, -2, 0));
  gt131("Select Point", &option, &answer, position);
  EXPECT_EQ(answer, 1);
  double mapped[3];
  const double absolute[3] = {2, 3, 0};
  // map02 does the same change of coordinates on its own, so its result has to agree with the
  // position picked above.
  map02(absolute, mapped);
  EXPECT_THAT(mapped, ElementsAre(3, -2, 0));
}

using DefineFn = void (*)(double[3], double[3], int*);

// Each vector definition: what it defines and its base point, or its status
// with vector and base point left as they were.
TEST_F(LegacyPickersTest, VectorDefinitionsGiveAVectorAndItsBasePoint) {
  struct Case {
    const char* name;
    // The five routines share one signature, so a pointer to the routine lets the same loop run
    // them all.
    DefineFn define;
    const char* steps;
    int status;
    std::vector<double> vector;  // expected after the call
    std::vector<double> base;
  };
  const std::vector<double> kept = {7, 7, 7};
  // L1 runs from x = 0 to x = 10. The vector points to the end nearer the pick and starts at the
  // other: a pick at 9 gives (10, 0, 0) from the origin, a pick at 1 gives (-10, 0, 0) from (10,
  // 0, 0). Two points give their difference, (1, 4, 0) - (1, 1, 0) = (0, 3, 0). Lengths are kept,
  // not brought to 1.
  const Case cases[] = {
      {"line, picked near its end", b603, "pick L1 9 0 0", 3, {10, 0, 0}, {0, 0, 0}},
      {"line, picked near its start", b603, "pick L1 1 0 0", 3, {-10, 0, 0}, {10, 0, 0}},
      {"line, back", b603, "back", 1, kept, kept},
      {"line, ok without a pick", b603, "ok", 1, kept, kept},
      {"line, cancel", b603, "cancel", 2, kept, kept},
      {"two points", b604, "point 1 1 0\npoint 1 4 0", 3, {0, 3, 0}, {1, 1, 0}},
      {"two points, back at the second", b604, "point 1 1 0\nback", 1, kept, kept},
      {"two points, cancel", b604, "cancel", 2, kept, kept},
      {"tangent", UI_VEC_define_tangent, "vector 0 1 0", 3, {0, 1, 0}, {0, 0, 0}},
      {"tangent, back", UI_VEC_define_tangent, "back", 1, kept, kept},
      {"components", UI_VEC_define_ijk, "vector 1 2 3", 3, {1, 2, 3}, {0, 0, 0}},
      {"components, cancel", UI_VEC_define_ijk, "cancel", 2, kept, kept},
      {"spherical", UI_VEC_define_spherical, "vector 0 0 -1", 3, {0, 0, -1}, {0, 0, 0}},
      {"spherical, ok", UI_VEC_define_spherical, "ok", 1, kept, kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double vector[3] = {7, 7, 7}, base[3] = {7, 7, 7};
    int status = 0;
    ui.script(c.steps);
    c.define(vector, base, &status);
    EXPECT_EQ(status, c.status);
    EXPECT_THAT(vector, ElementsAre(c.vector[0], c.vector[1], c.vector[2]));
    EXPECT_THAT(base, ElementsAre(c.base[0], c.base[1], c.base[2]));
    // Each definition must use up all its steps; one left over would be taken by the next case.
    EXPECT_EQ(ui.pending(), 0u);
  }
  // The line pick offers lines only, and leaves the caller's mask as it was.
  const int point_type = ENTITY_POINT;
  b120();
  // The caller's mask allows points only, yet P1 is refused because b603 offers lines of its own
  // accord. The caller's mask must be back even though the call ends with an exception.
  b123(&point_type);
  double vector[3] = {0, 0, 0}, base[3] = {0, 0, 0};
  int status = 0;
  ui.pick("P1");
  EXPECT_THROW(b603(vector, base, &status), host::UsageError);
  EXPECT_THAT(SEL_ask_mask().types, ElementsAre(ENTITY_POINT));
}

TEST_F(LegacyPickersTest, BoundaryFaceQueryReportsFlagAndTag) {
  int flag = -1;
  tag_t face = 99;
  bnd002(&flag, &face);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(face, NULL_TAG);
  // The flag follows from the stored tag alone: any tag but NULL_TAG gives 1. Without a face the
  // tag is still written, replacing the 99.
  host::set_legacy_boundary_face(line);
  bnd002(&flag, &face);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(face, line);
  host::set_legacy_boundary_face(NULL_TAG);
  bnd002(&flag, &face);
  EXPECT_EQ(flag, 0);
}

TEST_F(LegacyPickersTest, ObjectsAreWalkedByNameAndTyped) {
  const tag_t second = host::geom::create_point({0, 0, 0}, "H1");
  // The second object of the name has another type, so the walk goes by name only and passes from
  // the point to the line.
  const tag_t third = host::geom::create_line({0, 0, 0}, {1, 1, 1}, "H1");
  const char name[] = "H1      ";  // a fixed field, blank-filled
  const int length = 8;
  std::vector<tag_t> walked;
  tag_t tag = NULL_TAG;
  // The tag is the place in the walk: NULL_TAG asks for the first object of the name, a found tag
  // asks for the one after it, and NULL_TAG comes back at the end. The blanks that fill the field
  // are not part of the name.
  for (at111(name, &length, &tag); tag != NULL_TAG; at111(name, &length, &tag)) walked.push_back(tag);
  EXPECT_THAT(walked, ElementsAre(second, third));
  const int none = -3, one = 1;
  tag = NULL_TAG;
  at111(name, &none, &tag);
  EXPECT_EQ(tag, NULL_TAG);
  // With a length of 1 only "H" is looked for. The whole name has to match, so the objects called
  // "H1" are not found.
  at111(name, &one, &tag);  // "H" names nothing
  EXPECT_EQ(tag, NULL_TAG);

  struct Case {
    tag_t tag;
    int type;
  };
  // The last tag belongs to no object; its type and subtype are both given as 0, with no other
  // sign of an error.
  for (const Case& c : std::vector<Case>{{point, ENTITY_POINT}, {arc, ENTITY_ARC}, {line, ENTITY_LINE}, {987654, 0}}) {
    int type = -1, subtype = -1;
    rm515(&c.tag, &type, &subtype);
    EXPECT_EQ(type, c.type) << c.tag;
    EXPECT_EQ(subtype, 0);
  }
}

TEST_F(LegacyPickersTest, EntityTypeAloneTellsSolidsFromCurves) {
  const tag_t point_tag = host::geom::create_point({0, 0, 0});
  const tag_t face = host::geom::create_face(host::geom::Surface::plane({0, 0, 0}, host::geom::Frame{}, 0, 1, 0, 1));
  const tag_t body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY);
  struct Case {
    tag_t tag;
    int type;
  };
  // A face and a solid body both answer ENTITY_SOLID, so a caller who must tell them apart needs
  // more than this type. An unknown tag gives 0.
  const std::vector<Case> cases = {{point_tag, ENTITY_POINT}, {face, ENTITY_SOLID}, {body, ENTITY_SOLID}, {987654, 0}};
  for (const Case& c : cases) {
    int type = -1;
    es0001(&c.tag, &type);
    EXPECT_EQ(type, c.type) << c.tag;
  }
  int type = -1;
  // A null pointer for the tag is answered like an unknown object: the type is still written, as
  // 0.
  es0001(nullptr, &type);
  EXPECT_EQ(type, 0);
}

}  // namespace
