// Listing, display and replay of CLSF tool paths: the results of the
// record-range operations, what reaches the listing window and the views,
// the recorded motion that the further views replay, the record types of
// the replay and the cycle rule.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/cam/cl_display.hpp"
#include "host/cam/clsf.hpp"
#include "host/cam/work_area.hpp"
#include "host/custdef.hpp"
#include "host/geom/display.hpp"
#include "host/geom/display_picture.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/files.hpp"
#include "host/legacy/listing.hpp"
#include "host/pool.hpp"
#include "host/toolkit/listing.hpp"
#include "host/xml/xml.hpp"
#include "host_test.hpp"
#include "legacy/ui_clsf_display.hpp"
#include "sandbox.hpp"

namespace {

// The work area unit that load() fills. A test that asks the work area directly has to name this
// same unit.
constexpr int kDisplayTestUnit = 1;

// Two paths with one WARNING each. ROUGH_A has three GOTO points and a CIRCLE between the second
// and the third, DRILL_B has a CYCLE between its two points. The tests below count moves, tool
// circles and warnings from these lines, so a changed record changes their expected numbers.
const char* const kDisplayClsf =
    "10\t$$CLSF/DECIMALS,4,CLTYPE,0\n"
    "20\tTOOL PATH/ROUGH_A,TOOL,MILL_D12\n"
    "30\tFEDRAT/250.0000\n"
    "40\tGOTO/0.0000,0.0000,5.0000\n"
    "50\tGOTO/10.0000,0.0000,5.0000\n"
    "60\tWARNING/GOUGE\n"
    "70\tCIRCLE/10.0000,5.0000,5.0000,0.0000,0.0000,1.0000,5.0000\n"
    "80\tGOTO/10.0000,10.0000,5.0000\n"
    "90\tEND-OF-PATH\n"
    "100\tTOOL PATH/DRILL_B,TOOL,MILL_D6\n"
    "110\tGOTO/20.0000,0.0000,5.0000\n"
    "120\tCYCLE/DRILL,3.0000,1.0000,2.0000,0.0000,1.0000\n"
    "130\tGOTO/20.0000,10.0000,5.0000\n"
    "140\tWARNING/DEPTH\n"
    "150\tEND-OF-PATH\n";

// Fixture for two kinds of test: those that call load() first and work on clsf_, and those that
// feed hand-made records to replay() and leave pool_ and clsf_ null.
class ClsfDisplayTest : public host::testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    host::geom::set_work_part(sandbox.path("bracket.prt"));
  }
  // Takes the text the way a user's file goes: written to the sandbox, read into the unit by
  // ed2000, then wrapped in a CLSF object whose memory comes from pool_. Call it once in a test,
  // as TearDown deletes only the pool that pool_ holds last. A failed ASSERT here leaves load()
  // but not the test that called it.
  void load(const std::string& text = kDisplayClsf) {
    const std::string path = sandbox.path("display.cls");
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // ed2000 reads it.
    std::ofstream(path, std::ios::binary) << text;
    FSPEC spec{};
    FSPEC_set(&spec, path);
    int status = 0;
    const int kind = ED_KIND_CLSF;
    ed2000(&kDisplayTestUnit, &spec, &kind, &status);
    ASSERT_EQ(status, ED_OK);
    pool_ = CMEM_private_create_pool("display test", 0);
    clsf_ = CLSF_create_object(pool_);
  }
  void TearDown() override {
    // The pool is null in tests that never called load().
    if (pool_) CMEM_private_delete_pool(pool_);
    HostTest::TearDown();
  }
  // Positions count from 1: in the default text path(1) is ROUGH_A and path(2) is DRILL_B.
  CLSF_TP_t* path(int position) { return SLIST_path(SLIST_get_node_by_position(CLSF_ask_path_list(clsf_), position)); }
  // What the driver drew in a view, without the view number.
  static std::vector<std::string> drawn_in(int view) {
    std::vector<std::string> out;
    for (const auto& d : host::geom::view_drawings()) {
      // The view number is used as a filter and left out of the text, so that the lists of two
      // views can be compared with ==. Colour, font and width are left out too, so such a
      // comparison says nothing about them.
      if (d.view != view) continue;
      // snprintf cuts a longer line at 255 characters, so differences beyond that point would not
      // show.
      char line[256];
      std::snprintf(line, sizeof line, "%d %.3f %.3f %.3f %.3f %.3f %.3f r%.3f %s", static_cast<int>(d.kind),
                    d.start.x, d.start.y, d.start.z, d.end.x, d.end.y, d.end.z, d.radius, d.text.c_str());
      out.emplace_back(line);
    }
    return out;
  }
  // Joins the lines of all messages into one list. How many messages they came from is lost here;
  // a test that cares checks ui.messages().size() as well.
  std::vector<std::string> message_lines() const {
    std::vector<std::string> out;
    for (const auto& m : ui.messages())
      for (const auto& l : m.lines) out.push_back(l);
    return out;
  }

  host::testing::Sandbox sandbox;
  CMEM_pool_s* pool_ = nullptr;
  CLSF_t* clsf_ = nullptr;
};

