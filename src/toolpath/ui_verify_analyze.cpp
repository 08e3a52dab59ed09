/*
 * Runs a modal dialog that measures a machined workpiece at a picked or typed point: material
 * thickness, air gap behind the surface, and excess over or gouge into the part. One
 * AnalyzeRecord, owned by the dialog function and passed by address to the handlers, carries the
 * position, normal, picked object and results between them. A pick or a press of Compute sets
 * position and normal, asks the caller's context callback for transform and part geometry, then
 * probes against the normal into the material. Facet models go through the facet ray code and
 * bodies through the kernel picks, and both end in the same labels and marker. The context must be
 * fetched before measuring, and its part geometry freed only after the labels are written.
 */
#include "toolpath/ui_verify_analyze.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/cam/facets.hpp"
#include "host/cam/ipw_model.hpp"
#include "host/geom/display.hpp"
#include "host/geom/layouts.hpp"
#include "host/geom/math.hpp"
#include "host/geom/update.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/selection_menus.hpp"
#include "host/units.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"
#include "platform/vector.hpp"

namespace {

constexpr const char* kAnalyzeCue = "Select a screen position to analyze";
constexpr const char* kAnalyzePickCue = "Define Point";
constexpr int kAnalyzePointMethod = 10;     // screen position on an object
constexpr int kAnalyzeDialogAttribute = 4;  // the dialog's layout
constexpr int kAnalyzeMarkerKind = 3;
// Characters without the terminator; the buffers below add one, and snprintf cuts longer text off.
constexpr int kAnalyzeLabelMax = 132;

// State shared by the handlers for as long as the dialog is up. Positions and normals are in
// absolute coordinates; the conversion to and from the WCS happens only where the dialog's fields
// are read or written.
struct AnalyzeRecord {
  double position[3] = {0, 0, 0};
  double normal[3] = {0, 0, 0};
  UI_POINT_frame_s* frame = nullptr;
  MT_dialog_s* dialog = nullptr;
  double thickness = 0.0;
  double air = 0.0;
  // Excess and gouge use -1 for "not measured", since 0 is a real result meaning the surface lies
  // on the part.
  double excess = -1.0;
  double gouge = -1.0;
  tag_t* part_geometry = nullptr;
  int part_count = 0;
  tag_t picked = NULL_TAG;
  // Nonzero while a handler writes the fields itself, so that the value-changed callback does not
  // take those writes for typing and enable Compute.
  int suppress = 0;
  // A pick sets either this or the solid, and Compute later chooses its way of measuring by
  // whether this is null.
  MKTK_model_s* simulation = nullptr;
  tag_t solid = NULL_TAG;
  double transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  int picked_type = 0;
  UI_VERIFY_analyze_cb_t callbacks;
  // The values the dialog's fields and labels are bound to.
  double fields[6] = {0, 0, 0, 0, 0, 0};
};

using host::geom::Vec3;

// Rounds by printing and reading back, so the stored number equals the one a four-decimal label
// shows: 12.34567 becomes 12.3457.
double analyze_round4(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4lf", value);
  return std::strtod(text, nullptr);
}

double analyze_distance(const double a[3], const double b[3]) {
  return platform::length(Vec3::from(a) - Vec3::from(b));
}

// The context of a picked object: stored in the record (transform, part
// geometry); the caller frees the part geometry when the handler is done.
UI_VERIFY_analyze_context_s ask_analyze_context(AnalyzeRecord& r) {
  UI_VERIFY_analyze_context_s context;
  if (r.callbacks.context) {
    context = UI_VERIFY_analyze_context_s{};
    std::fill(context.transform, context.transform + 16, 0.0);
    r.callbacks.context(r.picked, r.callbacks.context_data, &context);
  }
  std::copy(context.transform, context.transform + 16, r.transform);
  // Ownership of the array passes to the record here. It is released with std::free, so the
  // callback has to allocate it with malloc or a compatible function.
  r.part_geometry = context.part_geometry;
  r.part_count = context.part_geometry_count;
  return context;
}

// The part geometry goes whenever there is one, whatever count came with it.
void free_analyze_part_geometry(AnalyzeRecord& r) {
  // The count is left as it was. That holds up because both handlers fetch a new context, which
  // sets pointer and count together, before they measure again.
  std::free(r.part_geometry);
  r.part_geometry = nullptr;
}

// A body's ray hits from the origin along the direction, thinned of points
// within a squared distance of 1e-6 of the one kept before.
std::vector<KJ_pick_hit_s> analyze_body_hits(tag_t body, const double origin[3], const double direction[3], bool thin) {
  std::vector<KJ_pick_hit_s> hits;
  // A null body gives an empty list, which callers treat as nothing measured. This is what happens
  // when Compute is pressed before a body has been picked.
  if (body == NULL_TAG) return hits;
  KJ_BODY_pick_topols(body, origin, direction, &hits);
  if (!thin || hits.size() < 2) return hits;
  // Callers that thin use the odd or even number of hits to tell inside from outside, so one
  // crossing reported twice would flip the answer. The comparison is with the last kept point, not
  // the previous hit: points at 0, 0.0008 and 0.0016 along the ray leave 0 and 0.0016.
  std::vector<KJ_pick_hit_s> kept{hits.front()};
  for (std::size_t i = 1; i < hits.size(); ++i)
    if (platform::distance2(Vec3::from(hits[i].point), Vec3::from(kept.back().point)) > 1e-6) kept.push_back(hits[i]);
  return kept;
}

// A failed type query counts as "not a solid", so a bad tag is skipped rather than measured.
bool is_solid_body(tag_t tag) {
  int type = 0, subtype = 0;
  return RM_ask_entity_type_and_subtype(tag, &type, &subtype) == 0 && type == ENTITY_SOLID && subtype == SOLID_BODY;
}

std::string analyze_length(const char* word, double value, const char* unit) {
  char text[kAnalyzeLabelMax + 1];
  std::snprintf(text, sizeof text, "%s: %.4lf %s", platform::translate(word).c_str(), value, unit);
  return text;
}

std::string analyze_triple(const char* word, const float v[3]) {
  char text[kAnalyzeLabelMax + 1];
  std::snprintf(text, sizeof text, "%s: %.4lf, %.4lf, %.4lf", platform::translate(word).c_str(), double(v[0]),
                double(v[1]), double(v[2]));
  return text;
}

// The labels and fields from the record (and the surface there, when known).
void update_analyze_dialog(AnalyzeRecord& r, const MKTK_SurfaceInfo_t* info) {
  const char* unit = PART_ask_units() == PART_UNITS_INCH ? "in" : "mm";
  double wcs[9], origin[3];
  WCS_ask_matrix(wcs);
  WCS_ask_origin(origin);
  // The fields show WCS values: the offset from the WCS origin is projected on each axis, and the
  // axes are the rows of the matrix. The normal is a direction, so it is projected without
  // subtracting the origin.
  const Vec3 rel = Vec3::from(r.position) - Vec3::from(origin), n = Vec3::from(r.normal);
  for (int k = 0; k < 3; ++k) {
    const Vec3 axis{wcs[3 * k], wcs[3 * k + 1], wcs[3 * k + 2]};
    mtSetItemReal(r.dialog, UI_VERIFY_ANALYZE_XC + k, platform::dot(axis, rel));
    mtSetItemReal(r.dialog, UI_VERIFY_ANALYZE_I + k, platform::dot(axis, n));
  }
  std::string labels[6];
  // Without surface information the kind is 0, which ends up as "Area: n.a." with the other
  // feature lines blank.
  const int kind = info ? info->kind : 0;
  if (kind >= 1 && kind <= 8) {
    // Indexed by kind - 1, so the order must follow the kind numbers tested above and in the
    // switch below.
    static const char* const kSurfaceNames[] = {"Plane", "Cylinder", "Torus", "Torus sweep",
                                                "Ellipse", "Sphere", "Truncated cone", "Cone"};
    labels[0] = platform::translate("Area: cut");
    labels[1] = platform::translate(kSurfaceNames[kind - 1]);
    // A plane has no centre to show, and it has no case in the switch either, so its remaining
    // lines stay empty.
    if (kind != 1) labels[2] = analyze_triple("Center", info->centre);
    switch (kind) {
      case 2:
        labels[3] = analyze_length("Radius", info->radius1, unit);
        labels[4] = analyze_triple("Vector", info->axis);
        break;
      case 3:
      case 4:
        labels[3] = analyze_length("Minor radius", info->radius2, unit);
        labels[4] = analyze_length("Major radius", info->radius1, unit);
        labels[5] = analyze_triple("Vector", info->axis);
        break;
      case 5:
        labels[3] = analyze_length("a", info->a, unit);
        labels[4] = analyze_length("b", info->b, unit);
        labels[5] = analyze_triple("Vector", info->axis);
        break;
      case 6: labels[3] = analyze_length("Radius", info->radius1, unit); break;
      case 7:
        // The record holds radii while the label speaks of diameters, hence the factor of two.
        labels[3] = analyze_length("Base Diameter", 2.0 * info->radius1, unit);
        labels[4] = analyze_length("Top Diameter", 2.0 * info->radius2, unit);
        labels[5] = analyze_triple("Vector", info->axis);
        break;
      case 8:
        labels[3] = analyze_length("Base Diameter", 2.0 * info->radius1, unit);
        labels[4] = analyze_triple("Vector", info->axis);
        break;
      default: break;
    }
  } else {
    labels[0] = platform::translate(kind == MKTK_SURFACE_UNCUT ? "Area: uncut" : "Area: n.a.");
  }
  // All six lines are written each time, empty ones too, so that nothing from the surface shown
  // before is left standing.
  for (int k = 0; k < 6; ++k) mtChangeItemLabel(r.dialog, UI_VERIFY_ANALYZE_FEATURE_FIRST + k, labels[k].c_str());

  const double tol = EQ_ask_number_tolerance();
  const std::string thickness = std::abs(r.thickness) > tol ? analyze_length("Thickness", r.thickness, unit)
                                                            : platform::translate("Thickness: n.a.");
  const std::string air =
      std::abs(r.air) > tol ? analyze_length("Air distance", r.air, unit) : platform::translate("Air distance: n.a.");
  std::string excess;
  // The line stays blank when the context brought no part to compare with.
  if (r.part_count != 0 || r.part_geometry) {
    // A value within 0.001 of zero on either side means the surface is on the part and is shown as
    // zero excess. Otherwise the -1 marks decide: excess -1 and gouge -1 give "n.a.", excess 2.5
    // and gouge -1 give an excess of 2.5, and excess -1 and gouge 0.3 give a gouge of 0.3.
    if (std::abs(r.excess) > 0.001 && std::abs(r.gouge) > 0.001) {
      if (r.excess < -tol && r.gouge < -tol)
        excess = platform::translate("Excess material: n.a.");
      else if (r.excess > -tol)
        excess = analyze_length("Excess material", r.excess, unit);
      else if (r.gouge > tol)
        excess = analyze_length("Gouge material", r.gouge, unit);
    } else {
      excess = analyze_length("Excess material", 0.0, unit);
    }
  }
  mtChangeItemLabel(r.dialog, UI_VERIFY_ANALYZE_THICKNESS, thickness.c_str());
  mtChangeItemLabel(r.dialog, UI_VERIFY_ANALYZE_AIR, air.c_str());
  mtChangeItemLabel(r.dialog, UI_VERIFY_ANALYZE_EXCESS, excess.empty() ? " " : excess.c_str());
}

// The excess over the part (or the gouge into it) from the surface point p
// along d, for the part bodies of the context.
void measure_analyze_part(AnalyzeRecord& r, const double p[3], const double d[3]) {
  // With no part bodies, the whole thickness counts as excess. The caller must therefore have set
  // the thickness already; it is also the upper limit for the excess below.
  if (r.part_count <= 0) {
    r.excess = r.thickness;
    return;
  }
  const double back[3] = {-d[0], -d[1], -d[2]};
  bool gouged = false, any_body = false, last_hit = false;
  for (int k = 0; k < r.part_count; ++k) {
    const tag_t body = r.part_geometry[k];
    if (!is_solid_body(body)) continue;
    any_body = true;
    // The rays start at the record's position, while distances are taken from p, the point refined
    // by the simulation.
    const std::vector<KJ_pick_hit_s> hits = analyze_body_hits(body, r.position, d, true);
    last_hit = !hits.empty();
    if (hits.empty()) continue;
    double v = analyze_round4(analyze_distance(p, hits.front().point));
    // An odd number of crossings means the ray starts inside this body and an even number that it
    // starts outside. One hit ahead means the cut surface lies within the part; two mean the part
    // is still ahead, under leftover material.
    if (hits.size() % 2 == 1) {
      // p lies inside the part: the gouge is the way out backwards.
      const std::vector<KJ_pick_hit_s> out = analyze_body_hits(body, r.position, back, true);
      if (out.size() % 2 == 1) {
        const double w = analyze_distance(p, out.front().point);
        // The smallest gouge over the bodies is kept, and a value of -1 or less means none has
        // been found yet.
        if (r.gouge <= -1.0 || r.gouge > w) r.gouge = w;
      }
      r.gouge = analyze_round4(r.gouge);
      r.excess = -1.0;
      gouged = true;
    } else {
      // Leftover material cannot exceed what is there. With a thickness of 10, a part surface 3
      // ahead gives 3 and one 12 ahead gives 10, while one within 0.001 of the thickness gives 0.
      v = std::abs(v - r.thickness) <= 0.001 ? 0.0 : std::min(v, r.thickness);
      // The smallest excess over the bodies wins, but once a body has shown a gouge, later bodies
      // in the loop no longer set an excess.
      if (!gouged && (r.excess <= -1.0 || r.excess > v)) r.excess = v;
    }
  }
  if (!any_body || !last_hit) r.excess = r.thickness;
}

// Measures a facet model of a dynamic workpiece along d from the position.
bool analyze_facets(AnalyzeRecord& r, MKTK_model_s* simulation, const double d[3]) {
  // Results are reset first, so a ray that misses does not leave the values of the previous point
  // behind.
  r.thickness = r.air = 0.0;
  r.excess = r.gouge = -1.0;
  MKTK_SurfaceInfo_t info;
  info.kind = MKTK_SURFACE_UNCUT;
  if (r.picked_type != ENTITY_FACET_MODEL) return false;
  std::vector<FACET_ray_hit_s> all;
  FACET_intersect_with_ray(r.picked, r.position, d, true, &all);
  if (all.empty()) return false;
  // The merge tolerance scales with the length of the ray's hits: with a largest parameter of 200,
  // consecutive points up to 0.002 apart count as one crossing. Without the merge, a ray through
  // an edge shared by two facets could count twice and upset the parity tests below.
  double largest = 0.0;
  for (const FACET_ray_hit_s& h : all) largest = std::max(largest, h.parameter);
  std::vector<FACET_ray_hit_s> hits{all.front()};
  for (std::size_t k = 1; k < all.size(); ++k)
    if (analyze_distance(all[k].point, hits.back().point) > 1e-5 * largest) hits.push_back(all[k]);
  // The hit with the smallest absolute parameter is the surface at the position. The position is
  // then moved onto it, which matters for typed coordinates that are slightly off the model.
  std::size_t i = 0;
  for (std::size_t k = 1; k < hits.size(); ++k)
    if (std::abs(hits[k].parameter) < std::abs(hits[i].parameter)) i = k;
  std::copy(hits[i].point, hits[i].point + 3, r.position);
  double facet_normal[3], plane_d = 0, p[3];
  FACET_ask_facet_plane_eqn(r.picked, hits[i].facet, facet_normal, &plane_d);
  // The simulation supplies a more exact point and the surface kind; when it has nothing there,
  // the facet point itself is used. The same fallback serves the exit point and the point behind.
  if (!MKTK_GetPointInfo(simulation, r.position, facet_normal, p, &info)) std::copy(r.position, r.position + 3, p);
  // Crossings pair up as entry and exit. With four hits and the surface at index 2, one hit
  // remains after it, so the ray enters material there and the thickness runs from hit 2 to hit 3.
  const std::size_t after = hits.size() - 1 - i;
  if (after % 2 == 1) {
    const FACET_ray_hit_s& out = hits[i + 1];
    double out_normal[3] = {0, 0, 0}, q[3];
    if (out.facet >= 0) FACET_ask_facet_plane_eqn(r.picked, out.facet, out_normal, &plane_d);
    if (!MKTK_GetPointInfo(simulation, out.point, out_normal, q, nullptr)) std::copy(out.point, out.point + 3, q);
    r.thickness = analyze_round4(analyze_distance(p, q));
    if (r.part_geometry || r.part_count != 0) measure_analyze_part(r, p, d);
  }
  // An even index above zero means complete entry and exit pairs lie behind the surface, so the
  // stretch back to the previous hit is air. In the four-hit example this is hit 1 to hit 2.
  if (i % 2 == 0 && i > 0 && hits[i - 1].facet > 0) {
    const FACET_ray_hit_s& behind = hits[i - 1];
    double behind_normal[3], q[3];
    FACET_ask_facet_plane_eqn(r.picked, behind.facet, behind_normal, &plane_d);
    if (!MKTK_GetPointInfo(simulation, behind.point, behind_normal, q, nullptr))
      std::copy(behind.point, behind.point + 3, q);
    r.air = analyze_distance(p, q);
  }
  // On success the dialog is updated here with the surface information, so callers do not do it
  // again; on a false return the labels are left untouched.
  update_analyze_dialog(r, &info);
  return true;
}

// Measures a workpiece body along d from the position with the kernel's ray picks.
void analyze_solid(AnalyzeRecord& r, tag_t body, const double d[3]) {
  r.thickness = r.air = 0.0;
  r.excess = r.gouge = -1.0;
  const std::vector<KJ_pick_hit_s> hits = analyze_body_hits(body, r.position, d, false);
  // Fewer than two crossings give no entry and exit pair. Thickness stays 0 and excess and gouge
  // stay -1, which the dialog shows as not available.
  if (hits.size() < 2) return;
  r.thickness = analyze_distance(hits[0].point, hits[1].point);
  // Only the first part body is compared here, unlike the facet way, which goes through them all.
  if (r.part_geometry && r.part_count > 0 && RM_ask_entity_type(r.part_geometry[0]) == ENTITY_SOLID) {
    const std::vector<KJ_pick_hit_s> part = analyze_body_hits(r.part_geometry[0], r.position, d, false);
    if (!part.empty()) {
      const Vec3 h0 = Vec3::from(hits[0].point), s0 = Vec3::from(part[0].point);
      // The direction from the workpiece surface to the part surface decides the sign: along d,
      // the part lies deeper and the distance is excess; against d, the cut has gone past it and
      // the distance is gouge. The test compares with a unit vector, so d must have unit length.
      // If both points coincide the distance is 0, and either branch leads to a zero excess label.
      const Vec3 u = platform::unitise(s0 - h0, 1e-10);
      const double distance = platform::length(s0 - h0);
      if (platform::distance2(Vec3::from(d), u) > 1e-20)
        r.gouge = distance;
      else
        r.excess = distance;
    }
  }
  const double back[3] = {-d[0], -d[1], -d[2]};
  const std::vector<KJ_pick_hit_s> behind = analyze_body_hits(body, r.position, back, false);
  // The position lies on the surface, so the first hit backwards is taken to be that surface and
  // the second to be the wall across the gap.
  if (behind.size() >= 2) r.air = analyze_distance(hits[0].point, behind[1].point);
}

// The marker at the position and a cone head along the normal, in display space.
void show_analyze_marker(const AnalyzeRecord& r) {
  const double* m = r.transform;
  // The fourth row gives the homogeneous divisor. The next two lines keep it at least 1e-19 away
  // from zero, with its sign, so the division below cannot be by zero.
  double w = m[12] * r.position[0] + m[13] * r.position[1] + m[14] * r.position[2] + m[15];
  if (w >= 0 && w <= 1e-19) w = 1e-19;
  if (w < 0 && w > -1e-19) w = -1e-19;
  double point[3], normal[3];
  for (int k = 0; k < 3; ++k) {
    point[k] = (m[4 * k] * r.position[0] + m[4 * k + 1] * r.position[1] + m[4 * k + 2] * r.position[2] + m[4 * k + 3]) / w;
    // A direction takes only the 3 by 3 part: no translation and no division by w.
    normal[k] = m[4 * k] * r.normal[0] + m[4 * k + 1] * r.normal[1] + m[4 * k + 2] * r.normal[2];
  }
  DSS_TEMP_attrib_s attrib;
  attrib.view = DSS_TEMP_VIEW_ALL;
  DSS_TEMP_display_markers(kAnalyzeMarkerKind, 1, point, attrib);
  DSS_TEMP_display_simple_conehead(DSS_TEMP_get_view_spec_from_opt(DSS_TEMP_VIEW_ALL), point, normal);
  DSS_update_ws_immediate();
}

int analyze_filter(tag_t object, void* client) {
  const auto* r = static_cast<const AnalyzeRecord*>(client);
  // Without a filter callback no object is accepted, so the caller must supply one for picking to
  // work at all.
  return r && r->callbacks.filter && r->callbacks.filter(object, r->callbacks.filter_data) ? 1 : 0;
}

void analyze_pick(tag_t point, void* client);

void activate_analyze_pick(AnalyzeRecord& r) {
  // The record is handed over by address and must stay where it is for as long as the bar can call
  // back.
  UI_POINT_activate_selection(r.frame, kAnalyzePickCue, analyze_pick, &r);
}

void analyze_pick(tag_t point, void* client) {
  auto& r = *static_cast<AnalyzeRecord*>(client);
  if (point == NULL_TAG) return;
  DSS_TEMP_erase_temp_display();
  DSS_update_ws_immediate();
  UI_POINT_selection_data_s data;
  UI_POINT_ask_selection_data(r.frame, point, &data);
  r.picked = data.object;
  r.picked_type = data.type;
  ES_ask_coordinates_of_point(point, r.position);
  if (r.picked_type == ENTITY_FACET_MODEL) {
    double d = 0;
    FACET_ask_facet_plane_eqn(r.picked, data.facet, r.normal, &d);
    r.suppress = 1;
    const UI_VERIFY_analyze_context_s context = ask_analyze_context(r);
    r.simulation = context.dynamic_simulation;
    r.solid = NULL_TAG;
    if (r.simulation) {
      // The normal points out of the material, so the probe goes the opposite way.
      const double back[3] = {-r.normal[0], -r.normal[1], -r.normal[2]};
      analyze_facets(r, r.simulation, back);
    }
  } else {
    double box[4];
    // The parameter box is needed to place the pick on the face. If it cannot be had, the point is
    // still logged for deletion and the handler leaves before suppress is set.
    if (HV_enpben(r.picked, box) != 0) {
      UPDATE_log_entity_to_delete(point);
      return;
    }
    // The pick's uv are fractions of the face's parameter range: with u running from 2 to 6, a
    // fraction of 0.25 gives u = 3.
    SRF_PROPS_ask_normal(r.picked, box[0] + data.uv[0] * (box[1] - box[0]), box[2] + data.uv[1] * (box[3] - box[2]),
                         r.normal);
    r.suppress = 1;
    const UI_VERIFY_analyze_context_s context = ask_analyze_context(r);
    r.solid = context.solid_body;
    // Clearing the simulation sends a later Compute down the body branch instead of using a facet
    // model picked earlier.
    r.simulation = nullptr;
    if (r.solid != NULL_TAG) {
      const double back[3] = {-r.normal[0], -r.normal[1], -r.normal[2]};
      analyze_solid(r, r.solid, back);
    }
    update_analyze_dialog(r, nullptr);
    activate_analyze_pick(r);
  }
  r.suppress = 0;
  show_analyze_marker(r);
  mtChangeItemSensitivity(r.dialog, UI_VERIFY_ANALYZE_COMPUTE, false);
  UPDATE_log_entity_to_delete(point);
  // Must come after the labels, since the excess line looks at the part geometry to decide whether
  // there is a part.
  free_analyze_part_geometry(r);
}

// Runs when the dialog is shown, the first moment its handle is known; the point bar must exist by
// then.
int analyze_startup(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto& r = *static_cast<AnalyzeRecord*>(client);
  r.dialog = cb->dialog;
  activate_analyze_pick(r);
  const int subtypes[] = {72, 84};
  UI_POINT_enable_subtypes(r.frame, subtypes, 2);
  return 1;
}

int analyze_field_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  const auto& r = *static_cast<const AnalyzeRecord*>(client);
  // Writes made by the handlers themselves are ignored here.
  if (r.suppress != 0) return 1;
  bool any = false;
  // Compute needs a direction to probe along, so it stays off while I, J and K are all zero,
  // whichever field was edited.
  for (int k = 0; k < 3; ++k) any = any || mtAskItemReal(cb->dialog, UI_VERIFY_ANALYZE_I + k) != 0.0;
  mtChangeItemSensitivity(cb->dialog, UI_VERIFY_ANALYZE_COMPUTE, any);
  return 1;
}

