// Generating tool paths from the navigator: the callback's questions from
// real generations of the sample setup, the undo step and what takes it
// back, the pause rules, the problem dialog, and background generation.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/cam/feeds.hpp"
#include "host/cam/generate.hpp"
#include "host/cam/ncoptim.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/path.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/undo.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/custdef.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"
#include "host/pool.hpp"
#include "host/toolkit/event_loop.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/abort.hpp"
#include "host/cam/pause_data.hpp"
#include "navigator/ui_setup_generate.hpp"
#include "navigator/ui_ont_column_values.hpp"
#include "navigator_fixture.hpp"
#include "platform/guards.hpp"
#include "platform/ring.hpp"

namespace setup_generate_test {
namespace {

using navigator_testing::ring_of;
using Titles = std::vector<std::string>;

// What the model holds of an operation, compared value by value.
struct OperationValues {
  int status = 0;
  bool has_path = false;
  bool edited = false;
  // Stays empty for an operation without a path, because values() fills it only when there is one.
  std::vector<std::string> listing;
  std::vector<std::string> diagnostics;
  // Being defaulted, the comparison takes in a newly added field by itself, and the rejection and
  // stop tests then check it too.
  bool operator==(const OperationValues&) const = default;
};

// Looks for an exact name anywhere in the undo list, so a mark of the same name left by an earlier
// step would also satisfy it.
bool has_mark(const std::string& name) {
  const auto marks = host::undo_marks();
  return std::any_of(marks.begin(), marks.end(), [&](const host::UndoMark& m) { return m.name == name; });
}

// The accessors are made public again because the tables hold lambdas that reach them through a
// GenerateTest reference. Each test body belongs to a class derived from this one, and C++ does
// not let it use protected members through a reference to the base.
class GenerateTest : public navigator_testing::NavigatorTest {
 public:
  using NavigatorTest::objects;
  using NavigatorTest::setup;
  using NavigatorTest::ui;

 protected:
  GenerateTest() {
    // The sample's finishing path is edited: most cases start without that question.
    OPR_edit_path_state(objects().floor_finish).edited = false;
    // The options and the accept toggle live outside the fixture, so values set by an earlier test
    // would otherwise carry over into this one.
    host::cam::generate_options() = {};
    UI_SETUP__accept_path_toggle() = 1;
  }
  ~GenerateTest() override {
    CAM_set_ui_comp_run_old_style_dialogs(false);
    // Marks a test leaves (a failed generation keeps its own) go with their handlers.
    UNDO_ZQ_delete_all_marks();
  }

