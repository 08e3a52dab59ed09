// Modify Boundary Start Point / End Point. Values are computed on a working
// copy of the member (a private one-member ring); the boundary itself changes
// only when an applied value is committed (OK, or Cancel after Apply).
#include "boundary/cui_bndml_stpt.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui_cam_answers.hpp"
#include "framework/ui_cam_items.hpp"
#include "host/custdef.hpp"
#include "host/env.hpp"
#include "host/geom/display.hpp"
#include "host/geom/evaluate.hpp"
#include "host/geom/math.hpp"
#include "host/geom/revolve.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/message.hpp"
#include "platform/env.hpp"
#include "platform/translate.hpp"

namespace {

// Positions in the list built by stpt_items. The callbacks address entries by these numbers, so an
// entry added or moved there needs the same change here.
enum StptItem : int {
  kStptTrimExtend = 0,
  kStptMode = 1,
  kStptPercent = 2,
  kStptDistance = 3,
  kStptPercentLabel = 4,
  kStptPercentScale = 5,
  kStptDistanceLabel = 6,
  kStptDistanceScale = 7,
  kStptSeparator = 8,
  kStptReset = 9,
  kStptApply = 10,
  kStptOk = 11,
  kStptInit = 12,
  kStptItemCount = 13,
};

// Member modes at an end.
constexpr int kStptTrimDistance = 1;
// The mode numbers are kept in start_mode and end_mode of the boundary's members, so renumbering
// them would change how members already stored are read.
constexpr int kStptTrimPercent = 2;
constexpr int kStptExtendDistance = 3;
constexpr int kStptExtendPercent = 4;
// The cue is at most 265 characters.
constexpr std::size_t kStptCueSize = 266;
// Decimal places of the distance scale.
constexpr int kStptScaleDecimals = 2;

// The state of one start or end point dialog and the client of its callbacks. Items point into the
// bound values, so it must outlive them; it lives in cui_bndml_modify_start_end_point for the
// whole dialog.
struct StptData {
  RING_header_s* part_geometry = nullptr;
  RING_header_s* boundary = nullptr;
  RING_node_s* member = nullptr;
  // Owned here and deleted by StptWorkGuard. The boundary and the member above belong to the
  // caller.
  RING_header_s* work_ring = nullptr;
  RING_node_s* work_member = nullptr;
  int color = 0;
  // Reference point and arrow direction in the coordinates of the boundary's plane;
  // stpt_draw_arrow turns them back into space.
  double ref_point[2] = {0, 0};
  double direction[2] = {0, 0};
  double length = 0.0;  // L
  double value = 0.0;   // percent of L from the reference end
  // Limits of the scales in percent of L: 0 to 100, or 100 to 200 for an extension measured from
  // the far end.
  int lower = 0, upper = 100;
  int percentage = 1;
  int open = 0;
  int start = 1;  // S
  int first = 1;  // F
  int trim = 1;
  // Set by stpt_apply and cleared by Reset and by a change between Trim and Extend. While it is 0,
  // stpt_commit leaves the boundary alone.
  int applied = 0;
  int tool_position_display = 0;
  bool trim_by_distance = false;
  MT_dialog_s* dialog = nullptr;
  int preview_label = 0;
  int arrow_label = 0;
  char cue[kStptCueSize] = {};
  // Bound values.
  int trim_index = 0, mode_index = 0, percent_field = 0, percent_scale = 0;
  double distance_field = 0.0, distance_scale = 0.0;

