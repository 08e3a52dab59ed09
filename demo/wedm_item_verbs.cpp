// Verb of the wire-EDM operation items: `wedm-items` adds (once per session)
// the sample wire-EDM operation WEDM_TRIM (external trim around the block's
// outline, cut type 0) and opens its parameter items in one dialog: flags,
// distances, stocks, passes, cut direction, overlap, multiple cutoff,
// ordering rule, planes, wire diameter, tolerances, Z-depth offset, the From
// and Thread Hole points and the buttons Cutting, Custom Data and Move; then
// prints what the operation holds.
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console.hpp"
#include "demo_wedm.hpp"
#include "demo_param.hpp"
#include "framework/ui_cstd.hpp"
#include "framework/ui_param.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/context.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "sample_setup.hpp"

namespace demo {
namespace {

// Supplies the sample wire-EDM operation that several verbs share and offers one verb that edits
// and prints its items. The pointer kept here in the host context lets a repeated call return at
// once; on the first call the setup is searched by name before a new operation is added. The verb
// passes the operation to one dialog and then reads the values back from it, so what is printed is
// the stored state after any answer.
struct WedmItemsDemoState {
  PARAM* operation = nullptr;
};

// A null tag has no coordinates to ask for, so it is answered before the lookup.
std::string wedm_items_point(tag_t point) {
  if (point == NULL_TAG) return "none";
  double at[3] = {0, 0, 0};
  ES_ask_coordinates_of_point(point, at);
  return "(" + short_number(at[0]) + " " + short_number(at[1]) + " " + short_number(at[2]) + ")";
}

}  // namespace

// Defined outside the unnamed namespaces so that the verbs of the cut path, the geometry and the
// sub-dialogs can call it too. It returns null only after refusing the command, so a caller needs
// no message of its own.
PARAM* wedm_sample_operation(Console& console) {
  auto& state = host::context().slot<WedmItemsDemoState>();
  if (state.operation) return state.operation;
  SETUP* setup = SETUP_ask_current_setup();
  // The wire-EDM sub-dialog verbs may have made it already.
  if (PARAM* found = setup ? setup->find("WEDM_TRIM") : nullptr) return state.operation = found;
  host::testing::SampleObjects objects;
  objects.program = setup ? setup->find("PROGRAM") : nullptr;
  objects.workpiece = setup ? setup->find("WORKPIECE") : nullptr;
  // Without a setup both pointers are null, so this test also covers a missing setup and makes the
  // dereference of setup below valid.
  if (!objects.program || !objects.workpiece) {
    console.refuse("the sample setup has no PROGRAM or WORKPIECE to put a wire-EDM operation in");
    return nullptr;
  }
  // Remembered in the state, so the next call neither searches nor adds again.
  state.operation = host::testing::add_sample_wire_edm(*setup, objects).wedm_trim;
  return state.operation;
}

namespace {

void wedm_items_print(Console& console, const PARAM* op) {
  std::ostream& out = console.out();
  static const char* const kDirections[] = {"Alternate", "CLW", "CCLW"};
  // The value is checked against the range 0 to 2 before it indexes the names: 2 prints CCLW, and
  // -1 or 3 prints "?" instead of reading outside the array.
  const int direction = WEOP__ask_cut_direction(op);
  out << "  cutoff " << WEOP__ask_cutoff_flag(op) << ", cutoff distance " << short_number(WEOP__ask_cutoff_distance(op))
      << ", cutoff stock " << short_number(WEOP__ask_cutoff_stock(op)) << ", backburn distance "
      << short_number(WEOP__ask_backburn_distance(op)) << "\n";
  out << "  passes: rough " << WEOP__ask_rough_passes(op) << ", finish " << WEOP__ask_finish_passes(op)
      << "; cut direction " << (direction >= 0 && direction <= 2 ? kDirections[direction] : "?") << "; overlap "
      << WEOP__ask_overlap_flag(op) << " " << short_number(WEOP__ask_overlap_distance(op))
      << "; multiple cutoff " << op->ask_int(WEOP_ATT_MULTIPLE_PASSES) << " order " << op->ask_int(WEOP_ATT_PASS_ORDER)
      << "; ordering rule " << op->ask_int(WEOP_ATT_ORDERING_RULE) << "\n";
  // One parameter holds both tolerances; they are printed in stored order with a slash between
  // them.
  const ZQS::Pair tolerances = op->ask_pair(109);
  out << "  planes: upper " << short_number(WEOP__ask_upper_plane(op)) << ", lower "
      << short_number(WEOP__ask_lower_plane(op)) << "; wire diameter "
      << short_number(op->ask_real(WEOP_ATT_WIRE_DIAMETER_2)) << "; tolerances "
      << short_number(tolerances[0]) << "/" << short_number(tolerances[1]) << "; Z-depth offset "
      << short_number(op->ask_real(WEOP_ATT_Z_DEPTH_OFFSET)) << "\n";
  // Each row names the parameters of one point: From has its status in 27 and its point tag in
  // 1205. A further point needs only another row.
  const struct {
    const char* name;
    int status, point;
  } points[] = {{"From", 27, 1205}, {"Thread Hole", 47, 1203}};
  for (const auto& p : points)
    out << "  " << p.name << ": status " << op->ask_int(p.status) << ", point "
        << wedm_items_point(op->ask_tag(p.point)) << "\n";
}

void wedm_items(Console& console, const std::vector<std::string>&) {
  PARAM* op = wedm_sample_operation(console);
  if (!op) return;
  // All the items go to a single dialog run, so one answer covers the whole set; each id stands
  // beside the label given for it.
  const std::vector<std::pair<int, const char*>> ids = {
      {4024, "Cutoff Status"}, {4050, "Cutoff Distance"}, {4052, "Cutoff Stock"},  {4049, "Backburn Distance"},
      {4142, "Rough Passes"},  {4141, "Finish Passes"},   {4061, "Cut Direction"}, {4062, "Overlap"},
      {4120, "Multiple Cutoff"}, {4038, "Ordering rule"}, {4075, "Planes"},        {4074, "Wire Diameter"},
      {4057, "Tolerances"},    {4113, "Z-depth Offset"},  {4063, "From Point"},    {4064, "Thread Hole Point"},
      {4123, "Cutting"},       {4045, "Custom Data"},     {4115, "Move Control"}};
  const int answer = demo::run_item_dialog(op, ids, "wire-EDM items", "Wire EDM - WEDM_TRIM",
                                           "Specify the wire-EDM values");
  console.out() << "wire-EDM items of " << op->name() << " edited, answer " << answer << "\n";
  wedm_items_print(console, op);
}

const VerbArea kWedmItems(
    "Wire-EDM operation items",
    {
        {"wedm-items", "",
         "edit the items of the wire-EDM operation WEDM_TRIM in one dialog (made on first use: an external trim "
         "around the block, cut type 0, cutoff on): flags, distances, passes, cut direction, overlap, ordering "
         "rule, planes, tolerances, Z-depth offset, the From and Thread Hole points, Cutting, Custom Data, Move; "
         "then print what the operation holds",
         0, 0, wedm_items},
    },
    "  Cutting opens Cutting Parameters (planes, cut direction); Custom Data opens Add Feature; Move opens the\n"
    "  boundary list on the avoidance points; Specify of a point opens the point dialog (pick X Y Z, then OK)\n");

}  // namespace
}  // namespace demo