  // The order matters: model() returns its values in this order, and the background test addresses
  // the operations by index, with FLOOR_FINISH as number 1.
  std::vector<PARAM*> operations() {
    return {objects().cavity_mill, objects().floor_finish, objects().drilling};
  }
  OperationValues values(PARAM* op) {
    OperationValues v;
    v.status = CAM_ask_status(op);
    v.has_path = OPR_has_path(op);
    v.edited = OPR_ask_path_state(op).edited;
    if (const CAM_tool_path* path = OPR_ask_tool_path(op)) v.listing = CAM_list_path_lines(*path);
    v.diagnostics = OPR_ask_diagnostics(op);
    return v;
  }
  // Entry i belongs to operations()[i], so two snapshots can be compared index by index.
  std::vector<OperationValues> model() {
    std::vector<OperationValues> out;
    for (PARAM* op : operations()) out.push_back(values(op));
    return out;
  }
  Titles titles() const {
    Titles out;
    for (const auto& m : ui.messages()) out.push_back(m.title);
    return out;
  }
  // Goes through the selection of the program order view, as a user would, and passes on the
  // call's result. The answers to the questions must be scripted before this is called, since the
  // questions come up while it runs.
  int generate(std::initializer_list<PARAM*> selection) {
    select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, selection);
    return UI_SETUP__path_generate(ont);
  }
};

TEST_F(GenerateTest, NullAndEmptyRingsGenerateNothing) {
  const std::size_t journal = host::journal().size();
  const int marks = UNDO_ask_mark_count();
  EXPECT_EQ(UI_SETUP__path_generate(nullptr), 0);
  EXPECT_EQ(UI_SETUP__path_background_generate(nullptr), 0);
  EXPECT_EQ(UI_SETUP_path_generate(nullptr, ring_of({objects().drilling}).get()), 0);
  EXPECT_EQ(UI_SETUP_path_generate(ont, nullptr), 0);
  EXPECT_EQ(UI_SETUP__path_stop_background_generate(nullptr), 0);
  // An empty ring is valid input and gives 1, while a null ring or a null navigator gives 0;
  // neither may leave a journal entry, a mark or a message.
  EXPECT_EQ(UI_SETUP_path_generate(ont, ring_of({}).get()), 1);
  EXPECT_EQ(host::journal().size(), journal);
  EXPECT_EQ(UNDO_ask_mark_count(), marks);
  EXPECT_FALSE(OPR_has_path(objects().drilling));
  EXPECT_TRUE(ui.messages().empty());
}

// Drives real generations so that the core raises its questions itself; the number in a row's text
// is the kind of question, such as 3 for accepting the paths. A row arranges the model, queues the
// answers, compares the titles shown and then checks what was left in the model.
TEST_F(GenerateTest, EachQuestionOfTheCoreFromARealGeneration) {
  struct Row {
    const char* condition;
    std::function<void(GenerateTest&)> arrange;
    std::function<void(host::ScriptedDriver&)> answers;
    // The exact titles in the order they appear, so an extra question fails the row just as a
    // missing one does.
    Titles shown;
    std::function<void(GenerateTest&)> check;
    bool ui_undo_off = false;  // generated while the interface undo is off
  };
  // At each pause the operation's row already shows its new path: refreshing it changes nothing.
  const auto row_is_fresh = [this](ZQS::OM::Object* data) {
    // The builder receives a general object, so the cast also checks that it was handed pause
    // data. The ASSERT leaves just this lambda; the generation goes on after it.
    auto* pause = dynamic_cast<ZQS::Cam::PauseDataObject*>(data);
    ASSERT_NE(pause, nullptr);
    // Renders the view before and after a refresh of the paused row. If the row had not been
    // refreshed before the pause, the second rendering would show the new path and differ from the
    // first.
    const std::string shown = render(UI_ONT_PROGRAM_ORDER_VIEW);
    UI_ONT_refresh_node(ont, pause->GetObject());
    EXPECT_EQ(render(UI_ONT_PROGRAM_ORDER_VIEW), shown) << pause->GetObject()->name();
  };
  const auto reject_at_pause = [](ZQS::OM::Object* data) {
    auto* pause = dynamic_cast<ZQS::Cam::PauseDataObject*>(data);
    ASSERT_NE(pause, nullptr);
    pause->SetAcceptPath(false);
    // Stops further pauses; otherwise the following operations would pause as well and need
    // builder answers that the row does not script.
    pause->SetPauseAfterEachPath(false);
  };
  const Row rows[] = {
      {"paths to accept (3)", [](GenerateTest&) {}, [](host::ScriptedDriver& user) { user.answer("Accept Paths"); },
       {"Generate Tool Path"},
       [](GenerateTest& t) {
         EXPECT_TRUE(OPR_has_path(t.objects().drilling));
         EXPECT_TRUE(has_mark("Generate Tool Paths"));
       }},
      {"edited path (0): generate the remaining ones",
       [](GenerateTest& t) { OPR_edit_path_state(t.objects().floor_finish).edited = true; },
       [](host::ScriptedDriver& user) { user.answer("Generate remaining").answer("Accept Paths"); },
       {"Tool Path Overwrite", "Generate Tool Path"},
       [](GenerateTest& t) {
         // The edited path is left out of the generation and keeps its edited flag, while the
         // other operations get their paths.
         EXPECT_TRUE(OPR_ask_path_state(t.objects().floor_finish).edited);
         EXPECT_TRUE(OPR_has_path(t.objects().drilling));
       }},
      {"locked path (0): told to unlock, nothing generated",
       [](GenerateTest& t) { OPR_edit_path_state(t.objects().floor_finish).locked = true; },
       [](host::ScriptedDriver&) {}, {"Tool Path Overwrite"},
       [](GenerateTest& t) {
         // With a single button there is nothing to decide, which is why the row scripts no
         // answer.
         EXPECT_EQ(t.ui.messages().back().buttons.size(), 1u);
         EXPECT_FALSE(OPR_has_path(t.objects().drilling));
         EXPECT_EQ(CAM_ask_status(t.objects().drilling), CAM_STATUS_REGENERATE);
         // The step stays: only a rejection of the paths takes it back.
         EXPECT_TRUE(has_mark("Generate Tool Paths"));
       }},
      {"refresh (1) before each pause (2)",
       [](GenerateTest&) { host::cam::generate_options().pause_after_each_path = true; },
       [&](host::ScriptedDriver& user) {
         // One builder for each of the three operations, then the closing question about the
         // paths.
         user.builder(true, row_is_fresh).builder(true, row_is_fresh).builder(true, row_is_fresh);
         user.answer("Accept Paths");
       },
       {"Generate Tool Path"},
       [](GenerateTest& t) {
         EXPECT_EQ(t.ui.builders().back().class_name, UI_SETUP_kPauseBuilderClass);
         EXPECT_TRUE(OPR_has_path(t.objects().drilling));
       }},
      {"path rejected at a pause without an undo mark (7)",
       [](GenerateTest&) { host::cam::generate_options().pause_after_each_path = true; },
       [&](host::ScriptedDriver& user) { user.builder(true, reject_at_pause).answer("OK").answer("Accept Paths"); },
       {"Reject Path Problem", "Generate Tool Path"},
       [](GenerateTest& t) {
         const auto& messages = t.ui.messages();
         // The last message is the accept question, so the one before it is the report about the
         // missing mark.
         const auto problem = messages.end() - 2;
         EXPECT_EQ(problem->lines, std::vector<std::string>{"Can not reject tool paths because\nneeded UNDO mark is "
                                                            "missing.\nYou can manually delete the paths if desired."});
         // The path could not be taken back: it stays, with the others.
         EXPECT_TRUE(OPR_has_path(t.objects().cavity_mill));
         // The failed rejection does not end the generation: the operations after the paused one
         // are still generated.
         EXPECT_TRUE(OPR_has_path(t.objects().drilling));
       },
       true},
      {"suppressed geometry (4)", [](GenerateTest& t) { t.objects().drilling->set_suppressed_geometry(true); },
       [](host::ScriptedDriver& user) { user.answer("&No").answer("Accept Paths"); },
       {"Suppressed Geometry", "Generate Tool Path"},
       [](GenerateTest& t) { EXPECT_FALSE(OPR_has_path(t.objects().drilling)); }},
      {"suppressed geometry group (5)",
       [](GenerateTest& t) { t.objects().workpiece->set_suppressed_geometry(true); },
       [](host::ScriptedDriver& user) { user.answer("&Yes").answer("Accept Paths"); },
       {"Suppressed Geometry", "Generate Tool Path"},
       [](GenerateTest& t) {
         // Answering yes lifts the suppression on the group itself, and the operation below it is
         // then generated.
         EXPECT_FALSE(t.objects().workpiece->has_suppressed_geometry());
         EXPECT_TRUE(OPR_has_path(t.objects().drilling));
       }},
      {"check warning (8) and warnings (6)",
       [](GenerateTest& t) { t.objects().cavity_mill->set_real(PARAM_ATT_STEPOVER_PERCENT, 150); },
       [](host::ScriptedDriver& user) { user.answer("No").answer("Yes").answer("Accept Paths"); },
       {"Operation Parameter Warning", "Tool Path generate", "Generate Tool Path"},
       [](GenerateTest&) {
         // The 150 percent stepover is wider than the tool, which leaves a warning; the "Yes" to
         // the second question is what sends it to the listing.
         const auto& lines = host::listing_lines();
         EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                                [](const std::string& l) {
                                  return l.find("The stepover is larger than the tool diameter.") != std::string::npos;
                                }),
                   lines.end());
       }},
      {"tool check error (9)",
       [](GenerateTest& t) { t.objects().drill_d6->set_real(PARAM_ATT_TOOL_DIAMETER, 0); },
       [](host::ScriptedDriver& user) { user.answer("OK").answer("Accept Paths"); },
       {"Operation Parameter Error", "Generate Tool Path"},
       [](GenerateTest& t) { EXPECT_FALSE(OPR_has_path(t.objects().drilling)); }},
      {"missing tool (10)",
       [](GenerateTest& t) {
         // Moves the operation out of its tool to the first member of the machine root; the error
         // code checked below shows that it then counts as having no tool.
         t.setup().place(CAM_VIEW_MACHINE, {t.objects().drilling}, CAM_ask_members(t.setup().machine_root()).front(),
                         CAM_PLACE_INSIDE);
       },
       [](host::ScriptedDriver& user) { user.answer("OK").answer("Accept Paths"); },
       {"Operation  DRILLING", "Generate Tool Path"},
       [](GenerateTest& t) {
         EXPECT_EQ(CAM_ask_status(t.objects().drilling), CAM_STATUS_REGENERATE);
         EXPECT_EQ(OPR_ask_error_code(t.objects().drilling), CAM_kGenerateNoTool);
       }},
      {"unavailable operation (11)", [](GenerateTest& t) { OPR_set_unavailable(t.objects().drilling, true); },
       [](host::ScriptedDriver& user) { user.answer("OK").answer("Accept Paths"); },
       {"Operation Edit", "Generate Tool Path"},
       [](GenerateTest& t) { EXPECT_FALSE(OPR_has_path(t.objects().drilling)); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.condition);
    // Undoing to this mark at the end of the row takes back the arranged parameters and the
    // generated paths, so the next row starts from the sample as it was.
    const UNDO_mark_t mark = UNDO_set_mark("row");
    const std::size_t shown = ui.messages().size();
    row.arrange(*this);
    row.answers(ui);
    {
      // Built in place for the one row that asks for it. The guard ends with this block, so the
      // interface undo is back before the row's own mark is undone.
      std::optional<platform::UiUndoOff> undo_off;
      if (row.ui_undo_off) undo_off.emplace();
      EXPECT_EQ(generate({objects().program}), 1);
    }
    const Titles all = titles();
    // The driver keeps the messages of the whole test, so those of the earlier rows are cut off:
    // with 3 shown before, the row's titles start at index 3.
    const Titles now(all.begin() + static_cast<std::ptrdiff_t>(shown), all.end());
    EXPECT_EQ(now, row.shown);
    row.check(*this);
    UNDO_undo_to_mark(mark);
    UNDO_delete_mark(mark);
    // These flags and options are reset by hand so that the next row does not depend on the undo
    // covering them.
    OPR_set_unavailable(objects().drilling, false);
    OPR_edit_path_state(objects().floor_finish).edited = false;
    OPR_edit_path_state(objects().floor_finish).locked = false;
    host::cam::generate_options() = {};
    objects().drilling->set_suppressed_geometry(false);
    objects().workpiece->set_suppressed_geometry(false);
    // Text left in the listing could otherwise satisfy a later search for a warning.
    host::clear_listing();
  }
}

