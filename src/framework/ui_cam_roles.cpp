/*
 * Keeps the name of the CAM configuration in the user's role and changes to it when a role is
 * loaded. On save, the callback appends an element with the bare file name to the role's
 * application data. On load, the callback leads through UI_CAM_roles_change_configuration to
 * UI_CAM_roles_get_configuration, which finds and reads the role file and joins the name to the
 * configuration directory. The registrations and the last role file handled live in a slot of the
 * host context, so a role file is not taken up twice in a row.
 */
#include "framework/ui_cam_roles.hpp"

#include <cstring>
#include <optional>
#include <string>

#include "framework/ui_cam_util.hpp"
#include "framework/ui_camm.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/application.hpp"
#include "host/cam/session.hpp"
#include "host/context.hpp"
#include "host/custdef.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/journal.hpp"
#include "host/pdm.hpp"
#include "host/pool.hpp"
#include "host/toolkit/roles.hpp"
#include "host/xml/xml.hpp"
#include "platform/error.hpp"

namespace {

constexpr const char* kManufacturingApplication = "ZQ_APP_MANUFACTURING";
constexpr const char* kApplicationDataElement = "ApplicationData";
constexpr const char* kApplicationElement = "Application";
constexpr const char* kNativeElement = "NativeConfiguration";
constexpr const char* kManagedElement = "ManagedConfiguration";
constexpr const char* kNameAttribute = "name";
constexpr const char* kValueAttribute = "value";
constexpr const char* kSessionInterface = "CAM.CAMSession";

// What the role callbacks keep between calls, for the session.
struct RoleMemory {
  // A non-null handle marks the callback as registered, so registering twice adds it only once.
  CALLBACK_handle_t save_registration = nullptr;
  CALLBACK_handle_t load_registration = nullptr;
  std::optional<std::string> last_role_file;  // handled by the last load
  std::string configuration;                  // named by the last role file read
};
RoleMemory& role_memory() { return host::context().slot<RoleMemory>(); }

// Under a PDM session the role keeps the managed configuration.
const char* configuration_element() { return RTENV_ask_zqmanager_active() ? kManagedElement : kNativeElement; }

// An unset variable reads as empty, because a std::string cannot be built from null.
std::string environment(const char* name) {
  const char* value = ENV_translate_variable(name);
  return value ? value : "";
}

// A role file comes from outside: its configuration name is used only as a
// file inside $ZQII_CAM_CONFIG_DIR, never as a path that leads elsewhere.
bool is_bare_file_name(const std::string& name) {
  // For example "mill.dat" passes, while "sub/mill.dat" and ".." do not. Both kinds of separator
  // are refused on every platform.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

bool has_attribute(const host::xml::Attributes& attributes, const char* key, const char* value) {
  for (const auto& [name, text] : attributes)
    if (name == key && text == value) return true;
  return false;
}

// The configuration name in a role file: the `value` of the first
// configuration element of this session's kind that follows the
// Manufacturing application's element inside the application data. "" when
// there is none or the file cannot be read (the XML service refuses
// malformed, oversized and DTD-carrying files whole).
std::string read_role_configuration(const std::string& role_file) {
  // Neither flag is cleared when its element ends, so a configuration element counts wherever it
  // comes later in the file. The wanted kind is fixed before reading: a managed session passes
  // over NativeConfiguration.
  bool in_application_data = false;
  bool in_manufacturing = false;
  std::string found;
  const std::string wanted = configuration_element();
  host::xml::Handler handler;
  handler.element_start = [&](const std::string& name, const host::xml::Attributes& attributes) {
    if (name == kApplicationDataElement) {
      in_application_data = true;
    } else if (name == kApplicationElement) {
      if (in_application_data && has_attribute(attributes, kNameAttribute, kManufacturingApplication))
        in_manufacturing = true;
    } else if (in_manufacturing && name == wanted) {
      for (const auto& [key, value] : attributes)
        if (key == kValueAttribute) found = value;
      // Stops the reading at the first match, even if it has no value attribute; the result is
      // then empty.
      return false;
    }
    return true;
  };
  host::xml::ReadStatus status;
  platform::callback_boundary(__FILE__, __LINE__, [&] {
    status = host::xml::parse_file(role_file, handler);
  });
  // A value found before the error is dropped with the rest.
  if (!status.ok()) {
    ERROR_note(__FILE__, __LINE__, "role file not read: " + status.message);
    return {};
  }
  return found;
}

// A copy in persistent memory, freed by the caller with SM_free.
char* persistent_copy(const std::string& text) {
  auto* copy = static_cast<char*>(CMEM_private_alloc_persistent(text.size() + 1, __FILE__, __LINE__));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Frees the path on each way out of its scope; copying is disabled because two guards would free
// the same memory twice.
class PathGuard {
 public:
  explicit PathGuard(char* path) : path_(path) {}
  ~PathGuard() { SM_free(path_); }
  PathGuard(const PathGuard&) = delete;
  PathGuard& operator=(const PathGuard&) = delete;

 private:
  char* path_;
};

}  // namespace

void UI_CAM_roles_register_save_callback() {
  RoleMemory& m = role_memory();
  if (!m.save_registration) m.save_registration = AMX_add_save_role_callback(UI_CAM_roles_save_configuration, nullptr);
}

void UI_CAM_roles_register_load_callback() {
  RoleMemory& m = role_memory();
  if (!m.load_registration) m.load_registration = AMX_add_load_role_callback(UI_CAM_roles_load_configuration, nullptr);
}

void UI_CAM_roles_unregister_load_callback() {
  RoleMemory& m = role_memory();
  if (!m.load_registration) return;
  CALLBACK_remove_function(m.load_registration);
  m.load_registration = nullptr;
}

void UI_CAM_roles_save_configuration(int /*reason*/, const void* application_data, void* /*client_data*/) {
  auto* data = static_cast<ZQS::UITools::AmxApplicationData*>(const_cast<void*>(application_data));
  if (!data) return;
  host::xml::Node application = data->CreateApplicationNode(kManufacturingApplication);
  if (!application) return;
  std::string configuration;
  // The session's own configuration comes first; ZQII_CAM_CONFIG stands in when there is no
  // session or it names none.
  if (ZID_arssion* session = ZID_arssion_ask_current()) configuration = session->AskConfigurationFileName();
  if (configuration.empty()) configuration = environment("ZQII_CAM_CONFIG");
  std::string file_name;
  // Only the file name is stored, /cfg/mill.dat as mill.dat, since loading looks for it in
  // $ZQII_CAM_CONFIG_DIR and refuses names with a directory.
  CFI_split_filespec(configuration.c_str(), nullptr, &file_name);
  host::xml::Document* document = data->AskXmlContext();
  if (!document || file_name.empty()) return;
  host::xml::Node element = document->create_element(configuration_element());
  try {
    element.set_attribute(kValueAttribute, file_name);
  } catch (const host::Error& error) {
    // A file name that is not text XML can hold: the role is saved without it.
    if (error.code() != host::xml::kXmlError) throw;
    ERROR_note(__FILE__, __LINE__, "the configuration is not kept in the role: " + error.message());
    return;
  }
  // Appended only after the attribute is set, so a refused name leaves no empty configuration
  // element in the role.
  application.append(element);
}

// The data handed over is not used; UI_CAM_roles_get_configuration asks the host for the role file
// instead.
void UI_CAM_roles_load_configuration(int /*reason*/, const void* /*application_data*/, void* /*client_data*/) {
  UI_CAM_roles_change_configuration();
}

bool UI_CAM_roles_get_configuration(char** path) {
  if (!path) return false;
  *path = nullptr;
  std::string role_file;
  if (const char* last = LAYUI_ask_last_role_filename(); last && *last)
    role_file = last;
  else
    role_file = environment("ZQII_DEFAULT_ROLE");
  if (role_file.empty()) return false;

  RoleMemory& m = role_memory();
  // The file is recorded before it is read, so one that turns out unreadable or without a
  // configuration is not read again on the next call either. It is taken up anew only after a
  // different role file has been handled.
  if (m.last_role_file == role_file) return false;
  m.last_role_file = role_file;
  m.configuration = read_role_configuration(role_file);
  if (m.configuration.empty()) return false;
  if (!is_bare_file_name(m.configuration)) {
    ERROR_note(__FILE__, __LINE__,
               "role file " + role_file + ": the configuration \"" + m.configuration +
                   "\" is not a file name in the configuration directory; no configuration is used");
    return false;
  }
  const char* directory = ENV_translate_variable("ZQII_CAM_CONFIG_DIR");
  std::string joined;
  if (!directory || CFI_merge_filespec(directory, m.configuration.c_str(), &joined) != 0) return false;
  if (!CFI_is_file(joined.c_str())) return false;
  *path = persistent_copy(joined);
  return true;
}

void UI_CAM_roles_change_configuration() {
  // Tested before the role file is looked up, because that lookup marks the file as handled: a
  // role passed over here can still be taken up by a later call.
  if (!CCD_ask_change_config_based_on_role() || !ZQS::Cam::Application::IsMachiningEnvironmentConfigurable()) return;
  char* path = nullptr;
  if (!UI_CAM_roles_get_configuration(&path)) return;
  PathGuard free_path(path);
  ZID_arssion* session = ZID_arssion_ask_current();
  if (!session) return;
  auto* interface =
      dynamic_cast<ZQS::JAM::CAMSession*>(ZQS::JAM::ClassInitializer::GetJournalledInterface(kSessionInterface));
  if (!interface) ERROR_internal(__FILE__, __LINE__, std::string("the host has no interface ") + kSessionInterface);
  interface->ChangeConfiguration(path);
  // These steps follow the change so that they work with the new configuration. The type template
  // is loaded only when there is a current set-up, and the creation dialog is ended only where a
  // navigator exists and offers that service.
  UI_CAMM_extendTCLInterpreter();
  if (SETUP* setup = SETUP_ask_current_setup()) UI_CAM_load_type_template(session, setup);
  const UI_CAM_navigator_services_s* navigator = UI_CAM_ask_navigator_services();
  if (UI_ONT_s* ont = UI_CAM_ask_navigation(); ont && navigator && navigator->terminate_creation_dialog)
    navigator->terminate_creation_dialog(ont, false);
}
