#include "host/cam/cl_grammar.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include "adapters.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host::cl {

namespace {

// The CL words, each once, with the motion kind of a motion word (1 GOTO,
// 3 GODLTA, 9 MSYS; 0 for the others). A word that begins another comes
// after it (CYCLE/ANGLE before CYCLE/), so that the first match is the longest.
struct WordEntry {
  std::string_view spelling;
  Word word;
  int motion_kind;
};
constexpr WordEntry kWords[] = {
    {"TOOL PATH/", Word::tool_path, 0}, {"SUBPATH/", Word::subpath, 0},   {"END-OF-PATH", Word::end_of_path, 0},
    {"MACRO/", Word::macro, 0},         {"CALL/", Word::call, 0},         {"GOTO/", Word::go_to, 1},
    {"GODLTA/", Word::go_delta, 3},     {"MSYS/", Word::msys, 9},         {"FEDRAT/", Word::fedrat, 0},
    {"RAPID", Word::rapid, 0},          {"CIRCLE/", Word::circle, 0},     {"CYCLE/ANGLE", Word::cycle_angle, 0},
    {"CYCLE/", Word::cycle, 0},         {"CUTTER/", Word::cutter, 0},     {"NURBS/", Word::nurbs, 0},
    {"WARNING", Word::warning, 0},      {"LOAD/TOOL", Word::load_tool, 0}, {"$$CLSF/", Word::settings, 0},
    {"$$BCL", Word::bcl_header, 0},     {"$$ISO", Word::iso_header, 0},
};
constexpr WordEntry kOther{"", Word::other, 0};

// The entry of the word a record begins with (kOther for none). Every
// record of a loaded file is asked: the first letter sorts out the words
// before any is compared, and the comparison is inline (a library call for
// a few bytes would cost more than the bytes).
const WordEntry& entry_of(std::string_view text) {
  if (text.empty()) return kOther;
  for (const WordEntry& w : kWords) {
    if (w.spelling.front() != text.front() || text.size() < w.spelling.size()) continue;
    std::size_t i = 1;
    while (i < w.spelling.size() && text[i] == w.spelling[i]) ++i;
    if (i == w.spelling.size()) return w;
  }
  return kOther;
}

// The motion kind a word and its number of values make, -1 a malformed one.
int motion_kind_of(int word_kind, int count) {
  if (word_kind == 1 && count == 6) return 2;
  if ((word_kind != 9 && count == 3) || (word_kind == 9 && count == 9)) return word_kind;
  return -1;
}

std::string_view trim(std::string_view field) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return field;
}

// Whether a field is a finite number, without converting it when its form
// is plain (sign, digits, one point, digits); other forms are converted.
bool number_ok(std::string_view f) {
  std::size_t i = 0;
  if (i < f.size() && (f[i] == '+' || f[i] == '-')) ++i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < f.size(); ++i) {
    const char c = f[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (i == f.size() && digits > 0 && digits < 300) return true;
  double ignored = 0.0;
  return read_number(f, &ignored);
}

// Calls `field` with each comma-separated field of `fields`, blanks around
// it dropped, until it answers false; false then, or when there are more
// than `most` fields.
template <class F>
bool each_field(std::string_view fields, int most, int* count, F field) {
  *count = 0;
  for (;;) {
    const std::size_t comma = fields.find(',');
    if (*count == most || !field(trim(fields.substr(0, comma)), *count)) return false;
    ++*count;
    if (comma == std::string_view::npos) return true;
    fields.remove_prefix(comma + 1);
  }
}

// plain_motion's answer for a text it cannot judge alone.
constexpr int kNotPlainMotion = -3;

// The plain values of a motion record from `p` read in one step from
// masks of the 32 bytes there, where they hold the whole of them: fields of
// a sign at most at their start and digits with one point at most, commas
// between, no blanks, and the line's end right after. Answers their count
// with `p` at the line's end, or kNotPlainMotion (`p` untouched) for any
// other text and where the masks cannot be had: the reading field by field
// (plain_values) decides then. A record's fields are read a byte at a time
// otherwise, each byte waiting for the one before; the masks have no such
// chain, and this is what a load does for most records of a file.
int clean_values(const char*& p, const char* end) {
#if defined(__SSE2__)
  if (end - p < 32) return kNotPlainMotion;
  // The lanes of the 16 bytes at `at` that a test marks, as bits.
  const auto lanes = [](const char* at, auto test) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(test(x)));
  };
  const auto mask = [&](auto test) { return lanes(p, test) | lanes(p + 16, test) << 16; };
  // (signed bytes: one above 127 is below '0')
  const std::uint32_t digit = mask([](__m128i x) {
    return _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(x, _mm_set1_epi8('9' + 1)));
  });
  const std::uint32_t point = mask([](__m128i x) { return _mm_cmpeq_epi8(x, _mm_set1_epi8('.')); });
  std::uint32_t comma = mask([](__m128i x) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(',')); });
  const std::uint32_t sign = mask([](__m128i x) {
    return _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('+')), _mm_cmpeq_epi8(x, _mm_set1_epi8('-')));
  });
  const std::uint32_t value = digit | point | comma | sign;
  if (value == ~std::uint32_t{0}) return kNotPlainMotion;  // longer than the window
  const int length = std::countr_one(value);
  if (p[length] != '\n' && p[length] != '\r') return kNotPlainMotion;
  const std::uint32_t within = (std::uint32_t{1} << length) - 1;
  comma &= within;
  // A sign only where a field begins.
  if ((sign & within & ~((comma << 1) | 1)) != 0) return kNotPlainMotion;
  int count = 0;
  int from = 0;
  for (std::uint32_t commas = comma;; commas &= commas - 1) {
    const int to = commas ? std::countr_zero(commas) : length;
    const std::uint32_t field = (std::uint32_t{1} << to) - (std::uint32_t{1} << from);
    const std::uint32_t points = point & field;
    if ((digit & field) == 0 || (points & (points - 1)) != 0 || ++count > kMaxMotionValues) return kNotPlainMotion;
    if (!commas) break;
    from = to + 1;
  }
  p += length;
  return count;
