// Tool Path Visualization's Static page and the 2D engine's set-up: the
// static workpiece of all operations, its IPW, gouge and excess bodies,
// leaving the page, the static tool of each tool type, the workpiece
// completed on the Static page, the engine's colours and flags, the
// colour of selected bodies and the saved 2D workpieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "host/cam/cam_geometry.hpp"
#include "host/cam/facets.hpp"
#include "host/cam/feeds.hpp"
#include "host/geom/display.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/nchsc.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/visualize.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/work_files.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/toolkit/message.hpp"
#include "navigator/navigator_fixture.hpp"
#include "platform/guards.hpp"
#include "verify_fixture.hpp"
#include "path_events.hpp"
#include "toolpath/ui_verify.hpp"
#include "toolpath/ui_verify_checks.hpp"
#include "toolpath/ui_verify_internal.hpp"
#include "toolpath/ui_verify_models.hpp"
#include "toolpath/ui_verify_static.hpp"

namespace verify_static_test {
namespace {

// The top of the engine's column under (x, y); -1 where no material is.
double engine_top(double x, double y) {
  // With no engine workpiece the result is -2, which differs from the -1 of an empty column. A
  // failed height check therefore shows whether the engine was closed or the material was cut
  // away.
  const MKTK_model_s* model = host::cam::engine_2d_workpiece();
  if (!model) return -2.0;
  return verify_testing::column_top(model, x, y);
}

// Takes the log's size noted before an action and returns a copy of what was logged after it. The
// start is clamped to the log's present size, so a log that has become shorter gives an empty list
// instead of an iterator past the end.
std::vector<std::string> engine_calls_from(std::size_t first) {
  const auto& calls = host::cam::engine_2d_calls();
  return std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(std::min(first, calls.size())),
                                  calls.end());
}

// Tests drive the page's functions directly on a state built by hand. A visualisation is listed in
// `made` as soon as it exists. A test that destroys one itself must also take it out of that list,
// as the transition test does with pop_back.
class VerifyStaticTest : public verify_testing::VerifyFixture {
 protected:
  // A visualisation of the operations on the Static page, the first loaded.
  UI_VERIFY_s* on_page(std::vector<PARAM*> operations, int page = UI_VERIFY_STATIC) {
    UI_VERIFY_s* v = UI_VERIFY_create(pool);
    made.push_back(v);
    // The operations have to be added before the first of them is made current below, so the list
    // passed in must hold at least one.
    for (PARAM* op : operations) UI_VERIFY_add_object(v, op);
    v->vcr_base = UI_VERIFY_kVcrBaseWithStatic;
    v->prefs = UI_VERIFY__read_preferences(v);
    UI_VERIFY__create_static_state(v);
    v->page = page;
    v->speed = 10;
    // This value comes back as the third number of the engine's set-up call on the Static page,
    // the 50 in "verify 0 16 50 no-holder".
    v->static_resolution = 50;
    v->displayed_level = -1;
    v->removal_available = 1;
    // Makes the first operation current and then loads it, so any path or geometry a test wants to
    // change must be set before on_page is called.
    UI_VERIFY__make_current(v, v->objects->first);
    EXPECT_EQ(UI_VERIFY__load_operation(v), 1);
    UI_VERIFY__fill_convert_data(v);
    return v;
  }

};

// ---- the static workpiece ------------------------------------------------------------

TEST_F(VerifyStaticTest, CreateCutsEveryOperationsPathIntoOneWorkpieceAndFacetsIt) {
  // The two operations leave separate marks in a block whose top is at 30: CAVITY_MILL cuts down
  // to 20 at (30, 20) and FLOOR_FINISH down to 25 at (30, 60). A skipped path would show as 30 at
  // its point.
  UI_VERIFY_s* v = on_page({o.cavity_mill, o.floor_finish});
  // The player stands on the second operation: Create starts from the first.
  UI_VERIFY__goto_operation(v, 1, true, true);
  ASSERT_EQ(v->current_oper, o.floor_finish);
  // Noted after the jump to the second operation, so that only the calls made by Create itself are
  // examined.
  const std::size_t before = host::cam::engine_2d_calls().size();
  UI_VERIFY__static_create(v, 0);
  UI_VERIFY_static_s* s = v->static_state;
  EXPECT_EQ(s->ipw_created, 1);
  ASSERT_NE(s->ipw_tag, NULL_TAG);
  EXPECT_EQ(RM_ask_entity_type(s->ipw_tag), ENTITY_FACET_MODEL);
  EXPECT_GT(FACET_ask_facet_count(s->ipw_tag), 0);
  // Both pockets are in the one workpiece, the block's top elsewhere.
  EXPECT_NEAR(engine_top(30, 20), 20.0, 1e-9);
  // FLOOR_FINISH's pocket, 5 below the top. The next point, (90, 40), lies outside both pockets
  // and must still be at 30.
  EXPECT_NEAR(engine_top(30, 60), 25.0, 1e-9);
  EXPECT_NEAR(engine_top(90, 40), 30.0, 1e-9);
  // The workpiece came from the blank through the completion (flags 16, the
  // static resolution), then each operation's tool and path in order.
  const std::vector<std::string> calls = engine_calls_from(before);
  // An ASSERT, because calls[0] is read next and a short log must end the test first. The axis and
  // tool calls are then counted instead of being looked up by position, since other calls stand
  // between them; two operations give two of each.
  ASSERT_GE(calls.size(), 7u);
  EXPECT_EQ(calls[0], "verify 0 16 50 no-holder");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "axis 0 0 1"), 2);
  const auto is_static_tool = [](const std::string& c) { return c.rfind("static_tool 12 ", 0) == 0; };
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), is_static_tool), 2);
  // The player ends on the last operation; a second Create replaces the body.
  EXPECT_EQ(v->current_oper, o.floor_finish);
  // The old tag is kept to show that a second Create deletes the earlier body instead of leaving
  // it in the part beside the new one. The pocket is measured again because the paths are run
  // afresh.
  const tag_t first = s->ipw_tag;
  UI_VERIFY__static_create(v, 0);
  EXPECT_NE(s->ipw_tag, first);
  EXPECT_FALSE(host::geom::exists(first));
  EXPECT_NEAR(engine_top(30, 60), 25.0, 1e-9);
}

