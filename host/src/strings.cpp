/*
 * Gathers text helpers: translated messages with filled-in arguments, wildcard matching, a hash,
 * small scanners, strict number parsing and comparison without case. Translations are found by
 * their source text in the context's table, which set_translation fills; without a context,
 * translate returns the text as it is. Case rules cover ASCII letters only and ignore the locale.
 * The scanners and number parsers write to their output arguments only on success.
 */
#include "host/strings.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

#include "adapters.hpp"
#include "context_state.hpp"
#include "host/context.hpp"

namespace host {

std::string translate(std::string_view text) {
  if (!has_context()) return std::string(text);
  const auto& table = context().state().translations;
  auto it = table.find(std::string(text));
  return it == table.end() ? std::string(text) : it->second;
}

std::string fill_message(std::string_view message, std::initializer_list<std::string_view> args) {
  std::string out;
  auto next = args.begin();
  for (std::size_t i = 0; i < message.size(); ++i) {
    if (message[i] != '%') {
      out += message[i];
      continue;
    }
    if (i + 1 < message.size() && message[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < message.size() && (message[j] == '-' || message[j] == '.' || (message[j] >= '0' && message[j] <= '9')))
      ++j;
    if (j < message.size() && std::string_view("sdufIS").find(message[j]) != std::string_view::npos) {
      // A conversion with no argument left vanishes from the output; surplus arguments are
      // ignored.
      if (next != args.end()) out += *next++;
      i = j;
      continue;
    }
    out += '%';  // not a conversion: kept as written
  }
  return out;
}

std::string translate_fill(std::string_view message, std::initializer_list<std::string_view> args) {
  return fill_message(translate(message), args);
}

void set_translation(std::string text, std::string translated) {
  context().state().translations[std::move(text)] = std::move(translated);
}

std::string display_label(std::string_view label) { return translate(split_mnemonic(label).text); }

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Bytes of the UTF-8 character starting at `at` (1 for a stray byte).
std::size_t character_length(std::string_view text, std::size_t at) {
  // A UTF-8 continuation byte has 10 as its top two bits, so é, the bytes C3 A9, has length 2.
  // This lets '?' and '*' step over whole characters.
  std::size_t n = 1;
  while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
  return n;
}

}  // namespace

bool glob_match(std::string_view pattern, std::string_view text, bool ignore_case) {
  const auto same = [ignore_case](char a, char b) { return ignore_case ? upper(a) == upper(b) : a == b; };
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t p = 0, t = 0;
  // The last '*' seen and the text position it is trying to cover up to:
  // on a mismatch the star takes one more character and matching resumes.
  std::size_t star = kNone, resume = 0;
  // Matching a*c against abcbc: the star first covers b, and c matches at index 2, but text
  // remains. The star is widened to bc, then bcb, and c matches at index 4, the end. Only the last
  // star is ever widened.
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      t += character_length(text, t);
    } else if (p < pattern.size() && same(pattern[p], text[t])) {
      ++p;
      ++t;
    } else if (star != kNone) {
      p = star + 1;
      resume += character_length(text, resume);
      t = resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace host

int l1021a_text(const char* pattern, const char* text, int mode) {
  return host::glob_match(pattern ? pattern : "", text ? text : "", mode == 1) ? 1 : 0;
}

bool ZQ_STRING_standard_filter(const char* pattern, const char* text) {
  return host::glob_match(pattern ? pattern : "", text ? text : "", true);
}

namespace host {

std::uint32_t string_hash(std::string_view text) {
  // FNV-1a, 32 bits.
  std::uint32_t hash = 2166136261u;
  // Read as unsigned char, so that a byte from 0x80 up changes only the low 8 bits and the hash
  // does not depend on the signedness of char.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace host

std::size_t TEXT_first_in_set(std::string_view text, std::size_t from, std::string_view set) {
  if (from >= text.size()) return std::string_view::npos;
  return text.find_first_of(set, from);
}

// From index 2 of "a=b;c" with end ';', between is "b" and next is 4, just past the ';'. next may
// equal the size of the text, which is still a valid start.
bool TEXT_extract_between(std::string_view text, std::size_t from, char end, std::string* between,
                          std::size_t* next) {
  if (from > text.size()) return false;
  const std::size_t at = text.find(end, from);
  if (at == std::string_view::npos) return false;
  if (between) between->assign(text.substr(from, at - from));
  if (next) *next = at + 1;
  return true;
}

std::size_t TEXT_skip_characters(std::string_view text, std::size_t from, std::string_view set) {
  // Returns the size of the text, not npos, when nothing else follows, so the result can serve as
  // a position.
  if (from >= text.size()) return text.size();
  const std::size_t at = text.find_first_not_of(set, from);
  return at == std::string_view::npos ? text.size() : at;
}

bool TEXT_atoi(std::string_view text, int* value) {
  // One sign at most: from_chars takes '-' but not '+'.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty() || text.front() == '+') return false;
  int v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // The whole text must be used up, so "12x" and "5 " fail, as does a number outside the range of
  // int.
  if (ec != std::errc() || ptr != end) return false;
  if (value) *value = v;
  return true;
}

bool TEXT_atof(std::string_view text, double* value) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty() || text.front() == '+') return false;
  double v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
  // from_chars also reads "inf" and "nan", which isfinite turns away.
  if (ec != std::errc() || ptr != end || !std::isfinite(v)) return false;
  if (value) *value = v;
  return true;
}

// Null counts as an empty text. Capitals are folded to lower case, so '_' (0x5F) sorts before
// every letter. A shorter text sorts first, because its closing zero is less than any other byte.
int STR_compare_i(const char* a, const char* b) {
  const auto* x = reinterpret_cast<const unsigned char*>(a ? a : "");
  const auto* y = reinterpret_cast<const unsigned char*>(b ? b : "");
  for (;; ++x, ++y) {
    const int cx = (*x >= 'A' && *x <= 'Z') ? *x - 'A' + 'a' : *x;
    const int cy = (*y >= 'A' && *y <= 'Z') ? *y - 'A' + 'a' : *y;
    if (cx != cy) return cx < cy ? -1 : 1;
    if (cx == 0) return 0;
  }
}

bool STR_is_all_digits(const char* text) {
  // Null and empty texts answer false, so true means at least one digit.
  if (!text || !*text) return false;
  for (const char* c = text; *c; ++c)
    if (*c < '0' || *c > '9') return false;
  return true;
}

// Unlike translate, this tells a missing translation apart by returning null. The pointer leads
// into the table's own string, so setting the same text's translation again can invalidate it.
const char* TEXT_ask_translation(const char* text) {
  if (!text || !host::has_context()) return nullptr;
  const auto& table = host::context().state().translations;
  auto it = table.find(text);
  return it == table.end() ? nullptr : it->second.c_str();
}
