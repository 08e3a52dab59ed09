// The commands that change existing tool paths: divide, divide by holder
// and tilt over one builder road, the tilt's checks and its undo, the
// feed-rate optimisation per operation, and the shortest-tool report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/CamUI_CstdDataObject.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/callback.hpp"
#include "host/cam/feeds.hpp"
#include "host/cam/generate.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path.hpp"
#include "host/cam/path_modify.hpp"
#include "host/cam/tool_shape.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/undo.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"
#include "host/toolkit/abort.hpp"
#include "host/toolkit/message.hpp"
#include "host/toolkit/treelist.hpp"
#include "host/uifw.hpp"
#include "navigator/ui_setup_divide.hpp"
#include "navigator_fixture.hpp"

namespace {

using navigator_testing::NavigatorTest;
using ZQS::CamBuilder::ToolPathBuilder;
using Objects = host::testing::SampleObjects;

// Gives null both for a data object of another class and for a builder that is no ToolPathBuilder,
// so one null check covers the two casts.
ToolPathBuilder* builder_of(ZQS::OM::Object* data) {
  auto* object = dynamic_cast<ZQS::CamUI::CstdDataObject*>(data);
  return object ? dynamic_cast<ToolPathBuilder*>(object->GetBuilderObject()) : nullptr;
}

// Finds the text anywhere within a line. It shows that something was recorded, not how often or by
// which command.
bool journal_has(const std::string& text) {
  for (const std::string& line : host::journal())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Every test starts with paths on CAVITY_MILL and FLOOR_FINISH and with a ball mill in a holder, a
// state that passes all of the tilt's checks. Tests then break one part of it and put it back with
// generate() and CUTTER_set_holder.
class DivideTest : public NavigatorTest {
 protected:
  DivideTest() {
    ont->client_data = &sample.record();
    // These two paths are generated before the tool gets its ball shape and holder below. A later
    // generate() call takes a new snapshot and so works from the tool as it is then.
    for (PARAM* op : {objects().cavity_mill, objects().floor_finish}) generate(op);
    // A ball mill of 12 mm whose flutes reach 5 mm, in a holder.
    CUTTER_set_ball_shape(objects().mill_d12);
    // The first value is the flutes' reach that the split test measures against. Tests pass zero
    // for the last two to get a tool that counts as having no holder.
    CUTTER_set_holder(objects().mill_d12, 5.0, 20.0, 40.0);
  }
  // Replaces whatever path the operation has, so tests also call it to get rid of a divided,
  // tilted or removed path before the next case.
  static void generate(PARAM* op) { OPR_set_tool_path(op, CAM_generate_path(CAM_generate_snapshot(op), nullptr)); }
  // Selects in the program order view, which is shown already: switching
  // views would leave undo records behind the marks the commands keep.
  void select(std::initializer_list<PARAM*> objects) {
    ont->view = 0;
    // The ring is a temporary and lives until the end of this statement. A failing ASSERT leaves
    // only this helper, and the test body still runs on.
    ASSERT_EQ(UI_ONT_select_nodes(ont, navigator_testing::ring_of(objects).get(), false), 0);
  }
  // A pool that is not yet released shows up in the leak report. The same call therefore proves
  // that the pool exists while the dialog is open and that it is gone once the command has
  // returned.
  bool pool_alive(const std::string& name) {
    for (const std::string& line : ctx().leakReport())
      if (line.find("\"" + name + "\"") != std::string::npos || line.find(name) != std::string::npos) return true;
    return false;
  }
};

// ---- one road, three commands ----------------------------------------------------

struct RoadCase {
  const char* name;
  int (*command)(UI_ONT_s*);
  // Looked up in the leak report, so the text has to match the pool's name exactly, including the
  // trailing blank in the tilt's.
  const char* pool;
  // The undo mark has to exist already when the dialog opens, and it stays after OK.
  const char* mark;
  bool asks_for_edited_path;  // the confirmation type lists edited paths (tilt's 2) or only locked ones
  const char* ui_class;
  const char* title;
  const char* cue;
  // Runs on the builder while the dialog is open. Left empty where the defaults will do.
  std::function<void(ToolPathBuilder&)> settings;
  // Changes the model before the selection. The split case takes the holder away here, so its
  // dialog is accepted but the work ends in a refusal.
  std::function<void(const Objects&)> arrange;
  const char* status;
};

// Each case passes through the same steps: arrange, select, queue the answers, run the command,
// then compare the dialog, the undo mark, the pool and the status line with the case's own texts.
TEST_F(DivideTest, DivideSplitAndTiltShareOneRoadWithTheirOwnTexts) {
  const RoadCase cases[] = {
      {"divide", UI_SETUP__tp_divide, "PATH divide tool paths", "Divide Tool Paths", false,
       "ZQS::CamUI::ToolPathDivide", "Tool Path Divide", "Specify tool path divide parameters",
       [](ToolPathBuilder& b) { EXPECT_TRUE(b.SetPieceCount(3)); }, {}, "3 divided tool paths created"},
      {"split", UI_SETUP__tp_split, "Tree for split by holder collision", "Split by Holder Collision", false,
       "ZQS::CamUI::ToolPathSplit", "Divide by Holder", "Specify tool path divide parameters", {},
       [](const Objects& o) { CUTTER_set_holder(o.mill_d12, 5.0, 0.0, 0.0); },
       "Cutter has no tool holder defined"},
      {"tilt", UI_SETUP__tp_tilt, "PATH tilt tool axis ", "Tilt Tool Axis", true, "ZQS::CamUI::ToolPathTilt",
       "Tool Path Tilt", "Specify tool path tilting parameters",
       [](ToolPathBuilder& b) { EXPECT_TRUE(b.SetTiltAngle(15.0)); }, {}, "1 tilted tool paths created"},
  };
  for (const RoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Calling an empty std::function throws, hence the test here and again before settings.
    if (c.arrange) c.arrange(objects());
    PARAM* op = objects().cavity_mill;
    // All three cases get an edited path, but only the tilt may ask about it. The message count
    // further down would catch a question from divide or split.
    OPR_edit_path_state(op).edited = true;
    select({op});
    // The ui object collects builders and messages over the whole loop, so each case compares
    // against the counts at its start.
    const std::size_t builders_before = ui.builders().size();
    const std::size_t messages_before = ui.messages().size();
    if (c.asks_for_edited_path) ui.answer("Overwrite Path");
    // Only queued here; the body runs inside the command call below, while the dialog is open.
    // That is the one moment when the pool can be seen alive. The first argument, true, closes the
    // dialog with OK.
    ui.builder(true, [&](ZQS::OM::Object* data) {
      auto* object = dynamic_cast<ZQS::CamUI::CstdDataObject*>(data);
      // A failing ASSERT returns from this lambda only, and the command then carries on with its
      // OK.
      ASSERT_NE(object, nullptr);
      EXPECT_STREQ(object->GetDialogTitle(), c.title);
      EXPECT_STREQ(object->GetDialogCue(), c.cue);
      // A null help context and an empty one both pass.
      EXPECT_FALSE(object->GetHelpContext() && *object->GetHelpContext());
      EXPECT_FALSE(object->CanCommitBuilderOnApply());
      EXPECT_TRUE(pool_alive(c.pool));
      EXPECT_NE(UNDO_ZQ_find_mark(c.mark), UNDO_kNoMark);
      ToolPathBuilder* builder = builder_of(data);
      ASSERT_NE(builder, nullptr);
      EXPECT_EQ(builder->GetOperations(), std::vector<tag_t>{op->GetTag()});
      if (c.settings) c.settings(*builder);
    });
    // The return value is 1 for the split as well, although it creates nothing. Its refusal shows
    // in the status line alone.
    EXPECT_EQ(c.command(ont), 1);

    ASSERT_EQ(ui.builders().size(), builders_before + 1);
    EXPECT_EQ(ui.builders().back().class_name, c.ui_class);
    EXPECT_EQ(ui.builders().back().mode, UIFW_MODE_BUILDER_COMMAND);
    EXPECT_EQ(ui.messages().size(), messages_before + (c.asks_for_edited_path ? 1 : 0));
    if (c.asks_for_edited_path) { EXPECT_EQ(ui.messages().back().title, "Tool Path Overwrite"); }
    EXPECT_EQ(host::status_area(), c.status);
    // This holds for the refused split too: pressing OK decides about the mark, not the result of
    // the work.
    EXPECT_NE(UNDO_ZQ_find_mark(c.mark), UNDO_kNoMark) << "an accepted command keeps its mark";
    EXPECT_FALSE(pool_alive(c.pool));
    EXPECT_TRUE(journal_has("Builder.Destroy("));
    generate(op);  // the next command starts from a fresh path
    // Puts back the holder that the split case removed. The tilt comes next and would otherwise
    // stop at its holder check.
    CUTTER_set_holder(objects().mill_d12, 5.0, 20.0, 40.0);
  }
}

TEST_F(DivideTest, DivideMakesTheDividedOperationsThatCarryThePath) {
  PARAM* op = objects().cavity_mill;
  // Counted before the command, because dividing leaves only the first part of the path on this
  // operation.
  const std::size_t motions = OPR_ask_tool_path(op)->count(PATH_EVENT_MOTION);
  select({objects().program});  // expands to the program's operations, both passed
  ui.builder(true, [](ZQS::OM::Object* data) {
    ToolPathBuilder* builder = builder_of(data);
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->GetOperations().size(), 3u);
    // A refused value returns false and does not close the dialog, so the valid count can be set
    // right after it.
    EXPECT_FALSE(builder->SetPieceCount(1)) << "a division needs two pieces at least";
    EXPECT_TRUE(builder->SetPieceCount(4));
  });
  UI_SETUP__tp_divide(ont);

  const std::vector<PARAM*> pieces = OPR_ask_divided_operations(op);
  // Four pieces mean three new operations, since the first piece stays on the original one.
  ASSERT_EQ(pieces.size(), 3u);
  // The sum starts with the motions that stayed on the original. Adding those of the three pieces
  // must give the old count again; a motion repeated at a cut would make it too large.
  std::size_t total = OPR_ask_tool_path(op)->count(PATH_EVENT_MOTION);
  for (PARAM* piece : pieces) {
    ASSERT_NE(OPR_ask_tool_path(piece), nullptr);
    EXPECT_GT(OPR_ask_tool_path(piece)->count(PATH_EVENT_MOTION), 0u);
    EXPECT_EQ(OPR_ask_tool_path(piece)->count(PATH_EVENT_TOOL_CHANGE), 1u) << "each piece starts with its tool";
    total += OPR_ask_tool_path(piece)->count(PATH_EVENT_MOTION);
  }
  EXPECT_EQ(total, motions) << "no motion is lost or doubled";
  EXPECT_EQ(host::status_area(), "4 divided tool paths created");

  // A divided operation alone is dropped: nothing is asked, nothing changes.
  select({pieces.front()});
  // No dialog answer is queued for this second run. An unchanged builder count shows that the
  // command ended before opening one.
  const std::size_t builders = ui.builders().size();
  UI_SETUP__tp_divide(ont);
  EXPECT_EQ(ui.builders().size(), builders);
  EXPECT_EQ(OPR_ask_divided_operations(op).size(), 3u);
}

TEST_F(DivideTest, SplitDividesWhereTheHolderWouldEnterThePart) {
  PARAM* op = objects().cavity_mill;
  // Taken before the split, so that both depth checks measure from the same part top.
  const CAM_generate_input_s input = CAM_generate_snapshot(op);
  ui.builder(true);
  select({op});
  UI_SETUP__tp_split(ont);
  const std::vector<PARAM*> pieces = OPR_ask_divided_operations(op);
  ASSERT_EQ(pieces.size(), 1u);
  // Rapid motions are left out, so the limit applies to the feed motions of the path that stays.
  for (const PATH_event_s* e = OPR_ask_tool_path(op)->first(); e; e = CAM_tool_path::next(e))
    if (e->kind == PATH_EVENT_MOTION && e->motion_type != PATH_MOTION_RAPID) {
      // Depth is the part top minus the end's z. With a part top of 50, an end at z 45 is 5 deep
      // and passes, while one at z 44 would have to lie in the divided operation.
      EXPECT_LE(input.part_top - e->end.z, 5.0) << "the kept path stays within the flutes' reach";
    }
  // The piece may begin with other events, such as its tool change, so the search goes on to the
  // first motion.
  const PATH_event_s* first = OPR_ask_tool_path(pieces.front())->first();
  while (first && first->kind != PATH_EVENT_MOTION) first = CAM_tool_path::next(first);
  ASSERT_NE(first, nullptr);
  EXPECT_GT(input.part_top - first->end.z, 5.0) << "the divided operation starts at the collision";
}

// Each change is made inside the open dialog, after the command has started and before the core
// does its work. This way the refusal comes from the core and not from the road's start.
TEST_F(DivideTest, SplitReportsEachRefusalOfTheCore) {
  const std::pair<const char*, std::function<void(const Objects&)>> cases[] = {
      {"Operation has no tool path", [](const Objects& o) { OPR_set_tool_path(o.cavity_mill, nullptr); }},
      {"Cutter has no tool holder defined", [](const Objects& o) { CUTTER_set_holder(o.mill_d12, 5, 0, 0); }},
      {"Divide by holder collision operation aborted", [](const Objects&) { ABORT_request_abort(); }},
  };
  for (const auto& [status, arrange] : cases) {
    SCOPED_TRACE(status);
    // The case before may have removed the path or the holder, so both are set up again first.
    generate(objects().cavity_mill);
    CUTTER_set_holder(objects().mill_d12, 5.0, 20.0, 40.0);
    select({objects().cavity_mill});
    // The init capture copies the function. In C++17 a lambda cannot capture a structured binding
    // by name, not even through the default capture.
    ui.builder(true, [&, arrange = arrange](ZQS::OM::Object*) { arrange(objects()); });
    UI_SETUP__tp_split(ont);
    EXPECT_EQ(host::status_area(), status);
    EXPECT_TRUE(OPR_ask_divided_operations(objects().cavity_mill).empty());
  }
}

// ---- tilt -------------------------------------------------------------------------

TEST_F(DivideTest, TiltChecksEachOperationInOrderAndSetsNoMarkWhenOneFails) {
  // Each case breaks its check (and a later one where it can): the first
  // failing check of the first failing operation speaks. FLOOR_FINISH shares
  // CAVITY_MILL's tool, so a broken tool stops at FLOOR_FINISH already.
  const std::pair<std::function<void(const Objects&)>, std::vector<std::string>> cases[] = {
      {[](const Objects& o) {
         // Breaks the output type and the path together. Only the message about motions may
         // appear, which proves that this check runs before the path check.
         o.cavity_mill->set_int(PARAM_ATT_MOTION_OUTPUT_TYPE, 3);
         OPR_set_tool_path(o.cavity_mill, nullptr);
       },
       {"The NURBS or spline motions are currently not supported"}},
      {[](const Objects& o) {
         // A diameter of zero counts as no tool at all.
         o.mill_d12->set_real(PARAM_ATT_TOOL_DIAMETER, 0.0);
       },
       {"The tool must be defined before generating the tool path."}},
      {[](const Objects& o) {
         // The holder is missing and the lower radius no longer fits a ball, which for 12 mm needs
         // 6. The holder message has to win.
         CUTTER_set_holder(o.mill_d12, 5.0, 0.0, 0.0);
         o.mill_d12->set_real(PARAM_ATT_TOOL_LOWER_RADIUS, 1.0);
       },
       {"The tool for the selected operation must have a tool holder defined."}},
      {[](const Objects& o) {
         // Neither the shape nor the path is valid here, and the shape is checked first.
         o.mill_d12->set_real(PARAM_ATT_TOOL_LOWER_RADIUS, 1.0);
         OPR_set_tool_path(o.cavity_mill, nullptr);
       },
       {"The tool for the selected operation must be a ball mill."}},
      {[](const Objects& o) {
         // Even a tip angle this small makes the tool something other than a ball mill, so the
         // check must not round it to zero.
         o.mill_d12->set_real(PARAM_ATT_TOOL_TIP_ANGLE, 1e-9);
       },
       {"The tool for the selected operation must be a ball mill."}},
      {[](const Objects& o) { OPR_set_tool_path(o.cavity_mill, nullptr); },
       {"The selected operation must have valid toolpath.", "Generate the operation before tilting the tool axis."}},
      {[](const Objects& o) {
         // PATH_tilt builds its new path from this reference before OPR_set_tool_path is entered,
         // so the old path is still there while it is read.
         const CAM_tool_path& path = *OPR_ask_tool_path(o.cavity_mill);
         OPR_set_tool_path(o.cavity_mill, PATH_tilt(path, 6.0, 10.0, 0.0));
       },
       {"The selected operation must have a fixed tool axis.",
        "If the tool axis has already been tilted, generate the operation before tilting the tool axis again."}},
  };
  for (const auto& [arrange, lines] : cases) {
    SCOPED_TRACE(lines.front());
    // Encloses the changes made by arrange, so that a tool broken for one case does not reach the
    // next.
    const int mark = UNDO_ZQ_set_mark(UNDO_INVISIBLE, "case");
    arrange(objects());
    // FLOOR_FINISH comes first and passes in the cases that break only CAVITY_MILL, so the command
    // has to go on to the second operation to find the fault.
    select({objects().floor_finish, objects().cavity_mill});
    const std::size_t messages = ui.messages().size();
    EXPECT_EQ(UI_SETUP__tp_tilt(ont), 1);
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().title, "Tool Axis Tilt");
    EXPECT_EQ(ui.messages().back().lines, lines);
    EXPECT_EQ(UNDO_ZQ_find_mark("Tilt Tool Axis"), UNDO_kNoMark);
    // Undo comes first, as the mark has to exist to be undone to. generate() then gives
    // CAVITY_MILL a fresh path, whatever the case did to the old one.
    UNDO_ZQ_undo_to_mark(mark, nullptr);
    UNDO_ZQ_delete_mark(mark, nullptr);
    generate(objects().cavity_mill);
  }
}

