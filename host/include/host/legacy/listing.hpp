// The legacy modules' listing routines, over the listing window
// (host/toolkit/listing.hpp).
//
// g510(status): opens the listing for a legacy listing; status 0 open, 2
//   refused (nothing opened; the caller lists nothing). Opens nest.
// g512(text, length, stop): writes one line of `length` characters (0: an
//   empty line; the line ends early at a NUL). Lines follow the window's
//   buffering. stop is 0, or 1 when the user stopped the listing: the line is
//   not written and the caller ends its listing. A negative length, or text
//   missing for a positive one, writes nothing (noted in the host's log).
// g511(): closes a listing that g510 opened; the stop ends with it. Without
//   one open it changes nothing (noted).
// g513(answer): for a listing on a device its caller opened and closes
//   itself (BASE_LISTWIN_open_device, whose answer it takes): the buffered
//   lines are written and a stop the user raised ends; answer 1 (the window
//   was opened for this listing) also marks where the listing starts.
#pragma once

void g510(int* status);
void g511();
void g512(const char* text, const int* length, int* stop);
void g513(const int* answer);

// l9300(bits): lists the names of the working directory's entries, sorted,
//   in a legacy listing; with bit 4 of the first word set only regular
//   files. A directory that cannot be read lists nothing.
void l9300(const int bits[16]);

inline constexpr int LISTING_OPEN = 0;
inline constexpr int LISTING_REFUSED = 2;

namespace host {

// Host side: whether g510 refuses the listing (the window cannot be had).
void set_listing_refused(bool refused);
// Host side: the user stops the listing once `lines` more lines are written
// (0: at the next line). The stop lasts until the listing ends (g511, g513).
void stop_listing_after(int lines);
// Legacy listings g510 opened and g511 has not closed.
int legacy_listings_open();

}  // namespace host
