/*
 * Runs the user-interface services of the CAM library against a simulated host and checks what the
 * user would see. The pattern is script first, act second: a test queues dialog passes and button
 * answers on the fixture's ui object, calls the service, and then reads back the recorded
 * messages, builder passes, return value and changed objects. The dialog tests drive a data object
 * through its component dialog together with a user exit that fails in a chosen way. The page
 * tests add a temporary directory tree and environment overlays. Globals that point at local
 * objects are set to null again before those objects leave scope.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "framework/CamUI_CstdDataObject.hpp"
#include "framework/ui_cam_util.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/wizard_app.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/toolkit/bitmaps.hpp"
#include "host/toolkit/roles.hpp"
#include "host/toolkit/web_browser.hpp"
#include "host/uifw.hpp"
#include "host_test.hpp"

namespace {

using ZQS::CamUI::CstdDataObject;
using ZQS::CamUI::CstdDataObjectFactory;

// Adds nothing to the host fixture. It gives these tests their own suite name and serves as the
// base of CamPages below, which needs the same simulated host plus files on disk.
class CamServices : public host::testing::HostTest {};

// --- user exit errors -------------------------------------------------------

constexpr int kAbsorbedCode = 4071;
// The two codes must differ, because a test marks just one of them as ending the dialog. This
// number also appears as text in the expected message "Error 4072", so the two have to change
// together.
constexpr int kEndingCode = 4072;

// The three exits share the signature that user_exit takes and ignore their argument. This one and
// the next raise a host error with a code, which the runner can compare with the code marked on
// the operation.
void exit_raising_absorbed(PARAM*) { ERROR_raise(kAbsorbedCode, __FILE__, __LINE__, "absorbed"); }
void exit_raising_ending(PARAM*) { ERROR_raise(kEndingCode, __FILE__, __LINE__, "ending"); }
// Throws something that is no host::Error and carries no code, so the runner has to translate it
// before it can decide whether the dialog ends.
void exit_raising_standard(PARAM*) { throw std::runtime_error("broken"); }

// Handed to ui.builder and run during a scripted dialog pass, in place of a user pressing a
// button. The cast is unchecked, so the object given to the pass must really be a CstdDataObject.
void ask_for_user_exit(ZQS::OM::Object* o) { static_cast<CstdDataObject*>(o)->SetUserExitPending(true); }
// Requests a rebuild as well as the exit, so the dialog is due a second pass once the exit has
// returned or its error has been absorbed.
void ask_for_rebuild(ZQS::OM::Object* o) {
  auto* d = static_cast<CstdDataObject*>(o);
  d->SetUserExitPending(true);
  d->SetRebuildDialog(true);
}

TEST_F(CamServices, AnAbsorbedUserExitErrorIsShownAndTheDialogGoesOn) {
  PARAM* udop = PARAM_create(CAM_CLASS_UDOP);
  udop->set_builder_dialog_class("UdopDialog");
  udop->user_exit = exit_raising_absorbed;
  // The line break matters: the message box is expected to split this text there and show two
  // separate lines.
  ERROR_set_code_text(kAbsorbedCode, "The user exit could not\nfind its tool.");
  CstdDataObject* data = CstdDataObjectFactory::Create(udop);
  // The script in order: the first pass is accepted and asks for the exit and a rebuild, "OK"
  // closes the error box, and the second pass is accepted without asking for anything, which lets
  // the run finish.
  ui.builder(true, ask_for_rebuild).answer("OK").builder(true);
  // An accepted last pass gives -2. A cancelled one gives -3, as the runner test for builder data
  // objects expects.
  EXPECT_EQ(UI_CAM_run_component_dialog(data), -2);
  EXPECT_EQ(ui.builders().size(), 2u);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].kind, host::MessageKind::Error);
  EXPECT_EQ(ui.messages()[0].title, "User-Defined Operation Error");
  EXPECT_EQ(ui.messages()[0].lines, (std::vector<std::string>{"The user exit could not", "find its tool."}));
  // The request is used up by the run. The callback set this flag in the first pass, and it must
  // be down again afterwards.
  EXPECT_FALSE(data->IsUserExitPending());
  // The data object goes first because it refers to the operation; the same order is kept in the
  // other tests here.
  OM_delete_object(data);
  OM_delete_object(udop);
}

TEST_F(CamServices, AUserExitErrorThatEndsTheDialogIsRaisedAgainAfterItIsShown) {
  PARAM* udop = PARAM_create(CAM_CLASS_UDOP);
  udop->set_builder_dialog_class("UdopDialog");
  udop->user_exit = exit_raising_ending;
  // This mark is what separates the ending error from the absorbed one. No text is registered for
  // the code, so the box has to fall back on the number.
  UDOP_set_error_ends_dialog(udop, kEndingCode);
  CstdDataObject* data = CstdDataObjectFactory::Create(udop);
  // The callback asks for a rebuild although just one pass is scripted: the ending error must win
  // over the rebuild request.
  ui.builder(true, ask_for_rebuild).answer("OK");
  try {
    UI_CAM_run_component_dialog(data);
    // Reached only if nothing was thrown. ADD_FAILURE records the failure without leaving the
    // test, so the objects below are still deleted.
    ADD_FAILURE() << "the error should end the dialog";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.code(), kEndingCode);
  }
  EXPECT_EQ(ui.builders().size(), 1u) << "no second pass";
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{"Error 4072"});
  OM_delete_object(data);
  OM_delete_object(udop);
}

TEST_F(CamServices, AStandardExceptionOfTheUserExitBecomesTheSevereError) {
  PARAM* udop = PARAM_create(CAM_CLASS_UDOP);
  udop->set_builder_dialog_class("UdopDialog");
  udop->user_exit = exit_raising_standard;
  // The exit throws a std::runtime_error, which has no code of its own. Marking the severe code
  // shows that the exception is converted to that code first and then tested against the mark.
  UDOP_set_error_ends_dialog(udop, host::kSevereErrorCode);
  CstdDataObject* data = CstdDataObjectFactory::Create(udop);
  ui.builder(true, ask_for_user_exit).answer("OK");
  try {
    UI_CAM_run_component_dialog(data);
    ADD_FAILURE() << "the severe error should end the dialog";
  } catch (const host::Error& e) {
    EXPECT_TRUE(e.severe());
    // A standard exception holds no source position, so a filled file name shows that the
    // converted error was given one.
    EXPECT_FALSE(e.file().empty());
  }
  OM_delete_object(data);
  OM_delete_object(udop);
}

// --- tool-path actions -----------------------------------------------------

struct OperationDialog : ZQS::UIFW::Component, ZQS::UIFW::IPathGenerator {
  // Keeps the received actions in order, so a test can see both which ones arrived and that
  // refused ones did not.
  std::vector<int> actions;
  void DoToolPathAction(int action) override { actions.push_back(action); }
};
// A component that does not implement IPathGenerator. It shows that being the current component is
// not enough to count as an operation dialog.
struct OtherDialog : ZQS::UIFW::Component {};

TEST_F(CamServices, ToolPathActionsGoOnlyToAnOpenOperationDialog) {
  EXPECT_FALSE(UI_CAM_is_operation_dialog_open());
  EXPECT_FALSE(UI_CAM_trigger_toolpath_action(0));
  OtherDialog other;
  // The host is given the address of a local object here, so the pointer has to be replaced before
  // that object goes out of scope.
  UIFW_set_current_component(&other);
  EXPECT_FALSE(UI_CAM_is_operation_dialog_open());
  EXPECT_FALSE(UI_CAM_trigger_toolpath_action(1));
  OperationDialog dialog;
  UIFW_set_current_component(&dialog);
  EXPECT_TRUE(UI_CAM_is_operation_dialog_open());
  // Tries both edges of the accepted range: 0 to 3 are taken, while -1 and 4, the neighbours just
  // outside, are refused.
  const std::pair<int, bool> cases[] = {{-1, false}, {0, true}, {1, true}, {2, true}, {3, true}, {4, false}};
  for (const auto& [action, taken] : cases) EXPECT_EQ(UI_CAM_trigger_toolpath_action(action), taken) << action;
  // A refusal must also keep the action away from the dialog. Of the six calls above, the four
  // accepted ones are recorded.
  EXPECT_EQ(dialog.actions, (std::vector<int>{0, 1, 2, 3}));
  UIFW_set_current_component(nullptr);
}

// --- checks before an edit --------------------------------------------------

TEST_F(CamServices, AnUnavailableOperationIsRefusedWithAWarning) {
  // No operation counts as available, so a caller with nothing selected is not stopped.
  EXPECT_TRUE(UI_CAM_is_operation_available(nullptr));
  PARAM* op = PARAM_create(CAM_CLASS_MILL_OPER);
  op->set_name("ROUGH_1");
  EXPECT_TRUE(UI_CAM_is_operation_available(op));
  EXPECT_TRUE(ui.messages().empty());
  OPR_set_unavailable(op, true);
  ui.answer("OK");
  EXPECT_FALSE(UI_CAM_is_operation_available(op));
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].kind, host::MessageKind::Warning);
  EXPECT_EQ(ui.messages()[0].title, "Operation Edit");
  // The first entry keeps its line break and the space after it inside one string, unlike the user
  // exit message, which is split into lines. The comparison therefore fixes the exact layout.
  EXPECT_EQ(ui.messages()[0].lines,
            (std::vector<std::string>{"The following operation is a type that is not available\n in this release.",
                                      "          ROUGH_1", "The operation cannot be edited or generated."}));
  OM_delete_object(op);
}

TEST_F(CamServices, EditingAnInstanceUnlinksItWhenThePreferenceAsks) {
  PARAM* op = PARAM_create(CAM_CLASS_MILL_OPER);
  op->set_name("FINISH_2");
  // Selects the unlink question. The next test leaves the preference alone and expects the other
  // question, so this setting must not carry over to it.
  CP_set_if_unlink_instance(1);
  ui.answer("OK");
  EXPECT_TRUE(UI_CAM_confirm_link_instance(op));
  EXPECT_EQ(OPR_ask_unlink_count(op), 1);
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].title, "Unlink");
  EXPECT_EQ(ui.messages()[0].lines, std::vector<std::string>{"FINISH_2 instance will be unlinked."});
  // Cancel leaves it linked, and the edit still goes on.
  ui.answer("Cancel");
  EXPECT_TRUE(UI_CAM_confirm_link_instance(op));
  EXPECT_EQ(OPR_ask_unlink_count(op), 1);
  // A group is no operation: nothing is asked.
  PARAM* group = PARAM_create(CAM_CLASS_NCGRP);
  EXPECT_TRUE(UI_CAM_confirm_link_instance(group));
  // One box for each of the two calls on the operation and none for the group.
  EXPECT_EQ(ui.messages().size(), 2u);
  OM_delete_object(group);
  OM_delete_object(op);
}

TEST_F(CamServices, WithoutUnlinkingTheUserConfirmsThatAllInstancesAreEdited) {
  PARAM* op = PARAM_create(CAM_CLASS_MILL_OPER);
  // Longer than the message allows: of these 140 characters the expected text below keeps the
  // first 132.
  op->set_name(std::string(140, 'N'));
  ui.answer("OK").answer("Cancel");
  // Here the return value follows the answer, so Cancel stops the edit. With the unlink question
  // above, Cancel still returns true.
  EXPECT_TRUE(UI_CAM_confirm_link_instance(op));
  EXPECT_FALSE(UI_CAM_confirm_link_instance(op));
  EXPECT_EQ(OPR_ask_unlink_count(op), 0);
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].kind, host::MessageKind::Information);
  EXPECT_EQ(ui.messages()[0].title, "Information");
  EXPECT_EQ(ui.messages()[0].lines,
            (std::vector<std::string>{"All instances of operation " + std::string(132, 'N') + " will be edited.",
                                      "To unlink, set Unlink Instances under Preferences."}));
  OM_delete_object(op);
}

TEST_F(CamServices, TheSessionLoadsTheSetupsTypeTemplate) {
  ZID_arssion session;
  // The test needs only a distinct non-null pointer to compare. The address does not belong to a
  // SETUP, so nothing may read through it.
  auto* setup = reinterpret_cast<SETUP*>(&session);
  UI_CAM_load_type_template(&session, setup);
  // Without a session the call does nothing, which is why the list below holds the setup once and
  // not twice.
  UI_CAM_load_type_template(nullptr, setup);
  EXPECT_EQ(session.loaded_templates(), std::vector<SETUP*>{setup});
}

// --- welcome and tutorial pages --------------------------------------------

class CamPages : public CamServices {
 protected:
  // Builds an empty page tree and points the base directory at it, with the trailing slash
  // included. Language and default role are unset so that the values of the machine running the
  // tests cannot decide which page is found.
  CamPages() {
    base_ = host::temp_directory() / "pages";
    std::filesystem::create_directories(base_ / "html_files" / "english");
    std::filesystem::create_directories(base_ / "html_files" / "german");
    host::env_set_overlay("ZQII_CAM_BASE_DIR", base_.string() + "/");
    host::env_unset_overlay("ZQII_LANG");
    host::env_unset_overlay("ZQII_DEFAULT_ROLE");
  }
  ~CamPages() override { std::filesystem::remove_all(base_); }
  // Creates a page and returns its full path for comparison with the shown address. The stream is
  // a temporary, so the file is written and closed before the function returns.
  std::string page(const char* language, const char* name) {
    auto file = base_ / "html_files" / language / (std::string(name) + ".html");
    std::ofstream(file) << "<html></html>";
    return file.string();
  }
  std::filesystem::path base_;
};

TEST_F(CamPages, TheTutorialIsShownInEnglishWhenNoLanguageIsSet) {
  UI_CAM_activate_tutorial();
  EXPECT_TRUE(host::shown_urls().empty()) << "no page, nothing shown";
  const std::string file = page("english", "cam_vestran");
  UI_CAM_activate_tutorial();
  ASSERT_EQ(host::shown_urls().size(), 1u);
  EXPECT_EQ(host::shown_urls()[0].browser, 1001);
  EXPECT_EQ(host::shown_urls()[0].url, file);
}

TEST_F(CamPages, TheWelcomePageIsNamedAfterTheLastRoleOrTheDefaultRole) {
  UI_CAM_activate_welcome_screen();
  EXPECT_TRUE(host::shown_urls().empty()) << "no role, nothing shown";
  host::env_set_overlay("ZQII_LANG", "german");
  // Both pages exist only under german, so a page that is shown also proves that the language
  // setting was used.
  const std::string advanced = page("german", "advanced");
  const std::string essentials = page("german", "essentials");
  // The page name is the role's file name without directory and extension: "/roles/essentials.mtx"
  // leads to html_files/german/essentials.html.
  host::env_set_overlay("ZQII_DEFAULT_ROLE", "/roles/essentials.mtx");
  UI_CAM_activate_welcome_screen();
  // The default role is still set at this point, so showing the advanced page proves that the last
  // role goes before it.
  LAYUI_set_last_role_filename("/home/user/roles/advanced.mtx");
  UI_CAM_activate_welcome_screen();
  // There is no page for this role. Nothing is shown and the default role is not tried instead, so
  // the count below stays at two.
  LAYUI_set_last_role_filename("/home/user/roles/unknown.mtx");
  UI_CAM_activate_welcome_screen();
  ASSERT_EQ(host::shown_urls().size(), 2u);
  EXPECT_EQ(host::shown_urls()[0].url, essentials);
  EXPECT_EQ(host::shown_urls()[1].url, advanced);
}

// --- session: wizard object and icon names ----------------------------------

TEST_F(CamServices, WizardCurrentObjectNeedsTheWizardApplication) {
  PARAM* op = PARAM_create(CAM_CLASS_MILL_OPER);
  // Without a session the object set next has nowhere to go, and asking for it gives null.
  UI_ZID_art_session(nullptr);
  UI_ZID_art_wizard_current_object(op);
  EXPECT_EQ(UI_CAM_ask_wizard_current_object(), nullptr);
  UI_ZID_arssion_s session{};
  UI_ZID_art_session(&session);
  ZQS::WIZCAM_app app;
  UI_ZID_art_wizard_app(&app);
  UI_ZID_art_wizard_current_object(op);
  EXPECT_EQ(UI_CAM_ask_wizard_current_object(), op);
  UI_ZID_art_wizard_current_object(nullptr);
  EXPECT_EQ(app.ask_current_object(), op) << "a null object is not passed on";
  // The session is a local variable, so the global pointer to it is cleared before it is
  // destroyed.
  UI_ZID_art_session(nullptr);
  OM_delete_object(op);
}

TEST_F(CamServices, IconNamesAreLowerCasedAndAcceptedOnlyWithABitmap) {
  MT_add_bitmap("mill_planar");
  // Filled beforehand so that a refused name can be seen to leave the caller's buffer as it was.
  char icon[UI_CAM_kIconNameSize] = "unchanged";
  EXPECT_FALSE(UI_CAM_check_icon_name(nullptr, "MILL_CONTOUR", icon));
  EXPECT_STREQ(icon, "unchanged");
  EXPECT_TRUE(UI_CAM_check_icon_name(nullptr, "Mill_Planar", icon));
  EXPECT_STREQ(icon, "mill_planar");
  // One character over the limit. A bitmap of that name is added as well, so the length is the
  // only reason left for the refusal.
  const std::string too_long(133, 'a');
  MT_add_bitmap(too_long.c_str());
  EXPECT_FALSE(UI_CAM_check_icon_name(nullptr, too_long.c_str(), icon));
  // The longest accepted name. The buffer must have room for its 132 characters and the
  // terminating zero.
  const std::string longest(132, 'b');
  MT_add_bitmap(longest.c_str());
  EXPECT_TRUE(UI_CAM_check_icon_name(nullptr, longest.c_str(), icon));
  EXPECT_EQ(std::string(icon), longest);
}

}  // namespace
