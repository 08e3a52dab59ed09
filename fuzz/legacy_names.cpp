// Names typed into the legacy library-entry and boundary menus, each line of
// the input after its first byte one name. The first byte chooses where
// they are typed: the name of a new library entry, the name of the entry to
// verify, the current and new names of an entry renamed (the Library Entry
// Control menu, um0920), a custom name for a boundary being created, or the
// name of a boundary to show, or the Name field of the Boundary Geometry
// dialog (each name followed by OK, on a part geometry of code 210), or the
// Name field of the radial-cut drive method's Radial Boundary dialog (each
// name followed by OK, the dialog appending to an empty drive method), or the
// permanent boundary of the Wire-EDM Feature item (Boundary "Permanent", each
// name picked, then OK; on the sample's wire-EDM operation). The work part holds two tools, a parameter set,
// a library entry LIB, boundaries B1, B7 and Pocket, and lines L1 to L3.
// When the names run out the console cancels what waits. No boundary may be
// left with a name that holds '*'.
#include "boundary/cui_bndml_geom.hpp"
#include "boundary/ui_rcbnd.hpp"
#include "framework/ui_cstd.hpp"
#include "fuzz_common.hpp"
#include "host/cam/boundary.hpp"
#include "host/cam/classic_boundary.hpp"
#include "host/cam/face_boundary.hpp"
#include "host/cam/wire_edm.hpp"
#include "host/cam/wire_edm_feature.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/boundary_module.hpp"
#include "host/legacy/library_entries.hpp"
#include "host/pool.hpp"
#include "host/toolkit/help.hpp"
#include "legacy/ui_um_boundary.hpp"
#include "legacy/ui_um_library_entry.hpp"
#include "sample_boundary.hpp"
#include "sample_setup.hpp"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Place {
  const char* steps;  // the steps that open the field
  const char* verb;   // how each name is typed
  const char* after;  // the steps that follow the names
  void (*menu)();
};
const Place kPlaces[] = {
    {"entry \"Create a Library Entry\"\n", "text", "name MILL_D12\nok\nback\n", um0920},
    {"entry \"Verify a Library Entry\"\n", "name", "", um0920},
    {"entry \"Rename a Library Entry\"\nname LIB\n", "text", "", um0920},
    {"alt\n", "text", "pick L1\nok\n", UI_UM_boundary_edit},
    {"", "name", "entry \"All Boundaries\"\n", UI_UM_boundary_show_select_method},
};

