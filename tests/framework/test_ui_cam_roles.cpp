// The CAM configuration kept in roles: what a saved role holds, which role
// files name a configuration, and the switch of the session when a role is
// loaded (once per role file).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui_cam_roles.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/callback.hpp"
#include "host/cam/application.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/custdef.hpp"
#include "host/env.hpp"
#include "host/journal.hpp"
#include "host/pdm.hpp"
#include "host/pool.hpp"
#include "host/toolkit/roles.hpp"
#include "host/xml/xml.hpp"
#include "host_test.hpp"
#include "sample_setup.hpp"
#include "tiff_writer.hpp"
#include "text_files.hpp"

namespace {

namespace fs = std::filesystem;
using host::testing::ScratchDir;


// A role file's text with the given Manufacturing section content.
std::string role_text(const std::string& manufacturing, const char* application = "ZQ_APP_MANUFACTURING") {
  // The Modeling application comes first with a configuration of its own, so a reader that took
  // the first one in the file would return modeling.dat. The Manufacturing content goes in as raw
  // markup, which lets callers pass several elements, none, or odd values.
  return std::string(
             "<?xml version=\"1.0\"?><Role><Layout/><ApplicationData><Application name=\"ZQ_APP_MODELING\">"
             "<NativeConfiguration value=\"modeling.dat\"/></Application><Application name=\"") +
         application + "\">" + manufacturing + "</Application></ApplicationData></Role>";
}

// What reached the navigator's create dialog.
std::vector<bool> terminations;
// The service is a plain function pointer without client data, so the result goes into a variable
// outside the fixture; the constructor empties it for each test. The navigator pointer is ignored.
void record_termination(UI_ONT_s*, bool done) { terminations.push_back(done); }

// A CAM session over the sample setup with a navigator (whose create-dialog
// ending is recorded), a configuration directory holding mill.dat and
// turn.dat, and a directory for role files.
class RolesTest : public host::testing::HostTest {
 protected:
  // Builds the state that expect_unchanged compares against and points the library's globals at
  // this fixture's members. The destructor has to undo those registrations.
  RolesTest() {
    host::testing::write_text_file(config_dir() / "mill.dat", "mill");
    host::testing::write_text_file(config_dir() / "turn.dat", "turn");
    // Role files hold bare file names; this directory is where the library looks them up.
    host::env_set_overlay("ZQII_CAM_CONFIG_DIR", config_dir().string());
    // Clears both fallbacks, so the environment of the machine running the tests cannot supply a
    // role or a configuration.
    host::env_unset_overlay("ZQII_DEFAULT_ROLE");
    host::env_unset_overlay("ZQII_CAM_CONFIG");
    // Only the name is set, and no start.dat is written. It marks the configuration as untouched,
    // since no role in these tests names it.
    cam.SetConfigurationFileName((config_dir() / "start.dat").string());
    ZID_arssion_set_current(&cam);
    // The navigator only has to be non-null for the switch to end its create dialog. This address
    // stands in for one and must not be used as a real navigator.
    sample.record().ont = reinterpret_cast<UI_ONT_s*>(&sample.record());
    record.ui_setup = &sample.record();
    UI_ZID_art_session(&record);
    real_services = UI_CAM_ask_navigator_services();
    // Copies the real services and replaces one entry, so the other navigator calls keep working
    // as before.
    recording = *real_services;
    recording.terminate_creation_dialog = record_termination;
    UI_CAM_register_navigator_services(&recording);
    terminations.clear();
  }
  // The destructor body runs before the members are destroyed, so the globals stop pointing at
  // recording, record and cam while these still exist.
  ~RolesTest() override {
    UI_CAM_register_navigator_services(real_services);
    UI_ZID_art_session(nullptr);
    ZID_arssion_set_current(nullptr);
  }

  fs::path config_dir() const { return scratch.path() / "config"; }
  // Writes a role file and returns its path. The library applies a role file once, so a test that
  // needs a fresh read has to use a new name.
  fs::path role(const std::string& name, const std::string& text) {
    const fs::path path = scratch.path() / "roles" / name;
    host::testing::write_text_file(path, text);
    return path;
  }
  // The configuration the role names, as the library finds it ("" for none).
  std::string configuration_of(const fs::path& role_file) {
    LAYUI_set_last_role_filename(role_file.c_str());
    char* path = nullptr;
    // On success the caller owns the returned string, so it is copied into out before being
    // released with SM_free.
    const bool found = UI_CAM_roles_get_configuration(&path);
    // The return value and the output pointer must agree: true comes with a path, false with null.
    EXPECT_EQ(found, path != nullptr);
    std::string out = path ? path : "";
    SM_free(path);
    return out;
  }
  // The session, its setup and navigator as they were before the test's step.
  void expect_unchanged() {
    EXPECT_EQ(cam.AskConfigurationFileName(), (config_dir() / "start.dat").string());
    // Requires that no switch has happened earlier in the test, because the journal, the loaded
    // templates and the terminations all accumulate.
    EXPECT_TRUE(host::journal().empty());
    EXPECT_TRUE(cam.loaded_templates().empty());
    EXPECT_TRUE(terminations.empty());
  }

