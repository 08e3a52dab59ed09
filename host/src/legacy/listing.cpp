/*
 * Writes text lines to the toolkit's listing window and keeps, for the host context, whether
 * listings are refused, how many are open and whether a user stop is pending. g510 opens a
 * listing, g512 writes one line per call and reports the stop, and g511 closes. l9300 runs that
 * whole sequence to list the sorted names in the current directory.
 */
#include "host/legacy/listing.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/context.hpp"
#include "host/error.hpp"
#include "host/toolkit/listing.hpp"

namespace {

struct LegacyListing {
  bool refused = false;
  int open = 0;         // listings g510 opened
  int stop_after = -1;  // lines still written before the user's stop; -1 none raised
};

LegacyListing& listing() { return host::context().slot<LegacyListing>(); }

void listing_note(const std::string& text) { ERROR_note(__FILE__, __LINE__, text); }

}  // namespace

void g510(int* status) {
  LegacyListing& l = listing();
  if (l.refused) {
    if (status) *status = LISTING_REFUSED;
    return;
  }
  BASE_LISTWIN_open_device();
  ++l.open;
  if (status) *status = LISTING_OPEN;
}

void g511() {
  LegacyListing& l = listing();
  if (l.open == 0) {
    listing_note("g511: no listing is open; nothing is closed");
    return;
  }
  --l.open;
  l.stop_after = -1;
  BASE_LISTWIN_close_device();
}

void g512(const char* text, const int* length, int* stop) {
  if (stop) *stop = 0;
  const int count = length ? *length : -1;
  if (count < 0 || (count > 0 && !text)) {
    listing_note("g512: a line of length " + std::to_string(count) + (text ? "" : " without text") + " is not written");
    return;
  }
  LegacyListing& l = listing();
  // With stop_after at 2, two lines are written and the third call sets stop to 1 instead of
  // writing. Later calls do the same until the count is reset, as g511 and g513 do.
  if (l.stop_after == 0) {
    if (stop) *stop = 1;
    return;
  }
  if (l.stop_after > 0) --l.stop_after;
  listUIaddLine(count == 0 ? std::string_view() : std::string_view(text, strnlen(text, static_cast<std::size_t>(count))));
}

void g513(const int* answer) {
  listing().stop_after = -1;
  LISTUI_flush_text();
  if (answer && *answer == 1) LISTUI_scroll_up();
}

namespace host {

void set_listing_refused(bool refused) { listing().refused = refused; }
// A negative count becomes 0, because -1 would mean that no stop is raised.
void stop_listing_after(int lines) { listing().stop_after = lines < 0 ? 0 : lines; }
int legacy_listings_open() { return listing().open; }

}  // namespace host

void l9300(const int bits[16]) {
  namespace fs = std::filesystem;
  // Bit 4 of the first word limits the list to regular files: a word of 16 does so, 15 does not.
  const bool files_only = bits && ((bits[0] >> 4) & 1) == 1;
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(fs::current_path(ec), ec), end; !ec && it != end; it.increment(ec)) {
    if (files_only && !it->is_regular_file(ec)) continue;
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  int status = 0;
  g510(&status);
  if (status == LISTING_REFUSED) return;
  for (const std::string& name : names) {
    const int length = static_cast<int>(name.size());
    int stop = 0;
    g512(name.c_str(), &length, &stop);
    // A stop leaves only the loop, so g511 still balances the open.
    if (stop == 1) break;
  }
  g511();
}
