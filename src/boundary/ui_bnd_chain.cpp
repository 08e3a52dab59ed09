// The walk along a chain of connected curves (BND_chaining_curves).
#include <cmath>

#include "boundary/ui_bndman.hpp"
#include "host/error.hpp"
#include "host/geom/display.hpp"
#include "host/geom/evaluate.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/toolkit/chain_search.hpp"
#include "host/toolkit/gestures.hpp"

namespace {

constexpr unsigned kChainGestureMask = 4;
constexpr unsigned kChainOptionsRemoved = 0x100;
constexpr int kChainSearchStart = 2;
constexpr int kChainSearchKept = 3;

// A direction as the work coordinate system sees it (the rows of its matrix).
void chain_to_work(double direction[3]) {
  // The matrix is read row by row, so row r is m[3r] to m[3r + 2], and each result is the dot
  // product of one row with the direction.
  double m[9];
  WCS_ask_matrix(m);
  // The three components are copied first because the loop overwrites `direction` in place;
  // without the copies the second row would already use the new x.
  const double x = direction[0], y = direction[1], z = direction[2];
  for (int r = 0; r < 3; ++r) direction[r] = m[3 * r] * x + m[3 * r + 1] * y + m[3 * r + 2] * z;
}

}  // namespace

int BND_chaining_curves(void* context, tag_t start_curve, tag_t end_curve, const double pick_point[3],
                        int chaining_option, int selection_options, BND_chain_curve_fn procedure, void* user_data) {
  GIT_context_s* selection = GIT_init_context();
  SEL_set_options_mask(selection, static_cast<unsigned>(selection_options) & ~kChainOptionsRemoved);
  GIT_set_gesture_mask(selection, kChainGestureMask);
  SEL_load_filter_from_common(selection);
  DISP_unhighlight(start_curve);
  DISP_unhighlight(end_curve);

  // The chain leaves the start curve at the end the pick is not nearer to.
  double position[3] = {0, 0, 0}, direction[3] = {0, 0, 0}, numbers[2] = {0, 0};
  const double origin[3] = {0, 0, 0};
  const int nearer = em21(start_curve, pick_point ? pick_point : origin, nullptr);
  EVAL_curve_s data;
  // When the curve cannot be evaluated, position, direction and numbers stay zero and the walk
  // still starts from them.
  if (e7009(start_curve, &data) == 0) {
    double start[3], start_dir[3], end[3], end_dir[3];
    em23(&data, start, start_dir, end, end_dir);
    const bool from_start = nearer == 1;
    for (int i = 0; i < 3; ++i) {
      position[i] = from_start ? start[i] : end[i];
      // The start tangent points into the curve, so it is negated to lead out of it; the end
      // tangent already does.
      direction[i] = from_start ? -start_dir[i] : end_dir[i];
    }
    chain_to_work(direction);
    evcrvp(&data, numbers);
  }

  acom_s& common = acom();
  int state = kChainSearchStart;
  tag_t current = start_curve;
  while (current != NULL_TAG) {
    // Called before the test for the end curve, so the end curve is reported too; with equal start
    // and end curves it is called exactly once.
    if (procedure) procedure(context, current, numbers, user_data);
    DISP_highlight(current);
    common.chained_curve = current;
    if (current == end_curve) break;
    // The search works on copies, so that the last accepted position and direction survive a step
    // that answers state 0.
    double next_position[3] = {position[0], position[1], position[2]};
    double next_direction[3] = {direction[0], direction[1], direction[2]};
    const tag_t next = sel_ftn_next_in_chain(selection, chaining_option, common.chaining_tolerance,
                                             common.chaining_distance, current, next_position, next_direction,
                                             &state, numbers);
    if (state == 0) {
      // State 0 keeps the old position and direction, and the next search is told so by state 3.
      state = kChainSearchKept;
    } else {
      for (int i = 0; i < 3; ++i) {
        position[i] = next_position[i];
        direction[i] = next_direction[i];
      }
    }
    current = next;
  }
  SEL_free_list_quietly(selection);
  GIT_free_context(selection);
  // The error code is reset and the answer is 1 even when the walk ran out before `end_curve`.
  UC_set_error_code(0, nullptr);
  return 1;
}