// Three ways of refusing the paths, at the closing question and at a pause in either dialog style,
// must all leave the same result: the model as it was and no mark. The rows need no undo of their
// own because a successful rejection already restores the model.
TEST_F(GenerateTest, RejectionsRestoreTheModelValueByValue) {
  struct Row {
    const char* how;
    std::function<void(GenerateTest&)> arrange;
  };
  const Row rows[] = {
      {"Reject Paths", [](GenerateTest& t) { t.ui.answer("Reject Paths"); }},
      {"pause Cancel in the builder dialog",
       [](GenerateTest& t) {
         host::cam::generate_options().pause_after_each_path = true;
         t.ui.builder(false);
       }},
      {"pause Back in the classic dialog",
       [](GenerateTest& t) {
         host::cam::generate_options().pause_after_each_path = true;
         CAM_set_ui_comp_run_old_style_dialogs(true);
         t.ui.expect("Tool Path Generation").back();
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.how);
    // The pause rows switch on options and a dialog style that are global, so each row starts
    // again from the defaults.
    host::cam::generate_options() = {};
    CAM_set_ui_comp_run_old_style_dialogs(false);
    const std::vector<OperationValues> before = model();
    const int marks = UNDO_ask_mark_count();
    row.arrange(*this);
    EXPECT_EQ(generate({objects().program}), 1);
    const std::vector<OperationValues> after = model();
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]) << operations()[i]->name();
    EXPECT_FALSE(has_mark("Generate Tool Paths"));
    // Checked along with the name, since a leftover mark under some other name would show up just
    // in the count.
    EXPECT_EQ(UNDO_ask_mark_count(), marks);
  }
}

