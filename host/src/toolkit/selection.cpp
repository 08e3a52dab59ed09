/*
 * Turns the toolkit's selection and construction calls into requests to the context's driver, and
 * the replies into tags, coordinates and response codes. Interactive calls go through ask(); where
 * a reply names an entity, resolve() turns the text into a tag, which is then tested against the
 * mask, a type list, a filter or a callback, depending on the call. The mask, the scope stack and
 * the last class selection live in context slots, so they carry over between calls. Response codes
 * differ by family: the point and vector constructors answer -2, -3 or -4, while other calls use
 * small positive codes or UI_RESP values. Names that cannot be resolved raise UsageError.
 */
#include "host/toolkit/selection.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

#include "adapters.hpp"
#include "geom/vector_ops.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/driver.hpp"
#include "host/toolkit/script.hpp"
#include "toolkit/typed_input.hpp"

namespace host {
namespace {

// Held in a context slot and changed through the SEL_ mask and scope functions below. An empty
// type list in the mask lets everything through, and the scopes form a stack with the newest last.
struct SelectionState {
  SEL_mask_s mask;
  std::vector<int> scopes;
};

SelectionState& selection_state() { return context().slot<SelectionState>(); }

PickReply ask(PickKind kind, const std::string& cue) {
  return context().driver().pick(PickRequest{kind, cue});
}

// The tag a script names by tag number or by name.
tag_t resolve(const std::string& object) {
  // The whole text must be digits and name an existing entity to count as a tag. Text such as
  // "12a", a number too large for unsigned, or a number with no entity behind it is tried as a
  // name instead. Failure throws, so callers use the entity found for the result without a null
  // check.
  unsigned value = 0;
  auto [ptr, ec] = std::from_chars(object.data(), object.data() + object.size(), value);
  if (ec == std::errc() && ptr == object.data() + object.size() && geom::exists(value)) return value;
  if (tag_t tag = geom::find_by_name(object)) return tag;
  throw UsageError("nothing named \"" + excerpt(object) + "\" can be picked");
}

// A solid passes in two ways: by its own type or by ENTITY_SOLID_BODY_SEL, which is compared with
// no entity's type directly here but stands in the mask for solids. Other entities need their
// exact type listed.
bool selectable(const geom::Entity& e, const SEL_mask_s& mask) {
  auto has = [&](int type) { return std::find(mask.types.begin(), mask.types.end(), type) != mask.types.end(); };
  if (mask.types.empty()) return true;
  return has(e.type) || (e.type == ENTITY_SOLID && has(ENTITY_SOLID_BODY_SEL));
}

// Maps a reply of a point or vector request to the host response.
int location_response(const PickReply& reply, double out[3]) {
  // The output array is left as it was for any reply but a location, so callers that read it
  // regardless must fill it first.
  if (reply.response == UI_RESP_LOCATION) std::copy(reply.value, reply.value + 3, out);
  return reply.response;
}

// Everything but back and cancel becomes -2, including an OK that brought no value. Constructors
// clear their output tag first, so a null tag beside -2 means that nothing was made.
int to_dialog_answer(int response) {
  switch (response) {
    case UI_RESP_BACK: return -4;
    case UI_RESP_CANCEL: return -3;
    default: return -2;
  }
}

}  // namespace

// Gives code outside this unit the same lookup, with the same UsageError for an unknown name.
tag_t resolve_object(const std::string& object) { return resolve(object); }

}  // namespace host

using host::PickKind;
using host::PickReply;
using host::geom::Vec3;

void UIPOS_ask_default_options(UIPOS_options_s* options) { *options = UIPOS_options_s{}; }

// Answers with the raw UI response, and the position is written just for a location reply.
int UIPOS_in_view(const char* cue, const UIPOS_options_s*, UIPOS_location_s* location) {
  PickReply reply = host::ask(PickKind::Point, cue ? cue : "");
  return host::location_response(reply, location->position);
}

void POINT_ask_default_options(POINT_options_s* options) { *options = POINT_options_s{}; }

