/*
 * Runs the Cut Levels dialog on a working copy of a cut-level object. The dialog builds its
 * toolkit items, then loops until OK or Cancel. Control reaches the ranges through callbacks,
 * which share the state in clv->dialog and the range in clv->current. A typical callback reads the
 * items into the state, applies the state to the core object, refreshes the state and items from
 * the core, and redraws the markers. That order matters, because a refresh overwrites typed values
 * that have not been applied yet. OK leaves the edits in the working copy, and Cancel copies the
 * caller's object back over it.
 */
#include "param_items/ui_clv_dialog.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "host/cam/cut_levels.hpp"
#include "host/custdef.hpp"
#include "host/geom/evaluate.hpp"
#include "host/geom/math.hpp"
#include "host/legacy/listing.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/help.hpp"
#include "host/toolkit/gestures.hpp"
#include "host/toolkit/listing.hpp"
#include "host/toolkit/menubar.hpp"
#include "host/toolkit/message.hpp"
#include "param_items/ui_clv.hpp"
#include "platform/guards.hpp"
#include "platform/translate.hpp"
#include "platform/vector.hpp"

namespace {

using host::geom::Vec3;

// The values are positions in the option lists that build_items gives the mode and measured items,
// so reordering either list means changing these enums too.
enum Mode : int { kInsert = 0, kEdit = 1 };
enum Measured : int { kTopLevel = 0, kRangeTop = 1, kRangeBottom = 2, kWcsOrigin = 3 };
constexpr int kStatusSize = UI_CLV_kStatusSize;
// Largest number the range label spells out. With five digits the longest English text, "Range
// 99999,  Levels 99999 - 99999", has 34 characters and fits the 40 of the label; larger numbers
// are shown as asterisks.
constexpr int kLevelLimit = 99999;

UI_CLV_s* clv_of(void* client) { return static_cast<UI_CLV_s*>(client); }
// The pointer is stored by enter() and cleared by ItemsHeld. read_items, write_values and
// set_sensitivities test it for null, so they can be reached while no dialog is up.
MT_dialog_s* toolkit(UI_CLV_s* clv) { return static_cast<MT_dialog_s*>(clv->dialog.toolkit); }
double tolerance() { return EQ_ask_length_tolerance(); }

Vec3 axis_of(UI_CLV_s* clv) {
  double a[3];
  CLV_ask_tool_axis(&clv->core, a);
  return Vec3::from(a);
}

// Without a node the result is the coordinate origin, which keeps the depth arithmetic defined
// when there is no current range.
Vec3 point_of(UI_CLV_s* clv, RING_node_s* node) {
  double p[3] = {0, 0, 0};
  if (node) CLV_ask_range_point(&clv->core, node, p);
  return Vec3::from(p);
}

// The point the range depth is measured from.
Vec3 reference_point(UI_CLV_s* clv, int choice) {
  // A range is stored by its bottom, so its top is the bottom of the range before it. The top node
  // has nothing before it and serves as its own top. Measured from Range Bottom, the current range
  // has depth 0 as it stands.
  CLV_s* o = &clv->core;
  switch (choice) {
    case kTopLevel: return point_of(clv, CLV_ask_top_node(o));
    case kRangeTop: {
      RING_node_s* previous = clv->current ? CLV_ask_previous(o, clv->current) : nullptr;
      return point_of(clv, previous ? previous : clv->current);
    }
    case kRangeBottom: return point_of(clv, clv->current);
    default: {
      double wcs[3];
      WCS_ask_origin(wcs);
      return Vec3::from(wcs);
    }
  }
}

// Height along the tool axis. A range depth is the height of the reference minus the height of the
// range, so larger depths lie lower.
double height(UI_CLV_s* clv, const Vec3& p) {
  double xyz[3];
  p.to(xyz);
  return CLV_ask_point_height(&clv->core, xyz);
}

// The heights the cut levels span: the cut region with its offsets, widened
// to the top level and the last range where they lie beyond it.
void cut_span(UI_CLV_s* clv, double* t, double* b) {
  CLV_s* o = &clv->core;
  const double tol = tolerance();
  double top = 0, bottom = 0, top_offset = 0, bottom_offset = 0;
  CLV_ask_region(o, &top, &bottom);
  CLV_ask_region_offsets(o, &top_offset, &bottom_offset);
  *t = top + top_offset;
  *b = bottom + bottom_offset;
  // The tolerance keeps a level that merely coincides with the region's edge from moving the span
  // by rounding noise. An object without nodes leaves the span at the region itself.
  if (RING_node_s* first = CLV_ask_top_node(o); first && CLV_ask_range_height(o, first) > *t + tol)
    *t = CLV_ask_range_height(o, first);
  if (RING_node_s* last = CLV_ask_last_node(o); last && CLV_ask_range_height(o, last) < *b - tol)
    *b = CLV_ask_range_height(o, last);
}

// Derives the slider limits as depths from the reference: the top of the span gives the smallest
// depth, the bottom the largest. With a span from 50 down to 10 and a reference at 50 the limits
// are 0 and 40; with a reference at 30 they are -20 and 20. Must run again whenever the reference,
// the ranges or the range depth change.
void calc_scale_limits(UI_CLV_s* clv) {
  UI_CLV_dialog_state_s& d = clv->dialog;
  const double tol = tolerance();
  const double r = height(clv, reference_point(clv, d.measured_value));
  double t = 0, b = 0;
  cut_span(clv, &t, &b);
  if (t > b + tol) {
    d.scale_min = r - t;
    d.scale_max = r - b;
  } else {
    // A flat span would give a slider of no length, so it gets 0.01 to either side.
    d.scale_min = r - t - 0.01;
    d.scale_max = r - t + 0.01;
  }
  // A typed depth may lie outside the cut span. The limit on that side moves out to it, so the
  // slider can still show the value.
  if (d.range_depth_value < d.scale_min - tol)
    d.scale_min = d.range_depth_value;
  else if (d.range_depth_value > d.scale_max + tol)
    d.scale_max = d.range_depth_value;
  // Values within the tolerance of zero are rounding noise from the subtraction, and would show as
  // a tiny or negative zero limit.
  if (std::fabs(d.scale_min) <= tol) d.scale_min = 0.0;
  if (std::fabs(d.scale_max) <= tol) d.scale_max = 0.0;
}

// The range depth of the current range as it stands, from the reference.
double current_range_depth(UI_CLV_s* clv) {
  // Positive when the range lies below the reference, seen along the tool axis. It comes from the
  // object and not from the typed value, so comparing the two shows whether the user changed the
  // depth.
  return platform::dot(axis_of(clv), reference_point(clv, clv->dialog.measured_value) - point_of(clv, clv->current));
}

// How many levels a depth per cut splits `span` into; 0 for a depth per cut
// the levels do not follow (none, or within the tolerance).
double levels_over(double span, double depth) { return depth > tolerance() ? span / depth : 0.0; }

// The typed depths the core can take: a depth per cut that would split the
// cut region into more levels than the core counts, and a range depth that
// lies far outside the cut region (or gives too many levels with its depth
// per cut), are refused with an "Input Error"; the refused value goes back
// to the object's.
void refuse_unbounded_depths(UI_CLV_s* clv, MT_dialog_s* dialog) {
  UI_CLV_dialog_state_s& d = clv->dialog;
  CLV_s* o = &clv->core;
  double t = 0, b = 0;
  cut_span(clv, &t, &b);
  // An inverted region, with its bottom above its top, counts as having no height.
  const double span = std::max(t - b, 0.0);
  const double tol = tolerance();
  const auto refuse = [](const char* text) { mtErrorDialog(platform::translate("Input Error"), {platform::translate(text)}); };
  // Only a typed value is judged: what the object holds already stays.
  const auto unbounded = [&](double typed, double held) {
    // The first comparison is negated so that a NaN, for which every comparison is false, goes on
    // to the finite test and is refused there.
    return !(std::fabs(typed - held) <= tol) && (!std::isfinite(typed) || levels_over(span, typed) >= CLV_kMaxLevels);
  };
  const double held_local = clv->current ? CLV_ask_local_depth(o, clv->current) : 0.0;
  // One bad depth per cut sends both back to the object's values, so the pair stays consistent.
  // Without a current range the local depth held counts as 0.
  if (unbounded(d.global_depth_value, o->global_depth) || unbounded(d.local_depth_value, held_local)) {
    refuse("Depth per Cut gives more levels than can be cut.");
    d.global_depth_value = o->global_depth;
    d.local_depth_value = held_local;
    if (d.global_depth >= 0) mtSetItemReal(dialog, d.global_depth, d.global_depth_value);
    if (d.local_depth >= 0) mtSetItemReal(dialog, d.local_depth, d.local_depth_value);
  }
  if (!clv->current) return;
  const double held_depth = current_range_depth(clv);
  // An unchanged range depth is accepted wherever the range lies, so a range already far outside
  // the region can still be worked on.
  if (std::fabs(d.range_depth_value - held_depth) <= tol) return;
  // The new bottom may lie beyond the cut region by ten times its height
  // (at least a hundred tolerances), and the levels down to it stay countable.
  const double reach = 10.0 * std::max(span, 100.0 * tol);
  // Height at which the typed depth would put the range. It uses the reference the depth was shown
  // for, because read_items has not yet taken a new Measured from choice.
  const double bottom = height(clv, reference_point(clv, d.measured_value)) - d.range_depth_value;
  // A local depth within the tolerance of zero means the range follows the global depth.
  const double depth = d.local_depth_value > tol ? d.local_depth_value : d.global_depth_value;
  // The region stretched to include the new bottom. With a region from 50 to 10 and a new bottom
  // at -30 it is 80 high, and a depth per cut of 0.5 makes 160 levels of it; that count must stay
  // below CLV_kMaxLevels.
  const double widened = std::max(t, bottom) - std::min(b, bottom);
  if (!std::isfinite(d.range_depth_value) || bottom > t + reach || bottom < b - reach ||
      levels_over(widened, depth) >= CLV_kMaxLevels) {
    refuse("Range Depth lies too far outside the cut region.");
    d.range_depth_value = held_depth;
    mtSetItemReal(dialog, d.range_depth, d.range_depth_value);
  }
}

// Brings the typed values into the dialog state, checking them on the way, so what the callers
// apply afterwards has passed the checks. The core object is not changed. The range type, cut
// levels and top-off choices are not read here, since their callbacks get the new value in the
// call data. Without a running dialog the state stays as it is and just the slider limits are
// recomputed.
void read_items(UI_CLV_s* clv) {
  UI_CLV_dialog_state_s& d = clv->dialog;
  if (MT_dialog_s* dialog = toolkit(clv)) {
    if (d.global_depth >= 0) d.global_depth_value = mtAskItemReal(dialog, d.global_depth);
    d.range_depth_value = mtAskItemReal(dialog, d.range_depth);
    if (d.local_depth >= 0) d.local_depth_value = mtAskItemReal(dialog, d.local_depth);
    d.mode_value = mtAskItemInt(dialog, d.mode);
    // A negative depth per cut is refused: the depths go back to the object's.
    if (d.global_depth_value < 0.0 || d.local_depth_value < 0.0) {
      mtErrorDialog(platform::translate("Cut Levels"), {platform::translate("Depth per Cut must not be negative.")});
      d.global_depth_value = clv->core.global_depth;
      d.local_depth_value = clv->current ? CLV_ask_local_depth(&clv->core, clv->current) : 0.0;
      if (d.global_depth >= 0) mtSetItemReal(dialog, d.global_depth, d.global_depth_value);
      if (d.local_depth >= 0) mtSetItemReal(dialog, d.local_depth, d.local_depth_value);
    }
    // The range depth shown is judged from the reference it was shown for;
    // a new Measured from choice is taken afterwards.
    refuse_unbounded_depths(clv, dialog);
    // Has to come after the checks above, which still need the old reference.
    d.measured_value = mtAskItemInt(dialog, d.measured);
  }
  calc_scale_limits(clv);
}

// Passes 0 as the colour for the current range, so it can be told from the others. When the dialog
// ends, the part colour is passed for both instead.
void redraw(UI_CLV_s* clv) { UI_CLV_display_levels(clv, CP_ask_part_geom_color(), 0); }

// The range type is tested first, so the single ring is looked at just for a Single object. Its
// first node is the top level and its last the bottom level.
bool is_single_first(UI_CLV_s* clv) {
  return clv->dialog.range_choice == CLV_RANGE_SINGLE && clv->current == clv->core.single->first;
}

}  // namespace

