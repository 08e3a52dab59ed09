/*
 * Keeps one dialog preference, the number of decimal places, in a context slot, where it reads -1
 * until set.
 */
#include "host/context.hpp"
#include "host/geom/part.hpp"

namespace {
struct PartPrefs {
  int decimals = -1;
};
PartPrefs& prefs() { return host::context().slot<PartPrefs>(); }
}  // namespace

int JAX_PART_USER_INTERFACE_PREFS_get_dialog_box_decimal_places() { return prefs().decimals; }

namespace host::geom {
void set_dialog_box_decimal_places(int places) { prefs().decimals = places; }
}  // namespace host::geom