  // True when the value is measured from the very end being modified. An unchanged end is then 0
  // percent; measured from the opposite end it is 100.
  bool g() const { return start == first; }
  // A closed boundary is split and never extended, whatever trim says.
  bool extend() const { return open && !trim; }
  BND_classic_member_s* work() const { return BND_classic_member(work_member); }
  BND_classic_member_s* original() const { return BND_classic_member(member); }
};

StptData* stpt_of(void* client) { return static_cast<StptData*>(client); }

// The trimmed-end parameters as the value is measured: with trim by distance
// on, an end trimmed by distance counts from its untrimmed parameter.
void stpt_measured_ends(const StptData& d, double* first, double* second) {
  const BND_classic_member_s* m = d.original();
  *first = m->start_parameter;
  *second = m->end_parameter;
  if (!d.trim_by_distance) return;
  if (d.start == 1 && m->start_mode == kStptTrimDistance)
    *first = m->untrimmed_start;
  else if (d.start == 0 && m->end_mode == kStptTrimDistance)
    *second = m->untrimmed_end;
}

// --- the working member ------------------------------------------------------------

// The length of an extension member at the modified end, 0 when there is none.
double stpt_existing_extension(const StptData& d) {
  // An extension is a member of its own next to the one it prolongs, so the neighbour on the
  // modified side is the one to look at.
  const RING_node_s* next = d.start == 1 ? d.member->previous : d.member->next;
  if (!next || !BNDMemberIsExtended(next)) return 0.0;
  const BND_classic_member_s* e = BND_classic_member(next);
  return std::fabs(e->end_parameter - e->start_parameter);
}

// Brings the working member back to the boundary's state. For Extend it becomes an extension
// member: no curve, both parameters 0 except the one at the modified end, which holds the length
// of the extension.
void stpt_reset_work(StptData& d) {
  BND_classic_member_s* w = d.work();
  const BND_classic_member_s* m = d.original();
  *w = *m;
  if (d.extend()) {
    w->eid = 0;
    w->extended = 1;
    w->trimmed = 0;
    w->start_parameter = w->end_parameter = 0.0;
    (d.start == 1 ? w->start_parameter : w->end_parameter) = stpt_existing_extension(d);
  }
  BNDUpdateMemberMidPoint(d.work_member);
}

void stpt_reset_range(StptData& d) {
  if (!d.extend()) {
    d.lower = 0;
    d.upper = 100;
    d.value = d.g() ? 0.0 : 100.0;
    return;
  }
  const BND_classic_member_s* w = d.work();
  // The present extension in percent of L. With L = 50 and an extension of 10, y is 20; the value
  // is then 20 in the range 0 to 100, or 120 in the range 100 to 200 when measured from the far
  // end.
  const double y = (d.start == 1 ? w->start_parameter : w->end_parameter) * 100.0 / d.length;
  if (d.g()) {
    d.lower = 0;
    d.upper = 100;
    d.value = y;
  } else {
    d.lower = 100;
    d.upper = 200;
    d.value = y + 100.0;
  }
}

// --- display -----------------------------------------------------------------------

// The arrow, under a label of its own that replaces the one drawn before.
void stpt_draw_arrow(StptData& d) {
  const DSS_TEMP_view_spec_s view;
  // The old arrow is removed by its label before a new label is taken, otherwise arrows would pile
  // up with each redraw.
  DSS_TEMP_delete_by_label(view, d.arrow_label, false);
  d.arrow_label = DSS_TEMP_new_label();
  double origin[3], matrix[9];
  const BND_classic_header_s* h = BND_classic_header(d.boundary);
  std::copy(h->plane_origin, h->plane_origin + 3, origin);
  std::copy(h->plane_matrix, h->plane_matrix + 9, matrix);
  double point[3], direction[3];
  // The first two rows of the matrix are the plane's axes. With origin (10, 0, 0), axes along x
  // and y and a reference point of (3, 4), the arrow stands at (13, 4, 0).
  for (int i = 0; i < 3; ++i) {
    point[i] = origin[i] + d.ref_point[0] * matrix[i] + d.ref_point[1] * matrix[3 + i];
    direction[i] = d.direction[0] * matrix[i] + d.direction[1] * matrix[3 + i];
  }
  const int mode = -3, style = 1, kind = 2;
  const int color = DISP_ask_closest_color(39);
  const double sizes[3] = {0.2, 0.5, 0.06};
  gt510(&mode, &color, &style, &kind, point, direction, sizes);
  DSS_TEMP_end_label();
}

// The span of the member's curve between two parameters as a polyline.
void stpt_draw_span(const StptData& d, double from, double to, int color) {
  const BND_classic_member_s* m = d.original();
  EVAL_curve_s curve;
  // A curve that cannot be evaluated draws nothing; the dialog goes on without that part of the
  // preview.
  if (e7009(static_cast<tag_t>(m->eid), &curve) != 0) return;
  constexpr int kSamples = 16;
  double points[3 * (kSamples + 1)];
  // Sixteen equal parameter steps give seventeen points, both ends included. It also works when
  // from is greater than to.
  for (int i = 0; i <= kSamples; ++i) e7000(&curve, from + (to - from) * i / kSamples, points + 3 * i);
  DSS_TEMP_attrib_s attrib;
  attrib.color = color;
  DSS_TEMP_display_polyline(attrib, kSamples + 1, points);
}

// The preview of the working member: the previous preview taken away, the
// arrow drawn again, the new state drawn; the boundary's data untouched.
void stpt_preview(StptData& d) {
  stpt_draw_arrow(d);
  const DSS_TEMP_view_spec_s view;
  DSS_TEMP_delete_by_label(view, d.preview_label, false);
  d.preview_label = DSS_TEMP_new_label();
  const BND_classic_member_s* w = d.work();
  const BND_classic_member_s* m = d.original();
  const int preview_color = CP_ask_highlight_color();
  if (!d.extend()) {
    stpt_draw_span(d, w->start_parameter, w->end_parameter, preview_color);
  } else {
    // The extension drawn from the member's end along its tangent.
    EVAL_curve_s curve;
    // The curve comes from the original member, since the working one has no curve of its own in
    // Extend.
    if (e7009(static_cast<tag_t>(m->eid), &curve) == 0) {
      const double at = d.start == 1 ? m->start_parameter : m->end_parameter;
      const double other = d.start == 1 ? m->end_parameter : m->start_parameter;
      double p[3], t[3];
      e7000(&curve, at, p);
      e7001(&curve, at, t);
      // The tangent follows rising parameters. If the other end has the larger parameter, outward
      // is against the tangent: modifying the start of a member from 0 to 1 gives -1.
      const double sign = other > at ? -1.0 : 1.0;
      // Dividing by the tangent's length makes len a true length along the line. A zero tangent
      // leaves the line's end at its start instead of dividing by zero.
      const double n = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
      const double len = d.start == 1 ? w->start_parameter : w->end_parameter;
      double q[3];
      for (int i = 0; i < 3; ++i) q[i] = p[i] + (n > 0 ? sign * t[i] / n * len : 0.0);
      DSS_TEMP_attrib_s attrib;
      attrib.color = preview_color;
      DSS_TEMP_display_line(attrib, p, q);
    }
  }
  DSS_TEMP_end_label();
  BNDUpdateMemberMidPoint(d.work_member);
  BNDDrawBoundary(d.boundary, d.color);
}

// --- texts and fields --------------------------------------------------------------

void stpt_build_cue(StptData& d) {
  const char* action = nullptr;
  if (!d.open)
    action = d.percentage ? "Split closed boundary by percentage value ranged"
                          : "Split closed boundary by distance value ranged";
  else if (d.trim)
    action = d.percentage ? "Trim open boundary by percentage value ranged"
                          : "Trim open boundary by distance value ranged";
  else
    action = d.percentage ? "Extend open boundary by percentage value ranged"
                          : "Extend open boundary by distance value ranged";
  const std::string text = platform::translate(action);
  if (!d.extend()) {
    if (d.percentage)
      std::snprintf(d.cue, sizeof d.cue, "%s (%d-%d)", text.c_str(), 0, 100);
    else
      std::snprintf(d.cue, sizeof d.cue, "%s (%.2f-%.2f)", text.c_str(), 0.0, d.length);
  } else if (d.percentage) {
    // An extension has no upper limit, so just the lower one is shown: 0 or 100 percent, depending
    // on the reference end.
    std::snprintf(d.cue, sizeof d.cue, "%s (%d-infinity)", text.c_str(), d.lower);
  } else {
    // The lower limit as a length: with L = 50 and a lower limit of 100 percent the text gives
    // 50.00, the member's own length.
    std::snprintf(d.cue, sizeof d.cue, "%s (%.2f-infinity)", text.c_str(), d.lower * d.length / 100.0);
  }
  mtPromptArea(d.cue);
}

// Cuts to a whole number after adding the tolerance, so a value a rounding error below 50 still
// shows as 50 while 33.7 shows as 33. The clamp keeps the conversion to int within range.
int stpt_truncate(double value) {
  const double t = std::trunc(value + EQ_ask_number_tolerance());
  return static_cast<int>(std::clamp(t, -1e9, 1e9));
}

void stpt_refresh_fields(StptData& d) {
  // The length of one percent: with L = 50 it is 0.5, so 20 percent is 10.
  const double per = d.length / 100.0;
  d.percent_field = stpt_truncate(d.value);
  d.distance_field = d.value * per;
  if (d.percentage) {
    // The scale stops at its upper limit while the field keeps the full value. An extension of 250
    // percent leaves the scale at its end.
    d.percent_scale = stpt_truncate(std::min(d.value, static_cast<double>(d.upper)));
  } else {
    double distance = std::min(d.value * per, d.upper * per);
    if (d.trim_by_distance) {
      distance = d.start == 1 ? d.value : d.length - d.value;
      if (distance < 0) distance = d.upper * per;
    }
    d.distance_scale = distance;
    d.distance_field = distance;
  }
  // The first call comes before the dialog exists and fills the bound values alone; later calls
  // also set the items on screen.
  if (!d.dialog) return;
  mtSetItemInt(d.dialog, kStptPercent, d.percent_field);
  mtSetItemReal(d.dialog, kStptDistance, d.distance_field);
  if (d.percentage) {
    MT_set_scale_limits(d.dialog, kStptPercentScale, d.lower, d.upper);
    mtSetItemInt(d.dialog, kStptPercentScale, d.percent_scale);
  } else {
    mtChangeScaleValueAndLimits(d.dialog, kStptDistanceScale, d.distance_scale, d.lower * per, d.upper * per);
  }
}

// The fields set from a new value.
void stpt_set_fields(StptData& d, double x) {
  // Shows x without changing d.value, so it can follow a moving scale or a typed value before
  // anything is applied.
  const double per = d.length / 100.0;
  d.percent_field = stpt_truncate(x);
  d.distance_field = x * per;
  if (!d.dialog) return;
  mtSetItemInt(d.dialog, kStptPercent, d.percent_field);
  mtSetItemReal(d.dialog, kStptDistance, d.distance_field);
  if (d.percentage)
    mtSetItemInt(d.dialog, kStptPercentScale, stpt_truncate(std::min(x, static_cast<double>(d.upper))));
  else
    mtChangeScaleValueAndLimits(d.dialog, kStptDistanceScale, std::min(x, static_cast<double>(d.upper)) * per,
                                d.lower * per, d.upper * per);
}

// Both number fields stay visible and just change sensitivity, while the two scales with their
// labels take turns being visible.
void stpt_show_mode(StptData& d) {
  if (!d.dialog) return;
  const bool p = d.percentage != 0;
  mtChangeItemSensitivity(d.dialog, kStptPercent, p);
  mtChangeItemSensitivity(d.dialog, kStptPercentScale, p);
  mtChangeItemVisibility(d.dialog, kStptPercentScale, p);
  mtChangeItemVisibility(d.dialog, kStptPercentLabel, p);
  mtChangeItemSensitivity(d.dialog, kStptDistance, !p);
  mtChangeItemSensitivity(d.dialog, kStptDistanceScale, !p);
  mtChangeItemVisibility(d.dialog, kStptDistanceScale, !p);
  mtChangeItemVisibility(d.dialog, kStptDistanceLabel, !p);
}

// --- checking and applying ----------------------------------------------------------

// The value typed, in percent of L.
double stpt_typed_value(StptData& d) {
  if (d.percentage) return mtAskItemInt(d.dialog, kStptPercent);
  // Back from a length to percent: 12.5 with L = 50 is 25. The division holds because stpt_measure
  // refuses a member whose length is not above the tolerance.
  return mtAskItemReal(d.dialog, kStptDistance) * 100.0 / d.length;
}

// 0 accepted, -1 too small, 1 too large.
int stpt_check(const StptData& d, double x) {
  // Tested first because every comparison with NaN is false, so the range tests below would accept
  // it.
  if (std::isnan(x)) return -1;
  if (!d.extend()) {
    // The limit that would leave nothing of the member is excluded. Measured from the modified
    // end, 0 is allowed and 100 is not; measured from the other end it is the reverse.
    if (d.g()) return x < 0 ? -1 : (x >= 100 ? 1 : 0);
    return x <= 0 ? -1 : (x > 100 ? 1 : 0);
  }
  // Extend has no upper limit, so infinity has to be refused by name.
  if (!std::isfinite(x)) return 1;
  return x < (d.g() ? 0 : 100) ? -1 : 0;
}

// Puts x, in percent of L, into the working member's modified end and marks it applied. It does no
// checking; stpt_check_and_apply does that first, while the scale preview calls it directly and
// then restores the state.
void stpt_apply(StptData& d, double x) {
  BND_classic_member_s* w = d.work();
  const BND_classic_member_s* m = d.original();
  const double per = d.length / 100.0;
  double field = 0.0;
  if (!d.extend()) {
    double a = 0, b = 0;
    stpt_measured_ends(d, &a, &b);
    // Measuring starts at the reference end and goes toward the other one, whichever of the two
    // has the larger parameter.
    const double base = d.first ? a : b;
    const double other = d.first ? b : a;
    const int direction = other > base ? 1 : -1;
    EVAL_curve_s curve;
    double p = base;
    // Trim and Split need a curve parameter, not a length. With L = 50 and x = 20 the point lies
    // 10 along the curve from the base. If the curve cannot be evaluated, p stays at the base.
    if (e7009(static_cast<tag_t>(m->eid), &curve) == 0) j0032(&curve, base, direction, x * per, &p);
    field = base + direction * std::fabs(p - base);
  } else {
    // Extend stores a plain length. With L = 50, x = 20 from the modified end and x = 120 from the
    // far end both give 10.
    field = d.g() ? x * per : (x - 100.0) * per;
  }
  (d.start == 1 ? w->start_parameter : w->end_parameter) = field;
  if (!d.applied && d.open) {
    int& mode = d.start == 1 ? w->start_mode : w->end_mode;
    if (d.trim) {
      mode = d.percentage ? kStptTrimPercent : kStptTrimDistance;
      // The length taken off the modified end.
      const double cut = (d.g() ? x : 100.0 - x) * per;
      (d.start == 1 ? w->start_trim_distance : w->end_trim_distance) = cut;
      // An end already trimmed by distance keeps the untrimmed parameter it brought along in the
      // copy. Taking the present end instead would lose where the member reached before its first
      // trim.
      const int was = d.start == 1 ? m->start_mode : m->end_mode;
      if (was != kStptTrimDistance) {
        if (d.start == 1)
          w->untrimmed_start = m->start_parameter;
        else
          w->untrimmed_end = m->end_parameter;
      }
    } else {
      mode = d.percentage ? kStptExtendPercent : kStptExtendDistance;
    }
  }
  BNDUpdateMemberMidPoint(d.work_member);
  d.applied = 1;
  d.value = x;
}

// Apply and OK: the typed value checked, then applied with its preview.
bool stpt_check_and_apply(StptData& d) {
  MT_update_dialog_data(d.dialog);
  const double x = stpt_typed_value(d);
  // A refused value returns before the fields, the working member or d.value are touched, so an
  // earlier applied value stays in force.
  if (const int problem = stpt_check(d, x); problem != 0) {
    mtErrorDialog(platform::translate("Error"), {platform::translate(problem < 0 ? "Invalid input, value is too small"
                                                                         : "Invalid input, value is too large")});
    return false;
  }
  stpt_set_fields(d, x);
  stpt_apply(d, x);
  stpt_preview(d);
  return true;
}

// --- commit -------------------------------------------------------------------------

void stpt_remove_after(RING_header_s* boundary, RING_node_s* member) {
  while (member->next) BNDRemoveMember(boundary, member->next);
}
// The link is read again on each turn, so the loop relies on BNDRemoveMember unlinking the node it
// is given.
void stpt_remove_before(RING_header_s* boundary, RING_node_s* member) {
  while (member->previous) BNDRemoveMember(boundary, member->previous);
}

// The one place where the dialog's result enters the boundary. A closed boundary is split and
// starts at the new point, Trim cuts an open one off at the member, and Extend puts an extension
// member next to it.
void stpt_commit(StptData& d) {
  if (!d.applied) return;
  const double tol = EQ_ask_length_tolerance();
  BND_classic_member_s work = *d.work();
  const APP_BND_MEMBER* work_data = BND_classic_member_app_data(d.work_member);
  APP_BND_MEMBER data_copy;
  if (work_data) data_copy = *work_data;
  BND_classic_member_s* m = d.original();
  RING_header_s* b = d.boundary;
  if (!d.open) {
    RING_node_s* old_first = b->first;
    if (std::fabs(work.start_parameter - m->start_parameter) > tol) {
      // The member is cut in two at the new start. One that ran from 0 to 10 and is split at 4
      // keeps 0 to 4, and the inserted rest, a copy of the working member, runs from 4 to 10 and
      // becomes the first.
      m->end_parameter = work.start_parameter;
      BNDUpdateMemberMidPoint(d.member);
      RING_node_s* rest = BND_classic_insert_member(b, d.member->next, work, work_data ? &data_copy : nullptr);
      BNDSetFirstMemberOfBoundary(b, rest);
      // The rest was made with a copy of the member's application data, post-command tags
      // included, so both halves are cleared of them.
      BNDRemovePostCommand(d.member);
      BNDRemovePostCommand(rest);
      // The rest carries the new start point, so it is the member handed back to the caller.
      d.member = rest;
    } else {
      // The chosen point is the member's own start within tolerance. There is nothing to split,
      // and making the member first is enough.
      BNDSetFirstMemberOfBoundary(b, d.member);
    }
    // The former first member now follows the former last one and may continue it on the same
    // curve. The merge can remove that node, but d.member is the new first member by now and stays
    // valid.
    if (old_first != b->first) {
      RING_node_s* merged = old_first;
      BNDMergeFirstLastMember(b, &merged);
    }
    return;
  }
  if (d.trim) {
    if (d.start == 0) {
      // Nothing to do if the member is already last and its end has not moved. If members follow
      // it, they are cut off even when the end itself is unchanged.
      if (d.member == b->last && std::fabs(m->end_parameter - work.end_parameter) <= tol) return;
      // Trimming ends the boundary at this member: with A, B, C and the end set on B, C is
      // removed. The removal and the call below come while B still has its former end.
      stpt_remove_after(b, d.member);
      BNDCreateTrimmedMember(b, 0);
      // Just the end's four fields are taken from the working copy; the start and the application
      // data stay as they are in the boundary.
      m->end_parameter = work.end_parameter;
      m->end_trim_distance = work.end_trim_distance;
      m->untrimmed_end = work.untrimmed_end;
      m->end_mode = work.end_mode;
    } else {
      if (d.member == b->first && std::fabs(m->start_parameter - work.start_parameter) <= tol) return;
      // The mirror case: members before this one are removed, then the four start fields are taken
      // over.
      stpt_remove_before(b, d.member);
      BNDCreateTrimmedMember(b, 1);
      m->start_parameter = work.start_parameter;
      m->start_trim_distance = work.start_trim_distance;
      m->untrimmed_start = work.untrimmed_start;
      m->start_mode = work.start_mode;
    }
    BNDUpdateMemberMidPoint(d.member);
    BNDRemoveSolidFaceAssociativity(d.part_geometry);
    return;
  }
  BNDRemoveSolidFaceAssociativity(d.part_geometry);
  // In Extend the working member holds a length here, not a curve parameter.
  const double extension = d.start == 1 ? work.start_parameter : work.end_parameter;
  if (d.start == 0) {
    // This also removes an extension made earlier, so the value is the total length and is not
    // added to the old one. A value of zero leaves the boundary without an extension at this end.
    stpt_remove_after(b, d.member);
    if (extension != 0.0) {
      RING_node_s* e = BND_classic_insert_member(b, nullptr, work, work_data ? &data_copy : nullptr);
      BNDSharePostCommand(b, d.member, e);
    }
  } else {
    stpt_remove_before(b, d.member);
    if (extension != 0.0) {
      RING_node_s* e = BND_classic_insert_member(b, b->first, work, work_data ? &data_copy : nullptr);
      BNDSharePostCommand(b, d.member, e);
    }
  }
}

// --- callbacks ------------------------------------------------------------------------

void stpt_redraw(StptData& d) {
  BNDDisplayBoundaryAndMember(d.boundary, d.member, d.color, d.tool_position_display);
  stpt_draw_arrow(d);
}

int stpt_trim_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  StptData& d = *stpt_of(client);
  d.trim = mtAskItemInt(cb->dialog, kStptTrimExtend) == 0 ? 1 : 0;
  // The working member comes first: for Extend, stpt_reset_range reads the present extension from
  // it.
  stpt_reset_work(d);
  stpt_reset_range(d);
  stpt_refresh_fields(d);
  stpt_build_cue(d);
  // Measured from the modified end, Trim goes into the member and Extend goes away from it, so the
  // arrow turns round. Measured from the far end, both go the same way and it stays.
  if (d.g()) {
    d.direction[0] = -d.direction[0];
    d.direction[1] = -d.direction[1];
  }
  d.applied = 0;
  stpt_redraw(d);
  return 0;
}