namespace {
// A model point in the work view's device space (its axes x, y and towards the viewer).
void model_to_device(const double model[3], double device[3]) {
  // The point is projected on the view's three axes, with no shift and no scale. With x = (0,1,0),
  // y = (-1,0,0) and z = (0,0,1), the model point (3,4,5) becomes (4,-3,5). When no view is
  // active, a default Frame supplies the axes.
  const host::geom::View* view = host::geom::active_view();
  const host::geom::Frame frame = view ? view->orientation : host::geom::Frame{};
  const Vec3 p = Vec3::from(model);
  device[0] = dot(p, frame.x);
  device[1] = dot(p, frame.y);
  device[2] = dot(p, frame.z);
}
// Whether the filter and the object left out let the picked entity through.
bool pick_allowed(const POINT_options_s* options, tag_t tag) {
  // The object left out is refused before the filter runs, so the callback never sees it. NULL_TAG
  // means that nothing is left out, and a missing filter accepts the rest.
  if (options->leave_out != NULL_TAG && tag == options->leave_out) return false;
  return !options->filter || options->filter(tag, options->filter_data);
}
}  // namespace

int POINT_construct(const POINT_options_s* options, tag_t* point) {
  *point = NULL_TAG;
  // The user gives a location or picks an existing point; a pick the
  // filter refuses selects nothing and the constructor asks again.
  PickReply reply = host::ask(PickKind::Point, options->cue);
  // A refused pick repeats the request, but a name that cannot be resolved throws out of the loop
  // and ends the call.
  while (reply.response == host::UI_RESP_OBJECT && !pick_allowed(options, host::resolve(reply.object)))
    reply = host::ask(PickKind::Point, options->cue);
  // The motion callback runs once, before the point exists, and receives device coordinates rather
  // than the model coordinates of the reply.
  if (reply.response == host::UI_RESP_LOCATION && options->motion) {
    double device[3];
    model_to_device(reply.value, device);
    options->motion(device, options->motion_data);
  }
  if (reply.response == host::UI_RESP_OBJECT) {
    // This is checked after the filter: a pick the filter refuses is asked for again, while one it
    // accepts still raises an error when existing points are not allowed.
    if (!options->allow_existing) throw host::UsageError("no existing point may be picked here");
    tag_t tag = host::resolve(reply.object);
    const host::geom::Entity* e = host::geom::find(tag);
    if (e->type != ENTITY_POINT) throw host::UsageError("\"" + host::excerpt(reply.object) + "\" is not a point");
    *point = tag;
    // An existing point is handed back under its own tag, and its smart flag and visibility are
    // left alone.
    return -2;
  }
  // OK without a location takes the point the constructor offered first.
  if (reply.response == host::UI_RESP_OK && options->has_initial) {
    *point = host::geom::create_point(Vec3::from(options->initial));
    if (host::geom::Entity* e = host::geom::find(*point)) {
      e->smart = options->create_smart;
      e->visibility_option = 0;
    }
    return -2;
  }
  // What remains here is back, cancel or an OK with no initial point. In these cases the tag stays
  // null.
  if (reply.response != host::UI_RESP_LOCATION) return host::to_dialog_answer(reply.response);
  *point = host::geom::create_point(Vec3::from(reply.value));
  if (host::geom::Entity* e = host::geom::find(*point)) {
    e->smart = options->create_smart;
    e->visibility_option = 0;
  }
  return -2;
}

// Takes the source's position as it is now and stores no link to the source in the new point. The
// caller's update option is recorded on the new entity, and an unknown source gives NULL_TAG.
tag_t POINT_create_extracted(tag_t point, int update_option) {
  const host::geom::Entity* source = host::geom::find(point);
  if (!source) return NULL_TAG;
  tag_t tag = host::geom::create_point(source->point);
  host::geom::Entity* e = host::geom::find(tag);
  e->smart = true;
  e->update_option = update_option;
  return tag;
}