TEST_F(GenerateTest, AcceptKeepsTheStepAndParallelGenerateSetsNoMark) {
  ui.answer("Accept Paths");
  EXPECT_EQ(generate({objects().program}), 1);
  EXPECT_TRUE(has_mark("Generate Tool Paths"));
  EXPECT_EQ(CAM_ask_status(objects().drilling), CAM_STATUS_COMPLETE);
  // The user's undo takes the step back.
  ASSERT_TRUE(UNDO_user_undo());
  EXPECT_FALSE(OPR_has_path(objects().drilling));

  // A background generation runs beside the user's work and must not add an undo step, neither
  // when it starts nor after it has completed, hence the two comparisons with this count.
  const int marks = UNDO_ask_mark_count();
  select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {objects().drilling});
  EXPECT_EQ(UI_SETUP__path_background_generate(ont), 1);
  EXPECT_EQ(UNDO_ask_mark_count(), marks);
  // Waits for the workers first, then moves the test clock so that due timeouts run before the
  // status is read. Reading it straight after the start would depend on thread timing.
  CAM_ask_process_manager()->join_workers();
  host::advance_clock(1000);
  EXPECT_EQ(CAM_ask_status(objects().drilling), CAM_STATUS_COMPLETE);
  EXPECT_EQ(UNDO_ask_mark_count(), marks);
}

// The pause option is on in every row, so a row without a dialog shows the rule at work: a single
// selected operation does not pause, while two do, in the dialog of the current style.
TEST_F(GenerateTest, PauseRules) {
  struct Row {
    const char* rule;
    bool old_style;
    // An initializer_list refers to its elements without owning them. They live as long as the
    // table, so a Row copied out to outlive it would point at nothing.
    std::initializer_list<PARAM*> selection;
    std::function<void(GenerateTest&)> answers;
    Titles dialogs;
    std::vector<std::string> builders;
  };
  GenerateTest& self = *this;
  const Row rows[] = {
      {"old style, one operation: no dialog", true, {objects().drilling}, [](GenerateTest&) {}, {}, {}},
      {"builder, one operation: no dialog", false, {objects().drilling}, [](GenerateTest&) {}, {}, {}},
      {"old style, two operations: the classic dialog", true, {objects().cavity_mill, objects().drilling},
       [](GenerateTest& t) { t.ui.set("Pause after each path", "off").ok(); }, {"Tool Path Generation"}, {}},
      {"builder, two operations: the builder dialog", false, {objects().cavity_mill, objects().drilling},
       [](GenerateTest& t) {
         t.ui.builder(true, [](ZQS::OM::Object* data) {
           auto* pause = dynamic_cast<ZQS::Cam::PauseDataObject*>(data);
           ASSERT_NE(pause, nullptr);
           EXPECT_TRUE(pause->GetPauseAfterEachPath());
           EXPECT_EQ(pause->GetObject()->name(), "CAVITY_MILL");
           // Switched off at the first pause, so DRILLING is generated without a second builder.
           pause->SetPauseAfterEachPath(false);
         });
       },
       {}, {UI_SETUP_kPauseBuilderClass}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    const UNDO_mark_t mark = UNDO_set_mark("row");
    host::cam::generate_options() = {};
    host::cam::generate_options().pause_after_each_path = true;
    CAM_set_ui_comp_run_old_style_dialogs(row.old_style);
    const std::size_t dialogs = ui.dialogs().size();
    const std::size_t builders = ui.builders().size();
    row.answers(self);
    // Queued after the row's own answers because the closing question comes after the pauses.
    ui.answer("Accept Paths");
    EXPECT_EQ(generate(row.selection), 1);
    Titles shown;
    // Starts at the count taken before the generation, so just this row's dialogs are compared.
    for (std::size_t i = dialogs; i < ui.dialogs().size(); ++i) shown.push_back(ui.dialogs()[i].title);
    EXPECT_EQ(shown, row.dialogs);
    std::vector<std::string> ran;
    for (std::size_t i = builders; i < ui.builders().size(); ++i) ran.push_back(ui.builders()[i].class_name);
    EXPECT_EQ(ran, row.builders);
    EXPECT_TRUE(OPR_has_path(objects().drilling));
    // Applies to the classic dialog row alone. The cue names CAVITY_MILL, the first of the two
    // operations, since the pause was switched off there.
    if (!row.dialogs.empty()) {
      const host::DialogRecord& d = ui.dialogs().back();
      EXPECT_EQ(d.cue, "Completed tool path:  CAVITY_MILL");
      EXPECT_EQ(d.help_context, "UI_CAM_GENERATE");
    }
    UNDO_undo_to_mark(mark);
    UNDO_delete_mark(mark);
  }
}

// Apply is an answer the pause code does not accept: it comes back as -5 and raises. Unlike a
// rejection, this failure leaves the generation's mark in place, so the user can still undo what
// was done.
TEST_F(GenerateTest, ABadPauseAnswerIsAnInternalErrorAndTheMarkStays) {
  host::cam::generate_options().pause_after_each_path = true;
  CAM_set_ui_comp_run_old_style_dialogs(true);
  ui.expect("Tool Path Generation").apply();
  try {
    generate({objects().cavity_mill, objects().drilling});
    ADD_FAILURE() << "no error";
  } catch (const host::Error& e) {
    EXPECT_NE(std::string(e.what()).find("Bad return value -5 from display_pause_dialog"), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(has_mark("Generate Tool Paths"));
  // The registration went with the failed generation: the next one asks afresh.
  host::cam::generate_options() = {};
  ui.answer("Reject Paths");
  EXPECT_EQ(generate({objects().drilling}), 1);
  EXPECT_EQ(ui.messages().back().title, "Generate Tool Path");
}

// The dialog comes back after a button press, so the script covers three showings: a complete
// listing, a listing that is aborted, and OK with the pause switched off.
TEST_F(GenerateTest, PauseButtonsListReplayAndListingAborted) {
  host::cam::generate_options().pause_after_each_path = true;
  CAM_set_ui_comp_run_old_style_dialogs(true);
  ui.expect("Tool Path Generation").press("List");
  // The abort is requested before the button is pressed, so the second listing finds it pending
  // and stops with a message.
  ui.run("abort key", [] { host::request_user_abort(true); }).press("List");
  ui.set("Pause after each path", "off").ok();
  ui.answer("Accept Paths");
  EXPECT_EQ(generate({objects().cavity_mill, objects().drilling}), 1);
  const auto& lines = host::listing_lines();
  // Searching backwards from position 0 can match just at the start of a line, so this counts the
  // lines that begin with GOTO/.
  const auto gotos = std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("GOTO/", 0) == 0; });
  EXPECT_GT(gotos, 0);
  ASSERT_GE(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].title, "Information");
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{"Listing aborted on user request."});
  // The abort is also recorded on the operation whose path was being listed.
  EXPECT_EQ(OPR_ask_error_code(objects().cavity_mill), UI_kUserAbort);
  EXPECT_EQ(ui.dialogs().size(), 3u);  // shown again after each button
}

