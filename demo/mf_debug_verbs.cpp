// Verbs of the MF debugging tool: `checking LEVEL` sets the host's checking
// level (the tool works from level 1), `mf-options` runs the "MF Options"
// dialog and takes its result as the CAM core's MF debugging status, as the
// tool's menu does. With "Debug Dialog" on, a `replay` then opens the "MF
// Debugging Tool" menu for the replay's MF list before the path runs.
// `mf-flaw on` puts a filter at the head of each debugged list that marks
// every third motion's material side "on" (an inconsistent motion) so that
// the tool has errors to find; `mf-flaw off` takes it away.
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "debug/mf_debug.hpp"
#include "host/cam/mf_list.hpp"
#include "host/context.hpp"
#include "host/strings.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

void checking(Console& console, const std::vector<std::string>& operands) {
  const std::string& word = operands[0];
  if (word.size() != 1 || word[0] < '0' || word[0] > '9') {
    console.refuse("the checking level is a number from 0 to 9, not '" + platform::excerpt(word) + "'");
    return;
  }
  host::context().setCheckingLevel(word[0] - '0');
  console.out() << "checking level " << word << "\n";
}

// Every third motion passing gets material side 2 ("on").
int flaw_filter(CEVENT_s* event, RING_node_s* node) {
  static int seen = 0;
  if (event->type == CEVENT_TYPE_MOTION && event->motion && ++seen % 3 == 0) event->motion->material_side = 2;
  return MF_output_event(event, node->next);
}

void flawed_entry(RING_header_s* list) {
  MF__add_filter(list, flaw_filter);
  MF_debug(list);
}

void mf_flaw(Console& console, const std::vector<std::string>& operands) {
  if (operands[0] != "on" && operands[0] != "off") {
    console.refuse("'mf-flaw' takes on or off, not '" + platform::excerpt(operands[0]) + "'");
    return;
  }
  const bool on = operands[0] == "on";
  MF_register_debug_entry(on ? flawed_entry : MF_debug);
  console.out() << "flawed motions " << (on ? "on: every third motion of a debugged list is inconsistent" : "off")
                << "\n";
}

void mf_options(Console& console, const std::vector<std::string>&) {
  const int status = MF_debug_options_dialog();
  MF_set_debug_status(status);
  console.out() << "MF debugging status " << (status ? "on" : "off") << "\n";
}

const VerbArea kMfDebug("MF debugging tool",
                        {
                            {"checking", "LEVEL", "set the host's checking level (0 to 9; the MF debugging tool works "
                                                  "from 1)",
                             1, 1, checking},
                            {"mf-options", "",
                             "the \"MF Options\" dialog; its result switches the MF debugging status (with \"Debug "
                             "Dialog\" on, replay opens the \"MF Debugging Tool\" menu before the path runs: add "
                             "debug tools, visual option, event listing, listings of the MF list)",
                             0, 0, mf_options},
                            {"mf-flaw", "on|off",
                             "a filter at the head of each debugged list that makes every third motion inconsistent "
                             "(material side \"on\")",
                             1, 1, mf_flaw},
                        });

}  // namespace
}  // namespace demo
