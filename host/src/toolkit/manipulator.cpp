/*
 * Keeps track of the handles that are up and applies drags to them. A handle's position and axes
 * live in the caller's options record; the shared state holds only pointers to the active records
 * and a count of drags. A record is initialised, then brought up with MANIP_create_anim_object,
 * and only then can MANIP_drag move it and call its motion callbacks.
 */
#include "host/toolkit/manipulator.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/context.hpp"

namespace {

struct ManipulatorState {
  // The records belong to the callers. One freed without MANIP_destroy_anim_object would leave its
  // pointer here and still count as up.
  std::vector<const MANIP_options_s*> up;
  int drags = 0;
};

ManipulatorState& manipulator_state() { return host::context().slot<ManipulatorState>(); }

// A proper rotation: unit orthogonal rows and determinant +1, to round-off.
bool is_rotation(const double r[9]) {
  constexpr double kTolerance = 1e-9;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // The dot product of rows i and j has to be 1 for a row with itself and 0 for two different
      // rows.
      const double d = r[3 * i] * r[3 * j] + r[3 * i + 1] * r[3 * j + 1] + r[3 * i + 2] * r[3 * j + 2];
      if (std::abs(d - (i == j ? 1.0 : 0.0)) > kTolerance) return false;
    }
  const double det = r[0] * (r[4] * r[8] - r[5] * r[7]) - r[1] * (r[3] * r[8] - r[5] * r[6]) +
                     r[2] * (r[3] * r[7] - r[4] * r[6]);
  // A mirror such as diag(1, 1, -1) passes the row test but has determinant -1 and fails here. So
  // does a matrix with a NaN, which slips through the comparison above but makes this one false.
  return std::abs(det - 1.0) <= kTolerance;
}

void rotate(const double r[9], const double v[3], double out[3]) {
  // The result is built in a temporary because MANIP_drag passes the same array as input and
  // output.
  double t[3];
  for (int i = 0; i < 3; ++i) t[i] = r[3 * i] * v[0] + r[3 * i + 1] * v[1] + r[3 * i + 2] * v[2];
  std::copy(t, t + 3, out);
}

}  // namespace

void MANIP_init_options(MANIP_options_s* options) {
  if (!options) return;
  // The record leaves the list before the reset wipes its active flag; otherwise a later create
  // would enter it a second time.
  std::erase(manipulator_state().up, options);
  *options = MANIP_options_s{};
}

void MANIP_init_selection(MANIP_options_s* options) {
  if (options) options->selection_ready = true;
}

void MANIP_create_anim_object(MANIP_options_s* options) {
  // A handle already up is left alone, which keeps it in the list just once.
  if (!options || options->active) return;
  options->active = true;
  manipulator_state().up.push_back(options);
}

void MANIP_update_anim_object(MANIP_options_s* options) {
  // The handle reads its position and labels from the record when drawn.
  static_cast<void>(options);
}

void MANIP_destroy_anim_object(MANIP_options_s* options, bool flag) {
  static_cast<void>(flag);
  if (!options) return;
  options->active = false;
  std::erase(manipulator_state().up, options);
}

void MANIP_set_dialog_item(MT_item_s* item, MANIP_options_s* options) {
  MT_initialize_item(item, MT_KIND_SELECTION, "");
  options->dialog_data.options = options;
  // The item points into the options record, so that record has to stay in place for as long as
  // the item is used.
  item->manipulator = &options->dialog_data;
}

bool MANIP_drag(MANIP_options_s* options, const double rotation[9], const double translation[3], std::string* why) {
  auto refuse = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  // All the checks come before the first change, so a refused drag leaves the handle as it was and
  // is not counted.
  if (!options || !options->active) return refuse("the handle is not up in the graphics window");
  if (!is_rotation(rotation)) return refuse("the handle moves and turns rigidly: the rotation is not a rotation");
  if (!std::all_of(translation, translation + 3, [](double v) { return std::isfinite(v); }))
    return refuse("the handle moves by finite distances only");
  const double old_origin[3] = {options->origin[0], options->origin[1], options->origin[2]};
  double old_matrix[9];
  std::copy(options->matrix, options->matrix + 9, old_matrix);
  // The turn is about the coordinate origin and the translation comes after it. A quarter turn
  // about Z takes an origin of (1, 0, 0) to (0, 1, 0); a translation of (1, -1, 0) then brings it
  // back, so the handle has turned in place and `moved` stays false.
  rotate(rotation, options->origin, options->origin);
  for (int k = 0; k < 3; ++k) options->origin[k] += translation[k];
  // Rows are the axes: each turns with the handle.
  for (int row = 0; row < 3; ++row) {
    double axis[3] = {options->matrix[3 * row], options->matrix[3 * row + 1], options->matrix[3 * row + 2]};
    rotate(rotation, axis, options->matrix + 3 * row);
  }
  // What the user sees: the origin moved, the axes turned (a turn about the
  // handle's own origin moves nothing else).
  constexpr double kMoved = 1e-12;
  bool moved = false, turned = false;
  for (int k = 0; k < 3; ++k) moved = moved || std::abs(options->origin[k] - old_origin[k]) > kMoved;
  for (int k = 0; k < 9; ++k) turned = turned || std::abs(options->matrix[k] - old_matrix[k]) > kMoved;
  // A drag counts even if it changes nothing, and the done callback still runs for it.
  ++manipulator_state().drags;
  // The callbacks run after the record is fully updated, so each sees the new origin and axes;
  // translate comes before rotate, and done is last.
  if (moved && options->motion_cb[MANIP_MOTION_TRANSLATE])
    options->motion_cb[MANIP_MOTION_TRANSLATE](options, MANIP_MOTION_TRANSLATE);
  if (turned && options->motion_cb[MANIP_MOTION_ROTATE])
    options->motion_cb[MANIP_MOTION_ROTATE](options, MANIP_MOTION_ROTATE);
  if (options->motion_cb[MANIP_MOTION_DONE]) options->motion_cb[MANIP_MOTION_DONE](options, MANIP_MOTION_DONE);
  return true;
}

namespace host {
int manipulators_up() { return static_cast<int>(manipulator_state().up.size()); }
int manipulator_drag_count() { return manipulator_state().drags; }
}  // namespace host
