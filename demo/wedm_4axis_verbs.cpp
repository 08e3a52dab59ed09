// Verb of the four-axis face boundaries: `wedm-4axis` adds (once per
// session) the wire-EDM operation WIRE_EDM_4AXIS on the sample block and
// gives the pocket walls their side lines and bottom edges, then opens the
// boundary-list dialog in four-axis mode ("Filter Type": Top Face, Side
// Faces, Wire Frame Geometry) on its geometry list; `wedm-4axis points`
// edits the list's Thread Hole point; `wedm-4axis list` prints the list.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "geometry/ui_gm.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "platform/guards.hpp"
#include "sample_dialogs.hpp"
#include "sample_prism.hpp"
#include "sample_setup.hpp"

namespace demo {
namespace {

// Adds one wire-EDM operation to the sample setup and keeps it, with its geometry list, in the
// host context, so that the three forms of the verb work on the same data. A command first fetches
// this state, building it if the operation pointer is still null, and then edits points, prints,
// or opens the selection dialog. The dialogs receive the state's list and operation, and the
// printer reads the same two, so a later `list` shows what an earlier dialog left there. The list
// is created in the state's pool, so the two belong together.
struct FourAxisDemoState {
  PARAM* operation = nullptr;
  platform::PoolGuard pool{"wedm four-axis"};
  RING_header_s* list = nullptr;
};

// Finds or builds the state. The operation pointer doubles as the mark that it has been made, and
// a refusal leaves it null, so the next command looks the objects up again.
FourAxisDemoState* four_axis_demo_state(Console& console) {
  auto& state = host::context().slot<FourAxisDemoState>();
  if (state.operation) return &state;
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* program = setup ? setup->find("PROGRAM") : nullptr;
  PARAM* geometry = setup ? setup->find("WORKPIECE") : nullptr;
  host::testing::SamplePart part;
  // The names count from 1 and the arrays from 0: i = 0 looks up POCKET_WALL_1 and POCKET_EDGE_1
  // and stores both at index 0.
  for (int i = 0; i < 4; ++i) {
    part.pocket_walls[static_cast<std::size_t>(i)] = host::geom::find_by_name("POCKET_WALL_" + std::to_string(i + 1));
    part.pocket_edges[static_cast<std::size_t>(i)] = host::geom::find_by_name("POCKET_EDGE_" + std::to_string(i + 1));
  }
  if (!program || !geometry || part.pocket_walls[0] == NULL_TAG || part.pocket_edges[0] == NULL_TAG) {
    console.refuse("the sample setup has no PROGRAM, WORKPIECE or pocket to put a wire-EDM operation on");
    return nullptr;
  }
  // This comes after the test above, so a refused command leaves the walls as they were.
  host::testing::shape_pocket_walls(part);
  state.operation = setup->create_operation(CAM_CLASS_WEDM_EXT, "WIRE_EDM_4AXIS", program, nullptr, geometry, nullptr);
  state.list = GM_create_list(state.pool.get(), GM_LIST_TYPE_6);
  return &state;
}

// Each name gets a leading space, so the text can follow a colon directly: an entity named
// POCKET_EDGE_1 and one without a name give " POCKET_EDGE_1 ?".
std::string four_axis_entities(const BND_boundary_s* b) {
  std::string out;
  for (const RING_node_s* m = b->members->first; m; m = m->next) {
    const host::geom::Entity* e = host::geom::find(BND_ITEM_ask_entity(m));
    out += " " + (e && !e->name.empty() ? e->name : std::string("?"));
  }
  return out;
}

void four_axis_print(Console& console, FourAxisDemoState& state) {
  console.out() << "four-axis geometry of " << state.operation->name() << ": " << RING_count(state.list)
                << " items, axis type " << WEOP__ask_axis_type(state.operation) << "\n";
  int index = 0;
  for (const RING_node_s* n = state.list->first; n; n = n->next) {
    const GM_item_s* item = GM_ask_item(n);
    // Counted before the type is tested, so the printed number is the item's place in the list
    // even if an item before it printed nothing.
    ++index;
    if (item && item->type == GM_ITEM_FOUR_AXIS_PAIR) {
      // The cast holds only because the type test has just shown the item to be a four-axis pair;
      // entry 0 is printed as upper and entry 1 as lower.
      const auto* pair = static_cast<const GM_four_axis_pair_s*>(item->sub_ring->record);
      const char* names[2] = {"upper", "lower"};
      for (int k = 0; k < 2; ++k)
        console.out() << "  item " << index << " " << names[k] << " at z "
                      << short_number(pair->boundaries[k]->plane.origin[2]) << ":"
                      << four_axis_entities(pair->boundaries[k]) << (pair->boundaries[k]->type == 0 ? " (closed)" : " (open)")
                      << "\n";
    } else if (const BND_boundary_s* b = GM_ask_item_boundary(n)) {
      console.out() << "  item " << index << " boundary:" << four_axis_entities(b) << "\n";
    }
  }
  // A null tag prints as "none"; the coordinates are asked for only when there is a point, while
  // the status is printed in both cases.
  const tag_t thread = state.operation->ask_tag(1203);
  double at[3] = {0, 0, 0};
  if (thread != NULL_TAG) ES_ask_coordinates_of_point(thread, at);
  console.out() << "  Thread Hole: status " << state.operation->ask_int(47) << ", point "
                << (thread == NULL_TAG ? std::string("none")
                                       : "(" + short_number(at[0]) + " " + short_number(at[1]) + " " +
                                             short_number(at[2]) + ")")
                << "\n";
}

void wedm_4axis(Console& console, const std::vector<std::string>& operands) {
  FourAxisDemoState* state = four_axis_demo_state(console);
  if (!state) return;
  // The state is fetched before the operand is looked at, so even `list` as the first command
  // creates the operation and prints the new list.
  const std::string what = operands.empty() ? "" : operands[0];
  if (what == "list") return four_axis_print(console, *state);
  if (what == "points") {
    std::vector<CAM_item_id_s> items = host::testing::item_ids({1, 46});
    const int answer = UI_GM_edit_dialog(items.data(), static_cast<int>(items.size()), nullptr, 0, nullptr,
                                         UI_GM_FILTER_FACE | UI_GM_FILTER_CURVE, state->list, 31, nullptr, nullptr,
                                         nullptr, state->operation, "Four-Axis Boundaries");
    console.out() << "four-axis points edited, answer " << answer << "\n";
    return;
  }
  if (!what.empty()) return console.refuse("wedm-4axis takes nothing, points or list");
  UI_GM_default_data_s defaults{};
  UI_GM_init_default_data(UI_GM_FILTER_FACE | UI_GM_FILTER_CURVE, GM_LIST_TYPE_6, &defaults);
  // These two are set after the init call, which gets the whole structure to fill in and could
  // otherwise replace them.
  defaults.axis_type = 1;
  defaults.filter_mode = 6;
  std::vector<CAM_item_id_s> items = host::testing::item_ids({29, 28, 5, 3});
  const int answer = UI_GM_select_dialog(items.data(), static_cast<int>(items.size()),
                                         UI_GM_FILTER_FACE | UI_GM_FILTER_CURVE, state->list, 31, nullptr, nullptr,
                                         nullptr, "Four-Axis Boundaries", &defaults, state->operation);
  console.out() << "four-axis boundaries selected, answer " << answer << "\n";
  four_axis_print(console, *state);
}

const VerbArea kWedmFourAxis(
    "Wire-EDM four-axis boundaries",
    {
        {"wedm-4axis", "[points|list]",
         "build four-axis boundaries of WIRE_EDM_4AXIS on the block in the boundary-list dialog in four-axis mode "
         "(made on first use, the pocket walls given side lines); points: edit its Thread Hole; list: print the "
         "pairs",
         0, 1, wedm_4axis},
    },
    "  Filter Type: Top Face (pick TOP X Y Z near the pocket's rim), Side Faces (pick each wall, then Create Next\n"
    "  Boundary or OK) or Wire Frame Geometry (pick curves or edges, Chaining)\n");

}  // namespace
}  // namespace demo
