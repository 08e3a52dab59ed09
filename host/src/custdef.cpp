/*
 * Answers configuration questions from tables kept in the installed host context. A Setting pairs
 * a name with a built-in value; asking it looks the name up among the stored integers and falls
 * back to the built-in, and setting it stores an override that lasts as long as the context. The
 * C-style functions are thin fronts over these pairs, with colour setters also checking the
 * palette index first. Real-valued defaults and the PMAN preferences live in tables of their own,
 * so a value stored in one table is not seen through another.
 */
#include "host/custdef.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "context_state.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"

namespace host {

// The fallback is returned but not stored, so two callers asking for the same missing name with
// different fallbacks each get their own. Using find rather than operator[] keeps a mere question
// from adding an entry.
int customer_default_int(const std::string& name, int fallback) {
  const auto& table = context().state().customer_defaults;
  auto it = table.find(name);
  return it == table.end() ? fallback : it->second;
}

void set_customer_default(const std::string& name, int value) { context().state().customer_defaults[name] = value; }

// Reals have a separate map: an integer stored under the same name does not answer here.
double customer_default_real(const std::string& name, double fallback) {
  const auto& table = context().state().customer_default_reals;
  auto it = table.find(name);
  return it == table.end() ? fallback : it->second;
}

void set_customer_default_real(const std::string& name, double value) {
  context().state().customer_default_reals[name] = value;
}

}  // namespace host

namespace {

// A setting by name with its built-in value.
struct Setting {
  // Points at a string literal in the constants below, so a Setting owns nothing and can be
  // constexpr.
  const char* name;
  // Used while the context holds no value under the name. The constant itself never changes; set()
  // writes to the context.
  int builtin;
  int ask() const { return host::customer_default_int(name, builtin); }
  void set(int value) const { host::set_customer_default(name, value); }
};

constexpr Setting kShowPictures{"dialog_show_pics", 1};
// -1 lies outside the 0 to 15 that CP_ask_dialog_decimal_places accepts, so by default no number
// of places is reported.
constexpr Setting kDecimalPlaces{"dialog_decimal_places", -1};
constexpr Setting kDisplaySelected{"ont_display_selected_item", 1};
constexpr Setting kDisplayTurning2d{"ont_display_turning_2d_workpiece", 0};
constexpr Setting kDisplayOperationGeometry{"ont_display_operation_geometry", 0};
constexpr Setting kSelectInAllViews{"ont_select_in_all_views", 0};
// The colour index feature direction vectors are drawn in.
constexpr Setting kFeatureAltDirectionColor{"ftr_alt_direction_color", 186};
constexpr Setting kAutoSwitchView{"auto_switch_view", 1};
constexpr Setting kCondensedToolView{"ont_condensed_tool_view", 0};
constexpr Setting kShowToolDescription{"show_tool_description", 0};
constexpr Setting kFeatureGroups{"cre_fea_grp_in_manu_fea_mang", 0};
constexpr Setting kInitialMcsVisibility{"initial_mcs_visibility", 1};
// Palette indices: blue, orange, grey, purple.
constexpr Setting kToolchangeColor{"ont_toolchange_color", 6};
constexpr Setting kHighlightColor{"ont_highlight_color", 193};
constexpr Setting kSuppressedColor{"ont_suppressed_color", 130};
constexpr Setting kUnusedColor{"ont_unused_color", 112};
constexpr Setting kPartGeomColor{"part_geom_color", 31};
constexpr Setting kCheckGeomColor{"check_geom_color", 181};
// From here to the drive colour, and for the cut area, wall and floor colours, there is only an
// asking function below; an override comes in through host::set_customer_default under the quoted
// name.
constexpr Setting kBlankGeomColor{"blank_geom_color", 211};
constexpr Setting kTrimGeomColor{"trim_geom_color", 78};
constexpr Setting kDriveGeomColor{"drive_geom_color", 108};
// The system's highlight colour (what temporary displays pick out).
constexpr Setting kSystemHighlightColor{"highlight_color", 186};
constexpr Setting kCutAreaGeomColor{"cut_area_geom_color", 6};
constexpr Setting kWallGeomColor{"wall_geom_color", 145};
constexpr Setting kAuxFloorGeomColor{"aux_floor_geom_color", 103};
// The geometry types the CAM core prefers per kind of machining geometry (0: none).
constexpr Setting kPartGeomType{"part_geom_type", 0};
constexpr Setting kBlankGeomType{"blank_geom_type", 0};
constexpr Setting kCheckGeomType{"check_geom_type", 0};
constexpr Setting kCutAreaGeomType{"cut_area_geom_type", 0};
constexpr Setting kWallGeomType{"wall_geom_type", 0};
constexpr Setting kAuxFloorGeomType{"aux_floor_geom_type", 0};
constexpr Setting kConfigurationByRole{"change_config_based_on_role", 1};

// Only an index that COLOR_ask_rgb can resolve is stored. On CP_ERROR_BAD_COLOR the earlier colour
// stays in force; the rgb values themselves are not used.
int set_color(const Setting& setting, int color) {
  int rgb[3];
  if (!COLOR_ask_rgb(color, rgb)) return CP_ERROR_BAD_COLOR;
  setting.set(color);
  return 0;
}

}  // namespace

