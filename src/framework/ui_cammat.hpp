// Choice of a material record from the CAM session's material libraries.
#pragma once

// The library reference of the tool-material record the user chose, as a new
// string that the caller frees with SM_free; null when no record was chosen
// or the library could not be read (the error is shown).
char* UI_CAMMAT_get_cutter_libref();
// The same for a part-material record.
char* UI_CAMMAT_get_part_libref();
