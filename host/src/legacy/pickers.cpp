/*
 * Lets legacy callers ask the user for objects, points, vectors and planes, and turns the host's
 * responses into the legacy answer words. The b12x routines shape the host's selection mask, which
 * the picks that follow work under. b108 gathers objects into a held list in the context; b231
 * counts them, b232 takes them out one by one, and b1250 saves and restores the list together with
 * the mask. The definition routines for vectors answer with a status word of their own instead: 3
 * given, 2 cancelled, 1 otherwise. Output pointers may be null in most routines, and the value
 * asked for is written when the user gave one.
 */
#include "host/legacy/pickers.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "geom/vector_ops.hpp"
#include "highlights.hpp"
#include "host/context.hpp"
#include "host/geom/display.hpp"
#include "host/geom/math.hpp"
#include "host/toolkit/driver.hpp"
#include "host/toolkit/selection.hpp"

namespace {

using host::geom::Vec3;

// Every type the part's entities come in, for a mask that takes one out of "all".
constexpr int kKnownTypes[] = {ENTITY_POINT,          ENTITY_LINE,       ENTITY_ARC,         ENTITY_GROUP,
                               ENTITY_CONIC,          ENTITY_SPLINE,     ENTITY_PLANE,       ENTITY_SOLID,
                               ENTITY_SOLID_BODY_SEL, ENTITY_CAM_OBJECT, ENTITY_DATUM_PLANE, ENTITY_DIRECTION};

// Tags in the order picked, without duplicates: b108 checks before it adds, and b232 takes from
// the front.
struct ClassSelection {
  std::vector<tag_t> held;
};

struct SavedState {
  std::vector<tag_t> held;
  SEL_mask_s mask;
};

// Handles count up from 1 and are not handed out again within a context, so a used handle cannot
// reach a later state.
struct Pickers {
  ClassSelection selection;
  std::map<int, SavedState> saved;
  int next_handle = 1;
};

Pickers& pickers() { return host::context().slot<Pickers>(); }

void set_answer(int* answer, int value) {
  if (answer) *answer = value;
}

// The answer word of a host response; `given` is the response that brings
// what was asked (an object, or a location).
int answer_of(int response, int given) {
  // The wanted response is tested first; whatever is neither that, Back nor OK counts as Cancel.
  if (response == given) return LEGACY_PICK_GIVEN;
  if (response == host::UI_RESP_BACK) return LEGACY_PICK_BACK;
  if (response == host::UI_RESP_OK) return LEGACY_PICK_OK;
  return LEGACY_PICK_CANCEL;
}

// The point a script picked, by name or tag number.
const host::geom::Entity* picked_point(const std::string& object) {
  // A name wins over a number: "12" is tried as a tag only if no entity bears that name. The whole
  // text must be digits, so "12a" is refused, as is a number too large for unsigned. What is left
  // without a point throws UsageError.
  const host::geom::Entity* e = host::geom::find(host::geom::find_by_name(object));
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(object.data(), object.data() + object.size(), value);
  if (!e && ec == std::errc() && end == object.data() + object.size()) e = host::geom::find(value);
  if (!e || e->type != ENTITY_POINT) throw host::UsageError("only a point can be picked here");
  return e;
}

// On an empty mask, which the host reads as "anything", the added type becomes the only one
// offered. A type already there is not added twice.
void allow(int type) {
  SEL_mask_s mask = SEL_ask_mask();
  if (std::find(mask.types.begin(), mask.types.end(), type) == mask.types.end()) mask.types.push_back(type);
  SEL_set_mask(mask);
}

void take_out(int type) {
  SEL_mask_s mask = SEL_ask_mask();
  // An empty mask has no entry to erase, so "anything" is first spelled out as the list of known
  // types. Without this, taking lines out of an empty mask would go through the branch below and
  // offer nothing.
  if (mask.types.empty()) mask.types.assign(std::begin(kKnownTypes), std::end(kKnownTypes));
  std::erase(mask.types, type);
  // A mask emptied this way offers nothing; the host reads an empty mask as
  // "anything", so an impossible type stands for "nothing".
  if (mask.types.empty()) mask.types.push_back(-1);
  SEL_set_mask(mask);
}

// Returns a string by value; its c_str() lives until the end of the calling expression, which
// covers the host call it is passed to.
std::string cue_of(const char* cue) { return cue ? cue : ""; }

}  // namespace