bool CP_ask_dialog_show_pics() { return kShowPictures.ask() != 0; }

// Returns whether a usable number of places is set. On false, *places is left untouched, so the
// caller must test the result or preset its variable. A null pointer is allowed when only the yes
// or no matters.
bool CP_ask_dialog_decimal_places(int* places) {
  const int value = kDecimalPlaces.ask();
  if (value < 0 || value > 15) return false;
  if (places) *places = value;
  return true;
}
// Stores the number as given; the range is applied on asking. After setting 3 the question yields
// true and 3, after setting -1 it yields false again.
void CP_set_dialog_decimal_places(int places) { kDecimalPlaces.set(places); }

// The int forms hand back the stored number unchanged, so a stored 2 comes back as 2, whereas the
// bool forms turn any nonzero value into true.
int CP_ask_ont_display_selected_item() { return kDisplaySelected.ask(); }
void CP_set_ont_display_selected_item(int on) { kDisplaySelected.set(on); }
int CP_ask_ont_display_turning_2d_workpiece() { return kDisplayTurning2d.ask(); }
void CP_set_ont_display_turning_2d_workpiece(int on) { kDisplayTurning2d.set(on); }
bool CCD_ask_ont_display_operation_geometry() { return kDisplayOperationGeometry.ask() != 0; }
bool CCD_ask_ont_select_in_all_views() { return kSelectInAllViews.ask() != 0; }
int CCD_ask_ftr_alt_direction_color() { return kFeatureAltDirectionColor.ask(); }

int CP_ask_auto_switch_view() { return kAutoSwitchView.ask(); }
void CP_set_auto_switch_view(int on) { kAutoSwitchView.set(on); }
bool CCD_ask_show_tool_description() { return kShowToolDescription.ask() != 0; }
int CP_ask_cre_fea_grp_in_manu_fea_mang() { return kFeatureGroups.ask(); }
void CP_set_cre_fea_grp_in_manu_fea_mang(int on) { kFeatureGroups.set(on); }
int CP_ask_ont_condensed_tool_view() { return kCondensedToolView.ask(); }
void CP_set_ont_condensed_tool_view(int on) { kCondensedToolView.set(on); }

bool CCD_ask_change_config_based_on_role() { return kConfigurationByRole.ask() != 0; }

