# CL source files are written by the CAM core itself: no events to handle.
set sys_output_file_suffix cls
