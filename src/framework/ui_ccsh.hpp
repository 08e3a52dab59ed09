// Help contexts of the library's dialogs. A dialog pushes a help context while
// it is shown; without one named by its caller, the context is derived from
// the dialog title. The numbered legacy modules push and pop contexts given as
// legacy strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Size of the context buffer of UI_CCSH_title_to_context (terminator included).
constexpr std::size_t UI_CCSH_kContextSize = 133;
// Characters of a derived context (the prefix included).
constexpr std::size_t UI_CCSH_kContextLength = 79;
// Size of the buffer a legacy string is converted into (terminator included).
constexpr std::size_t UI_CCSH_kLegacyBufferSize = 152;

// The help context of a dialog title: the fixed context of a few titles, else
// "UI_CAM_" and the title in upper case with blanks and '-' turned into '_',
// at most 79 characters.
std::string UI_CCSH_title_to_context(std::string_view title);
// The same into `context`, which must hold UI_CCSH_kContextSize characters.
// A null title acts as an empty one.
void UI_CCSH_title_to_context(const char* title, char* context);

// A legacy string: an int length directly followed by its characters (not
// terminated). Legacy callers pass a pointer to the length word.
template <std::size_t N>
struct UI_CCSH_legacy_string_s {
  int length;
  char text[N];
};
static_assert(offsetof(UI_CCSH_legacy_string_s<1>, text) == sizeof(int), "characters follow the length word");

// Pushes the help context given as a legacy string. The text is cut to 151
// characters; a negative length or a null pointer pushes an empty context.
void ui_ccsh_ftn_push(const int* legacy_string);
// Pops the help context pushed last.
void ui_ccsh_ftn_pop();

// Pushes a legacy string as the help context for its lifetime: popped on
// every way out of the scope.
class UI_CCSH_legacy_help_guard {
 public:
  explicit UI_CCSH_legacy_help_guard(const int* legacy_string) { ui_ccsh_ftn_push(legacy_string); }
  ~UI_CCSH_legacy_help_guard() { ui_ccsh_ftn_pop(); }
  UI_CCSH_legacy_help_guard(const UI_CCSH_legacy_help_guard&) = delete;
  UI_CCSH_legacy_help_guard& operator=(const UI_CCSH_legacy_help_guard&) = delete;
};
