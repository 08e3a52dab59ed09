#include "host/cam/library_db.hpp"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>

#include "adapters.hpp"
#include "host/ask_ahead.hpp"
#include "host/cam/session.hpp"
#include "host/cam/tool_library.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/expression.hpp"
#include "host/toolkit/dialog.hpp"
#include "sort_high_bits.hpp"
#include "textkit/lines.hpp"

namespace ZQS {

struct DBC_class_s {
  std::string name;
  DBC_class_s* parent = nullptr;
  std::string picture;
  std::vector<std::string> attributes;
  std::vector<std::string> sortable;
};

}  // namespace ZQS

namespace {

using ZQS::DBC_class_s;

[[noreturn]] void bad_class(const std::string& text) { ERROR_raise(LIB_kBadClass, __FILE__, __LINE__, text); }

// The class and its ancestors, the root first.
std::vector<const DBC_class_s*> lineage(const DBC_class_s* cls) {
  std::vector<const DBC_class_s*> chain;
  for (const DBC_class_s* c = cls; c; c = c->parent) chain.push_back(c);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

// ---- the query language's parser --------------------------------------------

// A parsed query: and/or nodes hold their operands side by side, so a long
// chain of "&&" costs no depth.
struct Node {
  enum class Kind { any, all, compare, negate, number, text, attribute, expression, call };
  Kind kind = Kind::number;
  std::string text;  // the literal's text, the attribute, expression or called name
  std::string op;    // the comparison, or the call ("VX", "OBJ", "&VXR", "&VXRQ")
  std::vector<std::unique_ptr<Node>> operands;
};
using NodePtr = std::unique_ptr<Node>;

NodePtr make_node(Node::Kind kind, std::string text = {}, std::string op = {}) {
  auto node = std::make_unique<Node>();
  node->kind = kind;
  node->text = std::move(text);
  node->op = std::move(op);
  return node;
}

class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  // The query when the text parses; otherwise null and why not.
  NodePtr parse(std::string* why) {
    try {
      skip();
      NodePtr query = parse_or(0);
      skip();
      if (pos_ < text_.size()) fail("an operator or the end of the query");
      return query;
    } catch (const std::string& reason) {
      *why = reason;
    }
    return nullptr;
  }
  // Empty when the text parses; otherwise why not.
  std::string check() {
    std::string why;
    parse(&why);
    return why;
  }

 private:
  [[noreturn]] void fail(const std::string& expected) const {
    throw "expected " + expected + " at character " + std::to_string(pos_ + 1);
  }
  void skip() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  bool take(const char* token) {
    skip();
    const std::size_t n = std::strlen(token);
    if (text_.compare(pos_, n, token) != 0) return false;
    pos_ += n;
    return true;
  }
  NodePtr parse_or(int depth) {
    NodePtr first = parse_and(depth);
    if (!take_ahead("||")) return first;
    NodePtr any = make_node(Node::Kind::any);
    any->operands.push_back(std::move(first));
    while (take("||")) any->operands.push_back(parse_and(depth));
    return any;
  }
  NodePtr parse_and(int depth) {
    NodePtr first = parse_compare(depth);
    if (!take_ahead("&&")) return first;
    NodePtr all = make_node(Node::Kind::all);
    all->operands.push_back(std::move(first));
    while (take("&&")) all->operands.push_back(parse_compare(depth));
    return all;
  }
  // Whether the token comes next (nothing taken).
  bool take_ahead(const char* token) {
    skip();
    return text_.compare(pos_, std::strlen(token), token) == 0;
  }
  NodePtr parse_compare(int depth) {
    NodePtr left = parse_operand(depth);
    // Two-character operators before their one-character beginnings.
    static const char* const kOperators[] = {">=", "<=", "==", "!=", "&=", "&!", ">", "<"};
    for (const char* op : kOperators) {
      skip();
      // "&&" is the boolean AND, not a comparison.
      if (text_.compare(pos_, 2, "&&") == 0) return left;
      if (take(op)) {
        NodePtr compare = make_node(Node::Kind::compare, {}, op);
        compare->operands.push_back(std::move(left));
        compare->operands.push_back(parse_operand(depth));
        return compare;
      }
    }
    return left;
  }
  // A name inside the call brackets of VX(, OBJ(, &VXR( and &VXRQ(.
  std::string parse_call_name() {
    skip();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_' ||
                                   text_[pos_] == '.'))
      ++pos_;
    if (pos_ == start) fail("a name");
    std::string name = text_.substr(start, pos_ - start);
    if (!take(")")) fail("\")\"");
    return name;
  }
  // A reference between its brackets: any characters but the closing one and line breaks.
  std::string parse_reference(char close, const char* what) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != close && text_[pos_] != '\n') ++pos_;
    if (pos_ == start) fail(what);
    if (pos_ >= text_.size() || text_[pos_] != close) fail(std::string("\"") + close + "\"");
    ++pos_;
    return text_.substr(start, pos_ - 1 - start);
  }
  std::string parse_number() {
    const std::size_t start = pos_;
    if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+')) ++pos_;
    bool digits = false;
    while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.')) {
      digits = digits || text_[pos_] != '.';
      ++pos_;
    }
    if (!digits) {
      pos_ = start;
      fail("a value");
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+')) ++pos_;
      if (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_]))) fail("an exponent");
      while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    return text_.substr(start, pos_ - start);
  }
  NodePtr parse_operand(int depth) {
    if (depth >= QRY_kMaxDepth) fail("a shallower query (nested too deep)");
    skip();
    if (pos_ >= text_.size()) fail("a value");
    if (take("(")) {
      NodePtr inner = parse_or(depth + 1);
      if (!take(")")) fail("\")\"");
      return inner;
    }
    for (const char* call : {"&VXRQ", "&VXR", "VX", "OBJ"}) {
      if (!take((std::string(call) + "(").c_str())) continue;
      return make_node(Node::Kind::call, parse_call_name(), call);
    }
    if (take("[")) return make_node(Node::Kind::attribute, parse_reference(']', "an attribute name"));
    if (take("{")) return make_node(Node::Kind::expression, parse_reference('}', "an expression name"));
    if (take("\"")) {
      const std::size_t close = text_.find('"', pos_);
      if (close == std::string::npos) fail("the closing quote of a string");
      NodePtr literal = make_node(Node::Kind::text, text_.substr(pos_, close - pos_));
      pos_ = close + 1;
      return literal;
    }
    // "!=" is a comparison; a lone "!" negates its operand.
    if (text_.compare(pos_, 1, "!") == 0 && text_.compare(pos_, 2, "!=") != 0) {
      ++pos_;
      NodePtr negate = make_node(Node::Kind::negate);
      negate->operands.push_back(parse_operand(depth + 1));
      return negate;
    }
    return make_node(Node::Kind::number, parse_number());
  }

  const std::string& text_;
  std::size_t pos_ = 0;
};

// ---- running a query -------------------------------------------------------------

[[noreturn]] void cannot_run(const std::string& why) { ERROR_raise(LIB_kQueryEvaluation, __FILE__, __LINE__, why); }

// The number a text wholly is; none for any other text.
std::optional<double> number_of(std::string_view text) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
  // strtod reads nothing of a text that begins otherwise (a name, say).
  if (!std::strchr("+-.0123456789iInN", text.front()) || text.front() == '\0') return std::nullopt;
  // Most values are plain decimals, which from_chars reads whole, giving
  // what strtod gives; any other text (a "+" sign, hexadecimal, a number
  // beyond the range of doubles) is left to strtod, whose reading decides.
  double quick = 0.0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), quick);
  if (error == std::errc() && stop == text.data() + text.size())
    return std::isfinite(quick) ? std::optional<double>(quick) : std::nullopt;
  // strtod reads up to a terminating character: the text is copied into one.
  char copy[64];
  std::string long_copy;
  const char* start = copy;
  if (text.size() < sizeof copy) {
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
  } else {
    long_copy.assign(text);
    start = long_copy.c_str();
  }
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  if (end != start + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A value met while running a query: a text, with its number when it is one.
// The text is a view of what holds it (a record's column, the query, the
// evaluator's own values), all of which outlive the evaluation.
struct Value {
  std::string_view text;
  std::optional<double> number;
  bool truth() const { return number ? *number != 0.0 : !text.empty(); }
};
Value value_of(bool truth) { return {truth ? "1" : "0", truth ? 1.0 : 0.0}; }

}  // namespace

namespace ZQS {

// Records held flat: each record's class as a number, and its values side
// by side in one array of bytes, in the order of the record's map, each its
// attribute as a number, its text's length and its text. One run of bytes
// per record in place of a map of nodes spread over the heap: a query reads
// a record's values from a line or two, and a library holds a fraction of
// the memory.
struct DBC_record_table {
  std::vector<std::string> class_names;  // distinct, in order met
  std::vector<std::uint32_t> class_of;   // per record, into class_names
  std::vector<std::string> attributes;   // distinct, in order met
  std::map<std::string, std::uint32_t, std::less<>> attribute_numbers;
  std::vector<std::size_t> first;  // per record where its values start in bytes, and where the last one's end
  std::vector<char> bytes;

