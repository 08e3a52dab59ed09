// The CAM core's records of its parameter objects in the undo log
// (host/cam/undo.hpp): an attribute's old value kept as an action the object
// owns, and the object's records dropped when it goes away.
#pragma once

#include "host/cam/param_fwd.hpp"

// Records the old state of an attribute before a change (called by PARAM).
void UNDO_log_attribute(ZQS::PARAM* param, int index);
// Drops the records of an object that goes away, and the actions it owns.
void UNDO_forget_object(const ZQS::PARAM* param);
