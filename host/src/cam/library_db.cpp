#include "host/cam/library_db.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "host/cam/session.hpp"
#include "host/cam/tool_library.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
#include "host/expression.hpp"
#include "host/toolkit/dialog.hpp"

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
std::optional<double> number_of(const std::string& text) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A value met while running a query: a text, with its number when it is one.
struct Value {
  std::string text;
  std::optional<double> number;
  bool truth() const { return number ? *number != 0.0 : !text.empty(); }
};
Value value_of(std::string text) {
  std::optional<double> number = number_of(text);
  return {std::move(text), number};
}
Value value_of(bool truth) { return {truth ? "1" : "0", truth ? 1.0 : 0.0}; }

// Runs one parsed query over records. What does not depend on the record
// (literals, expressions, resolved references) is worked out once, before
// the first record, so a reference without a value fails before any hit.
class Evaluator {
 public:
  Evaluator(const Node& query, const std::vector<std::string>& attributes, const std::string& class_name,
            const ZQS::QRY_resolver& resolver)
      : attributes_(attributes.begin(), attributes.end()) {
    prepare(query, class_name, resolver);
  }

  bool matches(const ZQS::DBC_record_s& record, const Node& query) const { return eval(record, query).truth(); }

 private:
  void prepare(const Node& node, const std::string& class_name, const ZQS::QRY_resolver& resolver) {
    switch (node.kind) {
      case Node::Kind::attribute:
        if (!attributes_.count(node.text))
          cannot_run("The attribute [" + node.text + "] is not an attribute of the class " + class_name + ".");
        break;
      case Node::Kind::number:
      case Node::Kind::text:
        fixed_.emplace(&node, value_of(node.text));
        break;
      case Node::Kind::expression: {
        const std::vector<const ZQS::EXP_generic*> expressions = EXP_ask_sorted_exps(1);
        const auto found = std::find_if(expressions.begin(), expressions.end(),
                                        [&](const ZQS::EXP_generic* e) { return e->GetVarName() == node.text; });
        double number = 0.0;
        if (found == expressions.end() ||
            EXP_ask_value_of_exp_str_safe((*found)->GetFormula().c_str(), &number) != EXP_OK)
          cannot_run("The expression {" + node.text + "} has no value.");
        fixed_.emplace(&node, Value{std::to_string(number), number});
        break;
      }
      case Node::Kind::call: {
        std::optional<std::string> text = resolver ? resolver(node.op, node.text) : std::nullopt;
        if (!text) cannot_run(node.op + "(" + node.text + ") has no value here.");
        fixed_.emplace(&node, value_of(*text));
        break;
      }
      default:
        break;
    }
    for (const NodePtr& operand : node.operands) prepare(*operand, class_name, resolver);
  }

  Value eval(const ZQS::DBC_record_s& record, const Node& node) const {
    switch (node.kind) {
      case Node::Kind::any:
        for (const NodePtr& operand : node.operands)
          if (eval(record, *operand).truth()) return value_of(true);
        return value_of(false);
      case Node::Kind::all:
        for (const NodePtr& operand : node.operands)
          if (!eval(record, *operand).truth()) return value_of(false);
        return value_of(true);
      case Node::Kind::negate:
        return value_of(!eval(record, *node.operands.front()).truth());
      case Node::Kind::compare:
        return value_of(compare(eval(record, *node.operands[0]), node.op, eval(record, *node.operands[1])));
      case Node::Kind::attribute: {
        const auto found = record.values.find(node.text);
        return value_of(found == record.values.end() ? std::string() : found->second);
      }
      default:
        return fixed_.at(&node);
    }
  }

  static bool compare(const Value& left, const std::string& op, const Value& right) {
    if (op == "&=") return left.text == right.text;
    if (op == "&!") return left.text != right.text;
    const int order = left.number && right.number
                          ? (*left.number < *right.number ? -1 : *left.number > *right.number ? 1 : 0)
                          : left.text.compare(right.text);
    if (op == "==") return order == 0;
    if (op == "!=") return order != 0;
    if (op == "<") return order < 0;
    if (op == "<=") return order <= 0;
    if (op == ">") return order > 0;
    return order >= 0;
  }

  std::set<std::string> attributes_;
  std::map<const Node*, Value> fixed_;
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
    char diameter[40];
    std::snprintf(diameter, sizeof diameter, "%.10g", tool.diameter);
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
  records_ = std::move(records);
  source_ = nullptr;
}

void DBC::set_record_source(std::function<std::vector<DBC_record_s>()> source) {
  source_ = std::move(source);
  records_.clear();
}

std::vector<DBC_record_s> DBC::records() const { return source_ ? source_() : records_; }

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
  std::set<std::string> in_class;
  for (const auto& c : classes_) {
    for (const DBC_class_s* a = c.get(); a; a = a->parent)
      if (a == cls) {
        in_class.insert(c->name);
        break;
      }
  }
  // Given records are read in place; only the hits are copied.
  std::vector<DBC_record_s> sourced;
  if (source_) sourced = source_();
  const std::vector<DBC_record_s>& all = source_ ? sourced : records_;
  std::vector<DBC_record_s> hits;
  for (const DBC_record_s& record : all) {
    if (!in_class.count(record.class_name)) continue;
    if (evaluator && !evaluator->matches(record, *query)) continue;
    hits.push_back(record);
  }
  if (keys.empty()) return hits;

  // Each hit's keys are read once; the sort then moves indices.
  std::vector<std::vector<Value>> key_values(hits.size());
  for (std::size_t k = 0; k < hits.size(); ++k)
    for (const SortKey& key : keys) {
      const auto found = hits[k].values.find(key.attribute);
      key_values[k].push_back(value_of(found == hits[k].values.end() ? std::string() : found->second));
    }
  std::vector<std::size_t> order(hits.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    for (std::size_t n = 0; n < keys.size(); ++n) {
      const Value& x = key_values[a][n];
      const Value& y = key_values[b][n];
      // Numbers before texts, numbers by value, texts byte by byte.
      int c = 0;
      if (x.number && y.number)
        c = *x.number < *y.number ? -1 : *x.number > *y.number ? 1 : 0;
      else if (x.number.has_value() != y.number.has_value())
        c = x.number ? -1 : 1;
      else
        c = x.text.compare(y.text) < 0 ? -1 : x.text.compare(y.text) > 0 ? 1 : 0;
      if (c != 0) return keys[n].descending ? c > 0 : c < 0;
    }
    return false;
  });
  std::vector<DBC_record_s> sorted;
  sorted.reserve(hits.size());
  for (std::size_t k : order) sorted.push_back(std::move(hits[k]));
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

int UI_LIB_class_sel_dialog(UI_LIB_class_sel_data_s* data) {
  if (!data || !data->dbc) ERROR_raise(LIB_kNoDatabase, __FILE__, __LINE__, "No library database to choose a class of");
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

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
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
  for (const std::string& line : lines_of(text)) {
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
  for (const std::string& line : lines_of(text)) {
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

std::string library_data_libref(const std::string& line) { return library_data_field(line, 1); }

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

std::string library_real_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.5f", value);
  return text;
}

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
  return value.find_first_of("|\r\n") == std::string_view::npos && value.substr(0, 4) != "DATA";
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
