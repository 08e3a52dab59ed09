#include "host/cam/mcs_display.hpp"

#include "host/context.hpp"

namespace {

struct McsDisplay {
  bool shown = false;
  int removals = 0;
  bool active = true;
  int default_displays = 0;
};

McsDisplay& display() { return host::context().slot<McsDisplay>(); }

}  // namespace

void MCS_show_display() { display().shown = true; }

void MCS_remove_display() {
  display().shown = false;
  ++display().removals;
}

bool MCS_ask_display_shown() { return display().shown; }
int MCS_ask_remove_count() { return display().removals; }

void MCS_set_display_active(bool active) { display().active = active; }
bool MCS_ask_display_active() { return display().active; }

void MCS_default_display() {
  McsDisplay& d = display();
  d.shown = d.active;
  ++d.default_displays;
}

int MCS_ask_default_display_count() { return display().default_displays; }