// Unlike POINT_construct this creates no entity. It returns the raw UI response and fills the
// coordinates just for a location.
int POINT_subfunction(const char* cue, double point[3]) {
  return host::location_response(host::ask(PickKind::Point, cue ? cue : ""), point);
}

// Differs from the plain defaults in letting the user pick an existing point.
void UI_POINT_init_options(UI_POINT_options_s* options) {
  if (!options) return;
  POINT_ask_default_options(options);
  options->allow_existing = true;
}

int UI_POINT_construct(const UI_POINT_options_s* options, tag_t* point) {
  // Stays in scope for the whole call because options may be pointed at it. It is initialised just
  // when the caller passes no options.
  UI_POINT_options_s defaults;
  if (!options) {
    UI_POINT_init_options(&defaults);
    options = &defaults;
  }
  // POINT_construct writes through its output pointer unconditionally, so a local receives the tag
  // and the caller's pointer may be null.
  tag_t made = NULL_TAG;
  const int response = POINT_construct(options, &made);
  if (point) *point = response == UI_POINT_RESPONSE_OK ? made : NULL_TAG;
  return response;
}

// The direction gets a default origin, since the reply carries just a vector. An OK without a
// vector also ends as -2, so the tag, which is null then, tells the two results apart.
int DIRR_construct(const char* cue, DIRR_options_s* options, tag_t* direction) {
  *direction = NULL_TAG;
  PickReply reply = host::ask(PickKind::Vector, cue ? cue : "Specify vector");
  if (reply.response != host::UI_RESP_LOCATION) return host::to_dialog_answer(reply.response);
  *direction = host::geom::create_direction({}, Vec3::from(reply.value));
  (void)options;
  return -2;
}

// The vector is edited in place: the result is the same tag, and whatever else refers to that
// direction sees the new value. Back and cancel leave the entity alone and the result null.
int DIRR_edit_dialog(tag_t direction, tag_t* result) {
  *result = NULL_TAG;
  PickReply reply = host::ask(PickKind::Vector, "Edit vector");
  if (reply.response == host::UI_RESP_OK) {
    *result = direction;  // accepted unchanged
    return -2;
  }
  if (reply.response != host::UI_RESP_LOCATION) return host::to_dialog_answer(reply.response);
  if (host::geom::Entity* e = host::geom::find(direction)) e->vector = Vec3::from(reply.value);
  *result = direction;
  return -2;
}

// An unknown tag yields a default Vec3 instead of an error, so the output is written in either
// case.
void DIRR_ask_vector(tag_t direction, double vector[3]) {
  const host::geom::Entity* e = host::geom::find(direction);
  (e ? e->vector : Vec3{}).to(vector);
}

void DIRR_temp_display(tag_t direction, int /*view*/, int /*flags*/) {
  const host::geom::Entity* e = host::geom::find(direction);
  // Unknown tags and entities of other types are passed over silently, as their vector would not
  // be a direction to draw.
  if (!e || e->type != ENTITY_DIRECTION) return;
  double origin[3], vector[3];
  e->point.to(origin);
  e->vector.to(vector);
  DISP_temp_vector(origin, vector);
}

// The vector and the smart flag come from the source and the update option from the caller. The
// origin is not carried over; the copy gets a default one.
tag_t DIRR_copy(tag_t direction, int update_option) {
  const host::geom::Entity* source = host::geom::find(direction);
  if (!source) return NULL_TAG;
  tag_t tag = host::geom::create_direction({}, source->vector);
  host::geom::Entity* e = host::geom::find(tag);
  e->smart = source->smart;
  e->update_option = update_option;
  return tag;
}

// Returns the raw UI response and creates no direction. The two variants below differ from it just
// in their fixed cue.
int VEC_subfunction(const char* cue, double vector[3]) {
  return host::location_response(host::ask(PickKind::Vector, cue ? cue : ""), vector);
}
int VEC_tangent_subfunction(double vector[3]) { return VEC_subfunction("Specify tangent vector", vector); }
int VEC_spherical_angles_subfunction(double vector[3]) {
  return VEC_subfunction("Specify vector by spherical angles", vector);
}

