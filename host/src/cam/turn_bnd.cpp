/*
 * Defines the attributes that describe a turning blank, with their defaults, and the boundary
 * object that carries them. Refresh and display calls draw nothing here: they update counters and
 * the last mode, point or label. The remaining functions classify an entity by tag and read
 * coordinates from lines and arcs, both going through one type test so that solid edges are
 * accepted too.
 */
#include "host/cam/turn_bnd.hpp"

#include <vector>

#include "host/geom/part.hpp"

namespace ZQS {
namespace {

AttributeValue no_tag() { return Tag{0}; }
// The explicit T gives the default the type its row declares, such as int for PARAM_ATT_INT or
// bool for PARAM_ATT_LOGICAL.
template <class T, auto V>
AttributeValue constant() {
  return T(V);
}
AttributeValue zero() { return 0.0; }

// The blank of a turning boundary object; kind -1 is no blank. (Its geometry
// by type, part and blank bodies and boundaries, is in the catalogue.) Rows
// the catalogue already holds stay as they are.
const PARAM_att_def_s kRows[] = {
    {TURN_BND_BLANK_KIND, "turn_blank_kind", PARAM_ATT_INT, true, constant<int, -1>},
    {TURN_BND_OFFSET_EQUIDISTANT, "turn_blank_offset_equidistant", PARAM_ATT_REAL, true, zero},
    {TURN_BND_OFFSET_FACE, "turn_blank_offset_face", PARAM_ATT_REAL, true, zero},
    {TURN_BND_OFFSET_RADIAL, "turn_blank_offset_radial", PARAM_ATT_REAL, true, zero},
    {TURN_BND_LENGTH, "turn_blank_length", PARAM_ATT_REAL, true, zero},
    {TURN_BND_DIAMETER, "turn_blank_diameter", PARAM_ATT_REAL, true, zero},
    {TURN_BND_INNER_DIAMETER, "turn_blank_inner_diameter", PARAM_ATT_REAL, true, zero},
    {TURN_BND_EDGES, "turn_blank_edges", PARAM_ATT_INT, true, constant<int, 6>},
    {TURN_BND_SIZE_KIND, "turn_blank_size_kind", PARAM_ATT_INT, true, constant<int, 0>},
    {TURN_BND_MOUNT_POINT, "turn_blank_mount_point", PARAM_ATT_TAG, true, no_tag},
    {TURN_BND_POINT_LOCATION, "turn_blank_point_location", PARAM_ATT_INT, true, constant<int, 1>},
    {TURN_BND_REFERENCE_POINT, "turn_blank_reference_point", PARAM_ATT_TAG, true, no_tag},
    {TURN_BND_AUTO_POSITIONING, "turn_blank_auto_positioning", PARAM_ATT_LOGICAL, true, constant<bool, false>},
};

}  // namespace

// Each construction offers the rows again, which relies on the catalogue keeping those it already
// holds. The PARAM base is built first, so its constructor may run before the rows exist.
TURN_bnd::TURN_bnd(std::string name, PARAM* parent) : PARAM(std::move(name), TURN_bndClassId, parent) {
  TURN_BND_define_attributes();
}

void TURN_bnd::refresh(int what, int how) {
  static_cast<void>(what);
  static_cast<void>(how);
  ++refreshes_;
}

void TURN_bnd::display_blank(int mode) {
  ++blank_displays_;
  last_display_mode_ = mode;
}

// Both attributes must be inherited; a single one set on the object itself makes the answer false.
bool TURN_bnd::is_blank_inherited() const {
  return ask_state(TURN_BND_BLANK_KIND) == PARAM_STATE_INHERITED && ask_state(3004) == PARAM_STATE_INHERITED;
}

}  // namespace ZQS

void TURN_BND_define_attributes() {
  for (const auto& row : ZQS::kRows) ZQS::PARAM_add_att_def(row);
}

ZQS::TURN_bnd* TURN_BND_of(ZQS::PARAM* object) { return dynamic_cast<ZQS::TURN_bnd*>(object); }

namespace {
// One record shared by all callers, created on first use. The reference handed out by
// TOPR_last_displayed_point therefore shows later displays as well.
TOPR_shown_point_s& shown_point() {
  static TOPR_shown_point_s shown;
  return shown;
}
}  // namespace

void TOPR__display_point(ZQS::Tag point, const char* label) {
  TOPR_shown_point_s& shown = shown_point();
  shown.point = point;
  // A null label is stored as empty text, because a string can't be assigned from a null pointer.
  shown.label = label ? label : "";
  ++shown.count;
}

const TOPR_shown_point_s& TOPR_last_displayed_point() { return shown_point(); }

namespace {
// A solid edge counts as the curve it runs along.
int turn_type_of(const host::geom::Entity* e) {
  if (!e) return 0;
  if (e->type == ENTITY_SOLID && e->subtype == SOLID_EDGE)
    return e->curve.kind == host::geom::Curve::Kind::Arc ? ENTITY_ARC : ENTITY_LINE;
  return e->type;
}
// Returns the entity only if its type, after the edge rule, is the one asked for. A zero tag skips
// the lookup and gives nullptr.
const host::geom::Entity* turn_curve_entity(ZQS::Tag tag, int type) {
  const host::geom::Entity* e = tag ? host::geom::find(tag) : nullptr;
  return turn_type_of(e) == type ? e : nullptr;
}
}  // namespace

int TURN_ask_entity_type(ZQS::Tag entity) { return turn_type_of(entity ? host::geom::find(entity) : nullptr); }

// The ends are the curve's points at parameters t0 and t1. On false, start and end are left
// untouched, so the caller must check the result before reading them.
bool TURN_ask_coordinates_of_line(ZQS::Tag line, double start[3], double end[3]) {
  const host::geom::Entity* e = turn_curve_entity(line, ENTITY_LINE);
  if (!e) return false;
  e->curve.evaluate(e->curve.t0).point.to(start);
  e->curve.evaluate(e->curve.t1).point.to(end);
  return true;
}

bool TURN_ask_coordinates_of_arc(ZQS::Tag arc, double point[3]) {
  const host::geom::Entity* e = turn_curve_entity(arc, ENTITY_ARC);
  if (!e) return false;
  // Evaluates the middle of the parameter range, so the result lies on the arc and is not its
  // centre: with t0 = 0 and t1 = 2 the curve is evaluated at 1.
  e->curve.evaluate(0.5 * (e->curve.t0 + e->curve.t1)).point.to(point);
  return true;
}
