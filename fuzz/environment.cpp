// Environment variables read through the host's cached readers: each input
// line is the value of one variable of the table (in its order), then every
// reader of those variables is asked.
#include "feature_navigator/ui_mfnav_internal.hpp"
#include "framework/ui_cam_pal.hpp"
#include "framework/ui_cam_roles.hpp"
#include "framework/ui_cam_util.hpp"
#include "framework/ui_cstd_picture.hpp"
#include "framework/ui_param_util.hpp"
#include "boundary/cui_bndml_stpt.hpp"
#include "host/geom/part.hpp"
#include "fuzz_common.hpp"
#include "geometry/ui_gm_member_items.hpp"
#include "host/cam/clsf.hpp"
#include "legacy/ui_clsf_edit_menu.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/legacy/files.hpp"
#include "host/loader.hpp"
#include "host/pool.hpp"
#include "host/registry.hpp"
#include "host/toolkit/items.hpp"
#include "host/toolkit/roles.hpp"
#include "platform/env.hpp"
#include "tools/ui_cutter_placement.hpp"
#include "tools/ui_ncmct_retrieve.hpp"
#include "tools/ui_tool_lib_convert.hpp"
#include "toolpath/ui_verify_internal.hpp"
#include "toolpath/ui_verify_utils.hpp"
#include "host/cam/ipw_model.hpp"
#include "legacy/ui_clsf_postproc.hpp"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every variable the library (and the host routines it calls) reads.
const char* const kVariables[] = {
    "ZQII_CAM_RESOURCE_DIR",  "ZQII_CAM_AUXILIARY_DIR", "TMPDIR",
    "USER",                   "LOGNAME",                "ZQII_DEFAULT_ROLE",
    "ZQII_CAM_CONFIG_DIR",    "CAMHOST_REGISTRY_DIR",   "ZQII_CAM_LIBRARY_TOOL_METRIC_DIR",
    "ZQII_CAM_LIBRARY_TOOL_ENGLISH_DIR", "ZQII_CAM_IPW_ENABLE_RGE",
    "ZQII_BITMAP_PATH",       "ZQII_CAM_FEATURE_IMAGES_DIR", "ZQII_CAM_FEATURE_DATA_DIR",
    "ZQII_CAM_TAGGING_DLL_DIR",
    // The feature navigator's switches, tested with the host's "enabled" test.
    "ZQII_CAM_FEATURE_REFRESH_NAVIGATOR", "ZQII_CAM_CUT_VOLUME_PREVIEW",
    "ZQII_LANG",              "ZQII_CAM_BASE_DIR",      "ZQII_CAM_CONFIG",
    "ZQII_CAM_CUSTOM_DIR",    "ZQII_CAM_TEMPLATE_PART_METRIC_DIR", "ZQII_CAM_TEMPLATE_PART_ENGLISH_DIR",
    "ZQII_CAM_INHERIT_BEHAVIOR", "ZQII_CAM_BALLOON_TIP_LAYOUT", "ZQII_BASE_DIR",
    "ZQII_UTIL",              "ZQII_ROOT_DIR",
    // Facet debugging of the verification workpiece (the dump file's name is
    // taken inside the context's temporary directory, so no input writes elsewhere).
    "ZQII_CAM_DEBUG_USE_DISP_FACETS", "ZQII_CAM_DEBUG_WRITE_DISP_FACETS",
    "ZQII_CAM_VERIFY_PLUNGE_CENTER_IPW",
    // The boundary-list dialog's fine-finish entry mode: counted by presence only.
    "ZQII_TURN_INITIALLY_SUGGEST_DIAMETER_VALUE_FOR_CUSTOM_BOUNDARY_MEMBER_STOCK",
    // CL generation: the converter's temporary directory and the host's own
    // environment file, which never reaches a child in place of the one
    // named from the auxiliary directory.
    "ZQII_TMP_DIR", "ZQII_ENV_FILE",
    // The user's own editor of the CLSF text editor (its command is made,
    // never run here).
    "VISUAL", "EDITOR",
    // Whether an open boundary's trim by distance is kept as a distance.
    "ZQII_CAM_TRIM_BY_DISTANCE",
    // Whether solid tools spin while a path is animated.
    "ZQII_ENABLE_CUTTER_SPIN",
    // Whether the device search shows its search-criteria dialog.
    "ZQII_CAM_DEVICE_QUERY_DIALOG",
};

