// The builders the core makes for changing existing tool paths (divide,
// divide by holder collision, tilt of the tool axis). The journalled setup
// operations (host/cam/setup_journal.hpp) hand them to these hooks, which
// the builders' own module fills; without a hook the core makes no builder.
#pragma once

#include <functional>
#include <vector>

#include "host/cam/object_ids.hpp"
#include "host/geom/part.hpp"

namespace host::cam {

enum class PathBuilderKind { Divide, Split, Tilt };

struct PathBuilderHooks {
  // Makes a builder for the operations; answers its tag (0: none).
  std::function<tag_t(PathBuilderKind, const std::vector<PARAM*>&)> create;
  // Applies the builder to the operations; answers its status.
  std::function<int(PathBuilderKind, const std::vector<PARAM*>&, tag_t builder)> apply;
};
PathBuilderHooks& path_builder_hooks();

}  // namespace host::cam
