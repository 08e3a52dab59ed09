// A full text dump of a setup for tests that compare the model before and
// after a change (an edit followed by undo must give the same text): each
// view's tree with positions and expanded flags, the clipboard's state, and
// every object held with its class, name, inheritance parent, edit status,
// and own attribute values (which also fix the inheritance state of every
// attribute).
#pragma once

#include <string>

struct SETUP;

namespace host::testing {

std::string dump_setup(const SETUP& setup);

}  // namespace host::testing
