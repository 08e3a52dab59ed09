// The avoidance menu of a milling operation, "Mill Avoidance Control", and
// its clearance and lower limit plane menus. The menu loads the operation's
// avoidance attributes into the legacy blocks (globap, millgp), lets the user
// edit each item in its sub-menu and writes that item's attributes back as
// the sub-menu returns; the caller's undo mark takes them back. Every
// argument goes by address.
#pragma once

#include "host/geom/part.hpp"
#include "host/legacy/text.hpp"

// The menu on the operation (its tag). Nothing is answered: a Cancel leaves
// the cancel flag of globat set (it is cleared on entry).
void um1020(const tag_t* operation);

// A plane menu: kind 1 the clearance plane menu (um1027), kind 2 the lower
// limit plane menu (um1028). `title` is a format with one "%C" for the
// status word; status, point, normal (absolute) and option (the clearance
// plane's use, the lower limit plane's action) are edited in place. The
// answer is 0, or 1 after a Cancel; `plane` receives the tag of a plane (or,
// for a flipped lower limit plane, of a transform) made, else is left as it
// was. `operation` is the operation's tag.
void um_plane_menu(const C_MSG_PTR* title, int* status, double point[3], double normal[3], int* option,
                   const int* kind, int* answer, const tag_t* operation, tag_t* plane);
void um1027(const C_MSG_PTR* title, int* status, double point[3], double normal[3], int* option, const int* kind,
            int* answer, tag_t* plane);
void um1028(const C_MSG_PTR* title, int* status, double point[3], double normal[3], int* option, const int* kind,
            int* answer, const tag_t* operation, tag_t* plane);
