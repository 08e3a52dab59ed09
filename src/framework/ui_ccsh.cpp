/*
 * Turns dialog titles into help context names and passes contexts given as legacy strings to the
 * help system. The string form of the title function looks in a fixed table before deriving a
 * name, and the buffer form wraps it with a bounded copy. Push and pop keep no state here, so
 * callers must pair them.
 */
#include "framework/ui_ccsh.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "host/strings.hpp"
#include "host/toolkit/help.hpp"
#include "platform/text.hpp"

namespace {

struct FixedContext {
  std::string_view title;
  const char* context;
};

// Titles whose help pages do not follow the derived naming (matched exactly).
constexpr std::array kFixedContexts{
    FixedContext{"Hole Top", "UI_CAM_HM_HOLE_TOP"},
    FixedContext{"Hole Axis", "UI_CAM_HM_HOLE_AXIS"},
    FixedContext{"Hole Depth", "UI_CAM_HM_HOLE_DEPTH"},
    FixedContext{"Accessibility Vector", "UI_CAM_HM_FEAT_ACCESS"},
    FixedContext{"Feature Selection", "UI_CAM_HM_FEAT_SELECT"},
    FixedContext{"Cycle Parameters", "UI_CAM_HM_CYCLE_PARAMS"},
    FixedContext{"Minimizing Tool Travel", "UI_CAM_HM_OPTIM_TOOL_TRVL"},
    FixedContext{"Banding", "UI_CAM_HM_OPTIM_BANDING"},
};

constexpr std::string_view kContextPrefix = "UI_CAM_";

char context_char(char c) {
  if (c == ' ' || c == '-') return '_';
  // The cast matters because toupper is undefined for negative char values other than EOF.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

std::string UI_CCSH_title_to_context(std::string_view title) {
  auto fixed = std::ranges::find(kFixedContexts, title, &FixedContext::title);
  if (fixed != kFixedContexts.end()) return fixed->context;

  std::string context(kContextPrefix);
  // The prefix takes 7 of the 79 characters, so at most 72 come from the title. The min keeps the
  // unsigned subtraction from wrapping.
  context.append(title.substr(0, UI_CCSH_kContextLength - std::min(UI_CCSH_kContextLength, context.size())));
  // The prefix passes through unchanged; "Tool-Path 1" gives "UI_CAM_TOOL_PATH_1".
  std::ranges::transform(context, context.begin(), context_char);
  return context;
}

void UI_CCSH_title_to_context(const char* title, char* context) {
  if (!context) return;
  platform::copy_bounded(context, UI_CCSH_kContextSize, UI_CCSH_title_to_context(std::string_view(title ? title : "")));
}

void ui_ccsh_ftn_push(const int* legacy_string) {
  std::array<char, UI_CCSH_kLegacyBufferSize> buffer{};
  if (legacy_string && *legacy_string > 0) {
    // The characters follow the length word directly.
    const char* text = reinterpret_cast<const char*>(legacy_string) + sizeof(int);
    // The sign was tested above because a negative length would become a huge size here. The last
    // byte of the zero-filled buffer stays free as terminator.
    std::size_t length = std::min(static_cast<std::size_t>(*legacy_string), buffer.size() - 1);
    std::memcpy(buffer.data(), text, length);
  }
  HELP_push_context(buffer.data());
}

void ui_ccsh_ftn_pop() { HELP_pop_context(); }