  ScratchDir scratch;
  ZID_arssion cam;
  host::testing::SampleSession sample;
  UI_ZID_arssion_s record{};
  const UI_CAM_navigator_services_s* real_services = nullptr;
  // The registered services point at this member, not at a copy made for the call, so it has to
  // live as long as the registration.
  UI_CAM_navigator_services_s recording{};
};

TEST_F(RolesTest, ASavedRoleKeepsTheFileNameOfTheSessionsConfiguration) {
  // One saved role: where the configuration name comes from, and the element expected in the file.
  // A null element means that the Manufacturing application is written but stays empty.
  struct Case {
    const char* what;
    std::optional<std::string> session_name;  // nullopt: no CAM session
    std::optional<std::string> environment;   // ZQII_CAM_CONFIG
    bool pdm;
    const char* element;  // null: no configuration element
    const char* value;
  };
  // The rows show the order of the sources: the session's name wins, and the environment is used
  // when that name is empty or there is no session. Only the last path component is kept, so
  // /site/cam/config/mill.dat is saved as mill.dat, while /site/config/ leaves nothing to save.
  const std::vector<Case> cases = {
      {"the session's file", "/site/cam/config/mill.dat", "/other/turn.dat", false, "NativeConfiguration", "mill.dat"},
      {"empty session name: the environment's", "", "/site/cam/config/turn.dat", false, "NativeConfiguration",
       "turn.dat"},
      {"no session: the environment's", std::nullopt, "lathe.dat", false, "NativeConfiguration", "lathe.dat"},
      {"under a PDM session", "/site/mill.dat", std::nullopt, true, "ManagedConfiguration", "mill.dat"},
      {"a name with markup", "/site/a&b <\"x\">.dat", std::nullopt, false, "NativeConfiguration", "a&b <\"x\">.dat"},
      {"no configuration at all", "", std::nullopt, false, nullptr, nullptr},
      {"a directory only", "/site/config/", std::nullopt, false, nullptr, nullptr},
      {"a name that is not text", "/site/m\xFF.dat", std::nullopt, false, nullptr, nullptr},
  };
  UI_CAM_roles_register_save_callback();
  // The repeated call is deliberate: the count below must stay at one, or each save would run the
  // callback twice.
  UI_CAM_roles_register_save_callback();
  EXPECT_EQ(CALLBACK_ask_function_count(CALLBACK_ask_reason_number(host::roles::kSaveRoleList)), 1u)
      << "registered once";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZID_arssion_set_current(c.session_name ? &cam : nullptr);
    if (c.session_name) cam.SetConfigurationFileName(*c.session_name);
    // Set or cleared for every row, since a value left from the row before would act as a fallback
    // in this one.
    if (c.environment)
      host::env_set_overlay("ZQII_CAM_CONFIG", *c.environment);
    else
      host::env_unset_overlay("ZQII_CAM_CONFIG");
    host::pdm::set_active(c.pdm);
    const fs::path path = scratch.path() / "saved.xml";
    host::roles::save_role(path);

    host::xml::Document saved;
    // Reading the file back through the parser undoes the escaping, so the name with markup can be
    // compared with its plain text.
    ASSERT_EQ(host::xml::read_document(path, saved).result, host::xml::ReadResult::kComplete);
    host::xml::Node section = saved.root().first_child_element("ApplicationData");
    ASSERT_EQ(section.child_elements().size(), 1u);
    host::xml::Node application = section.first_child_element("Application");
    EXPECT_EQ(application.attribute("name"), "ZQ_APP_MANUFACTURING");
    const std::vector<host::xml::Node> kept = application.child_elements();
    // The application element is written even without a configuration, and such a row ends here
    // because the checks below need a child element.
    if (!c.element) {
      EXPECT_TRUE(kept.empty());
      continue;
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].name(), c.element);
    EXPECT_EQ(kept[0].attributes(), (host::xml::Attributes{{"value", c.value}}));
  }
}

