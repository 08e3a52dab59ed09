// Class ids of CAM objects and the class-based queries of parameter objects
// (tool type, operation subtype, drive method, interface class name, builder data).
#pragma once

#include <cstdint>
#include <string>

#include "host/cam/param.hpp"
#include "host/om/object_model.hpp"

// Class ids that the CAM core exports (99-119 and 150-169; builders take
// 120-129, the interface frameworks 130-139, interface components 140-149).
constexpr std::int16_t CAM_CLASS_PARAM = 99;          // parameter object (abstract)
constexpr std::int16_t CAM_CLASS_NCGRP = 100;         // group of the setup
constexpr std::int16_t CAM_CLASS_CUTTER = 101;        // tool
constexpr std::int16_t CAM_CLASS_OLDOPR = 102;        // classic operation
constexpr std::int16_t CAM_CLASS_SCOPR = 103;         // surface-contour operation
constexpr std::int16_t CAM_CLASS_GMCOP = 104;         // generic motion operation
constexpr std::int16_t CAM_CLASS_NCMCT_HEAD = 105;    // machine-tool head
constexpr std::int16_t CAM_CLASS_NCMCT_TURRET = 106;  // machine-tool turret
constexpr std::int16_t CAM_CLASS_UDOP = 107;          // user-defined operation
constexpr std::int16_t CAM_CLASS_MILL_OPER = 108;     // milling operation
constexpr std::int16_t CAM_CLASS_NCMTHD = 109;        // method group (a group of the method view)
constexpr std::int16_t CAM_CLASS_TURN_MTHD = 110;     // turning method (TURN_mthd)
constexpr std::int16_t CAM_CLASS_MEOP = 111;          // machining-element operation: stands for an operation
constexpr std::int16_t CAM_CLASS_TTDOPR = 112;        // tool-table driven operation (base class)
constexpr std::int16_t CAM_CLASS_TTD_TURN = 113;      // turning operation, derived from TTDOPR

