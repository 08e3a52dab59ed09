/*
 * Keeps the navigator's selected objects in the host context; setting replaces the whole list, and
 * the reader gets a reference to it, not a copy.
 */
#include "host/cam/navigator_selection.hpp"

#include "host/context.hpp"

namespace {

struct NavigatorSelection {
  std::vector<ZQS::PARAM*> objects;
};

NavigatorSelection& selection() { return host::context().slot<NavigatorSelection>(); }

}  // namespace

namespace host::cam {

void set_navigator_selection(std::vector<ZQS::PARAM*> objects) { selection().objects = std::move(objects); }
const std::vector<ZQS::PARAM*>& navigator_selection() { return selection().objects; }

}  // namespace host::cam
