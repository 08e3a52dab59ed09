// Verbs of the replay with pausing: `replay <operation>` outputs the
// operation's tool path through an MF list as the operation dialogs' replay
// does, with the pause-after-display filter first: the replay stops in
// "Replay Path" after each display but the first; OK goes on, Back or Cancel
// end the replay (the host's abort code 950001, "Cancel").
#include <ostream>
#include <string>
#include <vector>

#include "console.hpp"
#include "debug/mf_pause.hpp"
#include "host/cam/mf_list.hpp"
#include "host/cam/path.hpp"
#include "host/cam/session.hpp"
#include "host/cam/toolpath.hpp"
#include "host/cam/setup.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "platform/mf_list.hpp"
#include "platform/text.hpp"

namespace demo {
namespace {

int count_of(const std::vector<int>& events, std::size_t from, int type) {
  int n = 0;
  for (std::size_t k = from; k < events.size(); ++k) n += events[k] == type;
  return n;
}

void replay(Console& console, const std::vector<std::string>& operands) {
  SETUP* setup = SETUP_ask_current_setup();
  PARAM* operation = setup ? setup->find(operands[0]) : nullptr;
  if (!operation) {
    console.refuse("the setup has no object named '" + platform::excerpt(operands[0]) + "'");
    return;
  }
  if (!OPR_has_path(operation) || !OPR_load_path(operation)) {
    console.refuse(operation->name() + " has no tool path in memory to replay (generate it first)");
    return;
  }
  const std::size_t before = host::cam::mf_display_events().size();
  try {
    platform::MfListPtr list = platform::make_mf_list();  // deleted however the replay ends
    MF_add_display_pause(list.get(), 1, 1, 1);
    MF_add_debug(list.get());
    PATH_replay_through_mf_list(operation, list.get());
  } catch (const host::Error& e) {
    const std::vector<int>& events = host::cam::mf_display_events();
    console.out() << "replay of " << operation->name() << " ended: " << e.code() << " \"" << e.message()
                  << "\" after " << count_of(events, before, CEVENT_TYPE_DISPLAY_START) << " displays\n";
    return;
  }
  const std::vector<int>& events = host::cam::mf_display_events();
  console.out() << "replay of " << operation->name() << " done: " << count_of(events, before, CEVENT_TYPE_DISPLAY_START)
                << " displays, " << count_of(events, before, CEVENT_TYPE_MOTION) << " motions\n";
}

const VerbArea kDebugReplay("Replay with pausing",
                            {
                                {"replay", "OPERATION",
                                 "replay the operation's tool path with pausing on, stopping in \"Replay Path\" after "
                                 "each display but the first (ok goes on, cancel ends the replay)",
                                 1, 1, replay},
                            });

}  // namespace
}  // namespace demo
