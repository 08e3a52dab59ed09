// The manufacturing output dialog: one dialog through which the user writes
// a CL source file, a postprocessed NC program or shop documentation of the
// selected objects (or of an object list the caller hands in).
#pragma once

#include <cstdint>

struct RING_header_s;

// The kind of output.
enum UI_SETUP_output_action_t : int {
  UI_SETUP_OUTPUT_CLSF = 0,            // a CL source file
  UI_SETUP_OUTPUT_POSTPROCESS = 1,     // a postprocessed NC program
  UI_SETUP_OUTPUT_POST_OBJECTS = 2,    // a postprocess of the caller's objects
  UI_SETUP_OUTPUT_SHOP_DOC = 3,        // shop documentation
};

// The caller's record, read and written in place. A 257-byte text holds at
// most 256 characters.
struct doc_dialog_param {
  char template_file[257];     // template data file: the entries the list offers
  char title[257];
  char cue[257];
  char list_label[257];        // title of the group holding the list
  char default_extension[6];   // with its dot; follows a file name made from a program name
  char output_file[257];       // the File Name; on return the name last used
  char base_name[257];         // File Name after another entry is chosen (no output class)
  char unused[257];            // neither read nor written
  std::int32_t units;          // 0 post defined, 1 inch, 2 metric
  std::int32_t list_output;    // nonzero: list or open the written file
  std::int32_t selected_entry; // list entry chosen at the last OK or Apply
  char file_box_title[257];
  char file_box_cue[257];
  std::int32_t file_box_kind;  // kind under which the file box remembers its directory
  char toggle_label[257];
  unsigned char output_file_valid;  // 1 when the File Name held a name at the last OK or Apply
  char extension[257];         // without its dot (postprocess kinds)
  std::int32_t output_warnings;  // 0 post defined, 1 yes, 2 no
  std::int32_t review_tool;      // kinds 1, 2: 0 post defined, 1 on, 2 off; kind 3: 0 off, 1 on
};

// The caller's check: nonzero cancels the output of this OK or Apply.
using UI_ZAD_check_fn = int (*)(RING_header_s* objects, const char* handler_file, const char* definition_file,
                                const char* output_file, int units);
// The caller's writer of output the dialog does not write itself. The
// three settings arrive as the dialog's option indexes.
using UI_ZAD_output_fn = void (*)(RING_header_s* objects, const char* handler_file, const char* definition_file,
                                  const char* output_file, int units, int warnings, int review);

extern "C" {

// Runs the dialog until OK or Cancel (Apply writes and shows it again).
// `enable_list` (opaque, only tested for null) with a non-null `objects`
// makes the output use the caller's object list, else the navigator's
// selection. `last_index`: in, the list entry to preselect (negative:
// none); out, the entry chosen at the last OK or Apply. Answers -2 after
// OK, -3 after Cancel. The object list is freed before it answers, the
// caller's too. An output that would need `output` while it is null is
// reported as an internal error and writes nothing.
int UI_ZAD_create_doc_dialog(doc_dialog_param* record, UI_ZAD_check_fn check, void* enable_list,
                             UI_ZAD_output_fn output, RING_header_s* objects, int* last_index, int kind);

}  // extern "C"
