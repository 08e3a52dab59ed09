// The CAM core's CL display: the legacy routines that draw the CL motion of
// the current CL source file (the work area of unit 1) into a view, and the
// scratch record through which the motion of the first view is kept for the
// other views.
//
// Motion records. md0100 reads the work area's records and turns them into
// typed motion records in blocks, one block per tool path (its header's
// first integer is the tool type, 1 for a milling tool):
//   1  end of block (END-OF-PATH)
//   2  straight move: end point (GOTO/x,y,z or GODLTA/dx,dy,dz)
//   3  circular move: centre, axis, radius, end point (a CIRCLE/cx,cy,cz,
//      i,j,k,r record makes the next GOTO circular)
//   5  feed value (FEDRAT/<value>; 0 sets the rapid flag)
//   6  warning (a record beginning "WARNING")
//   22 rapid (RAPID)
//   29 tool definition: kind, second value, option, diameter, lower radius,
//      length, taper angle (from the path's tool, ed262; the customer
//      defaults of the milling tool when the setup has no such tool)
//   30 point-to-point cycle (CYCLE/<type>,v1,...,v7; CYCLE/OFF is type 1)
//   31 drill point angle (CYCLE/ANGLE,<degrees>)
//   34 path entity: 1 with the path's name at the path start, 2 at its end
// A straight move draws a line from the last point (the first move of a
// block only sets the point) and shows the tool at its end; a circular move
// an arc; a cycle is shown at the point instead of the move when the cycle
// rule holds (see clsf_replay_view).
#pragma once

#include <string>
#include <vector>

#include "host/cam/work_area.hpp"

inline constexpr int CL_BLOCK_HEADER_INTS = 18;
inline constexpr double CL_UNSET = -939.0;
inline constexpr int CL_SCRATCH_FILE_TYPE = 37;

struct CL_record_s {
  int type = 0;
  int ints[2] = {};
  double values[10] = {};
  std::string text;
};

struct CL_block_s {
  int kind = 1;  // 1 motion
  int header[CL_BLOCK_HEADER_INTS] = {};
  double values[10] = {};
  int lathe_orientation = -1;  // negative: not a lathe block
  std::vector<CL_record_s> records;
};

// The scratch file of a display (file type 37): blocks of typed records,
// written while the first view is drawn and read back for each other view.
struct CL_scratch_s {
  int type = 0;
  bool open = false;
  bool reading = false;
  std::vector<CL_block_s> blocks;
  std::size_t next_block = 0;
  std::size_t next_record = 0;
};

// The display tool.
struct CL_tool_s {
  int kind = 1;  // tool-display kind 1 or 2
  int second = 0;
  int option = 2;
  double diameter = 0.0;
  double lower_radius = 0.0;
  double length = 0.0;
  double taper = 0.0;
  double axis[3] = {0.0, 0.0, 1.0};
  double stored_axis[3] = {0.0, 0.0, 1.0};
};

// The motion-display state of one display (zeroed before use).
struct CL_display_state_s {
  int header[CL_BLOCK_HEADER_INTS] = {};
  int tool_display_kind = 1;
  int cycle_type_taken = 0;
  bool cycle_shown = false;
  int counting = 0;
  int counter = 0;
  int entity = 0;
  std::string entity_name;
  int record18 = 0;
  int flag21 = 0;
  int value15 = 0;
  int further[2] = {};
  int tool_values16 = 0;
  int tool_values33 = 0;
  int drill_int = 0;
  bool last_move_type4 = false;
};

// The motion data: the last point, the feed, the remembered vectors, the
// point-to-point cycle (type 1 none, 2-13 cycles shown at the points) and
// its seven values, the drill angle, the warning count and the rapid flag.
struct CL_motion_s {
  double point[3] = {};
  bool has_point = false;
  double feed = 0.0;
  double vectors[2][3] = {{CL_UNSET, CL_UNSET, CL_UNSET}, {CL_UNSET, CL_UNSET, CL_UNSET}};
  int cycle_type = 1;
  int cycle_word2 = 2;
  double cycle[7] = {CL_UNSET, CL_UNSET, CL_UNSET, CL_UNSET, CL_UNSET, CL_UNSET, CL_UNSET};
  bool cycle_seen = false;
  bool type5 = false;
  double drill_angle = 0.0;
  int warnings = 0;
  bool rapid = false;
  int moves = 0;
};

// Scratch file: fm01 creates it (type 37) and answers status 0; fm05 rewinds
// it for reading; fm02 closes it (its blocks are dropped). ba802 reads the
// next block header into `block` (answer 0 none left, 1 a block); ba812 reads
// the next record of the current block (answer 0 none left).
void fm01(CL_scratch_s* scratch, const int* type, int* status);
void fm05(CL_scratch_s* scratch);
void fm02(CL_scratch_s* scratch);
int ba802(CL_scratch_s* scratch, CL_block_s* block);
int ba812(CL_scratch_s* scratch, CL_record_s* record);

// Reads the work area (unit 1) from `first` through `last` (both slot 0:
// the whole file) into motion records and draws them into the view; when
// `recording` the blocks are also written to the scratch file. Answers the
// number of records drawn; 0 when the work area holds no CLSF.
int md0100(int view, const ED_handle* first, const ED_handle* last, bool recording, CL_scratch_s* scratch,
           CL_tool_s* tool, CL_display_state_s* state, CL_motion_s* motion);

// The drawing routines (also used by the replay of further views).
// dd0410: a straight move from the last point to `to` (the first move of a
// block only sets the point). dd0510: the tool at a point (its outline, a
// circle of its diameter about the axis). dd0516: the tool swept along the
// last move with `radius`. dd0513: the tool at the end of an arc. md0250: a
// point-to-point cycle shown at the point (a cross and the cycle's depth).
// dd0240: an arc about `centre` in the plane normal to `axis`, from the last
// point to `to`.
void dd0410(int view, CL_motion_s* motion, const double to[3]);
void dd0240(int view, CL_motion_s* motion, const double centre[3], const double axis[3], double radius,
            const double to[3]);
void dd0510(int view, const CL_tool_s* tool, const double point[3]);
void dd0516(int view, const CL_tool_s* tool, const double from[3], const double to[3], double radius);
void dd0513(int view, const CL_tool_s* tool, const double point[3]);
void md0250(int view, const CL_motion_s* motion, const double point[3]);
// Advances the display counter word.
void dd0530(CL_display_state_s* state);

// The customer defaults of the milling tool shown by the display (diameter,
// lower radius, length, taper angle); m6131 sets the display tool from them.
void m6131(CL_tool_s* tool);

// The CLSF display colour of the core's display data.
int CL_ask_clsf_display_color();

namespace host {
void set_clsf_display_color(int color);
// Host side: the next md0100 raises the host error of the code (as the core
// does when its display fails) instead of drawing.
void fail_next_cl_display(int code);
// Host side: how many scratch files were created in this context.
int cl_scratch_files_created();
}  // namespace host
