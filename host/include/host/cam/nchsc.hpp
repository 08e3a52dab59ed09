// The CAM core's 2D simulation engine (NCHSC_*) and its verification filter
// in a motion-filter list: the workpiece is a height field over the blank
// (one material interval per column: the removal model of
// host/cam/ipw_model.hpp), made from a blank description by the filter and
// kept by the engine until it closes (NCHSC_close) or a new filter makes
// the next one; every motion fed through the list removes material with the
// engine's tool, swept from the filter's previous motion to the motion's end.
#pragma once

#include <string>
#include <vector>

#include "host/cam/mf_list.hpp"
#include "host/cam/object_ids.hpp"
#include "host/geom/part.hpp"

struct CMEM_pool_s;
struct MKTK_model_s;

// The blank description the 2D verification is made from.
struct MF_blank_definition_data_t {
  int type = 0;                // 0 blank geometry, 1 saved IPW, 2 part offset, 3 block, 4-6 axis-based, 7
  double frame[12] = {};       // origin, X axis, Y axis, Z axis (block)
  double offsets[6] = {};      // X+, X-, Y+, Y-, Z+, Z-
  double axis[3] = {};         // axis-based types
  double second_value = 0.0;   // axis-based types
  double third_value = 0.0;    // axis-based types
  double first_value = 0.0;    // the part offset, or the first value of the axis-based types
};

// Appends the verification filter to the list and makes the engine's
// workpiece (replacing the one it had) from the blank of the operation:
//   0  the box of its blank geometry (3001; the part, 3000, without one);
//   1  the workpiece saved for it in its IPW object;
//   2  the part's box grown by first_value on every side;
//   3  the part's box measured in the block frame (absolute axes when the
//      frame has no axes), each side grown by its offset (X+ the upper X ...);
//   4-6 the part's box measured about the axis (absolute Z when zero), its
//      sides grown by first_value, its lower end by second_value and its
//      upper end by third_value.
// The grid takes `resolution` columns along the blank's longest side (1 for
// less). The part's facets join the workpiece (gouges and excess are
// measured against them). The engine's tool becomes the operation's (with
// its holder when `holder_check` is set; none without a milling shape).
// `flag`, `flags`, the tolerances and the tool offset (null: none) are kept
// for the record. Null, with the engine's
// workpiece unchanged, for a null list, operation or blank, for type 1
// without a saved workpiece, for a type outside 0-6 and for a blank of no
// volume.
RING_node_s* MF_add_hsc_verify_with_blank_data(RING_header_s* list, ZQS::PARAM* operation, CMEM_pool_s* pool,
                                               bool flag, int flags, int resolution,
                                               const MF_blank_definition_data_t* blank, double intol, double outtol,
                                               bool holder_check, const double* tool_offset);
// The engine's tool for the following motions: the milling shape of the
// tool (MKTK_tool_of_cutter; a tool without one removes nothing), with its
// holder when `holder_check` is set. The direction, offset and tolerance
// (null: none) are kept for the record.
void MF_hsc_set_tool(const ZQS::PARAM* tool, int direction, bool holder_check, const double* tool_offset,
                     const double* tolerance);
// Motions through the verification filter cut the workpiece from the
// filter's previous motion to their end; the filter answers 0 (a collision)
// when a non-cutting motion (PATH_is_non_cutting_motion_type) removes
// material or the holder meets it, else what the rest of the list answers.
// The engine's last position: the next motion starts at its record's start
// (a move the caller made, such as the one between two operations).
void NCHSC_SetLastPosFlag();
// The engine forgets the last tool position: the next motion of every
// verification filter only places the tool.
void NCHSC_ResetLastPosFlag();
// The verification filters from `first` on forget their previous motion:
// the next motion only places the tool.
void MF_clear_previous_motion(RING_node_s* first);

