// Verbs of the wire-EDM sub-dialogs on the sample operation WEDM_TRIM (made
// on first use, as `wedm-items` makes it): `wedm-cutting` opens its Cutting
// Parameters item (Cutting, Lead In/Out, Corner, Move) and prints the lead
// and corner values; `wedm-feeds [classic]` opens the Feed Rates item of its
// method WEDM_METHOD (the builder dialog, or "Wire EDM Feed Rates" with
// `classic`) and prints the feeds; `wedm-machine-control [inpath]` opens
// "Machine Control" (or "In-Path Machine Control") and prints the start and
// end events and the per-pass sets.
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console.hpp"
#include "demo_param.hpp"
#include "host/cam/events.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/custdef.hpp"
#include "sample_setup.hpp"
#include "wire_edm/ui_wedm_mc.hpp"

namespace demo {
namespace {

std::string wedm_sub_number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// WEDM_TRIM of the current setup, made with its method on first use.
PARAM* wedm_sub_operation(Console& console) {
  SETUP* setup = SETUP_ask_current_setup();
  if (PARAM* found = setup ? setup->find("WEDM_TRIM") : nullptr) return found;
  host::testing::SampleObjects objects;
  objects.program = setup ? setup->find("PROGRAM") : nullptr;
  objects.workpiece = setup ? setup->find("WORKPIECE") : nullptr;
  if (!objects.program || !objects.workpiece) {
    console.refuse("the sample setup has no PROGRAM or WORKPIECE to put a wire-EDM operation in");
    return nullptr;
  }
  return host::testing::add_sample_wire_edm(*setup, objects).wedm_trim;
}

std::string wedm_sub_events(unsigned tag) {
  const ZQS::UDE_set* set = UDE_set_ask(tag);
  if (!set) return "none";
  std::string out;
  for (const std::string& name : set->events()) out += (out.empty() ? "" : ", ") + name;
  return out.empty() ? "empty" : out;
}

void wedm_cutting(Console& console, const std::vector<std::string>&) {
  PARAM* op = wedm_sub_operation(console);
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
  if (!operands.empty() && !classic) return console.refuse("wedm-feeds takes nothing or classic");
  PARAM* op = wedm_sub_operation(console);
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* method = op && setup ? setup->find("WEDM_METHOD") : nullptr;
  if (!method) return console.refuse("the sample setup has no WEDM_METHOD");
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

void wedm_machine_control(Console& console, const std::vector<std::string>& operands) {
  const bool inpath = !operands.empty() && operands[0] == "inpath";
  if (!operands.empty() && !inpath) return console.refuse("wedm-machine-control takes nothing or inpath");
  PARAM* op = wedm_sub_operation(console);
  if (!op) return;
  if (!ZAD_POST_is_active()) host::testing::use_sample_post();
  const int answer = inpath ? UI_WE_mce_inpath_dialog(op) : UI_WEDM_machine_control_dialog(op);
  std::ostream& out = console.out();
  out << (inpath ? "in-path machine control" : "machine control") << " of " << op->name() << ", answer " << answer
      << "\n  start events (" << WEOP__ask_post_start_status(op) << "): " << wedm_sub_events(WEOP__ask_start_of_path(op))
      << "\n  end events (" << WEOP__ask_post_end_status(op) << "): " << wedm_sub_events(WEOP__ask_end_of_path(op))
      << "\n  arc support " << WEOP__ask_arc_support(op) << ", approach with wire "
      << WEOP__ask_approach_with_wire(op) << ", departure with wire " << WEOP__ask_depart_with_wire(op) << "\n";
  for (const host::cam::PassEventSet& p : host::cam::pass_event_sets(OPR_ask_data(op)))
    out << "  pass " << p.pass << (p.selector == 1 ? " start" : " end") << " (" << p.value
        << "): " << wedm_sub_events(p.set) << "\n";
}

const VerbArea kWedmSubdialogs(
    "Wire-EDM sub-dialogs",
    {
        {"wedm-cutting", "",
         "open Cutting Parameters of WEDM_TRIM: Cutting, Lead In/Out, Corner and Move (made on first use)", 0, 0,
         wedm_cutting},
        {"wedm-feeds", "[classic]",
         "open Feed Rates of WEDM_METHOD: the builder dialog, or Wire EDM Feed Rates with classic", 0, 1,
         wedm_feeds},
        {"wedm-machine-control", "[inpath]",
         "open Machine Control of WEDM_TRIM (In-Path Machine Control with inpath) and print its events", 0, 1,
         wedm_machine_control},
    },
    "  Lead In/Out and Corner refuse bad values with an Input Error and show the dialog again; Machine\n"
    "  Control's Edit opens the event list (Add, then OK), Retrieve the Post Command Reinitialization\n");

}  // namespace
}  // namespace demo