// Builds the two texts from the numbers that refresh left in the state: the short label inside the
// dialog and the status line. Both are cut to their buffers and always terminated. Range number 0
// stands for the top node, or for no current range at all.
void UI_CLV_range_texts(UI_CLV_s* clv, char label[UI_CLV_kRangeLabelSize + 1], char status[UI_CLV_kStatusSize + 1]) {
  UI_CLV_dialog_state_s& d = clv->dialog;
  const int n = d.range_number, k = d.range_levels, m = d.range_last_level;
  const std::size_t size = UI_CLV_kRangeLabelSize + 1, status_size = kStatusSize + 1;
  auto both = [&](const std::string& text) {
    std::snprintf(label, size, "%s", text.c_str());
    std::snprintf(status, status_size, "%s", text.c_str());
  };
  if (d.range_choice == CLV_RANGE_SINGLE) return both(platform::translate(is_single_first(clv) ? "Top Level" : "Bottom Level"));
  if (n == 0) return both(platform::translate("Top Level"));
  // These texts serve as printf formats, so a translation must keep the integer placeholders in
  // the same number and order.
  const std::string range = platform::translate("Range %d");
  const std::string level = platform::translate("Range %d,  Level %d");
  const std::string levels = platform::translate("Range %d,  Levels %d - %d");
  // With cuts at range bottoms alone there are no level numbers worth showing, so just the range
  // is named.
  if (clv->core.levels_type == CLV_LEVELS_BOTTOM_ONLY) {
    if (m > kLevelLimit)
      std::snprintf(label, size, "%s", platform::translate("Range *****").c_str());
    else
      std::snprintf(label, size, range.c_str(), n);
    std::snprintf(status, status_size, range.c_str(), n);
    return;
  }
  // The range's first level is worked back from its last one and its count. Range 2 with 3 levels
  // ending at level 7 reads "Range 2,  Levels 5 - 7", as 7 - 3 + 1 = 5.
  if (k == 1)
    std::snprintf(status, status_size, level.c_str(), n, m);
  else
    std::snprintf(status, status_size, levels.c_str(), n, m - k + 1, m);
  // The status line keeps the full numbers; the label, which has less room, drops those beyond the
  // limit.
  if (n > kLevelLimit)
    std::snprintf(label, size, "%s", platform::translate("Range *****,  Levels *****").c_str());
  else if (m > kLevelLimit)
    std::snprintf(label, size, platform::translate("Range %d,  Levels *****").c_str(), n);
  else
    std::snprintf(label, size, "%s", status);
}

