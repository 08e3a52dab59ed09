/*
 * Lets the user make a point or a direction by picking, through a menu entry whose frame the
 * caller supplies or a toolbar whose frame is allocated here. Activating either creates a gesture
 * context and adds a prompt; a pick then reaches on_gesture or on_toolbar_gesture, passes the
 * filter, becomes a new entity and goes to the activation's callback. The frame carries the state
 * between these steps, and deactivating frees the context and drops the prompt. An active frame
 * has to stay at its address, as the context and the prompt list hold pointers to it.
 */
#include "host/toolkit/selection_menus.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/cam/facets.hpp"
#include "host/context.hpp"
#include "host/toolkit/gestures.hpp"
#include "host/toolkit/selection_record.hpp"

namespace {

// The method code is the index, so the order matters: code 3 is "End Point" here and "Along Line"
// in the table of directions.
constexpr const char* kPointMethods[] = {"Inferred Point", "Cursor Location", "Existing Point",    "End Point",
                                         "Control Point",  "Intersection",    "Arc/Ellipse Center", "Point on Curve"};
constexpr const char* kDirectionMethods[] = {"Inferred Vector",  "Two Points",   "Curve Tangent", "Along Line",
                                             "Plane Normal",     "Face Normal",  "Cylinder Axis", "Vector Components"};

// The prompts of the active selections, innermost last, with their frames.
struct PromptState {
  std::vector<std::pair<const UI_SEL_menu_frame_s*, std::string>> active;
};
PromptState& prompts() { return host::context().slot<PromptState>(); }

const char* name_in(const char* const (&names)[8], int method) {
  // A code outside 0..7 gets an empty label instead of a read past the table.
  return method >= 0 && method < 8 ? names[method] : "";
}

// Fills one option menu entry and answers the index after it, so that calls can be chained;
// without entries or a frame the index comes back unchanged. The frame is reset on the way, so
// whatever else it should hold has to be set after this call.
int add_menu(MT_item_s* entries, int index, const char* label, const int* methods, int count, const char* const (&names)[8],
             UI_SEL_menu_frame_s* frame, int directions) {
  if (!entries || !frame) return index;
  *frame = UI_SEL_menu_frame_s{};
  frame->menu_index = index;
  frame->directions = directions;
  // A negative count becomes 0 and a large one is cut to the limit, which bounds the loop over the
  // methods below.
  frame->method_count = std::clamp(count, 0, UI_SEL_kMaxMethods);
  MT_item_s& menu = entries[index];
  MT_initialize_item(&menu, MT_KIND_OPTION_MENU, label ? label : "");
  for (int k = 0; k < frame->method_count; ++k) {
    frame->methods[k] = methods[k];
    menu.options.emplace_back(name_in(names, methods[k]));
  }
  // The first method listed is the starting mode, matching a menu position of 0.
  frame->base_mode = frame->method_count > 0 ? frame->methods[0] : 0;
  // The entry keeps a pointer into the frame, so the frame must live as long as the entry is used.
  menu.int_value = &frame->menu_value;
  return index + 1;
}

// What a pick makes: a point at a picked point or the start of a picked
// line; a direction copied from a picked direction or along a picked line.
tag_t made_from(const UI_SEL_menu_frame_s& frame, tag_t picked) {
  const host::geom::Entity* e = host::geom::find(picked);
  if (!e) return NULL_TAG;
  if (e->type == ENTITY_SOLID && e->subtype == SOLID_FACE && e->surface.kind == host::geom::Surface::Kind::Cylinder) {
    // A hole's face: the centre of its top, or its axis.
    const host::geom::Surface& s = e->surface;
    // The top is the v1 end of the axis: with the origin at (0, 0, 0), the axis along Z and v1 =
    // 10 it is (0, 0, 10).
    const host::geom::Vec3 top = s.origin + s.axes.z * s.v1;
    if (!frame.directions) return host::geom::create_point(top);
    double origin[3], axis[3];
    top.to(origin);
    s.axes.z.to(axis);
    return DIRR_create_doubles(NULL_TAG, origin, axis, 0);
  }
  if (!frame.directions) {
    if (e->type == ENTITY_POINT) return POINT_create_extracted(picked, 0);
    // Faces other than cylinders end here or at the same test for directions below, and make
    // nothing.
    if (e->type != ENTITY_LINE) return NULL_TAG;
    double start[3], end[3];
    ES_ask_line_coords(picked, start, end);
    return host::geom::create_point(host::geom::Vec3::from(start));
  }
  if (e->type == ENTITY_DIRECTION) return DIRR_copy(picked, 0);
  if (e->type != ENTITY_LINE) return NULL_TAG;
  double start[3], end[3], along[3];
  ES_ask_line_coords(picked, start, end);
  // The vector runs from start to end at the line's full length: (1, 1, 0) to (4, 5, 0) gives (3,
  // 4, 0). Picking the line therefore fixes the sense of the direction.
  for (int k = 0; k < 3; ++k) along[k] = end[k] - start[k];
  return DIRR_create_doubles(NULL_TAG, start, along, 0);
}

// The pick goes to the frame's callback, which may deactivate (and so free
// this context) before it returns: nothing of the context is used after.
void on_gesture(GIT_context_s* context, int gesture, void* client) {
  auto* frame = static_cast<UI_SEL_menu_frame_s*>(client);
  SEL_list_s* list = GIT_ask_selection_list(context);
  if (gesture != GIT_GESTURE_OBJECT_PICKED || !frame || !list || list->objects.empty()) return;
  const tag_t picked = list->objects.back();
  // Emptied before the filter is asked, so a refused pick does not stay behind in the list.
  list->objects.clear();
  // A frame without a filter takes the pick here; the toolbar's handler differs and needs one.
  if (frame->filter && !frame->filter(picked, frame->filter_data)) return;
  const tag_t made = made_from(*frame, picked);
  if (made != NULL_TAG && frame->picked) frame->picked(made, frame->picked_data);
}

// The facet a pick at the cursor lands on: of the facets the view line
// (along Z) through it meets, the nearest; -1 when none.
int selection_menus_facet_at(tag_t model, const double cursor[3]) {
  const double down[3] = {0, 0, -1};
  std::vector<FACET_ray_hit_s> hits;
  FACET_intersect_with_ray(model, cursor, down, true, &hits);
  int facet = -1;
  double nearest = 0;
  // Distance counts on both sides of the cursor: parameters 5 and -3 compare as 5 and 3, so the
  // second facet wins. On a tie the first hit stays.
  for (const FACET_ray_hit_s& hit : hits)
    if (facet < 0 || std::abs(hit.parameter) < nearest) facet = hit.facet, nearest = std::abs(hit.parameter);
  return facet;
}

// A face's (u, v) at the cursor, each 0..1 over its parameter box: where the
// view line through the cursor meets the face nearest to it; the middle of
// the box when it misses.
void selection_menus_face_uv(const host::geom::Surface& surface, const double cursor[3], double uv[2]) {
  host::geom::SurfaceHit hits[8];
  const int n = host::geom::intersect_line(surface, host::geom::Vec3::from(cursor), host::geom::Vec3{0, 0, -1}, hits, 8);
  int best = -1;
  for (int i = 0; i < n; ++i)
    if (best < 0 || std::abs(hits[i].s) < std::abs(hits[best].s)) best = i;
  // A miss leaves uv as it was, so the middle of the box comes from the caller, which has to set
  // both values to 0.5 beforehand.
  if (best < 0) return;
  const double du = surface.u1 - surface.u0, dv = surface.v1 - surface.v0;
  // A hit at u = 1 on a box from 0 to 4 gives 0.25; a box of no width gives 0.5 rather than a
  // division by zero.
  uv[0] = du != 0 ? (hits[best].u - surface.u0) / du : 0.5;
  uv[1] = dv != 0 ? (hits[best].v - surface.v0) / dv : 0.5;
}

// A pick on the point toolbar: a temporary point at the cursor, with what
// was picked there kept in the frame.
void on_toolbar_gesture(GIT_context_s* context, int gesture, void* client) {
  auto* frame = static_cast<UI_SEL_menu_frame_s*>(client);
  SEL_list_s* list = GIT_ask_selection_list(context);
  if (gesture != GIT_GESTURE_OBJECT_PICKED || !frame || !list || list->objects.empty()) return;
  const tag_t picked = list->objects.back();
  list->objects.clear();
  // With record subtypes enabled, only objects of one of them are taken.
  if (frame->subtype_count > 0 &&
      std::none_of(frame->subtypes, frame->subtypes + frame->subtype_count,
                   [picked](int code) { return SEL_code_takes(code, picked); }))
    return;
  // Without a filter the toolbar takes no pick at all.
  if (!frame->filter || !frame->filter(picked, frame->filter_data)) return;
  double cursor[3];
  GIT_ask_cursor_position(context, cursor);
  const host::geom::Entity* e = host::geom::find(picked);
  // The whole record of the pick is filled in before the callback runs, so the callback can
  // already ask for it with UI_POINT_ask_selection_data.
  frame->last_object = picked;
  frame->last_type = RM_ask_entity_type(picked);
  frame->last_uv[0] = frame->last_uv[1] = 0.5;
  frame->last_facet = frame->last_type == ENTITY_FACET_MODEL ? selection_menus_facet_at(picked, cursor) : -1;
  if (e && e->type == ENTITY_SOLID && e->subtype == SOLID_FACE) selection_menus_face_uv(e->surface, cursor, frame->last_uv);
  frame->last_point = host::geom::create_point(host::geom::Vec3::from(cursor));
  if (host::geom::Entity* point = host::geom::find(frame->last_point)) point->state = ENTITY_STATE_TEMPORARY;
  if (frame->picked) frame->picked(frame->last_point, frame->picked_data);
}

struct ToolbarsShown {
  std::vector<std::pair<const UI_SEL_menu_frame_s*, std::vector<int>>> up;
};
ToolbarsShown& toolbars_shown() { return host::context().slot<ToolbarsShown>(); }

}  // namespace

