// What the CAM core's tool (CUTTER, a PARAM) offers the tool dialogs beyond
// its attributes: validation and its messages, the external-library mark,
// the milling title text, the stored customised item list, the material, the
// tool workspace against the work coordinate system, the holder library and
// the machine simulation's solid display. The state the core keeps with a
// tool lives in the host context, found by the tool's tag.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/cam/items_list.hpp"
#include "host/cam/param.hpp"
#include "host/pool.hpp"

// Tool types of the core.
enum CUTTER_type_t : int {
  CUTTER_TYPE_MILL = 1,
  CUTTER_TYPE_DRILL = 2,
  CUTTER_TYPE_TURN = 3,
  CUTTER_TYPE_GROOVE = 4,
  CUTTER_TYPE_THREAD = 5,
  CUTTER_TYPE_NON_PARAMETRIC = 6,
  CUTTER_TYPE_BARREL = 7,
  CUTTER_TYPE_T_CUTTER = 8,
  CUTTER_TYPE_FORM = 9,
  CUTTER_TYPE_T_CUTTER_2 = 10,
  CUTTER_TYPE_SOLID = 11,
  CUTTER_TYPE_USER_MILL = 15,
};

// Tool attributes the dialogs read or remove.
constexpr int CUTTER_ATT_DIAMETER = 1000;
constexpr int CUTTER_ATT_FLUTES = 1017;
constexpr int CUTTER_ATT_MATERIAL = 1018;
constexpr int CUTTER_ATT_NOSE_RADIUS = 1037;
constexpr int CUTTER_ATT_INSERT_SHAPE = 1110;

// Validation: 0 for a sound tool, else the code of the first fault found.
// Milling-like tools (types 1, 2, 7, 8): diameter not positive, fewer than
// one flute, lower radius above half the diameter, flute length above the
// tool length; turning tools (3, 4, 5, 9): nose radius or insert length
// negative. Other types: 0.
constexpr int CUTTER_kBadDiameter = 1;
constexpr int CUTTER_kBadFlutes = 2;
constexpr int CUTTER_kBadNoseRadius = 3;
constexpr int CUTTER_kBadLowerRadius = 4;
constexpr int CUTTER_kBadFluteLength = 5;
constexpr int CUTTER_kBadInsertLength = 21;
int CUTTER_validate(const ZQS::PARAM* tool);
int CUTTER_validate_calls();  // host side: how often it ran in this context
// The legacy message table: the text of a validation code ("" for none).
std::string um025e(int code);
// Shows the turning message of a validation code in an error dialog
// "Turning Tool".
void CUTTER_turn_error_message(int code);

// The external-library mark: set when the tool was retrieved from an
// external library. A flag of the tool like its attributes: undoing to a
// mark set before a change of it puts it back.
bool CUTTER_ask_external_library_mark(const ZQS::PARAM* tool);
void CUTTER_set_external_library_mark(ZQS::PARAM* tool, bool on);
// Whether the host allows editing tools retrieved from a library (customer
// default "cam_edit_library_tool", on unless set to 0).
bool CP_ask_tool_allow_editing_of_library_tools();

// The title text of a milling tool's dialog ("Milling Tool-5 Parameters"
// and its siblings by subtype).
std::string CUTTER_ask_title_text(const ZQS::PARAM* tool);

// The stored customised item list (record rm503: a count, then the entries,
// record rm221 each). The core's reader makes `count` records in the pool,
// filling those the record holds and leaving the others zero, and hands the
// count on as stored; a count that is not positive gives no records.
void CUTTER_ask_custom_item_list(const ZQS::PARAM* tool, CMEM_pool_s* pool, CAM_items_list_s* list);
// Host side: the record as a file left it (its count need not match the entries).
void CUTTER_store_custom_record(ZQS::PARAM* tool, int count, std::vector<CAM_item_id_s> entries);

// Sets the tool's subtype (recorded in the undo log through the tool).
void CUTTER_set_subtype(ZQS::PARAM* tool, int subtype);
// The material text of the tool's tool record (attribute 1018).
std::string TOOL_ask_material(const ZQS::PARAM* tool);

// The workplane of the tool: orienting the WCS to it answers whether the WCS
// changed (host side: a tool with a workplane set moves the WCS there).
bool CUTTER_orient_wcs_to_workplane(const ZQS::PARAM* tool);
void CUTTER_set_workplane(ZQS::PARAM* tool, const double origin[3], const double matrix[9]);

