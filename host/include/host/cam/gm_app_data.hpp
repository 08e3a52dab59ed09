// Custom machining data the CAM core keeps on boundaries and their members:
// the records (their layout is the core's, passed by address), their
// initialisers and "is there anything to store" predicates, and the stores
// that put a datum on a boundary (its members ring header: `_to_list`,
// `_on_list`) or on one member (a node of that ring: `_to_item`,
// `_on_item`). A store keeps exactly what it is given until the datum is
// deleted or set again; an ask answers whether the datum is present and, when
// it is, its values.
#pragma once

#include <cstddef>
#include <cstdint>

struct RING_header_s;
struct RING_node_s;
namespace ZQS {
class PARAM;
}

inline constexpr int GM_APP_kVariableEntries = 100;
// Key of the core's custom data in the application data of a ring header or node.
inline constexpr int GM_APP_DATA_KEY = 60;

struct GM_APP_variable_entry_s {
  double position{};   // fraction of the member length from the member start
  double distance{};
  double feed_rate{};  // 0: none
  int feed_unit{};     // 0 none, 1 per minute, 2 per revolution
  int unused{};
  bool operator==(const GM_APP_variable_entry_s&) const = default;
};

struct GM_APP_variable_ofs_s {
  int position_mode{};  // 0 length, 1 percentage
  int count{};          // 0 to 100
  GM_APP_variable_entry_s entries[GM_APP_kVariableEntries]{};
  bool operator==(const GM_APP_variable_ofs_s&) const = default;
};

// A stock or offset record.
struct GM_APP_ofs_s {
  int on{};
  int method{};  // 0 Unknown, 1 General, 2 Legacy, 3 Tolerance (offset only)
  int mode{};    // 0 Unknown, 1 Constant, 2 Axial and Radial, 3 Vector and Distance, 4 Conical, 5 Variable
  double value{};         // constant value, or the distance of Vector and Distance
  int diameter{};         // 1 entered as a diameter
  std::uint32_t direction{};  // direction object of Vector and Distance
  double first_distance{};    // Axial and Radial: the axial distance
  double second_distance{};   // Axial and Radial: the radial distance
  double conical_start{};
  double conical_end{};
  GM_APP_variable_ofs_s variable{};
  bool operator==(const GM_APP_ofs_s&) const = default;
};

// A fine-finish allowance.
struct GM_APP_ffnsh_ofs_s {
  unsigned char on{};
  double value{};
  int diameter{};
  bool operator==(const GM_APP_ffnsh_ofs_s&) const = default;
};

// A corner at a member's end.
struct GM_APP_main_corner_data_s {
  int type{};  // 0 Undefined ... 7 Tangential Line
  unsigned char control_on{};
  int control_type{};  // 0 Undefined ... 11 Clear
  double value{};      // radius (round-edge controls) or distance (break-edge controls)
  double angle{};      // custom angle, radians
  unsigned char angle_on{};
  unsigned char at_next_segment{};  // the angle is measured at the next segment (0: at the current one)
  unsigned char feed_on{};          // stock corners only
  double feed_rate{};
  int feed_unit{};
  bool operator==(const GM_APP_main_corner_data_s&) const = default;
};

// A fine-finish corner at a member's end.
struct GM_APP_fine_finish_corner_data_s {
  int type{};  // 1 General, 5 Shorten Arc/Chamfer, 6 Angular Line, 7 Tangential Line
  double angle{};  // radians
  unsigned char at_next_segment{};
  unsigned char cleanup_on{};
  unsigned char automatic{};  // 1 automatic with a cleanup distance, 0 manual with an adjust distance
  double distance{};
  bool operator==(const GM_APP_fine_finish_corner_data_s&) const = default;
};

