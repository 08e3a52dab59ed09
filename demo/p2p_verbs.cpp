// Verbs of the point-to-point cycle menus: `p2p cycle TYPE [cl|bcl|iso]`
// opens the cycle parameter menu of the sample's DRILLING operation for a
// cycle type (1 to 13) in the CL layout chosen, `p2p sets` the Display /
// Verify chooser of its parameter sets, and `p2p holes` puts the sample
// part's four holes into the point list (holes 1 and 2 on set 1, 3 and 4 on
// set 2). After each the edited blocks are printed. `p2p geometry` opens the
// point-to-point geometry menu on DRILLING with the point list as it stands
// and prints the list when the menu closes; `p2p list` prints the list, each
// entry with its RAPTO offset (or "default" when it has none of its own).
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/ptp.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/strings.hpp"
#include "legacy/ui_p2p_cycle.hpp"
#include "legacy/ui_p2p_geom.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

constexpr const char* kFormats[] = {"cl", "bcl", "iso"};

// The sample's DRILLING operation made the edited object; false when the
// current setup has none.
bool edit_drilling(Console& console) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* drilling = setup ? setup->find("DRILLING") : nullptr;
  if (!drilling) {
    console.refuse("the current setup has no DRILLING operation");
    return false;
  }
  edblkp().object = drilling->GetTag();
  return true;
}

void print_blocks(std::ostream& out) {
  const pt2ptp_s& p = pt2ptp();
  const pt2ptt_s& t = pt2ptt();
  char line[256];
  std::snprintf(line, sizeof line,
                "pt2ptp: cycle %d, sets %d, step clearance %.4f, cycle text \"%.19s\", orientation %d %.4f\n",
                p.cycle_type, p.set_count, p.step_clearance, p.cycle_text, p.orientation_flag, p.orientation_value);
  out << line;
  for (int s = 0; s < PT2PT_SETS; ++s) {
    std::snprintf(line, sizeof line,
                  "  set %d: depth %d %.4f, feed %.4f mode %d, dwell %d unit %d %.4f, increment %d %.4f, option %d, "
                  "entrance %.4f, CAM %d, rtrcto %.4f auto %d, step 1 %.4f\n",
                  s + 1, p.depth_type[s], p.depth_value[s], p.feed_rate[s], p.feed_unit[s], p.dwell_flag[s],
                  p.dwell_unit[s], p.dwell_value[s], p.increment_type[s], p.constant_increment[s], p.option_flag[s],
                  p.entrance_diameter[s], p.cam_number[s], p.rtrcto_value[s], p.rtrcto_auto[s], p.step_values[s][0]);
    out << line;
  }
  out << "pt2ptt: current set " << t.current_set << ", points " << t.point_count << ", per set";
  for (int count : t.set_points) out << ' ' << count;
  out << "\n";
}

void cycle(Console& console, const std::vector<std::string>& operands) {
  char* end = nullptr;
  const long type = std::strtol(operands[1].c_str(), &end, 10);
  if (operands[1].empty() || *end != '\0' || type < 1 || type > 13) {
    console.refuse("'p2p cycle' takes a cycle type from 1 to 13, not '" + platform::excerpt(operands[1]) + "'");
    return;
  }
  int format = 0;
  if (operands.size() > 2) {
    format = -1;
    for (int f = 0; f < 3; ++f)
      if (operands[2] == kFormats[f]) format = f;
    if (format < 0) {
      console.refuse("'p2p cycle' takes the layout cl, bcl or iso, not '" + platform::excerpt(operands[2]) + "'");
      return;
    }
  }
  if (!edit_drilling(console)) return;
  clsave().cl_type = format;
  const int previous = pt2ptp().cycle_type;
  int cycle_type = static_cast<int>(type), status = -1;
  globat().cancel = 0;
  pti010(&previous, &cycle_type, &status);
  std::ostream& out = console.out();
  if (status == 0) {
    pt2ptp().cycle_type = cycle_type;
    out << "cycle " << cycle_type << " completed\n";
  } else if (status == 1) {
    out << "cycle " << cycle_type << " cancelled (cancel flag " << globat().cancel << ")\n";
  } else {
    out << "cycle " << cycle_type << ": back to the caller, nothing written\n";
  }
  print_blocks(out);
}

void sets(Console& console) {
  if (!edit_drilling(console)) return;
  p2p_parameter_set_menu();
  console.out() << "parameter sets closed\n";
}