int stpt_mode_changed(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  StptData& d = *stpt_of(client);
  // The value stays the same and just its unit changes. The fields are filled from d.value, so a
  // number typed but not applied is replaced.
  d.percentage = mtAskItemInt(cb->dialog, kStptMode) == 0 ? 1 : 0;
  stpt_show_mode(d);
  stpt_build_cue(d);
  stpt_refresh_fields(d);
  return 0;
}

int stpt_scale_moved(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  StptData& d = *stpt_of(client);
  // One callback serves both scales, and the index tells which of them moved. The distance is
  // turned into percent, the unit used inside.
  const double x = cb->index == kStptPercentScale ? mtAskItemInt(cb->dialog, kStptPercentScale)
                                                   : MT_ask_scale_value(cb->dialog, kStptDistanceScale) * 100.0 / d.length;
  stpt_set_fields(d, x);
  // The preview of the scale's value, not checked and not applied.
  BND_classic_member_s saved = *d.work();
  // Saved and put back after the preview, so moving a scale does not count as applied and Cancel
  // commits none of it. The fields keep the scale's value, which Apply or OK then reads.
  const int applied = d.applied;
  const double value = d.value;
  stpt_apply(d, x);
  stpt_preview(d);
  *d.work() = saved;
  d.applied = applied;
  d.value = value;
  return 0;
}