TEST_F(VerifyStaticTest, GougesAndExcessAreFacetedOnlyAfterTheIpwAndSayWhenThereAreNone) {
  // The path stays above the block: nothing is cut below the part.
  OPR_set_tool_path(o.cavity_mill, verify_testing::plunge_path(20, 20, 40));
  // The path is replaced before this call because on_page loads it. The plunge ends at z 40, 10
  // above the block's top at 30, so the workpiece stays uncut.
  UI_VERIFY_s* v = on_page({o.cavity_mill});
  UI_VERIFY_static_s* s = v->static_state;
  // Without the IPW nothing is made.
  UI_VERIFY__static_create(v, 1);
  EXPECT_EQ(s->gouge_tag, NULL_TAG);
  EXPECT_EQ(s->gouges_created, 0);
  // The second argument picks the body: 0 the IPW, 1 the gouges, 2 the excess. The call with 1
  // above made nothing because the IPW did not exist yet, so the order of these calls matters.
  UI_VERIFY__static_create(v, 0);
  ASSERT_EQ(s->ipw_created, 1);
  // Nothing lies below the part: no gouges. The uncut block stands above the
  // pocket's floor: excess.
  UI_VERIFY__static_create(v, 1);
  // The created flag stays 0 when the search finds nothing. It records that there is a body, not
  // that Create was run.
  EXPECT_EQ(s->gouges_created, 0);
  EXPECT_EQ(s->gouge_tag, NULL_TAG);
  EXPECT_EQ(host::status_area(), "No gouges found");
  UI_VERIFY__static_create(v, 2);
  EXPECT_EQ(s->excess_created, 1);
  ASSERT_NE(s->excess_tag, NULL_TAG);
  EXPECT_EQ(RM_ask_entity_type(s->excess_tag), ENTITY_FACET_MODEL);
  // Delete takes the chosen body away and clears its flag; the others stay.
  const tag_t excess = s->excess_tag;
  // Delete resets the stored tag to NULL_TAG, so the copy taken beforehand is the one that can
  // still be asked about afterwards.
  UI_VERIFY__static_delete(v, 2);
  EXPECT_EQ(s->excess_tag, NULL_TAG);
  EXPECT_EQ(s->excess_created, 0);
  EXPECT_FALSE(host::geom::exists(excess));
  EXPECT_TRUE(host::geom::exists(s->ipw_tag));
  EXPECT_EQ(s->ipw_created, 1);
}