struct GM_APP_machine_data_s {
  double offset{};
  int offset_on{};
  double stock{};
  int stock_on{};
  GM_APP_ofs_s stock_data{};
  GM_APP_main_corner_data_s stock_corner{};
  GM_APP_ofs_s offset_data{};
  GM_APP_main_corner_data_s offset_corner{};
  GM_APP_ffnsh_ofs_s fine_finish_stock{};
  GM_APP_fine_finish_corner_data_s fine_finish_stock_corner{};
  GM_APP_ffnsh_ofs_s fine_finish_offset{};
  GM_APP_fine_finish_corner_data_s fine_finish_offset_corner{};
  unsigned char ignore_fine_finish_offset{};
  int cut_feed_on{};
  double cut_feed_rate{};
  int cut_feed_unit{};  // 0 none, 1 per minute, 2 per revolution
  int tool_position{};  // 0 on the boundary, 1 tanto
  int start_on{};
  std::uint32_t start_set{};
  int end_on{};
  std::uint32_t end_set{};
  int mode{};  // machining mode (5 turning)
  int tolerances_on{};
  double intol{};
  double outtol{};
  int ignore_member_per_oper{};         // 0 no, 1 ignored and neighbours extended, 2 connected linearly
  int ignore_member_per_geom_group{};   // same values
  int unused[2]{};
  void* wedm_points{};  // wire-EDM point data
  bool operator==(const GM_APP_machine_data_s&) const = default;
};

// The corners at the start of the current member.
struct GM_APP_prev_machine_corner_data_s {
  GM_APP_main_corner_data_s stock_corner{};
  GM_APP_main_corner_data_s offset_corner{};
  GM_APP_fine_finish_corner_data_s fine_finish_stock_corner{};
  GM_APP_fine_finish_corner_data_s fine_finish_offset_corner{};
  bool operator==(const GM_APP_prev_machine_corner_data_s&) const = default;
};

static_assert(sizeof(GM_APP_variable_ofs_s) == 3208);
static_assert(sizeof(GM_APP_ofs_s) == 3272 && offsetof(GM_APP_ofs_s, variable) == 64);
static_assert(sizeof(GM_APP_ffnsh_ofs_s) == 24);
static_assert(sizeof(GM_APP_main_corner_data_s) == 56 && offsetof(GM_APP_main_corner_data_s, feed_unit) == 48);
static_assert(sizeof(GM_APP_fine_finish_corner_data_s) == 32);
static_assert(sizeof(GM_APP_prev_machine_corner_data_s) == 176);
static_assert(sizeof(void*) != 8 || (sizeof(GM_APP_machine_data_s) == 6888 &&
                                     offsetof(GM_APP_machine_data_s, ignore_fine_finish_offset) == 6800 &&
                                     offsetof(GM_APP_machine_data_s, mode) == 6840 &&
                                     offsetof(GM_APP_machine_data_s, wedm_points) == 6880));

// ---- initialisers ---------------------------------------------------------------------------------
// The working machine data: every part at its initial value; with `defaults`
// the core's default tolerances (GM_APP_kDefaultTolerance) on both sides.
inline constexpr double GM_APP_kDefaultTolerance = 0.03;
void GM_APP_init_machine_data(GM_APP_machine_data_s* data, const ZQS::PARAM* object, bool defaults);
void GM_APP_init_prev_machine_corner_data(GM_APP_prev_machine_corner_data_s* corner);
void GM_APP_init_prev_machine_corner_data(GM_APP_prev_machine_corner_data_s* corner, const ZQS::PARAM* object);
void GM_APP_init_ofs_data(GM_APP_ofs_s* data);
void GM_APP_init_main_corner_data(GM_APP_main_corner_data_s* corner);
void GM_APP_init_fine_finish_ofs_data(GM_APP_ffnsh_ofs_s* data);
void GM_APP_init_fine_finish_corner_data(GM_APP_fine_finish_corner_data_s* corner);
void GM_APP_init_ignore_fine_finish_offset_data(unsigned char* flag);
void GM_APP_init_ignore_member_data(int* ignore);

// The variable table of the stock and offset records, copied out and in.
void GM_APP_machine_ask_variable_stock(const GM_APP_machine_data_s* data, GM_APP_variable_ofs_s* table);
void GM_APP_machine_set_variable_stock(GM_APP_machine_data_s* data, const GM_APP_variable_ofs_s* table);
void GM_APP_machine_ask_variable_offset(const GM_APP_machine_data_s* data, GM_APP_variable_ofs_s* table);
void GM_APP_machine_set_variable_offset(GM_APP_machine_data_s* data, const GM_APP_variable_ofs_s* table);