#else
  (void)p;
  (void)end;
  return kNotPlainMotion;
#endif
}

// Reads plain numbers (blanks, a sign, digits with one point at most, blanks)
// separated by commas from `p` up to `end`, and leaves `p` where it stopped:
// at `end` or at the byte after a number that is no comma. Answers how many
// there were; -1 when another follows the most a motion holds,
// kNotPlainMotion when a field is not a plain number.
int plain_values(const char*& at, const char* end) {
  if (const int count = clean_values(at, end); count != kNotPlainMotion) return count;
  // A copy of the place: written back through the reference at every byte
  // otherwise (the bytes read could alias it).
  const char* p = at;
  int count = 0;
  for (;;) {
    while (p < end && *p == ' ') ++p;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    int digits = 0;
    bool point = false;
    for (; p < end; ++p) {
      if (*p >= '0' && *p <= '9') {
        ++digits;
      } else if (*p == '.' && !point) {
        point = true;
      } else {
        break;
      }
    }
    while (p < end && *p == ' ') ++p;
    at = p;
    if (digits == 0 || digits >= 300) return kNotPlainMotion;
    if (count == kMaxMotionValues) return -1;
    ++count;
    if (p == end || *p != ',') return count;
    ++p;
  }
}

// The entry of a word in the table.
constexpr const WordEntry& entry_for(Word word) {
  for (const WordEntry& e : kWords)
    if (e.word == word) return e;
  return kOther;
}
template <Word W>
constexpr const WordEntry* kEntry = &entry_for(W);

// Whether the record from `p` begins with the motion word (compared inline,
// without going through the other words).
template <Word W>
bool begins_with(const char* p, const char* end) {
  static_assert(kEntry<W>->motion_kind != 0);
  constexpr std::string_view spelling = kEntry<W>->spelling;
  return static_cast<std::size_t>(end - p) >= spelling.size() && std::memcmp(p, spelling.data(), spelling.size()) == 0;
}

// The motion word (GOTO/, GODLTA/, MSYS/) a record from `p` begins with,
// null for any other record: what a load asks of every record.
const WordEntry* motion_word(const char* p, const char* end) {
  if (p == end) return nullptr;
  if (*p == 'G') {
    if (begins_with<Word::go_to>(p, end)) return kEntry<Word::go_to>;
    if (begins_with<Word::go_delta>(p, end)) return kEntry<Word::go_delta>;
  } else if (*p == 'M' && begins_with<Word::msys>(p, end)) {
    return kEntry<Word::msys>;
  }
  return nullptr;
}

// The kind of a motion record (as motion_kind) when its values are all plain
// numbers: one pass over the text, which then holds only text bytes.
// kNotPlainMotion for any other text, a record that is no motion among them.
int plain_motion(std::string_view text) {
  const char* const end = text.data() + text.size();
  const WordEntry* word = motion_word(text.data(), end);
  if (!word) return kNotPlainMotion;
  const char* p = text.data() + word->spelling.size();
  const int count = plain_values(p, end);
  if (count < 0) return count;
  return p == end ? motion_kind_of(word->motion_kind, count) : kNotPlainMotion;
}