TEST_F(GenerateTest, PauseReplayDrawsEveryMotionOfTheCompletedPath) {
  host::cam::generate_options().pause_after_each_path = true;
  CAM_set_ui_comp_run_old_style_dialogs(true);
  // The count below must equal the path's motions exactly, so records from before this test's
  // replay have to go.
  host::geom::clear_display_log();
  ui.expect("Tool Path Generation").press("Replay");
  ui.set("Pause after each path", "off").ok();
  ui.answer("Accept Paths");
  EXPECT_EQ(generate({objects().cavity_mill, objects().drilling}), 1);
  EXPECT_EQ(ui.dialogs().size(), 2u);  // shown again after the button
  const CAM_tool_path* path = OPR_ask_tool_path(objects().cavity_mill);
  ASSERT_NE(path, nullptr);
  // Without any motion the comparison of the two counts would hold even if nothing were drawn.
  ASSERT_GT(path->count(PATH_EVENT_MOTION), 0u);
  EXPECT_EQ(host::geom::display_count(host::geom::DisplayRecord::Kind::Motion),
            static_cast<int>(path->count(PATH_EVENT_MOTION)));
  for (const host::geom::DisplayRecord& r : host::geom::display_log())
    if (r.kind == host::geom::DisplayRecord::Kind::Motion) { EXPECT_EQ(r.tag, objects().cavity_mill->GetTag()); }
  // The last motion drawn is where the path ends.
  const PATH_event_s* last = path->last();
  while (last && last->kind != PATH_EVENT_MOTION) last = CAM_tool_path::previous(last);
  ASSERT_NE(last, nullptr);
  const auto& log = host::geom::display_log();
  // Searched from the end of the log, as records of other kinds may follow the last motion.
  const auto drawn = std::find_if(log.rbegin(), log.rend(), [](const host::geom::DisplayRecord& r) {
    return r.kind == host::geom::DisplayRecord::Kind::Motion;
  });
  ASSERT_NE(drawn, log.rend());
  EXPECT_EQ(drawn->point.x, last->end.x);
  EXPECT_EQ(drawn->point.y, last->end.y);
  EXPECT_EQ(drawn->point.z, last->end.z);
}

