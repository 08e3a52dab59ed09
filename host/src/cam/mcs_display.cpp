#include "host/cam/mcs_display.hpp"

#include "host/context.hpp"

namespace {

struct McsDisplay {
  bool shown = false;
  int removals = 0;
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