// The tool workspace against a WCS orientation (rows of its axes): 1 they
// match, 0 they do not match, -1 the check does not apply; `mirrored` tells
// whether the tool's orientation is mirrored against the WCS. A tool set to
// mismatch matches once its workspace and the orientation given are the
// same frame.
enum CUTTER_workspace_check_t : int { CUTTER_WORKSPACE_MATCH = 1, CUTTER_WORKSPACE_MISMATCH = 0,
                                      CUTTER_WORKSPACE_NOT_APPLICABLE = -1 };
int CUTTER_check_tool_workspace(const ZQS::PARAM* tool, const double wcs[9], bool* mirrored);
// Host side: what the check answers for the tool (a tool set to mismatch
// without a workspace of its own gets the WCS turned half about its z axis).
void CUTTER_set_workspace_state(ZQS::PARAM* tool, int check, bool mirrored);

// Whether the CAM session has a holder library (host side: settable).
bool ZID_arssion_does_holder_lib_exist();
void ZID_arssion_set_holder_lib_exists(bool exists);

// The standard tracking points P1-P9 of a turning tool through its workspace:
// a P number in the tool's workspace (its orientation rows) to the P number
// of the same nose position seen in the WCS (s_w), and back (w_s). P9, the
// centre, stays; a P number outside 1-9 is answered unchanged.
int TURN_map_toolTP_s_w(const double workspace[9], int p_number);
int TURN_map_toolTP_w_s(const double workspace[9], int p_number);
// An offset (x, y) of a tracking point carried the same way: from the tool's
// workspace to the WCS (s_w) and back (w_s); not snapped to any grid.
void TURN_map_toolOffset_s_w(const double workspace[9], const double offset[2], double mapped[2]);
void TURN_map_toolOffset_w_s(const double workspace[9], const double offset[2], double mapped[2]);

// Tracking points of a milling tool: the objects of the tool's tag list
// 1060, each with its name, its offsets (1035 the distance from the tool's
// centreline, 1036 along the axis, 1034 Z) and its registers (1040 adjust,
// 1041 cutcom). A point gives its own value of one of those when it holds one.
struct CUTTER_trackpoint_s {
  std::uint32_t tag = 0;
  std::string name;
  double offsets[2] = {0.0, 0.0};
};
int CUTTER_ask_tracking_point_num(const ZQS::PARAM* tool);
std::vector<CUTTER_trackpoint_s> CUTTER_ask_mill_trackpoint_data(const ZQS::PARAM* tool);
bool CUTTER_trackpoint_gives_z_offset(std::uint32_t point);
bool CUTTER_trackpoint_gives_adjust_register(std::uint32_t point);
bool CUTTER_trackpoint_gives_cutcom_register(std::uint32_t point);

// The tracking-point display flag of the tool (1 by default: its tracking
// points are shown with it).
void CUTTER_set_tracking_point_display(ZQS::PARAM* tool, int flag);
int CUTTER_ask_tracking_point_display(const ZQS::PARAM* tool);
// The tool's current tracking point (a tag of its list 1060); 0 while none
// was made current.
std::uint32_t CUTTER_ask_current_tracking_point(const ZQS::PARAM* tool);
void CUTTER_set_current_tracking_point(ZQS::PARAM* tool, std::uint32_t point);
// The tool displays itself in the graphics window (mode 0: as the core
// draws tools); recorded in the display log as the tool's object shown.
void CUTTER_display(ZQS::PARAM* tool, int mode);

// The solid tool a replay shows moving along the path. Preparing it for the
// display makes it the tool shown (a refresh still registered for an
// earlier tool goes: one solid tool is shown at a time). Registering its
// refresh adds a display-refresh callback (DISP_add_refresh_callback) that
// draws the solid tool again after the next refresh of the whole display
// and then removes itself. A null tool does nothing.
void CUTTER_solid_init_for_display(ZQS::PARAM* tool);
void CUTTER_solid_register_refresh_cb(ZQS::PARAM* tool);
namespace host::cam {
// What the solid tool display did in this context.
struct SolidToolDisplay {
  std::vector<ZQS::PARAM*> prepared;     // tools prepared, in order
  ZQS::PARAM* registered = nullptr;      // the tool whose refresh is registered
  int registrations = 0;                 // refreshes registered
  std::vector<ZQS::PARAM*> redrawn;      // tools drawn again by a refresh, in order
};
const SolidToolDisplay& solid_tool_display();
}  // namespace host::cam

// ---- turning insert geometry and the tool's turning workspace ----------------------------

