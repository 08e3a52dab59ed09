// The avoidance menu of turning operations: the four avoidance points, the
// radial and axial clearance lines, the start and return move methods and
// the avoidance geometry shown; and the check of packed pass data. They work
// on the platform's legacy blocks (globap, lathep, lathet, campe, globat,
// edblkp); every argument goes by address.
#pragma once

#include "host/geom/part.hpp"
#include "host/legacy/text.hpp"

// "Lathe Avoidance Control" for the operation of edblkp. The point menus'
// results are written into the operation's attributes as each returns; the
// move methods and clearance lines stay in the blocks. It does not clear
// globat's cancel flag: its caller does before opening it, and a set flag
// ends the menu before it shows. Every Cancel sets the flag.
void um3020();

// A clearance line's menu: `kind` 1 axial, any other value radial; `title` a
// format with one "%C" for the status word; `status` 0 None, 1 Active,
// 2 Inactive; `line` a point on the line (absolute) and its offset; the
// line's tag. `answer` 0, or 1 after a Cancel.
void um_clearance_line_menu(const int* kind, const C_MSG_PTR* title, int* status, double line[4], tag_t* line_tag,
                            int* answer);

// Draws a clearance line where the view shows it, labelled "Acl" (kind 1) or
// "Rcl" (other kinds).
void um_show_clearance_line(const int* kind, const double line[4]);

// Checks packed pass data (um3081 with `data` and `pairs`) and shows what is
// wrong in the words of the operation type (320; 340 and 350; 110, 210 and
// 260; others show nothing). `all_zero_flag` 0 lets all-zero data pass
// (status 0, no word); any other value reports it.
void um3086(const double* data, const int* pairs, const int* operation_type, const int* all_zero_flag, int* status);
