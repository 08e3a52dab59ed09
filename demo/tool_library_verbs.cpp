// Verbs of the tool library databases: converting an old tool database
// (the Convert Tool Database command, with its file box and questions) and
// listing what a library database holds, class by class.
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/strings.hpp"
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

const VerbArea kToolLibrary("Tool library databases",
                            {
                                {"tool-library-convert", "",
                                 "convert an old tool database (asks for the file, then for units when its "
                                 "name has none)",
                                 0, 0, convert_library},
                                {"tool-library-list", "FILE",
                                 "print the classes of a tool or segmented-tool database with their columns "
                                 "and records",
                                 1, 1, list_library},
                            },
                            "  the metric library directory is $ZQII_CAM_LIBRARY_TOOL_METRIC_DIR, the inch one\n"
                            "  $ZQII_CAM_LIBRARY_TOOL_ENGLISH_DIR\n");

}  // namespace
}  // namespace demo