TEST_F(DivideTest, TiltLeansTheAxisAndKeepsTheBallCentre) {
  PARAM* op = objects().cavity_mill;
  // A full copy, because the command changes the operation's path and the old motions are still
  // needed for the comparison.
  CAM_tool_path before(*OPR_ask_tool_path(op));
  select({op});
  ui.builder(true, [](ZQS::OM::Object* data) {
    // The refused 75 degrees must leave the builder usable, so that the 20 degrees set next are
    // what the command applies.
    EXPECT_FALSE(builder_of(data)->SetTiltAngle(75.0)) << "beyond the largest tilt";
    EXPECT_TRUE(builder_of(data)->SetTiltAngle(20.0));
  });
  UI_SETUP__tp_tilt(ont);
  const CAM_tool_path& after = *OPR_ask_tool_path(op);
  EXPECT_EQ(PATH_ask_axis_kind(after), PATH_AXIS_TILTED);
  const PATH_event_s* a = after.first();
  // Walks both paths in step, motion by motion. Other events are skipped on each side separately,
  // so they need not match in number or place.
  for (const PATH_event_s* b = before.first(); b; b = CAM_tool_path::next(b)) {
    if (b->kind != PATH_EVENT_MOTION) continue;
    while (a && a->kind != PATH_EVENT_MOTION) a = CAM_tool_path::next(a);
    ASSERT_NE(a, nullptr);
    // The centre lies one ball radius, 6 mm, from the tip along the axis. For an upright tool with
    // its tip at z 0 it is at z 6. After a tilt of 20 degrees the tip has to rise to 6 - 6 * cos
    // 20, about 0.36, for the centre to stay there.
    const host::geom::Vec3 centre_before = b->end + b->axis * 6.0;
    const host::geom::Vec3 centre_after = a->end + a->axis * 6.0;
    EXPECT_NEAR(centre_before.x, centre_after.x, 1e-9);
    EXPECT_NEAR(centre_before.z, centre_after.z, 1e-9);
    // For a unit axis leaning 20 degrees the z part is the cosine, about 0.94, in whichever
    // direction it leans.
    EXPECT_NEAR(a->axis.z, std::cos(20.0 * 3.14159265358979323846 / 180.0), 1e-12);
    a = CAM_tool_path::next(a);
  }
}