int CP_ask_ont_toolchange_color() { return kToolchangeColor.ask(); }
// Returns 0 or CP_ERROR_BAD_COLOR, not the colour, as do the other colour setters.
int CP_set_ont_toolchange_color(int color) { return set_color(kToolchangeColor, color); }
int CP_ask_ont_highlight_color() { return kHighlightColor.ask(); }
int CP_set_ont_highlight_color(int color) { return set_color(kHighlightColor, color); }
int CP_ask_ont_suppressed_color() { return kSuppressedColor.ask(); }
int CP_set_ont_suppressed_color(int color) { return set_color(kSuppressedColor, color); }
int CP_ask_ont_unused_color() { return kUnusedColor.ask(); }
int CP_set_ont_unused_color(int color) { return set_color(kUnusedColor, color); }
int CP_ask_part_geom_color() { return kPartGeomColor.ask(); }
int CP_set_part_geom_color(int color) { return set_color(kPartGeomColor, color); }
int CP_ask_check_geom_color() { return kCheckGeomColor.ask(); }
int CP_set_check_geom_color(int color) { return set_color(kCheckGeomColor, color); }
// Reads "highlight_color", built-in 186. CP_ask_ont_highlight_color reads "ont_highlight_color",
// built-in 193, and changing one leaves the other alone.
int CP_ask_highlight_color() { return kSystemHighlightColor.ask(); }
int CP_ask_blank_geom_color() { return kBlankGeomColor.ask(); }
int CP_ask_trim_geom_color() { return kTrimGeomColor.ask(); }
int CP_ask_drive_geom_color() { return kDriveGeomColor.ask(); }
int CP_ask_cutArea_geom_color() { return kCutAreaGeomColor.ask(); }
int CP_ask_wall_geom_color() { return kWallGeomColor.ask(); }
int CP_ask_aux_floor_geom_color() { return kAuxFloorGeomColor.ask(); }
int CP_ask_part_geom_type() { return kPartGeomType.ask(); }
int CP_ask_blank_geom_type() { return kBlankGeomType.ask(); }
int CP_ask_check_geom_type() { return kCheckGeomType.ask(); }
int CP_ask_cutArea_geom_type() { return kCutAreaGeomType.ask(); }
int CP_ask_wall_geom_type() { return kWallGeomType.ask(); }
int CP_ask_aux_floor_geom_type() { return kAuxFloorGeomType.ask(); }

namespace {
constexpr Setting kOverwriteLockedPath{"allow_overwrite_locked_path", 0};
constexpr Setting kOldStyleDialogs{"ui_comp_run_old_style_dialogs", 0};
}  // namespace

bool CCD_ask_initial_mcs_visibility() { return kInitialMcsVisibility.ask() != 0; }
bool CCD_ask_allow_overwrite_locked_path() { return kOverwriteLockedPath.ask() != 0; }
bool CAM_ask_ui_comp_run_old_style_dialogs() { return kOldStyleDialogs.ask() != 0; }
void CAM_set_ui_comp_run_old_style_dialogs(bool on) { kOldStyleDialogs.set(on ? 1 : 0); }

// These three name their default directly instead of through a Setting; with nothing stored they
// answer false.
bool CP_ask_if_clsf_replay_refresh() { return host::customer_default_int("clsf_replay_refresh", 0) != 0; }
bool CP_ask_if_clsf_replay_advanced() { return host::customer_default_int("clsf_replay_advanced", 0) != 0; }
bool CP_ask_if_clsf_replay_extverify() { return host::customer_default_int("clsf_replay_extverify", 0) != 0; }

namespace {

// The starting values are built anew for each context, so changes made in one context do not carry
// over to the next.
struct Preferences {
  // Found by the caller's characters (std::less<>): a preference asked for
  // each of thousands of highlighted objects makes no string to find it.
  std::map<std::string, int, std::less<>> values{
      {"ZQ_SecondarySelectionColor", 199},  // palette index of (255, 153, 0)
      {"CAM_prv_moves_col", 130},           // (153, 153, 153)
      {"CAM_curr_moves_col", 211},          // (255, 255, 0)
      {"CAM_folw_moves_col", 36}};          // (0, 255, 255)
};

// The slot makes the record on first use, which is why neither the reader nor the setter needs an
// initialising call.
Preferences& preferences() { return host::context().slot<Preferences>(); }

}  // namespace

