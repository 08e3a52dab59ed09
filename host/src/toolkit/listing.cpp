#include "host/toolkit/listing.hpp"

#include <cstdio>

#include "host/context.hpp"

namespace host {
namespace {
struct ListingState {
  std::vector<std::string> lines;
};
ListingState& state() { return context().slot<ListingState>(); }
}  // namespace

const std::vector<std::string>& listing_lines() { return state().lines; }
void clear_listing() { state().lines.clear(); }

}  // namespace host

void base_ListWin_OutputString(const char* label, const char* value) {
  host::state().lines.push_back(std::string(label ? label : "") + " = " + (value ? value : ""));
}

void base_ListWin_OutputReal(const char* label, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  base_ListWin_OutputString(label, text);
}

void base_ListWin_OutputInteger(const char* label, int value) {
  base_ListWin_OutputString(label, std::to_string(value).c_str());
}

void base_ListWin_OutputLine(const char* line) { host::state().lines.emplace_back(line ? line : ""); }