  // A value's head, before its text: the attribute's number, the text's length.
  static constexpr std::size_t kHead = sizeof(std::uint32_t) + sizeof(std::size_t);

  explicit DBC_record_table(const std::vector<DBC_record_s>& records) {
    class_of.reserve(records.size());
    first.reserve(records.size() + 1);
    std::size_t total = 0;
    for (const DBC_record_s& record : records)
      for (const auto& [name, text] : record.values) total += kHead + text.size();
    bytes.reserve(total);
    std::map<std::string_view, std::uint32_t> class_numbers;
    for (const DBC_record_s& record : records) {
      const auto [at, added] =
          class_numbers.emplace(record.class_name, static_cast<std::uint32_t>(class_names.size()));
      if (added) class_names.push_back(record.class_name);
      class_of.push_back(at->second);
      first.push_back(bytes.size());
      for (const auto& [name, text] : record.values) {
        const auto [known, fresh] = attribute_numbers.emplace(name, static_cast<std::uint32_t>(attributes.size()));
        if (fresh) attributes.push_back(name);
        const std::uint32_t attribute = known->second;
        const std::size_t length = text.size();
        const char* head = reinterpret_cast<const char*>(&attribute);
        bytes.insert(bytes.end(), head, head + sizeof attribute);
        head = reinterpret_cast<const char*>(&length);
        bytes.insert(bytes.end(), head, head + sizeof length);
        bytes.insert(bytes.end(), text.begin(), text.end());
      }
    }
    first.push_back(bytes.size());
  }

  std::size_t size() const { return class_of.size(); }
  // Calls visit(attribute number, text) for each of the record's values, in
  // its map's order, until a call answers true; answers whether one did.
  template <class Visit>
  bool find_value(std::size_t row, Visit visit) const {
    for (std::size_t at = first[row]; at < first[row + 1];) {
      std::uint32_t attribute = 0;
      std::size_t length = 0;
      std::memcpy(&attribute, bytes.data() + at, sizeof attribute);
      std::memcpy(&length, bytes.data() + at + sizeof attribute, sizeof length);
      at += kHead;
      if (visit(attribute, std::string_view(bytes.data() + at, length))) return true;
      at += length;
    }
    return false;
  }
  // The attribute's number; none when no record has a value of it.
  std::optional<std::uint32_t> attribute_number(std::string_view name) const {
    const auto found = attribute_numbers.find(name);
    return found == attribute_numbers.end() ? std::nullopt : std::optional<std::uint32_t>(found->second);
  }
  // The record's value of the attribute; none when it has none.
  std::optional<std::string_view> value(std::size_t row, std::optional<std::uint32_t> attribute) const {
    std::optional<std::string_view> found;
    if (attribute) find_value(row, [&](std::uint32_t a, std::string_view text) {
      if (a == *attribute) found = text;
      return found.has_value();
    });
    return found;
  }
  // Asking for a record's lines ahead of making it, in two steps, the
  // second reading what the first asked for: where its values lie, then
  // its values.
  void ask_ahead(std::size_t row, int step) const {
    if (step == 0)
      host::ask_lines_ahead(&first[row], 2 * sizeof(std::size_t));
    else
      host::ask_lines_ahead(bytes.data() + first[row], first[row + 1] - first[row]);
  }
  // The record as given: its map is made in key order, each value placed at its end.
  DBC_record_s record(std::size_t row) const {
    DBC_record_s made{class_names[class_of[row]], {}};
    find_value(row, [&](std::uint32_t attribute, std::string_view text) {
      made.values.emplace_hint(made.values.end(), std::piecewise_construct,
                               std::forward_as_tuple(attributes[attribute]), std::forward_as_tuple(text));
      return false;
    });
    return made;
  }
  std::vector<DBC_record_s> records() const {
    std::vector<DBC_record_s> made;
    made.reserve(size());
    for (std::size_t row = 0; row < size(); ++row) made.push_back(record(row));
    return made;
  }
};

// What a query reads of the records, read from them once: the columns of
// the attributes queries asked for. A query then walks flat arrays in
// library order. The given records keep theirs until they change; records
// from a source or tables are read into one for each query.
struct DBC_query_index {
  // One attribute's values over the records, in library order: per record
  // its number (when its text wholly is one) and its text, the texts side by
  // side in one string. A record without the attribute has an empty text.
  struct Column {
    struct Cell {
      double number = 0.0;
      std::uint32_t offset = 0;
      std::uint32_t length = 0;
      bool is_number = false;
    };
    std::vector<Cell> cells;
    std::string texts;
    // Per cell its place among the column's values in sort order (equal
    // values share one), made by the first sort on the attribute: a sort
    // then compares small numbers instead of texts spread over the column.
    std::vector<std::uint32_t> places;
  };

  std::map<std::string, Column, std::less<>> columns;

  // The attribute's column, read from the records the first time it is asked for.
  Column& column(const DBC_record_table& table, const std::string& attribute) {
    const auto found = columns.find(attribute);
    if (found != columns.end()) return found->second;
    Column& made = columns[attribute];
    made.cells.reserve(table.size());
    const std::optional<std::uint32_t> number_of_attribute = table.attribute_number(attribute);
    for (std::size_t row = 0; row < table.size(); ++row) {
      Column::Cell cell;
      cell.offset = static_cast<std::uint32_t>(made.texts.size());
      if (const std::optional<std::string_view> text = table.value(row, number_of_attribute)) {
        const std::optional<double> number = number_of(*text);
        cell.number = number.value_or(0.0);
        cell.is_number = number.has_value();
        cell.length = static_cast<std::uint32_t>(text->size());
        made.texts += *text;
      }
      made.cells.push_back(cell);
    }
    return made;
  }
};

}  // namespace ZQS

namespace {

using QueryColumn = ZQS::DBC_query_index::Column;

// The value of a column's row.
Value value_at(const QueryColumn& column, std::size_t row) {
  const QueryColumn::Cell& c = column.cells[row];
  return {std::string_view(column.texts).substr(c.offset, c.length),
          c.is_number ? std::optional<double>(c.number) : std::nullopt};
}

// The places in sort order of the column's values at the rows, one per row
// given: 0 for the first value, one more for each value after one that
// comes before it, the same for equal values. Numbers come before texts,
// by value; texts byte by byte, by their first eight bytes as one number
// and the rest compared only where those are equal.
std::vector<std::uint32_t> sort_places(const QueryColumn& column, const std::vector<std::size_t>& rows) {
  struct Number {
    double value;
    std::uint32_t k;  // into rows
  };
  struct Text {
    std::uint64_t head;  // the first eight bytes, the first highest; zeros past the end
    std::string_view text;
    std::uint32_t k;
  };
  std::vector<Number> numbers;
  std::vector<Text> texts;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const QueryColumn::Cell& cell = column.cells[rows[k]];
    const auto at = static_cast<std::uint32_t>(k);
    if (cell.is_number) {
      numbers.push_back({cell.number, at});
      continue;
    }
    const std::string_view text = std::string_view(column.texts).substr(cell.offset, cell.length);
    std::uint64_t head = 0;
    for (std::size_t b = 0; b < 8; ++b)
      head = head << 8 | (b < text.size() ? static_cast<unsigned char>(text[b]) : 0u);
    texts.push_back({head, text, at});
  }
  std::sort(numbers.begin(), numbers.end(), [](const Number& a, const Number& b) { return a.value < b.value; });
  std::sort(texts.begin(), texts.end(), [](const Text& a, const Text& b) {
    return a.head != b.head ? a.head < b.head : a.text < b.text;
  });
  std::vector<std::uint32_t> places(rows.size());
  std::uint32_t place = 0;
  for (std::size_t n = 0; n < numbers.size(); ++n) {
    if (n > 0 && numbers[n - 1].value != numbers[n].value) ++place;
    places[numbers[n].k] = place;
  }
  if (!numbers.empty() && !texts.empty()) ++place;
  for (std::size_t n = 0; n < texts.size(); ++n) {
    if (n > 0 && texts[n - 1].text != texts[n].text) ++place;
    places[texts[n].k] = place;
  }
  return places;
}

// Runs one parsed query over the rows of an index. The query is laid out
// once as a flat list of steps, each with what it needs at hand (its
// comparison as a code, its fixed value or its column, its operands'
// steps), so that the walk per record looks nothing up. What does not
// depend on the record (literals, expressions, resolved references) is
// worked out once, before the first record, so a reference without a value
// fails before any hit; so is the column each attribute reference reads.
class Evaluator {
 public:
  Evaluator(const Node& query, const std::vector<std::string>& attributes, const std::string& class_name,
            const ZQS::QRY_resolver& resolver)
      : attributes_(attributes.begin(), attributes.end()) {
    lay_out(query, class_name, resolver);
  }

  // The columns the attribute references read, from the records' index.
  void bind(ZQS::DBC_query_index& index, const ZQS::DBC_record_table& records) {
    for (Step& step : steps_)
      if (step.kind == Node::Kind::attribute) step.column = &index.column(records, *step.attribute);
  }