// ---- listing ---------------------------------------------------------------------------------------------

TEST_F(ClsfDisplayTest, ListingAPathListsItsRecordsOnly) {
  load();
  host::clear_listing();
  EXPECT_TRUE(UI_CLSF_list_path(clsf_, path(2)));
  const std::vector<std::string>& lines = host::listing_lines();
  ASSERT_FALSE(lines.empty());
  std::string all;
  // Joined into one string so that a failed check prints the whole listing.
  for (const auto& l : lines) all += l + "\n";
  EXPECT_NE(all.find("TOOL PATH/DRILL_B"), std::string::npos) << all;
  EXPECT_NE(all.find("CYCLE/DRILL"), std::string::npos) << all;
  EXPECT_NE(all.find("END-OF-PATH"), std::string::npos) << all;
  EXPECT_EQ(all.find("ROUGH_A"), std::string::npos) << "nothing of the other path:\n" << all;
}

// Both operations answer through a result number: 1 when done, 3 for a range that cannot be used,
// 2 when no CLSF is open. A refused listing also gives 3, but must not keep the same range from
// being displayed.
TEST_F(ClsfDisplayTest, RecordRangeResults) {
  load();
  const ED_handle good[2] = {path(1)->start, path(1)->end};
  // Both records exist; only their order is wrong, since path 2 lies behind path 1 in the file.
  const ED_handle reversed[2] = {path(2)->start, path(1)->end};
  // A default-constructed handle plays the part of a record that no longer exists.
  const ED_handle dead[2] = {ED_handle{}, path(1)->end};
  struct Case {
    const char* what;
    const ED_handle* range;
    bool refuse_listing;
    int list_result;
    int display_result;
  };
  for (const Case& c : {Case{"a sound range", good, false, 1, 1}, Case{"ends before it starts", reversed, false, 3, 3},
                        Case{"a record that is gone", dead, false, 3, 3},
                        Case{"the listing refused", good, true, 3, 1}}) {
    SCOPED_TRACE(c.what);
    host::set_listing_refused(c.refuse_listing);
    // The emptiness check at the end of each round holds only if the drawings of the round before
    // are gone.
    host::geom::clear_view_drawings();
    int result = 0;
    clsf_list_path_records(c.range, &result);
    EXPECT_EQ(result, c.list_result);
    clsf_display_path_records(c.range, &result);
    EXPECT_EQ(result, c.display_result);
    EXPECT_EQ(host::geom::view_drawings().empty(), c.display_result != 1) << "drawn only when displayed";
  }
  // Lifted before the file is closed, so that the 2 expected below can come only from the closed
  // CLSF and not from the refusal.
  host::set_listing_refused(false);
  CLSF_close();
  int result = 0;
  // The handles were good while the file was open, yet the result is 2 and not 3: the closed file
  // is reported ahead of the range.
  clsf_list_path_records(good, &result);
  EXPECT_EQ(result, 2);
  clsf_display_path_records(good, &result);
  EXPECT_EQ(result, 2);
  replay_clsf(&result);
  EXPECT_EQ(result, 2);
}

// ---- drawing -------------------------------------------------------------------------------------------------