// A null name and an unknown name both give 0, which a caller cannot tell from a stored 0.
int PMAN_ask_int(const char* name) {
  if (!name) return 0;
  const auto& values = preferences().values;
  // Searching by string_view compiles only because the map's comparator is transparent; with the
  // default comparator a std::string would have to be built here.
  const auto it = values.find(std::string_view(name));
  return it == values.end() ? 0 : it->second;
}

// Adds the name if it is new and replaces the value otherwise. host::set_customer_default does not
// reach these values.
void host::set_preference_int(const std::string& name, int value) { preferences().values[name] = value; }

// ---- import preferences of the companion product's parts --------------------

namespace {
// The dv_import_ settings are read and changed by the PART_ functions, while the dv_default_ ones
// are only read, by the CCD_ functions. They are stored under different names, so changing an
// import choice leaves its default counterpart as it was.
constexpr Setting kDvImportPmi{"dv_import_pmi", 0};
constexpr Setting kDvImportDesignOnly{"dv_import_design_parts_only", 0};
constexpr Setting kDvImportConstruction{"dv_import_construction_geometry", 1};
constexpr Setting kDvDefaultPmi{"dv_default_load_pmi", 0};
constexpr Setting kDvDefaultDesignOnly{"dv_default_design_parts_only", 0};
constexpr Setting kDvDefaultConstruction{"dv_default_construction_geometry", 1};
}  // namespace

bool PART_ask_dv_import_pmi() { return kDvImportPmi.ask() != 0; }
void PART_set_dv_import_pmi(bool on) { kDvImportPmi.set(on ? 1 : 0); }
bool PART_ask_dv_import_design_parts_only() { return kDvImportDesignOnly.ask() != 0; }
void PART_set_dv_import_design_parts_only(bool on) { kDvImportDesignOnly.set(on ? 1 : 0); }
bool PART_ask_dv_import_construction_geometry() { return kDvImportConstruction.ask() != 0; }
void PART_set_dv_import_construction_geometry(bool on) { kDvImportConstruction.set(on ? 1 : 0); }
bool CCD_ask_dv_load_pmi() { return kDvDefaultPmi.ask() != 0; }
// Reads the dv_default_ setting, unlike PART_ask_dv_import_design_parts_only, which reads the
// dv_import_ one despite the similar name.
bool CCD_ask_dv_import_design_parts_only() { return kDvDefaultDesignOnly.ask() != 0; }
bool CCD_ask_dv_load_construction_geometry() { return kDvDefaultConstruction.ask() != 0; }

namespace {
constexpr Setting kPostReviewTool{"pst_dsp_review_tool", 0};
}  // namespace
bool CCD_ask_pst_dsp_review_tool() { return kPostReviewTool.ask() != 0; }

namespace {
constexpr Setting kTopOffLevelColor{"top_off_level_color", 36};          // (0, 255, 255)
constexpr Setting kOptimizedCutLevelColor{"optimized_cut_level_color", 186};  // (255, 0, 255)
}  // namespace

int CP_ask_top_off_level_color() { return kTopOffLevelColor.ask(); }
// Goes through the same palette check as the other colour setters, so a refused index keeps the
// previous colour.
int CP_set_top_off_level_color(int color) { return set_color(kTopOffLevelColor, color); }
int CP_ask_optimized_cut_level_color() { return kOptimizedCutLevelColor.ask(); }
int CP_set_optimized_cut_level_color(int color) { return set_color(kOptimizedCutLevelColor, color); }

// Writes 10.0 unless a real has been stored under this name; a null pointer is ignored.
void ccd_ftn_ask_tl_mlg_dia(double* diameter) {
  if (diameter) *diameter = host::customer_default_real("tl_mlg_dia", 10.0);
}

int CCD_ask_vis_color_legend_control() { return host::customer_default_int("vis_color_legend_control", 1); }
// The stored real is returned without a range check.
double CCD_ask_vis_cont_curve_tolerance() { return host::customer_default_real("vis_cont_curve_tolerance", 0.01); }
