// The part-material library of a part: a record picked from the session's
// part-material library (its library reference) is retrieved into the part
// as a material object, named after the record's material name.
#pragma once

#include "host/geom/part.hpp"

class LIB_interpreter_s;

namespace ZQS {

class PARAM;

class CAMMAT_part_lib {
 public:
  explicit CAMMAT_part_lib(tag_t part) : part_(part) {}
  tag_t part() const { return part_; }
  // The part's material object of the record with that library reference,
  // read through the library context (the session's part-material library
  // interpreter); made in the part when it has none of that name yet. Null
  // without a context, a reference or a record of it. `name` and `flags` are
  // the core's retrieve options (an empty name and 0: the record's own name).
  PARAM* retrieve(LIB_interpreter_s* context, const char* libref, const char* name, int flags);

 private:
  tag_t part_;
};

class CAMMAT_part_libFactory {
 public:
  // The part-material library of the part, without retrieving anything yet;
  // null for NULL_TAG. The part keeps it.
  static CAMMAT_part_lib* no_retrieve(tag_t part);
};

}  // namespace ZQS

// The part the user works on (PART_ask_work_part under the context's name).
tag_t CONTEXT_ask_work_part();