TEST_F(VerifyStaticTest, LeavingClosesTheEngineDeletesTheListKeepsTheTagsAndClearsTheFlags) {
  UI_VERIFY_s* v = on_page({o.cavity_mill});
  UI_VERIFY_static_s* s = v->static_state;
  UI_VERIFY__static_create(v, 0);
  UI_VERIFY__static_create(v, 1);
  ASSERT_NE(v->mf_static, nullptr);
  const tag_t ipw = s->ipw_tag, gouge = s->gouge_tag;
  // The counter is compared with its value before leaving, because closes made earlier are in it
  // too.
  const int closes = host::cam::engine_2d_closes();
  UI_VERIFY__leave_static(v);
  EXPECT_EQ(host::cam::engine_2d_closes(), closes + 1);
  EXPECT_EQ(host::cam::engine_2d_workpiece(), nullptr);
  EXPECT_EQ(v->mf_static, nullptr);
  // Each flag is 0 or 1, so the sum is 0 only when all three are cleared.
  EXPECT_EQ(s->ipw_created + s->gouges_created + s->excess_created, 0);
  // After leaving, flags and tags no longer agree: the flag is 0 while the tag still names an
  // existing body. Code that wants to know whether a body exists has to look at the tag.
  EXPECT_EQ(s->ipw_tag, ipw);
  EXPECT_EQ(s->gouge_tag, gouge);
  EXPECT_TRUE(host::geom::exists(ipw));
  // Without the removal library the engine is not closed.
  v->removal_available = 0;
  UI_VERIFY__leave_static(v);
  EXPECT_EQ(host::cam::engine_2d_closes(), closes + 1);
}

TEST_F(VerifyStaticTest, NoPartGeometryWarnsAndCreatesNothing) {
  write_geometry(o.workpiece, 3000, NULL_TAG);
  write_geometry(o.workpiece, 3001, NULL_TAG);
  // Both geometry entries were emptied before this point, and on_page still expects the load to
  // return 1. Missing geometry does not stop an operation from loading; it is Create that warns
  // and gives up.
  UI_VERIFY_s* v = on_page({o.cavity_mill});
  UI_VERIFY__static_create(v, 0);
  EXPECT_EQ(v->static_state->ipw_created, 0);
  EXPECT_EQ(v->static_state->ipw_tag, NULL_TAG);
  ASSERT_FALSE(ui.messages().empty());
  EXPECT_EQ(ui.messages().back().title, "Tool Path Visualization");
  EXPECT_EQ(ui.messages().back().lines[0], "No part and blank geometry has been specified.");
}

// ---- the static tool -------------------------------------------------------------------

TEST_F(VerifyStaticTest, StaticToolTakesItsAngleAndLowerRadiusByToolType) {
  PARAM* tool = o.mill_d12;
  // The values are chosen so that the logged call shows where its numbers came from: 12, 75 and
  // 0.1 appear in every row, 0.25 is the angle of type 1, and 3.0 is the lower radius that type 8
  // takes only while completing.
  tool->set_real(1000, 12.0);
  tool->set_real(1001, 75.0);
  tool->set_real(1003, 0.1);
  tool->set_real(1004, 0.25);
  tool->set_real(1005, 2.0);
  tool->set_real(1013, 3.0);
  tool->set_real(1016, 2.0);
  // Type 2 expects its angle measured from a right angle: pi/2 - 1.0, about 0.5708.
  const double half_pi = std::numbers::pi / 2.0;
  struct Case {
    int type;
    bool completing;
    double lower, angle;
  } cases[] = {{1, false, 2.0, 0.25},          {1, true, 2.0, 0.25},  {2, false, 2.0, half_pi - 1.0},
               {8, false, 2.0, 0.0},           {8, true, 3.0, 0.0},   {11, true, 2.0, 0.0}};
  for (const Case& c : cases) {
    // The tool's type is changed for one call and put back before the ASSERT below, which would
    // leave the test on failure and otherwise skip the restoring.
    const int saved = tool->tool_type;
    tool->tool_type = c.type;
    const std::size_t before = host::cam::engine_2d_calls().size();
    UI_VERIFY__set_static_tool(tool, c.completing);
    tool->tool_type = saved;
    ASSERT_EQ(host::cam::engine_2d_calls().size(), before + 1) << c.type;
    char expected[128];
    // The whole call is compared as text. %g prints six significant digits, so 2.0 becomes "2" and
    // pi/2 - 1 becomes "0.570796".
    std::snprintf(expected, sizeof expected, "static_tool 12 75 %g 0.1 %g", c.lower, c.angle);
    EXPECT_EQ(host::cam::engine_2d_calls().back(), expected) << c.type << " " << c.completing;
  }
  // No tool: nothing.
  const std::size_t before = host::cam::engine_2d_calls().size();
  UI_VERIFY__set_static_tool(nullptr, true);
  EXPECT_EQ(host::cam::engine_2d_calls().size(), before);
}

