// The six machining-data libraries read into the store: the input holds
// the library files (machining data, cut methods, tool materials, part
// materials, machines, tool machining data, in that order) separated by
// lines "====". Each is read, the store's rules run over what loaded, a
// tool material is deleted (the question answered Yes), everything is
// stored back and read again: the records stored are the records read back.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_common.hpp"
#include "host/cam/library_db.hpp"
#include "host/cam/session.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "sample_libraries.hpp"
#include "tools/ui_mcd_store.hpp"

namespace {

std::size_t mcd_record_count() { return ui_mcd_store()->tool_mach_data.size() + ui_mcd_group_record_count(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  camui::fuzz::Session session{std::string()};
  ZID_arssion cam_session;
  ZID_arssion_set_current(&cam_session);
  std::string_view input = camui::fuzz::as_text(data, size);
  std::array<std::string, CAM_kDataLibraries> texts;
  for (std::string& text : texts) {
    while (!input.empty()) {
      const std::string line = camui::fuzz::take_line(input);
      if (line == "====") break;
      text += line + "\n";
    }
  }
  const std::vector<std::filesystem::path> files = host::testing::use_data_libraries(host::temp_directory(), texts);
  std::size_t stored = 0;
  bool written = false;
  ui_mcd_create_store();
  try {
    const bool usable = ui_mcd_load_all();
    UI_MCD_store_s& store = *ui_mcd_store();
    for (int kind = 0; kind < 4; ++kind) ui_mcd_libref_unique(ui_mcd_new_libref(kind), kind);
    std::size_t checked = 0;
    for (std::size_t g = 0; g < store.groups.size() && checked < 64; ++g) {
      const UI_MCD_group_s* group = store.groups[g];
      for (const UI_MCD_record_s* record : group->records) {
        if (++checked > 64) break;
        ui_mcd_check_duplicate(*record, group->cut_method, group->part_material, group->tool_material);
        ui_mcd_values_valid(*record);
        // Every loaded reference is known to the index.
        if (ui_mcd_libref_unique(record->libref, 0)) std::abort();
      }
    }
    ui_mcd_cut_method_options();
    if (usable) {
      if (store.tool_materials.size() > 1) ui_mcd_delete_tool_material(store.tool_materials.front()->libref, true);
      ui_mcd_delete_part_material(store.part_materials.front()->libref, false);
      UI_MCD_record_s* record = ui_mcd_new_record(true);
      ui_mcd_add_to_group(record, store.cut_methods.front()->libref, store.part_materials.front()->libref,
                          store.tool_materials.front()->libref);
    }
    // Only libraries that loaded whole are written back.
    const bool whole = store.libraries.result[static_cast<std::size_t>(CAM_data_library::machining_data)] &&
                       store.libraries.result[static_cast<std::size_t>(CAM_data_library::tool_machining_data)];
    stored = mcd_record_count();
    ui_mcd_store_all(true);
    written = whole;
  } catch (const host::Error&) {
  }
  ui_mcd_delete_store();
  if (written) {
    // Read back from the files: the same number of records.
    for (int library = 0; library < CAM_kDataLibraries; ++library)
      host::cam::set_data_library_file(static_cast<CAM_data_library>(library),
                                       files[static_cast<std::size_t>(library)]);
    ui_mcd_create_store();
    try {
      ui_mcd_load_all();
      if (mcd_record_count() != stored) std::abort();
    } catch (const host::Error&) {
      std::abort();
    }
    ui_mcd_delete_store();
  }
  ZID_arssion_set_current(nullptr);
  return 0;
}
