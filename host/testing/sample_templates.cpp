/*
 * Points the installed context's template directory variables at the sample set and registers its
 * bitmaps; the inspection variant runs the plain one first.
 */
#include "sample_templates.hpp"

#include "host/env.hpp"
#include "host/toolkit/bitmaps.hpp"

namespace host::testing {

std::string sample_template_dir(const std::string& units) {
  return std::string(CAMHOST_SAMPLE_TEMPLATE_DIR) + "/" + units;
}

void use_sample_templates() {
  host::env_set_overlay("ZQII_CAM_TEMPLATE_PART_METRIC_DIR", sample_template_dir("metric"));
  host::env_set_overlay("ZQII_CAM_TEMPLATE_PART_ENGLISH_DIR", sample_template_dir("english"));
  for (const char* bitmap : {"face_milling", "floor_wall", "program", "mill", "cavity_mill", "drilling"})
    MT_add_bitmap(bitmap);
}

void use_sample_inspection_templates() {
  use_sample_templates();
  // Must follow the call above, which sets the same variable to the plain metric directory; the
  // english one stays.
  host::env_set_overlay("ZQII_CAM_TEMPLATE_PART_METRIC_DIR", std::string(CAMHOST_SAMPLE_TEMPLATE_DIR) + "/insp");
}

}  // namespace host::testing
