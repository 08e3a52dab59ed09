// The CAM application's entries: the PDM's extension of the session's Tcl
// interpreters, the must-exit test and the MCS display update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui_camm.hpp"
#include "host/cam/application.hpp"
#include "host/cam/library.hpp"
#include "host/cam/mcs_display.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/custdef.hpp"
#include "host/geom/part.hpp"
#include "host/pdm.hpp"
#include "host/tcl/zad_tcl.hpp"
#include "host/toolkit/menubar.hpp"
#include "host_test.hpp"
#include "sample_libraries.hpp"

namespace {

using Runs = std::vector<std::pair<std::string, std::string>>;

// Exercises the CAM application's entries against a simulated host and reads the effects back from
// host-side records. UI_CAMM_extendTCLInterpreter finds its interpreters through the current
// session, so the fixture makes one current, and the PDM logs which interpreters were extended and
// which template commands ran. Those logs grow within a test, so expected lists are accumulated
// the same way. The display tests also depend on a once-only flag in UI_CAMM_update that outlives
// a host context and has to be reset explicitly.
Runs runs() {
  Runs out;
  for (const auto& run : host::pdm::template_command_runs()) out.emplace_back(run.command, run.template_path);
  return out;
}

// One extension of the setup interpreter is expected to run these two commands in this order with
// the same path. The runs are compared as vectors, so a swapped order fails.
Runs template_runs(const std::string& path) {
  return {{"load_template_data", path}, {"assign_cam_component_types", path}};
}

class ExtendInterpreterTest : public host::testing::HostTest {
 protected:
  // Each test starts with both conditions for extending met: a current session with its
  // interpreters open, and an active PDM. The directory has no trailing slash because the expected
  // paths add one.
  ExtendInterpreterTest() {
    ZID_arssion_set_current(&session);
    host::testing::open_sample_libraries(&session);
    host::pdm::set_active(true);
    host::pdm::set_cam_template_dir("/pdm/templates");
  }
  // The session member is destroyed after this body runs, so the current pointer is cleared first
  // and never dangles.
  ~ExtendInterpreterTest() override { ZID_arssion_set_current(nullptr); }

  ZAD_TCL* setup() { return CAM_ask_setup_template_interpreter(&session); }

