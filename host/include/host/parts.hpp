// The parts loaded in the session, as the part library keeps them: the work
// part (host/geom/part.hpp) and every part opened since, each known by its
// file name. Parts are opened through the journalled interface
// "PartCollection", whose load status says which files failed and is freed
// through the journalled interface "PartLoadStatus".
#pragma once

#include <string>
#include <vector>

#include "host/geom/part.hpp"
#include "host/journal.hpp"

// Load states of a part file.
enum PART_load_state_t : int { PART_NOT_LOADED = 0, PART_FULLY_LOADED = 1 };
// Whether the part of that file name is loaded (names compare exactly).
int PART_ask_load_status(const char* file_name);
// The loaded part of that file name; NULL_TAG when none is.
tag_t PART_ask_part_of_filename(const char* file_name);

// Why a file did not load.
constexpr int PART_ERROR_FILE_NOT_FOUND = 1560040;  // no such file (or the PDM does not hold it)
constexpr int PART_ERROR_BAD_CHARACTERS = 1560041;  // refused by the character checking
constexpr int PART_ERROR_NO_NAME = 1560042;         // an empty or unmappable name

// The load status of an open: one entry per file that did not load.
struct PART_load_failure_s {
  std::string file;
  int code = 0;
};
struct PART_load_status_s {
  std::vector<PART_load_failure_s> failures;
};
// Reports the failures of a load status in one error message titled "Load
// Status", a line per file with its reason; nothing for a status without
// failures or a null one.
void PART_process_load_status(const PART_load_status_s* status);

namespace ZQS::JAM {

// The interface "PartCollection".
class PartCollection : public Interface {
 public:
  // Opens the part file as the new work part. A file of the companion
  // product is read into the host's part of its mapped name
  // (PART_map_foreign_name, host/interop.hpp); a PDM spec opens
  // the database's part. The open reads the companion product's import
  // preferences (host/custdef.hpp) in effect now. `status` always receives a
  // new load status (its owner frees it through "PartLoadStatus"); `part`
  // the part, or NULL_TAG when the file did not load. Answers 0 or the
  // failure's code.
  virtual int Open(const char* name, tag_t* part, PART_load_status_s** status);
};

// The interface "PartLoadStatus".
class PartLoadStatus : public Interface {
 public:
  // Frees a load status made by an open; null is ignored.
  virtual void Free(PART_load_status_s* status);
};

}  // namespace ZQS::JAM

namespace host::parts {

// One part opened through "PartCollection", with the import preferences
// the open read.
struct OpenRecord {
  std::string name;       // as given to the open
  std::string part_name;  // the file name of the part made
  tag_t part = NULL_TAG;
  bool import_pmi = false;
  bool import_design_parts_only = false;
  bool import_construction_geometry = false;
};
const std::vector<OpenRecord>& opens();
// Load statuses made and not yet freed, and those reported.
int live_load_statuses();
int processed_load_statuses();

}  // namespace host::parts

// Loads a part beside the work part (the work part stays): a part file of
// the disk, or a part of the PDM's database while a PDM session is active.
// Answers 0 with `part`, or PART_ERROR_FILE_NOT_FOUND with NULL_TAG. A part
// loaded already is answered again.
int PART_load(const char* name, tag_t* part);
// Unloads a part that PART_load loaded; nothing for others.
void PART_unload(tag_t part);
// The part library's unload: `close_modified` false keeps nothing back (the
// parts PART_load loads are never modified here); mode 0 unloads the part
// alone, 1 the part and the parts loaded for it (none here), 2 the part
// with its whole assembly. Answers 0; PART_ERROR_NOT_LOADED for a tag that
// no PART_load loaded and PART_ERROR_BAD_UNLOAD_MODE for another mode,
// nothing unloaded, the failure added to `status` (when given) under the
// part's file name ("" for an unknown tag).
constexpr int PART_ERROR_NOT_LOADED = 1560045;
constexpr int PART_ERROR_BAD_UNLOAD_MODE = 1560046;
int PART_unload(tag_t part, bool close_modified, int mode, PART_load_status_s* status);
// The units of a loaded part (PART_units_t; the work part's are
// PART_ask_units, host/units.hpp); PART_UNITS_UNKNOWN for a tag that names
// no loaded part or a part file whose header names no units.
int PART_ask_units_of_part(tag_t part);
namespace host::parts {
// Parts loaded by PART_load and not unloaded.
int loaded_beside_work_part();
}  // namespace host::parts

// The file name of a part: the work part's, or that of a part loaded beside
// it; "" for a tag that names no part.
std::string PART_ask_filename_of_tag(tag_t part);
// Part occurrences: a part placed in the assembly, under a parent
// occurrence (0 for one placed in the root part).
bool PART_is_part_occurrence(tag_t tag);
tag_t PART_ask_parent_occurrence(tag_t occurrence);
// The file name of the occurrence's part; "" for a tag that names no part
// occurrence.
std::string PART_ask_part_occ_filename(tag_t occurrence);
namespace host::parts {
// Host side: places the part in the assembly under the parent occurrence; answers the occurrence.
tag_t add_part_occurrence(tag_t part, tag_t parent);
}  // namespace host::parts

// The file name of a part without its directory and its last extension
// ("/d/bracket.prt" gives "bracket"); "" for a tag that names no part.
std::string PART_get_os_stripped_leaf(tag_t part);
// The directory of a part's file ("" when its name has none, or for a tag
// that names no part).
std::string PART_get_part_directory(tag_t part);
