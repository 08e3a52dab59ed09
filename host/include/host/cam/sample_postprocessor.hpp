// The sample postprocessor (the program "samplepost"). It takes
// its parameters from the environment file named by ZQII_ENV_FILE (the
// "KEY=value" lines the CAM core writes, host/cam/clsf.hpp pp150), reads the
// CL input (a CL source file, or a CL or ISO file of the converter), and runs
// the output manager's postprocessor service over its path events: the MDF
// is the definition file and the event handler is the ".tcl" file of the
// same name beside it (host/cam/output_manager.hpp).
//
// It writes <input base>.ptp (the NC program; NC Output File, Paper Tape or
// MDF Defined) and <input base>.lis (the listing; Listing Output File or MDF
// Defined), both or neither. The listing gives each CL record (Commentary
// Yes) and the blocks it made, Packed or in Column format.
//
// Exit status: 0 done, 2 no usable environment file, 3 an input that cannot
// be read, 4 a handler or definition that fails, 5 outputs that cannot be
// written.
#pragma once

#include <string>

inline constexpr int SAMPLE_POST_EXIT_ENVIRONMENT = 2;
inline constexpr int SAMPLE_POST_EXIT_INPUT = 3;
inline constexpr int SAMPLE_POST_EXIT_HANDLER = 4;
inline constexpr int SAMPLE_POST_EXIT_OUTPUT = 5;

// Runs the postprocessor over the environment file's parameters (in a host
// context): 0, or the exit status above with the reason in `error`.
int sample_postprocessor_run(const char* environment_file, std::string* error);
// Checks an environment file's text as the run reads it: 0, or
// SAMPLE_POST_EXIT_ENVIRONMENT with the reason.
int sample_postprocessor_check_environment(const std::string& text, std::string* error);