// The first byte from `p` that is no text (below 32 but TAB, or 127), or
// `end`. Eight bytes are looked at together: a byte below 32 or equal to 127
// sets the top bit of its lane in one of the two masks (a lane above a
// marked lane may be marked falsely; the lowest marked lane never is).
const char* first_control(const char* p, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kTops = 0x8080808080808080u;
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      std::uint64_t x;
      std::memcpy(&x, p, 8);
      const std::uint64_t del = x ^ (kOnes * 127);
      const std::uint64_t marked = (((x - kOnes * 32) & ~x) | ((del - kOnes) & ~del)) & kTops;
      if (marked == 0) {
        p += 8;
        continue;
      }
      p += std::countr_zero(marked) / 8;
      if (*p != '\t') return p;
      ++p;
    }
  }
  for (; p < end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if ((c < 32 && c != '\t') || c == 127) return p;
  }
  return end;
}

}  // namespace

Word word_of(std::string_view text) { return entry_of(text).word; }

std::string_view spelling(Word word) { return entry_for(word).spelling; }

std::string_view after_word(std::string_view text, Word word) {
  const WordEntry& entry = entry_of(text);
  return entry.word == word && word != Word::other ? text.substr(entry.spelling.size()) : text;
}

bool is_path_start(Word word) { return word == Word::tool_path || word == Word::subpath; }

bool is_move(Word word) { return word == Word::go_to || word == Word::go_delta; }

bool read_number(std::string_view field, double* value) {
  field = trim(field);
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty()) return false;
  double read = 0.0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), read);
  if (error != std::errc() || end != field.data() + field.size() || !std::isfinite(read)) return false;
  *value = read;
  return true;
}

bool read_numbers(std::string_view fields, double* values, int most, int* count) {
  return each_field(fields, most, count,
                    [&](std::string_view field, int at) { return read_number(field, &values[at]); });
}

int loose_numbers(std::string_view text, double* values, int most) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return 0;
  // strtod reads up to a terminating zero: the fields are copied once.
  const std::string rest(text.substr(slash + 1));
  int n = 0;
  const char* p = rest.c_str();
  while (*p && n < most) {
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p) {
      // A word among the numbers (CYCLE/DRILL,...): skipped.
      while (*p && *p != ',') ++p;
    } else {
      values[n++] = v;
      p = end;
    }
    while (*p == ' ') ++p;
    if (*p == ',') ++p;
  }
  return n;
}

int read_motion(std::string_view text, Motion* motion) {
  *motion = Motion{};
  const WordEntry& word = entry_of(text);
  const int word_kind = word.motion_kind;
  if (word_kind == 0) return 0;
  if (!read_numbers(text.substr(word.spelling.size()), motion->values, kMaxMotionValues, &motion->count)) return -1;
  const int kind = motion_kind_of(word_kind, motion->count);
  if (kind > 0) motion->kind = kind;
  return kind;
}

int motion_kind(std::string_view text) {
  const WordEntry& word = entry_of(text);
  const int word_kind = word.motion_kind;
  if (word_kind == 0) return 0;
  int count = 0;
  if (!each_field(text.substr(word.spelling.size()), kMaxMotionValues, &count,
                  [](std::string_view field, int) { return number_ok(field); }))
    return -1;
  return motion_kind_of(word_kind, count);
}

bool is_text(std::string_view text) {
  // One pass without branches, so that the compiler can check many bytes at once.
  unsigned bad = 0;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    bad |= static_cast<unsigned>((u < 32) & (u != '\t')) | static_cast<unsigned>(u == 127);
  }
  return bad == 0;
}

int check_record(std::string_view text, bool motions) {
  // A motion record of plain numbers is text and well formed in one pass
  // over it; any other text is checked byte by byte, and a motion record of
  // other forms value by value.
  if (motions) {
    const int plain = plain_motion(text);
    if (plain != kNotPlainMotion) return plain;
  }
  if (!is_text(text)) return kNotText;
  return motions ? motion_kind(text) : 0;
}