int stpt_reset_pressed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  StptData& d = *stpt_of(client);
  // Returns to the boundary's present state. An earlier Apply is undone as well, because it has
  // reached the working copy and not the boundary.
  stpt_reset_work(d);
  stpt_reset_range(d);
  stpt_refresh_fields(d);
  d.applied = 0;
  const DSS_TEMP_view_spec_s view;
  DSS_TEMP_delete_by_label(view, d.preview_label, false);
  d.preview_label = 0;
  stpt_redraw(d);
  return 0;
}

int stpt_apply_pressed(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  stpt_check_and_apply(*stpt_of(client));
  return 0;
}

// OK closes the dialog in every case; a refused value is not applied.
int stpt_ok(DLG_cb_data_s*, void* client, MT_call_data_s*) {
  // When the value is refused, one applied earlier still stands and is committed after the dialog
  // closes.
  stpt_check_and_apply(*stpt_of(client));
  return 1;
}

int stpt_init(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  StptData& d = *stpt_of(client);
  d.dialog = cb->dialog;
  // With trim by distance on, the dialog opens in the unit its end was last trimmed with. The menu
  // is set to match before the fields are filled.
  if (d.trim_by_distance) {
    const int mode = d.start == 1 ? d.original()->start_mode : d.original()->end_mode;
    d.percentage = mode == kStptTrimDistance ? 0 : 1;
    mtSetItemInt(cb->dialog, kStptMode, d.percentage ? 0 : 1);
  }
  // A closed boundary can just be split, so the choice between Trim and Extend is hidden.
  if (!d.open) mtChangeItemVisibility(cb->dialog, kStptTrimExtend, false);
  stpt_show_mode(d);
  stpt_build_cue(d);
  stpt_refresh_fields(d);
  return 0;
}