int analyze_compute(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  auto& r = *static_cast<AnalyzeRecord*>(client);
  double typed[3], n[3];
  for (int k = 0; k < 3; ++k) {
    typed[k] = mtAskItemReal(cb->dialog, UI_VERIFY_ANALYZE_XC + k);
    n[k] = mtAskItemReal(cb->dialog, UI_VERIFY_ANALYZE_I + k);
  }
  double unit[3], magnitude = 0;
  // If the typed vector is too short to normalise, n keeps the typed values.
  if (VEC3_unitize(n, EQ_ask_length_tolerance(), &magnitude, unit) == 0) std::copy(unit, unit + 3, n);
  r.suppress = 1;
  for (int k = 0; k < 3; ++k) mtSetItemReal(cb->dialog, UI_VERIFY_ANALYZE_I + k, n[k]);
  r.suppress = 0;
  double wcs[9], origin[3];
  WCS_ask_matrix(wcs);
  WCS_ask_origin(origin);
  for (int k = 0; k < 3; ++k) {
    // The inverse of the projection in the dialog update: WCS coordinates times the matrix rows,
    // plus the origin. With unturned axes and an origin of (10, 0, 0), typed (1, 2, 3) becomes
    // (11, 2, 3).
    r.position[k] = origin[k] + typed[0] * wcs[k] + typed[1] * wcs[3 + k] + typed[2] * wcs[6 + k];
    r.normal[k] = n[0] * wcs[k] + n[1] * wcs[3 + k] + n[2] * wcs[6 + k];
  }
  // Only the transform and part geometry are refreshed. The simulation or solid measured below is
  // still the one stored by the last pick.
  ask_analyze_context(r);
  const double back[3] = {-r.normal[0], -r.normal[1], -r.normal[2]};
  if (r.simulation) {
    const bool measured = analyze_facets(r, r.simulation, back);
    DSS_TEMP_erase_temp_display();
    // A ray that misses the model leaves no marker, so the old one does not suggest a result.
    if (measured) show_analyze_marker(r);
  } else {
    analyze_solid(r, r.solid, back);
    DSS_TEMP_erase_temp_display();
    show_analyze_marker(r);
    update_analyze_dialog(r, nullptr);
  }
  // Stays after the dialog update, which writes the fields with suppress at 0 and could otherwise
  // leave the button enabled.
  mtChangeItemSensitivity(cb->dialog, UI_VERIFY_ANALYZE_COMPUTE, false);
  free_analyze_part_geometry(r);
  return 1;
}

}  // namespace

