// The parameter demonstration of the demo host: status items over a small
// group tree, a method group and two operations below it.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <utility>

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

// Runs the items (id, label) over the object in a dialog of their own (its
// pool named `pool_name`), deleted again on every way out: the operation
// dialog class for an operation, a parameter dialog otherwise. Answers the
// dialog's answer.
int run_item_dialog(ZQS::PARAM* object, std::span<const std::pair<int, const char*>> items, const char* pool_name,
                    const char* title, const char* cue);

// Edits the group, then each operation; prints the tree before and after.
// Answers the process exit code.
int run_param_demonstration(std::ostream& out);

}  // namespace demo
