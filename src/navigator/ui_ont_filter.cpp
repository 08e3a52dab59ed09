// The operation filter's predicate: which operations the views show while
// the filter is active. Objects other than operations always pass; an
// operation passes when every criterion that is on holds.
//
// The name and tool criteria are here; the release, operation type, edit
// status and path status criteria come with the filter dialog, which is the
// only place that can turn them on.
#include <cctype>
#include <string>
#include <string_view>

#include "host/cam/feeds.hpp"
#include "host/cam/param.hpp"
#include "navigator/ui_ont_app.hpp"
#include "navigator/ui_ont_internal.hpp"

namespace {

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Glob match ignoring letter case: '*' any run of characters, '?' one.
bool glob(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || upper(pattern[p]) == upper(text[t]))) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool UI_ONT__match_pattern(const char* pattern, const char* text) {
  return glob(pattern ? pattern : "", text ? text : "");
}

bool UI_ONT__passes_filter(ZQS::UI_ONT_app* app, PARAM* object) {
  if (!app || !UI_ONT__is_operation(object)) return true;
  if (app->AskFilterByName() && !glob(app->AskFilterNameStr(), object->name())) return false;
  if (app->AskFilterByTool()) {
    const std::string pattern = app->AskFilterToolStr();
    const PARAM* tool = OPR_ask_tool(object);
    if (tool ? !glob(pattern, tool->name()) : pattern != "*") return false;
  }
  return true;
}