// Returns 3 when the plane was made, 1 for back and 2 for any other ending, including OK. Back at
// the normal request ends the whole call with 1 and does not return to the origin request. The
// plane is created after both answers are in, so a broken-off call leaves no entity behind.
int PLANE_construct(const char* cue, tag_t* plane) {
  *plane = NULL_TAG;
  // The plane is given by its origin and then its normal.
  double origin[3] = {0, 0, 0};
  double normal[3] = {0, 0, 0};
  int r = host::location_response(host::ask(PickKind::Point, cue ? cue : "Specify plane"), origin);
  if (r != host::UI_RESP_LOCATION) return r == host::UI_RESP_BACK ? 1 : 2;
  r = host::location_response(host::ask(PickKind::Vector, "Specify plane normal"), normal);
  if (r != host::UI_RESP_LOCATION) return r == host::UI_RESP_BACK ? 1 : 2;
  *plane = host::geom::create_plane(Vec3::from(origin), Vec3::from(normal));
  return 3;
}

// Both outputs are written even for an unknown tag, which gives default vectors.
void PLANE_ask_origin_and_normal(tag_t plane, double origin[3], double normal[3]) {
  const host::geom::Entity* e = host::geom::find(plane);
  (e ? e->point : Vec3{}).to(origin);
  (e ? e->vector : Vec3{}).to(normal);
}

// Replaces the whole mask. The new one applies to later picks through resolve_selectable(), until
// it is set again.
void SEL_set_mask(const SEL_mask_s& mask) { host::selection_state().mask = mask; }
SEL_mask_s SEL_ask_mask() { return host::selection_state().mask; }
void SEL_push_default_scope(int scope) { host::selection_state().scopes.push_back(scope); }
// Popping an empty stack does nothing, so an extra pop does not fail.
void SEL_pop_scope() {
  if (!host::selection_state().scopes.empty()) host::selection_state().scopes.pop_back();
}
// Returns a reference to the live stack, so later pushes and pops show through it. Copy it to keep
// a snapshot, as SEL_ask_mask does for the mask.
const std::vector<int>& SEL_ask_scopes() { return host::selection_state().scopes; }

namespace {
// The selectable object a pick names, and where it was picked: the given
// position, else the point of a point or direction, else the start of a
// curve. An object the selection mask filters out is a usage error.
tag_t resolve_selectable(const std::string& name, const double* given_position, double at[3]) {
  tag_t tag = host::resolve(name);
  const host::geom::Entity* e = host::geom::find(tag);
  // The mask is tested before the position is written, so a filtered pick leaves the output
  // untouched.
  if (!host::selectable(*e, host::selection_state().mask))
    throw host::UsageError("\"" + host::excerpt(name) + "\" is not selectable here (filtered out)");
  if (given_position)
    std::copy(given_position, given_position + 3, at);
  else
    (e->type == ENTITY_POINT || e->type == ENTITY_DIRECTION ? e->point : e->curve.evaluate(e->curve.t0).point).to(at);
  return tag;
}
}  // namespace

// Reads a pick given as text: one word for the object, or four when a position follows. "P1 5 0
// 2.5" picks P1 at (5, 0, 2.5), while two, three or five words are an error. The numbers are read
// before the name is resolved, so a bad number is reported even if the name is unknown too.
tag_t SEL_resolve_pick(const std::string& picked, double pick_position[3]) {
  std::vector<std::string> words;
  std::string problem;
  if (!host::split_words(picked, words, &problem) || words.empty())
    throw host::UsageError("a pick names an object: pick <name|tag> [x y z]");
  double at[3] = {0, 0, 0};
  const bool has_position = words.size() == 4;
  if (words.size() != 1 && !has_position)
    throw host::UsageError("a pick names an object and may give where: pick <name|tag> [x y z]");
  // Word 0 is the name, hence the shift by one: words 1 to 3 fill at[0] to at[2].
  for (std::size_t i = 1; i < words.size(); ++i)
    if (!host::read_typed_real(words[i], at[i - 1], problem))
      throw host::UsageError("\"" + host::excerpt(words[i]) + "\" " + problem + " in the pick position");
  return resolve_selectable(words[0], has_position ? at : nullptr, pick_position);
}

