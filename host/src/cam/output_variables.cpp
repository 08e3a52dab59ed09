/*
 * Turns free text into a lower-case ASCII name of limited length, in one pass that collapses each
 * run of other characters into one underscore.
 */
#include "host/cam/output_variables.hpp"

namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string PARAM_convert_to_zad_var_name(std::string_view text) {
  std::string name;
  bool gap = false;  // a run of other characters since the last letter or digit
  for (char c : text) {
    if (!is_ascii_letter(c) && !is_ascii_digit(c)) {
      gap = true;
      continue;
    }
    // A leading digit gets an underscore in front, and gaps count only between kept characters:
    // "2nd Feed-Rate!" gives "_2nd_feed_rate".
    if (name.empty() && is_ascii_digit(c)) name += '_';
    else if (gap && !name.empty()) name += '_';
    gap = false;
    name += lower(c);
    if (name.size() >= PARAM_kZadVarNameLength) break;
  }
  if (name.size() > PARAM_kZadVarNameLength) name.resize(PARAM_kZadVarNameLength);
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}
