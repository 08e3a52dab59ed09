/*
 * Serves the legacy file calls: checking and rewriting file-name records, reading and writing text
 * files by unit number, listing directories, and moving or deleting files. A name passes through
 * name_and_extension or name_of, which check it before a routine touches the disk or stores a
 * result. Open files and listings sit in one table in the context's slot; fm1010 and fm1060 hand
 * out the numbers, and fm1400 closes a unit and frees its number. Outcomes are reported as FM
 * codes, and the slot also holds the current CLSF name, the window title and the temporary
 * directory.
 */
#include "host/legacy/files.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "host/context.hpp"
#include "host/error.hpp"
#include "host/last_error.hpp"
#include "host/file.hpp"
#include "host/pool.hpp"
#include "host/geom/part.hpp"
#include "legacy/counted_text.hpp"
#include "legacy/status.hpp"

namespace {

using host::legacy::set_status;

namespace fs = std::filesystem;

// The names the loader hands on stay within 259 characters.
constexpr std::size_t kLoaderNameLength = 259;

// The types these routines know; their extensions come from the host's one
// table of file types (host/file.hpp).
constexpr std::array<int, 13> kFileTypes{0, 2, 4, 21, 26, 37, 47, 49, 55, 60, 74, 96, 2000};

// One open unit, which is a reader, a writer or a listing. A listing never opens its stream and
// leaves reading false, so the line readers refuse it.
struct TextFile {
  std::fstream stream;
  std::string path;
  bool reading = false;
  // A directory listing (fm1060): its file names and the next one to give.
  bool listing = false;
  std::vector<std::string> entries;
  std::size_t next = 0;
  // The line last read, kept so that reading a long file line by line
  // reuses one buffer instead of allocating one per line.
  std::string line;
};

struct LegacyFiles {
  std::string current_clsf;
  std::string window_title;
  int window_title_updates = 0;
  std::string temp_directory;  // "" = the default
  // The table owns the files. A pointer from unit_file stays good until fm1400 erases the unit,
  // whatever else is opened meanwhile.
  std::map<int, std::unique_ptr<TextFile>> units;
};

LegacyFiles& files() { return host::context().slot<LegacyFiles>(); }

// Where the title finds the CL source file's name (host::set_clsf_name_source).
void (*clsf_name_source)(FSPEC* spec) = nullptr;

// Takes off blanks only, at both ends; tabs stay and are caught as control characters by judge.
std::string trim_blanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The fm1810 judgement of a name given as text.
int judge(const std::string& raw) {
  // The length is checked before trimming, so surrounding blanks count towards the limit.
  if (raw.size() > static_cast<std::size_t>(FSPEC_MAX_LENGTH)) return FM_TOO_LONG;
  // The cast keeps bytes from 0x80 up from looking negative, so accented and UTF-8 letters pass
  // while control characters do not.
  for (const char c : raw)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return FM_BAD_CHARACTER;
  const std::string name = trim_blanks(raw);
  if (name.empty()) return FM_EMPTY;
  if (name.back() == '/') return FM_NO_NAME;
  return FM_OK;
}

// The valid, blank-trimmed name of a file-name record, or the fm1810 code.
int name_of(const FSPEC* spec, std::string* name) {
  std::string raw;
  // A null record fails here just like a length out of range, so both give FM_TOO_LONG.
  if (!host::legacy_fspec_text(spec, &raw)) return FM_TOO_LONG;
  if (const int code = judge(raw); code != FM_OK) return code;
  *name = trim_blanks(raw);
  return FM_OK;
}

// Copies without checking the size, so callers must pass text that fits the record with its
// closing NUL. They do this by cutting, by testing against FSPEC_MAX_LENGTH, or by only shortening
// a name already accepted.
void store(FSPEC* spec, const std::string& text) {
  std::memcpy(spec->text, text.data(), text.size());
  spec->text[text.size()] = '\0';
  spec->length = static_cast<std::int32_t>(text.size());
}

// Lowers the name's letters but not the extension's, so the extension must be given in lower case.
// A name no longer than the extension does not match, so stripping never leaves an empty name.
bool ends_with_any_case(const std::string& name, const std::string& extension) {
  if (extension.empty() || name.size() <= extension.size()) return false;
  const std::string tail = name.substr(name.size() - extension.size());
  return std::equal(tail.begin(), tail.end(), extension.begin(), extension.end(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::string file_name_part(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The name of a record and the extension of a type; the status on failure.
int name_and_extension(const FSPEC* spec, const int* type, std::string* name, std::string* extension) {
  // The type is tested first, so a bad type is reported even when the name is bad too.
  if (!type || !host::legacy_file_extension(*type, extension)) return FM_BAD_TYPE;
  return name_of(spec, name);
}

TextFile* unit_file(const int* unit) {
  if (!unit) return nullptr;
  auto found = files().units.find(*unit);
  return found == files().units.end() ? nullptr : found->second.get();
}

}  // namespace

// Cuts the text to the loader's limit without a warning; the returned length shows the caller how
// much was kept.
int FSPEC_set(FSPEC* spec, const std::string& text) {
  if (!spec) return 0;
  store(spec, text.substr(0, kLoaderNameLength));
  return spec->length;
}

void m157(FSPEC* spec) {
  if (spec) store(spec, files().current_clsf);
}

void m158(const FSPEC* spec) {
  std::string text;
  if (!host::legacy_fspec_text(spec, &text)) return;
  // An empty name clears the current one; a name no file can have is not stored.
  if (const int code = judge(text); code == FM_OK || code == FM_EMPTY) files().current_clsf = trim_blanks(text);
}

void UI_update_graphics_window_title() {
  LegacyFiles& state = files();
  const tag_t part = PART_ask_work_part();
  std::string title = part == NULL_TAG ? std::string("No Part") : PART_ask_display_name(part, PART_DISPLAY_FILE_NAME);
  // Starts out empty, so a source that writes nothing just leaves the CLSF part off the title.
  FSPEC clsf{};
  (clsf_name_source ? clsf_name_source : m157)(&clsf);
  std::string name;
  if (host::legacy_fspec_text(&clsf, &name) && !name.empty()) title += " - CLSF " + name;
  state.window_title = std::move(title);
  ++state.window_title_updates;
}

void fm1810(const FSPEC* spec, int* status) {
  std::string name;
  set_status(status, name_of(spec, &name));
}

// Tidies the path by dropping repeated slashes and "./" segments: "a//b/./c" becomes "a/b/c". A
// ".." is kept, as its first dot is not followed by a slash and its second does not come after
// one. The result is never longer than the name, so it always fits back into the record.
void fm1820(FSPEC* spec, const int* type, int* status) {
  std::string name, extension;
  if (const int code = name_and_extension(spec, type, &name, &extension); code != FM_OK)
    return set_status(status, code);
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '/' && !out.empty() && out.back() == '/') continue;
    // A "./" segment (at the start or after a '/') names the same place.
    if (name[i] == '.' && i + 1 < name.size() && name[i + 1] == '/' && (out.empty() || out.back() == '/')) {
      ++i;
      continue;
    }
    out += name[i];
  }
  store(spec, out);
  set_status(status, FM_OK);
}

// Adds the type's extension unless the name already ends with it in upper or lower case, so a
// second call changes nothing. A type without an extension leaves just the trimmed name.
void fm1830(FSPEC* spec, const int* type, int* status) {
  std::string name, extension;
  if (const int code = name_and_extension(spec, type, &name, &extension); code != FM_OK)
    return set_status(status, code);
  if (!extension.empty() && !ends_with_any_case(name, extension)) {
    // Tested before anything is stored, so a name that would grow too long leaves the record as it
    // was.
    if (name.size() + extension.size() > static_cast<std::size_t>(FSPEC_MAX_LENGTH))
      return set_status(status, FM_TOO_LONG);
    name += extension;
  }
  store(spec, name);
  set_status(status, FM_OK);
}

// The reverse of fm1830: takes one extension off the end, and a name without it still succeeds.
void fm1831(FSPEC* spec, const int* type, int* status) {
  std::string name, extension;
  if (const int code = name_and_extension(spec, type, &name, &extension); code != FM_OK)
    return set_status(status, code);
  if (ends_with_any_case(name, extension)) name.resize(name.size() - extension.size());
  store(spec, name);
  set_status(status, FM_OK);
}

void fm1850(const FSPEC* spec, const int* type, FSPEC* shown, int* status) {
  std::string name, extension;
  if (const int code = name_and_extension(spec, type, &name, &extension); code != FM_OK)
    return set_status(status, code);
  // A null output record is reported with the same code as an empty name.
  if (!shown) return set_status(status, FM_EMPTY);
  std::string part = file_name_part(name);
  if (ends_with_any_case(part, extension)) part.resize(part.size() - extension.size());
  store(shown, part);
  set_status(status, FM_OK);
}

// Keeps only the last part of the name and puts it in the temporary directory, so "jobs/a" ends up
// as "a" there. The record changes only once the directory has been made.
void fm1860(FSPEC* spec, const int* type, int* status) {
  std::string name, extension;
  if (const int code = name_and_extension(spec, type, &name, &extension); code != FM_OK)
    return set_status(status, code);
  const std::string directory = host::legacy_temp_directory();
  const std::string placed = directory + "/" + file_name_part(name);
  // Comes before the directory is made, so a name that cannot fit leaves nothing behind on disk.
  if (placed.size() > static_cast<std::size_t>(FSPEC_MAX_LENGTH)) return set_status(status, FM_TOO_LONG);
  if (CFI_make_user_directory(directory.c_str()) != 0) return set_status(status, FM_NOT_DONE);
  store(spec, placed);
  set_status(status, FM_OK);
}

void fm1861(const FSPEC* spec, const int* type, FSPEC* directory, FSPEC* name, int* status) {
  std::string whole, extension;
  if (const int code = name_and_extension(spec, type, &whole, &extension); code != FM_OK)
    return set_status(status, code);
  std::string dir, file;
  CFI_split_filespec(whole.c_str(), &dir, &file);
  if (directory) store(directory, dir);
  if (name) store(name, file);
  set_status(status, FM_OK);
}

// Asks whether the name's directory exists, not the file itself. A name without a directory
// passes, since it refers to the current one.
void fm1800(const FSPEC* spec, const int* type, int* status) {
  std::string name, extension;
  if (const int code = name_and_extension(spec, type, &name, &extension); code != FM_OK)
    return set_status(status, code);
  std::string dir;
  CFI_split_filespec(name.c_str(), &dir, nullptr);
  std::error_code ec;
  set_status(status, dir.empty() || fs::is_directory(dir, ec) ? FM_OK : FM_MISSING);
}

void fm1500(const FSPEC* spec, const int* type, int* status) {
  std::string name, extension;
  if (const int code = name_and_extension(spec, type, &name, &extension); code != FM_OK)
    return set_status(status, code);
  set_status(status, CFI_is_file(name.c_str()) ? FM_OK : FM_MISSING);
}

void fm1510(const FSPEC* spec, const int* type, int* status) {
  std::string name, extension;
  if (const int code = name_and_extension(spec, type, &name, &extension); code != FM_OK)
    return set_status(status, code);
  // Without this test a directory could be deleted, because fs::remove also takes empty
  // directories.
  if (!CFI_is_file(name.c_str())) return set_status(status, FM_MISSING);
  std::error_code ec;
  set_status(status, fs::remove(name, ec) ? FM_OK : FM_NOT_DONE);
}

// Opens a file and gives it the lowest free unit number from 1 up. With units 1 and 3 open the
// next is 2, so a closed number soon comes back and must not be used after closing. The caller's
// unit is written only on success.
void fm1010(const FSPEC* spec, const int* mode, const int* type, int* unit, int* status) {
  std::string name, extension;
  if (const int code = name_and_extension(spec, type, &name, &extension); code != FM_OK)
    return set_status(status, code);
  if (!unit) return set_status(status, FM_BAD_UNIT);
  // The range test relies on the read, write and append modes being consecutive, with read lowest
  // and append highest.
  if (!mode || *mode < FM_READ || *mode > FM_APPEND) return set_status(status, FM_BAD_MODE);
  auto file = std::make_unique<TextFile>();
  file->path = name;
  file->reading = *mode == FM_READ;
  // Binary keeps line ends as they are in the file; the readers drop a '\r' themselves and fm1210
  // writes a bare '\n'.
  std::ios::openmode how = std::ios::binary;
  how |= *mode == FM_READ    ? std::ios::in
         : *mode == FM_WRITE ? std::ios::out | std::ios::trunc
                             : std::ios::out | std::ios::app;
  // Only regular files are read: a directory or device opens but reads nothing sound.
  if (*mode == FM_READ && !CFI_is_file(name.c_str())) return set_status(status, FM_NOT_DONE);
  file->stream.open(name, how);
  if (!file->stream.is_open()) return set_status(status, FM_NOT_DONE);
  auto& units = files().units;
  int number = 1;
  while (units.count(number) != 0) ++number;
  units.emplace(number, std::move(file));
  *unit = number;
  set_status(status, FM_OK);
}

// Opens with type 0, for callers that have no file type to give.
void fm1000(const FSPEC* spec, const int* mode, int* unit, int* status) {
  const int no_type = 0;
  fm1010(spec, mode, &no_type, unit, status);
}

// Gives the next line without its line end. With size 5, "ABCDEFG" fills the buffer with "ABCDE",
// sets length to 5 and returns FM_LINE_TOO_LONG; the rest of the line is already consumed, so the
// next call starts on the following line.
void fm1110(const int* unit, char* line, const int* size, int* length, int* status) {
  TextFile* file = unit_file(unit);
  if (!file) return set_status(status, FM_BAD_UNIT);
  if (!file->reading) return set_status(status, FM_BAD_MODE);
  if (!line || !size || *size < 0) return set_status(status, FM_LINE_TOO_LONG);
  std::string& text = file->line;
  if (!std::getline(file->stream, text)) return set_status(status, FM_END_OF_FILE);
  // Files with '\r\n' line ends keep the '\r' after getline, so it is taken off here.
  if (!text.empty() && text.back() == '\r') text.pop_back();
  const std::size_t room = static_cast<std::size_t>(*size);
  const std::size_t given = std::min(text.size(), room);
  std::memcpy(line, text.data(), given);
  // The NUL is added only when there is room, so a line that fills the buffer has none and callers
  // must go by length.
  if (given < room) line[given] = '\0';
  if (length) *length = static_cast<int>(given);
  if (text.size() > room)
    ERROR_note_status_reason(FM_LINE_TOO_LONG, "A line of \"" + file->path + "\" is longer than " +
                                                   std::to_string(room) + " characters.");
  set_status(status, text.size() > room ? FM_LINE_TOO_LONG : FM_OK);
}

// Reads like fm1110 but into a string, so there is no length limit. The string is emptied first
// and holds no old text after a failure, except that a unit which is not a reader, or a null line,
// gives FM_BAD_UNIT.
int CFI_read_line(const int* unit, std::string* line) {
  if (line) line->clear();
  TextFile* file = unit_file(unit);
  if (!file || !file->reading || !line) return FM_BAD_UNIT;
  if (!std::getline(file->stream, *line)) return FM_END_OF_FILE;
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return FM_OK;
}

int CFI_close_file(const int* unit) {
  int status = FM_OK;
  const int keep = 0;
  fm1400(unit, &keep, &status);
  return status;
}

// Writes length characters and a line end; a null or negative length gives an empty line. Output
// is buffered, so a full disk may show only when fm1400 closes the unit.
void fm1210(const int* unit, const char* line, const int* length, int* status) {
  TextFile* file = unit_file(unit);
  if (!file) return set_status(status, FM_BAD_UNIT);
  if (file->reading) return set_status(status, FM_BAD_MODE);
  const int count = length ? std::max(*length, 0) : 0;
  if (count > 0 && !line) return set_status(status, FM_BAD_CHARACTER);
  file->stream.write(line ? line : "", count);
  file->stream.put('\n');
  set_status(status, file->stream ? FM_OK : FM_NOT_DONE);
}

// Closes a unit, and with flag 1 also deletes its file. The unit is gone from the table even when
// the status reports a failure, so a second close gives FM_BAD_UNIT.
void fm1400(const int* unit, const int* flag, int* status) {
  TextFile* file = unit_file(unit);
  if (!file) return set_status(status, FM_BAD_UNIT);
  // A reader's end-of-file state is no failure; closing a writer flushes it.
  file->stream.clear();
  if (file->stream.is_open()) file->stream.close();
  const bool written = !file->stream.fail();
  // Copied because the erase below destroys the TextFile that file points to.
  const std::string path = file->path;
  files().units.erase(*unit);
  std::error_code ec;
  if (flag && *flag == 1 && !fs::remove(path, ec)) return set_status(status, FM_NOT_DONE);
  set_status(status, written ? FM_OK : FM_NOT_DONE);
}

namespace host {

// A directory that was set wins. Otherwise each user gets an own "cam-" directory under the
// system's, so that users sharing a machine do not overwrite each other's files.
std::string legacy_temp_directory() {
  if (!files().temp_directory.empty()) return files().temp_directory;
  const std::string user = MACH_ask_username();
  return CFI_ask_temporary_directory() + "/cam-" + (user.empty() ? std::string("user") : user);
}

void set_legacy_temp_directory(const std::string& directory) { files().temp_directory = directory; }

// A type must be both in kFileTypes and in the host's table. On failure the extension is left
// untouched.
bool legacy_file_extension(int type, std::string* extension) {
  if (std::find(kFileTypes.begin(), kFileTypes.end(), type) == kFileTypes.end()) return false;
  const char* known = CFI_ask_type_extension(type);
  if (!known) return false;
  if (extension) *extension = known;
  return true;
}

// Goes by the stored length and does not look for a NUL, so blanks and control characters come
// through for judge to deal with.
bool legacy_fspec_text(const FSPEC* spec, std::string* text) {
  if (!spec || spec->length < 0 || spec->length > FSPEC_MAX_LENGTH) return false;
  if (text) text->assign(spec->text, static_cast<std::size_t>(spec->length));
  return true;
}

// Kept outside the context's slot; passing null brings m157 back as the source.
void set_clsf_name_source(void (*source)(FSPEC* spec)) { clsf_name_source = source; }

const std::string& graphics_window_title() { return files().window_title; }
int graphics_window_title_updates() { return files().window_title_updates; }

}  // namespace host

// Gives the user's name for item 12 only. A name that does not fit is not cut but leaves length at
// 0, and no NUL is added, so length is the only guide to the text.
void fm1920(const int* item, char* text, const int* size, int* length) {
  if (!length) return;
  *length = 0;
  if (!item || *item != 12 || !text || !size) return;
  const std::string name = MACH_ask_username();
  if (name.size() > static_cast<std::size_t>(std::max(*size, 0))) return;
  std::memcpy(text, name.data(), name.size());
  *length = static_cast<int>(name.size());
}

void foldwn(char*) {}

// Takes a snapshot of the matching names and gives it a unit number from the same table as open
// files. Mode and type only have to be present; their values are not used. Names are read one at a
// time through CFI_read_next_directory_entry.
void fm1060(const FSPEC* pattern, const int* mode, const int* type, int* unit, int* status) {
  if (!unit || !mode || !type) return set_status(status, FM_BAD_MODE);
  std::string text;
  if (!pattern || !host::legacy_fspec_text(pattern, &text)) return set_status(status, FM_TOO_LONG);
  std::string directory, glob;
  CFI_split_filespec(text.c_str(), &directory, &glob);
  std::vector<std::string> paths;
  if (CFI_list_directory(directory.empty() ? "." : directory.c_str(), glob.c_str(), &paths) != 0)
    return set_status(status, FM_NOT_DONE);
  auto file = std::make_unique<TextFile>();
  file->listing = true;
  file->path = directory;
  // Only the last part of each path is kept, so callers must put the directory back themselves.
  for (const std::string& path : paths) file->entries.push_back(fs::path(path).filename().string());
  auto& units = files().units;
  int number = 1;
  while (units.count(number) != 0) ++number;
  units.emplace(number, std::move(file));
  *unit = number;
  set_status(status, FM_OK);
}

int CFI_read_next_directory_entry(const int* unit, char** entry) {
  if (entry) *entry = nullptr;
  TextFile* file = unit_file(unit);
  // The end of the list and a wrong unit both return 1. A null entry is refused before the index
  // moves, so no name is skipped.
  if (!file || !file->listing || !entry || file->next >= file->entries.size()) return 1;
  const std::string& name = file->entries[file->next++];
  // The caller gets its own copy, which stays valid after the unit is closed; nothing here frees
  // it.
  char* copy = static_cast<char*>(CMEM_private_alloc_persistent(name.size() + 1, __FILE__, __LINE__));
  std::memcpy(copy, name.c_str(), name.size() + 1);
  *entry = copy;
  return 0;
}

// Moves a file, replacing a regular file already at the target. A plain rename is tried first, and
// only a move between file systems falls back to copying and then removing the source.
void fm1700(const FSPEC* from, const FSPEC* to, const int* mode, const int* from_type, const int* to_type,
            int* status) {
  if (!mode || *mode != 18) return set_status(status, FM_BAD_MODE);
  // Only there to check the two types; the names are used without adding an extension.
  std::string extension;
  if (!from_type || !to_type || !host::legacy_file_extension(*from_type, &extension) ||
      !host::legacy_file_extension(*to_type, &extension))
    return set_status(status, FM_BAD_TYPE);
  int check = FM_OK;
  fm1810(from, &check);
  if (check == FM_OK) fm1810(to, &check);
  if (check != FM_OK) return set_status(status, check);
  std::string source, target;
  host::legacy_fspec_text(from, &source);
  host::legacy_fspec_text(to, &target);
  std::error_code ec;
  // symlink_status looks at a link itself, so a symbolic link on either side is refused rather
  // than followed.
  const fs::file_status what = fs::symlink_status(source, ec);
  if (!fs::exists(what)) return set_status(status, FM_MISSING);
  if (!fs::is_regular_file(what)) return set_status(status, FM_NOT_DONE);
  const fs::file_status there = fs::symlink_status(target, ec);
  if (fs::exists(there) && !fs::is_regular_file(there)) return set_status(status, FM_NOT_DONE);
  fs::rename(source, target, ec);
  if (!ec) return set_status(status, FM_OK);
  if (ec != std::errc::cross_device_link) return set_status(status, FM_NOT_DONE);
  try {
    std::ifstream in(source, std::ios::binary);
    const std::string contents((std::istreambuf_iterator<char>(in)), {});
    // Stops when the source could not be opened; otherwise its empty contents would replace the
    // target.
    if (!in && !in.eof()) return set_status(status, FM_NOT_DONE);
    host::write_file_atomically(target, contents);
  } catch (const host::Error&) {
    return set_status(status, FM_NOT_DONE);
  }
  // The source goes only after the target is written, so a failed write leaves the original in
  // place.
  fs::remove(source, ec);
  set_status(status, FM_OK);
}
