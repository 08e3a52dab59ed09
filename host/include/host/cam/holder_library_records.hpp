// Temporary: removed when the holder library interpreters and their holder records land.
// The holder library's records as the holder dialogs need them: one list per
// unit system, each record a library reference with the holder's
// description, offset and sections (taper angles in degrees).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "host/context.hpp"

struct HLIB_section_s {
  double diameter = 0.0;
  double length = 0.0;
  double taper_angle = 0.0;  // degrees
  double corner_radius = 0.0;
  bool operator==(const HLIB_section_s&) const = default;
};

struct HLIB_record_s {
  std::string libref;
  std::string description;
  double offset = 0.0;
  std::vector<HLIB_section_s> sections;
};

namespace host::cam {
struct HolderLibrary {
  std::vector<HLIB_record_s> metric;
  std::vector<HLIB_record_s> inch;
};
// Host side: the records of this context's holder library.
inline std::vector<HLIB_record_s>& holder_library_records(bool inch) {
  HolderLibrary& library = host::context().slot<HolderLibrary>();
  return inch ? library.inch : library.metric;
}
}  // namespace host::cam

// The record of a reference in the library of the unit system; null for none.
inline HLIB_record_s* HLIB_find_record(const std::string& libref, bool inch) {
  auto& records = host::cam::holder_library_records(inch);
  auto it = std::find_if(records.begin(), records.end(), [&](const HLIB_record_s& r) { return r.libref == libref; });
  return it == records.end() ? nullptr : &*it;
}

// Writes the record: it replaces the record of its reference, or is added.
inline void HLIB_write_record(const HLIB_record_s& record, bool inch) {
  if (HLIB_record_s* old = HLIB_find_record(record.libref, inch)) {
    *old = record;
    return;
  }
  host::cam::holder_library_records(inch).push_back(record);
}

// A reference that neither library holds: "HLD" and a number from 1.
inline std::string HLIB_new_libref() {
  for (int n = 1;; ++n) {
    std::string libref = "HLD" + std::to_string(n);
    if (!HLIB_find_record(libref, false) && !HLIB_find_record(libref, true)) return libref;
  }
}
