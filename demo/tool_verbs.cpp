// Verbs of the tool dialogs: the item list a tool's dialog shows (its
// default, full or customised list, as the tool dialog class makes it), and
// a tool shown in the graphics window by its tool display.
// Tools are edited from the navigator (double-click <row>).
#include <charconv>
#include <iomanip>
#include <ios>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/holder.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "tools/CamUI_ToolDisplayFactory.hpp"
#include "tools/ui_cutter.hpp"

namespace demo {
namespace {

struct ModeName {
  const char* name;
  int mode;
};
constexpr ModeName kModes[] = {{"default", UI_PARAM_LIST_DEFAULT},
                               {"full", UI_PARAM_LIST_AVAILABLE},
                               {"customised", UI_PARAM_LIST_CUSTOMISED}};

PARAM* tool_named(Console& console, const std::string& name) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* tool = setup ? setup->find(name) : nullptr;
  if (CUTTER_is_tool(tool)) return tool;
  console.refuse("the setup has no tool named '" + host::excerpt(name) + "'");
  return nullptr;
}

// What the tool holds of the values its dialog edits first.
void tool_values(Console& console, const std::vector<std::string>& args) {
  PARAM* tool = tool_named(console, args[0]);
  if (!tool) return;
  std::ostream& out = console.out();
  out << tool->name() << ": type " << CUTTER_ask_type(tool) << ", subtype " << CUTTER_ask_subtype(tool)
      << std::fixed << std::setprecision(4) << ", diameter " << tool->ask_real(CUTTER_ATT_DIAMETER) << ", flutes "
      << tool->ask_int(CUTTER_ATT_FLUTES) << ", material \"" << TOOL_ask_material(tool) << "\"\n";
  out.unsetf(std::ios::fixed);
}

void tool_items(Console& console, const std::vector<std::string>& args) {
  PARAM* tool = tool_named(console, args[0]);
  if (!tool) return;
  int mode = UI_PARAM_LIST_DEFAULT;
  if (args.size() > 1) {
    const ModeName* found = nullptr;
    for (const ModeName& m : kModes)
      if (args[1] == m.name) found = &m;
    if (!found) {
      console.refuse("a list is default, full or customised, not '" + host::excerpt(args[1]) + "'");
      return;
    }
    mode = found->mode;
  }
  host::PoolGuard pool("tool items");
  UI_PARAM_s* dialog = UI_CAM_create_ui_obj(tool, pool.get());
  if (!dialog) {
    console.refuse("no dialog class serves " + tool->name());
    return;
  }
  // The dialog object owns the pool from here on.
  pool.release();
  UI_CSTD_s* head = &dialog->head;
  const CAM_items_list_s* list = UI_CSTD_entry<113>(head)(head, mode);
  console.out() << "items of " << tool->name() << " (type " << CUTTER_ask_type(tool) << ", subtype "
                << CUTTER_ask_subtype(tool) << ", class " << head->descriptor[0].class_number << "):";
  if (!list) {
    console.out() << " none\n";
  } else {
    console.out() << " " << list->count << "\n";
    for (int i = 0; i < list->count; ++i)
      console.out() << "  " << list->items[i].id << "  \"" << list->items[i].label << "\"\n";
  }
  UI_CSTD_entry<2>(head)(head);
}

bool read_number(const std::string& text, double* value) {
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, *value);
  return error == std::errc() && at == end;
}

// The tool shown through the display the factory picks for it: drawn at the
// point along Z, moved 20 along X, hidden; what the display drew is printed.
void tool_display(Console& console, const std::vector<std::string>& args) {
  PARAM* tool = tool_named(console, args[0]);
  if (!tool) return;
  if (args.size() != 1 && args.size() != 4) {
    console.refuse("'tool-display' takes a tool and, optionally, the three coordinates of the point");
    return;
  }
  double xyz[3] = {0, 0, 0};
  for (std::size_t k = 1; k < args.size(); ++k)
    if (!read_number(args[k], &xyz[k - 1])) {
      console.refuse("\"" + host::excerpt(args[k]) + "\" is not a coordinate");
      return;
    }
  using ZQS::CamUI::ToolDisplay;
  ToolDisplay* display = ZQS::CamUI::ToolDisplayFactory::Create(tool, ToolDisplay::kWireFrame1);
  std::ostream& out = console.out();
  out << std::fixed << std::setprecision(3);
  out << tool->name() << " shown by " << OM_ask_class_name(display->GetClassId()) << "\n";
  const ZQS::Math::Point3 at{xyz[0], xyz[1], xyz[2]};
  const ZQS::Math::Vector3 axis{0, 0, 1};
  const std::size_t shapes = host::geom::temp_displays().size();
  display->Display(&at, &axis);
  const auto& drawn = host::geom::temp_displays();
  if (drawn.size() > shapes && !drawn.back().points.empty()) {
    out << "outline drawn: " << drawn.back().points.size() << " points\n";
    for (const auto& p : drawn.back().points) out << "  " << p.x << " " << p.y << " " << p.z << "\n";
  } else {
    out << "no outline drawn\n";
  }
  out << "visible: " << (display->IsToolVisible() ? "yes" : "no") << "\n";
  const std::size_t before = host::cam::tool_drawings().size();
  const ZQS::Math::Point3 to{xyz[0] + 20, xyz[1], xyz[2]};
  display->Move(&to);
  const auto& moves = host::cam::tool_drawings();
  out << "moved to " << to.x << " " << to.y << " " << to.z << ": drawn " << moves.size() - before << " time(s)";
  if (moves.size() > before) out << ", last at " << moves.back().position.x << " " << moves.back().position.y << " "
                                 << moves.back().position.z;
  out << "\n";
  display->UnDisplay();
  out << "hidden: visible " << (display->IsToolVisible() ? "yes" : "no") << "\n";
  out.unsetf(std::ios::fixed);
  OM_delete_object(display);
}

// The tool's holder: its offset and its sections, bottom first.
void tool_holder(Console& console, const std::vector<std::string>& args) {
  PARAM* tool = tool_named(console, args[0]);
  if (!tool) return;
  std::ostream& out = console.out();
  const std::vector<ZQS::Tag> tags = tool->ask_tag_list(HOLDER_SECTIONS_ATT);
  out << std::fixed << std::setprecision(4) << tool->name() << " holder: offset "
      << tool->ask_length(HOLDER_OFFSET_ATT) << ", " << tags.size() << " section(s)\n";
  int number = 1;
  for (ZQS::Tag tag : tags) {
    const ZQS::HOLDER_section* section = ZQS::HOLDER_ask_section(tag);
    if (!section) continue;
    out << "  " << number++ << ": diameter " << section->diameter << ", length " << section->length
        << ", taper " << section->taper_angle * 57.29577951308235 << " deg, corner radius " << section->corner_radius
        << "\n";
  }
  out.unsetf(std::ios::fixed);
}

const VerbArea kTools("Tool dialogs",
                      {
                          {"tool-items", "TOOL [default|full|customised]",
                           "print the item list of the tool's dialog (the default list when none is named)", 1, 2,
                           tool_items},
                          {"tool-values", "TOOL", "print the tool's type, subtype, diameter, flutes and material", 1, 1,
                           tool_values},
                          {"tool-display", "TOOL [x y z]",
                           "show the tool through its tool display at the point, move it 20 along X, hide it", 1, 4,
                           tool_display},
                          {"tool-holder", "TOOL", "print the tool's holder offset and its sections, bottom first", 1,
                           1, tool_holder},
                      },
                      "  a tool opens its own dialog from the navigator: double-click <tool row>\n");

}  // namespace
}  // namespace demo