TEST_F(VerifyStaticTest, CompletingOnTheStaticPageRunsTheEarlierPathIntoTheEnginesWorkpiece) {
  UI_VERIFY_s* v = on_page({o.cavity_mill, o.floor_finish});
  UI_VERIFY__goto_operation(v, 1, true, true);
  ASSERT_EQ(v->current_oper, o.floor_finish);
  // Create sets up the static motion list when the page is used normally. Completion is called
  // directly here, so the test supplies the list.
  v->mf_static = MF_create_mf_list();
  platform::PoolGuard lists("operations");
  RING_header_s* list = RING_create_in_pool_private(lists.get(), __FILE__, __LINE__);
  // The current operation goes in first and the earlier one after it. Completion runs the earlier
  // path and leaves out the current one, which is why (30, 60) is still at 30 below.
  RING_append(list, RING_KIND_OBJECT, o.floor_finish);
  RING_append(list, RING_KIND_OBJECT, o.cavity_mill);
  const std::size_t before = host::cam::engine_2d_calls().size();
  ASSERT_TRUE(UI_VERIFY__complete_ipw(v, list->first, list->last, false));
  // CAVITY_MILL's pocket is in; FLOOR_FINISH's path has not run.
  EXPECT_NEAR(engine_top(30, 20), 20.0, 1e-9);
  EXPECT_NEAR(engine_top(30, 60), 30.0, 1e-9);
  const std::vector<std::string> calls = engine_calls_from(before);
  // Exactly three calls: the engine is set up from the blank, then CAVITY_MILL's tool is given
  // once by name and once as a static tool. Any call for FLOOR_FINISH would make the count larger.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], "verify 0 16 50 no-holder");
  EXPECT_EQ(calls[1], "tool " + o.mill_d12->name() + " 1 no-holder");
  EXPECT_EQ(calls[2].rfind("static_tool 12 ", 0), 0u);
  EXPECT_EQ(host::status_area(), "");
  // Off the 3D, 2D and Static pages nothing is made.
  v->page = UI_VERIFY_REPLAY;
  EXPECT_FALSE(UI_VERIFY__complete_ipw(v, list->first, list->last, false));
}

// ---- the 2D engine's set-up ---------------------------------------------------------

