// Role files: the host loads the user's role file and the library's load
// callback reads its configuration name from it.
#include "framework/ui_cam_roles.hpp"
#include "fuzz_common.hpp"
#include "host/env.hpp"
#include "host/file.hpp"
#include "host/pool.hpp"
#include "host/toolkit/roles.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  host::env_set_overlay("ZQII_CAM_CONFIG_DIR", host::temp_directory().string());
  session.write_file("mill.dat", "");
  const auto path = session.write_file("role.mtx", camui::fuzz::as_text(data, size));
  UI_CAM_roles_register_load_callback();
  host::roles::load_role(path);
  char* configuration = nullptr;
  UI_CAM_roles_get_configuration(&configuration);
  SM_free(configuration);
  UI_CAM_roles_unregister_load_callback();
  return 0;
}