// Classes of the setup's views: the abstract operation every operation class
// derives from, the groups of each view, and the objects groups refer to.
constexpr std::int16_t CAM_CLASS_OPR = 150;           // operation (abstract)
// The operation class as the legacy modules name it: an object is an
// operation when its class (OM_ask_class_of_tag) is this one or a subclass
// (OM_is_subclass).
constexpr int OPRClassId = CAM_CLASS_OPR;
constexpr std::int16_t CAM_CLASS_NCTASK = 151;        // program group (program order view)
constexpr std::int16_t CAM_CLASS_NCGEOM = 152;        // geometry group (geometry view)
constexpr std::int16_t CAM_CLASS_MILL_ORIENT = 153;   // machine coordinate system, a geometry group
constexpr std::int16_t CAM_CLASS_MILL_GEOM = 154;     // milling workpiece, a geometry group
constexpr std::int16_t CAM_CLASS_NCMCT = 155;         // machine tool (root of the machine tool view)
constexpr std::int16_t CAM_CLASS_NCMCT_POCKET = 156;  // pocket of a turret or magazine
constexpr std::int16_t CAM_CLASS_CUTTER_ASSM = 157;   // tool assembly
constexpr std::int16_t CAM_CLASS_NCOPTIM = 158;       // NC optimisation program (program order view)
constexpr std::int16_t CAM_CLASS_CLIPBOARD = 159;     // the setup's clipboard root
constexpr std::int16_t CAM_CLASS_UDE_SET = 160;       // event set (host/cam/events.hpp)
constexpr std::int16_t CAM_CLASS_IPW = 161;           // in-process workpiece (host/cam/path.hpp)
// Kinds of operations and groups whose commands differ: feature-based
// geometry groups, hole-making and the planar milling operations (face,
// cavity, floor-and-wall) that the feed optimisation of a program serves,
// wire-EDM and turning operations.
constexpr std::int16_t CAM_CLASS_FBM_GEOM = 162;  // feature-based geometry group, a milling workpiece
constexpr std::int16_t CAM_CLASS_HMOP = 163;      // hole-making operation
constexpr std::int16_t CAM_CLASS_PMOP_FC = 164;   // face milling operation, a milling operation
constexpr std::int16_t CAM_CLASS_PMOP_CV = 165;   // cavity milling operation, a milling operation
constexpr std::int16_t CAM_CLASS_PMOP_FB = 166;   // floor-and-wall milling operation, a milling operation
constexpr std::int16_t CAM_CLASS_WEOP = 167;      // wire-EDM operation
constexpr std::int16_t CAM_CLASS_TOPR = 168;      // turning operation
// An NC optimisation group: a program group whose operations the core
// orders to shorten the moves between them; it holds operations only.
constexpr std::int16_t CAM_CLASS_NCOPTIM_TRAV = 169;
// Turning geometry groups: the turning orientation (the lathe's coordinate
// system), the avoidance geometry and the turning feature.
constexpr std::int16_t CAM_CLASS_TURN_ORIENT = 170;
constexpr std::int16_t CAM_CLASS_TURN_AVOIDANCE = 171;
constexpr std::int16_t CAM_CLASS_TURN_FEATR = 172;
// More classes of template objects (operations, methods, geometry groups)
// that template parts may hold: the planar-milling family under PMOP, the
// user-defined, wire-EDM and turning operations, and their methods and
// geometry groups.
constexpr std::int16_t CAM_CLASS_PMOP = 177;                      // planar milling (base), a milling operation
constexpr std::int16_t CAM_CLASS_PMOP_PM = 178;                   // planar milling
constexpr std::int16_t CAM_CLASS_LMCOP = 179;                     // lathe machine-control operation
constexpr std::int16_t CAM_CLASS_MMCOP = 180;                     // mill machine-control operation
constexpr std::int16_t CAM_CLASS_WEMCOP = 181;                    // wire-EDM machine-control operation
constexpr std::int16_t CAM_CLASS_MILL_MTHD = 182;                 // milling method
constexpr std::int16_t CAM_CLASS_UDMOP = 183;                     // user-defined milling operation
constexpr std::int16_t CAM_CLASS_UDLOP = 184;                     // user-defined lathe operation
constexpr std::int16_t CAM_CLASS_UDWOP = 185;                     // user-defined wire-EDM operation
constexpr std::int16_t CAM_CLASS_PMOP_VL = 186;                   // plunge milling
constexpr std::int16_t CAM_CLASS_WEDM_EXT = 187;                  // wire-EDM external trim
constexpr std::int16_t CAM_CLASS_WEDM_FEATURE = 188;              // wire-EDM by feature
constexpr std::int16_t CAM_CLASS_WEDM_INT = 189;                  // wire-EDM internal trim
constexpr std::int16_t CAM_CLASS_WEDM_OPEN = 190;                 // wire-EDM open profile
constexpr std::int16_t CAM_CLASS_WEDM_NOCORE = 191;               // wire-EDM no core
constexpr std::int16_t CAM_CLASS_DRILL_MTHD = 192;                // drilling method
constexpr std::int16_t CAM_CLASS_WEDM_MTHD = 193;                 // wire-EDM method
constexpr std::int16_t CAM_CLASS_LATHE_MTHD = 194;                // lathe method
constexpr std::int16_t CAM_CLASS_MILL_BND = 195;                  // milling boundary geometry
constexpr std::int16_t CAM_CLASS_TROPR = 196;                     // turning rough
constexpr std::int16_t CAM_CLASS_TFOPR = 197;                     // turning finish
constexpr std::int16_t CAM_CLASS_TURN_GEOM = 198;                 // turning workpiece
constexpr std::int16_t CAM_CLASS_TURN_BND = 199;                  // turning boundary geometry
constexpr std::int16_t CAM_CLASS_TCDOPR = 200;                    // centreline drilling
constexpr std::int16_t CAM_CLASS_SETUP_OBJECT = 201;              // the setup as a template object
constexpr std::int16_t CAM_CLASS_TTMOPR = 202;                    // turning teach mode (host/cam/teach_mode.hpp)
constexpr std::int16_t CAM_CLASS_MILL_VOLUME = 203;               // milling volume, a milling workpiece
constexpr std::int16_t CAM_CLASS_PMOP_ZL = 204;                   // z-level milling
constexpr std::int16_t CAM_CLASS_MILL_AREA = 205;                 // milling area, a milling workpiece
constexpr std::int16_t CAM_CLASS_WEDM_ORIENT = 206;               // wire-EDM orientation
constexpr std::int16_t CAM_CLASS_DRILL_GEOM = 207;                // drilling geometry
constexpr std::int16_t CAM_CLASS_PMOP_PME = 208;                  // planar milling by elements
constexpr std::int16_t CAM_CLASS_PMOP_PL = 209;                   // planar profile
constexpr std::int16_t CAM_CLASS_MILL_TEXT = 210;                 // text geometry
constexpr std::int16_t CAM_CLASS_THREAD_MILLING = 211;            // thread milling, a milling operation
constexpr std::int16_t CAM_CLASS_CYLINDER_MILLING = 212;          // cylinder milling, a milling operation
constexpr std::int16_t CAM_CLASS_PMOP_VAZL = 213;                 // variable-axis z-level milling
constexpr std::int16_t CAM_CLASS_BLADE_GEOM = 214;                // blade geometry, a milling workpiece
constexpr std::int16_t CAM_CLASS_CYLINDRICAL_GEOMETRY = 215;      // cylindrical geometry, a milling workpiece
constexpr std::int16_t CAM_CLASS_FEATURE_PROCESS_GEOMETRY = 216;  // feature-process geometry, a milling workpiece
constexpr std::int16_t CAM_CLASS_PART_MATERIAL = 230;             // a part material of the work part
constexpr std::int16_t CAM_CLASS_TOOL_MATERIAL = 231;             // a tool material of the work part
constexpr std::int16_t CAM_CLASS_CUT_METHOD = 232;                // a cut method of the work part

