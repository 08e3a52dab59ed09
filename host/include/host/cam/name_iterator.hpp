// The work part's iterator over its objects of one type by user name, as
// the CAM core offers it: type 100 iterates the operations of the current
// setup that carry the name (compared as written), in the order made;
// types 60 and 61 find the work part's view or layout of that name
// (host/geom/layouts.hpp) through its name index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int CAM_NAME_TYPE_OPERATION = 100;

namespace ZQS::Part {

class UserNameIterator {
 public:
  // Collects the objects when made; another type finds nothing. Raises the
  // standard exception the host set (host::cam::fail_name_iteration).
  UserNameIterator(int type, std::string name);
  // The next object's tag; 0 at the end.
  std::uint32_t Next();

 private:
  std::vector<std::uint32_t> tags_;
  std::size_t at_ = 0;
};

}  // namespace ZQS::Part

namespace host::cam {
// Host side: the next iterator made raises std::runtime_error with the text
// ("" stops that).
void fail_name_iteration(const std::string& text);
}  // namespace host::cam
