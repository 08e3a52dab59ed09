// The CAM core's cut-level class: ranges generated for each range type,
// levels from the depth per cut, range numbers, insert, move and delete,
// top-off levels, copies, and the objects a range can be picked from.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "adapters.hpp"
#include "host/cam/cut_levels.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace cut_levels_tests {

struct Level {
  double height;
  int kind;
  bool operator==(const Level& o) const { return std::abs(height - o.height) < 1e-9 && kind == o.kind; }
};

void collect(void*, const double point[3], int kind, bool, void* data) {
  static_cast<std::vector<Level>*>(data)->push_back({point[2], kind});
}

class CutLevelsTest : public host::testing::HostTest {
 protected:
  CLV_s* make(int range_type, double global_depth = 4.0) {
    CLV_setup_s setup;
    setup.region_top = 30.0;
    setup.region_bottom = 0.0;
    setup.global_depth = global_depth;
    setup.range_type = range_type;
    setup.critical_count = 1;
    setup.critical = &floor_;
    return CLV_create(pool.get(), setup);
  }
  static std::vector<double> heights(CLV_s* o) {
    std::vector<double> h;
    for (RING_node_s* n = CLV_ask_top_node(o); n; n = CLV_ask_next(o, n)) h.push_back(CLV_ask_range_height(o, n));
    return h;
  }
  static std::vector<Level> levels(CLV_s* o, RING_node_s* range) {
    std::vector<Level> out;
    CLV_walk_levels(o, CLV_ask_previous(o, range), range, collect, true, &out);
    return out;
  }
  static std::tuple<int, int, int> numbers(CLV_s* o, RING_node_s* n) {
    int levels = 0, last = 0;
    const int number = CLV_ask_range_number(o, n, &levels, &last);
    return {number, levels, last};
  }

  host::PoolGuard pool{"cut levels"};
  double floor_ = 20.0;
};

TEST_F(CutLevelsTest, RangeTypesGenerateTheirRangesAndLevelsComeFromTheDepthPerCut) {
  CLV_s* o = make(CLV_RANGE_AUTO);
  EXPECT_EQ(heights(o), (std::vector<double>{30, 20, 0}));
  RING_node_s* top = CLV_ask_top_node(o);
  RING_node_s* first = CLV_ask_next(o, top);
  RING_node_s* last = CLV_ask_last_node(o);
  // 10 deep by 4 gives 3 levels; the next 20 by 4 gives 5, numbered on.
  EXPECT_EQ(numbers(o, top), std::make_tuple(0, 1, 0));
  EXPECT_EQ(numbers(o, first), std::make_tuple(1, 3, 3));
  EXPECT_EQ(numbers(o, last), std::make_tuple(2, 5, 8));
  EXPECT_DOUBLE_EQ(CLV_ask_initial_depth(o, last), 30.0);
  const double third = 10.0 / 3.0;
  EXPECT_EQ(levels(o, first), (std::vector<Level>{{30 - third, CLV_LEVEL_CUT}, {30 - 2 * third, CLV_LEVEL_CUT},
                                                  {20, CLV_LEVEL_BOTTOM}}));
  // The top level yields its own level only.
  EXPECT_EQ(levels(o, top), (std::vector<Level>{{30, CLV_LEVEL_BOTTOM}}));

  o->levels_type = CLV_LEVELS_BOTTOM_ONLY;
  EXPECT_EQ(numbers(o, last), std::make_tuple(2, 1, 2));

  CLV_set_range_type(o, CLV_RANGE_USER);
  EXPECT_EQ(heights(o), (std::vector<double>{30, 0}));
  CLV_set_range_type(o, CLV_RANGE_SINGLE);
  EXPECT_EQ(heights(o), (std::vector<double>{30, 0}));
  EXPECT_EQ(CLV_ask_node_count(o), 2);
  EXPECT_EQ(o->single->first, CLV_ask_top_node(o));
}