TEST_F(ClsfDisplayTest, OneViewDrawsDirectlyWithoutAScratchFile) {
  load();
  // A colour other than 1, so that a mix-up with the font or the width, both 1, would fail the
  // checks below.
  host::set_clsf_display_color(7);
  EXPECT_TRUE(UI_CLSF_display_path(clsf_, path(1)));
  // With a single view nothing has to be replayed, so no motion is recorded.
  EXPECT_EQ(host::cl_scratch_files_created(), 0);
  const auto& drawn = host::geom::view_drawings();
  ASSERT_FALSE(drawn.empty());
  int lines = 0, arcs = 0;
  for (const auto& d : drawn) {
    EXPECT_EQ(d.color, 7);
    EXPECT_EQ(d.font, 1);
    EXPECT_EQ(d.width, 1);
    lines += d.kind == host::geom::ViewDrawing::Kind::Line ? 1 : 0;
    arcs += d.kind == host::geom::ViewDrawing::Kind::Arc ? 1 : 0;
  }
  // The GOTO records 40, 50 and 80 give three tool circles. Only 40 to 50 is a straight move,
  // because CIRCLE at 70 turns the way to 80 into an arc: 1 line and 3 + 1 arcs.
  EXPECT_EQ(lines, 1) << "one move from the first point";
  EXPECT_EQ(arcs, 4) << "the tool at the three points and the circular move";
  // ROUGH_A does hold a WARNING record, so the silence comes from there being no further view.
  EXPECT_TRUE(message_lines().empty()) << "warnings are reported after the last further view only";
}

TEST_F(ClsfDisplayTest, FourViewsShowTheSameMotionAndReportTheWarningsOnce) {
  load();
  host::geom::set_screen_views({1, 2, 3, 4});
  int result = 0;
  replay_clsf(&result);
  EXPECT_EQ(result, 1);
  // One recording serves views 2, 3 and 4.
  EXPECT_EQ(host::cl_scratch_files_created(), 1);
  const auto first = drawn_in(1);
  // Without this stop four empty views would count as equal.
  ASSERT_FALSE(first.empty());
  // View 1 is drawn directly and the others from the recording, so equality shows that the
  // recording loses none of the motion.
  for (int view : {2, 3, 4}) EXPECT_EQ(drawn_in(view), first) << "view " << view;
  // GOUGE and DEPTH make 2. Counting them again in each of the four views would give 8.
  EXPECT_EQ(message_lines(), std::vector<std::string>{"2 Warnings Generated"});
  EXPECT_EQ(ui.messages().size(), 1u);
}

TEST_F(ClsfDisplayTest, NothingIsDrawnInBatchNorFromAWorkAreaThatDidNotOpen) {
  load();
  host::set_part_programming(true, true);
  int result = 0;
  replay_clsf(&result);
  EXPECT_TRUE(host::geom::view_drawings().empty());
  // Back to interactive before the second half, so that what follows is caused by the closed work
  // area and not by batch mode.
  host::set_part_programming(false, false);
  CLSF_close();
  // gt551 takes each argument by address, hence the named constants.
  const int mode = GT551_MODE_CLSF, views = -1, colour = 1, font = 1, width = 1;
  gt551(&mode, &views, &colour, &font, &width);
  // The drawings need no clearing in between, since the first half already required them to be
  // empty.
  EXPECT_TRUE(host::geom::view_drawings().empty()) << "stops after the message";
  EXPECT_EQ(message_lines(), std::vector<std::string>{" Error Gt551"});
}

TEST_F(ClsfDisplayTest, AnAbortStopsTheDrawingAndIsCleared) {
  load();
  host::geom::set_screen_views({1, 2});
  host::abort_after_polls(3);
  int result = 0;
  replay_clsf(&result);
  // A complete drawing of ROUGH_A alone makes five entries in one view, so fewer than four over
  // two views proves an early stop. The limit leaves open at which drawing the polls fall.
  EXPECT_LT(host::geom::view_drawings().size(), 4u);
  int requested = 0;
  // A request left standing would also stop whatever polls for it next.
  abtrq(&requested);
  EXPECT_EQ(requested, 0) << "cleared at the end";
}

// ---- the replay of a further view ----------------------------------------------------------------------------

CL_record_s rec(int type, std::vector<double> values = {}, int i0 = 0, int i1 = 0) {
  CL_record_s r;
  r.type = type;
  r.ints[0] = i0;
  r.ints[1] = i1;
  // At most ten values are taken and further ones are dropped; places not given keep what
  // CL_record_s starts with.
  for (std::size_t k = 0; k < values.size() && k < 10; ++k) r.values[k] = values[k];
  return r;
}

