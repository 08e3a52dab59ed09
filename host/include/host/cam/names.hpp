// Names of CAM objects: the core's validation rules and the names in use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct SETUP;

enum CAM_name_first_char_t : int {
  CAM_NAME_FIRST_LETTER = 0,
  CAM_NAME_FIRST_LETTER_OR_DIGIT = 1,
};

enum CAM_name_result_t : int {
  CAM_NAME_VALID = 0,
  CAM_NAME_EMPTY = 1,
  CAM_NAME_RESERVED = 2,
  CAM_NAME_ILLEGAL_CHARACTERS = 3,
  CAM_NAME_BAD_FIRST_CHARACTER = 4,
  CAM_NAME_TOO_LONG = 5,
};

inline constexpr int CAM_NAME_MAX_LENGTH = 30;

// Letters, digits, '.', '_' and '-' are legal; "NONE" and "DEFAULT" (any
// case) are reserved; at most CAM_NAME_MAX_LENGTH characters.
CAM_name_result_t CAM_name_validate(int class_id, const char* name, CAM_name_first_char_t first_char);
// The same; for a name that is too long (and only then) `shortened`, when
// given, receives the core's shortened copy: its first CAM_NAME_MAX_LENGTH
// characters.
CAM_name_result_t CAM_name_validate(int class_id, const char* name, CAM_name_first_char_t first_char,
                                    std::string* shortened);
// Whether the name (compared without case) is registered for the class or
// is the name of an object of the current setup.
bool CAM_name_exists(int class_id, const char* name);

// The valid form of a name: each character that is not legal replaced by
// '_', cut to CAM_NAME_MAX_LENGTH characters. Allocated with malloc (the
// caller frees it); null for null.
char* CAM_name_make_valid(const char* name);

namespace host::cam {
// Registers a name in use for a class (names are compared without case).
void add_used_name(int class_id, const std::string& name);

// Whether an object the setup holds has the name (letter case ignored);
// false for no setup.
bool setup_has_name(const SETUP* setup, std::string_view name);
// The first of `base`, base_1, base_2 ... that no object the setup holds has
// (letter case ignored), each cut to CAM_NAME_MAX_LENGTH with its suffix
// kept whole. Both are answered from the names the setup keeps of its
// objects (host/src/cam/name_index.hpp), without a walk over the objects.
std::string free_setup_name(const SETUP* setup, std::string_view base);
}  // namespace host::cam
