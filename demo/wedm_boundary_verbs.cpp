// Verb of the boundary-list dialog's wire-EDM items: `wedm-boundaries`
// adds (once per session) the wire-EDM operation WIRE_EDM on the sample
// block, with two tabs, cut type 3 and the block's top face outline as its
// part boundary, opens the boundary-list dialog on it with the From, Thread
// Hole, Lead In and Lead Out points and Control Points, then prints the
// points the operation holds and the control points of its first boundary.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "geometry/ui_gm.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wedm_control_points.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/toolkit/selection.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "platform/guards.hpp"
#include "sample_dialogs.hpp"

namespace demo {
namespace {

// Builds a wire-EDM operation with two known tabs and one part boundary, lets the boundary-list
// dialog edit it, and reports the result. The operation and its list are made by the first command
// and kept in the host context, so a later command opens on the same two. After the dialog, the
// report reads the points back from the operation's parameters, while the control points come from
// the custom data of its first boundary. Both go through one text helper, which prints a null
// point as none.
struct WedmDemoState {
  PARAM* operation = nullptr;
  platform::PoolGuard pool{"wedm boundaries"};
  RING_header_s* list = nullptr;
};

std::string wedm_point_text(tag_t point) {
  if (point == NULL_TAG) return "none";
  double at[3] = {0, 0, 0};
  ES_ask_coordinates_of_point(point, at);
  return "(" + short_number(at[0]) + " " + short_number(at[1]) + " " + short_number(at[2]) + ")";
}

// Creates a point at the coordinates and returns the extracted point made from it, which is the
// tag the operation stores for a tab.
tag_t wedm_demo_point(double x, double y, double z) {
  return POINT_create_extracted(host::geom::create_point(host::geom::Vec3{x, y, z}), 2);
}

// The operation and its boundary list, made on first use.
WedmDemoState* wedm_demo_state(Console& console) {
  auto& state = host::context().slot<WedmDemoState>();
  if (state.operation) return &state;
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* program = setup ? setup->find("PROGRAM") : nullptr;
  PARAM* geometry = setup ? setup->find("WORKPIECE") : nullptr;
  const tag_t top = host::geom::find_by_name("TOP");
  if (!program || !geometry || top == NULL_TAG) {
    console.refuse("the sample setup has no PROGRAM, WORKPIECE or top face to put a wire-EDM operation on");
    return nullptr;
  }
  PARAM* op = setup->create_operation(CAM_CLASS_WEDM_EXT, "WIRE_EDM", program, nullptr, geometry, nullptr);
  op->wire_cut_type = 3;
  // The three lists hold one entry for each tab, two in all, matching the count of 2 passed below.
  // A change to the number of tabs therefore has to touch all four calls.
  op->set_tag_list(954, {wedm_demo_point(50, 0, 30), wedm_demo_point(100, 40, 30)});
  op->set_int_list(968, {1, 1});
  op->set_real_list(956, {0.5, 0.5});
  host::cam::set_wedm_counts(op, 2, 0);
  state.list = GM_create_list(state.pool.get(), GM_LIST_PART);
  GM_add_face_bnd_to_list(state.list, nullptr, top, 1, 0, 0, 1, nullptr, nullptr);
  // Assigned last, so the state counts as made only when the parameters and the list are filled;
  // until then the next command would start again.
  state.operation = op;
  return &state;
}

void wedm_boundaries(Console& console, const std::vector<std::string>&) {
  WedmDemoState* state = wedm_demo_state(console);
  if (!state) return;
  PARAM* op = state->operation;
  std::vector<CAM_item_id_s> items = host::testing::item_ids({1, 45, 46, 47, 48, 61});
  const int answer = UI_GM_edit_dialog(items.data(), static_cast<int>(items.size()), nullptr, 0, nullptr,
                                       UI_GM_FILTER_FACE | UI_GM_FILTER_CURVE, state->list, 31, nullptr, nullptr,
                                       nullptr, op, "Part Boundary");
  console.out() << "wire-EDM boundaries of " << op->name() << " edited, answer " << answer << "\n";
  // Each row pairs the status parameter with the tag parameter of one point, so Thread Hole reads
  // its status from 47 and its point from 1203.
  const struct {
    const char* name;
    int status, point;
  } points[] = {{"From", 27, 1205}, {"Thread Hole", 47, 1203}, {"Lead In", 935, 952}, {"Lead Out", 936, 953}};
  for (const auto& p : points)
    console.out() << "  " << p.name << ": status " << op->ask_int(p.status) << ", point "
                  << wedm_point_text(op->ask_tag(p.point)) << "\n";
  ZQS::Cam::IBndCustomData* custom = ZQS::Cam::AskBndCustomData(op);
  // Object(0) is asked for only when there is custom data with at least one object; otherwise data
  // stays null and the report ends after the points.
  ZQS::Cam::WedmCustomBndData* data =
      custom && custom->ObjectCount() > 0 ? WEDM_ask_control_points(custom->Object(0)) : nullptr;
  if (!data) return;
  console.out() << "  control points of boundary 1: " << data->TabList().size() << " tabs";
  // A tab without a start point prints "none", so the number of entries still equals the tab count
  // printed before them.
  for (const auto& tab : data->TabList()) console.out() << " " << wedm_point_text(tab->StartPoint());
  console.out() << ", " << data->EventList().size() << " events, updated " << data->BoundaryUpdates() << "\n";
}

const VerbArea kWedmBoundaries(
    "Wire-EDM boundaries",
    {
        {"wedm-boundaries", "",
         "edit the wire-EDM points (From, Thread Hole, Lead In, Lead Out) and control points of the wire-EDM "
         "operation WIRE_EDM on the block in the boundary-list dialog (made on first use: two tabs, cut type 3, the "
         "top face's outline as part boundary); then print the points and the first boundary's control points",
         0, 0, wedm_boundaries},
    },
    "  the toggles use or drop a point; Specify defines it (Lead In/Out: pick X Y Z; the others: the point\n"
    "  dialog with Wire Axis, pick X Y Z then Info or OK); Control Points opens the tab and event data (builder ok|cancel)\n");

}  // namespace
}  // namespace demo
