// Inside the host: what the part library and the interop layer share.
#pragma once

#include <string>

namespace host::interop {
// Whether a file to be read as a part exists: a file of the disk, or a part
// the active PDM session holds ("@DB/..." specs).
bool foreign_source_exists(const std::string& name);
}  // namespace host::interop