TEST_F(DivideTest, TiltCancelOrDeclineUndoesItsMark) {
  PARAM* op = objects().cavity_mill;
  const double stepover = op->ask_real(PARAM_ATT_STEPOVER_PERCENT);
  const std::size_t events = OPR_ask_tool_path(op)->size();
  // Cancel in the builder dialog, after the dialog changed the model.
  select({op});
  // The callback changes a value before the dialog is cancelled. Without such a change the test
  // could not tell an undo from a command that did nothing.
  ui.builder(false, [&](ZQS::OM::Object*) { op->set_real(PARAM_ATT_STEPOVER_PERCENT, stepover + 10.0); });
  UI_SETUP__tp_tilt(ont);
  EXPECT_DOUBLE_EQ(op->ask_real(PARAM_ATT_STEPOVER_PERCENT), stepover);
  EXPECT_EQ(UNDO_ZQ_find_mark("Tilt Tool Axis"), UNDO_kNoMark);
  EXPECT_EQ(OPR_ask_tool_path(op)->size(), events);
  // An abort raised in the dialog counts as declining.
  select({op});
  ui.builder(true, [&](ZQS::OM::Object*) {
    op->set_real(PARAM_ATT_STEPOVER_PERCENT, stepover + 20.0);
    // Raised while the dialog's answer is still to be OK. The command takes the error in, returns
    // 1 and restores the stepover just as for Cancel.
    ERROR_raise(UI_kUserAbort, __FILE__, __LINE__, "aborted");
  });
  EXPECT_EQ(UI_SETUP__tp_tilt(ont), 1);
  EXPECT_DOUBLE_EQ(op->ask_real(PARAM_ATT_STEPOVER_PERCENT), stepover);
  EXPECT_EQ(UNDO_ZQ_find_mark("Tilt Tool Axis"), UNDO_kNoMark);
  EXPECT_TRUE(journal_has("Builder.Destroy("));
  // Declining the overwrite of an edited path undoes as well.
  OPR_edit_path_state(op).edited = true;
  select({op});
  ui.answer("Cancel");
  UI_SETUP__tp_tilt(ont);
  EXPECT_EQ(UNDO_ZQ_find_mark("Tilt Tool Axis"), UNDO_kNoMark);
  EXPECT_EQ(PATH_ask_axis_kind(*OPR_ask_tool_path(op)), PATH_AXIS_FIXED);
}

