// The demo's private copies of the sample machining-data libraries (made on
// first use, given to the session as its library files, removed when the
// demo ends): the machining-data verbs edit them and Reset from Table reads them.
#pragma once

#include <filesystem>

namespace demo {
const std::filesystem::path& sample_data_library_copies();
}  // namespace demo
