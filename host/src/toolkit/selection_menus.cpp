#include "host/toolkit/selection_menus.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "host/context.hpp"
#include "host/toolkit/gestures.hpp"

namespace {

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
  return method >= 0 && method < 8 ? names[method] : "";
}

int add_menu(MT_item_s* entries, int index, const char* label, const int* methods, int count, const char* const (&names)[8],
             UI_SEL_menu_frame_s* frame, int directions) {
  if (!entries || !frame) return index;
  *frame = UI_SEL_menu_frame_s{};
  frame->menu_index = index;
  frame->directions = directions;
  frame->method_count = std::clamp(count, 0, UI_SEL_kMaxMethods);
  MT_item_s& menu = entries[index];
  MT_initialize_item(&menu, MT_KIND_OPTION_MENU, label ? label : "");
  for (int k = 0; k < frame->method_count; ++k) {
    frame->methods[k] = methods[k];
    menu.options.emplace_back(name_in(names, methods[k]));
  }
  frame->base_mode = frame->method_count > 0 ? frame->methods[0] : 0;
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
    const host::geom::Vec3 top = s.origin + s.axes.z * s.v1;
    if (!frame.directions) return host::geom::create_point(top);
    double origin[3], axis[3];
    top.to(origin);
    s.axes.z.to(axis);
    return DIRR_create_doubles(NULL_TAG, origin, axis, 0);
  }
  if (!frame.directions) {
    if (e->type == ENTITY_POINT) return POINT_create_extracted(picked, 0);
    if (e->type != ENTITY_LINE) return NULL_TAG;
    double start[3], end[3];
    ES_ask_line_coords(picked, start, end);
    return host::geom::create_point(host::geom::Vec3::from(start));
  }
  if (e->type == ENTITY_DIRECTION) return DIRR_copy(picked, 0);
  if (e->type != ENTITY_LINE) return NULL_TAG;
  double start[3], end[3], along[3];
  ES_ask_line_coords(picked, start, end);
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
  list->objects.clear();
  if (frame->filter && !frame->filter(picked, frame->filter_data)) return;
  const tag_t made = made_from(*frame, picked);
  if (made != NULL_TAG && frame->picked) frame->picked(made, frame->picked_data);
}

}  // namespace

const char* UI_POINT_method_name(int method) { return name_in(kPointMethods, method); }
const char* UI_DIRR_method_name(int method) { return name_in(kDirectionMethods, method); }

int UI_POINT_add_menu(MT_item_s* entries, int index, const char* label, const int* methods, int count,
                      const UI_POINT_options_s*, UI_SEL_filter_fn filter, void* filter_data, UI_POINT_frame_s* frame) {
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

void UI_DIRR_set_filter_data(UI_DIRR_frame_s* frame, void* filter_data) {
  if (frame) frame->filter_data = filter_data;
}

void UI_POINT_set_base_mode_cb(UI_POINT_frame_s* frame, int position) {
  if (!frame) return;
  const int at = position < 0 ? frame->menu_value : position;
  if (at >= 0 && at < frame->method_count) frame->base_mode = frame->methods[at];
}

int UI_DIRR_option_menu_cb(DLG_cb_data_s*, void* frame, MT_call_data_s* call) {
  if (frame && call) UI_POINT_set_base_mode_cb(static_cast<UI_SEL_menu_frame_s*>(frame), call->int_value);
  return 1;
}

int UI_SEL_activate(UI_SEL_menu_frame_s* frame, const char* prompt, UI_SEL_picked_fn picked, void* client_data) {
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
  std::erase_if(prompts().active, [frame](const auto& p) { return p.first == frame; });
}

void DIRR_flip_direction(tag_t direction) {
  host::geom::Entity* e = host::geom::find(direction);
  if (!e || e->type != ENTITY_DIRECTION) return;
  e->vector = host::geom::Vec3{-e->vector.x, -e->vector.y, -e->vector.z};
}

namespace host {
std::string selection_prompt() {
  const auto& active = prompts().active;
  return active.empty() ? std::string() : active.back().second;
}
}  // namespace host
