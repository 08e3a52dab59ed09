#include "host/units.hpp"

#include "host/context.hpp"

namespace {

struct Units {
  int system = UNIT_SYSTEM_METRIC;
  int part = PART_UNITS_MM;
};

Units& units() { return host::context().slot<Units>(); }

}  // namespace

int UNIT_ask_system() { return units().system; }
int PART_ask_units() { return units().part; }

namespace host {

void set_unit_system(int system) { units().system = system; }
void set_part_units(int part) { units().part = part; }

}  // namespace host
