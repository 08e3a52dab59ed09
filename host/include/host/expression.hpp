// The host's expression service as far as the interface library asks it for
// a number: a text of decimal numbers, + - * / ^ (power, right-associative,
// above unary minus: "-2^2" is -4), parentheses and unary signs, evaluated
// in double precision. The evaluation answers a status, never throws, and
// nests at most EXP_MAX_DEPTH parentheses or signs deep, so a hostile text
// costs no deep recursion.
#pragma once

#include <string>
#include <utility>
#include <vector>

constexpr int EXP_OK = 0;
constexpr int EXP_ERROR_SYNTAX = 1580001;     // not an expression (garbage, empty, unbalanced)
constexpr int EXP_ERROR_RANGE = 1580002;      // division by zero, overflow, no real result
constexpr int EXP_ERROR_TOO_DEEP = 1580003;   // nested deeper than EXP_MAX_DEPTH
constexpr int EXP_MAX_DEPTH = 256;

// Evaluates the text; on EXP_OK `value` holds the finite result, otherwise
// it is left as it was. A null text is a syntax error.
int EXP_ask_value_of_exp_str_safe(const char* text, double* value);

// The work part's named expressions ("p12 = 25.4"), as the query language
// refers to them.
#include <string>
#include <vector>
namespace ZQS {
class EXP_generic {
 public:
  EXP_generic(std::string name, std::string formula) : name_(std::move(name)), formula_(std::move(formula)) {}
  const std::string& GetVarName() const { return name_; }
  const std::string& GetFormula() const { return formula_; }

 private:
  std::string name_;
  std::string formula_;
};
}  // namespace ZQS
// The work part's expressions; sort type 0 orders them by name (byte order),
// any other type keeps the order they were made in.
std::vector<const ZQS::EXP_generic*> EXP_ask_sorted_exps(int sort_type);
namespace host {
// Host side: the work part's expressions (replacing those it had).
void set_part_expressions(std::vector<ZQS::EXP_generic> expressions);
}  // namespace host