std::vector<MT_item_s> stpt_items(StptData& d) {
  std::vector<MT_item_s> items;
  MT_item_s trim = UI_CAM_item(MT_KIND_OPTION_MENU, "");
  trim.options = {"Trim", "Extend"};
  trim.int_value = &d.trim_index;
  MT_add_callback(&trim, MT_REASON_VALUE_CHANGED, stpt_trim_changed, &d);
  items.push_back(trim);
  MT_item_s mode = UI_CAM_item(MT_KIND_OPTION_MENU, "");
  mode.options = {"Percentage", "Distance"};
  mode.int_value = &d.mode_index;
  MT_add_callback(&mode, MT_REASON_VALUE_CHANGED, stpt_mode_changed, &d);
  items.push_back(mode);
  MT_item_s percent = UI_CAM_item(MT_KIND_INTEGER, "");
  percent.int_value = &d.percent_field;
  items.push_back(percent);
  MT_item_s distance = UI_CAM_item(MT_KIND_REAL, "");
  distance.real_value = &d.distance_field;
  // The distance entries start off to match percentage, which is 1 when the list is first built;
  // stpt_init corrects them through stpt_show_mode.
  distance.sensitive = false;
  items.push_back(distance);
  items.push_back(UI_CAM_item(MT_KIND_LABEL, ""));
  MT_item_s pscale = UI_CAM_item(MT_KIND_SCALE, "");
  pscale.int_value = &d.percent_scale;
  pscale.lower = d.lower;
  pscale.upper = d.upper;
  MT_add_callback(&pscale, MT_REASON_VALUE_CHANGED, stpt_scale_moved, &d);
  items.push_back(pscale);
  MT_item_s dlabel = UI_CAM_item(MT_KIND_LABEL, "");
  dlabel.visible = false;
  items.push_back(dlabel);
  MT_item_s dscale = UI_CAM_item(MT_KIND_SCALE, "");
  dscale.real_value = &d.distance_scale;
  dscale.decimals = kStptScaleDecimals;
  dscale.lower = 0;
  // The limit is given in units of the last decimal place: with two decimals, a length of 12.34
  // becomes 1234. The factor must change along with kStptScaleDecimals.
  dscale.upper = std::round(d.length * 100.0);
  dscale.visible = false;
  // Called while the distance scale is being dragged as well as when its value is set, so the
  // preview follows the movement.
  MT_add_callback(&dscale, MT_REASON_SCALE_MOVED, stpt_scale_moved, &d);
  MT_add_callback(&dscale, MT_REASON_VALUE_CHANGED, stpt_scale_moved, &d);
  items.push_back(dscale);
  items.push_back(UI_CAM_item(MT_KIND_SEPARATOR, ""));
  MT_item_s reset = UI_CAM_item(MT_KIND_BUTTON, "Reset");
  MT_add_callback(&reset, MT_REASON_ACTIVATED, stpt_reset_pressed, &d);
  items.push_back(reset);
  MT_item_s apply = UI_CAM_item(MT_KIND_BUTTON, "Apply");
  MT_add_callback(&apply, MT_REASON_ACTIVATED, stpt_apply_pressed, &d);
  items.push_back(apply);
  // Returns 1 through stpt_ok, so the dialog closes and the commit is made by the caller's loop,
  // not inside a callback.
  MT_item_s ok = UI_CAM_item(MT_KIND_OK_HOOK, "");
  ok.dialog_fn = stpt_ok;
  ok.dialog_client = &d;
  items.push_back(ok);
  MT_item_s init = UI_CAM_item(MT_KIND_CREATED_HOOK, "");
  init.dialog_fn = stpt_init;
  init.dialog_client = &d;
  items.push_back(init);
  return items;
}

