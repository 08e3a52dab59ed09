// Verbs of roles and the template export: a role saved and loaded through
// the host's role files (the CAM configuration kept in them and applied when
// one is loaded), and the template parts exported to
// manufacturing_template.xml for the template wizard. Written files are
// printed as they were written. The area's watcher prints the CAM
// configuration whenever a step changed it.
//
// The demo site: unless the environment says otherwise, the configuration
// directory is roles/config and the site's configuration roles/config/
// milling.dat (relative to the current directory, where the demo's test
// copies them).
#include <sys/stat.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "framework/ui_cam_roles.hpp"
#include "framework/ui_cam_xml_template.hpp"
#include "host/cam/session.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/geom/part.hpp"
#include "host/strings.hpp"
#include "host/toolkit/driver.hpp"
#include "host/toolkit/roles.hpp"
#include "platform/env.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSiteConfigurationDir = "roles/config";
constexpr const char* kSiteConfiguration = "roles/config/milling.dat";
constexpr const char* kRolesDemoWorkPart = "sample_block.prt";

// The file's inode: a file written anew (through a rename) has a new one.
ino_t inode_of(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

void print_file(Console& console, const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) console.out() << "  " << line << "\n";
}

std::string configuration() {
  ZID_arssion* session = ZID_arssion_ask_current();
  if (!session) return "(no CAM session)";
  const std::string& name = session->AskConfigurationFileName();
  return name.empty() ? "(the site's)" : name;
}

void role(Console& console, const std::vector<std::string>& operands) {
  const std::string& what = operands[0];
  const fs::path file = operands[1];
  if (what == "save") {
    try {
      host::roles::save_role(file);
    } catch (const host::Error& e) {
      console.refuse("the role was not saved: " + e.message());
      return;
    }
    console.out() << "role saved: " << file.string() << "\n";
    print_file(console, file);
  } else if (what == "load") {
    const std::string before = configuration();
    const host::xml::ReadStatus status = host::roles::load_role(file);
    if (!status.ok()) {
      console.refuse("the role was not loaded: " + status.message);
      return;
    }
    console.out() << "role loaded: " << file.string() << "\n";
    if (configuration() == before) console.out() << "CAM configuration unchanged: " << before << "\n";
  } else {
    console.refuse("'role' takes save or load, not '" + platform::excerpt(what) + "'");
  }
}

// Answers the directory chooser with the directory the verb was given; every
// other request goes to the console's driver.
class ChooserAnswer : public host::UiDriver {
 public:
  ChooserAnswer(host::UiDriver& inner, std::ostream& out, std::string directory)
      : inner_(inner), out_(out), directory_(std::move(directory)) {
    host::context().setDriver(*this);
  }
  ~ChooserAnswer() override { host::context().setDriver(inner_); }
  ChooserAnswer(const ChooserAnswer&) = delete;
  ChooserAnswer& operator=(const ChooserAnswer&) = delete;

  int runDialog(host::DialogSession& session) override { return inner_.runDialog(session); }
  int message(const host::MessageBox& box) override { return inner_.message(box); }
  int builderDialog(const host::BuilderRequest& request) override { return inner_.builderDialog(request); }
  host::PickReply pick(const host::PickRequest& request) override { return inner_.pick(request); }
  int userControlledMessage(const host::MessageBox& box, bool& dont_show_again) override {
    return inner_.userControlledMessage(box, dont_show_again);
  }
  void eventLoop() override { inner_.eventLoop(); }
  host::FileBoxReply fileBox(const host::FileBoxRequest& request) override {
    if (request.mode != CFI_DIRECTORY_CHOOSER_MODE || answered_) return inner_.fileBox(request);
    answered_ = true;
    out_ << "?? directory chooser \"" << request.title << "\" (" << request.label << ") > " << directory_ << "\n";
    return {MT_ANSWER_OK, directory_};
  }

 private:
  host::UiDriver& inner_;
  std::ostream& out_;
  std::string directory_;
  bool answered_ = false;
};

void export_template(Console& console, const std::vector<std::string>& operands) {
  if (operands[0] != "template") {
    console.refuse("'export' takes template, not '" + platform::excerpt(operands[0]) + "'");
    return;
  }
  const fs::path directory = operands[1];
  std::error_code ec;
  // As a user makes the folder in the chooser.
  if (!fs::is_directory(directory, ec) && fs::create_directories(directory, ec))
    console.out() << "made the directory " << directory.string() << "\n";
  // The demo host works on the sample part.
  if (PART_ask_work_part() == NULL_TAG) host::geom::set_work_part(kRolesDemoWorkPart);
  const fs::path file = directory / UI_CAM_XML_kTemplateFileName;
  const ino_t before = inode_of(file);
  try {
    ChooserAnswer chooser(host::context().driver(), console.out(), directory.string());
    UI_CAM_XML_export_wizard_template();
  } catch (const host::Error& e) {
    console.refuse("the template file was not written: " + e.message());
    return;
  }
  const ino_t after = inode_of(file);
  if (after == 0 || after == before) {
    console.out() << "(no template file was written)\n";
    return;
  }
  console.out() << "template file written: " << file.string() << "\n";
  print_file(console, file);
}

// At the start: the demo site's configuration, and the Manufacturing
// application's role callbacks. After each step: the configuration when it
// changed.
void watch_configuration(Console& console, bool start) {
  static std::string shown;
  if (start) {
    if (!platform::env_get("ZQII_CAM_CONFIG_DIR")) host::env_set_overlay("ZQII_CAM_CONFIG_DIR", kSiteConfigurationDir);
    if (!platform::env_get("ZQII_CAM_CONFIG")) host::env_set_overlay("ZQII_CAM_CONFIG", kSiteConfiguration);
    UI_CAM_roles_register_save_callback();
    UI_CAM_roles_register_load_callback();
    shown = configuration();
    return;
  }
  const std::string now = configuration();
  if (now == shown) return;
  shown = now;
  console.out() << "CAM configuration switched to " << now << "\n";
}

const VerbArea kRoles(
    "Roles and template export",
    {
        {"role", "save|load FILE",
         "save the user's role to FILE, or load the role of FILE (its CAM configuration is applied once)", 2, 2, role},
        {"export", "template DIR",
         "write manufacturing_template.xml of the template parts into DIR (the template wizard's directory): the "
         "template parts of the work part's units, their objects and customizable items, with the library's checks "
         "and questions",
         2, 2, export_template},
    },
    "  a role file keeps the CAM configuration's file name; loading one switches the session to that file in\n"
    "  $ZQII_CAM_CONFIG_DIR (a name with directories in it is not used)\n",
    watch_configuration);

}  // namespace
}  // namespace demo
