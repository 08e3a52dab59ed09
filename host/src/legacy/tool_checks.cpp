/*
 * Checks tool numbers and text by returning small integer codes, and turns codes into messages in
 * a separate step. um025r picks the parameters to test by kind and gives 0 or the code of the
 * first broken rule, which um025r_message looks up. um0351 gives only an accept flag and a trimmed
 * length. The two message tables overlap in their codes, so a code must go to the lookup that
 * belongs to it.
 */
#include "host/legacy/tool_checks.hpp"

#include <string_view>

namespace {

struct CheckText {
  int code;
  const char* text;
};

constexpr CheckText kParameterTexts[] = {
    {1, "Diameter must not be negative."},
    {3, "Length must not be negative."},
    {6, "Flute length must not be negative."},
    {7, "Flute length must not be greater than the length."},
    {8, "Number of flutes must not be negative."},
    {9, "Nose radius must not be negative."},
    {10, "Max depth must not be negative."},
    {86, "Barrel radius must be greater than zero."},
    {87, "Lower radius must not be negative."},
    {88, "Upper radius must not be negative."},
    {89, "Lower radius must not be greater than the barrel radius."},
    {90, "Upper radius must not be greater than the barrel radius."},
    {91, "Lower radius does not meet the barrel."},
    {92, "Upper radius does not meet the barrel."},
    {93, "Lower and upper radius cross each other."},
    {94, "Barrel lies wholly above the tool tip."},
    {95, "Barrel ends below the flute length."},
    {96, "Shank diameter must be less than the diameter."},
    {97, "Lower and upper radius must be zero when the flute length is twice the barrel radius."},
    {98, "Flute length must not be greater than twice the barrel radius."},
    {99, "Shank diameter must not be negative."},
    {100, "Lower and upper radius together must not be greater than the flute length."},
    {101, "Upper radius meets the shank."},
    {102, "Lower radius must be less than half the diameter."},
};

constexpr CheckText kCatalogTexts[] = {
    {1, "Catalog number may hold printable characters only, and no '*'."},
};

template <std::size_t N>
std::string text_of(const CheckText (&table)[N], int code) {
  // A code with no row, 0 among them, falls through to an empty string.
  for (const CheckText& row : table)
    if (row.code == code) return row.text;
  return {};
}

// The tests run in a fixed order and the first failure wins, so a tool that breaks several rules
// reports one code. With diameter 10, length 50 and flute length 60 the first three tests pass and
// the fourth gives 7.
int milling_like_code(double diameter, double length, double flute_length, int flutes) {
  if (diameter < 0.0) return 1;
  if (length < 0.0) return 3;
  if (flute_length < 0.0) return 6;
  if (flute_length > length) return 7;
  if (flutes < 0) return 8;
  return 0;
}

}  // namespace

void um025r(const int* kind, const double parameters[13], const int integers[10], int* code) {
  if (!code) return;
  *code = 0;
  if (!kind || !parameters || !integers) return;
  const double* s = parameters;
  switch (*kind) {
    // Kinds 1 and 2 share the rules but keep the flute length in different slots, s[5] here and
    // s[4] for kind 2.
    case 1: *code = milling_like_code(s[0], s[2], s[5], integers[7]); break;
    case 2: *code = milling_like_code(s[0], s[2], s[4], integers[7]); break;
    case 3: *code = s[0] < 0.0 ? 9 : 0; break;
    case 4: *code = s[3] < 0.0 ? 10 : 0; break;
    case 5: *code = s[0] < 0.0 ? 10 : 0; break;
    default: break;
  }
}

std::string um025r_message(int code) { return text_of(kParameterTexts, code); }

void um0351(const char* text, const int* length, int* work, int* out_length, int* acceptable) {
  if (work) *work = 0;
  int count = text && length && *length > 0 ? *length : 0;
  // The view keeps the full given length while count shrinks below, so "AB  " with length 4 is
  // acceptable and gives an output length of 2.
  std::string_view view(text ? text : "", static_cast<std::size_t>(count));
  bool ok = true;
  for (char c : view) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '*' || u < 32 || u > 126) ok = false;
  }
  while (count > 0 && view[static_cast<std::size_t>(count) - 1] == ' ') --count;
  if (out_length) *out_length = count;
  if (acceptable) *acceptable = ok ? 1 : 0;
}

std::string um025d(int code) { return text_of(kCatalogTexts, code); }
