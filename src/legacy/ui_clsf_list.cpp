/*
 * Lists work-file records one at a time, following macro calls into their own files. The loop in
 * ed40 takes its next line from the innermost open macro file, or from the work file when none is
 * open. For a CL source file it classifies the line with ed42, decides whether it shows, and
 * updates depth and indentation around the ed41 call that lists it. A Listing object holds the
 * channel and the stack of macro units for the whole loop. clsf_list_all checks the work file,
 * then goes through clsf_list_with_header to clsf_list_under_header, which calls g510 before ed40
 * and g511 after it.
 */
#include "legacy/ui_clsf_list.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/cam/clsf.hpp"
#include "host/legacy/files.hpp"
#include "host/legacy/listing.hpp"
#include "host/legacy/menu_state.hpp"
#include "host/legacy/messages.hpp"
#include "host/legacy/text.hpp"
#include "host/legacy/work_files.hpp"
#include "legacy/ui_legacy_text.hpp"
#include "platform/counted_text.hpp"

namespace {

constexpr int kFileEnd = 3;  // ed18: a record was read (anything else ends the file)
constexpr int kListingStopped = 1;
constexpr int kFileTypeClsf = 49;
constexpr int kFileTypeText = 55;
constexpr int kReadMode = 1;
constexpr int kMacroOpenFlags = 2;
constexpr int kNestingTooDeep = -999;
// Statuses of the file opener that stand for a negative reason.
constexpr int kOpenStatusFirst = 1020001;
// Both ends are included: open_macro turns 1020001 to 1020188 into -1 to -188.
constexpr int kOpenStatusLast = 1020188;
constexpr int kOpenStatusBase = 1020000;
constexpr int kDateChars = 10;
constexpr std::string_view kOrphanStart = "TOOL PATH/ORPHAN";

// A line buffer: a record's text or a macro file's line, terminated.
using LineBuffer = char[ED_TEXT_CHARS + 1];

// Reads the mode from a bit field with mbtex. The enum starts at 1, so a field of 0 falls outside
// the range and counts as CLSF_EXPAND_BOTH.
int expansion_mode() {
  int first = LEGACY_EXPANSION_FIRST_BIT, width = LEGACY_EXPANSION_WIDTH, value = 0;
  mbtex(&first, &width, &value);
  return value >= CLSF_EXPAND_NONE && value <= CLSF_EXPAND_BOTH ? value : CLSF_EXPAND_BOTH;
}

// The state of one listing: its work channel, the open macro files and the
// listing window's buffering. Whatever way the listing ends, the macro files
// are closed (the most recent first), the window's output flushed and the
// channel released.
class Listing {
 public:
  Listing() {
    const int zero = 0;
    int status = 0;
    wf101("NLIST   ", &zero, &zero, &channel_, &status);
    wf243(&channel_, &status);
  }
  ~Listing() {
    while (!macros_.empty()) closeInnermost();
    listui_ftn_flush_text();
    int status = 0;
    wf131(&channel_, &status);
  }
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;

  int channel() const { return channel_; }
  bool inMacro() const { return !macros_.empty(); }
  int depth() const { return static_cast<int>(macros_.size()); }
  int innermost() const { return macros_.back(); }
  void push(int unit) { macros_.push_back(unit); }
  // Needs at least one open macro file, since back() on an empty vector is undefined; callers test
  // inMacro() or empty() first.
  void closeInnermost() {
    const int unit = macros_.back(), keep = 0;
    int status = 0;
    fm1400(&unit, &keep, &status);
    macros_.pop_back();
  }

