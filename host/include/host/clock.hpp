// The clock service of the host: dates as the host writes them.
#pragma once

#include <cstdint>
#include <string>

// The date and time of a moment given in seconds since 1970 (UTC), as
// "14-Mar-2024 09:30"; empty for 0 (no date).
std::string CLOCK_ask_date_string(std::int64_t seconds);
