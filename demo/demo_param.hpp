// The parameter demonstration of the demo host: status items over a small
// group tree, a method group and two operations below it.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "host/cam/param_fwd.hpp"

namespace demo {

// A field of a parameter object that the demo host's dialogs edit.
struct ParamField {
  const char* label;
  int attribute;
  bool integer;  // an integer, else a real
};

// Edits the object's fields in one dialog: status items where the object
// can inherit, plain fields where it cannot. On OK the values go back where
// the object holds its own. Answers the dialog's answer.
int edit_param_fields(ZQS::PARAM& object, const std::string& title, std::span<const ParamField> fields);

// Edits the group, then each operation; prints the tree before and after.
// Answers the process exit code.
int run_param_demonstration(std::ostream& out);

}  // namespace demo
