// Verb of the classic boundary dialogs: `boundaries [CODE]` opens Edit
// Boundary on the part geometry of a boundary-based operation over the
// block (the block's Part boundary from the top face, an Island around the
// pocket and an open boundary along the front with an extension and a
// trimmed member), as the operation's geometry item opens it, then prints
// what each boundary holds and where it starts and ends. The geometry is kept for the session, so a
// second run shows the edits of the first.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "boundary/cui_bndml_bnd.hpp"
#include "boundary/cui_bndml_geom.hpp"
#include "console.hpp"
#include "geometry/ui_gm_bndml_cam_data.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "host/geom/evaluate.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"
#include "sample_boundary.hpp"

namespace demo {
namespace {

constexpr int kClassicBoundaryCode = 110;
constexpr int kClassicBoundaryCodes[] = {110, 260, 210, 211, 310, 320};

struct BoundaryDemoGeometry {
  host::testing::PartGeometryPtr geometry;
};

RING_header_s* classic_part_geometry() {
  auto& slot = host::context().slot<BoundaryDemoGeometry>();
  if (!slot.geometry) slot.geometry = host::testing::make_sample_part_geometry();
  return slot.geometry.get();
}

const char* classic_kind_word(int kind) {
  switch (kind) {
    case GEOM_TYPE_PART: return "Part";
    case GEOM_TYPE_ISLAND: return "Island";
    case GEOM_TYPE_BLANK: return "Blank";
    case GEOM_TYPE_TRIM: return "Trim";
    case GEOM_TYPE_CHECK: return "Check";
    default: return "?";
  }
}

// Where the boundary starts and ends: the first member's start and the last
// member's end that lie on curves.
void print_classic_ends(Console& console, const RING_header_s* b) {
  auto point_of = [](const RING_node_s* n, bool start, std::string* text) {
    const BND_classic_member_s* m = BND_classic_member(n);
    EVAL_curve_s curve;
    if (!m || m->eid == 0 || e7009(static_cast<tag_t>(m->eid), &curve) != 0) return false;
    double p[3];
    e7000(&curve, start ? m->start_parameter : m->end_parameter, p);
    *text = "(" + short_number(p[0]) + " " + short_number(p[1]) + " " +
            short_number(p[2]) + ")";
    return true;
  };
  std::string from, to;
  for (const RING_node_s* n = b->first; n && !point_of(n, true, &from); n = n->next) {
  }
  for (const RING_node_s* n = b->last; n && !point_of(n, false, &to); n = n->previous) {
  }
  if (!from.empty() && !to.empty()) console.out() << "  starts at " << from << ", ends at " << to << "\n";
}

void print_classic_boundaries(Console& console, const RING_header_s* geometry) {
  int position = 0;
  for (RING_node_s* n = geometry->first; n; n = n->next) {
    ++position;
    const RING_header_s* b = BND_boundary_of_node(n);
    const BND_classic_header_s* h = BND_classic_header(b);
    if (!h) continue;
    console.out() << "boundary " << position << ": " << classic_kind_word(h->geometry_type) << ", "
                  << (h->boundary_type == 1 ? "open" : "closed") << ", "
                  << (h->plane_type == 1 ? "automatic" : "user-defined") << " plane at z "
                  << short_number(h->plane_origin[2]) << ", material side " << h->material_side << ", "
                  << b->count << " members" << (h->removed ? ", removed" : "");
    if (const APP_BND* d = BND_classic_app_data(b)) {
      if (d->use_tolerances) console.out() << ", tolerances " << short_number(d->intol) << "/" << short_number(d->outtol);
      if (d->use_stock) console.out() << ", stock " << short_number(d->stock);
      if (d->use_cut_feed) console.out() << ", cut feed " << short_number(d->cut_feed.value);
      if (d->use_blank_distance) console.out() << ", blank distance " << short_number(d->blank_distance);
    }
    console.out() << "\n";
    print_classic_ends(console, b);
  }
}

// The operation code the boundary verbs open their dialogs with: the first
// operand when it is one of the dialogs' codes, the default without one;
// anything else is refused.
bool classic_operation_code(Console& console, const std::vector<std::string>& operands, int* code) {
  *code = kClassicBoundaryCode;
  if (operands.empty()) return true;
  for (int k : kClassicBoundaryCodes)
    if (operands[0] == std::to_string(k)) {
      *code = k;
      return true;
    }
  console.refuse("'" + platform::excerpt(operands[0]) + "' is not an operation code of the boundary dialogs "
                 "(110, 260, 210, 211, 310 or 320)");
  return false;
}

void classic_boundaries(Console& console, const std::vector<std::string>& operands) {
  int code = 0;
  if (!classic_operation_code(console, operands, &code)) return;
  RING_header_s* geometry = classic_part_geometry();
  const APP_BND_DEFAULT defaults{0.03, 0.03, 250.0, 1, 0.0};
  int outcome = 0;
  const int ran = cui_bndml_edit_geometry(geometry, code, 0, &outcome, &defaults);
  console.out() << "Edit Boundary " << (ran ? "ran" : "could not start") << ", outcome " << outcome << "\n";
  print_classic_boundaries(console, geometry);
}

// `boundary-geometry [CODE]`: Boundary Geometry adds boundaries after the
// last one of the same part geometry (faces, permanent boundaries, or curves,
// chains and points through Create Boundary), then the boundaries are listed.
void classic_boundary_geometry(Console& console, const std::vector<std::string>& operands) {
  int code = 0;
  if (!classic_operation_code(console, operands, &code)) return;
  RING_header_s* geometry = classic_part_geometry();
  const APP_BND_DEFAULT defaults{0.03, 0.03, 250.0, 1, 0.0};
  const int mode = code == 110 || code == 260 ? 2 : 1;
  const int answer = cui_bndml_create_geometry(geometry, code, GEOM_TYPE_PART, 0, mode, 0, 0, geometry->last, &defaults);
  console.out() << "Boundary Geometry answered " << answer << "\n";
  print_classic_boundaries(console, geometry);
}

// `boundary-cam-data OPERATION [INDEX]`: the CAM data (stock, cut feed,
// tool position, post commands) of the same part geometry's boundaries
// edited in the boundary-list dialog for the operation's geometry of the
// index (3003 part by default), then what the CAM core stored into the
// operation and what it was asked to do.
std::string classic_saved_line(const host::cam::SavedCamData& d) {
  std::string line;
  if (d.stock_on) line += " stock " + short_number(d.stock);
  if (d.feed_on) line += " cut feed " + short_number(d.feed_rate) + (d.feed_unit == 2 ? " per rev" : " per min");
  if (d.tool_position != 0) line += " tool position " + std::to_string(d.tool_position);
  if (d.start_set) line += " start-up commands " + std::to_string(d.start_set) + (d.start_on ? " on" : " off");
  if (d.end_set) line += " end-of-path commands " + std::to_string(d.end_set) + (d.end_on ? " on" : " off");
  return line;
}

void classic_boundary_cam_data(Console& console, const std::vector<std::string>& operands) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* operation = setup ? setup->find(operands[0]) : nullptr;
  if (!operation) {
    console.refuse("the setup has no object named '" + platform::excerpt(operands[0]) + "'");
    return;
  }
  int index = 3003;
  bool known = operands.size() < 2;
  for (int k : {3003, 3004, 3005, 3006})
    if (operands.size() > 1 && operands[1] == std::to_string(k)) {
      index = k;
      known = true;
    }
  if (!known) {
    console.refuse("'" + platform::excerpt(operands[1]) + "' is no geometry index (3003 part, 3004 blank, 3005 check, 3006 trim)");
    return;
  }
  const std::size_t calls_before = host::cam::operation_calls().size();
  const int answer =
      UI_GM_bndml_edit_cam_data_dialog(operation, classic_part_geometry(), index, 31, "Part Boundary");
  console.out() << "boundary CAM data of " << operation->name() << " (" << index << ") edited, answer " << answer
                << "\n";
  const auto& calls = host::cam::operation_calls();
  for (std::size_t k = calls_before; k < calls.size(); ++k)
    if (calls[k].tag == operation->GetTag()) console.out() << "  operation: " << calls[k].what << " " << calls[k].code << "\n";
  const auto* saved = host::cam::saved_inherited_machine_data(operation, index);
  if (!saved) return;
  int position = 0;
  for (const host::cam::SavedBoundaryCamData& b : *saved) {
    const std::string line = classic_saved_line(b.boundary);
    console.out() << "  stored boundary " << ++position << ":" << (line.empty() ? " no data of its own" : line)
                  << ", " << b.members.size() << " members\n";
    int member = 0;
    for (const host::cam::SavedCamData& m : b.members) {
      ++member;
      const std::string member_line = classic_saved_line(m);
      if (!member_line.empty()) console.out() << "    member " << member << ":" << member_line << "\n";
    }
  }
}

const VerbArea kClassicBoundaries(
    "Classic boundaries",
    {
        {"boundaries", "[CODE]",
         "Edit Boundary on the part geometry of the boundary-based operation over the block (operation code 110 by "
         "default; 260, 210, 211, 310, 320 as those operations open it), then print what each boundary holds (the "
         "geometry is kept for the session)",
         0, 1, classic_boundaries},
        {"boundary-geometry", "[CODE]",
         "Boundary Geometry: add boundaries to that part geometry from faces, permanent boundaries, curves, chains or "
         "points, then print the boundaries",
         0, 1, classic_boundary_geometry},
        {"boundary-cam-data", "OPERATION [INDEX]",
         "edit the stock, feed, tool position and post commands of those boundaries in the boundary-list dialog for "
         "an operation's geometry (3003 part by default; 3004 blank, 3005 check, 3006 trim), the source never "
         "changed, and show what the operation was asked to do and what it stored",
         1, 2, classic_boundary_cam_data},
    },
    "  Previous/Next (or pick X Y Z) cycle the boundaries; Custom Boundary Data shows the tolerances, stock,\n"
    "  blank distance and cut feed; Information lists the boundary; Select/Complete propagate its plane\n"
    "  Edit opens Edit Member: Previous/Next or pick X Y Z for a member, Selection Method Chaining, Start Point\n"
    "    and End Point open Modify Boundary Start/End Point (a percentage or a distance, Apply, Reset)\n"
    "  boundary-cam-data: Previous/Next walk the copies; Stock and Cut Feed Rate edit a boundary, Edit its members\n"
    "  boundary-geometry: pick a face (Mode Face, Ignore Holes and the edge positions) or a permanent boundary\n"
    "    (Mode Boundary, or its Name), Remove Last; Mode Curves/Edges... or Points... opens Create Boundary:\n"
    "    pick curves, press Chaining, points, Remove Last Member, Create Next Boundary\n");

}  // namespace
}  // namespace demo