  bool matches(std::size_t row) const { return eval(row, 0).truth(); }

 private:
  enum class Compare { equal, unequal, less, less_equal, greater, greater_equal, same_text, other_text };
  struct Step {
    Node::Kind kind = Node::Kind::number;
    Compare compare = Compare::equal;
    std::uint32_t first = 0, count = 0;  // its operands' steps, in operands_
    const std::string* attribute = nullptr;
    const QueryColumn* column = nullptr;
    Value fixed;
  };

  static Compare compare_of(const std::string& op) {
    static const std::pair<const char*, Compare> kCodes[] = {
        {"==", Compare::equal},         {"!=", Compare::unequal},      {"<", Compare::less},
        {"<=", Compare::less_equal},    {">", Compare::greater},       {">=", Compare::greater_equal},
        {"&=", Compare::same_text},     {"&!", Compare::other_text}};
    for (const auto& [text, code] : kCodes)
      if (op == text) return code;
    return Compare::greater_equal;
  }

  // Lays out the node's step and then its operands' (depth first); answers its step.
  std::uint32_t lay_out(const Node& node, const std::string& class_name, const ZQS::QRY_resolver& resolver) {
    const auto at = static_cast<std::uint32_t>(steps_.size());
    steps_.emplace_back();
    Step step;
    step.kind = node.kind;
    switch (node.kind) {
      case Node::Kind::attribute:
        if (!attributes_.count(node.text))
          cannot_run("The attribute [" + node.text + "] is not an attribute of the class " + class_name + ".");
        step.attribute = &node.text;
        break;
      case Node::Kind::compare:
        step.compare = compare_of(node.op);
        break;
      case Node::Kind::number:
      case Node::Kind::text:
        step.fixed = fixed(node.text);
        break;
      case Node::Kind::expression: {
        const std::vector<const ZQS::EXP_generic*> expressions = EXP_ask_sorted_exps(1);
        const auto found = std::find_if(expressions.begin(), expressions.end(),
                                        [&](const ZQS::EXP_generic* e) { return e->GetVarName() == node.text; });
        double number = 0.0;
        if (found == expressions.end() ||
            EXP_ask_value_of_exp_str_safe((*found)->GetFormula().c_str(), &number) != EXP_OK)
          cannot_run("The expression {" + node.text + "} has no value.");
        step.fixed = Value{owned_.emplace_back(std::to_string(number)), number};
        break;
      }
      case Node::Kind::call: {
        std::optional<std::string> text = resolver ? resolver(node.op, node.text) : std::nullopt;
        if (!text) cannot_run(node.op + "(" + node.text + ") has no value here.");
        step.fixed = fixed(owned_.emplace_back(std::move(*text)));
        break;
      }
      default:
        break;
    }
    std::vector<std::uint32_t> operands;
    for (const NodePtr& operand : node.operands) operands.push_back(lay_out(*operand, class_name, resolver));
    step.first = static_cast<std::uint32_t>(operands_.size());
    step.count = static_cast<std::uint32_t>(operands.size());
    operands_.insert(operands_.end(), operands.begin(), operands.end());
    steps_[at] = step;
    return at;
  }

  static Value fixed(const std::string& text) { return Value{text, number_of(text)}; }

  Value eval(std::size_t row, std::uint32_t at) const {
    const Step& step = steps_[at];
    const std::uint32_t* operand = operands_.data() + step.first;
    switch (step.kind) {
      case Node::Kind::any:
        for (std::uint32_t k = 0; k < step.count; ++k)
          if (eval(row, operand[k]).truth()) return value_of(true);
        return value_of(false);
      case Node::Kind::all:
        for (std::uint32_t k = 0; k < step.count; ++k)
          if (!eval(row, operand[k]).truth()) return value_of(false);
        return value_of(true);
      case Node::Kind::negate:
        return value_of(!eval(row, operand[0]).truth());
      case Node::Kind::compare:
        return value_of(compare(eval(row, operand[0]), step.compare, eval(row, operand[1])));
      case Node::Kind::attribute:
        return value_at(*step.column, row);
      default:
        return step.fixed;
    }
  }

  static bool compare(const Value& left, Compare op, const Value& right) {
    if (op == Compare::same_text) return left.text == right.text;
    if (op == Compare::other_text) return left.text != right.text;
    const int order = left.number && right.number
                          ? (*left.number < *right.number ? -1 : *left.number > *right.number ? 1 : 0)
                          : left.text.compare(right.text);
    switch (op) {
      case Compare::equal: return order == 0;
      case Compare::unequal: return order != 0;
      case Compare::less: return order < 0;
      case Compare::less_equal: return order <= 0;
      case Compare::greater: return order > 0;
      default: return order >= 0;
    }
  }

  std::set<std::string> attributes_;
  std::deque<std::string> owned_;  // texts of expressions and references (a deque: they stay in place)
  std::vector<Step> steps_;        // the query's node first
  std::vector<std::uint32_t> operands_;
};

// One key of a sort sequence.
struct SortKey {
  std::string attribute;
  bool descending = false;
};

// The keys of a sort sequence ("Dia/a,Name/d,"): at most three, up to the
// first empty entry; an entry without "/a" sorts descending.
std::vector<SortKey> sort_keys(const std::string& sequence) {
  std::vector<SortKey> keys;
  std::size_t start = 0;
  while (keys.size() < 3 && start < sequence.size()) {
    const std::size_t comma = sequence.find(',', start);
    const std::string entry = sequence.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (entry.empty()) break;
    const std::size_t slash = entry.find('/');
    const bool ascending = slash != std::string::npos && slash + 1 < entry.size() && entry[slash + 1] == 'a';
    keys.push_back({entry.substr(0, slash), !ascending});
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return keys;
}

// A bounded piece of a text for the log.
std::string excerpt(const std::string& text) {
  constexpr std::size_t kMax = 80;
  return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}

// The parsed text; a text that does not parse is logged (unless quiet) and raises LIB_kQuerySyntax.
NodePtr parsed_query(const std::string& text, bool quiet) {
  std::string why;
  NodePtr query = Parser(text).parse(&why);
  if (query) {
    if (!quiet) ERROR_lprintf("Query parsed: %s", excerpt(text).c_str());
    return query;
  }
  if (!quiet) ERROR_lprintf("Query parse error: %s in \"%s\"", why.c_str(), excerpt(text).c_str());
  ERROR_raise(LIB_kQuerySyntax, __FILE__, __LINE__, LIB_decode_error(LIB_kQuerySyntax, "") + ": " + why);
}

// ---- the session's tool database ----------------------------------------------

struct ToolDatabaseState {
  bool given = false;
  std::vector<ZQS::DBC::ClassDef> classes;
  struct Made {
    std::unique_ptr<ZQS::DBC> database;
    std::string basis;  // the tool library's classes it was made of (default classes)
  };
  std::map<const ZID_arssion*, Made> made;
};

ToolDatabaseState& tool_database() { return host::context().slot<ToolDatabaseState>(); }

std::vector<ZQS::DBC::ClassDef> default_tool_classes() {
  std::vector<ZQS::DBC::ClassDef> classes;
  classes.push_back({"TOOL", "", "", {"LIBRF", "Name", "Des", "Dia", "Holder"}, {"LIBRF", "Name", "Dia"}});
  for (const std::string& name : TLIB_ask_classes())
    if (name != "TOOL") classes.push_back({name, "TOOL", "qry:tool_" + name + ".png", {}, {}});
  return classes;
}

// The tool library's records as records of the tool database.
std::vector<ZQS::DBC_record_s> tool_records() {
  std::vector<ZQS::DBC_record_s> records;
  for (const TLIB_record_s& tool : host::cam::tool_library_records()) {
    const std::string diameter = host::real_text(tool.diameter);
    records.push_back({tool.class_name,
                       {{"LIBRF", tool.libref},
                        {"Name", tool.name},
                        {"Des", tool.description},
                        {"Dia", diameter},
                        {"Holder", tool.holder}}});
  }
  return records;
}

}  // namespace