int UI_VERIFY_analyze__create_dialog(UI_VERIFY_analyze_cb_t* callbacks) {
  // The handlers hold the record's address, so it has to outlive both the point bar and the
  // dialog.
  auto record = std::make_unique<AnalyzeRecord>();
  AnalyzeRecord& r = *record;
  if (callbacks) r.callbacks = *callbacks;
  UI_POINT_options_s options;
  UI_POINT_init_options(&options);
  options.cue = kAnalyzeCue;
  const int methods[] = {kAnalyzePointMethod};
  // Created before the dialog because the show hook activates picking on this frame.
  r.frame = UI_POINT_show_toolbar(&options, analyze_filter, &r, methods, 1);
  // The bar goes on every way out of the dialog, a refused step included.
  struct ToolbarGuard {
    UI_POINT_frame_s*& frame;
    ~ToolbarGuard() {
      UI_POINT_free(frame);
      frame = nullptr;
    }
  } toolbar_guard{r.frame};

  // The position in this array is the item's identity: the enum indices and the literal ones must
  // together cover each slot once and in display order.
  MT_item_s items[UI_VERIFY_ANALYZE_ITEM_COUNT];
  MT_initialize_item(&items[0], MT_KIND_GROUP_BEGIN, "Position/Surface Normal");
  MT_initialize_item(&items[1], MT_KIND_FRAME_BEGIN, "");
  items[1].columns = 3;
  static const char* const kFieldLabels[] = {"XC", "YC", "ZC", "I", "J", "K"};
  for (int k = 0; k < 6; ++k) {
    // One loop fills all six fields, so I, J and K must follow XC, YC and ZC directly in the enum.
    // The dialog update and Compute count on the same runs of three.
    MT_item_s& field = items[UI_VERIFY_ANALYZE_XC + k];
    MT_initialize_item(&field, MT_KIND_REAL, kFieldLabels[k]);
    field.real_value = &r.fields[k];
    MT_add_callback(&field, MT_REASON_VALUE_CHANGED, analyze_field_changed, &r);
  }
  MT_initialize_item(&items[8], MT_KIND_FRAME_END, "");
  MT_initialize_item(&items[UI_VERIFY_ANALYZE_COMPUTE], MT_KIND_BUTTON, "Compute");
  // Off at the start, as there is no direction yet; the value-changed callback turns it on.
  items[UI_VERIFY_ANALYZE_COMPUTE].sensitive = false;
  MT_add_callback(&items[UI_VERIFY_ANALYZE_COMPUTE], MT_REASON_ACTIVATED, analyze_compute, &r);
  MT_initialize_item(&items[10], MT_KIND_GROUP_END, "");
  MT_initialize_item(&items[11], MT_KIND_GROUP_BEGIN, "Feature");
  for (int k = 0; k < 6; ++k) MT_initialize_item(&items[UI_VERIFY_ANALYZE_FEATURE_FIRST + k], MT_KIND_LABEL, " ");
  MT_initialize_item(&items[18], MT_KIND_GROUP_END, "");
  MT_initialize_item(&items[19], MT_KIND_GROUP_BEGIN, "Measurement");
  MT_initialize_item(&items[UI_VERIFY_ANALYZE_THICKNESS], MT_KIND_LABEL, "Thickness: n.a.");
  MT_initialize_item(&items[UI_VERIFY_ANALYZE_AIR], MT_KIND_LABEL, "Air distance: n.a.");
  MT_initialize_item(&items[UI_VERIFY_ANALYZE_EXCESS], MT_KIND_LABEL, "Excess material: n.a.");
  MT_initialize_item(&items[23], MT_KIND_GROUP_END, "");
  MT_initialize_item(&items[24], MT_KIND_SHOW_HOOK, "");
  items[24].dialog_fn = analyze_startup;
  items[24].dialog_client = &r;

  MT_dialog_attrs_s attrs;
  attrs.layout_mode = kAnalyzeDialogAttribute;
  int answer = 0;
  {
    // The scope ends the help context as soon as the dialog returns, before the clean-up below.
    platform::HelpContextGuard help("UI_CAM_ISV_ANALYZE");
    answer = mtDialogExtended(kAnalyzeCue, "Analyze", UI_VERIFY_ANALYZE_ITEM_COUNT, items, &attrs);
  }
  UI_POINT_free(r.frame);
  r.frame = nullptr;
  DSS_TEMP_erase_temp_display();
  DSS_update_ws_immediate();
  // The picks only logged their points for deletion, so an update is run once picking is over.
  UPDATE_do_update();
  return answer;
}
