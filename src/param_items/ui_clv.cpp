/*
 * Draws cut levels as small triangles of temporary graphics strung along the tool axis. It builds
 * a class on top of the core cut-level class by copying that class's operation table and replacing
 * or filling a few entries. Creation copies the caller's cut levels into a new object and picks
 * the origin through which the marker axis runs. Display then walks the ranges, and the core calls
 * back once per level to draw it. The object's view and display origin are shared by all these
 * steps, so they must be set before anything is drawn.
 */
#include "param_items/ui_clv.hpp"

#include <cmath>
#include <cstring>

#include "host/cam/cam_geometry.hpp"
#include "host/custdef.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "param_items/ui_clv_dialog.hpp"
#include "platform/vector.hpp"

namespace {

using host::geom::Vec3;

UI_CLV_descriptor_s g_descriptor;

UI_CLV_s* clv_of(void* object) { return static_cast<UI_CLV_s*>(object); }

// Entry 1: the core's listing, reached through the core's own table.
void list(CLV_s* object) {
  reinterpret_cast<clv_entry::list>(CLV_ask_descriptor()->entries[1].operation)(object);
}

Vec3 origin_of(const UI_CLV_s* clv) {
  return {clv->display_origin.x, clv->display_origin.y, clv->display_origin.z};
}

// Keeps the temporary drawing's label open, and the overlay plane on, for a scope.
class LabelOpen {
 public:
  explicit LabelOpen(const DSS_TEMP_view_spec_s& view) {
    // Deleting what the label already holds makes a redisplay replace the old triangles instead of
    // piling up on them.
    DSS_TEMP_delete_by_label(view, UI_CLV_kDisplayLabel, false);
    DSS_TEMP_set_predefined_label(UI_CLV_kDisplayLabel);
  }
  ~LabelOpen() { DSS_TEMP_end_label(); }
  LabelOpen(const LabelOpen&) = delete;
  LabelOpen& operator=(const LabelOpen&) = delete;
};

class OverlayOn {
 public:
  OverlayOn() { DSS_TEMP_set_overlay(true); }
  ~OverlayOn() { DSS_TEMP_set_overlay(false); }
  OverlayOn(const OverlayOn&) = delete;
  OverlayOn& operator=(const OverlayOn&) = delete;
};

// The level callback: one closed triangle at the level's point projected
// onto the marker axis, its colour and size by the level's kind.
void draw_level(void* object, const double point[3], int kind, bool line, void* data) {
  UI_CLV_s* clv = clv_of(object);
  const int* colours = static_cast<const int*>(data);
  // A second colour of -2 means none is set. With {5, -2} a cut level gets 5, with {5, 9} it gets
  // 9. Top-off and bottom levels ignore the second colour, so these tests must come after this
  // line.
  int colour = colours[1] != -2 ? colours[1] : colours[0];
  if (kind == CLV_LEVEL_TOP_OFF) colour = CP_ask_top_off_level_color();
  if (kind == CLV_LEVEL_BOTTOM) colour = colours[0];
  const double size = DSS_ask_length_in_view(DSS_VIEW_ask_work_vseq(), kind == CLV_LEVEL_CUT ? 0.25 : 0.5);
  double axis[3], u[3], v[3];
  CLV_ask_tool_axis(&clv->core, axis);
  CLV_ask_display_directions(&clv->core, u, v);
  const Vec3 a = Vec3::from(axis), o = origin_of(clv);
  // Drops the level's point onto the line through the display origin, which needs an axis of unit
  // length. With origin (0,0,0), axis (0,0,1) and point (5,3,-2) the marker starts at (0,0,-2).
  const Vec3 p = o + a * platform::dot(Vec3::from(point) - o, a);
  const Vec3 corners[4] = {p, p + Vec3::from(u) * size, p + Vec3::from(v) * size, p};
  double xyz[12];
  for (int i = 0; i < 4; ++i) corners[i].to(xyz + 3 * i);
  DSS_TEMP_attrib_s attrib;
  attrib.view = clv->view.option;
  attrib.color = colour;
  attrib.font = line ? 1 : 2;
  attrib.width = 0;
  OverlayOn overlay;
  DSS_TEMP_display_polyline(attrib, 4, xyz);
}

// UI_CLV_display_range draws the levels of a range but not its own bottom.
struct DashedPair {
  // Carries the two colours for draw_level_but_bottom, which unwraps them for draw_level. The two
  // callbacks therefore expect different data pointers and can't be swapped in a walk without
  // changing the data too.
  int* colours;
};
void draw_level_but_bottom(void* object, const double point[3], int kind, bool line, void* data) {
  if (kind == CLV_LEVEL_BOTTOM) return;
  draw_level(object, point, kind, line, static_cast<DashedPair*>(data)->colours);
}

// Entry 116.
void display_one_range(UI_CLV_s* clv, RING_node_s* range, int* colours) {
  if (!range) return;
  CLV_walk_levels(&clv->core, CLV_ask_previous(&clv->core, range), range, draw_level, true, colours);
}

// Restores the levels type on every path out of a drawing.
class LevelsTypeKept {
 public:
  explicit LevelsTypeKept(CLV_s* core) : core_(core), saved_(core->levels_type) {}
  ~LevelsTypeKept() { core_->levels_type = saved_; }
  LevelsTypeKept(const LevelsTypeKept&) = delete;
  LevelsTypeKept& operator=(const LevelsTypeKept&) = delete;