// Narrows the reply to four responses: back, OK, object and cancel, which also covers any other
// reply. The object and position are valid just for UI_RESP_OBJECT; an OK comes back with a null
// object.
int host::pick_object(const char* cue, tag_t* object, double absolute[3]) {
  *object = NULL_TAG;
  PickReply reply = host::ask(PickKind::Object, cue ? cue : "");
  if (reply.response == host::UI_RESP_BACK || reply.response == host::UI_RESP_OK) return reply.response;
  if (reply.response != host::UI_RESP_OBJECT) return host::UI_RESP_CANCEL;
  *object = resolve_selectable(reply.object, reply.has_position ? reply.position : nullptr, absolute);
  return host::UI_RESP_OBJECT;
}

// Wraps pick_object() with other codes: 1 for back, 2 for cancel or OK, and UI_RESP_OBJECT for a
// pick.
int SEL_select_single(const char* cue, tag_t* object, double pick_position[3]) {
  double absolute[3] = {0, 0, 0};
  const int response = host::pick_object(cue, object, absolute);
  if (response != host::UI_RESP_OBJECT) return response == host::UI_RESP_BACK ? 1 : 2;
  // The position found by pick_object() passes through map501 before the caller gets it; callers
  // of pick_object() itself receive it unmapped.
  map501(0, absolute, pick_position);
  return host::UI_RESP_OBJECT;
}

// Draws the candidates and lets the user answer with a number counted from 1. The reply text is
// read as that number and not as a tag: with count 3, "2" sets chosen to 2, meaning points[1] and
// vectors[1], while "0", "4" and "2x" raise an error. Success is UI_RESP_OK here, not
// UI_RESP_OBJECT, and chosen stays 0 on any other outcome.
int SEL_select_vector(const char* cue, int count, const double points[][3], const double vectors[][3], int* chosen) {
  *chosen = 0;
  for (int i = 0; i < count; ++i) DISP_temp_vector(points[i], vectors[i]);
  PickReply reply = host::ask(PickKind::Object, cue ? cue : "");
  if (reply.response != host::UI_RESP_OBJECT) return reply.response == host::UI_RESP_BACK ? 1 : 2;
  int n = 0;
  auto [ptr, ec] = std::from_chars(reply.object.data(), reply.object.data() + reply.object.size(), n);
  if (ec != std::errc() || ptr != reply.object.data() + reply.object.size() || n < 1 || n > count)
    throw host::UsageError("pick one of the vectors 1 to " + std::to_string(count));
  *chosen = n;
  return host::UI_RESP_OK;
}

// The client data is stored as a bare pointer, so it remains the caller's and must live as long as
// the item may use it.
void SEL_set_defaults(MT_item_s* item, MT_pick_fn pick, void* client_data) {
  if (!item) return;
  MT_initialize_item(item, MT_KIND_SELECTION, "");
  item->pick_fn = pick;
  item->pick_client = client_data;
}

