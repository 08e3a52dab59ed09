// Verbs of the tool dialogs: the item list a tool's dialog shows (its
// default, full or customised list, as the tool dialog class makes it), a
// tool shown in the graphics window by its tool display, a tool's dialog
// over its full item list, a user-defined milling tool to give a profile,
// and what a tool holds of its turn holder, insert thickness and profile.
// Tools are edited from the navigator (double-click <row>).
#include <charconv>
#include <iomanip>
#include <ios>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "demo_setup.hpp"
#include "framework/ui_param.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/holder.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/tool_placement.hpp"
#include "host/cam/trackpoint.hpp"
#include "host/geom/display.hpp"
#include "host/pool.hpp"
#include "host/strings.hpp"
#include "platform/guards.hpp"
#include "platform/text.hpp"
#include "tools/CamUI_ToolDisplayFactory.hpp"
#include "tools/ui_cutter.hpp"
#include "tools/ui_cutter_udt.hpp"

namespace demo {
namespace {

// Text commands that inspect, show, edit or add tools of the current setup. The table at the end
// binds each command word to a handler, which gets the console and the operands. Handlers for an
// existing tool first look it up by name and stop if that lookup has refused; the one that adds a
// tool asks for a setup that can take the new name. Most then print attributes straight from the
// tool, while two build the tool's dialog object, hand it a memory pool and must end it through
// its class table. Nothing is kept here between commands, so each run reads the tool afresh.
struct ModeName {
  const char* name;
  int mode;
};
// Names are compared exactly, so "Full" does not match "full". The mode beside each name is what
// the dialog's list entry receives.
constexpr ModeName kModes[] = {{"default", UI_PARAM_LIST_DEFAULT},
                               {"full", UI_PARAM_LIST_AVAILABLE},
                               {"customised", UI_PARAM_LIST_CUSTOMISED}};

// Looks the name up in the current setup and returns the object only if CUTTER_is_tool accepts it.
// The refusal is printed here, so a caller that gets null just returns without a message of its
// own.
PARAM* tool_named(Console& console, const std::string& name) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* tool = setup ? setup->find(name) : nullptr;
  if (CUTTER_is_tool(tool)) return tool;
  console.refuse("the setup has no tool named '" + platform::excerpt(name) + "'");
  return nullptr;
}

// What the tool holds of the values its dialog edits first.
void tool_values(Console& console, const std::vector<std::string>& args) {
  // args[0] is read without a size check; this relies on the least operand count of 1 given in the
  // verb table.
  PARAM* tool = tool_named(console, args[0]);
  if (!tool) return;
  std::ostream& out = console.out();
  out << tool->name() << ": type " << CUTTER_ask_type(tool) << ", subtype " << CUTTER_ask_subtype(tool)
      << std::fixed << std::setprecision(4) << ", diameter " << tool->ask_real(CUTTER_ATT_DIAMETER) << ", flutes "
      << tool->ask_int(CUTTER_ATT_FLUTES) << ", material \"" << TOOL_ask_material(tool) << "\"\n";
  // The fixed flag stays set on a stream until it is cleared, so it is taken off here; otherwise
  // doubles printed later through this console would keep the fixed notation.
  out.unsetf(std::ios::fixed);
}

// Settles the list mode first, then builds the tool's dialog object without opening it, asks it
// for its item list and prints that. A wrong mode name is refused before a pool or dialog exists,
// so there is nothing to clean up on that path.
void tool_items(Console& console, const std::vector<std::string>& args) {
  PARAM* tool = tool_named(console, args[0]);
  if (!tool) return;
  int mode = UI_PARAM_LIST_DEFAULT;
  if (args.size() > 1) {
    // Stays null when no name matches, which tells an unknown word apart from a valid mode
    // whatever the modes' numeric values are.
    const ModeName* found = nullptr;
    for (const ModeName& m : kModes)
      if (args[1] == m.name) found = &m;
    if (!found) {
      console.refuse("a list is default, full or customised, not '" + platform::excerpt(args[1]) + "'");
      return;
    }
    mode = found->mode;
  }
  // The guard holds the pool until release() is called. If no dialog class serves the tool, the
  // early return leaves the pool with the guard; after a release the dialog must be ended instead.
  platform::PoolGuard pool("tool items");
  UI_PARAM_s* dialog = UI_CAM_create_ui_obj(tool, pool.get());
  if (!dialog) {
    console.refuse("no dialog class serves " + tool->name());
    return;
  }
  // The dialog object owns the pool from here on.
  pool.release();
  UI_CSTD_s* head = &dialog->head;
  // Class entries are picked by number and take the object itself as first argument, like a
  // virtual call. The list is printed before the dialog is ended, as it came from that object.
  const CAM_items_list_s* list = UI_CSTD_entry<113>(head)(head, mode);
  console.out() << "items of " << tool->name() << " (type " << CUTTER_ask_type(tool) << ", subtype "
                << CUTTER_ask_subtype(tool) << ", class " << head->descriptor[0].class_number << "):";
  // A null list prints "none", while a list that exists but is empty prints "0".
  if (!list) {
    console.out() << " none\n";
  } else {
    console.out() << " " << list->count << "\n";
    for (int i = 0; i < list->count; ++i)
      console.out() << "  " << list->items[i].id << "  \"" << list->items[i].label << "\"\n";
  }
  // Last use of the dialog. The pool was released to it, so leaving this call out would strand
  // both; head and list must not be touched afterwards.
  UI_CSTD_entry<2>(head)(head);
}

// Succeeds only if the whole text is one number: "12.5" gives 12.5, but "12.5mm" stops at the "m"
// and fails, as do empty text, a leading blank or a leading "+". from_chars ignores the locale, so
// the decimal sign is a point, and it leaves *value unchanged when it reports an error.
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
  // The verb table lets one to four operands through, so a point with only one or two coordinates
  // has to be caught here.
  if (args.size() != 1 && args.size() != 4) {
    console.refuse("'tool-display' takes a tool and, optionally, the three coordinates of the point");
    return;
  }
  double xyz[3] = {0, 0, 0};
  // Operand 0 is the tool, so operand k fills coordinate k - 1: "5 0 10" gives x 5, y 0, z 10.
  // With no coordinates the loop does not run and the point stays at the origin.
  for (std::size_t k = 1; k < args.size(); ++k)
    if (!read_number(args[k], &xyz[k - 1])) {
      console.refuse("\"" + platform::excerpt(args[k]) + "\" is not a coordinate");
      return;
    }
  using ZQS::CamUI::ToolDisplay;
  // Created only after the operands have passed, so no refusal has a display to delete. The one
  // made here is deleted at the end of the handler.
  ToolDisplay* display = ZQS::CamUI::ToolDisplayFactory::Create(tool, ToolDisplay::kWireFrame1);
  std::ostream& out = console.out();
  out << std::fixed << std::setprecision(3);
  out << tool->name() << " shown by " << OM_ask_class_name(display->GetClassId()) << "\n";
  const ZQS::Math::Point3 at{xyz[0], xyz[1], xyz[2]};
  const ZQS::Math::Vector3 axis{0, 0, 1};
  // The count is copied before drawing. Comparing it with the size afterwards shows whether this
  // call added a shape, and keeps an older one from being printed as this tool's outline.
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
  // Same method for the move: the drawing log is counted before and after, so 7 entries before and
  // 8 after print "drawn 1 time(s)".
  const std::size_t before = host::cam::tool_drawings().size();
  // Only x changes: a tool shown at 5 0 10 moves to 25 0 10.
  const ZQS::Math::Point3 to{xyz[0] + 20, xyz[1], xyz[2]};
  display->Move(&to);
  const auto& moves = host::cam::tool_drawings();
  out << "moved to " << to.x << " " << to.y << " " << to.z << ": drawn " << moves.size() - before << " time(s)";
  // The last position is read only when the log has grown, so the log cannot be empty here and the
  // entry comes from this move.
  if (moves.size() > before) out << ", last at " << moves.back().position.x << " " << moves.back().position.y << " "
                                 << moves.back().position.z;
  out << "\n";
  // Hidden before visibility is asked again, so the last line reports the state after UnDisplay,
  // while the display object still exists.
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
  // Counts printed sections, not tags. A tag without a section is skipped and leaves no gap in the
  // numbers, though the heading's total still includes it.
  int number = 1;
  for (ZQS::Tag tag : tags) {
    const ZQS::HOLDER_section* section = ZQS::HOLDER_ask_section(tag);
    if (!section) continue;
    // The taper angle is held in radians and printed in degrees: 0.1309 prints as 7.5000.
    out << "  " << number++ << ": diameter " << section->diameter << ", length " << section->length
        << ", taper " << section->taper_angle * 57.29577951308235 << " deg, corner radius " << section->corner_radius
        << "\n";
  }
  out.unsetf(std::ios::fixed);
}

