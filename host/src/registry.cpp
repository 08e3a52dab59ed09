/*
 * Keeps typed user settings in memory, grouped by key path, and mirrors them in one text file when
 * a directory is configured. Calls that take a key normalise its path, then reach the hive in the
 * context's slot, which loads the file on first use. Reads answer from memory. A store changes
 * memory first, then rewrites the whole file, and takes the change back if that write fails. dump
 * and parse are two halves of one format and must change together. A file that cannot be read or
 * parsed is left alone, and the session then works from memory only.
 */
#include "host/registry.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

#include "adapters.hpp"
#include "host/context.hpp"
#include "host/env.hpp"
#include "host/error.hpp"
#include "host/file.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kHeader = "# camhost user registry 1";
constexpr const char* kHivePrefix = "HKEY_CURRENT_USER";

enum class Type { String, Binary, Int };

// type decides which of text and number counts; store resets the other one, so nothing stale stays
// behind when a value changes type.
struct Value {
  std::string name;  // as first stored
  Type type = Type::String;
  std::string text;  // strings and binary strings
  int number = 0;    // integers
};

struct Key {
  std::string path;                     // display form, without the hive
  std::map<std::string, Value> values;  // by case-folded name
};

// loaded turns true even when loading fails, so the file is tried once per hive. No file means
// memory only; writable turns false when a file was refused.
struct Hive {
  bool loaded = false;
  std::optional<fs::path> file;
  bool writable = true;
  std::map<std::string, Key> keys;  // by case-folded path
};

// Folds ASCII letters only, whatever the locale. Bytes of other UTF-8 characters pass unchanged,
// so names that differ in the case of an accented letter stay distinct.
std::string fold(std::string_view text) {
  std::string folded(text);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

// Takes an unsigned char so that bytes from 0x80 up are large values, not negative ones that would
// count as control characters.
bool is_control(unsigned char c) { return c < 0x20 || c == 0x7f; }

struct KeyPath {
  std::string display;
  std::string folded;
};

// The key path without the hive, "###" and "@@@" replaced; none when the
// path names no key of the user's hive.
std::optional<KeyPath> normalise(std::string_view key) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= key.size()) {
    std::size_t end = key.find('\\', start);
    if (end == std::string_view::npos) end = key.size();
    if (end > start) segments.emplace_back(key.substr(start, end - start));
    start = end + 1;
  }
  if (segments.empty()) return std::nullopt;
  std::string first = fold(segments.front());
  // Only a first segment that looks like a hive name is treated as one; a path without it is taken
  // to lie in the user's hive. Another hive, such as HKEY_LOCAL_MACHINE, is refused.
  if (first.rfind("hkey_", 0) == 0 || first == "hkcu") {
    if (first != fold(kHivePrefix) && first != "hkcu") return std::nullopt;
    segments.erase(segments.begin());
  }
  if (segments.empty()) return std::nullopt;
  KeyPath path;
  for (auto& segment : segments) {
    if (segment == "###") segment = host::kRegistryProduct;
    if (segment == "@@@") segment = host::kRegistryRelease;
    // The [key] line of the file has no escapes, so a line feed in a path would split it in two.
    for (unsigned char c : segment)
      if (is_control(c)) return std::nullopt;
    if (!path.display.empty()) {
      path.display += '\\';
      path.folded += '\\';
    }
    path.display += segment;
    path.folded += fold(segment);
  }
  return path;
}

// ---- the file form ---------------------------------------------------------

constexpr char kHex[] = "0123456789abcdef";

// Characters written as a backslash and a letter inside quoted texts.
constexpr struct {
  char raw;
  char letter;
} kEscapes[] = {{'\\', '\\'}, {'"', '"'}, {'\n', 'n'}, {'\r', 'r'}, {'\t', 't'}};

// Escapes every control character, so a text stays on one line, as parse needs. Byte 0x1b is
// written as \x1b; bytes from 0x80 up are written as they are.
void append_quoted(std::string& out, std::string_view text) {
  out += '"';
  for (unsigned char c : text) {
    auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes), [c](const auto& e) { return e.raw == c; });
    if (escape != std::end(kEscapes)) {
      out += '\\';
      out += escape->letter;
    } else if (is_control(c)) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

std::string hex_of(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 0xf];
  }
  return out;
}

