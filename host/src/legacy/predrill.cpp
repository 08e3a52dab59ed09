/*
 * Shows and lists the predrill points kept in a work file. predrill_points reads the file afresh
 * on each call, prd21 draws each point with gt502, and prd22 writes them as numbered lines to the
 * listing. Both also count their calls in a context slot, which predrill_displays and
 * predrill_listings read back.
 */
#include "host/legacy/predrill.hpp"

#include <cstdint>
#include <cstdio>
#include <string>

#include "host/context.hpp"
#include "host/legacy/displays.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/work_files.hpp"

namespace host::legacy {
namespace {

constexpr const char* kPredrillFile = "PREDRL  ";
constexpr int kHeaderWords = 5;

struct PredrillRecord {
  int displays = 0;
  int listings = 0;
};
PredrillRecord& record() { return context().slot<PredrillRecord>(); }

}  // namespace

// Never reports an error: a file that cannot be opened or a header that cannot be read gives an
// empty list.
std::vector<std::array<double, 3>> predrill_points() {
  std::vector<std::array<double, 3>> points;
  int channel = 0, status = WF_OK;
  wf142(kPredrillFile, &channel, &status);
  if (status != WF_OK) return points;
  wf243(&channel, &status);
  std::int32_t header[kHeaderWords] = {};
  int size = kHeaderWords, count = 0;
  WF_read_record(&channel, header, &size, &count, &status);
  // A header longer than five words is accepted, since just its first two words are used.
  if (status != WF_OK && status != WF_RECORD_TOO_LONG) return points;
  // The two counts are added as long long, because their sum could overflow 32 bits. A header
  // starting 3, 2 asks for five points; fewer than two words, or a negative sum, asks for none.
  const long long wanted = count >= 2 ? static_cast<long long>(header[0]) + header[1] : 0;
  for (long long i = 0; i < wanted; ++i) {
    std::array<double, 3> p{};
    int three = 3, read = 0;
    WF_read_doubles(&channel, p.data(), &three, &read, &status);
    // A failed or short read ends the loop, and the points read so far are still returned.
    if (status != WF_OK || read != 3) break;
    points.push_back(p);
  }
  return points;
}

int predrill_displays() { return record().displays; }
int predrill_listings() { return record().listings; }

}  // namespace host::legacy

void prd21() {
  ++host::legacy::record().displays;
  const int colour = -1, kind = 1, view = -1;
  for (const auto& p : host::legacy::predrill_points()) gt502(&colour, p.data(), &kind, &view);
}

// The call is counted before anything can return, so an empty file or a listing that does not open
// still counts. Without points no listing is opened.
void prd22() {
  ++host::legacy::record().listings;
  const auto points = host::legacy::predrill_points();
  if (points.empty()) return;
  int status = LISTING_OPEN;
  g510(&status);
  if (status != LISTING_OPEN) return;
  int stop = 0;
  const std::string head = "Predrill Points";
  int length = static_cast<int>(head.size());
  g512(head.c_str(), &length, &stop);
  // A nonzero stop from g512 ends the output early, even right after the heading; g511 still runs
  // afterwards.
  for (std::size_t i = 0; i < points.size() && stop == 0; ++i) {
    char line[128];
    length = std::snprintf(line, sizeof line, "%4zu  X %12.4f  Y %12.4f  Z %12.4f", i + 1, points[i][0], points[i][1],
                           points[i][2]);
    g512(line, &length, &stop);
  }
  g511();
}