// Snaps the cursor to the nearest point entity within reach, or leaves it where it was when none
// is near enough. Distances are compared in mapped x and y, but the candidate is kept in its
// unmapped coordinates and mapped once at the end.
void UIPOS_in_current_view_with_snap(const double cursor[3], double position[3]) {
  if (!cursor || !position) return;
  double at[3] = {cursor[0], cursor[1], cursor[2]};
  const double reach = DISP_ask_model_length(UIPOS_kSnapScreenSize);
  // Squared lengths are compared to avoid a root. With a reach of 2 the limit is 4: a point offset
  // by (1,1) scores 2 and is taken, and one at (0,1.5) then scores 2.25 and is not.
  double best = reach * reach;
  double mapped_cursor[3] = {};
  map501(0, cursor, mapped_cursor);
  for (tag_t tag : host::geom::entities_of_type(ENTITY_POINT, 0)) {
    const host::geom::Entity* e = host::geom::find(tag);
    if (!e) continue;
    double p[3] = {}, mapped[3] = {};
    e->point.to(p);
    map501(0, p, mapped);
    const double dx = mapped[0] - mapped_cursor[0], dy = mapped[1] - mapped_cursor[1];
    // The third mapped coordinate is left out, so depth does not count. Because of the <=, the
    // later of two equally near points wins, and a point exactly at the limit still snaps.
    if (dx * dx + dy * dy <= best) {
      best = dx * dx + dy * dy;
      std::copy_n(p, 3, at);
    }
  }
  map501(0, at, position);
}

void UI_DIRR_init_options(UI_DIRR_options_s* options) {
  if (options) *options = UI_DIRR_options_s{};
}

int UI_DIRR_construct(const char* cue, const UI_DIRR_options_s* options, tag_t* direction) {
  *direction = NULL_TAG;
  // The title in the options goes before the cue argument, and the fixed text is used when neither
  // is given.
  const char* asked = options && options->title ? options->title : cue ? cue : "Specify vector";
  const PickReply reply = host::ask(PickKind::Vector, asked);
  Vec3 vector;
  if (reply.response == host::UI_RESP_LOCATION)
    vector = Vec3::from(reply.value);
  else if (reply.response == host::UI_RESP_OK && options && options->has_default)
    vector = Vec3::from(options->default_vector);
  else
    return host::to_dialog_answer(reply.response);
  // An all-zero vector has no direction, so no entity is made. The call still returns -2, and the
  // null tag shows the difference.
  if (host::geom::dot(vector, vector) > 0.0) *direction = host::geom::create_direction({}, vector);
  return -2;
}

// Unlike the interactive constructors, this keeps the caller's origin in the new direction.
tag_t DIRR_create_doubles(tag_t /*part*/, const double origin[3], const double vector[3], int /*update_option*/) {
  return host::geom::create_direction(Vec3::from(origin), Vec3::from(vector));
}

void DIRR_ask_direction(tag_t direction, double vector[3]) { DIRR_ask_vector(direction, vector); }
// Replaces the item's list rather than adding to it. SEL_resolve_dialog_pick tests picks against
// this list.
void SEL_enable_rm_types(MT_item_s* item, const std::vector<int>& types) {
  if (item) item->selectable_types = types;
}

void SEL_enable_all_faces(MT_item_s* item, bool on) {
  if (item) item->select_all_faces = on;
}

// Faces are solids by type but are matched just by SEL_TYPE_FACE: a list holding ENTITY_SOLID
// takes a body or an edge and not a face. An empty list takes nothing, the opposite of an empty
// selection mask.
bool SEL_types_take(const std::vector<int>& types, tag_t object) {
  const host::geom::Entity* e = host::geom::find(object);
  if (!e) return false;
  const bool face = e->type == ENTITY_SOLID && e->subtype == SOLID_FACE;
  return std::any_of(types.begin(), types.end(),
                     [&](int type) { return type == SEL_TYPE_FACE ? face : type == e->type && !face; });
}

tag_t SEL_resolve_dialog_pick(const MT_item_s& item, const std::string& object, const double* position,
                              double at[3]) {
  const tag_t tag = host::resolve(object);
  const host::geom::Entity* e = host::geom::find(tag);
  const bool body = e->type == ENTITY_SOLID && e->subtype == SOLID_BODY;
  // Tested before the type list, so that a body gets the message asking for a face. When all faces
  // may be selected, the body goes on to the same type test as other entities.
  if (body && !item.select_all_faces)
    throw host::UsageError("\"" + host::excerpt(object) + "\" is a body: pick one of its faces");
  if (!SEL_types_take(item.selectable_types, tag))
    throw host::UsageError("\"" + host::excerpt(object) + "\" cannot be selected here");
  // A position given with the pick wins. Otherwise a solid is placed at its surface origin and any
  // other entity at its point.
  if (position)
    std::copy(position, position + 3, at);
  else
    (e->type == ENTITY_SOLID ? e->surface.origin : e->point).to(at);
  return tag;
}