TEST_F(VerifyStaticTest, EngineSetUpGivesElevenColoursTheFlagsAndTheResolution) {
  UI_VERIFY_s* v = on_page({o.cavity_mill}, UI_VERIFY_2D);
  UI_VERIFY_prefs_s* p = v->prefs;
  // Eleven colours reach the engine in this order: blank, part, gouge, excess, rapid, the five
  // tool colours, background. The expected strings further down follow the same order.
  p->blank_colour = 1, p->part_colour = 6, p->gouge_colour = 181, p->excess_colour = 216, p->rapid_colour = 2;
  for (int k = 0; k < 5; ++k) p->tool_colours[k] = 37 + k;
  p->background_colour = 44;
  p->ipw_res_fast = 20, p->ipw_res_normal = 40, p->ipw_res_fine = 80;
  // Without the motion list no filter is added.
  EXPECT_FALSE(UI_VERIFY__setup_2d_engine(v, o.cavity_mill, 0));
  v->mf_2d = MF_create_mf_list();
  // The flags add up from bits. 16 and 1 are in every row, 2 is added when generate is not 0, 4
  // for blank type 1 and 8 when the animation is suppressed, so the last row gives 16 + 8 + 4 + 2
  // + 1 = 31. Generate 0 and 1 take the fast resolution (20), 2 the normal one (40) and 3 the fine
  // one (80).
  struct Case {
    int generate, suppress, blank_type;
    int flags, resolution;
  } cases[] = {{0, 0, 0, 17, 20}, {1, 0, 0, 19, 20}, {2, 0, 1, 23, 40}, {3, 0, 2, 19, 80}, {3, 1, 1, 31, 80}};
  for (const Case& c : cases) {
    v->generate_ipw_2d = c.generate;
    v->suppress_2d = c.suppress;
    EXPECT_EQ(UI_VERIFY__engine_2d_flags(v, c.blank_type), c.flags);
    // Filled with a value other than zero so that the check after the set-up shows that the set-up
    // cleared it.
    v->box_2d[0] = 5.0;
    if (c.blank_type == 1) continue;  // no saved workpiece to make it from
    ASSERT_TRUE(UI_VERIFY__setup_2d_engine(v, o.cavity_mill, c.blank_type)) << c.generate;
    EXPECT_EQ(host::cam::engine_2d_calls().back(), "verify " + std::to_string(c.blank_type) + " " +
                                                       std::to_string(c.flags) + " " + std::to_string(c.resolution) +
                                                       " no-holder");
    EXPECT_EQ(v->box_2d[0], 0.0);
  }
  // A palette number less one, written in base 6, gives three digits, and each digit times hex 33
  // is one colour byte. Background 44 gives 43 = 1*36 + 1*6 + 1, hence 333333; gouge 181 gives 180
  // = 5*36, hence FF0000.
  const char* const colours[] = {"000000", "0000FF", "FF0000", "FFFFFF", "000033", "330000",
                                 "330033", "330066", "330099", "3300CC", "333333"};
  for (int k = 0; k < 11; ++k) EXPECT_EQ(host::cam::engine_2d_colour(k + 1), colours[k]) << k + 1;
  // The holder is checked only with check_holder 1 and animation on.
  v->check_holder = 1;
  v->suppress_2d = 0;
  // generate_ipw_2d is still 3 from the last row, so blank type 0 without suppression gives flags
  // 16 + 2 + 1 = 19 and the fine resolution 80.
  ASSERT_TRUE(UI_VERIFY__setup_2d_engine(v, o.cavity_mill, 0));
  EXPECT_EQ(host::cam::engine_2d_calls().back(), "verify 0 19 80 holder");
  // The test made this list, so it deletes it and clears the field; otherwise the visualisation
  // would go on pointing at freed memory.
  MF_delete_mf_list(static_cast<RING_header_s*>(v->mf_2d));
  v->mf_2d = nullptr;
}

TEST_F(VerifyStaticTest, ColouringEntitiesGoesThroughTheSelectFile) {
  UI_VERIFY_s* v = on_page({o.cavity_mill});
  UI_VERIFY__static_create(v, 0);
  UI_VERIFY__static_create(v, 1);
  const tag_t bodies[] = {v->static_state->ipw_tag, v->static_state->gouge_tag};
  // The arguments are the colour, the number of bodies and their tags. Both bodies must exist,
  // which is why the IPW and then the gouges are created first.
  UI_VERIFY__colour_entities(181, 2, bodies);
  EXPECT_EQ(ES_ask_entity_color(bodies[0]), 181);
  EXPECT_EQ(ES_ask_entity_color(bodies[1]), 181);
  // One call writes one group holding both tags in the order given, so the bodies are coloured
  // together and not one file group at a time.
  const auto groups = host::work_file_groups("SELECT");
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0], (std::vector<std::int32_t>{static_cast<std::int32_t>(bodies[0]),
                                                  static_cast<std::int32_t>(bodies[1])}));
  // A colour outside the palette changes nothing.
  UI_VERIFY__colour_entities(999, 2, bodies);
  EXPECT_EQ(ES_ask_entity_color(bodies[0]), 181);
}

