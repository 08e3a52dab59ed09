// Inside the legacy layer: the status word its routines answer through, when
// the caller passed one.
#pragma once

namespace host::legacy {

inline void set_status(int* status, int value) {
  if (status) *status = value;
}

}  // namespace host::legacy
