/*
 * Keeps a table of display objects, each belonging to an allocated owner, and converts device
 * vectors to model space. The table lives in one slot of the host context that the functions here
 * share. An owner has to be allocated before objects can be created under it, and freeing it
 * removes them too. Edits to the table set a changed flag, which the next work station update
 * clears and counts.
 */
#include "host/geom/display_objects.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "host/context.hpp"
#include "host/geom/display.hpp"

namespace {

// Both counters start at 1 and only go up, so a freed id isn't handed out again and 0 can mean
// that no object was created.
struct DisplayObjects {
  std::map<int, host::geom::DisplayObject> objects;
  std::set<int> owners;
  int next_owner = 1;
  int next_object = 1;
  int deferred = 0;
  bool changed = false;
  int ws_updates = 0;
};

DisplayObjects& store() { return host::context().slot<DisplayObjects>(); }

}  // namespace

int DISP_OBJ_allocate_owner_function() {
  const int owner = store().next_owner++;
  store().owners.insert(owner);
  return owner;
}

void DISP_OBJ_free_owner(int owner) {
  DisplayObjects& s = store();
  if (!s.owners.erase(owner)) return;
  std::erase_if(s.objects, [owner](const auto& entry) { return entry.second.owner == owner; });
  s.changed = true;
}

// Returns 0 for an owner that was not allocated or is already freed. Only the record's pointer is
// stored, not what it points to.
int DISP_OBJ_create_object(int owner, tag_t, int type, int shape, const void* record, int color) {
  DisplayObjects& s = store();
  if (!s.owners.count(owner)) return 0;
  host::geom::DisplayObject object;
  object.id = s.next_object++;
  object.owner = owner;
  object.type = type;
  object.shape = shape;
  object.color = color;
  object.record = record;
  s.objects[object.id] = object;
  s.changed = true;
  return object.id;
}

void DISP_OBJ_delete_objects(int count, const int* objects) {
  for (int i = 0; objects && i < count; ++i) store().changed |= store().objects.erase(objects[i]) > 0;
}

void DISP_OBJ_set_transformation(int object, const double matrix[16]) {
  auto it = store().objects.find(object);
  if (it == store().objects.end() || !matrix) return;
  std::copy(matrix, matrix + 16, it->second.transformation);
  store().changed = true;
}

bool DISP_OBJ_ask_transformation(int object, double matrix[16]) {
  auto it = store().objects.find(object);
  if (it == store().objects.end() || !matrix) return false;
  std::copy(it->second.transformation, it->second.transformation + 16, matrix);
  return true;
}

// Calls nest: after on, on, off the count is 1 and updates are still deferred. A surplus off stays
// at 0, so the next on still defers.
void DISP_OBJ_defer_display_updates(bool on) {
  int& deferred = store().deferred;
  deferred = on ? deferred + 1 : std::max(0, deferred - 1);
}

void DSS_update_ws_if_needed() {
  if (!store().changed) return;
  store().changed = false;
  ++store().ws_updates;
}

namespace host::geom {

// The pointer leads into the map itself: it survives other insertions and deletions but dangles
// once this object is deleted.
const DisplayObject* display_object(int id) {
  auto it = store().objects.find(id);
  return it == store().objects.end() ? nullptr : &it->second;
}

std::vector<int> display_objects() {
  std::vector<int> ids;
  for (const auto& [id, object] : store().objects) ids.push_back(id);
  return ids;
}

bool display_updates_deferred() { return store().deferred > 0; }
int work_station_updates() { return store().ws_updates; }

}  // namespace host::geom

DSS_xform_s* dssSpace_make_xform(int space, int vseq) {
  auto* xform = new DSS_xform_s;
  xform->space = space;
  dssSpace_update_xform(xform, vseq);
  return xform;
}

// With no active view the rows come from a default Frame.
void dssSpace_update_xform(DSS_xform_s* xform, int vseq) {
  if (!xform) return;
  xform->vseq = vseq;
  const host::geom::View* view = host::geom::active_view();
  const host::geom::Frame frame = view ? view->orientation : host::geom::Frame{};
  frame.x.to(xform->rows);
  frame.y.to(xform->rows + 3);
  frame.z.to(xform->rows + 6);
}

// Weights the rows by the device components, so device (0, 0, 1) gives rows 6 to 8, the view's z
// axis. The two arrays must not overlap, as model[0] is written before device[0] is read again.
void dssSpace_map_device_to_model(const DSS_xform_s* xform, const double device[3], double model[3]) {
  if (!xform || !device || !model) return;
  for (int i = 0; i < 3; ++i)
    model[i] = device[0] * xform->rows[i] + device[1] * xform->rows[3 + i] + device[2] * xform->rows[6 + i];
}

bool DSS_DVC_is_cgpv2() { return false; }

void MTX3_init_x_y_z(const double x[3], const double y[3], const double z[3], double matrix[9]) {
  std::copy(x, x + 3, matrix);
  std::copy(y, y + 3, matrix + 3);
  std::copy(z, z + 3, matrix + 6);
}
