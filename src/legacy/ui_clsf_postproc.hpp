// CL output of the current CL source file (CLSF): the shared state of the
// ACL/BCL Generation and NC Postprocessing dialogs, the file boxes with which
// the user names each file they read or write, the messages about missing,
// invalid and existing files, and the two dialogs with the Postprocess
// command that opens them.
//
// Answers of the dialogs and boxes: 1 Back, 2 Cancel, 3 OK (a name accepted).
#pragma once

#include <string>

#include "host/legacy/files.hpp"

namespace host {
class DialogSession;
}
using MT_dialog_s = host::DialogSession;

// The state both dialogs work on: one record per session, filled field by
// field when a dialog opens.
struct postproc_state_s {
  FSPEC postprocessor;
  FSPEC input;           // CL source, CL or ISO file
  FSPEC acl_bcl_output;  // the ACL/BCL dialog's output
  FSPEC mdf;
  int nc_output_choice;  // 0 File, 1 Paper Tape, 2 None, 3 MDF Defined
  FSPEC nc_output;
  int listing_choice;  // 0 File, 1 Line Printer, 2 Terminal, 3 None, 4 MDF Defined
  FSPEC listing_output;
  int input_units;          // 0 Inches, 1 Millimeters, 2 MDF Defined
  int acl_bcl_output_type;  // 0 ACL, 1 BCL
  int feed_rate_mode;       // 0 Same as CLS, 1 FPM/FPR
  int format;               // 0 Packed, 1 Column, 2 MDF Defined
  int commentary;           // 0 Yes, 1 No, 2 MDF Defined
  unsigned char acl_bcl;    // set while the ACL/BCL dialog owns the record
};

// The names the dialogs' labels show, one per file of the record.
enum postproc_shown_e : int {
  POSTPROC_SHOWN_POSTPROCESSOR,
  POSTPROC_SHOWN_INPUT,
  POSTPROC_SHOWN_ACL_BCL_OUTPUT,
  POSTPROC_SHOWN_MDF,
  POSTPROC_SHOWN_NC_OUTPUT,
  POSTPROC_SHOWN_LISTING_OUTPUT,
  POSTPROC_SHOWN_COUNT
};

// The session's record, the shown name of one of its files, and the kind of
// the box that asks for the input (31 standard CL, 38 ISO, 30 while the
// ACL/BCL dialog runs).
postproc_state_s* postproc_state();
const std::string& postproc_shown_name(int which);
int postproc_input_box_kind();
void postproc_set_input_box_kind(int kind);
// Makes the six shown names from the record: the postprocessor's without
// its directory, the others without directory with their extension; an empty
// postprocessor, MDF, NC output or listing output shows "Not Specified".
void postproc_update_shown_names();
void postproc_set_shown_name(int which, const std::string& shown);

// File-type codes of the CL outputs and their sources.
enum postproc_file_type_e : int {
  POSTPROC_TYPE_NONE = 0,
  POSTPROC_TYPE_CL = 21,
  POSTPROC_TYPE_MDF = 26,
  POSTPROC_TYPE_CLSF = 49,
  POSTPROC_TYPE_ACL = 60,
  POSTPROC_TYPE_BCL = 74,
  POSTPROC_TYPE_ISO = 96,
  POSTPROC_TYPE_PROGRAM = 2000,
};
// The file type of the current CLSF's CL output: 21, 96, or 74/60 for BCL/ACL
// by the record's output type.
int postproc_ask_cl_type();

// Appends `extension` (lower case, such as ".acl") to the name unless its
// file name part (after the last '/', else the last ']') already holds it in
// either case anywhere. False, the name unchanged, when the result would not
// fit the record.
bool postproc_ensure_extension(FSPEC* spec, const char* extension);

// Messages: code 0 postprocessor, 2 MDF, 99 an invalid name, other the input.
void postproc_file_error(const int* code);
void postproc_clsf_not_found();
// 2 when the user agrees to replace the output file, 1 otherwise.
void postproc_confirm_replace(int* answer);

// Specify buttons: each asks one file of the record and, with a dialog,
// shows it on the dialog's label. Answer 1.
int postproc_ask_postprocessor(MT_dialog_s* dialog);
int postproc_ask_input_file(MT_dialog_s* dialog);  // no label changed without a dialog or in the ACL/BCL dialog
int postproc_ask_mdf(MT_dialog_s* dialog);
int postproc_ask_nc_output(MT_dialog_s* dialog);
int postproc_ask_listing_file(MT_dialog_s* dialog);
// The output of CL generation, edited in place: mode 1 a new or existing
// file, mode 2 an existing one. Answer 3 accepted, 2 cancelled.
void postproc_ask_output_file(FSPEC* spec, int* answer, int mode);
// The CLSF to generate from, edited in place. Answer 3 or 2.
void postproc_ask_clsf(FSPEC* spec, int* answer);
// The ACL/BCL dialog's output Specify. Answer 1.
int postproc_ask_acl_bcl_output();

