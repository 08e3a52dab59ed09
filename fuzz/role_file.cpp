// Role files: the host loads the user's role file and the library's load
// callback reads its configuration name from it.
#include "framework/ui_cam_roles.hpp"
#include "fuzz_common.hpp"
#include "host/env.hpp"
#include "host/file.hpp"
#include "host/pool.hpp"
#include "host/toolkit/roles.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  const std::filesystem::path config_dir = host::temp_directory();
  host::env_set_overlay("ZQII_CAM_CONFIG_DIR", config_dir.string());
  session.write_file("mill.dat", "");
  const auto path = session.write_file("role.mtx", camui::fuzz::as_text(data, size));
  UI_CAM_roles_register_load_callback();
  host::roles::load_role(path);
  char* configuration = nullptr;
  UI_CAM_roles_get_configuration(&configuration);
  // A configuration the role names is a file of the configuration directory:
  // whatever the role holds ("../", a path, a link's name), nothing outside it.
  if (configuration) {
    std::error_code ignored;
    const std::filesystem::path found = std::filesystem::weakly_canonical(configuration, ignored);
    if (found.parent_path() != std::filesystem::weakly_canonical(config_dir, ignored) ||
        !std::filesystem::is_regular_file(found, ignored))
      std::abort();
  }
  SM_free(configuration);
  UI_CAM_roles_unregister_load_callback();
  return 0;
}
