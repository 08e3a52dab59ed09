// The name records of the legacy modules' "MDFIL" work file made and read:
// tag, kind, name length and the name's characters packed four to a word.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/legacy/work_files.hpp"

namespace platform {

using NameRecord = std::array<std::int32_t, host::kNameRecordWords>;

// The record of a name (cut to its 60 characters), the rest zero.
NameRecord legacy_name_record(int tag, int kind, std::string_view name);
// The name a record holds: its stored length, bounded to 60 (none below 0).
std::string legacy_record_name(const NameRecord& record);

}  // namespace platform
