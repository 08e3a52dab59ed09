// Verbs of the wire-EDM geometry: `wedm-geometry` opens the Geometry, Inner
// Boundary and Slug Checking items of the sample wire-EDM operation WEDM_TRIM (made on
// first use) in one dialog; Select picks the operation's boundaries in "WEDM
// Geometry", Edit opens "Edit Geometry" and from it "Edit Member Data",
// Inner Boundary's Select picks inner boundaries in "Create Inner Boundary",
// Slug Checking offsets the first boundary and warns of slugs. Afterwards it
// prints the operation's inner boundaries and geometry: each lower boundary
// with its members and the first member's custom values. `wedm-feature`
// opens the Wire-EDM Feature item of WEDM_TRIM: the geometry type, where
// the boundaries come from, the material retained and the wire position;
// picks (or Chaining, or Select Adjacent Faces) and OK build the lower and
// upper boundary; then it prints them with the operation's geometry. The
// part gets the permanent boundary POCKET_RIM (the pocket's rim) on first use.
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console.hpp"
#include "demo_param.hpp"
#include "demo_wedm.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/classic_boundary.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/wire_edm_feature.hpp"
#include "host/geom/part.hpp"
#include "host/ring.hpp"

namespace demo {
namespace {

void wedm_geometry_print(Console& console, const PARAM* op) {
  std::ostream& out = console.out();
  RING_header_s* inner = BND_classic_create_part_geometry();
  WE_read_inner_bnd(op, inner);
  out << "  inner boundaries: " << RING_count(inner);
  for (RING_node_s* n = inner->first; n; n = n->next) out << (n == inner->first ? " (" : ", ") << RING_count(BND_boundary_of_node(n)) << " members";
  out << (inner->first ? ")\n" : "\n");
  BND_classic_delete_part_geometry(inner);
  const WE_geometry_record_s* record = WE_ask_geometry_record(op);
  if (!record || record->lower.empty()) {
    out << "  no wire-EDM geometry\n";
    return;
  }
  out << "  axis type " << record->axis_type << ", " << record->lower.size() << " lower and " << record->upper.size()
      << " upper boundaries\n";
  int k = 1;
  for (std::uint32_t tag : record->lower) {
    const BND_boundary_s* b = GM_ask_boundary(tag);
    if (!b) continue;
    out << "  lower " << k++ << ": " << BND_ask_count_members(b) << " members";
    const WE_MEMBER_app_data_s* d = b->members && b->members->first ? WE_MEMBER_ask_app(b->members->first) : nullptr;
    if (d)
      out << "; member 1: tolerances " << d->tolerances_on << " " << short_number(d->intol) << "/"
          << short_number(d->outtol) << ", stock " << d->stock_on << " " << short_number(d->stock);
    out << "\n";
  }
}

void wedm_geometry(Console& console, const std::vector<std::string>&) {
  PARAM* op = wedm_sample_operation(console);
  if (!op) return;
  const std::vector<std::pair<int, const char*>> ids = {
      {4032, "Geometry"}, {4140, "Inner Boundary"}, {4144, "Slug Checking"}};
  const int answer = demo::run_item_dialog(op, ids, "wire-EDM geometry", "Wire EDM - WEDM_TRIM",
                                           "Select the wire-EDM geometry");
  console.out() << "wire-EDM geometry of " << op->name() << ", answer " << answer << "\n";
  wedm_geometry_print(console, op);
}

const char* const kWedmFeatureWire[] = {"On", "Tanto"};

// The permanent boundary POCKET_RIM of the pocket's rim, made on first use.
void wedm_feature_permanent() {
  if (host::geom::find_by_name("POCKET_RIM") != NULL_TAG) return;
  RING_header_s* ring = BND_classic_create(BND_classic_header_s{});
  for (const char* edge : {"POCKET_EDGE_1", "POCKET_EDGE_2", "POCKET_EDGE_3", "POCKET_EDGE_4"})
    if (const tag_t line = host::geom::find_by_name(edge))
      BND_classic_add_member(ring, {0.0, 1.0, static_cast<int>(line), 1});
  BNDSaveAsPermanent(ring, "POCKET_RIM", nullptr, 0);
  BND_classic_delete(ring);
}

void wedm_feature(Console& console, const std::vector<std::string>&) {
  PARAM* op = wedm_sample_operation(console);
  if (!op) return;
  wedm_feature_permanent();
  const std::vector<std::pair<int, const char*>> ids = {{4044, "Wire-EDM Feature"}};
  const int answer = demo::run_item_dialog(op, ids, "wire-EDM feature", "Wire EDM - WEDM_TRIM",
                                           "Select the wire-EDM feature");
  std::ostream& out = console.out();
  out << "wire-EDM feature of " << op->name() << ", answer " << answer << "\n";
  const BND_boundary_s* lower = WEOP__ask_lower_bnd(op);
  const BND_boundary_s* upper = WEOP__ask_upper_bnd(op);
  out << "  lower boundary: ";
  if (lower) out << BND_ask_count_members(lower) << " members, " << (lower->type == 0 ? "closed" : "open");
  else out << "none";
  out << "; upper boundary: ";
  if (upper) out << BND_ask_count_members(upper) << " members";
  else out << "none";
  out << "; side faces: " << WEOP__ask_face_bnd(op).size() << "; wire position "
      << kWedmFeatureWire[WEOP__ask_wire_pos(op) == 1 ? 1 : 0] << "\n";
  wedm_geometry_print(console, op);
}

const VerbArea kWedmGeometry(
    "Wire-EDM geometry",
    {
        {"wedm-geometry", "",
         "select, edit and slug-check the geometry of the wire-EDM operation WEDM_TRIM (made on first use): its "
         "Geometry, Inner Boundary and Slug Checking items; then print the inner boundaries, the geometry and the "
         "first member's values",
         0, 0, wedm_geometry},
        {"wedm-feature", "",
         "build the lower and upper boundary of WEDM_TRIM in its Wire-EDM Feature item (the part gets the permanent "
         "boundary POCKET_RIM); then print them and the geometry",
         0, 0, wedm_feature},
    },
    "  Select opens WEDM Geometry (pick faces or curves, OK); Edit opens Edit Geometry, whose Edit opens Edit\n"
    "  Member Data (tolerances, stock, chains of members, Edit Post Commands); Display shows the boundaries;\n"
    "  the Inner Boundary's Select opens Create Inner Boundary (pick edges, OK; Edit opens Edit Inner Boundary\n"
    "  and its Edit Boundary Member);\n"
    "  Slug Checking offsets the first lower and upper boundary by the stepovers left (Display), warning when\n"
    "  one falls apart\n"
    "  wedm-feature: choose 2 Axis / 4 Axis Wireframe / 4 Axis Solid (set kind:8#1 ...), Boundary Temporary or\n"
    "  Permanent, Material Retained, Wire Position; pick curves, edges, side faces or a permanent boundary (press\n"
    "  Chaining, \"Select Adjacent Faces\" or \"Remove Last Member\"); OK builds and writes the lower and upper\n"
    "  boundary (with nothing picked: \"No Geometry Selected\")\n");

}  // namespace
}  // namespace demo