// Copies of the three structures a replay updates, so that a test can look at them after the
// scratch file is gone.
struct Replayed {
  CL_tool_s tool;
  CL_display_state_s state;
  CL_motion_s motion;
};

// Plays records into view 2 as if an earlier view had recorded them. It opens a scratch file with
// fm01, puts in one block with the tool type in its header, calls fm05, replays and ends with
// fm02. Tool, state and motion start afresh on each call, so nothing carries over between two
// replays.
Replayed replay(const std::vector<CL_record_s>& records, int tool_type = 1, bool last = false) {
  CL_scratch_s scratch;
  const int type = CL_SCRATCH_FILE_TYPE;
  int status = 0;
  fm01(&scratch, &type, &status);
  CL_block_s block;
  block.header[0] = tool_type;
  block.records = records;
  scratch.blocks.push_back(block);
  fm05(&scratch);
  Replayed r;
  r.tool.diameter = 10.0;
  // Start sizes known to the tests. The length of 1 lies below each tip length of the drill point
  // test, the smallest being about 1.82 for 140 degrees, so the raise is visible there.
  r.tool.length = 1.0;
  clsf_replay_view(&scratch, &r.tool, &r.state, &r.motion, 2, last);
  fm02(&scratch);
  return r;
}

// Each block replays its own records from a fresh state and checks just the fields those record
// types touch.
TEST_F(ClsfDisplayTest, RecordTypesOfTheReplay) {
  {
    const Replayed r = replay({rec(5, {0.0})});
    EXPECT_TRUE(r.motion.rapid) << "feed 0 sets the rapid flag";
  }
  {
    // Record 22 sets the rapid flag as feed 0 does. The two records of type 6 are only counted, as
    // this replay is not the last view.
    const Replayed r = replay({rec(22), rec(6), rec(6)});
    EXPECT_TRUE(r.motion.rapid);
    EXPECT_EQ(r.motion.warnings, 2);
  }
  {
    // (1,0,0) x (0,2,0) is (0,0,2); scaled to length 1 its third component is 1.
    const Replayed r = replay({rec(10, {1, 0, 0, 0, 2, 0})});
    EXPECT_DOUBLE_EQ(r.motion.vectors[0][2], 1.0) << "the unit cross product";
  }
  {
    const Replayed r = replay({rec(15, {}, 3, -4)}, 4);
    EXPECT_EQ(r.state.value15, 2) << "3 becomes 2 for tool types 3 to 5";
    EXPECT_EQ(r.state.further[0], -4);
    EXPECT_EQ(r.state.further[1], 4);
  }
  {
    // Record 17 sets the counter to 41 and the two type 2 records bring it to 43; the same two are
    // the moves counted.
    const Replayed r = replay({rec(17, {}, 41), rec(19, {}, 2), rec(2, {1, 1, 1}), rec(2, {2, 2, 2})});
    EXPECT_EQ(r.state.counting, 1);
    EXPECT_EQ(r.state.counter, 43) << "the counter word advanced per drawing record";
    EXPECT_EQ(r.motion.moves, 2);
  }
  {
    const Replayed r = replay({rec(18, {}, 2), rec(5, {100.0})});
    EXPECT_EQ(r.state.record18, 1);
  }
  {
    // The diameter is the second value and the length the fourth; they replace the 10 and 1 that
    // replay() starts with.
    const Replayed r = replay({rec(29, {2, 8, 0.5, 60, 0}, 2, 1)});
    EXPECT_EQ(r.state.tool_display_kind, 2);
    EXPECT_EQ(r.tool.option, 1);
    EXPECT_DOUBLE_EQ(r.tool.diameter, 8.0);
    EXPECT_DOUBLE_EQ(r.tool.length, 60.0);
  }
  {
    // rec() takes no text, so the name is set afterwards. A record 34 with 1 begins the named
    // entity and one with 2 ends it.
    CL_record_s entity = rec(34, {}, 1);
    entity.text = "ROUGH_A";
    const Replayed r = replay({entity});
    EXPECT_EQ(r.state.entity_name, "ROUGH_A");
    EXPECT_EQ(replay({entity, rec(34, {}, 2)}).state.entity, 0);
  }
  // The moves replayed above have drawn into the view, so it is emptied before the check for no
  // drawing.
  host::geom::clear_view_drawings();
  replay({rec(7), rec(11), rec(25), rec(32)});
  EXPECT_TRUE(host::geom::view_drawings().empty()) << "ignored types draw nothing";
  replay({rec(99, {1, 2, 3}), rec(4, {4, 5, 6})});
  // Three drawings from two records fit a tool at each point and one line between them.
  EXPECT_EQ(host::geom::view_drawings().size(), 3u) << "types outside 1 ... 34 and 4 are straight moves";
}

