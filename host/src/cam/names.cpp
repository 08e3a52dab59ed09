#include "host/cam/names.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/cam/session.hpp"
#include "host/cam/setup.hpp"
#include "host/context.hpp"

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

// Calls `visit` with the name of each of the objects, in order, until it
// answers true; answers whether it did. The objects lie a record apart, so
// for thousands of them each name would wait for memory: the walk asks for
// the objects ahead.
template <class Visit>
bool any_name(const std::vector<PARAM*>& objects, Visit visit) {
  for (std::size_t i = 0; i < objects.size(); ++i) {
    SETUP_ask_ahead(objects.data(), objects.size(), i);
    if (visit(objects[i]->name())) return true;
  }
  return false;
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

bool setup_has_name(const SETUP* setup, std::string_view name) {
  return setup && any_name(setup->objects(), [name](const std::string& held) { return same_name(held, name); });
}

std::string free_setup_name(const SETUP* setup, std::string_view base) {
  base = base.substr(0, std::min<std::size_t>(base.size(), CAM_NAME_MAX_LENGTH));
  const auto nth = [base](std::size_t n) {
    const std::string suffix = n == 0 ? std::string() : std::string(1, '_').append(std::to_string(n));
    return std::string(base.substr(0, kept_of_base(base.size(), suffix.size()))).append(suffix);
  };
  if (!setup) return nth(0);
  // Of the names 0 ... count + 1 (the base, then base_1 ...) the count
  // objects take at most count: the first free one lies among them. A held
  // name is the n-th when it ends in "_n" and begins with the n-th's cut of
  // the base; the base itself may be an n-th too once cut, so both are asked.
  const std::vector<PARAM*> objects = setup->objects();
  const std::size_t largest = objects.size() + 1;
  std::vector<bool> taken(largest + 1, false);
  any_name(objects, [&](const std::string& held) {
    if (same_name(held, base)) taken[0] = true;
    const Suffix suffix = suffix_of(held, largest);
    if (suffix.number == 0) return false;
    const std::size_t kept = kept_of_base(base.size(), suffix.size);
    const std::string_view held_base = std::string_view(held).substr(0, kept);
    if (held.size() == kept + suffix.size && same_name(held_base, base.substr(0, kept))) taken[suffix.number] = true;
    return false;
  });
  std::size_t n = 0;
  while (taken[n]) ++n;
  return nth(n);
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
