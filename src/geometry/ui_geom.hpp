// The milling geometry dialog: part, drive, check, blank, trim, cut-area,
// drive-area, wall, floor and auxiliary-floor geometry of milling operations
// picked into a CAM geometry list and edited item by item with their custom
// data (tolerances, stocks, scallop, offset, feed, gouging, loops, tool
// position, draft). Every entry point edits the caller's list in place and
// answers -2 OK, -3 Back or -4 Cancel.
#pragma once

#include "host/cam/param_fwd.hpp"

struct RING_header_s;
struct HAND_s;
struct UI_GEOM_s;
namespace ZQS::Math {
struct Vector3;
}

// Geometry kinds.
enum ui_geom_type : int {
  UI_GEOM_KIND_PART = 0,
  UI_GEOM_KIND_DRIVE = 1,
  UI_GEOM_KIND_CHECK = 2,
  UI_GEOM_KIND_BLANK = 3,
  UI_GEOM_KIND_TRIM = 4,
  UI_GEOM_KIND_CUT_AREA = 5,
  UI_GEOM_KIND_DRIVE_AREA = 6,
  UI_GEOM_KIND_WALL = 7,
  UI_GEOM_KIND_PART_BODIES = 8,
  UI_GEOM_KIND_CHECK_BODIES = 9,
  UI_GEOM_KIND_AUX_FLOOR = 10,
  UI_GEOM_KIND_FLOOR = 11,
};
inline constexpr int UI_GEOM_KIND_COUNT = 12;
// Which layout the caller's default block has (0, 3: UI_GEOM_sc_data_s; 1,
// 2: UI_GEOM_cavity_data_s) and whether the block values go back (2).
using UI_GEOM_oper_s = int;
// UI_GEOM_edit_part's choice of items: 10, 100 or any other value.
using ui_geom_option = int;

inline constexpr int UI_GEOM_ANSWER_OK = -2;
inline constexpr int UI_GEOM_ANSWER_BACK = -3;
inline constexpr int UI_GEOM_ANSWER_CANCEL = -4;

// Option mask bits (a set bit makes the item exist).
enum UI_GEOM_option_bit : int {
  UI_GEOM_OPTION_TOOL_POSITION = 0x1,
  UI_GEOM_OPTION_TOLERANCES = 0x2,
  UI_GEOM_OPTION_SCALLOPS = 0x4,
  UI_GEOM_OPTION_STOCK = 0x8,
  UI_GEOM_OPTION_FEED = 0x10,
  UI_GEOM_OPTION_DRAFT = 0x20,
  UI_GEOM_OPTION_GOUGING = 0x40,
  UI_GEOM_OPTION_LOOPS = 0x80,
  UI_GEOM_OPTION_FLIP = 0x100,
  UI_GEOM_OPTION_TOOL_POSITION_CHOICE = 0x200,
  UI_GEOM_OPTION_NEXT_ROW = 0x400,
  UI_GEOM_OPTION_TOPOLOGY = 0x800,
  UI_GEOM_OPTION_OFFSET = 0x8000,
  UI_GEOM_OPTION_AUTO_BLOCK = 0x10000,
};

// The default custom data of one list (modes 0 and 3).
struct UI_GEOM_sc_data_s {
  int gouge_action = 0;  // When Gouging choice + 1 (1 Warning, 2 Skip, 3 Retract)
  double clearance = 0.0;
  double feed = 0.0;
  int feed_unit = 0;  // 0 none, 1 per minute, 2 per revolution
  double kind_stock = 0.0;
  double initial_stock = 0.0;  // part kinds only
  double intol = 0.0;
  double outtol = 0.0;
  double scallop = 0.0;
};

