// The CAM core's current CL source file (CLSF): the object over the work
// area of unit 1 (host/cam/work_area.hpp) with its list of tool paths, the
// path lists (SLIST_*), the CL output settings, the postprocessing entry
// points and the small platform services the CLSF modules call.
//
// A tool path runs from a "TOOL PATH/<name>[,TOOL,<tool>]" record (or a
// "SUBPATH/<name>" record) through the next "END-OF-PATH"; a path without a
// tool is an orphan. The path list is built from the work area when the
// object is made, in file order. Cutting a path takes its records out of
// the work area and keeps them with the path until it is pasted back.
// Hidden (blanked) paths are remembered by name until the CLSF is closed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/cam/work_area.hpp"
#include "host/geom/part.hpp"
#include "host/legacy/files.hpp"
#include "host/legacy/text.hpp"
#include "host/ring.hpp"

struct CMEM_pool_s;

inline constexpr int CLSF_TP_NAME_CHARS = 132;
inline constexpr int CLSF_TP_STRING_CHARS = 112;

// One tool path.
struct CLSF_TP_t {
  char name[CLSF_TP_NAME_CHARS + 1] = {};
  char tool[CLSF_TP_NAME_CHARS + 1] = {};  // empty: an orphan
  unsigned char hidden = 0;
  unsigned char nurbs = 0;  // the path holds NURBS motion (a "NURBS/" record)
  // The path's first and last record as 1-based positions in the work area
  // when the list was made (0 0 for a path cut or pasted since).
  int record_range[2] = {};
  // Its start and end records (slot 0 while the path is cut or deleted).
  ED_handle start;
  ED_handle end;
};

struct CLSF_t {
  CMEM_pool_s* pool = nullptr;
  RING_header_s* paths = nullptr;
};

// The object over the current CLSF, made in `pool` (its path list too);
// null when the pool is null. Freed by CLSF_delete_object (or the pool).
CLSF_t* CLSF_create_object(CMEM_pool_s* pool);
RING_header_s* CLSF_ask_path_list(CLSF_t* clsf);
// Frees the object and its path list; paths still cut are dropped.
void CLSF_delete_object(CLSF_t* clsf);
// Whether a CL source file is loaded (a work area of kind 3 on unit 1).
bool CLSF_exists();
// Closes the current CLSF: drops its work area, its name and the hidden marks.
void CLSF_close();
// The current CLSF's file name; "" when there is none or it is not named.
// The text stays valid until the CLSF changes.
const char* CLSF_get_name();

inline constexpr int CLSF_SAVE_NO_CLSF = -1;
inline constexpr int CLSF_SAVE_NO_NAME = -2;
inline constexpr int CLSF_SAVE_NO_WRITE_ACCESS = -10;
// Writes the current CLSF to its file (host::write_work_area): 0,
// CLSF_SAVE_NO_CLSF, CLSF_SAVE_NO_NAME, CLSF_SAVE_NO_WRITE_ACCESS (the file
// or its directory may not be written, by their permission bits), or a
// files.hpp status (FM_NOT_DONE: the file was not written and the old one is
// whole; host::work_area_save_message() says why).
int CLSF_save();

// Path changes, true on success. A path of another list, already cut (for
// cut, delete, blank) or not cut (for paste) is refused.
bool CLSF_cut_path(CLSF_t* clsf, CLSF_TP_t* path);
// Puts a cut path back after `after` (at the start of the tool paths for null).
bool CLSF_paste_path(CLSF_t* clsf, CLSF_TP_t* after, CLSF_TP_t* path);
bool CLSF_delete_path(CLSF_t* clsf, CLSF_TP_t* path);
bool CLSF_blank_path(CLSF_t* clsf, CLSF_TP_t* path);
bool CLSF_unblank_path(CLSF_t* clsf, CLSF_TP_t* path);
bool CLSF_path_is_blanked(CLSF_t* clsf, const CLSF_TP_t* path);
// Whether any path of the CLSF is blanked: with none, a caller that marks
// the blanked paths of its list need not read the list.
bool CLSF_any_path_blanked(CLSF_t* clsf);
// Renumbers the current CLSF from `start` by `increment`; false when there
// is none or the increment is not above 0.
bool CLSF_resequence(double start, double increment);
// Closes or opens a tool path where ed28 inserts in the unit's work file:
// when the nearest tool-path record before that point is a start (a path is
// open there) it inserts "END-OF-PATH", otherwise the orphan header
// "TOOL PATH/ORPHAN". `mode` is the editor's record word and must be 7.
// Status ED_OK, ED_BAD_MODE, or ed28's refusal.
inline constexpr int CLSF_HEADER_OR_EOP_MODE = 7;
void CLSF_add_header_or_eop(const int* unit, ED_descriptor* descriptor, double* position, const int* mode,
                            int* status);