// A tool's turning orientation (tag of a TURN_orient group).
constexpr int PARAM_ATT_TURN_ORIENTATION = 2050;

constexpr int CAM_TURRET_KIND_ATTRIBUTE = 2015;       // string attribute of turrets
// Machine-tool attributes: the number of a tool or pocket (an operation may
// hold its own), a turret's carrier, and the channel of operations and of
// turrets, pockets and tools.
constexpr int PARAM_ATT_TOOL_NUMBER = 1038;
constexpr int PARAM_ATT_CARRIER = 2010;
// A pocket's id (text), a tool's "preloaded" flag, and the machine root's
// flag that says its postprocessor lists no preloads (integers).
constexpr int PARAM_ATT_POCKET_ID = 2020;
constexpr int PARAM_ATT_TOOL_PRELOADED = 2101;
constexpr int PARAM_ATT_NO_POST_PRELOADS = 2028;
constexpr int PARAM_ATT_CHANNEL = 2033;


namespace ZQS::CamBuilder {

// A builder of the CAM core (the object behind a builder dialog).
class CamBuilder : public ZQS::OM::TaggedObject {};

}  // namespace ZQS::CamBuilder

using PARAM = ZQS::PARAM;

// The object's 16-bit object-model class id; -1 for null.
std::int16_t PARAM_ask_class_id(const PARAM* object);
// Whether the object's class is the class or derives from it (false for null).
bool CAM_is_of_class(const PARAM* object, int class_id);
// Class tests of the setup's objects (each true for the class and its subclasses).
bool NCGRP_is_group(const PARAM* object);            // any group, tools included
bool NCTASK_is_program(const PARAM* object);         // program group
bool NCMTHD_is_method(const PARAM* object);          // method group
bool NCGEOM_is_geometry(const PARAM* object);        // geometry group
bool MILL_ORIENT_is_mcs(const PARAM* object);        // machine coordinate system
bool MILL_GEOM_is_workpiece(const PARAM* object);    // milling workpiece geometry
bool CUTTER_is_tool(const PARAM* object);            // tool
bool CUTTER_is_tool_assembly(const PARAM* object);   // tool assembly
bool NCMCT_is_machine(const PARAM* object);          // machine tool
bool NCMCT_is_head(const PARAM* object);             // machine-tool head
bool NCMCT_is_turret(const PARAM* object);           // turret
bool NCMCT_is_pocket(const PARAM* object);           // pocket
bool NCOPTIM_is_program(const PARAM* object);        // NC optimisation program
bool OPR_is_turning(const PARAM* object);            // turning operation (tool-table driven)
// The object's description ("" for none); a tool's is its own description.
std::string PARAM_ask_description(const PARAM* object);
std::string CUTTER_ask_description(const PARAM* tool);
// Whether a program group is synchronized with programs of other channels.
bool NCTASK_is_synchronized(const PARAM* program);
// Whether a turret, pocket or tool was taken from a library.
bool NCMCT_is_library_object(const PARAM* object);
// The display objects the interface library keeps with tools and operations
// (null for none, and for objects of other classes).
ZQS::OM::Object* CUTTER_ask_tool_display(const PARAM* tool);
void CUTTER_set_tool_display(PARAM* tool, ZQS::OM::Object* display);
ZQS::OM::Object* OPR_ask_path_display(const PARAM* operation);
void OPR_set_path_display(PARAM* operation, ZQS::OM::Object* display);
// The parameter object of a tag; null for a tag that names none.
PARAM* CSO_ask_object_of_tag(std::uint32_t tag);
// Whether the tool is a turning tool (tool types 3, 4, 5 and 9).
bool CUTTER_is_turning_tool(const PARAM* tool);
bool TURN_ORIENT_is_orientation(const PARAM* object);  // turning orientation (and subclasses)
// Assigns a turning orientation to all its tools: the tools of the
// operations that lie below it in the geometry view get its tag in their
// turning-orientation attribute (recorded in the undo log). Answers the
// number of tools assigned; 0 for an object that is no turning orientation.
int CUTTER_AssignTurnOrientToAll(PARAM* orientation);
// An object's display operation: mode 1 draws the object (its geometry) in
// the graphics window, mode 3 takes its drawing away; any other mode
// changes nothing and answers false.
enum PARAM_display_mode_t : int { PARAM_DISPLAY_SHOW = 1, PARAM_DISPLAY_REMOVE = 3 };
bool PARAM_display(PARAM* object, int mode);
// Host side: creates a parameter object of one of the classes above.
PARAM* PARAM_create(std::int16_t class_id);
const char* PARAM_ask_ui_class_name(const PARAM* object);
int CUTTER_ask_type(const PARAM* tool);
int CUTTER_ask_subtype(const PARAM* tool);
// Profile kinds of planar milling operations (PARAM::profile_kind).
enum PARAM_profile_kind_t : int {
  PARAM_PROFILE_NONE = 0,
  PARAM_PROFILE_2D_SINGLE = 1,
  PARAM_PROFILE_DRIVE_POINT = 2,
  PARAM_PROFILE_3D_CURVE = 3,
};
// Planar milling operations (PMOP and its subclasses) by their profile: a
// single 2D profile, a profile with a drive point, a 3D curve profile.
// False for other objects.
bool PMOP_is_2d_single_profile(const PARAM* operation);
bool PMOP_is_profile_drive_point(const PARAM* operation);
bool PMOP_is_3d_curve_profile(const PARAM* operation);
// Plunge milling operations (PMOP_VL); false for other objects.
bool PMOP_is_plunge_milling(const PARAM* operation);
int OPR_ask_subtype(const PARAM* operation);
int RM_ask_entity_subtype(const PARAM* object);
// The surface-contour operation's drive method: whether it has one, whether
// its own qualifying query holds, and its type.
bool SCOPR_ask_dpm(const PARAM* operation, bool* qualifies);
int SCOPR_ask_dpm_type(const PARAM* operation);
// The surface-contour operation's cut method (PARAM::surface_contour_method).
int SCOPR_ask_method(const PARAM* operation);
// Whether the milling operation uses its tool holder (its logical 375, set
// by "Use Tool Holder"); false for other objects.
bool PMOP_ask_use_holder(const PARAM* operation);
std::string NCMCT_ask_turret_kind(const PARAM* turret);
// Builder data of the object's interface component.
bool CSO_ask_data_loaded(const PARAM* object);
void CSO_unload_data(PARAM* object);
// The machining mode of a method group (PARAM::machining_mode).
int NCMTHD_ask_machining_mode(const PARAM* method);
// The machining mode of an operation type (the template objects' subtype
// numbers among them): types 100 to 299 and 1000 to 1999 mill (1), 300 to
// 399 and 3000 to 3999 drill (3), 400 to 499 and 4000 to 4999 wire EDM (4),
// 500 to 599 and 5000 to 5999 turning (5), 600 to 699 and 2000 to 2999
// lathe (2); 0 for any other type.
int CAM_ask_machining_mode(int type);
// Runs the user exit of a user-defined operation (nothing without one).
void UDOP_run_user_exit(PARAM* operation);
