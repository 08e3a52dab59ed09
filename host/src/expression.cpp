/*
 * Evaluates arithmetic text and answers questions about the expressions held in the current
 * context. Parser works in layers, from sum down through product, unary and power to primary,
 * which goes back to sum for a parenthesis; the first failure stores a status and travels up as
 * false. Apart from it, the context keeps two stores: a list that set_part_expressions replaces
 * whole, and a map from object tag to facts that create_expression fills. The query functions look
 * a tag up in that map and give a neutral answer or an error status when it is unknown.
 */
#include "host/expression.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

#include "host/context.hpp"
#include "host/om/object_model.hpp"

namespace {

// Recursive descent over the text; each level of parentheses or signs
// counts against the depth limit before it recurses.
class Parser {
 public:
  explicit Parser(const char* text) : p_(text) {}

  // sum stops at the first character it cannot use, so anything but blanks left over is a syntax
  // error: "2 3" yields 2 and then meets the 3. `out` is written only on success.
  int run(double& out) {
    double v = 0.0;
    if (!sum(v)) return status_;
    skip();
    if (*p_ != '\0') return EXP_ERROR_SYNTAX;
    if (!std::isfinite(v)) return EXP_ERROR_RANGE;
    out = v;
    return EXP_OK;
  }

 private:
  // Answers false so that a rule can record the status and give up in one return statement.
  bool fail(int status) {
    status_ = status;
    return false;
  }
  void skip() {
    while (std::isspace(static_cast<unsigned char>(*p_))) ++p_;
  }
  bool finite(double v) { return std::isfinite(v) || fail(EXP_ERROR_RANGE); }

  // Folds from the left: "8-3-2" makes v 5, then 3. Any other character, such as a closing
  // parenthesis, stays unread for the caller to judge.
  bool sum(double& v) {
    if (!product(v)) return false;
    for (;;) {
      skip();
      const char op = *p_;
      if (op != '+' && op != '-') return true;
      ++p_;
      double r = 0.0;
      if (!product(r)) return false;
      v = op == '+' ? v + r : v - r;
      if (!finite(v)) return false;
    }
  }

  bool product(double& v) {
    if (!unary(v)) return false;
    for (;;) {
      skip();
      const char op = *p_;
      if (op != '*' && op != '/') return true;
      ++p_;
      double r = 0.0;
      if (!unary(r)) return false;
      // Tested before dividing, and true for -0.0 as well, so "1/-0" is a range error too.
      if (op == '/' && r == 0.0) return fail(EXP_ERROR_RANGE);
      v = op == '*' ? v * r : v / r;
      if (!finite(v)) return false;
    }
  }

  // Signs stand above the power rule, so "-2^2" is -(2^2) = -4.
  bool unary(double& v) {
    skip();
    if (*p_ == '-' || *p_ == '+') {
      const bool negate = *p_ == '-';
      ++p_;
      // depth_ is not taken back on this exit: the false ends the whole parse.
      if (++depth_ > EXP_MAX_DEPTH) return fail(EXP_ERROR_TOO_DEEP);
      const bool ok = unary(v);
      --depth_;
      if (ok && negate) v = -v;
      return ok;
    }
    return power(v);
  }

  // The exponent is read by unary, which leads back here, so powers group from the right: "2^3^2"
  // is 2^9 = 512, and "2^-1" is 0.5.
  bool power(double& v) {
    if (!primary(v)) return false;
    skip();
    if (*p_ != '^') return true;
    ++p_;
    if (++depth_ > EXP_MAX_DEPTH) return fail(EXP_ERROR_TOO_DEEP);
    double e = 0.0;
    const bool ok = unary(e);
    --depth_;
    if (!ok) return false;
    // A negative base with a fractional exponent gives NaN and "0^-1" gives infinity; finite turns
    // both into a range error.
    v = std::pow(v, e);
    return finite(v);
  }

  bool primary(double& v) {
    skip();
    if (*p_ == '(') {
      ++p_;
      if (++depth_ > EXP_MAX_DEPTH) return fail(EXP_ERROR_TOO_DEEP);
      const bool ok = sum(v);
      --depth_;
      if (!ok) return false;
      skip();
      if (*p_ != ')') return fail(EXP_ERROR_SYNTAX);
      ++p_;
      return true;
    }
    if (!std::isdigit(static_cast<unsigned char>(*p_)) && *p_ != '.') return fail(EXP_ERROR_SYNTAX);
    // strtod alone would also take "inf", "nan" and hexadecimal numbers.
    const char* start = p_;
    while (std::isdigit(static_cast<unsigned char>(*p_)) || *p_ == '.') ++p_;
    // The letter is passed over even when no digits follow, so that "2e" fails the comparison with
    // strtod's end below.
    if (*p_ == 'e' || *p_ == 'E') {
      ++p_;
      if (*p_ == '+' || *p_ == '-') ++p_;
      while (std::isdigit(static_cast<unsigned char>(*p_))) ++p_;
    }
    char* end = nullptr;
    errno = 0;
    v = std::strtod(start, &end);
    // The scan and strtod must agree on where the number ends. In "1.2.3" the scan takes all five
    // characters and strtod stops after "1.2", so it is refused; so is a lone ".".
    if (end != p_) return fail(EXP_ERROR_SYNTAX);
    // ERANGE can mean underflow too. Only overflow is refused, so "1e-400" passes with the zero or
    // tiny value strtod gives.
    if (errno == ERANGE && !std::isfinite(v)) return fail(EXP_ERROR_RANGE);
    return finite(v);
  }