// The size of a turning insert of a shape (the insert shape codes 0-17 of
// attribute 1110) with its nose angle (radians) as cut edge length, inscribed
// circle or ANSI size. Size kinds: 0 cut edge length, 1 inscribed circle
// diameter, 2 ANSI size (the inscribed circle in eighths of an inch; lengths
// in the part's units). The triangle, square, pentagon, hexagon and
// octagon are regular, the diamonds rhombi with the nose angle and its
// supplement, the trigon a hexagon with three corners at the nose angle and
// three at 240 degrees less it, a user-defined insert a rhombus at its nose
// angle. The parallelograms, the rectangle and the round insert have no
// inscribed-circle size: every kind gives the cut edge length unchanged, as
// do another kind and a nose angle that makes no insert.
double CUTTER_convert_cut_edge_length2ic(int shape, double nose_angle, int kind, double cut_edge_length);
double CUTTER_convert_ic2cut_edge_length(int shape, double nose_angle, int kind, double size);

// The tool's workspace: the rows of its orientation matrix (the WCS's when
// the tool has no workspace of its own).
void CUTTER_ask_tool_workspace(const ZQS::PARAM* tool, double workspace[9]);
// An angle (degrees) in the plane of the work coordinate system mapped into
// the tool's workspace (w_s) and back (s_w): the direction at that angle is
// carried from one frame into the other and its angle there measured
// counter-clockwise from the x axis, in [0, 360). A workspace turned against
// the WCS shifts the angle, a mirrored one reflects it.
double TURN_map_angle_w_s(const double workspace[9], double angle);
double TURN_map_angle_s_w(const double workspace[9], double angle);
// A real angle attribute of the tool (radians, in its workspace) in degrees
// in the work coordinate system.
double CUTTER_get_angle_parameter_in_wcs(const ZQS::PARAM* tool, int attribute);
// Host side: gives the tool a workspace of its own (rows of its matrix).
void CUTTER_set_tool_workspace(ZQS::PARAM* tool, const double workspace[9]);
// An angle brought into [0, period): results within `tolerance` of the
// period or of 0 give 0.
double TURN_g2d_normalize_angle(double angle, double period, double tolerance);

// ---- the core's services of the legacy tool editor ----------------------------------------

// Resets the tool to the defaults of a type and core subtype (from 1): its
// own values of the tool data (1000-1046) go, the type and subtype are set
// and the subtype's defaults written (a turning Standard insert of nose
// radius 0.8, a Ring Type Joint groove of nose width 2 ...; the table is
// this host's). Recorded in the undo log through the tool.
void CUTTER_init_cutter(ZQS::PARAM* tool, int type, int subtype);
// The defaults of the type's first subtype.
void CUTTER_init_default(ZQS::PARAM* tool, int type);
// Whether the tool was retrieved from a library and still holds its
// reference (host::cam::take_library_values marks it so).
bool CUTTER_is_library_tool(const ZQS::PARAM* tool);
// Whether a value of the tool's attribute differs from the library tool's:
// the integer for an integer attribute, the real (within 1e-10) for a real
// or length, the text for a text. An attribute the library tool did not
// hold differs. False for a tool that is no library tool.
bool CUTTER_shall_loose_libref(const ZQS::PARAM* tool, int attribute, int int_value, double real_value,
                               const char* text);
// The tool lets go of its library: its reference (1067) and its
// external-library mark go, and it is no library tool any more.
void CUTTER_remove_libref(ZQS::PARAM* tool);
namespace ZQS {
// A temporary tool in a part, owned by the caller (delete it with
// CUTTER_delete_tool); null for no part.
struct CUTTERFactory {
  static PARAM* object(std::uint32_t part);
};
}  // namespace ZQS
// A temporary copy of a tool, as ZQS::CUTTERFactory makes temporary tools:
// its type, subtypes and every value it holds of its own; owned by the
// caller (delete it with CUTTER_delete_tool). Null for no tool.
ZQS::PARAM* CUTTER_copy_temporary(const ZQS::PARAM* tool);
namespace host::cam {
// Host side: the tool was retrieved from the library under `libref`; its
// values now are the library tool's.
void take_library_values(ZQS::PARAM* tool, const std::string& libref);
int libref_removals();
// A temporary tool the core displayed (CUTTER_display of a tool made by
// ZQS::CUTTERFactory): its type, subtype and own values, as text by attribute.
struct TemporaryToolShown {
  int type = 0;
  int subtype = 0;
  std::map<int, std::string> values;
};
const std::vector<TemporaryToolShown>& temporary_tools_shown();
// Whether a tool is a temporary one (made by ZQS::CUTTERFactory, not yet deleted).
bool is_temporary_tool(const ZQS::PARAM* tool);
void note_temporary_tool_shown(const ZQS::PARAM* tool);
}  // namespace host::cam