// Initialisation: reference point, direction and length of the member;
// false when it has no curve of some length to measure along.
bool stpt_measure(StptData& d) {
  const BND_classic_member_s* m = d.original();
  const BND_classic_header_s* h = BND_classic_header(d.boundary);
  // A member with eid 0 has no curve, as with extensions, so there is nothing to measure along.
  if (!m || !h || m->eid == 0) return false;
  EVAL_curve_s curve;
  if (e7009(static_cast<tag_t>(m->eid), &curve) != 0) return false;
  double first = m->start_parameter, second = m->end_parameter;
  if (d.trim_by_distance) {
    // The same choice of ends as in stpt_measured_ends. The two must agree, or percent of L would
    // be laid off from a different point than L was measured from.
    if (d.start == 1 && m->start_mode == kStptTrimDistance) first = m->untrimmed_start;
    if (d.start == 0 && m->end_mode == kStptTrimDistance) second = m->untrimmed_end;
  }
  const double at = d.first ? first : second;
  double p[3], t[3];
  e7000(&curve, at, p);
  e7001(&curve, at, t);
  // The tangent follows rising parameters, so it is turned round when the other end has the
  // smaller one. The arrow then points from the reference end into the member.
  const bool inward = d.first ? first <= second : second <= first;
  if (!inward)
    for (double& v : t) v = -v;
  for (int axis = 0; axis < 2; ++axis) {
    const double* row = h->plane_matrix + 3 * axis;
    // Projects the point onto the plane's two axes, the reverse of what stpt_draw_arrow does.
    d.ref_point[axis] = (p[0] - h->plane_origin[0]) * row[0] + (p[1] - h->plane_origin[1]) * row[1] +
                        (p[2] - h->plane_origin[2]) * row[2];
    d.direction[axis] = t[0] * row[0] + t[1] * row[1] + t[2] * row[2];
  }
  double range[2] = {0, 1};
  evcrvp(&curve, range);
  const double span = std::fabs(range[1] - range[0]);
  // The share of the curve's full length by parameter range. For a range of 0 to 1, a length of
  // 200 and a member from 0.25 to 0.5, L is 50. An empty range gives 0 and is refused below.
  d.length = span > 0 ? ev_crv_length(&curve) * std::fabs(second - first) / span : 0.0;
  return std::isfinite(d.length) && d.length > EQ_ask_length_tolerance();
}

