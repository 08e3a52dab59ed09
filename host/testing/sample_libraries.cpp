#include "sample_libraries.hpp"

#include "host/cam/library.hpp"
#include "host/cam/session_interpreters.hpp"
#include "host/cam/tool_library.hpp"

namespace host::testing {

std::string sample_library_dir() { return CAMHOST_SAMPLE_LIBRARY_DIR; }

void open_sample_libraries(const ZID_arssion* session) {
  host::cam::open_setup_template_interpreter(session);
  for (CAM_library library : CAM_kLibraries) host::cam::open_library_interpreter(session, library);
  host::cam::open_library_interpreter(session, CAM_library::tool_material)
      .set_record_file(sample_library_dir() + "/tool_materials.dat");
  host::cam::open_library_interpreter(session, CAM_library::part_material)
      .set_record_file(sample_library_dir() + "/part_materials.dat");
  // The tool, holder and tracking-point libraries read the tool-library
  // directories; the tool library answers through its definition.
  open_sample_tool_library(session);
}

void open_sample_tool_library(const ZID_arssion* session) {
  host::cam::open_tool_library_interpreters(session);
  host::cam::load_tool_library_definition(session, sample_library_dir() + "/tool_library.tcl");
}

}  // namespace host::testing
