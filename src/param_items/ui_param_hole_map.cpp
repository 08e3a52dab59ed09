#include "param_items/ui_param_hole_map.hpp"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "framework/ui_param.hpp"
#include "host/cam/fbm_geom.hpp"
#include "host/geom/display.hpp"

namespace {

std::vector<unsigned int> representative_features(const ZQS::PARAM* object) {
  const ZQS::FBM_geom_data* data = FBM_ask_geom_data(object);
  return data ? data->ask_representative_features(object) : std::vector<unsigned int>{};
}

}  // namespace

void UI_PARAM_ask_representative_features(ZQS::PARAM* object, int* count, unsigned int** tags) {
  const std::vector<unsigned int> features = representative_features(object);
  if (count) *count = static_cast<int>(features.size());
  if (!tags) return;
  *tags = nullptr;
  if (features.empty()) return;
  *tags = static_cast<unsigned int*>(std::malloc(features.size() * sizeof(unsigned int)));
  if (!*tags) throw std::bad_alloc();
  std::copy(features.begin(), features.end(), *tags);
}

PARAM_map_index_e UI_PARAM_ask_param_map_index(int aspect) {
  switch (aspect) {
    case 0: return PARAM_MAP_INDEX_TOP;
    case 1: return PARAM_MAP_INDEX_AXIS;
    case 2: return PARAM_MAP_INDEX_DEPTH;
    default: return PARAM_MAP_INDEX_NONE;
  }
}

void UI_PARAM_display_map_objects(ZQS::PARAM* object, PARAM_map_index_e index) {
  const ZQS::FBM_geom_data* data = FBM_ask_geom_data(object);
  if (!data) return;
  for (unsigned int feature : data->ask_representative_features(object))
    if (const tag_t mapped = data->ask_mapped_object(object, feature, index); mapped != NULL_TAG)
      SO_temp_display(mapped, -1, 0, 0);
}

void UI_PARAM_highlight_rep_features(UI_PARAM_s* dialog, bool on) {
  if (!dialog) return;
  for (unsigned int feature : representative_features(dialog->param)) {
    if (on)
      DSS_HILT_highlight_object(feature);
    else
      DSS_HILT_unhighlight_object(feature);
  }
}
