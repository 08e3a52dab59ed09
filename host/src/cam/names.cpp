#include "host/cam/names.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"
#include "name_index.hpp"

namespace host::cam {
namespace {

struct NameState {
  std::set<std::pair<int, std::string>> used;
};
NameState& names_state() { return context().slot<NameState>(); }

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

constexpr const char* kReserved[] = {"NONE", "DEFAULT"};

}  // namespace

void add_used_name(int class_id, const std::string& name) { names_state().used.insert({class_id, upper(name)}); }

namespace {

// Whether the two names are the same, letter case ignored.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::toupper(x) == std::toupper(y);
         });
}

// A name's ending "_n": n as std::to_string writes it (from 1 on, no
// leading zero) and the length of the ending; none (0) for any other name
// or a number above `largest`.
struct Suffix {
  std::size_t number = 0;
  std::size_t size = 0;
};
Suffix suffix_of(std::string_view name, std::size_t largest) {
  std::size_t digits = 0;
  while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[name.size() - 1 - digits]))) ++digits;
  if (digits == 0 || digits > 9 || digits == name.size()) return {};
  const std::string_view number = name.substr(name.size() - digits);
  if (name[name.size() - digits - 1] != '_' || number.front() == '0') return {};
  std::size_t n = 0;
  for (char c : number) n = n * 10 + static_cast<std::size_t>(c - '0');
  if (n > largest) return {};
  return {n, 1 + digits};
}

// How much of the base a name with an ending of that length keeps: all of
// it, unless the name would be longer than a name may be.
std::size_t kept_of_base(std::size_t base_size, std::size_t suffix_size) {
  return std::min(base_size, static_cast<std::size_t>(CAM_NAME_MAX_LENGTH) - suffix_size);
}

}  // namespace

std::string NameIndex::nth_name(std::string_view base, std::size_t n) {
  base = base.substr(0, std::min<std::size_t>(base.size(), CAM_NAME_MAX_LENGTH));
  const std::string suffix = n == 0 ? std::string() : std::string(1, '_').append(std::to_string(n));
  return std::string(base.substr(0, kept_of_base(base.size(), suffix.size()))).append(suffix);
}

// FNV-1a over the name in upper case, its bits then mixed so that the low
// ones (the table's place) depend on every character.
std::uint64_t NameIndex::hash_of(std::string_view name) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const char c : name) {
    h ^= static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
    h *= 0x100000001b3ULL;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return h;
}

const NameIndex& NameIndex::of(const SETUP& setup) {
  const NameIndex& names = *setup.names_;
  if (names.made_) return names;
  const std::vector<PARAM*> objects = setup.objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    SETUP_ask_ahead(objects.data(), objects.size(), i, SETUP_READS_FIRST_LINE);
    names.entries_.insert({hash_of(objects[i]->name()), objects[i]});
  }
  names.made_ = true;
  return names;
}

void NameIndex::add(const PARAM* object) {
  if (made_) entries_.insert({hash_of(object->name()), object});
}

void NameIndex::remove(const PARAM* object, std::string_view name) {
  if (made_ && entries_.erase({hash_of(name), object}) && !taken_below_.empty()) free_name(name);
}

bool NameIndex::contains(std::string_view name) const {
  const std::uint64_t hash = hash_of(name);
  return entries_.find_in_run(EntryHome{}({hash, nullptr}), [&](const Entry& entry) {
    return entry.hash == hash && same_name(entry.object->name(), name);
  });
}

std::string NameIndex::first_free(std::string_view base) const {
  base = base.substr(0, std::min<std::size_t>(base.size(), CAM_NAME_MAX_LENGTH));
  std::size_t& n = taken_below_[upper(std::string(base))];
  while (contains(nth_name(base, n))) ++n;
  return nth_name(base, n);
}

// A name is the 0-th default name of the base it spells; ending in "_k", it
// is also the k-th of each base its beginning is a cut of: the beginning
// itself or, for a name as long as a name may be, any base that starts with
// it. Those bases look from there again.
void NameIndex::free_name(std::string_view name) {
  const std::string held = upper(std::string(name));
  const auto lower = [](std::size_t& below, std::size_t n) { below = std::min(below, n); };
  if (const auto it = taken_below_.find(held); it != taken_below_.end()) lower(it->second, 0);
  const Suffix suffix = suffix_of(held, static_cast<std::size_t>(-1));
  if (suffix.number == 0) return;
  const std::string_view start = std::string_view(held).substr(0, held.size() - suffix.size);
  if (held.size() < static_cast<std::size_t>(CAM_NAME_MAX_LENGTH)) {
    if (const auto it = taken_below_.find(std::string(start)); it != taken_below_.end())
      lower(it->second, suffix.number);
    return;
  }
  for (auto& [base, below] : taken_below_)
    if (std::string_view(base).starts_with(start)) lower(below, suffix.number);
}

bool setup_has_name(const SETUP* setup, std::string_view name) {
  return setup && NameIndex::of(*setup).contains(name);
}

std::string free_setup_name(const SETUP* setup, std::string_view base) {
  return setup ? NameIndex::of(*setup).first_free(base) : NameIndex::nth_name(base, 0);
}

}  // namespace host::cam

CAM_name_result_t CAM_name_validate(int, const char* name, CAM_name_first_char_t first_char) {
  if (!name || !*name) return CAM_NAME_EMPTY;
  std::string upper = host::cam::upper(name);
  for (const char* r : host::cam::kReserved)
    if (upper == r) return CAM_NAME_RESERVED;
  auto legal = [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_' || c == '-'; };
  if (!std::all_of(upper.begin(), upper.end(), legal)) return CAM_NAME_ILLEGAL_CHARACTERS;
  unsigned char first = static_cast<unsigned char>(name[0]);
  bool first_ok = std::isalpha(first) || (first_char == CAM_NAME_FIRST_LETTER_OR_DIGIT && std::isdigit(first));
  if (!first_ok) return CAM_NAME_BAD_FIRST_CHARACTER;
  if (std::strlen(name) > static_cast<std::size_t>(CAM_NAME_MAX_LENGTH)) return CAM_NAME_TOO_LONG;
  return CAM_NAME_VALID;
}

CAM_name_result_t CAM_name_validate(int class_id, const char* name, CAM_name_first_char_t first_char,
                                    std::string* shortened) {
  const CAM_name_result_t result = CAM_name_validate(class_id, name, first_char);
  if (result == CAM_NAME_TOO_LONG && shortened)
    *shortened = std::string(name, static_cast<std::size_t>(CAM_NAME_MAX_LENGTH));
  return result;
}

// A name is in use when it was registered for the class, or when an object
// of the current setup has it.
bool CAM_name_exists(int class_id, const char* name) {
  if (!name) return false;
  const std::string upper = host::cam::upper(name);
  if (host::cam::names_state().used.count({class_id, upper}) != 0) return true;
  return host::cam::setup_has_name(SETUP_ask_current_setup(), name);
}

char* CAM_name_make_valid(const char* name) {
  if (!name) return nullptr;
  std::string valid(name);
  if (valid.size() > CAM_NAME_MAX_LENGTH) valid.resize(CAM_NAME_MAX_LENGTH);
  for (char& c : valid) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '.' && c != '_' && c != '-') c = '_';
  }
  char* out = static_cast<char*>(std::malloc(valid.size() + 1));
  if (out) std::memcpy(out, valid.c_str(), valid.size() + 1);
  return out;
}
