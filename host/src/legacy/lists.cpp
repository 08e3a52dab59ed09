/*
 * Builds lists of fixed-width text slots from message templates. Each public routine takes an
 * entry from a template, replaces that routine's placeholder with its value, if it has one, and
 * hands the result to put_slot, which alone changes the C_LIST. Input that cannot be read, or a
 * slot that does not fit, leaves the list as it was, without a report.
 */
#include "host/legacy/lists.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "adapters.hpp"
#include "legacy/counted_text.hpp"

namespace {

// Each '*' ends an entry, and text after the last one counts as an entry too. "A*B*" and "A*B"
// both give two entries, "A**B" gives three with an empty one in the middle, and an empty text
// gives none.
std::vector<std::string> star_entries(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t star; (star = text.find('*', from)) != std::string::npos; from = star + 1)
    out.push_back(text.substr(from, star - from));
  if (from < text.size()) out.push_back(text.substr(from));
  return out;
}


// The template entry a builder fills: entry `item` (from 1) of a '*'-list,
// or the whole text for item 0. False when it cannot be read or is not there.
bool template_entry(const C_MSG_PTR* templ, const int* item, std::string& entry) {
  std::string text;
  if (!item || *item < 0 || !host::legacy::read_counted(templ, text)) return false;
  if (*item == 0) {
    entry = text;
    return true;
  }
  const std::vector<std::string> entries = star_entries(text);
  if (*item > static_cast<int>(entries.size())) return false;
  entry = entries[static_cast<std::size_t>(*item - 1)];
  return true;
}

// Replaces each occurrence of the placeholder in turn by the next value
// (the last one repeats); the values are inserted as they are.
std::string fill(std::string_view entry, std::string_view placeholder, const std::vector<std::string>& values) {
  std::string out;
  std::size_t from = 0;
  std::size_t used = 0;
  while (true) {
    std::size_t at = entry.find(placeholder, from);
    if (at == std::string_view::npos) break;
    out.append(entry.substr(from, at - from));
    // With the values A and B, "%C-%C-%C" becomes "A-B-B". Without values the placeholder is
    // simply dropped. The search goes on in the entry, not in the output, so a placeholder inside
    // a value is not replaced.
    if (!values.empty()) out.append(values[std::min(used++, values.size() - 1)]);
    from = at + placeholder.size();
  }
  out.append(entry.substr(from));
  return out;
}

// Writes the text into slot `slot` (from 1) of `width` characters.
void put_slot(C_LIST* list, const int* slot, const int* width, const std::string& text) {
  if (!list || !slot || !width || *slot < 1 || *width < 1) return;
  const long end = static_cast<long>(*slot) * *width;
  if (end >= C_LIST_CHARS) return;  // a NUL stays after the last slot
  // Slots are found by multiplying by the width, so a list that already has entries accepts only
  // the width it was built with. An empty list takes any width.
  if (list->count > 0 && list->slot_width != *width) return;
  const int old_slots = list->count > 0 ? list->count : 0;
  // Slots between the ones written and this one are blank.
  const std::size_t begin = static_cast<std::size_t>(old_slots) * static_cast<std::size_t>(*width);
  const std::size_t here = static_cast<std::size_t>(*slot - 1) * static_cast<std::size_t>(*width);
  // Writing slot 3 of width 10 into a list of one slot blanks characters 10 to 19 and puts the
  // text at 20.
  if (begin < here) std::memset(list->text + begin, ' ', here - begin);
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(*width));
  std::memcpy(list->text + here, text.data(), n);
  std::memset(list->text + here + n, ' ', static_cast<std::size_t>(*width) - n);
  list->slot_width = *width;
  // Rewriting an earlier slot keeps the count, so the later slots stay in the list.
  list->count = std::max(old_slots, *slot);
  list->text[static_cast<std::size_t>(list->count) * static_cast<std::size_t>(*width)] = '\0';
}

}  // namespace

void m052(C_LIST* list, const int* slot, const int* width, const C_MSG_PTR* templ, const int* item) {
  std::string entry;
  if (template_entry(templ, item, entry)) put_slot(list, slot, width, entry);
}

void m055(C_LIST* list, const int* slot, const int* width, const C_MSG_PTR* templ, const int* item,
          const int* value) {
  std::string entry;
  if (!value || !template_entry(templ, item, entry)) return;
  put_slot(list, slot, width, fill(entry, "%I", {std::to_string(*value)}));
}

void m060(C_LIST* list, const int* slot, const int* width, const C_MSG_PTR* templ, const int* item,
          const double* value) {
  std::string entry;
  if (!value || !template_entry(templ, item, entry)) return;
  put_slot(list, slot, width, fill(entry, "%.4F", {host::format("%.4f", *value)}));
}

// The text goes in whole: a '*' in it is kept and does not separate values here.
void m066(C_LIST* list, const int* slot, const int* width, const C_MSG_PTR* templ, const int* item,
          const C_MSG_PTR* text) {
  std::string entry;
  std::string value;
  if (!template_entry(templ, item, entry) || !host::legacy::read_counted(text, value)) return;
  put_slot(list, slot, width, fill(entry, "%C", {value}));
}

// Unlike the template's item, the value counts from 0. With the choices "RED*BLUE", 1 shows BLUE,
// while 2 or -1 matches no choice and shows as the number itself.
void m067(C_LIST* list, const int* slot, const int* width, const C_MSG_PTR* templ, const int* item,
          const C_MSG_PTR* values, const int* value) {
  std::string entry;
  std::string all;
  if (!value || !template_entry(templ, item, entry) || !host::legacy::read_counted(values, all)) return;
  const std::vector<std::string> choices = star_entries(all);
  const bool inside = *value >= 0 && *value < static_cast<int>(choices.size());
  put_slot(list, slot, width,
           fill(entry, "%C", {inside ? choices[static_cast<std::size_t>(*value)] : std::to_string(*value)}));
}

// Successive %C placeholders take successive entries of the '*'-list in values.
void xledit(C_LIST* list, const int* slot, const int* width, const C_MSG_PTR* templ, const int* item,
            const C_MSG_PTR* values) {
  std::string entry;
  std::string all;
  if (!template_entry(templ, item, entry) || !host::legacy::read_counted(values, all)) return;
  put_slot(list, slot, width, fill(entry, "%C", star_entries(all)));
}
