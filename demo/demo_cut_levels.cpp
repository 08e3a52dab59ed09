/*
 * Makes a cut-level object for an operation on the first request and answers the same object from
 * a map afterwards. The first request measures a solid body's height, gathers the level faces
 * inside it, reads the depth per cut and passes all three to the library. Once held, the object is
 * not rebuilt when the part or the depth per cut changes. Editing works on a copy in a short-lived
 * pool.
 */
#include "demo_cut_levels.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "host/cam/cam_geometry.hpp"
#include "host/cam/ont_item_data.hpp"
#include "host/cam/param.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "param_items/ui_clv.hpp"
#include "platform/guards.hpp"

namespace demo {
namespace {

constexpr double kDefaultDepthPerCut = 3.0;

// The objects live as long as the session's host context.
struct Levels {
  CMEM_pool_s* pool = CMEM_private_create_pool("demo cut levels", 4096);
  std::map<const ZQS::PARAM*, CLV_s*> of;
  Levels() = default;
  // A copy would delete the same pool a second time in its destructor.
  Levels(const Levels&) = delete;
  Levels& operator=(const Levels&) = delete;
  ~Levels() { CMEM_private_delete_pool(pool); }
};

Levels& levels() { return host::context().slot<Levels>(); }

// The heights of a box along z.
void z_range(const RING_node_s* node, double* low, double* high) {
  double centre[3], axes[9], half[3];
  CAMGEOM_calc_non_aligned_box(node, 0, centre, axes, half);
  double extent = 0.0;
  // Each box axis adds its half length times the absolute z part of its direction. Z parts 0.6, 0
  // and 0.8 with halves 10, 20 and 5 give 6 + 0 + 4 = 10 above and below the centre.
  for (int k = 0; k < 3; ++k) extent += std::fabs(axes[3 * k + 2] * half[k]);
  *low = centre[2] - extent;
  *high = centre[2] + extent;
}

}  // namespace

CLV_s* operation_cut_levels(ZQS::PARAM* operation) {
  Levels& held = levels();
  if (auto it = held.of.find(operation); it != held.of.end()) return it->second;
  RING_header_s* geometry = CAMGEOM_create_list_in_pool(held.pool, held.pool);
  const auto bodies = host::geom::entities_of_type(ENTITY_SOLID, SOLID_BODY);
  if (!bodies.empty()) CAMGEOM_append_item(geometry, bodies.front());
  // Without a body both heights stay 0, and no face can then pass the strict height test below.
  double bottom = 0.0, top = 0.0;
  if (geometry->first) z_range(geometry->first, &bottom, &top);
  // Floors between the top and the bottom: planar faces square to the tool axis.
  std::vector<double> floors;
  for (tag_t face : host::geom::entities_of_type(ENTITY_SOLID, SOLID_FACE)) {
    const host::geom::Entity* e = host::geom::find(face);
    if (e->surface.kind != host::geom::Surface::Kind::Plane || std::fabs(std::fabs(e->surface.axes.z.z) - 1.0) > 1e-9)
      continue;
    const double z = e->surface.origin.z;
    // The margin leaves out the end faces: between 0 and 50, a face at 20 is kept and one at 50 is
    // not. Faces at equal heights each take a place.
    if (z < top - 1e-6 && z > bottom + 1e-6 && static_cast<int>(floors.size()) < CLV_kMaxCriticalDepths) floors.push_back(z);
  }
  CLV_setup_s setup;
  setup.region_top = top;
  setup.region_bottom = bottom;
  const double depth = operation->ask_real(PARAM_ATT_DEPTH_PER_CUT);
  setup.global_depth = depth > 0.0 ? depth : kDefaultDepthPerCut;
  setup.critical_count = static_cast<int>(floors.size());
  setup.critical = floors.data();
  setup.geometry = CLV_create_geometry_holder(held.pool, geometry);
  CLV_s* made = CLV_create(held.pool, setup);
  held.of[operation] = made;
  return made;
}

int edit_cut_levels(ZQS::PARAM* operation) {
  CLV_s* levels = operation_cut_levels(operation);
  platform::PoolGuard pool("cut levels dialog");
  UI_CLV_s* copy = UI_CLV_create(levels, pool.get());
  if (!copy) return -3;
  UI_CLV_set_allow_optimized_levels(copy, true);
  const int answer = UI_CLV_run_dialog(copy, nullptr);
  // The copy must be taken over before the return, since the guard's pool ends with this function.
  if (answer == -2) CLV_copy(&copy->core, levels);
  return answer;
}

}  // namespace demo
