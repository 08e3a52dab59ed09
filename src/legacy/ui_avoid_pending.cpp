// Temporary: removed when the point menus land.
#include "legacy/ui_avoid_points.hpp"

// Answers 1 at once without showing a menu; the point and axis tags stay as they were, and a null
// answer is skipped.
void um_from_point_menu(const int*, int* answer, tag_t*, tag_t*) {
  if (answer) *answer = 1;
}

void um_start_point_menu(int* answer, tag_t*) {
  if (answer) *answer = 1;
}

void um_gohome_point_menu(const int*, int* answer, tag_t*, tag_t*) {
  if (answer) *answer = 1;
}

void um3024(const int*, const C_MSG_PTR*, int*, int*, double*, int* answer, tag_t*) {
  if (answer) *answer = 1;
}
