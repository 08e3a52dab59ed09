// The toolkit's convenience inside the stand-ins around the listing window:
// the listing device open for a scope. Private to the host (its sources and
// its own tests); the library has its own in src/platform.
#pragma once

#include "host/toolkit/listing.hpp"

namespace host {

// The listing device open for a scope: closed again on every way out.
class ListingDevice {
 public:
  ListingDevice() { BASE_LISTWIN_open_device(); }
  ~ListingDevice() { BASE_LISTWIN_close_device(); }
  ListingDevice(const ListingDevice&) = delete;
  ListingDevice& operator=(const ListingDevice&) = delete;
};

}  // namespace host