// The working copy goes on every way out.
class StptWorkGuard {
 public:
  explicit StptWorkGuard(StptData& d) : d_(d) {}
  ~StptWorkGuard() {
    const DSS_TEMP_view_spec_s view;
    // The preview and the arrow are temporary graphics under labels of their own and would stay on
    // the screen after the dialog if they were not removed here.
    DSS_TEMP_delete_by_label(view, d_.preview_label, false);
    DSS_TEMP_delete_by_label(view, d_.arrow_label, false);
    if (d_.work_ring) BND_classic_delete(d_.work_ring);
    d_.work_ring = nullptr;
  }
  StptWorkGuard(const StptWorkGuard&) = delete;
  StptWorkGuard& operator=(const StptWorkGuard&) = delete;

 private:
  StptData& d_;
};

}  // namespace

bool cui_bndml_trim_by_distance() {
  const std::optional<std::string> value = platform::env_get("ZQII_CAM_TRIM_BY_DISTANCE");
  // Off when the variable is unset or is 0, on for other values.
  return value.has_value() && *value != "0";
}

// Folds a member into the one before it when they are pieces of one curve. Only the node and its
// predecessor are looked at, so after a change of first member the caller passes the old first
// one, which by then follows the old last.
void BNDMergeFirstLastMember(RING_header_s* boundary, RING_node_s** member) {
  if (!boundary || !member || !*member) return;
  RING_node_s* node = *member;
  RING_node_s* before = node->previous;
  BND_classic_member_s* m = BND_classic_member(node);
  BND_classic_member_s* p = BND_classic_member(before);
  if (!m || !p || m->eid == 0 || m->eid != p->eid) return;
  const double tol = EQ_ask_length_tolerance();
  // The pieces must meet in the order of the ring: 2 to 5 followed by 5 to 9 becomes 2 to 9.
  // Pieces of one curve with a gap between them stay apart.
  if (std::fabs(m->start_parameter - p->end_parameter) > tol) return;
  const APP_BND_MEMBER* a = BND_classic_member_app_data(node);
  const APP_BND_MEMBER* b = BND_classic_member_app_data(before);
  // Pieces that differ in their data, or of which just one has any, stay separate, since the
  // merged member could keep the values of only one of them.
  if ((a == nullptr) != (b == nullptr)) return;
  if (a) {
    const auto near = [tol](double x, double y) { return std::fabs(x - y) <= tol; };
    if (a->use_tolerances != b->use_tolerances || a->use_stock != b->use_stock || a->use_cut_feed != b->use_cut_feed ||
        !near(a->intol, b->intol) || !near(a->outtol, b->outtol) || !near(a->stock, b->stock) ||
        !near(a->cut_feed.value, b->cut_feed.value) || a->cut_feed.unit != b->cut_feed.unit ||
        a->start_post_set != b->start_post_set || a->end_post_set != b->end_post_set ||
        a->use_start_post != b->use_start_post || a->use_end_post != b->use_end_post ||
        a->tool_position != b->tool_position)
      return;
  }
  // The predecessor takes over the end before the node goes, and the caller's pointer is moved to
  // it so that it does not point at a removed member.
  p->end_parameter = m->end_parameter;
  BNDUpdateMemberMidPoint(before);
  BNDRemoveMember(boundary, node);
  *member = before;
}