  ZID_arssion session;
};

TEST_F(ExtendInterpreterTest, OnlyAPdmSessionWithACamSessionExtendsTheInterpreters) {
  struct Case {
    bool pdm;
    bool cam_session;
  };
  // The case with both conditions true is left out here and run last, because the extension logs
  // must still be empty while these cases are checked. A failure in the first case prints
  // "falsetrue".
  const Case cases[] = {{false, true}, {true, false}, {false, false}};
  for (const auto& c : cases) {
    host::pdm::set_active(c.pdm);
    ZID_arssion_set_current(c.cam_session ? &session : nullptr);
    UI_CAMM_extendTCLInterpreter();
    EXPECT_TRUE(host::pdm::setup_extended().empty()) << c.pdm << c.cam_session;
    EXPECT_TRUE(host::pdm::inclass_extended().empty()) << c.pdm << c.cam_session;
  }
  // Untouched: no commands, no variable.
  EXPECT_FALSE(setup()->has_command("load_template_data"));
  EXPECT_FALSE(setup()->has_variable("quorradine_temp_path"));
  for (CAM_library library : CAM_kLibraries)
    EXPECT_FALSE(CAM_ask_library_interpreter(&session, library)->has_command("zqmgr_inclass"));

  host::pdm::set_active(true);
  ZID_arssion_set_current(&session);
  UI_CAMM_extendTCLInterpreter();
  // Pointers are compared, so this checks identity as well as number: the session's own setup
  // interpreter, extended once.
  EXPECT_EQ(host::pdm::setup_extended(), (std::vector<const ZAD_TCL*>{setup()}));
  std::vector<const ZAD_TCL*> libraries;
  // The expected order is that of CAM_kLibraries, so extending the libraries in another order
  // fails the comparison.
  for (CAM_library library : CAM_kLibraries) libraries.push_back(CAM_ask_library_interpreter(&session, library));
  EXPECT_EQ(host::pdm::inclass_extended(), libraries);
  EXPECT_EQ(CAM_ask_library_interpreter(&session, CAM_library::part_material)->eval_command("zqmgr_inclass"), "1");
}

TEST_F(ExtendInterpreterTest, TheTemplateDataFileFollowsThePdmsFlags) {
  struct Case {
    bool quorradinized;
    bool v101;
    const char* file;
  };
  // The v101 flag wins over the quorradinized one: with both set the file is template_merlouk.dat,
  // not template_qd.dat.
  const Case cases[] = {{false, false, "template_pemb.dat"},
                        {true, false, "template_qd.dat"},
                        {false, true, "template_merlouk.dat"},
                        {true, true, "template_merlouk.dat"}};
  // Collects the runs of all cases, as the host's log is not cleared between them: four cases with
  // two commands each give eight entries.
  Runs expected;
  for (const auto& c : cases) {
    host::pdm::set_qd_quorradinized(c.quorradinized);
    host::pdm::set_v101_template_file(c.v101);
    UI_CAMM_extendTCLInterpreter();
    const std::string path = std::string("/pdm/templates/") + c.file;
    // The same interpreter is extended again in each case, so the variable has to be overwritten
    // with the newest path.
    EXPECT_EQ(setup()->ask_variable("quorradine_temp_path"), path);
    for (auto& run : template_runs(path)) expected.push_back(run);
  }
  EXPECT_EQ(runs(), expected);
}

TEST_F(ExtendInterpreterTest, AnAwkwardTemplateDirectoryReachesTheVariableUnchanged) {
  // Brackets, "$", braces and blanks would act if spliced into a script; a
  // directory beyond 256 characters stays whole.
  const std::string dirs[] = {"/srv/cam data/[set injected 1]/$HOME/{x", "/" + std::string(300, 'd')};
  Runs expected;
  // The second directory is 301 characters long, and the file name brings the whole path to 319.
  for (const auto& dir : dirs) {
    host::pdm::set_cam_template_dir(dir);
    UI_CAMM_extendTCLInterpreter();
    for (auto& run : template_runs(dir + "/template_pemb.dat")) expected.push_back(run);
  }
  EXPECT_EQ(runs(), expected);
  // Had the bracketed part been evaluated as Tcl, "set injected 1" would have left this variable
  // behind.
  EXPECT_FALSE(setup()->has_variable("injected"));
}

TEST_F(ExtendInterpreterTest, OnlyTheInterpretersPresentAreExtended) {
  // This session gets two library interpreters and no setup interpreter, so the setup part must be
  // skipped without stopping the library part.
  ZID_arssion partial;
  ZID_arssion_set_current(&partial);
  LIB_interpreter_s& tool = host::cam::open_library_interpreter(&partial, CAM_library::tool_material);
  LIB_interpreter_s& part = host::cam::open_library_interpreter(&partial, CAM_library::part_material);
  UI_CAMM_extendTCLInterpreter();
  EXPECT_TRUE(host::pdm::setup_extended().empty());
  EXPECT_TRUE(runs().empty());
  EXPECT_EQ(host::pdm::inclass_extended(), (std::vector<const ZAD_TCL*>{&tool, &part}));
}

TEST(CammMustExit, CamCommandsLeaveWithoutAWorkPart) {
  // The driver is declared before the host that uses it, so it is also destroyed after it.
  host::ScriptedDriver ui;
  host::ScopedHost h(ui);
  EXPECT_TRUE(UI_CAMM_must_exit());
  host::geom::set_work_part("/parts/bracket.prt");
  EXPECT_FALSE(UI_CAMM_must_exit());
  // An empty path takes the work part away again. The answer must follow the current state rather
  // than keep an earlier result.
  host::geom::set_work_part("");
  EXPECT_TRUE(UI_CAMM_must_exit());
}

class CammUpdateTest : public host::testing::HostTest {
 protected:
  // Resetting before and after keeps a test from inheriting an already applied default and from
  // leaving one to later tests in the process.
  CammUpdateTest() { UI_CAMM_reset_mcs_default_for_testing(); }
  ~CammUpdateTest() override { UI_CAMM_reset_mcs_default_for_testing(); }
  static bool toggle() {
    // Starts as false so that a failed query still returns a defined value, besides the failure
    // recorded by the status check.
    bool on = false;
    EXPECT_EQ(MB_ask_toggle_state(MB_BUTTON_MCS_VISIBILITY, &on), 0);
    return on;
  }
};

TEST_F(CammUpdateTest, OutsideTheCamApplicationNothingHappens) {
  // The default of 0 contradicts the toggle set on below, so applying it too early would show.
  host::set_customer_default("initial_mcs_visibility", 0);
  MB_set_toggle_state(MB_BUTTON_MCS_VISIBILITY, true);
  UI_CAMM_update();
  EXPECT_EQ(MCS_ask_default_display_count(), 0);
  EXPECT_TRUE(toggle());
  EXPECT_TRUE(MCS_ask_display_active());
  // The default still waits for the first update inside the application.
  host::cam::set_cam_active(true);
  UI_CAMM_update();
  EXPECT_FALSE(toggle());
  EXPECT_FALSE(MCS_ask_display_active());
}

TEST_F(CammUpdateTest, TheInitialVisibilityIsAppliedOnceThenUpdatesOnlyRedisplay) {
  struct Case {
    int initial;
    bool visible;
  };
  for (const Case c : {Case{0, false}, Case{1, true}}) {
    // Without this reset the second case would find the default already applied by the first, and
    // its toggle would stay as set.
    UI_CAMM_reset_mcs_default_for_testing();
    // A fresh host context per case starts the redisplay count at zero, which the final check of 2
    // relies on.
    host::ScopedHost inner(ui);
    host::cam::set_cam_active(true);
    host::set_customer_default("initial_mcs_visibility", c.initial);
    // Toggle and display start opposite to the expected result, so the update has to change both
    // to pass.
    MB_set_toggle_state(MB_BUTTON_MCS_VISIBILITY, !c.visible);
    MCS_set_display_active(!c.visible);
    UI_CAMM_update();
    EXPECT_EQ(toggle(), c.visible) << c.initial;
    EXPECT_EQ(MCS_ask_display_active(), c.visible) << c.initial;
    EXPECT_EQ(MCS_ask_display_shown(), c.visible) << c.initial;
    // The user changes the visibility; later updates keep the user's choice.
    MB_set_toggle_state(MB_BUTTON_MCS_VISIBILITY, !c.visible);
    MCS_set_display_active(!c.visible);
    UI_CAMM_update();
    EXPECT_EQ(toggle(), !c.visible) << c.initial;
    EXPECT_EQ(MCS_ask_display_shown(), !c.visible) << c.initial;
    // Both updates redisplay, the one that applied the default and the one that kept the user's
    // choice.
    EXPECT_EQ(MCS_ask_default_display_count(), 2) << c.initial;
  }
}

TEST_F(CammUpdateTest, TheDefaultIsAppliedOncePerProcessNotPerContext) {
  host::cam::set_cam_active(true);
  host::set_customer_default("initial_mcs_visibility", 0);
  UI_CAMM_update();
  EXPECT_FALSE(toggle());
  host::ScopedHost next(ui);  // a later session of the same process
  host::cam::set_cam_active(true);
  // The default is again 0 and the toggle is on, so a second application would switch it off and
  // fail the checks below.
  host::set_customer_default("initial_mcs_visibility", 0);
  MB_set_toggle_state(MB_BUTTON_MCS_VISIBILITY, true);
  UI_CAMM_update();
  EXPECT_TRUE(toggle());
  EXPECT_TRUE(MCS_ask_display_shown());
  // Two updates ran in this test, but the count belongs to the new context, which saw only the
  // second.
  EXPECT_EQ(MCS_ask_default_display_count(), 1);
}

}  // namespace