namespace ZQS {

DBC::DBC(const std::vector<ClassDef>& classes) {
  for (const ClassDef& def : classes) {
    if (def.name.empty()) bad_class("A library class needs a name");
    if (find_class(def.name.c_str())) bad_class("The library class \"" + def.name + "\" is given twice");
    auto cls = std::make_unique<DBC_class_s>();
    cls->name = def.name;
    if (!def.parent.empty()) {
      cls->parent = find_class(def.parent.c_str());
      if (!cls->parent)
        bad_class("The parent \"" + def.parent + "\" of the library class \"" + def.name + "\" is not known");
    }
    cls->picture = def.picture;
    cls->attributes = def.attributes;
    cls->sortable = def.sortable;
    classes_.push_back(std::move(cls));
  }
}

DBC::~DBC() = default;

std::vector<DBC_class_s*> DBC::classes() const {
  std::vector<DBC_class_s*> out;
  for (const auto& cls : classes_) out.push_back(cls.get());
  return out;
}

DBC_class_s* DBC::find_class(const char* class_text) const {
  if (!class_text) return nullptr;
  std::string name = class_text;
  if (const std::size_t semi = name.rfind(';'); semi != std::string::npos) name.erase(0, semi + 1);
  for (const auto& cls : classes_)
    if (cls->name == name) return cls.get();
  return nullptr;
}

int DBC::ask_ancestors(const DBC_class_s* cls, std::vector<DBC_class_s*>* ancestors) const {
  if (!cls) return -1;
  std::vector<DBC_class_s*> found;
  for (DBC_class_s* c = cls->parent; c; c = c->parent) found.insert(found.begin(), c);
  if (ancestors) *ancestors = found;
  return static_cast<int>(found.size());
}

std::string DBC::ask_class_name(const DBC_class_s* cls) const { return cls ? cls->name : std::string(); }

std::string DBC::ask_picture_text(const DBC_class_s* cls) const { return cls ? cls->picture : std::string(); }

std::vector<std::string> DBC::ask_attribute_names(const DBC_class_s* cls) const {
  std::vector<std::string> names;
  for (const DBC_class_s* c : lineage(cls)) names.insert(names.end(), c->attributes.begin(), c->attributes.end());
  return names;
}

std::vector<std::string> DBC::ask_sortable_names(const DBC_class_s* cls) const {
  std::vector<std::string> names;
  for (const DBC_class_s* c : lineage(cls)) names.insert(names.end(), c->sortable.begin(), c->sortable.end());
  return names;
}

void DBC::ask_reference_affixes(std::string* prefix, std::string* suffix, int type) const {
  if (prefix) *prefix = type == 1 ? "{" : "[";
  if (suffix) *suffix = type == 1 ? "}" : "]";
}

void DBC::set_records(std::vector<DBC_record_s> records) {
  records_ = std::make_unique<DBC_record_table>(records);
  query_index_.reset();
  source_ = nullptr;
  tables_.clear();
  tabled_ = false;
}

void DBC::set_record_source(std::function<std::vector<DBC_record_s>()> source) {
  source_ = std::move(source);
  records_.reset();
  query_index_.reset();
  tables_.clear();
  tabled_ = false;
}

void DBC::set_table_rows(const std::string& class_name, std::vector<std::vector<std::string>> rows) {
  if (!tabled_) {
    records_.reset();
    query_index_.reset();
    source_ = nullptr;
    tabled_ = true;
  }
  for (TableRows& table : tables_)
    if (table.class_name == class_name) {
      table.rows = std::move(rows);
      return;
    }
  tables_.push_back({class_name, std::move(rows)});
}

std::vector<DBC_record_s> DBC::records() const {
  if (source_) return source_();
  if (!tabled_) return records_ ? records_->records() : std::vector<DBC_record_s>();
  std::vector<DBC_record_s> made;
  for (const TableRows& table : tables_) {
    const std::vector<std::string> names = ask_attribute_names(find_class(table.class_name.c_str()));
    for (const auto& row : table.rows) {
      DBC_record_s record{table.class_name, {}};
      for (std::size_t k = 0; k < names.size() && k < row.size(); ++k) record.values[names[k]] = row[k];
      made.push_back(std::move(record));
    }
  }
  return made;
}

std::vector<DBC_record_s> DBC::run_query(const DBC_class_s* cls, const std::string& text,
                                         const std::string& sort_sequence, const QRY_resolver& resolver) const {
  if (!cls) cannot_run("No library class was given for the query.");
  const std::vector<std::string> attributes = ask_attribute_names(cls);
  const std::vector<SortKey> keys = sort_keys(sort_sequence);
  for (const SortKey& key : keys)
    if (std::find(attributes.begin(), attributes.end(), key.attribute) == attributes.end())
      cannot_run("The sort attribute \"" + excerpt(key.attribute) + "\" is not an attribute of the class " +
                 cls->name + ".");
  // An empty query takes every record of the class.
  const bool every = text.find_first_not_of(" \t\r\n") == std::string::npos;
  NodePtr query = every ? nullptr : parsed_query(text, true);
  std::optional<Evaluator> evaluator;
  if (query) evaluator.emplace(*query, attributes, cls->name, resolver);

  // The class and its descendants.
  std::set<std::string, std::less<>> in_class;
  for (const auto& c : classes_) {
    for (const DBC_class_s* a = c.get(); a; a = a->parent)
      if (a == cls) {
        in_class.insert(c->name);
        break;
      }
  }
  // Given records are held flat, and read through their index, kept until
  // they change; records from a source or tables are read into a table and
  // an index made for this query. Only the hits go into the answer, once,
  // in their places in the final order.
  std::vector<DBC_record_s> sourced;
  std::optional<DBC_record_table> own_table;
  std::optional<DBC_query_index> own_index;
  if (source_ || tabled_) {
    sourced = records();
    own_table.emplace(sourced);
    own_index.emplace();
  } else if (!query_index_) {
    query_index_ = std::make_unique<DBC_query_index>();
  }
  static const DBC_record_table kNoRecords{std::vector<DBC_record_s>()};
  const DBC_record_table& all = own_table ? *own_table : records_ ? *records_ : kNoRecords;
  DBC_query_index& index = own_index ? *own_index : *query_index_;
  if (evaluator) evaluator->bind(index, all);
  std::vector<QueryColumn*> key_columns;
  for (const SortKey& key : keys) key_columns.push_back(&index.column(all, key.attribute));
  std::vector<unsigned char> wanted(all.class_names.size());
  for (std::size_t c = 0; c < wanted.size(); ++c) wanted[c] = in_class.count(all.class_names[c]) ? 1 : 0;

  std::vector<std::size_t> hits;
  for (std::size_t row = 0; row < all.size(); ++row) {
    if (!wanted[all.class_of[row]]) continue;
    if (evaluator && !evaluator->matches(row)) continue;
    hits.push_back(row);
  }
  if (!keys.empty()) {
    // Each hit's keys become their places in sort order (a descending key's
    // turned round: the highest place less it), packed with its row, so that
    // the sort compares numbers only, hits equal in every key keep library
    // order (the order of their rows), and the sorted hits are their rows in
    // order. A kept index keeps each column's places over all its records
    // for the next query; an index made for this query ranks the hits alone.
    std::vector<std::vector<std::uint32_t>> places(keys.size());
    std::vector<std::uint32_t> highest(keys.size(), 0);
    std::vector<std::size_t> every_row;
    for (std::size_t n = 0; n < keys.size(); ++n) {
      QueryColumn& column = *key_columns[n];
      if (own_index) {
        places[n] = sort_places(column, hits);
      } else {
        if (column.places.size() != column.cells.size()) {
          if (every_row.empty()) {
            every_row.resize(all.size());
            std::iota(every_row.begin(), every_row.end(), std::size_t{0});
          }
          column.places = sort_places(column, every_row);
        }
        places[n].resize(hits.size());
        for (std::size_t k = 0; k < hits.size(); ++k) places[n][k] = column.places[hits[k]];
      }
      for (const std::uint32_t place : places[n]) highest[n] = std::max(highest[n], place);
      if (keys[n].descending)
        for (std::uint32_t& place : places[n]) place = highest[n] - place;
    }
    int bits = 0;
    for (const std::uint32_t high : highest) bits += std::bit_width(high);
    if (bits <= 32) {
      // The keys fit in the high half, the first the highest: a few counting
      // passes order the hits, which are in library order to begin with.
      std::vector<std::uint64_t> packed(hits.size()), room;
      for (std::size_t k = 0; k < hits.size(); ++k) {
        std::uint64_t key = 0;
        for (std::size_t n = 0; n < keys.size(); ++n) key = key << std::bit_width(highest[n]) | places[n][k];
        packed[k] = key << 32 | static_cast<std::uint32_t>(hits[k]);
      }
      host::sort_by_high_bits(packed, room, 32);
      for (std::size_t k = 0; k < hits.size(); ++k) hits[k] = static_cast<std::uint32_t>(packed[k]);
    } else {
      struct Ranked {
        std::uint64_t high = 0;  // the first key's place, then the second's
        std::uint64_t low = 0;   // the third key's place, then the row
        bool operator<(const Ranked& other) const {
          return high != other.high ? high < other.high : low < other.low;
        }
      };
      std::vector<Ranked> ranked(hits.size());
      for (std::size_t n = 0; n < keys.size(); ++n) {
        const int shift = n == 1 ? 0 : 32;
        std::uint64_t Ranked::*const half = n == 2 ? &Ranked::low : &Ranked::high;
        for (std::size_t k = 0; k < hits.size(); ++k) ranked[k].*half |= std::uint64_t{places[n][k]} << shift;
      }
      for (std::size_t k = 0; k < hits.size(); ++k) ranked[k].low |= static_cast<std::uint32_t>(hits[k]);
      std::sort(ranked.begin(), ranked.end());
      for (std::size_t k = 0; k < hits.size(); ++k) hits[k] = static_cast<std::uint32_t>(ranked[k].low);
    }
  }
  // The hits are made in sorted order, so that their values are made in the
  // order the answer is read and freed in. Records from a source are this
  // query's own and are moved; given ones are made from the table, whose
  // records are reached in that order anywhere in it: each record's lines
  // are asked for some hits ahead (see ask_ahead), the second step closer.
  std::vector<DBC_record_s> sorted;
  sorted.reserve(hits.size());
  if (own_table) {
    for (const std::size_t row : hits) sorted.push_back(std::move(sourced[row]));
    return sorted;
  }
  constexpr std::size_t kStep = 8;
  for (std::size_t k = 0; k < hits.size(); ++k) {
    for (int step = 0; step < 2; ++step)
      if (const std::size_t ahead = k + (2 - step) * kStep; ahead < hits.size()) all.ask_ahead(hits[ahead], step);
    sorted.push_back(all.record(hits[k]));
  }
  return sorted;
}

void QRY::set_text(std::string text, bool parse) {
  if (parse) QRY_trans(text).parse(false);
  text_ = std::move(text);
}

std::shared_ptr<QRY> QRYFactory::query(const char* text, const PARAM* /*object*/, const char* sort_sequence) {
  return std::make_shared<QRY>(text ? text : "", sort_sequence ? sort_sequence : "");
}

void QRY_trans::parse(bool quiet) const { parsed_query(text_, quiet); }

std::unique_ptr<QRY_trans> QRY_transFactory::transient_query(const char* text, const void* /*context*/) {
  return std::make_unique<QRY_trans>(text ? text : "");
}

}  // namespace ZQS