// Inserts the orphan tool-path header "TOOL PATH/ORPHAN" where ed28 inserts
// in the unit's work file, numbered `number` (0: by the work area). `mode`
// must be 0. Status ED_OK, ED_BAD_MODE, or ed28's refusal.
void CLSF_add_orphan_header(const int* unit, ED_descriptor* descriptor, double* position, const double* number,
                            const int* mode, int* status);
// The list row of a path: its name, then "  Tool: <tool>" or "  Orphan",
// cut to fit `size` (at most CLSF_TP_STRING_CHARS) and terminated.
void CLSF_TP_as_string(const CLSF_TP_t* path, char* text, int size);

// Messages of an import: blocks of lines in a pool (the first block is the
// caller's; lines are made in its pool).
struct CLSF_import_message_s {
  CMEM_pool_s* pool = nullptr;
  int line_count = 0;
  char** lines = nullptr;
  CLSF_import_message_s* next = nullptr;
};
// Converts the tool paths of the named CLSF into generic motion operations of
// the current setup of the work part `part`, one per path, named after it,
// unplaced (in each view's group of unused objects), each with a tool path of
// the file's moves (GOTO, GODLTA, in the frame of the last MSYS; RAPID makes
// the next move a rapid one, FEDRAT sets the feed). One message line per
// path, or the reason nothing was imported. Answers the number of paths
// imported, -1 when nothing could be (no part, no setup, a file that does not
// load). The current CLSF is not changed.
int CLSF_import(tag_t part, const char* name, CLSF_import_message_s* messages);
// Writes the message lines to the host's log.
void CLSF_import_output_log(const CLSF_import_message_s* messages);

// What CLSF_retrieve found in the current CLSF: the core reads the tool
// paths of the CLSF (host::clsf_retrievals() counts the reads, and the core
// keeps the last record).
struct CLSF_retrieve_s {
  int path_count = 0;
  int status = 0;  // 0 sound; 3 a tool path without its END-OF-PATH; -1 no CLSF
};
void CLSF_retrieve(CLSF_retrieve_s* record);

// Path lists: a ring of CLSF_TP_t with a filter and a selection flag per
// node. Positions count from 1 in filtered order.
using SLIST_filter_t = bool (*)(void* context, CLSF_TP_t* path);
RING_header_s* SLIST_create(CMEM_pool_s* pool);
void SLIST_free(RING_header_s* list);
void SLIST_filter_using(RING_header_s* list, void* context, SLIST_filter_t filter);
// A filter on a path's name and tool (each terminated; an orphan's tool is
// empty). The list keeps the names and tools of its paths side by side, so
// that a refiltering reads them there and not each path's record: they are
// read from the paths when the filter is set and when the list's order has
// changed since its last filtering (a path's name and tool are those of its
// start record and stay as they are while it is listed). `path` is the
// path itself, for what changes while it is listed (its hidden mark).
// Replaces SLIST_filter_using's filter, as that replaces this one.
struct SLIST_path_text {
  const char* name;
  const char* tool;
};
using SLIST_text_filter_t = bool (*)(void* context, CLSF_TP_t* path, const SLIST_path_text& text);
void SLIST_filter_text_using(RING_header_s* list, void* context, SLIST_text_filter_t filter);
// Runs the filter over every node; answers how many pass (all without one).
int SLIST_apply_filter(RING_header_s* list);
bool SLIST_passes(const RING_node_s* node);
// The next node after `node` (null: the first) that passed the filter.
RING_node_s* SLIST_get_next(RING_header_s* list, RING_node_s* node);
RING_node_s* SLIST_get_prev(RING_header_s* list, RING_node_s* node);
RING_node_s* SLIST_get_next_in_list(RING_header_s* list, RING_node_s* node);  // unfiltered
RING_node_s* SLIST_get_next_selected(RING_header_s* list, RING_node_s* node);
RING_node_s* SLIST_get_node_by_position(RING_header_s* list, int position);
CLSF_TP_t* SLIST_path(const RING_node_s* node);
bool SLIST_is_selected(const RING_node_s* node);
void SLIST_set_is_selected(RING_node_s* node, bool selected);
void SLIST_clear_all_selected(RING_header_s* list);
// Selects the nodes at the 0-based filtered rows given; answers the first
// selected position (1-based), 0 when none. Rows out of range are ignored.
int SLIST_select_nodes(RING_header_s* list, int count, const int* rows);
// Moves `node` out of `from` to just after `after` in `to` (null: to the
// front); the node keeps its path and flags.
void SLIST_move(RING_header_s* to, RING_node_s* after, RING_header_s* from, RING_node_s* node);
void SLIST_delete(RING_header_s* list, RING_node_s* node);
// Appends a path (the CLSF object's list builder).
RING_node_s* SLIST_append(RING_header_s* list, CLSF_TP_t* path);

