/*
 * Shows a preview image beside the items of a dialog and keeps it in step with the page and item
 * the user is on. One picture data record per picture item, allocated in the dialog's pool,
 * carries the chosen number, the toolkit index and the item last previewed. Building the dialog
 * fills in the index and registers a setup callback that draws the first image. After that,
 * previews and page switches look up the record that serves the page, update it and redraw from
 * the file. The record therefore has to be created first, then built, before a preview or page
 * switch can have any effect.
 */
#include "framework/ui_cstd_picture.hpp"

#include "framework/ui_cam_status_item.hpp"
#include "platform/env.hpp"

#include <cstdint>
#include <memory>

#include "host/custdef.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/image.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/picture.hpp"

namespace {

constexpr const char* kAuxiliaryDirVariable = "ZQII_CAM_AUXILIARY_DIR";
constexpr const char* kImagesFolder = "images";
constexpr char kPathDelimiter = '/';
constexpr int kFirstItemIndex = 1;  // the entry that takes the focus when the dialog comes up

// The position in this table is the picture number that callers pass, so a name inserted in the
// middle renumbers the ones after it. Position 0 has to stay the no-picture image, because
// UI_CSTD_kNoPicture indexes it. UI_CSTD_kPictureCount must grow with the table: too small a count
// does not compile, while too large a count leaves null names at the end.
constexpr const char* kPictureFiles[UI_CSTD_kPictureCount] = {
    "cd_no_picture.tif", "cd_cut_region_cut_order_0.tif", "cd_cut_region_cut_order_1.tif", "cd_cut_direction_0.tif",
    "cd_cut_direction_1.tif", "cd_cut_direction_2.tif", "cd_cut_direction_3.tif", "cd_cut_direction_4.tif",
    "cd_cut_angle_method_0.tif", "cd_cut_angle_method_1.tif", "cd_cut_angle_method_2.tif",
    "cd_cut_angle_method_3.tif", "cd_cut_angle.tif", "cd_resequence_regions_0.tif", "cd_resequence_regions_1.tif",
    "cd_resequence_regions_2.tif", "cd_resequence_regions_3.tif", "cd_minimize_number_of_engages_0.tif",
    "cd_minimize_number_of_engages_1.tif", "cd_regions_connection_0.tif", "cd_regions_connection_1.tif",
    "cd_pocket_direction_0.tif", "cd_pocket_direction_1.tif", "cd_pocket_direction_conv_0.tif",
    "cd_pocket_direction_conv_1.tif", "cd_pocket_direction_radial_0.tif", "cd_pocket_direction_radial_1.tif",
    "cd_pocket_direction_arcs_0.tif", "cd_pocket_direction_arcs_1.tif", "cd_island_cleanup_0.tif",
    "cd_island_cleanup_1.tif", "cd_check_geometry_followed_flag_0.tif", "cd_check_geometry_followed_flag_1.tif",
    "cd_standard_drive_self_intersect_0.tif", "cd_standard_drive_self_intersect_1.tif", "cd_text_depth.tif",
    "cd_trochoidal_path_width.tif", "cd_trochoidal_stepover_distance.tif", "cd_trochoidal_stepover_limit.tif",
    "cd_trochoid_path_min_width.tif", "cd_boundary_approximation_0.tif", "cd_boundary_approximation_1.tif",
    "cd_across_voids_method_0.tif", "cd_across_voids_method_1.tif", "cd_across_voids_method_2.tif",
    "cd_minimum_traverse_distance.tif", "cd_wall_cleanup_0.tif", "cd_wall_cleanup_1.tif", "cd_wall_cleanup_2.tif",
    "cd_wall_cleanup_3.tif", "cd_uncut_boundary_type_0.tif", "cd_uncut_boundary_type_1.tif",
    "cd_uncut_area_overlap.tif", "cd_autosave_boundary.tif", "cd_stock_part.tif", "cd_stock_part_pm.tif",
    "cd_stock_part_sc.tif", "cd_stock_wall.tif", "cd_stock_wall_sc.tif", "cd_stock_side.tif", "cd_stock_floor.tif",
    "cd_stock_floor_pm.tif", "cd_stock_floor_cm.tif", "cd_stock_floor_sc.tif", "cd_stock_blank.tif",
    "cd_stock_check_geometry.tif", "cd_stock_trim_geometry.tif", "cd_finish_stock.tif", "cd_finish_pass_type_0.tif",
    "cd_finish_pass_type_1.tif", "cd_stock_part_use_0.tif", "cd_stock_part_use_1.tif", "cd_blank_distance_pm.tif",
    "cd_blank_distance_fm.tif", "cd_blank_distance_cm.tif", "cd_blank_overhang_percent.tif", "cd_intol.tif",
    "cd_outol.tif", "cd_intol_pm.tif", "cd_outol_pm.tif", "cd_boundary_intol.tif", "cd_boundary_outol.tif",
    "cd_level_to_level_method_0.tif", "cd_level_to_level_method_1.tif", "cd_level_to_level_method_2.tif",
    "cd_level_to_level_method_3.tif", "cd_cut_between_0.tif", "cd_cut_between_1.tif", "cd_stepover_type_0.tif",
    "cd_stepover_type_1.tif", "cd_stepover_type_2.tif", "cd_stepover_type_3.tif", "cd_stepover_type_4.tif",
    "cd_stepover_type_5.tif", "cd_max_cut_traverse_tr_0.tif", "cd_max_cut_traverse_tr_1.tif",
    "cd_max_cut_traverse_distance_tr.tif", "cd_max_cut_traverse_zl_0.tif", "cd_max_cut_traverse_zl_1.tif",
    "cd_max_cut_traverse_distance_zl.tif", "cd_region_cut_traverse_type_0.tif", "cd_region_cut_traverse_type_1.tif",
    "cd_tolerant_machining_flag_0.tif", "cd_tolerant_machining_flag_1.tif", "cd_undercut_handle_flag_0.tif",
    "cd_undercut_handle_flag_1.tif", "cd_path_trimmed_by_method_0.tif", "cd_path_trimmed_by_method_1.tif",
    "cd_path_trimmed_by_method_2.tif", "cd_ipw_type_0.tif", "cd_ipw_type_1.tif", "cd_ipw_type_2.tif",
    "cd_ref_tool.tif", "cd_apply_steep_angle_0.tif", "cd_apply_steep_angle_1.tif", "cd_cleanup_steep_angle.tif",
    "cd_minimum_thickness.tif", "cd_minimum_volume_percentage.tif", "cd_cut_area_extension.tif",
    "cd_edge_cut_step.tif", "cd_convex_extend_0.tif", "cd_convex_extend_1.tif",
    "cd_convex_corner_included_angle.tif", "cd_max_tool_axis_change.tif", "cd_tool_axis_change_type_0.tif",
    "cd_tool_axis_change_type_1.tif", "cd_convex_lift_0.tif", "cd_convex_lift_1.tif",
    "cd_convex_tool_axis_variable.tif", "cd_edge_extension_type_0.tif", "cd_edge_extension_type_1.tif",
    "cd_edge_extension_distance.tif", "cd_part_stock_offset.tif", "cd_part_multi_passes_cut_flag_0.tif",
    "cd_part_multi_passes_cut_flag_1.tif", "cd_wall_stock_offset.tif", "cd_wall_multi_passes_cut_flag_0.tif",
    "cd_wall_multi_passes_cut_flag_1.tif", "cd_floor_stock_offset.tif", "cd_floor_multi_passes_cut_flag_0.tif",
    "cd_floor_multi_passes_cut_flag_1.tif", "cd_multi_passes_step_method_0.tif", "cd_multi_passes_step_method_1.tif",
    "cd_wall_multi_passes_step_method_0.tif", "cd_wall_multi_passes_step_method_1.tif",
    "cd_floor_multi_passes_step_method_0.tif", "cd_floor_multi_passes_step_method_1.tif",
    "cd_multi_passes_order_0.tif", "cd_multi_passes_order_1.tif", "cd_part_safe_clearance.tif",
    "cd_check_safe_clearance.tif", "cd_edge_trace_removal_flag_0.tif", "cd_edge_trace_removal_flag_1.tif",
    "cd_check_gouge_method_0.tif", "cd_check_gouge_method_1.tif", "cd_check_gouge_method_2.tif",
    "cd_use_tool_holder_0.tif", "cd_use_tool_holder_1.tif", "cd_use_tool_holder_cp_0.tif",
    "cd_use_tool_holder_cp_1.tif", "cd_use_previous_ipw_0.tif", "cd_use_previous_ipw_1.tif",
    "cd_collision_check_0.tif", "cd_collision_check_1.tif", "cd_ramp_up_angle.tif", "cd_ramp_down_angle.tif",
    "cd_apply_at_stepover_0.tif", "cd_apply_at_stepover_1.tif", "cd_optimize_path_0.tif", "cd_optimize_path_1.tif",
    "cd_extend_to_boundary_0.tif", "cd_extend_to_boundary_1.tif", "cd_cut_walls_only_0.tif",
    "cd_cut_walls_only_1.tif", "cd_plunge_direction_0.tif", "cd_plunge_direction_1.tif",
    "cd_aux_floor_multi_passes_cut_flag_0.tif", "cd_aux_floor_multi_passes_cut_flag_1.tif", "cd_tilt_angle.tif",
    "cd_simplify_shape_0.tif", "cd_simplify_shape_1.tif", "cd_simplify_shape_2.tif", "cd_new_picture.tif",
};

using PixelBuffer = std::unique_ptr<std::uint32_t[], void (*)(std::uint32_t*)>;

struct Picture {
  int width = 0;
  int height = 0;
  // The deleter is a plain function pointer, so it has to be named here even for an empty buffer;
  // the pixels go back through IMG_free_pixels and not through delete[].
  PixelBuffer pixels{nullptr, IMG_free_pixels};
};

// Reads one picture file at the picture entry's size; false (with a note in
// the log) when it cannot be read.
bool read_picture(const std::string& path, Picture& out) {
  // An empty path means there is no directory or no such picture number, and is answered without a
  // note in the log.
  if (path.empty()) return false;
  std::uint32_t* pixels = nullptr;
  int status = IMG_read_tiff(path.c_str(), UI_CSTD_kPictureWidth, UI_CSTD_kPictureHeight, &out.width, &out.height,
                             &pixels);
  // Ownership is taken before the status is looked at, so a buffer handed out by a failed read is
  // released too. A second read into the same Picture frees the first buffer here.
  out.pixels.reset(pixels);
  if (status == host::IMAGE_OK) return true;
  ERROR_note(__FILE__, __LINE__, "dialog picture " + path + ": " + host::image_status_text(status));
  return false;
}

std::string picture_path(const UI_CSTD_picture_data_s& data, int picture) {
  const char* file = UI_CSTD_picture_file(picture);
  if (data.directory.empty() || !file) return {};
  // The directory already ends in the delimiter, so "/aux/images/" and "cd_tilt_angle.tif" join to
  // a complete path.
  return data.directory + file;
}

void show_picture(MT_dialog_s* session, const UI_CSTD_picture_data_s& data) {
  // A record whose entry is not part of this session is skipped, so the index is in range for the
  // toolkit calls below.
  if (!session || data.index < 0 || data.index >= session->count()) return;
  Picture picture;
  // A picture that cannot be read is replaced by the no-picture image, but only when a directory
  // is known; without one the second read could not succeed either.
  if (!read_picture(picture_path(data, data.picture), picture) && !data.directory.empty())
    read_picture(data.directory + UI_CSTD_picture_file(UI_CSTD_kNoPicture), picture);
  // The buffer still belongs to the local Picture and is freed on return. When neither file gave
  // pixels, the entry is cleared so that the image of an earlier choice does not stay up.
  if (picture.pixels)
    MT_set_picture_value(session, data.index, picture.width, picture.height, picture.pixels.get());
  else
    MT_clear_picture_value(session, data.index);
}

// Runs with the setup callbacks, once the build has stored the toolkit index in the record. It
// answers 1 even when there is nothing to draw.
int picture_setup(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto* data = static_cast<UI_CSTD_picture_data_s*>(client);
  if (!data || !cb || !cb->dialog) return 1;
  show_picture(cb->dialog, *data);
  if (kFirstItemIndex < cb->dialog->count()) mtSetItemFocus(cb->dialog, kFirstItemIndex);
  return 1;
}

// The picture entry that serves the page starting at `page_start`: the first
// (in list order) placed after the page start, else the last one.
UI_CSTD_picture_data_s* serving_picture(UI_CSTD_s* dialog, int page_start) {
  // With picture entries at 12 and 30, a page starting at 0 gets the one at 12, a page starting at
  // 15 gets the one at 30, and a page starting at 40 falls back to 30. The result is null when the
  // dialog has no built picture entry.
  UI_CSTD_picture_data_s* last = nullptr;
  for (int i = 0; dialog->items && i < dialog->item_count; ++i) {
    const UI_CSTD_custom_item_s& item = dialog->items[i];
    // An item can be listed without having a toolkit entry, for instance when dialog pictures are
    // switched off: the build then returns its index unchanged and the run's build loop sets no
    // first_index.
    if (item.id->id != UI_CSTD_ITEM_PICTURE || !item.data || item.first_index == UI_CSTD_kNoIndex) continue;
    auto* data = static_cast<UI_CSTD_picture_data_s*>(item.data);
    if (item.first_index > page_start) return data;
    last = data;
  }
  return last;
}

// Entries that take the focus on a page switch: kinds 1 to 4, 7, 8 and 10,
// and the status items' components (entries of a registered component other
// than the picture).
bool takes_focus(const MT_item_s& item) {
  switch (item.type) {
    case MT_KIND_INTEGER: case MT_KIND_REAL: case MT_KIND_STRING: case MT_KIND_TEXT: case MT_KIND_TOGGLE:
    case MT_KIND_OPTION_MENU: case MT_KIND_BUTTON:
      return true;
    case MT_KIND_COMPONENT:
      return !MT_is_picture_item(item);
    default:
      return UI_CAM_STATUS_is_status_component(item.type);
  }
}

// An index outside the session is ignored, so callers may pass a computed position such as page
// start + 1 without checking it.
void focus(MT_dialog_s* session, int index) {
  if (index >= 0 && index < session->count()) mtSetItemFocus(session, index);
}

}  // namespace