// After a generation the tree scrolls to the last selected object if it was among those generated,
// and otherwise to the last object of the ring. In the second row DRILLING is the last selected
// but not in the ring, so FLOOR_FINISH is revealed.
TEST_F(GenerateTest, RevealFallsBackToTheRingsLastObject) {
  struct Row {
    const char* how;
    PARAM* last_selected;
    PARAM* revealed;
  } rows[] = {
      {"last selected generated", objects().cavity_mill, objects().cavity_mill},
      {"last selected not generated", objects().drilling, objects().floor_finish},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.how);
    select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {objects().cavity_mill, objects().floor_finish});
    TL_tree_list* l = list(UI_ONT_PROGRAM_ORDER_VIEW);
    // Set separately from the selection, which is how the last selected item can be one that the
    // ring does not hold.
    app->SetLastSelectedItem(UI_ONT__item_of_row(l, row(UI_ONT_PROGRAM_ORDER_VIEW, r.last_selected)));
    ui.answer("Reject Paths");
    EXPECT_EQ(UI_SETUP__path_generate(ont), 1);
    EXPECT_EQ(TL_ask_scrolled_item(l), row(UI_ONT_PROGRAM_ORDER_VIEW, r.revealed));
  }
}

// ---- the problem dialog --------------------------------------------------------------

TEST_F(GenerateTest, ProblemDialogByCode) {
  struct Row {
    const char* what;
    int code;
    std::function<void(host::ScriptedDriver&)> answers;  // null: no dialog
    // In this table 0 follows the missing tool message, 1 follows Cancel, and 2 follows OK as well
    // as the unloaded path that shows no dialog.
    int answer;
    // True when the call itself undoes to the mark and removes it.
    bool rejected;
    // True when the operation's name is added to the ring of generated names, which happens in the
    // rows where the dialog keeps the path.
    bool named;
    bool toggle_shown;
  };
  // The order of the rows matters. The drill rows do not show the toggle and use the value the
  // dialog before them left: the first follows a row that set it off and is rejected, the second
  // follows one that set it on and is kept. Moving a row changes what the next drill row expects.
  const Row rows[] = {
      {"unloaded", PATH_kUnloaded, nullptr, 2, false, false, false},
      {"no tool, OK", CAM_kGenerateNoTool, [](host::ScriptedDriver& user) { user.answer("OK"); }, 0, false, false,
       false},
      {"other, Cancel", CAM_kToolDoesNotFit, [](host::ScriptedDriver& user) { user.cancel(); }, 1, true, false, true},
      {"other, OK with the toggle off", CAM_kToolDoesNotFit,
       [](host::ScriptedDriver& user) { user.set("Accept Path", "off").ok(); }, 2, true, false, true},
      {"drill larger than a hole follows the last value (off)", CAM_kDrillLargerThanHole,
       [](host::ScriptedDriver& user) { user.ok(); }, 2, true, false, false},
      {"geometry not loaded, OK with the toggle on", CAM_kGeometryNotLoaded,
       [](host::ScriptedDriver& user) { user.set("Accept Path", "on").ok(); }, 2, false, true, true},
      {"drill larger than a hole follows the last value (on)", CAM_kDrillLargerThanHole,
       [](host::ScriptedDriver& user) { user.ok(); }, 2, false, true, false},
  };
  PARAM* op = objects().drilling;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    platform::PoolGuard pool("names");
    RING_header_s* names = RING_create_in_pool_private(pool.get(), __FILE__, __LINE__);
    // Saved because the call changes the status for some codes; it is put back at the end so that
    // the next row starts alike.
    const int status = CAM_ask_status(op);
    const UNDO_mark_t mark = UNDO_ZQ_set_mark(UNDO_INVISIBLE, "generate path");
    op->set_real(PARAM_ATT_STEPOVER_PERCENT, 42.0);  // a change the rejection takes back
    const std::size_t dialogs = ui.dialogs().size();
    const std::size_t messages = ui.messages().size();
    if (r.answers) r.answers(ui);
    // A string rather than a literal, because data() gives the call a writable buffer.
    std::string message = "what went wrong";
    EXPECT_EQ(UI_SETUP_generate_problem_dialog(op, r.code, message.data(), mark, names), r.answer);
    // A rejection takes the error report back with the rest of the path's changes.
    if (!r.rejected) { EXPECT_EQ(OPR_ask_error_code(op), r.code); }
    // Any value other than 42 means that the change made after the mark was undone.
    EXPECT_EQ(op->ask_real(PARAM_ATT_STEPOVER_PERCENT) != 42.0, r.rejected);
    // A mark without a name no longer exists, so this checks that a rejection removes its mark and
    // an acceptance leaves it.
    EXPECT_EQ(UNDO_ask_mark_name(mark) == nullptr, r.rejected);
    EXPECT_EQ(names->count, r.named ? 1 : 0);
    // A missing tool is reported in a plain message and not in the dialog with the toggle, so it
    // is looked up among the messages.
    if (r.code == CAM_kGenerateNoTool) {
      ASSERT_EQ(ui.messages().size(), messages + 1);
      EXPECT_EQ(ui.messages().back().title, "Operation  DRILLING");
      EXPECT_EQ(ui.messages().back().lines, std::vector<std::string>{message});
      if (!r.rejected) { EXPECT_EQ(CAM_ask_status(op), 2); }
    } else if (r.answers) {
      ASSERT_EQ(ui.dialogs().size(), dialogs + 1);
      const host::DialogRecord& d = ui.dialogs().back();
      EXPECT_EQ(d.title, "Operation  DRILLING");
      EXPECT_EQ(d.cue, "Current operation:   DRILLING");
      EXPECT_EQ(d.shown("Accept Path") != nullptr, r.toggle_shown);
      // For geometry that is not loaded the dialog shows a fixed text in place of the message
      // passed in.
      const std::string shown_text =
          r.code == CAM_kGeometryNotLoaded ? "Geometry entities in component have not been loaded" : message;
      EXPECT_NE(d.shown(shown_text), nullptr);
    } else {
      EXPECT_EQ(ui.dialogs().size(), dialogs);
      EXPECT_TRUE(OPR_is_path_unloaded(op) || !OPR_has_path(op));
    }
    // A rejected row has already lost its mark. For the others the stepover change is undone here,
    // or the next row would start with 42.
    if (UNDO_ask_mark_name(mark)) UNDO_ZQ_undo_to_mark(mark, nullptr), UNDO_ZQ_delete_mark(mark, nullptr);
    CAM_set_status(op, status);
  }
}