// CL output type of a work area: its $$CLSF record's, else 1 for a $$BCL
// and 2 for a $$ISO header, else 0. Status 0, or ED_BAD_UNIT.
void m151(const int* unit, int* cl_type, int* status);
// The current CL output settings (the clsave block) and setting them.
void m153(int* cl_type, int* output_type, int* feed_mode);
void m154(const int* cl_type, const int* output_type, const int* feed_mode);

// The CAM preference of decimal places of a CLSF (0-9, 4 at first); a value
// outside is refused and noted in the host's log.
int CP_ask_clsf_decimal_place();
void CP_set_clsf_decimal_place(int places);

// Completes a file-name record in place: a bare name is looked for in the
// current directory, then in $ZQII_BASE_DIR/mach, $ZQII_UTIL and
// $ZQII_ROOT_DIR (the first place that has it; else the current directory);
// a relative name is made absolute. Status 0 the file exists, -1 it does
// not, -5 the name is not valid (the record is then unchanged).
void pp02(FSPEC* spec, int* status);
// Initialises the postprocessing parameters (ppcomc): no file names, each
// choice 1, units code 7 (MDF defined), run mode 1.
void pp01();
// Takes the postprocessing parameters into ppcomc. A file-name record that is
// not valid stores nothing (noted in the host's log).
void pp05(const FSPEC* postprocessor, const FSPEC* input, const FSPEC* mdf, const int* nc_choice,
          const FSPEC* nc_output, const int* listing_choice, const FSPEC* listing_output, const int* format,
          const int* commentary, const int* units);
// The current CLSF's file name (its work area's name, else the stored
// current name).
void pp50(FSPEC* spec);
// Prepares the postprocessor run: `answer` 0 when the postprocessor and the
// input are named and exist (the input base is set), 1 when the
// postprocessor is missing, 2 when the input is, 3 when the environment
// file cannot be written. The environment file "wsd_env.dat" in
// $ZQII_CAM_AUXILIARY_DIR (an absolute directory; none is written
// otherwise) gets one "KEY=value" line each: POSTPROCESSOR, INPUT,
// INPUT_BASE, MDF, NC_OUTPUT and LISTING_OUTPUT (the 1-based choices),
// NC_FILE, LISTING_FILE, UNITS (the units code), FORMAT, COMMENTARY, and
// CLSF (the current CLSF's name, when one is open: the input may be a copy of
// it elsewhere, and the macros it calls lie beside the CLSF).
void pp150(const int* argument, int* answer);
// Whether the name is the current CLSF's.
bool POSTP_is_clsf_current(const FSPEC* spec);
// Whether postprocessing runs on this machine (true unless the host says).
bool POSTP_is_local();

// The CL file listing (clf00) and the BCL file listing (bcl00): the file's
// records in the information window under the heading "CL FILE <name>"
// ("BCL FILE <name>"), one line each, the user's stop ending the listing.
// Answer 0, 1 when the file cannot be read (missing, not a regular file),
// 2 when the listing window cannot be had.
int clf00(const FSPEC* spec);
int bcl00(const FSPEC* spec);

// The date: clkrd reads the clock (seconds since 1970), clkds writes it as
// 10 characters "DD-MM-YYYY" into `text` (not terminated).
void clkrd(std::int64_t* clock);
void clkds(const std::int64_t* clock, char* text);
// The host's version text.
const char* ENV_ask_version();
// The user's abort request: abtrq answers 1 when it is raised, abtcl clears it.
void abtrq(int* requested);
void abtcl();
// The listing window's output held back until flushed.
void listui_ftn_buffer_text();
void listui_ftn_flush_text();
// Lines of a listing page.
int LISTING_ask_page_length();

// Macro and other CL files, opened for reading only.
// CFI_ask_directory: the directory of a work file's name (counted text),
// into `directory` (counted); `kind` as the work area's.
void CFI_ask_directory(const C_MSG_PTR* name, const int* kind, C_MSG_PTR* directory);
// Opens a file for reading as a text-file unit (files.hpp): the name as
// given, else in lower case. `mode` must be 1 (reading); `type` as files.hpp
// (49 adds ".cls" when the name has no extension). Answers the unit and
// status 0, or a negative files.hpp status.
void CFI_open_file_try_lower_name(const char* name, const int* mode, const int* type, const int* flags, int* unit,
                                  int* status);