namespace {

// Enables the items that make sense for the range type, the cut levels choice and the current
// range. It reads range_choice and clv->current, so refresh calls it after both are up to date.
void set_sensitivities(UI_CLV_s* clv) {
  MT_dialog_s* dialog = toolkit(clv);
  if (!dialog) return;
  UI_CLV_dialog_state_s& d = clv->dialog;
  CLV_s* o = &clv->core;
  const double tol = tolerance();
  const bool single = d.range_choice == CLV_RANGE_SINGLE;
  const bool bottom_only = o->levels_type == CLV_LEVELS_BOTTOM_ONLY;
  // An object limited to one range leaves Single as the one type that can be chosen.
  if (clv->one_range_only)
    for (int option : {CLV_RANGE_AUTO, CLV_RANGE_USER}) MT_set_option_sensitivity(dialog, d.range_type, option, false);
  if (d.global_depth >= 0) mtChangeItemSensitivity(dialog, d.global_depth, !bottom_only);
  if (d.top_off >= 0) mtChangeItemSensitivity(dialog, d.top_off, single);
  mtChangeItemSensitivity(dialog, d.remove, !single);
  // A Single object consists of a top and a bottom level, which can be moved but not added to or
  // deleted.
  MT_set_option_sensitivity(dialog, d.mode, kInsert, !single);
  double top = 0, bottom = 0, top_offset = 0, bottom_offset = 0;
  CLV_ask_region(o, &top, &bottom);
  CLV_ask_region_offsets(o, &top_offset, &bottom_offset);
  // This is the bare region with its offsets, not the widened span that sets the slider limits.
  // With a region from 50 to 10 and a range at 5 the limits reach down to the range, yet the
  // slider is disabled and the depth has to be typed.
  const double t0 = top + top_offset, b0 = bottom + bottom_offset;
  const double h = clv->current ? CLV_ask_range_height(o, clv->current) : t0;
  mtChangeItemSensitivity(dialog, d.scale, std::fabs(t0 - b0) > tol && t0 > h - tol && h > b0 - tol);
  // The top node has no range above it to cut, so a local depth means nothing there.
  if (d.local_depth >= 0)
    mtChangeItemSensitivity(dialog, d.local_depth,
                            clv->current != CLV_ask_top_node(o) && !single && !bottom_only);
}

// Copies the state into the items without touching the core. Limits and label are taken as they
// stand, so calc_scale_limits must have run after the last change of depth or reference.
void write_values(UI_CLV_s* clv) {
  MT_dialog_s* dialog = toolkit(clv);
  if (!dialog) return;
  UI_CLV_dialog_state_s& d = clv->dialog;
  mtSetItemInt(dialog, d.range_type, d.range_choice);
  if (d.global_depth >= 0) mtSetItemReal(dialog, d.global_depth, d.global_depth_value);
  if (d.levels >= 0) mtSetItemInt(dialog, d.levels, d.levels_choice);
  if (d.top_off >= 0) mtSetItemInt(dialog, d.top_off, d.top_off_value);
  mtSetItemInt(dialog, d.mode, d.mode_value);
  mtSetItemInt(dialog, d.measured, d.measured_value);
  mtSetItemReal(dialog, d.range_depth, d.range_depth_value);
  if (d.local_depth >= 0) mtSetItemReal(dialog, d.local_depth, d.local_depth_value);
  // Value and limits go in together, so the slider is not left with a value outside its old limits
  // in between.
  mtChangeScaleValueAndLimits(dialog, d.scale, d.range_depth_value, d.scale_min, d.scale_max);
  mtChangeItemLabel(dialog, d.range_label, d.range_label_text);
}

// Rebuilds state and items from the core object, which is the authority once values have been
// applied. Typed values that were not applied are lost, so callers that want them call
// apply_dialog_values first.
void refresh(UI_CLV_s* clv) {
  UI_CLV_dialog_state_s& d = clv->dialog;
  CLV_s* o = &clv->core;
  d.range_choice = o->range_type;
  // The toggle applies to Single objects. For the other types the state keeps the last value,
  // ready for a return to Single.
  if (o->range_type == CLV_RANGE_SINGLE) d.top_off_value = o->top_off != 0;
  d.global_depth_value = o->global_depth;
  // The top node marks where cutting starts and has no levels of its own, so a local depth left on
  // it is cleared before it is read back.
  if (clv->current && clv->current == CLV_ask_top_node(o)) CLV_set_local_depth(o, clv->current, 0.0);
  d.local_depth_value = clv->current ? CLV_ask_local_depth(o, clv->current) : 0.0;
  d.range_depth_value = current_range_depth(clv);
  calc_scale_limits(clv);
  // Number 0 without a current range makes the text "Top Level"; the two level counts then keep
  // old values, which that text does not use.
  d.range_number = clv->current ? CLV_ask_range_number(o, clv->current, &d.range_levels, &d.range_last_level) : 0;
  char status[kStatusSize + 1];
  UI_CLV_range_texts(clv, d.range_label_text, status);
  mtStatusAreaImmediate(status);
  write_values(clv);
  set_sensitivities(clv);
}

// Writes a range record as the dialog defines ranges: by a point.
void write_record(RING_node_s* node, const Vec3& p, double local, unsigned tag) {
  // A node without a record is left alone. The tag names the object the point comes from, and is 0
  // for a point computed from a typed depth.
  CLV_range_s* r = CLV_range_of(node);
  if (!r) return;
  r->definition = CLV_DEFINED_BY_POINT;
  p.to(r->point);
  r->local_depth = local;
  r->tag = tag;
}

// Takes the typed values into the core. The range depth becomes a point on the line through the
// reference along the tool axis, and that point moves the current range or inserts a new one.
// Callers refresh afterwards, since several paths here return without doing so.
void apply_dialog_values(UI_CLV_s* clv) {
  UI_CLV_dialog_state_s& d = clv->dialog;
  CLV_s* o = &clv->core;
  const double tol = tolerance();
  read_items(clv);
  // The items have been read by now, so the state holds the typed values even though there is no
  // range to apply them to.
  if (!clv->current) return;
  const Vec3 a = axis_of(clv);
  // The axis points upward, so the depth is subtracted: from a reference at height 50 a depth of
  // 15 gives a point at height 35.
  const Vec3 p = reference_point(clv, d.measured_value) - a * d.range_depth_value;
  if (o->range_type == CLV_RANGE_SINGLE) {
    RING_node_s* first = o->single->first;
    RING_node_s* last = o->single->last;
    // The record is rewritten when the height really changed. Otherwise pressing OK would replace
    // a picked point with a computed one and drop the tag of the object it came from.
    if (std::fabs(height(clv, p) - CLV_ask_range_height(o, clv->current)) > tol) {
      // The top level carries no depth per cut; the bottom level takes the global one.
      write_record(clv->current, p, clv->current == first ? 0.0 : o->global_depth, 0);
      // The top level moved below the bottom (or the bottom above the top): both go to the point.
      if (first && last && CLV_ask_range_height(o, first) < CLV_ask_range_height(o, last)) {
        RING_node_s* other = clv->current == first ? last : first;
        write_record(other, p, other == first ? 0.0 : o->global_depth, 0);
      }
    }
    if (std::fabs(d.global_depth_value - o->global_depth) > tol) CLV_set_global_depth(o, d.global_depth_value);
    return;
  }
  double xyz[3];
  p.to(xyz);
  bool changed = false;
  RING_node_s* node =
      d.mode_value == kInsert
          ? CLV_insert_range(o, xyz, CLV_DEFINED_BY_POINT, d.local_depth_value, 0, false, &changed)
          : CLV_move_range(o, clv->current, xyz, CLV_DEFINED_BY_POINT, d.local_depth_value, 0, &changed);
  // The core reports whether the ranges changed. If they did not, the returned node is ignored and
  // the current range stays.
  if (changed) {
    clv->current = node;
    // Ranges edited by hand are no longer generated ones, so an automatic object becomes a
    // user-defined one.
    o->range_type = CLV_RANGE_USER;
    d.global_depth_value = o->global_depth;
    refresh(clv);
    return;
  }
  if (std::fabs(d.global_depth_value - o->global_depth) > tol) {
    CLV_set_global_depth(o, d.global_depth_value);
    refresh(clv);
  }
}

// The order is fixed: refresh would overwrite the typed values if they were not applied first, and
// the drawing has to show the applied ranges.
void apply_refresh_redraw(UI_CLV_s* clv) {
  apply_dialog_values(clv);
  refresh(clv);
  redraw(clv);
}

// The range the dialog works on after the ranges were regenerated.
RING_node_s* default_current(CLV_s* o) {
  // With more than two nodes this is the first range below the top. With two, the last node is
  // that same range, and with one it is the top itself.
  return CLV_ask_node_count(o) > 2 ? CLV_ask_next(o, CLV_ask_top_node(o)) : CLV_ask_last_node(o);
}

// A picked or constructed point (with the object it comes from) defines the
// current range, or a new one in Insert mode.
void apply_picked_point(UI_CLV_s* clv, tag_t tag, const double point[3]) {
  if (tag == NULL_TAG) return;
  UI_CLV_dialog_state_s& d = clv->dialog;
  CLV_s* o = &clv->core;
  // Typed values and the mode are fetched before the refresh at the end replaces them; the local
  // depth and the choice of insert or move come from here.
  read_items(clv);
  if (o->range_type == CLV_RANGE_SINGLE) {
    // A pick is written without comparing heights, so the object's tag is recorded even when the
    // level does not move.
    if (clv->current)
      write_record(clv->current, Vec3::from(point), clv->current == o->single->first ? 0.0 : d.local_depth_value, tag);
  } else {
    bool changed = false;
    RING_node_s* node =
        d.mode_value == kInsert
            ? CLV_insert_range(o, point, CLV_DEFINED_BY_POINT, d.local_depth_value, tag, false, &changed)
            : CLV_move_range(o, clv->current, point, CLV_DEFINED_BY_POINT, d.local_depth_value, tag, &changed);
    // A node the core returns becomes current even if nothing changed, while null keeps the range
    // that was current.
    if (node) clv->current = node;
    if (changed && o->range_type == CLV_RANGE_AUTO) o->range_type = CLV_RANGE_USER;
  }
  refresh(clv);
  redraw(clv);
}

}  // namespace

