// The standard tracking points of turning tools: the 3x3 figure the dialogs
// show (figure index 0-8 row by row from the upper left) against the P
// numbers 1-9 of the nose positions, also through the tool's workspace, and
// the offsets that follow a changed tracking point.
#pragma once

// The bitmap names of the figure cells, by figure index.
extern const char* const UI_TOOL_kTrackingPointBitmaps[9];

// The P number of a figure index; 9 (the centre) outside 0-8.
int UI_TOOL__TP_map_UIF2PNumber(int figure_index);
// The figure index of a P number minus 1; 4 (the centre) outside 0-8.
int UI_TOOL__TP_map_PNumber2UIF(int p_number_minus_1);
// The figure index (in WCS terms) of a P number in the tool's workspace
// (orientation rows); 4 for a P number outside 1-9.
int UI_TOOL__TP_map_tool_PNumber2UIF(const double workspace[9], int tool_p_number);
// The P number in the tool's workspace of a figure index (in WCS terms);
// an index outside 0-8 stands for the centre.
int UI_TOOL__TP_map_UIF2tool_PNumber(const double workspace[9], int figure_index);

// A tracking point moved from the figure cell `*current` to `new_index` on
// an insert of nose radius `radius`: the new cell becomes current and, when
// there are offsets and the user agrees ("Tracking Point"), the X and Y
// offsets move with the point. Nothing changes for a radius within the
// length tolerance or the same cell. Always 0.
int UI_TOOL_adjust_tracking_offsets(double radius, int new_index, int* current, double* x_offset,
                                    double* y_offset);
