// Verb of the radial-cut drive method's boundaries: `radial-boundaries
// get|append|reselect` asks the sample radial-cut drive method for its radial
// boundaries as the drive method does (get: Edit Radial Boundary when it has
// some, else Radial Boundary since the part holds the permanent boundary
// RADIAL_BND; append: more; reselect: a new list that replaces the old one
// only when OK brings a boundary), then prints each radial boundary with its
// members and custom data. The part's two curves RADIAL_CURVE_1 and
// RADIAL_CURVE_2 make a temporary boundary. The drive method is kept for the
// session, so a second run edits what the first made.
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "boundary/ui_rcbnd.hpp"
#include "console.hpp"
#include "host/cam/radial_boundaries.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"
#include "sample_boundary.hpp"

namespace demo {
namespace {

// The session's radial-cut drive method and its pool.
struct RadialDemoMethod {
  CMEM_pool_s* pool = nullptr;
  std::unique_ptr<ZQS::DPMRC> dpm;
  RadialDemoMethod() = default;
  RadialDemoMethod(const RadialDemoMethod&) = delete;
  RadialDemoMethod& operator=(const RadialDemoMethod&) = delete;
  ~RadialDemoMethod() {
    dpm.reset();
    if (pool) CMEM_private_delete_pool(pool);
  }
};

RadialDemoMethod& radial_demo_method() {
  auto& slot = host::context().slot<RadialDemoMethod>();
  if (!slot.dpm) {
    host::testing::make_sample_radial_part();
    slot.pool = CMEM_private_create_pool("radial-cut drive method", 4096);
    slot.dpm = std::make_unique<ZQS::DPMRC>(slot.pool);
  }
  return slot;
}

const char* radial_stepover_word(int type) {
  switch (type) {
    case DPM_STEPOVER_CONSTANT: return "constant";
    case DPM_STEPOVER_SCALLOP: return "scallop";
    case DPM_STEPOVER_MAXIMUM: return "maximum";
    case DPM_STEPOVER_PERCENT: return "% of tool";
    default: return "?";
  }
}

std::string radial_entity_name(tag_t tag) {
  const host::geom::Entity* e = host::geom::find(tag);
  return e && !e->name.empty() ? e->name : "#" + std::to_string(tag);
}

void print_radial_boundaries(Console& console, const ZQS::DPMRC* dpm) {
  std::ostream& out = console.out();
  const int count = DPMRC_ask_number_rcnodes(dpm);
  out << "radial boundaries: " << count << "\n";
  const DPMRC_node_s* n = DPMRC_ask_next_rcnode(dpm, nullptr);
  for (int i = 0; n && i < count; ++i, n = DPMRC_ask_next_rcnode(dpm, n)) {
    const RCBND_s* b = DPMRC_ask_rcbnd(n);
    double plane[12];
    RCBND_ask_plane(b, plane);
    out << "radial boundary " << i + 1 << ": " << (RCBND_ask_type(b) == 1 ? "open" : "closed") << ", plane "
        << (RCBND_ask_plane_type(b) == 0 ? "user-defined" : "automatic") << " at z " << short_number(plane[2]);
    if (RCBND_ask_stepover_flag(b) == 1)
      out << ", stepover " << radial_stepover_word(RCBND_ask_stepover_type(b)) << " "
          << short_number(RCBND_ask_stepover_value(b));
    if (RCBND_ask_tolerance_flag(b) == 1)
      out << ", tolerances " << short_number(RCBND_ask_right_tolerance(b)) << " / "
          << short_number(RCBND_ask_left_tolerance(b));
    out << "\n  members:";
    for (const RING_node_s* m = RCBND_ask_first_member(b); m; m = m->next) {
      out << " " << radial_entity_name(RCBND_ask_member_entity(b, m));
      if (RCBND_ask_member_stepover_flag(b, m) == 1)
        out << " (stepover " << radial_stepover_word(RCBND_ask_member_stepover_type(b, m)) << " "
            << short_number(RCBND_ask_member_stepover_value(b, m)) << ")";
      if (RCBND_ask_member_tolerance_flag(b, m) == 1)
        out << " (tolerances " << short_number(RCBND_ask_member_right_tolerance(b, m)) << " / "
            << short_number(RCBND_ask_member_left_tolerance(b, m)) << ")";
    }
    out << "\n";
  }
}

void radial_boundaries(Console& console, const std::vector<std::string>& operands) {
  RadialDemoMethod& method = radial_demo_method();
  const std::string& how = operands[0];
  int answer = 0;
  if (how == "get") {
    answer = UI_RCBND_get_bnds(method.dpm.get(), UI_RCBND_kInitial, method.pool);
  } else if (how == "append") {
    answer = UI_RCBND_get_bnds(method.dpm.get(), UI_RCBND_kAppend, method.pool);
  } else if (how == "reselect") {
    answer = UI_RCBND_reselect_bnds(method.dpm.get(), method.pool);
  } else {
    console.refuse("'radial-boundaries' takes get, append or reselect, not '" + platform::excerpt(how) + "'");
    return;
  }
  console.out() << "radial-boundaries " << how << ": answer " << answer << "\n";
  print_radial_boundaries(console, method.dpm.get());
}

const VerbArea kRadialBoundaries(
    "Radial-cut drive boundaries",
    {
        {"radial-boundaries", "get|append|reselect",
         "ask the sample radial-cut drive method for its radial boundaries (edit, add or replace them): Edit Radial "
         "Boundary (and Edit Radial Member) over those it has, else Radial Boundary; then print each boundary with "
         "its members and custom data",
         1, 1, radial_boundaries},
    },
    "  Radial Boundary: pick or name RADIAL_BND, or set Mode \"Create Temporary\" and pick RADIAL_CURVE_1 and\n"
    "  RADIAL_CURVE_2 (or press Chaining); Edit Radial Boundary: Previous/Next or pick X Y Z near a member\n");

}  // namespace
}  // namespace demo
