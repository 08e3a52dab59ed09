// Verbs of the navigator's tool-path displays: what the display of an
// operation holds (the range of events indexed, how it is shown, the machine
// coordinate system) and the display log's lines of its tool path.
// Selecting an operation's row shows its path (select <row>).
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "host/cam/mcs_display.hpp"
#include "host/cam/object_ids.hpp"
#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/path_display.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/cam/toolpath.hpp"
#include "host/geom/display.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"
#include "tools/CamUI_OntToolPathDisplay.hpp"

namespace demo {
namespace {

// Reports on one operation's tool path in two steps: first the display log's entries about it that
// are new since the last call, then the state of its path display object. The log position is a
// static shared by calls for all operations, while the rest is asked afresh each time. The checks
// run from operation to display object to indexed path, and each missing piece ends the report
// with its own message, so the final line can rely on both index and path.
void path_display(Console& console, const std::vector<std::string>& operands) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* object = setup ? setup->find(operands[0]) : nullptr;
  if (!object || !OPR_is_operation(object)) {
    console.refuse("the setup has no operation named '" + platform::excerpt(operands[0]) + "'");
    return;
  }
  std::ostream& out = console.out();
  using Kind = host::geom::DisplayRecord::Kind;
  // The display log's lines of this tool path since the verb last looked.
  static std::size_t seen = 0;
  const auto& log = host::geom::display_log();
  // A log shorter than the remembered position must have been restarted, so reading begins at its
  // start: with 12 seen and 3 entries now, entries 0 to 2 are read.
  if (log.size() < seen) seen = 0;
  for (std::size_t k = seen; k < log.size(); ++k)
    if (log[k].tag == object->GetTag() && (log[k].kind == Kind::ShowToolPath || log[k].kind == Kind::RemoveToolPath))
      out << "display log: tool path of " << object->name()
          << (log[k].kind == Kind::ShowToolPath ? " drawn" : " taken away") << "\n";
  // The position moves to the end of the whole log, whichever operation was asked about.
  seen = log.size();
  // The cast gives null both for an operation without a display and for a display of another type;
  // both end here.
  auto* display = dynamic_cast<ZQS::CamUI::OntToolPathDisplay*>(OPR_ask_path_display(object));
  if (!display) {
    out << object->name() << ": no path display (the row was not selected)\n";
    return;
  }
  ZQS::PTHDSP* index = display->GetPathIndex();
  ZQS::PATH_entity* path = display->GetExpandedPath();
  // A tool path still in memory tells a display that was taken away from an operation with nothing
  // to show.
  if (!index || !path) {
    out << object->name() << ": nothing shown"
        << (OPR_ask_tool_path(object) ? " (taken away)" : " (no tool path in memory)") << "\n";
    return;
  }
  out << object->name() << ": " << path->events().size() << " events indexed, t "
      << PATH_EVENT__ask_tvalue(path, PTHDSP_ask_first_event(index)) << " to "
      << PATH_EVENT__ask_tvalue(path, PTHDSP_ask_last_event(index)) << ", ";
  // A nonzero label means the motions were drawn as temporary displays, counted under that label.
  // With 0 the geometry side is asked whether the path is shown as a whole.
  if (const int label = display->GetTempDisplayLabel())
    out << host::geom::temp_displays_of_label(label).size() << " motions drawn under label " << label;
  else
    out << (host::geom::is_tool_path_shown(object->GetTag()) ? "shown by the path display" : "not shown");
  // System number 0 means no MCS is displayed, and the active state is then not asked for.
  const unsigned mcs = MCS_ask_displayed_system();
  out << "; MCS "
      << (mcs ? "system " + std::to_string(mcs) + (MCS_ask_display_active() ? " shown" : " not active")
              : std::string("none"))
      << "\n";
}

const VerbArea kPathDisplay(
    "Path display",
    {
        {"path-display", "OPERATION",
         "print what the operation's path display shows after the display log's lines of its tool path: the events "
         "indexed from the first to the last t-value, drawn by the path display or event by event under a label, "
         "the MCS shown",
         1, 1, path_display},
    },
    "  selecting an operation's row shows its tool path and MCS (select <row>)\n");

}  // namespace
}  // namespace demo
