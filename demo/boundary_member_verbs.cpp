// Verb of the boundary-list dialog's custom member data: `boundary-members
// OPERATION` opens the edit run on the operation's part boundaries as a
// caller that keeps custom stock data opens it (Current Geometry, material
// side, the boundary stock, Remove/Append and Edit Member; in Edit Member the
// member stock and the corners at both ends of the member), then prints what
// each member of each boundary holds.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "geometry/ui_gm.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/gm_app_data.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "sample_dialogs.hpp"

namespace demo {
namespace {

constexpr int kPartBoundaries = 3003;
constexpr int kListColour = 31;

using host::testing::item_ids;

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

void print_members(Console& console, RING_header_s* list) {
  int position = 0;
  for (RING_node_s* n = list->first; n; n = n->next) {
    const BND_boundary_s* b = GM_ask_item_boundary(n);
    ++position;
    if (!b) continue;
    console.out() << "boundary " << position << ": " << BND_ask_count_members(b) << " members, material side "
                  << b->material_side << "\n";
    int index = 0;
    for (RING_node_s* m = b->members->first; m; m = m->next) {
      ++index;
      std::string line;
      double stock = 0.0;
      if (GM_APP_ask_stock_on_item(b->members, m, &stock)) line += " stock " + number(stock);
      GM_APP_main_corner_data_s corner{};
      if (GM_APP_ask_stock_corner_data_on_item(m, &corner))
        line += " end corner: control " + std::to_string(corner.control_on) + ", control type " +
                std::to_string(corner.control_type) + ", value " + number(corner.value);
      if (!line.empty()) console.out() << "  member " << index << ":" << line << "\n";
    }
  }
}

void boundary_members(Console& console, const std::vector<std::string>& operands) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* operation = setup ? setup->find(operands[0]) : nullptr;
  if (!operation) {
    console.refuse("the setup has no object named '" + platform::excerpt(operands[0]) + "'");
    return;
  }
  platform::PoolGuard pool("boundary members");
  RING_header_s* list = GM_create_list(pool.get(), GM_LIST_PART);
  NCGEOM_read_all_bnds_of_type(operation, list, kPartBoundaries);
  if (!list->first) {
    console.refuse(operation->name() + " has no part boundaries to edit (select some first)");
    return;
  }
  std::vector<CAM_item_id_s> items = item_ids({1, 3, 19, 2, 16});
  std::vector<CAM_item_id_s> members = item_ids({20, 33, 34});
  const int answer = UI_GM_edit_dialog(items.data(), static_cast<int>(items.size()), members.data(),
                                       static_cast<int>(members.size()), nullptr,
                                       UI_GM_FILTER_FACE | UI_GM_FILTER_CURVE | UI_GM_FILTER_POINT, list,
                                       kListColour, nullptr, nullptr, nullptr, operation, "Part Boundary");
  // Written back whatever the answer: the dialog changed the list in place.
  NCGEOM_write_bnd_list_of_type(operation, list, kPartBoundaries);
  console.out() << "boundary members of " << operation->name() << " edited, answer " << answer << "\n";
  print_members(console, list);
}

const VerbArea kBoundaryMembers(
    "Boundary members",
    {
        {"boundary-members", "OPERATION",
         "edit the part boundaries of an operation with their custom stock and corner data, then print each "
         "member's stock and end corner",
         1, 1, boundary_members},
    },
    "  Previous/Next (or pick X Y Z) walk the boundaries; Edit opens \"Edit Member\", whose Previous/Next\n"
    "  walk the members; Stock, Control and the corner values edit the current member\n");

}  // namespace
}  // namespace demo
