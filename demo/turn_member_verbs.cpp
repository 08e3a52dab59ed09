// Verb of the boundary-list dialog's turning member data: `turn-members
// OPERATION [offset]` opens the edit run on the operation's part boundaries
// as a turning caller opens it (Current Geometry, Remove/Append and Edit
// Member, Ignore Members; in Edit Member the cut feed rate, tool position, the full stock
// record with its variable table, the corners and Ignore Member on the stock
// side, or the offset record, its corners and Ignore Member on the offset
// side, and Preview), then prints what each member holds.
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

// Runs the boundary-list dialog on an operation's part boundaries with turning data switched on,
// then reports what each boundary member holds. The command reads the boundaries into a list in a
// temporary pool, lets the dialog edit that list, writes it back to the operation and prints it.
// Printing walks the same list, so it must finish before the pool goes. Two helpers turn numbers
// and stock or offset records into text for that report.
constexpr int kTurnPartBoundaries = 3003;
constexpr int kTurnListColour = 31;

// Four decimals, so 0.5 becomes "0.5000". snprintf keeps within the buffer and always ends the
// text with a null.
std::string turn_number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

// Builds a line such as "on, General, Constant, value 0.5000". Method and mode index the name
// tables, so each is range-checked first and shows "?" when outside; a new name needs both its
// table and its limit extended.
std::string turn_record_text(const GM_APP_ofs_s& r) {
  static const char* const kMethods[] = {"Unknown", "General", "Legacy", "Tolerance"};
  static const char* const kModes[] = {"Unknown", "Constant", "Axial and Radial", "Vector and Distance", "Conical",
                                       "Variable"};
  std::string text = std::string(r.on ? "on" : "off") + ", " + (r.method >= 0 && r.method <= 3 ? kMethods[r.method] : "?") +
                     ", " + (r.mode >= 0 && r.mode <= 5 ? kModes[r.mode] : "?");
  // Mode 5 is "Variable" in the table above. Its values lie in the entry table, so the single
  // value is printed only for the other modes.
  if (r.mode == 5) {
    text += std::string(", ") + (r.variable.position_mode == 1 ? "percentage" : "length") + " positions";
    // Stops at the array's capacity too, so a count above it cannot read past the entries.
    for (int k = 0; k < r.variable.count && k < GM_APP_kVariableEntries; ++k)
    {
      const GM_APP_variable_entry_s& e = r.variable.entries[k];
      text += " [" + turn_number(e.position) + " " + turn_number(e.distance);
      // A feed of zero is left out together with its unit.
      if (e.feed_rate != 0.0) text += " feed " + turn_number(e.feed_rate) + " unit " + std::to_string(e.feed_unit);
      text += "]";
    }
  } else {
    text += ", value " + turn_number(r.value) + (r.diameter == 1 ? " (diameter)" : "");
  }
  return text;
}

// Walks the boundaries, then each boundary's members, and prints a line only for members that hold
// some data. Both counters also advance for what is skipped, so a printed number is the place in
// the list: if only the third member has data, it shows as "member 3".
void print_turn_members(Console& console, RING_header_s* list) {
  int position = 0;
  for (RING_node_s* n = list->first; n; n = n->next) {
    const BND_boundary_s* b = GM_ask_item_boundary(n);
    ++position;
    if (!b) continue;
    console.out() << "boundary " << position << ": " << BND_ask_count_members(b) << " members\n";
    int index = 0;
    for (RING_node_s* m = b->members->first; m; m = m->next) {
      ++index;
      std::string line;
      GM_APP_ofs_s record{};
      // One record serves both questions; it is read only when the call says it found data, so a
      // stock record is not printed as an offset.
      if (GM_APP_ask_stock_data_on_item(m, &record)) line += " stock: " + turn_record_text(record) + ";";
      if (GM_APP_ask_offset_data_on_item(m, &record)) line += " offset: " + turn_record_text(record) + ";";
      double rate = 0.0;
      int unit = 0, value = 0;
      if (GM_APP_ask_cut_feedrate_on_item(b->members, m, &rate, &unit))
        line += " cut feed " + turn_number(rate) + " unit " + std::to_string(unit) + ";";
      // Position 0 is not printed, even when the member holds it.
      if (GM_APP_ask_tool_position_on_item(b->members, m, &value) && value != 0) line += " tool position Tanto;";
      if (GM_APP_ask_ignore_member_per_oper_on_item(m, &value)) line += " ignored per operation " + std::to_string(value) + ";";
      if (GM_APP_ask_ignore_member_per_geom_group_on_item(m, &value))
        line += " ignored per geometry group " + std::to_string(value) + ";";
      if (!line.empty()) console.out() << "  member " << index << ":" << line << "\n";
    }
  }
}