// The default block of cavity milling and of the parameter items (modes 1 and 2).
struct UI_GEOM_cavity_data_s {
  double stock = 0.0;        // final stock of every kind but blank
  double blank_stock = 0.0;  // final stock of the blank
  double intol = 0.0;
  double outtol = 0.0;
  double draft = 0.0;         // radians
  double block_offset = 0.0;  // "Offset" of a blank offset from the part
  double block_sides[6] = {};  // XM+, XM-, YM+, YM-, ZM+, ZM-
  int blank_option = 0;        // 3 automatic block, 4 offset from part, else geometry
  ZQS::PARAM* blank_source = nullptr;
};

// Topology tolerances: distance and angle (degrees).
struct UI_GEOM_ctp_s {
  double distance = 0.0;
  double angle = 0.0;
};

// A caller's hook, run with the dialog context and its client pointer.
using UI_GEOM_hook_fn = void (*)(UI_GEOM_s* geom, void* client);

int UI_GEOM_edit_part(RING_header_s* list, UI_GEOM_sc_data_s* data, UI_GEOM_ctp_s* topology,
                      ZQS::Math::Vector3* vector, HAND_s* owner, ui_geom_option option, UI_GEOM_oper_s mode);
// -2 at once without a list.
int UI_GEOM_edit_drive(RING_header_s* list, double drive_value, UI_GEOM_sc_data_s* data, UI_GEOM_ctp_s* topology,
                       ZQS::Math::Vector3* vector);
int UI_GEOM_edit_check(RING_header_s* list, UI_GEOM_sc_data_s* data, UI_GEOM_ctp_s* topology,
                       ZQS::Math::Vector3* vector, HAND_s* owner);
// Hooks filled as ids 6, 12, 10, 11, 3, 4, 5 and 8, all with `client`.
int UI_GEOM_edit_cavity(RING_header_s* list, ui_geom_type kind, UI_GEOM_cavity_data_s* data,
                        UI_GEOM_ctp_s* topology, ZQS::Math::Vector3* vector, int mask, UI_GEOM_hook_fn item_current,
                        UI_GEOM_hook_fn flipped, UI_GEOM_hook_fn before_loops, UI_GEOM_hook_fn after_loops,
                        UI_GEOM_hook_fn appended, UI_GEOM_hook_fn to_edit, UI_GEOM_hook_fn to_append,
                        UI_GEOM_hook_fn accepted, void* client);
// The part and cut-area lists enable "Pre-Select".
int UI_GEOM_edit_wall_geom(RING_header_s* list, RING_header_s* part, RING_header_s* cut_area, UI_GEOM_oper_s mode,
                           void* data, UI_GEOM_ctp_s* topology, ZQS::Math::Vector3* vector, HAND_s* owner);
int UI_GEOM_edit_cutArea(RING_header_s* list, UI_GEOM_sc_data_s* data, UI_GEOM_ctp_s* topology,
                         ZQS::Math::Vector3* vector, HAND_s* owner);
int UI_GEOM_edit_floor(RING_header_s* list, UI_GEOM_sc_data_s* data, UI_GEOM_ctp_s* topology,
                       ZQS::Math::Vector3* vector, HAND_s* owner);
int UI_GEOM_edit_aux_floor(RING_header_s* list, UI_GEOM_sc_data_s* data, UI_GEOM_ctp_s* topology,
                           ZQS::Math::Vector3* vector, HAND_s* owner);
// Mode 2 over a zeroed block of its own (tolerances 0.001): what the dialog
// writes back goes nowhere.
int UI_GEOM_edit_without_app_data(RING_header_s* list, ui_geom_type kind);
int UI_GEOM_edit_with_cust_options(RING_header_s* list, ui_geom_type kind, UI_GEOM_cavity_data_s* data,
                                   UI_GEOM_ctp_s* topology, UI_GEOM_oper_s mode, ZQS::Math::Vector3* vector,
                                   int mask);

// A debug status nothing reads; the getter answers 0.
void UI_GEOM_set_debug_status(int status);
int UI_GEOM_get_debug_status();

// The option mask of UI_GEOM_edit_part's option.
int UI_GEOM_part_mask(ui_geom_option option);