ZQS::DBC* ZID_arssion_ask_tool_database(const ZID_arssion* session) {
  if (!session) return nullptr;
  ToolDatabaseState& state = tool_database();
  // The default classes follow the tool library's records: the database is
  // made anew only when those classes changed, so that classes found before
  // stay valid.
  std::string basis;
  if (!state.given)
    for (const std::string& name : TLIB_ask_classes()) basis += name + '\n';
  auto& made = state.made[session];
  if (!made.database || made.basis != basis) {
    made = {std::make_unique<ZQS::DBC>(state.given ? state.classes : default_tool_classes()), basis};
    made.database->set_record_source(tool_records);
  }
  return made.database.get();
}

namespace host::cam {
void set_tool_database_classes(std::vector<ZQS::DBC::ClassDef> classes) {
  // Checked before anything changes: a bad definition raises here.
  ZQS::DBC check(classes);
  ToolDatabaseState& state = tool_database();
  state.classes = std::move(classes);
  state.given = true;
  state.made.clear();
}
}  // namespace host::cam

namespace {
struct DeviceLibraryState {
  std::vector<DEVICE_record_s> records;
  struct Made {
    std::unique_ptr<ZQS::DBC> database;
    std::string basis;  // the classes it was made of
  };
  std::map<const ZID_arssion*, Made> made;
};
DeviceLibraryState& device_library() { return host::context().slot<DeviceLibraryState>(); }

std::vector<std::string> device_classes() {
  std::vector<std::string> classes;
  for (const DEVICE_record_s& record : device_library().records)
    if (record.class_name != "DEVICE" && std::find(classes.begin(), classes.end(), record.class_name) == classes.end())
      classes.push_back(record.class_name);
  return classes;
}

std::vector<ZQS::DBC_record_s> device_records() {
  std::vector<ZQS::DBC_record_s> records;
  for (const DEVICE_record_s& device : device_library().records)
    records.push_back(
        {device.class_name, {{"LIBRF", device.libref}, {"Des", device.description}, {"Holder", device.holder}}});
  return records;
}
}  // namespace

namespace host::cam {
std::vector<DEVICE_record_s>& device_library_records() { return device_library().records; }
}  // namespace host::cam

const DEVICE_record_s* DEVICE_find_record(const std::string& libref) {
  for (const DEVICE_record_s& record : device_library().records)
    if (record.libref == libref) return &record;
  return nullptr;
}

ZQS::DBC* ZID_arssion_ask_device_database(const ZID_arssion* session) {
  if (!session) return nullptr;
  DeviceLibraryState& state = device_library();
  const std::vector<std::string> names = device_classes();
  std::string basis;
  for (const std::string& name : names) basis += name + '\n';
  auto& made = state.made[session];
  if (!made.database || made.basis != basis) {
    std::vector<ZQS::DBC::ClassDef> classes;
    classes.push_back({"DEVICE", "", "", {"LIBRF", "Des", "Holder"}, {"LIBRF"}});
    for (const std::string& name : names) classes.push_back({name, "DEVICE", "", {}, {}});
    made = {std::make_unique<ZQS::DBC>(classes), basis};
    made.database->set_record_source(device_records);
  }
  return made.database.get();
}

namespace {
// The option words of the class dialogs shown, as a test reads them back.
struct ClassSelectionState {
  std::vector<int> options;
};
ClassSelectionState& library_db_state() { return host::context().slot<ClassSelectionState>(); }
}  // namespace

namespace host::cam {
const std::vector<int>& class_selection_options() { return library_db_state().options; }
}  // namespace host::cam

int UI_LIB_class_sel_dialog(UI_LIB_class_sel_data_s* data) {
  if (!data || !data->dbc) ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__, "No library database to choose a class of");
  if (data->option != 0 && data->option != 1)
    ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__,
                "The class selection takes the option 0 or 1, not " + std::to_string(data->option));
  library_db_state().options.push_back(data->option);
  const std::vector<ZQS::DBC_class_s*> classes = data->dbc->classes();
  std::vector<std::string> labels;
  int chosen = 0;
  for (std::size_t k = 0; k < classes.size(); ++k) {
    std::string label;
    for (const DBC_class_s* c : lineage(classes[k])) label += (label.empty() ? "" : "/") + c->name;
    labels.push_back(label);
    if (classes[k] == data->selected) chosen = static_cast<int>(k);
  }
  MT_item_s menu;
  MT_initialize_item(&menu, MT_KIND_OPTION_MENU, "Class");
  menu.options = labels;
  menu.int_value = &chosen;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const int answer = mtDialogExtended("Choose a library class", "Class Selection", 1, &menu, &attrs);
  if (answer == MT_ANSWER_OK && chosen >= 0 && chosen < static_cast<int>(classes.size()))
    data->selected = classes[static_cast<std::size_t>(chosen)];
  return answer;
}

int UI_LIB_search_crit_dialog(UI_LIB_search_crit_data_s* data) {
  if (!data || !data->dbc || !data->selected)
    ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__, "No library class to search");
  std::string prefix;
  MT_item_s field;
  MT_initialize_item(&field, MT_KIND_TEXT, "Library Reference");
  field.text_value = &prefix;
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const int answer = mtDialogExtended("Enter the search criteria", "Search Criteria", 1, &field, &attrs);
  if (answer != MT_ANSWER_OK) return answer;
  const std::vector<std::string> names = data->dbc->ask_attribute_names(data->selected);
  std::string query;
  // The filter goes in as a number the host formats: nothing of the user's is spliced into the query.
  if (data->unit_filter >= 0 && std::find(names.begin(), names.end(), "Units") != names.end())
    query = "[Units] == " + std::to_string(data->unit_filter == 0 ? 0 : 1);
  data->result.rows.clear();
  data->librefs.clear();
  for (const ZQS::DBC_record_s& record : data->dbc->run_query(data->selected, query, "")) {
    const auto libref = record.values.find("LIBRF");
    if (libref == record.values.end() || libref->second.compare(0, prefix.size(), prefix) != 0) continue;
    const auto description = record.values.find("Des");
    std::vector<std::string> row{libref->second};
    if (description != record.values.end() && !description->second.empty()) row.push_back(description->second);
    data->result.rows.push_back(std::move(row));
    data->librefs.push_back(libref->second);
  }
  return answer;
}

int UI_LIB_extract_filename(const char* kind, const char* text, char* buffer) {
  if (!kind || !text || !buffer) return 0;
  const std::string prefix = std::string(kind) + ":";
  const std::string picture = text;
  if (picture.compare(0, prefix.size(), prefix) != 0 || picture.size() == prefix.size()) return 0;
  const std::string file = picture.substr(prefix.size());
  if (file.size() > 132) return 0;
  std::memcpy(buffer, file.c_str(), file.size() + 1);
  return 1;
}

// ---- the tool library's database files ------------------------------------------

#include <fstream>
#include <set>
#include <sstream>

#include "host/env.hpp"
#include "host/file.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kToolDirectoryVariables[] = {"ZQII_CAM_LIBRARY_TOOL_METRIC_DIR",
                                                   "ZQII_CAM_LIBRARY_TOOL_ENGLISH_DIR"};

