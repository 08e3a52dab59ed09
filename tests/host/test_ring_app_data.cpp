// Application data under keys on ring nodes and headers, the listing
// window's point, matrix and separator lines, and the curve evaluator.
#include <gmock/gmock.h>

#include <algorithm>
#include <numbers>
#include <vector>

#include "host/geom/evaluate.hpp"
#include "host/ring.hpp"
#include "host/toolkit/listing.hpp"
#include "host_test.hpp"

namespace {

using ::testing::ElementsAre;
using host::testing::HostTest;

TEST(AppDataTest, KeysKeepTheirOwnRecordsAndReplaceOrRemoveThem) {
  APP_DATA_s app;
  int a = 1, b = 2, c = 3;
  APP_DATA__set_app_data(&app, 19, &a);
  APP_DATA__set_app_data(&app, 74, &b);
  EXPECT_EQ(APP_DATA__ask_app_data(&app, 19), &a);
  EXPECT_EQ(APP_DATA__ask_app_data(&app, 74), &b);
  EXPECT_EQ(APP_DATA__ask_app_data(&app, 14), nullptr);
  // Setting a key already present replaces its record in place, so the entry count stays at two.
  APP_DATA__set_app_data(&app, 19, &c);
  EXPECT_EQ(APP_DATA__ask_app_data(&app, 19), &c);
  EXPECT_EQ(app.entries.size(), 2u);
  // Storing null is how a key is removed; the other key must keep its record.
  APP_DATA__set_app_data(&app, 19, nullptr);
  EXPECT_EQ(APP_DATA__ask_app_data(&app, 19), nullptr);
  EXPECT_EQ(APP_DATA__ask_app_data(&app, 74), &b);
  // A null carrier is answered like one without the key.
  EXPECT_EQ(APP_DATA__ask_app_data(nullptr, 74), nullptr);
}

// More records than the carrier holds in itself: each key keeps its record
// whichever are removed (held ones, ones beyond, the last) and re-added.
TEST(AppDataTest, ManyKeysKeepTheirRecordsThroughRemovals) {
  int records[7] = {};
  const int keys[7] = {19, 74, 14, 1201, 1202, 1203, 1205};
  // The numbers are indexes into keys, not keys: {2, 0, 5} removes 14, 19 and 1203, in that order,
  // and leaves four entries. The lists vary both place and order, since a removal may move the
  // records that stay.
  const std::vector<std::vector<int>> removals = {{0}, {6}, {0, 1, 2}, {3, 4, 5, 6}, {2, 0, 5}, {0, 1, 2, 3, 4, 5, 6}};
  for (const std::vector<int>& removed : removals) {
    APP_DATA_s app;
    for (int i = 0; i < 7; ++i) APP_DATA__set_app_data(&app, keys[i], &records[i]);
    ASSERT_EQ(app.entries.size(), 7u);
    for (int i : removed) APP_DATA__set_app_data(&app, keys[i], nullptr);
    EXPECT_EQ(app.entries.size(), 7 - removed.size());
    for (int i = 0; i < 7; ++i) {
      // Every key is asked, not only the removed ones, so a record that ended up under a
      // neighbour's key is caught too.
      const bool gone = std::find(removed.begin(), removed.end(), i) != removed.end();
      EXPECT_EQ(APP_DATA__ask_app_data(&app, keys[i]), gone ? nullptr : &records[i]) << "key " << keys[i];
    }
    // Removed again: nothing changes; re-added: found again.
    for (int i : removed) APP_DATA__set_app_data(&app, keys[i], nullptr);
    EXPECT_EQ(app.entries.size(), 7 - removed.size());
    // Re-adding may put the records in another order than at first; only the lookup by key has to
    // hold.
    for (int i : removed) APP_DATA__set_app_data(&app, keys[i], &records[i]);
    EXPECT_EQ(app.entries.size(), 7u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(APP_DATA__ask_app_data(&app, keys[i]), &records[i]) << "key " << keys[i];
  }
}

// A copy of a carrier (one record, or several) holds the same records and
// changes apart from the original.
TEST(AppDataTest, ACopyKeepsItsOwnRecordsApartFromTheOriginal) {
  int a = 1, b = 2, c = 3;
  // The number of records in the original before it is copied. With 1, key 74 is new to the copy;
  // with 2, the copy replaces a record the original also has.
  for (int held : {1, 2}) {
    SCOPED_TRACE(held);
    APP_DATA_s original;
    APP_DATA__set_app_data(&original, 19, &a);
    if (held == 2) APP_DATA__set_app_data(&original, 74, &b);
    APP_DATA_s copy = original;
    EXPECT_EQ(copy.entries.size(), original.entries.size());
    EXPECT_EQ(APP_DATA__ask_app_data(&copy, 19), &a);
    EXPECT_EQ(APP_DATA__ask_app_data(&copy, 74), held == 2 ? &b : nullptr);
    // The copy loses one key, sets another and gains a third, and the original is then asked about
    // all three.
    APP_DATA__set_app_data(&copy, 19, nullptr);
    APP_DATA__set_app_data(&copy, 74, &c);
    APP_DATA__set_app_data(&copy, 14, &a);
    EXPECT_EQ(APP_DATA__ask_app_data(&original, 19), &a);
    EXPECT_EQ(APP_DATA__ask_app_data(&original, 74), held == 2 ? &b : nullptr);
    EXPECT_EQ(APP_DATA__ask_app_data(&original, 14), nullptr);
    EXPECT_EQ(original.entries.size(), static_cast<std::size_t>(held));
    // Assignment replaces the whole content and does not merge: key 19, missing from the copy,
    // goes from the original, which ends with 74 and 14 whatever it held before.
    original = copy;
    EXPECT_EQ(APP_DATA__ask_app_data(&original, 19), nullptr);
    EXPECT_EQ(APP_DATA__ask_app_data(&original, 74), &c);
    EXPECT_EQ(APP_DATA__ask_app_data(&original, 14), &a);
    EXPECT_EQ(original.entries.size(), 2u);
  }
}

TEST_F(HostTest, ListingWritesPointsMatricesAndSeparatorsByKind) {
  double work[3] = {1, 2, 3}, absolute[3] = {4.5, -5, 6};
  // Nine numbers row after row; the listing puts a slash between the rows.
  double matrix[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
  base_ListWin_OutputPoint("P", work, absolute);
  base_ListWin_OutputMatrix("M", matrix);
  // Kinds 0, 1 and 2 each have a line of their own, -1 writes an empty line, and an unknown kind
  // such as 9 falls back to the line of kind 0.
  for (int kind : {0, 1, 2, -1, 9}) base_ListWin_OutputSep(kind);
  EXPECT_THAT(host::listing_lines(),
              ElementsAre("P = WCS  1.000000 2.000000 3.000000  ABS  4.500000 -5.000000 6.000000",
                          "M = 1.000000 0.000000 0.000000 / 0.000000 0.000000 -1.000000 / 0.000000 1.000000 0.000000",
                          LISTWIN_kSeparator, LISTWIN_kSeparatorDouble, LISTWIN_kSeparatorStar, "",
                          LISTWIN_kSeparator));
}

TEST_F(HostTest, EvaluatorEvaluatesCurvesAndRefusesTheRest) {
  // Centre (1, 1), radius 2, from angle 0 to pi. At pi/2 the point is (1 + 2·0, 1 + 2·1) = (1, 3),
  // as checked below.
  tag_t arc = host::geom::create_arc({1, 1, 0}, 2, 0, std::numbers::pi);
  tag_t point = host::geom::create_point({0, 0, 0});
  EVAL_curve_s data;
  // Both calls answer 0 for success and 1 for a refusal. The preparation must succeed before the
  // evaluation means anything, hence the assertion.
  ASSERT_EQ(e7009(arc, &data), 0);
  double p[3] = {};
  ASSERT_EQ(e7000(&data, std::numbers::pi / 2, p), 0);
  EXPECT_NEAR(p[0], 1.0, 1e-12);
  EXPECT_NEAR(p[1], 3.0, 1e-12);
  // The same data still held the arc, so the refusal has to clear it; otherwise the next call
  // would quietly evaluate the previous curve.
  EXPECT_EQ(e7009(point, &data), 1);
  EXPECT_EQ(e7000(&data, 0.0, p), 1) << "a refused preparation leaves nothing to evaluate";
  host::geom::delete_entity(arc);
  // The tag of a deleted entity is refused in the same way as one that is not a curve.
  EXPECT_EQ(e7009(arc, &data), 1);
}

}  // namespace
