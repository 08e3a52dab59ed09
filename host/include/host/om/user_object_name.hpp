// The name a user knows an object by (a CAM object's name in the navigator).
#pragma once

#include <cstdint>
#include <string>

namespace ZQS::OM {
struct UserObjectName {
  // The user name of the object of the tag; "" for no object or one without a name.
  static std::string Get(std::uint32_t tag);
};
}  // namespace ZQS::OM