// Maps a parameter to 0..1 within its limits and clamps it at the ends: 3 within 2..6 gives (3 -
// 2) / 4 = 0.25. Testing the ends first means that limits which coincide never reach the division.
double UI_CLV_normalise_parameter(double p, double lo, double hi) {
  if (p <= lo) return 0.0;
  if (p >= hi) return 1.0;
  if (hi - lo >= tolerance()) return (p - lo) / (hi - lo);
  return 0.5;  // a range too short to measure: its middle
}

namespace {

constexpr int kAssociative = 2;
constexpr double kRadiansPerDegree = 0.01745329251994328;

// The smart point a snap gives; NULL_TAG when its objects give none.
tag_t snapped_point(const GIT_snap_data_s& snap) {
  // Chooses the point constructor by the kind of snap. The points are associative, so the range
  // can keep a link to the geometry through the point's tag. Two-curve snaps use both objects of
  // the snap data, the others just the first.
  switch (snap.type) {
    case 5: return POINT_create_center_of_conic(snap.objects[0], kAssociative);
    case 6: return POINT_create_extracted(snap.objects[0], kAssociative);
    case 7:
      return POINT_create_on_arc_at_angle(snap.objects[0], snap.angle * kRadiansPerDegree, DSS_VIEW_ask_work_view(),
                                          kAssociative);
    case 8: return POINT_create_two_curves(snap.objects[0], snap.objects[1], kAssociative);
    case 10: {
      const double scale = PX_ask_scale_factor();
      // The face evaluator gets the position multiplied by the scale factor. The box it returns is
      // used as low u, high u, low v, high v, and the surface point is then placed by parameters
      // normalised to 0..1.
      const double at[3] = {snap.position[0] * scale, snap.position[1] * scale, snap.position[2] * scale};
      double uv[2], box[4];
      if (EVAL_ask_face_parameters(snap.objects[0], at, uv, box) != 0) return NULL_TAG;
      return POINT_create_on_surface(snap.objects[0], UI_CLV_normalise_parameter(uv[0], box[0], box[1]),
                                     UI_CLV_normalise_parameter(uv[1], box[2], box[3]), kAssociative);
    }
    default: {  // 1 to 4 and 9: the nearest point of the snapped curve
      double t = 0.0, limits[2];
      if (EVAL_ask_curve_parameter(snap.objects[0], snap.position, &t, limits) != 0) return NULL_TAG;
      return POINT_create_on_curve(snap.objects[0], UI_CLV_normalise_parameter(t, limits[0], limits[1]),
                                   kAssociative);
    }
  }
}

// Handles two gestures: a picked object, whose point the core works out, and a snap, for which a
// new point is made. Both end in apply_picked_point, and other gestures are ignored.
void on_gesture(GIT_context_s* context, int gesture, void* client) {
  UI_CLV_s* clv = clv_of(client);
  if (gesture == GIT_GESTURE_OBJECT_PICKED) {
    SEL_list_s* list = GIT_ask_selection_list(context);
    if (!list || list->objects.empty()) return;
    const tag_t tag = list->objects.back();
    // The object leaves the selection list and loses its highlight even if the core then refuses
    // it, so no rejected pick stays behind.
    list->objects.pop_back();
    if (tag == NULL_TAG) return;
    DISP_unhighlight(tag);
    double point[3];
    if (CLV_accept_pick(&clv->core, tag, point)) apply_picked_point(clv, tag, point);
    return;
  }
  if (gesture != GIT_GESTURE_SNAP_POINT) return;
  const GIT_snap_data_s* snap = GIT_ask_snap_data(context);
  // The range has to be checked here, because snapped_point treats a type it does not know as a
  // snap to a curve.
  if (!snap || snap->type < 1 || snap->type > 10) return;
  const tag_t point = snapped_point(*snap);
  if (point == NULL_TAG) return;
  DISP_unhighlight(point);
  double xyz[3];
  ES_ask_coordinates_of_point(point, xyz);
  apply_picked_point(clv, point, xyz);
}

// The point constructor of the snap toolbar: points one after another,
// each applied as it comes; one only when editing the current range.
void on_point_constructor(GIT_context_s*, void* client) {
  UI_CLV_s* clv = clv_of(client);
  UI_POINT_options_s options;
  UI_POINT_init_options(&options);
  options.cue = platform::translate("Cut Levels");
  // Declared outside the loop, so the bracket stays open over all the points and closes on every
  // way out.
  platform::UiSpecialBracket special;
  for (;;) {
    tag_t point = NULL_TAG;
    // Any response but OK ends the run, as does an OK that brings no point. Points applied before
    // that stay applied.
    if (UI_POINT_construct(&options, &point) != UI_POINT_RESPONSE_OK || point == NULL_TAG) return;
    double xyz[3];
    ES_ask_coordinates_of_point(point, xyz);
    apply_picked_point(clv, point, xyz);
    // The mode is tested after the point was applied, because that call reads the mode item again.
    if (clv->dialog.mode_value == kEdit) return;
  }
}

// --- callbacks ---

UI_CLV_s* enter(DLG_cb_data_s* cb, void* client) {
  UI_CLV_s* clv = clv_of(client);
  // The helpers find the running dialog through this pointer, so a callback has to come through
  // here before it uses them. Gestures and the point constructor carry no dialog of their own and
  // rely on the pointer stored earlier.
  clv->dialog.toolkit = cb->dialog;
  return clv;
}

// Switches the range type, asking first when user ranges would be lost. Typed values are applied
// before the switch, while the current range still exists.
int on_range_type(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_CLV_s* clv = enter(cb, client);
  UI_CLV_dialog_state_s& d = clv->dialog;
  CLV_s* o = &clv->core;
  apply_dialog_values(clv);
  const int chosen = call->int_value;
  d.range_choice = chosen;
  // User-defined ranges are at risk on any choice, a Single object's when Single is chosen again.
  // Generated ranges can be made anew, so they are dropped without a question.
  const bool asks = o->range_type == CLV_RANGE_USER || (o->range_type == CLV_RANGE_SINGLE && chosen == CLV_RANGE_SINGLE);
  if (asks && CLV_would_remove_user_ranges(o)) {
    const int answer = MT_message_box(MT_MESSAGE_WARNING, platform::translate("Warning"),
                                      {platform::translate("Existing ranges will be removed"),
                                       platform::translate("and reset to cavity top and bottom")},
                                      MT_buttons({0, 2}));
    if (answer != MT_ANSWER_OK) {
      d.range_choice = CLV_RANGE_USER;
      write_values(clv);
      return 1;
    }
  }
  // Choosing the active type again means a reset, so the old ranges go first. From here on
  // clv->current must not be used until a case below has set it.
  if (chosen == o->range_type) CLV_remove_all(o);
  switch (chosen) {
    case CLV_RANGE_SINGLE:
      // A Single object has no ranges to insert, and set_sensitivities disables the Insert option
      // to match.
      d.mode_value = kEdit;
      CLV_set_range_type(o, CLV_RANGE_SINGLE);
      clv->current = CLV_ask_last_node(o);
      break;
    case CLV_RANGE_USER:
      // Generated ranges become the user's as they are.
      if (o->range_type == CLV_RANGE_AUTO) {
        // Changing just the type keeps the nodes, so clv->current stays valid and needs no new
        // value.
        o->range_type = CLV_RANGE_USER;
        break;
      }
      CLV_set_range_type(o, CLV_RANGE_USER);
      clv->current = default_current(o);
      break;
    default:
      CLV_set_range_type(o, CLV_RANGE_AUTO);
      clv->current = default_current(o);
      break;
  }
  refresh(clv);
  redraw(clv);
  return 1;
}

int on_global_depth(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_CLV_s* clv = enter(cb, client);
  apply_dialog_values(clv);
  // apply_dialog_values skips a change within the tolerance, and skips the global depth altogether
  // without a current range. Setting it here covers both cases.
  CLV_set_global_depth(&clv->core, clv->dialog.global_depth_value);
  refresh(clv);
  redraw(clv);
  return 1;
}

// Translates the position in the offered list into a core type. Range Bottom is at 2 when
// Optimized is offered and at 1 when it is not, hence the stored indices.
int on_levels(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_CLV_s* clv = enter(cb, client);
  UI_CLV_dialog_state_s& d = clv->dialog;
  apply_dialog_values(clv);
  d.levels_choice = call->int_value;
  // Constant is the fallback for a position that matches neither of the other two.
  int type = CLV_LEVELS_CONSTANT;
  if (d.levels_choice == d.bottom_only_index)
    type = CLV_LEVELS_BOTTOM_ONLY;
  else if (d.optimized_index >= 0 && d.levels_choice == d.optimized_index)
    type = CLV_LEVELS_OPTIMIZED;
  clv->core.levels_type = type;
  refresh(clv);
  redraw(clv);
  return 1;
}

int on_top_off(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  UI_CLV_s* clv = enter(cb, client);
  apply_dialog_values(clv);
  clv->dialog.top_off_value = call->int_value;
  // The core is set directly, since apply_dialog_values does not handle this toggle.
  CLV_set_top_off(&clv->core, call->int_value != 0);
  refresh(clv);
  redraw(clv);
  return 1;
}

int on_step(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_CLV_s* clv = enter(cb, client);
  CLV_s* o = &clv->core;
  apply_dialog_values(clv);
  // Upward and Downward share this callback, and the item index tells them apart. Stepping wraps
  // round: with a top node and two ranges, Downward from the second range goes to the top node.
  // Typed values were applied before, so they belong to the range being left.
  if (cb->index == clv->dialog.upward)
    clv->current = clv->current == CLV_ask_top_node(o) ? CLV_ask_last_node(o) : CLV_ask_previous(o, clv->current);
  else
    clv->current = clv->current == CLV_ask_last_node(o) ? CLV_ask_top_node(o) : CLV_ask_next(o, clv->current);
  refresh(clv);
  redraw(clv);
  return 1;
}

int on_mode(DLG_cb_data_s* cb, void* client, MT_call_data_s* call) {
  enter(cb, client)->dialog.mode_value = call->int_value;
  return 1;
}

int on_delete(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_CLV_s* clv = enter(cb, client);
  CLV_s* o = &clv->core;
  if (!clv->current) return 1;
  // The neighbour is looked up before the deletion, as the current node cannot be asked
  // afterwards. The next range is preferred, the previous one taken when the last range goes.
  RING_node_s* next = CLV_ask_next(o, clv->current);
  RING_node_s* remembered = next ? next : CLV_ask_previous(o, clv->current);
  CLV_delete_range(o, clv->current);
  if (o->range_type == CLV_RANGE_AUTO) o->range_type = CLV_RANGE_USER;
  clv->current = remembered;
  // With no neighbour left the object would be without ranges, so the defaults are rebuilt and
  // their last node becomes current.
  if (!remembered) {
    CLV_rebuild_defaults(o);
    clv->current = CLV_ask_last_node(o);
  }
  refresh(clv);
  redraw(clv);
  return 1;
}

int on_measured(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_CLV_s* clv = enter(cb, client);
  UI_CLV_dialog_state_s& d = clv->dialog;
  // Must be taken before read_items, which replaces the choice with the new one.
  const Vec3 old_reference = reference_point(clv, d.measured_value);
  read_items(clv);
  const Vec3 new_reference = reference_point(clv, d.measured_value);
  // The range stays where it is: only the depth shown changes.
  d.range_depth_value -= platform::dot(axis_of(clv), old_reference - new_reference);
  calc_scale_limits(clv);
  write_values(clv);
  return 1;
}

int on_depth(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  apply_refresh_redraw(enter(cb, client));
  return 1;
}

double two_decimals(double v) { return std::round(v * 100.0) / 100.0; }

// Takes the slider position as the range depth. read_items goes first, to bring the limits and the
// mode up to date before the slider value replaces the depth it read.
int on_scale(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_CLV_s* clv = enter(cb, client);
  UI_CLV_dialog_state_s& d = clv->dialog;
  MT_dialog_s* dialog = toolkit(clv);
  read_items(clv);
  const double tol = tolerance();
  double value = MT_ask_scale_value(dialog, d.scale);
  // The slider works in two decimals, so its end stops can miss the real limits. At an end the
  // exact limit is used: with a maximum of 12.3456 the slider stops at 12.35, and the depth
  // becomes 12.3456.
  if (value < two_decimals(d.scale_min) + tol)
    value = d.scale_min;
  else if (value > two_decimals(d.scale_max) - tol)
    value = d.scale_max;
  d.range_depth_value = value;
  mtSetItemReal(dialog, d.range_depth, value);
  // In Insert mode moving the slider just fills in the depth. Applying it here would call for a
  // new range at each movement; the depth is applied later, by OK or Apply for example.
  if (d.mode_value == kEdit) apply_refresh_redraw(clv);
  return 1;
}

int on_information(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_CLV_s* clv = enter(cb, client);
  // The object is listed on a device opened for it (answer 1) and closed
  // again; a device that was open already lists nothing here, and its
  // nested open is given back at once.
  int answer = BASE_LISTWIN_open_device();
  if (answer == 1) {
    g513(&answer);
    CLV_list(&clv->core);
  }
  BASE_LISTWIN_close_device();
  return 1;
}

int on_display(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  // Draws the ranges as the object holds them; values typed but not yet applied are not read.
  redraw(enter(cb, client));
  return 1;
}

int on_ok(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  // No refresh or redraw is needed, because the dialog closes and UI_CLV_dialog draws the final
  // state.
  apply_dialog_values(enter(cb, client));
  return 1;
}

int on_apply(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  apply_refresh_redraw(enter(cb, client));
  return 1;
}

int on_setup(DLG_cb_data_s* cb, void* client, MT_call_data_s*) {
  UI_CLV_s* clv = enter(cb, client);
  // First moment the items can be filled: before this callback the toolkit pointer has not been
  // stored for the run, and write_values would do nothing.
  refresh(clv);
  GIT_set_snap_dialog_data(static_cast<GIT_context_s*>(clv->dialog.selection_context), on_point_constructor, clv);
  return 1;
}

// --- building ---

struct Builder {
  UI_CLV_s* clv;
  // The vector grows while items are added, which can move them. Indices stay valid, but a
  // reference from at() must not be kept across another add.
  std::vector<MT_item_s> items;

