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
// that exists but cannot be read raises host::Error kFileError.
std::string file_text(const fs::path& path, bool* exists) {
  std::error_code ec;
  *exists = fs::exists(path, ec);
  if (!*exists) return {};
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in.good() && !in.eof())
    ERROR_raise(host::kFileError, __FILE__, __LINE__, "Cannot read the library file " + path.string());
  return text.str();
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
  std::set<std::string> failing;               // databases whose next write fails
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

std::string library_data_libref(const std::string& line) {
  if (!starts_with(line, "DATA")) return {};
  std::size_t first = line.find('|');
  if (first == std::string::npos) return {};
  std::size_t second = line.find('|', first + 1);
  return trimmed(line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
}

const ToolDatabaseIndex& tool_database_index(const fs::path& directory) {
  const fs::path file = directory / "tool_database.dat";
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
  std::size_t written = 0;
  try {
    for (; written < rewrites.size(); ++written) {
      const Rewrite& r = rewrites[written];
      if (library_files().failing.erase(r.database))
        ERROR_raise(host::kFileError, __FILE__, __LINE__, "Cannot write the library file " + r.file.string() +
                                                              ": no space left on device");
      host::write_file_atomically(r.file, r.new_text);
    }
  } catch (...) {
    // What was written goes back to what it was.
    for (std::size_t i = 0; i < written; ++i) {
      const Rewrite& r = rewrites[i];
      std::error_code ec;
      if (r.existed)
        host::write_file_atomically(r.file, r.old_text);
      else
        fs::remove(r.file, ec);
    }
    throw;
  }
}

void fail_next_library_write(const std::string& database) { library_files().failing.insert(database); }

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
