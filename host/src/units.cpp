/*
 * Answers inch for an inch part and metric for everything else.
 */
#include "host/units.hpp"

int UNIT_ask_system() { return PART_ask_units() == PART_UNITS_INCH ? UNIT_SYSTEM_INCH : UNIT_SYSTEM_METRIC; }
