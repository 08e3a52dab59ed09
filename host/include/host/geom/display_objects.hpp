// Display objects: shapes an application owns in the graphics window (drag
// handles, lines) with a record of its own and a transformation, drawn until
// deleted. Each belongs to an owner allocated first. Changes may be deferred
// and brought to the screen together. Display objects are picked with the
// selection type DISP_OBJ_SELECTION_TYPE and their display type as subtype.
#pragma once

#include <vector>

#include "host/geom/part.hpp"

inline constexpr int DISP_OBJ_SELECTION_TYPE = 149;

// A new owner (answers its number, from 1).
int DISP_OBJ_allocate_owner_function();
// Frees the owner; its objects not deleted yet go with it.
void DISP_OBJ_free_owner(int owner);
// A new object of the owner in the part, of a display type and shape (a
// drag handle type 2 shape 7, a line type 4), drawn from `record` (kept by
// the caller) in a colour (0 the default); answers its id (from 1), 0 for
// an owner not allocated.
int DISP_OBJ_create_object(int owner, tag_t part, int type, int shape, const void* record, int color);
void DISP_OBJ_delete_objects(int count, const int* objects);
// The object's transformation: 4 x 4, row-major, translation in the fourth
// column (the identity when made). Setting it on an object that does not
// exist changes nothing; asking answers false.
void DISP_OBJ_set_transformation(int object, const double matrix[16]);
bool DISP_OBJ_ask_transformation(int object, double matrix[16]);
// Display updates held back (on) and let through again (off).
void DISP_OBJ_defer_display_updates(bool on);
// Brings the work station up to date when display objects changed since.
void DSS_update_ws_if_needed();

namespace host::geom {
struct DisplayObject {
  int id = 0;
  int owner = 0;
  int type = 0;
  int shape = 0;
  int color = 0;
  const void* record = nullptr;
  double transformation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
// Null when the id names no living object.
const DisplayObject* display_object(int id);
// The living objects, by id.
std::vector<int> display_objects();
bool display_updates_deferred();
// How often the work station was brought up to date.
int work_station_updates();
}  // namespace host::geom

// ---- device transformations of views ------------------------------------------------------------
// A transformation between a view's device space (the cursor's x and y on
// the screen, in model lengths from the view's centre) and model space, by
// the view's orientation (the active view, else the top view). `space` says
// which device space (6 on a device of the second graphics pipeline, else
// 230); both map alike here.
struct DSS_xform_s {
  int space = 0;
  int vseq = 0;
  double rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // the view's x, y and towards-the-viewer axes
};
DSS_xform_s* dssSpace_make_xform(int space, int vseq);
// Takes the view's orientation again (it may have turned since).
void dssSpace_update_xform(DSS_xform_s* xform, int vseq);
// A device point (x, y, depth along the view direction) in model space.
void dssSpace_map_device_to_model(const DSS_xform_s* xform, const double device[3], double model[3]);
// Whether the display runs on the second graphics pipeline (false here).
bool DSS_DVC_is_cgpv2();
// An orientation matrix from three axes: rows x, y, z as given.
void MTX3_init_x_y_z(const double x[3], const double y[3], const double z[3], double matrix[9]);