// The tool's tracking points in list order: a milling tool's with their
// diameter, distance and the values they give; a turning tool's with their
// radius id, P number, offsets and registers.
void tool_trackpoints(Console& console, const std::vector<std::string>& args) {
  PARAM* tool = tool_named(console, args[0]);
  if (!tool) return;
  std::ostream& out = console.out();
  const std::vector<ZQS::Tag> tags = tool->ask_tag_list(TRACKPOINT_LIST_ATT);
  out << std::fixed << std::setprecision(4) << tool->name() << ": " << tags.size() << " tracking point(s)\n";
  for (ZQS::Tag tag : tags) {
    // Each tag is tried as a milling point first and as a turning point only if that gives null. A
    // tag that is neither prints no line but is counted in the heading.
    if (const ZQS::MILL_TRACKPOINT* m = ZQS::MILL_TRACKPOINT_ask(tag)) {
      out << "  " << m->name() << ": diameter " << m->ask_diameter() << ", distance " << m->ask_distance();
      // These three values are printed only when their flag is set, so a missing one means the
      // point does not give it, not that it is zero.
      if (m->ask_z_offset_flag()) out << ", z offset " << m->ask_z_offset();
      if (m->ask_adjust_flag()) out << ", adjust " << m->ask_adjust_register();
      if (m->ask_cutcom_flag()) out << ", cutcom " << m->ask_cutcom_register();
      out << "\n";
    } else if (const ZQS::TURN_TRACKPOINT* t = ZQS::TURN_TRACKPOINT_ask(tag)) {
      double offsets[2];
      t->ask_offsets(offsets);
      // The radius id is printed one higher than it is held, so 0 shows as 1; the P number is
      // printed as it is.
      out << "  " << t->name() << ": radius id " << t->ask_radius_id() + 1 << ", P" << t->ask_p_number()
          << ", offsets (" << offsets[0] << ", " << offsets[1] << "), adjust " << t->ask_adjust_register()
          << ", cutcom " << t->ask_cutcom_register() << "\n";
    }
  }
  out.unsetf(std::ios::fixed);
}

