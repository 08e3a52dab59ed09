// Listing a sub-operation's motions through the output chain: the chain's
// filters by operation kind, span and NURBS fitting, the writer's codes,
// the line buffer, and what missing nodes do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/cam/machine_control.hpp"
#include "host/cam/mf_chain.hpp"
#include "host/cam/mf_list.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/message.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "toolpath/ui_path_subop_list.hpp"

namespace path_subop_list_test {
namespace {

using Names = std::vector<std::string>;

// Lets the unique_ptr in the fixture give the ring back through RING_delete, whichever way a test
// ends.
struct RingDeleter {
  void operator()(RING_header_s* ring) const { RING_delete(ring); }
};

// Three buffered motions (a rapid, a line and an arc) of a sub-operation.
class SubopListing : public host::testing::HostTest {
 protected:
  // The constructor body uses the ring, the motions and the statuses, which are all members and so
  // exist by then; their declaration order below matters.
  SubopListing() : ring(RING_create_private(__FILE__, __LINE__)) {
    // Type 1 is what makes the writer put a RAPID line before this motion's GOTO. The coordinates
    // not set here are listed as 0.0000.
    motions[0].motion_type = 1;
    motions[0].end[2] = 10.0;
    motions[1].end[0] = 5.0;
    // A half circle that joins on to the line: its centre (5, 2.5) lies 2.5 from both the line's
    // end (5, 0) and its own end (5, 5).
    motions[2].shape = MOTION_shape_circular_ccw;
    motions[2].radius = 2.5;
    motions[2].arc_centre[0] = 5.0;
    motions[2].arc_centre[1] = 2.5;
    motions[2].end[0] = 5.0;
    motions[2].end[1] = 5.0;
    // The returned nodes are kept in ring order, so a test names a span by index: nodes[0] to
    // nodes[2] covers all three motions.
    for (MOTION_s& m : motions) nodes.push_back(RING_append(ring.get(), RING_KIND_OBJECT, &m));
    statuses.startup_status = 1;
    statuses.endofpath_status = 0;
    // The record points at the fixture's own statuses, so a test can change them after
    // construction and the ring carries the new values.
    ring->record = &statuses;
    // The same operation gets its NURBS tolerances set in the chain test, and they are expected
    // back from the fit.
    edblkp().object = o.cavity_mill->GetTag();
    // Tests read the log by position, so each must start from an empty one.
    host::cam::mf_chain_log().clear();
  }
  // These globals outlive the fixture; a kind or a NURBS setting left behind would change the
  // chain built in the next test.
  ~SubopListing() override {
    globap().operation_type = 0;
    host::cam::mf_chain_settings() = {};
  }
  // Folds the on flag into the name, so that one comparison checks which filters were built, in
  // what order, and which of them are switched off.
  Names chain_names() const {
    Names out;
    for (const auto& r : host::cam::mf_chain_log()) out.push_back(r.name + (r.on ? "" : " (off)"));
    return out;
  }
  // The listing only grows during a test, so the caller passes the line count taken before its
  // call. The min keeps the start iterator within the list if it is shorter than that count.
  std::vector<std::string> new_lines(std::size_t from) const {
    const auto& all = host::listing_lines();
    return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
  }