TEST_F(ClsfDisplayTest, DrillPointAngleRaisesTheToolLengthToTheTip) {
  for (double angle : {118.0, 90.0, 140.0}) {
    const Replayed r = replay({rec(31, {angle})});
    const double a = angle * 3.14159265358979323846 / 180.0;
    // Radius divided by the tangent of half the angle: 5 / tan 45 = 5 for 90 degrees, about 3.00
    // for 118.
    EXPECT_NEAR(r.tool.length, 10.0 / 2.0 * std::cos(a / 2.0) / std::sin(a / 2.0), 1e-9) << angle;
  }
  // Record 29 first sets diameter 10 and length 50. The tip length of about 3.00 is smaller, so 50
  // stays.
  const Replayed kept = replay({rec(29, {2, 10, 0, 50, 0}, 1), rec(31, {118.0})});
  EXPECT_DOUBLE_EQ(kept.tool.length, 50.0) << "never lowered";
}

// Each case sends a cycle record and then one move, the point at which the cycle is or is not
// shown. Type 4 needs no values, and neither does type 2 with tool type 5. Type 3 needs its second
// or fifth value, as the first alone is not enough. Rapid hides even type 4.
TEST_F(ClsfDisplayTest, TheCycleRule) {
  const double u = CL_UNSET;
  struct Case {
    const char* what;
    int cycle;
    std::vector<double> values;
    int tool_type;
    bool rapid;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"type 4 always", 4, {u, u, u, u, u, u, u}, 1, false, true},
      {"type 2 with a drill", 2, {u, u, u, u, u, u, u}, 5, false, true},
      {"type 2 with a mill", 2, {u, u, u, u, u, u, u}, 1, false, false},
      {"type 3 with its values", 3, {3, 1, u, u, u, u, u}, 1, false, true},
      {"type 3 with the fifth", 3, {3, u, u, u, 1, u, u}, 1, false, true},
      {"type 3 without", 3, {3, u, u, u, u, u, u}, 1, false, false},
      {"type 2 with tool type 3", 2, {3, 1, u, u, u, u, u}, 3, false, true},
      {"rapid", 4, {u, u, u, u, u, u, u}, 1, true, false},
      {"off", 1, {u, u, u, u, u, u, u}, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::geom::clear_view_drawings();
    std::vector<CL_record_s> records = {rec(30, c.values, c.cycle)};
    // The rapid record has to stand between the cycle and the move, so that the flag is set when
    // the move is drawn.
    if (c.rapid) records.push_back(rec(22));
    records.push_back(rec(2, {1, 2, 3}));
    const Replayed r = replay(records, c.tool_type);
    bool cycle_text = false;
    // rfind with position 0 matches only at the start of the text, so this is a prefix test.
    for (const auto& d : host::geom::view_drawings()) cycle_text = cycle_text || d.text.rfind("CYCLE", 0) == 0;
    EXPECT_EQ(cycle_text, c.shown);
    EXPECT_EQ(r.state.cycle_shown, c.shown);
  }
}

TEST_F(ClsfDisplayTest, WarningsAreReportedAfterTheLastViewOnly) {
  // This warning does not turn up in the second result, 3 and not 4, because each replay() counts
  // in its own motion structure.
  replay({rec(6)}, 1, false);
  EXPECT_TRUE(ui.messages().empty());
  replay({rec(6), rec(6), rec(6)}, 1, true);
  EXPECT_EQ(message_lines(), std::vector<std::string>{"3 Warnings Generated"});
}

