// The toolkit's search along a chain of connected curves, one curve at a
// time: a selection context loads its filter from the legacy settings and
// asks for the curve connected at the current end. The curve ends are held
// in an index built once per context (freed with the context's list), so
// each step costs a look-up, not a walk over the part.
#pragma once

#include <vector>

#include "host/geom/part.hpp"

struct GIT_context_s;

// The filter of the legacy selection settings: curves (lines, arcs and the
// edges of solids).
void SEL_load_filter_from_common(GIT_context_s* context);
// The next curve of the chain: a curve the context's filter takes, not the
// current one and not visited yet by this context's walk, with an end
// within `tolerance` of `position` (when none, within `distance` when that
// is larger: a gap jumped). Of several, the one that goes on most nearly in
// `direction` (work coordinates), then the lowest tag. Answers the curve
// (NULL_TAG when none); `position` and `direction` become its far end and
// the direction leaving it there, `numbers` its parameter range, and
// `state` 1 for a touching end, 4 for a gap jumped, 0 when none was found
// (position and direction then left as they are). A `state` of 2 on entry
// starts a new walk: the curves visited are forgotten. `option` is passed
// on as given.
tag_t sel_ftn_next_in_chain(GIT_context_s* context, int option, double tolerance, double distance, tag_t current,
                            double position[3], double direction[3], int* state, double numbers[2]);
// Frees the context's chaining list and index without a message.
void SEL_free_list_quietly(GIT_context_s* context);

namespace host {
// Host side: the contexts whose filter was loaded from the legacy settings
// and that still hold a chaining list, and the options passed on.
int chain_search_lists_held();
const std::vector<int>& chain_search_options();
}  // namespace host
