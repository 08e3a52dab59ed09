// The cut-method library of a part: a record picked from the session's
// cut-method library (its library reference) is retrieved into the part as
// a cut-method object, named after the record's second text (its reference
// when it has none).
#pragma once

#include "host/geom/part.hpp"

class LIB_interpreter_s;

namespace ZQS {

class PARAM;

class CUTMTHD_lib {
 public:
  explicit CUTMTHD_lib(tag_t part) : part_(part) {}
  tag_t part() const { return part_; }
  // The part's cut-method object of the record with that library reference,
  // read through the library context (the cut-method library interpreter);
  // made in the part when it has none of that name yet. Null without a
  // context, a reference or a record of it, and when the host made the
  // retrieve fail. `name` and `flags` are the core's retrieve options (an
  // empty name and 0: the record's own name).
  PARAM* retrieve(LIB_interpreter_s* context, const char* libref, const char* name, int flags);

 private:
  tag_t part_;
};

class CUTMTHD_libFactory {
 public:
  // The cut-method library of the part, without retrieving anything yet;
  // null for NULL_TAG. The part keeps it.
  static CUTMTHD_lib* no_retrieve(tag_t part);
};

}  // namespace ZQS

namespace host::cam {
// Host side: the next retrieves of cut methods find nothing (a record the
// part cannot take); false lets them succeed again.
void fail_cut_method_retrieve(bool fail);
// The work part's cut-method object of that name; null when none was made.
ZQS::PARAM* find_cut_method_object(const std::string& name);
}  // namespace host::cam