TEST_F(VerifyStaticTest, SavedTwoDWorkpieceIsFoundByTheCurrentBlankWithItsLink) {
  UI_VERIFY_s* v = on_page({o.cavity_mill});
  // The list is built from its tail, since each entry needs the address of the one after it:
  // newest, then mine, then other. Only mine carries the workpiece that holds the current
  // operation's blank.
  UI_VERIFY_ipw_snapshot_t other{nullptr, o.mcs_mill, nullptr, 0, {}};
  UI_VERIFY_ipw_snapshot_t mine{&other, o.workpiece, nullptr, 0, {}};
  UI_VERIFY_ipw_snapshot_t newest{&mine, o.program, nullptr, 0, {}};
  UI_VERIFY_ipw_snapshot_t** link = nullptr;
  EXPECT_EQ(UI_VERIFY__find_saved_ipw(v, &link), nullptr);
  EXPECT_EQ(link, nullptr);
  v->saved_2d_ipws = &newest;
  EXPECT_EQ(UI_VERIFY__find_saved_ipw(v, &link), &mine);
  ASSERT_NE(link, nullptr);
  // The link is the address of the pointer that leads to the entry found, here the next field of
  // newest. The caller can unlink the entry through it without walking the list again.
  EXPECT_EQ(link, &newest.next);
  // The link takes it out of the list.
  *link = mine.next;
  EXPECT_EQ(UI_VERIFY__find_saved_ipw(v, &link), nullptr);
  // The entries are local variables of this test while the visualisation lives on after it, so the
  // list head must not keep pointing at them.
  v->saved_2d_ipws = nullptr;
}

// ---- the page as the user works it ---------------------------------------------------

TEST_F(VerifyStaticTest, StaticPageCreateAndDeleteThroughTheDialog) {
  // The page is chosen through the preferences before the visualisation is created, because this
  // test goes through UI_VERIFY_run and does not set v->page itself.
  host::cam::visualize_preferences().ui_page = 4;  // Static
  UI_VERIFY_s* v = UI_VERIFY_create(pool);
  made.push_back(v);
  UI_VERIFY_set_object(v, o.cavity_mill);
  UI_VERIFY_add_object(v, o.floor_finish);
  tag_t ipw = NULL_TAG;
  // Each starts as the opposite of what is expected, so the test fails if the step that looks at
  // the dialog is not reached.
  bool gouges_offered = true, delete_offered = false, thickness_offered = false;
  double pocket = 0, elsewhere = 0;
  // These steps are queued here and played while UI_VERIFY_run is active. The look has to come
  // between Create and Delete, since Delete removes the body and the run's end closes the engine.
  ui.press("Create#3")
      .run("look",
           [&] {
             ipw = v->static_state->ipw_tag;
             pocket = engine_top(30, 60);
             elsewhere = engine_top(90, 40);
             const host::DialogSession* d = v->dialog;
             thickness_offered = d->widget(UI_VERIFY__index(v, UI_VERIFY_ITEM_STATIC_THICKNESS)).sensitive;
             // The row lists the options that are greyed out. Option 1 is Delete, so its absence
             // from that list means that Delete can be pressed.
             const auto& row = d->widget(UI_VERIFY__index(v, UI_VERIFY_ITEM_STATIC_ROW)).extras().insensitive_options;
             delete_offered = std::find(row.begin(), row.end(), 1) == row.end();
             gouges_offered = d->widget(UI_VERIFY__index(v, UI_VERIFY_ITEM_GOUGE_AREAS)).sensitive;
           })
      .press("Delete#3")
      .ok();
  EXPECT_EQ(UI_VERIFY_run(v), 1);
  ASSERT_NE(ipw, NULL_TAG);
  EXPECT_NEAR(pocket, 25.0, 1e-9);
  EXPECT_NEAR(elsewhere, 30.0, 1e-9);
  EXPECT_TRUE(thickness_offered);
  EXPECT_TRUE(delete_offered);
  EXPECT_FALSE(gouges_offered) << "only with Gouges chosen";
  // Delete took the body away; the run's end closed the engine.
  EXPECT_FALSE(host::geom::exists(ipw));
  // It is Delete that clears this tag; leaving the page on its own would have kept it.
  EXPECT_EQ(v->static_state->ipw_tag, NULL_TAG);
  EXPECT_EQ(host::cam::engine_2d_workpiece(), nullptr);
  EXPECT_EQ(v->mf_static, nullptr);
}

// ---- the transition between two operations on the 2D page ---------------------------------

