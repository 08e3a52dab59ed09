// Feature-based hole making: the representative features of an object's
// feature geometry (the features that stand for its hole set), the map
// index of a hole aspect, and showing what the features are mapped to.
#pragma once

#include "host/cam/param_fwd.hpp"

struct UI_PARAM_s;

// The map index of a hole aspect: 0 top, 1 axis, 2 depth; any other aspect
// maps to PARAM_MAP_INDEX_NONE.
enum PARAM_map_index_e : int {
  PARAM_MAP_INDEX_TOP = 0,
  PARAM_MAP_INDEX_AXIS = 1,
  PARAM_MAP_INDEX_DEPTH = 2,
  PARAM_MAP_INDEX_NONE = 7,
};

extern "C" {
// The number of representative features of the object's feature geometry
// (0 without one); when `tags` is given and the count is positive, a new
// array of their tags (std::malloc) that the caller frees (std::free),
// else *tags is null.
void UI_PARAM_ask_representative_features(ZQS::PARAM* object, int* count, unsigned int** tags);
PARAM_map_index_e UI_PARAM_ask_param_map_index(int aspect);
// Shows, temporarily, the object each representative feature is mapped to
// for the index (features with none are skipped).
void UI_PARAM_display_map_objects(ZQS::PARAM* object, PARAM_map_index_e index);
// Highlights (on) or unhighlights every representative feature of the
// dialog's object.
void UI_PARAM_highlight_rep_features(UI_PARAM_s* dialog, bool on);
}
