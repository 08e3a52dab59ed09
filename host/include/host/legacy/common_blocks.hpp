// The common blocks of the legacy modules: one record each, read and written
// in place through its accessor, one set per host context (a fresh context
// starts with every block zeroed). Fields are named by the roles the legacy
// modules give them; a coordinate of LEGACY_UNDEFINED means "not given".
//
// Fixed text fields are filled only through legacy_copy_text, which cuts a
// longer text at the field and always terminates it.
#pragma once

#include <cstddef>
#include <string_view>

#include "host/geom/part.hpp"
#include "host/loader.hpp"

inline constexpr double LEGACY_UNDEFINED = -939.0;
// Parameter sets of a point-to-point cycle.
inline constexpr int PT2PT_SETS = 5;

// General state of the legacy layer.
struct acom_s {
  int non_interactive = 0;  // 1: routines report by code and draw nothing
  // The work part's units as the legacy modules read them: 2 inch, 1 metric.
  // Derived from the work part (PART_ask_units) each time acom() is asked;
  // writing it changes nothing.
  int units = 0;
  int menu_state = 0;  // the menu being served (113 while postprocessing, 4 otherwise)
  int cl_mode = 0;     // 4 while a CL conversion or postprocessor run is prepared
  // The CLSF editor's words.
  int edit_kind = 0;  // 3 CL source, 4 and 5 text
  int edit_kind_copy = 0;
  int editor_exit = 0;
  int calling_command = 0;
  int direct_entry = 0;
  // The work coordinate system (absolute origin, then its 3 x 3 matrix).
  double wcs_origin[3] = {};
  double wcs_matrix[9] = {};
  double view_scale = 0.0;
  int current_color = 0;    // the colour that colour 0 stands for
  int numbering_color = 0;  // colour of point numbers
  // Replay of a tool path: its record range, the current record and the
  // warnings met.
  int record_range[2] = {};
  int current_record = 0;
  int warning_count = 0;
  int object_range[2] = {};  // range of the part's object walk
  int selection_count = 0;   // counter that the group selection clears
  int boundary_active = 0;   // set while a boundary is created
  // Curve chaining.
  tag_t chained_curve = NULL_TAG;
  int chaining_option = 0;
  double chaining_tolerance = 0.0;
  double chaining_distance = 0.0;
};

// Legacy-menu results that sub-menus leave for their caller, and the state
// of the operation being planned or edited.
struct globat_s {
  // The legacy-menu word: a sub-menu sets the back flag to make its caller
  // show itself again and the cancel flag to end it.
  int back = 0;
  int cancel = 0;
  int edit_mode = 0;  // 1 planning, 2 editing, 3 and 4 the same without generation
  int status = 0;     // 0 open, 1 accepted, 4 rejected or cancelled
  int end_of_operation = 0;
  int accepted_after_generation = 0;
  int path_generated = 0;  // set by generation, cleared when display options change
  int boundary_menu_left = 0;
  // The path name shown in menu titles.
  int path_name_length = 0;
  char path_name[133] = {};
};

// Parameters of the operation being edited.
struct globap_s {
  int operation_type = 0;  // legacy type number
  double rapid_feed = 0.0;
  double engage_feed = 0.0;
  int replay[3] = {};
  int motion_output = 0;  // 0-based
  int join_segments = 0;
  double tolerance = 0.0;
  double angle_tolerance = 0.0;
  double default_feed_rate = 0.0;
  int default_feed_unit = 0;
  double default_rapto = 0.0;
  int next_boundary_number = 0;
  // Avoidance: statuses 0 None, 1 Active, 2 Inactive (Gohome also 3 Use From
  // Point, 4 With No Parameters); axis statuses 0 not defined.
  int from_status = 0;
  double from_point[3] = {};
  int from_axis_status = 0;
  double from_axis[3] = {};
  int start_status = 0;
  double start_point[3] = {};
  int start_method = 0;
  int return_status = 0;
  double return_point[3] = {};
  int return_method = 0;
  int return_method_own = 0;
  int gohome_status = 0;
  double gohome_point[3] = {};
  int gohome_axis_status = 0;
  double gohome_axis[3] = {};
};

// Format of the current CL source and of ACL/BCL output.
struct clsave_s {
  int cl_type = 0;  // 0 CL, 1 BCL or ACL, 2 ISO
  int output_type = 0;
  int feed_rate_mode = 0;
};

// Postprocessing parameters.
struct ppcomc_s {
  FSPEC postprocessor = {};
  FSPEC input = {};
  FSPEC mdf = {};
  FSPEC nc_output = {};
  FSPEC listing_output = {};
  FSPEC input_base = {};     // the input without its extension
  int nc_output_choice = 0;  // 1-based
  int listing_choice = 0;
  int format = 0;
  int commentary = 0;
  int units_code = 0;    // 5 inches, 6 millimetres, other MDF defined
  int run_mode = 0;      // 1 and 5 wait for the postprocessor
  int cl_type_code = 0;  // 21 CL file, 96 ISO, 74 BCL/ACL
};

