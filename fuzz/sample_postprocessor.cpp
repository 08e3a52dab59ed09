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
  // A definition with a block for every event a program may need.
  session.write_file("post.def",
                     "format X mom_pos_x 3\nformat Y mom_pos_y 3\nformat Z mom_pos_z 3\nformat I mom_arc_i 3\n"
                     "format J mom_arc_j 3\nformat R mom_cycle_rapid_to 3\nformat Q mom_cycle_peck 3\n"
                     "format F mom_feed_rate 3\nformat S mom_spindle_speed 0\nformat T mom_tool_number 0\n"
                     "block Safe_Start_MM G21 G90\nblock Safe_Start_IN G20 G90\nblock Linear_Move G01 X Y Z\n"
                     "block Rapid_Move G00 X Y Z\nblock Circular_Move G02 X Y Z I J\nblock Feed_Change F\n"
                     "block Tool_Change T M06\nblock Spindle_On S M03\nblock Spindle_Off M05\nblock Coolant_On M08\n"
                     "block Coolant_Off M09\nblock Cycle_Drill G81 X Y Z R F\nblock Cycle_Deep G83 X Y Z R Q F\n"
                     "block Cycle_Off G80\n");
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
