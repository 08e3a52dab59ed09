// Names typed into the legacy library-entry and boundary menus, each line of
// the input after its first byte one name. The first byte chooses where
// they are typed: the name of a new library entry, the name of the entry to
// verify, the current and new names of an entry renamed (the Library Entry
// Control menu, um0920), a custom name for a boundary being created, or the
// name of a boundary to show. The work part holds two tools, a parameter set,
// a library entry LIB, boundaries B1, B7 and Pocket, and lines L1 to L3.
// When the names run out the console cancels what waits. No boundary may be
// left with a name that holds '*'.
#include "fuzz_common.hpp"
#include "host/geom/display.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/boundary_module.hpp"
#include "host/legacy/library_entries.hpp"
#include "host/toolkit/help.hpp"
#include "legacy/ui_um_boundary.hpp"
#include "legacy/ui_um_library_entry.hpp"

#include <cstdlib>
#include <string>
#include <string_view>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Place& place = kPlaces[data[0] % std::size(kPlaces)];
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
