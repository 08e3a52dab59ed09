// Roles on the host's side: the role document's application sections, the
// save and load callbacks, and the CAM session's change of configuration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/callback.hpp"
#include "host/cam/session.hpp"
#include "host/error.hpp"
#include "host/journal.hpp"
#include "host/toolkit/roles.hpp"
#include "host/xml/xml.hpp"
#include "host_test.hpp"
#include "tiff_writer.hpp"

namespace {

namespace fs = std::filesystem;
using host::testing::ScratchDir;

// The callbacks are plain functions without access to the fixture, so they record here. The
// fixture's constructor empties the list to keep one test's calls out of the next.
std::vector<std::string> calls;

// Writes a "Demo" application section on save; notes what a load offered.
void save_demo(int, const void* data, void* client) {
  // The callback gets its data as a const pointer, but making nodes in it needs a mutable object.
  auto* app = static_cast<ZQS::UITools::AmxApplicationData*>(const_cast<void*>(data));
  // Asking again for the same name gives the section already there, so two save callbacks put
  // their elements side by side in one section.
  host::xml::Node node = app->CreateApplicationNode("Demo");
  // The client text becomes the element's name, which tells later whose callback wrote it.
  node.append(app->AskXmlContext()->create_element(static_cast<const char*>(client)));
  calls.push_back("save");
}
void load_demo(int, const void* data, void*) {
  auto* app = static_cast<ZQS::UITools::AmxApplicationData*>(const_cast<void*>(data));
  // On a load the same call finds the section read from the file, with its saved children.
  host::xml::Node node = app->CreateApplicationNode("Demo");
  // Notes the first child's name, or "-" when the section is empty, followed by the role's file
  // name as known while the callback runs.
  calls.push_back("load " + (node.child_elements().empty() ? std::string("-") : node.child_elements()[0].name()) + " " +
                  LAYUI_ask_last_role_filename());
}

class RoleHost : public host::testing::HostTest {
 protected:
  RoleHost() { calls.clear(); }
  ScratchDir dir;
};

TEST_F(RoleHost, SavedSectionsComeBackToTheLoadCallbacks) {
  char first[] = "First";
  char second[] = "Second";
  CALLBACK_handle_t a = AMX_add_save_role_callback(save_demo, first);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(AMX_add_save_role_callback(save_demo, second), nullptr);
  ASSERT_NE(AMX_add_load_role_callback(load_demo, nullptr), nullptr);
  // A null function is not registered and yields a null handle.
  EXPECT_EQ(AMX_add_save_role_callback(nullptr, nullptr), nullptr);

  const fs::path path = dir.path() / "user.role";
  host::roles::save_role(path);
  EXPECT_EQ(calls, (std::vector<std::string>{"save", "save"}));
  host::xml::Document saved;
  ASSERT_TRUE(host::xml::read_document(path, saved).ok());
  host::xml::Node section = saved.root().first_child_element("ApplicationData");
  ASSERT_EQ(section.child_elements().size(), 1u) << "one Application element per name";
  EXPECT_EQ(section.child_elements()[0].child_elements().size(), 2u);

  calls.clear();
  ASSERT_EQ(host::roles::load_role(path).result, host::xml::ReadResult::kComplete);
  // Only "First" appears because load_demo reads the first child alone. The path shows that the
  // last role's name is set before the load callbacks are called.
  EXPECT_EQ(calls, (std::vector<std::string>{"load First " + path.string()}));

  // Removal goes by handle: both registrations share one function, and only the one with this
  // handle may go.
  CALLBACK_remove_function(a);
  calls.clear();
  host::roles::save_role(path);
  EXPECT_EQ(calls, (std::vector<std::string>{"save"}));
}

TEST_F(RoleHost, AnUnreadableRoleIsRefusedWithoutCallbacks) {
  ASSERT_NE(AMX_add_load_role_callback(load_demo, nullptr), nullptr);
  // A known name is set beforehand so that a failed load can be seen to leave it alone.
  LAYUI_set_last_role_filename("/roles/before.role");
  const fs::path broken = dir.path() / "broken.role";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // load. Its elements are never closed, which makes it malformed.
  std::ofstream(broken) << "<Role><ApplicationData>";
  for (const fs::path& path : {broken, dir.path() / "missing.role"}) {
    EXPECT_FALSE(host::roles::load_role(path).ok());
    EXPECT_TRUE(calls.empty());
    EXPECT_STREQ(LAYUI_ask_last_role_filename(), "/roles/before.role");
  }
}

TEST_F(RoleHost, TheSessionChangesToAnExistingConfigurationOnly) {
  auto* iface =
      dynamic_cast<ZQS::JAM::CAMSession*>(ZQS::JAM::ClassInitializer::GetJournalledInterface("CAM.CAMSession"));
  ASSERT_NE(iface, nullptr);
  const fs::path config = dir.path() / "mill.dat";
  std::ofstream(config) << "mill";
  // True only for a host::Error with the session's code; a change that goes through gives false.
  const auto refused = [&](const char* path) {
    try {
      iface->ChangeConfiguration(path);
    } catch (const host::Error& e) {
      return e.code() == CAM_kSessionError;
    }
    return false;
  };
  // The file exists, so the missing session is the only ground for refusal here.
  EXPECT_TRUE(refused(config.c_str())) << "no session";
  ZID_arssion session;
  session.SetConfigurationFileName("start.dat");
  ZID_arssion_set_current(&session);
  // A missing file, a directory and a null path are each refused and leave the configured name as
  // it was.
  EXPECT_TRUE(refused((dir.path() / "none.dat").c_str()));
  EXPECT_TRUE(refused(dir.path().c_str()));
  EXPECT_TRUE(refused(nullptr));
  EXPECT_EQ(session.AskConfigurationFileName(), "start.dat");
  // Refused changes leave no journal line, so the one expected below comes from the change that
  // succeeds.
  EXPECT_TRUE(host::journal().empty());
  iface->ChangeConfiguration(config.c_str());
  EXPECT_EQ(session.AskConfigurationFileName(), config.string());
  EXPECT_EQ(host::journal(),
            (std::vector<std::string>{"CAM.CAMSession.ChangeConfiguration(\"" + config.string() + "\")"}));
  // The session is a local object, so the current pointer is cleared before it goes out of scope.
  ZID_arssion_set_current(nullptr);
}

}  // namespace