std::string dump(const Hive& hive) {
  std::string out = kHeader;
  out += '\n';
  // Both maps are sorted by folded name, so the same contents give the same text whatever the
  // order in which they were stored.
  for (const auto& [folded, key] : hive.keys) {
    out += '[';
    out += kHivePrefix;
    out += '\\';
    out += key.path;
    out += "]\n";
    for (const auto& [folded_name, value] : key.values) {
      append_quoted(out, value.name);
      switch (value.type) {
        case Type::String:
          out += "=string:";
          append_quoted(out, value.text);
          break;
        case Type::Binary:
          out += "=binary:";
          out += hex_of(value.text);
          break;
        case Type::Int:
          out += "=int:";
          out += std::to_string(value.number);
          break;
      }
      out += '\n';
    }
  }
  return out;
}

// Takes upper case too, although dump writes lower case, so a file edited by hand still reads. -1
// marks any other character.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text starting at `pos`; leaves `pos` after the closing quote.
bool parse_quoted(std::string_view line, std::size_t& pos, std::string& out, std::string& problem) {
  if (pos >= line.size() || line[pos] != '"') {
    problem = "a quoted text was expected";
    return false;
  }
  ++pos;
  while (pos < line.size()) {
    char c = line[pos++];
    if (c == '"') return true;
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash at the very end has nothing to escape; leaving the loop reports the text as not
    // closed.
    if (pos >= line.size()) break;
    char e = line[pos++];
    auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes), [e](const auto& x) { return x.letter == e; });
    if (escape != std::end(kEscapes)) {
      out += escape->raw;
    } else if (e == 'x') {
      // Each digit is checked against the end of the line before it is read. For \x1b, hi is 1 and
      // lo is 11, which gives 27.
      int hi = pos < line.size() ? hex_digit(line[pos]) : -1;
      int lo = pos + 1 < line.size() ? hex_digit(line[pos + 1]) : -1;
      if (hi < 0 || lo < 0) {
        problem = "a \\x escape needs two hexadecimal digits";
        return false;
      }
      out += static_cast<char>(hi * 16 + lo);
      pos += 2;
    } else {
      problem = std::string("unknown escape \\") + e;
      return false;
    }
  }
  problem = "a quoted text is not closed";
  return false;
}

// The name and the text are appended to, not replaced, so the caller must pass a fresh Value.
bool parse_value(std::string_view line, Value& value, std::string& problem) {
  std::size_t pos = 0;
  if (!parse_quoted(line, pos, value.name, problem)) return false;
  std::string_view rest = line.substr(pos);
  if (rest.rfind("=string:", 0) == 0) {
    value.type = Type::String;
    // The prefix =string: has 8 characters, so the opening quote must stand at index 8. After the
    // call p is just past the closing quote, which must be the end of the line.
    std::size_t p = 8;
    if (!parse_quoted(rest, p, value.text, problem)) return false;
    if (p != rest.size()) {
      problem = "text after the value";
      return false;
    }
    return true;
  }
  if (rest.rfind("=binary:", 0) == 0) {
    value.type = Type::Binary;
    std::string_view hex = rest.substr(8);
    if (hex.size() % 2 != 0) {
      problem = "binary data needs an even number of hexadecimal digits";
      return false;
    }
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      int hi = hex_digit(hex[i]);
      int lo = hex_digit(hex[i + 1]);
      if (hi < 0 || lo < 0) {
        problem = "binary data holds a character that is not a hexadecimal digit";
        return false;
      }
      value.text += static_cast<char>(hi * 16 + lo);
    }
    return true;
  }
  if (rest.rfind("=int:", 0) == 0) {
    value.type = Type::Int;
    std::string_view digits = rest.substr(5);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value.number);
    // from_chars stops at the first character it cannot use, so end must reach the end of the
    // digits: 12x stops after 12 and is refused. A leading '+' is refused too, and ec reports a
    // number outside the range of int.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
      problem = "not a whole number within the integer range";
      return false;
    }
    return true;
  }
  problem = "a value must be =string:, =binary: or =int:";
  return false;
}

