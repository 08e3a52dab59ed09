// Product and manufacturing information (dimensions, tolerances, notes) of
// the part, as objects under tags of their own.
#pragma once

#include <cstdint>
#include <string>

// Whether the tag names a PMI object.
bool PMI_is_pmi(std::uint32_t tag);

namespace host::cam {
// Host side: a new PMI object of the work part; answers its tag.
std::uint32_t create_pmi(const std::string& name);
}  // namespace host::cam