void turn_members(Console& console, const std::vector<std::string>& operands) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* operation = setup ? setup->find(operands[0]) : nullptr;
  if (!operation) {
    console.refuse("the setup has no object named '" + platform::excerpt(operands[0]) + "'");
    return;
  }
  // Any second operand other than "offset" is refused before the pool is made or the operation's
  // boundaries are read.
  const bool offset = operands.size() > 1 && operands[1] == "offset";
  if (operands.size() > 1 && !offset) {
    console.refuse("'turn-members' edits the stock side, or the offset side with 'offset', not '" +
                   platform::excerpt(operands[1]) + "'");
    return;
  }
  // The guard keeps the pool for the whole command, as it is not handed over to the dialog. The
  // list lives in it, so the list must not be used after this function returns.
  platform::PoolGuard pool("turn members");
  RING_header_s* list = GM_create_list(pool.get(), GM_LIST_PART);
  NCGEOM_read_all_bnds_of_type(operation, list, kTurnPartBoundaries);
  // Without boundaries the command stops before the dialog opens and before anything is written.
  if (!list->first) {
    console.refuse(operation->name() + " has no part boundaries to edit (select some first)");
    return;
  }
  // The dialog gets plain pointers into these two vectors, so they must outlive the call and not
  // be resized during it.
  std::vector<CAM_item_id_s> items = host::testing::item_ids({1, 2, 16, 59});
  // The offset side has its own set of member items; the flag in the turning mode below must agree
  // with the set chosen here.
  std::vector<CAM_item_id_s> members = offset ? host::testing::item_ids({30, 52, 53, 56, 57})
                                              : host::testing::item_ids({18, 21, 31, 33, 34, 32, 57});
  UI_GM_turning_mode_t turning{1, static_cast<unsigned char>(offset ? 1 : 0)};
  const int answer = UI_GM_edit_dialog(items.data(), static_cast<int>(items.size()), members.data(),
                                       static_cast<int>(members.size()), nullptr,
                                       UI_GM_FILTER_FACE | UI_GM_FILTER_CURVE | UI_GM_FILTER_POINT, list,
                                       kTurnListColour, nullptr, nullptr, &turning, operation, "Part Boundary");
  // Uses the same boundary type as the read above, so the edited list goes back to where it came
  // from.
  NCGEOM_write_bnd_list_of_type(operation, list, kTurnPartBoundaries);
  console.out() << "turning members of " << operation->name() << " edited, answer " << answer << "\n";
  print_turn_members(console, list);
}

// The limits of 1 and 2 operands let the handler read the first without a check, while it tests
// for the second.
const VerbArea kTurnMembers(
    "Turning members",
    {
        {"turn-members", "OPERATION [offset]",
         "edit the part boundaries' turning member data: feed, tool position, stock (or offset) record, "
         "corners, Ignore Member, Preview, Ignore Members; then print each member's records",
         1, 2, turn_members},
    },
    "  Edit opens \"Edit Member\"; Apply Member Stock with Stock Mode Variable shows the variable table:\n"
    "  tree prints it, click @N selects a row, Add/Modify/Delete edit it from the Position, Distance and Feed Rate fields\n"
    "  Preview draws the offset chain (picture FILE.svg shows it); Ignore Members picks a start and an end\n"
    "  member (pick EDGE, set \"Select Members\" 1|2 changes the step) and ignores or reinstates the run\n");

}  // namespace
}  // namespace demo