UI_POINT_frame_s* UI_POINT_show_toolbar(const UI_POINT_options_s*, UI_SEL_filter_fn filter, void* filter_data,
                                        const int* methods, int count) {
  // The frame belongs to the toolbar and is released by UI_POINT_free, not by deactivating it.
  auto* frame = new UI_SEL_menu_frame_s{};
  frame->menu_index = -1;
  frame->method_count = std::clamp(count, 0, UI_SEL_kMaxMethods);
  std::vector<int> shown;
  // The methods are copied twice: into the frame, and into the list that point_toolbars_up
  // reports.
  for (int k = 0; k < frame->method_count; ++k) shown.push_back(frame->methods[k] = methods[k]);
  frame->base_mode = frame->method_count > 0 ? frame->methods[0] : 0;
  frame->filter = filter;
  frame->filter_data = filter_data;
  frame->toolbar = 1;
  frame->last_facet = -1;
  toolbars_shown().up.emplace_back(frame, std::move(shown));
  return frame;
}

int UI_POINT_activate_selection(UI_POINT_frame_s* frame, const char* cue, UI_SEL_picked_fn picked, void* client_data) {
  if (!frame || !frame->toolbar || !picked) return 1;
  // Activating an active toolbar starts it afresh with the new callback and cue, where
  // UI_SEL_activate refuses a frame that is already active.
  UI_SEL_deactivate(frame);
  frame->picked = picked;
  frame->picked_data = client_data;
  frame->context = GIT_init_context();
  GIT_register_gesture_cb(frame->context, on_toolbar_gesture, frame);
  prompts().active.emplace_back(frame, cue ? cue : "");
  return 0;
}

