// The journalled interface "CAM.Tool" (looked up by name,
// ZQS::JAM::ClassInitializer, host/journal.hpp): the operations of the CAM
// core on one tool. A call through the journalled lookup writes one journal
// line after it succeeded.
#pragma once

#include "host/geom/part.hpp"
#include "host/journal.hpp"

// A holder reference the holder database of the work part's units does not
// have, and a holder record with a value that is no number where a number
// belongs (ERROR_decode gives their texts).
inline constexpr int HOLDER_kNotInLibrary = 1270016;
inline constexpr int HOLDER_kBadRecord = 1270017;

namespace ZQS::JAM {

class Tool : public Interface {
 public:
  // Gives the tool the holder of the library reference, read from the
  // holder database of the work part's units (host/cam/holder_library.hpp):
  // a section holder replaces the tool's sections (attribute 1062, bottom
  // first), its offset (1049) and its reference (1063), and `retrieved` is
  // set true. A holder of another kind (a turning holder) is not taken by
  // a tool: nothing changes and `retrieved` is set false. An unknown tool
  // tag, an empty reference or one that database does not have
  // (HOLDER_kNotInLibrary), units without library directory or a record
  // that cannot be read (HOLDER_kBadRecord) raise host::Error and change
  // nothing.
  virtual void RetrieveHolder(tag_t tool, const char* libref, bool* retrieved);
};

}  // namespace ZQS::JAM
