// The host's own packing of the name records of the "MDFIL" work file
// (host/legacy/work_files.hpp). Private to the host (its sources and its own
// tests); the library has its own in src/platform.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/legacy/work_files.hpp"

namespace host {

// An "MDFIL" record: tag, kind, name length and the name's characters (cut
// to 60), packed four to a word, the rest zero.
std::array<std::int32_t, kNameRecordWords> legacy_name_record(int tag, int kind, std::string_view name);
// The name of such a record (its stored length, bounded to 60).
std::string legacy_record_name(const std::array<std::int32_t, kNameRecordWords>& record);

}  // namespace host
