// Verbs of the hole geometry of the sample's DRILLING operation, as its
// geometry items edit it: `holegeom select` appends the holes chosen in the
// point-to-point geometry menu, `holegeom edit` edits the list the geometry
// holds in that menu, `holegeom show` prints the geometry's holes,
// `holegeom display` draws them, and `holegeom delete` removes the geometry.
// `geometry-shown` prints what the geometry items showed in the graphics
// window since it was last asked, and the outlines of the boundaries shown.
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/hole_geometry.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/geom/display.hpp"
#include "host/geom/display_outline.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/common_blocks.hpp"
#include "host/strings.hpp"
#include "param_items/ui_param_ptp_geom.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

// The sample's DRILLING operation; null (refused) when the setup has none.
PARAM* drilling(Console& console) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* op = setup ? setup->find("DRILLING") : nullptr;
  if (!op) console.refuse("the current setup has no DRILLING operation");
  return op;
}

void show(Console& console, PARAM* op) {
  std::ostream& out = console.out();
  const tag_t geometry = op->ask_tag(PTP_HOLE_GEOMETRY_ATT);
  if (UI_PARAM_ptpop_geom_exists(op, PTP_HOLE_GEOMETRY_ATT) == 0) {
    out << "DRILLING hole geometry: none\n";
    return;
  }
  const int key = PTP_HOLE_LIST_KEY;
  const int count = rm503(&geometry, &key);
  out << "DRILLING hole geometry: " << count << " holes\n";
  for (int i = 1; i <= count; ++i) {
    tag_t hole = NULL_TAG;
    int data[PTP_HOLE_INTS] = {};
    double reals[PTP_HOLE_REALS] = {};
    et1134(&geometry, &i, &hole, data, reals);
    const host::geom::Entity* object = hole != NULL_TAG ? host::geom::find(hole) : nullptr;
    char line[160];
    std::snprintf(line, sizeof line, "  %d: %s (%.4f, %.4f, %.4f) set %d\n", i,
                  object && !object->name.empty() ? object->name.c_str() : "-", reals[0], reals[1], reals[2],
                  data[0]);
    out << line;
  }
}

void holegeom(Console& console, const std::vector<std::string>& operands) {
  const std::string& what = operands[0];
  static const char* const kWhat[] = {"select", "edit", "show", "display", "delete"};
  bool known = false;
  for (const char* w : kWhat) known = known || what == w;
  if (!known) {
    console.refuse("'holegeom' takes select, edit, show, display or delete, not '" + platform::excerpt(what) + "'");
    return;
  }
  PARAM* op = drilling(console);
  if (!op) return;
  globat_set_path_name("DRILLING");
  if (what == "select") UI_PARAM_ptpop_geom_select(op);
  if (what == "edit") UI_PARAM_ptpop_geom_edit(op);
  if (what == "delete") UI_PARAM_ptpop_delete_geom(op);
  if (what == "display") {
    const int before = host::geom::display_count(host::geom::DisplayRecord::Kind::Marker);
    UI_PARAM_ptpop_geom_display(op->ask_tag(PTP_HOLE_GEOMETRY_ATT));
    console.out() << "hole markers drawn: "
                  << host::geom::display_count(host::geom::DisplayRecord::Kind::Marker) - before << "\n";
    return;
  }
  show(console, op);
}

void geometry_shown(Console& console, const std::vector<std::string>&) {
  static std::size_t printed = 0;
  const std::vector<host::GeometryShown>& shown = host::geometry_shown();
  if (printed > shown.size()) printed = 0;  // a new session started over
  if (printed == shown.size()) console.out() << "geometry shown: none since last asked\n";
  for (; printed < shown.size(); ++printed) {
    const host::GeometryShown& s = shown[printed];
    console.out() << "geometry shown: " << s.call << ", " << s.objects << (s.objects == 1 ? " object" : " objects")
                  << ", colour " << s.colour << ", mode " << s.mode << "\n";
  }
  // The boundaries on the screen, each as the outline drawn through its members' ends.
  for (const host::geom::DisplayOutline& o : host::geom::outlines_shown()) {
    console.out() << "outline of boundary " << o.object << ", colour " << o.colour << (o.closed ? ", closed:" : ", open:");
    for (const host::geom::Vec3& p : o.points) {
      char point[96];
      std::snprintf(point, sizeof point, " (%g %g %g)", p.x, p.y, p.z);
      console.out() << point;
    }
    console.out() << "\n";
  }
}

const VerbArea kHoleGeometry("Hole geometry",
                             {
                                 {"holegeom", "select | edit | show | display | delete",
                                  "select or edit the DRILLING operation's holes in the point-to-point geometry "
                                  "menu, print or draw them, or delete its hole geometry",
                                  1, 1, holegeom},
                                 {"geometry-shown", "",
                                  "print what the geometry items showed in the graphics window since last asked, and the "
                                  "boundaries' outlines shown", 0, 0,
                                  geometry_shown},
                             },
                             "  select and edit open the geometry menu: answer it as for 'p2p geometry'\n");

}  // namespace
}  // namespace demo
