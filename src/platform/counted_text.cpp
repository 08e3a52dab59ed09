/*
 * Moves texts between the legacy modules' fixed buffers and C++ strings. Counted texts and file
 * names carry their length beside the characters, so that length is checked before anything is
 * copied. Lists go out as '*'-closed entries with slot width 0, and come back through textkit,
 * which is given the stored width and count.
 */
#include "platform/counted_text.hpp"

#include <algorithm>
#include <cstring>

#include "textkit/lines.hpp"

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

// The cut to C_MSG_CHARS makes the write always fit, so its answer needs no check.
C_MSG_PTR counted(std::string_view value) {
  C_MSG_PTR text;
  write_counted(&text, value.substr(0, C_MSG_CHARS));
  return text;
}

std::vector<std::string> list_entries(const C_LIST* list, int* short_by) {
  if (!list) {
    if (short_by) *short_by = 0;
    return {};
  }
  // The view spans the whole buffer, so the split does not depend on a terminating zero.
  return textkit::list_text_entries(std::string_view(list->text, sizeof list->text), list->count, list->slot_width,
                                    short_by);
}

bool write_list(C_LIST* list, std::string_view entries) {
  if (!list || entries.size() >= static_cast<std::size_t>(C_LIST_CHARS)) return false;
  std::memset(list->text, 0, sizeof list->text);
  std::memcpy(list->text, entries.data(), entries.size());
  list->slot_width = 0;
  // Only closed entries count: "Yes*No*" gives 2, but "Yes*No" gives 1 although both names are
  // stored.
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
