/*
 * Finds an object's name by its tag, or an empty string if none.
 */
#include "host/om/user_object_name.hpp"

#include "host/cam/object_ids.hpp"
#include "host/cam/param.hpp"

std::string ZQS::OM::UserObjectName::Get(std::uint32_t tag) {
  const ZQS::PARAM* object = CSO_ask_object_of_tag(tag);
  return object ? object->name() : std::string();
}
