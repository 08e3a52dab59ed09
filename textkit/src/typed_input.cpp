#include "textkit/typed_input.hpp"

#include <cctype>
#include <charconv>
#include <system_error>

namespace textkit {
namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Skips a run of digits from `i`; answers how many there were.
std::size_t digits(std::string_view text, std::size_t& i) {
  std::size_t start = i;
  while (i < text.size() && is_digit(text[i])) ++i;
  return i - start;
}

// The text without a leading '+', which from_chars does not take.
std::string_view unsigned_or_minus(std::string_view text) {
  return !text.empty() && text.front() == '+' ? text.substr(1) : text;
}

// sign? (digits ('.' digits?)? | '.' digits) ([eE] sign? digits)?
bool is_decimal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissa = digits(text, i);
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits(text, i);
  }
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits(text, i) == 0) return false;
  }
  return i == text.size();
}

bool is_integer(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  return digits(text, i) > 0 && i == text.size();
}

// Reads a number of type T from text of the right form (`well_formed`);
// `not_one` is the problem of text of another form.
template <class T>
bool read_typed(std::string_view text, T& out, std::string& problem, bool (*well_formed)(std::string_view),
                const char* not_one) {
  if (!well_formed(text)) {
    problem = not_one;
    return false;
  }
  std::string_view number = unsigned_or_minus(text);
  T value{};
  auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc::result_out_of_range) {
    problem = "is out of range";
    return false;
  }
  if (ec != std::errc() || ptr != number.data() + number.size()) {
    problem = not_one;
    return false;
  }
  out = value;
  return true;
}

}  // namespace

bool read_typed_real(std::string_view text, double& out, std::string& problem) {
  return read_typed(text, out, problem, is_decimal, "is not a number");
}

bool read_typed_int(std::string_view text, int& out, std::string& problem) {
  return read_typed(text, out, problem, is_integer, "is not an integer");
}

}  // namespace textkit
