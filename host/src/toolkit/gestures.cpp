/*
 * Keeps a stack of selection contexts and delivers picks, snaps and drags to the callbacks
 * registered on the innermost one. A caller creates a context, registers its callbacks and frees
 * it when done; the host functions store an event's data in the context before calling back, so
 * that the callback can read it through the GIT_ask functions. The script functions turn text
 * operands into the same events. SEL_select_single() takes another path: it asks the driver for a
 * point and turns it into the view's axes, and map505() turns such a point back.
 */
#include "host/toolkit/gestures.hpp"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/display_objects.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/driver.hpp"
#include "host/toolkit/selection_sync.hpp"

// Each callback is stored with the client pointer handed back to it. Without a gesture callback,
// picks and snaps are still recorded here, only nobody is told.
struct GIT_context_s {
  host::GitContextState state;
  GIT_gesture_fn gesture = nullptr;
  void* gesture_client = nullptr;
  GIT_snap_dialog_fn snap_dialog = nullptr;
  void* snap_client = nullptr;
  SEL_list_s selection;
  GIT_snap_data_s snap;
  GIT_drag_filter_fn drag_filter = nullptr;
  void* drag_client = nullptr;
  int object_selection = 0;
  int gesture_state = 0;
  // The object being dragged, 0 when there is no drag; a nonzero value keeps a second drag from
  // beginning.
  int drag_handle = 0;
  double cursor[3] = {0, 0, 0};
  unsigned options_mask = 0;
};

namespace {

struct GestureState {
  // Held by pointer because callers keep the address that GIT_init_context() returns: it must not
  // move when the vector grows or another context is erased.
  std::vector<std::unique_ptr<GIT_context_s>> contexts;  // innermost last
  double kernel_scale = 1.0;
  std::vector<host::ScreenSelection> screen_selections;
};

GestureState& gestures_state() { return host::context().slot<GestureState>(); }

GIT_context_s* innermost() { return gestures_state().contexts.empty() ? nullptr : gestures_state().contexts.back().get(); }

}  // namespace

// The new context takes the events from now on, and the one before it gets them again once this
// one is freed. The state owns it; the caller holds a plain pointer.
GIT_context_s* GIT_init_context() {
  gestures_state().contexts.push_back(std::make_unique<GIT_context_s>());
  return gestures_state().contexts.back().get();
}

// Removes the context wherever it stands in the stack, not just the innermost; a null or unknown
// pointer removes nothing. Pointers from GIT_ask_selection_list() and GIT_ask_snap_data() end with
// it.
void GIT_free_context(GIT_context_s* context) {
  std::erase_if(gestures_state().contexts, [context](const auto& c) { return c.get() == context; });
}

void GIT_register_gesture_cb(GIT_context_s* context, GIT_gesture_fn fn, void* client_data) {
  if (!context) return;
  context->gesture = fn;
  context->gesture_client = client_data;
}

void GIT_set_gesture_mask(GIT_context_s* context, unsigned mask) {
  if (context) context->state.mask = mask;
}
unsigned GIT_ask_gesture_mask(const GIT_context_s* context) { return context ? context->state.mask : 0u; }
void SEL_enable_all_faces(GIT_context_s* context) {
  if (context) context->state.all_faces = true;
}
void SEL_load_maxFilter(GIT_context_s* context) {
  if (context) context->state.max_filter = true;
}
void GIT_set_snap_toolbar(GIT_context_s* context, bool on) {
  if (context) context->state.snap_toolbar = on;
}
void GIT_set_snap_dialog_data(GIT_context_s* context, GIT_snap_dialog_fn fn, void* client_data) {
  if (!context) return;
  context->snap_dialog = fn;
  context->snap_client = client_data;
}
SEL_list_s* GIT_ask_selection_list(GIT_context_s* context) { return context ? &context->selection : nullptr; }
const GIT_snap_data_s* GIT_ask_snap_data(GIT_context_s* context) { return context ? &context->snap : nullptr; }

// The filter decides whether a drag may begin: gesture_drag_begin() goes on only when it returns
// 2, and refuses when none is registered.
void GIT_register_drag_filter_cb(GIT_context_s* context, GIT_drag_filter_fn fn, void* client_data) {
  if (!context) return;
  context->drag_filter = fn;
  context->drag_client = client_data;
}
void SEL_set_object_selection(GIT_context_s* context, int selection) {
  if (context) context->object_selection = selection;
}
int GIT_ask_gesture_state(const GIT_context_s* context) { return context ? context->gesture_state : 0; }
int GIT_ask_drag_handle(const GIT_context_s* context) { return context ? context->drag_handle : 0; }
void GIT_ask_cursor_position(const GIT_context_s* context, double device[3]) {
  if (context && device) std::copy(context->cursor, context->cursor + 3, device);
}

double PX_ask_scale_factor() { return gestures_state().kernel_scale; }

