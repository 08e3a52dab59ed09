// An MF list of the CAM core held for a scope: deleted on every way out,
// unwinding included.
#pragma once

#include <memory>

#include "host/cam/mf_list.hpp"

namespace platform {

struct MfListDeleter {
  void operator()(RING_header_s* list) const { MF_delete_mf_list(list); }
};
using MfListPtr = std::unique_ptr<RING_header_s, MfListDeleter>;
inline MfListPtr make_mf_list() { return MfListPtr(MF_create_mf_list()); }

}  // namespace platform
