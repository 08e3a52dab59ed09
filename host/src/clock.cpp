/*
 * Formats seconds since the epoch as a UTC date and time: 86400 gives "02-Jan-1970 00:00". Zero,
 * or a moment gmtime_r cannot convert, gives an empty string.
 */
#include "host/clock.hpp"

#include <cstdio>
#include <ctime>

std::string CLOCK_ask_date_string(std::int64_t seconds) {
  if (seconds == 0) return {};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t moment = static_cast<std::time_t>(seconds);
  std::tm utc{};
  if (!gmtime_r(&moment, &utc)) return {};
  char text[40];
  std::snprintf(text, sizeof text, "%02d-%s-%04d %02d:%02d", utc.tm_mday, kMonths[utc.tm_mon], utc.tm_year + 1900,
                utc.tm_hour, utc.tm_min);
  return text;
}
