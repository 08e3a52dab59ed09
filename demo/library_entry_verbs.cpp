// Verbs of the library entries: `library-entries` runs the "Library Entry
// Control" menu over the work part, whose legacy tool objects are made from
// the tools of the current setup (MILL_D12 and DRILL_D6 of the sample) when
// the part has none of that name; after the menu closes, the part's library
// entries and their members are printed.
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/library_entries.hpp"
#include "legacy/ui_um_library_entry.hpp"

namespace demo {
namespace {

constexpr const char* kWorkPart = "sample_block.prt";

bool has_tool_named(const std::string& name) {
  for (tag_t t = host::geom::next_by_name(name, NULL_TAG); t; t = host::geom::next_by_name(name, t))
    if (host::geom::find(t)->type == LEGACY_TYPE_TOOL) return true;
  return false;
}

// The legacy tools of the work part stand for the setup's tools.
void mirror_setup_tools() {
  SETUP* setup = SETUP_ask_current_setup();
  if (!setup) return;
  for (PARAM* object : setup->objects()) {
    if (!setup->holds(object) || !CUTTER_is_tool(object) || has_tool_named(object->name())) continue;
    host::legacy::create_tool(object->name(), CUTTER_ask_type(object), CUTTER_ask_subtype(object));
  }
}

void print_entries(std::ostream& out) {
  std::vector<tag_t> entries;
  for (int kind : {1, 2})
    for (tag_t t : host::geom::entities_of_type(LEGACY_TYPE_LIBRARY_ENTRY, kind)) entries.push_back(t);
  if (entries.empty()) {
    out << "library entries: none\n";
    return;
  }
  for (tag_t t : entries) {
    const host::geom::Entity* e = host::geom::find(t);
    out << "library entry " << e->name << " (" << (e->subtype == 1 ? "tools" : "parameter/post sets") << "):";
    for (tag_t m : host::legacy::library_entry_members(t)) {
      const host::geom::Entity* member = host::geom::find(m);
      out << ' ' << (member ? member->name : "(deleted)");
    }
    out << "\n";
  }
}

void library_entries(Console& console, const std::vector<std::string>&) {
  if (PART_ask_work_part() == NULL_TAG) host::geom::set_work_part(kWorkPart);
  mirror_setup_tools();
  um0920();
  print_entries(console.out());
}

const VerbArea kLibraryEntries(
    "Library entries",
    {
        {"library-entries", "",
         "the Library Entry Control menu over the work part's tools (legacy tools made from the setup's tools) and "
         "parameter/post sets; after it closes, the entries and their members are printed",
         0, 0, library_entries},
    },
    "  its menus are answered as the legacy menus are: entry <label>, name <text> typed into a name field,\n"
    "  text <text> into a text entry, alt (the listing), ok, back or cancel\n");

}  // namespace
}  // namespace demo
