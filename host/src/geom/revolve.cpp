/*
 * Checks the input of a revolution, creates a solid body entity and files the parameters under its
 * tag in a context map, which find_revolution reads.
 */
#include "host/geom/revolve.hpp"

#include <cmath>
#include <cstdlib>
#include <map>

#include "host/context.hpp"

namespace {

struct Revolutions {
  std::map<tag_t, host::geom::Revolution> bodies;
};
Revolutions& revolutions() { return host::context().slot<Revolutions>(); }

// The whole text has to be one finite number: "90" is accepted, while empty text, "90deg" and
// "inf" are refused.
bool angle_of(const char* text, double* angle) {
  if (!text || !*text) return false;
  char* end = nullptr;
  *angle = std::strtod(text, &end);
  return end && *end == '\0' && std::isfinite(*angle);
}

}  // namespace

int SWEEP_PREUFUN_create_revolution(const std::vector<tag_t>& curves, const double origin[3], const double axis[3],
                                    const char* start_angle, const char* end_angle, tag_t* body) {
  host::geom::Revolution made;
  // All checks come before create_entity, so a return of 1 leaves no new body and *body untouched.
  if (curves.empty() || !origin || !axis || !body) return 1;
  if (!angle_of(start_angle, &made.start_angle) || !angle_of(end_angle, &made.end_angle)) return 1;
  made.origin = host::geom::Vec3::from(origin);
  made.axis = host::geom::Vec3::from(axis);
  if (made.axis.x == 0 && made.axis.y == 0 && made.axis.z == 0) return 1;
  for (tag_t curve : curves) {
    const host::geom::Entity* e = host::geom::find(curve);
    if (!e || (e->type != ENTITY_LINE && e->type != ENTITY_ARC)) return 1;
    made.profile_types.push_back(e->type);
  }
  *body = host::geom::create_entity(ENTITY_SOLID, SOLID_BODY, "REVOLVED");
  revolutions().bodies[*body] = std::move(made);
  return 0;
}

// Clamps to the range 1 to 216, so 0 gives 1 and 300 gives 216.
int DISP_ask_closest_color(int color) { return color < 1 ? 1 : (color > 216 ? 216 : color); }

namespace host::geom {
// Returns null for a body with no entry; otherwise the pointer leads into the map and lasts as
// long as that entry.
const Revolution* find_revolution(tag_t body) {
  auto it = revolutions().bodies.find(body);
  return it == revolutions().bodies.end() ? nullptr : &it->second;
}
}  // namespace host::geom