int cui_bndml_modify_start_end_point(RING_header_s* part_geometry, RING_header_s* boundary, RING_node_s** member,
                                     int color, int start_point, int reference_first, int tool_position_display) {
  if (!boundary || !member || !*member || !BND_classic_header(boundary) || !BND_classic_member(*member)) return 1;
  StptData d;
  d.part_geometry = part_geometry;
  d.boundary = boundary;
  d.member = *member;
  d.color = color;
  d.start = start_point ? 1 : 0;
  d.first = reference_first ? 1 : 0;
  d.tool_position_display = tool_position_display;
  d.open = BND_classic_header(boundary)->boundary_type == 1 ? 1 : 0;
  d.trim_by_distance = cui_bndml_trim_by_distance();
  // Refused before anything is made, so no cleanup is needed yet. The caller's member pointer is
  // unchanged.
  if (!stpt_measure(d)) return 1;
  // The working copy: a private ring with the boundary's header data and a
  // copy of the member with its application data.
  StptWorkGuard guard(d);
  d.work_ring = BND_classic_create(*BND_classic_header(boundary));
  const APP_BND_MEMBER* data = BND_classic_member_app_data(d.member);
  d.work_member = BND_classic_add_member(d.work_ring, *d.original(), data);
  if (!d.work_member) return 1;
  if (!data) BND_classic_member_app_data_made(d.work_ring, d.work_member);
  d.percentage = 1;
  d.trim = 1;
  d.applied = 0;
  // With trim set to 1 this gives the trim range and does not read an extension length, so the
  // plain copy of the member is enough here.
  stpt_reset_range(d);
  if (d.trim_by_distance) {
    const BND_classic_member_s* m = d.original();
    if (d.start == 1 && m->start_mode == kStptTrimDistance) d.value = m->start_trim_distance;
    if (d.start == 0 && m->end_mode == kStptTrimDistance) d.value = m->end_trim_distance;
  }
  // There is no dialog yet, so this fills the bound values the items are about to point at.
  stpt_refresh_fields(d);
  stpt_draw_arrow(d);
  stpt_build_cue(d);
  const char* title = d.start ? "Modify Boundary Start Point" : "Modify Boundary End Point";
  // An answer other than OK, Cancel or Back opens the dialog again from the state reached so far,
  // with the items built anew.
  for (;;) {
    std::vector<MT_item_s> items = stpt_items(d);
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    const int answer = UI_CAM_answer_of_toolkit(
        mtDialogExtended(d.cue, title, static_cast<int>(items.size()), items.data(), &attrs));
    d.dialog = nullptr;
    if (answer == -2) {
      // The member may have been split by the commit, so it is handed back even though the caller
      // passed it in.
      stpt_commit(d);
      *member = d.member;
      return 0;
    }
    if (answer == UI_CAM_kAnswerCancel || answer == UI_CAM_kAnswerBack) {
      stpt_commit(d);
      *member = d.member;
      // The 1 tells the caller that the dialog was not closed by OK, although an earlier Apply may
      // have been committed. mem_loop therefore takes over the returned member in this case too.
      return 1;
    }
  }
}