  int add(int kind, const char* label) {
    items.emplace_back();
    MT_initialize_item(&items.back(), kind, label ? platform::translate(label).c_str() : "");
    return static_cast<int>(items.size()) - 1;
  }
  MT_item_s& at(int index) { return items[static_cast<std::size_t>(index)]; }
  void on(int index, int reason, MT_callback_fn fn) { MT_add_callback(&at(index), reason, fn, clv); }
  // Adds an item that carries a function for the dialog as a whole, such as its OK or Apply,
  // instead of a callback for a value or a button.
  void hook(int kind, MT_callback_fn fn) {
    const int index = add(kind, nullptr);
    at(index).dialog_fn = fn;
    at(index).dialog_client = clv;
  }
};

// Adds the items in the order the toolkit receives them and stores their indices in the dialog
// state. The items point to fields of that state, so clv must outlive the run. Frame and group
// begin items need their matching end items.
void build_items(Builder& b) {
  UI_CLV_s* clv = b.clv;
  UI_CLV_dialog_state_s& d = clv->dialog;
  const bool full = !clv->one_range_only;
  d.selection = b.add(MT_KIND_SELECTION, nullptr);

  d.range_type = b.add(MT_KIND_RADIO, nullptr);
  // The option order must follow the CLV_RANGE values, since the chosen position is stored in
  // range_choice and compared with them.
  b.at(d.range_type).options = {"Auto Generate", "User Defined", "Single"};
  b.at(d.range_type).option_bitmaps = {"levels_auto", "levels_user", "levels_none"};
  b.at(d.range_type).int_value = &d.range_choice;
  b.on(d.range_type, MT_REASON_VALUE_CHANGED, on_range_type);

  // -1 marks the items left out for a one-range object; code that uses these indices tests for it
  // first.
  d.global_depth = d.levels = d.top_off = d.local_depth = -1;
  if (full) {
    d.global_depth = b.add(MT_KIND_REAL, "Global Depth per Cut");
    b.at(d.global_depth).real_value = &d.global_depth_value;
    b.at(d.global_depth).sensitive = clv->core.levels_type != CLV_LEVELS_BOTTOM_ONLY;
    b.on(d.global_depth, MT_REASON_VALUE_CHANGED, on_global_depth);

    d.levels = b.add(MT_KIND_OPTION_MENU, "Cut Levels");
    MT_item_s& levels = b.at(d.levels);
    // The order must match constant_index, optimized_index and bottom_only_index as UI_CLV_dialog
    // sets them.
    levels.options.push_back("##113Constant");
    if (clv->allow_optimized_levels) levels.options.push_back("Optimized");
    levels.options.push_back("Only at Range Bottom");
    levels.int_value = &d.levels_choice;
    b.on(d.levels, MT_REASON_VALUE_CHANGED, on_levels);
    b.on(d.levels, MT_REASON_ACTIVATED, on_levels);

    d.top_off = b.add(MT_KIND_TOGGLE, "Top Off Critical Depths");
    b.at(d.top_off).int_value = &d.top_off_value;
    b.on(d.top_off, MT_REASON_VALUE_CHANGED, on_top_off);
  }
  b.add(MT_KIND_FRAME_BEGIN, nullptr);
  d.range_label = b.add(MT_KIND_LABEL, nullptr);
  // The current text is put in by refresh, when the setup hook runs.
  b.at(d.range_label).label = d.range_label_text;
  d.upward = b.add(MT_KIND_BUTTON, "Upward");
  b.at(d.upward).pixmap = "arrowup";
  b.on(d.upward, MT_REASON_ACTIVATED, on_step);
  d.downward = b.add(MT_KIND_BUTTON, "Downward");
  b.at(d.downward).pixmap = "arrowdown";
  b.on(d.downward, MT_REASON_ACTIVATED, on_step);
  d.mode = b.add(MT_KIND_ICON_RADIO, nullptr);
  b.at(d.mode).options = {"Insert range", "Edit current range"};
  b.at(d.mode).option_bitmaps = {"generic_new", "edit"};
  b.at(d.mode).int_value = &d.mode_value;
  b.on(d.mode, MT_REASON_VALUE_CHANGED, on_mode);
  d.remove = b.add(MT_KIND_BUTTON, "Delete current range");
  b.at(d.remove).pixmap = "delete";
  b.on(d.remove, MT_REASON_ACTIVATED, on_delete);

  const int group = b.add(MT_KIND_GROUP_BEGIN, nullptr);
  b.at(group).columns = 4;
  d.measured = b.add(MT_KIND_OPTION_MENU, "Measured from");
  b.at(d.measured).options = {"Top Level", "Range Top", "Range Bottom", "WCS Origin"};
  b.at(d.measured).int_value = &d.measured_value;
  b.on(d.measured, MT_REASON_VALUE_CHANGED, on_measured);
  d.range_depth = b.add(MT_KIND_REAL, "Range Depth");
  b.at(d.range_depth).real_value = &d.range_depth_value;
  b.on(d.range_depth, MT_REASON_VALUE_CHANGED, on_depth);
  b.add(MT_KIND_LABEL, " ");
  if (full) {
    d.local_depth = b.add(MT_KIND_REAL, "Local Depth per Cut");
    b.at(d.local_depth).real_value = &d.local_depth_value;
    b.on(d.local_depth, MT_REASON_VALUE_CHANGED, on_depth);
  }
  b.add(MT_KIND_GROUP_END, nullptr);

  d.scale = b.add(MT_KIND_SCALE, nullptr);
  MT_item_s& scale = b.at(d.scale);
  scale.decimals = 2;
  // The slider takes whole numbers with two implied decimals, so a limit of 12.34 is passed as
  // 1234.
  scale.lower = std::round(d.scale_min * 100.0);
  scale.upper = std::round(d.scale_max * 100.0);
  b.on(d.scale, 2, on_scale);
  b.on(d.scale, MT_REASON_VALUE_CHANGED, on_scale);
  b.add(MT_KIND_FRAME_END, nullptr);

  d.information = b.add(MT_KIND_BUTTON, "Information");
  b.at(d.information).pixmap = "information";
  b.on(d.information, MT_REASON_ACTIVATED, on_information);
  d.display = b.add(MT_KIND_BUTTON, "Display");
  b.at(d.display).pixmap = "flashlight";
  b.on(d.display, MT_REASON_ACTIVATED, on_display);

  b.hook(MT_KIND_OK_HOOK, on_ok);
  b.hook(MT_KIND_APPLY_HOOK, on_apply);
  b.hook(MT_KIND_SETUP_HOOK, on_setup);
}

// The selection context of the graphics window, for the dialog's run.
class SelectionContext {
 public:
  // Creates and sets up the context, and stores it in the dialog state, where on_setup finds it to
  // attach the point constructor. It has to exist before the dialog runs.
  explicit SelectionContext(UI_CLV_s* clv) : clv_(clv), context_(GIT_init_context()) {
    GIT_register_gesture_cb(context_, on_gesture, clv);
    GIT_set_gesture_mask(context_, 0x800004);
    SEL_enable_all_faces(context_);
    SEL_load_maxFilter(context_);
    GIT_set_snap_toolbar(context_, true);
    clv->dialog.selection_context = context_;
  }
  ~SelectionContext() {
    // The pointer is cleared before the context is freed, so the state does not refer to a dead
    // context after the run.
    clv_->dialog.selection_context = nullptr;
    GIT_free_context(context_);
  }
  SelectionContext(const SelectionContext&) = delete;
  SelectionContext& operator=(const SelectionContext&) = delete;

