// What tool-path visualisation asks of the CAM core and the platform: the
// site's and the user's visualisation settings, the operation queries it
// decides by (tolerance owner, special kind, exclusion, tool kind), the
// display hooks of turning operations, the wire tool of wire-EDM
// operations, the text link and text array of a path listing, and the
// start and end of the material-removal library and the 2D engine.
// Everything is kept per host context; tests change it through the host
// side calls below.
#pragma once

#include <string>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/cam/toolpath.hpp"
#include "host/open_set.hpp"

namespace ZQS {
class PATH_entity;
}

// ---- settings --------------------------------------------------------------------

namespace host::cam {

// The customer defaults of the motion display (CCD_ask_ged_*, CCD_ask_isv_*)
// and the CAM preferences of visualisation (CP_ask_visualize_*,
// CP_ask_vsz_*), with the values a new session has. Values are kept as the
// host hands them out, unchecked: callers bound what they index with.
struct VisualizePreferences {
  int anim_speed = 5;
  int slice_list_size = 20;
  int lines_above_current = 3;
  int current_colour = 186;
  int refresh_rate = 1;
  int tool_display = 0;
  int tool_colour = 6;
  int ipw_res_fine = 3;
  int ipw_res_normal = 2;
  int ipw_res_fast = 1;
  int ipw_type = 0;
  int min_box_fast = 4;
  int min_box_normal = 2;
  int min_box_fine = 1;
  int gouge_colour = 181;
  double gouge_tol = 0.0;
  int excess_colour = 36;
  double excess_tol = 0.0;
  int collision_colour = 186;
  double collision_tol = 0.0;
  int refresh = 0;
  int blank_colour = 86, part_colour = 31, rapid_colour = 181;
  int tool_colours[5] = {6, 36, 66, 96, 126};
  int background_colour = 216;
  int removal_2d_active = 0;
  int ui_page = 1;  // the page shown first, counted from 1 (Replay)
  int show_static = 1;
  int check_collision = 0;
  int pause_on_collision = 0;
  int check_between_operations = 0;
  int check_on_tool_change = 0;
  int check_on_axis_change = 0;
  int use_holder = 0;
  int ipw_colour = 91;
  int ipw_translucency = 0;
  int animation_accuracy = 0;
  int ipw_resolution = 1;
  int save_ipw_facet_model = 0;
  int display_decimals = 4;
  // The IPW display's chordal and tilt tolerances (part units, degrees).
  double chordal_tolerance = 0.01;
  double tilt_tolerance = 1.0;
};
// The settings of the context (host side: tests and the demo change them).
VisualizePreferences& visualize_preferences();

}  // namespace host::cam

int CCD_ask_ged_anm_spd();
int CCD_ask_ged_siz_slc_lst();
int CCD_ask_ged_num_lne_abv_cur();
int CCD_ask_ged_cur_lct_col();
int CCD_ask_ged_rfr_rte();
int CCD_ask_ged_dsp_dec();  // decimal places of listed values
int CCD_ask_isv_min_box_size_fast();
int CCD_ask_isv_min_box_size_normal();
int CCD_ask_isv_min_box_size_fine();
bool CCD_ask_2d_material_removal_active();
int CP_ask_visualize_tool_display();
int CP_ask_visualize_tool_color();
int CP_ask_visualize_IPW_fine_res();
int CP_ask_visualize_IPW_normal_res();
int CP_ask_visualize_IPW_fast_res();
int CP_ask_visualize_ipw_type();
int CP_ask_visualize_gouge_color();
double CP_ask_visualize_gouge_tol();
int CP_ask_visualize_collision_color();
double CP_ask_visualize_collision_tol();
int CP_ask_visualize_excess_color();
double CP_ask_visualize_excess_tol();
int CP_ask_visualize_refresh();
int CP_ask_visualize_DMR_blank_color();
int CP_ask_visualize_DMR_part_color();
int CP_ask_visualize_DMR_rapid_color();
// The five tool colours of the 2D window, `tool` 1 to 5 (0 outside).
int CP_ask_visualize_DMR_tool_color(int tool);
int CP_ask_visualize_DMR_bg_color();
int CP_ask_visualize_ui_page();
bool CP_ask_visualize_show_static();
bool CP_ask_visualize_check_collision();
bool CP_ask_visualize_pause_on_collision();
bool CP_ask_visualize_check_between_operation();
bool CP_ask_visualize_check_on_tool_change();
bool CP_ask_visualize_check_on_axis_change();
bool CP_ask_visualize_use_holder();
int CP_ask_vsz_ipw_color();
int CP_ask_vsz_ipw_translucency();
int CP_ask_vsz_animation_accuracy();
int CP_ask_vsz_ipw_resolution();
bool CP_ask_save_ipw_facet_model();
double CP_ask_visualize_chordal_tol();
double CP_ask_visualize_tilt_tol();

// ---- operation queries -----------------------------------------------------------

// Attributes of operations that visualisation reads: the maximum cut depth
// in three forms (the first the operation has counts) and whether the IPW
// check includes the tool holder (PARAM_ATT 375, a logical).
constexpr int PARAM_ATT_IPW_MAX_CUT_DEPTH = 342;
constexpr int PARAM_ATT_IPW_CUT_DEPTH_LIMIT = 312;
constexpr int PARAM_ATT_IPW_DEPTH_OF_CUT = 336;
constexpr int PARAM_ATT_IPW_USE_TOOL_HOLDER = 375;
constexpr int PARAM_ATT_TOLERANCES = 109;