 private:
  int channel_ = 0;
  // Open macro units, innermost last. The size is the nesting depth, and an empty stack means that
  // lines come from the work file.
  std::vector<int> macros_;
};

// Opens a macro file for reading: by its name, else by its name in the work
// file's directory. Answers the file unit, or the negative reason.
int open_macro(const char* name, const std::string& directory, int* unit) {
  const int mode = kReadMode, type = kFileTypeClsf, flags = kMacroOpenFlags;
  int status = -1;
  CFI_open_file_try_lower_name(name, &mode, &type, &flags, unit, &status);
  // The bare name failed, so the work file's directory is tried. If no merged name can be made,
  // the first attempt's reason stands.
  if (status < 0) {
    char* merged = CFI_merge_filespec(directory.c_str(), name, &type);
    if (merged) {
      CFI_open_file_try_lower_name(merged, &mode, &type, &flags, unit, &status);
      CFI_free(merged);
    }
  }
  // Folds the opener's positive error codes into negative ones, so that the caller can test for
  // failure with a plain < 0: 1020005 becomes -5.
  if (status >= kOpenStatusFirst && status <= kOpenStatusLast) status = kOpenStatusBase - status;
  return status;
}

// Lists a line of the listing's own (a macro marker): flag 0, no line number.
int list_marker(const char* text, const int* indentation) {
  const int flag = 0, length = static_cast<int>(std::strlen(text));
  const double number = 0.0;
  int status = 0;
  ed41(&flag, text, &length, &number, indentation, &status);
  return status;
}

// Takes back one indentation step of 2 but stops at 0, because a subpath start may arrive before
// anything was indented.
void reduce(int* indentation) { *indentation = std::max(0, *indentation - 2); }

// The directory of the work file's name.
std::string work_file_directory(const ED_descriptor& descriptor, const int* kind) {
  const int width = ED_NAME_CHARS;
  C_MSG_PTR name{}, directory{};
  xltc(descriptor.name, &width, &name);
  CFI_ask_directory(&name, kind, &directory);
  std::string out;
  platform::read_counted(&directory, out);
  return out;
}

}  // namespace

