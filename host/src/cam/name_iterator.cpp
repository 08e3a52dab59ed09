/*
 * Finds the tags of objects by type and name, all in the constructor, and hands them out one by
 * one through Next(). Changes made after construction are therefore not seen.
 */
#include "host/cam/name_iterator.hpp"

#include <stdexcept>
#include <utility>

#include "host/cam/operation.hpp"
#include "host/cam/param.hpp"
#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "host/geom/layouts.hpp"

namespace {
struct NameIteration {
  std::string failure;
};
NameIteration& iteration() { return host::context().slot<NameIteration>(); }
}  // namespace

namespace ZQS::Part {

UserNameIterator::UserNameIterator(int type, std::string name) {
  if (!iteration().failure.empty()) {
    // Emptied before the throw, so a failure set by fail_name_iteration hits one iterator and the
    // next works again.
    const std::string text = std::exchange(iteration().failure, {});
    throw std::runtime_error(text);
  }
  if (type == VIEW_OBJECT_TYPE || type == LAYOUT_OBJECT_TYPE) {
    if (const tag_t tag = host::geom::find_display_object(type, name)) tags_.push_back(tag);
    return;
  }
  SETUP* setup = SETUP_ask_current_setup();
  if (type != CAM_NAME_TYPE_OPERATION || !setup || name.empty()) return;
  // The comparison heeds letter case, unlike the name index, and several operations may match.
  for (PARAM* object : setup->objects())
    if (setup->holds(object) && OPR_is_operation(object) && object->name() == name) tags_.push_back(object->GetTag());
}

// Past the last tag it keeps returning 0.
std::uint32_t UserNameIterator::Next() { return at_ < tags_.size() ? tags_[at_++] : 0; }

}  // namespace ZQS::Part

namespace host::cam {
void fail_name_iteration(const std::string& text) { iteration().failure = text; }
}  // namespace host::cam
