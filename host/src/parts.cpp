/*
 * Opens foreign files as the work part, loads other parts beside it, and answers questions on
 * names, units and load state. Successful opens are recorded in Parts, side parts in SideParts and
 * part occurrences in PartOccurrences, each in its own slot of the host context. Units and file
 * names come from the work part if the tag matches it, and otherwise from the side parts.
 * PartCollection::Open also makes a load status, which PART_process_load_status can show and
 * PartLoadStatus::Free disposes of.
 */
#include "host/parts.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>

#include "host/context.hpp"
#include "host/custdef.hpp"
#include "host/interop.hpp"
#include "host/part_file.hpp"
#include "host/pdm.hpp"
#include "host/units.hpp"
#include "host/toolkit/message.hpp"
#include "interop_internal.hpp"

namespace {

struct Parts {
  // Holds successful opens only, oldest first; part_of depends on that order.
  std::vector<host::parts::OpenRecord> opens;
  std::vector<std::unique_ptr<PART_load_status_s>> statuses;  // made by opens, not yet freed
  int processed = 0;
};

Parts& parts() { return host::context().slot<Parts>(); }

const bool kPartsRegistered = [] {
  host::register_builtin_journal_interface("PartCollection",
                                           [] { return std::make_unique<ZQS::JAM::PartCollection>(); });
  host::register_builtin_journal_interface("PartLoadStatus",
                                           [] { return std::make_unique<ZQS::JAM::PartLoadStatus>(); });
  return true;
}();

// Characters a file name may hold while the character checking is on.
bool name_characters_allowed(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) {
    // The cast is needed because isalnum is undefined for negative char values. The test against
    // 0x80 refuses non-ASCII bytes in any locale; a space is refused too, so "a b.prt" fails.
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x80 && std::isalnum(u)) || std::string_view("/._-+~@").find(c) != std::string_view::npos;
  });
}

const char* reason_of(int code) {
  switch (code) {
    case PART_ERROR_FILE_NOT_FOUND: return "File not found";
    case PART_ERROR_BAD_CHARACTERS: return "The file name contains characters that are not allowed";
    case PART_ERROR_NO_NAME: return "No part name";
    case PART_ERROR_NOT_LOADED: return "The part is not loaded";
    case PART_ERROR_BAD_UNLOAD_MODE: return "The part cannot be unloaded in that mode";
    default: return "Load failed";
  }
}

// The part of a file name: the work part's, or the latest open's that made it.
tag_t part_of(std::string_view file_name) {
  const tag_t work = PART_ask_work_part();
  if (work != NULL_TAG && PART_ask_display_name(work, PART_DISPLAY_FULL) == file_name) return work;
  const auto& opens = parts().opens;
  // Searched from the back so that a name opened twice gives the latest tag. The comparison is
  // with the mapped part name, not the file name passed to Open.
  for (auto it = opens.rbegin(); it != opens.rend(); ++it)
    if (it->part_name == file_name) return it->part;
  return NULL_TAG;
}

}  // namespace

int PART_ask_load_status(const char* file_name) {
  return file_name && *file_name && part_of(file_name) != NULL_TAG ? PART_FULLY_LOADED : PART_NOT_LOADED;
}

tag_t PART_ask_part_of_filename(const char* file_name) {
  return file_name && *file_name ? part_of(file_name) : NULL_TAG;
}

// A status without failures shows nothing and is not counted in processed.
void PART_process_load_status(const PART_load_status_s* status) {
  if (!status || status->failures.empty()) return;
  ++parts().processed;
  std::vector<std::string> lines;
  for (const auto& failure : status->failures) lines.push_back(failure.file + ": " + reason_of(failure.code));
  mtErrorDialog("Load Status", lines);
}

namespace ZQS::JAM {

int PartCollection::Open(const char* name, tag_t* part, PART_load_status_s** status) {
  Parts& p = parts();
  // The status is made before any check, so the caller gets one on success and on failure alike.
  // It stays valid until PartLoadStatus::Free.
  p.statuses.push_back(std::make_unique<PART_load_status_s>());
  PART_load_status_s* made = p.statuses.back().get();
  if (status) *status = made;
  if (part) *part = NULL_TAG;
  const std::string file = name ? name : "";
  Record("PartCollection.Open(\"" + file + "\")");
  std::string part_name;
  int code = 0;
  // The first check that fails sets the code. A missing file whose name also has refused
  // characters is therefore reported for its characters, not as not found.
  if (PART_map_foreign_name(file.c_str(), &part_name) != 0)
    code = PART_ERROR_NO_NAME;
  else if (CFI_is_character_checking_on() && !name_characters_allowed(file))
    code = PART_ERROR_BAD_CHARACTERS;
  else if (!host::interop::foreign_source_exists(file))
    code = PART_ERROR_FILE_NOT_FOUND;
  if (code != 0) {
    made->failures.push_back({file, code});
    return code;
  }
  const tag_t opened = host::geom::set_work_part(part_name);
  // The import settings are read here, at the time of the open, to go into the record with it.
  p.opens.push_back({file, part_name, opened, PART_ask_dv_import_pmi(), PART_ask_dv_import_design_parts_only(),
                     PART_ask_dv_import_construction_geometry()});
  if (part) *part = opened;
  return 0;
}

void PartLoadStatus::Free(PART_load_status_s* status) {
  if (!status) return;
  Record("PartLoadStatus.Free");
  // Matched by address, so a status that Open did not make is left alone. After a match the
  // caller's pointer is no longer valid.
  std::erase_if(parts().statuses, [&](const auto& s) { return s.get() == status; });
}

}  // namespace ZQS::JAM

