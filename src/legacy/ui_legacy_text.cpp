/*
 * Converts between C++ strings and the counted or fixed-width text of the host's menu routines, so
 * that menu code can work with string views. Each message function puts its text in a local
 * counted record and passes that record's address to a host routine. fill and field build the
 * lines, and ItemList stores them in a C_LIST, whose count decides where the next line goes. Apart
 * from that list nothing is kept between calls.
 */
#include "legacy/ui_legacy_text.hpp"

#include <cstring>

#include <cctype>

#include "host/legacy/common_blocks.hpp"
#include "host/legacy/lists.hpp"
#include "host/legacy/messages.hpp"
#include "host/strings.hpp"
#include "platform/counted_text.hpp"
#include "platform/text.hpp"
#include "platform/translate.hpp"

namespace legacy_menu {

// Scans the format once, reading width and precision digit by digit: "%4I" with "12" gives width 4
// and puts two blanks before the number.
std::string fill(std::string_view format, std::initializer_list<std::string_view> args) {
  std::string out;
  auto next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    // %[width][.precision]letter
    std::size_t j = i + 1;
    std::size_t width = 0, precision = std::string_view::npos;
    while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])))
      width = width * 10 + static_cast<std::size_t>(format[j++] - '0');
    if (j < format.size() && format[j] == '.') {
      precision = 0;
      ++j;
      while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])))
        precision = precision * 10 + static_cast<std::size_t>(format[j++] - '0');
    }
    // A '%' with no letter after its digits is copied alone and the scan goes on right behind it,
    // so "5%." comes out unchanged.
    if (j >= format.size() || !std::isalpha(static_cast<unsigned char>(format[j]))) {
      out += format[i];
      continue;
    }
    // When the arguments run out an empty text stands in, still padded to the width.
    std::string arg = next != args.end() ? std::string(*next++) : std::string();
    // A number's precision is already in the text ("%.4F" takes real4).
    const bool text = format[j] == 'C';
    if (text && precision < arg.size()) arg.resize(precision);
    // A text is a label that the rest of the line follows: left in its field,
    // so the "- value" parts of a menu's lines line up; a number right-aligns.
    if (arg.size() < width) arg.insert(text ? arg.size() : 0, width - arg.size(), ' ');
    out += arg;
    i = j;
  }
  return out;
}

std::string real4(double value) { return platform::format("%.4f", value); }

std::string word(std::string_view text) { return platform::display_label(text); }

C_MSG_PTR counted(std::string_view text) { return platform::counted(text); }

std::string fspec_text(const FSPEC& spec) {
  std::string text;
  platform::legacy_fspec_text(&spec, &text);
  return text;
}

bool store_fspec(FSPEC* spec, std::string_view text) {
  if (text.size() > static_cast<std::size_t>(FSPEC_MAX_LENGTH)) return false;
  spec->length = static_cast<std::int32_t>(text.size());
  std::memcpy(spec->text, text.data(), text.size());
  // The terminator can land at index FSPEC_MAX_LENGTH, so the record's text needs one character
  // beyond that limit.
  spec->text[text.size()] = '\0';
  return true;
}

std::string text_of(const C_MSG_PTR* text) {
  std::string out;
  platform::read_counted(text, out);
  return out;
}

void show(std::string_view message) {
  const C_MSG_PTR text = counted(message);
  gt112(&text);
}

void signal_and_show(std::string_view message) {
  gt231();
  show(message);
}

void show_two_lines(std::string_view message) {
  const C_MSG_PTR text = counted(message);
  gt112a(&text);
}

void report(std::string_view message, int code) {
  const C_MSG_PTR text = counted(message);
  zqerr(&text, &code);
}

bool accept_typed_name(std::string& name, std::string_view what) {
  // The check works on a copy, so a refused name stays as it was passed in.
  std::string checked = name;
  const int length = static_cast<int>(checked.size());
  int result = 0;
  um035p(checked.data(), &length, &result);
  if (result == 1 || result == 2) {
    show_two_lines(fill(result == 1 ? "Asterisks Not Allowed*Reenter %C" : "Blanks Not Allowed*Reenter %C", {what}));
    return false;
  }
  if (result == 3) show_two_lines("Blanks Not Allowed*Blank Changed to Underscore");
  // For a name of blanks only the search gives npos, and npos + 1 is 0, so the whole text is
  // erased.
  checked.erase(checked.find_last_not_of(' ') + 1);
  name = checked;
  return true;
}

std::string field(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string word_of(std::initializer_list<std::string_view> words, int value) {
  if (value < 0 || value >= static_cast<int>(words.size())) return {};
  return std::string(words.begin()[value]);
}

ItemList::ItemList(int width, int slots) : width_(width) {
  if (slots > 0) set(slots, "");
}

void ItemList::set(int slot, std::string_view text) {
  const C_MSG_PTR entry = counted(text);
  const int whole = 0;
  // Rewriting an earlier slot must not shorten the list: if m052 leaves a count of 2 in a list of
  // 6, the 6 is put back and add() still appends at the end.
  const int count = list_.count;
  m052(&list_, &slot, &width_, &entry, &whole);
  if (list_.count < count) list_.count = count;
}

void ItemList::add_real(std::string_view templ, double value) {
  const C_MSG_PTR entry = counted(templ);
  const int slot = list_.count + 1, whole = 0;
  m060(&list_, &slot, &width_, &entry, &whole, &value);
}

}  // namespace legacy_menu