const char* UI_CSTD_picture_file(int picture) {
  if (picture < 0 || picture >= UI_CSTD_kPictureCount) return nullptr;
  return kPictureFiles[picture];
}

std::string UI_CSTD_picture_directory() {
  std::optional<std::string> root = platform::env_get(kAuxiliaryDirVariable);
  if (!root || root->empty()) return {};
  return *root + kPathDelimiter + kImagesFolder + kPathDelimiter;
}

UI_CSTD_picture_data_s* UI_CSTD_create_picture_data(UI_CSTD_s* dialog) {
  HOST_ASSERT_TEXT(dialog->pool != nullptr, "pool != NULL");
  // The index stays UI_CSTD_kNoIndex until the build places the entry, and shown_item 0 marks a
  // page not visited yet. The directory is read from the environment once, here, so a later change
  // of the variable does not reach this record.
  auto* data = HOST_POOL_NEW(UI_CSTD_picture_data_s, dialog->pool,
                             UI_CSTD_picture_data_s{UI_CSTD_kNoPicture, UI_CSTD_kNoIndex, 0,
                                                    UI_CSTD_picture_directory(), dialog});
  HOST_ASSERT_TEXT(data != nullptr, "picture_data != NULL");
  return data;
}

int UI_CSTD_build_picture(UI_CSTD_s* dialog, MT_item_s* entries, UI_CSTD_picture_data_s* data, int index) {
  // Returning the index unchanged tells the caller that no entry was added; a built picture takes
  // exactly one.
  if (!data || !CP_ask_dialog_show_pics()) return index;
  const MT_picture_component_s* component = MT_ask_picture_component(MT_PICTURE_COMPONENT_GUID);
  if (!component) {
    ERROR_note(__FILE__, __LINE__, "the toolkit has no picture component");
    return index;
  }
  MT_initialize_picture_item(&entries[index], component, UI_CSTD_kPictureWidth, UI_CSTD_kPictureHeight);
  data->index = index;
  // The callback keeps the pointer to the record, which must therefore live as long as the dialog
  // is shown; the dialog's pool provides that.
  UI_CSTD_entry<66>(dialog)(dialog, ZQUI_CB_REASON_SETUP, picture_setup, data);
  return index + 1;
}