// An empty mask offers everything again.
void b120() { SEL_set_mask({}); }
void b121() { b120(); }

void b122(const int* type) {
  if (type) take_out(*type);
}

void b123(const int* type) {
  if (type) allow(*type);
}

void b124() { SEL_set_mask(SEL_mask_s{{ENTITY_POINT, ENTITY_LINE, ENTITY_ARC, ENTITY_CONIC}}); }

void b1261(const int* code) {
  if (code) take_out(*code);
}

void b1271(const int* code) {
  if (code) allow(*code);
}

// The tag is written for a picked object alone; after Back, OK or Cancel the caller's old value is
// still there.
void b100(const char* cue, const int*, int* answer, tag_t* tag) {
  tag_t picked = NULL_TAG;
  double position[3] = {0, 0, 0};
  const int response = host::pick_object(cue_of(cue).c_str(), &picked, position);
  if (response == host::UI_RESP_OBJECT && tag) *tag = picked;
  set_answer(answer, answer_of(response, host::UI_RESP_OBJECT));
}

// Goes on picking until OK, Back or Cancel ends it, adding to what earlier calls left in the held
// list.
void b108(const char* cue, const int*, int* answer) {
  std::vector<tag_t>& held = pickers().selection.held;
  std::vector<tag_t> added;
  for (;;) {
    tag_t picked = NULL_TAG;
    double position[3] = {0, 0, 0};
    const int response = host::pick_object(cue_of(cue).c_str(), &picked, position);
    if (response == host::UI_RESP_OBJECT) {
      // An object already held is passed over. It does not get into added either, so Back or
      // Cancel will not drop an object that an earlier call picked.
      if (std::find(held.begin(), held.end(), picked) == held.end()) {
        held.push_back(picked);
        added.push_back(picked);
        host::legacy::highlight(picked);
      }
      continue;
    }
    // OK answers "given" if anything is held, including objects from earlier calls and not just
    // from this one.
    if (response == host::UI_RESP_OK) return set_answer(answer, held.empty() ? LEGACY_PICK_OK : LEGACY_PICK_GIVEN);
    // Back or Cancel: what this call picked is let go.
    for (tag_t t : added) {
      // Held tags are unique, so this removes exactly the one this call added; earlier picks stay
      // held and highlighted.
      std::erase(held, t);
      host::legacy::unhighlight(t);
    }
    return set_answer(answer, answer_of(response, host::UI_RESP_OBJECT));
  }
}

void b231(int* count) {
  if (count) *count = static_cast<int>(pickers().selection.held.size());
}

// Hands out the held tags oldest first and removes each: with 7 and 9 held, three calls give 7, 9
// and NULL_TAG. A null pointer removes nothing.
void b232(tag_t* tag) {
  std::vector<tag_t>& held = pickers().selection.held;
  if (!tag) return;
  *tag = held.empty() ? NULL_TAG : held.front();
  if (!held.empty()) held.erase(held.begin());
}

void b233() { pickers().selection.held.clear(); }

// Action 1 saves the held list and mask under a new handle, 2 restores them and 3 drops them
// unrestored. A handle works once, since 2 and 3 both erase its state; using it again gives status
// -1, as does any other action.
void b1250(const int* action, int* handle, int* status) {
  Pickers& p = pickers();
  const int what = action ? *action : 0;
  if (what == 1 && handle) {
    *handle = p.next_handle++;
    p.saved[*handle] = SavedState{p.selection.held, SEL_ask_mask()};
    if (status) *status = 0;
    return;
  }
  // A null handle takes the same way out as an unknown one, with status -1.
  auto found = handle ? p.saved.find(*handle) : p.saved.end();
  if ((what != 2 && what != 3) || found == p.saved.end()) {
    if (status) *status = -1;
    return;
  }
  if (what == 2) {
    p.selection.held = found->second.held;
    SEL_set_mask(found->second.mask);
  }
  p.saved.erase(found);
  if (status) *status = 0;
}