void holes(Console& console) {
  host::cam::ptp_clear();
  for (int i = 0; i < 4; ++i) {
    const tag_t hole = host::geom::find_by_name("HOLE_" + std::to_string(i + 1));
    const int data[PTP_HOLE_INTS] = {i < 2 ? 1 : 2, 0, 0, 0};
    const double x = i == 0 || i == 3 ? 10.0 : 90.0, y = i < 2 ? 10.0 : 70.0;
    const double reals[PTP_HOLE_REALS] = {x, y, 30.0, 0, 0, 1, 0, 0};
    ptpappendnode(&hole, data, reals);
  }
  console.out() << "point list: " << PTP_ask_num_pts() << " holes\n";
  print_blocks(console.out());
}

// One line per entry of the point list: place, kind, the object's name,
// position, parameter set, the axis and diameter of entries that have them,
// and the RAPTO offset of its own or "default".
void print_list(std::ostream& out) {
  static const char* const kPointKinds[] = {"?", "?", "point", "arc", "hole", "sheet hole"};
  const PTP_ring_s* ring = PTPGetRing(PTP_GEOMETRY_RING);
  out << "point list: " << PTPRingCount(ring) << " entries\n";
  int place = 0;
  for (const PTP_node_s* n = PTPFirstNode(ring); n; n = PTPNextNode(ring, n)) {
    tag_t tag = NULL_TAG;
    int data[PTP_HOLE_INTS] = {};
    double reals[PTP_HOLE_REALS] = {};
    PTPGetHoleData(n, &tag, data, reals);
    const char* kind = data[1] >= 0 && data[1] <= 5 ? kPointKinds[data[1]] : "?";
    char line[256];
    const host::geom::Entity* object = tag != NULL_TAG ? host::geom::find(tag) : nullptr;
    const std::string name = object && !object->name.empty() ? " " + object->name : "";
    std::snprintf(line, sizeof line, "  %d: %s%s (%.4f, %.4f, %.4f) set %d", ++place, kind, name.c_str(), reals[0],
                  reals[1], reals[2], data[0]);
    out << line;
    if (reals[3] != 0 || reals[4] != 0 || reals[5] != 0) {
      std::snprintf(line, sizeof line, ", axis (%.4f, %.4f, %.4f)", reals[3], reals[4], reals[5]);
      out << line;
    }
    if (reals[PTP_DIAMETER] > 0) {
      std::snprintf(line, sizeof line, ", diameter %.4f", reals[PTP_DIAMETER]);
      out << line;
    }
    double rapto = 0.0;
    int own = 0;
    PTPGetNodeRapto(n, &rapto, &own);
    if (own != 0) {
      std::snprintf(line, sizeof line, ", RAPTO %.4f", rapto);
      out << line;
    } else {
      out << ", RAPTO default";
    }
    out << "\n";
  }
}

void geometry(Console& console) {
  if (!edit_drilling(console)) return;
  globat_set_path_name("DRILLING");
  int first = 0, second = 0;
  pti150(&first, &second);
  console.out() << "geometry menu closed" << (globat().cancel ? " (cancelled)" : "") << "\n";
  print_list(console.out());
}

void p2p(Console& console, const std::vector<std::string>& operands) {
  const std::string& what = operands[0];
  if (what == "cycle" && operands.size() >= 2) return cycle(console, operands);
  if (what == "sets" && operands.size() == 1) return sets(console);
  if (what == "holes" && operands.size() == 1) return holes(console);
  if (what == "geometry" && operands.size() == 1) return geometry(console);
  if (what == "list" && operands.size() == 1) return print_list(console.out());
  console.refuse("'p2p' takes cycle TYPE [cl|bcl|iso], sets, holes, geometry or list, not '" + platform::excerpt(what) +
                 "'");
}

const VerbArea kP2P("Point-to-point cycles",
                    {
                        {"p2p", "cycle TYPE [cl|bcl|iso] | sets | holes | geometry | list",
                         "edit the DRILLING operation's cycle parameters in the legacy menus, show or verify its "
                         "parameter sets, load the sample part's holes into the point list, build the point list in "
                         "the \"Point-TO-POINT Geometry\" menu (select, optimise, RAPTO offsets; printed when the "
                         "menu closes), or print the list (each entry with its RAPTO offset or default); each prints "
                         "the point-to-point words left",
                         1, 3, p2p},
                    },
                    "  the cycle's menus are answered by number, label (entry Auto), alt, ok, back or cancel,\n"
                    "  and their entries by set <field> <value> then ok; the geometry menu's selection takes\n"
                    "  pick <object> and name <object> as well, its face pick (All Holes on Face) pick <face>;\n"
                    "  in the RAPTO Offset dialog point x y z picks the listed hole nearest to it, press <button>\n"
                    "  presses Select All, Display Holes, List RAPTOs...\n");

}  // namespace
}  // namespace demo