// ---- background generation ---------------------------------------------------------

TEST_F(GenerateTest, ParallelStatusesCompletionAndStoppingOneOfThree) {
  // The processes belong to the part the user works on; the rows of its
  // operations are refreshed as they finish.
  host::geom::set_work_part("/parts/background.prt");
  std::vector<PARAM*> ops = operations();
  const std::vector<OperationValues> before = model();
  // Selected and started one at a time, so three separate processes exist instead of one for the
  // whole selection.
  for (PARAM* op : ops) {
    select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {op});
    EXPECT_EQ(UI_SETUP__path_background_generate(ont), 1);
  }
  const CAM_process_manager* manager = CAM_ask_process_manager();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->processes().size(), 3u);
  std::vector<std::string> texts;
  for (PARAM* op : ops) texts.push_back(UI_ONT__ask_parallel_generate_text(op));
  // Read from the manager rather than assumed; the other two processes are expected to follow it
  // by 1 and 2.
  const unsigned first = manager->processes()[0].id;
  EXPECT_EQ(texts[0], "Parallel Generating\nActive\nProcess ID: " + std::to_string(first));
  EXPECT_EQ(texts[1], "Parallel Generating\nActive\nProcess ID: " + std::to_string(first + 1));
  // Two processes run at once and the third has to wait, which its status shows as well.
  EXPECT_EQ(texts[2], "Parallel Generating\nPending\nProcess ID: " + std::to_string(first + 2));
  EXPECT_EQ(CAM_ask_status(ops[2]), CAM_STATUS_WAITING);

  // Stop the second: it keeps its former path and status; the third starts.
  select_in_view(UI_ONT_PROGRAM_ORDER_VIEW, {ops[1]});
  // The call returns 0 here although it does stop a process, and again further down when there is
  // nothing left to stop.
  EXPECT_EQ(UI_SETUP__path_stop_background_generate(ont), 0);
  EXPECT_EQ(values(ops[1]), before[1]);
  // The place freed by the stopped process goes to the waiting one at once, before the clock
  // moves.
  EXPECT_EQ(CAM_ask_status(ops[2]), CAM_STATUS_GENERATING);

  CAM_ask_process_manager()->join_workers();
  // Cleared after the starts and the stop, which also write to the rows, so the writes counted
  // below come from the completion.
  for (int view : {0, 1, 2, 3}) TL_reset_counters(list(view));
  host::advance_clock(1000);
  CAM_ask_process_manager()->join_workers();
  host::advance_clock(1000);
  EXPECT_TRUE(CAM_ask_process_manager()->processes().empty());
  EXPECT_EQ(CAM_ask_status(ops[0]), CAM_STATUS_COMPLETE);
  EXPECT_EQ(CAM_ask_status(ops[2]), CAM_STATUS_COMPLETE);
  EXPECT_TRUE(OPR_has_path(ops[2]));
  EXPECT_EQ(values(ops[1]), before[1]);
  // Completion refreshed the generated operations' rows.
  EXPECT_GT(TL_ask_counters(list(UI_ONT_PROGRAM_ORDER_VIEW)).cell_writes, 0);
  // With its process gone from the manager the operation has no parallel generation text any more.
  EXPECT_EQ(UI_ONT__ask_parallel_generate_text(ops[0]), "");
  // Once the last process is done, no timeout may stay behind to keep polling.
  EXPECT_EQ(host::pending_timeouts(), 0);
  // Stopping finished operations does nothing.
  EXPECT_EQ(UI_SETUP__path_stop_background_generate(ont), 0);
  EXPECT_EQ(values(ops[1]), before[1]);
  // The work part is global, so it is set back for the tests that follow.
  host::geom::set_work_part("");
}

