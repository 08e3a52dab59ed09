// The developer's "Item Debug" dialog.
#include <cctype>

#include "framework/ui_cstd_generic.hpp"
#include "host/error.hpp"
#include "host/toolkit/dialog.hpp"

namespace {

constexpr int kTagNumberLimitError = 950004;
constexpr std::size_t kMaxTagDigits = 5;

enum DebugEntry : int { kTagText, kOperation, kDisplay, kEntryCount };

}  // namespace

// Each unbroken run of digits becomes one number and other characters only separate, so "12, 7"
// gives 12 and 7, and text without digits gives an empty vector.
std::vector<unsigned> UI_CSTD_parse_tag_numbers(const std::string& text) {
  std::vector<unsigned> tags;
  std::string digits;
  auto flush = [&] {
    if (digits.empty()) return;
    if (digits.size() > kMaxTagDigits)
      ERROR_raise(kTagNumberLimitError, __FILE__, __LINE__, "Maxiumu tag number greater than limit 5");
    tags.push_back(static_cast<unsigned>(std::stoul(digits)));
    digits.clear();
  };
  for (char c : text) {
    // The cast is needed because isdigit accepts only EOF and unsigned char values, while a plain
    // char may be negative.
    if (std::isdigit(static_cast<unsigned char>(c)))
      digits += c;
    else
      flush();
  }
  // A number that ends the text has no separator after it; without this call "12 7" would lose the
  // 7.
  flush();
  return tags;
}

int UI_CSTD__debug() {
  std::string tag_text;
  int operation = 0;
  for (;;) {
    // Entries are rebuilt on each pass but bind to variables outside the loop, so text and choice
    // survive a redisplay.
    MT_item_s entries[kEntryCount];
    MT_initialize_item(&entries[kTagText], MT_KIND_TEXT, "Item Tag Number");
    entries[kTagText].text_value = &tag_text;
    MT_initialize_item(&entries[kOperation], MT_KIND_OPTION_MENU, "oper");
    entries[kOperation].options = {"Surface Contering", "Planar Milling", "Cavity Milling"};
    entries[kOperation].int_value = &operation;
    MT_initialize_item(&entries[kDisplay], MT_KIND_BUTTON, "Display Dialog");
    MT_dialog_attrs_s attrs;
    MT_init_attributes(&attrs);
    int answer = mtDialogExtended("Key in item tag number", "Item Debug", kEntryCount, entries, &attrs);
    if (answer == MT_ANSWER_BACK) return answer;
    if (answer != kDisplay) continue;
    if (tag_text.empty()) return MT_ANSWER_CANCEL;
    UI_CSTD_parse_tag_numbers(tag_text);
  }
}