 private:
  UI_CLV_s* clv_;
  GIT_context_s* context_;
};

// The items are the dialog's only while it runs.
class ItemsHeld {
 public:
  // Takes the address of the item array, so it must be created after the last item was added; a
  // later add could move the array. The destructor runs on each way out of the dialog function.
  ItemsHeld(UI_CLV_s* clv, std::vector<MT_item_s>& items) : clv_(clv) { clv->dialog.items = items.data(); }
  ~ItemsHeld() {
    clv_->dialog.items = nullptr;
    clv_->dialog.toolkit = nullptr;
  }
  ItemsHeld(const ItemsHeld&) = delete;
  ItemsHeld& operator=(const ItemsHeld&) = delete;

 private:
  UI_CLV_s* clv_;
};

}  // namespace

// Runs the dialog and returns -2 for OK, or -3 for Cancel or a null object. The starting state is
// computed before the items are built, because build_items copies the slider limits and the
// sensitivity of the global depth from it.
int UI_CLV_dialog(UI_CLV_s* clv, const char* title) {
  if (!clv) return -3;
  CLV_s* o = &clv->core;
  UI_CLV_dialog_state_s& d = clv->dialog;
  platform::HelpContextGuard help("UI_CAM_CLV");
  SelectionContext selection(clv);
  if (o->range_type == CLV_RANGE_SINGLE) {
    // A Single object starts on its bottom level, others on the first range below the top, or on
    // the top node when it stands alone.
    clv->current = CLV_ask_last_node(o);
  } else {
    RING_node_s* top = CLV_ask_top_node(o);
    RING_node_s* next = top ? CLV_ask_next(o, top) : nullptr;
    clv->current = next ? next : top;
  }
  d.range_choice = o->range_type;
  d.global_depth_value = o->global_depth;
  d.constant_index = 0;
  d.optimized_index = clv->allow_optimized_levels ? 1 : -1;
  d.bottom_only_index = clv->allow_optimized_levels ? 2 : 1;
  // An object set to Optimized where that is not offered shows Constant. Its own type stays as it
  // is until the user makes a choice.
  d.levels_choice = o->levels_type == CLV_LEVELS_BOTTOM_ONLY ? d.bottom_only_index
                    : o->levels_type == CLV_LEVELS_OPTIMIZED && d.optimized_index >= 0 ? d.optimized_index
                                                                                       : d.constant_index;
  d.range_depth_value = clv->current ? CLV_ask_initial_depth(o, clv->current) : 0.0;
  d.local_depth_value = clv->current ? CLV_ask_local_depth(o, clv->current) : 0.0;
  // Needs the range depth set just above, since the limits widen to include it.
  calc_scale_limits(clv);

  Builder builder{clv, {}};
  build_items(builder);
  ItemsHeld held(clv, builder.items);
  redraw(clv);

  const std::string shown_title = title && *title ? title : platform::translate("Cut Levels");
  const std::string cue = platform::translate("Specify Depth per Cut and Range Depth");
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  attrs.flags |= MT_DLG_FLAG_STANDARD | MT_DLG_FLAG_GEOMETRY_FEEDBACK;
  // The dialog runs again on the same items for any answer other than OK or Cancel.
  for (;;) {
    const int answer = mtDialogExtended(cue.c_str(), shown_title.c_str(), static_cast<int>(builder.items.size()),
                                        builder.items.data(), &attrs);
    if (answer == MT_ANSWER_OK) {
      // With the same colour for both, the current range no longer stands out once the dialog is
      // gone.
      UI_CLV_display_levels(clv, CP_ask_part_geom_color(), CP_ask_part_geom_color());
      mtClearStatusArea();
      return -2;
    }
    if (answer == MT_ANSWER_CANCEL) {
      // Undoes all edits, including those already applied: the copy's ranges are removed before
      // the caller's object is copied in. The redraw comes last, so the markers show the restored
      // ranges.
      CLV_remove_all(o);
      CLV_copy(clv->source, o);
      clv->current = nullptr;  // its node went with the ranges
      UI_CLV_display_levels(clv, CP_ask_part_geom_color(), CP_ask_part_geom_color());
      mtClearStatusArea();
      return -3;
    }
  }
}