// The warnings question (kind 6) offers the diagnostics of operations and NC
// optimisation programs alike: asked once when either left some, then the
// listing device opened around every dump and closed again.
TEST_F(GenerateTest, WarningsOfOperationsAndOptimisationProgramsAreOfferedTogether) {
  PARAM* optimised = setup().create_group(CAM_CLASS_NCOPTIM, "OPTIMISED", objects().program);
  struct Row {
    const char* what;
    bool operation_warns;
    bool program_warns;
    const char* answer;  // nullptr: no question expected
    // The non-blank listing lines in order. An empty list also means that the listing device must
    // not be opened.
    std::vector<std::string> listed;
  };
  const Row rows[] = {
      {"operation", true, false, "Yes", {"Operation CAVITY_MILL", "the cut is deeper than the flute"}},
      {"NC optimisation program", false, true, "Yes", {"traverse moves shortened"}},
      {"both", true, true, "Yes",
       {"Operation CAVITY_MILL", "the cut is deeper than the flute", "traverse moves shortened"}},
      {"both, declined", true, true, "No", {}},
      {"none", false, false, nullptr, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const UNDO_mark_t mark = UNDO_set_mark("row");
    if (row.operation_warns) OPR_add_diagnostic(objects().cavity_mill, "the cut is deeper than the flute");
    // The program's generation keeps the warnings left for it (none: none).
    if (row.program_warns) host::cam::ncoptim_add_diagnostic(optimised, "traverse moves shortened");
    NCOPTIM_generate(optimised);
    // Declared before the ring and so destroyed after it. The loop takes the entries by reference,
    // so the addresses passed on are those of the vector's elements and not of a loop variable
    // that is about to end.
    std::vector<CAM_generate_entry_s> entries = {{0, objects().cavity_mill}, {1, optimised}};
    platform::RingPtr ring(RING_create_private(__FILE__, __LINE__));
    for (CAM_generate_entry_s& e : entries) RING_append(ring.get(), 0, &e);
    UI_SETUP_generate_record_s record;
    record.kind = UI_SETUP_GENERATE_WARNINGS;
    record.entries = ring.get();
    if (row.answer) ui.answer(row.answer);
    const std::size_t shown = ui.messages().size();
    // The device counters run on over the rows, so the row is judged by the difference from these
    // starting values.
    const int opened = host::listing_device_opened();
    const int closed = host::listing_device_closed();
    host::clear_listing();
    // Calls the callback directly with a hand-made record instead of running a generation. It gets
    // no keep flag, as the accept question is the one tested with it.
    UI_SETUP_generate_cb(0, &record, nullptr);
    EXPECT_TRUE(record.handled);
    const Titles all = titles();
    EXPECT_EQ(Titles(all.begin() + static_cast<std::ptrdiff_t>(shown), all.end()),
              row.answer ? Titles{"Tool Path generate"} : Titles{});
    // In the row with both sources the difference must still be 1: one opening covers the dumps of
    // the operation and the program.
    const bool dumped = !row.listed.empty();
    EXPECT_EQ(host::listing_device_opened() - opened, dumped ? 1 : 0);
    EXPECT_EQ(host::listing_device_closed() - closed, dumped ? 1 : 0);
    EXPECT_FALSE(host::listing_device_open());
    std::vector<std::string> listed;
    // Blank lines are layout and are dropped before the comparison.
    for (const std::string& line : host::listing_lines())
      if (!line.empty()) listed.push_back(line);
    EXPECT_EQ(listed, row.listed);
    // Also takes back the planted warnings; any that stayed would bring up a question in the last
    // row, which expects none.
    UNDO_undo_to_mark(mark);
    UNDO_delete_mark(mark);
  }
}

// A real generation of a selected NC optimisation program: the core
// optimises it again and its warning is offered.
TEST_F(GenerateTest, AGeneratedOptimisationProgramOffersItsWarnings) {
  PARAM* optimised = setup().create_group(CAM_CLASS_NCOPTIM, "OPTIMISED", objects().program);
  host::cam::ncoptim_add_diagnostic(optimised, "traverse moves shortened");
  // The group was created behind the navigator's back, so the tree is refreshed to give it a row
  // that can be selected.
  UI_ONT_force_refresh_specific_tree(ont, UI_ONT_PROGRAM_ORDER_VIEW, nullptr);
  ui.answer("Yes");
  const std::size_t shown = ui.messages().size();
  EXPECT_EQ(generate({optimised}), 1);
  const Titles all = titles();
  // One title in all: with no operation in the selection there are no paths to accept, so the
  // closing question stays away.
  EXPECT_EQ(Titles(all.begin() + static_cast<std::ptrdiff_t>(shown), all.end()), Titles{"Tool Path generate"});
  // One optimisation and one dump, so the warning is neither produced nor listed twice.
  EXPECT_EQ(host::cam::ncoptim_record(optimised).generations, 1);
  EXPECT_EQ(host::cam::ncoptim_record(optimised).diagnostic_dumps, 1);
  const auto& lines = host::listing_lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "traverse moves shortened"), lines.end());
}

// Kind 3: the keep flag follows the answer; a generation the user rejected
// earlier (at a pause) stays rejected whatever the end answer.
TEST_F(GenerateTest, AcceptAnswerSetsTheKeepFlag) {
  struct Row {
    const char* answer;
    bool keep_before;
    bool accept_all;
    bool keep_after;
  };
  // The flag ends up true just when it was true before and the answer accepts. In the third row
  // accept_all still reports the answer, but the earlier rejection wins and keep stays false.
  const Row rows[] = {{"Accept Paths", true, true, true},
                      {"Reject Paths", true, false, false},
                      {"Accept Paths", false, true, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.answer) + (row.keep_before ? "" : " after a rejection"));
    platform::PoolGuard pool("names");
    RING_header_s* names = RING_create_in_pool_private(pool.get(), __FILE__, __LINE__);
    char name[] = "CAVITY_MILL";
    RING_append(names, 0, name);
    UI_SETUP_generate_record_s record;
    record.kind = UI_SETUP_GENERATE_ACCEPT;
    record.generated_names = names;
    // Handed to the callback by address, so it is both the state before the question and the place
    // where the result is read.
    bool keep = row.keep_before;
    ui.answer(row.answer);
    UI_SETUP_generate_cb(0, &record, &keep);
    EXPECT_EQ(record.accept_all, row.accept_all);
    EXPECT_EQ(keep, row.keep_after);
  }
}

}  // namespace
}  // namespace setup_generate_test