// ---- feed-rate optimisation ---------------------------------------------------------

class FeedrateTest : public DivideTest {
 protected:
  FeedrateTest() {
    // A third milling operation with the same tool, so that there is one to open before and one
    // after FLOOR_FINISH when the order and the going on are checked.
    face = setup().create_operation(CAM_CLASS_MILL_OPER, "FACE_MILL", objects().program, objects().mill_rough,
                                    objects().workpiece, objects().mill_d12);
    generate(face);
    // The operation was created directly in the setup, so the trees have to be refreshed before
    // its node can be selected.
    UI_ONT_refresh_all_trees(ont);
    // Puts the navigator's function on the list for the post user undo reason. The tests count
    // that list: one function outside the command and none while it runs.
    UI_ZID_arssion_enable_file_cb(true);
    reason = ZQUI_UNDO_ask_post_user_undo_reason();
  }
  // Takes the function off again, so that it does not stay registered for the tests that follow.
  ~FeedrateTest() override { UI_ZID_arssion_enable_file_cb(false); }
  // Each optimisation dialog notes its operation, then does what `act` says.
  void answer_dialogs(int count, std::function<void(PARAM*)> act) {
    for (int i = 0; i < count; ++i)
      ui.builder(true, [this, act](ZQS::OM::Object* data) {
        // This dialog is given the operation itself, not a data object with a builder as in the
        // commands above.
        auto* op = dynamic_cast<PARAM*>(data);
        ASSERT_NE(op, nullptr);
        // Noted before act runs, because act may throw and the failed operation has to be in the
        // list too.
        opened.push_back(op->name());
        EXPECT_EQ(CALLBACK_ask_function_count(reason), 0u) << "no navigator refresh after undo while it runs";
        act(op);
      });
  }
  PARAM* face = nullptr;
  int reason = 0;
  std::vector<std::string> opened;
};

