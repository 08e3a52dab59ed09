// The set of tags kept in one array (host/open_set.hpp): thousands of
// selected or highlighted objects stay a few contiguous kilobytes, and a
// membership test reads one short run of slots.
#pragma once

#include <cstddef>

#include "host/geom/part.hpp"
#include "host/open_set.hpp"

namespace host {

using TagHome = WordHome;

using TagSet = OpenSet<tag_t, TagHome>;

}  // namespace host
