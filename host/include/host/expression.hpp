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

// Expression objects of the part (each under a tag of its own, an object of
// class "ZQS::EXP_expression"): a variable name, the expression's text, a
// number or another kind (its value then a text), a unit type, and whether
// it is a constant or an explicit measure.
#include <cstdint>
inline constexpr int OM_CLASS_EXP_EXPRESSION = 342;
// Whether the expression is a number.
bool EXP__is_number_type(std::uint32_t expression);
// The value of a number expression (`units_option` 1: in the part's units);
// answers 0, or EXP_ERROR_SYNTAX with the value untouched for a tag that
// names no number expression.
int EXP_vx_ask_value_of_exp(std::uint32_t expression, int units_option, double* value);
// The unit type of an expression (0: none) and the name of a unit type
// ("" for none or an unknown one: 1 "mm", 2 "in", 3 "deg", 4 "kg").
int EXP_ask_unit_type(std::uint32_t expression);
std::string UNIT_ask_unit_type_name(int unit_type);
// The text of the value of an expression that is no number ("" otherwise).
std::string EXP_ask_value_text(std::uint32_t expression);
bool EXP_is_const_exp(std::uint32_t expression);
bool EXP_vx_is_explicit_measure(std::uint32_t expression);
std::string EXP_ask_var_name(std::uint32_t expression);
// The expression's text (its right-hand side).
std::string EXP_ask_exp_text(std::uint32_t expression);
namespace host {
struct ExpressionFacts {
  std::string name;
  std::string text;
  bool number = true;
  double value = 0.0;
  std::string value_text;  // of an expression that is no number
  int unit_type = 0;
  bool constant = false;
  bool measure = false;
};
// Host side: a new expression object of the part; answers its tag.
std::uint32_t create_expression(ExpressionFacts facts);
}  // namespace host