// A depth per cut that would split a range into more levels than the core
// counts gives that many levels, never an int out of range; the last level
// numbers stop there too.
TEST_F(CutLevelsTest, LevelCountsStopAtTheMostTheCoreCounts) {
  struct Case {
    double top, depth;
    int levels;
  } cases[] = {
      {1e6, 1.0, CLV_kMaxLevels},    // exactly the most
      {1e6, 2.0, CLV_kMaxLevels / 2},
      {1e12, 0.03, CLV_kMaxLevels},  // a quotient beyond the int range
      {1e300, 0.03, CLV_kMaxLevels},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    CLV_setup_s setup;
    setup.region_top = c.top;
    setup.global_depth = c.depth;
    setup.range_type = CLV_RANGE_USER;
    CLV_s* o = CLV_create(pool.get(), setup);
    EXPECT_EQ(numbers(o, CLV_ask_last_node(o)), std::make_tuple(1, c.levels, c.levels));
  }
  // Two ranges of the most levels each: the last level number stops at the most.
  CLV_setup_s setup;
  setup.region_top = 1e12;
  setup.global_depth = 0.03;
  setup.range_type = CLV_RANGE_USER;
  CLV_s* o = CLV_create(pool.get(), setup);
  const double middle[3] = {0, 0, 5e11};
  bool changed = false;
  CLV_insert_range(o, middle, CLV_DEFINED_BY_POINT, 0.0, 0, false, &changed);
  ASSERT_TRUE(changed);
  EXPECT_EQ(numbers(o, CLV_ask_last_node(o)), std::make_tuple(2, CLV_kMaxLevels, CLV_kMaxLevels));
}

