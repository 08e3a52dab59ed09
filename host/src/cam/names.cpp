#include "host/cam/names.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>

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
  const SETUP* setup = SETUP_ask_current_setup();
  if (!setup) return false;
  const auto objects = setup->objects();
  return std::any_of(objects.begin(), objects.end(),
                     [&upper](const PARAM* object) { return host::cam::upper(object->name()) == upper; });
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