// The next line of a unit opened for reading, whole however long (without
// its end of line) into `line`: 0, or non-zero at the end of the file (or
// for a unit that is not open for reading; `line` emptied then).
int CFI_read_line(const int* unit, std::string* line);
// Closes a unit opened for reading: 0, or FM_BAD_UNIT for one not open.
// (The handles of CFI_open_file close with CFI_close_file(int).)
int CFI_close_file(const int* unit);
// An extension removed: CFI_remove_extension(std::string*, int) in host/file.hpp.
// The name placed in the directory (and given the type's extension when
// it has none); a null answer when it cannot be made. Free with CFI_free.
char* CFI_merge_filespec(const char* directory, const char* name, const int* type);
void CFI_free(char* text);

// The file-name record of a part (its file name); status 0, or -1 for a
// tag that is not a loaded part, -2 when the name does not fit.
void PART_ask_fspec_of_part(tag_t part, FSPEC* spec, int* status);

// The CAM core's preparation of its CLSF services before a CLSF-wide command
// (cls001) and of the legacy menus before the editor opens (um0001); no
// arguments, no result (host::clsf_preparations counts them).
void cls001();
void um0001();
// The CAM preference of how tool paths are listed: macros and tool paths
// expanded in full or not. It sets the listing's expansion mode (ed40):
// both 4, macros alone 2, tool paths alone 3, neither 1.
void CP_set_toolpath_listing_mode(bool full_macro, bool full_tool_path);
// Whether the host runs the part-programming language (nonzero), and
// whether it runs it in batch (nothing is drawn then).
int invesk();
bool VESK_in_batch();

// The CLSF control data of the core's ordering: the four optimisation
// settings (tool preselection 0-2, duplicate tool changes 0-3, end-of-path
// commands 0-5, tool change verify 0-1), the word the ordering clears
// first, and the file flag and name handed to wf110 after an ordering.
struct clscon_s {
  int preselection = 0;
  int duplicates = 0;
  int end_of_path = 0;
  int verify = 0;
  int word = 0;
  int file_flag = 0;
  char file_name[ED_NAME_CHARS + 1] = {};
};
clscon_s& clscon();

// Statuses of the ordering.
inline constexpr int CLS500_DONE = 1;
inline constexpr int CLS500_NO_PATHS = 2;
inline constexpr int CLS500_MISSING_EOP = 3;
inline constexpr int CLS500_WORK_FILE = 4;
inline constexpr int CLS500_ERRORS = 5;
// The core's optimisation and ordering of the current CLSF (unit 1) by the
// settings of clscon. Status 4 when unit 1 holds no CLSF, 2 when it has no
// tool path, 3 when a tool path has no END-OF-PATH (nothing changes for
// these). Otherwise, in each tool path, a tool change being a path whose
// tool differs from the tool loaded before it (orphans load none):
// - "LOAD/TOOL,<t>" records of a path that is no tool change are duplicates:
//   kept (0), removed (1), replaced by "SET/ADJUST" (2) or by "TMARK" and
//   "SET/ADJUST" (3);
// - preselection 1 inserts "SELECT/TOOL,<next tool>" after the start record
//   of each tool change that another follows, 2 the same except in the
//   first path;
// - the end-of-path commands (the records after a path's last GOTO or
//   GODLTA up to its END-OF-PATH) are kept in all paths (0), all but the last
//   (1), the paths followed by a tool change (2), those and the last (3), the
//   last only (4) or none (5);
// - verify 1 inserts "VERIFY/TOOL,<t>" after the start record of each tool
//   change.
// The file flag is then set with the CLSF's name. An orphan path holding
// motion is an error ("ORPHAN <name>: MOTION WITHOUT A TOOL", listed by
// cls595): status 5 (the ordering is still done); else 1.
void cls500(int* status);
// Lists the errors of the last ordering in the information window.
void cls595();
// The platform's notice that a work file was rewritten (host::wf110_names).
void wf110(const char* name);

namespace host {

// Host side: the names wf110 was given, oldest first.
const std::vector<std::string>& wf110_names();
// Host side: how often cls001 and um0001 ran.
struct ClsfPreparations {
  int cls001 = 0;
  int um0001 = 0;
};
ClsfPreparations clsf_preparations();
// The part-programming language runs (and in batch).
void set_part_programming(bool running, bool batch);

// Host side: the clock that clkrd reads (0: the system clock).
void set_clock(std::int64_t seconds);
void set_version_text(const std::string& version);
// The user asks to abort once `polls` more abtrq calls have been made (0: at
// the next one); a negative count withdraws it.
void abort_after_polls(int polls);
void set_listing_page_length(int lines);  // 1 and above; others refused
void set_postprocessing_local(bool local);
// Saving is refused for lack of write access (as the system would).
void set_clsf_write_refused(bool refused);
// How often the core read the tool paths of a CLSF (CLSF_retrieve), and
// what it found the last time.
int clsf_retrievals();
CLSF_retrieve_s last_clsf_retrieval();

}  // namespace host
