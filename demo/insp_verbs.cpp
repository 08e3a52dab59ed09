// Verbs of the inspection session (camui_demo --inspection): the DMIS
// set-up file of the inspection operations, written and printed.
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "framework/ui_zid_arssion_tessavorlin.hpp"
#include "navigator/ui_inspont_commands.hpp"

namespace demo {
namespace {

void dmis(Console& console, const std::vector<std::string>&) {
  UI_ONT_s* ont = UI_CAM_ask_navigation();
  if (!ont) {
    console.refuse("no navigator is open");
    return;
  }
  // Stays null when the set-up call hands back no path, which is the sign tested below.
  char* path = nullptr;
  UI_INSPONT_setup_inspection_ops(ont, &path);
  if (!path) {
    console.out() << "(no set-up file was written)\n";
    return;
  }
  // The buffer is released here with free, so its text is copied first and the later lines use the
  // copy.
  const std::string file = path;
  std::free(path);
  // Prints what follows the last slash: "/tmp/a.txt" gives "a.txt". Without a slash find_last_of
  // returns npos, and npos + 1 wraps to 0, which keeps the whole text.
  console.out() << "set-up file written (" << file.substr(file.find_last_of('/') + 1) << "):\n";
  std::ifstream in(file);
  // A file that cannot be opened yields no lines, leaving just the heading.
  for (std::string line; std::getline(in, line);) console.out() << "  " << line << "\n";
}

const VerbArea kInspection(
    "Inspection",
    {
        {"dmis", "", "(--inspection) write the DMIS set-up file of the inspection operations and print it", 0, 0,
         dmis},
    },
    "  camui_demo --inspection opens the sample with its inspection objects in the Inspection Navigator;\n"
    "  a selected feature, tolerance or alignment is pointed out (a display: line counts the shapes);\n"
    "  menu <row> \"Insert/Tolerance...\" (or another Insert entry) makes a new object of the inspection\n"
    "  templates, its dialog answered with ok or cancel\n");

}  // namespace
}  // namespace demo