// The user may pick an existing point or give a location; both answer "given". On any other
// response the caller's point is left alone.
void b401(const char* cue, const int*, const int*, int* answer, double point[3]) {
  const host::PickReply reply = host::context().driver().pick(host::PickRequest{host::PickKind::Point, cue_of(cue)});
  if (reply.response == host::UI_RESP_OBJECT) {
    // A picked point gives its coordinates.
    const host::geom::Entity* e = picked_point(reply.object);
    if (point) e->point.to(point);
    return set_answer(answer, LEGACY_PICK_GIVEN);
  }
  if (reply.response == host::UI_RESP_LOCATION && point) std::copy(reply.value, reply.value + 3, point);
  set_answer(answer, answer_of(reply.response, host::UI_RESP_LOCATION));
}

void b600(const char* title, const int*, const int*, const int*, double vector[3], int* answer) {
  // The host writes into a local first, so the caller's vector keeps its value after Back or
  // Cancel.
  double given[3] = {0, 0, 0};
  const int response = VEC_subfunction(cue_of(title).c_str(), given);
  if (response == host::UI_RESP_LOCATION && vector) std::copy(given, given + 3, vector);
  set_answer(answer, answer_of(response, host::UI_RESP_LOCATION));
}

// Answers a plane as three unit axes and an origin. Response 3 counts as a plane only if a tag
// came with it; response 1 is Back, and the rest is Cancel.
void v7040_old(const char* title, const int*, int* answer, double plane[9], double point[3]) {
  tag_t made = NULL_TAG;
  const int response = PLANE_construct(cue_of(title).c_str(), &made);
  if (response != 3 || made == NULL_TAG)
    return set_answer(answer, response == 1 ? LEGACY_PICK_BACK : LEGACY_PICK_CANCEL);
  double origin[3], normal[3];
  PLANE_ask_origin_and_normal(made, origin, normal);
  // The constructed plane served just to carry origin and normal. It is deleted before the check
  // on the normal, so no way out leaves it in the part.
  host::geom::delete_entity(made);
  const host::geom::Vec3 given = host::geom::Vec3::from(normal);
  // A plane without a normal direction gives nothing.
  if (host::geom::length(given) <= 1e-12) return set_answer(answer, LEGACY_PICK_CANCEL);
  const host::geom::Vec3 z = host::geom::unitise(given, 0.0);
  // X: the axis of the absolute system least along the normal, made square to it.
  const host::geom::Vec3 seed = std::fabs(z.x) < 0.9 ? host::geom::Vec3{1, 0, 0} : host::geom::Vec3{0, 1, 0};
  // Taking the part along z out of the seed leaves X square to the normal. For z = (0,0,1) the
  // seed (1,0,0) stays as it is and Y is (0,1,0); for z = (1,0,0) the seed is (0,1,0), giving Y =
  // (0,0,1). The 0.9 limit keeps the seed well away from parallel to z, where nothing would be
  // left to unitise.
  const host::geom::Vec3 x = host::geom::unitise(seed - z * host::geom::dot(seed, z), 0.0);
  const host::geom::Vec3 y = host::geom::cross(z, x);
  // Nine numbers: X in 0 to 2, Y in 3 to 5, Z, the normal, in 6 to 8.
  if (plane) {
    x.to(plane);
    y.to(plane + 3);
    z.to(plane + 6);
  }
  if (point) std::copy(origin, origin + 3, point);
  set_answer(answer, LEGACY_PICK_GIVEN);
}

void gt131(const char* cue, const int*, int* answer, double position[3]) {
  UIPOS_options_s options;
  UIPOS_ask_default_options(&options);
  UIPOS_location_s location;
  const int response = UIPOS_in_view(cue_of(cue).c_str(), &options, &location);
  if (response == host::UI_RESP_LOCATION && position) map501(0, location.position, position);
  set_answer(answer, answer_of(response, host::UI_RESP_LOCATION));
}

namespace {

// The status word of a definition from a host response; `given` brings the value.
int definition_status(int response, int given) {
  // Back falls under 1, together with every other response that is neither given nor Cancel.
  if (response == given) return 3;
  return response == host::UI_RESP_CANCEL ? 2 : 1;
}

// A definition by one vector subfunction: the base point is the origin.
void define_by(int response, const double given[3], double vector[3], double base[3], int* status) {
  const int s = definition_status(response, host::UI_RESP_LOCATION);
  if (s == 3) {
    if (vector) std::copy(given, given + 3, vector);
    if (base) std::fill(base, base + 3, 0.0);
  }
  set_answer(status, s);
}

}  // namespace