// The object whose tolerances (attribute 109) govern the operation: the
// operation itself unless the host gave it another.
PARAM* OPR_ask_tolerance_owner(PARAM* operation);
// Operations of a special kind (the core's kinds whose material removal
// cannot be mixed with others); false unless the host says so.
bool OPR_ask_special_kind(const PARAM* operation);
// Operations the core excludes from visualisation; false unless the host says so.
bool OPR_ask_excluded(const PARAM* operation);
// The kind of the operation's tool as removal sees it; -1 a tool that can
// only be shown as a point. 0 unless the host says otherwise.
int OPR_ask_tool_kind(const PARAM* operation);
// Whether the first entity of the operation's part geometry is a solid
// body (false unless the host says so).
bool OPR_ask_part_is_solid_body(const PARAM* operation);
// Whether the tool's solid part can be loaded or created for a solid or
// assembly tool display (true unless the host says otherwise).
bool CUTTER_ask_solid_part_available(const PARAM* tool);
// A turning operation as visualisation opens it for display: of class TOPR,
// or a tool-table driven turning operation (OPR_is_turning).
bool TOPR_is_turning(const PARAM* operation);
bool OPR_is_wire_edm(const PARAM* operation);  // class WEOP or below

namespace host::cam {
void set_tolerance_owner(PARAM* operation, PARAM* owner);
void set_special_kind(PARAM* operation, bool special);
void set_excluded(PARAM* operation, bool excluded);
void set_tool_kind(PARAM* operation, int kind);
void set_part_is_solid_body(PARAM* operation, bool solid);
void set_solid_part_available(PARAM* tool, bool available);
}  // namespace host::cam

// Turning operations open for display: the core prepares what their
// display needs (open) and frees it (close). Nothing for other operations.
void TOPR_open_for_display(PARAM* operation);
void TOPR_close_for_display(PARAM* operation);
bool TOPR_is_open_for_display(const PARAM* operation);
namespace host::cam {
// "open NAME" and "close NAME" in the order made.
const std::vector<std::string>& turning_display_calls();
}  // namespace host::cam

// The wire tool of a wire-EDM operation: the operation's tool data (its
// wire) loaded into a tool object. Raises PATH_kError for an operation that
// is not a wire-EDM one or a tool that is none.
void WEOP_load_tool_data(const PARAM* operation, PARAM* tool);

// ---- listings of expanded paths --------------------------------------------------

// The text link of an operation's own path: the listing side of the path
// between two events, made with the display tolerances. One per path.
struct PATH_text_link_s {
  const CAM_tool_path* path = nullptr;
  const PATH_event_s* first = nullptr;
  const PATH_event_s* last = nullptr;
  double intol = 0.0;
  double outtol = 0.0;
  int decimals = 4;
};
// Links; raises PATH_kError without a path or events, or when the path is linked already.
void PATH_init_link_td(const CAM_tool_path* path, const PATH_event_s* first, const PATH_event_s* last,
                       bool lathe_listing, int decimals, double intol, double outtol);
// Removes the link; nothing when there is none.
void PATH_delete_link_td(const CAM_tool_path* path, const PATH_event_s* first, const PATH_event_s* last);
const PATH_text_link_s* PATH_ask_link_td(const CAM_tool_path* path);
int PATH_ask_link_td_count();  // links alive in this context

// The listing of a linked path as lines of text: at most four lines per
// event, in event order, each line at most 132 characters. The event of each
// line is kept, so that a line leads back to its event.
struct PATH_text_arr_s {
  std::vector<std::string> lines;
  std::vector<const PATH_event_s*> events;
  // The first line of each listed event, so that an event finds its line at
  // once: kept in one array by the event's address (no node per event, and
  // events listed in address order fill neighbouring slots).
  struct FirstLine {
    const PATH_event_s* event = nullptr;  // never null in the table: a free slot has none
    int line = 0;
    bool operator==(const FirstLine&) const = default;
  };
  struct FirstLineHome {
    std::size_t operator()(const FirstLine& entry) const { return host::AddressHome{}(entry.event); }
  };
  host::OpenSet<FirstLine, FirstLineHome> first_line;
};
inline constexpr int PATH_kMaxLinesPerEvent = 4;
// Raises PATH_kError when the path is not linked.
PATH_text_arr_s* PATH_TEXTARRAY__create_array(const CAM_tool_path* path);
void PATH_TEXTARRAY__delete_array(PATH_text_arr_s* array);
// The first line of the event in the listing; -1 for an event that has no
// line (markers) or is not of the listed path, and for a null array.
int PATH_TEXTARRAY__ask_begin_idx(const PATH_text_arr_s* array, const PATH_event_s* event);
int PATH_TEXTARRAY__ask_live_count();

// ---- material removal ------------------------------------------------------------

// The material-removal library: started once per run of the visualisation
// and closed at its end. Starting raises host::Error with the code the host
// set (3295000 and 3295001: the library cannot be loaded).
void MKTK_InitLib();
void MKTK_CloseLib();
bool MKTK_is_initialised();
// The 2D engine: whether its window can be shown (settable), and its end.
bool NCHSC_IsDisplay_supported();
void NCHSC_close();
namespace host::cam {
void fail_material_removal_start(int code);  // 0 stops failing
void set_2d_display_supported(bool supported);
int material_removal_starts();
int engine_2d_closes();
}  // namespace host::cam