// ---- predicates: whether a part of the working records is to be stored ----------------------------
// A record part counts as present when it differs from what its initialiser gives.
bool GM_APP_has_stock_machine_data(const GM_APP_machine_data_s* data);
bool GM_APP_has_offset_machine_data(const GM_APP_machine_data_s* data);
bool GM_APP_has_stock_corner_machine_data(const GM_APP_machine_data_s* data);
bool GM_APP_has_offset_corner_machine_data(const GM_APP_machine_data_s* data);
bool GM_APP_has_fine_finish_stock_machine_data(const GM_APP_machine_data_s* data);
bool GM_APP_has_fine_finish_offset_machine_data(const GM_APP_machine_data_s* data);
bool GM_APP_has_fine_finish_stock_corner_machine_data(const GM_APP_machine_data_s* data);
bool GM_APP_has_fine_finish_offset_corner_machine_data(const GM_APP_machine_data_s* data);
bool GM_APP_has_ignore_fine_finish_offset_machine_data(const GM_APP_machine_data_s* data);
bool GM_APP_has_ignore_member_at_operation_level_machine_data(const GM_APP_machine_data_s* data);
bool GM_APP_has_ignore_member_at_group_level_machine_data(const GM_APP_machine_data_s* data);
bool GM_APP_has_stock_prev_corner_machine_data(const GM_APP_prev_machine_corner_data_s* corner);
bool GM_APP_has_offset_prev_corner_machine_data(const GM_APP_prev_machine_corner_data_s* corner);
bool GM_APP_has_fine_finish_stock_prev_corner_machine_data(const GM_APP_prev_machine_corner_data_s* corner);
bool GM_APP_has_fine_finish_offset_prev_corner_machine_data(const GM_APP_prev_machine_corner_data_s* corner);

// ---- boundary data (the boundary's members ring header) ------------------------------------------
void GM_APP_set_stock_to_list(RING_header_s* boundary, double stock);
bool GM_APP_ask_stock_on_list(const RING_header_s* boundary, double* stock);
void GM_APP_delete_stock_on_list(RING_header_s* boundary);
void GM_APP_set_offset_to_list(RING_header_s* boundary, double offset);
bool GM_APP_ask_offset_on_list(const RING_header_s* boundary, double* offset);
void GM_APP_delete_offset_on_list(RING_header_s* boundary);
void GM_APP_set_cut_feedrate_to_list(RING_header_s* boundary, double rate, int unit);
bool GM_APP_ask_cut_feedrate_on_list(const RING_header_s* boundary, double* rate, int* unit);
void GM_APP_delete_cut_feedrate_on_list(RING_header_s* boundary);
void GM_APP_set_tolerances_to_list(RING_header_s* boundary, double intol, double outtol);
bool GM_APP_ask_tolerances_on_list(const RING_header_s* boundary, double* intol, double* outtol);
void GM_APP_delete_tolerances_on_list(RING_header_s* boundary);
void GM_APP_set_ignore_fine_finish_offset_to_list(RING_header_s* boundary, unsigned char flag);
bool GM_APP_ask_ignore_fine_finish_offset_on_list(const RING_header_s* boundary, unsigned char* flag);
void GM_APP_delete_ignore_fine_finish_offset_on_list(RING_header_s* boundary);
void GM_APP_set_tool_position_to_list(RING_header_s* boundary, int position);
bool GM_APP_ask_tool_position_on_list(const RING_header_s* boundary, int* position);

// ---- plain member values (the boundary ring header and the member node) --------------------------
void GM_APP_set_stock_to_item(RING_header_s* boundary, RING_node_s* member, double stock);
bool GM_APP_ask_stock_on_item(const RING_header_s* boundary, const RING_node_s* member, double* stock);
void GM_APP_delete_stock_on_item(RING_header_s* boundary, RING_node_s* member);
void GM_APP_set_offset_to_item(RING_header_s* boundary, RING_node_s* member, double offset);
bool GM_APP_ask_offset_on_item(const RING_header_s* boundary, const RING_node_s* member, double* offset);
void GM_APP_delete_offset_on_item(RING_header_s* boundary, RING_node_s* member);
void GM_APP_set_cut_feedrate_to_item(RING_header_s* boundary, RING_node_s* member, double rate, int unit);
bool GM_APP_ask_cut_feedrate_on_item(const RING_header_s* boundary, const RING_node_s* member, double* rate,
                                     int* unit);
