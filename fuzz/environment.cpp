// Environment variables read through the host's cached readers: each input
// line is the value of one variable of the table (in its order), then every
// reader of those variables is asked.
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "framework/ui_cam_roles.hpp"
#include "framework/ui_cstd_picture.hpp"
#include "fuzz_common.hpp"
#include "host/env.hpp"
#include "host/file.hpp"
#include "host/loader.hpp"
#include "host/pool.hpp"
#include "host/registry.hpp"
#include "tools/ui_tool_lib_convert.hpp"
#include "toolpath/ui_verify_internal.hpp"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

const char* const kVariables[] = {
    "ZQII_CAM_RESOURCE_DIR",  "ZQII_CAM_AUXILIARY_DIR", "TMPDIR",
    "USER",                   "LOGNAME",                "ZQII_DEFAULT_ROLE",
    "ZQII_CAM_CONFIG_DIR",    "CAMHOST_REGISTRY_DIR",   "ZQII_CAM_LIBRARY_TOOL_METRIC_DIR",
    "ZQII_CAM_LIBRARY_TOOL_ENGLISH_DIR", "ZQII_CAM_IPW_ENABLE_RGE",
    "ZQII_BITMAP_PATH",       "ZQII_CAM_FEATURE_IMAGES_DIR", "ZQII_CAM_FEATURE_DATA_DIR",
    "ZQII_CAM_TAGGING_DLL_DIR",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session;
  std::istringstream in{std::string(camui::fuzz::as_text(data, size))};
  std::string line;
  for (const char* variable : kVariables) {
    if (!std::getline(in, line)) break;
    host::env_set_overlay(variable, line);
  }
  std::string found;
  CAM_find_file("tool.pat", false, &found);
  CFI_ask_temporary_directory();
  MACH_ask_username();
  UI_CSTD_picture_directory();
  tool_lib::library_directory(0);
  tool_lib::library_directory(1);
  host::registry_file();
  char* configuration = nullptr;
  UI_CAM_roles_get_configuration(&configuration);
  SM_free(configuration);
  UI_VERIFY_s verify{};
  (void)UI_VERIFY__extra_fine_offered(&verify);
  // The feature navigator's preview look-up finds an existing absolute file
  // or nothing; the tagging library's name is the directory's plus its own.
  const std::string image = UI_MFNAV_feature_image("HOLE");
  if (!image.empty() && (image.front() != '/' || CFI_ask_file_exist(image.c_str()) != 0)) std::abort();
  const std::string tagging = UI_MFNAV_tagging_library();
  if (!tagging.empty() && !tagging.ends_with(std::string("cam_tagging") + LDR_get_default_ext())) std::abort();
  for (const char* variable : kVariables) {
    const char* value = ENV_translate_variable(variable);
    if (value) (void)std::strlen(value);
  }
  return 0;
}
