/*
 * Asks the context's driver for a file or directory and hands an accepted path back to the caller;
 * when the driver's answer is not MT_ANSWER_OK, that answer is returned and the caller's path
 * stays as it was. The legacy box is seeded with a directory and filter remembered per kind in the
 * context, which the bui_Util functions read and change; accepting a path does not update them.
 * Results bound for a fixed buffer are measured first, and one that is too long brings up an error
 * dialog instead of being cut short.
 */
#include "host/toolkit/file_box.hpp"

#include <sys/stat.h>

#include <cstring>

#include "adapters.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/strings.hpp"
#include "host/toolkit/dialog.hpp"
#include "host/toolkit/driver.hpp"
#include "host/toolkit/message.hpp"

namespace host {
namespace {

// Empty until set_open_part_dialog() installs a function; while it is empty,
// REPLACE_open_part_file_dialog() sends its caller to the file box.
struct OpenPart {
  OpenPartDialog dialog;
};

// The remembered directory and filter of the legacy kinds, per context.
struct FileBoxPlaces {
  BUI_filebox_place_s mdf{"", "*.mdf"};
  BUI_filebox_place_s wsd{"", "*"};
  BUI_filebox_place_s clsf{"", "*.cls"};
  // Indexed by kind minus BUI_FILEBOX_CL_INPUT, so the order of the entries must follow the values
  // of the constants: "*.clf" at index 1 serves the kind one above BUI_FILEBOX_CL_INPUT.
  BUI_filebox_place_s cl_output[8] = {{"", "*"},     {"", "*.clf"}, {"", "*.bcl"}, {"", "*.iso"},
                                      {"", "*"},     {"", "*"},     {"", "*.acl"}, {"", "*"}};
  BUI_filebox_place_s pattern{"", "*.pat"};
  BUI_filebox_place_s geometry_in{"", "*"};
  BUI_filebox_place_s geometry_out{"", "*"};
  BUI_filebox_place_s tool_database{"", "*.dat"};
  BUI_filebox_place_s feature_export{"", "*.xml"};
};

// The pointer leads into the context's own slot, so a write through it is remembered for the next
// box of that kind. An unknown kind gives null, which callers have to test.
BUI_filebox_place_s* place_of(int kind) {
  FileBoxPlaces& places = context().slot<FileBoxPlaces>();
  switch (kind) {
    case BUI_FILEBOX_MDF: return &places.mdf;
    case BUI_FILEBOX_WSD: return &places.wsd;
    case BUI_FILEBOX_CLSF: return &places.clsf;
    case BUI_FILEBOX_CL_INPUT:
    case BUI_FILEBOX_CLF:
    case BUI_FILEBOX_BCL:
    case BUI_FILEBOX_ISO:
    case BUI_FILEBOX_NC_OUTPUT:
    case BUI_FILEBOX_LISTING:
    case BUI_FILEBOX_ACL:
    // Needs the eight kinds above to have values from BUI_FILEBOX_CL_INPUT to BUI_FILEBOX_CL_INPUT
    // + 7; a kind added outside that range would index past the array.
    case BUI_FILEBOX_ISO_INPUT: return &places.cl_output[kind - BUI_FILEBOX_CL_INPUT];
    case BUI_FILEBOX_PATTERN: return &places.pattern;
    case BUI_FILEBOX_GEOMETRY_IN: return &places.geometry_in;
    case BUI_FILEBOX_GEOMETRY_OUT: return &places.geometry_out;
    case BUI_FILEBOX_TOOL_DATABASE: return &places.tool_database;
    case BUI_FILEBOX_FEATURE_EXPORT: return &places.feature_export;
    default: return nullptr;
  }
}

// A size of 1 is accepted: it holds the terminator alone, so only an empty path fits.
void check_buffer(const char* caller, const char* path, int path_size) {
  if (!path || path_size < 1)
    ERROR_raise(MT_ERROR_USAGE, __FILE__, __LINE__, std::string(caller) + ": no buffer for the path");
}

// Tells the user that the path does not fit; nothing is written.
void refuse_long_path(const std::string& title, const std::string& path, std::size_t room) {
  mtErrorDialog(title, {"The path is longer than the " + std::to_string(room) + " characters that fit here:",
                        excerpt(path)});
}

}  // namespace

void set_open_part_dialog(OpenPartDialog dialog) { context().slot<OpenPart>().dialog = std::move(dialog); }


// Throws rather than returning an answer, so that a driver without a file box is not mistaken for
// a user who cancelled.
FileBoxReply UiDriver::fileBox(const FileBoxRequest& request) {
  throw UsageError("this driver shows no file box (\"" + request.title + "\")");
}

}  // namespace host

// The buffer serves both ways: its text on entry is the box's initial path, and it is overwritten
// only by an accepted path that fits.
int BUI_create_filebox(int mode, const char* title, const char* label, char* path, int path_size) {
  host::check_buffer("BUI_create_filebox", path, path_size);
  host::FileBoxRequest request;
  request.mode = mode;
  request.title = host::translate(title ? title : "");
  request.label = host::translate(label ? label : "");
  // strnlen stops at the buffer's size, so a buffer without a terminator is not read past its end;
  // a result of the full size means that none was found.
  request.initial.assign(path, strnlen(path, static_cast<std::size_t>(path_size)));
  if (request.initial.size() >= static_cast<std::size_t>(path_size)) request.initial.clear();  // unterminated
  // One byte is kept for the terminator: a buffer of 256 gives a room of 255.
  request.room = static_cast<std::size_t>(path_size) - 1;
  if (const BUI_filebox_place_s* place = host::place_of(mode)) {
    request.directory = place->directory;
    request.filter = place->filter;
  }
  // Only a path that is too long goes round again, with the same request; any other outcome
  // returns.
  while (true) {
    host::FileBoxReply reply = host::context().driver().fileBox(request);
    if (reply.answer != MT_ANSWER_OK) return reply.answer;
    // A bare name typed into a box that shows a directory is a file there.
    if (!request.directory.empty() && !reply.path.empty() && reply.path.find('/') == std::string::npos)
      reply.path = (request.directory == "/" ? "" : request.directory) + "/" + reply.path;
    // Measured after the directory is joined on, because the joined path is what gets copied:
    // "b.prt" in "/tmp/a" counts as 12 characters, not 5.
    if (reply.path.size() > request.room) {
      host::refuse_long_path(request.title, reply.path, request.room);
      continue;
    }
    std::memcpy(path, reply.path.c_str(), reply.path.size() + 1);
    return MT_ANSWER_OK;
  }
}