// Parses the whole file; on a damaged line answers false with its number and problem.
bool parse(const std::string& text, std::map<std::string, Key>& keys, int& bad_line, std::string& problem) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  Key* current = nullptr;
  while (std::getline(in, line)) {
    ++number;
    // Set before the checks, so whichever of them fails reports this line.
    bad_line = number;
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a file edited with CR LF line ends
    if (number == 1) {
      if (line != kHeader) {
        problem = "the first line is not the registry header";
        return false;
      }
      continue;
    }
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (line.back() != ']') {
        problem = "a key line must end with ']'";
        return false;
      }
      // A lone '[' has failed the check above, so the line has at least two characters here and
      // size() - 2 cannot wrap round.
      std::string inner = line.substr(1, line.size() - 2);
      // Stricter than normalise, which also takes HKCU or no hive at all: a key line must carry
      // the full hive name, as dump writes it.
      if (fold(inner).rfind(fold(kHivePrefix) + "\\", 0) != 0) {
        problem = "a key must lie in HKEY_CURRENT_USER";
        return false;
      }
      auto path = normalise(inner);
      if (!path) {
        problem = "not a valid key path";
        return false;
      }
      auto [it, added] = keys.try_emplace(path->folded, Key{path->display, {}});
      if (!added) {
        problem = "the key appears twice";
        return false;
      }
      // Nodes of a std::map stay in place, so this pointer holds while further keys are added.
      current = &it->second;
      continue;
    }
    if (!current) {
      problem = "a value before the first key";
      return false;
    }
    Value value;
    if (!parse_value(line, value, problem)) return false;
    // std::move is only a cast here and try_emplace takes the value by reference, so fold still
    // sees the name, whichever argument is evaluated first.
    if (!current->values.try_emplace(fold(value.name), std::move(value)).second) {
      problem = "the value appears twice in its key";
      return false;
    }
  }
  // getline delivers no line at all for an empty text, so the header check in the loop never ran.
  if (number == 0) {
    bad_line = 1;
    problem = "the file is empty";
    return false;
  }
  return true;
}

// ---- the hive of the context -------------------------------------------------

void registry_note(const std::string& text) { ERROR_note(__FILE__, __LINE__, text); }

// An unset or empty variable gives no file, which keeps the registry in memory only.
std::optional<fs::path> configured_file() {
  auto dir = host::env_get(host::kRegistryDirVariable);
  if (!dir || dir->empty()) return std::nullopt;
  return fs::path(*dir) / host::kRegistryFileName;
}

// Clears the keys because parse fills the hive directly and may have stopped halfway. With
// writable off, save leaves the refused file as it is while stores go on in memory. hive.file must
// be set, as the note names it.
void refuse_file(Hive& hive, const std::string& why) {
  registry_note("The registry file \"" + hive.file->string() + "\" " + why +
       "; the registry starts empty and this session's changes are not written to the file.");
  hive.keys.clear();
  hive.writable = false;
}

void load(Hive& hive) {
  hive.loaded = true;
  hive.file = configured_file();
  if (!hive.file) return;
  std::error_code ec;
  fs::file_status status = fs::status(*hive.file, ec);
  // Tested before ec, because a library may set ec for a missing file as well, and a missing file
  // is no error here.
  if (status.type() == fs::file_type::not_found) return;  // nothing stored yet
  if (ec) return refuse_file(hive, "cannot be read (" + ec.message() + ")");
  if (status.type() != fs::file_type::regular) return refuse_file(hive, "cannot be read (not a regular file)");
  host::FileReadProblem unread;
  const std::optional<std::string> text = host::read_whole_file(*hive.file, &unread);
  if (!text) return refuse_file(hive, unread.text);
  int bad_line = 0;
  std::string problem;
  if (!parse(*text, hive.keys, bad_line, problem))
    return refuse_file(hive, "is damaged at line " + std::to_string(bad_line) + " (" + problem + ")");
}

Hive& hive() {
  Hive& h = host::context().slot<Hive>();
  if (!h.loaded) load(h);
  return h;
}

// Writes the hive to its file; false (noted in the log) when that failed.
bool save(const Hive& h) {
  // Counts as success, so store keeps the change in memory.
  if (!h.file || !h.writable) return true;
  try {
    fs::path directory = h.file->parent_path();
    if (!directory.empty()) {
      std::error_code ec;
      // A directory made here holds the user's settings: owner only.
      if (fs::create_directories(directory, ec)) fs::permissions(directory, fs::perms::owner_all, ec);
      if (ec) ERROR_raise(host::kFileError, __FILE__, __LINE__, "cannot make the directory: " + ec.message());
    }
    // The settings file stays the user's own, as its directory is.
    host::write_file_atomically(*h.file, dump(h), fs::perms::owner_read | fs::perms::owner_write);
    return true;
  } catch (const host::Error& e) {
    registry_note("The registry file \"" + h.file->string() + "\" cannot be written (" + e.message() +
         "); the value was not stored.");
    return false;
  }
}