// 180 divided by pi, for profile angles held in radians.
constexpr double kDegreesPerRadian = 57.29577951308235;

// The tool's dialog over every item its type offers (its full item list),
// as the tool's own dialog class runs it.
void tool_dialog(Console& console, const std::vector<std::string>& args) {
  PARAM* tool = tool_named(console, args[0]);
  if (!tool) return;
  platform::PoolGuard pool("tool dialog");
  UI_PARAM_s* dialog = UI_CAM_create_ui_obj(tool, pool.get());
  if (!dialog) {
    console.refuse("no dialog class serves " + tool->name());
    return;
  }
  pool.release();  // the dialog object owns it
  UI_CSTD_s* head = &dialog->head;
  CAM_items_list_s* list = UI_CSTD_entry<113>(head)(head, UI_PARAM_LIST_AVAILABLE);
  // The dialog already exists here, so this refusal must also end it before returning.
  if (!list || list->count <= 0) {
    console.refuse(tool->name() + " offers no item list");
    UI_CSTD_entry<2>(head)(head);
    return;
  }
  // Runs the dialog and returns once it has been answered. The list's items are passed by pointer,
  // so the dialog object that supplied them has to stay until this returns.
  const int answer = UI_CSTD_entry<50>(head)(head, list->items, list->count, nullptr, tool->name().c_str(),
                                             "Specify tool parameters", nullptr);
  UI_CSTD_entry<2>(head)(head);
  // The answer was saved before the dialog was ended. Only OK refreshes the navigator views; other
  // answers skip it.
  if (answer == MT_ANSWER_OK) UI_ZID_arssion_refresh_all_ont();
}

// A user-defined milling tool (type 15) under the machine root, without a
// profile yet: its dialog edits one.
void user_mill(Console& console, const std::vector<std::string>& args) {
  const std::string& name = args[0];
  // A null result ends the command with no message from here.
  SETUP* setup = demo::setup_for_new_object(console, name);
  if (!setup) return;
  PARAM* tool = setup->create_group(CAM_CLASS_CUTTER, name, setup->machine_root());
  // The type is set before the views are refreshed, so the new row is built from a tool that
  // already has its type and description.
  tool->tool_type = CUTTER_TYPE_USER_MILL;
  tool->description = "Milling Tool-User Defined";
  UI_ZID_arssion_refresh_all_ont();
  console.out() << "added the user-defined milling tool " << name << "\n";
}

// A text attribute as the tool holds it; "(none)" when it holds none.
std::string text_of(const PARAM* tool, int attribute) {
  // Asking has_own first keeps two cases apart: an attribute held with empty text prints as a pair
  // of quotes, one not held prints "(none)".
  return tool->has_own(attribute) ? "\"" + tool->ask_string(attribute) + "\"" : "(none)";
}

