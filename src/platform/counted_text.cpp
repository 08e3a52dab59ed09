#include "platform/counted_text.hpp"

#include <algorithm>
#include <cstring>

namespace platform {

bool read_counted(const C_MSG_PTR* text, std::string& out) {
  out.clear();
  if (!text || text->length < 0 || text->length > C_MSG_CHARS) return false;
  out.assign(text->text, static_cast<std::size_t>(text->length));
  return true;
}

bool write_counted(C_MSG_PTR* text, std::string_view value) {
  if (!text || value.size() > static_cast<std::size_t>(C_MSG_CHARS)) return false;
  if (!value.empty()) std::memcpy(text->text, value.data(), value.size());  // an empty view may hold no pointer
  text->length = static_cast<std::int32_t>(value.size());
  return true;
}

C_MSG_PTR counted(std::string_view value) {
  C_MSG_PTR text;
  write_counted(&text, value.substr(0, C_MSG_CHARS));
  return text;
}

std::vector<std::string> list_entries(const C_LIST* list, int* short_by) {
  std::vector<std::string> entries;
  if (short_by) *short_by = 0;
  if (!list || list->count <= 0) return entries;
  // The text ends at its first NUL or at the end of the buffer.
  const std::string_view text(list->text, strnlen(list->text, C_LIST_CHARS));
  if (list->slot_width > 0) {
    // Trailing blanks of a slot are not shown.
    const auto trim_right = [](std::string_view s) {
      const std::size_t end = s.find_last_not_of(' ');
      return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
    };
    const std::size_t width = static_cast<std::size_t>(list->slot_width);
    for (std::size_t from = 0; static_cast<int>(entries.size()) < list->count && from < C_LIST_CHARS; from += width) {
      // A slot past the text is not there; a slot cut by the buffer shows what it holds.
      if (from >= text.size()) break;
      entries.push_back(trim_right(text.substr(from, width)));
    }
  } else {
    std::size_t from = 0;
    while (static_cast<int>(entries.size()) < list->count) {
      std::size_t star = text.find('*', from);
      if (star == std::string_view::npos) break;  // an entry is only there when it is closed
      entries.push_back(std::string(text.substr(from, star - from)));
      from = star + 1;
    }
  }
  if (short_by) *short_by = list->count - static_cast<int>(entries.size());
  return entries;
}

bool write_list(C_LIST* list, std::string_view entries) {
  if (!list || entries.size() >= static_cast<std::size_t>(C_LIST_CHARS)) return false;
  std::memset(list->text, 0, sizeof list->text);
  std::memcpy(list->text, entries.data(), entries.size());
  list->slot_width = 0;
  list->count = static_cast<std::int32_t>(std::count(entries.begin(), entries.end(), '*'));
  return true;
}

C_LIST list_of(std::string_view entries) {
  C_LIST list;
  write_list(&list, entries);
  return list;
}

bool legacy_fspec_text(const FSPEC* spec, std::string* text) {
  if (!spec || spec->length < 0 || spec->length > FSPEC_MAX_LENGTH) return false;
  if (text) text->assign(spec->text, static_cast<std::size_t>(spec->length));
  return true;
}

}  // namespace platform