TEST_F(RolesTest, SaveWithoutApplicationDataOrApplicationElementDoesNothing) {
  UI_CAM_roles_save_configuration(0, nullptr, nullptr);  // no data: nothing to touch
  host::xml::Document document;
  // Wraps a null node, which is how application data without its section looks to the callback.
  ZQS::UITools::AmxApplicationData without_section(document, host::xml::Node());
  UI_CAM_roles_save_configuration(0, &without_section, nullptr);
  // The document still has no root, so the callback did not create the missing elements on its
  // own.
  EXPECT_FALSE(document.root());
}

TEST_F(RolesTest, LoadingARoleSwitchesTheSessionOnceAndAgainForAnotherRole) {
  const fs::path mill = role("mill.xml", role_text("<NativeConfiguration value=\"mill.dat\"/>"));
  const fs::path turn = role("turn.xml", role_text("<NativeConfiguration value=\"turn.dat\"/>"));
  UI_CAM_roles_register_load_callback();
  UI_CAM_roles_register_load_callback();
  EXPECT_EQ(CALLBACK_ask_function_count(CALLBACK_ask_reason_number(host::roles::kLoadRoleList)), 1u);

  // Loading fires the registered callback, which does the whole switch: it sets the configuration,
  // writes the journal entry, loads the templates into the current setup and ends the navigator's
  // create dialog.
  ASSERT_TRUE(host::roles::load_role(mill).ok());
  const std::string mill_path = (config_dir() / "mill.dat").string();
  EXPECT_EQ(cam.AskConfigurationFileName(), mill_path);
  // The role holds only mill.dat; the journal gets the full path found in the configuration
  // directory.
  EXPECT_EQ(host::journal(), (std::vector<std::string>{"CAM.CAMSession.ChangeConfiguration(\"" + mill_path + "\")"}));
  EXPECT_EQ(cam.loaded_templates(), (std::vector<SETUP*>{&sample.setup()}));
  // The create dialog is ended with false, that is, as not done.
  EXPECT_EQ(terminations, (std::vector<bool>{false}));

  ASSERT_TRUE(host::roles::load_role(mill).ok());
  EXPECT_EQ(host::journal().size(), 1u) << "the same role twice applies once";
  EXPECT_EQ(terminations.size(), 1u);

  ASSERT_TRUE(host::roles::load_role(turn).ok());
  // Mill was applied before, but turn came in between, so it applies again: only the latest role
  // file is remembered, not every one seen. That makes three switches in all.
  ASSERT_TRUE(host::roles::load_role(mill).ok());
  EXPECT_EQ(cam.AskConfigurationFileName(), mill_path);
  EXPECT_EQ(host::journal().size(), 3u);
  EXPECT_EQ(cam.loaded_templates().size(), 3u);
  EXPECT_EQ(terminations.size(), 3u);

  UI_CAM_roles_unregister_load_callback();
  EXPECT_EQ(CALLBACK_ask_function_count(CALLBACK_ask_reason_number(host::roles::kLoadRoleList)), 0u);
  // Turn differs from the last role, so it would switch the session if the callback were still
  // registered.
  ASSERT_TRUE(host::roles::load_role(turn).ok());
  EXPECT_EQ(cam.AskConfigurationFileName(), mill_path) << "no longer listening";
  // Unregistering must also reset the guard against double registration, or this call would add
  // nothing.
  UI_CAM_roles_register_load_callback();
  EXPECT_EQ(CALLBACK_ask_function_count(CALLBACK_ask_reason_number(host::roles::kLoadRoleList)), 1u);
}

TEST_F(RolesTest, UnderAPdmSessionTheSwitchExtendsTheSessionsInterpreters) {
  const fs::path managed = role("managed.xml", role_text("<ManagedConfiguration value=\"turn.dat\"/>"));
  // The interpreter is opened before the switch, because the switch extends one that the session
  // already has.
  host::cam::open_setup_template_interpreter(&cam);
  host::pdm::set_active(true);
  host::pdm::set_cam_template_dir("/pdm/templates");
  // Sets the role name and calls the switch directly, so this test depends on no load callback.
  LAYUI_set_last_role_filename(managed.c_str());
  UI_CAM_roles_change_configuration();
  EXPECT_EQ(cam.AskConfigurationFileName(), (config_dir() / "turn.dat").string());
  // Under a PDM session the session's own setup template interpreter is extended, exactly once.
  EXPECT_EQ(host::pdm::setup_extended(), (std::vector<const ZAD_TCL*>{CAM_ask_setup_template_interpreter(&cam)}));
  EXPECT_EQ(terminations.size(), 1u);
  // The same role again: nothing is extended twice.
  UI_CAM_roles_change_configuration();
  EXPECT_EQ(host::pdm::setup_extended().size(), 1u);
}

