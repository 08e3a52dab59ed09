// The sample session's libraries: every interpreter of a CAM session opened,
// the tool-material and part-material libraries reading the record files of
// host/testing/libraries, the tool library answering through the sample
// definition there. Used by tests and the demo host alike.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

class ZID_arssion;

namespace host::testing {

// The directory of the sample record files.
std::string sample_library_dir();
// Opens the session's set-up template interpreter and its thirteen library
// interpreters; the material ones read "tool_materials.dat" and
// "part_materials.dat" of the sample directory; the tool and holder ones,
// with the tracking-point interpreter, get the tool library procedures.
void open_sample_libraries(const ZID_arssion* session);
// Opens the session's tool, holder and tracking-point interpreters over the
// tool-library directories and runs the sample tool library's definition
// ("tool_library.tcl" of the sample directory) in the tool interpreter.
void open_sample_tool_library(const ZID_arssion* session);

// The six machining-data libraries: the sample files "mcd_*.dat" copied
// into `directory` (made when missing; copies there are replaced) and given
// to the session as its library files, so that storing them changes only
// the copies.
void use_sample_data_libraries(const std::filesystem::path& directory);
// The six machining-data libraries written from `texts` (one a library, in
// the order of the library kinds: machining data, cut methods, tool
// materials, part materials, machines, tool machining data) as the files
// "0.dat" to "5.dat" in `directory` (made when missing) and given to the
// session as its library files; answers the six files in that order.
std::vector<std::filesystem::path> use_data_libraries(const std::filesystem::path& directory,
                                                      const std::array<std::string, 6>& texts);

}  // namespace host::testing