void UI_POINT_enable_subtypes(UI_POINT_frame_s* frame, const int* subtypes, int count) {
  if (!frame) return;
  // At most four codes are kept, so a count of 6 keeps the first four; a count of 0 lifts the
  // restriction.
  frame->subtype_count = std::clamp(count, 0, 4);
  for (int k = 0; k < frame->subtype_count; ++k) frame->subtypes[k] = subtypes[k];
}

int UI_POINT_ask_selection_data(const UI_POINT_frame_s* frame, tag_t point, UI_POINT_selection_data_s* data) {
  // Only the latest pick is remembered: asking about an earlier point answers 1 and leaves the
  // data untouched.
  if (!frame || !data || point == NULL_TAG || point != frame->last_point) return 1;
  data->object = frame->last_object;
  data->type = frame->last_type;
  data->uv[0] = frame->last_uv[0];
  data->uv[1] = frame->last_uv[1];
  data->facet = frame->last_facet;
  return 0;
}

void* UI_POINT_ask_client_data(const UI_POINT_frame_s* frame) { return frame ? frame->filter_data : nullptr; }

void UI_POINT_free(UI_POINT_frame_s* frame) {
  if (!frame || !frame->toolbar) return;
  // Deactivation comes first, while the frame still exists, because the context and the prompt
  // list refer to it. Frames not marked as a toolbar are left alone.
  UI_SEL_deactivate(frame);
  std::erase_if(toolbars_shown().up, [frame](const auto& t) { return t.first == frame; });
  delete frame;
}