std::string trimmed(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  std::size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// "#CLASS name" or "# CLASS name": the first word after the keyword.
std::string class_of_line(const std::string& line) {
  std::size_t at = starts_with(line, "#CLASS") ? 6 : starts_with(line, "# CLASS") ? 7 : std::string::npos;
  if (at == std::string::npos) return {};
  std::istringstream words(line.substr(at));
  std::string name;
  words >> name;
  return name;
}

bool is_end_line(const std::string& line) { return starts_with(line, "#END_DATA"); }

// The whole text of a file; "" for a file that does not exist. A file
// that exists but cannot be read, is not a regular file or is beyond the
// read limit raises host::Error kFileError.
std::string file_text(const fs::path& path, bool* exists) {
  std::error_code ec;
  *exists = fs::exists(path, ec);
  if (!*exists) return {};
  host::FileReadProblem problem;
  std::optional<std::string> text = host::read_whole_file(path, &problem);
  if (problem.refused())
    ERROR_raise(host::kFileError, __FILE__, __LINE__, "The library file " + path.string() + " " + problem.text);
  if (!text) ERROR_raise(host::kFileError, __FILE__, __LINE__, "Cannot read the library file " + path.string());
  return std::move(*text);
}

// The prefix and number of a reference that ends in digits after its last
// '_' ("END_MILL_00012" gives "END_MILL_" and 12); false otherwise.
bool split_numbered(const std::string& libref, std::string* prefix, int* number) {
  std::size_t bar = libref.rfind('_');
  if (bar == std::string::npos || bar + 1 >= libref.size() || libref.size() - bar - 1 > 9) return false;
  for (std::size_t i = bar + 1; i < libref.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(libref[i]))) return false;
  *prefix = libref.substr(0, bar + 1);
  *number = std::stoi(libref.substr(bar + 1));
  return true;
}

struct CachedIndex {
  std::uintmax_t size = 0;
  fs::file_time_type written{};
  bool exists = false;
  host::cam::ToolDatabaseIndex index;
};

struct LibraryFilesState {
  std::map<std::string, CachedIndex> indexes;  // by file path
};

LibraryFilesState& library_files() { return host::context().slot<LibraryFilesState>(); }

host::cam::ToolDatabaseIndex index_of_text(const std::string& text) {
  host::cam::ToolDatabaseIndex index;
  std::string current;
  for (const std::string& line : textkit::split_lines(text)) {
    if (std::string name = class_of_line(line); !name.empty()) {
      current = name;
    } else if (starts_with(line, "FORMAT")) {
      std::istringstream words(line.substr(6));
      std::vector<std::string>& columns = index.columns[current];
      columns.clear();
      for (std::string word; words >> word;) columns.push_back(word);
    } else if (std::string libref = host::cam::library_data_libref(line); !libref.empty()) {
      index.class_of[libref] = current;
      std::string prefix;
      int number = 0;
      if (split_numbered(libref, &prefix, &number)) {
        int& highest = index.highest[prefix];
        highest = std::max(highest, number);
      }
    }
  }
  return index;
}

// The new text of a database: the lines of the edits' references dropped,
// the edits' lines added before the end line of their classes.
std::string edited_text(const std::string& text, const std::vector<const host::cam::LibraryDatabaseEdit*>& edits,
                        const std::string& file) {
  std::set<std::string> dropped;
  std::map<std::string, std::vector<std::string>> added;  // class -> lines
  for (const auto* edit : edits) {
    dropped.insert(edit->libref);
    for (const auto& [cls, line] : edit->lines) added[cls].push_back(line);
  }
  std::set<std::string> classes;
  std::string out;
  out.reserve(text.size() + 256);
  std::string current;
  for (const std::string& line : textkit::split_lines(text)) {
    if (std::string name = class_of_line(line); !name.empty()) {
      current = name;
      classes.insert(name);
    } else if (is_end_line(line)) {
      if (auto it = added.find(current); it != added.end())
        for (const std::string& add : it->second) out += add + "\n";
      added.erase(current);
    } else if (std::string libref = host::cam::library_data_libref(line); !libref.empty() && dropped.count(libref)) {
      continue;
    }
    out += line + "\n";
  }
  if (!added.empty())
    ERROR_raise(LIB_kNoClass, __FILE__, __LINE__,
                "The library file " + file + " has no class " + added.begin()->first);
  return out;
}

}  // namespace

namespace host::cam {

fs::path tool_library_directory(int units) {
  std::optional<std::string> dir = host::env_get(kToolDirectoryVariables[units == 1 ? 1 : 0]);
  return dir && !dir->empty() ? fs::path(*dir) : fs::path();
}

std::string library_data_libref(const std::string& line) {
  std::string libref = library_data_field(line, 1);
  // The host names a record by a C string: a reference holding a NUL byte
  // would be asked for as the text before it, which is another record's.
  if (libref.find('\0') != std::string::npos) return {};
  return libref;
}

std::string library_data_field(const std::string& line, std::size_t index) {
  if (!starts_with(line, "DATA") || index == 0) return {};
  std::size_t bar = std::string::npos;
  for (std::size_t k = 0; k < index; ++k) {
    bar = line.find('|', bar == std::string::npos ? 0 : bar + 1);
    if (bar == std::string::npos) return {};
  }
  const std::size_t next = line.find('|', bar + 1);
  return trimmed(line.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1));
}

bool library_lines_unchanged(const std::vector<std::string>& stored,
                             const std::vector<std::pair<std::string, std::string>>& lines) {
  if (stored.size() != lines.size()) return false;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (stored[i] != lines[i].second) return false;
  return true;
}

std::string library_real_text(double value) { return host::format("%.5f", value); }

const ToolDatabaseIndex& tool_database_index(const fs::path& directory) {
  return library_database_index(directory, "tool_database");
}

std::vector<std::string> library_data_lines(const fs::path& directory, const std::string& database,
                                            const std::string& libref) {
  std::vector<std::string> found;
  bool exists = false;
  std::istringstream in(file_text(directory / (database + ".dat"), &exists));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (library_data_libref(line) == libref) found.push_back(line);
  }
  return found;
}

const ToolDatabaseIndex& library_database_index(const fs::path& directory, const std::string& database) {
  const fs::path file = directory / (database + ".dat");
  CachedIndex& cached = library_files().indexes[file.string()];
  std::error_code ec;
  const bool exists = fs::exists(file, ec);
  const std::uintmax_t size = exists ? fs::file_size(file, ec) : 0;
  const fs::file_time_type written = exists ? fs::last_write_time(file, ec) : fs::file_time_type{};
  if (cached.exists == exists && cached.size == size && cached.written == written && exists) return cached.index;
  bool read = false;
  cached.index = index_of_text(file_text(file, &read));
  cached.exists = exists;
  cached.size = size;
  cached.written = written;
  return cached.index;
}

bool library_value_writable(std::string_view value) {
  constexpr std::string_view kSplitters{"|\r\n\0", 4};
  return value.find_first_of(kSplitters) == std::string_view::npos && value.substr(0, 4) != "DATA";
}

void library_check_value(std::string_view value, const char* what) {
  if (!library_value_writable(value))
    ERROR_raise(LIB_kBadValue, __FILE__, __LINE__,
                std::string("The ") + what + " \"" + std::string(value) + "\" cannot be written to the library");
}

void write_library_databases(const fs::path& directory, const std::vector<LibraryDatabaseEdit>& edits) {
  // Every database once: its old text and its new one, all made first.
  struct Rewrite {
    fs::path file;
    std::string database;
    bool existed = false;
    std::string old_text;
    std::string new_text;
  };
  std::vector<Rewrite> rewrites;
  std::vector<std::string> order;
  std::map<std::string, std::vector<const LibraryDatabaseEdit*>> by_database;
  for (const LibraryDatabaseEdit& edit : edits) {
    if (!by_database.count(edit.database)) order.push_back(edit.database);
    by_database[edit.database].push_back(&edit);
  }
  for (const std::string& database : order) {
    Rewrite r;
    r.database = database;
    r.file = directory / (database + ".dat");
    r.old_text = file_text(r.file, &r.existed);
    r.new_text = edited_text(r.old_text, by_database[database], r.file.string());
    rewrites.push_back(std::move(r));
  }
  // All of them change together, or none does.
  std::vector<host::FileWrite> writes;
  for (Rewrite& r : rewrites) writes.push_back({r.file, std::move(r.new_text)});
  host::write_files_together(writes);
}

}  // namespace host::cam

int UI_LIB_attribute_dialog(const std::vector<std::string>& names, std::vector<std::string>* values) {
  if (!values) return MT_ANSWER_CANCEL;
  std::vector<std::string> shown = *values;
  shown.resize(names.size());
  std::vector<MT_item_s> items(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    MT_initialize_item(&items[i], MT_KIND_TEXT, names[i].c_str());
    items[i].text_value = &shown[i];
  }
  MT_dialog_attrs_s attrs;
  MT_init_attributes(&attrs);
  const int answer = mtDialogExtended("Enter values of the library attributes", "Library Attributes",
                                      static_cast<int>(items.size()), items.data(), &attrs);
  if (answer == MT_ANSWER_OK) *values = std::move(shown);
  return answer;
}

// ---- variables, result sets and the data libraries --------------------------------

