// Verb of the wire-EDM cut-path items: `wedm-cut-path` opens the sample
// wire-EDM operation WEDM_TRIM (made on first use) with its smooth lead
// registers, Start/End, Stepover Parameters, Stop Point and Tab Points in
// one dialog, then prints what the operation holds.
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console.hpp"
#include "demo_param.hpp"
#include "demo_wedm.hpp"
#include "host/cam/events.hpp"
#include "host/cam/param.hpp"
#include "host/cam/wedm_bnd_data.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/wire_edm_cut_path.hpp"
#include "host/geom/part.hpp"
#include "sample_setup.hpp"
#include "wire_edm/ui_param_wedm_cut_path.hpp"

namespace demo {
namespace {

// Opens one dialog on the shared sample wire-EDM operation and then prints the cut-path values it
// holds. The command fetches the operation, sees to it that a postprocessor is in use, runs the
// dialog, and prints whatever the answer was. The printer reads everything back from the operation
// rather than from the dialog, so it shows the stored state. Points are held as tags, and this
// helper turns a tag into coordinates, or into none when the tag is null.
std::string cut_path_point(tag_t point) {
  if (point == NULL_TAG) return "none";
  double at[3] = {0, 0, 0};
  ES_ask_coordinates_of_point(point, at);
  return "(" + short_number(at[0]) + " " + short_number(at[1]) + " " + short_number(at[2]) + ")";
}

void cut_path_print(Console& console, const ZQS::PARAM* op) {
  std::ostream& out = console.out();
  out << "  smooth lead in " << WEOP__ask_smooth_lead_in_flag(op) << " "
      << short_number(WEOP__ask_smooth_lead_in_distance(op)) << ", smooth lead out "
      << WEOP__ask_smooth_lead_out_flag(op) << " " << short_number(WEOP__ask_smooth_lead_out_distance(op))
      << "; stop point " << WEOP__ask_stop_flag(op) << " " << (WEOP__ask_stop_type(op) == 1 ? "Stop" : "Opstop")
      << " " << short_number(WEOP__ask_stop_distance(op)) << "\n";
  static const char* const kTypes[] = {"Distance", "Variable", "% Wire", "Absolute Stock"};
  // The stored code is turned into an index of the names above: 1 gives Distance, 3 Variable and 5
  // Absolute Stock, while every other value, 0 included, falls to % Wire.
  const int code = op->ask_int(270);
  const int type = code == 1 ? 0 : code == 3 ? 1 : code == 5 ? 3 : 2;
  out << "  stepover " << kTypes[type] << ", distance " << short_number(op->ask_real(272)) << ", percentage "
      << short_number(op->ask_real(273));
  // Only Variable and Absolute Stock print the table; for the other two types the line ends with
  // the distance and percentage.
  if (type == 1 || type == 3) {
    double steps[WEOP_kStepoverRows];
    int counts[WEOP_kStepoverRows];
    ui_param_wedm_ask_stepover_table(op, steps, counts);
    out << "; table";
    // A row with a count of 0 is left out; a row with a count of 2 prints its step followed by
    // "x2".
    for (int k = 0; k < WEOP_kStepoverRows; ++k)
      if (counts[k] != 0) out << " " << short_number(steps[k]) << " x" << counts[k];
  }
  out << "\n";
  const std::vector<WEOP_tab_s> tabs = WEOP__ask_tabs(op);
  out << "  tabs " << tabs.size() << ", traversal " << (WEOP__ask_region_method(op) == 0 ? "Pass First" : "Region First")
      << "\n";
  // Method 1 describes a tab by one point and a width, any other method by a start and an end
  // point, so the second half of the line depends on the method.
  for (const WEOP_tab_s& tab : tabs) {
    out << "    " << (tab.method == 1 ? "point " : "start ") << cut_path_point(tab.start_point);
    if (tab.method == 1)
      out << " width " << short_number(tab.width);
    else
      out << " end " << cut_path_point(tab.end_point);
    out << "\n";
  }
  const ZQS::Tag start = OPR_ask_start_of_path(op);
  const ZQS::UDE_set* set = start ? UDE_set_ask(start) : nullptr;
  std::string names;
  // A missing tag or a missing set gives an empty vector here, so names stays empty and "none" is
  // printed.
  for (const std::string& name : set ? set->events() : std::vector<std::string>{})
    names += (names.empty() ? "" : ", ") + name;
  out << "  start events (" << OPR_ask_status_of_start(op) << "): " << (names.empty() ? "none" : names) << "\n";
}

void wedm_cut_path(Console& console, const std::vector<std::string>&) {
  ZQS::PARAM* op = wedm_sample_operation(console);
  // No message is needed here, because wedm_sample_operation has already refused the command when
  // it returns null.
  if (!op) return;
  // Start/End's dialogs offer the postprocessor's events.
  if (!ZAD_POST_is_active()) host::testing::use_sample_post();
  const std::vector<std::pair<int, const char*>> ids = {
      {4145, "Smooth Lead In Register"}, {4146, "Smooth Lead Out Register"}, {4034, "Start/End"},
      {4055, "Stepover Parameters"},     {4056, "Stop Point"},               {4069, "Tab Points"}};
  const int answer = demo::run_item_dialog(op, ids, "wire-EDM cut path", "Wire EDM - WEDM_TRIM",
                                           "Specify the wire-EDM cut path");
  console.out() << "wire-EDM cut path of " << op->name() << " edited, answer " << answer << "\n";
  cut_path_print(console, op);
}

const VerbArea kWedmCutPath(
    "Wire-EDM cut path",
    {
        {"wedm-cut-path", "",
         "edit the smooth leads, start/end events, stepover, stop point and tabs of the wire-EDM operation WEDM_TRIM; "
         "then print the smooth leads, stop, stepover table, tabs and start events",
         0, 0, wedm_cut_path},
    },
    "  Start/End Events opens Machine Control, In-Path Events the per-pass dialog; Type Variable or Absolute\n"
    "  Stock opens its table; Specify of the tab buttons opens Tab Point (Specify a point, then Apply or OK);\n"
    "  Edit steps through the tabs with Previous and Next; Remove All takes them away\n");

}  // namespace
}  // namespace demo
