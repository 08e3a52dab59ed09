// Verbs of the tool library databases: converting an old tool database
// (the Convert Tool Database command, with its file box and questions) and
// listing what a library database holds, class by class, and exporting a
// tool of the setup into the library.
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/cutter.hpp"
#include "host/cam/library.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/tool_export.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"
#include "tools/ui_cutter_export.hpp"
#include "tools/ui_tool_lib_convert.hpp"
#include "tools/ui_tool_lib_files.hpp"

namespace demo {
namespace {

void convert_library(Console&, const std::vector<std::string>&) { UI_CAM_convert_tool_library(); }

// Each class with its columns and the library references of its records.
void list_library(Console& console, const std::vector<std::string>& args) {
  try {
    const std::vector<tool_lib::LibraryClass> classes = tool_lib::read_classes(tool_lib::read_lines(args[0]), args[0]);
    std::ostream& out = console.out();
    out << args[0] << ": " << classes.size() << " class(es)\n";
    for (const tool_lib::LibraryClass& c : classes) {
      out << "  class " << c.name << " (";
      for (std::size_t i = 0; i < c.columns.size(); ++i) out << (i ? " " : "") << c.columns[i].name;
      out << "): " << c.lines.size() << " record(s)";
      for (const tool_lib::DataLine& line : c.lines) out << " " << line.libref;
      out << "\n";
    }
  } catch (const tool_lib::ToolLibFileError& error) {
    console.refuse(error.what());
  }
}

// The tool of the setup exported into the tool library of the work part's
// units, as its dialog's Export Tool to Library button does; the outcome is
// reported in the status line. The session's tool library answers the
// export's questions through the procedures of its definition.
void export_tool(Console& console, const std::vector<std::string>& args) {
  SETUP* setup = SETUP_ask_current_setup();
  ZQS::PARAM* tool = setup ? setup->find(args[0]) : nullptr;
  if (!CUTTER_is_tool(tool)) return console.refuse("the setup has no tool named '" + platform::excerpt(args[0]) + "'");
  ZID_arssion* session = ZID_arssion_ask_current();
  if (!session) return console.refuse("there is no CAM session");
  UI_CUTTER_export_and_report(tool);
  console.out() << tool->name() << ": library reference " << tool->ask_string(1067) << "\n";
}

const VerbArea kToolLibrary("Tool library databases",
                            {
                                {"tool-library-convert", "",
                                 "convert an old tool database into the library databases of its units (the "
                                 "file box, then the units question when its name has none, or the replace "
                                 "question)",
                                 0, 0, convert_library},
                                {"tool-library-list", "FILE",
                                 "print the classes of a tool or segmented-tool database with their columns "
                                 "and records",
                                 1, 1, list_library},
                                {"tool-export", "TOOL",
                                 "export a tool of the setup into the tool library of the work part's units, as "
                                 "its dialog's Export Tool to Library button does: the replace-or-create question "
                                 "for an existing reference, the target class list, the library attributes it asks "
                                 "for; the outcome in the status line and the tool's library reference printed",
                                 1, 1, export_tool},
                            },
                            "  the metric library directory is $ZQII_CAM_LIBRARY_TOOL_METRIC_DIR, the inch one\n"
                            "  $ZQII_CAM_LIBRARY_TOOL_ENGLISH_DIR; the session's tool library answers the export\n"
                            "  and the conversion through the sample library's definition\n"
                            "  (host/testing/libraries/tool_library.tcl: its classes and the procedures\n"
                            "  ask_class_by_type, ask_class_type_and_subtype, map_class, ask_class,\n"
                            "  ask_missing_aliases)\n");

}  // namespace
}  // namespace demo
