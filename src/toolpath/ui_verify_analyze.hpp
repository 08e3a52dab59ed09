// The Analyze dialog of verification: measures the in-process workpiece at a
// point the user picks on a workpiece object (or types, with Compute): the
// point and normal, the surface the tool left there, the thickness, the air
// distance outside and the excess over or gouge into the part.
#pragma once

#include "host/geom/part.hpp"

struct MKTK_model_s;

// What the verification tells about a picked object (cleared to zero before
// the context function fills it).
struct UI_VERIFY_analyze_context_s {
  MKTK_model_s* dynamic_simulation = nullptr;  // the facet model of a milling workpiece
  tag_t solid_body = NULL_TAG;                 // a workpiece body (turning)
  tag_t* part_geometry = nullptr;              // malloc'ed; the dialog frees it
  int part_geometry_count = 0;
  double transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // analysis -> display, row-major
};

using UI_VERIFY_analyze_filter_fn = bool (*)(tag_t object, void* client_data);
using UI_VERIFY_analyze_context_fn = void (*)(tag_t object, void* client_data, UI_VERIFY_analyze_context_s* context);

struct UI_VERIFY_analyze_cb_t {
  UI_VERIFY_analyze_filter_fn filter = nullptr;  // without it nothing can be picked
  void* filter_data = nullptr;
  UI_VERIFY_analyze_context_fn context = nullptr;
  void* context_data = nullptr;
};

// Runs the modal dialog; answers the toolkit's answer.
int UI_VERIFY_analyze__create_dialog(UI_VERIFY_analyze_cb_t* callbacks);

// Toolkit indices of the dialog's entries that tests and callers look at.
enum UI_VERIFY_analyze_item_t : int {
  UI_VERIFY_ANALYZE_XC = 2,
  UI_VERIFY_ANALYZE_I = 5,
  UI_VERIFY_ANALYZE_COMPUTE = 9,
  UI_VERIFY_ANALYZE_FEATURE_FIRST = 12,
  UI_VERIFY_ANALYZE_THICKNESS = 20,
  UI_VERIFY_ANALYZE_AIR = 21,
  UI_VERIFY_ANALYZE_EXCESS = 22,
  UI_VERIFY_ANALYZE_ITEM_COUNT = 25,
};