// Point-to-point cycle parameters, per parameter set where indexed.
struct pt2ptp_s {
  int cycle_type = 0;
  int set_count = 0;
  double step_clearance = 0.0;
  char cycle_text[20] = {};  // 19 characters
  int orientation_flag = 0;
  double orientation_value = 0.0;
  int depth_type[PT2PT_SETS] = {};
  double depth_value[PT2PT_SETS] = {};
  double feed_rate[PT2PT_SETS] = {};
  int feed_unit[PT2PT_SETS] = {};  // 1 per minute, 2 per revolution
  int dwell_flag[PT2PT_SETS] = {};
  int dwell_unit[PT2PT_SETS] = {};
  double dwell_value[PT2PT_SETS] = {};
  int increment_type[PT2PT_SETS] = {};
  double constant_increment[PT2PT_SETS] = {};
  double step_values[PT2PT_SETS][7] = {};
  int repeat_counts[PT2PT_SETS][6] = {};
  int option_flag[PT2PT_SETS] = {};
  double entrance_diameter[PT2PT_SETS] = {};
  int cam_number[PT2PT_SETS] = {};
  double rtrcto_value[PT2PT_SETS] = {};
  int rtrcto_auto[PT2PT_SETS] = {};
  double min_hole_diameter = 0.0;  // 0 or less: no limit
  double max_hole_diameter = 0.0;
  int avoid_kind = 0;  // 1 clearance plane, 2 distance
  double avoid_distance = 0.0;
  int optimisation_level = 0;
  int use_arc_axis = 0;
};

// Point-to-point work state.
struct pt2ptt_s {
  int current_set = 0;  // 1 to PT2PT_SETS
  int point_count = 0;
  int set_points[PT2PT_SETS] = {};
};

// A milling engage or retract move.
struct millgp_move_s {
  int method = 0;
  double angle[2] = {};
  double distance = 0.0;
  double normal[3] = {};  // of the plane
  double point[3] = {};   // on the plane; the engage or retract point
  double vector[3] = {};
};
// A clearance or lower limit plane.
struct millgp_plane_s {
  int status = 0;
  double point[3] = {};
  double normal[3] = {};
  int option = 0;  // clearance plane use; lower limit plane action
};

// Milling parameters of the operation being edited.
struct millgp_s {
  int tool_axis_mode = 0;
  double tool_axis[3] = {};
  int tool_axis_given = 0;
  int return_axis_option = 0;  // 0 retain last, 1 MCS (0,0,1)
  millgp_plane_s clearance_plane;
  millgp_plane_s lower_limit_plane;
  millgp_move_s engage;
  millgp_move_s retract;
};

// A turning engage or retract move.
struct lathep_move_s {
  int method = 0;
  double angle = 0.0;
  double distance = 0.0;
  double vector[2] = {};  // machine X and Y
  double circular_angle = 0.0;
  double circular_radius = 0.0;
  double point[3] = {};
};

// Turning parameters of the operation being edited.
struct lathep_s {
  int extended_methods = 0;  // 1: ten move methods
  int radial_clearance_status = 0;
  double radial_clearance[4] = {};  // a point on the line and an offset
  int axial_clearance_status = 0;
  double axial_clearance[4] = {};
  lathep_move_s engage;
  lathep_move_s retract;
};

// Turning selections: the clearance lines chosen.
struct lathet_s {
  tag_t axial_clearance_line = NULL_TAG;
  tag_t radial_clearance_line = NULL_TAG;
};

// The machining environment.
struct campe_s {
  int spindle_axis = 0;    // 0 or 1: the machine axis of the spindle
  int operation_type = 0;  // legacy type of the operation being stored
};

// The lathe coordinate system: the working plane of turning (1 XZ, 2 YZ)
// and its frame.
struct lathcs_s {
  int plane = 1;
  double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// The current edit block.
struct edblkp_s {
  tag_t object = NULL_TAG;  // the object being edited
  tag_t part = NULL_TAG;
};

// Motion data of the display.
struct mdcmt_s {
  double motion[12] = {};
  int tool_subtype = 0;
};

// Boundary creation.
struct bedat_s {
  int tool_position = 0;  // 0 on, 1 tanto
  int boundary_type = 0;  // 0 closed, 1 open
  double plane_matrix[9] = {};
  double plane_origin[3] = {};
  double tolerances[4] = {};
  int creation_data[8] = {};
};

// Pocketing.
struct pockep_s {
  int pocket_method = 0;
};

// The reference coordinate system (origin, then matrix).
struct rsyscm_s {
  double origin[3] = {};
  double matrix[9] = {};
};

acom_s& acom();
globat_s& globat();
globap_s& globap();
clsave_s& clsave();
ppcomc_s& ppcomc();
pt2ptp_s& pt2ptp();
pt2ptt_s& pt2ptt();
millgp_s& millgp();
lathep_s& lathep();
lathet_s& lathet();
campe_s& campe();
edblkp_s& edblkp();
lathcs_s& lathcs();
mdcmt_s& mdcmt();
bedat_s& bedat();
pockep_s& pockep();
rsyscm_s& rsyscm();

// Clears the legacy-menu word of globat (its back and cancel flags), as a
// dialog does before it shows so that the legacy menus it opens start clean.
void globat_clear_menu_word();

// Copies text into a fixed field of `size` characters: at most size - 1 are
// kept, the rest cut; the field is always terminated. Answers the number
// kept; a null or empty field keeps nothing.
int legacy_copy_text(char* field, std::size_t size, std::string_view text);
template <std::size_t N>
int legacy_copy_text(char (&field)[N], std::string_view text) {
  return legacy_copy_text(field, N, text);
}
// The path name of globat, cut at its field; its length follows.
void globat_set_path_name(std::string_view name);

// Gives the Gohome point of globap the From point's values when the Gohome
// status is 3 (Use From Point); for kind 1 (milling) the From tool-axis
// status and axis too. Any other Gohome status changes nothing.
void mhome(const int* kind);