bool scan_record(const char* from, const char* end, bool motions, Scanned* record) {
  const char* p = from;
  int kind = 0;
  bool known = !motions;  // the kind is known once the values are read
  if (const WordEntry* word = motions ? motion_word(p, end) : nullptr) {
    p += word->spelling.size();
    const int count = plain_values(p, end);
    if (count != kNotPlainMotion) {
      // A record of plain values: what follows them is its line end or
      // more text, which makes it a motion of another form.
      known = count < 0 || (p < end && (*p == '\n' || *p == '\r'));
      kind = count < 0 ? count : motion_kind_of(word->motion_kind, count);
    }
  } else {
    known = true;  // no motion (or a text file): any text
  }
  // What was read so far (a motion word, plain values) is text; a record of
  // plain values mostly ends where they do.
  if (p == end || (*p != '\n' && *p != '\r')) p = first_control(p, end);
  const char* text_end = p;
  if (p < end && *p == '\r') ++p;
  if (p == end || *p != '\n') return false;
  record->text = std::string_view(from, static_cast<std::size_t>(text_end - from));
  record->next = p + 1;
  record->kind = known ? kind : motion_kind(record->text);
  return true;
}

std::string format_motion(int kind, const double* values, int decimals) {
  static constexpr struct {
    int kind;
    Word word;
    int count;
  } kinds[] = {{1, Word::go_to, 3}, {2, Word::go_to, 6}, {3, Word::go_delta, 3}, {9, Word::msys, 9}};
  for (const auto& k : kinds) {
    if (k.kind != kind) continue;
    std::string text(spelling(k.word));
    for (int i = 0; i < k.count; ++i) {
      if (!std::isfinite(values[i])) return {};
      // Sized to the number: a large coordinate keeps every digit.
      text += host::format("%s%.*f", i ? "," : "", decimals, values[i]);
    }
    return text;
  }
  return {};
}

PathStart path_start(std::string_view text) {
  const Word word = word_of(text);
  if (!is_path_start(word)) return {};
  std::string_view rest = after_word(text, word);
  PathStart start;
  std::size_t comma = rest.find(',');
  start.name = rest.substr(0, comma);
  // The fields after the name: the one after a field "TOOL" names the tool
  // (the last such pair holds).
  bool after_tool = false;
  while (comma != std::string_view::npos) {
    rest.remove_prefix(comma + 1);
    comma = rest.find(',');
    const std::string_view field = rest.substr(0, comma);
    if (after_tool) start.tool = field;
    after_tool = field == "TOOL";
  }
  while (!start.tool.empty() && start.tool.back() == ' ') start.tool.remove_suffix(1);
  return start;
}

std::string_view path_tool(std::string_view text) {
  return word_of(text) == Word::tool_path ? path_start(text).tool : std::string_view();
}

bool read_cutter(std::string_view text, double* diameter, double* lower_radius) {
  if (word_of(text) != Word::cutter) return false;
  double v[kMaxCutterValues];
  int count = 0;
  if (!read_numbers(after_word(text, Word::cutter), v, kMaxCutterValues, &count) || v[0] <= 0.0) return false;
  *diameter = v[0];
  *lower_radius = count > 1 && v[1] >= 0.0 && v[1] <= v[0] / 2 ? v[1] : 0.0;
  return true;
}

bool per_revolution(std::string_view unit) { return unit == "IPR" || unit == "MMPR"; }

Feed feed_of(std::string_view text) {
  if (word_of(text) != Word::fedrat) return {};
  const std::string_view values = after_word(text, Word::fedrat);
  const std::size_t comma = values.find(',');
  Feed feed{values.substr(0, comma), comma == std::string_view::npos ? std::string_view() : values.substr(comma + 1)};
  const auto is_unit = [](std::string_view word) { return word == "IPM" || word == "MMPM" || per_revolution(word); };
  if (is_unit(feed.value)) std::swap(feed.value, feed.unit);
  return feed;
}

Settings settings_of(std::string_view text) {
  Settings s;
  if (word_of(text) != Word::settings) return s;
  std::string_view rest = after_word(text, Word::settings);
  // Key and value pairs: DECIMALS,<n>,CLTYPE,<t>.
  const auto small_int = [](std::string_view field, int low, int high, int* value) {
    field = trim(field);
    int v = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), v);
    if (error == std::errc() && end == field.data() + field.size() && v >= low && v <= high) *value = v;
  };
  for (;;) {
    const std::size_t key_end = rest.find(',');
    if (key_end == std::string_view::npos) return s;
    const std::string_view key = trim(rest.substr(0, key_end));
    rest.remove_prefix(key_end + 1);
    const std::size_t value_end = rest.find(',');
    const std::string_view value = rest.substr(0, value_end);
    if (key == "DECIMALS") small_int(value, 0, 9, &s.decimals);
    if (key == "CLTYPE") small_int(value, 0, 2, &s.cl_type);
    if (value_end == std::string_view::npos) return s;
    rest.remove_prefix(value_end + 1);
  }
}

}  // namespace host::cl
