/*
 * Plain functions for callers that hold tags and bare arrays of doubles: the geometry calls look
 * the tag up as an entity, let host::geom do the work and copy the answer into the caller's
 * arrays. When a tag finds no entity the answer says so and the arrays stay unwritten. The calls
 * share no state except a count of application data fetches, kept in the current context.
 */
#include "host/cam/members.hpp"

#include "host/context.hpp"

namespace host::cam {
namespace {
struct MemberState {
  int fetches = 0;
};
MemberState& members_state() { return context().slot<MemberState>(); }
}  // namespace
int member_app_data_fetches() { return members_state().fetches; }
}  // namespace host::cam

using host::geom::Vec3;

CAM_member_app_data_s* CAM_MEMBER_ask_app_data(CAM_member_s* member, int kind) {
  // Counted before the checks, so a request with a null member or another kind raises the count as
  // well.
  ++host::cam::members_state().fetches;
  if (!member || kind != CAM_MEMBER_APP_KIND) return nullptr;
  // The answer points into the member's own record, so it is valid only as long as the member and
  // must not be freed by itself.
  return &member->core_app_data;
}

bool CAMGEOM_evaluate_curve(tag_t curve, double t, double point[3], double tangent[3]) {
  const host::geom::Entity* e = host::geom::find(curve);
  if (!e) return false;
  host::geom::CurvePoint p = e->curve.evaluate(t);
  p.point.to(point);
  p.tangent.to(tangent);
  return true;
}

// Answers 0 with all three results written, or 3 with none of them written when either tag is
// unknown or no distance can be computed.
int CAMGEOM_min_dist_curve_line(tag_t curve, tag_t line, double* t, double curve_point[3], double line_point[3]) {
  const host::geom::Entity* c = host::geom::find(curve);
  const host::geom::Entity* l = host::geom::find(line);
  if (!c || !l) return 3;
  host::geom::CurveLineDistance d;
  // The line goes in as its start point and the unscaled difference of its ends, not as a unit
  // direction.
  if (!host::geom::min_distance(c->curve, l->curve.start, l->curve.end - l->curve.start, d)) return 3;
  *t = d.t;
  d.curve_point.to(curve_point);
  d.line_point.to(line_point);
  return 0;
}

void CAMGEOM_min_dist_surface_line(const host::geom::Surface* surface, const double point[3],
                                   const double direction[3], int grid, double st[2], double surface_point[3]) {
  host::geom::SurfaceLineDistance d =
      host::geom::min_distance_remapped(*surface, Vec3::from(point), Vec3::from(direction), grid);
  st[0] = d.s;
  st[1] = d.t;
  d.surface_point.to(surface_point);
}

// Writes the hits from index 0 on and returns their number, so points and uv need room for max
// entries or 16, whichever is less. A max of 40 still gives at most 16 hits. An unknown tag or an
// entity that is no face counts as no hit.
int CAMGEOM_intersect_face_line(tag_t face, const double point[3], const double direction[3], int max,
                                double points[][3], double uv[][2]) {
  const host::geom::Entity* e = host::geom::find(face);
  if (!e || e->subtype != SOLID_FACE || max <= 0) return 0;
  constexpr int kMaxHits = 16;
  host::geom::SurfaceHit hits[kMaxHits];
  int n = host::geom::intersect_line(e->surface, Vec3::from(point), Vec3::from(direction), hits,
                                     max < kMaxHits ? max : kMaxHits);
  for (int i = 0; i < n; ++i) {
    hits[i].point.to(points[i]);
    uv[i][0] = hits[i].u;
    uv[i][1] = hits[i].v;
  }
  return n;
}

void CAMBLD_set_cut_direction(RING_header_s**, int*, double*, int direction, CUT_DIRECTION_t* cut,
                              CUT_DIRECTION_t* stepover) {
  // Candidates in corner pairs: the odd one runs along u, the even one along v;
  // the other direction of the corner becomes the stepover.
  struct Corner {
    CUT_DIRECTION_t along_u, along_v;
  };
  static constexpr Corner kCorners[] = {
      {CUT_DIRECTION_U_POSITIVE, CUT_DIRECTION_V_POSITIVE},
      {CUT_DIRECTION_U_NEGATIVE, CUT_DIRECTION_V_POSITIVE},
      {CUT_DIRECTION_U_POSITIVE, CUT_DIRECTION_V_NEGATIVE},
      {CUT_DIRECTION_U_NEGATIVE, CUT_DIRECTION_V_NEGATIVE},
  };
  // This range keeps the table index within 0 to 3: a direction of 9 would give (9 - 1) / 2 = 4,
  // one past the last corner.
  if (direction < 1 || direction > 8) {
    *cut = *stepover = CUT_DIRECTION_NONE;
    return;
  }
  // Direction 5 gives index 2, the corner of positive u and negative v; being odd it cuts along
  // positive u and steps over along negative v. Direction 6 has the same corner with the two
  // exchanged.
  const Corner& c = kCorners[(direction - 1) / 2];
  bool along_u = direction % 2 == 1;
  *cut = along_u ? c.along_u : c.along_v;
  *stepover = along_u ? c.along_v : c.along_u;
}
