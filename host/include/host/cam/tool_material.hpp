// The work part's tool-material library object: it retrieves a record of
// the tool-material library by its library reference, through the CAM
// session's library interpreter, into a material object of the work part
// (class CAM_CLASS_TOOL_MATERIAL, named after the record's material code).
// A tool holds its material object's tag in PARAM_ATT_TOOL_MATERIAL_OBJECT.
#pragma once

#include <cstdint>
#include <string>

#include "host/cam/param_fwd.hpp"

class LIB_interpreter_s;

constexpr int PARAM_ATT_TOOL_MATERIAL_OBJECT = 4001;

namespace ZQS {

using Tag = std::uint32_t;

class CAMMAT_cutter_lib {
 public:
  // The tag of the material object of the record with that reference (made
  // on its first retrieval, the same object afterwards); 0 when the
  // interpreter is null or its library holds no such record. Errors of the
  // library (an unreadable database) pass as host::Error.
  Tag retrieve(LIB_interpreter_s* interpreter, const std::string& reference);
  // Host side: how many retrievals were asked.
  int retrievals() const { return retrievals_; }

 private:
  int retrievals_ = 0;
};

class CAMMAT_cutter_libFactory {
 public:
  // The work part's library object, without retrieving anything.
  static CAMMAT_cutter_lib* no_retrieve();
};

}  // namespace ZQS
