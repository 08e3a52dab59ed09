// Choice of a cut-method library record for an object.
#pragma once

#include <optional>
#include <string>

#include "host/cam/param_fwd.hpp"

// The machine mode whose records are offered: by the machining mode of a
// method group, "ALL" for any other object.
const char* UI_CUTMTHD_machine_mode(const ZQS::PARAM* object);

// The library reference of the record the user chose; nothing when no record
// was chosen or the library could not be read (the error is shown).
std::optional<std::string> UI_CUTMTHD_lib(ZQS::PARAM* object);