namespace host {

const GitContextState* active_git_context() {
  GIT_context_s* c = innermost();
  return c ? &c->state : nullptr;
}

// The object is appended before the callback runs, so the callback finds it last in the selection
// list. Picking an object twice lists it twice, and NULL_TAG is listed but not highlighted. False
// means only that no context is open.
bool gesture_pick(tag_t object) {
  GIT_context_s* c = innermost();
  if (!c) return false;
  c->selection.objects.push_back(object);
  if (object != NULL_TAG) DISP_highlight(object);
  if (c->gesture) c->gesture(c, GIT_GESTURE_OBJECT_PICKED, c->gesture_client);
  return true;
}

bool gesture_snap(const GIT_snap_data_s& snap) {
  GIT_context_s* c = innermost();
  if (!c) return false;
  c->snap = snap;
  if (c->gesture) c->gesture(c, GIT_GESTURE_SNAP_POINT, c->gesture_client);
  return true;
}

// Needs both the toolbar switched on and a dialog registered; script_snap() reports a false result
// as a usage error.
bool gesture_point_constructor() {
  GIT_context_s* c = innermost();
  if (!c || !c->state.snap_toolbar || !c->snap_dialog) return false;
  c->snap_dialog(c, c->snap_client);
  return true;
}

namespace {
// Cursor and state are stored before the call, so that GIT_ask_cursor_position() and
// GIT_ask_gesture_state() answer for this event. A null cursor keeps the last position, as at the
// end of a drag.
void run_drag_gesture(GIT_context_s* c, int state, const std::array<double, 3>* cursor) {
  if (cursor) std::copy(cursor->begin(), cursor->end(), c->cursor);
  c->gesture_state = state;
  if (c->gesture) c->gesture(c, state, c->gesture_client);
}
}  // namespace

bool gesture_drag_begin(int object, const std::array<double, 3>& cursor) {
  GIT_context_s* c = innermost();
  const geom::DisplayObject* dragged = geom::display_object(object);
  // The filter is tested last, so it is asked only about a displayed object while no other drag is
  // running.
  if (!c || !dragged || c->drag_handle || !c->drag_filter ||
      c->drag_filter(c, DISP_OBJ_SELECTION_TYPE, dragged->type, c->drag_client) != 2)
    return false;
  // Set before the callback, which can then ask for the handle during the begin event.
  c->drag_handle = object;
  run_drag_gesture(c, GIT_GESTURE_DRAG_BEGIN, &cursor);
  return true;
}

bool gesture_drag_step(const std::array<double, 3>& cursor) {
  GIT_context_s* c = innermost();
  if (!c || !c->drag_handle) return false;
  run_drag_gesture(c, GIT_GESTURE_DRAG_STEP, &cursor);
  return true;
}

bool gesture_drag_end() {
  GIT_context_s* c = innermost();
  if (!c || !c->drag_handle) return false;
  // The callback runs while the handle is still set, so it can ask what was dragged; clearing it
  // afterwards lets the next drag begin.
  run_drag_gesture(c, GIT_GESTURE_DRAG_END, nullptr);
  c->gesture_state = 0;
  c->drag_handle = 0;
  return true;
}

// Three positions make a begin at the first, a step at the second and third, and an end at the
// third; a single position makes a begin and an end with no step.
bool gesture_drag(int object, const std::vector<std::array<double, 3>>& cursor) {
  if (cursor.empty() || !gesture_drag_begin(object, cursor.front())) return false;
  for (std::size_t i = 1; i < cursor.size(); ++i) gesture_drag_step(cursor[i]);
  return gesture_drag_end();
}

void set_kernel_scale_factor(double factor) { gestures_state().kernel_scale = factor; }

namespace {

std::vector<std::string> words_of(const std::string& operands) {
  std::istringstream in(operands);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The whole word must be a number: "1.5x" fails, though value may already hold 1.5 by then.
// from_chars also reads "inf" and "nan", so a caller that needs a finite number has to check for
// itself.
bool number_of(const std::string& word, double& value) {
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && ptr == word.data() + word.size();
}

}  // namespace

bool script_pick(const std::string& operands) {
  if (!innermost()) return false;
  const auto words = words_of(operands);
  if (words.empty()) throw UsageError("'pick' needs an object");
  // `pick <object> x y z`: the cursor was there when the user picked.
  if (words.size() == 4) {
    double at[3];
    for (int k = 0; k < 3; ++k)
      if (!number_of(words[std::size_t(k) + 1], at[k]) || !std::isfinite(at[k]))
        throw UsageError("a pick names an object and may give where: pick <name|tag> [x y z]");
    // Copied only once all three numbers are good, so a faulty pick leaves the old cursor in
    // place.
    std::copy(at, at + 3, innermost()->cursor);
  }
  gesture_pick(resolve_object(words[0]));
  return true;
}

// "7 A B 1 2 3 30" reads as type 7, objects A and B, position (1, 2, 3) and angle 30. The snap is
// delivered only after every word is accounted for, so a bad operand changes nothing in the
// context.
void script_snap(const std::string& operands) {
  if (!innermost()) throw UsageError("no selection in the graphics window takes a snap here");
  const auto words = words_of(operands);
  if (words.size() == 1 && words[0] == "constructor") {
    if (!gesture_point_constructor()) throw UsageError("the snap toolbar offers no point constructor here");
    return;
  }
  const std::string usage = "'snap' takes a snap type, one or two objects, x y z and an angle for type 7";
  double type = 0.0;
  if (words.size() < 5 || !number_of(words[0], type)) throw UsageError(usage);
  GIT_snap_data_s snap;
  snap.type = static_cast<int>(type);
  std::size_t at = 1;
  double unused = 0.0;
  // The first word that reads as a number ends the objects and starts the position, so an object
  // must be named here by a word that is not a number.
  for (int k = 0; k < 2 && at < words.size() && !number_of(words[at], unused); ++k, ++at)
    snap.objects[k] = resolve_object(words[at]);
  if (words.size() < at + 3) throw UsageError(usage);
  for (int i = 0; i < 3; ++i)
    if (!number_of(words[at + static_cast<std::size_t>(i)], snap.position[i])) throw UsageError(usage);
  at += 3;
  // The angle is optional. Moving past it here lets the next check refuse whatever words are left
  // over.
  if (at < words.size() && !number_of(words[at++], snap.angle)) throw UsageError(usage);
  if (at != words.size()) throw UsageError(usage);
  gesture_snap(snap);
}

}  // namespace host

void SEL_set_options_mask(GIT_context_s* context, unsigned mask) {
  if (context) context->options_mask = mask;
}
unsigned SEL_ask_options_mask(const GIT_context_s* context) { return context ? context->options_mask : 0u; }

// Unlike gesture_pick(), this refuses NULL_TAG and neither highlights the object nor calls the
// gesture callback.
bool SEL_add_to_list(SEL_list_s* list, const SEL_selected_object_s& object) {
  if (!list || object.tag == NULL_TAG) return false;
  list->objects.push_back(object.tag);
  return true;
}

// The outputs are written only when the driver answers with a location; any other response is
// returned as it is, with view and screen untouched. The context and view may be null, screen may
// not.
int SEL_select_single(const char* cue, const char* title, int, const SEL_single_options_s*, GIT_context_s* context,
                      SEL_view_data_s* view, double screen[3]) {
  host::ScreenSelection asked;
  asked.cue = cue ? cue : "";
  asked.title = title ? title : "";
  asked.gesture_mask = GIT_ask_gesture_mask(context);
  asked.options_mask = SEL_ask_options_mask(context);
  if (context) asked.seeded = context->selection.objects;
  // Recorded before the driver is asked, so a selection the user cancels is listed too.
  gestures_state().screen_selections.push_back(asked);
  const host::PickReply reply = host::context().driver().pick(host::PickRequest{host::PickKind::Point, asked.cue});
  if (reply.response != host::UI_RESP_LOCATION) return reply.response;
  SEL_view_data_s data;
  data.view = DSS_VIEW_ask_work_view();
  if (const host::geom::View* active = host::geom::active_view()) {
    // The view's axes become the rows of the matrix, stored row by row; with no active view the
    // matrix keeps its default.
    const host::geom::Vec3 rows[3] = {active->orientation.x, active->orientation.y, active->orientation.z};
    for (int k = 0; k < 3; ++k) {
      data.matrix[3 * k] = rows[k].x;
      data.matrix[3 * k + 1] = rows[k].y;
      data.matrix[3 * k + 2] = rows[k].z;
    }
  }
  // Each result is the point's component along one axis of the view, with no shift or scale. With
  // rows (0,1,0), (-1,0,0) and (0,0,1), the point (2,3,4) becomes (3,-2,4).
  for (int k = 0; k < 3; ++k)
    screen[k] = data.matrix[3 * k] * reply.value[0] + data.matrix[3 * k + 1] * reply.value[1] +
                data.matrix[3 * k + 2] * reply.value[2];
  if (view) *view = data;
  return 5;
}

// Multiplies by the transposed matrix, which undoes SEL_select_single() as long as the rows are
// perpendicular unit vectors: with the rows of the example there, (3,-2,4) gives (2,3,4) again.
void map505(const SEL_view_data_s* view, const double screen[3], double model[3]) {
  static const SEL_view_data_s kIdentity;
  const SEL_view_data_s& v = view ? *view : kIdentity;
  // screen and model must be different arrays, because model[0] is written before screen[0] is
  // read for the next component.
  for (int k = 0; k < 3; ++k)
    model[k] = v.matrix[k] * screen[0] + v.matrix[3 + k] * screen[1] + v.matrix[6 + k] * screen[2];
}

namespace host {
// The live list, oldest first; a later SEL_select_single() may move its entries, so copy one that
// has to be kept.
const std::vector<ScreenSelection>& screen_selections() { return gestures_state().screen_selections; }
}  // namespace host