TEST_F(VerifyStaticTest, TheMoveIntoTheNextOperationGoesThroughTheEngineAndAPointToPointStartTakesItsOffset) {
  using host::testing::motion_event;
  // CAVITY_MILL ends above the block (top at 30); DRILLING starts at z 25
  // inside it. The start offset belongs to operations of type code 450;
  // the sample's DRILLING has its own type code and 450 as its subtype.
  auto cavity = std::make_unique<CAM_tool_path>();
  // The path ends at (20, 20, 40) and DRILLING starts at (60, 40, 25), so the joining move drops
  // through the block's top at z 30 two thirds of the way along. An offset of 15 raises the end to
  // z 40, and the move then stays level above the block.
  cavity->append(motion_event(PATH_MOTION_RAPID, 10, 10, 50));
  cavity->append(motion_event(PATH_MOTION_CUT, 20, 20, 40));
  OPR_set_tool_path(o.cavity_mill, std::move(cavity));
  struct Row {
    const char* what;
    int check, between, tool_change;
    bool offset_event;
    int type;
    bool recorded;
    int in_transition;
  };
  // The real type is remembered for the last row and for the restoring at the end. The ASSERTs
  // make sure that type and subtype differ, without which that row would prove nothing.
  const int own_type = OPR_ask_type(o.drilling);
  ASSERT_NE(own_type, 450);
  ASSERT_EQ(OPR_ask_subtype(o.drilling), 450);
  const Row rows[] = {
      {"the check off", 0, 1, 1, false, 450, false, 0},
      {"between operations off", 1, 0, 1, false, 450, false, 0},
      {"a tool change without its option", 1, 1, 0, false, 450, false, 0},
      {"down into the block", 1, 1, 1, false, 450, true, 1},
      {"the offset 15 up keeps the move above it", 1, 1, 1, true, 450, false, 1},
      {"no offset for a subtype of 450 only", 1, 1, 1, true, own_type, true, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    o.drilling->set_int(PARAM_ATT_OPERATION_TYPE, row.type);
    auto drilling = std::make_unique<CAM_tool_path>();
    // The offset event must come before the first motion of the path, as it applies to the point
    // where the operation starts.
    if (row.offset_event) {
      PATH_event_s control;
      control.kind = PATH_EVENT_MACHINE_CONTROL;
      control.value = 15.0;
      drilling->append(control);
    }
    drilling->append(motion_event(PATH_MOTION_RAPID, 60, 40, 25));
    drilling->append(motion_event(PATH_MOTION_CUT, 60, 40, 10));
    OPR_set_tool_path(o.drilling, std::move(drilling));
    UI_VERIFY_s* v = on_page({o.cavity_mill}, UI_VERIFY_2D);
    v->prefs->ipw_res_fast = 100;
    v->mf_2d = MF_create_mf_list();
    ASSERT_TRUE(UI_VERIFY__setup_2d_engine(v, o.cavity_mill, 0));
    v->check_collision = row.check;
    v->check_between_opers = static_cast<unsigned char>(row.between);
    v->check_tool_change = static_cast<unsigned char>(row.tool_change);
    // Set to 1 beforehand so that the 0 expected in the first three rows shows that the check
    // cleared it.
    v->collision_in_transition = 1;
    ZQS::PATH_entity* previous = OPR_expand_path(o.cavity_mill, 0, 0);
    ZQS::PATH_entity* next = OPR_expand_path(o.drilling, 0, 0);
    EXPECT_EQ(UI_VERIFY__check_transition_2d(v, o.cavity_mill, o.drilling, previous, next), row.recorded);
    // This tells whether the transition was run at all, apart from whether it hit anything: the
    // row with the offset expects 1 here and yet no record.
    EXPECT_EQ(v->collision_in_transition, row.in_transition);
    // The list may still be null when nothing was recorded, and null counts as 0 here.
    EXPECT_EQ(v->collisions ? RING_count(v->collisions) : 0, row.recorded ? 1 : 0);
    if (row.recorded) {
      const auto* c = static_cast<const UI_VERIFY_collision_t*>(v->collisions->first->app_data);
      EXPECT_EQ(c->kind, 1);
      EXPECT_STREQ(c->first, "CAVITY_MILL");
      EXPECT_STREQ(c->second, "DRILLING");
    }
    if (row.in_transition) { EXPECT_EQ(host::cam::engine_2d_calls().back(), "last_position"); }
    OPR_delete_path_and_link(previous);
    OPR_delete_path_and_link(next);
    MF_delete_mf_list(static_cast<RING_header_s*>(v->mf_2d));
    v->mf_2d = nullptr;
    // Each row gets its own visualisation and a newly set-up engine, so a move that cut into the
    // block in one row cannot change the next. The object was the last one added to `made`, so
    // pop_back removes the right entry.
    UI_VERIFY__end(v);
    UI_VERIFY_destroy(v);
    made.pop_back();
  }
  o.drilling->set_int(PARAM_ATT_OPERATION_TYPE, own_type);
}

TEST_F(VerifyStaticTest, RecordingATransitionNeedsCheckBetweenOperationsAndTheCheckForARecord) {
  UI_VERIFY_s* v = on_page({o.cavity_mill}, UI_VERIFY_2D);
  v->prefs->ipw_res_fast = 100;
  v->mf_2d = MF_create_mf_list();
  ASSERT_TRUE(UI_VERIFY__setup_2d_engine(v, o.cavity_mill, 0));
  MOTION_s motion;
  const double from[3] = {20, 20, 40}, to[3] = {60, 40, 25};
  CEVENT_s move;
  move.type = CEVENT_TYPE_MOTION;
  move.motion = &motion;
  motion.motion_type = PATH_MOTION_RAPID;
  struct Row {
    int between, check;
    bool recorded;
  };
  for (const Row& row : {Row{0, 1, false}, Row{1, 0, false}, Row{1, 1, true}}) {
    // Start and end are reset for each row because the shift below is added to them in place.
    std::copy(from, from + 3, motion.start);
    std::copy(to, to + 3, motion.end);
    v->check_between_opers = static_cast<unsigned char>(row.between);
    v->check_collision = row.check;
    NCHSC_SetLastPosFlag();
    // Each time through fresh material: the move is shifted along Y.
    motion.start[1] += 10 * row.between + 5 * row.check;
    // The rows shift by 5, 10 and 15, so the third move, the one that is recorded, runs from Y 35
    // to Y 55.
    motion.end[1] += 10 * row.between + 5 * row.check;
    EXPECT_EQ(UI_VERIFY__record_transition_2d(v, &move, o.cavity_mill, o.drilling), row.recorded)
        << row.between << row.check;
  }
  EXPECT_EQ(RING_count(v->collisions), 1);
  MF_delete_mf_list(static_cast<RING_header_s*>(v->mf_2d));
  v->mf_2d = nullptr;
}

TEST_F(VerifyStaticTest, ShowThicknessTakesTheFacetedWorkpieceOutWhileThePlotIsUp) {
  UI_VERIFY_s* v = on_page({o.cavity_mill});
  // No static workpiece yet: nothing happens.
  ASSERT_EQ(NCHSC_ask_static_ipw(), nullptr);
  // The return value is 0 here and also after a full run, so the list of opened builders is what
  // shows that nothing was started.
  EXPECT_EQ(UI_VERIFY__show_thickness_static(v), 0);
  EXPECT_TRUE(ui.builders().empty());
  UI_VERIFY__static_create(v, 0);
  const tag_t body = v->static_state->ipw_tag;
  ASSERT_NE(body, NULL_TAG);
  // The body is shown explicitly first; otherwise finding it hidden during the dialog would prove
  // nothing.
  DISP_show_object(body);
  v->intol_min = 0.01;
  v->outtol_min = 0.02;
  bool shown_during = true;
  std::size_t legends_during = 0;
  // The callback runs while the dialog is up, the one moment when the hidden body and the plot's
  // legend can be observed. Both variables start at the value that would fail the checks.
  ui.builder(true, [&](ZQS::OM::Object*) {
    shown_during = host::geom::is_object_shown(body);
    legends_during = host::cam::shown_legends().size();
  });
  const std::size_t models = host::cam::facet_models().size();
  EXPECT_EQ(UI_VERIFY__show_thickness_static(v), 0);
  ASSERT_EQ(ui.builders().size(), 1u);
  EXPECT_EQ(ui.builders()[0].class_name, "ZQS::CamUI::IpwAnalysis");
  EXPECT_FALSE(shown_during) << "the faceted workpiece is out of the display during the dialog";
  EXPECT_EQ(legends_during, 1u);
  EXPECT_TRUE(host::geom::is_object_shown(body)) << "and back afterwards";
  // One more facet model is made for the analysis and is gone again by the end. The list keeps the
  // tag of a deleted model, so its size grows by one although the body no longer exists.
  EXPECT_EQ(host::cam::facet_models().size(), models + 1);
  EXPECT_FALSE(host::geom::exists(host::cam::facet_models().back()));
  EXPECT_TRUE(host::cam::shown_legends().empty()) << "OK: the plot deleted its legend";
}

}  // namespace
}  // namespace verify_static_test