namespace {

// The number a whole text is, integer or real; none otherwise.
std::optional<double> datalib_number(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::nullopt;
  const std::size_t end = text.find_last_not_of(" \t") + 1;
  const std::string inner = text.substr(begin, end - begin);
  char* stop = nullptr;
  const double value = std::strtod(inner.c_str(), &stop);
  if (stop != inner.c_str() + inner.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Whether the class is the given one or one of its descendants.
bool datalib_in_class(const DBC_class_s* cls, const DBC_class_s* root) {
  for (const DBC_class_s* c = cls; c; c = c->parent)
    if (c == root) return true;
  return false;
}

[[noreturn]] void datalib_bad_line(const std::string& where, int line, const std::string& why) {
  ERROR_raise(LIB_kBadRecordFile, __FILE__, __LINE__,
              LIB_decode_error(LIB_kBadRecordFile, "") + ": " + where + " line " + std::to_string(line) + ": " + why);
}

std::string datalib_trim(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

struct DataLibrariesState {
  std::map<int, std::filesystem::path> files;
  std::map<int, std::unique_ptr<ZQS::DBC>> opened;
};
DataLibrariesState& data_libraries_state() { return host::context().slot<DataLibrariesState>(); }

}  // namespace

namespace ZQS {

void DBC::set_text_variable(const std::string& name, const std::string& value) { variables_[name] = value; }

void DBC::set_int_variable(const std::string& name, int value) { variables_[name] = std::to_string(value); }

void DBC::set_file_variables(std::map<std::string, std::string> variables) {
  file_variables_ = std::move(variables);
  for (const auto& [name, value] : file_variables_) variables_[name] = value;
}

int DBC::ask_int_variable(const std::string& name, int* value) const {
  const auto found = variables_.find(name);
  if (found == variables_.end()) return 1;
  const std::optional<double> number = datalib_number(found->second);
  if (!number || *number != std::floor(*number) || *number < -2147483648.0 || *number > 2147483647.0) return 1;
  if (value) *value = static_cast<int>(*number);
  return 0;
}

int DBC::ask_text_variable(const std::string& name, std::string* value) const {
  const auto found = variables_.find(name);
  if (found == variables_.end()) return 1;
  if (value) *value = found->second;
  return 0;
}

int DBC::ask_real_variable(const std::string& name, double* value) const {
  const auto found = variables_.find(name);
  if (found == variables_.end()) return 1;
  const std::optional<double> number = datalib_number(found->second);
  if (!number) return 1;
  if (value) *value = *number;
  return 0;
}

std::unique_ptr<RSET> DBC::query(const DBC_class_s* cls, const LIB_query_s* query) const {
  if (!cls) cannot_run("No library class was given for the query.");
  if (!query) cannot_run("No query was given for the library class " + cls->name + ".");
  std::vector<std::string> keywords = ask_attribute_names(cls);
  const bool has_mode = std::find(keywords.begin(), keywords.end(), "mode") != keywords.end();
  const auto mode_variable = variables_.find("machine_mode");
  const std::string mode =
      has_mode && mode_variable != variables_.end() && mode_variable->second != "ALL" ? mode_variable->second : "";
  std::vector<std::vector<std::string>> rows;
  if (tabled_) {
    // Rows of the class and its descendants: the class's own attributes come first in each.
    const std::size_t mode_at =
        has_mode ? static_cast<std::size_t>(std::find(keywords.begin(), keywords.end(), "mode") - keywords.begin()) : 0;
    for (const TableRows& table : tables_) {
      const DBC_class_s* of = find_class(table.class_name.c_str());
      if (!of || !datalib_in_class(of, cls)) continue;
      for (const auto& row : table.rows) {
        std::vector<std::string> fields(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(std::min(row.size(), keywords.size())));
        fields.resize(keywords.size());
        if (!mode.empty() && fields[mode_at] != mode && fields[mode_at] != "ALL") continue;
        if (LIB_query_matches(query, fields)) rows.push_back(std::move(fields));
      }
    }
    return std::make_unique<RSET>(this, cls, std::move(keywords), std::move(rows));
  }
  // A record's row, unless its mode is another: value_of(k) is its value of
  // the k-th keyword, and of "mode" for k the number of keywords.
  std::vector<std::string> fields(keywords.size());
  const auto take = [&](const auto& value_of) {
    if (!mode.empty()) {
      const std::string_view record_mode = value_of(keywords.size());
      if (record_mode != mode && record_mode != "ALL") return;
    }
    for (std::size_t k = 0; k < keywords.size(); ++k) fields[k] = value_of(k);
    if (LIB_query_matches(query, fields)) rows.push_back(fields);
  };
  const auto of_class = [&](const std::string& class_name) {
    const DBC_class_s* of = find_class(class_name.c_str());
    return of && datalib_in_class(of, cls);
  };
  if (source_) {
    for (const DBC_record_s& record : source_()) {
      if (!of_class(record.class_name)) continue;
      take([&](std::size_t k) -> std::string_view {
        static const std::string kMode = "mode";
        const auto value = record.values.find(k < keywords.size() ? keywords[k] : kMode);
        return value == record.values.end() ? std::string_view() : std::string_view(value->second);
      });
    }
    return std::make_unique<RSET>(this, cls, std::move(keywords), std::move(rows));
  }
  if (!records_) return std::make_unique<RSET>(this, cls, std::move(keywords), std::move(rows));
  // The table's classes and attributes are looked up once, not per record.
  const DBC_record_table& table = *records_;
  std::vector<unsigned char> taken(table.class_names.size());
  for (std::size_t c = 0; c < taken.size(); ++c) taken[c] = of_class(table.class_names[c]) ? 1 : 0;
  std::vector<std::optional<std::uint32_t>> numbers;
  for (const std::string& keyword : keywords) numbers.push_back(table.attribute_number(keyword));
  numbers.push_back(table.attribute_number("mode"));
  for (std::size_t row = 0; row < table.size(); ++row) {
    if (!taken[table.class_of[row]]) continue;
    take([&](std::size_t k) { return table.value(row, numbers[k]).value_or(std::string_view()); });
  }
  return std::make_unique<RSET>(this, cls, std::move(keywords), std::move(rows));
}

void DBC::store(const RSET& result) { DBC_store_together({{this, &result}}); }

RSET::RSET(const DBC* library, const DBC_class_s* cls, std::vector<std::string> keywords,
           std::vector<std::vector<std::string>> rows)
    : library_(library), class_(cls), keywords_(std::move(keywords)), rows_(std::move(rows)) {
  for (std::size_t k = 0; k < keywords_.size(); ++k) columns_.emplace(keywords_[k], static_cast<int>(k));
}

int RSET::column_of(const char* keyword) const {
  if (!keyword) return -1;
  const auto found = columns_.find(std::string_view(keyword));
  return found == columns_.end() ? -1 : found->second;
}

bool RSET::has_keyword(const std::string& keyword) const { return column_of(keyword.c_str()) >= 0; }

int RSET::ask_cell(int row, const char* keyword, char* buffer) const {
  if (!buffer) return 1;
  buffer[0] = '\0';
  const int column = column_of(keyword);
  if (column < 0 || row < 0 || row >= ask_num_rows()) return 1;
  const std::string& text = rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(RSET_kCellSize - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return 0;
}

int RSET::write_cell(int row, const char* keyword, const std::string& value) {
  const int column = column_of(keyword);
  if (column < 0 || row < 0 || row > ask_num_rows()) return 1;
  if (row == ask_num_rows()) rows_.emplace_back(keywords_.size());
  rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = value;
  return 0;
}

int RSET::delete_row(int row) {
  if (row < 0 || row >= ask_num_rows()) return 1;
  rows_.erase(rows_.begin() + row);
  return 0;
}

void DBC_store_together(const std::vector<std::pair<DBC*, const RSET*>>& stores) {
  // The new records of every library, made and checked before anything is written.
  std::vector<std::unique_ptr<DBC_record_table>> replaced;
  std::vector<std::vector<DBC::TableRows>> replaced_tables(stores.size());
  std::size_t position = 0;
  for (const auto& [library, result] : stores) {
    if (!library || !result || result->library() != library || !result->class_of())
      ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__, "A result set can only be stored into its own library");
    if (library->source_)
      ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__, "This library's records cannot be stored");
    const std::string class_name = result->class_of()->name;
    const std::vector<std::string> keywords = result->ask_keywords();
    for (const auto& row : result->rows())
      for (const std::string& value : row)
        if (value.find_first_of("|\r\n") != std::string::npos)
          ERROR_raise(LIB_kBadValue, __FILE__, __LINE__,
                      "The value \"" + value.substr(0, 80) + "\" cannot be written to the library: a bar or a line break would split its record");
    if (library->tabled_) {
      // The class's table takes the rows (its descendants' tables are emptied).
      std::vector<DBC::TableRows>& tables = replaced_tables[position++];
      bool placed = false;
      for (const DBC::TableRows& table : library->tables_) {
        const DBC_class_s* of = library->find_class(table.class_name.c_str());
        if (!of || !datalib_in_class(of, result->class_of())) {
          tables.push_back(table);
        } else if (of == result->class_of()) {
          tables.push_back({table.class_name, result->rows()});
          placed = true;
        } else {
          tables.push_back({table.class_name, {}});
        }
      }
      if (!placed) tables.push_back({class_name, result->rows()});
      replaced.emplace_back();
      continue;
    }
    ++position;
    std::vector<DBC_record_s> records;
    const auto add_result_rows = [&, &rows = result->rows()] {
      for (const auto& row : rows) {
        DBC_record_s made{class_name, {}};
        for (std::size_t k = 0; k < keywords.size() && k < row.size(); ++k) made.values[keywords[k]] = row[k];
        records.push_back(std::move(made));
      }
    };
    bool placed = false;
    const std::size_t stored = library->records_ ? library->records_->size() : 0;
    for (std::size_t at = 0; at < stored; ++at) {
      const DBC_record_table& table = *library->records_;
      const DBC_class_s* of = library->find_class(table.class_names[table.class_of[at]].c_str());
      if (!of || !datalib_in_class(of, result->class_of())) {
        records.push_back(table.record(at));
        continue;
      }
      // The result's rows stand where the class's first record stood.
      if (!placed) add_result_rows();
      placed = true;
    }
    if (!placed) add_result_rows();
    replaced.push_back(std::make_unique<DBC_record_table>(records));
  }
  // The files, all together; the records only when every file is written.
  std::vector<host::FileWrite> writes;
  std::vector<std::vector<DBC_record_s>> kept;
  for (std::size_t k = 0; k < stores.size(); ++k) {
    DBC* library = stores[k].first;
    if (library->file_.empty()) continue;
    std::swap(library->records_, replaced[k]);
    std::swap(library->tables_, replaced_tables[k]);
    writes.push_back({library->file_, host::cam::data_library_text(*library)});
    std::swap(library->records_, replaced[k]);
    std::swap(library->tables_, replaced_tables[k]);
    library->query_index_.reset();  // whatever read the records in between read the new ones
  }
  host::write_files_together(writes);
  for (std::size_t k = 0; k < stores.size(); ++k) {
    DBC* library = stores[k].first;
    if (library->tabled_)
      library->tables_ = std::move(replaced_tables[k]);
    else
      library->records_ = std::move(replaced[k]);
    library->query_index_.reset();
  }
}

}  // namespace ZQS

const char* CAM_data_library_name(CAM_data_library library) {
  switch (library) {
    case CAM_data_library::machining_data: return "machining data";
    case CAM_data_library::cut_method: return "cut method";
    case CAM_data_library::tool_material: return "tool material";
    case CAM_data_library::part_material: return "part material";
    case CAM_data_library::machine: return "machine";
    case CAM_data_library::tool_machining_data: return "tool machining data";
  }
  return "";
}

ZQS::DBC* ZID_arssion_ask_data_library(const ZID_arssion* session, CAM_data_library library) {
  if (!session) return nullptr;
  DataLibrariesState& state = data_libraries_state();
  const int key = static_cast<int>(library);
  auto& opened = state.opened[key];
  if (opened) return opened.get();
  const auto file = state.files.find(key);
  if (file == state.files.end() || file->second.empty()) return nullptr;
  host::FileReadProblem problem;
  const std::optional<std::string> text = host::read_whole_file(file->second, &problem);
  if (problem.refused())
    ERROR_raise(host::kFileError, __FILE__, __LINE__, "The library file " + file->second.string() + " " + problem.text);
  if (!text)
    ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__,
                LIB_decode_error(LIB_kNoDatabase, "") + ": " + file->second.string() + " cannot be read");
  std::unique_ptr<ZQS::DBC> made = host::cam::read_data_library(*text, file->second.string());
  made->set_file(file->second.string());
  opened = std::move(made);
  return opened.get();
}

namespace host::cam {

void set_data_library_file(CAM_data_library library, const std::filesystem::path& path) {
  DataLibrariesState& state = data_libraries_state();
  state.files[static_cast<int>(library)] = path;
  state.opened.erase(static_cast<int>(library));
}

std::unique_ptr<ZQS::DBC> read_data_library(const std::string& text, const std::string& where) {
  std::vector<ZQS::DBC::ClassDef> classes;
  std::map<std::string, std::vector<std::vector<std::string>>> rows;
  std::map<std::string, std::string> variables;
  std::set<std::string> names;
  bool open = false;
  bool formatted = false;
  int number = 0;
  for (const std::string& raw : textkit::split_lines(text)) {
    ++number;
    const std::string line = datalib_trim(raw);
    if (line.empty()) continue;
    if (std::string name = class_of_line(line); !name.empty()) {
      if (open) datalib_bad_line(where, number, "a class opened before \"#END_DATA\" closed the one before");
      if (!names.insert(name).second) datalib_bad_line(where, number, "the class " + name + " is given twice");
      classes.push_back({name, "", "", {}, {}});
      open = true;
      formatted = false;
    } else if (is_end_line(line)) {
      if (!open) datalib_bad_line(where, number, "\"#END_DATA\" without a class");
      open = false;
    } else if (starts_with(line, "#SET")) {
      std::string rest = datalib_trim(line.substr(4));
      const std::size_t blank = rest.find_first_of(" \t");
      const std::string variable = rest.substr(0, blank);
      if (variable.empty()) datalib_bad_line(where, number, "a variable without a name");
      variables[variable] = blank == std::string::npos ? std::string() : datalib_trim(rest.substr(blank));
    } else if (line.front() == '#') {
      continue;
    } else if (starts_with(line, "FORMAT")) {
      if (!open) datalib_bad_line(where, number, "\"FORMAT\" outside a class");
      if (formatted) datalib_bad_line(where, number, "a second \"FORMAT\" in the class " + classes.back().name);
      std::istringstream words(line.substr(6));
      std::set<std::string> seen;
      for (std::string word; words >> word;) {
        if (!seen.insert(word).second) datalib_bad_line(where, number, "the column " + word + " is named twice");
        classes.back().attributes.push_back(word);
      }
      formatted = true;
    } else if (starts_with(line, "DATA")) {
      if (!open || !formatted) datalib_bad_line(where, number, "a record outside a class with a \"FORMAT\"");
      const std::vector<std::string>& columns = classes.back().attributes;
      std::vector<std::string> record(columns.size());
      std::size_t column = 0;
      std::size_t bar = line.find('|');
      if (bar == std::string::npos || datalib_trim(line.substr(4, bar - 4)) != "")
        datalib_bad_line(where, number, "a record line is \"DATA | value | value ...\"");
      while (bar != std::string::npos) {
        const std::size_t next = line.find('|', bar + 1);
        const std::string value =
            datalib_trim(line.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1));
        // A line that ends in a bar has no value after it.
        if (next != std::string::npos || !value.empty() || column < columns.size()) {
          if (column >= columns.size())
            datalib_bad_line(where, number, "more values than the " + std::to_string(columns.size()) + " columns");
          record[column] = value;
          ++column;
        }
        bar = next;
      }
      rows[classes.back().name].push_back(std::move(record));
    } else {
      datalib_bad_line(where, number, "a line that is no class, format, record or variable");
    }
  }
  if (open) datalib_bad_line(where, number, "the class " + classes.back().name + " is not closed by \"#END_DATA\"");
  auto library = std::make_unique<ZQS::DBC>(classes);
  for (const ZQS::DBC::ClassDef& cls : classes) library->set_table_rows(cls.name, std::move(rows[cls.name]));
  library->set_file_variables(std::move(variables));
  return library;
}

std::string data_library_text(const ZQS::DBC& library) {
  std::string out;
  for (const auto& [name, value] : library.file_variables()) out += "#SET " + name + " " + value + "\n";
  const std::vector<ZQS::DBC::TableRows>* tables = library.tables();
  const std::vector<ZQS::DBC_record_s> records = tables ? std::vector<ZQS::DBC_record_s>() : library.records();
  for (ZQS::DBC_class_s* cls : library.classes()) {
    const std::vector<std::string> columns = library.ask_attribute_names(cls);
    out += "#CLASS " + cls->name + "\nFORMAT";
    for (const std::string& column : columns) out += " " + column;
    out += "\n";
    const auto line = [&](auto value_of) {
      out += "DATA";
      for (std::size_t k = 0; k < columns.size(); ++k) {
        out += " | ";
        out += value_of(k);
      }
      // A record of no columns still reads back as a record.
      out += columns.empty() ? " |\n" : "\n";
    };
    if (tables) {
      for (const ZQS::DBC::TableRows& table : *tables) {
        if (table.class_name != cls->name) continue;
        static const std::string kEmpty;
        for (const auto& row : table.rows) line([&](std::size_t k) -> const std::string& { return k < row.size() ? row[k] : kEmpty; });
      }
      out += "#END_DATA\n";
      continue;
    }
    for (const ZQS::DBC_record_s& record : records) {
      if (record.class_name != cls->name) continue;
      line([&](std::size_t k) -> std::string {
        const auto value = record.values.find(columns[k]);
        return value == record.values.end() ? std::string() : value->second;
      });
    }
    out += "#END_DATA\n";
  }
  return out;
}

}  // namespace host::cam
