#include "host/cam/library_db.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "host/cam/session.hpp"
#include "host/cam/tool_library.hpp"
#include "host/context.hpp"
#include "host/error.hpp"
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

class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  // Empty when the text parses; otherwise why not.
  std::string check() {
    try {
      skip();
      parse_or(0);
      skip();
      if (pos_ < text_.size()) fail("an operator or the end of the query");
    } catch (const std::string& why) {
      return why;
    }
    return {};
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
  void parse_or(int depth) {
    parse_and(depth);
    while (take("||")) parse_and(depth);
  }
  void parse_and(int depth) {
    parse_compare(depth);
    while (take("&&")) parse_compare(depth);
  }
  void parse_compare(int depth) {
    parse_operand(depth);
    // Two-character operators before their one-character beginnings.
    static const char* const kOperators[] = {">=", "<=", "==", "!=", "&=", "&!", ">", "<"};
    for (const char* op : kOperators) {
      skip();
      // "&&" is the boolean AND, not a comparison.
      if (text_.compare(pos_, 2, "&&") == 0) return;
      if (take(op)) {
        parse_operand(depth);
        return;
      }
    }
  }
  // A name inside the call brackets of VX(, OBJ(, &VXR( and &VXRQ(.
  void parse_call_name() {
    skip();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_' ||
                                   text_[pos_] == '.'))
      ++pos_;
    if (pos_ == start) fail("a name");
    if (!take(")")) fail("\")\"");
  }
  // A reference between its brackets: any characters but the closing one and line breaks.
  void parse_reference(char close, const char* what) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != close && text_[pos_] != '\n') ++pos_;
    if (pos_ == start) fail(what);
    if (pos_ >= text_.size() || text_[pos_] != close) fail(std::string("\"") + close + "\"");
    ++pos_;
  }
  void parse_number() {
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
  }
  void parse_operand(int depth) {
    if (depth >= QRY_kMaxDepth) fail("a shallower query (nested too deep)");
    skip();
    if (pos_ >= text_.size()) fail("a value");
    if (take("(")) {
      parse_or(depth + 1);
      if (!take(")")) fail("\")\"");
      return;
    }
    if (take("&VXRQ(") || take("&VXR(") || take("VX(") || take("OBJ(")) {
      parse_call_name();
      return;
    }
    if (take("[")) return parse_reference(']', "an attribute name");
    if (take("{")) return parse_reference('}', "an expression name");
    if (take("\"")) {
      const std::size_t close = text_.find('"', pos_);
      if (close == std::string::npos) fail("the closing quote of a string");
      pos_ = close + 1;
      return;
    }
    // "!=" is a comparison; a lone "!" negates its operand.
    if (text_.compare(pos_, 1, "!") == 0 && text_.compare(pos_, 2, "!=") != 0) {
      ++pos_;
      return parse_operand(depth + 1);
    }
    parse_number();
  }

  const std::string& text_;
  std::size_t pos_ = 0;
};

// A bounded piece of a text for the log.
std::string excerpt(const std::string& text) {
  constexpr std::size_t kMax = 80;
  return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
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

void QRY::set_text(std::string text, bool parse) {
  if (parse) QRY_trans(text).parse(false);
  text_ = std::move(text);
}

std::shared_ptr<QRY> QRYFactory::query(const char* text, const PARAM* /*object*/, const char* sort_sequence) {
  return std::make_shared<QRY>(text ? text : "", sort_sequence ? sort_sequence : "");
}

void QRY_trans::parse(bool quiet) const {
  const std::string why = Parser(text_).check();
  if (why.empty()) {
    if (!quiet) ERROR_lprintf("Query parsed: %s", excerpt(text_).c_str());
    return;
  }
  if (!quiet) ERROR_lprintf("Query parse error: %s in \"%s\"", why.c_str(), excerpt(text_).c_str());
  ERROR_raise(LIB_kQuerySyntax, __FILE__, __LINE__, LIB_decode_error(LIB_kQuerySyntax, "") + ": " + why);
}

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
  if (!made.database || made.basis != basis)
    made = {std::make_unique<ZQS::DBC>(state.given ? state.classes : default_tool_classes()), basis};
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
