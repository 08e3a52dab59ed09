// The callbacks of the wire-EDM point sub-dialog (the boundary-list dialog's
// From, Go Home, Thread Hole and Retract points): the destruction callback
// that deletes the point's marker, and "Info", which lists the point and
// the wire axis in the listing window.
#include "wire_edm/ui_wedm_point_cb.hpp"

#include <cstdio>

#include "geometry/ui_gm_wedm_points.hpp"
#include "host/geom/part.hpp"
#include "host/strings.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/selection.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"

namespace {
[[maybe_unused]] const bool g_point_cbs_registered =
    (UI_GM_register_wedm_point_callbacks(UI_WEDM_point_dialog_unmark_cb, UI_WEDM_point_dialog_info_cb), true);

bool wedm_cb_names_point(tag_t tag) {
  int type = 0, subtype = 0;
  return tag != NULL_TAG && RM_ask_entity_type_and_subtype(tag, &type, &subtype) == 0 && type == ENTITY_POINT;
}

void wedm_cb_write(const char* format, double value) {
  char line[64];
  std::snprintf(line, sizeof line, format, value);
  base_ListWin_OutputLine(line);
}
}  // namespace

int UI_WEDM_point_dialog_unmark_cb(DLG_cb_data_s*, void* record, MT_call_data_s*) {
  if (auto* r = static_cast<UI_WEDM_point_dialog_s*>(record)) UI_GM_delete_temp_label(&r->label);
  return 1;
}

int UI_WEDM_point_dialog_info_cb(DLG_cb_data_s*, void* record, MT_call_data_s*) {
  auto* r = static_cast<UI_WEDM_point_dialog_s*>(record);
  if (!r) return 1;
  platform::ListingDevice device;
  base_ListWin_OutputLine(platform::translate(r->cue ? r->cue : "").c_str());
  if (wedm_cb_names_point(r->point)) {
    double at[3];
    ES_ask_coordinates_of_point(r->point, at);
    wedm_cb_write("\n    X = %10.6f\n", at[0]);
    wedm_cb_write("    Y = %10.6f\n", at[1]);
    wedm_cb_write("    Z = %10.6f\n\n", at[2]);
  } else {
    base_ListWin_OutputLine("\n    Not Defined.\n");
  }
  if (r->axis_type == 2) return 1;
  base_ListWin_OutputLine("Wire Axis\n");
  if (r->wire_axis == 1 && r->direction != NULL_TAG) {
    double along[3];
    DIRR_ask_direction(r->direction, along);
    wedm_cb_write("    I = %10.6f\n", along[0]);
    wedm_cb_write("    J = %10.6f\n", along[1]);
    wedm_cb_write("    K = %10.6f\n\n", along[2]);
  } else {
    base_ListWin_OutputLine("    System Defined.\n");
  }
  return 1;
}