TEST_F(FeedrateTest, OptimisesLastFirstAndGoesOnAfterAnAbort) {
  select({objects().program});
  answer_dialogs(3, [](PARAM* op) {
    // The error skips the optimiser call below, so FLOOR_FINISH opens but is not optimised.
    if (op->name() == "FLOOR_FINISH") ERROR_raise(UI_kUserAbort, __FILE__, __LINE__, "aborted");
    FRO_optimize_feed_rates(op, 50.0);
  });
  EXPECT_EQ(UI_SETUP__optimize_feedrate(ont), 1);
  // DRILLING (a drill) is passed over; the others open last first.
  EXPECT_EQ(opened, (std::vector<std::string>{"FACE_MILL", "FLOOR_FINISH", "CAVITY_MILL"}));
  EXPECT_EQ(face->ask_int(PARAM_ATT_FEED_OPTIMIZED), 1);
  // CAVITY_MILL opens last, after the aborted FLOOR_FINISH, so its changed status can only come
  // from a loop that went on.
  EXPECT_EQ(CAM_ask_status(objects().cavity_mill), CAM_STATUS_REPOST) << "the first went on after the abort";
  EXPECT_TRUE(ui.messages().empty()) << "an abort tells nothing";
  EXPECT_TRUE(ui.builders().front().with_undo);
  EXPECT_EQ(CALLBACK_ask_function_count(reason), 1u);
  EXPECT_FALSE(host::working_indicator());
}