void b603(double vector[3], double base[3], int* status) {
  // Only lines are offered; the caller's mask comes back on every way out.
  struct MaskGuard {
    // Read when guard is built, before the mask is narrowed below. The destructor also runs if the
    // pick throws.
    SEL_mask_s previous = SEL_ask_mask();
    ~MaskGuard() { SEL_set_mask(previous); }
  } guard;
  SEL_set_mask(SEL_mask_s{{ENTITY_LINE}});
  tag_t line = NULL_TAG;
  double at[3] = {0, 0, 0};
  const int response = host::pick_object("Select line end point", &line, at);
  const host::geom::Entity* e = host::geom::find(line);
  // Passing -1 as the wanted response keeps an object response whose tag finds no entity from
  // answering 3; it answers 1 instead.
  if (response != host::UI_RESP_OBJECT || !e) return set_answer(status, definition_status(response, -1));
  // The end nearer the pick is where the vector points.
  Vec3 from = e->curve.start, to = e->curve.end;
  const Vec3 pick = Vec3::from(at);
  // A line from (0,0,0) to (10,0,0) picked at (2,0,0) is 2 from its start and 8 from its end, so
  // the ends swap: base (10,0,0), vector (-10,0,0). A pick at equal distance keeps the line's own
  // direction. The vector has the line's length and is not unitised.
  if (host::geom::length(pick - from) < host::geom::length(pick - to)) std::swap(from, to);
  if (vector) (to - from).to(vector);
  if (base) from.to(base);
  set_answer(status, 3);
}

void b604(double vector[3], double base[3], int* status) {
  double first[3] = {0, 0, 0}, second[3] = {0, 0, 0};
  int response = POINT_subfunction("Specify first point", first);
  // The second point is asked for only after the first was given, so response holds whatever ended
  // the exchange. First (1,0,0) and second (4,0,0) give vector (3,0,0) with base (1,0,0).
  if (response == host::UI_RESP_LOCATION) response = POINT_subfunction("Specify second point", second);
  const int s = definition_status(response, host::UI_RESP_LOCATION);
  if (s == 3) {
    if (vector) (Vec3::from(second) - Vec3::from(first)).to(vector);
    if (base) std::copy(first, first + 3, base);
  }
  set_answer(status, s);
}

void UI_VEC_define_tangent(double vector[3], double base[3], int* status) {
  double given[3] = {0, 0, 0};
  define_by(VEC_tangent_subfunction(given), given, vector, base, status);
}

void UI_VEC_define_ijk(double vector[3], double base[3], int* status) {
  double given[3] = {0, 0, 0};
  define_by(VEC_subfunction("Specify I,J,K components", given), given, vector, base, status);
}

void UI_VEC_define_spherical(double vector[3], double base[3], int* status) {
  double given[3] = {0, 0, 0};
  define_by(VEC_spherical_angles_subfunction(given), given, vector, base, status);
}

void at111(const char* name, const int* length, tag_t* tag) {
  if (!tag) return;
  // The tag is both input and output: the search starts after the tag passed in, so it must be
  // read before it is cleared. Start with NULL_TAG and pass each answer back to walk through all
  // objects of one name.
  const tag_t after = *tag;
  *tag = NULL_TAG;
  if (!name || !length || *length <= 0) return;
  std::string text(name, ::strnlen(name, static_cast<std::size_t>(*length)));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  *tag = host::geom::next_by_name(text, after);
}

void at111a(const char* name, tag_t* tag) {
  if (!tag) return;
  if (!name) {
    *tag = NULL_TAG;
    return;
  }
  // at111 takes its length as an int, so a longer size is capped rather than wrapped to a negative
  // number.
  const int length = static_cast<int>(std::min<std::size_t>(std::strlen(name), INT_MAX));
  at111(name, &length, tag);
}

// Either output may be null, as es0001 uses it; a null tag answers 0 for both.
void rm515(const tag_t* tag, int* type, int* subtype) {
  int t = 0, s = 0;
  if (tag) RM_ask_entity_type_and_subtype(*tag, &t, &s);
  if (type) *type = t;
  if (subtype) *subtype = s;
}

void es0001(const tag_t* tag, int* type) { rm515(tag, type, nullptr); }