void ed40(const int* unit, const int* kind, ED_descriptor* descriptor, double position[2], const double* end,
          const int* page, int* indentation) {
  // Any null argument ends the call before the indentation cell is touched or a channel is taken.
  if (!unit || !kind || !descriptor || !position || !end || !page || !indentation) return;
  // Built before the loop so that each return below can be a plain return: the destructor does the
  // closing and flushing.
  Listing listing;
  *indentation = 0;
  const int mode = expansion_mode();
  const int expand_macros = mode == CLSF_EXPAND_MACROS || mode == CLSF_EXPAND_BOTH ? 1 : 0;
  bool expand_paths = mode == CLSF_EXPAND_TOOL_PATHS || mode == CLSF_EXPAND_BOTH;
  const bool clsf = *kind == ED_KIND_CLSF;
  const std::string directory = work_file_directory(*descriptor, kind);

  long long skip = 0;
  // Only a page listing starts from the top; a bounded one goes on from the
  // caller's position.
  if (*page > 0) {
    ed06(unit, descriptor, position);
    // A typed page number is any int: the count of lines passed over is
    // kept in a wide type, so a far page lists nothing instead of overflowing.
    skip = static_cast<long long>(*page - 1) * LISTING_ask_page_length() - 3;
  }
  listui_ftn_buffer_text();

  int path_depth = 0;
  // inside_path follows start and end records only, whereas path_depth counts nesting. orphan is
  // not cleared again, so once an orphan path has started, later paths show their contents too.
  bool inside_path = false, orphan = false;
  LineBuffer text;
  const int size = ED_TEXT_CHARS;
  char macro[FSPEC_MAX_LENGTH + 1];
  const int macro_size = FSPEC_MAX_LENGTH;
  for (;;) {
    int length = 0, status = 0;
    double number = 0.0;
    const bool from_work_file = !listing.inMacro();
    if (from_work_file) {
      int requested = 0;
      // The abort request is polled only when the next line comes from the work file, so one made
      // while macro lines are being listed takes effect once the open macro files have ended.
      abtrq(&requested);
      if (requested) {
        abtcl();
        return;
      }
      ed18(unit, descriptor, position, text, &size, &length, &number, &status);
      if (status != kFileEnd) return;
    } else {
      const int source = listing.innermost();
      fm1110(&source, text, &size, &length, &status);
      // The end of a macro file resumes its caller: the unit is closed, the indentation added at
      // its opening is taken back, and the next pass reads from whatever is then innermost.
      if (status == FM_END_OF_FILE) {
        listing.closeInnermost();
        reduce(indentation);
        continue;
      }
      if (status < 0) {
        legacy_menu::report("", status);
        return;
      }
    }
    // The buffer has one character more than size, so a clamped length leaves room for the
    // terminator.
    length = std::clamp(length, 0, size);
    text[length] = '\0';

    int record_class = ED_CLASS_OTHER;
    int macro_length = 0;
    bool listed = true;
    if (clsf) {
      const int channel = listing.channel();
      ed42(text, &length, &channel, &expand_macros, &record_class, macro, &macro_size, &macro_length);
      switch (record_class) {
        case ED_CLASS_PATH_END:
          // Depth and indentation drop before the line is listed, so an end lines up with its
          // start. An end without an open path changes neither.
          if (path_depth > 0) {
            --path_depth;
            reduce(indentation);
          }
          break;
        // A subpath start steps out for its own line and back in afterwards: at indentation 2 it
        // is listed at 0, and the records after it at 2 again.
        case ED_CLASS_SUBPATH_START: reduce(indentation); break;
        case ED_CLASS_PATH_START:
          if (std::string_view(text, static_cast<std::size_t>(length)).starts_with(kOrphanStart)) orphan = true;
          break;
        default: break;
      }
      // With paths not expanded, an outermost path shows just its start and end lines: the start
      // is tested while the depth is still 0, and the end has already lowered it from 1 to 0.
      if (path_depth > 0 && !expand_paths && !orphan) listed = false;
      // In macro-only mode expand_paths may have been turned on by an opened macro. Motions of the
      // work file inside a path stay hidden even then, while motions read from a macro file are
      // listed.
      if (mode == CLSF_EXPAND_MACROS && record_class == ED_CLASS_MOTION && from_work_file && inside_path)
        listed = false;
    }
    // Records before the page asked for are passed over. Only listed records
    // count, so that a page starts where the page before it ended: page 2
    // with 60 lines a page skips the first 56 lines listed, not 56 records.
    if (listed && *page > 1 && --skip > 0) listed = false;
    if (listed) {
      const bool path_line = record_class == ED_CLASS_PATH_START || record_class == ED_CLASS_PATH_END ||
                             record_class == ED_CLASS_SUBPATH_START;
      const int flag = path_line ? 1 : 0;
      ed41(&flag, text, &length, &number, indentation, &status);
      if (status == kListingStopped) return;
    }
    // Macro lines carry number 0.0 and are not compared. The test precedes the switch below, so a
    // macro call on the last line of the range is listed but not expanded.
    if (*page <= 0 && !listing.inMacro() && number >= *end) return;
    if (!clsf) continue;

    switch (record_class) {
      case ED_CLASS_PATH_START:
        ++path_depth;
        *indentation += 2;
        inside_path = true;
        break;
      case ED_CLASS_PATH_END: inside_path = false; break;
      case ED_CLASS_SYSTEM_MACRO: {
        // With 10 macro files open, an eleventh call ends the whole listing, which also stops a
        // macro that calls itself.
        if (listing.depth() >= CLSF_MACRO_NESTING) {
          legacy_menu::report("NESTING TOO DEEP", kNestingTooDeep);
          return;
        }
        macro_length = std::clamp(macro_length, 0, macro_size);
        macro[macro_length] = '\0';
        int macro_unit = 0;
        const int opened = open_macro(macro, directory, &macro_unit);
        // A macro that cannot be opened is reported and marked, and the listing goes on with the
        // next line of the same source.
        if (opened < 0) {
          legacy_menu::report("", opened);
          if (list_marker("** UNDEFINED MACRO **", indentation) == kListingStopped) return;
          break;
        }
        // Pushed before the marker is listed, so that the unit is closed even if the user stops
        // the listing at the marker.
        listing.push(macro_unit);
        if (list_marker("** SYSTEM MACRO **", indentation) == kListingStopped) return;
        // Stays on for the rest of the listing; otherwise lines of a macro called inside a path
        // would be hidden by the depth test.
        expand_paths = true;
        *indentation += 2;
        break;
      }
      case ED_CLASS_INLINE_MACRO:
        if (list_marker("** IN-LINE MACRO **", indentation) == kListingStopped) return;
        break;
      case ED_CLASS_UNDEFINED_MACRO:
        if (list_marker("** UNDEFINED MACRO **", indentation) == kListingStopped) return;
        break;
      case ED_CLASS_SUBPATH_START:
        // A subpath with no open path counts as depth 1, so that its end record brings depth and
        // indentation back to 0. Inside an open path the depth is left alone.
        if (path_depth == 0) path_depth = 1;
        *indentation += 2;
        inside_path = true;
        break;
      default: break;
    }
  }
}

