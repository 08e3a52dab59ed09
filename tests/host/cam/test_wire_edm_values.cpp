// The wire-EDM operation's sub-dialog values, its array attributes, the
// feeds of a wire-EDM method with their builder, the pass lists of post
// commands per pass and the operation memory pool.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "adapters.hpp"
#include "host/cam/events.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/undo.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"

namespace wire_edm_values_test {
namespace {

using ZQS::PARAM;

// The tests here share one sample session holding a wire-EDM operation, the method it inherits
// from, and an object of another kind that wire-EDM setters must leave alone. Most tests write
// through the public setters and read back through the matching getters. Some also look at the raw
// attribute underneath, so that an accessor and its storage cannot drift apart. Edits kept in a
// builder or a pass list reach the operation or method only when they are committed or written
// back.
class WireEdmValues : public host::testing::HostTest {
 protected:
  // This must stay the first member. Members are initialised in declaration order, and the sample
  // operation and the pointers below are all taken from this session.
  host::testing::SampleSession session;
  host::testing::SampleWireEdm wedm = host::testing::add_sample_wire_edm(session.setup(), session.objects());
  PARAM* op = wedm.wedm_trim;
  PARAM* method = wedm.wedm_method;
  PARAM* other = session.objects().cavity_mill;
};

// Each value is written, read back and kept as its own attribute; another
// object answers 0 and keeps nothing.
TEST_F(WireEdmValues, EachValueIsItsOwnAttribute) {
  // Pairing each getter and setter with its attribute number lets one loop check all of them. A
  // new real value needs only a new row.
  struct RealValue {
    double (*ask)(const PARAM*);
    void (*set)(PARAM*, double);
    int attribute;
  };
  const RealValue reals[] = {
      {WEOP__ask_leadin_distance, WEOP__set_leadin_distance, WEOP_ATT_LEADIN_DISTANCE},
      {WEOP__ask_leadin_cutcom, WEOP__set_leadin_cutcom, WEOP_ATT_LEADIN_CUTCOM},
      {WEOP__ask_leadin_cutcom_angle, WEOP__set_leadin_cutcom_angle, WEOP_ATT_LEADIN_CUTCOM_ANGLE},
      {WEOP__ask_leadin_angle, WEOP__set_leadin_angle, WEOP_ATT_LEADIN_ANGLE},
      {WEOP__ask_leadin_radius, WEOP__set_leadin_radius, WEOP_ATT_LEADIN_RADIUS},
      {WEOP__ask_leadin_cir_angle, WEOP__set_leadin_cir_angle, WEOP_ATT_LEADIN_CIR_ANGLE},
      {WEOP__ask_leadout_distance, WEOP__set_leadout_distance, WEOP_ATT_LEADOUT_DISTANCE},
      {WEOP__ask_leadout_cutcom, WEOP__set_leadout_cutcom, WEOP_ATT_LEADOUT_CUTCOM},
      {WEOP__ask_leadout_cutcom_angle, WEOP__set_leadout_cutcom_angle, WEOP_ATT_LEADOUT_CUTCOM_ANGLE},
      {WEOP__ask_leadout_angle, WEOP__set_leadout_angle, WEOP_ATT_LEADOUT_ANGLE},
      {WEOP__ask_leadout_radius, WEOP__set_leadout_radius, WEOP_ATT_LEADOUT_RADIUS},
      {WEOP__ask_leadout_cir_angle, WEOP__set_leadout_cir_angle, WEOP_ATT_LEADOUT_CIR_ANGLE},
      {WEOP__ask_loop_radius, WEOP__set_loop_radius, WEOP_ATT_LOOP_RADIUS},
      {WEOP__ask_minloop_angle, WEOP__set_minloop_angle, WEOP_ATT_MINLOOP_ANGLE},
      {WEOP__ask_maxloop_angle, WEOP__set_maxloop_angle, WEOP_ATT_MAXLOOP_ANGLE},
      {WEOP__ask_fillet_radius, WEOP__set_fillet_radius, WEOP_ATT_FILLET_RADIUS},
      {WEOP__ask_min_corner_angle, WEOP__set_min_corner_angle, WEOP_ATT_MIN_CORNER_ANGLE},
      {WEOP__ask_max_corner_angle, WEOP__set_max_corner_angle, WEOP_ATT_MAX_CORNER_ANGLE},
  };
  // The value is raised before each write, so the first row writes 2.5, the second 3.5 and the
  // eighteenth 19.5. As no two rows share a number, a getter that reads another row's attribute
  // returns the wrong value. All of these are exact in binary, so comparing with EXPECT_EQ is
  // sound.
  double value = 1.5;
  for (const RealValue& r : reals) {
    SCOPED_TRACE(r.attribute);
    value += 1.0;
    r.set(op, value);
    EXPECT_EQ(r.ask(op), value);
    // This catches a getter and setter that agree with each other but use the wrong attribute,
    // which the read-back alone would let through.
    EXPECT_TRUE(op->has_own(r.attribute));
    r.set(other, value);
    EXPECT_EQ(r.ask(other), 0.0);
    EXPECT_FALSE(other->has_own(r.attribute));
  }
  struct IntValue {
    int (*ask)(const PARAM*);
    void (*set)(PARAM*, int);
    int attribute;
    // Types and modes come back as written, such as 7 for 7, while flags collapse to 0 or 1.
    // Writing 5 to the same-as-lead-in flag reads 1, and so does writing 2 to the depart flag.
    int written, read;  // flags read back as 0 or 1
  };
  const IntValue ints[] = {
      {WEOP__ask_leadin_type, WEOP__set_leadin_type, WEOP_ATT_LEADIN_TYPE, 7, 7},
      {WEOP__ask_leadout_type, WEOP__set_leadout_type, WEOP_ATT_LEADOUT_TYPE, 2, 2},
      {WEOP__ask_leadout_sameas_leadin, WEOP__set_leadout_sameas_leadin, WEOP_ATT_LEADOUT_SAMEAS_LEADIN, 5, 1},
      {WEOP__ask_corner_control_mode, WEOP__set_corner_control_mode, WEOP_ATT_CORNER_CONTROL_MODE, 3, 3},
      {WEOP__ask_do_filleting, WEOP__set_do_filleting, WEOP_ATT_DO_FILLETING, 1, 1},
      {WEOP__ask_cutcom_on_pos, WEOP__set_cutcom_on_pos, WEOP_ATT_CUTCOM_ON_POS, 1, 1},
      {WEOP__ask_cutcom_off, WEOP__set_cutcom_off, WEOP_ATT_CUTCOM_OFF, 1, 1},
      {WEOP__ask_cutcom_off_pos, WEOP__set_cutcom_off_pos, WEOP_ATT_CUTCOM_OFF_POS, 1, 1},
      {WEOP__ask_arc_support, WEOP__set_arc_support, WEOP_ATT_ARC_SUPPORT, 1, 1},
      {WEOP__ask_approach_with_wire, WEOP__set_approach_with_wire, WEOP_ATT_APPROACH_WITH_WIRE, 1, 1},
      {WEOP__ask_depart_with_wire, WEOP__set_depart_with_wire, WEOP_ATT_DEPART_WITH_WIRE, 2, 1},
  };
  for (const IntValue& v : ints) {
    SCOPED_TRACE(v.attribute);
    v.set(op, v.written);
    EXPECT_EQ(v.ask(op), v.read);
    // Asking the attribute directly shows the normalised number too, so code that bypasses the
    // getter sees 1 and not the 5 that was passed in.
    EXPECT_EQ(op->ask_int(v.attribute), v.read);
    v.set(other, v.written);
    EXPECT_EQ(v.ask(other), 0);
  }
  WEOP__set_non_tilt_leadin(op, true);
  EXPECT_EQ(WEOP__ask_non_tilt_leadin(op), 1);
}

TEST_F(WireEdmValues, DefaultsOfAnOperationNeverSet) {
  EXPECT_EQ(WEOP__ask_max_corner_angle(op), 0.0) << "0 tells the corner dialog the angles were never set";
  // A mode never set reads 1 on a wire-EDM operation, whereas the same getter answers 0 for an
  // object of another kind.
  EXPECT_EQ(WEOP__ask_corner_control_mode(op), 1);
  EXPECT_EQ(WEOP__ask_leadin_type(op), 0);
  EXPECT_EQ(WEOP__ask_start_of_path(op), 0u);
  EXPECT_EQ(WEOP__ask_post_start_status(op), 0);
}

TEST_F(WireEdmValues, ValuesAreUndoneAndInherited) {
  // The mark has to come before both writes, since undo goes back only as far as the mark. One
  // real and one int value are written so that both kinds of setter are shown to be undoable.
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_VISIBLE, nullptr);
  WEOP__set_loop_radius(op, 3.0);
  WEOP__set_leadin_type(op, 2);
  UNDO_ZQ_undo_to_mark(mark, nullptr);
  EXPECT_EQ(WEOP__ask_loop_radius(op), 0.0);
  EXPECT_EQ(WEOP__ask_leadin_type(op), 0);
  // The method group's value reaches the operation.
  method->set_int(WEOP_ATT_CORNER_CONTROL_MODE, 3);
  // The operation has no mode of its own here, so the lookup falls through to the method. The
  // value 3 differs from the default of 1, so a default cannot pass for an inherited value.
  EXPECT_EQ(WEOP__ask_corner_control_mode(op), 3);
}

TEST_F(WireEdmValues, StartAndEndOfPathAreTheOperationsEventSets) {
  const ZQS::Tag start = UDE_set_create({"Coolant On"});
  const ZQS::Tag end = UDE_set_create({"Stop"}, 2);
  // The last argument is what the post status getter returns. Start uses 1 and end uses 0, so a
  // mix-up of the two ends would show.
  OPR_set_start_of_path(op, start, 1);
  OPR_set_end_of_path(op, end, 0);
  EXPECT_EQ(WEOP__ask_start_of_path(op), start);
  EXPECT_EQ(WEOP__ask_end_of_path(op), end);
  EXPECT_EQ(WEOP__ask_post_start_status(op), 1);
  EXPECT_EQ(WEOP__ask_post_end_status(op), 0);
  EXPECT_EQ(op->ask_tag(PARAM_ATT_START_EVENTS_MC), start);
}

TEST_F(WireEdmValues, KindAndPassCounts) {
  EXPECT_EQ(WEOP__ask_wedm_kind(op), 0) << "the cut type by default";
  EXPECT_EQ(WEOP__ask_num_passes(op), 3) << "one rough and two finish passes";
  EXPECT_TRUE(host::cam::set_wedm_kind(op, 8));
  EXPECT_EQ(WEOP__ask_wedm_kind(op), 8);
  // These lie just outside the accepted kinds: 8 was taken above and 0 is the default.
  for (int refused : {-1, 9}) EXPECT_FALSE(host::cam::set_wedm_kind(op, refused));
  EXPECT_FALSE(host::cam::set_wedm_kind(other, 1));
  // An object of another kind answers -1 rather than 0, because 0 is itself a valid kind.
  EXPECT_EQ(WEOP__ask_wedm_kind(other), -1);
  // With two finish passes still set, a plain int sum would overflow, so the count must stop at
  // the limit.
  WEOP__set_rough_passes(op, 0x7fffffff);
  EXPECT_EQ(WEOP__ask_num_passes(op), 0x7fffffff) << "the sum is held at the int limit";
}

TEST_F(WireEdmValues, ArrayAttributes) {
  std::vector<double> sizes(29);
  std::vector<int> passes(29);
  for (int k = 0; k < 29; ++k) {
    sizes[static_cast<std::size_t>(k)] = 0.1 * (k + 1);
    passes[static_cast<std::size_t>(k)] = k % 3;
  }
  EXPECT_TRUE(WEOP__set_real_array(op, WEOP_ATT_STEPOVER_SIZES, sizes.data(), 29));
  EXPECT_TRUE(WEOP__set_int_array(op, WEOP_ATT_STEPOVER_PASSES, passes.data(), 29));
  double got[29] = {};
  // The buffer is larger than the array, which shows that the return value is the stored count of
  // 29 and not the capacity of 40.
  int got_passes[40] = {};
  EXPECT_EQ(WEOP__ask_real_array(op, WEOP_ATT_STEPOVER_SIZES, got, 29), 29);
  EXPECT_EQ(std::vector<double>(got, got + 29), sizes);
  EXPECT_EQ(WEOP__ask_int_array(op, WEOP_ATT_STEPOVER_PASSES, got_passes, 40), 29);
  EXPECT_EQ(std::vector<int>(got_passes, got_passes + 29), passes);
  // A short buffer gets what fits; the count is still the whole.
  double two[2] = {};
  EXPECT_EQ(WEOP__ask_real_array(op, WEOP_ATT_STEPOVER_SIZES, two, 2), 29);
  EXPECT_EQ(two[1], sizes[1]);
  // Refused: 30 rows in the table, a negative count, the wrong kind, another object.
  std::vector<double> thirty(30, 1.0);
  EXPECT_FALSE(WEOP__set_real_array(op, WEOP_ATT_STEPOVER_SIZES, thirty.data(), 30));
  EXPECT_FALSE(WEOP__set_real_array(op, WEOP_ATT_STEPOVER_SIZES, thirty.data(), -1));
  EXPECT_FALSE(WEOP__set_int_array(op, WEOP_ATT_STEPOVER_SIZES, passes.data(), 3));
  EXPECT_FALSE(WEOP__set_real_array(other, WEOP_ATT_STEPOVER_SIZES, sizes.data(), 3));
  EXPECT_EQ(WEOP__ask_real_array(op, WEOP_ATT_STEPOVER_SIZES, got, 29), 29) << "nothing written by a refusal";
  // Tabs: tags, reals and ints of any length.
  const std::uint32_t points[] = {11, 12, 13};
  EXPECT_TRUE(WEOP__set_tag_array(op, 954, points, 3));
  std::uint32_t read[3] = {};
  EXPECT_EQ(WEOP__ask_tag_array(op, 954, read, 3), 3);
  EXPECT_EQ(read[2], 13u);
  const double widths[] = {0.5};
  EXPECT_TRUE(WEOP__set_real_array(op, 956, widths, 1));
  const int methods[] = {1, 0};
  EXPECT_TRUE(WEOP__set_int_array(op, 968, methods, 2));
  // A null buffer with capacity 0 is a valid way to ask only for the count, so a caller can size
  // its buffer first. An array never written counts 0.
  EXPECT_EQ(WEOP__ask_int_array(op, 967, nullptr, 0), 0);
  EXPECT_EQ(WEOP__ask_int_array(op, 968, nullptr, 0), 2);
}

TEST_F(WireEdmValues, FeedsOfAMethod) {
  int indices[20] = {};
  // The eleven indices run from 9 to 19 without a gap. Feeds are addressed by these indices and
  // not by their position in the list.
  ASSERT_EQ(PARAM_get_feed_indices(method, indices, 20), 11);
  EXPECT_EQ(indices[0], 9);
  EXPECT_EQ(indices[10], 19);
  EXPECT_EQ(PARAM_ask_feed_set(method), 350);
  EXPECT_TRUE(PARAM_map_wedm_feed(method, 12.5, 1, 18));
  double value = 0.0;
  int unit = 0;
  EXPECT_TRUE(PARAM_ask_wedm_feed(method, 18, &value, &unit));
  EXPECT_EQ(value, 12.5);
  EXPECT_EQ(unit, 1);
  for (int refused : {8, 20}) {
    EXPECT_FALSE(PARAM_map_wedm_feed(method, 1.0, 1, refused));
    EXPECT_FALSE(PARAM_ask_wedm_feed(method, refused, &value, &unit));
    // A refused read also clears the output. On the first pass the variable still held 12.5 from
    // the read above, so the zero must come from the call.
    EXPECT_EQ(value, 0.0);
  }
  EXPECT_FALSE(PARAM_map_wedm_feed(op, 1.0, 1, 10)) << "an operation is no method";
  WEOP__set_feed_mode(method, 2);
  WEOP__set_output_unit(method, 1);
  EXPECT_EQ(WEOP__ask_feed_mode(method), 2);
  EXPECT_EQ(WEOP__ask_output_unit(method), 1);
  host::cam::set_wedm_feed_indices(method, {10, 13});
  // With room for one index the call writes one but still returns the full count of 2, so the
  // result must not be used as the number of entries filled.
  EXPECT_EQ(PARAM_get_feed_indices(method, indices, 1), 2);
  EXPECT_EQ(indices[0], 10);
  host::cam::set_wedm_feed_set(method, 338);
  EXPECT_EQ(PARAM_ask_feed_set(method), 338);
}

TEST(WireEdmFeedSets, RowsActiveBySet) {
  struct Case {
    int set;
    std::vector<int> rows;
  };
  const Case cases[] = {{0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                        {350, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                        {338, {0, 6, 7, 9}},
                        {1, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    std::vector<int> active;
    // The scan goes one row past each end, from -1 to 11, so rows outside the table must answer
    // inactive even for the sets that use all eleven.
    for (int row = -1; row <= 11; ++row)
      if (PARAM_is_feed_index_active(c.set, row)) active.push_back(row);
    EXPECT_EQ(active, c.rows);
  }
}

TEST_F(WireEdmValues, FeedsBuilderCommitsWhatDiffers) {
  PARAM_map_wedm_feed(method, 4.0, 1, 10);
  // The factory hands back a raw pointer that the caller owns, hence the unique_ptr.
  std::unique_ptr<ZQS::CamBuilder::FeedsWedmBuilder> builder(ZQS::CamBuilder::FeedsWedmBuilderFactory::Create(method));
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(host::cam::wedm_live_feed_builders(), 1);
  // The builder loads the method's feeds when it is created, so the feed had to be mapped first.
  // Its arrays are indexed by feed index, here 10, not by row.
  EXPECT_EQ(builder->values[10], 4.0);
  EXPECT_EQ(ZQS::CamBuilder::FeedsWedmBuilderFactory::Create(op), nullptr);
  builder->values[13] = 7.0;
  builder->units[13] = 2;
  builder->feed_mode = 1;
  EXPECT_EQ(builder->Commit(), 0);
  double value = 0.0;
  int unit = 0;
  PARAM_ask_wedm_feed(method, 13, &value, &unit);
  EXPECT_EQ(value, 7.0);
  EXPECT_EQ(unit, 2);
  EXPECT_EQ(WEOP__ask_feed_mode(method), 1);
  EXPECT_FALSE(method->has_own(WEOP_ATT_OUTPUT_UNIT)) << "the unit did not change";
  EXPECT_FALSE(method->has_own(11)) << "a feed that did not change is not written";
  EXPECT_EQ(builder->Commits(), 1);
  // The live count drops only when the builder is destroyed, so it is released here rather than at
  // the end of the scope.
  builder.reset();
  EXPECT_EQ(host::cam::wedm_live_feed_builders(), 0);
}

TEST_F(WireEdmValues, PassListsReadRecordAndWriteBack) {
  const ZQS::Tag a = UDE_set_create({"A"}, 6);
  const ZQS::Tag b = UDE_set_create({"B"}, 6);
  host::cam::add_pass_event_set(op, a, 1, 1, 2);
  host::PoolGuard pool("pass list test");
  RING_header_s* list = WE_UDE_read_pass_list(pool.get(), OPR_ask_data(op));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(WE_UDE_ask_pass_post_set(list, -1, 2, 1), a);
  EXPECT_EQ(WE_UDE_ask_pass_post_set_flag(list, -1, 2, 1), 1);
  EXPECT_EQ(WE_UDE_ask_pass_post_set(list, -1, 2, 2), 0u) << "nothing recorded at the end of pass 2";
  EXPECT_EQ(WE_UDE_ask_pass_post_set(list, -1, 1, 1), 0u);
  WE_UDE_add_pass_post_set(list, -1, 3, 2, b);
  WE_UDE_set_pass_post_set_flag(list, -1, 3, 2, 4);
  WE_UDE_add_pass_post_set(list, -1, -1, 1, a);  // all passes
  // The flag was set to 4 and reads back as 1, so it is kept as a plain on or off.
  EXPECT_EQ(WE_UDE_ask_pass_post_set_flag(list, -1, 3, 2), 1);
  // The record was added with -1 as its second argument and is still found when asked with 0.
  EXPECT_EQ(WE_UDE_ask_pass_post_set(list, 0, -1, 1), a);
  // Refused: a pass below 1 other than -1, a selector other than 1 and 2.
  WE_UDE_add_pass_post_set(list, -1, 0, 1, b);
  WE_UDE_add_pass_post_set(list, -1, 1, 3, b);
  // The three records are the one read from the operation, the one for pass 3 and the one for all
  // passes. The two refused calls added none.
  EXPECT_EQ(RING_count(list), 3);
  // Nothing reaches the operation before the write back.
  EXPECT_EQ(host::cam::pass_event_sets(OPR_ask_data(op)).size(), 1u);
  // The mark can wait until now because the edits above touched only the list. The write back is
  // the first change to the operation that needs undoing.
  const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_VISIBLE, nullptr);
  WE_UDE_update_pass_list(list, OPR_ask_data(op));
  const auto written = host::cam::pass_event_sets(OPR_ask_data(op));
  ASSERT_EQ(written.size(), 3u);
  // Records are written in list order, so index 1 is the pass 3 record, after the one that was
  // read in.
  EXPECT_EQ(written[1].set, b);
  EXPECT_EQ(written[1].selector, 2);
  EXPECT_EQ(written[1].pass, 3);
  EXPECT_EQ(written[1].value, 1);
  UNDO_ZQ_undo_to_mark(mark, nullptr);
  EXPECT_EQ(host::cam::pass_event_sets(OPR_ask_data(op)).size(), 1u) << "the write back is undone";
}

TEST_F(WireEdmValues, OperationMemoryPool) {
  EXPECT_EQ(OPRGetOperationMemoryPool(), nullptr);
  host::PoolGuard pool("operation pool test");
  OPRSetOperationMemoryPool(pool.get());
  EXPECT_EQ(OPRGetOperationMemoryPool(), pool.get());
  // The pool pointer is shared state that outlives this test, so it is cleared before the guard
  // goes out of scope. Otherwise later code could pick up a pointer to a pool that is gone, and
  // the null check at the top would fail on a repeated run.
  OPRSetOperationMemoryPool(nullptr);
  EXPECT_EQ(OPRGetOperationMemoryPool(), nullptr);
}

}  // namespace
}  // namespace wire_edm_values_test
