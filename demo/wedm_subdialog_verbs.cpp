// Verbs of the wire-EDM sub-dialogs on the sample operation WEDM_TRIM (made
// on first use, as `wedm-items` makes it): `wedm-cutting` opens its Cutting
// Parameters item (Cutting, Lead In/Out, Corner, Move) and prints the lead
// and corner values; `wedm-feeds [classic]` opens the Feed Rates item of its
// method WEDM_METHOD (the builder dialog, or "Wire EDM Feed Rates" with
// `classic`) and prints the feeds; `wedm-machine-control [inpath|member]`
// opens "Machine Control" (or "In-Path Machine Control", or "Machine
// Control/Member" on the first member of the first boundary, as Edit Member
// Data opens it) and prints the start and end events and the per-pass sets
// (of the member: its sets for all passes and for each pass).
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console.hpp"
#include "demo_param.hpp"
#include "demo_wedm.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/events.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/wire_edm_feature.hpp"
#include "host/custdef.hpp"
#include "host/pool.hpp"
#include "platform/guards.hpp"
#include "sample_setup.hpp"
#include "wire_edm/ui_wedm_mc.hpp"

namespace demo {
namespace {

// Opens the sub-dialogs of the shared sample operation, its feed method or its first boundary
// member, and prints what they hold afterwards. A command fetches its object, runs one dialog and
// reads the values back from the object, so the output follows the stored data and not the answer.
// The feed command also switches a global dialog style for the length of its run. The member
// command builds a list and a pool just for that call. Numbers are printed with up to six
// significant digits, which always fit this helper's buffer.
std::string wedm_sub_number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Tells two cases apart: "none" means that no event set is found for the tag, "empty" that the set
// exists but holds no events. Otherwise the names are joined with commas, two of them as "A, B".
std::string wedm_sub_events(unsigned tag) {
  const ZQS::UDE_set* set = UDE_set_ask(tag);
  if (!set) return "none";
  std::string out;
  for (const std::string& name : set->events()) out += (out.empty() ? "" : ", ") + name;
  return out.empty() ? "empty" : out;
}

void wedm_cutting(Console& console, const std::vector<std::string>&) {
  PARAM* op = wedm_sample_operation(console);
  if (!op) return;
  const std::vector<std::pair<int, const char*>> ids = {{4025, "Cutting Parameters"}};
  const int answer = run_item_dialog(op, ids, "wire-EDM cutting parameters", "Wire EDM - WEDM_TRIM",
                                     "Specify the wire-EDM cutting parameters");
  std::ostream& out = console.out();
  out << "cutting parameters of " << op->name() << " edited, answer " << answer << "\n";
  out << "  lead in: method " << WEOP__ask_leadin_type(op) << ", distance "
      << wedm_sub_number(WEOP__ask_leadin_distance(op)) << ", angle " << wedm_sub_number(WEOP__ask_leadin_angle(op))
      << ", arc radius " << wedm_sub_number(WEOP__ask_leadin_radius(op)) << ", degree "
      << wedm_sub_number(WEOP__ask_leadin_cir_angle(op)) << "; same as lead in "
      << WEOP__ask_leadout_sameas_leadin(op) << "; lead out method " << WEOP__ask_leadout_type(op) << "\n";
  out << "  corners: mode " << WEOP__ask_corner_control_mode(op) << ", fillets " << WEOP__ask_do_filleting(op)
      << " radius " << wedm_sub_number(WEOP__ask_fillet_radius(op)) << " angles "
      << wedm_sub_number(WEOP__ask_min_corner_angle(op)) << " to " << wedm_sub_number(WEOP__ask_max_corner_angle(op))
      << "\n";
}

void wedm_feeds(Console& console, const std::vector<std::string>& operands) {
  const bool classic = !operands.empty() && operands[0] == "classic";
  // An unknown word is refused before the operation is fetched, so a mistyped command adds nothing
  // to the setup.
  if (!operands.empty() && !classic) return console.refuse("wedm-feeds takes nothing or classic");
  PARAM* op = wedm_sample_operation(console);
  SETUP* setup = SETUP_ask_current_setup();
  // The operation is only a precondition here: the dialog runs on the method, which is looked up
  // by name and is null when the operation, the setup or the method itself is missing.
  PARAM* method = op && setup ? setup->find("WEDM_METHOD") : nullptr;
  if (!method) return console.refuse("the sample setup has no WEDM_METHOD");
  // The dialog style is not an argument of the dialog but a global setting, so the old value is
  // saved here and put back after the dialog; without that, `classic` would also change the style
  // for later commands.
  const bool before = CAM_ask_ui_comp_run_old_style_dialogs();
  CAM_set_ui_comp_run_old_style_dialogs(classic);
  const std::vector<std::pair<int, const char*>> ids = {{4070, "Feed Rates"}};
  const int answer = run_item_dialog(method, ids, "wire-EDM feed rates", "Wire EDM - WEDM_METHOD",
                                     "Specify the wire-EDM method");
  CAM_set_ui_comp_run_old_style_dialogs(before);
  std::ostream& out = console.out();
  out << "feed rates of " << method->name() << " edited, answer " << answer << "\n  type "
      << WEOP__ask_feed_mode(method) << ", output unit " << WEOP__ask_output_unit(method) << ", feeds";
  for (int index = WEDM_kFirstFeedIndex; index <= WEDM_kLastFeedIndex; ++index) {
    double value = 0.0;
    int unit = 0;
    PARAM_ask_wedm_feed(method, index, &value, &unit);
    out << " " << index << ":" << wedm_sub_number(value);
  }
  out << "\n";
}

// "Machine Control/Member" of the first member of WEDM_TRIM's first
// boundary; its sets for all passes and for each pass printed.
void wedm_member_machine_control(Console& console, PARAM* op) {
  // The pool lives only for this call, so the list and the member data made with it must not be
  // kept after the return.
  platform::PoolGuard pool{"wire-EDM member machine control"};
  RING_header_s* list = GM_create_list(pool.get(), GM_LIST_TYPE_6);
  WE_new_read_geom_to_list(op, list);
  // With axis type 4 the first list item is a pair of boundaries, from which one is taken;
  // otherwise the item holds its boundary directly. An empty list gives null.
  BND_boundary_s* boundary = list->first ? (WEOP__ask_axis_type(op) == 4 ? WE_pair_boundary(list->first, 1)
                                                                         : GM_ask_item_boundary(list->first))
                                         : nullptr;
  RING_node_s* member = boundary && boundary->members ? boundary->members->first : nullptr;
  if (!member) return console.refuse(op->name() + " has no boundary yet: wedm-geometry selects its geometry");
  // The boundary's own data is initialised only when it has none, so values already there are
  // kept.
  if (!WE_BND_ask_app_data(boundary)) WE_BND_init_app_data_from_gm(op, boundary);
  WE_init_member_app_data(pool.get(), member, op, WEOP__ask_axis_type(op));
  const int answer = UI_WE_member_mc_dialog(pool.get(), member, op);
  std::ostream& out = console.out();
  out << "machine control of the first member of " << op->name() << ", answer " << answer << "\n";
  // Asked for after the dialog, so the pass list printed is the one the dialog left behind.
  const WE_MEMBER_app_data_s* data = WE_MEMBER_ask_app(member);
  const RING_header_s* passes = data ? data->pass_list : nullptr;
  // Prints one line for a pass: the last argument of the set queries picks the commands, 1 for the
  // start and 2 for the end, and pass -1 asks for the sets of all passes.
  auto line = [&](const char* what, int pass) {
    out << "  " << what << ": start (" << WE_UDE_ask_pass_post_set_flag(passes, 0, pass, 1)
        << ") " << wedm_sub_events(WE_UDE_ask_pass_post_set(passes, 0, pass, 1)) << "; end ("
        << WE_UDE_ask_pass_post_set_flag(passes, 0, pass, 2) << ") "
        << wedm_sub_events(WE_UDE_ask_pass_post_set(passes, 0, pass, 2)) << "\n";
  };
  line("all passes", -1);
  const int count = static_cast<int>(WEOP__ask_num_passes(op));
  // Passes count from 1, so an operation with 3 passes prints "pass 1" to "pass 3" after the line
  // for all passes. The temporary string lives until the call returns, which keeps the c_str()
  // pointer valid in it.
  for (int pass = 1; pass <= count; ++pass) line(("pass " + std::to_string(pass)).c_str(), pass);
}

void wedm_machine_control(Console& console, const std::vector<std::string>& operands) {
  const bool inpath = !operands.empty() && operands[0] == "inpath";
  const bool member = !operands.empty() && operands[0] == "member";
  if (!operands.empty() && !inpath && !member)
    return console.refuse("wedm-machine-control takes nothing, inpath or member");
  PARAM* op = wedm_sample_operation(console);
  if (!op) return;
  // A postprocessor already in use is kept; the sample one is brought in only when none is active.
  // This stands before the branch, so it applies to all three dialogs.
  if (!ZAD_POST_is_active()) host::testing::use_sample_post();
  if (member) return wedm_member_machine_control(console, op);
  const int answer = inpath ? UI_WE_mce_inpath_dialog(op) : UI_WEDM_machine_control_dialog(op);
  std::ostream& out = console.out();
  out << (inpath ? "in-path machine control" : "machine control") << " of " << op->name() << ", answer " << answer
      << "\n  start events (" << WEOP__ask_post_start_status(op) << "): " << wedm_sub_events(WEOP__ask_start_of_path(op))
      << "\n  end events (" << WEOP__ask_post_end_status(op) << "): " << wedm_sub_events(WEOP__ask_end_of_path(op))
      << "\n  arc support " << WEOP__ask_arc_support(op) << ", approach with wire "
      << WEOP__ask_approach_with_wire(op) << ", departure with wire " << WEOP__ask_depart_with_wire(op) << "\n";
  // Prints a line for each stored set, with selector 1 as the start of the pass and any other
  // value as its end; with no stored sets nothing is added.
  for (const host::cam::PassEventSet& p : host::cam::pass_event_sets(OPR_ask_data(op)))
    out << "  pass " << p.pass << (p.selector == 1 ? " start" : " end") << " (" << p.value
        << "): " << wedm_sub_events(p.set) << "\n";
}

const VerbArea kWedmSubdialogs(
    "Wire-EDM sub-dialogs",
    {
        {"wedm-cutting", "",
         "open Cutting Parameters of WEDM_TRIM (made on first use): Cutting, Lead In/Out (\"Lead In and Lead Out\": "
         "methods, cutcom values, same as lead in, overlap), Corner (\"Corner Control\": convex corners, English D "
         "loop, fillets) and Move; then print the lead and corner values",
         0, 0, wedm_cutting},
        {"wedm-feeds", "[classic]",
         "open Feed Rates of WEDM_METHOD: the builder dialog \"ZQS::CamUI::FeedsWedm\", or \"Wire EDM Feed Rates\" "
         "(type, output unit, eleven feeds) with classic; then print the feeds",
         0, 1, wedm_feeds},
        {"wedm-machine-control", "[inpath|member]",
         "open Machine Control of WEDM_TRIM (arc output, wire status, start and end events, Cutter Compensation), "
         "In-Path Machine Control with inpath (post commands per pass) or Machine Control/Member of the first "
         "member of its first boundary with member (select its geometry first); then print the events and "
         "per-pass sets",
         0, 1, wedm_machine_control},
    },
    "  Lead In/Out and Corner refuse bad values with an Input Error and show the dialog again; Machine\n"
    "  Control's Edit opens the event list (Add, then OK), Retrieve the Post Command Reinitialization;\n"
    "  In-Path Machine Control steps through the passes with Previous and Next; Machine Control/Member\n"
    "  chooses All Passes or Per Pass, commands at start and end, and steps through the passes\n");

}  // namespace
}  // namespace demo
