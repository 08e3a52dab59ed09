// Listing, display and replay of the tool paths of the current CL source
// file (CLSF): one path listed in the information window, one path or the
// whole CLSF drawn in every view of the layout with the tool shown along
// the motion. With several views the first view's motion is recorded to a
// scratch record (host/cam/cl_display.hpp) and the other views are drawn
// from it, so that every view shows the same motion.
#pragma once

#include "host/cam/cl_display.hpp"
#include "host/cam/clsf.hpp"

// Results of the record-range operations.
inline constexpr int CLSF_RANGE_DONE = 1;
inline constexpr int CLSF_RANGE_NO_WORK_AREA = 2;
inline constexpr int CLSF_RANGE_REFUSED = 3;

// Lists the path's records (true when the result is 1).
bool UI_CLSF_list_path(CLSF_t* clsf, CLSF_TP_t* path);
// Draws the path's records (true when the result is 1).
bool UI_CLSF_display_path(CLSF_t* clsf, CLSF_TP_t* path);
// The record-range operations behind them: result 1 done, 2 the CLSF work
// area did not open, 3 the listing was refused or the range is not valid
// (nothing listed or drawn).
void clsf_list_path_records(const ED_handle range[2], int* result);
void clsf_display_path_records(const ED_handle range[2], int* result);
// Draws the whole CLSF: result 1 done, 2 the work area did not open.
void replay_clsf(int* result);

// Draw modes of gt551.
inline constexpr int GT551_MODE_CLSF = 2;  // the whole CLSF
inline constexpr int GT551_MODE_PATH = 3;  // the range marked by the display of one path
// The drawing routine: every view that the selector names (-1 every view of
// the layout), in the colour, line font and line width given. Nothing is
// drawn in batch; when the work area does not open it shows " Error Gt551"
// and draws nothing.
void gt551(const int* mode, const int* view_selector, const int* colour, const int* font, const int* width);

// Draws one further view from the recorded motion; the last view reports
// the warnings counted ("%I Warnings Generated").
void clsf_replay_view(CL_scratch_s* scratch, CL_tool_s* tool, CL_display_state_s* state, CL_motion_s* motion,
                      int view, bool last_view);