// The converter's directory is absolute with its '/' or none; the child's
// environment file is an absolute name of the auxiliary directory.
void ask_cl_output_places() {
  std::string directory;
  if (postproc_converter_directory(&directory) && !directory.empty() &&
      (directory.front() != '/' || directory.back() != '/'))
    std::abort();
  std::string env_file;
  if (postproc_environment_file(&env_file) && (env_file.front() != '/' || !env_file.ends_with("/wsd_env.dat")))
    std::abort();
}

// Welcome and tutorial pages, wizard files and template parts.
void ask_pages_and_templates() {
  UI_CAM_activate_welcome_screen();
  UI_CAM_activate_tutorial();
  char wizard_data[] = "data";
  char configuration[] = "wizard.cfg";
  char template_name[] = "mill_planar";
  try {
    UI_CAM_pal_handle_wizard(wizard_data, configuration, template_name);
  } catch (const host::Error&) {
    // The wizard request passes the host's errors on by design.
  }
  char* data = nullptr;
  char* config = nullptr;
  char* spec = nullptr;
  UI_CAM_pal_get_dropped_wizard_and_reset(&data, &config, &spec);
  SM_free(data);
  SM_free(config);
  SM_free(spec);
  SM_free(UI_CAM_pal_get_real_template_name("mill_planar"));
  UI_CAM_pal_forget_for_testing();
}

// The role's configuration saved with a role: the session's, else $ZQII_CAM_CONFIG.
void save_role_configuration() {
  UI_CAM_roles_register_save_callback();
  try {
    host::roles::save_role(host::temp_directory() / "saved.mtx");
  } catch (const host::Error&) {
    // A role that cannot be written (no temporary directory under that
    // $TMPDIR) is refused with the host's error, as the save promises.
  }
}

// The balloon tips' layout. (The status items' inheritance behaviour is read
// when their components are registered, into a record that lives as long as
// the host context: the leak check of each input would take it for a leak,
// so the variable is only read through the host's reader below.)
void ask_dialog_settings() {
  UI_PARAM__forget_balloon_tip_layout();
  UI_PARAM_subtype_tips_s tips;
  tips.texts = {"text"};
  MT_balloon_tip_s tip;
  tip.subitem = 0;
  UI_PARAM_display_balloon_message_for_subitem(nullptr, &tips, &tip);
  if (tip.layout != 0 && tip.layout != MT_BALLOON_LAYOUT_VERTICAL) std::abort();
  UI_PARAM__forget_balloon_tip_layout();
}

// A bare postprocessor name looked for in $ZQII_BASE_DIR/mach, $ZQII_UTIL and $ZQII_ROOT_DIR.
void find_postprocessor_file() {
  FSPEC spec;
  if (FSPEC_set(&spec, "postprocessor.tcl") != 0) return;
  int status = 0;
  pp02(&spec, &status);
  if (status != 0 && status != -1 && status != -5) std::abort();
}

// A one-column workpiece faceted as verification facets it: a model, or the
// debug dump of its display facets into a file of the temporary directory.
void facet_workpiece() {
  if (const std::optional<std::string> name = platform::env_get(UI_VERIFY_kWriteDispFacets); name && !name->empty()) {
    // The dump stays inside the temporary directory; when the input names
    // one that cannot be made, there is nowhere to keep it.
    std::filesystem::path directory;
    try {
      directory = host::temp_directory();
    } catch (const host::Error&) {
      return;
    }
    host::env_set_overlay(UI_VERIFY_kWriteDispFacets, (directory / std::filesystem::path(*name).filename()).string());
  }
  const double lower[3] = {0, 0, 0}, upper[3] = {1, 1, 1};
  IPWDSP_mill display(MKTK_CreateModel(nullptr, lower, upper, 1, 1));
  const tag_t model = UI_VERIFY_create_ipw_object(nullptr, &display, NULL_TAG, 0, nullptr, nullptr, nullptr, false, 0);
  if (model != NULL_TAG && platform::env_get(UI_VERIFY_kUseDispFacets)) std::abort();
}