namespace host::parts {

const std::vector<OpenRecord>& opens() { return ::parts().opens; }
int live_load_statuses() { return static_cast<int>(::parts().statuses.size()); }
int processed_load_statuses() { return ::parts().processed; }

}  // namespace host::parts

// ---- parts loaded beside the work part ---------------------------------------------

namespace {
struct SideParts {
  std::map<tag_t, std::pair<std::string, int>> parts;  // file name and units
};
SideParts& side_parts() { return host::context().slot<SideParts>(); }

// Names starting with "@DB/" are answered by the PDM side; others are read from the file's header.
// A file that cannot be opened has unknown units.
int units_of_file(const std::string& name) {
  if (name.starts_with("@DB/")) return host::pdm::part_units(name);
  PFEDIT_part_s* file = nullptr;
  if (PFEDIT_open_part(name.c_str(), &file) != 0) return PART_UNITS_UNKNOWN;
  PFEDIT_header_s header;
  PFEDIT_ask_header_info(file, &header);
  PFEDIT_close_part(file);
  return header.units;
}
}  // namespace

int PART_load(const char* name, tag_t* part) {
  if (part) *part = NULL_TAG;
  if (!name || !part || !host::interop::foreign_source_exists(name)) return PART_ERROR_FILE_NOT_FOUND;
  // Loading the same name again returns the existing tag. Names are compared as plain text, so
  // "a.prt" and "./a.prt" get two tags.
  for (const auto& [tag, loaded] : side_parts().parts)
    if (loaded.first == name) {
      *part = tag;
      return 0;
    }
  *part = host::new_tag();
  // The units are read once here, so a later change to the file does not show in
  // PART_ask_units_of_part.
  side_parts().parts[*part] = {name, units_of_file(name)};
  return 0;
}

// An unknown tag is ignored here, while the longer overload reports it.
void PART_unload(tag_t part) { side_parts().parts.erase(part); }

int PART_unload(tag_t part, bool /*close_modified*/, int mode, PART_load_status_s* status) {
  const auto found = side_parts().parts.find(part);
  // The part is checked before the mode, so an unknown part with mode 5 gives
  // PART_ERROR_NOT_LOADED. Modes 0 to 2 are accepted and all have the same effect here.
  const int code = found == side_parts().parts.end() ? PART_ERROR_NOT_LOADED
                   : mode < 0 || mode > 2          ? PART_ERROR_BAD_UNLOAD_MODE
                                                   : 0;
  if (code != 0) {
    // A part that was not found has no known name, so its failure carries an empty one.
    if (status) status->failures.push_back({found == side_parts().parts.end() ? std::string() : found->second.first, code});
    return code;
  }
  side_parts().parts.erase(found);
  return 0;
}

int PART_ask_units_of_part(tag_t part) {
  // The null test keeps NULL_TAG from matching when there is no work part.
  if (part != NULL_TAG && part == PART_ask_work_part()) return PART_ask_units();
  auto it = side_parts().parts.find(part);
  return it == side_parts().parts.end() ? PART_UNITS_UNKNOWN : it->second.second;
}

namespace host::parts {
int loaded_beside_work_part() { return static_cast<int>(side_parts().parts.size()); }
}  // namespace host::parts

// ---- part occurrences ---------------------------------------------------------------

namespace {
struct PartOccurrences {
  std::map<tag_t, std::pair<tag_t, tag_t>> occurrences;  // part and parent occurrence
};
PartOccurrences& part_occurrences() { return host::context().slot<PartOccurrences>(); }
}  // namespace

std::string PART_ask_filename_of_tag(tag_t part) {
  if (part == NULL_TAG) return {};
  if (part == PART_ask_work_part()) return PART_ask_display_name(part, PART_DISPLAY_FULL);
  auto it = side_parts().parts.find(part);
  return it == side_parts().parts.end() ? std::string() : it->second.first;
}

bool PART_is_part_occurrence(tag_t tag) { return part_occurrences().occurrences.count(tag) != 0; }

// NULL_TAG comes back both for an unknown occurrence and for one that was added without a parent.
tag_t PART_ask_parent_occurrence(tag_t occurrence) {
  auto it = part_occurrences().occurrences.find(occurrence);
  return it == part_occurrences().occurrences.end() ? NULL_TAG : it->second.second;
}

// The name is looked up at the time of the call. Unloading a side part leaves its occurrences in
// place, but their file name is empty from then on.
std::string PART_ask_part_occ_filename(tag_t occurrence) {
  auto it = part_occurrences().occurrences.find(occurrence);
  return it == part_occurrences().occurrences.end() ? std::string() : PART_ask_filename_of_tag(it->second.first);
}

namespace host::parts {
// Neither tag is checked, and each call makes a new occurrence, even for the same part and parent.
tag_t add_part_occurrence(tag_t part, tag_t parent) {
  const tag_t occurrence = host::new_tag();
  part_occurrences().occurrences[occurrence] = {part, parent};
  return occurrence;
}
}  // namespace host::parts

std::string PART_get_os_stripped_leaf(tag_t part) {
  std::string leaf = std::filesystem::path(PART_ask_filename_of_tag(part)).filename().string();
  // Only the last extension goes: "b.x.prt" becomes "b.x". A dot in first place is kept, so ".prt"
  // does not turn into an empty name.
  if (const std::size_t dot = leaf.rfind('.'); dot != std::string::npos && dot > 0) leaf.resize(dot);
  return leaf;
}

// "/a/b.prt" gives "/a", "/b.prt" gives "/", and a name without a slash or an unknown part gives
// an empty string.
std::string PART_get_part_directory(tag_t part) {
  const std::string name = PART_ask_filename_of_tag(part);
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : name.substr(0, slash);
}