TEST_F(RolesTest, TheSwitchSkipsWhatTheSessionLacks) {
  const fs::path mill = role("mill.xml", role_text("<NativeConfiguration value=\"mill.dat\"/>"));
  LAYUI_set_last_role_filename(mill.c_str());
  // Without a setup or navigator: only the configuration changes.
  sample.record().ont = nullptr;
  // With neither a navigator nor a current setup, the template loading and the dialog ending have
  // nothing to work on, and the switch has to skip both without failing.
  SETUP_set_current_setup(nullptr);
  UI_CAM_roles_change_configuration();
  EXPECT_EQ(cam.AskConfigurationFileName(), (config_dir() / "mill.dat").string());
  EXPECT_TRUE(cam.loaded_templates().empty());
  EXPECT_TRUE(terminations.empty());
  // The current setup is state outside this test, so it is put back before the fixture is torn
  // down.
  SETUP_set_current_setup(&sample.setup());
}

TEST_F(RolesTest, RolesThatNameNoUsableConfigurationChangeNothing) {
  // Files that a name leading out of the configuration directory would reach.
  host::testing::write_text_file(scratch.path() / "outside.dat", "outside");
  host::testing::write_text_file(config_dir() / "sub" / "inner.dat", "inner");
  // mill.dat does exist in the configuration directory, so a row that uses this element can fail
  // only for the reason its label gives.
  const std::string manufacturing_native = "<NativeConfiguration value=\"mill.dat\"/>";
  std::string huge = role_text(manufacturing_native);
  // The tag <Role> has 6 characters, so the filler comment lands just inside the root element. The
  // file stays well formed, and its size is the only ground for refusing it.
  huge.insert(huge.find("<Role>") + 6, "<!--" + std::string(host::xml::kMaxDocumentBytes, ' ') + "-->");
  // Here pdm defaults to false, so only the row that needs a PDM session spells it out.
  struct Case {
    const char* what;
    std::string text;
    bool pdm = false;
  };
  const std::vector<Case> cases = {
      {"no Manufacturing application", role_text(manufacturing_native, "ZQ_APP_DRAFTING")},
      {"Manufacturing outside the application data",
       "<Role><Application name=\"ZQ_APP_MANUFACTURING\">" + manufacturing_native + "</Application></Role>"},
      {"only a native configuration under a PDM session", role_text(manufacturing_native), true},
      {"only a managed configuration without one", role_text("<ManagedConfiguration value=\"mill.dat\"/>")},
      {"a file not in the configuration directory", role_text("<NativeConfiguration value=\"lathe.dat\"/>")},
      {"an empty name", role_text("<NativeConfiguration value=\"\"/>")},
      {"no value", role_text("<NativeConfiguration/>")},
      {"a parent directory", role_text("<NativeConfiguration value=\"../outside.dat\"/>")},
      {"a subdirectory", role_text("<NativeConfiguration value=\"sub/inner.dat\"/>")},
      {"an absolute path", role_text("<NativeConfiguration value=\"" + (config_dir() / "mill.dat").string() + "\"/>")},
      {"a backslash path", role_text("<NativeConfiguration value=\"sub\\inner.dat\"/>")},
      {"the directory itself", role_text("<NativeConfiguration value=\".\"/>")},
      {"its parent", role_text("<NativeConfiguration value=\"..\"/>")},
      {"a malformed role file", role_text(manufacturing_native) + "<broken"},
      {"a role file with a DTD", "<!DOCTYPE Role>" + role_text(manufacturing_native)},
      {"an entity in the role file",
       "<!DOCTYPE Role [<!ENTITY c \"mill.dat\">]>" + role_text("<NativeConfiguration value=\"&c;\"/>")},
      {"a role file above the size limit", huge},
      {"not a role file", "mill.dat"},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::pdm::set_active(c.pdm);
    // A fresh number for each row gives each role file a new name, so no row is skipped as a
    // repeat of the one before.
    const fs::path path = role("role" + std::to_string(++number) + ".xml", c.text);
    EXPECT_EQ(configuration_of(path), "");
    LAYUI_set_last_role_filename((path.string() + ".again").c_str());  // a new name: read again
    // The role name is set before this copy exists, which works because the file is read only when
    // the switch runs on the next line.
    fs::copy_file(path, path.string() + ".again");
    UI_CAM_roles_change_configuration();
    expect_unchanged();
  }
}

