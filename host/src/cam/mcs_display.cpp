/*
 * Records the display state of the MCS and RCS in the host context without drawing anything. The
 * update functions name the system, and separate calls switch the shown flags, so naming a system
 * does not show it. The MCS side also counts removals and default displays and keeps a history of
 * updates.
 */
#include "host/cam/mcs_display.hpp"

#include "host/context.hpp"

namespace {

struct McsDisplay {
  bool shown = false;
  int removals = 0;
  bool active = true;
  int default_displays = 0;
  unsigned int system = 0;
  std::vector<unsigned int> updates;
  bool forced = false;
  unsigned int rcs_system = 0;
  bool rcs_shown = false;
};

McsDisplay& display() { return host::context().slot<McsDisplay>(); }

}  // namespace

void MCS_show_display() { display().shown = true; }

void MCS_remove_display() {
  display().shown = false;
  // Counts calls, including those made while nothing is shown.
  ++display().removals;
}

bool MCS_ask_display_shown() { return display().shown; }
int MCS_ask_remove_count() { return display().removals; }

void MCS_set_display_active(bool active) { display().active = active; }
bool MCS_ask_display_active() { return display().active; }

void MCS_default_display() {
  McsDisplay& d = display();
  // An inactive display ends up hidden, even if it was shown before, and the call is still
  // counted.
  d.shown = d.active;
  ++d.default_displays;
}

int MCS_ask_default_display_count() { return display().default_displays; }

void MCS_update(unsigned int csys) {
  display().system = csys;
  display().updates.push_back(csys);
}
// Refers to the live list, which grows with each MCS_update and keeps repeats.
const std::vector<unsigned int>& MCS_ask_update_history() { return display().updates; }
unsigned int MCS_ask_displayed_system() { return display().system; }
void MCS_set_force_display(bool on) { display().forced = on; }
bool MCS_ask_force_display() { return display().forced; }

void RCS_update(unsigned int csys) { display().rcs_system = csys; }
unsigned int RCS_ask_displayed_system() { return display().rcs_system; }
// Needs RCS_update first: while the system is 0 the RCS stays hidden.
void RCS_default_display() { display().rcs_shown = display().rcs_system != 0; }
void RCS_remove_display() { display().rcs_shown = false; }
bool RCS_ask_display_shown() { return display().rcs_shown; }
