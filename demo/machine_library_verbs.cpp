// Verbs of the machine's carriers and pockets and of retrieving tools and
// devices from the libraries into them: carriers, pockets and heads with
// their ids, the postprocessor's preloads, the retrieval commands (the
// library's class, search and result dialogs come up), and the "Pocket Id"
// and "Carrier Id" cells the result dialog shows for library references.
#include <exception>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/tool_library.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/units.hpp"
#include "platform/text.hpp"
#include "tools/ui_ncmct_retrieve.hpp"

namespace demo {
namespace {

// Machine verbs start here: they fetch the current setup, hang groups under its machine root or
// run a library retrieval on it, and print what came of it. The table at the end binds each word
// to its function with the least and greatest operand count, and the functions index their
// operands on the strength of those counts. A refusal is told where it is found, so a null answer
// from a lookup just means return. Verbs share the setup's tree and the tool library's records, so
// a pocket needs its carrier made beforehand.
SETUP* machine_setup(Console& console) {
  SETUP* setup = SETUP_ask_current_setup();
  if (!setup || !setup->machine_root()) console.refuse("no setup with a machine is open");
  // Null covers both a missing setup and a setup without a machine root, so callers use
  // machine_root() without testing it again.
  return setup && setup->machine_root() ? setup : nullptr;
}

// The search covers the whole setup, not just the machine, so a caller that needs a certain class
// of object has to check it afterwards.
PARAM* named(Console& console, SETUP& setup, const std::string& name) {
  PARAM* object = setup.find(name);
  if (!object) console.refuse("the setup has no object named '" + platform::excerpt(name) + "'");
  return object;
}

// Makes a machine group of the class under the parent with its id attribute.
void make_group(Console& console, std::int16_t class_id, PARAM* parent, const std::string& name, int id_attribute,
                const std::string& id) {
  // The group is created in the setup that owns the parent; without a parent or an owning setup
  // nothing is made and nothing is printed.
  SETUP* setup = parent ? parent->setup() : nullptr;
  if (!setup) return;
  // A host error from creating the group or from setting its id becomes a refusal, and the line
  // reporting the group is printed only after both have worked.
  try {
    PARAM* group = setup->create_group(class_id, name, parent);
    group->set_string(id_attribute, id);
    console.out() << group->name() << " (id " << id << ") under " << parent->name() << "\n";
  } catch (const host::Error& error) {
    console.refuse(error.message());
  }
}

void machine_carrier(Console& console, const std::vector<std::string>& operands) {
  if (SETUP* setup = machine_setup(console))
    make_group(console, CAM_CLASS_NCMCT_TURRET, setup->machine_root(), operands[0], PARAM_ATT_CARRIER, operands[1]);
}

// A head differs from a turret only in its class: its id goes into the same carrier attribute, and
// machine_pocket takes either as a parent.
void machine_head(Console& console, const std::vector<std::string>& operands) {
  if (SETUP* setup = machine_setup(console))
    make_group(console, CAM_CLASS_NCMCT_HEAD, setup->machine_root(), operands[0], PARAM_ATT_CARRIER, operands[1]);
}

void machine_pocket(Console& console, const std::vector<std::string>& operands) {
  SETUP* setup = machine_setup(console);
  if (!setup) return;
  PARAM* carrier = named(console, *setup, operands[0]);
  if (!carrier) return;
  // The name may belong to any object of the setup, so the class is tested before a pocket is hung
  // under it.
  if (!NCMCT_is_turret(carrier) && !NCMCT_is_head(carrier)) {
    console.refuse("'" + platform::excerpt(operands[0]) + "' is no carrier");
    return;
  }
  make_group(console, CAM_CLASS_NCMCT_POCKET, carrier, operands[1], PARAM_ATT_POCKET_ID, operands[2]);
}

// Setting the preloads takes a whole list, so the verb reads the present entries, appends one and
// writes all of them back; writing the new entry alone would not carry the earlier ones over.
void machine_preload(Console& console, const std::vector<std::string>& operands) {
  SETUP* setup = machine_setup(console);
  if (!setup) return;
  NCMCT_post_s* post = NCMCT_create_post_from_machine(setup->machine_root());
  // The preloads are copied out before the postprocessor object is destroyed on the next line;
  // without a postprocessor the list starts empty.
  std::vector<ZAD_POST_pocket_preload_s> all = post ? post->preloads : std::vector<ZAD_POST_pocket_preload_s>{};
  if (post) post->destroy();
  all.push_back({operands[0], operands[1], operands[2]});
  host::cam::set_machine_preloads(setup->machine_root(), all);
  console.out() << "the postprocessor preloads " << operands[0] << " into pocket " << operands[2] << " of carrier "
                << operands[1] << "\n";
}

void report_group(Console& console, const char* what, const PARAM* group) {
  console.out() << what << ": " << (group ? group->name() : std::string("nothing")) << "\n";
}

void retrieve_tools(Console& console, const std::vector<std::string>& operands) {
  SETUP* setup = machine_setup(console);
  if (!setup) return;
  // A null target stands for "no group named" and is passed on as such; the next line stops the
  // case where a name was given but not found.
  PARAM* target = operands.empty() ? nullptr : named(console, *setup, operands[0]);
  if (!operands.empty() && !target) return;
  report_group(console, "tools retrieved into", UI_NCMCT_retrieve_tools(setup->machine_root(), target));
}

void retrieve_class_tools(Console& console, const std::vector<std::string>& operands) {
  SETUP* setup = machine_setup(console);
  if (!setup) return;
  // The class comes from the operand and the target is null, so this verb has no way to name a
  // pocket.
  report_group(console, "tools retrieved into",
               UI_NCMCT_retrieve_tools_no_class_selection(setup->machine_root(), nullptr, operands[0].c_str()));
}

void retrieve_devices(Console& console, const std::vector<std::string>&) {
  SETUP* setup = machine_setup(console);
  if (!setup) return;
  report_group(console, "last device retrieved", UI_NCMCT_retrieve_devices(setup->machine_root()));
}

void tool_locations(Console& console, const std::vector<std::string>& operands) {
  SETUP* setup = machine_setup(console);
  if (!setup) return;
  // The pool is handed to the fill and lives to the end of the function, past the last use of the
  // table.
  UI_LIB_pool_s pool("NCMCT_tool_search");
  const ui_lib_table_s* table = ncmct_fill_location_table(setup->machine_root(), operands, &pool);
  if (!table) return;
  std::ostream& out = console.out();
  // Row r of the table belongs to operand r, so the references are printed in the order they were
  // typed.
  for (std::size_t row = 0; row < operands.size(); ++row)
    out << operands[row] << "  " << table->headers[0] << ": \"" << table->cells[row][0] << "\"  "
        << table->headers[1] << ": \"" << table->cells[row][1] << "\"\n";
}

// Adds a record to the session's tool library: its reference, class,
// description, diameter (millimetres) and the library's units.
void library_tool(Console& console, const std::vector<std::string>& operands) {
  const std::string& units = operands[4];
  if (units != "inch" && units != "metric") {
    console.refuse("the units are inch or metric");
    return;
  }
  double diameter = 0.0;
  try {
    std::size_t used = 0;
    diameter = std::stod(operands[3], &used);
    // The whole operand must be a number: "12.5" passes, while "12mm" stops after 2 of 4
    // characters. Writing !(diameter > 0.0) also turns away NaN, and the upper bound turns away
    // infinity. The throw joins std::stod's own exceptions in the handler below, so every bad
    // diameter gets the same refusal.
    if (used != operands[3].size() || !(diameter > 0.0) || diameter > 1.0e4) throw std::invalid_argument("diameter");
  } catch (const std::exception&) {
    console.refuse("the diameter is a number of millimetres above 0 and at most 10000");
    return;
  }
  // The reference is the key of a record, so a second one with the same reference is refused
  // before anything is added.
  if (TLIB_find_record(operands[0])) {
    console.refuse("the tool library has a record '" + platform::excerpt(operands[0]) + "' already");
    return;
  }
  TLIB_record_s record;
  record.libref = operands[0];
  record.class_name = operands[1];
  record.name = operands[0];
  record.description = operands[2];
  record.diameter = diameter;
  // The flag is 1 for inch and 0 for metric; it does not convert the diameter, which stays in
  // millimetres for both.
  record.units = units == "inch" ? 1 : 0;
  host::cam::tool_library_records().push_back(record);
  console.out() << "tool library record " << record.libref << " (" << units << ") in class " << record.class_name
                << "\n";
}

// The work part's units (the tool and holder searches offer that library's records).
void part_units(Console& console, const std::vector<std::string>& operands) {
  if (operands[0] != "inch" && operands[0] != "metric") {
    console.refuse("the units are inch or metric");
    return;
  }
  host::set_part_units(operands[0] == "inch" ? PART_UNITS_INCH : PART_UNITS_MM);
  // The units printed are asked back from the host rather than echoed from the operand.
  console.out() << "work part units: " << (PART_ask_units() == PART_UNITS_INCH ? "inch" : "metric") << "\n";
}

const VerbArea kMachineLibrary(
    "Machine tools and devices from the libraries",
    {
        {"machine-carrier", "NAME ID", "add a carrier (turret) with the carrier id to the machine", 2, 2,
         machine_carrier},
        {"machine-head", "NAME ID", "add a head with the carrier id (the holder of devices) to the machine", 2, 2,
         machine_head},
        {"machine-pocket", "CARRIER NAME ID", "add a pocket with the pocket id to a carrier", 3, 3, machine_pocket},
        {"machine-preload", "REF CARRIER POCKET", "let the machine's postprocessor preload a tool", 3, 3,
         machine_preload},
        {"retrieve-tools", "[GROUP]",
         "retrieve tools from the tool library (into a pocket when one is named, else through the setup's "
         "journalled retrieve-tool operation)",
         0, 1, retrieve_tools},
        {"retrieve-class-tools", "CLASS", "retrieve tools of one library class (no class dialog)", 1, 1,
         retrieve_class_tools},
        {"retrieve-devices", "", "retrieve devices from the device library", 0, 0, retrieve_devices},
        {"library-tool", "REF CLASS DESCRIPTION DIA_MM inch|metric",
         "add a record to the tool library of the given units", 5, 5, library_tool},
        {"part-units", "inch|metric",
         "set the work part's units (tool and holder searches offer that library's records only)", 1, 1, part_units},
        {"tool-locations", "REF...", "print the Pocket Id and Carrier Id cells of library references", 1, Verb::kAny,
         tool_locations},
    },
    "  the result dialog's rows show where a reference already sits; choosing a row previews the tool\n");

}  // namespace
}  // namespace demo
