// Verbs of the topology inspection: `topology` opens "Topology" on a
// geometry list of the sample part's faces and a clamp block beside the
// part (a closed box of six faces, made on first use), then prints the
// answer, the tolerances and the shells the list holds now; `topology list`
// prints them alone. The list, its material sides and the tolerances last
// for the session.
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "console.hpp"
#include "geometry/ui_ctp.hpp"
#include "host/cam/cam_geometry.hpp"
#include "host/cam/topology.hpp"
#include "host/context.hpp"
#include "host/geom/math.hpp"
#include "host/geom/part.hpp"
#include "host/pool.hpp"
#include "host/ring.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"
#include "sample_topology.hpp"

namespace demo {
namespace {

constexpr const char* kTopologyPartFaces[] = {"TOP",    "POCKET_FLOOR", "POCKET_WALL_1", "POCKET_WALL_2",
                                              "POCKET_WALL_3", "POCKET_WALL_4", "HOLE_1", "HOLE_2",
                                              "HOLE_3", "HOLE_4",        "PAD"};

// The session's geometry list under inspection, with the tolerances the
// dialog reported last (0: raised by the dialog when it first opens).
struct TopologyDemoList {
  CMEM_pool_s* pool = CMEM_private_create_pool("demo topology", 1024);
  RING_header_s* list = nullptr;
  double distance = 0.0;
  double angle = 0.0;
  TopologyDemoList() {
    list = CAMGEOM_create_list_in_pool(pool, pool);
    for (const char* name : kTopologyPartFaces)
      if (const tag_t face = host::geom::find_by_name(name)) CAMGEOM_init_item(CAMGEOM_create_item(list, face), 0, 0, 1);
    const host::testing::SampleBox clamp = host::testing::make_sample_box({120, 0, 0}, {150, 30, 20}, "CLAMP");
    for (const tag_t face : clamp.faces) CAMGEOM_init_item(CAMGEOM_create_item(list, face), 0, 0, 1);
  }
  TopologyDemoList(const TopologyDemoList&) = delete;
  TopologyDemoList& operator=(const TopologyDemoList&) = delete;
  ~TopologyDemoList() {
    CAMGEOM_delete_list(list);
    CMEM_private_delete_pool(pool);
  }
};

TopologyDemoList& topology_demo_list() { return host::context().slot<TopologyDemoList>(); }

const char* topology_answer_text(int answer) {
  switch (answer) {
    case UI_CTP_ANSWER_OK: return "OK";
    case UI_CTP_ANSWER_BACK: return "Back";
    case UI_CTP_ANSWER_CANCEL: return "Cancel";
    default: return "no topology";
  }
}

std::string topology_face_name(const RING_node_s* face) {
  const host::geom::Entity* e = host::geom::find(CAMGEOM_ask_item_tag(face));
  return e && !e->name.empty() ? e->name : "(unnamed)";
}

// Each shell: its faces by name with their material sides, and its face classes.
void print_topology(std::ostream& out) {
  TopologyDemoList& demo = topology_demo_list();
  std::ostringstream tolerances;
  tolerances << "tolerances: distance " << demo.distance << ", angle " << demo.angle;
  out << tolerances.str() << "\nfaces in the list: " << RING_count(demo.list) << "\n";
  int index = 0;
  for (const CTP_shell_s* shell = CTP_ask_first_anchor(demo.list); shell; shell = CTP_ask_next_anchor(shell)) {
    int classes[CTP_FACE_CLASSES];
    CTP_count_fclass(shell, classes);
    out << "  shell " << ++index << ":";
    for (const RING_node_s* face : CTP_ask_shell_faces(shell)) {
      const CAMGEOM_item_s* item = CAMGEOM_ask_item(face);
      out << " " << topology_face_name(face) << "/" << (item ? item->material_side : 0);
    }
    out << " (classes: " << classes[0] << " undefined, " << classes[1] << " out, " << classes[2] << " in)"
        << (CTP_ask_duplicate(shell) ? " duplicate" : "") << "\n";
  }
}

void topology(Console& console, const std::vector<std::string>& operands) {
  if (!operands.empty()) {
    if (operands[0] == "list") return print_topology(console.out());
    return console.refuse("'topology' takes list or nothing, not '" + platform::excerpt(operands[0]) + "'");
  }
  TopologyDemoList& demo = topology_demo_list();
  const ZQS::Math::Vector3 up{0, 0, 1};
  const int answer = UI_CTP_inspect_topology(demo.list, up, &demo.distance, &demo.angle);
  console.out() << "topology: " << topology_answer_text(answer) << "\n";
  print_topology(console.out());
}

const VerbArea kTopology(
    "Topology of geometry lists",
    {
        {"topology", "[list]",
         "inspect the shells of a geometry list of the sample part's faces and a clamp block beside the part (a "
         "closed box, made on first use) in \"Topology\": faces and edges shown by class with their material-side "
         "arrows and marks; then the answer, the tolerances and each shell's faces; list prints those alone",
         0, 1, topology},
    },
    "  the dialog takes press Next, Previous, \"Unify All\", \"Reverse All\", \"Remove Shell\", \"Rebuild Topology\",\n"
    "  set Faces <class>, set Edges <class>, set Distance <value>, set Angle <degrees>; the list is\n"
    "  printed with each face's material side after the dialog\n");

}  // namespace
}  // namespace demo
