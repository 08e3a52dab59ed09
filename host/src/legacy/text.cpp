/*
 * Converts between std::string and the fixed-size texts of the legacy interface, and edits those
 * texts in place. A C_MSG_PTR carries its length beside its characters, valid from 0 to
 * C_MSG_CHARS; read_counted and write_counted keep that range for the code that goes through them.
 * A C_LIST holds entries that each end with a star. The global routines further down work on
 * blank-padded fields and single characters, and return without writing when a pointer they need
 * is null.
 */
#include "host/legacy/text.hpp"

#include "legacy/counted_text.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "host/geom/math.hpp"
#include "textkit/lines.hpp"

namespace host::legacy {

// The output is emptied first, so after a false answer it holds no leftovers. A length of exactly
// C_MSG_CHARS is valid, as no ending zero is needed.
bool read_counted(const C_MSG_PTR* text, std::string& out) {
  out.clear();
  if (!text || text->length < 0 || text->length > C_MSG_CHARS) return false;
  out.assign(text->text, static_cast<std::size_t>(text->length));
  return true;
}

// A value that is too long is refused whole, not cut, and text stays untouched. Characters past
// the new length keep their old bytes, so readers must go by length.
bool write_counted(C_MSG_PTR* text, std::string_view value) {
  if (!text || value.size() > static_cast<std::size_t>(C_MSG_CHARS)) return false;
  if (!value.empty()) std::memcpy(text->text, value.data(), value.size());  // an empty view may hold no pointer
  text->length = static_cast<std::int32_t>(value.size());
  return true;
}

// Unlike write_counted this cuts a long value, so the write inside cannot refuse it.
C_MSG_PTR counted(std::string_view value) {
  C_MSG_PTR text;
  write_counted(&text, value.substr(0, C_MSG_CHARS));
  return text;
}

// "A*B*C*D" gives title "A", cue "B" and alternate "C"; what follows the third star is dropped.
// Lines that are not there stay empty.
TitleLines split_title(std::string_view text) {
  TitleLines lines;
  std::string* parts[] = {&lines.title, &lines.cue, &lines.alternate};
  std::size_t from = 0;
  for (std::string* part : parts) {
    if (from > text.size()) break;
    std::size_t star = text.find('*', from);
    *part = std::string(text.substr(from, star == std::string_view::npos ? std::string_view::npos : star - from));
    if (star == std::string_view::npos) break;
    from = star + 1;
  }
  return lines;
}

std::vector<std::string> list_entries(const C_LIST* list, int* short_by) {
  if (!list) {
    if (short_by) *short_by = 0;
    return {};
  }
  return textkit::list_text_entries(std::string_view(list->text, sizeof list->text), list->count, list->slot_width,
                                    short_by);
}

// The count is the number of stars, so the last entry needs one too: "A*B*" counts 2, "A*B" just
// 1. Entries of C_LIST_CHARS or more are refused and leave the list unchanged.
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

}  // namespace host::legacy

// Fills exactly width characters and adds no ending zero: "AB" in width 5 becomes "AB" and three
// blanks, and a longer text is cut. An unreadable text leaves the field alone.
void xlct(const C_MSG_PTR* text, const int* width, char* field) {
  std::string value;
  if (!width || !field || *width < 0 || !host::legacy::read_counted(text, value)) return;
  const std::size_t n = std::min(value.size(), static_cast<std::size_t>(*width));
  std::memcpy(field, value.data(), n);
  std::memset(field + n, ' ', static_cast<std::size_t>(*width) - n);
}

// The reverse of xlct: trailing blanks go, leading ones stay, and a field of blanks gives length
// 0. Characters past C_MSG_CHARS are not read.
void xltc(const char* field, const int* width, C_MSG_PTR* text) {
  if (!field || !width || !text || *width < 0) return;
  const std::size_t n = std::min(static_cast<std::size_t>(*width), static_cast<std::size_t>(C_MSG_CHARS));
  std::string_view value(field, n);
  std::size_t end = value.find_last_not_of(' ');
  host::legacy::write_counted(text, end == std::string_view::npos ? std::string_view() : value.substr(0, end + 1));
}

// The position counts from 0, and only codes 32 to 126 are taken. Putting code 67 at 4 in "AB"
// fills 2 and 3 with blanks, sets 'C' at 4 and makes the length 5. A position inside the text
// overwrites that character and keeps the length.
void xlas(C_MSG_PTR* text, const int* after, const int* code) {
  if (!text || !after || !code || *code < 32 || *code > 126) return;
  if (text->length < 0 || text->length > C_MSG_CHARS || *after < 0 || *after >= C_MSG_CHARS) return;
  if (text->length < *after) std::memset(text->text + text->length, ' ', static_cast<std::size_t>(*after - text->length));
  text->text[*after] = static_cast<char>(*code);
  text->length = std::max(text->length, *after + 1);
}

// The output is emptied before the template is read, so the two must be different texts.
void nledit(const C_MSG_PTR* templ, const int* value, C_MSG_PTR* out) {
  if (!out) return;
  out->length = 0;
  std::string format;
  if (!templ || !value || !host::legacy::read_counted(templ, format)) return;
  const std::string number = std::to_string(*value);
  std::string filled;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // Each "%J" becomes the number, so "%J of %J" with 7 gives "7 of 7". A '%' before anything
    // else, or at the end, is copied as it stands.
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'J') {
      filled += number;
      ++i;
    } else {
      filled += format[i];
    }
  }
  // Cut here because write_counted would refuse a longer text and leave out empty.
  if (filled.size() > static_cast<std::size_t>(C_MSG_CHARS)) filled.resize(static_cast<std::size_t>(C_MSG_CHARS));
  host::legacy::write_counted(out, filled);
}

// Converts exactly length characters and does not stop at a zero byte. The cast to unsigned char
// is needed, as std::toupper is undefined for negative values other than EOF.
void xlsup(char* text, const int* length) {
  if (!text || !length) return;
  for (int i = 0; i < *length; ++i) text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
}

// Checks a name and answers 0 if it can stay as it is, 1 if it holds a star, 2 if it is blank or
// starts with a blank, and 3 if inner blanks were replaced. The star is tested first, so " A*"
// answers 1. The text changes for answer 3 alone.
void um035p(char* text, const int* length, int* result) {
  if (!result) return;
  *result = 0;
  if (!text || !length || *length <= 0) return;
  std::string_view name(text, static_cast<std::size_t>(*length));
  std::size_t end = name.find_last_not_of(' ');
  if (end == std::string_view::npos) {
    *result = 2;
    return;
  }
  name = name.substr(0, end + 1);
  if (name.find('*') != std::string_view::npos) {
    *result = 1;
  } else if (name.front() == ' ') {
    *result = 2;
  } else if (name.find(' ') != std::string_view::npos) {
    // Stops at the trimmed end, so the padding stays blank: "A B  " with length 5 becomes "A_B  ".
    for (std::size_t i = 0; i < name.size(); ++i)
      if (text[i] == ' ') text[i] = '_';
    *result = 3;
  }
}

// A difference of exactly the tolerance still counts as equal; a null number answers 0.
void h805(const double* a, const double* b, int* equal) {
  if (!equal) return;
  *equal = a && b && std::fabs(*a - *b) <= EQ_ask_number_tolerance() ? 1 : 0;
}