TEST_F(FeedrateTest, CodesOfTheOptimiserEndOneOperationWithTheirDialogs) {
  // Gives two of the codes a text of their own. The expected lines come from ERROR_decode, so the
  // codes without one are compared in the same way.
  ERROR_set_code_text(3295004, "Kernel licence missing");
  ERROR_set_code_text(3971234, "Nothing to optimize");
  const std::pair<int, std::pair<host::MessageKind, const char*>> cases[] = {
      {3295000, {host::MessageKind::Error, "MKTK Initialization"}},
      {3295004, {host::MessageKind::Error, "MKTK Initialization"}},
      {3299999, {host::MessageKind::Error, "MKTK Initialization"}},
      {3970000, {host::MessageKind::Information, "Optimize Feed Rate"}},
      {3971234, {host::MessageKind::Information, "Optimize Feed Rate"}},
      {3974999, {host::MessageKind::Information, "Optimize Feed Rate"}},
  };
  // The cases take the first and last code of each range and one between: 3295000 to 3299999 bring
  // an error box, 3970000 to 3974999 an information box.
  for (const auto& [code, dialog] : cases) {
    SCOPED_TRACE(code);
    opened.clear();
    select({objects().cavity_mill, face});
    answer_dialogs(2, [code = code](PARAM* op) {
      // Only the operation that opens first fails. CAVITY_MILL must still open after it, and
      // exactly one message may have been added.
      if (op->name() == "FACE_MILL") ERROR_raise(code, __FILE__, __LINE__, "optimiser");
    });
    const std::size_t messages = ui.messages().size();
    UI_SETUP__optimize_feedrate(ont);
    EXPECT_EQ(opened, (std::vector<std::string>{"FACE_MILL", "CAVITY_MILL"}));
    ASSERT_EQ(ui.messages().size(), messages + 1);
    EXPECT_EQ(ui.messages().back().kind, dialog.first);
    EXPECT_EQ(ui.messages().back().title, dialog.second);
    EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{ERROR_decode(code)});
  }
  // The optimiser's own pre-check: a path-less operation is told about, the other goes on.
  OPR_set_tool_path(face, nullptr);
  opened.clear();
  select({objects().cavity_mill, face});
  // One answer is enough, since FACE_MILL without a path is stopped before its dialog opens.
  answer_dialogs(1, [](PARAM*) {});
  UI_SETUP__optimize_feedrate(ont);
  EXPECT_EQ(opened, std::vector<std::string>{"CAVITY_MILL"});
  EXPECT_EQ(ui.messages().back().title, "Optimize Feed Rate");
}