void UI_CSTD_preview_picture(MT_dialog_s* session, UI_CSTD_s* dialog, int item_index, int picture) {
  if (!dialog || !session || !CP_ask_dialog_show_pics()) return;
  int page_start = dialog->active_page;
  UI_CSTD_picture_data_s* data = serving_picture(dialog, page_start);
  // Only items from the page start up to the picture entry count. With the page at 10 and the
  // picture at 25, items 10 to 24 are accepted. If the lookup fell back to a picture placed before
  // the page, no index passes this test and the image stays as it is.
  if (!data || item_index < page_start || item_index >= data->index) return;
  if (!UI_CSTD_picture_file(picture)) {
    ERROR_note(__FILE__, __LINE__, "dialog picture number " + std::to_string(picture) + " is not one of 0 to " +
                                       std::to_string(UI_CSTD_kPictureCount - 1));
    picture = UI_CSTD_kNoPicture;
  }
  // Number and item are stored as well as drawn, because a later switch back to this page restores
  // the image and the focus from them.
  data->picture = picture;
  data->shown_item = item_index;
  show_picture(session, *data);
}

// The run's page switch handler sets active_page before calling this, so previews that follow look
// up the same picture entry.
void UI_CSTD__page_switch(MT_dialog_s* session, UI_CSTD_s* dialog, int page_start) {
  if (!dialog || !session) return;
  UI_CSTD_picture_data_s* data = serving_picture(dialog, page_start);
  if (!data) return;
  // On the first visit the entry right after the page marker stands in for the item not yet
  // chosen.
  if (data->shown_item == 0) data->shown_item = page_start + 1;
  // Once a picture has been chosen, the focus returns to the item it belongs to, so that image and
  // focus agree.
  if (data->picture != UI_CSTD_kNoPicture) {
    focus(session, data->shown_item);
  } else {
    mtSetInputFocus(session, true);
    int target = data->shown_item;
    // Finds the first entry between page marker and picture that can take the focus and is
    // sensitive. With the page at 10, a label at 11, an insensitive integer at 12 and a toggle at
    // 13, the focus goes to 13. If none qualifies, target remains shown_item. The search result is
    // not stored in the record.
    for (int i = page_start + 1; i < data->index && i < session->count(); ++i) {
      if (!takes_focus(session->item(i)) || !session->widget(i).sensitive) continue;
      target = i;
      break;
    }
    focus(session, target);
  }
  show_picture(session, *data);
}