// The engine's tool of a static run: diameter, length (the flute length the
// holder would start at; 4 diameters for none), lower radius, taper angle
// and tip angle. The grid cuts with the diameter and lower radius (flat,
// ball or bull-nose); the angles are kept for the record. A diameter that
// is not positive removes nothing.
void NCHSC_set_static_tool(double diameter, double length, double lower_radius, double taper, double angle);
// The tool axis of the static tool (kept for the record; the grid cuts along Z).
void NCHSC_set_static_tool_axis(const double axis[3]);
// A facet body in the work part of the engine's workpiece: kind 0 the
// workpiece, 1 its gouges (column tops below the part), 2 its excess (above
// the part). NULL_TAG without a workpiece, for another kind, or when there
// are no such facets.
tag_t NCHSC_getQYFacet(int kind);
// The engine's colour `which` (1 blank, 2 part, 3 gouge, 4 excess, 5 rapid,
// 6-10 tools 1-5, 11 background) as six hexadecimal digits (RRGGBB). False,
// nothing kept, for another index or a code that is not six hex digits.
bool NCHSC_hscd_setColor(int which, const char* code);

// The engine's window (the 2D window): 0 hides it, 1 shows the workpiece
// (Display), 2 shows it against the part (Compare). Answers 0; 1 (nothing
// changes) for another mode, 2 for mode 1 or 2 when the host cannot show
// the 2D display (NCHSC_IsDisplay_supported).
int NCHSC_showWindow(int mode);
// The animation speed of the engine's window, 1 (slowest) to 10. Answers
// 0; 1 (nothing changes) for another speed.
int NCHSC_VisualizeSpeed(int speed);
// An export of the current workpiece into a new buffer (*buffer; the
// caller gives it back with MKTK_FreeExportBuffer); answers its length.
// 0 and a null buffer without a workpiece.
int NCHSC_exportIPW(unsigned char** buffer);
// The engine starts again from an exported workpiece: it becomes the
// engine's workpiece (cut by the engine's tool and by the verification
// filters already made), with the gouge and excess tolerances kept.
// `kind` is 6 (a dynamic export). Answers 0; 1 (the workpiece unchanged)
// for a null buffer, a length below 1, another kind or bytes that are not
// a whole export.
int NCHSC_initIPW_dynamic(const unsigned char* buffer, int length, int kind, double gouge_tolerance,
                          double excess_tolerance);
// Gives an export buffer back. Answers 0; 1 (nothing done) for a null
// buffer or one that is not an outstanding export (given back already).
int MKTK_FreeExportBuffer(unsigned char* buffer);
// The engine's workpiece as a removal model the caller may measure and
// join a part to: its 3D IPW (the 2D Dynamic page) and the static run's
// one-dimensional IPW (the Static page) are the same height field here.
// Null when the engine has none; the engine keeps it (until NCHSC_close or
// the next filter's workpiece).
MKTK_model_s* NCHSC_ask_3d_ipw();
MKTK_model_s* NCHSC_ask_static_ipw();
// The simulation's workpiece written as bytes into a new buffer (given
// back with MKTK_FreeExportBuffer, like an export); answers the size, 0 and
// a null buffer for a null model.
int MKTK_SaveSimModel(const MKTK_model_s* model, unsigned char** buffer);

namespace host::cam {
// The 2D window: its mode (0 hidden), how often it was shown (modes 1 and
// 2), the speed last set, and the export buffers not given back.
int engine_2d_window_mode();
int engine_2d_window_shows();
int engine_2d_speed();
int engine_2d_exports_outstanding();
// The 2D window as text, at most `most` x `most` cells from the back row
// to the front: "2D window hidden" in mode 0; in mode 1 (Display) one
// character per cell, '#' uncut, '1'-'9' tenths of the blank's height
// removed at its deepest, '.' cut through; in mode 2 (Compare) '=' on the
// part, '-' below it (a gouge), '+' above it (excess), ' ' no part under
// the cell, '.' cut through. A first line names the mode and the grid.
std::string engine_2d_window_picture(int most);
// The engine's workpiece (null: none).
const MKTK_model_s* engine_2d_workpiece();
// The engine closes (NCHSC_close): its workpiece goes.
void close_engine_2d();
// What the engine was told, oldest first, as text: "verify <type> <flags>
// <resolution> <holder>", "tool <name|none> <direction> <holder>",
// "static_tool a b c d angle", "axis x y z", "clear", "close",
// "last_position", "reset_last_position".
const std::vector<std::string>& engine_2d_calls();
// The colour code kept for `which` (empty when none).
std::string engine_2d_colour(int which);
// Motions the filters cut with and the holder hits among them.
long long engine_2d_cuts();
long long engine_2d_holder_hits();
long long engine_2d_collisions();
}  // namespace host::cam