// The value of the asked type, or the error code.
int find(const std::string& key, const std::string& name, Type type, const Value** found) {
  // The checks go from key to value to type, and the first that fails gives the code. On success
  // the caller gets a pointer into the hive, to be read before the next store changes it.
  auto path = normalise(key);
  if (!path) return REG_ERR_BAD_KEY;
  const Hive& h = hive();
  auto k = h.keys.find(path->folded);
  if (k == h.keys.end()) return REG_ERR_NO_KEY;
  auto v = k->second.values.find(fold(name));
  if (v == k->second.values.end()) return REG_ERR_NO_VALUE;
  if (v->second.type != type) return REG_ERR_WRONG_TYPE;
  *found = &v->second;
  return 0;
}

int ask_text(const std::string& key, const std::string& name, Type type, const std::string& fallback,
             std::string* value) {
  const Value* found = nullptr;
  int code = find(key, name, type, &found);
  // Any error, a wrong type included, yields the fallback; the code still tells the caller why.
  if (value) *value = code == 0 ? found->text : fallback;
  return code;
}

// Stores a value; when the file cannot be written the hive is put back as it was.
int store(const std::string& key, const std::string& name, Type type, const std::string& text, int number) {
  auto path = normalise(key);
  if (!path) return REG_ERR_BAD_KEY;
  Hive& h = hive();
  // An existing key is left alone and keeps its first spelling. key_added tells the undo below
  // whether the key itself must go again.
  auto [k, key_added] = h.keys.try_emplace(path->folded, Key{path->display, {}});
  auto& values = k->second.values;
  std::string folded_name = fold(name);
  auto existing = values.find(folded_name);
  std::optional<Value> before;
  if (existing != values.end()) before = existing->second;
  Value& slot = values[folded_name];
  // An existing value keeps its name as first stored: storing depth over Depth still lists Depth.
  if (!before) slot.name = name;
  slot.type = type;
  slot.text = type == Type::Int ? std::string() : text;
  slot.number = type == Type::Int ? number : 0;
  if (save(h)) return 0;
  // The write failed, so memory must match the file again. A new key goes together with its only
  // value, an overwritten value gets its copy back, and a new value in an older key is erased.
  if (key_added) {
    h.keys.erase(k);
  } else if (before) {
    slot = *before;
  } else {
    values.erase(folded_name);
  }
  return REG_ERR_WRITE;
}

}  // namespace

int REG_ask_string(const std::string& key, const std::string& name, const std::string& fallback, std::string* value) {
  return ask_text(key, name, Type::String, fallback, value);
}

int REG_ask_binary_string(const std::string& key, const std::string& name, const std::string& fallback,
                          std::string* value) {
  return ask_text(key, name, Type::Binary, fallback, value);
}

int REG_ask_int(const std::string& key, const std::string& name, int fallback, int* value) {
  const Value* found = nullptr;
  int code = find(key, name, Type::Int, &found);
  if (value) *value = code == 0 ? found->number : fallback;
  return code;
}

int REG_ask_value_names(const std::string& key, std::vector<std::string>* names) {
  // Cleared before the checks, so an error leaves an empty list, not the names of an earlier call.
  if (names) names->clear();
  auto path = normalise(key);
  if (!path) return REG_ERR_BAD_KEY;
  const Hive& h = hive();
  auto k = h.keys.find(path->folded);
  if (k == h.keys.end()) return REG_ERR_NO_KEY;
  if (names)
    for (const auto& [folded, value] : k->second.values) names->push_back(value.name);
  return 0;
}

int REG_store_string(const std::string& key, const std::string& name, const std::string& value) {
  return store(key, name, Type::String, value, 0);
}

int REG_store_binary_string(const std::string& key, const std::string& name, const std::string& value) {
  return store(key, name, Type::Binary, value, 0);
}

int REG_store_int(const std::string& key, const std::string& name, int value) {
  return store(key, name, Type::Int, {}, value);
}

namespace host {

std::string registry_dump() { return dump(hive()); }
std::optional<std::filesystem::path> registry_file() { return hive().file; }
// Also true when no file is configured, and still true after a failed write: only a refused file
// turns it off.
bool registry_file_writable() { return hive().writable; }

}  // namespace host
