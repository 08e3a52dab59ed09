/*
 * Packs a name behind three header words and reads it back, bounding the length both ways.
 */
#include "platform/name_record.hpp"

#include <algorithm>
#include <cstring>

namespace platform {

NameRecord legacy_name_record(int tag, int kind, std::string_view name) {
  NameRecord record{};
  const std::size_t length = std::min(name.size(), static_cast<std::size_t>(host::kNameRecordCharacters));
  record[0] = tag;
  record[1] = kind;
  record[2] = static_cast<std::int32_t>(length);
  std::memcpy(&record[3], name.data(), length);
  return record;
}

std::string legacy_record_name(const NameRecord& record) {
  // A stored length of -5 reads as an empty name and 75 as 60 characters, keeping the read inside
  // the record.
  const std::size_t length = static_cast<std::size_t>(std::clamp(record[2], 0, host::kNameRecordCharacters));
  return std::string(reinterpret_cast<const char*>(&record[3]), length);
}

}  // namespace platform