// Names typed into Boundary Geometry's Name field: a name takes the
// permanent boundary it names (POCKET has four members, B1 none), anything
// else nothing; no boundary without members reaches the part geometry.
int boundary_geometry_names(std::string_view rest) {
  camui::fuzz::Session session;
  host::geom::set_work_part("block.prt");
  host::legacy::create_classic_boundary("B1");
  RING_header_s* pocket = BND_classic_create(BND_classic_header_s{});
  const host::geom::Vec3 corners[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  for (int i = 0; i < 4; ++i)
    BND_classic_add_member(pocket, {0.0, 1.0, static_cast<int>(host::geom::create_line(corners[i], corners[(i + 1) % 4])), 1});
  BNDSaveAsPermanent(pocket, "POCKET", nullptr, 0);
  BND_classic_delete(pocket);
  int names = 0;
  for (; !rest.empty() && names < 8; ++names) session.ui.set("Name", camui::fuzz::take_line(rest)).ok();
  session.ui.cancel();
  RING_header_s* geometry = BND_classic_create_part_geometry();
  cui_bndml_create_geometry(geometry, 210, 0, 0, 1, 0, 0, nullptr, nullptr);
  bool sound = geometry->count <= names && host::help_stack().empty();
  for (RING_node_s* n = geometry->first; n; n = n->next)
    if (BND_boundary_of_node(n)->count != 4) sound = false;
  BND_classic_delete_part_geometry(geometry);
  if (!sound) std::abort();
  return 0;
}

// Names typed into Radial Boundary's Name field: the permanent boundary
// RADIAL_BND (two members) becomes a radial boundary for each time it is
// named, anything else adds nothing; every radial boundary made is either
// the drive method's or gone.
int radial_boundary_names(std::string_view rest) {
  camui::fuzz::Session session;
  host::geom::set_work_part("block.prt");
  host::testing::make_sample_radial_part();
  host::legacy::create_classic_boundary("B1");
  CMEM_pool_s* pool = CMEM_private_create_pool("radial fuzz", 4096);
  bool sound = true;
  {
    ZQS::DPMRC dpm(pool);
    int names = 0;
    for (; !rest.empty() && names < 8; ++names) session.ui.set("Name", camui::fuzz::take_line(rest)).ok();
    session.ui.cancel();
    ui_rcbnd_select_permanent(&dpm, UI_RCBND_kAppend, pool);
    const int count = DPMRC_ask_number_rcnodes(&dpm);
    sound = count <= names && host::help_stack().empty() && host::cam::radial_boundaries_alive() == count;
    const DPMRC_node_s* n = DPMRC_ask_next_rcnode(&dpm, nullptr);
    for (int i = 0; n && i < count; ++i, n = DPMRC_ask_next_rcnode(&dpm, n))
      if (RCBND_ask_number_members(DPMRC_ask_rcbnd(n)) != 2) sound = false;
  }
  CMEM_private_delete_pool(pool);
  if (!sound || host::cam::radial_boundaries_alive() != 0) std::abort();
  return 0;
}

// Names typed for the Wire-EDM Feature item's permanent boundary, each as a
// pick in the console after Boundary "Permanent", then OK: the name of the
// permanent boundary RIM (the pocket's rim, four members) builds the
// operation's lower boundary from its members; a name that names nothing
// (or something the selection does not take) is refused and picks nothing,
// and OK with nothing picked keeps the dialog up until the input ends.
// Whatever the names, the item leaves no feature, help context or face
// boundary behind, and a lower boundary written holds RIM's members.
int wedm_feature_names(std::string_view rest) {
  std::string steps = "set Boundary Permanent\n";
  for (int names = 0; !rest.empty() && names < 8; ++names) steps += "pick " + camui::fuzz::take_line(rest) + "\n";
  steps += "ok\n";
  camui::fuzz::Session session(steps);
  bool sound = true;
  {
    host::testing::SampleSession sample;
    ZQS::PARAM* op = host::testing::add_sample_wire_edm(sample.setup(), sample.objects()).wedm_trim;
    RING_header_s* rim = BND_classic_create(BND_classic_header_s{});
    std::vector<tag_t> edges;
    for (const char* name : {"POCKET_EDGE_1", "POCKET_EDGE_2", "POCKET_EDGE_3", "POCKET_EDGE_4"}) {
      edges.push_back(host::geom::find_by_name(name));
      BND_classic_add_member(rim, {0.0, 1.0, static_cast<int>(edges.back()), 1});
    }
    BNDSaveAsPermanent(rim, "RIM", nullptr, 0);
    BND_classic_delete(rim);
    CAM_item_id_s item{};
    UI_CSTD_set_item_id(&item, 4044, "");
    camui::fuzz::run_param_dialog(op, &item, 1);
    sound = host::help_stack().empty() && host::cam::wedm_live_features() == 0 &&
            host::cam::face_boundaries_alive() == 0;
    if (const BND_boundary_s* lower = WEOP__ask_lower_bnd(op)) {
      std::vector<tag_t> members;
      for (const RING_node_s* m = lower->members->first; m; m = m->next) members.push_back(BND_ITEM_ask_entity(m));
      sound = sound && members == edges;
    }
  }
  if (!sound) std::abort();
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t choice = data[0] % (std::size(kPlaces) + 3);
  if (choice == std::size(kPlaces)) return boundary_geometry_names(camui::fuzz::as_text(data + 1, size - 1));
  if (choice == std::size(kPlaces) + 1) return radial_boundary_names(camui::fuzz::as_text(data + 1, size - 1));
  if (choice == std::size(kPlaces) + 2) return wedm_feature_names(camui::fuzz::as_text(data + 1, size - 1));
  const Place& place = kPlaces[choice];
  std::string steps = place.steps;
  std::string_view rest = camui::fuzz::as_text(data + 1, size - 1);
  for (int names = 0; !rest.empty() && names < 8; ++names) {
    const std::size_t end = rest.find('\n');
    steps.append(place.verb).append(" ").append(rest.substr(0, end)).append("\n");
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  steps += place.after;
  camui::fuzz::Session session(steps);
  host::geom::set_work_part("block.prt");
  const tag_t mill = host::legacy::create_tool("MILL_D12", 1);
  host::legacy::create_tool("DRILL_D6", 2);
  host::legacy::create_parameter_set("PLANAR_1", 110);
  host::legacy::create_library_entry("LIB", 1, {mill});
  for (const char* name : {"B1", "B7", "Pocket"}) DISP_show_object(host::legacy::create_classic_boundary(name));
  for (const char* name : {"L1", "L2", "L3"}) host::geom::create_line({0, 0, 0}, {1, 0, 0}, name);
  place.menu();
  // Every way out of a menu pops the help context it pushed.
  if (!host::help_stack().empty()) std::abort();
  // No boundary is made under a name that holds '*', which would split the
  // menus' titles and lists.
  for (const tag_t boundary : host::geom::entities_of_type(LEGACY_BOUNDARY_TYPE, 0))
    if (const host::geom::Entity* e = host::geom::find(boundary); e && e->name.find('*') != std::string::npos)
      std::abort();
  return 0;
}