TEST_F(CutLevelsTest, InsertMoveAndDeleteKeepTheRangesInDepthOrder) {
  CLV_s* o = make(CLV_RANGE_USER);
  EXPECT_FALSE(CLV_would_remove_user_ranges(o));
  bool changed = false;
  const double at12[3] = {5, 5, 12};
  RING_node_s* n = CLV_insert_range(o, at12, CLV_DEFINED_BY_POINT, 2.0, 0, false, &changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(heights(o), (std::vector<double>{30, 12, 0}));
  EXPECT_EQ(numbers(o, n), std::make_tuple(1, 9, 9));  // 18 by the local 2
  EXPECT_TRUE(CLV_would_remove_user_ranges(o));

  // A second range at the same level (within the length tolerance) is refused.
  const double again[3] = {0, 0, 12 + EQ_ask_length_tolerance() / 2};
  EXPECT_EQ(CLV_insert_range(o, again, CLV_DEFINED_BY_POINT, 1.0, 0, false, &changed), n);
  EXPECT_FALSE(changed);

  // Moving below the bottom puts the range last; moving onto another range is refused.
  const double at_minus5[3] = {0, 0, -5};
  EXPECT_EQ(CLV_move_range(o, n, at_minus5, CLV_DEFINED_BY_POINT, 2.0, 7, &changed), n);
  EXPECT_TRUE(changed);
  EXPECT_EQ(heights(o), (std::vector<double>{30, 0, -5}));
  EXPECT_EQ(CLV_ask_last_node(o), n);
  EXPECT_EQ(CLV_range_of(n)->tag, 7u);
  const double onto_top[3] = {0, 0, 30};
  CLV_move_range(o, n, onto_top, CLV_DEFINED_BY_POINT, 2.0, 7, &changed);
  EXPECT_FALSE(changed);
  // Staying where it is with its depth is no change: the object it was picked from stays.
  CLV_move_range(o, n, at_minus5, CLV_DEFINED_BY_POINT, 2.0, 0, &changed);
  EXPECT_FALSE(changed);
  EXPECT_EQ(CLV_range_of(n)->tag, 7u);

  // A range inserted above the top level becomes the top level, without a depth of its own.
  const double above[3] = {0, 0, 35};
  RING_node_s* high = CLV_insert_range(o, above, CLV_DEFINED_BY_POINT, 3.0, 0, false, &changed);
  EXPECT_EQ(CLV_ask_top_node(o), high);
  EXPECT_EQ(CLV_ask_local_depth(o, high), 0.0);

  CLV_delete_range(o, high);
  EXPECT_EQ(heights(o), (std::vector<double>{30, 0, -5}));
  CLV_remove_all(o);
  EXPECT_EQ(CLV_ask_node_count(o), 0);
  EXPECT_FALSE(CLV_is_displayable(o));
  CLV_rebuild_defaults(o);
  EXPECT_EQ(heights(o), (std::vector<double>{30, 0}));
  EXPECT_FALSE(CLV_would_remove_user_ranges(o));
}

TEST_F(CutLevelsTest, TopOffLevelsJoinTheLevelsOfTheirRange) {
  CLV_s* o = make(CLV_RANGE_USER, 8.0);
  RING_node_s* bottom = CLV_ask_last_node(o);
  EXPECT_EQ(levels(o, bottom).size(), 4u);  // 30 by 8: 7.5 each
  CLV_set_top_off(o, 1);
  const auto with = levels(o, bottom);
  ASSERT_EQ(with.size(), 5u);
  EXPECT_EQ(with[0], (Level{22.5, CLV_LEVEL_CUT}));
  EXPECT_EQ(with[1], (Level{20.0, CLV_LEVEL_TOP_OFF}));
  EXPECT_EQ(with[2], (Level{15.0, CLV_LEVEL_CUT}));
  EXPECT_EQ(with[4], (Level{0.0, CLV_LEVEL_BOTTOM}));
}

TEST_F(CutLevelsTest, ARangeWrittenDirectlyIsNumberedAnew) {
  CLV_s* o = make(CLV_RANGE_SINGLE);
  RING_node_s* bottom = CLV_ask_last_node(o);
  EXPECT_EQ(numbers(o, bottom), std::make_tuple(1, 8, 8));
  CLV_range_of(bottom)->point[2] = 14.0;  // 16 deep: 4 levels
  EXPECT_EQ(numbers(o, bottom), std::make_tuple(1, 4, 4));
  CLV_set_global_depth(o, 2.0);
  EXPECT_EQ(numbers(o, bottom), std::make_tuple(1, 8, 8));
}

TEST_F(CutLevelsTest, ACopyOwnsItsRanges) {
  CLV_s* source = make(CLV_RANGE_AUTO);
  CLV_s* copy = make(CLV_RANGE_USER, 1.0);
  CLV_copy(source, copy);
  EXPECT_EQ(heights(copy), heights(source));
  EXPECT_EQ(copy->global_depth, 4.0);
  CLV_delete_range(copy, CLV_ask_last_node(copy));
  EXPECT_EQ(heights(source), (std::vector<double>{30, 20, 0}));
  EXPECT_EQ(heights(copy), (std::vector<double>{30, 20}));
  CLV_destroy(copy);
  EXPECT_EQ(heights(source), (std::vector<double>{30, 20, 0}));
}

TEST_F(CutLevelsTest, RangesArePickedFromPointsEdgesAndFacesSquareToTheAxis) {
  const auto part = host::testing::make_sample_part();
  const tag_t point = host::geom::create_point({1, 2, 3});
  CLV_s* o = make(CLV_RANGE_USER);
  double p[3] = {};
  EXPECT_TRUE(CLV_accept_pick(o, point, p));
  EXPECT_EQ(p[2], 3.0);
  EXPECT_TRUE(CLV_accept_pick(o, part.pocket_floor, p));
  EXPECT_EQ(p[2], 20.0);
  for (tag_t refused : {part.pocket_walls[0], part.holes[0], NULL_TAG, part.body}) {
    p[2] = -1;
    EXPECT_FALSE(CLV_accept_pick(o, refused, p)) << refused;
    EXPECT_EQ(p[2], -1);
  }
}

}  // namespace cut_levels_tests