// The filter also goes both ways: it seeds the box, and after an accepted path it becomes that
// path's directory with a pattern for its extension, the old filter being the fallback.
int MT_create_filebox(const char* cue, const char* title, std::string* filter, std::string* path) {
  if (!filter || !path) ERROR_raise(MT_ERROR_USAGE, __FILE__, __LINE__, "MT_create_filebox: no filter or path");
  host::FileBoxRequest request;
  request.title = host::translate(title ? title : "");
  request.label = host::translate(cue ? cue : "");
  request.initial = *filter;
  request.filter = *filter;
  request.room = std::string().max_size();
  const host::FileBoxReply reply = host::context().driver().fileBox(request);
  if (reply.answer != MT_ANSWER_OK) return reply.answer;
  *path = reply.path;
  *filter = mtFileMakeFilter(reply.path, *filter);
  return MT_ANSWER_OK;
}

BUI_filebox_place_s bui_Util_AskDFR(int kind) {
  const BUI_filebox_place_s* place = host::place_of(kind);
  return place ? *place : BUI_filebox_place_s{};
}

void bui_Util_SetDFRFilterPath(int kind, const char* filter_path) {
  BUI_filebox_place_s* place = host::place_of(kind);
  if (!place || !filter_path) return;
  mtFileSplitFilter(filter_path, &place->directory, &place->filter);
}

void bui_Util_SetDFRDirectory(int kind, const char* directory) {
  BUI_filebox_place_s* place = host::place_of(kind);
  if (place && directory) place->directory = directory;
}

void mtFileSplitFilter(const std::string& filter_path, std::string* directory, std::string* pattern) {
  const std::size_t slash = filter_path.rfind('/');
  // A slash at position 0 is kept, so that "/x" gives "/" and not the empty string that stands for
  // no directory.
  std::string dir = slash == std::string::npos ? "" : filter_path.substr(0, slash == 0 ? 1 : slash);
  std::string rest = slash == std::string::npos ? filter_path : filter_path.substr(slash + 1);
  if (directory) *directory = std::move(dir);
  if (pattern) *pattern = std::move(rest);
}

std::string mtFileMakeFilter(const std::string& name, const std::string& default_filter) {
  std::string directory, leaf;
  mtFileSplitFilter(name, &directory, &leaf);
  const std::size_t dot = leaf.rfind('.');
  // A leading dot names a hidden file, not an extension.
  const std::string pattern = dot == std::string::npos || dot == 0 || dot + 1 == leaf.size()
                                  ? default_filter
                                  : "*" + leaf.substr(dot);
  if (directory.empty()) return pattern;
  return (directory == "/" ? "" : directory) + "/" + pattern;
}

int CFI_choose_directory(const char* title, const char* cue, const char* initial, std::string* directory) {
  if (!directory) ERROR_raise(MT_ERROR_USAGE, __FILE__, __LINE__, "CFI_choose_directory: no place for the directory");
  host::FileBoxRequest request;
  request.mode = CFI_DIRECTORY_CHOOSER_MODE;
  request.title = host::translate(title ? title : "");
  request.label = host::translate(cue ? cue : "");
  request.initial = initial ? initial : "";
  request.room = std::string().max_size();
  while (true) {
    host::FileBoxReply reply = host::context().driver().fileBox(request);
    if (reply.answer != MT_ANSWER_OK) return reply.answer;
    struct stat st {};
    // stat follows symbolic links, so a link to a directory is accepted. Anything else shows the
    // error and asks again, until the user picks a directory or cancels.
    if (reply.path.empty() || ::stat(reply.path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      mtErrorDialog(request.title, {"The directory does not exist:", host::excerpt(reply.path)});
      continue;
    }
    *directory = reply.path;
    return MT_ANSWER_OK;
  }
}

int REPLACE_open_part_file_dialog(const char* title, char* path, int path_size, int type) {
  host::check_buffer("REPLACE_open_part_file_dialog", path, path_size);
  const host::OpenPartDialog& dialog = host::context().slot<host::OpenPart>().dialog;
  if (!dialog) return REPLACE_OPEN_PART_USE_FILE_BOX;
  std::string chosen;
  const int answer = dialog(title ? title : "", type, &chosen);
  if (answer != REPLACE_OPEN_PART_CHOSEN && answer != REPLACE_OPEN_PART_CHOSEN_NEW) return answer;
  // A path as long as the buffer is already too long, since the terminator needs a byte. The
  // dialog is not shown again; the caller is sent to the file box instead.
  if (chosen.size() >= static_cast<std::size_t>(path_size)) {
    host::refuse_long_path(host::translate(title ? title : ""), chosen, static_cast<std::size_t>(path_size) - 1);
    return REPLACE_OPEN_PART_USE_FILE_BOX;
  }
  std::memcpy(path, chosen.c_str(), chosen.size() + 1);
  return answer;
}