TEST_F(FeedrateTest, AnUnlistedCodeIsRaisedWithRefreshAndIndicatorRestored) {
  select({objects().cavity_mill, face});
  answer_dialogs(1, [](PARAM*) { ERROR_raise(1234567, __FILE__, __LINE__, "core failure"); });
  // The catch is written out so that the code can be compared: the error has to arrive unchanged.
  try {
    UI_SETUP__optimize_feedrate(ont);
    ADD_FAILURE() << "the error was not passed on";
  } catch (const host::Error& error) {
    EXPECT_EQ(error.code(), 1234567);
  }
  EXPECT_EQ(opened, std::vector<std::string>{"FACE_MILL"}) << "nothing follows the error";
  // The function has to be put back on the way out through the exception as well, not only on a
  // normal return.
  EXPECT_EQ(CALLBACK_ask_function_count(reason), 1u) << "the navigators refresh after undo again";
  EXPECT_FALSE(host::working_indicator());
}

// ---- shortest tool ------------------------------------------------------------------

TEST_F(DivideTest, ShortestToolRefreshesOnlyTheOperationsNodes) {
  // Names changed behind the navigator's back show where it refreshed.
  objects().program->set_name("PROGRAM_RENAMED");
  objects().cavity_mill->set_name("CAVITY_RENAMED");
  select({objects().program});
  // Reset after the selection, so that only row changes made by the command itself are counted.
  for (int view = 0; view < 4; ++view) TL_reset_counters(list(view));
  EXPECT_EQ(UI_SETUP__tp_min_tool_len(ont), 1);
  // The program's row keeps its old text although its name has changed, which shows that its node
  // was not refreshed. The operation's row below it was.
  EXPECT_EQ(std::string(TL_ask_cell_text(list(0), row(0, objects().program), 0)), "PROGRAM");
  EXPECT_EQ(children(0, objects().program).front(), "CAVITY_RENAMED");
  for (int view = 0; view < 4; ++view) {
    const TL_counters_s counters = TL_ask_counters(list(view));
    // The rows are updated in place; a rebuilt tree would show up here as inserts and deletes.
    EXPECT_EQ(counters.inserts, 0) << "view " << view;
    EXPECT_EQ(counters.deletes, 0) << "view " << view;
  }
  const double part_top = CAM_generate_snapshot(objects().cavity_mill).part_top;
  // Starts at the part top, so motions above it have no effect and the difference is the deepest
  // reach. With a part top of 50 and a lowest end at z 20, the tool has to be longer than 30.
  double lowest = part_top;
  for (const PATH_event_s* e = OPR_ask_tool_path(objects().cavity_mill)->first(); e; e = CAM_tool_path::next(e))
    if (e->kind == PATH_EVENT_MOTION) lowest = std::min(lowest, e->end.z);
  EXPECT_GT(OPR_ask_path_state(objects().cavity_mill).shortest_tool_length, part_top - lowest);
  EXPECT_TRUE(journal_has("ReportShortestTool("));
}

}  // namespace
