// The toolkit's index of curve ends: a look-up finds every end within the
// tolerance, in the point's cell or a neighbouring one, and none beyond it,
// also after ends were added once look-ups had begun.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "toolkit/end_index.hpp"

namespace {

using host::toolkit_detail::EndIndex;
using host::toolkit_detail::EndIndexPoint;

TEST(EndIndex, FindsTheCurvesWithAnEndWithinTheToleranceInAscendingOrder) {
  EndIndex index(0.1);
  EXPECT_TRUE(index.near({0, 0, 0}).empty());  // nothing added yet
  index.add({0, 0, 0}, 5);
  index.add({0.09, 0, 0}, 2);      // along x, within the tolerance
  index.add({0, -0.05, 0.05}, 9);  // below along y and above along z
  index.add({0.2, 0, 0}, 7);       // twice the tolerance away
  index.add({0.11, 0, 0}, 2);      // the other end of curve 2
  index.add({0, 0, 0.1001}, 4);    // just beyond the tolerance
  EXPECT_EQ(index.near({0, 0, 0}), (std::vector<int>{2, 5, 9}));
  EXPECT_EQ(index.near({0.2, 0, 0}), (std::vector<int>{2, 7}));
  EXPECT_EQ(index.near({0.1, 0.05, 0}), std::vector<int>{2});  // both ends near: reported once
  EXPECT_EQ(index.near({-0.5, -0.5, -0.5}), std::vector<int>{});
}

// The visiting look-up sees a curve once for each of its ends within the
// tolerance, and only those; the list look-up reports each curve once.
TEST(EndIndex, AVisitSeesEachEndWithinTheTolerance) {
  EndIndex index(0.1);
  index.add({0, 0, 0}, 3);
  index.add({0.05, 0, 0}, 3);   // the other end of curve 3, also near
  index.add({0, 0.08, 0}, 1);
  index.add({0.3, 0, 0}, 8);    // beyond the tolerance
  std::vector<int> seen;
  index.for_each_near({0, 0, 0}, [&seen](int curve) { seen.push_back(curve); });
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 3}));
  EXPECT_EQ(index.near({0, 0, 0}), (std::vector<int>{1, 3}));
  seen.clear();
  index.for_each_near({5, 5, 5}, [&seen](int curve) { seen.push_back(curve); });
  EXPECT_TRUE(seen.empty());
}

TEST(EndIndex, EndsAddedAfterALookUpAreFoundByTheNext) {
  EndIndex index(1.0);
  for (int k = 0; k < 50; ++k) index.add({2.0 * k, 0, 0}, k);
  EXPECT_EQ(index.near({20, 0, 0}), std::vector<int>{10});
  // New ends in cells already holding ends and in new ones.
  index.add({20.5, 0, 0}, 100);
  index.add({-30, 0, 0}, 101);
  EXPECT_EQ(index.near({20, 0, 0}), (std::vector<int>{10, 100}));
  EXPECT_EQ(index.near({-30, 0, 0.5}), std::vector<int>{101});
  for (int k = 0; k < 50; ++k) {
    const std::vector<int> expected = k == 10 ? std::vector<int>{10, 100} : std::vector<int>{k};
    ASSERT_EQ(index.near({2.0 * k, 0.2, 0}), expected) << k;
  }
}

// Among thousands of cells, most of a look-up's neighbouring cells empty,
// each end is still found from its own point (and only it, the ends lying
// further apart than the tolerance), before and after more ends are added.
TEST(EndIndex, EachOfManyEndsIsFoundFromItsOwnPoint) {
  constexpr double kTolerance = 0.01;
  EndIndex index(kTolerance);
  std::vector<EndIndexPoint> points;
  for (int i = -10; i < 10; ++i)
    for (int j = -10; j < 10; ++j)
      for (int k = 0; k < 12; ++k) points.push_back({i * 0.037, j * 0.041 + k * 0.003, k * 0.029});
  const std::size_t first = points.size() / 2;
  for (std::size_t n = 0; n < first; ++n) index.add(points[n], static_cast<int>(n));
  for (std::size_t n = 0; n < first; ++n) ASSERT_EQ(index.near(points[n]), std::vector<int>{static_cast<int>(n)}) << n;
  for (std::size_t n = first; n < points.size(); ++n) EXPECT_TRUE(index.near(points[n]).empty()) << n;
  for (std::size_t n = first; n < points.size(); ++n) index.add(points[n], static_cast<int>(n));
  for (std::size_t n = 0; n < points.size(); ++n) ASSERT_EQ(index.near(points[n]), std::vector<int>{static_cast<int>(n)}) << n;
}