// CL generation. runclfgen converts the input CLSF into the output file of
// the current CL output (output type 1 BCL, other ACL; feed mode 1 FPM/FPR)
// and then announces the file (show_finish above 0) or offers the
// converter's warnings and errors; a run that failed is never announced.
// The input may be rewritten by the normalisation of its name.
void runclfgen(FSPEC* output, FSPEC* input, int* output_type, int* feed_mode, int show_finish);
// The Generate buttons: choose input and output as the dialog that owns the
// record does, then runclfgen. Answer 1.
int postproc_generate();

// The converter run: 0 when it ran and ended with 0; POSTPROC_CONVERT_NOT_RUN
// when nothing was started (the user was told why, or user exit 50 refused);
// else the mapped failure of the start or the run (reported). The error
// log's name is filled before anything can fail.
inline constexpr int POSTPROC_CONVERT_NOT_RUN = -9999;
inline constexpr int POSTPROC_INVALID_NAME_CODE = 99;
int postproc_convert_cls(const FSPEC* output, FSPEC* input, const int* output_type, const int* feed_mode,
                         FSPEC* error_log);
// Starts a program with the argument list as it stands (fm2310, fm2320) and
// the environment file named to it alone; waits for it when `wait`. 0 for a
// start (and an exit 0 when waited for); else the mapped failure, reported.
int postproc_spawn_program(const FSPEC* program, bool wait);
// The directory of the converter's copy and log: ZQII_TMP_DIR with its '/',
// or "" (the current directory) when it is not set. False, the user told
// why, when it is set to what cannot be used (not an absolute path, missing,
// not a directory, not writable).
bool postproc_converter_directory(std::string* directory);
// The environment file the programs are told of: "wsd_env.dat" in
// ZQII_CAM_AUXILIARY_DIR; false when that is not set, empty or relative.
bool postproc_environment_file(std::string* path);
// A start's result as reported: the system's errors 1020001-1020188 become
// -1 to -188; other values stay.
int postproc_map_spawn_result(int result);

// The postprocessor run of the Postprocess button: the input (the active
// CLSF through a copy in the user's own temporary directory, else the named
// file, which must exist: status -1), user exits 50 and 51, the
// postprocessor started with the environment file, and, when it was waited
// for (run mode 1 or 5), its outputs moved beside the input under the
// input's base name (not .cls, .mdf, .prt). Status 3 unless the input was
// missing.
void postproc_run(int* status);
void postproc_run_postprocessor(int* status);
void postproc_spawn_postprocessor();
int postproc_postprocess_cb(MT_dialog_s* dialog);

// Copies the lines of an open text-file unit into the information window
// (opened and closed around them when it was not open), until the end of
// the file or the user's stop.
void postproc_list_unit(const int* unit);
// Lists a generated file in the information window (the List buttons).
void postproc_list_file();

// The ACL/BCL Generation dialog over the given input and the CL output
// words; answer 1, 2 or 3.
void postproc_acl_bcl_dialog(const FSPEC* input, int* output_type, int* feed_rate_mode, int* answer);
int postproc_output_type_changed(MT_dialog_s* dialog);

// The NC Postprocessing dialog over the postprocessing parameters (choices
// 1-based, units code 5 inches, 6 millimetres, other MDF defined); nothing is
// written through the pointers. Answer 1, 2 or 3.
void postproc_nc_dialog(const FSPEC* postprocessor, const FSPEC* input, const FSPEC* mdf, const int* nc_choice,
                        const FSPEC* nc_output, const int* listing_choice, const FSPEC* listing_output,
                        const int* format, const int* commentary, const int* units, int* answer);
// 6 for a metric work part, 5 for an inch part, 0 otherwise.
int postproc_part_units();
int postproc_nc_output_changed(MT_dialog_s* dialog);
int postproc_listing_output_changed(MT_dialog_s* dialog);
int postproc_ok_cb(MT_dialog_s* dialog);
// Hands the record's parameters to the CAM core (pp05).
void postproc_store_params(const postproc_state_s* state);
// Puts back the files and choices the NC dialog opened with.
void postproc_reset();

// The Postprocess command of the current CLSF: fills the default names and
// runs the dialog its CL output calls for until it is left.
void postproc_command();