 private:
  CLV_s* core_;
  int saved_;
};

// Entry 117: every range in `colour`, the current range last in `current_colour`.
void display_levels(UI_CLV_s* clv, int colour, int current_colour) {
  CLV_s* core = &clv->core;
  // Must be made before levels_type is changed below, because it saves the value it finds and puts
  // that back on return.
  LevelsTypeKept kept(core);
  int second = -2;
  if (core->levels_type == CLV_LEVELS_OPTIMIZED) {
    // The walks below read the object, so optimized levels are drawn as constant ones, told apart
    // by the second colour.
    core->levels_type = CLV_LEVELS_CONSTANT;
    second = CP_ask_optimized_cut_level_color();
  }
  LabelOpen label(clv->view);
  const RING_header_s* ring = core->range_type == CLV_RANGE_SINGLE ? core->single : core->ranges;
  int others[2] = {colour, second};
  RING_node_s* node = ring ? ring->first : nullptr;
  // The count ends the walk even where the ring links back to its first node. The current range is
  // skipped here and drawn after the loop.
  for (int i = 0; node && i < ring->count; ++i, node = node->next)
    if (node != clv->current) UI_CLV_display_one_range(clv, node, others);
  int current[2] = {current_colour, second};
  if (clv->current) UI_CLV_display_one_range(clv, clv->current, current);
}

// A fresh object's dialog state: no item built, the dialog's start values.
void init_dialog_state(UI_CLV_s* clv) {
  UI_CLV_dialog_state_s& d = clv->dialog;
  for (int* index : {&d.selection, &d.range_type, &d.global_depth, &d.levels, &d.top_off, &d.range_label, &d.upward,
                     &d.downward, &d.mode, &d.remove, &d.measured, &d.range_depth, &d.local_depth, &d.scale,
                     &d.information, &d.display})
    *index = -1;
  d.mode_value = 1;
  d.measured_value = 0;
}

template <class Fn>
void put(int entry, Fn fn) {
  // The table holds untyped function pointers, so whoever calls an entry must cast it back to the
  // exact signature stored here.
  g_descriptor.entries[entry].operation = reinterpret_cast<void (*)()>(fn);
}

}  // namespace

extern "C" void UI_CLV_init_class() {
  if (g_descriptor.initialised) return;
  // The parent's entries are copied first; done after the put calls, the copy would overwrite
  // entry 1 with the core's own listing.
  std::memcpy(g_descriptor.entries, CLV_ask_descriptor()->entries, sizeof(DescriptorWord) * CLV_kEntries);
  g_descriptor.entries[0].class_number = UI_CLV_kClassNumber;
  host::note_class_parent(g_descriptor.entries, CLV_ask_descriptor()->entries);
  put(1, list);
  put(115, UI_CLV_dialog);
  put(116, display_one_range);
  put(117, display_levels);
  g_descriptor.initialised = 1;
}

extern "C" UI_CLV_descriptor_s* UI_CLV_ask_descriptor() {
  UI_CLV_init_class();
  return &g_descriptor;
}

extern "C" UI_CLV_s* UI_CLV_create(void* cut_levels, CMEM_pool_s* pool) {
  if (!cut_levels || !pool) return nullptr;
  auto* clv = static_cast<UI_CLV_s*>(CMEM_ALLOC(pool, sizeof(UI_CLV_s)));
  if (!clv) return nullptr;
  clv->pool = pool;
  // Set before the init call, which is looked up through the object.
  clv->core.descriptor = UI_CLV_ask_descriptor()->entries;
  CLV_entry<clv_entry::init>(clv, 48)(&clv->core, pool);
  clv->one_range_only = false;
  init_dialog_state(clv);
  CLV_s* source = static_cast<CLV_s*>(cut_levels);
  CLV_copy(source, &clv->core);
  // Only the pointer is kept, so the source has to outlive any use of it through this object.
  clv->source = source;
  // The fallback origin: it stays when there is no geometry or the geometry ring is empty, as the
  // calculation then returns without writing.
  clv->display_origin = {clv->core.origin[0], clv->core.origin[1], clv->core.origin[2]};
  if (source->geometry)
    if (RING_header_s* geometry = CLV_geometry_holder_ask_geometry(source->geometry)) {
      ZQS::Math::Vector3 axis{source->axis[0], source->axis[1], source->axis[2]};
      UI_CLV_calc_display_origin(geometry, &axis, &clv->display_origin);
    }
  clv->view = DSS_TEMP_get_view_spec_from_opt(DSS_TEMP_VIEW_WORK);
  return clv;
}