// Returns a copy, so the caller's list does not change with the dialog's selection. No dialog
// gives an empty list.
std::vector<tag_t> SEL_ask_selected(MT_dialog_s* dialog, int index) {
  if (!dialog) return {};
  const auto& selected = dialog->selectedObjects(index);
  return std::vector<tag_t>(selected.begin(), selected.end());
}

void SEL_clear_selection(MT_dialog_s* dialog, int index) {
  if (dialog) dialog->clearSelectedObjects(index);
}

// Several entities can share a name, so the search continues past those of the wrong type and
// stops at the first one the list takes. Returns 1 when found and 0 otherwise; the output may be
// null if just the answer matters.
int SEL_process_name_selection(const char* name, const std::vector<int>& types, tag_t* object) {
  if (object) *object = NULL_TAG;
  const std::string wanted = name ? name : "";
  for (tag_t tag = host::geom::next_by_name(wanted, NULL_TAG); tag != NULL_TAG;
       tag = host::geom::next_by_name(wanted, tag)) {
    if (!SEL_types_take(types, tag)) continue;
    if (object) *object = tag;
    return 1;
  }
  return 0;
}

namespace {

// Lines, arcs and solid edges carry a usable curve; anything else gives null. The pointer refers
// into the entity itself, so it is not the caller's to free.
const host::geom::Curve* curve_of(tag_t tag) {
  const host::geom::Entity* e = host::geom::find(tag);
  if (!e) return nullptr;
  const bool curve = e->type == ENTITY_LINE || e->type == ENTITY_ARC || (e->type == ENTITY_SOLID && e->subtype == SOLID_EDGE);
  return curve ? &e->curve : nullptr;
}

// Shared last step of the associative constructors below: the caller's associativity is stored as
// the update option of a smart point.
tag_t smart_point(const Vec3& at, int associativity) {
  const tag_t tag = host::geom::create_point(at);
  host::geom::Entity* e = host::geom::find(tag);
  e->smart = true;
  e->update_option = associativity;
  return tag;
}

}  // namespace

// The test is on the kind of curve and not the entity type, so an arc-shaped solid edge works as
// well as an arc.
tag_t POINT_create_center_of_conic(tag_t conic, int associativity) {
  const host::geom::Curve* c = curve_of(conic);
  if (!c || c->kind != host::geom::Curve::Kind::Arc) return NULL_TAG;
  return smart_point(c->centre, associativity);
}

tag_t POINT_create_on_arc_at_angle(tag_t arc, double angle, tag_t /*view*/, int associativity) {
  const host::geom::Curve* c = curve_of(arc);
  if (!c || c->kind != host::geom::Curve::Kind::Arc) return NULL_TAG;
  // The angle is used directly as the curve parameter, unlike POINT_create_on_curve, where t is a
  // fraction of the range.
  return smart_point(c->evaluate(angle).point, associativity);
}

tag_t POINT_create_two_curves(tag_t first, tag_t second, int associativity) {
  const host::geom::Curve* a = curve_of(first);
  const host::geom::Curve* b = curve_of(second);
  if (!a || !b) return NULL_TAG;
  // The distance search needs a line as its second operand. A line and an arc are swapped into
  // that order, and two lines work too, with the first serving as the curve.
  if (b->kind != host::geom::Curve::Kind::Line) std::swap(a, b);
  if (b->kind != host::geom::Curve::Kind::Line) return NULL_TAG;  // two arcs: no single crossing
  host::geom::CurveLineDistance d;
  if (!host::geom::min_distance(*a, b->start, b->end - b->start, d)) return NULL_TAG;
  const double tolerance = EQ_ask_length_tolerance();
  // Curves that pass each other without meeting give no point. Both sides are squared: with a
  // tolerance of 0.01, a gap of 0.005 compares 0.000025 with 0.0001 and counts as a crossing.
  if (host::geom::distance2(d.curve_point, d.line_point) > tolerance * tolerance) return NULL_TAG;
  return smart_point(d.curve_point, associativity);
}

