// The CAM core's records in the undo log (host/cam/undo.hpp): an attribute of
// a parameter object is recorded as an action the object owns, which puts the
// value it held back. The log itself stands below the CAM core and knows
// owners only by address.
#include "host/cam/param_undo.hpp"

#include <utility>

#include "host/cam/param.hpp"
#include "host/cam/undo.hpp"

void UNDO_log_attribute(ZQS::PARAM* param, int index) {
  if (!UNDO_is_recording()) return;
  // monostate: the object held no value of its own
  UNDO_log_action(param, [param, index, before = param->own_value(index)] {
    param->restore_own_value(index, before);
  });
}

void UNDO_forget_object(const ZQS::PARAM* param) { UNDO_forget_owner(param); }
