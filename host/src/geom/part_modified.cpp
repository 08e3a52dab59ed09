/*
 * Keeps two independent sets of part tags in a context slot, one for modified parts and one for
 * transient modifications, so a part may be in both, and answers queries by testing membership.
 */
#include "host/geom/part_modified.hpp"

#include <set>

#include "host/context.hpp"

namespace host::geom {
namespace {
struct ModifiedState {
  std::set<tag_t> modified;
  std::set<tag_t> transient;
  int transient_sets = 0;
};
ModifiedState& modified_state() { return context().slot<ModifiedState>(); }
}  // namespace

void set_part_modified(tag_t part, bool modified) {
  if (modified)
    modified_state().modified.insert(part);
  else
    modified_state().modified.erase(part);
}

int transient_mod_sets() { return modified_state().transient_sets; }

}  // namespace host::geom

bool PART_ask_modified(tag_t part) { return host::geom::modified_state().modified.count(part) != 0; }
bool PART_ask_transient_mod(tag_t part) { return host::geom::modified_state().transient.count(part) != 0; }

void PART_set_transient_mod(tag_t part) {
  if (part == NULL_TAG) return;
  host::geom::modified_state().transient.insert(part);
  // Counts each call with a real tag, even for a part already in the set, and clearing never
  // lowers it.
  ++host::geom::modified_state().transient_sets;
}

void PART_clear_transient_mod(tag_t part) { host::geom::modified_state().transient.erase(part); }