// The start point of an open boundary whose member was trimmed by distance:
// any value of the switch opens the dialog with a bounded value, and the
// dialog (cancelled, nothing applied) leaves the member as it was.
void modify_trimmed_start() {
  const std::optional<std::string> value = platform::env_get("ZQII_CAM_TRIM_BY_DISTANCE");
  if (cui_bndml_trim_by_distance() != (value.has_value() && *value != "0")) std::abort();
  BND_classic_header_s header;
  header.boundary_type = 1;
  RING_header_s* boundary = BND_classic_create(header);
  BND_classic_member_s trimmed{0.25, 1.0, static_cast<int>(host::geom::create_line({0, 0, 0}, {8, 0, 0})), 0};
  trimmed.start_mode = 1;
  trimmed.start_trim_distance = 2.0;
  trimmed.untrimmed_start = 0.0;
  RING_node_s* member = BND_classic_add_member(boundary, trimmed);
  const BND_classic_member_s before = *BND_classic_member(member);
  if (cui_bndml_modify_start_end_point(nullptr, boundary, &member, 0, 1, 1, 0) != 1) std::abort();
  if (std::memcmp(&before, BND_classic_member(member), sizeof before) != 0) std::abort();
  BND_classic_delete(boundary);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The console driver over no input: a dialog that comes up is cancelled and a
  // message box takes its first button, so no input can leave one waiting.
  camui::fuzz::Session session{std::string()};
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
  // The plunge-centre option is read once: a second ask answers the same.
  const int plunge_centre = UI_VERIFY_ask_tool_center_ipw();
  if ((plunge_centre != 0 && plunge_centre != 1) || UI_VERIFY_ask_tool_center_ipw() != plunge_centre) std::abort();
  // The feature navigator's preview look-up finds an existing absolute file
  // or nothing; the tagging library's name is the directory's plus its own.
  const std::string image = UI_MFNAV_feature_image("HOLE");
  if (!image.empty() && (image.front() != '/' || CFI_ask_file_exist(image.c_str()) != 0)) std::abort();
  // Enabled means set, not empty and not "0": nothing else decides.
  for (const char* name : {"ZQII_CAM_FEATURE_REFRESH_NAVIGATOR", "ZQII_CAM_CUT_VOLUME_PREVIEW"}) {
    const std::optional<std::string> value = platform::env_get(name);
    if (UI_MFNAV_env_enabled(name) != (value && !value->empty() && *value != "0")) std::abort();
  }
  const std::string tagging = UI_MFNAV_tagging_library();
  if (!tagging.empty() && !tagging.ends_with(std::string("cam_tagging") + LDR_get_default_ext())) std::abort();
  // Any value, the empty one too, suggests a diameter; no value, the nominal entry.
  const bool suggest = platform::env_get("ZQII_TURN_INITIALLY_SUGGEST_DIAMETER_VALUE_FOR_CUSTOM_BOUNDARY_MEMBER_STOCK")
                           .has_value();
  if (UI_GM_initial_suggested_entry_mode() != (suggest ? 1 : 0)) std::abort();
  // Solid tools spin only for exactly "1"; the switch is read once, so a
  // changed value later in the session changes nothing.
  const std::optional<std::string> spin = platform::env_get("ZQII_ENABLE_CUTTER_SPIN");
  const bool spins = UI_CUTTER__spin_enabled();
  if (spins != (spin && *spin == "1")) std::abort();
  host::env_set_overlay("ZQII_ENABLE_CUTTER_SPIN", spins ? "0" : "1");
  if (UI_CUTTER__spin_enabled() != spins) std::abort();
  // The device search dialog: "1", or a value whose first three letters
  // are "yes" in any case; nothing else.
  const std::optional<std::string> device = platform::env_get("ZQII_CAM_DEVICE_QUERY_DIALOG");
  bool device_wanted = device && *device == "1";
  if (device && device->size() >= 3) {
    std::string first = device->substr(0, 3);
    for (char& c : first) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    device_wanted = device_wanted || first == "YES";
  }
  if (ncmct_device_query_dialog_wanted() != device_wanted) std::abort();
  ask_pages_and_templates();
  save_role_configuration();
  ask_dialog_settings();
  find_postprocessor_file();
  facet_workpiece();
  ask_cl_output_places();
  modify_trimmed_start();
  // The editor's command: a program found (an absolute path) and its words,
  // the file last; or nothing.
  std::string missing;
  const std::vector<std::string> editor = clsf_edit_editor_command("/tmp/x.cls", &missing);
  if (!editor.empty() && (editor.front().front() != '/' || editor.back() != "/tmp/x.cls" || !missing.empty()))
    std::abort();
  for (const std::string& word : editor)
    if (word.empty()) std::abort();
  for (const char* variable : kVariables) {
    const char* value = ENV_translate_variable(variable);
    if (value) (void)std::strlen(value);
  }
  return 0;
}
