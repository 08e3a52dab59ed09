// The dynamic manipulator: a handle in the graphics window with an origin and
// three axes that the user drags to move and turn a coordinate system. A
// dialog shows it through a selection entry (MT_KIND_SELECTION) bound to the
// record's dialog data; while the handle is up a drag moves it by a rigid
// transform and runs the record's motion callbacks. A script drags it with
//   handle move <dx> <dy> <dz>           (along the absolute axes)
//   handle turn <x|y|z> <degrees>        (about one of the handle's own axes, at its origin)
//   handle xform <r11 .. r33> <tx ty tz> (any rigid transform, absolute)
#pragma once

#include <string>

#include "host/toolkit/items.hpp"

struct MANIP_options_s;

// Kinds of motion that run the motion callbacks: a translation, a rotation,
// and the end of every drag.
enum MANIP_motion_t : int { MANIP_MOTION_TRANSLATE = 0, MANIP_MOTION_ROTATE = 1, MANIP_MOTION_DONE = 2 };
inline constexpr int MANIP_kMotionCallbacks = 3;
using MANIP_motion_fn = void (*)(MANIP_options_s* options, int motion);

// The dialog data a manipulator's selection entry is bound to.
struct MANIP_dialog_data_s {
  MT_dialog_s* dialog = nullptr;  // the dialog the handle belongs to (set by its owner)
  MANIP_options_s* options = nullptr;
};

struct MANIP_options_s {
  // Options of the host besides the defaults: the snap angle, the handle's
  // size in pixels and whether the handle snaps.
  double real_options[1] = {0.0};
  int int_options[1] = {0};
  bool flag_options[1] = {false};
  MANIP_motion_fn motion_cb[MANIP_kMotionCallbacks] = {};
  bool selection_ready = false;  // MANIP_init_selection ran
  void* owner = nullptr;         // the caller's record, for the callbacks
  std::string axis_labels[3];
  // Position and orientation (rows x, y, z) of the handle.
  double origin[3] = {0.0, 0.0, 0.0};
  double matrix[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
  MANIP_dialog_data_s dialog_data;
  bool active = false;  // the handle is up in the graphics window
};

// Host defaults: no callbacks, no owner, the absolute frame, not up.
void MANIP_init_options(MANIP_options_s* options);
// Lets the handle be picked in the graphics window (the dialog's selection).
void MANIP_init_selection(MANIP_options_s* options);
// Puts the handle up at the record's position; MANIP_update_anim_object
// moves a handle that is up to the record's position (and labels).
void MANIP_create_anim_object(MANIP_options_s* options);
void MANIP_update_anim_object(MANIP_options_s* options);
// Takes the handle down; `flag` true when its dialog goes away too.
void MANIP_destroy_anim_object(MANIP_options_s* options, bool flag);
// Makes `item` the manipulator's entry of a dialog: a selection bound to the
// record's dialog data.
void MANIP_set_dialog_item(MT_item_s* item, MANIP_options_s* options);

// Drags a handle that is up by the rigid transform (rotation rows, then the
// translation; absolute): the origin and axes move, then the motion
// callbacks run (translation, rotation, done). False, with the reason and
// nothing changed, when the handle is not up or the transform is not rigid
// (not a proper rotation with unit orthogonal rows).
bool MANIP_drag(MANIP_options_s* options, const double rotation[9], const double translation[3], std::string* why);

namespace host {
// How many handles are up now (the display shows them).
int manipulators_up();
// Drags done in this context.
int manipulator_drag_count();
}  // namespace host