extern "C" void UI_CLV_display_all_levels(void* cut_levels, CMEM_pool_s* pool, int colour,
                                          ZQS::Math::Point3* origin) {
  if (!cut_levels || !CLV_is_displayable(static_cast<CLV_s*>(cut_levels))) return;
  UI_CLV_s* copy = UI_CLV_create(cut_levels, pool);
  if (!copy) return;
  // Has to come between creation, which computes its own origin, and display, which reads it. A
  // null origin keeps the computed one.
  if (origin) copy->display_origin = *origin;
  UI_CLV_display_levels(copy, colour, 0);
  CLV_destroy(&copy->core);
}

// Opens no label and clears nothing, unlike display_levels, so the triangles are added under
// whatever label state the caller has set.
extern "C" void UI_CLV_display_range(void* object, RING_node_s* range, int* colours) {
  if (!object || !range) return;
  UI_CLV_s* clv = clv_of(object);
  DashedPair pair{colours};
  CLV_walk_levels(&clv->core, CLV_ask_previous(&clv->core, range), range, draw_level_but_bottom, false, &pair);
}

extern "C" void UI_CLV_calc_display_origin(RING_header_s* geometry, ZQS::Math::Vector3* axis,
                                           ZQS::Math::Point3* origin) {
  if (!geometry || geometry->count <= 0 || !geometry->first || !axis || !origin) return;
  Vec3 lo, hi;
  RING_node_s* node = geometry->first;
  for (int i = 0; node && i < geometry->count; ++i, node = node->next) {
    double centre[3], axes[9], half[3];
    CAMGEOM_calc_non_aligned_box(node, 0, centre, axes, half);
    // The world-aligned box around the item's own box.
    double extent[3] = {0, 0, 0};
    // Row k of axes is the box's k-th direction, and each adds its absolute share to world
    // direction j. Half sizes 2 and 1 turned 45 degrees in the plane give 0.707 * 2 + 0.707 * 1,
    // about 2.12.
    for (int k = 0; k < 3; ++k)
      for (int j = 0; j < 3; ++j) extent[j] += std::fabs(axes[3 * k + j] * half[k]);
    const Vec3 c = Vec3::from(centre), e = Vec3::from(extent);
    const Vec3 bmin = c - e, bmax = c + e;
    // The first box seeds the limits, since lo and hi hold no usable bounds before it.
    if (i == 0) {
      lo = bmin;
      hi = bmax;
      continue;
    }
    lo = {std::fmin(lo.x, bmin.x), std::fmin(lo.y, bmin.y), std::fmin(lo.z, bmin.z)};
    hi = {std::fmax(hi.x, bmax.x), std::fmax(hi.y, bmax.y), std::fmax(hi.z, bmax.z)};
  }
  const Vec3 a{axis->x, axis->y, axis->z};
  // Squared distance from x to the line along the axis, by Pythagoras; the axis must be of unit
  // length. For d = (3,4,12) and axis (0,0,1) it is 169 - 144 = 25, a distance of 5.
  auto line_distance2 = [&a](const Vec3& x, const Vec3& through) {
    const Vec3 d = x - through;
    const double along = platform::dot(a, d);
    return platform::dot(d, d) - along * along;
  };
  double wcs[3];
  WCS_ask_origin(wcs);
  const Vec3 o = Vec3::from(wcs), m = (lo + hi) * 0.5;
  // The distances are squared, so 1.21 stands for a factor of 1.1. If the corner lo lies 10 from
  // the axis through the box centre, a WCS origin less than 11 from it is used as it is.
  if (line_distance2(o, m) < 1.21 * line_distance2(lo, m)) {
    *origin = {o.x, o.y, o.z};
    return;
  }
  // The corner of the box nearest to the axis through the WCS origin; the
  // first found wins a tie.
  Vec3 best = lo;
  double best_distance = -1.0;
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of the number picks hi or lo for one coordinate: corner 5, binary 101, is (hi.x,
    // lo.y, hi.z).
    const Vec3 x{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
    const double d = line_distance2(x, o);
    // A negative best distance marks that no corner has been taken yet. With the axis along z,
    // corners 0 and 4 lie on one line, and the strict comparison keeps corner 0 on a tie.
    if (best_distance < 0.0 || d < best_distance) {
      best = x;
      best_distance = d;
    }
  }
  *origin = {best.x, best.y, best.z};
}

// Creation turns this flag off, so set it afterwards. A null object is ignored.
extern "C" void UI_CLV_set_one_range_only(UI_CLV_s* clv, bool on) {
  if (clv) clv->one_range_only = on;
}

extern "C" void UI_CLV_set_allow_optimized_levels(UI_CLV_s* clv, bool on) {
  if (clv) clv->allow_optimized_levels = on;
}
