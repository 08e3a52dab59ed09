// Groups of part objects read in batches, and the face pick with choices.
#include <gtest/gtest.h>

#include <vector>

#include "host/geom/part.hpp"
#include "host/legacy/groups.hpp"
#include "host/legacy/menus.hpp"
#include "host/legacy/pickers.hpp"
#include "host/toolkit/selection.hpp"
#include "host_test.hpp"
#include "legacy/counted_text.hpp"
#include "sample_setup.hpp"

namespace {

class LegacyGroupsTest : public host::testing::HostTest {};

TEST_F(LegacyGroupsTest, MembersAreReadInBatchesFromAnyIndex) {
  std::vector<tag_t> points;
  for (int i = 0; i < 7; ++i) points.push_back(host::geom::create_point({double(i), 0, 0}));
  const tag_t inner = host::geom::create_group({points[0]}, "INNER");
  // The final order is points 1, 2, 3, then inner, then point 4 added below. The batch cases rely
  // on it.
  const tag_t group = host::geom::create_group({points[1], points[2], points[3], inner}, "OUTER");
  host::geom::add_group_member(group, points[4]);
  host::geom::add_group_member(inner, group);  // groups may hold each other

  int type = 0, subtype = -1;
  rm515(&group, &type, &subtype);
  EXPECT_EQ(type, ENTITY_GROUP);
  int count = -1;
  es1530(&group, &count);
  // inner counts as one member; the point it holds is not added to the total.
  EXPECT_EQ(count, 5);
  es1530(&points[0], &count);
  EXPECT_EQ(count, 0) << "a point is no group";

  // Indexes start at 1, so first 3 with most 100 gives the third to fifth members. An index of 0,
  // an index of 6 past the end and a batch size of 0 each read nothing and raise no error.
  const struct {
    int first, most;
    std::vector<tag_t> read;
  } cases[] = {
      {1, 2, {points[1], points[2]}},
      {3, 100, {points[3], inner, points[4]}},
      {5, 1, {points[4]}},
      {6, 10, {}},
      {0, 10, {}},
      {1, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    // Twelve slots against five members leave a filler of 99 behind the last tag in each case, so
    // the check one past the end stays inside the vector.
    std::vector<tag_t> out(12, 99);
    int read = -1;
    es1510(&group, &c.first, &c.most, out.data(), &read);
    ASSERT_EQ(read, static_cast<int>(c.read.size()));
    EXPECT_EQ(std::vector<tag_t>(out.begin(), out.begin() + read), c.read);
    EXPECT_EQ(out[static_cast<std::size_t>(read)], 99u) << "nothing written past what was read";
  }
  const int one = 1, ten = 10;
  std::vector<tag_t> out(10);
  int read = -1;
  // inner and group now hold each other. The read hands back the group's tag without opening it,
  // so the cycle does no harm.
  es1510(&inner, &one, &ten, out.data(), &read);
  EXPECT_EQ(read, 2);
  EXPECT_EQ(out[1], group);
  // A point cannot take members, so adding one throws.
  EXPECT_ANY_THROW(host::geom::add_group_member(points[0], points[1]));
}

TEST_F(LegacyGroupsTest, FacePickOffersFacesOnlyAndKeepsTheMask) {
  const host::testing::SamplePart part = host::testing::make_sample_part();
  host::geom::create_edge(host::geom::Curve::line({0, 0, 0}, {1, 0, 0}), PX_CURVE_LINE, "EDGE");
  const C_MSG_PTR title = host::legacy::counted("Select Face");
  const C_LIST items = host::legacy::list_of("Minimum Diameter - None*Maximum Diameter - None*");
  const int flags = 0x8004;
  // The caller's mask allows points only, yet the cases below pick faces. b1070 must therefore
  // offer faces for its own pick and put this mask back afterwards.
  SEL_set_mask(SEL_mask_s{{ENTITY_POINT}});
  // A pick answers 5 and list entries count from 6, so entry 2 gives 7. The face starts at 99 in
  // each round, which shows that it is set to 0 when nothing was picked.
  const struct {
    const char* step;
    int answer;
    tag_t face;
  } cases[] = {
      {"pick TOP", 5, part.top}, {"pick HOLE_2", 5, part.holes[1]}, {"entry 2", 7, 0}, {"entry 1", 6, 0},
      {"back", 1, 0},           {"cancel", 2, 0},                  {"ok", 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    ui.script(c.step);
    int answer = 0;
    tag_t face = 99;
    b1070(&title, &flags, &items, &answer, &face);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(face, c.face);
    EXPECT_EQ(SEL_ask_mask().types, std::vector<int>{ENTITY_POINT}) << "the caller's mask is back";
  }
  EXPECT_EQ(ui.dialogs().back().title, "Select Face");
  // Neither name is a face, so the pick throws out of the menu. The mask must come back on this
  // path too, or later selections would run with the wrong types.
  for (const char* other : {"EDGE", "BLOCK"}) {
    SCOPED_TRACE(other);
    ui.pick(other);
    int answer = 0;
    tag_t face = 0;
    EXPECT_THROW(b1070(&title, &flags, &items, &answer, &face), host::UsageError);
    EXPECT_EQ(SEL_ask_mask().types, std::vector<int>{ENTITY_POINT});
  }
}

}  // namespace