  // Must stay ahead of the reference below, which is bound to its objects during construction.
  host::testing::SampleSession sample;
  const host::testing::SampleObjects& o = sample.objects();
  MOTION_s motions[3];
  SUBOP_motion_ring_s statuses;
  // Declared after the motions and statuses so that it is destroyed before them, while the data
  // its nodes and record point at still exists.
  std::unique_ptr<RING_header_s, RingDeleter> ring;
  std::vector<RING_node_s*> nodes;
};

TEST_F(SubopListing, TheChainByKindSpanAndNurbsFitting) {
  host::cam::set_nurbs_tolerances(o.cavity_mill, 0.002, 0.25);
  struct Row {
    const char* what;
    int kind;
    // True lists only the second motion, by passing the same node as both ends of the span.
    bool single;
    bool nurbs;
    Names chain;
  };
  // The first and third rows differ only in the NURBS setting, so the filters that turn off there
  // do so because of it. The turning row allows NURBS as well, yet still gets just a writer and an
  // initialization.
  const Row rows[] = {
      {"milling span", 220, false, false,
       {"combine arcs", "fit motions to line", "fit motions to arc", "fillet", "slowdown",
        "circle feed compensation", "convert arc to lines", "lower limit plane (off)", "transform path",
        "write to listing", "mill initialization"}},
      {"one motion: no fillet, no slowdown", 460, true, false,
       {"combine arcs", "fit motions to line", "fit motions to arc", "circle feed compensation",
        "convert arc to lines", "lower limit plane (off)", "transform path", "write to listing",
        "mill initialization"}},
      {"NURBS allowed", 220, false, true,
       {"combine arcs (off)", "fit motions to line", "fit motions to arc (off)", "fillet", "slowdown (off)",
        "circle feed compensation (off)", "convert arc to lines", "lower limit plane (off)", "transform path",
        "fit motions to nurbs", "write to listing", "mill initialization"}},
      {"turning", 120, false, true, {"write to listing", "lathe initialization"}},
      {"no kind", 0, true, false, {"write to listing", "lathe initialization"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Each call appends its filters to the log, so without this a row would also see those of the
    // row before.
    host::cam::mf_chain_log().clear();
    globap().operation_type = r.kind;
    host::cam::mf_chain_settings().nurbs_allowed = r.nurbs;
    host::cam::mf_chain_settings().circle_feed_comp_allowed = true;
    UI_PATH_subop_list(ring.get(), nodes[r.single ? 1 : 0], nodes[r.single ? 1 : 2]);
    EXPECT_EQ(chain_names(), r.chain);
  }
  // The NURBS fit takes the current operation's tolerances and the kind 220.
  globap().operation_type = 220;
  host::cam::mf_chain_settings().nurbs_allowed = true;
  host::cam::mf_chain_log().clear();
  UI_PATH_subop_list(ring.get(), nodes[0], nodes[2]);
  for (const auto& rec : host::cam::mf_chain_log())
    if (rec.name == "fit motions to nurbs") { EXPECT_EQ(rec.values, (std::vector<double>{7, 0.01, 220, 0.002, 0.25})); }
  // The fillet: the minimum radius twice, the corner angles, 1, 0, 1.
  host::cam::mf_chain_settings().nurbs_allowed = false;
  host::cam::mf_chain_log().clear();
  UI_PATH_subop_list(ring.get(), nodes[0], nodes[2]);
  // Guards the index below: in the milling chain the fillet is the fourth filter, after the arc
  // combination and the two fits.
  ASSERT_GE(host::cam::mf_chain_log().size(), 4u);
  EXPECT_EQ(host::cam::mf_chain_log()[3].values, (std::vector<double>{0.05, 0.05, 175, 10, 1, 0, 1}));
}

TEST_F(SubopListing, TurningPassesGlobalValuesAndLeavesTheCurrentListAsItWas) {
  globap().operation_type = 120;
  // Four different numbers, so the record {400, 50, 250, 2} also proves their order: rapid, engage
  // and default feed, then the lathe plane.
  globap().rapid_feed = 400.0;
  globap().engage_feed = 50.0;
  globap().default_feed_rate = 250.0;
  lathcs().plane = 2;
  RING_header_s* before = MF_ask_mf_list();
  UI_PATH_subop_list(ring.get(), nodes[0], nodes[2]);
  ASSERT_EQ(host::cam::mf_chain_log().size(), 2u);
  EXPECT_EQ(host::cam::mf_chain_log()[1].values, (std::vector<double>{400, 50, 250, 2}));
  EXPECT_EQ(MF_ask_mf_list(), before);  // the deleted chain is not left current
  // The destructor resets only the operation type, so the feeds and the plane are put back here.
  lathcs() = {};
  globap() = {};
}

TEST_F(SubopListing, TheWriterListsEachMotionBetweenStartAndEnd) {
  globap().operation_type = 220;
  // The listing, the status area log and the opening count all run on from earlier tests, so the
  // checks below work on differences from these.
  const std::size_t lines = host::listing_lines().size();
  const std::size_t statuses_shown = host::status_area_log().size();
  const int opened = host::listing_device_opened();
  statuses.startup_status = 1;
  statuses.endofpath_status = 1;
  UI_PATH_subop_list(ring.get(), nodes[0], nodes[2]);
  // Three motions make five lines: the rapid adds a word of its own, and the arc a CIRCLE line
  // with centre, axis and radius before the GOTO to its end.
  EXPECT_EQ(new_lines(lines), (std::vector<std::string>{"RAPID", "GOTO/0.0000,0.0000,10.0000", "GOTO/5.0000,0.0000,0.0000",
                                                        "CIRCLE/5.0000,2.5000,0.0000,0.0000,0.0000,1.0000,2.5000",
                                                        "GOTO/5.0000,5.0000,0.0000"}));
  EXPECT_EQ(MCE_ask_startup_status(), 1);
  EXPECT_EQ(MCE_ask_endofpath_status(), 1);
  // The status area showed the text and was cleared; the window was opened once and closed.
  const auto& shown = host::status_area_log();
  ASSERT_EQ(shown.size(), statuses_shown + 2);
  EXPECT_EQ(shown[statuses_shown], "Listing Tool Path");
  EXPECT_EQ(shown[statuses_shown + 1], "");
  EXPECT_EQ(host::listing_device_opened(), opened + 1);
  EXPECT_FALSE(host::listing_device_open());

  // A span from the second motion to itself lists that one motion.
  const std::size_t again = host::listing_lines().size();
  UI_PATH_subop_list(ring.get(), nodes[1], nodes[1]);
  EXPECT_EQ(new_lines(again), (std::vector<std::string>{"GOTO/5.0000,0.0000,0.0000"}));
}

TEST_F(SubopListing, MissingNodesOrMotionDataDoNothing) {
  globap().operation_type = 220;
  MOTION_s stray;
  RING_node_s empty;  // a node without motion data
  // Unlike the empty node it carries a motion, so the call gets past the checks that stop the rows
  // below; it is just not linked into the ring.
  RING_node_s foreign;
  foreign.app_data = &stray;
  const std::size_t lines = host::listing_lines().size();
  const int opened = host::listing_device_opened();
  struct Row {
    RING_header_s* motions;
    RING_node_s* from;
    RING_node_s* to;
  };
  // Each row spoils one argument and keeps the other two good, so each check is tried by itself.
  const Row rows[] = {{nullptr, nodes[0], nodes[2]}, {ring.get(), nullptr, nodes[2]}, {ring.get(), nodes[0], nullptr},
                      {ring.get(), &empty, nodes[2]}, {ring.get(), nodes[0], &empty}};
  for (const Row& r : rows) UI_PATH_subop_list(r.motions, r.from, r.to);
  EXPECT_TRUE(host::cam::mf_chain_log().empty());
  // Motions of another ring: the chain is built but lists no motion.
  UI_PATH_subop_list(ring.get(), nodes[0], &foreign);
  EXPECT_EQ(host::listing_lines().size(), lines);
  // The chain was built for the foreign node, so building one does not open the listing window by
  // itself.
  EXPECT_EQ(host::listing_device_opened(), opened);
}

TEST_F(SubopListing, ALineLongerThanTheBufferIsWrittenInPieces) {
  const std::size_t lines = host::listing_lines().size();
  // The writer is driven directly, without a chain: code 0 starts a listing, 1 passes text and 2
  // ends it.
  UI_PATH_subop_list_writer(0, "");
  // With pieces of 143 characters, 300 split into 143 + 143 + 14.
  const std::string long_line(300, 'x');
  UI_PATH_subop_list_writer(1, long_line.c_str());
  UI_PATH_subop_list_writer(1, "");       // an empty text writes nothing
  UI_PATH_subop_list_writer(1, nullptr);  // nor does none
  // Exactly one full piece: it must come out as a single line, with no empty line after it.
  const std::string exact(143, 'y');
  UI_PATH_subop_list_writer(1, exact.c_str());
  UI_PATH_subop_list_writer(2, "");
  EXPECT_EQ(new_lines(lines),
            (std::vector<std::string>{std::string(143, 'x'), std::string(143, 'x'), std::string(14, 'x'), exact}));
  EXPECT_FALSE(host::listing_device_open());
}

}  // namespace
}  // namespace path_subop_list_test
