// The sample postprocessor's outside input: its environment file and the CL
// input it names. The input is the environment file's text, then a line
// "----", then the CL input; the environment's INPUT, INPUT_BASE and MDF are
// those the target makes (the demo's three-axis definition), unless the text
// names its own. A run ends with one of its statuses, never otherwise, and
// writes nothing but its two outputs.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_common.hpp"
#include "host/cam/sample_postprocessor.hpp"
#include "host/error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(camui::fuzz::as_text(data, size));
  const std::size_t cut = text.find("\n----\n");
  const std::string environment = text.substr(0, cut);
  const std::string cl = cut == std::string::npos ? std::string() : text.substr(cut + 6);
  camui::fuzz::Session session;
  std::string error;
  const int checked = sample_postprocessor_check_environment(environment, &error);
  if (checked != 0 && (checked != SAMPLE_POST_EXIT_ENVIRONMENT || error.empty())) std::abort();

  const std::filesystem::path input = session.write_file("input.cls", cl);
  const std::filesystem::path directory = input.parent_path();
  session.write_file("post.def", "format X mom_pos_x 3\nformat Y mom_pos_y 3\nformat Z mom_pos_z 3\n"
                                 "block Linear_Move G01 X Y Z\nblock Rapid_Move G00 X Y Z\n");
  session.write_file("post.tcl", "proc ZAD_Start_of_Path {} { global mom_operation_name; "
                                 "ZAD_output_line \"(OP $mom_operation_name)\" }\n");
  const std::string made = "INPUT=" + input.string() + "\nINPUT_BASE=" + (directory / "out").string() +
                           "\nMDF=" + (directory / "post.def").string() + "\n";
  // The fuzzed lines follow the target's own; a key given twice is refused.
  const std::filesystem::path env = session.write_file("wsd_env.dat", made + environment);
  const int status = sample_postprocessor_run(env.c_str(), &error);
  if (status != 0 && (status < SAMPLE_POST_EXIT_ENVIRONMENT || status > SAMPLE_POST_EXIT_OUTPUT || error.empty()))
    std::abort();
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name != "input.cls" && name != "post.def" && name != "post.tcl" && name != "wsd_env.dat" &&
        name != "out.ptp" && name != "out.lis")
      std::abort();
  }
  return 0;
}