tag_t POINT_create_on_surface(tag_t face, double u, double v, int associativity) {
  const host::geom::Entity* e = host::geom::find(face);
  if (!e || e->type != ENTITY_SOLID || e->subtype != SOLID_FACE) return NULL_TAG;
  return smart_point(e->surface.evaluateRemapped(u, v).point, associativity);
}

tag_t POINT_create_on_curve(tag_t curve, double t, int associativity) {
  const host::geom::Curve* c = curve_of(curve);
  if (!c) return NULL_TAG;
  return smart_point(c->evaluate(c->t0 + (c->t1 - c->t0) * t).point, associativity);
}

namespace {
// The flag tells a context in which no class selection has begun from one whose record merely
// holds empty values.
struct ClassSelectionState {
  bool started = false;
  host::ClassSelectionRecord last;
};
ClassSelectionState& class_selection_state() { return host::context().slot<ClassSelectionState>(); }
}  // namespace

// Solids are judged by the face, edge and wire switches alone, where the wire switch covers each
// solid that is neither face nor edge. The entity type list is consulted just for non-solids, so
// listing ENTITY_SOLID there has no effect.
bool SEL_class_filter_takes(const SEL_class_filter_s& filter, tag_t object) {
  const host::geom::Entity* e = host::geom::find(object);
  if (!e) return false;
  if (filter.all_types) return true;
  if (e->type == ENTITY_SOLID) {
    if (e->subtype == SOLID_FACE) return filter.all_faces;
    if (e->subtype == SOLID_EDGE) return filter.edges;
    return filter.wires;
  }
  return std::find(filter.entity_types.begin(), filter.entity_types.end(), e->type) != filter.entity_types.end();
}

// Null until the first class selection starts. The record belongs to the context and is
// overwritten by the next SEL_select_class call.
const host::ClassSelectionRecord* host::last_class_selection() {
  const ClassSelectionState& s = class_selection_state();
  return s.started ? &s.last : nullptr;
}

// Collects picks until the user answers with something other than an object. The list gathered so
// far is handed over on back and cancel as well as OK, so the caller must look at the response. A
// name that cannot be resolved throws, leaving the output list untouched.
int SEL_select_class(const char* cue, const SEL_class_selection_s& selection, std::vector<tag_t>* selected) {
  ClassSelectionState& s = class_selection_state();
  s.started = true;
  // Recorded before the first request, so last_class_selection() already describes this selection
  // while picks are being made.
  s.last = host::ClassSelectionRecord{cue ? cue : "", selection, 0};
  std::vector<tag_t> taken;
  for (;;) {
    const PickReply reply = host::ask(PickKind::Object, cue ? cue : "");
    if (reply.response != host::UI_RESP_OBJECT) {
      if (selected) *selected = taken;
      if (reply.response == host::UI_RESP_BACK) return host::UI_RESP_BACK;
      return reply.response == host::UI_RESP_OK ? host::UI_RESP_OK : host::UI_RESP_CANCEL;
    }
    const tag_t object = host::resolve(reply.object);
    // The class filter comes first, so the caller's callback is asked just about objects that
    // passed it.
    const bool takes = SEL_class_filter_takes(selection.filter, object) &&
                       (!selection.selectable || selection.selectable(object, selection.data));
    if (!takes) {
      // A refused pick is counted and the request repeated; it raises no error.
      ++class_selection_state().last.ignored_picks;
      continue;
    }
    // Duplicates are kept: picking an object twice lists it twice. The callback receives the whole
    // list so far, not just the new object.
    taken.push_back(object);
    if (selection.selected) selection.selected(taken, selection.data);
  }
}