void GM_APP_delete_cut_feedrate_on_item(RING_header_s* boundary, RING_node_s* member);
void GM_APP_set_start_post_to_item(RING_header_s* boundary, RING_node_s* member, int on, std::uint32_t set);
bool GM_APP_ask_start_post_on_item(const RING_header_s* boundary, const RING_node_s* member, int* on,
                                   std::uint32_t* set);
void GM_APP_delete_start_post_on_item(RING_header_s* boundary, RING_node_s* member);
void GM_APP_set_end_post_to_item(RING_header_s* boundary, RING_node_s* member, int on, std::uint32_t set);
bool GM_APP_ask_end_post_on_item(const RING_header_s* boundary, const RING_node_s* member, int* on,
                                 std::uint32_t* set);
void GM_APP_delete_end_post_on_item(RING_header_s* boundary, RING_node_s* member);
void GM_APP_set_tool_position_to_item(RING_header_s* boundary, RING_node_s* member, int position);
bool GM_APP_ask_tool_position_on_item(const RING_header_s* boundary, const RING_node_s* member, int* position);
void GM_APP_set_tolerances_to_item(RING_header_s* boundary, RING_node_s* member, double intol, double outtol);
bool GM_APP_ask_tolerances_on_item(const RING_header_s* boundary, const RING_node_s* member, double* intol,
                                   double* outtol);

// ---- member records (set with the ring header and node, asked and deleted with the node) ---------
#define GM_APP_MEMBER_RECORD(name, type)                                                   \
  void GM_APP_set_##name##_to_item(RING_header_s* boundary, RING_node_s* member, const type* data); \
  bool GM_APP_ask_##name##_on_item(const RING_node_s* member, type* data);                \
  void GM_APP_delete_##name##_on_item(RING_node_s* member);
GM_APP_MEMBER_RECORD(stock_data, GM_APP_ofs_s)
GM_APP_MEMBER_RECORD(offset_data, GM_APP_ofs_s)
GM_APP_MEMBER_RECORD(stock_corner_data, GM_APP_main_corner_data_s)
GM_APP_MEMBER_RECORD(offset_corner_data, GM_APP_main_corner_data_s)
GM_APP_MEMBER_RECORD(fine_finish_stock_data, GM_APP_ffnsh_ofs_s)
GM_APP_MEMBER_RECORD(fine_finish_offset_data, GM_APP_ffnsh_ofs_s)
GM_APP_MEMBER_RECORD(fine_finish_stock_corner_data, GM_APP_fine_finish_corner_data_s)
GM_APP_MEMBER_RECORD(fine_finish_offset_corner_data, GM_APP_fine_finish_corner_data_s)
GM_APP_MEMBER_RECORD(ignore_fine_finish_offset, unsigned char)
GM_APP_MEMBER_RECORD(ignore_member_per_oper, int)
GM_APP_MEMBER_RECORD(ignore_member_per_geom_group, int)
#undef GM_APP_MEMBER_RECORD
// The member's stock (offset) record read where the core keeps it, null when
// the member has none: for walks over the members that read a few of its
// fields, where a copy of the whole 3 KB record per member would cost more
// than the walk.
const GM_APP_ofs_s* GM_APP_stock_data_of_item(const RING_node_s* member);
const GM_APP_ofs_s* GM_APP_offset_data_of_item(const RING_node_s* member);
// Whether the member has a stock (offset) record and it is on, read without
// reading the record: for walks over the members that ask only that.
bool GM_APP_stock_data_is_on(const RING_node_s* member);
bool GM_APP_offset_data_is_on(const RING_node_s* member);

// What the core keeps of a boundary or member folded into one machine-data
// record over `base`: every datum present replaces its part of the record
// (the writers of boundary lists keep it so).
void GM_APP_fold_list_data(const RING_header_s* boundary, GM_APP_machine_data_s* data);
void GM_APP_fold_item_data(const RING_node_s* member, GM_APP_machine_data_s* data);
// Whether a ring header or node carries any custom data.
bool GM_APP_has_any_data(const RING_header_s* boundary);
bool GM_APP_has_any_item_data(const RING_node_s* member);

namespace host::cam {
// The stock and offset records held for the members of the context's
// boundaries (those given back by a delete not counted).
std::size_t gm_app_member_records_held();
}  // namespace host::cam