const char* UI_POINT_method_name(int method) { return name_in(kPointMethods, method); }
const char* UI_DIRR_method_name(int method) { return name_in(kDirectionMethods, method); }

int UI_POINT_add_menu(MT_item_s* entries, int index, const char* label, const int* methods, int count,
                      const UI_POINT_options_s*, UI_SEL_filter_fn filter, void* filter_data, UI_POINT_frame_s* frame) {
  // The filter goes in after this call, since add_menu resets the frame and would wipe it.
  const int next = add_menu(entries, index, label, methods, count, kPointMethods, frame, 0);
  if (frame) {
    frame->filter = filter;
    frame->filter_data = filter_data;
  }
  return next;
}

int UI_DIRR_add_menu(MT_item_s* entries, int index, const char* label, const int* methods, int count,
                     const UI_DIRR_options_s*, UI_SEL_filter_fn filter, UI_DIRR_frame_s* frame) {
  const int next = add_menu(entries, index, label, methods, count, kDirectionMethods, frame, 1);
  if (frame) frame->filter = filter;
  return next;
}

// To be called after UI_DIRR_add_menu, which resets the frame and with it the filter data.
void UI_DIRR_set_filter_data(UI_DIRR_frame_s* frame, void* filter_data) {
  if (frame) frame->filter_data = filter_data;
}

void UI_POINT_set_base_mode_cb(UI_POINT_frame_s* frame, int position) {
  if (!frame) return;
  // A negative position means the one the menu last stored in the frame. With methods {3, 0, 5},
  // position 2 sets mode 5, and position 3 is out of range and changes nothing.
  const int at = position < 0 ? frame->menu_value : position;
  if (at >= 0 && at < frame->method_count) frame->base_mode = frame->methods[at];
}

int UI_DIRR_option_menu_cb(DLG_cb_data_s*, void* frame, MT_call_data_s* call) {
  if (frame && call) UI_POINT_set_base_mode_cb(static_cast<UI_SEL_menu_frame_s*>(frame), call->int_value);
  return 1;
}

int UI_SEL_activate(UI_SEL_menu_frame_s* frame, const char* prompt, UI_SEL_picked_fn picked, void* client_data) {
  // Answers 1 without touching the frame when it is already active, so the running selection keeps
  // its callback and prompt.
  if (!frame || !picked || frame->context) return 1;
  frame->picked = picked;
  frame->picked_data = client_data;
  frame->context = GIT_init_context();
  GIT_register_gesture_cb(frame->context, on_gesture, frame);
  prompts().active.emplace_back(frame, prompt ? prompt : "");
  return 0;
}

void UI_SEL_deactivate(UI_SEL_menu_frame_s* frame) {
  if (!frame || !frame->context) return;
  GIT_free_context(frame->context);
  frame->context = nullptr;
  // Removed by frame and not from the end, so selections may be ended in a different order than
  // they were begun.
  std::erase_if(prompts().active, [frame](const auto& p) { return p.first == frame; });
}

void DIRR_flip_direction(tag_t direction) {
  host::geom::Entity* e = host::geom::find(direction);
  if (!e || e->type != ENTITY_DIRECTION) return;
  // The entity is changed in place and keeps its tag, so whatever refers to that tag finds the
  // reversed vector; a second flip restores it.
  e->vector = host::geom::Vec3{-e->vector.x, -e->vector.y, -e->vector.z};
}

namespace host {
std::vector<std::vector<int>> point_toolbars_up() {
  std::vector<std::vector<int>> up;
  for (const auto& t : toolbars_shown().up) up.push_back(t.second);
  return up;
}

std::string selection_prompt() {
  const auto& active = prompts().active;
  // The innermost active selection is the last in the list, so ending it brings back the prompt of
  // the one before.
  return active.empty() ? std::string() : active.back().second;
}
}  // namespace host