// Each path replayed shows its own tool: a tool the set-up does not hold
// takes its size from the path's tool definition (CUTTER/ diameter, lower
// radius), a path without a tool shows none; the tool in effect at a
// record answers the same size. The picture draws each path in its colour,
// named in the legend with its tool, and the tools as circles of their radius.
TEST_F(ClsfDisplayTest, EachPathShowsItsOwnToolAndAnOrphanNone) {
  // ROUGH_A names a tool but has no CUTTER, FINISH_B has a good CUTTER and later an unreadable
  // one, and PROBE_C names no tool at all.
  load("10\t$$CLSF/DECIMALS,4,CLTYPE,0\n"
       "20\tTOOL PATH/ROUGH_A,TOOL,MILL_D12\n"
       "30\tGOTO/0.0000,0.0000,5.0000\n"
       "40\tGOTO/10.0000,0.0000,5.0000\n"
       "50\tEND-OF-PATH\n"
       "60\tTOOL PATH/FINISH_B,TOOL,MILL_D6\n"
       "70\tCUTTER/6.0000,0.5000\n"
       "80\tGOTO/0.0000,20.0000,5.0000\n"
       "90\tGOTO/10.0000,20.0000,5.0000\n"
       "100\tCUTTER/abc\n"
       "110\tGOTO/20.0000,20.0000,5.0000\n"
       "120\tEND-OF-PATH\n"
       "130\tTOOL PATH/PROBE_C\n"
       "140\tGOTO/40.0000,0.0000,10.0000\n"
       "150\tGOTO/40.0000,0.0000,0.0000\n"
       "160\tEND-OF-PATH\n");
  int result = 0;
  replay_clsf(&result);
  ASSERT_EQ(result, 1);
  std::map<std::string, std::vector<double>> tools;  // path -> the radii of the tools drawn along it
  for (const auto& d : host::geom::view_drawings()) {
    if (!d.tool) continue;
    EXPECT_EQ(d.kind, host::geom::ViewDrawing::Kind::Arc);
    tools[d.path].push_back(d.radius);
  }
  EXPECT_EQ(tools["ROUGH_A"], (std::vector<double>{5.0, 5.0})) << "the customer default's diameter of 10";
  // Diameter 6 gives radius 3 at all three points, also at the one that follows CUTTER/abc.
  EXPECT_EQ(tools["FINISH_B"], (std::vector<double>{3.0, 3.0, 3.0})) << "its own definition; a bad one is ignored";
  // count() is used because tools["PROBE_C"] would itself create the entry.
  EXPECT_EQ(tools.count("PROBE_C"), 0u) << "an orphan shows no tool";

  // The tool in effect at a record of FINISH_B.
  for (const host::WorkRecord& r : host::work_area_records(kDisplayTestUnit)) {
    // This point lies after CUTTER/6.0000,0.5000 and before CUTTER/abc, so the good definition is
    // in effect.
    if (r.text != "GOTO/10.0000,20.0000,5.0000") continue;
    int type = 0, status = 0;
    double data[ED_TOOL_VALUES] = {};
    ed262(&kDisplayTestUnit, &r.handle, &type, data, &status);
    EXPECT_EQ(status, ED_OK);
    EXPECT_DOUBLE_EQ(data[0], 6.0);
    EXPECT_DOUBLE_EQ(data[1], 0.5);
  }

  const std::string file = sandbox.path("paths.svg");
  std::string error;
  // The picture is made from the drawings the replay left behind, so they must not be cleared
  // before this.
  ASSERT_TRUE(host::geom::write_display_picture(file, &error)) << error;
  host::xml::Document picture;
  ASSERT_TRUE(host::xml::read_document(file, picture).ok());
  std::set<std::string> radii, labels;
  // A std::function, because the lambda has to call itself by name to reach elements at any depth.
  std::function<void(const host::xml::Node&)> walk = [&](const host::xml::Node& node) {
    for (const host::xml::Node& child : node.child_elements()) {
      const std::string cls = child.attribute("class").value_or("");
      if (cls == "tool") radii.insert(child.attribute("r").value_or(""));
      if (cls == "legend-label") labels.insert(child.text());
      walk(child);
    }
  };
  walk(picture.root());
  // The set folds the five tool circles into their two sizes. Attributes are compared as text, so
  // 3 must be written without decimals.
  EXPECT_EQ(radii, (std::set<std::string>{"3", "5"}));
  for (const char* label : {"ROUGH_A (MILL_D12)", "FINISH_B (MILL_D6)", "PROBE_C (no tool)"})
    EXPECT_EQ(labels.count(label), 1u) << label;
}

}  // namespace