  const char* p_;
  // Levels open at the moment, shared by parentheses, signs and exponents: "(-(2))" reaches three.
  int depth_ = 0;
  int status_ = EXP_ERROR_SYNTAX;
};

}  // namespace

// *value keeps its former content unless the answer is EXP_OK.
int EXP_ask_value_of_exp_str_safe(const char* text, double* value) {
  if (!text || !value) return EXP_ERROR_SYNTAX;
  double v = 0.0;
  const int status = Parser(text).run(v);
  if (status == EXP_OK) *value = v;
  return status;
}

namespace {
struct PartExpressions {
  std::vector<ZQS::EXP_generic> expressions;
};
PartExpressions& part_expressions() { return host::context().slot<PartExpressions>(); }
}  // namespace

// The pointers lead into the stored list, so they hold only until set_part_expressions replaces
// it. A sort_type other than 0 keeps the stored order; with 0, equal names keep it among
// themselves.
std::vector<const ZQS::EXP_generic*> EXP_ask_sorted_exps(int sort_type) {
  std::vector<const ZQS::EXP_generic*> out;
  for (const ZQS::EXP_generic& e : part_expressions().expressions) out.push_back(&e);
  if (sort_type == 0)
    std::stable_sort(out.begin(), out.end(), [](const ZQS::EXP_generic* a, const ZQS::EXP_generic* b) {
      return a->GetVarName() < b->GetVarName();
    });
  return out;
}

namespace host {
void set_part_expressions(std::vector<ZQS::EXP_generic> expressions) {
  part_expressions().expressions = std::move(expressions);
}
}  // namespace host

namespace {
// Adds nothing to its base; it gives the registration below a class of its own, while the facts
// live in the map under the object's tag.
class ExpressionObject : public ZQS::OM::TaggedObject {};
struct ExpressionObjects {
  std::map<std::uint32_t, host::ExpressionFacts> facts;
};
ExpressionObjects& expression_objects_state() { return host::context().slot<ExpressionObjects>(); }
// The constant is there for its initialiser, which registers the class during static
// initialisation, ahead of the objects create_expression makes.
const bool kExpressionClassRegistered = [] {
  OM_register_host_class(OM_CLASS_EXP_EXPRESSION, "ZQS::EXP_expression", "ZQS::OM::TaggedObject",
                         ZQS::OM::create_in_place<ExpressionObject>, ZQS::OM::size_of_class<ExpressionObject>);
  return true;
}();
// Null for an unknown tag, which each caller must test. Adding other entries does not move the one
// pointed to, as std::map keeps its nodes in place.
const host::ExpressionFacts* expression_of(std::uint32_t tag) {
  auto it = expression_objects_state().facts.find(tag);
  return it == expression_objects_state().facts.end() ? nullptr : &it->second;
}
}  // namespace

bool EXP__is_number_type(std::uint32_t expression) {
  const host::ExpressionFacts* e = expression_of(expression);
  return e && e->number;
}
// An unknown tag and an expression that is not a number give the same error. `value` may be null
// when only the status matters.
int EXP_vx_ask_value_of_exp(std::uint32_t expression, int units_option, double* value) {
  (void)units_option;
  const host::ExpressionFacts* e = expression_of(expression);
  if (!e || !e->number) return EXP_ERROR_SYNTAX;
  if (value) *value = e->value;
  return EXP_OK;
}
int EXP_ask_unit_type(std::uint32_t expression) {
  const host::ExpressionFacts* e = expression_of(expression);
  return e ? e->unit_type : 0;
}
std::string UNIT_ask_unit_type_name(int unit_type) {
  switch (unit_type) {
    case 1: return "mm";
    case 2: return "in";
    case 3: return "deg";
    case 4: return "kg";
    default: return {};
  }
}
// Empty for a number as well as for an unknown tag, so an empty answer does not tell the two
// apart.
std::string EXP_ask_value_text(std::uint32_t expression) {
  const host::ExpressionFacts* e = expression_of(expression);
  return e && !e->number ? e->value_text : std::string();
}
bool EXP_is_const_exp(std::uint32_t expression) {
  const host::ExpressionFacts* e = expression_of(expression);
  return e && e->constant;
}
bool EXP_vx_is_explicit_measure(std::uint32_t expression) {
  const host::ExpressionFacts* e = expression_of(expression);
  return e && e->measure;
}
std::string EXP_ask_var_name(std::uint32_t expression) {
  const host::ExpressionFacts* e = expression_of(expression);
  return e ? e->name : std::string();
}
std::string EXP_ask_exp_text(std::uint32_t expression) {
  const host::ExpressionFacts* e = expression_of(expression);
  return e ? e->text : std::string();
}

// The object comes first because its tag is the key for the facts; facts already under that tag
// are replaced.
std::uint32_t host::create_expression(ExpressionFacts facts) {
  const std::uint32_t tag = static_cast<ZQS::OM::TaggedObject*>(ZQS::OM::ObjectFactory::CreateObject(
                                OM_CLASS_EXP_EXPRESSION, ZQS::OM::kObjectMemory))
                                ->GetTag();
  expression_objects_state().facts[tag] = std::move(facts);
  return tag;
}