// Builds the line piece by piece; a file name that cannot be reduced is left out, and the rest of
// the header is still made.
std::string clsf_listing_header(CLSF_header_t header, int kind, const char* name) {
  const bool clsf = kind == ED_KIND_CLSF;
  std::string line;
  if (header == CLSF_HEADER_EDITOR) {
    line = "KELVANTROPE  ";
    line += clsf ? "CL-SOURCE FILE  " : "TEXT FILE  ";
  } else {
    const char* version = ENV_ask_version();
    line = version ? version : "";
    line += "  ";
    line += clsf ? "Cl-SOURCE File  " : "Text File  ";
  }
  // The file name without its directory and extension.
  const int width = ED_NAME_CHARS;
  C_MSG_PTR counted{};
  xltc(name, &width, &counted);
  std::string full;
  platform::read_counted(&counted, full);
  FSPEC spec{}, shown{};
  // Starts as a failure, so that a name too long for an FSPEC skips fm1850 and is left out of the
  // line.
  int status = FM_EMPTY;
  if (full.size() <= static_cast<std::size_t>(FSPEC_MAX_LENGTH)) {
    FSPEC_set(&spec, full);
    const int type = clsf ? kFileTypeClsf : kFileTypeText;
    fm1850(&spec, &type, &shown, &status);
  }
  if (status == FM_OK) line.append(shown.text, static_cast<std::size_t>(std::clamp(shown.length, 0, FSPEC_MAX_LENGTH)));
  line += "  ";
  std::int64_t clock = 0;
  clkrd(&clock);
  char date[kDateChars];
  clkds(&clock, date);
  // Appended by count, since the buffer has room for exactly the 10 date characters and no
  // terminator.
  line.append(date, kDateChars);
  if (line.size() > static_cast<std::size_t>(ED_TEXT_CHARS)) line.resize(ED_TEXT_CHARS);
  return line;
}

void clsf_list_with_header(ED_descriptor* descriptor, int* scratch, double position[2], const int* header_mode,
                           const int* kind, const ED_handle* /*record*/, const double values[3]) {
  // header_mode may be null, which means no header.
  if (!descriptor || !scratch || !position || !kind || !values) return;
  clsf_list_under_header(header_mode && *header_mode == 1 ? CLSF_HEADER_MANAGER : 0, descriptor, scratch, position,
                         kind, &values[1]);
}

void clsf_list_under_header(int header, ED_descriptor* descriptor, int* indentation, double position[2],
                            const int* kind, const double* end) {
  const std::string text =
      header == 0 ? std::string() : clsf_listing_header(static_cast<CLSF_header_t>(header), *kind, descriptor->name);
  // Page 1 passes over nothing and makes ed40 ignore END, so the value behind `end` has no effect
  // here; the pointer must still not be null, or ed40 lists nothing.
  const int page = 1;
  int status = 0;
  g510(&status);
  // A refused listing returns without g511, which is called only after a g510 that was accepted.
  if (status == LISTING_REFUSED) return;
  if (header != 0) {
    const int length = static_cast<int>(text.size()), empty = 0;
    int stop = 0;
    g512(text.c_str(), &length, &stop);
    g512("", &empty, &stop);
    g512("", &empty, &stop);
  }
  const int unit = 1;
  // ed40 has flushed its buffered output by the time it returns, so the text is out before g511.
  ed40(&unit, kind, descriptor, position, end, &page, indentation);
  g511();
}

void clsf_list_all() {
  const int unit = 1;
  ED_descriptor descriptor{};
  int kind = 0;
  ed02(&unit, &descriptor, &kind);
  if (kind <= 2) {
    const C_MSG_PTR message = platform::counted("Bad File");
    gt112(&message);
    return;
  }
  double position[2] = {10.0, 10.0};
  double values[3] = {10.0, 0.0, 0.0};
  ed06(&unit, &descriptor, position);
  ED_handle record, next, previous;
  double number = 0.0;
  int status = 0;
  ed08(&unit, &descriptor, &record, &number, &status);
  // The first ed15 steps from the current record to its neighbour, and the second asks about that
  // neighbour. Only the second status is tested: ED_NONE means nothing follows the first record.
  ed15(&unit, &record, &next, &previous, &number, &status);
  ed15(&unit, &next, &record, &previous, &number, &status);
  if (status == ED_NONE) {
    const C_MSG_PTR message = platform::counted("No Tool Paths in CLSF");
    gt112(&message);
    return;
  }
  int scratch = 0;
  const int header_mode = 1;
  clsf_list_with_header(&descriptor, &scratch, position, &header_mode, &kind, &record, values);
  ed03(&unit, &descriptor, &status);
}
