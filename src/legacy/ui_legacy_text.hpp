// What the legacy menus of this library share: their answers, filled
// formats, translated words, words of stored values that never index past
// their list, fixed-width item lists, and their messages and error reports.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/legacy/files.hpp"
#include "host/legacy/text.hpp"

namespace legacy_menu {

// Legacy menu answers.
inline constexpr int kBack = 1;
inline constexpr int kCancel = 2;
inline constexpr int kOk = 3;
inline constexpr int kAlternate = 4;
// A value entry accepted with a changed field.
inline constexpr int kEntered = 5;
inline constexpr int kFirstEntry = 5;  // 4 + k: entry k

inline void set_answer(int* answer, int value) {
  if (answer) *answer = value;
}

// A format filled with its arguments in order: each "%C", "%I" or "%.4F"
// (and "%W.PC") takes the next argument as it stands; "%W.PC" leaves the text
// in a field of W characters, blank-filled after it, and keeps at most P
// ("Dwell %10.10C- ..." lines up with "Dwell           - ..."); a number
// with a width right-aligns. Arguments are never read as formats.
std::string fill(std::string_view format, std::initializer_list<std::string_view> args);
// A number as "%.4F" writes it.
std::string real4(double value);
// A word as the menus show it: translated, its "##nn" mnemonic dropped.
std::string word(std::string_view text);
// A text in a field of `width` characters: cut at the width, blank-filled.
std::string field(std::string_view text, std::size_t width);

// The word of a stored value in its list; "" for a value outside it.
std::string word_of(std::initializer_list<std::string_view> words, int value);
template <std::size_t N>
std::string word_of(const char* const (&words)[N], int value) {
  return value >= 0 && value < static_cast<int>(N) ? words[value] : "";
}

C_MSG_PTR counted(std::string_view text);

// The text of a file-name record ("" for a length outside the record), and
// a text stored into one, terminated (false, nothing changed, for a text
// longer than the record holds).
std::string fspec_text(const FSPEC& spec);
bool store_fspec(FSPEC* spec, std::string_view text);
std::string text_of(const C_MSG_PTR* text);  // empty when it cannot be read

// A one-line message in the host's message area (gt112; '*' shown as it stands).
void show(std::string_view message);
// The signal (gt231), then the one-line message.
void signal_and_show(std::string_view message);
// A message whose '*' starts its second line (gt112a).
void show_two_lines(std::string_view message);
// The longest name of a part object that the menus take or look up.
inline constexpr int kObjectNameLength = 30;

// Checks a name typed into a legacy entry as the menus need it: one holding
// '*' (which would split the menus' lists and titles) or starting with a
// blank is refused with "Asterisks Not Allowed*Reenter <what>" or "Blanks
// Not Allowed*Reenter <what>" and answers false; inner blanks become '_'
// with the note "Blanks Not Allowed*Blank Changed to Underscore". Trailing
// blanks are dropped.
bool accept_typed_name(std::string& name, std::string_view what);

// Reports a negative status with its code and the message ("" for none)
// through zqerr; a status of 0 or more shows nothing.
void report(std::string_view message, int code);

// The fixed-width item list of a menu.
class ItemList {
 public:
  explicit ItemList(int width, int slots = 0);  // `slots` blank items
  void set(int slot, std::string_view text);    // slot from 1, cut at the width
  void add(std::string_view text) { set(list_.count + 1, text); }
  // The next slot from a template whose "%.4F" takes the value.
  void add_real(std::string_view templ, double value);
  void set_count(int count) { list_.count = count; }
  int count() const { return list_.count; }
  const C_LIST* get() const { return &list_; }

 private:
  int width_;
  C_LIST list_{};
};

}  // namespace legacy_menu