// Reads the attributes by their numbers; the label printed beside each is the only name it has
// here, so label and number must be changed together. Dimensions go through ask_length, codes
// through ask_int.
void tool_turn_holder(Console& console, const std::vector<std::string>& args) {
  PARAM* tool = tool_named(console, args[0]);
  if (!tool) return;
  std::ostream& out = console.out();
  out << std::fixed << std::setprecision(4);
  out << tool->name() << " turn holder: " << (tool->ask_logical(1070) ? "used" : "not used") << ", style "
      << tool->ask_int(1071) << ", hand " << tool->ask_int(1072) << ", shank type " << tool->ask_int(1073) << "\n";
  out << "  length " << tool->ask_length(1075) << ", width " << tool->ask_length(1076) << ", shank width "
      << tool->ask_length(1077) << ", shank line " << tool->ask_length(1079) << ", insert extension "
      << tool->ask_length(1083) << "\n";
  out << "  thickness code " << tool->ask_int(1115) << ", thickness " << tool->ask_length(1106) << ", catalog number "
      << text_of(tool, 1043) << "\n";
  out.unsetf(std::ios::fixed);
}

// The profile is held as a count and four parallel lists, where entry k of each list describes
// segment k. Angles and sweeps are held in radians.
void tool_profile(Console& console, const std::vector<std::string>& args) {
  PARAM* tool = tool_named(console, args[0]);
  if (!tool) return;
  std::ostream& out = console.out();
  const int count = tool->ask_int(6000);
  const std::vector<double> lengths = tool->ask_real_list(6001);
  const std::vector<double> angles = tool->ask_real_list(6002);
  const std::vector<double> radii = tool->ask_real_list(6003);
  const std::vector<double> sweeps = tool->ask_real_list(6004);
  out << std::fixed << std::setprecision(4);
  out << tool->name() << " profile: " << count << " segment(s), length " << tool->ask_length(1001) << "\n";
  auto at = [](const std::vector<double>& values, int k) {
    return k < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(k)] : 0.0;
  };
  // Bounded by the dialog's segment limit as well as the count, so a very large count cannot flood
  // the output; the heading still shows the count as held.
  for (int k = 0; k < count && k < UI_CUTTER_kMaxSegments; ++k)
    out << "  " << k + 1 << ": line " << at(lengths, k) << " at " << at(angles, k) * kDegreesPerRadian
        << " deg, arc radius " << at(radii, k) << " sweep " << at(sweeps, k) * kDegreesPerRadian << " deg\n";
  out.unsetf(std::ios::fixed);
}

// Each entry gives the command word, its operands, the help text, the least and greatest number of
// operands, and the handler. Handlers index their operands on the strength of these numbers, so
// change both together.
const VerbArea kTools("Tool dialogs",
                      {
                          {"tool-items", "TOOL [default|full|customised]",
                           "print the item list of the tool's dialog (the default list when none is named)", 1, 2,
                           tool_items},
                          {"tool-values", "TOOL", "print the tool's type, subtype, diameter, flutes and material", 1, 1,
                           tool_values},
                          {"tool-display", "TOOL [x y z]",
                           "show the tool through the tool display the factory picks for it (milling or turning) at "
                           "the point (the origin when none is given) along Z, print the outline drawn, move it 20 "
                           "along X, hide it",
                           1, 4, tool_display},
                          {"tool-holder", "TOOL",
                           "print the tool's holder offset and its sections (diameter, length, taper angle, corner "
                           "radius), bottom first",
                           1, 1, tool_holder},
                          {"tool-trackpoints", "TOOL",
                           "print the tool's tracking points in list order (a milling tool's diameter, distance "
                           "and the Z offset and registers each gives; a turning tool's radius id, P number, "
                           "offsets, registers)",
                           1, 1, tool_trackpoints},
                          {"tool-dialog", "TOOL",
                           "open the tool's dialog with every item its type offers (its full item list)", 1, 1,
                           tool_dialog},
                          {"user-mill", "NAME", "add a user-defined milling tool without profile to the machine view",
                           1, 1, user_mill},
                          {"tool-turn-holder", "TOOL",
                           "print the tool's turn holder (use, style, hand, shank type, dimensions), insert "
                           "thickness and catalog number",
                           1, 1, tool_turn_holder},
                          {"tool-profile", "TOOL", "print a user-defined milling tool's profile segments and length",
                           1, 1, tool_profile},
                      },
                      "  a tool opens its own dialog from the navigator: double-click <tool row>\n"
                      "  a user-defined mill's dialog edits its profile: set the four values, press "
                      "Add|Modify|Delete\n"
                      "  a milling tool's tracking points: press \"Tracking Points\" in its dialog, then "
                      "Add|Modify|Delete\n"
                      "    (each changes the tool at once; a taken name is numbered to a unique one); a turning\n"
                      "    tool's are edited on its dialog's Tracking page\n");

}  // namespace
}  // namespace demo
