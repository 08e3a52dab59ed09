// Output files of the CAM core shown to the user: a text file the core wrote
// (a listing, a postprocessor's output) is listed in the listing window.
#pragma once

extern "C" {

// Lists the text file, found on the CAM file search path, in the listing
// window, one line of the window per line of the file (empty lines kept, a
// trailing newline dropped), and reports the count in the status area. A
// file that cannot be found or opened lists nothing; the listing device is
// opened and closed all the same.
void UI_ZAD_output_to_ld(const char* file_name);

}  // extern "C"