// Wherever a point lies in its cell (at a cell's edge, a quarter in, the
// middle, three quarters in, negative coordinates too), every end within the
// tolerance of it is found, along each axis and diagonally, and none just
// beyond it.
TEST(EndIndex, FindsEndsWithinTheToleranceWhereverThePointLiesInItsCell) {
  constexpr double kTolerance = 0.5;
  const double places[] = {0.0, 0.25, 0.5, 0.75, 1.0, 1.5, -0.25, -0.5, -1.0, 3.999999};
  const double within = 0.999 * kTolerance, beyond = 1.001 * kTolerance;
  const EndIndexPoint directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1},
                                      {0.6, 0.8, 0}, {-0.6, 0, -0.8}, {0.48, -0.6, 0.64}};
  for (const double x : places)
    for (const double y : {0.0, 0.5, -0.75}) {
      const EndIndexPoint p{x, y, x / 2};
      EndIndex index(kTolerance);
      std::vector<int> expected;
      for (int k = 0; k < static_cast<int>(std::size(directions)); ++k) {
        index.add(p + directions[k] * within, 2 * k);
        index.add(p + directions[k] * beyond, 2 * k + 1);
        expected.push_back(2 * k);
      }
      EXPECT_EQ(index.near(p), expected) << "at " << x << ", " << y;
    }
}

// A look-up from an added end, known by its place in the order added, finds
// what a look-up from its point finds, also once ends were added after
// look-ups had begun (the ends then placed again) and where ends share a
// cell, lie at a cell's edge or just beyond the tolerance.
TEST(EndIndex, ALookUpFromAnAddedEndFindsWhatOneFromItsPointFinds) {
  constexpr double kTolerance = 0.01;
  EndIndex index(kTolerance);
  std::vector<EndIndexPoint> points;
  for (int i = 0; i < 300; ++i) {
    const double x = 0.013 * (i % 37), y = 0.017 * (i / 37);
    points.push_back({x, y, 0});
    points.push_back({x + (i % 3 == 0 ? 0.999 : 1.001) * kTolerance, y, 0});  // within, or just beyond
    points.push_back({0.02 * (i % 5), 0.02 * (i % 7), 0.02});                // many in one cell, at cells' edges
  }
  const auto check = [&](std::size_t added) {
    for (std::size_t a = 0; a < added; ++a) {
      ASSERT_EQ(index.near_end(a), index.near(points[a])) << a << " of " << added;
      std::vector<int> seen, expected;
      index.for_each_near_end(a, [&seen](int curve) { seen.push_back(curve); });
      index.for_each_near(points[a], [&expected](int curve) { expected.push_back(curve); });
      std::sort(seen.begin(), seen.end());
      std::sort(expected.begin(), expected.end());
      ASSERT_EQ(seen, expected) << a << " of " << added;
    }
  };
  std::size_t added = 0;
  for (const std::size_t upto : {points.size() / 3, points.size() / 2 + 1, points.size()}) {
    for (; added < upto; ++added) index.add(points[added], static_cast<int>(added / 2));
    check(added);
  }
  // The same after the index is emptied for another tolerance.
  index.reset(2 * kTolerance);
  for (added = 0; added < 40; ++added) index.add(points[added], static_cast<int>(added));
  check(added);
}

}  // namespace
