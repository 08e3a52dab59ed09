// An event handler file of a postprocessor, sourced in its safe
// interpreter and run over the sample's two operations with their paths
// and post commands: the program is written whole into the sandbox or not
// at all, and nothing else is made.
#include "fuzz_common.hpp"
#include "host/cam/output_manager.hpp"
#include "host/error.hpp"
#include "host/file.hpp"
#include "host/tcl/zad_tcl.hpp"
#include "output_fixture.hpp"
#include "sample_setup.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A script that loops stops within a second.
  host::tcl::set_script_seconds(1);
  camui::fuzz::Session session;
  host::testing::SampleSession sample;
  host::testing::OutputFixture files(sample);
  const std::string handler = files.write("fuzzed.tcl", std::string(camui::fuzz::as_text(data, size)));
  const std::string program = (files.dir() / "prog.ptp").string();
  try {
    host::cam::write_postprocess(files.operations(), handler, files.post_def(), program, 2);
  } catch (const host::Error&) {
    // Refused or failed: nothing may be left of the program.
    if (std::filesystem::exists(program)) std::abort();
  }
  if (files.temporaries() != 0) std::abort();
  if (host::cam::live_output_objects() != 0) std::abort();
  return 0;
}
