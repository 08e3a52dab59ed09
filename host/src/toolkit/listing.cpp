#include "host/toolkit/listing.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string_view>
#include <utility>

#include "adapters.hpp"
#include "host/context.hpp"
#include "host/strings.hpp"

namespace host {
namespace {
// Lines as one text and the end of each line in it: a long listing costs
// one copy of its characters, not one allocation per line.
struct ListingText {
  std::string text;
  std::vector<std::size_t> ends;

  std::size_t size() const { return ends.size(); }
  std::string_view line(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends[i - 1];
    return std::string_view(text).substr(begin, ends[i] - begin);
  }
  void add(std::string_view line) {
    text.append(line);
    ends.push_back(text.size());
  }
  void append(const ListingText& more) {
    const std::size_t offset = text.size();
    text.append(more.text);
    ends.reserve(ends.size() + more.ends.size());
    for (std::size_t end : more.ends) ends.push_back(offset + end);
  }
  void clear() {
    text.clear();
    ends.clear();
  }
};

struct ListingState {
  ListingText lines;
  // The lines as strings for those who read the window back, made on
  // demand from `lines`.
  std::vector<std::string> read_back;
  int opened = 0;
  int closed = 0;
  int depth = 0;
  bool buffering = false;
  ListingText buffered;
  std::vector<std::size_t> scroll_marks;
};
ListingState& listing_state() { return context().slot<ListingState>(); }
}  // namespace

const std::vector<std::string>& listing_lines() {
  auto& s = listing_state();
  s.read_back.reserve(s.lines.size());
  for (std::size_t i = s.read_back.size(); i < s.lines.size(); ++i) s.read_back.emplace_back(s.lines.line(i));
  return s.read_back;
}
std::size_t listing_line_count() { return listing_state().lines.size(); }
void clear_listing() {
  listing_state().lines.clear();
  listing_state().read_back.clear();
}
int listing_device_opened() { return listing_state().opened; }
int listing_device_closed() { return listing_state().closed; }
bool listing_device_open() { return listing_state().depth > 0; }
const std::vector<std::size_t>& listing_scroll_marks() { return listing_state().scroll_marks; }

}  // namespace host

// Callers hand labels over as they stand; the window shows them as every
// label is shown: translated, without a "##NN" prefix. A value is a
// program's text ("##30No") when it carries such a prefix, and is shown the
// same way; any other value is shown as it is.
void base_ListWin_OutputString(const char* label, const char* value) {
  const std::string_view text = value ? value : "";
  const std::string shown = host::split_mnemonic(text).number >= 0 ? host::display_label(text) : std::string(text);
  host::listing_state().lines.add(host::display_label(label ? label : "") + " = " + shown);
}

void base_ListWin_OutputReal(const char* label, double value) {
  base_ListWin_OutputString(label, host::format("%.6f", value).c_str());
}

void base_ListWin_OutputInteger(const char* label, int value) {
  base_ListWin_OutputString(label, std::to_string(value).c_str());
}

// A line waits in the buffer while the window buffers text, as listUIaddLine's do.
void base_ListWin_OutputLine(const char* line) {
  auto& s = host::listing_state();
  (s.buffering ? s.buffered : s.lines).add(line ? line : "");
}

void base_ListWin_OutputSeparator() { base_ListWin_OutputLine(LISTWIN_kSeparator); }

int BASE_LISTWIN_open_device() {
  auto& s = host::listing_state();
  ++s.opened;
  return ++s.depth == 1 ? 1 : 0;
}

void BASE_LISTWIN_close_device() {
  auto& s = host::listing_state();
  if (s.depth == 0) return;
  ++s.closed;
  // A buffer nobody flushed is written when the device closes: no line is lost.
  if (--s.depth == 0) LISTUI_flush_text();
}

void LISTUI_scroll_up() { host::listing_state().scroll_marks.push_back(host::listing_state().lines.size()); }

void LISTUI_buffer_text() { host::listing_state().buffering = true; }

void LISTUI_flush_text() {
  auto& s = host::listing_state();
  s.lines.append(s.buffered);
  s.buffered.clear();
  s.buffering = false;
}

void listUIaddLine(const char* line) { listUIaddLine(std::string_view(line ? line : "")); }

void listUIaddLine(std::string_view line) {
  auto& s = host::listing_state();
  (s.buffering ? s.buffered : s.lines).add(line);
}

namespace {
std::string coordinates(const double p[3]) {
  return host::format("%.6f %.6f %.6f", p[0], p[1], p[2]);
}
}  // namespace

void base_ListWin_OutputPoint(const char* label, const double work[3], const double absolute[3]) {
  std::string value = "WCS  " + coordinates(work) + "  ABS  " + coordinates(absolute);
  base_ListWin_OutputString(label, value.c_str());
}

void base_ListWin_OutputMatrix(const char* label, const double matrix[9]) {
  std::string value = coordinates(matrix) + " / " + coordinates(matrix + 3) + " / " + coordinates(matrix + 6);
  base_ListWin_OutputString(label, value.c_str());
}

void base_ListWin_OutputSep(int kind) {
  switch (kind) {
    case 1: base_ListWin_OutputLine(LISTWIN_kSeparatorDouble); return;
    case 2: base_ListWin_OutputLine(LISTWIN_kSeparatorStar); return;
    case -1: base_ListWin_OutputLine(""); return;
    default: base_ListWin_OutputLine(LISTWIN_kSeparator); return;
  }
}

void base_ListWin_OutputPrintf(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  base_ListWin_OutputLine(line);
}

void base_ListWin_OutputReal_dp(const char* label, double value, int decimals) {
  char line[512];
  std::snprintf(line, sizeof line, "%s = %.*f", host::display_label(label ? label : "").c_str(),
                std::clamp(decimals, 0, 12), value);
  base_ListWin_OutputLine(line);
}

namespace {
void dump_three(const char* label, const char* names, const double v[3]) {
  // The label as given ("FROM pt.:  ") or translated ("##75Point"), then
  // the three values, two blanks after a label that does not end in one.
  std::string line = host::display_label(label ? label : "");
  if (!line.empty() && line.back() != ' ') line += "  ";
  line += host::format("%c = %.6f  %c = %.6f  %c = %.6f", names[0], v[0], names[1], v[1], names[2], v[2]);
  base_ListWin_OutputLine(line.c_str());
}
}  // namespace

void PARAM_dump_point(const ZQS::PARAM*, const char* label, const double point[3]) { dump_three(label, "XYZ", point); }
void PARAM_dump_vector(const ZQS::PARAM*, const char* label, const double vector[3]) {
  dump_three(label, "IJK", vector);
}