TEST_F(RolesTest, TheFirstConfigurationOfTheSessionsKindAfterManufacturingWins) {
  // An empty expected name means that no configuration may be found; otherwise it is joined to the
  // configuration directory before comparing.
  struct Case {
    const char* what;
    std::string text;
    bool pdm;
    std::string expected;  // file in the configuration directory; "" none
  };
  // The search starts at the Manufacturing application and goes on in document order for the
  // element kind of the session: managed under PDM, native otherwise. The first match wins, and
  // the end of the application does not stop the search, as the last row shows.
  const std::vector<Case> cases = {
      {"native", role_text("<NativeConfiguration value=\"mill.dat\"/>"), false, "mill.dat"},
      {"managed under a PDM session",
       role_text("<NativeConfiguration value=\"mill.dat\"/><ManagedConfiguration value=\"turn.dat\"/>"), true,
       "turn.dat"},
      {"the first of two",
       role_text("<NativeConfiguration value=\"turn.dat\"/><NativeConfiguration value=\"mill.dat\"/>"), false,
       "turn.dat"},
      {"an empty Manufacturing section", role_text(""), false, ""},
      {"a later element outside the application still counts",
       "<Role><ApplicationData><Application name=\"ZQ_APP_MANUFACTURING\"/></ApplicationData>"
       "<NativeConfiguration value=\"mill.dat\"/></Role>",
       false, "mill.dat"},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::pdm::set_active(c.pdm);
    const fs::path path = role("first" + std::to_string(++number) + ".xml", c.text);
    EXPECT_EQ(configuration_of(path), c.expected.empty() ? "" : (config_dir() / c.expected).string());
  }
}

TEST_F(RolesTest, TheRoleFileComesFromTheLayoutThenTheDefaultRole) {
  const fs::path turn = role("default.xml", role_text("<NativeConfiguration value=\"turn.dat\"/>"));
  char* path = nullptr;
  // The fixture cleared the default role and no role has been loaded, so neither source gives a
  // file name.
  EXPECT_FALSE(UI_CAM_roles_get_configuration(&path)) << "no role file at all";
  EXPECT_EQ(path, nullptr);
  // With no role from the layout, the library falls back to this variable, which holds a full
  // path.
  host::env_set_overlay("ZQII_DEFAULT_ROLE", turn.string());
  ASSERT_TRUE(UI_CAM_roles_get_configuration(&path));
  EXPECT_EQ(std::string(path), (config_dir() / "turn.dat").string());
  SM_free(path);
  // At this point path still holds the address just released, so the call has to reset it to null
  // even when it finds nothing.
  EXPECT_FALSE(UI_CAM_roles_get_configuration(&path)) << "the same role file again";
  EXPECT_EQ(path, nullptr);
  // A null output pointer is accepted and simply answers false.
  EXPECT_FALSE(UI_CAM_roles_get_configuration(nullptr));

  // The configuration directory is needed to find the file.
  const fs::path mill = role("mill.xml", role_text("<NativeConfiguration value=\"mill.dat\"/>"));
  host::env_unset_overlay("ZQII_CAM_CONFIG_DIR");
  // mill.xml has not been read before, so the empty result comes from the missing directory and
  // not from the rule against repeats.
  EXPECT_EQ(configuration_of(mill), "");
}

TEST_F(RolesTest, TheSwitchNeedsTheCustomerDefaultTheApplicationAndASession) {
  const fs::path mill = role("mill.xml", role_text("<NativeConfiguration value=\"mill.dat\"/>"));
  LAYUI_set_last_role_filename(mill.c_str());
  // Each of the three conditions is switched off in turn while the others hold, so each unchanged
  // result has a single cause.
  host::set_customer_default("change_config_based_on_role", 0);
  UI_CAM_roles_change_configuration();
  expect_unchanged();
  host::set_customer_default("change_config_based_on_role", 1);
  host::cam::set_machining_environment_configurable(false);
  UI_CAM_roles_change_configuration();
  expect_unchanged();
  host::cam::set_machining_environment_configurable(true);
  ZID_arssion_set_current(nullptr);
  UI_CAM_roles_change_configuration();
  // The check reads cam directly, so it works even though cam is not the current session here.
  expect_unchanged();
  ZID_arssion_set_current(&cam);
  // All three conditions hold now, but the role file is still the same one, and restoring the
  // session does not make up for the missed switch.
  UI_CAM_roles_change_configuration();
  EXPECT_TRUE(host::journal().empty()) << "the role counted as applied when the session was missing";
}

}  // namespace
